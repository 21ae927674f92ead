/*
 * Runs the game headless inside the test process and records what it does. StartGame reopens the
 * platform, resets every module and installs a sound watcher that appends to Sounds(). Once
 * WireDisplay is called, each presented frame goes through Presented, which snapshots a few module
 * globals into Frames() and then runs the test's OnPresent hook. StartMatch and the fighter
 * helpers write module globals directly to reach a match state, and StopGame undoes the hooks and
 * resets the modules. A platform stop reaches the test as a thrown Stopped.
 */
#include "GameHarness.h"

#include <cstdio>

#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "fighters/ScreenEffects.h"
#include "lumablit.h"
#include "pictures/Pictures.h"
#include "shell/BattleFiled.h"
#include "shell/Controls.h"
#include "shell/Modules.h"
#include "shell/PrepareFighters.h"
#include "shell/StageBuilder.h"
#include "sound/SoundBank.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

namespace game_test {

namespace {
// Set by OnPresent and cleared by StartGame and StopGame, so a hook never outlives its test.
void (*gOnPresent)() = nullptr;

// Records the frame and runs the hook before PlatformFramePresented, so the frame at which the
// platform stops the run is still logged.
void Presented() {
    using namespace Main_Module;
    Frames().push_back({
        .introActive = IntroActive == True,
        .paused = Paused == True,
        .versusBanner = VersusBanner == True,
        .courseBanner = CourseBanner == True,
        .inMatch = InMatch == True,
        .entryOn = EntryOn == True,
        .introCounter = IntroCounter,
        .stageCount = StageCount,
        .stock0 = PlayerModule::Stock[0],
        .posX1 = PlayerModule::PosX[1],
        .sounds = static_cast<int>(Sounds().size()),
    });
    if (gOnPresent) gOnPresent();
    PlatformFramePresented();
}
}  // namespace

std::vector<std::pair<char, int>>& Sounds() {
    // A function-local static, so the log exists before any game code can call the watcher;
    // StartGame clears it.
    static std::vector<std::pair<char, int>> log;
    return log;
}

int SoundCount(char op, int slot) {
    int n = 0;
    // The bool adds as 0 or 1. With the log p3, s3, p3, SoundCount('p', 3) is 2.
    for (auto [o, s] : Sounds()) n += o == op && s == slot;
    return n;
}

std::vector<FrameSeen>& Frames() {
    static std::vector<FrameSeen> log;
    return log;
}

void OnPresent(void (*hook)()) { gOnPresent = hook; }

void Command(const std::string& command) {
    std::string error;
    // A fatal assertion here returns only from Command; callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test.
    ASSERT_TRUE(PlatformHeadlessCommand(command, &error)) << command << ": " << error;
}

std::string KeyCommand(const char* op, int vk) {
    return std::string(op) + " " + std::to_string(vk);
}

std::string KeyDownAt(long frame, int vk) {
    // KeyDownAt(10, 13) gives "10 keydown 13\n".
    return std::to_string(frame) + " " + KeyCommand("keydown", vk) + "\n";
}

std::string KeyUpAt(long frame, int vk) {
    return std::to_string(frame) + " " + KeyCommand("keyup", vk) + "\n";
}

// Both lines carry the same frame number, so the key is down and up within one frame.
std::string TapAt(long frame, int vk) { return KeyDownAt(frame, vk) + KeyUpAt(frame, vk); }

void RestartPlatform(const Run& run) {
    ddQuit();
    PlatformClose();
    PlatformOptions options;
    options.headless = true;
    options.scriptText = run.script;
    options.frameLimit = run.frameLimit;
    ASSERT_TRUE(PlatformOpen(options));
    // Turns a platform stop into a C++ exception that unwinds back to the test.
    PlatformSetStopHandler([](int code) { throw Stopped(code); });
}

void StartGame(const Run& run) {
    // Without this wrapper, a failed open would go on to reset modules against a closed platform.
    ASSERT_NO_FATAL_FAILURE(RestartPlatform(run));
    Main2::ResetAllModules();
    PlayerModule::SetKeyLayout();
    Sounds().clear();
    Frames().clear();
    gOnPresent = nullptr;
    // Installed after the module reset, so every sound call from the start of the run is logged.
    Main_Module::SoundWatcher = [](char op, int slot) { Sounds().push_back({op, slot}); };
}

void StopGame() {
    // The watcher and hook are removed first, so shutdown makes no log entries.
    Main_Module::SoundWatcher = nullptr;
    gOnPresent = nullptr;
    ddQuit();
    ddSetHost(nullptr);
    PlatformSetStopHandler(nullptr);
    PlatformSetStateSource(nullptr);
    PlatformClose();
    Main2::ResetAllModules();
}

void WireDisplay() {
    LumablitHost host{};
    // The lambdas capture nothing, so they convert to the host's function pointers.
    host.tickCount = [] { return GetTickCount(); };
    host.presented = &Presented;
    host.showCursor = [](int32_t show) { return static_cast<int32_t>(ShowCursor(show != 0)); };
    ddSetHost(&host);
}

void OpenDisplay(int width, int height) {
    WireDisplay();
    // ddInit reports success with 1.
    ASSERT_EQ(ddInit(BattleFiledHwnd(), width, height, 5), 1);
}

void OpenGameDisplay() {
    ddSetBitDepth(8);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay());
    // 0 is the failure value, so the surfaces below are made only with a palette set.
    const int32_t palette = ddCreatePaletteFromFile(AEROTUSSLE_BIN_DIR "/pal.bmp");
    ASSERT_NE(palette, 0);
    ddSetPalette(0, palette);
    Main2::MakeCharacterSurfaces();
    Main2::MakeSceneSurfaces();
}

std::vector<uint8_t> Pixels(int32_t surface) {
    // One byte per pixel; the multiplication is done in size_t.
    std::vector<uint8_t> px(size_t(ddGetWidth(surface)) * size_t(ddGetHeight(surface)));
    // A failed copy is recorded, but the zero-filled buffer is still returned.
    EXPECT_EQ(ddGetSurfaceData(px.data(), int32_t(px.size()), surface), 1);
    return px;
}

void StartMatch(const MatchStart& match) {
    ASSERT_NO_FATAL_FAILURE(StartGame({.script = match.script, .frameLimit = match.frameLimit}));
    PlatformSetHandlers(Main2::BattleFiledHandlers());
    ASSERT_NO_FATAL_FAILURE(OpenDisplay());

    using namespace Main_Module;
    FrameDelay = 0;
    MusicOn = True;
    StockSetting = match.stockSetting;
    if (match.course) {
        CpuMode = True;
        MenuPage = kModeChoice;  // where the course entry page leaves it
    } else {
        BattleMode = True;
    }
    InMatch = False;
    // Stored as players minus one, so two players gives 1.
    PlayerCountIdx = static_cast<uint8_t>(match.players - 1);
    StageChoice = static_cast<uint8_t>(match.stage);
    // The stage is built from the settings above, then the fighters are placed on it.
    Main2::BuildStage();
    Main2::PrepareFighters();
}

void TwoFighters() {
    using namespace PlayerModule;
    // Index 1 means two players; slots 2 and 3 are marked out of play.
    Main_Module::PlayerCountIdx = 1;
    Out[2] = Out[3] = True;
    for (int i = 0; i < 2; ++i) {
        Stock[i] = 4;
        // Starting from 4 and losing one life gives three. BlinkTimer is cleared afterwards so the
        // fighters are not blinking.
        LoseLife(i);
        BlinkTimer[i] = 0;
    }
}

void Place(int slot, double x, int y, double vx, float vy) {
    using namespace PlayerModule;
    PosX[slot] = x;
    // y is truncated to the 16-bit field.
    PosY[slot] = static_cast<int16_t>(y);
    VelX[slot] = vx;
    VelY[slot] = vy;
}

std::vector<std::string>& ScreenEffectsSeen() {
    static std::vector<std::string> log;
    return log;
}

void RecordScreenEffects() {
    ScreenEffectsSeen().clear();
    PlayerModule::ScreenEffects = {
        .FlashFrame =
            [](int32_t rgb) {
                char text[16];
                // "flash " plus at most eight hex digits and the terminator fits in 16 bytes; for
                // example, 0xFF prints as "flash 0000FF".
                std::snprintf(text, sizeof text, "flash %06X", static_cast<unsigned>(rgb));
                ScreenEffectsSeen().push_back(text);
            },
        .HyperSequence = [](int s) { ScreenEffectsSeen().push_back("hyper " + std::to_string(s)); },
        .SichiseiSequence =
            [](int s) { ScreenEffectsSeen().push_back("sichisei " + std::to_string(s)); },
        .KamikazeSequence = [] { ScreenEffectsSeen().push_back("kamikaze"); },
        .TendonSequence =
            [](int s) { ScreenEffectsSeen().push_back("tendon " + std::to_string(s)); },
    };
}

}  // namespace game_test
