// The pictures of the super-move cut-in: the backdrop behind the fighters, the bolt that
// grows down from the top, and the four frames of the impact burst.
#include <cmath>
#include <string>
#include <vector>

#include "catalogue.h"
#include "contract/Cells.h"
#include "picture.h"
#include "scene_util.h"
#include "shapes.h"

namespace scenes {
namespace {

// ---- HyperCOMBOBACK: a dark sunburst of rays with streaks and sparkles ----

constexpr uint8_t kBackKey = P::Navy[0];

void DrawHyperBack(Canvas& c) {
    const double cx = 320, cy = 236;
    const std::vector<uint8_t> dark = {P::Purple[2], P::Purple[1], P::Navy[2], P::Navy[1],
                                       P::Navy[0]};
    const std::vector<uint8_t> light = {P::Purple[3], P::Purple[2], P::Navy[3], P::Navy[2],
                                        P::Navy[1]};
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            double dx = x - cx, dy = y - cy;
            double d = std::sqrt(dx * dx + dy * dy);
            double a = std::atan2(dy, dx) + M_PI;
            // 36 rays, slightly bent so they swirl towards the middle.
            int ray = int((a + d / 900.0) / (2 * M_PI / 36)) % 36;
            const auto& cols = ray % 2 ? light : dark;
            c.Set(x, y, RampAt(cols, d / 420.0, x, y));
        }
    // Rings of energy about the middle.
    for (int r : {118, 122}) c.Circle(int(cx), int(cy), r, P::Purple[2]);
    c.Circle(int(cx), int(cy), 120, P::Purple[4]);
    for (int i = 0; i < 360; i += 6) {
        double a = i * M_PI / 180;
        int x = int(cx + 196 * std::cos(a)), y = int(cy + 196 * std::sin(a));
        c.Fill({x - 1, y - 1, 3, 3}, P::Purple[3]);
    }
    // Speed streaks rushing out of the middle.
    for (int i = 0; i < 110; ++i) {
        double a = Noise(i, 1, 3600, 7) * M_PI / 1800;
        double r0 = 150 + Noise(i, 2, 160, 7), r1 = r0 + 40 + Noise(i, 3, 140, 7);
        uint8_t col = i % 3 ? P::Lavender[1] : P::Lavender[3];
        c.Line(int(cx + r0 * std::cos(a)), int(cy + r0 * std::sin(a)), int(cx + r1 * std::cos(a)),
               int(cy + r1 * std::sin(a)), col);
    }
    // Sparkles in the outer dark.
    for (int i = 0; i < 26; ++i) {
        double a = Noise(i, 4, 3600, 9) * M_PI / 1800;
        double r = 210 + Noise(i, 5, 170, 9);
        int x = int(cx + r * std::cos(a)), y = int(cy + r * std::sin(a) * 0.9);
        if (i % 4 == 0) Sparkle(c, x, y, 5, P::Lavender[5], P::White);
        else Sparkle(c, x, y, 2, P::Lavender[4], P::Lavender[6]);
    }
    c.Set(0, 0, kBackKey);
}

// ---- Lightning: stages of one bolt inside the rectangles the cut-in reads ----

constexpr uint8_t kBoltKey = P::Magenta;

// A stroke of the bolt: key points and a weight (3 trunk, 2 branch, 1 twig).
struct Stroke {
    std::vector<Pt> pts;
    int weight;
};

// Adds crackle between the key points: a kink in the middle of each segment.
std::vector<Pt> Crackle(const std::vector<Pt>& in, double amp, uint32_t seed) {
    std::vector<Pt> p = in;
    for (int round = 0; round < 1; ++round) {
        std::vector<Pt> out;
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            const Pt a = p[i], b = p[i + 1];
            double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
            double off = (Noise(int(i), round, 2001, seed) - 1000) / 1000.0 * amp;
            out.push_back(a);
            if (len > 6)
                out.push_back({(a.x + b.x) / 2 - dy / len * off, (a.y + b.y) / 2 + dx / len * off});
        }
        out.push_back(p.back());
        p = std::move(out);
    }
    return p;
}

// Radius of each layer (halo, edge, body, inner, core) by weight; -1 = none.
constexpr int kLayerRadius[4][5] = {
    {-1, -1, -1, -1, -1}, {4, 2, 1, 0, -1}, {7, 4, 3, 1, 0}, {11, 6, 4, 2, 1}};

void Sweep(Canvas& level, const std::vector<Pt>& p, int r, uint8_t value) {
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        int x0 = int(std::lround(p[i].x)), y0 = int(std::lround(p[i].y));
        int x1 = int(std::lround(p[i + 1].x)), y1 = int(std::lround(p[i + 1].y));
        level.ThickLine(x0, y0, x1, y1, r, value);
    }
}

// A glow where the bolt meets the ground: a flat dome of layers with sparks.
void GroundFlash(Canvas& level, int x, int y, uint32_t seed) {
    const int rx[5] = {74, 52, 36, 22, 12}, ry[5] = {34, 22, 15, 9, 5};
    for (int l = 0; l < 5; ++l) level.FillEllipse(x, y, rx[l], ry[l], uint8_t(l + 1));
    for (int i = 0; i < 9; ++i) {
        double a = M_PI + M_PI * (i + 0.5) / 9 + (Noise(i, 0, 100, seed) - 50) / 400.0;
        double r = 40 + Noise(i, 1, 40, seed);
        Sweep(level, {{double(x), double(y)}, {x + r * std::cos(a), y + r * std::sin(a) * 0.7}}, 1,
              3);
    }
}

// A branch that wanders from `from` in direction `dir` (radians) for `steps` kinks.
Stroke Wander(Pt from, double dir, int steps, double stepLen, int weight, uint32_t seed,
              Rect bounds) {
    Stroke s{{from}, weight};
    Pt p = from;
    for (int i = 0; i < steps; ++i) {
        double a = dir + (i % 2 ? 0.45 : -0.45) + (Noise(i, 7, 601, seed) - 300) / 1000.0;
        Pt q{p.x + stepLen * std::cos(a), p.y + stepLen * std::sin(a)};
        q.x = std::clamp(q.x, double(bounds.x), double(bounds.x + bounds.w - 1));
        q.y = std::clamp(q.y, double(bounds.y), double(bounds.y + bounds.h - 1));
        s.pts.push_back(q);
        p = q;
    }
    return s;
}

// A branch that thins out: its second half one weight lighter.
void Tapered(std::vector<Stroke>& s, const Stroke& b) {
    size_t mid = b.pts.size() / 2;
    s.push_back({{b.pts.begin(), b.pts.begin() + long(mid) + 1}, b.weight});
    s.push_back({{b.pts.begin() + long(mid), b.pts.end()}, std::max(1, b.weight - 1)});
}

std::vector<Stroke> BoltStrokes() {
    std::vector<Stroke> s;
    // The trunk: each cut of the growing rectangles lands on a bend of it.
    s.push_back({{{366, 0},
                  {352, 28},
                  {380, 60},
                  {368, 86},
                  {388, 114},
                  {356, 140},
                  {372, 170},
                  {338, 190},
                  {350, 213}},
                 3});
    s.push_back({{{380, 60}, {398, 74}}, 1});
    s.push_back({{{356, 140}, {338, 154}}, 1});
    // Third stage: a second bolt falls beside the first.
    s.push_back(
        {{{288, 0}, {276, 30}, {298, 64}, {280, 100}, {296, 136}, {278, 170}, {290, 204}}, 2});
    // Fourth stage: the trunk goes on, forks both ways, and two more bolts fall beside it.
    s.push_back({{{350, 213}, {338, 238}, {360, 262}}, 3});
    s.push_back({{{338, 238}, {308, 246}, {286, 240}, {254, 256}, {226, 258}}, 2});
    s.push_back({{{338, 238}, {370, 247}, {394, 238}, {414, 254}}, 2});
    s.push_back({{{214, 0}, {226, 34}, {206, 70}, {222, 104}, {210, 128}}, 2});
    s.push_back({{{478, 0},
                  {466, 40},
                  {490, 78},
                  {470, 120},
                  {496, 160},
                  {476, 200},
                  {492, 236},
                  {482, 262}},
                 2});
    // Left half, below and beside the fourth stage: the trunk strikes the ground.
    s.push_back(
        {{{360, 262}, {344, 300}, {372, 340}, {346, 382}, {364, 420}, {342, 452}, {352, 479}}, 3});
    s.push_back({{{90, 0}, {104, 40}, {78, 86}, {96, 130}, {70, 170}}, 2});
    s.push_back({{{144, 0}, {150, 30}, {132, 58}}, 1});
    const Rect left{2, 0, 422, 480};
    Tapered(s, Wander({344, 300}, M_PI * 0.86, 8, 24, 2, 11, left));
    s.push_back(Wander({372, 340}, M_PI * 0.12, 3, 16, 1, 12, left));
    s.push_back(Wander({346, 382}, M_PI * 0.8, 6, 22, 1, 13, left));
    s.push_back(Wander({364, 420}, M_PI * 0.1, 2, 18, 1, 14, left));
    s.push_back(Wander({70, 170}, M_PI * 0.45, 5, 26, 1, 15, left));
    s.push_back(Wander({226, 258}, M_PI * 0.75, 5, 20, 1, 16, {2, 266, 422, 214}));
    // Right half: the same strike a moment later, shown in the same place.
    s.push_back({{{482, 262}, {500, 300}, {476, 346}, {494, 392}, {480, 430}}, 2});
    s.push_back({{{782, 0},
                  {770, 36},
                  {798, 70},
                  {776, 108},
                  {792, 146},
                  {758, 182},
                  {780, 220},
                  {764, 262},
                  {786, 300},
                  {760, 346},
                  {778, 390},
                  {756, 430},
                  {770, 479}},
                 3});
    const Rect right{529, 0, 322, 480};
    Tapered(s, Wander({776, 108}, M_PI * 0.9, 7, 24, 2, 21, right));
    s.push_back(Wander({758, 182}, M_PI * 0.15, 5, 22, 1, 22, right));
    Tapered(s, Wander({764, 262}, M_PI * 0.82, 8, 24, 2, 23, right));
    s.push_back(Wander({786, 300}, M_PI * 0.2, 4, 20, 1, 24, right));
    s.push_back(Wander({760, 346}, M_PI * 0.7, 5, 20, 1, 25, right));
    s.push_back(Wander({480, 430}, M_PI * 0.3, 3, 16, 1, 26, {429, 266, 422, 214}));
    return s;
}

void DrawLightning(Canvas& c) {
    Canvas level(c.w, c.h, 0);
    std::vector<std::vector<Pt>> paths;
    const std::vector<Stroke> strokes = BoltStrokes();
    for (size_t i = 0; i < strokes.size(); ++i)
        paths.push_back(Crackle(strokes[i].pts, 4, uint32_t(i) + 40));
    for (int layer = 0; layer < 5; ++layer)
        for (size_t i = 0; i < strokes.size(); ++i) {
            int r = kLayerRadius[strokes[i].weight][layer];
            if (r >= 0) Sweep(level, paths[i], r, uint8_t(layer + 1));
        }
    GroundFlash(level, 352, 479, 1);
    GroundFlash(level, 770, 479, 2);
    // Origin flares where the bolts leave the top edge.
    for (int x : {366, 288, 214, 478, 90, 782}) {
        level.FillEllipse(x, 0, 16, 7, 3);
        level.FillEllipse(x, 0, 8, 4, 5);
    }
    const uint8_t cols[6] = {kBoltKey, P::Blue[3], P::Blue[5], P::Cyan[5], P::Cyan[7], P::White};
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            uint8_t l = level.Get(x, y);
            if (l == 1 && ((x + y) & 1)) continue;  // the halo is a half-tone glow
            if (l) c.Set(x, y, cols[l]);
        }
    c.Set(0, 0, kBoltKey);
}

// ---- Flash: four frames of an impact burst, each centred where the game puts the fighter ----

constexpr uint8_t kFlashKey = P::Magenta;
// Centre of the burst in each frame (the fighter's middle for the x offsets the game uses).
constexpr int kFlashCentreX[4] = {336, 320, 320, 322};
constexpr int kFlashCentreY = 240;

void LayeredBurst(Canvas& c, const std::vector<Pt>& shape, double cx, double cy) {
    const std::pair<double, uint8_t> layers[] = {{1.06, P::Scarlet[1]},
                                                 {1.0, P::Scarlet[4]},
                                                 {0.8, P::Orange[5]},
                                                 {0.6, P::Yellow[6]},
                                                 {0.4, P::White}};
    for (auto [k, col] : layers) FillPolygon(c, Scaled(shape, cx, cy, k), col);
}

std::vector<double> SpikeLengths(int n, double lo, double hi, uint32_t seed) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i % 2 ? lo + Noise(i, 0, int(hi - lo) / 2 + 1, seed)
                          : lo + (hi - lo) / 2 + Noise(i, 0, int(hi - lo) / 2 + 1, seed));
    return v;
}

// Spark streaks flying out between r0 and r1.
void Sparks(Canvas& c, double cx, double cy, int n, double r0, double r1, uint32_t seed,
            uint8_t body, uint8_t tip) {
    for (int i = 0; i < n; ++i) {
        double a = (i + Noise(i, 1, 100, seed) / 100.0) * 2 * M_PI / n;
        double ra = r0 + Noise(i, 2, int(r1 - r0) / 2 + 1, seed), rb = ra + (r1 - r0) / 3;
        int x0 = int(cx + ra * std::cos(a)), y0 = int(cy + ra * std::sin(a));
        int x1 = int(cx + rb * std::cos(a)), y1 = int(cy + rb * std::sin(a));
        c.ThickLine(x0, y0, x1, y1, 1, body);
        c.FillCircle(x1, y1, 1, tip);
    }
}

void DrawFlash(Canvas& c) {
    // Frame 0: the first small, solid flash.
    {
        double cx = kFlashCentreX[0], cy = kFlashCentreY;
        LayeredBurst(c, BurstPoints(cx, cy, SpikeLengths(14, 48, 78, 1), 32), cx, cy);
        Sparks(c, cx, cy, 10, 84, 120, 2, P::Orange[5], P::Yellow[7]);
    }
    // Frame 1: the burst at full strength, open in the middle so the fighter shows.
    {
        double cx = 640 + kFlashCentreX[1], cy = kFlashCentreY;
        LayeredBurst(c, BurstPoints(cx, cy, SpikeLengths(16, 112, 168, 3), 80), cx, cy);
        c.FillCircle(int(cx), int(cy), 58, P::White);
        c.FillCircle(int(cx), int(cy), 52, P::Yellow[7]);
        c.FillCircle(int(cx), int(cy), 47, kFlashKey);
        Sparks(c, cx, cy, 18, 174, 226, 4, P::Orange[5], P::Yellow[7]);
    }
    // Frame 2: a wide shock ring with rays.
    {
        double cx = 1280 + kFlashCentreX[2], cy = kFlashCentreY;
        for (int i = 0; i < 12; ++i) {
            double a = (i + 0.5) * M_PI / 6, w = 0.05;
            std::vector<Pt> ray = {{cx + 120 * std::cos(a - w), cy + 120 * std::sin(a - w)},
                                   {cx + 224 * std::cos(a), cy + 224 * std::sin(a)},
                                   {cx + 120 * std::cos(a + w), cy + 120 * std::sin(a + w)}};
            FillPolygon(c, Scaled(ray, cx, cy, 1.0), P::Yellow[5]);
            FillPolygon(c, Scaled(ray, cx, cy, 0.92), P::White);
        }
        LayeredBurst(c, BurstPoints(cx, cy, SpikeLengths(22, 170, 216, 5), 150), cx, cy);
        // Open the middle: a half-tone glow inside a bright rim.
        c.FillCircle(int(cx), int(cy), 146, P::Yellow[6]);
        c.FillCircle(int(cx), int(cy), 140, P::White);
        c.FillCircle(int(cx), int(cy), 134, kFlashKey);
        for (int y = -134; y <= 134; ++y)
            for (int x = -134; x <= 134; ++x) {
                double d = std::sqrt(double(x * x + y * y));
                int px = int(cx) + x, py = int(cy) + y;
                if (d > 134 || d < 96) continue;
                int level = int((d - 96) / 38 * 9);
                if (level > art::kBayer4[py & 3][px & 3]) c.Set(px, py, P::Yellow[7]);
            }
    }
    // Frame 3: the ring breaks up into embers and fades.
    {
        double cx = 1920 + kFlashCentreX[3], cy = kFlashCentreY;
        for (int y = -236; y <= 236; ++y)
            for (int x = -236; x <= 236; ++x) {
                double d = std::sqrt(double(x * x + y * y));
                int px = int(cx) + x, py = int(cy) + y;
                if (d > 230 || d < 176) continue;
                int level = 6 - int(std::abs(d - 204) / 5);
                if (level > art::kBayer4[py & 3][px & 3] + Noise(px / 6, py / 6, 4, 8))
                    c.Set(px, py, d > 204 ? P::Scarlet[3] : P::Orange[4]);
            }
        for (int i = 0; i < 30; ++i) {
            double a = (i + Noise(i, 3, 100, 9) / 100.0) * 2 * M_PI / 30;
            double r = 190 + Noise(i, 4, 20, 9);
            double s = 7 + Noise(i, 5, 6, 9);
            std::vector<Pt> shard = {
                {cx + r * std::cos(a), cy + r * std::sin(a)},
                {cx + (r + s * 1.8) * std::cos(a + 0.02), cy + (r + s * 1.8) * std::sin(a + 0.02)},
                {cx + (r + s) * std::cos(a + 0.06), cy + (r + s) * std::sin(a + 0.06)}};
            FillPolygon(c, Scaled(shard, cx, cy, 1.0), i % 3 ? P::Orange[5] : P::Yellow[7]);
        }
        Sparks(c, cx, cy, 16, 130, 166, 10, P::Orange[3], P::Yellow[7]);
        for (int i = 0; i < 10; ++i) {
            double a = Noise(i, 6, 628, 11) / 100.0, r = 60 + Noise(i, 7, 110, 11);
            Sparkle(c, int(cx + r * std::cos(a)), int(cy + r * std::sin(a)), 3, P::Yellow[5],
                    P::White);
        }
    }
    c.Set(0, 0, kFlashKey);
}

}  // namespace

void AddSupers() {
    art::RegisterPicture(contract::pic::HyperCOMBOBACK, kBackKey, &DrawHyperBack);
    art::RegisterPicture(contract::pic::Lightning, kBoltKey, &DrawLightning);
    art::RegisterPicture(contract::pic::Flash, kFlashKey, &DrawFlash);
    const std::string grows = "the bolt's stages grow out of one another";
    std::vector<art::Cell> cells = {
        {"HyperCOMBOBACK", {0, 0, 640, 480}, "cut-in backdrop behind the fighters (opaque)"}};
    const char* stages[6] = {
        "bolt stage 1: the tip leaves the top",     "bolt stage 2: longer",
        "bolt stage 3: a second bolt beside it",    "bolt stage 4: three bolts",
        "left half: the strike reaches the ground", "right half: the strike a moment later"};
    for (int i = 0; i < 6; ++i) {
        const contract::Rect& r = contract::kBoltStages[i];
        cells.push_back({contract::pic::Lightning.name, {r.x, r.y, r.w, r.h}, stages[i], grows});
    }
    const char* frames[4] = {"burst frame 0: first flash", "burst frame 1: full strength",
                             "burst frame 2: shock ring", "burst frame 3: fading embers"};
    for (int i = 0; i < 4; ++i) cells.push_back({"Flash", {640 * i, 0, 640, 480}, frames[i]});
    art::RegisterCells(std::move(cells));
}

}  // namespace scenes
