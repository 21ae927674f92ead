// Seats: which device feeds each of the four fighter slots, and the keys bound to the keyboard
// fighters' actions. The devices' input is turned here into what the game already reads (the
// fighters' keys, the mouse buttons and pointer, joystick 1), before the run's journal, so a
// recording holds what the game saw. Only a window run has seats; headless, every call below
// reports the defaults and changes nothing.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace seats {

constexpr int kSeats = 4;     // fighter slots 0..3
constexpr int kFighters = 2;  // keyboard fighters: slots 0 and 1
constexpr int kActions = 6;
// In the order of the game's key tables and of port.cfg's key lines.
enum Action { kUp, kLeft, kRight, kDown, kFlap, kSecond };
// "up", "left", "right", "down", "flap", "second".
const char* ActionName(int action);

struct Device {
    enum class Kind {
        None,      // nothing feeds the seat
        Keyboard,  // slots 0 and 1: the slot's keys of the layout in use
        Mouse,     // slot 2
        Joystick,  // slot 3: the first pad or joystick no other seat has (the default)
        Pad,       // one pad (or joystick), remembered by its GUID and index
    };
    Kind kind = Kind::None;
    std::string guid;  // Pad: SDL's GUID, 32 hex digits
    int index = 0;     // Pad: which of the plugged devices with that GUID, from 0
    bool operator==(const Device&) const = default;
};

// A pad or joystick plugged in now.
struct Pad {
    Device device;       // Kind::Pad
    std::string name;    // as the device reports it
    bool mapped = true;  // a game controller (false: a joystick read raw)
    int seat = -1;       // the seat it feeds, -1 none
};

struct Seat {
    Device device;           // as set
    std::string name;        // Pad: the device's name (as last seen), else ""
    bool connected = false;  // keyboard and mouse: always; Pad and Joystick: a device feeds it
    int pad = -1;            // the index in Pads() of the device feeding it, -1 none
};

std::array<Seat, kSeats> Seats();
std::vector<Pad> Pads();

// The keyboard only on slots 0 and 1, the mouse only on 2, Joystick only on 3; None and Pad
// anywhere. A pad that had another seat leaves it: that seat takes this one's device when it
// may, else its default (keyboard, keyboard, mouse, joystick). False when refused (or no
// window). Saved to port.cfg at once, as every change below is.
bool SetSeat(int slot, const Device& device);
// The seat a slot has when port.cfg says nothing.
Device DefaultSeat(int slot);
// Gives the seat to the next pad or joystick whose button is pressed; that press reaches
// nothing else. -1 cancels. While one is waited for, ClaimingSeat() is the slot, else -1.
void ClaimSeat(int slot);
int ClaimingSeat();
// While the setup overlay is open, in place of the game's reading of the pads: pads come and
// go and a claim takes the pad pressed, but a button pressed now reaches nothing, also after
// the overlay closed, until it is let go.
void PollBehindOverlay();

// ---- Bound keys of the keyboard fighters (fighter 0 or 1, an Action) ----

// The key bound to an action, by name ("" when unbound).
std::string Binding(int fighter, int action);
// The key that presses the action now: the bound key, else the layout's own key while no
// binding has taken it ("" when none).
std::string KeyOf(int fighter, int action);

struct BindResult {
    enum class Outcome {
        Bound,    // the key now presses the action
        Moved,    // and it was another action's key, which has lost it (from*)
        Refused,  // unknown key name, a key kept for the menus and the window, or no window
    };
    Outcome outcome = Outcome::Refused;
    int fromFighter = -1, fromAction = -1;
};
// keyName as SDL names keys (any case): "Z", "Space", "Keypad 1", "Left Ctrl". Esc, Enter,
// Pause, the Alt keys, F1, F11 and F12 are refused. A key bound to another action, or the
// layout's own key of another action, is moved to this one.
BindResult Bind(int fighter, int action, const std::string& keyName);
void Unbind(int fighter, int action);
void ResetBindings();

// Writes the seats and bound keys to port.cfg now (its other lines kept). False with the
// reason in *error; a run with no port.cfg (headless, the test pattern) has nothing to save.
bool SaveNow(std::string* error = nullptr);

}  // namespace seats
