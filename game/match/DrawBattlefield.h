// The battlefield renderer: one whole match frame into the back surface, then presented.
#pragma once

#include <cstdint>

namespace Main_Module {

// Draws and presents one frame; while Paused it keeps drawing until the pause is lifted.
void DrawBattlefield();
// The drifting scenery of the current stage, moved one step.
void DrawScenery();
// The renderer's fighter loop: for each slot in play, its body and then its effects.
void DrawFighters();
// Fighter i's body, its wrap-around copies and character 5's after-images; nothing while
// the fighter is out.
void DrawFighterBody(int i);
// The stage creature's leap cell by CreatureJump; nothing while it is not leaping.
void DrawCreatureLeap();
// Fills the whole back surface with the colour nearest to rgb (0x00BBGGRR) and presents it.
void FlashFrame(int32_t rgb);

}  // namespace Main_Module
