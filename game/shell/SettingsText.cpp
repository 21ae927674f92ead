// Config.UAC's text: five lines, CR LF, numbers with a period, booleans as #TRUE# / #FALSE#.
// Pure functions over strings and the settings globals (no files), so they can be fuzzed alone.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "shell/Settings.h"

namespace Main2 {
using namespace Main_Module;

namespace {

void SetDefaults() { Main_Module::Settings = SettingsState{}; }

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A whole number 0..255 with nothing else on the line.
bool ParseByte(const std::string& s, uint8_t& out) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v > 255) return false;
    out = static_cast<uint8_t>(v);
    return true;
}

// A finite decimal number, period as separator, leading zero optional (".9").
bool ParseFloat(const std::string& s, float& out) {
    const size_t sign = !s.empty() && s[0] == '+' ? 1 : 0;
    if (sign == s.size()) return false;
    const std::string t = (s[sign] == '.' ? "0" : "") + s.substr(sign);
    float v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseFlag(const std::string& s, Flag& out) {
    std::string u;
    for (char c : s) u += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (u == "#TRUE#") out = True;
    else if (u == "#FALSE#") out = False;
    else return false;
    return true;
}

}  // namespace

std::string FormatGaugeRate(float value) {
    char buf[64];
    if (!std::isfinite(value)) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return std::string(buf, end);
    }
    // The fewest significant digits that read back as the same number, at most 7...
    int digits = 1;
    int exponent = 0;
    for (;; ++digits) {
        auto [end, ec] =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
        float back = 0;
        std::from_chars(buf, end, back);
        if (back != value && digits < 7) continue;
        const char* e = std::find(buf, end, 'e') + 1;
        if (e < end && *e == '+') ++e;
        std::from_chars(e, end, exponent);
        break;
    }
    // ...written out in plain decimal, never with an exponent.
    char out[128];
    auto [end, ec] = std::to_chars(out, out + sizeof out, value, std::chars_format::fixed,
                                   std::max(0, digits - 1 - exponent));
    std::string text(out, end);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

std::string FormatSettings() {
    std::string s;
    s += std::to_string(StockSetting) + "\r\n";
    s += FormatGaugeRate(GaugeRateSetting) + "\r\n";
    s += std::to_string(FrameDelay) + "\r\n";
    s += std::string(IsTrue(MusicOn) ? "#TRUE#" : "#FALSE#") + "\r\n";
    s += std::string(IsTrue(AltKeyLayout) ? "#TRUE#" : "#FALSE#") + "\r\n";
    return s;
}

void ParseSettings(const std::string& text) {
    SetDefaults();
    std::vector<std::string> lines;
    size_t pos = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (lines.size() < 5 && pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(Trim(text.substr(pos, nl - pos)));
        pos = nl + 1;
    }
    lines.resize(5);

    uint8_t stock = 0;
    // No lives at all would put every fighter out before the match starts.
    if (ParseByte(lines[0], stock) && stock >= 1) Main_Module::StockSetting = stock;
    float rate = 0;
    // A negative rate would drain the gauge below empty.
    if (ParseFloat(lines[1], rate) && rate >= 0) Main_Module::GaugeRateSetting = rate;
    ParseByte(lines[2], Main_Module::FrameDelay);
    ParseFlag(lines[3], Main_Module::MusicOn);
    ParseFlag(lines[4], Main_Module::AltKeyLayout);
}

}  // namespace Main2
