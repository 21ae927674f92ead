// The super moves: each character's script frame by frame, its requirements and hit tests.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "fighters/ScreenEffects.h"
#include "fighters/SuperMoves.h"
#include "shell/Controls.h"
#include "shell/Modules.h"
#include "sound/SoundSlots.h"
#include "state/ControlsState.h"
#include "state/CpuState.h"
#include "state/MatchState.h"
#include "state/Stages.h"

using namespace PlayerModule;
using namespace Main_Module;
using game_test::Place;
using game_test::ScreenEffectsSeen;
using game_test::Sounds;

namespace {

using SoundList = std::vector<std::pair<char, int>>;

// What a fighter shows after one update.
struct Row {
    // Index of the update within Expect's loop, counted from 0 when the super starts.
    int frame;
    double x;
    int y;
    double vx;
    float vy;
    double cellX;
    int cellY;
    // Only the sounds logged during this one update, in order.
    SoundList sounds{};
};

// The place and state Arm puts a fighter in before the super. The defaults are slot 0 standing at
// x 200 on the day ground with two balloons.
struct Start {
    int slot = 0;
    double x = 200;
    int y = 386;  // standing on the day ground
    bool onGround = true;
    uint8_t stage = kStageDayGround;
    uint8_t balloons = 2;
};

// The cut-in and the finishing sequence as far as the fighters see them: the cut-in empties
// the gauge (the special opponent keeps its own), the finish moves the script on to frame 30.
void InstallStandIns() {
    // Effects are recorded by name into ScreenEffectsSeen, and two hooks are then replaced. The
    // cut-in records "hyper s" and empties the gauge, except for slot 1 in the special round. The
    // finish records "tendon s", stops horizontal motion and sets the script frame to 30.
    game_test::RecordScreenEffects();
    ScreenEffects.HyperSequence = [](int s) {
        ScreenEffectsSeen().push_back("hyper " + std::to_string(s));
        if (!(IsTrue(SpecialRound) && s == 1)) Gauge[s] = 0;
    };
    ScreenEffects.TendonSequence = [](int s) {
        ScreenEffectsSeen().push_back("tendon " + std::to_string(s));
        VelX[s] = 0;
        SuperFrame[s] = 30;
    };
}

// Every module back to its start values, the first key layout and the stand-ins in, two
// fighters placed.
void FreshFighters() {
    // Resets every module first, so the key layout, the hooks and the two placed fighters that
    // follow are the state each case starts from.
    Main2::ResetAllModules();
    SetKeyLayout();
    InstallStandIns();
    game_test::TwoFighters();
}

// Each test starts from FreshFighters, after the base harness set-up.
class Supers : public game_test::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        FreshFighters();
    }

    // Arms the super of `character` as the mouse's right button does, from a known state.
    void Arm(int character, const Start& st = {}) {
        // Slot 1 is set up as the special opponent, whose super runs from the special round. Any
        // other slot is treated as fighter 0 in a one-player match, with a full gauge already
        // marked as sounded.
        const int s = st.slot;
        StageNumber = st.stage;
        if (s == 1) {
            SpecialRound = True;  // the special opponent's moves
            SuperRunning[1] = True;
        } else {
            PlayerCountIdx = 0;
            Gauge[0] = kGaugeFull;
            GaugeFullSounded[0] = True;
        }
        Place(s, st.x, st.y);
        OnGround[s] = ToFlag(st.onGround);
        Balloons[s] = st.balloons;
        // Both facings start right. Tests that need left overwrite FacingRight after Arm returns.
        FacingRight[s] = SuperFacing[s] = True;
        Character[s] = static_cast<uint8_t>(character);
        SuperArmed[s] = True;
        // Clearing here leaves only what the super itself produces for Expect to compare.
        Sounds().clear();
        ScreenEffectsSeen().clear();
    }

    // Runs updates until the super has ended or `frames` updates are done, and compares.
    void Expect(const std::vector<Row>& rows, int endFrame, int s = 0) {
        // Runs updates f = 0 up to endFrame. Update 0 must record the cut-in for slot s first.
        // SuperArmed must stay True for every update before endFrame and be False after it, so
        // endFrame is the update on which the super ends. Rows must be in rising frame order, and
        // frames without a row are not checked. A row left over means the super ended earlier than
        // the rows expect.
        size_t row = 0;
        for (int f = 0; f <= endFrame; ++f) {
            const size_t before = Sounds().size();
            UpdateFighters();
            if (f == 0) {
                ASSERT_FALSE(ScreenEffectsSeen().empty());
                EXPECT_EQ(ScreenEffectsSeen()[0], "hyper " + std::to_string(s));
            }
            EXPECT_EQ(SuperArmed[s], ToFlag(f < endFrame)) << "frame " << f;
            if (row == rows.size() || rows[row].frame != f) continue;
            const Row& r = rows[row++];
            SCOPED_TRACE(testing::Message() << "frame " << f);
            EXPECT_EQ(PosX[s], r.x);
            EXPECT_EQ(PosY[s], r.y);
            EXPECT_EQ(VelX[s], r.vx);
            EXPECT_FLOAT_EQ(VelY[s], r.vy);
            EXPECT_EQ(CellX[s], r.cellX);
            EXPECT_EQ(CellY[s], r.cellY);
            // The sounds from this update are the ones past the count taken before it. The cast
            // gives the iterator offset a signed type.
            EXPECT_EQ(SoundList(Sounds().begin() + static_cast<long>(before), Sounds().end()),
                      r.sounds);
        }
        EXPECT_EQ(row, rows.size()) << "rows past the end of the super";
        EXPECT_EQ(SuperFrame[s], 0);
        EXPECT_EQ(SuperRunning[s], False);
    }
};

// Builds the pair the recorder logs for a sound played with kind 'p'.
constexpr auto P = [](int slot) { return std::pair<char, int>{'p', slot}; };

// Character 0 stays in place at (200, 386) for all 51 updates. From update 2 its cell switches
// between x 288 and x 320 on row 256. The cut-in hook leaves the gauge at 0.
TEST_F(Supers, Character0FlurryOnTheGround) {
    Arm(0);
    Expect({{0, 200, 386, 0, 0, 256, 256, {P(kSoundHighCharge)}},
            {1, 200, 386, 0, 0, 288, 256, {P(kSoundSuperCharge), P(kSoundFlurry)}},
            {2, 200, 386, 0, 0, 320, 256},
            {3, 200, 386, 0, 0, 288, 256},
            {50, 200, 386, 0, 0, 320, 256}},
           50);
    EXPECT_FLOAT_EQ(Gauge[0], 0);
}

// Character 1 gets vx 30 on update 2, moves those 30 on update 3 (200 to 230), then keeps vx 1 and
// rises 20 per update: 386 - 20 = 366 on update 4, and 366 - 4 × 20 = 286 on update 8. By update
// 20 x has moved 1 per update to 247 and VelY is 3.5.
TEST_F(Supers, Character1UppercutFromTheGround) {
    Arm(1);
    Expect({{0, 200, 386, 0, 0, 160, 128, {P(kSoundShortCharge)}},
            {1, 200, 386, 0, 0, 160, 128, {P(kSoundDash)}},
            {2, 200, 386, 30, 0, 256, 448},
            {3, 230, 386, 1, -20, 768, 384},
            {4, 231, 366, 1, -19.5f, 768, 384},
            {8, 235, 286, 1, -19.5f, 768, 384, {P(kSoundUppercut)}},
            {20, 247, 46, 0, 3.5f, 768, 384}},
           20);
}

// Character 2 never moves. The cell changes on update 1 and again by update 8, and the charge
// sound comes on update 15.
TEST_F(Supers, Character2PillarsOnTheGround) {
    Arm(2);
    Expect({{0, 200, 386, 0, 0, 160, 128, {P(kSoundTeleport)}},
            {1, 200, 386, 0, 0, 768, 448},
            {8, 200, 386, 0, 0, 1088, 192},
            {15, 200, 386, 0, 0, 1088, 192, {P(kSoundSuperCharge)}},
            {37, 200, 386, 0, 0, 1088, 192}},
           37);
}

// The beam begins 80 ahead of the rounded x, at 280 on update 0, and moves 80 on each of the 45
// updates after it.
TEST_F(Supers, Character3BeamTravels) {
    Arm(3);
    Expect({{0, 200, 386, 0, 0, 384, 448, {P(kSoundBeam), P(kSoundSuperCharge)}},
            {1, 200, 386, 0, 0, 416, 448},
            {45, 200, 386, 0, 0, 416, 448}},
           45);
    EXPECT_EQ(BeamX[0], 280 + 45 * 80);
}

// Character 4 moves 5 per update, from 205 on update 0 to 210 + 16 × 5 = 290 on update 17. With
// nobody hit, SuperInProgress is never set.
TEST_F(Supers, Character4DashWithoutAHitEndsAtFrame17) {
    Arm(4);
    Expect({{0, 205, 386, 0, 0, 640, 448},
            {1, 210, 386, 3, 0, 640, 448},  // moved at 5, then ground friction
            {17, 290, 386, 3, 0, 640, 448}},
           17);
    EXPECT_EQ(SuperInProgress, False);
}

// Character 5 moves 50 across and 30 down per update. From (210, 200), 8 updates reach (610, 440),
// where it turns back. On update 9 it goes below the ground to 470, and VelY becomes -29.5. On
// update 20 it turns at x 10. On update 24 it bounces at y 0. On update 30 it stops, and the
// battle music is logged again.
TEST_F(Supers, Character5RampagesThroughTheGround) {
    Arm(5, {.x = 210, .y = 200, .onGround = false});
    Expect({{0, 210, 200, 50, 30, 896, 384, {P(kSoundRampage)}},
            {1, 260, 230, 50, 30, 896, 384},
            {8, 610, 440, -50, 30, 896, 256},      // turns at the right edge
            {9, 560, 470, -50, -29.5f, 896, 256},  // through the ground, bounces at the bottom
            {10, 510, 440, -50, -29.5f, 896, 256},
            {20, 10, 140, 50, -29.5f, 896, 384},  // turns at the left edge
            {24, 210, 0, 50, 30, 896, 384},       // bounces at the top
            {30, 510, 180, 0, -4.5f, 896, 384, {{'l', kMusicBattle}}}},
           30);
}

// After updates 0 to 9 the four trail entries hold the places of updates 9, 8, 7 and 6, newest
// first: 610 - 50 = 560, 210 + 8 × 50 = 610, then 560 and 510.
TEST_F(Supers, Character5TrailFollowsOnePlacePerFrame) {
    Arm(5, {.x = 210, .y = 200, .onGround = false});
    for (int f = 0; f <= 9; ++f) UpdateFighters();
    const int16_t xs[4] = {560, 610, 560, 510}, ys[4] = {470, 440, 410, 380};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(TrailX[0][k], xs[k]) << k;
        EXPECT_EQ(TrailY[0][k], ys[k]) << k;
    }
}

// The beam's column and the after-images are kept in whole pixels, rounded as the blits round:
// halves to the even neighbour.
TEST_F(Supers, BeamAndTrailTakeTheRoundedPosition) {
    // Cases check the first update's rounding. 223.5 rounds to 224, plus 80 gives 304; 224.75
    // rounds to 225, giving 305. Facing left, 60.5 rounds to 60, and 60 - 80 gives -20. For
    // character 5 all four trail entries take the rounded start x: 211.5 to 212, 210.5 to 210, and
    // -1.5 to -2.
    struct Case {
        const char* name;
        int character;
        double x;
        bool right;
        int16_t want;
    };
    const Case cases[] = {
        {"beam right of 223.5", 3, 223.5, true, 304},
        {"beam right of 224.75", 3, 224.75, true, 305},
        {"beam left of 60.5", 3, 60.5, false, -20},
        {"trail at 211.5", 5, 211.5, true, 212},
        {"trail at 210.5", 5, 210.5, true, 210},
        {"trail at -1.5", 5, -1.5, true, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshFighters();
        const bool rampage = c.character == 5;
        // The rampage is set in the air at y 200 like the other character 5 tests; the beam stands
        // on the ground.
        Arm(c.character, {.x = c.x, .y = rampage ? 200 : 386, .onGround = !rampage});
        FacingRight[0] = ToFlag(c.right);
        UpdateFighters();
        // Stops the case if the super did not start, since BeamX and the trail would then hold
        // nothing to compare.
        ASSERT_EQ(SuperFrame[0], 1);
        if (c.character == 3) {
            EXPECT_EQ(BeamX[0], c.want);
        } else {
            for (int k = 0; k < 4; ++k) EXPECT_EQ(TrailX[0][k], c.want) << k;
        }
    }
}

// Character 6 falls with VelY growing 0.5 per update while moving 30 across from update 1. x
// reaches 230 + 7 × 30 = 440 on update 9, and y creeps from 200 to 220.
TEST_F(Supers, Character6JetDashInTheAir) {
    Arm(6, {.y = 200, .onGround = false});
    Expect({{0, 200, 200, 0, 0.5f, 256, 448, {P(kSoundJetDash)}},
            {1, 200, 200, 30, 1, 256, 448},
            {2, 230, 201, 30, 1.5f, 256, 448},
            {9, 440, 220, 30, 5, 256, 448}},
           9);
}

// Character 7 stands until its burst on update 24, then moves -20 per update from 200. 28 moves
// take it to 200 - 560 = -360, which wraps by 640 to 280.
TEST_F(Supers, Character7BurstsAndRecoils) {
    Arm(7);
    Expect({{0, 200, 386, 0, 0, 160, 128},
            {5, 200, 386, 0, 0, 768, 448},
            {24, 200, 386, -20, 0, 896, 192, {P(kSoundSuperCharge)}},
            {25, 180, 386, -20, 0, 896, 192},
            {52, 280, 386, -20, 0, 896, 192}},  // wrapped round the left edge
           52);
}

// On the night sky stage the dive at 30 per update is not stopped by landing. The day-ground case
// in Character8EndsWhenItLands shows it ending when it lands.
TEST_F(Supers, Character8DivesThroughTheNightSky) {
    Arm(8, {.x = 200, .y = 0, .onGround = false, .stage = kStageNightSky});
    Expect({{0, 200, 0, 0, 0.5f, 1056, 64, {P(kSoundSuperCharge)}},
            {1, 200, 0, 0, 30, 1024, 64, {P(kSoundDive)}},
            {2, 200, 30, 0, 30, 1024, 64},
            {17, 200, -32, 0, 30, 1024, 64},
            {20, 200, 58, 0, 0.5f, 1024, 64}},
           20);
}

// Character 9 needs exactly one balloon; two balloons fail its requirement. With nobody to hit it
// ends on update 2.
TEST_F(Supers, Character9StandsAndEndsAtFrame2WithoutAHit) {
    Arm(9, {.y = 200, .onGround = false, .balloons = 1});
    Expect({{0, 200, 200, 0, 0.5f, 640, 448}, {2, 200, 201, 0, 1.5f, 640, 448}}, 2);
}

// The blast records a white flash after the cut-in, and nothing else.
TEST_F(Supers, Character10BlastsOnTheGround) {
    Arm(10);
    Expect({{0, 200, 386, 0, 0, 160, 128, {P(kSoundTeleport)}},
            {4, 200, 386, 0, 0, 160, 128, {P(kSoundFlashBang)}},
            {5, 200, 386, 0, 0, 1056, 448, {P(kSoundSuperCharge)}},
            {40, 200, 386, 0, 0, 1056, 448}},
           40);
    EXPECT_EQ(ScreenEffectsSeen(), (std::vector<std::string>{"hyper 0", "flash FFFFFF"}));
}

// The special opponent's moves, slot 1 of the special round; fighter 0 far to its right.
class SpecialMoves : public Supers {
protected:
    // Hides Supers::Arm and needs an explicit Start. Fighter 0 is placed at (620, 100) as the
    // target, and slot 1 faces left once the base Arm has made it face right.
    void Arm(int character, const Start& st) {
        PlayerCountIdx = 1;
        Place(0, 620, 100);
        Supers::Arm(character, st);
        FacingRight[1] = SuperFacing[1] = False;
    }
};

// Character 11 charges right at 30 per update toward fighter 0 even though it faces left. 230 + 14
// × 30 = 650 wraps to 10 on update 15. It leaves BlinkTimer[1] at 5.
TEST_F(SpecialMoves, Character11ChargesAtFighter0) {
    Arm(11, {.slot = 1, .y = 200, .onGround = false, .stage = kStageNightSky});
    Expect({{0, 200, 200, 30, 0.5f, 224, 256},
            {1, 230, 200, 30, 1, 224, 256},
            {15, 10, 256, 30, 8, 224, 256}},  // wrapped round the right edge
           15, 1);
    EXPECT_EQ(BlinkTimer[1], 5);
}

// Character 12 moves 5 across and 40 up per update at first (300 to 260 to 220). It stops moving
// across by update 16, and its cell row stays 320.
TEST_F(SpecialMoves, Character12Leaps) {
    Arm(12, {.slot = 1, .y = 300, .onGround = false, .stage = kStageNightSky});
    Expect({{0, 200, 300, 5, -39.5f, 0, 320},
            {1, 205, 260, 5, -39.5f, 0, 320},
            {2, 210, 220, 5, -29.5f, 32, 320},
            {16, 280, 385, 0, 3.5f, 64, 320},
            {17, 280, 388, 0, 6.5f, 96, 320},
            {30, 280, -8, 0, 13, 96, 320}},
           30, 1);
}

// Character 13 moves 15 across and 15 down toward fighter 0 each update, from (100, 100) to x 100
// + 30 × 15 = 550 by update 30.
TEST_F(SpecialMoves, Character13SwoopsTowardFighter0) {
    Arm(13, {.slot = 1, .x = 100, .y = 100, .onGround = false, .stage = kStageNightSky});
    Expect({{0, 100, 100, 15, 15, 0, 128},
            {1, 115, 115, 15, 15, 0, 128},
            {30, 550, 28, 15, 0.5f, 0, 128}},
           30, 1);
}

// Character 14 stays at (300, 200) while its cell steps along row 64. It leaves a thrown object on
// at (300, 202), and its gauge of 50 untouched.
TEST_F(SpecialMoves, Character14ThrowsItsObject) {
    Arm(14, {.slot = 1, .x = 300, .y = 200, .onGround = false, .stage = kStageNightSky});
    Gauge[1] = 50;
    Expect({{0, 300, 200, 0, 0.5f, 128, 64},
            {10, 300, 200, 0, 0.5f, 128, 64},
            {11, 300, 200, 0, 0.5f, 160, 64},
            {13, 300, 200, 0, 0.5f, 192, 64},
            {16, 300, 200, 0, 0.5f, 224, 64},
            {17, 300, 200, 0, 0.5f, 256, 64},
            {19, 300, 200, 0, 0.5f, 288, 64},
            {30, 300, 200, 0, 0.5f, 288, 64}},
           30, 1);
    EXPECT_EQ(SuperObjectOn, True);
    EXPECT_EQ(SuperObjectX, 300);
    EXPECT_EQ(SuperObjectY, 202);
    EXPECT_FLOAT_EQ(Gauge[1], 50);  // the special opponent's cut-in leaves its gauge alone
}

TEST_F(SpecialMoves, Character15LeavesEveryOtherLivingFighterOneBalloonInOneFrame) {
    // Slots 2 and 3 are brought into play first. Arm then sets the player count to 1, so it is set
    // back to 3 after it.
    PlayerCountIdx = 3;
    for (int k : {2, 3}) {
        Out[k] = False;
        Place(k, 100 * k, 100, 4, 2);
    }
    Arm(15, {.slot = 1, .x = 400, .y = 300, .onGround = false, .stage = kStageNightSky});
    PlayerCountIdx = 3;
    // Fighter 0 is placed again with speed, so the zeroed VelX shows the time stop took effect.
    Place(0, 620, 100, -3, 1);
    BlinkTimer[0] = 12;
    Balloons[3] = 1;
    BlinkTimer[3] = 7;
    Dying[2] = True;
    Balloons[2] = 0;
    Sounds().clear();
    // A single update is enough: the super is over on it, every other living fighter is down to
    // one balloon with no blink and no horizontal speed, and a fighter already dying keeps its 0.
    UpdateFighters();
    EXPECT_EQ(SuperArmed[1], False);
    EXPECT_EQ(game_test::SoundCount('p', kSoundTimeStop), 1);
    EXPECT_EQ(CellX[1], 672);
    EXPECT_EQ(CellY[1], 256);
    EXPECT_EQ(BlinkTimer[1], 30);
    for (int k : {0, 3}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Balloons[k], 1);
        EXPECT_EQ(BlinkTimer[k], 0);
        EXPECT_EQ(VelX[k], 0);
    }
    EXPECT_EQ(Balloons[2], 0);  // already falling out
}

// Each case breaks one requirement. The super must end on the first update without the cut-in, so
// no effect is recorded and the gauge stays full. Characters 16 and 255 have no super at all.
TEST_F(Supers, FailedRequirementEndsTheSuperBeforeTheCutIn) {
    struct Case {
        int character;
        Start start;
        bool keys;  // triggered by up + flap, else armed as by the mouse's right button
    };
    const Case cases[] = {
        {0, {.y = 200, .onGround = false}, true},   // in the air
        {9, {.y = 200, .onGround = false}, false},  // two balloons
        {8, {}, false},                             // on the ground
        {16, {}, false},                            // past the characters: no super at all
        {255, {.y = 200, .onGround = false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character);
        FreshFighters();
        Arm(c.character, c.start);
        // The key path is tested by disarming and pressing up and flap, which the per-frame update
        // turns into an armed super.
        if (c.keys) {
            SuperArmed[0] = False;
            InUp[0] = InFlap[0] = True;
        }
        UpdateFighters();
        EXPECT_EQ(SuperArmed[0], False);
        EXPECT_EQ(SuperRunning[0], False);
        EXPECT_TRUE(ScreenEffectsSeen().empty());
        EXPECT_FLOAT_EQ(Gauge[0], kGaugeFull);
    }
}

// Falling from 300 onto the day ground at 386, character 8 lands on update 3 and the super ends
// there.
TEST_F(Supers, Character8EndsWhenItLands) {
    Arm(8, {.y = 300, .onGround = false});
    Expect({{3, 200, 386, 0, 0, 1024, 64}}, 3);  // lands in frame 3's move
}

// Up and flap together arm the super; one update records the cut-in once and moves the script to
// frame 1.
TEST_F(Supers, KeysTriggerTheSuper) {
    Arm(6, {.y = 200, .onGround = false});
    SuperArmed[0] = False;
    InUp[0] = InFlap[0] = True;
    UpdateFighters();
    EXPECT_EQ(ScreenEffectsSeen(), std::vector<std::string>{"hyper 0"});
    EXPECT_EQ(SuperFrame[0], 1);
}

// Character 2 from 620 facing right appears at 620 - 640 = -20, and from -10 facing left at 630.
// Character 3 jumps the same way, and its beam is 80 ahead of the new x (-20 + 80 = 60). From 600
// it stays put, with the beam at 680, off the right edge. Character 10 goes from 615 to -25.
// Character 0 is kept between 0 and 608 instead.
TEST_F(Supers, EdgeCrossingAndKeepingOnScreen) {
    struct Case {
        int character;
        bool right;
        double x;
        int frame;  // of the first cell
        double expectX;
        int beamX = -1;  // -1: not checked
    };
    const Case cases[] = {
        {2, true, 620, 1, -20},       {2, false, -10, 1, 630},     {3, true, 620, 0, -20, 60},
        {3, false, -10, 0, 630, 550}, {3, true, 600, 0, 600, 680}, {10, true, 615, 0, -25},
        {0, true, 20, 0, 0},          {0, true, 620, 0, 608},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " at " << c.x);
        FreshFighters();
        Arm(c.character, {.x = c.x});
        FacingRight[0] = ToFlag(c.right);
        for (int f = 0; f <= c.frame; ++f) UpdateFighters();
        EXPECT_EQ(PosX[0], c.expectX);
        if (c.beamX >= 0) {
            EXPECT_EQ(BeamX[0], c.beamX);
        }
    }
}

// Attacker 0 at frame `frame` of its super against fighter 1, through the contact pass.
struct HitCase {
    int character, frame;
    double ax;
    int ay;
    double bx;
    int by;
    bool right;
    bool hit;
    int beamX = 0;
    uint8_t afterHit = 0;
};

// Pins each reach by its last hitting pixel. Character 0 on frame 4 reaches 64 either side (264
// hits, 265 misses) but not below. Character 1 on frame 5 reaches 32 across and 60 down. Character
// 3's beam at 400 reaches 32 ahead on the same row, and stops hitting after frame 50. Character 9
// hits any x for y from 172 to 360 unless AfterHitTimer is set.
TEST_F(Supers, HitTestsByCharacter) {
    const HitCase cases[] = {
        {0, 4, 200, 300, 264, 300, true, true},
        {0, 4, 200, 300, 265, 300, true, false},
        {0, 4, 200, 300, 136, 299, true, true},
        {0, 4, 200, 300, 135, 300, true, false},
        {0, 4, 200, 300, 200, 301, true, false},  // below the attacker
        {0, 3, 200, 300, 230, 300, true, false},
        {1, 5, 200, 300, 232, 300, true, true},
        {1, 5, 200, 300, 233, 300, true, false},
        {1, 5, 200, 300, 200, 360, true, true},
        {1, 5, 200, 300, 200, 361, true, false},
        {4, 10, 200, 300, 168, 300, false, true},
        {6, 3, 200, 300, 200, 360, true, true},
        {2, 8, 200, 300, 500, 396, true, true},  // across the screen
        {2, 8, 200, 300, 500, 397, true, false},
        {2, 8, 200, 300, 150, 300, true, false},  // behind
        {2, 8, 200, 300, 150, 300, false, true},
        {2, 7, 200, 300, 500, 300, true, false},
        {3, 1, 100, 300, 432, 300, true, true, 400},
        {3, 1, 100, 300, 433, 300, true, false, 400},
        {3, 1, 100, 300, 420, 301, true, false, 400},
        {3, 50, 100, 300, 368, 300, true, true, 400},
        {3, 51, 100, 300, 400, 300, true, false, 400},
        {7, 24, 200, 300, 500, 364, true, true},
        {7, 24, 200, 300, 500, 365, true, false},
        {7, 24, 200, 300, 150, 300, true, false},
        {7, 24, 200, 300, 150, 300, false, true},
        {7, 23, 200, 300, 500, 300, true, false},
        {9, 5, 100, 300, 500, 360, true, true},  // any distance across
        {9, 5, 100, 300, 500, 361, true, false},
        {9, 5, 100, 300, 500, 172, true, true},
        {9, 5, 100, 300, 500, 171, true, false},
        {9, 5, 100, 300, 500, 300, true, false, 0, 1},
        {10, 20, 100, 300, 200, 230, true, true},  // on the rising line
        {10, 19, 100, 300, 200, 230, true, false},
        {10, 20, 100, 300, 0, 300, true, false},
        {10, 20, 100, 300, 0, 300, false, true},
        {11, 3, 200, 300, 232, 236, true, true},
        {11, 3, 200, 300, 232, 235, true, false},
        {12, 0, 200, 300, 200, 236, true, true},
        {5, 3, 200, 300, 200, 340, true, true},  // through the stomp
        {8, 3, 200, 300, 200, 340, true, true},
        {13, 3, 200, 300, 232, 300, true, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " frame " << c.frame
                                        << " victim at " << c.bx << "," << c.by);
        FreshFighters();
        // Stage 2, so no terrain takes part in the contacts.
        StageNumber = 2;
        Character[0] = static_cast<uint8_t>(c.character);
        SuperArmed[0] = SuperRunning[0] = True;
        SuperFrame[0] = static_cast<int16_t>(c.frame);
        FacingRight[0] = SuperFacing[0] = ToFlag(c.right);
        BeamX[0] = static_cast<int16_t>(c.beamX);
        AfterHitTimer[0] = c.afterHit;
        Place(0, c.ax, c.ay);
        Place(1, c.bx, c.by);
        // Runs fighter 0's contact pass, which carries out the super hit tests against fighter 1.
        ResolveContacts(0);
        EXPECT_EQ(Balloons[1], c.hit ? 0 : 2);
    }
}

// Against a blinking victim, a character with its own hit test reports the pair as handled (true).
// Character 5 reports false, so the ordinary stomp check still runs.
TEST_F(Supers, ABlinkingVictimSkipsTheRestOfThePair) {
    StageNumber = 2;
    SuperArmed[0] = True;
    BlinkTimer[1] = 3;
    Character[0] = 1;
    EXPECT_TRUE(SuperHitTests(0, 1));
    Character[0] = 5;  // no test of its own: the stomp goes on
    EXPECT_FALSE(SuperHitTests(0, 1));
}

// Checks super hits on the creature at CreatureX and CreatureY. Character 8 strikes it only on
// stage 2, not on the day ground or the night sky, and at y 330 but not 323. A strike ends its
// super with VelY -2. Character 6 records "sichisei 0". Re-arming and testing again records
// nothing, so the creature is struck only once.
TEST_F(Supers, CreatureTests) {
    struct Case {
        int character, frame;
        bool right;
        double cx;
        int cy;
        uint8_t stage;
        bool struck;
        std::vector<std::string> effects{};
    };
    const Case cases[] = {
        {8, 3, true, 190, 330, 2, true, {"kamikaze"}},
        {8, 3, true, 190, 323, 2, false},
        {8, 3, true, 190, 330, kStageDayGround, false},
        {8, 3, true, 190, 330, kStageNightSky, false},
        {6, 3, true, 200, 300, 2, true, {"sichisei 0"}},
        {6, 3, true, 265, 300, 2, false},
        {2, 8, true, 400, 250, 2, true},
        {2, 8, false, 400, 250, 2, false},
        {2, 7, true, 400, 250, 2, false},
        {7, 24, true, 400, 300, 2, true},
        {7, 24, true, 400, 355, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " creature at " << c.cx
                                        << "," << c.cy << " stage " << int(c.stage));
        FreshFighters();
        StageNumber = c.stage;
        Character[0] = static_cast<uint8_t>(c.character);
        SuperArmed[0] = SuperRunning[0] = True;
        SuperFrame[0] = static_cast<int16_t>(c.frame);
        FacingRight[0] = SuperFacing[0] = ToFlag(c.right);
        // Fighter 1 is placed far away at (500, 0), so only the creature can be struck.
        Place(0, 200, 300, 0, 30);
        Place(1, 500, 0);
        CPU_MODE::CreatureX = c.cx;
        CPU_MODE::CreatureY = static_cast<int16_t>(c.cy);
        SuperHitTests(0, 1);
        EXPECT_EQ(CPU_MODE::CreatureStruck, ToFlag(c.struck));
        EXPECT_EQ(ScreenEffectsSeen(), c.effects);
        if (c.character == 8) {  // the diver's super ends on the creature
            EXPECT_EQ(SuperArmed[0], ToFlag(!c.struck));
            EXPECT_FLOAT_EQ(VelY[0], c.struck ? -2 : 30);
        }
        // Struck once: no second hit.
        ScreenEffectsSeen().clear();
        SuperArmed[0] = True;
        SuperHitTests(0, 1);
        EXPECT_TRUE(ScreenEffectsSeen().empty());
    }
}

// Fighter 1 at (200, 240) falling at 3 lands on fighter 0, which is in its super at (200, 300).
// Fighter 0 loses one balloon and the super is cancelled with cooldown 20.
TEST_F(Supers, AHitOnTheSuperUserCancelsItWithCooldown20) {
    StageNumber = 2;
    Character[0] = 6;
    SuperArmed[0] = SuperRunning[0] = True;
    SuperFrame[0] = 3;
    Place(0, 200, 300);
    Place(1, 200, 240, 0, 3);  // comes down on fighter 0's balloons
    ResolveContacts(0);
    EXPECT_EQ(Balloons[0], 1);
    EXPECT_EQ(SuperArmed[0], False);
    EXPECT_EQ(SuperRunning[0], False);
    EXPECT_EQ(SuperFrame[0], 0);
    EXPECT_EQ(SuperCooldown[0], 20);
    // A new trigger during the cooldown is undone in the same frame.
    Place(1, 500, 0);
    Gauge[0] = kGaugeFull;
    InUp[0] = InFlap[0] = True;
    // During the cooldown the keys arm the super and it is undone in the same update, with no
    // cut-in, while the cooldown counts 20 down to 19.
    UpdateFighters();
    EXPECT_EQ(SuperArmed[0], False);
    EXPECT_EQ(SuperCooldown[0], 19);
    EXPECT_TRUE(ScreenEffectsSeen().empty());
}

// Runs updates and returns the sounds of update `u` for u in 0..last.
std::vector<SoundList> SoundsPerUpdate(int last, void (*before)(int u) = nullptr) {
    // The hook runs before each update, so a check inside it at u sees the state left by update u
    // - 1.
    std::vector<SoundList> out;
    for (int u = 0; u <= last; ++u) {
        if (before) before(u);
        const size_t n = Sounds().size();
        UpdateFighters();
        out.emplace_back(Sounds().begin() + static_cast<long>(n), Sounds().end());
    }
    return out;
}

// Keeps at most the first n sounds, so only the start of an update's sounds is compared.
SoundList Prefix(const SoundList& l, size_t n) {
    return SoundList(l.begin(), l.begin() + static_cast<long>(std::min(n, l.size())));
}

const SoundList kFinishStart = {{'s', kMusicCourse}, {'s', kMusicBattle}, {'p', kSoundGaugeFull}};
const SoundList kMusicAgain = {{'l', kMusicBattle}};

// The dash reaches 255 on update 10 (210 + 9 × 5), 32 short of fighter 1 at 287, which is
// character 4's reach. The hit starts the finish, with SuperFrame at 31 after update 10, so update
// u from then on runs frame u + 20. From update 10 to 69 the attacker holds still, blinking 10.
// The super ends on update 70, at frame 90.
TEST_F(Supers, Character4HitAtFrame10JumpsToTheFinishAndEndsAt90) {
    Arm(4);
    // One-player count 1 keeps slot 1 in play as the victim.
    PlayerCountIdx = 1;
    Place(1, 287, 386);  // reached by the dash at frame 10
    OnGround[1] = True;
    std::vector<Flag> inProgress, armed;
    std::vector<SoundList> sounds;
    for (int u = 0; u <= 70; ++u) {
        const size_t n = Sounds().size();
        UpdateFighters();
        sounds.emplace_back(Sounds().begin() + static_cast<long>(n), Sounds().end());
        inProgress.push_back(SuperInProgress);
        armed.push_back(SuperArmed[0]);
        if (u == 10) {
            EXPECT_EQ(SuperFrame[0], 31);
        }
        if (u >= 10 && u < 70) {
            EXPECT_EQ(VelX[0], 0) << u;
            EXPECT_EQ(BlinkTimer[0], 10) << u;
        }
    }
    EXPECT_EQ(ScreenEffectsSeen(),
              (std::vector<std::string>{"hyper 0", "flash 0000FF", "tendon 0"}));
    EXPECT_EQ(Balloons[1], 0);
    EXPECT_EQ(inProgress[9], False);
    EXPECT_EQ(inProgress[10], True);
    EXPECT_EQ(inProgress[69], True);
    EXPECT_EQ(inProgress[70], False);
    EXPECT_EQ(armed[69], True);
    EXPECT_EQ(armed[70], False);
    EXPECT_EQ(BlinkTimer[0], 0);
    EXPECT_EQ(CellX[0], 640);
    EXPECT_EQ(CellY[0], 384);
    EXPECT_EQ(Prefix(sounds[10], 3), kFinishStart);                     // frame 30
    EXPECT_EQ(Prefix(sounds[20], 1), (SoundList{{'p', kSoundSlash}}));  // frame 40
    EXPECT_EQ(Prefix(sounds[55], 1), kMusicAgain);                      // frame 75
    EXPECT_EQ(Prefix(sounds[70], 1), kMusicAgain);                      // frame 90
}

TEST_F(Supers, Character9JumpsNextToItsVictimAndFinishes) {
    Arm(9, {.x = 100, .y = 300, .onGround = false, .stage = 2, .balloons = 1});
    PlayerCountIdx = 1;
    // At y 600 fighter 1 is below character 9's reach of 360, so update 0 hits nothing, until it
    // is moved to 330 before update 1.
    Place(1, 500, 600);  // out of reach for the first frame
    const auto sounds = SoundsPerUpdate(61, [](int u) {
        if (u == 1) Place(1, 500, 330);
        if (u == 1) {
            EXPECT_EQ(SuperBackdropAlt, False);
        }
        if (u >= 2 && u <= 61) {
            EXPECT_EQ(SuperBackdropAlt, True) << u;
        }
        // State after update 1: the fighter has jumped to (535, 320), next to the victim at 500,
        // with an after-hit timer of 3 that is 0 three updates later.
        if (u == 2) {
            EXPECT_EQ(PosX[0], 535);
            EXPECT_EQ(PosY[0], 320);
            EXPECT_EQ(AfterHitTimer[0], 3);
        }
        if (u == 5) {
            EXPECT_EQ(AfterHitTimer[0], 0);
        }
        if (u >= 2) {
            EXPECT_EQ(BlinkTimer[0], 5) << u;
        }
    });
    EXPECT_EQ(ScreenEffectsSeen(),
              (std::vector<std::string>{"hyper 0", "flash 0000FF", "tendon 0"}));
    EXPECT_EQ(Prefix(sounds[1], 3), kFinishStart);
    EXPECT_EQ(Prefix(sounds[61], 1), kMusicAgain);
    EXPECT_EQ(SuperArmed[0], False);
    EXPECT_EQ(SuperBackdropAlt, False);
    EXPECT_EQ(BlinkTimer[0], 0);
}

// Fighter 0 falls onto fighter 1, which is out. It takes no balloon, gains no gauge and does not
// bounce, so VelY stays 3.
TEST_F(Supers, AFighterThatIsOutIsNeitherStompedNorBouncedOff) {
    StageNumber = 2;
    Out[1] = True;
    Place(0, 100, 200, 2, 3);
    Place(1, 110, 250);
    ResolveContacts(0);
    EXPECT_EQ(Balloons[1], 2);
    EXPECT_FLOAT_EQ(Gauge[0], 0);
    EXPECT_FLOAT_EQ(VelY[0], 3);
}

// Facing left from 300 the beam is at 220, 140, 60, -20 and -100 after updates 0 to 4.
// GetTickCount counts milliseconds. Only the update that puts the beam at -20 takes 60 ms or more,
// so the hold happens once, at the left edge.
TEST_F(Supers, Character3HoldsTheFrameWhenItsBeamReachesTheLeftEdge) {
    Arm(3, {.x = 300});
    FacingRight[0] = False;
    std::vector<uint32_t> took;
    for (int f = 0; f <= 4; ++f) {
        const uint32_t t = GetTickCount();
        UpdateFighters();
        took.push_back(GetTickCount() - t);
    }
    EXPECT_EQ(BeamX[0], 300 - 80 * 5);
    EXPECT_LT(took[2], 60u);  // beam at 60
    EXPECT_GE(took[3], 60u);  // beam at -20
    EXPECT_LT(took[4], 60u);
}

TEST_F(Supers, Character5SteersUpAndDownByItsKeys) {
    Arm(5, {.y = 200, .onGround = false});
    // Sends a key event through the harness's command path, as the window's key messages would.
    const auto key = [](const char* op, int vk) {
        game_test::Command(game_test::KeyCommand(op, vk));
    };
    struct Step {
        const char* op;
        int vk;
        Flag up;
    };
    // Up rises and down dives. Letting go keeps the last way, and with both keys held up wins.
    const Step steps[] = {
        {"keydown", KeyUp[0], True},
        {"keyup", KeyUp[0], True},  // keeps its way without a key
        {"keydown", KeyDown[0], False},
        {"keydown", KeyUp[0], True},  // both: up
    };
    for (const Step& st : steps) {
        key(st.op, st.vk);
        UpdateFighters();
        EXPECT_EQ(DiveUp[0], st.up) << st.op << " " << st.vk;
    }
}

// The toggle picks between two cells for the same frame and facing. Slot 1 facing left uses cells
// of its own, and RunSuperMove runs a single script step, directly.
TEST_F(Supers, FlickeringCellsFollowTheToggle) {
    struct Case {
        int character, frame, slot;
        bool right, toggle;
        double cellX;
        int cellY;
    };
    const Case cases[] = {
        {2, 8, 0, true, false, 1088, 192}, {2, 8, 0, true, true, 1024, 384},
        {2, 9, 1, false, true, 1056, 256}, {7, 24, 0, true, true, 800, 448},
        {7, 30, 1, false, true, 864, 320}, {7, 30, 1, false, false, 928, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "character " << c.character << " frame " << c.frame << " slot " << c.slot);
        FreshFighters();
        Character[c.slot] = static_cast<uint8_t>(c.character);
        SuperArmed[c.slot] = SuperRunning[c.slot] = True;
        SuperFrame[c.slot] = static_cast<int16_t>(c.frame);
        FacingRight[c.slot] = SuperFacing[c.slot] = ToFlag(c.right);
        FlickerToggle[c.slot] = ToFlag(c.toggle);
        OnGround[c.slot] = True;
        RunSuperMove(c.slot);
        EXPECT_EQ(CellX[c.slot], c.cellX);
        EXPECT_EQ(CellY[c.slot], c.cellY);
    }
}

}  // namespace
