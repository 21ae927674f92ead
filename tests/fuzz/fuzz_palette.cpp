// The palette readers: ddCreatePaletteFromFile's (the first 1078 bytes of a file) and
// ddCreatePaletteFromResource's (a bitmap's information header and colour table).
#include <cstdlib>
#include <cstring>

#include "bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LumablitPaletteEntry defaults[256];
    lb::DefaultPalette(defaults);

    // Bytes the file does not have leave the default palette's bytes in place.
    const size_t read = size < 1078 ? size : 1078;
    LumablitPaletteEntry table[256];
    lb::PaletteFromFileBytes(data, read, table);
    const size_t fromFile = read > 54 ? read - 54 : 0;
    const auto* got = reinterpret_cast<const uint8_t*>(table);
    const auto* want = reinterpret_cast<const uint8_t*>(defaults);
    if (std::memcmp(got + fromFile, want + fromFile, sizeof table - fromFile) != 0) std::abort();

    lb::PaletteFromDib(data, size, table);
    for (const LumablitPaletteEntry& e : table)
        if (e.flags != 0) std::abort();
    return 0;
}
