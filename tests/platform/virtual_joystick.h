// SDL's virtual joysticks for the tests of the joystick and the seats.
#pragma once

#include <SDL.h>

namespace test_sdl {

// Attaches a virtual joystick of vendor 0x1234 (a game-controller type gets SDL's own
// mapping); its device index, or -1 with SDL_GetError().
inline int AttachVirtual(const char* name, Uint16 product, SDL_JoystickType type, int axes,
                         int buttons, int hats) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.vendor_id = 0x1234;
    desc.product_id = product;
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace test_sdl
