// Match frame cost: a busy frame composed by the renderer, one frame of each full-screen super
// sequence, and a whole headless versus round, each beside a plain 640x480 frame copy as the
// reference; the hit zoom, the sprite copies and presenting each beside the way they used to be
// done. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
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
#include "pictures/BlitHelpers.h"
#include "pictures/Pictures.h"
#include "pictures/Surfaces.h"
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

// The hit zoom alone: 128x96 of the back surface stretched over all of it.
void BM_ZoomStretch(benchmark::State& state) {
    OpenGame("");
    FourFighters();
    Main_Module::DrawBattlefield();
    for (auto _ : state)
        Lumablit_Declarations_Test::BlitFX(ddGetBackSurface(), 0, 300, 200, 128, 96, 640, 480, 0, 0,
                                           0);
}
BENCHMARK(BM_ZoomStretch)->Unit(benchmark::kMicrosecond);

// The same zoom as the library used to do it: the window copied aside, coordinate tables with
// a 64-bit division per entry, one byte stored at a time, repeated rows copied.
void BM_ZoomStretchOldPath(benchmark::State& state) {
    constexpr int W = 640, H = 480, ZW = 128, ZH = 96;
    std::vector<uint8_t> back(size_t(W) * H);
    for (size_t i = 0; i < back.size(); ++i) back[i] = uint8_t(i * 7 / 5);
    auto scale = [](int64_t i, int64_t n, int64_t m) { return int32_t(i * m / n); };
    for (auto _ : state) {
        std::vector<uint8_t> window(size_t(ZW) * ZH);
        for (int r = 0; r < ZH; ++r)
            std::memcpy(&window[size_t(r) * ZW], &back[size_t(200 + r) * W + 300], ZW);
        std::vector<int32_t> along(W), across(H);
        for (int u = 0; u < W; ++u) along[u] = scale(u, W, ZW);
        for (int v = 0; v < H; ++v) across[v] = scale(v, H, ZH);
        for (int v = 0; v < H; ++v) {
            uint8_t* d = &back[size_t(v) * W];
            if (v > 0 && across[v] == across[v - 1]) {
                std::memcpy(d, d - W, W);
                continue;
            }
            const uint8_t* s = &window[size_t(across[v]) * ZW];
            for (int u = 0; u < W; ++u) d[u] = s[along[u]];
        }
        benchmark::DoNotOptimize(back.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZoomStretchOldPath)->Unit(benchmark::kMicrosecond);

// 48 keyed fighter cells, about the copies of a busy frame, through the game's sprite routine.
constexpr int kSpriteCopies = 48;
double SpriteX(int i) { return (i * 97) % 640 - 16; }
double SpriteY(int i) { return (i * 61) % 480 - 32; }

void BM_SpriteCopies(benchmark::State& state) {
    OpenGame("");
    for (auto _ : state)
        for (int i = 0; i < kSpriteCopies; ++i)
            Lumablit_Declarations_Test::BlitKeyed(Main2::SurfCharSheet, 0, 32 * (i % 8), 0, 32, 64,
                                                  SpriteX(i), SpriteY(i));
}
BENCHMARK(BM_SpriteCopies)->Unit(benchmark::kMicrosecond);

// The same copies as the routine used to make them: four size queries, then the clipping blit.
void BM_SpriteCopiesWithSizeQueries(benchmark::State& state) {
    OpenGame("");
    const int32_t sheet = Main2::SurfCharSheet;
    for (auto _ : state)
        for (int i = 0; i < kSpriteCopies; ++i) {
            const int32_t dw = ddGetWidth(0), dh = ddGetHeight(0);
            const int32_t sw = ddGetWidth(sheet), sh = ddGetHeight(sheet);
            ddSafeBltFast(0, int32_t(SpriteX(i)), int32_t(SpriteY(i)), 32, 64, dw, dh, sheet,
                          32 * (i % 8), 0, sw, sh, -1);
        }
}
BENCHMARK(BM_SpriteCopiesWithSizeQueries)->Unit(benchmark::kMicrosecond);

// A background over the whole back surface, presented; with `copied`, something reads the
// primary after each frame, which makes it take the frame as every presentation used to.
void PresentedFrames(benchmark::State& state, bool copied) {
    OpenGame("");
    FourFighters();
    uint8_t first = 0;
    for (auto _ : state) {
        Lumablit_Declarations_Test::BlitOpaque(Main2::SurfStage, 0, 0, 0, 640, 480, 0, 0);
        ddUpdateWindow(0);
        if (copied) ddGetSurfaceData(&first, 1, ddGetPrimarySurface());
    }
}
void BM_PresentedFrame(benchmark::State& state) { PresentedFrames(state, false); }
void BM_PresentedFrameCopied(benchmark::State& state) { PresentedFrames(state, true); }
BENCHMARK(BM_PresentedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentedFrameCopied)->Unit(benchmark::kMicrosecond);

// Each benchmark's CPU time per iteration: the median of its repetitions when they are
// aggregated, else its last run.
class MedianTimes : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.str();
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.error_occurred) continue;
            if (median) medians_[name] = true;
            if (median || (r.run_type == Run::RT_Iteration && !medians_[name]))
                cpu[name] = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    const char* pairs[][2] = {
        {"BM_BusyMatchFrame", "BM_FrameCopyReference"},
        {"BM_ZoomStretch", "BM_FrameCopyReference"},
        {"BM_ZoomStretch", "BM_ZoomStretchOldPath"},
        {"BM_SpriteCopies", "BM_SpriteCopiesWithSizeQueries"},
        {"BM_PresentedFrame", "BM_PresentedFrameCopied"},
    };
    std::printf("\nCPU time ratios in this run (lower is faster):\n");
    for (const auto& [of, to] : pairs) {
        const auto a = times.cpu.find(of), b = times.cpu.find(to);
        if (a != times.cpu.end() && b != times.cpu.end() && b->second > 0)
            std::printf("  %-17s / %-30s %.2f\n", of, to, a->second / b->second);
    }
    benchmark::Shutdown();
    return 0;
}
