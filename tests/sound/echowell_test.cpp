// The sound library through its exports, on the null device (and one run on SDL's dummy driver).
#include "echowell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "mixer.h"
#include "wave.h"
#include "wave_image.h"

using namespace wavetest;

namespace {

// Fixture giving each test a fresh device on the null device at 48000 Hz; mixing happens only when
// a test calls Mix, so each output index is an exact frame position with no audio thread racing
// the checks.
class Library : public ::testing::Test {
protected:
    void SetUp() override {
        // The null-device switch must be set before dsInitialize; the threads test below clears it
        // only around its own dsInitialize and sets it back so fixture tests keep getting this
        // device.
        dsSetNullDevice(1);
        device = dsInitialize(0);
        ASSERT_NE(device, 0);
        // Expected positions in every test assume 48000 frames per second, so images built at
        // 48000 Hz play frame for frame.
        ASSERT_EQ(dsDeviceRate(device), 48000);
    }
    void TearDown() override {
        // The one test that terminates the fixture's device stores its replacement in device, so
        // this still terminates a live handle.
        if (device) dsTerminate(device);
    }
    // A buffer of frames samples of constant value at the device rate.
    int32_t Constant(int16_t value, size_t frames, int32_t flag = 2) {
        // The image stays in the fixture so a test can reuse its bytes for refusal checks or
        // overwrite them after the buffer is made.
        image = Mono16(48000, std::vector<int16_t>(frames, value));
        return dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()), flag);
    }
    std::vector<int16_t> Mix(int frames) {
        // Output is interleaved stereo, two samples per frame: frame n is out[2*n] on the left and
        // out[2*n+1] on the right.
        std::vector<int16_t> out(2 * frames);
        // The null device mixes exactly the frames asked for; a short count fails the test but the
        // buffer is still returned.
        EXPECT_EQ(dsMixFrames(device, out.data(), frames), frames);
        return out;
    }
    int32_t device = 0;
    Bytes image;
};

TEST_F(Library, ZeroUnknownAndWrongKindHandlesAreRefused) {
    const int32_t buffer = Constant(1000, 500);
    ASSERT_NE(buffer, 0);
    // The device handle is among the bad values and a buffer handle among those below, so each
    // call refuses a live handle of the wrong kind, not just zero or unknown numbers.
    for (int32_t bad : {0, -1, 12345, 0x7FFF0001, device}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(dsPlay(bad), 0);
        EXPECT_EQ(dsPlayLooping(bad), 0);
        EXPECT_EQ(dsStop(bad), 0);
        EXPECT_EQ(dsFree(bad), 0);
        EXPECT_EQ(dsIsPlaying(bad), 0);
    }
    for (int32_t bad : {0, 777, buffer}) {
        EXPECT_EQ(dsTerminate(bad), 0);
        EXPECT_EQ(dsDeviceRate(bad), 0);
        EXPECT_EQ(dsMixFrames(bad, nullptr, 10), 0);
        EXPECT_EQ(dsCreateDSBEx(bad, image.data(), static_cast<uint32_t>(image.size()), 2), 0);
    }
    EXPECT_EQ(dsInitialize(0), 0) << "one device at a time";
    EXPECT_EQ(dsCreateDSBEx(device, nullptr, 100, 2), 0);
    // Flags 0 and 3 are refused here, while the tests below create buffers with flags 1 and 2.
    EXPECT_EQ(dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()), 0), 0);
    EXPECT_EQ(dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()), 3), 0);
    // An image one byte shorter than the size it needs is refused.
    EXPECT_EQ(dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()) - 1, 2), 0);
    EXPECT_EQ(dsIsPlaying(buffer), 0) << "nothing above started it";
}

TEST_F(Library, TakesItsOwnCopyOfTheImage) {
    const int32_t buffer = Constant(8000, 1000);
    ASSERT_NE(buffer, 0);
    // The caller's bytes are overwritten and released before playing, so the full 8000 below shows
    // the buffer plays from its own copy.
    std::fill(image.begin(), image.end(), 0xCC);
    image.clear();
    image.shrink_to_fit();
    dsPlay(buffer);
    auto out = Mix(600);
    // Frame 500 is past the fade-in and carries the full 8000 on both channels, so a mono image
    // reaches both sides at unit gain.
    EXPECT_EQ(out[2 * 500], 8000);
    EXPECT_EQ(out[2 * 500 + 1], 8000);
    EXPECT_LT(std::abs(out[0]), 200) << "starts with a short fade-in";
}

TEST_F(Library, OneShotEndsLoopRepeatsStopSilences) {
    const int32_t buffer = Constant(4000, 1000);
    ASSERT_NE(buffer, 0);
    dsPlay(buffer);
    // A 1000-frame one-shot still plays after 999 frames and reports stopped right after the
    // 1000th.
    Mix(999);
    EXPECT_EQ(dsIsPlaying(buffer), 1);
    Mix(1);
    EXPECT_EQ(dsIsPlaying(buffer), 0);
    EXPECT_EQ(Mix(10)[0], 0);

    dsPlayLooping(buffer);
    // 5500 frames cross five wraps of the 1000-frame loop; frame 3000 falls on a wrap and still
    // reads the full 4000, so wrapping adds no fade.
    auto out = Mix(5500);
    EXPECT_EQ(dsIsPlaying(buffer), 1);
    EXPECT_EQ(out[2 * 3000], 4000);
    EXPECT_EQ(out[2 * 5499], 4000);
    EXPECT_EQ(dsStop(buffer), 1);
    // dsIsPlaying reports 0 at once, even though the stop fade still sounds in the next mix.
    EXPECT_EQ(dsIsPlaying(buffer), 0);
    out = Mix(200);
    EXPECT_EQ(out[2 * 150], 0) << "silent once the stop fade is over";
    EXPECT_EQ(dsStop(buffer), 1) << "stopping a stopped buffer is harmless";
}

TEST_F(Library, PlayingAgainRestartsFromTheStart) {
    std::vector<int16_t> ramp(2000);
    // Sample i is 10*i, so each output value tells which frame of the image was played.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 10);
    image = Mono16(48000, ramp);
    const int32_t buffer =
        dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()), 2);
    dsPlay(buffer);
    Mix(1500);
    dsPlay(buffer);
    auto out = Mix(300);
    // Without the restart, frame 200 of this mix would be ramp[1700]; after it, it is ramp[200] =
    // 2000.
    EXPECT_EQ(out[2 * 200], ramp[200]);
}

// Mixes a chunk of frames per letter of ops from a fresh buffer made of image with flag,
// calling before each chunk: 'l' dsPlayLooping, 'p' dsPlay, 's' dsStop, '-' nothing. The chunk
// sizes cycle through chunks.
std::vector<int16_t> Render(int32_t device, const Bytes& image, int32_t flag,
                            const std::string& ops, const std::vector<int>& chunks) {
    const int32_t buffer =
        dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()), flag);
    EXPECT_NE(buffer, 0);
    std::vector<int16_t> out;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i] == 'l') dsPlayLooping(buffer);
        if (ops[i] == 'p') dsPlay(buffer);
        if (ops[i] == 's') dsStop(buffer);
        // Chunk sizes cycle by op index, so chunks must hold at least one size.
        const int chunk = chunks[i % chunks.size()];
        std::vector<int16_t> part(2 * chunk);
        EXPECT_EQ(dsMixFrames(device, part.data(), chunk), chunk);
        out.insert(out.end(), part.begin(), part.end());
    }
    // Each call makes and frees its own buffer starting at frame 0, so two renders in one test
    // differ only by ops, image and flag.
    dsFree(buffer);
    return out;
}

// The same from a looping-flag ramp buffer, chunk frames at a time.
std::vector<int16_t> RenderRamp(int32_t device, const std::string& ops, int chunk) {
    std::vector<int16_t> ramp(2000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 10);
    // Flag 1, the looping flag as in the test below, over a 2000-frame ramp.
    return Render(device, Mono16(48000, ramp), 1, ops, {chunk});
}

TEST_F(Library, LoopingAgainWhileLoopingRunsOnAnyOtherStartRestarts) {
    // Asked again every chunk, across the loop's wrap too, the music sounds as if asked once.
    EXPECT_EQ(RenderRamp(device, "l-----", 700), RenderRamp(device, "llllll", 700));
    EXPECT_EQ(RenderRamp(device, "l-----", 30), RenderRamp(device, "llllll", 30));
    // A one-shot turned to a loop, a stopped loop and a loop played once begin at the top.
    for (const char* ops : {"pl", "lsl", "lp"}) {
        SCOPED_TRACE(ops);
        const std::vector<int16_t> out = RenderRamp(device, ops, 700);
        // last is the first frame of the final chunk, where the final op was applied: 700 for
        // "pl", 1400 for "lsl".
        const size_t last = 700 * (std::string(ops).size() - 1);
        // Had "pl" kept playing, frame 200 of its second chunk would be ramp[900] = 9000 rather
        // than 2000.
        EXPECT_EQ(out[2 * (last + 200)], 2000) << "frame 200 of the ramp";
        // Under 10 means the first frame is below ramp[1], so the restart fades in rather than
        // jumping.
        EXPECT_LT(out[2 * last], 10) << "faded in from the start";
    }
}

TEST_F(Library, SoundsTogetherAndLimitsSoftly) {
    const int32_t a = Constant(1000, 4000), b = Constant(2000, 4000);
    image = Mono16(48000, std::vector<int16_t>(4000, 30000));
    const int32_t loud1 =
        dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()), 2);
    const int32_t loud2 =
        dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()), 2);
    dsPlay(a);
    dsPlay(b);
    // 1000 + 2000 gives exactly 3000, so sums well inside range pass the limiter unchanged.
    EXPECT_EQ(Mix(500)[2 * 400], 3000) << "quiet sounds add exactly";
    dsPlay(loud1);
    dsPlay(loud2);
    // Two added 30000 buffers carry the raw sum past 63000; the limited result stays above 30000
    // and within int16.
    const int16_t sum = Mix(500)[2 * 400];
    EXPECT_GT(sum, 30000);
    EXPECT_LE(sum, 32767);
    // Steps of 97 across ±300000 check that SoftLimit never decreases and returns its input
    // unchanged within ±24576.
    for (int32_t x = -300000; x <= 300000; x += 97) {
        ASSERT_LE(echowell::SoftLimit(x), echowell::SoftLimit(x + 97)) << x;
        if (std::abs(x) <= 24576) {
            ASSERT_EQ(echowell::SoftLimit(x), x);
        }
    }
    EXPECT_EQ(echowell::SoftLimit(1 << 30), 32767);
    // The negative limit is -32767, mirroring the positive one rather than reaching -32768.
    EXPECT_EQ(echowell::SoftLimit(-(1 << 30)), -32767);
}

// The volume of each group scales the mixer's output: music (flag 1) and effects (flag 2) apart.
class GroupVolume : public Library {
protected:
    // Group volumes are set without a device handle, so they are put back to 100 before the device
    // goes and later tests start from full volume.
    void TearDown() override {
        dsSetGroupVolume(1, 100);
        dsSetGroupVolume(2, 100);
        Library::TearDown();
    }
};

TEST_F(GroupVolume, ScalesItsGroupOnlyFrom100AsTheyAreTo0Silent) {
    struct Case {
        int music, effects;
        int16_t musicOut, effectsOut;  // from samples of 10000 and 1000
    };
    // Gain goes with the square of the percentage: 50% turns 10000 into 2500 and 30% turns 1000
    // into 90; -5 and 250 act as 0 and 100.
    const Case cases[] = {
        {100, 100, 10000, 1000}, {50, 100, 2500, 1000}, {100, 30, 10000, 90},
        {0, 100, 0, 1000},       {100, 0, 10000, 0},    {-5, 250, 0, 1000},
    };
    image = Mono16(48000, std::vector<int16_t>(4000, 10000));
    const int32_t music =
        dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()), 1);
    const int32_t effect = Constant(1000, 4000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << "% music, " << c.effects << "% effects");
        // Out-of-range values such as -5 and 250 are still accepted with 1.
        ASSERT_EQ(dsSetGroupVolume(1, c.music), 1);
        ASSERT_EQ(dsSetGroupVolume(2, c.effects), 1);
        dsPlayLooping(music);
        EXPECT_EQ(Mix(500)[2 * 400], c.musicOut) << "the music alone";
        dsPlay(effect);
        const std::vector<int16_t> both = Mix(500);
        EXPECT_EQ(both[2 * 400], c.musicOut + c.effectsOut) << "left";
        EXPECT_EQ(both[2 * 400 + 1], c.musicOut + c.effectsOut) << "right";
        dsStop(music);
        dsStop(effect);
        // Lets the stop fades finish so the next case starts from silence.
        Mix(200);
    }
    // Groups other than 1 and 2 are refused.
    EXPECT_EQ(dsSetGroupVolume(0, 50), 0);
    EXPECT_EQ(dsSetGroupVolume(3, 50), 0);
}

TEST_F(GroupVolume, HoldsForBuffersMadeLaterAndASilentLoopPlaysOn) {
    ASSERT_EQ(dsSetGroupVolume(1, 0), 1);
    std::vector<int16_t> ramp(2000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 10);
    image = Mono16(48000, ramp);
    const int32_t music =
        dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()), 1);
    const int32_t effect = Constant(1000, 4000);
    dsPlayLooping(music);
    dsPlay(effect);
    const std::vector<int16_t> muted = Mix(1000);
    EXPECT_EQ(muted[2 * 800], 1000) << "the effect alone";
    // At volume 0 the loop keeps running rather than being stopped.
    EXPECT_EQ(dsIsPlaying(music), 1);
    ASSERT_EQ(dsSetGroupVolume(1, 100), 1);
    dsStop(effect);
    const std::vector<int16_t> heard = Mix(300);
    // 1000 muted frames plus 200 more reach frame 1200 of the ramp, so the position kept advancing
    // while silent.
    EXPECT_EQ(heard[2 * 200], ramp[1200]) << "the music went on where it was";
}

TEST_F(Library, FreedHandlesStayRefusedAfterReuse) {
    const int32_t first = Constant(100, 200);
    ASSERT_EQ(dsFree(first), 1);
    const int32_t second = Constant(100, 200);
    ASSERT_NE(second, 0);
    // A new buffer gets a different handle from the freed one, so the stale handle stays refused
    // while the new one works.
    EXPECT_NE(second, first);
    EXPECT_EQ(dsPlay(first), 0);
    EXPECT_EQ(dsFree(first), 0);
    EXPECT_EQ(dsPlay(second), 1);
}

TEST_F(Library, TerminateReleasesEverythingAndAllowsANewDevice) {
    const int32_t buffer = Constant(100, 200);
    dsPlayLooping(buffer);
    ASSERT_EQ(dsTerminate(device), 1);
    // Terminating frees the device's buffers: their handles and the device's own are refused
    // afterwards.
    EXPECT_EQ(dsPlay(buffer), 0);
    EXPECT_EQ(dsFree(buffer), 0);
    EXPECT_EQ(dsTerminate(device), 0);
    const int32_t again = dsInitialize(0);
    ASSERT_NE(again, 0);
    EXPECT_NE(again, device);
    // The fixture's TearDown then terminates this new device.
    device = again;
}

TEST_F(Library, ConvertsToTheDeviceRate) {
    // One second at 22.05 kHz lasts 48000 frames at the device rate, looped or not.
    image = Mono16(22050, std::vector<int16_t>(22050, 500));
    for (int32_t flag : {1, 2}) {
        const int32_t buffer =
            dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()), flag);
        ASSERT_NE(buffer, 0);
        dsPlay(buffer);
        // 22050 frames at 22050 Hz last one second, 48000 output frames: still playing after 47990
        // and done by 48010, and flag 1 started with dsPlay also plays only once.
        Mix(47990);
        EXPECT_EQ(dsIsPlaying(buffer), 1);
        Mix(20);
        EXPECT_EQ(dsIsPlaying(buffer), 0);
        dsFree(buffer);
    }
}

TEST_F(Library, SoundsAtOtherRatesMixAsIfConvertedWholeAtLoad) {
    // The sound at its own rate against the same sound converted whole to 48 kHz beforehand:
    // the same samples through the fades, restarts, a one-shot's end and a loop's wraps.
    const struct {
        uint32_t rate;
        uint16_t bits, channels;
        uint32_t frames;
        int32_t flag;
        const char* ops;
    } kCases[] = {
        {22050, 16, 1, 2205, 1, "l------l--s-l--"}, {11025, 16, 1, 1103, 1, "l-------"},
        {44100, 16, 1, 4000, 2, "p----p--------"},  {22050, 8, 1, 1500, 2, "p---l---s-p-----"},
        {11025, 8, 1, 999, 1, "l--------s--"},      {22050, 16, 2, 2000, 1, "l------p----"},
        {44100, 8, 2, 3000, 2, "p-----------"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.bits << " bit " << c.channels
                                        << " ch, flag " << c.flag << ", " << c.ops);
        Format f;
        f.rate = c.rate;
        f.bits = c.bits;
        f.channels = c.channels;
        const Bytes own = Swing(f, c.frames);
        echowell::Pcm in, whole;
        ASSERT_TRUE(echowell::ParseWave(own.data(), own.size(), in));
        // The reference conversion is done in one pass over the whole sound, told whether the case
        // uses flag 1.
        ASSERT_TRUE(echowell::Resample(in, 48000, c.flag == 1, whole));
        f.rate = 48000;
        f.bits = 16;
        // Re-encoded as 16-bit at 48000 Hz with the same channels, so the second render needs no
        // rate conversion.
        const Bytes converted = Wave(f, Samples16(whole.samples));
        // Uneven sizes, including a single frame, put chunk boundaries at many points through the
        // conversion.
        const std::vector<int> chunks = {997, 31, 1, 640, 2048, 96, 95};
        const std::vector<int16_t> heard = Render(device, own, c.flag, c.ops, chunks);
        EXPECT_TRUE(heard == Render(device, converted, c.flag, c.ops, chunks));
        // At least one nonzero sample, so the equality cannot hold just because both renders were
        // silent.
        EXPECT_NE(std::count(heard.begin(), heard.end(), 0), static_cast<long>(heard.size()));
    }
}

TEST_F(Library, PlainCreateReadsTheDeclaredSize) {
    image = Mono16(48000, std::vector<int16_t>(100, 1));
    // dsCreateDSB takes no length and reads the size from the image's own header.
    EXPECT_NE(dsCreateDSB(device, image.data(), 2), 0);
    EXPECT_EQ(dsCreateDSB(device, nullptr, 2), 0);
    Bytes absurd = image;
    absurd[7] = 0x7F;  // claims about 2 GiB
    // A header whose declared size far exceeds the bytes present is refused.
    EXPECT_EQ(dsCreateDSB(device, absurd.data(), 2), 0);
}

// A real audio thread (SDL's dummy driver) pulls the mixer while this thread plays, stops and
// frees; the sanitizer builds catch any race on freed buffers.
TEST(LibraryThreads, CallbackAndGameThreadShareSafely) {
    // Selects SDL's dummy driver before initializing, so a real audio thread runs without sound
    // hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dsSetNullDevice(0);
    const int32_t device = dsInitialize(0);
    dsSetNullDevice(1);
    ASSERT_NE(device, 0);
    // A device with its own audio thread gives 0 frames to dsMixFrames.
    ASSERT_EQ(dsMixFrames(device, nullptr, 1), 0) << "a real device, mixed by its own thread";
    const Bytes image = Mono16(22050, std::vector<int16_t>(3000, 1200));
    // Each round plays four buffers, one-shot or looping by round parity, stops one and frees all
    // four while the audio thread may be mixing them.
    for (int round = 0; round < 200; ++round) {
        int32_t b[4];
        for (int32_t& h : b) {
            h = dsCreateDSBEx(device, image.data(), static_cast<uint32_t>(image.size()), 2);
            ASSERT_NE(h, 0);
            (round & 1) ? dsPlayLooping(h) : dsPlay(h);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        dsStop(b[0]);
        for (int32_t h : b) dsFree(h);
    }
    // The audio thread is still mixing: it plays a short one-shot to its end (a dead one would
    // leave it playing; the bound only keeps that from hanging the run).
    const Bytes blip = Mono16(48000, std::vector<int16_t>(64, 900));
    const int32_t witness =
        dsCreateDSBEx(device, blip.data(), static_cast<uint32_t>(blip.size()), 2);
    ASSERT_EQ(dsPlay(witness), 1);
    // At most 30000 waits of 2 ms, about a minute, before giving up.
    for (int i = 0; i < 30000 && dsIsPlaying(witness); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(dsIsPlaying(witness), 0);
    EXPECT_EQ(dsTerminate(device), 1);
}

}  // namespace
