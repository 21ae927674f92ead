// The setup overlay without a window: navigation over pages and rows, a page that captures a
// key, the options page's values, what it applies and writes to port.cfg, and the canvas's
// layout under the pointer.
#include "overlay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "overlay_draw.h"
#include "overlay_options.h"
#include "platform/port_settings.h"

using namespace platform_detail;

namespace {

// A page that logs what is done to it.
class LogPage final : public OverlayPage {
public:
    // Keeps a reference to the log, so the vector must outlive the page; in the fixture log is
    // declared before overlay and so is destroyed after the overlay and its pages.
    LogPage(std::string title, size_t rows, std::vector<std::string>& log)
        : title_(std::move(title)), rows_(rows), log_(log) {}
    std::string Title() const override { return title_; }
    // Only the label is set: the title followed by the index, so page A gives A0, A1 and A2.
    std::vector<OverlayRow> Rows() const override {
        std::vector<OverlayRow> rows(rows_);
        for (size_t i = 0; i < rows_; ++i) rows[i].label = title_ + std::to_string(i);
        return rows;
    }
    // Any direction that is not negative is logged as "+".
    void Step(size_t row, int direction) override {
        log_.push_back(title_ + " step " + std::to_string(row) + (direction < 0 ? " -" : " +"));
    }
    // Enters capture only when a test has set captures_; the activation is logged either way,
    // which is how tests see Enter and row clicks.
    void Activate(size_t row) override {
        if (captures_) capturing_ = true;
        log_.push_back(title_ + " activate " + std::to_string(row));
    }
    bool Capturing() const override { return capturing_; }
    // Capture ends here, so each activation takes one key.
    void Captured(const std::string& name) override {
        capturing_ = false;
        log_.push_back(title_ + " captured " + name);
    }
    void CancelCapture() override {
        capturing_ = false;
        log_.push_back(title_ + " cancelled");
    }
    // Public so a test can switch capture on through pageA after the overlay has taken ownership
    // of the page.
    bool captures_ = false;

private:
    std::string title_;
    size_t rows_;
    std::vector<std::string>& log_;
    bool capturing_ = false;
};

// Two pages, A with three rows and B with one, so that a page turn must move the chosen row into
// the smaller page.
class OverlayModel : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is taken before the unique_ptr is moved into the overlay, which owns the
        // page from then on.
        auto a = std::make_unique<LogPage>("A", 3, log);
        auto b = std::make_unique<LogPage>("B", 1, log);
        pageA = a.get();
        overlay.AddPage(std::move(a));
        overlay.AddPage(std::move(b));
        overlay.Opened();
    }
    // The swap leaves the member empty, so each check sees only what happened since the previous
    // call.
    std::vector<std::string> Log() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    std::vector<std::string> log;
    Overlay overlay;
    LogPage* pageA = nullptr;
};

using Strings = std::vector<std::string>;

// Rows and tabs form one cycle: Down from row 2 reaches the tabs and wraps to row 0, and Up from
// row 0 goes to the tabs and then to row 2. Moving between rows steps and activates nothing.
TEST_F(OverlayModel, UpAndDownRunRoundTheRowsAndTheTabs) {
    EXPECT_EQ(overlay.Row(), 0);
    const struct {
        OverlayKey key;
        int row;
    } steps[] = {{OverlayKey::Down, 1},
                 {OverlayKey::Down, 2},
                 {OverlayKey::Down, Overlay::kTabs},
                 {OverlayKey::Down, 0},
                 {OverlayKey::Up, Overlay::kTabs},
                 {OverlayKey::Up, 2}};
    for (const auto& s : steps) {
        // Key returns true while the overlay stays open.
        EXPECT_TRUE(overlay.Key(s.key));
        EXPECT_EQ(overlay.Row(), s.row);
    }
    EXPECT_TRUE(Log().empty());
}

// On a row, Left, Right and Enter reach the page as Step -, Step + and Activate of that row; on
// the tabs, Left and Right turn the page and wrap round.
TEST_F(OverlayModel, LeftAndRightChangeTheRowOrOnTheTabsTurnThePage) {
    overlay.Key(OverlayKey::Down);
    overlay.Key(OverlayKey::Left);
    overlay.Key(OverlayKey::Right);
    overlay.Key(OverlayKey::Enter);
    EXPECT_EQ(Log(), (Strings{"A step 1 -", "A step 1 +", "A activate 1"}));

    overlay.Key(OverlayKey::Up);
    overlay.Key(OverlayKey::Up);
    ASSERT_EQ(overlay.Row(), Overlay::kTabs);
    overlay.Key(OverlayKey::Right);
    EXPECT_EQ(overlay.CurrentPage(), 1u);
    overlay.Key(OverlayKey::Right);
    EXPECT_EQ(overlay.CurrentPage(), 0u) << "round the pages";
    overlay.Key(OverlayKey::Left);
    EXPECT_EQ(overlay.CurrentPage(), 1u);
    EXPECT_EQ(overlay.Row(), Overlay::kTabs);
    overlay.Key(OverlayKey::Enter);
    EXPECT_EQ(overlay.Row(), 0) << "Enter on the tabs goes down to the rows";
    overlay.Key(OverlayKey::NextPage);
    EXPECT_EQ(overlay.CurrentPage(), 0u);
    overlay.Key(OverlayKey::PreviousPage);
    EXPECT_EQ(overlay.CurrentPage(), 1u);
    EXPECT_TRUE(Log().empty()) << "turning pages steps nothing";

    // A page with fewer rows takes the chosen row into its own.
    overlay.Key(OverlayKey::NextPage);
    // Back on page A at row 0, Up reaches the tabs and a second Up wraps to row 2.
    overlay.Key(OverlayKey::Up);
    overlay.Key(OverlayKey::Up);
    ASSERT_EQ(overlay.Row(), 2);
    // Page B has one row, so row 2 becomes row 0 there.
    overlay.Key(OverlayKey::NextPage);
    EXPECT_EQ(overlay.Row(), 0);
}

// An unused key logs nothing; a false result is how Back and Close ask for the overlay to close.
TEST_F(OverlayModel, EscAndF1CloseOtherKeysDoNothing) {
    EXPECT_TRUE(overlay.Key(OverlayKey::Other, "Q"));
    EXPECT_FALSE(overlay.Key(OverlayKey::Back));
    EXPECT_FALSE(overlay.Key(OverlayKey::Close));
    EXPECT_TRUE(Log().empty());
}

// Enter on row 0 starts a capture. While it lasts every key goes to the page by name: an arrow
// moves no row, Back only cancels, Tab is captured instead of turning the page, and Close cancels
// and closes. Each capture needs a fresh Enter.
TEST_F(OverlayModel, ACapturingPageTakesEveryKeyByItsName) {
    pageA->captures_ = true;
    overlay.Key(OverlayKey::Enter);
    ASSERT_TRUE(overlay.Capturing());
    EXPECT_TRUE(overlay.Key(OverlayKey::Up, "Up"));
    EXPECT_EQ(overlay.Row(), 0) << "the arrow was the page's, not the overlay's";
    overlay.Key(OverlayKey::Enter);
    EXPECT_TRUE(overlay.Key(OverlayKey::Back, "Escape")) << "Esc only cancels";
    overlay.Key(OverlayKey::Enter);
    // The log has no entry between the third activation and "captured Tab", so neither pointing
    // nor clicking activates during capture.
    overlay.Point({OverlayHit::Kind::Row, 2});
    overlay.Click({OverlayHit::Kind::Row, 2});
    EXPECT_EQ(overlay.Row(), 0) << "the pointer waits too";
    overlay.Key(OverlayKey::NextPage, "Tab");
    EXPECT_EQ(overlay.CurrentPage(), 0u);
    overlay.Key(OverlayKey::Enter);
    EXPECT_FALSE(overlay.Key(OverlayKey::Close, "F1")) << "F1 cancels and closes";
    EXPECT_EQ(Log(), (Strings{"A activate 0", "A captured Up", "A activate 0", "A cancelled",
                              "A activate 0", "A captured Tab", "A activate 0", "A cancelled"}));
}

TEST_F(OverlayModel, ThePointerChoosesRowsAndClicksStepOrTurn) {
    overlay.Point({OverlayHit::Kind::Row, 2});
    EXPECT_EQ(overlay.Row(), 2);
    overlay.Point({OverlayHit::Kind::Nothing, 0});
    EXPECT_EQ(overlay.Row(), 2);
    // Arrow clicks step the row the hit names, here row 1, while row 2 stays chosen.
    overlay.Click({OverlayHit::Kind::Less, 1});
    overlay.Click({OverlayHit::Kind::More, 1});
    overlay.Click({OverlayHit::Kind::Row, 0});
    EXPECT_EQ(overlay.Row(), 0);
    EXPECT_EQ(Log(), (Strings{"A step 1 -", "A step 1 +", "A activate 0"}));
    // A tab click turns to that page and leaves the selection on the tabs.
    overlay.Click({OverlayHit::Kind::Tab, 1});
    EXPECT_EQ(overlay.CurrentPage(), 1u);
    EXPECT_EQ(overlay.Row(), Overlay::kTabs);
}

// ---- The options page ---------------------------------------------------------------------

class OptionsPageTest : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX of the writable array and makes the folder; port.cfg is not
    // made, so each test decides whether the page finds one.
    void SetUp() override {
        char tmpl[] = "/tmp/aerotussle-overlay-XXXXXX";
        root = mkdtemp(tmpl);
        path = root + "/port.cfg";
    }
    void TearDown() override { std::system(("rm -rf " + root).c_str()); }
    // A missing file reads as an empty string.
    std::string File() const {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Each hook records a line in applied instead of touching sound or a window; MakeOptionsPage
    // already calls the volume and flash hooks while loading.
    std::unique_ptr<OverlayPage> Make() {
        OptionsHooks hooks;
        hooks.setVolumes = [this](int m, int e) {
            applied.push_back("volumes " + std::to_string(m) + " " + std::to_string(e));
        };
        hooks.setCalmFlashes = [this](bool on) { applied.push_back(on ? "calm" : "plain"); };
        // Reads the fixture's fields at every call, so a change to them shows in the next Rows().
        hooks.windowState = [this](bool& full, bool& integer) {
            full = fullScreen;
            integer = integerScale;
            return window;
        };
        // Any other command is recorded as "other", which no expected list holds.
        hooks.windowCommand = [this](WindowCommand c) {
            applied.push_back(c == WindowCommand::ToggleFullScreen     ? "toggle view"
                              : c == WindowCommand::ToggleIntegerScale ? "toggle scale"
                                                                       : "other");
        };
        return MakeOptionsPage(path, std::move(hooks));
    }
    std::string root, path;
    std::vector<std::string> applied;
    bool window = true, fullScreen = true, integerScale = false;
};

// Row indices of the options page, in the order Rows() lists them.
enum Item : size_t { kMusic, kEffects, kCalm, kView, kScale };

// Effects have no line, so they start at 100. The gauge counts tenths: 40% gives 4 and 100% gives
// 10.
TEST_F(OptionsPageTest, StartsFromPortCfgAndAppliesItAtOnce) {
    std::ofstream(path) << "window=960x720+10+20\nmusic_volume=40\ncalm_flashes=1\n";
    const auto page = Make();
    EXPECT_EQ(applied, (Strings{"volumes 40 100", "calm"}));
    const std::vector<OverlayRow> rows = page->Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[kMusic].value, "40%");
    EXPECT_EQ(rows[kMusic].gauge, 4);
    EXPECT_EQ(rows[kEffects].value, "100%");
    EXPECT_EQ(rows[kEffects].gauge, 10);
    EXPECT_EQ(rows[kCalm].value, "ON");
    EXPECT_EQ(rows[kView].value, "FULL SCREEN");
    EXPECT_EQ(rows[kScale].value, "OFF");
    for (const OverlayRow& r : rows) {
        EXPECT_FALSE(r.help.empty()) << r.label;
    }

    applied.clear();
    // The comma operator deletes port.cfg before the second page is made, so it starts from
    // defaults.
    const auto fresh = (std::remove(path.c_str()), Make());
    EXPECT_EQ(applied, (Strings{"volumes 100 100", "plain"})) << "no file: full volume, plain";
}

// Each change takes effect and is in port.cfg at once, beside what the file already held.
TEST_F(OptionsPageTest, EachChangeIsAppliedAndWrittenAtOnce) {
    // Volumes move by 10 within 0..100: 20 to 10 to 0, then stepping below 0 or above 100 applies
    // nothing and leaves the file as it was. Lines the page does not own stay at the top, and
    // effects_volume and calm_flashes appear only once they change.
    std::ofstream(path) << "mode=window\nwindow=960x720+10+20\nmusic_volume=20\n";
    const auto page = Make();
    applied.clear();
    const struct {
        size_t row;
        int direction;
        const char* applied;  // "" for nothing
        const char* file;
    } steps[] = {
        {kMusic, -1, "volumes 10 100", "music_volume=10\n"},
        {kMusic, -1, "volumes 0 100", "music_volume=0\n"},
        {kMusic, -1, "", "music_volume=0\n"},
        {kEffects, +1, "", "music_volume=0\n"},
        {kEffects, -1, "volumes 0 90", "music_volume=0\neffects_volume=90\n"},
        {kCalm, +1, "calm", "music_volume=0\neffects_volume=90\ncalm_flashes=1\n"},
        {kCalm, -1, "plain", "music_volume=0\neffects_volume=90\ncalm_flashes=0\n"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "row " << s.row << " by " << s.direction);
        page->Step(s.row, s.direction);
        EXPECT_EQ(applied, *s.applied ? Strings{s.applied} : Strings{});
        EXPECT_EQ(File(), std::string("mode=window\nwindow=960x720+10+20\n") + s.file);
        applied.clear();
    }
    EXPECT_EQ(page->Rows()[kMusic].value, "0%");
    EXPECT_EQ(page->Rows()[kMusic].gauge, 0);
    page->Activate(kMusic);
    EXPECT_EQ(page->Rows()[kMusic].value, "10%") << "Enter steps up";
}

// The window's view changes through the window's own commands (Alt+Enter, F11), which write
// its lines; without a window the rows show nothing to change.
TEST_F(OptionsPageTest, TheWindowsViewGoesThroughTheWindowCommands) {
    // With no port.cfg, view and scale steps in either direction only send window commands, and
    // the rows read windowState each time. Without a window nothing is sent and the view row
    // cannot be stepped.
    const auto page = Make();
    applied.clear();
    page->Step(kView, +1);
    page->Step(kScale, -1);
    EXPECT_EQ(applied, (Strings{"toggle view", "toggle scale"}));
    EXPECT_EQ(File(), "") << "the options page wrote nothing of the window";
    fullScreen = false;
    integerScale = true;
    EXPECT_EQ(page->Rows()[kView].value, "WINDOW");
    EXPECT_EQ(page->Rows()[kScale].value, "ON");

    window = false;
    applied.clear();
    page->Step(kView, +1);
    page->Activate(kScale);
    EXPECT_TRUE(applied.empty());
    EXPECT_FALSE(page->Rows()[kView].steps);
    EXPECT_EQ(page->Rows()[kView].value, "-");
}

// ---- The canvas ---------------------------------------------------------------------------

// Across a row the pointer finds the row, its left arrow, the row again and its right arrow;
// down the panel, the tabs and then the rows in order.
TEST_F(OverlayModel, TheCanvasLaysRowsAndArrowsOutUnderThePointer) {
    // Scans down the column x = 100; consecutive hits on one row are kept once, so 0, 1, 2 means
    // each row is one unbroken band in order.
    OverlayCanvas canvas(OverlayPicture{});
    std::vector<size_t> rowsDown;
    int tabsAt = -1;
    for (int y = 0; y < OverlayCanvas::kHeight; ++y) {
        const OverlayHit hit = canvas.HitTest(overlay, 100, y);
        if (hit.kind == OverlayHit::Kind::Tab && tabsAt < 0) tabsAt = y;
        if (hit.kind == OverlayHit::Kind::Row && (rowsDown.empty() || rowsDown.back() != hit.index))
            rowsDown.push_back(hit.index);
    }
    EXPECT_GE(tabsAt, 0);
    EXPECT_EQ(rowsDown, (std::vector<size_t>{0, 1, 2}));

    int middleOfRow1 = -1;
    // Ten pixels below the first line of row 1, which lies inside the row only if rows are taller
    // than that.
    for (int y = 0; y < OverlayCanvas::kHeight && middleOfRow1 < 0; ++y)
        if (canvas.HitTest(overlay, 100, y).kind == OverlayHit::Kind::Row &&
            canvas.HitTest(overlay, 100, y).index == 1)
            middleOfRow1 = y + 10;
    std::vector<OverlayHit::Kind> across;
    for (int x = 0; x < OverlayCanvas::kWidth; ++x) {
        const OverlayHit hit = canvas.HitTest(overlay, x, middleOfRow1);
        if (hit.kind != OverlayHit::Kind::Nothing) {
            EXPECT_EQ(hit.index, 1u);
        }
        if (across.empty() || across.back() != hit.kind) across.push_back(hit.kind);
    }
    using K = OverlayHit::Kind;
    EXPECT_EQ(across,
              (std::vector<K>{K::Nothing, K::Row, K::Less, K::Row, K::More, K::Row, K::Nothing}));
}

// Without the game's picture the overlay draws on black in colours of its own; with it, in the
// picture's palette, over the picture dimmed.
TEST_F(OverlayModel, TheCanvasDrawsInThePicturesOwnColours) {
    // Index i of the palette is grey (i, i, i) and every pixel is 200. Dimming 200 to 7/20 gives
    // 70, whose nearest entry is index 70. Index maps an overlay colour to an entry of this
    // palette.
    OverlayPicture base;
    base.width = OverlayCanvas::kWidth;
    base.height = OverlayCanvas::kHeight;
    for (int i = 0; i < 256; ++i) base.palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    base.pixels.assign(size_t(base.width) * base.height, 200);
    OverlayCanvas canvas(base);
    const OverlayPicture& drawn = canvas.Draw(overlay);
    EXPECT_EQ(drawn.palette, base.palette);
    EXPECT_EQ(drawn.pixels[0], 70) << "a corner, dimmed to 7/20: the entry nearest";
    std::vector<bool> used(256);
    for (uint8_t px : drawn.pixels) used[px] = true;
    EXPECT_TRUE(used[canvas.Index(OverlayCanvas::kLamp)]) << "the chosen row is lit";
    EXPECT_TRUE(used[canvas.Index(OverlayCanvas::kName)]);

    // Over an empty picture the canvas uses a palette of its own, so the corner is its black
    // entry.
    OverlayCanvas own(OverlayPicture{});
    const OverlayPicture& alone = own.Draw(overlay);
    EXPECT_EQ(alone.pixels[0], own.Index(OverlayCanvas::kBlack));
    EXPECT_EQ(alone.palette[own.Index(OverlayCanvas::kLamp)],
              (std::array<uint8_t, 3>{251, 230, 100}));
}

}  // namespace
