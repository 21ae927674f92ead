// CHR_1: the fighter cells of the four slots, their super-move poses and the effect cells.
// BuildSheets mirrors every 32-pixel column of each 128-row band into the band below it, so
// the art faces left; cells that the game reads from a mirrored band are stored mirrored.
// Rows 256..511 are the white-flash copies of rows 0..255 that a blinking fighter shows.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "catalogue.h"
#include "contract/Cells.h"
#include "fighter_kit.h"
#include "picture.h"

namespace {

using art::Canvas;
using art::Rect;
using kit::Pose;

// Indexed by the pose number i in BuildEntries: 0 stand, 1 and 2 walk frames, 3 and 4 flap frames,
// 5 glide. This order must match the pose chosen there for each i.
const char* const kPoseNames[6] = {"stand",        "walk frame 1", "walk frame 2",
                                   "flap frame 1", "flap frame 2", "glide"};
// Indexed by slot; Slot() has no range check, so callers pass only 0..3.
const char* const kSlotNames[4] = {"slot 0 (pilot)", "slot 1 (knight)", "slot 2 (cat girl)",
                                   "slot 3 (robot)"};

// A catalogue cell paired with the routine that paints it. DrawCHR1 skips entries whose draw is
// null, such as the title decorations, which are catalogued but paint nothing.
struct Entry {
    art::Cell cell;
    std::function<void(Canvas&, Rect)> draw;
};

std::string Slot(int s) { return kSlotNames[s]; }

// Appended to the meaning of each cell stored facing left.
const char* const kLeft = ", facing left (the sheet mirrors it for facing right)";

// Copies a drawn 32x64 cell into the picture with every 32-pixel column mirrored in place.
void PutMirrored(Canvas& c, const Canvas& cell, Rect src, int x, int y) {
    c.Blit(cell, src, x, y, true);
}

// The balloon count picks the cell: BuildEntries passes 1 for the kept row and 0 for the none row.
Pose Hurt(int balloons) {
    Pose p{{-6, -6}, {5, -7}, {-2, 8}, {3, 7}};
    p.balloons = balloons;
    p.pop = true;
    p.face = kit::Face::Hurt;
    p.headDy = 1;
    return p;
}

// Frame 0 selects the first limb set; any other value selects the second.
Pose Fall(int frame) {
    Pose p = frame == 0 ? Pose{{-6, -7}, {6, -7}, {-3, 8}, {4, 6}}
                        : Pose{{-8, -2}, {7, -3}, {0, 7}, {2, 9}};
    p.balloons = 0;
    p.face = kit::Face::Hurt;
    return p;
}

// Super-move poses.
Pose Charge() {
    Pose p{{-3, 5}, {3, 5}, {-3, 7}, {3, 7}};
    p.bodyDy = 2;
    p.face = kit::Face::Effort;
    return p;
}
// The frame picks the aura (0 gold, otherwise white) and also becomes the wind value, so only
// frame 1 has wind.
Pose PowerUp(int frame) {
    Pose p{{-7, -11}, {6, -11}, {-2, 9}, {2, 9}};
    p.fist = true;
    p.face = kit::Face::Shout;
    p.aura = frame == 0 ? kit::GoldL : kit::White;
    p.wind = frame;
    return p;
}
Pose Dash() {
    Pose p{{-11, -1}, {6, 2}, {6, 6}, {9, 4}};
    p.headDx = -3;
    p.headDy = 2;
    p.bodyDx = -1;
    p.fist = true;
    p.face = kit::Face::Shout;
    p.wind = 1;
    return p;
}
Pose Uppercut() {
    Pose p{{-7, -13}, {4, 6}, {1, 9}, {3, 8}};
    p.headDy = -1;
    p.fist = true;
    p.face = kit::Face::Shout;
    p.aura = kit::White;
    return p;
}
Pose Crouch() {
    Pose p{{-6, 2}, {-4, 3}, {-3, 6}, {3, 6}};
    p.bodyDy = 3;
    p.face = kit::Face::Effort;
    p.aura = kit::Cyan;
    return p;
}
Pose Recoil(int frame) {
    Pose p{{-10, -1}, {-8, 1}, {3, 8}, {6, 7}};
    p.headDx = 1;
    p.fist = true;
    p.face = kit::Face::Shout;
    p.aura = frame == 0 ? kit::GoldL : kit::RedL;
    p.wind = 1;
    return p;
}
Pose Blast(int frame) {
    Pose p{{-10, 0}, {-9, 2}, {-2, 9}, {4, 8}};
    p.face = kit::Face::Shout;
    p.aura = frame == 0 ? kit::Cyan : kit::White;
    return p;
}
Pose Summon() {
    Pose p{{-7, -12}, {4, 5}, {-1, 9}, {2, 9}};
    p.fist = true;
    p.face = kit::Face::Shout;
    p.aura = kit::Cyan;
    return p;
}
Pose Cast() {
    Pose p{{-10, -2}, {-8, 0}, {-2, 9}, {3, 9}};
    p.face = kit::Face::Shout;
    p.aura = kit::BlueL;
    return p;
}
Pose Stance() {
    Pose p{{-6, -3}, {-2, 0}, {-4, 8}, {4, 8}};
    p.fist = true;
    p.face = kit::Face::Effort;
    p.bodyDy = 1;
    return p;
}
Pose Victory() {
    Pose p{{-7, -12}, {3, 4}, {-1, 9}, {2, 9}};
    p.fist = true;
    p.face = kit::Face::Shout;
    p.aura = kit::GoldL;
    return p;
}
Pose Rampage() {
    Pose p{{-10, -3}, {-9, 0}, {9, 2}, {10, -1}};
    p.headDx = -4;
    p.headDy = 3;
    p.bodyDx = 0;
    p.fist = true;
    p.face = kit::Face::Shout;
    p.aura = kit::RedL;
    p.wind = 1;
    return p;
}
Pose BeamUp() {
    Pose p{{-8, -8}, {-6, -9}, {-2, 9}, {3, 9}};
    p.face = kit::Face::Shout;
    p.aura = kit::Cyan;
    return p;
}

// Draws the fighter with its top-left corner at the cell's corner.
void Fighter(Canvas& c, Rect r, int slot, const Pose& p) { kit::DrawFighter(c, r.x, r.y, slot, p); }

// Speed lines trailing to the back (right) of a cell.
void SpeedLines(Canvas& c, Rect r) {
    // Five lines at cell rows 34, 39, 44, 49 and 54. Odd lines start three pixels further right
    // (column 25 instead of 22) and are steel; even lines are white. All of them run to column 31.
    // Only key pixels are painted, so the fighter stays in front.
    for (int i = 0; i < 5; ++i) {
        int y = r.y + 34 + i * 5, x0 = r.x + 22 + (i % 2) * 3;
        for (int x = x0; x < r.x + 32; ++x)
            if (c.Get(x, y) == kit::Key) c.Set(x, y, i % 2 ? kit::Steel : kit::White);
    }
}

// ---- Effects -------------------------------------------------------------------------------

// Colour of a glowing band: t = 0 at the core, 1 at the rim; hot = fire colours, else ice.
int Glow(double t, bool hot, int x, int y) {
    // Five bands from core to rim. The last ice band is Ink, which every caller in this file
    // replaces with BlueD.
    static const uint8_t fire[5] = {kit::White, kit::GoldL, kit::GoldD, kit::RedL, kit::RedD};
    static const uint8_t ice[5] = {kit::White, kit::Cyan, kit::BlueL, kit::BlueD, kit::Ink};
    // -1 tells callers to leave the pixel untouched, which keeps it transparent on key-filled
    // canvases.
    if (t >= 1.0) return -1;
    double f = t * 5.0;
    int i = int(f);
    if (i > 4) i = 4;
    double frac = f - i;
    // Pixels near the upper edge of a band move out to the next band when frac*16 exceeds the
    // Bayer entry plus 8. For t = 0.5: f = 2.5, i = 2, frac*16 = 8. The i < 4 guard keeps the
    // index inside the five entries.
    if (i < 4 && frac * 16 > art::kBayer4[y & 3][x & 3] + 8) ++i;  // dithered edge between bands
    return (hot ? fire : ice)[i];
}

// A column of light 64 wide that tiles every 64 rows; opaque, so every pixel is filled.
void Pillar(Canvas& c, Rect r, int phase) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // y/64*2 gives two sine periods over the 64 rows, so row 64 matches row 0 and the cell
            // tiles upward. Phase 1 adds half a turn (pi), which makes it the other toggle frame.
            double a = 2 * M_PI * (y / 64.0 * 2 + phase * 0.5);
            double w = 0.82 + 0.12 * std::sin(a + x * 0.05);
            double t = std::abs(x - 31.5) / 32.0 / w;
            // Clamping below 1 keeps Glow from returning -1, which is what makes the pillar
            // opaque.
            int col = Glow(std::min(t, 0.99), true, x, y);
            // Beyond 0.99, one rim pixel in seven along each diagonal is dark gold; the rest are
            // dark red.
            if (t > 0.99) col = (x + y + phase) % 7 == 0 ? kit::GoldD : kit::RedD;
            c.Set(r.x + x, r.y + y, uint8_t(col));
        }
    // Rising sparks.
    for (int i = 0; i < 6; ++i) {
        // Spark x stays within columns 10..53 and y within rows 0..59, so the second pixel at sy+1
        // still lands inside the 64-row cell.
        int sx = r.x + 10 + (i * 23 + phase * 11) % 44, sy = r.y + (i * 19 + phase * 29) % 60;
        c.Set(sx, sy, kit::White);
        c.Set(sx, sy + 1, kit::GoldL);
    }
}

// A 32-wide beam column that tiles every 64 rows; opaque.
void BeamColumn(Canvas& c, Rect r) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            // A 32-row sine period gives two periods in 64 rows, so the column tiles upward.
            double w = 0.85 + 0.1 * std::sin(2 * M_PI * y / 32.0);
            double t = std::abs(x - 15.5) / 16.0 / w;
            // The rim is painted BlueD directly because Glow would return -1 at t >= 1 and leave
            // holes in an opaque cell.
            int col = t >= 0.99 ? kit::BlueD : Glow(t, false, x, y);
            if (col == kit::Ink) col = kit::BlueD;
            c.Set(r.x + x, r.y + y, uint8_t(col));
        }
}

// One 32x32 piece of the 45-degree beam: piece -1 left, 0 centre, 1 right.
void DiagonalPiece(Canvas& c, int dx, int dy, int piece, bool facingRight, bool alt) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Pieces -1, 0 and 1 map to strip columns -32..-1, 0..31 and 32..63, so the three
            // 32-pixel pieces form one continuous 96-wide beam.
            int sx = x + 32 * piece;  // strip coordinate, centre cell at 0..31
            int xm = facingRight ? sx : 31 - sx;
            // Distance from the anti-diagonal xm + y = 31. In the centre piece facing right, pixel
            // (0,31) gives u = 0, the white core. Pixel (0,0) gives u = 31, so t is about 1.41 and
            // the pixel stays transparent. Any u of 22 or more is left untouched.
            int u = std::abs(xm + y - 31);
            // Dithering uses destination coordinates, so the pattern stays continuous across
            // neighbouring pieces.
            int col = Glow(u / 22.0, alt, dx + x, dy + y);
            if (col == kit::Ink) col = kit::BlueD;
            if (col >= 0) c.Set(dx + x, dy + y, uint8_t(col));
        }
}

// 32x128 slice of the horizontal energy wall; tiles every 32 columns.
void WallPillar(Canvas& c, Rect r, int phase) {
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 32; ++x) {
            // The half-height h swings between 37 and 55 rows. Both sine terms repeat every 32
            // columns, so the slice tiles sideways.
            double h = 46 + 6 * std::sin(2 * M_PI * (x / 32.0 + phase * 0.5)) +
                       3 * std::sin(2 * M_PI * (x / 16.0));
            double t = std::abs(y - 63.5) / h;
            // Phase 1 glows in fire colours and phase 0 in ice colours, the same toggle rule
            // WallOrigin uses.
            int col = Glow(t, phase == 1, x, y);
            if (col == kit::Ink) col = kit::BlueD;
            if (col >= 0) c.Set(r.x + x, r.y + y, uint8_t(col));
        }
}

// The wall's origin at the fighter, 32x128 facing left; the game takes three 32x32 slices.
Canvas WallOrigin(int phase) {
    Canvas o(32, 128, kit::Key);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 32; ++x) {
            // An ellipse centred at column 2, row 63.5, with horizontal radius 30 and vertical
            // radius 50 (phase 0) or 56 (phase 1).
            double ex = (x - 2) / 30.0, ey = (y - 63.5) / (50.0 + 6 * phase);
            double d = std::sqrt(ex * ex + ey * ey);
            // A crescent flare opening to the left.
            double ring = std::abs(d - 0.8) / 0.22;
            int col = Glow(ring, phase == 1, x, y);
            if (col == kit::Ink) col = kit::BlueD;
            if (col >= 0) o.Set(x, y, uint8_t(col));
        }
    return o;
}

// A 64x64 explosion.
Canvas Burst(int phase) {
    Canvas b(64, 64, kit::Key);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double dx = x - 31.5, dy = y - 31.5;
            double a = std::atan2(dy, dx);
            // The rim radius is 24 (phase 0) or 29 (phase 1), made lumpy by a 7-lobe and a 13-lobe
            // wave around the angle.
            double rim =
                (phase == 0 ? 24 : 29) + 4 * std::sin(a * 7 + phase) + 2 * std::sin(a * 13);
            double d = std::sqrt(dx * dx + dy * dy) / rim;
            // Frame 0 glows from the centre outward; frame 1 puts its white core at d = 0.55, so
            // its middle is hollow.
            double t = phase == 0 ? d : std::abs(d - 0.55) / 0.45;  // second frame: a ring
            // Pixels outside the rim stay key, even where the ring formula would give a colour.
            if (d >= 1.0) continue;
            int col = Glow(t, true, x, y);
            if (col >= 0) b.Set(x, y, uint8_t(col));
        }
    if (phase == 1)
        for (int i = 0; i < 10; ++i) {
            // Ten gold sparks 0.63 radians apart, about one full turn, at radius 29 around (32,
            // 32).
            double a = i * 0.63;
            b.Set(32 + int(29 * std::cos(a)), 32 + int(29 * std::sin(a)), kit::GoldL);
        }
    return b;
}

void Fireball(Canvas& c, Rect r) {
    // Diving down: flame trail above, white-hot ball below.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            // The ball is centred at (15.5, 46) with radius 13. Above row 46, the tail widens from
            // 2 pixels at the top to 13 and flickers with a sine term. Below row 46, tail is 9, so
            // only the ball counts.
            double dx = x - 15.5, dy = y - 46.0;
            double ball = std::sqrt(dx * dx + dy * dy) / 13.0;
            double tail = y < 46 ? std::abs(dx) / (2.0 + 11.0 * y / 46.0) +
                                       (46 - y) / 60.0 * std::abs(std::sin(y * 0.4))
                                 : 9;
            double t = std::min(ball, tail);
            int col = Glow(t, true, x, y);
            if (col >= 0) c.Set(r.x + x, r.y + y, uint8_t(col));
        }
    // Gives the drawn flame a dark red outline.
    c.Outline(r, kit::Key, kit::RedD);
}

void FlashStar(Canvas& c, Rect r) {
    // Sixteen rays 22.5 degrees apart around (16, 36), alternately 15 and 9 pixels long. Every
    // fourth ray is white, the rest light gold.
    const int cx = r.x + 16, cy = r.y + 36;
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        int len = i % 2 ? 9 : 15;
        c.Line(cx, cy, cx + int(len * std::cos(a)), cy + int(len * std::sin(a)),
               i % 4 == 0 ? kit::White : kit::GoldL);
    }
    c.FillCircle(cx, cy, 6, kit::White);
    c.Circle(cx, cy, 8, kit::Cyan);
    c.Outline(r, kit::Key, kit::GoldD);
}

// ---- The table -----------------------------------------------------------------------------

// A per-slot cell of a super-move pose: column x0 + step * slot, on row y.
struct SuperPose {
    int x0, step, y;
    const char* meaning;
    bool facingLeft;  // the sheet mirrors it for facing right
    // Plain function pointer; the captureless lambdas in the table convert to it.
    Pose (*pose)();
    bool speedLines;
};

// Slots follow each other step columns apart. Lunge: slot 0 at 256, slot 3 at 352. Step-64 rows
// interleave in pairs: crouch at 768+64s and firing-on at 800+64s share row 192 without
// overlapping.
const SuperPose kSuperPoses[] = {
    {256, 96, 128, ", super 0 charge", false, &Charge, false},
    {288, 96, 128, ", super 0 power-up frame 1", false, [] { return PowerUp(0); }, false},
    {320, 96, 128, ", super 0 power-up frame 2", false, [] { return PowerUp(1); }, false},
    {256, 32, 192, ", lunge (supers 1 and 6, the seven-star pose)", true, &Dash, true},
    {768, 32, 128, ", super 1 rising uppercut", true, &Uppercut, false},
    {768, 64, 192, ", crouch before the blast (supers 2 and 7)", true, &Crouch, false},
    {800, 64, 192, ", super 7 firing, toggle on", true, [] { return Recoil(0); }, false},
    {896, 32, 64, ", super 7 firing, toggle off", true, [] { return Recoil(1); }, false},
    {1088, 32, 64, ", super 2 blasting, toggle off", true, [] { return Blast(0); }, false},
    {1024, 32, 128, ", super 2 blasting, toggle on", true, [] { return Blast(1); }, false},
    {384, 64, 192, ", super 3 summoning", true, &Summon, false},
    {416, 64, 192, ", super 3 casting the beam", true, &Cast, false},
    {640, 32, 192, ", supers 4 and 9 stance", true, &Stance, false},
    {640, 32, 128, ", victory pose (supers 4 and 9 finish, super 15)", true, &Victory, false},
    {896, 32, 128, ", super 5 rampage", true, &Rampage, true},
    {1056, 64, 192, ", super 10 diagonal beam pose", true, &BeamUp, false},
};

// The pose is evaluated once per entry and captured by value together with the speed-line flag, so
// each drawer holds its own copy.
void AddSuperPoses(const auto& add, int s) {
    for (const SuperPose& sp : kSuperPoses) {
        const Pose p = sp.pose();
        const bool lines = sp.speedLines;
        add({sp.x0 + sp.step * s, sp.y, 32, 64},
            Slot(s) + sp.meaning + (sp.facingLeft ? kLeft : ""), [s, p, lines](Canvas& c, Rect r) {
                Fighter(c, r, s, p);
                if (lines) SpeedLines(c, r);
            });
    }
}

// The cells every slot shares: super 8, the beams, walls and explosions.
void AddEffectCells(const auto& add) {
    const std::string L = kLeft;
    // Super 8 turns any fighter into a diving fireball.
    add({1056, 64, 32, 64}, "super 8 ignition flash (every slot)",
        [](Canvas& c, Rect r) { FlashStar(c, r); });
    add({1024, 64, 32, 64}, "super 8 diving fireball (every slot)",
        [](Canvas& c, Rect r) { Fireball(c, r); });

    // Effect cells.
    add({768, 0, 64, 64}, "super 0 light pillar, toggle on (opaque, tiles upward)",
        [](Canvas& c, Rect r) { Pillar(c, r, 0); });
    add({864, 0, 64, 64}, "super 0 light pillar, toggle off (opaque, tiles upward)",
        [](Canvas& c, Rect r) { Pillar(c, r, 1); });
    add({832, 0, 32, 64}, "super 3 beam column (opaque, tiles upward)",
        [](Canvas& c, Rect r) { BeamColumn(c, r); });
    struct Diag {
        int x, y, piece;
        bool right, alt;
    };
    // Twelve pieces: three positions, times two toggles, times two facings. Each piece names its
    // own target cell.
    const Diag diags[12] = {
        {960, 32, -1, true, false},   {992, 0, 0, true, false},  {992, 32, 1, true, false},
        {1088, 0, -1, true, true},    {1024, 0, 0, true, true},  {1120, 0, 1, true, true},
        {1024, 32, -1, false, false}, {928, 0, 0, false, false}, {928, 32, 1, false, false},
        {1152, 0, -1, false, true},   {960, 0, 0, false, true},  {1056, 0, 1, false, true}};
    const char* pieceName[3] = {"left", "middle", "right"};
    // piece + 1 maps -1, 0 and 1 onto the three piece names.
    for (const Diag& d : diags)
        add({d.x, d.y, 32, 32},
            std::string("super 10 beam piece, ") + pieceName[d.piece + 1] + ", toggle " +
                (d.alt ? "on" : "off") + ", facing " + (d.right ? "right" : "left"),
            [d](Canvas& c, Rect r) { DiagonalPiece(c, r.x, r.y, d.piece, d.right, d.alt); });
    add({1216, 0, 32, 128}, "super 2 energy wall, toggle off",
        [](Canvas& c, Rect r) { WallPillar(c, r, 0); });
    add({1248, 0, 32, 128}, "super 2 energy wall, toggle on",
        [](Canvas& c, Rect r) { WallPillar(c, r, 1); });
    struct Slice {
        int x, y, row, phase;
        const char* name;
    };
    // row selects the 32-row slice of the 128-tall origin: 0 above, 32 at and 96 below the
    // fighter. Rows 64..95 are not used.
    const Slice slices[6] = {
        {1152, 128, 32, 0, "at the fighter"},   {1184, 128, 32, 1, "at the fighter"},
        {1088, 32, 0, 0, "above the fighter"},  {1120, 32, 0, 1, "above the fighter"},
        {1056, 32, 96, 0, "below the fighter"}, {1152, 32, 96, 1, "below the fighter"}};
    for (const Slice& sl : slices)
        add({sl.x, sl.y, 32, 32},
            std::string("super 2 wall origin ") + sl.name + ", toggle " +
                (sl.phase ? "on" : "off") + L,
            [sl](Canvas& c, Rect r) {
                // Each slice rebuilds the whole origin and copies only its 32 rows.
                Canvas o = WallOrigin(sl.phase);
                c.Blit(o, {0, sl.row, 32, 32}, r.x, r.y);
            });
    // Explosions at columns 768 and 832, row 64. Each 64-wide burst is stored as two 32-column
    // halves, each mirrored in place, so the sheet's mirroring step turns them back the right way.
    for (int ph = 0; ph < 2; ++ph)
        add({768 + 64 * ph, 64, 64, 64},
            std::string("super 7 explosion, toggle ") + (ph ? "on" : "off") +
                " (read from the mirrored band, stored with each 32-pixel column mirrored)",
            [ph](Canvas& c, Rect r) {
                Canvas b = Burst(ph);
                PutMirrored(c, b, {0, 0, 32, 64}, r.x, r.y);
                PutMirrored(c, b, {32, 0, 32, 64}, r.x + 32, r.y);
            });
}

// The white-flash copies of the two fighter bands, and the cells the title screen borrows.
void AddBlinkAndDecoration(const auto& add) {
    // Blink copies.
    add({0, 256, 1280, 128}, "white flash of rows 0-127 (blinking fighters)",
        [](Canvas& c, Rect r) {
            // Copies from the same canvas, so rows 0..127 must already be drawn. That holds
            // because this function is added last and DrawCHR1 draws in list order.
            c.Blit(c, {0, 0, 1280, 128}, r.x, r.y);
            kit::WhiteFlash(c, r);
        });
    add({0, 384, 1280, 128}, "white flash of rows 128-255 (blinking fighters)",
        [](Canvas& c, Rect r) {
            c.Blit(c, {0, 128, 1280, 128}, r.x, r.y);
            kit::WhiteFlash(c, r);
        });

    // Title-screen decoration reads character-sheet cells wherever it likes.
    struct Deco {
        int x, y;
    };
    const Deco deco[9] = {{160, 128}, {320, 0},   {128, 256}, {448, 0},  {672, 0},
                          {640, 128}, {572, 192}, {1056, 64}, {768, 320}};
    for (const Deco& d : deco) {
        // Sheet rows 256k..256k+127 are band k; the 128 rows below are its mirror.
        int band = d.y / 256, local = d.y % 256;
        int y = band * 128 + (local % 128);
        // With a null drawer the cell is only catalogued. The shared note records that it reuses
        // fighter pixels.
        add({d.x, y, 32, 64},
            "title decoration from sheet (" + std::to_string(d.x) + ", " + std::to_string(d.y) +
                ")",
            nullptr, "the title screen shows whatever fighter cells lie there");
    }
}

std::vector<Entry> BuildEntries() {
    std::vector<Entry> e;
    // Every cell is tagged CHR_1; shared defaults to empty.
    auto add = [&](Rect r, std::string meaning, std::function<void(Canvas&, Rect)> f,
                   std::string shared = "") {
        e.push_back({{"CHR_1", r, std::move(meaning), std::move(shared)}, std::move(f)});
    };
    const std::string L = kLeft;
    for (int s = 0; s < 4; ++s) {
        // Each slot's six 32-pixel poses span 192 columns, so slot 3 starts at column 576.
        const int B = 192 * s;
        // Two balloons fill row 0; one balloon fills row 64.
        for (int b = 2; b >= 1; --b)
            for (int i = 0; i < 6; ++i) {
                // i = 1 and 2 become walk frames 0 and 1, and i = 3 and 4 become flap frames 0 and
                // 1.
                Pose p = i == 0   ? kit::Stand(b)
                         : i <= 2 ? kit::Walk(b, i - 1)
                         : i <= 4 ? kit::Flap(b, i - 3)
                                  : kit::Glide(b);
                add({B + 32 * i, b == 2 ? 0 : 64, 32, 64},
                    Slot(s) + ", " + kPoseNames[i] + (b == 2 ? ", two balloons" : ", one balloon") +
                        L,
                    [s, p](Canvas& c, Rect r) { Fighter(c, r, s, p); });
            }
        add({contract::kHurtX[s], contract::kHurtRowKept, 32, 64},
            Slot(s) + ", hurt, a balloon left" + L,
            [s](Canvas& c, Rect r) { Fighter(c, r, s, Hurt(1)); });
        add({contract::kHurtX[s], contract::kHurtRowNone, 32, 64},
            Slot(s) + ", hurt, no balloons left" + L,
            [s](Canvas& c, Rect r) { Fighter(c, r, s, Hurt(0)); });
        // Death fall, upside down, two frames.
        const int fallX = contract::kFallX[s], fallRow = contract::kFallRow[s];
        for (int f = 0; f < 2; ++f) {
            // Draws the fall pose into a scratch cell, then flips it top to bottom.
            auto draw = [s, f](Canvas& dst, Rect r, bool split) {
                Canvas cell(32, 64, kit::Key), flipped(32, 64, kit::Key);
                kit::DrawFighter(cell, 0, 0, s, Fall(f));
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 32; ++x) flipped.Set(x, y, cell.Get(x, 63 - y));
                // Shift the flipped body down a little so it sits mid-cell.
                Canvas placed(32, 64, kit::Key);
                // Copying the first 56 flipped rows to row 8 drops the last 8 flipped rows, which
                // are the top 8 rows of the original drawing.
                placed.Blit(flipped, {0, 0, 32, 56}, 0, 8);
                if (!split) {
                    dst.Blit(placed, {0, 0, 32, 64}, r.x, r.y);
                } else {
                    dst.Blit(placed, {0, 0, 32, 32}, r.x, r.y);
                    // In split slots the lower half goes, mirrored, 96 rows above the upper half,
                    // into the cell the game reads from the mirrored band.
                    PutMirrored(dst, placed, {0, 32, 32, 32}, r.x, r.y - 96);
                }
            };
            const std::string m = Slot(s) + ", death fall frame " + std::to_string(f + 1);
            // The contract decides per slot whether the fall cell is stored whole or in two
            // halves.
            if (!contract::FallIsSplit(s)) {
                add({fallX + 32 * f, fallRow, 32, 64}, m,
                    [draw](Canvas& c, Rect r) { draw(c, r, false); });
            } else {
                add({fallX + 32 * f, fallRow, 32, 32}, m + ", upper half",
                    [draw](Canvas& c, Rect r) { draw(c, r, true); });
                // Painted by the upper-half drawer. This drawer is empty but not null, so DrawCHR1
                // calls it and it does nothing.
                add({fallX + 32 * f, fallRow - 96, 32, 32},
                    m + ", lower half (read from the mirrored band, stored mirrored)",
                    [](Canvas&, Rect) {});
            }
        }
        AddSuperPoses(add, s);
    }
    AddEffectCells(add);
    AddBlinkAndDecoration(add);
    return e;
}

const std::vector<Entry>& Entries() {
    // Built once on first use. Registration and drawing share this same list, so cell positions
    // and painted pixels cannot drift apart.
    static const std::vector<Entry> e = BuildEntries();
    return e;
}

// Paints entries in list order, so later entries overwrite earlier ones where they overlap, and
// the blink copies see everything drawn before them.
void DrawCHR1(Canvas& c) {
    for (const Entry& en : Entries())
        if (en.draw) en.draw(c, en.cell.r);
}

}  // namespace

namespace art {

void AddCharacterSheet() {
    // Registers DrawCHR1 as the painter of CHR_1, then the cells from the same entry list.
    art::RegisterPicture(contract::pic::CHR_1, pal::KeyChar, &DrawCHR1);
    art::RegisterCellsOf(Entries());
}

}  // namespace art
