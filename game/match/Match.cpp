// The match loop: intro, the frame in its fixed order, the round ends and the way out.
#include "match/Match.h"

#include "coin/VSCoin.h"
#include "coin/VersusBanner.h"
#include "common/Screen.h"
#include "common/SuperModule.h"
#include "cpu/CpuMode.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "lumablit.h"
#include "match/DrawBattlefield.h"
#include "match/PollKeys.h"
#include "match/ShellRoutines.h"
#include "match/TitleMenu.h"
#include "pictures/BlitHelpers.h"
#include "pictures/Pictures.h"
#include "platform/window.h"
#include "sound/SoundBank.h"
#include "state/MatchState.h"
#include "state/SettingsState.h"
#include "state/Stages.h"

namespace Main_Module {

namespace {

using namespace PlayerModule;
using SUPER_MODULE::WaitMs;

void Frame() { WaitMs(FrameDelay); }

// With onlyIn set, a slot already out does not count as dying.
bool AnyDying(bool onlyIn) {
    for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i)
        if (IsTrue(Dying[i]) && !(onlyIn && IsTrue(Out[i]))) return true;
    return false;
}

void ResetStock() {
    // Puts every slot in play back to a stock of 2, with nobody out.
    for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i) PlayerModule::Stock[i] = 2;
    FightersOut = 0;
}

// Due at every fourth stage from 8 to 252: 12 is due, 10 is not.
bool SpecialRoundDue() { return StageCount >= 8 && StageCount <= 252 && StageCount % 4 == 0; }

void RunIntro() {
    while (IsTrue(IntroActive)) {
        // IntroCounter advances only once the ready picture is rolling, 50 per frame. At 2200 the
        // intro ends with a white frame and its flags cleared.
        if (IsTrue(IntroRolling)) IntroCounter += 50;
        DrawBattlefield();
        if (IntroCounter >= 2200) {
            ddFillRect(0, 0, 0, kScreenWidth, kScreenHeight, ddColor(0xFFFFFF));
            ddUpdateWindow(0);
            IntroActive = False;
            StartRequest = False;
            IntroRolling = False;
            BannerSlide = 0;
            break;
        }
        Frame();
        // Steps of 50 from 0 pass through 100 once, so the sound plays on the second rolling
        // frame.
        if (IntroCounter == 100) PlaySound(kSoundRoundIntro);
        DoEvents();
    }
}

// Plays frames until the round ends; false when the special round is to start instead.
bool PlayRound() {
    // Each frame runs the coin step, input from the computer or the joystick, the fighters, the
    // creature and the drawing. The round-end checks come next and may run their own banner loops
    // before QuitRequested is read.
    for (;;) {
        if (IsTrue(CoinMode)) VSCoin::CoinStep();
        if (IsTrue(CpuMode)) CPU_MODE::SteerComputers();
        else ShellRoutines.PollJoystick();
        UpdateFighters();
        CPU_MODE::CreatureStep();
        if (IsTrue(CPU_MODE::CreatureStruck)) CPU_MODE::CreatureStruckStep();
        DrawBattlefield();
        if (IsTrue(BattleMode)) VersusRoundEnd();
        if (IsTrue(CpuMode)) CourseRoundEnd();
        if (IsTrue(QuitRequested)) return true;
        Frame();
        PollKeys();
        DoEvents();
        // SpecialRoundIntro sets RestartRound, so the check just below ends the round on the same
        // pass.
        if (SpecialRoundDue() && !IsTrue(SpecialShown)) SpecialRoundIntro();
        if (IsTrue(RestartRound)) {
            IntroCounter = 0;
            SpecialRound = True;
            // Index 1: the special round is played by slots 0 and 1 only.
            PlayerCountIdx = 1;
            return false;
        }
    }
}

// Between two stages of the course. True: the next stage starts; false: the way out.
bool NextStageScreen() {
    // Clears every match mode and turns on the course entry, so the menu loop shows the next
    // stage's entry.
    SpecialRound = False;
    PlayerModule::SuperObjectOn = False;
    CPU_MODE::CreatureJump = 0;
    CoinMode = False;
    BattleMode = False;
    CpuMode = True;
    QuitRequested = False;
    InMatch = False;
    IntroActive = False;
    EntryOn = True;
    if (IsTrue(MusicOn)) PlaySoundLooping(kMusicTitle);
    Main2::BringBack(Main2::OneScreen::Menus);
    bool next = false;
    while (!next) {
        ShellRoutines.PollJoystick();
        DrawMenu();
        Frame();
        DoEvents();
        if (IsTrue(StartRequest)) {
            EntryOn = False;
            PlayerModule::Entered[0] = False;
            // Lives added for the next stage by StockSetting: 1-2 add 1, 3-5 add 2, 6-8 add 3, 9
            // adds 4, and any other value adds none. With 4 the player gains 2.
            if (StockSetting >= 1 && StockSetting <= 2) PlayerModule::Stock[0] += 1;
            else if (StockSetting >= 3 && StockSetting <= 5) PlayerModule::Stock[0] += 2;
            else if (StockSetting >= 6 && StockSetting <= 8) PlayerModule::Stock[0] += 3;
            else if (StockSetting == 9) PlayerModule::Stock[0] += 4;
            StopSound(kMusicTitle);
            CourseBanner = False;
            next = true;
        } else if (IsTrue(QuitRequested)) {
            break;
        }
    }
    // SetAside pairs with the BringBack above on both the start and the quit path.
    Main2::SetAside(Main2::OneScreen::Menus);
    return next;
}

void WayOut() {
    // Versus and coin rounds return to the stage select on the player-count page, while the course
    // goes back to the main menu.
    if (IsTrue(CoinMode) || IsTrue(BattleMode)) {
        StageSelectOn = True;
        MenuPage = kPlayerCount;
    }
    for (int i = 0; i < kSlots; ++i) PlayerModule::CoinsHeld[i] = 0;
    if (IsTrue(CpuMode)) {
        CpuMode = False;
        MenuPage = kMainMenu;
    }
    for (int i = 0; i < kSlots; ++i) PlayerModule::Entered[i] = False;
    SpecialRound = False;
    PlayerModule::SuperObjectOn = False;
    CPU_MODE::CreatureY = 456;
    CPU_MODE::CreatureJump = 0;
    CPU_MODE::CreatureStruck = False;
    CPU_MODE::CreatureSpeed = 0;
    CPU_MODE::CreatureStruckFrame = 0;
    // Slots 2 and 3 are brought back in after SpecialRoundIntro put them out.
    PlayerModule::Out[2] = False;
    PlayerModule::Out[3] = False;
    StageCount = 0;
    MenuCursorY = kMenuRow1;
    InMatch = False;
    QuitRequested = False;
    // A confirm key that came with the Esc ending the course opened the course's entry on the
    // main menu; left on, it would start a match with no mode that nothing can end.
    EntryOn = False;
    StartRequest = False;
}

}  // namespace

void RunMatch() {
    // Each pass sets up and plays one round. A false PlayRound starts the special round, with the
    // flags reset at the top, and a won course stage loops back for the next one.
    for (;;) {
        RestartRound = False;
        QuitRequested = False;
        InMatch = True;
        IntroActive = True;
        if (IsTrue(CpuMode)) CPU_MODE::CourseSetup();
        if (IsTrue(CoinMode)) VSCoin::CoinSetup();
        RunIntro();
        if (IsTrue(MusicOn)) PlaySoundLooping(IsTrue(CpuMode) ? kMusicCourse : kMusicBattle);
        // Slot 2's direction inputs are cleared before play begins.
        PlayerModule::InUp[2] = PlayerModule::InLeft[2] = PlayerModule::InRight[2] =
            PlayerModule::InDown[2] = False;
        QuitRequested = False;
        if (!PlayRound()) continue;
        SpecialShown = False;
        IntroCounter = 0;
        if (IsTrue(CourseBanner) && NextStageScreen()) continue;
        WayOut();
        return;
    }
}

void VersusRoundEnd() {
    // Waits until no slot is still dying and at most one is left in.
    if (AnyDying(false)) return;
    if (FightersOut < PlayerCountIdx) return;
    const bool winner = FightersOut == PlayerCountIdx;
    // Every slot still in gains a win, held at 255.
    if (winner)
        for (int i = 0; i < kSlots; ++i)
            if (!IsTrue(Out[i]) && Wins[i] < 255) PlayerModule::Wins[i] += 1;
    StartVersusBanner();
    // Runs 120 banner frames; the last one moves the banner without a further wait or drawing.
    for (int n = 1;; ++n) {
        VersusBannerFrame = static_cast<int16_t>(n);
        MoveVersusBanner(n, winner);
        if (n >= 120) break;
        Frame();
        DrawBattlefield();
    }
    DropKeyEvents();  // pressed during the banner, they would act on the menus after it
    ResetStock();
    // QuitRequested makes PlayRound return, and the menus then open on the mode choice with a
    // random stage.
    QuitRequested = True;
    VersusBanner = False;
    MenuPage = kModeChoice;
    BattleMode = True;
    StageChoice = kChoiceRandom;
    ShellRoutines.PlaceStageCursor();
}

void CourseRoundEnd() {
    if (AnyDying(true)) return;
    // The course goes on while player 0 is in and not every other slot is out.
    if (!IsTrue(Out[0]) && FightersOut < PlayerCountIdx) {
        if (IsTrue(MusicOn)) PlaySoundLooping(kMusicCourse);
        return;
    }
    StopSound(kMusicCourse);
    CourseBanner = True;
    CourseBannerFrame = 0;
    CourseBannerX = kScreenWidth;
    const bool lost = IsTrue(Out[0]);
    PlaySound(lost ? kSoundCourseLost : kSoundWin);
    for (int n = 1;; ++n) {
        CourseBannerFrame = static_cast<int16_t>(n);
        // The banner slides 16 pixels a frame for 32 frames, 512 in all. It then bounces +16, -16,
        // +8, -8, with still frames 37, 42 and 47 between, ending at kScreenWidth - 512, and holds
        // until frame 100.
        if (n <= 32) CourseBannerX -= 16;
        else if (n >= 33 && n <= 36) CourseBannerX += 4;
        else if (n >= 38 && n <= 41) CourseBannerX -= 4;
        else if (n >= 43 && n <= 46) CourseBannerX += 2;
        else if (n >= 48 && n <= 51) CourseBannerX -= 2;
        if (n >= 100) {
            if (lost) {
                ResetStock();
                QuitRequested = True;
                CourseBanner = False;
                MenuPage = kMainMenu;
                CpuMode = False;
                Lumablit_Declarations_Test::WipeToBlack(0, 5, 25);
                DropKeyEvents();  // pressed during the wipe, they would act on the title menu
            } else {
                CPU_MODE::CreatureStruck = False;
                CPU_MODE::CreatureSpeed = 0;
                CPU_MODE::CreatureStruckFrame = 0;
                // Held at the byte's last value: past it the course goes on at that stage
                // instead of starting over at the first with the stock of a new course.
                if (StageCount < 255) StageCount += 1;
                // Reaching stage 8 shows the staff roll before the next stage.
                if (StageCount == 8) ShellRoutines.StaffRoll();
                FightersOut = 0;
                QuitRequested = True;
            }
            return;
        }
        Frame();
        DoEvents();
        DrawBattlefield();
    }
}

void SpecialRoundIntro() {
    StopSound(kMusicBattle);
    StopSound(kMusicCourse);
    PlaySound(kSoundAlarm);
    // RestartRound also makes ComposeFrame draw the restart picture over the 100 frames below.
    RestartRound = True;
    SpecialShown = True;
    for (int n = 0; n < 100; ++n) {
        DrawBattlefield();
        Frame();
    }
    // Slots 2 and 3 are put out only after the intro frames; WayOut brings them back.
    PlayerModule::Out[2] = True;
    PlayerModule::Out[3] = True;
}

}  // namespace Main_Module
