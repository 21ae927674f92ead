// The game's sound module: start-up, loading order and flags, failures, freeing, and one run
// against the real library and the generated sounds.
#include "sound/SoundBank.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/SuperModule.h"
#include "platform/lifecycle.h"
#include "platform/window.h"
#include "sound/Echowave.h"

namespace fs = std::filesystem;

// ---- What the module calls around it, recorded ----
namespace {
// Records the calls to dsFree, HideCursor and dsTerminate in the order they happen, so tests can
// check how they interleave.
std::vector<std::string> Log;
// Holds the text and caption of each message box. BoxIcons holds the icon for the box at the same
// index.
std::vector<std::pair<std::string, std::string>> Boxes;
std::vector<MessageIcon> BoxIcons;
}  // namespace

// Records each message box instead of showing it.
void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
    Boxes.emplace_back(text, caption);
    BoxIcons.push_back(icon);
}
bool PlatformIsHeadless() { return true; }
namespace SUPER_MODULE {
// Writes the flag into the log as a number, so the log reads "HideCursor(0)".
void HideCursor(Flag hide) { Log.push_back("HideCursor(" + std::to_string(hide) + ")"); }
}  // namespace SUPER_MODULE

namespace {

// One record per dsCreateDSB call: the image size, the flag, and the first four bytes of the
// image.
struct Created {
    uint32_t size;
    int32_t flag;
    std::string head;
};
std::vector<Created> Creates;
// InitResult is the device that dsInitialize returns, and 0 is used to mean that no device exists.
// The default RefuseSize of -1 never matches a real size.
int32_t InitResult = 77;
int32_t RefuseSize = -1;  // dsCreateDSB refuses an image of this size

const Echowave::Library kFake = [] {
    Echowave::Library l;
    l.dsInitialize = [](int32_t) { return InitResult; };
    // Checks that every buffer is created on the device from SoundInit. It returns 0 for the
    // refused size and otherwise 1000 plus the call count, so the n-th call (counting from 0) gets
    // the handle 1001 + n.
    l.dsCreateDSB = [](int32_t device, const void* image, uint32_t size, int32_t flag) -> int32_t {
        EXPECT_EQ(device, InitResult);
        Creates.push_back({size, flag, std::string(static_cast<const char*>(image), 4)});
        return static_cast<int32_t>(size) == RefuseSize
                   ? 0
                   : 1000 + static_cast<int32_t>(Creates.size());
    };
    l.dsFree = [](int32_t b) {
        Log.push_back("dsFree(" + std::to_string(b) + ")");
        return 1;
    };
    l.dsTerminate = [](int32_t d) {
        Log.push_back("dsTerminate(" + std::to_string(d) + ")");
        return 1;
    };
    return l;
}();

// The exact text the module must show when no device can be created.
const char* const kNoDevice = "Direct Soundインターフェースが作成できません。";

class SoundBank : public ::testing::Test {
protected:
    // Restores every recorded list and fake setting. This is needed because the failure test also
    // calls SetUp by hand between its cases. Every slot is set to -5, which is neither 0 nor a
    // fake handle, so a slot the loader never wrote can be told apart.
    void SetUp() override {
        Log.clear();
        Boxes.clear();
        BoxIcons.clear();
        Creates.clear();
        InitResult = 77;
        RefuseSize = -1;
        Echowave::BindLibrary(&kFake);
        for (int32_t& b : Main2::SoundBuf) b = -5;
        // Adding the process id to the folder name keeps concurrent test processes from sharing
        // files.
        dir = fs::temp_directory_path() / ("soundbank_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // File n holds "RIFF" and is 20 + n bytes long, so each call shows which file it got.
        for (int n = 0; n < Main_Module::kSoundSlots; ++n)
            std::ofstream(File(n), std::ios::binary) << "RIFF" << std::string(16 + n, 'x');
    }
    // Clears the device and unbinds the fake library, so the next test starts with nothing bound.
    void TearDown() override {
        Echowave::SoundDevice = 0;
        Echowave::BindLibrary(nullptr);
        fs::remove_all(dir);
    }
    std::string File(int n) const {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.wav", n);
        return (dir / name).string();
    }
    fs::path dir;
};

// Each file is 20 + n bytes long, so matching sizes show that every file was read whole and in
// slot order. Slots 3, 14 and 15 must get flag 1 and all others flag 2, and slot n keeps the
// handle 1001 + n.
TEST_F(SoundBank, LoadsEverySlotInOrderWithItsFlag) {
    Echowave::SoundInit(1);
    EXPECT_EQ(Echowave::SoundDevice, 77);
    Main2::LoadSounds(dir.string());
    ASSERT_EQ(Creates.size(), 37u);
    for (int n = 0; n < 37; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Creates[n].size, 20u + n) << "file " << n << " read whole, in order";
        EXPECT_EQ(Creates[n].head, "RIFF");
        EXPECT_EQ(Creates[n].flag, (n == 3 || n == 14 || n == 15) ? 1 : 2);
        EXPECT_EQ(Main2::SoundBuf[n], 1001 + n);
    }
    EXPECT_TRUE(Boxes.empty());
}

// With InitResult set to 0 there is no device. The test expects exactly one box, no buffers
// created, every slot overwritten with 0, and SoundTerm making no calls.
TEST_F(SoundBank, NoDeviceShowsOneMessageAndLoadsNothing) {
    InitResult = 0;
    Echowave::SoundInit(1);
    Main2::LoadSounds(dir.string());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].first, kNoDevice);
    EXPECT_EQ(Boxes[0].second, "Echowell.Dll");
    EXPECT_EQ(BoxIcons[0], MessageIcon::Exclamation);
    EXPECT_TRUE(Creates.empty());
    for (int32_t b : Main2::SoundBuf) {
        EXPECT_EQ(b, 0);
    }
    Echowave::SoundTerm();
    EXPECT_TRUE(Log.empty()) << "no device, nothing to close";
}

// Each failure is applied only to file 14, and SetUp runs again before every case to rebuild the
// files and the fakes. Of these failures, only a folder in place of the file leads to a message
// box. The others leave slot 14 at 0 without a box.
TEST_F(SoundBank, AFailedFileLeavesOnlyItsSlotZero) {
    struct Failure {
        const char* what;
        std::function<void(const std::string& file)> apply;
        size_t boxes;
    };
    const Failure failures[] = {
        {"missing", [](const std::string& f) { fs::remove(f); }, 0},
        {"unreadable",
         [](const std::string& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         1},
        {"a pipe, never waited on",
         [](const std::string& f) {
             fs::remove(f);
             // The pipe never has a writer, so loading has to finish without blocking on it.
             ASSERT_EQ(mkfifo(f.c_str(), 0644), 0);
         },
         0},
        {"refused by the library", [](const std::string&) { RefuseSize = 20 + 14; }, 0},
        {"empty", [](const std::string& f) { std::ofstream(f, std::ios::trunc); }, 0},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        SetUp();
        f.apply(File(14));
        Echowave::SoundInit(1);
        Main2::LoadSounds(dir.string());
        EXPECT_EQ(Main2::SoundBuf[14], 0);
        for (int n = 0; n < 37; ++n)
            if (n != 14) {
                EXPECT_NE(Main2::SoundBuf[n], 0) << n;
            }
        ASSERT_EQ(Boxes.size(), f.boxes);
        if (f.boxes) {
            EXPECT_FALSE(Boxes[0].first.empty());
            EXPECT_EQ(Boxes[0].second, "Echowell.Dll");
        }
    }
}

TEST_F(SoundBank, FreesAllSlotsInOrderThenShowsTheCursorThenCloses) {
    Echowave::SoundInit(1);
    // Every fifth slot holds 0. Log[n] is still expected to be dsFree of that value, so FreeSounds
    // must call dsFree for all 37 slots, including the zero ones.
    for (int n = 0; n < 37; ++n) Main2::SoundBuf[n] = n % 5 == 0 ? 0 : 500 + n;
    Main2::FreeSounds();
    Echowave::SoundTerm();
    // The 39 entries are 37 frees, then HideCursor(0), then the dsTerminate call on device 77.
    ASSERT_EQ(Log.size(), 39u);
    for (int n = 0; n < 37; ++n)
        EXPECT_EQ(Log[n], "dsFree(" + std::to_string(Main2::SoundBuf[n]) + ")");
    EXPECT_EQ(Log[37], "HideCursor(0)");
    EXPECT_EQ(Log[38], "dsTerminate(77)");
    EXPECT_EQ(Echowave::SoundDevice, 0);
}

// The bound library has none of its functions set. SoundInit then shows one box, and each wrapper
// returns 0.
TEST_F(SoundBank, WithoutALibraryEveryCallIsANoOp) {
    Echowave::BindLibrary(nullptr);
    static const Echowave::Library empty;
    Echowave::BindLibrary(&empty);
    Echowave::SoundInit(1);
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Echowave::dsPlay(5), 0);
    EXPECT_EQ(Echowave::dsPlayLooping(5), 0);
    EXPECT_EQ(Echowave::dsStop(5), 0);
    EXPECT_EQ(Echowave::dsFree(5), 0);
    EXPECT_EQ(Echowave::IsPlaying(5), 0);
}

// The port's volumes reach a library bound later, and one bound already at once.
TEST_F(SoundBank, PortVolumesReachTheLibraryWhenItIsBound) {
    // Static, so the lambda below can reach it without capturing anything.
    static std::vector<std::pair<int32_t, int32_t>> calls;
    static Echowave::Library withVolume = kFake;
    withVolume.dsSetGroupVolume = [](int32_t flag, int32_t percent) {
        calls.emplace_back(flag, percent);
        return 1;
    };
    calls.clear();
    Echowave::BindLibrary(nullptr);
    // These volumes are set while no library is bound.
    Echowave::SetGroupVolume(1, 40);
    Echowave::SetGroupVolume(2, 130);
    Echowave::SetGroupVolume(3, 10);
    EXPECT_TRUE(calls.empty()) << "no library yet";
    Echowave::BindLibrary(&withVolume);
    using Calls = std::vector<std::pair<int32_t, int32_t>>;
    // Binding replays the stored volumes. Group 2's 130 arrives as 100, and group 3 is never
    // passed on.
    EXPECT_EQ(calls, (Calls{{1, 40}, {2, 100}}));
    calls.clear();
    Echowave::SetGroupVolume(2, -20);
    // One set call sends both groups again, and -20 arrives as 0.
    EXPECT_EQ(calls, (Calls{{1, 40}, {2, 0}}));
    // Puts both groups back to 100, because the stored volumes would otherwise be replayed by a
    // later bind.
    Echowave::SetGroupVolume(1, 100);
    Echowave::SetGroupVolume(2, 100);
}

// The real libechowell.so beside this program, on the null device, with the generated sounds.
TEST_F(SoundBank, RealLibraryLoadsTheGeneratedSounds) {
    Echowave::BindLibrary(nullptr);
    // With no argument, BindLibrary loads the real library, and the test stops here if that fails.
    ASSERT_TRUE(Echowave::BindLibrary());
    Echowave::SoundInit(1);
    ASSERT_NE(Echowave::SoundDevice, 0);
    Main2::LoadSounds(AEROTUSSLE_BIN_DIR);
    for (int n = 0; n < 37; ++n) {
        EXPECT_NE(Main2::SoundBuf[n], 0) << n;
    }
    EXPECT_TRUE(Boxes.empty());

    // The port's music volume is bound by name: at 0 the title music mixes to silence.
    void* lib = dlopen((std::string(AEROTUSSLE_BIN_DIR) + "/libechowell.so").c_str(),
                       RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD only returns a handle to a library that is already loaded, so this reaches the
    // copy BindLibrary opened. The dlclose below releases this extra reference.
    ASSERT_NE(lib, nullptr);
    auto mix = reinterpret_cast<int32_t (*)(int32_t, int16_t*, int32_t)>(dlsym(lib, "dsMixFrames"));
    ASSERT_NE(mix, nullptr);
    // 4800 interleaved stereo frames, which is 9600 samples.
    std::vector<int16_t> out(2 * 4800);
    auto loudest = [&] {
        EXPECT_EQ(mix(Echowave::SoundDevice, out.data(), 4800), 4800);
        int peak = 0;
        for (int16_t v : out) peak = std::max(peak, std::abs(int(v)));
        return peak;
    };
    Echowave::SetGroupVolume(1, 0);
    Echowave::dsPlayLooping(Main2::SoundBuf[14]);
    // The result of the first mix is ignored. Only the second mix, taken while the looping music
    // plays at volume 0, has to be silent.
    loudest();
    EXPECT_EQ(loudest(), 0);
    Echowave::SetGroupVolume(1, 100);
    EXPECT_GT(loudest(), 1000);
    dlclose(lib);

    Echowave::dsPlay(Main2::SoundBuf[1]);
    EXPECT_EQ(Echowave::IsPlaying(Main2::SoundBuf[14]), 1);
    EXPECT_EQ(Echowave::IsPlaying(Main2::SoundBuf[1]), 1);
    Echowave::dsStop(Main2::SoundBuf[14]);
    EXPECT_EQ(Echowave::IsPlaying(Main2::SoundBuf[14]), 0);
    // The handle is kept before FreeSounds, so it can be checked afterwards to be neither playing
    // nor playable.
    const int32_t held = Main2::SoundBuf[1];
    Main2::FreeSounds();
    EXPECT_EQ(Echowave::IsPlaying(held), 0);
    EXPECT_EQ(Echowave::dsPlay(held), 0) << "freed";
    Echowave::SoundTerm();
    EXPECT_EQ(Echowave::SoundDevice, 0);
}

}  // namespace
