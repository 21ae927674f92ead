/*
 * Maps SDL key positions to Windows-style virtual-key codes and to names, and keeps the player's
 * key bindings for the two keyboard fighters. KeyMap holds three tables: the game's layout (a
 * virtual key per fighter and action), the scancode bound to each action, and whether the keyboard
 * feeds each fighter. Translate checks the bound table first and then the layout's own keys, so a
 * key an action was moved away from goes silent. Bind takes a snapshot of KeyOf for every action
 * before it changes anything, so it can report which action lost the key.
 */
#include "sdl_keys.h"

#include "platform/window.h"

namespace platform_detail {

// The ranges rely on SDL numbering letters, 1 to 9, keypad 1 to 9 and F1 to F12 in a row, so an
// offset gives the code: SDL_SCANCODE_C is A plus 2, giving 'C'. SDL puts 0 after 9 and keypad 0
// after keypad 9, so those two fall through to the switch.
int VirtualKey(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    // Keypad 1 gives Numpad0 + 1, keypad 9 gives Numpad0 + 9.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return vk::Numpad0 + 1 + (sc - SDL_SCANCODE_KP_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return vk::F1 + (sc - SDL_SCANCODE_F1);
    switch (sc) {
        case SDL_SCANCODE_0: return '0';
        case SDL_SCANCODE_KP_0: return vk::Numpad0;
        case SDL_SCANCODE_LEFT: return vk::Left;
        case SDL_SCANCODE_UP: return vk::Up;
        case SDL_SCANCODE_RIGHT: return vk::Right;
        case SDL_SCANCODE_DOWN: return vk::Down;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return vk::Enter;
        case SDL_SCANCODE_ESCAPE: return vk::Esc;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return vk::Shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return vk::Ctrl;
        case SDL_SCANCODE_PAUSE: return vk::Pause;
        case SDL_SCANCODE_BACKSPACE: return vk::Backspace;
        case SDL_SCANCODE_TAB: return vk::Tab;
        case SDL_SCANCODE_SPACE: return vk::Space;
        case SDL_SCANCODE_PAGEUP: return vk::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return vk::PageDown;
        case SDL_SCANCODE_END: return vk::End;
        case SDL_SCANCODE_HOME: return vk::Home;
        case SDL_SCANCODE_INSERT: return vk::Insert;
        case SDL_SCANCODE_DELETE: return vk::Delete;
        case SDL_SCANCODE_KP_MULTIPLY: return vk::Multiply;
        case SDL_SCANCODE_KP_PLUS: return vk::Add;
        case SDL_SCANCODE_KP_MINUS: return vk::Subtract;
        case SDL_SCANCODE_KP_PERIOD: return vk::Decimal;
        case SDL_SCANCODE_KP_DIVIDE: return vk::Divide;
        case SDL_SCANCODE_SEMICOLON: return vk::Semicolon;
        case SDL_SCANCODE_EQUALS: return vk::Equals;
        case SDL_SCANCODE_COMMA: return vk::Comma;
        case SDL_SCANCODE_MINUS: return vk::Minus;
        case SDL_SCANCODE_PERIOD: return vk::Period;
        case SDL_SCANCODE_SLASH: return vk::Slash;
        case SDL_SCANCODE_GRAVE: return vk::Grave;
        case SDL_SCANCODE_LEFTBRACKET: return vk::LeftBracket;
        case SDL_SCANCODE_BACKSLASH: return vk::Backslash;
        case SDL_SCANCODE_RIGHTBRACKET: return vk::RightBracket;
        case SDL_SCANCODE_APOSTROPHE: return vk::Apostrophe;
        case SDL_SCANCODE_NONUSBACKSLASH:  // left of Z on ISO keyboards
        case SDL_SCANCODE_INTERNATIONAL1:  // the same key on Japanese keyboards
            return vk::Oem102;
        // Includes both Alt keys and RETURN2, so none of them ever reaches the game.
        default: return 0;
    }
}

namespace {

// Keys SDL has no name for.
struct ExtraName {
    SDL_Scancode key;
    const char* name;
};
// Both KeyName and KeyFromName check this table before asking SDL, so these names work in both
// directions.
constexpr ExtraName kExtraNames[] = {
    {SDL_SCANCODE_NONUSBACKSLASH, "NonUSBackslash"},
    {SDL_SCANCODE_INTERNATIONAL1, "International1"},
};

// ASCII case-insensitive equality. The unsigned char cast keeps bytes above 0x7f from reaching
// SDL_tolower as negative values.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (SDL_tolower(static_cast<unsigned char>(a[i])) !=
            SDL_tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsArrow(int vk) { return vk == vk::Up || vk == vk::Down || vk == vk::Left || vk == vk::Right; }

}  // namespace

// The range check means SDL is never asked about UNKNOWN or out-of-range values; those give "".
std::string KeyName(SDL_Scancode sc) {
    for (const ExtraName& e : kExtraNames)
        if (e.key == sc) return e.name;
    if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES) return "";
    return SDL_GetScancodeName(sc);
}

SDL_Scancode KeyFromName(std::string_view name) {
    for (const ExtraName& e : kExtraNames)
        if (SameName(name, e.name)) return e.key;
    // An empty name is refused here, before SDL is asked.
    if (name.empty()) return SDL_SCANCODE_UNKNOWN;
    // SDL needs a NUL-terminated string, so the view is copied.
    const SDL_Scancode sc = SDL_GetScancodeFromName(std::string(name).c_str());
    // Spelled as SDL spells it (any case): the name it gives back.
    return SameName(KeyName(sc), name) ? sc : SDL_SCANCODE_UNKNOWN;
}

// Bind refuses these keys, and so does loading them from port.cfg.
bool KeptKey(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_PAUSE:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_F1:
        case SDL_SCANCODE_F11:
        case SDL_SCANCODE_F12: return true;
        default: return false;
    }
}

// A 0 entry means the action has no game key. OwnKeyOf and Translate both skip such entries.
void KeyMap::SetLayout(const int32_t (&keys)[seats::kFighters][seats::kActions]) {
    for (int f = 0; f < seats::kFighters; ++f)
        for (int a = 0; a < seats::kActions; ++a) layout_[f][a] = keys[f][a];
}

namespace {

// The action whose entry in a fighters-by-actions table is value.
template <typename T>
bool FindAction(const T (&table)[seats::kFighters][seats::kActions], T value, int& fighter,
                int& action) {
    // Scans fighter by fighter, then action by action. The first match wins, and fighter and
    // action are left untouched when nothing matches.
    for (int f = 0; f < seats::kFighters; ++f)
        for (int a = 0; a < seats::kActions; ++a)
            if (table[f][a] == value) {
                fighter = f;
                action = a;
                return true;
            }
    return false;
}

}  // namespace

bool KeyMap::OwnKeyOf(SDL_Scancode sc, int& fighter, int& action) const {
    const int32_t vk = VirtualKey(sc);
    // Without the vk guard, a key with no code (0) would match any layout entry that is still 0.
    return vk && FindAction(layout_, vk, fighter, action);
}

bool KeyMap::BoundTo(SDL_Scancode sc, int& fighter, int& action) const {
    // bound_ starts zeroed, which is SDL_SCANCODE_UNKNOWN, so without this guard UNKNOWN would
    // match every unbound action.
    return sc != SDL_SCANCODE_UNKNOWN && FindAction(bound_, sc, fighter, action);
}

// Example: layout gives fighter 0's flap 'W', and flap is bound to Space. Space is found by
// BoundTo and gives 'W' while the keyboard feeds fighter 0. W itself is then fighter 0's own key
// with a binding, so it gives 0. A bound action whose layout entry is 0 falls through to the
// ordinary handling.
int KeyMap::Translate(SDL_Scancode sc) const {
    int f = 0, a = 0;
    if (BoundTo(sc, f, a) && layout_[f][a]) return keyboard_[f] ? layout_[f][a] : 0;
    const int vk = VirtualKey(sc);
    // Arrows skip the own-key silencing and the seat check below.
    if (IsArrow(vk)) return vk;
    // A fighter's own key also goes silent while the keyboard does not feed that fighter.
    if (OwnKeyOf(sc, f, a) && (bound_[f][a] != SDL_SCANCODE_UNKNOWN || !keyboard_[f])) return 0;
    return vk;
}

// With no binding, the action is pressed by the first scancode (in SDL order) whose virtual key is
// the layout's, skipping any scancode bound elsewhere, since that one translates to its own
// action. Example: a layout Enter finds RETURN before KP_ENTER. This scans every scancode on each
// call.
SDL_Scancode KeyMap::KeyOf(int fighter, int action) const {
    if (bound_[fighter][action] != SDL_SCANCODE_UNKNOWN) return bound_[fighter][action];
    const int vk = layout_[fighter][action];
    if (!vk) return SDL_SCANCODE_UNKNOWN;
    int f = 0, a = 0;
    for (int sc = SDL_SCANCODE_UNKNOWN + 1; sc < SDL_NUM_SCANCODES; ++sc) {
        const auto key = static_cast<SDL_Scancode>(sc);
        if (VirtualKey(key) == vk && !BoundTo(key, f, a)) return key;
    }
    return SDL_SCANCODE_UNKNOWN;
}

// Bad indices, unnamed keys and kept keys get the untouched result, which callers compare against
// Refused.
seats::BindResult KeyMap::Bind(int fighter, int action, SDL_Scancode sc) {
    seats::BindResult result;
    if (fighter < 0 || fighter >= seats::kFighters || action < 0 || action >= seats::kActions ||
        KeyName(sc).empty() || KeptKey(sc))
        return result;
    // Taken before any change, so the loop below can tell who lost the key.
    SDL_Scancode had[seats::kFighters][seats::kActions];
    for (int f = 0; f < seats::kFighters; ++f)
        for (int a = 0; a < seats::kActions; ++a) had[f][a] = KeyOf(f, a);
    int f = 0, a = 0;
    // A scancode is bound to at most one action: taking it removes it from its old action first.
    if (BoundTo(sc, f, a)) Unbind(f, a);
    bound_[fighter][action] = sc;
    result.outcome = seats::BindResult::Outcome::Bound;
    // The action that had this key (bound, or its own by the layout) and has it no more.
    for (f = 0; f < seats::kFighters; ++f)
        for (a = 0; a < seats::kActions; ++a)
            if ((f != fighter || a != action) && had[f][a] == sc && KeyOf(f, a) != sc) {
                result.outcome = seats::BindResult::Outcome::Moved;
                result.fromFighter = f;
                result.fromAction = a;
            }
    return result;
}

// Only bindings are cleared; the layout and keyboard seats stay.
void KeyMap::Reset() {
    for (auto& fighter : bound_)
        for (SDL_Scancode& key : fighter) key = SDL_SCANCODE_UNKNOWN;
}

}  // namespace platform_detail
