/* Diagnostics of the graphics library for soak runs and tests; the game does not use them. */
#ifndef LUMABLIT_DIAG_H
#define LUMABLIT_DIAG_H

#include "lumablit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Objects alive in the handle table: surfaces, palettes, device contexts. */
LUMABLIT_API int32_t lumablitLiveObjects(void);

#ifdef __cplusplus
}
#endif

#endif
