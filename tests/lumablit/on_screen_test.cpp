// What the window shows besides the frames: calmed flashes and a picture shown in the frame's
// place, against the memory display device; the frame itself stays as drawn.
#include "lumablit_diag.h"
#include "support.h"

using namespace lbtest;

namespace {

// Every frame and picture here is W by H; ddShowPicture refuses other sizes.
constexpr int32_t W = 640, H = 480;
using Rgb = std::vector<uint8_t>;

// Palette indices whose entries TestPalette overwrites in the ramp palette.
enum : uint8_t { kDark = 1, kWhite = 2, kRed = 3, kSky = 4, kOrange = 5, kCream = 6 };

std::vector<LumablitPaletteEntry> TestPalette() {
    std::vector<LumablitPaletteEntry> p = RampPalette();
    p[kDark] = {20, 32, 80, 0};
    p[kWhite] = {255, 255, 255, 0};
    p[kRed] = {255, 0, 0, 0};
    p[kSky] = {122, 178, 243, 0};
    p[kOrange] = {243, 142, 48, 0};
    p[kCream] = {255, 252, 240, 0};
    return p;
}

// The frame as drawn, as row-major RGB triples; Shown below reads what the window shows instead.
Rgb Captured() {
    Rgb rgb(size_t(W) * H * 3);
    EXPECT_EQ(ddGetFrame(rgb.data(), int32_t(rgb.size()), nullptr, nullptr), 1);
    return rgb;
}

Rgb Shown() {
    Rgb rgb(size_t(W) * H * 3);
    EXPECT_EQ(lumablitShownFrame(rgb.data(), int32_t(rgb.size()), nullptr, nullptr), 1);
    return rgb;
}

// The RGB of pixel (x, y).
std::array<int, 3> At(const Rgb& rgb, int32_t x, int32_t y) {
    // Byte offset of the triple, e.g. (10, 10) gives (10*640+10)*3 = 19230.
    const size_t i = (size_t(y) * W + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

class OnScreen : public Display {
protected:
    void SetUp() override {
        Display::SetUp();
        palette = TestPalette();
        ASSERT_EQ(ddSetPalette(0, ddCreatePalette(palette.data())), 1);
    }
    void TearDown() override {
        ddSetCalmFlashes(0);
        Display::TearDown();
    }
    // Presents a frame of colour `fill` in its first `share` rows of every 100, kDark elsewhere,
    // with a fighter-sized block of kOrange at (300, 200).
    void Present(uint8_t fill, int share = 100) {
        std::vector<uint8_t> px(size_t(W) * H);
        for (int32_t y = 0; y < H; ++y)
            std::fill_n(px.begin() + size_t(y) * W, W, y % 100 < share ? fill : uint8_t(kDark));
        // Rows 200-263, columns 300-331; the test point (310, 220) lies inside.
        for (int32_t y = 200; y < 264; ++y)
            std::fill_n(px.begin() + size_t(y) * W + 300, 32, kOrange);
        WritePixels(ddGetBackSurface(), px);
        ASSERT_EQ(ddUpdateWindow(0), 1);
    }
    std::vector<LumablitPaletteEntry> palette;
};

TEST_F(OnScreen, ACalmedFlashIsShownDarkerAndCapturedAsDrawn) {
    struct Case {
        const char* what;
        uint8_t fill;
        int share;  // rows in every 100
        bool flash;
    };
    // With share 40 only 200 of 480 rows are white (41.7%), which is not treated as a flash, while
    // 62.5% is.
    const Case cases[] = {
        {"a white frame (a fighter on it)", kWhite, 100, true},
        {"a red frame", kRed, 100, true},
        {"a cream frame", kCream, 100, true},
        {"white over 60 rows in 100 (62% of the frame)", kWhite, 60, true},
        {"white over 40 rows in 100 (41%)", kWhite, 40, false},
        {"a day sky", kSky, 100, false},
        {"an orange picture", kOrange, 100, false},
        {"a dark frame", kDark, 100, false},
    };
    ASSERT_EQ(ddSetCalmFlashes(1), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Present(c.fill, c.share);
        const Rgb captured = Captured(), shown = Shown();
        const LumablitPaletteEntry& e = palette[c.fill];
        // Row 10 is below every share, so (10, 10) always holds the fill colour in the captured
        // frame.
        EXPECT_EQ(At(captured, 10, 10), (std::array<int, 3>{e.red, e.green, e.blue}));
        for (auto [x, y] : {std::pair{10, 10}, std::pair{310, 220}}) {
            const auto drawn = At(captured, x, y), seen = At(shown, x, y);
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_EQ(seen[ch], c.flash ? drawn[ch] * 3 / 8 : drawn[ch]) << x << "," << y;
        }
    }
}

TEST_F(OnScreen, FlashesAreShownAsTheyAreUnlessCalmed) {
    Present(kWhite);
    EXPECT_EQ(Shown(), Captured());
    ddSetCalmFlashes(1);
    Present(kWhite);
    EXPECT_NE(Shown(), Captured());
    ddSetCalmFlashes(0);
    Present(kWhite);
    EXPECT_EQ(Shown(), Captured());
}

TEST_F(OnScreen, APictureIsShownInTheFramesPlaceUntilTheNextPresentation) {
    Present(kSky);
    const Rgb frame = Captured();
    const std::vector<uint8_t> back = ReadPixels(ddGetBackSurface());
    // Counts presentations, so the check below shows ddShowPicture presents nothing.
    const int presented = gLog.presented;
    std::vector<uint8_t> picture(size_t(W) * H, kDark);
    // Rows 100-119 are cream, so (5, 110) is cream and (5, 10) dark.
    std::fill_n(picture.begin() + 100 * W, 20 * W, kCream);
    ASSERT_EQ(ddShowPicture(picture.data(), W, H, nullptr), 1);
    const Rgb shown = Shown();
    EXPECT_EQ(At(shown, 5, 110), (std::array<int, 3>{255, 252, 240}));
    EXPECT_EQ(At(shown, 5, 10), (std::array<int, 3>{20, 32, 80}));
    EXPECT_EQ(Captured(), frame) << "the frame is not the picture";
    EXPECT_EQ(ReadPixels(ddGetBackSurface()), back) << "nor is the back surface";
    EXPECT_EQ(gLog.presented, presented) << "nothing was presented";

    // Its own palette when given one.
    std::vector<LumablitPaletteEntry> grey(256, LumablitPaletteEntry{90, 90, 90, 0});
    ASSERT_EQ(ddShowPicture(picture.data(), W, H, grey.data()), 1);
    EXPECT_EQ(At(Shown(), 5, 110), (std::array<int, 3>{90, 90, 90}));

    // A width one short and a null picture are both refused with 0.
    EXPECT_EQ(ddShowPicture(picture.data(), W - 1, H, nullptr), 0) << "another size";
    EXPECT_EQ(ddShowPicture(nullptr, W, H, nullptr), 0);
    ASSERT_EQ(ddUpdateWindow(0), 1);
    EXPECT_EQ(Shown(), Captured()) << "the next frame replaces it";
}

TEST_F(OnScreen, TheLastFrameAsPaletteIndices) {
    Present(kRed, 50);
    std::vector<uint8_t> px(size_t(W) * H);
    std::vector<LumablitPaletteEntry> entries(256);
    int32_t w = 0, h = 0;
    // A buffer one byte short fails, yet width and height are still reported.
    EXPECT_EQ(ddGetFrameIndexed(px.data(), int32_t(px.size()) - 1, &w, &h, nullptr), 0);
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    ASSERT_EQ(ddGetFrameIndexed(px.data(), int32_t(px.size()), nullptr, nullptr, entries.data()),
              1);
    EXPECT_EQ(px[10 * W + 10], kRed);
    // Present(kRed, 50) leaves row 60 dark because 60 % 100 is not below 50; (310, 210) is in the
    // orange block.
    EXPECT_EQ(px[60 * W + 10], kDark);
    EXPECT_EQ(px[210 * W + 310], kOrange);
    EXPECT_EQ(entries[kRed].red, 255);
    EXPECT_EQ(entries[kSky].blue, 243);
}

TEST(OnScreenWithoutDisplay, NothingIsShown) {
    // After ddQuit there is no display, so showing a picture fails.
    ddQuit();
    std::vector<uint8_t> picture(size_t(W) * H);
    EXPECT_EQ(ddShowPicture(picture.data(), W, H, nullptr), 0);
}

TEST_F(Library, A16BitFrameHasNoIndices) {
    ddSetBitDepth(16);
    ASSERT_EQ(ddInit(1, W, H, 5), 1);
    ASSERT_EQ(ddUpdateWindow(0), 1);
    std::vector<uint8_t> px(size_t(W) * H);
    // On a 16-bit display pixels are not palette indices, so the indexed read fails.
    EXPECT_EQ(ddGetFrameIndexed(px.data(), int32_t(px.size()), nullptr, nullptr, nullptr), 0);
}

}  // namespace
