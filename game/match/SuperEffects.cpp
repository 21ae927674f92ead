// The super moves on screen: the cut-in, seven-star, diver and shard sequences, the effect
// layer of characters 0, 2, 3, 7 and 10, and the strike flash.
#include "match/SuperEffects.h"

#include <cstdint>

#include "common/Flag.h"
#include "common/Random.h"
#include "common/Rounding.h"
#include "common/Screen.h"
#include "common/SuperModule.h"
#include "contract/Cells.h"
#include "fighters/Characters.h"
#include "fighters/FighterRecord.h"
#include "lumablit.h"
#include "match/DrawBattlefield.h"
#include "pictures/BlitHelpers.h"
#include "pictures/Surfaces.h"
#include "platform/window.h"
#include "sound/SoundBank.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

namespace Main_Module {

namespace {

using namespace PlayerModule;
using namespace Main2;
using Lumablit_Declarations_Test::BlitKeyed;
using Lumablit_Declarations_Test::BlitOpaque;

constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0x0000FF;
constexpr int kHyperFrames = 17, kSichiseiFrames = 38, kKamikazeFrames = 35, kTendonFrames = 30;

using Cell = contract::Rect;

void Fill(int32_t rgb) { ddFillRect(0, 0, 0, kScreenWidth, kScreenHeight, ddColor(rgb)); }

void WholeScreen(int32_t surface) {
    BlitOpaque(surface, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
}

// FrameDelay times factor, as a whole number of milliseconds.
void WaitFrames(double factor) { SUPER_MODULE::WaitMs(RoundHalfEven(FrameDelay * factor)); }

// Frames from SequenceFrame up to count - 1: draw and present, DoEvents, wait.
void RunFrames(int count, void (*frame)(), double waitFactor) {
    while (SequenceFrame < count) {
        frame();
        SequenceFrame += 1;
        DoEvents();
        WaitFrames(waitFactor);
    }
}

// Burst frame k of SurfFlash (0..3), placed so that it centres on fighter slot.
void Burst(int k, int slot) {
    static constexpr int kLeft[4] = {320, 304, 304, 306};
    BlitKeyed(SurfFlash, 0, kScreenWidth * k, 0, kScreenWidth, kScreenHeight, PosX[slot] - kLeft[k],
              PosY[slot] - 208);
}

// The bolt of cut-in frame a: its SurfLightning cell and x, or false on frames without it.
// The growing stages stand where they are drawn; the two halves are shown at the left edge.
bool LightningCell(int a, Cell& cell, int& x) {
    static constexpr int kStageOfFrame[11] = {-1, -1, 0, 1, 2, 3, 4, -1, 5, 4, 5};
    if (a < 0 || a >= 11 || kStageOfFrame[a] < 0) return false;
    const int stage = kStageOfFrame[a];
    cell = contract::kBoltStages[stage];
    x = stage < contract::kBoltGrowingStages ? cell.x : 0;
    return true;
}

// The seven-star pieces, each shown from its first frame on, and the frames that flash.
void SevenStars(int a) {
    struct Piece {
        int from;
        Cell cell;
        int x, y;
    };
    static constexpr Piece kPieces[5] = {{2, {0, 0, 143, 157}, 463, 50},
                                         {5, {143, 0, 133, 157}, 463, 230},
                                         {13, {276, 0, 136, 157}, 60, 0},
                                         {17, {421, 0, 149, 157}, 60, 157},
                                         {20, {561, 0, 162, 157}, 50, 304}};
    if (a == 0) Fill(kRed);
    for (const Piece& p : kPieces) {
        if (a >= p.from)
            BlitKeyed(SurfSICHISEI, 0, p.cell.x, p.cell.y, p.cell.w, p.cell.h, p.x, p.y);
        if (a == p.from) PlaySound(kSoundPunch);
    }
    if (a == 30) {
        Fill(kWhite);
        PlaySound(kSoundZap);
    }
    if (a == 32 || a == 34 || a == 36) Fill(kWhite);
}

// The diver's pose of frame a (0..24), each held from its first frame to the next one's.
void DiverPose(int a) {
    struct Pose {
        int from, sx, w, x;
    };
    static constexpr Pose kPoses[8] = {{0, 0, 209, 240},    {4, 209, 231, 220}, {7, 440, 257, 220},
                                       {10, 697, 89, 295},  {13, 0, 209, 220},  {16, 209, 231, 220},
                                       {19, 786, 192, 220}, {22, 978, 197, 220}};
    const Pose* pose = &kPoses[0];
    for (const Pose& p : kPoses)
        if (a >= p.from) pose = &p;
    BlitOpaque(SurfKamikaze0, 0, pose->sx, 0, pose->w, 237, pose->x, 122);
    if (a == pose->from) PlaySound(kSoundPunch);
}

void Flip(Flag& toggle) { toggle = IsTrue(toggle) ? False : True; }

// Character 3: the beam column from the fighter's row up.
void BeamColumn(int i) {
    for (int y = 0; y <= 448; y += 64)
        BlitOpaque(SurfCharSheet, 0, 832, 0, 32, 64, BeamX[i], PosY[i] - y);
}

// Character 0: a flickering pillar three cells wide over the fighter.
void RisingPillar(int i) {
    Flip(FlickerToggle[i]);
    const int q = IsTrue(FlickerToggle[i]) ? 768 : 864;
    for (int y = 0; y <= 448; y += 64) {
        BlitOpaque(SurfCharSheet, 0, q, 0, 32, 64, PosX[i] - 32, PosY[i] - y);
        BlitOpaque(SurfCharSheet, 0, q + 32, 0, 32, 64, PosX[i] + 32, PosY[i] - y);
        BlitOpaque(SurfCharSheet, 0, q, 0, 64, 64, PosX[i] - 16, PosY[i] - y);
    }
}

// Character 10: a beam rising at 45 degrees on the SuperFacing side.
void DiagonalBeam(int i) {
    Flip(FlickerToggle[i]);
    const bool on = IsTrue(FlickerToggle[i]), right = IsTrue(SuperFacing[i]);
    static constexpr int kRight[2][3][2] = {{{960, 32}, {992, 0}, {992, 32}},
                                            {{1088, 0}, {1024, 0}, {1120, 0}}};
    static constexpr int kLeft[2][3][2] = {{{1024, 32}, {928, 0}, {928, 32}},
                                           {{1152, 0}, {960, 0}, {1056, 0}}};
    const auto& cells = right ? kRight[on] : kLeft[on];
    for (int j = 0; j <= 640; j += 32) {
        const double x = right ? PosX[i] + j : PosX[i] - j;
        for (int c = 0; c < 3; ++c)
            BlitKeyed(SurfCharSheet, 0, cells[c][0], cells[c][1], 32, 32, x + 32 * (c - 1),
                      PosY[i] + 32 - j);
    }
}

// Character 2: tall pillars along the SuperFacing side and three pieces on the fighter.
void PillarRow(int i) {
    Flip(FlickerToggle[i]);
    const bool on = IsTrue(FlickerToggle[i]), right = IsTrue(SuperFacing[i]);
    const int p = on ? 1248 : 1216, q = on ? 1184 : 1152, u = on ? 1120 : 1088,
              v = on ? 1152 : 1056;
    const int r = right ? 384 : 256, t = right ? 160 : 32, s = right ? 1 : -1;
    for (int j = 32; j <= 640; j += 32)
        BlitKeyed(SurfCharSheet, 0, p, 0, 32, 128, PosX[i] + s * j, PosY[i] - 32);
    // The pieces lie at the same place at every step of the row, clear of its pillars.
    BlitKeyed(SurfCharSheet, 0, q, r, 32, 32, PosX[i], PosY[i]);
    BlitKeyed(SurfCharSheet, 0, u, t, 32, 32, PosX[i], PosY[i] - 32);
    BlitKeyed(SurfCharSheet, 0, v, t, 32, 32, PosX[i], PosY[i] + 64);
}

// Character 7: a row of bursts at the fighter's height on the side it faces.
void BurstRow(int i) {
    Flip(FlickerToggle[i]);
    const int q = IsTrue(FlickerToggle[i]) ? 832 : 768;
    const bool right = IsTrue(FacingRight[i]);
    for (int x = 32; x <= 608; x += 64)
        BlitKeyed(SurfCharSheet, 0, q, 192, 64, 64, right ? PosX[i] + x : PosX[i] - 32 - x,
                  PosY[i]);
}

// The effect layer of the fighter's character, within its SuperFrame range.
void DrawEffectLayer(int i) {
    using Layer = PlayerModule::EffectLayer;
    const PlayerModule::Effect& e = Traits(Character[i]).effect;
    if (SuperFrame[i] < e.first || SuperFrame[i] > e.last) return;
    switch (e.layer) {
        case Layer::BeamColumn: BeamColumn(i); break;
        case Layer::RisingPillar: RisingPillar(i); break;
        case Layer::DiagonalBeam: DiagonalBeam(i); break;
        case Layer::PillarRow: PillarRow(i); break;
        case Layer::BurstRow: BurstRow(i); break;
        case Layer::None: break;
    }
}

// The countdown a hit starts at 5: nothing, then bursts 2, 1, 3, 3 of SurfFlash; the count
// of 3 holds the game for a second.
void StrikeFlashStep(int i) {
    const int s = StrikeFlash[i];
    if (s == 0) return;
    if (s == 4) PlaySound(kSoundCrack);
    if (s == 3) {
        PlaySound(kSoundBurst);
        SUPER_MODULE::WaitMs(1000);
    }
    if (s <= 4) Burst(s == 4 ? 2 : s == 3 ? 1 : 3, i);
    PlayerModule::StrikeFlash[i] = static_cast<uint8_t>(s - 1);
}

}  // namespace

void HyperFrame(int slot) {
    const int a = SequenceFrame;
    WholeScreen(SurfHyperCOMBOBACK);
    DrawFighters();
    if (a == 0 || a == 7) Fill(kWhite);
    if (a == 0) PlaySound(kSoundCrack);
    Cell cell{};
    int x = 0;
    if (LightningCell(a, cell, x))
        BlitKeyed(SurfLightning, 0, cell.x, cell.y, cell.w, cell.h, x, 0);
    if (a >= 11) Burst(a <= 12 ? 0 : a == 13 ? 1 : a == 14 ? 2 : 3, slot);
    if (a == 11) PlaySound(kSoundBurst);
    ddUpdateWindow(0);
}

void HyperSequence(int slot) {
    for (;;) {
        WaitFrames(1.5);
        HyperFrame(slot);
        if (SequenceFrame >= kHyperFrames - 1) {
            if (!(IsTrue(SpecialRound) && slot == 1)) PlayerModule::Gauge[slot] = 0;
            SequenceFrame = 0;
            PlayerModule::GaugeFullSounded[slot] = False;
            return;
        }
        SequenceFrame += 1;
        DoEvents();
    }
}

void SichiseiFrame() {
    WholeScreen(SurfHyperCOMBOBACK);
    DrawCreatureLeap();
    for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i) {
        DrawFighterBody(i);
        if (i == 0) SevenStars(SequenceFrame);
    }
    ddUpdateWindow(0);
}

void SichiseiSequence(int slot) {
    PlayerModule::CellX[slot] = 256 + 32 * slot;
    PlayerModule::CellY[slot] = IsTrue(FacingRight[slot]) ? 448 : 320;
    PlayerModule::PosX[slot] += IsTrue(FacingRight[slot]) ? 30 : -30;
    RunFrames(kSichiseiFrames, &SichiseiFrame, 1.5);
    PlaySound(kSoundMagicBlast);
    PlaySound(kSoundHeavyLanding);
    PlayerModule::VelX[slot] = 0;
    SequenceFrame = 0;
}

void KamikazeFrame() {
    const int a = SequenceFrame;
    Fill(kBlack);
    if (a <= 24) DiverPose(a);
    if (a == 25) Fill(kWhite);
    if (a >= 26) WholeScreen(SurfKamikaze1);
    if (a == 26) PlaySound(kSoundPunch);
    ddUpdateWindow(0);
}

void KamikazeSequence() {
    Fill(kWhite);
    ddUpdateWindow(0);
    WaitFrames(1);
    RunFrames(kKamikazeFrames, &KamikazeFrame, 2);
    PlaySound(kSoundHeavyLanding);
    SequenceFrame = 0;
}

void TendonFrame() {
    const int a = SequenceFrame;
    if (a >= 3 && a % 2 == 1) {
        PlaySound(kSoundBalloonLost);
        Fill(kBlack);
    } else {
        Fill(kWhite);
    }
    for (int sx = 0; sx <= kScreenWidth; sx += 128)
        for (int sy = 0; sy <= 384; sy += 128) {
            const int x = static_cast<int>(Rnd() * kScreenWidth);
            const int y = static_cast<int>(Rnd() * kScreenHeight);
            BlitKeyed(SurfTENDON2, 0, sx, sy, 128, 128, x, y);
        }
    ddUpdateWindow(0);
    if (a == 0) PlaySound(kSoundDramaticHit);
}

void TendonSequence(int slot) {
    Randomize();
    RunFrames(kTendonFrames, &TendonFrame, 1);
    PlayerModule::VelX[slot] = 0;
    PlayerModule::SuperFrame[slot] = 30;
    SequenceFrame = 0;
}

void DrawFighterEffects(int slot) {
    if (SuperCooldown[slot] == 0 && IsTrue(SuperArmed[slot])) DrawEffectLayer(slot);
    StrikeFlashStep(slot);
}

}  // namespace Main_Module
