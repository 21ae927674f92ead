// Float to whole pixels: nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Values beyond the 32-bit range saturate; NaN gives 0.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

inline int32_t RoundHalfEven(double v) {
    // Whole values, the usual case, need no rounding (NaN and out-of-range values fail the
    // range test and go the long way).
    if (v > -2147483648.0 && v < 2147483647.0) {
        const auto whole = static_cast<int32_t>(v);
        if (static_cast<double>(whole) == v) return whole;
    }
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    double r = std::floor(v);
    double diff = v - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return static_cast<int32_t>(r);
}

// The same for a value kept as a 16-bit integer: rounded, then held inside the 16-bit range.
inline int16_t RoundHalfEven16(double v) {
    return static_cast<int16_t>(std::clamp<int32_t>(RoundHalfEven(v), INT16_MIN, INT16_MAX));
}
