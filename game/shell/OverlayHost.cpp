/*
 * Fills an OverlayHost with callbacks into the graphics and sound libraries and hands it to the
 * platform layer. That layer calls them to fetch the last indexed frame and its 256-color palette
 * and to show a picture. It also sets the two volume groups, toggles calmer flashes and reads the
 * window's view. Each picture callback reports failure as false and does not throw.
 */
#include "shell/OverlayHost.h"

#include <cstddef>
#include <utility>

#include "lumablit.h"
#include "platform/overlay.h"
#include "sound/Echowave.h"

namespace Main2 {

namespace {

// The sound library's load flags: the music's and the effects' volume groups.
constexpr int32_t kMusic = 1, kEffects = 2;

bool LastFrame(OverlayPicture& picture) {
    int32_t w = 0, h = 0;
    // A first call with no buffer only asks for the frame's size.
    ddGetFrameIndexed(nullptr, 0, &w, &h, nullptr);
    // An empty frame fails before anything is resized.
    if (w <= 0 || h <= 0) return false;
    picture.width = w;
    picture.height = h;
    picture.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    LumablitPaletteEntry entries[256];
    // The second call fills the pixels at the size just read. Any result but 1 fails, and picture
    // may then hold the new size with unfilled pixels.
    if (ddGetFrameIndexed(picture.pixels.data(), static_cast<int32_t>(picture.pixels.size()),
                          nullptr, nullptr, entries) != 1)
        return false;
    for (size_t i = 0; i < 256; ++i)
        picture.palette[i] = {entries[i].red, entries[i].green, entries[i].blue};
    return true;
}

bool Show(const OverlayPicture& picture) {
    LumablitPaletteEntry entries[256];
    for (size_t i = 0; i < 256; ++i)
        entries[i] = {picture.palette[i][0], picture.palette[i][1], picture.palette[i][2], 0};
    return ddShowPicture(picture.pixels.data(), picture.width, picture.height, entries) == 1;
}

bool WindowState(bool& fullScreen, bool& integerScale) {
    LumablitPresentation p{};
    // Only views 1 and 2 are accepted. View 1 counts as full screen and 2 as not, and any other
    // view fails without touching the outputs.
    if (ddGetPresentation(&p) != 1 || (p.view != 1 && p.view != 2)) return false;
    fullScreen = p.view == 1;
    integerScale = p.integerScale != 0;
    return true;
}

}  // namespace

void ConnectOverlay(const std::string& portPath) {
    OverlayHost host;
    host.lastFrame = &LastFrame;
    host.show = &Show;
    // The overlay's two volumes go to load-flag groups 1 and 2, the music and the effects.
    host.setVolumes = [](int music, int effects) {
        Echowave::SetGroupVolume(kMusic, music);
        Echowave::SetGroupVolume(kEffects, effects);
    };
    host.setCalmFlashes = [](bool on) { ddSetCalmFlashes(on ? 1 : 0); };
    host.windowState = &WindowState;
    host.portPath = portPath;
    // The platform layer takes over the host, and its callbacks stay valid because they use no
    // captured state.
    PlatformSetOverlayHost(std::move(host));
}

}  // namespace Main2
