// Joystick 1 on the SDL backend, driven by SDL's virtual joysticks: pads through the
// game-controller layer (added mappings, SDL's own, SDL_GAMECONTROLLERCONFIG and
// gamecontrollerdb.txt), other joysticks raw, and devices plugged in and out while running.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/lifecycle.h"
#include "virtual_joystick.h"

namespace {

// Readings run from 0 to 65535 with the centre at 32768; kNoPov is the POV reported while the hat
// is centred.
constexpr uint32_t kLow = 0, kCentre = 32768, kHigh = 65535, kNoPov = 0xFFFF;

// One environment variable set (or with nullptr, cleared) until the end of the scope.
class ScopedEnv {
public:
    // The old value is saved before Set, so the destructor can put it back.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    // Restores the saved value, or unsets the variable if it did not exist before.
    ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
    // Copying is disabled so that only one object restores the variable.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) {
        if (value) setenv(name_.c_str(), value, 1);
        else unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> old_;
};

// The fields joyGetPosEx fills for joystick 0, plus its return code.
struct Reading {
    uint32_t result = 0, x = 0, y = 0, buttons = 0, pov = 0;
};

// A virtual device and the test's own handle on it for setting its inputs.
struct Device {
    SDL_Joystick* joy = nullptr;
    SDL_JoystickID id = -1;
};

// Each test gets a fresh temporary folder as XDG_CONFIG_HOME, so any
// aerotussle/gamecontrollerdb.txt the backend finds is one the test wrote. Devices plugged through
// Plug are tracked in devices_ and removed before the platform closes.
class SdlJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX of tmpl in place; root_ keeps a copy because tmpl dies with
        // SetUp.
        char tmpl[] = "/tmp/aerotussle-joystick-XXXXXX";
        root_ = mkdtemp(tmpl);
        // Kept in an optional so TearDown can restore the variable before the folder is removed.
        config_.emplace("XDG_CONFIG_HOME", root_.c_str());
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        // Close unplugs every tracked device before PlatformClose, so no virtual device outlives
        // the platform.
        Close();
        config_.reset();
        std::system(("rm -rf " + root_).c_str());
    }
    void Open() {
        if (!PlatformOpen(PlatformOptions{})) GTEST_SKIP() << "no SDL video";
        opened_ = true;
    }
    void Close() {
        while (!devices_.empty()) Unplug(devices_.back());
        if (opened_) PlatformClose();
        opened_ = false;
    }

    // Attaches a virtual joystick; a game-controller type gets SDL's own mapping.
    Device Plug(const char* name, Uint16 product, SDL_JoystickType type = SDL_JOYSTICK_TYPE_UNKNOWN,
                int axes = 2, int buttons = 4, int hats = 1) {
        // A negative index means SDL could not attach the device; SDL_GetError says why.
        const int index = test_sdl::AttachVirtual(name, product, type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        Device d;
        d.joy = SDL_JoystickOpen(index);
        EXPECT_NE(d.joy, nullptr) << SDL_GetError();
        // The instance ID stays the same while the device is attached, unlike the device index,
        // which shifts as others come and go.
        d.id = SDL_JoystickInstanceID(d.joy);
        devices_.push_back(d);
        return d;
    }
    void Unplug(Device d) {
        // Searches the current device indices for this instance ID, since the index given at
        // attach time may have moved.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == d.id) SDL_JoystickDetachVirtual(i);
        SDL_JoystickClose(d.joy);
        std::erase_if(devices_, [&](const Device& o) { return o.id == d.id; });
    }
    static std::string Guid(const Device& d) {
        // Thirty-two hex digits plus the terminating NUL.
        char text[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(d.joy), text, sizeof text);
        return text;
    }
    // The GUID a device of this name and product gets, found on a device plugged for a moment.
    std::string GuidOf(const char* name, Uint16 product) {
        // Opens and closes the platform only when it was not already open. Tests can then learn a
        // GUID before Open, because the mapping must exist before the backend starts.
        const bool wasOpen = opened_;
        if (!wasOpen) Open();
        const Device d = Plug(name, product);
        const std::string guid = Guid(d);
        Unplug(d);
        if (!wasOpen) Close();
        return guid;
    }
    // A mapping that shuffles the raw buttons, so only the mapping explains the bits.
    static std::string ShuffledMapping(const std::string& guid, const char* name) {
        // Raw button 2 is south, 0 east, 1 north and 3 west, and the stick axes are swapped. For
        // example, holding raw buttons 0 and 2 reads as bits 1 and 2, which is 3.
        return guid + "," + name +
               ",a:b2,b:b0,y:b1,x:b3,leftx:a1,lefty:a0,dpup:h0.1,dpright:h0.2,dpdown:h0.4,"
               "dpleft:h0.8,platform:Linux,";
    }

    static Reading Read() {
        SDL_Delay(2);  // the backend reads events at most once a millisecond
        JOYINFOEX info{};
        info.dwSize = sizeof info;
        info.dwFlags = 255;
        Reading r;
        // Index 0 is the game's joystick 1.
        r.result = joyGetPosEx(0, &info);
        r.x = info.dwXpos;
        r.y = info.dwYpos;
        r.buttons = info.dwButtons;
        r.pov = info.dwPOV;
        return r;
    }

    struct Input {
        const char* what;
        std::vector<int> buttons;  // raw buttons held
        Sint16 axis0, axis1;
        Uint8 hat;
        Reading expected;
    };
    // Every raw button is set on each input, so buttons held by the previous input are released.
    static void ExpectReadings(const Device& d, const std::vector<Input>& inputs) {
        for (const Input& in : inputs) {
            SCOPED_TRACE(in.what);
            for (int b = 0; b < SDL_JoystickNumButtons(d.joy); ++b) {
                const bool held =
                    std::find(in.buttons.begin(), in.buttons.end(), b) != in.buttons.end();
                SDL_JoystickSetVirtualButton(d.joy, b, held ? SDL_PRESSED : SDL_RELEASED);
            }
            SDL_JoystickSetVirtualAxis(d.joy, 0, in.axis0);
            SDL_JoystickSetVirtualAxis(d.joy, 1, in.axis1);
            SDL_JoystickSetVirtualHat(d.joy, 0, in.hat);
            const Reading r = Read();
            EXPECT_EQ(r.result, JOYERR_NOERROR);
            EXPECT_EQ(r.x, in.expected.x);
            EXPECT_EQ(r.y, in.expected.y);
            EXPECT_EQ(r.buttons, in.expected.buttons);
            EXPECT_EQ(r.pov, in.expected.pov);
        }
    }
    // Through the shuffled mapping: south, east, north and west, the stick, the cross.
    static void ExpectMappedReadings(const Device& d) {
        // The "stick left, down" case traces the swap: leftx reads axis 1, whose -32768 gives
        // kLow, and lefty reads axis 0, whose 32767 gives kHigh. In the last case the hat's down
        // wins over the stick held up, and x stays centred because axis 1 is 0.
        ExpectReadings(
            d, {
                   {"at rest", {}, 0, 0, SDL_HAT_CENTERED, {0, kCentre, kCentre, 0, kNoPov}},
                   {"south", {2}, 0, 0, SDL_HAT_CENTERED, {0, kCentre, kCentre, 1, kNoPov}},
                   {"east", {0}, 0, 0, SDL_HAT_CENTERED, {0, kCentre, kCentre, 2, kNoPov}},
                   {"south+east", {0, 2}, 0, 0, SDL_HAT_CENTERED, {0, kCentre, kCentre, 3, kNoPov}},
                   {"north", {1}, 0, 0, SDL_HAT_CENTERED, {0, kCentre, kCentre, 8, kNoPov}},
                   {"west", {3}, 0, 0, SDL_HAT_CENTERED, {0, kCentre, kCentre, 4, kNoPov}},
                   {"stick left, down",
                    {},
                    32767,
                    -32768,
                    SDL_HAT_CENTERED,
                    {0, kLow, kHigh, 0, kNoPov}},
                   {"stick right, up",
                    {},
                    -32768,
                    32767,
                    SDL_HAT_CENTERED,
                    {0, kHigh, kLow, 0, kNoPov}},
                   {"cross left", {}, 0, 0, SDL_HAT_LEFT, {0, kLow, kCentre, 0, 27000}},
                   {"cross up and right", {}, 0, 0, SDL_HAT_RIGHTUP, {0, kHigh, kLow, 0, 4500}},
                   {"cross down over the stick up",
                    {},
                    -32768,
                    0,
                    SDL_HAT_DOWN,
                    {0, kCentre, kHigh, 0, 18000}},
               });
    }
    // Without a mapping: axes, buttons and hat as they are.
    static void ExpectRawReadings(const Device& d) {
        // Raw button n sets bit 1<<n, so buttons 2 and 3 give 4+8 = 12. Axis 0 is x and axis 1 is
        // y.
        ExpectReadings(
            d,
            {
                {"at rest", {}, 0, 0, SDL_HAT_CENTERED, {0, kCentre, kCentre, 0, kNoPov}},
                {"button 1", {0}, 0, 0, SDL_HAT_CENTERED, {0, kCentre, kCentre, 1, kNoPov}},
                {"buttons 3, 4", {2, 3}, 0, 0, SDL_HAT_CENTERED, {0, kCentre, kCentre, 12, kNoPov}},
                {"axes", {}, -32768, 32767, SDL_HAT_CENTERED, {0, kLow, kHigh, 0, kNoPov}},
                {"hat", {}, 0, 0, SDL_HAT_LEFTDOWN, {0, kCentre, kCentre, 0, 22500}},
            });
    }

    std::string root_;
    std::optional<ScopedEnv> config_;
    // Clears any mapping inherited from the environment for the fixture's lifetime. It also undoes
    // the setenv made by the environment-variable test.
    ScopedEnv mappings_{"SDL_GAMECONTROLLERCONFIG", nullptr};
    bool opened_ = false;
    std::vector<Device> devices_;
};

TEST_F(SdlJoystickTest, APadWithAnAddedMappingReadsThroughIt) {
    Open();
    // The type is unknown, so SDL has no mapping of its own. The mapping is added after plugging
    // and still applies.
    const Device pad = Plug("Mapped pad", 1);
    ASSERT_EQ(SDL_GameControllerAddMapping(ShuffledMapping(Guid(pad), "Mapped pad").c_str()), 1)
        << SDL_GetError();
    ExpectMappedReadings(pad);
}

TEST_F(SdlJoystickTest, APadSdlKnowsByItselfNeedsNoMapping) {
    Open();
    // Six axes, fifteen buttons and no hat; the game-controller type makes SDL build a mapping
    // itself.
    const Device pad = Plug("Known pad", 2, SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    // If the backend has not opened a controller for this device, the test opens device 0 itself.
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(pad.id);
    if (!controller) controller = SDL_GameControllerOpen(0);
    ASSERT_NE(controller, nullptr) << "SDL maps a virtual game controller itself";
    // Whatever raw button SDL put each face button on.
    struct Face {
        SDL_GameControllerButton button;
        uint32_t bits;
    };
    // Face bits are A 1, B 2, X 4 and Y 8, whichever raw button SDL chose for each.
    for (const Face f : {Face{SDL_CONTROLLER_BUTTON_A, 1}, Face{SDL_CONTROLLER_BUTTON_B, 2},
                         Face{SDL_CONTROLLER_BUTTON_Y, 8}, Face{SDL_CONTROLLER_BUTTON_X, 4}}) {
        const SDL_GameControllerButtonBind bind =
            SDL_GameControllerGetBindForButton(controller, f.button);
        ASSERT_EQ(bind.bindType, SDL_CONTROLLER_BINDTYPE_BUTTON);
        SDL_JoystickSetVirtualButton(pad.joy, bind.value.button, SDL_PRESSED);
        EXPECT_EQ(Read().buttons, f.bits) << SDL_GameControllerGetStringForButton(f.button);
        SDL_JoystickSetVirtualButton(pad.joy, bind.value.button, SDL_RELEASED);
    }
    const SDL_GameControllerButtonBind left =
        SDL_GameControllerGetBindForButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    ASSERT_EQ(left.bindType, SDL_CONTROLLER_BINDTYPE_BUTTON);
    // The cross moves x to kLow and sets no button bits.
    SDL_JoystickSetVirtualButton(pad.joy, left.value.button, SDL_PRESSED);
    const Reading r = Read();
    EXPECT_EQ(r.x, kLow);
    EXPECT_EQ(r.y, kCentre);
    EXPECT_EQ(r.buttons, 0u);
    SDL_GameControllerClose(controller);
}

TEST_F(SdlJoystickTest, AJoystickWithoutMappingReadsRaw) {
    Open();
    const Device stick = Plug("Raw stick", 3);
    // Device 0 must not be a game controller, or the readings would go through a mapping.
    ASSERT_FALSE(SDL_IsGameController(0));
    ExpectRawReadings(stick);
}

TEST_F(SdlJoystickTest, UnpluggedReadsAsNoJoystickAndAReplugIsPickedUp) {
    Open();
    // With no device attached, every read reports JOYERR_UNPLUGGED.
    EXPECT_EQ(Read().result, JOYERR_UNPLUGGED);
    EXPECT_EQ(Read().result, JOYERR_UNPLUGGED) << "asking again changes nothing";
    Device stick = Plug("Replugged stick", 4);
    SDL_JoystickSetVirtualButton(stick.joy, 1, SDL_PRESSED);
    // Raw button 1 sets bit 2.
    EXPECT_EQ(Read().buttons, 2u);
    Unplug(stick);
    EXPECT_EQ(Read().result, JOYERR_UNPLUGGED);
    stick = Plug("Replugged stick", 4);
    ExpectRawReadings(stick);
    Unplug(stick);
    EXPECT_EQ(Read().result, JOYERR_UNPLUGGED);
}

TEST_F(SdlJoystickTest, AGameControllerGoesBeforeOtherJoysticks) {
    Open();
    const Device stick = Plug("First stick", 5);
    const std::string padName = "Second pad";
    // GuidOf plugs the pad only for a moment while the platform is open, so afterwards only the
    // stick is attached.
    const std::string padGuid = GuidOf(padName.c_str(), 6);
    SDL_JoystickSetVirtualButton(stick.joy, 2, SDL_PRESSED);
    // Raw button 2 on the stick sets bit 4.
    EXPECT_EQ(Read().buttons, 4u) << "the stick, raw";

    // A pad plugged in later takes over; unplugged, the stick is back.
    ASSERT_EQ(SDL_GameControllerAddMapping(ShuffledMapping(padGuid, padName.c_str()).c_str()), 1);
    const Device pad = Plug(padName.c_str(), 6);
    SDL_JoystickSetVirtualButton(pad.joy, 1, SDL_PRESSED);
    // Raw button 1 maps to north through the shuffled mapping, which sets bit 8.
    EXPECT_EQ(Read().buttons, 8u) << "the pad's north button";
    Unplug(pad);
    EXPECT_EQ(Read().buttons, 4u) << "the stick again";
}

TEST_F(SdlJoystickTest, TheMappingEnvironmentVariableIsApplied) {
    const std::string guid = GuidOf("Env pad", 7);
    // Set before Open so the backend sees the mapping when it starts; mappings_ restores the
    // variable afterwards.
    setenv("SDL_GAMECONTROLLERCONFIG", ShuffledMapping(guid, "Env pad").c_str(), 1);
    Open();
    ExpectMappedReadings(Plug("Env pad", 7));
}

TEST_F(SdlJoystickTest, TheMappingsFileInTheConfigFolderIsApplied) {
    const std::string guid = GuidOf("File pad", 8);
    mkdir((root_ + "/aerotussle").c_str(), 0755);
    // The line for another platform must be skipped silently, as the empty stderr below checks.
    std::ofstream(root_ + "/aerotussle/gamecontrollerdb.txt")
        << "# Game controller mappings\n"
        << "03000000000000000000000000000000,Other system's pad,a:b0,platform:Windows,\n"
        << ShuffledMapping(guid, "File pad") << "\n";
    testing::internal::CaptureStderr();
    Open();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ExpectMappedReadings(Plug("File pad", 8));
}

TEST_F(SdlJoystickTest, AMappingsFileThatCannotBeUsedIsReportedAndIgnored) {
    const std::string dir = root_ + "/aerotussle", file = dir + "/gamecontrollerdb.txt";
    struct Case {
        const char* what;
        void (*make)(const std::string& file);
    };
    // A folder, a named pipe and a file without a usable line are each expected to be reported and
    // ignored.
    const Case cases[] = {
        {"a folder", [](const std::string& f) { mkdir(f.c_str(), 0755); }},
        {"a pipe", [](const std::string& f) { mkfifo(f.c_str(), 0644); }},
        {"no line for this system",
         [](const std::string& f) { std::ofstream(f) << "not a mapping\nnor,this\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty aerotussle folder.
        std::system(("rm -rf " + dir).c_str());
        mkdir(dir.c_str(), 0755);
        c.make(file);
        testing::internal::CaptureStderr();
        Open();
        const std::string err = testing::internal::GetCapturedStderr();
        // The report must name the file's path and contain "ignored".
        EXPECT_NE(err.find(file), std::string::npos) << err;
        EXPECT_NE(err.find("ignored"), std::string::npos) << err;
        const Device stick = Plug("Stick beside a bad file", 9);
        // With the file ignored, a stick still reads raw.
        ExpectRawReadings(stick);
        // Closing at the end of each case makes the next Open read the file again.
        Close();
    }
}

}  // namespace
