/*
 * Drives the menu shell through Main2::Form_KeyDown, the entry point a real key press takes, and
 * checks the global menu, entry, option and match flags it leaves behind. Most tests reset the
 * modules and call SetKeyLayout themselves, so key codes match the layout under test before the
 * first press. Held keys are set separately through KeyCommand, because the entry screen reads the
 * held-key state while the menu reacts only to the pressed key's event. Sound checks count
 * recorded sounds, and the record is cleared just before the presses being judged.
 */
#include <initializer_list>
#include <vector>

#include "GameHarness.h"
#include "fighters/FighterRecord.h"
#include "shell/Controls.h"
#include "shell/MenuKeys.h"
#include "shell/Modules.h"
#include "shell/OptionMarkers.h"
#include "state/ControlsState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

using namespace Main_Module;
using namespace PlayerModule;
using game_test::Command;
using game_test::KeyCommand;
using game_test::SoundCount;

namespace {

// The second layout moves these: the music-item test shows KeyA[0] becoming vk::Numpad0 + 1 once
// that layout is applied.
constexpr int kA = vk::Slash, kB = vk::Oem102;  // fighter 0's buttons, first layout

class MenuKeys : public game_test::GameHarness {
protected:
    // Sends each key as its own key-down event, in order, with no key-up and no change to the
    // held-key state, so only the event handlers see them.
    void Press(std::initializer_list<int> keys) {
        for (int k : keys) Main2::Form_KeyDown(static_cast<int16_t>(k), 0);
    }
};

// The menu flags after a walk; unnamed fields as on the fresh main menu.
struct Page {
    // A page's three cursor rows are 310, 363 and 413, and 310 is the top row that a fresh menu
    // starts on.
    int page = 0, cursorY = 310, item = 0;
    Flag stageSelect = False, entry = False, cpu = False, battle = False, coin = False;
    int players = 0;
    // Compared with PLAYER3Enabled(), which only the three- and four-fighter counts switch on in
    // the walk below.
    bool timer = false;
    Flag quit = False;
};

// Checks every field, so a case that expects a flag at its fresh value still fails if a press set
// that flag by accident.
void ExpectPage(const Page& p) {
    EXPECT_EQ(MenuPage, p.page);
    EXPECT_EQ(MenuCursorY, p.cursorY);
    EXPECT_EQ(OptionItem, p.item);
    EXPECT_EQ(StageSelectOn, p.stageSelect);
    EXPECT_EQ(EntryOn, p.entry);
    EXPECT_EQ(CpuMode, p.cpu);
    EXPECT_EQ(BattleMode, p.battle);
    EXPECT_EQ(CoinMode, p.coin);
    EXPECT_EQ(PlayerCountIdx, p.players);
    EXPECT_EQ(PLAYER3Enabled(), p.timer);
    EXPECT_EQ(QuitRequested, p.quit);
}

constexpr Flag T = True, F = False;

TEST_F(MenuKeys, MenuWalk) {
    // Each case starts on its page, row and option item with the chosen layout, sends its keys,
    // then compares the whole page and the number of menu sounds.
    struct Case {
        const char* name = "";
        int page = 0, cursorY = 310, item = 0;  // where the walk starts
        // Picks the second key layout for the case; SetKeyLayout applies it before any key is
        // sent.
        Flag alt = False;
        std::vector<int> keys{};
        Page expect{};
        int menuSounds = 0;
    };
    // Example: "battles open the mode choice" starts on the middle row (363), kA confirms it, and
    // page 2 opens with the cursor back at 310 and one menu sound. On page 7 the rows 310, 363 and
    // 413 give PlayerCountIdx 1, 2 and 3. 'X' pressed twice from 310 ends at 413, so it steps down
    // like vk::Down.
    const Case cases[] = {
        {.name = "up on the top row wraps to the bottom",
         .keys = {vk::Up},
         .expect = {.page = 0, .cursorY = 413}},
        {.name = "down on the bottom row wraps to the top",
         .cursorY = 413,
         .keys = {vk::Down},
         .expect = {.page = 0, .cursorY = 310}},
        {.name = "second key set moves the cursor too",
         .keys = {'X', 'X'},
         .expect = {.page = 0, .cursorY = 413}},
        {.name = "computer course opens its entry",
         .keys = {vk::Enter},
         .expect = {.page = 1, .cursorY = 310, .entry = T, .cpu = T},
         .menuSounds = 1},
        {.name = "battles open the mode choice",
         .cursorY = 363,
         .keys = {kA},
         .expect = {.page = 2, .cursorY = 310},
         .menuSounds = 1},
        {.name = "mode choice toggles its two rows",
         .page = 2,
         .keys = {vk::Up, vk::Up, vk::Down},
         .expect = {.page = 2, .cursorY = 363}},
        {.name = "versus leads to the player count",
         .page = 2,
         .keys = {kB},
         .expect = {.page = 7, .cursorY = 310, .battle = T},
         .menuSounds = 1},
        {.name = "coin battle leads to the player count",
         .page = 2,
         .cursorY = 363,
         .keys = {kA},
         .expect = {.page = 7, .cursorY = 310, .coin = T},
         .menuSounds = 1},
        {.name = "A on the count shows the stage select",
         .page = 7,
         .keys = {kA},
         .expect = {.page = 7, .cursorY = 310, .stageSelect = T, .players = 1},
         .menuSounds = 1},
        {.name = "Enter on the count takes the stage too",
         .page = 7,
         .keys = {vk::Enter},
         .expect = {.page = 7, .cursorY = 310, .entry = T, .players = 1},
         .menuSounds = 2},
        {.name = "three fighters start the mouse timer",
         .page = 7,
         .cursorY = 363,
         .keys = {kA},
         .expect = {.page = 7, .cursorY = 363, .stageSelect = T, .players = 2, .timer = true},
         .menuSounds = 1},
        {.name = "four fighters with the first layout",
         .page = 7,
         .cursorY = 413,
         .keys = {kA},
         .expect = {.page = 7, .cursorY = 413, .stageSelect = T, .players = 3, .timer = true},
         .menuSounds = 1},
        {.name = "four fighters refused with the second layout",
         .page = 7,
         .cursorY = 413,
         .alt = T,
         .keys = {vk::Enter, vk::Numpad0 + 1},
         .expect = {.page = 7, .cursorY = 413}},
        {.name = "Esc goes back to the main menu",
         .page = 7,
         .cursorY = 363,
         .keys = {kA, vk::Esc},
         .expect = {.page = 0, .cursorY = 310, .players = 2},
         .menuSounds = 1},
        {.name = "Esc on the main menu quits",
         .cursorY = 363,
         .keys = {vk::Esc},
         .expect = {.page = 0, .cursorY = 363, .quit = T}},
        {.name = "options open through page 4",
         .cursorY = 413,
         .keys = {vk::Enter},
         .expect = {.page = 4, .cursorY = 413},
         .menuSounds = 1},
        {.name = "options up from the first item wraps",
         .page = 3,
         .keys = {vk::Up},
         .expect = {.page = 3, .cursorY = 310, .item = 6},
         .menuSounds = 1},
        {.name = "options up from the key layout",
         .page = 3,
         .item = 4,
         .keys = {vk::Up},
         .expect = {.page = 3, .cursorY = 310, .item = 3},
         .menuSounds = 1},
        {.name = "options down from the last item wraps",
         .page = 3,
         .item = 6,
         .keys = {vk::Down, vk::Down},
         .expect = {.page = 3, .cursorY = 310, .item = 1},
         .menuSounds = 2},
        {.name = "help and back",
         .page = 3,
         .item = 5,
         .keys = {vk::Enter},
         .expect = {.page = 6, .cursorY = 310, .item = 5},
         .menuSounds = 1},
        {.name = "help closes on confirm",
         .page = 6,
         .item = 5,
         .keys = {vk::Enter},
         .expect = {.page = 3, .cursorY = 310, .item = 5},
         .menuSounds = 1},
        {.name = "leaving the options",
         .page = 3,
         .item = 6,
         .keys = {vk::Enter},
         .expect = {.page = 5, .cursorY = 310},
         .menuSounds = 1},
        {.name = "Ctrl and stray keys do nothing",
         .keys = {vk::Ctrl, 'A', 'Z'},
         .expect = {.page = 0, .cursorY = 310}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main2::ResetAllModules();
        // Switched off by hand so every case starts with the timer off, as each expected Page
        // without .timer requires.
        SetPLAYER3Enabled(false);
        AltKeyLayout = c.alt;
        // SetKeyLayout reads AltKeyLayout, so the flag is set first; otherwise the previous case's
        // keys would stay in place.
        SetKeyLayout();
        MenuPage = static_cast<uint8_t>(c.page);
        MenuCursorY = static_cast<int16_t>(c.cursorY);
        OptionItem = static_cast<uint8_t>(c.item);
        // Cleared after the setup so that only sounds caused by this case's keys are counted.
        game_test::Sounds().clear();
        for (int k : c.keys) Main2::Form_KeyDown(static_cast<int16_t>(k), 0);
        ExpectPage(c.expect);
        EXPECT_EQ(SoundCount('p', 1), c.menuSounds);
    }
}

TEST_F(MenuKeys, RandomStageShowsADrawnStageThenTakesIt) {
    // The expected stage for each last digit of the clock repeats with period five, so digit and
    // digit + 5 draw the same stage.
    const int drawn[10] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4};
    for (int digit = 0; digit < 10; ++digit) {
        SCOPED_TRACE(digit);
        Main2::ResetAllModules();
        SetKeyLayout();
        MenuPage = 7;
        StageSelectOn = True;
        // Six Rights from stage 0 end at 5, the last choice, which shows that Right stops there
        // instead of wrapping.
        Press({vk::Right, vk::Right, vk::Right, vk::Right, vk::Right,
               vk::Right});  // stops at 5, random
        ASSERT_EQ(StageChoice, 5);
        EXPECT_EQ(StageCursorX, 419);
        EXPECT_EQ(StageCursorY, 272);
        // The clock is fixed just before the confirm, so each digit gives a known draw.
        PlatformHeadlessSetClock(123450u + static_cast<uint32_t>(digit));
        // The first A only replaces the random choice 5 with the drawn stage and keeps the select
        // open; the second A takes that stage and opens the entry.
        Press({kA});
        EXPECT_EQ(StageChoice, drawn[digit]);
        EXPECT_EQ(StageSelectOn, True);
        EXPECT_EQ(EntryOn, False);
        Press({kA});
        EXPECT_EQ(StageSelectOn, False);
        EXPECT_EQ(EntryOn, True);
    }
}

TEST_F(MenuKeys, StageCursorFollowsTheChoice) {
    MenuPage = 7;
    StageSelectOn = True;
    // Cursor positions for choices 0 to 5: three columns over two rows. Choice 0 sits at x 1 while
    // choice 3 sits at x 0.
    const int expect[6][2] = {{1, 64}, {210, 64}, {419, 64}, {0, 272}, {210, 272}, {419, 272}};
    // Left on choice 0 stays at 0, so the first check in the loop reads choice 0.
    Press({vk::Left});
    EXPECT_EQ(StageChoice, 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StageCursorX, expect[i][0]);
        EXPECT_EQ(StageCursorY, expect[i][1]);
        Press({vk::Right});
    }
}

TEST_F(MenuKeys, OptionValuesStepAlongTheirLaddersAndMoveTheMarkers) {
    struct Values {
        // Defaults of the three laddered settings, so each case names only the value it tests.
        int stock = 3;
        float gauge = 0.9f;
        int delay = 50;
    };
    struct Case {
        int item = 0;
        int key = 0;
        Values from{}, want{};
        int markerX = 0, markerW = 0;  // marker of the changed item
    };
    // Stock steps by one from 1 to 9, and its marker moves 35 pixels per step: 220 for 1, 360 for
    // 5, 500 for 9. Gauge 0.1 is the lowest rung. Delay steps by ten, so 30 goes Left to 20. A
    // value off its ladder, such as gauge 0.25 or delay 35, does not move, and its marker goes to
    // 0 by 0.
    const Case cases[] = {
        {.item = 0,
         .key = vk::Left,
         .from = {.stock = 1},
         .want = {.stock = 1},
         .markerX = 220,
         .markerW = 32},
        {.item = 0,
         .key = vk::Right,
         .from = {.stock = 9},
         .want = {.stock = 9},
         .markerX = 500,
         .markerW = 32},
        {.item = 0,
         .key = vk::Right,
         .from = {.stock = 4},
         .want = {.stock = 5},
         .markerX = 360,
         .markerW = 32},
        {.item = 0,
         .key = vk::Left,
         .from = {.stock = 2},
         .want = {.stock = 1},
         .markerX = 220,
         .markerW = 32},
        {.item = 0,
         .key = vk::Right,
         .from = {.stock = 8},
         .want = {.stock = 9},
         .markerX = 500,
         .markerW = 32},
        // A hand-edited count above the page's top: Left brings it to the top, Right keeps
        // it (off the table, no marker); neither ever reaches 0 lives.
        {.item = 0,
         .key = vk::Left,
         .from = {.stock = 10},
         .want = {.stock = 9},
         .markerX = 500,
         .markerW = 32},
        {.item = 0,
         .key = vk::Left,
         .from = {.stock = 255},
         .want = {.stock = 9},
         .markerX = 500,
         .markerW = 32},
        {.item = 0,
         .key = vk::Right,
         .from = {.stock = 10},
         .want = {.stock = 10},
         .markerX = 0,
         .markerW = 0},
        {.item = 0,
         .key = vk::Right,
         .from = {.stock = 255},
         .want = {.stock = 255},
         .markerX = 0,
         .markerW = 0},
        // 0 lives is never kept
        {.item = 0,
         .key = vk::Left,
         .from = {.stock = 0},
         .want = {.stock = 1},
         .markerX = 220,
         .markerW = 32},
        {.item = 0,
         .key = vk::Right,
         .from = {.stock = 0},
         .want = {.stock = 1},
         .markerX = 220,
         .markerW = 32},
        {.item = 1,
         .key = vk::Right,
         .from = {.gauge = 2.0f},
         .want = {.gauge = 3.0f},
         .markerX = 495,
         .markerW = 120},
        {.item = 1,
         .key = vk::Left,
         .from = {.gauge = 0.1f},
         .want = {.gauge = 0.1f},
         .markerX = 220,
         .markerW = 40},
        // off the ladder: stuck
        {.item = 1,
         .key = vk::Right,
         .from = {.gauge = 0.25f},
         .want = {.gauge = 0.25f},
         .markerX = 0,
         .markerW = 0},
        {.item = 2,
         .key = vk::Left,
         .from = {.delay = 0},
         .want = {.delay = 0},
         .markerX = 210,
         .markerW = 45},
        {.item = 2,
         .key = vk::Right,
         .from = {.delay = 70},
         .want = {.delay = 70},
         .markerX = 580,
         .markerW = 45},
        {.item = 2,
         .key = vk::Left,
         .from = {.delay = 30},
         .want = {.delay = 20},
         .markerX = 310,
         .markerW = 45},
        {.item = 2,
         .key = vk::Right,
         .from = {.delay = 35},
         .want = {.delay = 35},
         .markerX = 0,
         .markerW = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " from " << c.from.stock << "/"
                                        << c.from.gauge << "/" << c.from.delay);
        Main2::ResetAllModules();
        SetKeyLayout();
        MenuPage = 3;
        OptionItem = static_cast<uint8_t>(c.item);
        StockSetting = static_cast<uint8_t>(c.from.stock);
        GaugeRateSetting = c.from.gauge;
        FrameDelay = static_cast<uint8_t>(c.from.delay);
        game_test::Sounds().clear();
        Press({c.key});
        EXPECT_EQ(StockSetting, c.want.stock);
        EXPECT_EQ(GaugeRateSetting, c.want.gauge);
        EXPECT_EQ(FrameDelay, c.want.delay);
        // The three items' markers in item order, so c.item picks the one that changed.
        const int32_t x[] = {StockMarkerX, GaugeMarkerX, SpeedMarkerX};
        const uint8_t w[] = {StockMarkerW, GaugeMarkerW, SpeedMarkerW};
        EXPECT_EQ(x[c.item], c.markerX);
        EXPECT_EQ(w[c.item], c.markerW);
        EXPECT_TRUE(game_test::Sounds().empty()) << "only the music item touches the music";
    }
}

TEST_F(MenuKeys, MusicItemSwitchesTheTitleMusicAtOnce) {
    MenuPage = 3;
    OptionItem = 3;
    // Starting with the music off, Left switches it on and Right switches it off again, and each
    // step records exactly one music call of its own kind.
    MusicOn = False;
    Press({vk::Left});
    EXPECT_EQ(MusicOn, True);
    EXPECT_EQ(MusicMarkerX, 210);
    EXPECT_EQ(MusicMarkerW, 90);
    EXPECT_EQ(SoundCount('l', 14), 1);
    Press({vk::Right});
    EXPECT_EQ(MusicOn, False);
    EXPECT_EQ(MusicMarkerX, 310);
    EXPECT_EQ(MusicMarkerW, 80);
    EXPECT_EQ(SoundCount('s', 14), 1);

    // Item 4 is the key layout. Its flag changes at once, but KeyA keeps its first-layout code
    // until item 6 is confirmed, which applies the layout.
    OptionItem = 4;
    Press({vk::Right});
    EXPECT_EQ(AltKeyLayout, True);
    EXPECT_EQ(KeyA[0], vk::Slash) << "the layout changes only on leaving the options";
    OptionItem = 6;
    Press({vk::Enter});
    // In the second layout fighter 0's A is numpad 1 and fighter 1's up is 'A'.
    EXPECT_EQ(KeyA[0], vk::Numpad0 + 1);
    EXPECT_EQ(KeyUp[1], 'A');
}

// Held keys on the entry screen and the character they choose.
TEST_F(MenuKeys, EntryCodesLastMatchWins) {
    // held lists the keys that are down at the moment of the press, and the last of them is also
    // sent as the press event.
    struct Case {
        const char* name;
        int fighter;
        std::vector<int> held;
        int character;
        int sounds;
    };
    // When several codes match the held set the later one wins. For example, down, A and B matches
    // both down and A (6) and A and B (8), and gives 8. The expected sound count is 1, 3 and 5 for
    // one, two and three held keys.
    const Case cases[] = {
        {"up", 0, {vk::Up}, 0, 1},
        {"left", 0, {vk::Left}, 1, 1},
        {"right", 0, {vk::Right}, 2, 1},
        {"down", 0, {vk::Down}, 3, 1},
        {"A", 0, {kA}, 4, 1},
        {"B", 0, {kB}, 5, 1},
        {"down and A", 0, {vk::Down, kA}, 6, 3},
        {"up and B", 0, {vk::Up, kB}, 7, 3},
        {"A and B", 0, {kA, kB}, 8, 3},
        {"right and A", 0, {vk::Right, kA}, 10, 3},
        {"left and B", 0, {vk::Left, kB}, 15, 3},
        {"down, A and B", 0, {vk::Down, kA, kB}, 8, 5},
        {"fighter 1: W", 1, {'W'}, 0, 1},
        {"fighter 1: X and C", 1, {'X', 'C'}, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main2::ResetAllModules();
        SetKeyLayout();
        ASSERT_NO_FATAL_FAILURE(game_test::RestartPlatform());  // every key up
        BattleMode = True;
        MenuPage = 7;
        // Two fighters in a battle, so one entry does not complete the entry and StartRequest
        // stays False.
        PlayerCountIdx = 1;
        EntryOn = True;
        // A character number outside the table, so any assignment shows.
        Character[c.fighter] = 99;
        // These only set the held state that the entry screen reads; they send no press event.
        for (int k : c.held) Command(KeyCommand("keydown", k));
        // Cleared after the key-downs so only sounds from the press itself are counted.
        game_test::Sounds().clear();
        Press({c.held.back()});
        EXPECT_EQ(Character[c.fighter], c.character);
        EXPECT_EQ(Entered[c.fighter], True);
        // 1 - fighter is the other of the two fighters.
        EXPECT_EQ(Entered[1 - c.fighter], False);
        EXPECT_EQ(SoundCount('p', 10), c.sounds);
        EXPECT_EQ(StartRequest, False);
    }
}

TEST_F(MenuKeys, ATappedKeyEndsThatFightersTests) {
    EntryOn = True;
    CpuMode = True;
    MenuPage = 1;
    Command(KeyCommand("keydown", vk::Up));
    Command(KeyCommand("keydown", vk::Down));
    Command(KeyCommand("keyup", vk::Down));  // down was only tapped: first reading yes, second no
    // With up held and down only tapped, this press enters nothing and plays no entry sound.
    Press({vk::Down});
    EXPECT_EQ(Entered[0], False);
    EXPECT_EQ(SoundCount('p', 10), 0);
    Press({vk::Up});  // the tap is used up; up alone now counts
    EXPECT_EQ(Entered[0], True);
    // Character 0 is the code for up alone, as in the entry-code table.
    EXPECT_EQ(Character[0], 0);
}

// Menu presses are events; the marks they leave in the key state must not count as taps on
// the entry screen, or the first presses there would be swallowed.
TEST_F(MenuKeys, MenuPressesDoNotSwallowTheFirstEntryPress) {
    // Tap all four directions, leaving the marks that menu navigation would leave in the key
    // state.
    for (int key : {vk::Down, vk::Up, vk::Left, vk::Right}) {
        Command(KeyCommand("keydown", key));
        Command(KeyCommand("keyup", key));
    }
    MenuPage = 7;
    StageSelectOn = True;
    Press({kA});  // takes the stage, opens the entry
    ASSERT_EQ(EntryOn, True);
    // A is now held and pressed, so the first entry press must enter fighter 0 with A's character,
    // 4.
    Command(KeyCommand("keydown", kA));
    Press({kA});
    EXPECT_EQ(Entered[0], True);
    EXPECT_EQ(Character[0], 4);
}

TEST_F(MenuKeys, EntryCompletesWhenEveryFighterHasEntered) {
    // Course: fighter 0 alone starts the match.
    EntryOn = True;
    CpuMode = True;
    MenuPage = 1;
    // Held before the press, so the entry reads A as down.
    Command(KeyCommand("keydown", kA));
    Press({kA});
    EXPECT_EQ(StartRequest, True);
    EXPECT_EQ(EntryOn, False);

    // Two fighters: the first does not start it, the second does.
    Main2::ResetAllModules();
    SetKeyLayout();
    EntryOn = True;
    BattleMode = True;
    PlayerCountIdx = 1;
    Press({kA});
    EXPECT_EQ(StartRequest, False);
    // 'C' is one of fighter 1's keys, and its entry completes the pair.
    Command(KeyCommand("keydown", 'C'));
    Press({'C'});
    EXPECT_EQ(StartRequest, True);

    // Three fighters: the keyboard ends at fighter 1; the mouse fighter is still missing.
    Main2::ResetAllModules();
    SetKeyLayout();
    EntryOn = True;
    PlayerCountIdx = 2;
    // Three fighters: fighter 0's press leaves both keyboard fighters entered, yet the entry stays
    // open.
    Press({kA});
    EXPECT_EQ(Entered[0], True);
    EXPECT_EQ(Entered[1], True);
    EXPECT_EQ(StartRequest, False);
    EXPECT_EQ(EntryOn, True);
}

TEST_F(MenuKeys, EscOnTheEntryScreen) {
    // Between two course stages Esc also ends the course.
    struct Case {
        int page;
        Flag cpu;
        Flag quit;
    };
    // Page 2 with the course flag on lies between two course stages, so Esc there also requests
    // quit; on pages 1 and 7 Esc only returns to the main menu.
    for (Case c : {Case{1, True, False}, Case{2, True, True}, Case{7, False, False}}) {
        SCOPED_TRACE(c.page);
        Main2::ResetAllModules();
        MenuPage = static_cast<uint8_t>(c.page);
        CpuMode = c.cpu;
        EntryOn = True;
        Entered[0] = True;
        // Switched on so that ExpectPage can show Esc switches the timer off again.
        SetPLAYER3Enabled(true);
        Press({vk::Esc});
        EXPECT_EQ(QuitRequested, c.quit);
        ExpectPage({.page = 0, .cursorY = 310, .quit = c.quit});
        // Esc also takes back fighter 0's entry.
        EXPECT_EQ(Entered[0], False);
    }
}

TEST_F(MenuKeys, InMatchKeysPauseAndAbort) {
    InMatch = True;
    BattleMode = True;
    // In a match Enter pauses and Pause resumes; the arrows leave the menu cursor alone and Esc
    // requests quit.
    Press({vk::Enter});
    EXPECT_EQ(Paused, True);
    Press({vk::Pause});
    EXPECT_EQ(Paused, False);
    Press({vk::Up});
    EXPECT_EQ(MenuCursorY, 310) << "menu keys are not handled in a match";
    Press({vk::Esc});
    EXPECT_EQ(QuitRequested, True);
}

}  // namespace
