// State of the computer opponents and the stage creature (module CPU_MODE).
#pragma once

#include <cstdint>

#include "common/Flag.h"
#include "common/StateDump.h"

namespace CPU_MODE {

// Each entry gives type, name, array bound (empty for a single value) and initial value. The [4]
// arrays hold one entry per index 0..3, while the creature's other fields, CpuHandicap and
// SpecialSuperTimer are single values.
#define CPU_STATE(X)                     \
    /* stage creature */                 \
    X(double, CreatureX, , 0)            \
    X(int16_t, CreatureY, , 0)           \
    X(uint8_t, CreatureJump, , 0)        \
    X(uint8_t, CreatureTarget, , 0)      \
    X(uint8_t, CaptureFrames, [4], 0)    \
    X(Flag, CreatureStruck, , False)     \
    X(int16_t, CreatureStruckFrame, , 0) \
    X(int16_t, CreatureSpeed, , 0)       \
    X(Flag, CreatureBlink, , False)      \
    /* computer steering */              \
    X(uint8_t, CpuHandicap, , 0)         \
    X(Flag, CpuChasing, [4], False)      \
    X(Flag, CpuEvading, [4], False)      \
    X(uint8_t, CpuFlapBurst, [4], 0)     \
    X(uint8_t, CpuFlapCount, [4], 0)     \
    X(Flag, CpuResting, [4], False)      \
    X(uint8_t, SpecialSuperTimer, , 0)
// Declared as the state CpuModeState under the name Cpu, like the other MODULE_STATE lists.
MODULE_STATE(CpuModeState, Cpu, CPU_STATE);

}  // namespace CPU_MODE
