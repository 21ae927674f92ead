// State of the coin battle (module VSCoin).
#pragma once

#include <cstdint>

#include "common/Flag.h"
#include "common/StateDump.h"

namespace VSCoin {

inline constexpr int kMaxCoins = 41;  // coins 0..CoinCount, CoinCount at most 40

#define COIN_STATE(X)                                                  \
    X(Flag, CoinTaken, [kMaxCoins], False)                             \
    X(double, CoinX, [kMaxCoins], 0)                                   \
    X(double, CoinY, [kMaxCoins], 0)                                   \
    X(double, CoinVX, [kMaxCoins], 0)                                  \
    X(int16_t, CoinVY, [kMaxCoins], 0)                                 \
    X(uint8_t, CoinCount, , 0)  /* highest coin number in play */      \
    X(uint8_t, CoinTarget, , 0) /* coins a fighter must hold to win */ \
    X(uint8_t, CoinSpin, , 0)   /* animation step 0..4 */
MODULE_STATE(CoinState, Coins, COIN_STATE);

}  // namespace VSCoin
