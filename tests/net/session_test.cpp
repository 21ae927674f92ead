// A host and its guests in one process over 127.0.0.1: who gets in, the frame sets everyone
// plays, and what a peer does with messages it must not trust.
#include "net/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace net {
namespace {

// Host and guests must give the same build; the refusal test quotes this string in the host's
// message.
constexpr const char* kBuild = "aerotussle test";

// Port 0 lets the host take a free port, which guests read back through Port().
SessionOptions HostOptions() {
    SessionOptions o;
    o.host = true;
    o.port = 0;
    o.code = "TEST42";
    o.build = kBuild;
    return o;
}

// The code is given in lower case, so every admitted guest also checks that the host compares
// codes regardless of case.
SessionOptions GuestOptions(const Session& host) {
    SessionOptions o;
    o.address = "127.0.0.1";
    o.port = host.Port();
    o.code = "test42";
    o.build = kBuild;
    return o;
}

// Services every session until done() holds; false after 10 s.
bool PumpUntil(std::vector<Session*> sessions, const std::function<bool()>& done) {
    // Each round gives every session one Service call on this thread, so a session only moves on
    // when the loop reaches it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        for (Session* s : sessions) s->Service(1);
    }
    return true;
}

// A failed open records a test failure carrying the error text and returns the null pointer.
std::unique_ptr<Session> Open(const SessionOptions& o) {
    std::string error;
    std::unique_ptr<Session> s = Session::Open(o, error);
    EXPECT_TRUE(s) << error;
    return s;
}

// A host with guests admitted and the session started.
struct Started {
    std::unique_ptr<Session> host;
    std::vector<std::unique_ptr<Session>> guests;
    // all holds the host first and then the guests in join order, so in these tests index i of all
    // is slot i.
    std::vector<Session*> all;

    explicit Started(int guestCount) {
        host = Open(HostOptions());
        all.push_back(host.get());
        for (int g = 0; g < guestCount; ++g) {
            SessionOptions o = GuestOptions(*host);
            o.name = "g" + std::to_string(g + 1);
            guests.push_back(Open(o));
            all.push_back(guests.back().get());
        }
        // The host must be Ready and list every session, itself included, before Begin.
        EXPECT_TRUE(
            PumpUntil(all, [&] { return host->Ready() && host->Peers().size() == all.size(); }));
        std::string why;
        // The first argument comes back as StartInfo().clock, as
        // EveryoneGetsTheSameSetForEachFrame checks.
        EXPECT_TRUE(host->Begin(1000, 30, why)) << why;
        // A guest is Running once the start has reached it.
        EXPECT_TRUE(PumpUntil(all, [&] {
            for (auto& g : guests)
                if (g->GetState() != Session::State::Running) return false;
            return true;
        }));
    }
};

// Every peer sends an empty input for each frame up to last and takes its set.
void PlayFrames(Started& s, uint32_t last) {
    // Frames are played strictly in order: the next frame's input goes out only after every
    // session has taken this frame's set.
    for (uint32_t frame = 1; frame <= last; ++frame) {
        for (Session* p : s.all) p->SendInput(frame, 0);
        std::vector<bool> got(s.all.size(), false);
        Frame f;
        ASSERT_TRUE(PumpUntil(s.all, [&] {
            for (size_t i = 0; i < s.all.size(); ++i)
                got[i] = got[i] || s.all[i]->TakeFrame(frame, f);
            return std::find(got.begin(), got.end(), false) == got.end();
        }));
    }
}

TEST(NetSession, AdmitsGuestsInJoinOrderOrTheSlotTheyAsk) {
    std::unique_ptr<Session> host = Open(HostOptions());
    SessionOptions asks = GuestOptions(*host);
    asks.slot = 3;
    asks.name = "fourth";
    std::unique_ptr<Session> a = Open(asks);
    // The second guest opens only after the first holds a slot, so the join order is fixed: the
    // asked slot 3 is kept and the other guest gets slot 1, the lowest free after the host's 0.
    ASSERT_TRUE(PumpUntil({host.get(), a.get()}, [&] { return a->MySlot() >= 0; }));
    std::unique_ptr<Session> b = Open(GuestOptions(*host));
    ASSERT_TRUE(PumpUntil({host.get(), a.get(), b.get()}, [&] { return b->MySlot() >= 0; }));
    EXPECT_EQ(a->MySlot(), 3);
    EXPECT_EQ(b->MySlot(), 1);
    EXPECT_EQ(host->MySlot(), 0);
    // The guests hear who is in.
    ASSERT_TRUE(PumpUntil({host.get(), a.get(), b.get()}, [&] { return b->Peers().size() == 3; }));
    EXPECT_EQ(b->Peers()[2].name, "fourth");
    EXPECT_TRUE(b->Peers()[0].host);
    EXPECT_TRUE(b->Peers()[1].me);
}

TEST(NetSession, RefusesGuestsThatMayNotPlay) {
    struct Case {
        const char* what;
        std::function<void(SessionOptions&)> change;
        const char* reason;
    } cases[] = {
        {"a wrong code", [](SessionOptions& o) { o.code = "TEST43"; }, "wrong session code"},
        {"another build", [](SessionOptions& o) { o.build = "aerotussle 0.2"; },
         "this host runs 'aerotussle test' (protocol 1); you run 'aerotussle 0.2' (protocol 1)"},
        {"a taken slot", [](SessionOptions& o) { o.slot = 0; }, "fighter 1 is taken"},
    };
    for (const Case& c : cases) {
        // A fresh host for each case, so one refusal cannot change the next.
        std::unique_ptr<Session> host = Open(HostOptions());
        SessionOptions o = GuestOptions(*host);
        c.change(o);
        std::unique_ptr<Session> guest = Open(o);
        ASSERT_TRUE(PumpUntil({host.get(), guest.get()}, [&] {
            return guest->GetState() == Session::State::Refused;
        })) << c.what;
        EXPECT_EQ(guest->Reason(), c.reason) << c.what;
        // After a refusal the host lists only itself.
        EXPECT_EQ(host->Peers().size(), 1u) << c.what;
        const std::vector<std::string> notices = host->TakeNotices();
        // Only the wrong code and the other build are checked for a notice, which must be one and
        // name the refused address.
        if (std::string(c.what) != "a taken slot") {
            ASSERT_EQ(notices.size(), 1u) << c.what;
            EXPECT_NE(notices[0].find("refused 127.0.0.1:"), std::string::npos) << notices[0];
        }
    }
}

// A guest of a later protocol is told what this host runs, and the host says what it ran.
TEST(NetSession, RefusesAnotherProtocolNamingBoth) {
    std::unique_ptr<Session> host = Open(HostOptions());
    std::string error;
    // A raw transport lets the hello carry kProtocolVersion + 1.
    std::unique_ptr<Transport> raw = Transport::Connect("127.0.0.1", host->Port(), error);
    ASSERT_TRUE(raw) << error;
    Event e;
    std::string refusal;
    bool helloSent = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (refusal.empty() && std::chrono::steady_clock::now() < until) {
        // The host is serviced in the same loop, so both sides make progress on this one thread.
        host->Service(1);
        if (!raw->Poll(e, 1)) continue;
        // helloSent keeps this to one hello.
        if (e.type == Event::Type::Connect && !helloSent) {
            Hello h;
            h.protocol = kProtocolVersion + 1;
            h.build = "aerotussle 2.0";
            raw->Send(e.peer, Encode(h));
            helloSent = true;
        }
        Message m;
        if (e.type == Event::Type::Receive && Decode(e.data, m) &&
            std::holds_alternative<Refuse>(m))
            refusal = std::get<Refuse>(m).reason;
    }
    // The refusal names both builds and both protocol numbers.
    EXPECT_EQ(refusal,
              "this host runs 'aerotussle test' (protocol 1); you run 'aerotussle 2.0' "
              "(protocol 2)");
}

TEST(NetSession, EveryoneGetsTheSameSetForEachFrame) {
    Started s(2);
    const Start& start = s.host->StartInfo();
    EXPECT_EQ(start.clock, 1000u);
    // Host and two guests take slots 0, 1 and 2.
    EXPECT_EQ(start.active, 0b111);
    // Loopback: one frame covers the round trip.
    EXPECT_EQ(start.delay, 1);
    for (Session* p : s.all) {
        Frame f;
        // Frame 0 lies below the delay of 1, so its set exists with no input at all: every word
        // zero and active as started.
        ASSERT_TRUE(p->TakeFrame(0, f));  // below the delay: no input
        EXPECT_EQ(f.active, 0b111);
        EXPECT_EQ(f.bits, (std::array<uint32_t, 4>{0, 0, 0, 0}));
    }
    // Words of fighter buttons only: a guest's may hold no menu key.
    auto word = [](uint32_t frame, size_t peer) {
        // The mask keeps only bits 0 to 5, which a guest may send; frame 3 and peer 2, for
        // instance, give (12 + 2) & 0x3F = 14.
        return static_cast<uint32_t>((frame * 4 + peer) & 0x3F);
    };
    for (uint32_t frame = 1; frame <= 40; ++frame) {
        for (size_t i = 0; i < s.all.size(); ++i) s.all[i]->SendInput(frame, word(frame, i));
        std::vector<Frame> sets(s.all.size());
        std::vector<bool> got(s.all.size(), false);
        ASSERT_TRUE(PumpUntil(s.all, [&] {
            for (size_t i = 0; i < s.all.size(); ++i)
                if (!got[i]) got[i] = s.all[i]->TakeFrame(frame, sets[i]);
            return std::find(got.begin(), got.end(), false) == got.end();
        })) << frame;
        for (const Frame& f : sets) {
            EXPECT_EQ(f.frame, frame);
            // Since index i of all is slot i, the set's words are word(frame, i) in order, and
            // slot 3, out of play, stays 0.
            EXPECT_EQ(f.bits,
                      (std::array<uint32_t, 4>{word(frame, 0), word(frame, 1), word(frame, 2), 0}));
        }
    }
}

// The host makes no set while a peer's input is missing, and names whom it waits for.
TEST(NetSession, WaitsForTheSlowestPeer) {
    Started s(1);
    s.host->SendInput(1, 5);
    Frame f;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    // For 700 ms the host must not make frame 1's set while the guest's input is missing.
    while (std::chrono::steady_clock::now() < until) {
        for (Session* p : s.all) p->Service(5);
        ASSERT_FALSE(s.host->TakeFrame(1, f));
    }
    // WaitingFor is a mask of slots: 0b10 is slot 1, the guest.
    EXPECT_EQ(s.host->WaitingFor(), 0b10);
    // The guest too learns whom the session waits for, here itself.
    ASSERT_TRUE(PumpUntil(s.all, [&] { return s.guests[0]->WaitingFor() == 0b10; }));
    s.guests[0]->SendInput(1, 6);
    ASSERT_TRUE(PumpUntil(s.all, [&] { return s.host->TakeFrame(1, f); }));
    EXPECT_EQ(f.bits[1], 6u);
    // Once the set is out, the guest's wait mask clears.
    ASSERT_TRUE(PumpUntil(s.all, [&] { return s.guests[0]->WaitingFor() == 0; }));
}

TEST(NetSession, AGuestThatLeavesStopsCountingFromTheNextSet) {
    Started s(2);
    s.guests[1]->Leave(0);
    ASSERT_TRUE(PumpUntil(s.all, [&] {
        // The notice names the leaver and its fighter number, its slot plus one.
        for (const std::string& n : s.guests[0]->TakeNotices())
            if (n == "g2 (fighter 3) left at frame 1; the session goes on without them")
                return true;
        return false;
    }));
    s.host->SendInput(1, 1);
    s.guests[0]->SendInput(1, 2);
    Frame a, b;
    bool ga = false, gb = false;
    ASSERT_TRUE(PumpUntil(s.all, [&] {
        ga = ga || s.host->TakeFrame(1, a);
        gb = gb || s.guests[0]->TakeFrame(1, b);
        return ga && gb;
    }));
    // Slot 2 is gone from frame 1's set on both sides.
    EXPECT_EQ(a.active, 0b011);
    EXPECT_EQ(b.active, 0b011);
    EXPECT_EQ(b.bits, (std::array<uint32_t, 4>{1, 2, 0, 0}));
}

TEST(NetSession, DifferentHashesEndTheSessionEverywhereAtThatFrame) {
    Started s(2);
    // Frames up to 30 are played first, since a hash beyond the frames made is dropped, as
    // DropsMessagesOutOfTurnFromAGuest shows.
    PlayFrames(s, 30);
    s.host->SendHash(30, 111);
    s.guests[0]->SendHash(30, 111);
    // One guest disagrees; every session, the two that agree included, ends Desynced at frame 30.
    s.guests[1]->SendHash(30, 222);
    ASSERT_TRUE(PumpUntil(s.all, [&] {
        for (Session* p : s.all)
            if (p->GetState() != Session::State::Desynced) return false;
        return true;
    }));
    for (Session* p : s.all) EXPECT_EQ(p->DesyncFrame(), 30u);
}

TEST(NetSession, SameHashesGoOn) {
    Started s(1);
    PlayFrames(s, 60);
    // The order is swapped between the two hash frames: guest first at 30, host first at 60.
    s.guests[0]->SendHash(30, 7);
    s.host->SendHash(30, 7);
    s.host->SendHash(60, 8);
    s.guests[0]->SendHash(60, 8);
    // A fixed number of rounds, since there is no change of state to wait for.
    for (int i = 0; i < 50; ++i)
        for (Session* p : s.all) p->Service(1);
    for (Session* p : s.all) EXPECT_EQ(p->GetState(), Session::State::Running);
}

TEST(NetSession, TheHostsEndReachesItsGuests) {
    Started s(1);
    s.host->Leave(1234);
    ASSERT_TRUE(PumpUntil(s.all, [&] { return s.guests[0]->GetState() == Session::State::Ended; }));
    // The guest's EndFrame is the number the host passed to Leave.
    EXPECT_EQ(s.guests[0]->EndFrame(), 1234u);
}

// A guest made by hand, to send what a real one would not: it says hello with the code and
// answers the host's pings, and nothing else unless told.
struct RawGuest {
    std::unique_ptr<Transport> raw;
    // Set on the Connect event; sends before it go to -1.
    PeerId toHost = -1;
    bool welcomed = false;

    explicit RawGuest(const Session& host) {
        std::string error;
        raw = Transport::Connect("127.0.0.1", host.Port(), error);
        EXPECT_TRUE(raw) << error;
    }
    void Send(const std::string& bytes) { raw->Send(toHost, bytes); }
    // Each round services the host once and then drains every event queued on the raw side without
    // waiting.
    void Pump(Session& host, int rounds = 1) {
        Event e;
        for (int i = 0; i < rounds; ++i) {
            host.Service(1);
            while (raw->Poll(e, 0)) {
                Message m;
                if (e.type == Event::Type::Connect) {
                    toHost = e.peer;
                    Hello h;
                    h.build = kBuild;
                    h.code = "TEST42";
                    Send(Encode(h));
                } else if (e.type == Event::Type::Receive && Decode(e.data, m)) {
                    // welcomed stays true once any Welcome has arrived.
                    welcomed = welcomed || std::holds_alternative<Welcome>(m);
                    if (const Ping* p = std::get_if<Ping>(&m)) Send(Encode(Pong{p->stamp}));
                }
            }
        }
    }
    // Pumps until the host has started the session with this guest in it.
    bool Started(Session& host) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(welcomed && host.Ready()) && std::chrono::steady_clock::now() < until) Pump(host);
        std::string why;
        // False on the 10 s timeout or when Begin refuses; Begin runs only once the guest is
        // welcomed and the host Ready.
        return welcomed && host.Begin(0, 0, why);
    }
};

// An admitted guest sends what it must not: each message is dropped and counted, and the
// session goes on as if it had not come.
TEST(NetSession, DropsMessagesOutOfTurnFromAGuest) {
    std::unique_ptr<Session> host = Open(HostOptions());
    RawGuest guest(*host);
    ASSERT_TRUE(guest.Started(*host));
    // Read after the start, so only the messages below are counted.
    const uint64_t before = host->Dropped();
    // Each of these must raise Dropped by exactly one.
    const std::string hostile[] = {
        std::string("\x07garbage", 8),  // no such shape
        Encode(Input{5, 0}),            // not the next frame (1)
        Encode(Input{1, 1u << 6}),      // a guest's Esc
        Encode(Frame{}),                // a host's message
        Encode(Start{}),                // a host's message, malformed too
        Encode(Hash{31, 1}),            // not a hash frame
        Encode(Hash{300, 1}),           // beyond the frames made
        Encode(Hello{}),                // once is enough
    };
    for (const std::string& m : hostile) guest.Send(m);
    guest.Pump(*host, 50);
    // One count per message, hence std::size of the list.
    EXPECT_EQ(host->Dropped() - before, std::size(hostile));
    EXPECT_EQ(host->GetState(), Session::State::Running);
    // Its right input still counts.
    guest.Send(Encode(Input{1, 9}));
    host->SendInput(1, 4);
    Frame f;
    bool got = false;
    for (int i = 0; i < 500 && !got; ++i) {
        guest.Pump(*host);
        got = host->TakeFrame(1, f);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(f.bits[1], 9u);
}

// A guest that answers the pings but sends no input would hold the session for ever: after
// the timeout it is gone, and the others go on.
TEST(NetSession, AGuestThatSendsNoInputTimesOut) {
    std::unique_ptr<Session> host = Open(HostOptions());
    RawGuest guest(*host);
    ASSERT_TRUE(guest.Started(*host));
    host->SendInput(1, 4);
    Frame f;
    // 30 s leaves room for the host's timeout; the set for frame 1 comes only once the silent
    // guest is gone.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool got = false;
    while (!got && std::chrono::steady_clock::now() < until) {
        guest.Pump(*host);
        got = host->TakeFrame(1, f);
    }
    ASSERT_TRUE(got);
    // Only the host's slot is left in play.
    EXPECT_EQ(f.active, 0b01);
    const std::vector<std::string> notices = host->TakeNotices();
    ASSERT_FALSE(notices.empty());
    // The notice names fighter 2, slot 1 plus one.
    EXPECT_NE(notices.back().find("(fighter 2) timed out at frame 1"), std::string::npos)
        << notices.back();
}

TEST(NetSession, DelayCoversTheRoundTrip) {
    // Round trips up to 45 ms give a delay of 1 frame, 80 gives 2, 150 gives 3, and a very long
    // trip is capped at kMaxDelay.
    EXPECT_EQ(DelayFor(0), 1);
    EXPECT_EQ(DelayFor(20), 1);
    EXPECT_EQ(DelayFor(45), 1);
    EXPECT_EQ(DelayFor(80), 2);
    EXPECT_EQ(DelayFor(150), 3);
    EXPECT_EQ(DelayFor(10000), kMaxDelay);
}

TEST(NetSession, CodesAreMadeUpFreshAndValid) {
    const std::string a = NewCode(), b = NewCode();
    EXPECT_TRUE(ValidCode(a));
    // Two codes in a row differ, so codes are not fixed.
    EXPECT_NE(a, b);
}

TEST(NetSession, OpeningRefusesBadOptions) {
    struct Case {
        std::function<void(SessionOptions&)> change;
        const char* error;
    } cases[] = {
        {[](SessionOptions& o) { o.code = "a b"; }, "a session code is 4 to 16 letters and digits"},
        {[](SessionOptions& o) { o.slot = 4; }, "--slot must be a fighter from 1 to 4"},
        {[](SessionOptions& o) { o.name = "\x1b[2J"; },
         "the name must be up to 16 plain characters"},
        {[](SessionOptions& o) {
             o.host = false;
             // Clearing host makes this a join, and a join with no code is refused with its own
             // message.
             o.code.clear();
         },
         "joining needs the session code the host printed (--code CODE)"},
    };
    for (const Case& c : cases) {
        // Each case changes one option of a host that would otherwise open; Open must return null
        // with exactly that message.
        SessionOptions o = HostOptions();
        c.change(o);
        std::string error;
        EXPECT_FALSE(Session::Open(o, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace net
