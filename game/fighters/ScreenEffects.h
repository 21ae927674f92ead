// What a hit or a super move starts on the screen: the renderer's flash and the full-screen
// sequences live above the fighters, and the match fills these in at start-up.
#pragma once

#include <cstdint>

#include "common/Routines.h"

namespace PlayerModule {

// FlashFrame(rgb): the whole screen in one colour, presented. The sequences take the slot of
// the fighter whose move started them.
#define SCREEN_EFFECT_ROUTINES(X)  \
    X(void, FlashFrame, int32_t)   \
    X(void, HyperSequence, int)    \
    X(void, SichiseiSequence, int) \
    X(void, KamikazeSequence)      \
    X(void, TendonSequence, int)
ROUTINE_TABLE(ScreenEffectRoutines, ScreenEffects, SCREEN_EFFECT_ROUTINES);

}  // namespace PlayerModule
