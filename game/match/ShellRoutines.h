// Routines of the game shell that the match and the title screen start; the shell fills them
// in at start-up.
#pragma once

#include "common/Routines.h"

namespace Main_Module {

// PollJoystick: the joystick into fighter 3, once per frame. StaffRoll: after the eighth
// course stage. PlaceStageCursor: after StageChoice changed. WriteSettings: Config.UAC, on
// quitting.
#define SHELL_ROUTINES(X)     \
    X(void, PollJoystick)     \
    X(void, StaffRoll)        \
    X(void, PlaceStageCursor) \
    X(bool, WriteSettings)
ROUTINE_TABLE(ShellRoutineTable, ShellRoutines, SHELL_ROUTINES);

}  // namespace Main_Module
