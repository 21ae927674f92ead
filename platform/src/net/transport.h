// Reliable, ordered datagrams between the host and its guests, over ENet. One channel; every
// message goes reliably. Nothing here reads a message: the session does (protocol.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// ENet's own struct tags, declared ahead so that its header stays in transport.cpp.
struct _ENetHost;  // NOLINT(bugprone-reserved-identifier)
struct _ENetPeer;  // NOLINT(bugprone-reserved-identifier)

namespace net {

// A peer of this end, valid from its Connect event to its Disconnect event.
using PeerId = int;

struct Event {
    enum class Type { Connect, Receive, Disconnect } type = Type::Connect;
    PeerId peer = -1;
    std::string data;      // Receive
    bool goodbye = false;  // Disconnect: the peer said goodbye (else it timed out or was refused)
};

class Transport {
public:
    // The host's end: listens on port (0: one the system picks) on every address.
    static std::unique_ptr<Transport> Listen(uint16_t port, int maxPeers, std::string& error);
    // A guest's end: starts connecting to name:port (a host name or address); Connect (or
    // Disconnect) follows.
    static std::unique_ptr<Transport> Connect(const std::string& name, uint16_t port,
                                              std::string& error);
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // The port this end listens on.
    uint16_t Port() const;
    // Sends what is queued, then waits up to waitMs for one event. False: none came.
    bool Poll(Event& event, uint32_t waitMs);
    // Queued; sent at the next Poll or Flush.
    void Send(PeerId id, const std::string& bytes);
    void Flush();
    // Asks the peer to disconnect, saying goodbye, once what is queued for it is sent; its
    // Disconnect event follows (or, once the timeout passes, comes by itself).
    void Disconnect(PeerId id);
    // Drops the peer at once, without a word to it and without an event.
    void Drop(PeerId id);
    // "address:port" of a peer, for messages.
    std::string Address(PeerId id) const;
    // Bytes handed to the network so far (ENet's own headers, acknowledgements and resends
    // included).
    uint64_t BytesSent();
    uint64_t BytesReceived();

private:
    explicit Transport(_ENetHost* host) : host_(host) {}
    _ENetPeer* Peer(PeerId id) const;
    _ENetHost* host_;
    uint64_t sent_ = 0, received_ = 0;
};

// A peer silent for this long has timed out.
inline constexpr uint32_t kTimeoutMs = 10000;

}  // namespace net
