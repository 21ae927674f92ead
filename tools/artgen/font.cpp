/*
 * Draws text in the contract font one line at a time, splitting on '\n', at an integer scale
 * clamped to at least 1. LineWidth sums glyph advances, DrawLine paints a line in two passes, and
 * TextWidth takes the widest line so both draw functions can return it.
 */
#include "font.h"

#include <algorithm>

#include "contract/Font.h"

namespace art {
namespace {

using contract::font::Advance;
using contract::font::ForInk;

int LineWidth(const std::string& text, size_t from, size_t to) {
    int w = 0;
    for (size_t i = from; i < to; ++i) w += Advance(text[i]);
    // The last advance's trailing one-pixel gap is dropped; an empty line gives 0.
    return w > 0 ? w - 1 : 0;
}

void DrawLine(Canvas& c, int x, int y, const std::string& text, size_t from, size_t to,
              uint8_t colour, const TextStyle& s) {
    const int k = s.scale < 1 ? 1 : s.scale;
    auto block = [&](int px, int py, uint8_t col) { c.Fill({px, py, k, k}, col); };
    // Pass 0: outline/shadow, pass 1: ink.
    for (int pass = 0; pass < 2; ++pass) {
        int cx = x;
        for (size_t i = from; i < to; ++i) {
            const char ch = text[i];
            ForInk(ch, [&](int gx, int gy) {
                int px = cx + gx * k, py = y + gy * k;
                if (pass == 0) {
                    // Each ink block is stamped at the nine offsets around it, one pixel out at
                    // any scale.
                    if (s.outline >= 0)
                        for (int oy = -1; oy <= 1; ++oy)
                            for (int ox = -1; ox <= 1; ++ox)
                                c.Fill({px + ox, py + oy, k + 0, k + 0}, uint8_t(s.outline));
                    if (s.shadow >= 0) block(px + k, py + k, uint8_t(s.shadow));
                } else {
                    // Glyph rows 4 and below take the shade colour when one is set.
                    block(px, py, (s.shade >= 0 && gy >= 4) ? uint8_t(s.shade) : colour);
                }
            });
            cx += Advance(ch) * k;
        }
    }
}

}  // namespace

int TextWidth(const std::string& text, int scale) {
    int best = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            best = std::max(best, LineWidth(text, start, i));
            start = i + 1;
        }
    return best * (scale < 1 ? 1 : scale);
}

int DrawText(Canvas& c, int x, int y, const std::string& text, uint8_t colour, TextStyle style) {
    const int k = style.scale < 1 ? 1 : style.scale;
    size_t start = 0;
    int line = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            DrawLine(c, x, y + line * kLineHeight * k, text, start, i, colour, style);
            start = i + 1;
            ++line;
        }
    return TextWidth(text, k);
}

int DrawTextCentred(Canvas& c, int cx, int y, const std::string& text, uint8_t colour,
                    TextStyle style) {
    const int k = style.scale < 1 ? 1 : style.scale;
    size_t start = 0;
    int line = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            int w = LineWidth(text, start, i) * k;
            // Each line centres on its own width: an 11-pixel line starts at cx - 5.
            DrawLine(c, cx - w / 2, y + line * kLineHeight * k, text, start, i, colour, style);
            start = i + 1;
            ++line;
        }
    return TextWidth(text, k);
}

}  // namespace art
