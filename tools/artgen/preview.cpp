#include "preview.h"

#include <algorithm>
#include <initializer_list>

#include "font.h"
#include "picture.h"
#include "pngout.h"

namespace art {
namespace {

// A keyed copy (what the game's keyed blit does), key = the colour given.
void Keyed(Canvas& dst, const Canvas& src, Rect from, int x, int y, uint8_t key) {
    dst.Blit(src, from, x, y, false, key);
}

// A cell copied to a fixed place of a frame.
struct Placement {
    Rect from;
    int x, y;
};

void KeyedAll(Canvas& dst, const Canvas& src, std::initializer_list<Placement> rows, uint8_t key) {
    for (const Placement& p : rows) Keyed(dst, src, p.from, p.x, p.y, key);
}

Canvas Backdrop() {
    Canvas f(640, 480, pal::SkyDay[5]);
    f.GradientV({0, 0, 640, 440}, pal::SkyDay, 2, 7);
    f.GradientV({0, 440, 640, 40}, pal::Sea, 5, 2);
    return f;
}

// The pictures the composed frames copy from.
struct Sources {
    Canvas sheet, vsSheet, chr2, creature, coin;
};

constexpr uint8_t kKey = pal::KeyChar;

// Every body cell of every slot, both facings and the blink frame.
void WritePoses(const Sources& src, const std::string& dir) {
    Canvas f = Backdrop();
    for (int s = 0; s < 4; ++s) {
        int B = 192 * s;
        for (int i = 0; i < 6; ++i)
            for (int row = 0; row < 4; ++row) {
                int cy = row * 64;  // 0 two balloons, 64 one, 128 / 192 the same facing right
                Keyed(f, src.sheet, {B + 32 * i, cy, 32, 64}, 8 + i * 34 + (s % 2) * 316,
                      4 + (s / 2) * 236 + row * 58, kKey);
            }
    }
    DrawText(f, 4, 468, "stand walk walk flap flap glide / two balloons, one, facing right x2",
             pal::White, {.outline = pal::Black});
    WritePng(f, dir + "/frame-poses.png", 2);
}

// A 32x64 sheet cell whose x moves by dx from one slot to the next.
struct SlotCell {
    int x, dx, y;
    Rect Of(int slot) const { return {x + dx * slot, y, 32, 64}; }
};

// Each slot's row after its hurt and fall cells: the blink frame of the stand cell, then the
// super poses.
constexpr SlotCell kSlotRow[] = {{0, 192, 512},  {256, 96, 256}, {288, 96, 256},  {320, 96, 256},
                                 {256, 32, 320}, {768, 32, 256}, {768, 64, 320},  {800, 64, 320},
                                 {896, 32, 64},  {1088, 32, 64}, {1024, 32, 256}, {384, 64, 320},
                                 {416, 64, 320}};
// The further super poses, in a group per slot along y 290.
constexpr SlotCell kSlotGroup[] = {
    {640, 32, 320}, {640, 32, 256}, {896, 32, 256}, {1056, 64, 320}, {896, 32, 384}};

// Row s: hurt (three cells), fall (two cells), then kSlotRow, 34 apart.
void SlotMoves(Canvas& f, const Canvas& sheet, int s) {
    const int hurtX[4] = {32, 0, 96, 64}, fallX[4] = {192, 128, 128, 192},
              fallY[4] = {288, 288, 352, 352};
    int y = 4 + s * 70, x = 4;
    auto put = [&](Rect from) {
        Keyed(f, sheet, from, x, y, kKey);
        x += 34;
    };
    for (int hy : {256, 320, 384}) put({hurtX[s], hy, 32, 64});
    put({fallX[s], fallY[s], 32, 64});
    put({fallX[s] + 32, fallY[s], 32, 64});
    for (const SlotCell& c : kSlotRow) put(c.Of(s));
}

// The special opponent, its mirror, the creature and the coins.
void OpponentMoves(Canvas& f, const Sources& src) {
    for (int i = 0; i < 10; ++i) {
        Keyed(f, src.vsSheet, {32 * i, 0, 32, 64}, 4 + 34 * i, 360, pal::KeyVS);
        Keyed(f, src.vsSheet, {32 * i, 64, 32, 64}, 4 + 34 * i, 416, pal::KeyVS);
    }
    KeyedAll(f, src.vsSheet, {{{0, 128, 32, 64}, 350, 360}, {{0, 256, 32, 64}, 384, 360}},
             pal::KeyVS);
    for (int i = 0; i < 6; ++i)
        Keyed(f, src.creature, {64 * i, 0, 64, 64}, 360 + (i % 3) * 66, 400 + (i / 3) * 40 - 20,
              kKey);
    for (int i = 0; i < 3; ++i) Keyed(f, src.coin, {32 * i, 0, 32, 32}, 560 + 24 * i, 440, kKey);
}

// Hurt, falls, blink and the super poses (sheet coordinates).
void WriteMoves(const Sources& src, const std::string& dir) {
    Canvas f = Backdrop();
    for (int s = 0; s < 4; ++s) SlotMoves(f, src.sheet, s);
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < int(std::size(kSlotGroup)); ++i)
            Keyed(f, src.sheet, kSlotGroup[i].Of(s), 4 + 174 * s + 34 * i, 290, kKey);
    KeyedAll(f, src.sheet, {{{1024, 64, 32, 64}, 560, 360}, {{1056, 64, 32, 64}, 600, 360}}, kKey);
    OpponentMoves(f, src);
    WritePng(f, dir + "/frame-moves.png", 2);
}

// Super 0: the pillar round the fighter at (60, 380).
void Pillar(Canvas& f, const Canvas& sheet) {
    const int px = 60, py = 380;
    for (int y = 0; y <= 448; y += 64) {
        f.Blit(sheet, {768, 0, 32, 64}, px - 32, py - y);
        f.Blit(sheet, {800, 0, 32, 64}, px + 32, py - y);
        f.Blit(sheet, {768, 0, 64, 64}, px - 16, py - y);
    }
    Keyed(f, sheet, {288, 256, 32, 64}, px, py, kKey);
}

// Super 3: the beam column at x 170 beside its fighter.
void BeamColumn(Canvas& f, const Canvas& sheet) {
    const int py = 380;
    for (int y = 0; y <= 448; y += 64) f.Blit(sheet, {832, 0, 32, 64}, 170, py - y);
    Keyed(f, sheet, {416, 320, 32, 64}, 250, py, kKey);
}

// One of the diagonal beam's cells per step: the sheet cell, its x at the first step and the
// way it runs (+1 right, -1 left).
struct BeamCell {
    Rect from;
    int x, dir;
};
// Facing right from (260, 250), then facing left from (600, 250).
constexpr BeamCell kDiagonalBeam[] = {
    {{960, 32, 32, 32}, 260 - 32, 1}, {{992, 0, 32, 32}, 260, 1},
    {{992, 32, 32, 32}, 260 + 32, 1}, {{1152, 0, 32, 32}, 600 - 32, -1},
    {{960, 0, 32, 32}, 600, -1},      {{1056, 0, 32, 32}, 600 + 32, -1}};

// Super 10: the two diagonal beams and their fighters.
void DiagonalBeams(Canvas& f, const Canvas& sheet) {
    const int Y = 250;
    for (int j = 0; j <= 640; j += 32)
        for (const BeamCell& b : kDiagonalBeam)
            Keyed(f, sheet, b.from, b.x + b.dir * j, Y + 32 - j, kKey);
    KeyedAll(f, sheet, {{{1056, 448, 32, 64}, 260, 250}, {{1248, 320, 32, 64}, 600, 250}}, kKey);
}

// Super 2: the wall to the left from (560, 300), toggle off.
void Wall(Canvas& f, const Canvas& sheet) {
    const int X
    = 560, Y = 300;
    for (int j = 32; j <= 640; j += 32) Keyed(f, sheet, {1216, 0, 32, 128}, X - j, Y - 32, kKey);
    KeyedAll(f, sheet,
             {{{1088 + 64, 64, 32, 64}, X, Y},
              {{1152, 256, 32, 32}, X, Y},
              {{1088, 32, 32, 32}, X, Y - 32},
              {{1056, 32, 32, 32}, X, Y + 64}},
             kKey);
}

// Super 7: the explosions to the right from (300, 120).
void Explosions(Canvas& f, const Canvas& sheet) {
    const int X
    = 300, Y = 120;
    Keyed(f, sheet, {800 + 64, 448, 32, 64}, X, Y, kKey);
    for (int x = 32; x <= 608; x += 64) Keyed(f, sheet, {768, 192, 64, 64}, X + x, Y, kKey);
}

// The effect layer as the renderer draws it.
void WriteEffects(const Sources& src, const std::string& dir) {
    Canvas f = Backdrop();
    Pillar(f, src.sheet);
    BeamColumn(f, src.sheet);
    DiagonalBeams(f, src.sheet);
    Wall(f, src.sheet);
    Explosions(f, src.sheet);
    WritePng(f, dir + "/frame-effects.png", 2);
}

// One fighter's part of the status strip: where its pieces go and what it shows.
struct HudPanel {
    int labelX, gaugeX, livesX, winsX;
    int stock, gauge, wins;
};
constexpr HudPanel kHudPanels[4] = {{22, 3, 60, 0, 3, 100, 7},
                                    {170, 150, 210, 147, 6, 55, 2},
                                    {317, 298, 357, 357, 0, 20, 0},
                                    {467, 448, 507, 507, 12, 0, 11}};

// Fighter i's gauge and lives (or the out mark) and win marks.
void HudPanelOf(Canvas& f, const Canvas& chr2, int i) {
    const HudPanel& p = kHudPanels[i];
    f.Blit(chr2, {384, 0, 106, 18}, p.gaugeX + 17, 22);
    f.Blit(chr2, {384, 18, p.gauge, 12}, p.gaugeX + 20, 25);
    if (p.stock == 0) {
        Keyed(f, chr2, {0, 96, 128, 32}, p.livesX + 5, -3, kKey);
        return;
    }
    int n = std::min(p.stock, 8);
    for (int k = 0; k < n; ++k)
        Keyed(f, chr2, {32 * i, 0, 32, 32}, p.livesX + 20 + 20 * (k % 4), -5 + 20 * (k / 4), kKey);
    for (int q = 0; q * 5 <= p.wins; ++q)
        for (int k = 0; k < std::min(p.wins - 5 * q, 5); ++k)
            Keyed(f, chr2, {32 * i, 448, 32, 32}, p.winsX + 20 + 20 * k, 39 + 15 * q + 60, kKey);
}

// The HUD of four fighters and the banners.
void WriteHud(const Sources& src, const std::string& dir) {
    Canvas f = Backdrop();
    for (int i = 0; i < 4; ++i)
        Keyed(f, src.chr2, {128 + 64 * i, 0, 64, 32}, kHudPanels[i].labelX, -5, kKey);
    for (int i = 0; i < 4; ++i) HudPanelOf(f, src.chr2, i);
    KeyedAll(f, src.chr2,
             {{{0, 160, 256, 64}, 200, 110},
              {{0, 32, 128, 64}, 60, 152},
              {{320, 96, 192, 64}, 200, 215},
              {{180, 335, 300, 52}, 170, 290},
              {{128, 448, 291, 72}, 170, 360}},
             kKey);
    // Entry marks as the entry screen places them: fighter 2's mark is read from y 192, 3's from 128.
    const int markY[4] = {0, 64, 192, 128};
    for (int s = 0; s < 4; ++s)
        Keyed(f, src.chr2, {512, markY[s], 64, 64}, 573, 224 + 64 * s, kKey);
    WritePng(f, dir + "/frame-hud.png", 2);
}

}  // namespace

Canvas RenderNamed(const std::string& name, bool* ok) {
    const Picture* p = FindPicture(name);
    if (!p) {
        *ok = false;
        return Canvas(1, 1, pal::Black);
    }
    return Render(*p);
}

Canvas ComposeCharSheet(const Canvas& chr1) {
    Canvas s(1280, 1280, pal::Black);
    for (int band = 3; band >= 0; --band) {
        for (int x = 0; x < 1280; x += 32)
            s.Blit(chr1, {x, 128 * band, 32, 128}, x, 256 * band + 128, true);
        s.Blit(chr1, {0, 128 * band, 1280, 128}, 0, 256 * band);
    }
    return s;
}

Canvas ComposeTukkomiSheet(const Canvas& vs) {
    Canvas s(640, 512, pal::Black);
    s.Blit(vs, {0, 0, 320, 192}, 0, 0);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 320; x += 32)
            s.Blit(vs, {x, 64 * row, 32, 64}, x, 256 + 64 * row, true);
    return s;
}

bool WriteCompositions(const std::string& dir) {
    bool ok = true;
    Canvas chr1 = RenderNamed("CHR_1", &ok), chr2 = RenderNamed("CHR_2", &ok);
    Canvas vs = RenderNamed("Tukkomi_VS", &ok), creature = RenderNamed("Tukkomi2", &ok),
           coin = RenderNamed("Coin", &ok);
    if (!ok) return false;
    const Sources src{ComposeCharSheet(chr1), ComposeTukkomiSheet(vs), std::move(chr2),
                      std::move(creature), std::move(coin)};
    WritePng(src.sheet, dir + "/CharSheet.png");
    WritePng(src.vsSheet, dir + "/TukkomiSheet.png");
    WritePoses(src, dir);
    WriteMoves(src, dir);
    WriteEffects(src, dir);
    WriteHud(src, dir);
    return WriteSuperSequences(dir);
}

}  // namespace art
