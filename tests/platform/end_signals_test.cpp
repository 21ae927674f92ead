// SIGINT and SIGTERM end the run as closing the window does, also while a message box is up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core.h"
#include "platform/lifecycle.h"
#include "platform/test_hooks.h"

namespace {

// Thrown by the stop handler that SetUp installs, so a test can catch the end of the run and read
// its exit code instead of having the process end.
struct Stopped {
    int code;
};
// Counts Form_Unload calls; it is global because the handler is a captureless lambda, and SetUp
// sets it back to zero.
int gUnloads = 0;

class EndSignals : public ::testing::Test {
protected:
    void SetUp() override {
        gUnloads = 0;
        // Keeps the SIGINT and SIGTERM dispositions from before PlatformEndOnSignals, so TearDown
        // can check that each one is put back.
        sigaction(SIGINT, nullptr, &before_[0]);
        sigaction(SIGTERM, nullptr, &before_[1]);
        PlatformEndOnSignals(true);
        PlatformOptions options;
        options.headless = true;
        ASSERT_TRUE(PlatformOpen(options));
        BattleFiledEvents events;
        events.Form_Unload = [] { ++gUnloads; };
        PlatformSetHandlers(events);
        PlatformSetStopHandler([](int code) { throw Stopped{code}; });
    }
    void TearDown() override {
        PlatformClose();
        PlatformSetStopHandler(nullptr);
        PlatformEndOnSignals(false);
        struct sigaction after[2];
        sigaction(SIGINT, nullptr, &after[0]);
        sigaction(SIGTERM, nullptr, &after[1]);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(after[i].sa_handler, before_[i].sa_handler) << "put back";
        }
    }
    struct sigaction before_[2];
};

TEST_F(EndSignals, EachClosesTheWindowAtTheNextDoEvents) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        // Tearing down and setting up again gives each signal a newly opened platform and a zero
        // unload count.
        TearDown();
        SetUp();
        DoEvents();
        ASSERT_EQ(raise(sig), 0);
        EXPECT_EQ(platform_detail::EndSignalCaught(), sig);
        // A call other than DoEvents runs between the signal and the check, and the count must
        // stay zero: only DoEvents turns the caught signal into a close.
        GetTickCount();
        EXPECT_EQ(gUnloads, 0) << "delivered by DoEvents, as a close";
        try {
            DoEvents();
            ADD_FAILURE() << "the run goes on";
        } catch (const Stopped& stopped) {
            // Exit code 0, the same as closing the window.
            EXPECT_EQ(stopped.code, 0);
        }
        EXPECT_EQ(gUnloads, 1);
    }
}

// A box shown by a child process, as SDL shows one, waited for whatever signals come.
void ChildBox(pid_t& child, int& status) {
    // The child stands in for a box process; it pauses forever, so only a signal can end it.
    child = fork();
    if (child == 0) {
        for (;;) pause();
    }
    ASSERT_GT(child, 0);
    // Raises SIGTERM while the child is alive; waitpid is retried on EINTR until the child is
    // reaped, and the test then expects the child to have died of SIGTERM.
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    pid_t done;
    do {
        done = waitpid(child, &status, 0);
    } while (done == -1 && errno == EINTR);
    ASSERT_EQ(done, child);
}

TEST_F(EndSignals, OneThatComesWhileABoxIsUpTakesTheBoxDown) {
    pid_t child = 0;
    int status = 0;
    EXPECT_TRUE(platform_detail::ShowUntilEndSignal([&] { ChildBox(child, status); }));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
        << "the box's process ends as the signal ends any process";
    bool shown = false;
    // Once an end signal has been caught, the callback is not run at all and the call returns
    // false.
    EXPECT_FALSE(platform_detail::ShowUntilEndSignal([&] { shown = true; }));
    EXPECT_FALSE(shown) << "no box once the run is ending";
    EXPECT_THROW(DoEvents(), Stopped);
    EXPECT_EQ(gUnloads, 1);
}

TEST(EndSignalsDeathTest, ASecondEndsTheProcessAtOnce) {
    // The threadsafe style runs the statement in a newly started copy of the test binary; the
    // second SIGTERM must kill it before std::exit(0) is reached.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PlatformEndOnSignals(true);
            raise(SIGTERM);
            raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
