/*
 * Runs the staff roll: 16 credit pieces and 7 closing pieces from SurfSTAFF scroll up over black,
 * covered by the SurfSTAFF_BACK frame. They move 4 px per frame, or 8 px with no wait while Ctrl
 * is held. The title music is restarted if music is on and stopped at the end. The roll ends once
 * the last credit has risen past kEndY, and the screen is then set aside.
 */
#include "common/KeyState.h"
#include "common/Screen.h"
#include "common/SuperModule.h"
#include "lumablit.h"
#include "pictures/BlitHelpers.h"
#include "pictures/Pictures.h"
#include "pictures/Surfaces.h"
#include "shell/SideScreens.h"
#include "sound/SoundBank.h"
#include "state/SettingsState.h"

namespace Main2 {
using namespace Lumablit_Declarations_Test;

namespace {

// startY is the piece's first screen y. srcY, w and h locate it in SurfSTAFF, and screenX is where
// it is drawn.
struct Credit {
    int16_t startY;
    int16_t srcY, w, h, screenX;
};

constexpr Credit kCredits[16] = {
    {460, 0, 274, 54, 175},     {590, 50, 300, 89, 180},   {790, 138, 270, 58, 190},
    {900, 194, 286, 95, 190},   {1030, 50, 300, 89, 180},  {1230, 797, 315, 64, 165},
    {1340, 861, 266, 106, 170}, {1560, 347, 228, 81, 180}, {1670, 428, 372, 109, 150},
    {1810, 50, 300, 89, 180},   {2000, 537, 268, 68, 180}, {2110, 605, 288, 192, 180},
    {2430, 289, 267, 58, 190},  {2540, 194, 300, 95, 190}, {2760, 967, 338, 62, 170},
    {2870, 1029, 436, 56, 130},
};

// The closing pieces follow the last credit at fixed offsets (startY holds the offset).
constexpr Credit kClosing[7] = {
    {110, 1085, 436, 63, 160},  {440, 1148, 436, 65, 155}, {550, 1213, 436, 70, 155},
    {770, 1283, 436, 67, 155},  {980, 1360, 436, 80, 155}, {1350, 1438, 436, 90, 125},
    {1500, 1528, 436, 86, 125},
};

// At 4 px per frame the last credit, starting at 2870, passes -1636 after 1127 frames, since 2870
// - 4*1127 = -1638. Its lowest closing piece is then at -138, with height 86, above the screen.
constexpr int16_t kEndY = -1636;

void DrawPiece(const Credit& c, int y) {
    BlitKeyed(SurfSTAFF, 0, 0, c.srcY, c.w, c.h, c.screenX, y);
}

}  // namespace

void StaffRoll() {
    BringBack(OneScreen::StaffRoll);
    int16_t y[16];
    for (int k = 0; k < 16; ++k) y[k] = kCredits[k].startY;

    // Stopped first, so with music off nothing keeps playing from before.
    Main_Module::StopSound(Main_Module::kMusicTitle);
    if (IsTrue(Main_Module::MusicOn)) Main_Module::PlaySoundLooping(Main_Module::kMusicTitle);

    for (;;) {
        // Each credit keeps its own y, so their gaps stay as listed in kCredits.
        for (int16_t& yk : y) yk = static_cast<int16_t>(yk - (KeyHeld(vk::Ctrl) ? 8 : 4));
        ddFillRect(0, 0, 0, kScreenWidth, kScreenHeight, ddColor(0));
        for (int k = 0; k < 16; ++k) DrawPiece(kCredits[k], y[k]);
        // Closing pieces follow the last credit, so they need no y of their own.
        for (const Credit& c : kClosing) DrawPiece(c, y[15] + c.startY);
        // Checked after drawing but before the window update, so the frame that crosses kEndY is
        // never presented.
        if (y[15] < kEndY) break;
        // Drawn after the pieces, so this keyed frame covers them wherever it is opaque.
        BlitKeyed(SurfSTAFF_BACK, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
        if (!KeyHeld(vk::Ctrl)) SUPER_MODULE::WaitMs(Main_Module::FrameDelay);
        ddUpdateWindow(0);
    }

    Main_Module::StopSound(Main_Module::kMusicTitle);
    SetAside(OneScreen::StaffRoll);
    // No key handler ran during the roll: keys pressed to skip it are not for the next screen.
    DropKeyEvents();
}

}  // namespace Main2
