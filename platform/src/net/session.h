// One end of an online session: the host or a guest. It knows peers, fighter slots, frames and
// hashes; it knows nothing of the game or the devices (the lockstep journal joins the two).
//
// The host admits guests that give the session code and run the same build and protocol, gives
// each a fighter slot, measures round trips, and starts the session with an input delay chosen
// from them. From then on every peer sends its input for frame F + delay while it starts frame
// F; the host, once it holds every peer's input for a frame, sends the whole set to everyone.
// Frames below the delay have no input. Every peer sends the state hash of every
// kHashEvery-th frame; the host compares each guest's with its own and sends its own to the
// guests, who compare too: any difference ends the session everywhere.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol.h"
#include "net/transport.h"

namespace net {

inline constexpr uint32_t kHashEvery = 30;
// The frame the delay is reckoned in: a frame at the default frame wait.
inline constexpr uint32_t kNominalFrameMs = 60;
inline constexpr uint16_t kDefaultPort = 28710;
// A frame waited for this long names the peers it waits for.
inline constexpr uint32_t kWaitingNoticeMs = 500;

// The input delay for the longest round trip among the guests: the frames that cover the
// round trip and a little jitter, 1 to kMaxDelay.
int DelayFor(uint32_t rttMs);
// A new session code: six letters and digits that are hard to mistake for one another.
std::string NewCode();

struct SessionOptions {
    bool host = false;
    std::string address;  // join: the host's name or address
    uint16_t port = kDefaultPort;
    std::string code;  // host: "" = a new one; join: the one to give
    std::string build;
    std::string name;
    int slot = -1;  // the fighter slot to play, -1: the next free one
};

struct PeerInfo {
    int slot = -1;
    std::string name;
    int rttMs = -1;  // -1: not measured yet (and for the host itself)
    bool me = false;
    bool host = false;
};

class Session {
public:
    enum class State { Joining, Lobby, Running, Ended, Lost, Refused, Desynced };

    static std::unique_ptr<Session> Open(const SessionOptions& options, std::string& error);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool IsHost() const { return host_; }
    const std::string& Code() const { return code_; }
    uint16_t Port() const { return transport_->Port(); }
    State GetState() const { return state_; }
    int MySlot() const { return mySlot_; }
    // Why the session is over (Lost, Refused).
    const std::string& Reason() const { return reason_; }
    // Ended: the frames the host presented. Desynced: the frame whose hashes differ.
    uint32_t EndFrame() const { return endFrame_; }
    uint32_t DesyncFrame() const { return desyncFrame_; }

    // Sends what is queued and handles what comes, waiting up to waitMs for the first message.
    void Service(uint32_t waitMs);
    // Lines for the player about the session (joins, leaves, refusals), each once.
    std::vector<std::string> TakeNotices();

    // ---- Lobby
    std::vector<PeerInfo> Peers() const;
    // Host: every admitted guest's round trip is measured, so the session can start.
    bool Ready() const;
    // Host: starts the session with the game's clock and time of day at frame 0. False with
    // the reason when it cannot start yet.
    bool Begin(uint32_t clock, int tod, std::string& why);
    const Start& StartInfo() const { return start_; }
    std::string NameOf(int slot) const;

    // ---- Files the game reads: the host's, for everyone
    void OfferFile(const File& file);
    bool TakeFile(const std::string& name, File& out);

    // ---- Frames
    void SendInput(uint32_t frame, uint32_t bits);
    // The inputs of every peer for frame, once they are here. Frames are taken in order.
    bool TakeFrame(uint32_t frame, Frame& out);
    // The slots whose input the host has waited for longer than kWaitingNoticeMs.
    uint8_t WaitingFor() const { return waiting_; }
    void SendHash(uint32_t frame, uint64_t hash);

    // The local game ends after `frame` frames: the host ends the session for everyone, a
    // guest leaves it. Waits briefly for the goodbyes to go out.
    void Leave(uint32_t frame);

    // Messages refused (malformed, unexpected, out of the frame window, from a stranger).
    uint64_t Dropped() const { return dropped_; }
    uint64_t BytesSent() { return transport_->BytesSent(); }
    uint64_t BytesReceived() { return transport_->BytesReceived(); }
    // The median round trip to the host (guest) or the longest of the guests' (host), -1
    // before one is measured.
    int RoundTripMs() const;

private:
    struct Remote {
        bool admitted = false;
        int slot = -1;
        std::string name;
        uint32_t since = 0;  // connected, or last heard from
        std::deque<uint32_t> rtts;
        uint32_t nextInput = 0;  // the frame its next input must be for
    };
    struct Slot {
        bool taken = false;   // a peer plays it (or played it, once started)
        bool active = false;  // its input still counts
        PeerId peer = -1;     // -1: the host itself
        std::string name;
        std::deque<uint32_t> inputs;  // host: from frame nextSet_ on
        int rttMs = -1;               // guest, in the lobby: the host's view of it
        bool host = false;            // guest: the host's slot
    };

    Session(bool host, std::unique_ptr<Transport> transport) noexcept;
    uint32_t Now() const;
    void Handle(const Event& event);
    void HostReceive(PeerId peer, const Message& message);
    void GuestReceive(const Message& message);
    void Admit(PeerId peer, const Hello& hello);
    void Refuse(PeerId peer, const std::string& reason);
    void PeerGone(PeerId peer, bool timedOut);
    void Drop() { ++dropped_; }
    void Broadcast(const Message& message);
    void SendTo(PeerId peer, const Message& message);
    void SendLobby();
    // Host: every frame whose inputs are all here becomes a set.
    void Advance();
    // Another peer's hash (from: its slot, or -1 for the host's).
    void TheirHash(const Hash& hash, int from);
    void CompareHash(uint32_t frame, uint64_t theirs, uint64_t mine);
    void Desynced(uint32_t frame);
    uint8_t ActiveMask() const;
    void Notice(const std::string& line) { notices_.push_back(line); }
    void Pings();
    void Watchdog();

    bool host_;
    std::unique_ptr<Transport> transport_;
    State state_;
    std::string code_, build_, name_, reason_;
    int mySlot_ = -1;
    uint32_t endFrame_ = 0, desyncFrame_ = 0;
    Start start_;
    std::vector<std::string> notices_;
    uint64_t dropped_ = 0;
    std::map<std::string, File> files_;

    // Host
    std::map<PeerId, Remote> remotes_;
    Slot slots_[kSlots];
    uint32_t nextSet_ = 0;        // the next frame to make a set of
    uint32_t completeSince_ = 0;  // when the last set was made (or the session started)
    uint8_t waiting_ = 0;
    uint32_t lastPing_ = 0, lastLobby_ = 0;
    bool lobbyChanged_ = false;

    // Both: sets made or received, from frame setsFrom_ on; hashes by frame.
    std::deque<Frame> sets_;
    uint32_t setsFrom_ = 0;
    uint32_t received_ = 0;  // guest: sets up to this frame (exclusive) have come
    std::map<uint32_t, uint64_t> myHashes_;
    std::map<uint32_t, std::map<int, uint64_t>> theirHashes_;  // frame -> slot (or -1) -> hash

    // Guest
    PeerId hostPeer_ = -1;  // -1 once the host is gone
    bool reached_ = false;
    uint32_t heardFromHost_ = 0;
    std::deque<uint32_t> rtts_;
    std::string address_;
    SessionOptions options_;
};

}  // namespace net
