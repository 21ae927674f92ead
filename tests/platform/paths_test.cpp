/*
 * Checks how platform_paths finds folders from the environment: the config home from
 * XDG_CONFIG_HOME or HOME, the game's config folder under it, the pictures folder from
 * user-dirs.dirs in the config home, and MakeDirectories. Each test gets a fresh folder under /tmp
 * and sets HOME and XDG_CONFIG_HOME into it, and the fixture puts both variables back as they were
 * afterwards.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Sets HOME and XDG_CONFIG_HOME for one test and puts them back after it.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Save("HOME", home_);
        Save("XDG_CONFIG_HOME", config_);
        char tmpl[] = "/tmp/aerotussle-paths-XXXXXX";
        root_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        Restore("HOME", home_);
        Restore("XDG_CONFIG_HOME", config_);
        std::system(("rm -rf " + root_).c_str());
    }
    // Keeps whether the variable was set at all, since an unset variable and an empty one differ;
    // Restore unsets it when it was absent.
    static void Save(const char* name, std::pair<bool, std::string>& slot) {
        const char* v = std::getenv(name);
        slot = {v != nullptr, v ? v : ""};
    }
    static void Restore(const char* name, const std::pair<bool, std::string>& slot) {
        if (slot.first) setenv(name, slot.second.c_str(), 1);
        else unsetenv(name);
    }
    // Called once per case, so MakeDirectories must also succeed when cfg already exists; the file
    // is rewritten from scratch each time. ASSERT_TRUE here returns from this helper only, not
    // from the test.
    void UserDirs(const std::string& text) {
        ASSERT_TRUE(platform_paths::MakeDirectories(root_ + "/cfg"));
        std::ofstream(root_ + "/cfg/user-dirs.dirs") << text;
    }
    std::pair<bool, std::string> home_, config_;
    std::string root_;
};

// HOME ends in a slash, yet the fallback comes out as root/home/.config with no doubled slash. A
// relative XDG_CONFIG_HOME is ignored, and with neither variable set the game folder is the empty
// string.
TEST_F(PathsTest, ConfigHomeTakesOnlyAnAbsoluteXdgValue) {
    setenv("HOME", (root_ + "/home/").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/cfg").c_str(), 1);
    EXPECT_EQ(platform_paths::GameConfigDir(), root_ + "/cfg/aerotussle");
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    EXPECT_EQ(platform_paths::ConfigHome(), root_ + "/home/.config");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(platform_paths::GameConfigDir(), "");
}

// Only a quoted, absolute XDG_PICTURES_DIR counts, with a leading $HOME replaced by HOME, a
// trailing slash dropped and an escaped quote unescaped; anything else falls back to
// HOME/Pictures.
TEST_F(PathsTest, PicturesDirFromUserDirsOrFallback) {
    setenv("HOME", (root_ + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/cfg").c_str(), 1);
    const std::string fallback = root_ + "/home/Pictures";
    struct Case {
        const char* file;
        std::string want;
    } cases[] = {
        {"# made by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         root_ + "/home/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/shots/\"\n", "/srv/shots"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", fallback},    // $HOME itself: unset
        {"XDG_PICTURES_DIR=relative\n", fallback},      // unquoted
        {"XDG_PICTURES_DIR=\"pics\"\n", fallback},      // not absolute
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", fallback},  // other keys only
        {"XDG_PICTURES_DIR=\"$HOMEX/a\"\n", fallback},  // not the $HOME variable
        {"XDG_PICTURES_DIR=\"$HOME/My\\\"Pics\"\n", root_ + "/home/My\"Pics"},
    };
    for (const Case& c : cases) {
        UserDirs(c.file);
        EXPECT_EQ(platform_paths::PicturesDir(), c.want) << c.file;
    }
    std::remove((root_ + "/cfg/user-dirs.dirs").c_str());
    EXPECT_EQ(platform_paths::PicturesDir(), fallback);
    // A pipe in the file's place is never waited on.
    ASSERT_EQ(mkfifo((root_ + "/cfg/user-dirs.dirs").c_str(), 0644), 0);
    EXPECT_EQ(platform_paths::PicturesDir(), fallback);
}

// Intermediate folders are made; an existing file, a path below a file, or an empty path gives
// false.
TEST_F(PathsTest, MakeDirectoriesMakesParentsAndRefusesAFile) {
    EXPECT_TRUE(platform_paths::MakeDirectories(root_ + "/a/b/c"));
    struct stat st {};
    EXPECT_EQ(stat((root_ + "/a/b/c").c_str(), &st), 0);
    std::ofstream(root_ + "/file") << "x";
    EXPECT_FALSE(platform_paths::MakeDirectories(root_ + "/file"));
    EXPECT_FALSE(platform_paths::MakeDirectories(root_ + "/file/sub"));
    EXPECT_FALSE(platform_paths::MakeDirectories(""));
}

}  // namespace
