// The browser's input as the game reads it: key codes (KeyboardEvent.code) as virtual keys, and
// gamepads (the Gamepad API) as joystick 1. Pure functions, so the native tests check them too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform_detail {

// The virtual key of a key position ("KeyA", "ArrowLeft", "IntlBackslash", ...); 0 for a key
// the game has no use for. The Alt keys belong to the page (Alt+Enter) and are never the game's.
int WebVirtualKey(const std::string& code);

// One gamepad as the browser reports it. With the "standard" mapping, buttons and axes sit at
// the places the Gamepad API names (0 south, 1 east, 2 west, 3 north, 12..15 the cross, ...).
struct WebPad {
    int index = 0;
    bool connected = false;
    std::string id, mapping;
    std::vector<double> axes;     // -1..1
    std::vector<double> buttons;  // 0..1
    std::vector<bool> pressed;
};

// Every pad the browser reports now, connected or not (the seat routing reads this).
std::vector<WebPad> WebGamepads();

// The pad as joystick 1 reads it, like the SDL backend's: a standard pad by the places of its
// controls (south button 1, east 2, west 3, north 4, shoulders, back, start, sticks, guide; the
// cross steers and is the hat), any other by its own axes and buttons.
void WebPadToJoystick(const WebPad& pad, JOYINFOEX& info);
// The first connected pad (standard ones before others), or nullptr.
const WebPad* FirstPad(const std::vector<WebPad>& pads);

}  // namespace platform_detail
