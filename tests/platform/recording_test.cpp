#include "platform/recording.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/lifecycle.h"
#include "platform/test_hooks.h"

namespace {

struct RunStopped {
    int code;
};

// A small game over the platform. Each frame it reads a key twice around a wait, seeds from
// the clock when the key shows pressed, and reads the cursor, the joystick and the time of day.
struct Mini {
    uint32_t seed = 0;
    uint64_t trace = 0xcbf29ce484222325ull;
    int presses = 0;
    void Fold(uint64_t v) {
        trace ^= v;
        trace *= 0x100000001b3ull;
    }
};
Mini gMini;
// Changes what the state shows from this frame on (-1: never); a changed rule for the test.
long gBreakFrom = -1;

std::string MiniState() {
    const bool broken = gBreakFrom >= 0 && PlatformFrameCount() >= gBreakFrom;
    std::ostringstream out;
    out << "{\"seed\":" << gMini.seed << ",\"trace\":" << gMini.trace
        << ",\"presses\":" << (gMini.presses + (broken ? 1 : 0)) << "}";
    return out.str();
}

// One frame of the small game; between() runs between the two key reads.
template <typename Between>
void MiniFrame(Between between) {
    const int16_t first = GetAsyncKeyState(vk::Left);
    if (first & 1) {
        ++gMini.presses;
        gMini.seed = GetTickCount();
    }
    between();
    PlatformWait(7);
    const int16_t second = GetAsyncKeyState(vk::Left);
    int32_t x = 0, y = 0;
    GetCursorPos(&x, &y);
    JOYINFOEX joy{};
    joy.dwSize = sizeof joy;
    const uint32_t plugged = joyGetPosEx(0, &joy);
    gMini.Fold(static_cast<uint16_t>(first));
    gMini.Fold(static_cast<uint16_t>(second));
    gMini.Fold(static_cast<uint64_t>(x) << 16 | static_cast<uint64_t>(y));
    gMini.Fold(plugged == JOYERR_NOERROR ? joy.dwXpos ^ joy.dwButtons << 20 : 1);
    gMini.Fold(static_cast<uint64_t>(TimeOfDaySeconds()));
    gMini.Fold(GetTickCount());
    DoEvents();
    PlatformFramePresented();
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class Recordings : public ::testing::Test {
protected:
    void SetUp() override {
        gMini = Mini{};
        gBreakFrom = -1;
        dir_ = std::filesystem::temp_directory_path() /
               ("aerotussle_recording_" +
                std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()));
        std::filesystem::create_directories(dir_);
        PlatformSetStopHandler([](int code) { throw RunStopped{code}; });
        PlatformSetStateSource(&MiniState);
    }
    void TearDown() override {
        PlatformClose();
        PlatformSetStopHandler(nullptr);
        PlatformSetStateSource(nullptr);
        std::filesystem::remove_all(dir_);
    }

    // Records the small game under a script, pressing Left between the reads of frame 42 and
    // jumping the clock at frame 120. Returns the state at the end.
    std::string Record(const std::string& script) {
        PlatformOptions o;
        o.headless = true;
        o.scriptText = script;
        o.recordPath = (dir_ / "run.rec").string();
        o.build = "test";
        EXPECT_TRUE(PlatformOpen(o));
        try {
            for (;;) {
                const long frame = PlatformFrameCount();
                MiniFrame([frame] {
                    if (frame == 42) PlatformHeadlessCommand("keydown 37", nullptr);
                    if (frame == 44) PlatformHeadlessCommand("keyup 37", nullptr);
                    if (frame == 120) PlatformHeadlessSetClock(5000000);
                });
            }
        } catch (const RunStopped&) {
        }
        PlatformClose();
        return MiniState();
    }

    // Replays run.rec (or the given text); returns the exit code, the state in *state.
    // rewrite: writes the checkpoints back instead of checking them, as build "rewriter".
    int Replay(std::string* state, const std::string* text = nullptr, bool rewrite = false) {
        if (text) std::ofstream(dir_ / "run.rec", std::ios::binary) << *text;
        gMini = Mini{};
        PlatformOptions o;
        o.headless = true;
        o.replayPath = (dir_ / "run.rec").string();
        o.rewriteCheckpoints = rewrite;
        if (rewrite) o.build = "rewriter";
        if (!PlatformOpen(o)) return -1;
        try {
            for (;;) MiniFrame([] {});
        } catch (const RunStopped&) {
        }
        const int code = PlatformExitCode();
        PlatformClose();
        if (state) *state = MiniState();
        return code;
    }

    std::filesystem::path dir_;
};

const char* const kScript =
    "0 mousemove 10 20\n"
    "30 keydown 37\n"
    "31 keyup 37\n"
    "60 joy 0 65535 3\n"
    "70 mousemove 600 5\n"
    "80 nojoy\n"
    "150 mousedown 1\n"
    "151 mouseup 1\n"
    "250 close\n";

TEST_F(Recordings, ARecordedRunReplaysToTheSameStateCheckingItsCheckpoints) {
    const std::string recorded = Record(kScript);
    EXPECT_EQ(gMini.presses, 1);
    const std::string text = ReadFile(dir_ / "run.rec");
    EXPECT_EQ(text.rfind(std::string(kRecordingHeader) + "\n# build test\n", 0), 0u) << text;
    // The press between the reads of frame 42 comes after the first read (step 1), before the
    // wait (step 2) and the second read.
    EXPECT_NE(text.find("\n42:2 keydown 37\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n200 checkpoint "), std::string::npos) << text;
    // The window closed at frame 250; the recording ends as the close is handled.
    EXPECT_NE(text.find("\n250:1 close\n250:"), std::string::npos) << text;

    std::string replayed;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Replay(&replayed), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "replay matched 2 checkpoints\n");
    EXPECT_EQ(replayed, recorded);
}

// Every kind of line at its exact place: the position of each input, clock and time-of-day
// line, the mouse button after the cursor it carries, the checkpoints and the end. A change to
// what the recorder writes, or to the order of the reads it watches, shows here line by line.
TEST_F(Recordings, ARecordingHoldsEachReadAtItsPlace) {
    std::string script = kScript;
    script.insert(script.find("150 mousedown"), "150 mousemove 30 40\n");
    Record(script);
    EXPECT_EQ(ReadFile(dir_ / "run.rec"), std::string(kRecordingHeader) +
                                              "\n"
                                              "# build test\n"
                                              "0:4 mousemove 10 20\n"
                                              "30:1 keydown 37\n"
                                              "31:1 keyup 37\n"
                                              "42:2 keydown 37\n"
                                              "44:2 keyup 37\n"
                                              "60:5 joy 0 65535 3\n"
                                              "70:4 mousemove 600 5\n"
                                              "80:5 nojoy\n"
                                              "100 checkpoint 11f7a5ee22df4a91\n"
                                              "120:6 tod 20\n"
                                              "120:7 clock 5000007\n"
                                              "150:1 mousemove 30 40\n"
                                              "150:1 mousedown 1\n"
                                              "151:1 mouseup 1\n"
                                              "200 checkpoint e0bf9eaee85008bf\n"
                                              "250:1 close\n"
                                              "250:8 end\n");
}

TEST_F(Recordings, ReplayNamesTheFirstFrameWhereTheStateDiffers) {
    Record(kScript);
    gBreakFrom = 150;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Replay(nullptr), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("replay: state differs at frame 200"),
              std::string::npos);
}

TEST_F(Recordings, AnEditedInputIsCaughtAtTheNextCheckpoint) {
    Record(kScript);
    std::string text = ReadFile(dir_ / "run.rec");
    const size_t at = text.find(" joy 0 65535 3");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 14, " joy 0 65535 1");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Replay(nullptr, &text), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("replay: state differs at frame 100"),
              std::string::npos);
}

TEST_F(Recordings, AGameThatStopsBeforeTheRecordingEndsFails) {
    Record(kScript);
    std::string text = ReadFile(dir_ / "run.rec");
    // The end moved far out: the replayed game quits first (its own loop never ends, so
    // the test stops it with a close line of its own).
    const size_t end = text.rfind(" end\n");
    ASSERT_NE(end, std::string::npos);
    const size_t lineStart = text.rfind('\n', end) + 1;
    text = text.substr(0, lineStart) + "260 close\n900 end\n";
    PlatformOptions o;
    o.headless = true;
    o.replayPath = (dir_ / "run.rec").string();
    std::ofstream(dir_ / "run.rec", std::ios::binary) << text;
    gMini = Mini{};
    ASSERT_TRUE(PlatformOpen(o));
    ::testing::internal::CaptureStderr();
    try {
        for (;;) MiniFrame([] {});
    } catch (const RunStopped&) {
    }
    EXPECT_EQ(PlatformExitCode(), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("recording goes on to frame 900"), std::string::npos) << err;
}

TEST_F(Recordings, ARecordingCutShortEndsAfterItsLastLine) {
    Record(kScript);
    std::string text = ReadFile(dir_ / "run.rec");
    // As a recorder killed mid-run leaves it: up to the first checkpoint, no end line.
    const size_t cut = text.find("\n100 checkpoint ");
    ASSERT_NE(cut, std::string::npos);
    text = text.substr(0, text.find('\n', cut + 1) + 1);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Replay(nullptr, &text), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "replay matched 1 checkpoint\n");
}

// A key pressed just before DropKeyEvents is dropped in the replay too, one pressed just after
// it still reaches the handler: the drop is a place in the recording of its own.
TEST_F(Recordings, DroppedKeysAreDroppedAtTheSamePlaceInTheReplay) {
    BattleFiledEvents handlers;
    handlers.Form_KeyDown = [](int16_t key, int16_t) {
        ++gMini.presses;
        gMini.Fold(static_cast<uint64_t>(key));
    };
    // One frame: a press, the drop, a press, the handlers. Replays press nothing themselves.
    const auto frame = [](bool press) {
        const bool now = press && PlatformFrameCount() == 10;
        if (now) PlatformHeadlessCommand("keydown 27", nullptr);
        DropKeyEvents();
        if (now) PlatformHeadlessCommand("keydown 13", nullptr);
        DoEvents();
        PlatformFramePresented();
    };
    const auto run = [&](PlatformOptions o, bool press) {
        o.headless = true;
        gMini = Mini{};
        ASSERT_TRUE(PlatformOpen(o));
        PlatformSetHandlers(handlers);
        try {
            for (;;) frame(press);
        } catch (const RunStopped&) {
        }
        PlatformClose();
    };
    PlatformOptions record;
    record.scriptText = "120 close\n";
    record.recordPath = (dir_ / "run.rec").string();
    run(record, true);
    EXPECT_EQ(gMini.presses, 1);
    const std::string recorded = MiniState();

    PlatformOptions replay;
    replay.replayPath = record.recordPath;
    ::testing::internal::CaptureStdout();
    run(replay, false);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "replay matched 1 checkpoint\n");
    EXPECT_EQ(MiniState(), recorded);
}

// Words of a recording reach the terminal only as text: escape sequences in them are shown,
// not obeyed.
TEST_F(Recordings, TextFromARecordingIsPrintedEscaped) {
    const std::string head = std::string(kRecordingHeader) + "\n";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {head + "# build \x1b]0;owned\x07\n0 end\n",
         "replay: recorded by build '\\x1b]0;owned\\x07'; this is 'test'\n"},
        {head + "5 keydown \x1b[2J\n",
         "run.rec:2: key code must be a number from 3 to 254, got '\\x1b[2J'\n"},
    };
    for (const auto& c : cases) {
        std::ofstream(dir_ / "run.rec", std::ios::binary) << c.text;
        PlatformOptions o;
        o.headless = true;
        o.replayPath = (dir_ / "run.rec").string();
        o.build = "test";
        ::testing::internal::CaptureStderr();
        PlatformOpen(o);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        PlatformClose();
    }
}

TEST_F(Recordings, ReplayTakesNoInputFromTheBackend) {
    Record(kScript);
    PlatformOptions o;
    o.headless = true;
    o.replayPath = (dir_ / "run.rec").string();
    ASSERT_TRUE(PlatformOpen(o));
    PlatformHeadlessCommand("keydown 38", nullptr);
    EXPECT_EQ(GetAsyncKeyState(vk::Up), 0);
    EXPECT_TRUE(PlatformReplaying());
}

TEST_F(Recordings, ASettingsFileReadIsKeptAndGivenBack) {
    PlatformOptions o;
    o.headless = true;
    o.scriptText = "3 quit\n";
    o.recordPath = (dir_ / "run.rec").string();
    ASSERT_TRUE(PlatformOpen(o));
    std::string bytes = "9\r\n1.5\n";
    bool found = true;
    PlatformRecordedFile("Config.UAC", bytes, found);
    bytes = "ignored";
    found = false;
    PlatformRecordedFile("Other.txt", bytes, found);
    bytes.clear();
    found = true;
    PlatformRecordedFile("Empty.txt", bytes, found);
    try {
        for (;;) MiniFrame([] {});
    } catch (const RunStopped&) {
    }
    PlatformClose();
    const std::string text = ReadFile(dir_ / "run.rec");
    EXPECT_NE(text.find(" file Config.UAC 390d0a312e350a\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" file Other.txt -\n"), std::string::npos) << text;

    o.recordPath.clear();
    o.scriptText.clear();
    o.replayPath = (dir_ / "run.rec").string();
    ASSERT_TRUE(PlatformOpen(o));
    bytes = "the player's own";
    found = true;
    PlatformRecordedFile("Config.UAC", bytes, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(bytes, "9\r\n1.5\n");
    PlatformRecordedFile("Other.txt", bytes, found);
    EXPECT_FALSE(found);
    bytes = "the player's own";
    PlatformRecordedFile("Empty.txt", bytes, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(bytes, "");
}

TEST_F(Recordings, RewritingPutsThisRunsHashesInTheCheckpointsAndKeepsTheRest) {
    Record(kScript);
    const std::string before = ReadFile(dir_ / "run.rec");
    gBreakFrom = 150;  // a rule changed: the state differs from frame 150 on
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Replay(nullptr, nullptr, true), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "replay rewrote 2 checkpoints (1 changed) in " + (dir_ / "run.rec").string() + "\n");
    const std::string after = ReadFile(dir_ / "run.rec");
    std::istringstream a(before), b(after);
    std::string lineA, lineB;
    int differing = 0;
    while (std::getline(a, lineA) && std::getline(b, lineB)) {
        if (lineA == lineB) continue;
        ++differing;
        if (lineA.rfind("# build ", 0) == 0) {
            EXPECT_EQ(lineB, "# build rewriter");
        } else {
            EXPECT_EQ(lineA.rfind("200 checkpoint ", 0), 0u) << lineA;
            EXPECT_EQ(lineB.rfind("200 checkpoint ", 0), 0u) << lineB;
        }
    }
    EXPECT_EQ(differing, 2) << after;
    EXPECT_EQ(after.size(),
              before.size() + std::string("rewriter").size() - std::string("test").size());
    // No temporary file left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);

    // The rewritten recording matches the changed rule, and no longer the old one.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Replay(nullptr), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "replay matched 2 checkpoints\n");
    gBreakFrom = -1;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Replay(nullptr), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("replay: state differs at frame 200"),
              std::string::npos);
}

TEST_F(Recordings, ARewriteThatCannotCompleteLeavesTheFileAsItWas) {
    Record(kScript);
    const std::string recorded = ReadFile(dir_ / "run.rec");
    // A game that stops before the recording's end (a close of its own before an end moved
    // far out, as in AGameThatStopsBeforeTheRecordingEndsFails), and a malformed recording.
    const std::string cutShort =
        recorded.substr(0, recorded.rfind('\n', recorded.rfind(" end\n")) + 1) +
        "260 close\n900 end\n";
    const std::string malformed = recorded + "901 keydown 13\n";
    for (const std::string* text : {&cutShort, &malformed}) {
        ::testing::internal::CaptureStderr();
        EXPECT_NE(Replay(nullptr, text, true), 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadFile(dir_ / "run.rec"), *text) << err;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
    }
}

TEST(RecordingReader, ReadsEveryKindOfLine) {
    const std::string text = std::string(kRecordingHeader) +
                             "\n# build aerotussle 0.1\n"
                             "0:3 file Config.UAC 410a\n"
                             "0:12 clock 9115268\n"
                             "5:2 clock +16\n"
                             "7 tod 59\n"
                             "7:1 mousedown 4\n"
                             "100 checkpoint 0123456789abcdef\n"
                             "100:4 end\n";
    Recording r;
    std::string error;
    ASSERT_TRUE(ParseRecording(text, "r.rec", r, &error)) << error;
    EXPECT_EQ(r.build, "aerotussle 0.1");
    EXPECT_EQ(r.checkpoints, 1);
    ASSERT_EQ(r.lines.size(), 7u);
    EXPECT_EQ(r.lines[0].data, "A\n");
    EXPECT_EQ(r.lines[1].a, 9115268u);
    EXPECT_EQ(r.lines[1].b, 0u);
    EXPECT_EQ(r.lines[2].a, 16u);
    EXPECT_EQ(r.lines[2].b, 1u);
    EXPECT_EQ(r.lines[2].step, 2);
    EXPECT_EQ(r.lines[5].hash, 0x0123456789abcdefull);
    EXPECT_EQ(r.lines[6].op, ScriptOp::End);
}

TEST(RecordingReader, RefusesMalformedTextNamingTheLine) {
    const std::string head = std::string(kRecordingHeader) + "\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "r.rec:0: empty file"},
        {"0 keydown 13\n", "r.rec:1: not a recording"},
        {"# aerotussle recording 2\n", "r.rec:1: recording format '2'"},
        {head + "5:x keydown 13\n", "r.rec:2: position must be FRAME or FRAME:STEP"},
        {head + "5:0 keydown 13\n", "r.rec:2: position must be"},
        {head + "-1 keydown 13\n", "r.rec:2: position must be"},
        {head + "5:3 keydown 13\n5:2 keyup 13\n", "r.rec:3: position 5:2 comes before"},
        {head + "5 keydown\n", "r.rec:2: keydown takes 1 argument, got 0"},
        {head + "5 clock -3\n", "r.rec:2: clock must be"},
        {head + "5 clock +\n", "r.rec:2: clock must be"},
        {head + "5 tod 60\n", "r.rec:2: seconds must be"},
        {head + "5 file ../x 41\n", "r.rec:2: file name must be"},
        {head + "5 file x 4\n", "r.rec:2: file contents must be"},
        {head + "5 file x zz\n", "r.rec:2: file contents must be"},
        {head + "5 checkpoint 12345\n", "r.rec:2: checkpoint must be 16 hex digits"},
        {head + "5:1 checkpoint 0123456789abcdef\n", "r.rec:2: a checkpoint goes with a frame"},
        {head + "5 capture x.png\n", "r.rec:2: 'capture' has no place"},
        {head + "5 mousedown 3\n", "r.rec:2: button must be 1, 2 or 4"},
        {head + "5 end\n6 keydown 13\n", "r.rec:3: nothing may follow 'end'"},
        // A replay never runs far past the last state it can check.
        {head + "2147483647 end\n",
         "r.rec:2: frame 2147483647 is more than 1000 frames after the last checkpoint (frame 0)"},
        {head + "100 checkpoint 0123456789abcdef\n1000:1 keydown 13\n1101 end\n",
         "r.rec:4: frame 1101 is more than 1000 frames after the last checkpoint (frame 100)"},
        {head + "5 warp 9\n", "r.rec:2: unknown command 'warp'"},
    };
    for (const Case& c : cases) {
        Recording r;
        std::string error;
        EXPECT_FALSE(ParseRecording(c.text, "r.rec", r, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\ngot: " << error;
        EXPECT_TRUE(r.lines.empty());
    }
}

TEST(RecordingReader, RewriteChangesOnlyTheCheckpointsAndTheBuildLine) {
    const std::string head = std::string(kRecordingHeader);
    struct Case {
        std::string text;
        std::map<int, uint64_t> checkpoints;
        std::string build, rewritten;
    };
    const Case cases[] = {
        {head +
             "\n# build old\n0:3 file Config.UAC -\n100 checkpoint 0123456789abcdef\n100:1 end\n",
         {{4, 0xabc}},
         "new",
         head +
             "\n# build new\n0:3 file Config.UAC -\n100 checkpoint 0000000000000abc\n100:1 end\n"},
        // Line endings, spacing and case of the rest as they were.
        {head + "\r\n# build old\r\n\t100  checkpoint   0123456789ABCDEF \r\n100:1 end",
         {{3, 0xfedcba9876543210}},
         "new",
         head + "\r\n# build new\r\n\t100  checkpoint   fedcba9876543210 \r\n100:1 end"},
        // No build line: one goes after the first; only the first of several is the build's.
        {head + "\n100 checkpoint 0123456789abcdef\n",
         {{2, 1}},
         "new",
         head + "\n# build new\n100 checkpoint 0000000000000001\n"},
        {head, {}, "new", head + "\n# build new\n"},
        {head + "\n# a note\n# build a\n# build b\n",
         {},
         "",
         head + "\n# a note\n# build -\n# build b\n"},
    };
    for (const Case& c : cases) {
        const std::string out = RewriteRecording(c.text, c.checkpoints, c.build);
        EXPECT_EQ(out, c.rewritten) << c.text;
        Recording r;
        std::string error;
        EXPECT_TRUE(ParseRecording(out, "r.rec", r, &error)) << error;
        EXPECT_EQ(r.build, c.build.empty() ? "-" : c.build);
    }
}

TEST(RecordingReader, ScriptsRefuseTheRecordingCommands) {
    std::vector<ScriptLine> lines;
    std::string error;
    EXPECT_FALSE(ParseScript("5 clock 100\n", "s.txt", lines, error));
    EXPECT_EQ(error, "s.txt:1: unknown command 'clock' (recordings only: --replay plays them)");
}

TEST(RecordingReader, Fnv1aOfKnownText) {
    EXPECT_EQ(Fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(Fnv1a64("a"), 0xaf63dc4c8601ec8cull);
}

}  // namespace
