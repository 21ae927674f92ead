// The overlay the window opens: its host, its pages, and showing it once.
#include <memory>
#include <utility>

#include "core.h"
#include "overlay.h"
#include "overlay_draw.h"
#include "overlay_options.h"
#include "overlay_seats.h"
#include "platform/test_hooks.h"

namespace platform_detail {

namespace {
// Holds the one session; null until PlatformSetOverlayHost runs, and each call replaces it.
std::unique_ptr<OverlaySession> gSession;
}  // namespace

OverlaySession* TheOverlaySession() { return gSession.get(); }

OverlayPicture OverlayBase(const OverlaySession& session) {
    OverlayPicture frame;
    // Without a lastFrame hook, or when it fails, the base is an empty picture, reset so nothing
    // the hook half-filled is kept.
    if (!session.host.lastFrame || !session.host.lastFrame(frame)) frame = OverlayPicture{};
    return frame;
}

bool ShowOverlay(OverlaySession& session, OverlayCanvas& canvas) {
    // False when the host gives no show hook.
    return session.host.show && session.host.show(canvas.Draw(session.overlay));
}

}  // namespace platform_detail

using namespace platform_detail;

void PlatformSetOverlayHost(OverlayHost host) {
    auto session = std::make_unique<OverlaySession>();
    session->host = std::move(host);
    const OverlayHost& h = session->host;
    // Window commands go to RunWindowCommand, not to a host hook; the other three hooks are copies
    // of the host's.
    OptionsHooks hooks{h.setVolumes, h.setCalmFlashes, h.windowState, &RunWindowCommand};
    session->overlay.AddPage(MakeOptionsPage(h.portPath, std::move(hooks)));
    session->overlay.AddPage(MakeSeatsPage());
    session->overlay.AddPage(MakeKeysPage());
    gSession = std::move(session);
}

bool PlatformShowOverlay() {
    OverlaySession* session = TheOverlaySession();
    if (!session) return false;
    // Draws and shows one picture, with no event loop.
    OverlayCanvas canvas(OverlayBase(*session));
    session->overlay.Opened();
    return ShowOverlay(*session, canvas);
}
