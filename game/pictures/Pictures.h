// Making the surfaces of the picture set, the two built sprite sheets and the now-loading screens.
#pragma once

#include <cstdint>
#include <vector>

namespace Main2 {

// The unpacked bitmap file of an embedded picture ("CHR_1", "READY0", "TitleBMP3"...);
// empty when the program carries no such picture.
std::vector<uint8_t> PictureBytes(const char* name);

// Start-up surfaces: the two character pictures (SurfCHR_1, SurfCHR_2), then every other start-up
// picture in table order. A picture that is absent or fails leaves its handle 0.
void MakeCharacterSurfaces();
void MakeSceneSurfaces();

// Composes SurfCharSheet and SurfTukkomiSheet, sets their keys, releases the two sources.
void BuildSheets();

// Title pictures: made before every title screen, released before every match.
void MakeTitleSurfaces();
void ReleaseTitleSurfaces();

// The opening's pictures (SurfTamberlyn 0..4, SurfTukkomi).
void MakeOpeningSurfaces();
void ReleaseOpeningSurfaces();

// Pictures that only the menus (the title screen's pages and the entry between course
// stages) or only the staff roll draw. Their surfaces are made at start-up with the others and
// keep their handles for the whole run, but between their screens they hold no pixels:
// SetAside after the screen, BringBack before it (from the pictures, as start-up made them).
// The staff roll's are set aside as soon as start-up has made them.
enum class OneScreen { Menus, StaffRoll };
void SetAside(OneScreen screen);
void BringBack(OneScreen screen);

// Before a match: the first time WarmUpSurfaces (now-loading frame, then every large match
// surface drawn once off screen), later times ShowNowLoading (the now-loading frame only).
// The title screen keeps the WarmedUp flag that chooses between them.
void WarmUpSurfaces();
void ShowNowLoading();

}  // namespace Main2
