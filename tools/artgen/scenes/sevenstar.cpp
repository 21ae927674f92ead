// SICHISEI: five pieces stamped one by one during the comet super's finish. On screen the left
// column spells BAM in giant slanted letters on bursts, and the right column holds a comet
// emblem and the move's name plate; seven stars are hidden among the pieces.
#include <cmath>
#include <string>
#include <vector>

#include "catalogue.h"
#include "picture.h"
#include "scene_util.h"
#include "shapes.h"

namespace scenes {
namespace {

// The pieces as the sequence reads them (all from row 0, 157 high).
constexpr Rect kPiece[5] = {{0, 0, 143, 157},
                            {143, 0, 133, 157},
                            {276, 0, 136, 157},
                            {421, 0, 149, 157},
                            {561, 0, 162, 157}};

const BigStyle kLetters{
    13, P::Yellow[7], P::Yellow[5], P::Orange[4], P::White, P::Orange[1], P::Wine[1], 8, 3};

// Copies `src` into c at (x, y), leaning each row right by `lean` pixels per row above the
// bottom (italic), leaving out the key.
void Lean(Canvas& c, const Canvas& src, int x, int y, double lean) {
    for (int sy = 0; sy < src.h; ++sy) {
        int shift = int(std::lround((src.h - 1 - sy) * lean));
        for (int sx = 0; sx < src.w; ++sx) {
            uint8_t v = src.Get(sx, sy);
            if (v != kKey) c.Set(x + sx + shift, y + sy, v);
        }
    }
}

// A jagged burst behind a letter: black rim, cyan body, white inner edge.
void LetterBurst(Canvas& c, double cx, double cy, double r, uint32_t seed) {
    std::vector<double> len;
    for (int i = 0; i < 13; ++i) len.push_back(r * (i % 2 ? 0.86 : 1.0) - Noise(i, 0, 6, seed));
    std::vector<Pt> shape = BurstPoints(cx, cy, len, r * 0.74, 0.1);
    for (Pt& p : shape) p.y = cy + (p.y - cy) * 1.14;
    FillPolygon(c, Scaled(shape, cx, cy, 1.0), P::Black);
    FillPolygon(c, Scaled(shape, cx, cy, 0.95), P::White);
    FillPolygon(c, Scaled(shape, cx, cy, 0.9), P::Cyan[5]);
    FillPolygon(c, Scaled(shape, cx, cy, 0.62), P::Cyan[3]);
}

// A five-pointed star with a black rim and a lit upper half.
void GoldStar(Canvas& c, double cx, double cy, double r, double turn = 0) {
    FillPolygon(c, StarPoints(cx, cy, r + 3, (r + 3) * 0.45, 5, turn), P::Black);
    FillPolygon(c, StarPoints(cx, cy, r, r * 0.45, 5, turn), P::Gold[3]);
    FillPolygon(c, StarPoints(cx - r * 0.06, cy - r * 0.1, r * 0.8, r * 0.36, 5, turn), P::Gold[6]);
    FillPolygon(c, StarPoints(cx - r * 0.14, cy - r * 0.2, r * 0.32, r * 0.15, 5, turn), P::White);
}

// One giant letter leaning right, on its burst, inside piece `i`, its middle at local (mx, my).
void PieceLetter(Canvas& c, int i, char ch, int mx, int my) {
    const Rect r = kPiece[i];
    const std::string s(1, ch);
    const int w = BigWidth(s, kLetters.scale), h = 7 * kLetters.scale;
    Canvas letter(w + 20, h + 20, kKey);
    BigLetters(letter, 5, 5, s, kLetters);
    // Stay clear of the piece's edges and of the columns it shares with a neighbour.
    int x0 = r.x + 2, x1 = r.x + r.w - 2;
    for (int j = 0; j < 5; ++j) {
        const Rect o = kPiece[j];
        if (j == i || !o.Overlaps(r)) continue;
        if (o.x > r.x) x1 = std::min(x1, o.x - 1);
        else x0 = std::max(x0, o.x + o.w + 1);
    }
    c.SetClip({x0, 2, x1 - x0, r.h - 4});
    LetterBurst(c, r.x + mx + 4, r.y + my, 63, uint32_t(i));
    Lean(c, letter, r.x + mx - w / 2 - 5 - 8, r.y + my - h / 2 - 7, 0.16);
    c.ResetClip();
}

void DrawSevenStar(Canvas& c) {
    // Piece 0: the comet, streaming in from the top right.
    {
        const Rect r = kPiece[0];
        c.SetClip({r.x + 2, r.y + 2, r.w - 4, r.h - 4});
        const double hx = r.x + 54, hy = r.y + 100;
        for (int band = 0; band < 3; ++band) {
            const uint8_t col[3] = {P::Blue[2], P::Cyan[3], P::Cyan[5]};
            const double wdt[3] = {30, 21, 11};
            std::vector<Pt> tail = {{hx - wdt[band] * 0.7, hy - wdt[band] * 0.7},
                                    {double(r.x + r.w - 4), double(r.y + 4)},
                                    {hx + wdt[band] * 0.7, hy + wdt[band] * 0.7}};
            FillPolygon(c, tail, col[band]);
        }
        c.ThickLine(int(hx), int(hy), r.x + r.w - 10, r.y + 10, 1, P::White);
        GoldStar(c, hx, hy, 44, -0.2);
        Sparkle(c, r.x + 112, r.y + 116, 7, P::Yellow[7], P::White);
        Sparkle(c, r.x + 20, r.y + 28, 5, P::Yellow[7], P::White);
        c.ResetClip();
    }
    // Piece 1: the name plate.
    {
        const Rect r = kPiece[1];
        const Rect plate{r.x + 4, r.y + 34, r.w - 8, 88};
        Panel(c, {plate.x - 2, plate.y - 2, plate.w + 4, plate.h + 4}, P::Black, P::Black, P::Black,
              P::Black);
        Panel(c, plate, P::Black, P::Scarlet[2], P::Scarlet[4], P::Wine[1]);
        c.Frame({plate.x + 4, plate.y + 4, plate.w - 8, plate.h - 8}, P::Gold[6]);
        BigStyle st{
            4, P::Yellow[7], P::Yellow[5], P::Orange[4], P::White, P::Orange[1], P::Wine[1], 3, 2};
        BigLetters(c, r.x + (r.w - BigWidth("COMET", 4)) / 2 - 1, plate.y + 14, "COMET", st);
        st.scale = 3;
        BigLetters(c, r.x + (r.w - BigWidth("CHARGE", 3)) / 2 - 1, plate.y + 54, "CHARGE", st);
        const int midX = r.x + r.w / 2;  // whole pixels
        GoldStar(c, midX, r.y + 16, 12);
        GoldStar(c, midX, r.y + 140, 9, 0.6);
    }
    // Pieces 2 to 4: B, A and M stacked down the left of the screen, their middles in line.
    PieceLetter(c, 2, 'B', 70, 78);
    PieceLetter(c, 3, 'A', 70, 76);
    PieceLetter(c, 4, 'M', 80, 80);
    c.Set(0, 0, kKey);
}

}  // namespace

void AddSevenStar() {
    const std::string kShared = "pieces 4 and 5 share nine columns, left blank";
    art::RegisterPicture(contract::pic::SICHISEI, kKey, &DrawSevenStar);
    art::RegisterCells({
        {"SICHISEI", kPiece[0], "piece 1 at (463, 50): the comet"},
        {"SICHISEI", kPiece[1], "piece 2 at (463, 230): the name plate"},
        {"SICHISEI", kPiece[2], "piece 3 at (60, 0): letter B"},
        {"SICHISEI", kPiece[3], "piece 4 at (60, 157): letter A", kShared},
        {"SICHISEI", kPiece[4], "piece 5 at (50, 304): letter M", kShared},
    });
}

}  // namespace scenes
