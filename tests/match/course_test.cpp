// The computer course, run headless: a stage cleared or lost, the screen between two stages
// with its stage bonus, and the staff roll after the eighth stage.
#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "common/MatchState.h"
#include "common/MenuState.h"
#include "common/SettingsState.h"
#include "common/SoundSlots.h"
#include "fighters/FighterRecord.h"
#include "lumablit.h"
#include "match/Match.h"
#include "match/ShellRoutines.h"

using namespace PlayerModule;
using namespace Main_Module;
using game_test::Frames;
using game_test::FrameSeen;
using game_test::SoundCount;

namespace {

// What the player does on the screen between two stages.
enum class Between { TakeTheNextStage, Quit };

struct Pilot {
    Between between = Between::TakeTheNextStage;
    bool chose = false, released = false, quitNextStage = false;
    uint8_t firstStage = 0;
};
Pilot g_pilot;

// Runs on every presented frame: on the screen between two stages it holds A (until the next
// stage's intro) or presses Esc; in the play of a later stage it presses Esc.
void Fly() {
    Pilot& p = g_pilot;
    if (!p.chose && IsTrue(EntryOn) && !IsTrue(InMatch)) {
        p.chose = true;
        game_test::Command(
            game_test::KeyCommand("keydown", p.between == Between::Quit ? vk::Esc : vk::Slash));
    } else if (p.chose && !p.released && IsTrue(InMatch)) {
        p.released = true;
        game_test::Command(game_test::KeyCommand("keyup", vk::Slash));
    } else if (!p.quitNextStage && IsTrue(InMatch) && !IsTrue(IntroActive) &&
               StageCount != p.firstStage && !IsTrue(CourseBanner)) {
        p.quitNextStage = true;
        game_test::Command(game_test::KeyCommand("keydown", vk::Esc));
    }
}

int g_staffRolls;
int g_stageCountAtRoll;

class Course : public game_test::GameHarness {
protected:
    // Stage 0 of the course with the player on the left of the pit, three lives, and one
    // computer fighter with one life standing on the right. The staff roll is recorded.
    void Start(const std::string& script = "", uint8_t stageCount = 0) {
        ASSERT_NO_FATAL_FAILURE(game_test::StartMatch(
            {.script = script, .course = true, .stockSetting = 3, .frameLimit = 3000}));
        Stock[0] = 3;
        Stock[1] = 1;
        StageCount = stageCount;
        g_pilot = Pilot{.firstStage = stageCount};
        game_test::OnPresent(&Fly);
        g_staffRolls = 0;
        g_stageCountAtRoll = -1;
        ShellRoutines.StaffRoll = [] {
            ++g_staffRolls;
            g_stageCountAtRoll = StageCount;
        };
    }
    // The computer fighter stands over the pit and falls out in the first frames of play.
    static void ComputerFallsOut() { PosX[1] = 300; }

    template <typename Pred>
    static int Count(Pred pred) {
        return static_cast<int>(std::count_if(Frames().begin(), Frames().end(), pred));
    }
    static void ExpectCourseOver() {
        EXPECT_EQ(CpuMode, False);
        EXPECT_EQ(MenuPage, kMainMenu);
        EXPECT_EQ(StageCount, 0);
        EXPECT_EQ(CourseBanner, False);
        EXPECT_EQ(InMatch, False);
        EXPECT_EQ(QuitRequested, False);
        for (int i = 0; i < kSlots; ++i) {
            EXPECT_EQ(Entered[i], False) << i;
        }
    }
};

bool BannerFrame(const FrameSeen& f) { return f.courseBanner && f.inMatch; }
bool BetweenStages(const FrameSeen& f) { return f.entryOn && !f.inMatch; }

TEST_F(Course, ClearedStageShowsItsBannerThenTheScreenBetweenStages) {
    Start();
    ComputerFallsOut();
    RunMatch();

    EXPECT_EQ(SoundCount('p', kSoundWin), 1);
    EXPECT_EQ(SoundCount('p', kSoundCourseLost), 0);
    EXPECT_GE(SoundCount('s', kMusicCourse), 1);
    EXPECT_EQ(Count(BannerFrame), 99);
    EXPECT_EQ(CourseBannerX, 128);
    // Between the stages: the title music, the stage counted, then the next stage on A.
    ASSERT_GE(Count(BetweenStages), 1);
    for (const FrameSeen& f : Frames()) {
        if (BetweenStages(f)) {
            EXPECT_EQ(f.stageCount, 1);
        }
    }
    EXPECT_EQ(SoundCount('l', kMusicTitle), 1);
    EXPECT_EQ(SoundCount('s', kMusicTitle), 1);
    EXPECT_GT(
        Count([](const FrameSeen& f) { return f.inMatch && f.introActive && f.stageCount == 1; }),
        0)
        << "the second stage began with its intro";
    EXPECT_TRUE(g_pilot.quitNextStage);
    EXPECT_EQ(g_staffRolls, 0);
    ExpectCourseOver();
}

TEST_F(Course, StageBonusAddsToThePlayersStockByTheStockSetting) {
    struct Case {
        uint8_t setting = 0;
        int bonus = 0;
    };
    const Case cases[] = {
        {.setting = 1, .bonus = 1}, {.setting = 2, .bonus = 1}, {.setting = 3, .bonus = 2},
        {.setting = 5, .bonus = 2}, {.setting = 6, .bonus = 3}, {.setting = 8, .bonus = 3},
        {.setting = 9, .bonus = 4}, {.setting = 0, .bonus = 0}, {.setting = 12, .bonus = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stock setting " << int(c.setting));
        Start();
        ComputerFallsOut();
        StockSetting = c.setting;
        RunMatch();
        const auto second = std::find_if(Frames().begin(), Frames().end(), [](const FrameSeen& f) {
            return f.inMatch && f.stageCount == 1;
        });
        ASSERT_NE(second, Frames().end()) << "the second stage never began";
        EXPECT_EQ(second->stock0, 3 + c.bonus);
        EXPECT_EQ(Stock[0], 3 + c.bonus);
    }
}

TEST_F(Course, StaffRollRunsOnceTheEighthStageIsCleared) {
    struct Case {
        uint8_t stagesBefore = 0;
        int rolls = 0;
    };
    for (const Case& c :
         {Case{.stagesBefore = 6, .rolls = 0}, Case{.stagesBefore = 7, .rolls = 1}}) {
        SCOPED_TRACE(testing::Message() << int(c.stagesBefore) << " stages cleared before");
        Start("", c.stagesBefore);
        ComputerFallsOut();
        g_pilot.between = Between::Quit;
        RunMatch();
        EXPECT_EQ(g_staffRolls, c.rolls);
        if (c.rolls) {
            EXPECT_EQ(g_stageCountAtRoll, 8);
        }
        for (const FrameSeen& f : Frames()) {
            if (BetweenStages(f)) {
                EXPECT_EQ(f.stageCount, c.stagesBefore + 1);
            }
        }
        // Esc between the stages ends the course without a bonus.
        EXPECT_EQ(Stock[0], 3);
        EXPECT_EQ(
            Count([&](const FrameSeen& f) { return f.inMatch && f.stageCount != c.stagesBefore; }),
            0)
            << "no second stage";
        ExpectCourseOver();
    }
}

TEST_F(Course, LostCourseResetsTheStockAndWipesToTheMainMenu) {
    Start(game_test::KeyDownAt(0, vk::Right), 3);  // the player walks into the pit with one life
    Stock[0] = 1;
    RunMatch();

    EXPECT_EQ(SoundCount('p', kSoundCourseLost), 1);
    EXPECT_EQ(SoundCount('p', kSoundWin), 0);
    EXPECT_GE(SoundCount('s', kMusicCourse), 1);
    EXPECT_EQ(Count(BannerFrame), 99);
    const auto lastBanner = std::find_if(Frames().rbegin(), Frames().rend(), BannerFrame);
    ASSERT_NE(lastBanner, Frames().rend());
    EXPECT_EQ(lastBanner - Frames().rbegin(), 55) << "frames of the wipe after the banner";
    std::vector<uint8_t> rgb(640 * 480 * 3);
    ASSERT_EQ(ddGetFrame(rgb.data(), static_cast<int32_t>(rgb.size()), nullptr, nullptr), 1);
    EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 0), static_cast<long>(rgb.size()))
        << "the screen ends black";
    EXPECT_EQ(Count(BetweenStages), 0);
    EXPECT_EQ(SoundCount('l', kMusicTitle), 0);
    for (const FrameSeen& f : Frames()) {
        EXPECT_EQ(f.stageCount, 3);
    }

    EXPECT_EQ(Stock[0], 2);
    EXPECT_EQ(Stock[1], 2);
    EXPECT_EQ(FightersOut, 0);
    EXPECT_EQ(g_staffRolls, 0);
    ExpectCourseOver();
}

}  // namespace
