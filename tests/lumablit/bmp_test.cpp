// Bitmap bytes to surfaces: the formats taken and the ones refused.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support.h"

using namespace lbtest;

namespace {

// With the ramp palette on the display, 8-bit indices come back unchanged, so decoded pixels can
// be compared with the indices written.
class Bitmaps : public Display {
protected:
    void SetUp() override {
        Display::SetUp();
        ASSERT_EQ(ddSetPalette(0, ddCreatePalette(RampPalette().data())), 1);
    }
    // Surface pixels of a bitmap made from bytes (empty if refused).
    std::vector<uint8_t> Decode(const std::vector<uint8_t>& bytes) {
        const int32_t bmp = ddCreateBitmap(bytes.data(), int32_t(bytes.size()));
        if (!bmp) return {};
        const int32_t s = ddCreateSurfaceFromBitmap(bmp);
        // The surface made must have the bitmap's reported size.
        EXPECT_EQ(GetBitmapWidth(bmp), ddGetWidth(s));
        EXPECT_EQ(GetBitmapHeight(bmp), ddGetHeight(s));
        // The bitmap is deleted before the surface is read, so the surface must not depend on it.
        ddDeleteBitmap(bmp);
        auto px = ReadPixels(s);
        ddReleaseSurface(s);
        return px;
    }
};

// Each row is padded to a multiple of 4 bytes: 9 bytes become 12 at 8 bits, 5 become 8 at 4 bits,
// 2 become 4 at 1 bit and 27 become 28 at 24 bits.
TEST_F(Bitmaps, IndexedAndTrueColourLayouts) {
    const auto ramp = RampPalette();
    // 9 x 3 so rows need padding at every depth.
    std::vector<uint8_t> idx(27);
    for (int i = 0; i < 27; ++i) idx[i] = uint8_t(i * 9 % 256);
    EXPECT_EQ(Decode(MakeBmp(9, 3, 8, idx, ramp)), idx);
    EXPECT_EQ(Decode(MakeBmp(9, 3, 8, idx, ramp, true)), idx) << "top-down";

    std::vector<uint8_t> nib(27);
    for (int i = 0; i < 27; ++i) nib[i] = uint8_t(i % 16);
    // The 16-entry table is display entries 100..115, so colour matching turns index n into 100 +
    // n; e.g. 3 becomes 103.
    std::vector<LumablitPaletteEntry> sixteen(ramp.begin() + 100, ramp.begin() + 116);
    std::vector<uint8_t> mapped(27);
    for (int i = 0; i < 27; ++i) mapped[i] = uint8_t(100 + nib[i]);
    EXPECT_EQ(Decode(MakeBmp(9, 3, 4, nib, sixteen)), mapped) << "4 bits, colours matched";

    std::vector<uint8_t> bits(27);
    for (int i = 0; i < 27; ++i) bits[i] = uint8_t((i * 5 / 3) & 1);
    std::vector<uint8_t> two(27);
    for (int i = 0; i < 27; ++i) two[i] = bits[i] ? 255 : 0;
    // A two-colour table of ramp[0] and ramp[255]: set bits match 255; e.g. i 1 gives 5 / 3 = 1,
    // so 255.
    EXPECT_EQ(Decode(MakeBmp(9, 3, 1, bits, {ramp[0], ramp[255]})), two);

    std::vector<uint8_t> rgb;
    for (int i = 0; i < 27; ++i)
        rgb.insert(rgb.end(), {ramp[idx[i]].red, ramp[idx[i]].green, ramp[idx[i]].blue});
    // True-colour pixels carry no index; matching each colour against the ramp gives back the
    // indices.
    EXPECT_EQ(Decode(MakeBmp(9, 3, 24, rgb, {})), idx) << "24 bits";

    EXPECT_EQ(ddCreateSurfaceFromBitmap(0), 0);
    EXPECT_EQ(GetBitmapWidth(0), 0);
}

TEST_F(Bitmaps, FromFileAndResource) {
    const auto bytes = MakeBmp(2, 1, 8, {5, 6}, RampPalette());
    // The bytes are registered under the name "PIC"; the surface's key then comes from its
    // top-left pixel, 5.
    ASSERT_EQ(ddAddResource("PIC", bytes.data(), int32_t(bytes.size())), 1);
    const int32_t s = ddCreateSurfaceFromResource(0, "PIC");
    EXPECT_EQ(ReadPixels(s), (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(ddGetColorKey(s), 5);
    EXPECT_EQ(ddCreateSurfaceFromResource(0, "NOPE"), 0);
    EXPECT_EQ(ddCreateSurfaceFromFile("/nonexistent/lumablit.bmp"), 0);
    EXPECT_EQ(ddLoadBitmapFile(nullptr), 0);
    // Registering null with size 0 removes the resource, as the lookup of "#101" after removing id
    // 101 shows.
    ddAddResource("PIC", nullptr, 0);

    // A numeric resource id in place of a name is never read as an address.
    const char* id101 = reinterpret_cast<const char*>(uintptr_t(101));
    EXPECT_EQ(ddCreateSurfaceFromResource(0, id101), 0);
    EXPECT_NE(ddCreatePaletteFromResource(0, id101), 0) << "the default palette";
    // A numeric id 101 finds a resource registered as "#101", and removing it through the id also
    // removes that name.
    ASSERT_EQ(ddAddResource("#101", bytes.data(), int32_t(bytes.size())), 1);
    EXPECT_EQ(ReadPixels(ddCreateSurfaceFromResource(0, id101)), (std::vector<uint8_t>{5, 6}));
    ddAddResource(id101, nullptr, 0);
    EXPECT_EQ(ddCreateSurfaceFromResource(0, "#101"), 0);
}

// A bitmap file far larger than any picture the decoder takes is refused unread, like any
// other bad file (the large ones are sparse, so nothing is written).
TEST_F(Bitmaps, FilesTooLargeForAnyPictureAreRefused) {
    char tmpl[] = "/tmp/lumablit-bmp-XXXXXX";
    // mkdtemp turns the XXXXXX into a fresh, unique folder name.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl, file = dir + "/pic.bmp";
    const auto bytes = MakeBmp(2, 1, 8, {5, 6}, RampPalette());
    struct Case {
        const char* what;
        uint64_t size;
        bool loads;
    };
    const Case cases[] = {
        {"the picture alone", bytes.size(), true},
        {"with a tail after the pixels", bytes.size() + 4096, true},
        {"256 MiB", uint64_t(256) << 20, false},
        {"just over 1 GiB", (uint64_t(1) << 30) + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        // resize_file pads the file with zeros past the bitmap, so the larger cases exceed the
        // size limit without holding any real picture.
        std::filesystem::resize_file(file, c.size);
        const int32_t s = ddCreateSurfaceFromFile(file.c_str());
        const int32_t b = ddLoadBitmapFile(file.c_str());
        EXPECT_EQ(s != 0, c.loads);
        EXPECT_EQ(b != 0, c.loads);
        if (s) {
            EXPECT_EQ(ReadPixels(s), (std::vector<uint8_t>{5, 6}));
        }
        ddReleaseSurface(s);
        ddDeleteBitmap(b);
    }
    std::filesystem::remove(file);
    // A folder or a named pipe named as a bitmap file is refused like a bad file.
    EXPECT_EQ(ddCreateSurfaceFromFile(dir.c_str()), 0) << "a folder";
    EXPECT_EQ(ddLoadBitmapFile(dir.c_str()), 0) << "a folder";
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    EXPECT_EQ(ddCreateSurfaceFromFile(file.c_str()), 0) << "a pipe";
    EXPECT_EQ(ddLoadBitmapFile(file.c_str()), 0) << "a pipe";
    std::filesystem::remove_all(dir);
}

// Patches at the usual bitmap header offsets: 10 pixel offset, 14 info header size, 18 width, 22
// height, 28 bits per pixel, 30 compression; the colour table starts at 54, so 54 + 512 cuts it
// midway.
TEST_F(Bitmaps, MalformedBytesAreRefused) {
    const auto good = MakeBmp(4, 4, 8, std::vector<uint8_t>(16, 1), RampPalette());
    ASSERT_FALSE(Decode(good).empty());
    struct Case {
        const char* name;
        size_t at;  // where to patch (or the new size for truncation)
        int width;  // 4 or 2 bytes; 0 = truncate
        // 0x80000000 read as a signed height is the most negative 32-bit value, whose magnitude no
        // int32 can hold.
        uint32_t value;
    } cases[] = {
        {"truncated pixels", good.size() - 1, 0, 0},
        {"truncated header", 30, 0, 0},
        {"truncated table", 54 + 512, 0, 0},
        {"header size past the end", 14, 4, 0x7FFFFFF0},
        {"header too small", 14, 4, 12},
        {"huge width", 18, 4, 0x7FFFFFFF},
        {"negative width", 18, 4, uint32_t(-4)},
        {"zero height", 22, 4, 0},
        {"huge top-down height", 22, 4, 0x80000000},
        {"16 bits", 28, 2, 16},
        {"32 bits", 28, 2, 32},
        {"run-length compressed", 30, 4, 1},
        {"pixel offset past the end", 10, 4, 0xFFFFFFF0},
        {"pixel offset inside the header", 10, 4, 20},
        {"huge width and height", 18, 4, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = good;
        // Width 0 truncates the bytes to `at`; 4 or 2 writes `value` over that many bytes at `at`.
        if (c.width == 0) bad.resize(c.at);
        if (c.width == 4) Put32(bad, c.at, c.value);
        if (c.width == 2) Put16(bad, c.at, uint16_t(c.value));
        EXPECT_EQ(ddCreateBitmap(bad.data(), int32_t(bad.size())), 0);
    }
    // A null pointer or a size of 0 is refused before anything is read.
    EXPECT_EQ(ddCreateBitmap(nullptr, 100), 0);
    EXPECT_EQ(ddCreateBitmap(good.data(), 0), 0);
}

}  // namespace
