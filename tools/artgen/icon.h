// The program's desktop icon: a fighter under its two balloons on a rounded patch of sky.
#pragma once

#include "canvas.h"

namespace art {

// Side of the icon canvas; the PNG is written at kIconScale times this.
inline constexpr int kIconSide = 64;
inline constexpr int kIconScale = 4;
// Colour of the icon's transparent surround.
inline constexpr uint8_t kIconKey = pal::Magenta;

Canvas DrawIcon();

}  // namespace art
