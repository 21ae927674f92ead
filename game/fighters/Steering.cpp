#include "fighters/Steering.h"

#include "common/SoundBank.h"
#include "fighters/FighterRecord.h"

namespace PlayerModule {

namespace {
constexpr uint8_t kTurnSoundCharacter = 7;

void Steer(int slot, bool right, Main_Module::SoundSlot sound) {
    const bool turning = IsTrue(FacingRight[slot]) != right;
    if (turning && IsTrue(SuperArmed[slot]) && Character[slot] == kTurnSoundCharacter)
        Main_Module::PlaySound(sound);
    (right ? InRight : InLeft)[slot] = True;
    FacingRight[slot] = ToFlag(right);
}
}  // namespace

void SteerLeft(int slot, const TurnSounds& sounds) { Steer(slot, false, sounds.left); }
void SteerRight(int slot, const TurnSounds& sounds) { Steer(slot, true, sounds.right); }

}  // namespace PlayerModule
