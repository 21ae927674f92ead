// The overlay's options page: music and effects volumes, calmer flashes, full screen or window,
// whole-multiple scaling. Each change takes effect at once and is written to port.cfg.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "overlay.h"
#include "platform/lifecycle.h"

namespace platform_detail {

struct OptionsHooks {
    std::function<void(int music, int effects)> setVolumes;  // percent
    std::function<void(bool on)> setCalmFlashes;
    // The window's view now; false when there is no window.
    std::function<bool(bool& fullScreen, bool& integerScale)> windowState;
    // Alt+Enter and F11 run the same commands.
    std::function<void(WindowCommand)> windowCommand;
};

// Reads the volumes and calmer flashes from portPath and applies them through the hooks at once.
std::unique_ptr<OverlayPage> MakeOptionsPage(const std::string& portPath, OptionsHooks hooks);

}  // namespace platform_detail
