// SDL2 backend: the real window, keyboard, mouse, joystick and clock.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>
#include <utility>

#include "core.h"
#include "overlay_sdl.h"
#include "platform/files.h"
#include "sdl_seats.h"

namespace platform_detail {

namespace {

uint32_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

constexpr int kGameW = 640, kGameH = 480;

// The whole pixel holding v, kept within lo..hi (NaN: lo).
int32_t Clamp(float v, int32_t lo, int32_t hi) {
    const float f = std::floor(v);
    if (!(f >= static_cast<float>(lo))) return lo;
    return f > static_cast<float>(hi) ? hi : static_cast<int32_t>(f);
}

class SdlBackend final : public Backend {
public:
    SdlBackend(SDL_Window* window, const std::string& portConfig)
        : window_(window),
          id_(SDL_GetWindowID(window)),
          seats_(std::make_unique<SdlSeats>(portConfig)) {}

    ~SdlBackend() override {
        seats_.reset();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    }

    void Pump() override {
        // Key reads come in bursts; once a millisecond is enough.
        const uint32_t now = SteadyMs();
        if (pumped_ && now == lastPump_) return;
        pumped_ = true;
        lastPump_ = now;
        SDL_PumpEvents();
        // One at a time: the events after an F1 are the overlay's, which reads them from SDL.
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            seats_->Event(e);
            Translate(e);
        }
        seats_->Poll(now);
        // A window being dragged or resized reports each step; tell once it has settled.
        if (moved_ && now - movedAt_ >= 500) {
            moved_ = false;
            RunWindowCommand(WindowCommand::Moved);
        }
    }

    uint32_t Ticks() override { return SteadyMs(); }

    void Wait(uint32_t ms) override {
        // The tick count has reached start + ms at that steady-clock instant: sleep up to a
        // fraction of a millisecond before it, then spin the rest.
        using namespace std::chrono;
        const uint32_t start = SteadyMs();
        const steady_clock::time_point deadline{milliseconds(int64_t(start) + ms)};
        std::this_thread::sleep_until(deadline - microseconds(150));
        while (SteadyMs() - start < ms) {
        }
    }

    int TimeOfDaySeconds() override {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return local.tm_sec % 60;
    }

    void SetCursorVisible(bool visible) override {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    bool GetCursor(int32_t& x, int32_t& y) override {
        if (seats_->Pointer(x, y)) return true;  // the mouse has no seat
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);
        // Still on the pixel it was put on: exactly the position asked for.
        if (warped_ && (!movedSinceWarp_ || (wx == warpWx_ && wy == warpWy_))) {
            x = warpX_;
            y = warpY_;
            return true;
        }
        warped_ = false;
        float lx = 0, ly = 0;
        if (!WindowToPicture(wx, wy, lx, ly)) {
            // No picture shown yet: the client area stands for the whole game.
            const auto [sx, sy] = GameUnitsPerWindowPixel();
            lx = static_cast<float>(wx) * sx;
            ly = static_cast<float>(wy) * sy;
        }
        // The game pixel under the window pixel; the borders around the picture count as its edge.
        x = Clamp(lx, 0, kGameW - 1);
        y = Clamp(ly, 0, kGameH - 1);
        return true;
    }

    bool SetCursor(int32_t x, int32_t y) override {
        // Motion already queued belongs to before the jump.
        pumped_ = false;
        Pump();
        if (seats_->SetPointer(x, y)) return true;
        // The middle of the game pixel.
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        int32_t wx = x, wy = y;
        if (!PictureToWindow(px, py, wx, wy)) {
            const auto [sx, sy] = GameUnitsPerWindowPixel();
            wx = static_cast<int32_t>(px / sx);
            wy = static_cast<int32_t>(py / sy);
        }
        SDL_WarpMouseInWindow(window_, wx, wy);
        // The window system reports the jump later; until then the cursor is where it was put.
        warped_ = true;
        movedSinceWarp_ = false;
        warpX_ = x;
        warpY_ = y;
        warpWx_ = wx;
        warpWy_ = wy;
        return true;
    }

    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

    void Message(const std::string& text, const std::string& caption, MessageIcon icon) override {
        const Uint32 kind =
            icon == MessageIcon::Exclamation ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
        bool shown = false;
        ShowUntilEndSignal([&] {
            shown = SDL_ShowSimpleMessageBox(kind, caption.c_str(), text.c_str(), window_) == 0;
        });
        if (!shown)
            std::fprintf(stderr, "%s\n",
                         platform_files::Printable("[" + caption + "] " + text).c_str());
    }

    uint32_t Joystick(JOYINFOEX& info) override { return seats_->Joystick(info); }
    void FighterKeys(const int32_t (&keys)[2][6]) override { seats_->SetLayout(keys); }

    int32_t WindowHandle() override { return static_cast<int32_t>(id_); }
    void* SdlWindow(int32_t hwnd) override {
        return hwnd != 0 && static_cast<Uint32>(hwnd) == id_ ? window_ : nullptr;
    }
    bool Headless() const override { return false; }

private:
    // Game pixels per window pixel when the window's client area is stretched over the game.
    std::pair<float, float> GameUnitsPerWindowPixel() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {w > 0 ? static_cast<float>(kGameW) / static_cast<float>(w) : 1.0f,
                h > 0 ? static_cast<float>(kGameH) / static_cast<float>(h) : 1.0f};
    }

    // Keys the window keeps: Alt+Enter, F1 (the setup overlay), F11, F12. True when the event
    // was one of them.
    bool WindowKey(const SDL_KeyboardEvent& key) {
        const SDL_Scancode sc = key.keysym.scancode;
        if (sc == SDL_SCANCODE_F1) {
            if (key.type == SDL_KEYDOWN && !key.repeat) OpenOverlay();
            return true;
        }
        const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
        if (key.type == SDL_KEYUP) {
            if (!enter || !swallowedEnter_[sc == SDL_SCANCODE_KP_ENTER]) return false;
            swallowedEnter_[sc == SDL_SCANCODE_KP_ENTER] = false;
            return true;
        }
        if (enter && (key.keysym.mod & KMOD_ALT)) {
            swallowedEnter_[sc == SDL_SCANCODE_KP_ENTER] = true;
            if (!key.repeat) RunWindowCommand(WindowCommand::ToggleFullScreen);
            return true;
        }
        if (sc == SDL_SCANCODE_F11 || sc == SDL_SCANCODE_F12) {
            if (!key.repeat)
                RunWindowCommand(sc == SDL_SCANCODE_F11 ? WindowCommand::ToggleIntegerScale
                                                        : WindowCommand::Screenshot);
            return true;
        }
        return false;
    }

    void Translate(const SDL_Event& e) {
        if (OverlayRelease(e)) return;
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!WindowKey(e.key))
                    seats_->KeyEvent(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = e.button.button == SDL_BUTTON_LEFT     ? 1
                                   : e.button.button == SDL_BUTTON_RIGHT  ? 2
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                          : 0;
                if (button) seats_->MouseButtonEvent(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEMOTION: movedSinceWarp_ = true; break;
            case SDL_QUIT: QueueCloseOnce(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) QueueCloseOnce();
                if (e.window.event == SDL_WINDOWEVENT_MOVED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    moved_ = true;
                    movedAt_ = SteadyMs();
                }
                break;
            default: break;
        }
    }

    // The game waits here while the overlay is open; it sees none of the overlay's keys.
    void OpenOverlay() {
        RunSdlOverlay([this](const SDL_Event& e) { return BehindOverlay(e); });
        pumped_ = false;
    }

    // While the overlay is open, devices, the window's keys, releases of keys and buttons,
    // window changes and a close go on as always; presses and the pointer are the overlay's.
    // Pads come and go here; the overlay's loop reads their buttons (seats::PollBehindOverlay).
    bool BehindOverlay(const SDL_Event& e) {
        seats_->Event(e);
        switch (e.type) {
            case SDL_KEYDOWN: return e.key.keysym.scancode != SDL_SCANCODE_F1 && WindowKey(e.key);
            case SDL_MOUSEMOTION: movedSinceWarp_ = true; return false;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEWHEEL: return false;
            default: Translate(e); return true;
        }
    }

    void QueueCloseOnce() {
        if (closeQueued_) return;
        closeQueued_ = true;
        QueueClose();
    }

    SDL_Window* window_;
    Uint32 id_;
    bool pumped_ = false;
    uint32_t lastPump_ = 0;
    bool warped_ = false;
    bool movedSinceWarp_ = false;
    int32_t warpX_ = 0, warpY_ = 0;
    int warpWx_ = 0, warpWy_ = 0;
    bool closeQueued_ = false;
    bool swallowedEnter_[2] = {};  // Return, keypad Enter: went down as Alt+Enter
    bool moved_ = false;
    uint32_t movedAt_ = 0;
    std::unique_ptr<SdlSeats> seats_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const PlatformOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    // With no display SDL falls back to a driver that shows nothing; unless asked for by
    // name, that is no window at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        error =
            "cannot open the display: no window system found (is DISPLAY set?); "
            "--headless runs without one";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("Aerotussle", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_SHOWN);
    if (!window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
        return nullptr;
    }
    return std::make_unique<SdlBackend>(window, options.portConfig);
}

}  // namespace platform_detail
