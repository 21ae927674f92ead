/*
 * Routes key presses. Form_KeyDown handles Esc during entry and pause or quit during a match, and
 * passes everything else to MenuKeyDown. MenuKeyDown either feeds entry codes for fighters 0 and 1
 * or drives the menu pages. Those pages form a state machine kept in the Main_Module globals
 * MenuPage, MenuCursorY, OptionItem, StageSelectOn and EntryOn. Confirm and MoveCursor report
 * through their return value whether the current key press is finished, so a page change made by
 * one press is not acted on again by the same press.
 */
#include "shell/MenuKeys.h"

#include <algorithm>
#include <initializer_list>

#include "common/KeyState.h"
#include "common/Random.h"
#include "fighters/FighterRecord.h"
#include "shell/Controls.h"
#include "shell/OptionMarkers.h"
#include "shell/StageBuilder.h"
#include "sound/SoundBank.h"
#include "sound/SoundSlots.h"
#include "state/MatchState.h"
#include "state/MenuPages.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"
#include "state/Stages.h"

namespace Main2 {
using namespace Main_Module;
using namespace PlayerModule;

namespace {

void BackToMainMenu() {
    // Turning off the PLAYER3 timer stops the mouse fighter from reading the pointer on the menus.
    SetPLAYER3Enabled(false);
    Main_Module::MenuPage = kMainMenu;
    Main_Module::MenuCursorY = kMenuRow1;
}

// A single key counts when two readings in a row both show it held; a key that was only
// tapped since the last reading stops this fighter's tests.
int ReadKeys(int slot, EntryInput input, bool single) {
    const int key = KeyOf(slot, input);
    // Combinations take a single reading: both keys only have to be held now.
    if (!single) return KeyHeld(key) ? 1 : 0;
    if (!KeyHeld(key)) return 0;
    return KeyHeld(key) ? 1 : -1;
}

// Menu keys arrive as events and nobody reads their key state, so each press leaves its
// "pressed since the last reading" mark; the entry's double reading would take an old mark
// for a tap and skip the fighter. The entry screen starts with the marks read away.
void ForgetMenuKeyPresses() {
    for (int i = 0; i < 2; ++i)
        for (EntryInput in : {kEntryUp, kEntryLeft, kEntryRight, kEntryDown, kEntryA, kEntryB})
            GetAsyncKeyState(KeyOf(i, in));
}

void EntryKeys(int16_t keyCode) {
    // Keyboard fighters test Down and Up before the sideways keys. This order differs from the
    // devices' kDeviceOrder.
    static constexpr EntryInput kKeyOrder[6] = {kEntryDown,  kEntryUp, kEntryLeft,
                                                kEntryRight, kEntryA,  kEntryB};
    for (int i = 0; i <= PlayerCountIdx; ++i) {
        if (keyCode == vk::Shift || keyCode == vk::Ctrl) return;
        if (i == 2) return;  // the mouse and the joystick enter fighters 2 and 3
        // In CpuMode the loop stops before slot 1. Slots 1 to 3 count as entered, so only fighter
        // 0's keys decide completion.
        if (i == 1 && IsTrue(CpuMode)) {
            PlayerModule::Entered[1] = PlayerModule::Entered[2] = PlayerModule::Entered[3] = True;
            break;
        }
        ApplyEntryCodes(i, kKeyOrder, &ReadKeys);
    }
    // Three- and four-fighter entries return at slot 2 before reaching this. Their completion is
    // checked by the mouse and joystick handlers.
    CheckEntryComplete();
}

// One step along a ladder of values; a value off the ladder stays.
template <typename T, size_t N>
void StepLadder(T& value, const T (&ladder)[N], int step) {
    // Example: on the ladder {a, b, c}, value b with step +1 becomes c, while c with step +1 stays
    // c.
    for (size_t i = 0; i < N; ++i) {
        if (ladder[i] != value) continue;
        const long j = static_cast<long>(i) + step;
        if (j >= 0 && j < static_cast<long>(N)) value = ladder[j];
        return;
    }
}

// Lives step by one within the page's range. A hand-edited count above it goes down to the
// top of the range and does not climb; no step ever gives 0 lives.
uint8_t StepStock(uint8_t stock, int step) {
    if (stock < kStockMin) return kStockMin;
    if (stock > kStockMax) return step < 0 ? kStockMax : stock;
    return static_cast<uint8_t>(std::clamp<int>(stock + step, kStockMin, kStockMax));
}

void StepOption(int step) {
    switch (OptionItem) {
        case kStockItem: Main_Module::StockSetting = StepStock(StockSetting, step); break;
        case kGaugeItem: StepLadder(GaugeRateSetting, kGaugeRates, step); break;
        case kSpeedItem: StepLadder(FrameDelay, kFrameDelays, step); break;
        // Left turns music on and right turns it off. The layout flag changes the key tables only
        // when Back runs SetKeyLayout.
        case kMusicItem: Main_Module::MusicOn = step < 0 ? True : False; break;
        case kLayoutItem: Main_Module::AltKeyLayout = step < 0 ? False : True; break;
        default: break;
    }
    PlaceOptionMarkers();
}

// Up (-1) or down (+1) on the row pages. Returns true when MenuKeyDown stops: after the cursor
// wrapped round on a row page, or moved up on the mode choice.
bool MoveCursor(int step) {
    if (MenuPage == kMainMenu || MenuPage == kPlayerCount) {
        static constexpr int16_t kRows[3] = {kMenuRow1, kMenuRow2, kMenuRow3};
        for (int r = 0; r < 3; ++r) {
            if (MenuCursorY != kRows[r]) continue;
            const int next = r + step;
            const bool wraps = next < 0 || next > 2;
            // Adding 3 keeps the index positive. Example: row 1 with step -1 gives next=-1, so the
            // cursor goes to kRows[2] and true is returned.
            Main_Module::MenuCursorY = kRows[(next + 3) % 3];
            return wraps;
        }
    } else if (MenuPage == kModeChoice) {
        // This page toggles between its two rows whatever the step. Only leaving row 2 ends the
        // key press.
        if (MenuCursorY == kMenuRow2) {
            Main_Module::MenuCursorY = kMenuRow1;
            return true;
        }
        if (MenuCursorY == kMenuRow1) Main_Module::MenuCursorY = kMenuRow2;
    } else if (MenuPage == kOptions) {
        Main_Module::OptionItem =
            static_cast<uint8_t>((OptionItem + kOptionItemCount + step) % kOptionItemCount);
        PlaySound(kSoundMenu);
    }
    return false;
}

// Returns true when MenuKeyDown stops.
bool Confirm() {
    if (IsTrue(StageSelectOn)) {
        PlaySound(kSoundMenu);
        if (StageChoice == kChoiceRandom) {
            // The tick count modulo 10 gives 0 to 9. Values 6 to 9 become 1 to 4 and 5 becomes 0,
            // so the choice lands on 0 to 4. Example: 7 gives 2. The screen stays on stage select,
            // so a second confirm builds the drawn stage.
            int digit = static_cast<int>(GetTickCount() % 10);
            if (digit > 5) digit -= 5;
            if (digit == 5) digit = 0;
            Main_Module::StageChoice = static_cast<uint8_t>(digit);
            PlaceStageCursor();
            return true;
        }
        BuildStage();
        // Old key marks are read away before EntryOn is set, so that ReadKeys does not take them
        // for taps.
        ForgetMenuKeyPresses();
        Main_Module::EntryOn = True;
        Main_Module::StageSelectOn = False;
        return true;
    }
    if (MenuPage == kModeChoice) {
        PlaySound(kSoundMenu);
        if (MenuCursorY == kMenuRow2) {
            Main_Module::CoinMode = True;
            Main_Module::MenuPage = kPlayerCount;
            Main_Module::MenuCursorY = kMenuRow1;
            // Returning here stops the same press from also confirming a fighter count on the page
            // it just opened.
            return true;
        }
        if (MenuCursorY == kMenuRow1) {
            Main_Module::BattleMode = True;
            Main_Module::MenuPage = kPlayerCount;
            return true;
        }
    }
    if (MenuPage == kPlayerCount) {
        // Four fighters cannot be chosen when AltKeyLayout is on. Counts 3 and 4 enable the mouse
        // timer for slot 2. PlayerCountIdx is the index of the last fighter, so 1 means two
        // fighters.
        if (MenuCursorY == kMenuRow3 && !IsTrue(AltKeyLayout)) {
            PlaySound(kSoundMenu);
            Main_Module::PlayerCountIdx = 3;
            Main_Module::StageSelectOn = True;
            SetPLAYER3Enabled(true);
        } else if (MenuCursorY == kMenuRow2) {
            SetPLAYER3Enabled(true);
            PlaySound(kSoundMenu);
            Main_Module::PlayerCountIdx = 2;
            Main_Module::StageSelectOn = True;
        } else if (MenuCursorY == kMenuRow1) {
            PlaySound(kSoundMenu);
            Main_Module::PlayerCountIdx = 1;
            Main_Module::StageSelectOn = True;
        }
    }
    if (MenuPage == kMainMenu) {
        if (MenuCursorY == kMenuRow1) {
            PlaySound(kSoundMenu);
            Main_Module::CpuMode = True;
            // The course starts its entry at once, with a single fighter.
            ForgetMenuKeyPresses();
            Main_Module::EntryOn = True;
            Main_Module::MenuPage = kCourseEntry;
            Main_Module::PlayerCountIdx = 0;
        } else if (MenuCursorY == kMenuRow2) {
            PlaySound(kSoundMenu);
            Main_Module::MenuPage = kModeChoice;
            Main_Module::StageChoice = 0;
            PlaceStageCursor();
            Main_Module::MenuCursorY = kMenuRow1;
            return true;
        } else if (MenuCursorY == kMenuRow3) {
            PlaySound(kSoundMenu);
            Main_Module::MenuPage = kOpenOptions;
            Main_Module::OptionItem = 0;
        }
    }
    if (MenuPage == kOptions) {
        if (OptionItem == kHelpItem) {
            PlaySound(kSoundMenu);
            Main_Module::MenuPage = kHelp;
            // Returning keeps the same press from reaching the Help block below, which would send
            // the page straight back to options.
            return true;
        }
        if (OptionItem == kBackItem) {
            PlaySound(kSoundMenu);
            Main_Module::MenuPage = kCloseOptions;
            Main_Module::OptionItem = 0;
            // The layout chosen on the options page comes into force here, when the page is left.
            SetKeyLayout();
        }
    }
    if (MenuPage == kHelp) {
        PlaySound(kSoundMenu);
        Main_Module::MenuPage = kOptions;
        return true;
    }
    return false;
}

}  // namespace

void MenuKeyDown(int16_t keyCode) {
    // The random generator is reseeded on every key press.
    Randomize();
    DoEvents();
    if (keyCode == vk::Ctrl) return;

    // During entry, and after a start has been requested, every key goes to the entry codes and
    // the menus ignore it.
    if (IsTrue(StartRequest) || IsTrue(EntryOn)) {
        EntryKeys(keyCode);
        return;
    }

    if (keyCode == vk::Esc) {
        if (MenuPage != kMainMenu) {
            Main_Module::CoinMode = Main_Module::BattleMode = Main_Module::CpuMode =
                Main_Module::StageSelectOn = Main_Module::EntryOn = False;
            BackToMainMenu();
        } else {
            Main_Module::QuitRequested = True;
        }
    }

    // Both keyboard layouts work the menus, so either fighter's keys move the cursor and confirm.
    for (int i = 0; i < 2; ++i) {
        if (keyCode == KeyUp[i] && MoveCursor(-1)) return;
        if (keyCode == KeyDown[i] && MoveCursor(+1)) return;
        if (keyCode == KeyLeft[i]) {
            if (IsTrue(StageSelectOn)) {
                // StageChoice stays between 0 and kChoiceRandom.
                if (StageChoice != 0) --Main_Module::StageChoice;
                PlaceStageCursor();
            }
            if (MenuPage == kOptions) StepOption(-1);
        }
        if (keyCode == KeyRight[i]) {
            if (IsTrue(StageSelectOn)) {
                if (StageChoice != kChoiceRandom) ++Main_Module::StageChoice;
                PlaceStageCursor();
            }
            if (MenuPage == kOptions) StepOption(+1);
        }
        const bool confirm = keyCode == KeyA[i] || keyCode == KeyB[i] || keyCode == vk::Enter;
        if (confirm && Confirm()) return;
    }
}

void Form_KeyDown(int16_t keyCode, int16_t) {
    // Esc during entry clears every fighter's entry and every mode and returns to the main menu.
    // In CpuMode on any page other than course entry, it also ends the title loop.
    if (keyCode == vk::Esc && IsTrue(EntryOn)) {
        if (IsTrue(CpuMode) && MenuPage != kCourseEntry) Main_Module::QuitRequested = True;
        for (Flag& e : Entered) e = False;
        Main_Module::CourseBanner = Main_Module::CoinMode = Main_Module::BattleMode =
            Main_Module::CpuMode = Main_Module::StageSelectOn = Main_Module::EntryOn = False;
        Main_Module::IntroRolling = False;
        Main_Module::BannerSlide = 0;
        BackToMainMenu();
        return;
    }
    if (!IsTrue(InMatch)) {
        MenuKeyDown(keyCode);
        return;
    }
    // Keys are ignored while the course banner is showing.
    if (IsTrue(CourseBanner)) return;
    if (keyCode == vk::Esc && (IsTrue(CpuMode) || IsTrue(CoinMode) || IsTrue(BattleMode)))
        Main_Module::QuitRequested = True;
    // Pause and Enter both toggle the pause.
    if (keyCode == vk::Pause || keyCode == vk::Enter) Main_Module::Paused = ToFlag(!IsTrue(Paused));
}

}  // namespace Main2
