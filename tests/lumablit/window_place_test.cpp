// The window view's place saved at the end of one run and restored at the start of the next:
// under a window manager that draws a frame, every run puts the window back where it was.
#include "window_place.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A window manager as SDL meets it: SDL asks for a place minus the frame's reach it knows
// of, the window manager puts the frame's corner there, and SDL reads back the client area.
struct WindowSystem {
    lb::FrameReach frame;       // what the window manager draws
    bool sdlKnowsReach = true;  // SDL has read the frame's reach from the window manager
    int frameX = 0, frameY = 0;

    lb::FrameReach Known() const { return sdlKnowsReach ? frame : lb::FrameReach{}; }
    void SetWindowPosition(int x, int y) {
        frameX = x - Known().left;
        frameY = y - Known().top;
    }
    void GetWindowPosition(int& x, int& y) const {
        x = frameX + frame.left;
        y = frameY + frame.top;
    }
};

TEST(WindowPlace, FiveRunsPutTheWindowBackWhereItWas) {
    struct Case {
        const char* what;
        lb::FrameReach frame;
        bool knownAtStart;  // SDL has the frame's reach when the run places the window
    };
    const Case cases[] = {
        {"thin frame, reach learnt after the window is placed", {1, 20}, false},
        {"thin frame, reach known before", {1, 20}, true},
        {"thick frame, reach learnt after", {4, 28}, false},
        {"no window manager", {0, 0}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        int savedX = 100, savedY = 80;  // port.cfg: window=...+100+80
        for (int run = 1; run <= 5; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            WindowSystem ws{k.frame, k.knownAtStart};
            // Start: the saved place becomes a request with what SDL knows now.
            int x = savedX, y = savedY;
            lb::FrameToRequest(x, y, ws.Known());
            ws.SetWindowPosition(x, y);
            EXPECT_EQ(ws.frameX, 100);
            EXPECT_EQ(ws.frameY, 80);
            // Play; by the end SDL has heard from the window manager.
            ws.sdlKnowsReach = true;
            // Quit: the frame's corner is saved.
            ws.GetWindowPosition(savedX, savedY);
            lb::ClientToFrame(savedX, savedY, ws.Known());
            EXPECT_EQ(savedX, 100);
            EXPECT_EQ(savedY, 80);
        }
    }
}

TEST(WindowPlace, FullScreenAndBackKeepsTheWindowsPlace) {
    // Alt+Enter twice within a run: the place is read when leaving the window view and
    // asked for again when coming back to it.
    WindowSystem ws{{1, 20}, true, 300, 200};
    for (int round = 0; round < 5; ++round) {
        int x = 0, y = 0;
        ws.GetWindowPosition(x, y);
        lb::ClientToFrame(x, y, ws.Known());
        lb::FrameToRequest(x, y, ws.Known());
        ws.SetWindowPosition(x, y);
        EXPECT_EQ(ws.frameX, 300);
        EXPECT_EQ(ws.frameY, 200);
    }
}

}  // namespace
