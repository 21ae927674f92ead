#include "shell/GraphicsHost.h"

#include "lumablit.h"
#include "platform/lifecycle.h"
#include "platform/window.h"

namespace Main2 {

namespace {

GraphicsHostHooks gHooks;

void* Window(int32_t window) { return PlatformSdlWindow(window); }
int32_t ShowHostCursor(int32_t show) { return ShowCursor(show != 0); }
void Enable(int32_t window, int32_t enable) { EnableWindow(window, enable != 0); }
void Message(const char* text, const char* caption) {
    if (gHooks.message) gHooks.message(text, caption);
    MessageBox(text ? text : "", caption ? caption : "");
}
uint32_t Ticks() { return GetTickCount(); }
void Presented() {
    if (gHooks.presented) gHooks.presented();
    PlatformFramePresented();
}

}  // namespace

void ConnectGraphicsHost(const GraphicsHostHooks& with) {
    gHooks = with;
    const LumablitHost host = {PlatformIsHeadless() ? nullptr : &Window,
                               &ShowHostCursor,
                               &Enable,
                               &Message,
                               &Ticks,
                               &Presented};
    ddSetHost(&host);
}

}  // namespace Main2
