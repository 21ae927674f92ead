// Key state as the game reads it.
#pragma once

#include "platform/window.h"

// Held now, or pressed and released since the last reading of this key.
inline bool KeyHeld(int vkey) { return GetAsyncKeyState(vkey) != 0; }
