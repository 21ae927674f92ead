// The cursor on the SDL backend (SDL's dummy video driver): window pixels become game pixels
// through the executable's picture mapping, else by stretching the window over 640x480; and
// the same with the graphics library's own mapping before, during and after its display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>

#include "lumablit.h"
#include "platform/lifecycle.h"

namespace {

struct Point {
    int32_t x, y;
};

class SdlCursor : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!PlatformOpen(PlatformOptions{})) GTEST_SKIP() << "no SDL video";
        window_ = static_cast<SDL_Window*>(PlatformSdlWindow(BattleFiledHwnd()));
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        ddQuit();
        ddSetHost(nullptr);
        PlatformSetPictureMapping({});
        PlatformClose();
    }
    // The pointer moves to a window pixel, as the window system would report it.
    void MovePointer(int wx, int wy) {
        SDL_WarpMouseInWindow(window_, wx, wy);
        SDL_Delay(2);  // the backend reads events at most once a millisecond
    }
    static Point Cursor() {
        Point p{-1, -1};
        EXPECT_TRUE(GetCursorPos(&p.x, &p.y));
        return p;
    }
    Point Pointer() const {
        int wx = -1, wy = -1;
        SDL_GetMouseState(&wx, &wy);
        return {wx, wy};
    }
    // Window pixel -> game pixel, and game pixel -> where SetCursorPos puts the pointer.
    struct Case {
        Point window, game;
    };
    void ExpectPointerMaps(const Case* cases, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(testing::Message() << "window " << c.window.x << "," << c.window.y);
            MovePointer(c.window.x, c.window.y);
            const Point p = Cursor();
            EXPECT_EQ(p.x, c.game.x);
            EXPECT_EQ(p.y, c.game.y);
        }
    }
    void ExpectSetCursorPutsPointer(Point game, Point window) {
        SCOPED_TRACE(testing::Message() << "game " << game.x << "," << game.y);
        ASSERT_TRUE(SetCursorPos(game.x, game.y));
        EXPECT_EQ(Pointer().x, window.x);
        EXPECT_EQ(Pointer().y, window.y);
        const Point p = Cursor();
        EXPECT_EQ(p.x, game.x) << "reads back exactly until the pointer moves";
        EXPECT_EQ(p.y, game.y);
    }
    void Resize(int w, int h) {
        SDL_SetWindowSize(window_, w, h);
        int cw = 0, ch = 0;
        SDL_GetWindowSize(window_, &cw, &ch);
        ASSERT_EQ(cw, w);
        ASSERT_EQ(ch, h);
    }
    // The graphics library's own mapping, as the executable wires it.
    static void WireGraphicsLibrary() {
        LumablitHost host{};
        host.sdlWindow = [](int32_t hwnd) { return PlatformSdlWindow(hwnd); };
        ddSetHost(&host);
        PlatformSetPictureMapping({
            [](int32_t wx, int32_t wy, float& px, float& py) {
                return ddWindowToPicture(wx, wy, &px, &py) == 1;
            },
            [](float px, float py, int32_t& wx, int32_t& wy) {
                return ddPictureToWindow(px, py, &wx, &wy) == 1;
            },
        });
    }
    SDL_Window* window_ = nullptr;
};

TEST_F(SdlCursor, WithoutAMappingTheWindowIsStretchedOverTheGame) {
    const Case at640[] = {{{0, 0}, {0, 0}}, {{320, 240}, {320, 240}}, {{639, 479}, {639, 479}}};
    ExpectPointerMaps(at640, std::size(at640));
    ExpectSetCursorPutsPointer({100, 200}, {100, 200});

    Resize(1280, 960);
    const Case at1280[] = {{{0, 0}, {0, 0}}, {{641, 3}, {320, 1}}, {{1279, 959}, {639, 479}}};
    ExpectPointerMaps(at1280, std::size(at1280));
    ExpectSetCursorPutsPointer({10, 20}, {21, 41});

    // A mapping that cannot answer (no display up) counts as none.
    PlatformSetPictureMapping({[](int32_t, int32_t, float&, float&) { return false; },
                               [](float, float, int32_t&, int32_t&) { return false; }});
    ExpectPointerMaps(at1280, std::size(at1280));
    ExpectSetCursorPutsPointer({10, 20}, {21, 41});
}

TEST_F(SdlCursor, TheMappingDecidesAndBordersCountAsTheEdge) {
    // A picture twice the size, 100 pixels in from the window's left edge.
    PlatformSetPictureMapping({
        [](int32_t wx, int32_t wy, float& px, float& py) {
            px = (static_cast<float>(wx) - 100) / 2;
            py = static_cast<float>(wy) / 2;
            return true;
        },
        [](float px, float py, int32_t& wx, int32_t& wy) {
            wx = static_cast<int32_t>(px * 2 + 100);
            wy = static_cast<int32_t>(py * 2);
            return true;
        },
    });
    const Case cases[] = {
        {{300, 140}, {100, 70}}, {{101, 1}, {0, 0}},       {{99, 30}, {0, 15}},  // left border
        {{0, 0}, {0, 0}},        {{639, 479}, {269, 239}},
    };
    ExpectPointerMaps(cases, std::size(cases));
    ExpectSetCursorPutsPointer({10, 20}, {121, 41});
    ExpectSetCursorPutsPointer({0, 0}, {101, 1});
}

// Wired as the executable wires it.
TEST_F(SdlCursor, TheGraphicsLibraryMapsWhileItsDisplayIsUp) {
    WireGraphicsLibrary();

    const Case before[] = {{{5, 6}, {5, 6}}, {{639, 479}, {639, 479}}};
    ExpectPointerMaps(before, std::size(before));
    ExpectSetCursorPutsPointer({100, 200}, {100, 200});

    // Full screen: the picture scaled to the display, borders where the shapes differ.
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    ddSetBitDepth(8);
    ASSERT_EQ(ddInit(BattleFiledHwnd(), 640, 480, 5), 1);
    const double scale = std::min(bounds.w / 640.0, bounds.h / 480.0);
    const int left = static_cast<int>((bounds.w - 640 * scale) / 2);
    const int top = static_cast<int>((bounds.h - 480 * scale) / 2);
    auto window = [&](double gx, double gy) {
        return Point{left + static_cast<int>(gx * scale), top + static_cast<int>(gy * scale)};
    };
    const Case full[] = {
        {window(0, 0), {0, 0}},
        {window(320.5, 240.5), {320, 240}},
        {window(639.5, 479.5), {639, 479}},
        {{bounds.w - 1, bounds.h - 1}, {639, 479}},
    };
    ExpectPointerMaps(full, std::size(full));
    ExpectSetCursorPutsPointer({320, 240}, window(320.5, 240.5));
    ExpectSetCursorPutsPointer({0, 479}, window(0.5, 479.5));
    ddQuit();

    // Windowed, then the window grows wider: black borders left and right.
    ASSERT_EQ(ddInit(BattleFiledHwnd(), 640, 480, 4), 1);
    Resize(1000, 480);
    const Case bordered[] = {
        {{180, 0}, {0, 0}},    {{500, 240}, {320, 240}}, {{819, 479}, {639, 479}},
        {{20, 100}, {0, 100}}, {{990, 100}, {639, 100}},  // on the borders
    };
    ExpectPointerMaps(bordered, std::size(bordered));
    ExpectSetCursorPutsPointer({0, 0}, {180, 0});
    ddQuit();

    // The window is given back at 640x480; no display maps it one to one again.
    ExpectPointerMaps(before, std::size(before));
}

// The game's full-screen display shown in a window chosen by the program, then resized,
// scaled by whole multiples, switched to full screen and back.
TEST_F(SdlCursor, TheMappingFollowsResizeViewAndIntegerScale) {
    WireGraphicsLibrary();
    LumablitPresentation p{};
    p.view = 2;
    p.windowW = 800;
    p.windowH = 600;
    p.windowX = p.windowY = INT32_MIN;  // centred
    ASSERT_EQ(ddSetPresentation(&p), 1);
    ddSetBitDepth(8);
    ASSERT_EQ(ddInit(BattleFiledHwnd(), 640, 480, 5), 1);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    const Case at800[] = {{{0, 0}, {0, 0}}, {{400, 300}, {320, 240}}, {{799, 599}, {639, 479}}};
    ExpectPointerMaps(at800, std::size(at800));

    // Wider: scaled 1.25 between borders 100 pixels wide.
    Resize(1000, 600);
    const Case wide[] = {{{100, 0}, {0, 0}}, {{500, 300}, {320, 240}}, {{50, 300}, {0, 240}}};
    ExpectPointerMaps(wide, std::size(wide));
    ExpectSetCursorPutsPointer({320, 240}, {500, 300});

    // Whole multiples only: 1x, centred.
    ASSERT_EQ(ddGetPresentation(&p), 1);
    p.integerScale = 1;
    ASSERT_EQ(ddSetPresentation(&p), 1);
    const Case whole[] = {{{180, 60}, {0, 0}}, {{500, 300}, {320, 240}}, {{819, 539}, {639, 479}}};
    ExpectPointerMaps(whole, std::size(whole));
    ExpectSetCursorPutsPointer({0, 0}, {180, 60});

    // Full screen, still whole multiples, then the window again at its size.
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    p.view = 1;
    ASSERT_EQ(ddSetPresentation(&p), 1);
    const int scale = std::max(1, std::min(bounds.w / 640, bounds.h / 480));
    const Point corner{(bounds.w - 640 * scale) / 2, (bounds.h - 480 * scale) / 2};
    const Case full[] = {{corner, {0, 0}}, {{bounds.w - 1, bounds.h - 1}, {639, 479}}};
    ExpectPointerMaps(full, std::size(full));
    ExpectSetCursorPutsPointer({0, 0}, {corner.x, corner.y});
    ASSERT_EQ(ddGetPresentation(&p), 1);
    EXPECT_EQ(p.view, 1);
    EXPECT_EQ(p.windowW, 1000) << "the window's size is kept while full screen";

    p.view = 2;
    ASSERT_EQ(ddSetPresentation(&p), 1);
    SDL_GetWindowSize(window_, &w, &h);
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 600);
    ExpectPointerMaps(whole, std::size(whole));
    p.integerScale = 0;
    ASSERT_EQ(ddSetPresentation(&p), 1);
    ExpectPointerMaps(wide, std::size(wide));

    // After the display: the last view and window are what the program saves.
    ddQuit();
    ASSERT_EQ(ddGetPresentation(&p), 1);
    EXPECT_EQ(p.view, 2);
    EXPECT_EQ(p.windowW, 1000);
    EXPECT_EQ(p.windowH, 600);
    ddSetPresentation(&(p = LumablitPresentation{}));
}

}  // namespace
