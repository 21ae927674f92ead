// The keys the window keeps (Alt+Enter, F11, F12) on the SDL backend (SDL's dummy video
// driver), and F12's screenshot: the presented frame, pixel for pixel, in the pictures folder.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lumablit.h"
#include "platform/lifecycle.h"
#include "platform/test_hooks.h"

namespace {

// Virtual key codes the game's Form_KeyDown handler received, in order. SetUp installs that
// handler, and each case clears the vector first.
std::vector<int> gKeys;
// Window commands the backend raised instead of passing a key to the game, in the order they came.
std::vector<WindowCommand> gCommands;

// One synthetic keyboard event: the scancode, whether it is a press or a release, and the modifier
// state SDL reports with it.
struct Key {
    SDL_Scancode sc;
    bool down;
    Uint16 mod;
};

class SdlWindowKeys : public ::testing::Test {
protected:
    // The dummy driver is set before PlatformOpen, so the test runs without a display. The
    // recorders are cleared before the handlers that fill them are installed.
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!PlatformOpen(PlatformOptions{})) GTEST_SKIP() << "no SDL video";
        gKeys.clear();
        gCommands.clear();
        BattleFiledEvents events;
        events.Form_KeyDown = [](int16_t code, int16_t) { gKeys.push_back(code); };
        PlatformSetHandlers(events);
        PlatformSetWindowCommandHandler([](WindowCommand c) { gCommands.push_back(c); });
    }
    void TearDown() override {
        PlatformSetWindowCommandHandler({});
        PlatformClose();
    }
    // Pushes every event onto SDL's queue in order, addressed to the game window's ID, then runs
    // DoEvents once so they are all handled in one pass. An ASSERT failure here returns only from
    // Press, not from the test.
    static void Press(const std::vector<Key>& keys) {
        for (const Key& k : keys) {
            SDL_Event e{};
            e.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.type = e.type;
            e.key.state = k.down ? SDL_PRESSED : SDL_RELEASED;
            e.key.windowID = static_cast<Uint32>(BattleFiledHwnd());
            e.key.keysym.scancode = k.sc;
            e.key.keysym.mod = k.mod;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
        SDL_Delay(2);  // the backend reads events at most once a millisecond
        DoEvents();
    }
};

// Each case lists its events, the virtual keys the game must see and the commands it must raise.
// Window keys give commands only. Plain keys reach the game, such as Enter as 13 and F10 as vk::F1
// + 9.
TEST_F(SdlWindowKeys, WindowKeysNeverReachTheGame) {
    constexpr Uint16 kAlt = KMOD_LALT;
    const struct {
        const char* what;
        std::vector<Key> keys;
        std::vector<int> gameKeys;
        std::vector<WindowCommand> commands;
    } cases[] = {
        {"Alt+Enter",
         {{SDL_SCANCODE_LALT, true, kAlt},
          {SDL_SCANCODE_RETURN, true, kAlt},
          {SDL_SCANCODE_RETURN, false, kAlt},
          {SDL_SCANCODE_LALT, false, 0}},
         {},
         {WindowCommand::ToggleFullScreen}},
        {"Alt+keypad Enter, Enter let go after Alt",
         {{SDL_SCANCODE_RALT, true, KMOD_RALT},
          {SDL_SCANCODE_KP_ENTER, true, KMOD_RALT},
          {SDL_SCANCODE_RALT, false, 0},
          {SDL_SCANCODE_KP_ENTER, false, 0}},
         {},
         {WindowCommand::ToggleFullScreen}},
        {"F11, F12",
         {{SDL_SCANCODE_F11, true, 0}, {SDL_SCANCODE_F12, true, 0}},
         {},
         {WindowCommand::ToggleIntegerScale, WindowCommand::Screenshot}},
        {"Enter alone is the game's", {{SDL_SCANCODE_RETURN, true, 0}}, {13}, {}},
        {"F10 is the game's", {{SDL_SCANCODE_F10, true, 0}}, {vk::F1 + 9}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gKeys.clear();
        gCommands.clear();
        Press(c.keys);
        EXPECT_EQ(gKeys, c.gameKeys);
        EXPECT_EQ(gCommands, c.commands);
        // Only Enter may read as held, and only in the case where Enter went to the game; that
        // case never releases it. Alt, F11 (vk::F1 + 10) and F12 (vk::F1 + 11) must read as up
        // even when a case leaves them pressed, because the game never saw them.
        for (int vkey : {int(vk::Enter), int(vk::Alt), vk::F1 + 10, vk::F1 + 11}) {
            const bool expected =
                vkey == vk::Enter && !c.gameKeys.empty() && c.gameKeys[0] == vk::Enter;
            EXPECT_EQ(GetAsyncKeyState(vkey) != 0, expected) << "key " << vkey;
        }
        // Releases Enter and F10 so the next case starts with neither held.
        Press({{SDL_SCANCODE_RETURN, false, 0}, {SDL_SCANCODE_F10, false, 0}});
    }
}

// Each case starts from a freshly opened platform and pushes close events. One DoEvents must run
// Form_Unload exactly once and then the stop handler. Here the stop handler throws Stopped so
// control leaves DoEvents. Sending both a window close and a quit still gives one unload.
TEST_F(SdlWindowKeys, ClosingTheWindowRunsUnloadOnceThenStops) {
    // Static so the capture-free Form_Unload lambda can count into it.
    static int unloads;
    struct Stopped {};
    const struct {
        const char* what;
        std::vector<Uint32> events;
    } cases[] = {
        {"the close button", {SDL_WINDOWEVENT}},
        {"quit", {SDL_QUIT}},
        {"both, as a window system sends them", {SDL_WINDOWEVENT, SDL_QUIT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing and reopening gives each case a platform that has not yet seen a close.
        TearDown();
        SetUp();
        unloads = 0;
        BattleFiledEvents events;
        events.Form_Unload = [] { ++unloads; };
        PlatformSetHandlers(events);
        PlatformSetStopHandler([](int) { throw Stopped{}; });
        for (Uint32 type : c.events) {
            SDL_Event e{};
            e.type = type;
            e.window.windowID = static_cast<Uint32>(BattleFiledHwnd());
            // These fields are set for every type. For SDL_QUIT they share SDL's event union and
            // carry nothing.
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
        SDL_Delay(2);  // the backend reads events at most once a millisecond
        EXPECT_THROW(DoEvents(), Stopped);
        EXPECT_EQ(unloads, 1);
        // Cleared so later cases and tests do not throw from DoEvents.
        PlatformSetStopHandler(nullptr);
    }
}

// HOME and XDG_CONFIG_HOME point into a fresh folder for one test.
class Screenshot : public ::testing::Test {
protected:
    // Saves whether HOME and XDG_CONFIG_HOME were set, and their values, then points both into a
    // fresh mkdtemp folder so screenshots land under root_. The capture source asks ddGetFrame for
    // the size with a null buffer first, then fills w*h*3 bytes: 640x480 gives 921600. It reports
    // no frame when the width is 0 or the second read fails.
    void SetUp() override {
        for (auto* slot : {&home_, &config_}) {
            const char* v = std::getenv(slot == &home_ ? "HOME" : "XDG_CONFIG_HOME");
            slot->first = v != nullptr;
            slot->second = v ? v : "";
        }
        char tmpl[] = "/tmp/aerotussle-shot-XXXXXX";
        root_ = mkdtemp(tmpl);
        setenv("HOME", root_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ + "/cfg").c_str(), 1);
        ddSetHost(nullptr);  // the memory display
        PlatformSetCaptureSource([](CapturedFrame& f) {
            int32_t w = 0, h = 0;
            ddGetFrame(nullptr, 0, &w, &h);
            f.width = w;
            f.height = h;
            f.rgb.assign(size_t(w) * h * 3, 0);
            return w > 0 && ddGetFrame(f.rgb.data(), int32_t(f.rgb.size()), &w, &h) == 1;
        });
    }
    // Each variable that was set before gets its old value back; one that was unset is removed
    // again. The temporary folder is deleted last.
    void TearDown() override {
        ddQuit();
        PlatformSetCaptureSource({});
        for (auto* slot : {&home_, &config_}) {
            const char* name = slot == &home_ ? "HOME" : "XDG_CONFIG_HOME";
            if (slot->first) setenv(name, slot->second.c_str(), 1);
            else unsetenv(name);
        }
        std::system(("rm -rf " + root_).c_str());
    }
    // Decodes the file into tightly packed RGB; a row stride of 0 means no padding. On failure it
    // returns an empty vector and leaves w and h as they were.
    static std::vector<uint8_t> ReadPng(const std::string& path, int& w, int& h) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
        w = static_cast<int>(image.width);
        h = static_cast<int>(image.height);
        return rgb;
    }
    // first: whether the variable was set before the test; second: its value then.
    std::pair<bool, std::string> home_, config_;
    std::string root_;
};

TEST_F(Screenshot, IsThePresentedFrameInThePicturesFolder) {
    std::string path, error;
    // With no frame presented yet, saving must fail and explain why.
    EXPECT_FALSE(PlatformSaveScreenshot(&path, &error)) << "nothing shown yet";
    EXPECT_FALSE(error.empty());

    // An 8-bit frame: every index once per row, through a palette no two entries share.
    ddSetBitDepth(8);
    ASSERT_EQ(ddInit(1, 640, 480, 5), 1);
    LumablitPaletteEntry palette[256];
    // For example, index 2 maps to red 2, green 253, blue 14.
    for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
    ASSERT_EQ(ddSetPalette(0, ddCreatePalette(palette)), 1);
    std::vector<uint8_t> pixels(640 * 480);
    // i / 640 is the row. Pixel 641 gets (8333 + 1) mod 256 = 142.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 13 + i / 640);
    ASSERT_EQ(ddSetSurfaceData(pixels.data(), int32_t(pixels.size()), 0), 1);
    ASSERT_EQ(ddAsyncUpdateWindow(0), 1);
    // The presented frame was shown before this clear, so the PNG must hold the pattern, not the
    // cleared surface.
    ddClear(0, 0);  // the next frame being drawn does not count

    ASSERT_TRUE(PlatformSaveScreenshot(&path, &error)) << error;
    // Pictures is looked up under HOME, which SetUp pointed at root_.
    const std::string dir = root_ + "/Pictures/Aerotussle/aerotussle-";
    EXPECT_EQ(path.compare(0, dir.size(), dir), 0) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".png");
    int w = 0, h = 0;
    const std::vector<uint8_t> rgb = ReadPng(path, w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    // The expected image is each index looked up in the palette, with the fourth byte of each
    // entry dropped.
    std::vector<uint8_t> expected;
    for (uint8_t index : pixels)
        expected.insert(expected.end(),
                        {palette[index].red, palette[index].green, palette[index].blue});
    EXPECT_TRUE(rgb == expected) << "the PNG differs from the frame";

    // A second one never overwrites the first.
    std::string second;
    // The first file must still decode to the same frame afterwards.
    ASSERT_TRUE(PlatformSaveScreenshot(&second, &error)) << error;
    EXPECT_NE(second, path);
    EXPECT_TRUE(ReadPng(second, w, h) == expected);
    EXPECT_TRUE(ReadPng(path, w, h) == expected);
}

TEST_F(Screenshot, AFolderThatCannotBeMadeIsAnError) {
    ddSetBitDepth(8);
    ASSERT_EQ(ddInit(1, 640, 480, 5), 1);
    // A frame is presented so that the blocked folder is the only reason to fail.
    ASSERT_EQ(ddAsyncUpdateWindow(0), 1);
    // A file where the pictures folder should be.
    ASSERT_EQ(std::system(("touch " + root_ + "/Pictures").c_str()), 0);
    std::string path, error;
    EXPECT_FALSE(PlatformSaveScreenshot(&path, &error));
    // The message must name the folder it could not make.
    EXPECT_NE(error.find("Pictures"), std::string::npos) << error;
}

}  // namespace
