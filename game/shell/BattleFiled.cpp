// The window BattleFiled: its activation runs the game; GameMain is start-up and the
// top-level loop.
#include "shell/BattleFiled.h"

#include <exception>

#include "common/ProgramDir.h"
#include "common/Screen.h"
#include "common/SuperModule.h"
#include "lumablit.h"
#include "match/Match.h"
#include "match/TitleMenu.h"
#include "pictures/Pictures.h"
#include "platform/lifecycle.h"
#include "shell/Controls.h"
#include "shell/MenuKeys.h"
#include "shell/Modules.h"
#include "shell/OptionMarkers.h"
#include "shell/PrepareFighters.h"
#include "shell/Settings.h"
#include "shell/SideScreens.h"
#include "sound/Echowave.h"
#include "sound/SoundBank.h"
#include "state/MatchState.h"

namespace Main2 {
using namespace Main_Module;

namespace {

// A step that fails is skipped; start-up and the loop go on with the next one. Only errors
// are caught: anything else (the platform unwinding a stopped run) passes through.
template <typename Step>
void Guarded(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

void Caption(const char* text) {
    SetLabel1Caption(text);
    DoEvents();
}

// Set once Config.UAC has been read: closing the window before that must not overwrite the
// player's file with the defaults.
bool gSettingsRead = false;

void Form_Activate() { GameMain(); }

// Closing the window keeps what was set on the options page.
void Form_Unload() {
    if (gSettingsRead) WriteSettings();
}

}  // namespace

void GameMain() {
    gSettingsRead = false;
    ConnectModules();
    Guarded([] { ddSetBitDepth(8); });
    Guarded([] { SUPER_MODULE::HideCursor(True); });
    const int32_t hwnd = BattleFiledHwnd();
    if (ddInit(hwnd, kScreenWidth, kScreenHeight, 5) == 0) return;

    Guarded([] { ddSetPalette(0, ddCreatePaletteFromFile(ProgramFile("pal.bmp").c_str())); });
    Guarded([hwnd] {
        DoEvents();
        EnableWindow(hwnd, true);
    });
    Guarded([hwnd] { Echowave::SoundInit(hwnd); });
    Guarded([] {
        ReadSettings();
        gSettingsRead = true;
    });
    Guarded([] { PlayerModule::SetKeyLayout(); });
    Guarded([] {
        Main_Module::MusicMarkerX = 210;
        Main_Module::MusicMarkerW = 90;
        PlaceOptionMarkers();
        PlaceMusicMarker();
        PlaceStageCursor();
    });
    Guarded([] {
        const float first[4] = {350, 50, 200, 550};
        for (int i = 0; i < 4; ++i) Main_Module::SceneryX[i] = first[i];
        for (int i = 4; i < 8; ++i) Main_Module::SceneryX[i] = SceneryX[i - 4] + 300;
    });
    Guarded([] {
        Caption("WAVEファイル初期化中･･･");
        LoadSounds(ProgramDirectory());
    });
    Guarded([] {
        Caption("画像データ初期化中･･･");
        MakeCharacterSurfaces();
    });
    Guarded([] {
        Caption("DirectXのイニシャライズ");
        MakeSceneSurfaces();
    });
    Guarded([] {
        Caption("キャラクター初期化中･･･");
        BuildSheets();
    });
    Guarded([] { Caption("CGデータ初期化中･･･"); });
    Guarded([] {
        Caption("起動しまっす");
        SetLabel1Visible(false);
    });
    Guarded([] { Opening(); });

    for (;;) {
        Guarded([] {
            MakeTitleSurfaces();
            BringBack(OneScreen::Menus);
        });
        if (IsTrue(MusicOn)) Guarded([] { PlaySoundLooping(kMusicTitle); });
        Guarded([] { TitleMenu(); });
        if (IsTrue(QuitRequested)) return;
        Guarded([] {
            StopSound(kMusicTitle);
            ReleaseTitleSurfaces();
            SetAside(OneScreen::Menus);
        });
        Guarded([] { PrepareFighters(); });
        Guarded([] { RunMatch(); });
        Guarded([] {
            StopSound(kMusicBattle);
            StopSound(kMusicCourse);
        });
    }
}

void CloseProgram() {
    ddQuit();
    Echowave::SoundTerm();
    PlatformClose();
}

const BattleFiledEvents& BattleFiledHandlers() {
    static const BattleFiledEvents events = [] {
        BattleFiledEvents e;
        e.Form_Activate = &Form_Activate;
        e.Form_KeyDown = &Form_KeyDown;
        e.Form_MouseDown = &Form_MouseDown;
        e.Form_MouseUp = &Form_MouseUp;
        e.PLAYER3_Timer = &PLAYER3_Timer;
        e.Form_Unload = &Form_Unload;
        return e;
    }();
    return events;
}

}  // namespace Main2
