/*
 * During a match, copies the held state of each keyboard fighter's keys into its per-frame input
 * flags, steering through SteerLeft and SteerRight, and copies the two mouse buttons into slot 2's
 * flap flags. The slot loop ends at slot 2, or at slot 1 in CPU mode, so later slots are never
 * read here.
 */
#include "match/PollKeys.h"

#include "common/KeyState.h"
#include "fighters/FighterRecord.h"
#include "fighters/Steering.h"
#include "sound/SoundBank.h"
#include "state/ControlsState.h"
#include "state/MatchState.h"

namespace Main_Module {

void PollKeys() {
    using namespace PlayerModule;
    if (!IsTrue(InMatch)) return;
    for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i) {
        if (i == 2) {
            PlayerModule::InFlap[2] = ToFlag(KeyHeld(vk::LButton));
            PlayerModule::InFlapHold[2] = ToFlag(KeyHeld(vk::RButton));
            return;
        }
        if (i == 1 && IsTrue(CpuMode)) return;
        if (IsTrue(Out[i])) continue;
        if (KeyHeld(KeyUp[i])) {
            PlayerModule::InUp[i] = True;
        } else {
            PlayerModule::InUp[i] = False;
            PlayerModule::UpSeen[i] = False;
        }
        if (KeyHeld(KeyLeft[i])) SteerLeft(i, kKeyboardTurnSounds);
        else PlayerModule::InLeft[i] = False;
        if (KeyHeld(KeyRight[i])) SteerRight(i, kKeyboardTurnSounds);
        else PlayerModule::InRight[i] = False;
        PlayerModule::InDown[i] = ToFlag(KeyHeld(KeyDown[i]));
        // With A and B held and Up not held, this slot skips both the flap and the rule that drops
        // Left when Left and Right are both held.
        if (!KeyHeld(KeyUp[i]) && KeyHeld(KeyA[i]) && KeyHeld(KeyB[i])) continue;
        if (!IsTrue(UpSeen[i])) PlayerModule::InFlap[i] = ToFlag(KeyHeld(KeyA[i]));
        if (IsTrue(InLeft[i]) && IsTrue(InRight[i])) PlayerModule::InLeft[i] = False;
    }
}

}  // namespace Main_Module
