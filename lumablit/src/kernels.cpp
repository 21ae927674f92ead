#include "kernels.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LB_X86 1
#endif

namespace lb {
namespace {

void KeyedRow8(uint8_t* d, const uint8_t* s, int32_t n, uint8_t key) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi8(char(key));
    for (; i + 16 <= n; i += 16) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i clear = _mm_cmpeq_epi8(sv, k);
        const int mask = _mm_movemask_epi8(clear);
        if (mask == 0xFFFF) continue;
        if (mask == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i out = _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, sv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i)
        if (s[i] != key) d[i] = s[i];
}

#if LB_X86
// Keyed 8-bit rows, 32 pixels at a time: a run of 32 key pixels is passed over, any other is
// written whole, the destination keeping its own bytes where the source has the key.
__attribute__((target("avx2"))) void KeyedRect8Avx2(uint8_t* d, int32_t dPitch, const uint8_t* s,
                                                    int32_t sPitch, int32_t w, int32_t h,
                                                    uint8_t key) {
    const __m256i k = _mm256_set1_epi8(char(key));
    for (int32_t y = 0; y < h; ++y, d += dPitch, s += sPitch) {
        int32_t i = 0;
        for (; i + 32 <= w; i += 32) {
            const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            const __m256i clear = _mm256_cmpeq_epi8(sv, k);
            if (_mm256_movemask_epi8(clear) == -1) continue;
            const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                                _mm256_blendv_epi8(sv, dv, clear));
        }
        KeyedRow8(d + i, s + i, w - i, key);
    }
}
#endif

template <int B>
void KeyedRow(uint8_t* d, const uint8_t* s, int32_t n, uint32_t key) {
    for (int32_t i = 0; i < n; ++i, d += B, s += B) {
        const uint32_t v = LoadPixel(s, B);
        if (v != key) StorePixel(d, B, v);
    }
}

void KeyedRowAny(uint8_t* d, const uint8_t* s, int32_t n, int32_t bpp, uint32_t key) {
    switch (bpp) {
        case 1: KeyedRow8(d, s, n, uint8_t(key)); break;
        case 2: KeyedRow<2>(d, s, n, key); break;
        case 3: KeyedRow<3>(d, s, n, key); break;
        default: KeyedRow<4>(d, s, n, key); break;
    }
}

// table[i] = i * m / n for i in [0, n), rounded down: the source pixel that destination
// index i of n shows when n pixels stretch over m. Kept by quotient and remainder, so only
// the first step divides.
void ScaleTable(std::vector<int32_t>& table, int32_t n, int32_t m) {
    table.resize(static_cast<size_t>(n));
    const int32_t whole = m / n, part = m % n;
    int32_t q = 0, r = 0;
    for (int32_t& t : table) {
        t = q;
        q += whole;
        r += part;
        if (r >= n) {
            ++q;
            r -= n;
        }
    }
}

// A row of 8-bit pixels gathered through the table, eight at a time in one 64-bit store.
void GatherRow8(uint8_t* d, const uint8_t* s, const int32_t* along, int32_t n) {
    int32_t u = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; u + 8 <= n; u += 8) {
            const int32_t* a = along + u;
            const uint64_t v = uint64_t(s[a[0]]) | uint64_t(s[a[1]]) << 8 |
                               uint64_t(s[a[2]]) << 16 | uint64_t(s[a[3]]) << 24 |
                               uint64_t(s[a[4]]) << 32 | uint64_t(s[a[5]]) << 40 |
                               uint64_t(s[a[6]]) << 48 | uint64_t(s[a[7]]) << 56;
            std::memcpy(d + u, &v, 8);
        }
    }
    for (; u < n; ++u) d[u] = s[along[u]];
}

#if LB_X86
// Sixteen destination pixels of a row gathered from the sixteen source pixels from `base`
// on: pixel i is source pixel base + pick[i].
struct Chunk {
    int32_t base;
    alignas(16) uint8_t pick[16];
};

// The chunks of a row, when every sixteen destination pixels in it come from sixteen source
// pixels or fewer (enlarging, or shrinking a little); false otherwise.
bool ChunksOf(std::vector<Chunk>& chunks, const std::vector<int32_t>& along) {
    chunks.clear();
    for (size_t u = 0; u + 16 <= along.size(); u += 16) {
        const int32_t* a = along.data() + u;
        const auto [lo, hi] = std::minmax_element(a, a + 16);
        if (*hi - *lo > 15) return false;
        Chunk c{*lo, {}};
        for (int i = 0; i < 16; ++i) c.pick[i] = uint8_t(a[i] - *lo);
        chunks.push_back(c);
    }
    return true;
}

bool CanShuffle() {
    static const bool can = __builtin_cpu_supports("ssse3");
    return can;
}

bool CanAvx2() {
    static const bool can = __builtin_cpu_supports("avx2");
    return can;
}

// A row of 8-bit pixels, sixteen at a time with one byte shuffle. A chunk whose sixteen-byte
// load would pass the end of the source's pixels (`end`) is gathered byte by byte.
__attribute__((target("ssse3"))) void ShuffleRow8(uint8_t* d, const uint8_t* s, const uint8_t* end,
                                                  const std::vector<Chunk>& chunks,
                                                  const int32_t* along, int32_t n) {
    int32_t u = 0;
    for (const Chunk& c : chunks) {
        const uint8_t* from = s + c.base;
        if (end - from >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            const __m128i pick = _mm_load_si128(reinterpret_cast<const __m128i*>(c.pick));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + u), _mm_shuffle_epi8(v, pick));
        } else {
            for (int i = 0; i < 16; ++i) d[u + i] = from[c.pick[i]];
        }
        u += 16;
    }
    for (; u < n; ++u) d[u] = s[along[u]];
}
#endif

// Where each destination pixel of a stretch comes from. Along a destination row u runs over
// source x (no rotation) or source y (rotated); across, v over the other.
struct Tables {
    int32_t dw = 0, dh = 0, sw = 0, sh = 0;
    Transform t;
    std::vector<int32_t> along, across;
#if LB_X86
    std::vector<Chunk> chunks;
    bool chunked = false;  // the rows can go by byte shuffles
#endif
};

// The tables for a stretch, kept for the next stretch of the same shape (one thread draws).
const Tables& TablesFor(int32_t dw, int32_t dh, int32_t sw, int32_t sh, const Transform& t) {
    static Tables k;
    if (k.dw == dw && k.dh == dh && k.sw == sw && k.sh == sh && k.t.mirrorX == t.mirrorX &&
        k.t.mirrorY == t.mirrorY && k.t.rotate == t.rotate)
        return k;
    k.dw = dw;
    k.dh = dh;
    k.sw = sw;
    k.sh = sh;
    k.t = t;
    if (t.rotate == 0) {
        ScaleTable(k.along, dw, sw);
        ScaleTable(k.across, dh, sh);
    } else {
        ScaleTable(k.along, dw, sh);
        ScaleTable(k.across, dh, sw);
        // 90 ccw: dest (u, v) <- src (sw-1-v', u'); 270 ccw: src (v', sh-1-u').
        if (t.rotate == 90)
            for (auto& x : k.across) x = sw - 1 - x;
        else
            for (auto& y : k.along) y = sh - 1 - y;
    }
    const bool flipAlong = t.rotate == 0 ? t.mirrorX : t.mirrorY;
    const bool flipAcross = t.rotate == 0 ? t.mirrorY : t.mirrorX;
    const int32_t alongMax = t.rotate == 0 ? sw - 1 : sh - 1;
    const int32_t acrossMax = t.rotate == 0 ? sh - 1 : sw - 1;
    if (flipAlong)
        for (auto& a : k.along) a = alongMax - a;
    if (flipAcross)
        for (auto& a : k.across) a = acrossMax - a;
#if LB_X86
    k.chunked = t.rotate == 0 && CanShuffle() && ChunksOf(k.chunks, k.along);
#endif
    return k;
}

template <int B>
void StretchRows(Surface& dst, const LumablitRect& dr, const Surface& src, const LumablitRect& sr,
                 bool keyed, uint32_t key, const Transform& t) {
    const int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    const int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    const Tables& tables = TablesFor(dw, dh, sw, sh, t);
    const std::vector<int32_t>&along = tables.along, &across = tables.across;
    // 8-bit rows without a key go sixteen pixels to a byte shuffle where the processor has one.
    bool shuffle = false;
#if LB_X86
    shuffle = B == 1 && !keyed && tables.chunked;
    const uint8_t* srcEnd = src.pixels.data() + src.pixels.size();
#endif

    const int32_t srcPitch = src.pitch;
    for (int32_t v = 0; v < dh;) {
        uint8_t* d = dst.Row(dr.top + v) + size_t(dr.left) * B;
        if (t.rotate != 0) {
            const uint8_t* s = src.Row(sr.top) + size_t(sr.left + across[v]) * B;
            for (int32_t u = 0; u < dw; ++u) {
                const uint32_t p = LoadPixel(s + size_t(along[u]) * srcPitch, B);
                if (!keyed || p != key) StorePixel(d + size_t(u) * B, B, p);
            }
            ++v;
            continue;
        }
        const uint8_t* s = src.Row(sr.top + across[v]) + size_t(sr.left) * B;
        if (keyed) {
            for (int32_t u = 0; u < dw; ++u) {
                const uint32_t p = LoadPixel(s + size_t(along[u]) * B, B);
                if (p != key) StorePixel(d + size_t(u) * B, B, p);
            }
            ++v;
            continue;
        }
        // The first of the destination rows showing the same source row, then copies of it.
        int32_t rows = 1;
        while (v + rows < dh && across[v + rows] == across[v]) ++rows;
        if (shuffle) {
#if LB_X86
            ShuffleRow8(d, s, srcEnd, tables.chunks, along.data(), dw);
#endif
        } else if (B == 1) {
            GatherRow8(d, s, along.data(), dw);
        } else {
            for (int32_t u = 0; u < dw; ++u)
                std::memcpy(d + size_t(u) * B, s + size_t(along[u]) * B, B);
        }
        for (int32_t r = 1; r < rows; ++r)
            std::memcpy(d + size_t(r) * dst.pitch, d, size_t(dw) * B);
        v += rows;
    }
}

}  // namespace

Transform TransformFromFx(int32_t fx) {
    Transform t;
    t.mirrorX = (fx & 2) != 0;
    t.mirrorY = (fx & 4) != 0;
    const int angle = ((fx & 64) ? 90 : 0) + ((fx & 16) ? 180 : 0) + ((fx & 32) ? 270 : 0);
    switch (angle % 360) {
        case 90: t.rotate = 90; break;
        case 270: t.rotate = 270; break;
        case 180:
            t.mirrorX = !t.mirrorX;
            t.mirrorY = !t.mirrorY;
            break;
        default: break;
    }
    return t;
}

void CopyRect(Surface& dst, int32_t dx, int32_t dy, const Surface& src, int32_t sx, int32_t sy,
              int32_t w, int32_t h, bool keyed, uint32_t key) {
    const int32_t B = dst.bpp;
    const size_t rowBytes = size_t(w) * B;
    uint8_t* d = dst.Row(dy) + size_t(dx) * B;
    const uint8_t* s = src.Row(sy) + size_t(sx) * B;
    if (!keyed) {
        if (dx == 0 && sx == 0 && w == dst.w && w == src.w && dst.pitch == src.pitch) {
            std::memcpy(d, s, rowBytes * size_t(h));
            return;
        }
        for (int32_t y = 0; y < h; ++y, d += dst.pitch, s += src.pitch) std::memcpy(d, s, rowBytes);
        return;
    }
#if LB_X86
    if (B == 1 && w >= 32 && CanAvx2()) {
        KeyedRect8Avx2(d, dst.pitch, s, src.pitch, w, h, uint8_t(key));
        return;
    }
#endif
    for (int32_t y = 0; y < h; ++y, d += dst.pitch, s += src.pitch) KeyedRowAny(d, s, w, B, key);
}

void StretchRect(Surface& dst, const LumablitRect& dr, const Surface& src, const LumablitRect& sr,
                 bool keyed, uint32_t key, const Transform& t) {
    switch (dst.bpp) {
        case 1: StretchRows<1>(dst, dr, src, sr, keyed, key, t); break;
        case 2: StretchRows<2>(dst, dr, src, sr, keyed, key, t); break;
        case 3: StretchRows<3>(dst, dr, src, sr, keyed, key, t); break;
        default: StretchRows<4>(dst, dr, src, sr, keyed, key, t); break;
    }
}

void FillRect(Surface& dst, int32_t left, int32_t top, int32_t right, int32_t bottom,
              uint32_t value) {
    const int32_t w = right - left;
    for (int32_t y = top; y < bottom; ++y) {
        uint8_t* d = dst.Row(y) + size_t(left) * dst.bpp;
        switch (dst.bpp) {
            case 1: std::memset(d, int(value & 0xFF), size_t(w)); break;
            case 2: {
                const uint16_t v = uint16_t(value);
                for (int32_t x = 0; x < w; ++x) std::memcpy(d + 2 * x, &v, 2);
                break;
            }
            case 3:
                for (int32_t x = 0; x < w; ++x) StorePixel(d + 3 * x, 3, value);
                break;
            default:
                for (int32_t x = 0; x < w; ++x) std::memcpy(d + 4 * x, &value, 4);
        }
    }
}

void PaletteToArgb(const LumablitPaletteEntry* palette, uint32_t lut[256]) {
    for (int i = 0; i < 256; ++i) lut[i] = PixelToArgb(8, uint32_t(i), palette);
}

void ConvertToArgb(const uint8_t* src, int32_t srcPitch, int32_t bits, int32_t w, int32_t h,
                   const uint32_t lut[256], uint8_t* dst, int32_t dstPitch) {
    for (int32_t y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
        uint32_t* d = reinterpret_cast<uint32_t*>(dst);
        if (bits == 8) {
            int32_t x = 0;
            for (; x + 8 <= w; x += 8) {
                const uint8_t* s = src + x;
                uint32_t* o = d + x;
                o[0] = lut[s[0]];
                o[1] = lut[s[1]];
                o[2] = lut[s[2]];
                o[3] = lut[s[3]];
                o[4] = lut[s[4]];
                o[5] = lut[s[5]];
                o[6] = lut[s[6]];
                o[7] = lut[s[7]];
            }
            for (; x < w; ++x) d[x] = lut[src[x]];
        } else {
            const int32_t B = bits / 8;
            for (int32_t x = 0; x < w; ++x)
                d[x] = PixelToArgb(bits, LoadPixel(src + x * B, B), nullptr);
        }
    }
}

}  // namespace lb
