// Online play: two to four peers at different PCs play one game in lockstep. Every peer runs
// the whole game on the same inputs; see the README's "Online play".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

inline constexpr uint16_t kDefaultNetPort = 28710;

struct NetOptions {
    enum class Role { None, Host, Join };
    Role role = Role::None;
    std::string address;              // Join: the host's name or address
    uint16_t port = kDefaultNetPort;  // Host: 0 lets the system pick one (printed)
    std::string code;  // Host: the code guests must give ("" = a new one); Join: the code given
    int slot = -1;     // the fighter slot 0..3 this peer plays; -1: the next free one
    // Host: start once this many players are in (2..4). 0: in a window, when the host presses
    // Enter; headless, at two.
    int players = 0;
    std::string name;  // shown to the others; "" = "host" or "player N"
};

// What a session reads of the game at each frame's start; it is the same on every peer.
struct NetGameView {
    // The title pages (not the fighter entry, not a match): only the host's keys count there,
    // as fighter 1's keys.
    bool menus = false;
    // The key tables of keyboard fighters 0 and 1 (virtual keys): up, down, left, right, A, B.
    int32_t keys[2][6] = {{38, 40, 37, 39, 191, 226}, {87, 88, 65, 68, 67, 86}};
};
// The executable tells the session where the game is; without it every peer's input goes to
// its own slot with the first key layout.
void PlatformSetNetGameView(std::function<NetGameView()> view);
