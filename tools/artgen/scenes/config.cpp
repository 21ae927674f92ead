// Config: the options page. The page lights the current item and the chosen values by copying
// its own top-left corner over them, so that corner is a lamp: a bright bar that looks the same
// wherever and however wide it is copied. Everything the lamp can land on is a dark slot; every
// name stays outside the slots, so it is still readable while its slot is lit.
#include "catalogue.h"
#include "picture.h"
#include "scene_util.h"

namespace scenes {
namespace {

constexpr uint8_t kBack = P::Navy[1];
// Names and value labels: never under a lamp.
constexpr uint8_t kName = P::Ice[7], kNameShade = P::Ice[5], kLabel = P::Ice[5];
constexpr uint8_t kNote = P::Cyan[6];
// Item icons: inside their slots, lit over with them.
constexpr uint8_t kIcon = P::White, kIconDark = P::Navy[3];

// The lamp: uniform along x, shaded along y. The largest copy is 160x60; the page continues it
// across the top as its header bar.
uint8_t LampRow(int y) {
    if (y < 32)
        return y < 2 ? P::White : y < 12 ? P::Yellow[7] : y < 30 ? P::Yellow[5] : P::Orange[4];
    return y < 58 ? P::Yellow[5] : P::Orange[4];
}

// A dark, sunken slot filling r.
void SlotBox(Canvas& c, Rect r) {
    Rect in{r.x + 2, r.y + 2, r.w - 4, r.h - 4};
    c.Fill(in, P::Navy[0]);
    c.HLine(in.x, in.x + in.w - 1, in.y + in.h - 1, P::Navy[3]);
    c.VLine(in.x + in.w - 1, in.y, in.y + in.h - 1, P::Navy[3]);
    c.HLine(in.x, in.x + in.w - 1, in.y, P::Black);
    c.VLine(in.x, in.y, in.y + in.h - 1, P::Black);
}

// A value slot with its label centred under it (or over it).
void Slot(Canvas& c, Rect r, const std::string& label, bool labelAbove = false) {
    SlotBox(c, r);
    art::DrawTextCentred(c, r.x + r.w / 2, labelAbove ? r.y - 9 : r.y + r.h + 2, label, kLabel,
                         {1, -1, P::Black});
}

void Name(Canvas& c, int x, int y, const std::string& text, bool outlined = true) {
    art::DrawText(c, x, y, text, kName, {2, -1, outlined ? P::Black : -1, kNameShade});
}
// A name ending one pixel left of the slot starting at slotX.
void NameBefore(Canvas& c, int slotX, int y, const std::string& text) {
    Name(c, slotX - 2 - art::TextWidth(text, 2), y, text);
}

// ---- Item icons, centred on (cx, cy) ----

void Hearts(Canvas& c, int cx, int cy) {
    for (int i = -1; i <= 1; ++i) {
        const int x = cx + i * 26;
        c.FillCircle(x - 4, cy - 3, 5, kIcon);
        c.FillCircle(x + 4, cy - 3, 5, kIcon);
        for (int row = 0; row < 9; ++row) c.HLine(x - 8 + row, x + 8 - row, cy + row, kIcon);
        c.Set(x - 5, cy - 5, kIconDark);
    }
}

void Gauge(Canvas& c, int cx, int cy) {
    const Rect r{cx - 60, cy - 6, 120, 12};
    c.Frame(r, kIcon);
    c.Fill({r.x + 2, r.y + 2, 70, r.h - 4}, kIcon);
    for (int x = r.x + 12; x < r.x + 72; x += 12) c.VLine(x, r.y + 2, r.y + r.h - 3, kIconDark);
}

void Stopwatch(Canvas& c, int cx, int cy) {
    c.FillCircle(cx, cy + 2, 15, kIcon);
    c.FillCircle(cx, cy + 2, 12, P::Navy[0]);
    c.Fill({cx - 3, cy - 17, 7, 4}, kIcon);
    c.Line(cx, cy + 2, cx, cy - 8, kIcon);
    c.Line(cx, cy + 2, cx + 7, cy + 5, kIcon);
    for (int i = 0; i < 3; ++i) c.HLine(cx - 52 + i * 4, cx - 24, cy - 6 + i * 8, kIconDark);
}

void Notes(Canvas& c, int cx, int cy) {
    for (int i = 0; i < 2; ++i) {
        const int x = cx - 12 + i * 22;
        c.FillEllipse(x, cy + 9, 6, 4, kIcon);
        c.Fill({x + 4, cy - 11 + i * 3, 2, 20 - i * 3}, kIcon);
    }
    c.Line(cx - 6, cy - 11, cx + 16, cy - 8, kIcon);
    c.Line(cx - 6, cy - 10, cx + 16, cy - 7, kIcon);
}

void Keyboard(Canvas& c, int cx, int cy) {
    const Rect r{cx - 44, cy - 14, 88, 28};
    c.Frame(r, kIcon);
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 9 - row; ++k)
            c.Fill({r.x + 4 + row * 4 + k * 9, r.y + 4 + row * 7, 7, 5}, kIcon);
    c.Fill({r.x + 22, r.y + 22, 44, 3}, kIcon);
}

void Glyph(Canvas& c, int cx, int cy, const std::string& g) {
    art::DrawTextCentred(c, cx, cy - 14, g, kIcon, {4, kIconDark});
}

void DrawConfig(Canvas& c) {
    c.Clear(kBack);
    for (int y = 60; y < 480; y += 4)
        for (int x = (y / 4 % 2) * 2; x < 640; x += 4) c.Set(x, y, P::Navy[2]);
    for (int y = 0; y < 60; ++y) c.HLine(0, 639, y, LampRow(y));
    c.HLine(0, 639, 60, P::Orange[2]);
    c.HLine(0, 639, 61, P::Black);
    CaptionCentred(c, 400, 16, "OPTIONS", 3, P::Navy[2], P::Navy[0], P::White);

    // The items: each slot is exactly where its blinking highlight lands, and its name sits
    // beside it or in the gap above it, where no highlight reaches.
    SlotBox(c, {60, 65, 150, 40});
    Hearts(c, 135, 84);
    NameBefore(c, 60, 78, "LIVES");

    SlotBox(c, {0, 121, 220, 35});
    Gauge(c, 110, 138);
    Name(c, 2, 106, "SUPER GAUGE");
    art::DrawText(c, 142, 110, "FILL PER FLAP", kNote, {1, -1, P::Black});

    SlotBox(c, {57, 170, 155, 54});  // the music slot starts 1 pixel below its lamp
    Stopwatch(c, 152, 194);
    Name(c, 2, 156, "SPEED", false);
    art::DrawText(c, 68, 160, "WAIT PER FRAME", kNote, {1, -1, P::Black});

    SlotBox(c, {60, 225, 150, 40});
    Notes(c, 135, 244);
    NameBefore(c, 60, 238, "MUSIC");

    SlotBox(c, {0, 270, 220, 50});
    Keyboard(c, 110, 295);

    SlotBox(c, {70, 320, 150, 50});
    Glyph(c, 145, 345, "?");
    NameBefore(c, 66, 338, "HELP");

    SlotBox(c, {70, 380, 150, 50});
    Glyph(c, 145, 405, "\x03");
    NameBefore(c, 66, 398, "BACK");

    // Lives 1..9.
    constexpr int kStockX[9] = {220, 260, 290, 330, 360, 400, 440, 470, 500};
    for (int i = 0; i < 9; ++i) Slot(c, {kStockX[i], 70, 32, 32}, std::to_string(i + 1));
    // Gauge rate; its markers are drawn 3 pixels left of the table X.
    constexpr int kGaugeX[8] = {220, 260, 300, 340, 382, 423, 475, 495};
    constexpr int kGaugeW[8] = {40, 40, 43, 42, 43, 45, 20, 120};
    const char* gauge[8] = {"0.1", "0.3", "0.5", "0.7", "0.9", "1.5", "2", "3 (AUTO)"};
    for (int i = 0; i < 8; ++i) {
        int right = i < 7 ? kGaugeX[i + 1] - 3 : kGaugeX[i] - 3 + kGaugeW[i];
        int w = std::min(kGaugeW[i], right - (kGaugeX[i] - 3));
        Slot(c, {kGaugeX[i] - 3, 121, w, 32}, gauge[i]);
    }
    // Frame wait 0..70 ms.
    constexpr int kSpeedX[8] = {210, 260, 310, 368, 420, 476, 530, 580};
    for (int i = 0; i < 8; ++i)
        Slot(c, {kSpeedX[i], 175, 45, 32}, std::to_string(i * 10) + (i ? "" : " MS"));
    art::DrawText(c, 212, 166, "FAST", kNote, {1, -1, P::Black});
    art::DrawText(c, 601, 166, "SLOW", kNote, {1, -1, P::Black});
    // Music on / off; the key-layout lamps start right below, so these labels go on top.
    Slot(c, {210, 230, 90, 32}, "ON", true);
    Slot(c, {310, 230, 80, 32}, "OFF", true);
    // Key layouts; their names say what the item is.
    SlotBox(c, {225, 270, 170, 50});
    SlotBox(c, {400, 270, 200, 50});
    for (int i = 0; i < 2; ++i) {
        const int cx = i ? 500 : 310;
        art::DrawTextCentred(c, cx, 324, i ? "KEY LAYOUT 2" : "KEY LAYOUT 1", kName,
                             {2, -1, P::Black, kNameShade});
    }
    art::DrawTextCentred(c, 310, 342, "1P: ARROWS, FLAP /\n2P: W A D X, FLAP C\nUP TO 4 PLAYERS",
                         kNote, {1, -1, P::Black});
    art::DrawTextCentred(c, 500, 342,
                         "1P: ARROWS, FLAP PAD 1\n2P: A Q Z 1, FLAP X\nUP TO 3 PLAYERS", kNote,
                         {1, -1, P::Black});
    Panel(c, {60, 444, 520, 26}, P::Black, P::Navy[2], P::Navy[3], P::Navy[0]);
    art::DrawTextCentred(c, 320, 453, "UP/DOWN: ITEM   LEFT/RIGHT: CHANGE   LIT SLOT: YOUR CHOICE",
                         P::White, {1, -1, P::Black});
}

}  // namespace

void AddConfig() {
    art::RegisterPicture(contract::pic::Config, P::White, &DrawConfig);
    // Every copy the page makes of its corner, and the corner itself.
    {
        const std::string lamp = "every highlight and marker is a copy of the lamp in the corner";
        std::vector<art::Cell> cells = {
            {"Config", {0, 0, 640, 480}, "options page", lamp},
            {"Config",
             {0, 0, 150, 40},
             "lamp: highlight of lives (item 0) and music (item 3)",
             lamp},
            {"Config", {0, 0, 150, 35}, "lamp: highlight of the gauge rate (item 1)", lamp},
            {"Config", {0, 0, 155, 60}, "lamp: highlight of the speed (item 2)", lamp},
            {"Config",
             {0, 0, 150, 50},
             "lamp: highlight of keys, help, back (items 4, 5, 6); key layout 2 marker",
             lamp},
            {"Config", {0, 0, 160, 50}, "lamp: key layout 1 marker", lamp},
            {"Config", {0, 0, 32, 32}, "lamp: lives marker", lamp},
            {"Config", {0, 0, 45, 32}, "lamp: speed marker", lamp},
            {"Config", {0, 0, 90, 32}, "lamp: music on marker", lamp},
            {"Config", {0, 0, 80, 32}, "lamp: music off marker", lamp},
        };
        for (int w : {40, 43, 42, 45, 20, 120})
            cells.push_back({"Config",
                             {0, 0, w, 32},
                             "lamp: gauge rate marker " + std::to_string(w) + " wide",
                             lamp});
        art::RegisterCells(std::move(cells));
    }
}
}  // namespace scenes
