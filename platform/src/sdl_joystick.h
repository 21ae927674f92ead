// Joystick 1 on SDL: a pad SDL has a mapping for reads through the game-controller layer, any
// other joystick by its raw axes, buttons and hat. Which device is joystick 1 is the seats'
// choice (sdl_seats.h).
#pragma once

#include <SDL.h>

#include <string>

#include "platform/window.h"

namespace platform_detail {

// joyGetPosEx's reading of one device: pad when it has a mapping, else joy read raw. The
// buttons in quiet (a bit per SDL button) read as not held.
void ReadJoystick(SDL_GameController* pad, SDL_Joystick* joy, uint32_t quiet, JOYINFOEX& info);

// Adds the mappings in a gamecontrollerdb.txt file (lines for this platform). A missing file
// is no error; one that cannot be used is reported on stderr and left out. Returns how many
// mappings were taken.
int LoadControllerMappings(const std::string& path);

}  // namespace platform_detail
