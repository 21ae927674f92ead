// Kamikaze: the meteor diver's finish in two colours. Kamikaze0 holds the poses that the
// sequence shows one after another on black (tuck, stretch, spread, feint dive, then the
// real drop kick and the landing); Kamikaze1 is the closing poster.
#include <cmath>
#include <string>
#include <vector>

#include "catalogue.h"
#include "picture.h"
#include "scene_util.h"
#include "shapes.h"

namespace scenes {
namespace {

constexpr uint8_t kDark = P::Black;
constexpr uint8_t kLit = P::Orange[4];

// The poses as the sequence reads them: row 0, 237 high.
constexpr int kPoseH = 237;
constexpr Rect kPose[6] = {{0, 0, 209, kPoseH},  {209, 0, 231, kPoseH}, {440, 0, 257, kPoseH},
                           {697, 0, 89, kPoseH}, {786, 0, 192, kPoseH}, {978, 0, 197, kPoseH}};

// A diver's joints, in the pose's own coordinates (facing left).
struct Body {
    Pt head, neck, hip;
    Pt elbow[2], hand[2];  // [0] far side, [1] near side
    Pt knee[2], foot[2];
    std::vector<Pt> balloons;
    double lean = 0;  // goggles and scarf: the way the head faces, radians (0 = left)
};

struct Ink {
    uint8_t ink, paper;
    double k;  // scale
    Pt at;     // where the pose's (0, 0) lands
};

Pt Map(const Ink& s, Pt p) { return {s.at.x + p.x * s.k, s.at.y + p.y * s.k}; }

// A limb part: a paper-coloured rim, then the ink.
void Part(Canvas& c, const Ink& s, Pt a, Pt b, double r) {
    Pt A = Map(s, a), B = Map(s, b);
    int R = int(std::lround(r * s.k));
    int rim = std::max(2, int(std::lround(3 * s.k)));
    c.ThickLine(int(A.x), int(A.y), int(B.x), int(B.y), R + rim, s.paper);
    c.ThickLine(int(A.x), int(A.y), int(B.x), int(B.y), R, s.ink);
}

void Blob(Canvas& c, const Ink& s, Pt p, double rx, double ry) {
    Pt A = Map(s, p);
    int rim = std::max(2, int(std::lround(3 * s.k)));
    int X
    = int(rx * s.k), Y = int(ry * s.k);
    c.FillEllipse(int(A.x), int(A.y), X + rim, Y + rim, s.paper);
    c.FillEllipse(int(A.x), int(A.y), X, Y, s.ink);
}

void Limb(Canvas& c, const Ink& s, Pt from, Pt mid, Pt end, double r) {
    Part(c, s, from, mid, r);
    Part(c, s, mid, end, r * 0.9);
}

void DrawBody(Canvas& c, const Ink& s, const Body& b) {
    // Balloons and their strings first, behind everything.
    for (const Pt& q : b.balloons) {
        Pt A = Map(s, b.neck), B = Map(s, {q.x, q.y + 22});
        c.Line(int(A.x), int(A.y), int(B.x), int(B.y), s.ink);
        c.Line(int(A.x) + 1, int(A.y), int(B.x) + 1, int(B.y), s.ink);
    }
    for (const Pt& q : b.balloons) {
        Blob(c, s, q, 19, 22);
        Pt A = Map(s, {q.x - 8, q.y - 8});
        int r = int(6 * s.k);
        for (int i = 0; i < 3; ++i) c.Circle(int(A.x), int(A.y), r - i, s.paper);
        c.FillEllipse(int(A.x) + r, int(A.y) + r, r, r, s.ink);
        Pt K = Map(s, {q.x, q.y + 23});
        c.FillEllipse(int(K.x), int(K.y), int(3 * s.k), int(2 * s.k), s.ink);
    }
    // Far limbs, torso, head, near limbs.
    Limb(c, s, b.hip, b.knee[0], b.foot[0], 9);
    Blob(c, s, b.foot[0], 11, 7);
    Pt sh{b.neck.x + (b.hip.x - b.neck.x) * 0.12, b.neck.y + (b.hip.y - b.neck.y) * 0.12};
    Limb(c, s, sh, b.elbow[0], b.hand[0], 7);
    Blob(c, s, b.hand[0], 7, 7);
    Part(c, s, b.neck, b.hip, 16);
    // Scarf: two ribbons streaming away from the way the head faces.
    {
        const double a = b.lean;
        const Pt n = b.neck;
        for (int tail = 0; tail < 2; ++tail) {
            double bend = tail ? 0.45 : -0.05, len = tail ? 30 : 40;
            Pt p1{n.x + len * 0.5 * std::cos(a + bend * 0.5),
                  n.y + len * 0.5 * std::sin(a + bend * 0.5) - 4};
            Pt p2{n.x + len * std::cos(a + bend), n.y + len * std::sin(a + bend) + 2};
            Part(c, s, n, p1, 5);
            Part(c, s, p1, p2, 4);
        }
    }
    Blob(c, s, b.head, 18, 18);
    // Goggles: a strap across the head and a big round lens at the front.
    {
        const Pt h = Map(s, b.head);
        const double ca = std::cos(b.lean), sa = std::sin(b.lean), k = s.k;
        auto at = [&](double f, double side) {
            return Pt{h.x - ca * f * k - sa * side * k, h.y - sa * f * k + ca * side * k};
        };
        const Pt back = at(-17, -3), front = at(10, -3);
        c.ThickLine(int(back.x), int(back.y), int(front.x), int(front.y), int(std::lround(1.5 * k)),
                    s.paper);
        const Pt lens = at(9, -3);
        c.FillCircle(int(lens.x), int(lens.y), int(7 * k), s.paper);
        c.FillCircle(int(lens.x), int(lens.y), int(4 * k), s.ink);
        c.FillCircle(int(lens.x) - int(k), int(lens.y) - int(k), std::max(1, int(1.5 * k)),
                     s.paper);
    }
    Limb(c, s, b.hip, b.knee[1], b.foot[1], 9);
    Blob(c, s, b.foot[1], 12, 8);
    Pt sh2{b.neck.x + (b.hip.x - b.neck.x) * 0.18, b.neck.y + (b.hip.y - b.neck.y) * 0.18};
    Limb(c, s, sh2, b.elbow[1], b.hand[1], 7);
    Blob(c, s, b.hand[1], 8, 8);
}

// Lines of power: n thin wedges pointing in at (cx, cy), from radius r1 down to r0.
void Focus(Canvas& c, double cx, double cy, int n, double r0, double r1, Rect inside, uint8_t col,
           double turn = 0) {
    c.SetClip(inside);
    for (int i = 0; i < n; ++i) {
        double a = turn + 2 * M_PI * i / n, w = 0.035;
        double ra = r0 + Noise(i, 1, 12, 3), rb = r1 + Noise(i, 2, 12, 3);
        FillPolygon(c,
                    {{cx + ra * std::cos(a), cy + ra * std::sin(a)},
                     {cx + rb * std::cos(a - w), cy + rb * std::sin(a - w)},
                     {cx + rb * std::cos(a + w), cy + rb * std::sin(a + w)}},
                    col);
    }
    c.ResetClip();
}

// Streaks behind a moving body: parallel lines along direction a.
void Streaks(Canvas& c, Pt from, double a, int n, double spread, double len, Rect inside,
             uint32_t seed) {
    c.SetClip(inside);
    for (int i = 0; i < n; ++i) {
        double side = (i - (n - 1) / 2.0) * spread + Noise(i, 0, 7, seed) - 3;
        double start = Noise(i, 1, 30, seed);
        double l = len * (0.5 + Noise(i, 2, 50, seed) / 100.0);
        Pt p0{from.x + std::cos(a) * start - std::sin(a) * side,
              from.y + std::sin(a) * start + std::cos(a) * side};
        Pt p1{p0.x + std::cos(a) * l, p0.y + std::sin(a) * l};
        c.ThickLine(int(p0.x), int(p0.y), int(p1.x), int(p1.y), i % 3 == 1 ? 1 : 0, kLit);
    }
    c.ResetClip();
}

Body Tuck() {
    Body b;
    b.balloons = {{72, 40}, {116, 34}};
    b.head = {80, 142};
    b.neck = {100, 148};
    b.hip = {124, 186};
    b.knee[0] = {86, 164}, b.foot[0] = {108, 206};
    b.knee[1] = {80, 172}, b.foot[1] = {100, 212};
    b.elbow[0] = {110, 186}, b.hand[0] = {84, 186};
    b.elbow[1] = {100, 200}, b.hand[1] = {78, 186};
    b.lean = -0.6;
    return b;
}

Body Stretch() {
    Body b;
    b.balloons = {{90, 32}, {136, 28}};
    b.head = {110, 96};
    b.neck = {112, 118};
    b.hip = {114, 166};
    b.knee[0] = {118, 194}, b.foot[0] = {124, 224};
    b.knee[1] = {106, 194}, b.foot[1] = {100, 224};
    b.elbow[0] = {136, 92}, b.hand[0] = {148, 66};
    b.elbow[1] = {88, 92}, b.hand[1] = {74, 66};
    b.lean = 0.25;
    return b;
}

Body Spread() {
    Body b;
    b.balloons = {{106, 30}, {152, 26}};
    b.head = {128, 98};
    b.neck = {128, 120};
    b.hip = {128, 164};
    b.knee[0] = {152, 192}, b.foot[0] = {176, 220};
    b.knee[1] = {104, 192}, b.foot[1] = {80, 220};
    b.elbow[0] = {164, 112}, b.hand[0] = {200, 100};
    b.elbow[1] = {92, 112}, b.hand[1] = {56, 100};
    b.lean = 0;
    return b;
}

// Head first, straight down, arms reaching past the head: the balloons trail above the feet.
Body Plunge() {
    Body b;
    b.balloons = {{26, 32}, {62, 28}};
    b.foot[0] = {46, 72}, b.knee[0] = {45, 96};
    b.foot[1] = {42, 74}, b.knee[1] = {43, 97};
    b.hip = {44, 120};
    b.neck = {44, 160};
    b.head = {44, 178};
    b.elbow[0] = {62, 146}, b.hand[0] = {64, 122};
    b.elbow[1] = {26, 146}, b.hand[1] = {24, 122};
    b.lean = -M_PI / 2;
    return b;
}

// The drop kick: feet first, down to the left.
Body Kick() {
    Body b;
    b.balloons = {{128, 30}, {166, 40}};
    b.head = {132, 104};
    b.neck = {120, 122};
    b.hip = {90, 156};
    b.knee[0] = {70, 182}, b.foot[0] = {46, 208};
    b.knee[1] = {62, 172}, b.foot[1] = {36, 196};
    b.elbow[0] = {148, 128}, b.hand[0] = {170, 116};
    b.elbow[1] = {142, 142}, b.hand[1] = {166, 150};
    b.lean = -2.5;
    return b;
}

// The landing: knees bent, arms flung up.
Body Land() {
    Body b;
    b.balloons = {{78, 32}, {122, 28}};
    b.head = {98, 110};
    b.neck = {100, 132};
    b.hip = {100, 172};
    b.knee[0] = {130, 188}, b.foot[0] = {124, 216};
    b.knee[1] = {70, 188}, b.foot[1] = {76, 216};
    b.elbow[0] = {126, 116}, b.hand[0] = {146, 94};
    b.elbow[1] = {74, 116}, b.hand[1] = {54, 94};
    b.lean = 0.4;
    return b;
}

// A crash burst: jagged ring of spikes about (cx, cy), cut to `inside`.
void Crash(Canvas& c, double cx, double cy, double r0, double r1, int n, uint32_t seed, Rect inside,
           uint8_t col, uint8_t hole) {
    std::vector<double> len;
    for (int i = 0; i < n; ++i)
        len.push_back(i % 2 ? r0 + Noise(i, 0, 10, seed) : r1 - Noise(i, 0, 16, seed));
    std::vector<Pt> outer = BurstPoints(cx, cy, len, r0 * 0.8);
    c.SetClip(inside);
    FillPolygon(c, outer, col);
    FillPolygon(c, Scaled(outer, cx, cy, 0.88), hole);
    c.ResetClip();
}

// Where the feet hit: a ground line, spikes of dust fanning out and cracks.
void Impact(Canvas& c, double cx, double ground, Rect inside, uint32_t seed, uint8_t col) {
    c.SetClip(inside);
    for (int i = 0; i < 9; ++i) {
        double a = M_PI + M_PI * (i + 0.5) / 9, w = 0.06;
        double r0 = 26, r1 = 70 + Noise(i, 0, 30, seed);
        FillPolygon(c,
                    {{cx + r0 * std::cos(a - w), ground + r0 * std::sin(a - w) * 0.6},
                     {cx + r1 * std::cos(a), ground + r1 * std::sin(a) * 0.6},
                     {cx + r0 * std::cos(a + w), ground + r0 * std::sin(a + w) * 0.6}},
                    col);
    }
    c.Fill({inside.x, int(ground), inside.w, 3}, col);
    for (int side = -1; side <= 1; side += 2) {
        double x = cx + side * 20, y = ground + 3;
        for (int k = 0; k < 3; ++k) {
            double nx = x + side * (12 + Noise(k, side + 2, 10, seed)),
                   ny = std::min(y + 2 + k, ground + 8.0);
            c.ThickLine(int(x), int(y), int(nx), int(ny), 0, col);
            x = nx, y = ny;
        }
    }
    c.ResetClip();
}

void DrawPoses(Canvas& c) {
    auto at = [&](int i) { return Ink{kLit, kDark, 1.0, {double(kPose[i].x), 0}}; };
    auto inside = [&](int i) { return Rect{kPose[i].x + 2, 2, kPose[i].w - 4, kPoseH - 4}; };
    // Tuck: lines of power drawn in towards the body.
    Focus(c, kPose[0].x + 98, 168, 16, 74, 104, inside(0), kLit, 0.2);
    DrawBody(c, at(0), Tuck());
    // Stretch: glints gather about the raised hands.
    const int glints[6][3] = {{40, 60, 6},   {186, 58, 6}, {30, 130, 4},
                              {196, 132, 4}, {62, 30, 3},  {170, 24, 3}};
    for (const auto& g : glints) Sparkle(c, kPose[1].x + g[0], g[1], g[2] * 2, kLit, kLit);
    DrawBody(c, at(1), Stretch());
    // Spread: the power bursts out.
    Crash(c, kPose[2].x + 128, 140, 98, 124, 28, 5, inside(2), kLit, kDark);
    DrawBody(c, at(2), Spread());
    // Feint plunge: streaks trail upward.
    Streaks(c, {double(kPose[3].x) + 44, 232}, -M_PI / 2, 6, 13, 120, inside(3), 7);
    DrawBody(c, at(3), Plunge());
    // Drop kick: streaks trail up and to the right.
    Streaks(c, {double(kPose[4].x) + 100, 140}, -0.72, 12, 12, 120, inside(4), 9);
    DrawBody(c, at(4), Kick());
    // Landing: the ground shakes under the feet.
    Impact(c, kPose[5].x + 100, 226, inside(5), 11, kLit);
    DrawBody(c, at(5), Land());
}

// The closing poster: the landing, huge, in black on an orange burst, the words above.
void DrawPoster(Canvas& c) {
    c.Clear(kLit);
    const double cx = 320, cy = 300;
    for (int i = 0; i < 32; i += 2) {
        double a = 2 * M_PI * (i + 0.5) / 32, w = 0.1;
        FillPolygon(c,
                    {{cx, cy},
                     {cx + 900 * std::cos(a - w), cy + 900 * std::sin(a - w)},
                     {cx + 900 * std::cos(a + w), cy + 900 * std::sin(a + w)}},
                    kDark);
    }
    std::vector<double> len;
    for (int i = 0; i < 30; ++i) len.push_back(i % 2 ? 205 : 236 + Noise(i, 0, 24, 13));
    std::vector<Pt> ring = BurstPoints(cx, cy, len, 200);
    for (Pt& p : ring) p.x = cx + (p.x - cx) * 1.15;
    FillPolygon(c, ring, kDark);
    FillPolygon(c, Scaled(ring, cx, cy, 0.95), kLit);
    DrawBody(c, Ink{kDark, kLit, 1.7, {cx - 100 * 1.7, 88}}, Land());
    Impact(c, cx, 456, {0, 0, 640, 480}, 17, kDark);
    c.Fill({0, 462, 640, 18}, kDark);
    c.Fill({0, 0, 640, 84}, kDark);
    DrawTextCentred(c, 320, 14, "DIRECT HIT!", kLit, {8});
    c.Fill({40, 78, 560, 2}, kLit);
    c.Set(0, 0, kDark);
}

}  // namespace

void AddKamikaze() {
    art::RegisterPicture(contract::pic::Kamikaze0, kDark, &DrawPoses);
    art::RegisterPicture(contract::pic::Kamikaze1, kDark, &DrawPoster);
    art::RegisterCells({
        {"Kamikaze0", kPose[0], "diver: tuck, gathering (frames 0-3 at 240, 13-15 at 220)"},
        {"Kamikaze0", kPose[1], "diver: stretch (frames 4-6 and 16-18)"},
        {"Kamikaze0", kPose[2], "diver: spread, the power bursts out (frames 7-9)"},
        {"Kamikaze0", kPose[3], "diver: feint plunge (frames 10-12 at 295)"},
        {"Kamikaze0", kPose[4], "diver: drop kick (frames 19-21)"},
        {"Kamikaze0", kPose[5], "diver: landing (frames 22-24)"},
        {"Kamikaze1", {0, 0, 640, 480}, "closing poster (frames 26-34)"},
    });
}

}  // namespace scenes
