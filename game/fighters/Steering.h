// Steering left and right, as every input device does it: the input flag, the facing, and the
// turn sound of a character that has one while its super is armed.
#pragma once

#include "sound/SoundSlots.h"

namespace PlayerModule {

struct TurnSounds {
    Main_Module::SoundSlot left, right;  // played on a turn to the left / to the right
};
// The keyboard sounds each turn the way it goes.
inline constexpr TurnSounds kKeyboardTurnSounds{Main_Module::kSoundTurnRightToLeft,
                                                Main_Module::kSoundTurnLeftToRight};
// The mouse and the joystick sound each turn with the other sound of the pair.
inline constexpr TurnSounds kPointerTurnSounds{Main_Module::kSoundTurnLeftToRight,
                                               Main_Module::kSoundTurnRightToLeft};

// InLeft (InRight) on and the fighter faced that way.
void SteerLeft(int slot, const TurnSounds& sounds);
void SteerRight(int slot, const TurnSounds& sounds);

}  // namespace PlayerModule
