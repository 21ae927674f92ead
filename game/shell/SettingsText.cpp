// Config.UAC's text: five lines, CR LF, numbers with a period, booleans as #TRUE# / #FALSE#.
// Pure functions over strings and the settings globals (no files), so they can be fuzzed alone.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "shell/Settings.h"

namespace Main2 {
using namespace Main_Module;

namespace {

// C++ libraries without floating-point from_chars and to_chars (the browser edition's) get the
// same text through the C library, whose locale the program never changes.
#if defined(__cpp_lib_to_chars) && !defined(AEROTUSSLE_C_FLOAT_TEXT)
bool ReadFloat(const char* first, const char* last, float& v) {
    auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    return ec == std::errc() && end == last;
}
// value with digits significant digits in scientific notation, or with decimals after the point.
std::string Scientific(float value, int digits) {
    char buf[64];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    return std::string(buf, end);
}
std::string Fixed(float value, int decimals) {
    char buf[128];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, end);
}
#else
// What from_chars takes: [-]digits[.digits][e[+-]digits] (or ".digits"), inf, infinity, nan.
bool ReadFloat(const char* first, const char* last, float& v) {
    const std::string s(first, last);
    size_t i = s.empty() || s[0] != '-' ? 0 : 1;
    std::string word;
    for (size_t k = i; k < s.size(); ++k) word += static_cast<char>(s[k] | 0x20);
    const bool special = word == "inf" || word == "infinity" || word == "nan";
    if (!special) {
        auto digits = [&s, &i] {
            const size_t from = i;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
            return i - from;
        };
        size_t mantissa = digits();
        if (i < s.size() && s[i] == '.') {
            ++i;
            mantissa += digits();
        }
        if (mantissa == 0) return false;
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
            if (digits() == 0) return false;
        }
        if (i != s.size()) return false;
    }
    errno = 0;
    v = std::strtof(s.c_str(), nullptr);
    return errno != ERANGE;
}
std::string Scientific(float value, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    return buf;
}
std::string Fixed(float value, int decimals) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    return buf;
}
#endif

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
    if (!ReadFloat(t.data(), t.data() + t.size(), v) || !std::isfinite(v)) return false;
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
    if (!std::isfinite(value)) return Scientific(value, 1);
    // The fewest significant digits that read back as the same number, at most 7...
    int digits = 1;
    int exponent = 0;
    for (;; ++digits) {
        const std::string text = Scientific(value, digits);
        const size_t e = text.find('e');
        float back = 0;
        ReadFloat(text.data(), text.data() + text.size(), back);
        if (back != value && digits < 7) continue;
        exponent = std::atoi(text.c_str() + e + 1);
        break;
    }
    // ...written out in plain decimal, never with an exponent.
    std::string text = Fixed(value, std::max(0, digits - 1 - exponent));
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
