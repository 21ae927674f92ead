/*
 * Runs the shell's side screens (the opening, the staff roll and the wipe to black) inside the
 * game harness and checks how long each one lasts, counted both in presented frames and in virtual
 * milliseconds from GetTickCount. The SideScreens fixture restarts a run with a scripted key
 * sequence and opens the display. Measure wraps one call with before-and-after snapshots of both
 * counters. One test also captures the screen at chosen presents and reads single pixels to check
 * where the credit pieces land.
 */
#include <vector>

#include "GameHarness.h"
#include "lumablit.h"
#include "pictures/BlitHelpers.h"
#include "pictures/Surfaces.h"
#include "shell/Modules.h"
#include "shell/SideScreens.h"
#include "state/SettingsState.h"

using namespace Main_Module;
using game_test::Command;
using game_test::KeyCommand;
using game_test::KeyDownAt;
using game_test::SoundCount;

namespace {

class SideScreens : public game_test::GameHarness {
protected:
    // A fresh run whose script presses keys at given frames.
    void Restart(const std::string& script) {
        ASSERT_NO_FATAL_FAILURE(game_test::StartGame({.script = script}));
        ASSERT_NO_FATAL_FAILURE(game_test::OpenDisplay());
    }
    // Presented frames and virtual milliseconds that passed during one measured call.
    struct Run {
        long frames;
        uint32_t ms;
    };
    template <typename F>
    Run Measure(F&& f) {
        // Both counters are read before and after the call; the unsigned tick difference stays
        // correct even if the counter wraps.
        const long frames0 = PlatformFrameCount();
        const uint32_t t0 = GetTickCount();
        f();
        return {PlatformFrameCount() - frames0, GetTickCount() - t0};
    }
    // Reads the presented 640x480 frame as RGB bytes. A failed grab (a result other than 1) counts
    // as not black, so a missing frame cannot pass as a finished wipe.
    static bool AllBlack() {
        std::vector<uint8_t> rgb(640 * 480 * 3);
        int32_t w = 0, h = 0;
        if (ddGetFrame(rgb.data(), static_cast<int32_t>(rgb.size()), &w, &h) != 1) return false;
        for (uint8_t v : rgb)
            if (v) return false;
        return true;
    }
};

TEST_F(SideScreens, OpeningLastsEightyFramesPlusItsTwoPauses) {
    struct Case {
        int delay;
        uint32_t ms;  // at least 2 x FrameDelay per frame, plus 700 and 900
    };
    // With FrameDelay 50 each of the 80 frames waits at least 2 x 50 = 100 ms, so 80 x 100 + 700 +
    // 900 = 9600 ms; with FrameDelay 0 only the two pauses remain, 1600 ms.
    for (Case c : {Case{50, 80 * 100 + 1600}, Case{0, 1600}}) {
        SCOPED_TRACE(c.delay);
        Restart("");
        FrameDelay = static_cast<uint8_t>(c.delay);
        Run run = Measure([] { Main2::Opening(); });
        EXPECT_EQ(run.frames, 80);
        EXPECT_GE(run.ms, c.ms);
        // Allows 50 ms of slack above the expected minimum.
        EXPECT_LT(run.ms, c.ms + 50);
    }
}

TEST_F(SideScreens, CtrlSkipsTheOpening) {
    // Ctrl is down before the first frame, so no frame is presented and the picture is already
    // released.
    Restart(KeyDownAt(0, vk::Ctrl));
    Command(KeyCommand("keydown", vk::Ctrl));
    Run run = Measure([] { Main2::Opening(); });
    EXPECT_EQ(run.frames, 0);
    EXPECT_EQ(Main2::SurfTukkomi, 0);

    // Pressed on frame 30: frame 30 is not drawn, and the pictures are still given back.
    Restart(KeyDownAt(30, vk::Ctrl));
    FrameDelay = 0;
    run = Measure([] { Main2::Opening(); });
    EXPECT_EQ(run.frames, 30);
    EXPECT_EQ(Main2::SurfTukkomi, 0);
    for (int32_t s : Main2::SurfTamberlyn) {
        EXPECT_EQ(s, 0);
    }
}

TEST_F(SideScreens, StaffRollFrameCountsAndMusic) {
    struct Case {
        bool ctrl = false;
        Flag music = False;
        long frames = 0;
        uint32_t minMs = 0, maxMs = 0;
    };
    // Without Ctrl, 1126 frames at FrameDelay 50 give at least 56300 ms with 100 ms of slack; with
    // Ctrl the count halves to 563 and the run takes almost no time.
    const Case cases[] = {
        {.ctrl = false,
         .music = True,
         .frames = 1126,
         .minMs = 1126u * 50,
         .maxMs = 1126u * 50 + 100},
        // Ctrl: twice as fast and no waits
        {.ctrl = true, .music = False, .frames = 563, .minMs = 0, .maxMs = 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ctrl);
        Restart("");
        FrameDelay = 50;
        MusicOn = c.music;
        if (c.ctrl) Command(KeyCommand("keydown", vk::Ctrl));
        game_test::Sounds().clear();
        Run run = Measure([] { Main2::StaffRoll(); });
        EXPECT_EQ(run.frames, c.frames);
        EXPECT_GE(run.ms, c.minMs);
        EXPECT_LE(run.ms, c.maxMs);
        // Sound 14 is stopped twice in both cases; it is looped once only when MusicOn is True.
        EXPECT_EQ(SoundCount('s', 14), 2) << "stopped at the start and at the end";
        EXPECT_EQ(SoundCount('l', 14), IsTrue(c.music) ? 1 : 0);
    }
}

// Credits cut from a picture whose every row holds its own value (row % 251 + 1), behind a
// frame whose transparent middle shows them: piece 0 enters at Y 456 on the first frame, and
// the sixth closing piece (1350 below piece 15, source row 1438, X 125) is at Y 200 on frame 1005.
TEST_F(SideScreens, StaffRollCutsItsPiecesAndDrawsTheFrameOverThem) {
    Restart("");
    FrameDelay = 0;
    const int32_t staff = ddCreateSurface(436, 1612);
    // Each source row y is filled with y % 251 + 1, which is never 0. A sampled pixel therefore
    // names its source row, and black can only mean no piece is there.
    for (int y = 0; y < 1612; ++y) ddFillRect(staff, 0, y, 436, y + 1, y % 251 + 1);
    const int32_t frame = ddCreateSurface(640, 480);
    ddClear(frame, 250);
    // The frame is value 250 everywhere except a clear band from X 100 to 539, where the credits
    // show through.
    ddFillRect(frame, 100, 0, 540, 480, 0);
    ddFillRect(frame, 0, 0, 1, 1, 0);  // the key: the top-left pixel
    ddSetColorKey(frame, -1);
    Main2::SurfSTAFF = staff;
    Main2::SurfSTAFF_BACK = frame;

    // These are static so that the lambda, which captures nothing, can still reach them.
    static std::vector<std::vector<uint8_t>> shots;
    static long presents;
    shots.clear();
    presents = 0;
    game_test::OnPresent([] {
        ++presents;
        if (presents == 1 || presents == 1005) shots.push_back(game_test::Pixels(0));
    });
    Main2::StaffRoll();
    ASSERT_EQ(shots.size(), 2u);
    // The captured screen is one byte per pixel with rows 640 wide.
    auto at = [](const std::vector<uint8_t>& px, int x, int y) { return int(px[y * 640 + x]); };

    EXPECT_EQ(at(shots[0], 180, 456), 0 % 251 + 1) << "piece 0, its first row";
    EXPECT_EQ(at(shots[0], 180, 470), 14 % 251 + 1);
    EXPECT_EQ(at(shots[0], 180, 455), 0) << "above it: black";
    EXPECT_EQ(at(shots[0], 174, 470), 0) << "piece 0 starts at X 175";
    // Row 14 gives 14 % 251 + 1 = 15. The piece covers X 175 through 448, which is 274 pixels; X
    // 449 is black.
    EXPECT_EQ(at(shots[0], 448, 470), 15);
    EXPECT_EQ(at(shots[0], 449, 470), 0) << "and is 274 wide";
    EXPECT_EQ(at(shots[0], 50, 470), 250) << "the frame covers the edges";

    // Source row 1438 gives 1438 % 251 + 1 = 184 at Y 200. Eighty-nine rows lower, at Y 289,
    // source row 1527 gives 22.
    EXPECT_EQ(at(shots[1], 130, 200), 1438 % 251 + 1);
    EXPECT_EQ(at(shots[1], 130, 289), (1438 + 89) % 251 + 1);
    EXPECT_EQ(at(shots[1], 124, 250), 0) << "the closing piece starts at X 125";
    EXPECT_EQ(at(shots[1], 130, 199), 0);
}

TEST_F(SideScreens, WipeToBlackTakesFiftyFiveFrames) {
    ASSERT_NO_FATAL_FAILURE(game_test::OpenDisplay());
    FrameDelay = 10;
    // The screen starts white, so an all-black result can only come from the wipe.
    ddFillRect(0, 0, 0, 640, 480, ddColor(0xFFFFFF));
    Run run = Measure([] { Lumablit_Declarations_Test::WipeToBlack(0, 5, 30); });
    // Fifty-five frames at FrameDelay 10 take at least 550 ms of virtual time.
    EXPECT_EQ(run.frames, 55);
    EXPECT_GE(run.ms, 550u);
    EXPECT_TRUE(AllBlack());
}

}  // namespace
