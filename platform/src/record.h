// Writing a recording while the game plays, and playing one back in its place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/recording.h"
#include "platform/window.h"

namespace platform_detail {

// The clock a replay gives: it moves only by waits (and one millisecond per long run of reads
// without one, as the headless clock does). The recorder keeps the same model and writes a
// clock line wherever the real clock differs from it.
struct ReplayClock {
    uint32_t value = 0;
    int reads = 0;
    uint32_t Read();
    void Wait(uint32_t ms) {
        value += ms;
        reads = 0;
    }
    void Set(uint32_t v) {
        value = v;
        reads = 0;
    }
};

// What a replay shows the game besides the keys, which go to the core's key state.
struct ReplayInputs {
    ReplayClock clock;
    int tod = 0;
    int32_t cursorX = 320, cursorY = 240;
    bool joyPlugged = false;
    uint32_t joyX = 32767, joyY = 32767, joyButtons = 0;
};

class Recorder {
public:
    static std::unique_ptr<Recorder> Open(const std::string& path, const std::string& build,
                                          std::string& error);
    ~Recorder();
    void Key(int vk, bool down);
    void MouseButton(int button, bool down);
    void Close();
    void CursorRead(int32_t x, int32_t y);
    void CursorSet(int32_t x, int32_t y);
    void JoystickRead(uint32_t result, const JOYINFOEX& info);
    void ClockRead(uint32_t real);
    void Wait(uint32_t ms) { seen_.clock.Wait(ms); }
    void TodRead(int seconds);
    void FileRead(const std::string& name, const std::string& bytes, bool found);
    void Checkpoint(long frame, uint64_t hash);
    void FramePresented();
    void Finish();

private:
    Recorder(std::FILE* out, std::string path) : out_(out), path_(std::move(path)) {}
    void Line(const std::string& command);
    std::FILE* out_;
    std::string path_;
    bool unflushed_ = false;
    ReplayInputs seen_;  // what the replay will show at this point
    bool finished_ = false;
};

class Replayer {
public:
    // recording: checked whole already; lastFrame: the frame of its last line.
    Replayer(ScriptReader recording, long lastFrame, std::string name)
        : rec_(std::move(recording)), lastFrame_(lastFrame), name_(std::move(name)) {}
    // Applies every line up to the current position.
    void Catch();
    uint32_t ClockRead();
    void Wait(uint32_t ms) { in_.clock.Wait(ms); }
    const ReplayInputs& Inputs() const { return in_; }
    void SetCursor(int32_t x, int32_t y) {
        in_.cursorX = x;
        in_.cursorY = y;
    }
    bool File(const std::string& name, std::string& bytes) const;
    // Instead of checking the checkpoints, writes the recording back at its end with the
    // state hashes of this run and this build's name. text: the recording as it was read.
    void RewriteCheckpoints(std::string text, std::string build);
    // The run ends: complains when it ends before the recording does.
    void Finish();
    bool Ended() const { return ended_; }

private:
    void Apply(const ScriptLine& line);
    // The recording's end was reached: reports, or writes the recording back.
    void Reached();
    void Matched() const;
    void WriteBack();
    // The recording's next line, read when first wanted.
    bool Peek() {
        if (!hasPending_) hasPending_ = rec_.Next(pending_);
        return hasPending_;
    }
    ScriptReader rec_;
    long lastFrame_;
    std::string name_;
    ScriptLine pending_;
    bool hasPending_ = false;
    ReplayInputs in_;
    bool clockSet_ = false;
    std::map<std::string, std::pair<bool, std::string>> files_;
    int matched_ = 0;
    bool rewrite_ = false;
    std::string text_, build_;        // rewriting: the recording as read, this build
    std::map<int, uint64_t> hashes_;  // rewriting: line number -> this run's hash
    int changed_ = 0;
    bool ended_ = false;
    bool finished_ = false;
};

}  // namespace platform_detail
