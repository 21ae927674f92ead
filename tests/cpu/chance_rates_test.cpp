// The chance tests of the creature and the computer fighters over long runs of frames of
// several lengths: each passes at its own rate, a pass makes the next frame's pass no likelier,
// and the passes spread over the run rather than coming in bunches (the clock they reseed from
// moves by the same few milliseconds every frame).
#include <cmath>
#include <functional>
#include <vector>

#include "GameHarness.h"
#include "cpu/CpuMode.h"
#include "fighters/FighterRecord.h"
#include "platform/test_hooks.h"
#include "state/CpuState.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/Stages.h"

using namespace CPU_MODE;
using namespace PlayerModule;
using game_test::Place;

namespace {

// Frame lengths in milliseconds: every frame wait of the options, some with a millisecond of
// drawing, and a clock that does not move at all.
constexpr uint32_t kFrameLengths[] = {0, 1, 10, 11, 16, 17, 20, 30, 33, 40, 50, 51, 60, 70, 71};
constexpr int kFrames = 20000;
constexpr int kBlock = 100;  // frames

struct Tally {
    int frames = 0, passes = 0;
    int afterPass = 0, passAfterPass = 0;  // frames that follow a pass, and their passes
    std::vector<int> blocks = std::vector<int>(kFrames / kBlock);  // passes per block of frames
};

// kFrames frames of frameLength ms, each eligible: step() runs the routine once and says
// whether its chance test passed.
Tally RunFrames(uint32_t frameLength, uint32_t startClock, const std::function<bool()>& step) {
    Tally t;
    bool last = false;
    uint32_t clock = startClock;
    for (int f = 0; f < kFrames; ++f) {
        clock += frameLength;
        PlatformHeadlessSetClock(clock);
        const bool pass = step();
        ++t.frames;
        t.passes += pass;
        t.blocks[f / kBlock] += pass;
        if (last) {
            ++t.afterPass;
            t.passAfterPass += pass;
        }
        last = pass;
    }
    return t;
}

// n tries of chance p gave k passes: within five standard deviations of n * p.
void ExpectRate(const char* what, int k, int n, double p) {
    const double sd = std::sqrt(n * p * (1 - p));
    EXPECT_NEAR(k, n * p, 5 * sd + 1)
        << what << ": " << k << " in " << n << ", expected " << p * 100 << " in 100";
}

void ExpectChance(const Tally& t, double p) {
    ExpectRate("passes", t.passes, t.frames, p);
    ExpectRate("passes right after a pass", t.passAfterPass, t.afterPass, p);
    // Independent frames give the counts per block the binomial variance (estimated from 200
    // blocks to about 10%); passes that bunch give many times more.
    double mean = 0, variance = 0;
    for (int k : t.blocks) mean += k;
    mean /= static_cast<double>(t.blocks.size());
    for (int k : t.blocks) variance += (k - mean) * (k - mean);
    variance /= static_cast<double>(t.blocks.size() - 1);
    const double ratio = variance / (kBlock * p * (1 - p));
    EXPECT_GT(ratio, 0.5) << "passes per " << kBlock << " frames vary too little";
    EXPECT_LT(ratio, 1.6) << "passes per " << kBlock << " frames vary too much: they bunch";
}

class ChanceRates : public game_test::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Main_Module::PlayerCountIdx = 1;
        Main_Module::StageNumber = Main_Module::kStageDayGround;
        for (int i = 0; i < kSlots; ++i) Out[i] = ToFlag(i > 1);
        Place(0, 300, 300);
    }
};

TEST_F(ChanceRates, CreatureLeapsAtSixInAHundredFrames) {
    Main_Module::StageNumber = Main_Module::kStageNightPit;
    Place(0, 300, 366);  // bottom at 430: in reach
    Place(1, 100, 100);
    for (uint32_t length : kFrameLengths) {
        SCOPED_TRACE(testing::Message() << "frame length " << length);
        const Tally t = RunFrames(length, 9115268 + 977 * length, [] {
            CreatureJump = 0;
            CreatureY = 456;
            CreatureStep();
            return CreatureJump != 0;
        });
        ExpectChance(t, 6 / 100.0);
    }
}

TEST_F(ChanceRates, ComputerStartsChasesAndEvasionsAtTheHandicapsRate) {
    struct Case {
        const char* behaviour;
        int y;  // the computer fighter's height; the player is at 300
        Flag* flag;
    };
    const Case cases[] = {
        {"chase", 200, CpuChasing},  // above, within 128 pixels to the left: one chase test
        {"evade", 400, CpuEvading},  // 100 pixels below: one evade test
    };
    for (const Case& c : cases) {
        for (int handicap : {110, 90, 50, 10}) {
            for (uint32_t length : kFrameLengths) {
                SCOPED_TRACE(testing::Message() << c.behaviour << ", handicap " << handicap
                                                << ", frame length " << length);
                CpuHandicap = static_cast<uint8_t>(handicap);
                Place(1, 250, c.y);
                Flag* flag = c.flag;
                const Tally t = RunFrames(length, 5000000 + 31 * length + handicap, [flag] {
                    CpuChasing[1] = CpuEvading[1] = False;
                    SteerComputers();
                    return IsTrue(flag[1]);
                });
                ExpectChance(t, (119 - handicap) / 120.0);
            }
        }
    }
}

}  // namespace
