// The WAVE reader on good and malformed files, and the rate conversion.
#include "wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "wave_image.h"

using namespace wavetest;
using echowell::Pcm;

namespace {

// One table row: a named WAVE image builder and what the reader must make of it; rows are copied
// into gtest parameters, so the builder is a std::function rather than a plain pointer.
struct Case {
    const char* name;
    std::function<Bytes()> make;
    // Whether ParseWave must accept the image; channels and frames below are compared only when it
    // does, so refusal rows leave them at zero.
    bool ok;
    int channels = 0;
    uint32_t frames = 0;
};

// gtest prints a parameter through PrintTo, so a failing row is reported by its name instead of a
// byte dump of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Four mono 16-bit samples at 22050 Hz, including -32768, so DecodesSampleValues can check both
// the extreme and small values.
Bytes Good16() { return Mono16(22050, {1, -2, 300, -32768}); }

// Overwrites four bytes little-endian from `at`; for example 1000 (0x3E8) becomes E8 03 00 00. The
// offsets used below are the size fields named by each case.
Bytes Patched(Bytes b, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return b;
}

// Builds a two-channel 0xFFFE (extensible) fmt chunk: the extension size 22, then 16 valid bits,
// channel mask 3, and a sub-format made of `subFormat` followed by the 14 given bytes; four 16-bit
// samples then make two frames.
Bytes Extensible(const uint8_t* guidTail, uint16_t subFormat) {
    Format f;
    f.tag = 0xFFFE;
    f.channels = 2;
    Bytes fmt = FmtBody(f);
    Put16(fmt, 22);
    Put16(fmt, 16);
    Put32(fmt, 3);
    Put16(fmt, subFormat);
    fmt.insert(fmt.end(), guidTail, guidTail + 14);
    Bytes chunks;
    Chunk(chunks, "fmt ", fmt);
    Chunk(chunks, "data", Samples16({1, 2, 3, 4}));
    return Riff(chunks);
}

const uint8_t kPcmTail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
// Differs from kPcmTail only in its first byte, so the sub-format no longer matches while
// everything else stays valid.
const uint8_t kOtherTail[14] = {1, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};

// Starts from a default Format, which the cases below show is mono 16-bit, lets `edit` change one
// field and wraps `data`, by default four samples.
Bytes WithFormat(std::function<void(Format&)> edit, Bytes data = Samples16({1, 2, 3, 4})) {
    Format f;
    edit(f);
    return Wave(f, data);
}

const Case kCases[] = {
    {"mono16", Good16, true, 1, 4},
    {"stereo8",
     [] {
         Format f;
         f.channels = 2;
         f.bits = 8;
         // Four 8-bit bytes over two channels are two frames.
         return Wave(f, {0, 255, 128, 128});
     },
     true, 2, 2},
    {"extensible_pcm", [] { return Extensible(kPcmTail, 1); }, true, 2, 2},
    {"chunks_before_fmt_and_odd_pad",
     [] {
         Bytes c;
         Chunk(c, "LIST", {1, 2, 3});
         Chunk(c, "fmt ", FmtBody(Format{}));
         Chunk(c, "junk", {9});
         Chunk(c, "data", Samples16({5, 6}));
         return Riff(c);
     },
     true, 1, 2},
    {"data_before_fmt",
     [] {
         Bytes c;
         Chunk(c, "data", Samples16({5, 6, 7}));
         Chunk(c, "fmt ", FmtBody(Format{}));
         return Riff(c);
     },
     true, 1, 3},
    {"last_chunk_without_pad",
     [] {
         Bytes c;
         Chunk(c, "fmt ", FmtBody(Format{}));
         Chunk(c, "data", Samples16({5, 6}));
         Chunk(c, "note", {1}, false);
         return Riff(c);
     },
     true, 1, 2},
    {"bytes_after_riff_end",
     [] {
         Bytes b = Good16();
         b.insert(b.end(), 100, 0xEE);
         return b;
     },
     true, 1, 4},
    {"odd_byte_drops_half_frame",
     [] {
         // Five data bytes hold two whole 2-byte mono frames; the reader keeps those and drops the
         // fifth byte.
         return WithFormat([](Format&) {}, {1, 0, 2, 0, 3});
     },
     true, 1, 2},

    {"empty", [] { return Bytes{}; }, false},
    {"header_only",
     [] {
         Bytes b = Good16();
         // Eleven bytes are too few to hold even the RIFF header.
         b.resize(11);
         return b;
     },
     false},
    {"not_riff",
     [] {
         Bytes b = Good16();
         b[0] = 'X';
         return b;
     },
     false},
    {"not_wave",
     [] {
         Bytes b = Good16();
         b[8] = 'A';
         return b;
     },
     false},
    {"truncated_file",
     [] {
         Bytes b = Good16();
         // Removing the last byte leaves the header's sizes promising more than the file holds.
         b.pop_back();
         return b;
     },
     false},
    {"riff_size_absurd", [] { return Patched(Good16(), 4, 0xFFFFFFF0u); }, false},
    {"data_size_lies", [] { return Patched(Good16(), 40, 1000); }, false},
    {"data_size_absurd", [] { return Patched(Good16(), 40, 0xFFFFFFFFu); }, false},
    {"fmt_size_lies", [] { return Patched(Good16(), 16, 0x7FFFFFFF); }, false},
    {"no_fmt",
     [] {
         Bytes c;
         Chunk(c, "data", Samples16({1}));
         return Riff(c);
     },
     false},
    {"no_data",
     [] {
         Bytes c;
         Chunk(c, "fmt ", FmtBody(Format{}));
         return Riff(c);
     },
     false},
    {"short_fmt",
     [] {
         Bytes fmt = FmtBody(Format{});
         fmt.resize(14);
         Bytes c;
         Chunk(c, "fmt ", fmt);
         Chunk(c, "data", Samples16({1}));
         return Riff(c);
     },
     false},
    {"float_format",
     [] {
         return WithFormat([](Format& f) {
             f.tag = 3;
             f.bits = 32;
         });
     },
     false},
    {"adpcm_format", [] { return WithFormat([](Format& f) { f.tag = 2; }); }, false},
    {"extensible_not_pcm", [] { return Extensible(kOtherTail, 1); }, false},
    {"extensible_float", [] { return Extensible(kPcmTail, 3); }, false},
    {"no_channels",
     [] {
         return WithFormat([](Format& f) {
             f.channels = 0;
             f.blockAlign = 2;
         });
     },
     false},
    {"three_channels", [] { return WithFormat([](Format& f) { f.channels = 3; }); }, false},
    {"24_bit", [] { return WithFormat([](Format& f) { f.bits = 24; }); }, false},
    {"zero_rate", [] { return WithFormat([](Format& f) { f.rate = 0; }); }, false},
    {"absurd_rate", [] { return WithFormat([](Format& f) { f.rate = 4000000; }); }, false},
    {"wrong_block_align", [] { return WithFormat([](Format& f) { f.blockAlign = 4; }); }, false},
    {"zero_block_align", [] { return WithFormat([](Format& f) { f.blockAlign = 0; }); }, false},
    {"empty_data", [] { return WithFormat([](Format&) {}, {}); }, false},
    {"less_than_a_frame",
     [] {
         // Three bytes are less than one two-channel 16-bit frame, so no frame can be read.
         return WithFormat([](Format& f) { f.channels = 2; }, {1, 2, 3});
     },
     false},
};

class WaveReader : public ::testing::TestWithParam<Case> {};

TEST_P(WaveReader, AcceptsOrRefuses) {
    const Case& c = GetParam();
    // A heap copy of exactly the image, so any read past its end is caught by the sanitizer.
    Bytes image = c.make();
    // An empty image is passed as nullptr with size 0, so the reader must refuse it without
    // reading through the pointer.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[image.size() + 1]);
    if (!image.empty()) std::memcpy(exact.get(), image.data(), image.size());
    Pcm pcm;
    std::string why;
    // On failure, the streamed `why` shows the reader's own reason.
    ASSERT_EQ(echowell::ParseWave(image.empty() ? nullptr : exact.get(), image.size(), pcm, &why),
              c.ok)
        << why;
    if (c.ok) {
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_EQ(pcm.Frames(), c.frames);
    } else {
        // Every refusal must also say why.
        EXPECT_FALSE(why.empty());
    }
}

// The test names come from Case::name, so each name must be unique and use only letters, digits
// and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Files, WaveReader, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(i.param.name);
                         });

TEST(WaveReader, DecodesSampleValues) {
    Pcm pcm;
    // Each Good16() call builds a new vector. The data pointer stays valid until the end of the
    // full expression, which covers the whole call.
    ASSERT_TRUE(echowell::ParseWave(Good16().data(), Good16().size(), pcm));
    EXPECT_EQ(pcm.rate, 22050u);
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{1, -2, 300, -32768}));

    Format f;
    f.bits = 8;
    Bytes eight = Wave(f, {0, 128, 255});
    ASSERT_TRUE(echowell::ParseWave(eight.data(), eight.size(), pcm));
    // 8-bit samples are unsigned around 128 and scaled by 256: 0 gives -32768, 128 gives 0, and
    // 255 gives 127 * 256 = 32512.
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{-32768, 0, 32512}));
}

// Zero crossings per channel-0 sample, to compare pitch before and after conversion.
double CrossingsPerSecond(const Pcm& p) {
    // A crossing is a change of sign between neighbouring channel-0 samples, with zero counted as
    // positive. For a 441 Hz sine, that is about 882 per second, two per period.
    int n = 0;
    for (uint32_t i = 1; i < p.Frames(); ++i)
        if ((p.samples[(i - 1) * p.channels] < 0) != (p.samples[i * p.channels] < 0)) ++n;
    // Dividing by the frame count and multiplying by the rate makes counts comparable across
    // rates: n crossings in 22050 frames at 22050 Hz is n per second.
    return n * static_cast<double>(p.rate) / p.Frames();
}

// Interleaved frames with the same rounded value in every channel, peak 12000.
Pcm Sine(uint32_t rate, double hz, uint32_t frames, int channels) {
    Pcm p;
    p.rate = rate;
    p.channels = channels;
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            p.samples.push_back(
                static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * hz * i / rate))));
    return p;
}

TEST(Resample, KeepsPitchAndLevel) {
    for (int channels : {1, 2}) {
        // One second of input, so the output must be exactly 48000 frames.
        const Pcm in = Sine(22050, 441, 22050, channels);
        Pcm out;
        ASSERT_TRUE(echowell::Resample(in, 48000, false, out));
        EXPECT_EQ(out.channels, channels);
        EXPECT_EQ(out.Frames(), 48000u);
        EXPECT_NEAR(CrossingsPerSecond(out), CrossingsPerSecond(in), 2.0);
        int16_t peak = 0;
        for (int16_t v : out.samples)
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(v)));
        // Conversion may overshoot or undershoot the 12000 peak, but only within 300.
        EXPECT_NEAR(peak, 12000, 300);
    }
    Pcm same;
    const Pcm in = Sine(48000, 100, 10, 1);
    ASSERT_TRUE(echowell::Resample(in, 48000, false, same));
    // Converting to the rate the input already has must give back the input's samples unchanged.
    EXPECT_EQ(same.samples, in.samples);
}

TEST(Resample, LoopsStayContinuousAcrossTheWrap) {
    // 50 whole periods: the converted loop must join its end to its start smoothly.
    const Pcm in = Sine(22050, 110.25, 10000, 1);
    Pcm out;
    ASSERT_TRUE(echowell::Resample(in, 44100, true, out));
    ASSERT_EQ(out.Frames(), 20000u);
    int worst = 0;
    for (uint32_t i = 0; i < out.Frames(); ++i)
        worst = std::max(worst, std::abs(out.samples[(i + 1) % out.Frames()] - out.samples[i]));
    const int wrap = std::abs(out.samples[0] - out.samples.back());
    EXPECT_LE(wrap, worst);
    EXPECT_LT(worst, 250);  // 12000 * 2 * pi * 110 / 44100 is about 190
}

TEST(Resample, RefusesResultsTooLongOrEmpty) {
    Pcm big;
    big.channels = 1;
    big.rate = 4000;
    // kMaxFrames / 4 frames at 4000 Hz become twelve times as many at 48000 Hz, three times
    // kMaxFrames, so the conversion must be refused.
    big.samples.assign(echowell::kMaxFrames / 4, 0);
    Pcm out;
    EXPECT_FALSE(echowell::Resample(big, 48000, false, out));
    // A default Pcm has no samples and must also be refused.
    EXPECT_FALSE(echowell::Resample(Pcm{}, 48000, false, out));
}

}  // namespace

// ---- The conversion, sample for sample ----

// FNV-1a 64 over the samples' bytes.
uint64_t Fnv(const std::vector<int16_t>& samples) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int16_t s : samples)
        for (int b = 0; b < 2; ++b) {
            // Bytes are hashed low byte first, so the hash matches little-endian sample bytes on
            // any host.
            h ^= static_cast<uint8_t>(static_cast<uint16_t>(s) >> (8 * b));
            h *= 0x100000001b3ull;
        }
    return h;
}

struct ConversionCase {
    uint32_t rate;
    uint16_t bits;
    uint16_t channels;
    bool cyclic;
    uint32_t frames;
    uint64_t hash;  // of the 48 kHz result, as the first conversion made it
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.rate << " Hz " << c.bits << " bit " << c.channels << " ch "
        << (c.cyclic ? "loop" : "one-shot") << " " << c.frames << " frames";
}

const ConversionCase kConversions[] = {
    {22050, 16, 1, false, 3001, 0x0ec3da66150b1e82ull},
    {22050, 16, 1, true, 3001, 0x3e7618f1e3d6465full},
    {11025, 16, 1, false, 1999, 0x8e5dd961aeb6c4cbull},
    {11025, 16, 1, true, 1999, 0xe7912b60c2ed0be0ull},
    {44100, 16, 1, false, 4410, 0xa0a851bca673a727ull},
    {44100, 16, 1, true, 4411, 0x624d3f0762282aa0ull},
    {22050, 8, 1, false, 3001, 0xf762eb8faa66837eull},
    {22050, 8, 1, true, 2205, 0x1566a7650331a3b9ull},
    {11025, 8, 1, true, 1001, 0x1a87c285390e7af9ull},
    {44100, 8, 1, false, 999, 0xa7478dcbe090a74dull},
    {22050, 16, 2, true, 2500, 0x03887a3e14e7a570ull},
    {11025, 8, 2, false, 777, 0x7a555f979e986fd7ull},
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

// The image comes from Swing and goes through ParseWave, then Resample; the output must hash to
// the value recorded in the row. Any change to the conversion arithmetic changes the hash.
TEST_P(Conversion, GivesTheSamplesTheFirstConversionGave) {
    const ConversionCase& c = GetParam();
    Format f;
    f.rate = c.rate;
    f.bits = c.bits;
    f.channels = c.channels;
    const Bytes image = Swing(f, c.frames);
    Pcm in, out;
    ASSERT_TRUE(echowell::ParseWave(image.data(), image.size(), in));
    ASSERT_TRUE(echowell::Resample(in, 48000, c.cyclic, out));
    EXPECT_EQ(Fnv(out.samples), c.hash);
}

INSTANTIATE_TEST_SUITE_P(Cases, Conversion, ::testing::ValuesIn(kConversions));

TEST(Resample, RoundsHalvesAwayFromZeroAndClamps) {
    const struct {
        float v;
        int16_t sample;
    } kCases[] = {
        {0.5f, 1},           {-0.5f, -1},         {1.5f, 2},           {2.5f, 3},
        {-2.5f, -3},         {0.49999997f, 0},    {-0.49999997f, 0},   {1.4999999f, 1},
        {-1e-30f, 0},        {1e-30f, 0},         {32766.5f, 32767},   {32767.49f, 32767},
        {32767.5f, 32767},   {-32767.5f, -32768}, {-32768.5f, -32768}, {41000.7f, 32767},
        {-41000.7f, -32768}, {12345.678f, 12346}, {-12345.5f, -12346},
    };
    // Halves go away from zero (2.5 to 3, -2.5 to -3), values just below one half go to zero, and
    // anything beyond the 16-bit range is clamped, for example 41000.7 to 32767.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(echowell::RoundToSample(c.v), c.sample);
        // The second check pins RoundToSample to std::lround clamped to [-32768, 32767] for every
        // row.
        EXPECT_EQ(echowell::RoundToSample(c.v),
                  static_cast<int16_t>(std::clamp(std::lround(c.v), -32768l, 32767l)));
    }
}
