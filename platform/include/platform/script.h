// The headless input script: one command per line, `<frame> <command> [args]`.
//
//   keydown VK | keyup VK        a key (virtual-key code 3..254) goes down / up
//   mousemove X Y                cursor to (X, Y), 0..639 x 0..479
//   mousedown B | mouseup B      mouse button B: 1 left, 2 right, 4 middle
//   joy X Y BUTTONS              joystick 1: raw axes 0..65535, button mask
//   nojoy                        joystick 1 unplugged
//   capture FILE.png             the last presented frame as PNG
//   state FILE.json              the game's state as JSON
//   close                        the window is closed (Form_Unload, then the run ends)
//   quit                         the run ends
//
// Recordings (platform/recording.h) add clock, tod, file, checkpoint and end, and a step after
// the frame; a script takes neither.
//
// frame counts the frames presented so far; frames never go backwards. Blank lines and lines
// starting with # are ignored. Numbers are decimal, or hexadecimal with 0x.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class ScriptOp {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    Joy,
    NoJoy,
    Capture,
    State,
    Close,
    Quit,
    // Recordings only.
    Clock,       // a: the value; b: 1 when a is added to the expected value
    Tod,         // a: seconds 0..59
    File,        // path: name; data: the bytes; a: 1 when the file was missing
    Checkpoint,  // hash
    End
};

struct ScriptLine {
    long frame = 0;
    ScriptOp op = ScriptOp::Quit;
    uint32_t a = 0, b = 0, c = 0;  // VK / button / X Y / joystick X Y buttons
    std::string path;              // capture, state
    int lineNumber = 0;
    long step = 0;      // recordings: the read within the frame (0 = before the first)
    uint64_t hash = 0;  // checkpoint
    std::string data;   // file
};

// One line's words from first on, as a command. recording: the recording-only commands count.
bool ParseScriptWords(const std::vector<std::string>& words, size_t first, bool recording,
                      ScriptLine& out, std::string& reason);
// Decimal, or hexadecimal with 0x; the whole word must be the number, at most max.
bool ParseScriptNumber(const std::string& word, uint64_t max, uint64_t& out);

// A command without its frame ("keydown 37"). False with the reason in reason.
bool ParseScriptCommand(const std::string& command, ScriptLine& out, std::string& reason);

// A whole script. False with "name:line: reason" in error at the first bad line.
bool ParseScript(const std::string& text, const std::string& name, std::vector<ScriptLine>& out,
                 std::string& error);

// Script and recording files larger than this are refused unread: a few minutes of play make
// a recording of a few hundred kilobytes.
inline constexpr size_t kMaxScriptBytes = size_t(64) << 20;

// What a whole script or recording holds, once checked.
struct ScriptSummary {
    long lastFrame = 0;
    int checkpoints = 0;
    std::string build;
};

// The lines of a script or a recording (platform/recording.h), one at a time from its text:
// a long file is kept once, as its text, never as a list of parsed lines.
class ScriptReader {
public:
    enum class Kind { Script, Recording };
    ScriptReader(std::string text, std::string name, Kind kind);
    // The next command into out. False at the end, or at a bad line: then Error() holds
    // "name:line: reason", and every later call is false too.
    bool Next(ScriptLine& out);
    const std::string& Error() const { return error_; }
    // Reads every line: false at the first bad one (see Error()). Otherwise it starts again
    // from the top, and *summary says what the whole holds.
    bool CheckToEnd(ScriptSummary* summary = nullptr);
    // Back to the first line, as new.
    void Rewind();
    // Recordings: the `# build` line's text and the checkpoints read so far.
    const std::string& Build() const { return build_; }
    int Checkpoints() const { return checkpoints_; }

private:
    bool Fail(const std::string& reason);
    // One line's command into out; false for a line without one (or a bad line: Fail).
    bool ScriptLineOf(const std::vector<std::string>& words, ScriptLine& out);
    bool RecordingLineOf(const std::string& line, const std::vector<std::string>& words,
                         ScriptLine& out);
    std::string text_, name_;
    Kind kind_;
    size_t at_ = 0;   // where the next line starts
    int number_ = 0;  // lines read
    long lastFrame_ = 0, lastStep_ = 0, lastCheckpoint_ = 0;
    bool header_ = false, ended_ = false, done_ = false;
    int checkpoints_ = 0;
    std::string build_, error_;
};
