/*
 * Unpacks the built-in zlib-compressed bitmaps and manages the surfaces made from them. Start-up
 * calls MakeCharacterSurfaces and MakeSceneSurfaces, then BuildSheets. BuildSheets reads CHR_1 and
 * Tukkomi_VS to compose the mirrored sheets and releases both, so it must follow those two calls
 * and run only once. SetAside empties the menu and staff-roll pictures, and BringBack refills them
 * under the same handles. The title and opening pictures are made and released as groups.
 */
#include "pictures/Pictures.h"

#include <malloc.h>
#include <zlib.h>

#include <cstring>
#include <iterator>

#include "common/Screen.h"
#include "contract/Pictures.h"
#include "lumablit.h"
#include "pictures/BlitHelpers.h"
#include "pictures/Embedded.h"
#include "pictures/Surfaces.h"
#include "platform/window.h"

namespace Main2 {
namespace {

using Lumablit_Declarations_Test::BlitFX;
using Lumablit_Declarations_Test::BlitKeyed;
using Lumablit_Declarations_Test::BlitOpaque;

// Ties a picture's spec, whose name finds its bytes, to the global handle that holds its surface.
struct StartupPicture {
    const contract::PictureSpec* picture;
    int32_t* surface;
};

// Rows 1 to 29 of the picture set, in the order start-up makes them.
const StartupPicture kStartup[] = {
    {&contract::pic::CHR_1, &SurfCHR_1},
    {&contract::pic::CHR_2, &SurfCHR_2},
    {&contract::pic::READY0, &SurfREADY[0]},
    {&contract::pic::READY1, &SurfREADY[1]},
    {&contract::pic::HyperCOMBOBACK, &SurfHyperCOMBOBACK},
    {&contract::pic::Flash, &SurfFlash},
    {&contract::pic::Lightning, &SurfLightning},
    {&contract::pic::SICHISEI, &SurfSICHISEI},
    {&contract::pic::Nowloading, &SurfNowloading},
    {&contract::pic::HAIKEI, &SurfHAIKEI},
    {&contract::pic::Brabou, &SurfBrabou},
    {&contract::pic::TENDON, &SurfTENDON},
    {&contract::pic::TENDON2, &SurfTENDON2},
    {&contract::pic::Config, &SurfConfig},
    {&contract::pic::StageCRS, &SurfStageCRS},
    {&contract::pic::StageSelect, &SurfStageSelect},
    {&contract::pic::Kamikaze0, &SurfKamikaze0},
    {&contract::pic::Kamikaze1, &SurfKamikaze1},
    {&contract::pic::ScrollBack, &SurfScrollBack},
    {&contract::pic::HELP, &SurfHELP},
    {&contract::pic::TENDON3, &SurfTENDON3},
    {&contract::pic::Tukkomi2, &SurfTukkomi2},
    {&contract::pic::STAFF_BACK, &SurfSTAFF_BACK},
    {&contract::pic::STAFF, &SurfSTAFF},
    {&contract::pic::Coin, &SurfCoin},
    {&contract::pic::VS_Coin, &SurfVS_Coin},
    {&contract::pic::Tukkomi_VS, &SurfTukkomi_VS},
    {&contract::pic::NEW, &SurfNEW},
    {&contract::pic::Number, &SurfNumber},
};

// The first two rows: the character pictures.
constexpr size_t kCharacterPictures = 2;

// This is the menu group for SetAside and BringBack; each entry is also a kStartup row, which made
// its handle.
const StartupPicture kMenuPictures[] = {
    {&contract::pic::ScrollBack, &SurfScrollBack},   {&contract::pic::Brabou, &SurfBrabou},
    {&contract::pic::StageSelect, &SurfStageSelect}, {&contract::pic::StageCRS, &SurfStageCRS},
    {&contract::pic::Config, &SurfConfig},           {&contract::pic::HELP, &SurfHELP},
    {&contract::pic::VS_Coin, &SurfVS_Coin},
};
const StartupPicture kStaffRollPictures[] = {
    {&contract::pic::STAFF_BACK, &SurfSTAFF_BACK},
    {&contract::pic::STAFF, &SurfSTAFF},
};

template <size_t N>
void SetAside(const StartupPicture (&pictures)[N]) {
    for (const StartupPicture& p : pictures) ddDiscardSurface(*p.surface);
}

// Filled again straight from the picture's bytes: a bitmap object would take a handle and
// move every later surface's handle on.
template <size_t N>
void BringBack(const StartupPicture (&pictures)[N]) {
    for (const StartupPicture& p : pictures) {
        // Handle 0 was never made, and a surface with nonzero width still has its pixels, so a
        // second BringBack does nothing.
        if (*p.surface == 0 || ddGetWidth(*p.surface) != 0) continue;  // none, or not set aside
        const std::vector<uint8_t> bytes = PictureBytes(p.picture->name);
        ddRestoreSurface(*p.surface, bytes.data(), int32_t(bytes.size()));
    }
}

// Freed pixels go back to the system: the allocator keeps freed memory for itself otherwise.
void GiveMemoryBack() {
#if defined(__GLIBC__)
    // On other libraries this function does nothing.
    malloc_trim(0);
#endif
}

// One picture into one surface through a bitmap object; 0 when absent or refused.
int32_t MakeSurface(const char* name) {
    std::vector<uint8_t> bytes = PictureBytes(name);
    if (bytes.empty()) return 0;
    int32_t bitmap = ddCreateBitmap(bytes.data(), int32_t(bytes.size()));
    if (!bitmap) return 0;
    int32_t surface = ddCreateSurfaceFromBitmap(bitmap);
    // The bitmap is deleted once the surface has been made from it; the surface handle is returned
    // as the library gave it, 0 included.
    ddDeleteBitmap(bitmap);
    return surface;
}

// Clearing the handle makes a second Release a no-op and lets BringBack treat the surface as never
// made.
void Release(int32_t& surface) {
    if (surface) ddReleaseSurface(surface);
    surface = 0;
}

// The eight Kamikaze0 pieces of the crash sequence, with their screen x.
struct Piece {
    int sx, w, dx;
};
// These are the same strips and screen x as the diver poses of the crash sequence.
const Piece kKamikazePieces[8] = {{0, 209, 240}, {209, 231, 220}, {440, 257, 220}, {697, 89, 295},
                                  {0, 209, 220}, {209, 231, 220}, {786, 192, 220}, {978, 197, 220}};

}  // namespace

// Finds the first entry with data under name and unpacks it to exactly its recorded size; a null
// or unknown name, a failed unpack or a short result each give an empty vector.
std::vector<uint8_t> PictureBytes(const char* name) {
    if (!name) return {};
    for (int i = 0; i < kEmbeddedPictureCount; ++i) {
        const EmbeddedPicture& p = kEmbeddedPictures[i];
        if (!p.data || std::strcmp(p.name, name) != 0) continue;
        std::vector<uint8_t> out(p.size);
        uLongf len = p.size;
        if (uncompress(out.data(), &len, p.data, p.packedSize) != Z_OK || len != p.size) return {};
        return out;
    }
    return {};
}

void MakeCharacterSurfaces() {
    for (size_t i = 0; i < kCharacterPictures; ++i)
        *kStartup[i].surface = MakeSurface(kStartup[i].picture->name);
}

void MakeSceneSurfaces() {
    for (size_t i = kCharacterPictures; i < std::size(kStartup); ++i)
        *kStartup[i].surface = MakeSurface(kStartup[i].picture->name);
    // The staff-roll pictures are emptied right after they are made and stay empty until a
    // BringBack of that group.
    SetAside(kStaffRollPictures);
}

void BuildSheets() {
    SurfTukkomiSheet = ddCreateSurface(640, 512);
    SurfCharSheet = ddCreateSurface(1280, 1280);
    // A sheet that could not be made gets nothing: handle 0 as a destination is the back surface.
    if (SurfTukkomiSheet) {
        BlitOpaque(SurfTukkomi_VS, SurfTukkomiSheet, 0, 0, 640, 192, 0, 0);
        // The first 192 rows are copied straight; below them, from y 256, each 32 x 64 cell is
        // mirrored in place. For example, source row 1 at y 64 lands at y 320.
        for (int row = 0; row < 3; ++row)
            for (int x = 0; x <= 640; x += 32)
                BlitFX(SurfTukkomi_VS, SurfTukkomiSheet, x, 64 * row, 32, 64, 32, 64, x,
                       256 + 64 * row, 1);
        ddSetColorKey(SurfTukkomiSheet, ddColor(0xB860));
    }
    if (SurfCharSheet) {
        // Bands 3, 2, 1, 0 of CHR_1: mirrored strips 128 rows below each copied band.
        for (int band = 3; band >= 0; --band) {
            // Band 2, for example, comes from CHR_1 rows 256 to 383, lands at y 512, and its
            // mirrored cells go to y 640; the four bands fill all 1280 rows.
            const int src = 128 * band, dst = 256 * band;
            for (int x = 0; x <= 1280; x += 32)
                BlitFX(SurfCHR_1, SurfCharSheet, x, src, 32, 128, 32, 128, x, dst + 128, 1);
            BlitOpaque(SurfCHR_1, SurfCharSheet, 0, src, 1280, 128, 0, dst);
        }
        ddSetColorKey(SurfCharSheet, ddColor(0x505400));
    }
    // The sources are released even when a sheet could not be made.
    Release(SurfTukkomi_VS);
    Release(SurfCHR_1);
}

void MakeTitleSurfaces() {
    for (int i = 0; i < 8; ++i) SurfTitle[i] = MakeSurface(contract::pic::TitleBMP[i].name);
}

void ReleaseTitleSurfaces() {
    for (int32_t& s : SurfTitle) Release(s);
}

void MakeOpeningSurfaces() {
    for (int i = 0; i < 5; ++i) SurfTamberlyn[i] = MakeSurface(contract::pic::Tamberlyn[i].name);
    SurfTukkomi = MakeSurface(contract::pic::Tukkomi.name);
}

void ReleaseOpeningSurfaces() {
    Release(SurfTukkomi);
    for (int32_t& s : SurfTamberlyn) Release(s);
    // Under glibc, the memory freed by the opening pictures is handed back here.
    GiveMemoryBack();
}

void SetAside(OneScreen screen) {
    // Any value other than Menus selects the staff-roll group.
    if (screen == OneScreen::Menus) SetAside(kMenuPictures);
    else SetAside(kStaffRollPictures);
    GiveMemoryBack();
}

void BringBack(OneScreen screen) {
    if (screen == OneScreen::Menus) BringBack(kMenuPictures);
    else BringBack(kStaffRollPictures);
}

// The loading notice stays on screen, because WarmUpSurfaces afterwards draws only onto the back
// surface without presenting.
void ShowNowLoading() {
    ddFillRect(0, 0, 0, kScreenWidth, kScreenHeight, ddColor(0));
    BlitOpaque(SurfNowloading, 0, 0, 0, 181, 20, 440, 440);
    ddUpdateWindow(0);
    DoEvents();
}

void WarmUpSurfaces() {
    ShowNowLoading();
    // Each picture that the match and its super sequences use is drawn whole onto the back
    // surface, twice; nothing is presented, so the loading notice stays visible.
    for (int pass = 0; pass < 2; ++pass) {
        BlitKeyed(SurfCharSheet, 0, 0, 0, 1280, 1280, 0, 0);
        BlitKeyed(SurfSICHISEI, 0, 0, 0, 723, 180, 0, 0);
        BlitOpaque(SurfHyperCOMBOBACK, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
        BlitKeyed(SurfLightning, 0, 0, 0, 854, 480, 0, 0);
        BlitKeyed(SurfFlash, 0, 0, 0, 2560, 480, 0, 0);
        BlitKeyed(SurfREADY[0], 0, 0, 0, 640, 209, 0, 0);
        BlitKeyed(SurfREADY[1], 0, 0, 0, 260, 209, 0, 0);
        BlitKeyed(SurfTENDON2, 0, 0, 0, 768, 384, 0, 0);
        BlitKeyed(SurfTENDON, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
        for (const Piece& p : kKamikazePieces)
            BlitOpaque(SurfKamikaze0, 0, p.sx, 0, p.w, 237, p.dx, 122);
        BlitOpaque(SurfKamikaze1, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
    }
}

}  // namespace Main2
