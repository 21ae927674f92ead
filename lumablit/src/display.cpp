// The display: ddInit, ddQuit, window mapping, bit depth, last result, host hooks, the kept
// frame.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "internal.h"
#include "kernels.h"

namespace lb {
namespace {

// Host hooks from ddSetHost. A zeroed struct means there are none, and each use falls back: stderr
// for messages, a steady clock for ticks, a memory device for windows.
LumablitHost gHost{};

constexpr int32_t kMaxDisplaySide = 8192;

// ddQuit runs first, so a half-finished ddInit is torn down, including the window and cursor
// restore, before the message appears.
void ReportInitError(const char* step) {
    ddQuit();
    const std::string text = std::string("Error in ") + step;
    if (gHost.messageBox) gHost.messageBox(text.c_str(), "Lumablit.Dll");
    else std::fprintf(stderr, "Lumablit.Dll: %s\n", text.c_str());
}

int32_t MakeDisplaySurface(int32_t w, int32_t h, int32_t bits) {
    auto s = AllocSurface(w, h, bits);
    return s ? NewHandle(Kind::Surface, std::move(s)) : 0;
}

bool SizeOk(int32_t w, int32_t h) {
    return w > 0 && h > 0 && w <= kMaxDisplaySide && h <= kMaxDisplaySide;
}

}  // namespace

DisplayState& State() {
    static DisplayState state;
    return state;
}

const LumablitHost& Host() { return gHost; }

uint32_t Ticks() {
    if (gHost.tickCount) return gHost.tickCount();
    using namespace std::chrono;
    static const steady_clock::time_point origin = steady_clock::now();
    return uint32_t(duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

Frame& LastFrame() {
    static Frame frame;
    return frame;
}

const uint8_t* Frame::Pixels() const {
    // A frame still attached to the primary reads the surface the primary is due, if there is one,
    // because the primary's own pixels are stale until SettlePrimary.
    if (!source) return pixels.data();
    const Surface* due = State().due;  // what the primary (the source) is due
    return (due ? due : source)->pixels.data();
}

namespace {

// The frame is about to leave the surface: it is copied out first.
void KeepFrameBefore(const Surface& s) {
    Frame& f = LastFrame();
    // Only the frame pointing at this surface is affected; after the copy it no longer follows the
    // surface.
    if (f.source != &s) return;
    f.pixels = s.pixels;
    f.source = nullptr;
}

// Copies every pixel of `from` outside r into `to` (two surfaces of one size and format).
void CopyOutside(Surface& to, const Surface& from, const LumablitRect& r) {
    const size_t pitch = size_t(to.pitch), bpp = size_t(to.bpp);
    // Whole rows above r.top and from r.bottom down are copied as one block each. Then, unless r
    // spans the full width, the left and right strips of each row in between are copied.
    std::memcpy(to.pixels.data(), from.pixels.data(), pitch * size_t(r.top));
    std::memcpy(to.Row(r.bottom), from.Row(r.bottom), pitch * size_t(to.h - r.bottom));
    if (r.left == 0 && r.right == to.w) return;
    const size_t rightBytes = size_t(to.w - r.right) * bpp;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        std::memcpy(to.Row(y), from.Row(y), size_t(r.left) * bpp);
        std::memcpy(to.Row(y) + size_t(r.right) * bpp, from.Row(y) + size_t(r.right) * bpp,
                    rightBytes);
    }
}

// The surface the primary is due is about to change. When the change writes a rectangle
// whole, the two surfaces swap their pixels and only what lies outside it is copied back.
void HandOver(Surface& due, const LumablitRect* overwritten) {
    // A missing or empty rectangle gives no saving, so the primary takes a full copy instead.
    if (!overwritten || overwritten->left >= overwritten->right ||
        overwritten->top >= overwritten->bottom)
        return SettlePrimary();
    DisplayState& st = State();
    Surface* primary = Get<Surface>(st.primary);
    st.due = nullptr;
    if (!primary) return;
    // After the swap the primary holds exactly what it is due, and due holds the primary's old
    // buffer. Only the part outside the rectangle, which the change will not rewrite, has to be
    // brought back.
    std::swap(primary->pixels, due.pixels);
    CopyOutside(due, *primary, *overwritten);
}

}  // namespace

void SettlePrimary() {
    DisplayState& st = State();
    if (!st.due) return;
    const Surface* due = st.due;
    // due is cleared before the copy, so the pending state ends even when no primary surface
    // exists. The copy takes the due surface's byte count and adds one to primaryCopies.
    st.due = nullptr;
    if (Surface* primary = Get<Surface>(st.primary)) {
        std::memcpy(primary->pixels.data(), due->pixels.data(), due->pixels.size());
        ++st.primaryCopies;
    }
}

const Surface* Readable(const Surface* s) {
    const DisplayState& st = State();
    // Reading the primary while a copy is pending would see old pixels, so it is settled first;
    // other surfaces are returned untouched.
    if (s && st.due && s == Get<Surface>(st.primary)) SettlePrimary();
    return s;
}

void WillChange(Surface& s, const LumablitRect* overwritten) {
    const DisplayState& st = State();
    // A pending copy into the primary is resolved before either surface changes, and the kept
    // frame is then detached from whatever is about to be written.
    if (st.due == &s) HandOver(s, overwritten);
    else if (st.due && &s == Get<Surface>(st.primary)) SettlePrimary();
    KeepFrameBefore(s);
}

// Handle 0 means the back surface here, but the primary in ColorTarget.
Surface* Resolve(int32_t handle) { return Get<Surface>(handle ? handle : State().back); }

Surface* DrawTarget(int32_t handle) {
    Surface* s = Resolve(handle);
    // No rectangle is passed, so drawing onto the due surface always settles the primary with a
    // full copy.
    if (s) WillChange(*s, nullptr);
    return s;
}
Surface* ColorTarget(int32_t handle) { return Get<Surface>(handle ? handle : State().primary); }

}  // namespace lb

using namespace lb;

LB_EXPORT void ddSetHost(const LumablitHost* host) { gHost = host ? *host : LumablitHost{}; }

LB_EXPORT int32_t ddSetBitDepth(int32_t bits) {
    // Only the low 16 bits count, and any value other than 16, 24 or 32 becomes 8: 0x10018 gives
    // 24, and 15 gives 8.
    const int16_t b = int16_t(bits & 0xFFFF);
    State().bitDepth = (b == 16 || b == 24 || b == 32) ? b : int16_t(8);
    return 1;
}

LB_EXPORT int32_t ddError(void) { return State().lastResult & 0xFFFF; }

namespace {

// A step of ddInit that failed: its result and its message; ddInit returns what this returns.
int32_t InitFailed(int32_t result, const char* step) {
    State().lastResult = result;
    ReportInitError(step);
    return 0;
}

// The device for the window: the host's SDL window, or memory for a host without windows. A
// window the host does not know is no display at all.
bool OpenDevice(DisplayState& st, int32_t window) {
    void* sdlWindow = gHost.sdlWindow ? gHost.sdlWindow(window) : nullptr;
    // A host that maps windows but returns none for this one is refused, rather than given a
    // memory device.
    if (gHost.sdlWindow && !sdlWindow)
        return InitFailed(LUMABLIT_ERR_INVALIDPARAMS, "SetCooperativeLevel");
    st.device = sdlWindow ? MakeSdlDevice(sdlWindow) : MakeMemoryDevice();
    if (!st.device) return InitFailed(LUMABLIT_ERR_INVALIDPARAMS, "DirectDraw Create");
    return true;
}

}  // namespace

LB_EXPORT int32_t ddInit(int32_t window, int32_t width, int32_t height, int32_t flags) {
    DisplayState& st = State();
    st.lastResult = 0;
    // A second ddInit while a device exists, or a window of 0, returns 0 with lastResult left at
    // 0.
    if (st.device || window == 0) return 0;
    // The window is recorded before any step can fail, so ddQuit, run by ReportInitError,
    // re-enables it and shows the cursor again.
    st.window = window;
    st.modeChanged = 0;
    st.fullScreen = (flags & 3) ? 1 : 0;

    if (st.fullScreen) {
        if (gHost.showCursor) gHost.showCursor(0);
        if (!OpenDevice(st, window)) return 0;
        if (!SizeOk(width, height) || !st.device->EnterMode(width, height, true))
            return InitFailed(LUMABLIT_ERR_INVALIDPARAMS, "SetDisplayMode\nTry 640 x 480; 8 bits");
        st.modeChanged = 1;
        st.primary = MakeDisplaySurface(width, height, st.bitDepth);
        if (!st.primary) return InitFailed(LUMABLIT_ERR_OUTOFMEMORY, "CreatePrimarySurface");
        st.modeX = 0;
        st.back = MakeDisplaySurface(width, height, st.bitDepth);
        if (!st.back) return InitFailed(LUMABLIT_ERR_OUTOFMEMORY, "GetBackSurface");
        if (gHost.enableWindow) gHost.enableWindow(window, 0);
        return 1;
    }

    if (!OpenDevice(st, window)) return 0;
    const int32_t bits = GetBitsPixel();
    if (!SizeOk(width, height) || !st.device->EnterMode(width, height, false) ||
        !(st.primary = MakeDisplaySurface(width, height, bits)))
        return InitFailed(LUMABLIT_ERR_OUTOFMEMORY, "CreatePrimarySurface");
    st.modeX = 0;
    st.back = MakeDisplaySurface(width, height, bits);
    if (!st.back) return InitFailed(LUMABLIT_ERR_OUTOFMEMORY, "CreateBackSurface");
    st.fullScreen = 0;
    return 1;
}

LB_EXPORT int32_t ddQuit(void) {
    DisplayState& st = State();
    if (st.primary) DestroySurface(st.primary);
    if (st.back) DestroySurface(st.back);
    st.primary = st.back = st.repaint = 0;
    if (st.device) {
        st.device->LeaveMode();  // also after a set-up that failed half-way
        st.modeChanged = 0;
        st.device.reset();
    }
    // Only undo what an earlier ddInit did: a second ddQuit leaves the cursor count alone.
    if (st.window) {
        // The window and cursor are restored only after a full-screen ddInit, the path that hid
        // the cursor and disabled the window.
        if (st.fullScreen) {
            if (gHost.enableWindow) gHost.enableWindow(st.window, 1);
            if (gHost.showCursor) gHost.showCursor(1);
        }
    }
    st.window = 0;
    return 1;
}

LB_EXPORT int32_t ddWindowToPicture(int32_t windowX, int32_t windowY, float* pictureX,
                                    float* pictureY) {
    Device* device = State().device.get();
    if (!device || !pictureX || !pictureY) return 0;
    device->WindowToPicture(windowX, windowY, *pictureX, *pictureY);
    return 1;
}

LB_EXPORT int32_t ddPictureToWindow(float pictureX, float pictureY, int32_t* windowX,
                                    int32_t* windowY) {
    Device* device = State().device.get();
    // NaN and infinities are refused before clamping, since clamping cannot bring them into range.
    if (!device || !windowX || !windowY || !std::isfinite(pictureX) || !std::isfinite(pictureY))
        return 0;
    // Far outside any window, yet every result fits in 32 bits.
    constexpr float kFar = 1e6f;
    device->PictureToWindow(std::clamp(pictureX, -kFar, kFar), std::clamp(pictureY, -kFar, kFar),
                            *windowX, *windowY);
    return 1;
}

LB_EXPORT int32_t ddGetFrame(uint8_t* rgb, int32_t capacity, int32_t* width, int32_t* height) {
    const Frame& f = LastFrame();
    // The size is reported even when no pixels are written, so a call with a null rgb finds out
    // how much to allocate: 640 by 480 needs 921600 bytes.
    if (width) *width = f.w;
    if (height) *height = f.h;
    if (f.w == 0 || !rgb) return 0;
    const int64_t need = int64_t(f.w) * f.h * 3;
    if (capacity < need) return 0;
    uint32_t lut[256];
    PaletteToArgb(f.palette, lut);
    std::vector<uint8_t> argb(size_t(f.w) * 4);
    const int32_t pitch = f.w * (f.bits / 8);
    for (int32_t y = 0; y < f.h; ++y) {
        // Each row goes through ARGB using the frame's palette; bits 23-16, 15-8 and 7-0 then give
        // red, green and blue.
        ConvertToArgb(f.Pixels() + size_t(y) * pitch, pitch, f.bits, f.w, 1, lut, argb.data(),
                      f.w * 4);
        uint8_t* o = rgb + size_t(y) * f.w * 3;
        for (int32_t x = 0; x < f.w; ++x) {
            uint32_t v;
            std::memcpy(&v, argb.data() + 4 * x, 4);
            o[3 * x] = uint8_t(v >> 16);
            o[3 * x + 1] = uint8_t(v >> 8);
            o[3 * x + 2] = uint8_t(v);
        }
    }
    return 1;
}

LB_EXPORT int32_t ddSetPresentation(const LumablitPresentation* presentation) {
    if (!presentation) return 0;
    DisplayState& st = State();
    st.presentation = *presentation;
    // The wish is stored even without a device, and the SDL device's EnterMode reads it later.
    if (st.device) st.device->Present(st.presentation);
    return 1;
}

LB_EXPORT int32_t ddGetPresentation(LumablitPresentation* presentation) {
    if (!presentation) return 0;
    DisplayState& st = State();
    // A device in a mode answers from the live window. Otherwise the stored wish is returned, with
    // the view and window place last recorded when a mode was left.
    if (st.device && st.device->Presentation(*presentation)) return 1;
    *presentation = st.presentation;
    if (st.shown.view) {
        presentation->view = st.shown.view;
        presentation->windowX = st.shown.windowX;
        presentation->windowY = st.shown.windowY;
        presentation->windowW = st.shown.windowW;
        presentation->windowH = st.shown.windowH;
    }
    return 1;
}
