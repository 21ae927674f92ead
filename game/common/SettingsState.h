// The five settings of Config.UAC (module Main_Module).
#pragma once

#include <cstdint>

#include "common/Flag.h"
#include "common/StateDump.h"

namespace Main_Module {

// Each entry gives a type, a name, no array bounds and a start value; Settings holds these values
// until they are changed.
#define SETTINGS_STATE(X)                  \
    X(uint8_t, StockSetting, , 3)          \
    X(float, GaugeRateSetting, , 0.9f)     \
    X(uint8_t, FrameDelay, , 50)           \
    X(Flag, MusicOn, , True)               \
    X(Flag, AltKeyLayout, , False)
// Only the struct is made here; the instance and the per-field references are declared by hand
// below.
MODULE_STATE_STRUCT(SettingsState, SETTINGS_STATE);
inline SettingsState Settings;
// Each setting becomes a reference into Settings under its own name. The macro is undefined right
// after so it does not leak.
#define MODULE_STATE_ALIAS(type, name, ...) inline auto& name = Settings.name;
SETTINGS_STATE(MODULE_STATE_ALIAS)
#undef MODULE_STATE_ALIAS

}  // namespace Main_Module
