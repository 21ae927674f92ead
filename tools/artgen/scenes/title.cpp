// The title screen: backdrop with the main menu, five frames of the animated logo, the menu
// cursor, the player-count panel and the mode-choice panel.
#include <cmath>

#include "catalogue.h"
#include "picture.h"
#include "scene_util.h"

namespace scenes {
namespace {

constexpr uint8_t kText = P::Yellow[7], kTextShade = P::Orange[4], kSub = P::Cyan[6];

// Draws a double frame: an outer panel, then a second one inset 3 pixels on each side, so its
// width and height are 6 smaller.
void MenuPanel(Canvas& c, Rect r) {
    Panel(c, r, P::Black, P::Navy[2], P::Navy[4], P::Navy[1]);
    Panel(c, {r.x + 3, r.y + 3, r.w - 6, r.h - 6}, P::Navy[1], P::Navy[2], P::Navy[2], P::Navy[2]);
}

// A menu line whose cursor row (the top of the 32-pixel cursor) is y.
void MenuLine(Canvas& c, int x, int y, const std::string& label, const std::string& sub = "") {
    // A label with a subtitle sits higher (y + 4) so both fit in the 32-pixel row: for y = 310 the
    // label starts at 314 and the subtitle at 332. A lone label is pushed down to y + 9.
    Caption(c, x, y + (sub.empty() ? 9 : 4), label, 2, kText, kTextShade, P::Black);
    if (!sub.empty()) art::DrawText(c, x + 2, y + 22, sub, kSub, {1, P::Black});
}

// ---- TitleBMP 0: backdrop with the main menu ----

void CloudPuff(Canvas& c, int x, int y, int w) {
    // One circle per 12 pixels of width (w = 84 gives 7), with odd ones larger and 3 pixels higher
    // for a lumpy top. This first pass is the shaded layer.
    for (int i = 0; i < w / 12; ++i) {
        int r = 7 + (i % 2) * 3;
        c.FillCircle(x + 6 + i * 12, y - (i % 2) * 3, r, P::Ice[5]);
    }
    // The white pass repeats the circles one pixel smaller, one left and two up, so the shaded
    // layer shows along the lower right.
    for (int i = 0; i < w / 12; ++i) {
        int r = 6 + (i % 2) * 3;
        c.FillCircle(x + 5 + i * 12, y - 2 - (i % 2) * 3, r, P::White);
    }
    // Paints kKey, the colour each picture here is registered with, in a strip from y + 6 down,
    // cutting the underside of the circles flat.
    c.Fill({x - 4, y + 6, w + 12, 8}, kKey);
}

void DrawBackdrop(Canvas& c) {
    // Rolling hills along the bottom.
    for (int x = 0; x < 640; ++x) {
        // Sums of sines give each column a far ridge within 16 pixels of row 430 and a near ridge
        // within 12 of row 452. The near layer is drawn second, so it covers the far one.
        int far = 430 + int(10 * std::sin(x / 53.0) + 6 * std::sin(x / 23.0 + 1));
        int near = 452 + int(8 * std::sin(x / 71.0 + 2) + 4 * std::sin(x / 31.0));
        for (int y = far; y < 480; ++y) c.Set(x, y, y == far ? P::Green[4] : P::Green[2]);
        for (int y = near; y < 480; ++y) c.Set(x, y, y == near ? P::Green[6] : P::Green[4]);
        if (Noise(x, 0, 9) == 0) c.Set(x, near - 1, P::Green[6]);
    }
    CloudPuff(c, 20, 300, 84);
    CloudPuff(c, 545, 200, 72);
    CloudPuff(c, 392, 262, 60);
    CloudPuff(c, 10, 180, 48);
    // The main menu.
    MenuPanel(c, {178, 296, 294, 168});
    // Rows 310, 363 and 413 are the cursor rows quoted in the TitleBMP0 cell note in AddTitle, so
    // they must change together.
    MenuLine(c, 235, 310, "COMPUTER COURSE", "ONE PLAYER AGAINST THE CPU");
    MenuLine(c, 235, 363, "BATTLE", "TWO TO FOUR PLAYERS");
    MenuLine(c, 235, 413, "OPTIONS", "RULES, SPEED, MUSIC, KEYS, HELP");
    art::DrawTextCentred(c, 320, 468, "(C) TAMBERLYN", P::Green[7], {1, P::Green[1]});
}

// ---- TitleBMP 1..5: the logo, five frames of one loop ----

constexpr const char* kName = "AEROTUSSLE";
constexpr int kScale = 8, kLogoX = 44, kLogoY = 104;

void DrawLogo(Canvas& c, int frame) {
    const int w = BigWidth(kName, kScale);
    // Balloons tied to the first and last letters, bobbing out of step.
    const double t = frame * 2.0 * M_PI / 5.0;
    const int bobL = int(std::lround(3 * std::sin(t))),
              bobR = int(std::lround(3 * std::sin(t + 2.0)));
    c.Line(kLogoX + 20, kLogoY - 2, kLogoX + 2, 62 + bobL, P::Grey[5]);
    c.Line(kLogoX + 24, kLogoY - 2, kLogoX + 44, 56 + bobL, P::Grey[5]);
    c.Line(kLogoX + w - 28, kLogoY - 2, kLogoX + w - 36, 60 + bobR, P::Grey[5]);
    Balloon(c, kLogoX + 2, 36 + bobL, 17, P::Scarlet[2], P::Scarlet[5], P::White, P::Grey[5], 0);
    Balloon(c, kLogoX + 44, 30 + bobL, 15, P::Blue[2], P::Blue[5], P::White, P::Grey[5], 0);
    Balloon(c, kLogoX + w - 36, 34 + bobR, 17, P::Scarlet[2], P::Scarlet[5], P::White, P::Grey[5],
            0);
    // The last field starts 60 pixels left of the logo and moves by a fifth of w + 120 per frame.
    // The product is taken before dividing, so each frame's value is rounded once instead of
    // accumulating per-step rounding.
    BigStyle st{kScale,
                P::Yellow[7],
                P::Yellow[5],
                P::Orange[4],
                P::White,
                P::Orange[1],
                P::Wine[1],
                7,
                3,
                kLogoX - 60 + frame * (w + 120) / 5};
    BigLetters(c, kLogoX, kLogoY, kName, st);
    CaptionCentred(c, 280, 196, "A SKY SCRAP FOR 1 TO 4 PLAYERS", 2, kSub, P::Cyan[4], P::Black);
}

// Wraps frame N - 1 in the Canvas-only signature that RegisterPicture takes, one instance per logo
// picture.
template <int N>
void DrawLogoFrame(Canvas& c) {
    DrawLogo(c, N - 1);
}

// ---- TitleBMP 6: the menu cursor ----

void DrawCursor(Canvas& c) {
    for (int y = 4; y < 28; ++y) {
        // half rises from 0 at row 4 to 12 at row 16 and falls back to 0 at row 27. Each row spans
        // 2 × half pixels from column 6, clipped before 30, which gives a right-pointing arrow.
        int half = y <= 16 ? y - 4 : 27 - y;
        for (int x = 6; x <= 6 + half * 2 && x < 30; ++x) {
            uint8_t col = y < 12 ? P::Yellow[7] : y < 20 ? P::Yellow[5] : P::Orange[4];
            if (x == 6) col = P::Orange[4];
            c.Set(x, y, col);
        }
    }
    c.Outline({0, 0, 32, 32}, kKey, P::Black, true);
    c.Set(9, 8, P::White);
    c.Set(9, 9, P::White);
    c.Set(10, 9, P::White);
}

// ---- TitleBMP 7: player count ----

void Heads(Canvas& c, int x, int y, int n) {
    // n must be at most 4, one ramp per player slot. Heads are spaced 18 pixels apart and tinted
    // with entry 4 of their ramp.
    const pal::Ramp slot[4] = {P::Scarlet, P::Blue, P::Green, P::Gold};
    for (int i = 0; i < n; ++i)
        Balloon(c, x + i * 18, y, 6, P::Black, slot[i][4], P::White, P::Grey[5], 6);
}

// The mode and player-count panels end left of screen x 476: the title decoration draws
// fighters at x 480 and 600 over these pages, and they fly in the open sky there.
constexpr int kPanelsEndX = 476;

void DrawPlayerCount(Canvas& c) {
    MenuPanel(c, {0, 0, kPanelsEndX - 250, 195});
    Caption(c, 12, 14, "HOW MANY PLAYERS?", 2, P::White, P::Ice[5], P::Black);
    MenuLine(c, 14, 55, "2 PLAYERS", "TWO ON THE KEYBOARD");
    MenuLine(c, 14, 108, "3 PLAYERS", "PLUS THE MOUSE");
    MenuLine(c, 14, 158, "4 PLAYERS", "PLUS A JOYSTICK");
    Heads(c, 150, 66, 2);
    Heads(c, 150, 119, 3);
    Heads(c, 150, 169, 4);
}

// ---- VS_Coin: mode choice ----

void Coin(Canvas& c, int cx, int cy) {
    // The gold disc is one pixel left of the black one and one smaller, leaving a dark rim on the
    // right. The inner ellipse, bar and white pixel add a face, a ridge and a glint.
    c.FillEllipse(cx, cy, 10, 11, P::Black);
    c.FillEllipse(cx - 1, cy, 9, 10, P::Gold[4]);
    c.FillEllipse(cx - 1, cy, 6, 7, P::Gold[6]);
    c.Fill({cx - 2, cy - 4, 2, 9}, P::Orange[4]);
    c.Set(cx - 5, cy - 6, P::White);
}

void DrawModeChoice(Canvas& c) {
    const int w = kPanelsEndX - 220;
    MenuPanel(c, {0, 0, w, 195});
    Caption(c, 16, 14, "CHOOSE A BATTLE", 2, P::White, P::Ice[5], P::Black);
    MenuLine(c, 20, 60, "VERSUS BATTLE", "THE LAST ONE FLYING WINS");
    MenuLine(c, 20, 113, "COIN BATTLE", "FIRST TO GRAB ENOUGH COINS WINS");
    Balloon(c, 206, 70, 8, P::Black, P::Scarlet[4], P::White, P::Grey[5], 8);
    Balloon(c, 228, 68, 8, P::Black, P::Blue[4], P::White, P::Grey[5], 10);
    Coin(c, 206, 124);
    Coin(c, 230, 120);
    art::DrawTextCentred(c, w / 2, 162, "UP/DOWN: CHOOSE   ESC: BACK\nFLAP OR ENTER: OK",
                         P::Ice[5]);
}

}  // namespace

void AddTitle() {
    art::RegisterPicture(contract::pic::TitleBMP[0], kKey, &DrawBackdrop);
    art::RegisterPicture(contract::pic::TitleBMP[1], kKey, &DrawLogoFrame<1>);
    art::RegisterPicture(contract::pic::TitleBMP[2], kKey, &DrawLogoFrame<2>);
    art::RegisterPicture(contract::pic::TitleBMP[3], kKey, &DrawLogoFrame<3>);
    art::RegisterPicture(contract::pic::TitleBMP[4], kKey, &DrawLogoFrame<4>);
    art::RegisterPicture(contract::pic::TitleBMP[5], kKey, &DrawLogoFrame<5>);
    art::RegisterPicture(contract::pic::TitleBMP[6], kKey, &DrawCursor);
    art::RegisterPicture(contract::pic::TitleBMP[7], kKey, &DrawPlayerCount);
    art::RegisterPicture(contract::pic::VS_Coin, kKey, &DrawModeChoice);
    // The cell notes repeat the row numbers used by the draw functions above and must be kept in
    // step with them.
    art::RegisterCells({
        {"TitleBMP0", {0, 0, 640, 480}, "title backdrop with the main menu (rows 310, 363, 413)"},
        {"TitleBMP1", {0, 0, 560, 291}, "logo frame 1"},
        {"TitleBMP2", {0, 0, 560, 291}, "logo frame 2"},
        {"TitleBMP3", {0, 0, 560, 291}, "logo frame 3"},
        {"TitleBMP4", {0, 0, 560, 291}, "logo frame 4"},
        {"TitleBMP5", {0, 0, 560, 291}, "logo frame 5"},
        {"TitleBMP6", {0, 0, 32, 32}, "menu cursor"},
        {"TitleBMP7",
         {0, 0, 309, 195},
         "player-count panel (2, 3, 4 players at panel rows 55, 108, 158)"},
        {"VS_Coin",
         {0, 0, 420, 195},
         "mode-choice panel (versus at panel row 60, coin battle at 113)"},
    });
}
}  // namespace scenes
