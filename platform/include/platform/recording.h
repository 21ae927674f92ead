// Recordings: a played run as script lines that a replay plays back exactly.
//
//   # aerotussle recording 1         the first line: the format and its version
//   # build NAME                     the build that wrote it
//   FRAME[:STEP] COMMAND [ARGS]      the script's input commands (see script.h), and
//     clock MS | clock +N            this clock read gives MS (or N more than the replay expects)
//     tod S                          the time-of-day seconds read S from here on
//     file NAME HEX | file NAME -    the game read file NAME: these bytes (- : it was missing;
//                                    NAME alone: it was empty)
//     checkpoint HASH                FNV-1a 64 of the state dump as frame FRAME was presented
//     end                            the recording stops here
//
// STEP counts the calls within a frame at which the game can see input or time: key, cursor
// and joystick reads, DoEvents, clock and time-of-day reads, waits, cursor moves and file
// reads. A line takes effect at the call its position names, before that call reads; a line
// without a step comes before the frame's first call. Between clock lines the replay's clock
// moves only by the waits the game makes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/script.h"

inline constexpr int kRecordingVersion = 1;
inline constexpr const char* kRecordingHeader = "# aerotussle recording 1";
// A checkpoint every this many frames.
inline constexpr long kCheckpointEvery = 100;
// A line further than this after the last checkpoint (or frame 0) is refused: a replay runs at
// most this many frames past the last state it could check.
inline constexpr long kMaxFramesPastCheckpoint = 1000;

struct Recording {
    std::vector<ScriptLine> lines;
    std::string build;
    int checkpoints = 0;
};

// False with "name:line: reason" in *error at the first bad line; never throws on any text.
bool ParseRecording(const std::string& text, const std::string& name, Recording& out,
                    std::string* error);

// A recording's text with the checkpoint of each line number given (counted from 1, as the
// reader counts them) set to its hash, and its build line naming build (one is added after
// the first line when there is none). Every other byte stays as it was. The text must be a
// recording ParseRecording accepts, the line numbers those of its checkpoint lines.
std::string RewriteRecording(const std::string& text, const std::map<int, uint64_t>& checkpoints,
                             const std::string& build);

// True while a recording replays: the game leaves the player's files alone.
bool PlatformReplaying();
// A file the game has just read that decides how it plays (its settings): a recording keeps
// its bytes, and a replay puts the recorded ones in their place. found: whether it was there.
void PlatformRecordedFile(const std::string& name, std::string& bytes, bool& found);

// FNV-1a, 64 bits.
uint64_t Fnv1a64(const std::string& text);
