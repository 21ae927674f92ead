// The coin battle in the contact pass: coins picked up by the fighters' feet, coins dropped
// by a fighter that is hit.
#include <algorithm>
#include <vector>

#include "GameHarness.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "shell/Modules.h"
#include "sound/SoundSlots.h"
#include "state/CoinState.h"
#include "state/MatchState.h"
#include "state/MenuState.h"

using namespace PlayerModule;
using namespace Main_Module;
using namespace VSCoin;
using game_test::Place;
using game_test::SoundCount;

namespace {

// Two fighters far apart in a coin battle of coins 0..12, every coin on the field out of
// everybody's reach.
class CoinBattle : public game_test::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Arrange();
    }
    static void Arrange() {
        game_test::RecordScreenEffects();
        game_test::TwoFighters();
        StageNumber = 2;
        CoinMode = True;
        CoinCount = 12;
        for (int k = 0; k < kMaxCoins; ++k) {
            CoinX[k] = 600;
            CoinY[k] = 0;
        }
        Place(0, 100, 200);
        Place(1, 400, 200);
    }
    // Coin k on the field at (x, y) from fighter 0's corner.
    static void CoinNear0(int k, double dx, double dy) {
        CoinTaken[k] = False;
        CoinX[k] = PosX[0] + dx;
        CoinY[k] = PosY[0] + dy;
    }
};

TEST_F(CoinBattle, FeetPickUpACoinWithinTheBox) {
    struct Case {
        double dx = 0, dy = 0;
        bool picked = false;
    };
    const Case cases[] = {
        {.dx = 0, .dy = 64, .picked = true},  // the coin's top at the feet
        {.dx = 32, .dy = 64, .picked = true},  {.dx = -32, .dy = 64, .picked = true},
        {.dx = 33, .dy = 64, .picked = false}, {.dx = -33, .dy = 64, .picked = false},
        {.dx = 0, .dy = 65, .picked = false},  // below the feet
        {.dx = 0, .dy = 24, .picked = true},  // the coin's bottom (+29) at the feet's top row (+53)
        {.dx = 0, .dy = 23, .picked = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "coin at " << c.dx << ", " << c.dy);
        Main2::ResetAllModules();
        Arrange();
        game_test::Sounds().clear();
        CoinNear0(3, c.dx, c.dy);
        ResolveContacts(0);
        EXPECT_EQ(CoinTaken[3], ToFlag(c.picked));
        EXPECT_EQ(CoinsHeld[0], c.picked ? 1 : 0);
        EXPECT_EQ(CoinsHeld[1], 0);
        EXPECT_EQ(SoundCount('p', kSoundCoin), c.picked ? 1 : 0);
    }
}

TEST_F(CoinBattle, EveryCoinOnTheFieldIsPickedUpOnce) {
    CoinNear0(0, 0, 50);
    CoinNear0(2, 10, 40);
    CoinNear0(1, 0, 50);
    CoinTaken[1] = True;  // held by fighter 1 already
    CoinsHeld[1] = 1;
    CoinNear0(CoinCount + 1, 0, 50);  // not in play
    ResolveContacts(0);
    ResolveContacts(0);
    EXPECT_EQ(CoinsHeld[0], 2);
    EXPECT_EQ(CoinsHeld[1], 1);
    EXPECT_EQ(CoinTaken[0], True);
    EXPECT_EQ(CoinTaken[2], True);
    EXPECT_EQ(CoinTaken[CoinCount + 1], False);
    EXPECT_EQ(SoundCount('p', kSoundCoin), 2);
}

// Only a fighter that is neither blinking nor falling picks coins up, and nobody while the
// fighter being updated has its super armed.
TEST_F(CoinBattle, WhoMayPickUp) {
    struct Case {
        const char* name = "";
        int updating = 0;  // the slot ResolveContacts runs for
        uint8_t blink = 0;
        Flag dying = False, armed0 = False, armed1 = False, coinMode = True;
        bool picked = false;
    };
    const Case cases[] = {
        {.name = "fighter 0 updating", .picked = true},
        {.name = "fighter 1 updating", .updating = 1, .picked = true},
        {.name = "blinking", .updating = 1, .blink = 3},
        {.name = "falling", .updating = 1, .dying = True},
        {.name = "its own super armed while fighter 1 updates",
         .updating = 1,
         .armed0 = True,
         .picked = true},
        {.name = "the updating fighter's super armed", .updating = 1, .armed1 = True},
        {.name = "not a coin battle", .coinMode = False},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main2::ResetAllModules();
        Arrange();
        CoinNear0(5, 0, 50);
        BlinkTimer[0] = c.blink;
        Dying[0] = c.dying;
        SuperArmed[0] = c.armed0;
        SuperArmed[1] = c.armed1;
        CoinMode = c.coinMode;
        ResolveContacts(c.updating);
        EXPECT_EQ(CoinTaken[5], ToFlag(c.picked));
        EXPECT_EQ(CoinsHeld[0], c.picked ? 1 : 0);
    }
}

// Fighter 0 stomps fighter 1 (or hits it with a super): coins fighter 1 holds go back on the
// field at fighter 0's corner, the first taken ones first, as many as the limits allow.
TEST_F(CoinBattle, AHitFighterDropsCoinsAtTheAttackersPlace) {
    struct Case {
        const char* name = "";
        uint8_t coinCount = 12;
        std::vector<int> taken{};
        int16_t victimHeld = 0, attackerHeld = 10;
        bool armed = false;
        std::vector<int> dropped{};
    };
    const Case cases[] = {
        {.name = "a sixth of the coins",
         .taken = {0, 1, 2, 3, 4, 5, 6, 7},
         .victimHeld = 6,
         .dropped = {0, 1}},
        {.name = "a third to an armed attacker",
         .taken = {0, 1, 2, 3, 4, 5, 6, 7},
         .victimHeld = 6,
         .armed = true,
         .dropped = {0, 1, 2, 3}},
        {.name = "no more than the attacker holds",
         .coinCount = 36,
         .taken = {0, 1, 2, 3, 4, 5, 6, 7},
         .victimHeld = 8,
         .attackerHeld = 3,
         .dropped = {0, 1, 2}},
        {.name = "no more than the victim holds",
         .coinCount = 36,
         .taken = {0, 1, 2, 3},
         .victimHeld = 1,
         .dropped = {0}},
        {.name = "coins on the field are passed over",
         .coinCount = 36,
         .taken = {1, 4, 5},
         .victimHeld = 3,
         .dropped = {1, 4, 5}},
        {.name = "an attacker with no coins takes one",
         .coinCount = 36,
         .taken = {0, 1, 2},
         .victimHeld = 3,
         .attackerHeld = 0,
         .dropped = {0}},
        {.name = "an attacker with no coins, coin 0 on the field",
         .coinCount = 36,
         .taken = {1, 2},
         .victimHeld = 2,
         .attackerHeld = 0,
         .dropped = {}},
        {.name = "under six coins the limit is 0",
         .coinCount = 5,
         .taken = {1, 2},
         .victimHeld = 2,
         .dropped = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main2::ResetAllModules();
        Arrange();
        CoinCount = c.coinCount;
        for (int k : c.taken) {
            CoinTaken[k] = True;
            CoinX[k] = 500 + k;
            CoinY[k] = 40;
        }
        CoinsHeld[1] = c.victimHeld;
        CoinsHeld[0] = c.attackerHeld;
        if (c.armed) {
            Character[0] = 5;
            SuperArmed[0] = True;
        }
        ApplyHit(0, 1);
        EXPECT_EQ(Balloons[1], c.armed ? 0 : 1) << "the hit itself";
        for (int k : c.taken) {
            SCOPED_TRACE(testing::Message() << "coin " << k);
            const bool dropped =
                std::find(c.dropped.begin(), c.dropped.end(), k) != c.dropped.end();
            EXPECT_EQ(CoinTaken[k], ToFlag(!dropped));
            EXPECT_EQ(CoinX[k], dropped ? 100 : 500 + k);
            EXPECT_EQ(CoinY[k], dropped ? 200 : 40);
        }
        EXPECT_EQ(CoinsHeld[1], c.victimHeld - static_cast<int>(c.dropped.size()));
        EXPECT_EQ(CoinsHeld[0], c.attackerHeld);
    }
}

TEST_F(CoinBattle, NoDropFromABlinkingFighterOrForTheThrownObject) {
    for (int k = 0; k < 4; ++k) CoinTaken[k] = True;
    CoinsHeld[1] = 4;
    CoinsHeld[0] = 4;
    BlinkTimer[1] = 1;
    ApplyHit(0, 1);
    EXPECT_EQ(CoinsHeld[1], 4);
    EXPECT_EQ(Balloons[1], 2);

    ApplyHit(4, 0);  // the special opponent's object on fighter 0
    EXPECT_EQ(Balloons[0], 1);
    EXPECT_EQ(CoinsHeld[0], 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(CoinTaken[k], True) << k;
    }
}

// A stomp found by the contact pass drops the victim's coins where the attacker stands: above
// the attacker's feet box, so they stay on the field for the next pass.
TEST_F(CoinBattle, AStompInThePassDropsCoinsAtTheAttackersCorner) {
    Place(1, 400, 200);
    Place(0, 410, 150);  // feet on fighter 1's balloons
    for (int k = 0; k < 4; ++k) CoinTaken[k] = True;
    CoinsHeld[1] = 4;
    CoinsHeld[0] = 5;
    ResolveContacts(0);
    EXPECT_EQ(Balloons[1], 1);
    EXPECT_EQ(CoinsHeld[1], 2);  // a sixth of coins 0..12
    EXPECT_EQ(CoinsHeld[0], 5);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(CoinTaken[k], False) << k;
        EXPECT_EQ(CoinX[k], 410) << k;
        EXPECT_EQ(CoinY[k], 150) << k;
    }
    EXPECT_EQ(CoinTaken[2], True);
    EXPECT_EQ(SoundCount('p', kSoundCoin), 0);
}

}  // namespace
