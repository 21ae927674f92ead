// Routines of the game shell that the match and the title screen start; the shell fills them
// in at start-up. Until then each does nothing.
#pragma once

namespace Main_Module {

struct ShellRoutineTable {
    void (*PollJoystick)() = [] {};                  // joystick into fighter 3, once per frame
    void (*StaffRoll)() = [] {};                     // after the eighth course stage
    void (*PlaceStageCursor)() = [] {};              // after StageChoice changed
    bool (*WriteSettings)() = [] { return false; };  // Config.UAC, on quitting
};
inline ShellRoutineTable ShellRoutines;

}  // namespace Main_Module
