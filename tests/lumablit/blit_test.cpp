// Copies, clipping, stretches, effects and fills.
#include "support.h"

using namespace lbtest;

namespace {

// The back surface (handle 0) is taken as W x H at one byte per pixel: Expected, Strip and every
// ReadPixels(0) comparison index it this way.
constexpr int32_t W = 640, H = 480;
// The raster op ddBltFX needs when fx is 0; with any fx set the op is ignored.
constexpr int32_t kSrcCopy = 0xCC0020;

// Values run 1..250 and are never 0, so every copied pixel differs from the cleared background;
// e.g. (3, 2) gives 1 + (3 + 80) % 250 = 84.
uint8_t Pattern(int32_t x, int32_t y) { return uint8_t(1 + (x + 40 * y) % 250); }

// A rectangle on the back surface (x, y, w, h) and the source corner (sx, sy) its pixels come
// from.
struct Drawn {
    int32_t x, y, w, h, sx, sy;
};

// The back surface after clearing it to 0 and copying `d` from the pattern source.
std::vector<uint8_t> Expected(const Drawn* d) {
    // A null `d` means nothing was drawn, so the whole surface stays 0.
    std::vector<uint8_t> px(size_t(W) * H, 0);
    if (d)
        for (int32_t y = 0; y < d->h; ++y)
            for (int32_t x = 0; x < d->w; ++x)
                px[size_t(d->y + y) * W + d->x + x] = Pattern(d->sx + x, d->sy + y);
    return px;
}

// Inputs of one safe blit: the destination rectangle, the caller's destination limits destW x
// destH, the source corner and the source limits srcW x srcH; `expect` holds meaning only when
// `drawn` is set.
struct ClipCase {
    const char* name;
    int32_t x, y, w, h, destW, destH, sx, sy, srcW, srcH;
    bool drawn;
    Drawn expect;
    bool fastFails;  // the fast blit refuses what clipping left; the general one clips it
};

// Worked example traced: x -10 cuts 10 columns (x 0, w 22, sx 4 + 10 = 14), and y 470 + 32 passes
// 480, leaving h 10; source 14 + 22 = 36 and 2 + 10 = 12 fit in 40, giving {0, 470, 22, 10, 14,
// 2}. Limits of 0 (the last case) give none, yet the general blit still stops at the surface's 640
// width, leaving 10 of 20 columns, while the fast one refuses.
const ClipCase kClipCases[] = {
    {"worked example", -10, 470, 32, 32, W, H, 4, 2, 40, 40, true, {0, 470, 22, 10, 14, 2}, false},
    {"just off the left edge", -32, 100, 32, 32, W, H, 0, 0, 40, 40, false, {}, false},
    {"source starts left of its edge",
     100,
     100,
     20,
     20,
     W,
     H,
     -5,
     0,
     40,
     40,
     true,
     {105, 100, 15, 20, 0, 0},
     false},
    {"limits cut right and bottom",
     630,
     475,
     20,
     20,
     W,
     H,
     0,
     0,
     40,
     40,
     true,
     {630, 475, 10, 5, 0, 0},
     false},
    {"source limits", 0, 0, 30, 30, W, H, 25, 30, 40, 40, true, {0, 0, 15, 10, 25, 30}, false},
    {"wholly inside", 50, 60, 16, 8, W, H, 3, 4, 40, 40, true, {50, 60, 16, 8, 3, 4}, false},
    {"top edge then source top",
     10,
     -3,
     10,
     10,
     W,
     H,
     0,
     -2,
     40,
     40,
     true,
     {10, 0, 10, 7, 0, 1},
     false},
    {"wholly below", 10, 480, 10, 10, W, H, 0, 0, 40, 40, false, {}, false},
    {"source far left", 10, 10, 20, 20, W, H, -40, 0, 40, 40, false, {}, false},
    {"no limits, crosses the right edge",
     630,
     10,
     20,
     10,
     0,
     0,
     0,
     0,
     0,
     0,
     true,
     {630, 10, 10, 10, 0, 0},
     true},
};

// Adds a 40 x 40 pattern surface as the source for every blit test on top of the display fixture.
class Blits : public Display {
protected:
    void SetUp() override {
        Display::SetUp();
        src = PatternSurface(40, 40, Pattern);
        // Asserting in SetUp stops each test early if the source could not be made.
        ASSERT_NE(src, 0);
    }
    int32_t src = 0;
};

// Each clip case goes through both safe blits, and also through ddClipBltFast when its limits
// equal the surfaces' real sizes.
TEST_F(Blits, SafeBlitsClipAlike) {
    for (const ClipCase& c : kClipCases) {
        for (bool fast : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fast ? " (fast)" : " (general)"));
            // Clearing to 0 first makes Expected's zero background hold for every case.
            ASSERT_EQ(ddClear(0, 0), 1);
            const int32_t r = fast ? ddSafeBltFast(0, c.x, c.y, c.w, c.h, c.destW, c.destH, src,
                                                   c.sx, c.sy, c.srcW, c.srcH, 0)
                                   : ddSafeBitBlt(0, c.x, c.y, c.w, c.h, c.destW, c.destH, src,
                                                  c.sx, c.sy, c.srcW, c.srcH, 0);
            // A refused fast blit returns 0 and must leave the cleared surface untouched.
            const bool refused = fast && c.fastFails;
            EXPECT_EQ(r, refused ? 0 : 1);
            EXPECT_EQ(ReadPixels(0), Expected(c.drawn && !refused ? &c.expect : nullptr));
        }
        // With the surfaces' own sizes as the limits, ddClipBltFast clips the same.
        if (c.destW != W || c.destH != H || c.srcW != 40 || c.srcH != 40) continue;
        SCOPED_TRACE(std::string(c.name) + " (own sizes)");
        ASSERT_EQ(ddClear(0, 0), 1);
        // ddClipBltFast takes no limits and returns 1 in every such case, including those where
        // nothing lands.
        EXPECT_EQ(ddClipBltFast(0, c.x, c.y, c.w, c.h, src, c.sx, c.sy, 0), 1);
        EXPECT_EQ(ReadPixels(0), Expected(c.drawn ? &c.expect : nullptr));
    }
}

TEST_F(Blits, MissingSurfaces) {
    // Source handle 0 is refused by the blits that check the source before clipping.
    EXPECT_EQ(ddSafeBltFast(0, 0, 0, 8, 8, W, H, 0, 0, 0, 40, 40, 0), 0);
    EXPECT_EQ(ddClipBltFast(0, -100, 0, 8, 8, 0, 0, 0, 0), 0) << "checked before clipping";
    EXPECT_EQ(ddClipBltFast(0x7FFFFFFF, 0, 0, 8, 8, src, 0, 0, 0), 0);
    // The general safe blit clips first, so a rectangle wholly off the surface returns 1 even with
    // a missing source; the same call on screen returns 0.
    EXPECT_EQ(ddSafeBitBlt(0, -100, 0, 8, 8, W, H, 0, 0, 0, 40, 40, 0), 1);  // wholly clipped
    EXPECT_EQ(ddSafeBitBlt(0, 0, 0, 8, 8, W, H, 0, 0, 0, 40, 40, 0), 0);
    EXPECT_EQ(ddBltFast(0, 0, 0, 8, 8, 0, 0, 0, 0), 0);
    EXPECT_EQ(ddBltFX(0, 0, 0, 8, 8, 0, 0, 0, 8, 8, kSrcCopy, 0), 0);
}

// Each case crosses an edge of the destination or of the 40 x 40 source, or is empty, and is
// refused with nothing drawn.
TEST_F(Blits, FastBlitRefusesRectanglesCrossingAnEdge) {
    struct Case {
        const char* name;
        int32_t x, y, w, h, sx, sy;
    } cases[] = {
        {"dest right", 630, 0, 20, 10, 0, 0}, {"dest bottom", 0, 475, 10, 10, 0, 0},
        {"dest left", -1, 0, 10, 10, 0, 0},   {"source right", 0, 0, 20, 10, 30, 0},
        {"source top", 0, 0, 10, 10, 0, -1},  {"empty", 0, 0, 0, 10, 0, 0},
    };
    ASSERT_EQ(ddClear(0, 0), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ddBltFast(0, c.x, c.y, c.w, c.h, src, c.sx, c.sy, 0), 0);
        // ddError holds the last refusal's code, checked after each case.
        EXPECT_EQ(ddError(), 150);
    }
    EXPECT_EQ(ReadPixels(0), Expected(nullptr));
    // A 40 x 40 rectangle at (600, 440) ends exactly at 640 x 480 and is accepted.
    EXPECT_EQ(ddBltFast(0, 600, 440, 40, 40, src, 0, 0, 0), 1);
    const Drawn all{600, 440, 40, 40, 0, 0};
    EXPECT_EQ(ReadPixels(0), Expected(&all));
}

// A 12x1 strip drawn at (3, 5), given as x -> pixel value.
std::vector<uint8_t> Strip(const std::vector<uint8_t>& back, int32_t y, int32_t x0, int32_t n) {
    // Returns n pixels of row y starting at column x0 of a W-wide pixel copy.
    return {back.begin() + y * W + x0, back.begin() + y * W + x0 + n};
}

// A surface made from a bitmap takes its top-left pixel as the colour key; a blit key of -1 skips
// pixels equal to that key, and 0 copies them all.
TEST_F(Blits, BitmapTopLeftPixelBecomesTheKey) {
    // 37 wide: two 16-pixel spans and a tail, mixing clear runs and opaque runs.
    const int32_t w = 37;
    std::vector<uint8_t> pixels(w);
    for (int32_t x = 0; x < w; ++x)
        pixels[x] = (x < 16 ? x % 3 == 0 : x >= 32 && x % 2) ? 7 : uint8_t(20 + x);
    // Makes the top-left pixel, and so the key, 7 whatever the pattern above gives.
    pixels[0] = 7;
    const auto bytes = MakeBmp(w, 1, 8, pixels, RampPalette());
    // The display palette equals the bitmap's colours, so indices survive the colour match.
    const int32_t pal = ddCreatePalette(RampPalette().data());
    ASSERT_EQ(ddSetPalette(0, pal), 1);
    const int32_t bmp = ddCreateBitmap(bytes.data(), int32_t(bytes.size()));
    const int32_t surf = ddCreateSurfaceFromBitmap(bmp);
    ASSERT_NE(surf, 0);
    EXPECT_EQ(ddGetColorKey(surf), 7);

    // 200 never occurs in the strip, so skipped key pixels show as 200.
    ASSERT_EQ(ddClear(0, 200), 1);
    EXPECT_EQ(ddSafeBltFast(0, 3, 5, w, 1, W, H, surf, 0, 0, w, 1, -1), 1);
    std::vector<uint8_t> keyed = pixels;
    for (auto& p : keyed)
        if (p == 7) p = 200;
    EXPECT_EQ(Strip(ReadPixels(0), 5, 3, w), keyed);

    EXPECT_EQ(ddSafeBltFast(0, 3, 6, w, 1, W, H, surf, 0, 0, w, 1, 0), 1);
    EXPECT_EQ(Strip(ReadPixels(0), 6, 3, w), pixels);
    ddDeleteBitmap(bmp);
}

// Starts from the bare library with no display, so each test sets its depth and then calls ddInit
// itself.
class DepthBlits : public Library, public ::testing::WithParamInterface<int> {};

TEST_P(DepthBlits, KeyedAndOpaqueCopies) {
    const int bits = GetParam();
    // Set ahead of ddInit; the bit count check below confirms the depth took effect.
    ddSetBitDepth(bits);
    ASSERT_EQ(ddInit(1, 64, 8, 1), 1);
    ASSERT_EQ(ddGetSurfaceBitCount(), bits);
    const int B = bits / 8;
    // 1u << 32 is undefined, so 32 bits takes a full mask directly; e.g. at 16 bits the mask is
    // 0xFFFF, making key 0xB2C3 and fill 0x2030.
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const uint32_t key = 0x00A1B2C3u & mask, fill = 0x00102030u & mask;
    const int32_t w = 37;
    std::vector<uint32_t> values(w);
    for (int32_t x = 0; x < w; ++x)
        values[x] = (x % 3 == 0 || (x >= 16 && x < 32)) ? key : ((0x00010203u * (x + 1)) & mask);
    std::vector<uint8_t> raw(size_t(w) * B);
    for (int32_t x = 0; x < w; ++x)
        for (int i = 0; i < B; ++i) raw[x * B + i] = uint8_t(values[x] >> (8 * i));
    const int32_t s = ddCreateSurface(w, 1);
    WritePixels(s, raw);
    // Key -1 takes the key from the top-left pixel, which is `key` since x 0 is a multiple of 3.
    ASSERT_EQ(ddSetColorKey(s, -1), 1);
    EXPECT_EQ(uint32_t(ddGetColorKey(s)), key);

    for (bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "keyed" : "opaque");
        ASSERT_EQ(ddClear(0, int32_t(fill)), 1);
        ASSERT_EQ(ddBltFast(0, 2, 3, w, 1, s, 0, 0, keyed ? -1 : 0), 1);
        std::vector<uint8_t> back(size_t(64) * 8 * B);
        ASSERT_EQ(ddGetSurfaceData2(back.data(), int32_t(back.size()), 0, 0), 1);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t got = 0;
            // Reads row 3, column 2 + x of the 64-wide back surface; e.g. at 24 bits, x 0 starts
            // at byte (3 * 64 + 2) * 3 = 582.
            for (int i = 0; i < B; ++i) got |= uint32_t(back[(3 * 64 + 2 + x) * B + i]) << (8 * i);
            EXPECT_EQ(got, keyed && values[x] == key ? fill : values[x]) << "x=" << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, DepthBlits, ::testing::Values(8, 16, 24, 32));

// One ddBltFX case: the fx flags, the destination size and the expected rows of the result.
struct FxCase {
    const char* name;
    int32_t fx, w, h;
    std::vector<std::vector<uint8_t>> rows;
};

TEST_F(Blits, StretchMirrorAndRotate) {
    // Source values 1..6 as [1 2 3; 4 5 6] at (1, 1) of a frame of 99s.
    const int32_t s = PatternSurface(5, 4, [](int32_t x, int32_t y) {
        // Inside the window, (x, y) holds x + 3 * (y - 1): (1, 1) is 1 and (3, 2) is 6; any read
        // outside the window shows 99.
        return (x >= 1 && x <= 3 && y >= 1 && y <= 2) ? x + 3 * (y - 1) : 99;
    });
    const FxCase cases[] = {
        {"copy, stretched",
         0,
         6,
         4,
         {{1, 1, 2, 2, 3, 3}, {1, 1, 2, 2, 3, 3}, {4, 4, 5, 5, 6, 6}, {4, 4, 5, 5, 6, 6}}},
        {"mirror left-right", 2, 3, 2, {{3, 2, 1}, {6, 5, 4}}},
        {"mirror left-right, stretched", 2, 6, 2, {{3, 3, 2, 2, 1, 1}, {6, 6, 5, 5, 4, 4}}},
        {"mirror up-down", 4, 3, 2, {{4, 5, 6}, {1, 2, 3}}},
        {"rotate 180", 16, 3, 2, {{6, 5, 4}, {3, 2, 1}}},
        {"rotate 90", 64, 2, 3, {{3, 6}, {2, 5}, {1, 4}}},
        {"rotate 270", 32, 2, 3, {{4, 1}, {5, 2}, {6, 3}}},
        {"rotate 90, stretched", 64, 4, 3, {{3, 3, 6, 6}, {2, 2, 5, 5}, {1, 1, 4, 4}}},
        {"arithmetic stretch is a plain stretch",
         1,
         3,
         4,
         {{1, 2, 3}, {1, 2, 3}, {4, 5, 6}, {4, 5, 6}}},
        {"no-tearing is a plain copy", 8, 3, 2, {{1, 2, 3}, {4, 5, 6}}},
    };
    for (const FxCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ddClear(0, 0), 1);
        // rop is ignored whenever fx is set.
        ASSERT_EQ(ddBltFX(0, 10, 20, c.w, c.h, s, 1, 1, 3, 2, c.fx ? 0 : kSrcCopy, c.fx), 1);
        const auto back = ReadPixels(0);
        for (int32_t y = 0; y < c.h; ++y)
            EXPECT_EQ(Strip(back, 20 + y, 10, c.w), c.rows[y]) << "row " << y;
        // The pixels just left and right of the first row stay 0, so no case spills past its
        // width.
        EXPECT_EQ(back[20 * W + 9], 0);
        EXPECT_EQ(back[20 * W + 10 + c.w], 0);
    }
    // fx 0 with op 0 is refused, since no effect and no copy op are given.
    EXPECT_EQ(ddBltFX(0, 10, 20, 3, 2, s, 1, 1, 3, 2, 0, 0), 0) << "fx 0 takes only the copy rop";
    // A stretch running past x 640 is refused rather than clipped.
    EXPECT_EQ(ddBltFX(0, 630, 20, 20, 2, s, 1, 1, 3, 2, 0, 2), 0) << "stretch leaving the surface";
}

// Destination pixel u of n shows source pixel u * m / n (rounded down), counted from the far
// edge when mirrored; every enlargement and reduction alike, the source window lying against
// the bottom-right corner of its surface so that no read may pass the surface's end.
TEST_F(Blits, StretchedPixelsComeFromTheScaledPosition) {
    // The source is larger than any window below, so each window can sit against its bottom-right
    // corner.
    constexpr int32_t SW = 200, SH = 150;
    auto value = [](int32_t x, int32_t y) { return 1 + (x * 7 + y * 13) % 251; };
    const int32_t s = PatternSurface(SW, SH, value);
    const struct {
        const char* name;
        int32_t sw, sh, dw, dh, fx;
    } cases[] = {
        {"the hit zoom", 128, 96, 640, 480, 0},
        {"the hit zoom, mirrored", 128, 96, 640, 480, 2},
        {"odd sizes", 7, 5, 93, 41, 0},
        {"fifteen times", 33, 20, 500, 80, 0},
        {"a little larger", 150, 100, 160, 110, 0},
        {"a little smaller", 200, 150, 190, 150, 0},
        {"a third", 120, 60, 40, 23, 0},
        {"mirrored both ways", 50, 50, 301, 77, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Placing the window against the bottom-right corner makes any read past its end fall off
        // the surface.
        const int32_t sx = SW - c.sw, sy = SH - c.sh;
        // A full-screen destination starts at 0: for 640 x 480, min(3, 0) is 0.
        const int32_t x = std::min(3, W - c.dw), y = std::min(5, H - c.dh);
        ASSERT_EQ(ddClear(0, 0), 1);
        ASSERT_EQ(ddBltFX(0, x, y, c.dw, c.dh, s, sx, sy, c.sw, c.sh, c.fx ? 0 : kSrcCopy, c.fx),
                  1);
        std::vector<uint8_t> expect(size_t(W) * H, 0);
        for (int32_t v = 0; v < c.dh; ++v)
            for (int32_t u = 0; u < c.dw; ++u) {
                // E.g. the hit zoom: u 5 gives 5 * 128 / 640 = 1, and mirrored (fx & 2), u 0 reads
                // column 127; a third: u 1 gives 120 / 40 = 3.
                int32_t fu = int32_t(int64_t(u) * c.sw / c.dw);
                int32_t fv = int32_t(int64_t(v) * c.sh / c.dh);
                if (c.fx & 2) fu = c.sw - 1 - fu;
                if (c.fx & 4) fv = c.sh - 1 - fv;
                expect[size_t(y + v) * W + x + u] = uint8_t(value(sx + fu, sy + fv));
            }
        EXPECT_TRUE(ReadPixels(0) == expect);
    }
}

// A 2 x 1 source of 4 and 9, keyed on 4, doubled both ways: every destination pixel mapped to the
// key keeps the 50 fill.
TEST_F(Blits, StretchSkipsTheKey) {
    const int32_t s = PatternSurface(2, 1, [](int32_t x, int32_t) { return x ? 9 : 4; });
    ASSERT_EQ(ddSetColorKey(s, 4), 1);
    ASSERT_EQ(ddClear(0, 50), 1);
    ASSERT_EQ(ddStretchBlt(0, 0, 0, 4, 2, s, 0, 0, 2, 1, -1), 1);
    const auto back = ReadPixels(0);
    EXPECT_EQ(Strip(back, 0, 0, 4), (std::vector<uint8_t>{50, 50, 9, 9}));
    EXPECT_EQ(Strip(back, 1, 0, 4), (std::vector<uint8_t>{50, 50, 9, 9}));
}

// A 128 x 96 window is zoomed five times (640 / 128, 480 / 96) onto its own surface, so each
// destination pixel must show the picture from before the blit, even where the window itself is
// overwritten.
TEST_F(Blits, ZoomOfTheBackSurfaceOntoItselfReadsTheOldPicture) {
    std::vector<uint8_t> before(size_t(W) * H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) before[size_t(y) * W + x] = uint8_t(x * 7 + y * 3);
    WritePixels(0, before);
    const int32_t back = ddGetBackSurface();
    for (auto [zx, zy] : {std::pair{512, 352}, std::pair{0, 0}, std::pair{300, 200}}) {
        SCOPED_TRACE(zx);
        // Restored before each zoom, since the last one overwrote the whole surface.
        WritePixels(0, before);
        ASSERT_EQ(ddBltFX(0, 0, 0, W, H, back, zx, zy, 128, 96, kSrcCopy, 0), 1);
        const auto after = ReadPixels(0);
        int wrong = 0;
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                wrong += after[size_t(y) * W + x] != before[size_t(zy + y / 5) * W + zx + x / 5];
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Blits, OverlappingCopyWithinOneSurface) {
    std::vector<uint8_t> before(size_t(W) * H);
    for (size_t i = 0; i < before.size(); ++i) before[i] = uint8_t(i * 31 / 7);
    WritePixels(0, before);
    // Source (0, 0) and destination (5, 3) overlap, so rows written early would be read later if
    // the copy went in the wrong order; each row must equal the original.
    ASSERT_EQ(ddBltFast(0, 5, 3, 100, 50, ddGetBackSurface(), 0, 0, 0), 1);
    const auto after = ReadPixels(0);
    for (int32_t y = 0; y < 50; ++y)
        ASSERT_EQ(Strip(after, 3 + y, 5, 100), Strip(before, y, 0, 100)) << "row " << y;
}

// Fill rectangles are left, top, right, bottom with right and bottom excluded, clipped to the
// surface; an inverted one fills nothing but still returns 1.
TEST_F(Blits, FillsAreClippedToTheSurface) {
    struct Case {
        const char* name;
        int32_t l, t, r, b;
        int32_t el, et, er, eb;  // what gets filled
    } cases[] = {
        {"whole screen", 0, 0, 640, 480, 0, 0, 640, 480},
        {"inside", 10, 20, 30, 25, 10, 20, 30, 25},
        {"over the top left", -5, -5, 3, 2, 0, 0, 3, 2},
        {"over the bottom right", 600, 470, 700, 500, 600, 470, 640, 480},
        {"inverted", 50, 50, 40, 60, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ddClear(0, 0), 1);
        // Only the low byte 0x34 of the colour appears on this one-byte-per-pixel surface.
        EXPECT_EQ(ddFillRect(0, c.l, c.t, c.r, c.b, 0x1234), 1);
        std::vector<uint8_t> expect(size_t(W) * H, 0);
        for (int32_t y = c.et; y < c.eb; ++y)
            for (int32_t x = c.el; x < c.er; ++x) expect[size_t(y) * W + x] = 0x34;
        EXPECT_EQ(ReadPixels(0), expect);
    }
    // ddClear works on a caller's surface as well, filling all 40 x 40.
    EXPECT_EQ(ddClear(src, 3), 1);
    EXPECT_EQ(ReadPixels(src), std::vector<uint8_t>(40 * 40, 3));
}

TEST_F(Blits, BitmapBltCopiesWholeBitmapWhenSizeIsZero) {
    const int32_t pal = ddCreatePalette(RampPalette().data());
    ASSERT_EQ(ddSetPalette(0, pal), 1);
    std::vector<uint8_t> px{1, 2, 3, 4, 5, 6};
    const auto bytes = MakeBmp(3, 2, 8, px, RampPalette());
    const int32_t bmp = ddCreateBitmap(bytes.data(), int32_t(bytes.size()));
    ASSERT_EQ(ddClear(0, 0), 1);
    // Width and height 0 take the bitmap's own 3 x 2; at x 638 only two columns fit, so column 637
    // stays 0 and the third column is dropped.
    EXPECT_EQ(ddBitmapBlt(0, 638, 0, 0, 0, bmp, 0, 0), 1);
    const auto back = ReadPixels(0);
    EXPECT_EQ(Strip(back, 0, 637, 3), (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(Strip(back, 1, 637, 3), (std::vector<uint8_t>{0, 4, 5}));
    // Bitmap handle 0 is refused.
    EXPECT_EQ(ddBitmapBlt(0, 0, 0, 0, 0, 0, 0, 0), 0);
    ddDeleteBitmap(bmp);
}

}  // namespace
