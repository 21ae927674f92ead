// The routine tables a lower floor owns: filled at start-up, loud when not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coin/VSCoin.h"
#include "cpu/CpuMode.h"
#include "fighters/ScreenEffects.h"
#include "match/ShellRoutines.h"
#include "shell/Modules.h"

TEST(RoutineTables, StartUpFillsEveryEntry) {
    // Empties all four tables, so the count covers every entry: 11 in all, and the shell table's
    // share is the 4 named below.
    Main_Module::ShellRoutines = {};
    PlayerModule::ScreenEffects = {};
    CPU_MODE::CpuRoutines = {};
    VSCoin::CoinRoutines = {};
    EXPECT_EQ(Main2::UnfilledRoutines().size(), 11u);
    Main2::ConnectModules();
    EXPECT_TRUE(Main2::UnfilledRoutines().empty());
}

TEST(RoutineTables, UnfilledEntriesAreNamed) {
    const Main_Module::ShellRoutineTable fresh{};
    EXPECT_EQ(fresh.Missing(),
              (std::vector<std::string>{"ShellRoutines.PollJoystick", "ShellRoutines.StaffRoll",
                                        "ShellRoutines.PlaceStageCursor",
                                        "ShellRoutines.WriteSettings"}));
    Main_Module::ShellRoutineTable filled{};
    // Filling one entry removes just its name, leaving 3.
    filled.StaffRoll = [] {};
    EXPECT_EQ(filled.Missing().size(), 3u);
}

TEST(RoutineTablesDeathTest, CallingAnUnfilledEntryStopsWithItsName) {
    // The threadsafe style runs the dying call in a freshly started copy of the test binary
    // instead of a plain fork of the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const PlayerModule::ScreenEffectRoutines fresh{};
    EXPECT_DEATH(fresh.TendonSequence(2),
                 "routine ScreenEffects.TendonSequence called before start-up filled it in");
}
