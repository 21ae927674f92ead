// The port.cfg reader: settings in range whatever the text, and the text the game writes from
// them reads back as the same settings.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/port_settings.h"

using port_settings::PortSettings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PortSettings s =
        port_settings::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // Window size is bounded to 1..16384 only when a window entry was read.
    if (s.hasWindow && (s.windowW < 1 || s.windowW > 16384 || s.windowH < 1 || s.windowH > 16384))
        std::abort();
    // A position entry is valid only together with a window size, and both coordinates stay within
    // ±65536.
    if (s.hasPlace && (!s.hasWindow || s.windowX < -65536 || s.windowX > 65536 ||
                       s.windowY < -65536 || s.windowY > 65536))
        std::abort();
    // Settings that were not read must stay zero, so the round trip below compares equal whatever
    // the input held.
    if (!s.hasPlace && (s.windowX != 0 || s.windowY != 0)) std::abort();
    if (!s.hasWindow && (s.windowW != 0 || s.windowH != 0)) std::abort();
    if (s.integerScale < -1 || s.integerScale > 1) std::abort();
    // Allows printable ASCII only. Where char is signed, bytes 0x80 and up are negative and fail
    // the first test.
    auto printable = [](const std::string& t, size_t max) {
        if (t.size() > max) return false;
        for (const char c : t)
            if (c < 0x20 || c > 0x7e) return false;
        return true;
    };
    using Kind = PortSettings::Seat::Kind;
    for (int slot = 0; slot < 4; ++slot) {
        const PortSettings::Seat& seat = s.seats[slot];
        // Keyboards may sit only in slots 0 and 1, the mouse only in slot 2 and the joystick only
        // in slot 3. Pads are allowed in any slot.
        if ((seat.kind == Kind::Keyboard && slot > 1) || (seat.kind == Kind::Mouse && slot != 2) ||
            (seat.kind == Kind::Joystick && slot != 3))
            std::abort();
        if (seat.kind != Kind::Pad && (!seat.guid.empty() || seat.index || !seat.name.empty()))
            std::abort();
        // A pad needs a 32-character lowercase hex guid, an index from 0 to 15 and a printable
        // name within kMaxPadName.
        if (seat.kind == Kind::Pad &&
            (seat.guid.size() != 32 ||
             seat.guid.find_first_not_of("0123456789abcdef") != std::string::npos ||
             seat.index < 0 || seat.index > 15 || !printable(seat.name, PortSettings::kMaxPadName)))
            std::abort();
    }
    for (const auto& fighter : s.keys)
        for (const std::string& key : fighter)
            if (!printable(key, PortSettings::kMaxKeyName)) std::abort();
    if (s.musicVolume < -1 || s.musicVolume > 100 || s.effectsVolume < -1 || s.effectsVolume > 100)
        std::abort();
    if (s.calmFlashes < -1 || s.calmFlashes > 1) std::abort();
    // Formatting the parsed settings and parsing the result must give back an equal PortSettings.
    const std::string written = port_settings::Format(s);
    if (!(port_settings::Parse(written) == s)) std::abort();
    return 0;
}
