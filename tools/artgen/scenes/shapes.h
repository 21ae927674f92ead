// Polygons, stars and jagged strokes for the super-move pictures.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas.h"

namespace scenes {

// Picks entry t (0..1) of a list of colours, dithered between neighbours.
inline uint8_t RampAt(const std::vector<uint8_t>& cols, double t, int x, int y) {
    t = std::clamp(t, 0.0, 1.0) * double(cols.size() - 1);
    int i = int(t);
    if (i >= int(cols.size()) - 1) return cols.back();
    int frac = int((t - i) * 16);
    return frac > art::kBayer4[y & 3][x & 3] ? cols[size_t(i) + 1] : cols[size_t(i)];
}

struct Pt {
    double x, y;
};

// Fills a polygon (even-odd rule, pixel centres).
inline void FillPolygon(art::Canvas& c, const std::vector<Pt>& p, uint8_t colour) {
    if (p.size() < 3) return;
    double y0 = p[0].y, y1 = p[0].y;
    for (const Pt& q : p) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    std::vector<double> xs;
    for (int y = int(std::floor(y0)); y <= int(std::ceil(y1)); ++y) {
        const double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < p.size(); ++i) {
            const Pt& a = p[i];
            const Pt& b = p[(i + 1) % p.size()];
            if ((a.y <= sy) != (b.y <= sy))
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x)
                c.Set(x, y, colour);
    }
}

// Points of a star with n spikes; `turn` in radians, 0 puts a spike straight up.
inline std::vector<Pt> StarPoints(double cx, double cy, double outer, double inner, int n,
                                  double turn = 0) {
    std::vector<Pt> p;
    for (int i = 0; i < 2 * n; ++i) {
        const double a = turn + M_PI * i / n - M_PI / 2;
        const double r = i % 2 ? inner : outer;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// A star whose spikes have their own lengths (lengths.size() spikes).
inline std::vector<Pt> BurstPoints(double cx, double cy, const std::vector<double>& lengths,
                                   double inner, double turn = 0) {
    std::vector<Pt> p;
    const int n = int(lengths.size());
    for (int i = 0; i < 2 * n; ++i) {
        const double a = turn + M_PI * i / n - M_PI / 2;
        const double r = i % 2 ? inner : lengths[size_t(i / 2)];
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// The same polygon grown or shrunk about (cx, cy).
inline std::vector<Pt> Scaled(const std::vector<Pt>& p, double cx, double cy, double k) {
    std::vector<Pt> out;
    for (const Pt& q : p) out.push_back({cx + (q.x - cx) * k, cy + (q.y - cy) * k});
    return out;
}

// A four-pointed sparkle: a plus of length r with a lit centre.
inline void Sparkle(art::Canvas& c, int x, int y, int r, uint8_t body, uint8_t centre) {
    c.HLine(x - r, x + r, y, body);
    c.VLine(x, y - r, y + r, body);
    if (r >= 4) {
        c.HLine(x - r / 2, x + r / 2, y - 1, body);
        c.HLine(x - r / 2, x + r / 2, y + 1, body);
        c.VLine(x - 1, y - r / 2, y + r / 2, body);
        c.VLine(x + 1, y - r / 2, y + r / 2, body);
    }
    c.Set(x, y, centre);
}

}  // namespace scenes
