/*
 * Tests the path helpers in platform_files: ReadRegularFile's capped reads with its status codes
 * and ReadFailure's messages, WriteFileAtomically's handling of what already stands at the target,
 * planted temporary links and an injected fsync failure, and Printable's escaping of outside text.
 * The Files fixture gives each test a fresh folder under /tmp and removes it afterwards. Put, Get
 * and At build and read files there, and Temps lists any leftover temporary names so each write
 * can be checked for leaving none behind.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using platform_files::ReadPart;
using platform_files::ReadStatus;

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the six X's of tmpl in place and returns tmpl, which root_ copies
        // before the array goes out of scope.
        char tmpl[] = "/tmp/aerotussle-files-XXXXXX";
        root_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string At(const std::string& name) const { return root_ + "/" + name; }
    static void Put(const std::string& path, const std::string& text) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete when Put returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Names in the folder whose name holds ".tmp".
    std::vector<std::string> Temps() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root_))
            if (e.path().filename().string().find(".tmp") != std::string::npos)
                names.push_back(e.path().filename());
        return names;
    }
    std::string root_;
};

// Whatever lies at the path, the read neither blocks nor reads more than its limit.
TEST_F(Files, ReadsOnlyRegularFilesWithinTheirLimit) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        ReadPart part;
        ReadStatus status;
        std::string text;
        // The exact text ReadFailure gives for this status with a limit of 16; it is empty for Ok.
        std::string why;  // ReadFailure
    };
    // Every read uses a 16-byte limit. ten + "abcdef" is exactly 16 bytes and is read whole, while
    // ten + ten is 20 bytes: Whole gives TooLarge and Head gives the first 16, ten + "012345".
    const std::string ten = "0123456789";
    const Case cases[] = {
        {"a file", [&](const std::string& p) { Put(p, ten); }, ReadPart::Whole, ReadStatus::Ok, ten,
         ""},
        {"a file at the limit", [&](const std::string& p) { Put(p, ten + "abcdef"); },
         ReadPart::Whole, ReadStatus::Ok, ten + "abcdef", ""},
        {"a link to a file",
         [&](const std::string& p) {
             Put(p + ".real", ten);
             // The read follows the link to p.real, so the expected text is the target's.
             fs::create_symlink(p + ".real", p);
         },
         ReadPart::Whole, ReadStatus::Ok, ten, ""},
        {"nothing", [](const std::string&) {}, ReadPart::Whole, ReadStatus::Missing, "",
         "no such file"},
        {"a dangling link", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
         ReadPart::Whole, ReadStatus::Missing, "", "no such file"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, ReadPart::Whole,
         ReadStatus::NotRegular, "", "not a regular file"},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         ReadPart::Head, ReadStatus::NotRegular, "", "not a regular file"},
        {"a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         ReadPart::Head, ReadStatus::NotRegular, "", "not a regular file"},
        {"a file over the limit", [&](const std::string& p) { Put(p, ten + ten); }, ReadPart::Whole,
         ReadStatus::TooLarge, "", "larger than 16 bytes"},
        {"the head of a file over the limit", [&](const std::string& p) { Put(p, ten + ten); },
         ReadPart::Head, ReadStatus::Ok, ten + "012345", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = At("case" + std::to_string(n++));
        c.make(path);
        // out starts non-empty, so the cases expecting "" show that a failed read clears it
        // instead of leaving it as it was.
        std::string out = "left over";
        int error = 0;
        EXPECT_EQ(platform_files::ReadRegularFile(path, 16, out, c.part, &error), c.status);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(platform_files::ReadFailure(c.status, 16, error), c.why);
    }
}

TEST_F(Files, AFolderIsToldApartFromOtherSpecialFiles) {
    fs::create_directory(At("dir"));
    ASSERT_EQ(mkfifo(At("pipe").c_str(), 0644), 0);
    std::string out;
    // error starts at -1, so each call must set it: EISDIR for a folder and 0 for a pipe, though
    // both give NotRegular.
    int error = -1;
    EXPECT_EQ(platform_files::ReadRegularFile(At("dir"), 16, out, ReadPart::Whole, &error),
              ReadStatus::NotRegular);
    EXPECT_EQ(error, EISDIR);
    EXPECT_EQ(platform_files::ReadRegularFile(At("pipe"), 16, out, ReadPart::Whole, &error),
              ReadStatus::NotRegular);
    EXPECT_EQ(error, 0);
}

// What may stand at the path, and what the write does with it. No temporary file survives.
TEST_F(Files, AtomicWritesReplaceOnlyFiles) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        platform_files::WriteOptions options;
        bool written;
        int error;
    };
    // With default options a link at the path is refused with EEXIST. ownFile lets a link be
    // replaced by a regular file, leaving the target alone, but a folder still fails with EISDIR
    // and a pipe with EEXIST. noReplace refuses even a plain file.
    platform_files::WriteOptions own, once;
    own.ownFile = true;
    once.noReplace = true;
    const auto file = [](const std::string& p) { Put(p, "old"); };
    const auto link = [](const std::string& p) {
        Put(p + ".target", "theirs");
        fs::create_symlink(p + ".target", p);
    };
    const auto folder = [](const std::string& p) { fs::create_directory(p); };
    const auto pipe = [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); };
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, {}, true, 0},
        {"a file", file, {}, true, 0},
        {"a link", link, {}, false, EEXIST},
        {"a link, own file", link, own, true, 0},
        {"a folder", folder, own, false, EISDIR},
        {"a pipe", pipe, own, false, EEXIST},
        {"nothing, never replacing", [](const std::string&) {}, once, true, 0},
        {"a file, never replacing", file, once, false, EEXIST},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = At("case" + std::to_string(n++));
        c.make(path);
        // lstat does not follow links, so the inode recorded is that of the entry itself, and a
        // refused write can be shown to have left that entry in place.
        struct stat before {};
        const bool existed = lstat(path.c_str(), &before) == 0;
        std::string error;
        // Cleared so that the errno checked for a refused write must have been set by this write.
        errno = 0;
        EXPECT_EQ(platform_files::WriteFileAtomically(path, "new", c.options, &error), c.written)
            << error;
        if (c.written) {
            struct stat after {};
            ASSERT_EQ(lstat(path.c_str(), &after), 0);
            EXPECT_TRUE(S_ISREG(after.st_mode));
            EXPECT_EQ(Get(path), "new");
        } else {
            EXPECT_EQ(errno, c.error);
            EXPECT_NE(error.find(path), std::string::npos) << error;
            struct stat after {};
            ASSERT_EQ(lstat(path.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "left as it was";
            EXPECT_TRUE(existed);
        }
        // Only the link cases make a .target file; its unchanged "theirs" shows the write never
        // went through the link.
        if (fs::exists(path + ".target")) {
            EXPECT_EQ(Get(path + ".target"), "theirs");
        }
        EXPECT_TRUE(Temps().empty());
    }
}

// A name of this process's temporary file planted as a link never leads the write elsewhere.
TEST_F(Files, APlantedTemporaryLinkIsNeverWrittenThrough) {
    const std::string victim = At("victim");
    for (bool ownFile : {false, true}) {
        SCOPED_TRACE(ownFile ? "own file" : "outside file");
        Put(victim, "precious");
        const std::string path = At(ownFile ? "port.cfg" : "shot.png");
        // The link takes the name path.tmpPID, which is the temporary name this write would use,
        // and points at victim; victim must keep "precious" in both branches.
        fs::create_symlink(victim, path + ".tmp" + std::to_string(getpid()));
        platform_files::WriteOptions options;
        options.ownFile = ownFile;
        std::string error;
        // The program's own folder is cleared of the leftover; elsewhere the write gives up.
        EXPECT_EQ(platform_files::WriteFileAtomically(path, "new", options, &error), ownFile)
            << error;
        EXPECT_EQ(Get(victim), "precious");
        if (ownFile) {
            EXPECT_EQ(Get(path), "new");
        } else {
            EXPECT_FALSE(fs::exists(path));
        }
    }
}

TEST_F(Files, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const std::string path = At("state.json");
    Put(path, "old");
    platform_files::WriteOptions options;
    // The injected fsync sets errno to EIO and returns -1 in one comma expression, failing the
    // write after the temporary has been created.
    options.calls.fsync = [](int) { return errno = EIO, -1; };
    std::string error;
    EXPECT_FALSE(platform_files::WriteFileAtomically(path, "new", options, &error));
    EXPECT_EQ(errno, EIO);
    // The message names the temporary file, the one whose sync failed.
    EXPECT_NE(error.find(path + ".tmp"), std::string::npos) << error;
    EXPECT_EQ(Get(path), "old");
    EXPECT_TRUE(Temps().empty());
}

TEST(OutsideText, ControlCharactersAreEscapedAndTheRestKept) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain words/and paths.rec:3", "plain words/and paths.rec:3"},
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"back\\slash", "back\\\\slash"},
        {"\x7f", "\\x7f"},
        // Other scripts stay; the C1 controls and bytes that are not UTF-8 do not.
        {"Aerotussle起動中 é", "Aerotussle起動中 é"},
        {"\xc2\x9b"
         "31m",
         "\\u009b31m"},
        {"\x9b\xff\xc3", "\\x9b\\xff\\xc3"},
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},  // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(platform_files::Printable(c.in), c.out) << c.in;
}

}  // namespace
