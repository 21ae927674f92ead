// The Config.UAC parser. Whatever the file holds, the settings come out in the ranges the
// game relies on, and the file the game writes from them reads back as the same settings.
#include <cmath>
#include <cstdlib>
#include <string>

#include "shell/Settings.h"

namespace {

using namespace Main_Module;

// At least one life, a finite gauge rate that never drains, flags that are True or False.
void CheckRanges() {
    if (StockSetting < 1 || !std::isfinite(GaugeRateSetting) || GaugeRateSetting < 0 ||
        (MusicOn != True && MusicOn != False) || (AltKeyLayout != True && AltKeyLayout != False))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The game reads no more of the file than this.
    const size_t kRead = 4096;
    Main2::ParseSettings(
        std::string(reinterpret_cast<const char*>(data), size < kRead ? size : kRead));
    CheckRanges();
    const SettingsState read = Settings;

    const std::string written = Main2::FormatSettings();
    Main2::ParseSettings(written);
    CheckRanges();
    // The gauge rate is written with at most seven significant digits.
    if (StockSetting != read.StockSetting || FrameDelay != read.FrameDelay ||
        MusicOn != read.MusicOn || AltKeyLayout != read.AltKeyLayout ||
        std::fabs(GaugeRateSetting - read.GaugeRateSetting) > 1e-6f * read.GaugeRateSetting)
        std::abort();
    // Saving again does not drift.
    if (Main2::FormatSettings() != written) std::abort();
    return 0;
}
