// The picture set inside the program: sizes, depths and keys of the embedded bitmaps, surfaces
// made from them without loss, the two built sheets, and the make/release cycles.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "contract/Pictures.h"
#include "lumablit.h"
#include "match/TitleMenu.h"
#include "palette.h"
#include "picture.h"
#include "pictures/Embedded.h"
#include "pictures/Pictures.h"
#include "pictures/Surfaces.h"
#include "shell/OptionMarkers.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

namespace {

// Every picture of the set is carried, at the size and depth the game reads it at, and nothing
// else is.
TEST(EmbeddedPictures, SizeDepthAndKeyOfEveryPicture) {
    for (const contract::PictureSpec* pic : contract::kAllPictures) {
        const contract::PictureSpec& e = *pic;
        SCOPED_TRACE(e.name);
        std::vector<uint8_t> bytes = Main2::PictureBytes(e.name);
        ASSERT_FALSE(bytes.empty()) << "the program does not carry " << e.name;
        art::Canvas c;
        int bits = 0;
        ASSERT_TRUE(art::DecodeBmp(bytes, c, &bits));
        EXPECT_EQ(c.w, e.w);
        EXPECT_EQ(c.h, e.h);
        EXPECT_EQ(bits, e.bits);
        const art::Picture* p = art::FindPicture(e.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(c.Get(0, 0), p->key) << "the top-left pixel is the surface's colour key";
    }
    EXPECT_TRUE(Main2::PictureBytes("no such picture").empty());
    std::set<std::string> carried;
    for (int i = 0; i < Main2::kEmbeddedPictureCount; ++i)
        carried.insert(Main2::kEmbeddedPictures[i].name);
    std::set<std::string> agreed;
    for (const contract::PictureSpec* pic : contract::kAllPictures) agreed.insert(pic->name);
    EXPECT_EQ(carried, agreed);
}

using game_test::Pixels;

// A headless 8-bit display with the game palette, and the start-up surfaces made.
class PictureSurfaces : public game_test::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        ASSERT_NO_FATAL_FAILURE(game_test::OpenGameDisplay());
    }
};

TEST_F(PictureSurfaces, SurfacesKeepEveryPaletteIndex) {
    // The palette holds every colour exactly, so a surface's pixels are the picture's indices.
    for (const contract::PictureSpec* pic : contract::kAllPictures) {
        const contract::PictureSpec& e = *pic;
        SCOPED_TRACE(e.name);
        std::vector<uint8_t> bytes = Main2::PictureBytes(e.name);
        const int32_t bitmap = ddCreateBitmap(bytes.data(), int32_t(bytes.size()));
        ASSERT_NE(bitmap, 0);
        const int32_t surface = ddCreateSurfaceFromBitmap(bitmap);
        ddDeleteBitmap(bitmap);
        ASSERT_NE(surface, 0);
        const art::Picture* p = art::FindPicture(e.name);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Pixels(surface) == art::Render(*p).px);
        EXPECT_EQ(ddGetColorKey(surface), p->key);
        ddReleaseSurface(surface);
    }
    EXPECT_EQ(ddGetColorKey(Main2::SurfCHR_1), pal::KeyChar);
    // The super-move and special-round pictures have their surfaces from start-up on.
    for (int32_t s :
         {Main2::SurfHyperCOMBOBACK, Main2::SurfFlash, Main2::SurfLightning, Main2::SurfSICHISEI,
          Main2::SurfTENDON, Main2::SurfTENDON2, Main2::SurfTENDON3, Main2::SurfKamikaze0,
          Main2::SurfKamikaze1, Main2::SurfNEW})
        EXPECT_NE(s, 0);
}

// pal.bmp beside the program: an 8-bit bitmap whose colour table is the game palette, entry
// for entry, so the sheets' keys (0, 84, 80) and (96, 184, 0) are exact entries of the display.
TEST(PaletteFile, EightBitsWithEveryGameColourExactly) {
    std::ifstream f(AEROTUSSLE_BIN_DIR "/pal.bmp", std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)),
                                 std::istreambuf_iterator<char>());
    ASSERT_GE(b.size(), 54u + 1024u);
    EXPECT_EQ(b[28], 8);
    EXPECT_EQ(b[29], 0);
    const uint32_t header = b[14] | b[15] << 8;
    const auto& colours = pal::Colours();
    int wrong = 0;
    for (int i = 0; i < 256; ++i) {
        const size_t at = 14 + header + 4 * size_t(i);
        wrong += b[at + 2] != colours[i].r || b[at + 1] != colours[i].g || b[at] != colours[i].b;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PictureSurfaces, BuiltSheetsMirrorEveryBandAndKeepTheirKeys) {
    const std::vector<uint8_t> chr1 = Pixels(Main2::SurfCHR_1), vs = Pixels(Main2::SurfTukkomi_VS);
    Main2::BuildSheets();
    EXPECT_EQ(Main2::SurfCHR_1, 0);
    EXPECT_EQ(Main2::SurfTukkomi_VS, 0);
    ASSERT_NE(Main2::SurfCharSheet, 0);
    ASSERT_NE(Main2::SurfTukkomiSheet, 0);
    EXPECT_EQ(ddGetColorKey(Main2::SurfCharSheet), pal::KeyChar);
    EXPECT_EQ(ddGetColorKey(Main2::SurfTukkomiSheet), pal::KeyVS);

    const std::vector<uint8_t> sheet = Pixels(Main2::SurfCharSheet);
    int wrong = 0;
    for (int band = 0; band < 4; ++band)
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 1280; ++x) {
                uint8_t src = chr1[size_t(128 * band + y) * 1280 + x];
                int mx = (x / 32) * 32 + 31 - x % 32;
                wrong += sheet[size_t(256 * band + y) * 1280 + x] != src;
                wrong += sheet[size_t(256 * band + 128 + y) * 1280 + mx] != src;
            }
    EXPECT_EQ(wrong, 0) << "pixels of the character sheet not where the bands put them";

    const std::vector<uint8_t> vsSheet = Pixels(Main2::SurfTukkomiSheet);
    wrong = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t src = vs[size_t(y) * 320 + x];
            wrong += vsSheet[size_t(y) * 640 + x] != src;
            wrong += vsSheet[size_t(256 + y) * 640 + (x / 32) * 32 + 31 - x % 32] != src;
        }
    EXPECT_EQ(wrong, 0) << "pixels of the special opponent's sheet not where the copies put them";
}

// Handle 0 as a destination is the back surface, so a sheet that could not be made must get no
// copies at all; the other sheet is still built.
TEST_F(PictureSurfaces, ASheetThatCannotBeMadeLeavesTheScreenAlone) {
    ddFillRect(0, 0, 0, 640, 480, ddColor(0xFFFFFF));
    const std::vector<uint8_t> before = Pixels(ddGetBackSurface());
    std::vector<int32_t> filler;  // use up every surface handle but one
    for (int32_t s; (s = ddCreateSurface(1, 1)) != 0;) filler.push_back(s);
    ASSERT_FALSE(filler.empty());
    ddReleaseSurface(filler.back());
    filler.pop_back();
    Main2::BuildSheets();
    EXPECT_NE(Main2::SurfTukkomiSheet, 0);
    EXPECT_EQ(Main2::SurfCharSheet, 0);
    EXPECT_EQ(Main2::SurfCHR_1, 0) << "the sources are released either way";
    EXPECT_EQ(Main2::SurfTukkomi_VS, 0);
    EXPECT_TRUE(Pixels(ddGetBackSurface()) == before)
        << "copies for the missing sheet reached the back surface";
    for (int32_t s : filler) ddReleaseSurface(s);
}

// A blinking fighter shows the cell 512 rows lower every other frame: the same outline, lit white.
TEST_F(PictureSurfaces, BlinkCellsFlashTheSameSilhouette) {
    Main2::BuildSheets();
    const std::vector<uint8_t> sheet = Pixels(Main2::SurfCharSheet);
    for (int s = 0; s < 4; ++s)
        for (int cy : {0, 64, 128, 192, 256, 320, 384, 448})
            for (int i = 0; i < 6; ++i) {
                const int cx = 192 * s + 32 * i;
                if (cy >= 256 && i > 1)
                    continue;  // band 1 holds other cells; checked by the hurt cells below
                int differ = 0, shapeChanged = 0;
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 32; ++x) {
                        uint8_t a = sheet[size_t(cy + y) * 1280 + cx + x],
                                b = sheet[size_t(cy + 512 + y) * 1280 + cx + x];
                        differ += a != b;
                        shapeChanged += (a == pal::KeyChar) != (b == pal::KeyChar);
                    }
                EXPECT_GT(differ, 100)
                    << "slot " << s << " cell (" << cx << ", " << cy << ") does not flash";
                EXPECT_EQ(shapeChanged, 0) << "slot " << s << " cell (" << cx << ", " << cy << ")";
            }
}

TEST_F(PictureSurfaces, TitleAndOpeningSurfacesComeAndGo) {
    for (int round = 0; round < 2; ++round) {
        Main2::MakeTitleSurfaces();
        for (int i = 0; i < 8; ++i) {
            EXPECT_NE(Main2::SurfTitle[i], 0) << i;
        }
        EXPECT_EQ(ddGetWidth(Main2::SurfTitle[6]), 32);
        Main2::ReleaseTitleSurfaces();
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(Main2::SurfTitle[i], 0) << i;
        }
    }
    Main2::MakeOpeningSurfaces();
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(Main2::SurfTamberlyn[i], 0) << i;
    }
    EXPECT_EQ(ddGetHeight(Main2::SurfTukkomi), 832);
    Main2::ReleaseOpeningSurfaces();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Main2::SurfTamberlyn[i], 0) << i;
    }
    EXPECT_EQ(Main2::SurfTukkomi, 0);
}

// The pictures only the menus or only the staff roll draw: the staff roll's are set aside as
// soon as start-up has made them; set aside, a surface keeps its handle and holds no pixels,
// and brought back it holds what a surface made from its picture holds, key included.
TEST_F(PictureSurfaces, OneScreenPicturesComeBackAsStartUpMadeThem) {
    struct Case {
        const char* name;
        int32_t* surface;
        Main2::OneScreen screen;
    };
    using enum Main2::OneScreen;
    const Case cases[] = {
        {"ScrollBack", &Main2::SurfScrollBack, Menus},
        {"Brabou", &Main2::SurfBrabou, Menus},
        {"StageSelect", &Main2::SurfStageSelect, Menus},
        {"StageCRS", &Main2::SurfStageCRS, Menus},
        {"Config", &Main2::SurfConfig, Menus},
        {"HELP", &Main2::SurfHELP, Menus},
        {"VS_Coin", &Main2::SurfVS_Coin, Menus},
        {"STAFF_BACK", &Main2::SurfSTAFF_BACK, StaffRoll},
        {"STAFF", &Main2::SurfSTAFF, StaffRoll},
    };
    std::vector<int32_t> handles;
    for (const Case& c : cases) {
        handles.push_back(*c.surface);
        ASSERT_NE(*c.surface, 0) << c.name;
        EXPECT_EQ(ddGetWidth(*c.surface) != 0, c.screen == Menus) << c.name << " after start-up";
    }
    Main2::SetAside(Menus);
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) EXPECT_EQ(ddGetWidth(*c.surface), 0) << c.name;
        Main2::BringBack(Menus);
        Main2::BringBack(StaffRoll);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            EXPECT_EQ(*c.surface, handles[i]);
            std::vector<uint8_t> bytes = Main2::PictureBytes(c.name);
            const int32_t bitmap = ddCreateBitmap(bytes.data(), int32_t(bytes.size()));
            const int32_t fresh = ddCreateSurfaceFromBitmap(bitmap);
            ddDeleteBitmap(bitmap);
            EXPECT_TRUE(Pixels(*c.surface) == Pixels(fresh));
            EXPECT_EQ(ddGetColorKey(*c.surface), ddGetColorKey(fresh));
            ddReleaseSurface(fresh);
        }
        Main2::SetAside(Menus);
        Main2::SetAside(StaffRoll);
    }
}

TEST_F(PictureSurfaces, NowLoadingFrameIsBlackWithTheCaptionBottomRight) {
    Main2::BuildSheets();
    for (bool warm : {true, false}) {
        SCOPED_TRACE(warm ? "WarmUpSurfaces" : "ShowNowLoading");
        ddFillRect(0, 0, 0, 640, 480, ddColor(0xFFFFFF));
        if (warm) Main2::WarmUpSurfaces();
        else Main2::ShowNowLoading();
        int32_t w = 0, h = 0;
        std::vector<uint8_t> rgb(640 * 480 * 3);
        ASSERT_EQ(ddGetFrame(rgb.data(), int32_t(rgb.size()), &w, &h), 1);
        auto lit = [&](int x0, int y0, int x1, int y1) {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    n += rgb[(size_t(y) * 640 + x) * 3] + rgb[(size_t(y) * 640 + x) * 3 + 1] > 0;
            return n;
        };
        EXPECT_EQ(lit(0, 0, 640, 440), 0) << "the warm-up copies must never reach the screen";
        EXPECT_GT(lit(440, 440, 621, 460), 50) << "the now-loading caption is missing";
    }
}

// The options page lights its cursor item on every other frame by copying a lamp over it, and
// its chosen values on every frame: whatever the item and the values, every letter of every
// name and label on the page is still on screen in the frame the item is lit.
TEST_F(PictureSurfaces, OptionsPageLampsNeverHideANameOrLabel) {
    const art::Canvas page = art::Render(*art::FindPicture("Config"));
    const uint8_t text[] = {pal::Ice[7], pal::Ice[5], pal::Cyan[6]};
    std::vector<int> letters;  // pixel offsets of the page's text
    for (int i = 0; i < 640 * 480; ++i)
        if (std::find(std::begin(text), std::end(text), page.px[i]) != std::end(text))
            letters.push_back(i);
    ASSERT_GT(letters.size(), 2000u) << "the page's names are not in the text colours";

    auto frame = [] {
        std::vector<uint8_t> rgb(640 * 480 * 3);
        int32_t w = 0, h = 0;
        EXPECT_EQ(ddGetFrame(rgb.data(), int32_t(rgb.size()), &w, &h), 1);
        return rgb;
    };
    const float gauge[8] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.5f, 2.0f, 3.0f};
    Main_Module::MenuPage = 3;
    Main_Module::FrameDelay = 0;
    for (int v = 0; v < 9; ++v) {
        Main_Module::StockSetting = uint8_t(v + 1);
        Main_Module::GaugeRateSetting = gauge[v % 8];
        Main_Module::FrameDelay = uint8_t(10 * (v % 8));
        Main_Module::MusicOn = v % 2 ? True : False;
        Main_Module::AltKeyLayout = v % 2 ? True : False;
        Main_Module::OptionItem = 3;  // places the music marker too
        Main2::PlaceOptionMarkers();
        Main_Module::FrameDelay = 0;
        for (int item = 0; item < 7; ++item) {
            SCOPED_TRACE("item " + std::to_string(item) + ", values " + std::to_string(v));
            Main_Module::OptionItem = uint8_t(item);
            Main_Module::OptionBlink = 0;
            Main_Module::DrawMenu();
            const std::vector<uint8_t> unlit = frame();
            Main_Module::OptionBlink = 1;
            Main_Module::DrawMenu();
            const std::vector<uint8_t> lit = frame();
            int lampPixels = 0;
            for (size_t i = 0; i < lit.size(); i += 3)
                lampPixels +=
                    lit[i] != unlit[i] || lit[i + 1] != unlit[i + 1] || lit[i + 2] != unlit[i + 2];
            ASSERT_GT(lampPixels, 150 * 35 / 2) << "the item is not lit in this frame";
            int hidden = 0;
            for (int i : letters) {
                const pal::RGB want = pal::Colours()[page.px[i]];
                hidden += lit[3 * size_t(i)] != want.r || lit[3 * size_t(i) + 1] != want.g ||
                          lit[3 * size_t(i) + 2] != want.b;
            }
            EXPECT_EQ(hidden, 0) << "text pixels under a lamp";
        }
    }
}

}  // namespace
