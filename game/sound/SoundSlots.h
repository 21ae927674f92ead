// The sound slots by use, under the game's own namespace.
#pragma once

#include "contract/SoundSlots.h"

namespace Main_Module {

using contract::SoundSlot;
using enum contract::SoundSlot;

}  // namespace Main_Module
