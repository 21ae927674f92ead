/*
 * Reads and writes the port's key=value settings text: display mode, window size and placement,
 * integer scaling, a device per seat, bound keys and overlay options. Parse applies the text line
 * by line, and each key goes to a small parser that changes the settings only for a valid value,
 * so bad lines are ignored. Format writes back only the fields that are set. Load reads the head
 * of the file, Save makes its folder and writes it atomically, and Update runs Load, the caller's
 * change and Save in that order.
 */
#include "platform/port_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/paths.h"

namespace port_settings {

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxLine = 256;
// Sides may be 1 to 16384; a placement coordinate may be at most 65536 either way.
constexpr long kMaxSide = 16384, kMaxPlace = 65536;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Decimal digits at the front of s, at most `max`; false when none or too large.
bool TakeNumber(std::string_view& s, long max, long& out) {
    size_t n = 0;
    long v = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
        v = v * 10 + (s[n] - '0');
        if (v > max) return false;
        ++n;
    }
    if (n == 0) return false;
    s.remove_prefix(n);
    out = v;
    return true;
}

// A sign is required: "+10" gives 10, "-5" gives -5, and a bare "5" fails.
bool TakeSigned(std::string_view& s, long max, long& out) {
    if (s.empty() || (s[0] != '+' && s[0] != '-')) return false;
    const bool negative = s[0] == '-';
    s.remove_prefix(1);
    if (!TakeNumber(s, max, out)) return false;
    if (negative) out = -out;
    return true;
}

// Takes WxH, optionally followed by a signed X and Y: "800x600+10-20" gives 800 by 600 at (10,
// -20). Zero sides and trailing text are refused, and out changes only once the whole value has
// parsed.
bool ParseWindow(std::string_view v, PortSettings& out) {
    long w = 0, h = 0, x = 0, y = 0;
    if (!TakeNumber(v, kMaxSide, w) || v.empty() || v[0] != 'x') return false;
    v.remove_prefix(1);
    if (!TakeNumber(v, kMaxSide, h) || w == 0 || h == 0) return false;
    const bool placed = !v.empty();
    if (placed && (!TakeSigned(v, kMaxPlace, x) || !TakeSigned(v, kMaxPlace, y) || !v.empty()))
        return false;
    out.hasWindow = true;
    out.hasPlace = placed;
    out.windowW = static_cast<int>(w);
    out.windowH = static_cast<int>(h);
    out.windowX = placed ? static_cast<int>(x) : 0;
    out.windowY = placed ? static_cast<int>(y) : 0;
    return true;
}

// ---- Seats and bound keys ----

using Seat = PortSettings::Seat;

// Only bytes from space to tilde pass; where char is signed, bytes at 0x80 and above are negative
// and fail the first test.
bool Printable(std::string_view s) {
    for (const char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// "pad:GUID[/INDEX][ NAME]" after "pad:".
bool ParsePad(std::string_view v, Seat& out) {
    // The GUID must be exactly 32 hex digits and is stored in lower case. An optional /INDEX from
    // 0 to 15 and an optional name after a space may follow, so a GUID followed by "/2 My Pad"
    // gives index 2 and the name My Pad.
    if (v.size() < 32) return false;
    std::string guid;
    for (const char c : v.substr(0, 32)) {
        const bool digit = c >= '0' && c <= '9';
        const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
        if (!digit && !(lower >= 'a' && lower <= 'f')) return false;
        guid += lower;
    }
    v.remove_prefix(32);
    long index = 0;
    if (!v.empty() && v[0] == '/') {
        v.remove_prefix(1);
        if (!TakeNumber(v, 15, index)) return false;
    }
    if (!v.empty() && v[0] != ' ') return false;
    v = Trim(v);
    if (v.size() > PortSettings::kMaxPadName || !Printable(v)) return false;
    out = Seat{Seat::Kind::Pad, guid, static_cast<int>(index), std::string(v)};
    return true;
}

// seat.N=DEVICE: false when the line is not one.
bool ParseSeat(std::string_view key, std::string_view value, PortSettings& out) {
    // Returns true for any key from seat.1 to seat.4, even when the value is refused and the seat
    // is left as it was, so ParseLine does not also try the line as a key or overlay option.
    if (key.size() != 6 || key.substr(0, 5) != "seat." || key[5] < '1' || key[5] > '4')
        return false;
    const int slot = key[5] - '1';
    Seat seat;
    // keyboard fits seats 1 and 2 only, mouse fits seat 3 and joystick fits seat 4; none and pad:
    // fit any seat.
    if (value == "keyboard" && slot <= 1) seat.kind = Seat::Kind::Keyboard;
    else if (value == "mouse" && slot == 2) seat.kind = Seat::Kind::Mouse;
    else if (value == "joystick" && slot == 3) seat.kind = Seat::Kind::Joystick;
    else if (value == "none") seat.kind = Seat::Kind::None;
    else if (value.substr(0, 4) != "pad:" || !ParsePad(value.substr(4), seat)) return true;
    out.seats[slot] = seat;
    return true;
}

// key.F.ACTION=NAME
void ParseKey(std::string_view key, std::string_view value, PortSettings& out) {
    // Needs key.1. or key.2. and at least one action character. An unknown action, or a value that
    // is empty, too long or not printable, is ignored.
    if (key.size() < 7 || key.substr(0, 4) != "key." || (key[4] != '1' && key[4] != '2') ||
        key[5] != '.')
        return;
    const std::string_view action = key.substr(6);
    for (int a = 0; a < 6; ++a)
        if (action == PortSettings::kActionNames[a]) {
            if (value.empty() || value.size() > PortSettings::kMaxKeyName || !Printable(value))
                return;
            out.keys[key[4] - '1'][a] = std::string(value);
            return;
        }
}

// Nothing is written for Unset seats. A pad index of 0 is left out, and ParsePad reads a missing
// index back as 0, so the text round-trips.
void FormatSeats(const PortSettings& s, std::string& text) {
    for (int slot = 0; slot < 4; ++slot) {
        const Seat& seat = s.seats[slot];
        const std::string head = "seat." + std::to_string(slot + 1) + "=";
        switch (seat.kind) {
            case Seat::Kind::Unset: break;
            case Seat::Kind::Keyboard: text += head + "keyboard\n"; break;
            case Seat::Kind::Mouse: text += head + "mouse\n"; break;
            case Seat::Kind::Joystick: text += head + "joystick\n"; break;
            case Seat::Kind::None: text += head + "none\n"; break;
            case Seat::Kind::Pad:
                text += head + "pad:" + seat.guid;
                if (seat.index) text += "/" + std::to_string(seat.index);
                if (!seat.name.empty()) text += " " + seat.name;
                text += "\n";
                break;
        }
    }
    for (int f = 0; f < 2; ++f)
        for (int a = 0; a < 6; ++a)
            if (!s.keys[f][a].empty())
                text += "key." + std::to_string(f + 1) + "." + PortSettings::kActionNames[a] + "=" +
                        s.keys[f][a] + "\n";
}

// ---- The setup overlay's options ----

// A percent from 0 to 100, digits only; false otherwise.
bool ParsePercent(std::string_view v, int& out) {
    long n = 0;
    if (!TakeNumber(v, 100, n) || !v.empty()) return false;
    out = static_cast<int>(n);
    return true;
}

void ParseOverlayOption(std::string_view key, std::string_view value, PortSettings& out) {
    if (key == "music_volume") ParsePercent(value, out.musicVolume);
    if (key == "effects_volume") ParsePercent(value, out.effectsVolume);
    if (key == "calm_flashes" && (value == "0" || value == "1"))
        out.calmFlashes = value == "1" ? 1 : 0;
}

void FormatOverlayOptions(const PortSettings& s, std::string& text) {
    if (s.musicVolume >= 0) text += "music_volume=" + std::to_string(s.musicVolume) + "\n";
    if (s.effectsVolume >= 0) text += "effects_volume=" + std::to_string(s.effectsVolume) + "\n";
    if (s.calmFlashes >= 0) text += s.calmFlashes ? "calm_flashes=1\n" : "calm_flashes=0\n";
}

// ---------------------------------------------------------------------------------------------

void ParseLine(std::string_view line, PortSettings& out) {
    line = Trim(line);
    if (line.empty() || line.size() > kMaxLine || line[0] == '#') return;
    // The line is split at the first '=', so a value may itself hold '='. Lines are applied in
    // order, so a repeated key keeps its last valid value.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    const std::string_view key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (key == "mode") {
        if (value == "window") out.mode = PortSettings::Mode::Window;
        else if (value == "fullscreen") out.mode = PortSettings::Mode::FullScreen;
    } else if (key == "window") {
        // The value is parsed into a fresh PortSettings and only the six window fields are copied,
        // so a refused value leaves the earlier window setting in place.
        PortSettings parsed;
        if (ParseWindow(value, parsed)) {
            out.hasWindow = parsed.hasWindow;
            out.hasPlace = parsed.hasPlace;
            out.windowW = parsed.windowW;
            out.windowH = parsed.windowH;
            out.windowX = parsed.windowX;
            out.windowY = parsed.windowY;
        }
    } else if (key == "integer_scale") {
        if (value == "0" || value == "1") out.integerScale = value == "1" ? 1 : 0;
    } else if (!ParseSeat(key, value, out)) {
        ParseKey(key, value, out);
        ParseOverlayOption(key, value, out);
    }
}

}  // namespace

PortSettings Parse(std::string_view text) {
    PortSettings out;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        ParseLine(text.substr(0, end), out);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// Fields are written in a fixed order and only when set, so Parse of the result gives them back.
std::string Format(const PortSettings& s) {
    std::string text;
    if (s.mode != PortSettings::Mode::Unset)
        text += s.mode == PortSettings::Mode::Window ? "mode=window\n" : "mode=fullscreen\n";
    if (s.hasWindow) {
        char line[96];
        // %+d always writes a sign, which is the form TakeSigned needs: 800 by 600 at (10, -20)
        // gives window=800x600+10-20.
        if (s.hasPlace)
            std::snprintf(line, sizeof line, "window=%dx%d%+d%+d\n", s.windowW, s.windowH,
                          s.windowX, s.windowY);
        else std::snprintf(line, sizeof line, "window=%dx%d\n", s.windowW, s.windowH);
        text += line;
    }
    if (s.integerScale >= 0) text += s.integerScale ? "integer_scale=1\n" : "integer_scale=0\n";
    FormatSeats(s, text);
    FormatOverlayOptions(s, text);
    return text;
}

// Any read failure gives default settings; only the head of the file, up to kMaxFileBytes, is
// read.
PortSettings Load(const std::string& path) {
    std::string text;
    if (platform_files::ReadRegularFile(path, kMaxFileBytes, text,
                                        platform_files::ReadPart::Head) !=
        platform_files::ReadStatus::Ok)
        return {};
    // A file cut at the limit loses its last, partial line.
    if (text.size() == kMaxFileBytes)
        text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n'));
    return Parse(text);
}

bool Save(const std::string& path, const PortSettings& settings, std::string* error) {
    if (path.empty()) {
        if (error) *error = "no config folder";
        return false;
    }
    // The parent folder is made first; a bare name, or one directly under the root, skips this
    // step.
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 &&
        !platform_paths::MakeDirectories(path.substr(0, slash))) {
        if (error) *error = "cannot make the folder of " + path + ": " + std::strerror(errno);
        return false;
    }
    platform_files::WriteOptions options;
    options.ownFile = true;
    return platform_files::WriteFileAtomically(path, Format(settings), options, error);
}

// The settings are read, changed and written back. A missing or unreadable file starts from
// defaults, and Save then replaces the whole file with what Format produces.
bool Update(const std::string& path, const std::function<void(PortSettings&)>& change,
            std::string* error) {
    PortSettings settings = Load(path);
    change(settings);
    return Save(path, settings, error);
}

std::string DefaultPath() {
    const std::string dir = platform_paths::GameConfigDir();
    return dir.empty() ? std::string() : dir + "/port.cfg";
}

}  // namespace port_settings
