// The cell rectangles the game reads from the pictures, as the art generator draws them.
#pragma once

namespace contract {

struct Rect {
    int x, y, w, h;
};

// ---- CHR_1, the character sheet: four bands of 128 rows, one column block per slot ----

// The built sheet keeps each band of CHR_1 and puts its mirror (facing right) 128 rows below.
constexpr int SheetRow(int chrRow) { return chrRow / 128 * 256 + chrRow % 128; }

// Hurt cells (32x64) of slots 0..3: one column, with a balloon left and with none.
inline constexpr int kHurtX[4] = {32, 0, 96, 64};
inline constexpr int kHurtRowKept = 128;
inline constexpr int kHurtRowNone = 192;

// Death fall: two frames side by side from kFallX. Slots 0 and 1 have whole 32x64 cells at row
// 160; slots 2 and 3 only the upper half at row 224 (the lower half is read from the mirror).
inline constexpr int kFallX[4] = {192, 128, 128, 192};
inline constexpr int kFallRow[4] = {160, 160, 224, 224};
inline constexpr bool FallIsSplit(int slot) { return slot >= 2; }

// ---- Tukkomi_VS, the special round's opponent (row 0) ----
inline constexpr int kJesterHurtX = 288;
inline constexpr int kJesterFallX = 96;  // two frames: 96 and 128

// ---- Lightning: the cut-in's bolt, growing in four stages, then the strike in two halves ----
inline constexpr Rect kBoltStages[6] = {{316, 0, 96, 173},  {316, 0, 96, 218}, {251, 0, 161, 215},
                                        {183, 0, 344, 265}, {0, 0, 427, 480},  {427, 0, 427, 480}};
inline constexpr int kBoltGrowingStages = 4;  // the rest are the two halves, shown at x 0

}  // namespace contract
