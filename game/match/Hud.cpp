/*
 * Draws a match's heads-up layer from the shared match state. Each slot in play gets a label, a
 * gauge and either its remaining lives or an out marker. During the intro it draws the course's
 * stage banner and the ready pictures, and at a round's end the win tallies and result banners.
 * kPanels gives each slot's x positions, and most pieces are cut from SurfCHR_2 through Sheet.
 * This file advances the intro banner's slide and sets the rolling flag, while the match loop
 * advances IntroCounter and the banner frames.
 */
#include "match/Hud.h"

#include <algorithm>

#include "common/Screen.h"
#include "fighters/FighterRecord.h"
#include "pictures/BlitHelpers.h"
#include "pictures/Surfaces.h"
#include "state/CoinState.h"
#include "state/MatchState.h"

namespace Main_Module {

namespace {

using namespace PlayerModule;
using Lumablit_Declarations_Test::BlitKeyed;
using Lumablit_Declarations_Test::BlitOpaque;
using Main2::SurfCHR_2;

struct Panel {
    // The x positions of one slot's label, gauge, lives and win marks.
    int labelX, gauge, lives, wins;
};
constexpr Panel kPanels[4] = {
    {22, 3, 60, 0}, {170, 150, 210, 147}, {317, 298, 357, 357}, {467, 448, 507, 507}};

void Sheet(int sx, int sy, int w, int h, double dx, double dy) {
    BlitKeyed(SurfCHR_2, 0, sx, sy, w, h, dx, dy);
}

void Labels() {
    for (int k = 0; k <= PlayerCountIdx && k < kSlots; ++k)
        Sheet(128 + 64 * k, 0, 64, 32, kPanels[k].labelX, -5);
}

// Up to four lives on the top row and up to four more below, 20 pixels apart. A stock of 6 draws 4
// then 2, and any stock above 8 still draws 8.
void Lives(int i) {
    const int n = Stock[i];
    if (n <= 0) return;
    const int first = std::min(n, 4);
    const int second = n <= 4 ? 0 : std::min(n - 4, 4);
    const int x0 = kPanels[i].lives + 20;
    for (int k = 0; k < first; ++k) Sheet(32 * i, 0, 32, 32, x0 + 20 * k, -5);
    for (int k = 0; k < second; ++k) Sheet(32 * i, 0, 32, 32, x0 + 20 * k, 15);
}

// Winner piece of slot i: two rows of two in the sheet.
void WinnerPiece(int i, double x) {
    // i % 2 picks the column and i / 2 the row: slot 3 cuts from x 320, y 96.
    Sheet(128 + 192 * (i % 2), 32 + 64 * (i / 2), 192, 64, x, 215);
}

void WinTally() {
    for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i) {
        // Row q shows the wins past 5q, at most five. For example, 7 wins draw 5 marks on row 0
        // and 2 on row 1, and nothing from row 2.
        for (int q = 0; q <= 25; ++q) {
            const int r = 5 * q;
            if (Wins[i] < r) continue;
            const int marks = std::min(Wins[i] - r, 5);
            for (int k = 0; k < marks; ++k)
                Sheet(32 * i, 448, 32, 32, kPanels[i].wins + 20 * (k + 1), 39 + 15 * q);
        }
    }
}

void VersusBannerPieces() {
    if (VersusBannerFrame >= 0) Sheet(0, 160, 256, 64, 200, VersusBannerPos[0]);
    if (VersusBannerFrame >= 28) Sheet(0, 32, 128, 64, VersusBannerPos[1], 152);
    // The pieces join at banner frames 0, 28 and 50.
    if (VersusBannerFrame < 50) return;
    const double x = VersusBannerPos[2];
    if (!IsTrue(CoinMode)) {
        // All but one slot out means a winner, whose piece is drawn; otherwise a single other
        // piece is drawn instead.
        if (FightersOut == PlayerCountIdx) {
            for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i)
                if (!IsTrue(Out[i])) WinnerPiece(i, x);
        } else {
            Sheet(256, 160, 256, 64, x, 190);
        }
    } else {
        // In coin mode each slot that reached the target gets its piece, so several can show.
        for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i)
            if (CoinsHeld[i] >= VSCoin::CoinTarget) WinnerPiece(i, x);
    }
}

}  // namespace

void DrawHud() {
    for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i) {
        Labels();
        const int g = kPanels[i].gauge;
        BlitOpaque(SurfCHR_2, 0, 384, 0, 106, 18, g + 17, 22);
        // The fill width in pixels is the gauge value rounded half to even.
        BlitOpaque(SurfCHR_2, 0, 384, 18, RoundHalfEven(Gauge[i]), 12, g + 20, 25);
        if (IsTrue(Out[i])) {
            Sheet(0, 96, 128, 32, kPanels[i].lives + 5, -3);
            continue;
        }
        // PlayRound sets PlayerCountIdx to 1 when it starts the special round, so returning after
        // slot 1's piece ends the panels.
        if (IsTrue(SpecialRound) && i == 1) {
            Sheet(420, 416, 80, 32, 230, 0);
            return;
        }
        Lives(i);
    }
}

void DrawIntroMessages() {
    if (!IsTrue(IntroActive)) return;
    if (!IsTrue(CpuMode)) IntroRolling = True;
    if (IsTrue(CpuMode) && !IsTrue(IntroRolling)) {
        // In CPU mode the stage banner slides in from the right, 20 pixels a frame, picked by
        // StageCount (before 7, at 7, after 7). When the slide reaches 1000, the ready picture
        // starts rolling.
        BannerSlide += 20;
        const double x = kScreenWidth - BannerSlide;
        if (StageCount < 7) Sheet(180, 335, 300, 52, x, 200);
        else if (StageCount == 7) Sheet(0, 335, 180, 52, x, 200);
        else Sheet(0, 388, 400, 51, x, 200);
        if (BannerSlide >= 1000) IntroRolling = True;
    }
    if (IsTrue(IntroRolling)) {
        // The first ready picture grows IntroCounter pixels wide from the right edge. Once it
        // fills the width, the second follows at 2 * kScreenWidth - IntroCounter.
        BlitKeyed(Main2::SurfREADY[0], 0, 0, 0, IntroCounter, 209, kScreenWidth - IntroCounter,
                  100);
        if (IntroCounter >= kScreenWidth)
            BlitKeyed(Main2::SurfREADY[1], 0, 0, 0, 260, 209, 2 * kScreenWidth - IntroCounter, 100);
    }
}

void DrawResultBanners() {
    if (IsTrue(VersusBanner)) {
        WinTally();
        VersusBannerPieces();
    }
    if (IsTrue(CourseBanner) && CourseBannerFrame >= 0) {
        if (IsTrue(Out[0])) Sheet(0, 224, 400, 64, CourseBannerX, 190);  // the player lost
        else Sheet(0, 287, 444, 48, CourseBannerX, 190);                 // stage cleared
    }
}

}  // namespace Main_Module
