#include "sdl_joystick.h"

#include <bit>
#include <cstdio>
#include <iterator>

#include "platform/files.h"
#include "platform/paths.h"

namespace platform_detail {

namespace {

// The community database is well under a megabyte; anything this big is not one.
constexpr size_t kMaxMappingFileBytes = size_t(16) << 20;

constexpr uint32_t kCentre = 32767, kLow = 0, kHigh = 65535;
constexpr uint32_t kPovCentred = 0xFFFF;

// SDL's -32768..32767 as a raw joystick position 0..65535.
uint32_t RawAxis(Sint16 v) { return static_cast<uint32_t>(static_cast<int>(v) + 32768); }

// Hundredths of a degree clockwise from up, for the eight hat directions.
uint32_t PovOfHat(Uint8 hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return kPovCentred;
    }
}

// Face buttons by place: south is button 1 (bit 0, flap), east button 2, west button 3 and
// north button 4 (bit 3: both buttons and up at once). The rest follow on bits of their own.
constexpr SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_MISC1,
};

void ReadPad(SDL_GameController* pad, JOYINFOEX& info) {
    auto axis = [pad](SDL_GameControllerAxis a) {
        return RawAxis(SDL_GameControllerGetAxis(pad, a));
    };
    auto held = [pad](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(pad, b) != 0;
    };
    info.dwXpos = axis(SDL_CONTROLLER_AXIS_LEFTX);
    info.dwYpos = axis(SDL_CONTROLLER_AXIS_LEFTY);
    info.dwZpos = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    info.dwRpos = axis(SDL_CONTROLLER_AXIS_RIGHTY);
    info.dwUpos = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    info.dwVpos = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    for (size_t i = 0; i < std::size(kPadButtons); ++i)
        if (held(kPadButtons[i])) info.dwButtons |= 1u << i;
    // The cross steers like the stick pushed all the way, and is the point-of-view hat too.
    const bool up = held(SDL_CONTROLLER_BUTTON_DPAD_UP),
               down = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    const bool left = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
               right = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    if (left != right) info.dwXpos = left ? kLow : kHigh;
    if (up != down) info.dwYpos = up ? kLow : kHigh;
    const Uint8 hat = static_cast<Uint8>(
        (up && !down ? SDL_HAT_UP : 0) | (down && !up ? SDL_HAT_DOWN : 0) |
        (left && !right ? SDL_HAT_LEFT : 0) | (right && !left ? SDL_HAT_RIGHT : 0));
    info.dwPOV = PovOfHat(hat);
}

void ReadRaw(SDL_Joystick* joy, JOYINFOEX& info) {
    const int axes = SDL_JoystickNumAxes(joy);
    uint32_t* slots[] = {&info.dwXpos, &info.dwYpos, &info.dwZpos,
                         &info.dwRpos, &info.dwUpos, &info.dwVpos};
    for (int i = 0; i < 6; ++i)
        *slots[i] = i < axes ? RawAxis(SDL_JoystickGetAxis(joy, i)) : kCentre;
    const int buttons = SDL_JoystickNumButtons(joy);
    for (int i = 0; i < buttons && i < 32; ++i)
        if (SDL_JoystickGetButton(joy, i)) info.dwButtons |= 1u << i;
    info.dwPOV = SDL_JoystickNumHats(joy) > 0 ? PovOfHat(SDL_JoystickGetHat(joy, 0)) : kPovCentred;
}

}  // namespace

int LoadControllerMappings(const std::string& path) {
    std::string text;
    int error = 0;
    const platform_files::ReadStatus status = platform_files::ReadRegularFile(
        path, kMaxMappingFileBytes, text, platform_files::ReadPart::Whole, &error);
    if (status == platform_files::ReadStatus::Missing) return 0;
    auto ignored = [&path](const std::string& why) {
        std::fprintf(
            stderr, "%s\n",
            platform_files::Printable(path + ": " + why + "; its gamepad mappings are ignored")
                .c_str());
        return 0;
    };
    if (status != platform_files::ReadStatus::Ok)
        return ignored(platform_files::ReadFailure(status, kMaxMappingFileBytes, error));
    if (text.empty()) return 0;
    const int added =
        SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), int(text.size())), 1);
    if (added < 0) return ignored(SDL_GetError());
    if (added == 0)
        return ignored(std::string("no mapping for ") + SDL_GetPlatform() +
                       " in it (lines need platform:" + SDL_GetPlatform() + ")");
    return added;
}

SdlJoystick::SdlJoystick() {
    // A joystick is read whether or not the window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Face buttons by place (south, east, west, north), whatever their labels say.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    const std::string dir = platform_paths::GameConfigDir();
    if (!dir.empty()) LoadControllerMappings(dir + "/gamecontrollerdb.txt");
}

SdlJoystick::~SdlJoystick() { Close(); }

void SdlJoystick::Event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED: choose_ = true; break;
        default: break;
    }
}

uint32_t SdlJoystick::Read(JOYINFOEX& info) {
    if ((pad_ && !SDL_GameControllerGetAttached(pad_)) ||
        (joy_ && !SDL_JoystickGetAttached(joy_))) {
        Close();
        choose_ = true;
    }
    // Only a change of devices makes it look again: no device costs nothing per read.
    if (choose_) {
        choose_ = false;
        Choose();
    }
    if (!pad_ && !joy_) return JOYERR_UNPLUGGED;
    const uint32_t size = info.dwSize, flags = info.dwFlags;
    info = JOYINFOEX{};
    info.dwSize = size;
    info.dwFlags = flags;
    if (pad_) ReadPad(pad_, info);
    else ReadRaw(joy_, info);
    info.dwButtonNumber = static_cast<uint32_t>(std::popcount(info.dwButtons));
    return JOYERR_NOERROR;
}

// The first game controller, else the first joystick. One already open stays open.
void SdlJoystick::Choose() {
    const int count = SDL_NumJoysticks();
    int pick = -1;
    bool asPad = false;
    for (int i = 0; i < count && pick < 0; ++i)
        if (SDL_IsGameController(i)) {
            pick = i;
            asPad = true;
        }
    if (pick < 0 && count > 0) pick = 0;
    if (pick < 0) {
        Close();
        return;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(pick);
    if ((pad_ || joy_) && id == id_ && asPad == (pad_ != nullptr)) return;
    Close();
    if (asPad) pad_ = SDL_GameControllerOpen(pick);
    if (!pad_) joy_ = SDL_JoystickOpen(pick);
    if (pad_ || joy_) id_ = id;
}

void SdlJoystick::Close() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (joy_) SDL_JoystickClose(joy_);
    pad_ = nullptr;
    joy_ = nullptr;
    id_ = -1;
}

}  // namespace platform_detail
