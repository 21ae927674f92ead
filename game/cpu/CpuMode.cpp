// Computer course and stage creature: the routines the match calls; their state stays at its
// start values for now.
#include "cpu/CpuMode.h"

namespace CPU_MODE {

void CourseSetup() {}
void SteerComputers() {}

}  // namespace CPU_MODE
