#include "shell/OptionMarkers.h"

#include "sound/SoundBank.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

namespace Main2 {
using namespace Main_Module;

namespace {

template <typename T, size_t N>
int IndexOf(const T (&values)[N], T value) {
    for (size_t i = 0; i < N; ++i)
        if (values[i] == value) return static_cast<int>(i);
    return -1;
}
}  // namespace

void PlaceOptionMarkers() {
    static constexpr int32_t kStockX[9] = {220, 260, 290, 330, 360, 400, 440, 470, 500};
    if (StockSetting >= kStockMin && StockSetting <= kStockMax) {
        StockMarkerX = kStockX[StockSetting - kStockMin];
        StockMarkerW = 32;
    }

    static constexpr int32_t kGaugeX[8] = {220, 260, 300, 340, 382, 423, 475, 495};
    static constexpr uint8_t kGaugeW[8] = {40, 40, 43, 42, 43, 45, 20, 120};
    if (int g = IndexOf(kGaugeRates, GaugeRateSetting); g >= 0) {
        GaugeMarkerX = kGaugeX[g];
        GaugeMarkerW = kGaugeW[g];
    }

    static constexpr int32_t kSpeedX[8] = {210, 260, 310, 368, 420, 476, 530, 580};
    if (int d = IndexOf(kFrameDelays, FrameDelay); d >= 0) {
        SpeedMarkerX = kSpeedX[d];
        SpeedMarkerW = 45;
    }

    if (OptionItem == kMusicItem) {
        PlaceMusicMarker();
        if (IsTrue(MusicOn)) PlaySoundLooping(kMusicTitle);
        else if (MusicOn == False) StopSound(kMusicTitle);
    }
}

void PlaceMusicMarker() {
    if (IsTrue(MusicOn)) {
        MusicMarkerX = 210;
        MusicMarkerW = 90;
    } else if (MusicOn == False) {
        MusicMarkerX = 310;
        MusicMarkerW = 80;
    }
}

void PlaceStageCursor() {
    static constexpr int32_t kX[6] = {1, 210, 419, 0, 210, 419};
    static constexpr int16_t kY[6] = {64, 64, 64, 272, 272, 272};
    if (StageChoice > 5) return;
    StageCursorX = kX[StageChoice];
    StageCursorY = kY[StageChoice];
}

}  // namespace Main2
