// The browser edition's program: the game in the page, the sound library linked in, settings
// kept in the browser, and the page's buttons. The page (page/page.js) passes the arguments:
// nothing to play, `--record FILE` to keep a recording it can save, `--replay FILE` (with
// `--headless` to run it on the virtual clock) for a recording it was given.
#include <emscripten.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ProgramDir.h"
#include "echowell.h"
#include "lumablit.h"
#include "platform/files.h"
#include "platform/lifecycle.h"
#include "platform/port_settings.h"
#include "shell/BattleFiled.h"
#include "shell/GraphicsHost.h"
#include "shell/Modules.h"
#include "sound/Echowave.h"

// Saves the game's picture (the canvas, pixel for pixel) as a PNG download named by local time.
// clang-format off
EM_JS(void, PageScreenshot, (), {
    if (Module.saveScreenshot) Module.saveScreenshot();
});
EM_JS(void, PageGameEnded, (int code), {
    if (Module.onExit) Module.onExit(code);
});
// clang-format on

namespace {

// The data files are packed at /game; the settings folder (XDG_CONFIG_HOME) is kept in the
// browser's storage by the page.
constexpr const char* kDataDir = "/game";
constexpr const char* kConfigHome = "/settings";

// The sound library, linked in rather than loaded by name.
const Echowave::Library kLinkedSound = {
    &::dsInitialize, &::dsCreateDSBEx, &::dsPlay,          &::dsPlayLooping, &::dsStop,
    &::dsFree,       &::dsTerminate,   &::dsSetNullDevice, &::dsIsPlaying,
};

// port.cfg keeps whole-multiple scaling; the page's size and full screen are the browser's.
struct PagePort {
    bool active = false;
    std::string path;
    port_settings::PortSettings file;
};
PagePort gPort;
bool gRunning = false;  // the game is between its start and its end

void SavePortSettings() {
    if (!gPort.active) return;
    LumablitPresentation p{};
    ddGetPresentation(&p);
    port_settings::PortSettings s = gPort.file;
    s.integerScale = p.integerScale ? 1 : 0;
    if (s.integerScale == gPort.file.integerScale) return;
    std::string error;
    if (port_settings::Save(gPort.path, s, &error)) gPort.file = s;
    else std::fprintf(stderr, "%s\n", ("aerotussle: port settings not saved: " + error).c_str());
}

void OnWindowCommand(WindowCommand command) {
    LumablitPresentation p{};
    ddGetPresentation(&p);
    switch (command) {
        case WindowCommand::ToggleFullScreen:
            p.view = p.view == 1 ? 2 : 1;
            ddSetPresentation(&p);
            return;
        case WindowCommand::ToggleIntegerScale:
            p.integerScale = !p.integerScale;
            ddSetPresentation(&p);
            SavePortSettings();
            return;
        case WindowCommand::Screenshot: PageScreenshot(); return;
        case WindowCommand::Moved: return;
    }
}

void SetUpPort() {
    gPort.active = true;
    gPort.path = port_settings::DefaultPath();
    gPort.file = port_settings::Load(gPort.path);
    LumablitPresentation p{};
    p.view = 2;
    p.integerScale = gPort.file.integerScale > 0 ? 1 : 0;
    ddSetPresentation(&p);
}

// The game has ended: the page says so, and the program stays asleep. (Leaving the program
// from inside a wait the browser resumed would surface as an uncaught error in the page.)
[[noreturn]] void End(int code) {
    gRunning = false;
    SavePortSettings();
    Main2::CloseProgram();
    std::fflush(nullptr);
    PageGameEnded(code);
    for (;;) emscripten_sleep(1 << 30);
}

}  // namespace

// The page is going away (reload, closed tab): the game keeps its settings as when its window
// is closed.
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_hide() {
    if (!gRunning) return;
    if (const auto unload = Main2::BattleFiledHandlers().Form_Unload) unload();
    SavePortSettings();
}

// The game's globals as one flat JSON object, as the headless `state` command writes them (for
// the page's tests). Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_state_json() {
    static std::string text;
    text = Main2::DumpAllState();
    return text.c_str();
}

int main(int argc, char** argv) {
    PlatformOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") options.headless = true;
        else if (arg == "--record" && i + 1 < argc) options.recordPath = argv[++i];
        else if (arg == "--replay" && i + 1 < argc) options.replayPath = argv[++i];
        else {
            std::fprintf(
                stderr, "%s\n",
                platform_files::Printable("aerotussle: unknown argument '" + arg + "'").c_str());
            return 2;
        }
    }
    options.build = "aerotussle " AEROTUSSLE_VERSION;
    setenv("XDG_CONFIG_HOME", kConfigHome, 1);
    Main2::SetProgramDirectory(kDataDir, true);
    Echowave::BindLibrary(&kLinkedSound);

    if (!PlatformOpen(options)) return 1;
    Main2::ConnectGraphicsHost();
    Main2::ConnectFrameHooks();
    PlatformSetStopHandler(&End);
    if (!options.headless) {
        PlatformSetWindowCommandHandler(&OnWindowCommand);
        SetUpPort();
    }
    gRunning = true;
    PlatformRun(Main2::BattleFiledHandlers());
    End(PlatformExitCode());
}
