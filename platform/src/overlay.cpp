/*
 * Keeps the overlay's chosen page and row and turns keys and pointer hits into changes of them,
 * passing the rest to the current page. The row kTabs (-1) stands for the row of tabs above the
 * page's rows, so row_ runs from -1 to RowCount()-1, and switching page or reopening pulls it back
 * into that range. While the current page captures, Key hands it the key, and Point and Click do
 * nothing. With no pages, Current is null and no page is called.
 */
#include "overlay.h"

#include <utility>

namespace platform_detail {

void Overlay::AddPage(std::unique_ptr<OverlayPage> page) { pages_.push_back(std::move(page)); }

// With no pages the answer is false, so page_ is never used to index an empty vector.
bool Overlay::Capturing() const { return !pages_.empty() && pages_[page_]->Capturing(); }

size_t Overlay::RowCount() const { return pages_.empty() ? 0 : pages_[page_]->Rows().size(); }

void Overlay::Opened() {
    for (auto& page : pages_) page->Opened();
    // A page may have fewer rows after reopening, and a row past its end falls back to the tabs.
    if (row_ >= static_cast<int>(RowCount())) row_ = kTabs;
}

void Overlay::Tick() {
    if (OverlayPage* page = Current()) page->Tick();
}

// Up and down run round the rows and the row of tabs above them.
void Overlay::MoveRow(int by) {
    // Example with 3 rows: count is 4, so positions run -1..2. From row 2 with +1, (2+1+1+4)%4-1 =
    // -1, the tabs; from the tabs with -1, (0-1+4)%4-1 = 2. Adding count keeps the dividend
    // non-negative.
    const int count = static_cast<int>(RowCount()) + 1;  // the tabs are one more
    row_ = (row_ + 1 + by % count + count) % count - 1;
}

void Overlay::ShowPage(size_t page) {
    // Asking for the current page does not cancel its capture.
    if (page >= pages_.size() || page == page_) return;
    if (Capturing()) pages_[page_]->CancelCapture();
    page_ = page;
    // The row is kept if the new page has it. Otherwise the first row is chosen, or the tabs when
    // the page has no rows; the tabs (-1) always stay.
    if (row_ >= static_cast<int>(RowCount())) row_ = RowCount() ? 0 : kTabs;
}

bool Overlay::Key(OverlayKey key, const std::string& keyName) {
    OverlayPage* page = Current();
    if (page && page->Capturing()) {
        // Esc only cancels and leaves the overlay open; F1 cancels and closes it.
        if (key == OverlayKey::Back || key == OverlayKey::Close) page->CancelCapture();
        else page->Captured(keyName);
        return key != OverlayKey::Close;
    }
    const size_t count = pages_.size();
    switch (key) {
        case OverlayKey::Back:
        case OverlayKey::Close: return false;
        case OverlayKey::Up: MoveRow(-1); break;
        case OverlayKey::Down: MoveRow(+1); break;
        case OverlayKey::NextPage:
            if (count) ShowPage((page_ + 1) % count);
            break;
        case OverlayKey::PreviousPage:
            // Adding count before subtracting keeps the unsigned index from wrapping: from page 0
            // of 3, (0+3-1)%3 = 2.
            if (count) ShowPage((page_ + count - 1) % count);
            break;
        case OverlayKey::Left:
        case OverlayKey::Right: {
            const int direction = key == OverlayKey::Left ? -1 : +1;
            if (row_ == kTabs) {
                if (count) ShowPage((page_ + count + direction) % count);
            } else if (page) {
                page->Step(static_cast<size_t>(row_), direction);
            }
            break;
        }
        case OverlayKey::Enter:
            // On the tabs, Enter steps into the first row. With no rows, MoveRow's count is 1 and
            // the choice stays on the tabs.
            if (row_ == kTabs) MoveRow(+1);
            else if (page) page->Activate(static_cast<size_t>(row_));
            break;
        case OverlayKey::Other: break;
    }
    return true;
}

void Overlay::Point(const OverlayHit& hit) {
    if (Capturing()) return;
    // Hovering chooses the row under the pointer; a tab or empty space leaves the choice alone.
    if (hit.kind == OverlayHit::Kind::Row || hit.kind == OverlayHit::Kind::Less ||
        hit.kind == OverlayHit::Kind::More)
        row_ = static_cast<int>(hit.index);
}

void Overlay::Click(const OverlayHit& hit) {
    if (Capturing()) return;
    OverlayPage* page = Current();
    switch (hit.kind) {
        case OverlayHit::Kind::Tab:
            ShowPage(hit.index);
            // Set after ShowPage, which may have chosen row 0, so a clicked tab is always the
            // chosen row.
            row_ = kTabs;
            break;
        case OverlayHit::Kind::Row:
            row_ = static_cast<int>(hit.index);
            if (page) page->Activate(hit.index);
            break;
        case OverlayHit::Kind::Less:
        case OverlayHit::Kind::More:
            row_ = static_cast<int>(hit.index);
            if (page) page->Step(hit.index, hit.kind == OverlayHit::Kind::Less ? -1 : +1);
            break;
        case OverlayHit::Kind::Nothing: break;
    }
}

std::string Overlay::KeyLine() const {
    if (!pages_.empty()) {
        // A page's own non-empty key line replaces the overlay's.
        std::string own = pages_[page_]->KeyLine();
        if (!own.empty()) return own;
    }
    // \x01..\x04: the font's arrows up, down, left, right.
    return row_ == kTabs ? "\x03\x04 PAGE   \x01\x02 CHOOSE   TAB NEXT PAGE   ESC OR F1 CLOSE"
                         : "\x01\x02 CHOOSE   \x03\x04 CHANGE   ENTER SWITCH   TAB NEXT PAGE   "
                           "ESC OR F1 CLOSE";
}

}  // namespace platform_detail
