// A fighter's input as it travels between the peers of a session: where a peer's own devices
// make it, and how the game's devices take every peer's on every peer.
#pragma once

#include <array>
#include <cstdint>

#include "core.h"
#include "platform/net.h"

namespace platform_detail::lockstep {

// The buttons of an input word, fighter buttons first, then the menu keys.
enum Button : int { kUp, kDown, kLeft, kRight, kA, kB, kEsc, kPause, kEnter, kCtrl, kButtons };
inline constexpr int kFighterButtons = kEsc;

// An input word holds, for each button, whether it is held at the frame's start (bit b) and
// how often it went down since the frame before, 0..3 (bits 10 + 2b).
inline constexpr int kPressShift = kButtons;
inline constexpr int kMaxPresses = 3;
inline bool Held(uint32_t word, int b) { return (word >> b) & 1; }
inline int Presses(uint32_t word, int b) {
    return static_cast<int>((word >> (kPressShift + 2 * b)) & 3u);
}
uint32_t Word(const bool held[kButtons], const int presses[kButtons]);

// The local devices' input for this peer's slot: the keyboard's fighter-1 keys (arrows, / and
// the key left of Z, or the second layout's keypad 1 and 2) and the first joystick or pad,
// whatever slot this peer plays. Sampled once a frame.
class LocalInput {
public:
    void Key(int vk, bool down);
    // This frame's word; the counting of presses starts again. menuKeys: Esc, Pause, Enter
    // and Ctrl count (the host's).
    uint32_t Sample(Backend& backend, bool menuKeys);
    // Presses made so far no longer count (keys held stay held).
    void Forget();

private:
    bool keyHeld_[256] = {};
    int presses_[kButtons] = {};
    bool padHeld_[kButtons] = {};
};

// Where the frame's inputs go on each peer's game.
class DeviceSink {
public:
    virtual ~DeviceSink() = default;
    virtual void Key(int vk, bool down) = 0;
    virtual void MouseButton(int button, bool down) = 0;
    virtual void Cursor(int32_t x, int32_t y) = 0;
    virtual void Joystick(bool plugged, uint32_t x, uint32_t y, uint32_t buttons) = 0;
};

// Every peer's input of a frame onto the game's devices, at the frame's start. Slots 0 and 1
// press the keys of their key tables; slot 2 moves the mouse fighter's cursor off the centre
// toward the direction held and presses its buttons; slot 3 is the joystick. The menu keys are
// the host's. On the title pages only the host's input counts, as fighter 0's keys. A press
// made and let go between two frames holds for one frame. A key is released when its input is,
// when the key tables change or when the slot stops counting.
class SlotDevices {
public:
    void Apply(const std::array<uint32_t, 4>& words, uint8_t active, int hostSlot,
               const NetGameView& view, DeviceSink& sink);

private:
    bool keyDown_[256] = {};
    bool mouseDown_[2] = {};
    bool steering_ = false;
    bool joyPlugged_ = false;
    uint32_t joyX_ = 32767, joyY_ = 32767, joyButtons_ = 0;
};

}  // namespace platform_detail::lockstep
