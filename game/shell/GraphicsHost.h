// The graphics library's host: the platform's window, cursor, message boxes, clock and frame
// count. Headless runs get no window, so the library draws on its memory display.
#pragma once

namespace Main2 {

struct GraphicsHostHooks {
    // Runs as each frame is presented, before the platform counts it.
    void (*presented)() = nullptr;
    // Sees each message box before it is shown.
    void (*message)(const char* text, const char* caption) = nullptr;
};

void ConnectGraphicsHost(const GraphicsHostHooks& with = {});

}  // namespace Main2
