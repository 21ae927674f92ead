/*
 * Runs the game on the inputs every peer of a lockstep session sent for each frame, in place of
 * this peer's own devices. The game's first Step runs the lobby until the session runs, then takes
 * frame 0. Each later FramePresented hashes the state when due, waits for the frame's set of
 * inputs, sends this peer's sampled word for frame plus delay, and applies the set through
 * SlotDevices onto the Sink. The Sink stores the cursor and joystick values that Cursor and
 * Joystick later return, and passes keys and mouse buttons on to the game. Clock and TimeOfDay
 * come from a clock that starts at the start message's values and moves only by Wait, and each
 * value the game reads also goes into the recording when one is open.
 */
#include "net/lockstep.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "net/fighter_input.h"
#include "net/session.h"
#include "platform/recording.h"
#include "record.h"

namespace platform_detail {

namespace {

// A function-local static, so PlatformSetNetGameView can set it before any journal exists; while
// it is empty, ApplySet uses a default NetGameView.
std::function<NetGameView()>& GameView() {
    static std::function<NetGameView()> view;
    return view;
}

// Truncated to 32 bits; differences taken in uint32_t stay right across the wrap for spans under
// about 49 days.
uint32_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Only the calling thread's CPU time, so FramePresented can split that time between the game's
// frame and the session's own work.
uint64_t ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

void Say(const std::string& line) { PrintError("session: " + line); }

std::string Fighter(int slot) { return "fighter " + std::to_string(slot + 1); }

// Where a session keeps its recording when --record names none: kept only after a desync.
std::string ScratchRecordingPath() {
    // An unset or empty TMPDIR falls back to /tmp, so base is never empty and back() has a
    // character to read.
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir && *dir ? dir : "/tmp";
    if (base.back() != '/') base += '/';
    // The process id in the name keeps two peers on one machine from writing to the same file.
    return base + "aerotussle-session-" + std::to_string(getpid()) + ".rec";
}

// Sample times kept for the frames still on their way.
constexpr int kSampleRing = 16;
// At frame f, the slots still waited on are f through f plus delay. With delay 3 that is four
// frames, all distinct mod 16, so no sample time is overwritten before ApplySet reads it.
static_assert(kSampleRing > net::kMaxDelay);

// Starts with started_ and playing_ false. Begin sets started_ at the first Step and playing_ once
// the lobby hands over. Finish runs its work only once.
class LockstepJournal final : public Journal {
public:
    // sink_ gets *this while the journal is still being built; the Sink constructor only stores
    // the reference.
    LockstepJournal(Backend& backend, std::unique_ptr<net::Session> session, NetOptions options,
                    std::unique_ptr<Recorder> recorder, std::string recordPath, bool scratch)
        : Journal(backend),
          session_(std::move(session)),
          options_(std::move(options)),
          rec_(std::move(recorder)),
          recordPath_(std::move(recordPath)),
          scratch_(scratch),
          sink_(*this) {}

    // ---- This peer's devices: they feed its slot only
    void Key(int vk, bool down) override {
        // In the lobby, a press of Enter or Esc is noted for Lobby, where Enter starts and Esc
        // leaves. In play, keys reach only local_, which turns them into this slot's word.
        if (!playing_ && down) {
            if (vk == vk::Enter) startKey_ = true;
            if (vk == vk::Esc) leaveKey_ = true;
        }
        local_.Key(vk, down);
    }
    // Local mouse buttons feed nothing: LocalInput samples only the keyboard and the pad.
    void MouseButton(int, bool) override {}
    void Close() override {
        // In the lobby, closing_ alone makes Lobby leave; in play, the recording is closed before
        // the close reaches the game.
        closing_ = true;
        if (!playing_) return;  // the lobby ends the run
        if (rec_) rec_->Close();
        ApplyClose();
    }

    // ---- What the game reads
    void Step() override {
        // Only the first read does anything: it runs the lobby and frame 0.
        if (!started_) Begin();
    }
    void Cursor(int32_t& x, int32_t& y) override {
        // The position the Sink last set, starting at 320,240, not the real mouse.
        x = cursorX_;
        y = cursorY_;
        if (rec_) rec_->CursorRead(x, y);
    }
    bool SetCursor(int32_t x, int32_t y) override {
        cursorX_ = x;
        cursorY_ = y;
        if (rec_) rec_->CursorSet(x, y);
        return true;
    }
    uint32_t Clock() override {
        const uint32_t now = clock_.Read();
        if (rec_) rec_->ClockRead(now);
        return now;
    }
    int TimeOfDay() override {
        // Seconds of the minute, taken from the session clock. Example: tod0_ 58 and the clock
        // 2500 ms past clock0_ give (58 + 2) % 60 = 0.
        const int seconds = static_cast<int>((tod0_ + (clock_.value - clock0_) / 1000) % 60);
        if (rec_) rec_->TodRead(seconds);
        return seconds;
    }
    void Wait(uint32_t ms) override {
        clock_.Wait(ms);
        if (rec_) rec_->Wait(ms);
        // The host's frames pace the session; a guest in a window keeps up with the sets.
        if (session_->IsHost() || backend_.Headless()) backend_.Wait(ms);
    }
    uint32_t Joystick(JOYINFOEX& info) override {
        uint32_t result = JOYERR_UNPLUGGED;
        // Plugged only while the Sink last reported slot 3 as active.
        if (joyPlugged_) {
            FillJoystick(info, joyX_, joyY_, joyButtons_);
            result = JOYERR_NOERROR;
        }
        if (rec_) rec_->JoystickRead(result, info);
        return result;
    }
    void File(const std::string& name, std::string& bytes, bool& found) override;
    void FramePresented(long frame) override;
    // Guests leave the player's files alone: the session plays with the host's.
    bool Replaying() const override { return !session_->IsHost(); }
    void Finish() override;

private:
    // The frame's inputs land on the game's devices through here, and into the recording.
    class Sink final : public lockstep::DeviceSink {
    public:
        explicit Sink(LockstepJournal& j) : j_(j) {}
        // The recording gets the key before the game does.
        void Key(int vk, bool down) override {
            if (j_.rec_) j_.rec_->Key(vk, down);
            ApplyKey(vk, down);
        }
        void MouseButton(int button, bool down) override {
            // The position the button's event carries goes first.
            int32_t x = 0, y = 0;
            // Reading through the journal's Cursor records the cursor read ahead of the button.
            j_.Cursor(x, y);
            if (j_.rec_) j_.rec_->MouseButton(button, down);
            ApplyMouseButton(button, down);
        }
        // Cursor and Joystick only store values; the game's later reads of them are what reach the
        // recording.
        void Cursor(int32_t x, int32_t y) override {
            j_.cursorX_ = x;
            j_.cursorY_ = y;
        }
        void Joystick(bool plugged, uint32_t x, uint32_t y, uint32_t buttons) override {
            j_.joyPlugged_ = plugged;
            j_.joyX_ = x;
            j_.joyY_ = y;
            j_.joyButtons_ = buttons;
        }

    private:
        LockstepJournal& j_;
    };

    void Begin();
    bool Lobby();
    void ShowLobby(int players);
    void ShowNotices() {
        for (const std::string& line : session_->TakeNotices()) Say(line);
    }
    // This peer's input for frame + delay.
    void SendLocal(long frame) {
        // The sample time is stored under the target frame so that ApplySet can measure the time
        // from sampling to use. Only the host's word carries the menu keys.
        const long target = frame + delay_;
        sampleMs_[target % kSampleRing] = SteadyMs();
        session_->SendInput(static_cast<uint32_t>(target),
                            local_.Sample(backend_, session_->IsHost()));
    }
    // Waits for every peer's input of frame. False: it will not come (the session is over,
    // or the window is closing).
    bool WaitForFrame(long frame, net::Frame& set);
    void ApplySet(const net::Frame& set);
    // The session is over for a reason that ends the run: false unless it still goes on.
    bool Over();
    // Reports the reason, marks the run failed and stops it.
    void Fail(const std::string& why) {
        Say(why);
        MarkFailed();
        Stop();
    }
    void ShowWaiting();
    void SetTitle(const std::string& title) {
        // Skipped when headless, or when the title would not change.
        if (backend_.Headless() || title == title_) return;
        title_ = title;
        backend_.SetTitle(title);
    }
    // A window waiting on the network stays responsive. A headless script's lines run only
    // where they would run alone (a state dump taken here could see the frame half done).
    void PumpWindow() {
        if (!backend_.Headless()) backend_.Pump();
    }

    std::unique_ptr<net::Session> session_;
    NetOptions options_;
    std::unique_ptr<Recorder> rec_;
    std::string recordPath_;
    bool scratch_;
    bool keepRecording_ = false;
    Sink sink_;
    lockstep::LocalInput local_;
    lockstep::SlotDevices devices_;

    bool started_ = false, finished_ = false, closing_ = false;
    bool playing_ = false;  // the lobby is behind
    bool startKey_ = false, leaveKey_ = false;
    std::string lobbyText_, title_;
    int delay_ = 1, hostSlot_ = 0;
    long endAfter_ = -1;  // guest: the host ended the session after this many frames

    ReplayClock clock_;
    uint32_t clock0_ = 0, tod0_ = 0;
    int32_t cursorX_ = 320, cursorY_ = 240;
    bool joyPlugged_ = false;
    uint32_t joyX_ = 32767, joyY_ = 32767, joyButtons_ = 0;

    // Figures for the summary at the end.
    uint32_t startMs_ = 0, sampleMs_[kSampleRing] = {};
    uint64_t delaySumMs_ = 0, delayCount_ = 0, stallMs_ = 0;
    uint64_t lastCpuNs_ = 0, sessionCpuNs_ = 0, frameCpuNs_ = 0;
    long frames_ = 0;
};

// Runs the lobby. Once the session runs, takes the start message's delay, host slot, clock and
// time of day, then plays frame 0.
void LockstepJournal::Begin() {
    started_ = true;
    if (!Lobby()) return;
    playing_ = true;
    const net::Start& start = session_->StartInfo();
    delay_ = start.delay;
    hostSlot_ = start.hostSlot;
    clock_.Set(start.clock);
    clock0_ = start.clock;
    tod0_ = start.tod;
    std::string who;
    for (int s = 0; s < net::kSlots; ++s)
        if (start.active & (1u << s))
            who += (who.empty() ? "" : ", ") + Fighter(s) + " " + session_->NameOf(s);
    Say("started: " + who + "; input delay " + std::to_string(delay_) + " frame" +
        (delay_ == 1 ? "" : "s") + " for a round trip of " + std::to_string(start.rttMs) +
        " ms; you play " + Fighter(session_->MySlot()));
    SetTitle(WindowTitle());
    // Keys pressed in the lobby were for the lobby.
    local_.Forget();
    startMs_ = SteadyMs();
    net::Frame set;
    // The same order FramePresented uses: wait for frame 0's set, send this peer's word for frame
    // delay, then apply the set.
    const bool got = WaitForFrame(0, set);
    SendLocal(0);
    if (got) ApplySet(set);
    lastCpuNs_ = ThreadCpuNs();
}

bool LockstepJournal::Lobby() {
    const bool host = session_->IsHost();
    if (host)
        Say("hosting on UDP port " + std::to_string(session_->Port()) + ", session code " +
            session_->Code() + "; others join with: aerotussle --join THIS-PC:" +
            std::to_string(session_->Port()) + " --code " + session_->Code());
    else Say("joining " + options_.address + ":" + std::to_string(options_.port));
    // Example: with no player count given, a headless host starts at 2 peers, while a windowed
    // host waits for Enter (0).
    const int players = options_.players > 0 ? options_.players : backend_.Headless() ? 2 : 0;
    // Each pass pumps the window, services the session for up to 20 ms, prints notices and then
    // checks the state, so a Running state wins over an Esc seen in the same pass.
    for (;;) {
        backend_.Pump();
        session_->Service(20);
        ShowNotices();
        switch (session_->GetState()) {
            case net::Session::State::Running: return true;
            case net::Session::State::Refused:
                Fail("refused by the host: " + session_->Reason());
                return false;
            case net::Session::State::Lost: Fail(session_->Reason()); return false;
            case net::Session::State::Ended:
                Say("the host ended the session before it started");
                Stop();
                return false;
            default: break;
        }
        if (closing_ || leaveKey_ || EndSignalCaught()) {
            Say("left the lobby");
            Stop();
            return false;
        }
        if (session_->GetState() == net::Session::State::Lobby) ShowLobby(players);
        if (!host) continue;
        const int in = static_cast<int>(session_->Peers().size());
        // The host starts on Enter, or once the peer count reaches the requested number of
        // players.
        if (!startKey_ && !(players > 0 && in >= players)) continue;
        std::string why;
        if (session_->Begin(backend_.Ticks(), backend_.TimeOfDaySeconds(), why)) return true;
        // A start asked for before the round trips are measured waits for them.
        if (startKey_ && !session_->Ready() && in > 1) continue;
        if (startKey_) Say("cannot start: " + why);
        startKey_ = false;
    }
}

// The title carries each peer's round trip. The stderr line leaves them out, so it prints only
// when the set of peers or the start rule changes.
void LockstepJournal::ShowLobby(int players) {
    std::string list, names;
    for (const net::PeerInfo& p : session_->Peers()) {
        const std::string entry =
            Fighter(p.slot) + " " + p.name + (p.host ? " (host)" : "") + (p.me ? " (you)" : "");
        names += (names.empty() ? "" : ", ") + entry;
        list += (list.empty() ? "" : ", ") + entry +
                (p.rttMs >= 0 ? " " + std::to_string(p.rttMs) + " ms" : "");
    }
    std::string how;
    if (session_->IsHost())
        how = players > 0 ? "; starts with " + std::to_string(players) + " players"
                          : "; Enter starts, Esc ends";
    else how = "; waiting for the host to start";
    SetTitle("Aerotussle: session " + session_->Code() + ": " + list + how);
    // stderr hears of who is in, not of every new round trip.
    if (names + how != lobbyText_) {
        lobbyText_ = names + how;
        Say("lobby: " + names + how);
    }
}

void LockstepJournal::File(const std::string& name, std::string& bytes, bool& found) {
    // The host reads its own file and offers it to the guests, cut to the message limits; for
    // example, a name longer than kMaxFileName is sent shortened.
    if (session_->IsHost()) {
        net::File file;
        file.name = name.substr(0, net::kMaxFileName);
        file.found = found;
        if (found) file.bytes = bytes.substr(0, net::kMaxFileBytes);
        session_->OfferFile(file);
    } else {
        net::File file;
        // A guest blocks until the host's file of this name arrives, and then uses its bytes and
        // found flag instead of its own. It stops waiting if the session is over, the window
        // closes or an end signal arrives.
        while (!session_->TakeFile(name, file)) {
            if (Over() || closing_ || EndSignalCaught()) break;
            PumpWindow();
            session_->Service(5);
        }
        bytes = file.bytes;
        found = file.found;
    }
    // Both sides record what the game finally got.
    if (rec_) rec_->FileRead(name, bytes, found);
}

// Returns true for each state in which no more frames will come. Only a desync keeps a scratch
// recording.
bool LockstepJournal::Over() {
    switch (session_->GetState()) {
        case net::Session::State::Desynced:
            keepRecording_ = true;
            PrintError("desync at frame " + std::to_string(session_->DesyncFrame()));
            if (rec_) Say("this side's recording: " + recordPath_);
            MarkFailed();
            Stop();
            return true;
        case net::Session::State::Lost: Fail(session_->Reason()); return true;
        case net::Session::State::Ended:
            // A guest notes the host's end frame once and then plays up to that frame before
            // FramePresented stops it.
            if (!session_->IsHost() && endAfter_ < 0) endAfter_ = session_->EndFrame();
            return true;
        default: return false;
    }
}

void LockstepJournal::FramePresented(long frame) {
    const uint64_t cpu = ThreadCpuNs();
    // The time since the last return from here is counted as the game's own frame.
    frameCpuNs_ += cpu - lastCpuNs_;
    ++frames_;
    // Frames up to and including endAfter_ still play; the first frame past it stops the run.
    if (endAfter_ >= 0 && frame > endAfter_) {
        Say("the host ended the session after frame " + std::to_string(endAfter_));
        Stop();
        return;
    }
    const bool checkpoint = rec_ && frame % kCheckpointEvery == 0;
    const bool hash = frame % net::kHashEvery == 0;
    // The state text is hashed only when a checkpoint or a hash is due, and one hash serves both.
    const uint64_t state = checkpoint || hash ? Fnv1a64(StateText()) : 0;
    if (checkpoint) rec_->Checkpoint(frame, state);
    if (rec_) rec_->FramePresented();
    if (hash) session_->SendHash(static_cast<uint32_t>(frame), state);
    net::Frame set;
    const bool got = WaitForFrame(frame, set);
    // Sampled as the frame can start, so that the delay is the frames between, no more.
    if (!closing_) SendLocal(frame);
    if (got) ApplySet(set);
    lastCpuNs_ = ThreadCpuNs();
    sessionCpuNs_ += lastCpuNs_ - cpu;
}

bool LockstepJournal::WaitForFrame(long frame, net::Frame& set) {
    const uint32_t since = SteadyMs();
    bool told = false, got = false;
    uint8_t toldOf = 0;
    // The first pass does not block, so a set that has already arrived costs no wait; later passes
    // wait up to 5 ms each.
    for (uint32_t wait = 0;; wait = 5) {
        session_->Service(wait);
        ShowNotices();
        got = session_->TakeFrame(static_cast<uint32_t>(frame), set);
        if (got) break;
        // A signal asking the run to end is taken by the game's next read.
        if (Over() || closing_ || EndSignalCaught()) break;
        // The host drops a peer that keeps it waiting this long; waiting longer still, a
        // guest gives up on a host that answers but sends no frames.
        if (SteadyMs() - since > 2 * net::kTimeoutMs) {
            Fail("no frame from the host for " + std::to_string(2 * net::kTimeoutMs / 1000) + " s");
            break;
        }
        // After kWaitingNoticeMs the wait is reported, and reported again each time the set of
        // awaited slots changes.
        if (SteadyMs() - since >= net::kWaitingNoticeMs &&
            (!told || session_->WaitingFor() != toldOf)) {
            told = true;
            toldOf = session_->WaitingFor();
            ShowWaiting();
        }
        PumpWindow();
    }
    const uint32_t waited = SteadyMs() - since;
    // Every frame's wait counts toward the stall total, including waits too short to be reported.
    stallMs_ += waited;
    if (told) {
        Say("going on at frame " + std::to_string(frame) + " after " + std::to_string(waited) +
            " ms");
        SetTitle(WindowTitle());
    }
    return got;
}

void LockstepJournal::ShowWaiting() {
    std::string names;
    const uint8_t slots = session_->WaitingFor();
    for (int s = 0; s < net::kSlots; ++s)
        if (slots & (1u << s)) names += (names.empty() ? "" : ", ") + session_->NameOf(s);
    // When the session names no slot, the wait is put down to the host.
    if (names.empty()) names = session_->NameOf(hostSlot_);
    Say("waiting for " + names);
    SetTitle("Aerotussle: waiting for " + names);
}

void LockstepJournal::ApplySet(const net::Frame& set) {
    // Frames below delay were never sampled here, since the first SendLocal targets frame delay,
    // so they have no start time.
    if (set.frame >= static_cast<uint32_t>(delay_)) {
        delaySumMs_ += SteadyMs() - sampleMs_[set.frame % kSampleRing];
        ++delayCount_;
    }
    // The view is fetched for each set, so a change of key tables or of menus takes effect on the
    // next frame.
    const NetGameView view = GameView() ? GameView()() : NetGameView{};
    devices_.Apply(set.bits, set.active, hostSlot_, view, sink_);
}

void LockstepJournal::Finish() {
    // Later calls return at once, so the session is left and the summary printed only once.
    if (finished_) return;
    finished_ = true;
    const double seconds = (SteadyMs() - startMs_) / 1000.0;
    session_->Leave(static_cast<uint32_t>(FrameCount()));
    if (rec_) rec_->Finish();
    // The recording is finished before a scratch file is removed; after a desync the scratch file
    // is kept.
    if (rec_ && scratch_ && !keepRecording_) unlink(recordPath_.c_str());
    // With no frames played there is no summary, which also keeps the per-frame figures from
    // dividing by zero.
    if (frames_ == 0) return;
    const uint64_t sent = session_->BytesSent();
    char line[400];
    std::snprintf(line, sizeof line,
                  "%ld frames in %.1f s; sent %llu bytes (%.0f bytes/s); input delay %d "
                  "frame%s, %.1f ms from sampling to use on average; stalled %.1f s; session "
                  "code %.1f us of CPU a frame beside the frame's own %.1f us; %llu messages "
                  "dropped",
                  frames_, seconds, static_cast<unsigned long long>(sent),
                  seconds > 0 ? sent / seconds : 0.0, delay_, delay_ == 1 ? "" : "s",
                  delayCount_ ? static_cast<double>(delaySumMs_) / delayCount_ : 0.0,
                  stallMs_ / 1000.0, sessionCpuNs_ / 1000.0 / frames_,
                  frameCpuNs_ / 1000.0 / frames_,
                  static_cast<unsigned long long>(session_->Dropped()));
    Say(line);
}

}  // namespace

std::unique_ptr<Journal> MakeLockstepJournal(Backend& backend, const PlatformOptions& options,
                                             std::string& error) {
    const NetOptions& n = options.net;
    // A replay cannot run in a session.
    if (!options.replayPath.empty()) {
        error = "--replay plays a recording alone, not in a session";
        return nullptr;
    }
    net::SessionOptions so;
    so.host = n.role == NetOptions::Role::Host;
    so.address = n.address;
    so.port = n.port;
    so.code = n.code;
    // An empty build is sent as "-", so the hello never carries an empty build text.
    so.build = options.build.empty() ? "-" : options.build;
    so.name = n.name;
    so.slot = n.slot;
    std::unique_ptr<net::Session> session = net::Session::Open(so, error);
    if (!session) {
        error = "session: " + error;
        return nullptr;
    }
    const bool scratch = options.recordPath.empty();
    const std::string path = scratch ? ScratchRecordingPath() : options.recordPath;
    std::unique_ptr<Recorder> recorder = Recorder::Open(path, options.build, error);
    // A recording the user named must open; a scratch recording that fails only brings a warning.
    if (!recorder && !scratch) return nullptr;
    // Without a place for the scratch recording the session still plays.
    if (!recorder) PrintError("session: no recording of this session: " + error);
    return std::make_unique<LockstepJournal>(backend, std::move(session), n, std::move(recorder),
                                             path, scratch);
}

}  // namespace platform_detail

void PlatformSetNetGameView(std::function<NetGameView()> view) {
    // Sets the function ApplySet calls to find which keys each fighter uses and whether the menus
    // are showing.
    platform_detail::GameView() = std::move(view);
}
