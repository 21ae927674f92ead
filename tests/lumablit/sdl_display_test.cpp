// The SDL display device on SDL's dummy and offscreen video drivers: full screen covers the
// display and scales with nearest pixels, windowed sets the client size, ddQuit gives the
// window back, and the window is drawn without OpenGL.
#include <SDL.h>

#include <algorithm>
#include <string>

#include "lumablit_diag.h"
#include "support.h"

using namespace lbtest;

namespace {

constexpr int32_t kHwnd = 7;
SDL_Window* gWindow = nullptr;

class SdlDisplay : public ::testing::Test {
protected:
    void SetUp() override { Open("dummy"); }
    void Open(const char* driver) {
        SDL_setenv("SDL_VIDEODRIVER", driver, 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        gWindow = SDL_CreateWindow("test", 10, 20, 800, 600, SDL_WINDOW_SHOWN);
        ASSERT_NE(gWindow, nullptr) << SDL_GetError();
        gLog = HostLog{};
        LumablitHost host = RecordingHost();
        host.sdlWindow = [](int32_t w) -> void* { return w == kHwnd ? gWindow : nullptr; };
        ddSetHost(&host);
        ddSetBitDepth(8);
    }
    void TearDown() override {
        ddQuit();
        ddSetHost(nullptr);
        if (gWindow) SDL_DestroyWindow(gWindow);
        gWindow = nullptr;
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    static void ExpectWindowGivenBack() {
        int w = 0, h = 0;
        SDL_GetWindowSize(gWindow, &w, &h);
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
        EXPECT_EQ(SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    }
};

TEST_F(SdlDisplay, FullScreenCoversTheDisplayWithNearestPixelsAndQuitGivesTheWindowBack) {
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    ASSERT_EQ(ddInit(kHwnd, 640, 480, 5), 1);
    int w = 0, h = 0;
    SDL_GetWindowSize(gWindow, &w, &h);
    EXPECT_EQ(w, bounds.w);
    EXPECT_EQ(h, bounds.h);
    EXPECT_NE(SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_Renderer* renderer = SDL_GetRenderer(gWindow);
    ASSERT_NE(renderer, nullptr);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    EXPECT_EQ(lw, 640);
    EXPECT_EQ(lh, 480);

    // Left half entry 1 (red), right half entry 2 (blue): with nearest pixels the screen
    // holds the two colours only, meeting at the scaled middle, none mixed.
    std::vector<LumablitPaletteEntry> pal(256, LumablitPaletteEntry{0, 0, 0, 0});
    pal[1] = {255, 0, 0, 0};
    pal[2] = {0, 0, 255, 0};
    const int32_t palette = ddCreatePalette(pal.data());
    ASSERT_EQ(ddSetPalette(0, palette), 1);
    ASSERT_EQ(ddFillRect(0, 0, 0, 320, 480, 1), 1);
    ASSERT_EQ(ddFillRect(0, 320, 0, 640, 480, 2), 1);
    ASSERT_EQ(ddUpdateWindow(0), 1);
    int ow = 0, oh = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &ow, &oh), 0);
    std::vector<uint32_t> screen(size_t(ow) * oh);
    SDL_Rect all{0, 0, ow, oh};
    SDL_RenderSetLogicalSize(renderer, 0, 0);  // read the whole output, borders included
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, screen.data(), ow * 4),
              0)
        << SDL_GetError();
    SDL_RenderSetLogicalSize(renderer, 640, 480);
    const int row = oh / 2;
    int reds = 0, blues = 0, others = 0, lastRed = -1;
    for (int x = 0; x < ow; ++x) {
        const uint32_t p = screen[size_t(row) * ow + x] & 0xFFFFFF;
        if (p == 0xFF0000) {
            ++reds;
            lastRed = x;
        } else if (p == 0x0000FF) {
            ++blues;
        } else {
            ++others;
        }
    }
    const double scale = std::min(ow / 640.0, oh / 480.0);
    EXPECT_EQ(others, ow - int(640 * scale + 0.5)) << "only the side borders are neither colour";
    EXPECT_NEAR(reds, 320 * scale, 1.0);
    EXPECT_NEAR(blues, 320 * scale, 1.0);
    EXPECT_NEAR(lastRed, ow / 2.0 - 1, 1.0);

    EXPECT_EQ(ddQuit(), 1);
    ExpectWindowGivenBack();
    ddReleasePalette(palette);
}

TEST_F(SdlDisplay, WindowedClientAreaIsTheRequestedSizeUntilQuit) {
    ASSERT_EQ(ddInit(kHwnd, 640, 480, 4), 1);
    int w = 0, h = 0;
    SDL_GetWindowSize(gWindow, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(ddFillRect(0, 0, 0, 640, 480, 0x00FF00), 1);
    EXPECT_EQ(ddUpdateWindow(0), 1);
    EXPECT_EQ(ddQuit(), 1);
    ExpectWindowGivenBack();
}

// The colour (0xRRGGBB) of the window's middle pixel, as the renderer shows a 640x480 picture.
uint32_t MiddleOfTheWindow(SDL_Renderer* renderer) {
    int ow = 0, oh = 0;
    EXPECT_EQ(SDL_GetRendererOutputSize(renderer, &ow, &oh), 0);
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_Rect at{ow / 2, oh / 2, 1, 1};
    uint32_t p = 0;
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
    SDL_RenderSetLogicalSize(renderer, 640, 480);
    return p & 0xFFFFFF;
}

// The window shows each frame straight from the surface it was drawn in; the primary is not
// copied to, and a repaint shows the last frame presented, not what has been drawn since.
TEST_F(SdlDisplay, TheWindowShowsEachPresentedFrameWithoutCopyingIt) {
    ASSERT_EQ(ddInit(kHwnd, 640, 480, 4), 1);
    SDL_Renderer* renderer = SDL_GetRenderer(gWindow);
    ASSERT_NE(renderer, nullptr);
    auto middle = [&] { return MiddleOfTheWindow(renderer); };
    const int32_t copies = lumablitPrimaryCopies();
    const int32_t red = ddColor(0x0000FF), blue = ddColor(0xFF0000);
    for (int32_t colour : {red, blue}) {
        ASSERT_EQ(ddFillRect(0, 0, 0, 640, 480, colour), 1);
        ASSERT_EQ(ddUpdateWindow(0), 1);
        EXPECT_EQ(middle(), colour == red ? 0xFF0000u : 0x0000FFu);
    }
    ASSERT_EQ(ddFillRect(0, 0, 0, 640, 480, red), 1);
    LumablitPresentation p{};
    ASSERT_EQ(ddGetPresentation(&p), 1);
    ASSERT_EQ(ddSetPresentation(&p), 1);  // shows the last frame again
    EXPECT_EQ(middle(), 0x0000FFu);
    EXPECT_EQ(lumablitPrimaryCopies(), copies);
    const LumablitPresentation asTheFlagsSay{};  // the choice outlives the display
    ddSetPresentation(&asTheFlagsSay);
}

// What the window shows besides frames: a calmed flash stays calmed and a picture shown in the
// frame's place stays shown when a change of scaling draws the window again.
TEST_F(SdlDisplay, ACalmedFlashAndAShownPictureOutliveARepaint) {
    ASSERT_EQ(ddInit(kHwnd, 640, 480, 5), 1);
    SDL_Renderer* renderer = SDL_GetRenderer(gWindow);
    ASSERT_NE(renderer, nullptr);
    auto middle = [&] { return MiddleOfTheWindow(renderer); };
    LumablitPresentation p{};
    auto rescale = [&] {
        ASSERT_EQ(ddGetPresentation(&p), 1);
        p.integerScale = !p.integerScale;
        ASSERT_EQ(ddSetPresentation(&p), 1);
    };
    std::vector<LumablitPaletteEntry> pal(256, LumablitPaletteEntry{0, 0, 0, 0});
    pal[1] = {255, 255, 255, 0};
    pal[2] = {0, 200, 0, 0};
    const int32_t palette = ddCreatePalette(pal.data());
    ASSERT_EQ(ddSetPalette(0, palette), 1);
    ddSetCalmFlashes(1);
    ASSERT_EQ(ddFillRect(0, 0, 0, 640, 480, 1), 1);
    ASSERT_EQ(ddUpdateWindow(0), 1);
    EXPECT_EQ(middle(), 0x5F5F5Fu) << "white at 3/8";
    rescale();
    EXPECT_EQ(middle(), 0x5F5F5Fu) << "still calmed after the repaint";

    std::vector<uint8_t> picture(size_t(640) * 480, 2);
    ASSERT_EQ(ddShowPicture(picture.data(), 640, 480, nullptr), 1);
    EXPECT_EQ(middle(), 0x00C800u);
    rescale();
    EXPECT_EQ(middle(), 0x00C800u) << "the picture, not the frame, after the repaint";
    ddSetCalmFlashes(0);
    ddQuit();
    const LumablitPresentation asTheFlagsSay{};
    ddSetPresentation(&asTheFlagsSay);
    ddReleasePalette(palette);
}

TEST_F(SdlDisplay, TheLibraryOwnsItsRendererAndMapsTheWindowWhileItsDisplayIsUp) {
    float px = -1, py = -1;
    int32_t wx = -1, wy = -1;
    EXPECT_EQ(ddWindowToPicture(10, 10, &px, &py), 0);
    EXPECT_EQ(SDL_GetRenderer(gWindow), nullptr);

    // Windowed, then widened: the picture keeps its size between black borders.
    ASSERT_EQ(ddInit(kHwnd, 640, 480, 4), 1);
    EXPECT_NE(SDL_GetRenderer(gWindow), nullptr);
    SDL_SetWindowSize(gWindow, 1000, 480);
    const struct {
        int32_t wx, wy;
        float px, py;
    } toPicture[] = {
        {180, 0, 0, 0},      {500, 240, 320, 240}, {819, 479, 639, 479},
        {0, 100, -180, 100}, {999, 5, 819, 5},
    };
    for (const auto& c : toPicture) {
        SCOPED_TRACE(testing::Message() << c.wx << "," << c.wy);
        ASSERT_EQ(ddWindowToPicture(c.wx, c.wy, &px, &py), 1);
        EXPECT_FLOAT_EQ(px, c.px);
        EXPECT_FLOAT_EQ(py, c.py);
    }
    ASSERT_EQ(ddPictureToWindow(0.5f, 0.5f, &wx, &wy), 1);
    EXPECT_EQ(wx, 180);
    EXPECT_EQ(wy, 0);
    ASSERT_EQ(ddPictureToWindow(639.5f, 479.5f, &wx, &wy), 1);
    EXPECT_EQ(wx, 819);
    EXPECT_EQ(wy, 479);
    ddQuit();
    EXPECT_EQ(SDL_GetRenderer(gWindow), nullptr) << "the renderer goes with the display";
    EXPECT_EQ(ddWindowToPicture(10, 10, &px, &py), 0);

    // Full screen: scaled to the display.
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    ASSERT_EQ(ddInit(kHwnd, 640, 480, 5), 1);
    const float scale = std::min(bounds.w / 640.0f, bounds.h / 480.0f);
    const float left = (bounds.w - 640 * scale) / 2, top = (bounds.h - 480 * scale) / 2;
    ASSERT_EQ(ddWindowToPicture(bounds.w / 2, bounds.h / 2, &px, &py), 1);
    EXPECT_NEAR(px, (bounds.w / 2 - left) / scale, 0.01);
    EXPECT_NEAR(py, (bounds.h / 2 - top) / scale, 0.01);
    ASSERT_EQ(ddPictureToWindow(100.5f, 50.5f, &wx, &wy), 1);
    EXPECT_EQ(wx, int32_t(left + 100.5f * scale));
    EXPECT_EQ(wy, int32_t(top + 50.5f * scale));
}

// At 2.25 times, every ninth output column (and row) has its centre exactly on the boundary
// of two source pixels: each output pixel shows the source pixel under its centre, the later
// one on a boundary, floor((i + 1/2) * 640 / 1440), in every column and row.
TEST_F(SdlDisplay, EachWindowPixelShowsThePicturePixelUnderItsCentre) {
    LumablitPresentation view{2, 0, 0, 0, 0, 0};  // the 8-bit display in a window
    ASSERT_EQ(ddSetPresentation(&view), 1);
    const bool up = ddInit(kHwnd, 640, 480, 5) == 1;
    ASSERT_EQ(ddSetPresentation(&(view = LumablitPresentation{})), 1);
    ASSERT_TRUE(up);
    SDL_SetWindowSize(gWindow, 1440, 1080);
    std::vector<LumablitPaletteEntry> pal(256);
    for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
    const int32_t palette = ddCreatePalette(pal.data());
    ASSERT_EQ(ddSetPalette(0, palette), 1);
    SDL_Renderer* renderer = SDL_GetRenderer(gWindow);
    const auto colourOf = [&](int index) {
        return uint32_t(pal[index].red) << 16 | uint32_t(pal[index].green) << 8 | pal[index].blue;
    };
    const auto screen = [&](int x, int y, int w, int h) {
        std::vector<uint32_t> px(size_t(w) * h);
        SDL_Rect r{x, y, w, h};
        SDL_RenderSetLogicalSize(renderer, 0, 0);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0)
            << SDL_GetError();
        SDL_RenderSetLogicalSize(renderer, 640, 480);
        for (uint32_t& p : px) p &= 0xFFFFFF;
        return px;
    };
    const auto source = [](int i, int out, int size) { return (2 * i + 1) * size / (2 * out); };

    for (int x = 0; x < 640; ++x) ddFillRect(0, x, 0, x + 1, 480, x % 250 + 1);
    ASSERT_EQ(ddUpdateWindow(0), 1);
    const std::vector<uint32_t> row = screen(0, 500, 1440, 1);
    int wrong = 0;
    for (int i = 0; i < 1440; ++i) wrong += row[i] != colourOf(source(i, 1440, 640) % 250 + 1);
    EXPECT_EQ(wrong, 0) << "columns showing another source column";

    for (int y = 0; y < 480; ++y) ddFillRect(0, 0, y, 640, y + 1, y % 250 + 1);
    ASSERT_EQ(ddUpdateWindow(0), 1);
    const std::vector<uint32_t> column = screen(700, 0, 1, 1080);
    wrong = 0;
    for (int j = 0; j < 1080; ++j) wrong += column[j] != colourOf(source(j, 1080, 480) % 250 + 1);
    EXPECT_EQ(wrong, 0) << "rows showing another source row";
    ddReleasePalette(palette);
}

TEST_F(SdlDisplay, AWindowWithSomeoneElsesRendererIsRefused) {
    SDL_Renderer* other = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    EXPECT_EQ(ddInit(kHwnd, 640, 480, 4), 0);
    ASSERT_EQ(gLog.boxes.size(), 1u);
    EXPECT_EQ(gLog.boxes[0].first, "Error in DirectDraw Create");
    EXPECT_EQ(SDL_GetRenderer(gWindow), other) << "left alone";
    SDL_DestroyRenderer(other);
}

// SDL's offscreen driver, which has OpenGL (through EGL) where the system does.
class OffscreenDisplay : public SdlDisplay {
protected:
    void SetUp() override { Open("offscreen"); }
    static std::string RendererName() {
        SDL_RendererInfo info{};
        SDL_Renderer* renderer = SDL_GetRenderer(gWindow);
        if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "";
        return info.name;
    }
};

// The picture reaches the window through SDL's software renderer on the window's own
// framebuffer: no OpenGL is set up and the window is not made again for it.
TEST_F(OffscreenDisplay, TheWindowShowsThePictureWithoutOpenGl) {
    ASSERT_EQ(ddInit(kHwnd, 640, 480, 4), 1);
    EXPECT_EQ(RendererName(), "software");
    EXPECT_EQ(SDL_GetWindowFlags(gWindow) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_EQ(ddFillRect(0, 0, 0, 640, 480, 3), 1);
    EXPECT_EQ(ddUpdateWindow(0), 1);
}

// SDL_RENDER_DRIVER (here set as the hint it stands for) still picks the renderer.
TEST_F(OffscreenDisplay, ARendererNamedInTheEnvironmentIsUsed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the system's OpenGL driver keeps memory the leak checker reports";
#endif
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* gl = probe ? SDL_CreateRenderer(probe, -1, 0) : nullptr;
    SDL_RendererInfo info{};
    const bool haveGl =
        gl && SDL_GetRendererInfo(gl, &info) == 0 && std::string(info.name) == "opengl";
    if (gl) SDL_DestroyRenderer(gl);
    if (probe) SDL_DestroyWindow(probe);
    if (!haveGl) GTEST_SKIP() << "no OpenGL renderer on this system";
    ASSERT_EQ(ddInit(kHwnd, 640, 480, 4), 1);
    EXPECT_EQ(RendererName(), "opengl");
}

}  // namespace
