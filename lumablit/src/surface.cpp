// Surfaces, bitmaps and the resource table.
#include <cstring>
#include <map>
#include <string>

#include "internal.h"
#include "platform/files.h"

namespace lb {
namespace {

// The largest width or height a surface may have.
constexpr int32_t kMaxSurfaceSide = 16384;
// Caps the pixel buffer at 256 MiB. A 16384×16384 surface at 4 bytes per pixel needs 1 GiB and is
// refused, while 8192×8192×4 just fits.
constexpr int64_t kMaxSurfaceBytes = int64_t(1) << 28;

// A function-local static map from ResourceKey names to copied bytes, used by ddAddResource and
// FindResource.
std::map<std::string, std::vector<uint8_t>>& Resources() {
    static std::map<std::string, std::vector<uint8_t>> table;
    return table;
}

// A resource name is text, or a number below 65536 passed in place of the address; the
// number N is the name "#N".
std::string ResourceKey(const char* name) {
    // (const char*)7 becomes the key "#7". The name is read as a string only above 0xFFFF.
    const uintptr_t value = reinterpret_cast<uintptr_t>(name);
    if (value <= 0xFFFF) return "#" + std::to_string(value);
    return name;
}

// The whole of a regular file of at most limit bytes; anything else is refused unread.
bool ReadFile(const char* path, std::string& out, size_t limit) {
    // A null path fails without touching out.
    return path &&
           platform_files::ReadRegularFile(path, limit, out) == platform_files::ReadStatus::Ok;
}

// Range [offset, offset + count) inside the surface's pixels, about to be read or written.
Surface* DataRange(int32_t surface, const void* buffer, int32_t count, int32_t offset, bool write) {
    // Resolve maps the handle to a surface. The end is checked in 64 bits: with a 1000-byte
    // buffer, offset 900 with count 100 passes and count 101 fails. A count of 0 passes. A write
    // first calls WillChange, and a read calls Readable.
    Surface* s = Resolve(surface);
    if (!s || !buffer || count < 0 || offset < 0) return nullptr;
    if (int64_t(offset) + count > int64_t(s->pixels.size())) return nullptr;
    if (write) WillChange(*s, nullptr);
    else Readable(s);
    return s;
}

// Finds the handle only under the DiscardedSurface kind.
Surface* Discarded(int32_t handle) {
    return static_cast<Surface*>(LookupHandle(handle, Kind::DiscardedSurface));
}

// The temporary bitmap is deleted whether or not the surface was made.
int32_t SurfaceFromBitmapBytes(const void* bytes, size_t size) {
    const int32_t bitmap = ddCreateBitmap(bytes, int32_t(size));
    if (!bitmap) return 0;
    const int32_t surface = ddCreateSurfaceFromBitmap(bitmap);
    ddDeleteBitmap(bitmap);
    return surface;
}

}  // namespace

// bpp is bits / 8, and rows are packed with no padding. An 8-bit 640×480 surface gets a pitch of
// 640 and 307200 zero bytes. The byte count is checked in 64 bits against kMaxSurfaceBytes.
std::unique_ptr<Surface> AllocSurface(int32_t w, int32_t h, int32_t bits) {
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) return nullptr;
    const int32_t bpp = bits / 8;
    if (int64_t(w) * h * bpp > kMaxSurfaceBytes) return nullptr;
    auto s = std::make_unique<Surface>();
    s->w = w;
    s->h = h;
    s->bits = bits;
    s->bpp = bpp;
    s->pitch = w * bpp;
    s->pixels.assign(size_t(s->pitch) * size_t(h), 0);
    return s;
}

// Does nothing when Get finds no palette, palette 0 included. The handle is freed when the count
// reaches 0 or below.
void ReleasePaletteRef(int32_t palette) {
    Palette* p = Get<Palette>(palette);
    if (p && --p->refs <= 0) FreeHandle(palette);
}

// WillChange runs before anything is freed. The palette reference, the DC handle and then the
// surface's own handle are given up in that order.
void DestroySurface(int32_t handle) {
    Surface* s = Get<Surface>(handle);
    if (!s) return;
    WillChange(*s, nullptr);  // whatever it holds for the primary or the frame is kept
    ReleasePaletteRef(s->palette);
    FreeHandle(s->dc);
    FreeHandle(handle);
}

}  // namespace lb

using namespace lb;

// The new surface takes the primary surface's depth, so it needs both a device and a primary.
LB_EXPORT int32_t ddCreateSurface(int32_t width, int32_t height) {
    DisplayState& st = State();
    const Surface* primary = Get<Surface>(st.primary);
    if (!st.device || !primary) return 0;
    auto s = AllocSurface(width, height, primary->bits);
    return s ? NewHandle(Kind::Surface, std::move(s)) : 0;
}

// 0 counts as success. The primary and back surfaces cannot be released. A discarded surface is
// tagged back as a Surface so that Get and DestroySurface find it.
LB_EXPORT int32_t ddReleaseSurface(int32_t surface) {
    if (surface == 0) return 1;
    const DisplayState& st = State();
    if (surface == st.primary || surface == st.back) return 0;
    RetagHandle(surface, Kind::DiscardedSurface, Kind::Surface);
    if (!Get<Surface>(surface)) return 0;
    DestroySurface(surface);
    return 1;
}

// Fails while a DC is held. A surface that is already discarded returns 1.
LB_EXPORT int32_t ddDiscardSurface(int32_t surface) {
    const DisplayState& st = State();
    if (surface == 0 || surface == st.primary || surface == st.back) return 0;
    if (Discarded(surface)) return 1;
    Surface* s = Get<Surface>(surface);
    if (!s || Get<DeviceContext>(s->dc)) return 0;
    WillChange(*s, nullptr);  // whatever it holds for the primary or the frame is kept
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    std::vector<uint8_t>().swap(s->pixels);
    return RetagHandle(surface, Kind::Surface, Kind::DiscardedSurface) ? 1 : 0;
}

// With bytes given, the image must decode and match the surface's size exactly, or the surface
// stays discarded. Without bytes, the surface comes back zero-filled.
LB_EXPORT int32_t ddRestoreSurface(int32_t surface, const void* bmpBytes, int32_t size) {
    Surface* s = Discarded(surface);
    if (!s) return 0;
    DecodedBitmap image;
    const bool fill = bmpBytes && size > 0;
    if (fill && (!DecodeBmp(static_cast<const uint8_t*>(bmpBytes), size_t(size), image) ||
                 image.width != s->w || image.height != s->h))
        return 0;
    s->pixels.assign(size_t(s->pitch) * size_t(s->h), 0);
    RetagHandle(surface, Kind::DiscardedSurface, Kind::Surface);
    if (fill) BitmapBlt(s, 0, 0, 0, 0, image, 0, 0);
    return 1;
}

// The surface takes the bitmap's size. ddSetColorKey(-1) makes the top-left pixel transparent.
LB_EXPORT int32_t ddCreateSurfaceFromBitmap(int32_t bitmap) {
    const Bitmap* b = Get<Bitmap>(bitmap);
    if (!State().device || !b) return 0;
    const int32_t surface = ddCreateSurface(b->image.width, b->image.height);
    if (!surface) return 0;
    ddBitmapBlt(surface, 0, 0, 0, 0, bitmap, 0, 0);
    ddSetColorKey(surface, -1);
    return surface;
}

LB_EXPORT int32_t ddCreateSurfaceFromFile(const char* path) {
    std::string bytes;
    if (!State().device || !ReadFile(path, bytes, kMaxBitmapFileBytes)) return 0;
    return SurfaceFromBitmapBytes(bytes.data(), bytes.size());
}

// The first argument is ignored.
LB_EXPORT int32_t ddCreateSurfaceFromResource(int32_t, const char* name) {
    const std::vector<uint8_t>* bytes = FindResource(name);
    return State().device && bytes ? SurfaceFromBitmapBytes(bytes->data(), bytes->size()) : 0;
}

LB_EXPORT int32_t ddGetPrimarySurface(void) { return State().primary; }
LB_EXPORT int32_t ddGetBackSurface(void) { return State().back; }

LB_EXPORT int32_t ddGetWidth(int32_t surface) {
    const Surface* s = Resolve(surface);
    return s ? s->w : 0;
}

LB_EXPORT int32_t ddGetHeight(int32_t surface) {
    const Surface* s = Resolve(surface);
    return s ? s->h : 0;
}

LB_EXPORT int32_t ddInVideoMemory(int32_t) { return 0; }

// Each surface holds at most one DC. For surface 0, the DC records the back surface's handle.
LB_EXPORT int32_t ddGetDC(int32_t surface) {
    Surface* s = DrawTarget(surface);
    if (!s || Get<DeviceContext>(s->dc)) return 0;
    auto dc = std::make_unique<DeviceContext>();
    dc->surface = surface ? surface : State().back;
    s->dc = NewHandle(Kind::DC, std::move(dc));
    State().lastResult = 0;
    return s->dc;
}

LB_EXPORT int32_t ddReleaseDC(int32_t surface, int32_t dc) {
    Surface* s = DrawTarget(surface);
    // The DC must be the one this surface currently holds.
    if (!s || dc == 0 || s->dc != dc || !Get<DeviceContext>(dc)) return 0;
    FreeHandle(dc);
    s->dc = 0;
    return 1;
}

// Copies raw pixel bytes laid out by pitch. A count of 0 succeeds without copying anything.
LB_EXPORT int32_t ddGetSurfaceData2(void* dest, int32_t count, int32_t surface, int32_t offset) {
    const Surface* s = DataRange(surface, dest, count, offset, false);
    if (!s) return 0;
    if (count) std::memcpy(dest, s->pixels.data() + offset, size_t(count));
    return 1;
}

LB_EXPORT int32_t ddSetSurfaceData2(const void* source, int32_t count, int32_t surface,
                                    int32_t offset) {
    Surface* s = DataRange(surface, source, count, offset, true);
    if (!s) return 0;
    // memmove is used because source may point into this surface's own pixels.
    if (count) std::memmove(s->pixels.data() + offset, source, size_t(count));
    return 1;
}

LB_EXPORT int32_t ddGetSurfaceData(void* dest, int32_t count, int32_t surface) {
    return ddGetSurfaceData2(dest, count, surface, 0);
}

LB_EXPORT int32_t ddSetSurfaceData(const void* source, int32_t count, int32_t surface) {
    return ddSetSurfaceData2(source, count, surface, 0);
}

LB_EXPORT int32_t ddGetSurfaceBitCount(void) {
    const Surface* s = Get<Surface>(State().primary);
    return s ? s->bits : 0;
}

// Rows are copied packed, each w·bpp bytes long. A 10×4 area at 16 bits needs a capacity of at
// least 80. The palette copied out is the primary surface's, whatever surface was read.
LB_EXPORT int32_t ddGetSurfaceImage(LumablitPicture* picture, int32_t surface, int32_t x, int32_t y,
                                    int32_t w, int32_t h) {
    const Surface* s = Readable(Resolve(surface));
    if (!picture || !s || w <= 0 || h <= 0 || x < 0 || y < 0) return 0;
    if (int64_t(x) + w > s->w || int64_t(y) + h > s->h) return 0;
    const int64_t rowBytes = int64_t(w) * s->bpp;
    if (!picture->pixels || picture->capacity < rowBytes * h) return 0;
    picture->width = w;
    picture->height = h;
    picture->bitCount = s->bits;
    picture->pitch = int32_t(rowBytes);
    for (int32_t r = 0; r < h; ++r)
        std::memcpy(static_cast<uint8_t*>(picture->pixels) + rowBytes * r,
                    s->Row(y + r) + size_t(x) * s->bpp, size_t(rowBytes));
    const Surface* primary = Get<Surface>(State().primary);
    const Palette* p = primary ? Get<Palette>(primary->palette) : nullptr;
    picture->hasPalette = p ? 1 : 0;
    if (p) std::memcpy(picture->palette, p->entries, sizeof p->entries);
    return 1;
}

LB_EXPORT int32_t GetBitmapWidth(int32_t bitmap) {
    const Bitmap* b = Get<Bitmap>(bitmap);
    return b ? b->image.width : 0;
}

LB_EXPORT int32_t GetBitmapHeight(int32_t bitmap) {
    const Bitmap* b = Get<Bitmap>(bitmap);
    return b ? b->image.height : 0;
}

LB_EXPORT int32_t ddCreateBitmap(const void* bmpBytes, int32_t size) {
    if (!bmpBytes || size <= 0) return 0;
    auto b = std::make_unique<Bitmap>();
    if (!DecodeBmp(static_cast<const uint8_t*>(bmpBytes), size_t(size), b->image)) return 0;
    return NewHandle(Kind::Bitmap, std::move(b));
}

LB_EXPORT int32_t ddLoadBitmapFile(const char* path) {
    std::string bytes;
    // An empty file is refused as well as an unreadable one.
    if (!ReadFile(path, bytes, kMaxBitmapFileBytes) || bytes.empty()) return 0;
    return ddCreateBitmap(bytes.data(), int32_t(bytes.size()));
}

LB_EXPORT int32_t ddDeleteBitmap(int32_t bitmap) {
    if (!Get<Bitmap>(bitmap)) return 0;
    FreeHandle(bitmap);
    return 1;
}

// A null byte pointer or a size of 0 removes the name and returns 1 even when the name was absent.
// Otherwise the bytes are copied, replacing any earlier entry.
LB_EXPORT int32_t ddAddResource(const char* name, const void* bytes, int32_t size) {
    if (!name || size < 0) return 0;
    if (!bytes || size == 0) {
        Resources().erase(ResourceKey(name));
        return 1;
    }
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    Resources()[ResourceKey(name)].assign(p, p + size);
    return 1;
}

namespace lb {
// A null name finds nothing. The returned vector lives in the map until its name is removed, and a
// later ddAddResource under the same name replaces its bytes in place.
const std::vector<uint8_t>* FindResource(const char* name) {
    if (!name) return nullptr;
    auto it = Resources().find(ResourceKey(name));
    return it == Resources().end() ? nullptr : &it->second;
}
}  // namespace lb
