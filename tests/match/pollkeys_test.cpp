// In-match key polling.
#include "match/PollKeys.h"

#include "GameHarness.h"
#include "fighters/FighterRecord.h"
#include "state/ControlsState.h"
#include "state/MenuState.h"

using namespace PlayerModule;
using namespace Main_Module;
using game_test::SoundCount;

namespace {

// Sends the event through the harness command queue, so PollKeys reads it as real input on its
// next call.
void Key(const char* op, int vk) { game_test::Command(game_test::KeyCommand(op, vk)); }

class PollKeysTest : public game_test::GameHarness {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(game_test::StartMatch({.players = 4}));
        // PollKeys is expected to read keys only while InMatch is set, so the match state is
        // forced here.
        InMatch = True;
    }
};

}  // namespace

TEST_F(PollKeysTest, LeftAndRightTogetherGoRight) {
    Key("keydown", KeyLeft[0]);
    Key("keydown", KeyRight[0]);
    PollKeys();
    EXPECT_EQ(InRight[0], True);
    EXPECT_EQ(InLeft[0], False);
    EXPECT_EQ(FacingRight[0], True);
}

TEST_F(PollKeysTest, FlapFollowsKeyAButNotWithAAndBTogether) {
    Key("keydown", KeyA[1]);
    PollKeys();
    EXPECT_EQ(InFlap[1], True);
    // Cleared by hand so the next poll shows whether A with B leaves InFlap untouched rather than
    // setting it.
    InFlap[1] = False;
    Key("keydown", KeyB[1]);
    PollKeys();
    EXPECT_EQ(InFlap[1], False);  // kept from before
    Key("keydown", KeyUp[1]);
    PollKeys();
    EXPECT_EQ(InFlap[1], True);
    EXPECT_EQ(InUp[1], True);
}

TEST_F(PollKeysTest, UpSeenHoldsTheFlapUntilUpIsReleased) {
    // A raised UpSeen blocks the flap while Up is held, even with A down.
    UpSeen[0] = True;
    Key("keydown", KeyUp[0]);
    Key("keydown", KeyA[0]);
    PollKeys();
    EXPECT_EQ(InFlap[0], False);
    Key("keyup", KeyUp[0]);
    PollKeys();  // up read as released clears UpSeen, then the flap is read
    PollKeys();
    EXPECT_EQ(UpSeen[0], False);
    EXPECT_EQ(InFlap[0], True);
}

TEST_F(PollKeysTest, MouseButtonsFlapFighter2AndFighter3IsLeftAlone) {
    Key("mousedown", 1);
    // Set beforehand so the check below shows the poll did not overwrite fighter 3's input.
    InUp[3] = True;
    PollKeys();
    EXPECT_EQ(InFlap[2], True);
    EXPECT_EQ(InFlapHold[2], False);
    EXPECT_EQ(InUp[3], True);
}

TEST_F(PollKeysTest, InTheCourseOnlyFighter0IsRead) {
    // CpuMode set means the course: the second key press must be ignored.
    CpuMode = True;
    Key("keydown", KeyA[0]);
    Key("keydown", KeyA[1]);
    PollKeys();
    EXPECT_EQ(InFlap[0], True);
    EXPECT_EQ(InFlap[1], False);
}

TEST_F(PollKeysTest, ArmedCharacter7SoundsOnlyWhenItTurns) {
    Character[0] = 7;
    SuperArmed[0] = True;
    FacingRight[0] = True;
    Key("keydown", KeyLeft[0]);
    PollKeys();
    // Two polls with Left held: the sound plays on the turn only, not again while the key stays
    // down.
    PollKeys();
    EXPECT_EQ(SoundCount('p', 25), 1);
    Key("keyup", KeyLeft[0]);
    Key("keydown", KeyRight[0]);
    PollKeys();
    PollKeys();
    EXPECT_EQ(SoundCount('p', 23), 1);
}
