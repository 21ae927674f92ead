#include "match/PollKeys.h"

#include "fighters/FighterRecord.h"
#include "common/SoundBank.h"
#include "common/MatchState.h"
#include "platform/platform.h"
#include "common/ControlsState.h"

namespace Main_Module {

namespace {
bool Held(int vkey) { return GetAsyncKeyState(vkey) != 0; }
}  // namespace

void PollKeys() {
    using namespace PlayerModule;
    if (!IsTrue(InMatch)) return;
    for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i) {
        if (i == 2) {
            InFlap[2] = ToFlag(Held(vk::LButton));
            InFlapHold[2] = ToFlag(Held(vk::RButton));
            return;
        }
        if (i == 1 && IsTrue(CpuMode)) return;
        if (IsTrue(Out[i])) continue;
        if (Held(KeyUp[i])) {
            InUp[i] = True;
        } else {
            InUp[i] = False;
            UpSeen[i] = False;
        }
        if (Held(KeyLeft[i])) {
            if (IsTrue(FacingRight[i]) && IsTrue(SuperArmed[i]) && Character[i] == 7) PlaySound(25);
            InLeft[i] = True;
            FacingRight[i] = False;
        } else {
            InLeft[i] = False;
        }
        if (Held(KeyRight[i])) {
            if (!IsTrue(FacingRight[i]) && IsTrue(SuperArmed[i]) && Character[i] == 7) PlaySound(23);
            InRight[i] = True;
            FacingRight[i] = True;
        } else {
            InRight[i] = False;
        }
        InDown[i] = ToFlag(Held(KeyDown[i]));
        if (!Held(KeyUp[i]) && Held(KeyA[i]) && Held(KeyB[i])) continue;
        if (!IsTrue(UpSeen[i])) InFlap[i] = ToFlag(Held(KeyA[i]));
        if (IsTrue(InLeft[i]) && IsTrue(InRight[i])) InLeft[i] = False;
    }
}

}  // namespace Main_Module
