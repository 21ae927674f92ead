// Battlefields (StageNumber) and the places of the stage-select page (StageChoice).
#pragma once

#include <cstdint>

namespace Main_Module {

enum StageId : uint8_t {
    kStageNightPit = 0,   // night: ground with a pit, one block
    kStageDayBlocks = 1,  // day: ground with a pit, three blocks
    kStageDayGround = 3,  // day: ground everywhere
    kStageDaySea = 4,     // day: sea, one block
    kStageNightSky = 5,   // night: no ground, wraps top to bottom
    kStagePillar = 6,     // a pillar, wraps bottom to top
};

// The stage-select page: places 0 to 4 build the battlefield of their number, except the third
// place, which builds kStageNightSky; the last place picks one at random.
inline constexpr uint8_t kChoiceNightSky = 2;
inline constexpr uint8_t kChoiceRandom = 5;

// StageChoice has two meanings, one after the other. On the stage-select page it is a place
// (kChoice*, compared with the page's constants); BuildStage turns it into the battlefield that
// place builds (a StageId) and it keeps that. The computer course writes a battlefield into it
// directly, so the course's draws are StageIds.
constexpr uint8_t StageOfPlace(uint8_t place) {
    return place == kChoiceNightSky ? uint8_t{kStageNightSky} : place;
}

}  // namespace Main_Module
