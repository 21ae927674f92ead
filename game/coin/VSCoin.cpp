// Coin battle: coins placed each round, their drift and wrap, the win check and the victory.
#include "coin/VSCoin.h"

#include <cmath>

#include "coin/VersusBanner.h"
#include "common/Random.h"
#include "common/Screen.h"
#include "common/SuperModule.h"
#include "fighters/FighterRecord.h"
#include "platform/window.h"
#include "sound/SoundBank.h"
#include "sound/SoundSlots.h"
#include "state/MatchState.h"
#include "state/MenuPages.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"

namespace VSCoin {

namespace {

using namespace Main_Module;
using namespace PlayerModule;

// A whole number n*u + add, from a fresh random value.
double RandomWhole(double n, double add) { return std::floor(n * Rnd() + add); }

int LastSlot() { return PlayerCountIdx < kSlots ? PlayerCountIdx : kSlots - 1; }

}  // namespace

void CoinSetup() {
    Randomize();
    for (int n = 0; n < kMaxCoins; ++n) {
        CoinTaken[n] = False;
        CoinX[n] = RandomWhole(640, 1);
        CoinY[n] = RandomWhole(400, 1);
        CoinVX[n] = RandomWhole(36, -18);
        CoinVY[n] = static_cast<int16_t>(RandomWhole(36, -18));
    }
    CoinSpin = 0;
    for (int i = 0; i < kSlots; ++i) PlayerModule::CoinsHeld[i] = 0;
    switch (PlayerCountIdx) {
        case 1:
            CoinTarget = 10;
            CoinCount = 20;
            break;
        case 2:
            CoinTarget = 20;
            CoinCount = 30;
            break;
        case 3:
            CoinTarget = 30;
            CoinCount = 40;
            break;
        default:  // both keep their values
            break;
    }
}

void CoinStep() {
    for (int n = 0; n <= CoinCount && n < kMaxCoins; ++n) {
        if (IsTrue(CoinTaken[n])) continue;
        CoinX[n] += CoinVX[n];
        CoinY[n] += CoinVY[n];
        if (CoinX[n] >= kScreenWidth + 1) CoinX[n] = 1;
        if (CoinX[n] <= 0) CoinX[n] = kScreenWidth;
        if (CoinY[n] >= kScreenHeight + 1) CoinY[n] = 1;
        if (CoinY[n] <= 0) CoinY[n] = kScreenHeight;
    }
    // One victory however many reached the target at once: it credits each of them.
    for (int i = 0; i <= LastSlot(); ++i)
        if (CoinsHeld[i] >= CoinTarget) {
            CoinVictory();
            break;
        }
    CoinSpin = static_cast<uint8_t>(CoinSpin >= 4 ? 0 : CoinSpin + 1);
}

void CoinVictory() {
    StartVersusBanner();
    Main_Module::VersusBannerFrame = 0;
    for (int i = 0; i <= LastSlot(); ++i)
        if (CoinsHeld[i] >= CoinTarget && Wins[i] < 255) PlayerModule::Wins[i] += 1;
    for (;;) {
        const int f = ++Main_Module::VersusBannerFrame;
        MoveVersusBanner(f, true);
        if (f >= 120) break;
        SUPER_MODULE::WaitMs(FrameDelay);
        CoinRoutines.DrawBattlefield();
    }
    DropKeyEvents();  // pressed during the banner, they would act on the menus after it
    for (int i = 0; i <= LastSlot(); ++i) PlayerModule::Stock[i] = 2;
    Main_Module::FightersOut = 0;
    Main_Module::QuitRequested = True;
    Main_Module::VersusBanner = False;
    Main_Module::MenuPage = kModeChoice;
    Main_Module::BattleMode = True;
}

}  // namespace VSCoin
