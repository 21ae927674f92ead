// What the window shows besides the frames: calmed flashes, and a picture shown in the frame's
// place (the port's overlay); the last frame as palette indices for whoever draws such a picture.
#include <algorithm>
#include <cstring>

#include "internal.h"
#include "kernels.h"
#include "lumablit_diag.h"

namespace lb {
namespace {

// A colour that glares when it fills the screen: very light, or a pure colour at full strength
// (red, green, blue and their pairs).
bool Glaring(const LumablitPaletteEntry& e) {
    const int luma = (299 * e.red + 587 * e.green + 114 * e.blue) / 1000;
    if (luma >= 200) return true;
    const uint8_t c[3] = {e.red, e.green, e.blue};
    bool full = false;
    for (uint8_t v : c) {
        if (v >= 224) full = true;
        else if (v > 32) return false;
    }
    return full;
}

// An 8-bit frame more than half of which is one glaring colour.
bool IsFlash(const Surface& s, const LumablitPaletteEntry* palette) {
    if (s.bits != 8 || s.w <= 0 || s.h <= 0) return false;
    uint32_t count[256] = {};
    for (int32_t y = 0; y < s.h; ++y) {
        const uint8_t* row = s.Row(y);
        for (int32_t x = 0; x < s.w; ++x) ++count[row[x]];
    }
    const uint32_t* most = std::max_element(count, count + 256);
    return uint64_t(*most) * 2 > uint64_t(s.w) * uint64_t(s.h) && Glaring(palette[most - count]);
}

// A calmed flash keeps this share of its brightness (3/8: white shows as a mid grey).
constexpr int kCalmNumerator = 3, kCalmDenominator = 8;

void Calm(const LumablitPaletteEntry* in, LumablitPaletteEntry* out) {
    for (int i = 0; i < 256; ++i) {
        out[i] = in[i];
        out[i].red = uint8_t(in[i].red * kCalmNumerator / kCalmDenominator);
        out[i].green = uint8_t(in[i].green * kCalmNumerator / kCalmDenominator);
        out[i].blue = uint8_t(in[i].blue * kCalmNumerator / kCalmDenominator);
    }
}

}  // namespace

const LumablitPaletteEntry* PaletteOnScreen(const Surface& shown,
                                            const LumablitPaletteEntry* palette) {
    OnScreen& on = State().onScreen;
    on.picture.pixels.clear();
    if (State().calmFlashes && IsFlash(shown, palette)) Calm(palette, on.palette);
    else std::memcpy(on.palette, palette, sizeof on.palette);
    return on.palette;
}

}  // namespace lb

using namespace lb;

LB_EXPORT int32_t ddSetCalmFlashes(int32_t on) {
    State().calmFlashes = on != 0;
    return 1;
}

LB_EXPORT int32_t ddGetFrameIndexed(uint8_t* pixels, int32_t capacity, int32_t* width,
                                    int32_t* height, LumablitPaletteEntry* palette) {
    const Frame& f = LastFrame();
    if (width) *width = f.w;
    if (height) *height = f.h;
    if (f.w == 0 || f.bits != 8 || !pixels || int64_t(capacity) < int64_t(f.w) * f.h) return 0;
    std::memcpy(pixels, f.Pixels(), size_t(f.w) * size_t(f.h));
    if (palette) std::memcpy(palette, f.palette, sizeof f.palette);
    return 1;
}

LB_EXPORT int32_t ddShowPicture(const uint8_t* pixels, int32_t width, int32_t height,
                                const LumablitPaletteEntry* palette) {
    DisplayState& st = State();
    const Surface* primary = Get<Surface>(st.primary);
    if (!pixels || !st.device || !primary || width != primary->w || height != primary->h) return 0;
    OnScreen& on = st.onScreen;
    Surface& p = on.picture;
    p.w = width;
    p.h = height;
    p.bits = 8;
    p.bpp = 1;
    p.pitch = width;
    p.pixels.assign(pixels, pixels + size_t(width) * size_t(height));
    std::memcpy(on.palette, palette ? palette : LastFrame().palette, sizeof on.palette);
    return st.device->Show(p, on.palette) ? 1 : 0;
}

LB_EXPORT int32_t lumablitShownFrame(uint8_t* rgb, int32_t capacity, int32_t* width,
                                     int32_t* height) {
    const Frame& f = LastFrame();
    const OnScreen& on = State().onScreen;
    const bool picture = !on.picture.pixels.empty();
    const int32_t w = picture ? on.picture.w : f.w, h = picture ? on.picture.h : f.h;
    if (width) *width = w;
    if (height) *height = h;
    if (w == 0 || !rgb || int64_t(capacity) < int64_t(w) * h * 3) return 0;
    const int32_t bits = picture ? 8 : f.bits, pitch = w * (bits / 8);
    const uint8_t* pixels = picture ? on.picture.pixels.data() : f.Pixels();
    uint32_t lut[256];
    PaletteToArgb(on.palette, lut);
    std::vector<uint32_t> argb(static_cast<size_t>(w));
    for (int32_t y = 0; y < h; ++y) {
        ConvertToArgb(pixels + size_t(y) * size_t(pitch), pitch, bits, w, 1, lut,
                      reinterpret_cast<uint8_t*>(argb.data()), w * 4);
        uint8_t* o = rgb + size_t(y) * size_t(w) * 3;
        for (int32_t x = 0; x < w; ++x) {
            o[3 * x] = uint8_t(argb[size_t(x)] >> 16);
            o[3 * x + 1] = uint8_t(argb[size_t(x)] >> 8);
            o[3 * x + 2] = uint8_t(argb[size_t(x)]);
        }
    }
    return 1;
}
