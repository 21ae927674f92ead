// The battlefield background of the chosen stage, painted once into SurfStage.
#include "shell/StageBuilder.h"

#include <initializer_list>

#include "common/Random.h"
#include "common/Screen.h"
#include "lumablit.h"
#include "pictures/BlitHelpers.h"
#include "pictures/Surfaces.h"
#include "state/MatchState.h"
#include "state/Stages.h"

namespace Main2 {
using namespace Main_Module;

namespace {

using Lumablit_Declarations_Test::BlitKeyed;
using Lumablit_Declarations_Test::BlitOpaque;
using Main_Module::Rnd;

// Source rectangle in SurfHAIKEI: top-left x, y and size w, h in pixels. Each blit here copies it
// at that same size.
struct Cell {
    int x, y, w, h;
};
constexpr Cell kNightSky{0, 0, 128, 128}, kDaySky{128, 0, 128, 128};
constexpr Cell kLargeStar{0, 292, 32, 32}, kSmallStar{32, 292, 32, 32};
constexpr Cell kMoon{96, 260, 32, 32}, kSun{96, 228, 32, 32};
constexpr Cell kNightSea{0, 128, 128, 64}, kDaySea{128, 128, 128, 64};
// The water and rock cells lie inside the rows of the sea cell of the same time of day: sea rows
// 128..191, water 150..159, rock 160..191.
constexpr Cell kNightWater{0, 150, 128, 10}, kDayWater{128, 150, 128, 10};
constexpr Cell kNightRock{0, 160, 128, 32}, kDayRock{128, 160, 128, 32};

void Opaque(const Cell& c, int x, int y) {
    BlitOpaque(SurfHAIKEI, SurfStage, c.x, c.y, c.w, c.h, x, y);
}
// Used only for the sun; every other cell goes through Opaque.
void Keyed(const Cell& c, int x, int y) {
    BlitKeyed(SurfHAIKEI, SurfStage, c.x, c.y, c.w, c.h, x, y);
}

// Eleven pairs of stars at random places within the given ranges.
void Stars(int xRange, int largeY, int smallY) {
    for (int n = 0; n < 11; ++n) {
        // Four draws per pair, always in this order, so moving a call changes every later star for
        // the same seed. A draw of 0.5 with xRange 610 gives x = int(305 + 1) = 306.
        const double r1 = Rnd(), r2 = Rnd();
        Opaque(kLargeStar, static_cast<int>(r1 * xRange + 1), static_cast<int>(r2 * largeY + 1));
        const double r3 = Rnd(), r4 = Rnd();
        Opaque(kSmallStar, static_cast<int>(r3 * xRange + 1), static_cast<int>(r4 * smallY + 1));
    }
}

// Two sea cells, then the plain water over their last rows.
void Sea(const Cell& sea, const Cell& water, int x1, int x2) {
    Opaque(sea, x1, 440);
    Opaque(sea, x2, 440);
    Opaque(water, x1, 470);
    Opaque(water, x2, 470);
}

void GroundWithPit(const Cell& rock, const Cell& sea, const Cell& water) {
    // Rocks at 0 and 64 cover x 0..191, and rocks at 448 and 512 cover 448..639. The sea cells at
    // 192 and 320 fill the pit 192..447 between them.
    for (int x : {0, 64, 512, 448}) Opaque(rock, x, 448);
    Sea(sea, water, 192, 320);
}

}  // namespace

void BuildStage() {
    using Main_Module::StageChoice;
    using Main_Module::StageNumber;
    Main_Module::Randomize();
    // Only the night-sky place (2) changes, to 5. No StageId is 2, so a battlefield the course
    // wrote passes through unchanged.
    Main_Module::StageChoice = StageOfPlace(StageChoice);  // from here on a battlefield
    Main_Module::StageNumber = StageChoice;
    const bool night = StageNumber == kStageNightPit || StageNumber == kStageNightSky;
    // kStagePillar and any other number return here with nothing painted and SurfStage kept,
    // though the seed, StageChoice and StageNumber have already changed.
    if (!(night || StageNumber == kStageDayBlocks || StageNumber == kStageDayGround ||
          StageNumber == kStageDaySea))
        return;

    if (SurfStage != 0) ddReleaseSurface(SurfStage);
    SurfStage = ddCreateSurface(kScreenWidth, kScreenHeight);
    // The bounds are inclusive, so tiles also start at x = kScreenWidth and y = kScreenHeight, and
    // a size that is not a multiple of 128 is still covered.
    for (int x = 0; x <= kScreenWidth; x += 128)
        for (int y = 0; y <= kScreenHeight; y += 128) Opaque(night ? kNightSky : kDaySky, x, y);

    switch (StageNumber) {
        case kStageNightPit:
            Stars(610, 200, 400);
            Opaque(kMoon, 50, 50);
            GroundWithPit(kNightRock, kNightSea, kNightWater);
            Opaque(kNightRock, 192, 240);
            Opaque(kNightRock, 320, 240);
            break;
        case kStageDayBlocks:
            Keyed(kSun, 50, 50);
            GroundWithPit(kDayRock, kDaySea, kDayWater);
            Opaque(kDayRock, 256, 240);
            Opaque(kDayRock, 448, 160);
            Opaque(kDayRock, 60, 320);
            break;
        case kStageDaySea:
            Keyed(kSun, 50, 50);
            // Eight sea cells span x 0..671 and overlap. Each call paints its water after its
            // seas, so a later sea cell laid over an earlier water row gets its own water again.
            Sea(kDaySea, kDayWater, 192, 320);
            Sea(kDaySea, kDayWater, 0, 128);
            Sea(kDaySea, kDayWater, 320, 448);
            Sea(kDaySea, kDayWater, 416, 544);
            Opaque(kDayRock, 256, 300);
            break;
        case kStageDayGround:
            Keyed(kSun, 50, 50);
            // 128-wide rocks every 64 px, each covering half of the one before.
            for (int x = 0; x <= kScreenWidth; x += 64) Opaque(kDayRock, x, 448);
            break;
        case kStageNightSky:
            Stars(620, kScreenHeight, kScreenHeight);
            Opaque(kMoon, 50, 50);
            break;
    }
}

}  // namespace Main2
