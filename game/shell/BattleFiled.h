// The game window BattleFiled: the handlers the platform layer calls.
#pragma once

#include "platform/window.h"

namespace Main2 {
// Handlers of the window's events (activation runs GameMain).
const BattleFiledEvents& BattleFiledHandlers();
void GameMain();
// Every way out of the program ends here, before anything is destroyed: the display, the
// sound device (its audio thread stops) and the window are closed, in that order. Safe to call
// again.
void CloseProgram();
}  // namespace Main2
