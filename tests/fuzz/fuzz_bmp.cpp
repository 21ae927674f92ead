// The bitmap decoder behind ddCreateBitmap, ddCreateSurfaceFromFile and ddLoadBitmapFile: any
// bytes either fail or give a whole, consistent bitmap.
#include <cstdlib>

#include "bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lb::DecodedBitmap bmp;
    if (!lb::DecodeBmp(data, size, bmp)) return 0;
    const size_t perPixel = bmp.bits == 24 ? 3 : 1;
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.width > lb::kMaxBitmapSide ||
        bmp.height > lb::kMaxBitmapSide || int64_t(bmp.width) * bmp.height > lb::kMaxBitmapPixels ||
        bmp.pixels.size() != size_t(bmp.width) * size_t(bmp.height) * perPixel)
        std::abort();
    if (bmp.bits != 1 && bmp.bits != 4 && bmp.bits != 8 && bmp.bits != 24) std::abort();
    if (bmp.bits == 24) {
        if (bmp.tableSize != 0) std::abort();
    } else {
        const uint32_t colours = 1u << bmp.bits;
        if (bmp.tableSize < 1 || uint32_t(bmp.tableSize) > colours) std::abort();
        for (uint8_t p : bmp.pixels)
            if (p >= colours) std::abort();
        // Entries past the file's table are black.
        for (int i = bmp.tableSize; i < 256; ++i)
            if (bmp.table[i].red || bmp.table[i].green || bmp.table[i].blue || bmp.table[i].flags)
                std::abort();
    }
    return 0;
}
