// The coin battle (module VSCoin): the routines the match calls.
#pragma once

#include "common/Routines.h"
#include "state/CoinState.h"

namespace VSCoin {

// Round start: every coin placed afresh, nobody holding any, the count and target by the
// number of fighters.
void CoinSetup();
// Once per frame, before the fighters move: the drift, the win check, the spin.
void CoinStep();
// The win: music off, the wins counted, the 119-frame banner, back to the battle menu.
void CoinVictory();

// The match's renderer, which the banner loop draws with; filled in at start-up.
#define COIN_ROUTINES(X) X(void, DrawBattlefield)
ROUTINE_TABLE(CoinRoutineTable, CoinRoutines, COIN_ROUTINES);

}  // namespace VSCoin
