// The lockstep journal in this process, hosting a session for a guest made by hand on another
// thread: what the game reads at each frame's start, and when a headless script's lines run.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "net/protocol.h"
#include "net/transport.h"
#include "platform/lifecycle.h"
#include "platform/window.h"

namespace {

using namespace std::chrono_literals;

// A UDP port free a moment ago.
uint16_t FreePort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

// Joins, answers pings, and once the session starts sends its input for frames 1 to 3: frame
// 1's late, frame 2's with up held.
void Guest(uint16_t port, std::atomic<bool>& stop) {
    std::string error;
    std::unique_ptr<net::Transport> t = net::Transport::Connect("127.0.0.1", port, error);
    ASSERT_TRUE(t) << error;
    net::PeerId host = -1;
    bool started = false;
    net::Event e;
    while (!stop && !started) {
        if (!t->Poll(e, 5)) continue;
        net::Message m;
        if (e.type == net::Event::Type::Connect) {
            host = e.peer;
            net::Hello hello;
            hello.build = "aerotussle test";
            hello.code = "TEST42";
            t->Send(host, net::Encode(hello));
        } else if (e.type == net::Event::Type::Receive && net::Decode(e.data, m)) {
            if (const net::Ping* p = std::get_if<net::Ping>(&m))
                t->Send(host, net::Encode(net::Pong{p->stamp}));
            started = std::holds_alternative<net::Start>(m);
        }
    }
    // The host waits for frame 1 inside its frame's start.
    const auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until) t->Poll(e, 5);
    t->Send(host, net::Encode(net::Input{1, 0}));
    t->Send(host, net::Encode(net::Input{2, 1u << 0}));  // up held
    t->Send(host, net::Encode(net::Input{3, 0}));
    while (!stop) t->Poll(e, 5);
}

int gFrame = 0;
bool gUpAtFrame2 = false;

TEST(NetLockstep, TheGameReadsEveryPeersInputAndScriptLinesRunWhereTheyWouldAlone) {
    char dir[] = "/tmp/lockstep-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string dump = std::string(dir) + "/f1.json";
    PlatformOptions o;
    o.headless = true;
    o.scriptText = "1 state " + dump + "\n";
    o.build = "aerotussle test";
    o.recordPath = std::string(dir) + "/session.rec";
    o.net.role = NetOptions::Role::Host;
    o.net.port = FreePort();
    o.net.code = "TEST42";
    o.net.players = 2;
    std::atomic<bool> stop{false};
    std::thread guest(Guest, o.net.port, std::ref(stop));
    ASSERT_TRUE(PlatformOpen(o));
    // The state dump says how far the game has got: a line of frame 1 that runs while the
    // frame's start waits for the guest would see the frame before.
    PlatformSetStateSource([] { return "{\"frame\":" + std::to_string(gFrame) + "}"; });
    BattleFiledEvents events;
    events.Form_Activate = [] {
        for (int f = 1; f <= 3; ++f) {
            PlatformFramePresented();
            gFrame = f;
            // The guest's up is fighter 2's up key (W) from frame 2 on.
            const bool up = GetAsyncKeyState('W') != 0;
            if (f == 2) gUpAtFrame2 = up;
        }
    };
    PlatformRun(events);
    PlatformClose();
    stop = true;
    guest.join();
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{\"frame\":1}\n");
    EXPECT_TRUE(gUpAtFrame2);
    // The recording holds the guest's key at frame 2's start.
    std::ifstream rec(o.recordPath);
    std::stringstream recText;
    recText << rec.rdbuf();
    EXPECT_NE(recText.str().find("\n2 keydown 87\n"), std::string::npos) << recText.str();
}

}  // namespace
