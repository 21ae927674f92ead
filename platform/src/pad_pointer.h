// A pad's stick moving the pointer as a mouse would: still within a dead zone, then faster the
// further it is pushed (a square curve), up to kFullSpeed game pixels a second at the rim.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform_detail {

class PadPointer {
public:
    static constexpr double kDeadZone = 0.2;  // of the stick's travel
    static constexpr double kFullSpeed = 600;
    // A longer pause between two moves (a stalled frame, the window dragged) counts as this.
    static constexpr uint32_t kLongestStepMs = 100;
    static constexpr int32_t kWidth = 640, kHeight = 480;

    // The stick (SDL's axis values, -32768..32767) held for ms milliseconds.
    void Move(int stickX, int stickY, uint32_t ms) {
        const double sx = Unit(stickX), sy = Unit(stickY);
        const double reach = std::hypot(sx, sy);
        if (reach <= kDeadZone) return;
        const double past = (std::fmin(reach, 1.0) - kDeadZone) / (1.0 - kDeadZone);
        const double step = kFullSpeed * past * past *
                            static_cast<double>(ms < kLongestStepMs ? ms : kLongestStepMs) / 1000.0;
        x_ = Within(x_ + sx / reach * step, kWidth);
        y_ = Within(y_ + sy / reach * step, kHeight);
    }
    // On the middle of the pixel, as the mouse is when the game puts it somewhere.
    void Set(int32_t x, int32_t y) {
        x_ = Within(x + 0.5, kWidth);
        y_ = Within(y + 0.5, kHeight);
    }
    int32_t X()
    const { return static_cast<int32_t>(x_); }
    int32_t Y() const { return static_cast<int32_t>(y_); }

private:
    static double Unit(int v) {
        const double u = static_cast<double>(v) / 32767.0;
        return u < -1.0 ? -1.0 : u > 1.0 ? 1.0 : u;
    }
    // Inside the picture, short of its far edge.
    static double Within(double v, int32_t size) {
        const double last = static_cast<double>(size) - 0.001;
        return v < 0.0 ? 0.0 : v > last ? last : v;
    }

    double x_ = 300.5, y_ = 300.5;  // the mouse fighter's centre
};

}  // namespace platform_detail
