// The window system calls the game makes, as the stand-ins of the window BattleFiled, its
// keyboard, mouse, cursor, message boxes, clock and joystick. Over one of two backends: SDL2
// (a real window) or headless (no window, virtual clock, scripted input); platform/lifecycle.h
// opens and runs them.
#pragma once

#include <cstdint>
#include <string>

// The events of the window BattleFiled. Every handler runs only inside DoEvents
// (Form_Activate runs from PlatformRun).
struct BattleFiledEvents {
    void (*Form_Activate)() = nullptr;
    void (*Form_KeyDown)(int16_t keyCode, int16_t shift) = nullptr;
    void (*Form_MouseDown)(int16_t button, int16_t shift, float x, float y) = nullptr;
    void (*Form_MouseUp)(int16_t button, int16_t shift, float x, float y) = nullptr;
    void (*PLAYER3_Timer)() = nullptr;
    // The window is being closed: the game saves what it must; the process then exits.
    void (*Form_Unload)() = nullptr;
};

// Window handle of BattleFiled: a non-zero 32-bit value while the window exists, else 0.
// On the SDL backend it is the SDL window id; the graphics library resolves it.
int32_t BattleFiledHwnd();
// SDL backend: the SDL_Window* behind a window handle (as void*); nullptr when headless.
void* PlatformSdlWindow(int32_t hwnd);

// Enable/disable: a disabled window gets no key or mouse events.
void EnableWindow(int32_t hwnd, bool enable);
bool IsWindowEnabled(int32_t hwnd);

// The label Label1 (top-left of the window): its caption shows as the window title.
void SetLabel1Caption(const std::string& utf8);
void SetLabel1Visible(bool visible);
std::string Label1Caption();
bool Label1Visible();
// The window's title: the label's caption while it shows, "Aerotussle" once it is hidden.
std::string WindowTitle();

// The 10 ms timer PLAYER3. At most one tick per DoEvents; ticks never pile up.
void SetPLAYER3Enabled(bool enabled);
bool PLAYER3Enabled();

// Runs the handler of every pending window event to completion, then returns.
void DoEvents();
// Throws away the key presses waiting for DoEvents, those arriving now included; mouse and
// close events stay queued and the key state is unchanged. For screens that run no key
// handlers, so that keys pressed to skip them do not act on the screen after them. A
// recording replays it the same way.
void DropKeyEvents();

// ---- Keyboard, mouse and cursor -------------------------------------------------------------

// Windows virtual-key codes. Letters and digits are their own codes ('A', '1').
namespace vk {
constexpr int LButton = 1, RButton = 2, Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Ctrl = 17;
constexpr int Alt = 18, Pause = 19, Esc = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35;
constexpr int Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
constexpr int Numpad0 = 96;  // 96..105
constexpr int Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111;
constexpr int F1 = 112;  // 112..123
constexpr int Semicolon = 186, Equals = 187, Comma = 188, Minus = 189, Period = 190, Slash = 191;
constexpr int Grave = 192, LeftBracket = 219, Backslash = 220, RightBracket = 221;
constexpr int Apostrophe = 222;
constexpr int Oem102 = 226;  // the key left of Z
}  // namespace vk

// Non-zero while the key is held, and once more after a press released before this read.
int16_t GetAsyncKeyState(int vkey);
// The keys of keyboard fighters 0 and 1 as the game's key tables now hold them (up, left,
// right, down, A, B), told by the game whenever it fills them: keys bound to those actions
// and pads seated on those fighters press these. Neither input nor a read of it.
void PlatformFighterKeys(const int32_t (&keys)[2][6]);

// Counted as Windows counts it: returns the new display count; the cursor shows while >= 0.
int ShowCursor(bool show);
// Cursor position in 640x480 game coordinates whatever the window's scale.
bool GetCursorPos(int32_t* x, int32_t* y);
bool SetCursorPos(int32_t x, int32_t y);

// Message box with an OK button (stderr when headless); waits for the OK.
enum class MessageIcon { None, Exclamation };
void MessageBox(const std::string& text, const std::string& caption,
                MessageIcon icon = MessageIcon::None);

// ---- Time -------------------------------------------------------------------------------------

// 32-bit millisecond count (wraps after about 49.7 days).
uint32_t GetTickCount();
// Seconds of the time of day, 0..59.
int TimeOfDaySeconds();
// Waits until at least ms milliseconds have passed; never returns early. On the virtual
// clock it jumps the clock instead.
void PlatformWait(uint32_t ms);

// ---- Joystick ------------------------------------------------------------------------------

struct JOYINFOEX {
    uint32_t dwSize, dwFlags, dwXpos, dwYpos, dwZpos, dwRpos, dwUpos, dwVpos;
    uint32_t dwButtons, dwButtonNumber, dwPOV, dwReserved1, dwReserved2;
};
static_assert(sizeof(JOYINFOEX) == 52);
constexpr uint32_t JOYERR_NOERROR = 0, JOYERR_UNPLUGGED = 167, JOYERR_PARMS = 165;
// Joystick 1 is id 0. 0 on success; non-zero when no joystick is there.
uint32_t joyGetPosEx(uint32_t id, JOYINFOEX* info);
