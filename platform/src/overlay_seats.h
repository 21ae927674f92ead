// The overlay's seats page (the device feeding each fighter, a seat given to a pad by a press
// on it) and keys page (the keyboard fighters' keys, bound by pressing them), on seats.h. Every
// change is written to port.cfg at once.
#pragma once

#include <memory>

#include "overlay.h"

namespace platform_detail {

std::unique_ptr<OverlayPage> MakeSeatsPage();
std::unique_ptr<OverlayPage> MakeKeysPage();

}  // namespace platform_detail
