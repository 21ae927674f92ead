// The backdrops, menus and credits: the places the game copies from and draws over hold the
// art that belongs there.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "canvas.h"
#include "font.h"
#include "palette.h"
#include "picture.h"

namespace {

const art::Canvas& Pic(const std::string& name) {
    static std::map<std::string, art::Canvas> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        const art::Picture* p = art::FindPicture(name);
        if (!p) throw std::runtime_error("no picture " + name);
        it = cache.emplace(name, art::Render(*p)).first;
    }
    return it->second;
}

int CountIn(const art::Canvas& c, art::Rect r, uint8_t colour) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += c.Get(x, y) == colour;
    return n;
}
int CountNot(const art::Canvas& c, art::Rect r, uint8_t colour) {
    return r.w * r.h - CountIn(c, r, colour);
}

TEST(ScrollBack, JumpBackFromOffset64IsInvisible) {
    // The menu scrolls the backdrop from (64, 64) to (0, 0), then jumps back to (64, 64).
    const art::Canvas& s = Pic("ScrollBack");
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(s.Get(x, y), s.Get(x + 64, y + 64))
                << "seam at window pixel " << x << "," << y;
}

TEST(OptionsPage, LampLooksTheSameAtEveryWidth) {
    // Highlights and markers copy (0, 0, w, h) for many w up to 160 and h up to 60.
    const art::Canvas& c = Pic("Config");
    for (int y = 0; y < 60; ++y)
        for (int x = 1; x < 160; ++x)
            ASSERT_EQ(c.Get(x, y), c.Get(0, y)) << "lamp varies along row " << y;
}

TEST(OptionsPage, EveryValueMarkerLightsASlotAndLeavesItsLabelReadable) {
    const art::Canvas& c = Pic("Config");
    const uint8_t label = pal::Ice[5];
    struct Row {
        const char* what;
        int y, h;
        std::vector<std::pair<int, int>> places;  // x, width of each marker
    };
    const Row rows[] = {
        {"lives",
         70,
         32,
         {{220, 32},
          {260, 32},
          {290, 32},
          {330, 32},
          {360, 32},
          {400, 32},
          {440, 32},
          {470, 32},
          {500, 32}}},
        {"gauge",
         121,
         32,
         {{217, 40}, {257, 40}, {297, 43}, {337, 42}, {379, 43}, {420, 45}, {472, 20}, {492, 120}}},
        {"speed",
         175,
         32,
         {{210, 45}, {260, 45}, {310, 45}, {368, 45}, {420, 45}, {476, 45}, {530, 45}, {580, 45}}},
        {"music", 230, 32, {{210, 90}, {310, 80}}},
        {"keys", 270, 50, {{225, 170}, {400, 200}}},
    };
    for (const Row& r : rows)
        for (auto [x, w] : r.places) {
            SCOPED_TRACE(std::string(r.what) + " marker at x " + std::to_string(x));
            art::Rect lit{x, r.y, w, r.h};
            EXPECT_GT(CountIn(c, lit, pal::Navy[0]), w * r.h / 3) << "no slot under the marker";
            EXPECT_EQ(CountIn(c, lit, label), 0) << "the lit lamp would hide label text";
            EXPECT_GT(
                CountIn(c, {x, r.y + r.h, w, 20}, label) + CountIn(c, {x, r.y - 11, w, 11}, label),
                0)
                << "no label next to the slot";
        }
}

// The highlight lights the item's slot, which shows the item's icon; the name sits outside.
TEST(OptionsPage, EachItemHighlightLightsTheItemsIcon) {
    const art::Canvas& c = Pic("Config");
    const art::Rect items[] = {{60, 65, 150, 40},  {0, 121, 220, 35}, {57, 170, 155, 60},
                               {60, 225, 150, 40}, {0, 270, 220, 50}, {70, 320, 150, 50},
                               {70, 380, 150, 50}};
    for (int i = 0; i < 7; ++i)
        EXPECT_GT(CountIn(c, items[i], pal::White), 20) << "item " << i << " has no icon";
}

// The page shows text in the pixel font in this colour somewhere, letter for letter.
bool ShowsText(const art::Canvas& page, const std::string& text, uint8_t colour) {
    art::Canvas t(art::TextWidth(text) + 1, art::kLineHeight, colour == 0 ? 1 : 0);
    art::DrawText(t, 0, 0, text, colour);
    for (int y = 0; y + t.h <= page.h; ++y)
        for (int x = 0; x + t.w <= page.w; ++x) {
            bool same = true;
            for (int ty = 0; ty < t.h && same; ++ty)
                for (int tx = 0; tx < t.w && same; ++tx)
                    same = (t.Get(tx, ty) == colour) == (page.Get(x + tx, y + ty) == colour);
            if (same) return true;
        }
    return false;
}

TEST(HelpPage, TellsTheWindowKeysAndThatASuperNeedsUpAndFlapTogether) {
    const art::Canvas& help = Pic("HELP");
    const uint8_t cap = pal::Navy[1];  // the label of a key cap
    for (const char* key : {"ALT", "ENTER", "F11", "F12"})
        EXPECT_TRUE(ShowsText(help, key, cap)) << "no [" << key << "] key cap";
    EXPECT_TRUE(ShowsText(help, "PRESS UP AND FLAP AT THE SAME MOMENT:", pal::Yellow[7]));
}

TEST(StageSelect, EveryCursorPlaceFramesOnePreview) {
    const art::Canvas& page = Pic("StageSelect");
    const art::Canvas& crs = Pic("StageCRS");
    const uint8_t key = crs.Get(0, 0);
    const int places[6][2] = {{1, 64}, {210, 64}, {419, 64}, {0, 272}, {210, 272}, {419, 272}};
    // The frame is opaque round the edge and transparent inside.
    EXPECT_EQ(CountIn(crs, {1, 0, 219, 6}, key), 0);  // (0, 0) itself is the key
    EXPECT_EQ(CountNot(crs, {10, 10, 200, 150}, key), 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("stage place " + std::to_string(i));
        const int cx = places[i][0], cy = places[i][1];
        int inside = 0, underFrame = 0;
        for (int y = 0; y < 170; ++y)
            for (int x = 0; x < 220; ++x) {
                uint8_t p = page.Get(cx + x, cy + y);
                bool art = p != page.Get(0, 0) && p != pal::Black;
                if (!art) continue;
                if (crs.Get(x, y) == key) ++inside;
                else ++underFrame;
            }
        EXPECT_GT(inside, 192 * 144 * 9 / 10) << "the preview does not fill the cursor's window";
        EXPECT_EQ(underFrame, 0) << "the cursor frame would cover part of the preview";
    }
}

TEST(TitleMenus, EveryCursorRowHasItsLine) {
    struct Case {
        const char* picture;
        int x0;                 // where the panel lies on screen
        std::vector<int> rows;  // cursor rows on screen
        int y0;
    };
    const Case cases[] = {{"TitleBMP0", 0, {310, 363, 413}, 0},
                          {"VS_Coin", 220, {310, 363}, 250},
                          {"TitleBMP7", 250, {310, 363, 413}, 255}};
    for (const Case& k : cases)
        for (int row : k.rows) {
            SCOPED_TRACE(std::string(k.picture) + " row " + std::to_string(row));
            // The caption sits right of the cursor (x 195..226) and level with it.
            art::Rect line{235 - k.x0, row - k.y0, 200, 32};
            EXPECT_GT(CountIn(Pic(k.picture), line, pal::Yellow[7]), 40);
        }
}

TEST(TitleMenus, DecorationFliesClearOfThePanels) {
    // The nine decorative fighter cells (32x64) are drawn at these places after the mode and
    // player-count panels; none of them may land on a panel.
    const int deco[9][2] = {{40, 210},  {600, 80}, {480, 250}, {130, 340}, {10, 10},
                            {600, 250}, {40, 400}, {480, 310}, {600, 380}};
    struct Page {
        const char* picture;
        art::Rect copied;  // on screen
    };
    const Page pages[] = {{"VS_Coin", {220, 250, 420, 195}}, {"TitleBMP7", {250, 255, 309, 195}}};
    for (const Page& page : pages) {
        const art::Canvas& c = Pic(page.picture);
        for (const auto& d : deco) {
            SCOPED_TRACE(std::string(page.picture) + ", fighter at " + std::to_string(d[0]) + ", " +
                         std::to_string(d[1]));
            int under = 0;
            for (int y = d[1]; y < d[1] + 64; ++y)
                for (int x = d[0]; x < d[0] + 32; ++x) {
                    const art::Rect& r = page.copied;
                    if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) continue;
                    under += c.Get(x - r.x, y - r.y) != c.Get(0, 0);
                }
            EXPECT_EQ(under, 0) << "panel pixels under the fighter";
        }
    }
}

TEST(TitleMenus, LogoKeepsClearOfThePanelsBelowIt) {
    // The logo is drawn at (75, 0) after the mode and player-count panels, which start at y 250.
    for (int f = 1; f <= 5; ++f) {
        const art::Canvas& logo = Pic("TitleBMP" + std::to_string(f));
        EXPECT_EQ(CountNot(logo, {0, 250, 560, 41}, logo.Get(0, 0)), 0) << "logo frame " << f;
    }
}

TEST(StaffRoll, PiecesKeepTheirSharedRowsBlankAndShowSomething) {
    const art::Canvas& s = Pic("STAFF");
    const uint8_t key = s.Get(0, 0);
    std::vector<art::Cell> pieces = art::CellsOf("STAFF");
    ASSERT_FALSE(pieces.empty());
    for (const art::Cell& a : pieces) {
        EXPECT_GT(CountNot(s, a.r, key), 100) << a.meaning;
        for (const art::Cell& b : pieces) {
            if (a.r.y >= b.r.y || a.r.y + a.r.h <= b.r.y) continue;  // b starts inside a
            int from = b.r.y, to = std::min(a.r.y + a.r.h, b.r.y + b.r.h);
            art::Rect shared{0, from, std::max(a.r.w, b.r.w), to - from};
            EXPECT_EQ(CountNot(s, shared, key), 0)
                << a.meaning << " / " << b.meaning << " share rows with ink";
        }
    }
}

TEST(StageTiles, GroundAndSeaJoinWhereverTheStagesLayThem) {
    const art::Canvas& h = Pic("HAIKEI");
    // Rock is laid every 64 pixels (stage 3) and overlapping at 0 and 64 (stages 0, 1); sea cells
    // start on 32-pixel steps (stage 4: 416, 544).
    for (int a : {0, 128}) {
        for (int y = 160; y < 192; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(h.Get(a + x, y), h.Get(a + x + 64, y))
                    << "rock " << a << " at " << x << "," << y;
        for (int y = 128; y < 160; ++y)
            for (int x = 0; x < 96; ++x)
                ASSERT_EQ(h.Get(a + x, y), h.Get(a + x + 32, y))
                    << "sea " << a << " at " << x << "," << y;
        // The sea's sky rows are the plain sky of its stage, so it joins the sky tiles above it.
        for (int x = 0; x < 128; ++x)
            EXPECT_EQ(h.Get(a + x, 128), h.Get(a, 0)) << "sea sky at " << a + x;
    }
}

}  // namespace
