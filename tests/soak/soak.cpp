// aerotussle_soak: the whole game, headless, driven by seeded random input through every mode
// for SOAK_FRAMES presented frames (default 1,000,000), checking invariants on every frame.
//
//   SOAK_FRAMES=N  SOAK_SEED=S  SOAK_REPORT=FILE  [SOAK_TRACE=1]  aerotussle_soak
//
// Exit 0 when the run ended cleanly; 1 on a broken invariant, a stall or a leak (the report
// says which); a sanitizer finding aborts the process.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/StateDump.h"
#include "fighters/FighterRecord.h"
#include "fighters/Fighters.h"
#include "lumablit.h"
#include "lumablit_diag.h"
#include "platform/lifecycle.h"
#include "platform/test_hooks.h"
#include "shell/BattleFiled.h"
#include "shell/Controls.h"
#include "shell/GraphicsHost.h"
#include "shell/Settings.h"
#include "state/ControlsState.h"
#include "state/CpuState.h"
#include "state/MatchState.h"
#include "state/MenuPages.h"
#include "state/MenuState.h"
#include "state/SettingsState.h"
#include "state/Stages.h"

namespace {

using namespace Main_Module;
using namespace PlayerModule;
using enum Main2::EntryInput;

// ---- Process measurements -------------------------------------------------------------------

long StatusKiB(const char* field) {
    // Scans /proc/self/status for the line starting with field, such as "VmRSS:". It returns the
    // number that follows, in the file's kB units, or -1 when the line is absent or the file
    // cannot be read.
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::strtol(line.c_str() + n + 1, nullptr, 10);
    return -1;
}

// Counts the entries in /proc/self/fd. The error_code overloads never throw, so an unreadable
// directory just returns the count reached so far. Callers only compare counts between calls.
int OpenFiles() {
    int n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

// ---- Modes ----------------------------------------------------------------------------------

enum Mode {
    // The order here must match kModeNames; kModeCount sizes the per-mode arrays in Report.
    kModeOpening,
    kModeTitle,
    kModeOptions,
    kModeHelp,
    kModeStageSelect,
    kModeEntry,
    kModeCourse,
    kModeSpecialRound,
    kModeNextStage,
    kModeStaffRoll,
    kModeVersus,
    kModeCoin,
    kModeCount
};
// One name per Mode, in the enum's order, used both for tracing and for the report.
constexpr const char* kModeNames[kModeCount] = {
    "opening",           "title menus", "options page",  "help",
    "stage select",      "entry",       "course stages", "special round",
    "next-stage screen", "staff roll",  "versus battle", "coin battle"};

// Sorts the game's state flags into one mode, and the order of the tests decides ties. The first
// 80 frames are always the opening. Inside a match, the staff roll (course banner after stage
// count 8, at banner frame 100 or later) comes before the special round and the course. Outside a
// match, the next-stage screen needs EntryOn, CpuMode and CourseBanner together, so it must be
// tested before plain entry. Everything not matched falls back to the title menus.
Mode ModeNow(long frame) {
    if (frame < 80) return kModeOpening;
    if (IsTrue(InMatch)) {
        if (IsTrue(CpuMode)) {
            if (IsTrue(CourseBanner) && StageCount == 8 && CourseBannerFrame >= 100)
                return kModeStaffRoll;
            return IsTrue(SpecialRound) ? kModeSpecialRound : kModeCourse;
        }
        return IsTrue(CoinMode) ? kModeCoin : kModeVersus;
    }
    if (IsTrue(EntryOn) && IsTrue(CpuMode) && IsTrue(CourseBanner)) return kModeNextStage;
    if (IsTrue(EntryOn) || IsTrue(StartRequest)) return kModeEntry;
    if (IsTrue(StageSelectOn)) return kModeStageSelect;
    if (MenuPage == kHelp) return kModeHelp;
    if (MenuPage == kOptions || MenuPage == kOpenOptions || MenuPage == kCloseOptions)
        return kModeOptions;
    return kModeTitle;
}

// ---- The driver -----------------------------------------------------------------------------

enum class Plan { None, Course, Versus, Coin, Options };

// Totals gathered by Observe and Frame and printed by WriteReport. Index 0, 1 and 2 of
// battlefields and matches are course, versus and coin. playerCounts[1..4] counts fighters at a
// match start, with slot 0 for anything out of range. Fields left at -1 were never measured.
struct Report {
    long modeFrames[kModeCount] = {};
    long pausedFrames = 0;
    std::set<int> battlefields[3];  // course, versus, coin
    std::set<int> supers;           // characters whose super started
    std::map<int, long> superCount;
    long creatureCatches = 0, creatureStrikes = 0, specialRounds = 0, staffRolls = 0;
    long matches[3] = {}, stagesCleared = 0, versusResults = 0, gaugeTopUps = 0;
    long laterStageStarts = 0, playerCounts[5] = {};
    long optionSteps = 0, optionWraps = 0, layoutSwitches = 0, joystickUnplugs = 0;
    long rssStartKiB = -1, rssEndKiB = -1, hwmStartKiB = -1, hwmEndKiB = -1;
    int objectsStart = -1, objectsEnd = -1, objectsMax = -1, filesStart = -1, filesEnd = -1;
    uint32_t virtualMs = 0;
    std::vector<std::string> failures;
};

// Feeds input to the game from inside each presented frame: Frame is called once per present,
// classifies the mode and dispatches to the menu, entry or play logic. Every key goes through Down
// and Up, which track held_ so each keydown and keyup event is sent once. Taps queue their release
// in releases_, and Frame sends those releases when their frame comes. A Plan picks where the
// menus should lead; it is kept until it completes, times out or a versus or coin match ends.
class Driver {
public:
    // The same seed always yields the same sequence of random choices.
    Driver(uint64_t seed, long frames) : rng_(seed), limit_(frames) {}

    void Frame();
    Report& report() { return report_; }
    long frames() const { return frame_; }
    long limit() const { return limit_; }
    // Keeps only the first 20 failures, so a fault that repeats every frame does not flood the
    // report.
    void Fail(const std::string& why) {
        if (report_.failures.size() < 20) report_.failures.push_back(why);
    }

private:
    // A value in 0..n-1 by modulo on the 64-bit generator; n must be positive. Chance(n) is
    // therefore one in n.
    int R(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
    bool Chance(int n) { return R(n) == 0; }
    void Send(const std::string& command) {
        std::string error;
        if (!PlatformHeadlessCommand(command, &error)) Fail("command '" + command + "': " + error);
    }
    // set::insert reports a duplicate, so calling Down or Set on a key that is already held sends
    // nothing.
    void Down(int vk) {
        if (held_.insert(vk).second) Send("keydown " + std::to_string(vk));
    }
    // Sends keyup only for a key that is actually held.
    void Up(int vk) {
        if (held_.erase(vk)) Send("keyup " + std::to_string(vk));
    }
    void Set(int vk, bool down) { down ? Down(vk) : Up(vk); }
    // Down now, up after `frames` frames.
    void Tap(int vk, int frames = 1) {
        // If vk is already held, no new keydown goes out, but the queued release still ends the
        // hold.
        Down(vk);
        releases_.push_back({frame_ + frames, vk});
    }
    void ReleaseAll() {
        // Iterates over a copy, because Up erases from held_.
        for (int vk : std::vector<int>(held_.begin(), held_.end())) Up(vk);
        releases_.clear();
    }
    void MenuKey(int vk) {
        // Holds the key for 1 or 2 frames and blocks the next menu key for 3 to 8 frames.
        Tap(vk, 1 + R(2));
        nextMenuKey_ = frame_ + 3 + R(6);
    }

    void Check();
    void Observe(Mode mode);
    void Menus(Mode mode);
    void Entry();
    void Play();
    void PlayKeyboard(int slot);
    void PlayMouse();
    void PlayJoystick();
    void ChooseCharacters();
    int KeyFor(int slot, int input) const;

    std::mt19937_64 rng_;
    long limit_;
    long frame_ = 0;
    Report report_;
    std::set<int> held_;
    std::vector<std::pair<long, int>> releases_;
    long nextMenuKey_ = 0;

    // planStarted_ times the plan for the timeouts in Menus and Entry. matchStarted_ and
    // pauseUntil_ are -1 outside a match and outside a pause.
    Plan plan_ = Plan::None;
    int planPlayers_ = 1, planChoice_ = 0, optionStepsLeft_ = 0;
    long planStarted_ = 0, matchStarted_ = -1, matchLength_ = 0, pauseUntil_ = -1;
    bool courseWin_ = false, helpVisited_ = false;
    int wanted_[4] = {};  // characters the entry aims for
    int intent_[4] = {};  // what each human fighter is doing
    long intentUntil_[4] = {};
    int mouseX_ = 300, mouseY_ = 300;
    bool joyPlugged_ = true;
    // Last values, for edges and wraps.
    bool wasSuper_[4] = {}, wasCaptured_[4] = {}, wasStruck_ = false, wasSpecial_ = false;
    bool wasStaff_ = false, wasBanner_ = false, wasInMatch_ = false;
    uint8_t lastStageCount_ = 0;
    uint32_t lastTick_ = 0;
    // escSince_ is the frame of the first Esc of a match, or -1. The title bases stay -1 until
    // Frame takes the first main-menu measure after frame 2000.
    long lastMeasure_ = 0, escSince_ = -1, modelessFrames_ = 0;
    int titleObjectsBase_ = -1, titleFilesBase_ = -1;
};

int Driver::KeyFor(int slot, int input) const {
    return Main2::KeyOf(slot, static_cast<Main2::EntryInput>(input));
}

// Checks per-slot invariants on every frame. The Gauge test is written as a negation so that a NaN
// fails it; the other tests catch positions outside the 16-bit range, non-finite speeds, more than
// two balloons and counters below zero.
void Driver::Check() {
    for (int s = 0; s < kSlots; ++s) {
        auto fail = [&](const char* what, double v) {
            char text[160];
            std::snprintf(text, sizeof text, "frame %ld: slot %d %s = %g", frame_, s, what, v);
            Fail(text);
        };
        if (!std::isfinite(PosX[s]) || PosX[s] < -32768 || PosX[s] > 32767) fail("PosX", PosX[s]);
        if (!std::isfinite(VelX[s])) fail("VelX", VelX[s]);
        if (!std::isfinite(VelY[s])) fail("VelY", VelY[s]);
        if (!(Gauge[s] >= 0 && Gauge[s] <= kGaugeFull)) fail("Gauge", Gauge[s]);
        if (Balloons[s] > 2) fail("Balloons", Balloons[s]);
        if (Stock[s] < 0) fail("Stock (wrapped)", Stock[s]);
        if (CoinsHeld[s] < 0) fail("CoinsHeld (wrapped)", CoinsHeld[s]);
    }
    // A match has its mode (only the wipe after a lost course runs a few frames without).
    const bool modeless =
        IsTrue(InMatch) && !IsTrue(CpuMode) && !IsTrue(BattleMode) && !IsTrue(CoinMode);
    // Counts consecutive frames of a match with no mode; the failure is recorded only on reaching
    // exactly 300, so one long stretch is reported once.
    modelessFrames_ = modeless ? modelessFrames_ + 1 : 0;
    if (modelessFrames_ == 300)
        Fail("frame " + std::to_string(frame_) + ": a match with no mode for 300 frames");
    // Esc ends every match.
    if (escSince_ >= 0 && IsTrue(InMatch) && frame_ - escSince_ == 3000)
        Fail("frame " + std::to_string(frame_) + ": the match goes on 3000 frames after Esc");
    if (!IsTrue(InMatch)) escSince_ = -1;
    const uint32_t now = GetTickCount();
    // Virtual time between two presents is limited to 10 s. The first frame is skipped because
    // lastTick_ starts at 0.
    if (frame_ > 1 && now - lastTick_ > 10000) {
        Fail("frame " + std::to_string(frame_) + ": no frame presented for " +
             std::to_string(now - lastTick_) + " ms of virtual time");
    }
    lastTick_ = now;
    report_.virtualMs = now;
}

// Counts each event on its rising edge by comparing it with the last frame's value, which is kept
// in the was* fields.
void Driver::Observe(Mode mode) {
    Report& r = report_;
    ++r.modeFrames[mode];
    if (IsTrue(Paused)) ++r.pausedFrames;
    const bool inMatch = IsTrue(InMatch);
    if (inMatch) {
        // 0 for a course, 2 for coin and 1 for anything else; the count goes up on the first frame
        // of each match.
        const int kind = IsTrue(CpuMode) ? 0 : IsTrue(CoinMode) ? 2 : 1;
        r.battlefields[kind].insert(StageNumber);
        if (!wasInMatch_) ++r.matches[kind];
    }
    wasInMatch_ = inMatch;
    for (int s = 0; s < kSlots; ++s) {
        const bool super = inMatch && IsTrue(SuperRunning[s]);
        if (super && !wasSuper_[s]) {
            r.supers.insert(Character[s]);
            ++r.superCount[Character[s]];
        }
        wasSuper_[s] = super;
        const bool captured = inMatch && IsTrue(Captured[s]);
        if (captured && !wasCaptured_[s]) ++r.creatureCatches;
        wasCaptured_[s] = captured;
    }
    const bool struck = IsTrue(CPU_MODE::CreatureStruck);
    if (struck && !wasStruck_) ++r.creatureStrikes;
    wasStruck_ = struck;
    const bool special = inMatch && IsTrue(SpecialRound);
    if (special && !wasSpecial_) ++r.specialRounds;
    wasSpecial_ = special;
    const bool staff = mode == kModeStaffRoll;
    if (staff && !wasStaff_) ++r.staffRolls;
    wasStaff_ = staff;
    const bool banner = IsTrue(VersusBanner);
    if (banner && !wasBanner_) ++r.versusResults;
    wasBanner_ = banner;
    // A stage is cleared when StageCount rises by exactly one. The uint8_t cast makes 255 to 0
    // count as a rise too.
    if (IsTrue(CpuMode) && StageCount == static_cast<uint8_t>(lastStageCount_ + 1))
        ++r.stagesCleared;
    lastStageCount_ = StageCount;
}

// Characters for the entry: the ones whose super has not yet been seen come first.
void Driver::ChooseCharacters() {
    // 9 and the characters above 10 are never aimed for here, except 15. With fresh characters
    // left, each slot takes one of them two times in three. Otherwise it takes 15 one time in
    // twenty and any enterable character the rest of the time.
    static constexpr int kEnterable[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
    std::vector<int> fresh;
    for (int c : kEnterable)
        if (!report_.supers.count(c)) fresh.push_back(c);
    for (int s = 0; s < 4; ++s) {
        if (!fresh.empty() && !Chance(3)) wanted_[s] = fresh[R(static_cast<int>(fresh.size()))];
        else wanted_[s] = Chance(20) ? 15 : kEnterable[R(10)];
    }
}

void Driver::Menus(Mode mode) {
    // Keys wait until the game has taken the last ones: a screen that does not read events
    // (a result banner) leaves them queued for the menus, where two Escs would quit the game.
    if (frame_ < nextMenuKey_ || PlatformPendingEvents() > 0) return;
    // Now and then a stray key: the other layout's keys, modifiers, Space and Pause.
    if (Chance(40)) {
        static constexpr int kStray[] = {'W',
                                         'A',
                                         'D',
                                         'X',
                                         'C',
                                         'V',
                                         'Q',
                                         'Z',
                                         '1',
                                         vk::Numpad0 + 1,
                                         vk::Numpad0 + 2,
                                         vk::Slash,
                                         vk::Oem102,
                                         vk::Shift,
                                         vk::Ctrl,
                                         vk::Space,
                                         vk::Pause};
        // One of the 17 stray keys, each equally likely.
        MenuKey(kStray[R(std::size(kStray))]);
        return;
    }
    // A plan older than 6000 frames is dropped, except on the options page. Esc is sent only when
    // it would move back toward the main menu.
    if (plan_ != Plan::None && frame_ - planStarted_ > 6000 && mode != kModeOptions) {
        // Stuck on the way: back to the main menu.
        if (MenuPage != kMainMenu || IsTrue(StageSelectOn)) MenuKey(vk::Esc);
        plan_ = Plan::None;
        return;
    }
    switch (mode) {
        case kModeTitle: {
            if (MenuPage == kMainMenu) {
                if (plan_ == Plan::None) {
                    const int pick = R(100);
                    // Course 30 %, versus 28 %, coin 28 %, options 14 %.
                    plan_ = pick < 30   ? Plan::Course
                            : pick < 58 ? Plan::Versus
                            : pick < 86 ? Plan::Coin
                                        : Plan::Options;
                    planStarted_ = frame_;
                    // One or two players under AltKeyLayout, otherwise one to three.
                    planPlayers_ = 1 + R(IsTrue(AltKeyLayout) ? 2 : 3);
                    planChoice_ = R(6);
                    optionStepsLeft_ = 20 + R(60);
                    // Two courses in three are meant to be won, through Play's hits on the
                    // computer fighters.
                    courseWin_ = !Chance(3);
                    helpVisited_ = false;
                    ChooseCharacters();
                    // Now and then the title screen is left alone for a while.
                    if (Chance(4)) {
                        // The plan is already set, so when this wait ends the next call resumes
                        // steering the cursor.
                        nextMenuKey_ = frame_ + R(400);
                        break;
                    }
                }
                const int16_t row = plan_ == Plan::Course    ? kMenuRow1
                                    : plan_ == Plan::Options ? kMenuRow3
                                                             : kMenuRow2;
                // Steps the cursor up or down at random until it reaches the plan's row, then
                // confirms with Enter.
                if (MenuCursorY != row) MenuKey(Chance(2) ? vk::Down : vk::Up);
                else MenuKey(vk::Enter);
            } else if (MenuPage == kModeChoice) {
                const int16_t row = plan_ == Plan::Coin ? kMenuRow2 : kMenuRow1;
                // A course or options plan has no business on the mode choice page and backs out.
                if (plan_ != Plan::Versus && plan_ != Plan::Coin) MenuKey(vk::Esc);
                else if (MenuCursorY != row) MenuKey(row == kMenuRow2 ? vk::Down : vk::Up);
                else MenuKey(vk::Enter);
            } else if (MenuPage == kPlayerCount) {
                const int16_t rows[3] = {kMenuRow1, kMenuRow2, kMenuRow3};
                // Three players are not offered under AltKeyLayout, so the plan drops to two.
                if (IsTrue(AltKeyLayout) && planPlayers_ == 3) planPlayers_ = 2;
                const int16_t row = rows[planPlayers_ - 1];
                if (MenuCursorY != row) MenuKey(Chance(2) ? vk::Down : vk::Up);
                else MenuKey(vk::Enter);
            } else {
                // Any other title page is confirmed with Enter.
                MenuKey(vk::Enter);
            }
            break;
        }
        case kModeOptions: {
            // No keys are sent while the page is opening or closing.
            if (MenuPage != kOptions) break;  // opening or closing
            if (optionStepsLeft_ > 0) {
                --optionStepsLeft_;
                const int key = R(4);
                if (key < 2) {
                    const uint8_t before = OptionItem;
                    MenuKey(key == 0 ? vk::Up : vk::Down);
                    // OptionItem is read before the key takes effect, so a press that leaves the
                    // first item going up or the last going down is counted as a wrap.
                    if ((before == 0 && key == 0) || (before == kOptionItemCount - 1 && key == 1))
                        ++report_.optionWraps;
                } else if (OptionItem <= kLayoutItem) {
                    ++report_.optionSteps;
                    if (OptionItem == kLayoutItem) ++report_.layoutSwitches;
                    MenuKey(key == 2 ? vk::Left : vk::Right);
                } else if (OptionItem == kHelpItem && !helpVisited_) {
                    helpVisited_ = true;
                    MenuKey(vk::Enter);
                }
                break;
            }
            // Done: keep the matches short enough to end (lives 1..5), then back.
            if (StockSetting > 5 && OptionItem != kStockItem) MenuKey(vk::Up);
            else if (StockSetting > 5) MenuKey(vk::Left);
            else if (OptionItem != kBackItem) MenuKey(vk::Down);
            else {
                MenuKey(vk::Enter);
                plan_ = Plan::None;
            }
            break;
        }
        case kModeHelp:
            // Every 50th frame, either Enter or the first fighter's KeyA[0].
            if (frame_ % 50 == 0) MenuKey(Chance(2) ? vk::Enter : KeyA[0]);
            break;
        case kModeStageSelect:
            // After a match the menus resume here: another round now and then.
            if (plan_ == Plan::None && Chance(2)) {
                plan_ = IsTrue(CoinMode) ? Plan::Coin : Plan::Versus;
                planStarted_ = frame_;
                planChoice_ = R(6);
                ChooseCharacters();
            }
            if (plan_ != Plan::Versus && plan_ != Plan::Coin) {
                MenuKey(vk::Esc);
            } else if (StageChoice != planChoice_) {
                MenuKey(StageChoice < planChoice_ ? vk::Right : vk::Left);
            } else {
                MenuKey(vk::Enter);
                // After picking the random choice, planChoice_ becomes -1, so the stage the game
                // actually lands on becomes the new target.
                if (planChoice_ == kChoiceRandom) planChoice_ = -1;
            }
            if (planChoice_ < 0 && StageChoice != kChoiceRandom) planChoice_ = StageChoice;
            break;
        default: break;
    }
}

// Keyboard fighters enter with their key, or two keys for the combined characters; the mouse
// and the joystick enter with whatever they do.
void Driver::Entry() {
    // Waits until the game has taken the queued events and no start is pending.
    if (IsTrue(StartRequest) || PlatformPendingEvents() > 0) return;
    if (frame_ - planStarted_ > 8000) {
        MenuKey(vk::Esc);
        plan_ = Plan::None;
        return;
    }
    if (frame_ < nextMenuKey_) return;
    // On the next-stage screen, one frame in 25 sends Esc; otherwise one of slot 0's six keys.
    if (IsTrue(CpuMode) && IsTrue(CourseBanner)) {
        // The next-stage screen: go on, or now and then give up.
        if (Chance(25)) MenuKey(vk::Esc);
        else MenuKey(KeyFor(0, R(6)));
        return;
    }
    // A course enters only slot 0; other modes enter slots 0 to PlayerCountIdx. Each call acts for
    // the first slot not yet entered and then returns.
    const int last = IsTrue(CpuMode) ? 0 : PlayerCountIdx;
    for (int s = 0; s <= last; ++s) {
        if (IsTrue(Entered[s])) continue;
        if (s < 2) {
            ReleaseAll();
            // Characters 0 to 5 are the six single inputs in their order; the others pairs.
            const int c = wanted_[s];
            // Characters 0 to 5 map to their own input index. The combined ones press two inputs;
            // for example 7 presses Up and B together.
            int first = c % 6, second = -1;
            switch (c) {
                case 6: first = kEntryDown, second = kEntryA; break;
                case 7: first = kEntryUp, second = kEntryB; break;
                case 8: first = kEntryA, second = kEntryB; break;
                case 10: first = kEntryRight, second = kEntryA; break;
                case 15: first = kEntryLeft, second = kEntryB; break;
                default: break;
            }
            // The other fighters' keys go up first; the combined pair goes down together.
            Down(KeyFor(s, first));
            if (second >= 0) Down(KeyFor(s, second));
            // Both keys go up after 3 frames, and the next entry step waits 6 to 15 frames.
            releases_.push_back({frame_ + 3, KeyFor(s, first)});
            if (second >= 0) releases_.push_back({frame_ + 3, KeyFor(s, second)});
            nextMenuKey_ = frame_ + 6 + R(10);
            return;
        }
        if (s == 2) {
            // Slot 2 (the mouse) either moves to one of four points or presses a button. The
            // follow-up mouseup is for button 2 only when button 2 was pressed, and for button 1
            // otherwise.
            static constexpr int kMoves[4][2] = {{200, 300}, {400, 300}, {300, 200}, {300, 420}};
            const int m = R(6);
            if (m < 4)
                Send("mousemove " + std::to_string(kMoves[m][0]) + " " +
                     std::to_string(kMoves[m][1]));
            else Send(std::string(m == 4 ? "mousedown 1" : "mousedown 2"));
            Send(std::string("mouseup ") + (m == 5 ? "2" : "1"));
            nextMenuKey_ = frame_ + 4 + R(6);
            return;
        }
        // Slot 3 and up (the joystick) take an axis value of 0, 32767 or 65534 and one of five
        // button values.
        const int x = R(3) * 32767, y = R(3) * 32767;
        static constexpr int kButtons[] = {0, 1, 2, 3, 8};
        Send("joy " + std::to_string(x) + " " + std::to_string(y) + " " +
             std::to_string(kButtons[R(5)]));
        nextMenuKey_ = frame_ + 3 + R(5);
        return;
    }
}

void Driver::PlayKeyboard(int s) {
    // Picks a new intent every 10 to 89 frames and first lets go of all six of the slot's inputs,
    // so holds from the last intent end.
    if (frame_ >= intentUntil_[s]) {
        intent_[s] = R(6);
        // Above a computer fighter 9 that has not shown its super: it fires from below.
        if (IsTrue(CpuMode) && !report_.supers.count(9))
            for (int c = 1; c < kSlots; ++c)
                if (Character[c] == 9 && !IsTrue(Out[c]) && !Chance(4)) intent_[s] = 0;
        intentUntil_[s] = frame_ + 10 + R(80);
        // Assumes the inputs from kEntryUp to kEntryB are one contiguous range.
        for (int in = kEntryUp; in <= kEntryB; ++in) Up(KeyFor(s, in));
    }
    const bool superReady = Gauge[s] >= kGaugeFull && !IsTrue(SuperRunning[s]);
    switch (intent_[s]) {
        case 0:  // hover: flap every few frames
        case 1:  // climb and steer
            // Hovering flaps every 6th frame and climbing every 3rd.
            if (frame_ % (intent_[s] ? 3 : 6) == 0) Tap(KeyFor(s, kEntryA));
            // The parity of intentUntil_ picks kEntryLeft or the input after it, so the direction
            // stays the same for the whole intent.
            if (intent_[s] == 1) Set(KeyFor(s, kEntryLeft + (intentUntil_[s] & 1)), true);
            break;
        case 2:  // walk or glide one way
            Set(KeyFor(s, kEntryLeft + (intentUntil_[s] & 1)), true);
            if (Chance(8)) Tap(KeyFor(s, kEntryA));
            break;
        case 3:  // dive
            Set(KeyFor(s, kEntryDown), true);
            break;
        case 4:  // hold B
            // B goes down or up at random each frame; Set sends an event only when the state
            // changes.
            Set(KeyFor(s, kEntryB), Chance(2));
            if (Chance(5)) Tap(KeyFor(s, kEntryA));
            break;
        default:  // mash
            if (Chance(3)) Tap(KeyFor(s, R(6)), 1 + R(4));
            break;
    }
    // With the gauge full and no super running, one frame in 30 taps Up for 3 frames and A for 2.
    if (superReady && Chance(30)) {
        Tap(KeyFor(s, kEntryUp), 3);
        Tap(KeyFor(s, kEntryA), 2);
    }
}

void Driver::PlayMouse() {
    if (Chance(6)) {
        // A random walk of up to 60 pixels on each axis, clamped to the 640x480 screen.
        mouseX_ = std::clamp(mouseX_ + R(121) - 60, 0, 639);
        mouseY_ = std::clamp(mouseY_ + R(121) - 60, 0, 479);
        Send("mousemove " + std::to_string(mouseX_) + " " + std::to_string(mouseY_));
    }
    if (Chance(5)) Send(std::string(Chance(2) ? "mousedown 1" : "mouseup 1"));
    // Button 2 is clicked one frame in 20 when slot 2's gauge is full, and one in 200 otherwise.
    if (Gauge[2] >= kGaugeFull ? Chance(20) : Chance(200)) {
        Send("mousedown 2");
        Send("mouseup 2");
    }
}

void Driver::PlayJoystick() {
    // One frame in 4000 unplugs or replugs the joystick. While it is unplugged, "nojoy" is
    // repeated every 30 frames.
    if (Chance(4000)) {
        joyPlugged_ = !joyPlugged_;
        if (!joyPlugged_) ++report_.joystickUnplugs;
    }
    if (!joyPlugged_) {
        if (frame_ % 30 == 0) Send("nojoy");
        return;
    }
    if (Chance(4)) {
        static constexpr int kButtons[] = {0, 0, 1, 1, 2, 3, 8, 4};
        // Random axes across 0..65535 and one of the listed button values.
        Send("joy " + std::to_string(R(65536)) + " " + std::to_string(R(65536)) + " " +
             std::to_string(kButtons[R(8)]));
    }
}

void Driver::Play() {
    // On a match's first frame: a length of 1500 to 7499 frames, all keys up, and the fighter
    // count recorded.
    if (matchStarted_ < 0) {
        matchStarted_ = frame_;
        matchLength_ = 1500 + R(6000);
        ReleaseAll();
        ++report_.playerCounts[PlayerCountIdx + 1 <= 4 ? PlayerCountIdx + 1 : 0];
        // The course from a later stage now and then, to reach the special rounds and the
        // staff roll sooner.
        if (IsTrue(CpuMode) && StageCount == 0 && Chance(2)) {
            static constexpr uint8_t kLater[] = {3, 6, 7, 7, 7, 11, 14, 15, 30, 250, 254};
            StageCount = kLater[R(std::size(kLater))];
            // The next Observe compares against the new StageCount, so the jump is not counted as
            // a cleared stage.
            lastStageCount_ = StageCount;
            ++report_.laterStageStarts;
        }
    }
    // A pause ends in time, also when the round it began in has given way to another's intro.
    if (pauseUntil_ >= 0) {
        if (frame_ >= pauseUntil_) {
            Tap(Chance(2) ? vk::Pause : vk::Enter);
            pauseUntil_ = -1;
        }
        return;
    }
    if (IsTrue(IntroActive)) return;
    // The result banners read no events: nothing is pressed while they run.
    if (IsTrue(VersusBanner) || PlatformPendingEvents() > 16) return;
    // One frame in 5000 pauses for 5 to 64 frames.
    if (Chance(5000) && !IsTrue(Paused)) {
        Tap(vk::Pause);
        pauseUntil_ = frame_ + 5 + R(60);
        return;
    }
    // Long matches end by Esc; a course the player should win loses the computers' balloons.
    if (frame_ - matchStarted_ > matchLength_ && !IsTrue(CourseBanner) && !IsTrue(VersusBanner)) {
        Tap(vk::Esc);
        if (escSince_ < 0) escSince_ = frame_;
        matchLength_ += 200;
        return;
    }
    if (IsTrue(CpuMode) && courseWin_ && Chance(150)) {
        for (int s = 1; s <= PlayerCountIdx; ++s) {
            // Hits the first computer fighter that is still in play, not blinking and has a
            // balloon, from slot 0.
            if (IsTrue(Out[s]) || IsTrue(Dying[s]) || BlinkTimer[s] || Balloons[s] == 0) continue;
            ApplyHit(0, s);
            break;
        }
    }
    // Computer fighters too, so that a character only they play shows its super.
    if (IsTrue(CpuMode) && !IsTrue(SpecialRound)) {
        // Computer fighters whose character's super has not been seen get a full gauge now and
        // then.
        for (int s = 1; s <= PlayerCountIdx && s < kSlots; ++s) {
            if (IsTrue(Out[s]) || report_.supers.count(Character[s]) || Gauge[s] >= kGaugeFull)
                continue;
            if (Chance(400)) {
                AddGauge(s, kGaugeFull);
                ++report_.gaugeTopUps;
            }
        }
    }
    // A course drives only slot 0. Slots 0 and 1 are keyboards, 2 is the mouse and 3 the joystick.
    const int last = IsTrue(CpuMode) ? 0 : PlayerCountIdx;
    for (int s = 0; s <= last; ++s) {
        if (IsTrue(Out[s])) continue;
        // A character whose super has not been seen gets its gauge filled now and then.
        if (!report_.supers.count(Character[s]) && Gauge[s] < kGaugeFull && Chance(400)) {
            AddGauge(s, kGaugeFull);
            ++report_.gaugeTopUps;
        }
        if (s < 2) PlayKeyboard(s);
        else if (s == 2) PlayMouse();
        else PlayJoystick();
    }
}

// Checks and observes first, then sends releases that are due, measures at the main menu, and
// finally dispatches input by mode. After the limit it sends nothing more.
void Driver::Frame() {
    ++frame_;
    Check();
    const Mode mode = ModeNow(frame_);
    // SOAK_TRACE=1: each change of mode on stderr.
    static const bool trace = std::getenv("SOAK_TRACE") != nullptr;
    static Mode lastMode = kModeOpening;
    if (trace && mode != lastMode) std::fprintf(stderr, "%ld %s\n", frame_, kModeNames[mode]);
    lastMode = mode;
    Observe(mode);

    // Swap-and-pop removal: i is not advanced, so the element moved into place is also checked.
    // Order is not kept.
    for (size_t i = 0; i < releases_.size();) {
        if (releases_[i].first <= frame_) {
            Up(releases_[i].second);
            releases_[i] = releases_.back();
            releases_.pop_back();
        } else {
            ++i;
        }
    }

    // Handles and files compared at the main menu, where the same things are loaded each time.
    if (mode == kModeTitle && MenuPage == kMainMenu && frame_ - lastMeasure_ >= 500) {
        lastMeasure_ = frame_;
        const int objects = lumablitLiveObjects(), files = OpenFiles();
        if (titleObjectsBase_ < 0 && frame_ > 2000) {
            titleObjectsBase_ = objects;
            titleFilesBase_ = files;
            report_.objectsStart = objects;
            report_.filesStart = files;
            report_.rssStartKiB = StatusKiB("VmRSS:");
            report_.hwmStartKiB = StatusKiB("VmHWM:");
        } else if (titleObjectsBase_ >= 0) {
            report_.objectsEnd = objects;
            report_.filesEnd = files;
            report_.objectsMax = std::max(report_.objectsMax, objects);
            if (objects > titleObjectsBase_ + 16)
                Fail("frame " + std::to_string(frame_) + ": " + std::to_string(objects) +
                     " live graphics objects at the main menu, " +
                     std::to_string(titleObjectsBase_) + " at first");
            if (files > titleFilesBase_ + 4)
                Fail("frame " + std::to_string(frame_) + ": " + std::to_string(files) +
                     " open files at the main menu, " + std::to_string(titleFilesBase_) +
                     " at first");
        }
    }

    if (frame_ >= limit_) {
        // At the limit, all keys go up and "close" is sent, only once.
        if (frame_ == limit_) {
            ReleaseAll();
            Send("close");
        }
        return;
    }
    if (mode == kModeOpening) {
        // During the opening, one frame in 30 taps Enter or Space.
        if (Chance(30)) Tap(Chance(2) ? vk::Enter : vk::Space);
        return;
    }
    if (mode == kModeCourse || mode == kModeSpecialRound || mode == kModeVersus ||
        mode == kModeCoin) {
        Play();
        return;
    }
    // First frame after a match: match state is reset. A course keeps its plan so that the entry
    // for the next stage goes on.
    if (matchStarted_ >= 0) {
        matchStarted_ = -1;
        pauseUntil_ = -1;
        ReleaseAll();
        if (!IsTrue(CpuMode)) plan_ = Plan::None;
    }
    if (mode == kModeStaffRoll) return;
    if (mode == kModeEntry || mode == kModeNextStage) {
        // Keeps planStarted_ no more than 100 frames old, so Entry's 8000-frame timeout cannot
        // fire on the next-stage screen.
        if (mode == kModeNextStage) planStarted_ = std::max(planStarted_, frame_ - 100);
        Entry();
        return;
    }
    Menus(mode);
}

// ---- The run --------------------------------------------------------------------------------

Driver* gDriver = nullptr;
// Atomic because the watchdog thread reads it.
std::atomic<long> gPresented{0};
std::string gReportPath;
std::string gSettingsDir;  // removed at the end
auto gStart = std::chrono::steady_clock::now();

// Every presented frame: the driver's turn. A game routine it calls may present again.
void OnPresented() {
    // Guards against reentry: a game routine called from Frame may present again. That inner
    // present is counted but does not run the driver a second time.
    static bool inside = false;
    if (!inside) {
        inside = true;
        gDriver->Frame();
        inside = false;
    }
    gPresented.fetch_add(1, std::memory_order_relaxed);
}

// No message box is expected in a soak.
void OnMessage(const char* text, const char* caption) {
    gDriver->Fail(std::string("message box: ") + (caption ? caption : "") + ": " +
                  (text ? text : ""));
}

std::string Join(const std::set<int>& values) {
    std::string out;
    // Space-separated values, or "-" for an empty set.
    for (int v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out.empty() ? "-" : out;
}

int WriteReport(int exitCode) {
    Report& r = gDriver->report();
    r.rssEndKiB = StatusKiB("VmRSS:");
    r.hwmEndKiB = StatusKiB("VmHWM:");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - gStart).count();
    std::ostringstream o;
    const long frames = gDriver->frames();
    // The elapsed time is floored at 1 ms, so a zero duration cannot divide by zero.
    o << "soak: " << frames << " frames in " << static_cast<long>(seconds) << " s ("
      << static_cast<long>(frames / std::max(seconds, 1e-3)) << " frames/s), " << r.virtualMs / 1000
      << " s of game time\n";
    o << "frames per mode:\n";
    for (int m = 0; m < kModeCount; ++m)
        o << "  " << kModeNames[m] << ": " << r.modeFrames[m] << "\n";
    o << "  (paused: " << r.pausedFrames << ")\n";
    o << "matches: course " << r.matches[0] << ", versus " << r.matches[1] << ", coin "
      << r.matches[2] << "; fighters at the start of a match: 1:" << r.playerCounts[1]
      << " 2:" << r.playerCounts[2] << " 3:" << r.playerCounts[3] << " 4:" << r.playerCounts[4]
      << "\n";
    o << "battlefields: course " << Join(r.battlefields[0]) << "; versus "
      << Join(r.battlefields[1]) << "; coin " << Join(r.battlefields[2]) << "\n";
    o << "supers fired by character:";
    for (auto [c, n] : r.superCount) o << " " << c << ":" << n;
    o << "\n";
    std::set<int> missing;
    // Characters 0 to 10 are listed, including 9, which the entry never aims for.
    for (int c = 0; c <= 10; ++c)
        if (!r.supers.count(c)) missing.insert(c);
    o << "characters 0-10 without a super: " << Join(missing) << "\n";
    o << "creature catches " << r.creatureCatches << ", creature struck " << r.creatureStrikes
      << ", stages cleared " << r.stagesCleared << ", course from a later stage "
      << r.laterStageStarts << ", special rounds " << r.specialRounds << ", staff rolls "
      << r.staffRolls << ", versus results " << r.versusResults << "\n";
    o << "options: " << r.optionSteps << " steps (" << r.layoutSwitches << " on the layout), "
      << r.optionWraps << " cursor wraps; joystick unplugged " << r.joystickUnplugs
      << " times; gauge top-ups " << r.gaugeTopUps << "\n";
    o << "at the main menu: graphics objects " << r.objectsStart << " first, " << r.objectsEnd
      << " last, " << r.objectsMax << " most; open files " << r.filesStart << " first, "
      << r.filesEnd << " last\n";
    o << "memory: RSS " << r.rssStartKiB << " KiB at the first check, " << r.rssEndKiB
      << " KiB at the end; peak RSS " << r.hwmStartKiB << " KiB then, " << r.hwmEndKiB
      << " KiB at the end\n";
    // Closing the window wrote the settings: the file holds them whole.
    {
        std::ifstream in(gSettingsDir + "/aerotussle/Config.UAC", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // The file's bytes must equal FormatSettings exactly; the comparison is made only in runs
        // past frame 1000.
        if (gDriver->frames() > 1000 && bytes.str() != Main2::FormatSettings())
            r.failures.push_back("the settings file does not hold the settings at the end");
        else o << "settings file: written whole at the end\n";
    }
    if (gDriver->frames() < gDriver->limit())
        r.failures.push_back("the game ended at frame " + std::to_string(gDriver->frames()) +
                             ", before the soak's end");
    // A nonzero exit code is added only when nothing else has failed.
    if (exitCode != 0 && r.failures.empty())
        r.failures.push_back("the game stopped with exit code " + std::to_string(exitCode));
    for (const std::string& f : r.failures) o << "FAIL: " << f << "\n";
    o << (r.failures.empty() ? "soak passed\n" : "soak FAILED\n");
    std::fputs(o.str().c_str(), stdout);
    std::fflush(stdout);
    if (!gReportPath.empty()) std::ofstream(gReportPath) << o.str();
    std::error_code ec;
    // Errors while removing the settings folder are ignored.
    std::filesystem::remove_all(gSettingsDir, ec);
    return r.failures.empty() ? 0 : 1;
}

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    // Unset or empty gives the fallback. Trailing characters or a negative value stop the program
    // with exit code 2.
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end || v < 0) {
        std::fprintf(stderr, "aerotussle_soak: %s must be a whole number\n", name);
        std::exit(2);
    }
    return v;
}

}  // namespace

int main() {
    const long frames = EnvNumber("SOAK_FRAMES", 1000000);
    const uint64_t seed = static_cast<uint64_t>(EnvNumber("SOAK_SEED", 1));
    if (const char* p = std::getenv("SOAK_REPORT")) gReportPath = p;

    // Settings go to a folder of the run's own, never beside the program.
    char dir[] = "/tmp/aerotussle-soak-XXXXXX";
    // mkdtemp fills in the Xs and creates the folder.
    if (!mkdtemp(dir)) {
        std::perror("aerotussle_soak: mkdtemp");
        return 2;
    }
    // The run pre-writes Config.UAC under this folder, and WriteReport reads it back from there.
    setenv("XDG_CONFIG_HOME", dir, 1);
    gSettingsDir = dir;
    // A run starts from the default settings, not from a Config.UAC left beside the program.
    std::filesystem::create_directories(gSettingsDir + "/aerotussle");
    // The file starts with the default settings as FormatSettings writes them.
    std::ofstream(gSettingsDir + "/aerotussle/Config.UAC", std::ios::binary)
        << Main2::FormatSettings();
    // Every folder reports as not writable.
    Main2::FileOps().writableFolder = [](const std::string&) { return false; };

    // gDriver points at it for the presented, message and stop callbacks.
    static Driver driver(seed, frames);
    gDriver = &driver;
    std::printf("soak: %ld frames, seed %llu, settings in %s\n", frames,
                static_cast<unsigned long long>(seed), dir);
    std::fflush(stdout);

    // A stuck game presents nothing: after a minute of real time without a frame, fail.
    std::thread([] {
        long last = -1;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(60));
            const long now = gPresented.load(std::memory_order_relaxed);
            if (now == last) {
                std::fprintf(stderr, "FAIL: hang: no frame presented for 60 s after frame %ld\n",
                             now);
                std::_Exit(3);
            }
            last = now;
        }
    }).detach();

    PlatformOptions options;
    options.headless = true;
    options.build = "aerotussle soak";
    if (!PlatformOpen(options)) return 2;
    Main2::ConnectGraphicsHost({.presented = &OnPresented, .message = &OnMessage});
    // When the game stops, the report is written and the process exits with the report's code.
    PlatformSetStopHandler([](int code) {
        ddQuit();
        std::exit(WriteReport(code));
    });
    // Runs the game until it stops; the exit code then feeds the report.
    PlatformRun(Main2::BattleFiledHandlers());
    const int code = PlatformExitCode();
    ddQuit();
    PlatformClose();
    return WriteReport(code);
}
