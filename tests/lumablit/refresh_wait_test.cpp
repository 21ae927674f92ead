// The wait for the display's refresh on a fake counter: frames are shown on the refreshes of
// the display's own rate, and a frame that comes late (slow work, a late wake-up) costs
// itself the refreshes it missed, never the frames after it.
#include "refresh_wait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint64_t kNs = 1000000000;  // counter ticks per second: nanoseconds

struct Frame {
    uint64_t work;      // drawing time before the wait
    uint64_t wakeLate;  // how far past its target the waiting thread wakes
};

// A frame loop: work, wait for the next refresh, present; returns the refresh of each frame.
std::vector<uint64_t> Shown(const std::vector<Frame>& frames, uint64_t period) {
    std::vector<uint64_t> shown;
    uint64_t now = 7;  // not on a refresh
    for (const Frame& f : frames) {
        now += f.work;
        const uint64_t target = lb::NextRefresh(now, period, false);
        EXPECT_GT(target, now) << "a wait never ends before it began";
        shown.push_back(target);
        now = target + f.wakeLate;
    }
    return shown;
}

TEST(RefreshWait, ThePeriodIsTheDisplaysOwnAnd60HzWhenItReportsNone) {
    const struct {
        int hz;
        uint64_t period;
    } cases[] = {{60, kNs / 60}, {0, kNs / 60}, {-1, kNs / 60}, {75, kNs / 75}, {144, kNs / 144}};
    for (const auto& c : cases) EXPECT_EQ(lb::RefreshPeriod(kNs, c.hz), c.period) << c.hz;
}

// Frames that fit in a period, however late their threads wake (short of the next refresh),
// are shown on consecutive refreshes; a frame whose work runs over takes the refreshes it
// missed and the next one is on time again.
TEST(RefreshWait, ALateFrameDelaysOnlyItself) {
    for (int hz : {60, 75, 144}) {
        SCOPED_TRACE(hz);
        const uint64_t period = lb::RefreshPeriod(kNs, hz);
        std::vector<Frame> frames;
        for (int i = 0; i < 300; ++i) {
            const uint64_t work = period / 10 + uint64_t(i * 37) % (period / 2);
            frames.push_back({work, uint64_t(i * 53) % (period - work - period / 10)});
        }
        frames[100] = {period + period / 3, 0};      // a frame over one period
        frames[200] = {3 * period + period / 2, 0};  // over three
        frames[99].wakeLate = frames[199].wakeLate = 0;
        const std::vector<uint64_t> shown = Shown(frames, period);
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i] % period, 0u) << "frame " << i << " is shown on a refresh";
            if (i == 0) continue;
            const uint64_t periods = (shown[i] - shown[i - 1]) / period;
            const uint64_t expected = i == 100 ? 2 : i == 200 ? 4 : 1;
            EXPECT_EQ(periods, expected) << "frame " << i;
        }
    }
}

// The end of the vertical blank lies after the next refresh begins and before the one after.
TEST(RefreshWait, TheBlankEndsEarlyInTheNextRefresh) {
    const uint64_t period = lb::RefreshPeriod(kNs, 60);
    for (uint64_t now : {uint64_t(0), period - 1, period, 5 * period + period / 2}) {
        const uint64_t begin = lb::NextRefresh(now, period, false);
        const uint64_t end = lb::NextRefresh(now, period, true);
        EXPECT_GT(begin, now);
        EXPECT_LE(begin - now, period);
        EXPECT_GT(end, begin);
        EXPECT_LT(end, begin + period / 10);
    }
    EXPECT_EQ(lb::NextRefresh(42, 0, false), 42u) << "no period: no wait";
}

}  // namespace
