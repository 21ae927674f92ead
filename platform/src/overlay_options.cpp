/*
 * Keeps the volumes and the calmer-flashes setting in the page's own fields, applies them through
 * the hooks and writes them back to port.cfg. The constructor loads and applies the stored values,
 * Rows builds the shown text from those fields and from windowState, and Step changes, applies and
 * writes one setting. The two view rows keep nothing here: they ask windowState each time and hand
 * any change to windowCommand.
 */
#include "overlay_options.h"

#include <algorithm>
#include <utility>

#include "core.h"
#include "platform/port_settings.h"

namespace platform_detail {

namespace {

// One Left or Right press moves a volume by this many percent; the gauge shows volume /
// kVolumeStep, so 70% fills 7.
constexpr int kVolumeStep = 10;

class OptionsPage final : public OverlayPage {
public:
    enum Item : size_t { kMusic, kEffects, kCalm, kView, kScale, kItems };

    OptionsPage(std::string portPath, OptionsHooks hooks)
        : path_(std::move(portPath)), hooks_(std::move(hooks)) {
        const port_settings::PortSettings file = port_settings::Load(path_);
        // A negative stored volume means none was saved and gives 100; any other value is kept as
        // stored, even one that is not a multiple of kVolumeStep.
        music_ = file.musicVolume < 0 ? 100 : file.musicVolume;
        effects_ = file.effectsVolume < 0 ? 100 : file.effectsVolume;
        calm_ = file.calmFlashes > 0;
        // Applied at once, so the saved volumes and flash setting hold from the moment the page
        // exists, before it is ever shown.
        ApplySound();
        if (hooks_.setCalmFlashes) hooks_.setCalmFlashes(calm_);
    }

    std::string Title() const override { return "OPTIONS"; }

    std::vector<OverlayRow> Rows() const override {
        bool fullScreen = false, integerScale = false;
        // window is false when windowState is missing or reports no window; both view rows then
        // show "-" and pass false in their fourth field.
        const bool window = hooks_.windowState && hooks_.windowState(fullScreen, integerScale);
        std::vector<OverlayRow> rows(kItems);
        rows[kMusic] = {"MUSIC VOLUME", Percent(music_), music_ / kVolumeStep, true,
                        "HOW LOUD THE MUSIC PLAYS. THE GAME'S OWN OPTIONS PAGE STILL TURNS "
                        "THE MUSIC ON OR OFF."};
        rows[kEffects] = {"EFFECTS VOLUME", Percent(effects_), effects_ / kVolumeStep, true,
                          "HOW LOUD EVERY OTHER SOUND PLAYS."};
        rows[kCalm] = {"CALMER FLASHES", calm_ ? "ON" : "OFF", -1, true,
                       "ON: THE FULL-SCREEN WHITE AND RED FLASHES ARE SHOWN DARKER. "
                       "SCREENSHOTS AND RECORDINGS KEEP THEM AS THEY ARE."};
        rows[kView] = {"DISPLAY",
                       !window      ? "-"
                       : fullScreen ? "FULL SCREEN"
                                    : "WINDOW",
                       -1, window,
                       "THE WHOLE SCREEN OR A WINDOW. ALT+ENTER SWITCHES AT ANY MOMENT."};
        rows[kScale] = {"WHOLE MULTIPLES",
                        !window        ? "-"
                        : integerScale ? "ON"
                                       : "OFF",
                        -1, window,
                        "ON: THE PICTURE IS SCALED BY WHOLE MULTIPLES ONLY, EVERY PIXEL THE "
                        "SAME SIZE. F11 SWITCHES AT ANY MOMENT."};
        return rows;
    }

    void Step(size_t row, int direction) override {
        switch (row) {
            case kMusic:
            case kEffects: {
                int& volume = row == kMusic ? music_ : effects_;
                // Clamped to 0..100: at 100 a step up gives 100 again and returns without applying
                // or writing; a stored 35 steps to 45, and a stored 150 falls to 100 on either
                // step.
                const int to = std::clamp(volume + direction * kVolumeStep, 0, 100);
                if (to == volume) return;
                volume = to;
                ApplySound();
                Write([&](port_settings::PortSettings& s) {
                    (row == kMusic ? s.musicVolume : s.effectsVolume) = to;
                });
                break;
            }
            case kCalm:
                calm_ = !calm_;
                if (hooks_.setCalmFlashes) hooks_.setCalmFlashes(calm_);
                Write([&](port_settings::PortSettings& s) { s.calmFlashes = calm_ ? 1 : 0; });
                break;
            case kView:
            case kScale: {
                bool fullScreen = false, integerScale = false;
                // Without a window, or without either hook, nothing happens; direction is ignored
                // and each step toggles.
                if (!hooks_.windowState || !hooks_.windowState(fullScreen, integerScale) ||
                    !hooks_.windowCommand)
                    return;
                // The window's handler changes the view and writes port.cfg itself.
                hooks_.windowCommand(row == kView ? WindowCommand::ToggleFullScreen
                                                  : WindowCommand::ToggleIntegerScale);
                break;
            }
            default: break;
        }
    }

private:
    static std::string Percent(int v) { return std::to_string(v) + "%"; }

    void ApplySound() {
        if (hooks_.setVolumes) hooks_.setVolumes(music_, effects_);
    }

    void Write(const std::function<void(port_settings::PortSettings&)>& change) {
        std::string error;
        // A failed write is only reported: the new value stays applied and in the fields for the
        // rest of the run.
        if (!port_settings::Update(path_, change, &error))
            PrintError("aerotussle: port settings not saved: " + error);
    }

    std::string path_;
    OptionsHooks hooks_;
    int music_ = 100, effects_ = 100;
    bool calm_ = false;
};

}  // namespace

// The page keeps its own copy of portPath.
std::unique_ptr<OverlayPage> MakeOptionsPage(const std::string& portPath, OptionsHooks hooks) {
    return std::make_unique<OptionsPage>(portPath, std::move(hooks));
}

}  // namespace platform_detail
