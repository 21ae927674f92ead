/*
 * Runs the title screen. TitleMenu loops once per frame, polling the joystick through the shell
 * routines and drawing with DrawMenu, until a quit or a start is requested. DrawMenu scrolls the
 * backdrop, then uses the shared menu flags and MenuPage to draw the entry overlay, the stage
 * select, the options page or the title page. After a start, TitleMenu clears the entries, readies
 * the match pictures and may swap characters for the stage.
 */
#include "match/TitleMenu.h"

#include "common/Screen.h"
#include "common/SuperModule.h"
#include "fighters/Characters.h"
#include "fighters/FighterRecord.h"
#include "lumablit.h"
#include "match/ShellRoutines.h"
#include "pictures/BlitHelpers.h"
#include "pictures/Pictures.h"
#include "pictures/Surfaces.h"
#include "platform/window.h"
#include "sound/Echowave.h"
#include "sound/SoundBank.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"
#include "state/Stages.h"

namespace Main_Module {
using namespace Main2;
using namespace Lumablit_Declarations_Test;
using PlayerModule::Character;
using PlayerModule::Entered;

namespace {

// Source corner, size and screen place of one picture piece; the options highlights use y for the
// item number instead.
struct Rect {
    int x, y, w, h, dx, dy;
};

// Copies of the options picture's own top-left corner mark the cursor and the values.
void ConfigCorner(int w, int h, double dx, double dy) {
    BlitOpaque(SurfConfig, 0, 0, 0, w, h, dx, dy);
}

void DrawOptions() {
    BlitOpaque(SurfConfig, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
    // OptionBlink flips between 0 and 1 at the end of each call, so the highlight shows on every
    // other frame.
    if (OptionBlink >= 1) {
        static constexpr Rect kHighlight[] = {
            {0, 0, 150, 40, 60, 65},  {0, 1, 150, 35, 0, 121},  {0, 1, 150, 35, 70, 121},
            {0, 2, 155, 60, 57, 170}, {0, 3, 150, 40, 60, 225}, {0, 4, 150, 50, 0, 270},
            {0, 4, 150, 50, 70, 270}, {0, 5, 150, 50, 70, 320}, {0, 6, 150, 50, 70, 380},
        };
        for (const Rect& r : kHighlight)  // y holds the item here
            if (r.y == OptionItem) ConfigCorner(r.w, r.h, r.dx, r.dy);
    }
    ConfigCorner(StockMarkerW, 32, StockMarkerX, 70);
    ConfigCorner(GaugeMarkerW, 32, GaugeMarkerX - 3, 121);
    ConfigCorner(SpeedMarkerW, 32, SpeedMarkerX, 175);
    ConfigCorner(MusicMarkerW, 32, MusicMarkerX, 230);
    if (IsTrue(AltKeyLayout)) {
        ConfigCorner(150, 50, 450, 270);
        ConfigCorner(150, 50, 400, 270);
    } else {
        ConfigCorner(160, 50, 225, 270);
        ConfigCorner(160, 50, 235, 270);
    }
    // This page waits and pumps events itself, and TitleMenu then waits another FrameDelay after
    // DrawMenu returns.
    SUPER_MODULE::WaitMs(FrameDelay);
    DoEvents();
    OptionBlink = OptionBlink >= 1 ? 0 : OptionBlink + 1;
    ddUpdateWindow(0);
}

void DrawTitlePage() {
    if (MenuPage != kModeChoice && MenuPage != kPlayerCount)
        BlitKeyed(SurfTitle[0], 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
    if (MenuPage == kModeChoice) BlitKeyed(SurfVS_Coin, 0, 0, 0, 420, 195, 220, 250);
    if (MenuPage == kPlayerCount) BlitKeyed(SurfTitle[7], 0, 0, 0, 309, 195, 250, 255);
    // TitleMenu sets 1 before the first frame, so the logo runs 2, 3, 4, 5, 1 and round again.
    TitleFrame = TitleFrame == 5 ? 1 : TitleFrame + 1;
    if (TitleFrame >= 1 && TitleFrame <= 5)
        BlitKeyed(SurfTitle[TitleFrame], 0, 0, 0, 560, 291, 75, 0);
    BlitKeyed(SurfTitle[6], 0, 0, 0, 32, 32, 195, MenuCursorY);
    static constexpr Rect kFighters[] = {
        {160, 128, 32, 64, 40, 210}, {320, 0, 32, 64, 600, 80},    {128, 256, 32, 64, 480, 250},
        {448, 0, 32, 64, 130, 340},  {672, 0, 32, 64, 10, 10},     {640, 128, 32, 64, 600, 250},
        {572, 192, 32, 64, 40, 400}, {1056, 64, 32, 64, 480, 310}, {768, 320, 32, 64, 600, 380},
    };
    for (const Rect& r : kFighters) BlitKeyed(SurfCharSheet, 0, r.x, r.y, r.w, r.h, r.dx, r.dy);
}

void DrawEntryMarks() {
    struct Mark {
        int slot, srcY, y;
    };
    // The marks are listed by source row, so slot 3's mark sits at y 416, below slot 2's at 352.
    static constexpr Mark kMarks[] = {{0, 0, 224}, {1, 64, 288}, {3, 128, 416}, {2, 192, 352}};
    for (const Mark& m : kMarks)
        if (IsTrue(Entered[m.slot])) BlitKeyed(SurfCHR_2, 0, 512, m.srcY, 64, 64, 573, m.y);
}

}  // namespace

void DrawMenu() {
    BlitOpaque(SurfScrollBack, 0, ScrollX, ScrollY, kScreenWidth, kScreenHeight, 0, 0);
    // The source corner moves 2 pixels up and left per frame from 64 to 0, then jumps back, giving
    // 32 frames per cycle; ScrollY follows ScrollX.
    if (ScrollX != 0) {
        ScrollX -= 2;
        ScrollY -= 2;
    } else {
        ScrollX = 64;
        ScrollY = 64;
    }

    if (IsTrue(EntryOn)) {
        BlitKeyed(SurfBrabou, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
        if (!IsTrue(CpuMode)) DrawEntryMarks();
    } else if (IsTrue(StageSelectOn)) {
        BlitKeyed(SurfStageSelect, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
        BlitKeyed(SurfStageCRS, 0, 0, 0, 220, 170, StageCursorX, StageCursorY);
    } else {
        switch (MenuPage) {
            // These two pages only switch page and return before presenting; the next frame draws
            // the new page.
            case kCloseOptions: MenuPage = kMainMenu; return;
            case kOpenOptions: MenuPage = kOptions; return;
            case kOptions: DrawOptions(); return;
            default: DrawTitlePage(); break;
        }
    }
    // The help picture is laid over whichever overlay or page was just drawn.
    if (MenuPage == kHelp) BlitOpaque(SurfHELP, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
    ddUpdateWindow(0);
}

void TitleMenu() {
    TitleFrame = 1;
    MenuCursorY = kMenuRow1;
    for (;;) {
        if (IsTrue(QuitRequested)) {
            WipeToBlack(0, 5, 30);
            // The settings are written before the display and the sounds shut down.
            ShellRoutines.WriteSettings();
            ddQuit();
            FreeSounds();
            Echowave::SoundTerm();
            return;
        }
        if (IsTrue(StartRequest)) break;
        ShellRoutines.PollJoystick();
        DrawMenu();
        SUPER_MODULE::WaitMs(FrameDelay);
        DoEvents();
    }

    if (MenuPage == kCourseEntry) MenuPage = kModeChoice;
    for (Flag& e : Entered) e = False;
    // The first start draws every match picture once behind the loading notice; later starts only
    // show the notice.
    if (!IsTrue(WarmedUp)) {
        WarmUpSurfaces();
        WarmedUp = True;
    } else {
        ShowNowLoading();
    }
    if (IsTrue(BattleMode) && StageNumber == kStageNightSky) {
        for (uint8_t& c : Character)
            if (const auto standIn = PlayerModule::Traits(c).groundlessStandIn)
                c = PlayerModule::CharacterNumber(*standIn);
    }
}

}  // namespace Main_Module
