// What a hit or a super move starts on the screen: the renderer's flash and the full-screen
// sequences live above the fighters, and the match fills these in at start-up. Until then
// each does nothing.
#pragma once

#include <cstdint>

namespace PlayerModule {

struct ScreenEffectRoutines {
    void (*FlashFrame)(int32_t rgb) = [](int32_t) {};  // whole screen in one colour, presented
    void (*HyperSequence)(int slot) = [](int) {};
    void (*SichiseiSequence)(int slot) = [](int) {};
    void (*KamikazeSequence)() = [] {};
    void (*TendonSequence)(int slot) = [](int) {};
};
inline ScreenEffectRoutines ScreenEffects;

}  // namespace PlayerModule
