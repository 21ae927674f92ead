// Waiting for the display's refresh without a signal from it: refreshes are taken to fall on
// whole multiples of the refresh period on the performance counter. A caller that comes late
// (a slow frame, a late wake-up) waits only for the next of those, so frames keep one phase
// and a late frame never pushes the ones after it back by a period.
#pragma once

#include <cstdint>

namespace lb {

// Counter ticks per refresh at refreshHz; a display that reports no rate (0) counts as 60 Hz.
inline uint64_t RefreshPeriod(uint64_t counterHz, int refreshHz) {
    return counterHz / uint64_t(refreshHz > 0 ? refreshHz : 60);
}

// The counter value at which the first refresh after now begins, or (end) at which its
// vertical blank ends, a twentieth of a period later. now itself when period is 0.
inline uint64_t NextRefresh(uint64_t now, uint64_t period, bool end) {
    if (period == 0) return now;
    const uint64_t begin = (now / period + 1) * period;
    return end ? begin + period / 20 : begin;
}

}  // namespace lb
