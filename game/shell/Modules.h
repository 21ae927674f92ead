// The game's modules in one table: putting them back to their program-start state, joining
// the floors that start routines above their own, and the headless state dump.
#pragma once

#include <string>
#include <vector>

namespace Main2 {

// Every module's state to its program-start values (the random generator included), the
// sound device closed, and every routine table a lower floor owns filled in.
void ResetAllModules();
// The routine tables only: the fighters' screen effects, the match's shell routines, the
// course's stage builder, the coin banner's renderer. Stops the program, naming them, when an
// entry is left unfilled.
void ConnectModules();
// The entries of those tables still unfilled, as "Table.Entry".
std::vector<std::string> UnfilledRoutines();
// Every global of every module, as one flat JSON object.
std::string DumpAllState();

}  // namespace Main2
