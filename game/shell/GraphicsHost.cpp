#include "shell/GraphicsHost.h"

#include "lumablit.h"
#include "platform/lifecycle.h"
#include "platform/window.h"

namespace Main2 {

namespace {

GraphicsHostHooks hooks;

void* Window(int32_t window) { return PlatformSdlWindow(window); }
int32_t Cursor(int32_t show) { return ShowCursor(show != 0); }
void Enable(int32_t window, int32_t enable) { EnableWindow(window, enable != 0); }
void Message(const char* text, const char* caption) {
    if (hooks.message) hooks.message(text, caption);
    MessageBox(text ? text : "", caption ? caption : "");
}
uint32_t Ticks() { return GetTickCount(); }
void Presented() {
    if (hooks.presented) hooks.presented();
    PlatformFramePresented();
}

}  // namespace

void ConnectGraphicsHost(const GraphicsHostHooks& with) {
    hooks = with;
    const LumablitHost host = {
        PlatformIsHeadless() ? nullptr : &Window, &Cursor, &Enable, &Message, &Ticks, &Presented};
    ddSetHost(&host);
}

}  // namespace Main2
