// The battlefield backgrounds painted before a match.
#include "GameHarness.h"
#include "lumablit.h"
#include "pictures/Surfaces.h"
#include "shell/StageBuilder.h"
#include "state/MatchState.h"
#include "state/MenuState.h"

using namespace Main_Module;

namespace {

std::vector<uint8_t> StagePixels() { return game_test::Pixels(Main2::SurfStage); }

class StageBuilder : public game_test::GameHarness {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(game_test::StartMatch({}));
        // A tile sheet whose stars alone have their own colour.
        Main2::SurfHAIKEI = ddCreateSurface(288, 320);
        ddFillRect(Main2::SurfHAIKEI, 0, 0, 288, 320, 1);
        ddFillRect(Main2::SurfHAIKEI, 0, 292, 64, 324, 6);
    }
};

}  // namespace

TEST_F(StageBuilder, ChoiceBecomesTheStageInPlay) {
    struct Case {
        uint8_t choice, stage;
        bool painted;
    };
    // Choice 2 is the only remapped case: it plays stage 5, and StageChoice itself is rewritten to
    // 5. Choices 6 and 9 keep the previous stage surface instead of building a new one.
    const Case cases[] = {{0, 0, true}, {1, 1, true},  {2, 5, true}, {3, 3, true},
                          {4, 4, true}, {6, 6, false}, {9, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        // This compares surface handles, not pixels: a painted build must replace SurfStage, and
        // even an unpainted one must leave a nonzero handle.
        const int32_t before = Main2::SurfStage;
        StageChoice = c.choice;
        Main2::BuildStage();
        EXPECT_EQ(StageNumber, c.stage);
        EXPECT_EQ(StageChoice, c.choice == 2 ? 5 : c.choice);
        if (c.painted) {
            EXPECT_NE(Main2::SurfStage, before);
        } else EXPECT_EQ(Main2::SurfStage, before);
        EXPECT_NE(Main2::SurfStage, 0);
    }
}

TEST_F(StageBuilder, NightStarsMoveBetweenBuildsAndNothingElseDoes) {
    StageChoice = 0;
    // The two builds use different clock values, 1000 and 2345, so the stars, which the test
    // expects to be the only clock-dependent part, must land in different places.
    PlatformHeadlessSetClock(1000);
    Main2::BuildStage();
    const auto first = StagePixels();
    PlatformHeadlessSetClock(2345);
    Main2::BuildStage();
    const auto second = StagePixels();
    int differing = 0, starPixels = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        // Pixel value 6 comes only from the sheet's star block. Counting it proves stars were
        // drawn, and any differing pixel must be a star in one build or the other.
        starPixels += first[i] == 6;
        if (first[i] != second[i]) {
            ++differing;
            EXPECT_TRUE(first[i] == 6 || second[i] == 6) << "at " << i;
        }
    }
    EXPECT_GT(starPixels, 0);
    EXPECT_GT(differing, 0);
}
