// Match frame cost: a busy frame composed by the renderer, one frame of each full-screen super
// sequence, and a whole headless versus round, each beside a plain 640x480 frame copy as the
// reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/StateDump.h"
#include "cpu/CpuMode.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "lumablit.h"
#include "match/DrawBattlefield.h"
#include "match/Match.h"
#include "match/ShellRoutines.h"
#include "match/SuperEffects.h"
#include "pictures/Pictures.h"
#include "platform/lifecycle.h"
#include "shell/Controls.h"
#include "shell/Modules.h"
#include "shell/PrepareFighters.h"
#include "shell/StageBuilder.h"
#include "state/MatchState.h"
#include "state/SettingsState.h"

namespace {

long gFrames = 0;

// Headless platform, memory display and the picture set, once per run.
void OpenGame(const std::string& script) {
    ddQuit();
    PlatformClose();
    PlatformOptions options;
    options.headless = true;
    options.scriptText = script;
    PlatformOpen(options);
    Main2::ResetAllModules();
    PlayerModule::SetKeyLayout();
    LumablitHost host{};
    host.tickCount = [] { return GetTickCount(); };
    host.presented = [] {
        ++gFrames;
        PlatformFramePresented();
    };
    ddSetHost(&host);
    ddInit(BattleFiledHwnd(), 640, 480, 5);
    Main2::MakeCharacterSurfaces();
    Main2::MakeSceneSurfaces();
    Main2::BuildSheets();
    Main_Module::FrameDelay = 0;
    Main_Module::MusicOn = False;
}

void BM_FrameCopyReference(benchmark::State& state) {
    std::vector<uint8_t> a(640 * 480, 7), b(640 * 480);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopyReference);

// Four fighters of a stage 0 match spread over the battlefield.
void FourFighters() {
    using namespace Main_Module;
    using namespace PlayerModule;
    PlayerCountIdx = 3;
    StageChoice = 0;
    StockSetting = 6;
    Main2::BuildStage();
    Main2::PrepareFighters();
    for (int i = 0; i < 4; ++i) {
        PosX[i] = 100 + 130 * i;
        PosY[i] = static_cast<int16_t>(150 + 40 * i);
        Gauge[i] = 25.0f * i;
        Wins[i] = static_cast<uint8_t>(3 * i + 2);
        BlinkTimer[i] = 0;
    }
}

// Four fighters, the hit zoom, the versus banner with a win tally, stage 0's foreground.
void BM_BusyMatchFrame(benchmark::State& state) {
    OpenGame("");
    using namespace Main_Module;
    using namespace PlayerModule;
    FourFighters();
    VersusBanner = True;
    VersusBannerFrame = 60;
    VersusBannerPos[0] = 82;
    VersusBannerPos[1] = 248;
    VersusBannerPos[2] = 400;
    FightersOut = 3;
    Out[3] = True;
    for (auto _ : state) {
        ZoomTarget = 1;
        ZoomTimer = 3;  // a zoom frame without the hit-stop wait
        ShakeFrame = 1;
        DrawBattlefield();
    }
}
BENCHMARK(BM_BusyMatchFrame)->Unit(benchmark::kMicrosecond);

// One frame of a full-screen super sequence, drawn and presented, over the same four fighters:
// the cut-in's full bolt and its widest burst, the seven-star frame with every piece, the
// diver's closing picture and a shard frame.
void BM_SequenceFrame(benchmark::State& state) {
    struct Kind {
        const char* name;
        void (*frame)();
        int16_t sequenceFrame;
    };
    static constexpr Kind kKinds[] = {
        {"cut-in bolt", [] { Main_Module::HyperFrame(0); }, 9},
        {"cut-in burst", [] { Main_Module::HyperFrame(0); }, 14},
        {"seven-star", &Main_Module::SichiseiFrame, 25},
        {"diver", &Main_Module::KamikazeFrame, 30},
        {"shards", &Main_Module::TendonFrame, 5},
    };
    const Kind& kind = kKinds[state.range(0)];
    OpenGame("");
    FourFighters();
    Main_Module::SequenceFrame = kind.sequenceFrame;
    for (auto _ : state) kind.frame();
    Main_Module::SequenceFrame = 0;
    state.SetLabel(kind.name);
}
BENCHMARK(BM_SequenceFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// One play frame of the match loop from the same four fighters each time: a versus battle of
// four human fighters (input polled), or the course's player and three computer fighters
// (steered), side by side.
void BM_PlayFrame(benchmark::State& state) {
    using namespace Main_Module;
    using namespace PlayerModule;
    const bool course = state.range(0) == 1;
    OpenGame("");
    FourFighters();
    if (course) {
        CpuMode = True;
        StageCount = 7;
        CPU_MODE::CpuHandicap = 10;
    } else {
        BattleMode = True;
    }
    const FighterRecordState fighters = Record;
    const MatchState match = Match;
    const CPU_MODE::CpuModeState cpu = CPU_MODE::Cpu;
    for (auto _ : state) {
        Record = fighters;
        Match = match;
        CPU_MODE::Cpu = cpu;
        if (course) CPU_MODE::SteerComputers();
        else ShellRoutines.PollJoystick();
        UpdateFighters();
        CPU_MODE::CreatureStep();
        DrawBattlefield();
    }
    state.SetLabel(course ? "course, three computer fighters" : "versus, four human fighters");
}
BENCHMARK(BM_PlayFrame)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// A whole round: intro, fighter 1 walks into the pit, the result banner. Frames per second
// are reported as items per second.
void BM_HeadlessVersusRound(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OpenGame("50 keydown " + std::to_string(65) + "\n");
        using namespace Main_Module;
        BattleMode = True;
        PlayerCountIdx = 1;
        StockSetting = 1;
        StageChoice = 0;
        Main2::BuildStage();
        Main2::PrepareFighters();
        gFrames = 0;
        state.ResumeTiming();
        RunMatch();
        frames += gFrames;
    }
    state.SetItemsProcessed(frames);
    state.counters["frames_per_round"] =
        benchmark::Counter(static_cast<double>(frames) / state.iterations());
}
BENCHMARK(BM_HeadlessVersusRound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
