/*
 * Starts the result banner and then moves its three pieces. The caller runs StartVersusBanner
 * once, then MoveVersusBanner for n = 1, 2, ... frame by frame, and the piece positions are kept
 * in VersusBannerPos.
 */
#include "coin/VersusBanner.h"

#include "common/Screen.h"
#include "sound/SoundBank.h"
#include "state/MatchState.h"

namespace Main_Module {

void StartVersusBanner() {
    StopSound(kMusicBattle);
    PlaySound(kSoundWin);
    VersusBanner = True;
    // Piece 2 starts at the right edge (640) and slides left by 16 a frame: 26 frames (n 50..75)
    // with a winner, 28 without.
    VersusBannerPos[0] = 490;
    VersusBannerPos[1] = -128;
    VersusBannerPos[2] = kScreenWidth;
}

void MoveVersusBanner(int n, bool winner) {
    if (n <= 51) VersusBannerPos[0] -= 8;
    if (winner) {
        if (n >= 28 && n <= 50) VersusBannerPos[1] += 16;
        if (n >= 50 && n <= 75) VersusBannerPos[2] -= 16;
        if (n == 51) VersusBannerPos[1] += 8;
    } else {
        if (n == 50) VersusBannerPos[1] += 8;
        if (n >= 50 && n <= 77) VersusBannerPos[2] -= 16;
    }
}

}  // namespace Main_Module
