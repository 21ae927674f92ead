/*
 * Draws the setup overlay over a darkened copy of the game's last 8-bit picture, using only that
 * picture's palette, and finds what the pointer is over. The constructor darkens the base once,
 * mapping each palette entry to the entry nearest 7/20 of its colour, and picks, for each colour
 * role, the entry nearest the wanted colour. Without a usable base it makes a black kWidth by
 * kHeight picture whose first palette entries are the wanted colours. Draw restarts from that
 * dimmed copy on every call. HitTest uses the same Box functions and the same text-scale rule as
 * Draw, so what is hit matches what is drawn.
 */
#include "overlay_draw.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "contract/Font.h"

namespace platform_detail {

namespace {

using Rgb = std::array<uint8_t, 3>;

// The colours wanted for each role, from the game's option pages: navy panels and slots, ice
// names, cyan notes, a yellow lamp.
constexpr Rgb kWanted[OverlayCanvas::kColours] = {
    {0, 0, 0},        // black
    {13, 21, 56},     // panel
    {96, 120, 192},   // panel edge
    {6, 10, 32},      // slot
    {28, 44, 104},    // slot edge, unlit gauge
    {45, 63, 126},    // the chosen page's tab when the tabs are not chosen
    {244, 252, 255},  // names
    {206, 230, 247},  // the lower half of names
    {104, 144, 186},  // names not chosen
    {138, 232, 245},  // notes
    {255, 252, 176},  // lamp, top rows
    {251, 230, 100},  // lamp
    {243, 142, 48},   // lamp, bottom row
    {255, 255, 255},  // lit gauge
};

// The share of its brightness the game's picture keeps behind the panel.
constexpr int kDimNumerator = 7, kDimDenominator = 20;

// The entry nearest to c (squared distance; the lowest index of equals).
uint8_t Nearest(const OverlayPicture& p, const Rgb& c) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        long d = 0;
        for (int ch = 0; ch < 3; ++ch) {
            // Distances are summed in long, and at most 3 times 255 squared, that is 195075, per
            // entry.
            const long diff = long(p.palette[size_t(i)][size_t(ch)]) - c[size_t(ch)];
            d += diff * diff;
        }
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return uint8_t(best);
}

struct Box {
    int x, y, w, h;
    // The right and bottom edges are outside: a box at x 10 with width 5 holds 10 to 14.
    bool Holds(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// ---- The layout, in picture pixels ----
constexpr int kPanelW = 540, kPanelH = 420;
constexpr int kHeaderH = 34;
constexpr int kTabTop = kHeaderH + 10, kTabH = 30, kTabW = 156, kTabGap = 8;
constexpr int kRowTop = kTabTop + kTabH + 16, kLabelX = 20, kSlotX = 262, kSlotW = 258;
constexpr int kArrowInset = 8;
constexpr int kGaugeX = 30, kSegmentW = 8, kSegmentGap = 2;
constexpr int kFooterH = 26;
constexpr int kHelpLines = 3;
// Rows are this tall while they fit above the help lines, shorter when there are many; below
// kLargeRowH their text is drawn small.
constexpr int kRowH = 34, kLargeRowH = 20;

// Centred across the picture, 30 pixels from its top.
Box Panel() { return {(OverlayCanvas::kWidth - kPanelW) / 2, 30, kPanelW, kPanelH}; }
Box Tab(size_t i) {
    const Box p = Panel();
    // Tab i starts 16 + 164i pixels into the panel, so the third tab ends at 500, inside the
    // 540-pixel panel.
    return {p.x + 16 + int(i) * (kTabW + kTabGap), p.y + kTabTop, kTabW, kTabH};
}
Box Footer() {
    const Box p = Panel();
    return {p.x + 8, p.y + kPanelH - kFooterH - 8, kPanelW - 16, kFooterH};
}
int HelpHeight() { return kHelpLines * contract::font::kLineHeight + 12; }
int RowHeight(size_t rows) {
    // kRowTop is 44 + 30 + 16 = 90 and the footer starts 386 into the panel, so the rows get 296
    // pixels less the help area.
    const int room = Footer().y - HelpHeight() - (Panel().y + kRowTop);
    // No rows: the full height, and no division by zero.
    return rows == 0 ? kRowH : std::min(kRowH, room / int(rows));
}
Box RowBox(size_t i, size_t rows) {
    const Box p = Panel();
    const int h = RowHeight(rows);
    return {p.x + 8, p.y + kRowTop + int(i) * h, kPanelW - 16, h};
}
Box Slot(size_t i, size_t rows) {
    const Box r = RowBox(i, rows);
    return {Panel().x + kSlotX, r.y + 2, kSlotW, r.h - 4};
}

// ---- Drawing on an 8-bit picture ----

class Pen {
public:
    explicit Pen(OverlayPicture& p) : p_(p) {}

    void Fill(const Box& b, uint8_t c) {
        // Clipped to the picture, so a box partly outside paints only its visible part; an empty
        // overlap paints nothing.
        const int x0 = std::max(b.x, 0), y0 = std::max(b.y, 0);
        const int x1 = std::min(b.x + b.w, p_.width), y1 = std::min(b.y + b.h, p_.height);
        for (int y = y0; y < y1; ++y)
            std::fill_n(p_.pixels.begin() + long(y) * p_.width + x0, std::max(x1 - x0, 0), c);
    }
    void Frame(const Box& b, uint8_t c) {
        Fill({b.x, b.y, b.w, 1}, c);
        Fill({b.x, b.y + b.h - 1, b.w, 1}, c);
        Fill({b.x, b.y, 1, b.h}, c);
        Fill({b.x + b.w - 1, b.y, 1, b.h}, c);
    }

    struct Ink {
        uint8_t colour;
        int shade = -1;   // the lower half of each glyph, or -1
        int shadow = -1;  // one (scaled) pixel down and right, or -1
    };
    // The summed advances lose their last column before scaling: advances 6 and 6 at scale 2 give
    // (12-1)*2 = 22. Empty text is 0 wide.
    static int Width(const std::string& text, int scale) {
        int w = 0;
        for (char ch : text) w += contract::font::Advance(ch);
        return std::max(w - 1, 0) * scale;
    }
    void Text(int x, int y, const std::string& text, int scale, const Ink& ink) {
        // Pass 0 lays every glyph's shadow first, so pass 1's ink always lies on top. Without a
        // shadow only pass 1 runs.
        for (int pass = ink.shadow >= 0 ? 0 : 1; pass < 2; ++pass) {
            int cx = x;
            for (char ch : text) {
                contract::font::ForInk(ch, [&](int gx, int gy) {
                    const int px = cx + gx * scale, py = y + gy * scale;
                    // The shadow sits one scaled pixel down and right. In pass 1, glyph rows from
                    // 4 down take the shade colour when one is given.
                    if (pass == 0)
                        Fill({px + scale, py + scale, scale, scale}, uint8_t(ink.shadow));
                    else
                        Fill({px, py, scale, scale},
                             ink.shade >= 0 && gy >= 4 ? uint8_t(ink.shade) : ink.colour);
                });
                cx += contract::font::Advance(ch) * scale;
            }
        }
    }
    void Centred(const Box& b, const std::string& text, int scale, const Ink& ink) {
        // Centred by the measured width and the cap height; integer division rounds odd leftovers
        // down.
        Text(b.x + (b.w - Width(text, scale)) / 2,
             b.y + (b.h - contract::font::kCapHeight * scale) / 2, text, scale, ink);
    }

private:
    OverlayPicture& p_;
};

// Words of text in lines no wider than width at scale 1.
std::vector<std::string> Wrap(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flush = [&] {
        if (word.empty()) return;
        const std::string joined = line.empty() ? word : line + " " + word;
        // Only a non-empty line is broken, so a word wider than width still gets a line to itself.
        if (!line.empty() && Pen::Width(joined, 1) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        word.clear();
    };
    for (char ch : text) {
        // Only spaces split words, and repeated spaces add nothing because empty words are
        // skipped.
        if (ch == ' ') flush();
        else word += ch;
    }
    flush();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

OverlayCanvas::OverlayCanvas(const OverlayPicture& base) {
    // The base is used only when its pixel count equals width times height.
    if (base.width > 0 && base.height > 0 &&
        base.pixels.size() == size_t(base.width) * size_t(base.height)) {
        dimmed_ = base;
        for (int c = 0; c < kColours; ++c) colour_[c] = Nearest(base, kWanted[c]);
        // Darkening each of the 256 entries once makes every pixel a lookup: an entry of
        // (200,100,40) becomes the entry nearest (70,35,14).
        uint8_t dim[256];
        for (size_t i = 0; i < 256; ++i) {
            Rgb darker{};
            for (size_t ch = 0; ch < 3; ++ch)
                darker[ch] = uint8_t(base.palette[i][ch] * kDimNumerator / kDimDenominator);
            dim[i] = Nearest(base, darker);
        }
        for (uint8_t& px : dimmed_.pixels) px = dim[px];
    } else {
        // Here role c is palette entry c itself. The other entries keep their defaults, and no
        // pixel uses them.
        dimmed_.width = kWidth;
        dimmed_.height = kHeight;
        for (int c = 0; c < kColours; ++c) {
            dimmed_.palette[size_t(c)] = kWanted[c];
            colour_[c] = uint8_t(c);
        }
        dimmed_.pixels.assign(size_t(kWidth) * kHeight, colour_[kBlack]);
    }
}

const OverlayPicture& OverlayCanvas::Draw(const Overlay& overlay) {
    // Each picture starts from the dimmed copy, so nothing of the previous picture remains.
    picture_ = dimmed_;
    Pen pen(picture_);
    const auto c = [&](Colour role) { return colour_[role]; };
    // Names have a shaded lower half and a black shadow. Lamp ink is the slot colour with neither.
    const Pen::Ink name{c(kName), c(kNameShade), c(kBlack)};
    const Pen::Ink lampInk{c(kSlot)};
    auto lamp = [&](const Box& b) {
        pen.Fill(b, c(kLamp));
        pen.Fill({b.x, b.y, b.w, 2}, c(kLampTop));
        pen.Fill({b.x, b.y + b.h - 2, b.w, 2}, c(kLampEdge));
    };
    auto slot = [&](const Box& b) {
        pen.Fill(b, c(kSlot));
        pen.Fill({b.x, b.y + b.h - 1, b.w, 1}, c(kSlotEdge));
        pen.Fill({b.x + b.w - 1, b.y, 1, b.h}, c(kSlotEdge));
    };

    const Box panel = Panel();
    // The shadow is laid first and offset by 4, so the panel covers all but a strip on its right
    // and bottom.
    pen.Fill({panel.x + 4, panel.y + 4, panel.w, panel.h}, c(kBlack));  // its shadow
    pen.Fill(panel, c(kPanel));
    pen.Frame(panel, c(kEdge));
    const Box header{panel.x + 1, panel.y + 1, panel.w - 2, kHeaderH};
    lamp(header);
    pen.Centred(header, "SETUP", 3, lampInk);

    const int row = overlay.Row();
    for (size_t i = 0; i < overlay.PageCount(); ++i) {
        const Box tab = Tab(i);
        const bool current = i == overlay.CurrentPage();
        // The current tab is lit like a lamp while the tabs are chosen, and raised otherwise;
        // other tabs look like slots.
        if (current && row == Overlay::kTabs) lamp(tab);
        else if (current) pen.Fill(tab, c(kRaised));
        else slot(tab);
        const std::string title = overlay.Page(i).Title();
        if (current && row == Overlay::kTabs) pen.Centred(tab, title, 2, lampInk);
        else pen.Centred(tab, title, 2, current ? name : Pen::Ink{c(kDim)});
    }

    std::string help;
    if (overlay.PageCount() > 0) {
        const std::vector<OverlayRow> rows = overlay.Page(overlay.CurrentPage()).Rows();
        // Scale 2 while rows are at least kLargeRowH tall, else 1. HitTest uses the same rule.
        const int scale = RowHeight(rows.size()) >= kLargeRowH ? 2 : 1;
        const int textH = contract::font::kCapHeight * scale;
        const int arrowW = Pen::Width("\x04", scale);
        for (size_t i = 0; i < rows.size(); ++i) {
            const OverlayRow& r = rows[i];
            const bool chosen = int(i) == row;
            const Box box = RowBox(i, rows.size()), value = Slot(i, rows.size());
            pen.Text(panel.x + kLabelX, box.y + (box.h - textH) / 2, r.label, scale,
                     chosen ? name : Pen::Ink{c(kDim), -1, c(kBlack)});
            if (chosen) lamp(value);
            else slot(value);
            const Pen::Ink ink = chosen ? lampInk : name;
            Box text = value;
            if (r.steps) {
                const int y = value.y + (value.h - textH) / 2;
                pen.Text(value.x + kArrowInset, y, "\x03", scale, ink);
                pen.Text(value.x + value.w - kArrowInset - arrowW, y, "\x04", scale, ink);
            }
            if (r.gauge >= 0) {
                // Segments are as tall as the text, but leave at least 3 pixels above and below
                // inside the slot.
                const int h = std::min(textH, value.h - 6);
                const int y = value.y + (value.h - h) / 2;
                for (int s = 0; s < 10; ++s)
                    pen.Fill({value.x + kGaugeX + s * (kSegmentW + kSegmentGap), y, kSegmentW, h},
                             s < r.gauge ? (chosen ? c(kSlot) : c(kGaugeOn)) : c(kSlotEdge));
                // after is 30 + 10 * 10 = 130, so the value is centred between the gauge and the
                // right arrow.
                const int after = kGaugeX + 10 * (kSegmentW + kSegmentGap);
                text = {value.x + after, value.y, value.w - after - kArrowInset - arrowW, value.h};
            }
            pen.Centred(text, r.value, scale, ink);
            // The help shown belongs to the chosen row only; on the tabs no row matches and no
            // help is drawn.
            if (chosen) help = r.help;
        }
        // The help starts 8 pixels below the last row.
        int y = Panel().y + kRowTop + int(rows.size()) * RowHeight(rows.size()) + 8;
        // Wrapped to the panel's width less both label margins; lines past kHelpLines are not
        // drawn.
        const std::vector<std::string> lines = Wrap(help, panel.w - 2 * kLabelX);
        for (size_t i = 0; i < lines.size() && i < kHelpLines;
             ++i, y += contract::font::kLineHeight)
            pen.Text(panel.x + kLabelX, y, lines[i], 1, {c(kNote)});
    }

    const Box footer = Footer();
    slot(footer);
    pen.Centred(footer, overlay.KeyLine(), 1, {c(kName)});
    return picture_;
}

OverlayHit OverlayCanvas::HitTest(const Overlay& overlay, int x, int y) const {
    // Tabs are tested first. With no pages this loop runs zero times and the next line answers
    // Nothing.
    for (size_t i = 0; i < overlay.PageCount(); ++i)
        if (Tab(i).Holds(x, y)) return {OverlayHit::Kind::Tab, i};
    if (overlay.PageCount() == 0) return {};
    const std::vector<OverlayRow> rows = overlay.Page(overlay.CurrentPage()).Rows();
    // The same scale rule as Draw, so the arrow zones cover the drawn arrows.
    const int arrowW = Pen::Width("\x04", RowHeight(rows.size()) >= kLargeRowH ? 2 : 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!RowBox(i, rows.size()).Holds(x, y)) continue;
        const Box value = Slot(i, rows.size());
        if (rows[i].steps && value.Holds(x, y)) {
            // Each zone is the arrow plus an inset on both sides: an arrow w pixels wide gives 16
            // + w.
            const int arrow = 2 * kArrowInset + arrowW;
            if (x < value.x + arrow) return {OverlayHit::Kind::Less, i};
            if (x >= value.x + value.w - arrow) return {OverlayHit::Kind::More, i};
        }
        // A row that does not step, or any other point in the row, including the middle of the
        // value, counts as the row itself.
        return {OverlayHit::Kind::Row, i};
    }
    return {};
}

}  // namespace platform_detail
