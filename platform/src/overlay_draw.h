// The overlay as a picture: the game's last picture dimmed, and over it a panel in the style of
// the game's option pages (dark slots, a yellow lamp on what is chosen), lettered in the game's
// pixel font, every colour the nearest of the picture's own palette.
#pragma once

#include <cstdint>

#include "overlay.h"
#include "platform/overlay.h"

namespace platform_detail {

class OverlayCanvas {
public:
    // base: the game's last picture; without one (width 0) the panel lies on black, in colours
    // of its own, on a picture of kWidth x kHeight.
    explicit OverlayCanvas(const OverlayPicture& base);
    const OverlayPicture& Draw(const Overlay& overlay);
    // What lies under picture point (x, y).
    OverlayHit HitTest(const Overlay& overlay, int x, int y) const;

    static constexpr int kWidth = 640, kHeight = 480;
    // The roles of the overlay's colours.
    enum Colour {
        kBlack,
        kPanel,
        kEdge,
        kSlot,
        kSlotEdge,
        kRaised,
        kName,
        kNameShade,
        kDim,
        kNote,
        kLampTop,
        kLamp,
        kLampEdge,
        kGaugeOn,
        kColours
    };
    uint8_t Index(Colour c) const { return colour_[c]; }

private:
    OverlayPicture dimmed_;
    OverlayPicture picture_;
    uint8_t colour_[kColours] = {};
};

}  // namespace platform_detail
