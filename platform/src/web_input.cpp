/*
 * Turns browser input into what the game reads: key positions into virtual keys, and one gamepad
 * into a joystick record. The backend samples every pad, lets FirstPad choose one, then has
 * WebPadToJoystick fill the record from it. Axes and triggers are rescaled onto the raw 0..65535
 * range, and a standard pad's cross drives both the stick axes and the hat.
 */
#include "web_input.h"

#include <cmath>
#include <iterator>
#include <unordered_map>

namespace platform_detail {

namespace {

// kCentre is what an axis the pad lacks reads; kLow and kHigh are where a held cross direction
// pushes X or Y.
constexpr uint32_t kCentre = 32767, kLow = 0, kHigh = 65535;
// The hat's value when no direction is held, or when opposite directions cancel.
constexpr uint32_t kPovCentred = 0xFFFF;

// -1..1 as a raw joystick position 0..65535 (-1 and 1 are the ends, 0 the centre).
uint32_t RawAxis(double v) {
    if (!(v >= -1.0)) v = -1.0;  // NaN too
    if (v > 1.0) v = 1.0;
    // -1 gives 0 and 1 gives 65535; 0.5 gives lround(49151.25) = 49151.
    return static_cast<uint32_t>(std::lround((v + 1.0) * 32767.5));
}

// A trigger's 0..1 as SDL reports it (0..32767) on the same raw scale.
uint32_t RawTrigger(double v) {
    if (!(v >= 0.0)) v = 0.0;
    if (v > 1.0) v = 1.0;
    // A released trigger reads 32768 and a full press 32768 + 32767 = 65535, so a trigger covers
    // only the upper half; 0.5 gives 32768 + 16384 = 49152.
    return 32768 + static_cast<uint32_t>(std::lround(v * 32767.0));
}

// Standard-mapping button places, in the order of the joystick's button bits.
constexpr int kPadButtons[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 16};
// The cross's places in the standard mapping: they move X, Y and the hat, and set no button bit.
constexpr int kUp = 12, kDown = 13, kLeft = 14, kRight = 15;
// Analog triggers, read from the buttons' 0..1 values as the U and V axes.
constexpr int kTriggerLeft = 6, kTriggerRight = 7;

}  // namespace

int WebVirtualKey(const std::string& code) {
    // "KeyA".."KeyZ" and "Digit0".."Digit9" return the character's own code as the virtual key.
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return code[3];
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
        return code[5];
    if (code.size() == 7 && code.compare(0, 6, "Numpad") == 0 && code[6] >= '0' && code[6] <= '9')
        return vk::Numpad0 + (code[6] - '0');
    // Only "F" plus one or two digits gets here, so stoi sees digits alone; F0 and F13 and above
    // give 0 instead of reaching the table.
    if (code.size() >= 2 && code[0] == 'F' &&
        code.find_first_not_of("0123456789", 1) == std::string::npos && code.size() <= 3) {
        const int n = std::stoi(code.substr(1));
        if (n >= 1 && n <= 12) return vk::F1 + n - 1;
        return 0;
    }
    // Any code not listed, such as the Alt keys, gives 0, which the key handler ignores.
    static const std::unordered_map<std::string, int> kKeys = {
        {"ArrowLeft", vk::Left},
        {"ArrowUp", vk::Up},
        {"ArrowRight", vk::Right},
        {"ArrowDown", vk::Down},
        {"Enter", vk::Enter},
        {"NumpadEnter", vk::Enter},
        {"Escape", vk::Esc},
        {"ShiftLeft", vk::Shift},
        {"ShiftRight", vk::Shift},
        {"ControlLeft", vk::Ctrl},
        {"ControlRight", vk::Ctrl},
        {"Pause", vk::Pause},
        {"Backspace", vk::Backspace},
        {"Tab", vk::Tab},
        {"Space", vk::Space},
        {"PageUp", vk::PageUp},
        {"PageDown", vk::PageDown},
        {"End", vk::End},
        {"Home", vk::Home},
        {"Insert", vk::Insert},
        {"Delete", vk::Delete},
        {"NumpadMultiply", vk::Multiply},
        {"NumpadAdd", vk::Add},
        {"NumpadSubtract", vk::Subtract},
        {"NumpadDecimal", vk::Decimal},
        {"NumpadDivide", vk::Divide},
        {"Semicolon", vk::Semicolon},
        {"Equal", vk::Equals},
        {"Comma", vk::Comma},
        {"Minus", vk::Minus},
        {"Period", vk::Period},
        {"Slash", vk::Slash},
        {"Backquote", vk::Grave},
        {"BracketLeft", vk::LeftBracket},
        {"Backslash", vk::Backslash},
        {"BracketRight", vk::RightBracket},
        {"Quote", vk::Apostrophe},
        // Left of Z on ISO keyboards; the same key on Japanese keyboards.
        {"IntlBackslash", vk::Oem102},
        {"IntlRo", vk::Oem102},
    };
    const auto it = kKeys.find(code);
    return it == kKeys.end() ? 0 : it->second;
}

void WebPadToJoystick(const WebPad& pad, JOYINFOEX& info) {
    // Every field starts at zero, except dwSize and dwFlags, which keep the caller's values.
    const uint32_t size = info.dwSize, flags = info.dwFlags;
    info = JOYINFOEX{};
    info.dwSize = size;
    info.dwFlags = flags;
    auto axis = [&pad](size_t i) { return i < pad.axes.size() ? RawAxis(pad.axes[i]) : kCentre; };
    auto held = [&pad](size_t i) { return i < pad.pressed.size() && pad.pressed[i]; };
    uint32_t* slots[] = {&info.dwXpos, &info.dwYpos, &info.dwZpos,
                         &info.dwRpos, &info.dwUpos, &info.dwVpos};
    info.dwPOV = kPovCentred;
    // A pad without the standard mapping keeps its own layout: its first six axes in order, and
    // one bit for each of its first 32 buttons.
    if (pad.mapping != "standard") {
        for (size_t i = 0; i < std::size(slots); ++i) *slots[i] = axis(i);
        for (size_t i = 0; i < pad.pressed.size() && i < 32; ++i)
            if (held(i)) info.dwButtons |= 1u << i;
    } else {
        for (size_t i = 0; i < 4; ++i) *slots[i] = axis(i);
        auto trigger = [&pad](size_t i) {
            return RawTrigger(i < pad.buttons.size() ? pad.buttons[i] : 0.0);
        };
        info.dwUpos = trigger(kTriggerLeft);
        info.dwVpos = trigger(kTriggerRight);
        // Bit i is set for place kPadButtons[i], so place 8 lands on bit 6 and place 16 on bit 10.
        for (size_t i = 0; i < std::size(kPadButtons); ++i)
            if (held(size_t(kPadButtons[i]))) info.dwButtons |= 1u << i;
        const bool up = held(kUp), down = held(kDown), left = held(kLeft), right = held(kRight);
        // A single held cross direction overrides the left stick; left and right together leave
        // the stick's own value.
        if (left != right) info.dwXpos = left ? kLow : kHigh;
        if (up != down) info.dwYpos = up ? kLow : kHigh;
        const int dx = left == right ? 0 : right ? 1 : -1;
        const int dy = up == down ? 0 : down ? 1 : -1;
        // Hundredths of a degree clockwise from up.
        static const uint32_t kPov[3][3] = {
            {31500, 0, 4500}, {27000, kPovCentred, 9000}, {22500, 18000, 13500}};
        // Up and right held give dy -1 and dx 1, so kPov[0][2] = 4500.
        info.dwPOV = kPov[dy + 1][dx + 1];
    }
    uint32_t count = 0;
    // Each pass clears the lowest set bit, so count ends as the number of bits set.
    for (uint32_t b = info.dwButtons; b; b &= b - 1) ++count;
    info.dwButtonNumber = count;
}

const WebPad* FirstPad(const std::vector<WebPad>& pads) {
    const WebPad* other = nullptr;
    for (const WebPad& p : pads) {
        if (!p.connected) continue;
        // A standard pad wins even when listed after others; the pointer points into pads.
        if (p.mapping == "standard") return &p;
        if (!other) other = &p;
    }
    return other;
}

}  // namespace platform_detail
