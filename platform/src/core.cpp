// The window BattleFiled, its event queue and the input state, over the chosen backend.
#include "core.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "journal.h"
#include "platform/files.h"
#include "platform/recording.h"
#include "platform/test_hooks.h"

namespace platform_detail {

namespace {

// Per-run state, owned by gCore: PlatformOpen builds a new one and PlatformClose destroys it, so
// keys, queue, clock-based timer, cursor count and frame counters all start afresh. keyHeld and
// keyPressed are indexed by virtual-key code; only 1..255 are ever written.
struct Core {
    std::unique_ptr<Backend> backend;
    BattleFiledEvents events;
    bool keyHeld[256] = {};
    bool keyPressed[256] = {};  // went down since the last GetAsyncKeyState read
    std::deque<Event> queue;
    bool windowEnabled = true;
    bool timerEnabled = false;
    uint32_t timerLast = 0;
    std::string label = "Aerotussle起動中";
    bool labelVisible = true;
    // Starts at 0, so the cursor shows; one ShowCursor(false) makes it -1 and hides it.
    int cursorCount = 0;
    long frames = 0;
    // Reset to 0 by PlatformFramePresented; Observe adds one per call that can see input or time.
    long steps = 0;  // within the frame
    // Every input read passes through it; destroyed before the backend it reads.
    std::unique_ptr<Journal> journal;
    bool failed = false;
    bool stopped = false;
    bool closed = false;  // PlatformClose ran
    bool endSignalSeen = false;
    int32_t fighterKeys[2][6] = {};  // as the game last told them
};

// Kept across PlatformOpen/PlatformClose: the executable and tests set them once.
struct Hooks {
    // Unset functions mean "none": CaptureFrame then fails, StateText gives "{}", Stop exits the
    // process and RunWindowCommand does nothing.
    std::function<bool(CapturedFrame&)> capture;
    std::function<std::string()> state;
    std::function<void(int)> stop;
    PictureMapping mapping;
    std::function<void(WindowCommand)> windowCommand;
};

// Null before PlatformOpen, after PlatformClose and after a failed PlatformOpen; Cur then makes a
// fresh default one.
std::unique_ptr<Core> gCore;
Hooks& TheHooks() {
    static Hooks hooks;
    return hooks;
}

// Game code may run without PlatformOpen (unit tests): it then gets a quiet headless backend.
Core& Cur() {
    // Built with default options and a journal over that backend, so the game's calls work without
    // any script or recording.
    if (!gCore) {
        std::string error;
        gCore = std::make_unique<Core>();
        gCore->backend = MakeHeadlessBackend(PlatformOptions{}, error);
        gCore->journal = std::make_unique<Journal>(*gCore->backend);
    }
    return *gCore;
}

// Shift (16), Ctrl (17) and Alt (18) give bits 1, 2 and 4: Shift and Alt held give 5.
int16_t ShiftState(const Core& c) {
    return static_cast<int16_t>((c.keyHeld[16] ? 1 : 0) | (c.keyHeld[17] ? 2 : 0) |
                                (c.keyHeld[18] ? 4 : 0));
}

// A stopped run that a test handler did not end (its throw may have been caught by the game)
// is stopped again at each later call the game's loops make.
void StopAgain() {
    // Only with a stop handler: without one, Stop has already left through std::exit.
    if (gCore && gCore->stopped && TheHooks().stop) TheHooks().stop(PlatformExitCode());
}

// A call at which the game can see input or time: one step further, and a replay catches up.
void Observe() {
    // The step is counted before the journal is told, so a replay applies the lines whose step
    // equals this call's number before the call reads.
    Core& c = Cur();
    ++c.steps;
    c.journal->Step();
}

// The stop check comes first, so a stopped run goes no further; the step then comes before Pump,
// so lines a replay applies at it are in place before the backend's events join them.
void Sync() {
    StopAgain();
    Observe();
    Core& c = Cur();
    // A signal asking the run to end closes the window.
    if (!c.endSignalSeen && EndSignalCaught()) {
        // The flag makes a caught signal queue a single close, however many later calls see it.
        c.endSignalSeen = true;
        QueueClose();
    }
    c.backend->Pump();
}

// Counts as one step, so every clock read in a frame has its own position for clock lines.
uint32_t ReadClock() {
    Observe();
    return Cur().journal->Clock();
}

void QueueInput(EventKind kind, int code) {
    Core& c = Cur();
    // A disabled window gets no event, but ApplyKey and ApplyMouseButton have already updated the
    // key state.
    if (!c.windowEnabled) return;
    int32_t x = 0, y = 0;
    // Mouse events carry the cursor as the journal reads it; key downs carry (0, 0).
    if (kind != EventKind::KeyDown) c.journal->Cursor(x, y);
    c.queue.push_back({kind, static_cast<int16_t>(code), ShiftState(c), static_cast<float>(x),
                       static_cast<float>(y)});
}

void Dispatch(const Event& e) {
    Core& c = Cur();
    // Copied, so a handler that installs new handlers does not change the one running.
    const BattleFiledEvents ev = c.events;
    switch (e.kind) {
        case EventKind::KeyDown:
            // Enabled is checked again here because a handler run earlier in the same DoEvents may
            // have disabled the window after the event was queued.
            if (c.windowEnabled && ev.Form_KeyDown) ev.Form_KeyDown(e.code, e.shift);
            break;
        case EventKind::MouseDown:
            if (c.windowEnabled && ev.Form_MouseDown) ev.Form_MouseDown(e.code, e.shift, e.x, e.y);
            break;
        case EventKind::MouseUp:
            if (c.windowEnabled && ev.Form_MouseUp) ev.Form_MouseUp(e.code, e.shift, e.x, e.y);
            break;
        case EventKind::Close:
            // A close is dispatched even to a disabled window, and ends the run after Form_Unload.
            if (ev.Form_Unload) ev.Form_Unload();
            Stop();
            break;
    }
}

// The window is named after the game once the start-up label is hidden.
constexpr const char* kWindowTitle = "Aerotussle";

std::string TitleNow() {
    Core& c = Cur();
    // An empty caption also gives the game's name.
    return c.labelVisible && !c.label.empty() ? c.label : kWindowTitle;
}

void ShowTitle() { Cur().backend->SetTitle(TitleNow()); }

}  // namespace

// Backends feed these; the journal records or replaces them and then calls the Apply functions
// below.
void KeyChange(int vk, bool down) { Cur().journal->Key(vk, down); }
void MouseButton(int button, bool down) { Cur().journal->MouseButton(button, down); }
void QueueClose() { Cur().journal->Close(); }

void ApplyKey(int vk, bool down) {
    // Codes outside 1..255 are dropped, so the key arrays are never indexed out of range.
    if (vk <= 0 || vk > 255) return;
    Core& c = Cur();
    c.keyHeld[vk] = down;
    if (down) {
        // A key up leaves keyPressed set, so a tap between two GetAsyncKeyState reads still shows
        // once.
        c.keyPressed[vk] = true;
        QueueInput(EventKind::KeyDown, vk);
    }
}

void ApplyMouseButton(int button, bool down) {
    Core& c = Cur();
    // Buttons 1 (left) and 2 (right) are also virtual keys 1 and 2; the middle one is 4.
    const int vk = button == 1 ? 1 : button == 2 ? 2 : button == 4 ? 4 : 0;
    // Other buttons (such as 3) touch no key but still queue their mouse event.
    if (vk) {
        c.keyHeld[vk] = down;
        if (down) c.keyPressed[vk] = true;
    }
    QueueInput(down ? EventKind::MouseDown : EventKind::MouseUp, button);
}

// Queued even while the window is disabled, unlike key and mouse input.
void ApplyClose() { Cur().queue.push_back({EventKind::Close, 0, 0, 0, 0}); }

void PrintError(const std::string& message) {
    std::fprintf(stderr, "%s\n", platform_files::Printable(message).c_str());
}

void MarkFailed() { Cur().failed = true; }

bool ReadScriptFile(const std::string& path, const std::string& what, std::string& text,
                    std::string& error) {
    int why = 0;
    // Larger files are refused unread, and only regular files are read.
    const platform_files::ReadStatus status = platform_files::ReadRegularFile(
        path, kMaxScriptBytes, text, platform_files::ReadPart::Whole, &why);
    if (status == platform_files::ReadStatus::Ok) return true;
    error = path + ": cannot read the " + what + ": " +
            platform_files::ReadFailure(status, kMaxScriptBytes, why);
    return false;
}

void Stop() {
    Core& c = Cur();
    // Runs once; later calls return at once, and StopAgain repeats only the handler.
    if (c.stopped) return;
    c.stopped = true;
    // The backend finishes before the journal, so the journal's last word comes after what the
    // script could not do.
    c.backend->Finish();
    c.journal->Finish();
    const int code = PlatformExitCode();
    if (TheHooks().stop) {
        TheHooks().stop(code);
        return;
    }
    // exit() flushes and closes every stream; the window goes with the process.
    std::exit(code);
}

bool CaptureFrame(CapturedFrame& frame) { return TheHooks().capture && TheHooks().capture(frame); }

void RunWindowCommand(WindowCommand command) {
    if (TheHooks().windowCommand) TheHooks().windowCommand(command);
}

bool WindowToPicture(int32_t wx, int32_t wy, float& px, float& py) {
    const auto& map = TheHooks().mapping.windowToPicture;
    return map && map(wx, wy, px, py);
}

bool PictureToWindow(float px, float py, int32_t& wx, int32_t& wy) {
    const auto& map = TheHooks().mapping.pictureToWindow;
    return map && map(px, py, wx, wy);
}

std::string StateText() { return TheHooks().state ? TheHooks().state() : std::string("{}"); }

long FrameCount() { return Cur().frames; }
long StepCount() { return Cur().steps; }

void FillJoystick(JOYINFOEX& info, uint32_t x, uint32_t y, uint32_t buttons) {
    // The caller's size and flags survive; the rest is cleared, the unused axes centred at 32767
    // and the POV set to 0xFFFF.
    const uint32_t size = info.dwSize, flags = info.dwFlags;
    info = JOYINFOEX{};
    info.dwSize = size;
    info.dwFlags = flags;
    info.dwXpos = x;
    info.dwYpos = y;
    info.dwZpos = info.dwRpos = info.dwUpos = info.dwVpos = 32767;
    info.dwButtons = buttons;
    // Counts the set bits of the mask: buttons 5 (1 and 4) give 2.
    info.dwButtonNumber = static_cast<uint32_t>(std::popcount(buttons));
    info.dwPOV = 0xFFFF;
}

}  // namespace platform_detail

using namespace platform_detail;

bool PlatformOpen(const PlatformOptions& options) {
    // Any earlier run is closed first; on a failure below gCore stays null, so later calls get a
    // quiet headless run.
    PlatformClose();
    std::string error;
    std::unique_ptr<Backend> backend =
        options.headless ? MakeHeadlessBackend(options, error) : MakeSdlBackend(options, error);
    if (!backend) {
        PrintError(error);
        return false;
    }
    std::unique_ptr<Journal> journal = MakeJournal(*backend, options, error);
    if (!journal) {
        PrintError(error);
        return false;
    }
    // Installed only once both backend and journal exist.
    gCore = std::make_unique<Core>();
    gCore->backend = std::move(backend);
    gCore->journal = std::move(journal);
    ShowTitle();
    return true;
}

void PlatformRun(const BattleFiledEvents& events) {
    Core& c = Cur();
    c.events = events;
    // One Sync before the handler, so the first step and any pending backend events come before
    // Form_Activate runs.
    Sync();
    if (events.Form_Activate) events.Form_Activate();
    // gCore is checked again because the handler may have closed the run; a run stopped by Stop
    // has already finished both.
    if (gCore && !gCore->stopped) {
        gCore->backend->Finish();
        gCore->journal->Finish();
    }
}

void PlatformClose() {
    if (!gCore || gCore->closed) return;
    gCore->closed = true;
    // Stop has already finished the journal, so it is finished at most once.
    if (!gCore->stopped) gCore->journal->Finish();
    gCore.reset();
}

bool PlatformIsHeadless() { return Cur().backend->Headless(); }
// 1 once MarkFailed ran in this run; 0 otherwise, and 0 when no run is open.
int PlatformExitCode() { return gCore && gCore->failed ? 1 : 0; }
int32_t BattleFiledHwnd() { return Cur().backend->WindowHandle(); }
void* PlatformSdlWindow(int32_t hwnd) { return Cur().backend->SdlWindow(hwnd); }

void EnableWindow(int32_t hwnd, bool enable) {
    // Only the handle of BattleFiled counts; any other value is ignored.
    if (hwnd != BattleFiledHwnd()) return;
    Cur().windowEnabled = enable;
}
bool IsWindowEnabled(int32_t hwnd) { return hwnd == BattleFiledHwnd() && Cur().windowEnabled; }

void SetLabel1Caption(const std::string& utf8) {
    Cur().label = utf8;
    ShowTitle();
}
void SetLabel1Visible(bool visible) {
    Cur().labelVisible = visible;
    ShowTitle();
}
std::string Label1Caption() { return Cur().label; }
bool Label1Visible() { return Cur().labelVisible; }
std::string WindowTitle() { return TitleNow(); }

void SetPLAYER3Enabled(bool enabled) {
    Core& c = Cur();
    // The start is taken only when the timer goes from off to on, so the first tick comes 10 ms
    // later and enabling it again while it runs does not delay it.
    if (enabled && !c.timerEnabled) c.timerLast = ReadClock();
    c.timerEnabled = enabled;
}
bool PLAYER3Enabled() { return Cur().timerEnabled; }

void DoEvents() {
    Sync();
    // Only what is pending now; a handler's own DoEvents takes its share of the same queue.
    size_t n = Cur().queue.size();
    while (n-- > 0 && gCore && !gCore->queue.empty()) {
        Event e = gCore->queue.front();
        gCore->queue.pop_front();
        Dispatch(e);
    }
    Core& c = Cur();
    if (c.timerEnabled) {
        const uint32_t now = ReadClock();
        // Unsigned, so wrapping works: last 4294967290 and now 4 give 10, a tick.
        if (now - c.timerLast >= 10) {
            c.timerLast = now;  // one tick however long it has been
            if (c.events.PLAYER3_Timer) c.events.PLAYER3_Timer();
        }
    }
}

void DropKeyEvents() {
    // Sync first, so key presses the backend has waiting are queued and then dropped too.
    Sync();
    std::erase_if(Cur().queue, [](const Event& e) { return e.kind == EventKind::KeyDown; });
}

size_t PlatformPendingEvents() { return Cur().queue.size(); }

int16_t GetAsyncKeyState(int vkey) {
    if (vkey <= 0 || vkey > 255) return 0;
    Sync();
    Core& c = Cur();
    int16_t result = 0;
    // Bit 15 while held, bit 0 for a press since the last read: held gives 0x8001 on the first
    // read and 0x8000 after; a press already released gives 1.
    if (c.keyHeld[vkey]) result = static_cast<int16_t>(0x8000);
    if (c.keyPressed[vkey]) result = static_cast<int16_t>(result | 1);
    // The read consumes the press, so each press is seen by one read.
    c.keyPressed[vkey] = false;
    return result;
}

void PlatformFighterKeys(const int32_t (&keys)[2][6]) {
    Core& c = Cur();
    // All 12 keys are kept for PlatformToldFighterKeys and passed to the backend.
    std::copy(&keys[0][0], &keys[0][0] + 12, &c.fighterKeys[0][0]);
    c.backend->FighterKeys(keys);
}

void PlatformToldFighterKeys(int32_t (&keys)[2][6]) {
    std::copy(&Cur().fighterKeys[0][0], &Cur().fighterKeys[0][0] + 12, &keys[0][0]);
}

int ShowCursor(bool show) {
    Core& c = Cur();
    c.cursorCount += show ? 1 : -1;
    // Two hides give -2, which needs two shows before the cursor is visible again.
    c.backend->SetCursorVisible(c.cursorCount >= 0);
    return c.cursorCount;
}

bool GetCursorPos(int32_t* x, int32_t* y) {
    // Null pointers fail without taking a step.
    if (!x || !y) return false;
    Sync();
    Cur().journal->Cursor(*x, *y);
    return true;
}

bool SetCursorPos(int32_t x, int32_t y) {
    // A step without Sync: the backend is not pumped. The point is clamped into 640x480: (700, -5)
    // becomes (639, 0).
    Observe();
    x = x < 0 ? 0 : x > 639 ? 639 : x;
    y = y < 0 ? 0 : y > 479 ? 479 : y;
    return Cur().journal->SetCursor(x, y);
}

void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
    Cur().backend->Message(text, caption, icon);
}

uint32_t GetTickCount() {
    // StopAgain here keeps a game loop that only polls the clock from running on after a stop.
    StopAgain();
    return ReadClock();
}

int TimeOfDaySeconds() {
    Observe();
    return Cur().journal->TimeOfDay();
}

void PlatformWait(uint32_t ms) {
    StopAgain();
    Observe();
    Cur().journal->Wait(ms);
}

uint32_t joyGetPosEx(uint32_t id, JOYINFOEX* info) {
    if (!info) return JOYERR_PARMS;
    // Only id 0 is read; ids 1..15 are unplugged and larger ones are bad parameters, both without
    // a step.
    if (id != 0) return id < 16 ? JOYERR_UNPLUGGED : JOYERR_PARMS;
    Sync();
    return Cur().journal->Joystick(*info);
}

void PlatformFramePresented() {
    StopAgain();
    Core& c = Cur();
    // Steps restart at 0 so each frame's step numbers count from its first call; the journal gets
    // the new count after the backend has seen the frame.
    ++c.frames;
    c.steps = 0;
    c.backend->FramePresented();
    c.journal->FramePresented(c.frames);
}

long PlatformFrameCount() { return Cur().frames; }

void PlatformSetCaptureSource(std::function<bool(CapturedFrame&)> source) {
    TheHooks().capture = std::move(source);
}
void PlatformSetStateSource(std::function<std::string()> source) {
    TheHooks().state = std::move(source);
}
void PlatformSetStopHandler(std::function<void(int)> handler) {
    TheHooks().stop = std::move(handler);
}

void PlatformSetPictureMapping(PictureMapping mapping) { TheHooks().mapping = std::move(mapping); }

void PlatformSetWindowCommandHandler(std::function<void(WindowCommand)> handler) {
    TheHooks().windowCommand = std::move(handler);
}

void PlatformSetHandlers(const BattleFiledEvents& events) { Cur().events = events; }

void PlatformHeadlessSetClock(uint32_t ms) { Cur().backend->SetClock(ms); }

bool PlatformReplaying() { return Cur().journal->Replaying(); }

void PlatformRecordedFile(const std::string& name, std::string& bytes, bool& found) {
    Observe();
    Cur().journal->File(name, bytes, found);
}

bool PlatformHeadlessCommand(const std::string& command, std::string* error) {
    ScriptLine line;
    std::string reason;
    if (!ParseScriptCommand(command, line, reason)) {
        if (error) *error = reason;
        return false;
    }
    // Its changes come between two reads: a recording puts them at the next one.
    Core& c = Cur();
    // While the command runs the count is one past the last read, the step the next Observe takes;
    // it is put back so the game's own count is unchanged.
    ++c.steps;
    const bool ok = c.backend->Command(line, error);
    --c.steps;
    return ok;
}
