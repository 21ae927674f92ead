/*
 * Wraps the platform's tick count and cursor calls for the game: a millisecond wait, hiding and
 * showing the cursor, and reading or moving the cursor into MouseX and MouseY.
 */
#include "common/SuperModule.h"

#include "platform/window.h"

namespace SUPER_MODULE {

void WaitMs(int32_t ms) {
    if (ms <= 0) return;
    const uint32_t wanted = static_cast<uint32_t>(ms);
    const uint32_t start = GetTickCount();
    for (;;) {
        const uint32_t elapsed = GetTickCount() - start;  // unsigned: right across the wrap
        if (elapsed >= wanted) return;
        // After each wait the clock is checked again, so a wait that ends early only costs another
        // pass.
        PlatformWait(wanted - elapsed);
    }
}

void HideCursor(Flag hide) { ShowCursor(!IsTrue(hide)); }

void GetMousePos() {
    int32_t x = 0, y = 0;
    if (!::GetCursorPos(&x, &y)) return;
    MouseX = x;
    MouseY = static_cast<int16_t>(y);
}

void SetMousePos(int32_t x, int32_t y) {
    ::SetCursorPos(x, y);
    GetMousePos();
}

}  // namespace SUPER_MODULE
