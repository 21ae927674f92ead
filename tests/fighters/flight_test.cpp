// Flapping, gravity, steering, friction, the move and the death fall.
#include <vector>

#include "GameHarness.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "shell/Modules.h"
#include "state/MatchState.h"
#include "state/SettingsState.h"

using namespace PlayerModule;
using namespace Main_Module;
using Fighters = game_test::GameHarness;
using game_test::Place;
using game_test::SoundCount;

// Walks one fighter through its vertical speed. From rest, a tapped flap with two balloons leaves
// VelY at -1.5, and the flap flag is cleared. Each held frame moves VelY by another -1.5. One
// balloon gives half that, -0.75. Forty frames with no input leave the fall speed at its limit of
// 13.5 and set NoFlap.
TEST_F(Fighters, FlapLiftAndGravityStopAtTheirLimits) {
    Balloons[0] = 2;
    InFlap[0] = True;
    ApplyFlapAndGravity(0);
    EXPECT_FLOAT_EQ(VelY[0], -1.5f);
    EXPECT_EQ(InFlap[0], False);  // the flap input is used up

    // Nine held frames, expected to step -1.5 each from -1.5. The last two entries are both -13.5,
    // which shows the upward speed stops there and is not pushed past it.
    const float held[] = {-3, -4.5f, -6, -7.5f, -9, -10.5f, -12, -13.5f, -13.5f};
    for (float expected : held) {
        InFlapHold[0] = True;
        ApplyFlapAndGravity(0);
        EXPECT_FLOAT_EQ(VelY[0], expected);
    }

    Balloons[0] = 1;
    VelY[0] = 0;
    InFlap[0] = True;
    ApplyFlapAndGravity(0);
    EXPECT_FLOAT_EQ(VelY[0], -0.75f);

    VelY[0] = 0;
    // Forty frames from rest are more than enough to reach the limit. Reaching exactly 13.5 shows
    // the fall speed is capped rather than growing each frame.
    for (int n = 0; n < 40; ++n) ApplyFlapAndGravity(0);
    EXPECT_FLOAT_EQ(VelY[0], 13.5f);
    EXPECT_EQ(NoFlap[0], True);
}

// Each case sets a start VelX and a direction, then checks VelX after one frame. In the air a
// press moves VelX by 3 toward that side, capped at 13: 12 goes to 13, and 13 stays 13. Turning
// back from 13 gives 10. On the ground the step is 2.5 and the cap 12.5, so 12 goes to 12.5 and 4
// goes to 1.5 for left.
TEST_F(Fighters, SteeringInTheAirAndOnTheGround) {
    struct Case {
        bool ground = false, right = false;
        double from = 0, to = 0;
    };
    const Case cases[] = {
        {.right = true, .from = 0, .to = 3},
        {.right = true, .from = -5, .to = -2},
        {.right = true, .from = 12, .to = 13},
        {.right = true, .from = 13, .to = 13},
        {.right = false, .from = 0, .to = -3},
        {.right = false, .from = 13, .to = 10},
        {.ground = true, .right = true, .from = 0, .to = 2.5},
        {.ground = true, .right = true, .from = 12, .to = 12.5},
        {.ground = true, .right = true, .from = 12.5, .to = 12.5},
        {.ground = true, .right = false, .from = 4, .to = 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ground " << c.ground << " right " << c.right << " from " << c.from);
        // Reset between cases, because InRight and InLeft are set but never cleared, and a flag
        // left over from the previous case would steer both ways.
        Main2::ResetAllModules();
        Balloons[0] = 2;
        VelX[0] = c.from;
        (c.right ? InRight : InLeft)[0] = True;
        OnGround[0] = c.ground ? True : False;
        // Airborne cases also press flap, so VelY changes as well; only VelX is checked.
        if (!c.ground) InFlap[0] = True;
        ApplyFlapAndGravity(0);
        EXPECT_DOUBLE_EQ(VelX[0], c.to);
    }
}

// At rate setting 0.9, a flap from 99.5 would go past 100, and the gauge is expected to hold
// exactly 100.0. Setting 3 gives nothing per flap; the lives tests show it filling on its own each
// frame.
TEST_F(Fighters, GaugeFillsPerFlapAndStopsAtExactly100) {
    GaugeRateSetting = 0.9f;
    Gauge[0] = 99.5f;
    InFlap[0] = True;
    ApplyFlapAndGravity(0);
    EXPECT_EQ(Gauge[0], 100.0f);

    GaugeRateSetting = 3;
    Gauge[0] = 50;
    InFlap[0] = True;
    ApplyFlapAndGravity(0);
    EXPECT_EQ(Gauge[0], 50.0f);  // setting 3 fills by itself instead
}

// Ground friction moves VelX toward zero by 2 per call and stops at zero instead of crossing it. 5
// gives 3, 1, 0, 0, and -3 gives -1, 0, 0, 0.
TEST_F(Fighters, GroundFrictionRunsDownToZero) {
    OnGround[0] = True;
    for (double from : {5.0, -3.0}) {
        VelX[0] = from;
        std::vector<double> seen;
        for (int n = 0; n < 4; ++n) {
            ApplyGroundFriction(0);
            seen.push_back(VelX[0]);
        }
        if (from > 0) {
            EXPECT_EQ(seen, (std::vector<double>{3, 1, 0, 0}));
        } else EXPECT_EQ(seen, (std::vector<double>{-1, 0, 0, 0}));
    }
    // With a direction key held, friction is skipped and VelX keeps its 5.
    VelX[0] = 5;
    InLeft[0] = True;
    ApplyGroundFriction(0);
    EXPECT_EQ(VelX[0], 5);  // steering: no friction
}

// Each case places slot 0 and runs one full frame. y + vy rounds halves to even: 102.5 goes to
// 102, 103.5 to 104 and 97.5 to 98. x wraps over a width of 640: -30 - 2 = -32 becomes 608, and
// 630 + 10 = 640 becomes 0. A horizontal speed of 25 moves only 20 unless the super is armed, when
// the full 25 applies.
TEST_F(Fighters, MoveRoundsHalvesToEvenWrapsAndLimitsSpeed) {
    PlayerCountIdx = 0;  // no contact partners
    StageNumber = 2;     // no terrain
    struct Case {
        double x = 0, vx = 0;
        int16_t y = 0;
        float vy = 0;
        bool armed = false;
        double wantX = 0;
        int16_t wantY = 0;
    };
    const Case cases[] = {
        {.x = 100, .y = 100, .vy = 2.5f, .wantX = 100, .wantY = 102},
        {.x = 100, .y = 100, .vy = 3.5f, .wantX = 100, .wantY = 104},
        {.x = 100, .y = 100, .vy = -2.5f, .wantX = 100, .wantY = 98},
        {.x = -30, .vx = -2, .y = 100, .wantX = 608, .wantY = 100},
        {.x = 630, .vx = 10, .y = 100, .wantX = 0, .wantY = 100},
        {.x = 100, .vx = 25, .y = 100, .wantX = 120, .wantY = 100},
        {.x = 100, .vx = 25, .y = 100, .armed = true, .wantX = 125, .wantY = 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " vx " << c.vx << " vy " << c.vy);
        Main2::ResetAllModules();
        // Set again after the reset, which returns StageNumber to its start value and would bring
        // terrain back.
        StageNumber = 2;
        Balloons[0] = 2;
        // Place takes the slot, x, y, vx and vy in that order.
        Place(0, c.x, c.y, c.vx, c.vy);
        SuperArmed[0] = c.armed ? True : False;
        SuperCooldown[0] = c.armed ? 5 : 0;  // keeps the armed super from running
        UpdateFighters();
        EXPECT_EQ(PosX[0], c.wantX);
        EXPECT_EQ(PosY[0], c.wantY);
    }
}

// With no terrain a fighter can fall for ever. 1000 frames at 13.5 from 32000 would pass the
// int16_t range of PosY. The fighter is expected to stop at 32767 going down and at -32768 going
// up with flaps held, rather than wrap round.
TEST_F(Fighters, EndlessFallWithoutTerrainStaysInRange) {
    StageNumber = 7;
    Balloons[0] = 2;
    Place(0, 100, 32000, 0, 13.5f);
    for (int n = 0; n < 1000; ++n) UpdateFighters();
    EXPECT_EQ(PosY[0], 32767);
    Place(0, 100, -32000, 0, -13.5f);
    for (int n = 0; n < 1000; ++n) {
        InFlap[0] = True;
        UpdateFighters();
    }
    EXPECT_EQ(PosY[0], -32768);
}

// Cell positions are checked as offsets from the slot's column. Flapping with two balloons facing
// right shows 96 then 128 on row 128. Once the flap is released it shows 160. Walking left with
// one balloon uses row 64 and steps 32, then 64. With no key held it goes back to the column base.
TEST_F(Fighters, CellsFollowFlappingWalkingAndFacing) {
    // Slot 2 (column base 384), two balloons, facing right.
    Balloons[2] = 2;
    FacingRight[2] = True;
    InFlap[2] = True;
    AnimateFlight(2);
    EXPECT_EQ(CellX[2], 384 + 96);
    EXPECT_EQ(CellY[2], 128);
    AnimateFlight(2);
    EXPECT_EQ(CellX[2], 384 + 128);
    InFlap[2] = False;
    AnimateFlight(2);
    EXPECT_EQ(CellX[2], 384 + 160);

    Balloons[2] = 1;
    FacingRight[2] = False;
    InLeft[2] = True;
    AnimateWalk(2);
    EXPECT_EQ(CellX[2], 384 + 32);
    EXPECT_EQ(CellY[2], 64);
    AnimateWalk(2);
    EXPECT_EQ(CellX[2], 384 + 64);
    InLeft[2] = False;
    AnimateWalk(2);
    EXPECT_EQ(CellX[2], 384);
}

// A fighter with no balloons that was just hit shows cell (32, 448) facing right. JustHit is
// cleared, so the cell and the sound come once, and sound 0 is played exactly once.
TEST_F(Fighters, HurtCellShowsOnceWithSoundZero) {
    Balloons[0] = 0;
    FacingRight[0] = True;
    JustHit[0] = True;
    ShowHurtCell(0);
    EXPECT_EQ(CellX[0], 32);
    EXPECT_EQ(CellY[0], 320 + 128);
    EXPECT_EQ(JustHit[0], False);
    EXPECT_EQ(SoundCount('p', 0), 1);
}

// A fighter with no balloons hops up, then falls off the screen and loses a life. The loop stops
// when Stock drops, or after 200 frames so that a fall that never ends fails instead of hanging.
// It expects the highest point to be y 64, reached on frame 26, with the cell alternating between
// 192 and 224 the whole way.
TEST_F(Fighters, DeathFallHopsUpThenFallsOutAndLosesALife) {
    PlayerCountIdx = 0;
    Stock[0] = 3;
    Balloons[0] = 0;
    Place(0, 200, 300, 1.5, 0);
    int16_t top = 300;
    int topFrame = 0;
    int frames = 0;
    while (Stock[0] == 3 && frames < 200) {
        UpdateFighters();
        ++frames;
        // The top is only tracked while the life is not yet lost, because losing it moves the
        // fighter back to its start place and would otherwise count as a new height.
        if (Stock[0] == 3 && PosY[0] < top) {
            top = PosY[0];
            topFrame = frames;
        }
        if (Stock[0] == 3) {
            EXPECT_TRUE(CellX[0] == 192 || CellX[0] == 224);
        }
    }
    EXPECT_EQ(top, 64);
    EXPECT_EQ(topFrame, 26);
    EXPECT_EQ(Stock[0], 2);
    // Start place for slot 0 is (158, 374), with two balloons again.
    EXPECT_EQ(PosY[0], 374);  // back at the start place
    EXPECT_EQ(PosX[0], 158);
    EXPECT_EQ(Balloons[0], 2);
}
