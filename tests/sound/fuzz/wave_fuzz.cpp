// libFuzzer target: the WAVE reader and the rate conversion on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "wave.h"

// Returns 0 for every input. Bytes that ParseWave rejects stop here, so only audio that parsed is
// passed to Resample.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    echowell::Pcm pcm;
    if (!echowell::ParseWave(data, size, pcm)) return 0;
    echowell::Pcm out;
    // The target rate is fixed at 48000. The lowest bit of the input size sets the boolean
    // argument, so both settings get exercised without using up any input bytes.
    echowell::Resample(pcm, 48000, (size & 1) != 0, out);
    return 0;
}

// Writes seed files into dir when run with -write-seeds=DIR (keeps binaries out of the repo).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Appends the low n bytes of v, least significant first, which is the byte order of RIFF fields.
// For example, v = 16 with n = 4 appends 10 00 00 00.
void Put(std::vector<uint8_t>& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
std::vector<uint8_t> Seed(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                          int frames) {
    // Bytes per frame. For example, two channels at 8 bits give 2 * 8 / 8 = 2.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    const uint32_t data = static_cast<uint32_t>(frames * align);
    // The RIFF size counts 4 for "WAVE", 8 + 16 for the fmt header and body, 8 for the data
    // header, the data itself, and 10 for the LIST chunk (an 8-byte header, 1 body byte and 1 pad
    // byte).
    Put(b, 4 + 8 + 16 + 8 + data + 10, 4);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
    Put(b, 16, 4);
    Put(b, tag, 2);
    Put(b, channels, 2);
    Put(b, rate, 4);
    Put(b, rate * align, 4);
    Put(b, align, 2);
    Put(b, bits, 2);
    for (char c : std::string("LIST")) b.push_back(static_cast<uint8_t>(c));
    // The LIST body is a single byte, followed by a pad byte. A reader therefore has to skip an
    // odd-sized chunk and its padding before it reaches data.
    Put(b, 1, 4);
    b.push_back(0);
    b.push_back(0);
    for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
    Put(b, data, 4);
    // The sample bytes are i * 37 truncated to eight bits, which gives a fixed pattern that is not
    // silent.
    for (uint32_t i = 0; i < data; ++i) b.push_back(static_cast<uint8_t>(i * 37));
    return b;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        // The number 13 is the length of "-write-seeds=". Only the first such argument has any
        // effect, because the process exits once it is handled.
        if (std::strncmp(arg, "-write-seeds=", 13) != 0) continue;
        const std::string dir = arg + 13;
        // The seeds cover mono and stereo, 8 and 16 bits, three rates and tag 0xFFFE. For example,
        // Seed(1, 2, 44100, 8, 33) has an align of 2 and a data chunk of 66 bytes.
        const std::vector<uint8_t> seeds[] = {Seed(1, 1, 22050, 16, 40), Seed(1, 2, 44100, 8, 33),
                                              Seed(1, 2, 8000, 16, 5),
                                              Seed(0xFFFE, 1, 48000, 16, 7)};
        int n = 0;
        for (const auto& s : seeds) {
            const std::string path = dir + "/seed" + std::to_string(n++);
            // A seed whose file cannot be opened is skipped without any message, but its number is
            // still used up.
            if (FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(s.data(), 1, s.size(), f);
                std::fclose(f);
            }
        }
        // Exits before any fuzzing starts, so a run with this flag only writes the seeds.
        std::exit(0);
    }
    return 0;
}
