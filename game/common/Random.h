// The game's random numbers: uniform values in [0, 1) from one generator that several routines
// reseed from the clock each time they run.
#pragma once

#include <cstdint>

#include "common/StateDump.h"

namespace Main_Module {

// The generator's state: a 32-bit counter, stepped by a fixed odd constant per draw and hashed
// into each value. A reseed hashes the clock into it rather than replacing it, so draws after
// reseeds from near or equal clock readings are as independent as any others.
#define RANDOM_STATE(X) X(uint32_t, RndState, , 0x2545F491u)
MODULE_STATE(RandomState, Random, RANDOM_STATE);

// Reseeds the generator from the millisecond clock: RandomMix(GetTickCount()).
void Randomize();
// Hashes a clock reading into the generator's state.
void RandomMix(uint32_t clock);
// Sets the generator's state (tests).
void RandomSeed(uint32_t state);
// Next value, uniform in [0, 1).
double Rnd();

}  // namespace Main_Module
