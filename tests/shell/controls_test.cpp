/*
 * Checks how each input device drives its fighter slot through the game's own handlers: keyboard
 * layouts for slots 0 and 1, the mouse steering slot 2 by pointer position and buttons, and the
 * joystick driving slot 3. Each test sets module globals directly, feeds input through headless
 * platform commands or calls the handlers (PLAYER3_Timer, PollJoystick, Form_MouseDown/Up,
 * PollKeys), then reads the In* flags, pointer position, sounds or entry state that result.
 * Several looped tests reset the modules or restart the match per case so one case's state does
 * not carry into the next.
 */
#include "shell/Controls.h"

#include <string>
#include <vector>

#include "GameHarness.h"
#include "common/SuperModule.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "match/PollKeys.h"
#include "shell/Modules.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

using namespace Main_Module;
using namespace PlayerModule;
using game_test::Command;
using game_test::SoundCount;

namespace {

// MouseAt moves the headless pointer; Directions gathers a slot's four direction flags in the same
// order the mouse cases list them.
class Controls : public game_test::GameHarness {
protected:
    void MouseAt(int x, int y) {
        Command("mousemove " + std::to_string(x) + " " + std::to_string(y));
    }
    static std::vector<int> Directions(int slot) {
        return {InUp[slot], InLeft[slot], InRight[slot], InDown[slot]};
    }
};

TEST_F(Controls, KeyLayouts) {
    // In the order of got below: each key of fighter 0, then the same key of fighter 1.
    const std::vector<int> layout1 = {vk::Up,   'W', vk::Left,  'A', vk::Right,  'D',
                                      vk::Down, 'X', vk::Slash, 'C', vk::Oem102, 'V'};
    const std::vector<int> layout2 = {vk::Up,   'A', vk::Left,        'Q', vk::Right,       'Z',
                                      vk::Down, '1', vk::Numpad0 + 1, 'X', vk::Numpad0 + 2, 'C'};
    for (Flag alt : {False, True}) {
        AltKeyLayout = alt;
        SetKeyLayout();
        const std::vector<int> got = {KeyUp[0],    KeyUp[1],    KeyLeft[0], KeyLeft[1],
                                      KeyRight[0], KeyRight[1], KeyDown[0], KeyDown[1],
                                      KeyA[0],     KeyA[1],     KeyB[0],    KeyB[1]};
        EXPECT_EQ(got, IsTrue(alt) ? layout2 : layout1);
        // The platform is told, for the keys bound to these actions and the pads seated here.
        int32_t told[2][6] = {};
        // told is indexed [fighter][action], with actions in the order up, left, right, down, A,
        // B; it is reordered to match got before comparing.
        PlatformToldFighterKeys(told);
        const std::vector<int> toldInOrder = {told[0][0], told[1][0], told[0][1], told[1][1],
                                              told[0][2], told[1][2], told[0][3], told[1][3],
                                              told[0][4], told[1][4], told[0][5], told[1][5]};
        EXPECT_EQ(toldInOrder, got);
    }
}

TEST_F(Controls, MouseQuadrants) {
    struct Case {
        int x, y;
        std::vector<int> dirs;  // up, left, right, down
    };
    const int T = True;
    // Going by these cases, the pointer is read against (300, 300) and the larger offset picks the
    // direction: (299, 250) is 50 up and 1 left, so up. Equal offsets such as (400, 200) go to the
    // horizontal side.
    const Case cases[] = {
        {299, 250, {T, 0, 0, 0}},                            // upper left, nearer the top
        {250, 299, {0, T, 0, 0}}, {300, 350, {0, 0, 0, 0}},  // straight below the centre: nothing
        {300, 300, {0, 0, 0, 0}}, {301, 350, {0, 0, 0, T}}, {350, 301, {0, 0, T, 0}},
        {400, 200, {0, 0, T, 0}},                            // diagonal upper right: right wins
        {350, 100, {T, 0, 0, 0}}, {200, 400, {0, T, 0, 0}},  // diagonal lower left: left wins
        {250, 450, {0, 0, 0, T}}, {639, 300, {0, 0, T, 0}}, {0, 300, {0, T, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Reset per case so the facing and resting counters left by the previous case start fresh.
        Main2::ResetAllModules();
        MouseAt(c.x, c.y);
        Main2::PLAYER3_Timer();
        EXPECT_EQ(Directions(2), c.dirs);
    }
}

TEST_F(Controls, RestingMouseRecentresWithinFourTicks) {
    // Facing and MouseLastFacing agree, so no turn forces a recentre and only the resting rule
    // acts.
    FacingRight[2] = True;
    Main2::MouseLastFacing = True;
    MouseAt(310, 200);
    // A still pointer keeps its place and direction for three ticks; the fourth moves it to (300,
    // 300) and clears MouseStillCount, so the fifth reads the centre and sets no direction.
    for (int tick = 1; tick <= 3; ++tick) {
        Main2::PLAYER3_Timer();
        EXPECT_EQ(InUp[2], True) << tick;
        EXPECT_EQ(SUPER_MODULE::MouseY, 200);
    }
    Main2::PLAYER3_Timer();
    EXPECT_EQ(SUPER_MODULE::MouseX, 300);
    EXPECT_EQ(SUPER_MODULE::MouseY, 300);
    EXPECT_EQ(Main2::MouseStillCount, 0);
    Main2::PLAYER3_Timer();
    EXPECT_EQ(Directions(2), std::vector<int>({0, 0, 0, 0}));

    // A moving mouse is left alone.
    Main2::ResetAllModules();
    FacingRight[2] = True;
    Main2::MouseLastFacing = True;
    // Moving one pixel each tick keeps the pointer where it was put for all eight ticks.
    for (int tick = 0; tick < 8; ++tick) {
        MouseAt(310, 200 - tick);
        Main2::PLAYER3_Timer();
        EXPECT_EQ(SUPER_MODULE::MouseY, 200 - tick);
    }
}

TEST_F(Controls, TurningTheMouseFighterRecentresAtOnce) {
    FacingRight[2] = False;
    MouseAt(400, 300);
    // A pointer right of centre turns the fighter, recentres MouseX at once and records the new
    // facing in MouseLastFacing.
    Main2::PLAYER3_Timer();
    EXPECT_EQ(FacingRight[2], True);
    EXPECT_EQ(InRight[2], True);
    EXPECT_EQ(SUPER_MODULE::MouseX, 300);
    EXPECT_EQ(Main2::MouseLastFacing, True);

    // Character 7 with its super armed has turn sounds; an out fighter is not steered.
    Character[2] = 7;
    SuperArmed[2] = True;
    // The turn to the left plays sound 23 once and the turn back to the right plays sound 25 once.
    MouseAt(100, 300);
    Main2::PLAYER3_Timer();
    EXPECT_EQ(SoundCount('p', 23), 1);
    MouseAt(500, 300);
    Main2::PLAYER3_Timer();
    EXPECT_EQ(SoundCount('p', 25), 1);
    // Once Out is set, moving left no longer turns the fighter.
    Out[2] = True;
    MouseAt(100, 300);
    Main2::PLAYER3_Timer();
    EXPECT_EQ(FacingRight[2], True);
}

TEST_F(Controls, MouseButtons) {
    // Outside the entry, button 1 changes nothing and button 2 arms the super only after Gauge is
    // set to 100.
    Main2::Form_MouseDown(1, 0, 0, 0);
    Main2::Form_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(InFlap[2], False) << "outside the entry the buttons are polled in the match";
    EXPECT_EQ(SuperArmed[2], False);
    Gauge[2] = 100;
    Main2::Form_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(SuperArmed[2], True);

    Main2::ResetAllModules();
    // During the entry both buttons set the flap flags, button 2 arms no super even with a full
    // gauge, and releasing clears both flags.
    EntryOn = True;
    Gauge[2] = 100;
    Main2::Form_MouseDown(1, 0, 0, 0);
    Main2::Form_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(InFlap[2], True);
    EXPECT_EQ(InFlapHold[2], True);
    EXPECT_EQ(SuperArmed[2], False);
    Main2::Form_MouseUp(1, 0, 0, 0);
    Main2::Form_MouseUp(2, 0, 0, 0);
    EXPECT_EQ(InFlap[2], False);
    EXPECT_EQ(InFlapHold[2], False);
}

TEST_F(Controls, MouseFighterEntersAndCompletesTheEntry) {
    EntryOn = True;
    // With PlayerCountIdx 2 and fighters 0 and 1 already entered, slot 2's entry is the last one
    // needed, so the same tick raises StartRequest and ends the entry.
    PlayerCountIdx = 2;
    Entered[0] = Entered[1] = True;
    MouseAt(300, 300);
    Main2::Form_MouseDown(1, 0, 0, 0);
    MouseAt(350, 320);  // right, with A held: 2, then A: 4, then right+A: 10
    Main2::PLAYER3_Timer();
    // Each of the three steps plays sound 10, and afterwards the pointer is put back at (300,
    // 300).
    EXPECT_EQ(Character[2], 10);
    EXPECT_EQ(Entered[2], True);
    EXPECT_EQ(SoundCount('p', 10), 3);
    EXPECT_EQ(SUPER_MODULE::MouseX, 300);
    EXPECT_EQ(SUPER_MODULE::MouseY, 300);
    EXPECT_EQ(StartRequest, True);
    EXPECT_EQ(EntryOn, False);
}

TEST_F(Controls, JoystickDeadZoneAndButtons) {
    struct Case {
        const char* joy;
        std::vector<int> flags;  // up, left, right, down, flap, flap hold
    };
    const int T = True;
    // Axes run 0..65535 with 32767 at rest; 10000 and 50000 still count as centred, so 9999 reads
    // as left or up and 50001 as right or down. Button value 1 flaps, 2 holds the flap, 3 acts
    // only with the stick up, 8 sets up, flap and hold together, while 4 and 5 set nothing.
    const Case cases[] = {
        {"joy 9999 32767 0", {0, T, 0, 0, 0, 0}},
        {"joy 10000 32767 0", {0, 0, 0, 0, 0, 0}},
        {"joy 50001 32767 0", {0, 0, T, 0, 0, 0}},
        {"joy 50000 32767 0", {0, 0, 0, 0, 0, 0}},
        {"joy 32767 9999 0", {T, 0, 0, 0, 0, 0}},
        {"joy 32767 50001 0", {0, 0, 0, T, 0, 0}},
        {"joy 0 65535 0", {0, T, 0, T, 0, 0}},
        {"joy 32767 32767 1", {0, 0, 0, 0, T, 0}},
        {"joy 32767 32767 2", {0, 0, 0, 0, 0, T}},
        {"joy 32767 32767 3", {0, 0, 0, 0, 0, 0}},  // both buttons need the stick up
        {"joy 32767 0 3", {T, 0, 0, 0, T, T}},
        {"joy 32767 32767 8", {T, 0, 0, 0, T, T}},
        {"joy 32767 32767 4", {0, 0, 0, 0, 0, 0}},
        {"joy 32767 32767 5", {0, 0, 0, 0, 0, 0}},
        {"nojoy", {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joy);
        // All six flags are set before each poll, so every case shows PollJoystick clearing
        // whatever the reading does not set, with no joystick too.
        for (Flag* f : {InUp, InLeft, InRight, InDown, InFlap, InFlapHold}) f[3] = True;
        Command(c.joy);
        Main2::PollJoystick();
        EXPECT_EQ(
            std::vector<int>({InUp[3], InLeft[3], InRight[3], InDown[3], InFlap[3], InFlapHold[3]}),
            c.flags);
    }
}

TEST_F(Controls, HeldJoystickEntersAgainEveryFrame) {
    EntryOn = True;
    PlayerCountIdx = 3;
    Entered[0] = Entered[1] = True;
    Command("joy 32767 0 2");  // up and B: 0, 5, then 7
    Main2::PollJoystick();
    EXPECT_EQ(Character[3], 7);
    EXPECT_EQ(SoundCount('p', 10), 3);
    // A held input enters again on every poll, adding three more sound 10 plays.
    Main2::PollJoystick();
    EXPECT_EQ(SoundCount('p', 10), 6);
    EXPECT_EQ(StartRequest, False) << "the mouse fighter has not entered";
    // With PlayerCountIdx 3 the start also waits for slot 2; once it is marked entered, the next
    // poll raises StartRequest.
    Entered[2] = True;
    Main2::PollJoystick();
    EXPECT_EQ(StartRequest, True);
}

}  // namespace

// Each device's super input, polled as in a match, starts the super in the next update.
TEST_F(Controls, EveryDeviceFiresTheSuper) {
    // Each case starts a fresh four-player match and gives the slot character 6 and a full gauge
    // with GaugeFullSounded already set. One press and one UpdateFighters must then start the
    // super at frame 1 with exactly one hyper effect for that slot.
    struct Case {
        const char* device;
        int slot;
        Flag altLayout;
        void (*press)(int slot);
    };
    // Keyboard slots press their bound up and A keys together, read through PollKeys.
    const auto keys = [](int s) {
        Command(game_test::KeyCommand("keydown", KeyUp[s]));
        Command(game_test::KeyCommand("keydown", KeyA[s]));
        PollKeys();
    };
    const Case cases[] = {
        {"keyboard 0", 0, False, keys},
        {"keyboard 1", 1, False, keys},
        {"keyboard 0, second layout", 0, True, keys},
        {"keyboard 1, second layout", 1, True, keys},
        {"joystick button 4", 3, False,
         [](int) {
             Command("joy 32767 32767 8");
             Main2::PollJoystick();
         }},
        {"mouse right button", 2, False, [](int) { Main2::Form_MouseDown(2, 0, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        ASSERT_NO_FATAL_FAILURE(game_test::StartMatch({.players = 4}));
        InMatch = True;
        AltKeyLayout = c.altLayout;
        SetKeyLayout();
        game_test::RecordScreenEffects();
        Character[c.slot] = 6;  // no requirement
        Gauge[c.slot] = kGaugeFull;
        GaugeFullSounded[c.slot] = True;
        c.press(c.slot);
        UpdateFighters();
        EXPECT_EQ(SuperRunning[c.slot], True);
        EXPECT_EQ(SuperFrame[c.slot], 1);
        EXPECT_EQ(game_test::ScreenEffectsSeen(),
                  std::vector<std::string>{"hyper " + std::to_string(c.slot)});
    }
}
