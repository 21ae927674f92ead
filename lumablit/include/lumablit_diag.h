/* Diagnostics of the graphics library for soak runs and tests; the game does not use them. */
#ifndef LUMABLIT_DIAG_H
#define LUMABLIT_DIAG_H

#include "lumablit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Objects alive in the handle table: surfaces, palettes, device contexts. */
LUMABLIT_API int32_t lumablitLiveObjects(void);
/* Whole frames copied into the primary surface since the library was loaded: presenting
 * leaves the pixels where they are until the primary is read or drawn on, or until the
 * presented surface changes in a way that does not overwrite a rectangle of it whole. */
LUMABLIT_API int32_t lumablitPrimaryCopies(void);
/* Handle look-ups since the library was loaded (each surface, palette, bitmap or context
 * named in a call is one, or more when the call looks it up again). */
LUMABLIT_API int32_t lumablitHandleLookups(void);
/* What the display device shows now, as RGB triples row by row: the last frame through the
 * palette it is shown with (darker for a calmed flash), or the picture of ddShowPicture. Sizes
 * and result as ddGetFrame. */
LUMABLIT_API int32_t lumablitShownFrame(uint8_t* rgb, int32_t capacity, int32_t* width,
                                        int32_t* height);

#ifdef __cplusplus
}
#endif

#endif
