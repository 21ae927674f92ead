// The set-up of each stage of the computer course: strength, number and characters of the
// opponents, the battlefield, the special stages and the stocks.
#include <algorithm>
#include <set>

#include "GameHarness.h"
#include "cpu/CpuMode.h"
#include "fighters/FighterRecord.h"
#include "platform/test_hooks.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"
#include "state/Stages.h"

using namespace PlayerModule;
using namespace CPU_MODE;

namespace {

// StageChoice as it stood when the battlefield hook ran. Stage() sets it to -1 before each set-up,
// so a value of -1 afterwards means CourseSetup never built a battlefield.
int gBuiltChoice;

// Clock readings spread over the whole range, so that the reseeded draws differ.
uint32_t Clock(uint32_t k) { return (k + 1) * 2654435761u; }

class Setup : public game_test::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        // Replaces the battlefield builder with a hook that only records the choice. Comparing the
        // record with StageChoice afterwards shows that the choice was final before the build and
        // was not changed after it.
        CpuRoutines.BuildStage = [] { gBuiltChoice = Main_Module::StageChoice; };
    }
    // A course in progress: the player has 4 lives; every slot was out, chasing and evading.
    static void Stage(uint8_t stageCount, bool special, uint8_t playerCharacter, uint32_t clock) {
        Main_Module::StageCount = stageCount;
        Main_Module::SpecialRound = ToFlag(special);
        // The first stage starts the player from this setting. So Stock[0] reads 3 after stage 0
        // and keeps the 4 set below on later stages.
        Main_Module::StockSetting = 3;
        Main_Module::FightersOut = 0;
        Character[0] = playerCharacter;
        // Every slot is given values that the set-up must overwrite: 4 lives, out, a full gauge,
        // chasing and evading. The checks can then tell which slots CourseSetup reset.
        for (int i = 0; i < kSlots; ++i) {
            Stock[i] = 4;
            Out[i] = True;
            Gauge[i] = 100;
            CpuChasing[i] = CpuEvading[i] = True;
        }
        Out[0] = False;
        gBuiltChoice = -1;
        // CourseSetup's random draws are reseeded from this clock, so each reading k gives a
        // different set of draws.
        PlatformHeadlessSetClock(clock);
        CourseSetup();
    }
};

TEST_F(Setup, EachStageByItsCount) {
    struct Case {
        int stage;
        bool special;  // SpecialRound at the set-up
        int handicap, fighters;
        int characters;  // opponents' characters 0 .. characters - 1; 0: 6, 7, 8
        bool specialStage;
    };
    // Handicap steps down from 110 to 30 over stages 0 to 6, then stays at 10. Counts of 8, 12, 16
    // and 252 are special stages: a single opponent in a special round, three otherwise. Counts
    // 252 and 253 show that counts near the top of uint8_t keep the last stage's values.
    const Case cases[] = {
        {0, false, 110, 1, 6, false},   {1, false, 100, 2, 6, false}, {2, false, 90, 3, 6, false},
        {3, false, 80, 2, 6, false},    {4, false, 70, 1, 6, false},  {5, false, 50, 2, 6, false},
        {6, false, 30, 3, 6, false},    {7, false, 10, 3, 0, false},  {8, false, 10, 3, 10, true},
        {8, true, 10, 1, 10, true},     {9, false, 10, 3, 10, false}, {12, true, 10, 1, 10, true},
        {15, false, 10, 3, 11, false},  {16, true, 10, 1, 11, true},  {252, true, 10, 1, 11, true},
        {253, false, 10, 3, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stage count " << c.stage << (c.special ? ", special round" : ""));
        std::set<int> seen;
        for (uint32_t k = 0; k < 40; ++k) {
            Stage(static_cast<uint8_t>(c.stage), c.special, 6, Clock(k));
            ASSERT_EQ(CpuHandicap, c.handicap);
            ASSERT_EQ(Main_Module::PlayerCountIdx, c.fighters);
            ASSERT_NE(gBuiltChoice, -1) << "the battlefield was built";
            EXPECT_EQ(gBuiltChoice, Main_Module::StageChoice);
            EXPECT_NE(Main_Module::StageChoice, Main_Module::kChoiceNightSky);
            if (c.specialStage) {
                EXPECT_EQ(Main_Module::StageChoice, Main_Module::kStageNightSky);
                EXPECT_EQ(Gauge[1], 0);
            }
            for (int i = 1; i < kSlots; ++i) {
                if (c.characters == 0) {
                    EXPECT_EQ(Character[i], 5 + i);
                } else {
                    EXPECT_LT(Character[i], c.characters);
                }
                seen.insert(Character[i]);
            }
            // The player keeps its stock (the first stage starts it from the setting).
            EXPECT_EQ(Stock[0], c.stage == 0 ? 3 : 4);
            EXPECT_EQ(Out[0], False);
            EXPECT_EQ(PosY[0], 374);
            for (int i = 1; i <= c.fighters; ++i) {
                // In a special round only the first opponent drops to 1 life. Every other fighter
                // in play gets 3.
                EXPECT_EQ(Stock[i], c.special && i == 1 ? 1 : 3) << i;
                EXPECT_EQ(Out[i], False) << i;
                EXPECT_EQ(CpuChasing[i], False) << i;
                EXPECT_EQ(CpuEvading[i], False) << i;
                if (!(c.specialStage && i == 1)) {
                    EXPECT_EQ(Gauge[i], c.stage == 0 ? 0 : 90) << i;
                }
            }
            // Slots past the opponent count stay out, still holding the True that Stage() set.
            for (int i = c.fighters + 1; i < kSlots; ++i) {
                EXPECT_EQ(Out[i], True) << i;
            }
        }
        if (c.characters > 0) {
            EXPECT_EQ(*seen.rbegin(), c.characters - 1) << "the whole range is drawn";
        }
    }
}

TEST_F(Setup, BattlefieldNeedsGroundForSomePlayerCharacters) {
    for (int character = 0; character <= 10; ++character) {
        SCOPED_TRACE(testing::Message() << "player character " << character);
        // Characters 0, 2, 3 and 10 never get kStageNightSky. Over 60 draws they see 4
        // battlefields, while every other character sees 5.
        const bool needsGround =
            character == 0 || character == 2 || character == 3 || character == 10;
        std::set<int> choices;
        for (uint32_t k = 0; k < 60; ++k) {
            Stage(3, false, static_cast<uint8_t>(character), Clock(k));
            choices.insert(Main_Module::StageChoice);
        }
        EXPECT_EQ(choices.count(Main_Module::kChoiceNightSky), 0u);
        EXPECT_EQ(choices.count(Main_Module::kStageNightSky), needsGround ? 0u : 1u);
        EXPECT_EQ(choices.size(), needsGround ? 4u : 5u) << "the other battlefields are drawn";
    }
}

TEST_F(Setup, SpecialStageGivesThePlayerACharacterForTheNightSky) {
    for (int character = 0; character <= 10; ++character) {
        for (int stage : {8, 9, 12}) {
            SCOPED_TRACE(testing::Message()
                         << "player character " << character << ", stage count " << stage);
            Stage(static_cast<uint8_t>(stage), false, static_cast<uint8_t>(character), 7);
            // Stage() is passed special = false here, yet counts 8 and 12 still give the night
            // sky. Only those counts remap the player: characters 0, 2, 3, 4, 9 and 10 become 1.
            // At count 9 the character is kept.
            const bool special = stage % 4 == 0;
            const bool mapped = character == 0 || character == 2 || character == 3 ||
                                character == 4 || character == 9 || character == 10;
            EXPECT_EQ(Character[0], special && mapped ? 1 : character);
            if (special) {
                EXPECT_EQ(Main_Module::StageChoice, Main_Module::kStageNightSky);
            }
        }
    }
}

}  // namespace
