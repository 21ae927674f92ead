// The per-frame fighter update and the loss of a life.
#include "fighters/Characters.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "fighters/SuperMoves.h"
#include "sound/SoundBank.h"
#include "state/MatchState.h"
#include "state/SettingsState.h"

namespace PlayerModule {

using namespace Main_Module;

namespace {

struct StartPlace {
    double x;
    Flag facingRight;
    double cellX;
    int16_t cellY;
};
// Indexed by slot; cellX and cellY are the sheet cell shown at respawn.
constexpr StartPlace kStart[4] = {
    {158, True, 160, 128},
    {450, False, 352, 0},
    {30, True, 512, 128},
    {580, True, 736, 0},
};
constexpr StartPlace kSpecialStart = {450, False, 32, 128};

void ClearInputs(int s) {
    InUp[s] = InLeft[s] = InRight[s] = InDown[s] = InFlap[s] = InFlapHold[s] = False;
}

void UpdateOne(int i) {
    // Inputs are cleared first, so an armed fighter's later input checks in this frame all read
    // false.
    if (IsTrue(SuperArmed[i])) ClearInputs(i);
    if (IsTrue(Captured[i]) || IsTrue(Out[i])) return;
    // Zero balloons means falling to death, except on the frame the balloon was just lost.
    if (Balloons[i] == 0 && !IsTrue(JustHit[i])) {
        DeathFall(i);
        return;
    }
    const double dash = Traits(Character[i]).dashSpeed;
    // While armed with no super in progress and no cooldown, a dash character freezes every active
    // fighter each frame and is given its dash speed toward SuperFacing.
    if (dash != 0 && SuperCooldown[i] == 0 && IsTrue(SuperArmed[i]) && !IsTrue(SuperInProgress)) {
        for (int k = 0; k <= PlayerCountIdx && k < kSlots; ++k) {
            VelX[k] = 0;
            VelY[k] = 0;
        }
        VelX[i] = IsTrue(SuperFacing[i]) ? dash : -dash;
    }
    if (!IsTrue(SuperArmed[i])) {
        // The cap of 20 holds only when not armed, so dash speeds can exceed it.
        if (VelX[i] > 20) VelX[i] = 20;
        if (VelX[i] < -20) VelX[i] = -20;
    }
    PosX[i] += VelX[i];
    PosY[i] = MovedPosY(PosY[i], VelY[i]);
    WrapX(i);
    ApplyGroundFriction(i);
    if (IsTrue(JustHit[i])) {
        ShowHurtCell(i);
    } else if (!IsTrue(SuperArmed[i])) {
        if (!IsTrue(OnGround[i])) AnimateFlight(i);
        else AnimateWalk(i);
    }
    ResolveContacts(i);
    if (BlinkTimer[i] != 0) {
        // Toggles 0 and 512 each frame; the last blinking frame forces 0 so the fighter ends on
        // the normal cell.
        BlinkOffset[i] = BlinkOffset[i] == 512 ? 0 : 512;
        if (BlinkTimer[i] == 1) BlinkOffset[i] = 0;
        BlinkTimer[i] -= 1;
    }
    const bool specialOpponent = i == 1 && IsTrue(SpecialRound);
    if (!specialOpponent && GaugeRateSetting == kGaugeRateAuto && SuperCooldown[i] == 0 &&
        !IsTrue(SuperArmed[i]))
        AddGauge(i, kGaugeRateAuto);
    if (Gauge[i] == kGaugeFull && !IsTrue(GaugeFullSounded[i])) {
        GaugeFullSounded[i] = True;
        PlaySound(kSoundGaugeFull);
    }
    // In the special round a full gauge knocks the opponent out instead of arming a super.
    if (IsTrue(SpecialRound) && Gauge[1] == kGaugeFull && !IsTrue(Out[1])) {
        Dying[1] = True;
        DeathFall(1);
    }
    if (specialOpponent && !IsTrue(Dying[1]) && IsTrue(InUp[1]) && IsTrue(InFlap[1]) &&
        IsTrue(InFlapHold[1])) {
        SuperArmed[1] = True;
        SuperRunning[1] = True;
    }
    // Slot 2 can never arm a super from its inputs.
    if (i != 2 && IsTrue(InUp[i]) && Gauge[i] == kGaugeFull && IsTrue(InFlap[i]))
        SuperArmed[i] = True;
    // Each frame of cooldown cancels any arming, so the super cannot run until it reaches zero.
    if (SuperCooldown[i] != 0) {
        SuperCooldown[i] -= 1;
        SuperArmed[i] = False;
    }
    if (IsTrue(SuperArmed[i]) && Gauge[i] == kGaugeFull && SuperCooldown[i] == 0 &&
        !IsTrue(Dying[i]))
        SuperRunning[i] = True;
    if (IsTrue(SuperRunning[i])) RunSuperMove(i);
    if (IsTrue(InUp[i])) UpSeen[i] = True;
    ApplyFlapAndGravity(i);
}

}  // namespace

void UpdateFighters() {
    for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i) UpdateOne(i);
}

void LoseLife(int s) {
    // In coin mode the stock never goes down, so the fighter is never put out here.
    if (!IsTrue(CoinMode)) Stock[s] -= 1;
    // The rampage sound keeps playing only when the fighter losing the life is an armed rampage
    // character.
    if (!(IsTrue(SuperArmed[s]) && Traits(Character[s]).rampage)) StopSound(kSoundRampage);
    Dying[s] = False;
    // Also for a fighter that goes out: a super left armed would stay on for the whole match.
    EndSuper(s);
    if (Stock[s] == 0) {
        Main_Module::FightersOut += 1;
        Captured[s] = False;
        Out[s] = True;
        return;
    }
    const StartPlace& p = (s == 1 && IsTrue(SpecialRound)) ? kSpecialStart : kStart[s];
    FacingRight[s] = p.facingRight;
    PosX[s] = p.x;
    CellX[s] = p.cellX;
    CellY[s] = p.cellY;
    // The special opponent always comes back with a single life.
    if (s == 1 && IsTrue(SpecialRound)) Stock[s] = 1;
    Captured[s] = False;
    SuperCooldown[s] = 0;
    BlinkOffset[s] = 0;
    PosY[s] = 374;
    ClearInputs(s);
    OnGround[s] = False;
    Balloons[s] = 2;
    NoFlap[s] = False;
    JustHit[s] = False;
    // Each respawn blinks for 20 frames, during which SuperHitTests cannot hit it.
    BlinkTimer[s] = 20;
    FallFrame[s] = 0;
    FallSpeed[s] = 0;
    VelX[s] = 0;
    VelY[s] = 0;
}

}  // namespace PlayerModule
