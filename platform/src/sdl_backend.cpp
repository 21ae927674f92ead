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
#include "sdl_joystick.h"

namespace platform_detail {

namespace {

// Windows virtual-key code of a key position (0: the game has no use for it). The Alt keys
// belong to the window (Alt+Enter) and are never the game's.
int VirtualKey(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return vk::Numpad0 + 1 + (sc - SDL_SCANCODE_KP_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return vk::F1 + (sc - SDL_SCANCODE_F1);
    switch (sc) {
        case SDL_SCANCODE_0: return '0';
        case SDL_SCANCODE_KP_0: return vk::Numpad0;
        case SDL_SCANCODE_LEFT: return vk::Left;
        case SDL_SCANCODE_UP: return vk::Up;
        case SDL_SCANCODE_RIGHT: return vk::Right;
        case SDL_SCANCODE_DOWN: return vk::Down;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return vk::Enter;
        case SDL_SCANCODE_ESCAPE: return vk::Esc;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return vk::Shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return vk::Ctrl;
        case SDL_SCANCODE_PAUSE: return vk::Pause;
        case SDL_SCANCODE_BACKSPACE: return vk::Backspace;
        case SDL_SCANCODE_TAB: return vk::Tab;
        case SDL_SCANCODE_SPACE: return vk::Space;
        case SDL_SCANCODE_PAGEUP: return vk::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return vk::PageDown;
        case SDL_SCANCODE_END: return vk::End;
        case SDL_SCANCODE_HOME: return vk::Home;
        case SDL_SCANCODE_INSERT: return vk::Insert;
        case SDL_SCANCODE_DELETE: return vk::Delete;
        case SDL_SCANCODE_KP_MULTIPLY: return vk::Multiply;
        case SDL_SCANCODE_KP_PLUS: return vk::Add;
        case SDL_SCANCODE_KP_MINUS: return vk::Subtract;
        case SDL_SCANCODE_KP_PERIOD: return vk::Decimal;
        case SDL_SCANCODE_KP_DIVIDE: return vk::Divide;
        case SDL_SCANCODE_SEMICOLON: return vk::Semicolon;
        case SDL_SCANCODE_EQUALS: return vk::Equals;
        case SDL_SCANCODE_COMMA: return vk::Comma;
        case SDL_SCANCODE_MINUS: return vk::Minus;
        case SDL_SCANCODE_PERIOD: return vk::Period;
        case SDL_SCANCODE_SLASH: return vk::Slash;
        case SDL_SCANCODE_GRAVE: return vk::Grave;
        case SDL_SCANCODE_LEFTBRACKET: return vk::LeftBracket;
        case SDL_SCANCODE_BACKSLASH: return vk::Backslash;
        case SDL_SCANCODE_RIGHTBRACKET: return vk::RightBracket;
        case SDL_SCANCODE_APOSTROPHE: return vk::Apostrophe;
        case SDL_SCANCODE_NONUSBACKSLASH:  // left of Z on ISO keyboards
        case SDL_SCANCODE_INTERNATIONAL1:  // the same key on Japanese keyboards
            return vk::Oem102;
        default: return 0;
    }
}

// Both keys of a pair share one code; it is up only when both are.
bool OtherHalfDown(SDL_Scancode sc) {
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    auto down = [&](SDL_Scancode s) { return s != sc && state[s]; };
    switch (VirtualKey(sc)) {
        case vk::Shift: return down(SDL_SCANCODE_LSHIFT) || down(SDL_SCANCODE_RSHIFT);
        case vk::Ctrl: return down(SDL_SCANCODE_LCTRL) || down(SDL_SCANCODE_RCTRL);
        case vk::Enter: return down(SDL_SCANCODE_RETURN) || down(SDL_SCANCODE_KP_ENTER);
        case vk::Oem102:
            return down(SDL_SCANCODE_NONUSBACKSLASH) || down(SDL_SCANCODE_INTERNATIONAL1);
        default: return false;
    }
}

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
    SdlBackend(SDL_Window* window) : window_(window), id_(SDL_GetWindowID(window)) {}

    ~SdlBackend() override {
        joystick_.reset();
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
            joystick_->Event(e);
            Translate(e);
        }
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

    uint32_t Joystick(JOYINFOEX& info) override { return joystick_->Read(info); }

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
                if (WindowKey(e.key)) break;
                if (int vk = VirtualKey(e.key.keysym.scancode)) KeyChange(vk, true);
                break;
            case SDL_KEYUP:
                if (WindowKey(e.key)) break;
                if (int vk = VirtualKey(e.key.keysym.scancode))
                    if (!OtherHalfDown(e.key.keysym.scancode)) KeyChange(vk, false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = e.button.button == SDL_BUTTON_LEFT     ? 1
                                   : e.button.button == SDL_BUTTON_RIGHT  ? 2
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                          : 0;
                if (button) MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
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
    bool BehindOverlay(const SDL_Event& e) {
        joystick_->Event(e);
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
    std::unique_ptr<SdlJoystick> joystick_ = std::make_unique<SdlJoystick>();
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(std::string& error) {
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
    return std::make_unique<SdlBackend>(window);
}

}  // namespace platform_detail
