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

Canvas Named(const std::string& name, bool* ok) {
    const Picture* p = FindPicture(name);
    if (!p) {
        *ok = false;
        return Canvas(1, 1, pal::Black);
    }
    return Render(*p);
}

uint8_t KeyOf(const std::string& name) {
    const Picture* p = FindPicture(name);
    return p ? p->key : pal::Black;
}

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

}  // namespace

bool WriteSuperSequences(const std::string& dir) {
    bool ok = true;
    const Canvas chr1 = Named("CHR_1", &ok), back = Named("HyperCOMBOBACK", &ok);
    const Canvas bolt = Named("Lightning", &ok), flash = Named("Flash", &ok);
    const Canvas seven = Named("SICHISEI", &ok), kami0 = Named("Kamikaze0", &ok);
    const Canvas kami1 = Named("Kamikaze1", &ok), tendon = Named("TENDON", &ok);
    const Canvas tendon3 = Named("TENDON3", &ok), tiles = Named("TENDON2", &ok);
    const Canvas news = Named("NEW", &ok);
    if (!ok) return false;
    const Canvas sheet = ComposeCharSheet(chr1);
    const uint8_t boltKey = KeyOf("Lightning"), flashKey = KeyOf("Flash");
    const uint8_t sevenKey = KeyOf("SICHISEI"), tilesKey = KeyOf("TENDON2"), newKey = KeyOf("NEW");

    // Four fighters in flight; slot 0 is the one whose super runs.
    const std::vector<Placed> four = {{0, 300, 250, 0, 0, true},
                                      {1, 170, 120, 192 + 96, 0, false},
                                      {2, 470, 200, 384 + 128, 0, false},
                                      {3, 90, 330, 576 + 32, 0, true}};
    auto burst = [&](Canvas& f, int frame, int posX, int posY) {
        const int dx[4] = {320, 304, 304, 306};
        f.Blit(flash, {640 * frame, 0, 640, 480}, posX - dx[frame], posY - 208, false, flashKey);
    };

    // The cut-in: seventeen frames over the backdrop.
    {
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
            Canvas f = back;
            for (const Placed& p : four) Put(f, sheet, p);
            if (a == 0 || a == 7) f.Clear(pal::White);
            if (a >= 2 && a <= 10 && a != 7) {
                Rect r = stage[a];
                f.Blit(bolt, r, a >= 6 ? 0 : r.x, 0, false, boltKey);
            }
            if (a >= 11)
                burst(f, a <= 12 ? 0 : a == 13 ? 1 : a == 14 ? 2 : 3, four[0].x, four[0].y);
            frames.push_back({"cut-in frame " + std::to_string(a), std::move(f)});
        }
        WriteSequence(dir, "cutin", frames, 3);
    }
    // The seven-star sequence: the red frame, then the pieces one by one.
    {
        std::vector<Frame> frames;
        const Rect piece[5] = {{0, 0, 143, 157},
                               {143, 0, 133, 157},
                               {276, 0, 136, 157},
                               {421, 0, 149, 157},
                               {561, 0, 162, 157}};
        const int at[5][2] = {{463, 50}, {463, 230}, {60, 0}, {60, 157}, {50, 304}};
        const int from[5] = {2, 5, 13, 17, 20};
        std::vector<Placed> who = four;
        who[0].cellX = 256, who[0].cellY = 320, who[0].x += 30;
        for (int a : {0, 2, 5, 13, 17, 20, 30}) {
            Canvas f = back;
            Put(f, sheet, who[0]);
            if (a == 0) f.Clear(pal::Red);
            for (int i = 0; i < 5; ++i)
                if (a >= from[i]) f.Blit(seven, piece[i], at[i][0], at[i][1], false, sevenKey);
            if (a == 30) f.Clear(pal::White);
            for (size_t i = 1; i < who.size(); ++i) Put(f, sheet, who[i]);
            frames.push_back({"seven-star frame " + std::to_string(a), std::move(f)});
        }
        WriteSequence(dir, "sevenstar", frames, 3);
    }
    // The diver: eight poses on black, the white flash, the closing picture.
    {
        std::vector<Frame> frames;
        struct Pose {
            int sx, w, dx;
        };
        const Pose poses[8] = {{0, 209, 240}, {209, 231, 220}, {440, 257, 220}, {697, 89, 295},
                               {0, 209, 220}, {209, 231, 220}, {786, 192, 220}, {978, 197, 220}};
        const int first[8] = {0, 4, 7, 10, 13, 16, 19, 22};
        for (int i = 0; i < 8; ++i) {
            Canvas f(640, 480, pal::Black);
            f.Blit(kami0, {poses[i].sx, 0, poses[i].w, 237}, poses[i].dx, 122);
            frames.push_back(
                {"diver frames " + std::to_string(first[i]) + "-" + std::to_string(first[i] + 2),
                 std::move(f)});
        }
        frames.push_back({"diver frame 25", Canvas(640, 480, pal::White)});
        frames.push_back({"diver frames 26-34", kami1});
        WriteSequence(dir, "kamikaze", frames, 3);
    }
    // Scattered shards: white and black frames, each tile at a new place.
    {
        std::vector<Frame> frames;
        for (int a : {0, 3, 4, 5}) {
            Canvas f(640, 480, a >= 3 && a % 2 ? pal::Black : pal::White);
            int n = 0;
            for (int sx = 0; sx <= 640; sx += 128)
                for (int sy = 0; sy < 384; sy += 128, ++n)
                    f.Blit(tiles, {sx, sy, 128, 128}, scenes::Noise(n, a, 640, 77),
                           scenes::Noise(n, a, 480, 78), false, tilesKey);
            frames.push_back({"shard frame " + std::to_string(a), std::move(f)});
        }
        WriteSequence(dir, "tiles", frames, 2);
    }
    // The finishes and the strike flash on the battlefield.
    {
        std::vector<Frame> frames;
        const std::vector<Placed> two = {{0, 250, 260, 640, 256, true},
                                         {1, 330, 250, 0, 64, false}};
        Canvas f = tendon;
        for (const Placed& p : two) Put(f, sheet, p);
        frames.push_back({"finish backdrop (character 4)", std::move(f)});
        f = tendon3;
        for (const Placed& p : two) Put(f, sheet, p);
        frames.push_back({"finish backdrop (character 9)", std::move(f)});
        const int order[3] = {2, 1, 3};
        for (int s = 0; s < 3; ++s) {
            Canvas g = scenes::ComposeStage(s == 1 ? 0 : 1);
            for (const Placed& p : four) Put(g, sheet, p);
            burst(g, order[s], four[2].x, four[2].y);
            frames.push_back({"strike flash " + std::to_string(4 - s), std::move(g)});
        }
        WriteSequence(dir, "finish", frames, 3);
    }
    // The special round interrupts the course.
    {
        std::vector<Frame> frames;
        for (int stage : {1, 0}) {
            Canvas f = scenes::ComposeStage(stage);
            for (const Placed& p : four) Put(f, sheet, p);
            f.Blit(news, {0, 0, 640, 480}, 0, 0, false, newKey);
            frames.push_back({"special round, stage " + std::to_string(stage), std::move(f)});
        }
        WriteSequence(dir, "newopponent", frames, 2);
    }
    return true;
}

}  // namespace art
