#include "net/fighter_input.h"

#include <algorithm>

#include "net/protocol.h"

namespace platform_detail::lockstep {

static_assert(net::kInputWordBits == (1u << (kPressShift + 2 * kButtons)) - 1);
static_assert(net::kMenuKeyBits ==
              ((((1u << (kButtons - kEsc)) - 1) << kEsc) |
               (((1u << (2 * (kButtons - kEsc))) - 1) << (kPressShift + 2 * kEsc))));

namespace {

// The local keys of each button: fighter 1's of either layout, and the menu keys.
int ButtonOf(int vk) {
    switch (vk) {
        case vk::Up: return kUp;
        case vk::Down: return kDown;
        case vk::Left: return kLeft;
        case vk::Right: return kRight;
        case vk::Slash:
        case vk::Numpad0 + 1: return kA;
        case vk::Oem102:
        case vk::Numpad0 + 2: return kB;
        case vk::Esc: return kEsc;
        case vk::Pause: return kPause;
        case vk::Enter: return kEnter;
        case vk::Ctrl: return kCtrl;
        default: return -1;
    }
}

// The joystick's raw limits, as the game reads the joystick fighter.
constexpr uint32_t kStickLow = 10000, kStickHigh = 50000;
// The mouse fighter steers by the cursor's place around this centre.
constexpr int32_t kCentre = 300, kReach = 60;

// A button of the frame: held at its start, or pressed and released within it.
bool Touched(uint32_t word, int b) { return Held(word, b) || Presses(word, b) > 0; }

}  // namespace

uint32_t Word(const bool held[kButtons], const int presses[kButtons]) {
    uint32_t word = 0;
    for (int b = 0; b < kButtons; ++b) {
        if (held[b]) word |= 1u << b;
        const uint32_t n = static_cast<uint32_t>(std::clamp(presses[b], 0, kMaxPresses));
        word |= n << (kPressShift + 2 * b);
    }
    return word;
}

// ---- This peer's devices -----------------------------------------------------------------------

void LocalInput::Key(int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    const int b = ButtonOf(vk);
    keyHeld_[vk] = down;
    // A key's auto-repeat counts as presses, as it does for the game's own menus.
    if (b >= 0 && down) ++presses_[b];
}

uint32_t LocalInput::Sample(Backend& backend, bool menuKeys) {
    bool held[kButtons] = {};
    for (int vk = 1; vk < 256; ++vk)
        if (keyHeld_[vk] && ButtonOf(vk) >= 0) held[ButtonOf(vk)] = true;
    // The pad: its stick or cross, button 1 flaps, button 2 is the second button, and the
    // north button (4) flaps and climbs at once, as the joystick fighter reads them.
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = 255;
    bool pad[kButtons] = {};
    if (backend.Joystick(info) == JOYERR_NOERROR) {
        pad[kLeft] = info.dwXpos < kStickLow;
        pad[kRight] = info.dwXpos > kStickHigh;
        pad[kUp] = info.dwYpos < kStickLow || (info.dwButtons & 8);
        pad[kDown] = info.dwYpos > kStickHigh;
        pad[kA] = (info.dwButtons & 1) || (info.dwButtons & 8);
        pad[kB] = (info.dwButtons & 2) || (info.dwButtons & 8);
    }
    int presses[kButtons] = {};
    for (int b = 0; b < kButtons; ++b) {
        presses[b] = presses_[b] + (pad[b] && !padHeld_[b] ? 1 : 0);
        held[b] = held[b] || pad[b];
        padHeld_[b] = pad[b];
        presses_[b] = 0;
        if (b >= kEsc && !menuKeys) held[b] = false, presses[b] = 0;
    }
    return Word(held, presses);
}

void LocalInput::Forget() {
    for (int& n : presses_) n = 0;
}

// ---- Every peer's input onto the game's devices ----------------------------------------------

void SlotDevices::Apply(const std::array<uint32_t, 4>& words, uint8_t active, int hostSlot,
                        const NetGameView& view, DeviceSink& sink) {
    bool held[256] = {};
    int presses[256] = {};
    bool mouseHeld[2] = {};
    int mousePresses[2] = {};
    auto press = [&](int vk, uint32_t word, int b) {
        if (vk <= 0 || vk > 255) return;
        held[vk] = held[vk] || Held(word, b);
        presses[vk] += Presses(word, b);
    };
    const bool hostIn = hostSlot >= 0 && hostSlot < 4 && (active & (1u << hostSlot));
    const uint32_t hostWord = hostIn ? words[hostSlot] : 0;
    press(vk::Esc, hostWord, kEsc);
    press(vk::Pause, hostWord, kPause);
    press(vk::Enter, hostWord, kEnter);
    press(vk::Ctrl, hostWord, kCtrl);

    bool joyIn = false;
    uint32_t joyX = 32767, joyY = 32767, joyButtons = 0;
    bool steer = false;
    int32_t cursorX = kCentre, cursorY = kCentre;
    for (int s = 0; s < 4; ++s) {
        if (!(active & (1u << s))) continue;
        if (s == 3) joyIn = true;
        if (view.menus && s != hostSlot) continue;
        const uint32_t word = words[s];
        const int to = view.menus ? 0 : s;
        if (to < 2) {
            for (int b = 0; b < kFighterButtons; ++b) press(view.keys[to][b], word, b);
        } else if (to == 2) {
            for (int i = 0; i < 2; ++i) {
                mouseHeld[i] = Held(word, kA + i);
                mousePresses[i] = Presses(word, kA + i);
            }
            // One direction at a time, as a mouse gives it: across before up and down. The
            // points lie inside the halves the fighter reads as each direction.
            const bool left = Touched(word, kLeft), right = Touched(word, kRight);
            const bool up = Touched(word, kUp), down = Touched(word, kDown);
            steer = true;
            if (left != right) cursorX = kCentre + (right ? kReach : -kReach);
            else if (up != down)
                cursorX = kCentre + (down ? 1 : -1), cursorY = kCentre + (down ? kReach : -kReach);
            else steer = false;
        } else {
            joyX = Touched(word, kLeft) ? 0 : Touched(word, kRight) ? 65535 : 32767;
            joyY = Touched(word, kUp) ? 0 : Touched(word, kDown) ? 65535 : 32767;
            joyButtons = (Touched(word, kA) ? 1u : 0u) | (Touched(word, kB) ? 2u : 0u);
        }
    }

    // The cursor first: a mouse button's event carries where the cursor is.
    if (steer) sink.Cursor(cursorX, cursorY);
    else if (steering_) sink.Cursor(kCentre, kCentre);
    steering_ = steer;

    // A press made and let go since the frame before holds the key for this frame, as a
    // press the game saw would; more presses of a key already down go down again, as a key's
    // repeat does.
    auto change = [](bool& down, bool heldNow, int n, auto apply) {
        n = std::min(n, kMaxPresses);
        const bool want = heldNow || n > 0;
        if (want && !down) {
            apply(true);
            n = std::max(n - 1, 0);
        }
        for (int i = 0; i < n; ++i) apply(true);
        if (!want && down) apply(false);
        down = want;
    };
    for (int vk = 1; vk < 256; ++vk)
        change(keyDown_[vk], held[vk], presses[vk], [&](bool d) { sink.Key(vk, d); });
    for (int i = 0; i < 2; ++i)
        change(mouseDown_[i], mouseHeld[i], mousePresses[i],
               [&](bool d) { sink.MouseButton(i + 1, d); });

    if (joyIn != joyPlugged_ || joyX != joyX_ || joyY != joyY_ || joyButtons != joyButtons_)
        sink.Joystick(joyIn, joyX, joyY, joyButtons);
    joyPlugged_ = joyIn;
    joyX_ = joyX;
    joyY_ = joyY;
    joyButtons_ = joyButtons;
}

}  // namespace platform_detail::lockstep
