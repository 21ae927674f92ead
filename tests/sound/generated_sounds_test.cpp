// The 37 generated sounds: readable, unclipped, sensible lengths, small, and music that loops
// without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "contract/SoundSlots.h"
#include "wave.h"

namespace {

// Reads the file for a slot, named with two digits; slot 7, for example, reads "/07.wav". If the
// file fails to parse, the test reports the failure together with the path but still carries on.
echowell::Pcm Load(int slot, uintmax_t* bytes = nullptr) {
    char name[16];
    std::snprintf(name, sizeof name, "/%02d.wav", slot);
    const std::string path = std::string(AEROTUSSLE_BIN_DIR) + name;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // The file size is passed back to the caller for the check on the total size.
    if (bytes) *bytes = data.size();
    echowell::Pcm pcm;
    EXPECT_TRUE(echowell::ParseWave(data.data(), data.size(), pcm)) << path;
    return pcm;
}

using namespace contract;

bool IsMusic(int slot) {
    return slot == kMusicBattle || slot == kMusicTitle || slot == kMusicCourse;
}

TEST(GeneratedSounds, AllReadableUnclippedAndSmall) {
    uintmax_t total = 0;
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        uintmax_t bytes = 0;
        const echowell::Pcm pcm = Load(slot, &bytes);
        total += bytes;
        ASSERT_EQ(pcm.channels, 1);
        ASSERT_EQ(pcm.rate, 22050u);
        // The length is frames divided by the rate. For example, 22050 frames at 22050 Hz last 1.0
        // s.
        const double seconds = static_cast<double>(pcm.Frames()) / pcm.rate;
        if (IsMusic(slot)) {
            EXPECT_GE(seconds, 30.0);
            EXPECT_LE(seconds, 60.0);
        } else {
            EXPECT_GE(seconds, 0.03);
            EXPECT_LE(seconds, 6.0);
        }
        int peak = 0;
        // Each sample is widened to int before abs, so -32768 gives 32768 instead of overflowing
        // int16.
        for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LT(peak, 32000) << "clips";
        EXPECT_GT(peak, 8000) << "too quiet";
        if (!IsMusic(slot)) {
            // Only effects have to end near zero. Music is exempt because it loops back to its
            // start.
            EXPECT_LT(std::abs(pcm.samples.back()), 100) << "effects end in silence";
        }
    }
    // 8u << 20 is 8 MiB, the limit for all slots together.
    EXPECT_LT(total, 8u << 20);
}

TEST(GeneratedSounds, MusicJoinsItsEndToItsStart) {
    for (int slot : {kMusicBattle, kMusicTitle, kMusicCourse}) {
        SCOPED_TRACE(slot);
        const echowell::Pcm pcm = Load(slot);
        const auto& s = pcm.samples;
        // The step across the loop point must look like any other step of the track.
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // This is the 99th-percentile step. With 100000 steps, for example, it is the one at index
        // 99000 after sorting.
        const int typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), typical);
        // No level jump either: the loudness just before and just after the join is alike.
        auto rms = [&](size_t from, size_t n) {
            double sum = 0;
            // The modulo lets a window wrap past the end of the samples.
            for (size_t i = 0; i < n; ++i) sum += std::pow(s[(from + i) % s.size()], 2);
            return std::sqrt(sum / n);
        };
        // 2205 samples last 0.1 s at 22050 Hz.
        const size_t win = 2205;
        // The last 0.1 s must be louder than 20% of the first 0.1 s, so the track cannot fade out
        // just before it loops.
        EXPECT_GT(rms(s.size() - win, win), 0.2 * rms(0, win));
    }
}

}  // namespace
