// Seats on the SDL backend, driven by SDL's virtual joysticks and pushed key events: pads on
// each kind of seat, four at once, unplugged and plugged again, a seat given by a button press,
// Start and Back, bound keys before the game sees them, and port.cfg read and written.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "overlay_seats.h"
#include "platform/lifecycle.h"
#include "platform/overlay.h"
#include "platform/port_settings.h"
#include "seats.h"
#include "virtual_joystick.h"

namespace {

using seats::Device;
using Kind = seats::Device::Kind;

const int32_t kLayout1[2][6] = {{vk::Up, vk::Left, vk::Right, vk::Down, vk::Slash, vk::Oem102},
                                {'W', 'A', 'D', 'X', 'C', 'V'}};
const int32_t kLayout2[2][6] = {
    {vk::Up, vk::Left, vk::Right, vk::Down, vk::Numpad0 + 1, vk::Numpad0 + 2},
    {'A', 'Q', 'Z', '1', 'X', 'C'}};

// A virtual pad SDL maps by itself, and the test's handle on it.
struct VirtualPad {
    SDL_Joystick* joy = nullptr;
    SDL_JoystickID id = -1;
    SDL_GameController* map = nullptr;  // only to find where SDL put each button

    void Button(SDL_GameControllerButton b, bool down) const {
        const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(map, b);
        ASSERT_EQ(bind.bindType, SDL_CONTROLLER_BINDTYPE_BUTTON);
        SDL_JoystickSetVirtualButton(joy, bind.value.button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void Stick(Sint16 x, Sint16 y) const {
        for (const auto& [axis, v] :
             {std::pair{SDL_CONTROLLER_AXIS_LEFTX, x}, std::pair{SDL_CONTROLLER_AXIS_LEFTY, y}}) {
            const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(map, axis);
            ASSERT_EQ(bind.bindType, SDL_CONTROLLER_BINDTYPE_AXIS);
            SDL_JoystickSetVirtualAxis(joy, bind.value.axis, v);
        }
    }
    std::string Guid() const {
        char text[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joy), text, sizeof text);
        return text;
    }
    Device AsSeat(int index = 0) const { return {Kind::Pad, Guid(), index}; }
};

}  // namespace

namespace seats {
void PrintTo(const Device& d, std::ostream* os) {
    *os << "{kind " << static_cast<int>(d.kind) << ", '" << d.guid << "', " << d.index << "}";
}
}  // namespace seats

namespace {

class SdlSeats : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/aerotussle-seats-XXXXXX";
        root_ = mkdtemp(tmpl);
        path_ = root_ + "/port.cfg";
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        Close();
        unsetenv("XDG_CONFIG_HOME");
        std::system(("rm -rf " + root_).c_str());
    }
    void Open(const int32_t (&layout)[2][6] = kLayout1, std::string record = {}) {
        PlatformOptions options;
        options.portConfig = path_;
        options.recordPath = std::move(record);
        if (!PlatformOpen(options)) GTEST_SKIP() << "no SDL video";
        opened_ = true;
        PlatformFighterKeys(layout);
    }
    void Close() {
        while (!pads_.empty()) Unplug(pads_.back());
        if (opened_) PlatformClose();
        opened_ = false;
    }
    VirtualPad Plug(const char* name, Uint16 product) {
        const int index =
            test_sdl::AttachVirtual(name, product, SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        VirtualPad p;
        p.joy = SDL_JoystickOpen(index);
        p.id = SDL_JoystickInstanceID(p.joy);
        p.map = SDL_GameControllerOpen(index);
        EXPECT_NE(p.map, nullptr) << "SDL maps a virtual game controller itself";
        pads_.push_back(p);
        Settle();
        return p;
    }
    void Unplug(const VirtualPad& p) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == p.id) SDL_JoystickDetachVirtual(i);
        if (p.map) SDL_GameControllerClose(p.map);
        SDL_JoystickClose(p.joy);
        std::erase_if(pads_, [&](const VirtualPad& o) { return o.id == p.id; });
        Settle();
    }
    // The backend reads its devices at most once a millisecond, when the game reads.
    static void Settle() {
        SDL_Delay(2);
        DoEvents();
    }
    static bool Held(int vk) {
        Settle();
        return (GetAsyncKeyState(vk) & 0x8000) != 0;
    }
    // Which of these keys are held, in order.
    static std::vector<int> HeldOf(std::initializer_list<int> keys) {
        Settle();
        std::vector<int> held;
        for (const int k : keys)
            if (GetAsyncKeyState(k) & 0x8000) held.push_back(k);
        return held;
    }
    static JOYINFOEX Joystick(uint32_t* result = nullptr) {
        Settle();
        JOYINFOEX info{};
        info.dwSize = sizeof info;
        info.dwFlags = 255;
        const uint32_t r = joyGetPosEx(0, &info);
        if (result) *result = r;
        return info;
    }
    static void Key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        SDL_PushEvent(&e);
        Settle();
    }
    std::string File() const {
        std::ifstream in(path_);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string root_, path_;
    bool opened_ = false;
    std::vector<VirtualPad> pads_;
};

// Every key a fighter can press, the mouse buttons: what the checks below look at.
const std::initializer_list<int> kWatched = {
    vk::Up, vk::Left, vk::Right, vk::Down, vk::Slash, vk::Oem102, 'W',       'A',
    'D',    'X',      'C',       'V',      1,         2,          vk::Enter, vk::Esc};

TEST_F(SdlSeats, APadOnEachKindOfSeat) {
    Open();
    const VirtualPad pad = Plug("Seat pad", 1);
    const struct {
        int slot;
        std::vector<int> south, east, right;  // keys held: south, east, the stick right
        uint32_t joyButtons[2];               // joystick 1: south, east
    } cases[] = {
        {0, {vk::Slash}, {vk::Oem102}, {vk::Right}, {0, 0}},
        {1, {'C'}, {'V'}, {'D'}, {0, 0}},
        {2, {1}, {2}, {}, {0, 0}},
        {3, {}, {}, {}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot);
        ASSERT_TRUE(seats::SetSeat(c.slot, pad.AsSeat()));
        const auto seatsNow = seats::Seats();
        EXPECT_TRUE(seatsNow[c.slot].connected);
        EXPECT_EQ(seatsNow[c.slot].name, "Seat pad");
        SetCursorPos(300, 300);
        uint32_t result = 0;
        pad.Button(SDL_CONTROLLER_BUTTON_A, true);
        EXPECT_EQ(HeldOf(kWatched), c.south);
        EXPECT_EQ(Joystick(&result).dwButtons, c.joyButtons[0]);
        pad.Button(SDL_CONTROLLER_BUTTON_A, false);
        pad.Button(SDL_CONTROLLER_BUTTON_B, true);
        EXPECT_EQ(HeldOf(kWatched), c.east);
        EXPECT_EQ(Joystick(&result).dwButtons, c.joyButtons[1]);
        pad.Button(SDL_CONTROLLER_BUTTON_B, false);
        pad.Stick(32767, 0);
        EXPECT_EQ(HeldOf(kWatched), c.right);
        // Slot 2's pointer goes right; another seat's pad leaves it where the game put it.
        SDL_Delay(20);
        int32_t x = 0, y = 0;
        EXPECT_TRUE(GetCursorPos(&x, &y));
        if (c.slot == 2) {
            EXPECT_GT(x, 300);
        } else {
            EXPECT_EQ(x, 300);
        }
        EXPECT_EQ(y, 300);
        // Joystick 1 is this pad only on slot 3; elsewhere no other device is there.
        const uint32_t joyX = Joystick(&result).dwXpos;
        EXPECT_EQ(result, c.slot == 3 ? JOYERR_NOERROR : JOYERR_UNPLUGGED);
        if (c.slot == 3) {
            EXPECT_EQ(joyX, 65535u);
        }
        pad.Stick(0, 0);
        EXPECT_EQ(HeldOf(kWatched), std::vector<int>{});
        ASSERT_TRUE(seats::SetSeat(c.slot, seats::DefaultSeat(c.slot)));
    }
}

TEST_F(SdlSeats, FourPadsAtOnceEachOnItsSeat) {
    Open();
    // Two of them alike: told apart by the order they came in.
    const VirtualPad a = Plug("Pad A", 2), b = Plug("Pad B", 3), c = Plug("Twin", 4),
                     d = Plug("Twin", 4);
    ASSERT_EQ(c.Guid(), d.Guid());
    ASSERT_TRUE(seats::SetSeat(0, c.AsSeat(0)));
    ASSERT_TRUE(seats::SetSeat(1, d.AsSeat(1)));
    ASSERT_TRUE(seats::SetSeat(2, a.AsSeat()));
    // Slot 3 keeps its default: the first pad no other seat has.
    const auto now = seats::Seats();
    EXPECT_EQ(now[3].device.kind, Kind::Joystick);
    EXPECT_EQ(now[3].name, "Pad B");
    for (const auto& s : now) EXPECT_TRUE(s.connected);
    ASSERT_EQ(seats::Pads().size(), 4u);
    EXPECT_EQ(seats::Pads()[1].seat, 3);

    for (const VirtualPad* p : {&a, &b, &c, &d}) p->Button(SDL_CONTROLLER_BUTTON_A, true);
    SetCursorPos(300, 300);
    EXPECT_EQ(HeldOf(kWatched), (std::vector<int>{vk::Slash, 'C', 1}));
    EXPECT_EQ(Joystick().dwButtons, 1u);
    for (const VirtualPad* p : {&a, &b, &c, &d}) p->Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(HeldOf(kWatched), std::vector<int>{});
    EXPECT_EQ(Joystick().dwButtons, 0u);
}

TEST_F(SdlSeats, APadUnpluggedAndPluggedAgainGetsItsSeatBack) {
    Open();
    VirtualPad first = Plug("Twin", 5);
    const VirtualPad second = Plug("Twin", 5);
    const Device firstSeat = first.AsSeat(0);
    ASSERT_TRUE(seats::SetSeat(0, firstSeat));
    ASSERT_TRUE(seats::SetSeat(1, second.AsSeat(1)));
    ASSERT_TRUE(seats::SetSeat(3, {Kind::None, "", 0}));

    first.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Held(vk::Slash));
    Unplug(first);
    EXPECT_FALSE(Held(vk::Slash)) << "what it held is let go";
    auto now = seats::Seats();
    EXPECT_FALSE(now[0].connected);
    EXPECT_EQ(now[0].device, firstSeat) << "the seat waits for it";
    EXPECT_EQ(now[0].name, "Twin");
    second.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(HeldOf(kWatched), std::vector<int>{'C'}) << "the other stays on its seat";
    second.Button(SDL_CONTROLLER_BUTTON_A, false);

    first = Plug("Twin", 5);
    EXPECT_TRUE(seats::Seats()[0].connected);
    first.Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(HeldOf(kWatched), std::vector<int>{vk::Oem102});
    first.Button(SDL_CONTROLLER_BUTTON_B, false);

    // After the program ends too: the seats are in port.cfg.
    const std::string file = File();
    EXPECT_NE(file.find("seat.1=pad:" + first.Guid() + " Twin\n"), std::string::npos) << file;
    EXPECT_NE(file.find("seat.2=pad:" + first.Guid() + "/1 Twin\n"), std::string::npos) << file;
    EXPECT_NE(file.find("seat.4=none\n"), std::string::npos) << file;
}

TEST_F(SdlSeats, ASeatGoesToThePadWhoseButtonIsPressed) {
    Open();
    const VirtualPad a = Plug("Claimer", 6), b = Plug("Other", 7);
    ASSERT_TRUE(seats::SetSeat(0, a.AsSeat()));
    seats::ClaimSeat(1);
    EXPECT_EQ(seats::ClaimingSeat(), 1);
    a.Stick(32767, 0);
    EXPECT_EQ(seats::ClaimingSeat(), 1) << "a stick is no button";
    a.Stick(0, 0);
    a.Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(HeldOf(kWatched), std::vector<int>{}) << "the press that took the seat does nothing";
    EXPECT_EQ(seats::ClaimingSeat(), -1);
    const auto now = seats::Seats();
    EXPECT_EQ(now[1].device, a.AsSeat());
    EXPECT_EQ(now[0].device.kind, Kind::Keyboard) << "its old seat takes the seat's old device";
    a.Button(SDL_CONTROLLER_BUTTON_B, false);
    Settle();
    a.Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(HeldOf(kWatched), std::vector<int>{'V'}) << "once let go, it plays";
    a.Button(SDL_CONTROLLER_BUTTON_B, false);

    // Taken to the mouse's seat from slot 1, which cannot have the mouse: back to the keyboard.
    seats::ClaimSeat(2);
    a.Button(SDL_CONTROLLER_BUTTON_X, true);
    Settle();
    EXPECT_EQ(seats::Seats()[2].device, a.AsSeat());
    EXPECT_EQ(seats::Seats()[1].device.kind, Kind::Keyboard);
    // The joystick's seat: its press does not reach the joystick either.
    a.Button(SDL_CONTROLLER_BUTTON_X, false);
    seats::ClaimSeat(3);
    b.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Joystick().dwButtons, 0u);
    EXPECT_EQ(seats::Seats()[3].device, b.AsSeat());
    b.Button(SDL_CONTROLLER_BUTTON_A, false);
    Settle();
    b.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Joystick().dwButtons, 1u);
}

TEST_F(SdlSeats, StartAndBackAreEnterAndEscFromAnyPad) {
    Open();
    const VirtualPad seated = Plug("Seated", 8), spare = Plug("Spare", 9);
    ASSERT_TRUE(seats::SetSeat(0, seated.AsSeat()));
    ASSERT_TRUE(seats::SetSeat(3, {Kind::None, "", 0}));
    ASSERT_EQ(seats::Pads()[1].seat, -1);
    for (const VirtualPad* p : {&seated, &spare}) {
        p->Button(SDL_CONTROLLER_BUTTON_START, true);
        EXPECT_EQ(HeldOf(kWatched), std::vector<int>{vk::Enter});
        p->Button(SDL_CONTROLLER_BUTTON_START, false);
        p->Button(SDL_CONTROLLER_BUTTON_BACK, true);
        EXPECT_EQ(HeldOf(kWatched), std::vector<int>{vk::Esc});
        p->Button(SDL_CONTROLLER_BUTTON_BACK, false);
        EXPECT_EQ(HeldOf(kWatched), std::vector<int>{});
    }
    // Held on the keyboard and a pad at once, Enter goes up when both let go.
    Key(SDL_SCANCODE_RETURN, true);
    spare.Button(SDL_CONTROLLER_BUTTON_START, true);
    Key(SDL_SCANCODE_RETURN, false);
    EXPECT_TRUE(Held(vk::Enter));
    spare.Button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_FALSE(Held(vk::Enter));
}

TEST_F(SdlSeats, BoundKeysAreTranslatedBeforeTheGameSeesThem) {
    std::ofstream(path_) << "key.1.second=z\nkey.1.up=I\n";
    Open();
    EXPECT_EQ(seats::Binding(0, seats::kSecond), "Z");
    Key(SDL_SCANCODE_Z, true);
    EXPECT_EQ(HeldOf({vk::Oem102, 'Z'}), std::vector<int>{vk::Oem102});
    Key(SDL_SCANCODE_Z, false);
    Key(SDL_SCANCODE_NONUSBACKSLASH, true);
    EXPECT_FALSE(Held(vk::Oem102)) << "its own key no longer presses it";
    Key(SDL_SCANCODE_NONUSBACKSLASH, false);

    // Two keys on one virtual key: it goes up when the last lets go.
    const struct {
        SDL_Scancode first, second;
        int key;
    } pairs[] = {{SDL_SCANCODE_I, SDL_SCANCODE_UP, vk::Up},
                 {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, vk::Shift}};
    for (const auto& pair : pairs) {
        Key(pair.first, true);
        Key(pair.second, true);
        Key(pair.first, false);
        EXPECT_TRUE(Held(pair.key)) << pair.key;
        Key(pair.second, false);
        EXPECT_FALSE(Held(pair.key)) << pair.key;
    }

    // The layout in use: Z is now the second layout's second button.
    PlatformFighterKeys(kLayout2);
    Key(SDL_SCANCODE_Z, true);
    EXPECT_EQ(HeldOf({vk::Oem102, vk::Numpad0 + 2, 'Z'}), std::vector<int>{vk::Numpad0 + 2});
    // A key held while the layout changes lets go of what it pressed.
    PlatformFighterKeys(kLayout1);
    Key(SDL_SCANCODE_Z, false);
    EXPECT_EQ(HeldOf({vk::Oem102, vk::Numpad0 + 2, 'Z'}), std::vector<int>{});

    // Bound through the seats: saved at once, the file's other lines kept.
    EXPECT_EQ(seats::Bind(1, seats::kFlap, "Space").outcome, seats::BindResult::Outcome::Bound);
    const seats::BindResult moved = seats::Bind(1, seats::kSecond, "space");
    EXPECT_EQ(moved.outcome, seats::BindResult::Outcome::Moved);
    EXPECT_EQ(moved.fromFighter, 1);
    EXPECT_EQ(moved.fromAction, seats::kFlap);
    EXPECT_EQ(seats::KeyOf(1, seats::kFlap), "C");
    EXPECT_EQ(seats::Bind(1, seats::kFlap, "Escape").outcome, seats::BindResult::Outcome::Refused);
    EXPECT_EQ(File(), "key.1.up=I\nkey.1.second=Z\nkey.2.second=Space\n");
    seats::ResetBindings();
    EXPECT_EQ(File(), "");
}

TEST_F(SdlSeats, SeatsAndKeysFromPortCfgAndItsBadLines) {
    Open();
    const VirtualPad pad = Plug("Remembered", 10);
    Close();
    const std::string guid = pad.Guid();
    std::ofstream(path_) << "mode=window\n"
                         << "seat.1=none\n"
                         << "seat.2=pad:" << guid << " Remembered\n"
                         << "seat.3=pad:" << guid << " Twice\n"  // that pad has a seat
                         << "seat.4=mouse\n"                     // not the mouse's seat
                         << "key.1.flap=Space\n"
                         << "key.2.up=Nope\n"      // no such key
                         << "key.2.down=Escape\n"  // kept for the menus
                         << "key.2.left=space\n";  // the later of two takes the key
    testing::internal::CaptureStderr();
    Open();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("seat.3: that pad has a seat already"), std::string::npos) << err;
    EXPECT_NE(err.find("key.2.up: no key is named 'Nope'"), std::string::npos) << err;
    EXPECT_NE(err.find("key.2.down: 'Escape' is kept"), std::string::npos) << err;
    const auto now = seats::Seats();
    EXPECT_EQ(now[0].device.kind, Kind::None);
    EXPECT_EQ(now[1].device, (Device{Kind::Pad, guid, 0}));
    EXPECT_EQ(now[1].name, "Remembered");
    EXPECT_FALSE(now[1].connected);
    EXPECT_EQ(now[2].device.kind, Kind::Mouse);
    EXPECT_EQ(now[3].device.kind, Kind::Joystick);
    EXPECT_EQ(seats::Binding(0, seats::kFlap), "");
    EXPECT_EQ(seats::Binding(1, seats::kLeft), "Space");
    EXPECT_EQ(seats::Binding(1, seats::kUp), "");

    // Fighter 1 has no device: its keys do nothing; the arrows still work the menus.
    Key(SDL_SCANCODE_SLASH, true);
    Key(SDL_SCANCODE_UP, true);
    EXPECT_EQ(HeldOf({vk::Slash, vk::Up}), std::vector<int>{vk::Up});
    Key(SDL_SCANCODE_SLASH, false);
    Key(SDL_SCANCODE_UP, false);

    // Rewritten as the seats are now, the window's line kept.
    ASSERT_TRUE(seats::SaveNow());
    EXPECT_EQ(File(),
              "mode=window\nseat.1=none\nseat.2=pad:" + guid + " Remembered\nkey.2.left=Space\n");
}

TEST_F(SdlSeats, WrongDevicesForASeatAreRefused) {
    Open();
    const struct {
        int slot;
        Device device;
    } refused[] = {
        {2, {Kind::Keyboard, "", 0}}, {3, {Kind::Keyboard, "", 0}}, {0, {Kind::Mouse, "", 0}},
        {3, {Kind::Mouse, "", 0}},    {0, {Kind::Joystick, "", 0}}, {1, {Kind::Pad, "xyz", 0}},
        {4, {Kind::None, "", 0}},     {-1, {Kind::None, "", 0}},
    };
    for (const auto& r : refused) EXPECT_FALSE(seats::SetSeat(r.slot, r.device)) << r.slot;
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(seats::Seats()[slot].device, seats::DefaultSeat(slot));
    EXPECT_EQ(File(), "") << "nothing changed, nothing written";
}

}  // namespace

namespace {

using platform_detail::OverlayPage;

std::vector<std::string> Values(const OverlayPage& page) {
    std::vector<std::string> values;
    for (const auto& row : page.Rows()) values.push_back(row.value);
    return values;
}

TEST_F(SdlSeats, TheSeatsPageCyclesASeatsDevicesAndSeatsThePadPressedForIt) {
    Open();
    const VirtualPad a = Plug("Claimer", 6);
    const auto page = platform_detail::MakeSeatsPage();
    EXPECT_EQ(Values(*page), (std::vector<std::string>{"KEYBOARD", "KEYBOARD", "MOUSE",
                                                       "JOYSTICK: CLAIMER", "FOR FIGHTER 1"}));
    // Fighter 1: the keyboard, the pad, nothing, and round; each change saved at once.
    page->Step(0, +1);
    EXPECT_EQ(seats::Seats()[0].device, a.AsSeat());
    EXPECT_NE(File().find("seat.1="), std::string::npos) << File();
    page->Activate(0);
    EXPECT_EQ(seats::Seats()[0].device.kind, Kind::None);
    page->Step(0, +1);
    EXPECT_EQ(seats::Seats()[0].device.kind, Kind::Keyboard);
    page->Step(0, -1);
    page->Step(0, -1);
    EXPECT_EQ(Values(*page)[0], "CLAIMER");
    // Unplugged, the seat keeps the pad and says so.
    Unplug(a);
    EXPECT_EQ(Values(*page)[0], "CLAIMER (UNPLUGGED)");
    const VirtualPad b = Plug("Other", 7);

    // The claim: for fighter 2, a key cancels it, then a pad's press takes the seat. While the
    // overlay is open the pads are read by it: the press does nothing, also once it closed.
    page->Step(4, +1);
    page->Activate(4);
    EXPECT_TRUE(page->Capturing());
    page->Captured("Z");
    EXPECT_EQ(seats::ClaimingSeat(), -1);
    page->Activate(4);
    EXPECT_EQ(Values(*page)[4], "PRESS A BUTTON ON A PAD");
    b.Button(SDL_CONTROLLER_BUTTON_B, true);
    SDL_PumpEvents();  // as the overlay's loop does
    seats::PollBehindOverlay();
    EXPECT_FALSE(page->Capturing());
    EXPECT_EQ(seats::Seats()[1].device, b.AsSeat());
    EXPECT_EQ(HeldOf(kWatched), std::vector<int>{});
    b.Button(SDL_CONTROLLER_BUTTON_B, false);
    Settle();
    b.Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(HeldOf(kWatched), std::vector<int>{'V'}) << "once let go, it plays";
}

TEST_F(SdlSeats, APadPressWhileTheOverlayIsOpenReachesNeitherTheGameNorTheJournal) {
    Open(kLayout1, root_ + "/run.rec");
    OverlayHost host;
    host.show = [](const OverlayPicture&) { return true; };
    PlatformSetOverlayHost(std::move(host));
    const VirtualPad a = Plug("Player", 6);
    ASSERT_TRUE(seats::SetSeat(0, a.AsSeat()));
    // F1, the pad's east button goes down, Esc: it is held when the overlay closes.
    a.Button(SDL_CONTROLLER_BUTTON_B, true);
    for (const SDL_Scancode sc : {SDL_SCANCODE_F1, SDL_SCANCODE_ESCAPE})
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = static_cast<Uint32>(BattleFiledHwnd());
            e.key.keysym.scancode = sc;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
    Settle();
    EXPECT_EQ(HeldOf(kWatched), std::vector<int>{});
    a.Button(SDL_CONTROLLER_BUTTON_B, false);
    Settle();
    PlatformSetOverlayHost(OverlayHost{});
    Close();
    std::ifstream in(root_ + "/run.rec");
    for (std::string line; std::getline(in, line);)
        EXPECT_EQ(line.find("keydown"), std::string::npos) << line;
}

TEST_F(SdlSeats, TheKeysPageBindsThePressedKeyAndSaysWhatLostIt) {
    Open();
    const auto page = platform_detail::MakeKeysPage();
    const std::vector<std::string> keys = Values(*page);
    ASSERT_EQ(keys.size(), 13u);
    EXPECT_NE(keys[seats::kSecond], "Z");
    EXPECT_EQ(keys[6 + seats::kSecond], "V") << "the layout's own key";

    const struct {
        size_t row;
        const char* key;
        const char* value;  // the row's key afterwards
        const char* says;   // in the row's help
    } cases[] = {
        {seats::kSecond, "Z", "Z", "Z IS BOUND."},
        {seats::kFlap, "V", "V", "FIGHTER 2 SECOND HAS LOST IT."},
        {seats::kFlap, "Escape", "V", "ESCAPE CANNOT BE BOUND"},
    };
    for (const auto& c : cases) {
        page->Activate(c.row);
        EXPECT_TRUE(page->Capturing());
        EXPECT_EQ(Values(*page)[c.row], "PRESS A KEY");
        page->Captured(c.key);
        EXPECT_FALSE(page->Capturing());
        EXPECT_EQ(Values(*page)[c.row], c.value) << c.key;
        EXPECT_NE(page->Rows()[c.row].help.find(c.says), std::string::npos)
            << page->Rows()[c.row].help;
    }
    EXPECT_EQ(Values(*page)[6 + seats::kSecond], "-");
    EXPECT_EQ(File(), "key.1.flap=V\nkey.1.second=Z\n");
    // Esc leaves the key as it was; the last row gives every key back to the layout.
    page->Activate(0);
    page->CancelCapture();
    EXPECT_EQ(Values(*page)[0], keys[0]);
    page->Activate(12);
    EXPECT_EQ(Values(*page), keys);
    EXPECT_EQ(File(), "");
}

}  // namespace
