// The solid shapes of the battlefields.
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

namespace {
// The expected state of fighter 0 after one terrain pass. Every field defaults to zero or False,
// so a case names only the values that must be non-zero; for example, "stands on the ground" also
// demands that both velocities come out 0.
struct After {
    double x = 0;
    int y = 0;
    double vx = 0;
    float vy = 0;
    Flag onGround = False;
};
}  // namespace

// Each case runs one StageTerrain call on fighter 0 and checks position, velocity, ground flag and
// balloons. The traces show, for example, that on stage 0 a rise into the underside at y 266 with
// vy -4 ends at y 272. Without blinking, vy flips to 5 and a balloon is lost; with BlinkTimer 7,
// vy becomes 2 and both balloons stay.
TEST_F(Fighters, TerrainCases) {
    struct Case {
        const char* name = "";
        int stage = 0;
        double x = 0;
        int y = 0;
        double vx = 0;
        float vy = 0;
        uint8_t blink = 0;
        After want{};
        // Every case starts with 2 balloons (set in the loop), so 1 here means exactly one was
        // popped.
        uint8_t balloons = 2;  // left afterwards
    };
    const Case cases[] = {
        {.name = "stage 0 lands on the ground",
         .stage = 0,
         .x = 100,
         .y = 384,
         .vy = 3,
         .want = {.x = 100, .y = 386, .onGround = True}},
        {.name = "stage 0 stands on the ground",
         .stage = 0,
         .x = 500,
         .y = 386,
         .want = {.x = 500, .y = 386, .onGround = True}},
        {.name = "stage 0 over the pit keeps falling",
         .stage = 0,
         .x = 300,
         .y = 440,
         .vy = 3,
         .want = {.x = 300, .y = 440, .vy = 3}},
        {.name = "stage 0 underside pops a balloon",
         .stage = 0,
         .x = 300,
         .y = 266,
         .vy = -4,
         .want = {.x = 300, .y = 272, .vy = 5},
         .balloons = 1},
        {.name = "stage 0 underside while blinking",
         .stage = 0,
         .x = 300,
         .y = 266,
         .vy = -4,
         .blink = 7,
         .want = {.x = 300, .y = 272, .vy = 2}},
        {.name = "stage 0 lands on the block",
         .stage = 0,
         .x = 300,
         .y = 178,
         .vy = 1,
         .want = {.x = 300, .y = 178, .onGround = True}},
        {.name = "stage 0 block's left face",
         .stage = 0,
         .x = 180,
         .y = 220,
         .vx = 3,
         .want = {.x = 172, .y = 220, .vx = -1}},
        {.name = "stage 0 block's right face",
         .stage = 0,
         .x = 440,
         .y = 220,
         .vx = -3,
         .vy = -4,
         .want = {.x = 437, .y = 220, .vx = 1, .vy = -4}},
        {.name = "stage 0 left pit wall",
         .stage = 0,
         .x = 179,
         .y = 400,
         .vx = -2,
         .want = {.x = 180, .y = 400, .vx = 2}},
        {.name = "stage 0 right pit wall",
         .stage = 0,
         .x = 427,
         .y = 400,
         .vx = 2,
         .want = {.x = 425, .y = 400, .vx = -2}},
        {.name = "stage 1 lands on the high block",
         .stage = 1,
         .x = 500,
         .y = 98,
         .vy = 2,
         .want = {.x = 500, .y = 98, .onGround = True}},
        {.name = "stage 3 stands anywhere",
         .stage = 3,
         .x = 300,
         .y = 386,
         .want = {.x = 300, .y = 386, .onGround = True}},
        {.name = "stage 4 has no ground",
         .stage = 4,
         .x = 100,
         .y = 400,
         .vy = 3,
         .want = {.x = 100, .y = 400, .vy = 3}},
        {.name = "stage 5 wraps a fall to the top",
         .stage = 5,
         .x = 100,
         .y = 480,
         .vy = 13.5f,
         .want = {.x = 100, .y = -32, .vy = 13.5f}},
        {.name = "stage 5 limits a fast fall to 20",
         .stage = 5,
         .x = 100,
         .y = 490,
         .vy = 25,
         .want = {.x = 100, .y = -32, .vy = 20}},
        {.name = "stage 5 wraps a climb to the bottom",
         .stage = 5,
         .x = 100,
         .y = -32,
         .vy = -5,
         .want = {.x = 100, .y = 480, .vy = -5}},
        {.name = "stage 6 lands on the pillar",
         .stage = 6,
         .x = 140,
         .y = 200,
         .vy = 2,
         .want = {.x = 140, .y = 192, .onGround = True}},
        {.name = "stage 6 wraps to the top",
         .stage = 6,
         .x = 300,
         .y = 480,
         .vy = 2,
         .want = {.x = 300, .y = 0, .vy = 2}},
        {.name = "stage 7 has no terrain",
         .stage = 7,
         .x = 300,
         .y = 3000,
         .vy = 3,
         .want = {.x = 300, .y = 3000, .vy = 3}},
    };
    // A side face pushes the fighter out and turns its speed. On stage 0, x 180 with vx 3 ends at
    // 172 with vx -1, and x 440 with vx -3 ends at 437 with vx 1. Stage 5 wraps y 480 to -32 and
    // caps vy 25 to 20, while stage 6 wraps to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting first keeps each case from seeing the previous case's fighter, stage or
        // timers.
        Main2::ResetAllModules();
        StageNumber = static_cast<uint8_t>(c.stage);
        Balloons[0] = 2;
        BlinkTimer[0] = c.blink;
        Place(0, c.x, c.y, c.vx, c.vy);
        StageTerrain(0);
        EXPECT_EQ(PosX[0], c.want.x);
        EXPECT_EQ(PosY[0], c.want.y);
        EXPECT_EQ(VelX[0], c.want.vx);
        // VelY is compared as a float so that cases such as 13.5 are checked within float
        // tolerance.
        EXPECT_FLOAT_EQ(VelY[0], c.want.vy);
        EXPECT_EQ(OnGround[0], c.want.onGround);
        EXPECT_EQ(Balloons[0], c.balloons);
    }
}

TEST_F(Fighters, UndersideHitShowsTheHurtCellAndBlinks) {
    PlayerCountIdx = 0;
    StageNumber = 0;
    Stock[0] = 2;
    // The test sets no balloon count itself. It relies on the state LoseLife leaves, since one
    // underside hit is expected to leave 1.
    LoseLife(0);
    // Cleared after LoseLife so the hit takes the full, non-blinking path that pops a balloon and
    // starts a new blink.
    BlinkTimer[0] = 0;
    Place(0, 300, 270, 0, -4);
    UpdateFighters();
    EXPECT_EQ(PosY[0], 272);
    EXPECT_EQ(Balloons[0], 1);
    EXPECT_EQ(BlinkTimer[0], 19);  // 20, counted down once in this update
    EXPECT_EQ(JustHit[0], True);
    // JustHit lasts for a single update, after which the hurt cell (32, 384) is shown.
    UpdateFighters();
    EXPECT_EQ(JustHit[0], False);
    EXPECT_EQ(CellX[0], 32);
    EXPECT_EQ(CellY[0], 256 + 128);
}

TEST_F(Fighters, CeilingThrowsDownAtFiveOrFifteen) {
    StageNumber = 0;
    bool seen5 = false, seen15 = false;
    for (uint32_t ms = 0; ms < 200; ++ms) {
        // The clock steps by 7 ms over 200 values (0 to 1393), and the ceiling throw must give 5
        // or 15 each time. Both values must turn up at least once over the run.
        PlatformHeadlessSetClock(ms * 7);
        Place(0, 300, 3, 0, -5);
        StageTerrain(0);
        EXPECT_EQ(PosY[0], 0);
        EXPECT_TRUE(VelY[0] == 5 || VelY[0] == 15) << VelY[0];
        seen5 |= VelY[0] == 5;
        seen15 |= VelY[0] == 15;
        ResolveContacts(0);  // reseeds from the clock
    }
    EXPECT_TRUE(seen5);
    EXPECT_TRUE(seen15);
    Captured[0] = True;
    Place(0, 300, 3, 0, -5);
    StageTerrain(0);
    EXPECT_EQ(PosY[0], 3);  // the creature's hold is not bounded by the ceiling
}

TEST_F(Fighters, FallingOutLosesALifeWithSoundZero) {
    struct Case {
        int stage, y;
        bool out;
    };
    // Fall-out begins at y 480 on stages 0, 1 and 4: 480 costs a life, 479 does not. Stage 3 at
    // 448 is still above its ground and costs nothing.
    const Case cases[] = {
        {0, 480, true}, {0, 479, false}, {1, 480, true}, {4, 480, true}, {3, 448, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " y " << c.y);
        Main2::ResetAllModules();
        // The sound log is cleared so SoundCount sees only this case's sounds.
        game_test::Sounds().clear();
        StageNumber = static_cast<uint8_t>(c.stage);
        Stock[0] = 3;
        Balloons[0] = 2;
        Place(0, 300, c.y, 0, 3);
        StageTerrain(0);
        EXPECT_EQ(Stock[0], c.out ? 2 : 3);
        // A fall-out plays exactly one sound 'p' with id 0, and a case that stays in plays none.
        EXPECT_EQ(SoundCount('p', 0), c.out ? 1 : 0);
    }
    // Stage 3's fall-out line lies below its ground: the ground catches the fighter first.
    Main2::ResetAllModules();
    StageNumber = 3;
    Stock[0] = 3;
    Place(0, 300, 460, 0, 3);
    StageTerrain(0);
    // Caught at 386, the same ground height the "stage 3 stands anywhere" case expects.
    EXPECT_EQ(PosY[0], 386);
    EXPECT_EQ(Stock[0], 3);
}

// At y 600, well past the 480 fall-out line, an armed character 5 keeps its position and its stock
// on each listed stage.
TEST_F(Fighters, ArmedCharacter5PassesThroughEverything) {
    for (int stage : {0, 1, 3, 4, 6}) {
        SCOPED_TRACE(stage);
        Main2::ResetAllModules();
        StageNumber = static_cast<uint8_t>(stage);
        Stock[0] = 3;
        Character[0] = 5;
        SuperArmed[0] = True;
        Place(0, 300, 600, 0, 3);
        StageTerrain(0);
        EXPECT_EQ(PosY[0], 600);
        EXPECT_EQ(Stock[0], 3);
    }
}
