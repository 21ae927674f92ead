// Shared fixture: the library on its memory display device with a recording host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lumablit.h"

namespace lbtest {

// Records every call the library makes to the host; both fixtures reset it before installing the
// host, so counts start fresh in each test.
struct HostLog {
    std::vector<std::pair<std::string, std::string>> boxes;  // text, caption
    int cursorCount = 0;
    int enableCalls = 0;
    int lastEnable = -1;
    int presented = 0;
    // The fixed value the host's tickCount hands back; a test changes it to move the library's
    // clock.
    uint32_t ticks = 5000;
};
inline HostLog gLog;

inline LumablitHost RecordingHost() {
    LumablitHost h{};
    // Returns the running count: show adds one and hide takes one away, so show, show, hide
    // returns 1, 2, 1.
    h.showCursor = [](int32_t show) { return gLog.cursorCount += show ? 1 : -1; };
    h.enableWindow = [](int32_t, int32_t enable) {
        ++gLog.enableCalls;
        gLog.lastEnable = enable;
    };
    h.messageBox = [](const char* text, const char* caption) {
        gLog.boxes.emplace_back(text, caption);
    };
    h.tickCount = []() { return gLog.ticks; };
    h.presented = []() { ++gLog.presented; };
    return h;
}

// Installs the host; the display itself is set up by the test or by Display below.
class Library : public ::testing::Test {
protected:
    // The log is reset and the host installed before any display exists, and the bit depth is set
    // to 8 before a subclass calls ddInit.
    void SetUp() override {
        gLog = HostLog{};
        const LumablitHost host = RecordingHost();
        ddSetHost(&host);
        ddSetBitDepth(8);
    }
    // ddQuit runs while the recording host is still installed; the bit depth is put back to 8 so a
    // test that changed it does not affect the next one.
    void TearDown() override {
        ddQuit();
        ddSetBitDepth(8);
        ddSetHost(nullptr);
    }
};

// A 640x480 full-screen display at 8 bits.
class Display : public Library {
protected:
    void SetUp() override {
        Library::SetUp();
        ASSERT_EQ(ddInit(1, 640, 480, 5), 1);
    }
};

inline std::vector<uint8_t> ReadPixels(int32_t surface) {
    // Width times height times bits per pixel over eight: 640x480 at 8 bits gives 307200 bytes. A
    // zero or negative size leaves the buffer empty.
    const int32_t bytes = ddGetWidth(surface) * ddGetHeight(surface) * ddGetSurfaceBitCount() / 8;
    std::vector<uint8_t> out(size_t(bytes > 0 ? bytes : 0));
    EXPECT_EQ(ddGetSurfaceData(out.data(), bytes, surface), 1);
    return out;
}

inline void WritePixels(int32_t surface, const std::vector<uint8_t>& pixels) {
    ASSERT_EQ(ddSetSurfaceData(pixels.data(), int32_t(pixels.size()), surface), 1);
}

// A w x h 8-bit surface whose pixel (x, y) is f(x, y).
template <class F>
int32_t PatternSurface(int32_t w, int32_t h, F f) {
    // Pixels are packed row by row with no padding, and f's result is cut to a byte, so f
    // returning 300 stores 44.
    const int32_t s = ddCreateSurface(w, h);
    std::vector<uint8_t> px(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) px[size_t(y) * w + x] = uint8_t(f(x, y));
    WritePixels(s, px);
    return s;
}

inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// BMP file bytes. Indexed: pixels are indices, table is B,G,R,0 quads. 24 bits: pixels are
// R,G,B triples. Rows top-down in `pixels`; stored bottom-up unless topDown.
inline std::vector<uint8_t> MakeBmp(int32_t w, int32_t h, int bits,
                                    const std::vector<uint8_t>& pixels,
                                    const std::vector<LumablitPaletteEntry>& table,
                                    bool topDown = false, uint32_t clrUsed = 0) {
    // Each row is padded to whole 32-bit words: 5 pixels at 4 bits is 20 bits, so 4 bytes; 3
    // pixels at 24 bits is 72 bits, so 12 bytes.
    const size_t stride = ((size_t(w) * bits + 31) / 32) * 4;
    const size_t tableBytes = table.size() * 4;
    // Pixels start after the 14-byte file header, the 40-byte info header and 4 bytes per table
    // entry.
    const size_t offset = 14 + 40 + tableBytes;
    std::vector<uint8_t> b(offset + stride * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, uint32_t(offset));
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(w));
    // A negative height marks the rows as stored top-down.
    Put32(b, 22, uint32_t(topDown ? -h : h));
    Put16(b, 26, 1);
    Put16(b, 28, uint16_t(bits));
    Put32(b, 46, clrUsed);
    for (size_t i = 0; i < table.size(); ++i) {
        b[54 + 4 * i] = table[i].blue;
        b[55 + 4 * i] = table[i].green;
        b[56 + 4 * i] = table[i].red;
    }
    for (int32_t y = 0; y < h; ++y) {
        // Source row y goes to stored row y when top-down, otherwise to h - 1 - y.
        uint8_t* row = b.data() + offset + stride * size_t(topDown ? y : h - 1 - y);
        for (int32_t x = 0; x < w; ++x) {
            if (bits == 24) {
                const uint8_t* p = &pixels[(size_t(y) * w + x) * 3];
                row[3 * x] = p[2];
                row[3 * x + 1] = p[1];
                row[3 * x + 2] = p[0];
                continue;
            }
            const uint8_t v = pixels[size_t(y) * w + x];
            if (bits == 8) row[x] = v;
            // An even x fills the high nibble and an odd x the low nibble of byte x / 2.
            if (bits == 4) row[x / 2] |= uint8_t(v << ((x & 1) ? 0 : 4));
            // The leftmost pixel of each group of eight goes in bit 7.
            if (bits == 1) row[x / 8] |= uint8_t((v & 1) << (7 - (x & 7)));
        }
    }
    return b;
}

// 256 entries, entry i = (i, 255 - i, i / 2): every entry distinct.
inline std::vector<LumablitPaletteEntry> RampPalette() {
    std::vector<LumablitPaletteEntry> p(256);
    for (int i = 0; i < 256; ++i) p[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    return p;
}

}  // namespace lbtest
