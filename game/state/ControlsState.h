// Controls state: the key tables of the keyboard fighters (module PlayerModule) and the mouse
// fighter's last readings (module Main2).
#pragma once

#include <cstdint>

#include "common/Flag.h"
#include "common/StateDump.h"

namespace PlayerModule {

// Virtual-key codes per keyboard fighter 0 and 1; SetKeyLayout fills them.
#define KEY_TABLES(X)            \
    X(int32_t, KeyUp, [2], 0)    \
    X(int32_t, KeyLeft, [2], 0)  \
    X(int32_t, KeyRight, [2], 0) \
    X(int32_t, KeyDown, [2], 0)  \
    X(int32_t, KeyA, [2], 0)     \
    X(uint8_t, KeyB, [2], 0)
MODULE_STATE(KeyTableState, KeyTables, KEY_TABLES);

}  // namespace PlayerModule

namespace Main2 {

#define MOUSE_FIGHTER_STATE(X)       \
    X(int32_t, MouseLastX, , 0)      \
    X(int16_t, MouseLastY, , 0)      \
    X(uint8_t, MouseStillCount, , 0) \
    X(Flag, MouseLastFacing, , False)
MODULE_STATE(MouseFighterState, MouseFighter, MOUSE_FIGHTER_STATE);

}  // namespace Main2
