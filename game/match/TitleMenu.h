// The title screen and its menu pages.
#pragma once

#include <cstdint>

#include "common/Flag.h"
#include "common/StateDump.h"

namespace Main_Module {
#define TITLE_STATE(X)                                                       \
    X(uint8_t, TitleFrame, , 0) /* logo frame 1..5 */                        \
    X(int32_t, ScrollX, , 0)    /* backdrop's source corner, 64 down to 0 */ \
    X(int16_t, ScrollY, , 0)                                                 \
    X(uint8_t, OptionBlink, , 0) /* 1 shows the options cursor highlight */  \
    X(Flag, WarmedUp, , False)
MODULE_STATE(TitleState, Title, TITLE_STATE);

// Runs the title screen until a match is to start or the player has quit (then the display
// and the sounds are already shut down and the settings written).
void TitleMenu();
// Draws and presents one frame of the current page (pages 4 and 5 only switch page).
void DrawMenu();
}  // namespace Main_Module
