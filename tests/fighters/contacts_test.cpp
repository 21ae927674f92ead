// Stomps, hits and fighters pushing each other apart.
#include <string>
#include <vector>

#include "GameHarness.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "shell/Modules.h"
#include "sound/SoundSlots.h"
#include "state/MatchState.h"
#include "state/SettingsState.h"

using namespace PlayerModule;
using namespace Main_Module;
using Fighters = game_test::GameHarness;
using game_test::Place;
using game_test::SoundCount;
using game_test::TwoFighters;

TEST_F(Fighters, StompPopsABalloonBlinksAndRebounds) {
    TwoFighters();
    StageNumber = 2;
    Place(0, 100, 200, 2, 3);
    Place(1, 110, 250, 0, 0);
    ResolveContacts(0);
    EXPECT_EQ(Balloons[1], 1);
    EXPECT_EQ(BlinkTimer[1], 40);
    EXPECT_EQ(JustHit[1], True);
    EXPECT_EQ(Dying[1], False);
    EXPECT_FLOAT_EQ(VelY[0], -3);  // attacker rebounds upward
    EXPECT_EQ(VelX[0], -2);
    EXPECT_FLOAT_EQ(VelY[1], 6);  // victim in the air takes twice the attacker's speed
    EXPECT_EQ(VelX[1], 4);
    EXPECT_EQ(ShakeFrame, 1);
    EXPECT_FLOAT_EQ(Gauge[0], 15);
    EXPECT_FLOAT_EQ(Gauge[1], 5);
    EXPECT_EQ(ContactDone[0], False);  // cleared again by the push pass
    EXPECT_EQ(PosX[0], 100);           // and not pushed apart

    // Blinking: a second stomp does nothing at all.
    ResolveContacts(0);
    EXPECT_EQ(Balloons[1], 1);
    EXPECT_FLOAT_EQ(Gauge[0], 15);
}

TEST_F(Fighters, StompOnAFighterStandingGivesHalfAgainTheSpeed) {
    TwoFighters();
    StageNumber = 2;
    Place(0, 100, 200, 2, 3);
    Place(1, 110, 250, 0, 0);
    OnGround[1] = True;
    ResolveContacts(0);
    EXPECT_EQ(VelX[1], 3);
    EXPECT_FLOAT_EQ(VelY[1], 0);
}

TEST_F(Fighters, TheLastBalloonStartsTheDeathFallAfterTheHurtCell) {
    TwoFighters();
    StageNumber = 2;
    Place(0, 100, 200, 0, 3);
    Place(1, 110, 250, 0, 0);
    Balloons[1] = 1;
    ResolveContacts(0);
    EXPECT_EQ(Balloons[1], 0);
    EXPECT_EQ(Dying[1], True);
    EXPECT_EQ(JustHit[1], True);
    Place(0, 400, 100);
    UpdateFighters();
    EXPECT_EQ(CellX[1], 0);  // hurt cell, no balloons left
    EXPECT_EQ(CellY[1], 320);
    EXPECT_EQ(JustHit[1], False);
    UpdateFighters();
    EXPECT_EQ(CellX[1], 160);  // death fall
    EXPECT_EQ(CellY[1], 288);
}

// The death fall's hop and drop carry a fighter without balloons through the others: it pops
// nobody, cancels no super and gains no gauge on the way.
TEST_F(Fighters, AFighterFallingOutStompsNobody) {
    TwoFighters();
    StageNumber = 2;
    Place(1, 100, 200, 2, 3);
    Balloons[1] = 0;
    Dying[1] = True;
    BlinkTimer[1] = 40;
    Place(0, 110, 250);
    Character[0] = 5;
    SuperArmed[0] = SuperRunning[0] = True;
    ResolveContacts(0);
    EXPECT_EQ(Balloons[0], 2);
    EXPECT_EQ(BlinkTimer[0], 0);
    EXPECT_EQ(SuperArmed[0], True);
    EXPECT_EQ(SuperCooldown[0], 0);
    EXPECT_FLOAT_EQ(Gauge[1], 0);
}

TEST_F(Fighters, SameCellIsNoStompOnlyAPush) {
    TwoFighters();
    StageNumber = 2;
    Place(0, 100, 200);
    Place(1, 100, 200);
    ResolveContacts(0);
    EXPECT_EQ(Balloons[0], 2);
    EXPECT_EQ(Balloons[1], 2);
    EXPECT_EQ(PosX[0], 112);  // at rest: only pushed 12 pixels apart each
    EXPECT_EQ(PosX[1], 88);
    EXPECT_EQ(VelX[0], 0);
    EXPECT_EQ(VelX[1], 0);
    EXPECT_FLOAT_EQ(VelY[0], 0);
}

TEST_F(Fighters, StompBoxEdges) {
    struct Case {
        double ax = 0;
        int ay = 0;
        double bx = 100;
        int by = 250;
        bool stomp = false;
    };
    const Case cases[] = {
        {.ax = 132, .ay = 190, .stomp = true},   // x at +32 and feet at the top of the balloons
        {.ax = 133, .ay = 190, .stomp = false},  // one pixel too far right
        {.ax = 68, .ay = 200, .stomp = true},    // x at -32
        {.ax = 100, .ay = 189, .stomp = false},  // feet above the balloons
        {.ax = 100, .ay = 226, .stomp = true},   // lowest stomp: 226 + 53 = 279
        {.ax = 100, .ay = 227, .stomp = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay);
        Main2::ResetAllModules();
        TwoFighters();
        StageNumber = 2;
        Place(0, c.ax, c.ay);
        Place(1, c.bx, c.by);
        ResolveContacts(0);
        EXPECT_EQ(Balloons[1], c.stomp ? 1 : 2);
    }
}

TEST_F(Fighters, BounceApartExchangesSpeeds) {
    struct Case {
        double x, y, wantX, wantY;
    };
    const Case horizontal[] = {
        {5, 0, -2.5, 5},  {0, -4, -4, 2},  {5, 3, -3, 2}, {5, -3, 8, 3},
        {-5, -3, -3, -5}, {-5, 3, -8, -3}, {0, 0, 0, 0},
    };
    for (const Case& c : horizontal) {
        SCOPED_TRACE(testing::Message() << "VelX " << c.x << ", " << c.y);
        Place(0, 100, 100, c.x, 0);
        Place(1, 300, 100, c.y, 0);  // far apart: no push
        BounceApart(0, 1);
        EXPECT_DOUBLE_EQ(VelX[0], c.wantX);
        EXPECT_DOUBLE_EQ(VelX[1], c.wantY);
        EXPECT_EQ(PosX[0], 100);
    }
    Place(0, 100, 100, 0, 2);
    Place(1, 300, 100, 0, -3);
    BounceApart(0, 1);
    EXPECT_FLOAT_EQ(VelY[0], 3);
    EXPECT_FLOAT_EQ(VelY[1], -2);
}

TEST_F(Fighters, PushApartBoxIsNarrowerThanTheTouchBox) {
    TwoFighters();
    StageNumber = 2;
    Place(0, 100, 200);
    Place(1, 130, 200);  // touching (within 32) but outside the push box (27)
    ResolveContacts(0);
    EXPECT_EQ(PosX[0], 100);
    EXPECT_EQ(PosX[1], 130);
    Place(1, 127, 200);
    ResolveContacts(0);
    EXPECT_EQ(PosX[0], 88);
    EXPECT_EQ(PosX[1], 139);
}

TEST_F(Fighters, OnlyFightersInPlayMeetEachOther) {
    TwoFighters();
    StageNumber = 2;
    // Slot 2 is out: lying on fighter 0 changes nothing.
    Place(0, 100, 250);
    Place(2, 100, 190, 0, 3);
    ResolveContacts(0);
    EXPECT_EQ(Balloons[0], 2);
    EXPECT_EQ(PosX[0], 100);
}

// A super hit of fighter 0 on fighter 1, by the attacker's character. Every one takes both
// balloons and cancels the victim's own super; none rebounds the attacker.
TEST_F(Fighters, ArmedHitsByCharacter) {
    struct Case {
        uint8_t character = 0;
        bool facingRight = true;
        bool zoom = true;  // on the victim
        std::vector<std::string> effects{"flash 0000FF"};
        uint8_t attackerStrike = 5, victimStrike = 0, attackerBlink = 0;
        int rampageSounds = 0;
        int16_t superFrame = 7;  // the attacker's, from 7
        Flag stillArmed = True;
        double victimVelX = -1;  // from -1
        double attackerX = 100;
        int16_t attackerY = 200;
        uint8_t afterHit = 0;
        bool rebound = false;  // the attacker, its super over, rebounds like a stomper
    };
    const Case cases[] = {
        {.character = 0},
        {.character = 1, .attackerStrike = 0},
        {.character = 2, .victimVelX = 20},
        {.character = 3, .victimVelX = 20},
        {.character = 3, .facingRight = false, .victimVelX = -20},
        {.character = 4, .effects = {"flash 0000FF", "tendon 0"}},
        {.character = 5,
         .zoom = false,
         .effects = {},
         .attackerStrike = 0,
         .victimStrike = 5,
         .attackerBlink = 15,
         .rampageSounds = 1,
         .superFrame = 1},
        {.character = 6, .effects = {"flash 0000FF", "sichisei 0"}, .attackerBlink = 2},
        {.character = 7, .victimVelX = 20},
        {.character = 8,
         .effects = {"flash 0000FF", "kamikaze"},
         .victimStrike = 5,
         .attackerBlink = 5,
         .superFrame = 0,
         .stillArmed = False,
         .victimVelX = 6,
         .rebound = true},
        {.character = 9,
         .effects = {"flash 0000FF", "tendon 0"},
         .attackerX = 185,
         .attackerY = 250,
         .afterHit = 4},
        {.character = 10, .effects = {"flash 0000FF", "flash FFFFFF"}},
        {.character = 11, .attackerStrike = 0},
        {.character = 13, .attackerStrike = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "character " << int(c.character) << (c.facingRight ? "" : " facing left"));
        Main2::ResetAllModules();
        game_test::RecordScreenEffects();
        game_test::Sounds().clear();
        TwoFighters();
        StageNumber = 2;
        Place(0, 100, 200, 3, 2);
        Place(1, 150, 260, -1, 1);
        Character[0] = c.character;
        SuperArmed[0] = True;
        SuperFacing[0] = ToFlag(c.facingRight);
        SuperFrame[0] = 7;
        SuperArmed[1] = SuperRunning[1] = True;
        SuperFrame[1] = 3;
        ApplyHit(0, 1);

        EXPECT_EQ(ZoomTimer, c.zoom ? 1 : 0);
        if (c.zoom) {
            EXPECT_EQ(ZoomX, 150);
            EXPECT_EQ(ZoomY, 260);
            EXPECT_EQ(ZoomTarget, 1);
        }
        EXPECT_EQ(game_test::ScreenEffectsSeen(), c.effects);
        EXPECT_EQ(StrikeFlash[0], c.attackerStrike);
        EXPECT_EQ(StrikeFlash[1], c.victimStrike);
        EXPECT_EQ(BlinkTimer[0], c.attackerBlink);
        EXPECT_EQ(SoundCount('p', kSoundRampage), c.rampageSounds);
        EXPECT_EQ(SuperFrame[0], c.superFrame);
        EXPECT_EQ(SuperArmed[0], c.stillArmed);
        EXPECT_EQ(AfterHitTimer[0], c.afterHit);
        EXPECT_EQ(PosX[0], c.attackerX);
        EXPECT_EQ(PosY[0], c.attackerY);
        EXPECT_EQ(VelX[0], c.rebound ? -3 : 3);
        EXPECT_FLOAT_EQ(VelY[0], c.rebound ? -2 : 2);
        EXPECT_EQ(VelX[1], c.victimVelX);
        EXPECT_FLOAT_EQ(VelY[1], c.rebound ? 4 : 1);  // twice the diver's speed in the air
        EXPECT_EQ(ContactDone[0], ToFlag(c.rebound));
        EXPECT_EQ(ShakeFrame, 0);
        // The victim: knocked out whatever its balloons, its own super cancelled.
        EXPECT_EQ(Balloons[1], 0);
        EXPECT_EQ(Dying[1], True);
        EXPECT_EQ(BlinkTimer[1], 40);
        EXPECT_EQ(JustHit[1], True);
        EXPECT_FLOAT_EQ(Gauge[1], 30);
        EXPECT_EQ(SuperArmed[1], False);
        EXPECT_EQ(SuperRunning[1], False);
        EXPECT_EQ(SuperFrame[1], 0);
        EXPECT_EQ(SuperCooldown[1], 20);
    }
}

// The victim of a super gets 30 gauge; in the special round 5, and the special opponent in
// slot 1 none, nor does it lose its last balloon.
TEST_F(Fighters, GaugeBonusOfASuperHitsVictim) {
    struct Case {
        bool special = false;
        int attacker = 0, victim = 1;
        uint8_t character = 0;
        float gauge = 0, want = 0;
        uint8_t balloonsLeft = 0;
    };
    const Case cases[] = {
        {.character = 0, .want = 30},
        {.character = 5, .want = 30},
        {.character = 0, .gauge = 80, .want = 100},
        {.special = true, .attacker = 1, .victim = 0, .character = 0, .want = 5},
        {.special = true, .attacker = 1, .victim = 0, .character = 5, .want = 5},
        {.special = true, .attacker = 0, .victim = 2, .character = 0, .want = 5},
        {.special = true, .attacker = 0, .victim = 1, .character = 0, .want = 0, .balloonsLeft = 1},
        {.special = true,
         .attacker = 0,
         .victim = 1,
         .character = 5,
         .gauge = 40,
         .want = 40,
         .balloonsLeft = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.special ? "special round, " : "") << "attacker " << c.attacker
                     << " character " << int(c.character) << " on " << c.victim);
        Main2::ResetAllModules();
        game_test::RecordScreenEffects();
        SpecialRound = ToFlag(c.special);
        Balloons[c.victim] = 2;
        Character[c.attacker] = c.character;
        SuperArmed[c.attacker] = True;
        Gauge[c.victim] = c.gauge;
        ApplyHit(c.attacker, c.victim);
        EXPECT_FLOAT_EQ(Gauge[c.victim], c.want);
        EXPECT_EQ(Balloons[c.victim], c.balloonsLeft);
        EXPECT_EQ(Dying[c.victim], ToFlag(c.balloonsLeft == 0));
    }
}

// The special opponent's thrown object hits fighter 0: a red flash, the object gone, and the
// hit counts as slot 1's stomp.
TEST_F(Fighters, ThrownObjectHitsAsSlot1) {
    game_test::RecordScreenEffects();
    TwoFighters();
    SuperObjectOn = True;
    Place(1, 400, 100, 2, 3);
    ApplyHit(4, 0);
    EXPECT_EQ(game_test::ScreenEffectsSeen(), std::vector<std::string>{"flash 0000FF"});
    EXPECT_EQ(SuperObjectOn, False);
    EXPECT_EQ(StrikeFlash[0], 5);
    EXPECT_EQ(Balloons[0], 1);
    EXPECT_EQ(ShakeFrame, 1);
    EXPECT_FLOAT_EQ(Gauge[1], 15);
    EXPECT_FLOAT_EQ(Gauge[0], 5);
    EXPECT_EQ(VelX[1], -2);  // slot 1 rebounds
    EXPECT_FLOAT_EQ(VelY[0], 6);
}
