// Lives, the match set-up and the gauge and super trigger of the per-frame update.
#include "GameHarness.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "shell/Modules.h"
#include "shell/PrepareFighters.h"
#include "sound/SoundBank.h"
#include "state/MatchState.h"
#include "state/SettingsState.h"

using namespace PlayerModule;
using namespace Main_Module;
using Fighters = game_test::GameHarness;
using game_test::SoundCount;

TEST_F(Fighters, PrepareFightersGivesStockAndStartPlaces) {
    StockSetting = 3;
    PlayerCountIdx = 3;
    Gauge[2] = 70;
    Wins[1] = 4;
    Main2::PrepareFighters();
    struct Want {
        double x = 0;
        Flag facing = False;
        double cellX = 0;
        int16_t cellY = 0;
    };
    const Want want[4] = {
        {.x = 158, .facing = True, .cellX = 160, .cellY = 128},
        {.x = 450, .facing = False, .cellX = 352, .cellY = 0},
        {.x = 30, .facing = True, .cellX = 512, .cellY = 128},
        {.x = 580, .facing = True, .cellX = 736, .cellY = 0},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Stock[i], 3);
        EXPECT_EQ(Out[i], False);
        EXPECT_EQ(PosX[i], want[i].x);
        EXPECT_EQ(PosY[i], 374);
        EXPECT_EQ(FacingRight[i], want[i].facing);
        EXPECT_EQ(CellX[i], want[i].cellX);
        EXPECT_EQ(CellY[i], want[i].cellY);
        EXPECT_EQ(Balloons[i], 2);
        EXPECT_EQ(BlinkTimer[i], 20);
        EXPECT_EQ(Gauge[i], 0);
    }
    EXPECT_EQ(FightersOut, 0);
    EXPECT_EQ(Wins[1], 4);

    PlayerCountIdx = 1;
    Main2::PrepareFighters();
    EXPECT_EQ(Out[2], True);
    EXPECT_EQ(Out[3], True);
}

TEST_F(Fighters, LoseLifeCountsStockDownToOut) {
    StockSetting = 3;
    PlayerCountIdx = 1;
    Main2::PrepareFighters();
    game_test::Sounds().clear();
    Gauge[0] = 42;
    CoinsHeld[0] = 3;
    for (int lost = 1; lost <= 2; ++lost) {
        PosX[0] = 10;
        VelX[0] = 7;
        Dying[0] = True;
        LoseLife(0);
        EXPECT_EQ(Stock[0], 3 - lost);
        EXPECT_EQ(Out[0], False);
        EXPECT_EQ(PosX[0], 158);
        EXPECT_EQ(VelX[0], 0);
        EXPECT_EQ(Dying[0], False);
        EXPECT_EQ(Gauge[0], 42);  // kept
        EXPECT_EQ(CoinsHeld[0], 3);
    }
    PosX[0] = 10;
    LoseLife(0);  // the fourth call, counting the set-up's
    EXPECT_EQ(Stock[0], 0);
    EXPECT_EQ(Out[0], True);
    EXPECT_EQ(FightersOut, 1);
    EXPECT_EQ(PosX[0], 10);  // an out fighter is not placed again
    EXPECT_EQ(SoundCount('s', 32), 3);

    CoinMode = True;
    Stock[1] = 2;
    LoseLife(1);
    EXPECT_EQ(Stock[1], 2);
}

// The rampage sound stops whenever a fighter loses a life, except the rampaging fighter's own.
TEST_F(Fighters, LoseLifeStopsTheRampageSoundUnlessTheRampagerLosesIt) {
    struct Case {
        uint8_t character;
        Flag armed;
        int stops;
    };
    const Case cases[] = {{5, True, 0}, {5, False, 1}, {4, True, 1}, {7, True, 1}};
    StockSetting = 3;
    PlayerCountIdx = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "character " << int{c.character} << " armed " << IsTrue(c.armed));
        Main2::PrepareFighters();
        game_test::Sounds().clear();
        Character[0] = c.character;
        SuperArmed[0] = c.armed;
        LoseLife(0);
        EXPECT_EQ(SoundCount('s', kSoundRampage), c.stops);
        EXPECT_EQ(SuperArmed[0], False);
    }
}

// A fighter that loses a life in its super leaves no part of the super on, also when it goes
// out: the renderer leaves the stage's foreground out while any super is armed.
TEST_F(Fighters, LosingALifeInTheSuperEndsIt) {
    for (int16_t stock : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "stock " << stock);
        Out[2] = False;
        Stock[2] = stock;
        Character[2] = 8;
        SuperArmed[2] = SuperRunning[2] = True;
        SuperFrame[2] = 6;
        SuperCooldown[2] = 3;
        LoseLife(2);
        EXPECT_EQ(Out[2], ToFlag(stock == 1));
        EXPECT_EQ(SuperArmed[2], False);
        EXPECT_EQ(SuperRunning[2], False);
        EXPECT_EQ(SuperFrame[2], 0);
    }
}

// A super left on in a slot of the last match (a win or an Esc in mid-super) is off in a
// match that leaves that slot out.
TEST_F(Fighters, PrepareFightersEndsSupersOfSlotsOutOfPlay) {
    PlayerCountIdx = 3;
    for (int i = 0; i < kSlots; ++i) {
        SuperArmed[i] = SuperRunning[i] = True;
        SuperFrame[i] = 9;
    }
    PlayerCountIdx = 1;
    Main2::PrepareFighters();
    for (int i = 0; i < kSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SuperArmed[i], False);
        EXPECT_EQ(SuperRunning[i], False);
        EXPECT_EQ(SuperFrame[i], 0);
    }
}

TEST_F(Fighters, SpecialOpponentStartsWithOneStockAndItsOwnCells) {
    SpecialRound = True;
    Stock[1] = 5;
    LoseLife(1);
    EXPECT_EQ(Stock[1], 1);
    EXPECT_EQ(CellX[1], 32);
    EXPECT_EQ(CellY[1], 128);
}

TEST_F(Fighters, AutomaticGaugeIsFullOnThe34thFrameAndSoundsOnce) {
    GaugeRateSetting = 3;
    PlayerCountIdx = 0;
    StageNumber = 3;
    Stock[0] = 2;
    LoseLife(0);
    int fullAt = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        UpdateFighters();
        if (frame == 33) {
            EXPECT_EQ(Gauge[0], 99);
        }
        if (!fullAt && Gauge[0] == 100) fullAt = frame;
    }
    EXPECT_EQ(fullAt, 34);
    EXPECT_EQ(SoundCount('p', 11), 1);
}

TEST_F(Fighters, SuperTriggerNeedsFullGaugeAndNoCooldown) {
    PlayerCountIdx = 0;
    StageNumber = 3;
    Stock[0] = 2;
    LoseLife(0);
    Gauge[0] = 100;
    GaugeFullSounded[0] = True;
    SuperCooldown[0] = 3;
    InUp[0] = InFlap[0] = True;
    UpdateFighters();
    EXPECT_EQ(SuperArmed[0], False);
    EXPECT_EQ(SuperRunning[0], False);
    EXPECT_EQ(SuperCooldown[0], 2);
    EXPECT_EQ(UpSeen[0], True);

    SuperCooldown[0] = 0;
    InUp[0] = InFlap[0] = True;
    UpdateFighters();
    // The super starts; until the moves are written it ends on its first frame.
    EXPECT_EQ(SuperArmed[0], False);
    EXPECT_EQ(SuperRunning[0], False);
}
