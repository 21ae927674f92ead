// The display in a real window: what setting it up and presenting cost with the library's
// renderer, beside the earlier path (SDL's accelerated renderer scaling a 640x480 texture) on
// the same window, and the pacing of presented frames: the interval between frames presented with
// ddUpdateWindow over a few hundred frames (mean, p50, p99, max), in the display's refresh
// periods, which is what the wait keeps them to.
//
//   bench_pacing [--frames N] [--work-us N] [--delay-ms N] [--scale N] [--busy N]
//
// Each paced frame spins for --work-us microseconds (the drawing), sleeps --delay-ms (the
// game's frame wait), then presents. --busy N runs N spinning threads beside it (load on every
// core). Without DISPLAY (or WAYLAND_DISPLAY) SDL's dummy video driver is used. No figure is
// checked: the program prints them.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "lumablit.h"

namespace {

constexpr int W = 640, H = 480;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Options {
    int frames = 300;
    int workUs = 1000;
    int delayMs = 0;
    int scale = 2;
    int busy = 0;
    int presents = 100;  // frames timed for the presenting cost
};

bool ParseArgs(int argc, char** argv, Options& o) {
    const std::map<std::string, int*> flags = {
        {"--frames", &o.frames}, {"--work-us", &o.workUs}, {"--delay-ms", &o.delayMs},
        {"--scale", &o.scale},   {"--busy", &o.busy},      {"--presents", &o.presents},
    };
    for (int i = 1; i < argc; ++i) {
        const auto f = flags.find(argv[i]);
        if (f == flags.end() || i + 1 >= argc) return false;
        *f->second = std::atoi(argv[++i]);
    }
    return o.frames >= 2 && o.workUs >= 0 && o.delayMs >= 0 && o.scale >= 1 && o.busy >= 0 &&
           o.presents >= 1;
}

void Spin(int us) {
    const auto end = Clock::now() + std::chrono::microseconds(us);
    while (Clock::now() < end) {
    }
}

SDL_Window* gWindow = nullptr;

// The library's display on a new window of scale times the picture's size, with a frame drawn.
bool OpenDisplay(int scale, double& initMs) {
    gWindow = SDL_CreateWindow("bench_pacing", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W, H,
                               SDL_WINDOW_SHOWN);
    if (!gWindow) return false;
    LumablitHost host{};
    host.sdlWindow = [](int32_t) { return static_cast<void*>(gWindow); };
    ddSetHost(&host);
    LumablitPresentation view{2, 0, 0, 0, W * scale, H * scale};
    ddSetPresentation(&view);
    const auto start = Clock::now();
    const bool up = ddInit(1, W, H, 4) == 1;
    initMs = MsSince(start);
    if (!up) return false;
    LumablitPaletteEntry palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    for (int y = 0; y < H; y += 16) ddFillRect(0, 0, y, W, y + 16, (y / 16) * 8);
    return true;
}

void CloseDisplay() {
    ddQuit();
    ddSetHost(nullptr);
    if (gWindow) SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
}

std::string RendererName() {
    SDL_RendererInfo info{};
    SDL_Renderer* r = gWindow ? SDL_GetRenderer(gWindow) : nullptr;
    return r && SDL_GetRendererInfo(r, &info) == 0 ? info.name : "none";
}

struct SetUp {
    bool ran = false;
    std::string renderer;
    double initMs = 0, firstMs = 0, presentMs = 0;
};

// The library: ddInit, the first presented frame and the mean of the next ones, without the
// refresh wait.
SetUp MeasureOurs(const Options& o) {
    SetUp s;
    if (OpenDisplay(o.scale, s.initMs)) {
        s.renderer = RendererName();
        auto start = Clock::now();
        s.ran = ddAsyncUpdateWindow(0) == 1;
        s.firstMs = MsSince(start);
        start = Clock::now();
        for (int i = 0; i < o.presents && s.ran; ++i) s.ran = ddAsyncUpdateWindow(0) == 1;
        s.presentMs = MsSince(start) / o.presents;
    }
    CloseDisplay();
    return s;
}

// The same in SDL's own calls as the library made them before: an accelerated (OpenGL)
// renderer on the window, a 640x480 streaming texture that it scales to the window's logical
// size, and each frame's converted pixels written into it.
SetUp MeasureEarlierPath(const Options& o) {
    SetUp s;
    SDL_Window* window = SDL_CreateWindow("bench_pacing", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, W, H, SDL_WINDOW_SHOWN);
    if (!window) return s;
    SDL_SetWindowSize(window, W * o.scale, H * o.scale);
    const auto begin = Clock::now();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_Texture* texture = nullptr;
    if (renderer) {
        SDL_RenderSetLogicalSize(renderer, W, H);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    W, H);
    }
    s.initMs = MsSince(begin);
    SDL_RendererInfo info{};
    if (texture && SDL_GetRendererInfo(renderer, &info) == 0) {
        s.renderer = info.name;
        std::vector<uint32_t> frame(size_t(W) * H);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = 0xFF000000u | uint32_t(i * 2654435761u);
        const auto present = [&] {
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
            for (int y = 0; y < H; ++y)
                std::memcpy(static_cast<uint8_t*>(pixels) + size_t(y) * pitch,
                            frame.data() + size_t(y) * W, size_t(W) * 4);
            SDL_UnlockTexture(texture);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            return true;
        };
        auto start = Clock::now();
        s.ran = present();
        s.firstMs = MsSince(start);
        start = Clock::now();
        for (int i = 0; i < o.presents && s.ran; ++i) s.ran = present();
        s.presentMs = MsSince(start) / o.presents;
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return s;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t i = size_t(std::ceil(p * double(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: bench_pacing [--frames N>=2] [--work-us N] [--delay-ms N] "
                     "[--scale N>=1] [--busy N] [--presents N>=1]\n");
        return 2;
    }
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::printf("no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(0, &mode);
    const double periodMs = 1000.0 / (mode.refresh_rate > 0 ? mode.refresh_rate : 60);
    std::printf("video driver %s, display %dx%d, refresh %d Hz reported, period %.3f ms\n",
                SDL_GetCurrentVideoDriver(), mode.w, mode.h, mode.refresh_rate, periodMs);

    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    for (int i = 0; i < o.busy; ++i)
        busy.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });

    // Ours first: the earlier path loads OpenGL's libraries once, and ours must not find them.
    const SetUp ours = MeasureOurs(o);
    const SetUp earlier = MeasureEarlierPath(o);
    std::printf("\nset-up and presenting in a %dx%d window, %d busy threads\n", W * o.scale,
                H * o.scale, o.busy);
    std::printf("  %-36s %12s %12s %8s\n", "", "ours", "earlier", "ratio");
    std::printf("  %-36s %12s %12s\n", "renderer", ours.renderer.c_str(),
                earlier.ran ? earlier.renderer.c_str() : "(none)");
    const auto row = [&](const char* what, double a, double b) {
        if (earlier.ran)
            std::printf("  %-36s %12.2f %12.2f %8.3f\n", what, a, b, b > 0 ? a / b : 0.0);
        else std::printf("  %-36s %12.2f %12s\n", what, a, "-");
    };
    if (ours.ran) {
        row("ddInit / renderer set-up (ms)", ours.initMs, earlier.initMs);
        row("first frame presented (ms)", ours.firstMs, earlier.firstMs);
        row("frame presented, no wait (ms, mean)", ours.presentMs, earlier.presentMs);
    } else {
        std::printf("  (the library's display did not come up: %s)\n", SDL_GetError());
    }

    double initMs = 0;
    if (!OpenDisplay(o.scale, initMs)) {
        std::printf("no display on the window: %s\n", SDL_GetError());
        stop = true;
        for (auto& t : busy) t.join();
        return 1;
    }
    // ddUpdateWindow is the refresh wait and the presentation; the two halves are timed apart
    // on the counter the wait itself reads.
    const double counterMs = 1000.0 / double(SDL_GetPerformanceFrequency());
    const uint64_t period = uint64_t(periodMs / counterMs);
    std::vector<double> reached, shown, late;
    uint64_t lastReached = 0, lastShown = 0;
    for (int i = 0; i <= o.frames; ++i) {
        Spin(o.workUs);
        if (o.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
        ddWaitVBBegin();
        const uint64_t r = SDL_GetPerformanceCounter();
        ddAsyncUpdateWindow(0);
        const uint64_t p = SDL_GetPerformanceCounter();
        if (i > 0) {
            reached.push_back(double(r - lastReached) * counterMs);
            shown.push_back(double(p - lastShown) * counterMs);
            late.push_back(double(r % period) * counterMs);
        }
        lastReached = r;
        lastShown = p;
    }
    CloseDisplay();
    stop = true;
    for (auto& t : busy) t.join();

    std::printf("\npacing: %zu frames, work %d us, delay %d ms, %d busy threads\n", reached.size(),
                o.workUs, o.delayMs, o.busy);
    std::printf("  %-34s %9s %9s %9s %9s\n", "", "mean", "p50", "p99", "max");
    const auto stats = [](const char* what, const std::vector<double>& v, double unit) {
        double sum = 0;
        for (double x : v) sum += x;
        std::printf("  %-34s %9.3f %9.3f %9.3f %9.3f\n", what, sum / double(v.size()) / unit,
                    Percentile(v, 0.50) / unit, Percentile(v, 0.99) / unit,
                    *std::max_element(v.begin(), v.end()) / unit);
    };
    stats("refresh to refresh (ms)", reached, 1);
    stats("refresh to refresh (periods)", reached, periodMs);
    stats("wake-up after the refresh (ms)", late, 1);
    stats("presented to presented (ms)", shown, 1);
    stats("presented to presented (periods)", shown, periodMs);
    std::map<long, int> byPeriods;
    for (double v : reached) ++byPeriods[std::lround(v / periodMs)];
    std::printf("  frames by periods from the last:");
    for (const auto& [periods, count] : byPeriods) std::printf(" %ld: %d", periods, count);
    std::printf("\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
