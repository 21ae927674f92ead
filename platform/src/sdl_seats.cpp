/*
 * Gives the seats to input devices, turns keyboard and pad input into virtual-key presses for the
 * game, and keeps seats and bindings in port.cfg. SDL device events only flag a rescan; Poll (or
 * PollBehindOverlay while an overlay is up) reads every open device. It turns buttons and sticks
 * into keys held per source and reconciles them with held_, so a key goes up only when no source
 * holds it any more. The live SdlSeats, registered in gLive, backs the free functions of seats,
 * which fall back to defaults without one. Every change to seats or bindings is saved at once
 * through Changed.
 */
#include "sdl_seats.h"

#include <algorithm>
#include <utility>

#include "core.h"
#include "platform/paths.h"
#include "platform/port_settings.h"
#include "sdl_joystick.h"

namespace platform_detail {

namespace {

// Set at the end of the constructor and cleared by the destructor only if it still points at that
// object.
SdlSeats* gLive = nullptr;

using Kind = seats::Device::Kind;
using FileSeat = port_settings::PortSettings::Seat;

// Pad inputs that press keys, each a source of its own beside the keys of the keyboard.
enum PadInput { kStartInput = seats::kActions, kBackInput };
// Keyboard sources are bare scancodes, below 1 << 16. A pad source puts the instance id plus one
// in bit 16 and up, so id 0 still lands above them, and the input number in the low bits: actions,
// then Start and Back. Example: id 0 with input 2 gives 0x10002.
uint64_t PadSource(SDL_JoystickID id, int input) {
    return ((static_cast<uint64_t>(static_cast<uint32_t>(id)) + 1) << 16) |
           static_cast<uint64_t>(input);
}
bool IsPadSource(uint64_t source) { return source >= (uint64_t(1) << 16); }

// The stick pushed this far counts as a direction; it lets go a little nearer the middle.
constexpr int kStickPress = 16384, kStickLetGo = 12000;

// 32 lowercase hex digits, the only GUID form Allowed accepts for a pad seat.
bool ValidGuid(const std::string& guid) {
    return guid.size() == 32 && std::all_of(guid.begin(), guid.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Checked both for a requested seat and for the seat a pad swaps into in SetSeat.
bool Allowed(int slot, const seats::Device& d) {
    switch (d.kind) {
        case Kind::None: return true;
        case Kind::Keyboard: return slot <= 1;
        case Kind::Mouse: return slot == 2;
        case Kind::Joystick: return slot == 3;
        case Kind::Pad: return ValidGuid(d.guid) && d.index >= 0 && d.index <= 15;
    }
    return false;
}

// A device's name as port.cfg can keep it: printable ASCII, not too long, trimmed.
std::string CleanName(const char* name) {
    std::string out;
    // Bytes outside printable ASCII, including every byte of a multi-byte character, become '?'. A
    // null name gives "".
    for (const char* p = name ? name : ""; *p; ++p) out += (*p >= 0x20 && *p <= 0x7e) ? *p : '?';
    // Cut to length before trimming, so the result may end up shorter than the limit.
    out.resize(std::min(out.size(), port_settings::PortSettings::kMaxPadName));
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// Load skips Unset seats before calling this, so only None reaches the fallback.
seats::Device FromFile(const FileSeat& f) {
    switch (f.kind) {
        case FileSeat::Kind::Keyboard: return {Kind::Keyboard, "", 0};
        case FileSeat::Kind::Mouse: return {Kind::Mouse, "", 0};
        case FileSeat::Kind::Joystick: return {Kind::Joystick, "", 0};
        case FileSeat::Kind::Pad: return {Kind::Pad, f.guid, f.index};
        case FileSeat::Kind::None:
        case FileSeat::Kind::Unset: break;
    }
    return {};
}

FileSeat ToFile(int slot, const seats::Device& d, const std::string& name) {
    // A seat still on its default is written as unset, so the file records only changes. Only pads
    // keep a name.
    if (d == seats::DefaultSeat(slot)) return {};
    switch (d.kind) {
        case Kind::None: return {FileSeat::Kind::None, "", 0, ""};
        case Kind::Keyboard: return {FileSeat::Kind::Keyboard, "", 0, ""};
        case Kind::Mouse: return {FileSeat::Kind::Mouse, "", 0, ""};
        case Kind::Joystick: return {FileSeat::Kind::Joystick, "", 0, ""};
        case Kind::Pad: return {FileSeat::Kind::Pad, d.guid, d.index, name};
    }
    return {};
}

// Seat and fighter numbers are 1-based in port.cfg lines, as used in error messages.
std::string SlotLine(int slot) { return "seat." + std::to_string(slot + 1); }
std::string KeyLine(int fighter, int action) {
    return "key." + std::to_string(fighter + 1) + "." + seats::ActionName(action);
}

}  // namespace

// The hints are set and the mapping file loaded before Load and before any device is opened in
// Rescan.
SdlSeats::SdlSeats(std::string portConfig) : path_(std::move(portConfig)) {
    // A joystick is read whether or not the window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Face buttons by place (south, east, west, north), whatever their labels say.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    const std::string dir = platform_paths::GameConfigDir();
    if (!dir.empty()) LoadControllerMappings(dir + "/gamecontrollerdb.txt");
    Load();
    gLive = this;
}

SdlSeats::~SdlSeats() {
    if (gLive == this) gLive = nullptr;
    // Close releases the SDL handles of every open device.
    for (Connected& c : devices_) Close(c);
}

// ---- Devices -------------------------------------------------------------------------------

void SdlSeats::Event(const SDL_Event& e) {
    // Only marks the list stale; the next Poll, PollBehindOverlay or Joystick call reopens
    // devices.
    switch (e.type) {
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED: rescan_ = true; break;
        default: break;
    }
}

// Every device SDL lists is open, as a game controller when it has a mapping (one added
// while it is plugged in turns it into one); those gone are closed.
void SdlSeats::Rescan() {
    rescan_ = false;
    std::vector<SDL_JoystickID> present;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // A negative instance id means SDL could not give one; such a device is left out of
        // present.
        if (id < 0) continue;
        present.push_back(id);
        // A device that failed to open is not retried until it drops off SDL's list.
        if (unopened_.count(id)) continue;
        auto it = std::find_if(devices_.begin(), devices_.end(),
                               [id](const Connected& c) { return c.id == id; });
        if (it == devices_.end()) {
            Add(i);
        } else if (!it->pad && SDL_IsGameController(i)) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
                SDL_JoystickClose(it->joy);
                it->joy = nullptr;
                it->pad = pad;
            }
        }
    }
    auto gone = [&present](const Connected& c) {
        const bool attached =
            c.pad ? SDL_GameControllerGetAttached(c.pad) : SDL_JoystickGetAttached(c.joy);
        return !attached || std::find(present.begin(), present.end(), c.id) == present.end();
    };
    for (Connected& c : devices_)
        if (gone(c)) Close(c);
    // Close nulls both handles, which is what marks an entry for removal here.
    std::erase_if(devices_, [](const Connected& c) { return !c.pad && !c.joy; });
    // Forgetting absent ids lets a device that comes back get another attempt at opening.
    std::erase_if(unopened_, [&present](SDL_JoystickID id) {
        return std::find(present.begin(), present.end(), id) == present.end();
    });
    // A pad seat shows its device's name.
    for (int slot = 0; slot < seats::kSeats; ++slot)
        if (const Connected* c = Feeding(slot); c && seats_[slot].kind == Kind::Pad)
            names_[slot] = c->name;
}

// Example: two alike pads share a GUID and get index 0 and 1. If the first is unplugged and
// plugged in again, it gets 0 back.
void SdlSeats::Add(int index) {
    Connected c;
    c.id = SDL_JoystickGetDeviceInstanceID(index);
    if (SDL_IsGameController(index)) c.pad = SDL_GameControllerOpen(index);
    if (!c.pad) c.joy = SDL_JoystickOpen(index);
    if (!c.pad && !c.joy) {
        unopened_.insert(c.id);
        return;
    }
    // 32 hex digits and the NUL.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    c.device.kind = Kind::Pad;
    c.device.guid = guid;
    // Devices alike are told apart by the order they came in; one plugged in again takes the
    // first place free.
    while (std::any_of(devices_.begin(), devices_.end(),
                       [&c](const Connected& o) { return o.device == c.device; }))
        ++c.device.index;
    c.name = CleanName(c.pad ? SDL_GameControllerName(c.pad) : SDL_JoystickName(c.joy));
    // Buttons already down at plug-in do not count as a press in the next Poll.
    c.lastButtons = Read(c).buttons;
    devices_.push_back(std::move(c));
}

void SdlSeats::Close(Connected& c) {
    if (c.pad) SDL_GameControllerClose(c.pad);
    if (c.joy) SDL_JoystickClose(c.joy);
    c.pad = nullptr;
    c.joy = nullptr;
}

// A controller's D-pad fills cross in the order up, left, right, down, which Poll's along relies
// on. Its other buttons set bits by SDL button number. A raw joystick uses axes 0 and 1, hat 0,
// and buttons by index. Bits stop at 32.
SdlSeats::Inputs SdlSeats::Read(Connected& c) const {
    Inputs in;
    if (c.pad) {
        in.stickX = SDL_GameControllerGetAxis(c.pad, SDL_CONTROLLER_AXIS_LEFTX);
        in.stickY = SDL_GameControllerGetAxis(c.pad, SDL_CONTROLLER_AXIS_LEFTY);
        const SDL_GameControllerButton cross[4] = {
            SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
            SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
        for (int d = 0; d < 4; ++d) in.cross[d] = SDL_GameControllerGetButton(c.pad, cross[d]) != 0;
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b) {
            const auto button = static_cast<SDL_GameControllerButton>(b);
            if (std::find(std::begin(cross), std::end(cross), button) != std::end(cross)) continue;
            if (SDL_GameControllerGetButton(c.pad, button)) in.buttons |= 1u << b;
        }
    } else {
        if (SDL_JoystickNumAxes(c.joy) >= 2) {
            in.stickX = SDL_JoystickGetAxis(c.joy, 0);
            in.stickY = SDL_JoystickGetAxis(c.joy, 1);
        }
        if (SDL_JoystickNumHats(c.joy) > 0) {
            const Uint8 hat = SDL_JoystickGetHat(c.joy, 0);
            in.cross[0] = hat & SDL_HAT_UP;
            in.cross[1] = hat & SDL_HAT_LEFT;
            in.cross[2] = hat & SDL_HAT_RIGHT;
            in.cross[3] = hat & SDL_HAT_DOWN;
        }
        const int buttons = SDL_JoystickNumButtons(c.joy);
        for (int b = 0; b < buttons && b < 32; ++b)
            if (SDL_JoystickGetButton(c.joy, b)) in.buttons |= 1u << b;
    }
    return in;
}

// A pad seat is fed only by the device equal to it (GUID and index). Example for the joystick
// seat: with A a controller named by seat 0, B a raw joystick and C an unnamed controller, the
// joystick seat gets C. Other kinds get nullptr.
const SdlSeats::Connected* SdlSeats::Feeding(int slot) const {
    const seats::Device& d = seats_[slot];
    if (d.kind == Kind::Pad) {
        for (const Connected& c : devices_)
            if (c.device == d) return &c;
        return nullptr;
    }
    if (d.kind != Kind::Joystick) return nullptr;
    // The first game controller that no seat names, else the first such joystick.
    auto named = [this](const Connected& c) {
        return std::find(seats_.begin(), seats_.end(), c.device) != seats_.end();
    };
    for (const bool mapped : {true, false})
        for (const Connected& c : devices_)
            if ((c.pad != nullptr) == mapped && !named(c)) return &c;
    return nullptr;
}

// -1 when no seat reads this device.
int SdlSeats::SeatOf(const Connected& c) const {
    for (int slot = 0; slot < seats::kSeats; ++slot)
        if (Feeding(slot) == &c) return slot;
    return -1;
}

// ---- Input ---------------------------------------------------------------------------------

void SdlSeats::Press(uint64_t source, int vk) {
    // A source that now gives another key lets the old one go first.
    const auto it = held_.find(source);
    if (it != held_.end() && it->second != vk) Release(source);
    held_[source] = vk;
    KeyChange(vk, true);
}

// Example: W held on the keyboard and also by a pad's flap: letting go of one leaves W down until
// the other lets go too.
void SdlSeats::Release(uint64_t source) {
    const auto it = held_.find(source);
    if (it == held_.end()) return;
    const int vk = it->second;
    held_.erase(it);
    for (const auto& [other, key] : held_)
        if (key == vk) return;
    KeyChange(vk, false);
}

void SdlSeats::KeyEvent(SDL_Scancode sc, bool down) {
    const uint64_t source = static_cast<uint64_t>(sc);
    // Translate may differ from when the key went down, so on release held_ decides which key goes
    // up.
    const int vk = keys_.Translate(sc);
    if (down) {
        // A key that now gives nothing drops whatever it held before.
        if (vk) Press(source, vk);
        else Release(source);
        return;
    }
    if (held_.count(source)) {
        Release(source);
        return;
    }
    // Let go without a press seen (the window lost it meanwhile): up, unless held otherwise.
    if (vk &&
        std::none_of(held_.begin(), held_.end(), [vk](const auto& h) { return h.second == vk; }))
        KeyChange(vk, false);
}

void SdlSeats::MouseButtonEvent(int button, bool down) {
    // mouseHeld_ lets SeatsChanged release buttons still down when the mouse loses seat 2.
    if (seats_[2].kind != Kind::Mouse) return;
    mouseHeld_ = down ? mouseHeld_ | button : mouseHeld_ & ~button;
    MouseButton(button, down);
}

void SdlSeats::Poll(uint32_t nowMs) {
    // The count check also catches devices whose events were missed.
    if (rescan_ || SDL_NumJoysticks() != static_cast<int>(devices_.size() + unopened_.size()))
        Rescan();
    // 0 on the first poll. Unsigned subtraction stays right when the millisecond counter wraps.
    const uint32_t ms = polled_ ? nowMs - lastPoll_ : 0;
    polled_ = true;
    lastPoll_ = nowMs;

    // source to key, rebuilt every poll.
    std::map<uint64_t, int> want;  // the keys the pads hold now
    int padMouse = 0;
    for (Connected& c : devices_) {
        Inputs in = Read(c);
        // Quiet buttons stay masked until let go; once up, they drop out of quiet.
        c.quiet &= in.buttons;
        in.buttons &= ~c.quiet;
        const uint32_t pressed = in.buttons & ~c.lastButtons;
        c.lastButtons = in.buttons;
        // The first device in devices_ with a new press takes the seat being claimed.
        if (claiming_ >= 0 && pressed) {
            const int slot = claiming_;
            claiming_ = -1;
            // The press that took the seat does nothing else, nor do the buttons held with it.
            c.quiet |= in.buttons;
            in.buttons = 0;
            SetSeat(slot, c.device);
        }
        // Controllers test SDL's named buttons; raw joysticks use button 0 as south and 1 as east.
        // Start and Back exist only on controllers.
        const auto held = [&](SDL_GameControllerButton mapped, int raw) {
            return (in.buttons & (1u << (c.pad ? static_cast<int>(mapped) : raw))) != 0;
        };
        in.south = held(SDL_CONTROLLER_BUTTON_A, 0);
        in.east = held(SDL_CONTROLLER_BUTTON_B, 1);
        in.start = c.pad && held(SDL_CONTROLLER_BUTTON_START, 0);
        in.back = c.pad && held(SDL_CONTROLLER_BUTTON_BACK, 0);
        // Start and Back of any pad are Enter and Esc.
        if (in.start) want[PadSource(c.id, kStartInput)] = vk::Enter;
        if (in.back) want[PadSource(c.id, kBackInput)] = vk::Esc;

        const int seat = SeatOf(c);
        // Seats 0 and 1 are fighters 0 and 1, and use that fighter's layout keys. Actions with no
        // game key give nothing.
        if (seat == 0 || seat == 1) {
            // Up, left, right, down: the cross, or the stick pushed past its threshold.
            const int along[4] = {-in.stickY, -in.stickX, in.stickX, in.stickY};
            bool on[seats::kActions];
            for (int d = 0; d < 4; ++d) {
                // Hysteresis: from off, a direction needs more than 16384; once on, it stays on
                // while above 12000. Example: 14000 keeps a pushed direction but does not start
                // one.
                c.stick[d] = along[d] > (c.stick[d] ? kStickLetGo : kStickPress);
                on[d] = in.cross[d] || c.stick[d];
            }
            on[seats::kFlap] = in.south;
            on[seats::kSecond] = in.east;
            for (int a = 0; a < seats::kActions; ++a)
                if (on[a] && keys_.GameKey(seat, a))
                    want[PadSource(c.id, a)] = keys_.GameKey(seat, a);
        } else if (seat == 2) {
            // The cross pushes the pointer as the stick all the way does.
            int x = in.stickX, y = in.stickY;
            // When exactly one of a pair is pressed, the cross replaces that stick axis at full
            // deflection; both or neither leave the stick's value.
            if (in.cross[1] != in.cross[2]) x = in.cross[1] ? -32768 : 32767;
            if (in.cross[0] != in.cross[3]) y = in.cross[0] ? -32768 : 32767;
            pointer_.Move(x, y, ms);
            padMouse |= (in.south ? 1 : 0) | (in.east ? 2 : 0);
        }
    }

    // Collected first because Release erases from held_. Keyboard sources are left alone.
    std::vector<uint64_t> letGo;
    for (const auto& [source, key] : held_)
        if (IsPadSource(source) && !want.count(source)) letGo.push_back(source);
    for (const uint64_t source : letGo) Release(source);
    // Only new or changed keys are pressed, so a held pad key is not pressed again each poll.
    for (const auto& [source, key] : want)
        if (const auto it = held_.find(source); it == held_.end() || it->second != key)
            Press(source, key);
    // Pad mouse buttons report only changes against the last poll.
    for (const int button : {1, 2})
        if ((padMouse ^ padMouseHeld_) & button) MouseButton(button, (padMouse & button) != 0);
    padMouseHeld_ = padMouse;
}

// The game reads nothing here. Each new press is made quiet, so it stays away from the game until
// let go, and can still claim a seat.
void SdlSeats::PollBehindOverlay() {
    if (rescan_ || SDL_NumJoysticks() != static_cast<int>(devices_.size() + unopened_.size()))
        Rescan();
    for (Connected& c : devices_) {
        const uint32_t buttons = Read(c).buttons;
        c.quiet &= buttons;
        const uint32_t pressed = buttons & ~c.lastButtons & ~c.quiet;
        if (!pressed) continue;
        c.quiet |= pressed;  // the overlay's press: the game's reading skips it until let go
        if (claiming_ >= 0) {
            const int slot = claiming_;
            claiming_ = -1;
            SetSeat(slot, c.device);
        }
    }
}

void SdlSeats::SetLayout(const int32_t (&keys)[seats::kFighters][seats::kActions]) {
    keys_.SetLayout(keys);
}

bool SdlSeats::Pointer(int32_t& x, int32_t& y) const {
    // false while a real mouse has seat 2; the pad-driven pointer is used only otherwise.
    if (seats_[2].kind == Kind::Mouse) return false;
    x = pointer_.X();
    y = pointer_.Y();
    return true;
}

bool SdlSeats::SetPointer(int32_t x, int32_t y) {
    if (seats_[2].kind == Kind::Mouse) return false;
    pointer_.Set(x, y);
    return true;
}

uint32_t SdlSeats::Joystick(JOYINFOEX& info) {
    // Attachment is checked on every read, so an unplug is seen without waiting for the event.
    for (const Connected& c : devices_)
        if (!(c.pad ? SDL_GameControllerGetAttached(c.pad) : SDL_JoystickGetAttached(c.joy)))
            rescan_ = true;
    if (rescan_) Rescan();
    const Connected* c = Feeding(3);
    if (!c) return JOYERR_UNPLUGGED;
    ReadJoystick(c->pad, c->joy, c->quiet, info);
    return JOYERR_NOERROR;
}

// ---- Seats and keys ------------------------------------------------------------------------

std::array<seats::Seat, seats::kSeats> SdlSeats::Seats() const {
    // Keyboard and mouse seats always count as connected. A pad seat with no device keeps its
    // remembered name. pad is an index into devices_, the same order Pads returns.
    std::array<seats::Seat, seats::kSeats> out;
    for (int slot = 0; slot < seats::kSeats; ++slot) {
        seats::Seat& s = out[slot];
        s.device = seats_[slot];
        const Connected* c = Feeding(slot);
        s.connected = c || s.device.kind == Kind::Keyboard || s.device.kind == Kind::Mouse;
        s.name = c ? c->name : s.device.kind == Kind::Pad ? names_[slot] : "";
        s.pad = c ? static_cast<int>(c - devices_.data()) : -1;
    }
    return out;
}

std::vector<seats::Pad> SdlSeats::Pads() const {
    std::vector<seats::Pad> out;
    for (const Connected& c : devices_)
        out.push_back({c.device, c.name, c.pad != nullptr, SeatOf(c)});
    return out;
}

// Example: pad P has seat 0 and the keyboard has seat 1. SetSeat(1, P) gives seat 0 the keyboard,
// since slot 0 allows it. Moving P from 0 to the joystick seat instead puts seat 0 back on its
// default, since slot 0 does not take a joystick. The name comes from the connected pad, else from
// the seat it left.
bool SdlSeats::SetSeat(int slot, const seats::Device& device) {
    if (slot < 0 || slot >= seats::kSeats || !Allowed(slot, device)) return false;
    std::string name;
    if (device.kind == Kind::Pad) {
        for (const Connected& c : devices_)
            if (c.device == device) name = c.name;
        // A pad leaves the seat it had: that seat takes this one's device, or its default.
        for (int other = 0; other < seats::kSeats; ++other) {
            if (other == slot || seats_[other] != device) continue;
            if (name.empty()) name = names_[other];
            const bool swap = Allowed(other, seats_[slot]) && seats_[slot] != device;
            seats_[other] = swap ? seats_[slot] : seats::DefaultSeat(other);
            names_[other] = swap ? names_[slot] : "";
        }
    }
    seats_[slot] = device;
    names_[slot] = name;
    SeatsChanged();
    Changed();
    return true;
}

void SdlSeats::SeatsChanged() {
    // Only a keyboard seat lets Translate give that fighter's keys.
    for (int f = 0; f < seats::kFighters; ++f)
        keys_.SetKeyboardSeat(f, seats_[f].kind == Kind::Keyboard);
    // The mouse's buttons held as it leaves its seat go up.
    if (seats_[2].kind != Kind::Mouse)
        for (const int button : {1, 2, 4})
            if (mouseHeld_ & button) MouseButton(button, false);
    if (seats_[2].kind != Kind::Mouse) mouseHeld_ = 0;
}

seats::BindResult SdlSeats::Bind(int fighter, int action, const std::string& keyName) {
    const SDL_Scancode sc = KeyFromName(keyName);
    // An unknown name returns the empty result and saves nothing.
    if (sc == SDL_SCANCODE_UNKNOWN) return {};
    const seats::BindResult result = keys_.Bind(fighter, action, sc);
    if (result.outcome != seats::BindResult::Outcome::Refused) Changed();
    return result;
}

void SdlSeats::Unbind(int fighter, int action) {
    keys_.Unbind(fighter, action);
    Changed();
}

void SdlSeats::ResetBindings() {
    keys_.Reset();
    Changed();
}

void SdlSeats::Load() {
    // Seats start from defaults, so a file without a seat line, or no file at all, leaves them
    // there.
    for (int slot = 0; slot < seats::kSeats; ++slot) seats_[slot] = seats::DefaultSeat(slot);
    if (!path_.empty()) {
        const port_settings::PortSettings file = port_settings::Load(path_);
        for (int slot = 0; slot < seats::kSeats; ++slot) {
            const FileSeat& f = file.seats[slot];
            if (f.kind == FileSeat::Kind::Unset) continue;
            const seats::Device d = FromFile(f);
            // Only earlier slots are checked, so the first seat naming a pad keeps it.
            if (d.kind == Kind::Pad &&
                std::find(seats_.begin(), seats_.begin() + slot, d) != seats_.begin() + slot) {
                PrintError(path_ + ": " + SlotLine(slot) + ": that pad has a seat already");
                continue;
            }
            seats_[slot] = d;
            names_[slot] = f.name;
        }
        // In the file's order: a key named twice stays with the later line.
        for (int f = 0; f < seats::kFighters; ++f)
            for (int a = 0; a < seats::kActions; ++a) {
                const std::string& name = file.keys[f][a];
                if (name.empty()) continue;
                const SDL_Scancode sc = KeyFromName(name);
                if (sc == SDL_SCANCODE_UNKNOWN)
                    PrintError(path_ + ": " + KeyLine(f, a) + ": no key is named '" + name + "'");
                else if (keys_.Bind(f, a, sc).outcome == seats::BindResult::Outcome::Refused)
                    PrintError(path_ + ": " + KeyLine(f, a) + ": '" + name +
                               "' is kept for the menus and the window");
            }
    }
    // Run even without a file, so KeyMap learns which fighters the keyboard feeds.
    SeatsChanged();
}

bool SdlSeats::Save(std::string* error) {
    if (path_.empty()) {
        if (error) *error = "this run keeps no port.cfg";
        return false;
    }
    // The file is read again first so its other settings survive. Unbound actions are written as
    // "".
    port_settings::PortSettings file = port_settings::Load(path_);
    for (int slot = 0; slot < seats::kSeats; ++slot)
        file.seats[slot] = ToFile(slot, seats_[slot], names_[slot]);
    for (int f = 0; f < seats::kFighters; ++f)
        for (int a = 0; a < seats::kActions; ++a) file.keys[f][a] = KeyName(keys_.Bound(f, a));
    return port_settings::Save(path_, file, error);
}

void SdlSeats::Changed() {
    // Without a port.cfg, changes stay in memory. Errors are printed, not returned.
    if (path_.empty()) return;
    std::string error;
    if (!Save(&error)) PrintError("aerotussle: seats not saved to " + path_ + ": " + error);
}

}  // namespace platform_detail

// ---- seats.h, on the window's seats --------------------------------------------------------

namespace seats {

using platform_detail::gLive;

namespace {
bool ValidAction(int fighter, int action) {
    return fighter >= 0 && fighter < kFighters && action >= 0 && action < kActions;
}
}  // namespace

const char* ActionName(int action) {
    return action >= 0 && action < kActions ? port_settings::PortSettings::kActionNames[action]
                                            : "";
}

Device DefaultSeat(int slot) {
    switch (slot) {
        case 0:
        case 1: return {Device::Kind::Keyboard, "", 0};
        case 2: return {Device::Kind::Mouse, "", 0};
        case 3: return {Device::Kind::Joystick, "", 0};
        default: return {};
    }
}

// Without a live window, the defaults are reported, with every slot below 3 counted connected.
std::array<Seat, kSeats> Seats() {
    if (gLive) return gLive->Seats();
    std::array<Seat, kSeats> out;
    for (int slot = 0; slot < kSeats; ++slot) {
        out[slot].device = DefaultSeat(slot);
        out[slot].connected = slot < 3;
    }
    return out;
}

std::vector<Pad> Pads() { return gLive ? gLive->Pads() : std::vector<Pad>{}; }
bool SetSeat(int slot, const Device& device) { return gLive && gLive->SetSeat(slot, device); }
void ClaimSeat(int slot) {
    if (gLive) gLive->ClaimSeat(slot);
}
int ClaimingSeat() { return gLive ? gLive->ClaimingSeat() : -1; }
void PollBehindOverlay() {
    if (gLive) gLive->PollBehindOverlay();
}

// Only the player's binding, where KeyOf below gives the key that presses the action now, bound or
// by the layout.
std::string Binding(int fighter, int action) {
    if (!gLive || !ValidAction(fighter, action)) return "";
    return platform_detail::KeyName(gLive->Keys().Bound(fighter, action));
}

std::string KeyOf(int fighter, int action) {
    if (!gLive || !ValidAction(fighter, action)) return "";
    return platform_detail::KeyName(gLive->Keys().KeyOf(fighter, action));
}

BindResult Bind(int fighter, int action, const std::string& keyName) {
    // Indices are checked in KeyMap::Bind.
    return gLive ? gLive->Bind(fighter, action, keyName) : BindResult{};
}

void Unbind(int fighter, int action) {
    if (gLive && ValidAction(fighter, action)) gLive->Unbind(fighter, action);
}

void ResetBindings() {
    if (gLive) gLive->ResetBindings();
}

bool SaveNow(std::string* error) {
    if (gLive) return gLive->Save(error);
    if (error) *error = "no window";
    return false;
}

}  // namespace seats
