// The seats on SDL (seats.h): every pad and joystick plugged in and the seat it feeds, the
// keyboard through the key map, slot 2's pointer (the mouse's, or a pad's) and joystick 1
// (slot 3). What the devices do reaches the game as the keys, mouse buttons, pointer and
// joystick it reads (core.h), through the run's journal.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pad_pointer.h"
#include "platform/window.h"
#include "sdl_keys.h"
#include "seats.h"

namespace platform_detail {

class SdlSeats {
public:
    // Needs SDL's joystick and game-controller subsystems; adds the mappings of
    // gamecontrollerdb.txt in the game's config folder. The seats and bound keys come from
    // portConfig ("": the defaults, and nothing is saved). The seats.h calls reach the one
    // made last, while it lives.
    explicit SdlSeats(std::string portConfig);
    ~SdlSeats();
    SdlSeats(const SdlSeats&) = delete;
    SdlSeats& operator=(const SdlSeats&) = delete;

    // A key of the keyboard that the window does not keep; a repeat presses again.
    void KeyEvent(SDL_Scancode sc, bool down);
    // The mouse's buttons 1 (left), 2 (right), 4 (middle).
    void MouseButtonEvent(int button, bool down);
    // Sees every event: devices come and go.
    void Event(const SDL_Event& e);
    // Reads the pads and passes on what changed; nowMs: a steady millisecond clock.
    void Poll(uint32_t nowMs);
    // seats::PollBehindOverlay: hot-plug and a claim only.
    void PollBehindOverlay();

    void SetLayout(const int32_t (&keys)[seats::kFighters][seats::kActions]);
    // Slot 2's pointer when the mouse does not have that seat (true), in game pixels.
    bool Pointer(int32_t& x, int32_t& y) const;
    bool SetPointer(int32_t x, int32_t y);
    // joyGetPosEx for joystick 1: the device on slot 3.
    uint32_t Joystick(JOYINFOEX& info);

    // ---- seats.h
    std::array<seats::Seat, seats::kSeats> Seats() const;
    std::vector<seats::Pad> Pads() const;
    bool SetSeat(int slot, const seats::Device& device);
    void ClaimSeat(int slot) { claiming_ = slot >= 0 && slot < seats::kSeats ? slot : -1; }
    int ClaimingSeat() const { return claiming_; }
    const KeyMap& Keys() const { return keys_; }
    seats::BindResult Bind(int fighter, int action, const std::string& keyName);
    void Unbind(int fighter, int action);
    void ResetBindings();
    bool Save(std::string* error);

private:
    // What a device holds at one reading.
    struct Inputs {
        int stickX = 0, stickY = 0;
        bool cross[4] = {};    // up, left, right, down (a joystick: its first hat)
        uint32_t buttons = 0;  // every button but the cross's, a bit each
        bool south = false, east = false, start = false, back = false;
    };
    struct Connected {
        SDL_JoystickID id = -1;
        SDL_GameController* pad = nullptr;  // mapped
        SDL_Joystick* joy = nullptr;        // raw (when pad is null)
        seats::Device device;
        std::string name;
        uint32_t lastButtons = 0;
        uint32_t quiet = 0;  // buttons held when it took a seat: nothing until let go
        bool stick[4] = {};  // the stick past its threshold: up, left, right, down
    };

    void Load();
    void Rescan();
    void Add(int index);
    void Close(Connected& c);
    Inputs Read(Connected& c) const;
    // The device that feeds a slot now, nullptr for none.
    const Connected* Feeding(int slot) const;
    int SeatOf(const Connected& c) const;
    void SeatsChanged();
    void Changed();  // saved at once

    // Several sources (keys, pad inputs) may hold one virtual key: it goes down with each
    // press and up when the last of them lets go.
    void Press(uint64_t source, int vk);
    void Release(uint64_t source);

    std::string path_;
    KeyMap keys_;
    std::array<seats::Device, seats::kSeats> seats_;
    std::array<std::string, seats::kSeats> names_;  // a pad seat's device name, as last seen
    std::vector<Connected> devices_;                // in the order they came
    std::set<SDL_JoystickID> unopened_;             // failed to open: not tried again
    bool rescan_ = true;
    int claiming_ = -1;
    std::map<uint64_t, int> held_;  // source -> virtual key
    int mouseHeld_ = 0;             // buttons of the mouse passed on (bits 1, 2, 4)
    int padMouseHeld_ = 0;          // buttons 1 and 2 passed on for slot 2's pad
    PadPointer pointer_;
    bool polled_ = false;
    uint32_t lastPoll_ = 0;
};

}  // namespace platform_detail
