/*
 * Turns RIFF/WAVE bytes into interleaved 16-bit PCM and reads sounds at another rate through a
 * Catmull-Rom spline. ParseWave walks the chunks inside the declared RIFF length, checks the
 * format chunk, and widens or copies the data chunk. PlanConversion fixes the output length and a
 * 32.32 step. ConvertRun then computes any range of output frames from that plan alone, 64 frames
 * per block, in a template per channel count. Resample applies both to a whole sound.
 */
#include "wave.h"

#include <bit>
#include <cstring>

namespace echowell {
namespace {

uint32_t Le32(const uint8_t* p) {
    // The top byte is widened to unsigned before its shift by 24.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// KSDATAFORMAT_SUBTYPE_PCM after its first two bytes.
constexpr uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Catmull-Rom spline through p1..p2 at t.
float Spline(float p0, float p1, float p2, float p3, float t) {
    // At t = 0 it gives p1 and at t = 1 it gives p2, so output frames that land exactly on input
    // frames keep their samples.
    return p1 + 0.5f * t *
                    (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
}

// Input frame i of a sound of n frames as the conversion reads it: a loop reads across its end
// into its start, a one-shot holds its first and last frames.
int64_t Tap(int64_t i, int64_t n, bool cyclic) {
    // With n = 100, a loop maps -1 to 99 and 101 to 1; the % of a negative i stays negative, hence
    // the + n. A one-shot maps them to 0 and 99.
    if (i >= 0 && i < n) return i;
    if (!cyclic) return i < 0 ? 0 : n - 1;
    i %= n;
    return i < 0 ? i + n : i;
}

// Frames are converted a block at a time: the four input samples and the fraction of each frame
// are gathered first, then the spline and the rounding run over whole arrays, which the compiler
// does several samples at a time (a short last block is computed whole and cut).
template <int Channels>
void ConvertRunOf(const int16_t* pcm, const RateConversion& rc, uint32_t first, uint32_t count,
                  int16_t* out) {
    constexpr uint32_t kBlock = 64;
    constexpr uint32_t kSamples = kBlock * Channels;
    const int64_t n = rc.inFrames;
    // Each call starts from first * stepFx, so no state is carried between runs and any frame
    // range can be asked for.
    uint64_t posFx = static_cast<uint64_t>(first) * rc.stepFx;
    int32_t p0[kSamples], p1[kSamples], p2[kSamples], p3[kSamples];
    float t[kSamples];
    int16_t converted[kSamples];
    while (count > 0) {
        for (uint32_t i = 0; i < kBlock; ++i, posFx += rc.stepFx) {
            // For example, from 44100 to 48000 stepFx ≈ 0.91875 * 2^32, so output frame 10 lies at
            // 9.1875: idx = 9 and frac = 0.1875, read from input frames 8 to 11.
            const int64_t idx = static_cast<int64_t>(posFx >> 32);
            const float frac = static_cast<float>(posFx & 0xFFFFFFFFu) / 4294967296.0f;
            const int16_t *a, *b, *c, *d;
            // Away from the ends all four frames are in range and read directly; near them Tap
            // wraps or clamps.
            if (idx >= 1 && idx + 2 < n) {
                a = pcm + (idx - 1) * Channels;
                b = a + Channels;
                c = b + Channels;
                d = c + Channels;
            } else {
                a = pcm + Tap(idx - 1, n, rc.cyclic) * Channels;
                b = pcm + Tap(idx, n, rc.cyclic) * Channels;
                c = pcm + Tap(idx + 1, n, rc.cyclic) * Channels;
                d = pcm + Tap(idx + 2, n, rc.cyclic) * Channels;
            }
            for (int ch = 0; ch < Channels; ++ch) {
                const uint32_t j = i * Channels + ch;
                p0[j] = a[ch];
                p1[j] = b[ch];
                p2[j] = c[ch];
                p3[j] = d[ch];
                t[j] = frac;
            }
        }
        for (uint32_t j = 0; j < kSamples; ++j)
            converted[j] =
                RoundToSample(Spline(static_cast<float>(p0[j]), static_cast<float>(p1[j]),
                                     static_cast<float>(p2[j]), static_cast<float>(p3[j]), t[j]));
        const uint32_t frames = count < kBlock ? count : kBlock;
        std::memcpy(out, converted, frames * Channels * sizeof(int16_t));
        out += frames * Channels;
        count -= frames;
    }
}

}  // namespace

bool ParseWave(const uint8_t* data, size_t size, Pcm& out, std::string* why) {
    if (!data || size < 12) return Fail(why, "too short");
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(why, "not RIFF/WAVE");
    // The sum is taken in 64 bits so a declared length near 2^32 cannot wrap; bytes past the RIFF
    // length are ignored.
    uint64_t riffEnd = 8ull + Le32(data + 4);
    if (riffEnd > size) return Fail(why, "truncated");
    const size_t end = static_cast<size_t>(riffEnd);

    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* pcm = nullptr;
    uint32_t pcmSize = 0;
    size_t pos = 12;
    while (pos + 8 <= end) {
        const uint8_t* chunk = data + pos;
        uint32_t chunkSize = Le32(chunk + 4);
        // pos + 8 <= end holds here, so the subtraction cannot underflow; each chunk must fit
        // inside the RIFF length.
        if (chunkSize > end - pos - 8) return Fail(why, "chunk overruns file");
        const uint8_t* body = chunk + 8;
        // Only the first fmt chunk and the first data chunk count; later ones are skipped.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmt) {
            fmt = body;
            fmtSize = chunkSize;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !pcm) {
            pcm = body;
            pcmSize = chunkSize;
        }
        // Chunks are padded to even length; a missing pad on the last chunk is tolerated.
        pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);
    }
    if (!fmt) return Fail(why, "no fmt chunk");
    if (!pcm) return Fail(why, "no data chunk");
    if (fmtSize < 16) return Fail(why, "short fmt chunk");

    uint16_t tag = Le16(fmt);
    uint16_t channels = Le16(fmt + 2);
    uint32_t rate = Le32(fmt + 4);
    uint16_t blockAlign = Le16(fmt + 12);
    uint16_t bits = Le16(fmt + 14);
    // For the extensible form, the extra size at byte 16, the valid bits at 18 and the subformat
    // at 24 are checked. Valid bits must equal the container size, so samples read the same as
    // plain PCM.
    if (tag == 0xFFFE) {
        if (fmtSize < 40 || Le16(fmt + 16) < 22) return Fail(why, "short extensible fmt");
        if (Le16(fmt + 24) != 1 || std::memcmp(fmt + 26, kPcmGuidTail, 14) != 0)
            return Fail(why, "not PCM");
        if (Le16(fmt + 18) != bits) return Fail(why, "padded samples");
    } else if (tag != 1) {
        return Fail(why, "not PCM");
    }
    if (channels != 1 && channels != 2) return Fail(why, "channels");
    if (bits != 8 && bits != 16) return Fail(why, "sample size");
    if (rate < 4000 || rate > 192000) return Fail(why, "rate");
    // With blockAlign fixed, pcmSize / blockAlign counts whole frames and drops a trailing partial
    // one; for example, 1001 bytes of 16-bit stereo give 250 frames, and the reads stay inside the
    // data chunk.
    if (blockAlign != channels * bits / 8) return Fail(why, "block align");

    uint32_t frames = pcmSize / blockAlign;
    if (frames == 0) return Fail(why, "no samples");
    if (frames > kMaxFrames) return Fail(why, "too long");

    out.channels = channels;
    out.rate = rate;
    out.samples.resize(static_cast<size_t>(frames) * channels);
    const size_t count = out.samples.size();
    if (bits == 8) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (size_t i = 0; i < count; ++i)
            out.samples[i] = static_cast<int16_t>((pcm[i] - 128) * 256);
    } else if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.samples.data(), pcm, 2 * count);
    } else {
        for (size_t i = 0; i < count; ++i) out.samples[i] = static_cast<int16_t>(Le16(pcm + 2 * i));
    }
    return true;
}

bool PlanConversion(uint32_t inFrames, uint32_t from, uint32_t to, bool cyclic,
                    RateConversion& out) {
    if (inFrames == 0 || from == 0 || to == 0) return false;
    out.inFrames = inFrames;
    out.cyclic = cyclic;
    if (from == to) {
        out.frames = inFrames;
        out.stepFx = 0;
        return true;
    }
    const uint64_t scaled = static_cast<uint64_t>(inFrames) * to;
    // One-shot lengths round up and loops round to nearest. For example, 1000 frames from 22050 to
    // 48000 give 48000000 / 22050 ≈ 2176.9, so 2177 either way.
    const uint64_t frames64 = cyclic ? (scaled + from / 2) / from : (scaled + from - 1) / from;
    if (frames64 == 0 || frames64 > kMaxFrames) return false;
    out.frames = static_cast<uint32_t>(frames64);
    // For a loop the step makes the period exact.
    const double step =
        cyclic ? static_cast<double>(inFrames) / out.frames : static_cast<double>(from) / to;
    // For that loop the step is 1000 / 2177, so 2177 output frames span 1000 input frames, where
    // 22050 / 48000 would give about 1000.06; the 32.32 value is truncated.
    out.stepFx = static_cast<uint64_t>(step * 4294967296.0);
    return true;
}

bool Resample(const Pcm& in, uint32_t rate, bool cyclic, Pcm& out) {
    RateConversion rc;
    if (!PlanConversion(in.Frames(), in.rate, rate, cyclic, rc)) return false;
    out.channels = in.channels;
    out.rate = rate;
    // Equal rates copy the samples as they are.
    if (rc.stepFx == 0) {
        out.samples = in.samples;
        return true;
    }
    out.samples.resize(static_cast<size_t>(rc.frames) * in.channels);
    ConvertRun(in.samples.data(), in.channels, rc, 0, rc.frames, out.samples.data());
    return true;
}

void ConvertRun(const int16_t* pcm, int channels, const RateConversion& rc, uint32_t first,
                uint32_t count, int16_t* out) {
    // Mono takes the one-channel instance, and any other count takes the stereo one.
    if (channels == 1) ConvertRunOf<1>(pcm, rc, first, count, out);
    else ConvertRunOf<2>(pcm, rc, first, count, out);
}

}  // namespace echowell
