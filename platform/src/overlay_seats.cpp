/*
 * Two overlay pages over the seat and key state held in seats.h; each keeps only a cursor, a
 * capture flag or a message of its own. SeatsPage shows each seat's device, Left and Right walk a
 * seat through its choices, and its last row opens a claim that the next pad button pressed
 * settles. KeysPage has one row per fighter and action plus a reset row: Enter puts a row into
 * capture, and Captured binds the pressed key and leaves a message on that row.
 */
#include "overlay_seats.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "seats.h"

namespace platform_detail {

namespace {

using seats::Device;
using Kind = seats::Device::Kind;

std::string Upper(std::string s) {
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Slots count from 0 and labels from 1: slot 0 is FIGHTER 1.
std::string Fighter(int slot) { return "FIGHTER " + std::to_string(slot + 1); }

class SeatsPage final : public OverlayPage {
public:
    // Rows: the four seats, then the claim.
    static constexpr size_t kClaim = seats::kSeats;

    std::string Title() const override { return "SEATS"; }

    std::vector<OverlayRow> Rows() const override {
        const auto now = seats::Seats();
        std::vector<OverlayRow> rows;
        for (int slot = 0; slot < seats::kSeats; ++slot)
            rows.push_back({Fighter(slot), DeviceText(now[slot]), -1, true,
                            "WHAT PLAYS THIS FIGHTER: THE KEYBOARD, THE MOUSE, A PAD, THE "
                            "JOYSTICK OR NOTHING. START IS ENTER AND BACK IS ESC FROM ANY PAD."});
        // While a claim runs, the last row shows the prompt and names the seat being claimed
        // instead of target_, and its fourth field is false.
        const int claiming = seats::ClaimingSeat();
        rows.push_back(
            {"SEAT A PAD", claiming >= 0 ? "PRESS A BUTTON ON A PAD" : "FOR " + Fighter(target_),
             -1, claiming < 0,
             claiming >= 0
                 ? "THE PAD WHOSE BUTTON IS PRESSED TAKES " + Fighter(claiming) + ". ESC CANCELS."
                 : "\x03\x04 CHOOSE THE FIGHTER, ENTER: PRESS A BUTTON "
                   "ON A PAD TO SEAT IT HERE."});
        return rows;
    }

    void Step(size_t row, int direction) override {
        if (row == kClaim) {
            // Wraps around; adding kSeats keeps the left side non-negative, so from 0 a step of -1
            // lands on kSeats - 1 rather than a negative remainder.
            target_ = (target_ + direction + seats::kSeats) % seats::kSeats;
            return;
        }
        if (row >= kClaim) return;
        const int slot = static_cast<int>(row);
        const std::vector<Device> choices = Choices(slot);
        const Device now = seats::Seats()[slot].device;
        const auto at = std::find(choices.begin(), choices.end(), now);
        const int count = static_cast<int>(choices.size());
        // A device not found among the choices counts as the first, so +1 goes to the second
        // choice. With choices [default, pad A, Device{}] and pad A seated, +1 gives Device{} and
        // +1 again wraps to the default.
        const int from = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
        // count is never zero: Choices always holds at least the default and the final Device{}.
        seats::SetSeat(slot, choices[(from + direction + count) % count]);
    }

    void Activate(size_t row) override {
        if (row == kClaim) seats::ClaimSeat(target_);
        else Step(row, +1);
    }

    // A claim waits for a pad: a key cancels it.
    bool Capturing() const override { return seats::ClaimingSeat() >= 0; }
    // Passing -1 ends the claim, which makes Capturing false again; the key name is ignored.
    void Captured(const std::string&) override { seats::ClaimSeat(-1); }
    void CancelCapture() override { seats::ClaimSeat(-1); }

    std::string KeyLine() const override {
        if (Capturing()) return "PRESS A BUTTON ON A PAD   ESC CANCEL";
        return {};
    }

private:
    // The devices a slot may have, in the order Left/Right runs through them.
    static std::vector<Device> Choices(int slot) {
        std::vector<Device> choices{seats::DefaultSeat(slot)};
        for (const seats::Pad& pad : seats::Pads()) choices.push_back(pad.device);
        const Device now = seats::Seats()[slot].device;
        if (now.kind == Kind::Pad &&
            std::find(choices.begin(), choices.end(), now) == choices.end())
            choices.push_back(now);  // a pad unplugged keeps its place
        choices.push_back(Device{});
        return choices;
    }

    static std::string DeviceText(const seats::Seat& seat) {
        switch (seat.device.kind) {
            case Kind::None: return "NOTHING";
            case Kind::Keyboard: return "KEYBOARD";
            case Kind::Mouse: return "MOUSE";
            case Kind::Joystick:
                return seat.connected ? "JOYSTICK: " + Upper(seat.name) : "JOYSTICK (NONE)";
            case Kind::Pad:
                // An unnamed pad shows as PAD; an unplugged one keeps its name with (UNPLUGGED)
                // added.
                return Upper(seat.name.empty() ? "PAD" : seat.name) +
                       (seat.connected ? "" : " (UNPLUGGED)");
        }
        return {};
    }

    int target_ = 0;
};

class KeysPage final : public OverlayPage {
public:
    // Rows run fighter by fighter, each fighter's actions in order; the reset row follows the last
    // of them.
    static constexpr size_t kReset = seats::kFighters * seats::kActions;

    std::string Title() const override { return "KEYS"; }

    std::vector<OverlayRow> Rows() const override {
        std::vector<OverlayRow> rows;
        for (int f = 0; f < seats::kFighters; ++f)
            for (int a = 0; a < seats::kActions; ++a) {
                // The row awaiting a key shows PRESS A KEY, a key without a binding shows -, and
                // the row the last message is about shows that message in place of its help.
                const bool waiting = waiting_ == Index(f, a);
                const std::string key = seats::KeyOf(f, a);
                OverlayRow row{Fighter(f) + " " + Upper(seats::ActionName(a)),
                               waiting       ? "PRESS A KEY"
                               : key.empty() ? "-"
                                             : Upper(key),
                               -1, false,
                               "ENTER, THEN THE KEY TO PLAY IT. IN PORT.CFG: KEY." +
                                   std::to_string(f + 1) + "." + Upper(seats::ActionName(a)) +
                                   "=KEY NAME."};
                if (said_ == Index(f, a)) row.help = message_;
                rows.push_back(row);
            }
        OverlayRow reset{"RESET ALL KEYS", "", -1, false,
                         "ENTER: EVERY KEY AS THE LAYOUT IN USE HAS IT."};
        if (said_ == static_cast<int>(kReset)) reset.help = message_;
        rows.push_back(reset);
        return rows;
    }

    // Left and Right change nothing on this page.
    void Step(size_t, int) override {}

    void Activate(size_t row) override {
        said_ = -1;
        if (row < kReset) {
            waiting_ = static_cast<int>(row);
        } else if (row == kReset) {
            seats::ResetBindings();
            Say(kReset, "EVERY KEY IS THE LAYOUT'S OWN AGAIN.");
        }
    }

    bool Capturing() const override { return waiting_ >= 0; }
    void CancelCapture() override { waiting_ = -1; }
    void Captured(const std::string& keyName) override {
        // waiting_ is cleared before binding, so the page leaves capture whatever Bind answers.
        // The row splits back into fighter and action: with 6 actions a fighter, row 8 gives f =
        // 1, a = 2, shown as FIGHTER 2.
        const int row = waiting_;
        waiting_ = -1;
        const int f = row / seats::kActions, a = row % seats::kActions;
        const seats::BindResult r = seats::Bind(f, a, keyName);
        switch (r.outcome) {
            case seats::BindResult::Outcome::Bound: Say(row, Upper(keyName) + " IS BOUND."); break;
            // The key was taken from another binding, which the message names.
            case seats::BindResult::Outcome::Moved:
                Say(row, Upper(keyName) + " IS BOUND. " + Fighter(r.fromFighter) + " " +
                             Upper(seats::ActionName(r.fromAction)) + " HAS LOST IT.");
                break;
            case seats::BindResult::Outcome::Refused:
                Say(row, Upper(keyName) +
                             " CANNOT BE BOUND: ESC, ENTER, PAUSE, ALT, F1, F11 "
                             "AND F12 ARE KEPT FOR THE MENUS AND THE WINDOW.");
                break;
        }
    }

    std::string KeyLine() const override {
        if (Capturing()) return "PRESS THE KEY   ESC CANCEL";
        return "\x01\x02 CHOOSE   ENTER BIND A KEY   TAB NEXT PAGE   ESC OR F1 CLOSE";
    }

private:
    static int Index(int f, int a) { return f * seats::kActions + a; }
    void Say(size_t row, std::string text) {
        said_ = static_cast<int>(row);
        message_ = std::move(text);
    }

    // -1 means no row; said_ may also be kReset.
    int waiting_ = -1;  // the row waiting for a key
    int said_ = -1;     // the row the message is about
    std::string message_;
};

}  // namespace

std::unique_ptr<OverlayPage> MakeSeatsPage() { return std::make_unique<SeatsPage>(); }
std::unique_ptr<OverlayPage> MakeKeysPage() { return std::make_unique<KeysPage>(); }

}  // namespace platform_detail
