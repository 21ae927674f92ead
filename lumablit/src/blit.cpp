// Blits, fills and presenting.
#include <algorithm>
#include <cstring>
#include <limits>

#include "internal.h"
#include "kernels.h"

namespace lb {
namespace {

// The only raster operation that ddBltFX accepts when its effect flags are zero.
constexpr int32_t kSrcCopy = 0xCC0020;

// Records the error in the shared lastResult and returns 0, so callers can return this value
// directly as their failure result.
int32_t Fail(int32_t code) {
    State().lastResult = code;
    return 0;
}

// Clears lastResult and returns 1, the success value every exported blit returns.
int32_t Ok() {
    State().lastResult = 0;
    return 1;
}

// Rectangles are half-open, so right may equal the surface width. For example, {0,0,640,480} lies
// inside a 640x480 surface.
bool Inside(const LumablitRect& r, const Surface& s) {
    return r.left >= 0 && r.top >= 0 && r.right <= s.w && r.bottom <= s.h;
}

// Half-open test: rectangles that only share an edge do not overlap. For example, a.right=10 and
// b.left=10 gives false.
bool Overlap(const LumablitRect& a, const LumablitRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Checks sums made in 64 bits before they are narrowed back into rectangle fields.
bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The general blit: stretches, applies effects, clips equal-sized rectangles to both
// surfaces, and reads an unchanged copy of the source when it overlaps the destination.
int32_t GeneralBlit(Surface& d, const LumablitRect* destRect, const Surface& s,
                    const LumablitRect* srcRect, bool keyed, const Transform& t) {
    // A null rectangle stands for the whole surface.
    LumablitRect dr = destRect ? *destRect : LumablitRect{0, 0, d.w, d.h};
    LumablitRect sr = srcRect ? *srcRect : LumablitRect{0, 0, s.w, s.h};
    // Empty or inverted rectangles fail before any clipping, so a rectangle lying wholly
    // off-surface but well formed is not an error on the equal-size path.
    if (dr.right <= dr.left || dr.bottom <= dr.top || sr.right <= sr.left || sr.bottom <= sr.top)
        return Fail(LUMABLIT_ERR_INVALIDRECT);
    // No pixel-format conversion is done; both surfaces must have the same bit depth.
    if (d.bits != s.bits) return Fail(LUMABLIT_ERR_INVALIDPIXELFORMAT);
    // Sizes are taken in 64 bits because right-left can overflow int32. For example,
    // right=INT32_MAX with left=-1.
    int64_t dw = int64_t(dr.right) - dr.left, dh = int64_t(dr.bottom) - dr.top;
    int64_t sw = int64_t(sr.right) - sr.left, sh = int64_t(sr.bottom) - sr.top;
    // Only unscaled copies with an identity transform are clipped. Every other blit must lie
    // inside both surfaces or it fails below.
    if (dw == sw && dh == sh && t.Identity()) {
        // Cut to the destination, then to the source, moving the other rectangle along.
        int64_t x = dr.left, y = dr.top, sx = sr.left, sy = sr.top, w = dw, h = dh;
        // Trimming one rectangle shifts the other by the same amount. For example, dr.left=-5,
        // sr.left=10, w=20 gives x=0, sx=15, w=15.
        if (x < 0) {
            sx -= x;
            w += x;
            x = 0;
        }
        if (y < 0) {
            sy -= y;
            h += y;
            y = 0;
        }
        // A source starting left of its surface pushes the destination right by the same amount,
        // keeping the two aligned.
        if (sx < 0) {
            x -= sx;
            w += sx;
            sx = 0;
        }
        if (sy < 0) {
            y -= sy;
            h += sy;
            sy = 0;
        }
        w = std::min({w, int64_t(d.w) - x, int64_t(s.w) - sx});
        h = std::min({h, int64_t(d.h) - y, int64_t(s.h) - sy});
        // A copy clipped away entirely still counts as success.
        if (w <= 0 || h <= 0) return Ok();
        dr = {int32_t(x), int32_t(y), int32_t(x + w), int32_t(y + h)};
        sr = {int32_t(sx), int32_t(sy), int32_t(sx + w), int32_t(sy + h)};
        // The sizes are set equal again so that the copy-or-stretch choice below picks CopyRect.
        dw = sw = w;
        dh = sh = h;
    } else if (!Inside(dr, d) || !Inside(sr, s)) {
        return Fail(LUMABLIT_ERR_INVALIDRECT);
    }
    const Surface* from = &s;
    Surface copy;
    // When source and destination overlap on one surface, the source rectangle is first copied
    // into a tightly packed temporary. The write then never reads pixels it has already
    // overwritten. sr is rebased to the temporary's origin.
    if (&d == &s && Overlap(dr, sr)) {
        copy.w = int32_t(sw);
        copy.h = int32_t(sh);
        copy.bits = s.bits;
        copy.bpp = s.bpp;
        copy.pitch = copy.w * s.bpp;
        copy.pixels.resize(size_t(copy.pitch) * size_t(copy.h));
        // Each row starts sr.left*bpp bytes into the source row and copies exactly copy.pitch
        // bytes.
        for (int32_t r = 0; r < copy.h; ++r)
            std::memcpy(copy.Row(r), s.Row(sr.top + r) + size_t(sr.left) * s.bpp,
                        size_t(copy.pitch));
        sr = {0, 0, copy.w, copy.h};
        from = &copy;
    }
    // The key applies only if the caller asked for it and the source surface has one.
    const bool useKey = keyed && s.hasKey;
    // The destination rectangle is handed over only for unkeyed copies from a different surface.
    // Keyed copies and copies within one surface pass nullptr.
    WillChange(d, &d != &s && !useKey ? &dr : nullptr);
    if (dw == sw && dh == sh && t.Identity())
        CopyRect(d, dr.left, dr.top, *from, sr.left, sr.top, int32_t(dw), int32_t(dh), useKey,
                 s.key);
    else StretchRect(d, dr, *from, sr, useKey, s.key, t);
    return Ok();
}

// The fast blit: no clipping, no stretching; a rectangle crossing an edge fails.
int32_t FastBlit(Surface& d, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& s,
                 int32_t sx, int32_t sy, int32_t useKey) {
    // Nothing is clipped here: any part outside either surface fails. The ends are summed in 64
    // bits so a huge w cannot wrap past the check.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || sx < 0 || sy < 0 || int64_t(x) + w > d.w ||
        int64_t(y) + h > d.h || int64_t(sx) + w > s.w || int64_t(sy) + h > s.h)
        return Fail(LUMABLIT_ERR_INVALIDRECT);
    if (d.bits != s.bits) return Fail(LUMABLIT_ERR_INVALIDPIXELFORMAT);
    const LumablitRect dr{x, y, x + w, y + h};
    // An overlapping copy within one surface is routed through GeneralBlit to get its temporary
    // copy. The rectangles have already passed the bounds test above.
    if (&d == &s) {
        const LumablitRect sr{sx, sy, sx + w, sy + h};
        if (Overlap(dr, sr)) return GeneralBlit(d, &dr, s, &sr, useKey != 0, Transform{});
    }
    const bool keyed = useKey != 0 && s.hasKey;
    WillChange(d, &d != &s && !keyed ? &dr : nullptr);
    CopyRect(d, x, y, s, sx, sy, w, h, keyed, s.key);
    return Ok();
}

// The fields are 64-bit so clipping arithmetic on int32 inputs cannot overflow.
struct Clipped {
    int64_t x, y, w, h, sx, sy;
};

// Clipping of the safe blits, in the order the callers rely on. false: nothing to draw.
bool SafeClip(Clipped& c, int32_t destW, int32_t destH, int32_t srcW, int32_t srcH) {
    // Destination left and top are cut first. Shifting sx by the same amount keeps sx+w unchanged.
    if (c.x < 0) {
        c.sx -= c.x;
        c.w += c.x;
        c.x = 0;
    }
    if (c.y < 0) {
        c.sy -= c.y;
        c.h += c.y;
        c.y = 0;
    }
    if (c.w <= 0 || c.h <= 0) return false;
    // A limit of 0 means no right or bottom bound on that axis. For example, x=600, w=100,
    // destW=640 gives w=40.
    if (destW != 0 && c.x + c.w > destW) c.w = destW - c.x;
    if (destH != 0 && c.y + c.h > destH) c.h = destH - c.y;
    if (c.w <= 0 || c.h <= 0) return false;
    // Moving x right while shrinking w leaves x+w unchanged, so the right-edge cut made above
    // still holds.
    if (c.sx < 0) {
        c.x -= c.sx;
        c.w += c.sx;
        c.sx = 0;
    }
    if (c.sy < 0) {
        c.y -= c.sy;
        c.h += c.sy;
        c.sy = 0;
    }
    if (c.w <= 0 || c.h <= 0) return false;
    if (srcW != 0 && c.sx + c.w > srcW) c.w = srcW - c.sx;
    if (srcH != 0 && c.sy + c.h > srcH) c.h = srcH - c.sy;
    // When this returns false, callers return 1 without touching lastResult.
    return c.w > 0 && c.h > 0;
}

// A src of 0 presents the back buffer.
int32_t Present(int32_t src, bool wait) {
    DisplayState& st = State();
    Surface* primary = Get<Surface>(st.primary);
    // With no primary or no device this fails with 0 and does not set lastResult.
    if (!primary || !st.device) return 0;
    Surface* s = Get<Surface>(src ? src : st.back);  // read only
    if (!s) return 0;
    // repaint is set to the back-buffer handle before any outcome, including the failures below.
    st.repaint = st.back;
    if (wait) st.device->WaitRefresh(false);
    const Surface* shown = primary;
    // There are three cases. Presenting the primary itself only settles it. A surface matching the
    // primary's size and format is not copied now; it is recorded in st.due and shown directly.
    // Anything else is copied or stretched into the primary, and that fails on a format mismatch.
    if (s == primary) {
        SettlePrimary();
    } else if (s->w == primary->w && s->h == primary->h && s->bits == primary->bits) {
        st.due = s;  // the primary takes these pixels when someone needs them there
        shown = s;
    } else {
        SettlePrimary();
        const int32_t r = GeneralBlit(*primary, nullptr, *s, nullptr, false, Transform{});
        if (!r) return 0;
    }
    // The primary's palette is used, or the default table when it has none.
    const Palette* p = Get<Palette>(primary->palette);
    const LumablitPaletteEntry* palette = p ? p->entries : DefaultTable();
    // The last frame keeps only size, format, the source surface and a palette copy; its pixel
    // buffer is emptied.
    Frame& f = LastFrame();
    f.w = primary->w;
    f.h = primary->h;
    f.bits = primary->bits;
    f.source = primary;  // copied out only if the primary is drawn on before the next frame
    f.pixels.clear();
    std::memcpy(f.palette, palette, sizeof f.palette);
    // A failed device show is reported as a lost surface.
    if (!st.device->Show(*shown, PaletteOnScreen(*shown, palette)))
        return Fail(LUMABLIT_ERR_SURFACELOST);
    // The presented callback runs only after a successful show.
    if (Host().presented) Host().presented();
    return Ok();
}

// The clipping fast blit between two surfaces already looked up.
int32_t SafeFastBlit(Surface& d, int32_t x, int32_t y, int32_t w, int32_t h, int32_t destW,
                     int32_t destH, const Surface& s, int32_t sx, int32_t sy, int32_t srcW,
                     int32_t srcH, int32_t useKey) {
    // Returns 1 when clipping leaves nothing to draw. FastBlit then checks bounds again against
    // the real surfaces.
    Clipped c{x, y, w, h, sx, sy};
    if (!SafeClip(c, destW, destH, srcW, srcH)) return 1;
    if (!FitsInt32(c.x) || !FitsInt32(c.y) || !FitsInt32(c.w) || !FitsInt32(c.h) ||
        !FitsInt32(c.sx) || !FitsInt32(c.sy))
        return Fail(LUMABLIT_ERR_INVALIDRECT);
    return FastBlit(d, int32_t(c.x), int32_t(c.y), int32_t(c.w), int32_t(c.h), s, int32_t(c.sx),
                    int32_t(c.sy), useKey);
}

}  // namespace
}  // namespace lb

using namespace lb;

LB_EXPORT int32_t ddBlt(int32_t dest, const LumablitRect* destRect, int32_t src,
                        const LumablitRect* srcRect, int32_t useKey) {
    // The destination goes through Resolve and the source through Readable; if either is null the
    // call fails with 0.
    Surface* d = Resolve(dest);
    const Surface* s = Readable(Get<Surface>(src));
    if (!d || !s) return 0;
    return GeneralBlit(*d, destRect, *s, srcRect, useKey != 0, Transform{});
}

// Equal source and destination sizes make this an unscaled copy, so GeneralBlit clips it rather
// than rejecting it.
LB_EXPORT int32_t ddBitBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                           int32_t sx, int32_t sy, int32_t useKey) {
    return ddStretchBlt(dest, x, y, w, h, src, sx, sy, w, h, useKey);
}

LB_EXPORT int32_t ddStretchBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h,
                               int32_t src, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                               int32_t useKey) {
    // Right and bottom edges are formed in 64 bits. For example, x=INT32_MAX-1 with w=5 fails
    // instead of wrapping.
    const int64_t r[4] = {int64_t(x) + w, int64_t(y) + h, int64_t(sx) + sw, int64_t(sy) + sh};
    for (int64_t v : r)
        if (!FitsInt32(v)) return Fail(LUMABLIT_ERR_INVALIDRECT);
    const LumablitRect dr{x, y, int32_t(r[0]), int32_t(r[1])};
    const LumablitRect sr{sx, sy, int32_t(r[2]), int32_t(r[3])};
    return ddBlt(dest, &dr, src, &sr, useKey);
}

// Clips with the caller's sizes first; GeneralBlit later clips again against the actual surfaces.
LB_EXPORT int32_t ddSafeBitBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h,
                               int32_t destW, int32_t destH, int32_t src, int32_t sx, int32_t sy,
                               int32_t srcW, int32_t srcH, int32_t useKey) {
    Clipped c{x, y, w, h, sx, sy};
    if (!SafeClip(c, destW, destH, srcW, srcH)) return 1;
    if (!FitsInt32(c.x + c.w) || !FitsInt32(c.y + c.h) || !FitsInt32(c.sx + c.w) ||
        !FitsInt32(c.sy + c.h))
        return Fail(LUMABLIT_ERR_INVALIDRECT);
    return ddBitBlt(dest, int32_t(c.x), int32_t(c.y), int32_t(c.w), int32_t(c.h), src,
                    int32_t(c.sx), int32_t(c.sy), useKey);
}

// No clipping at all: any part off either surface fails with LUMABLIT_ERR_INVALIDRECT.
LB_EXPORT int32_t ddBltFast(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                            int32_t sx, int32_t sy, int32_t useKey) {
    Surface* d = Resolve(dest);
    const Surface* s = Readable(Get<Surface>(src));
    if (!d || !s) return 0;
    return FastBlit(*d, x, y, w, h, *s, sx, sy, useKey);
}

LB_EXPORT int32_t ddSafeBltFast(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t destW, int32_t destH, int32_t src, int32_t sx, int32_t sy,
                                int32_t srcW, int32_t srcH, int32_t useKey) {
    Surface* d = Resolve(dest);
    const Surface* s = Readable(Get<Surface>(src));
    if (!d || !s) return 0;
    return SafeFastBlit(*d, x, y, w, h, destW, destH, *s, sx, sy, srcW, srcH, useKey);
}

// The surfaces' own sizes serve as the clip limits.
LB_EXPORT int32_t ddClipBltFast(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t src, int32_t sx, int32_t sy, int32_t useKey) {
    Surface* d = Resolve(dest);
    const Surface* s = Readable(Get<Surface>(src));
    if (!d || !s) return 0;
    return SafeFastBlit(*d, x, y, w, h, d->w, d->h, *s, sx, sy, s->w, s->h, useKey);
}

// The colour key is never used here. The effect flags become the transform, and the raster
// operation is checked only when fx is 0.
LB_EXPORT int32_t ddBltFX(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                          int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t rop, int32_t fx) {
    Surface* d = Resolve(dest);
    const Surface* s = Readable(Get<Surface>(src));
    if (!d || !s) return 0;
    if (fx == 0 && rop != kSrcCopy) return Fail(LUMABLIT_ERR_INVALIDPARAMS);
    const int64_t r[4] = {int64_t(x) + w, int64_t(y) + h, int64_t(sx) + sw, int64_t(sy) + sh};
    for (int64_t v : r)
        if (!FitsInt32(v)) return Fail(LUMABLIT_ERR_INVALIDRECT);
    const LumablitRect dr{x, y, int32_t(r[0]), int32_t(r[1])};
    const LumablitRect sr{sx, sy, int32_t(r[2]), int32_t(r[3])};
    return GeneralBlit(*d, &dr, *s, &sr, false, TransformFromFx(fx));
}

int32_t lb::BitmapBlt(Surface* d, int32_t x, int32_t y, int32_t w, int32_t h,
                      const DecodedBitmap& img, int32_t sx, int32_t sy) {
    // If either size is 0, both are replaced by the bitmap's size. For example, w=0, h=10 draws
    // the full image.
    if (w == 0 || h == 0) {
        w = img.width;
        h = img.height;
    }
    // lastResult is cleared up front because the fully clipped path returns 1 without calling Ok.
    State().lastResult = 0;
    Clipped c{x, y, w, h, sx, sy};
    if (!SafeClip(c, d->w, d->h, img.width, img.height)) return 1;
    // Pixel value of each colour-table index (indexed bitmaps).
    uint32_t lut[256];
    // Eight-bit destinations map colours into MatchingPalette, which may be null; then pixels are
    // built with RgbToPixel.
    const LumablitPaletteEntry* match = d->bits == 8 ? MatchingPalette(*d) : nullptr;
    if (img.bits <= 8) {
        // An index keeps its value when the destination palette entry holds the same colour;
        // otherwise it takes the nearest match.
        for (int i = 0; i < 256; ++i) {
            const LumablitPaletteEntry& e = img.table[i];
            if (match && match[i].red == e.red && match[i].green == e.green &&
                match[i].blue == e.blue)
                lut[i] = uint32_t(i);
            else
                lut[i] = match ? uint32_t(MatchColor(match, e.red, e.green, e.blue))
                               : RgbToPixel(d->bits, e.red, e.green, e.blue);
        }
    }
    // A picture drawn in the surface's own palette copies its indices as they are.
    bool sameIndices = img.bits <= 8 && d->bpp == 1;
    // Rows can be copied byte for byte only if every one of the 256 entries maps to itself.
    for (int i = 0; sameIndices && i < 256; ++i) sameIndices = lut[i] == uint32_t(i);
    // A 24-bit colour never exceeds 0xFFFFFF, so the first pixel always computes its value.
    uint32_t lastRgb = 0xFFFFFFFFu, lastPixel = 0;
    for (int64_t row = 0; row < c.h; ++row) {
        uint8_t* out = d->Row(int32_t(c.y + row)) + size_t(c.x) * d->bpp;
        if (img.bits <= 8) {
            // Indexed images hold one byte per pixel with a row stride of img.width. True-colour
            // rows use three bytes per pixel in red, green, blue order.
            const uint8_t* in = img.pixels.data() + size_t(c.sy + row) * img.width + c.sx;
            if (sameIndices) std::memcpy(out, in, size_t(c.w));
            else if (d->bpp == 1)
                for (int64_t i = 0; i < c.w; ++i) out[i] = uint8_t(lut[in[i]]);
            else
                for (int64_t i = 0; i < c.w; ++i) StorePixel(out + i * d->bpp, d->bpp, lut[in[i]]);
        } else {
            const uint8_t* in = img.pixels.data() + (size_t(c.sy + row) * img.width + c.sx) * 3;
            for (int64_t i = 0; i < c.w; ++i, in += 3) {
                const uint32_t rgb = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16;
                // Runs of one colour reuse the last converted pixel, even across rows.
                if (rgb != lastRgb) {
                    lastRgb = rgb;
                    lastPixel = match ? uint32_t(MatchColor(match, in[0], in[1], in[2]))
                                      : RgbToPixel(d->bits, in[0], in[1], in[2]);
                }
                StorePixel(out + i * d->bpp, d->bpp, lastPixel);
            }
        }
    }
    return 1;
}

LB_EXPORT int32_t ddBitmapBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t bitmap, int32_t sx, int32_t sy) {
    // Fails with 0 if the target or the bitmap cannot be found.
    Surface* d = DrawTarget(dest);
    const Bitmap* b = Get<Bitmap>(bitmap);
    return d && b ? BitmapBlt(d, x, y, w, h, b->image, sx, sy) : 0;
}

LB_EXPORT int32_t ddFillRect(int32_t dest, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             int32_t color) {
    Surface* d = Resolve(dest);
    if (!d) return 0;
    // The rectangle is clamped to the surface. For example, left=-10, right=2000 on a 640-wide
    // surface fills 0 to 640. An empty result still succeeds.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, d->w);
    bottom = std::min(bottom, d->h);
    if (left < right && top < bottom) {
        const LumablitRect filled{left, top, right, bottom};
        WillChange(*d, &filled);
        // The colour is masked to the destination's pixel width.
        FillRect(*d, left, top, right, bottom, uint32_t(color) & PixelMask(d->bits));
    }
    return Ok();
}

LB_EXPORT int32_t ddClear(int32_t dest, int32_t color) {
    const Surface* d = Resolve(dest);
    // The handle is looked up once here for the size and again inside ddFillRect.
    return d ? ddFillRect(dest, 0, 0, d->w, d->h, color) : 0;
}

// The only difference between the two is whether to wait for the refresh before presenting.
LB_EXPORT int32_t ddUpdateWindow(int32_t src) { return Present(src, true); }
LB_EXPORT int32_t ddAsyncUpdateWindow(int32_t src) { return Present(src, false); }

LB_EXPORT int32_t ddFlip(void) {
    DisplayState& st = State();
    Surface* primary = Get<Surface>(st.primary);
    Surface* back = Get<Surface>(st.back);
    if (!primary || !back || !st.device) return 0;
    // Flipping is refused outside full screen.
    if (!st.fullScreen) return Fail(LUMABLIT_ERR_NOFLIP);
    st.device->WaitRefresh(false);
    SettlePrimary();
    // Swapping the vectors exchanges the buffers without copying pixels. Present then takes its
    // primary-only branch without waiting a second time.
    std::swap(primary->pixels, back->pixels);
    return Present(st.primary, false);
}
