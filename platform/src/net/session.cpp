/*
 * Runs one side of an online session, host or guest, over a Transport. Service polls it and hands
 * each event to Handle, which decodes messages and routes them to HostReceive or GuestReceive; it
 * then sends pings, checks for silence and, on the host, refreshes the lobby and the waiting
 * notice. The host keeps a Remote per connection and an input queue per fighter slot, and Advance
 * turns a full row of queued inputs into a Frame that is broadcast to admitted guests and kept in
 * sets_. The game calls Begin on the host, then SendInput, TakeFrame and SendHash each frame, and
 * finally Leave. state_ goes from Joining or Lobby to Running and ends in Lost, Refused, Desynced
 * or Ended.
 */
#include "net/session.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace net {

namespace {

// The interval at which Pings sends a stamp. In the lobby the shorter interval quickly fills the
// round-trip samples that Ready needs before Begin.
constexpr uint32_t kLobbyPingMs = 250;  // round trips are measured often before the start
constexpr uint32_t kRunningPingMs = 1000;
// The host resends the lobby at least this often, and also at once whenever lobbyChanged_ is set.
constexpr uint32_t kLobbyEveryMs = 1000;
// A connection that has not said hello by then is let go.
constexpr uint32_t kHelloMs = 5000;
// Round trips kept per peer; the median of them counts.
constexpr size_t kRttSamples = 8;
// Hashes kept while the other side's may still come.
constexpr size_t kHashesKept = 64;
// The goodbyes of a leaving peer get this long to go out.
constexpr uint32_t kLeaveMs = 1000;
// Jitter the delay allows for beyond the round trip.
constexpr uint32_t kJitterMs = 15;

// Slots count from 0 in the code but are shown to people from 1, so slot 2 reads "fighter 3".
std::string Fighter(int slot) { return "fighter " + std::to_string(slot + 1); }

// Takes a copy, so sorting leaves the arrival order that AddSample relies on untouched. Returns -1
// when nothing has been measured. With an even count it takes the upper middle: {40, 10, 30, 20}
// sorts to {10, 20, 30, 40}, and index 2 gives 30.
int Median(std::deque<uint32_t> samples) {
    if (samples.empty()) return -1;
    std::sort(samples.begin(), samples.end());
    return static_cast<int>(samples[samples.size() / 2]);
}

// Keeps only the newest kRttSamples round trips; the ninth sample pushes out the oldest.
void AddSample(std::deque<uint32_t>& samples, uint32_t ms) {
    samples.push_back(ms);
    if (samples.size() > kRttSamples) samples.pop_front();
}

// Used in refusal reasons and in notices to tell two mismatched builds apart.
std::string BuildText(const std::string& build, uint16_t protocol) {
    return "'" + build + "' (protocol " + std::to_string(protocol) + ")";
}

}  // namespace

// Adds kJitterMs to the round trip and divides by kNominalFrameMs, rounding up, so the delay is
// the fewest whole frames that cover both. The result is clamped to 1..kMaxDelay: a zero round
// trip still gives at least 1 frame, and a round trip that would need more than kMaxDelay frames
// gets kMaxDelay.
int DelayFor(uint32_t rttMs) {
    const uint32_t frames = (rttMs + kJitterMs + kNominalFrameMs - 1) / kNominalFrameMs;
    return static_cast<int>(std::clamp<uint32_t>(frames, 1, kMaxDelay));
}

// Makes a six-character code for a host that was given none; six lies within the 4..kMaxCode range
// that ValidCode accepts.
std::string NewCode() {
    static constexpr char kLetters[] = "ACDEFGHJKMNPQRTUVWXY34679";
    std::random_device device;
    // sizeof counts the terminating zero, so the last index that holds a letter is sizeof - 2.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string code;
    for (int i = 0; i < 6; ++i) code.push_back(kLetters[pick(device)]);
    return code;
}

// A host starts in its own lobby. A guest stays Joining until the host answers its Hello with
// Welcome or Refuse.
Session::Session(bool host, std::unique_ptr<Transport> transport) noexcept
    : host_(host), transport_(std::move(transport)), state_(host ? State::Lobby : State::Joining) {}

Session::~Session() = default;

// Checks every option before any transport is opened, so a bad option returns null with error set
// and nothing to close. A slot of -1 means any free fighter. A host given no code gets one from
// NewCode, while a guest must bring the host's code.
std::unique_ptr<Session> Session::Open(const SessionOptions& options, std::string& error) {
    if (options.slot < -1 || options.slot >= kSlots) {
        error = "--slot must be a fighter from 1 to " + std::to_string(kSlots);
        return nullptr;
    }
    if (!PlainText(options.name, kMaxName)) {
        error = "the name must be up to " + std::to_string(kMaxName) + " plain characters";
        return nullptr;
    }
    if (!options.code.empty() && !ValidCode(options.code)) {
        error = "a session code is 4 to " + std::to_string(kMaxCode) + " letters and digits";
        return nullptr;
    }
    if (!options.host && options.code.empty()) {
        error = "joining needs the session code the host printed (--code CODE)";
        return nullptr;
    }
    // Room for the guests and a few strangers knocking.
    std::unique_ptr<Transport> transport =
        options.host ? Transport::Listen(options.port, kSlots * 4, error)
                     : Transport::Connect(options.address, options.port, error);
    if (!transport) return nullptr;
    std::unique_ptr<Session> s(new Session(options.host, std::move(transport)));
    s->options_ = options;
    s->build_ = options.build;
    s->code_ = options.code.empty() ? NewCode() : options.code;
    // Used in a guest's reason text when the host cannot be reached or closes the connection.
    s->address_ = options.address + ":" + std::to_string(options.port);
    if (options.host) {
        // The host takes the fighter it asked for, or fighter 1, and marks that slot taken and
        // active at once, before any guest arrives.
        s->mySlot_ = options.slot >= 0 ? options.slot : 0;
        s->name_ = options.name.empty() ? "host" : options.name;
        Slot& mine = s->slots_[s->mySlot_];
        mine.taken = mine.active = true;
        mine.name = s->name_;
        // Makes the first Service call send a lobby.
        s->lobbyChanged_ = true;
    } else {
        s->name_ = options.name;
    }
    // Starts the guest's silence clock at opening time, so Watchdog measures from now rather than
    // from zero.
    s->heardFromHost_ = s->Now();
    return s;
}

// The steady clock in milliseconds, cut to 32 bits, so it wraps after about 49.7 days. Every check
// subtracts two stamps as unsigned values (Now() - since), which stays correct across a wrap as
// long as the real gap is under 2^32 ms.
uint32_t Session::Now() const {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Only the first Poll waits, for up to waitMs. Once an event arrives, the rest of the queue is
// drained with a zero wait. The order is: events, then pings and the watchdog, then the host's own
// duties, and finally one Flush that sends everything queued along the way.
void Session::Service(uint32_t waitMs) {
    Event event;
    uint32_t wait = waitMs;
    while (transport_->Poll(event, wait)) {
        Handle(event);
        wait = 0;
    }
    Pings();
    Watchdog();
    if (!host_) return;
    if (state_ == State::Lobby && (lobbyChanged_ || Now() - lastLobby_ >= kLobbyEveryMs))
        SendLobby();
    if (state_ == State::Running) {
        // One bit for each active slot whose input for frame nextSet_ has not yet arrived.
        uint8_t missing = 0;
        for (int s = 0; s < kSlots; ++s)
            if (slots_[s].active && slots_[s].inputs.empty()) missing |= 1u << s;
        // The waiting mask is raised only after kWaitingNoticeMs without a complete set, so short
        // gaps are not reported. A Waiting message goes out only when the mask changes, and a mask
        // of 0 clears it on the guests.
        const uint8_t waiting = Now() - completeSince_ >= kWaitingNoticeMs ? missing : 0;
        if (waiting != waiting_) {
            waiting_ = waiting;
            Broadcast(Waiting{waiting_});
        }
        // A guest that answers but sends no input holds everyone: it has timed out too.
        if (waiting && Now() - completeSince_ > kTimeoutMs) {
            // Collected first because PeerGone erases from remotes_ and calls Advance. Slots with
            // a negative peer are skipped.
            std::vector<PeerId> stuck;
            for (int s = 0; s < kSlots; ++s)
                if ((waiting & (1u << s)) && slots_[s].peer >= 0) stuck.push_back(slots_[s].peer);
            // Once PeerGone makes the slot inactive, Advance can publish the sets the stuck guest
            // was holding back.
            for (PeerId peer : stuck) {
                transport_->Drop(peer);
                PeerGone(peer, true);
            }
        }
    }
    transport_->Flush();
}

// Hands over the notices and leaves the list empty, so each notice is returned only once.
std::vector<std::string> Session::TakeNotices() {
    std::vector<std::string> out;
    out.swap(notices_);
    return out;
}

void Session::Handle(const Event& event) {
    switch (event.type) {
        case Event::Type::Connect:
            if (host_) {
                // Starts the hello clock for a new connection; Watchdog lets it go after kHelloMs
                // without a Hello.
                remotes_[event.peer].since = Now();
            } else if (state_ == State::Joining) {
                // The guest speaks first. Its Hello carries its build, code, name and the slot it
                // wants, and the host answers with Welcome or Refuse.
                hostPeer_ = event.peer;
                // If the link later drops while still Joining, this flag tells "cannot reach"
                // apart from "closed the connection".
                reached_ = true;
                Hello hello;
                hello.build = build_;
                hello.code = code_;
                hello.name = name_;
                hello.slot = options_.slot;
                SendTo(hostPeer_, hello);
            }
            return;
        case Event::Type::Disconnect:
            if (host_) {
                PeerGone(event.peer, !event.goodbye);
                return;
            }
            // Once the guest has a host connection, a disconnect from any other peer is ignored.
            if (event.peer != hostPeer_ && hostPeer_ >= 0) return;
            hostPeer_ = -1;
            if (state_ == State::Joining) {
                state_ = State::Lost;
                reason_ = !reached_ ? "cannot reach " + address_
                                    : "the host at " + address_ + " closed the connection";
            } else if (state_ == State::Lobby || state_ == State::Running) {
                state_ = State::Lost;
                reason_ = event.goodbye ? "the host left"
                                        : "lost the host (no answer for " +
                                              std::to_string(kTimeoutMs / 1000) + " s)";
            }
            return;
        case Event::Type::Receive: break;
    }
    // Once the session is over, what is still on its way is of no use, nor a fault.
    if (state_ != State::Joining && state_ != State::Lobby && state_ != State::Running) return;
    Message message;
    // A message that does not decode is refused whole, through the same Drop path as any other
    // rejected message.
    if (!Decode(event.data, message)) {
        Drop();
        return;
    }
    // A guest reads only messages that come from its host connection.
    if (host_) HostReceive(event.peer, message);
    else if (event.peer == hostPeer_) GuestReceive(message);
    else Drop();
}

// ---- Host ------------------------------------------------------------------------------------

void Session::HostReceive(PeerId peer, const Message& message) {
    // A message from a connection the host has no record of is refused.
    auto it = remotes_.find(peer);
    if (it == remotes_.end()) {
        Drop();
        return;
    }
    Remote& r = it->second;
    // Until a connection is admitted, only a Hello is read. Anything else is dropped and the
    // connection stays unadmitted, so Watchdog lets it go after kHelloMs.
    if (!r.admitted) {
        if (const Hello* hello = std::get_if<Hello>(&message)) Admit(peer, *hello);
        else Drop();
        return;
    }
    // Any message that decodes resets this guest's silence clock, even one that is then dropped.
    r.since = Now();
    const bool running = state_ == State::Running;
    if (const Pong* pong = std::get_if<Pong>(&message)) {
        // The stamp is this host's Now() from an earlier Ping, so the difference is the round
        // trip. A stamp later than now wraps to a huge value and fails the kTimeoutMs check.
        const uint32_t rtt = Now() - pong->stamp;
        if (rtt > kTimeoutMs) return Drop();
        AddSample(r.rtts, rtt);
    } else if (const Ping* ping = std::get_if<Ping>(&message)) {
        SendTo(peer, Pong{ping->stamp});
    } else if (const Input* input = std::get_if<Input>(&message)) {
        // Each guest's inputs come in order, one per frame, no further ahead than its delay.
        Slot& slot = slots_[r.slot];
        // For example, with delay 3, frames 0..2 run without input, so a guest's first Input must
        // be frame 3 (nextInput is set in Begin). With nextSet_ at 10, the furthest frame accepted
        // is 13. A guest's words must not carry menu key bits.
        if (!running || !slot.active || input->frame != r.nextInput ||
            input->frame > nextSet_ + start_.delay || !ValidInputWord(input->bits, false))
            return Drop();
        // The queue holds this slot's inputs for frames nextSet_, nextSet_ + 1 and so on, in
        // order.
        slot.inputs.push_back(input->bits);
        ++r.nextInput;
        Advance();
    } else if (const Hash* hash = std::get_if<Hash>(&message)) {
        // Hashes are accepted only for frames that are multiples of kHashEvery and no later than
        // nextSet_.
        if (!running || hash->frame % kHashEvery != 0 || hash->frame > nextSet_) return Drop();
        TheirHash(*hash, r.slot);
    } else if (const Desync* desync = std::get_if<Desync>(&message)) {
        if (!running || desync->frame > nextSet_) return Drop();
        Desynced(desync->frame);
    } else {
        Drop();
    }
}

// Checks in this order: protocol and build, then code, then whether the session is still in its
// lobby, then the slot. A protocol, build or code mismatch also raises a notice on the host; the
// other refusals are told only to the guest.
void Session::Admit(PeerId peer, const Hello& hello) {
    const std::string from = transport_->Address(peer);
    if (hello.protocol != kProtocolVersion || hello.build != build_) {
        const std::string why = "this host runs " + BuildText(build_, kProtocolVersion) +
                                "; you run " + BuildText(hello.build, hello.protocol);
        Notice("refused " + from + ": it runs " + BuildText(hello.build, hello.protocol) +
               ", this host " + BuildText(build_, kProtocolVersion));
        return Refuse(peer, why);
    }
    if (!SameCode(hello.code, code_)) {
        Notice("refused " + from + ": wrong session code");
        return Refuse(peer, "wrong session code");
    }
    if (state_ != State::Lobby) return Refuse(peer, "the session has already started");
    int slot = hello.slot;
    // A requested slot that is already taken is refused; the guest is not moved to another slot.
    if (slot >= 0 && slots_[slot].taken) return Refuse(peer, Fighter(slot) + " is taken");
    // With no slot requested, takes the first free slot; the loop stops as soon as slot is set.
    for (int s = 0; s < kSlots && slot < 0; ++s)
        if (!slots_[s].taken) slot = s;
    if (slot < 0) return Refuse(peer, "the session is full");
    Remote& r = remotes_[peer];
    r.admitted = true;
    r.slot = slot;
    // An empty name becomes "player N", where N is the slot counted from 1.
    r.name = hello.name.empty() ? "player " + std::to_string(slot + 1) : hello.name;
    r.since = Now();
    Slot& s = slots_[slot];
    s.taken = s.active = true;
    s.peer = peer;
    s.name = r.name;
    SendTo(peer, Welcome{static_cast<uint8_t>(slot)});
    // An immediate Ping starts the round-trip samples that Ready waits for.
    SendTo(peer, Ping{Now()});
    lobbyChanged_ = true;
    Notice(r.name + " joined from " + from + " as " + Fighter(slot));
}

// The reason is queued before the disconnect so it can still go out. Erasing the Remote makes
// HostReceive drop anything more from this peer.
void Session::Refuse(PeerId peer, const std::string& reason) {
    SendTo(peer, net::Refuse{reason});
    transport_->Disconnect(peer);
    remotes_.erase(peer);
}

// Copies the Remote before erasing it, because its fields are still needed afterwards. A
// connection that was never admitted just vanishes. In the lobby the slot is freed for another
// guest. While Running, the slot stays taken but becomes inactive from set nextSet_ on.
void Session::PeerGone(PeerId peer, bool timedOut) {
    auto it = remotes_.find(peer);
    if (it == remotes_.end()) return;
    const Remote r = it->second;
    remotes_.erase(it);
    if (!r.admitted) return;
    Slot& slot = slots_[r.slot];
    const std::string how = timedOut ? " timed out" : " left";
    if (state_ == State::Lobby) {
        slot = Slot{};
        lobbyChanged_ = true;
        Notice(r.name + " (" + Fighter(r.slot) + ")" + how);
        return;
    }
    if (state_ != State::Running || !slot.active) return;
    // From the next set on, its fighter has no input.
    slot.active = false;
    slot.inputs.clear();
    // The frame sent is nextSet_, the first set published without this slot.
    Broadcast(Left{static_cast<uint8_t>(r.slot), static_cast<uint8_t>(timedOut ? 1 : 0), nextSet_});
    Notice(r.name + " (" + Fighter(r.slot) + ")" + how + " at frame " + std::to_string(nextSet_) +
           "; the session goes on without them");
    // The leaving slot may have been the only one holding back the next set.
    Advance();
}

// Publishes as many sets as the queued inputs allow, each taking the front input of every active
// slot for frame nextSet_. For example, if the host has queued inputs for frames 5, 6 and 7 and
// the only guest for 5 and 6, sets 5 and 6 go out and the loop stops at 7. Inactive slots keep the
// Frame's zero bits. completeSince_ records the last complete set for the waiting notice and the
// stuck-guest timeout.
void Session::Advance() {
    while (state_ == State::Running) {
        const uint8_t active = ActiveMask();
        for (int s = 0; s < kSlots; ++s)
            if ((active & (1u << s)) && slots_[s].inputs.empty()) return;
        Frame set;
        set.frame = nextSet_;
        set.active = active;
        for (int s = 0; s < kSlots; ++s) {
            if (!(active & (1u << s))) continue;
            set.bits[s] = slots_[s].inputs.front();
            slots_[s].inputs.pop_front();
        }
        Broadcast(set);
        // The host's own TakeFrame reads these same sets, so every peer runs the same input.
        sets_.push_back(set);
        ++nextSet_;
        completeSince_ = Now();
    }
}

uint8_t Session::ActiveMask() const {
    uint8_t mask = 0;
    for (int s = 0; s < kSlots; ++s)
        if (slots_[s].active) mask |= 1u << s;
    return mask;
}

// Round trips are capped at 0xFFFE, so that 0xFFFF always means "not measured", which is -1 from
// Median.
void Session::SendLobby() {
    lobbyChanged_ = false;
    lastLobby_ = Now();
    Lobby lobby;
    lobby.hostSlot = static_cast<uint8_t>(mySlot_);
    for (const PeerInfo& p : Peers())
        lobby.peers.push_back(
            {static_cast<uint8_t>(p.slot),
             static_cast<uint16_t>(p.rttMs < 0 ? 0xFFFF : std::min(p.rttMs, 0xFFFE)), p.name});
    Broadcast(lobby);
}

// True only for a host in its lobby that has at least one admitted guest, where every admitted
// guest has at least one round-trip sample. Connections that have not said hello are not counted.
bool Session::Ready() const {
    if (!host_ || state_ != State::Lobby) return false;
    bool any = false;
    for (const auto& [peer, r] : remotes_) {
        if (!r.admitted) continue;
        if (r.rtts.empty()) return false;
        any = true;
    }
    return any;
}

// The checks run in order, so why names the first thing missing.
bool Session::Begin(uint32_t clock, int tod, std::string& why) {
    if (!host_ || state_ != State::Lobby) {
        why = "the session is not in its lobby";
        return false;
    }
    bool any = false;
    for (const auto& [peer, r] : remotes_) any = any || r.admitted;
    if (!any) {
        why = "nobody has joined yet";
        return false;
    }
    if (!Ready()) {
        why = "the round trips are still being measured";
        return false;
    }
    // Connections that never said hello are let go.
    for (auto it = remotes_.begin(); it != remotes_.end();) {
        if (it->second.admitted) {
            ++it;
            continue;
        }
        transport_->Drop(it->first);
        it = remotes_.erase(it);
    }
    start_ = Start{};
    // RoundTripMs gives the longest median among the guests; it is clamped to fit the 16-bit
    // Start.rttMs.
    const int rtt = std::clamp(RoundTripMs(), 0, 0xFFFF);
    start_.delay = static_cast<uint8_t>(DelayFor(static_cast<uint32_t>(rtt)));
    start_.rttMs = static_cast<uint16_t>(rtt);
    start_.active = ActiveMask();
    start_.hostSlot = static_cast<uint8_t>(mySlot_);
    start_.clock = clock;
    // Brings any int into 0..59: -1 becomes 59 and 125 becomes 5.
    start_.tod = static_cast<uint8_t>(((tod % 60) + 60) % 60);
    for (int s = 0; s < kSlots; ++s)
        if (slots_[s].active) start_.names[s] = slots_[s].name;
    // Frames below the delay run with empty input (see TakeFrame), so the first input expected and
    // the first set published are both at frame delay. With delay 2, frames 0 and 1 carry no
    // input.
    for (auto& [peer, r] : remotes_) r.nextInput = start_.delay;
    nextSet_ = setsFrom_ = start_.delay;
    completeSince_ = Now();
    state_ = State::Running;
    // Sent after state_ is already Running, and flushed at once rather than at the next Service
    // call.
    Broadcast(start_);
    transport_->Flush();
    return true;
}

// ---- Guest -----------------------------------------------------------------------------------

void Session::GuestReceive(const Message& message) {
    // Any message from the host resets the silence clock, even one that is then dropped.
    heardFromHost_ = Now();
    const bool running = state_ == State::Running;
    // True once a Welcome has arrived.
    const bool admitted = state_ == State::Lobby || running;
    if (const net::Refuse* refuse = std::get_if<net::Refuse>(&message)) {
        if (state_ != State::Joining) return Drop();
        state_ = State::Refused;
        reason_ = refuse->reason;
    } else if (const Welcome* welcome = std::get_if<Welcome>(&message)) {
        if (state_ != State::Joining) return Drop();
        mySlot_ = welcome->slot;
        state_ = State::Lobby;
    } else if (const Ping* ping = std::get_if<Ping>(&message)) {
        if (!admitted) return Drop();
        SendTo(hostPeer_, Pong{ping->stamp});
    } else if (const Pong* pong = std::get_if<Pong>(&message)) {
        const uint32_t rtt = Now() - pong->stamp;
        if (!admitted || rtt > kTimeoutMs) return Drop();
        AddSample(rtts_, rtt);
    } else if (const Lobby* lobby = std::get_if<Lobby>(&message)) {
        if (state_ != State::Lobby) return Drop();
        // Each lobby message replaces the whole view, so slots that have left disappear.
        for (int s = 0; s < kSlots; ++s) slots_[s] = Slot{};
        for (const LobbyPeer& p : lobby->peers) {
            Slot& slot = slots_[p.slot];
            slot.taken = true;
            slot.name = p.name;
            // Turns 0xFFFF back into -1, meaning not measured.
            slot.rttMs = p.rttMs == 0xFFFF ? -1 : p.rttMs;
            slot.host = p.slot == lobby->hostSlot;
        }
    } else if (const Start* start = std::get_if<Start>(&message)) {
        // A Start that leaves this guest out of play, or names it as the host, is refused.
        if (state_ != State::Lobby || !(start->active & (1u << mySlot_)) ||
            start->hostSlot == mySlot_)
            return Drop();
        start_ = *start;
        for (int s = 0; s < kSlots; ++s) {
            slots_[s] = Slot{};
            slots_[s].taken = slots_[s].active = (start_.active & (1u << s)) != 0;
            slots_[s].name = start_.names[s];
        }
        // The first set expected is at frame delay, matching the host's nextSet_.
        received_ = setsFrom_ = start_.delay;
        state_ = State::Running;
    } else if (const File* file = std::get_if<File>(&message)) {
        // Files are kept by name. Once four are kept, every further File is dropped, even one
        // whose name is already kept.
        if (!running || files_.size() >= 4) return Drop();
        files_[file->name] = *file;
    } else if (const Frame* frame = std::get_if<Frame>(&message)) {
        // Sets come in order, one per frame; a slot may leave but none joins.
        const uint8_t hostBit = static_cast<uint8_t>(1u << start_.hostSlot);
        // A set must be exactly the next frame, use only slots from the start, and include the
        // host's slot.
        if (!running || frame->frame != received_ || (frame->active & ~start_.active) ||
            !(frame->active & hostBit))
            return Drop();
        // Menu key bits are allowed only in the host's word.
        for (int s = 0; s < kSlots; ++s)
            if (!ValidInputWord(frame->bits[s], s == start_.hostSlot)) return Drop();
        sets_.push_back(*frame);
        ++received_;
    } else if (const Hash* hash = std::get_if<Hash>(&message)) {
        // A guest compares its hashes only with the host's, stored under the sender -1.
        if (!running || hash->frame % kHashEvery != 0 || hash->frame > received_) return Drop();
        TheirHash(*hash, -1);
    } else if (const Desync* desync = std::get_if<Desync>(&message)) {
        if (!running) return Drop();
        Desynced(desync->frame);
    } else if (const Left* left = std::get_if<Left>(&message)) {
        // Refuses a Left for this guest's own slot or for a slot that is already inactive.
        if (!running || left->slot == mySlot_ || !slots_[left->slot].active) return Drop();
        slots_[left->slot].active = false;
        Notice(slots_[left->slot].name + " (" + Fighter(left->slot) + ")" +
               (left->timedOut ? " timed out" : " left") + " at frame " +
               std::to_string(left->frame) + "; the session goes on without them");
    } else if (const End* end = std::get_if<End>(&message)) {
        // An End is accepted in the lobby as well as while running.
        if (!admitted) return Drop();
        state_ = State::Ended;
        endFrame_ = end->frame;
    } else if (const Waiting* waiting = std::get_if<Waiting>(&message)) {
        if (!running) return Drop();
        // The host's waiting mask; 0 means it no longer waits.
        waiting_ = waiting->slots;
    } else {
        Drop();
    }
}

// ---- Both ------------------------------------------------------------------------------------

void Session::SendTo(PeerId peer, const Message& message) {
    transport_->Send(peer, Encode(message));
}

void Session::Broadcast(const Message& message) {
    // Guests never broadcast. The message is encoded once and sent only to admitted connections,
    // so a connection that has not yet said hello sees nothing of the session.
    if (!host_) return;
    const std::string bytes = Encode(message);
    for (const auto& [peer, r] : remotes_)
        if (r.admitted) transport_->Send(peer, bytes);
}

// Runs only in Lobby and Running, at the lobby or running interval. The stamp is Now(), which the
// other side returns unchanged in a Pong.
void Session::Pings() {
    if (state_ != State::Lobby && state_ != State::Running) return;
    const uint32_t every = state_ == State::Lobby ? kLobbyPingMs : kRunningPingMs;
    if (Now() - lastPing_ < every) return;
    lastPing_ = Now();
    if (host_) Broadcast(Ping{lastPing_});
    else SendTo(hostPeer_, Ping{lastPing_});
}

// On a guest, silence from the host longer than kTimeoutMs means Lost. On the host, a connection
// is let go after kHelloMs without a hello, or after kTimeoutMs of silence once admitted. The list
// is collected first because PeerGone erases from remotes_.
void Session::Watchdog() {
    const uint32_t now = Now();
    if (!host_) {
        // The host pings every second; a silence this long is a host gone.
        if ((state_ == State::Lobby || state_ == State::Running) &&
            now - heardFromHost_ > kTimeoutMs) {
            state_ = State::Lost;
            reason_ = "lost the host (no answer for " + std::to_string(kTimeoutMs / 1000) + " s)";
        }
        return;
    }
    std::vector<std::pair<PeerId, bool>> gone;
    for (const auto& [peer, r] : remotes_) {
        if (!r.admitted && now - r.since > kHelloMs) gone.push_back({peer, false});
        else if (r.admitted && now - r.since > kTimeoutMs) gone.push_back({peer, true});
    }
    for (const auto& [peer, admitted] : gone) {
        transport_->Drop(peer);
        PeerGone(peer, true);
        remotes_.erase(peer);
    }
}

// Built from the slots in slot order. The host fills a guest's round trip from that Remote's
// samples. A guest in the lobby uses the round trips the host sent, but its own from its own
// samples. Once running, a guest leaves rttMs at its default.
std::vector<PeerInfo> Session::Peers() const {
    std::vector<PeerInfo> peers;
    for (int s = 0; s < kSlots; ++s) {
        const Slot& slot = slots_[s];
        if (!slot.taken) continue;
        PeerInfo p;
        p.slot = s;
        p.name = slot.name;
        p.me = s == mySlot_;
        if (host_) {
            p.host = slot.peer < 0;
            auto it = remotes_.find(slot.peer);
            if (!p.host && it != remotes_.end()) p.rttMs = Median(it->second.rtts);
        } else if (state_ == State::Lobby) {
            p.host = slot.host;
            p.rttMs = p.me ? Median(rtts_) : slot.rttMs;
        } else {
            p.host = s == start_.hostSlot;
        }
        peers.push_back(p);
    }
    return peers;
}

// A slot outside 0..kSlots-1 gives an empty name.
std::string Session::NameOf(int slot) const {
    return slot >= 0 && slot < kSlots ? slots_[slot].name : std::string();
}

// A guest returns its own median. The host returns the longest median among admitted guests, or -1
// if there is none.
int Session::RoundTripMs() const {
    if (!host_) return Median(rtts_);
    int longest = -1;
    for (const auto& [peer, r] : remotes_)
        if (r.admitted) longest = std::max(longest, Median(r.rtts));
    return longest;
}

// Only the host offers files; guests keep them by name until TakeFile reads them.
void Session::OfferFile(const File& file) {
    if (host_) Broadcast(file);
}

// The file stays kept after this call, so the same name can be taken again.
bool Session::TakeFile(const std::string& name, File& out) {
    auto it = files_.find(name);
    if (it == files_.end()) return false;
    out = it->second;
    return true;
}

// A guest sends each input straight to the host and flushes at once. The host queues its own input
// only if it is for the frame right after those already queued: with nextSet_ 10 and two inputs
// queued, only frame 12 is taken and any other frame is ignored.
void Session::SendInput(uint32_t frame, uint32_t bits) {
    if (state_ != State::Running) return;
    if (!host_) {
        SendTo(hostPeer_, Input{frame, bits});
        transport_->Flush();
        return;
    }
    Slot& mine = slots_[mySlot_];
    if (frame != nextSet_ + mine.inputs.size()) return;
    mine.inputs.push_back(bits);
    Advance();
    transport_->Flush();
}

// Frames below the delay get an empty set with every slot that started active. Older sets are
// discarded, and false means the set for this frame has not arrived yet. This also works while
// Ended, so the remaining sets can still be read.
bool Session::TakeFrame(uint32_t frame, Frame& out) {
    if (state_ != State::Running && state_ != State::Ended) return false;
    if (frame < start_.delay) {
        out = Frame{};
        out.frame = frame;
        out.active = start_.active;
        return true;
    }
    while (!sets_.empty() && sets_.front().frame < frame) sets_.pop_front();
    if (sets_.empty() || sets_.front().frame != frame) return false;
    out = sets_.front();
    sets_.pop_front();
    return true;
}

// Keeps this side's newest hashes, erasing from the front beyond kHashesKept. It sends the hash to
// the other side, then compares it with any hashes already received for this frame and forgets
// those.
void Session::SendHash(uint32_t frame, uint64_t hash) {
    if (state_ != State::Running) return;
    myHashes_[frame] = hash;
    while (myHashes_.size() > kHashesKept) myHashes_.erase(myHashes_.begin());
    if (host_) Broadcast(Hash{frame, hash});
    else SendTo(hostPeer_, Hash{frame, hash});
    auto theirs = theirHashes_.find(frame);
    if (theirs != theirHashes_.end()) {
        for (const auto& [slot, h] : theirs->second) CompareHash(frame, h, hash);
        theirHashes_.erase(theirs);
    }
    transport_->Flush();
}

// On the host, from is the guest's slot; on a guest it is -1. If this side already has its own
// hash for the frame, they are compared now; otherwise the received hash is kept.
void Session::TheirHash(const Hash& hash, int from) {
    auto mine = myHashes_.find(hash.frame);
    if (mine != myHashes_.end()) return CompareHash(hash.frame, hash.hash, mine->second);
    // Kept until this side has its own.
    theirHashes_[hash.frame][from] = hash.hash;
    while (theirHashes_.size() > kHashesKept) theirHashes_.erase(theirHashes_.begin());
}

// A mismatch counts only while Running.
void Session::CompareHash(uint32_t frame, uint64_t theirs, uint64_t mine) {
    if (theirs != mine && state_ == State::Running) Desynced(frame);
}

// Only the first desync counts: state_ leaves Running, so any later call returns at once. The
// other side is told which frame differed.
void Session::Desynced(uint32_t frame) {
    if (state_ != State::Running) return;
    state_ = State::Desynced;
    desyncFrame_ = frame;
    if (host_) Broadcast(Desync{frame});
    else SendTo(hostPeer_, Desync{frame});
    transport_->Flush();
}

// A host broadcasts End and disconnects every peer; a guest disconnects from its host. It then
// polls for up to kLeaveMs, counting Disconnect events down to zero. The signed cast of until -
// Now() becomes negative once the time is past, even across a clock wrap.
void Session::Leave(uint32_t frame) {
    if (host_) {
        if (state_ == State::Lobby || state_ == State::Running) Broadcast(End{frame});
        if (state_ == State::Lobby || state_ == State::Running) state_ = State::Ended;
        for (const auto& [peer, r] : remotes_) transport_->Disconnect(peer);
    } else if (hostPeer_ >= 0) {
        transport_->Disconnect(hostPeer_);
    }
    endFrame_ = frame;
    // Until every goodbye is acknowledged, or the time is up.
    const uint32_t until = Now() + kLeaveMs;
    Event event;
    // The number of connections whose goodbye is still awaited.
    size_t open = host_ ? remotes_.size() : (hostPeer_ >= 0 ? 1 : 0);
    while (open > 0 && static_cast<int32_t>(until - Now()) > 0) {
        if (!transport_->Poll(event, 20)) continue;
        if (event.type == Event::Type::Disconnect) --open;
    }
    // Forgets every peer once the goodbyes are acknowledged or the time is up.
    remotes_.clear();
    hostPeer_ = -1;
}

}  // namespace net
