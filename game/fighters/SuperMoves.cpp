// The super moves: one script per character, run a frame at a time, and their hit tests; the
// table in Characters.h says which character uses which.
#include "fighters/SuperMoves.h"

#include "common/KeyState.h"
#include "common/Rounding.h"
#include "common/Screen.h"
#include "common/SuperModule.h"
#include "fighters/Characters.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "fighters/ScreenEffects.h"
#include "sound/SoundBank.h"
#include "state/ControlsState.h"
#include "state/CpuState.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"
#include "state/Stages.h"

namespace PlayerModule {

using namespace Main_Module;

namespace {

// ShowCell adds this to the row when the mirror flag is set, so row 256 facing right is drawn from
// row 384.
constexpr int kMirrorRow = 128;         // mirrored copy on the character sheet
// Only Charge, Leap and Swoop pass this, so their mirrored cells sit 256 rows below the unmirrored
// ones.
constexpr int kSpecialMirrorRow = 256;  // and on the special opponent's sheet
constexpr double kRightEdge = 608;      // a cell's left edge with the cell still whole on screen
// Beam pauses the whole game this long, once per crossing, on the frame BeamX goes from positive
// to zero or below.
constexpr int kBeamHoldMs = 60;
// Only slots below this read KeyUp and KeyDown in Rampage; other slots keep whatever DiveUp they
// had.
constexpr int kKeyboardFighters = 2;

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }
// Spans a0..a1 and b0..b1 overlap (bounds inclusive).
bool Meet(double a0, double a1, double b0, double b1) { return a0 <= b1 && b0 <= a1; }
// x equal to a's PosX counts as in front whichever way a faces.
bool InFront(double x, int a, Flag facing) { return IsTrue(facing) ? x >= PosX[a] : x <= PosX[a]; }
double Sign(Flag right) { return IsTrue(right) ? 1 : -1; }
// Inclusive both ways: with a at 100, b counts as near from 68 to 132.
bool NearX(int a, int b) { return Within(PosX[b], PosX[a] - 32, PosX[a] + 32); }
// Asymmetric because a 32-wide fighter box at x overlaps the 64-wide body at CreatureX exactly
// when x lies from CreatureX - 32 to CreatureX + 64.
bool NearCreatureX(int a) {
    return Within(PosX[a], CPU_MODE::CreatureX - 32, CPU_MODE::CreatureX + 64);
}

void ShowCell(int s, double x, int y, Flag mirror, int mirrorRow = kMirrorRow) {
    CellX[s] = x;
    CellY[s] = static_cast<int16_t>(IsTrue(mirror) ? y + mirrorRow : y);
}
void Stop(int s) {
    VelX[s] = 0;
    VelY[s] = 0;
}
// Nothing plays while music is off; in CPU mode the course track loops instead of the battle
// track.
void RestartBattleMusic() {
    if (IsTrue(MusicOn)) PlaySoundLooping(IsTrue(CpuMode) ? kMusicCourse : kMusicBattle);
}
// The wide first cell of characters 2, 3 and 10 shows on the side it faces.
void CrossEdge(int s) {
    // Facing right at 608 or beyond moves the fighter one screen width left; facing left at a
    // negative x moves it one width right.
    if (IsTrue(SuperFacing[s]) && PosX[s] >= kRightEdge) PosX[s] -= kScreenWidth;
    else if (!IsTrue(SuperFacing[s]) && PosX[s] < 0) PosX[s] += kScreenWidth;
}

// The finish of characters 4 and 9 after their hit: `held` is raised for its frames.
bool Finish(int s, int f, Flag& held, uint8_t blink) {
    // Before frame 30 the cell is on row 320 and the function only draws; from frame 30 the
    // fighter is held still on row 256 with the music stopped, and it completes at frame 90.
    ShowCell(s, 640 + 32 * s, f >= 30 ? 256 : 320, SuperFacing[s]);
    if (f < 30) return false;
    if (f == 30) {
        StopSound(kMusicCourse);
        StopSound(kMusicBattle);
        PlaySound(kSoundGaugeFull);
    }
    if (f == 40) PlaySound(kSoundSlash);
    if (f == 75) RestartBattleMusic();
    Stop(s);
    held = True;
    // Rewritten every held frame, so the countdown in the fighter update never gets below `blink`
    // until frame 90 clears it.
    BlinkTimer[s] = blink;
    if (f < 90) return false;
    RestartBattleMusic();
    BlinkTimer[s] = 0;
    held = False;
    return true;
}

// Faces right when slot 0 is to the right of slot 1, whichever slot s is.
void FaceSlot0(int s) { SuperFacing[s] = ToFlag(PosX[0] > PosX[1]); }

}  // namespace

namespace Moves {

// After frame 0 the cell alternates between x + 32 and x + 64; for slot 1 (x = 352) the columns
// run 352, 384, 416, 384, 416 until frame 50.
bool Flurry(int s, int f) {  // 0
    const double x = 256 + 96 * s;
    if (f == 0) {
        PlaySound(kSoundHighCharge);
        PlayerModule::BlinkTimer[s] = 50;
        ShowCell(s, x, 256, False);
    } else {
        ShowCell(s, CellX[s] == x + 32 ? x + 64 : x + 32, 256, False);
    }
    // A fighter left of 32 is snapped to 0, not to 32; past 608 it is held at 608.
    if (PosX[s] < 32) PlayerModule::PosX[s] = 0;
    if (PosX[s] > kRightEdge) PlayerModule::PosX[s] = kRightEdge;
    if (f == 1) {
        PlaySound(kSoundSuperCharge);
        PlaySound(kSoundFlurry);
    }
    return f == 50;
}

// Frame 2 dashes 30 per frame; from frame 3 it rises 20 per frame drifting 1 forward; at frame 20
// the later assignments override the rise so it settles at 3 down and the move ends.
bool Uppercut(int s, int f) {  // 1
    const Flag right = SuperFacing[s];
    if (f == 0) PlaySound(kSoundShortCharge);
    if (f == 1) PlaySound(kSoundDash);
    if (f == 2) {
        PlayerModule::VelX[s] = 30 * Sign(right);
        PlayerModule::VelY[s] = 0;
        ShowCell(s, 256 + 32 * s, 320, right);
    }
    if (f == 3) PlayerModule::BlinkTimer[s] = 17;
    if (f >= 3) {
        ShowCell(s, 768 + 32 * s, 256, right);
        PlayerModule::VelY[s] = -20;
        PlayerModule::VelX[s] = Sign(right);
    }
    if (f == 8) PlaySound(kSoundUppercut);
    if (f == 20) {
        PlayerModule::VelY[s] = 3;
        PlayerModule::VelX[s] = 0;
    }
    return f == 20;
}

// Only frame 8 can hit (see PillarsHit); from then on the cell flips each frame with FlickerToggle
// until frame 37.
bool Pillars(int s, int f) {  // 2
    const Flag right = SuperFacing[s];
    if (f == 0) PlaySound(kSoundTeleport);
    if (f == 1) {
        CrossEdge(s);
        ShowCell(s, 768 + 64 * s, 320, right);
    }
    if (f == 7) PlayerModule::BlinkTimer[s] = 5;
    if (f >= 8) {
        if (IsTrue(FlickerToggle[s])) ShowCell(s, 1024 + 32 * s, 256, right);
        else ShowCell(s, 1088 + 32 * s, 64, right);
    }
    if (f == 15) PlaySound(kSoundSuperCharge);
    return f == 37;
}

// The beam head starts 80 ahead of the fighter and moves 80 per frame: from PosX 100 facing right
// it goes 180, 260, 340 and so on, each rounded into 16 bits.
bool Beam(int s, int f) {  // 3
    const Flag right = SuperFacing[s];
    if (f == 0) {
        PlaySound(kSoundBeam);
        CrossEdge(s);
        PlayerModule::BeamX[s] = RoundHalfEven16(PosX[s] + 80 * Sign(right));
        PlaySound(kSoundSuperCharge);
        ShowCell(s, 384 + 64 * s, 320, right);
    } else {
        const int before = BeamX[s];
        PlayerModule::BeamX[s] = RoundHalfEven16(BeamX[s] + 80 * Sign(right));
        // Only a leftward beam can cross from positive to zero or below, so only that direction
        // pauses.
        if (before > 0 && BeamX[s] <= 0) SUPER_MODULE::WaitMs(kBeamHoldMs);
        ShowCell(s, 416 + 64 * s, 320, right);
    }
    if (f == 45) PlayerModule::VelX[s] = 0;
    return f == 45;
}

bool Dash(int s, int f) {  // 4
    if (Finish(s, f, SuperInProgress, 10)) return true;
    return f == 17;
}

// Runs until frame 30, bouncing between the top and bottom edges at 30 per frame and reversing
// horizontally past the side edges at 50 per frame.
bool Rampage(int s, int f) {  // 5
    if (s < kKeyboardFighters) {
        // Down is read before Up, so with both keys held the fighter dives up.
        if (KeyHeld(KeyDown[s])) PlayerModule::DiveUp[s] = False;
        if (KeyHeld(KeyUp[s])) PlayerModule::DiveUp[s] = True;
    }
    if (f == 0) {
        for (int k = 0; k < 4; ++k) {
            PlayerModule::TrailX[s][k] = RoundHalfEven16(PosX[s]);
            PlayerModule::TrailY[s][k] = PosY[s];
        }
        PlaySound(kSoundRampage);
        PlayerModule::BlinkTimer[s] = 10;
    }
    PlayerModule::VelY[s] = IsTrue(DiveUp[s]) ? -30 : 30;
    // Tested on the next position, so the fighter turns back before it passes -20 or the screen
    // height.
    if (PosY[s] + VelY[s] < -20) {
        PlayerModule::DiveUp[s] = False;
        PlayerModule::VelY[s] = 30;
    } else if (PosY[s] + VelY[s] > kScreenHeight) {
        PlayerModule::DiveUp[s] = True;
        PlayerModule::VelY[s] = -30;
    }
    // Uses the velocity of the last frame, before 260 rebuilds it from the new facing.
    if (PosX[s] + VelX[s] < -16) PlayerModule::FacingRight[s] = True;
    else if (PosX[s] + VelX[s] > kScreenWidth + 16) PlayerModule::FacingRight[s] = False;
    PlayerModule::VelX[s] = 50 * Sign(FacingRight[s]);
    // Copied from the back so each entry takes the older one's place; entry 3 is dropped and entry
    // 0 becomes the newest position.
    for (int k = 3; k > 0; --k) {
        PlayerModule::TrailX[s][k] = TrailX[s][k - 1];
        PlayerModule::TrailY[s][k] = TrailY[s][k - 1];
    }
    PlayerModule::TrailX[s][0] = RoundHalfEven16(PosX[s]);
    PlayerModule::TrailY[s][0] = PosY[s];
    ShowCell(s, 896 + 32 * s, 256, FacingRight[s]);
    if (f < 30) return false;
    RestartBattleMusic();
    PlayerModule::VelY[s] = -5;
    PlayerModule::VelX[s] = 0;
    return true;
}

bool JetDash(int s, int f) {  // 6
    if (f == 0) {
        PlaySound(kSoundJetDash);
        PlayerModule::BlinkTimer[s] = 5;
    }
    if (f == 1) PlayerModule::VelX[s] = 30 * Sign(FacingRight[s]);
    ShowCell(s, 256 + 32 * s, 320, FacingRight[s]);
    return f == 9;
}

bool Bursts(int s, int f) {  // 7
    const Flag right = FacingRight[s];
    if (f == 5) ShowCell(s, 768 + 64 * s, 320, right);
    if (f == 24) {
        PlayerModule::BlinkTimer[s] = 4;
        PlaySound(kSoundSuperCharge);
    }
    if (f >= 24) {
        PlayerModule::VelX[s] = -20 * Sign(right);
        if (IsTrue(FlickerToggle[s])) ShowCell(s, 800 + 64 * s, 320, right);
        else ShowCell(s, 896 + 32 * s, 64, right);
    }
    return f == 52;
}

bool Dive(int s, int f) {  // 8
    if (f == 0) {
        // Frame 0 halves every active fighter's horizontal speed, this one's included, and returns
        // early, so the 30-per-frame fall starts at frame 1.
        for (int k = 0; k <= PlayerCountIdx && k < kSlots; ++k) PlayerModule::VelX[k] /= 2;
        PlaySound(kSoundSuperCharge);
        PlayerModule::BlinkTimer[s] = 19;
        ShowCell(s, 1056, 64, False);
        return false;
    }
    if (f == 1) PlaySound(kSoundDive);
    ShowCell(s, 1024, 64, False);
    // At frame 20 the fall stops on the same frame the move ends.
    PlayerModule::VelY[s] = f == 20 ? 0 : 30;
    PlayerModule::VelX[s] = 0;
    return f == 20;
}

bool Stand(int s, int f) {  // 9
    // Finish runs first on every frame, so its frame-30-onward effects happen even though the move
    // normally ends at frame 2.
    const bool ended = Finish(s, f, SuperBackdropAlt, 5) || f == 2;
    // StandHits only hits while this is zero, so it is counted down here each frame until it
    // reaches zero.
    if (AfterHitTimer[s] != 0) PlayerModule::AfterHitTimer[s] -= 1;
    return ended;
}

bool Blast(int s, int f) {  // 10
    if (f == 0) {
        PlaySound(kSoundTeleport);
        PlayerModule::BlinkTimer[s] = 5;
        CrossEdge(s);
    }
    if (f == 4) {
        // Frame 4 flashes the screen; BlastHits can only hit at frame 20.
        ScreenEffects.FlashFrame(0xFFFFFF);
        PlaySound(kSoundFlashBang);
    }
    if (f == 5) PlaySound(kSoundSuperCharge);
    if (f >= 5) ShowCell(s, 1056 + 64 * s, 320, SuperFacing[s]);
    return f == 40;
}

// Everything is set at frame 0; the fighter then coasts on its 30-per-frame velocity until frame
// 15.
bool Charge(int s, int f) {  // 11
    if (f == 0) {
        FaceSlot0(s);
        PlayerModule::BlinkTimer[s] = 20;
        PlayerModule::VelX[s] = 30 * Sign(SuperFacing[s]);
        PlayerModule::VelY[s] = 0;
        ShowCell(s, 224, 0, SuperFacing[s], kSpecialMirrorRow);
    }
    return f == 15;
}

bool Leap(int s, int f) {  // 12
    if (f == 0) {
        FaceSlot0(s);
        PlayerModule::BlinkTimer[s] = 1;
        PlayerModule::VelX[s] = 5 * Sign(SuperFacing[s]);
    }
    if (f <= 1) PlayerModule::VelY[s] = -40;
    if (f == 2) PlayerModule::VelY[s] = -30;
    if (f == 16) {
        PlayerModule::VelY[s] = 3;
        PlayerModule::VelX[s] = 0;
    }
    if (f == 17) PlayerModule::VelY[s] = 6;
    // -1 marks frames 3 to 15, which leave the previous cell showing.
    const int column = f <= 1 ? 0 : f == 2 ? 32 : f == 16 ? 64 : f >= 17 ? 96 : -1;
    if (column >= 0) ShowCell(s, column, 64, SuperFacing[s], kSpecialMirrorRow);
    return f == 30;
}

bool Swoop(int s, int f) {  // 13
    if (f == 0) PlayerModule::BlinkTimer[s] = 20;
    // Moves left while slot 0 is left of slot 1, right otherwise, falling 15 per frame until frame
    // 30.
    PlayerModule::VelX[s] = PosX[0] < PosX[1] ? -15 : 15;
    PlayerModule::VelY[s] = f == 30 ? 0 : 15;
    ShowCell(s, 0, 128, SuperFacing[s], kSpecialMirrorRow);
    return f == 30;
}

bool Throw(int s, int f) {  // 14
    Stop(s);
    // Columns: 128 through frame 10, then one step every two frames (11 and 12 at 160, 13 and 14
    // at 192, up to 17 and 18 at 256), and 288 from frame 19.
    ShowCell(s, f <= 10 ? 128 : f >= 19 ? 288 : 160 + 32 * ((f - 11) / 2), 64, False);
    if (f == 17) {
        PlayerModule::SuperObjectOn = True;
        // The object appears at slot 1's position, 2 lower, whichever slot throws.
        PlayerModule::SuperObjectX = PosX[1];
        PlayerModule::SuperObjectY = PosY[1] + 2;
    }
    return f == 30;
}

// Ends on its first frame: every other slot is stopped, and each one not dying is left with one
// balloon and its blinking cleared.
bool Curse(int s, int) {  // 15
    PlaySound(kSoundTimeStop);
    for (int k = 0; k < kSlots; ++k) {
        if (k == s) continue;
        Stop(k);
        if (IsTrue(Dying[k])) continue;
        PlayerModule::Balloons[k] = 1;
        PlayerModule::BlinkTimer[k] = 0;
    }
    PlayerModule::BlinkTimer[s] = 30;
    ShowCell(s, 640 + 32 * s, 256, False);
    return true;
}

// Hit tests: x box of b is PosX[b] .. + 32 and its rows 4..64 unless said otherwise.

bool FlurryHits(int a, int b) {
    // Only on frame 4; b may be up to 64 either side, and a's PosY must be at least b's.
    return SuperFrame[a] == 4 && Within(PosX[b], PosX[a] - 64, PosX[a] + 64) && PosY[a] >= PosY[b];
}

bool LowerHalfHits(int a, int b) {
    const double ya = PosY[a], yb = PosY[b];
    // Rows 32 to 64 of a, its lower half, against rows 4 to 64 of b.
    return NearX(a, b) && Meet(ya + 32, ya + 64, yb + 4, yb + 64);
}

bool PillarsHit(int a, int b) {
    const double ya = PosY[a], yb = PosY[b];
    // Only on frame 8, with a tall span from 32 above to 96 below a, against all of b's rows 0 to
    // 64.
    return SuperFrame[a] == 8 && Meet(ya - 32, ya + 96, yb, yb + 64) &&
           InFront(PosX[b], a, SuperFacing[a]);
}

bool BeamHits(int a, int b) {
    // Centred on the beam head rather than on a; frames 1 to 50.
    return Within(SuperFrame[a], 1, 50) && Within(PosX[b], BeamX[a] - 32, BeamX[a] + 32) &&
           PosY[a] >= PosY[b];
}

bool BurstsHit(int a, int b) {
    const double ya = PosY[a], yb = PosY[b];
    return SuperFrame[a] == 24 && Meet(ya + 32, ya + 64, yb, yb + 64) &&
           InFront(PosX[b], a, FacingRight[a]);
}

// No horizontal condition.
bool StandHits(int a, int b) {
    const double ya = PosY[a], yb = PosY[b];
    // Rows from 64 above a to 64 below against b's rows 4 to 64.
    return AfterHitTimer[a] == 0 && Meet(ya - 64, ya + 64, yb + 4, yb + 64);
}

bool WholeCellHits(int a, int b) {
    const double ya = PosY[a], yb = PosY[b];
    return NearX(a, b) && Meet(ya, ya + 64, yb + 4, yb + 64);
}

// 21 boxes on a 45-degree line rising forward from the fighter.
bool BlastHits(int a, int b) {
    if (SuperFrame[a] != 20) return false;
    const double ax = PosX[a], bx = PosX[b];
    const double side = Sign(SuperFacing[a]);
    for (int k = 0; k <= kScreenWidth; k += 32) {
        // Box k starts 16 behind a and steps 32 forward and 32 up per box: facing right, the box
        // at k = 32 starts at ax + 16 and PosY - 32, 32 wide and 64 tall.
        const double x0 = ax - 16 + side * k, y0 = PosY[a] - k;
        if (Meet(x0, x0 + 32, bx, bx + 32) && Meet(y0, y0 + 64, PosY[b], PosY[b] + 64)) return true;
    }
    return false;
}

// Creature tests: the creature at CPU_MODE::CreatureX, CreatureY, a body 64 wide.

bool PillarsStrikeCreature(int a) {
    const double y = PosY[a];
    // Same as PillarsHit but the span ends 48 below a instead of 96.
    return SuperFrame[a] == 8 &&
           Meet(y - 32, y + 48, CPU_MODE::CreatureY, CPU_MODE::CreatureY + 64) &&
           InFront(CPU_MODE::CreatureX, a, SuperFacing[a]);
}

bool LowerHalfStrikesCreature(int a) {
    const double y = PosY[a];
    return NearCreatureX(a) &&
           Meet(y + 32, y + 64, CPU_MODE::CreatureY + 4, CPU_MODE::CreatureY + 64);
}

bool BurstsStrikeCreature(int a) {
    const double y = PosY[a];
    return SuperFrame[a] == 24 && CPU_MODE::CreatureY + 10 <= y + 64 &&
           Meet(y + 32, y + 64, CPU_MODE::CreatureY, CPU_MODE::CreatureY + 64) &&
           InFront(CPU_MODE::CreatureX, a, SuperFacing[a]);
}

bool DiveStrikesCreature(int a) {
    const double y = PosY[a];
    // a's foot (y + 64) must reach the creature's row 4 while y + 53 stays at or above its row 29:
    // with CreatureY 100, y from 40 to 76.
    return NearCreatureX(a) && y + 64 >= CPU_MODE::CreatureY + 4 &&
           y + 53 <= CPU_MODE::CreatureY + 29;
}

}  // namespace Moves

namespace {

// Any value not listed here is always met.
bool RequirementMet(int s, Needs needs) {
    switch (needs) {
        case Needs::Ground: return IsTrue(OnGround[s]);
        case Needs::Air: return !IsTrue(OnGround[s]);
        case Needs::OneBalloon: return Balloons[s] == 1;
        default: return true;
    }
}

// The creature test of a's character, while it can be struck.
void CreatureTests(int a, const CharacterTraits& t) {
    // The creature can be struck once per CreatureStruck reset, and never on the day-ground or
    // night-sky stage.
    if (IsTrue(CPU_MODE::CreatureStruck) || StageNumber == kStageDayGround ||
        StageNumber == kStageNightSky)
        return;
    if (!t.creatureTest(a)) return;
    CPU_MODE::CreatureStruck = True;
    // A Kamikaze strike ends a's super at once and nudges it upward before the sequence starts.
    if (t.hitExtra == HitExtra::Kamikaze) {
        EndSuper(a);
        VelY[a] = -2;
        ScreenEffects.KamikazeSequence();
    }
    if (t.hitExtra == HitExtra::Sichisei) ScreenEffects.SichiseiSequence(a);
}

}  // namespace

void RunSuperMove(int slot) {
    const CharacterTraits& t = Traits(Character[slot]);
    // Checked every frame, so a ground move ends on the frame the fighter leaves the ground, and a
    // missing script ends the super before anything runs.
    if (!t.script || !RequirementMet(slot, t.needs)) {
        EndSuper(slot);
        return;
    }
    // Ground moves keep flap inputs off for their whole run.
    if (t.needs == Needs::Ground) {
        InFlap[slot] = False;
        InFlapHold[slot] = False;
    }
    const int f = SuperFrame[slot];
    if (f == 0) {
        // Frame 0 starts the full-screen sequence; a stopping move also fixes SuperFacing from the
        // current facing and zeroes the fighter's velocity.
        ScreenEffects.HyperSequence(slot);
        if (t.stopsAtStart) {
            SuperFacing[slot] = FacingRight[slot];
            Stop(slot);
        }
    }
    // The script sees the frame number before it is advanced; returning true resets the frame to 0
    // through EndSuper.
    if (t.script(slot, f)) EndSuper(slot);
    else SuperFrame[slot] += 1;
}

void EndSuper(int slot) {
    SuperRunning[slot] = False;
    SuperArmed[slot] = False;
    SuperFrame[slot] = 0;
}

bool SuperHitTests(int a, int b) {
    const CharacterTraits& t = Traits(Character[a]);
    // The creature test runs before anything else, even for characters with no fighter hit test.
    if (t.creatureTest) CreatureTests(a, t);
    if (!t.hitTest) return false;
    // A blinking b returns true without testing, telling the caller to skip the pair's remaining
    // tests.
    if (BlinkTimer[b] != 0) return true;
    if (t.hitTest(a, b)) ApplyHit(a, b);
    return false;
}

void ScreenWideTest(int a, int b) {
    // The only armed check in these tests; SuperHitTests leaves it to its caller.
    if (!IsTrue(SuperArmed[a])) return;
    const CharacterTraits& t = Traits(Character[a]);
    if (t.sweepTest && t.sweepTest(a, b)) ApplyHit(a, b);
}

}  // namespace PlayerModule
