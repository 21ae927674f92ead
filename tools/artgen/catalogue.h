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
void AddFinish();  // TENDON, TENDON2, TENDON3
void AddHaikei();
void AddHelp();
void AddKamikaze();  // Kamikaze0, Kamikaze1
void AddNewRival();  // NEW
void AddOpening();
void AddReady();
void AddScrollBack();
void AddSevenStar();  // SICHISEI
void AddStaff();
void AddStageSelect();
void AddSupers();  // HyperCOMBOBACK, Lightning, Flash
void AddTitle();
}  // namespace scenes
