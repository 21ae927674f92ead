// Clock readings that make the steering's reseeded random draws come out as a test needs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/Random.h"
#include "platform/test_hooks.h"

namespace cpu_test {

// One draw of random(range): the value wanted, or -1 for any.
struct Draw {
    int value = -1;
    int range = 120;
};

// Sets the clock to the first reading whose reseed, from the generator's present state, gives
// these draws in order.
inline void ClockDrawing(const std::vector<Draw>& draws) {
    const uint32_t state = Main_Module::RndState;
    for (uint32_t ms = 1; ms < 50'000'000u; ++ms) {
        Main_Module::RandomSeed(state);
        Main_Module::RandomMix(ms);
        bool fits = true;
        for (const Draw& d : draws) {
            const int r = static_cast<int>(d.range * Main_Module::Rnd());
            if (d.value >= 0 && r != d.value) {
                fits = false;
                break;
            }
        }
        if (fits) {
            Main_Module::RandomSeed(state);
            PlatformHeadlessSetClock(ms);
            return;
        }
    }
    Main_Module::RandomSeed(state);
    ADD_FAILURE() << "no clock reading gives these draws";
}

}  // namespace cpu_test
