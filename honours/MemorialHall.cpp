/*
 * Runs the memorial hall as a modal window over a table of the used memorial slots, three to a
 * page. Painting, hit testing and lighting read that table at the current page, so what is drawn
 * and what answers the mouse agree. Each tick hands the mouse position to highlightAt, which saves
 * the pixels under a name in TempMem before drawing it lit and puts them back before the next
 * light. A repaint covers the lit text, so it drops the saved pixels instead.
 */
#include "honours/MemorialHall.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/Screen.h"
#include "honours/FamousHorseDialog.h"
#include "honours/Services.h"
#include "honours/world/Memorial.h"
#include "platform/SjisLiteral.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/views/MemorialTitles.h"
#include "world/HorseNames.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kHallWindowId = 240;
constexpr std::uint16_t kHallCloseId = 1792;
constexpr std::uint16_t kHallPreviousId = 1793;
constexpr std::uint16_t kHallNextId = 1794;
constexpr MainWindowKey kHallBackground = pic::mainwin::MemorialHall;
constexpr PictureId kPagePlate = pic::MemorialPagePlate;
constexpr Colour kTitledShadow = 0x5AD6;
// A lit name in its statue's metal, each reading at 4.5:1 or more on the pedestal's dark plate
// (the bronze is a light one for that).
constexpr Colour kHallGoldName = 0x62E4;
constexpr Colour kHallSilverName = 0x46B5;
constexpr Colour kHallBronzeName = 0x6A27;
constexpr int kHallClosed = 14;
constexpr int kStatueWidth = 135;
constexpr int kStatueHeight = 199;
// Added to the slot's y of 220, this and kTitleY give 380 and 404, the rows where paint writes
// name and title in white, so the lit text lies exactly over them. Change them together.
constexpr int kNameY = 160;  // below the statue's top
constexpr int kTitleY = 184;
// The strip starts at the name's row and ends at 160 + 48 = 208, 24 rows below the title's start,
// so one saved block holds both lines.
constexpr int kLightHeight = 48;
constexpr std::uint32_t kSaveOffset = 384;

// Bytes, not characters: a double-byte character counts as two 8-pixel cells. A 10-byte name in
// the column at 98 starts at 98 + 68 - 40 = 126 and ends at 206.
int hallTextBytes(const char* text) { return static_cast<int>(std::strlen(text)); }
// x of a text of n bytes centred on the statue of column x.
int centred(int columnX, int n) { return columnX + 68 - 4 * n; }

Colour* saveBuffer() { return reinterpret_cast<Colour*>(TempMem.data() + kSaveOffset); }

}  // namespace

PictureId medalPicture(std::uint32_t medal) {
    switch (medal) {
        case 1: return pic::MemorialSilverStatue;
        case 2: return pic::MemorialGoldStatue;
        default: return pic::MemorialBronzeStatue;
    }
}

// Unlike medalPicture, only 0 counts as bronze here; a medal above 2 gets near-black.
Colour medalHighlightColour(std::uint32_t medal) {
    switch (medal) {
        case 0: return kHallBronzeName;
        case 1: return kHallSilverName;
        case 2: return kHallGoldName;
        default: return kNearBlack;
    }
}

int hallSlotX(std::uint32_t column) { return 98 + 233 * static_cast<int>(column); }
int hallSlotY(std::uint32_t) { return 220; }
Point hallSlotPoint(std::uint32_t column) { return Point{hallSlotX(column), hallSlotY(column)}; }

// Rounds up without a remainder test: 3 horses give 2 / 3 + 1 = 1 page, 4 give 3 / 3 + 1 = 2. The
// test for 0 keeps the unsigned count from wrapping.
std::uint32_t memorialHallPageCount() {
    std::uint32_t used = 0;
    for (std::uint32_t i = 0; i < kMemorialSlots; ++i) used += isMemorialSlotUsed(i) ? 1 : 0;
    // The page table holds ten pages; a 31st horse is in the hall only during the admission.
    return std::min((used > 0 ? used - 1 : 0) / kHallColumns + 1, kHallPages);
}

void buildMemorialHallPages(MemorialHallPages& pages) {
    pages.fill(static_cast<std::uint16_t>(kNoMemorialHorse));
    std::uint32_t place = 0;
    for (std::uint32_t i = 0; i < kMemorialSlots && place < pages.size(); ++i) {
        if (isMemorialSlotUsed(i)) pages[place++] = static_cast<std::uint16_t>(i);
    }
}

MemorialHallWindow::~MemorialHallWindow() { hide(); }

void MemorialHallWindow::show() {
    page_ = 0;
    pages_ = memorialHallPageCount();
    saved_ = false;
    lit_ = kNoMemorialHorse;
    buildMemorialHallPages(table_);
    placePopupRect(mainWindowHandle(), kHallWindowId, Rect{0, 0, 800, 512});
    close_ = new PushButton(kHallCloseId, 728, 16, 56, 24, pic::CloseButton, pic::CloseButtonPressed, kNoPicture, 0);
    addChild(close_);
    // With one page both pointers stay null, which hasPageButtons reports and hide skips.
    if (pages_ > 1) {
        previous_ = new PushButton(kHallPreviousId, 640, 460, 32, 24, pic::PreviousPageButton,
                                   pic::PreviousPageButtonPressed, kNoPicture, 0);
        next_ = new PushButton(kHallNextId, 746, 460, 32, 24, pic::NextPageButton, pic::NextPageButtonPressed,
                               kNoPicture, 0);
        addChild(previous_);
        addChild(next_);
    }
    showPopup();
}

void MemorialHallWindow::hide() {
    if (!isWindowOpen()) return;
    hidePopup();
    for (PushButton** button : {&close_, &previous_, &next_}) {
        if (*button == nullptr) continue;
        // The button leaves the child list before it is freed, so the window keeps no pointer to a
        // deleted child.
        removeChild(*button);
        delete *button;
        *button = nullptr;
    }
}

void MemorialHallWindow::paint() {
    buildMemorialHallPages(table_);
    // The background covers any lit text, so the saved pixels are out of date; with lit_ cleared,
    // the next tick can light the statue under the mouse again.
    saved_ = false;
    lit_ = kNoMemorialHorse;
    mainWindowGroup.drawGroupPicture(kHallBackground, 0, 0, kRasterCopy, *this);
    setTextColour(kRasterTransparent, kWhite, 0);
    drawCachedPicture(mainPictureCache, kPagePlate, 677, 460, kRasterCopy, *this);
    char text[32];
    drawShadowText(*this, 686, 464, kWhite, 0, formatString(text, "  %y  "_sj.c_str(), page_ + 1));
    for (std::uint32_t c = 0; c < kHallColumns; ++c) {
        const std::uint32_t index = table_[page_ * kHallColumns + c];
        if (!isValidMemorialIndex(index)) continue;
        const int x = hallSlotX(c);
        drawCachedPicture(mainPictureCache, medalPicture(memorialMedal(index)), x, hallSlotY(c), kRasterTransparent,
                          *this);
        const char* name = memorialHorseName(index);
        drawShadowText(*this, centred(x, hallTextBytes(name)), 380, kWhite, 0, name);
        if (hasMemorialTitle(index)) {
            const std::string title = memorialHorseTitle(index);
            drawShadowText(*this, centred(x, hallTextBytes(title.c_str())), 404, kWhite, 0, title.c_str());
        }
    }
}

// An empty column under the point gives the table's kNoMemorialHorse, the same answer as a point
// off the statues.
std::uint32_t MemorialHallWindow::hallHitTest(Point p) {
    for (std::uint32_t c = 0; c < kHallColumns; ++c) {
        const Point s = hallSlotPoint(c);
        if (isPointInRect(p, Rect{s.x, s.y, kStatueWidth, kStatueHeight})) return table_[page_ * kHallColumns + c];
    }
    return kNoMemorialHorse;
}

void MemorialHallWindow::restoreHighlight() {
    if (!saved_) return;
    // This must be the rectangle that highlightAt read, or the buffer's rows would not line up: 8
    // pixels a byte and one cell more.
    drawPixelsIn(Rect{savedX_, savedY_ + kNameY, savedWidth_ * 8 + 8, kLightHeight}, kRasterCopy, saveBuffer());
    saved_ = false;
    lit_ = kNoMemorialHorse;
}

void MemorialHallWindow::highlightAt(Point p) {
    const std::uint32_t index = hallHitTest(p);
    // Nothing to draw while the mouse stays on the lit statue or stays off all of them.
    if (index == lit_ && (saved_ || index == kNoMemorialHorse)) return;
    beginDraw(*this);
    // Must come before the new strip is read: both lights share one buffer and one set of saved
    // coordinates.
    restoreHighlight();
    if (!isValidMemorialIndex(index) || !TempMem.isAllocated()) {
        endDraw(*this);
        return;
    }
    // The index came from this page, so the search may stop at the last column without testing it.
    std::uint32_t column = 0;
    while (column + 1 < kHallColumns && table_[page_ * kHallColumns + column] != index) ++column;
    const Colour colour = medalHighlightColour(memorialMedal(index));
    const int columnX = hallSlotX(column);
    const int columnY = hallSlotY(column);
    char name[32];
    std::strncpy(name, memorialHorseName(index), sizeof name - 1);
    name[sizeof name - 1] = '\0';
    const int nameLength = hallTextBytes(name);
    const int nameX = centred(columnX, nameLength);
    savedY_ = columnY;
    if (hasMemorialTitle(index)) {
        const std::string title = memorialHorseTitle(index);
        const int titleLength = hallTextBytes(title.c_str());
        const int titleX = centred(columnX, titleLength);
        // Both texts are centred on the same x, so the longer one starts further left and its
        // strip covers the other. At column 0 a 10-byte name starts at 126 and a 16-byte title at
        // 102; the strip runs from 102 for 136 pixels.
        savedX_ = std::min(nameX, titleX);
        savedWidth_ = std::max(nameLength, titleLength);
        // Read before either text is drawn, or the lit text itself would be put back later.
        readPixelsIn(Rect{savedX_, columnY + kNameY, savedWidth_ * 8 + 8, kLightHeight}, saveBuffer());
        drawShadowText(*this, titleX, columnY + kTitleY, colour, kTitledShadow, title.c_str());
        drawShadowText(*this, nameX, columnY + kNameY, colour, kTitledShadow, name);
    } else {
        savedX_ = nameX;
        savedWidth_ = nameLength;
        readPixelsIn(Rect{savedX_, columnY + kNameY, savedWidth_ * 8 + 8, kLightHeight}, saveBuffer());
        drawShadowText(*this, nameX, columnY + kNameY, colour, kWhite, name);
    }
    saved_ = true;
    lit_ = index;
    setTextColour(kRasterTransparent, kWhite, 0);
    endDraw(*this);
}

void MemorialHallWindow::onTick(EventRecord& event) {
    PopupWindow::onTick(event);
    // Only while no popup or list lies over it.
    Screen* screen = screenOfWindow(mainWindowHandle());
    if (screen == nullptr || !isWindowOpen() || screen->topWindow != this) return;
    highlightAt(Point{event.x, event.y});
}

int MemorialHallWindow::onLeftButton(EventRecord& event) {
    if (dispatchLeftButton(event) == 0) {
        keepInputAfterModal();
        setModalResult(kHallClosed);
        return 0;
    }
    return 1;
}

int MemorialHallWindow::onRightButton(EventRecord&) {
    setModalResult(kHallClosed);
    return 1;
}

void MemorialHallWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kHallCloseId: setModalResult(kHallClosed); return;
        case kHallPreviousId:
        case kHallNextId:
            // Adding pages_ - 1 goes back a page without the unsigned number falling below zero:
            // from page 0 of 4 it gives 3, and forward from 3 gives 0.
            page_ = event.code == kHallPreviousId ? (page_ + pages_ - 1) % pages_ : (page_ + 1) % pages_;
            beginDraw(*this);
            repaintWindowPart(mainWindowHandle(), this, windowScreenRect());
            endDraw(*this);
            return;
        default: {
            const std::uint32_t index = hallHitTest(Point{event.x, event.y});
            waitRelease(mainWindowHandle());
            if (isValidMemorialIndex(index)) showFamousHorseDialog(index, 1);
            return;
        }
    }
}

// The window lives on this stack frame, so it has to be closed before the function ends; its
// destructor calls hide as well.
void showMemorialHall() {
    MemorialHallWindow hall;
    hall.show();
    runModal(mainWindowHandle());
    hall.hide();
}

}  // namespace qv
