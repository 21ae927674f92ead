// Pages of the title screen's menus (MenuPage) and the rows of its cursor (MenuCursorY).
#pragma once

#include <cstdint>

namespace Main_Module {

enum MenuPageId : uint8_t {
    kMainMenu = 0,
    kCourseEntry = 1,  // entry screen of the computer course
    kModeChoice = 2,   // versus or coin battle
    kOptions = 3,
    kOpenOptions = 4,   // drawn as a switch to kOptions
    kCloseOptions = 5,  // drawn as a switch to kMainMenu
    kHelp = 6,
    kPlayerCount = 7,
};

// Items of the options page (OptionItem).
enum OptionItemId : uint8_t {
    kStockItem = 0,
    kGaugeItem = 1,
    kSpeedItem = 2,
    kMusicItem = 3,
    kLayoutItem = 4,
    kHelpItem = 5,
    kBackItem = 6,
    kOptionItemCount = 7,
};

inline constexpr int16_t kMenuRow1 = 310, kMenuRow2 = 363, kMenuRow3 = 413;

}  // namespace Main_Module
