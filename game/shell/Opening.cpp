/*
 * Plays the opening animation: 80 frames on a black screen, each followed by a wait of two frame
 * delays. A sprite slides in from the right edge and then steps through further cells, and a run
 * of pictures ends on a still one. Holding Ctrl skips the animation, whether at the start or
 * part-way through. The menus are set aside and the opening's surfaces are made only for the
 * animation's length.
 */
#include "common/KeyState.h"
#include "common/Screen.h"
#include "common/SuperModule.h"
#include "lumablit.h"
#include "pictures/BlitHelpers.h"
#include "pictures/Pictures.h"
#include "pictures/Surfaces.h"
#include "shell/SideScreens.h"
#include "state/SettingsState.h"

namespace Main2 {
using namespace Lumablit_Declarations_Test;

namespace {

// Cell n is the 64 by 64 piece at offset 64*n in SurfTukkomi, drawn at row 400.
void DrawCell(int cell, int x) { BlitKeyed(SurfTukkomi, 0, 0, 64 * cell, 64, 64, x, 400); }
}  // namespace

void Opening() {
    if (KeyHeld(vk::Ctrl)) return;
    SetAside(OneScreen::Menus);  // the title screen after the opening brings them back
    MakeOpeningSurfaces();

    // Moves 4 px per frame for frames 0 to 39: drawn first at kScreenWidth, it comes to rest at
    // kScreenWidth - 160 from frame 40 on.
    int x = kScreenWidth;
    int cell = 0;
    bool step = false;
    for (int t = 0; t < 80; ++t) {
        if (KeyHeld(vk::Ctrl)) break;
        ddFillRect(0, 0, 0, kScreenWidth, kScreenHeight, ddColor(0));
        step = !step;
        if (t < 40) DrawCell(step ? 0 : 1, x);
        // Even frames 40 to 60 pick cells 2 to 12 (frame 46 gives 2 + 3 = 5). Odd frames keep the
        // previous cell.
        if (t >= 40 && t <= 60 && t % 2 == 0) cell = 2 + (t - 40) / 2;
        if (t == 52) SUPER_MODULE::WaitMs(700);
        if (t == 54) SUPER_MODULE::WaitMs(900);
        // Frames 54 to 57 show pictures 1 to 4; picture 0 stays from frame 58 on.
        if (t >= 54 && t <= 57) BlitOpaque(SurfTamberlyn[t - 53], 0, 0, 0, 613, 420, 20, 0);
        if (t >= 58) BlitOpaque(SurfTamberlyn[0], 0, 0, 0, 613, 420, 20, 0);
        if (t >= 40) DrawCell(cell, x);
        if (t < 40) x -= 4;
        SUPER_MODULE::WaitMs(2 * Main_Module::FrameDelay);
        // Keys pressed to skip the opening must not act on the hidden title menu.
        DropKeyEvents();
        DoEvents();
        ddUpdateWindow(0);
    }
    // Runs again after a Ctrl break, which leaves the loop before the per-frame drop.
    DropKeyEvents();

    ReleaseOpeningSurfaces();
}

}  // namespace Main2
