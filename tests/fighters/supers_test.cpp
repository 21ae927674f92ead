// The super moves: each character's script frame by frame, its requirements and hit tests.
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "common/CpuState.h"
#include "common/MatchState.h"
#include "common/SoundSlots.h"
#include "common/Stages.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "fighters/ScreenEffects.h"
#include "fighters/SuperMoves.h"

using namespace PlayerModule;
using namespace Main_Module;
using game_test::Place;
using game_test::ScreenEffectsSeen;
using game_test::Sounds;

namespace {

using SoundList = std::vector<std::pair<char, int>>;

// What a fighter shows after one update.
struct Row {
    int frame;
    double x;
    int y;
    double vx;
    float vy;
    double cellX;
    int cellY;
    SoundList sounds{};
};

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

class Supers : public game_test::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        InstallStandIns();
        game_test::TwoFighters();
    }

    // Arms the super of `character` as the mouse's right button does, from a known state.
    void Arm(int character, const Start& st = {}) {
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
        FacingRight[s] = SuperFacing[s] = True;
        Character[s] = static_cast<uint8_t>(character);
        SuperArmed[s] = True;
        Sounds().clear();
        ScreenEffectsSeen().clear();
    }

    // Runs updates until the super has ended or `frames` updates are done, and compares.
    void Expect(const std::vector<Row>& rows, int endFrame, int s = 0) {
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
            EXPECT_EQ(SoundList(Sounds().begin() + static_cast<long>(before), Sounds().end()),
                      r.sounds);
        }
        EXPECT_EQ(row, rows.size()) << "rows past the end of the super";
        EXPECT_EQ(SuperFrame[s], 0);
        EXPECT_EQ(SuperRunning[s], False);
    }
};

constexpr auto P = [](int slot) { return std::pair<char, int>{'p', slot}; };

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

TEST_F(Supers, Character2PillarsOnTheGround) {
    Arm(2);
    Expect({{0, 200, 386, 0, 0, 160, 128, {P(kSoundTeleport)}},
            {1, 200, 386, 0, 0, 768, 448},
            {8, 200, 386, 0, 0, 1088, 192},
            {15, 200, 386, 0, 0, 1088, 192, {P(kSoundSuperCharge)}},
            {37, 200, 386, 0, 0, 1088, 192}},
           37);
}

TEST_F(Supers, Character3BeamTravels) {
    Arm(3);
    Expect({{0, 200, 386, 0, 0, 384, 448, {P(kSoundBeam), P(kSoundSuperCharge)}},
            {1, 200, 386, 0, 0, 416, 448},
            {45, 200, 386, 0, 0, 416, 448}},
           45);
    EXPECT_EQ(BeamX[0], 280 + 45 * 80);
}

TEST_F(Supers, Character4DashWithoutAHitEndsAtFrame17) {
    Arm(4);
    Expect({{0, 205, 386, 0, 0, 640, 448},
            {1, 210, 386, 3, 0, 640, 448},  // moved at 5, then ground friction
            {17, 290, 386, 3, 0, 640, 448}},
           17);
    EXPECT_EQ(SuperInProgress, False);
}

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

TEST_F(Supers, Character5TrailFollowsOnePlacePerFrame) {
    Arm(5, {.x = 210, .y = 200, .onGround = false});
    for (int f = 0; f <= 9; ++f) UpdateFighters();
    const int16_t xs[4] = {560, 610, 560, 510}, ys[4] = {470, 440, 410, 380};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(TrailX[0][k], xs[k]) << k;
        EXPECT_EQ(TrailY[0][k], ys[k]) << k;
    }
}

TEST_F(Supers, Character6JetDashInTheAir) {
    Arm(6, {.y = 200, .onGround = false});
    Expect({{0, 200, 200, 0, 0.5f, 256, 448, {P(kSoundJetDash)}},
            {1, 200, 200, 30, 1, 256, 448},
            {2, 230, 201, 30, 1.5f, 256, 448},
            {9, 440, 220, 30, 5, 256, 448}},
           9);
}

TEST_F(Supers, Character7BurstsAndRecoils) {
    Arm(7);
    Expect({{0, 200, 386, 0, 0, 160, 128},
            {5, 200, 386, 0, 0, 768, 448},
            {24, 200, 386, -20, 0, 896, 192, {P(kSoundSuperCharge)}},
            {25, 180, 386, -20, 0, 896, 192},
            {52, 280, 386, -20, 0, 896, 192}},  // wrapped round the left edge
           52);
}

TEST_F(Supers, Character8DivesThroughTheNightSky) {
    Arm(8, {.x = 200, .y = 0, .onGround = false, .stage = kStageNightSky});
    Expect({{0, 200, 0, 0, 0.5f, 1056, 64, {P(kSoundSuperCharge)}},
            {1, 200, 0, 0, 30, 1024, 64, {P(kSoundDive)}},
            {2, 200, 30, 0, 30, 1024, 64},
            {17, 200, -32, 0, 30, 1024, 64},
            {20, 200, 58, 0, 0.5f, 1024, 64}},
           20);
}

TEST_F(Supers, Character9StandsAndEndsAtFrame2WithoutAHit) {
    Arm(9, {.y = 200, .onGround = false, .balloons = 1});
    Expect({{0, 200, 200, 0, 0.5f, 640, 448}, {2, 200, 201, 0, 1.5f, 640, 448}}, 2);
}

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
    void Arm(int character, const Start& st) {
        PlayerCountIdx = 1;
        Place(0, 620, 100);
        Supers::Arm(character, st);
        FacingRight[1] = SuperFacing[1] = False;
    }
};

TEST_F(SpecialMoves, Character11ChargesAtFighter0) {
    Arm(11, {.slot = 1, .y = 200, .onGround = false, .stage = kStageNightSky});
    Expect({{0, 200, 200, 30, 0.5f, 224, 256},
            {1, 230, 200, 30, 1, 224, 256},
            {15, 10, 256, 30, 8, 224, 256}},  // wrapped round the right edge
           15, 1);
    EXPECT_EQ(BlinkTimer[1], 5);
}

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

TEST_F(SpecialMoves, Character13SwoopsTowardFighter0) {
    Arm(13, {.slot = 1, .x = 100, .y = 100, .onGround = false, .stage = kStageNightSky});
    Expect({{0, 100, 100, 15, 15, 0, 128},
            {1, 115, 115, 15, 15, 0, 128},
            {30, 550, 28, 15, 0.5f, 0, 128}},
           30, 1);
}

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
    PlayerCountIdx = 3;
    for (int k : {2, 3}) {
        Out[k] = False;
        Place(k, 100 * k, 100, 4, 2);
    }
    Arm(15, {.slot = 1, .x = 400, .y = 300, .onGround = false, .stage = kStageNightSky});
    PlayerCountIdx = 3;
    Place(0, 620, 100, -3, 1);
    BlinkTimer[0] = 12;
    Balloons[3] = 1;
    BlinkTimer[3] = 7;
    Dying[2] = True;
    Balloons[2] = 0;
    Sounds().clear();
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

}  // namespace
