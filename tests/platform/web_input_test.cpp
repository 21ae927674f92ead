// The browser edition's input as the game reads it: key positions as virtual keys, and the
// Gamepad API's pads as joystick 1, read the way the SDL backend reads its pads.
#include "web_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform_detail::FirstPad;
using platform_detail::WebPad;
using platform_detail::WebPadToJoystick;
using platform_detail::WebVirtualKey;

constexpr uint32_t kLow = 0, kCentre = 32768, kHigh = 65535, kNoPov = 0xFFFF;

TEST(WebInput, KeyPositionsAreTheVirtualKeysOfTheSdlBackend) {
    const struct {
        const char* code;
        int vk;
    } cases[] = {
        {"KeyA", 'A'},
        {"KeyZ", 'Z'},
        {"Digit0", '0'},
        {"Digit9", '9'},
        {"Numpad0", 96},
        {"Numpad9", 105},
        {"F1", 112},
        {"F12", 123},
        {"ArrowLeft", 37},
        {"ArrowDown", 40},
        {"Enter", 13},
        {"NumpadEnter", 13},
        {"Escape", 27},
        {"ShiftLeft", 16},
        {"ShiftRight", 16},
        {"ControlRight", 17},
        {"Pause", 19},
        {"Slash", 191},
        {"Space", 32},
        {"Quote", 222},
        {"IntlBackslash", 226},
        {"IntlRo", 226},
        {"NumpadDivide", 111},
        {"Backquote", 192},
        // Not the game's: the Alt keys (the page's), keys it has no code for, and near misses.
        {"AltLeft", 0},
        {"AltRight", 0},
        {"MetaLeft", 0},
        {"F13", 0},
        {"F0", 0},
        {"F", 0},
        {"F1x", 0},
        {"Key", 0},
        {"Keya", 0},
        {"KeyAB", 0},
        {"Digit", 0},
        {"NumpadX", 0},
        {"", 0},
        {"Unidentified", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(WebVirtualKey(c.code), c.vk) << c.code;
}

WebPad StandardPad() {
    WebPad pad;
    pad.connected = true;
    pad.mapping = "standard";
    pad.axes.assign(4, 0.0);
    pad.buttons.assign(17, 0.0);
    pad.pressed.assign(17, false);
    return pad;
}

JOYINFOEX Read(const WebPad& pad) {
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    WebPadToJoystick(pad, info);
    return info;
}

TEST(WebInput, StandardPadsCountTheirButtonsByPlace) {
    // Gamepad API places -> joystick button bits: south 1, east 2, west 3, north 4 (flap and
    // climb), shoulders, back, start, sticks, guide.
    const int places[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 16};
    for (int bit = 0; bit < 11; ++bit) {
        WebPad pad = StandardPad();
        pad.pressed[size_t(places[bit])] = true;
        const JOYINFOEX info = Read(pad);
        EXPECT_EQ(info.dwButtons, 1u << bit) << "place " << places[bit];
        EXPECT_EQ(info.dwButtonNumber, 1u);
    }
    // The triggers are axes, not buttons.
    WebPad pad = StandardPad();
    pad.pressed[6] = pad.pressed[7] = true;
    pad.buttons[6] = 0.0;
    pad.buttons[7] = 1.0;
    const JOYINFOEX info = Read(pad);
    EXPECT_EQ(info.dwButtons, 0u);
    EXPECT_EQ(info.dwUpos, kCentre);
    EXPECT_EQ(info.dwVpos, kHigh);
}

TEST(WebInput, StandardPadsSteerWithTheStickOrTheCross) {
    WebPad pad = StandardPad();
    JOYINFOEX info = Read(pad);
    EXPECT_EQ(info.dwXpos, kCentre);
    EXPECT_EQ(info.dwYpos, kCentre);
    EXPECT_EQ(info.dwPOV, kNoPov);
    pad.axes = {-1.0, 1.0, 0.5, -2.0};  // out of range clamps
    info = Read(pad);
    EXPECT_EQ(info.dwXpos, kLow);
    EXPECT_EQ(info.dwYpos, kHigh);
    EXPECT_EQ(info.dwZpos, 49151u);
    EXPECT_EQ(info.dwRpos, kLow);

    // The cross wins over the stick, steers all the way, and is the hat.
    const struct {
        bool up, down, left, right;
        uint32_t x, y, pov;
    } cross[] = {
        {true, false, false, false, kLow, kHigh, 0},
        {true, false, false, true, kHigh, kLow, 4500},
        {false, true, true, false, kLow, kHigh, 22500},
        {false, false, true, true, kLow, kHigh, kNoPov},  // left and right cancel: the stick's
        {true, true, false, false, kLow, kHigh, kNoPov},
    };
    for (const auto& c : cross) {
        pad.pressed[12] = c.up;
        pad.pressed[13] = c.down;
        pad.pressed[14] = c.left;
        pad.pressed[15] = c.right;
        info = Read(pad);
        EXPECT_EQ(info.dwPOV, c.pov) << c.up << c.down << c.left << c.right;
        if (c.left != c.right) EXPECT_EQ(info.dwXpos, c.x);
        else EXPECT_EQ(info.dwXpos, kLow);  // the stick's -1
        if (c.up != c.down) EXPECT_EQ(info.dwYpos, c.up ? kLow : kHigh);
        else EXPECT_EQ(info.dwYpos, kHigh);  // the stick's 1
        EXPECT_EQ(info.dwButtons, 0u);
    }
}

TEST(WebInput, OtherPadsReportTheirOwnAxesAndButtons) {
    WebPad pad;
    pad.connected = true;
    pad.mapping = "";
    pad.axes = {1.0, -1.0};
    pad.pressed.assign(40, false);
    pad.pressed[12] = pad.pressed[31] = pad.pressed[35] = true;  // past 32: no bit
    const JOYINFOEX info = Read(pad);
    EXPECT_EQ(info.dwXpos, kHigh);
    EXPECT_EQ(info.dwYpos, kLow);
    EXPECT_EQ(info.dwZpos, 32767u);  // an axis it does not have: centred
    EXPECT_EQ(info.dwButtons, 1u << 12 | 1u << 31);
    EXPECT_EQ(info.dwButtonNumber, 2u);
    EXPECT_EQ(info.dwPOV, kNoPov);
    EXPECT_EQ(info.dwSize, sizeof info);
}

TEST(WebInput, JoystickOneIsTheFirstConnectedPadStandardOnesFirst) {
    EXPECT_EQ(FirstPad({}), nullptr);
    std::vector<WebPad> pads(4);
    for (int i = 0; i < 4; ++i) pads[size_t(i)].index = i;
    EXPECT_EQ(FirstPad(pads), nullptr);  // none connected
    pads[1].connected = true;
    pads[3].connected = true;
    EXPECT_EQ(FirstPad(pads)->index, 1);
    pads[3].mapping = "standard";
    EXPECT_EQ(FirstPad(pads)->index, 3);
    pads[2].connected = true;
    pads[2].mapping = "standard";
    EXPECT_EQ(FirstPad(pads)->index, 2);
}

}  // namespace
