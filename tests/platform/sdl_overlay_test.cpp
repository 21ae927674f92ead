// F1 in the SDL window (SDL's dummy video driver): the overlay runs inside the platform call the
// game made, takes every press and the pointer while it is open, lets releases, the window's
// keys and a close go on, and writes what it changes to port.cfg.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "overlay.h"
#include "overlay_draw.h"
#include "platform/lifecycle.h"
#include "platform/overlay.h"
#include "platform/test_hooks.h"

namespace {

std::vector<int> gKeys;
std::vector<WindowCommand> gCommands;
std::vector<std::string> gApplied;
int gShown = 0, gUnloads = 0;

class SdlOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/aerotussle-sdl-overlay-XXXXXX";
        root = mkdtemp(tmpl);
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        PlatformOptions options;
        options.recordPath = root + "/run.rec";  // what reaches the journal
        if (!PlatformOpen(options)) GTEST_SKIP() << "no SDL video";
        gKeys.clear();
        gCommands.clear();
        gApplied.clear();
        gShown = gUnloads = 0;
        BattleFiledEvents events;
        events.Form_KeyDown = [](int16_t code, int16_t) { gKeys.push_back(code); };
        events.Form_Unload = [] { ++gUnloads; };
        PlatformSetHandlers(events);
        PlatformSetWindowCommandHandler([](WindowCommand c) { gCommands.push_back(c); });
        // The window shows the picture one to one.
        PlatformSetPictureMapping({[](int32_t wx, int32_t wy, float& px, float& py) {
                                       px = float(wx);
                                       py = float(wy);
                                       return true;
                                   },
                                   {}});
        OverlayHost host;
        host.show = [](const OverlayPicture& p) {
            ++gShown;
            return p.width > 0;
        };
        host.setCalmFlashes = [](bool on) { gApplied.push_back(on ? "calm" : "plain"); };
        host.setVolumes = [](int m, int e) {
            gApplied.push_back("volumes " + std::to_string(m) + " " + std::to_string(e));
        };
        host.windowState = [](bool& full, bool& integer) {
            full = true;
            integer = false;
            return true;
        };
        host.portPath = root + "/port.cfg";
        PlatformSetOverlayHost(std::move(host));
        gApplied.clear();
    }
    void TearDown() override {
        PlatformSetOverlayHost(OverlayHost{});
        PlatformSetPictureMapping({});
        PlatformSetWindowCommandHandler({});
        PlatformSetStopHandler(nullptr);
        PlatformClose();
        std::system(("rm -rf " + root).c_str());
    }
    static void Push(SDL_Event e) {
        e.key.windowID = static_cast<Uint32>(BattleFiledHwnd());
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void Key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        Push(e);
    }
    static void Tap(SDL_Scancode sc) {
        Key(sc, true);
        Key(sc, false);
    }
    // The pointer is put at (x, y) and clicked there.
    static void Click(int x, int y) {
        SDL_WarpMouseInWindow(SDL_GetWindowFromID(static_cast<Uint32>(BattleFiledHwnd())), x, y);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = static_cast<Uint32>(BattleFiledHwnd());
            e.button.button = SDL_BUTTON_LEFT;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
    }
    static void Run() {
        SDL_Delay(2);  // the backend reads events at most once a millisecond
        DoEvents();
    }
    std::string File(const char* name = "port.cfg") const {
        std::ifstream in(root + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string root;
};

TEST_F(SdlOverlay, WhileItIsOpenNoPressReachesTheGameButReleasesDo) {
    Key(SDL_SCANCODE_LEFT, true);  // held when F1 comes
    Tap(SDL_SCANCODE_F1);
    Key(SDL_SCANCODE_LEFT, false);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RIGHT);  // calmer flashes on
    Tap(SDL_SCANCODE_F11);    // the window's, open or not
    Tap(SDL_SCANCODE_ESCAPE);
    Run();
    EXPECT_EQ(gKeys, (std::vector<int>{vk::Left})) << "only the press before F1";
    EXPECT_GE(gShown, 1);
    EXPECT_EQ(gApplied, (std::vector<std::string>{"calm"}));
    EXPECT_EQ(File(), "calm_flashes=1\n");
    EXPECT_EQ(gCommands, (std::vector<WindowCommand>{WindowCommand::ToggleIntegerScale}));
    EXPECT_EQ(GetAsyncKeyState(vk::Left) & 0x8000, 0) << "let go while the overlay was open";
    for (int key : {int(vk::Down), int(vk::Right), int(vk::Esc), int(vk::F1)})
        EXPECT_EQ(GetAsyncKeyState(key), 0) << key;
    EXPECT_EQ(PlatformPendingEvents(), 0u);

    // Open again: F1 closes it too, and a click on a row's left arrow steps it down.
    const platform_detail::OverlaySession* session = platform_detail::TheOverlaySession();
    ASSERT_NE(session, nullptr);
    platform_detail::OverlayCanvas canvas{OverlayPicture{}};
    int lessX = -1, lessY = -1;
    for (int y = 0; y < 480 && lessX < 0; ++y)
        for (int x = 0; x < 640 && lessX < 0; ++x) {
            const platform_detail::OverlayHit hit = canvas.HitTest(session->overlay, x, y);
            if (hit.kind == platform_detail::OverlayHit::Kind::Less && hit.index == 0) {
                lessX = x + 2;
                lessY = y + 2;
            }
        }
    ASSERT_GE(lessX, 0);
    Tap(SDL_SCANCODE_F1);
    Click(lessX, lessY);
    Tap(SDL_SCANCODE_F1);
    Run();
    EXPECT_EQ(File(), "music_volume=90\ncalm_flashes=1\n");
    EXPECT_TRUE(gKeys.size() == 1) << "still only the press before the first F1";

    // The journal saw the press before F1 and its release, nothing pressed in the overlay, nor
    // the releases of those, even the ones that came after it closed. (F11's release passes as
    // it does with the overlay closed: the window's keys are kept on their way down.)
    PlatformClose();
    std::vector<std::string> input;
    std::istringstream lines(File("run.rec"));
    for (std::string line; std::getline(lines, line);)
        for (const char* what : {"keydown", "keyup", "mousedown", "mouseup"})
            if (line.find(what) != std::string::npos) input.push_back(line.substr(line.find(what)));
    EXPECT_EQ(input, (std::vector<std::string>{"keydown 37", "keyup 37", "keyup 122"}));
}

TEST_F(SdlOverlay, ClosingTheWindowWhileItIsOpenClosesTheGame) {
    struct Stopped {};
    PlatformSetStopHandler([](int) { throw Stopped{}; });
    Tap(SDL_SCANCODE_F1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    SDL_Delay(2);
    EXPECT_THROW(DoEvents(), Stopped);
    EXPECT_EQ(gUnloads, 1);
    EXPECT_GE(gShown, 1);
}

TEST_F(SdlOverlay, WhenNothingCanBeShownF1DoesNothing) {
    PlatformSetOverlayHost(OverlayHost{});
    Tap(SDL_SCANCODE_F1);
    Tap(SDL_SCANCODE_RIGHT);
    Run();
    EXPECT_EQ(gKeys, (std::vector<int>{vk::Right})) << "the game's again at once; F1 never is";
    EXPECT_EQ(GetAsyncKeyState(vk::F1), 0);
}

}  // namespace
