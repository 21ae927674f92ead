// Whole runs of the game in this process, on the headless platform, in a scratch directory
// with no data files.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameHarness.h"
#include "common/ProgramDir.h"
#include "lumablit.h"
#include "pictures/Surfaces.h"
#include "shell/BattleFiled.h"
#include "shell/Modules.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

namespace fs = std::filesystem;
using game_test::KeyDownAt;
using game_test::KeyUpAt;
using game_test::SoundCount;
using game_test::TapAt;

namespace {

class WholeGame : public game_test::GameHarness {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/aerotussle-game-XXXXXX";
        dir_ = mkdtemp(tmpl);
        Main2::SetProgramDirectory(dir_);
        GameHarness::SetUp();
    }
    void TearDown() override {
        GameHarness::TearDown();
        Main2::SetProgramDirectory("");
        fs::remove_all(dir_);
    }
    // Runs the game to its end under the script; false if the run was stopped instead.
    bool Play(const std::string& script) {
        game_test::RestartPlatform({.script = script, .frameLimit = 5000});
        game_test::WireDisplay();
        PlatformSetStateSource([] { return Main2::DumpAllState(); });
        struct Stopped {};
        PlatformSetStopHandler([](int) { throw Stopped{}; });
        try {
            PlatformRun(Main2::BattleFiledHandlers());
        } catch (const Stopped&) {
            return false;
        }
        return true;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir_;
};

bool Has(const std::string& json, const std::string& field) {
    return json.find(field) != std::string::npos;
}

TEST_F(WholeGame, StartsWithNoDataFilesAndQuitWritesTheSettings) {
    ASSERT_TRUE(Play(KeyDownAt(0, vk::Ctrl) + KeyUpAt(1, vk::Ctrl) +  // skip the opening
                     "3 state " + dir_ + "/title.json\n" + TapAt(4, vk::Esc)));
    const std::string title = Read("title.json");
    EXPECT_TRUE(Has(title, "\"SceneryX\":[350,50,200,550,650,350,500,850,0,0,0]")) << title;
    EXPECT_TRUE(Has(title, "\"MusicMarkerX\":210"));
    EXPECT_TRUE(Has(title, "\"StockMarkerX\":290"));
    EXPECT_TRUE(Has(title, "\"KeyA\":[191,67]"));
    EXPECT_FALSE(Label1Visible());
    // Esc on the title: 55 frames of wipe after the title frames, then the file.
    EXPECT_GE(PlatformFrameCount(), 4 + 55);
    EXPECT_LE(PlatformFrameCount(), 4 + 55 + 2);
    EXPECT_EQ(Read("Config.UAC"), "3\r\n0.9\r\n50\r\n#TRUE#\r\n#FALSE#\r\n");
    EXPECT_EQ(SoundCount('l', 14), 1) << "title music with music on";
    EXPECT_EQ(SoundCount('s', 14), 0) << "quitting does not pass the loop's stop";
}

TEST_F(WholeGame, OptionsChangedOnThePageReachTheFile) {
    std::ofstream(dir_ + "/Config.UAC", std::ios::binary)
        << "3\r\n.9\r\n0\r\n#FALSE#\r\n#FALSE#\r\n";
    ASSERT_TRUE(Play(KeyDownAt(0, vk::Ctrl) + KeyUpAt(1, vk::Ctrl) + TapAt(3, vk::Down) +
                     TapAt(5, vk::Down) + TapAt(7, vk::Enter) +   // options
                     TapAt(10, vk::Right) +                       // lives 3 -> 4
                     TapAt(12, vk::Down) + TapAt(14, vk::Left) +  // gauge 0.9 -> 0.7
                     "16 state " + dir_ + "/options.json\n" +
                     TapAt(18, vk::Esc) +  // back to the main menu
                     TapAt(20, vk::Esc)));
    const std::string options = Read("options.json");
    EXPECT_TRUE(Has(options, "\"MenuPage\":3")) << options;
    EXPECT_TRUE(Has(options, "\"OptionItem\":1"));
    EXPECT_TRUE(Has(options, "\"StockMarkerX\":330"));
    EXPECT_TRUE(Has(options, "\"GaugeMarkerX\":340"));
    EXPECT_EQ(Read("Config.UAC"), "4\r\n0.7\r\n0\r\n#FALSE#\r\n#FALSE#\r\n");
    EXPECT_EQ(SoundCount('l', 14), 0) << "no title music with music off";
}

// The music marker shows the file's setting from the start, and placing it is silent.
TEST_F(WholeGame, OptionsPageShowsMusicOffFromTheFile) {
    std::ofstream(dir_ + "/Config.UAC", std::ios::binary)
        << "3\r\n0.9\r\n50\r\n#FALSE#\r\n#FALSE#\r\n";
    ASSERT_TRUE(Play(KeyDownAt(0, vk::Ctrl) + KeyUpAt(1, vk::Ctrl) + TapAt(3, vk::Down) +
                     TapAt(5, vk::Down) + TapAt(7, vk::Enter) +  // options
                     "10 state " + dir_ + "/options.json\n" + TapAt(12, vk::Esc) +
                     TapAt(14, vk::Esc)));
    const std::string options = Read("options.json");
    EXPECT_TRUE(Has(options, "\"MenuPage\":3")) << options;
    EXPECT_TRUE(Has(options, "\"MusicMarkerX\":310"));
    EXPECT_TRUE(Has(options, "\"MusicMarkerW\":80"));
    EXPECT_EQ(SoundCount('l', 14), 0);
    EXPECT_EQ(SoundCount('s', 14), 0);
}

// The settings cannot be written (here a directory squats on the temporary file's name, which
// stops root too): the old file stays whole and the game still ends through its quit path.
TEST_F(WholeGame, QuitEndsNormallyWhenTheSettingsCannotBeWritten) {
    const std::string old = "5\n.9\n20\n#TRUE#\n#FALSE#\n";  // a rewrite would change its form
    std::ofstream(dir_ + "/Config.UAC", std::ios::binary) << old;
    fs::create_directory(dir_ + "/Config.UAC.tmp" + std::to_string(getpid()));
    ASSERT_TRUE(Play(KeyDownAt(0, vk::Ctrl) + KeyUpAt(1, vk::Ctrl) + TapAt(3, vk::Esc)));
    EXPECT_EQ(Read("Config.UAC"), old);
    EXPECT_EQ(ddGetWidth(0), 0) << "the display was shut down";
    EXPECT_EQ(ShowCursor(true), 1) << "the one hide of the start-up was matched by one show";
}

// Keys pressed while the opening plays (to skip it) do not act on the title menu hidden
// behind it: Esc would quit the game, Down, Down, Enter open the options.
TEST_F(WholeGame, KeysDuringTheOpeningLeaveTheTitleMenuAlone) {
    ASSERT_TRUE(Play(TapAt(10, vk::Esc) + TapAt(20, vk::Down) + TapAt(30, vk::Down) +
                     TapAt(40, vk::Enter) + "79 state " + dir_ + "/opening.json\n" + "120 state " +
                     dir_ + "/title.json\n" + TapAt(121, vk::Down) + "123 state " + dir_ +
                     "/down.json\n" + TapAt(124, vk::Esc)));
    EXPECT_TRUE(Has(Read("opening.json"), "\"SurfTukkomi\":")) << "frame 79 is the opening's";
    EXPECT_FALSE(Has(Read("opening.json"), "\"SurfTukkomi\":0,"));
    const std::string title = Read("title.json");
    EXPECT_TRUE(Has(title, "\"MenuPage\":0,")) << title;
    EXPECT_TRUE(Has(title, "\"MenuCursorY\":310,"));
    EXPECT_TRUE(Has(title, "\"QuitRequested\":0,"));
    // Keys work again once the opening is over.
    EXPECT_TRUE(Has(Read("down.json"), "\"MenuCursorY\":363,"));
}

// The pictures only the menus draw hold no pixels during the opening and from the title
// screen's end to the next title screen, where they are back as they were, under the same
// handles; the staff roll's hold none outside it.
TEST_F(WholeGame, MenuPicturesHoldNoPixelsDuringTheOpeningAndAMatch) {
    struct Seen {
        bool opening, inMatch;
        int32_t configHandle, configWidth, staffWidth;
        uint64_t configPixels;
    };
    static std::vector<Seen> seen;
    seen.clear();
    game_test::OnPresent([] {
        const int32_t config = Main2::SurfConfig, width = ddGetWidth(config);
        uint64_t hash = 14695981039346656037ull;
        if (width > 0)
            for (uint8_t b : game_test::Pixels(config)) hash = (hash ^ b) * 1099511628211ull;
        seen.push_back({Main2::SurfTukkomi != 0, Main_Module::InMatch == True, config, width,
                        ddGetWidth(Main2::SurfSTAFF), hash});
    });
    // After the opening, a coin battle for two from the title (mode, coin, two players; both
    // enter), given up with Esc: back to the title's stage select.
    EXPECT_FALSE(Play(TapAt(100, vk::Down) + TapAt(105, vk::Enter) + TapAt(110, vk::Down) +
                      TapAt(115, vk::Enter) + TapAt(120, vk::Enter) + KeyDownAt(130, vk::Slash) +
                      KeyUpAt(132, vk::Slash) + KeyDownAt(135, 'C') + KeyUpAt(137, 'C') +
                      TapAt(300, vk::Esc) + "340 close\n"));
    ASSERT_FALSE(seen.empty());
    const auto firstTitle =
        std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return !s.opening; });
    ASSERT_NE(firstTitle, seen.end());
    EXPECT_EQ(firstTitle->configWidth, 640);
    int opening = 0, inMatch = 0, titleAfter = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        const Seen& s = seen[i];
        EXPECT_EQ(s.configHandle, seen.front().configHandle);
        EXPECT_EQ(s.staffWidth, 0);
        if (s.opening || s.inMatch) {
            opening += s.opening;
            inMatch += s.inMatch;
            EXPECT_EQ(s.configWidth, 0);
        } else if (s.configWidth != 0) {
            titleAfter += inMatch > 0;
            EXPECT_EQ(s.configPixels, firstTitle->configPixels);
        }
    }
    EXPECT_EQ(opening, 80);
    EXPECT_GT(inMatch, 100);
    EXPECT_GT(titleAfter, 0) << "the title screen came back";
}

TEST_F(WholeGame, ClosingTheWindowKeepsTheSettings) {
    EXPECT_FALSE(Play(KeyDownAt(0, vk::Ctrl) + KeyUpAt(1, vk::Ctrl) + TapAt(3, vk::Down) +
                      TapAt(5, vk::Down) + TapAt(7, vk::Enter) + TapAt(10, vk::Right) +
                      "12 close\n"));
    EXPECT_EQ(Read("Config.UAC"), "4\r\n0.9\r\n50\r\n#TRUE#\r\n#FALSE#\r\n");

    // Closed while still loading: the file is left as it is.
    TearDown();
    SetUp();
    const std::string mine = "7\r\n2\r\n10\r\n#FALSE#\r\n#FALSE#\r\n";
    std::ofstream(dir_ + "/Config.UAC", std::ios::binary) << mine;
    EXPECT_FALSE(Play("0 close\n"));
    EXPECT_EQ(Read("Config.UAC"), mine);
}

}  // namespace
