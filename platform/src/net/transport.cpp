/*
 * Wraps one ENet host that has one channel and reliable packets. Listen makes a host bound to
 * every address with room for maxPeers peers. Connect makes a one-peer host and starts connecting,
 * so its link is only up once Poll reports Connect. Poll turns each ENet event into an Event whose
 * peer id is the peer's index in the host's peer array, and Send, Disconnect, Drop and Address
 * look peers up by that same index. The byte counters fold ENet's running totals into this end's
 * own 64-bit sums.
 */
#include "net/transport.h"

#include <enet/enet.h>

#include "net/protocol.h"

namespace net {

namespace {

// enet_initialize runs once, on the first call, and its result answers every later Listen and
// Connect.
bool Initialized() {
    static const bool ok = enet_initialize() == 0;
    return ok;
}

// The word a disconnect carries when the peer leaves of its own will.
constexpr enet_uint32 kGoodbye = 1;

// Called for the guest's peer as soon as it exists and for each host peer at its Connect event, so
// both ends drop a silent peer after the same time.
void LimitPeer(ENetPeer* peer) {
    // Dropped after kTimeoutMs without an answer, whatever the round trip.
    enet_peer_timeout(peer, 0, kTimeoutMs, kTimeoutMs);
}

}  // namespace

std::unique_ptr<Transport> Transport::Listen(uint16_t port, int maxPeers, std::string& error) {
    if (!Initialized()) {
        error = "the network library could not start";
        return nullptr;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // One channel; the two zeros leave incoming and outgoing bandwidth unlimited, so ENet does not
    // throttle by them.
    ENetHost* host = enet_host_create(&address, static_cast<size_t>(maxPeers), 1, 0, 0);
    if (!host) {
        error = "cannot listen on UDP port " + std::to_string(port) + " (is it in use?)";
        return nullptr;
    }
    // ENet refuses packets larger than kMaxMessage, both when sending and when receiving.
    host->maximumPacketSize = kMaxMessage;
    return std::unique_ptr<Transport>(new Transport(host));
}

std::unique_ptr<Transport> Transport::Connect(const std::string& name, uint16_t port,
                                              std::string& error) {
    if (!Initialized()) {
        error = "the network library could not start";
        return nullptr;
    }
    ENetAddress address{};
    // A name that cannot be resolved ends the call here, before any socket is opened.
    if (enet_address_set_host(&address, name.c_str()) != 0) {
        error = "cannot find the host '" + name + "'";
        return nullptr;
    }
    address.port = port;
    // No address: the system picks the local port. One peer: the host.
    ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host) {
        error = "cannot open a UDP socket";
        return nullptr;
    }
    host->maximumPacketSize = kMaxMessage;
    // On failure the host made just above is destroyed, so nothing is left open.
    ENetPeer* peer = enet_host_connect(host, &address, 1, 0);
    if (!peer) {
        enet_host_destroy(host);
        error = "cannot connect to " + name;
        return nullptr;
    }
    LimitPeer(peer);
    return std::unique_ptr<Transport>(new Transport(host));
}

Transport::~Transport() {
    // What is queued goes out once before the socket closes; nothing waits for it to be
    // acknowledged.
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

uint16_t Transport::Port() const {
    ENetAddress address{};
    // Port 0 lets the system choose, so the socket is asked for the port it actually bound. If it
    // cannot say, the requested port is returned.
    if (enet_socket_get_address(host_->socket, &address) != 0) return host_->address.port;
    return address.port;
}

ENetPeer* Transport::Peer(PeerId id) const {
    // Ids outside the peer array, such as -1, give nullptr, and every caller then does nothing or
    // answers "?".
    if (id < 0 || static_cast<size_t>(id) >= host_->peerCount) return nullptr;
    return &host_->peers[id];
}

bool Transport::Poll(Event& event, uint32_t waitMs) {
    ENetEvent e{};
    // A negative result, which is an error, is treated like no event.
    const int got = enet_host_service(host_, &e, waitMs);
    if (got <= 0) return false;
    // The id is the peer's slot in host_->peers. It stays fixed for one connection, and ENet may
    // reuse the slot later.
    event.peer = static_cast<PeerId>(e.peer - host_->peers);
    event.data.clear();
    event.goodbye = false;
    switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            event.type = Event::Type::Connect;
            LimitPeer(e.peer);
            return true;
        case ENET_EVENT_TYPE_RECEIVE:
            event.type = Event::Type::Receive;
            event.data.assign(reinterpret_cast<const char*>(e.packet->data), e.packet->dataLength);
            // The bytes are copied into the event before ENet's packet is freed.
            enet_packet_destroy(e.packet);
            return true;
        case ENET_EVENT_TYPE_DISCONNECT:
            event.type = Event::Type::Disconnect;
            // Only a disconnect carrying kGoodbye counts as a goodbye. A timeout or a reset
            // carries other data.
            event.goodbye = e.data == kGoodbye;
            return true;
        case ENET_EVENT_TYPE_NONE: break;
    }
    return false;
}

void Transport::Send(PeerId id, const std::string& bytes) {
    ENetPeer* peer = Peer(id);
    // A peer that is not yet connected, or is already disconnecting, gets nothing, and the bytes
    // are silently dropped.
    if (!peer || peer->state != ENET_PEER_STATE_CONNECTED) return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes no ownership of a packet it refuses, such as one over kMaxMessage, so that packet
    // is freed here.
    if (packet && enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

void Transport::Flush() { enet_host_flush(host_); }

void Transport::Disconnect(PeerId id) {
    if (ENetPeer* peer = Peer(id)) enet_peer_disconnect_later(peer, kGoodbye);
}

void Transport::Drop(PeerId id) {
    // A reset sends no notice to the peer and raises no Disconnect event here.
    if (ENetPeer* peer = Peer(id)) enet_peer_reset(peer);
}

std::string Transport::Address(PeerId id) const {
    ENetPeer* peer = Peer(id);
    if (!peer) return "?";
    char text[64] = "?";
    enet_address_get_host_ip(&peer->address, text, sizeof text);
    return std::string(text) + ":" + std::to_string(peer->address.port);
}

uint64_t Transport::BytesSent() {
    // ENet's counter is zeroed after each read and added into sent_, so the total is kept in 64
    // bits rather than in ENet's own counter.
    sent_ += host_->totalSentData;
    host_->totalSentData = 0;
    return sent_;
}

uint64_t Transport::BytesReceived() {
    received_ += host_->totalReceivedData;
    host_->totalReceivedData = 0;
    return received_;
}

}  // namespace net
