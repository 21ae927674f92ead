// What the picture set costs at start-up: unpacking every start-up picture, turning it into a
// surface and building the two sheets, against a plain copy of the same unpacked bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "lumablit.h"
#include "pictures/Embedded.h"
#include "pictures/Pictures.h"
#include "pictures/Surfaces.h"

namespace {

// The 29 pictures made at start-up, in the order contract/Pictures.h lists them; PictureBytes
// unpacks each one by this name.
const char* const kStartupNames[] = {
    "CHR_1",      "CHR_2",    "READY0",     "READY1",      "HyperCOMBOBACK", "Flash",
    "Lightning",  "SICHISEI", "Nowloading", "HAIKEI",      "Brabou",         "TENDON",
    "TENDON2",    "Config",   "StageCRS",   "StageSelect", "Kamikaze0",      "Kamikaze1",
    "ScrollBack", "HELP",     "TENDON3",    "Tukkomi2",    "STAFF_BACK",     "STAFF",
    "Coin",       "VS_Coin",  "Tukkomi_VS", "NEW",         "Number"};

// Sets 8-bit depth, initialises the display at 640 by 480 and loads palette 0 from pal.bmp. The
// static flag makes every call after the first return at once, so both surface benchmarks can call
// it.
void Display() {
    static bool up = false;
    if (up) return;
    ddSetHost(nullptr);
    ddSetBitDepth(8);
    ddInit(1, 640, 480, 5);
    ddSetPalette(0, ddCreatePaletteFromFile(AEROTUSSLE_BIN_DIR "/pal.bmp"));
    up = true;
}

// Frees each surface handle in this list, the two sheets included, so each iteration starts with
// these handles at 0.
void ReleaseAll() {
    for (int32_t* s :
         {&Main2::SurfCHR_2, &Main2::SurfREADY[0], &Main2::SurfREADY[1], &Main2::SurfNowloading,
          &Main2::SurfHAIKEI, &Main2::SurfBrabou, &Main2::SurfConfig, &Main2::SurfStageCRS,
          &Main2::SurfStageSelect, &Main2::SurfScrollBack, &Main2::SurfHELP, &Main2::SurfTukkomi2,
          &Main2::SurfSTAFF_BACK, &Main2::SurfSTAFF, &Main2::SurfCoin, &Main2::SurfVS_Coin,
          &Main2::SurfNumber, &Main2::SurfCharSheet, &Main2::SurfTukkomiSheet}) {
        // A zero handle holds no surface and is skipped; zeroing after release means a second
        // ReleaseAll frees nothing twice.
        if (*s) ddReleaseSurface(*s);
        *s = 0;
    }
}

// Sums the packed or the unpacked size over all embedded pictures, not only the start-up names.
int64_t EmbeddedBytes(bool packed) {
    int64_t n = 0;
    for (int i = 0; i < Main2::kEmbeddedPictureCount; ++i)
        n += packed ? Main2::kEmbeddedPictures[i].packedSize : Main2::kEmbeddedPictures[i].size;
    return n;
}

// Start-up steps 12 to 14 of the program.
void BM_StartupPictures(benchmark::State& state) {
    Display();
    for (auto _ : state) {
        // The same order BM_BuildSheets uses: both makers run before BuildSheets.
        Main2::MakeCharacterSurfaces();
        Main2::MakeSceneSurfaces();
        Main2::BuildSheets();
        benchmark::DoNotOptimize(Main2::SurfCharSheet);
        // Releasing is kept out of the time, so an iteration measures making only.
        state.PauseTiming();
        ReleaseAll();
        state.ResumeTiming();
    }
    // Set once after the loop; these counters describe the embedded data, not the iterations.
    state.counters["embedded_packed_bytes"] = double(EmbeddedBytes(true));
    state.counters["embedded_unpacked_bytes"] = double(EmbeddedBytes(false));
}
BENCHMARK(BM_StartupPictures)->Unit(benchmark::kMillisecond);

// The sheets alone, from freshly made sources.
void BM_BuildSheets(benchmark::State& state) {
    Display();
    for (auto _ : state) {
        // Only BuildSheets is timed; its sources are made beforehand and released afterwards with
        // the clock paused.
        state.PauseTiming();
        Main2::MakeCharacterSurfaces();
        Main2::MakeSceneSurfaces();
        state.ResumeTiming();
        Main2::BuildSheets();
        state.PauseTiming();
        ReleaseAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildSheets)->Unit(benchmark::kMillisecond);

// Unpacking alone.
void BM_UnpackStartupPictures(benchmark::State& state) {
    // Each iteration unpacks all 29 pictures, and each returned vector is dropped at once.
    for (auto _ : state)
        for (const char* name : kStartupNames) benchmark::DoNotOptimize(Main2::PictureBytes(name));
}
BENCHMARK(BM_UnpackStartupPictures)->Unit(benchmark::kMillisecond);

// Reference: copying the same unpacked bitmaps and the sheets' bytes once.
void BM_ReferenceCopy(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> src;
    // Starts with the sheets' bytes, 1280*1280 + 640*512 = 1,966,080, then adds each unpacked
    // picture's size, so dst fits everything exactly.
    size_t total = 1280 * 1280 + 640 * 512;
    for (const char* name : kStartupNames) {
        src.push_back(Main2::PictureBytes(name));
        total += src.back().size();
    }
    std::vector<uint8_t> dst(total);
    std::vector<uint8_t> sheets(1280 * 1280 + 640 * 512, 7);
    for (auto _ : state) {
        size_t at = 0;
        for (const auto& s : src) {
            std::memcpy(dst.data() + at, s.data(), s.size());
            at += s.size();
        }
        // After the pictures, at is total minus 1,966,080, so the sheet block ends exactly at
        // dst's end.
        std::memcpy(dst.data() + at, sheets.data(), sheets.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    // Reports throughput as total bytes per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
}
BENCHMARK(BM_ReferenceCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
