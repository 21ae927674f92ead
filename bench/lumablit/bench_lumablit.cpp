// Our blits and presentation side by side with SDL's software blitter on the same work:
// keyed 32x64 sprites, a 640x480 opaque copy, the 128x96 -> 640x480 zoom stretch, and the
// 8-bit frame converted to ARGB8888 through the palette, and a whole frame presented in a
// window at 2x and 3x. Prints ours/SDL ratios at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kernels.h"
#include "lumablit.h"

namespace {

// W and H are the picture size for every surface and display below; the window benchmarks multiply
// both by their scale.
constexpr int W = 640, H = 480;
constexpr int kSprites = 30;
constexpr int32_t kSrcCopy = 0xCC0020;
// Index 0 is transparent on both sides, through ddSetColorKey for ours and SDL_SetColorKey for
// SDL; SheetPixel gives body pixels 1 + (...) % 250, which is 1..250 and never the key.
constexpr uint8_t kKey = 0;

// A 256x64 strip of eight 32x64 figures: a filled oval body on a transparent ground.
uint8_t SheetPixel(int x, int y) {
    // cx runs -16..15 inside each 32-wide cell. The test cx*cx*4 + cy*cy < 1024 makes an oval 32
    // wide and 64 tall. For example, x=40, y=32 gives cx=-8, cy=0 and 256 < 1024, so the pixel is
    // body with value 1 + (120+160) % 250 = 31.
    const int cx = x % 32 - 16, cy = y - 32;
    const bool body = cx * cx * 4 + cy * cy < 32 * 32;
    return body ? uint8_t(1 + (x * 3 + y * 5) % 250) : kKey;
}
// This makes 8x8 tiles whose index wraps through uint8_t. At x=639, y=479 the sum is (79+59)*7+3 =
// 969, which stores 969-768 = 201.
uint8_t BackgroundPixel(int x, int y) { return uint8_t((x / 8 + y / 8) * 7 + 3); }

struct SpritePos {
    int x, y, sx;
};
// x stays within 0..607 and y within 0..415, so every 32x64 sprite fits the 640x480 target
// unclipped. sx cycles through the eight cells. For i=5 this gives x=485, y=305, sx=160.
std::vector<SpritePos> Positions() {
    std::vector<SpritePos> p;
    for (int i = 0; i < kSprites; ++i)
        p.push_back({(i * 97) % (W - 32), (i * 61) % (H - 64), (i % 8) * 32});
    return p;
}

struct Ours {
    int32_t sheet = 0, background = 0, zoomSource = 0;
    Ours() {
        ddSetHost(nullptr);
        ddSetBitDepth(8);
        ddInit(1, W, H, 5);
        sheet = Make(256, 64, SheetPixel);
        ddSetColorKey(sheet, kKey);
        background = Make(W, H, BackgroundPixel);
        zoomSource = Make(128, 96, BackgroundPixel);
    }
    // Rows are packed at stride w, one byte per pixel as the 8-bit depth set in the constructor
    // needs, and the whole buffer is handed over with its byte count.
    template <class F>
    static int32_t Make(int w, int h, F f) {
        const int32_t s = ddCreateSurface(w, h);
        std::vector<uint8_t> px(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = f(x, y);
        ddSetSurfaceData(px.data(), int32_t(px.size()), s);
        return s;
    }
};

struct Sdl {
    // The palette is allocated in the member initializer, so it exists before the constructor
    // body's Make calls attach it to each surface.
    SDL_Palette* palette = SDL_AllocPalette(256);
    SDL_Surface *sheet, *background, *zoomSource, *back, *screen;
    Sdl() {
        std::vector<SDL_Color> colours(256);
        for (int i = 0; i < 256; ++i)
            colours[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 255};
        SDL_SetPaletteColors(palette, colours.data(), 0, 256);
        sheet = Make(256, 64, SheetPixel);
        // SDL_RLEACCEL makes SDL blit the keyed sheet through its run-length path rather than a
        // per-pixel key test.
        SDL_SetColorKey(sheet, SDL_TRUE | SDL_RLEACCEL, kKey);
        background = Make(W, H, BackgroundPixel);
        zoomSource = Make(128, 96, BackgroundPixel);
        back = Make(W, H, BackgroundPixel);
        // screen is the 32-bit target; a blit from an INDEX8 surface into it converts each index
        // through the shared palette.
        screen = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    template <class F>
    SDL_Surface* Make(int w, int h, F f) {
        // SDL rows can be padded, so pixels are addressed with s->pitch rather than w, unlike
        // Ours::Make.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(s, palette);  // one shared palette: 8-bit blits copy indices
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] = f(x, y);
        return s;
    }
};

// Function-local statics build each side once, on the first benchmark that asks, before its timed
// loop, and every later benchmark reuses the same surfaces.
Ours& OurSide() {
    static Ours o;
    return o;
}
Sdl& SdlSide() {
    static Sdl s;
    return s;
}

void SpritesOurs(benchmark::State& state) {
    Ours& o = OurSide();
    const auto pos = Positions();
    for (auto _ : state)
        for (const auto& p : pos)
            ddSafeBltFast(0, p.x, p.y, 32, 64, W, H, o.sheet, p.sx, 0, 256, 64, -1);
}
void SpritesSdl(benchmark::State& state) {
    Sdl& s = SdlSide();
    const auto pos = Positions();
    for (auto _ : state)
        for (const auto& p : pos) {
            SDL_Rect from{p.sx, 0, 32, 64}, to{p.x, p.y, 32, 64};
            // The target is the back surface, the 8-bit counterpart of surface 0; screen is kept
            // for the ARGB conversion.
            if (SDL_BlitSurface(s.sheet, &from, s.back, &to) != 0)
                state.SkipWithError(SDL_GetError());
        }
}
void OpaqueOurs(benchmark::State& state) {
    Ours& o = OurSide();
    for (auto _ : state) ddBltFast(0, 0, 0, W, H, o.background, 0, 0, 0);
}
void OpaqueSdl(benchmark::State& state) {
    Sdl& s = SdlSide();
    for (auto _ : state)
        if (SDL_BlitSurface(s.background, nullptr, s.back, nullptr) != 0)
            state.SkipWithError(SDL_GetError());
}
void StretchOurs(benchmark::State& state) {
    Ours& o = OurSide();
    // 128x96 stretched to 640x480 is exactly 5x on each axis.
    for (auto _ : state) ddBltFX(0, 0, 0, W, H, o.zoomSource, 0, 0, 128, 96, kSrcCopy, 0);
}
void StretchSdl(benchmark::State& state) {
    Sdl& s = SdlSide();
    for (auto _ : state) {
        // SDL_BlitScaled refuses indexed surfaces; this is the nearest-pixel stretch it
        // uses for equal formats.
        SDL_Rect from{0, 0, 128, 96};
        // The null destination rectangle means the whole 640x480 back surface.
        if (SDL_SoftStretch(s.zoomSource, &from, s.back, nullptr) != 0)
            state.SkipWithError(SDL_GetError());
    }
}
void PresentOurs(benchmark::State& state) {
    Ours& o = OurSide();
    std::vector<uint8_t> frame(size_t(W) * H), argb(size_t(W) * H * 4);
    // The frame is read once, outside timing, so each iteration measures only the conversion.
    ddGetSurfaceData(frame.data(), int32_t(frame.size()), o.background);
    LumablitPaletteEntry palette[256];
    // These are the same colour formulas as Sdl's palette, so both sides convert identical values.
    for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    uint32_t lut[256];
    for (auto _ : state) {
        // The table is rebuilt inside the timed loop, so its cost counts with the conversion.
        lb::PaletteToArgb(palette, lut);
        // The arguments are the source with a row stride of W bytes at 8 bits per pixel, then W by
        // H pixels, then the destination with a pitch of W*4 bytes.
        lb::ConvertToArgb(frame.data(), W, 8, W, H, lut, argb.data(), W * 4);
        benchmark::DoNotOptimize(argb.data());
    }
}
void PresentSdl(benchmark::State& state) {
    Sdl& s = SdlSide();
    for (auto _ : state) {
        if (SDL_BlitSurface(s.background, nullptr, s.screen, nullptr) != 0)
            state.SkipWithError(SDL_GetError());
        benchmark::DoNotOptimize(s.screen->pixels);
    }
}

// A whole presented frame in a window of `scale` times the picture's size, on SDL's dummy
// video driver: ours is the library's own presentation of an 8-bit frame; SDL's is its
// software renderer copying the same frame, already ARGB, from a streaming texture.
void WindowOurs(benchmark::State& state, int scale) {
    // The memory display is closed so that ddInit below can open on the window instead.
    ddQuit();
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, W, H, 0);
    if (!window) return state.SkipWithError(SDL_GetError());
    // A lambda with no captures can still read a static local, so this is how the window reaches
    // the callback.
    static SDL_Window* host;
    host = window;
    LumablitHost callbacks{};
    callbacks.sdlWindow = [](int32_t) { return static_cast<void*>(host); };
    ddSetHost(&callbacks);
    // The last two fields give the presented size, W*scale by H*scale.
    LumablitPresentation view{2, 0, 0, 0, W * scale, H * scale};
    ddSetPresentation(&view);
    if (ddInit(1, W, H, 5) != 1) {
        SDL_DestroyWindow(window);
        return state.SkipWithError("no display on the window");
    }
    SDL_SetWindowSize(window, W * scale, H * scale);  // larger than the dummy display
    LumablitPaletteEntry palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    ddSetPalette(0, ddCreatePalette(palette));
    // The frame is drawn once; the timed loop only presents it.
    ddBltFast(0, 0, 0, W, H, OurSide().background, 0, 0, 0);
    for (auto _ : state)
        if (ddAsyncUpdateWindow(0) != 1) state.SkipWithError("presenting failed");
    // Teardown runs in this order: the library lets go of the window before it is destroyed, and
    // the host and presentation are reset so that the final ddInit opens a memory display again.
    ddQuit();
    ddSetHost(nullptr);
    // view is reassigned to a value-initialized presentation and its address is passed, which
    // clears the scaled size set above.
    ddSetPresentation(&(view = LumablitPresentation{}));
    SDL_DestroyWindow(window);
    ddInit(1, W, H, 5);  // the memory display the other benchmarks draw on
}
void WindowSdl(benchmark::State& state, int scale) {
    // The window is created at full size; RenderCopy with null rectangles scales the W x H texture
    // over all of it.
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, W * scale, H * scale, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, W, H)
                                    : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
    } else {
        Sdl& s = SdlSide();
        // The ARGB frame is made once, outside timing; each iteration uploads, clears, copies and
        // presents it.
        SDL_BlitSurface(s.background, nullptr, s.screen, nullptr);
        for (auto _ : state) {
            SDL_UpdateTexture(texture, nullptr, s.screen->pixels, s.screen->pitch);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    }
    // Any of the three can be null after an early failure, so each is checked and destroyed in
    // reverse order of creation.
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
}

// Each benchmark's CPU time per iteration, by name: the mean of its repetitions when the
// library computes one (with --benchmark_report_aggregates_only only the aggregates come),
// else its run. Benchmarks that stopped with an error keep their message instead.
class Collector : public benchmark::ConsoleReporter {
public:
    // Both maps are keyed by the registered name, such as "sprites/ours".
    std::map<std::string, double> times;
    std::map<std::string, std::string> errors;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.str();
            if (r.error_occurred) errors[name] = r.error_message;
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean") {
                // No benchmark here sets a time unit, so every stored time shares one unit and the
                // ratios compare like with like.
                times[name] = r.GetAdjustedCPUTime();
                means_.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !means_.count(name))
                times[name] = r.GetAdjustedCPUTime();
        }
        // The base class still prints the usual table.
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> means_;
};

}  // namespace

int main(int argc, char** argv) {
    // Overwrite is 1, so the dummy driver is forced even when a display exists, and the window
    // benchmarks run anywhere.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The error text is captured now, because later SDL calls may replace it.
    const std::string noVideo = video ? "" : std::string("no video: ") + SDL_GetError();
    const char* pairs[] = {"sprites", "opaque", "stretch", "present", "window/2", "window/3"};
    benchmark::RegisterBenchmark("sprites/ours", SpritesOurs);
    benchmark::RegisterBenchmark("sprites/sdl", SpritesSdl);
    benchmark::RegisterBenchmark("opaque/ours", OpaqueOurs);
    benchmark::RegisterBenchmark("opaque/sdl", OpaqueSdl);
    benchmark::RegisterBenchmark("stretch/ours", StretchOurs);
    benchmark::RegisterBenchmark("stretch/sdl", StretchSdl);
    benchmark::RegisterBenchmark("present/ours", PresentOurs);
    benchmark::RegisterBenchmark("present/sdl", PresentSdl);
    if (video) {
        // The window pairs are registered only when video came up; the scale is passed through to
        // the benchmark function as its extra argument.
        for (int scale : {2, 3}) {
            const std::string n = std::to_string(scale);
            benchmark::RegisterBenchmark(("window/" + n + "/ours").c_str(), WindowOurs, scale);
            benchmark::RegisterBenchmark(("window/" + n + "/sdl").c_str(), WindowSdl, scale);
        }
    }
    benchmark::Initialize(&argc, argv);
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nours / SDL (CPU time ratio, lower is faster):\n");
    for (const char* p : pairs) {
        const std::string ours = std::string(p) + "/ours", sdl = std::string(p) + "/sdl";
        const auto ourTime = reporter.times.find(ours), sdlTime = reporter.times.find(sdl);
        const auto ourError = reporter.errors.find(ours), sdlError = reporter.errors.find(sdl);
        // A ratio needs both times and a positive SDL time. For example, 0.8 / 1.6 prints 0.500.
        if (ourTime != reporter.times.end() && sdlTime != reporter.times.end() &&
            sdlTime->second > 0)
            std::printf("  %-8s %.3f\n", p, ourTime->second / sdlTime->second);
        else if (ourError != reporter.errors.end() || sdlError != reporter.errors.end())
            std::printf("  %-8s (not run: %s)\n", p,
                        (ourError != reporter.errors.end() ? ourError : sdlError)->second.c_str());
        else if (!video && std::strncmp(p, "window", 6) == 0)
            std::printf("  %-8s (not run: %s)\n", p, noVideo.c_str());
        // Otherwise the filter left the pair out.
    }
    // This closes whichever display is open last, the memory one restored by WindowOurs or the one
    // OurSide opened.
    ddQuit();
    benchmark::Shutdown();
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
