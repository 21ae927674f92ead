// The setup overlay's model: pages of rows, the chosen page and row, and what keys and the
// pointer do to them. No window here: the SDL loop (overlay_sdl.cpp) feeds it and the canvas
// (overlay_draw.h) draws it. A page plugs in by deriving from OverlayPage.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/overlay.h"

namespace platform_detail {

// What a key means to the overlay. Other: any key but these (a page that captures a key takes
// it by name).
enum class OverlayKey { Up, Down, Left, Right, Enter, Back, Close, NextPage, PreviousPage, Other };

struct OverlayRow {
    std::string label;
    std::string value;
    int gauge = -1;     // 0..10 lit segments of a ten-segment gauge beside the value; -1 none
    bool steps = true;  // left and right change it (drawn with arrows)
    std::string help;   // shown below the rows while the row is chosen
};

class OverlayPage {
public:
    virtual ~OverlayPage() = default;
    virtual std::string Title() const = 0;
    // Read afresh for every picture.
    virtual std::vector<OverlayRow> Rows() const = 0;
    // Left (-1) or right (+1) on a row.
    virtual void Step(size_t row, int direction) = 0;
    // Enter or a click on a row: a step to the right unless the page says otherwise.
    virtual void Activate(size_t row) { Step(row, +1); }
    // The overlay opened (values may have changed meanwhile).
    virtual void Opened() {}
    // Once per pass of the overlay's loop, for a page that waits on a device.
    virtual void Tick() {}
    // While true, every key but Esc and F1 goes to Captured by its name; Esc calls
    // CancelCapture, and F1 cancels it and closes the overlay.
    virtual bool Capturing() const { return false; }
    virtual void Captured(const std::string& /*keyName*/) {}
    virtual void CancelCapture() {}
    // The key line at the bottom; empty: the overlay's own.
    virtual std::string KeyLine() const { return {}; }
};

// Where the pointer is, as the canvas lays the overlay out.
struct OverlayHit {
    enum class Kind { Nothing, Tab, Row, Less, More } kind = Kind::Nothing;
    size_t index = 0;  // the tab's page or the row
};

class Overlay {
public:
    void AddPage(std::unique_ptr<OverlayPage> page);
    size_t PageCount() const { return pages_.size(); }
    const OverlayPage& Page(size_t i) const { return *pages_[i]; }
    OverlayPage& Page(size_t i) { return *pages_[i]; }
    size_t CurrentPage() const { return page_; }
    // The chosen row of the current page; kTabs: the row of page tabs.
    static constexpr int kTabs = -1;
    int Row() const { return row_; }
    bool Capturing() const;

    void Opened();
    void Tick();
    // False when the key closes the overlay.
    bool Key(OverlayKey key, const std::string& keyName = {});
    void Point(const OverlayHit& hit);
    void Click(const OverlayHit& hit);
    // The key line shown at the bottom now.
    std::string KeyLine() const;

private:
    OverlayPage* Current() { return pages_.empty() ? nullptr : pages_[page_].get(); }
    size_t RowCount() const;
    void MoveRow(int by);
    void ShowPage(size_t page);

    std::vector<std::unique_ptr<OverlayPage>> pages_;
    size_t page_ = 0;
    int row_ = 0;
};

}  // namespace platform_detail

// ---- The overlay the window opens ----------------------------------------------------------

namespace platform_detail {

class OverlayCanvas;

// The host and the pages, from PlatformSetOverlayHost on.
struct OverlaySession {
    OverlayHost host;
    Overlay overlay;
};
// nullptr while no host is installed.
OverlaySession* TheOverlaySession();
// The game's last picture (an empty one when there is none), for an OverlayCanvas.
OverlayPicture OverlayBase(const OverlaySession& session);
// Draws the overlay on the canvas and shows it; false when the host cannot show it.
bool ShowOverlay(OverlaySession& session, OverlayCanvas& canvas);

}  // namespace platform_detail
