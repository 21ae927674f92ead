// The port.cfg reader: settings in range whatever the text, and the text the game writes from
// them reads back as the same settings.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/port_settings.h"

using port_settings::PortSettings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PortSettings s =
        port_settings::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (s.hasWindow && (s.windowW < 1 || s.windowW > 16384 || s.windowH < 1 || s.windowH > 16384))
        std::abort();
    if (s.hasPlace && (!s.hasWindow || s.windowX < -65536 || s.windowX > 65536 ||
                       s.windowY < -65536 || s.windowY > 65536))
        std::abort();
    if (!s.hasPlace && (s.windowX != 0 || s.windowY != 0)) std::abort();
    if (!s.hasWindow && (s.windowW != 0 || s.windowH != 0)) std::abort();
    if (s.integerScale < -1 || s.integerScale > 1) std::abort();
    if (s.musicVolume < -1 || s.musicVolume > 100 || s.effectsVolume < -1 || s.effectsVolume > 100)
        std::abort();
    if (s.calmFlashes < -1 || s.calmFlashes > 1) std::abort();
    const std::string written = port_settings::Format(s);
    if (!(port_settings::Parse(written) == s)) std::abort();
    return 0;
}
