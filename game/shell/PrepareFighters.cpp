// The match set-up of the top-level loop: stock, gauges and start places of the fighters.
#include "shell/PrepareFighters.h"

#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "fighters/SuperMoves.h"
#include "state/MatchState.h"
#include "state/SettingsState.h"

namespace Main2 {

void PrepareFighters() {
    using namespace PlayerModule;
    using namespace Main_Module;
    PlayerModule::Out[2] = True;
    PlayerModule::Out[3] = True;
    Main_Module::FightersOut = 0;
    // A super still on in a slot of the last match must not hide the stage's foreground in a
    // match without that slot (the slots in play are cleared by LoseLife).
    for (int i = PlayerCountIdx + 1; i < kSlots; ++i) EndSuper(i);
    for (int i = 0; i <= PlayerCountIdx && i < kSlots; ++i) {
        PlayerModule::GaugeFullSounded[i] = False;
        PlayerModule::Gauge[i] = 0;
        PlayerModule::Out[i] = False;
        PlayerModule::BeamX[i] = 0;
        Main_Module::SuperInProgress = False;
        PlayerModule::Stock[i] = static_cast<int16_t>(StockSetting + 1);
        LoseLife(i);
    }
}

}  // namespace Main2
