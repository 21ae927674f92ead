// The full-screen super sequences, the effect layer and the strike flash, headless.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "fighters/FighterRecord.h"
#include "lumablit.h"
#include "match/DrawBattlefield.h"
#include "match/SuperEffects.h"
#include "pictures/BlitHelpers.h"
#include "pictures/Pictures.h"
#include "pictures/Surfaces.h"
#include "platform/lifecycle.h"
#include "platform/window.h"
#include "sound/SoundSlots.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

using namespace PlayerModule;
using namespace Main_Module;

namespace {

// One presented frame: the clock, SequenceFrame, the sounds played since the previous one,
// and (when asked for) the picture as RGB.
struct Shown {
    uint32_t tick;
    int sequenceFrame;
    std::vector<int> sounds;
    std::vector<uint8_t> rgb;
};
std::vector<Shown> gShown;
size_t gSoundsSeen = 0;
bool gKeepPictures = false;

std::vector<int> SoundsSinceLastLook() {
    std::vector<int> played;
    const auto& log = game_test::Sounds();
    for (size_t k = gSoundsSeen; k < log.size(); ++k)
        if (log[k].first == 'p') played.push_back(log[k].second);
    gSoundsSeen = log.size();
    return played;
}

std::vector<uint8_t> PresentedPicture() {
    std::vector<uint8_t> rgb(640 * 480 * 3);
    if (ddGetFrame(rgb.data(), static_cast<int32_t>(rgb.size()), nullptr, nullptr) != 1)
        rgb.clear();
    return rgb;
}

void RecordShown() {
    gShown.push_back({GetTickCount(), SequenceFrame, SoundsSinceLastLook(),
                      gKeepPictures ? PresentedPicture() : std::vector<uint8_t>{}});
}

class Sequences : public game_test::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenScreen());
        FrameDelay = 20;
        PlayerCountIdx = 1;
        gShown.clear();
        gSoundsSeen = 0;
        gKeepPictures = false;
        game_test::OnPresent(&RecordShown);
    }
    virtual void OpenScreen() { game_test::OpenDisplay(); }
};

struct SequenceCase {
    const char* name;
    void (*run)();
    std::vector<int> frames;                 // SequenceFrame of each presented frame
    uint32_t firstWait;                      // ms before the first frame ...
    uint32_t secondWait;                     // ... between the first and the second ...
    uint32_t wait;                           // ... between the later ones
    uint32_t lastWait;                       // ... and after the last, before the sequence returns
    std::map<int, std::vector<int>> sounds;  // presented frame -> sounds just before it
    std::vector<int> soundsAfter;            // sounds after the last frame
};

std::vector<int> Range(int first, int count) {
    std::vector<int> v;
    for (int k = 0; k < count; ++k) v.push_back(first + k);
    return v;
}

std::vector<int> WithWhiteFrame(std::vector<int> v) {
    v.insert(v.begin(), 0);
    return v;
}

TEST_F(Sequences, FramesWaitsAndSounds) {
    const int punch = kSoundPunch;
    std::map<int, std::vector<int>> tendon{{1, {kSoundDramaticHit}}};
    for (int a = 3; a < 30; a += 2) tendon[a] = {kSoundBalloonLost};
    std::map<int, std::vector<int>> kamikaze;  // presented frame a + 1 shows diver frame a
    for (int a : {0, 4, 7, 10, 13, 16, 19, 22, 26}) kamikaze[a + 1] = {punch};
    const SequenceCase cases[] = {
        {"hyper",
         [] { HyperSequence(0); },
         Range(0, 17),
         30,
         30,
         30,
         0,
         {{0, {kSoundCrack}}, {11, {kSoundBurst}}},
         {}},
        {"sichisei",
         [] { SichiseiSequence(0); },
         Range(0, 38),
         0,
         30,
         30,
         30,
         {{2, {punch}},
          {5, {punch}},
          {13, {punch}},
          {17, {punch}},
          {20, {punch}},
          {30, {kSoundZap}}},
         {kSoundMagicBlast, kSoundHeavyLanding}},
        {"kamikaze",
         [] { KamikazeSequence(); },
         WithWhiteFrame(Range(0, 35)),
         0,
         20,
         40,
         40,
         kamikaze,
         {kSoundHeavyLanding}},
        {"tendon", [] { TendonSequence(0); }, Range(0, 30), 0, 20, 20, 20, tendon, {}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        gShown.clear();
        SoundsSinceLastLook();
        const uint32_t start = GetTickCount();
        c.run();
        const uint32_t end = GetTickCount();
        EXPECT_EQ(SequenceFrame, 0);
        ASSERT_EQ(gShown.size(), c.frames.size());
        for (size_t k = 0; k < gShown.size(); ++k) {
            SCOPED_TRACE("presented frame " + std::to_string(k));
            EXPECT_EQ(gShown[k].sequenceFrame, c.frames[k]);
            const uint32_t before = k == 0 ? start : gShown[k - 1].tick;
            const uint32_t wanted = k == 0 ? c.firstWait : k == 1 ? c.secondWait : c.wait;
            EXPECT_EQ(gShown[k].tick - before, wanted);
            const auto it = c.sounds.find(static_cast<int>(k));
            EXPECT_EQ(gShown[k].sounds, it == c.sounds.end() ? std::vector<int>{} : it->second);
        }
        EXPECT_EQ(end - gShown.back().tick, c.lastWait);
        EXPECT_EQ(SoundsSinceLastLook(), c.soundsAfter);
    }
}

TEST_F(Sequences, CutInEmptiesTheGaugeExceptTheSpecialOpponentsInTheSpecialRound) {
    struct Case {
        bool specialRound;
        int slot;
        float gaugeAfter;
    };
    for (const Case c :
         {Case{false, 0, 0}, Case{false, 1, 0}, Case{true, 0, 0}, Case{true, 1, 75}}) {
        SCOPED_TRACE(::testing::Message() << "special " << c.specialRound << " slot " << c.slot);
        SpecialRound = ToFlag(c.specialRound);
        Gauge[c.slot] = 75;
        GaugeFullSounded[c.slot] = True;
        HyperSequence(c.slot);
        EXPECT_FLOAT_EQ(Gauge[c.slot], c.gaugeAfter);
        EXPECT_EQ(GaugeFullSounded[c.slot], False);
        EXPECT_EQ(SequenceFrame, 0);
    }
}

TEST_F(Sequences, SequencesThatMoveTheFighterLeaveItStopped) {
    Character[2] = 6;
    PlayerCountIdx = 2;
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        FacingRight[2] = ToFlag(right);
        PosX[2] = 200;
        VelX[2] = 7;
        SichiseiSequence(2);
        EXPECT_EQ(CellX[2], 256 + 64);  // the slot's column of the pose
        EXPECT_EQ(CellY[2], right ? 448 : 320);
        EXPECT_EQ(PosX[2], right ? 230 : 170);
        EXPECT_EQ(VelX[2], 0);
    }
    VelX[3] = 5;
    SuperFrame[3] = 4;
    TendonSequence(3);
    EXPECT_EQ(VelX[3], 0);
    EXPECT_EQ(SuperFrame[3], 30);
}

// A key that pauses the game during a sequence is handled there and takes effect afterwards.
TEST_F(Sequences, KeyEventsRunDuringTheSequence) {
    game_test::StopGame();
    ASSERT_NO_FATAL_FAILURE(game_test::StartMatch({.script = game_test::TapAt(3, vk::Pause)}));
    game_test::OnPresent(&RecordShown);
    InMatch = True;
    ASSERT_EQ(Paused, False);
    KamikazeSequence();
    EXPECT_EQ(Paused, True);
    EXPECT_EQ(SequenceFrame, 0);
}

// The sequences with the game's own pictures, as the player sees them. With AEROTUSSLE_SUPER_PNG
// set to a folder, every presented frame is also written there as a PNG.
class SequencePictures : public Sequences {
protected:
    void SetUp() override {
        Sequences::SetUp();
        PlayerCountIdx = 1;
        Out[1] = True;
        CellX[0] = 0;
        CellY[0] = 128;
        gKeepPictures = true;
    }
    void OpenScreen() override {
        ASSERT_NO_FATAL_FAILURE(game_test::OpenGameDisplay());
        Main2::BuildSheets();
    }
    static void Write(const char* name) {
        const char* dir = std::getenv("AEROTUSSLE_SUPER_PNG");
        if (!dir) return;
        for (size_t k = 0; k < gShown.size(); ++k) {
            char file[64];
            std::snprintf(file, sizeof file, "/%s-%02d.png", name, static_cast<int>(k));
            std::string error;
            EXPECT_TRUE(
                PlatformWritePng(std::string(dir) + file, {640, 480, gShown[k].rgb}, &error))
                << error;
        }
    }
};

// Where two pictures differ: the middle of the differing pixels, and how many there are.
struct Change {
    double x = 0, y = 0;
    long pixels = 0;
};
Change Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Change c;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t at = (size_t(y) * 640 + x) * 3;
            if (std::equal(&a[at], &a[at + 3], &b[at])) continue;
            c.x += x, c.y += y, ++c.pixels;
        }
    if (c.pixels) c.x /= c.pixels, c.y /= c.pixels;
    return c;
}

TEST_F(SequencePictures, CutInShowsTheBackdropWhiteFramesAndTheBurstCentredOnTheFighter) {
    struct Case {
        int x, y;
    };
    for (const Case place : {Case{304, 208}, Case{180, 160}}) {
        SCOPED_TRACE(::testing::Message() << "fighter at " << place.x << ", " << place.y);
        Lumablit_Declarations_Test::BlitOpaque(Main2::SurfHyperCOMBOBACK, 0, 0, 0, 640, 480, 0, 0);
        ddUpdateWindow(0);
        const std::vector<uint8_t> backdrop = PresentedPicture();
        gShown.clear();
        PosX[0] = place.x;
        PosY[0] = static_cast<int16_t>(place.y);
        HyperSequence(0);
        ASSERT_EQ(gShown.size(), 17u);
        if (place.x == 304) Write("cutin");

        // Frame 1: the backdrop everywhere but on the fighter's cell.
        const Change fighter = Difference(backdrop, gShown[1].rgb);
        EXPECT_GT(fighter.pixels, 0);
        EXPECT_NEAR(fighter.x, place.x + 16, 16);
        EXPECT_NEAR(fighter.y, place.y + 32, 32);
        for (int a : {0, 7}) {
            const auto& rgb = gShown[a].rgb;
            EXPECT_GE(std::min({rgb[0], rgb[1], rgb[2]}), 240) << "frame " << a << " is white";
            EXPECT_TRUE(std::equal(rgb.begin() + 3, rgb.end(), rgb.begin()))
                << "frame " << a << " is one colour";
        }
        // The burst frames lie centred on the fighter's middle (the widest only where the
        // screen's edges do not cut it).
        for (int a : {11, 12, 13, 14, 15}) {
            if (a >= 14 && place.x != 304) continue;
            const Change burst = Difference(gShown[1].rgb, gShown[a].rgb);
            SCOPED_TRACE(::testing::Message() << "frame " << a);
            EXPECT_GT(burst.pixels, 500);
            EXPECT_NEAR(burst.x, place.x + 16, 8);
            EXPECT_NEAR(burst.y, place.y + 32, 8);
        }
    }
}

TEST_F(SequencePictures, ShardFramesAlternateWhiteAndBlackWithTilesEverywhere) {
    TendonSequence(0);
    ASSERT_EQ(gShown.size(), 30u);
    Write("tendon");
    // Tiles land at new places every frame: between frames 3 and 5 (both black) they moved.
    EXPECT_GT(Difference(gShown[3].rgb, gShown[5].rgb).pixels, 0);
    for (int a : {0, 1, 3, 4}) {
        const auto& rgb = gShown[a].rgb;
        long white = 0, black = 0;
        for (size_t k = 0; k < rgb.size(); k += 3) {
            white += rgb[k] == 255 && rgb[k + 1] == 255 && rgb[k + 2] == 255;
            black += rgb[k] == 0 && rgb[k + 1] == 0 && rgb[k + 2] == 0;
        }
        const bool dark = a == 3;
        SCOPED_TRACE(::testing::Message() << "frame " << a);
        EXPECT_GT(dark ? black : white, 640 * 480 / 4) << "the background shows between the tiles";
        EXPECT_LT(dark ? black : white, 640 * 480) << "tiles lie over it";
    }
}

TEST_F(SequencePictures, SevenStarAndDiverFramesAreWritten) {
    SichiseiSequence(0);
    ASSERT_EQ(gShown.size(), 38u);
    Write("sevenstar");
    EXPECT_GT(Difference(gShown[1].rgb, gShown[20].rgb).pixels, 30000)
        << "the five pieces cover a good part of the screen";
    gShown.clear();
    KamikazeSequence();
    ASSERT_EQ(gShown.size(), 36u);
    Write("kamikaze");
    EXPECT_GT(Difference(gShown[1].rgb, gShown[5].rgb).pixels, 0) << "the diver changes pose";
}

// The effect layer on the battlefield, from a sheet whose 32x32 blocks in the effect columns
// (x 768..1279, y 0..447) each have their own pixel value, so a pixel names the cell it came from.
TEST(EffectLayer, CellsPlacesFramesAndFlicker) {
    ASSERT_NO_FATAL_FAILURE(game_test::StartMatch({}));
    constexpr int kStage = 255;
    Main2::SurfStage = ddCreateSurface(640, 480);
    ddFillRect(Main2::SurfStage, 0, 0, 640, 480, kStage);
    const int32_t sheet = Main2::SurfCharSheet = ddCreateSurface(1280, 1280);
    ddFillRect(sheet, 0, 0, 1280, 1280, 250);
    auto block = [](int x, int y) { return 1 + (x - 768) / 32 + 16 * (y / 32); };
    for (int y = 0; y < 448; y += 32)
        for (int x = 768; x < 1280; x += 32) ddFillRect(sheet, x, y, x + 32, y + 32, block(x, y));
    Out[0] = Out[1] = True;  // the effects show without the bodies
    PosX[1] = 300;
    PosY[1] = 300;
    BeamX[1] = 200;

    struct Case {
        int character, frame;
        bool right;        // SuperFacing and FacingRight
        bool toggle;       // FlickerToggle before the frame
        int x, y;          // a pixel ...
        int cellX, cellY;  // ... showing this sheet block, or cellX 0 for the stage
        int cooldown = 0;
        bool armed = true;
    };
    const Case cases[] = {
        {3, 1, true, false, 210, 118, 832, 0},  // the column's fourth cell up
        {3, 40, true, false, 210, 300, 832, 0},
        {3, 41, true, false, 210, 300, 0, 0},
        {3, 0, true, false, 210, 300, 0, 0},
        {0, 4, true, false, 270, 305, 768, 0},  // left third of the pillar
        {0, 50, true, true, 270, 305, 864, 0},
        {0, 51, true, false, 270, 305, 0, 0},
        {0, 4, true, false, 270, 305, 0, 0, 0, false},  // not armed
        {10, 5, true, false, 369, 273, 1024, 0},        // second step of the beam, middle cell
        {10, 20, true, true, 369, 273, 992, 0},
        {10, 5, false, false, 241, 273, 960, 0},
        {10, 21, true, false, 369, 273, 0, 0},
        {2, 8, true, false, 369, 308, 1248, 32},   // pillar two steps out
        {2, 8, true, false, 305, 305, 1184, 384},  // piece on the fighter
        {2, 37, false, true, 241, 308, 1216, 32},
        {2, 37, false, true, 305, 305, 1152, 256},
        {2, 38, true, false, 369, 308, 0, 0},
        {7, 24, false, false, 241, 340, 832, 224},  // first burst on the left
        {7, 52, true, true, 337, 340, 768, 224},
        {7, 53, true, false, 337, 340, 0, 0},
        {7, 24, true, false, 337, 340, 0, 0, 3},  // cooldown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "character " << c.character << " frame " << c.frame
                     << (c.right ? " right" : " left") << " toggle " << c.toggle);
        Character[1] = static_cast<uint8_t>(c.character);
        SuperFrame[1] = static_cast<int16_t>(c.frame);
        SuperArmed[1] = ToFlag(c.armed);
        SuperCooldown[1] = static_cast<uint8_t>(c.cooldown);
        SuperFacing[1] = FacingRight[1] = ToFlag(c.right);
        FlickerToggle[1] = ToFlag(c.toggle);
        DrawBattlefield();
        const int shown = game_test::Pixels(0)[c.y * 640 + c.x];
        const bool drawn = c.cellX != 0;
        EXPECT_EQ(shown, drawn ? block(c.cellX, c.cellY) : kStage);
        const bool flickers = drawn && c.character != 3;
        EXPECT_EQ(FlickerToggle[1], ToFlag(c.toggle != flickers));
    }
    game_test::StopGame();
}

// The strike flash on the battlefield: per drawn frame the burst frame of SurfFlash shown (by
// its fill colour 20 + frame), its left edge, the sounds and the hold.
TEST(StrikeFlash, FiveFramesFromAHitWithAOneSecondHold) {
    ASSERT_NO_FATAL_FAILURE(game_test::StartMatch({}));
    auto solid = [](int w, int h, int pixel) {
        const int32_t s = ddCreateSurface(w, h);
        ddFillRect(s, 0, 0, w, h, pixel);
        return s;
    };
    Main2::SurfStage = solid(640, 480, 1);
    Main2::SurfFlash = solid(2560, 480, 20);
    for (int k = 1; k < 4; ++k)
        ddFillRect(Main2::SurfFlash, 640 * k, 0, 640 * (k + 1), 480, 20 + k);
    Out[0] = True;  // the flash shows also for a fighter that has gone out
    Out[1] = True;
    PosX[1] = 400;
    PosY[1] = 250;  // burst top at 42
    StrikeFlash[1] = 5;
    struct Step {
        int shown;  // pixel at the burst's middle: 1 = the stage
        int left;   // burst's left edge
        std::vector<std::pair<char, int>> sounds;
        uint32_t hold;
    };
    const Step steps[] = {{1, 0, {}, 0},
                          {22, 96, {{'p', kSoundCrack}}, 0},
                          {21, 96, {{'p', kSoundBurst}}, 1000},
                          {23, 94, {}, 0},
                          {23, 94, {}, 0},
                          {1, 0, {}, 0}};
    for (size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE(::testing::Message() << "frame " << k << " after the hit");
        const Step& st = steps[k];
        game_test::Sounds().clear();
        const uint32_t before = GetTickCount();
        DrawBattlefield();
        EXPECT_EQ(GetTickCount() - before, st.hold);
        EXPECT_EQ(game_test::Sounds(), st.sounds);
        const auto px = game_test::Pixels(0);
        EXPECT_EQ(px[270 * 640 + 416], st.shown);
        EXPECT_EQ(px[41 * 640 + 416], 1) << "the burst starts 208 rows above the fighter";
        if (st.left) {
            EXPECT_EQ(px[200 * 640 + st.left], st.shown);
            EXPECT_EQ(px[200 * 640 + st.left - 1], 1);
        }
    }
    EXPECT_EQ(StrikeFlash[1], 0);
    game_test::StopGame();
}

}  // namespace
