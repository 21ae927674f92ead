// The solid shapes of each battlefield as the fighters feel them.
#include <cstddef>

#include "common/Random.h"
#include "common/Screen.h"
#include "fighters/Characters.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "sound/SoundBank.h"
#include "state/MatchState.h"
#include "state/Stages.h"

namespace PlayerModule {

namespace {

// Tested in the order left face, right face, top landing, underside; the first rule that matches
// settles the frame.
struct Block {
    double left;           // left edge; a fighter stopped by the left face stands 32 further left
    double rightFaceTest;  // where the right face is tested
    double rightFaceStop;  // where a fighter stopped by the right face stands
    double right;          // right end of the top and the underside
    double top, landingLine, bottom;
    int16_t landY;  // PosY of a fighter standing on the top
};
constexpr Block kStage0[] = {{204, 448, 437, 437, 243, 240, 272, 178}};
constexpr Block kStage1[] = {{268, 372, 373, 372, 243, 240, 272, 178},
                             {460, 564, 565, 564, 163, 160, 192, 98},
                             {72, 176, 177, 176, 323, 320, 352, 258}};
constexpr Block kStage4[] = {{268, 372, 373, 372, 303, 300, 332, 238}};

void Default(int s) {
    OnGround[s] = False;
    NoFlap[s] = True;
}

void Land(int s, int16_t y) {
    PosY[s] = y;
    VelY[s] = 0;
    OnGround[s] = True;
    NoFlap[s] = False;
}

void Ceiling(int s) {
    // Only when the next position would reach 0 or above the top; captured fighters are not held
    // down.
    if (IsTrue(Captured[s]) || PosY[s] + VelY[s] > 0) return;
    PosY[s] = 0;
    // The truncated roll is compared with 4: at 4 or more the fighter is sent down at 15,
    // otherwise at 5.
    VelY[s] = static_cast<int>(Main_Module::Rnd() * 5 + 1) >= 4 ? 15.0f : 5.0f;
}

bool SuperPassesThrough(int s) {
    return IsTrue(SuperArmed[s]) && Traits(Character[s]).passesTerrain;
}

bool PitWalls(int s) {
    // Left wall: a leftward fighter within one step left of 180 whose foot is at 451 or below is
    // put back at 180 and pushed right at 2.
    if (180 + VelX[s] <= PosX[s] && PosX[s] <= 180 && PosY[s] + 64 >= 451) {
        PosX[s] = 180;
        VelX[s] = 2;
        return true;
    }
    // Right wall: a rightward fighter between 426 and 426 plus its speed, below 386, is put at 425
    // and pushed left at 2.
    if (426 <= PosX[s] && PosX[s] <= 426 + VelX[s] && PosY[s] > 386 && PosY[s] <= kScreenHeight) {
        PosX[s] = 425;
        VelX[s] = -2;
        return true;
    }
    return false;
}

bool Ground(int s) {
    // Lands at 386 once PosY reaches 386 minus the fall speed: with VelY 10, from 376 on.
    if (static_cast<float>(PosY[s]) < 384.0f - VelY[s] + 2.0f) return false;
    Land(s, 386);
    return true;
}

bool BlockRules(int s, const Block& k) {
    const double x = PosX[s], vx = VelX[s];
    const int y = PosY[s];
    const float vy = VelY[s];
    const bool inRange = x + 32 >= k.left && x <= k.right;
    // The left face stops only a rightward fighter moving no faster sideways than down, whose rows
    // overlap the block's with the fall speed allowed for.
    if (vx >= 0 && vx >= vy && x + 32 >= k.left && (x <= k.left || x + vx <= k.left + 32) &&
        y + 64 >= k.top && y + 4 <= k.bottom + vy) {
        PosX[s] = k.left - 32;
        VelX[s] = -1;
        return true;
    }
    if (vx < 0 && vx >= vy && x + 32 >= k.rightFaceTest && x <= k.rightFaceTest &&
        y + 64 >= k.top && y + 4 <= k.bottom) {
        PosX[s] = k.rightFaceStop;
        VelX[s] = 1;
        return true;
    }
    if (vy >= 0 && inRange && y + 64 >= k.landingLine && y + 4 <= k.bottom) {
        Land(s, k.landY);
        return true;
    }
    if (vy < 0 && inRange && y + 64 >= k.top && y + 4 <= k.bottom) {
        // A fighter bumping the underside while not blinking loses a balloon, starts 20 frames of
        // blinking and is knocked down at 5; one already blinking is just pushed down at 2.
        if (BlinkTimer[s] == 0) {
            BlinkTimer[s] = 20;
            JustHit[s] = True;
            if (Balloons[s] > 0) Balloons[s] -= 1;
            VelY[s] = 5;
        } else {
            VelY[s] = 2;
        }
        PosY[s] = static_cast<int16_t>(k.bottom);
        return true;
    }
    return false;
}

template <std::size_t N>
bool Blocks(int s, const Block (&blocks)[N]) {
    for (const Block& k : blocks)
        if (BlockRules(s, k)) return true;
    return false;
}

bool Pillar(int s) {
    const double x = PosX[s], vx = VelX[s];
    const int y = PosY[s];
    const float vy = VelY[s];
    // Shared by both faces, so the pillar's sides are stopped at 135 (rightward) or 162
    // (leftward).
    const bool faceTest = vx >= vy && x + 32 >= 137 && (x <= 128 || x + vx <= 160) && y + 32 > 255;
    if (vx >= 0 && faceTest) {
        PosX[s] = 135;
        VelX[s] = -1;
        return true;
    }
    if (vx < 0 && faceTest) {
        PosX[s] = 162;
        VelX[s] = 1;
        return true;
    }
    // Landing on the pillar puts the fighter's PosY at 192.
    if (vy >= 0 && x + 32 >= 128 && x <= 160 && y + 64 >= 256) {
        Land(s, 192);
        return true;
    }
    return false;
}

bool FallOut(int s, int line) {
    // At or below `line` the fighter loses a life and respawns through LoseLife.
    if (PosY[s] < line) return false;
    Main_Module::PlaySound(Main_Module::kSoundBalloonLost);
    Dying[s] = True;
    LoseLife(s);
    return true;
}

// Battlefields 0 and 1: ground with a pit between x 180 and 426, and blocks.
template <std::size_t N>
void GroundWithPit(int s, const Block (&blocks)[N]) {
    Ceiling(s);
    // A super that passes terrain still gets the ceiling, but no walls, ground, blocks or
    // fall-out.
    if (SuperPassesThrough(s)) return;
    if (PitWalls(s)) return;
    // The ground only holds outside the pit's x range; inside it a fighter falls to the fall-out
    // line.
    if ((PosX[s] < 180 || PosX[s] > 426) && Ground(s)) return;
    if (Blocks(s, blocks) || FallOut(s, kScreenHeight)) return;
    Default(s);
}

void Stage3(int s) {
    Ceiling(s);
    if (SuperPassesThrough(s)) return;
    if (Ground(s) || FallOut(s, 448)) return;
    Default(s);
}

void Stage4(int s) {
    Ceiling(s);
    if (SuperPassesThrough(s)) return;
    if (Blocks(s, kStage4) || FallOut(s, kScreenHeight)) return;
    Default(s);
}

void Stage5(int s) {
    // No ground or ceiling: a fighter not dying leaving the bottom re-enters at -32, one above -32
    // re-enters at the bottom, each capped at 20 down.
    if (!IsTrue(Dying[s]) && PosY[s] >= kScreenHeight) {
        if (VelY[s] > 20) VelY[s] = 20;
        PosY[s] = -32;
        return;
    }
    if (PosY[s] <= -32) {
        if (VelY[s] > 20) VelY[s] = 20;
        PosY[s] = kScreenHeight;
        return;
    }
    Default(s);
}

void Stage6(int s) {
    Ceiling(s);
    if (SuperPassesThrough(s)) return;
    if (Pillar(s)) return;
    // Falling past the bottom re-enters at the top instead of losing a life.
    if (PosY[s] >= kScreenHeight) {
        PosY[s] = 0;
        return;
    }
    Default(s);
}

}  // namespace

void StageTerrain(int s) {
    using namespace Main_Module;
    // Any other stage has no terrain at all.
    switch (StageNumber) {
        case kStageNightPit: GroundWithPit(s, kStage0); break;
        case kStageDayBlocks: GroundWithPit(s, kStage1); break;
        case kStageDayGround: Stage3(s); break;
        case kStageDaySea: Stage4(s); break;
        case kStageNightSky: Stage5(s); break;
        case kStagePillar: Stage6(s); break;
        default: break;
    }
}

}  // namespace PlayerModule
