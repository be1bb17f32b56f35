/*
 * Lays out, paints and runs a popup list of horses, at most 30 with 15 in view, and leaves what a
 * row shows and what a click does to the derived window. openRows sizes the popup and adds the
 * controls; closeEntryWindow takes them down again. Clicks, ticks and the wheel meet in two shared
 * states: firstRow_, which turns a visible row into a horse index, and the saved pixels under the
 * mouse frame, which must be put back or dropped before the rows change. The free functions supply
 * captions, headings and the talks about withdrawn and travelling horses.
 */
#include "programme/EntryRows.h"

#include <algorithm>
#include <cstdlib>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/SurfacePrimitives.h"
#include "engine/TextCanvas.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "screens/Services.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/ListWindow.h"
#include "ui/MessageWindow.h"
#include "ui/ScrollCodes.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {
constexpr std::uint32_t kTravelCardButtons = 11;
constexpr std::uint32_t kRowsCardMode = 2;
// Lies beyond any real column or row, so samePoint never takes it for a cell.
constexpr Point kNoCell{0xFFFF, 0xFFFF};
constexpr int kListTop = 40;
constexpr int kCellInset = 4;
constexpr int kCellHeight = 16;
// The 40 pixels above the rows and 48 below them, where the buttons and the money line stand.
constexpr int kWindowFrame = 88;
constexpr int kEntryRowButtonWidth = 40;
constexpr int kEntryRowButtonHeight = 24;
// The race class of ＧⅢ, the first of the three graded classes with a colour of their own.
constexpr std::uint32_t kGradeColourClass = 6;

}  // namespace

const char* entryMarkCaption(bool marked) { return marked ? "出走"_sj.c_str() : "回避"_sj.c_str(); }

std::uint32_t shownRaceGrade(std::uint32_t grade) {
    if (grade == 5) return 4;
    if (grade == 3) return 2;
    return grade;
}

void drawEntryHeading(TextCanvas& canvas, const EntryHeading& heading, Colour colour, std::int32_t outline) {
    if (outline != kNoEntryOutline) {
        drawOutlinedText(canvas, heading.x, 16, heading.text, colour, static_cast<Colour>(outline));
    } else {
        drawShadowText(canvas, heading.x, 16, colour, kBlack, heading.text);
    }
}

// Works on the plan's state after each step: the first advance leaves the withdrawn race, and only
// then does the next entry tell whether a rest follows. Without a rest nothing is said. The
// message window is left open on return, so a caller that withdraws several horses can have them
// spoken of in one window, and closing it falls to the caller.
void advanceWithdrawnPlan(std::uint32_t horse) {
    const std::uint32_t slot = findOwnHorse(horse);
    advanceRacePlan(slot);
    if (!isPastureRestKey(horseNextRace(horse))) return;
    const std::uint32_t trainer = horseTrainer(horse);
    setMessageHorse(horse, 0);
    setMessageTrainer(trainer, 0);
    if (gameMessageWindow().isMessageWindowOpen()) {
        setMessageFace(trainerFaceId(trainer));
    } else {
        openMessageWindow(trainerFaceId(trainer), nullptr, mainWindowHandle());
    }
    printMessage(messageText(msg::RestsAtFarm).c_str(), ClearFirst::Yes, WaitClick::Yes);
    advanceRacePlan(slot);
}

void showTravellingHorseCard(std::uint32_t horse, RaceKey key) {
    const std::uint32_t trainer = horseTrainer(horse);
    ActiveHorseCardWindow card;
    card.openActiveHorseCard(horse, kTravelCardButtons, kRowsCardMode);
    setMessageHorse(horse, 0);
    setMessageTrainer(trainer, 0);
    char text[512];
    formatString(text, messageText(msg::TravelRemark).c_str(), raceAreaName(key.area()));
    showMessageOnce(trainerFaceId(trainer), text, mainWindowHandle());
    // The remark comes first, over the open card; the modal wait is entered only if the card is
    // still open after it.
    if (card.isWindowOpen()) runModal(mainWindowHandle());
    card.closeActiveHorseCard();
}

// layout_ is a reference, so the layout passed in must outlive the window.
EntryRowsWindow::EntryRowsWindow(const EntryRowsLayout& layout) : layout_(layout) {}

EntryRowsWindow::~EntryRowsWindow() { closeEntryWindow(); }

const char* EntryRowsWindow::markCaption(std::uint32_t i) const { return entryMarkCaption(isMarked(i)); }

// The derived window must have its marks ready before this call, because addButtons asks
// markCaption, and through it isMarked, for the first rows. With 20 horses 15 are visible, the
// rows take 360 pixels, the popup is 448 high and its top is at (512 - 448) / 2 = 32.
void EntryRowsWindow::openRows(std::uint32_t count) {
    count_ = std::min(count, kEntryRowsMax);
    firstRow_ = 0;
    highlightCell_ = kNoCell;
    visible_ = std::min(count_, kEntryRowsVisible);
    const int rowsHeight = kEntryRowHeight * static_cast<int>(visible_);
    listRect_ = {layout_.listLeft, kListTop, layout_.listWidth, rowsHeight};
    const int h = rowsHeight + kWindowFrame;
    placePopup(mainWindowHandle(), layout_.windowId, layout_.x, (512 - h) / 2, layout_.width, h);
    addButtons();
    show();
}

void EntryRowsWindow::addButtons() {
    if (layout_.rowButtonFrame >= 0) {
        // A button belongs to a visible row, not to a horse: it stays in place while the list
        // scrolls, and updateRowCaptions gives it the new horse's caption. Fifteen rows use the
        // ids 16 to 30, below the comment button's 32.
        for (std::uint32_t r = 0; r < visible_; ++r) {
            auto button = std::make_unique<CaptionButton>(static_cast<std::uint16_t>(kEntryRowButtonId + r), 16,
                                                          kListTop + kEntryRowHeight * static_cast<int>(r),
                                                          kEntryRowButtonWidth, kEntryRowButtonHeight, markCaption(r));
            button->setCaptionColours(layout_.rowButtonColours);
            button->setFrameStyle(layout_.rowButtonFrame);
            addChild(button.get());
            rowButtons_.push_back(std::move(button));
        }
    }
    const int y = kListTop + kEntryRowHeight * static_cast<int>(visible_) + layout_.buttonTop;
    if (layout_.commentX >= 0) {
        commentButton_ = std::make_unique<CaptionButton>(kEntryCommentId, layout_.commentX, y, kEntryRowButtonWidth,
                                                         kEntryRowButtonHeight, "ｺﾒﾝﾄ"_sj.c_str());
        commentButton_->setCaptionColours(layout_.buttonColours);
        commentButton_->setFrameStyle(layout_.buttonFrame);
        if (layout_.textOutline != kNoEntryOutline) commentButton_->setCaptionOutline(layout_.textOutline);
        addChild(commentButton_.get());
    }
    decideButton_ = std::make_unique<CaptionButton>(kEntryDecideId, layout_.decideX, y, kEntryRowButtonWidth,
                                                    kEntryRowButtonHeight, "決定"_sj.c_str());
    decideButton_->setCaptionColours(layout_.buttonColours);
    decideButton_->setFrameStyle(layout_.buttonFrame);
    if (layout_.textOutline != kNoEntryOutline) decideButton_->setCaptionOutline(layout_.textOutline);
    addChild(decideButton_.get());
    // The bar exists only when there are more horses than rows; a null scrollBar_ is how
    // syncScroll and onWheel know that nothing scrolls.
    if (count_ > kEntryRowsVisible) {
        scrollBar_ = std::make_unique<ScrollBar>();
        addChild(scrollBar_.get());
        scrollBar_->placeScrollBar({layout_.barX, kListTop, kScrollBarBreadth, listRect_.h});
        scrollBar_->setScrollMinimum(0);
        scrollBar_->setScrollMaximum(count_);
        scrollBar_->setScrollPage(kEntryRowsVisible);
        scrollBar_->setScrollPosition(0);
        scrollBar_->useStandardArrowImages();
    }
}

// May run more than once, as hide and the destructor both lead here: the lists are then empty and
// the pointers null. The children were added as raw pointers, so each is removed from the window
// before its owner deletes it.
void EntryRowsWindow::closeEntryWindow() {
    highlightPixels_.clear();
    highlightPixels_.shrink_to_fit();
    highlightCell_ = kNoCell;
    for (auto& button : rowButtons_) removeChild(button.get());
    rowButtons_.clear();
    for (auto* part : {static_cast<Control*>(commentButton_.get()), static_cast<Control*>(decideButton_.get()),
                       static_cast<Control*>(scrollBar_.get())}) {
        if (part != nullptr) removeChild(part);
    }
    commentButton_.reset();
    decideButton_.reset();
    scrollBar_.reset();
    if (isWindowOpen()) hidePopup();
}

// Reports a miss in three ways: (count, count) outside the list, column 3 between columns, and a
// true column with row equal to the count when the point is off the cell's height or the row is no
// cell. With the list at y 40, a point at y 70 gives d = 30, row 1, 6 pixels in: a hit. At y 66 it
// is 2 pixels in, above the cell: a miss.
EntryCell EntryRowsWindow::cellAt(Point p) const {
    // With one or two horses the count is itself a valid column number, so callers must test the
    // row as well as the column.
    EntryCell cell{count_, count_};
    if (!isPointInRect(p, listRect_)) return cell;
    std::uint32_t column = 3;
    for (int c = 0; c < layout_.columnCount; ++c) {
        if (layout_.columnLeft[c] <= p.x && p.x < layout_.columnLeft[c] + layout_.columnWidth[c]) {
            column = static_cast<std::uint32_t>(c);
            break;
        }
    }
    cell.column = column;
    if (column >= 3) return cell;
    const int d = p.y - listRect_.y;
    const int inRow = d % kEntryRowHeight;
    const auto row = static_cast<std::uint32_t>(d / kEntryRowHeight);
    if (inRow < kCellInset || inRow >= kCellInset + kCellHeight) return cell;
    const std::uint32_t i = firstRow_ + row;
    if (i >= count_ || (layout_.cellsOfMarkedOnly && !isMarked(i))) return cell;
    cell.row = row;
    return cell;
}

// Puts back the pixels saved by onTick, so it must run while the rows beneath are still the ones
// that were saved. On a closed window the pixels are only dropped.
void EntryRowsWindow::clearHighlight() {
    if (!highlightPixels_.empty() && isWindowOpen()) {
        beginDraw(*this);
        drawPixelsIn(highlightRect_, kRasterCopy, highlightPixels_.data());
        endDraw(*this);
    }
    highlightPixels_.clear();
    highlightCell_ = kNoCell;
}

void EntryRowsWindow::drawRows() {
    setTextColour(kRasterTransparent, 0, 0);
    for (std::uint32_t r = 0; r < kEntryRowsVisible && firstRow_ + r < count_; ++r) {
        drawRow(firstRow_ + r, listRect_.y + kEntryRowHeight * static_cast<int>(r) + kCellInset);
    }
}

void EntryRowsWindow::repaintRows() {
    // The frame was drawn over rows that are about to change: its pixels are stale.
    highlightPixels_.clear();
    highlightCell_ = kNoCell;
    beginDraw(*this);
    fillBackgroundRect(*this, listRect_, layout_.theme);
    drawRows();
    // The footer may open a drawing bracket of its own inside this one, as drawMoneyLine does, so
    // every beginDraw needs its endDraw.
    drawFooter();
    endDraw(*this);
}

void EntryRowsWindow::drawMoneyLine(std::int32_t left) {
    const int y = area.h - 32;
    beginDraw(*this);
    if (layout_.textOutline != kNoEntryOutline) {
        drawOutlinedText(*this, 292, y, "登録後残金"_sj.c_str(), kWhite, static_cast<Colour>(layout_.textOutline));
    } else {
        drawShadowText(*this, 292, y, kWhite, kBlack, "登録後残金"_sj.c_str());
    }
    // The amount is printed transparently and repaintRows refills only the list, so the old digits
    // must be wiped here.
    fillBackground(*this, 380, y, 112, 16, layout_.theme);
    setTextColour(kRasterTransparent, layout_.moneyColour, 0);
    printAt(380, y, "%12k円"_sj.c_str(), left);
    endDraw(*this);
}

Colour EntryRowsWindow::gradeColour(RaceId race) const {
    if (layout_.gradeColours == nullptr) return raceGradeColour(race);
    const std::uint32_t cls = raceClass(race);
    // Classes 6, 7 and 8 take entries 0, 1 and 2 of the layout's colours; the lower bound is
    // tested first, so the subtraction cannot wrap.
    return cls >= kGradeColourClass && cls < kGradeColourClass + 3 ? layout_.gradeColours[cls - kGradeColourClass]
                                                                   : raceGradeColour(race);
}

void EntryRowsWindow::updateRowCaptions() {
    for (std::uint32_t r = 0; r < rowButtons_.size(); ++r) {
        if (firstRow_ + r >= count_) break;
        rowButtons_[r]->setCaption(markCaption(firstRow_ + r));
        rowButtons_[r]->redraw();
    }
}

void EntryRowsWindow::paint() {
    beginDraw(*this);
    drawPanel(*this, 0, 0, area.w, area.h, layout_.theme);
    drawHeadings();
    drawRows();
    drawFooter();
    endDraw(*this);
}

void EntryRowsWindow::syncScroll() {
    if (scrollBar_ == nullptr) return;
    const std::uint32_t last = count_ > kEntryRowsVisible ? count_ - kEntryRowsVisible : 0;
    // Keeps the last page full: with 20 horses firstRow_ stops at 5, even if the bar reports more.
    const std::uint32_t p = std::min(scrollBar_->scrollBarPosition(), last);
    if (p == firstRow_) return;
    clearHighlight();
    firstRow_ = p;
    beginDraw(*this);
    repaintRows();
    updateRowCaptions();
    endDraw(*this);
}

// r counts visible rows: with firstRow_ 5, button 2 flips horse 7. The mark flips before the
// caption is read, and the repaint brings the row and the footer, such as the money left, into
// line with it.
void EntryRowsWindow::pressRowButton(std::uint32_t r) {
    const std::uint32_t i = firstRow_ + r;
    if (r >= rowButtons_.size() || i >= count_) return;
    toggleMark(i);
    rowButtons_[r]->setCaption(markCaption(i));
    rowButtons_[r]->redraw();
    repaintRows();
}

void EntryRowsWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    const auto code = static_cast<std::uint32_t>(event.code) & 0xFFFF;
    if (code >= kEntryRowButtonId && code < kEntryRowButtonId + kEntryRowsVisible) {
        pressRowButton(code - kEntryRowButtonId);
        return;
    }
    const EntryCell cell = cellAt(Point{event.x, event.y});
    // Both tests are needed, since a miss can show in either field.
    if (cell.column < 3 && cell.row < count_) {
        clearHighlight();
        // The mouse button is up again before clickCell runs.
        waitRelease(screenWindow);
        clickCell(cell.column, firstRow_ + cell.row);
        return;
    }
    // A press off the cells may come before the tick that finds the pointer gone from them, and
    // the words or the question it brings up stop the ticks: the frame is taken away first.
    clearHighlight();
    if (code == kEntryDecideId) {
        decide();
    } else if (code == kEntryCommentId && commentButton_ != nullptr) {
        comment();
    } else if (isRowScrollCode(code)) {
        syncScroll();
    } else if (code != kScrollPressEnded && code != static_cast<std::uint32_t>(kEventHandled)) {
        dragWindow();
    }
}

int EntryRowsWindow::onRightButton(EventRecord&) {
    clearHighlight();
    confirmByRightButton();
    return 1;
}

void EntryRowsWindow::onTick(EventRecord& event) {
    PopupWindow::onTick(event);
    if ((flags & kWindowActive) == 0 || !isWindowOpen()) return;
    const EntryCell cell = cellAt(Point{event.x, event.y});
    const bool isCell = cell.column < 3 && cell.row < count_;
    const Point p =
        isCell ? Point{static_cast<std::int32_t>(cell.column), static_cast<std::int32_t>(cell.row)} : kNoCell;
    // The frame is redrawn only when the cell changes. repaintRows resets highlightCell_, so the
    // next tick frames the cell again even if the mouse has not moved.
    if (samePoint(p, highlightCell_)) return;
    clearHighlight();
    highlightCell_ = p;
    if (!isCell) return;
    const int column = static_cast<int>(cell.column);
    highlightRect_ = {layout_.columnLeft[column],
                      listRect_.y + kEntryRowHeight * static_cast<int>(cell.row) + kCellInset,
                      layout_.columnWidth[column], kCellHeight};
    highlightPixels_.assign(static_cast<std::size_t>(highlightRect_.w * highlightRect_.h), 0);
    beginDraw(*this);
    // The pixels are read before the outline is drawn; the other way round, clearHighlight would
    // restore the frame itself.
    readPixelsIn(highlightRect_, highlightPixels_.data());
    fillRectIn(highlightRect_, kFillOutline, kRasterCopy, kRoyalBlue);
    endDraw(*this);
}

int EntryRowsWindow::onWheel(EventRecord& event) {
    if (dispatchWheel(event) == 0 || scrollBar_ == nullptr) return 0;
    const unsigned lines = wheelScrollLines();
    // All ones is passed on as -1, not as a huge number of lines.
    const std::int64_t signedLines = lines == 0xFFFFFFFFu ? -1 : static_cast<std::int64_t>(lines);
    const std::uint32_t amount = wheelScrollAmount(event.wheelSteps, signedLines, kEntryRowsVisible);
    if (amount == 0) return 0;
    const std::uint32_t from = scrollBar_->scrollBarPosition();
    // Cannot wrap: the bar exists only for more than 15 horses.
    const std::uint32_t last = count_ - kEntryRowsVisible;
    // Negative steps move down the list. With 20 horses, 3 rows down from 4 stops at 5, and 3 rows
    // up from 2 stops at 0 without an unsigned wrap.
    const std::uint32_t to = event.wheelSteps < 0 ? std::min(from + amount, last) : (from > amount ? from - amount : 0);
    if (to == from) return 0;
    scrollBar_->setScrollPosition(to);
    scrollBar_->redraw();
    clearHighlight();
    // Moving the bar does not move the rows; syncScroll reads the new position back and repaints.
    syncScroll();
    return 0;
}

}  // namespace qv
