/*
 * Turns session messages into bytes and back. A message is a kind byte, the Message variant's
 * index plus 1, followed by that type's fields: little-endian integers, text with a one-byte
 * length and blobs with a two-byte length. Encode writes the kind and dispatches to the matching
 * Put. Decode bounds the size and has GetKind find the matching Get, which checks each field's
 * range and fails unless every byte was used. PlainText, ValidCode and SameCode check and compare
 * the texts that arrive.
 */
#include "net/protocol.h"

#include <cctype>
#include <type_traits>

namespace net {

namespace {

// The first bytes of a hello: whatever the protocol, a host knows a guest of this game by them.
constexpr char kMagic[4] = {'A', 'T', 'S', 'L'};

class Writer {
public:
    // Little-endian throughout: U16 of 0x1234 writes 0x34, then 0x12.
    void U8(uint32_t v) { out_.push_back(static_cast<char>(v & 0xFF)); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    // Short text: a length byte, then the bytes.
    void Text(const std::string& s) {
        U8(static_cast<uint32_t>(s.size()));
        out_ += s;
    }
    void Bytes(const std::string& s) {
        U16(static_cast<uint32_t>(s.size()));
        out_ += s;
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

class Reader {
public:
    // Each read fails without moving past end_, and one failed field fails the whole message.
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool U8(uint8_t& v) {
        if (end_ - p_ < 1) return false;
        v = *p_++;
        return true;
    }
    bool U16(uint16_t& v) {
        uint8_t a = 0, b = 0;
        if (!U8(a) || !U8(b)) return false;
        v = static_cast<uint16_t>(a | (b << 8));
        return true;
    }
    bool U32(uint32_t& v) {
        uint16_t a = 0, b = 0;
        if (!U16(a) || !U16(b)) return false;
        v = a | (static_cast<uint32_t>(b) << 16);
        return true;
    }
    bool U64(uint64_t& v) {
        uint32_t a = 0, b = 0;
        if (!U32(a) || !U32(b)) return false;
        v = a | (static_cast<uint64_t>(b) << 32);
        return true;
    }
    // Printable text of at most max bytes.
    bool Text(std::string& s, size_t max) {
        uint8_t n = 0;
        // Rejects a length over max, a length larger than the bytes left, and any non-printable
        // byte.
        if (!U8(n) || n > max || end_ - p_ < n) return false;
        s.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return PlainText(s, max);
    }
    bool Bytes(std::string& s, size_t max) {
        uint16_t n = 0;
        if (!U16(n) || n > max || end_ - p_ < n) return false;
        s.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return true;
    }
    // Frame numbers above kMaxFrame, slots of kSlots or more, and masks with any bit at kSlots or
    // above are refused as they are read.
    bool Frame(uint32_t& v) { return U32(v) && v <= kMaxFrame; }
    bool Slot(uint8_t& v) { return U8(v) && v < kSlots; }
    bool Mask(uint8_t& v) { return U8(v) && v < (1u << kSlots); }
    bool AtEnd() const { return p_ == end_; }
    // Lets a message whose remainder cannot be read still pass the AtEnd check.
    void SkipRest() { p_ = end_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

void Put(Writer& w, const Hello& m) {
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    w.U16(m.protocol);
    w.Text(m.build);
    w.Text(m.code);
    w.Text(m.name);
    // A slot of -1 becomes 0xFF as a byte, and Get turns 0xFF back into -1.
    w.U8(static_cast<uint8_t>(m.slot));
}
void Put(Writer& w, const Refuse& m) { w.Bytes(m.reason); }
void Put(Writer& w, const Welcome& m) { w.U8(m.slot); }
void Put(Writer& w, const Lobby& m) {
    w.U8(m.hostSlot);
    // The peer count is one byte, and each peer follows as slot, round trip and name.
    w.U8(static_cast<uint32_t>(m.peers.size()));
    for (const LobbyPeer& p : m.peers) {
        w.U8(p.slot);
        w.U16(p.rttMs);
        w.Text(p.name);
    }
}
void Put(Writer& w, const Start& m) {
    w.U8(m.delay);
    w.U8(m.active);
    w.U8(m.hostSlot);
    w.U32(m.clock);
    w.U8(m.tod);
    w.U16(m.rttMs);
    for (const std::string& n : m.names) w.Text(n);
}
void Put(Writer& w, const File& m) {
    w.Text(m.name);
    w.U8(m.found ? 1 : 0);
    w.Bytes(m.bytes);
}
void Put(Writer& w, const Input& m) {
    w.U32(m.frame);
    w.U32(m.bits);
}
void Put(Writer& w, const Frame& m) {
    w.U32(m.frame);
    w.U8(m.active);
    for (uint32_t b : m.bits) w.U32(b);
}
void Put(Writer& w, const Hash& m) {
    w.U32(m.frame);
    w.U64(m.hash);
}
void Put(Writer& w, const Desync& m) { w.U32(m.frame); }
void Put(Writer& w, const Left& m) {
    w.U8(m.slot);
    w.U8(m.timedOut);
    w.U32(m.frame);
}
void Put(Writer& w, const End& m) { w.U32(m.frame); }
void Put(Writer& w, const Waiting& m) { w.U8(m.slots); }
void Put(Writer& w, const Ping& m) { w.U32(m.stamp); }
void Put(Writer& w, const Pong& m) { w.U32(m.stamp); }

bool Get(Reader& r, Hello& m) {
    for (char c : kMagic) {
        uint8_t b = 0;
        if (!r.U8(b) || b != static_cast<uint8_t>(c)) return false;
    }
    if (!r.U16(m.protocol) || !r.Text(m.build, kMaxBuild)) return false;
    // Another protocol: its build is all that can be read, to name it in the refusal.
    if (m.protocol != kProtocolVersion) {
        r.SkipRest();
        return true;
    }
    uint8_t slot = 0;
    if (!r.Text(m.code, kMaxCode) || !r.Text(m.name, kMaxName) || !r.U8(slot)) return false;
    if (slot != 0xFF && slot >= kSlots) return false;
    m.slot = slot == 0xFF ? -1 : static_cast<int>(slot);
    // Any bytes after the slot make the hello invalid.
    return r.AtEnd();
}
bool Get(Reader& r, Refuse& m) {
    return r.Bytes(m.reason, kMaxReason) && PlainText(m.reason, kMaxReason);
}
bool Get(Reader& r, Welcome& m) { return r.Slot(m.slot); }
bool Get(Reader& r, Lobby& m) {
    uint8_t n = 0;
    // At most kSlots peers are accepted.
    if (!r.Slot(m.hostSlot) || !r.U8(n) || n > kSlots) return false;
    unsigned seen = 0;
    m.peers.resize(n);
    for (LobbyPeer& p : m.peers) {
        if (!r.Slot(p.slot) || !r.U16(p.rttMs) || !r.Text(p.name, kMaxName)) return false;
        // A slot named twice fails, and so does a list without the host; for example, peers in
        // slots 0 and 2 with host slot 1 are rejected.
        if (seen & (1u << p.slot)) return false;
        seen |= 1u << p.slot;
    }
    return (seen & (1u << m.hostSlot)) != 0;
}
bool Get(Reader& r, Start& m) {
    // The delay must lie in 1..kMaxDelay, the host's slot must be active and the time of day must
    // lie in 0..59.
    if (!r.U8(m.delay) || m.delay < 1 || m.delay > kMaxDelay) return false;
    if (!r.Mask(m.active) || !r.Slot(m.hostSlot) || !(m.active & (1u << m.hostSlot))) return false;
    if (!r.U32(m.clock) || !r.U8(m.tod) || m.tod > 59 || !r.U16(m.rttMs)) return false;
    for (int s = 0; s < kSlots; ++s) {
        if (!r.Text(m.names[s], kMaxName)) return false;
        // A slot in play has a name; one out of play has none.
        if (m.names[s].empty() == static_cast<bool>(m.active & (1u << s))) return false;
    }
    return true;
}
bool Get(Reader& r, File& m) {
    uint8_t found = 0;
    // The name must not be empty, and found must be 0 or 1.
    if (!r.Text(m.name, kMaxFileName) || m.name.empty() || !r.U8(found) || found > 1) return false;
    m.found = found == 1;
    // Bytes are allowed only when the file was found.
    return r.Bytes(m.bytes, kMaxFileBytes) && (m.found || m.bytes.empty());
}
bool Get(Reader& r, Input& m) { return r.Frame(m.frame) && r.U32(m.bits); }
bool Get(Reader& r, Frame& m) {
    if (!r.Frame(m.frame) || !r.Mask(m.active)) return false;
    for (int s = 0; s < kSlots; ++s) {
        if (!r.U32(m.bits[s])) return false;
        // Every slot's word is sent, and each inactive slot's word must be 0.
        if (!(m.active & (1u << s)) && m.bits[s] != 0) return false;
    }
    return true;
}
bool Get(Reader& r, Hash& m) { return r.Frame(m.frame) && r.U64(m.hash); }
bool Get(Reader& r, Desync& m) { return r.Frame(m.frame); }
bool Get(Reader& r, Left& m) {
    return r.Slot(m.slot) && r.U8(m.timedOut) && m.timedOut <= 1 && r.Frame(m.frame);
}
bool Get(Reader& r, End& m) { return r.Frame(m.frame); }
bool Get(Reader& r, Waiting& m) { return r.Mask(m.slots); }
bool Get(Reader& r, Ping& m) { return r.U32(m.stamp); }
bool Get(Reader& r, Pong& m) { return r.U32(m.stamp); }

// Ties each Kind number to the alternative at index Kind minus 1, checked here at Pong.
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<size_t>(Kind::Pong) - 1, Message>, Pong>,
    "Kind numbers the alternatives of Message from 1");

// The message of kind k read into out.
template <size_t I = 0>
bool GetKind(uint8_t kind, Reader& r, Message& out) {
    // A kind of 0, or one past the last alternative, falls through to here and fails.
    if constexpr (I == std::variant_size_v<Message>) {
        return false;
    } else {
        // Steps through the alternatives at compile time; for example, kind 3 is read as
        // alternative 2.
        if (kind != I + 1) return GetKind<I + 1>(kind, r, out);
        std::variant_alternative_t<I, Message> m{};
        // out changes only when the whole message is valid.
        if (!Get(r, m) || !r.AtEnd()) return false;
        out = std::move(m);
        return true;
    }
}

}  // namespace

std::string Encode(const Message& message) {
    Writer w;
    // The kind byte is the variant index plus 1, which GetKind maps back.
    w.U8(static_cast<uint32_t>(message.index() + 1));
    std::visit([&](const auto& m) { Put(w, m); }, message);
    return w.Take();
}

bool Decode(const uint8_t* data, size_t size, Message& out) {
    // Messages that are empty or longer than kMaxMessage are refused before their kind is read.
    if (!data || size < 1 || size > kMaxMessage) return false;
    Reader r(data + 1, size - 1);
    return GetKind(data[0], r, out);
}

bool PlainText(const std::string& text, size_t max) {
    if (text.size() > max) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

bool ValidCode(const std::string& code) {
    // Takes 4 to kMaxCode letters or digits.
    if (code.size() < 4 || code.size() > kMaxCode) return false;
    for (unsigned char c : code)
        if (!std::isalnum(c)) return false;
    return true;
}

// Compares without regard to case, so "ab12" matches "AB12"; only a difference in length returns
// early.
bool SameCode(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // Every byte is looked at, whatever the first difference.
    unsigned diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned>(std::toupper(static_cast<unsigned char>(a[i])) ^
                                      std::toupper(static_cast<unsigned char>(b[i])));
    return diff == 0;
}

}  // namespace net
