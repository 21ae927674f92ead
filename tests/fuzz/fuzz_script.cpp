// The headless script parser (--script). A script it accepts holds only script commands with
// their arguments in range, in frame order; one it refuses names the line and leaves nothing.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptLine> lines;
    std::string error;
    if (!ParseScript(text, "in", lines, error)) {
        if (!lines.empty() || error.compare(0, 3, "in:") != 0) std::abort();
        return 0;
    }
    long frame = 0;
    int number = 0;
    for (const ScriptLine& l : lines) {
        if (l.frame < frame || l.frame > 0x7FFFFFFF || l.lineNumber <= number) std::abort();
        frame = l.frame;
        number = l.lineNumber;
        bool ok = true;
        switch (l.op) {
            case ScriptOp::KeyDown:
            case ScriptOp::KeyUp: ok = l.a >= 3 && l.a <= 254; break;
            case ScriptOp::MouseMove: ok = l.a <= 639 && l.b <= 479; break;
            case ScriptOp::MouseDown:
            case ScriptOp::MouseUp: ok = l.a == 1 || l.a == 2 || l.a == 4; break;
            case ScriptOp::Joy: ok = l.a <= 65535 && l.b <= 65535; break;
            case ScriptOp::Capture:
            case ScriptOp::State: ok = !l.path.empty(); break;
            case ScriptOp::NoJoy:
            case ScriptOp::Close:
            case ScriptOp::Quit: break;
            default: ok = false;  // recordings only
        }
        if (!ok || l.step != 0) std::abort();
    }
    return 0;
}
