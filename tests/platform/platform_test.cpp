/*
 * Runs the platform layer headless, driven by a script of frame-numbered commands or by
 * PlatformHeadlessCommand calls that change key, mouse, joystick, cursor and clock state. Input
 * events are queued and reach the handlers from Recorder only inside DoEvents, while the key state
 * changes at once. The fixture swaps the stop handler for one that throws RunStopped, so a stop
 * unwinds into the test, and TearDown closes the platform and clears every source a test may set.
 * Later tests cover frame captures and state dumps, exit codes, and the checks on files read and
 * written.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/lifecycle.h"
#include "platform/script.h"
#include "platform/test_hooks.h"

namespace {

// "keydown 37" for Key("keydown", vk::Left); At(2, ...) puts a command on frame 2 of a script.
std::string Key(const char* op, int vk) { return std::string(op) + " " + std::to_string(vk); }
// Builds one script line: At(2, "mousedown 1") gives "2 mousedown 1\n".
std::string At(long frame, const std::string& command) {
    return std::to_string(frame) + " " + command + "\n";
}

// Carries the code the platform stopped with, thrown by the fixture's stop handler.
struct RunStopped {
    int code;
};

// What the window's handlers saw.
struct Seen {
    std::vector<int> keys;
    std::vector<int> downs, ups;
    int ticks = 0;
    int unloads = 0;
    // Makes the key handler call DoEvents from inside itself, to test delivery from a nested call.
    bool nestedDoEvents = false;
};
// Global so the handlers reach it without capturing anything; SetUp resets it before each test.
Seen gSeen;

// Each handler records only what the tests compare: the key code, the mouse button, and counts of
// ticks and unloads.
BattleFiledEvents Recorder() {
    BattleFiledEvents e;
    e.Form_KeyDown = [](int16_t key, int16_t) {
        gSeen.keys.push_back(key);
        if (gSeen.nestedDoEvents) DoEvents();
    };
    e.Form_MouseDown = [](int16_t b, int16_t, float, float) { gSeen.downs.push_back(b); };
    e.Form_MouseUp = [](int16_t b, int16_t, float, float) { gSeen.ups.push_back(b); };
    e.PLAYER3_Timer = [] { ++gSeen.ticks; };
    e.Form_Unload = [] { ++gSeen.unloads; };
    return e;
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        gSeen = Seen{};
        PlatformSetStopHandler([](int code) { throw RunStopped{code}; });
    }
    void TearDown() override {
        PlatformClose();
        PlatformSetStopHandler(nullptr);
        PlatformSetCaptureSource(nullptr);
        PlatformSetStateSource(nullptr);
    }
    // Opens with the script and installs the recorder; the test body plays the game.
    void Open(const std::string& script, long frameLimit = -1) {
        PlatformOptions o;
        o.headless = true;
        o.scriptText = script;
        o.scriptName = "t.txt";
        o.frameLimit = frameLimit;
        ASSERT_TRUE(PlatformOpen(o));
        PlatformSetHandlers(Recorder());
    }
    // Only counts presented frames; a new frame's script lines take effect at the next platform
    // call, which is why tests follow Frames with GetTickCount or DoEvents.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) PlatformFramePresented();
    }
    static bool Held(int vk) { return GetAsyncKeyState(vk) != 0; }
};

// 0x8001 is held plus pressed since the last read, and reading clears the low bit, leaving 0x8000.
// A press and release between reads give 1 once. Codes 0 and 256 lie outside the keys and read 0.
TEST_F(Headless, KeyHeldAndPressReleasedBeforeReadCountsOnce) {
    Open("");
    ASSERT_TRUE(PlatformHeadlessCommand(Key("keydown", vk::Left), nullptr));
    EXPECT_EQ(GetAsyncKeyState(vk::Left),
              static_cast<int16_t>(0x8001));  // held, pressed since last read
    EXPECT_EQ(GetAsyncKeyState(vk::Left), static_cast<int16_t>(0x8000));  // still held
    PlatformHeadlessCommand(Key("keyup", vk::Left), nullptr);
    EXPECT_EQ(GetAsyncKeyState(vk::Left), 0);

    // A tap between two reads shows once, then not again.
    PlatformHeadlessCommand(Key("keydown", vk::Slash), nullptr);
    PlatformHeadlessCommand(Key("keyup", vk::Slash), nullptr);
    EXPECT_EQ(GetAsyncKeyState(vk::Slash), 1);
    EXPECT_EQ(GetAsyncKeyState(vk::Slash), 0);

    // Mouse buttons are keys 1 and 2.
    PlatformHeadlessCommand("mousedown 2", nullptr);
    EXPECT_TRUE(Held(vk::RButton));
    EXPECT_FALSE(Held(vk::LButton));
    PlatformHeadlessCommand("mouseup 2", nullptr);
    EXPECT_FALSE(Held(vk::RButton));
    EXPECT_EQ(GetAsyncKeyState(0), 0);
    EXPECT_EQ(GetAsyncKeyState(256), 0);
}

// Frame 0 presses Up before any frame; at frame 2 Up is released and Esc and mouse button 1 go
// down. Each DoEvents delivers the queued events in order, and a second call repeats none.
TEST_F(Headless, ScriptChangesKeysAtItsFrameAndEventsWaitForDoEvents) {
    Open(At(0, Key("keydown", vk::Up)) + At(2, Key("keyup", vk::Up)) +
         At(2, Key("keydown", vk::Esc)) + "2 mousedown 1\n3 mouseup 1\n");
    EXPECT_TRUE(Held(vk::Up));  // frame 0 applies before the first frame
    Frames(1);
    EXPECT_TRUE(Held(vk::Up));
    Frames(1);
    // No DoEvents yet: the key state has changed, the handlers have not run.
    EXPECT_FALSE(Held(vk::Up));
    EXPECT_TRUE(Held(vk::Esc));
    EXPECT_TRUE(Held(vk::LButton));
    EXPECT_TRUE(gSeen.keys.empty());
    DoEvents();
    EXPECT_EQ(gSeen.keys, (std::vector<int>{vk::Up, vk::Esc}));
    EXPECT_EQ(gSeen.downs, std::vector<int>{1});
    DoEvents();
    EXPECT_EQ(gSeen.keys.size(), 2u);  // each event once
    Frames(1);
    DoEvents();
    EXPECT_EQ(gSeen.ups, std::vector<int>{1});
}

// A disabled window drops input events when they are delivered, including events queued while it
// was still enabled, yet the key state keeps updating.
TEST_F(Headless, DisabledWindowGetsNoInputEventsButKeyStateStillReads) {
    Open("");
    const int32_t hwnd = BattleFiledHwnd();
    ASSERT_NE(hwnd, 0);
    EnableWindow(hwnd, false);
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    PlatformHeadlessCommand(Key("keydown", vk::Enter), nullptr);
    PlatformHeadlessCommand("mousedown 1", nullptr);
    EXPECT_TRUE(Held(vk::Enter));
    DoEvents();
    EXPECT_TRUE(gSeen.keys.empty());
    EXPECT_TRUE(gSeen.downs.empty());
    // Queued while enabled, delivered after a disable: still dropped.
    EnableWindow(hwnd, true);
    PlatformHeadlessCommand(Key("keydown", vk::Down), nullptr);
    EnableWindow(hwnd, false);
    DoEvents();
    EXPECT_TRUE(gSeen.keys.empty());
    EnableWindow(hwnd, true);
    PlatformHeadlessCommand(Key("keydown", vk::Down), nullptr);
    DoEvents();
    EXPECT_EQ(gSeen.keys, std::vector<int>{vk::Down});
}

// DropKeyEvents removes every queued key event (Left, Down, and Esc's press and release) but keeps
// the mouse press, leaving one pending; Esc still reads 1. Enter at frame 3 comes after the drop
// and is delivered, and a queued close also survives a drop.
TEST_F(Headless, DropKeyEventsLeavesMouseCloseAndKeyStateAlone) {
    Open(At(1, Key("keydown", vk::Down)) + "1 mousedown 1\n" + At(1, Key("keydown", vk::Esc)) +
         At(1, Key("keyup", vk::Esc)) + At(3, Key("keydown", vk::Enter)));
    PlatformHeadlessCommand(Key("keydown", vk::Left), nullptr);
    Frames(1);  // frame 1's lines come in at the drop itself
    DropKeyEvents();
    EXPECT_EQ(PlatformPendingEvents(), 1u);
    EXPECT_TRUE(Held(vk::Down));
    EXPECT_EQ(GetAsyncKeyState(vk::Esc), 1);  // pressed and released since the last read
    DoEvents();
    EXPECT_TRUE(gSeen.keys.empty());
    EXPECT_EQ(gSeen.downs, std::vector<int>{1});
    // Keys that come after the drop reach the handler.
    Frames(2);
    DoEvents();
    EXPECT_EQ(gSeen.keys, std::vector<int>{vk::Enter});
    PlatformHeadlessCommand("close", nullptr);
    DropKeyEvents();
    EXPECT_THROW(DoEvents(), RunStopped);
    EXPECT_EQ(gSeen.unloads, 1);
}

// Left's handler calls DoEvents, which delivers Up, whose handler delivers Right; each key arrives
// once and in order, and the queue ends empty.
TEST_F(Headless, HandlerCallingDoEventsTakesTheNextEventOnlyOnce) {
    Open("");
    gSeen.nestedDoEvents = true;
    for (int k : {vk::Left, vk::Up, vk::Right}) PlatformHeadlessCommand(Key("keydown", k), nullptr);
    DoEvents();
    EXPECT_EQ(gSeen.keys, (std::vector<int>{vk::Left, vk::Up, vk::Right}));
    EXPECT_EQ(PlatformPendingEvents(), 0u);
}

// Ticks come every 10 ms: 9 ms gives none and a tenth gives one. After 1000 ms one DoEvents ticks
// once and the next two tick no more, so the backlog is dropped; a disabled timer never ticks.
TEST_F(Headless, TimerTicksAtMostOncePerDoEventsAndNeverPilesUp) {
    Open("");
    DoEvents();
    EXPECT_EQ(gSeen.ticks, 0);  // disabled
    SetPLAYER3Enabled(true);
    DoEvents();
    EXPECT_EQ(gSeen.ticks, 0);  // no time has passed
    PlatformWait(9);
    DoEvents();
    EXPECT_EQ(gSeen.ticks, 0);
    PlatformWait(1);
    DoEvents();
    EXPECT_EQ(gSeen.ticks, 1);
    PlatformWait(1000);  // a hundred intervals
    DoEvents();
    DoEvents();
    DoEvents();
    EXPECT_EQ(gSeen.ticks, 2);
    SetPLAYER3Enabled(false);
    PlatformWait(50);
    DoEvents();
    EXPECT_EQ(gSeen.ticks, 2);
}

TEST_F(Headless, VirtualClockMovesOnlyByWaits) {
    Open("");
    const uint32_t t0 = GetTickCount();
    PlatformWait(0);
    EXPECT_EQ(GetTickCount(), t0);
    PlatformWait(50);
    EXPECT_EQ(GetTickCount() - t0, 50u);

    // The clock wraps at 32 bits.
    PlatformHeadlessSetClock(0xFFFFFFF0u);
    PlatformWait(50);
    EXPECT_EQ(GetTickCount(), 0x22u);

    // 125000 ms is 2 minutes 5 seconds, and TimeOfDaySeconds gives the 5.
    PlatformHeadlessSetClock(125000);
    EXPECT_EQ(TimeOfDaySeconds(), 5);
}

// The read count is capped so the loop ends even if the clock were stuck; without any wait, reads
// alone must eventually move it.
TEST_F(Headless, ClockReadInALoopWithoutWaitingStillMoves) {
    Open("");
    const uint32_t t0 = GetTickCount();
    long reads = 0;
    while (GetTickCount() == t0 && reads < 100000000) ++reads;
    EXPECT_NE(GetTickCount(), t0);
}

// Each call returns the display count after the change, starting from 0.
TEST_F(Headless, CursorCountAsWindowsCountsIt) {
    Open("");
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_EQ(ShowCursor(true), 0);
    EXPECT_EQ(ShowCursor(true), 1);
}

// The frame-0 mousemove is in effect as soon as the platform opens. SetCursorPos clamps, so (-5,
// 900) becomes (0, 479), and a null pointer makes GetCursorPos fail.
TEST_F(Headless, CursorPositionFromScriptAndSetCursorPosClamped) {
    Open("0 mousemove 10 20\n");
    int32_t x = -1, y = -1;
    ASSERT_TRUE(GetCursorPos(&x, &y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    SetCursorPos(300, 300);
    GetCursorPos(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 300);
    SetCursorPos(-5, 900);
    GetCursorPos(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 479);
    EXPECT_FALSE(GetCursorPos(nullptr, &y));
}

// The joystick is plugged in at frame 1 and unplugged at frame 2. Button mask 3 has two bits set
// and dwButtonNumber reads 2; dwSize comes back as 52. Only joystick 0 exists, and a null info
// gives JOYERR_PARMS.
TEST_F(Headless, JoystickPluggedFromScript) {
    Open("1 joy 9999 50001 3\n2 nojoy\n");
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = 255;
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
    Frames(1);
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, 9999u);
    EXPECT_EQ(info.dwYpos, 50001u);
    EXPECT_EQ(info.dwButtons, 3u);
    EXPECT_EQ(info.dwButtonNumber, 2u);
    EXPECT_EQ(info.dwSize, 52u);
    EXPECT_EQ(joyGetPosEx(1, &info), JOYERR_UNPLUGGED);
    EXPECT_EQ(joyGetPosEx(0, nullptr), JOYERR_PARMS);
    Frames(1);
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
}

// The window title follows the label's caption while the label is visible and has text; otherwise
// it is the name alone.
TEST_F(Headless, LabelCaptionAndVisibility) {
    Open("");
    EXPECT_EQ(Label1Caption(), "Aerotussle起動中");
    EXPECT_TRUE(Label1Visible());
    EXPECT_EQ(WindowTitle(), "Aerotussle起動中");
    SetLabel1Caption("起動しまっす");
    EXPECT_EQ(WindowTitle(), "起動しまっす");
    SetLabel1Visible(false);
    EXPECT_EQ(Label1Caption(), "起動しまっす");
    EXPECT_FALSE(Label1Visible());
    // A hidden label leaves the window its name, never a blank title.
    EXPECT_EQ(WindowTitle(), "Aerotussle");
    SetLabel1Caption("");
    SetLabel1Visible(true);
    EXPECT_EQ(WindowTitle(), "Aerotussle");
}

// With a limit of 3, calls after two frames go on; after the third, the next call stops the run
// with code 0.
TEST_F(Headless, FrameLimitStopsAfterItsFrame) {
    Open("", 3);
    Frames(2);
    EXPECT_NO_THROW(GetAsyncKeyState(vk::Left));
    Frames(1);
    try {
        GetTickCount();
        FAIL() << "the run went on past its frame limit";
    } catch (const RunStopped& s) {
        EXPECT_EQ(s.code, 0);
    }
}

// A stop swallowed by a catch-all in the game is raised again by every later platform call.
TEST_F(Headless, AStopTheGameSwallowsComesBackAtTheNextCall) {
    Open("1 quit\n");
    Frames(1);
    try {
        DoEvents();
    } catch (...) {  // a guard in the game
    }
    EXPECT_THROW(PlatformWait(16), RunStopped);
    EXPECT_THROW(GetAsyncKeyState(vk::Esc), RunStopped);
}

TEST_F(Headless, CloseRunsUnloadThenStops) {
    Open("1 close\n");
    Frames(1);
    GetTickCount();
    EXPECT_EQ(gSeen.unloads, 0);  // delivered by DoEvents
    EXPECT_THROW(DoEvents(), RunStopped);
    EXPECT_EQ(gSeen.unloads, 1);
}

// Reads the whole file as bytes; a missing file gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads an 8-bit RGB PNG back.
bool ReadPng(const std::string& path, CapturedFrame& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

// Both commands run at frame 2, so nothing exists after frame 1. At frame 2 the source fills a 3
// by 2 frame whose green is presented (2) and whose blue is 200, read back at pixel 0 and pixel 5.
// The state text gets a newline added.
TEST_F(Headless, CaptureAndStateWriteFilesAtTheirFrame) {
    const std::string png = ::testing::TempDir() + "capture_test.png",
                      json = ::testing::TempDir() + "state_test.json";
    std::remove(png.c_str());
    std::remove(json.c_str());
    int presented = 0;
    PlatformSetCaptureSource([&presented](CapturedFrame& f) {
        if (presented == 0) return false;
        f.width = 3;
        f.height = 2;
        f.rgb.clear();
        for (int i = 0; i < 6; ++i)
            f.rgb.insert(f.rgb.end(), {uint8_t(i * 40), uint8_t(presented), 200});
        return true;
    });
    PlatformSetStateSource([] { return std::string("{\"MenuPage\":3}"); });
    Open("2 capture " + png + "\n2 state " + json + "\n");
    presented = 1;
    Frames(1);
    GetTickCount();
    EXPECT_FALSE(std::ifstream(png).good());
    presented = 2;
    Frames(1);
    GetTickCount();
    CapturedFrame back;
    ASSERT_TRUE(ReadPng(png, back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgb[0 * 3 + 1], 2);
    EXPECT_EQ(back.rgb[5 * 3 + 0], 200);
    EXPECT_EQ(ReadFile(json), "{\"MenuPage\":3}\n");
    EXPECT_EQ(PlatformExitCode(), 0);
}

struct FailingRun {
    const char* script;
    const char* why;
};

// Each failure must show as a non-zero code, either in the stop or, when the script ends and
// PlatformRun returns, in the exit code. The source fails before the first frame, and a capture at
// frame 5 after a quit at frame 1 is never reached.
TEST_F(Headless, FailuresShowInTheExitCode) {
    const FailingRun cases[] = {
        {"0 capture early.png\n", "capture before any frame"},
        {"1 capture no_such_dir/x.png\n", "capture into a missing folder"},
        {"1 state no_such_dir/x.json\n", "state into a missing folder"},
        {"1 quit\n5 capture late.png\n", "capture never reached"},
    };
    for (const FailingRun& c : cases) {
        PlatformSetCaptureSource([](CapturedFrame& f) {
            f.width = f.height = 1;
            f.rgb = {1, 2, 3};
            return PlatformFrameCount() > 0;
        });
        Open(c.script);
        try {
            GetTickCount();
            Frames(1);
            GetTickCount();
            PlatformRun(BattleFiledEvents{});  // the game returned
        } catch (const RunStopped& s) {
            EXPECT_NE(s.code, 0) << c.why;
        }
        EXPECT_NE(PlatformExitCode(), 0) << c.why;
        PlatformClose();
    }
    EXPECT_FALSE(std::ifstream("late.png").good());
}

// A capture or state dump is written whole under its name, and replaces only a file: a device
// or a link in its place stays as it was, and so does what the link points to.
TEST_F(Headless, CaptureAndStateReplaceOnlyFiles) {
    char tmpl[] = "/tmp/aerotussle-outputs-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    PlatformSetCaptureSource([](CapturedFrame& f) {
        f.width = f.height = 1;
        f.rgb = {1, 2, 3};
        return true;
    });
    PlatformSetStateSource([] { return std::string("{}"); });
    struct Case {
        const char* what;
        std::function<bool(const std::string& path)> make;  // false: cannot be made here
        bool written;
    };
    const std::string victim = dir + "/victim";
    const Case cases[] = {
        {"nothing", [](const std::string&) { return true; }, true},
        {"an older file", [](const std::string& p) { return bool(std::ofstream(p) << "older"); },
         true},
        {"a link", [&](const std::string& p) { return symlink(victim.c_str(), p.c_str()) == 0; },
         false},
        // A copy of /dev/full: every write to it fails.
        {"a device",
         [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
         false},
    };
    for (const Case& c : cases)
        for (const char* command : {"capture", "state"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + command);
            std::ofstream(victim) << "precious";
            const std::string path = dir + "/out";
            std::remove(path.c_str());
            if (!c.make(path)) continue;
            struct stat before {};
            lstat(path.c_str(), &before);
            ::testing::internal::CaptureStderr();
            Open(std::string("1 ") + command + " " + path + "\n");
            Frames(1);
            GetTickCount();
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(PlatformExitCode(), c.written ? 0 : 1) << err;
            PlatformClose();
            struct stat after {};
            ASSERT_EQ(lstat(path.c_str(), &after), 0) << "never removed";
            if (c.written) {
                EXPECT_TRUE(S_ISREG(after.st_mode));
                EXPECT_NE(ReadFile(path), "older");
            } else {
                EXPECT_EQ(after.st_ino, before.st_ino);
                EXPECT_EQ(after.st_mode, before.st_mode);
                EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
            }
            EXPECT_EQ(ReadFile(victim), "precious");
            for (const auto& e : std::filesystem::directory_iterator(dir))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
    std::filesystem::remove_all(dir);
}

// Scripts and recordings are read only from a regular file of at most 64 MiB; anything else
// is refused before a byte is read, naming the file and the reason.
TEST_F(Headless, ScriptsAndRecordingsComeOnlyFromRegularFilesWithinTheLimit) {
    char tmpl[] = "/tmp/aerotussle-inputs-XXXXXX";
    const std::string dir = mkdtemp(tmpl), path = dir + "/input";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    };
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, "not a regular file"},
        {"over the limit",
         [&] {
             std::ofstream(path) << "0 keydown 13\n";
             std::filesystem::resize_file(path, kMaxScriptBytes + 1);
         },
         "larger than 64 MiB"},
    };
    for (const Case& c : cases)
        for (bool replay : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (replay ? ", replay" : ", script"));
            std::filesystem::remove(path);
            c.make();
            PlatformOptions o;
            o.headless = true;
            (replay ? o.replayPath : o.scriptPath) = path;
            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(PlatformOpen(o));
            EXPECT_EQ(
                ::testing::internal::GetCapturedStderr(),
                path + (replay ? ": cannot read the recording: " : ": cannot read the script: ") +
                    c.reason + "\n");
        }
    std::filesystem::remove_all(dir);
}

// An unknown command on any line, here keydwn, makes the open fail, as does a script path that
// cannot be read.
TEST_F(Headless, BadScriptFailsToOpen) {
    PlatformOptions o;
    o.headless = true;
    o.scriptText = "0 keydown 37\n1 keydwn 38\n";
    EXPECT_FALSE(PlatformOpen(o));
    o.scriptText.clear();
    o.scriptPath = "no/such/script.txt";
    EXPECT_FALSE(PlatformOpen(o));
}

// PlatformClose is harmless when nothing is open; the first call makes sure no earlier test left
// the platform open.
TEST(PlatformUnopened, GameCodeWithoutPlatformOpenGetsAQuietHeadlessClock) {
    PlatformClose();
    const uint32_t t0 = GetTickCount();
    PlatformWait(20);
    EXPECT_EQ(GetTickCount() - t0, 20u);
    EXPECT_EQ(GetAsyncKeyState(vk::Left), 0);
    DoEvents();
    PlatformClose();
}

// A 2 by 2 frame needs 12 RGB bytes; with 5 the write is refused with a message and no file is
// made.
TEST(PlatformPng, RefusesAFrameOfTheWrongSize) {
    CapturedFrame f;
    f.width = 2;
    f.height = 2;
    f.rgb.assign(5, 0);
    std::string error;
    EXPECT_FALSE(PlatformWritePng("wrong_size.png", f, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::ifstream("wrong_size.png").good());
}

}  // namespace
