// The messages of an online session, as bytes. Every message the other side sends is read here
// first, and a message that is not exactly one of these (size, kind, ranges, text) is refused
// whole: nothing of it is used.
//
// A session is a star: guests talk to the host only. The host collects each peer's input for a
// frame and sends the whole set to everyone; every peer runs the same game on the same sets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace net {

// Bumped whenever a message changes; peers of another protocol are refused at join.
inline constexpr uint16_t kProtocolVersion = 1;
inline constexpr int kSlots = 4;
// Input delay in frames: at least 1, at most this.
inline constexpr int kMaxDelay = 8;
inline constexpr size_t kMaxName = 16;
inline constexpr size_t kMaxBuild = 64;
inline constexpr size_t kMaxCode = 16;
inline constexpr size_t kMaxReason = 200;
inline constexpr size_t kMaxFileName = 32;
inline constexpr size_t kMaxFileBytes = 4096;
// Frames are counted from 0 and stay below this (about three years at 60 ms a frame).
inline constexpr uint32_t kMaxFrame = 0x7FFFFFFF;
// Any message is at most this long; a longer datagram is refused unread.
inline constexpr size_t kMaxMessage = 8192;

// An input word (platform/src/net/fighter_input.h lays it out) uses these bits; those of the
// menu keys only in the host's words.
inline constexpr uint32_t kInputWordBits = 0x3FFFFFFF;
inline constexpr uint32_t kMenuKeyBits = (0xFu << 6) | (0xFFu << 22);
inline bool ValidInputWord(uint32_t word, bool fromHost) {
    return !(word & ~kInputWordBits) && (fromHost || !(word & kMenuKeyBits));
}

enum class Kind : uint8_t {
    Hello = 1,  // guest -> host: who I am, the code, the fighter I want
    Refuse,     // host -> guest: not admitted, and why
    Welcome,    // host -> guest: admitted, with this fighter slot
    Lobby,      // host -> guests: who is in, with their round trips
    Start,      // host -> guests: the session starts now
    File,       // host -> guests: a file the game read (its settings), as the host read it
    Input,      // guest -> host: my input for a frame
    Frame,      // host -> guests: every peer's input for a frame
    Hash,       // both ways: the state hash of a frame
    Desync,     // both ways: the hashes of a frame differ
    Left,       // host -> guests: a peer left or timed out
    End,        // host -> guests: the host ended the session after this frame
    Waiting,    // host -> guests: the peers the host is waiting for
    Ping,       // host -> guest: a stamp to send back
    Pong,       // guest -> host: the stamp
};

struct Hello {
    uint16_t protocol = kProtocolVersion;
    std::string build;
    // Read only when protocol is ours (a later protocol may lay the rest out otherwise).
    std::string code, name;
    int slot = -1;  // the fighter slot asked for (0..3), -1: the next free one
};
struct Refuse {
    std::string reason;
};
struct Welcome {
    uint8_t slot = 0;
};
struct LobbyPeer {
    uint8_t slot = 0;
    uint16_t rttMs = 0;  // 0xFFFF: not measured yet
    std::string name;
};
struct Lobby {
    uint8_t hostSlot = 0;          // among the peers
    std::vector<LobbyPeer> peers;  // at most kSlots, distinct slots
};
struct Start {
    uint8_t delay = 1;                      // 1..kMaxDelay
    uint8_t active = 0;                     // slots in play, bit per slot
    uint8_t hostSlot = 0;                   // in active
    uint32_t clock = 0;                     // the game clock at frame 0
    uint8_t tod = 0;                        // time-of-day seconds at that clock, 0..59
    uint16_t rttMs = 0;                     // the round trip the delay covers
    std::array<std::string, kSlots> names;  // empty for slots not in play
};
struct File {
    std::string name;
    bool found = false;
    std::string bytes;  // empty when not found
};
struct Input {
    uint32_t frame = 0;
    uint32_t bits = 0;
};
struct Frame {
    uint32_t frame = 0;
    uint8_t active = 0;
    std::array<uint32_t, kSlots> bits{};  // 0 for slots not in active
};
struct Hash {
    uint32_t frame = 0;
    uint64_t hash = 0;
};
struct Desync {
    uint32_t frame = 0;
};
struct Left {
    uint8_t slot = 0;
    uint8_t timedOut = 0;  // 0 or 1
    uint32_t frame = 0;    // its input ends before this frame
};
struct End {
    uint32_t frame = 0;  // the frames the host presented
};
struct Waiting {
    uint8_t slots = 0;  // bit per slot; 0: no longer waiting
};
struct Ping {
    uint32_t stamp = 0;
};
struct Pong {
    uint32_t stamp = 0;
};

using Message = std::variant<Hello, Refuse, Welcome, Lobby, Start, File, Input, Frame, Hash, Desync,
                             Left, End, Waiting, Ping, Pong>;

std::string Encode(const Message& message);
// False (out unspecified) unless data is exactly one well-formed message.
bool Decode(const uint8_t* data, size_t size, Message& out);
inline bool Decode(const std::string& bytes, Message& out) {
    return Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

// Text that may travel: printable ASCII only, at most max bytes.
bool PlainText(const std::string& text, size_t max);
// A session code: 4 to kMaxCode letters and digits; compared without case.
bool ValidCode(const std::string& code);
bool SameCode(const std::string& a, const std::string& b);

}  // namespace net
