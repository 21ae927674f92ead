/*
 * Parses the text script and recording formats into ScriptLine values, and rewrites the checkpoint
 * hashes of a recording. Both formats hold one command per line, split into whitespace-separated
 * words. ScriptReader walks the text, checks that positions never go back, and hands the command
 * words to ParseScriptWords, which looks the name up in kCommands, checks the argument count and
 * ranges, and fills the line. Recordings also need a header line, take FRAME or FRAME:STEP
 * positions, allow the recording-only commands, and track checkpoints and an end line.
 */
#include "platform/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/recording.h"

namespace {

// Any run of whitespace separates words, so a blank line gives no words and no word is ever empty.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// A comment line that names the build: "# build NAME".
bool IsBuildLine(const std::vector<std::string>& words) {
    return words.size() >= 3 && words[0] == "#" && words[1] == "build";
}

}  // namespace

// Takes decimal, or hex after 0x, so "0x1F" gives 31. Signs are refused up front because strtoull
// would accept "-1" and wrap it to a huge value.
bool ParseScriptNumber(const std::string& word, uint64_t max, uint64_t& out) {
    if (word.empty() || word[0] == '-' || word[0] == '+') return false;
    int base = 10;
    const char* p = word.c_str();
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (*p == '\0' || *p == '-' || *p == '+' || *p == ' ') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(p, &end, base);
    // ERANGE catches overflow, the end check refuses trailing text such as "12abc", and max bounds
    // the result.
    if (errno != 0 || end != word.c_str() + word.size() || v > max) return false;
    out = v;
    return true;
}

namespace {

bool ParseNumber(const std::string& word, uint64_t max, uint64_t& out) {
    return ParseScriptNumber(word, max, out);
}

// args counts the words after the command name; recordingOnly commands are refused in scripts.
struct CommandShape {
    const char* name;
    ScriptOp op;
    int args;
    bool recordingOnly = false;
};

constexpr CommandShape kCommands[] = {
    {"keydown", ScriptOp::KeyDown, 1},
    {"keyup", ScriptOp::KeyUp, 1},
    {"mousemove", ScriptOp::MouseMove, 2},
    {"mousedown", ScriptOp::MouseDown, 1},
    {"mouseup", ScriptOp::MouseUp, 1},
    {"joy", ScriptOp::Joy, 3},
    {"nojoy", ScriptOp::NoJoy, 0},
    {"capture", ScriptOp::Capture, 1},
    {"state", ScriptOp::State, 1},
    {"close", ScriptOp::Close, 0},
    {"quit", ScriptOp::Quit, 0},
    {"clock", ScriptOp::Clock, 1, true},
    {"tod", ScriptOp::Tod, 1, true},
    {"file", ScriptOp::File, 2, true},
    {"checkpoint", ScriptOp::Checkpoint, 1, true},
    {"end", ScriptOp::End, 0, true},
};

// Files a recording keeps are small; a longer one is not a recording's.
constexpr size_t kMaxFileBytes = 65536;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Needs an even length and at most kMaxFileBytes decoded bytes, so "0aFF" gives the bytes 0x0a and
// 0xff. out is cleared first and may hold a partial result on failure.
bool ParseHexBytes(const std::string& word, std::string& out) {
    if (word.size() % 2 != 0 || word.size() / 2 > kMaxFileBytes) return false;
    out.clear();
    for (size_t i = 0; i < word.size(); i += 2) {
        const int hi = HexDigit(word[i]), lo = HexDigit(word[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

}  // namespace

// words[first] is the command name: first is 0 for a bare command and 1 after a position. On
// failure, reason says why, and out may be partly filled.
bool ParseScriptWords(const std::vector<std::string>& words, size_t first, bool recording,
                      ScriptLine& out, std::string& reason) {
    if (first >= words.size()) {
        reason = "missing command";
        return false;
    }
    const std::string& name = words[first];
    const CommandShape* shape = nullptr;
    for (const auto& c : kCommands)
        if (name == c.name) shape = &c;
    // A recording-only command in a script is reported as unknown, with a hint.
    if (!shape || (shape->recordingOnly && !recording)) {
        reason = "unknown command '" + name + "'";
        if (shape) reason += " (recordings only: --replay plays them)";
        return false;
    }
    const size_t given = words.size() - first - 1;
    // An empty file is written as its name alone: no contents to give.
    const bool emptyFile = shape->op == ScriptOp::File && given == 1;
    // file takes one or two arguments; every other command takes exactly its count.
    if (given != static_cast<size_t>(shape->args) && !emptyFile) {
        reason = name + " takes " + std::to_string(shape->args) + " argument" +
                 (shape->args == 1 ? "" : "s") + ", got " + std::to_string(given);
        return false;
    }
    out.op = shape->op;
    auto arg = [&](int i) -> const std::string& { return words[first + 1 + i]; };
    auto number = [&](int i, uint64_t lo, uint64_t hi, const char* what, uint32_t& dst) {
        uint64_t v = 0;
        if (!ParseNumber(arg(i), hi, v) || v < lo) {
            reason = std::string(what) + " must be a number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", got '" + arg(i) + "'";
            return false;
        }
        dst = static_cast<uint32_t>(v);
        return true;
    };
    switch (shape->op) {
        case ScriptOp::KeyDown:
        case ScriptOp::KeyUp: return number(0, 3, 254, "key code", out.a);
        case ScriptOp::MouseMove:
            return number(0, 0, 639, "X", out.a) && number(1, 0, 479, "Y", out.b);
        case ScriptOp::MouseDown:
        case ScriptOp::MouseUp:
            if (!number(0, 1, 4, "button", out.a)) return false;
            // The range 1 to 4 lets 3 through, so 3 is refused here, leaving buttons 1, 2 and 4.
            if (out.a == 3) {
                reason = "button must be 1, 2 or 4, got '3'";
                return false;
            }
            return true;
        case ScriptOp::Joy:
            return number(0, 0, 65535, "X", out.a) && number(1, 0, 65535, "Y", out.b) &&
                   number(2, 0, 0xFFFFFFFFu, "buttons", out.c);
        case ScriptOp::Capture:
        case ScriptOp::State: out.path = arg(0); return true;
        case ScriptOp::Clock: {
            // +N: N after the value the replay expects (modulo 2^32).
            const bool relative = !arg(0).empty() && arg(0)[0] == '+';
            uint64_t v = 0;
            // "+16" gives a = 16 and b = 1, while "5000" gives a = 5000 and b = 0. After the + is
            // stripped, ParseNumber refuses a second sign.
            if (!ParseNumber(relative ? arg(0).substr(1) : arg(0), 0xFFFFFFFFu, v)) {
                reason = "clock must be a number from 0 to 4294967295, or +N, got '" + arg(0) + "'";
                return false;
            }
            out.a = static_cast<uint32_t>(v);
            out.b = relative ? 1 : 0;
            return true;
        }
        case ScriptOp::Tod: return number(0, 0, 59, "seconds", out.a);
        case ScriptOp::File: {
            const std::string& n = arg(0);
            // A name must be 1 to 64 letters, digits, '.', '_' or '-'; the cast to unsigned char
            // keeps isalnum defined for bytes above 127.
            bool plain = !n.empty() && n.size() <= 64;
            for (char c : n)
                if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' ||
                      c == '-'))
                    plain = false;
            if (!plain) {
                reason =
                    "file name must be up to 64 letters, digits, '.', '_' or '-', got '" + n + "'";
                return false;
            }
            out.path = n;
            if (emptyFile) return true;
            if (arg(1) == "-") {
                out.a = 1;
                return true;
            }
            if (!ParseHexBytes(arg(1), out.data)) {
                reason = "file contents must be '-' or up to " + std::to_string(kMaxFileBytes) +
                         " bytes as pairs of hex digits";
                return false;
            }
            return true;
        }
        case ScriptOp::Checkpoint: {
            const std::string& h = arg(0);
            // Exactly 16 hex digits, so strtoull cannot overflow.
            bool hex = h.size() == 16;
            for (char c : h)
                if (HexDigit(c) < 0) hex = false;
            if (!hex) {
                reason = "checkpoint must be 16 hex digits, got '" + h + "'";
                return false;
            }
            out.hash = std::strtoull(h.c_str(), nullptr, 16);
            return true;
        }
        default: return true;
    }
}

bool ParseScriptCommand(const std::string& command, ScriptLine& out, std::string& reason) {
    // out is reset so no field from a previous line remains; only script commands are accepted.
    out = ScriptLine{};
    return ParseScriptWords(Split(command), 0, false, out, reason);
}

ScriptReader::ScriptReader(std::string text, std::string name, Kind kind)
    : text_(std::move(text)), name_(std::move(name)), kind_(kind) {}

void ScriptReader::Rewind() {
    // Rebuilds the reader from its own text, name and kind, so the position, line count, error and
    // header state all return to the start.
    ScriptReader fresh(std::move(text_), std::move(name_), kind_);
    *this = std::move(fresh);
}

bool ScriptReader::Fail(const std::string& reason) {
    error_ = name_ + ":" + std::to_string(number_) + ": " + reason;
    done_ = true;
    return false;
}

// Skips lines that give no command (blank lines, comments and the header) and returns the next
// one. false means either the end or an error, and Error tells the two apart.
bool ScriptReader::Next(ScriptLine& out) {
    while (!done_) {
        if (at_ >= text_.size()) {
            done_ = true;
            if (kind_ == Kind::Recording && !header_) return Fail("empty file: not a recording");
            return false;
        }
        const size_t end = std::min(text_.find('\n', at_), text_.size());
        std::string line = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++number_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = Split(line);
        out = ScriptLine{};
        const bool taken =
            kind_ == Kind::Script ? ScriptLineOf(words, out) : RecordingLineOf(line, words, out);
        if (taken) return true;
    }
    return false;
}

bool ScriptReader::ScriptLineOf(const std::vector<std::string>& words, ScriptLine& out) {
    // Split never gives an empty word, so words[0][0] exists; "#note" counts as a comment too.
    if (words.empty() || words[0][0] == '#') return false;
    uint64_t frame = 0;
    // Frames go up to 0x7FFFFFFF so they fit in a long; a frame may repeat but never go back.
    if (!ParseNumber(words[0], 0x7FFFFFFF, frame))
        return Fail("frame must be a whole number from 0, got '" + words[0] + "'");
    if (static_cast<long>(frame) < lastFrame_)
        return Fail("frame " + std::to_string(frame) + " comes after frame " +
                    std::to_string(lastFrame_));
    std::string reason;
    if (!ParseScriptWords(words, 1, false, out, reason)) return Fail(reason);
    out.frame = static_cast<long>(frame);
    out.lineNumber = number_;
    lastFrame_ = out.frame;
    return true;
}

bool ScriptReader::RecordingLineOf(const std::string& line, const std::vector<std::string>& words,
                                   ScriptLine& out) {
    // The very first line must be the header "# aerotussle recording VERSION" with this build's
    // version, so even a blank first line fails.
    if (!header_) {
        if (words.size() != 4 || words[0] != "#" || words[1] != "aerotussle" ||
            words[2] != "recording")
            return Fail(std::string("not a recording: the first line must be '") +
                        kRecordingHeader + "'");
        if (words[3] != std::to_string(kRecordingVersion))
            return Fail("recording format '" + words[3] + "'; this build reads format " +
                        std::to_string(kRecordingVersion));
        header_ = true;
        return false;
    }
    if (words.empty()) return false;
    if (words[0][0] == '#') {
        // Only the first build comment is kept. The name is the rest of the line after "build ",
        // so "# build my build 7" gives "my build 7".
        if (words[0] == "#" && words.size() >= 3 && words[1] == "build" && build_.empty()) {
            const size_t at = line.find("build") + 6;
            build_ = at < line.size() ? line.substr(at) : std::string();
        }
        return false;
    }
    // Only blank and comment lines may follow end, and those have already returned above.
    if (ended_) return Fail("nothing may follow 'end'");
    // FRAME or FRAME:STEP
    const std::string& pos = words[0];
    const size_t colon = pos.find(':');
    uint64_t frame = 0, step = 0;
    // "12" gives frame 12 and step 0, and "12:3" gives step 3; "12:0" and "12:" fail.
    if (!ParseNumber(pos.substr(0, colon), 0x7FFFFFFF, frame) ||
        (colon != std::string::npos &&
         (!ParseNumber(pos.substr(colon + 1), 0x7FFFFFFF, step) || step == 0)))
        return Fail("position must be FRAME or FRAME:STEP (STEP from 1), got '" + pos + "'");
    const long f = static_cast<long>(frame), s = static_cast<long>(step);
    // Frames never go back, and within one frame steps never go back; an equal position is
    // allowed.
    if (f < lastFrame_ || (f == lastFrame_ && s < lastStep_))
        return Fail("position " + pos + " comes before the line above");
    // The recorder writes a checkpoint every kCheckpointEvery frames: a line far past the last
    // one would only keep a replay running with nothing to check.
    if (f - lastCheckpoint_ > kMaxFramesPastCheckpoint)
        return Fail("frame " + std::to_string(f) + " is more than " +
                    std::to_string(kMaxFramesPastCheckpoint) +
                    " frames after the last checkpoint (frame " + std::to_string(lastCheckpoint_) +
                    ")");
    std::string reason;
    if (!ParseScriptWords(words, 1, true, out, reason)) return Fail(reason);
    switch (out.op) {
        case ScriptOp::Capture:
        case ScriptOp::State:
        case ScriptOp::Quit: return Fail("'" + words[1] + "' has no place in a recording");
        case ScriptOp::Checkpoint:
            // A checkpoint takes a bare frame, the form in which Recorder::Checkpoint writes it.
            if (s != 0) return Fail("a checkpoint goes with a frame, without a step");
            ++checkpoints_;
            lastCheckpoint_ = f;
            break;
        case ScriptOp::End: ended_ = true; break;
        default: break;
    }
    out.frame = f;
    out.step = s;
    out.lineNumber = number_;
    lastFrame_ = f;
    lastStep_ = s;
    return true;
}

// Reads every line to check the whole text. On success it fills summary with the last command's
// frame, the checkpoint count and the build, then rewinds so Next starts over. On error the reader
// stays done, with Error set.
bool ScriptReader::CheckToEnd(ScriptSummary* summary) {
    ScriptLine line;
    long last = 0;
    while (Next(line)) last = line.frame;
    if (!error_.empty()) return false;
    if (summary) *summary = {last, checkpoints_, build_};
    Rewind();
    return true;
}

bool ParseScript(const std::string& text, const std::string& name, std::vector<ScriptLine>& out,
                 std::string& error) {
    out.clear();
    ScriptReader reader(text, name, ScriptReader::Kind::Script);
    ScriptLine line;
    while (reader.Next(line)) out.push_back(line);
    if (reader.Error().empty()) return true;
    error = reader.Error();
    out.clear();
    return false;
}

// 64-bit FNV-1a: starting from the standard offset basis, each byte is xored into the hash, which
// is then multiplied by the FNV prime.
uint64_t Fnv1a64(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

bool ParseRecording(const std::string& text, const std::string& name, Recording& out,
                    std::string* error) {
    out = Recording{};
    ScriptReader reader(text, name, ScriptReader::Kind::Recording);
    ScriptLine line;
    while (reader.Next(line)) out.lines.push_back(std::move(line));
    if (!reader.Error().empty()) {
        if (error) *error = reader.Error();
        out = Recording{};
        return false;
    }
    out.build = reader.Build();
    out.checkpoints = reader.Checkpoints();
    return true;
}

std::string RewriteRecording(const std::string& text, const std::map<int, uint64_t>& checkpoints,
                             const std::string& build) {
    struct Line {
        std::string body, ending;  // the text, and its "\n" or "\r\n" (if any)
    };
    // Each line keeps its own ending, so the output matches the input byte for byte except where a
    // line is changed.
    std::vector<Line> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t nl = text.find('\n', at);
        Line l;
        l.body = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        l.ending = nl == std::string::npos ? "" : "\n";
        // A CR before the newline moves into the ending, so CRLF lines stay CRLF.
        if (!l.ending.empty() && !l.body.empty() && l.body.back() == '\r') {
            l.body.pop_back();
            l.ending = "\r\n";
        }
        lines.push_back(std::move(l));
        at = nl == std::string::npos ? text.size() : nl + 1;
    }
    const std::string buildLine = "# build " + (build.empty() ? std::string("-") : build);
    bool named = false;
    // Starts at 1 to skip the header; only the first build comment is replaced.
    for (size_t i = 1; i < lines.size() && !named; ++i) {
        if (!IsBuildLine(Split(lines[i].body))) continue;
        lines[i].body = buildLine;
        named = true;
    }
    for (const auto& [number, hash] : checkpoints) {
        // Line numbers are 1-based, as ScriptReader counts them; numbers outside the text are
        // skipped.
        if (number < 1 || static_cast<size_t>(number) > lines.size()) continue;
        // The third word of "FRAME checkpoint HASH".
        std::string& body = lines[number - 1].body;
        size_t at = 0;
        // Skips the position and the word checkpoint, then the spaces, to reach the hash: in "120
        // checkpoint HASH", at ends at 15. If fewer than 16 characters are left, the line stays as
        // it was.
        for (int word = 0; word < 2; ++word) {
            while (at < body.size() && std::isspace(static_cast<unsigned char>(body[at]))) ++at;
            while (at < body.size() && !std::isspace(static_cast<unsigned char>(body[at]))) ++at;
        }
        while (at < body.size() && std::isspace(static_cast<unsigned char>(body[at]))) ++at;
        if (at + 16 > body.size()) continue;
        char hex[17];
        // Always 16 lowercase digits, the same width as the old hash, so the rest of the line
        // stays in place.
        std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
        body.replace(at, 16, hex);
    }
    std::string out;
    out.reserve(text.size() + buildLine.size() + 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i].body;
        out += lines[i].ending;
        // With no build comment, one is inserted after the header, adding a newline to a header
        // that had none; the inserted line ends in a bare newline.
        if (i == 0 && !named) {
            if (lines[0].ending.empty()) out += "\n";
            out += buildLine + "\n";
        }
    }
    return out;
}
