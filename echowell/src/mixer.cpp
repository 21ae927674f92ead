/*
 * Sums voices into a 32-bit stereo accumulator, then maps each sum to 16 bits through SoftLimit.
 * Mix zeroes the accumulator and passes each audible voice to AddVoice. AddVoice splits the
 * request into runs that end where the sound ends or a fade finishes. It converts a run's rate
 * into scratch when needed, then adds the run with a ramp, a fixed gain or neither. Position and
 * fade counters live in the Voice, so a fade can span several calls.
 */
#include "mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace echowell {
namespace {

// Sums up to this magnitude pass unchanged.
constexpr int32_t kKnee = 24576;
constexpr float kHeadroom = 32767.0f - kKnee;

// Adds run frames of src (channels per frame) with a gain going from g0 by step per frame.
void AddRamped(const int16_t* src, int channels, int32_t* dst, uint32_t run, float g0, float step) {
    for (uint32_t i = 0; i < run; ++i, g0 += step) {
        const size_t at = static_cast<size_t>(i) * channels;
        const int32_t l = static_cast<int32_t>(src[at] * g0);
        const int32_t r = channels == 1 ? l : static_cast<int32_t>(src[at + 1] * g0);
        dst[2 * i] += l;
        dst[2 * i + 1] += r;
    }
}

// Adds run frames of src scaled by gain.
void AddScaled(const int16_t* src, int channels, int32_t* dst, uint32_t run, float gain) {
    if (channels == 1) {
        for (uint32_t i = 0; i < run; ++i) {
            const int32_t v = static_cast<int32_t>(src[i] * gain);
            dst[2 * i] += v;
            dst[2 * i + 1] += v;
        }
    } else {
        for (uint32_t i = 0; i < 2 * run; ++i) dst[i] += static_cast<int32_t>(src[i] * gain);
    }
}

void AddPlain(const int16_t* src, int channels, int32_t* dst, uint32_t run) {
    if (channels == 1) {
        for (uint32_t i = 0; i < run; ++i) {
            dst[2 * i] += src[i];
            dst[2 * i + 1] += src[i];
        }
    } else {
        for (uint32_t i = 0; i < 2 * run; ++i) dst[i] += src[i];
    }
}

// scratch holds at least channels * frames samples for a voice that converts as it plays.
void AddVoice(Voice& v, int32_t* acc, uint32_t frames, int16_t* scratch) {
    // A fresh start ramps 0, g/96, 2g/96 and reaches g after 96 frames; a fade cut off by the end
    // of the request resumes from (96 - rampIn)/96 on the next call.
    constexpr float kStep = 1.0f / kRampFrames;
    uint32_t done = 0;
    while (done < frames && v.Audible()) {
        uint32_t run = std::min(frames - done, v.frames - v.pos);
        // Runs stop where a fade ends, so the rest of the sound takes the plain or scaled path.
        if (!v.playing) run = std::min(run, v.fadeOut);
        else if (v.rampIn > 0) run = std::min(run, v.rampIn);
        const int16_t* src = v.pcm + static_cast<size_t>(v.pos) * v.channels;
        // converted_ holds 2 * frames samples, which is room for a stereo run.
        if (v.conversion.stepFx != 0) {
            ConvertRun(v.pcm, v.channels, v.conversion, v.pos, run, scratch);
            src = scratch;
        }
        int32_t* dst = acc + 2 * done;
        const float g = v.gain;
        if (!v.playing) {
            AddRamped(src, v.channels, dst, run, v.fadeOut * kStep * g, -kStep * g);
            v.fadeOut -= run;
        } else if (v.rampIn > 0) {
            AddRamped(src, v.channels, dst, run, (kRampFrames - v.rampIn) * kStep * g, kStep * g);
            v.rampIn -= run;
        } else if (g == 1.0f) {
            AddPlain(src, v.channels, dst, run);
        } else {
            AddScaled(src, v.channels, dst, run, g);
        }
        done += run;
        v.pos += run;
        // A one-shot that reaches its end falls silent at once, with no fade; a loop wraps to
        // frame 0.
        if (v.pos >= v.frames) {
            v.pos = 0;
            if (!v.looping) {
                v.playing = false;
                v.fadeOut = 0;
            }
        }
    }
}

}  // namespace

void Voice::Start(bool loop) {
    pos = 0;
    playing = true;
    looping = loop;
    rampIn = kRampFrames;
    fadeOut = 0;
}

void Voice::Stop() {
    // pos is kept, so the fade-out plays on from the current frame; a second stop keeps any fade
    // already under way.
    if (playing) fadeOut = kRampFrames;
    playing = false;
}

int16_t SoftLimit(int32_t x) {
    const int32_t mag = x < 0 ? -x : x;
    if (mag <= kKnee) return static_cast<int16_t>(x);
    // For example, 32767 bends to about 24576 + 8191 * tanh(1) ≈ 30814, and 40000 to about 32397;
    // bent results stay within ±32767.
    const float bent = kKnee + kHeadroom * std::tanh((mag - kKnee) / kHeadroom);
    const int32_t y = std::min<int32_t>(static_cast<int32_t>(bent), 32767);
    return static_cast<int16_t>(x < 0 ? -y : y);
}

void Mixer::Mix(Voice* const* voices, size_t count, int16_t* out, uint32_t frames) {
    if (acc_.size() < 2 * static_cast<size_t>(frames)) {
        acc_.resize(2 * static_cast<size_t>(frames));
        converted_.resize(2 * static_cast<size_t>(frames));
    }
    int32_t* acc = acc_.data();
    std::memset(acc, 0, 2 * static_cast<size_t>(frames) * sizeof(int32_t));
    for (size_t i = 0; i < count; ++i) {
        Voice& v = *voices[i];
        if (v.Audible() && v.pcm && v.frames) AddVoice(v, acc, frames, converted_.data());
    }
    // With out null the voices still advance.
    if (!out) return;
    for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) out[i] = SoftLimit(acc[i]);
}

}  // namespace echowell
