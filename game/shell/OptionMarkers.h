// Markers of the options page and the stage-select cursor: screen positions kept in step with
// the settings and StageChoice.
#pragma once

#include "state/MenuState.h"

namespace Main2 {
// Markers from the settings; a value off its table leaves its marker. On the music item it
// also starts or stops the title music.
void PlaceOptionMarkers();
// The music marker alone from MusicOn, with no sound started or stopped (start-up).
void PlaceMusicMarker();
void PlaceStageCursor();
}  // namespace Main2
