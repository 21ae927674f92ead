#include "icon.h"

#include "fighter_kit.h"

namespace art {
namespace {

// Inside the rounded square (x0, y0)-(x1, y1) with corner radius r.
bool InRoundedSquare(int x, int y, int x0, int y0, int x1, int y1, int r) {
    if (x < x0 || y < y0 || x > x1 || y > y1) return false;
    const int cx = x < x0 + r ? x0 + r : x > x1 - r ? x1 - r : x;
    const int cy = y < y0 + r ? y0 + r : y > y1 - r ? y1 - r : y;
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

void Cloud(Canvas& c, int x, int y, int w) {
    c.FillEllipse(x + w / 2, y + 3, w / 2, 3, pal::Ice[5]);
    c.FillEllipse(x + w / 2, y + 2, w / 2, 3, pal::White);
    c.FillCircle(x + w / 3, y, 3, pal::White);
    c.FillCircle(x + 2 * w / 3, y - 1, 4, pal::White);
}

}  // namespace

Canvas DrawIcon() {
    Canvas c(kIconSide, kIconSide, kIconKey);
    const int lo = 1, hi = kIconSide - 2, radius = 11;

    // The sky: deep at the top, pale at the horizon, a strip of sea below.
    Canvas sky(kIconSide, kIconSide, kIconKey);
    sky.GradientV({0, 0, kIconSide, 50}, pal::SkyDay, 3, 7);
    sky.GradientV({0, 50, kIconSide, kIconSide - 50}, pal::Sea, 5, 2);
    sky.HLine(0, kIconSide - 1, 50, pal::Ice[6]);
    Cloud(sky, 4, 34, 16);
    Cloud(sky, 44, 20, 14);
    Cloud(sky, 40, 44, 18);
    for (int y = 0; y < kIconSide; ++y)
        for (int x = 0; x < kIconSide; ++x)
            if (InRoundedSquare(x, y, lo, lo, hi, hi, radius)) c.Set(x, y, sky.Get(x, y));

    // A light rim inside a dark edge.
    Canvas shape = c;
    c.Outline({0, 0, kIconSide, kIconSide}, kIconKey, pal::Navy[1]);
    for (int y = 0; y < kIconSide; ++y)
        for (int x = 0; x < kIconSide; ++x)
            if (shape.Get(x, y) != kIconKey &&
                !InRoundedSquare(x, y, lo + 1, lo + 1, hi - 1, hi - 1, radius - 1))
                c.Set(x, y, pal::SkyDay[7]);

    // The red pilot mid-flap, both balloons up.
    Canvas fighter(32, 64, kit::Key);
    kit::DrawFighter(fighter, 0, 0, 0, kit::Flap(2, 0));
    c.Blit(fighter, {0, 0, 32, 64}, 16, 0, false, kit::Key);
    return c;
}

}  // namespace art
