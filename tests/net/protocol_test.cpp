// The session's messages: each reads back as written, and anything else is refused whole.
#include "net/protocol.h"

#include <gtest/gtest.h>

namespace net {
namespace {

// RoundTrip encodes m, decodes the bytes and returns what came back; a failed decode or a
// different alternative records a failure and returns a default T, so the caller's own checks
// still run instead of std::get throwing.
template <typename T>
T RoundTrip(const T& m) {
    Message out;
    EXPECT_TRUE(Decode(Encode(m), out));
    EXPECT_TRUE(std::holds_alternative<T>(out));
    return std::holds_alternative<T>(out) ? std::get<T>(out) : T{};
}

TEST(NetProtocol, EveryMessageReadsBackAsWritten) {
    Hello h;
    h.build = "aerotussle 0.1";
    h.code = "K7QF2M";
    h.name = "ann";
    h.slot = 2;
    const Hello h2 = RoundTrip(h);
    EXPECT_EQ(h2.build, h.build);
    EXPECT_EQ(h2.code, h.code);
    EXPECT_EQ(h2.name, h.name);
    EXPECT_EQ(h2.slot, 2);
    // A negative slot must survive the trip as well, so the hello's slot keeps its sign on the
    // wire.
    h.slot = -1;
    EXPECT_EQ(RoundTrip(h).slot, -1);

    Start s;
    s.delay = 3;
    s.active = 0b1011;
    s.hostSlot = 1;
    s.clock = 0xDEADBEEF;
    s.tod = 59;
    // Bit 2 of active 0b1011 is clear, so the empty name belongs to a slot out of play; the
    // refusal case below shows an empty name for a slot in play is refused.
    s.names = {"a", "b", "", "d"};
    const Start s2 = RoundTrip(s);
    EXPECT_EQ(s2.delay, 3);
    EXPECT_EQ(s2.active, 0b1011);
    EXPECT_EQ(s2.hostSlot, 1);
    EXPECT_EQ(s2.clock, 0xDEADBEEFu);
    EXPECT_EQ(s2.names, s.names);

    Frame f;
    // kMaxFrame itself must read back; one past it is refused below.
    f.frame = kMaxFrame;
    f.active = 0b0101;
    // The words for slots 1 and 3 are zero because active 0b0101 puts only slots 0 and 2 in play;
    // a nonzero word there is refused below.
    f.bits = {0x3FFFFFFF, 0, 0x3F, 0};
    const Frame f2 = RoundTrip(f);
    EXPECT_EQ(f2.frame, kMaxFrame);
    EXPECT_EQ(f2.bits, f.bits);

    File file;
    file.name = "Config.UAC";
    file.found = true;
    // The length 10 keeps the embedded NUL and the 0xff byte, so file bytes must be carried by
    // their length and not as a C string.
    file.bytes = std::string("3\r\n0.9\r\n\0\xff", 10);
    EXPECT_EQ(RoundTrip(file).bytes, file.bytes);

    Lobby lobby;
    lobby.hostSlot = 1;
    // The host's own slot 1 is among the peers, which the refusal case "a lobby without its host"
    // requires.
    lobby.peers = {{1, 0xFFFF, "host"}, {3, 42, "guest"}};
    EXPECT_EQ(RoundTrip(lobby).peers[1].rttMs, 42);

    EXPECT_EQ(RoundTrip(Hash{90, 0x0123456789ABCDEFull}).hash, 0x0123456789ABCDEFull);
    EXPECT_EQ(RoundTrip(Input{7, 0x155}).bits, 0x155u);
    EXPECT_EQ(RoundTrip(Left{3, 1, 77}).frame, 77u);
    EXPECT_EQ(RoundTrip(Refuse{"wrong session code"}).reason, "wrong session code");
}

// A hello from another protocol still names its build, whatever follows it.
TEST(NetProtocol, HelloOfAnotherProtocolNamesItsBuild) {
    Hello h;
    h.protocol = kProtocolVersion + 1;
    h.build = "aerotussle 9.9";
    std::string bytes = Encode(h);
    // Unlike "a byte too many" for a frame, bytes after a hello of another protocol are not
    // refused, so this build can still read the other side's build string.
    bytes += "layout of a later protocol";
    Message out;
    ASSERT_TRUE(Decode(bytes, out));
    EXPECT_EQ(std::get<Hello>(out).protocol, kProtocolVersion + 1);
    EXPECT_EQ(std::get<Hello>(out).build, "aerotussle 9.9");
}

// Each int becomes one char, for datagrams made by hand.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
}

TEST(NetProtocol, RefusesWhatIsNotExactlyAMessage) {
    Start start;
    start.active = 1;
    start.names = {"h", "", "", ""};
    Frame frame;
    frame.active = 1;
    Hello hello;
    hello.build = "b";
    hello.code = "ABCD";
    const std::string goodStart = Encode(start), goodFrame = Encode(frame);
    // The cases below splice single bytes into good encodings: byte 0 is the kind, a Start's delay
    // is byte 1, its host slot byte 3 and its time of day byte 8, and a hello's slot is its last
    // byte.
    const std::string goodHello = Encode(hello);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"kind 0", Bytes({0})},
        {"an unknown kind", Bytes({99, 0, 0, 0, 0})},
        {"a cut message", goodFrame.substr(0, goodFrame.size() - 1)},
        {"a byte too many", goodFrame + "x"},
        {"a frame past the last", Encode(Input{kMaxFrame, 0}).replace(4, 1, "\xff")},
        {"a delay of 0", goodStart.substr(0, 1) + '\0' + goodStart.substr(2)},
        {"a delay above the most",
         goodStart.substr(0, 1) + char(kMaxDelay + 1) + goodStart.substr(2)},
        {"the host out of play", goodStart.substr(0, 3) + '\1' + goodStart.substr(4)},
        {"a time of day of 60", goodStart.substr(0, 8) + char(60) + goodStart.substr(9)},
        {"a slot in play without a name",
         [&] {
             // Active 3 puts slot 1 in play, but start.names[1] is empty.
             Start s = start;
             s.active = 3;
             return Encode(s);
         }()},
        {"input for a slot out of play",
         [&] {
             // frame.active is 1, so slot 2 is out of play and any bit there is refused.
             Frame f = frame;
             f.bits[2] = 1;
             return Encode(f);
         }()},
        {"a welcome to slot 4", Encode(Welcome{4})},
        {"a slot asked for out of range", goodHello.substr(0, goodHello.size() - 1) + '\x04'},
        {"a control character in a name",
         [&] {
             // The name holds an escape character, 0x1b.
             Hello h = hello;
             h.name = "a\x1b[2J";
             return Encode(h);
         }()},
        {"a hello without its magic", Bytes({1, 'X', 'T', 'S', 'L', 1, 0, 0})},
        {"a lobby naming a slot twice",
         [&] {
             // Both peers claim slot 0.
             Lobby l;
             l.peers = {{0, 1, "a"}, {0, 2, "b"}};
             return Encode(l);
         }()},
        {"a lobby without its host",
         [&] {
             // hostSlot is 2 while the only peer listed is slot 0.
             Lobby l;
             l.hostSlot = 2;
             l.peers = {{0, 1, "a"}};
             return Encode(l);
         }()},
        {"bytes of a missing file",
         [&] {
             // found keeps its default of false while bytes is not empty.
             File f;
             f.name = "Config.UAC";
             f.bytes = "x";
             return Encode(f);
         }()},
        {"a file without a name", Encode(File{})},
        {"a text longer than it says", Bytes({2, 5, 'a', 'b'})},
        {"a datagram above the largest message", std::string(kMaxMessage + 1, '\x07')},
    };
    // Every case must fail on its own; c.what names the one that did not.
    for (const Case& c : cases) {
        Message out;
        EXPECT_FALSE(Decode(c.bytes, out)) << c.what;
    }
}

// Bits 0 to 5 and 10 to 21 are a guest's word; bit 6 is refused for a guest, bit 28 passes only
// with the second argument true, and bit 30 is refused even then.
TEST(NetProtocol, InputWordsOfGuestsCarryNoMenuKeys) {
    EXPECT_TRUE(ValidInputWord(0x3F | (0xFFF << 10), false));
    EXPECT_FALSE(ValidInputWord(1u << 6, false));   // Esc held
    EXPECT_FALSE(ValidInputWord(1u << 28, false));  // Ctrl pressed
    EXPECT_TRUE(ValidInputWord(1u << 28, true));
    EXPECT_FALSE(ValidInputWord(1u << 30, true));  // no such button
}

// Codes compare without regard to case but over their whole length, so a code with one extra
// letter differs; a space, three characters or more than kMaxCode are refused.
TEST(NetProtocol, SessionCodes) {
    EXPECT_TRUE(ValidCode("K7QF2M"));
    EXPECT_FALSE(ValidCode("K7Q"));
    EXPECT_FALSE(ValidCode("K7Q F2M"));
    EXPECT_FALSE(ValidCode(std::string(kMaxCode + 1, 'A')));
    EXPECT_TRUE(SameCode("k7qf2m", "K7QF2M"));
    EXPECT_FALSE(SameCode("K7QF2M", "K7QF2N"));
    EXPECT_FALSE(SameCode("K7QF2M", "K7QF2MM"));
}

}  // namespace
}  // namespace net
