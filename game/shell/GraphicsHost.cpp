/*
 * Adapts the platform layer to the graphics library's LumablitHost callback table. Optional
 * GraphicsHostHooks run before the platform handles each message box or presented frame.
 * ConnectFrameHooks registers three things with the platform: the library's conversions between
 * window and picture coordinates, frame capture, and the state dump.
 */
#include "shell/GraphicsHost.h"

#include "lumablit.h"
#include "platform/lifecycle.h"
#include "platform/window.h"
#include "shell/Modules.h"

namespace Main2 {

namespace {

// The callbacks read this copy, so the hooks passed to ConnectGraphicsHost stay in force until it
// is called again.
GraphicsHostHooks gHooks;

void* Window(int32_t window) { return PlatformSdlWindow(window); }
int32_t ShowHostCursor(int32_t show) { return ShowCursor(show != 0); }
void Enable(int32_t window, int32_t enable) { EnableWindow(window, enable != 0); }
void Message(const char* text, const char* caption) {
    if (gHooks.message) gHooks.message(text, caption);
    // The hook receives the strings as given, possibly null. The platform box gets empty strings
    // in place of null ones.
    MessageBox(text ? text : "", caption ? caption : "");
}
uint32_t Ticks() { return GetTickCount(); }
void Presented() {
    if (gHooks.presented) gHooks.presented();
    PlatformFramePresented();
}

// The first call only asks for the frame size. Then 3 bytes per pixel are allocated, for example
// 640×480 gives 921600, and the second call fills them. The capture counts only when that call
// returns 1.
bool CaptureLastFrame(CapturedFrame& frame) {
    int32_t w = 0, h = 0;
    ddGetFrame(nullptr, 0, &w, &h);
    if (w <= 0 || h <= 0) return false;
    frame.width = w;
    frame.height = h;
    frame.rgb.assign(static_cast<size_t>(w) * h * 3, 0);
    return ddGetFrame(frame.rgb.data(), static_cast<int32_t>(frame.rgb.size()), &w, &h) == 1;
}

}  // namespace

void ConnectFrameHooks() {
    PlatformSetPictureMapping({
        [](int32_t wx, int32_t wy, float& px, float& py) {
            return ddWindowToPicture(wx, wy, &px, &py) == 1;
        },
        [](float px, float py, int32_t& wx, int32_t& wy) {
            return ddPictureToWindow(px, py, &wx, &wy) == 1;
        },
    });
    PlatformSetCaptureSource(&CaptureLastFrame);
    PlatformSetStateSource([] { return DumpAllState(); });
}

void ConnectGraphicsHost(const GraphicsHostHooks& with) {
    gHooks = with;
    // Headless runs give the library a null window function.
    const LumablitHost host = {PlatformIsHeadless() ? nullptr : &Window,
                               &ShowHostCursor,
                               &Enable,
                               &Message,
                               &Ticks,
                               &Presented};
    ddSetHost(&host);
}

}  // namespace Main2
