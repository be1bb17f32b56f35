/*
 * Draws a few 24-pixel rows of a horse's races, scrolls them, frames the row under the pointer and
 * opens the race information on a press. The base panel owns scrolling, framing and input; the two
 * lists supply the background and the text of a row. Entries are handed over as a borrowed key
 * array after the panel is placed, and painting reads that array from the top entry on. Ticks and
 * presses both go through frameRowAt, which keeps one row's pixels in a shared buffer so that the
 * frame can be taken off again.
 */
#include "screens/RaceListPanels.h"

#include <algorithm>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Palette.h"
#include "engine/PictureCache.h"
#include "engine/SurfacePrimitives.h"
#include "engine/TextCanvas.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/RecordTimes.h"
#include "programme/world/ResultHistory.h"
#include "screens/world/WeekRules.h"
#include "ui/InputWaits.h"
#include "ui/ListWindow.h"
#include "ui/views/GradeUnderline.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kPanelFlags = 0x8000;
constexpr PictureId kRestFarmBackground = pic::PlannedRacesPanel;
constexpr PictureId kMainRecordBackground = pic::MainRacesRunPanel;
constexpr PictureId kOtherRecordBackground = pic::OtherRacesRunPanel;
// Text sits 4 pixels below its row's top: with rows starting at 24 the first line is at 28 and the
// second at 52, the same heights RestFarmList::paintEmpty uses.
constexpr int kTextOffset = 4;

bool isRaceListThumbCode(std::uint32_t code) { return code == kScrollThumbVertical || code == kScrollThumbSpare; }

}  // namespace

// The row area's height has to stay rows times 24 (4 rows give 96, 5 give 120), since rowRect and
// frameRowAt both count in that height.
const RaceListLayout kRestFarmListLayout = {241, {312, 200, 472, 120}, 4, {0, 24, 448, 96}, {449, 0, 24, 120}, 5};
const RaceListLayout kRaceRecordListLayout = {242, {112, 352, 672, 144}, 5, {0, 24, 648, 120}, {649, 0, 24, 144}, 4};

// The 100 added first keeps the unsigned subtraction from wrapping when the current year is small.
// Year 2003 and 5 years ago: 2003 + 100 - 5 = 2098, giving 98.
std::uint32_t raceRecordYear(std::uint32_t yearsAgo) { return (currentYearMod10000() + 100 - yearsAgo % 100) % 100; }

// ---- The panel ----

RaceListPanel::RaceListPanel(const RaceListLayout& layout) : layout_(layout), bar_(std::make_unique<ScrollBar>()) {}

RaceListPanel::~RaceListPanel() {
    // The bar is registered as a child by raw pointer, so it is taken out before bar_ destroys it.
    detachBar();
    if (isWindowOpen()) hide();
}

void RaceListPanel::placePanel(plat::WindowHandle screen) {
    horse_ = kNoHorse;
    keys_ = nullptr;
    count_ = 0;
    top_ = 0;
    highlighted_ = -1;
    placeWindowRect(screen, layout_.windowId, kPanelFlags, layout_.rect);
    // Room for exactly one row, as only one is framed at a time: 448 * 24 = 10752 pixels for the
    // plan.
    saved_.assign(static_cast<std::size_t>(layout_.rowArea.w * kRaceListRowHeight), 0);
}

void RaceListPanel::attachBar() {
    if (barAttached_) return;
    addChild(bar_.get());
    bar_->placeScrollBar(layout_.bar);
    bar_->setScrollMinimum(0);
    bar_->setScrollPage(layout_.rows);
    bar_->useStandardArrowImages();
    barAttached_ = true;
}

void RaceListPanel::detachBar() {
    if (!barAttached_) return;
    removeChild(bar_.get());
    barAttached_ = false;
}

void RaceListPanel::setEntries(std::uint32_t horse, const RaceKey* keys, std::uint32_t count) {
    // A null array counts as empty whatever count says, so paintRows never indexes it.
    if (keys == nullptr) count = 0;
    if (count > layout_.rows) {
        attachBar();
    } else {
        detachBar();
    }
    horse_ = horse;
    keys_ = keys;
    count_ = count;
    top_ = 0;
    highlighted_ = -1;
    bar_->setScrollPosition(0);
    // The maximum is the entry count, not the last top row; scrollBy and scrollByWheel clamp the
    // top themselves to count less the visible rows.
    bar_->setScrollMaximum(count);
    // clearEntries gives the buffer up, so a panel filled again after it needs a new one before a
    // row can be framed.
    if (saved_.empty()) saved_.assign(static_cast<std::size_t>(layout_.rowArea.w * kRaceListRowHeight), 0);
}

void RaceListPanel::clearEntries() {
    detachBar();
    horse_ = kNoHorse;
    keys_ = nullptr;
    count_ = 0;
    top_ = 0;
    highlighted_ = -1;
    bar_->setScrollPosition(0);
    bar_->setScrollMaximum(0);
    // An empty buffer also switches framing off: onTick and onEvent both test for it before they
    // reach highlight.
    saved_.clear();
    saved_.shrink_to_fit();
}

void RaceListPanel::moveTo(std::uint32_t top) {
    top_ = top;
    bar_->setScrollPosition(top);
    // While the panel is hidden only the position changes; the next paint draws from the new top.
    if (!isWindowShown()) return;
    beginDraw(*this);
    paintRows();
    // The background picture runs under the bar: the bar comes back over it.
    if (barAttached_) bar_->redraw();
    endDraw(*this);
}

bool RaceListPanel::scrollBy(std::uint32_t code) {
    const std::uint32_t page = layout_.rows;
    // The highest top row that still fills the panel: 10 entries in 4 rows give 6, so a page down
    // from 4 stops at 6 and not at 8. A list that fits gives 0.
    const std::uint32_t last = count_ > page ? count_ - page : 0;
    std::uint32_t top = top_;
    switch (code) {
        case kScrollLineUp: top = top_ > 0 ? top_ - 1 : 0; break;
        case kScrollLineDown: top = top_ + page < count_ ? top_ + 1 : top_; break;
        case kScrollPageUp: top = top_ > page ? top_ - page : 0; break;
        case kScrollPageDown: top = std::min(top_ + page, last); break;
        default:
            // Codes that are neither a step, a page nor the thumb, such as the end of a press,
            // leave the list alone.
            if (!isRaceListThumbCode(code)) return false;
            top = std::min(bar_->scrollBarPosition(), last);
            break;
    }
    if (top == top_) return false;
    // The frame comes off before the rows move: the saved pixels show the old row, and putting
    // them back later would paint it over the new one.
    unhighlight();
    moveTo(top);
    return true;
}

bool RaceListPanel::scrollByWheel(int steps, std::int64_t lines) {
    const std::uint32_t page = layout_.rows;
    if (count_ < page || steps == 0) return false;
    const std::uint32_t amount = wheelScrollAmount(steps, lines, page);
    if (amount == 0) return false;
    const std::uint32_t last = count_ > page ? count_ - page : 0;
    // Negative steps go down the list. The upward case compares before subtracting because the
    // values are unsigned: top 2 less 3 would wrap instead of stopping at 0.
    const std::uint32_t top = steps < 0 ? std::min(top_ + amount, last) : (top_ > amount ? top_ - amount : 0);
    // The frame goes with the rows it was drawn on.
    unhighlight();
    if (top == top_) return false;
    moveTo(top);
    return true;
}

Rect RaceListPanel::rowRect(std::int32_t row) const {
    return {layout_.rowArea.x, layout_.rowArea.y + row * kRaceListRowHeight, layout_.rowArea.w, kRaceListRowHeight};
}

// The row's pixels are read before the frame is drawn over them, so the buffer holds the plain
// row. The frame is two nested outlines one pixel thick, for the plan 448 by 24 and inside it 446
// by 22. Callers take off an earlier frame first, as the buffer is overwritten here.
void RaceListPanel::highlight(std::int32_t row) {
    const Rect r = rowRect(row);
    beginDraw(*this);
    readPixelsIn(r, saved_.data());
    for (int inset = 0; inset < 2; ++inset) {
        const Rect f{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
        fillRect(f.x, f.y, f.w, 1, kFillSolid, kRasterCopy, kRoyalBlue);
        fillRect(f.x, f.y + f.h - 1, f.w, 1, kFillSolid, kRasterCopy, kRoyalBlue);
        fillRect(f.x, f.y, 1, f.h, kFillSolid, kRasterCopy, kRoyalBlue);
        fillRect(f.x + f.w - 1, f.y, 1, f.h, kFillSolid, kRasterCopy, kRoyalBlue);
    }
    endDraw(*this);
    highlighted_ = row;
}

void RaceListPanel::unhighlight() {
    if (highlighted_ < 0) return;
    // With the window hidden or the buffer released there is nothing to restore, and the row is
    // merely forgotten.
    if (isWindowShown() && !saved_.empty()) {
        beginDraw(*this);
        drawPixelsIn(rowRect(highlighted_), kRasterCopy, saved_.data());
        endDraw(*this);
    }
    highlighted_ = -1;
}

bool RaceListPanel::isEntryClickable(RaceKey) const { return true; }

void RaceListPanel::paintRows() {
    paintBackground();
    setTextColour(4, 0, 0);
    if (count_ == 0) {
        paintEmpty();
        return;
    }
    // The second condition ends the loop at the last entry, so a short list leaves its lower rows
    // as bare background.
    for (std::uint32_t i = 0; i < layout_.rows && top_ + i < count_; ++i) {
        paintEntry(keys_[top_ + i], layout_.rowArea.y + kTextOffset + static_cast<int>(i) * kRaceListRowHeight);
    }
}

void RaceListPanel::paint() {
    // A full repaint wipes the frame and makes the saved pixels stale, so the row is forgotten
    // without restoring them; the next tick can frame it anew.
    highlighted_ = -1;
    paintRows();
}

void RaceListPanel::frameRowAt(Point p) {
    std::int32_t row = -1;
    if (isPointInRect(p, layout_.rowArea)) {
        // For the plan, y 70 gives (70 - 24) / 24 = row 1. A row past the entries, or one the list
        // does not let be clicked, becomes -1 and only removes the old frame.
        row = (p.y - layout_.rowArea.y) / kRaceListRowHeight;
        if (row >= static_cast<std::int32_t>(layout_.rows) || top_ + static_cast<std::uint32_t>(row) >= count_ ||
            !isEntryClickable(keys_[top_ + static_cast<std::uint32_t>(row)])) {
            row = -1;
        }
    }
    // A pointer resting on the same row causes no drawing, although this runs on each tick.
    if (row == highlighted_) return;
    unhighlight();
    if (row >= 0) highlight(row);
}

void RaceListPanel::onTick(EventRecord& event) {
    Window::onTick(event);
    // While the race information it opened is up, the rows under it stay as they are: a frame
    // drawn now would show through that window.
    if (count_ == 0 || saved_.empty() || showingRaceInfo_ || !isWindowShown()) return;
    // The tick's point is made relative to the panel here, while onEvent passes its point on as it
    // stands.
    frameRowAt(Point{event.x - position.x, event.y - position.y});
}

int RaceListPanel::onWheel(EventRecord& event) {
    // Over the rows or over the bar: anywhere on the panel.
    if (dispatchWheel(event) == 0) return 0;
    const unsigned lines = wheelScrollLines();
    // The all-ones line count is passed as -1, since widening it would turn it into 4294967295
    // lines. The wheel counts as handled even when the list could not move.
    scrollByWheel(event.wheelSteps, lines == 0xFFFFFFFFu ? -1 : static_cast<std::int64_t>(lines));
    return 1;
}

void RaceListPanel::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    const auto code = static_cast<std::uint32_t>(event.code) & 0xFFFF;
    if (code >= kScrollLineUp && code <= kScrollPressEnded) {
        // A step that moved the rows drew the bar with them.
        if (scrollBy(code)) event.code = kEventHandled;
        return;
    }
    // Only a press on the rows themselves: the end of a press on the bar opens nothing. The
    // row under the press is framed first, as a tick may not have come since the pointer
    // reached it.
    if (event.code != id || count_ == 0 || saved_.empty()) return;
    frameRowAt(Point{event.x, event.y});
    if (highlighted_ < 0) return;
    // The key is copied while highlighted_ still names the row, because unhighlight sets it to -1.
    const RaceKey key = keys_[top_ + static_cast<std::uint32_t>(highlighted_)];
    waitRelease(screenWindow);
    unhighlight();
    showingRaceInfo_ = true;
    showRaceInfo(key, layout_.infoMode, horse_);
    showingRaceInfo_ = false;
}

// ---- The plan ----

RestFarmList::RestFarmList() : RaceListPanel(kRestFarmListLayout) {}

// A row without a valid race key gets no frame, and onEvent therefore opens nothing for it.
bool RestFarmList::isEntryClickable(RaceKey key) const { return isValidRaceKey(key); }

void RestFarmList::paintBackground() {
    drawCachedPicture(mainPictureCache, kRestFarmBackground, 0, 0, kRasterCopy, *this);
}

void RestFarmList::paintEmpty() {
    if (isHorseResting(horse_)) {
        printAt(200, 28, "放牧（%s）"_sj, horseLayoffReasonName(horse_));
        printAt(200, 52, "%s", breederShortName(horseRestFarm(horse_)));
    } else {
        printAt(192, 28, "未定"_sj);
    }
}

void RestFarmList::paintEntry(RaceKey key, int y) {
    // A rest entry stands for no race, so it is written and left before the race lookups below.
    if (isPastureRestKey(key)) {
        printAt(212, y, "放     牧"_sj);
        return;
    }
    // A key without a day shows a dash for both day and race number. The key's month, week and
    // number count from 0, hence the + 1.
    const bool dayless = isDaylessRaceKey(key);
    printAt(4, y, "%y %y %s %s", key.month() + 1, key.week() + 1, dayless ? "－"_sj.c_str() : dayNameOfRaceKey(key),
            dayless ? "－"_sj.c_str() : fullWidthDigitText(key.number() + 1));
    printTextFitted(100, y, trackName(raceKeyTrack(key)), 11);
    const RaceId race = raceOfKey(key);
    drawGradeUnderline(*this, race, 196, y);
    drawRaceName(*this, 196, y, race, 14);
    printAt(316, y, "%s %s%4d %s", raceClassShortName(race), raceSurfaceName(race), raceDistance(race),
            raceWeightRuleShortName(race));
}

// ---- The record ----

HorseRaceRecordList::HorseRaceRecordList() : RaceListPanel(kRaceRecordListLayout) {}

void HorseRaceRecordList::paintBackground() {
    drawCachedPicture(mainPictureCache, isMainHorseId(horse_) ? kMainRecordBackground : kOtherRecordBackground, 0, 0,
                      kRasterCopy, *this);
}

void HorseRaceRecordList::paintEntry(RaceKey key, int y) {
    const std::uint32_t age = horseAge(horse_);
    // The key's year is the horse's age at the race, so a horse now 5 with a key year of 3 ran 2
    // years ago. A key year above the present age gives 0 instead of wrapping. The result lookups
    // below need this distance besides the key.
    const std::uint32_t yearsAgo = age > key.year() ? age - key.year() : 0;
    const std::uint32_t place = resultPlaceOf(key, horse_, yearsAgo);
    const RaceId race = raceOfKey(key);
    printAt(4, y, "%02d %y %s", raceRecordYear(yearsAgo), key.month() + 1, fullWidthDigitText(key.week() + 1));
    printTextFitted(76, y, trackName(raceKeyTrack(key)), 11);
    drawGradeUnderline(*this, race, 172, y);
    drawRaceName(*this, 172, y, race, 14);
    printAt(292, y, "%y %y", resultRunnerCount(key, yearsAgo), resultPopularityAt(key, place, yearsAgo) + 1);
    // Only the place is drawn in its own colour; the text colour is set back at once for the rest
    // of the row. Place and popularity count from 0, so 1 is added for show.
    setTextColour(4, placeColour(place), 0);
    printAt(340, y, "%y", place + 1);
    setTextColour(4, 0, 0);
    std::uint8_t time[3] = {};
    splitRecordTime(resultTimeAt(key, place, yearsAgo), time);
    printAt(364, y, "%s %s%4d %01d.%02d.%d %y", goingShortName(resultGoing(key, yearsAgo)), raceSurfaceName(race),
            raceDistance(race), time[0], time[1], time[2], resultWeightCarriedAt(key, place, yearsAgo));
    printAt(528, y, "%d", resultBodyWeightAt(key, place, yearsAgo));
    printTextFitted(564, y, jockeyName(resultJockeyAt(key, place, yearsAgo)), 10);
}

}  // namespace qv
