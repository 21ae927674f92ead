// Headless backend: no window, a virtual clock that moves only when the game waits, and input
// from a script keyed to the number of presented frames.
#include <cstdio>

#include "core.h"
#include "platform/files.h"

namespace platform_detail {

namespace {

// The one handle WindowHandle returns.
constexpr int32_t kHeadlessHwnd = 1;
// A loop that reads the clock this often without ever waiting would spin for ever on a clock
// that only waits move; it gets one millisecond instead.
constexpr int kReadsPerStall = 100000;

// Script lines wait in pending_ until their frame is reached; Ticks, Wait and Command each run
// Pump first, so due lines are applied before the game sees the result. The clock moves only
// through Wait, SetClock or the stall rule.
class HeadlessBackend final : public Backend {
public:
    // script: checked whole already.
    HeadlessBackend(ScriptReader script, std::string name, long frameLimit)
        : script_(std::move(script)), name_(std::move(name)), frameLimit_(frameLimit) {}

    void Pump() override {
        // If applying a line leads back into Ticks, Wait or Command, the inner Pump returns at
        // once instead of applying later lines mid-line.
        if (pumping_) return;
        pumping_ = true;
        // The count is taken once: after 10 presented frames every line keyed 0 through 10 is
        // applied in script order.
        const long frames = FrameCount();
        while (Peek() && pending_.frame <= frames) Apply(Take());
        pumping_ = false;
        // A negative frameLimit means no limit; with 100 the run stops once 100 frames are
        // presented, after that frame's lines.
        if (frameLimit_ >= 0 && frames >= frameLimit_) Stop();
    }

    uint32_t Ticks() override {
        Pump();
        // 100000 reads without a Wait move the clock by 1 ms; each Wait resets the count.
        if (++reads_ >= kReadsPerStall) {
            reads_ = 0;
            ++clock_;
        }
        return clock_;
    }

    void Wait(uint32_t ms) override {
        Pump();
        reads_ = 0;
        // The clock is a uint32_t and wraps.
        clock_ += ms;
    }

    void SetClock(uint32_t ms) override { clock_ = ms; }
    // Seconds within the minute of the virtual clock: 125000 ms gives 5.
    int TimeOfDaySeconds() override { return static_cast<int>((clock_ / 1000) % 60); }
    void SetCursorVisible(bool) override {}

    // The cursor moves only through MouseMove lines and SetCursor.
    bool GetCursor(int32_t& x, int32_t& y) override {
        x = cursorX_;
        y = cursorY_;
        return true;
    }
    bool SetCursor(int32_t x, int32_t y) override {
        cursorX_ = x;
        cursorY_ = y;
        return true;
    }

    void SetTitle(const std::string& title) override {
        if (!quiet_) std::fprintf(stderr, "title: %s\n", title.c_str());
    }
    // Printed instead of shown, so nothing blocks a headless run; the icon is ignored.
    void Message(const std::string& text, const std::string& caption, MessageIcon) override {
        Print("[" + caption + "] " + text);
    }

    // Reads as unplugged until a Joy line arrives, and again after NoJoy.
    uint32_t Joystick(JOYINFOEX& info) override {
        if (!joyPlugged_) return JOYERR_UNPLUGGED;
        FillJoystick(info, joyX_, joyY_, joyButtons_);
        return JOYERR_NOERROR;
    }

    int32_t WindowHandle() override { return kHeadlessHwnd; }
    void* SdlWindow(int32_t) override { return nullptr; }
    bool Headless() const override { return true; }

    // The line runs at once, stamped with the current frame. Failures are reported through Fail
    // and MarkFailed, never through error, so this always returns true.
    bool Command(const ScriptLine& line, std::string* error) override {
        Pump();
        ScriptLine now = line;
        now.frame = FrameCount();
        Apply(now);
        if (error) error->clear();
        return true;
    }

    // Drains the lines never reached. Unrun Capture and State lines fail the run, but only the
    // first is reported; other unrun lines are dropped silently.
    void Finish() override {
        int missed = 0;
        while (Peek()) {
            const ScriptLine line = Take();
            if ((line.op == ScriptOp::Capture || line.op == ScriptOp::State) && missed++ == 0)
                Print(Where(line) + "the run ended at frame " + std::to_string(FrameCount()) +
                      " before this line ran");
        }
        if (missed) MarkFailed();
    }

    void SetQuiet(bool quiet) { quiet_ = quiet; }

private:
    // A lineNumber of 0 gives no prefix; otherwise, for example, "run.txt:12: ".
    std::string Where(const ScriptLine& line) const {
        return line.lineNumber ? name_ + ":" + std::to_string(line.lineNumber) + ": "
                               : std::string();
    }

    // Through Printable, so control bytes in captions and paths are escaped.
    static void Print(const std::string& message) {
        std::fprintf(stderr, "%s\n", platform_files::Printable(message).c_str());
    }

    void Fail(const ScriptLine& line, const std::string& what) {
        Print(Where(line) + what);
        MarkFailed();
    }

    // The script's next line, read when first wanted.
    bool Peek() {
        // Reads at most one line ahead; Peek again without Take returns the same line.
        if (!hasPending_) hasPending_ = script_.Next(pending_);
        return hasPending_;
    }
    ScriptLine Take() {
        hasPending_ = false;
        // pending_ is moved out; only valid after Peek returned true.
        return std::move(pending_);
    }

    void Apply(const ScriptLine& line) {
        switch (line.op) {
            case ScriptOp::KeyDown: KeyChange(static_cast<int>(line.a), true); break;
            case ScriptOp::KeyUp: KeyChange(static_cast<int>(line.a), false); break;
            case ScriptOp::MouseMove:
                cursorX_ = static_cast<int32_t>(line.a);
                cursorY_ = static_cast<int32_t>(line.b);
                break;
            case ScriptOp::MouseDown: MouseButton(static_cast<int>(line.a), true); break;
            case ScriptOp::MouseUp: MouseButton(static_cast<int>(line.a), false); break;
            case ScriptOp::Joy:
                joyPlugged_ = true;
                joyX_ = line.a;
                joyY_ = line.b;
                joyButtons_ = line.c;
                break;
            case ScriptOp::NoJoy: joyPlugged_ = false; break;
            case ScriptOp::Capture: {
                CapturedFrame frame;
                // A capture before any frame was presented fails the run but does not stop it.
                if (!CaptureFrame(frame)) {
                    Fail(line, "capture " + line.path + ": no frame has been presented");
                    break;
                }
                std::string error;
                if (!PlatformWritePng(line.path, frame, &error))
                    Fail(line, "capture " + line.path + ": " + error);
                break;
            }
            case ScriptOp::State: {
                std::string error;
                // Writes StateText and a newline atomically with default options, which replace an
                // existing file.
                if (!platform_files::WriteFileAtomically(line.path, StateText() + "\n", {}, &error))
                    Fail(line, "state " + line.path + ": " + error);
                break;
            }
            case ScriptOp::Close: QueueClose(); break;
            case ScriptOp::Quit: Stop(); break;
            case ScriptOp::Clock:
            case ScriptOp::Tod:
            case ScriptOp::File:
            case ScriptOp::Checkpoint:
            case ScriptOp::End: break;  // recordings only: the script reader refuses them
        }
    }

    ScriptReader script_;
    std::string name_;
    long frameLimit_;
    ScriptLine pending_;
    bool hasPending_ = false;
    bool pumping_ = false;
    bool quiet_ = false;
    uint32_t clock_ = 0;
    int reads_ = 0;
    int32_t cursorX_ = 320, cursorY_ = 240;
    bool joyPlugged_ = false;
    uint32_t joyX_ = 32767, joyY_ = 32767, joyButtons_ = 0;
};

}  // namespace

// scriptPath, when given, takes the place of scriptText and names the script. The whole script is
// checked before the backend is made, so a bad line is reported before the run starts; nullptr
// with error on failure.
std::unique_ptr<Backend> MakeHeadlessBackend(const PlatformOptions& options, std::string& error) {
    std::string text = options.scriptText;
    std::string name = options.scriptName;
    if (!options.scriptPath.empty()) {
        if (!ReadScriptFile(options.scriptPath, "script", text, error)) return nullptr;
        name = options.scriptPath;
    }
    ScriptReader script(std::move(text), name, ScriptReader::Kind::Script);
    if (!script.CheckToEnd()) {
        error = script.Error();
        return nullptr;
    }
    auto backend = std::make_unique<HeadlessBackend>(std::move(script), name, options.frameLimit);
    // The stand-in backend of code that never opened the platform stays silent.
    backend->SetQuiet(!options.headless);
    return backend;
}

}  // namespace platform_detail
