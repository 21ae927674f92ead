/*
 * Turns the devices of the four fighter slots into the shared input flags and tables. SetKeyLayout
 * copies one of two fixed layouts into the key tables of slots 0 and 1 and passes them to the
 * platform. PLAYER3_Timer steers slot 2 from the pointer's offset from a fixed centre and reads
 * the mouse buttons. PollJoystick reads joystick 0 into slot 3. While EntryOn is set, each device
 * handler runs ApplyEntryCodes with its own reader and then CheckEntryComplete, so whichever
 * handler sees the last fighter entered raises StartRequest.
 */
#include "shell/Controls.h"

#include "common/SuperModule.h"
#include "fighters/Characters.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "fighters/Steering.h"
#include "platform/window.h"
#include "sound/SoundBank.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

namespace PlayerModule {

// The outer index picks the layout and the inner index picks the slot: row 0 is used when
// AltKeyLayout is off and row 1 when it is on.
void SetKeyLayout() {
    struct Layout {
        int32_t up, left, right, down, a;
        uint8_t b;
    };
    // Letters and digits are their own virtual-key codes.
    static constexpr Layout kLayouts[2][2] = {
        {{vk::Up, vk::Left, vk::Right, vk::Down, vk::Slash, vk::Oem102},
         {'W', 'A', 'D', 'X', 'C', 'V'}},
        {{vk::Up, vk::Left, vk::Right, vk::Down, vk::Numpad0 + 1, vk::Numpad0 + 2},
         {'A', 'Q', 'Z', '1', 'X', 'C'}},
    };
    const auto& set = kLayouts[IsTrue(Main_Module::AltKeyLayout) ? 1 : 0];
    for (int i = 0; i < 2; ++i) {
        KeyUp[i] = set[i].up;
        KeyLeft[i] = set[i].left;
        KeyRight[i] = set[i].right;
        KeyDown[i] = set[i].down;
        KeyA[i] = set[i].a;
        KeyB[i] = set[i].b;
    }
    // Bound keys and seated pads press what the tables hold.
    const int32_t told[2][6] = {{KeyUp[0], KeyLeft[0], KeyRight[0], KeyDown[0], KeyA[0], KeyB[0]},
                                {KeyUp[1], KeyLeft[1], KeyRight[1], KeyDown[1], KeyA[1], KeyB[1]}};
    // This runs after the tables are filled, so the platform receives the layout that was just
    // chosen and not the previous one.
    PlatformFighterKeys(told);
}

}  // namespace PlayerModule

namespace Main2 {
using namespace PlayerModule;
using namespace Main_Module;

namespace {

// The pointer is parked at (300, 300). Each tick reads its offset from that point as a steering
// direction.
constexpr int kCentre = 300;

// Slots 2 and 3 read their entry codes from the flags their devices just set.
int ReadFlags(int slot, EntryInput input, bool) {
    // The flags are in the order of EntryInput, so the input value indexes them directly. This
    // reader never returns -1, so devices always get through all six single tests and the
    // combinations.
    const Flag* flags[] = {InUp, InLeft, InRight, InDown, InFlap, InFlapHold};
    return IsTrue(flags[input][slot]) ? 1 : 0;
}

// This order differs from the keyboard's kKeyOrder. Only the order of the single tests changes,
// and with it which single entry is applied last.
constexpr EntryInput kDeviceOrder[6] = {kEntryRight, kEntryUp, kEntryDown,
                                        kEntryLeft,  kEntryA,  kEntryB};

// Resetting the count restarts the three-tick grace period before a stopped pointer is pulled back
// to the centre.
void RecentreMouse() {
    SUPER_MODULE::SetMousePos(kCentre, kCentre);
    MouseStillCount = 0;
}

// NoteMouseEntry sets this as ApplyEntryCodes' onMatch callback, so the timer can tell whether an
// entry happened during this tick.
bool gMouseEntered = false;
void NoteMouseEntry() { gMouseEntered = true; }

}  // namespace

// Input values outside the enum give key 0.
int KeyOf(int slot, EntryInput input) {
    switch (input) {
        case kEntryUp: return KeyUp[slot];
        case kEntryLeft: return KeyLeft[slot];
        case kEntryRight: return KeyRight[slot];
        case kEntryDown: return KeyDown[slot];
        case kEntryA: return KeyA[slot];
        case kEntryB: return KeyB[slot];
    }
    return 0;
}

// kSingle is indexed by the input, not by its position in order. A reader result of -1 returns at
// once and skips the combinations. Combinations are read with single=false. Each match overwrites
// Character, so the last match wins. Example: with Down, A and B held, the singles give Beam, Dash
// and Rampage, then the combinations Down+A gives JetDash and A+B gives Dive. The result is
// Character=Dive, 5 returned and the entry sound played five times.
int ApplyEntryCodes(int slot, const EntryInput (&order)[6], EntryReader read, void (*onMatch)()) {
    using enum PlayerModule::CharacterId;
    static constexpr PlayerModule::CharacterId kSingle[6] = {Flurry, Uppercut, Pillars, Beam,
                                                             Dash,   Rampage};  // by EntryInput
    struct Combo {
        EntryInput a, b;
        PlayerModule::CharacterId character;
    };
    static constexpr Combo kCombos[5] = {{kEntryDown, kEntryA, JetDash},
                                         {kEntryUp, kEntryB, Bursts},
                                         {kEntryA, kEntryB, Dive},
                                         {kEntryRight, kEntryA, Blast},
                                         {kEntryLeft, kEntryB, Curse}};
    int matches = 0;
    auto enter = [&](PlayerModule::CharacterId character) {
        PlayerModule::Character[slot] = PlayerModule::CharacterNumber(character);
        PlayerModule::Entered[slot] = True;
        PlaySound(kSoundEntry);
        if (onMatch) onMatch();
        ++matches;
    };
    for (EntryInput in : order) {
        int held = read(slot, in, true);
        if (held < 0) return matches;
        if (held > 0) enter(kSingle[in]);
    }
    for (const Combo& c : kCombos)
        if (read(slot, c.a, false) > 0 && read(slot, c.b, false) > 0) enter(c.character);
    return matches;
}

void CheckEntryComplete() {
    // PlayerCountIdx is the index of the last fighter in play, and the loop is capped at kSlots.
    // The first fighter not yet entered ends the check.
    for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i)
        if (!IsTrue(Entered[i])) return;
    Main_Module::StartRequest = True;
    Main_Module::EntryOn = False;
}

void PLAYER3_Timer() {
    constexpr int slot = 2;
    // Direction flags are cleared on every tick, so a direction lasts only while the pointer stays
    // off the centre.
    if (IsTrue(Out[slot])) return;
    PlayerModule::InUp[slot] = PlayerModule::InLeft[slot] = PlayerModule::InRight[slot] =
        PlayerModule::InDown[slot] = False;
    SUPER_MODULE::GetMousePos();
    int32_t x = SUPER_MODULE::MouseX;
    int32_t y = SUPER_MODULE::MouseY;

    if (x != kCentre || y != kCentre) {
        const int dx = x - kCentre, dy = y - kCentre;
        const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
        enum { None, Up, Down, Left, Right } dir = None;
        // Each quadrant compares the two distances from the centre. Example: (280, 310) gives
        // ax=20 and ay=10, so the result is Left. (320, 250) gives ax=20 and ay=50, so the result
        // is Up.
        if (x < kCentre && y < kCentre) dir = x < y ? Left : Up;
        else if (x < kCentre) dir = ax < ay ? Down : Left;
        else if (x > kCentre && y > kCentre) dir = x > y ? Right : Down;
        else if (x > kCentre) dir = ax < ay ? Up : Right;
        switch (dir) {
            case Up: PlayerModule::InUp[slot] = True; break;
            case Down: PlayerModule::InDown[slot] = True; break;
            // Sideways motion turns the fighter through the steering calls instead of setting
            // InLeft or InRight.
            case Left: SteerLeft(slot, kPointerTurnSounds); break;
            case Right: SteerRight(slot, kPointerTurnSounds); break;
            case None: break;
        }
    }

    // For the first three ticks after recentring, the count only rises. After that, a pointer that
    // has not moved since the last tick is put back at the centre, which ends its steering.
    if (MouseStillCount <= 2) {
        ++MouseStillCount;
    } else if (x == MouseLastX && y == MouseLastY) {
        RecentreMouse();
    }

    if (IsTrue(EntryOn)) {
        gMouseEntered = false;
        ApplyEntryCodes(slot, kDeviceOrder, &ReadFlags, &NoteMouseEntry);
        // After an entry the pointer and the remembered position both go back to the centre, so
        // the offset that entered the fighter does not keep steering.
        if (gMouseEntered) {
            x = y = kCentre;
            SUPER_MODULE::SetMousePos(kCentre, kCentre);
        }
        CheckEntryComplete();
    }

    MouseLastX = x;
    MouseLastY = static_cast<int16_t>(y);
    // A change of facing recentres the pointer, so an offset held through a turn does not steer
    // the new way.
    if (FacingRight[slot] != MouseLastFacing) RecentreMouse();
    MouseLastFacing = FacingRight[slot];
}

void Form_MouseDown(int16_t button, int16_t, float, float) {
    constexpr int slot = 2;
    // Button 1 sets InFlap only during entry. Button 2 sets InFlapHold during entry, and outside
    // entry it arms the super attack only when the gauge is full.
    if (button == 1 && IsTrue(EntryOn)) PlayerModule::InFlap[slot] = True;
    if (button == 2) {
        if (IsTrue(EntryOn)) PlayerModule::InFlapHold[slot] = True;
        if (Gauge[slot] == PlayerModule::kGaugeFull && !IsTrue(EntryOn))
            PlayerModule::SuperArmed[slot] = True;
    }
}

void Form_MouseUp(int16_t button, int16_t, float, float) {
    constexpr int slot = 2;
    // Releases clear the flags whether or not entry is on, so a button pressed during entry cannot
    // stay held afterwards.
    if (button == 1) PlayerModule::InFlap[slot] = False;
    if (button == 2) PlayerModule::InFlapHold[slot] = False;
}

void PollJoystick() {
    constexpr int slot = 3;
    // All six flags are cleared first, so if the read fails the slot holds nothing.
    PlayerModule::InUp[slot] = PlayerModule::InLeft[slot] = PlayerModule::InRight[slot] =
        PlayerModule::InDown[slot] = PlayerModule::InFlap[slot] = False;
    PlayerModule::InFlapHold[slot] = False;
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = 255;
    if (joyGetPosEx(0, &info) != JOYERR_NOERROR) return;

    // Only positions below 10000 or above 50000 count, which leaves a wide dead zone in the
    // middle.
    if (info.dwYpos > 50000) PlayerModule::InDown[slot] = True;
    if (info.dwYpos < 10000) PlayerModule::InUp[slot] = True;
    if (info.dwXpos > 50000) SteerRight(slot, kPointerTurnSounds);
    if (info.dwXpos < 10000) SteerLeft(slot, kPointerTurnSounds);

    // The switch tests the exact button value, so only these four combinations count. Value 8 acts
    // as Up+A+B, and because it sets InUp it passes the check below. Value 3 with the stick
    // centred is cleared again.
    switch (info.dwButtons) {
        case 1: PlayerModule::InFlap[slot] = True; break;
        case 2: PlayerModule::InFlapHold[slot] = True; break;
        case 3: PlayerModule::InFlap[slot] = PlayerModule::InFlapHold[slot] = True; break;
        case 8:
            PlayerModule::InFlap[slot] = PlayerModule::InFlapHold[slot] = PlayerModule::InUp[slot] =
                True;
            break;
        default: break;
    }
    // Buttons 1 and 2 together count only with the stick up.
    if (!IsTrue(InUp[slot]) && IsTrue(InFlap[slot]) && IsTrue(InFlapHold[slot]))
        PlayerModule::InFlap[slot] = PlayerModule::InFlapHold[slot] = False;

    if (IsTrue(EntryOn)) {
        // No onMatch callback is passed here: the joystick has no position that needs resetting
        // after an entry.
        ApplyEntryCodes(slot, kDeviceOrder, &ReadFlags);
        CheckEntryComplete();
    }
}

}  // namespace Main2
