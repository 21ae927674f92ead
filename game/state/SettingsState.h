// The five settings of Config.UAC (module Main_Module).
#pragma once

#include <cstdint>

#include "common/Flag.h"
#include "common/StateDump.h"

namespace Main_Module {

#define SETTINGS_STATE(X)              \
    X(uint8_t, StockSetting, , 3)      \
    X(float, GaugeRateSetting, , 0.9f) \
    X(uint8_t, FrameDelay, , 50)       \
    X(Flag, MusicOn, , True)           \
    X(Flag, AltKeyLayout, , False)
// The values the options page steps through.
inline constexpr uint8_t kStockMin = 1, kStockMax = 9;
inline constexpr float kGaugeRates[8] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.5f, 2.0f, 3.0f};
inline constexpr float kGaugeRateAuto = 3.0f;  // the gauge fills by itself, not by flapping
inline constexpr uint8_t kFrameDelays[8] = {0, 10, 20, 30, 40, 50, 60, 70};

MODULE_STATE(SettingsState, Settings, SETTINGS_STATE);

}  // namespace Main_Module
