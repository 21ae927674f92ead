// HAIKEI: the stage tile sheet. Sky tiles, sea, rock with grass, sun, moon, stars, drifting
// clouds and the foreground waves that pass in front of the fighters.
#include "haikei.h"

#include <cmath>

#include "catalogue.h"
#include "picture.h"
#include "scene_util.h"

namespace scenes {
namespace {

// Palette indices for one colouring of the stage. SeaCell, RockBand and ForegroundWaves read
// colours only through a Look, so kNight and kDay share the same drawing code.
struct Look {
    uint8_t sky, waterDeep, water, waterLight, foam, foamShade;
    uint8_t grassDark, grass, grassLight, soil, soilDark, stone, stoneLight, stoneDark;
};
constexpr Look kNight{kNightSky,   P::Sea[0],   P::Sea[1],   P::Sea[2],   P::Ice[3],
                      P::Sea[4],   P::Green[1], P::Green[2], P::Green[4], P::Steel[1],
                      P::Steel[0], P::Steel[2], P::Steel[3], P::Navy[1]};
constexpr Look kDay{kDaySky,     P::Sea[2],   P::Sea[3],   P::Sea[5],   P::White,
                    P::Ice[5],   P::Green[2], P::Green[4], P::Green[6], P::Brown[3],
                    P::Brown[2], P::Rock[4],  P::Rock[6],  P::Rock[2]};

void NightSkyTile(Canvas& c, int ox, int oy) {
    c.Fill({ox, oy, 128, 128}, kNightSky);
    // Each of the 26 stars gets its position and colour kind from Noise keyed on its index, so
    // every render places the stars in the same spots.
    for (int i = 0; i < 26; ++i) {
        int x = 2 + Noise(i, 1, 124, 7), y = 2 + Noise(i, 2, 124, 7);
        int kind = Noise(i, 3, 10, 7);
        // kind 0-3, 4-6 and 7-8 pick three dim colours. Only kind 9 gets Ice[6] and the cross
        // below.
        uint8_t col = kind < 4   ? P::SkyNight[5]
                      : kind < 7 ? P::SkyNight[7]
                      : kind < 9 ? P::Lavender[5]
                                 : P::Ice[6];
        c.Set(ox + x, oy + y, col);
        if (kind == 9) {  // a brighter star with a little cross
            c.Set(ox + x - 1, oy + y, P::SkyNight[4]);
            c.Set(ox + x + 1, oy + y, P::SkyNight[4]);
            c.Set(ox + x, oy + y - 1, P::SkyNight[4]);
            c.Set(ox + x, oy + y + 1, P::SkyNight[4]);
        }
    }
}

void DaySkyTile(Canvas& c, int ox, int oy) { c.Fill({ox, oy, 128, 128}, kDaySky); }

// Wave surface height (rows below the crest line) at x; period 32 so any 32-aligned copy joins.
int WaveDepth(int x, double phase) {
    // The sine swings 2 either side of 2, so the result is 0..4. For example, x + phase = 8 gives
    // sin(pi/2) = 1, so 4; x + phase = 24 gives 0. A phase of 16 is half a period and flips crests
    // into troughs.
    return int(std::lround(2.0 + 2.0 * std::sin((x + phase) * 2.0 * M_PI / 32.0)));
}

void RockBand(Canvas& c, int ox, int oy, const Look& k) {
    // A 64x32 pattern used twice, so rock laid at any multiple of 64 joins.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            // Folding x into 0..63 makes the right half of the band repeat the left half. This is
            // what lets ComposeStage lay this 128-wide cell at 64-pixel steps on stage 3.
            int px = x & 63;
            uint8_t col = k.soil;
            if (Noise(px, y, 7, 11) == 0) col = k.soilDark;
            // Rows 29-31 form the dark lower edge. Row 31 is always soilDark; rows 29 and 30 are
            // soilDark wherever Noise is nonzero.
            if (y >= 29) col = (y == 31 || Noise(px, y, 2, 12)) ? k.soilDark : k.soil;
            c.Set(ox + x, oy + y, col);
        }
    // Stones.
    struct Stone {
        int x, y, rx, ry;
    };
    // Stone centres and radii in 64-wide pattern coordinates. Each one lies wholly inside x 0..63.
    constexpr Stone kStones[] = {{6, 12, 5, 3},  {22, 20, 6, 4}, {40, 11, 4, 3}, {53, 21, 6, 3},
                                 {33, 26, 3, 2}, {12, 25, 3, 2}, {60, 8, 3, 2},  {46, 16, 2, 2}};
    for (int copy = 0; copy < 3; ++copy)
        for (const Stone& s : kStones) {
            // This reduces to ox + s.x + copy * 64, so copies 0, 1 and 2 sit at offsets 0, 64 and
            // 128. For example, the stone at x 22 in copy 1 centres at ox + 86.
            int cx = ox + s.x + (copy - 1) * 64 + 64;
            // The clip is set for each stone to this 128x32 band, so ellipses never spill into
            // neighbouring cells. It is reset after every stone so later drawing is unclipped.
            c.SetClip({ox, oy, 128, 32});
            c.FillEllipse(cx, oy + s.y, s.rx, s.ry, k.stoneDark);
            // A lighter ellipse, one row higher and one pixel smaller, over the dark one. This
            // leaves a dark rim mostly along the bottom. HLine then adds a highlight near the
            // stone's top.
            c.FillEllipse(cx, oy + s.y - 1, s.rx - 1, s.ry - 1, k.stone);
            c.HLine(cx - s.rx + 2, cx, oy + s.y - s.ry + 1, k.stoneLight);
            c.ResetClip();
        }
    // Grass on top, with tufts hanging over the soil.
    for (int x = 0; x < 128; ++x) {
        int px = x & 63;
        // Grass runs 4 rows plus a Noise amount, drawn over the soil and stones. Row 0 is light,
        // row 1 is mid and the rest are dark.
        int depth = 4 + Noise(px, 0, 3, 13);
        for (int y = 0; y < depth; ++y)
            c.Set(ox + x, oy + y, y == 0 ? k.grassLight : y < 2 ? k.grass : k.grassDark);
        // Occasional dark tufts one row below the grass hang over the soil.
        if (Noise(px, 1, 5, 14) == 0) c.Set(ox + x, oy + depth, k.grassDark);
        if (Noise(px, 2, 6, 15) == 0) c.Set(ox + x, oy + 1, k.grassLight);
    }
}

// Sea cell: sky, a crest line, plain water (rows 22..31) and the rock band below.
void SeaCell(Canvas& c, int ox, int oy, const Look& k) {
    // The crest only fills downward from row 13 or lower, so the sky behind the waves has to be
    // laid first.
    c.Fill({ox, oy, 128, 32}, k.sky);
    for (int x = 0; x < 128; ++x) {
        // With WaveDepth 0..4, the crest row is 13..17. The wavy part runs from there down to row
        // 21.
        int top = 13 + WaveDepth(x, 0);
        for (int y = top; y < 22; ++y) {
            uint8_t col = y == top ? k.foam : y == top + 1 ? k.foamShade : k.waterLight;
            // From the fourth row below the crest, the water shifts from waterLight to the plain
            // water colour.
            if (y > top + 3) col = k.water;
            c.Set(ox + x, oy + y, col);
        }
    }
    // Rows 22-31 are the strip that AddHaikei registers as the water cell. For the sea at y 128,
    // these are sheet rows 150..159.
    for (int y = 22; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            uint8_t col = k.water;
            // Glints repeat every 32 columns, the same as the wave period, so copies at any
            // 32-pixel step still join.
            if ((x & 31) >= 4 && (x & 31) < 9 && y == 25) col = k.waterLight;  // glints, period 32
            if ((x & 31) >= 19 && (x & 31) < 22 && y == 29) col = k.waterLight;
            c.Set(ox + x, oy + y, col);
        }
    // The rock sits directly under the 32 sea rows. For the sea at y 128, it starts at sheet row
    // 160, which is where the rock cells are registered.
    RockBand(c, ox, oy + 32, k);
}

// Foreground waves, drawn over the fighters: transparent above the crest, water below it.
void ForegroundWaves(Canvas& c, int ox, int oy, const Look& k) {
    for (int x = 0; x < 128; ++x) {
        // The crest is at rows 8..12. The phase of 16 puts its peaks half a period away from the
        // SeaCell crest behind it.
        int top = 8 + WaveDepth(x, 16);
        // Only the top 33 rows ever reach the screen; the rows below stay free for the clouds.
        for (int y = top; y < 36; ++y) {
            uint8_t col = y == top       ? k.foam
                          : y <= top + 1 ? k.foamShade
                          : y < top + 5  ? k.waterLight
                                         : k.water;
            // The crest reaches at most row 12, so every row past 24 is deep water. A lighter
            // pixel appears wherever (x + y) is a multiple of 9.
            if (y > 24) col = ((x + y) % 9 == 0) ? k.water : k.waterDeep;
            // The stripe at top + 9 falls on rows 17..21. The rule for rows past 24 above
            // therefore never covers it.
            if ((x & 31) < 6 && y == top + 9) col = k.waterLight;
            c.Set(ox + x, oy + y, col);
        }
    }
}

// A puffy cloud made of overlapping discs, lit from above.
void Cloud(Canvas& c, Rect cell, bool night) {
    uint8_t body = night ? P::Steel[3] : P::White;
    uint8_t shade = night ? P::Steel[2] : P::Ice[5];
    uint8_t deep = night ? P::Steel[1] : P::SkyDay[6];
    uint8_t rim = night ? P::Lavender[6] : P::White;
    struct Puff {
        int x, y, r;
    };
    // Only a cell exactly 64 wide gets the five-puff set. Any other width gets the three-puff set.
    const bool big = cell.w == 64;
    std::vector<Puff> puffs =
        big ? std::vector<Puff>{{12, 20, 8}, {24, 14, 10}, {38, 12, 11}, {51, 19, 8}, {30, 22, 8}}
            : std::vector<Puff>{{9, 19, 6}, {17, 14, 8}, {25, 20, 5}};
    // Clipping to the cell keeps puffs and the underside fill from touching neighbouring cells.
    c.SetClip(cell);
    // These are three passes over all puffs. First the deep shadow one row lower, then the shade,
    // then smaller body discs shifted up and left. The result looks lit from the upper left.
    for (const Puff& p : puffs) c.FillCircle(cell.x + p.x, cell.y + p.y + 1, p.r, deep);
    for (const Puff& p : puffs) c.FillCircle(cell.x + p.x, cell.y + p.y, p.r, shade);
    for (const Puff& p : puffs) c.FillCircle(cell.x + p.x - 1, cell.y + p.y - 2, p.r - 2, body);
    // A rim is drawn only on body pixels whose upper neighbour still holds kNightSky, that is, the
    // cloud's top outline.
    if (night)  // moonlight on the upper edge
        for (int x = cell.x; x < cell.x + cell.w; ++x)
            for (int y = cell.y; y < cell.y + cell.h; ++y)
                if (c.Get(x, y) == body && c.Get(x, y - 1) == kNightSky) c.Set(x, y, rim);
    // Flat underside.
    int bottom = cell.y + (big ? 28 : 24);
    // The fill starts at bottom and is cut by the clip, so only the cell's rows below bottom are
    // cleared. ComposeStage keys on kNightSky, so these rows show as transparent, leaving a flat
    // cloud base.
    c.Fill({cell.x, bottom, cell.w, cell.h}, kNightSky);
    c.ResetClip();
}

void Sun(Canvas& c, int ox, int oy) {
    int cx = ox + 16, cy = oy + 16;
    // Twelve rays 30 degrees apart start at radius 10. Even rays are orange and reach 15; odd rays
    // are yellow and reach 13. For example, ray 0 runs from (cx+10, cy) to (cx+15, cy).
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6.0;
        int x0 = cx + int(std::lround(std::cos(a) * 10)),
            y0 = cy + int(std::lround(std::sin(a) * 10));
        int x1 = cx + int(std::lround(std::cos(a) * (i % 2 ? 13 : 15))),
            y1 = cy + int(std::lround(std::sin(a) * (i % 2 ? 13 : 15)));
        c.Line(x0, y0, x1, y1, i % 2 ? P::Yellow[4] : P::Orange[5]);
    }
    // The discs overlap the inner ends of the rays, so the rays show only beyond radius 9.
    c.FillCircle(cx, cy, 9, P::Yellow[5]);
    c.FillCircle(cx, cy, 8, P::Yellow[7]);
    c.FillCircle(cx - 1, cy - 1, 6, P::White);
}

void Moon(Canvas& c, int ox, int oy) {
    // The moon cell gets a kNightSky background. ComposeStage blits it unkeyed onto the night sky,
    // so this background blends in.
    c.Fill({ox, oy, 32, 32}, kNightSky);
    int cx = ox + 16, cy = oy + 16;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double d = std::hypot(x - 15.5, y - 15.5);
            if (d > 11 && d < 15.5) {
                // level falls from 13 at the moon's edge to 0 at the outer ring. A pixel is lit
                // only where level exceeds that pixel's kBayer4 entry. For example, d = 12 gives
                // level int(10.5) = 10.
                int level = int((15.5 - d) * 3);
                if (level > art::kBayer4[y & 3][x & 3]) c.Set(ox + x, oy + y, P::SkyNight[3]);
            }
        }
    // The discs are layered from the outer edge inward. The highlight is offset up and left, and
    // the last three discs and the pixel are darker patches.
    c.FillCircle(cx, cy, 11, P::Cream[3]);
    c.FillCircle(cx - 1, cy - 1, 10, P::Cream[5]);
    c.FillCircle(cx - 3, cy - 3, 6, P::Cream[7]);
    c.FillCircle(cx + 3, cy - 3, 2, P::Cream[2]);
    c.FillCircle(cx - 4, cy + 4, 3, P::Cream[3]);
    c.FillCircle(cx + 5, cy + 5, 1, P::Cream[2]);
    c.Set(cx - 6, cy - 1, P::Cream[3]);
}

// A four-pointed sparkle: arms of the given length, a bright core and a soft blue glow.
// The sheet ends 28 rows below the star cells, so the star is centred in those rows.
void Sparkle(Canvas& c, int ox, int oy, int arm) {
    int cx = ox + 16, cy = oy + 14;
    // The glow radius is arm / 3 + 1: 5 for the large star (arm 13) and 3 for the small one (arm
    // 7).
    c.FillCircle(cx, cy, arm / 3 + 1, P::Blue[2]);
    for (int i = -arm; i <= arm; ++i) {
        int a = std::abs(i);
        // For arm 13, distances 0-3 are Ice[7], 4-7 are Blue[6] and 8-13 are Blue[4]. Both bounds
        // use integer division.
        uint8_t col = a < arm / 3 ? P::Ice[7] : a < 2 * arm / 3 ? P::Blue[6] : P::Blue[4];
        c.Set(cx + i, cy, col);
        c.Set(cx, cy + i, col);
        // For the inner half of each arm (a < 6 when arm is 13), the arm is widened to three
        // pixels.
        if (a < arm / 2) {
            c.Set(cx + i, cy - 1, P::Blue[5]);
            c.Set(cx + i, cy + 1, P::Blue[5]);
            c.Set(cx - 1, cy + i, P::Blue[5]);
            c.Set(cx + 1, cy + i, P::Blue[5]);
        }
    }
    for (int d = 1; d <= arm / 3; ++d) {
        c.Set(cx + d, cy + d, P::Blue[5]);
        c.Set(cx - d, cy + d, P::Blue[5]);
        c.Set(cx + d, cy - d, P::Blue[5]);
        c.Set(cx - d, cy - d, P::Blue[5]);
    }
    c.FillCircle(cx, cy, 1, P::White);
}

}  // namespace

void DrawHaikei(Canvas& c) {
    // Night parts go in the left column at x 0 and day parts in the right at x 128. The rows run:
    // sky 0-127, sea with rock 128-191, foreground waves from 192, then clouds with the sun or
    // moon, and stars from 292.
    NightSkyTile(c, 0, 0);
    DaySkyTile(c, 128, 0);
    SeaCell(c, 0, 128, kNight);
    SeaCell(c, 128, 128, kDay);
    ForegroundWaves(c, 0, 192, kNight);
    ForegroundWaves(c, 128, 192, kDay);
    Cloud(c, {0, 228, 64, 32}, false);
    Cloud(c, {64, 228, 32, 32}, false);
    Sun(c, 96, 228);
    Cloud(c, {0, 260, 64, 32}, true);
    Cloud(c, {64, 260, 32, 32}, true);
    Moon(c, 96, 260);
    // The star row gets the kNightSky background before the sparkles. ComposeStage then blits the
    // stars unkeyed.
    c.Fill({0, 292, 64, 32}, kNightSky);
    Sparkle(c, 0, 292, 13);
    Sparkle(c, 32, 292, 7);
}

namespace {}  // namespace

void AddHaikei() {
    // The cell rectangles below have to match the coordinates DrawHaikei draws at. The water and
    // rock cells lie inside the sea cells, and the 64-high wave cells overlap the cloud rows.
    art::RegisterPicture(contract::pic::HAIKEI, kNightSky, &DrawHaikei);
    art::RegisterCells({
        {"HAIKEI", {0, 0, 128, 128}, "night sky tile"},
        {"HAIKEI", {128, 0, 128, 128}, "day sky tile"},
        {"HAIKEI",
         {0, 128, 128, 64},
         "night sea",
         "sea cell ends in the water and rock cells below its waves"},
        {"HAIKEI",
         {128, 128, 128, 64},
         "day sea",
         "sea cell ends in the water and rock cells below its waves"},
        {"HAIKEI", {0, 150, 128, 10}, "night water"},
        {"HAIKEI", {128, 150, 128, 10}, "day water"},
        {"HAIKEI", {0, 160, 128, 32}, "night rock with grass"},
        {"HAIKEI", {128, 160, 128, 32}, "day rock with grass"},
        {"HAIKEI",
         {0, 192, 128, 64},
         "night foreground waves",
         "drawn at y 449: only its top 31 rows reach the screen, clouds lie below"},
        {"HAIKEI",
         {128, 192, 128, 64},
         "day foreground waves",
         "drawn at y 447: only its top 33 rows reach the screen"},
        {"HAIKEI", {0, 228, 64, 32}, "large day cloud"},
        {"HAIKEI", {64, 228, 32, 32}, "small day cloud"},
        {"HAIKEI", {96, 228, 32, 32}, "sun"},
        {"HAIKEI", {0, 260, 64, 32}, "large night cloud"},
        {"HAIKEI", {64, 260, 32, 32}, "small night cloud"},
        {"HAIKEI", {96, 260, 32, 32}, "moon"},
        {"HAIKEI", {0, 292, 32, 32}, "large star"},
        {"HAIKEI", {32, 292, 32, 32}, "small star"},
    });
}

// ---- a whole battlefield, for the stage-select previews ----

Canvas ComposeStage(int stage) {
    // Builds a 640x480 preview by blitting sheet cells. The sheet is rendered once, on the first
    // call, and reused by every later call.
    static const Canvas sheet = art::Render(*art::FindPicture("HAIKEI"));
    Canvas s(640, 480, kNightSky);
    auto put = [&](Rect from, int x, int y, bool keyed) {
        // This caps the source height so no copy reads past the sheet's last row.
        from.h = std::min(from.h, sheet.h - from.y);  // copies are cut to the sheet
        // Keyed blits skip kNightSky pixels. Passing -1 copies every pixel.
        s.Blit(sheet, from, x, y, false, keyed ? kNightSky : -1);
    };
    // Stages 0 and 5 use the night column. All other stages use the day column.
    const bool night = stage == 0 || stage == 5;
    const int a = night ? 0 : 128;
    // The sky tile is repeated in 128-pixel steps across the whole 640x480 preview.
    for (int x = 0; x < 640; x += 128)
        for (int y = 0; y < 480; y += 128) put({a, 0, 128, 128}, x, y, false);
    auto stars = [&](int w, int h) {
        for (int i = 0; i < 11; ++i) {
            // Each pass places one large and one small star with Noise offsets. On stage 0 the
            // small stars can drop as far as 400 rows, while the large stars stay within h.
            put({0, 292, 32, 32}, 1 + Noise(i, 20, w, 5), 1 + Noise(i, 21, h, 5), false);
            put({32, 292, 32, 32}, 1 + Noise(i, 22, w, 5),
                1 + Noise(i, 23, stage == 0 ? 400 : h, 5), false);
        }
    };
    const Rect rock{a, 160, 128, 32}, sea{a, 128, 128, 64}, water{a, 150, 128, 10};
    auto seaAt = [&](int x) {
        // The sea cell at 440 would show its rock from row 472. The water strip at 470 covers
        // those last rows, so the bottom edge stays water.
        put(sea, x, 440, false);
        put(water, x, 470, false);
    };
    if (night) {
        stars(stage == 0 ? 610 : 620, stage == 0 ? 200 : 480);
        put({96, 260, 32, 32}, 50, 50, false);
    } else {
        // The sun is keyed so its kNightSky pixels let the day sky show through. The moon above is
        // copied whole.
        put({96, 228, 32, 32}, 50, 50, true);
    }
    // On stages 0 and 1, rock is laid at the screen edges with two sea cells between them.
    if (stage == 0 || stage == 1) {
        for (int x : {0, 64, 512, 448}) put(rock, x, 448, false);
        seaAt(192);
        seaAt(320);
    }
    if (stage == 0) {
        put(rock, 192, 240, false);
        put(rock, 320, 240, false);
    }
    if (stage == 1) {
        put(rock, 256, 240, false);
        put(rock, 448, 160, false);
        put(rock, 60, 320, false);
    }
    if (stage == 4) {
        for (int x : {192, 320, 0, 128, 320, 448, 416, 544}) seaAt(x);
        put(rock, 256, 300, false);
    }
    // Rock at 64-pixel steps works because RockBand repeats its pattern every 64 columns.
    if (stage == 3)
        for (int x = 0; x < 640; x += 64) put(rock, x, 448, false);
    // Drifting scenery at its start positions.
    const int y0 = stage == 0 ? 260 : 228;
    // Stage 0 takes the night clouds from row 260, and the others take the day clouds from 228.
    // Stages with no rows array (2, 5 and any others) get no clouds.
    const int rows0[4] = {110, 155, 40, 195}, rows1[4] = {280, 120, 75, 205};
    const int* rows = (stage == 0 || stage == 4)   ? rows0
                      : (stage == 1 || stage == 3) ? rows1
                                                   : nullptr;
    // The first four entries position the large clouds and the last four the small ones. The small
    // ones wrap with % 640, so 650 lands at 10 and 850 at 210.
    const int startX[8] = {350, 50, 200, 550, 650, 350, 500, 850};
    if (rows)
        for (int j = 0; j < 4; ++j) {
            put({64, y0, 32, 32}, startX[4 + j] % 640, rows[j], true);
            put({0, y0, 64, 32}, startX[j], rows[j], true);
        }
    if (stage == 0 || stage == 1) {
        // Copies at 449 and 447 show 31 and 33 rows. Both are within the 36 wave rows, so the
        // cloud rows below never reach the screen.
        for (int x : {192, 320}) put({a, 192, 128, 64}, x, stage == 0 ? 449 : 447, true);
    }
    // Stage 4 takes its waves from the day column. Six copies, x 0 to 640, cover the full width.
    if (stage == 4)
        for (int x = 0; x <= 640; x += 128) put({128, 192, 128, 64}, x, 447, true);
    return s;
}

}  // namespace scenes
