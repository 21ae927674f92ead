// Computer course: the set-up of each stage and the steering of the computer fighters.
#include "cpu/CpuMode.h"

#include <cmath>
#include <span>

#include "common/Random.h"
#include "fighters/Characters.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"
#include "state/Stages.h"

namespace CPU_MODE {

namespace {

using namespace PlayerModule;
using Main_Module::PlayerCountIdx;
using Main_Module::SpecialRound;
using Main_Module::StageCount;

// Gives a whole number in [0, n) because Rnd is below 1 and the cast truncates. For example, n =
// 120 gives 0..119.
int Random(int n) { return static_cast<int>(n * Main_Module::Rnd()); }

// A higher handicap makes the test pass less often. A handicap of 110 passes only on draws
// 111..119 (9 of 120); a handicap of 10 passes on 109 of 120. The half test halves the handicap,
// so it passes more often.
bool ChanceTest() { return Random(120) > CpuHandicap; }
bool HalfChanceTest() { return Random(120) > CpuHandicap / 2; }

// Flap input pressed or released.
void SetFlap(int i, bool on) {
    // The press and the hold are always set together, so a released flap also clears the hold.
    PlayerModule::InFlap[i] = ToFlag(on);
    PlayerModule::InFlapHold[i] = ToFlag(on);
}

void FacePlayer(int i) { PlayerModule::FacingRight[i] = ToFlag(PosX[0] >= PosX[i]); }

// Up plus flap fires the super. Passing turn = false keeps the fighter's current facing.
void FireSuper(int i, bool turn = true) {
    PlayerModule::InUp[i] = True;
    SetFlap(i, true);
    if (turn) FacePlayer(i);
}

// The height the computer flaps toward. It sits 100 minus the handicap above the player, so a
// handicap of 110 aims 10 below the player and a handicap of 10 aims 90 above.
int TargetHeight() { return PosY[0] + CpuHandicap - 100; }

bool PlayerThreatens() { return IsTrue(SuperArmed[0]) || IsTrue(Dying[0]); }

struct Box {
    int left, right, top, bottom;
};
constexpr Box kBoxesNightPit[] = {{204, 436, 243, 292}};
constexpr Box kBoxesDayBlocks[] = {{72, 176, 323, 372}, {460, 564, 163, 212}, {268, 372, 243, 292}};
constexpr Box kBoxesDaySea[] = {{268, 372, 303, 352}};

// Any other stage gives an empty span, so AvoidPlatforms does nothing there.
std::span<const Box> PlatformBoxes() {
    switch (Main_Module::StageNumber) {
        case Main_Module::kStageNightPit: return kBoxesNightPit;
        case Main_Module::kStageDayBlocks: return kBoxesDayBlocks;
        case Main_Module::kStageDaySea: return kBoxesDaySea;
        default: return {};
    }
}

// Keeps the fighter from flapping up into a platform.
void AvoidPlatforms(int i) {
    for (const Box& b : PlatformBoxes()) {
        // The fighter is treated as 32 wide and 64 tall. When it overlaps a box, its upward speed
        // is cut to a quarter and the flap is released.
        if (PosX[i] + 32 >= b.left && PosX[i] <= b.right && PosY[i] + 64 >= b.top &&
            PosY[i] + 4 <= b.bottom) {
            if (VelY[i] < 0) PlayerModule::VelY[i] /= 4;
            SetFlap(i, false);
        }
    }
}

// Flap bursts separated by rests; only frames that ask for a flap count. True when a new
// burst starts, which ends the behaviour for this frame.
bool FlapCadence(int i) {
    // While resting, the routine counts only the frames that ask for a flap and refuses the flap
    // on each of them. After 10 - burst/2 such frames, a new burst starts.
    if (InFlap[i] != False && IsTrue(CpuResting[i])) {
        SetFlap(i, false);
        // For example, with a burst of 8 the rest lasts 6 counted frames, and with a burst of 18
        // it lasts 1.
        if (CpuFlapCount[i] >= 10 - CpuFlapBurst[i] / 2) {
            SetFlap(i, true);
            CpuResting[i] = False;
            CpuFlapCount[i] = 0;
            return true;
        }
        CpuFlapCount[i] += 1;
    }
    // A burst lets the flap through until CpuFlapBurst frames have been counted, then switches to
    // resting.
    if (IsTrue(InFlap[i]) && !IsTrue(CpuResting[i])) {
        CpuFlapCount[i] += 1;
        if (CpuFlapCount[i] >= CpuFlapBurst[i]) {
            SetFlap(i, false);
            CpuResting[i] = True;
            CpuFlapCount[i] = 0;
        }
    }
    return false;
}

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

bool Rolls(Roll roll) {
    switch (roll) {
        case Roll::Chance: return ChanceTest();
        case Roll::HalfChance: return HalfChanceTest();
        case Roll::None: break;
    }
    // Roll::None always passes and draws no number.
    return true;
}

// Whether the computer fighter i uses its full gauge now, by its character. The stance comes
// before the roll; a fighter out of stance draws no random number.
bool WantsSuper(int i, const CharacterTraits& t) {
    const CpuUse& use = t.cpu;
    if (!use.fires) return false;
    if (t.needs == Needs::Ground && !IsTrue(OnGround[i])) return false;
    if (t.needs == Needs::Air && IsTrue(OnGround[i])) return false;
    const double x0 = PosX[0], xi = PosX[i];
    const int y0 = PosY[0], yi = PosY[i];
    // The fighter is placed when it is inside the character's dy and dx windows around the player,
    // is rising if the character requires it, and is down to one balloon for OneBalloon
    // characters.
    const bool placed =
        Within(yi, y0 + use.dy.lo, y0 + use.dy.hi) && Within(xi, x0 + use.dx.lo, x0 + use.dx.hi) &&
        (!use.rising || VelY[i] < 0) && (t.needs != Needs::OneBalloon || Balloons[i] == 1);
    // With rollLast, && skips the draw when the fighter is out of place. Otherwise a number is
    // drawn every time this point is reached.
    if (use.rollLast) return placed && Rolls(use.roll);
    return Rolls(use.roll) && placed;
}

// The special opponent's four moves. True when the routine ends for this frame.
bool SpecialMoves(int i) {
    // Counts up to 100 frames between moves; every move resets the count to 0.
    if (SpecialSuperTimer < 100) SpecialSuperTimer += 1;
    if (SpecialSuperTimer < 100) return false;
    const double x0 = PosX[0], xi = PosX[i];
    const int y0 = PosY[0], yi = PosY[i];
    // Switches the fighter to the move's character before firing, so the super fired is that
    // character's super.
    auto move = [&](CharacterId character) {
        PlayerModule::Character[i] = CharacterNumber(character);
        SpecialSuperTimer = 0;
        FireSuper(i);
    };
    if (!IsTrue(SuperArmed[i]) && yi >= y0 && ChanceTest() && !IsTrue(SuperObjectOn))
        move(CharacterId::Throw);
    // Several tests can pass in one frame, and each one fires and overwrites the character, so the
    // last one wins. Only Swoop ends the routine.
    if (std::abs(yi - y0) <= 64 && Within(xi, x0 - 304, x0 + 336) && Random(6) == 5)
        move(CharacterId::Charge);
    if (yi >= y0 && std::abs(xi - x0) <= 120 && Random(6) == 5) move(CharacterId::Leap);
    if (yi <= y0 && std::abs(xi - x0) <= 120 && Random(6) == 5) {
        move(CharacterId::Swoop);
        return true;
    }
    return false;
}

// The default behaviour. True when a new flap burst ends the routine for this frame.
bool DefaultStep(int i) {
    const double x0 = PosX[0], xi = PosX[i];
    const int y0 = PosY[0], yi = PosY[i];
    // The fighter flaps while it is at or below the target height.
    SetFlap(i, yi >= TargetHeight());
    // When the fighter is level with or above the player, it steers toward the player. Within 128
    // pixels horizontally, a chance test can start a chase.
    if (yi <= y0) {
        if (x0 >= xi) PlayerModule::InRight[i] = True;
        else PlayerModule::InLeft[i] = True;
        PlayerModule::FacingRight[i] = ToFlag(x0 >= xi);
        if (x0 >= xi && x0 <= xi + 128 && ChanceTest()) CpuChasing[i] = True;
        if (x0 <= xi && xi <= x0 + 128 && ChanceTest()) CpuChasing[i] = True;
    }
    // Being 10 or more below the player, or the player threatening, can start an evasion on a
    // chance test each.
    if (yi >= y0 + 10 && ChanceTest()) CpuEvading[i] = True;
    if (PlayerThreatens() && ChanceTest()) CpuEvading[i] = True;
    const CharacterTraits& t = Traits(Character[i]);
    // A super is used only with a full gauge and never in the special round.
    if (Gauge[i] == 100 && !IsTrue(SpecialRound) && WantsSuper(i, t)) FireSuper(i, t.cpu.turns);
    AvoidPlatforms(i);
    // Runs last so the cadence can override the flap chosen above.
    return FlapCadence(i);
}

}  // namespace

void CourseSetup() {
    Main_Module::Randomize();
    // A battlefield, drawn straight into StageChoice: never 2 (no battlefield of its own), and
    // not the groundless night sky for a fighter that needs ground.
    auto& stage = Main_Module::StageChoice;
    const bool needsGround = Traits(Character[0]).needs == Needs::Ground;
    do {
        // Random(6) gives 0..5; the draw is repeated until the stage is allowed.
        stage = static_cast<uint8_t>(Random(6));
    } while (stage == 2 || (stage == Main_Module::kStageNightSky && needsGround));
    for (int i = 1; i < kSlots; ++i) {
        // More characters open up as the course goes on: 0..5 early on, 0..9 after stage 7, and
        // any player character after stage 14.
        PlayerModule::Character[i] = static_cast<uint8_t>(Random(StageCount > 7 ? 10 : 6));
        if (StageCount > 14)
            PlayerModule::Character[i] = static_cast<uint8_t>(Random(kPlayerCharacters));
    }

    struct Row {
        uint8_t handicap, fighters;
    };
    // The handicap and the number of opponents for stages 0..7. For example, stage 2 gives
    // handicap 90 and 3 opponents.
    constexpr Row kRows[] = {{110, 1}, {100, 2}, {90, 3}, {80, 2},
                             {70, 1},  {50, 2},  {30, 3}, {10, 3}};
    if (StageCount < 8) {
        CpuHandicap = kRows[StageCount].handicap;
        Main_Module::PlayerCountIdx = kRows[StageCount].fighters;
    } else {
        CpuHandicap = 10;
        Main_Module::PlayerCountIdx = IsTrue(SpecialRound) ? 1 : 3;
    }
    // The first stage clears every gauge and gives the player a fresh stock.
    if (StageCount == 0) {
        for (int i = 0; i < kSlots; ++i) PlayerModule::Gauge[i] = 0;
        PlayerModule::Out[0] = False;
        PlayerModule::Stock[0] = Main_Module::StockSetting;
    }
    // Stage 7 always uses the same three opponents, in slots 1..3.
    if (StageCount == 7) {
        constexpr CharacterId kLineUp[] = {CharacterId::JetDash, CharacterId::Bursts,
                                           CharacterId::Dive};
        for (int i = 1; i < kSlots; ++i)
            PlayerModule::Character[i] = CharacterNumber(kLineUp[i - 1]);
    }

    if (StageCount >= 8 && StageCount <= 252 && StageCount % 4 == 0) {
        if (const auto standIn = Traits(Character[0]).specialStageStandIn)
            PlayerModule::Character[0] = CharacterNumber(*standIn);
        stage = Main_Module::kStageNightSky;
        PlayerModule::Gauge[1] = 0;
    }

    // The player gets one extra stock before LoseLife(0); opponents have their stock set to
    // StockSetting + 1 before LoseLife(i).
    PlayerModule::Stock[0] += 1;
    LoseLife(0);
    for (int i = 1; i <= PlayerCountIdx; ++i) {
        // A carried-over full gauge drops to 90, so WantsSuper, which needs exactly 100, cannot
        // fire on the stage's first frames.
        if (Gauge[i] == 100) PlayerModule::Gauge[i] = 90;
        CpuChasing[i] = False;
        CpuEvading[i] = False;
        PlayerModule::Out[i] = False;
        PlayerModule::Stock[i] = static_cast<int16_t>(Main_Module::StockSetting + 1);
        LoseLife(i);
    }
    // Runs last, after the stage, characters and counts above are chosen.
    CpuRoutines.BuildStage();
}

void SteerComputers() {
    // Reseeds every frame, before any of the behaviours draw.
    Main_Module::Randomize();
    for (int i = 1; i < kSlots; ++i) {
        // Every computer input is cleared each frame, and the behaviours only set keys, so a key
        // held last frame is released unless it is set again.
        PlayerModule::InUp[i] = PlayerModule::InLeft[i] = PlayerModule::InRight[i] =
            PlayerModule::InDown[i] = PlayerModule::InFlap[i] = False;
        PlayerModule::InFlapHold[i] = 0;
    }
    for (int i = 1; i <= PlayerCountIdx && i < kSlots; ++i) {
        // A handicap of 110 gives bursts of 8 frames, and a handicap of 10 gives bursts of 18.
        CpuFlapBurst[i] = static_cast<uint8_t>(19 - CpuHandicap / 10);
        // This is a return, not a continue, so when a special move or a new flap burst ends the
        // routine, the later slots get no steering this frame.
        if (IsTrue(SpecialRound) && SpecialMoves(i)) return;
        // The order is chase, then evade, then the default step. A behaviour that is still on
        // skips the rest; one that switches itself off falls through in the same frame.
        if (IsTrue(CpuChasing[i])) {
            ChaseStep(i);
            if (IsTrue(CpuChasing[i])) continue;
        }
        if (IsTrue(CpuEvading[i])) {
            EvadeStep(i);
            if (IsTrue(CpuEvading[i])) continue;
        }
        if (DefaultStep(i)) return;
    }
}

void ChaseStep(int i) {
    const double x0 = PosX[0], xi = PosX[i];
    const int y0 = PosY[0], yi = PosY[i];
    // The chase ends when the fighter is on the ground or is above the player but 128 or more away
    // horizontally.
    if (IsTrue(OnGround[i]) || (yi <= y0 && (x0 >= xi + 128 || x0 + 128 <= xi))) {
        CpuChasing[i] = False;
        return;
    }
    if (yi >= y0) {
        CpuChasing[i] = False;
        return;
    }
    // Both tests pass when the fighter is within 32 of the player. Both keys are then pressed and
    // a rising speed is halved twice, for example -8 to -2.
    if (x0 <= xi + 32) {
        if (VelY[i] < 0) PlayerModule::VelY[i] /= 2;
        PlayerModule::InLeft[i] = True;
        SetFlap(i, false);
    }
    if (x0 + 32 >= xi) {
        if (VelY[i] < 0) PlayerModule::VelY[i] /= 2;
        PlayerModule::InRight[i] = True;
        SetFlap(i, false);
    }
    AvoidPlatforms(i);
    FlapCadence(i);
}

void EvadeStep(int i) {
    Main_Module::Randomize();
    const int target = TargetHeight();
    // The evasion ends once the fighter is at or above the target height and the player is not
    // threatening.
    if (PosY[i] <= target && !PlayerThreatens()) {
        CpuEvading[i] = False;
        return;
    }
    // Flies away from where the player is heading.
    auto flee = [i](bool left) {
        (left ? InLeft : InRight)[i] = True;
        PlayerModule::FacingRight[i] = ToFlag(!left);
        SetFlap(i, true);
    };
    // When both cases apply, both direction keys can end up pressed, and the facing follows the
    // second call.
    if (PosY[i] >= target) flee(VelX[0] >= 0);
    if (IsTrue(Dying[0])) flee(VelX[0] <= 0);
    AvoidPlatforms(i);
    FlapCadence(i);
}

}  // namespace CPU_MODE
