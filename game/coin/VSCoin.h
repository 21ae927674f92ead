// The coin battle (module VSCoin): the routines the match calls.
#pragma once

#include "common/CoinState.h"

namespace VSCoin {

void CoinSetup();
void CoinStep();

}  // namespace VSCoin
