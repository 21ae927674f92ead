// The recording parser (--replay). A recording it accepts is in position order, holds no
// script-only command, keeps its files within bounds, never goes far past its last
// checkpoint and counts its checkpoints; one it refuses names the line and leaves nothing. One
// accepted and written back with other checkpoints and another build (--rewrite-checkpoints)
// reads as the same lines.
#include <cstdlib>
#include <map>
#include <string>

#include "platform/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Recording rec;
    std::string error;
    const bool ok = ParseRecording(text, "in", rec, &error);
    Recording again;
    if (ParseRecording(text, "in", again, nullptr) != ok) std::abort();
    if (!ok) {
        if (!rec.lines.empty() || rec.checkpoints != 0 || error.compare(0, 3, "in:") != 0)
            std::abort();
        return 0;
    }
    long frame = 0, step = 0, checked = 0;
    int checkpoints = 0;
    for (size_t i = 0; i < rec.lines.size(); ++i) {
        const ScriptLine& l = rec.lines[i];
        if (l.frame < frame || (l.frame == frame && l.step < step) || l.step < 0) std::abort();
        // A replay never runs far past the last state it could check.
        if (l.frame - checked > kMaxFramesPastCheckpoint) std::abort();
        if (l.op == ScriptOp::Checkpoint) checked = l.frame;
        frame = l.frame;
        step = l.step;
        bool good = true;
        switch (l.op) {
            case ScriptOp::Capture:
            case ScriptOp::State:
            case ScriptOp::Quit: good = false; break;
            case ScriptOp::Tod: good = l.a <= 59; break;
            case ScriptOp::Clock: good = l.b <= 1; break;
            case ScriptOp::File:
                good = !l.path.empty() && l.path.size() <= 64 && l.data.size() <= 65536 &&
                       (l.a == 0 || l.data.empty());
                break;
            case ScriptOp::Checkpoint:
                ++checkpoints;
                good = l.step == 0;
                break;
            case ScriptOp::End: good = i + 1 == rec.lines.size(); break;
            default: break;
        }
        if (!good) std::abort();
    }
    if (checkpoints != rec.checkpoints) std::abort();

    std::map<int, uint64_t> hashes;
    for (const ScriptLine& l : rec.lines)
        if (l.op == ScriptOp::Checkpoint) hashes[l.lineNumber] = ~l.hash;
    Recording back;
    if (!ParseRecording(RewriteRecording(text, hashes, "fuzz"), "in", back, nullptr) ||
        back.build != "fuzz" || back.lines.size() != rec.lines.size() ||
        back.checkpoints != rec.checkpoints)
        std::abort();
    for (size_t i = 0; i < rec.lines.size(); ++i) {
        const ScriptLine &was = rec.lines[i], &is = back.lines[i];
        const uint64_t hash = was.op == ScriptOp::Checkpoint ? ~was.hash : was.hash;
        if (is.op != was.op || is.frame != was.frame || is.step != was.step || is.a != was.a ||
            is.b != was.b || is.c != was.c || is.path != was.path || is.data != was.data ||
            is.hash != hash)
            std::abort();
    }
    return 0;
}
