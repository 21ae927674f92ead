// Match state of RunMatch, the round flow and the renderer (module Main_Module).
#pragma once

#include <cstdint>

#include "common/Flag.h"
#include "common/StateDump.h"
#include "state/MenuState.h"

namespace Main_Module {

// Entries give type, name, array bound and initial value, as in the other state lists. BuildStage
// writes StageNumber from StageChoice after StageOfPlace, and it does so even for kStagePillar,
// which then paints nothing. The uint8_t counters hold 0..255 and the int16_t frame counters
// -32768..32767. VersusBannerPos keeps three positions and SceneryX eleven.
#define MATCH_STATE(X)                                                   \
    X(uint8_t, FightersOut, , 0)                                         \
    X(uint8_t, StageCount, , 0)                                          \
    X(Flag, SpecialRound, , False)                                       \
    X(Flag, SpecialShown, , False)                                       \
    X(Flag, RestartRound, , False)                                       \
    X(Flag, IntroActive, , False)                                        \
    X(Flag, IntroRolling, , False)                                       \
    X(int16_t, IntroCounter, , 0)                                        \
    X(int16_t, BannerSlide, , 0)                                         \
    X(Flag, VersusBanner, , False)                                       \
    X(int16_t, VersusBannerFrame, , 0)                                   \
    X(int16_t, VersusBannerPos, [3], 0)                                  \
    X(Flag, CourseBanner, , False)                                       \
    X(int16_t, CourseBannerFrame, , 0)                                   \
    X(int16_t, CourseBannerX, , 0)                                       \
    X(Flag, SuperInProgress, , False)                                    \
    X(uint8_t, StageNumber, , 0) /* battlefield in play */               \
    X(float, SceneryX, [11], 0)  /* drifting scenery pieces */           \
    X(uint8_t, ShakeFrame, , 0)  /* nonzero: background 2 px higher */   \
    X(double, ZoomTimer, , 0)    /* 0 = off, 1..4 = frame of hit zoom */ \
    X(uint8_t, ZoomTarget, , 0)                                          \
    X(double, ZoomX, , 0)                                                \
    X(int16_t, ZoomY, , 0)                                               \
    X(int16_t, SequenceFrame, , 0) /* frame of a full-screen sequence */
// The match flags shared with the title screen (InMatch, Paused, QuitRequested) are declared in
// MenuState.h, included above, not in this list.
MODULE_STATE(MatchState, Match, MATCH_STATE);

}  // namespace Main_Module
