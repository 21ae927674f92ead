// The battlefield renderer: every layer of a match frame, the pause loop and the hit zoom.
#include "match/DrawBattlefield.h"

#include <initializer_list>

#include "common/Random.h"
#include "common/Screen.h"
#include "common/SuperModule.h"
#include "fighters/Characters.h"
#include "fighters/FighterRecord.h"
#include "lumablit.h"
#include "match/Hud.h"
#include "match/SuperEffects.h"
#include "pictures/BlitHelpers.h"
#include "pictures/Surfaces.h"
#include "platform/window.h"
#include "state/CoinState.h"
#include "state/CpuState.h"
#include "state/MatchState.h"
#include "state/SettingsState.h"
#include "state/Stages.h"

namespace Main_Module {

namespace {

using namespace PlayerModule;
using namespace CPU_MODE;
using namespace Main2;
using Lumablit_Declarations_Test::BlitFX;
using Lumablit_Declarations_Test::BlitKeyed;
using Lumablit_Declarations_Test::BlitOpaque;

// Draws the stage picture over the whole screen, 2 pixels higher on a frame when ShakeFrame is
// set. ShakeFrame is cleared here, so each setting shakes exactly one frame.
void Background() {
    const int y = ShakeFrame != 0 ? -2 : 0;
    ShakeFrame = 0;
    BlitOpaque(SurfStage, 0, 0, 0, kScreenWidth, kScreenHeight, 0, y);
}

void SuperBackdrops() {
    // Both backdrops can draw on the same frame; the second then covers the first.
    if (IsTrue(SuperInProgress)) BlitOpaque(SurfTENDON, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
    if (IsTrue(SuperBackdropAlt))
        BlitOpaque(SurfTENDON3, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
}

// Draws the thrown object, then moves it for the next frame: 20 pixels left and 5 pixels toward
// fighter 0's height.
void ThrownObject() {
    if (!IsTrue(SuperObjectOn)) return;
    BlitKeyed(SurfTukkomiSheet, 0, 256, 0, 32, 64, SuperObjectX, SuperObjectY);
    PlayerModule::SuperObjectX -= 20;
    if (SuperObjectY < PosY[0]) {
        // Stepping down stops short rather than passing the target. At 100 with PosY[0] at 103, +5
        // gives 105, which is past 103, so it goes back to 100 and stays. Stepping up has no such
        // check: 103 toward 100 gives 98.
        PlayerModule::SuperObjectY += 5;
        if (SuperObjectY > PosY[0]) PlayerModule::SuperObjectY -= 5;
    } else if (SuperObjectY > PosY[0]) {
        PlayerModule::SuperObjectY -= 5;
    }
    // Leaving any edge puts the object on the opposite one: at x 10 the step gives -10, which is
    // reset to kScreenWidth.
    if (SuperObjectX > kScreenWidth) PlayerModule::SuperObjectX = 0;
    if (SuperObjectX < 0) PlayerModule::SuperObjectX = kScreenWidth;
    if (SuperObjectY > kScreenHeight) PlayerModule::SuperObjectY = 0;
    if (SuperObjectY < 0) PlayerModule::SuperObjectY = kScreenHeight;
}

void Coins() {
    if (!IsTrue(CoinMode)) return;
    using namespace VSCoin;
    // CoinSpin picks the sheet column: 3 gives 64, 2 or 4 give 32, and anything else gives 0.
    const int cellX = CoinSpin == 3 ? 64 : (CoinSpin == 2 || CoinSpin == 4) ? 32 : 0;
    // CoinCount is an inclusive last index, capped at kMaxCoins entries, and taken coins are
    // skipped.
    for (int k = 0; k <= CoinCount && k < kMaxCoins; ++k)
        if (!IsTrue(CoinTaken[k])) BlitKeyed(SurfCoin, 0, cellX, 0, 32, 32, CoinX[k], CoinY[k]);
}

void Creature() {
    if (!IsTrue(CreatureStruck)) {
        DrawCreatureLeap();
        return;
    }
    // A white fill on struck frames 1 and 3 gives two flashes, with the creature drawn on top.
    if (CreatureStruckFrame == 1 || CreatureStruckFrame == 3)
        ddFillRect(0, 0, 0, kScreenWidth, kScreenHeight, ddColor(0xFFFFFF));
    // Past frame 90 the creature shows the last cell; before that, the blink flag picks between
    // the other two.
    const int cellX = CreatureStruckFrame > 90 ? 320 : IsTrue(CreatureBlink) ? 256 : 192;
    BlitKeyed(SurfTukkomi2, 0, cellX, 0, 64, 64, CreatureX, CreatureY);
}

// Draws one 32x64 cell and, where it crosses a screen edge, a second copy shifted by the screen
// width. So a fighter at x -10 also shows at kScreenWidth - 10.
void FighterCopy(int32_t sheet, double cx, double cy, double x, double y) {
    BlitKeyed(sheet, 0, cx, cy, 32, 64, x, y);
    if (x < 0) BlitKeyed(sheet, 0, cx, cy, 32, 64, x + kScreenWidth, y);
    if (x + 32 > kScreenWidth) BlitKeyed(sheet, 0, cx, cy, 32, 64, x - kScreenWidth, y);
}

void ForegroundPieces() {
    // While any fighter's super is armed, no foreground pieces are drawn.
    for (int i = 0; i < kSlots; ++i)
        if (IsTrue(SuperArmed[i])) return;
    if (StageNumber == kStageNightPit || StageNumber == kStageDayBlocks) {
        const bool night = StageNumber == kStageNightPit;
        // Night pit and day blocks share one layout; day blocks take the next sheet column and sit
        // 2 pixels higher.
        const int a = night ? 0 : 128, b = night ? 0 : 2;
        BlitKeyed(SurfHAIKEI, 0, a, 192, 128, 64, 192, 449 - b);
        BlitKeyed(SurfHAIKEI, 0, a, 192, 128, 64, 320, 449 - b);
        BlitOpaque(SurfHAIKEI, 0, a, 160, 128, 32, 448, 448);
        BlitOpaque(SurfHAIKEI, 0, a, 160, 128, 32, 64, 448);
    } else if (StageNumber == kStageDaySea) {
        for (int x = 0; x <= kScreenWidth; x += 128)
            BlitKeyed(SurfHAIKEI, 0, 128, 192, 128, 64, x, 447);
    }
}

// Magnifies a 128x96 region near the target fighter to the whole screen, so it must run after
// everything it is to enlarge has been drawn.
void HitZoom() {
    if (ZoomTimer == 0) return;
    // A target out of range falls back to slot 0.
    const int t = ZoomTarget < kSlots ? ZoomTarget : 0;
    ZoomX = PosX[t] - 48;
    ZoomY = static_cast<int16_t>(PosY[t] - 16);
    // The region is clamped so it stays on the screen.
    if (ZoomX < 0) ZoomX = 0;
    if (ZoomY < 0) ZoomY = 0;
    if (ZoomX + 128 > kScreenWidth) ZoomX = 512;
    if (ZoomY + 96 > kScreenHeight) ZoomY = 352;
    if (ZoomTimer >= 1)
        BlitFX(ddGetBackSurface(), 0, ZoomX, ZoomY, 128, 96, kScreenWidth, kScreenHeight, 0, 0, 0);
    // The timer runs 1, 2, 3, 4 and then back to 0, so a zoom started at 1 lasts four frames.
    ZoomTimer = ZoomTimer == 4 ? 0 : ZoomTimer + 1;
}

// Painter's order: each layer covers the ones before it. The pause and restart pictures come after
// the zoom, so they are never magnified.
void ComposeFrame() {
    Background();
    SuperBackdrops();
    DrawScenery();
    DrawHud();
    ThrownObject();
    Coins();
    Creature();
    DrawFighters();
    DrawIntroMessages();
    DrawResultBanners();
    ForegroundPieces();
    HitZoom();
    if (IsTrue(Paused)) BlitKeyed(SurfCHR_2, 0, 128, 448, 291, 72, 170, 180);
    if (IsTrue(RestartRound)) BlitKeyed(SurfNEW, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
    // Presenting here makes each ComposeFrame call one visible frame.
    ddUpdateWindow(0);
}

// The scenery rows (large and small pieces) of a stage, or null when it has none.
const int* SceneryRows(int stage) {
    // Static arrays keep the returned pointer valid. Each holds four rows shared by the large and
    // the small pieces.
    static constexpr int kPitAndSeaRows[4] = {110, 155, 40, 195};
    static constexpr int kBlocksAndGroundRows[4] = {280, 120, 75, 205};
    static constexpr int kPillarRows[4] = {210, 120, 75, 205};
    switch (stage) {
        case kStageNightPit:
        case kStageDaySea: return kPitAndSeaRows;
        case kStageDayBlocks:
        case kStageDayGround: return kBlocksAndGroundRows;
        case kStagePillar: return kPillarRows;
        default: return nullptr;
    }
}

}  // namespace

void DrawCreatureLeap() {
    // CreatureJump of 18 or more picks 128, 16 and 17 pick 64, 1 to 15 pick 0, and 0 or less draws
    // nothing.
    const int cellX = CreatureJump >= 18   ? 128
                      : CreatureJump >= 16 ? 64
                      : CreatureJump >= 1  ? 0
                                           : -1;
    if (cellX >= 0) BlitKeyed(SurfTukkomi2, 0, cellX, 0, 64, 64, CreatureX, CreatureY);
}

void DrawFighterBody(int i) {
    if (IsTrue(Out[i])) return;
    // In the special round, slot 1 draws from the other sheet and without the blink offset.
    const bool special = i == 1 && IsTrue(SpecialRound);
    const int32_t sheet = special ? SurfTukkomiSheet : SurfCharSheet;
    const double cy = special ? CellY[i] : CellY[i] + BlinkOffset[i];
    FighterCopy(sheet, CellX[i], cy, PosX[i], PosY[i]);
    if (Traits(Character[i]).afterImages && IsTrue(SuperArmed[i]))
        for (int k = 3; k >= 0; --k)
            BlitKeyed(sheet, 0, CellX[i], cy, 32, 64, TrailX[i][k], TrailY[i][k]);
}

void DrawFighters() {
    // PlayerCountIdx is the last slot's index, so the loop runs through it, kept within kSlots.
    for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i) {
        DrawFighterBody(i);
        DrawFighterEffects(i);
    }
}

void FlashFrame(int32_t rgb) {
    ddFillRect(0, 0, 0, kScreenWidth, kScreenHeight, ddColor(rgb));
    ddUpdateWindow(0);
}

void DrawScenery() {
    if (StageNumber == kStageNightSky) {
        for (int cellX : {0, 32}) {
            // Two cells are drawn at fresh random places on every frame rather than moved.
            const double x = static_cast<int>(Rnd() * 620 + 1);
            const double y = static_cast<int>(Rnd() * kScreenHeight + 1);
            BlitKeyed(SurfHAIKEI, 0, cellX, 292, 32, 32, x, y);
        }
        return;
    }
    // The step is worked out in double precision and the position stored back as Single.
    const double d = TimeOfDaySeconds() % 10;
    for (int i = 0; i <= 10; ++i) {
        SceneryX[i] = static_cast<float>(SceneryX[i] - (i <= 4 ? 1 + d / 10 : 0.5));
        // A piece past the left edge is set to kScreenWidth minus its position: -0.5 becomes
        // kScreenWidth + 0.5.
        if (SceneryX[i] < 0) SceneryX[i] = kScreenWidth - SceneryX[i];
    }
    // Positions move on every stage but are drawn only where SceneryRows has rows.
    const int* rows = SceneryRows(StageNumber);
    if (!rows) return;
    const int y0 = StageNumber == kStageNightPit ? 260 : 228;
    // Small pieces take positions 4 to 7 and large ones 0 to 3, each pair sharing a row.
    for (int j = 0; j < 4; ++j) BlitKeyed(SurfHAIKEI, 0, 64, y0, 32, 32, SceneryX[4 + j], rows[j]);
    for (int j = 0; j < 4; ++j) BlitKeyed(SurfHAIKEI, 0, 0, y0, 64, 32, SceneryX[j], rows[j]);
}

void DrawBattlefield() {
    // Draws, waits a frame and pumps events, repeating while Paused is still set after a redraw.
    for (;;) {
        ComposeFrame();
        if (!IsTrue(Paused)) break;
        SUPER_MODULE::WaitMs(FrameDelay);
        DoEvents();
    }
    // HitZoom has just moved ZoomTimer from 1 to 2, so the first zoomed frame is held an extra 50
    // ms.
    if (ZoomTimer == 2) SUPER_MODULE::WaitMs(50);
}

}  // namespace Main_Module
