// The computer course, run headless: a stage cleared or lost, the screen between two stages
// with its stage bonus, the staff roll after the eighth stage, the special round, and the
// course music as the real sound library mixes it.
#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "cpu/CpuMode.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "lumablit.h"
#include "match/Match.h"
#include "match/ShellRoutines.h"
#include "shell/StageBuilder.h"
#include "sound/Echowave.h"
#include "sound/SoundBank.h"
#include "sound/SoundSlots.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"
#include "state/Stages.h"

using namespace PlayerModule;
using namespace Main_Module;
using game_test::Frames;
using game_test::FrameSeen;
using game_test::SoundCount;

namespace {

// What the player does on the screen between two stages.
enum class Between { TakeTheNextStage, Quit, QuitAndConfirm };

struct Pilot {
    Between between = Between::TakeTheNextStage;
    bool chose = false, released = false, quitNextStage = false, quitLaterScreen = false;
    bool computersOut = false;  // the computer fighters lose their last lives at once
    bool quitSpecialRound = false;
    uint8_t firstStage = 0;
};
Pilot gPilot;

// What the special round shows, frame by frame.
struct Seen {
    bool restartRound, specialRound, introActive;
    int players;
};
std::vector<Seen> gSeen;

// Runs on every presented frame: on the screen between two stages it holds A (until the next
// stage's intro) or presses Esc; in the play of a later stage, or on the screen after it, it
// presses Esc.
void Fly() {
    Pilot& p = gPilot;
    gSeen.push_back({.restartRound = IsTrue(RestartRound),
                     .specialRound = IsTrue(SpecialRound),
                     .introActive = IsTrue(IntroActive),
                     .players = PlayerCountIdx});
    const bool playing = IsTrue(InMatch) && !IsTrue(IntroActive) && !IsTrue(CourseBanner);
    if (p.computersOut && playing && StageCount == p.firstStage) {
        p.computersOut = false;
        for (int i = 1; i <= PlayerCountIdx; ++i) {
            Stock[i] = 1;
            LoseLife(i);
        }
    }
    if (p.quitSpecialRound && playing && IsTrue(SpecialRound)) {
        p.quitSpecialRound = false;
        game_test::Command(game_test::KeyCommand("keydown", vk::Esc));
    }
    if (!p.chose && IsTrue(EntryOn) && !IsTrue(InMatch)) {
        p.chose = true;
        game_test::Command(game_test::KeyCommand(
            "keydown", p.between == Between::TakeTheNextStage ? vk::Slash : vk::Esc));
        // Enter in the same frame reaches the main menu the Esc went back to.
        if (p.between == Between::QuitAndConfirm)
            game_test::Command(game_test::KeyCommand("keydown", vk::Enter));
    } else if (p.chose && !p.released && IsTrue(InMatch)) {
        p.released = true;
        game_test::Command(game_test::KeyCommand("keyup", vk::Slash));
    } else if (!p.quitNextStage && IsTrue(InMatch) && !IsTrue(IntroActive) &&
               StageCount != p.firstStage && !IsTrue(CourseBanner)) {
        p.quitNextStage = true;
        game_test::Command(game_test::KeyCommand("keydown", vk::Esc));
    } else if (!p.quitLaterScreen && IsTrue(EntryOn) && !IsTrue(InMatch) &&
               StageCount > p.firstStage + 1) {
        // The next stage was over at once (its computer fighters had no lives).
        p.quitLaterScreen = true;
        game_test::Command(game_test::KeyCommand("keyup", vk::Esc));
        game_test::Command(game_test::KeyCommand("keydown", vk::Esc));
    }
}

int gStaffRolls;
int gStageCountAtRoll;

class Course : public game_test::GameHarness {
protected:
    // A stage of the course on the battlefield with the pit, the player on the left of the
    // pit with three lives. The staff roll is recorded.
    void Start(const std::string& script = "", uint8_t stageCount = 0) {
        ASSERT_NO_FATAL_FAILURE(game_test::StartMatch(
            {.script = script, .course = true, .stockSetting = 3, .frameLimit = 3000}));
        Stock[0] = 3;
        StageCount = stageCount;
        gPilot = Pilot{.firstStage = stageCount};
        gSeen.clear();
        game_test::OnPresent(&Fly);
        CPU_MODE::CpuRoutines.BuildStage = [] {
            StageChoice = kStageNightPit;
            Main2::BuildStage();
        };
        gStaffRolls = 0;
        gStageCountAtRoll = -1;
        ShellRoutines.StaffRoll = [] {
            ++gStaffRolls;
            gStageCountAtRoll = StageCount;
        };
    }
    // The computer fighters lose their last lives in the first frame of play.
    static void ComputersGoOut() { gPilot.computersOut = true; }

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
    ComputersGoOut();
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
    EXPECT_TRUE(gPilot.quitNextStage);
    EXPECT_EQ(gStaffRolls, 0);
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
        Start("", 1);  // the first stage would start the stock from the setting
        ComputersGoOut();
        StockSetting = c.setting;
        RunMatch();
        const auto second = std::find_if(Frames().begin(), Frames().end(), [](const FrameSeen& f) {
            return f.inMatch && f.stageCount == 2;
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
        ComputersGoOut();
        gPilot.between = Between::Quit;
        RunMatch();
        EXPECT_EQ(gStaffRolls, c.rolls);
        if (c.rolls) {
            EXPECT_EQ(gStageCountAtRoll, 8);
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

// Esc and Enter in one frame between the stages: the Esc goes back to the main menu and the
// Enter there opens the course's entry before the course has ended. The way out must close it,
// or the next entry would start a match of no mode that no key can end.
TEST_F(Course, EscWithAConfirmKeyBetweenStagesLeavesNoEntryOpen) {
    Start();
    ComputersGoOut();
    gPilot.between = Between::QuitAndConfirm;
    RunMatch();
    ExpectCourseOver();
    EXPECT_EQ(EntryOn, False);
    EXPECT_EQ(StartRequest, False);
}

// The stage count is a byte: past its last value the course goes on at that stage, the
// player keeping its stock, instead of starting over at the first stage with a new stock.
TEST_F(Course, ClearingTheLastCountedStageGoesOnAtIt) {
    for (uint8_t cleared : {254, 255}) {
        SCOPED_TRACE(testing::Message() << "stage " << int(cleared));
        Start("", cleared);
        PlayerCountIdx = 1;
        Out[1] = True;
        FightersOut = 1;
        Stock[0] = 40;
        CourseRoundEnd();
        EXPECT_EQ(StageCount, 255);
        EXPECT_EQ(IsTrue(CourseBanner), true) << "the screen between the stages follows";
        CPU_MODE::CourseSetup();
        EXPECT_EQ(Stock[0], 40);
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
    EXPECT_EQ(gStaffRolls, 0);
    ExpectCourseOver();
}

TEST_F(Course, SpecialStageShowsNewThenRestartsWithOneOpponent) {
    Start("", 8);
    gPilot.quitSpecialRound = true;
    RunMatch();

    EXPECT_EQ(SoundCount('p', kSoundAlarm), 1);
    const auto firstNew =
        std::find_if(gSeen.begin(), gSeen.end(), [](const Seen& s) { return s.restartRound; });
    ASSERT_NE(firstNew, gSeen.end());
    const auto afterNew =
        std::find_if(firstNew, gSeen.end(), [](const Seen& s) { return !s.restartRound; });
    EXPECT_EQ(afterNew - firstNew, 100) << "frames of the NEW picture";
    EXPECT_TRUE(std::none_of(afterNew, gSeen.end(), [](const Seen& s) { return s.restartRound; }))
        << "it does not come back in the special round";
    for (auto s = gSeen.begin(); s != firstNew; ++s) {
        EXPECT_FALSE(s->specialRound);
        EXPECT_EQ(s->players, 3);
    }
    ASSERT_NE(afterNew, gSeen.end());
    EXPECT_TRUE(afterNew->introActive) << "the special round starts with its intro";
    for (auto s = afterNew; s != gSeen.end(); ++s) {
        EXPECT_TRUE(s->specialRound);
        EXPECT_EQ(s->players, 1);
    }
    EXPECT_FALSE(gPilot.quitSpecialRound) << "the special round was played";
    EXPECT_EQ(Out[2], False);
    EXPECT_EQ(Out[3], False);
    ExpectCourseOver();
}

// What the null device mixes, 800 frames per presented frame while the course music sounds,
// until 40 frames of it have been heard; then Esc.
struct MusicTap {
    int32_t (*mix)(int32_t device, int16_t* out, int32_t frames) = nullptr;
    std::vector<int16_t> heard;
    int frames = 0;
};
MusicTap gTap;
constexpr int kTapFrames = 800;

void ListenToTheMusic() {
    if (!Echowave::IsPlaying(SoundBuf[kMusicCourse]) || gTap.frames >= 40) return;
    std::vector<int16_t> part(2 * kTapFrames);
    ASSERT_EQ(gTap.mix(Echowave::SoundDevice, part.data(), kTapFrames), kTapFrames);
    gTap.heard.insert(gTap.heard.end(), part.begin(), part.end());
    if (++gTap.frames == 40) game_test::Command(game_test::KeyCommand("keydown", vk::Esc));
}

TEST_F(Course, MusicAskedForEveryFrameRunsOnAsIfStartedOnce) {
    Start();
    struct Unbind {
        ~Unbind() {
            Echowave::SoundTerm();
            Echowave::BindLibrary(nullptr);
        }
    } unbind;
    ASSERT_TRUE(Echowave::BindLibrary());
    Echowave::SoundInit(BattleFiledHwnd());  // the null device: headless
    ASSERT_NE(Echowave::SoundDevice, 0);
    Main2::LoadSounds(AEROTUSSLE_BIN_DIR);
    ASSERT_NE(SoundBuf[kMusicCourse], 0);
    // Only the music sounds.
    for (int n = 0; n < kSoundSlots; ++n)
        if (n != kMusicCourse) {
            Echowave::dsFree(SoundBuf[n]);
            SoundBuf[n] = 0;
        }
    void* library =
        dlopen(AEROTUSSLE_BIN_DIR "/libechowell.so", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the library the game bound";
    gTap = MusicTap{};
    gTap.mix =
        reinterpret_cast<int32_t (*)(int32_t, int16_t*, int32_t)>(dlsym(library, "dsMixFrames"));
    dlclose(library);
    ASSERT_NE(gTap.mix, nullptr);
    game_test::OnPresent(&ListenToTheMusic);
    RunMatch();
    ASSERT_EQ(gTap.frames, 40);
    EXPECT_GE(SoundCount('l', kMusicCourse), 40) << "asked for again every frame of play";

    // The same music started once and mixed as long.
    Echowave::dsStop(SoundBuf[kMusicCourse]);
    gTap.mix(Echowave::SoundDevice, nullptr, kTapFrames);
    Echowave::dsPlayLooping(SoundBuf[kMusicCourse]);
    std::vector<int16_t> once(gTap.heard.size());
    gTap.mix(Echowave::SoundDevice, once.data(), static_cast<int32_t>(once.size() / 2));
    EXPECT_TRUE(gTap.heard == once) << "the music ran on through the frames";
}

}  // namespace
