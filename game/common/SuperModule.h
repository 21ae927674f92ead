// SUPER_MODULE: the frame pause, the cursor switch and the cursor readings of the mouse
// fighter.
#pragma once

#include <cstdint>

#include "common/Flag.h"
#include "common/StateDump.h"

namespace SUPER_MODULE {

#define CURSOR_STATE(X)     \
    X(int32_t, MouseX, , 0) \
    X(int16_t, MouseY, , 0) /* low 16 bits of the cursor's Y */
MODULE_STATE(CursorState, Cursor, CURSOR_STATE);

// Returns once at least ms milliseconds have passed by GetTickCount (survives the tick
// count's wrap). Window events do not run meanwhile. ms <= 0 returns at once.
void WaitMs(int32_t ms);

// True hides the cursor (ShowCursor(false)), False shows it (ShowCursor(true)). Counted:
// every hide must be matched by one show.
void HideCursor(Flag hide);

// Reads the cursor into MouseX, MouseY (a failed read leaves them as they were).
void GetMousePos();
// Moves the cursor, then reads it back.
void SetMousePos(int32_t x, int32_t y);

}  // namespace SUPER_MODULE
