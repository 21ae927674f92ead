#include "shell/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ProgramDir.h"

namespace fs = std::filesystem;
using namespace Main_Module;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/aerotussle-settings-XXXXXX";
        dir_ = mkdtemp(tmpl);
        Main2::SetProgramDirectory(dir_);
    }
    void TearDown() override {
        Main2::SetProgramDirectory("");
        chmod(dir_.c_str(), 0755);
        fs::remove_all(dir_);
    }
    std::string Path() const { return dir_ + "/Config.UAC"; }
    void Put(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
    std::string Get() const {
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir_;
};

// The five settings; unnamed ones at their defaults.
struct Values {
    int stock = 3;
    float gauge = 0.9f;
    int delay = 50;
    Flag music = True, alt = False;
};

void ExpectValues(const Values& v) {
    EXPECT_EQ(StockSetting, v.stock);
    EXPECT_EQ(GaugeRateSetting, v.gauge);
    EXPECT_EQ(FrameDelay, v.delay);
    EXPECT_EQ(MusicOn, v.music);
    EXPECT_EQ(AltKeyLayout, v.alt);
}

constexpr Values kDefaults{};

TEST_F(SettingsFile, MissingFileGivesDefaultsAndQuitWritesThem) {
    StockSetting = 7;
    Main2::ReadSettings();
    ExpectValues(kDefaults);
    ASSERT_TRUE(Main2::WriteSettings());
    EXPECT_EQ(Get(), "3\r\n0.9\r\n50\r\n#TRUE#\r\n#FALSE#\r\n");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsFile, EveryReachableValueRoundTrips) {
    const float gauges[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.5f, 2.0f, 3.0f};
    for (int stock = 1; stock <= 9; ++stock)
        for (float gauge : gauges) {
            const Values v{stock, gauge, stock * 7 % 8 * 10, ToFlag(stock % 2), ToFlag(stock > 4)};
            StockSetting = static_cast<uint8_t>(v.stock);
            GaugeRateSetting = v.gauge;
            FrameDelay = static_cast<uint8_t>(v.delay);
            MusicOn = v.music;
            AltKeyLayout = v.alt;
            ASSERT_TRUE(Main2::WriteSettings());
            Main2::ReadSettings();
            ExpectValues(v);
        }
}

TEST_F(SettingsFile, GaugeIsWrittenShortWithAPeriodWhateverTheLocale) {
    // A comma locale must not leak into the file.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "C");
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"}, {1.5f, "1.5"}, {2.0f, "2"},
        {3.0f, "3"},   {0.9f, "0.9"}, {1.2345678f, "1.234568"},
    };
    for (auto [value, text] : cases) {
        EXPECT_EQ(Main2::FormatGaugeRate(value), text);
    }
    std::setlocale(LC_ALL, "C");
}

// What a hand-edited or damaged file gives, line by line.
TEST_F(SettingsFile, BadFilesKeepDefaultsWhereALineIsUnusable) {
    struct Case {
        const char* name;
        std::string text;
        Values expect;
    };
    const Case cases[] = {
        {"written by the game",
         "5\r\n1.5\r\n20\r\n#FALSE#\r\n#TRUE#\r\n",
         {.stock = 5, .gauge = 1.5f, .delay = 20, .music = False, .alt = True}},
        {"no leading zero", "3\r\n.9\r\n50\r\n#TRUE#\r\n#FALSE#\r\n", kDefaults},
        {"LF only, spaces",
         " 4 \n 0.5\n10 \n#false#\n#true#\n",
         {.stock = 4, .gauge = 0.5f, .delay = 10, .music = False, .alt = True}},
        {"truncated after two lines", "9\r\n3\r\n", {.stock = 9, .gauge = 3.0f}},
        {"truncated inside a line", "2\r\n0.3\r\n7", {.stock = 2, .gauge = 0.3f, .delay = 7}},
        {"empty", "", kDefaults},
        {"garbage", "abc\r\n1,5\r\nfast\r\nyes\r\n1\r\n", kDefaults},
        {"binary", std::string("\x00\xff\x13\n\x80\x81", 6), kDefaults},
        {"off the ladders but usable",
         "12\r\n0.25\r\n255\r\n#TRUE#\r\n#FALSE#\r\n",
         {.stock = 12, .gauge = 0.25f, .delay = 255}},
        {"out of range", "0\r\n-1\r\n256\r\n#TRUE#\r\n#FALSE#\r\n", kDefaults},
        {"not finite", "300\r\nnan\r\n-5\r\n#TRUE#\r\n#FALSE#\r\n", kDefaults},
        {"huge gauge", "3\r\n1e999\r\n50\r\n#TRUE#\r\n#FALSE#\r\n", kDefaults},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "6\r\n0.7\r\n30\r\n#TRUE#\r\n#FALSE#\r\n",
         {.stock = 6, .gauge = 0.7f, .delay = 30}},
        {"blank line shifts nothing",
         "\r\n2\r\n40\r\n#FALSE#\r\n#TRUE#\r\n",
         {.gauge = 2.0f, .delay = 40, .music = False, .alt = True}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.text);
        StockSetting = 1, GaugeRateSetting = 0.1f, FrameDelay = 0, MusicOn = False,
        AltKeyLayout = True;
        Main2::ReadSettings();
        ExpectValues(c.expect);
    }
}

TEST_F(SettingsFile, HugeFileIsReadOnlyAtItsHead) {
    Put("8\r\n2\r\n60\r\n#FALSE#\r\n#FALSE#\r\n" + std::string(1 << 20, 'x'));
    Main2::ReadSettings();
    ExpectValues({.stock = 8, .gauge = 2.0f, .delay = 60, .music = False});
}

TEST_F(SettingsFile, FailedWriteKeepsTheOldFile) {
    const std::string old = "5\r\n1.5\r\n20\r\n#FALSE#\r\n#TRUE#\r\n";
    Put(old);
    if (geteuid() == 0)  // root writes anywhere: block the temporary file's name instead
        fs::create_directory(Path() + ".tmp" + std::to_string(getpid()));
    else chmod(dir_.c_str(), 0555);
    StockSetting = 9;
    EXPECT_FALSE(Main2::WriteSettings());
    EXPECT_EQ(Get(), old);
}

TEST_F(SettingsFile, MissingDirectoryFailsQuietly) {
    Main2::SetProgramDirectory(dir_ + "/gone");
    EXPECT_FALSE(Main2::WriteSettings());
    Main2::ReadSettings();
    ExpectValues(kDefaults);
}

}  // namespace
