/*
 * Records the inputs a run observes as text lines stamped with the current frame and step, and
 * plays a checked recording back in their place. The recorder keeps in seen_ the values a replay
 * would show and writes a line only where a real reading differs from them, so its clock model
 * must advance just as the replayer's does. The replayer applies each line once its position is
 * reached and answers clock and file reads from its own state. At the end it either reports
 * matched checkpoints or rewrites them.
 */
#include "record.h"

#include <cinttypes>

#include "core.h"
#include "platform/files.h"

namespace platform_detail {

namespace {

// As the headless clock: a loop reading the clock this often without waiting gets a millisecond.
constexpr int kReadsPerStall = 100000;

// Gives "12" at step 0 and "12:3" otherwise, the FRAME or FRAME:STEP form the reader accepts,
// where a step must be at least 1.
std::string Position(long frame, long step) {
    return step == 0 ? std::to_string(frame) : std::to_string(frame) + ":" + std::to_string(step);
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

}  // namespace

// Every kReadsPerStall-th read adds one millisecond: reads 1 to 99999 return the same value, and
// the 100000th returns one more and restarts the count.
uint32_t ReplayClock::Read() {
    if (++reads >= kReadsPerStall) {
        reads = 0;
        ++value;
    }
    return value;
}

// ---- Recorder ------------------------------------------------------------------------------

std::unique_ptr<Recorder> Recorder::Open(const std::string& path, const std::string& build,
                                         std::string& error) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = path + ": cannot write the recording";
        return nullptr;
    }
    // The header line comes first, then the build name, written as "-" when empty, which is the
    // same placeholder RewriteRecording uses.
    std::fprintf(out, "%s\n# build %s\n", kRecordingHeader, build.empty() ? "-" : build.c_str());
    return std::unique_ptr<Recorder>(new Recorder(out, path));
}

Recorder::~Recorder() { Finish(); }

void Recorder::Line(const std::string& command) {
    if (finished_) return;
    std::fprintf(out_, "%s %s\n", Position(FrameCount(), StepCount()).c_str(), command.c_str());
    unflushed_ = true;
}

void Recorder::FramePresented() {
    // A run that crashes keeps its recording up to the last frame.
    if (unflushed_ && out_) std::fflush(out_);
    unflushed_ = false;
}

void Recorder::Key(int vk, bool down) {
    // Only codes 3 to 254 are written, the range the reader accepts for keydown and keyup.
    if (vk < 3 || vk > 254) return;
    Line((down ? "keydown " : "keyup ") + std::to_string(vk));
}

void Recorder::MouseButton(int button, bool down) {
    if (button != 1 && button != 2 && button != 4) return;
    Line((down ? "mousedown " : "mouseup ") + std::to_string(button));
}

void Recorder::Close() { Line("close"); }

void Recorder::CursorRead(int32_t x, int32_t y) {
    if (x == seen_.cursorX && y == seen_.cursorY) return;
    CursorSet(x, y);
    Line("mousemove " + std::to_string(x) + " " + std::to_string(y));
}

void Recorder::CursorSet(int32_t x, int32_t y) {
    seen_.cursorX = x < 0 ? 0 : x > 639 ? 639 : x;
    seen_.cursorY = y < 0 ? 0 : y > 479 ? 479 : y;
}

void Recorder::JoystickRead(uint32_t result, const JOYINFOEX& info) {
    const bool plugged = result == JOYERR_NOERROR;
    if (!plugged) {
        if (seen_.joyPlugged) Line("nojoy");
        seen_.joyPlugged = false;
        return;
    }
    // The replay gives these three; the game reads no more.
    const uint32_t x = info.dwXpos > 65535 ? 65535 : info.dwXpos;
    const uint32_t y = info.dwYpos > 65535 ? 65535 : info.dwYpos;
    if (seen_.joyPlugged && x == seen_.joyX && y == seen_.joyY &&
        info.dwButtons == seen_.joyButtons)
        return;
    seen_.joyPlugged = true;
    seen_.joyX = x;
    seen_.joyY = y;
    seen_.joyButtons = info.dwButtons;
    Line("joy " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(info.dwButtons));
}

void Recorder::ClockRead(uint32_t real) {
    // A copy of the model takes one read; if that copy gives the real value, the model is kept and
    // nothing is written.
    ReplayClock expected = seen_.clock;
    if (expected.Read() == real) {
        seen_.clock = expected;
        return;
    }
    // With the model at 5000 and a real reading of 5016, this writes "clock +16". A gap of a
    // million or more, or a clock that went back and so wraps to a huge unsigned gap, writes the
    // absolute value instead.
    const uint32_t ahead = real - seen_.clock.value;  // modulo 2^32
    Line(ahead < 1000000 ? "clock +" + std::to_string(ahead) : "clock " + std::to_string(real));
    seen_.clock.Set(real);
}

void Recorder::TodRead(int seconds) {
    if (seconds < 0 || seconds > 59 || seconds == seen_.tod) return;
    seen_.tod = seconds;
    Line("tod " + std::to_string(seconds));
}

// Writes "file NAME -" when the file was not found, "file NAME" for an empty file and "file NAME
// HEX" otherwise; every read is written, repeats included.
void Recorder::FileRead(const std::string& name, const std::string& bytes, bool found) {
    // An empty file: its name alone.
    Line("file " + name + (!found ? " -" : bytes.empty() ? "" : " " + Hex(bytes)));
}

void Recorder::Checkpoint(long frame, uint64_t hash) {
    if (finished_) return;
    // A bare frame and 16 hex digits: the form the reader requires of a checkpoint and the one
    // RewriteRecording overwrites in place.
    std::fprintf(out_, "%ld checkpoint %016" PRIx64 "\n", frame, hash);
    unflushed_ = true;
}

void Recorder::Finish() {
    if (finished_) return;
    // end is written before finished_ is set, because Line drops everything after that.
    Line("end");
    finished_ = true;
    // The error flag is read before fclose, since the stream cannot be inspected once it is
    // closed.
    const bool written = !std::ferror(out_);
    if (std::fclose(out_) != 0 || !written) {
        PrintError(path_ + ": the recording could not be written in full");
        MarkFailed();
    }
    out_ = nullptr;
}

// ---- Replayer ------------------------------------------------------------------------------

void Replayer::Catch() {
    const long frame = FrameCount(), step = StepCount();
    // Applies lines until one lies past the current frame and step; at frame 10 step 0, a line at
    // 10:1 stays pending for a later call.
    while (!ended_ && Peek()) {
        if (pending_.frame > frame || (pending_.frame == frame && pending_.step > step)) break;
        hasPending_ = false;
        const ScriptLine line = std::move(pending_);
        Apply(line);
    }
    // A recording cut short (no end line) ends after its last line.
    if (!ended_ && !Peek()) Reached();
}

void Replayer::RewriteCheckpoints(std::string text, std::string build) {
    rewrite_ = true;
    text_ = std::move(text);
    build_ = std::move(build);
}

void Replayer::Reached() {
    // ended_ is set first so Catch stops applying lines and Finish raises no complaint.
    ended_ = true;
    if (rewrite_) WriteBack();
    else Matched();
    Stop();
}

void Replayer::WriteBack() {
    std::string error;
    platform_files::WriteOptions options;
    // Replaces the recording at its own path with the hashes this run produced.
    if (!platform_files::WriteFileAtomically(name_, RewriteRecording(text_, hashes_, build_),
                                             options, &error)) {
        PrintError(name_ + ": the recording was not rewritten: " + error);
        MarkFailed();
        return;
    }
    std::printf("replay rewrote %d checkpoint%s (%d changed) in %s\n", matched_,
                matched_ == 1 ? "" : "s", changed_, name_.c_str());
    std::fflush(stdout);
}

void Replayer::Matched() const {
    std::printf("replay matched %d checkpoint%s\n", matched_, matched_ == 1 ? "" : "s");
    std::fflush(stdout);
}

uint32_t Replayer::ClockRead() {
    // Right after a clock line, the set value is returned as it is, without counting a read,
    // matching the state the recorder's Set left in its own model.
    if (clockSet_) {
        clockSet_ = false;
        return in_.clock.value;
    }
    return in_.clock.Read();
}

bool Replayer::File(const std::string& name, std::string& bytes) const {
    auto it = files_.find(name);
    if (it == files_.end() || !it->second.first) return false;
    bytes = it->second.second;
    return true;
}

void Replayer::Apply(const ScriptLine& line) {
    switch (line.op) {
        case ScriptOp::KeyDown: ApplyKey(static_cast<int>(line.a), true); break;
        case ScriptOp::KeyUp: ApplyKey(static_cast<int>(line.a), false); break;
        case ScriptOp::MouseMove:
            in_.cursorX = static_cast<int32_t>(line.a);
            in_.cursorY = static_cast<int32_t>(line.b);
            break;
        case ScriptOp::MouseDown: ApplyMouseButton(static_cast<int>(line.a), true); break;
        case ScriptOp::MouseUp: ApplyMouseButton(static_cast<int>(line.a), false); break;
        case ScriptOp::Joy:
            in_.joyPlugged = true;
            in_.joyX = line.a;
            in_.joyY = line.b;
            in_.joyButtons = line.c;
            break;
        case ScriptOp::NoJoy: in_.joyPlugged = false; break;
        case ScriptOp::Close: ApplyClose(); break;
        case ScriptOp::Clock:
            // +N adds to the current value modulo 2^32, so 5000 and +16 give 5016.
            in_.clock.Set(line.b ? in_.clock.value + line.a : line.a);
            clockSet_ = true;
            break;
        case ScriptOp::Tod: in_.tod = static_cast<int>(line.a); break;
        case ScriptOp::File: files_[line.path] = {line.a == 0, line.data}; break;
        case ScriptOp::Checkpoint:
            if (rewrite_) {
                // While rewriting, each hash is stored under its line's number for
                // RewriteRecording, and changed_ counts the hashes that differ from the recorded
                // ones.
                const uint64_t hash = Fnv1a64(StateText());
                hashes_[line.lineNumber] = hash;
                changed_ += hash != line.hash;
                ++matched_;
                break;
            }
            // Both the frame and the hash of StateText must match; the first mismatch fails the
            // run and stops it.
            if (line.frame != FrameCount() || line.hash != Fnv1a64(StateText())) {
                std::fprintf(stderr, "replay: state differs at frame %ld\n", line.frame);
                MarkFailed();
                ended_ = true;
                Stop();
                return;
            }
            ++matched_;
            break;
        case ScriptOp::End: Reached(); return;
        case ScriptOp::Capture:
        case ScriptOp::State:
        case ScriptOp::Quit: break;  // refused by the reader
    }
}

void Replayer::Finish() {
    if (finished_) return;
    finished_ = true;
    // A replay that reached its end finishes quietly; otherwise the game stopped before the
    // recording's last frame.
    if (ended_) return;
    std::fprintf(stderr,
                 "replay: the game ended at frame %ld; the recording goes on to frame %ld\n",
                 FrameCount(), lastFrame_);
    if (rewrite_) PrintError(name_ + ": not rewritten");
    MarkFailed();
}

}  // namespace platform_detail
