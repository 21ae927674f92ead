// Composed views of the full-screen super sequences and the special-round overlay, frame by
// frame as the game builds them from the pictures' cells.
#include <filesystem>
#include <string>
#include <vector>

#include "font.h"
#include "picture.h"
#include "pngout.h"
#include "preview.h"
#include "scenes/haikei.h"
#include "scenes/scene_util.h"

namespace art {
namespace {

struct Frame {
    std::string label;
    Canvas c;
};

// A fighter on screen: slot, top-left corner, sheet cell (facing left; +128 rows faces right).
struct Placed {
    int slot, x, y, cellX, cellY;
    bool right;
};

void Put(Canvas& f, const Canvas& sheet, const Placed& p) {
    f.Blit(sheet, {p.cellX, p.cellY + (p.right ? 128 : 0), 32, 64}, p.x, p.y, false, pal::KeyChar);
}

// The frames in rows of `columns`, each under its label, and each frame on its own.
void WriteSequence(const std::string& dir, const std::string& name,
                   const std::vector<Frame>& frames, int columns) {
    const int gap = 8, label = 14, w = 640, h = 480;
    const int rows = (int(frames.size()) + columns - 1) / columns;
    Canvas sheet(gap + columns * (w + gap), gap + rows * (h + label + gap), pal::Grey[2]);
    std::filesystem::create_directories(dir + "/sequences");
    for (size_t i = 0; i < frames.size(); ++i) {
        int x = gap + int(i) % columns * (w + gap), y = gap + int(i) / columns * (h + label + gap);
        DrawText(sheet, x, y, frames[i].label, pal::White);
        sheet.Blit(frames[i].c, {0, 0, w, h}, x, y + label);
        char num[8];
        std::snprintf(num, sizeof num, "-%02d", int(i));
        WritePng(frames[i].c, dir + "/sequences/" + name + num + ".png");
    }
    WritePng(sheet, dir + "/frame-" + name + ".png");
}

// A picture as drawn and its colour key.
struct Art {
    Canvas c;
    uint8_t key;
};

Art Load(const std::string& name, bool* ok) {
    Canvas c = RenderNamed(name, ok);
    const Picture* p = FindPicture(name);
    return {std::move(c), p ? p->key : pal::Black};
}

// The pictures the sequences are built from.
struct SuperArt {
    Canvas sheet;
    Art back, bolt, flash, seven, kami0, kami1, tendon, tendon3, tiles, news;
};

// Four fighters in flight; slot 0 is the one whose super runs.
const std::vector<Placed> kFour = {{0, 300, 250, 0, 0, true},
                                   {1, 170, 120, 192 + 96, 0, false},
                                   {2, 470, 200, 384 + 128, 0, false},
                                   {3, 90, 330, 576 + 32, 0, true}};

void PutAll(Canvas& f, const Canvas& sheet, const std::vector<Placed>& who) {
    for (const Placed& p : who) Put(f, sheet, p);
}

// Frame `frame` of the strike flash, centred on a fighter whose cell is at (posX, posY).
void Burst(Canvas& f, const Art& flash, int frame, int posX, int posY) {
    const int dx[4] = {320, 304, 304, 306};
    f.Blit(flash.c, {640 * frame, 0, 640, 480}, posX - dx[frame], posY - 208, false, flash.key);
}

// The cut-in: seventeen frames over the backdrop.
std::vector<Frame> CutInFrames(const SuperArt& art) {
    std::vector<Frame> frames;
    const Rect stage[11] = {{},
                            {},
                            {316, 0, 96, 173},
                            {316, 0, 96, 218},
                            {251, 0, 161, 215},
                            {183, 0, 344, 265},
                            {0, 0, 427, 480},
                            {},
                            {427, 0, 427, 480},
                            {0, 0, 427, 480},
                            {427, 0, 427, 480}};
    for (int a = 0; a <= 16; ++a) {
        Canvas f = art.back.c;
        PutAll(f, art.sheet, kFour);
        if (a == 0 || a == 7) f.Clear(pal::White);
        if (a >= 2 && a <= 10 && a != 7) {
            Rect r = stage[a];
            f.Blit(art.bolt.c, r, a >= 6 ? 0 : r.x, 0, false, art.bolt.key);
        }
        if (a >= 11)
            Burst(f, art.flash,
                  a <= 12   ? 0
                  : a == 13 ? 1
                  : a == 14 ? 2
                            : 3,
                  kFour[0].x, kFour[0].y);
        frames.push_back({"cut-in frame " + std::to_string(a), std::move(f)});
    }
    return frames;
}

// A piece of the seven-star picture: where it is cut from, where it goes, the frame it comes in.
struct StarPiece {
    Rect from;
    int x, y, frame;
};
constexpr StarPiece kStarPieces[5] = {{{0, 0, 143, 157}, 463, 50, 2},
                                      {{143, 0, 133, 157}, 463, 230, 5},
                                      {{276, 0, 136, 157}, 60, 0, 13},
                                      {{421, 0, 149, 157}, 60, 157, 17},
                                      {{561, 0, 162, 157}, 50, 304, 20}};

// The seven-star sequence: the red frame, then the pieces one by one.
std::vector<Frame> SevenStarFrames(const SuperArt& art) {
    std::vector<Frame> frames;
    std::vector<Placed> who = kFour;
    who[0].cellX = 256, who[0].cellY = 320, who[0].x += 30;
    for (int a : {0, 2, 5, 13, 17, 20, 30}) {
        Canvas f = art.back.c;
        Put(f, art.sheet, who[0]);
        if (a == 0) f.Clear(pal::Red);
        for (const StarPiece& p : kStarPieces)
            if (a >= p.frame) f.Blit(art.seven.c, p.from, p.x, p.y, false, art.seven.key);
        if (a == 30) f.Clear(pal::White);
        for (size_t i = 1; i < who.size(); ++i) Put(f, art.sheet, who[i]);
        frames.push_back({"seven-star frame " + std::to_string(a), std::move(f)});
    }
    return frames;
}

// One pose of the diver: its strip of Kamikaze0, where it is drawn and its first frame.
struct DiverPose {
    int sx, w, dx, first;
};
constexpr DiverPose kDiverPoses[8] = {{0, 209, 240, 0},    {209, 231, 220, 4}, {440, 257, 220, 7},
                                      {697, 89, 295, 10},  {0, 209, 220, 13},  {209, 231, 220, 16},
                                      {786, 192, 220, 19}, {978, 197, 220, 22}};

// The diver: eight poses on black, the white flash, the closing picture.
std::vector<Frame> DiverFrames(const SuperArt& art) {
    std::vector<Frame> frames;
    for (const DiverPose& p : kDiverPoses) {
        Canvas f(640, 480, pal::Black);
        f.Blit(art.kami0.c, {p.sx, 0, p.w, 237}, p.dx, 122);
        frames.push_back(
            {"diver frames " + std::to_string(p.first) + "-" + std::to_string(p.first + 2),
             std::move(f)});
    }
    frames.push_back({"diver frame 25", Canvas(640, 480, pal::White)});
    frames.push_back({"diver frames 26-34", art.kami1.c});
    return frames;
}

// Scattered shards: white and black frames, each tile at a new place.
std::vector<Frame> ShardFrames(const SuperArt& art) {
    std::vector<Frame> frames;
    for (int a : {0, 3, 4, 5}) {
        Canvas f(640, 480, a >= 3 && a % 2 ? pal::Black : pal::White);
        int n = 0;
        for (int sx = 0; sx <= 640; sx += 128)
            for (int sy = 0; sy < 384; sy += 128, ++n)
                f.Blit(art.tiles.c, {sx, sy, 128, 128}, scenes::Noise(n, a, 640, 77),
                       scenes::Noise(n, a, 480, 78), false, art.tiles.key);
        frames.push_back({"shard frame " + std::to_string(a), std::move(f)});
    }
    return frames;
}

// The finishes and the strike flash on the battlefield.
std::vector<Frame> FinishFrames(const SuperArt& art) {
    std::vector<Frame> frames;
    const std::vector<Placed> two = {{0, 250, 260, 640, 256, true}, {1, 330, 250, 0, 64, false}};
    Canvas f = art.tendon.c;
    PutAll(f, art.sheet, two);
    frames.push_back({"finish backdrop (character 4)", std::move(f)});
    f = art.tendon3.c;
    PutAll(f, art.sheet, two);
    frames.push_back({"finish backdrop (character 9)", std::move(f)});
    const int order[3] = {2, 1, 3};
    for (int s = 0; s < 3; ++s) {
        Canvas g = scenes::ComposeStage(s == 1 ? 0 : 1);
        PutAll(g, art.sheet, kFour);
        Burst(g, art.flash, order[s], kFour[2].x, kFour[2].y);
        frames.push_back({"strike flash " + std::to_string(4 - s), std::move(g)});
    }
    return frames;
}

// The special round interrupts the course.
std::vector<Frame> NewOpponentFrames(const SuperArt& art) {
    std::vector<Frame> frames;
    for (int stage : {1, 0}) {
        Canvas f = scenes::ComposeStage(stage);
        PutAll(f, art.sheet, kFour);
        f.Blit(art.news.c, {0, 0, 640, 480}, 0, 0, false, art.news.key);
        frames.push_back({"special round, stage " + std::to_string(stage), std::move(f)});
    }
    return frames;
}

// Each sequence: its name, its frames and the columns of its sheet.
struct Sequence {
    const char* name;
    std::vector<Frame> (*frames)(const SuperArt&);
    int columns;
};
constexpr Sequence kSequences[] = {
    {"cutin", &CutInFrames, 3},    {"sevenstar", &SevenStarFrames, 3},
    {"kamikaze", &DiverFrames, 3}, {"tiles", &ShardFrames, 2},
    {"finish", &FinishFrames, 3},  {"newopponent", &NewOpponentFrames, 2}};

}  // namespace

bool WriteSuperSequences(const std::string& dir) {
    bool ok = true;
    const SuperArt art{.sheet = ComposeCharSheet(RenderNamed("CHR_1", &ok)),
                       .back = Load("HyperCOMBOBACK", &ok),
                       .bolt = Load("Lightning", &ok),
                       .flash = Load("Flash", &ok),
                       .seven = Load("SICHISEI", &ok),
                       .kami0 = Load("Kamikaze0", &ok),
                       .kami1 = Load("Kamikaze1", &ok),
                       .tendon = Load("TENDON", &ok),
                       .tendon3 = Load("TENDON3", &ok),
                       .tiles = Load("TENDON2", &ok),
                       .news = Load("NEW", &ok)};
    if (!ok) return false;
    for (const Sequence& s : kSequences) WriteSequence(dir, s.name, s.frames(art), s.columns);
    return true;
}

}  // namespace art
