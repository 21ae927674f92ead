// RIFF/WAVE reading and rate conversion. No I/O and no audio device: pure functions over bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace echowell {

// Decoded PCM: interleaved signed 16-bit samples, channels = 1 or 2.
struct Pcm {
    int channels = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
    uint32_t Frames() const {
        return channels ? static_cast<uint32_t>(samples.size() / channels) : 0;
    }
};

// Most sample frames a decoded or converted sound may hold (about six minutes at 48 kHz).
inline constexpr uint32_t kMaxFrames = 48000u * 360u;

// Reads at most size bytes from data. PCM 8/16 bit, mono/stereo, 4..192 kHz, plain or
// extensible format chunk. Returns false (with a short reason in *why, if given) for anything
// else or any malformed file; never reads outside [data, data + size).
bool ParseWave(const uint8_t* data, size_t size, Pcm& out, std::string* why = nullptr);

// How a sound is read at another rate, one output frame at a time. Output frame j lies at
// input position j * stepFx / 2^32 and is the Catmull-Rom spline through the four input frames
// around it. With cyclic, the sound is one period of a loop: reads run across its end into its
// start and the length keeps the loop's duration (rounded). Otherwise the end samples hold
// beyond the ends and every input frame is kept (the length rounds up).
struct RateConversion {
    uint32_t inFrames = 0;
    uint32_t frames = 0;  // output frames
    uint64_t stepFx = 0;  // input frames per output frame, 32.32; 0: equal rates, read as stored
    bool cyclic = false;
};

// Plans reading inFrames frames at rate from as frames at rate to. Returns false if the result
// would be empty or longer than kMaxFrames.
bool PlanConversion(uint32_t inFrames, uint32_t from, uint32_t to, bool cyclic,
                    RateConversion& out);

// Maps a value of the spline to a sample: nearest, halves away from zero (as lround), clamped
// to 16 bits. For |v| < 2^31; the spline of 16-bit samples stays within 1.25 * 32768.
inline int16_t RoundToSample(float v) {
    int32_t r = static_cast<int32_t>(v);           // toward zero
    const float frac = v - static_cast<float>(r);  // exact
    r += (frac >= 0.5f) - (frac <= -0.5f);
    return static_cast<int16_t>(r < -32768 ? -32768 : r > 32767 ? 32767 : r);
}

// Writes output frames first .. first + count - 1 of pcm (channels per frame, rc.inFrames
// frames) to out, channels samples each. Any frame may be asked for, in any order.
void ConvertRun(const int16_t* pcm, int channels, const RateConversion& rc, uint32_t first,
                uint32_t count, int16_t* out);

// Converts a whole sound to the given rate, as PlanConversion and ConvertRun read it.
// Returns false if the result would be empty or longer than kMaxFrames.
bool Resample(const Pcm& in, uint32_t rate, bool cyclic, Pcm& out);

}  // namespace echowell
