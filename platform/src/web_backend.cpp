// Browser backend: the page's keyboard, mouse, focus and gamepads through emscripten's html5.h,
// the page's clock, and message boxes drawn over the page. The game's waits yield to the
// browser (Asyncify), so its blocking loops keep their shape.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core.h"
#include "platform/files.h"
#include "web_input.h"

// The page (web/page/page.js) provides Module.showMessage and the stage element.
// clang-format off
EM_JS(void, PageSetTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, PageSetCursor, (int visible), {
    var stage = document.getElementById('stage');
    if (stage) stage.style.cursor = visible ? 'default' : 'none';
});
EM_JS(void, PageShowMessage, (const char* text, const char* caption, int warning), {
    Module.messageDone = false;
    if (Module.showMessage)
        Module.showMessage(
            UTF8ToString(text), UTF8ToString(caption), warning,
            function() { Module.messageDone = true; });
    else Module.messageDone = true;
});
EM_JS(int, PageMessageDone, (), { return Module.messageDone ? 1 : 0; });
EM_JS(int, PageSecondsOfDay, (), { return new Date().getSeconds(); });
// clang-format on

namespace platform_detail {

namespace {

constexpr int32_t kPageHwnd = 1;
constexpr int kGameW = 640, kGameH = 480;
// The page's element that stands for the window: the canvas and its black borders.
constexpr const char* kStage = "#stage";
// A loop that neither waits nor presents still yields this often, so the page stays alive.
constexpr double kYieldEveryMs = 100;

enum class InputKind { Key, Mouse, Blur, Command };

struct Input {
    InputKind kind;
    int code;
    bool down;
};

// The whole pixel holding v, kept within lo..hi (NaN: lo).
int32_t Clamp(float v, int32_t lo, int32_t hi) {
    const float f = std::floor(v);
    if (!(f >= static_cast<float>(lo))) return lo;
    return f > static_cast<float>(hi) ? hi : static_cast<int32_t>(f);
}

class WebBackend;
WebBackend* gWeb = nullptr;

class WebBackend final : public Backend {
public:
    WebBackend() {
        gWeb = this;
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, &OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, &OnKey);
        emscripten_set_mousedown_callback(kStage, this, 1, &OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, &OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, &OnMouse);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, &OnBlur);
        lastYield_ = emscripten_get_now();
    }

    ~WebBackend() override {
        emscripten_html5_remove_all_event_listeners();
        gWeb = nullptr;
    }

    void Pump() override {
        const double now = emscripten_get_now();
        if (now - lastYield_ >= kYieldEveryMs) Yield(0);
        std::vector<Input> inputs;
        inputs.swap(inputs_);
        for (const Input& in : inputs) Apply(in);
    }

    uint32_t Ticks() override {
        return static_cast<uint32_t>(std::fmod(emscripten_get_now(), 4294967296.0));
    }

    void Wait(uint32_t ms) override {
        const uint32_t start = Ticks();
        for (;;) {
            const uint32_t elapsed = Ticks() - start;
            if (elapsed >= ms) return;
            Yield(ms - elapsed);
        }
    }

    int TimeOfDaySeconds() override { return PageSecondsOfDay() % 60; }

    void SetCursorVisible(bool visible) override { PageSetCursor(visible ? 1 : 0); }

    bool GetCursor(int32_t& x, int32_t& y) override {
        if (warped_ && !movedSinceWarp_) {
            x = warpX_;
            y = warpY_;
            return true;
        }
        warped_ = false;
        float px = 0, py = 0;
        PointerInPicture(px, py);
        x = Clamp(px + offsetX_, 0, kGameW - 1);
        y = Clamp(py + offsetY_, 0, kGameH - 1);
        return true;
    }

    // A page cannot move the pointer. The game's pointer moves there instead, and from there
    // it follows the mouse's movements, as the moved pointer of a window would: the distance
    // from the real pointer is kept until the next move.
    bool SetCursor(int32_t x, int32_t y) override {
        Pump();
        float px = 0, py = 0;
        PointerInPicture(px, py);
        offsetX_ = static_cast<float>(x) + 0.5f - px;
        offsetY_ = static_cast<float>(y) + 0.5f - py;
        warped_ = true;
        movedSinceWarp_ = false;
        warpX_ = x;
        warpY_ = y;
        return true;
    }

    void SetTitle(const std::string& title) override { PageSetTitle(title.c_str()); }

    void Message(const std::string& text, const std::string& caption, MessageIcon icon) override {
        std::fprintf(stderr, "%s\n",
                     platform_files::Printable("[" + caption + "] " + text).c_str());
        PageShowMessage(text.c_str(), caption.c_str(), icon == MessageIcon::Exclamation ? 1 : 0);
        messageUp_ = true;
        while (!PageMessageDone()) Yield(30);
        messageUp_ = false;
    }

    uint32_t Joystick(JOYINFOEX& info) override {
        const uint32_t now = Ticks();
        if (!padRead_ || now != padReadAt_) {
            padRead_ = true;
            padReadAt_ = now;
            pads_ = WebGamepads();
        }
        const WebPad* pad = FirstPad(pads_);
        if (!pad) return JOYERR_UNPLUGGED;
        WebPadToJoystick(*pad, info);
        return JOYERR_NOERROR;
    }

    int32_t WindowHandle() override { return kPageHwnd; }
    // The display device of the page draws on the stage canvas; any non-null value says so.
    void* SdlWindow(int32_t hwnd) override {
        return hwnd == kPageHwnd ? const_cast<char*>(kStage) : nullptr;
    }
    bool Headless() const override { return false; }

    void PushCommand(WindowCommand command) {
        inputs_.push_back({InputKind::Command, static_cast<int>(command), true});
    }

private:
    // The real pointer in game coordinates, fractions kept.
    void PointerInPicture(float& px, float& py) const {
        if (!WindowToPicture(mouseX_, mouseY_, px, py)) {
            px = static_cast<float>(mouseX_);
            py = static_cast<float>(mouseY_);
        }
    }

    void Yield(uint32_t ms) {
        emscripten_sleep(ms);
        lastYield_ = emscripten_get_now();
    }

    void Apply(const Input& in) {
        switch (in.kind) {
            case InputKind::Key:
                held_[in.code] = in.down;
                KeyChange(in.code, in.down);
                break;
            case InputKind::Mouse: MouseButton(in.code, in.down); break;
            case InputKind::Blur:
                // Keys released while the page had no focus never report it.
                for (int vk = 3; vk < 256; ++vk)
                    if (held_[vk]) {
                        held_[vk] = false;
                        KeyChange(vk, false);
                    }
                for (int b : {1, 2, 4})
                    if (buttons_ & b) MouseButton(b, false);
                buttons_ = 0;
                break;
            case InputKind::Command: RunWindowCommand(static_cast<WindowCommand>(in.code)); break;
        }
    }

    // Keys the page keeps: Alt+Enter (full screen), F11 (whole-multiple scaling), F12
    // (screenshot). True when the event was one of them.
    bool PageKey(int type, const EmscriptenKeyboardEvent& e, int vk) {
        if (vk == vk::Enter) {
            const size_t which = std::strcmp(e.code, "NumpadEnter") == 0 ? 1 : 0;
            if (type == EMSCRIPTEN_EVENT_KEYUP) {
                if (!swallowedEnter_[which]) return false;
                swallowedEnter_[which] = false;
                return true;
            }
            if (!e.altKey) return false;
            swallowedEnter_[which] = true;
            if (!e.repeat) PushCommand(WindowCommand::ToggleFullScreen);
            return true;
        }
        if (vk == vk::F1 + 10 || vk == vk::F1 + 11) {
            if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e.repeat)
                PushCommand(vk == vk::F1 + 10 ? WindowCommand::ToggleIntegerScale
                                              : WindowCommand::Screenshot);
            return true;
        }
        return false;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
        auto* b = static_cast<WebBackend*>(self);
        const int vk = WebVirtualKey(e->code);
        if (vk == 0) return 0;
        // The browser's own shortcuts (Ctrl+R, Ctrl+W, ...) stay the browser's.
        const bool shortcut = (e->ctrlKey && vk != vk::Ctrl) || e->metaKey || vk == vk::F1 + 4;
        if (b->PageKey(type, *e, vk)) return 1;
        if (b->messageUp_) return 0;
        const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        // Both keys of a pair share one code; it is up only when both are.
        std::string& half = b->halves_[vk];
        if (down) {
            if (half.find(e->code) == std::string::npos) half += std::string(e->code) + " ";
        } else {
            const size_t at = half.find(e->code);
            if (at != std::string::npos) half.erase(at, std::strlen(e->code) + 1);
            if (!half.empty()) return shortcut ? 0 : 1;
        }
        b->inputs_.push_back({InputKind::Key, vk, down});
        return shortcut ? 0 : 1;
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto* b = static_cast<WebBackend*>(self);
        // Window pixels: CSS pixels from the stage's top-left corner.
        const double left = EM_ASM_DOUBLE({
            var s = document.getElementById('stage');
            return s ? s.getBoundingClientRect().left : 0;
        });
        const double top = EM_ASM_DOUBLE({
            var s = document.getElementById('stage');
            return s ? s.getBoundingClientRect().top : 0;
        });
        b->mouseX_ = static_cast<int32_t>(std::floor(e->clientX - left));
        b->mouseY_ = static_cast<int32_t>(std::floor(e->clientY - top));
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            b->movedSinceWarp_ = true;
            return 0;
        }
        const int button = e->button == 0 ? 1 : e->button == 2 ? 2 : e->button == 1 ? 4 : 0;
        if (!button || b->messageUp_) return 0;
        const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        // A release counts only for a button pressed on the stage.
        if (!down && !(b->buttons_ & button)) return 0;
        b->buttons_ = down ? b->buttons_ | button : b->buttons_ & ~button;
        b->inputs_.push_back({InputKind::Mouse, button, down});
        return 1;
    }

    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
        auto* b = static_cast<WebBackend*>(self);
        for (std::string& half : b->halves_) half.clear();
        b->inputs_.push_back({InputKind::Blur, 0, false});
        return 0;
    }

    std::vector<Input> inputs_;
    double lastYield_ = 0;
    bool held_[256] = {};      // as the game was told
    std::string halves_[256];  // the codes holding each virtual key down, as the page reports
    int buttons_ = 0;
    int32_t mouseX_ = 0, mouseY_ = 0;
    bool warped_ = false, movedSinceWarp_ = false;
    int32_t warpX_ = 0, warpY_ = 0;
    float offsetX_ = 0, offsetY_ = 0;  // the game's pointer from the real one
    bool swallowedEnter_[2] = {};
    bool messageUp_ = false;
    bool padRead_ = false;
    uint32_t padReadAt_ = 0;
    std::vector<WebPad> pads_;
};

}  // namespace

std::vector<WebPad> WebGamepads() {
    std::vector<WebPad> pads;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return pads;
    const int n = emscripten_get_num_gamepads();
    for (int i = 0; i < n; ++i) {
        EmscriptenGamepadEvent g{};
        if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS) continue;
        WebPad pad;
        pad.index = i;
        pad.connected = g.connected;
        pad.id = g.id;
        pad.mapping = g.mapping;
        pad.axes.assign(g.axis, g.axis + std::min(g.numAxes, 64));
        pad.buttons.assign(g.analogButton, g.analogButton + std::min(g.numButtons, 64));
        for (int k = 0; k < std::min(g.numButtons, 64); ++k)
            pad.pressed.push_back(g.digitalButton[k]);
        pads.push_back(std::move(pad));
    }
    return pads;
}

// The page backend stands where the SDL one does natively.
std::unique_ptr<Backend> MakeSdlBackend(const PlatformOptions&, std::string&) {
    return std::make_unique<WebBackend>();
}

}  // namespace platform_detail

// The page's buttons: full screen, whole-multiple scaling, screenshot (WindowCommand's numbers).
extern "C" EMSCRIPTEN_KEEPALIVE void web_window_command(int command) {
    if (platform_detail::gWeb && command >= 0 && command <= 2)
        platform_detail::gWeb->PushCommand(static_cast<WindowCommand>(command));
}
