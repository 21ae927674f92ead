/*
 * Gives every module's global state one table entry holding its name, a reset and a dump.
 * ResetAllModules runs the resets in table order and then ConnectModules, which fills the routine
 * tables that lower modules call back through. ConnectModules stops the program if any entry is
 * still unfilled. DumpAllState walks the same table, writing each module into one shared StateJson
 * and returning its text.
 */
#include "shell/Modules.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "coin/VSCoin.h"
#include "common/Random.h"
#include "common/StateDump.h"
#include "common/SuperModule.h"
#include "cpu/CpuMode.h"
#include "fighters/FighterRecord.h"
#include "fighters/ScreenEffects.h"
#include "match/DrawBattlefield.h"
#include "match/ShellRoutines.h"
#include "match/SuperEffects.h"
#include "match/TitleMenu.h"
#include "pictures/Surfaces.h"
#include "shell/Controls.h"
#include "shell/OptionMarkers.h"
#include "shell/Settings.h"
#include "shell/SideScreens.h"
#include "shell/StageBuilder.h"
#include "sound/Echowave.h"
#include "sound/SoundBank.h"
#include "state/CoinState.h"
#include "state/ControlsState.h"
#include "state/CpuState.h"
#include "state/MatchState.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

namespace Main2 {
namespace {

// One row of kModules: the name and the two routines that reset or dump a single global.
struct Module {
    const char* name;
    void (*reset)();
    void (*dump)(StateJson& out);
};

// The template argument is a reference to the global itself, so each instantiation is tied to one
// variable and fits a plain function pointer with no captured state.
template <auto& state>
void Fresh() {
    // Replaces the global with a value-initialized object of its own type.
    state = std::remove_reference_t<decltype(state)>{};
}

template <auto& state>
void Dump(StateJson& out) {
    state.Dump(out);
}

// constexpr, so kModules is built from function-pointer constants with no start-up code.
template <auto& state>
constexpr Module Entry(const char* name) {
    return {name, &Fresh<state>, &Dump<state>};
}

// The sound device goes with its state.
void FreshSound() {
    // The device is shut down while its state still describes it, before that state is replaced.
    Echowave::SoundTerm();
    Fresh<Echowave::Sound>();
}

// In the order they are put back; the dump sorts its names.
const Module kModules[] = {
    Entry<Main_Module::Settings>("Main_Module.Settings"),
    Entry<Main_Module::Menu>("Main_Module.Menu"),
    Entry<Main_Module::Markers>("Main_Module.Markers"),
    Entry<Main_Module::Match>("Main_Module.Match"),
    Entry<Main_Module::Title>("Main_Module.Title"),
    Entry<Main_Module::Random>("Main_Module.Random"),
    Entry<Main_Module::SoundBank>("Main_Module.SoundBank"),
    {"Echowave", &FreshSound, &Dump<Echowave::Sound>},
    Entry<SUPER_MODULE::Cursor>("SUPER_MODULE"),
    Entry<Main2::Surfaces>("Main2.Surfaces"),
    Entry<Main2::MouseFighter>("Main2.MouseFighter"),
    Entry<PlayerModule::KeyTables>("PlayerModule.KeyTables"),
    Entry<PlayerModule::Record>("PlayerModule.Record"),
    Entry<CPU_MODE::Cpu>("CPU_MODE"),
    Entry<VSCoin::Coins>("VSCoin"),
};

}  // namespace

std::vector<std::string> UnfilledRoutines() {
    std::vector<std::string> missing;
    // Gathers the unfilled entries of the four tables, in this order, into one list.
    for (const auto& table :
         {PlayerModule::ScreenEffects.Missing(), Main_Module::ShellRoutines.Missing(),
          CPU_MODE::CpuRoutines.Missing(), VSCoin::CoinRoutines.Missing()})
        missing.insert(missing.end(), table.begin(), table.end());
    return missing;
}

void ConnectModules() {
    PlayerModule::ScreenEffects = {
        .FlashFrame = &Main_Module::FlashFrame,
        .HyperSequence = &Main_Module::HyperSequence,
        .SichiseiSequence = &Main_Module::SichiseiSequence,
        .KamikazeSequence = &Main_Module::KamikazeSequence,
        .TendonSequence = &Main_Module::TendonSequence,
    };
    Main_Module::ShellRoutines = {
        .PollJoystick = &PollJoystick,
        .StaffRoll = &StaffRoll,
        .PlaceStageCursor = &PlaceStageCursor,
        .WriteSettings = &WriteSettings,
    };
    // Only this entry is assigned, so the table's other entries keep whatever they held; the check
    // below still catches any left unfilled.
    CPU_MODE::CpuRoutines.BuildStage = &BuildStage;
    VSCoin::CoinRoutines.DrawBattlefield = &Main_Module::DrawBattlefield;
    // Checked only after every table is assigned, so a single run reports all missing entries at
    // once.
    const std::vector<std::string> missing = UnfilledRoutines();
    if (missing.empty()) return;
    for (const std::string& entry : missing)
        std::fprintf(stderr, "aerotussle: routine %s not filled in at start-up\n", entry.c_str());
    std::abort();
}

void ResetAllModules() {
    for (const Module& m : kModules) m.reset();
    // Runs last, so the routine tables are filled again once every state is back at its start
    // values.
    ConnectModules();
}

std::string DumpAllState() {
    StateJson out;
    // Every module writes into the same object, so the text holds one flat object for all modules.
    for (const Module& m : kModules) m.dump(out);
    return out.Text();
}

}  // namespace Main2
