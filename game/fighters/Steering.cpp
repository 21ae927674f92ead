/*
 * Both steering calls go through one helper that sets that direction's input flag and the facing.
 * The helper plays the given turn sound only when the facing actually flips while the super is
 * armed and the character's traits ask for turn sounds.
 */
#include "fighters/Steering.h"

#include "fighters/Characters.h"
#include "fighters/FighterRecord.h"
#include "sound/SoundBank.h"

namespace PlayerModule {

namespace {
void Steer(int slot, bool right, Main_Module::SoundSlot sound) {
    const bool turning = IsTrue(FacingRight[slot]) != right;
    if (turning && IsTrue(SuperArmed[slot]) && Traits(Character[slot]).turnSounds)
        Main_Module::PlaySound(sound);
    (right ? InRight : InLeft)[slot] = True;
    FacingRight[slot] = ToFlag(right);
}
}  // namespace

void SteerLeft(int slot, const TurnSounds& sounds) { Steer(slot, false, sounds.left); }
void SteerRight(int slot, const TurnSounds& sounds) { Steer(slot, true, sounds.right); }

}  // namespace PlayerModule
