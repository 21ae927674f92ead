// A fresh headless game in this process for the tests of the game's code: the headless
// platform, every module at its program-start values, the first key layout, the sound calls
// and the presented frames recorded, the memory display opened on demand, script commands.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/lifecycle.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

namespace game_test {

// ---- What the game did since it was started ----------------------------------------------

// Sound calls in order: op 'p' (play), 'l' (looping) or 's' (stop), and the slot.
std::vector<std::pair<char, int>>& Sounds();
int SoundCount(char op, int slot);

// A few values of every presented frame.
struct FrameSeen {
    bool introActive, paused, versusBanner, courseBanner, inMatch, entryOn;
    int introCounter, stageCount, stock0;
    double posX1;
    int sounds;  // sound calls made before this frame was presented
};
std::vector<FrameSeen>& Frames();
// Runs after each presented frame is recorded, before the platform counts it; nullptr for
// none. Every start clears it.
void OnPresent(void (*hook)());

// ---- Input ------------------------------------------------------------------------------------

// Runs one script command now ("keydown 13", "mousemove 300 300", "joy 0 0 1", ...).
void Command(const std::string& command);
// "keydown 27" for KeyCommand("keydown", vk::Esc).
std::string KeyCommand(const char* op, int vk);
// Script lines: at the frame the key goes down / up / down and up again.
std::string KeyDownAt(long frame, int vk);
std::string KeyUpAt(long frame, int vk);
std::string TapAt(long frame, int vk);

// ---- Start and stop ---------------------------------------------------------------------------

struct Run {
    std::string script{};  // headless input script
    long frameLimit = -1;  // stop after this many presented frames
};
// Thrown out of the game when the platform stops the run (frame limit, quit, window closed)
// instead of ending the test process.
struct Stopped : std::exception {
    explicit Stopped(int code) : exitCode(code) {}
    const char* what() const noexcept override { return "the platform stopped the run"; }
    int exitCode;
};
// Closes what is open, opens a fresh headless run of the script, puts every module back to
// its program-start values, installs the first key layout and starts the logs afresh.
void StartGame(const Run& run = {});
// Closes the platform and opens a fresh headless run that throws Stopped when it stops;
// module state stays as it is.
void RestartPlatform(const Run& run = {});
// Display, host, platform hooks and platform closed; every module back to its start values.
void StopGame();

// ---- Display ----------------------------------------------------------------------------------

// Connects the graphics library to the platform as the game does: its clock, presented
// frames (recorded, see Frames) and the cursor count.
void WireDisplay();
// Wires the display and opens the width x height memory display on the window.
void OpenDisplay(int width = 640, int height = 480);
// The 8-bit display with the game palette (pal.bmp) and the start-up surfaces made.
void OpenGameDisplay();
// Pixel values of a surface, row by row.
std::vector<uint8_t> Pixels(int32_t surface);

// ---- Matches and fighters ------------------------------------------------------------------

struct MatchStart {
    std::string script{};
    int stage = 0;  // StageChoice
    int players = 2;
    bool course = false;  // the computer course instead of a versus battle
    uint8_t stockSetting = 1;
    long frameLimit = -1;
};
// A fresh game set up as the title screen leaves it for RunMatch: the window's handlers
// installed, the display open, FrameDelay 0, music on, the stage built, the fighters placed.
void StartMatch(const MatchStart& match);

// Two fighters in play, both at their start places with three lives and not blinking.
void TwoFighters();
// Fighter slot at (x, y) with the given speeds.
void Place(int slot, double x, int y, double vx = 0, float vy = 0);
// Puts recorders in the fighters' screen-effect table (ResetAllModules puts the real routines
// back); the calls read "flash 0000FF", "hyper 1", "sichisei 0", "kamikaze", "tendon 2".
void RecordScreenEffects();
std::vector<std::string>& ScreenEffectsSeen();

// The fixture: a fresh game for every test, stopped at its end.
class GameHarness : public ::testing::Test {
protected:
    void SetUp() override { StartGame(); }
    void TearDown() override { StopGame(); }
};

}  // namespace game_test
