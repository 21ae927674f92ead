/*
 * Builds the text of the state dump. Values are stored already formatted under their names, and
 * Text joins them in the map's sorted order into one JSON object.
 */
#include "common/StateDump.h"

#include <cmath>
#include <cstdio>

namespace Main2 {

std::string StateJson::Quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string StateJson::Format(double value) {
    // JSON has no infinity or NaN, so these are written as null.
    if (!std::isfinite(value)) return "null";
    // Whole values below 1e15 print without a decimal point (3.0 as 3). Other values use nine
    // significant digits, which is enough to restore a float.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", value);
    return buf;
}

std::string StateJson::Text() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [name, value] : fields_) {
        if (!first) out += ",";
        first = false;
        out += Quote(name) + ":" + value;
    }
    return out + "}";
}

}  // namespace Main2
