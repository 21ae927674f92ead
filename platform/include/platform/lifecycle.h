// The program's run: opening the backend and the window, running the game in it, frames
// presented, and what the executable connects to it (captures, the state dump, the picture's
// place in the window, the window's own keys, the stop).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/net.h"
#include "platform/window.h"

struct PlatformOptions {
    bool headless = false;
    std::string scriptPath;  // headless: input script ("" = none)
    long frameLimit = -1;    // headless: stop after this many presented frames (-1 = no limit)
    // headless, for tests: the script as text (used when scriptPath is empty); scriptName
    // names it in messages.
    std::string scriptText;
    std::string scriptName = "script";
    // Writes a recording of the run there (see platform/recording.h).
    std::string recordPath;
    // Plays that recording instead of taking input, and checks its checkpoints.
    std::string replayPath;
    // With replayPath: instead of checking the checkpoints, writes the recording back (by a
    // temporary file renamed over it) with this run's state hashes and this build's name,
    // once its end is reached.
    bool rewriteCheckpoints = false;
    // Names the build in a recording's header (and, in a session, to the other peers).
    std::string build;
    // In a window: the seats and bound keys are read from this port.cfg and changes to them
    // saved there ("": the defaults, nothing saved). Headless runs have no seats.
    std::string portConfig;
    // Online play: hosting or joining a session (platform/net.h).
    NetOptions net;
};

// Opens the backend and the window. Returns false (with a message on stderr) if it cannot,
// also when the headless script has a malformed line (every line is checked here).
bool PlatformOpen(const PlatformOptions& options);
// Fires Form_Activate once; returns when it returns. Then the program ends.
void PlatformRun(const BattleFiledEvents& events);
// Closes the window and the backend. Safe to call twice.
void PlatformClose();
bool PlatformIsHeadless();
// Exit code the run asks for (headless: non-zero after a bad script line or a failed capture).
int PlatformExitCode();

// true: SIGINT and SIGTERM end the run as closing the window does (Form_Unload, then the stop);
// the close is delivered at the next DoEvents, and a message box up at the time is taken
// down. A second signal ends the process at once, as by default. Set it before PlatformOpen.
// false: the handlers that were there before.
void PlatformEndOnSignals(bool on);

// Called instead of ending the process when the run must stop (frame limit, `quit`, a window
// close after Form_Unload). Default (empty function): exit the process with the code (files are
// flushed).
// A test handler may throw to unwind out of the game; if the game catches that, the handler
// is called again at each later DoEvents, key read, clock read, wait or presented frame.
void PlatformSetStopHandler(std::function<void(int exitCode)> handler);

// ---- Frames, and what the executable connects ------------------------------------------------

// Called once per presented frame; advances the headless script (no-op on SDL). The script
// lines of the new frame count take effect at the next platform call (key state, cursor,
// clock, DoEvents, ...); their window events are delivered at the next DoEvents.
void PlatformFramePresented();
// Frames presented so far.
long PlatformFrameCount();
// Sources for the script's capture and state commands.
// capture: fills the last presented frame as 8-bit RGB triples, row by row; false if there is none.
struct CapturedFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width*height*3
};
void PlatformSetCaptureSource(std::function<bool(CapturedFrame&)> source);
// state: a flat JSON object of the game's globals.
void PlatformSetStateSource(std::function<std::string()> source);

// Where the 640x480 game picture sits in the window. The graphics library scales it to the
// window (and may border it), so the executable connects the two here:
//  windowToPicture  window pixel -> game coordinates, fractions kept, not clamped
//  pictureToWindow  game point -> the window pixel showing it
// Each answers false when it cannot map (no display up yet), as does a missing function;
// the SDL backend then stretches the window's client area over 640x480. Headless ignores it.
struct PictureMapping {
    std::function<bool(int32_t wx, int32_t wy, float& px, float& py)> windowToPicture;
    std::function<bool(float px, float py, int32_t& wx, int32_t& wy)> pictureToWindow;
};
void PlatformSetPictureMapping(PictureMapping mapping);

// Writes an RGB frame as an 8-bit RGB PNG, whole or not at all (platform_files::
// WriteFileAtomically: only a regular file at path is replaced). False (with the reason in
// *error) on failure.
bool PlatformWritePng(const std::string& path, const CapturedFrame& frame, std::string* error);
// Writes the capture source's frame to platform_paths::PicturesDir()/Aerotussle/ (made if
// missing) as aerotussle-YYYY-MM-DD_HH-MM-SS.png by local time, with -2, -3, ... when taken
// within the same second; the file appears under its name only once it is complete, and never
// in place of another. The file's path in *path, or false with the reason in *error.
bool PlatformSaveScreenshot(std::string* path, std::string* error);

// Keys and window changes that belong to the window rather than the game (SDL backend only;
// none of these keys reaches the game, and the Alt keys never do).
enum class WindowCommand {
    ToggleFullScreen,    // Alt+Enter
    ToggleIntegerScale,  // F11
    Screenshot,          // F12
    Moved,               // the window was moved or resized (once it has been still a moment)
};
// Runs inside the platform call that reads events (DoEvents, key reads, ...).
void PlatformSetWindowCommandHandler(std::function<void(WindowCommand)> handler);
