// Computer opponents and the stage creature (module CPU_MODE): the routines the match calls.
#pragma once

#include "common/Routines.h"
#include "state/CpuState.h"

namespace CPU_MODE {

void CourseSetup();
void SteerComputers();
// The dive onto the player and the flight away from it; called by SteerComputers.
void ChaseStep(int i);
void EvadeStep(int i);
void CreatureStep();
void CreatureStruckStep();

// The shell's stage builder, which each course stage starts; filled in at start-up.
#define CPU_ROUTINES(X) X(void, BuildStage)
ROUTINE_TABLE(CpuRoutineTable, CpuRoutines, CPU_ROUTINES);

}  // namespace CPU_MODE
