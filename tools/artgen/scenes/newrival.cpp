// NEW: laid over the frozen battlefield when the special round breaks into the course: two
// striped alarm bands in the rival's purple and gold, the call in giant letters and a line
// below it. Everything else is the key, so the battlefield shows through.
#include <string>

#include "catalogue.h"
#include "picture.h"
#include "scene_util.h"
#include "shapes.h"

namespace scenes {
namespace {

// A band of slanted purple and gold stripes between black rules.
void AlarmBand(Canvas& c, int y, int h, int phase) {
    for (int yy = y; yy < y + h; ++yy)
        for (int x = 0; x < c.w; ++x)
            c.Set(x, yy, ((x + yy + phase) / 16) % 2 ? P::Purple[2] : P::Gold[6]);
    c.Fill({0, y - 4, c.w, 4}, P::Black);
    c.Fill({0, y + h, c.w, 4}, P::Black);
    c.Fill({0, y - 6, c.w, 2}, P::Purple[5]);
    c.Fill({0, y + h + 4, c.w, 2}, P::Purple[5]);
}

// A tag on a band: a black plate with a short caption.
void Tag(Canvas& c, int cx, int y, const std::string& s) {
    int w = art::TextWidth(s, 2) + 24;
    Panel(c, {cx - w / 2, y, w, 26}, P::Black, P::Black, P::Purple[5], P::Purple[2]);
    CaptionCentred(c, cx, y + 6, s, 2, P::Yellow[7], P::Gold[6], P::Black);
}

void DrawNew(Canvas& c) {
    AlarmBand(c, 112, 30, 0);
    AlarmBand(c, 346, 30, 8);
    for (int x : {110, 530}) Tag(c, x, 114, "! ALERT !");
    for (int x : {110, 530}) Tag(c, x, 348, "! ALERT !");
    // The call, on a dark plate so it reads over any battlefield.
    const std::string call = "INTRUDER!";
    const int scale = 10, w = BigWidth(call, scale);
    const Rect plate{(640 - w) / 2 - 26, 162, w + 52, 7 * scale + 40};
    c.Fill({plate.x - 2, plate.y - 2, plate.w + 4, plate.h + 4}, P::Black);
    c.Fill(plate, P::Purple[1]);
    c.Dither({plate.x, plate.y + plate.h / 2, plate.w, plate.h / 2}, P::Purple[1], P::Navy[1], 8);
    c.Frame({plate.x + 3, plate.y + 3, plate.w - 6, plate.h - 6}, P::Purple[4]);
    BigStyle st{scale,    P::Yellow[7], P::Yellow[5], P::Orange[4],
                P::White, P::Purple[4], P::Purple[1], 6,
                3};
    BigLetters(c, (640 - w) / 2 - 2, plate.y + 16, call, st);
    // The line below: who is coming.
    const std::string line = "A NEW RIVAL SWOOPS IN!";
    const int lw = art::TextWidth(line, 3) + 40;
    const Rect ribbon{(640 - lw) / 2, plate.y + plate.h + 14, lw, 38};
    const int ribbonMidY = ribbon.y + ribbon.h / 2;  // whole pixels
    FillPolygon(c,
                {{double(ribbon.x - 18), double(ribbon.y)},
                 {double(ribbon.x + ribbon.w + 18), double(ribbon.y)},
                 {double(ribbon.x + ribbon.w + 4), double(ribbonMidY)},
                 {double(ribbon.x + ribbon.w + 18), double(ribbon.y + ribbon.h)},
                 {double(ribbon.x - 18), double(ribbon.y + ribbon.h)},
                 {double(ribbon.x - 4), double(ribbonMidY)}},
                P::Black);
    c.Fill({ribbon.x, ribbon.y + 3, ribbon.w, ribbon.h - 6}, P::Gold[6]);
    c.Fill({ribbon.x, ribbon.y + ribbon.h / 2 + 3, ribbon.w, ribbon.h / 2 - 6}, P::Gold[3]);
    CaptionCentred(c, 320, ribbon.y + 9, line, 3, P::White, P::Yellow[7], P::Black);
    c.Set(0, 0, kKey);
}

}  // namespace

void AddNewRival() {
    art::RegisterPicture(contract::pic::NEW, kKey, &DrawNew);
    art::RegisterCells({{"NEW", {0, 0, 640, 480}, "special-round call laid over the battlefield"}});
}

}  // namespace scenes
