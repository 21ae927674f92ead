// The key map: what each key gives the game with keys bound, in both layouts, and the rules
// for a key bound twice, kept keys, key names and a fighter the keyboard does not feed.
#include "sdl_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/window.h"

namespace {

using platform_detail::KeyFromName;
using platform_detail::KeyMap;
using platform_detail::KeyName;
using Outcome = seats::BindResult::Outcome;

constexpr int kKp1 = vk::Numpad0 + 1, kKp2 = vk::Numpad0 + 2;
// The game's two layouts (up, left, right, down, flap, second) and the keys that are each
// action's own in them.
const int32_t kLayouts[2][2][6] = {
    {{vk::Up, vk::Left, vk::Right, vk::Down, vk::Slash, vk::Oem102},
     {'W', 'A', 'D', 'X', 'C', 'V'}},
    {{vk::Up, vk::Left, vk::Right, vk::Down, kKp1, kKp2}, {'A', 'Q', 'Z', '1', 'X', 'C'}},
};
const char* const kOwnKeys[2][2][6] = {
    {{"Up", "Left", "Right", "Down", "/", "NonUSBackslash"}, {"W", "A", "D", "X", "C", "V"}},
    {{"Up", "Left", "Right", "Down", "Keypad 1", "Keypad 2"}, {"A", "Q", "Z", "1", "X", "C"}},
};
// Keys no action has in either layout, one for each action.
const char* const kFreeKeys[2][6] = {{"I", "J", "L", "K", "N", "M"},
                                     {"T", "F", "H", "G", "Left Shift", "Tab"}};

int Give(const KeyMap& map, const char* name) { return map.Translate(KeyFromName(name)); }
std::string KeyOf(const KeyMap& map, int f, int a) { return KeyName(map.KeyOf(f, a)); }
bool IsArrow(const char* name) {
    const std::string n = name;
    return n == "Up" || n == "Down" || n == "Left" || n == "Right";
}

TEST(KeyMap, EveryActionOfBothLayoutsCanBeBoundAndUnbound) {
    for (int layout = 0; layout < 2; ++layout) {
        KeyMap map;
        map.SetLayout(kLayouts[layout]);
        for (int f = 0; f < 2; ++f)
            for (int a = 0; a < 6; ++a) {
                SCOPED_TRACE(testing::Message() << "layout " << layout + 1 << ", fighter " << f + 1
                                                << " " << seats::ActionName(a));
                const char* own = kOwnKeys[layout][f][a];
                const char* free = kFreeKeys[f][a];
                const int game = kLayouts[layout][f][a];
                EXPECT_EQ(Give(map, own), game) << "unbound: its own key, as ever";
                EXPECT_EQ(KeyOf(map, f, a), own);
                EXPECT_EQ(map.Bind(f, a, KeyFromName(free)).outcome, Outcome::Bound);
                EXPECT_EQ(Give(map, free), game);
                EXPECT_EQ(Give(map, own), IsArrow(own) ? game : 0)
                    << "its own key stops pressing it (an arrow still works the menus)";
                EXPECT_EQ(KeyOf(map, f, a), free);
                map.Unbind(f, a);
                EXPECT_EQ(Give(map, own), game);
                EXPECT_EQ(Give(map, free), platform_detail::VirtualKey(KeyFromName(free)));
            }
        // All twelve bound at once: each gives its own action, and the others are untouched.
        for (int f = 0; f < 2; ++f)
            for (int a = 0; a < 6; ++a) map.Bind(f, a, KeyFromName(kFreeKeys[f][a]));
        for (int f = 0; f < 2; ++f)
            for (int a = 0; a < 6; ++a)
                EXPECT_EQ(Give(map, kFreeKeys[f][a]), kLayouts[layout][f][a]);
        EXPECT_EQ(Give(map, "Escape"), vk::Esc);
        EXPECT_EQ(Give(map, "Return"), vk::Enter);
        EXPECT_EQ(Give(map, "Pause"), vk::Pause);
        EXPECT_EQ(Give(map, "P"), 'P');
        map.Reset();
        for (int f = 0; f < 2; ++f)
            for (int a = 0; a < 6; ++a) EXPECT_EQ(KeyOf(map, f, a), kOwnKeys[layout][f][a]);
    }
}

TEST(KeyMap, AKeyBoundTwiceMovesToTheLaterAction) {
    KeyMap map;
    map.SetLayout(kLayouts[0]);
    // Fighter 1's second button on Z, as a US keyboard needs.
    ASSERT_EQ(map.Bind(0, seats::kSecond, KeyFromName("z")).outcome, Outcome::Bound);
    EXPECT_EQ(Give(map, "Z"), vk::Oem102);

    // Bound again, to fighter 2's flap: fighter 1's second goes back to its own key.
    const seats::BindResult moved = map.Bind(1, seats::kFlap, KeyFromName("Z"));
    EXPECT_EQ(moved.outcome, Outcome::Moved);
    EXPECT_EQ(moved.fromFighter, 0);
    EXPECT_EQ(moved.fromAction, seats::kSecond);
    EXPECT_EQ(Give(map, "Z"), 'C');
    EXPECT_EQ(KeyOf(map, 0, seats::kSecond), "NonUSBackslash");
    EXPECT_EQ(Give(map, "NonUSBackslash"), vk::Oem102);

    // Another action's own key: that action has no key left.
    const seats::BindResult taken = map.Bind(0, seats::kFlap, KeyFromName("V"));
    EXPECT_EQ(taken.outcome, Outcome::Moved);
    EXPECT_EQ(taken.fromFighter, 1);
    EXPECT_EQ(taken.fromAction, seats::kSecond);
    EXPECT_EQ(Give(map, "V"), vk::Slash);
    EXPECT_EQ(KeyOf(map, 1, seats::kSecond), "");

    // The key left of Z is two keys: taking one leaves the other.
    EXPECT_EQ(map.Bind(1, seats::kUp, KeyFromName("International1")).outcome, Outcome::Bound);
    EXPECT_EQ(KeyOf(map, 0, seats::kSecond), "NonUSBackslash");

    // Bound to the key it has already: nothing moves.
    EXPECT_EQ(map.Bind(1, seats::kUp, KeyFromName("International1")).outcome, Outcome::Bound);

    // A binding holds across layouts, and there takes whichever action owns its key.
    map.Reset();
    map.Bind(0, seats::kSecond, KeyFromName("Z"));
    map.SetLayout(kLayouts[1]);
    EXPECT_EQ(Give(map, "Z"), kKp2);
    EXPECT_EQ(KeyOf(map, 1, seats::kRight), "") << "Z is fighter 2's right in layout 2";
    EXPECT_EQ(Give(map, "Keypad 2"), 0);
}

TEST(KeyMap, MenuAndWindowKeysAndUnknownNamesAreRefused) {
    KeyMap map;
    map.SetLayout(kLayouts[0]);
    for (const char* kept : {"Escape", "Return", "Keypad Enter", "Pause", "Left Alt", "Right Alt",
                             "F1", "F11", "F12"}) {
        SCOPED_TRACE(kept);
        ASSERT_NE(KeyFromName(kept), SDL_SCANCODE_UNKNOWN);
        EXPECT_EQ(map.Bind(0, seats::kFlap, KeyFromName(kept)).outcome, Outcome::Refused);
    }
    EXPECT_EQ(map.Bind(0, seats::kFlap, SDL_SCANCODE_UNKNOWN).outcome, Outcome::Refused);
    EXPECT_EQ(map.Bind(2, seats::kFlap, KeyFromName("Z")).outcome, Outcome::Refused);
    EXPECT_EQ(map.Bind(0, 6, KeyFromName("Z")).outcome, Outcome::Refused);
    EXPECT_EQ(KeyOf(map, 0, seats::kFlap), "/") << "nothing changed";

    // Names as SDL spells them, any case; ours for the keys SDL leaves unnamed.
    const struct {
        const char* written;
        const char* name;
    } names[] = {{"z", "Z"},
                 {"keypad 1", "Keypad 1"},
                 {"LEFT CTRL", "Left Ctrl"},
                 {"=", "="},
                 {"#", "#"},
                 {"nonusbackslash", "NonUSBackslash"},
                 {"International1", "International1"}};
    for (const auto& n : names) EXPECT_EQ(KeyName(KeyFromName(n.written)), n.name) << n.written;
    for (const char* unknown : {"", "Nope", "Keypad 99", "Z ", " Z", "Left  Ctrl"})
        EXPECT_EQ(KeyFromName(unknown), SDL_SCANCODE_UNKNOWN) << "'" << unknown << "'";
}

TEST(KeyMap, AFighterTheKeyboardDoesNotFeedGetsNothingFromIt) {
    KeyMap map;
    map.SetLayout(kLayouts[0]);
    map.Bind(1, seats::kFlap, KeyFromName("Space"));
    map.Bind(0, seats::kUp, KeyFromName("I"));
    map.SetKeyboardSeat(1, false);
    EXPECT_EQ(Give(map, "W"), 0);
    EXPECT_EQ(Give(map, "Space"), 0);
    EXPECT_EQ(Give(map, "Q"), 'Q') << "no fighter's key";
    EXPECT_EQ(Give(map, "I"), vk::Up) << "fighter 1 still has the keyboard";
    map.SetKeyboardSeat(0, false);
    EXPECT_EQ(Give(map, "I"), 0);
    EXPECT_EQ(Give(map, "/"), 0);
    for (const char* arrow : {"Up", "Down", "Left", "Right"})
        EXPECT_EQ(Give(map, arrow), platform_detail::VirtualKey(KeyFromName(arrow)))
            << arrow << " still works the menus";
    EXPECT_EQ(Give(map, "Escape"), vk::Esc);
    map.SetKeyboardSeat(1, true);
    EXPECT_EQ(Give(map, "Space"), 'C');
}

TEST(KeyMap, BeforeTheGameTellsItsKeysEveryKeyIsItsOwn) {
    KeyMap map;
    map.Bind(0, seats::kSecond, KeyFromName("Z"));
    EXPECT_EQ(Give(map, "Z"), 'Z');
    EXPECT_EQ(Give(map, "NonUSBackslash"), vk::Oem102);
    EXPECT_EQ(KeyOf(map, 0, seats::kSecond), "Z");
    EXPECT_EQ(KeyOf(map, 0, seats::kFlap), "");
}

}  // namespace
