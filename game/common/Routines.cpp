/*
 * Reports an entry of a routine table that was called before start-up filled it in, then aborts.
 */
#include "common/Routines.h"

#include <cstdio>
#include <cstdlib>

namespace Main2 {

void UnfilledRoutineCalled(const char* table, const char* name) {
    std::fprintf(stderr, "aerotussle: routine %s.%s called before start-up filled it in\n", table,
                 name);
    std::abort();
}

}  // namespace Main2
