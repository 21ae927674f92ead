// Palettes, colour matching and colour keys.
#include <cstring>
#include <string>

#include "internal.h"
#include "platform/files.h"

namespace lb {
namespace {

// Returns 0 when there is no device. It copies a whole table of entries (sizeof p->entries), so
// the caller must always pass a full table. The new palette is then stored under a handle.
int32_t NewPalette(const LumablitPaletteEntry* entries) {
    if (!State().device) return 0;
    auto p = std::make_unique<Palette>();
    std::memcpy(p->entries, entries, sizeof p->entries);
    return NewHandle(Kind::Palette, std::move(p));
}

// The end is summed in 64 bits, so a huge count cannot wrap past the check. For example, first 250
// with count 6 ends at 256 and passes, while count 7 fails. A count of 0 and a null buffer both
// fail.
bool EntryRange(int32_t first, int32_t count, const void* entries) {
    return entries && first >= 0 && count > 0 && int64_t(first) + count <= 256;
}

}  // namespace

// The table is a function-local static, so the language builds it once, on the first call, through
// DefaultPalette. Every later call returns the same 256 entries.
const LumablitPaletteEntry* DefaultTable() {
    static const struct Table {
        LumablitPaletteEntry e[256];
        Table() { DefaultPalette(e); }
    } table;
    return table.e;
}

// Picks the entry with the least squared RGB distance. The target (10,0,0) against the entry
// (0,0,0) gives 100. The largest possible distance is 3·255² = 195075, which is below the starting
// value, so entry 0 is always taken first. The strict < keeps the lowest index on a tie, and an
// exact match ends the scan.
int32_t MatchColor(const LumablitPaletteEntry* palette, uint8_t r, uint8_t g, uint8_t b) {
    int32_t best = 0;
    int32_t bestDistance = 1 << 30;
    for (int32_t i = 0; i < 256; ++i) {
        const LumablitPaletteEntry& e = palette[i];
        const int32_t dr = e.red - r, dg = e.green - g, db = e.blue - b;
        const int32_t d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

// Looks for a palette in this order: the surface's own, then the primary surface's, then the
// built-in default table.
const LumablitPaletteEntry* MatchingPalette(const Surface& s) {
    if (const Palette* p = Get<Palette>(s.palette)) return p->entries;
    if (const Surface* primary = Get<Surface>(State().primary))
        if (const Palette* p = Get<Palette>(primary->palette)) return p->entries;
    return DefaultTable();
}

// The colour is packed with red in the low byte, so 0x0000FF is pure red. An 8-bit surface gets
// the index of the nearest palette entry, and any other depth gets a packed pixel.
uint32_t ColorOnSurface(const Surface& s, uint32_t colour) {
    const uint8_t r = uint8_t(colour), g = uint8_t(colour >> 8), b = uint8_t(colour >> 16);
    if (s.bits == 8) return uint32_t(MatchColor(MatchingPalette(s), r, g, b));
    return RgbToPixel(s.bits, r, g, b);
}

}  // namespace lb

using namespace lb;

// Returns -1 when ColorTarget finds no surface, and lastResult is cleared only on success.
LB_EXPORT int32_t ddColorEx(int32_t colour, int32_t surface) {
    const Surface* s = ColorTarget(surface);
    if (!s) return -1;
    State().lastResult = 0;
    return int32_t(ColorOnSurface(*s, uint32_t(colour)));
}

// Needs a primary surface, then asks for surface 0 through ddColorEx.
LB_EXPORT int32_t ddColor(int32_t colour) {
    if (!State().primary) return -1;
    return ddColorEx(colour, 0);
}

// Surface 0 is refused. A negative key takes the first pixel in memory, the top-left one, as the
// key. Readable runs before LoadPixel reads it. The key is masked to the surface's depth.
// ddCreateSurfaceFromBitmap uses -1 this way.
LB_EXPORT int32_t ddSetColorKey(int32_t surface, int32_t key) {
    if (surface == 0) return 0;
    Surface* s = Get<Surface>(surface);
    if (!s) return 0;
    if (key < 0) Readable(s);
    const uint32_t value = key < 0 ? LoadPixel(s->pixels.data(), s->bpp) : uint32_t(key);
    s->key = value & PixelMask(s->bits);
    s->hasKey = true;
    State().lastResult = 0;
    return 1;
}

// A result of 0 can mean a key of 0 or no key at all. Only lastResult tells them apart, through
// LUMABLIT_ERR_NOCOLORKEY.
LB_EXPORT int32_t ddGetColorKey(int32_t surface) {
    if (surface == 0) return -1;
    const Surface* s = Get<Surface>(surface);
    if (!s) return 0;
    if (!s->hasKey) {
        State().lastResult = LUMABLIT_ERR_NOCOLORKEY;
        return 0;
    }
    State().lastResult = 0;
    return int32_t(s->key);
}

LB_EXPORT int32_t ddCreatePalette(const LumablitPaletteEntry* entries) {
    return entries ? NewPalette(entries) : 0;
}

LB_EXPORT int32_t ddCreateDefPalette(void) { return NewPalette(DefaultTable()); }

// Reads at most the two headers plus 256 four-byte colour entries. A palette is created whatever
// the read returns. A failed or empty read passes null, and table then holds whatever
// PaletteFromFileBytes puts there for that input.
LB_EXPORT int32_t ddCreatePaletteFromFile(const char* path) {
    if (!State().device) return 0;
    // The file header, the bitmap header and the largest colour table; a pipe or device in
    // the file's place reads as no file.
    std::string bytes;
    if (path)
        platform_files::ReadRegularFile(path, 14 + 40 + 1024, bytes,
                                        platform_files::ReadPart::Head);
    LumablitPaletteEntry table[256];
    PaletteFromFileBytes(bytes.empty() ? nullptr : reinterpret_cast<const uint8_t*>(bytes.data()),
                         bytes.size(), table);
    return NewPalette(table);
}

// The first argument is ignored. A missing resource passes null with size 0 to PaletteFromDib, and
// a palette is still made.
LB_EXPORT int32_t ddCreatePaletteFromResource(int32_t, const char* name) {
    if (!State().device) return 0;
    LumablitPaletteEntry table[256];
    const std::vector<uint8_t>* bytes = FindResource(name);
    PaletteFromDib(bytes ? bytes->data() : nullptr, bytes ? bytes->size() : 0, table);
    return NewPalette(table);
}

// Makes a new, separate palette from the entries, so later changes to either one leave the other
// alone.
LB_EXPORT int32_t ddCopyPalette(int32_t palette) {
    const Palette* p = Get<Palette>(palette);
    return p ? NewPalette(p->entries) : 0;
}

LB_EXPORT int32_t ddCopySystemPalette(void) {
    const Surface* primary = Get<Surface>(State().primary);
    const Palette* p = primary ? Get<Palette>(primary->palette) : nullptr;
    return p ? NewPalette(p->entries) : 0;
}

// Palette 0 detaches the surface from its palette. A non-zero handle that is not a palette returns
// 0 before the depth check and leaves lastResult alone. Only 8-bit surfaces take a palette.
LB_EXPORT int32_t ddSetPalette(int32_t surface, int32_t palette) {
    Surface* s = ColorTarget(surface);
    if (!s) return 0;
    Palette* p = nullptr;
    if (palette != 0 && !(p = Get<Palette>(palette))) return 0;
    if (s->bits != 8) {
        State().lastResult = LUMABLIT_ERR_INVALIDPIXELFORMAT;
        return 0;
    }
    State().lastResult = 0;
    // Setting the handle the surface already holds changes no counts. The new palette gains its
    // reference before the old one is released.
    if (s->palette == palette) return 1;
    if (p) ++p->refs;
    ReleasePaletteRef(s->palette);
    s->palette = palette;
    return 1;
}

// Each successful call adds a reference, which the caller gives back with ddReleasePalette.
LB_EXPORT int32_t ddGetPalette(int32_t surface) {
    const Surface* s = ColorTarget(surface);
    Palette* p = s ? Get<Palette>(s->palette) : nullptr;
    if (!p) return 0;
    ++p->refs;
    return s->palette;
}

// Returns 1 only when this call dropped the last reference and freed the handle. It returns 0 both
// for a bad handle and for a palette still referenced elsewhere.
LB_EXPORT int32_t ddReleasePalette(int32_t palette) {
    Palette* p = Get<Palette>(palette);
    if (!p) return 0;
    if (--p->refs > 0) return 0;
    FreeHandle(palette);
    return 1;
}

LB_EXPORT int32_t ddGetPaletteEntries(int32_t palette, int32_t first, int32_t count,
                                      LumablitPaletteEntry* entries) {
    const Palette* p = Get<Palette>(palette);
    if (!p || !EntryRange(first, count, entries)) return 0;
    std::memcpy(entries, p->entries + first, sizeof(LumablitPaletteEntry) * size_t(count));
    return 1;
}

LB_EXPORT int32_t ddSetPaletteEntries(int32_t palette, int32_t first, int32_t count,
                                      const LumablitPaletteEntry* entries) {
    Palette* p = Get<Palette>(palette);
    if (!p || !EntryRange(first, count, entries)) return 0;
    // Every surface that shares this handle sees the new entries.
    std::memmove(p->entries + first, entries, sizeof(LumablitPaletteEntry) * size_t(count));
    return 1;
}
