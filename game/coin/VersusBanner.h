// The result banner of the versus and coin battles: its start and the moves of its pieces.
#pragma once

namespace Main_Module {

// Battle music stopped, the win sound, the banner on with its pieces at their start places.
void StartVersusBanner();
// Moves the pieces for banner frame n (1, 2, ...); without a winner the result piece comes in
// later and the side piece does not slide.
void MoveVersusBanner(int n, bool winner);

}  // namespace Main_Module
