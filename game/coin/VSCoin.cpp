// Coin battle: the routines the match calls; the coins stay at their start values for now.
#include "coin/VSCoin.h"

namespace VSCoin {

void CoinSetup() {}
void CoinStep() {}

}  // namespace VSCoin
