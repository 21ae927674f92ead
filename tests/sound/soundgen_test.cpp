// The sound generator: the song reader's pitches, lengths, loops and error messages, and the
// slots its effect recipes fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "contract/SoundSlots.h"
#include "effects.h"
#include "song.h"

using soundgen::Buffer;
using soundgen::HasEffect;
using soundgen::kRate;
using soundgen::MakeEffect;

namespace {

// Estimates the pitch from sign changes between from and to. Two crossings make one cycle, so the
// result is (crossings / 2) / ((to - from) / kRate). For example, 2200 crossings over 2.5 s give
// 440 Hz.
double Hz(const Buffer& b, size_t from, size_t to) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((b[i - 1] < 0) != (b[i] < 0)) ++crossings;
    return crossings / 2.0 * kRate / static_cast<double>(to - from);
}

// Builds a song at tempo 60 whose only part plays the given note for sixteen steps. extra goes
// just before the instrument line, and the trailing "#" text checks that comments are skipped.
std::string OneNote(const std::string& note, const std::string& extra = "") {
    return "tempo 60\n" + extra + "inst tone sine a=0.001 s=1 d=1 vol=0.5\npart P 1\ntone " + note +
           ":16   # a comment\nend\nsong P\n";
}

TEST(SongReader, PlaysTheWrittenPitch) {
    // Covers a sharp, a flat and a low octave. Each pitch may be off by at most 1%.
    const struct {
        const char* note;
        double hz;
    } cases[] = {{"a4", 440.0}, {"c#5", 554.37}, {"bb3", 233.08}, {"e2", 82.41}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        Buffer b;
        std::string error;
        // Measures from 0.5 s to 3 s inside the four-second note, away from its start and its end.
        ASSERT_TRUE(soundgen::RenderSong(OneNote(c.note), b, &error)) << error;
        // A bar of sixteen steps at 60 beats a minute lasts four seconds.
        EXPECT_NEAR(Hz(b, kRate / 2, 3 * kRate), c.hz, c.hz * 0.01);
    }
}

TEST(SongReader, LoopsLastExactlyTheirBars) {
    Buffer b;
    std::string error;
    ASSERT_TRUE(soundgen::RenderSong(OneNote("a4", "loop\n"), b, &error)) << error;
    // With "loop" the buffer is exactly one bar of 4 * kRate samples, with nothing after it.
    EXPECT_EQ(b.size(), static_cast<size_t>(4 * kRate));
}

// Each text must fail to render, and the error must contain the listed fragment. Only a substring
// is matched, so the surrounding wording can vary.
TEST(SongReader, ReportsMistakes) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"inst t sine\npart P 1\nx a4:16\nend\nsong P\n", "unknown voice x"},
        {"inst t sine\npart P 1\nt h4:16\nend\nsong P\n", "bad note h4:16"},
        {"inst t sine\npart P 1\nt a4:12\nend\nsong P\n", "not a divisor of 16"},
        {"inst t sine\npart P 1\nt a4:16\n", "has no end"},
        {"inst t sine\npart P 1\nt a4:16\nend\nsong Q\n", "unknown part Q"},
        {"inst k kick\npart P 1\nk x..z\nend\nsong P\n", "bad drum step z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Buffer b;
        std::string error;
        EXPECT_FALSE(soundgen::RenderSong(c.text, b, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Each slot is filled once: by an effect recipe, or by a song file for the music and jingles.
TEST(Effects, FillEverySlotButTheSongs) {
    using namespace contract;
    const int songs[] = {kMusicBattle, kSoundRoundIntro, kMusicTitle,
                         kMusicCourse, kSoundWin,        kSoundCourseLost};
    // The range runs from -1 to kSoundSlotCount inclusive, so it also checks the out-of-range
    // value on each side, where HasEffect must be false.
    for (int slot = -1; slot <= kSoundSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const bool song = std::find(std::begin(songs), std::end(songs), slot) != std::end(songs);
        const bool inRange = slot >= 0 && slot < kSoundSlotCount;
        EXPECT_EQ(HasEffect(slot), inRange && !song);
        // MakeEffect must return something non-empty exactly for the slots where HasEffect is
        // true.
        EXPECT_EQ(MakeEffect(slot).empty(), !HasEffect(slot));
    }
}

}  // namespace
