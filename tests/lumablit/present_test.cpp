// Presenting leaves the frame where it was drawn: the primary takes it only when something reads
// or draws on the primary, or when the presented surface changes before the frame is kept.
#include <functional>

#include "lumablit_diag.h"
#include "support.h"

using namespace lbtest;

namespace {

constexpr int32_t W = 640, H = 480;
constexpr int32_t kSrcCopy = 0xCC0020;

using Pixels = std::vector<uint8_t>;

Pixels Picture(int a, int b) {
    Pixels px(size_t(W) * H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) px[size_t(y) * W + x] = uint8_t(x * a + y * b);
    return px;
}

// A 40x40 sprite whose key 0 leaves every third pixel out.
uint8_t Sprite(int32_t x, int32_t y) { return (x + y) % 3 ? uint8_t(100 + x + y) : 0; }

struct AfterPresenting {
    const char* what;
    std::function<void()> act;
    int copies;  // whole frames copied into the primary by then
    // What the back surface and the primary hold afterwards, from the presented picture.
    std::function<void(Pixels& back, Pixels& primary)> expect;
};

class FrameHandOver : public Display {
protected:
    void SetUp() override {
        Display::SetUp();
        ASSERT_EQ(ddSetPalette(0, ddCreatePalette(RampPalette().data())), 1);
        other = PatternSurface(W, H, [](int32_t x, int32_t y) { return x * 5 + y; });
        sprite = PatternSurface(40, 40, Sprite);
        ASSERT_EQ(ddSetColorKey(sprite, 0), 1);
    }
    // The last presented frame's red channel, which the ramp palette makes the pixel value.
    static Pixels Frame() {
        std::vector<uint8_t> rgb(size_t(W) * H * 3);
        EXPECT_EQ(ddGetFrame(rgb.data(), int32_t(rgb.size()), nullptr, nullptr), 1);
        Pixels red(size_t(W) * H);
        for (size_t i = 0; i < red.size(); ++i) red[i] = rgb[3 * i];
        return red;
    }
    int32_t other = 0, sprite = 0;
};

TEST_F(FrameHandOver, ThePrimaryTakesTheFrameOnlyWhenItIsNeeded) {
    const Pixels shown = Picture(3, 1), drawn = Picture(5, 1), stale = Picture(7, 3);
    const int32_t primary = ddGetPrimarySurface(), back = ddGetBackSurface();
    auto rows = [](Pixels& to, const Pixels& from, int32_t top, int32_t bottom, int32_t shift) {
        for (int32_t y = top; y < bottom; ++y)
            std::copy_n(from.begin() + (y + shift) * W, W, to.begin() + y * W);
    };
    const AfterPresenting cases[] = {
        {"nothing", [] {}, 0, [](Pixels&, Pixels&) {}},
        {"presenting again", [] { ddUpdateWindow(0); }, 0, [](Pixels&, Pixels&) {}},
        {"reading the frame", [] { Frame(); }, 0, [](Pixels&, Pixels&) {}},
        {"an opaque copy over the whole back", [&] { ddBltFast(0, 0, 0, W, H, other, 0, 0, 0); }, 0,
         [&](Pixels& b, Pixels&) { b = drawn; }},
        {"the background two rows higher (the shake)",
         [&] { ddSafeBltFast(0, 0, -2, W, H, W, H, other, 0, 0, W, H, 0); }, 0,
         [&](Pixels& b, Pixels&) { rows(b, drawn, 0, H - 2, 2); }},
        {"a fill inside the back", [] { ddFillRect(0, 100, 50, 300, 60, 77); }, 0,
         [](Pixels& b, Pixels&) {
             for (int32_t y = 50; y < 60; ++y) std::fill_n(b.begin() + y * W + 100, 200, 77);
         }},
        {"an opaque stretch onto the top half",
         [&] { ddBltFX(0, 0, 0, W, H / 2, other, 0, 0, W / 2, H / 4, kSrcCopy, 0); }, 0,
         [&](Pixels& b, Pixels&) {
             for (int32_t y = 0; y < H / 2; ++y)
                 for (int32_t x = 0; x < W; ++x) b[y * W + x] = drawn[(y / 2) * W + x / 2];
         }},
        {"a keyed sprite", [&] { ddBltFast(0, 10, 20, 40, 40, sprite, 0, 0, -1); }, 1,
         [](Pixels& b, Pixels&) {
             for (int32_t y = 0; y < 40; ++y)
                 for (int32_t x = 0; x < 40; ++x)
                     if (Sprite(x, y)) b[(20 + y) * W + 10 + x] = Sprite(x, y);
         }},
        {"the back zoomed onto itself",
         [&] { ddBltFX(0, 0, 0, W, H, back, 128, 96, 128, 96, kSrcCopy, 0); }, 1,
         [&](Pixels& b, Pixels&) {
             for (int32_t y = 0; y < H; ++y)
                 for (int32_t x = 0; x < W; ++x)
                     b[y * W + x] = shown[(96 + y / 5) * W + 128 + x / 5];
         }},
        {"the back's bytes set", [&] { WritePixels(0, drawn); }, 1,
         [&](Pixels& b, Pixels&) { b = drawn; }},
        {"reading the primary", [&] { ReadPixels(primary); }, 1, [](Pixels&, Pixels&) {}},
        {"copying from the primary", [&] { ddBltFast(other, 0, 0, W, H, primary, 0, 0, 0); }, 1,
         [](Pixels&, Pixels&) {}},
        {"drawing on the primary", [&] { ddFillRect(primary, 0, 0, 3, 1, 9); }, 1,
         [](Pixels&, Pixels& p) { std::fill_n(p.begin(), 3, 9); }},
    };
    for (const AfterPresenting& c : cases) {
        SCOPED_TRACE(c.what);
        WritePixels(primary, stale);  // what the primary's own pixels hold until it takes the frame
        WritePixels(0, shown);
        ASSERT_EQ(ddUpdateWindow(0), 1);
        const int32_t before = lumablitPrimaryCopies();
        c.act();
        EXPECT_EQ(lumablitPrimaryCopies() - before, c.copies);
        Pixels b = shown, p = shown;
        c.expect(b, p);
        EXPECT_TRUE(ReadPixels(0) == b) << "the back surface";
        EXPECT_TRUE(ReadPixels(primary) == p) << "the primary";
        EXPECT_TRUE(Frame() == shown) << "the presented frame";
        WritePixels(other, drawn);  // copying from the primary wrote over it
    }
}

// A presented surface of another size is stretched into the primary at once, as before.
TEST_F(FrameHandOver, ASurfaceOfAnotherSizeIsCopiedAtOnce) {
    const int32_t small = PatternSurface(W / 2, H / 2, [](int32_t x, int32_t y) { return x + y; });
    ASSERT_EQ(ddUpdateWindow(small), 1);
    ASSERT_EQ(ddFillRect(small, 0, 0, W / 2, H / 2, 1), 1);
    const Pixels primary = ReadPixels(ddGetPrimarySurface());
    EXPECT_EQ(primary[size_t(H - 1) * W + W - 1], uint8_t(W / 2 - 1 + H / 2 - 1));
    EXPECT_EQ(Frame()[size_t(H - 1) * W + W - 1], uint8_t(W / 2 - 1 + H / 2 - 1));
}

// The presented surface going away hands its frame over first.
TEST_F(FrameHandOver, ReleasingThePresentedSurfaceKeepsTheFrame) {
    const int32_t s = PatternSurface(W, H, [](int32_t x, int32_t y) { return x ^ y; });
    const Pixels picture = ReadPixels(s);
    ASSERT_EQ(ddUpdateWindow(s), 1);
    ASSERT_EQ(ddReleaseSurface(s), 1);
    EXPECT_TRUE(ReadPixels(ddGetPrimarySurface()) == picture);
    EXPECT_TRUE(Frame() == picture);
    ddQuit();
    EXPECT_TRUE(Frame() == picture) << "ddQuit keeps the frame";
}

}  // namespace
