// The stage creature: it leaps at low fighters on three battlefields, carries a caught one off
// the top of the screen, and plays its knocked-away sequence after a super-move strike.
#include <cmath>

#include "common/Random.h"
#include "cpu/CpuMode.h"
#include "fighters/Characters.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "sound/SoundBank.h"
#include "sound/SoundSlots.h"
#include "state/CpuState.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"
#include "state/Stages.h"

namespace CPU_MODE {

namespace {

using namespace Main_Module;
using namespace PlayerModule;

// The leap starts at the bottom edge of the screen.
constexpr int16_t kLeapStartY = 480;
// A caught fighter is held for this many counted frames, 26 calls in all, before it is let go.
constexpr int kHoldFrames = 25;
constexpr int16_t kHeldY = -400;  // off the top of the screen

// On these two stages the creature's x is kept between 190 and 404.
bool HasPitEdges() { return StageNumber == kStageNightPit || StageNumber == kStageDayBlocks; }

// Caps the last slot at kSlots - 1 whatever PlayerCountIdx holds.
int LastSlot() { return PlayerCountIdx < kSlots ? PlayerCountIdx : kSlots - 1; }

// Holds every caught fighter above the screen; true when one was let go (the step ends there).
bool HoldCaught() {
    for (int i = 0; i <= LastSlot(); ++i) {
        if (!IsTrue(Captured[i])) continue;
        PlayerModule::PosY[i] = kHeldY;
        if (CaptureFrames[i] != kHoldFrames) {
            CaptureFrames[i] += 1;
            continue;
        }
        CaptureFrames[i] = 0;
        PlayerModule::Captured[i] = False;
        // Clearing the jump lets a new leap start.
        CreatureJump = 0;
        PlayerModule::Dying[i] = False;
        // Restarts the music that Catch stopped.
        if (IsTrue(MusicOn)) PlaySoundLooping(IsTrue(CpuMode) ? kMusicCourse : kMusicBattle);
        LoseLife(i);
        // Only the first fighter released in a frame is handled; any other is released on a later
        // call.
        return true;
    }
    return false;
}

void StartLeap() {
    const bool pit = HasPitEdges();
    if (!pit && StageNumber != kStageDaySea) return;
    for (int i = 0; i <= LastSlot(); ++i) {
        // Only fighters still in play whose feet (PosY + 64) are below 429 can be targeted.
        if (IsTrue(Out[i]) || PosY[i] + 64 <= 429) continue;
        if (pit && (PosX[i] < 190 || PosX[i] > 404)) continue;
        // r runs from 1 to 100, so r >= 95 is a 6-in-100 chance per eligible fighter each frame.
        // If several fighters succeed, the last one becomes the target.
        const int r = static_cast<int>(std::floor(100 * Rnd() + 1));
        if (r < 95) continue;
        CreatureJump = 1;
        CreatureTarget = static_cast<uint8_t>(i);
        PlaySound(kSoundCreatureLeap);
        CreatureX = PosX[i];
        CreatureY = kLeapStartY;
    }
}

void Catch(int i) {
    // A caught fighter whose super carries a finish also ends the match-wide super state.
    const HitExtra extra = Traits(Character[i]).hitExtra;
    if (IsTrue(SuperArmed[i]) &&
        (extra == HitExtra::Finish || extra == HitExtra::FinishBesideVictim)) {
        Main_Module::SuperInProgress = False;
        PlayerModule::SuperBackdropAlt = False;
    }
    PlayerModule::SuperRunning[i] = False;
    PlayerModule::SuperCooldown[i] = 20;
    PlayerModule::SuperArmed[i] = False;
    PlayerModule::SuperFrame[i] = 0;
    PlayerModule::Captured[i] = True;
    CaptureFrames[i] = 0;  // a hold left over from a quit match must not shorten this one
    PlayerModule::Dying[i] = True;
    PlaySound(kSoundCreatureCatch);
    StopSound(kMusicBattle);
    StopSound(kMusicCourse);
    PlaySound(kSoundAlarm);
}

void CatchTest() {
    for (int i = 0; i <= LastSlot(); ++i) {
        // A fighter is touched when its x lies within the creature's 60-pixel span and the
        // creature's top plus 10 has reached the fighter's feet.
        const bool touches =
            CreatureX <= PosX[i] && PosX[i] <= CreatureX + 60 && CreatureY + 10 <= PosY[i] + 64;
        if (!touches) continue;
        // This is a return, so a touching fighter that is out ends the test for every later slot
        // too.
        if (IsTrue(Out[i])) return;
        if (IsTrue(SuperArmed[i]) && Traits(Character[i]).creatureShield) return;
        if (!IsTrue(Captured[i])) Catch(i);
    }
}

void FollowAndRise() {
    // The creature follows its target's horizontal speed; a target number outside the slots falls
    // back to slot 0.
    CreatureX += VelX[CreatureTarget < kSlots ? CreatureTarget : 0];
    if (HasPitEdges()) {
        if (CreatureX < 190) CreatureX = 190;
        if (CreatureX > 404) CreatureX = 404;
    }
    const int d = CreatureJump;
    // Frames 1..21 rise 4 each (84 in all) and frames 22..31 fall 6 each (60), so a leap from 480
    // ends at 456. Frame 32 resets the jump to 0.
    if (d >= 1 && d <= 21) CreatureY -= 4;
    if (d >= 22 && d <= 31) CreatureY += 6;
    CreatureJump = d == 32 ? 0 : static_cast<uint8_t>(d + 1);
}

}  // namespace

void CreatureStep() {
    Randomize();
    // These two stages have no creature.
    if (StageNumber == kStageDayGround || StageNumber == kStageNightSky) return;
    if (StageNumber == kStageDayBlocks || StageNumber == 2) {
        if (CreatureX <= 180) CreatureX = 190;
        if (CreatureX >= 426) CreatureX = 416;
    }
    // A held fighter is dealt with before anything else, and a struck creature starts no leap.
    if (HoldCaught()) return;
    if (IsTrue(CreatureStruck)) return;
    if (CreatureJump == 0) StartLeap();
    if (CreatureJump == 0) return;
    CatchTest();
    FollowAndRise();
}

void CreatureStruckStep() {
    const int n = CreatureStruckFrame;
    // Frame 0 sets the creature to rest at 456. The speed then drops by 7, 6 and 5 over frames
    // 0..2, to -18, and the creature flies up until frame 30.
    if (n == 0) {
        CreatureY = 456;
        CreatureJump = 0;
    }
    // From frame 30 the speed grows by 2 a frame (to +70 by frame 73). The creature falls until it
    // passes 640, then is put back at 456 with speed 0.
    if (n >= 30 && n <= 73) CreatureSpeed += 2;
    if (n == 0) {
        PlaySound(kSoundHeavyLanding);
        CreatureSpeed -= 7;
    }
    if (n == 1) CreatureSpeed -= 6;
    if (n == 2) CreatureSpeed -= 5;
    CreatureY = int16_t(CreatureY + CreatureSpeed);
    if (n >= 30 && CreatureY >= 640) {
        CreatureY = 456;
        CreatureSpeed = 0;
    }
    // Frames 76..132 raise the creature from 480 by 1 a frame, to 423.
    if (n >= 76 && n <= 132) {
        if (n == 76) {
            CreatureY = 480;
            PlaySound(kSoundBalloonLost);
        }
        CreatureY -= 1;
        CreatureSpeed = 0;
    }
    // From frame 347 the creature sinks 1 a frame back to 456. That ends the sequence and clears
    // its state for the next strike.
    if (n >= 347) {
        CreatureY += 1;
        if (CreatureY >= 456) {
            CreatureY = 456;
            CreatureStruck = False;
            CreatureSpeed = 0;
            CreatureStruckFrame = 0;
            return;
        }
    }
    CreatureBlink = ToFlag(!IsTrue(CreatureBlink));
    CreatureStruckFrame += 1;
}

}  // namespace CPU_MODE
