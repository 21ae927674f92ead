// Shared state of the window BattleFiled and the input devices, and the backend interface
// the SDL and headless backends implement.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/lifecycle.h"
#include "platform/script.h"
#include "platform/window.h"

namespace platform_detail {

enum class EventKind { KeyDown, MouseDown, MouseUp, Close };

struct Event {
    EventKind kind;
    int16_t code;   // virtual key or mouse button
    int16_t shift;  // 1 Shift, 2 Ctrl, 4 Alt
    float x, y;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Brings key, mouse and joystick state up to date; window events go to the queue.
    virtual void Pump() = 0;
    virtual uint32_t Ticks() = 0;
    virtual void Wait(uint32_t ms) = 0;
    virtual int TimeOfDaySeconds() = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual bool GetCursor(int32_t& x, int32_t& y) = 0;
    virtual bool SetCursor(int32_t x, int32_t y) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void Message(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
    virtual uint32_t Joystick(JOYINFOEX& info) = 0;
    virtual int32_t WindowHandle() = 0;
    virtual void* SdlWindow(int32_t hwnd) = 0;
    virtual bool Headless() const = 0;
    virtual void FramePresented() {}
    // The keyboard fighters' keys as the game's key tables hold them (see window.h).
    virtual void FighterKeys(const int32_t (&)[2][6]) {}
    virtual void SetClock(uint32_t) {}
    // Runs one script command now (headless only).
    virtual bool Command(const ScriptLine&, std::string* error) {
        if (error) *error = "not headless";
        return false;
    }
    // The run is ending: report what the script could not do.
    virtual void Finish() {}
};

std::unique_ptr<Backend> MakeHeadlessBackend(const PlatformOptions& options, std::string& error);
std::unique_ptr<Backend> MakeSdlBackend(const PlatformOptions& options, std::string& error);

// Fed by the backends; they pass through the run's journal (journal.h), which applies them.
void KeyChange(int vk, bool down);
void MouseButton(int button, bool down);
void QueueClose();
// Straight to the key state and the event queue: what the journal passes on.
void ApplyKey(int vk, bool down);
void ApplyMouseButton(int button, bool down);
void ApplyClose();
// A failure the exit code must show (message already printed).
// Prints a message that carries outside text (file names, words from a file), escaped.
void PrintError(const std::string& message);
void MarkFailed();
// A script or recording read whole (a regular file of at most kMaxScriptBytes). False with
// "PATH: cannot read the WHAT: reason" in error.
bool ReadScriptFile(const std::string& path, const std::string& what, std::string& text,
                    std::string& error);
// Ends the run (stop handler, or flush and exit).
void Stop();

// A joystick with two axes and buttons, the others centred: what the headless and replayed
// joysticks show.
void FillJoystick(JOYINFOEX& info, uint32_t x, uint32_t y, uint32_t buttons);

// SIGINT or SIGTERM once PlatformEndOnSignals(true) caught one, else 0.
int EndSignalCaught();
// Runs show, a blocking message box, on this thread. While signals end the run, one that comes
// meanwhile ends the child processes showing the box, so that show returns. False (show not
// run) when such a signal had already come.
bool ShowUntilEndSignal(const std::function<void()>& show);

bool CaptureFrame(CapturedFrame& frame);
// The frame as the bytes of an 8-bit RGB PNG file. False with the reason in *error.
bool EncodePng(const CapturedFrame& frame, std::string& out, std::string* error);
void RunWindowCommand(WindowCommand command);
// Through the executable's picture mapping; false when there is none or it cannot map.
bool WindowToPicture(int32_t wx, int32_t wy, float& px, float& py);
bool PictureToWindow(float px, float py, int32_t& wx, int32_t& wy);
std::string StateText();
long FrameCount();
// Calls within this frame at which the game could see input or time (see recording.h).
long StepCount();

}  // namespace platform_detail
