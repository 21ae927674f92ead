// The coin battle: coins placed each round, their drift and wrap, drawing, the win check and
// the victory banner, run headless.
#include <algorithm>
#include <cmath>

#include "GameHarness.h"
#include "coin/VSCoin.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "lumablit.h"
#include "match/DrawBattlefield.h"
#include "match/Match.h"
#include "pictures/Surfaces.h"
#include "sound/SoundSlots.h"
#include "state/MatchState.h"
#include "state/MenuState.h"

using namespace PlayerModule;
using namespace Main_Module;
using namespace VSCoin;
using game_test::Frames;
using game_test::Place;
using game_test::SoundCount;

namespace {

int BannerFrames() {
    int n = 0;
    for (const auto& f : Frames()) n += f.versusBanner;
    return n;
}

// A coin battle of the given number of fighters as the title screen leaves it, the coins
// set up for the round and every fighter at rest in the open, out of the coins' way.
class CoinBattle : public game_test::GameHarness {
protected:
    void SetUp() override { Start(2); }
    static void Start(int players) {
        ASSERT_NO_FATAL_FAILURE(game_test::StartMatch({.players = players}));
        BattleMode = False;
        CoinMode = True;
        CoinSetup();
        for (int i = 0; i < players; ++i) {
            Place(i, 60 + 150 * i, 150);
            BlinkTimer[i] = 0;
        }
        // Every coin still, in a row along the top, clear of the fighters.
        for (int k = 0; k < kMaxCoins; ++k) Still(k, 10 + 15 * k, 20);
    }
    // A plain stage and a coin sheet whose cells x 0, 32 and 64 have the pixels 20, 21, 22.
    static void PlainPictures() {
        const int32_t stage = Main2::SurfStage = ddCreateSurface(640, 480);
        ddFillRect(stage, 0, 0, 640, 480, 1);
        const int32_t sheet = Main2::SurfCoin = ddCreateSurface(96, 32);
        for (int c = 0; c < 3; ++c) ddFillRect(sheet, 32 * c, 0, 32 * c + 32, 32, 20 + c);
    }
    static int ShownAt(int x, int y) { return game_test::Pixels(0)[y * 640 + x]; }
    static void Still(int k, double x, double y) {
        CoinX[k] = x;
        CoinY[k] = y;
        CoinVX[k] = 0;
        CoinVY[k] = 0;
    }
    // Coin k still, under fighter i's feet.
    static void UnderFeet(int k, int i) { Still(k, PosX[i], PosY[i] + 44); }
};

TEST_F(CoinBattle, SetupPlacesEveryCoinAndSetsCountAndTargetByFighters) {
    struct Case {
        uint8_t playerCountIdx;
        uint8_t count, target;
    };
    const Case cases[] = {{1, 20, 10}, {2, 30, 20}, {3, 40, 30}, {0, 7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "PlayerCountIdx " << int{c.playerCountIdx});
        PlayerCountIdx = c.playerCountIdx;
        CoinCount = 7;  // kept when the fighter count has no row
        CoinTarget = 3;
        CoinSpin = 3;
        for (int i = 0; i < kSlots; ++i) CoinsHeld[i] = 5;
        for (int k = 0; k < kMaxCoins; ++k) {
            CoinTaken[k] = True;
            CoinX[k] = CoinY[k] = CoinVX[k] = -100;
            CoinVY[k] = -100;
        }
        CoinSetup();
        EXPECT_EQ(CoinCount, c.count);
        EXPECT_EQ(CoinTarget, c.target);
        EXPECT_EQ(CoinSpin, 0);
        for (int i = 0; i < kSlots; ++i) {
            EXPECT_EQ(CoinsHeld[i], 0) << "slot " << i;
        }
        for (int k = 0; k < kMaxCoins; ++k) {  // coins above the count too
            SCOPED_TRACE(testing::Message() << "coin " << k);
            EXPECT_EQ(CoinTaken[k], False);
            EXPECT_EQ(CoinX[k], std::floor(CoinX[k]));
            EXPECT_EQ(CoinY[k], std::floor(CoinY[k]));
            EXPECT_EQ(CoinVX[k], std::floor(CoinVX[k]));
            EXPECT_TRUE(CoinX[k] >= 1 && CoinX[k] <= 640) << CoinX[k];
            EXPECT_TRUE(CoinY[k] >= 1 && CoinY[k] <= 400) << CoinY[k];
            EXPECT_TRUE(CoinVX[k] >= -18 && CoinVX[k] <= 17) << CoinVX[k];
            EXPECT_TRUE(CoinVY[k] >= -18 && CoinVY[k] <= 17) << CoinVY[k];
        }
    }
}

TEST_F(CoinBattle, DriftWrapsToTheOppositeEdge) {
    struct Case {
        double x = 0, vx = 0;
        double y = 0;
        int16_t vy = 0;
        double endX = 0, endY = 0;
    };
    const Case cases[] = {
        {.x = 635, .vx = 10, .y = 200, .endX = 1, .endY = 200},  // 645: to 1, not to 5
        {.x = 631, .vx = 10, .y = 200, .endX = 1, .endY = 200},  // 641
        {.x = 630, .vx = 10, .y = 200, .endX = 640, .endY = 200},
        {.x = 10, .vx = -10, .y = 200, .endX = 640, .endY = 200},  // 0
        {.x = 1, .vx = -18, .y = 200, .endX = 640, .endY = 200},
        {.x = 11, .vx = -10, .y = 200, .endX = 1, .endY = 200},
        {.x = 300, .y = 471, .vy = 10, .endX = 300, .endY = 1},  // 481
        {.x = 300, .y = 470, .vy = 10, .endX = 300, .endY = 480},
        {.x = 300, .y = 470, .vy = 17, .endX = 300, .endY = 1},  // 487: to 1, not to 7
        {.x = 300, .y = 5, .vy = -5, .endX = 300, .endY = 480},  // 0
        {.x = 300, .y = 2, .vy = -18, .endX = 300, .endY = 480},
        {.x = 635, .vx = 10, .y = 475, .vy = 9, .endX = 1, .endY = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.x << ", " << c.y);
        CoinX[4] = c.x;
        CoinY[4] = c.y;
        CoinVX[4] = c.vx;
        CoinVY[4] = c.vy;
        CoinStep();
        EXPECT_EQ(CoinX[4], c.endX);
        EXPECT_EQ(CoinY[4], c.endY);
    }
}

TEST_F(CoinBattle, SpinStepsThroughFiveFramesAndPicksTheCell) {
    PlainPictures();
    Still(0, 300, 300);
    const int shown[] = {20, 20, 21, 22, 21, 20, 20};
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(testing::Message() << "spin " << int{CoinSpin});
        EXPECT_EQ(CoinSpin, n % 5);
        Main_Module::DrawBattlefield();
        EXPECT_EQ(ShownAt(316, 316), shown[n]);
        CoinStep();
    }
}

// Coins above CoinCount are placed but stay out of play: they neither drift nor show, and
// nobody picks them up; the coin at CoinCount itself is in play.
TEST_F(CoinBattle, CoinsAboveTheCountAreNeverInPlay) {
    PlainPictures();
    ASSERT_EQ(CoinCount, 20);
    struct Case {
        int k;
        bool inPlay;
    };
    for (const Case c : {Case{20, true}, Case{21, false}, Case{40, false}}) {
        SCOPED_TRACE(testing::Message() << "coin " << c.k);
        Still(c.k, 300, 300);
        CoinVX[c.k] = 5;
        CoinVY[c.k] = -4;
        CoinStep();
        EXPECT_EQ(CoinX[c.k], c.inPlay ? 305 : 300);
        EXPECT_EQ(CoinY[c.k], c.inPlay ? 296 : 300);
        Still(c.k, 300, 300);
        Main_Module::DrawBattlefield();
        EXPECT_EQ(ShownAt(316, 316), c.inPlay ? 20 : 1);

        UnderFeet(c.k, 0);
        ResolveContacts(0);
        EXPECT_EQ(CoinTaken[c.k], ToFlag(c.inPlay));
        EXPECT_EQ(CoinsHeld[0], c.inPlay ? 1 : 0);
        CoinsHeld[0] = 0;
        Still(c.k, 10 + 15 * c.k, 20);
    }
}

TEST_F(CoinBattle, TakenCoinsStayOffTheFieldUntilTheNextSetup) {
    PlainPictures();
    Still(3, 300, 300);
    CoinVX[3] = 4;
    CoinTaken[3] = True;
    CoinStep();
    Main_Module::DrawBattlefield();
    EXPECT_EQ(CoinX[3], 300);
    EXPECT_EQ(ShownAt(316, 316), 1);
    CoinSetup();
    EXPECT_EQ(CoinTaken[3], False);
}

TEST_F(CoinBattle, ThreeFightersPlay31CoinsAndTwentyWin) {
    ASSERT_NO_FATAL_FAILURE(Start(3));
    EXPECT_EQ(CoinCount, 30);
    EXPECT_EQ(CoinTarget, 20);
    for (int k : {30, 31}) CoinVX[k] = 3;
    CoinsHeld[2] = 19;
    CoinStep();
    EXPECT_EQ(CoinX[30], 10 + 15 * 30 + 3);
    EXPECT_EQ(CoinX[31], 10 + 15 * 31);
    EXPECT_EQ(Wins[2], 0);
    EXPECT_EQ(SoundCount('p', kSoundWin), 0);
    EXPECT_EQ(QuitRequested, False);

    CoinsHeld[2] = 20;
    CoinStep();
    EXPECT_EQ(Wins[0], 0);
    EXPECT_EQ(Wins[1], 0);
    EXPECT_EQ(Wins[2], 1);
    EXPECT_EQ(SoundCount('p', kSoundWin), 1);
    EXPECT_EQ(QuitRequested, True);
}

// Two fighters at the target before the same check: one victory, which credits each once.
TEST_F(CoinBattle, TwoWinnersAtOneCheckShareOneVictory) {
    ASSERT_NO_FATAL_FAILURE(Start(4));
    CoinsHeld[0] = 30;
    CoinsHeld[1] = 29;
    CoinsHeld[3] = 33;
    Wins[3] = 4;
    CoinStep();
    EXPECT_EQ(Wins[0], 1);
    EXPECT_EQ(Wins[1], 0);
    EXPECT_EQ(Wins[2], 0);
    EXPECT_EQ(Wins[3], 5);
    EXPECT_EQ(SoundCount('s', kMusicBattle), 1);
    EXPECT_EQ(SoundCount('p', kSoundWin), 1);
    EXPECT_EQ(BannerFrames(), 119);
    EXPECT_EQ(CoinSpin, 1);  // one frame's step all the same
}

// A coin is counted before the fighters move: one picked up in a frame wins in the next.
TEST_F(CoinBattle, ACoinPickedUpCountsInTheNextFramesCheck) {
    CoinsHeld[0] = 9;
    UnderFeet(7, 0);
    CoinStep();
    UpdateFighters();
    EXPECT_EQ(CoinTaken[7], True);
    EXPECT_EQ(CoinsHeld[0], 10);
    EXPECT_EQ(Wins[0], 0);
    EXPECT_EQ(SoundCount('p', kSoundWin), 0);
    CoinStep();
    EXPECT_EQ(Wins[0], 1);
    EXPECT_EQ(SoundCount('p', kSoundWin), 1);
}

// The whole battle through the match loop: fighter 1 walks into the pit and falls without
// losing stock, then every coin in play is brought to fighter 0, who wins. The pit's creature
// may catch a fighter on the way; each catch stops the music.
int gatherFrom = 0;
int lowestStock1 = 99;
bool sawFall1 = false;
int catches = 0;
bool held[kSlots] = {};
void GatherCoinsToFighter0() {
    for (int i = 0; i < kSlots; ++i) {
        catches += IsTrue(Captured[i]) && !held[i];
        held[i] = IsTrue(Captured[i]);
    }
    if (IsTrue(IntroActive) || IsTrue(VersusBanner)) return;
    lowestStock1 = std::min<int>(lowestStock1, Stock[1]);
    // Blinking long after the start: fighter 1 came back from a fall.
    if (Frames().size() > 150) sawFall1 = sawFall1 || BlinkTimer[1] >= 15 || IsTrue(Out[1]);
    if (static_cast<int>(Frames().size()) < gatherFrom) return;
    for (int k = 0; k <= CoinCount; ++k) {
        CoinX[k] = PosX[0];
        CoinY[k] = PosY[0] + 44;
        CoinVX[k] = 0;
        CoinVY[k] = 0;
    }
}

class CoinMatch : public game_test::GameHarness {};

TEST_F(CoinMatch, PlaysFromTheIntroToTheBannerAndBackToTheStageChoice) {
    constexpr int kFighter1Left = 'A';
    ASSERT_NO_FATAL_FAILURE(game_test::StartMatch(
        {.script = game_test::KeyDownAt(50, kFighter1Left) + game_test::KeyDownAt(900, vk::Esc)}));
    BattleMode = False;
    CoinMode = True;
    const int stock1 = Stock[1];
    Wins[1] = 3;
    gatherFrom = 250;
    lowestStock1 = 99;
    sawFall1 = false;
    catches = 0;
    std::fill(std::begin(held), std::end(held), false);
    game_test::OnPresent(&GatherCoinsToFighter0);
    RunMatch();
    game_test::OnPresent(nullptr);

    EXPECT_TRUE(sawFall1) << "fighter 1 never fell into the pit";
    EXPECT_EQ(lowestStock1, stock1);
    EXPECT_LT(Frames().size(), 800u) << "ended by Esc, not by the win";
    EXPECT_EQ(Wins[0], 1);
    EXPECT_EQ(Wins[1], 3);
    EXPECT_EQ(SoundCount('s', kMusicBattle), 1 + catches);
    EXPECT_EQ(SoundCount('p', kSoundWin), 1);
    EXPECT_GE(SoundCount('p', kSoundCoin), 1);
    EXPECT_EQ(BannerFrames(), 119);
    EXPECT_EQ(VersusBannerFrame, 120);
    EXPECT_EQ(VersusBannerPos[0], 82);
    EXPECT_EQ(VersusBannerPos[1], 248);
    EXPECT_EQ(VersusBannerPos[2], 224);
    EXPECT_EQ(VersusBanner, False);
    EXPECT_EQ(Stock[0], 2);
    EXPECT_EQ(Stock[1], 2);
    EXPECT_EQ(FightersOut, 0);
    // The way out: the stage choice of the battles, with no coins held.
    EXPECT_EQ(MenuPage, kPlayerCount);
    EXPECT_EQ(StageSelectOn, True);
    EXPECT_EQ(BattleMode, True);
    EXPECT_EQ(CoinsHeld[0], 0);
    EXPECT_EQ(InMatch, False);
    EXPECT_EQ(QuitRequested, False);
}

// The banner's winner pieces go to every fighter holding the target, one over the other, the
// higher slot on top; none before the banner's 50th frame.
TEST_F(CoinBattle, BannerShowsTheWinnerPieceOfEveryFighterAtTheTarget) {
    ASSERT_NO_FATAL_FAILURE(Start(4));
    PlainPictures();
    const int32_t sheet = Main2::SurfCHR_2 = ddCreateSurface(576, 520);
    ddFillRect(sheet, 0, 0, 576, 520, 0);
    ddFillRect(sheet, 128, 32, 320, 96, 30);  // winner pieces of fighters 0 and 2
    ddFillRect(sheet, 320, 32, 512, 96, 31);  // 1 and 3
    ddFillRect(sheet, 128, 96, 320, 160, 32);
    ddFillRect(sheet, 320, 96, 512, 160, 33);
    for (int i = 0; i < kSlots; ++i) Place(i, 600, 400);
    struct Case {
        const char* name = "";
        int16_t held[4] = {};
        int16_t frame = 50;
        int shown = 1;
    };
    const Case cases[] = {
        {.name = "fighter 1", .held = {0, 30, 29, 0}, .shown = 31},
        {.name = "fighters 1 and 3", .held = {0, 30, 0, 35}, .shown = 33},
        {.name = "fighters 0 and 2", .held = {31, 0, 30, 0}, .shown = 32},
        {.name = "before frame 50", .held = {0, 30, 0, 0}, .frame = 49},
        {.name = "nobody at the target", .held = {29, 29, 29, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < kSlots; ++i) CoinsHeld[i] = c.held[i];
        VersusBanner = True;
        VersusBannerFrame = c.frame;
        VersusBannerPos[0] = 490;
        VersusBannerPos[1] = -128;
        VersusBannerPos[2] = 224;
        Main_Module::DrawBattlefield();
        EXPECT_EQ(ShownAt(300, 240), c.shown);
    }
}

}  // namespace
