// Where the game looks for its data files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/ProgramDir.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a fresh folder under /tmp holding prefix/bin, prefix/share/aerotussle and
// elsewhere, and TearDown deletes the whole tree again.
class ProgramLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/aerotussle-layout-XXXXXX";
        root_ = mkdtemp(tmpl);
        for (const char* d : {"/prefix/bin", "/prefix/share/aerotussle", "/elsewhere"})
            fs::create_directories(root_ + d);
    }
    void TearDown() override { fs::remove_all(root_); }
    // Writes a two-byte "BM" file named pal.bmp into the folder; the cases depend only on whether
    // that file exists in each folder.
    void Palette(const std::string& dir) const { std::ofstream(root_ + dir + "/pal.bmp") << "BM"; }
    std::string root_;
};

TEST_F(ProgramLayoutTest, DataFolderIsFoundInOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> palettes;
        std::string compiled;
        std::string dir;
        bool installed;
    };
    // Each case lists the folders given a pal.bmp, the compiled-in folder, and the expected folder
    // and installed flag. The executable's folder beats share beside bin, and the compiled-in
    // folder counts only when it is given. With no palette anywhere the answer is the executable's
    // folder, not installed.
    const Case cases[] = {
        {"build tree or portable copy", {"/prefix/bin"}, "/elsewhere", "/prefix/bin", false},
        {"installed beside bin",
         {"/prefix/share/aerotussle"},
         "/elsewhere",
         "/prefix/share/aerotussle",
         true},
        {"own folder first", {"/prefix/bin", "/prefix/share/aerotussle"}, "", "/prefix/bin", false},
        {"compiled-in folder", {"/elsewhere"}, "/elsewhere", "/elsewhere", true},
        {"no compiled-in folder", {"/elsewhere"}, "", "/prefix/bin", false},
        {"nothing anywhere", {}, "/elsewhere", "/prefix/bin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding the tree drops the palettes of the previous case; root_ changes on each
        // rebuild, so every expected path is joined to the new root_.
        TearDown();
        SetUp();
        for (const std::string& p : c.palettes) Palette(p);
        // An empty compiled-in folder is passed as empty rather than as root_ alone.
        const std::string compiled = c.compiled.empty() ? "" : root_ + c.compiled;
        const Main2::ProgramLayout found =
            Main2::FindProgramLayout(root_ + "/prefix/bin", compiled);
        EXPECT_EQ(found.dir, root_ + c.dir);
        EXPECT_EQ(found.installed, c.installed);
    }
}

// A folder named pal.bmp is no palette.
TEST_F(ProgramLayoutTest, OnlyARegularPaletteFileCounts) {
    fs::create_directory(root_ + "/prefix/bin/pal.bmp");
    Palette("/prefix/share/aerotussle");
    const Main2::ProgramLayout found = Main2::FindProgramLayout(root_ + "/prefix/bin", "");
    EXPECT_EQ(found.dir, root_ + "/prefix/share/aerotussle");
    EXPECT_TRUE(found.installed);
}

TEST(ProgramDirectory, OverrideSetsTheFolderAndTheLayout) {
    Main2::SetProgramDirectory("/some/where", true);
    EXPECT_EQ(Main2::ProgramFile("pal.bmp"), "/some/where/pal.bmp");
    EXPECT_TRUE(Main2::CurrentLayout().installed);
    // An empty folder clears the override, after which the folder is searched for again from the
    // executable's and compiled-in folders.
    Main2::SetProgramDirectory("");
    EXPECT_EQ(
        Main2::ProgramDirectory(),
        Main2::FindProgramLayout(Main2::ExecutableDirectory(), Main2::CompiledDataDirectory()).dir);
}

}  // namespace
