// The super-move and special-round pictures as the sequences show them: backdrops that let the
// fighters read, pieces that fit together, debris that shows on either ground, a burst that
// grows around the fighter, and a call that leaves the battlefield in view.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "canvas.h"
#include "palette.h"
#include "picture.h"

namespace {

struct Drawn {
    art::Canvas c;
    uint8_t key;
};

const Drawn& Pic(const std::string& name) {
    static std::map<std::string, Drawn> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        const art::Picture* p = art::FindPicture(name);
        if (!p) throw std::runtime_error("no picture " + name);
        it = cache.emplace(name, Drawn{art::Render(*p), p->key}).first;
    }
    return it->second;
}

// Brightness 0..255 of a palette entry.
int Luma(uint8_t i) {
    const pal::RGB c = pal::Colours()[i];
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

TEST(CutIn, BackdropStaysDarkSoTheFightersRead) {
    const art::Canvas& c = Pic("HyperCOMBOBACK").c;
    long sum = 0, bright = 0;
    for (uint8_t v : c.px) {
        sum += Luma(v);
        bright += Luma(v) > 170;
    }
    EXPECT_LT(sum / long(c.px.size()), 80) << "mean brightness";
    EXPECT_LT(bright * 100, long(c.px.size())) << "more than 1% bright pixels";
}

TEST(SevenStar, PiecesPlacedOnScreenFitTogetherWithoutCoveringOneAnother) {
    const Drawn& d = Pic("SICHISEI");
    const art::Rect pieces[5] = {{0, 0, 143, 157},
                                 {143, 0, 133, 157},
                                 {276, 0, 136, 157},
                                 {421, 0, 149, 157},
                                 {561, 0, 162, 157}};
    const int at[5][2] = {{463, 50}, {463, 230}, {60, 0}, {60, 157}, {50, 304}};
    art::Canvas owner(640, 480, 255);
    int covered = 0, offScreen = 0;
    for (int i = 0; i < 5; ++i)
        for (int y = 0; y < pieces[i].h; ++y)
            for (int x = 0; x < pieces[i].w; ++x) {
                if (d.c.Get(pieces[i].x + x, y) == d.key) continue;
                int sx = at[i][0] + x, sy = at[i][1] + y;
                if (sx < 0 || sy < 0 || sx >= 640 || sy >= 480) {
                    ++offScreen;
                    continue;
                }
                covered += owner.Get(sx, sy) != 255;
                owner.Set(sx, sy, uint8_t(i));
            }
    EXPECT_EQ(covered, 0) << "pixels of one piece land on another's";
    EXPECT_EQ(offScreen, 0);
}

// Scattered over white, a tile's silhouette needs a dark edge; over black, bright insides.
TEST(Shards, EveryTileShowsOnWhiteAndOnBlack) {
    const Drawn& d = Pic("TENDON2");
    for (int i = 0; i < 18; ++i) {
        const art::Rect r{i % 6 * 128, i / 6 * 128, 128, 128};
        int lightEdge = 0, bright = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                uint8_t v = d.c.Get(x, y);
                if (v == d.key) continue;
                bright += Luma(v) > 90;
                bool edge = d.c.Get(x - 1, y) == d.key || d.c.Get(x + 1, y) == d.key ||
                            d.c.Get(x, y - 1) == d.key || d.c.Get(x, y + 1) == d.key;
                lightEdge += edge && Luma(v) > 60;
            }
        EXPECT_EQ(lightEdge, 0) << "tile " << i << " has no dark rim where it meets white";
        EXPECT_GT(bright, 200) << "tile " << i << " hardly shows on black";
    }
}

// Each burst frame is centred on the fighter where the game puts it, and it spreads out from
// frame to frame.
TEST(Burst, FramesCentreOnTheFighterAndSpreadOut) {
    const Drawn& d = Pic("Flash");
    const int offsetX[4] = {320, 304, 304, 306};  // the frame's x is the fighter's x minus this
    double lastReach = 0;
    for (int f = 0; f < 4; ++f) {
        const double cx = offsetX[f] + 16, cy = 208 + 32;  // middle of the 32x64 fighter
        double sx = 0, sy = 0, n = 0, reach = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (d.c.Get(640 * f + x, y) == d.key) continue;
                sx += x, sy += y, n += 1;
                reach = std::max(reach, std::hypot(x - cx, y - cy));
            }
        ASSERT_GT(n, 0) << "frame " << f;
        EXPECT_NEAR(sx / n, cx, 6) << "frame " << f;
        EXPECT_NEAR(sy / n, cy, 6) << "frame " << f;
        EXPECT_GT(reach, lastReach) << "frame " << f << " does not reach further out";
        lastReach = reach;
    }
}

TEST(SpecialRound, TheBattlefieldShowsThroughTheCall) {
    const Drawn& d = Pic("NEW");
    long clear = 0;
    for (uint8_t v : d.c.px) clear += v == d.key;
    EXPECT_GT(clear * 2, long(d.c.px.size())) << "the call hides more than half the battlefield";
}

}  // namespace
