// The pictures and cells of each source file, added to the catalogue in one fixed order by
// picture.cpp on first use.
#pragma once

namespace art {
void AddCharacterSheet();  // CHR_1
void AddHudSheet();        // CHR_2
void AddOpponents();       // Tukkomi_VS, Tukkomi2, Coin
}  // namespace art

namespace scenes {
void AddConfig();
void AddHaikei();
void AddHelp();
void AddOpening();
void AddReady();
void AddScrollBack();
void AddStaff();
void AddStageSelect();
void AddTitle();
}  // namespace scenes
