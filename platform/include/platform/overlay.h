// The setup overlay: F1 in the window opens it over the game's last picture, at any moment. While
// it is open the game waits inside the platform call it made (as it does while Alt+Enter
// changes the view), and no key pressed meanwhile reaches it; Esc or F1 closes it. Its options
// (sound volumes, calmer flashes, full screen or window, whole-multiple scaling) are written to
// port.cfg as soon as they change.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An 8-bit picture and its 256 colours.
struct OverlayPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;                        // palette indices, row by row
    std::array<std::array<uint8_t, 3>, 256> palette{};  // red, green, blue
};

// What the overlay reaches through the graphics and sound libraries; the executable connects
// them. A missing function does nothing (or answers false).
struct OverlayHost {
    // The picture last presented; false when there is none (the overlay then draws on black).
    std::function<bool(OverlayPicture&)> lastFrame;
    // Shows a picture in the window in place of the frame, without it becoming the frame:
    // captures, screenshots and recordings never see it. False when nothing can be shown (then
    // the overlay does not open).
    std::function<bool(const OverlayPicture&)> show;
    // Volumes in percent (0..100) of the music and of the effects.
    std::function<void(int music, int effects)> setVolumes;
    std::function<void(bool on)> setCalmFlashes;
    // The window's view now; false when there is no window to change.
    std::function<bool(bool& fullScreen, bool& integerScale)> windowState;
    // port.cfg: its options are read from it and written to it.
    std::string portPath;
};

// Installs the host (F1 does nothing without one) and at once applies the volumes and calmer
// flashes that portPath holds. The window's view is changed through the window command
// handler (lifecycle.h), as Alt+Enter and F11 change it.
void PlatformSetOverlayHost(OverlayHost host);
