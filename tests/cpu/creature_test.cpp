// The stage creature: leap start, arc and follow, catches and their hold, the shields, the
// knocked-away sequence and the creature layer of the renderer.
#include <initializer_list>
#include <utility>
#include <vector>

#include "CpuTestSupport.h"
#include "GameHarness.h"
#include "common/Random.h"
#include "cpu/CpuMode.h"
#include "fighters/FighterRecord.h"
#include "lumablit.h"
#include "match/DrawBattlefield.h"
#include "match/Match.h"
#include "pictures/Surfaces.h"
#include "platform/window.h"
#include "sound/SoundSlots.h"
#include "state/CpuState.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"
#include "state/Stages.h"

using namespace CPU_MODE;
using namespace PlayerModule;
using namespace Main_Module;
using game_test::Place;
using game_test::SoundCount;
using game_test::Sounds;

namespace {

using SoundList = std::vector<std::pair<char, int>>;

// Sets the clock so that the creature's next step draws these values (1..100) in slot order.
void ClockDrawing(std::initializer_list<int> draws) {
    std::vector<cpu_test::Draw> wanted;
    // The creature's draws are 1..100, while cpu_test draws random(range) from 0. So 100 becomes
    // value 99 of random(100).
    for (int r : draws) wanted.push_back({r - 1, 100});
    cpu_test::ClockDrawing(wanted);
}

// Two fighters are in (slots 0 and 1) on the night pit, and the rest are out. All are placed high
// at y 100, so no leap starts until a test moves one low.
class Creature : public game_test::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        StageNumber = kStageNightPit;
        PlayerCountIdx = 1;
        // Music is on, so the music stops and restarts around a catch show up in Sounds().
        MusicOn = True;
        for (int i = 0; i < kSlots; ++i) {
            Out[i] = ToFlag(i > PlayerCountIdx);
            Stock[i] = 3;
            Place(i, 100 + 40 * i, 100);  // high and away from the pit
        }
    }

    // Starts a leap under slot 0 at (x, 366) and moves that fighter high out of the way.
    void LeapUnder(double x, double vx = 0) {
        // y 366 is the highest place whose bottom, y + 64 = 430, is in reach. A draw of 100
        // passes, since draws 95..100 start a leap.
        Place(0, x, 366, vx);
        ClockDrawing({100});
        CreatureStep();
        // The leap starts and advances in the same step, so the count is already 2.
        ASSERT_EQ(CreatureJump, 2);
        // Lifts the fighter clear after the start, so the leap neither catches it nor is restarted
        // by it.
        Place(0, x, 100, vx);
    }

    // Steps until slot i is caught; the number of steps taken.
    int StepUntilCaught(int i) {
        // A leap lasts 32 steps (see the rise test), so a catch must come within one leap.
        for (int n = 1; n <= 32; ++n) {
            CreatureStep();
            if (IsTrue(Captured[i])) return n;
        }
        ADD_FAILURE() << "slot " << i << " never caught";
        return 0;
    }
};

}  // namespace

TEST_F(Creature, LeapStartsOnlyForLowFightersOverItsGroundAtSixInAHundred) {
    struct Case {
        int stage;
        double x;
        int y, draw;
        bool leaps;
    };
    // Draws of 95 start a leap and draws of 94 do not: six in a hundred. Over the pit and blocks,
    // x must lie in 190..404. The sea has no edges, and the remaining stages never start a leap.
    const Case cases[] = {
        {kStageNightPit, 300, 365, 100, false},  // bottom at 429
        {kStageNightPit, 300, 366, 95, true},
        {kStageNightPit, 300, 366, 94, false},
        {kStageNightPit, 300, 420, 100, true},
        {kStageNightPit, 190, 400, 100, true},
        {kStageNightPit, 189, 400, 100, false},
        {kStageNightPit, 404, 400, 100, true},
        {kStageNightPit, 405, 400, 100, false},
        {kStageDayBlocks, 300, 366, 95, true},
        {kStageDayBlocks, 405, 400, 100, false},
        {kStageDaySea, 20, 366, 95, true},  // the sea: no edges
        {kStageDaySea, 600, 366, 100, true},
        {kStageDaySea, 300, 365, 100, false},
        {2, 300, 400, 100, false},
        {kStageDayGround, 300, 400, 100, false},
        {kStageNightSky, 300, 400, 100, false},
        {kStagePillar, 300, 400, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stage " << c.stage << " x " << c.x << " y " << c.y << " draw " << c.draw);
        // Resets the creature to rest at y 456, so a case that starts no leap can be told by the
        // unchanged height.
        CreatureJump = 0;
        CreatureX = 300;
        CreatureY = 456;
        Sounds().clear();
        StageNumber = static_cast<uint8_t>(c.stage);
        Place(0, c.x, c.y);
        ClockDrawing({c.draw});
        CreatureStep();
        if (!c.leaps) {
            EXPECT_EQ(CreatureJump, 0);
            EXPECT_EQ(CreatureY, 456);
            EXPECT_EQ(Sounds(), SoundList{});
            continue;
        }
        // started, tested and moved in the same frame
        EXPECT_EQ(CreatureJump, 2);
        EXPECT_EQ(CreatureTarget, 0);
        EXPECT_EQ(CreatureX, c.x);
        // 476 is the first leap frame's height, 480 − 4·1, as in the rise test.
        EXPECT_EQ(CreatureY, 476);
        EXPECT_EQ(Sounds(), (SoundList{{'p', kSoundCreatureLeap}}));
    }
}

TEST_F(Creature, OutFightersStartNoLeapAndTheLastLowFighterIsFollowed) {
    Place(0, 250, 400);
    Place(1, 350, 400);
    // One draw per low fighter in slot order, and the last passing slot becomes the target. With
    // 100 and 95 both pass, so slot 1 is the target. With 95 and 50 only slot 0 passes.
    ClockDrawing({100, 95});
    CreatureStep();
    EXPECT_EQ(CreatureTarget, 1);
    EXPECT_EQ(CreatureX, 350);

    CreatureJump = 0;
    ClockDrawing({95, 50});
    CreatureStep();
    EXPECT_EQ(CreatureTarget, 0);
    EXPECT_EQ(CreatureX, 250);

    CreatureJump = 0;
    // An out fighter takes no draw, so slot 1 gets 50, which fails, and no leap starts.
    Out[0] = True;
    ClockDrawing({50, 100});  // slot 1 now takes the first draw
    CreatureStep();
    EXPECT_EQ(CreatureJump, 0);
}

TEST_F(Creature, LeapRisesFrom480To396AndSinksTo456InThirtyTwoFrames) {
    LeapUnder(300);
    std::vector<int> ys{CreatureY};
    ClockDrawing({100});  // a low fighter now would start no second leap
    // Slot 1 is low over the sea's ground with a passing draw set. Yet x stays 300 and slot 1, at
    // x 100, lies outside the catch zone of 300..360.
    Place(1, 100, 400);
    StageNumber = kStageDaySea;
    while (CreatureJump != 0) {
        CreatureStep();
        ys.push_back(CreatureY);
    }
    ASSERT_EQ(ys.size(), 32u);
    for (int d = 1; d <= 32; ++d) {
        // Worked values: d = 21 gives 480 − 84 = 396, the peak. d = 31 gives 396 + 60 = 456, and
        // frame 32 holds 456 as the leap ends.
        const int want = d <= 21 ? 480 - 4 * d : d <= 31 ? 396 + 6 * (d - 21) : 456;
        EXPECT_EQ(ys[d - 1], want) << "leap frame " << d;
    }
    EXPECT_EQ(CreatureX, 300);
    EXPECT_FALSE(IsTrue(Captured[1]));
}

TEST_F(Creature, FollowsItsTargetWithinThePitOfBattlefieldsZeroAndOne) {
    struct Case {
        int stage;
        double x, vx;
        std::vector<double> xs;  // after each of the first four steps
    };
    // Each step moves the creature by the target's vx: 385 + 8 = 393 already at the starting step,
    // then 401. Over the pit and blocks it stops at 404 or 190. The sea has no bound, even below
    // zero.
    const Case cases[] = {
        {kStageNightPit, 385, 8, {393, 401, 404, 404}},
        {kStageNightPit, 200, -6, {194, 190, 190, 190}},
        {kStageDayBlocks, 385, 8, {393, 401, 404, 404}},
        {kStageDaySea, 385, 8, {393, 401, 409, 417}},
        {kStageDaySea, 4, -6, {-2, -8, -14, -20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " x " << c.x);
        StageNumber = static_cast<uint8_t>(c.stage);
        CreatureJump = 0;
        LeapUnder(c.x, c.vx);
        EXPECT_EQ(CreatureX, c.xs[0]);
        for (size_t k = 1; k < c.xs.size(); ++k) {
            CreatureStep();
            EXPECT_EQ(CreatureX, c.xs[k]) << "step " << k + 1;
        }
    }
}

TEST_F(Creature, BattlefieldsOneAndTwoKeepItsRestingPlaceInside) {
    struct Case {
        int stage;
        double x, after;
    };
    // On day blocks and stage 2, a resting x below 181 becomes 190 and one above 425 becomes 416.
    // For example, both 180 and 0 give 190. The other stages leave x as it was.
    const Case cases[] = {
        {kStageDayBlocks, 180, 190},
        {kStageDayBlocks, 181, 181},
        {kStageDayBlocks, 425, 425},
        {kStageDayBlocks, 426, 416},
        {2, 0, 190},
        {2, 500, 416},
        {kStageNightPit, 0, 0},
        {kStagePillar, 500, 500},
        {kStageDayGround, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " x " << c.x);
        StageNumber = static_cast<uint8_t>(c.stage);
        CreatureX = c.x;
        CreatureStep();
        EXPECT_EQ(CreatureX, c.after);
        EXPECT_EQ(CreatureJump, 0);
    }
}

TEST_F(Creature, CatchHoldsTheFighterAbove25FramesThenTakesALifeAndRestartsTheMusic) {
    struct Case {
        bool course, music;
        SoundList release;
    };
    const Case cases[] = {
        {false, true, {{'l', kMusicBattle}}},
        {true, true, {{'l', kMusicCourse}}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "course " << c.course << " music " << c.music);
        CpuMode = ToFlag(c.course);
        MusicOn = ToFlag(c.music);
        Stock[0] = 3;
        CreatureJump = 0;
        Place(0, 300, 400);
        // A running super with frame 12 shows that the catch ends it: running cleared, frame 0,
        // cooldown 20.
        SuperRunning[0] = True;
        SuperFrame[0] = 12;
        ClockDrawing({100});
        Sounds().clear();
        const int steps = StepUntilCaught(0);
        EXPECT_EQ(steps, 8);  // the creature's top at 452 reaches the fighter's feet at 464
        EXPECT_TRUE(IsTrue(Dying[0]));
        EXPECT_FALSE(IsTrue(SuperRunning[0]));
        EXPECT_EQ(SuperFrame[0], 0);
        EXPECT_EQ(SuperCooldown[0], 20);
        // Both music tracks are stopped at the catch whichever mode is on. The alarm plays after
        // them.
        EXPECT_EQ(Sounds(), (SoundList{{'p', kSoundCreatureLeap},
                                       {'p', kSoundCreatureCatch},
                                       {'s', kMusicBattle},
                                       {'s', kMusicCourse},
                                       {'p', kSoundAlarm}}));
        Sounds().clear();
        // For 25 held steps the fighter sits at y -400, the count rises by one each step, and no
        // life is taken yet.
        for (int held = 1; held <= 25; ++held) {
            CreatureStep();
            ASSERT_TRUE(IsTrue(Captured[0])) << held;
            EXPECT_EQ(CaptureFrames[0], held);
            EXPECT_EQ(PosY[0], -400);
        }
        EXPECT_EQ(Stock[0], 3);
        EXPECT_EQ(Sounds(), SoundList{});  // the music stays off while it is held
        // The 26th step lets go: one life is taken and the fighter returns to y 374. The music
        // restarts only if it is on, choosing course music when CpuMode is set and battle music
        // otherwise.
        CreatureStep();
        EXPECT_FALSE(IsTrue(Captured[0]));
        EXPECT_FALSE(IsTrue(Dying[0]));
        EXPECT_EQ(CaptureFrames[0], 0);
        EXPECT_EQ(CreatureJump, 0);
        EXPECT_EQ(Stock[0], 2);
        EXPECT_EQ(PosY[0], 374);  // back at its start place
        SoundList looping;
        for (const auto& s : Sounds())
            if (s.first == 'l') looping.push_back(s);
        EXPECT_EQ(looping, c.release);
    }
}

TEST_F(Creature, ACatchAlwaysHolds25FramesEvenAfterAMatchLeftWhileHolding) {
    // A stale count of 20 must be reset by the new catch, or the hold would end after 5 steps.
    CaptureFrames[0] = 20;  // left from a match quit while slot 0 was held
    Place(0, 300, 400);
    ClockDrawing({100});
    StepUntilCaught(0);
    for (int held = 1; held <= 25; ++held) {
        CreatureStep();
        ASSERT_TRUE(IsTrue(Captured[0])) << held;
    }
    CreatureStep();
    EXPECT_FALSE(IsTrue(Captured[0]));
}

TEST_F(Creature, ShieldingSupersAndOutFightersEndTheCatchTestForLaterSlots) {
    struct Slot {
        int character = 0;
        bool armed = false, out = false;
        double x = 310;
    };
    struct Case {
        const char* name;
        Slot slots[3];
        bool caught[3];
        bool superCut = false;  // the full-screen super sequence ends
    };
    // Slots are tested in order. An armed 2, 6 or 8 inside the zone shields itself and ends the
    // test for later slots, and so does an out slot. An armed 8 at x 200 is outside the zone and
    // stops nothing. An armed 4 or 9 shields no one but ends the super sequence.
    const Case cases[] = {
        {"none", {{}, {}, {}}, {true, true, true}},
        {"2 armed", {{2, true}, {}, {}}, {false, false, false}},
        {"6 armed", {{6, true}, {}, {}}, {false, false, false}},
        {"8 armed", {{8, true}, {}, {}}, {false, false, false}},
        {"8 armed second", {{}, {8, true}, {}}, {true, false, false}},
        {"8 armed away", {{8, true, false, 200}, {}, {}}, {false, true, true}},
        {"2 unarmed", {{2}, {}, {}}, {true, true, true}},
        {"7 armed", {{7, true}, {}, {}}, {true, true, true}},
        {"out first", {{0, false, true}, {}, {}}, {false, false, false}},
        {"out last", {{}, {}, {0, false, true}}, {true, true, false}},
        {"4 armed", {{4, true}, {}, {}}, {true, true, true}, true},
        {"9 armed", {{}, {}, {9, true}}, {true, true, true}, true},
    };
    PlayerCountIdx = 2;
    StageNumber = kStageDaySea;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The creature is mid-leap at x 300, y 400, so every slot at x 310 with feet at 444 is
        // inside the zone.
        CreatureJump = 10;
        CreatureTarget = 0;
        CreatureX = 300;
        CreatureY = 400;
        SuperInProgress = True;
        SuperBackdropAlt = True;
        for (int i = 0; i < 3; ++i) {
            const Slot& s = c.slots[i];
            Place(i, s.x, 380);  // feet at 444
            Character[i] = static_cast<uint8_t>(s.character);
            SuperArmed[i] = ToFlag(s.armed);
            Out[i] = ToFlag(s.out);
            Captured[i] = False;
            CaptureFrames[i] = 0;
            Dying[i] = False;
        }
        CreatureStep();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(IsTrue(Captured[i]), c.caught[i]) << "slot " << i;
        }
        EXPECT_EQ(IsTrue(SuperInProgress), !c.superCut);
        EXPECT_EQ(IsTrue(SuperBackdropAlt), !c.superCut);
    }
}

TEST_F(Creature, CatchZoneSpansSixtyOnePixelsAndReachesTenBelowItsTop) {
    struct Case {
        double x;
        int y;
        bool caught;
    };
    // With the creature at x 300, the zone covers x 300..360. A fighter's feet are at y + 64, so y
    // 346 puts them at 410, ten below the top at 400, and y 345 misses.
    const Case cases[] = {{299, 380, false}, {300, 380, true}, {360, 380, true},
                          {361, 380, false}, {330, 346, true}, {330, 345, false}};
    StageNumber = kStageDaySea;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        CreatureJump = 10;
        CreatureX = 300;
        CreatureY = 400;  // reaches feet at 410
        Captured[0] = False;
        Place(0, c.x, c.y);
        CreatureStep();
        EXPECT_EQ(IsTrue(Captured[0]), c.caught);
    }
}

TEST_F(Creature, KnockedAwaySequenceRunsToFrame379AndCatchesNobody) {
    struct Row {
        int n, y, speed;
    };
    const Row rows[] = {
        {0, 449, -7},  {1, 436, -13}, {2, 418, -18}, {29, -68, -18}, {30, -84, -16},
        {65, 616, 54}, {66, 456, 0},  {73, 512, 14}, {75, 540, 14},  {76, 479, 0},
        {132, 423, 0}, {133, 423, 0}, {346, 423, 0}, {347, 424, 0},  {378, 455, 0},
    };
    // The creature is struck during a leap while fighter 0 stays low with a passing draw set. The
    // loop shows that no catch happens and no new leap starts for the whole sequence.
    CreatureStruck = True;
    CreatureStruckFrame = 0;
    CreatureJump = 7;
    CreatureY = 420;
    CreatureBlink = False;
    Place(0, 300, 400);  // low under it all the time
    ClockDrawing({100});
    Sounds().clear();
    std::vector<Row> seen;
    std::vector<std::pair<int, int>> played;  // slot, frame
    // Each frame runs the normal step and then the struck step, as in a match. The cap of 1000
    // keeps a sequence that never ends from hanging the test.
    for (int n = 0; IsTrue(CreatureStruck) && n < 1000; ++n) {
        CreatureStep();
        ASSERT_FALSE(IsTrue(Captured[0])) << n;
        CreatureStruckStep();
        ASSERT_EQ(CreatureJump, 0) << n;  // the leap it was in ends, and no new one starts
        seen.push_back({n, CreatureY, CreatureSpeed});
        if (IsTrue(CreatureStruck)) {
            EXPECT_EQ(CreatureStruckFrame, n + 1);
            // The blink flips every frame and is on after the even-numbered frames.
            EXPECT_EQ(IsTrue(CreatureBlink), n % 2 == 0) << n;
        }
        for (const auto& [op, slot] : Sounds())
            if (op == 'p') played.push_back({slot, n});
        Sounds().clear();
    }
    // 380 frames, 0..379. The rows sample a fall past frame 65, where y 616 snaps back to 456, a
    // second drop, a long rest at 423 and a slow sink to 456.
    ASSERT_EQ(seen.size(), 380u);
    for (const Row& r : rows) {
        EXPECT_EQ(seen[r.n].y, r.y) << "frame " << r.n;
        EXPECT_EQ(seen[r.n].speed, r.speed) << "frame " << r.n;
    }
    EXPECT_EQ(CreatureY, 456);
    EXPECT_EQ(CreatureStruckFrame, 0);
    EXPECT_EQ(CreatureSpeed, 0);
    EXPECT_EQ(played,
              (std::vector<std::pair<int, int>>{{kSoundHeavyLanding, 0}, {kSoundBalloonLost, 76}}));
}

TEST_F(Creature, HeldFighterIsLetGoWhileTheCreatureIsKnockedAway) {
    // A fighter held for 25 frames is let go as soon as the creature is struck, and the life is
    // still taken: the fixture's 3 become 2.
    Captured[0] = True;
    Dying[0] = True;
    CaptureFrames[0] = 25;
    CreatureStruck = True;
    CreatureStep();
    EXPECT_FALSE(IsTrue(Captured[0]));
    EXPECT_EQ(Stock[0], 2);
}

// The creature layer of the renderer: which cell of SurfTukkomi2 shows, and the white frames.
class CreatureLayer : public game_test::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        // A day ground match, a stage where no leap starts, so only the state set by the test
        // decides what is drawn.
        ASSERT_NO_FATAL_FAILURE(game_test::StartMatch({.stage = kStageDayGround}));
    }
};

TEST_F(CreatureLayer, CellByLeapFrameAndKnockedAwayFrame) {
    struct Case {
        bool struck;
        int jump, frame;
        bool blink;
        int cell;  // 0..5, -1 for none
        bool white;
    };
    // Leap counts 1..15 draw cell 0, 16..17 cell 1 and 18..32 cell 2. While struck, the rows up to
    // frame 90 draw cell 4 when blinking and cell 3 with a white screen otherwise. From frame 91
    // cell 5 shows without white.
    const Case cases[] = {
        {false, 0, 0, false, -1, false}, {false, 1, 0, false, 0, false},
        {false, 15, 0, false, 0, false}, {false, 16, 0, false, 1, false},
        {false, 17, 0, false, 1, false}, {false, 18, 0, false, 2, false},
        {false, 32, 0, false, 2, false}, {true, 9, 1, false, 3, true},
        {true, 0, 2, true, 4, false},    {true, 0, 3, false, 3, true},
        {true, 0, 90, true, 4, false},   {true, 0, 91, false, 5, false},
        {true, 0, 91, true, 5, false},
    };
    // The stage is filled with colour 1, and each 64-pixel cell of the creature sheet with 20 + k.
    // A single pixel then tells which cell was drawn.
    Main2::SurfStage = ddCreateSurface(640, 480);
    ddFillRect(Main2::SurfStage, 0, 0, 640, 480, 1);
    Main2::SurfTukkomi2 = ddCreateSurface(384, 64);
    for (int k = 0; k < 6; ++k) ddFillRect(Main2::SurfTukkomi2, 64 * k, 0, 64 * k + 64, 64, 20 + k);
    const auto white = static_cast<uint8_t>(ddColor(0xFFFFFF));
    // All fighters are out, so none is drawn over the sampled pixels.
    for (int i = 0; i < kSlots; ++i) Out[i] = True;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "struck " << c.struck << " jump " << c.jump << " frame " << c.frame);
        CreatureStruck = ToFlag(c.struck);
        CreatureJump = static_cast<uint8_t>(c.jump);
        CreatureStruckFrame = static_cast<int16_t>(c.frame);
        CreatureBlink = ToFlag(c.blink);
        CreatureX = 300;
        CreatureY = 400;
        DrawBattlefield();
        const auto px = game_test::Pixels(0);
        // (332, 432) is 32 pixels into the creature drawn at (300, 400). (10, 240) is far from it
        // and shows only the white screen.
        EXPECT_EQ(px[432 * 640 + 332], c.cell < 0 ? 1 : 20 + c.cell);
        EXPECT_EQ(px[240 * 640 + 10], c.white ? white : 1);
    }
}

namespace {

// One record per drawn frame outside the intro: whether fighter 0 is held, its height and its
// lives.
struct Seen {
    bool captured;
    int posY, stock;
};
std::vector<Seen> gSeen;
bool gCaughtOnce = false;

// Keeps fighter 0 low over the creature's ground until it has been caught once, fighter 1 high.
void HoverLow() {
    // Latches the first catch, so fighter 0 is no longer pinned low afterwards and its held height
    // of -400 can be seen.
    gCaughtOnce = gCaughtOnce || IsTrue(Captured[0]);
    if (!IsTrue(IntroActive)) gSeen.push_back({IsTrue(Captured[0]), PosY[0], Stock[0]});
    if (IsTrue(IntroActive)) return;
    if (!gCaughtOnce) Place(0, 300, 400);
    Place(1, 500, 100);  // fighter 1 stays up and in play
}

class CreatureInAMatch : public game_test::GameHarness, public testing::WithParamInterface<int> {};

}  // namespace

TEST_P(CreatureInAMatch, CatchesALowFighterAndHoldsIt26DrawnFrames) {
    // Esc at frame 500 ends the match, giving a bounded run with time for a leap and a full hold.
    ASSERT_NO_FATAL_FAILURE(
        game_test::StartMatch({.script = game_test::KeyDownAt(500, vk::Esc), .stage = GetParam()}));
    FrameDelay = 20;  // the clock moves, so each frame draws anew
    gSeen.clear();
    gCaughtOnce = false;
    game_test::OnPresent(HoverLow);
    RunMatch();
    EXPECT_EQ(StageNumber, GetParam());
    size_t first = 0;
    while (first < gSeen.size() && !gSeen[first].captured) ++first;
    // The hold and the frame after it need 27 records from the first held frame.
    ASSERT_LT(first + 27, gSeen.size()) << "no catch";
    const int stock = gSeen[first].stock;
    for (size_t k = first; k < first + 26; ++k) {
        EXPECT_TRUE(gSeen[k].captured) << k - first;
        EXPECT_EQ(gSeen[k].stock, stock);
        // The first held frame still shows the fighter where it was caught. From the second on it
        // sits at -400.
        if (k > first) {
            EXPECT_EQ(gSeen[k].posY, -400);
        }
    }
    // The 27th drawn frame is the release, with one life fewer.
    EXPECT_FALSE(gSeen[first + 26].captured);
    EXPECT_EQ(gSeen[first + 26].stock, stock - 1);
    EXPECT_EQ(SoundCount('l', kMusicBattle), 2);  // the match start and the release
    EXPECT_EQ(SoundCount('p', kSoundCreatureCatch), 1);
}

// The three battlefields where a leap can start.
INSTANTIATE_TEST_SUITE_P(Battlefields, CreatureInAMatch,
                         testing::Values(kStageNightPit, kStageDayBlocks, kStageDaySea));
