/*
 * Moves the options page's markers and the stage cursor to match the current settings. Each
 * setting is looked up in a fixed position table. A setting that is out of range or not found
 * leaves its marker where it was.
 */
#include "shell/OptionMarkers.h"

#include "sound/SoundBank.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

namespace Main2 {
using namespace Main_Module;

namespace {

// Linear search for an exact match; -1 when the value is absent.
template <typename T, size_t N>
int IndexOf(const T (&values)[N], T value) {
    for (size_t i = 0; i < N; ++i)
        if (values[i] == value) return static_cast<int>(i);
    return -1;
}
}  // namespace

void PlaceOptionMarkers() {
    // Indexed by StockSetting - kStockMin, so kStockMin takes the first position.
    static constexpr int32_t kStockX[9] = {220, 260, 290, 330, 360, 400, 440, 470, 500};
    if (StockSetting >= kStockMin && StockSetting <= kStockMax) {
        Main_Module::StockMarkerX = kStockX[StockSetting - kStockMin];
        Main_Module::StockMarkerW = 32;
    }

    static constexpr int32_t kGaugeX[8] = {220, 260, 300, 340, 382, 423, 475, 495};
    static constexpr uint8_t kGaugeW[8] = {40, 40, 43, 42, 43, 45, 20, 120};
    // Exact float equality: a rate read from Config.UAC that matches none of kGaugeRates leaves
    // the gauge marker unmoved.
    if (int g = IndexOf(kGaugeRates, GaugeRateSetting); g >= 0) {
        Main_Module::GaugeMarkerX = kGaugeX[g];
        Main_Module::GaugeMarkerW = kGaugeW[g];
    }

    static constexpr int32_t kSpeedX[8] = {210, 260, 310, 368, 420, 476, 530, 580};
    if (int d = IndexOf(kFrameDelays, FrameDelay); d >= 0) {
        Main_Module::SpeedMarkerX = kSpeedX[d];
        Main_Module::SpeedMarkerW = 45;
    }

    // MusicOn is tested with both IsTrue and == False, so a value that is neither leaves both the
    // marker and the music alone.
    if (OptionItem == kMusicItem) {
        PlaceMusicMarker();
        if (IsTrue(MusicOn)) PlaySoundLooping(kMusicTitle);
        else if (MusicOn == False) StopSound(kMusicTitle);
    }
}

void PlaceMusicMarker() {
    if (IsTrue(MusicOn)) {
        Main_Module::MusicMarkerX = 210;
        Main_Module::MusicMarkerW = 90;
    } else if (MusicOn == False) {
        Main_Module::MusicMarkerX = 310;
        Main_Module::MusicMarkerW = 80;
    }
}

void PlaceStageCursor() {
    // Six stages in two rows of three: choices 0 to 2 on row 64, choices 3 to 5 on row 272.
    static constexpr int32_t kX[6] = {1, 210, 419, 0, 210, 419};
    static constexpr int16_t kY[6] = {64, 64, 64, 272, 272, 272};
    if (StageChoice > 5) return;
    Main_Module::StageCursorX = kX[StageChoice];
    Main_Module::StageCursorY = kY[StageChoice];
}

}  // namespace Main2
