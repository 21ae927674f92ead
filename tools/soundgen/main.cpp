// soundgen SONG_DIR OUT_DIR [SLOT]: writes 00.wav .. 36.wav (or one slot) into OUT_DIR.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "contract/SoundSlots.h"
#include "effects.h"
#include "song.h"
#include "wavfile.h"

using namespace soundgen;

namespace {

// Maps the slots that are rendered from song text to their file names in SONG_DIR; every other
// slot yields nullptr.
const char* SongFile(int slot) {
    switch (slot) {
        case contract::kMusicBattle: return "versus.song";
        case contract::kSoundRoundIntro: return "ready.song";
        case contract::kMusicTitle: return "title.song";
        case contract::kMusicCourse: return "course.song";
        case contract::kSoundWin: return "won.song";
        case contract::kSoundCourseLost: return "lost.song";
        default: return nullptr;
    }
}

// Fills out with one slot's samples. Slots with a built-in effect come from MakeEffect, and an
// empty effect counts as failure. The others are read whole from SONG_DIR and rendered by
// RenderSong, with the file path and the parse error printed on failure.
bool Make(int slot, const std::string& songDir, Buffer& out) {
    if (HasEffect(slot)) {
        out = MakeEffect(slot);
        return !out.empty();
    }
    const std::string path = songDir + "/" + SongFile(slot);
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!RenderSong(text.str(), out, &error)) {
        std::fprintf(stderr, "soundgen: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundgen SONG_DIR OUT_DIR [SLOT]\n");
        return 2;
    }
    // With no SLOT argument every slot from 0 to kSoundSlotCount - 1 is written; with one, only
    // that slot. The first slot that fails to render or write ends the program with exit code 1.
    int first = 0, last = contract::kSoundSlotCount - 1;
    if (argc > 3) first = last = std::stoi(argv[3]);
    for (int slot = first; slot <= last; ++slot) {
        Buffer samples;
        if (!Make(slot, argv[1], samples)) return 1;
        char name[16];
        // Slot 7 becomes "/07.wav", which is appended to OUT_DIR; the 16 bytes leave room for the
        // slash, the digits and the extension.
        std::snprintf(name, sizeof name, "/%02d.wav", slot);
        if (!WriteWave(std::string(argv[2]) + name, samples)) {
            std::fprintf(stderr, "soundgen: cannot write %s%s\n", argv[2], name);
            return 1;
        }
    }
    return 0;
}
