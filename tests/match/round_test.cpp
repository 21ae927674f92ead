// The round flow of a versus battle, run headless.
#include "GameHarness.h"
#include "coin/VSCoin.h"
#include "fighters/FighterRecord.h"
#include "match/Match.h"
#include "shell/SideScreens.h"
#include "state/MatchState.h"
#include "state/MenuState.h"

using namespace PlayerModule;
using namespace Main_Module;
using game_test::Frames;
using game_test::KeyDownAt;
using game_test::KeyUpAt;
using game_test::SoundCount;
using game_test::Sounds;
using game_test::StartMatch;
using game_test::TapAt;

namespace {
class Match : public game_test::GameHarness {};

constexpr int kFighter1Left = 'A';  // in the first key layout
// Frames presented before the first one of the round's play.
int IntroFrames() {
    int n = 0;
    while (n < static_cast<int>(Frames().size()) && Frames()[n].introActive) ++n;
    return n;
}
}  // namespace

TEST_F(Match, IntroScrollsFor45FramesThenAWhiteFrameWithSound4Once) {
    StartMatch({.script = KeyDownAt(60, vk::Esc)});
    RunMatch();
    const auto& f = Frames();
    ASSERT_GE(f.size(), 47u);
    EXPECT_EQ(IntroFrames(), 46);  // 45 drawn intro frames and the white one
    EXPECT_EQ(f[0].introCounter, 0);
    EXPECT_EQ(f[1].introCounter, 50);  // the strip moves from the second frame
    EXPECT_EQ(f[44].introCounter, 2200);
    EXPECT_EQ(SoundCount('p', 4), 1);
    int soundAt = -1;
    for (size_t n = 0; n < Sounds().size(); ++n)
        if (Sounds()[n] == std::make_pair('p', 4)) soundAt = static_cast<int>(n);
    // Sound 4 is made after the frame whose counter reads 100 (the third) was presented.
    EXPECT_LT(f[2].sounds, soundAt + 1);
    EXPECT_GE(f[3].sounds, soundAt + 1);
    EXPECT_EQ(SoundCount('l', 3), 1);  // then the match music
    EXPECT_EQ(IntroActive, False);
}

TEST_F(Match, EscDuringTheIntroIsForgotten) {
    StartMatch({.script = KeyDownAt(10, vk::Esc) + KeyUpAt(11, vk::Esc) + KeyDownAt(80, vk::Esc)});
    RunMatch();
    EXPECT_GE(Frames().size(), 80u);  // play went on until the second Esc
}

TEST_F(Match, VersusRoundEndsWithAWinnerAndReturnsToTheStageChoice) {
    // Fighter 1 walks left off the ground into the pit.
    StartMatch({.script = KeyDownAt(50, kFighter1Left)});
    Wins[0] = 2;
    Wins[1] = 5;
    RunMatch();
    EXPECT_EQ(Out[1], True);
    EXPECT_EQ(Wins[0], 3);
    EXPECT_EQ(Wins[1], 5);
    EXPECT_EQ(SoundCount('s', 3), 1);
    EXPECT_EQ(SoundCount('p', 16), 1);
    int bannerFrames = 0;
    for (const auto& fr : Frames()) bannerFrames += fr.versusBanner;
    EXPECT_EQ(bannerFrames, 119);
    EXPECT_EQ(VersusBannerPos[1], 248);
    EXPECT_EQ(VersusBannerPos[2], 224);
    EXPECT_EQ(VersusBannerPos[0], 82);
    // The way out: stage choice, stock and flags back for the next match.
    EXPECT_EQ(MenuPage, 7);
    EXPECT_EQ(StageSelectOn, True);
    EXPECT_EQ(BattleMode, True);
    EXPECT_EQ(StageChoice, 5);
    EXPECT_EQ(InMatch, False);
    EXPECT_EQ(QuitRequested, False);
    EXPECT_EQ(VersusBanner, False);
    EXPECT_EQ(FightersOut, 0);
    EXPECT_EQ(Stock[0], 2);
    EXPECT_EQ(Stock[1], 2);
    EXPECT_EQ(Out[2], False);
    EXPECT_EQ(Out[3], False);
}

TEST_F(Match, LastFightersOutTogetherIsADraw) {
    StartMatch({});
    Wins[0] = 1;
    Wins[1] = 1;
    Out[0] = Out[1] = True;
    FightersOut = 2;
    VersusRoundEnd();
    EXPECT_EQ(Wins[0], 1);
    EXPECT_EQ(Wins[1], 1);
    EXPECT_EQ(VersusBannerPos[1], -120);
    EXPECT_EQ(VersusBannerPos[2], 192);
    EXPECT_EQ(SoundCount('p', 16), 1);
    EXPECT_EQ(Frames().size(), 119u);
    EXPECT_EQ(QuitRequested, True);
}

TEST_F(Match, FightersFallingIntoThePitInTheSameFrameDraw) {
    // Fighter 1 walks left from frame 50, fighter 0 right from frame 53: both drop into the
    // pit and leave the field in one frame.
    constexpr int kFighter0Right = vk::Right;
    StartMatch({.script = KeyDownAt(50, kFighter1Left) + KeyDownAt(53, kFighter0Right)});
    Wins[0] = 3;
    Wins[1] = 1;
    RunMatch();
    EXPECT_EQ(Out[0], True);
    EXPECT_EQ(Out[1], True);
    EXPECT_EQ(Wins[0], 3);
    EXPECT_EQ(Wins[1], 1);
    EXPECT_EQ(VersusBannerPos[1], -120);  // the draw positions
    EXPECT_EQ(VersusBannerPos[2], 192);
    EXPECT_EQ(SoundCount('p', 16), 1);
    EXPECT_EQ(MenuPage, 7);
}

// Screens that let no key handler run: keys pressed to skip them (two Escs here) leave with them
// instead of waiting for the menus that follow, where they would go back and quit the game.
TEST_F(Match, KeysPressedDuringBannersWipeAndStaffRollAreDropped) {
    struct Case {
        const char* name;
        bool course;
        long keysAt;  // a frame inside the screen
        void (*run)();
    };
    const Case cases[] = {
        {"versus banner", false, 60,
         [] {
             Out[1] = True;
             FightersOut = 1;
             VersusRoundEnd();
         }},
        {"coin banner", false, 60,
         [] {
             CoinMode = True;
             VSCoin::CoinSetup();
             CoinsHeld[1] = VSCoin::CoinTarget;
             VSCoin::CoinStep();
         }},
        {"wipe after a lost course", true, 130,
         [] {
             Out[0] = True;
             CourseRoundEnd();
         }},
        {"staff roll", true, 400, [] { Main2::StaffRoll(); }},
    };
    static int keysAfter;
    BattleFiledEvents counter;
    counter.Form_KeyDown = [](int16_t, int16_t) { ++keysAfter; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartMatch({.script = TapAt(c.keysAt, vk::Esc) + TapAt(c.keysAt + 2, vk::Esc),
                    .course = c.course});
        c.run();
        EXPECT_GT(PlatformFrameCount(), c.keysAt + 2) << "the keys came during the screen";
        // The next screen's first DoEvents.
        keysAfter = 0;
        PlatformSetHandlers(counter);
        DoEvents();
        EXPECT_EQ(keysAfter, 0);
    }
}

TEST_F(Match, WinTallyStopsAt255) {
    StartMatch({});
    Wins[0] = 255;
    Out[1] = True;
    FightersOut = 1;
    VersusRoundEnd();
    EXPECT_EQ(Wins[0], 255);
}

TEST_F(Match, RoundGoesOnWhileAFallRunsOrTwoFightersAreLeft) {
    StartMatch({.players = 3});
    FightersOut = 1;
    VersusRoundEnd();  // two of three left
    EXPECT_EQ(QuitRequested, False);
    FightersOut = 2;
    Dying[2] = True;
    VersusRoundEnd();  // the last fall has not finished
    EXPECT_EQ(QuitRequested, False);
    EXPECT_TRUE(Frames().empty());
}

TEST_F(Match, EscInMidRoundLeavesWinsAlone) {
    StartMatch({.script = KeyDownAt(70, vk::Esc)});
    Wins[0] = 4;
    Wins[1] = 7;
    RunMatch();
    EXPECT_EQ(Wins[0], 4);
    EXPECT_EQ(Wins[1], 7);
    EXPECT_EQ(SoundCount('p', 16), 0);
    EXPECT_EQ(MenuPage, 7);
    EXPECT_EQ(StageSelectOn, True);
    EXPECT_EQ(InMatch, False);
    EXPECT_EQ(Frames().size(), 71u);
}

TEST_F(Match, PauseHoldsTheFightersAndKeepsPresenting) {
    StartMatch({.script = KeyDownAt(50, kFighter1Left) + KeyDownAt(55, vk::Pause) +
                          KeyUpAt(56, vk::Pause) + KeyDownAt(90, vk::Pause) +
                          KeyUpAt(91, vk::Pause) + KeyDownAt(100, vk::Esc)});
    RunMatch();
    const auto& f = Frames();
    ASSERT_GE(f.size(), 100u);
    int pausedFrames = 0;
    double heldAt = 0;
    bool moved = false;
    for (const auto& fr : f) {
        if (!fr.paused) continue;
        if (pausedFrames++ == 0) heldAt = fr.posX1;
        moved |= fr.posX1 != heldAt;
    }
    EXPECT_GE(pausedFrames, 30);
    EXPECT_FALSE(moved);  // fighter 1 was walking left, and stood still while paused
    EXPECT_LT(f.back().posX1, heldAt);
    EXPECT_EQ(Paused, False);
}
