/*
 * Tests reading, writing and placing the five-line settings file, using a temporary program
 * directory with XDG_CONFIG_HOME pointed at its xdg subfolder. ReadSettings resets every value to
 * its default and then takes each usable line by position. WriteSettings writes a temporary file
 * beside the target and renames it over, going through the swappable FileOps table so tests can
 * inject failures. FindSettingsPlace picks the program directory or the config folder from the
 * install flag and the folder's write rights, and the program directory's file seeds a new config
 * folder. TearDown restores the real FileOps, the environment and the folder rights.
 */
#include "shell/Settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "common/ProgramDir.h"

namespace fs = std::filesystem;
using namespace Main_Module;

namespace {

// Reads the whole file as bytes; a missing file gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch program directory, and a scratch XDG config home (dir_/xdg) for the fallback.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/aerotussle-settings-XXXXXX";
        dir_ = mkdtemp(tmpl);
        // Points the settings at the scratch directory, so no file outside it is read or written.
        Main2::SetProgramDirectory(dir_);
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        // Saved so TearDown can restore the caller's value, or its absence.
        savedXdg_ = xdg ? std::optional<std::string>(xdg) : std::nullopt;
        setenv("XDG_CONFIG_HOME", (dir_ + "/xdg").c_str(), 1);
    }
    void TearDown() override {
        // A test may have swapped in faulty operations, and later tests must write through the
        // real ones.
        Main2::FileOps() = Main2::RealFileOps();
        Main2::SetProgramDirectory("");
        if (savedXdg_) setenv("XDG_CONFIG_HOME", savedXdg_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        // Gives back the write rights a test removed, so remove_all can delete the directory's
        // contents.
        chmod(dir_.c_str(), 0755);
        fs::remove_all(dir_);
    }
    std::string Path() const { return dir_ + "/Config.UAC"; }
    // Fallback location under the scratch config home.
    std::string ConfigPath() const { return dir_ + "/xdg/aerotussle/Config.UAC"; }
    void Put(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
    std::string Get() const { return Slurp(Path()); }
    // The program directory counts as read-only whatever the user (root writes anyway).
    static void ProgramFolderReadOnly() {
        Main2::FileOps().writableFolder = [](const std::string&) { return false; };
    }
    // Names in the program directory besides the scratch config home.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename() != "xdg") names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir_;
    std::optional<std::string> savedXdg_;
};

// The five settings; unnamed ones at their defaults.
struct Values {
    // Defaults: stock 3, gauge 0.9, delay 50, music on, first layout; the first quit writes
    // exactly these.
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
    // A non-default value set first, so the read is seen to reset it.
    StockSetting = 7;
    Main2::ReadSettings();
    ExpectValues(kDefaults);
    ASSERT_TRUE(Main2::WriteSettings());
    // Five CRLF lines: stock, gauge and delay, then music and the layout as #TRUE# or #FALSE#.
    EXPECT_EQ(Get(), "3\r\n0.9\r\n50\r\n#TRUE#\r\n#FALSE#\r\n");
    // No temporary file is left behind.
    EXPECT_EQ(Names(), std::vector<std::string>{"Config.UAC"});
}

TEST_F(SettingsFile, EveryReachableValueRoundTrips) {
    // The gauge ladder the options page steps through.
    const float gauges[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.5f, 2.0f, 3.0f};
    for (int stock = 1; stock <= 9; ++stock)
        for (float gauge : gauges) {
            // Delay stock * 7 % 8 * 10 reaches every step from 0 to 70: stock 1 gives 70, 2 gives
            // 60, 8 gives 0. Music follows odd stock, and the second layout is on above 4, so the
            // 72 pairs cover both values of each flag.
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
    // Expected text is the shortest plain decimal with a period: 2.0 becomes "2", 1.2345678 keeps
    // six decimals as "1.234568", and very large or tiny values stay out of exponent form.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {2.0f, "2"},
        {3.0f, "3"},
        {0.9f, "0.9"},
        {1.2345678f, "1.234568"},
        // Never in exponent form.
        {10.0f, "10"},
        {12.5f, "12.5"},
        {100.0f, "100"},
        {1e10f, "10000000000"},
        {0.0001f, "0.0001"},
        {123456.7f, "123456.7"},
        {0.25f, "0.25"},
    };
    for (auto [value, text] : cases) {
        EXPECT_EQ(Main2::FormatGaugeRate(value), text);
    }
    // Puts the locale back so later tests format in C.
    std::setlocale(LC_ALL, "C");
}

// Hand-edited rates of any size are written back plain and read back the same.
TEST_F(SettingsFile, GaugeRatesOfAnySizeRoundTripInPlainDecimal) {
    for (float rate :
         {1e-6f, 0.0035f, 0.1f, 1.0f, 9.999f, 10.0f, 99.5f, 1234567.0f, 1e12f, 3.4e38f}) {
        SCOPED_TRACE(rate);
        const std::string text = Main2::FormatGaugeRate(rate);
        // No exponent letter, even for 3.4e38 and its 39 digits.
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        // Parses the text directly, with no file involved.
        Main2::ParseSettings("3\r\n" + text + "\r\n");
        // Exact float equality: the text must carry enough digits to rebuild the same value.
        EXPECT_EQ(GaugeRateSetting, rate) << text;
    }
}

// What a hand-edited or damaged file gives, line by line.
TEST_F(SettingsFile, BadFilesKeepDefaultsWhereALineIsUnusable) {
    struct Case {
        const char* name;
        std::string text;
        Values expect;
    };
    // Each line is judged alone by its position. A blank first line leaves the stock at its
    // default instead of being skipped, and a last line with no line end is still read. Values off
    // the ladders, such as stock 12 or delay 255, are kept, while stock 0 or 300, negative,
    // non-finite or overflowing gauges and delays outside 0 to 255 fall back to defaults.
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
        {"gauge in exponent form, as once written",
         "3\r\n1e+01\r\n50\r\n#TRUE#\r\n#FALSE#\r\n",
         {.gauge = 10.0f}},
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
        // Set away from the defaults before each read, so a default in the result shows that
        // ReadSettings reset it.
        StockSetting = 1, GaugeRateSetting = 0.1f, FrameDelay = 0, MusicOn = False,
        AltKeyLayout = True;
        Main2::ReadSettings();
        ExpectValues(c.expect);
    }
}

TEST_F(SettingsFile, HugeFileIsReadOnlyAtItsHead) {
    // 1 << 20 trailing bytes follow the five lines; the lines at the head are still taken.
    Put("8\r\n2\r\n60\r\n#FALSE#\r\n#FALSE#\r\n" + std::string(1 << 20, 'x'));
    Main2::ReadSettings();
    ExpectValues({.stock = 8, .gauge = 2.0f, .delay = 60, .music = False});
}

TEST_F(SettingsFile, FailedWriteKeepsTheOldFile) {
    const std::string old = "5\r\n1.5\r\n20\r\n#FALSE#\r\n#TRUE#\r\n";
    Put(old);
    // A folder in the way of the temporary file stops even root.
    fs::create_directory(Path() + ".tmp" + std::to_string(getpid()));
    StockSetting = 9;
    EXPECT_FALSE(Main2::WriteSettings());
    EXPECT_EQ(Get(), old);
}

TEST_F(SettingsFile, MissingDirectoryFailsQuietly) {
    // A program directory that does not exist.
    Main2::SetProgramDirectory(dir_ + "/gone");
    // Nor can the config folder be made: its parent is a file.
    std::ofstream(dir_ + "/file") << "x";
    setenv("XDG_CONFIG_HOME", (dir_ + "/file").c_str(), 1);
    EXPECT_FALSE(Main2::WriteSettings());
    Main2::ReadSettings();
    ExpectValues(kDefaults);
}

// Each fault of the writer: the call fails, the old file stays whole, the settings in memory
// stay as they were, no temporary file is left, and the next write goes through.
TEST_F(SettingsFile, WriterFaultsKeepTheOldFileAndTheSettingsInMemory) {
    struct Case {
        const char* name;
        Main2::SettingsFileOps ops;
    };
    // Kept to build each case from and to restore for the write that follows.
    const Main2::SettingsFileOps real = Main2::RealFileOps();
    // Copies the real operations and changes only the one a case names.
    auto with = [&](auto change) {
        Main2::SettingsFileOps ops = real;
        change(ops);
        return ops;
    };
    const Case cases[] = {
        {"cannot create", with([](auto& o) {
             o.open = [](const char*, int, mode_t) { return errno = EACCES, -1; };
         })},
        {"disk full at once", with([](auto& o) {
             o.write = [](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; };
         })},
        {"disk full after a short write", with([](auto& o) {
             o.write = [](int fd, const void* data, size_t size) -> ssize_t {
                 // Counts across calls: odd calls write half the data and even calls fail with a
                 // full disk, so the writer meets a short write and then an error.
                 static int calls = 0;
                 if (++calls % 2 == 0) return errno = ENOSPC, -1;
                 return ::write(fd, data, size / 2);
             };
         })},
        {"write makes no progress",
         with([](auto& o) { o.write = [](int, const void*, size_t) -> ssize_t { return 0; }; })},
        {"fsync fails", with([](auto& o) { o.fsync = [](int) { return errno = EIO, -1; }; })},
        {"rename fails", with([](auto& o) {
             o.rename = [](const char*, const char*) { return errno = EXDEV, -1; };
         })},
    };
    const std::string old = "5\r\n1.5\r\n20\r\n#FALSE#\r\n#TRUE#\r\n";
    const Values mine{.stock = 7, .gauge = 0.3f, .delay = 0, .music = True, .alt = False};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(old);
        StockSetting = 7, GaugeRateSetting = 0.3f, FrameDelay = 0, MusicOn = True,
        AltKeyLayout = False;
        // Faulty operations for this one write only.
        Main2::FileOps() = c.ops;
        EXPECT_FALSE(Main2::WriteSettings());
        EXPECT_EQ(Get(), old);
        ExpectValues(mine);
        EXPECT_EQ(Names(), std::vector<std::string>{"Config.UAC"});
        // With the real operations back, the next write must succeed using the values still in
        // memory.
        Main2::FileOps() = real;
        ASSERT_TRUE(Main2::WriteSettings());
        EXPECT_EQ(Get(), "7\r\n0.3\r\n0\r\n#TRUE#\r\n#FALSE#\r\n");
    }
}

// The folder is writable, so the new file is renamed over a read-only one.
TEST_F(SettingsFile, ReadOnlyFileInAWritableFolderIsReplaced) {
    Put("5\r\n1.5\r\n20\r\n#FALSE#\r\n#TRUE#\r\n");
    // Only the file is read-only; the folder stays writable, so the rename can replace it.
    chmod(Path().c_str(), 0444);
    Main2::ReadSettings();
    StockSetting = 2;
    ASSERT_TRUE(Main2::WriteSettings());
    EXPECT_EQ(Get(), "2\r\n1.5\r\n20\r\n#FALSE#\r\n#TRUE#\r\n");
    // The write stayed in the program directory, and no config folder was made.
    EXPECT_FALSE(fs::exists(ConfigPath()));
}

TEST_F(SettingsFile, FolderInPlaceOfTheFileIsLeftAlone) {
    // A directory stands where the settings file should be.
    fs::create_directory(Path());
    std::ofstream(Path() + "/inside") << "keep";
    StockSetting = 8;
    Main2::ReadSettings();
    ExpectValues(kDefaults);
    // Set again because ReadSettings reset it to the default.
    StockSetting = 8;
    EXPECT_FALSE(Main2::WriteSettings());
    EXPECT_TRUE(fs::is_directory(Path()));
    EXPECT_EQ(Slurp(Path() + "/inside"), "keep");
    EXPECT_EQ(Names(), std::vector<std::string>{"Config.UAC"});
}

// A link is read through, but writing replaces the link itself; its target is never written.
TEST_F(SettingsFile, LinkInPlaceOfTheFileIsReplacedNotWrittenThrough) {
    const std::string target = dir_ + "/elsewhere.uac";
    const std::string theirs = "6\r\n0.7\r\n30\r\n#FALSE#\r\n#FALSE#\r\n";
    std::ofstream(target, std::ios::binary) << theirs;
    fs::create_symlink(target, Path());
    Main2::ReadSettings();
    ExpectValues({.stock = 6, .gauge = 0.7f, .delay = 30, .music = False});
    StockSetting = 1;
    ASSERT_TRUE(Main2::WriteSettings());
    // The rename put a regular file where the link was.
    EXPECT_FALSE(fs::is_symlink(Path()));
    EXPECT_EQ(Get(), "1\r\n0.7\r\n30\r\n#FALSE#\r\n#FALSE#\r\n");
    EXPECT_EQ(Slurp(target), theirs);
}

// A run stopped between writing its temporary file and renaming it.
TEST_F(SettingsFile, TemporaryFilesOfAStoppedRunAreNeverReadAndDoNotBlock) {
    const std::string old = "5\r\n1.5\r\n20\r\n#FALSE#\r\n#TRUE#\r\n";
    const std::string half = "9\r\n3\r\n70\r\n#TRUE#\r\n#TRUE#\r\n";
    Put(old);
    const std::string mineName = Path() + ".tmp" + std::to_string(getpid());
    const std::string stale = Path() + ".tmp999999";
    const std::string fresh = Path() + ".tmp999998";  // another copy writing right now
    for (const std::string& t : {mineName, stale, fresh}) std::ofstream(t) << half;
    // The writer's own temporary name is made read-only, and the write must still succeed and
    // remove it.
    chmod(mineName.c_str(), 0444);
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    // An old modification time marks this file as left by a stopped run.
    utimensat(AT_FDCWD, stale.c_str(), longAgo, 0);

    Main2::ReadSettings();
    // The read takes the real file and none of the temporary ones.
    ExpectValues({.stock = 5, .gauge = 1.5f, .delay = 20, .music = False, .alt = True});
    StockSetting = 4;
    ASSERT_TRUE(Main2::WriteSettings());
    EXPECT_EQ(Get(), "4\r\n1.5\r\n20\r\n#FALSE#\r\n#TRUE#\r\n");
    // The writer's own and the stale temporaries are gone, while the fresh one is left alone.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Config.UAC", "Config.UAC.tmp999998"}));
}

// Where the file is kept, by layout and by whether the program directory can be written.
TEST_F(SettingsFile, PlaceFollowsTheLayoutAndTheFolderRights) {
    struct Case {
        bool installed, writable;
        bool inConfigFolder;
    };
    // A copy that is not installed and has a writable folder keeps the file beside the program;
    // every other case uses the config folder, seeded from the program directory's file.
    const Case cases[] = {
        {false, true, false},
        {false, false, true},
        {true, true, true},
        {true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "installed " << c.installed << " writable " << c.writable);
        Main2::SetProgramDirectory(dir_, c.installed);
        // The unary + turns each captureless lambda into a function pointer, so both arms of ?:
        // have one type.
        Main2::FileOps().writableFolder = c.writable ? +[](const std::string&) { return true; }
                                                     : +[](const std::string&) { return false; };
        const Main2::SettingsPlace place = Main2::FindSettingsPlace();
        if (c.inConfigFolder) {
            EXPECT_EQ(place.dir, dir_ + "/xdg/aerotussle");
            EXPECT_EQ(place.seed, Path());
        } else {
            EXPECT_EQ(place.dir, dir_);
            EXPECT_EQ(place.seed, "");
        }
    }
    // No config home at all: the program directory, written or not.
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Saved so HOME can be restored; it is unset so no config folder can be derived from it.
    const std::string savedHome = home ? home : "";
    unsetenv("HOME");
    ProgramFolderReadOnly();
    EXPECT_EQ(Main2::FindSettingsPlace().dir, dir_);
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

// First run with a read-only program directory: the program directory's file seeds the
// settings, the write makes the config folder, and later runs read only that.
TEST_F(SettingsFile, ReadOnlyProgramFolderFallsBackToTheConfigFolder) {
    const std::string seed = "5\r\n1.5\r\n20\r\n#FALSE#\r\n#TRUE#\r\n";
    Put(seed);
    ProgramFolderReadOnly();
    Main2::ReadSettings();
    ExpectValues({.stock = 5, .gauge = 1.5f, .delay = 20, .music = False, .alt = True});
    StockSetting = 2;
    ASSERT_TRUE(Main2::WriteSettings());
    EXPECT_EQ(Slurp(ConfigPath()), "2\r\n1.5\r\n20\r\n#FALSE#\r\n#TRUE#\r\n");
    // The seed file is left as it was.
    EXPECT_EQ(Get(), seed);
    EXPECT_EQ(Names(), std::vector<std::string>{"Config.UAC"});

    // Once the config folder has its own file, a later change to the program directory's file is
    // ignored.
    Put("9\r\n3\r\n70\r\n#TRUE#\r\n#TRUE#\r\n");
    Main2::ReadSettings();
    ExpectValues({.stock = 2, .gauge = 1.5f, .delay = 20, .music = False, .alt = True});
}

// Anything but a regular file in the config folder is passed over as no file is, so the
// program directory's file still seeds the settings; a pipe there is never waited on.
TEST_F(SettingsFile, SpecialFileInTheConfigFolderCountsAsNoFile) {
    const std::string seed = "5\r\n1.5\r\n20\r\n#FALSE#\r\n#TRUE#\r\n";
    Put(seed);
    ProgramFolderReadOnly();
    fs::create_directories(dir_ + "/xdg/aerotussle");
    // A pipe where the config file would be; the read must pass over it instead of waiting on it.
    ASSERT_EQ(mkfifo(ConfigPath().c_str(), 0644), 0);
    Main2::ReadSettings();
    ExpectValues({.stock = 5, .gauge = 1.5f, .delay = 20, .music = False, .alt = True});
}

TEST_F(SettingsFile, InstalledCopyWithoutAnyFileStartsWithTheDefaults) {
    Main2::SetProgramDirectory(dir_, true);
    StockSetting = 9;
    Main2::ReadSettings();
    ExpectValues(kDefaults);
    ASSERT_TRUE(Main2::WriteSettings());
    EXPECT_EQ(Slurp(ConfigPath()), "3\r\n0.9\r\n50\r\n#TRUE#\r\n#FALSE#\r\n");
    // Nothing is written beside an installed copy.
    EXPECT_TRUE(Names().empty());
}

// The same with real folder rights, where they bind.
TEST_F(SettingsFile, ChmodReadOnlyProgramFolderFallsBackToTheConfigFolder) {
    // Root ignores the folder's rights, so the fallback would never be taken.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string seed = "4\r\n0.5\r\n10\r\n#FALSE#\r\n#FALSE#\r\n";
    Put(seed);
    // Made before the chmod, because the read-only folder would then forbid creating it.
    fs::create_directory(dir_ + "/xdg");
    // Read and search rights only, so nothing can be created in the program directory.
    chmod(dir_.c_str(), 0555);
    Main2::ReadSettings();
    ExpectValues({.stock = 4, .gauge = 0.5f, .delay = 10, .music = False});
    ASSERT_TRUE(Main2::WriteSettings());
    EXPECT_EQ(Slurp(ConfigPath()), seed);
    EXPECT_EQ(Get(), seed);
}

}  // namespace
