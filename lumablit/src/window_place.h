// The window view's place is the top-left corner of the window's frame, as window geometry
// is given everywhere else (port.cfg's +X+Y). SDL reads and sets the client area's corner when
// it knows how far the frame reaches; until the window manager has told it (just after the
// window is made) it takes that reach as 0, and the window manager then puts the frame where
// the client area was asked for. Without a window manager there is no frame: both are 0.
#pragma once

namespace lb {

// How far the frame reaches left of and above the client area.
struct FrameReach {
    int left = 0, top = 0;
};

// The frame's corner of a client area whose corner is at (x, y).
inline void ClientToFrame(int& x, int& y, FrameReach reach) {
    x -= reach.left;
    y -= reach.top;
}

// What to ask SDL_SetWindowPosition for to put the frame's corner at (x, y), given the reach
// SDL knows at that moment.
inline void FrameToRequest(int& x, int& y, FrameReach known) {
    x += known.left;
    y += known.top;
}

}  // namespace lb
