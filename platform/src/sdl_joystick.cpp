/*
 * Reads one joystick into a JOYINFOEX record and loads gamepad mappings from a file. ReadJoystick
 * clears the record, then fills it through the game-controller layer when a pad is given
 * (ReadPad), or from the raw device otherwise (ReadRaw). It then counts the held buttons.
 * LoadControllerMappings reads the whole file under a size cap and hands the text to SDL. A file
 * that cannot be used is reported on stderr and yields 0.
 */
#include "sdl_joystick.h"

#include <bit>
#include <cstdio>
#include <iterator>

#include "platform/files.h"

namespace platform_detail {

namespace {

// The community database is well under a megabyte; anything this big is not one.
constexpr size_t kMaxMappingFileBytes = size_t(16) << 20;

// kCentre is what an axis the device lacks reads; kLow and kHigh are the ends a held cross
// direction forces.
constexpr uint32_t kCentre = 32767, kLow = 0, kHigh = 65535;
constexpr uint32_t kPovCentred = 0xFFFF;

// SDL's -32768..32767 as a raw joystick position 0..65535.
uint32_t RawAxis(Sint16 v) { return static_cast<uint32_t>(static_cast<int>(v) + 32768); }

// Hundredths of a degree clockwise from up, for the eight hat directions.
uint32_t PovOfHat(Uint8 hat) {
    // Only the eight single-direction hat values map to angles; centred, or any other combination,
    // reads as kPovCentred.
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

void ReadPad(SDL_GameController* pad, uint32_t quiet, JOYINFOEX& info) {
    auto axis = [pad](SDL_GameControllerAxis a) {
        return RawAxis(SDL_GameControllerGetAxis(pad, a));
    };
    // quiet is indexed by SDL's button enum value, not by the bit in dwButtons; for example, quiet
    // bit 4 (BACK in SDL's enum) silences what lands on dwButtons bit 6.
    auto held = [pad, quiet](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(pad, b) != 0 && !(quiet & (1u << b));
    };
    // SDL triggers read 0..32767, so dwUpos and dwVpos come out 32768..65535, never below centre.
    info.dwXpos = axis(SDL_CONTROLLER_AXIS_LEFTX);
    info.dwYpos = axis(SDL_CONTROLLER_AXIS_LEFTY);
    info.dwZpos = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    info.dwRpos = axis(SDL_CONTROLLER_AXIS_RIGHTY);
    info.dwUpos = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    info.dwVpos = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // Entry i of kPadButtons sets bit i, so only bits 0..11 are ever used here.
    for (size_t i = 0; i < std::size(kPadButtons); ++i)
        if (held(kPadButtons[i])) info.dwButtons |= 1u << i;
    // The cross steers like the stick pushed all the way, and is the point-of-view hat too.
    const bool up = held(SDL_CONTROLLER_BUTTON_DPAD_UP),
               down = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    const bool left = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
               right = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // Opposite directions held together cancel and leave the stick's reading; left alone sets X to
    // 0.
    if (left != right) info.dwXpos = left ? kLow : kHigh;
    if (up != down) info.dwYpos = up ? kLow : kHigh;
    // A direction counts only without its opposite, so the hat is one of the eight directions or
    // centred.
    const Uint8 hat = static_cast<Uint8>(
        (up && !down ? SDL_HAT_UP : 0) | (down && !up ? SDL_HAT_DOWN : 0) |
        (left && !right ? SDL_HAT_LEFT : 0) | (right && !left ? SDL_HAT_RIGHT : 0));
    info.dwPOV = PovOfHat(hat);
}

void ReadRaw(SDL_Joystick* joy, uint32_t quiet, JOYINFOEX& info) {
    const int axes = SDL_JoystickNumAxes(joy);
    uint32_t* slots[] = {&info.dwXpos, &info.dwYpos, &info.dwZpos,
                         &info.dwRpos, &info.dwUpos, &info.dwVpos};
    // Axes past the sixth are never read; missing ones read centred.
    for (int i = 0; i < 6; ++i)
        *slots[i] = i < axes ? RawAxis(SDL_JoystickGetAxis(joy, i)) : kCentre;
    const int buttons = SDL_JoystickNumButtons(joy);
    // Buttons past 31 do not fit the 32-bit mask and are skipped.
    for (int i = 0; i < buttons && i < 32; ++i)
        if (SDL_JoystickGetButton(joy, i) && !(quiet & (1u << i))) info.dwButtons |= 1u << i;
    // Only the first hat is read.
    info.dwPOV = SDL_JoystickNumHats(joy) > 0 ? PovOfHat(SDL_JoystickGetHat(joy, 0)) : kPovCentred;
}

}  // namespace

int LoadControllerMappings(const std::string& path) {
    std::string text;
    int error = 0;
    const platform_files::ReadStatus status = platform_files::ReadRegularFile(
        path, kMaxMappingFileBytes, text, platform_files::ReadPart::Whole, &error);
    // A missing file is silent and counts as zero mappings.
    if (status == platform_files::ReadStatus::Missing) return 0;
    // Each failure prints one line naming the file and the reason, then returns 0.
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
    // The file was read, but no line was taken for this platform.
    if (added == 0)
        return ignored(std::string("no mapping for ") + SDL_GetPlatform() +
                       " in it (lines need platform:" + SDL_GetPlatform() + ")");
    return added;
}

void ReadJoystick(SDL_GameController* pad, SDL_Joystick* joy, uint32_t quiet, JOYINFOEX& info) {
    // The caller's dwSize and dwFlags survive the reset; everything else starts at zero so buttons
    // can be OR'd in.
    const uint32_t size = info.dwSize, flags = info.dwFlags;
    info = JOYINFOEX{};
    info.dwSize = size;
    info.dwFlags = flags;
    if (pad) ReadPad(pad, quiet, info);
    else ReadRaw(joy, quiet, info);
    // dwButtonNumber is the count of held buttons; for example, mask 0b101 gives 2.
    info.dwButtonNumber = static_cast<uint32_t>(std::popcount(info.dwButtons));
}

}  // namespace platform_detail
