/*
 * Draws the four fighter slots into 32x64 cells facing left. Heads come from character templates
 * decoded through Legend, and bodies are built from lines and fills placed by a Pose. DrawFighter
 * paints one cell back to front on its own Key-filled canvas: back limbs, what trails behind,
 * torso, near leg, head, near arm and balloons, then the outline, strings and burst, and finally
 * blits it with Key transparent. Body carries the canvas, slot and body offset through the
 * helpers, and they index the slot tables, so slot must be 0 to 3.
 */
#include "fighter_kit.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kit {
namespace {

using Rows = std::vector<std::string>;

// One template per slot, in slot order; DrawHead parses each through Legend.
const Rows kHeads[4] = {
    {
        // pilot: leather cap, goggles up on the forehead
        "...kkkkkkk....",
        "..khhhhhhhkk..",
        ".khhhhhhhhhhk.",
        "khhhhhhhhhhhhk",
        "kmmmmmmmmhhhhk",
        "kccmccmmmhhhhk",
        "kcwmcwmkkhhhhk",
        "ksssssssskhhhk",
        "kswksswkssShhk",
        "kskksskkssShk.",
        "kssssssssShhk.",
        ".kssRRssSShk..",
        "..kssssSSkk...",
        "...kkkkkk.....",
    },
    {
        // knight: round helmet with a plume, open face
        "......kbbk....",
        ".....kbbbBk...",
        "..kkkkbbBBBk..",
        ".kmwmmmmmmBBk.",
        "kmwmmmmmmmmmmk",
        "kmmkkkkkkkmmmk",
        "kmksssssskmmmk",
        "kmkswkswkSkmmk",
        "kmkskkskkSkmmk",
        "kmksssssSSkmmk",
        "kmmkssSSSkmmmk",
        ".kmmkkkkkmmmk.",
        "..kkmmmmmmkk..",
        "....kkkkkk....",
    },
    {
        // cat girl: ears, bangs, big eyes
        ".kk.......kk..",
        "khhk.....khhk.",
        "khshkkkkkhshk.",
        "khhhhhhhhhhhk.",
        "khhhhhhhhhhhhk",
        "khhhhhhhhhhhhk",
        "kshhshhhhhhhhk",
        "ksssssssShhhhk",
        "kswkswssShhhhk",
        "kskgskgsShhhk.",
        "ksssssssSShhk.",
        ".kssRsssSShhk.",
        "..kssssSSkhk..",
        "...kkkkkk.kk..",
    },
    {
        // robot: box head, antenna, visor
        "......kk......",
        ".....krrk.....",
        "......km......",
        "..kkkkkmkkkk..",
        ".kyyyyyyyyyYk.",
        "kyywyyyyyyyYYk",
        "kyykkkkkkkyYYk",
        "kykcwcccckyYYk",
        "kykcccccckyYYk",
        "kyykkkkkkkyYYk",
        "kyyyyyyyyyyYYk",
        "kyymkmkmyyYYk.",
        ".kyyyyyyyYYk..",
        "..kkkkkkkkk...",
    },
};

// Top-left corners of the two 2x2 eyes of each head, and the colour around them.
struct Eyes {
    // x0 and x1 are the eyes' left columns and y their top row, in head coordinates; base repaints
    // the 2x2 before hurt or effort marks.
    int x0, x1, y;
    uint8_t base;
};
// The robot's eyes sit on its visor, so its base is Cyan.
const Eyes kEyes[4] = {{2, 6, 8, Skin}, {4, 7, 7, Skin}, {2, 5, 8, Skin}, {4, 7, 7, Cyan}};

// Draws a two-pixel-thick line. The copy shifts down for mostly horizontal limbs and right for
// mostly vertical ones, so it never overlaps the first: for (0,0)-(5,2), |5| >= |2|, so the copy
// runs from (0,1) to (5,3).
void Limb(art::Canvas& c, int x0, int y0, int x1, int y1, uint8_t col) {
    c.Line(x0, y0, x1, y1, col);
    if (std::abs(x1 - x0) >= std::abs(y1 - y0)) c.Line(x0, y0 + 1, x1, y1 + 1, col);
    else c.Line(x0 + 1, y0, x1 + 1, y1, col);
}

void Balloon(art::Canvas& c, int cx, int cy, int rx, int ry, int slot) {
    c.FillEllipse(cx, cy, rx, ry, SlotLight[slot]);
    // Shade on the lower right, highlight upper left.
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x) {
            // Normalising by the radius plus half a pixel puts d near 1.0 on the ellipse's edge,
            // so d <= 1 picks pixels inside it.
            double fx = x / (rx + 0.5), fy = y / (ry + 0.5);
            double d = fx * fx + fy * fy;
            if (d > 1.0) continue;
            double dx = fx - 0.35, dy = fy - 0.35;
            // dx + dy > 0.15 means fx + fy > 0.85, a diagonal cut toward the lower right; d > 0.55
            // keeps the shade to the outer band.
            if (d > 0.55 && dx + dy > 0.15) c.Set(cx + x, cy + y, SlotDark[slot]);
        }
    c.Fill({cx - rx / 2 - 1, cy - ry / 2 - 1, 2, 2}, White);
    c.Set(cx - rx / 2 - 1, cy - ry / 2 + 1, White);
    // The knot is one pixel under the ellipse and a three-pixel bar under that: rows 19 and 20 for
    // the left balloon (cy 11, ry 7), whose string starts at row 21.
    c.Set(cx, cy + ry + 1, SlotDark[slot]);
    c.HLine(cx - 1, cx + 1, cy + ry + 2, SlotDark[slot]);
}

void Pop(art::Canvas& c, int cx, int cy, int slot) {
    static const int rays[8][2] = {{0, -6}, {4, -4}, {6, 0},  {4, 4},
                                   {0, 6},  {-4, 4}, {-6, 0}, {-4, -4}};
    for (int i = 0; i < 8; ++i) {
        int x1 = cx + rays[i][0], y1 = cy + rays[i][1];
        // Rays start a third of the way out with integer division: (6, 0) begins at offset 2 and
        // (4, 4) at (1, 1), leaving the centre empty.
        int x0 = cx + rays[i][0] / 3, y0 = cy + rays[i][1] / 3;
        // Even rays are white and odd ones light gold, so orthogonal and diagonal rays differ.
        c.Line(x0, y0, x1, y1, i % 2 ? GoldL : White);
    }
    c.Set(cx - 5, cy - 2, SlotLight[slot]);
    c.Set(cx + 5, cy + 3, SlotLight[slot]);
    c.Set(cx + 2, cy - 6, SlotDark[slot]);
}

// What each slot wears on its arms, hands, legs and feet.
struct Outfit {
    uint8_t arm, hand, leg, boot;
};
constexpr Outfit kOutfits[4] = {{RedD, Skin, Brown, Ink},
                                {Steel, Steel, Steel, BlueD},
                                {Skin, Skin, Skin, RedD},
                                {Steel, Steel, Steel, GoldD}};

// A balloon of the pose: centre, radii and the knot its string starts from.
struct BalloonSpot {
    int cx, cy, rx, ry, knotX, knotY;
};
constexpr BalloonSpot kTwoBalloons[2] = {{9, 11, 6, 7, 9, 21}, {23, 10, 6, 7, 23, 20}};
constexpr BalloonSpot kOneBalloon[1] = {{16, 10, 7, 8, 16, 21}};

// Any other count yields an empty span, so neither balloons nor strings are drawn.
std::span<const BalloonSpot> BalloonsOf(int count) {
    if (count == 2) return kTwoBalloons;
    if (count == 1) return kOneBalloon;
    return {};
}

// The fighter cell being drawn: the canvas, the slot and the whole body's offset.
struct Body {
    // A reference, so every helper draws onto the same canvas; bx and by shift each fixed body
    // coordinate.
    art::Canvas& c;
    int slot, bx, by;
};

// An arm from the shoulder (x, y) to the hand at offset d; a fist is a 3x3 block.
void Arm(const Body& b, int x, int y, const int d[2], bool fist) {
    const Outfit& o = kOutfits[b.slot];
    int hx = x + d[0], hy = y + d[1];
    Limb(b.c, x, y, hx, hy, o.arm);
    // A fist is centred on the hand point; an open hand is a 2x2 with its top-left there.
    if (fist) b.c.Fill({hx - 1, hy - 1, 3, 3}, o.hand);
    else b.c.Fill({hx, hy, 2, 2}, o.hand);
}

// A leg from the hip (x, y) to the foot at offset d, with its boot.
void Leg(const Body& b, int x, int y, const int d[2]) {
    const Outfit& o = kOutfits[b.slot];
    int fx = x + d[0], fy = y + d[1];
    Limb(b.c, x, y, fx, fy, o.leg);
    // The boot is 4x2, from two pixels before the foot point to one after.
    b.c.Fill({fx - 2, fy, 4, 2}, o.boot);
}

// What flutters behind the body: the pilot's scarf tail, the cat girl's tail.
void BehindBody(const Body& b, int wind) {
    // Only slots 0 and 2 draw here; wind moves the free end down for the scarf and up for the
    // tail.
    art::Canvas& c = b.c;
    const int bx = b.bx, by = b.by;
    if (b.slot == 0) {  // scarf tail fluttering behind the neck
        c.Line(19 + bx, 43 + by, 23 + bx, 44 + by + wind, White);
        c.Line(19 + bx, 44 + by, 22 + bx, 45 + by + wind, White);
        // The scarf's tip moves twice as far as the line ends.
        c.Set(24 + bx, 45 + by + 2 * wind, White);
    }
    if (b.slot == 2) {  // tail curling up behind
        c.Line(20 + bx, 52 + by, 25 + bx, 50 + by, Brown);
        c.Line(25 + bx, 50 + by, 27 + bx, 45 + by - wind, Brown);
        c.Line(21 + bx, 52 + by, 26 + bx, 51 + by, Brown);
        c.Set(26 + bx, 44 + by - wind, Brown);
    }
}

void RobotTorso(art::Canvas& c, int bx, int by) {
    // The robot takes no cloth trim: a gold box, darker back strip, cyan panel with a glint, steel
    // lower edge.
    c.Fill({11 + bx, 42 + by, 11, 11}, GoldL);
    c.Fill({19 + bx, 42 + by, 3, 11}, GoldD);
    c.Fill({13 + bx, 45 + by, 4, 3}, Cyan);
    c.Set(13 + bx, 45 + by, White);
    c.HLine(11 + bx, 21 + bx, 52 + by, Steel);
}

// Pilot: belt with a buckle and the jacket's seam.
void PilotTrim(art::Canvas& c, int bx, int by) {
    c.HLine(12 + bx, 20 + bx, 51 + by, Brown);
    c.Set(14 + bx, 51 + by, GoldL);
    c.VLine(15 + bx, 43 + by, 50 + by, RedD);
}

// Knight: pauldron line, tabard cross and belt.
void KnightTrim(art::Canvas& c, int bx, int by) {
    c.Fill({12 + bx, 42 + by, 9, 2}, Steel);
    c.VLine(15 + bx, 45 + by, 51 + by, White);
    c.HLine(13 + bx, 17 + bx, 47 + by, White);
    c.HLine(12 + bx, 20 + bx, 52 + by, GoldD);
}

// Cat girl: the dress's collar and a flared skirt.
void DressTrim(art::Canvas& c, int bx, int by, uint8_t light, uint8_t dark) {
    c.HLine(13 + bx, 18 + bx, 42 + by, White);
    // Skirt rows widen by one pixel each side every two rows: row 0 spans x 11 to 21, row 5 spans
    // 9 to 23 and is the white hem.
    for (int r = 0; r < 6; ++r)
        c.HLine(11 + bx - r / 2, 21 + bx + r / 2, 49 + by + r, r == 5 ? White : light);
    for (int r = 0; r < 6; ++r)
        c.HLine(19 + bx + r / 2, 21 + bx + r / 2, 49 + by + r, r == 5 ? White : dark);
    c.Set(15 + bx, 45 + by, GoldL);
}

void Torso(const Body& b) {
    art::Canvas& c = b.c;
    const int bx = b.bx, by = b.by;
    // Returns before the two-tone cloth fill, which the robot never gets.
    if (b.slot == 3) return RobotTorso(c, bx, by);
    const uint8_t light = SlotLight[b.slot], dark = SlotDark[b.slot];
    c.Fill({12 + bx, 42 + by, 9, 11}, light);
    // The two back-side columns take the dark shade.
    c.Fill({19 + bx, 42 + by, 2, 11}, dark);
    // Any slot other than 0, 1 and 3 gets the dress.
    if (b.slot == 0) PilotTrim(c, bx, by);
    else if (b.slot == 1) KnightTrim(c, bx, by);
    else DressTrim(c, bx, by, light, dark);
}

// The near arm gets its own outline where it crosses the body, so poses read.
void NearArm(const Body& b, const Pose& p, int shoulderX, int shoulderY) {
    // The arm is drawn alone on a Key layer so its pixels can be told from the body's.
    art::Canvas armLayer(32, 64, Key);
    Arm({armLayer, b.slot, b.bx, b.by}, shoulderX, shoulderY, p.nearHand, p.fist);
    art::Canvas& c = b.c;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            // Only body pixels already painted and not under the arm can become border; over empty
            // background the later whole-cell Outline handles it.
            if (armLayer.Get(x, y) != Key || c.Get(x, y) == Key) continue;
            bool edge = false;
            for (int d = 0; d < 4 && !edge; ++d) {
                static const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                int nx = x + dx[d], ny = y + dy[d];
                // Neighbours outside the cell never count, keeping Get in range.
                edge = nx >= 0 && ny >= 0 && nx < 32 && ny < 64 && armLayer.Get(nx, ny) != Key;
            }
            if (edge) c.Set(x, y, Ink);
        }
    // The arm goes on last, Key transparent, over its new ink border.
    c.Blit(armLayer, {0, 0, 32, 64}, 0, 0, false, Key);
}

// Strings run behind everything from each knot to the back of the neck (x, y).
void Strings(art::Canvas& c, std::span<const BalloonSpot> balloons, int x1, int y1) {
    for (const BalloonSpot& s : balloons) {
        int x0 = s.knotX, y0 = s.knotY;
        // Steps along the longer axis so the line has no gaps: knot (9, 21) to neck (18, 44) gives
        // 23 steps, and the last lands on the neck.
        int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
            // Only still-empty pixels take the string, so it passes behind everything.
            if (c.Get(x, y) == Key) c.Set(x, y, Steel);
        }
    }
}

}  // namespace

const art::Legend& Legend() {
    static const art::Legend l{{'k', Ink},    {'w', White},  {'s', Skin},  {'S', SkinDark},
                               {'r', RedL},   {'R', RedD},   {'b', BlueL}, {'B', BlueD},
                               {'g', GreenL}, {'G', GreenD}, {'y', GoldL}, {'Y', GoldD},
                               {'m', Steel},  {'h', Brown},  {'c', Cyan},  {'K', Key}};
    return l;
}

void DrawHead(art::Canvas& c, int slot, int x, int y, Face face, bool mirror) {
    // Parsed on the first call, then reused.
    static std::vector<art::Sprite> heads;
    if (heads.empty())
        for (int i = 0; i < 4; ++i) heads.push_back(art::ParseSprite(kHeads[i], Legend(), "head"));
    art::Canvas h(14, 14, Key);
    art::Stamp(h, heads[slot], 0, 0);
    const Eyes& e = kEyes[slot];
    for (int ex : {e.x0, e.x1}) {
        // A hurt eye is three ink pixels on the 2x2: both top ones and the bottom right.
        if (face == Face::Hurt) {
            h.Fill({ex, e.y, 2, 2}, e.base);
            h.Set(ex, e.y, Ink);
            h.Set(ex + 1, e.y + 1, Ink);
            h.Set(ex + 1, e.y, Ink);
        } else if (face == Face::Effort) {
            h.Fill({ex, e.y, 2, 2}, e.base);
            // An effort eye is a squint: only the bottom row is ink.
            h.HLine(ex, ex + 1, e.y + 1, Ink);
        }
    }
    // The hurt robot's cyan visor turns red.
    if (slot == 3 && face == Face::Hurt) h.Replace({3, 7, 7, 2}, Cyan, RedL);
    if (face == Face::Shout || face == Face::Hurt) {
        // Open mouth.
        int mx = slot == 1 ? 5 : slot == 3 ? 4 : 3, my = slot == 1 ? 10 : 11;
        if (slot != 3) h.Fill({mx, my, 2, 2}, Ink);
    }
    c.Blit(h, {0, 0, 14, 14}, x, y, mirror, Key);
}

Pose Stand(int balloons) {
    Pose p;
    p.balloons = balloons;
    return p;
}

Pose Walk(int balloons, int frame) {
    Pose p;
    p.balloons = balloons;
    if (frame == 0) {
        // The aggregate assigns the four limb offsets in declaration order (near hand, back hand,
        // near foot, back foot) and resets every other member, so the balloon count is set again
        // below.
        p = {{-4, 6}, {3, 6}, {-4, 8}, {3, 8}};
    } else {
        p = {{2, 7}, {-3, 6}, {3, 8}, {-3, 8}};
        p.bodyDy = -1;
    }
    p.balloons = balloons;
    // The frame number doubles as the flutter phase.
    p.wind = frame;
    return p;
}

Pose Flap(int balloons, int frame) {
    Pose p;
    // Frame 0 raises both hands above the shoulder; any other frame lowers them to either side.
    if (frame == 0) p = {{-7, -5}, {6, -6}, {-2, 8}, {2, 7}};
    else p = {{-7, 4}, {7, 4}, {-1, 7}, {3, 8}};
    p.balloons = balloons;
    p.wind = frame;
    p.bodyDy = frame == 0 ? -1 : 0;
    return p;
}

Pose Glide(int balloons) {
    Pose p{{-8, 1}, {8, 1}, {2, 8}, {5, 7}};
    p.balloons = balloons;
    p.wind = 1;
    return p;
}

void DrawFighter(art::Canvas& out, int ox, int oy, int slot, const Pose& p) {
    art::Canvas c(32, 64, Key);
    const Body b{c, slot, p.bodyDx, p.bodyDy};
    // Near limbs hang from x 14 and back ones from x 18; shoulders at row 45, hips at 53, all
    // shifted by the body offset.
    const int nearX = 14 + b.bx, backX = 18 + b.bx, shoulderY = 45 + b.by, hipY = 53 + b.by;
    // Behind the body: back limbs, scarf, tail.
    Arm(b, backX, shoulderY, p.backHand, false);
    Leg(b, backX, hipY, p.backFoot);
    BehindBody(b, p.wind);
    Torso(b);
    Leg(b, nearX, hipY, p.nearFoot);
    // Repaints the top skirt rows over the near leg just drawn.
    if (slot == 2) {  // skirt over the near leg's top
        for (int r = 0; r < 4; ++r)
            c.HLine(11 + b.bx - r / 2, 18 + b.bx, 49 + b.by + r, SlotLight[slot]);
    }
    // At zero offset the head spans rows 29 to 42, meeting the torso's top row.
    DrawHead(c, slot, 8 + b.bx + p.headDx, 29 + b.by + p.headDy, p.face);
    if (slot == 0) c.HLine(12 + b.bx, 18 + b.bx, 43 + b.by, White);  // scarf knot
    NearArm(b, p, nearX, shoulderY);
    const std::span<const BalloonSpot> balloons = BalloonsOf(p.balloons);
    for (const BalloonSpot& s : balloons) Balloon(c, s.cx, s.cy, s.rx, s.ry, slot);
    // Outlined before the strings go on, so strings get no border.
    c.Outline({0, 0, 32, 64}, Key, Ink);
    if (p.aura >= 0) c.Outline({0, 0, 32, 64}, Key, uint8_t(p.aura));
    Strings(c, balloons, 18 + b.bx, 44 + b.by);
    // The burst goes where the lost balloon was: with one left, x 24 near the pair's right
    // balloon; otherwise x 16, the single balloon's centre.
    if (p.pop) Pop(c, p.balloons == 1 ? 24 : 16, 10, slot);
    out.Blit(c, {0, 0, 32, 64}, ox, oy, false, Key);
}

void WhiteFlash(art::Canvas& c, art::Rect r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            uint8_t v = c.Get(x, y);
            // Key and Ink keep their values; every other colour is recoloured in place.
            if (v == Key || v == Ink) continue;
            bool darkShade =
                v == SkinDark || v == RedD || v == BlueD || v == GreenD || v == GoldD || v == Brown;
            c.Set(x, y, darkShade ? Steel : White);
        }
}

}  // namespace kit
