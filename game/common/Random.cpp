#include "common/Random.h"

#include "platform/window.h"

namespace Main_Module {

namespace {

// Odd step of the counter: 2^32 divided by the golden ratio.
constexpr uint32_t kStep = 0x9E3779B9u;

// A 32-bit finaliser: every input bit flips each output bit with a chance near one half.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

}  // namespace

void RandomSeed(uint32_t state) { RndState = state; }

void RandomMix(uint32_t clock) { RndState = Mix(RndState ^ Mix(clock + kStep)); }

void Randomize() { RandomMix(GetTickCount()); }

double Rnd() {
    RndState += kStep;
    // the top 24 bits give the value
    return static_cast<double>(Mix(RndState) >> 8) / 16777216.0;
}

}  // namespace Main_Module
