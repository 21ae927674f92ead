// Colour matching, palette files and palette references.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "support.h"

using namespace lbtest;

namespace {

// Names carry a prefix so they do not collide with other files in the temp directory.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("lumablit_") + name)).string();
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<LumablitPaletteEntry> Entries(int32_t palette) {
    std::vector<LumablitPaletteEntry> e(256);
    EXPECT_EQ(ddGetPaletteEntries(palette, 0, 256, e.data()), 1);
    return e;
}

bool Same(const LumablitPaletteEntry& a, const LumablitPaletteEntry& b) {
    // Flags are compared too, so a palette reader that sets them would fail.
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.flags == b.flags;
}

using Palettes = Display;

TEST_F(Palettes, GameColoursMatchTheirExactEntries) {
    // Near misses sit at lower indices than the exact colours; one colour appears twice.
    std::vector<LumablitPaletteEntry> p = RampPalette();
    // Near misses: entry 1 is one off white, entry 2 one off black, entry 10 one off 0x505400;
    // exact entries must still win over these lower indices.
    p[1] = {254, 255, 255, 0};
    p[2] = {1, 0, 0, 0};
    p[10] = {0, 84, 81, 0};
    p[40] = {0, 0, 0, 0};        // black
    p[41] = {255, 255, 255, 0};  // white
    // Colours are 0xBBGGRR, so 0x0000FF is red and 0x505400 is red 0, green 84, blue 80.
    p[42] = {255, 0, 0, 0};      // red (0x0000FF)
    p[43] = {0, 84, 80, 0};      // 0x505400
    p[44] = {96, 184, 0, 0};     // 0x00B860
    p[45] = {255, 255, 255, 0};  // white again
    ASSERT_EQ(ddSetPalette(0, ddCreatePalette(p.data())), 1);
    EXPECT_EQ(ddColor(0x000000), 40);
    // White is also at 45, and the lower index 41 is the one returned.
    EXPECT_EQ(ddColor(0xFFFFFF), 41);
    EXPECT_EQ(ddColor(0x0000FF), 42);
    EXPECT_EQ(ddColor(0x505400), 43);
    EXPECT_EQ(ddColor(0x00B860), 44);
    // 0xFFFFFD is red 253: entry 1 (254) is one away, entry 41 two away.
    EXPECT_EQ(ddColor(0xFFFFFD), 1) << "no exact entry: the nearest one";
}

TEST_F(Palettes, ColourOnDeeperDisplays) {
    ddQuit();
    ddSetBitDepth(16);
    ASSERT_EQ(ddInit(1, 64, 64, 1), 1);
    // 16 bits pack 5-6-5 with red on top: 0x0000FF becomes 0xF800.
    EXPECT_EQ(ddColor(0xFFFFFF), 0xFFFF);
    EXPECT_EQ(ddColor(0x0000FF), 0xF800);
    EXPECT_EQ(ddColor(0x00B860), (96 >> 3) << 11 | (184 >> 2) << 5);
    ddQuit();
    ddSetBitDepth(32);
    ASSERT_EQ(ddInit(1, 64, 64, 1), 1);
    // 32 bits hold 0x00RRGGBB, so red 0, green 0x54, blue 0x50 give 0x005450.
    EXPECT_EQ(ddColor(0x505400), 0x005450);
    ddQuit();
    // -1 rather than an index when there is no display.
    EXPECT_EQ(ddColor(0), -1) << "no display";
}

TEST_F(Palettes, ColorKeys) {
    const int32_t s = PatternSurface(4, 4, [](int32_t x, int32_t y) { return x + y == 0 ? 7 : 1; });
    EXPECT_EQ(ddGetColorKey(s), 0) << "no key yet";
    // Key -1 takes the top-left pixel, which the pattern makes 7.
    EXPECT_EQ(ddSetColorKey(s, -1), 1);
    EXPECT_EQ(ddGetColorKey(s), 7);
    EXPECT_EQ(ddSetColorKey(s, 0x1FE), 1);
    // 0x1FE is cut to the 8 bits of a pixel, giving 0xFE.
    EXPECT_EQ(ddGetColorKey(s), 0xFE) << "kept within the pixel's bits";
    EXPECT_EQ(ddSetColorKey(0, 3), 0);
    EXPECT_EQ(ddGetColorKey(0), -1);
}

TEST_F(Palettes, PaletteFiles) {
    std::vector<LumablitPaletteEntry> colours(256);
    // Red and blue differ for every i, so a red/blue swap left undone shows.
    for (int i = 0; i < 256; ++i) colours[i] = {uint8_t(i), uint8_t(i ^ 0x55), uint8_t(255 - i), 0};
    std::vector<LumablitPaletteEntry> sixteen(colours.begin(), colours.begin() + 16);

    // 8 bits, 0 colours used: all 256 entries from the file.
    const std::string eight = TempPath("pal8.bmp");
    WriteFile(eight, MakeBmp(2, 2, 8, {0, 1, 2, 3}, colours));
    auto e = Entries(ddCreatePaletteFromFile(eight.c_str()));
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(Same(e[i], colours[i])) << i;
    }

    // 4 bits, 0 colours used: 16 entries converted; the bytes after them stay as read.
    std::vector<uint8_t> four = MakeBmp(4, 2, 4, {0, 1, 2, 3, 4, 5, 6, 7}, sixteen);
    const std::string fourPath = TempPath("pal4.bmp");
    WriteFile(fourPath, four);
    e = Entries(ddCreatePaletteFromFile(fourPath.c_str()));
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(Same(e[i], colours[i])) << i;
    }
    // 54 header bytes plus 16 entries of 4 bytes; entry 16 comes from pixel bytes, and its red
    // equal to byte 0 shows no red/blue swap there.
    const uint8_t* raw = four.data() + 54 + 64;  // the pixel bytes that follow the table
    EXPECT_EQ(e[16].red, raw[0]);
    EXPECT_EQ(e[16].blue, raw[2]);

    // Missing: the 3-3-2 palette.
    e = Entries(ddCreatePaletteFromFile(TempPath("no_such_palette.bmp").c_str()));
    EXPECT_TRUE(Same(e[255], {255, 255, 255, 0}));
    EXPECT_TRUE(Same(e[0], {0, 0, 0, 0}));
    EXPECT_TRUE(Same(e[3], {0, 0, 255, 0}));
    EXPECT_TRUE(Same(e[0x24], {36, 36, 0, 0}));
    EXPECT_TRUE(Same(Entries(ddCreatePaletteFromFile(nullptr))[3], {0, 0, 255, 0}));
    // A pipe in the file's place counts as missing, and is never waited on.
    const std::string pipe = TempPath("pal_pipe.bmp");
    std::remove(pipe.c_str());
    // A FIFO would block a reader until a writer opens it; the call must return the default
    // without waiting.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_TRUE(Same(Entries(ddCreatePaletteFromFile(pipe.c_str()))[3], {0, 0, 255, 0}));
    std::remove(pipe.c_str());

    // Ends after 10 entries: those are converted, the rest stay default and unswapped.
    std::vector<uint8_t> cut = MakeBmp(2, 2, 8, {0, 1, 2, 3}, colours);
    // Header plus 10 whole entries plus 2 bytes of the eleventh.
    cut.resize(54 + 40 + 2);
    const std::string cutPath = TempPath("pal_cut.bmp");
    WriteFile(cutPath, cut);
    e = Entries(ddCreatePaletteFromFile(cutPath.c_str()));
    EXPECT_TRUE(Same(e[9], colours[9]));
    // Index 11 is green 2/7 (72) and blue 255; 200 is red 6/7 (218) and green 72: both 3-3-2
    // defaults.
    EXPECT_TRUE(Same(e[11], {0, 72, 255, 0}));
    EXPECT_TRUE(Same(e[200], {218, 72, 0, 0}));

    // A header that is not 40 bytes long: nothing converted.
    std::vector<uint8_t> odd = MakeBmp(2, 2, 8, {0, 1, 2, 3}, colours);
    // Header size 12 instead of 40, so entries stay in file byte order: red holds the file's first
    // byte, the blue.
    Put32(odd, 14, 12);
    const std::string oddPath = TempPath("pal_odd.bmp");
    WriteFile(oddPath, odd);
    e = Entries(ddCreatePaletteFromFile(oddPath.c_str()));
    EXPECT_EQ(e[5].red, colours[5].blue);

    for (const auto& p : {eight, fourPath, cutPath, oddPath}) std::remove(p.c_str());
}

TEST_F(Palettes, PaletteFromResource) {
    std::vector<LumablitPaletteEntry> colours(4);
    for (int i = 0; i < 4; ++i) colours[i] = {uint8_t(10 * i), 20, 30, 0};
    const auto bmp = MakeBmp(2, 2, 8, {0, 1, 2, 3}, colours, false, 4);
    ASSERT_EQ(ddAddResource("PAL", bmp.data(), int32_t(bmp.size())), 1);
    auto e = Entries(ddCreatePaletteFromResource(0, "PAL"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Same(e[i], colours[i])) << i;
    }
    // Index 4 sets only the lowest green bit: 255/7 gives 36.
    EXPECT_TRUE(Same(e[4], {0, 36, 0, 0})) << "past the colours used: default";
    EXPECT_TRUE(Same(Entries(ddCreatePaletteFromResource(0, "NONE"))[3], {0, 0, 255, 0}));
    ddAddResource("PAL", nullptr, 0);
}

TEST_F(Palettes, ReferenceCounts) {
    const int32_t p = ddCreateDefPalette();
    ASSERT_NE(p, 0);
    ASSERT_EQ(ddSetPalette(0, p), 1);
    // Releasing returns 0 while the primary still holds p, as does the second release below.
    EXPECT_EQ(ddReleasePalette(p), 0) << "still attached";
    EXPECT_EQ(ddGetPalette(0), p);
    EXPECT_EQ(ddReleasePalette(p), 0);
    ASSERT_EQ(ddSetPalette(0, 0), 1);  // detaching drops the last reference
    LumablitPaletteEntry one;
    // Once detached, p no longer exists and reads of it fail.
    EXPECT_EQ(ddGetPaletteEntries(p, 0, 1, &one), 0) << "released palette";
    EXPECT_EQ(ddReleasePalette(p), 0);
    EXPECT_EQ(ddGetPalette(0), 0);

    const int32_t q = ddCreateDefPalette();
    // With nothing attached, one release frees the palette and returns 1.
    EXPECT_EQ(ddReleasePalette(q), 1);
    EXPECT_EQ(ddReleasePalette(0), 0);
}

TEST_F(Palettes, EntryRanges) {
    const int32_t p = ddCreateDefPalette();
    LumablitPaletteEntry e[4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}};
    // 252 + 4 ends exactly at 256; from 253 it would run past the table and is refused.
    EXPECT_EQ(ddSetPaletteEntries(p, 252, 4, e), 1);
    EXPECT_EQ(ddSetPaletteEntries(p, 253, 4, e), 0);
    EXPECT_EQ(ddSetPaletteEntries(p, -1, 2, e), 0);
    EXPECT_EQ(ddSetPaletteEntries(p, 0, 1, nullptr), 0);
    LumablitPaletteEntry back[2];
    EXPECT_EQ(ddGetPaletteEntries(p, 254, 2, back), 1);
    EXPECT_TRUE(Same(back[1], e[3]));
    EXPECT_EQ(ddGetPaletteEntries(p, 255, 2, back), 0);
    const int32_t copy = ddCopyPalette(p);
    EXPECT_TRUE(Same(Entries(copy)[255], e[3]));
    // With no palette on the primary there is nothing to copy, so 0; after attaching p, the copy
    // matches p.
    EXPECT_EQ(ddCopySystemPalette(), 0) << "no palette on the primary yet";
    ASSERT_EQ(ddSetPalette(0, p), 1);
    EXPECT_TRUE(Same(Entries(ddCopySystemPalette())[252], e[0]));
}

}  // namespace
