// The fighter record: every per-fighter field, for the four fighter slots 0..3 (module
// PlayerModule).
#pragma once

#include <cstdint>

#include "common/Flag.h"
#include "common/StateDump.h"

namespace PlayerModule {

inline constexpr int kSlots = 4;

#define FIGHTER_RECORD(X)                                                           \
    /* position and motion */                                                       \
    X(double, PosX, [kSlots], 0)  /* x of the cell's left edge, -32..639 */         \
    X(int16_t, PosY, [kSlots], 0) /* y of the cell's top edge */                    \
    X(double, VelX, [kSlots], 0)                                                    \
    X(float, VelY, [kSlots], 0)                                                     \
    X(double, CellX, [kSlots], 0)  /* current 32x64 cell of SurfCharSheet */        \
    X(int16_t, CellY, [kSlots], 0) /* + 128 selects the mirrored copy */            \
    X(Flag, FacingRight, [kSlots], False)                                           \
    /* inputs of this frame */                                                      \
    X(Flag, InUp, [kSlots], False)                                                  \
    X(Flag, InLeft, [kSlots], False)                                                \
    X(Flag, InRight, [kSlots], False)                                               \
    X(Flag, InDown, [kSlots], False)                                                \
    X(Flag, InFlap, [kSlots], False)                                                \
    X(Flag, InFlapHold, [kSlots], False)                                            \
    X(Flag, OnGround, [kSlots], False)                                              \
    X(Flag, NoFlap, [kSlots], False)                                                \
    X(uint8_t, Balloons, [kSlots], 0)                                               \
    X(Flag, JustHit, [kSlots], False)                                               \
    X(uint8_t, BlinkTimer, [kSlots], 0)                                             \
    X(double, BlinkOffset, [kSlots], 0) /* 0 or 512 */                              \
    /* super gauge and move */                                                      \
    X(float, Gauge, [kSlots], 0)                                                    \
    X(Flag, GaugeFullSounded, [kSlots], False)                                      \
    X(Flag, SuperArmed, [kSlots], False)                                            \
    X(Flag, SuperRunning, [kSlots], False)                                          \
    X(int16_t, SuperFrame, [kSlots], 0)                                             \
    X(uint8_t, SuperCooldown, [kSlots], 0)                                          \
    X(Flag, SuperFacing, [kSlots], False)                                           \
    X(uint8_t, Character, [kSlots], 0) /* 0..10; 11..15 special opponent's moves */ \
    X(Flag, UpSeen, [kSlots], False)                                                \
    X(uint8_t, FallFrame, [kSlots], 0)                                              \
    X(int16_t, FallSpeed, [kSlots], 0)                                              \
    X(int16_t, CoinsHeld, [kSlots], 0)                                              \
    X(Flag, ContactDone, [kSlots], False)                                           \
    X(Flag, Dying, [kSlots], False)                                                 \
    X(int16_t, Stock, [kSlots], 0)                                                  \
    X(Flag, Out, [kSlots], False)                                                   \
    X(Flag, Entered, [kSlots], False)  /* entry screen */                           \
    X(Flag, Captured, [kSlots], False) /* held by the creature: not updated */      \
    X(uint8_t, Wins, [kSlots], 0)      /* versus rounds won, for the whole run */   \
    /* super-move fields */                                                         \
    X(int16_t, BeamX, [kSlots], 0)         /* x of character 3's beam column */     \
    X(Flag, DiveUp, [kSlots], False)       /* character 5's zigzag goes up */       \
    X(uint8_t, AfterHitTimer, [kSlots], 0) /* character 9: hit test off */          \
    X(int16_t, TrailX, [kSlots][4], 0)     /* character 5's after-images */         \
    X(int16_t, TrailY, [kSlots][4], 0)                                              \
    /* effect counters of the renderer */                                           \
    X(uint8_t, StrikeFlash, [kSlots], 0) /* strike-flash countdown, 0 = off */      \
    X(Flag, FlickerToggle, [kSlots], False)                                         \
    /* the special opponent's thrown object */                                      \
    X(Flag, SuperObjectOn, , False)                                                 \
    X(double, SuperObjectX, , 0)                                                    \
    X(double, SuperObjectY, , 0)                                                    \
    X(Flag, SuperBackdropAlt, , False) /* backdrop during character 9's finish */
MODULE_STATE(FighterRecordState, Record, FIGHTER_RECORD);

}  // namespace PlayerModule
