// aerotussle: opens the window (or the headless stand-in) and hands it to the game.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lumablit.h"
#include "platform/files.h"
#include "platform/lifecycle.h"
#include "platform/port_settings.h"
#include "shell/BattleFiled.h"
#include "shell/GraphicsHost.h"
#include "shell/Modules.h"
#include "shell/OverlayHost.h"
#include "state/ControlsState.h"
#include "state/MenuState.h"
#include "test_pattern.h"

namespace {

// A line on stderr; paths and arguments in it come from outside.
void PrintLine(const std::string& text) {
    std::fprintf(stderr, "%s\n", platform_files::Printable(text).c_str());
}

// ---- The window: full screen or a window, scaling, screenshots, remembered in port.cfg ----

struct PortWindow {
    bool active = false;               // a real window (not headless, not the test pattern)
    std::string path;                  // port.cfg
    port_settings::PortSettings file;  // as read at start-up
    // Command-line choices hold for this run only, until a key changes them.
    bool viewFromArgs = false, scaleFromArgs = false;
};
// The one window record of the run. SetUpPortWindow fills it, OnWindowCommand clears the
// ...FromArgs flags, and SavePortSettings reads it. While active stays false (headless runs and
// the test pattern), saving does nothing.
PortWindow gPort;

// The window's lines of port.cfg; the file's other lines (the overlay's options) stay as they are.
void SavePortSettings() {
    // Headless runs and the test pattern never call SetUpPortWindow, so they return here and never
    // write port.cfg.
    if (!gPort.active) return;
    // The presentation as it stands now, after any key toggles, is what gets saved.
    LumablitPresentation p{};
    ddGetPresentation(&p);
    std::string error;
    // Update hands the settings to the lambda and writes the result back. On failure it fills
    // error, and the run goes on with only a message.
    const bool saved = port_settings::Update(
        gPort.path,
        [&](port_settings::PortSettings& s) {
            // A view given on the command line keeps the file's own mode, so --windowed or
            // --fullscreen is not remembered. Otherwise view 2 saves Window and 1 saves
            // FullScreen, and any other value leaves s.mode untouched.
            if (gPort.viewFromArgs) s.mode = gPort.file.mode;
            else if (p.view == 1 || p.view == 2)
                s.mode = p.view == 2 ? port_settings::PortSettings::Mode::Window
                                     : port_settings::PortSettings::Mode::FullScreen;
            // The same rule for scaling: a command-line choice writes back what the file already
            // had; otherwise the live flag is written as 1 or 0.
            s.integerScale = gPort.scaleFromArgs ? gPort.file.integerScale : p.integerScale ? 1 : 0;
            // A size is saved only when both sides are positive, so an unknown size leaves the
            // file's earlier one in place.
            if (p.windowW > 0 && p.windowH > 0) {
                s.hasWindow = true;
                s.windowW = p.windowW;
                s.windowH = p.windowH;
                // INT32_MIN in either coordinate means no known place, the same marker
                // SetUpPortWindow sets. The place is then stored as 0, 0 with hasPlace false.
                s.hasPlace = p.windowX != INT32_MIN && p.windowY != INT32_MIN;
                s.windowX = s.hasPlace ? p.windowX : 0;
                s.windowY = s.hasPlace ? p.windowY : 0;
            }
        },
        &error);
    if (!saved) PrintLine("aerotussle: port settings not saved: " + error);
}

// Handles the window keys. Every command but Screenshot ends by saving, so a move or a toggle is
// written to port.cfg at once.
void OnWindowCommand(WindowCommand command) {
    LumablitPresentation p{};
    ddGetPresentation(&p);
    switch (command) {
        case WindowCommand::ToggleFullScreen:
            // Any view other than 2, including 0, becomes 2, and 2 becomes 1.
            p.view = p.view == 2 ? 1 : 2;
            ddSetPresentation(&p);
            // Once a key changes the view, the command-line choice no longer holds and
            // SavePortSettings writes the new mode.
            gPort.viewFromArgs = false;
            break;
        case WindowCommand::ToggleIntegerScale:
            p.integerScale = !p.integerScale;
            ddSetPresentation(&p);
            gPort.scaleFromArgs = false;
            break;
        case WindowCommand::Screenshot: {
            std::string path, error;
            if (PlatformSaveScreenshot(&path, &error)) PrintLine("screenshot: " + path);
            else PrintLine("screenshot failed: " + error);
            // Return, not break: a screenshot changes nothing that port.cfg keeps, so the save is
            // skipped.
            return;
        }
        // Nothing to change; falling through to the save records the window's new place.
        case WindowCommand::Moved: break;
    }
    SavePortSettings();
}

// view: 0 from port.cfg, 1 full screen, 2 window; integerScale: -1 from port.cfg.
void SetUpPortWindow(int view, int integerScale) {
    // Marks the window as real so later saves write port.cfg; no other code shown sets this flag.
    gPort.active = true;
    gPort.path = port_settings::DefaultPath();
    // Load's result is kept in gPort.file so SavePortSettings can write back the file's own values
    // for choices made on the command line.
    gPort.file = port_settings::Load(gPort.path);
    const port_settings::PortSettings& f = gPort.file;
    LumablitPresentation p{};
    // The file's mode comes first, and a non-zero view argument then overrides it. For example,
    // view 0 with mode Window gives 2, and view 1 gives 1 whatever the file says.
    p.view = f.mode == port_settings::PortSettings::Mode::Window ? 2 : 1;
    if (view) p.view = view;
    // With integerScale -1 the file decides, any positive file value counting as 1.
    p.integerScale = integerScale >= 0 ? integerScale : f.integerScale > 0 ? 1 : 0;
    gPort.viewFromArgs = view != 0;
    gPort.scaleFromArgs = integerScale >= 0;
    if (f.hasWindow) {
        p.windowW = f.windowW;
        p.windowH = f.windowH;
        // INT32_MIN marks a missing place, the value SavePortSettings checks for when it reads the
        // presentation back.
        p.windowX = f.hasPlace ? f.windowX : INT32_MIN;
        p.windowY = f.hasPlace ? f.windowY : INT32_MIN;
    }
    ddSetPresentation(&p);
}

// ---------------------------------------------------------------------------------------------

constexpr const char* kUsage =
    "usage: aerotussle [--windowed | --fullscreen] [--integer-scale] [--record FILE | --replay "
    "FILE]\n"
    "       aerotussle --headless [--script FILE] [--frames N] [--record FILE | --replay FILE]\n"
    "       aerotussle [--headless] --replay FILE --rewrite-checkpoints\n"
    "       aerotussle --test-pattern [--windowed]\n"
    "       aerotussle [--headless ...] --host [PORT] [--code CODE] [--players N] [--slot N]\n"
    "                  [--name NAME] [--record FILE]\n"
    "       aerotussle [--headless ...] --join HOST[:PORT] --code CODE [--slot N] [--name NAME]\n"
    "                  [--record FILE]\n"
    "  --windowed       the game in a resizable window (the test pattern: a 640x480 window)\n"
    "  --fullscreen     the game full screen\n"
    "  --integer-scale  scale the picture by whole multiples only (F11 toggles)\n"
    "                   (these three hold for this run; otherwise the last choice, kept in\n"
    "                   $XDG_CONFIG_HOME/aerotussle/port.cfg, applies; --headless ignores them)\n"
    "  --record FILE    record the input, clock readings and state checkpoints while playing\n"
    "  --replay FILE    play a recording back and check its checkpoints; exit 0 when they all\n"
    "                   match, 1 naming the first frame that differs\n"
    "  --rewrite-checkpoints\n"
    "                   with --replay: play the recording's input and write it back with the\n"
    "                   checkpoints this build computes (after a change meant to alter play)\n"
    "  --headless       no window and no sound device; a virtual clock that moves only when\n"
    "                   the game waits\n"
    "  --script FILE    headless input script, one `<frame> <command> [args]` per line\n"
    "  --frames N       headless: stop after N presented frames\n"
    "  --test-pattern   the display test pattern instead of the game (Esc ends it)\n"
    "  --host [PORT]    host an online session on UDP port PORT (default 28710; 0: any free\n"
    "                   one); prints the port and the session code the others must give\n"
    "  --join HOST[:PORT]\n"
    "                   join the session hosted at HOST (a name or an address)\n"
    "  --code CODE      the session code: given to --join, or chosen by --host (4 to 16\n"
    "                   letters and digits; otherwise the host makes one up)\n"
    "  --players N      with --host: start as soon as N players (2 to 4) are in; otherwise\n"
    "                   the host starts with Enter (headless: at two)\n"
    "  --slot N         play fighter N (1 to 4); otherwise the next free one, in join order\n"
    "  --name NAME      the name the others see (up to 16 plain characters)\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "keys: F1 setup (volumes, calmer flashes, the window), Alt+Enter full screen / window,\n"
    "      F11 whole-multiple scaling on / off, F12 screenshot to the pictures folder's\n"
    "      Aerotussle/\n";

// Prints why the arguments were refused, then the usage text, and gives exit status 2 for main to
// return.
int BadArguments(const std::string& why) {
    PrintLine("aerotussle: " + why);
    std::fputs(kUsage, stderr);
    return 2;
}

bool ParseCount(const char* text, long& out) {
    // A leading sign is refused before strtoll sees it, so "-1" and "+5" both fail instead of
    // being parsed.
    if (!text || !*text || *text == '-' || *text == '+') return false;
    char* end = nullptr;
    // errno is cleared first so that an ERANGE from this strtoll call is not confused with an
    // earlier error.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // The whole text must be digits ("12x" stops at x and fails), and the value must lie from 0 to
    // 0x7FFFFFFF, the largest 32-bit signed value, so it always fits a long.
    if (errno || *end || v < 0 || v > 0x7FFFFFFF) return false;
    out = static_cast<long>(v);
    return true;
}

// "HOST" or "HOST:PORT" (a port from 1 to 65535).
bool ParseHostPort(const std::string& text, std::string& host, uint16_t& port) {
    // The last colon splits host from port. With no colon, substr takes the whole text as the
    // host, and port keeps whatever value the caller already had.
    const size_t colon = text.rfind(':');
    host = text.substr(0, colon);
    if (colon != std::string::npos) {
        long p = 0;
        // For example, "box:28710" gives host "box" and port 28710, while "box:0" and "box:x"
        // fail.
        if (!ParseCount(text.substr(colon + 1).c_str(), p) || p < 1 || p > 65535) return false;
        port = static_cast<uint16_t>(p);
    }
    // An empty host, as in ":28710", fails even when the port parsed.
    return !host.empty();
}

// What the session needs to know of the game at each frame's start.
NetGameView SessionView() {
    using namespace Main_Module;
    NetGameView view;
    // The menus flag is on only while no match is running, no course entry is open and no start is
    // pending.
    view.menus = !IsTrue(InMatch) && !IsTrue(EntryOn) && !IsTrue(StartRequest);
    // Only the first two slots' keys are copied, in the order up, down, left, right, A, B.
    for (int i = 0; i < 2; ++i) {
        view.keys[i][0] = PlayerModule::KeyUp[i];
        view.keys[i][1] = PlayerModule::KeyDown[i];
        view.keys[i][2] = PlayerModule::KeyLeft[i];
        view.keys[i][3] = PlayerModule::KeyRight[i];
        view.keys[i][4] = PlayerModule::KeyA[i];
        view.keys[i][5] = PlayerModule::KeyB[i];
    }
    return view;
}

}  // namespace

int main(int argc, char** argv) {
    PlatformOptions options;
    bool scripted = false;
    bool testPattern = false;
    // A lambda with no capture can name a local only if it has static storage, which is why
    // windowed is static.
    static bool windowed = false;  // read by the activation handler below
    bool fullScreen = false, integerScale = false;
    bool netOnly = false;  // an argument of a session's
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // --help and --version act as soon as they are met, so an unknown argument before them
        // still ends with status 2.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // --version: the version of the build, nothing else.
        if (arg == "--version") {
            std::printf("aerotussle %s\n", AEROTUSSLE_VERSION);
            return 0;
        }
        if (arg == "--test-pattern") {
            testPattern = true;
        } else if (arg == "--windowed") {
            windowed = true;
        } else if (arg == "--fullscreen") {
            fullScreen = true;
        } else if (arg == "--integer-scale") {
            integerScale = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--script") {
            // An empty file name counts as missing.
            if (i + 1 >= argc || !*argv[i + 1]) return BadArguments("--script needs a file");
            options.scriptPath = argv[++i];
            scripted = true;
        } else if (arg == "--frames") {
            // ParseCount writes straight into options.frameLimit, and 0 is accepted.
            if (i + 1 >= argc || !ParseCount(argv[i + 1], options.frameLimit))
                return BadArguments("--frames needs a whole number from 0");
            ++i;
            scripted = true;
        } else if (arg == "--rewrite-checkpoints") {
            options.rewriteCheckpoints = true;
        } else if (arg == "--host") {
            if (options.net.role != NetOptions::Role::None)
                return BadArguments("--host or --join, once");
            options.net.role = NetOptions::Role::Host;
            long port = 0;
            // The port is optional: the next argument is taken as the port unless it starts with
            // '-'. So "--host --name x" leaves options.net.port as it was, while "--host abc" is
            // an error.
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                // ParseCount allows values far above 65535, so the port range is checked here.
                // Unlike --join, 0 passes.
                if (!ParseCount(argv[i + 1], port) || port > 65535)
                    return BadArguments("--host takes a port from 0 to 65535");
                options.net.port = static_cast<uint16_t>(port);
                ++i;
            }
        } else if (arg == "--join") {
            if (options.net.role != NetOptions::Role::None)
                return BadArguments("--host or --join, once");
            options.net.role = NetOptions::Role::Join;
            if (i + 1 >= argc || !ParseHostPort(argv[i + 1], options.net.address, options.net.port))
                return BadArguments("--join needs HOST or HOST:PORT (a port from 1 to 65535)");
            ++i;
        } else if (arg == "--code" || arg == "--name") {
            if (i + 1 >= argc) return BadArguments(arg + " needs a value");
            (arg == "--code" ? options.net.code : options.net.name) = argv[++i];
            netOnly = true;
        } else if (arg == "--slot" || arg == "--players") {
            long n = 0;
            const bool slot = arg == "--slot";
            if (i + 1 >= argc || !ParseCount(argv[i + 1], n) || n < (slot ? 1 : 2) || n > 4)
                return BadArguments(arg + (slot ? " takes a fighter from 1 to 4"
                                                : " takes a number of players from 2 to 4"));
            ++i;
            // Fighters are numbered from 1 on the command line but stored from 0: --slot 3 stores
            // 2.
            if (slot) options.net.slot = static_cast<int>(n - 1);
            else options.net.players = static_cast<int>(n);
            netOnly = true;
        } else if (arg == "--record" || arg == "--replay") {
            // Recordings: one of the two, with a file.
            if (i + 1 >= argc || !*argv[i + 1]) return BadArguments(arg + " needs a file");
            // A second --record or --replay of either kind is refused, not only the mix of the
            // two.
            if (!options.recordPath.empty() || !options.replayPath.empty())
                return BadArguments("--record and --replay go one at a time");
            (arg == "--record" ? options.recordPath : options.replayPath) = argv[++i];
        } else {
            return BadArguments("unknown argument '" + arg + "'");
        }
    }
    // These checks run after every argument has been read, so the order of arguments on the
    // command line does not matter to them.
    if (scripted && !options.headless) return BadArguments("--script and --frames need --headless");
    if (windowed && fullScreen) return BadArguments("--windowed or --fullscreen, not both");
    if (testPattern && (fullScreen || integerScale))
        return BadArguments("--test-pattern takes --windowed only");
    // Recordings: a replay takes no other input; the test pattern is not the game.
    if (!options.replayPath.empty() && !options.scriptPath.empty())
        return BadArguments("--replay takes its input from the recording, not --script");
    if (options.rewriteCheckpoints && options.replayPath.empty())
        return BadArguments("--rewrite-checkpoints needs --replay FILE");
    if (testPattern && (!options.recordPath.empty() || !options.replayPath.empty()))
        return BadArguments("--record and --replay play the game, not the test pattern");
    // Online play: a session plays the game, live.
    const bool session = options.net.role != NetOptions::Role::None;
    if (netOnly && !session)
        return BadArguments("--code, --name, --slot and --players go with --host or --join");
    // players stays 0 unless --players was given, since that option takes at least 2.
    if (options.net.players && options.net.role != NetOptions::Role::Host)
        return BadArguments("--players goes with --host");
    if (session && (testPattern || !options.replayPath.empty()))
        return BadArguments("a session plays the game live: no --test-pattern or --replay");
    if (options.net.role == NetOptions::Role::Join && options.net.code.empty())
        return BadArguments("--join needs the session code the host printed (--code CODE)");
    // String literal concatenation with the version macro, the same text --version prints.
    options.build = "aerotussle " AEROTUSSLE_VERSION;
    // The game in a window keeps its seats and bound keys in port.cfg.
    if (!options.headless && !testPattern) options.portConfig = port_settings::DefaultPath();

    // Ctrl+C and SIGTERM end the game as closing its window does.
    PlatformEndOnSignals(true);
    // A failed open ends the run with status 1, before any handler is connected.
    if (!PlatformOpen(options)) return 1;
    Main2::ConnectGraphicsHost();
    // Captures, the state dump, and the pointer through the library's scaling of the picture.
    Main2::ConnectFrameHooks();
    // The platform calls SessionView to learn the game's state at each frame's start; it is passed
    // as a plain function pointer.
    PlatformSetNetGameView(&SessionView);
    // The run ends early (window closed, a signal, the end of a replay, frame limit, script
    // quit): the window's place is kept and every device closed before the process exits.
    PlatformSetStopHandler([](int code) {
        SavePortSettings();
        Main2::CloseProgram();
        std::exit(code);
    });
    // Window keys are handled in any windowed run, the test pattern included, but there gPort
    // stays inactive, so nothing is saved.
    if (!options.headless) {
        PlatformSetWindowCommandHandler(&OnWindowCommand);
        if (!testPattern) {
            // --windowed maps to view 2, --fullscreen to 1, and neither to 0 (the file decides).
            // Integer scale is 1 when asked for, else -1 (the file decides).
            SetUpPortWindow(windowed ? 2 : fullScreen ? 1 : 0, integerScale ? 1 : -1);
            // The overlay gets the same port.cfg path, whose other lines SavePortSettings leaves
            // alone.
            Main2::ConnectOverlay(gPort.path);
        }
    }
    // Only Form_Activate is set for the test pattern. It runs the whole pattern, with the window
    // choice read from the static flag.
    BattleFiledEvents pattern;
    pattern.Form_Activate = [] { RunTestPattern(windowed); };
    PlatformRun(testPattern ? pattern : Main2::BattleFiledHandlers());
    // The normal end: the platform's exit code, then the same save and close as the stop handler,
    // and that code becomes the process status.
    const int code = PlatformExitCode();
    SavePortSettings();
    Main2::CloseProgram();
    return code;
}
