#include "common/Random.h"

#include "platform/platform.h"

namespace Main_Module {

void RandomSeed(uint32_t seed) {
    RndState = seed ^ RandomState {}.RndState;
}

void Randomize() { RandomSeed(GetTickCount()); }

double Rnd() {
    // the top 24 bits give the value
    RndState = RndState * 1664525u + 1013904223u;
    return static_cast<double>(RndState >> 8) / 16777216.0;
}

}  // namespace Main_Module
