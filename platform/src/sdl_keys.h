// Keys on SDL: the virtual-key code each key position gives, key names, and the key map that
// turns a pressed key into what the game sees once keys are bound and seats given away.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "seats.h"

namespace platform_detail {

// Windows virtual-key code of a key position (0: the game has no use for it). The Alt keys
// belong to the window (Alt+Enter) and are never the game's.
int VirtualKey(SDL_Scancode sc);
// A key's name as SDL gives it, with names of our own for the keys left of Z, which SDL leaves
// unnamed. "" for a key without one.
std::string KeyName(SDL_Scancode sc);
// The key of a name (any case); SDL_SCANCODE_UNKNOWN when there is none.
SDL_Scancode KeyFromName(std::string_view name);
// Keys no action may take: Esc, Enter, Pause (the menus) and the window's keys.
bool KeptKey(SDL_Scancode sc);

class KeyMap {
public:
    // The game's key tables of keyboard fighters 0 and 1, in seats::Action order. Until the
    // game gives them, every key gives its own code.
    void SetLayout(const int32_t (&keys)[seats::kFighters][seats::kActions]);
    int GameKey(int fighter, int action) const { return layout_[fighter][action]; }
    // Whether the keyboard feeds fighter 0 or 1. When it does not, that fighter's keys give
    // nothing (the arrows still work the menus).
    void SetKeyboardSeat(int fighter, bool keyboard) { keyboard_[fighter] = keyboard; }

    // The virtual key a pressed key gives the game now; 0 for none.
    //  - a bound key: its action's key of the layout in use;
    //  - an action's own key (by the layout): nothing once the action is bound to another key;
    //  - the arrows, unbound: themselves, always (they work the menus);
    //  - any other key: its own code, as ever.
    int Translate(SDL_Scancode sc) const;

    SDL_Scancode Bound(int fighter, int action) const { return bound_[fighter][action]; }
    // The key that presses the action now (see seats::KeyOf); UNKNOWN for none.
    SDL_Scancode KeyOf(int fighter, int action) const;
    seats::BindResult Bind(int fighter, int action, SDL_Scancode sc);
    void Unbind(int fighter, int action) { bound_[fighter][action] = SDL_SCANCODE_UNKNOWN; }
    void Reset();

private:
    // The action whose own key by the layout this is (false when none).
    bool OwnKeyOf(SDL_Scancode sc, int& fighter, int& action) const;
    bool BoundTo(SDL_Scancode sc, int& fighter, int& action) const;

    int32_t layout_[seats::kFighters][seats::kActions] = {};
    SDL_Scancode bound_[seats::kFighters][seats::kActions] = {};
    bool keyboard_[seats::kFighters] = {true, true};
};

}  // namespace platform_detail
