// The mixing core: sums the sounding voices into stereo 16-bit output with a soft limiter.
// No locking here; the caller serialises access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wave.h"

namespace echowell {

struct Voice {
    const int16_t* pcm = nullptr;  // interleaved, channels per frame
    uint32_t frames = 0;           // at the output rate
    int channels = 1;
    // With conversion.stepFx = 0, pcm holds frames frames at the output rate. Otherwise it holds
    // conversion.inFrames frames at the sound's own rate, converted as they are mixed.
    RateConversion conversion;
    uint32_t pos = 0;  // next frame to play
    bool playing = false;
    bool looping = false;
    uint32_t rampIn = 0;   // frames left of the fade-in after a start
    uint32_t fadeOut = 0;  // frames left of the fade-out after a stop (playing is false)
    float gain = 1.0f;     // its samples are scaled by this (1: as they are; 0: silent)

    // Starts from the beginning with a short fade-in; stops with a short fade-out, so neither
    // clicks. A stopped voice reports playing = false at once.
    void Start(bool loop);
    void Stop();
    bool Audible() const { return playing || fadeOut > 0; }
};

// Length of the start and stop fades, in output frames.
inline constexpr uint32_t kRampFrames = 96;

class Mixer {
public:
    // Mixes frames stereo frames of every voice into out (2 * frames values; may be null).
    // Voices that reach their end stop; looping voices wrap. Allocates only when frames is
    // larger than in every call before.
    void Mix(Voice* const* voices, size_t count, int16_t* out, uint32_t frames);

private:
    std::vector<int32_t> acc_;
    std::vector<int16_t> converted_;  // a run of a voice converted to the output rate
};

// Maps a summed sample to 16 bits: linear up to a knee, then bends smoothly towards full scale.
int16_t SoftLimit(int32_t x);

}  // namespace echowell
