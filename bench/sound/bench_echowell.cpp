// The sound library's two costs, each beside references measured in the same run:
// - loading the game's 37 sounds: the library (sounds kept at their own rate), the former load
//   path (each sound converted whole to 48 kHz as it was made) and a plain copy of the bytes;
// - one second of output with 16 voices sounding at 22.05 kHz: the library's mixer converting
//   as it mixes, the same mixer over sounds converted at load (the former path), a naive
//   per-sample float mix and SDL_MixAudioFormat over the converted sounds.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "contract/SoundSlots.h"
#include "echowell.h"
#include "mixer.h"
#include "wave.h"

namespace {

using echowell::Pcm;

// The output rate both mixer paths target; it is also the frame count of one mixed second, so each
// mixing loop runs until done reaches it.
constexpr uint32_t kRate = 48000;
constexpr uint32_t kSourceRate = 22050;
// 48000 / 512 = 93.75, so a timed second is 94 chunks, done running 0 to 47616, or 48128 frames.
constexpr uint32_t kChunk = 512;  // frames per audio callback
constexpr int kVoices = 16;

// The conversion as the library made it at load before it converted while mixing, kept
// unchanged as the reference.
bool ResampleAtLoad(const Pcm& in, uint32_t rate, bool cyclic, Pcm& out) {
    const uint32_t n = in.Frames();
    if (n == 0 || rate == 0 || in.rate == 0) return false;
    out.channels = in.channels;
    out.rate = rate;
    if (rate == in.rate) {
        out.samples = in.samples;
        return true;
    }
    // Cyclic sounds round the new length to nearest, others round up so the tail is kept: 7807
    // frames at 22050 give 7807 * 48000 / 22050 = 16994.83, so 16995 either way; 7350 frames give
    // exactly 16000.
    const uint64_t scaled = static_cast<uint64_t>(n) * rate;
    const uint64_t frames64 =
        cyclic ? (scaled + in.rate / 2) / in.rate : (scaled + in.rate - 1) / in.rate;
    if (frames64 == 0 || frames64 > echowell::kMaxFrames) return false;
    const uint32_t frames = static_cast<uint32_t>(frames64);
    const int ch = in.channels;
    out.samples.assign(static_cast<size_t>(frames) * ch, 0);

    // Cyclic reads wrap, so the neighbours of the first and last frames come from the other end
    // and the loop joins; one-shot reads repeat the edge frame.
    auto at = [&](int64_t i, int c) -> float {
        if (cyclic) {
            i %= n;
            if (i < 0) i += n;
        } else {
            i = std::clamp<int64_t>(i, 0, n - 1);
        }
        return in.samples[static_cast<size_t>(i) * ch + c];
    };
    // A cyclic step of n / frames makes the output span exactly n source frames, keeping the loop
    // length; for 7350 to 16000 frames both steps are 0.459375.
    const double step =
        cyclic ? static_cast<double>(n) / frames : static_cast<double>(in.rate) / rate;
    const uint64_t stepFx = static_cast<uint64_t>(step * 4294967296.0);
    uint64_t posFx = 0;
    // The upper 32 bits of posFx give the source frame, the lower 32 bits the fraction t in [0,
    // 1).
    for (uint32_t i = 0; i < frames; ++i, posFx += stepFx) {
        const int64_t idx = static_cast<int64_t>(posFx >> 32);
        const float t = static_cast<float>(posFx & 0xFFFFFFFFu) / 4294967296.0f;
        for (int c = 0; c < ch; ++c) {
            const float p0 = at(idx - 1, c), p1 = at(idx, c), p2 = at(idx + 1, c),
                        p3 = at(idx + 2, c);
            // The cubic passes through p1 at t = 0 and p2 at t = 1 and can overshoot them, hence
            // the rounding and clamping to the int16 range below.
            const float v =
                p1 +
                0.5f * t *
                    (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
            out.samples[static_cast<size_t>(i) * ch + c] =
                static_cast<int16_t>(std::clamp(std::lround(v), -32768l, 32767l));
        }
    }
    return true;
}

// ---- Loading the game's sounds ----

struct SoundFile {
    std::string bytes;
    int32_t flag = 2;
};

// Reads 00.wav to 36.wav from the binary directory once, on first call; a file that cannot be
// opened leaves its bytes empty. The three looping music slots get flag 1, the rest 2.
const std::vector<SoundFile>& GameSounds() {
    static const std::vector<SoundFile> files = [] {
        std::vector<SoundFile> all;
        for (int slot = 0; slot < contract::kSoundSlotCount; ++slot) {
            char name[16];
            std::snprintf(name, sizeof name, "/%02d.wav", slot);
            std::ifstream in(std::string(AEROTUSSLE_BIN_DIR) + name, std::ios::binary);
            SoundFile f;
            f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            f.flag = slot == contract::kMusicBattle || slot == contract::kMusicTitle ||
                             slot == contract::kMusicCourse
                         ? 1
                         : 2;
            all.push_back(std::move(f));
        }
        return all;
    }();
    return files;
}

// Opens the null device once, so loading does not depend on audio hardware; main treats a 0 handle
// as failure and terminates the device at the end.
int32_t NullDevice() {
    static const int32_t device = [] {
        dsSetNullDevice(1);
        return dsInitialize(0);
    }();
    return device;
}

// Times making all 37 buffers with dsCreateDSBEx and the known file size; freeing them is paused,
// and any buffer dsFree refuses marks the run as failed.
void LoadLibrary(benchmark::State& state) {
    const int32_t device = NullDevice();
    std::vector<int32_t> buffers;
    for (auto _ : state) {
        buffers.clear();
        for (const SoundFile& f : GameSounds())
            buffers.push_back(dsCreateDSBEx(device, f.bytes.data(),
                                            static_cast<uint32_t>(f.bytes.size()), f.flag));
        state.PauseTiming();
        for (int32_t b : buffers)
            if (!dsFree(b)) state.SkipWithError("a sound was refused");
        state.ResumeTiming();
    }
}

// The former load path, timed: each file is parsed and converted whole to 48 kHz, music as cyclic;
// the held copies are freed with the clock paused.
void LoadConvertingWhole(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Pcm> held;
        for (const SoundFile& f : GameSounds()) {
            Pcm decoded, converted;
            echowell::ParseWave(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size(),
                                decoded);
            ResampleAtLoad(decoded, kRate, f.flag == 1, converted);
            held.push_back(std::move(converted));
        }
        benchmark::DoNotOptimize(held.data());
        state.PauseTiming();
        held.clear();
        state.ResumeTiming();
    }
}

// Lower bound for loading: only the file bytes are copied, and nothing is parsed.
void LoadPlainCopy(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::vector<char>> held;
        for (const SoundFile& f : GameSounds()) held.emplace_back(f.bytes.begin(), f.bytes.end());
        benchmark::DoNotOptimize(held.data());
        state.PauseTiming();
        held.clear();
        state.ResumeTiming();
    }
}

// Bytes the sounds hold once loaded: at their own rate, and converted to 48 kHz.
void PrintSoundMemory() {
    // Sums the file bytes, the decoded int16 samples and the whole-converted int16 samples,
    // printed in millions of bytes.
    size_t own = 0, converted = 0, files = 0;
    for (const SoundFile& f : GameSounds()) {
        Pcm decoded, whole;
        echowell::ParseWave(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size(),
                            decoded);
        ResampleAtLoad(decoded, kRate, f.flag == 1, whole);
        files += f.bytes.size();
        own += decoded.samples.size() * sizeof(int16_t);
        converted += whole.samples.size() * sizeof(int16_t);
    }
    std::printf(
        "sound memory: %.2f MB at their own rate, %.2f MB converted to 48 kHz at load "
        "(files: %.2f MB)\n",
        own / 1e6, converted / 1e6, files / 1e6);
}

// ---- Mixing ----

struct Voices {
    std::vector<Pcm> own;                      // at 22.05 kHz, as the library holds them
    std::vector<Pcm> converted;                // converted at load to 48 kHz
    // Each converted mono sample is stored twice, once for L and once for R, so stereo[v] has
    // twice as many samples as converted[v].
    std::vector<std::vector<int16_t>> stereo;  // the converted, interleaved L/R for SDL
    Voices() {
        for (int v = 0; v < kVoices; ++v) {
            // Lengths differ so voices end and wrap at different moments.
            Pcm p;
            p.channels = 1;
            p.rate = kSourceRate;
            // 7350 + 457v frames: voice 0 has 7350, a third of a second at 22050, and voice 15 has
            // 14205.
            const uint32_t frames = kSourceRate / 3 + 457 * v;
            for (uint32_t i = 0; i < frames; ++i)
                p.samples.push_back(static_cast<int16_t>(3000 * std::sin(0.02 * (v + 1) * i)));
            Pcm c;
            // Converted as cyclic, since the voices loop.
            ResampleAtLoad(p, kRate, true, c);
            std::vector<int16_t> s(2 * c.samples.size());
            for (size_t i = 0; i < c.samples.size(); ++i) s[2 * i] = s[2 * i + 1] = c.samples[i];
            own.push_back(std::move(p));
            converted.push_back(std::move(c));
            stereo.push_back(std::move(s));
        }
    }
};

// Built once; main calls it before any benchmark so the sine synthesis and conversion are never
// timed.
const Voices& Sounds() {
    static const Voices d;
    return d;
}

// The library's mixer over every voice looping, at their own rate (converting) or converted.
std::vector<echowell::Voice> LoopingVoices(bool converting) {
    std::vector<echowell::Voice> voices(kVoices);
    for (int v = 0; v < kVoices; ++v) {
        const Pcm& p = converting ? Sounds().own[v] : Sounds().converted[v];
        echowell::PlanConversion(p.Frames(), p.rate, kRate, true, voices[v].conversion);
        voices[v].pcm = p.samples.data();
        voices[v].frames = voices[v].conversion.frames;
        voices[v].channels = 1;
        voices[v].Start(true);
    }
    return voices;
}

// Each iteration mixes 94 chunks of 512 stereo frames; the voices and the mixer keep their
// positions from one iteration to the next.
void Mix(benchmark::State& state, bool converting) {
    std::vector<echowell::Voice> voices = LoopingVoices(converting);
    std::vector<echowell::Voice*> ptrs;
    for (echowell::Voice& v : voices) ptrs.push_back(&v);
    echowell::Mixer mixer;
    std::vector<int16_t> out(2 * kChunk);
    for (auto _ : state) {
        for (uint32_t done = 0; done < kRate; done += kChunk) {
            mixer.Mix(ptrs.data(), ptrs.size(), out.data(), kChunk);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

void MixConverting(benchmark::State& state) { Mix(state, true); }
void MixConvertedAtLoad(benchmark::State& state) { Mix(state, false); }

// Whether the two mixes give the same samples over ten seconds (checked once, not timed).
bool SameOutput() {
    std::vector<echowell::Voice> a = LoopingVoices(true), b = LoopingVoices(false);
    std::vector<echowell::Voice*> pa, pb;
    for (int v = 0; v < kVoices; ++v) {
        pa.push_back(&a[v]);
        pb.push_back(&b[v]);
    }
    echowell::Mixer ma, mb;
    std::vector<int16_t> oa(2 * kChunk), ob(2 * kChunk);
    for (uint32_t done = 0; done < 10 * kRate; done += kChunk) {
        ma.Mix(pa.data(), pa.size(), oa.data(), kChunk);
        mb.Mix(pb.data(), pb.size(), ob.data(), kChunk);
        if (oa != ob) return false;
    }
    return true;
}

// The straightforward loop: every sample of every voice, floats, position checks, clamping.
void NaiveLoop(benchmark::State& state) {
    std::vector<size_t> pos(kVoices, 0);
    std::vector<int16_t> out(2 * kChunk);
    for (auto _ : state) {
        for (uint32_t done = 0; done < kRate; done += kChunk) {
            for (uint32_t i = 0; i < kChunk; ++i) {
                float l = 0, r = 0;
                for (int v = 0; v < kVoices; ++v) {
                    const auto& s = Sounds().converted[v].samples;
                    // Dividing by 32768 maps an int16 into [-1, 1); the sum is clamped to [-1, 1]
                    // and scaled back by 32767.
                    const float x = s[pos[v]] / 32768.0f;
                    l += x;
                    r += x;
                    if (++pos[v] >= s.size()) pos[v] = 0;
                }
                out[2 * i] = static_cast<int16_t>(std::clamp(l, -1.0f, 1.0f) * 32767.0f);
                out[2 * i + 1] = static_cast<int16_t>(std::clamp(r, -1.0f, 1.0f) * 32767.0f);
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
}

void SdlMixAudio(benchmark::State& state) {
    std::vector<size_t> pos(kVoices, 0);
    std::vector<int16_t> out(2 * kChunk);
    for (auto _ : state) {
        for (uint32_t done = 0; done < kRate; done += kChunk) {
            // SDL_MixAudioFormat adds into its destination, so each chunk starts from silence.
            std::fill(out.begin(), out.end(), 0);
            for (int v = 0; v < kVoices; ++v) {
                const auto& s = Sounds().stereo[v];
                uint32_t left = kChunk, at = 0;
                while (left > 0) {
                    // A run stops at the voice's end (s.size() / 2 frames), so a wrap splits the
                    // chunk: with 100 frames left, 100 are mixed, the position wraps to 0 and 412
                    // more follow. run * 4 is the run's size in bytes, two int16 channels per
                    // frame.
                    const uint32_t run =
                        std::min<uint32_t>(left, static_cast<uint32_t>(s.size() / 2 - pos[v]));
                    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data() + 2 * at),
                                       reinterpret_cast<const Uint8*>(s.data() + 2 * pos[v]),
                                       AUDIO_S16SYS, run * 4, SDL_MIX_MAXVOLUME);
                    pos[v] = (pos[v] + run) % (s.size() / 2);
                    at += run;
                    left -= run;
                }
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
}

// Keeps each benchmark's CPU time per iteration for the summary (the median when repeated).
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (median) medians_[name] = true;
            if ((median || (r.run_type == Run::RT_Iteration && !medians_.count(name))) &&
                r.iterations > 0)
                seconds[name] = r.cpu_accumulated_time / static_cast<double>(r.iterations);
        }
    }
    std::map<std::string, double> seconds;

private:
    std::map<std::string, bool> medians_;
};

// Prints only when both times are positive, so a benchmark that did not run, read as 0 from the
// map, gives no line.
void Ratio(const char* what, double numerator, double denominator) {
    if (numerator > 0 && denominator > 0) std::printf("%s: %.2fx\n", what, numerator / denominator);
}

}  // namespace

int main(int argc, char** argv) {
    // Builds the shared sound data before any timing, and stops with 1 when the null device cannot
    // be opened.
    Sounds();
    GameSounds();
    if (NullDevice() == 0) return 1;
    const char* kLoad = "load_37_game_sounds";
    const char* kLoadOld = "reference_load_37_game_sounds_converting_whole_to_48kHz";
    const char* kCopy = "reference_plain_copy_of_the_37_files";
    const char* kMix = "echowell_mixer_16_voices_1s";
    const char* kMixOld = "reference_echowell_mixer_16_voices_1s_converted_at_load";
    const char* kNaive = "reference_naive_loop_16_voices_1s";
    const char* kSdl = "reference_SDL_MixAudioFormat_16_voices_1s";
    benchmark::RegisterBenchmark(kLoad, LoadLibrary)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kLoadOld, LoadConvertingWhole)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kCopy, LoadPlainCopy)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kMix, MixConverting)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kMixOld, MixConvertedAtLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kNaive, NaiveLoop)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kSdl, SdlMixAudio)->Unit(benchmark::kMillisecond);
    // Parses the benchmark flags, such as a filter or repetitions, before the run.
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    auto& t = summary.seconds;
    std::printf("\n");
    PrintSoundMemory();
    if (t[kLoad] > 0) std::printf("loading the 37 sounds: %.2f ms of CPU\n", t[kLoad] * 1e3);
    Ratio("converting whole at load / library load", t[kLoadOld], t[kLoad]);
    Ratio("library load / plain copy of the files", t[kLoad], t[kCopy]);
    // One iteration mixes about a second of audio, so CPU seconds times 100 is the percent of one
    // core: 0.002 s prints 2.000 ms and 0.200%.
    if (t[kMix] > 0)
        std::printf("echowell mixer: %.3f ms of CPU per second of audio = %.3f%% of one core\n",
                    t[kMix] * 1e3, t[kMix] * 100);
    // SameOutput runs here, after the timed runs, and is never timed.
    std::printf("converting while mixing gives the samples converting at load gave: %s\n",
                SameOutput() ? "yes" : "NO");
    Ratio("echowell mixer converting / mixing sounds converted at load", t[kMix], t[kMixOld]);
    Ratio("naive loop / echowell mixer converting", t[kNaive], t[kMix]);
    Ratio("SDL_MixAudioFormat / echowell mixer converting", t[kSdl], t[kMix]);
    // Closing the device also releases any buffer still made on it.
    dsTerminate(NullDevice());
    benchmark::Shutdown();
    return 0;
}
