// The setup overlay over the game on the memory display: it is shown in the window's place of
// the frame but never becomes the frame, and calmer flashes from port.cfg darken a flash on
// screen only.
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "lumablit.h"
#include "lumablit_diag.h"
#include "match/DrawBattlefield.h"
#include "pictures/Surfaces.h"
#include "platform/overlay.h"
#include "shell/OverlayHost.h"
#include "sound/Echowave.h"

namespace {

using Rgb = std::vector<uint8_t>;

// Reads the game's own frame, the one that captures, screenshots and recordings use: 640 by 480
// pixels at three bytes each.
Rgb Captured() {
    Rgb rgb(640 * 480 * 3);
    EXPECT_EQ(ddGetFrame(rgb.data(), static_cast<int32_t>(rgb.size()), nullptr, nullptr), 1);
    return rgb;
}

// Reads what the screen shows, which can include the overlay or a calmed flash.
Rgb Shown() {
    Rgb rgb(640 * 480 * 3);
    EXPECT_EQ(lumablitShownFrame(rgb.data(), static_cast<int32_t>(rgb.size()), nullptr, nullptr),
              1);
    return rgb;
}

std::array<int, 3> At(const Rgb& rgb, int x, int y) {
    // Row-major index: pixel (5, 5) starts at byte (5 * 640 + 5) * 3 = 9615.
    const size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

// Sum of the three channels, 0 to 765, used only to compare how dark two pixels are.
int Brightness(const std::array<int, 3>& c) { return c[0] + c[1] + c[2]; }

class OverlayOverTheGame : public game_test::GameHarness {
protected:
    void SetUp() override {
        game_test::GameHarness::SetUp();
        // mkdtemp replaces the X's in place, so the template must be a writable array.
        char tmpl[] = "/tmp/aerotussle-overlay-XXXXXX";
        root = mkdtemp(tmpl);
        path = root + "/port.cfg";
    }
    void TearDown() override {
        // Undoes each shared setting a test may have changed, so later tests see no overlay host,
        // no calmed flashes and full volume in groups 1 and 2.
        PlatformSetOverlayHost(OverlayHost{});
        ddSetCalmFlashes(0);
        Echowave::SetGroupVolume(1, 100);
        Echowave::SetGroupVolume(2, 100);
        std::system(("rm -rf " + root).c_str());
        game_test::GameHarness::TearDown();
    }
    std::string root, path;
};

// A frame of the game: the cut-in's backdrop, in the game's palette.
void PresentBackdrop() {
    ddBltFast(0, 0, 0, 640, 480, Main2::SurfHyperCOMBOBACK, 0, 0, 0);
    ASSERT_EQ(ddUpdateWindow(0), 1);
}

TEST_F(OverlayOverTheGame, ItIsShownOverTheFrameButNeverBecomesIt) {
    ASSERT_NO_FATAL_FAILURE(game_test::OpenGameDisplay());
    ASSERT_NO_FATAL_FAILURE(PresentBackdrop());
    const Rgb frame = Captured();
    // Frame count taken before the overlay is shown, to prove that showing it presents no frame.
    const long frames = PlatformFrameCount();
    EXPECT_FALSE(PlatformShowOverlay()) << "no host yet";
    Main2::ConnectOverlay(path);
    ASSERT_TRUE(PlatformShowOverlay());

    const Rgb shown = Shown();
    EXPECT_EQ(Captured(), frame) << "captures, screenshots and recordings see the game's frame";
    EXPECT_EQ(PlatformFrameCount(), frames) << "showing it presented no frame";
    // Outside the panel the game's picture, darker; the panel's header lit yellow.
    EXPECT_LT(Brightness(At(shown, 5, 5)), Brightness(At(frame, 5, 5)));
    const std::array<int, 3> header = At(shown, 100, 40);
    EXPECT_GT(header[0], 200);
    EXPECT_GT(header[1], 180);
    EXPECT_LT(header[2], 150);
    ASSERT_NO_FATAL_FAILURE(PresentBackdrop());
    EXPECT_EQ(Shown(), Captured()) << "the next frame takes the overlay's place";
}

TEST_F(OverlayOverTheGame, CalmerFlashesFromPortCfgDarkenAFlashOnScreenOnly) {
    ASSERT_NO_FATAL_FAILURE(game_test::OpenGameDisplay());
    // The option is written before ConnectOverlay reads port.cfg.
    std::ofstream(path) << "calm_flashes=1\n";
    Main2::ConnectOverlay(path);
    for (const int32_t colour : {0xFFFFFF, 0x0000FF}) {
        SCOPED_TRACE(colour);
        Main_Module::FlashFrame(colour);
        const Rgb captured = Captured(), shown = Shown();
        const std::array<int, 3> drawn = At(captured, 100, 100), seen = At(shown, 100, 100);
        EXPECT_EQ(drawn[0], 255) << "the frame as the game drew it";
        // On screen each channel is scaled by 3/8 with integer division; for example, 255 becomes
        // 95.
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(seen[ch], drawn[ch] * 3 / 8);
    }
    ASSERT_NO_FATAL_FAILURE(PresentBackdrop());
    EXPECT_EQ(Shown(), Captured()) << "the backdrop is no flash";
}

}  // namespace
