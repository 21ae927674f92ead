// The frame pause, the cursor switch and the cursor readings of the mouse fighter.
#include "GameHarness.h"
#include "common/SuperModule.h"

namespace {

using SuperModule = game_test::GameHarness;

TEST_F(SuperModule, WaitMsLastsItsLengthAcrossTheClocksWrap) {
    const uint32_t t0 = GetTickCount();
    SUPER_MODULE::WaitMs(0);
    SUPER_MODULE::WaitMs(-5);
    EXPECT_EQ(GetTickCount(), t0);
    SUPER_MODULE::WaitMs(50);
    EXPECT_GE(GetTickCount() - t0, 50u);
    EXPECT_LT(GetTickCount() - t0, 60u);

    PlatformHeadlessSetClock(0xFFFFFFF0u);
    SUPER_MODULE::WaitMs(50);
    EXPECT_EQ(GetTickCount(), 0x22u);
}

TEST_F(SuperModule, HideCursorCountsAsShowCursorDoes) {
    EXPECT_EQ(ShowCursor(false), -1);
    SUPER_MODULE::HideCursor(True);
    EXPECT_EQ(ShowCursor(true), -1);
    SUPER_MODULE::HideCursor(False);
    EXPECT_EQ(ShowCursor(true), 1);
}

TEST_F(SuperModule, MousePositionIsReadBackAfterEachMove) {
    game_test::Command("mousemove 10 20");
    SUPER_MODULE::GetMousePos();
    EXPECT_EQ(SUPER_MODULE::MouseX, 10);
    EXPECT_EQ(SUPER_MODULE::MouseY, 20);
    SUPER_MODULE::SetMousePos(700, -3);  // the platform keeps the cursor on the screen
    EXPECT_EQ(SUPER_MODULE::MouseX, 639);
    EXPECT_EQ(SUPER_MODULE::MouseY, 0);
}

}  // namespace
