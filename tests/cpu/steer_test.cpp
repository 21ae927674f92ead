// Steering of the computer fighters: the random tests, the flap cadence, the platforms, the
// chase and the evasion, the super use by character and the special opponent's moves.
#include <string>
#include <vector>

#include "CpuTestSupport.h"
#include "GameHarness.h"
#include "cpu/CpuMode.h"
#include "fighters/FighterRecord.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/Stages.h"

using namespace PlayerModule;
using namespace CPU_MODE;
using cpu_test::ClockDrawing;
using cpu_test::Draw;
using game_test::Place;

namespace {

// Each test starts from the harness's reset state plus the arrangement in SetUp; SteerWith then
// runs one steering pass over the computer slots with the given draws queued.
class Steer : public game_test::GameHarness {
protected:
    // The player at (300, 300), one computer fighter, handicap 110, a battlefield without
    // platforms.
    void SetUp() override {
        GameHarness::SetUp();
        // Index 1 steers slot 1 alone: OnlyTheSlotsInPlayAreSteeredAndAllAreCleared relies on
        // slots 2 and 3 being left out and cleared.
        Main_Module::PlayerCountIdx = 1;
        Main_Module::StageNumber = Main_Module::kStageDayGround;
        // A chance test passes only for a draw above this value, so at 110 a draw of 119 passes
        // every test and 0 fails them all.
        CpuHandicap = 110;
        Place(0, 300, 300);
    }
    // The draws must be queued before SteerComputers runs; the pass takes the entries in order,
    // one per random test it makes.
    static void SteerWith(const std::vector<Draw>& draws) {
        ClockDrawing(draws);
        SteerComputers();
    }
    // True only when all six input flags are clear, so it tells a slot that was cleared from one
    // left with a stale input.
    static bool NoInput(int i) {
        return !InUp[i] && !InLeft[i] && !InRight[i] && !InDown[i] && !InFlap[i] && !InFlapHold[i];
    }
};

// The boundary is strict: a draw equal to the handicap fails and one above it passes, at both 110
// and 10.
TEST_F(Steer, ChanceTestsPassOnlyAboveTheHandicap) {
    struct Case {
        int handicap, draw;
        bool passes;
    };
    const Case cases[] = {
        {110, 110, false}, {110, 111, true}, {110, 119, true},
        {10, 10, false},   {10, 11, true},   {10, 119, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "handicap " << c.handicap << " draw " << c.draw);
        CpuHandicap = static_cast<uint8_t>(c.handicap);
        // Cleared each case, because a passing case leaves the chase on and would hide a later
        // failure.
        CpuChasing[1] = False;
        // Above the player and within 128 pixels to its left: one chase test.
        Place(1, 250, 200);
        SteerWith({{c.draw}});
        EXPECT_EQ(IsTrue(CpuChasing[1]), c.passes);
    }
}

// Half of 110 is 55, so 55 fails and 56 passes; half of 10 is 5, so 5 fails and 6 passes.
TEST_F(Steer, HalfChanceTestPassesAboveHalfTheHandicap) {
    struct Case {
        int handicap, draw;
        bool passes;
    };
    for (const Case& c :
         {Case{110, 55, false}, Case{110, 56, true}, Case{10, 5, false}, Case{10, 6, true}}) {
        SCOPED_TRACE(testing::Message() << "handicap " << c.handicap << " draw " << c.draw);
        CpuHandicap = static_cast<uint8_t>(c.handicap);
        // Character 3 on the ground just below the player: only its half-chance test draws.
        Character[1] = 3;
        // Gauge 100 is full; FullGaugeFiresTheSuperByCharacter shows that 99 never fires, and InUp
        // is the super's input.
        Gauge[1] = 100;
        OnGround[1] = True;
        Place(1, 500, 305);
        SteerWith({{c.draw}});
        EXPECT_EQ(IsTrue(InUp[1]), c.passes);
    }
}

// Flap inputs of slot 1 over frames in which the behaviour always asks for a flap, as runs
// of equal values after the first run. Every frame's random tests fail.
std::vector<int> FlapRuns(int frames) {
    std::vector<int> runs;
    int last = -1;
    for (int f = 0; f < frames; ++f) {
        // Two zero draws per frame: 0 is above neither the handicap nor half of it, so no chase,
        // evasion or super starts.
        ClockDrawing({{0}, {0}});
        SteerComputers();
        // A frame counts as flapping only when both the flap and the hold flag are set.
        const int on = IsTrue(InFlap[1]) && IsTrue(InFlapHold[1]);
        // An unchanged state lengthens the current run; a change starts a new run of 1.
        if (on == last) ++runs.back();
        else runs.push_back(1);
        last = on;
    }
    // The first and last runs are dropped because the window's start and end can cut them short;
    // the list left over begins with a rest.
    runs.erase(runs.begin());
    runs.pop_back();
    return runs;
}

// At handicap 110 a cycle is 8 flapping frames plus a 7-frame rest; at 10 it is 18 plus 2, so the
// weaker handicap flaps longer and rests less.
TEST_F(Steer, FlapsInBurstsAndRestsByTheHandicap) {
    struct Case {
        int handicap, burst, on, off;
    };
    // A burst of n counted frames flaps n frames including the one that starts it; a rest of
    // n frames is followed by the frame that ends the burst.
    for (const Case& c : {Case{110, 8, 8, 7}, Case{10, 18, 18, 2}}) {
        SCOPED_TRACE(testing::Message() << "handicap " << c.handicap);
        CpuHandicap = static_cast<uint8_t>(c.handicap);
        // Reset per case, since the previous case stops mid-cycle and its rest or count would
        // shift the runs.
        CpuResting[1] = False;
        CpuFlapCount[1] = 0;
        // Low below the player and far to the side: flaps, never turns to a chase or evasion.
        Place(1, 600, 440);
        // 80 frames hold five 15-frame cycles at handicap 110 and four 20-frame cycles at 10,
        // enough for the four runs asserted below.
        const std::vector<int> runs = FlapRuns(80);
        // The burst length the handicap sets is kept here after the run.
        EXPECT_EQ(CpuFlapBurst[1], c.burst);
        ASSERT_GE(runs.size(), 4u);
        for (size_t k = 0; k < runs.size(); ++k) {
            // Even indexes are rests and odd ones are flapping runs, matching the first dropped
            // run being a flap.
            EXPECT_EQ(runs[k], k % 2 ? c.on : c.off) << k;
        }
        EXPECT_EQ(CpuChasing[1], False);
        EXPECT_EQ(CpuEvading[1], False);
    }
}

// While slot 1's rest ends and a burst starts, slot 2 ends the frame with no input; while slot 1
// rests on, slot 2 ends it with some input.
TEST_F(Steer, NewFlapBurstLeavesTheLaterComputerFightersWithoutInput) {
    Main_Module::PlayerCountIdx = 2;
    Place(1, 600, 440);
    Place(2, 100, 440);
    for (bool restEnds : {false, true}) {
        SCOPED_TRACE(restEnds ? "slot 1 starts a burst" : "slot 1 rests on");
        CpuResting[1] = True;
        // At handicap 110 a count of 6 ends the rest in this pass and a count of 2 does not.
        CpuFlapCount[1] = restEnds ? 6 : 2;
        // Left over from an earlier frame, so a slot that is not cleared still shows it.
        InLeft[2] = True;  // last frame's input
        SteerWith({{0}, {0}});
        EXPECT_EQ(IsTrue(InFlap[1]), restEnds);
        EXPECT_EQ(NoInput(2), restEnds);
    }
}

// Within a box the rise speed becomes a quarter and both flap flags are cleared; stages listed
// without a box never damp.
TEST_F(Steer, PlatformBoxesStopTheFlapAndQuarterTheRise) {
    struct Case {
        uint8_t stage;
        int left, right, top, bottom;
        bool box;
    };
    const Case cases[] = {
        {Main_Module::kStageNightPit, 204, 436, 243, 292, true},
        {Main_Module::kStageDayBlocks, 72, 176, 323, 372, true},
        {Main_Module::kStageDayBlocks, 460, 564, 163, 212, true},
        {Main_Module::kStageDayBlocks, 268, 372, 243, 292, true},
        {Main_Module::kStageDaySea, 268, 372, 303, 352, true},
        {Main_Module::kStageDayGround, 268, 372, 303, 352, false},
        {Main_Module::kStageNightSky, 268, 372, 303, 352, false},
    };
    struct Spot {
        int dx, dy;  // from the box's left and bottom edges
        bool inside;
    };
    // On the left and bottom sides, a fighter is inside for x no less than 32 left of the box's
    // left edge and y at least 4 above its bottom edge.
    const Spot spots[] = {
        {-32, -4, true}, {-33, -4, false}, {0, -5, true}, {0, -3, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        for (const Spot& s : spots) {
            for (int corner : {0, 1}) {
                // The left and bottom edges, then the same distances from the right and top.
                const int x = corner ? c.right - 32 - s.dx : c.left + s.dx;
                const int y = corner ? c.top - 64 - (s.dy + 4) : c.bottom + s.dy;
                SCOPED_TRACE(testing::Message()
                             << "stage " << int(c.stage) << " at " << x << ", " << y);
                Main_Module::StageNumber = c.stage;
                CpuResting[1] = False;
                CpuFlapCount[1] = 0;
                // The player far above: the fighter flaps towards it.
                Place(0, 300, y - 200);
                // Rising at 8 pixels a frame, so a damped rise reads -2 and an undamped one stays
                // at -8.
                Place(1, x, y, 0, -8);
                SteerWith({{0}, {0}});
                const bool damped = c.box && s.inside;
                EXPECT_FLOAT_EQ(VelY[1], damped ? -2 : -8);
                EXPECT_EQ(IsTrue(InFlap[1]), !damped);
                EXPECT_EQ(InFlapHold[1] == False, damped);
            }
        }
    }
}

// A chase goes on only above the player and less than 128 pixels to either side; it steers towards
// the player and halves the rise, or, within 32 pixels, sets both directions and quarters it.
TEST_F(Steer, ChaseStepDivesOntoThePlayerUntilItCanNoLonger) {
    struct Case {
        const char* what;
        double x;
        int y;
        bool ground, chasing, left, right;
        float vy;
    };
    const Case cases[] = {
        {"above, player to the right", 250, 200, false, true, false, true, -4},
        {"above, player to the left", 400, 200, false, true, true, false, -4},
        {"above within 32 pixels", 290, 200, false, true, true, true, -2},
        {"on the ground", 290, 200, true, false, false, false, -8},
        {"128 to the left", 172, 200, false, false, false, false, -8},
        {"128 to the right", 428, 200, false, false, false, false, -8},
        {"level with the player", 290, 300, false, false, false, false, -8},
        {"below the player, far", 500, 350, false, false, false, false, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(1, c.x, c.y, 0, -8);
        OnGround[1] = ToFlag(c.ground);
        // Inputs cleared and the chase forced on, so each case sees only what ChaseStep itself
        // decides.
        InLeft[1] = InRight[1] = False;
        CpuChasing[1] = True;
        ChaseStep(1);
        EXPECT_EQ(IsTrue(CpuChasing[1]), c.chasing);
        EXPECT_EQ(IsTrue(InLeft[1]), c.left);
        EXPECT_EQ(IsTrue(InRight[1]), c.right);
        EXPECT_FLOAT_EQ(VelY[1], c.vy);
        // A fighter still chasing does not flap.
        if (c.chasing) {
            EXPECT_EQ(InFlap[1], False);
        }
    }
}

// A fighter 10 or more pixels below the player makes one test, and an armed player adds another;
// passing either starts the evasion.
TEST_F(Steer, EvasionStartsBelowThePlayerOrWhenItThreatens) {
    struct Case {
        const char* what;
        int y;
        bool armed;
        std::vector<Draw> draws;
        bool evading;
    };
    const Case cases[] = {
        {"10 below, test passes", 310, false, {{119}}, true},
        {"10 below, test fails", 310, false, {{110}}, false},
        {"9 below", 309, false, {{119}}, false},
        {"player armed, test passes", 309, true, {{119}}, true},
        {"below and armed, second test passes", 310, true, {{0}, {119}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CpuEvading[1] = False;
        SuperArmed[0] = ToFlag(c.armed);
        // Far to the side at x 600, out of chase range, so the only draws go to the evasion tests.
        Place(1, 600, c.y);
        SteerWith(c.draws);
        EXPECT_EQ(IsTrue(CpuEvading[1]), c.evading);
    }
}

// Evasion stops once the fighter is at or above the target height. It flies away from the player,
// or against the player's drift when one is moving; a dying player keeps it evading even above the
// target.
TEST_F(Steer, EvadeStepFliesAwayUntilAboveTheTargetHeight) {
    struct Case {
        const char* what;
        int y;
        double playerVx;
        bool dying, evading, left, right;
    };
    // Handicap 110: the target height is 310.
    const Case cases[] = {
        {"below the target, player still", 320, 0, false, true, true, false},
        {"below the target, player going left", 320, -2, false, true, false, true},
        {"at the target", 310, 2, false, false, false, false},
        {"above the target", 309, 0, false, false, false, false},
        {"above, player falling to the right", 200, 2, true, true, false, true},
        {"below, player falling to the right", 320, 2, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(0, 300, 300, c.playerVx);
        Dying[0] = ToFlag(c.dying);
        Place(1, 100, c.y);
        InLeft[1] = InRight[1] = InFlap[1] = False;
        CpuResting[1] = False;
        // Not resting and mid-burst, so a flap is expected on every case that keeps evading.
        CpuFlapBurst[1] = 8;
        CpuEvading[1] = True;
        EvadeStep(1);
        EXPECT_EQ(IsTrue(CpuEvading[1]), c.evading);
        EXPECT_EQ(IsTrue(InLeft[1]), c.left);
        EXPECT_EQ(IsTrue(InRight[1]), c.right);
        EXPECT_EQ(IsTrue(InFlap[1]), c.evading);
    }
}

// Each character fires only from its own place and ground state. Draws are listed in the order the
// pass tests them, and character 10 never fires here.
TEST_F(Steer, FullGaugeFiresTheSuperByCharacter) {
    struct Case {
        int character;
        double x;
        int y;
        bool ground;
        float vy;
        int balloons;
        std::vector<Draw> draws;  // failing chase or evade tests first, then the super's
        bool fires;
        bool facesRight;
    };
    // The player stands at (300, 300); 119 passes every test at handicap 110, 0 fails them.
    const Case cases[] = {
        {0, 500, 305, true, 0, 2, {{119}}, true, false},
        {0, 427, 305, true, 0, 2, {{119}}, false, false},
        {0, 500, 305, false, 0, 2, {{119}}, false, false},
        {1, 508, 305, false, 0, 2, {{119}}, true, false},
        {1, 509, 305, false, 0, 2, {{119}}, false, false},
        {1, 124, 305, false, 0, 2, {{119}}, true, true},
        {2, 600, 396, true, 0, 2, {{0}, {0}}, true, false},
        {2, 600, 172, true, 0, 2, {{0}}, true, false},
        {2, 600, 397, true, 0, 2, {{0}}, false, false},
        {3, 500, 305, true, 0, 2, {{119}}, true, false},
        {3, 600, 299, true, 0, 2, {{119}}, false, false},
        {4, 124, 305, false, 0, 2, {{119}}, true, true},
        {4, 123, 305, false, 0, 2, {{119}}, false, false},
        {5, 100, 332, false, 0, 2, {{0}, {119}}, true, false},
        {5, 100, 331, false, 0, 2, {{0}, {119}}, false, false},
        {6, 636, 305, false, 0, 2, {{119}}, true, false},
        {6, 637, 305, false, 0, 2, {{119}}, false, false},
        {7, 600, 250, false, -1, 2, {{119}}, true, false},
        {7, 600, 250, false, 0, 2, {{119}}, false, false},
        {8, 348, 235, false, 0, 2, {{0}, {0}}, true, false},
        {8, 284, 235, false, 0, 2, {{0}, {0}}, true, true},
        {8, 349, 235, false, 0, 2, {{0}, {0}}, false, false},
        {8, 348, 235, true, 0, 2, {{0}, {0}}, false, false},
        {9, 600, 428, false, 0, 1, {{0}, {119}}, true, false},
        {9, 600, 428, false, 0, 2, {{0}, {119}}, false, false},
        {10, 500, 305, true, 0, 1, {{119}, {119}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "character " << c.character << " at " << c.x << ", " << c.y);
        // Each case runs at gauge 100 and at 99; only the full gauge may fire.
        for (const float gauge : {100.0f, 99.0f}) {
            Character[1] = static_cast<uint8_t>(c.character);
            Gauge[1] = gauge;
            OnGround[1] = ToFlag(c.ground);
            Balloons[1] = static_cast<uint8_t>(c.balloons);
            // Reset to left, so the cases to the player's left show the fighter turned right by
            // the super.
            FacingRight[1] = False;
            CpuResting[1] = False;
            CpuFlapCount[1] = 0;
            CpuChasing[1] = CpuEvading[1] = False;
            Place(1, c.x, c.y, 0, c.vy);
            SteerWith(c.draws);
            const bool fired = c.fires && gauge == 100;
            EXPECT_EQ(IsTrue(InUp[1]), fired) << "gauge " << gauge;
            if (fired) {
                EXPECT_EQ(IsTrue(InFlap[1]), true);
                EXPECT_EQ(IsTrue(FacingRight[1]), c.facesRight);
            }
        }
    }
}

// At full gauge, on the ground, in a place where character 2 fires in a normal round, the special
// round still keeps it from firing.
TEST_F(Steer, NoSuperInTheSpecialRound) {
    Main_Module::SpecialRound = True;
    Character[1] = 2;
    Gauge[1] = 100;
    OnGround[1] = True;
    Place(1, 600, 300);
    SteerWith({{0}});
    EXPECT_EQ(InUp[1], False);
}

// The special opponent is character 11 in slot 1; a move it fires replaces Character[1] with that
// move's number, from 11 to 14.
class SpecialOpponent : public Steer {
protected:
    void SetUp() override {
        Steer::SetUp();
        Main_Module::SpecialRound = True;
        CpuHandicap = 10;
        SpecialSuperTimer = 0;
        Character[1] = 11;
    }
};

// The timer counts each pass up to 99 without a move; the hundredth pass fires and resets it to 0.
TEST_F(SpecialOpponent, WaitsNinetyNineFramesThenMoves) {
    // Close and level: every move's place fits and every draw passes.
    Place(1, 350, 300);
    for (int f = 1; f <= 99; ++f) {
        // Set again each frame so every pass starts from the same character.
        Character[1] = 11;
        // One entry for each test a move makes, as EachMoveByItsPlace shows: move 14 takes {119}
        // and moves 11 and 13 take {5, 6}.
        SteerWith({{119}, {5, 6}, {5, 6}, {5, 6}});
        ASSERT_EQ(InUp[1], False) << "frame " << f;
        ASSERT_EQ(SpecialSuperTimer, f);
    }
    SteerWith({{119}, {5, 6}, {5, 6}, {5, 6}});
    EXPECT_EQ(InUp[1], True);
    EXPECT_EQ(Character[1], 13) << "the last move that fits wins";
    EXPECT_EQ(SpecialSuperTimer, 0);
}

TEST_F(SpecialOpponent, EachMoveByItsPlace) {
    struct Case {
        int move;
        double x;
        int y;
        bool objectOn;
        std::vector<Draw> draws;
        bool fires;
    };
    const Case cases[] = {
        {14, 600, 400, false, {{119}}, true},       {14, 600, 400, false, {{10}}, false},
        {14, 600, 400, true, {{119}}, false},       {11, 600, 270, false, {{5, 6}}, true},
        {11, 600, 270, false, {{4, 6}}, false},     {11, 637, 270, false, {{5, 6}}, false},
        {12, 420, 400, false, {{0}, {5, 6}}, true}, {12, 421, 400, false, {{0}, {5, 6}}, false},
        {13, 180, 200, false, {{5, 6}}, true},      {13, 179, 200, false, {{5, 6}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.move << " at " << c.x << ", " << c.y);
        // A timer of 100 lets the move tests run at once, and a pass with no move leaves it at
        // 100.
        SpecialSuperTimer = 100;
        SuperObjectOn = ToFlag(c.objectOn);
        // Character 1 is none of the moves, so a move that fires shows as the change to its
        // number.
        Character[1] = 1;
        Place(1, c.x, c.y);
        SteerWith(c.draws);
        EXPECT_EQ(Character[1], c.fires ? c.move : 1);
        EXPECT_EQ(SpecialSuperTimer, c.fires ? 0 : 100);
        EXPECT_EQ(IsTrue(InUp[1]), c.fires);
    }
}

// All computer slots start with stale inputs; only slot 1 is steered, and the others are cleared
// without gaining a flap burst.
TEST_F(Steer, OnlyTheSlotsInPlayAreSteeredAndAllAreCleared) {
    for (int i = 1; i < kSlots; ++i) {
        InLeft[i] = InUp[i] = InFlap[i] = True;
        InFlapHold[i] = True;
    }
    // 200 pixels left of the player, beyond the 128-pixel chase range, yet it still moves right
    // towards the player.
    Place(1, 100, 200);
    SteerWith({{0}, {0}});
    EXPECT_EQ(IsTrue(InRight[1]), true) << "slot 1 approaches the player";
    EXPECT_TRUE(NoInput(2));
    EXPECT_TRUE(NoInput(3));
    EXPECT_EQ(CpuFlapBurst[2], 0);
}

}  // namespace
