// The contact pass: stomps, hits, fighters pushing each other apart, coin pickup.
#include <cmath>
#include <utility>

#include "common/Random.h"
#include "fighters/Characters.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "fighters/ScreenEffects.h"
#include "fighters/SuperMoves.h"
#include "sound/SoundBank.h"
#include "state/CoinState.h"
#include "state/MatchState.h"

namespace PlayerModule {

using namespace Main_Module;
using VSCoin::CoinCount;
using VSCoin::CoinTaken;
using VSCoin::CoinX;
using VSCoin::CoinY;

namespace {

// An ordered pair of slots: a is the one tested as attacker (or pushed first), b as victim.
struct Pair {
    uint8_t a, b;
};
// kOrderedCount[idx] takes a prefix of this list, and each prefix holds only pairs among slots
// 0..idx, both ways round. For example, idx 2 uses the first 6 pairs, which cover slots 0, 1 and
// 2.
constexpr Pair kOrdered[] = {{0, 1}, {1, 0}, {2, 0}, {2, 1}, {0, 2}, {1, 2},
                             {3, 0}, {3, 1}, {3, 2}, {0, 3}, {1, 3}, {2, 3}};
constexpr int kOrderedCount[4] = {0, 2, 6, 12};
// Every pair of the four slots, each once, whatever the player count; the Out test in
// ResolveContacts skips fighters not in play.
constexpr Pair kUnordered[] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Needs a within 32 px of b horizontally, with a's band y+53..y+64 overlapping b's band y+4..y+29.
// For example, with PosY[b] = 100, a stomps from PosY[a] 40 through 76.
bool Stomps(int a, int b) {
    return Within(PosX[a], PosX[b] - 32, PosX[b] + 32) && PosY[a] + 64 >= PosY[b] + 4 &&
           PosY[a] + 53 <= PosY[b] + 29;
}

bool Touches(int p, int q) {
    return Within(PosX[q], PosX[p] - 32, PosX[p] + 32) &&
           Within(PosY[q], PosY[p] - 49, PosY[p] + 53);
}

// Narrower than Touches (27 against 32), so fighters 28..32 px apart still exchange speeds in
// BounceApart but are not pushed apart.
bool PushBoxesTouch(int a, int b) {
    return Within(PosX[a], PosX[b] - 27, PosX[b] + 27) &&
           Within(PosY[a], PosY[b] - 49, PosY[b] + 53);
}

// Uses the same foot band as Stomps, measured against the coin's top edge.
bool TouchesCoin(int a, int k) {
    return Within(PosX[a], CoinX[k] - 32, CoinX[k] + 32) && PosY[a] + 64 >= CoinY[k] &&
           PosY[a] + 53 <= CoinY[k] + 29;
}

bool ObjectTouchesFighter0() {
    return Within(PosX[0], SuperObjectX - 32, SuperObjectX + 32) &&
           PosY[0] + 64 >= SuperObjectY + 32 && PosY[0] <= SuperObjectY + 64;
}

// Coins 0..CoinCount are scanned, capped at the array size, and coins already taken are skipped.
void PickUpCoins(int slot, int a) {
    for (int k = 0; k <= CoinCount && k < VSCoin::kMaxCoins; ++k) {
        if (IsTrue(CoinTaken[k])) continue;
        // Nothing here depends on k, so the scan either stops at the first untaken coin or runs to
        // the end. Note that the armed test reads slot, not a.
        if (!(!IsTrue(SuperArmed[slot]) && BlinkTimer[a] == 0 && !IsTrue(Dying[a]))) break;
        if (TouchesCoin(a, k)) {
            VSCoin::CoinTaken[k] = True;
            PlaySound(kSoundCoin);
            CoinsHeld[a] += 1;
        }
    }
}

// Taken coins are put back in play at the attacker's position, one per scan step, while the victim
// still holds coins.
void DropCoins(int attacker, int victim) {
    int dropped = 0;
    // For example, with CoinCount 12, an armed attacker can make the victim drop up to 4 coins,
    // and a stomp up to 2.
    const int limit = IsTrue(SuperArmed[attacker]) ? CoinCount / 3 : CoinCount / 6;
    for (int k = 0; k <= CoinCount && k < VSCoin::kMaxCoins; ++k) {
        if (CoinsHeld[victim] == 0) break;
        if (IsTrue(CoinTaken[k])) {
            VSCoin::CoinTaken[k] = False;
            VSCoin::CoinX[k] = PosX[attacker];
            VSCoin::CoinY[k] = PosY[attacker];
            CoinsHeld[victim] -= 1;
            dropped += 1;
        }
        // The scan also ends once the number dropped reaches the attacker's own coin count.
        if (dropped >= CoinsHeld[attacker] || dropped == limit) break;
    }
}

// In the special round the opponent in slot 1 gains nothing from being hit.
void VictimGaugeBonus(int victim) {
    if (!IsTrue(SpecialRound)) AddGauge(victim, 30);
    else if (victim != 1) AddGauge(victim, 5);
}

}  // namespace

// The hit tests run first over directed pairs, then the bounce over unordered pairs, and the stage
// terrain last.
void ResolveContacts(int slot) {
    Randomize();
    // PlayerCountIdx values past 3 use all 12 pairs.
    const int idx = PlayerCountIdx < 4 ? PlayerCountIdx : 3;
    for (int n = 0; n < kOrderedCount[idx]; ++n) {
        const int a = kOrdered[n].a, b = kOrdered[n].b;
        if (IsTrue(Out[a]) || IsTrue(Out[b])) continue;  // out of the match, left unseen
        // This is checked once per pair, but only fighter 0 is tested. ApplyHit turns
        // SuperObjectOn off, so the object lands at most once per pass.
        if (IsTrue(SuperObjectOn) && BlinkTimer[b] == 0 && ObjectTouchesFighter0()) ApplyHit(4, 0);
        bool skip = false;
        // While a's super is armed, the result of its hit tests decides whether the plain stomp
        // test below is skipped.
        if (IsTrue(SuperArmed[a])) skip = SuperHitTests(a, b);
        // A fighter falling out (no balloons, no control) stomps nobody.
        if (!skip && !IsTrue(Dying[a]) && Stomps(a, b)) ApplyHit(a, b);
        ScreenWideTest(a, b);
        // a appears in several pairs, so it can scan the coins more than once per frame; coins
        // already taken are skipped.
        if (IsTrue(CoinMode)) PickUpCoins(slot, a);
    }
    for (const Pair& pr : kUnordered) {
        const int p = pr.a, q = pr.b;
        // This continue also skips the clearing below, so p's and q's ContactDone flags stay set
        // for the later pairs.
        if (IsTrue(SuperArmed[p]) && IsTrue(SpecialRound)) continue;
        // ContactDone is set by a stomp's rebound in ApplyHit, so the fighter's first pair here
        // does not overwrite that rebound. The clearing after each pair then lets its later pairs
        // bounce.
        if (!IsTrue(Out[p]) && !IsTrue(Out[q]) && !IsTrue(ContactDone[p]) &&
            !IsTrue(ContactDone[q]) && Touches(p, q))
            BounceApart(p, q);
        ContactDone[p] = False;
        ContactDone[q] = False;
    }
    StageTerrain(slot);
}

// A blinking victim cannot be hit, so repeated tests in one frame pop at most one balloon.
void ApplyHit(int attacker, int victim) {
    if (BlinkTimer[victim] != 0) return;
    // Coins are handled before the object's attacker number 4 is remapped, so the object never
    // makes a victim drop coins.
    if (IsTrue(CoinMode) && attacker < kSlots) DropCoins(attacker, victim);
    // The thrown object counts as slot 1, the special opponent, for the rest of the hit, including
    // its armed state and character traits.
    if (attacker == 4) {
        ScreenEffects.FlashFrame(0x0000FF);
        SuperObjectOn = False;
        StrikeFlash[0] = 5;
        attacker = 1;
    }
    const bool armed = IsTrue(SuperArmed[attacker]);
    const CharacterTraits& t = Traits(Character[attacker]);
    // Balloons is set to 1 so that the pop below takes the last one and sets Dying. Restarting
    // SuperFrame at 1 keeps the rampage going.
    if (armed && t.rampage) {
        VictimGaugeBonus(victim);
        PlaySound(kSoundRampage);
        Balloons[victim] = 1;
        StrikeFlash[victim] = 5;
        BlinkTimer[attacker] = 15;
        SuperFrame[attacker] = 1;
    } else if (armed) {
        Main_Module::ZoomTimer = 1;
        Main_Module::ZoomX = PosX[victim];
        Main_Module::ZoomY = PosY[victim];
        Main_Module::ZoomTarget = static_cast<uint8_t>(victim);
        Balloons[victim] = 1;
        ScreenEffects.FlashFrame(0x0000FF);
        if (t.strikeFlash) StrikeFlash[attacker] = 5;
        switch (t.hitExtra) {
            case HitExtra::Finish: ScreenEffects.TendonSequence(attacker); break;
            case HitExtra::Sichisei:
                ScreenEffects.SichiseiSequence(attacker);
                BlinkTimer[attacker] = 2;
                break;
            case HitExtra::Kamikaze:
                StrikeFlash[victim] = 5;
                BlinkTimer[attacker] = 5;
                // Ending the super here clears SuperArmed, so the rebound block below runs for the
                // diver.
                EndSuper(attacker);
                ScreenEffects.KamikazeSequence();
                break;
            case HitExtra::FinishBesideVictim:
                ScreenEffects.TendonSequence(attacker);
                AfterHitTimer[attacker] = 4;
                // The attacker is placed 35 px to the right of the victim and 10 px above it.
                PosX[attacker] = PosX[victim] + 35;
                PosY[attacker] = MovedPosY(PosY[victim], -10);
                break;
            case HitExtra::WhiteFlash: ScreenEffects.FlashFrame(0xFFFFFF); break;
            case HitExtra::None: break;
        }
        VictimGaugeBonus(victim);
    } else {
        Main_Module::ShakeFrame = 1;
        if (!IsTrue(SpecialRound)) {
            AddGauge(attacker, 15);
            AddGauge(victim, 5);
        } else {
            ScreenEffects.FlashFrame(0xFFFFFF);
            if (attacker != 1) AddGauge(attacker, 15);
            AddGauge(victim, 10);
        }
    }
    // The pop
    if (IsTrue(SpecialRound) && victim == 1) Balloons[victim] = 2;
    if (Balloons[victim] == 1) Dying[victim] = True;
    SuperRunning[victim] = False;
    SuperCooldown[victim] = 20;
    SuperArmed[victim] = False;
    SuperFrame[victim] = 0;
    // With the Balloons values set above, an armed hit always leaves 0 balloons unless the
    // special-round rule applied.
    if (Balloons[victim] > 0) Balloons[victim] -= 1;
    BlinkTimer[victim] = 40;
    JustHit[victim] = True;

    // Traits are read after the remap, so the object uses slot 1's character. A later stomp
    // rebound overrides this speed.
    if (Traits(Character[attacker]).knockBack)
        VelX[victim] = IsTrue(SuperFacing[attacker]) ? 20 : -20;

    // Character 8's hit has ended its super by now: the diver rebounds like a stomper.
    if (!IsTrue(SuperArmed[attacker])) {
        // For example, with the stomper at vy 6 and vx 3, it leaves at -6 and -3. An airborne
        // victim gets 12 and 6; a grounded victim gets vx 4.5 and keeps its own VelY.
        const float vy = VelY[attacker];
        const double vx = VelX[attacker];
        VelY[attacker] = -vy;
        VelX[attacker] = -vx;
        if (!IsTrue(OnGround[victim])) {
            VelY[victim] = vy * 2;
            VelX[victim] = vx * 2;
        } else {
            VelX[victim] = vx * 1.5;
        }
        ContactDone[victim] = True;
        ContactDone[attacker] = True;
    }
}

void BounceApart(int a, int b) {
    // Horizontal
    bool done = false;
    // One still fighter: it takes the mover's speed, and the mover bounces back at half. For
    // example, a at 8 and b at 0 gives b 8 and a -4.
    if (VelX[a] == 0 || VelX[b] == 0) {
        if (VelX[a] != 0) {
            VelX[b] = VelX[a];
            VelX[a] = -VelX[a] / 2;
            done = true;
        } else if (VelX[b] != 0) {
            VelX[a] = VelX[b];
            VelX[b] = -VelX[b] / 2;
            done = true;
        }
    }
    // Both still means nothing changes. Same-direction speeds are swapped first. Then, if either
    // is positive, the faster one gets the difference and the other reverses. For example, a 5 and
    // b 3 are swapped to 3 and 5, giving b 2 and a -3.
    if (!done) {
        if ((VelX[a] > 0 && VelX[b] > 0) || (VelX[a] < 0 && VelX[b] < 0))
            std::swap(VelX[a], VelX[b]);
        if (VelX[a] > 0 || VelX[b] > 0) {
            if (std::abs(VelX[a]) >= std::abs(VelX[b])) {
                VelX[a] = VelX[a] - VelX[b];
                VelX[b] = -VelX[b];
            } else {
                VelX[b] = VelX[b] - VelX[a];
                VelX[a] = -VelX[a];
            }
        }
    }
    // Vertical
    if (VelY[a] == 0 || VelY[b] == 0) {
        if (VelY[a] == 0) {
            VelY[a] = VelY[b];
            VelY[b] = -VelY[b];
        }
        if (VelY[b] == 0) {
            VelY[b] = VelY[a];
            VelY[a] = -VelY[a];
        }
    }
    // Both moving: each takes the other's speed reversed. For example, a 3 and b -5 gives a 5 and
    // b -3.
    if (VelY[a] != 0 && VelY[b] != 0) {
        const float oldX = VelY[a];
        VelY[a] = -VelY[b];
        VelY[b] = -oldX;
    }
    // Push apart
    if (!IsTrue(SuperArmed[a]) && !IsTrue(SuperArmed[b]) && PushBoxesTouch(a, b)) {
        // At equal x, a is pushed right.
        if (PosX[a] >= PosX[b]) {
            PosX[a] += 12;
            PosX[b] -= 12;
        } else {
            PosX[a] -= 12;
            PosX[b] += 12;
        }
    }
}

}  // namespace PlayerModule
