// Surface handles of the picture set: globals shared by all modules (0 = none).
#pragma once

#include <cstdint>

#include "common/StateDump.h"

namespace Main2 {

// Each entry gives a type, a name, an array extent (empty for a single handle) and a starting
// value. Every starting value is 0, so each handle reads as "no surface" until its picture is
// made.
#define SURFACES(X)                             \
    X(int32_t, SurfCHR_1, , 0)                  \
    X(int32_t, SurfCHR_2, , 0)                  \
    X(int32_t, SurfREADY, [2], 0)               \
    X(int32_t, SurfHyperCOMBOBACK, , 0)         \
    X(int32_t, SurfFlash, , 0)                  \
    X(int32_t, SurfLightning, , 0)              \
    X(int32_t, SurfSICHISEI, , 0)               \
    X(int32_t, SurfNowloading, , 0)             \
    X(int32_t, SurfHAIKEI, , 0)                 \
    X(int32_t, SurfBrabou, , 0)                 \
    X(int32_t, SurfTENDON, , 0)                 \
    X(int32_t, SurfTENDON2, , 0)                \
    X(int32_t, SurfConfig, , 0)                 \
    X(int32_t, SurfStageCRS, , 0)               \
    X(int32_t, SurfStageSelect, , 0)            \
    X(int32_t, SurfKamikaze0, , 0)              \
    X(int32_t, SurfKamikaze1, , 0)              \
    X(int32_t, SurfScrollBack, , 0)             \
    X(int32_t, SurfHELP, , 0)                   \
    X(int32_t, SurfTENDON3, , 0)                \
    X(int32_t, SurfTukkomi2, , 0)               \
    X(int32_t, SurfSTAFF_BACK, , 0)             \
    X(int32_t, SurfSTAFF, , 0)                  \
    X(int32_t, SurfCoin, , 0)                   \
    X(int32_t, SurfVS_Coin, , 0)                \
    X(int32_t, SurfTukkomi_VS, , 0)             \
    X(int32_t, SurfNEW, , 0)                    \
    X(int32_t, SurfNumber, , 0)                 \
    X(int32_t, SurfTitle, [8], 0)               \
    X(int32_t, SurfTamberlyn, [5], 0)           \
    X(int32_t, SurfTukkomi, , 0)                \
    /* built at start-up / before each match */ \
    X(int32_t, SurfCharSheet, , 0)              \
    X(int32_t, SurfTukkomiSheet, , 0)           \
    X(int32_t, SurfStage, , 0)
// The whole list goes to MODULE_STATE under the names SurfaceState and Surfaces. A new surface
// needs only one more X line in SURFACES; no declaration or reset has to be written elsewhere.
MODULE_STATE(SurfaceState, Surfaces, SURFACES);

}  // namespace Main2
