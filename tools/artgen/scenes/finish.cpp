// The finishes of the rush and lance supers: the rush's backdrop (TENDON), the lance's vortex
// (TENDON3), and the eighteen shards, sparks and scraps strewn over the screen when a rush or
// lance lands (TENDON2).
#include <cmath>
#include <string>
#include <vector>

#include "catalogue.h"
#include "picture.h"
#include "scene_util.h"
#include "shapes.h"

namespace scenes {
namespace {

// ---- TENDON: a crimson rush of speed lines about a hot middle ----

constexpr uint8_t kRushKey = P::Maroon[0];

// Colours every pixel from a glow ramp by its distance to the screen centre, with the horizontal
// distance divided by 1.5, so the rings of equal colour are ellipses one and a half times wider
// than tall. Hit marks, speed lines and edge dots are then drawn over it.
void DrawRush(Canvas& c) {
    const std::vector<uint8_t> glow = {P::Scarlet[3], P::Scarlet[2], P::Maroon[2], P::Maroon[1],
                                       P::Maroon[0]};
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // Worked example: pixel (470, 240) gives dx = 150 / 1.5 = 100 and dy = 0, so the ramp
            // is read at 100 / 330 ≈ 0.30; pixel (320, 340) is read at the same place.
            double dx = (x - 320) / 1.5, dy = y - 240;
            c.Set(x, y, RampAt(glow, std::sqrt(dx * dx + dy * dy) / 330.0, x, y));
        }
    // Big faint hit marks where the blows land.
    const int marks[5][3] = {
        {150, 130, 70}, {470, 330, 86}, {520, 110, 54}, {110, 360, 60}, {320, 240, 120}};
    // Each mark is {centre x, centre y, size}. Its twelve spokes alternate between a short 0.55 ×
    // size and a long 0.85 × size plus a noise term, around a 0.4 × size hub, turned 0.2 radian
    // more per mark. The last mark, in the middle, is the bright scarlet one.
    for (int i = 0; i < 5; ++i) {
        const int* m = marks[i];
        std::vector<double> len;
        for (int k = 0; k < 12; ++k)
            len.push_back(k % 2 ? m[2] * 0.55 : m[2] * (0.85 + Noise(k, i, 15, 3) / 100.0));
        std::vector<Pt> star = BurstPoints(m[0], m[1], len, m[2] * 0.4, 0.2 * i);
        FillPolygon(c, star, i == 4 ? P::Scarlet[3] : P::Maroon[2]);
        // The same star shrunk to 0.8 about its own centre gives the darker inner layer.
        FillPolygon(c, Scaled(star, m[0], m[1], 0.8), i == 4 ? P::Scarlet[2] : P::Maroon[1]);
    }
    // Speed lines rushing across, thick and thin, brighter near the middle row.
    for (int i = 0; i < 150; ++i) {
        int y = Noise(i, 1, 480, 5);
        int len = 60 + Noise(i, 2, 260, 5);
        // Shifting by len lets a line begin left of the screen and run in from the edge.
        int x = Noise(i, 3, 640 + len, 5) - len;
        int band = std::abs(y - 240);
        // Worked example: y = 200 gives band 40. With i = 3 (a multiple of 3) the line is
        // Orange[6]; with i = 5 it is odd and under 160, so Orange[3]; even lines that miss both
        // tests are Scarlet[4].
        uint8_t col = band < 80 && i % 3 == 0 ? P::Orange[6]
                      : band < 160 && i % 2   ? P::Orange[3]
                                              : P::Scarlet[4];
        int th = i % 5 == 0 ? 2 : 1;
        c.Fill({x, y, len, th}, col);
        // A one-pixel tail continues each line for a quarter of its length, capped at 24: len 200
        // gives 24, len 80 gives 20.
        c.Fill({x + len, y, std::min(24, len / 4), 1}, col);
    }
    // Half-tone dots along the top and bottom edges.
    for (int y = 0; y < c.h; y += 8)
        for (int x = (y / 8) % 2 * 4; x < c.w; x += 8) {
            int edge = std::min(y, 479 - y);
            // Dots sit on an 8-pixel grid, with every other row shifted by 4. Rows within 24 of
            // the top or bottom get circles of radius 2, then radius 1 up to 47, a radius-0 circle
            // up to 63, and none beyond.
            int r = edge < 24 ? 3 : edge < 48 ? 2 : edge < 64 ? 1 : 0;
            if (r) c.FillCircle(x, y, r - 1, P::Wine[1]);
        }
    // Written after all drawing, so nothing above can overwrite the corner pixel with another
    // colour.
    c.Set(0, 0, kRushKey);
}

// ---- TENDON3: a vortex of colour with stars pulled into it ----

constexpr uint8_t kVortexKey = P::SkyNight[0];

// Per pixel, arm = sin(3(angle + d/70)) makes three spiral arms whose phase turns with distance,
// and exp(-d/260) fades them outward. At d = 0, t spans 0.18 to 1.08; at d = 260 it spans about
// 0.12 to 0.45.
void DrawVortex(Canvas& c) {
    const std::vector<uint8_t> ramp = {P::SkyNight[0], P::Navy[1], P::Purple[1], P::Purple[2],
                                       P::Wine[3],     P::Pink[4], P::Dusk[5],   P::Dusk[7],
                                       P::Cream[7],    P::White};
    const std::vector<uint8_t> cool = {P::SkyNight[0], P::Navy[1], P::Navy[2], P::Blue[3],
                                       P::Cyan[4],     P::Cyan[6], P::Ice[7],  P::White};
    const double cx = 320, cy = 240;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
            double a = std::atan2(dy, dx);
            double arm = std::sin(3 * (a + d / 70.0));
            double fall = std::exp(-d / 260.0);
            double t = fall * (0.55 + 0.45 * arm) + 0.08;
            // A copy of the same spiral, phase-shifted by 1.6 and kept only where it exceeds 0.75
            // beyond radius 60, is read from the cool ramp with t raised by a tenth.
            bool coolArm = std::sin(3 * (a + d / 70.0) + 1.6) > 0.75 && d > 60;
            c.Set(x, y, coolArm ? RampAt(cool, t * 1.1, x, y) : RampAt(ramp, t, x, y));
        }
    c.FillCircle(320, 240, 24, P::Cream[7]);
    c.FillCircle(320, 240, 14, P::White);
    // Stars streaking inwards along the spiral.
    for (int i = 0; i < 70; ++i) {
        // The angle comes in thousandths of a radian, and each star lies at least 90 pixels out
        // from the centre.
        double a = Noise(i, 1, 6283, 4) / 1000.0, d = 90 + Noise(i, 2, 320, 4);
        int x = int(cx + d * std::cos(a)), y = int(cy + d * std::sin(a));
        // Each streak points along the circle plus half a radian, which makes it lean into the
        // spiral.
        double tang = a + M_PI / 2 + 0.5;
        int len = 4 + Noise(i, 3, 10, 4);
        c.Line(x, y, x + int(len * std::cos(tang)), y + int(len * std::sin(tang)), P::Lavender[6]);
        c.Set(x, y, P::White);
        // Every ninth star (i = 0, 9, …, 63), eight in all, also gets a sparkle.
        if (i % 9 == 0) Sparkle(c, x, y, 4, P::Ice[6], P::White);
    }
    c.Set(0, 0, kVortexKey);
}

// ---- TENDON2: eighteen 128x128 tiles of debris, each outlined so it shows on white or black ----

constexpr uint8_t kTileKey = P::Magenta;
constexpr uint8_t kOut = P::Black;

// A 128×128 cell of the canvas and its seed. N draws noise with the seed as its second argument,
// so tiles that share a drawing function still come out different; DrawTiles gives seeds 1 to 18.
struct Tile {
    Canvas& c;
    Rect r;
    uint32_t seed;
    double cx() const { return r.x + 64; }
    double cy() const { return r.y + 64; }
    int N(int i, int n) const { return Noise(i, int(seed), n, 99); }
};

// Makes n points at evenly spaced angles from turn, each angle nudged by (N − 20)/100 radian. The
// radius is r0 plus a noise term over r1 − r0 + 1; it uses index i + 50, so it does not track the
// angle nudge.
std::vector<Pt> Jagged(const Tile& t, double cx, double cy, int n, double r0, double r1,
                       double turn) {
    std::vector<Pt> p;
    for (int i = 0; i < n; ++i) {
        double a = turn + 2 * M_PI * i / n + (t.N(i, 40) - 20) / 100.0;
        double r = r0 + t.N(i + 50, int(r1 - r0) + 1);
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// A glass shard: a long splinter with a lit face and a glint.
void Shard(const Tile& t, uint8_t body, uint8_t face) {
    double a = t.N(1, 314) / 100.0, L = 50 + t.N(2, 10), W = 15 + t.N(3, 8);
    double ca = std::cos(a), sa = std::sin(a);
    // The tip lies L ahead and the tail 0.7 L behind. The side points are uneven: s1 sits W out
    // and 6 toward the tip, s2 only 0.6 W out on the other side. The lit face fills the half
    // between the centre and s2.
    Pt tip{t.cx() + ca * L, t.cy() + sa * L}, tail{t.cx() - ca * L * 0.7, t.cy() - sa * L * 0.7};
    Pt s1{t.cx() - sa * W + ca * 6, t.cy() + ca * W + sa * 6},
        s2{t.cx() + sa * W * 0.6, t.cy() - ca * W * 0.6};
    FillPolygon(t.c, {tip, s1, tail, s2}, body);
    FillPolygon(t.c, {tip, {t.cx(), t.cy()}, tail, s2}, face);
    t.c.Line(int(tip.x), int(tip.y), int((tip.x + tail.x) / 2), int((tip.y + tail.y) / 2),
             P::White);
    // A small chip beside it.
    Pt m{t.cx() + sa * 30, t.cy() - ca * 30};
    FillPolygon(t.c, Jagged(t, m.x, m.y, 3, 6, 10, a), face);
}

// A spark: a four-pointed flare with a white heart and two little glints.
void Spark(const Tile& t, uint8_t outer, uint8_t inner) {
    double turn = t.N(4, 80) / 100.0;
    double r = 40 + t.N(5, 12);
    // An outer four-point star with inner radius 0.22 r, and a second one at 0.62 r inside it.
    FillPolygon(t.c, StarPoints(t.cx(), t.cy(), r, r * 0.22, 4, turn), outer);
    FillPolygon(t.c, StarPoints(t.cx(), t.cy(), r * 0.62, r * 0.16, 4, turn), inner);
    t.c.FillCircle(int(t.cx()), int(t.cy()), 4, P::White);
    for (int k = 0; k < 2; ++k) {
        int x = int(t.cx()) + (k ? 34 : -30), y = int(t.cy()) + (k ? -32 : 30);
        Sparkle(t.c, x, y, 5, inner, P::White);
    }
}

// A chunk of rock with a lit face.
void Rock(const Tile& t) {
    // A seven-point body of radius 26 to 38. Its lit face is the same outline scaled to 0.6 about
    // a point 8 up and left of the centre. Two small pebbles sit at the lower right and lower
    // left.
    std::vector<Pt> p = Jagged(t, t.cx(), t.cy(), 7, 26, 38, t.N(6, 100) / 100.0);
    FillPolygon(t.c, p, P::Grey[3]);
    FillPolygon(t.c, Scaled(p, t.cx() - 8, t.cy() - 8, 0.6), P::Grey[5]);
    std::vector<Pt> q = Jagged(t, t.cx() + 38, t.cy() + 34, 5, 8, 13, 0.4);
    FillPolygon(t.c, q, P::Grey[3]);
    std::vector<Pt> s = Jagged(t, t.cx() - 40, t.cy() + 36, 4, 5, 9, 1.1);
    FillPolygon(t.c, s, P::Grey[5]);
}

// A scrap of burst balloon: a torn crescent of rubber with a shine, and its knot and string.
void Scrap(const Tile& t, uint8_t body, uint8_t dark) {
    const double a0 = t.N(7, 628) / 100.0, span = 2.3;
    for (int y = t.r.y; y < t.r.y + 128; ++y)
        for (int x = t.r.x; x < t.r.x + 128; ++x) {
            double dx = x - t.cx(), dy = y - t.cy(), d = std::sqrt(dx * dx + dy * dy);
            // Measures each pixel's angle from a0 so the arc runs from 0 to span. Example: a pixel
            // exactly at a0 gives remainder(−1.15) + 1.15 = 0, the start of the arc.
            double a = std::remainder(std::atan2(dy, dx) - a0 - span / 2, 2 * M_PI) + span / 2;
            // The arc's ends move ±0.16 radian every 4 pixels of radius, so they look torn in
            // steps.
            double tear = 0.16 * ((int(d) / 4) % 2 ? 1 : -1);
            if (a < tear || a > span + tear) continue;
            // The outer radius wobbles between 43 and 49 and the inner between 22 and 28. A
            // 4-pixel dark rim lines the inside, and a thin white shine runs 7 pixels inside the
            // outer edge between angles 0.5 and 1.4.
            double out = 46 + 3 * std::sin(a * 7), in = 25 + 3 * std::sin(a * 5 + 1);
            if (d > out || d < in) continue;
            uint8_t col = d < in + 4 ? dark : body;
            if (std::abs(d - (out - 7)) < 1.2 && a > 0.5 && a < 1.4) col = P::White;
            t.c.Set(x, y, col);
        }
    // The knot hangs half a radian past the arc's end at radius 30. Its 20-pixel string steps one
    // pixel sideways every four rows.
    const double ak = a0 + span + 0.5;
    const int kx = int(t.cx() + 30 * std::cos(ak)), ky = int(t.cy() + 30 * std::sin(ak));
    t.c.FillEllipse(kx, ky, 5, 4, dark);
    for (int i = 0; i < 20; ++i) t.c.Set(kx + (i / 4) % 2, ky + 5 + i, P::Grey[5]);
}

// Confetti: tilted bits in several colours.
void Confetti(const Tile& t) {
    const uint8_t cols[5] = {P::Scarlet[4], P::Yellow[5], P::Cyan[4], P::Green[4], P::Purple[4]};
    for (int i = 0; i < 9; ++i) {
        // Nine rotated rectangles with half-length L and half-width W, their centres 20 or more
        // pixels inside the tile. Colours cycle through five, so bits 5 to 8 repeat the first
        // four.
        double x = t.r.x + 20 + t.N(10 + i, 88), y = t.r.y + 20 + t.N(30 + i, 88);
        double a = t.N(50 + i, 314) / 100.0, L = 7 + t.N(70 + i, 5), W = 3 + t.N(90 + i, 2);
        double ca = std::cos(a), sa = std::sin(a);
        FillPolygon(t.c,
                    {{x - ca * L - sa * W, y - sa * L + ca * W},
                     {x + ca * L - sa * W, y + sa * L + ca * W},
                     {x + ca * L + sa * W, y + sa * L - ca * W},
                     {x - ca * L + sa * W, y - sa * L - ca * W}},
                    cols[i % 5]);
    }
}

// A little bolt of lightning.
void Zap(const Tile& t) {
    // Odd seeds mirror the bolt across the tile: tile 4 (seed 5) is flipped, tile 13 (seed 14) is
    // not.
    bool flip = t.seed % 2;
    auto X
    = [&](double x) { return flip ? t.r.x + 128 - x : t.r.x + x; };
    double y = t.r.y;
    std::vector<Pt> p = {{X(70), y + 12}, {X(40), y + 66}, {X(62), y + 66}, {X(46), y + 116},
                         {X(92), y + 50}, {X(70), y + 50}, {X(88), y + 12}};
    FillPolygon(t.c, p, P::Yellow[5]);
    FillPolygon(t.c, Scaled(p, X(66), y + 62, 0.7), P::Yellow[7]);
    Sparkle(t.c, int(X(100)), int(y + 92), 6, P::Yellow[7], P::White);
}

// A broken shock ring: arcs of a circle.
void Ring(const Tile& t, uint8_t body) {
    // Three arcs, each 1.4 radian long and starting 2.1 radian apart, leave three 0.7-radian gaps
    // around the circle. Each arc is stamped in 0.01-radian steps with radius-4 discs at radius 44
    // and a white pixel at 45.
    double a0 = t.N(11, 628) / 100.0;
    for (int s = 0; s < 3; ++s)
        for (double a = a0 + s * 2.1; a < a0 + s * 2.1 + 1.4; a += 0.01) {
            int x = int(t.cx() + 44 * std::cos(a)), y = int(t.cy() + 44 * std::sin(a));
            t.c.FillCircle(x, y, 4, body);
            t.c.Set(int(t.cx() + 45 * std::cos(a)), int(t.cy() + 45 * std::sin(a)), P::White);
        }
    Sparkle(t.c, int(t.cx()), int(t.cy()), 8, body, P::White);
}

// Fills a 768×384 grid of three rows of six tiles with index i = row × 6 + col and seed i + 1.
// Each tile is outlined in black against the key right after it is drawn.
void DrawTiles(Canvas& c) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
            const int i = row * 6 + col;
            Tile t{c, {col * 128, row * 128, 128, 128}, uint32_t(i + 1)};
            switch (i) {
                case 0: Shard(t, P::Cyan[4], P::Cyan[6]); break;
                case 1: Spark(t, P::Yellow[5], P::Yellow[7]); break;
                case 2: Rock(t); break;
                case 3: Scrap(t, P::Scarlet[4], P::Scarlet[2]); break;
                case 4: Zap(t); break;
                case 5: Shard(t, P::Blue[3], P::Cyan[4]); break;
                case 6: Confetti(t); break;
                case 7: Ring(t, P::Cyan[4]); break;
                case 8: Spark(t, P::Orange[4], P::Yellow[7]); break;
                case 9: Shard(t, P::Purple[4], P::Cyan[6]); break;
                case 10: Scrap(t, P::Cyan[4], P::Blue[3]); break;
                case 11: Rock(t); break;
                case 12: Spark(t, P::Cyan[4], P::Cyan[6]); break;
                case 13: Zap(t); break;
                case 14: Scrap(t, P::Green[4], P::Grey[3]); break;
                case 15: Ring(t, P::Yellow[5]); break;
                case 16: Confetti(t); break;
                // Only index 17 reaches here.
                default: Shard(t, P::Cyan[4], P::White); break;
            }
            c.Outline(t.r, kTileKey, kOut, true);
        }
}

}  // namespace

void AddFinish() {
    art::RegisterPicture(contract::pic::TENDON, kRushKey, &DrawRush);
    art::RegisterPicture(contract::pic::TENDON2, kTileKey, &DrawTiles);
    art::RegisterPicture(contract::pic::TENDON3, kVortexKey, &DrawVortex);
    std::vector<art::Cell> cells = {
        {"TENDON", {0, 0, 640, 480}, "rush finish backdrop (opaque)"},
        {"TENDON3", {0, 0, 640, 480}, "lance finish backdrop (opaque)"},
    };
    // Must stay in step with the switch in DrawTiles. Example: i = 8 gives cell (256, 128),
    // "spark", which is case 8 there.
    const char* what[18] = {"glass shard", "spark",       "rock",          "balloon scrap",
                            "lightning",   "glass shard", "confetti",      "shock ring",
                            "spark",       "glass shard", "balloon scrap", "rock",
                            "spark",       "lightning",   "balloon scrap", "shock ring",
                            "confetti",    "glass shard"};
    for (int i = 0; i < 18; ++i)
        cells.push_back({"TENDON2",
                         {i % 6 * 128, i / 6 * 128, 128, 128},
                         "scattered tile " + std::to_string(i) + ": " + what[i]});
    art::RegisterCells(std::move(cells));
}

}  // namespace scenes
