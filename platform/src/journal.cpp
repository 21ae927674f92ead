/*
 * Implements the three journals and chooses among them. The base Journal forwards device events to
 * the game state and the game's reads to the backend. RecordingJournal passes everything through,
 * handing each event to its Recorder before applying it and each value read to it after reading
 * it. ReplayJournal ignores device events and answers reads from its Replayer, keeping only
 * waiting real. MakeJournal tries, in order, a networked lockstep journal, a replay, a recording,
 * and a live journal.
 */
#include "journal.h"

#include <cstdio>

#include "net/lockstep.h"
#include "record.h"

namespace platform_detail {

// ---- Live: the devices as they are ---------------------------------------------------------

void Journal::Key(int vk, bool down) { ApplyKey(vk, down); }
// A live button applies at once; the cursor is read separately by the game.
void Journal::MouseButton(int button, bool down) { ApplyMouseButton(button, down); }
void Journal::Close() { ApplyClose(); }
// Whether the backend could read the cursor is not passed on.
void Journal::Cursor(int32_t& x, int32_t& y) { backend_.GetCursor(x, y); }
bool Journal::SetCursor(int32_t x, int32_t y) { return backend_.SetCursor(x, y); }
uint32_t Journal::Clock() { return backend_.Ticks(); }
int Journal::TimeOfDay() { return backend_.TimeOfDaySeconds(); }
void Journal::Wait(uint32_t ms) { backend_.Wait(ms); }
uint32_t Journal::Joystick(JOYINFOEX& info) { return backend_.Joystick(info); }
// Does nothing, so the caller's bytes and found stand as read.
void Journal::File(const std::string&, std::string&, bool&) {}
// A live run keeps nothing per frame.
void Journal::FramePresented(long) {}

namespace {

// ---- Recording: live, and every read written down -----------------------------------------

class RecordingJournal final : public Journal {
public:
    // The journal owns the recorder for the rest of the run.
    RecordingJournal(Backend& backend, std::unique_ptr<Recorder> recorder)
        : Journal(backend), rec_(std::move(recorder)) {}

    void Key(int vk, bool down) override {
        // Only codes 1 through 255 are recorded; others are still applied live.
        if (vk > 0 && vk <= 255) rec_->Key(vk, down);
        Journal::Key(vk, down);
    }
    void MouseButton(int button, bool down) override {
        // The position the button's event carries goes first.
        int32_t x = 0, y = 0;
        // This is the recording override, so a cursor read is written before the button line.
        Cursor(x, y);
        rec_->MouseButton(button, down);
        Journal::MouseButton(button, down);
    }
    void Close() override {
        // Written down first, then applied.
        rec_->Close();
        Journal::Close();
    }
    void Cursor(int32_t& x, int32_t& y) override {
        Journal::Cursor(x, y);
        // Recorded with the value the backend returned.
        rec_->CursorRead(x, y);
    }
    bool SetCursor(int32_t x, int32_t y) override {
        const bool ok = Journal::SetCursor(x, y);
        // Recorded even when the backend refused the move.
        rec_->CursorSet(x, y);
        return ok;
    }
    uint32_t Clock() override {
        const uint32_t now = Journal::Clock();
        rec_->ClockRead(now);
        return now;
    }
    int TimeOfDay() override {
        const int seconds = Journal::TimeOfDay();
        rec_->TodRead(seconds);
        return seconds;
    }
    void Wait(uint32_t ms) override {
        Journal::Wait(ms);
        // Written down after the wait has taken place.
        rec_->Wait(ms);
    }
    uint32_t Joystick(JOYINFOEX& info) override {
        const uint32_t result = Journal::Joystick(info);
        rec_->JoystickRead(result, info);
        return result;
    }
    void File(const std::string& name, std::string& bytes, bool& found) override {
        // Hands the caller's bytes and found to the recorder; the base File would do nothing with
        // them.
        rec_->FileRead(name, bytes, found);
    }
    void FramePresented(long frame) override {
        // On frames that are multiples of kCheckpointEvery, a hash of StateText is recorded with
        // the frame number, ahead of the frame line itself.
        if (frame % kCheckpointEvery == 0) rec_->Checkpoint(frame, Fnv1a64(StateText()));
        rec_->FramePresented();
    }
    void Finish() override { rec_->Finish(); }

private:
    std::unique_ptr<Recorder> rec_;
};

// ---- Replay: the recording in the devices' place --------------------------------------------

class ReplayJournal final : public Journal {
public:
    ReplayJournal(Backend& backend, std::unique_ptr<Replayer> replayer)
        : Journal(backend), rep_(std::move(replayer)) {}

    // The devices are not listened to; the recording's lines press the keys.
    void Key(int, bool) override {}
    // Device buttons are ignored for the same reason as keys.
    void MouseButton(int, bool) override {}
    void Close() override {
        // The window of a replay was closed: the replay stops where it is.
        std::fprintf(stderr, "replay: the window was closed at frame %ld\n", FrameCount());
        // The run is marked failed before it stops.
        MarkFailed();
        Stop();
    }
    // Step and FramePresented both call Catch, so recorded lines are taken up at each point where
    // the game can see input.
    void Step() override { rep_->Catch(); }
    void Cursor(int32_t& x, int32_t& y) override {
        // The recorded cursor, not the pointer on screen.
        x = rep_->Inputs().cursorX;
        y = rep_->Inputs().cursorY;
    }
    bool SetCursor(int32_t x, int32_t y) override {
        // The backend is not told, and this always reports success.
        rep_->SetCursor(x, y);
        return true;
    }
    // The recorded clock; the backend's clock is not read.
    uint32_t Clock() override { return rep_->ClockRead(); }
    int TimeOfDay() override { return rep_->Inputs().tod; }
    void Wait(uint32_t ms) override {
        rep_->Wait(ms);
        // A replay in a window still takes the time, so it plays at the recorded pace.
        Journal::Wait(ms);
    }
    uint32_t Joystick(JOYINFOEX& info) override {
        const ReplayInputs& in = rep_->Inputs();
        // The recorded joystick state, not the device.
        if (!in.joyPlugged) return JOYERR_UNPLUGGED;
        FillJoystick(info, in.joyX, in.joyY, in.joyButtons);
        return JOYERR_NOERROR;
    }
    void File(const std::string& name, std::string& bytes, bool& found) override {
        // Cleared first, so nothing the caller had survives a file that was recorded as not found.
        bytes.clear();
        found = rep_->File(name, bytes);
    }
    // Checkpoints are lines of the recording: the replay checks them as it reaches them.
    void FramePresented(long) override { rep_->Catch(); }
    bool Replaying() const override { return true; }
    void Finish() override { rep_->Finish(); }

private:
    std::unique_ptr<Replayer> rep_;
};

// Reads and checks the whole recording, warns about a build mismatch but goes on, and hands the
// last recorded frame to the Replayer. The text is copied only when checkpoints are to be
// rewritten.
std::unique_ptr<Replayer> OpenReplay(const PlatformOptions& options, std::string& error) {
    std::string text;
    if (!ReadScriptFile(options.replayPath, "recording", text, error)) return nullptr;
    // Rewriting checkpoints writes the recording back from the text as read.
    const std::string original = options.rewriteCheckpoints ? text : std::string();
    ScriptReader recording(std::move(text), options.replayPath, ScriptReader::Kind::Recording);
    ScriptSummary summary;
    if (!recording.CheckToEnd(&summary)) {
        error = recording.Error();
        return nullptr;
    }
    // An empty build option skips the comparison.
    if (!options.build.empty() && summary.build != options.build)
        PrintError("replay: recorded by build '" + summary.build + "'; this is '" + options.build +
                   "'");
    auto replayer =
        std::make_unique<Replayer>(std::move(recording), summary.lastFrame, options.replayPath);
    if (options.rewriteCheckpoints) replayer->RewriteCheckpoints(original, options.build);
    return replayer;
}

}  // namespace

std::unique_ptr<Journal> MakeJournal(Backend& backend, const PlatformOptions& options,
                                     std::string& error) {
    // A network role takes precedence over both the replay and the record options.
    if (options.net.role != NetOptions::Role::None)
        return MakeLockstepJournal(backend, options, error);
    if (!options.replayPath.empty()) {
        std::unique_ptr<Replayer> replayer = OpenReplay(options, error);
        if (!replayer) return nullptr;
        return std::make_unique<ReplayJournal>(backend, std::move(replayer));
    }
    if (!options.recordPath.empty()) {
        std::unique_ptr<Recorder> recorder =
            Recorder::Open(options.recordPath, options.build, error);
        if (!recorder) return nullptr;
        return std::make_unique<RecordingJournal>(backend, std::move(recorder));
    }
    // Neither path is set, so the run is live.
    return std::make_unique<Journal>(backend);
}

}  // namespace platform_detail
