// The WAVE reader and the rate conversion the sound library reads every sound through.
#include <cstdlib>
#include <string>

#include "wave.h"

// A refused input must come with a reason; an empty `why` after a refusal aborts, so the fuzzer
// reports that input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    echowell::Pcm pcm;
    std::string why;
    if (!echowell::ParseWave(data, size, pcm, &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    if ((pcm.channels != 1 && pcm.channels != 2) || pcm.rate < 4000 || pcm.rate > 192000 ||
        pcm.samples.empty() || pcm.samples.size() % pcm.channels != 0 ||
        pcm.Frames() > echowell::kMaxFrames)
        std::abort();
    echowell::Pcm out;
    // The input's size being odd or even picks Resample's third argument, so one corpus covers
    // both settings; a failed Resample is allowed, and only a successful result is checked.
    if (echowell::Resample(pcm, 48000, (size & 1) != 0, out) &&
        (out.channels != pcm.channels || out.rate != 48000 || out.samples.empty() ||
         out.samples.size() % out.channels != 0 || out.Frames() > echowell::kMaxFrames))
        std::abort();
    return 0;
}
