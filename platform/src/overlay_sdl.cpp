#include "overlay_sdl.h"

#include <cmath>
#include <set>
#include <string>

#include "core.h"
#include "overlay.h"
#include "overlay_draw.h"
#include "seats.h"

namespace platform_detail {

namespace {

// The loop wakes at least this often (a page waiting on a device, a signal).
constexpr Uint32 kWakeMs = 50;
// With nothing happening, the picture is drawn again this often.
constexpr Uint32 kRedrawMs = 250;

// Keys and mouse buttons pressed while the overlay was open and not yet let go.
std::set<SDL_Scancode> gKeysDown;
Uint32 gButtonsDown = 0;

OverlayKey KeyOf(const SDL_KeyboardEvent& key) {
    switch (key.keysym.scancode) {
        case SDL_SCANCODE_UP: return OverlayKey::Up;
        case SDL_SCANCODE_DOWN: return OverlayKey::Down;
        case SDL_SCANCODE_LEFT: return OverlayKey::Left;
        case SDL_SCANCODE_RIGHT: return OverlayKey::Right;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE: return OverlayKey::Enter;
        case SDL_SCANCODE_ESCAPE: return OverlayKey::Back;
        case SDL_SCANCODE_F1: return OverlayKey::Close;
        case SDL_SCANCODE_TAB:
            return key.keysym.mod & KMOD_SHIFT ? OverlayKey::PreviousPage : OverlayKey::NextPage;
        default: return OverlayKey::Other;
    }
}

bool Closing(const SDL_Event& e) {
    return e.type == SDL_QUIT ||
           (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
}

// The picture point under the pointer; false when there is none. (The pointer is read from
// SDL rather than from the event, whose position a renderer with a logical size rescales.)
bool PicturePoint(int& px, int& py) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    float fx = 0, fy = 0;
    if (!WindowToPicture(x, y, fx, fy)) return false;
    px = static_cast<int>(std::floor(fx));
    py = static_cast<int>(std::floor(fy));
    return true;
}

}  // namespace

bool OverlayRelease(const SDL_Event& e) {
    if (e.type == SDL_KEYUP) return gKeysDown.erase(e.key.keysym.scancode) > 0;
    if (e.type != SDL_MOUSEBUTTONUP || !(gButtonsDown & SDL_BUTTON(e.button.button))) return false;
    gButtonsDown &= ~SDL_BUTTON(e.button.button);
    return true;
}

void RunSdlOverlay(const std::function<bool(const SDL_Event&)>& behind) {
    OverlaySession* session = TheOverlaySession();
    if (!session) return;
    Overlay& overlay = session->overlay;
    const OverlayPicture base = OverlayBase(*session);
    OverlayCanvas canvas(base);
    overlay.Opened();
    if (!ShowOverlay(*session, canvas)) return;
    // The pads are read here, not by the game, from the F1 to the close.
    seats::PollBehindOverlay();
    const int cursor = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    bool open = true;
    Uint32 shownAt = SDL_GetTicks();
    while (open) {
        bool changed = false;
        SDL_Event e;
        for (bool got = SDL_WaitEventTimeout(&e, kWakeMs) != 0; got && open;
             got = SDL_PollEvent(&e) != 0) {
            if (Closing(e)) {
                behind(e);
                open = false;
                break;
            }
            changed = true;
            if (OverlayRelease(e) || behind(e)) continue;
            int x = 0, y = 0;
            switch (e.type) {
                case SDL_KEYDOWN: {
                    gKeysDown.insert(e.key.keysym.scancode);
                    const OverlayKey key = KeyOf(e.key);
                    // A held Esc or F1 must not close the overlay the moment it opens.
                    if (e.key.repeat && (key == OverlayKey::Back || key == OverlayKey::Close))
                        break;
                    open = overlay.Key(key, SDL_GetScancodeName(e.key.keysym.scancode));
                    break;
                }
                case SDL_MOUSEMOTION:
                    if (PicturePoint(x, y)) overlay.Point(canvas.HitTest(overlay, x, y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    gButtonsDown |= SDL_BUTTON(e.button.button);
                    if (e.button.button == SDL_BUTTON_LEFT && PicturePoint(x, y))
                        overlay.Click(canvas.HitTest(overlay, x, y));
                    break;
                default: break;
            }
        }
        seats::PollBehindOverlay();
        if (EndSignalCaught()) open = false;
        if (!open) break;
        overlay.Tick();
        if (changed || SDL_GetTicks() - shownAt >= kRedrawMs) {
            ShowOverlay(*session, canvas);
            shownAt = SDL_GetTicks();
        }
    }
    SDL_ShowCursor(cursor);
    // The game's picture until its next frame.
    if (base.width > 0 && session->host.show) session->host.show(base);
}

}  // namespace platform_detail
