// Flight physics and the choice of the picture cell.
#include <cstdint>

#include "common/Rounding.h"
#include "common/Screen.h"
#include "contract/Cells.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "sound/SoundBank.h"
#include "state/MatchState.h"
#include "state/SettingsState.h"

namespace PlayerModule {

using Main_Module::GaugeRateSetting;
using Main_Module::SpecialRound;

namespace {

// Only slot 1 can be the special opponent, and only in the special round.
bool IsSpecialOpponent(int s) { return s == 1 && IsTrue(SpecialRound); }

// Two balloons, or none, use the top row. A single balloon uses the row 64 px down.
int16_t BalloonRow(int s) { return Balloons[s] == 1 ? 64 : 0; }

// fall1 and fall2 are the two alternating death-fall cells, 32 px apart on row fallY.
struct HurtCells {
    int16_t x, yKept, yNone;  // hurt cell with balloons left / none left
    int16_t fall1, fall2, fallY;
};
constexpr HurtCells SlotCells(int s) {
    using namespace contract;
    return {int16_t(kHurtX[s]), int16_t(SheetRow(kHurtRowKept)), int16_t(SheetRow(kHurtRowNone)),
            int16_t(kFallX[s]), int16_t(kFallX[s] + 32),         int16_t(SheetRow(kFallRow[s]))};
}
constexpr HurtCells kCells[4] = {SlotCells(0), SlotCells(1), SlotCells(2), SlotCells(3)};
// The special round's opponent: every cell on row 0 of its own sheet.
constexpr HurtCells kSpecialCells = {contract::kJesterHurtX,      0, 0, contract::kJesterFallX,
                                     contract::kJesterFallX + 32, 0};

const HurtCells& CellsOf(int s) { return IsSpecialOpponent(s) ? kSpecialCells : kCells[s]; }

}  // namespace

// Only the top is clamped. A negative amount is added unchecked.
void AddGauge(int s, float amount) {
    const float sum = Gauge[s] + amount;
    Gauge[s] = sum >= kGaugeFull ? kGaugeFull : sum;
}

// A fighter at x -32 or below moves right by kScreenWidth, and one at kScreenWidth or beyond moves
// left by it.
void WrapX(int s) {
    if (PosX[s] <= -32) PosX[s] += kScreenWidth;
    if (PosX[s] >= kScreenWidth) PosX[s] -= kScreenWidth;
}

// The step is added as a double before rounding, so a fractional step's remainder is lost each
// frame. Half-even rounding takes a 0.5 step from y 10 to 10 and from y 11 to 12.
int16_t MovedPosY(int16_t posY, double step) {
    return RoundHalfEven16(static_cast<double>(posY) + step);
}

// A flap sets OnGround false before the ground-steering block below, so a fighter only steers as
// grounded in a frame it does not flap.
void ApplyFlapAndGravity(int s) {
    const bool flap = IsTrue(InFlap[s]) || IsTrue(InFlapHold[s]);
    if (!flap) NoFlap[s] = True;
    if (flap) {
        // Each flap frame adds GaugeRateSetting to the gauge, unless the setting is auto or the
        // fighter is the special opponent.
        if (!IsSpecialOpponent(s) && GaugeRateSetting != Main_Module::kGaugeRateAuto)
            AddGauge(s, GaugeRateSetting);
        NoFlap[s] = False;
        OnGround[s] = False;
        // Lift is applied only while VelY is -12 or more, so the upward speed tops out at -12.75
        // with one balloon and -13.5 with two. Other balloon counts get no lift.
        if (Balloons[s] == 1 && VelY[s] >= -12.0f) VelY[s] -= 0.75f;
        else if (Balloons[s] == 2 && VelY[s] >= -12.0f) VelY[s] -= 1.5f;
        if (IsTrue(InRight[s])) {
            // For example, VelX -3 with right held while flapping becomes -1. Steering stops
            // adding once VelX passes 12.
            if (VelX[s] <= 0) VelX[s] += 2;
            if (VelX[s] <= 12) VelX[s] += 1;
        }
        if (IsTrue(InLeft[s])) {
            if (VelX[s] >= 0) VelX[s] -= 2;
            if (VelX[s] >= -12) VelX[s] -= 1;
        }
    }
    if (!IsTrue(OnGround[s]) && IsTrue(NoFlap[s])) {
        // Gravity acts only in frames without a flap, up to a fall speed of 13.5.
        if (VelY[s] <= 13.0f) VelY[s] += 0.5f;
    }
    if (IsTrue(OnGround[s])) {
        if (IsTrue(InRight[s])) {
            if (VelX[s] <= 0) VelX[s] += 2;
            if (VelX[s] <= 12) VelX[s] += 0.5;
        }
        if (IsTrue(InLeft[s])) {
            if (VelX[s] >= 0) VelX[s] -= 2;
            if (VelX[s] >= -12) VelX[s] -= 0.5;
        }
    }
    // Both inputs are consumed here, so a flap counts for one frame only unless input sets it
    // again.
    InFlap[s] = False;
    InFlapHold[s] = False;
}

void ApplyGroundFriction(int s) {
    if (!IsTrue(OnGround[s]) || IsTrue(InLeft[s]) || IsTrue(InRight[s])) return;
    // Friction slows by 2 per frame toward 0 without overshooting, and only on the ground with no
    // left or right held.
    if (VelX[s] >= 0) VelX[s] = VelX[s] - 2 >= 0 ? VelX[s] - 2 : 0;
    if (VelX[s] < 0) VelX[s] = VelX[s] + 2 < 0 ? VelX[s] + 2 : 0;
}

void AnimateWalk(int s) {
    // Each slot's cells start 192 px apart on the sheet. Walking alternates the cells at +32 and
    // +64 only with 1 or 2 balloons; standing uses +0.
    const double b = 192.0 * s;
    if (IsTrue(InLeft[s]) || IsTrue(InRight[s])) {
        if (Balloons[s] == 1 || Balloons[s] == 2) CellX[s] = CellX[s] == b + 32 ? b + 64 : b + 32;
    } else {
        CellX[s] = b;
    }
    CellY[s] = BalloonRow(s);
    if (IsTrue(FacingRight[s])) CellY[s] += 128;
}

void AnimateFlight(int s) {
    const bool flap = IsTrue(InFlap[s]) || IsTrue(InFlapHold[s]);
    if (IsSpecialOpponent(s)) {
        // The special opponent alternates cells 32 and 64 while flapping and shows cell 0
        // otherwise. Its mirrored row starts at 256.
        CellX[s] = flap ? (CellX[s] == 32 ? 64 : 32) : 0;
        CellY[s] = IsTrue(FacingRight[s]) ? 256 : 0;
        return;
    }
    const double b = 192.0 * s;
    if (flap) {
        // Flapping alternates the cells at +96 and +128 with 1 or 2 balloons; otherwise the
        // fighter shows the cell at +160.
        if (Balloons[s] == 1 || Balloons[s] == 2) CellX[s] = CellX[s] == b + 96 ? b + 128 : b + 96;
    } else {
        CellX[s] = b + 160;
    }
    CellY[s] = BalloonRow(s);
    if (IsTrue(FacingRight[s])) CellY[s] += 128;
}

void ShowHurtCell(int s) {
    JustHit[s] = False;
    Main_Module::PlaySound(Main_Module::kSoundBalloonLost);
    const HurtCells& c = CellsOf(s);
    CellX[s] = c.x;
    CellY[s] = Balloons[s] == 0 ? c.yNone : c.yKept;
    // In the special round no fighter's hurt cell is mirrored.
    if (!IsTrue(SpecialRound) && IsTrue(FacingRight[s])) CellY[s] += 128;
}

void DeathFall(int s) {
    const HurtCells& c = CellsOf(s);
    CellX[s] = CellX[s] == c.fall2 ? c.fall1 : c.fall2;
    CellY[s] = c.fallY;
    // Frames 0..2 give a total upward kick of -12. From frame 15 on, the fall speeds up by 1 per
    // frame.
    if (FallFrame[s] >= 15) FallSpeed[s] += 1;
    if (FallFrame[s] == 0) {
        BlinkOffset[s] = 0;
        FallSpeed[s] -= 5;
    } else if (FallFrame[s] == 1) {
        FallSpeed[s] -= 4;
    } else if (FallFrame[s] == 2) {
        FallSpeed[s] -= 3;
    }
    // Once past y 800 the fighter loses a life and is not moved this frame.
    if (PosY[s] >= 800) {
        LoseLife(s);
        return;
    }
    PosX[s] += VelX[s];
    PosY[s] = MovedPosY(PosY[s], FallSpeed[s]);
    WrapX(s);
    if (FallFrame[s] < 255) FallFrame[s] += 1;  // a very long fall keeps counting as late
}

}  // namespace PlayerModule
