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

// The program's frame hooks on the platform: captures read the library's last frame, the state
// dump the game's globals, and the pointer goes through the library's scaling of the picture.
void ConnectFrameHooks();

}  // namespace Main2
