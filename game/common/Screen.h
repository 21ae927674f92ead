// The battlefield and every screen of the game: 640 x 480 pixels.
#pragma once

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
