// What a peer's devices put in its input word, and what every peer's game gets from the
// frame's words.
#include "net/fighter_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform_detail::lockstep {
namespace {

// Every device change, in order: "k38+" key 38 down, "m1-" mouse button 1 up, "c240,300"
// cursor, "j65535,32767,2" joystick (plugged), "j-" unplugged.
class Calls final : public DeviceSink {
public:
    void Key(int vk, bool down) override { Add("k" + std::to_string(vk) + (down ? "+" : "-")); }
    void MouseButton(int b, bool down) override {
        Add("m" + std::to_string(b) + (down ? "+" : "-"));
    }
    void Cursor(int32_t x, int32_t y) override {
        Add("c" + std::to_string(x) + "," + std::to_string(y));
    }
    void Joystick(bool plugged, uint32_t x, uint32_t y, uint32_t buttons) override {
        Add(plugged
                ? "j" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(buttons)
                : "j-");
    }
    std::string Take() {
        std::string out;
        out.swap(text_);
        return out;
    }

private:
    void Add(const std::string& s) { text_ += (text_.empty() ? "" : " ") + s; }
    std::string text_;
};

uint32_t W(std::initializer_list<int> held,
           std::initializer_list<std::pair<int, int>> presses = {}) {
    bool h[kButtons] = {};
    int p[kButtons] = {};
    for (int b : held) h[b] = true;
    for (auto [b, n] : presses) p[b] = n;
    return Word(h, p);
}

NetGameView Menus(bool on) {
    NetGameView v;
    v.menus = on;
    return v;
}

struct Frame {
    std::array<uint32_t, 4> words;
    uint8_t active;
    int hostSlot;
    NetGameView view;
    const char* calls;
};

void Play(const std::vector<Frame>& frames, const char* what) {
    SlotDevices devices;
    Calls calls;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        devices.Apply(f.words, f.active, f.hostSlot, f.view, calls);
        EXPECT_EQ(calls.Take(), f.calls) << what << ", frame " << i;
    }
}

TEST(NetSlotDevices, TitlePagesTakeOnlyTheHostsKeysAsFighter1s) {
    // The host plays fighter 2; on the title pages its up is the menus' up arrow.
    Play({{{W({kA}), W({kUp}), 0, 0}, 0b11, 1, Menus(true), "k38+"},
          // in play, each its own: the guest's A and the host's up as fighter 2's W
          {{W({kA}), W({kUp}), 0, 0}, 0b11, 1, Menus(false), "k38- k87+ k191+"},
          {{0, 0, 0, 0}, 0b11, 1, Menus(false), "k87- k191-"}},
         "host on slot 1");
}

TEST(NetSlotDevices, MenuKeysAreTheHostsOnly) {
    const uint32_t enterTap = W({}, {{kEnter, 1}});
    Play({{{0, enterTap, 0, 0}, 0b11, 0, Menus(true), ""},
          {{enterTap, 0, 0, 0}, 0b11, 0, Menus(true), "k13+"},
          {{W({kEsc, kCtrl}), 0, 0, 0}, 0b11, 0, Menus(false), "k13- k17+ k27+"}},
         "menu keys");
}

TEST(NetSlotDevices, PressesBetweenFramesAreKept) {
    Play(
        {// pressed and let go between two frames: held for one frame
         {{W({}, {{kA, 1}}), 0, 0, 0}, 1, 0, Menus(false), "k191+"},
         {{0, 0, 0, 0}, 1, 0, Menus(false), "k191-"},
         // held down
         {{W({kA}, {{kA, 1}}), 0, 0, 0}, 1, 0, Menus(false), "k191+"},
         // pressed again while held: once more down (as a repeat)
         {{W({kA}, {{kA, 2}}), 0, 0, 0}, 1, 0, Menus(false), "k191+ k191+"},
         {{W({kA}), 0, 0, 0}, 1, 0, Menus(false), ""},
         // let go and tapped twice: down again once, and let go a frame later
         {{W({}, {{kA, 2}}), 0, 0, 0}, 1, 0, Menus(false), "k191+ k191+"},
         {{0, 0, 0, 0}, 1, 0, Menus(false), "k191-"}},
        "presses");
}

TEST(NetSlotDevices, ChangedKeyTablesReleaseTheOldKeys) {
    NetGameView second = Menus(false);
    second.keys[0][kA] = 97;  // keypad 1
    Play({{{W({kA}), 0, 0, 0}, 1, 0, Menus(false), "k191+"},
          {{W({kA}), 0, 0, 0}, 1, 0, second, "k97+ k191-"}},
         "layouts");
}

TEST(NetSlotDevices, ASlotThatStopsCountingLetsGo) {
    Play({{{0, W({kLeft, kB}), 0, 0}, 0b11, 0, Menus(false), "k65+ k86+"},
          {{0, 0, 0, 0}, 0b01, 0, Menus(false), "k65- k86-"}},
         "left");
}

TEST(NetSlotDevices, TheMouseFighterSteersByTheCursor) {
    Play({{{0, 0, W({kLeft, kA}), 0}, 0b101, 0, Menus(false), "c240,300 m1+"},
          // again each frame: the game puts the cursor back to the centre itself
          {{0, 0, W({kLeft, kA}), 0}, 0b101, 0, Menus(false), "c240,300"},
          {{0, 0, W({kUp}), 0}, 0b101, 0, Menus(false), "c299,240 m1-"},
          {{0, 0, W({kDown, kB}), 0}, 0b101, 0, Menus(false), "c301,360 m2+"},
          {{0, 0, W({kRight}), 0}, 0b101, 0, Menus(false), "c360,300 m2-"},
          // let go: back to the centre once
          {{0, 0, 0, 0}, 0b101, 0, Menus(false), "c300,300"},
          {{0, 0, 0, 0}, 0b101, 0, Menus(false), ""}},
         "mouse");
}

TEST(NetSlotDevices, TheJoystickFighterReadsItsStick) {
    Play({{{0, 0, 0, W({kRight, kB})}, 0b1001, 0, Menus(false), "j65535,32767,2"},
          {{0, 0, 0, W({kUp}, {{kA, 1}})}, 0b1001, 0, Menus(false), "j32767,0,1"},
          // the title pages: plugged, but still
          {{0, 0, 0, W({kUp})}, 0b1001, 0, Menus(true), "j32767,32767,0"},
          {{0, 0, 0, 0}, 0b0001, 0, Menus(false), "j-"}},
         "joystick");
}

// A backend with a joystick and nothing else.
class PadBackend final : public Backend {
public:
    bool plugged = false;
    uint32_t x = 32767, y = 32767, buttons = 0;
    void Pump() override {}
    uint32_t Ticks() override { return 0; }
    void Wait(uint32_t) override {}
    int TimeOfDaySeconds() override { return 0; }
    void SetCursorVisible(bool) override {}
    bool GetCursor(int32_t&, int32_t&) override { return false; }
    bool SetCursor(int32_t, int32_t) override { return false; }
    void SetTitle(const std::string&) override {}
    void Message(const std::string&, const std::string&, MessageIcon) override {}
    uint32_t Joystick(JOYINFOEX& info) override {
        if (!plugged) return JOYERR_UNPLUGGED;
        FillJoystick(info, x, y, buttons);
        return JOYERR_NOERROR;
    }
    int32_t WindowHandle() override { return 1; }
    void* SdlWindow(int32_t) override { return nullptr; }
    bool Headless() const override { return true; }
};

TEST(NetLocalInput, FighterOnesKeysOfEitherLayoutAndThePad) {
    PadBackend pad;
    LocalInput in;
    in.Key(vk::Up, true);
    in.Key(vk::Numpad0 + 2, true);  // B of the second layout
    in.Key('W', true);              // fighter 2's: not this peer's
    EXPECT_EQ(in.Sample(pad, false), W({kUp, kB}, {{kUp, 1}, {kB, 1}}));
    in.Key(vk::Slash, true);
    in.Key(vk::Slash, false);
    EXPECT_EQ(in.Sample(pad, false), W({kUp, kB}, {{kA, 1}}));
    in.Key(vk::Up, false);
    in.Key(vk::Numpad0 + 2, false);
    pad.plugged = true;
    pad.x = 9999;
    pad.buttons = 1;
    EXPECT_EQ(in.Sample(pad, false), W({kLeft, kA}, {{kLeft, 1}, {kA, 1}}));
    EXPECT_EQ(in.Sample(pad, false), W({kLeft, kA}));
    pad.x = 32767;
    pad.buttons = 8;  // the north button: flap and climb
    EXPECT_EQ(in.Sample(pad, false), W({kUp, kA, kB}, {{kUp, 1}, {kB, 1}}));
}

TEST(NetLocalInput, MenuKeysCountForTheHostOnly) {
    PadBackend pad;
    LocalInput in;
    in.Key(vk::Esc, true);
    in.Key(vk::Enter, true);
    in.Key(vk::Enter, false);
    LocalInput host = in;
    EXPECT_EQ(in.Sample(pad, false), 0u);
    EXPECT_EQ(host.Sample(pad, true), W({kEsc}, {{kEsc, 1}, {kEnter, 1}}));
    // Presses made in the lobby do not reach the game; held keys stay held.
    host.Key(vk::Enter, true);
    host.Forget();
    EXPECT_EQ(host.Sample(pad, true), W({kEsc, kEnter}));
}

TEST(NetLocalInput, PressesAreCountedUpToThree) {
    PadBackend pad;
    LocalInput in;
    for (int i = 0; i < 5; ++i) in.Key(vk::Down, true);  // auto-repeat
    EXPECT_EQ(Presses(in.Sample(pad, false), kDown), kMaxPresses);
}

}  // namespace
}  // namespace platform_detail::lockstep
