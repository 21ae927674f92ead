// Menu state of the title screen and the flags shared with the match, and the markers of the
// options page and the stage cursor (module Main_Module).
#pragma once

#include <cstdint>

#include "common/Flag.h"
#include "common/StateDump.h"
#include "state/MenuPages.h"

namespace Main_Module {

#define MENU_STATE(X)                                                             \
    X(uint8_t, MenuPage, , kMainMenu)                                             \
    X(int16_t, MenuCursorY, , kMenuRow1)                                          \
    X(uint8_t, OptionItem, , 0)                                                   \
    X(uint8_t, StageChoice, , 0) /* a page place, then a StageId: see Stages.h */ \
    X(Flag, StageSelectOn, , False)                                               \
    X(Flag, EntryOn, , False)                                                     \
    X(Flag, StartRequest, , False)                                                \
    X(Flag, CpuMode, , False)                                                     \
    X(Flag, BattleMode, , False)                                                  \
    X(Flag, CoinMode, , False)                                                    \
    X(uint8_t, PlayerCountIdx, , 0)                                               \
    X(Flag, InMatch, , False)                                                     \
    X(Flag, Paused, , False)                                                      \
    X(Flag, QuitRequested, , False)
MODULE_STATE(MenuState, Menu, MENU_STATE);

// Screen places of the options page's value markers and the 220x170 stage cursor frame; kept
// in step with the settings and StageChoice by the shell.
#define MARKER_STATE(X)           \
    X(int32_t, StockMarkerX, , 0) \
    X(uint8_t, StockMarkerW, , 0) \
    X(int32_t, GaugeMarkerX, , 0) \
    X(uint8_t, GaugeMarkerW, , 0) \
    X(int32_t, SpeedMarkerX, , 0) \
    X(uint8_t, SpeedMarkerW, , 0) \
    X(int32_t, MusicMarkerX, , 0) \
    X(uint8_t, MusicMarkerW, , 0) \
    X(int32_t, StageCursorX, , 0) \
    X(int16_t, StageCursorY, , 0)
MODULE_STATE(MarkerState, Markers, MARKER_STATE);

}  // namespace Main_Module
