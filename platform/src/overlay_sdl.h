// The setup overlay in the SDL window: its own event loop while it is open.
#pragma once

#include <SDL.h>

#include <functional>

namespace platform_detail {

// Runs the overlay until Esc or F1 closes it (or the window is closed, or a signal asks the run
// to end). Every event goes first to `behind`, which lets what the game may still see go on
// (devices, the window's own keys, releases, window changes, a close) and answers true for an
// event it took; the overlay has the rest. Returns at once when there is no overlay or it cannot
// be shown.
void RunSdlOverlay(const std::function<bool(const SDL_Event&)>& behind);

// True when e releases a key or mouse button that was pressed while the overlay was open, also
// once it has closed: such a release is the overlay's, never the game's.
bool OverlayRelease(const SDL_Event& e);

}  // namespace platform_detail
