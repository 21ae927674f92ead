// The port's own settings file: how the window is shown, kept apart from the game's settings.
// Text, one `key=value` a line: mode=window|fullscreen, window=WxH+X+Y (X and Y may be
// negative: 960x720-20+40; WxH alone is centred), integer_scale=0|1; the seats and key lines
// below; the options of the setup overlay: music_volume=0..100, effects_volume=0..100
// (percent), calm_flashes=0|1. Anything else, and any line that does not read as one of
// these, is skipped.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace port_settings {

struct PortSettings {
    enum class Mode { Unset, FullScreen, Window };
    Mode mode = Mode::Unset;
    bool hasWindow = false;  // windowW x windowH are set
    bool hasPlace = false;   // windowX, windowY are set too
    int windowW = 0, windowH = 0, windowX = 0, windowY = 0;
    int integerScale = -1;  // -1 unset, 0 or 1

    // ---- Seats and bound keys (platform/src/seats.h) ----
    // seat.N=keyboard|mouse|joystick|none|pad:GUID[/INDEX][ NAME], N the fighter 1..4: the
    // keyboard only for fighters 1 and 2, the mouse only for 3, joystick (the first free pad
    // or joystick) only for 4. GUID: 32 hex digits; INDEX: which of the plugged devices with
    // that GUID, 0..15 (0 when left out); NAME: the device's name as last seen (printable
    // ASCII, at most kMaxPadName).
    struct Seat {
        enum class Kind { Unset, Keyboard, Mouse, Joystick, None, Pad };
        Kind kind = Kind::Unset;
        std::string guid;  // Pad: lower-case
        int index = 0;
        std::string name;
        bool operator==(const Seat&) const = default;
    };
    static constexpr size_t kMaxPadName = 64;
    std::array<Seat, 4> seats;
    // key.F.ACTION=NAME: F the fighter 1 or 2; ACTION up, left, right, down, flap or second
    // (the order of keys[f]); NAME a key's name as SDL spells it, printable ASCII of at most
    // kMaxKeyName; "" unbound. Whether the name is a key is left to the seats.
    static constexpr size_t kMaxKeyName = 32;
    static constexpr const char* kActionNames[6] = {"up",   "left", "right",
                                                    "down", "flap", "second"};
    std::array<std::array<std::string, 6>, 2> keys;

    // ---- The setup overlay's options: sound volumes and calmer flashes ----
    int musicVolume = -1;    // percent 0..100; -1 unset (100)
    int effectsVolume = -1;  // percent 0..100; -1 unset (100)
    int calmFlashes = -1;    // -1 unset (off), 0 or 1

    bool operator==(const PortSettings&) const = default;
};

// Reads what it can; bad lines leave their setting unset.
PortSettings Parse(std::string_view text);
// Only the settings that are set.
std::string Format(const PortSettings& settings);
// A missing, unreadable or bad file gives unset settings (at most the first 64 KiB is read);
// so does anything that is not a regular file.
PortSettings Load(const std::string& path);
// Written as the game's own file (platform_files::WriteFileAtomically): a temporary file
// beside path, synced, then renamed over it; a link at path is replaced, never written
// through, and temporary files of stopped runs are removed. The folder is made if missing.
// False with the reason in *error.
bool Save(const std::string& path, const PortSettings& settings, std::string* error);
// Load, change, Save: what the file holds besides the settings `change` touches is kept, so
// writers of different settings never undo each other. False with the reason in *error.
bool Update(const std::string& path, const std::function<void(PortSettings&)>& change,
            std::string* error);
// platform_paths::GameConfigDir() + "/port.cfg", "" when there is no config folder.
std::string DefaultPath();

}  // namespace port_settings
