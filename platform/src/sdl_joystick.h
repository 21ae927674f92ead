// Joystick 1 on SDL: a pad SDL has a mapping for goes through the game-controller layer, any
// other joystick is read by its raw axes, buttons and hat. Devices may come and go at any time.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/window.h"

namespace platform_detail {

class SdlJoystick {
public:
    // Needs SDL's joystick and game-controller subsystems; adds the mappings of
    // gamecontrollerdb.txt in the game's config folder.
    SdlJoystick();
    ~SdlJoystick();
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    // Sees every event; device arrivals and departures make it choose again.
    void Event(const SDL_Event& e);
    // joyGetPosEx for id 0: JOYERR_UNPLUGGED while no device is there.
    uint32_t Read(JOYINFOEX& info);

private:
    void Choose();
    void Close();

    SDL_GameController* pad_ = nullptr;
    SDL_Joystick* joy_ = nullptr;
    SDL_JoystickID id_ = -1;
    bool choose_ = true;  // the devices changed since the last choice
};

// Adds the mappings in a gamecontrollerdb.txt file (lines for this platform). A missing file
// is no error; one that cannot be used is reported on stderr and left out. Returns how many
// mappings were taken.
int LoadControllerMappings(const std::string& path);

}  // namespace platform_detail
