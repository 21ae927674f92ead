// The library's exports: a table of live devices and buffers, and the output device
// (output.h, or the null device that mixes only when pulled).
#include "echowell.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "mixer.h"
#include "output.h"
#include "wave.h"

namespace echowell {
namespace {

constexpr uint32_t kNullRate = 48000;
constexpr uint32_t kChunkFrames = 1024;
// A RIFF image passed without its size may declare at most this much.
constexpr uint32_t kMaxImageBytes = 256u << 20;

enum class Kind { Free, Device, Buffer };

struct Buffer {
    int32_t device = 0;
    int32_t flag = 2;  // 1 music, 2 effect: its volume group
    std::vector<int16_t> pcm;
    Voice voice;
};

struct Entry {
    Kind kind = Kind::Free;
    uint16_t generation = 0;
    std::unique_ptr<Buffer> buffer;
};

// Everything the game thread and the audio callback share, under one lock.
struct State {
    std::mutex lock;
    std::vector<Entry> table;
    std::vector<Voice*> sounding;  // scratch for the mixer, reserved ahead
    Mixer mixer;
    int32_t device = 0;  // the one open device
    uint32_t rate = 0;
    bool nullDevice = false;
    bool output = false;  // the output device is open
    bool forceNull = false;
    float groupGain[3] = {1.0f, 1.0f, 1.0f};  // by load flag (1 music, 2 effects)
};

State& S() {
    static State s;
    return s;
}

// Handles: low 16 bits = table index + 1, bits 16..30 = generation (never 0), so a freed
// handle is refused even after its entry is reused.
int32_t MakeHandle(size_t index, uint16_t generation) {
    return static_cast<int32_t>(static_cast<uint32_t>(generation) << 16 |
                                static_cast<uint32_t>(index + 1));
}

Entry* Find(State& s, int32_t handle, Kind kind) {
    if (handle <= 0) return nullptr;
    const uint32_t index = (static_cast<uint32_t>(handle) & 0xFFFF);
    const uint16_t generation = static_cast<uint16_t>(static_cast<uint32_t>(handle) >> 16);
    if (index == 0 || index > s.table.size()) return nullptr;
    Entry& e = s.table[index - 1];
    if (e.kind != kind || e.generation != generation) return nullptr;
    return &e;
}

int32_t Allocate(State& s, Kind kind) {
    size_t index = 0;
    while (index < s.table.size() && s.table[index].kind != Kind::Free) ++index;
    if (index == s.table.size()) {
        if (s.table.size() >= 0xFFFF) return 0;
        s.table.emplace_back();
    }
    Entry& e = s.table[index];
    e.generation = static_cast<uint16_t>(e.generation % 0x7FFF + 1);
    e.kind = kind;
    return MakeHandle(index, e.generation);
}

void Release(Entry& e) {
    e.kind = Kind::Free;
    e.buffer.reset();
}

// Mixes into out under the lock (the audio callback and dsMixFrames).
void MixLocked(State& s, int16_t* out, uint32_t frames) {
    s.sounding.clear();
    for (Entry& e : s.table)
        if (e.kind == Kind::Buffer && e.buffer->voice.Audible())
            s.sounding.push_back(&e.buffer->voice);
    while (frames > 0) {
        const uint32_t n = frames < kChunkFrames ? frames : kChunkFrames;
        s.mixer.Mix(s.sounding.data(), s.sounding.size(), out, n);
        if (out) out += 2 * n;
        frames -= n;
    }
}

// Starts (loop or not) or stops a buffer; 0 for a refused handle.
int32_t Control(int32_t buffer, bool start, bool loop) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Entry* e = Find(s, buffer, Kind::Buffer);
    if (!e) return 0;
    Voice& voice = e->buffer->voice;
    // A loop asked for again while it loops runs on; any other start begins at the top.
    if (!start) voice.Stop();
    else if (!(loop && voice.playing && voice.looping)) voice.Start(loop);
    return 1;
}

}  // namespace

void MixOutput(int16_t* out, uint32_t frames) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    MixLocked(s, out, frames);
}

}  // namespace echowell

using namespace echowell;

extern "C" {

int32_t dsInitialize(int32_t) {
    State& s = S();
    std::unique_lock<std::mutex> guard(s.lock);
    if (s.device) return 0;
    const bool forceNull = s.forceNull;
    guard.unlock();
    // The device may call back as soon as it runs, so it opens paused and outside the lock.
    uint32_t rate = 0;
    bool real = !forceNull && OpenOutput(rate);
    guard.lock();
    s.nullDevice = !real;
    s.output = real;
    s.rate = real ? rate : kNullRate;
    s.sounding.reserve(64);
    s.mixer.Mix(nullptr, 0, nullptr, kChunkFrames);  // sizes its scratch before any callback
    int32_t handle = Allocate(s, Kind::Device);
    if (!handle) {
        guard.unlock();
        if (real) {
            CloseOutput();
            s.output = false;
        }
        return 0;
    }
    s.device = handle;
    if (real) StartOutput();
    return handle;
}

int32_t dsCreateDSBEx(int32_t device, const void* image, uint32_t size, int32_t flag) {
    if (!image || (flag != 1 && flag != 2)) return 0;
    uint32_t rate;
    {
        State& s = S();
        std::lock_guard<std::mutex> guard(s.lock);
        if (!Find(s, device, Kind::Device)) return 0;
        rate = s.rate;
    }
    // Decoding runs outside the lock so the audio never waits on a load. The sound keeps its
    // own rate; the mixer converts it to the device's as it plays.
    Pcm decoded;
    RateConversion conversion;
    if (!ParseWave(static_cast<const uint8_t*>(image), size, decoded)) return 0;
    if (!PlanConversion(decoded.Frames(), decoded.rate, rate, flag == 1, conversion)) return 0;

    auto buffer = std::make_unique<Buffer>();
    buffer->device = device;
    buffer->flag = flag;
    buffer->pcm = std::move(decoded.samples);
    buffer->voice.pcm = buffer->pcm.data();
    buffer->voice.channels = decoded.channels;
    buffer->voice.frames = conversion.frames;
    buffer->voice.conversion = conversion;

    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!Find(s, device, Kind::Device) || s.rate != rate) return 0;
    int32_t handle = Allocate(s, Kind::Buffer);
    if (!handle) return 0;
    buffer->voice.gain = s.groupGain[flag];
    s.table[(static_cast<uint32_t>(handle) & 0xFFFF) - 1].buffer = std::move(buffer);
    if (s.sounding.capacity() < s.table.size()) s.sounding.reserve(s.table.size() * 2);
    return handle;
}

int32_t dsCreateDSB(int32_t device, const void* image, int32_t flag) {
    if (!image) return 0;
    const auto* bytes = static_cast<const uint8_t*>(image);
    if (std::memcmp(bytes, "RIFF", 4) != 0) return 0;
    const uint32_t declared =
        bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<uint32_t>(bytes[7]) << 24;
    if (declared > kMaxImageBytes - 8) return 0;
    return dsCreateDSBEx(device, image, declared + 8, flag);
}

int32_t dsPlay(int32_t buffer) { return Control(buffer, true, false); }
int32_t dsPlayLooping(int32_t buffer) { return Control(buffer, true, true); }
int32_t dsStop(int32_t buffer) { return Control(buffer, false, false); }

int32_t dsFree(int32_t buffer) {
    State& s = S();
    std::unique_ptr<Buffer> doomed;  // destroyed after the lock is let go
    std::lock_guard<std::mutex> guard(s.lock);
    Entry* e = Find(s, buffer, Kind::Buffer);
    if (!e) return 0;
    doomed = std::move(e->buffer);
    Release(*e);
    return 1;
}

int32_t dsTerminate(int32_t device) {
    State& s = S();
    bool output = false;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!Find(s, device, Kind::Device)) return 0;
        output = s.output;
        s.output = false;
    }
    // Closing waits for a running callback, which takes the lock: do it unlocked.
    if (output) CloseOutput();
    std::lock_guard<std::mutex> guard(s.lock);
    for (Entry& e : s.table)
        if (e.kind == Kind::Buffer && e.buffer->device == device) Release(e);
    Entry* e = Find(s, device, Kind::Device);
    if (e) Release(*e);
    s.device = 0;
    s.nullDevice = false;
    s.rate = 0;
    return 1;
}

void dsSetNullDevice(int32_t on) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.forceNull = on != 0;
}

int32_t dsIsPlaying(int32_t buffer) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Entry* e = Find(s, buffer, Kind::Buffer);
    return e && e->buffer->voice.playing ? 1 : 0;
}

int32_t dsDeviceRate(int32_t device) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    return Find(s, device, Kind::Device) ? static_cast<int32_t>(s.rate) : 0;
}

int32_t dsSetGroupVolume(int32_t flag, int32_t percent) {
    if (flag != 1 && flag != 2) return 0;
    const float level = static_cast<float>(percent < 0 ? 0 : percent > 100 ? 100 : percent) / 100;
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.groupGain[flag] = level * level;
    for (Entry& e : s.table)
        if (e.kind == Kind::Buffer && e.buffer->flag == flag) e.buffer->voice.gain = level * level;
    return 1;
}

int32_t dsMixFrames(int32_t device, int16_t* out, int32_t frames) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    if (frames <= 0 || !Find(s, device, Kind::Device) || !s.nullDevice) return 0;
    MixLocked(s, out, static_cast<uint32_t>(frames));
    return frames;
}

}  // extern "C"
