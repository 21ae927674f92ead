// A pad's stick moving the pointer: pixels moved over a number of frames, by how far the stick
// is pushed.
#include "pad_pointer.h"

#include <gtest/gtest.h>

namespace {

using platform_detail::PadPointer;

struct Moved {
    int x, y;
};

// frames of ms milliseconds each with the stick held at (sx, sy), from (100, 100).
Moved Drive(int sx, int sy, int frames, uint32_t ms = 10) {
    PadPointer p;
    p.Set(100, 100);
    for (int i = 0; i < frames; ++i) p.Move(sx, sy, ms);
    return {
        p.X()
        -100, p.Y() - 100
    };
}

TEST(PadPointer, MovesAsFarAsTheStickIsPushed) {
    // 600 pixels a second at the rim: 6 a frame of 10 ms.
    const struct {
        const char* what;
        int sx, sy, frames;
        Moved moved;
    } cases[] = {
        {"at rest", 0, 0, 50, {0, 0}},
        {"inside the dead zone", 4000, -4000, 50, {0, 0}},
        {"right, all the way", 32767, 0, 50, {300, 0}},
        {"left, all the way", -32768, 0, 10, {-60, 0}},
        {"up, all the way", 0, -32768, 10, {0, -60}},
        // (0.5 - 0.2) / 0.8 = 0.375 of the way past the dead zone: 0.140625 of full speed.
        {"down, half way", 0, 16384, 100, {0, 84}},
        // The speed goes by how far the stick is from the middle, whatever the direction.
        {"diagonal, all the way", 32767, 32767, 10, {42, 42}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Moved m = Drive(c.sx, c.sy, c.frames);
        EXPECT_EQ(m.x, c.moved.x);
        EXPECT_EQ(m.y, c.moved.y);
    }
    // Short frames or long, the same time covers the same ground.
    EXPECT_EQ(Drive(32767, 0, 100, 5).x, Drive(32767, 0, 25, 20).x);
}

TEST(PadPointer, StaysOnThePictureAndALongPauseCountsAsAShortOne) {
    PadPointer p;
    p.Set(630, 5);
    for (int i = 0; i < 20; ++i) p.Move(32767, -32768, 10);
    EXPECT_EQ(p.X(), 639);
    EXPECT_EQ(p.Y(), 0);
    p.Set(300, 300);
    p.Move(32767, 0, 5000);  // the window was dragged for five seconds
    EXPECT_EQ(p.X(), 300 + 60);
    p.Set(-5, 900);
    EXPECT_EQ(p.X(), 0);
    EXPECT_EQ(p.Y(), 479);
}

}  // namespace
