/*
 * Shows the racing calendar as an 800 x 512 modal window with three pages and hands back the key
 * of the race the player picks. Opening builds the buttons and one pool of cells that the pages
 * share; drawing a page lays cells over its races, and keyOfCell turns a cell's number back into a
 * race key. Clicks and keys both end in handleCode, which either changes month_, week_ or page_
 * and redraws, or opens the clicked race. chooseRaceInSchedule runs the whole cycle: open, modal
 * loop, hide, result.
 */
#include "programme/RaceSchedule.h"

#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/GroupPictureFile.h"
#include "engine/ProcessStart.h"
#include "engine/SurfacePrimitives.h"
#include "game/world/GameState.h"
#include "platform/Messages.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceEligibility.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/views/GradeUnderline.h"
#include "versus/Services.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/IdTests.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr RaceId kOverseasCupRace = race_id::OverseasCup;
constexpr FindFlags kLocalRaceArea = 1u << 25;
// Printed as text to switch the shading of a barred horse's race line; each line ends by printing
// the off string, so the next one starts unshaded.
constexpr const char* kShadingOn = "\x1bN1";
constexpr const char* kShadingOff = "\x1bN0";

struct PageButton {
    PictureId normal, pressed;
};
// Indexed by page_, like kPageButtons, so both tables must keep the order of the page cases in
// redrawPage and keyOfCell.
constexpr HelpContext kPageHelp[3] = {HelpContext::ScheduleCentral, HelpContext::ScheduleLocal,
                                      HelpContext::ScheduleOverseas};
constexpr PageButton kPageButtons[3] = {{pic::CentralRacesButton, pic::CentralRacesButtonPressed},
                                        {pic::LocalRacesButton, pic::LocalRacesButtonPressed},
                                        {pic::OverseasRacesButton, pic::OverseasRacesButtonPressed}};

}  // namespace

// Returns the number of keys kept and fills the rest of out with kNoRaceKey. At least the last
// entry stays kNoRaceKey, so readers can stop at the first invalid key: with a capacity of 10 at
// most 9 races are kept. A capacity of 0 writes nothing.
std::uint32_t listLocalRaceKeys(RaceKey* out, std::uint32_t capacity) {
    // The finder writes every local race of the calendar; the window keeps the first that fit.
    RaceKey found[48 * 4 + 1];
    // The finder is given no capacity, so found has to be large enough for everything it can
    // write.
    const std::uint32_t n = findRacesByFlags(kLocalRaceArea, found);
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < n && kept + 1 < capacity; ++i) out[kept++] = found[i];
    for (std::uint32_t i = kept; i < capacity; ++i) out[i] = kNoRaceKey;
    return kept;
}

RaceScheduleWindow::~RaceScheduleWindow() { hide(); }

// Does nothing when the window is already open, which keeps the existing controls from being
// replaced and lost. If either the month or the week is out of range, both go back to 0. A
// versusChoice other than 0 makes a click on a race ask for confirmation instead of showing the
// race information.
void RaceScheduleWindow::openRaceSchedule(std::uint32_t horse, std::uint32_t month, std::uint32_t week,
                                          std::uint32_t versusChoice) {
    if (isWindowOpen()) return;
    if (month > 11 || week > 3) {
        month = 0;
        week = 0;
    }
    month_ = month;
    week_ = week;
    page_ = 0;
    horse_ = horse;
    versusChoice_ = versusChoice;
    hoveredCell_ = -1;
    listLocalRaceKeys(localRaceKeys_.data(), kLocalKeyCount);
    placePopup(mainWindowHandle(), kWindowId, 0, 0, 800, 512);
    closeButton_ = new PushButton(kCloseId, 728, 472, 56, 24, pic::CloseButton, pic::CloseButtonPressed, kNoPicture, 0);
    previousWeekButton_ = new PushButton(kPreviousWeekId, 688, 16, 48, 24, pic::PreviousWeekButton,
                                         pic::PreviousWeekButtonPressed, kNoPicture, 0);
    nextWeekButton_ =
        new PushButton(kNextWeekId, 736, 16, 48, 24, pic::NextWeekButton, pic::NextWeekButtonPressed, kNoPicture, 0);
    addChild(closeButton_);
    addChild(previousWeekButton_);
    addChild(nextWeekButton_);
    for (std::uint32_t i = 0; i < weekButtons_.size(); ++i) {
        weekButtons_[i] =
            new PictureRadioButton(static_cast<std::uint16_t>(kFirstWeekId + i), 736, 352 + 24 * static_cast<int>(i),
                                   48, 24, pic::WeekButtons + i, pic::WeekButtonsPressed + i, kNoPicture, 0);
        addChild(weekButtons_[i]);
    }
    for (std::uint32_t i = 0; i < pageButtons_.size(); ++i) {
        pageButtons_[i] =
            new PictureRadioButton(static_cast<std::uint16_t>(kFirstPageId + i), 536 + 48 * static_cast<int>(i), 16, 48,
                                   24, kPageButtons[i].normal, kPageButtons[i].pressed, kNoPicture, 0);
        addChild(pageButtons_[i]);
    }
    for (std::uint32_t i = 0; i < monthButtons_.size(); ++i) {
        monthButtons_[i] =
            new PictureRadioButton(static_cast<std::uint16_t>(kFirstMonthId + i), 736, 56 + 24 * static_cast<int>(i),
                                   48, 24, pic::MonthButtons + i, pic::MonthButtonsPressed + i, kNoPicture, 0);
        addChild(monthButtons_[i]);
    }
    // The cells start without an area and are not yet children of the window; the page drawing
    // places and adds the ones it uses through addCell.
    for (std::uint32_t i = 0; i < kCellCount; ++i) {
        cells_[i] = new Control(static_cast<std::uint16_t>(kFirstCellId + i), 0, 0, 0, 0);
        cellShown_[i] = false;
    }
    pressDateButtons();
    pageButtons_[0]->setPressed(1);
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

// Undoes openRaceSchedule and may be called repeatedly, since a closed window returns at once. The
// saved hover pixels are dropped without being drawn back, as the window is going away.
void RaceScheduleWindow::hide() {
    if (!isWindowOpen()) return;
    hoverSave_.clear();
    hoveredCell_ = -1;
    hidePopup();
    // The control leaves the window's child list before it is deleted, so the list never holds a
    // dangling pointer; the null afterwards is what areWeekButtonsShown relies on.
    auto drop = [this](auto*& control) {
        removeChild(control);
        delete control;
        control = nullptr;
    };
    drop(closeButton_);
    drop(previousWeekButton_);
    drop(nextWeekButton_);
    for (auto*& b : weekButtons_) drop(b);
    for (auto*& b : pageButtons_) drop(b);
    for (auto*& b : monthButtons_) drop(b);
    for (std::uint32_t i = 0; i < kCellCount; ++i) {
        // Only cells that the current page laid out are children; the others are just deleted.
        if (cellShown_[i]) removeChild(cells_[i]);
        cellShown_[i] = false;
        delete cells_[i];
        cells_[i] = nullptr;
    }
    if (helpPushed_) {
        popHelpContext();
        helpPushed_ = false;
    }
}

// The inverse of the cell numbering in the page drawings, and it must change together with them.
// On page 0 the cell is area * 14 + day * 7 + number: cell 24 gives day (24 / 7) % 2 = 1, area 24
// / 14 = 1 and number 24 % 7 = 3. On page 2 it is (area - 3) * 14 + number, so cell 17 is area 4,
// number 3. Page 1 looks the key up in the list made at opening.
RaceKey RaceScheduleWindow::keyOfCell(std::uint32_t index) const {
    if (index >= kCellCount) return kNoRaceKey;
    switch (page_) {
        case 0: return makeRaceKey(month_, week_, (index / 7) % 2, index / 14, index % 7, 0);
        case 1: return index < kLocalKeyCount ? localRaceKeys_[index] : kNoRaceKey;
        default: return makeRaceKey(month_, week_, 0, index / 14 + 3, index % 14, 0);
    }
}

// One button answers for all, because showDateButtons switches them together. Before opening and
// after hide the pointer is null and the answer is false.
bool RaceScheduleWindow::areWeekButtonsShown() const {
    return previousWeekButton_ != nullptr && previousWeekButton_->isControlVisible();
}

void RaceScheduleWindow::paint() {
    drawPanel(*this, 0, 0, 800, 512, kStandardPanelTheme);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    redrawPage();
}

// Swaps the help context when the page changes instead of stacking another: going from page 0 to
// page 1 pops ScheduleCentral and pushes ScheduleLocal. helpPushed_ tells a context pushed by this
// window from an equal one that was already current, so hide pops only what was pushed here.
void RaceScheduleWindow::makeHelpContextCurrent() {
    const HelpContext wanted = kPageHelp[page_];
    const HelpContext current = currentHelpContext();
    if (current == wanted && helpPushed_) return;
    if (helpPushed_ && isHelpContextOf(current, kPageHelp)) popHelpContext();
    pushHelpContext(wanted);
    helpPushed_ = true;
}

// Takes every cell off the window so that the page about to be drawn starts with none. Otherwise
// cells of the previous page would keep reacting at places where the new page has no race.
void RaceScheduleWindow::layCells() {
    for (std::uint32_t i = 0; i < kCellCount; ++i) {
        if (cellShown_[i]) removeChild(cells_[i]);
        cellShown_[i] = false;
    }
}

// Gives a cell its area and makes it a child of the window. A cell already shown is left as it is,
// so it cannot be added twice; layCells has to run before it can be moved.
void RaceScheduleWindow::addCell(std::uint32_t i, int x, int y, int w, int h) {
    if (i >= kCellCount || cellShown_[i]) return;
    cells_[i]->area = Rect{x, y, w, h};
    addChild(cells_[i]);
    cellShown_[i] = true;
}

void RaceScheduleWindow::redrawPage() {
    // Must come before the cells are laid out again, because the saved pixels go back to the
    // hovered cell's present area. The page picture drawn afterwards covers whatever this
    // restores.
    clearHover();
    layCells();
    makeHelpContextCurrent();
    switch (page_) {
        case 0: drawPage0(); break;
        case 1: drawPage1(); break;
        default: drawPage2(); break;
    }
    // This is the game's current date, not the month_ and week_ being looked at; the versus choice
    // goes without it. Year, month and week count from 0, hence the + 1.
    if (versusChoice_ == 0) {
        setTextColour(kRasterTransparent, 0, 0);
        printAt(16, 16, "%u年目%y月%y週"_sj.c_str(), currentYear() + 1, currentMonth() + 1, currentWeek() + 1);
    }
    for (std::uint32_t i = 0; i < pageButtons_.size(); ++i) {
        pageButtons_[i]->setPressed(i == page_ ? 1 : 0);
        pageButtons_[i]->redraw();
    }
    closeButton_->setPressed(0);
    closeButton_->redraw();
    // The page drawing above has already set the visibility of the date buttons, so the hidden
    // ones are passed over here.
    for (auto* b : {previousWeekButton_, nextWeekButton_}) {
        if (b->isControlVisible()) b->redraw();
    }
    for (auto* b : weekButtons_) {
        if (b->isControlVisible()) b->redraw();
    }
    for (auto* b : monthButtons_) {
        if (b->isControlVisible()) b->redraw();
    }
}

void RaceScheduleWindow::showDateButtons(bool shown) {
    const int flag = shown ? 1 : 0;
    previousWeekButton_->setControlVisible(flag);
    nextWeekButton_->setControlVisible(flag);
    for (auto* b : weekButtons_) b->setControlVisible(flag);
    for (auto* b : monthButtons_) b->setControlVisible(flag);
}

void RaceScheduleWindow::pressDateButtons() {
    for (std::uint32_t i = 0; i < weekButtons_.size(); ++i) weekButtons_[i]->setPressed(i == week_ ? 1 : 0);
    for (std::uint32_t i = 0; i < monthButtons_.size(); ++i) monthButtons_[i]->setPressed(i == month_ ? 1 : 0);
}

// Prints one race for pages 0 and 2, shaded when a valid horse was given and it cannot enter.
// Without a valid horse no race is shaded.
void RaceScheduleWindow::drawRaceLine(int x, int y, RaceId race, RaceKey key, bool overseas) {
    const bool barred = isValidHorseId(horse_) && canEnterRace(key, horse_) == 0;
    if (barred) printText(x, y, kShadingOn, 255);
    setTextColour(kRasterTransparent, raceGradeColour(race), 0);
    drawRaceName(*this, x, y, race, 14);
    // The last column is the track's country for an overseas race. Otherwise it is the mark of the
    // sex condition, or the entry kind's mark when the race has no sex condition.
    const char* last = overseas ? countryShortName(trackCountry(raceTrackId(race)))
                       : raceSexCondition(race) != 0 ? raceSexConditionMark(race)
                                                      : raceEntryKindMarkOf(race);
    printAt(x + 120, y, overseas ? "%-4s %-4s %-2s%-2s%-4u %-2s %s" : "%-4s %-4s %-2s%-2s%-4u %-2s %-2s",
            raceAgeConditionShortName(race), raceClassShortName(race), raceWeightRuleMark(race),
            raceSurfaceName(race), raceDistance(race), raceMixedLabel(race), last);
    printText(x + 120, y, kShadingOff, 255);
    setTextColour(kRasterTransparent, kNearBlack, 0);
}

// Draws areas 0 to 2 as three blocks 150 pixels apart, with seven rows of 20 pixels and the two
// days side by side, 320 pixels apart. Area 1, day 1, number 3 becomes cell 24 at x 400, y 56 +
// 150 + 60 = 266. An area without races in the week is skipped and gets no cells.
void RaceScheduleWindow::drawPage0() {
    const bool local = weekHasRaces(2, month_, week_);
    mainWindowGroup.drawGroupPicture(local ? pic::mainwin::CentralScheduleWithLocal : pic::mainwin::CentralSchedule, 0,
                                     0, kRasterCopy, *this);
    showDateButtons(true);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    for (int d = 0; d < 2; ++d) {
        printAt(40 + 360 * d, 34, "%y月%y週・%s曜日"_sj.c_str(), month_ + 1, week_ + 1, raceDayName(d));
    }
    for (std::uint32_t v = 0; v < 3; ++v) {
        if (!weekHasRaces(v, month_, week_)) continue;
        const int vy = 150 * static_cast<int>(v);
        selectFont(0);
        printText(16, 96 + vy, trackName(raceTrackAt(v, month_, week_, 0, 0)), 255);
        restoreFont();
        for (std::uint32_t n = 0; n < 7; ++n) {
            const int y = 58 + vy + 20 * static_cast<int>(n);
            setTextColour(kRasterTransparent, kNearBlack, 0);
            printAt(44, y, "%yＲ"_sj.c_str(), n + 1);
            for (std::uint32_t d = 0; d < 2; ++d) {
                const std::uint32_t cell = v * 14 + d * 7 + n;
                addCell(cell, 80 + 320 * static_cast<int>(d), 56 + vy + 20 * static_cast<int>(n), 320, 20);
                const RaceId race = raceOpenAt(v, month_, week_, d, n);
                if (isValidRaceId(race)) drawRaceLine(84 + 320 * static_cast<int>(d), y, race, keyOfCell(cell), false);
            }
        }
    }
}

// Lists the local races of the whole calendar, 17 to a column, so month_ and week_ play no part
// and the date buttons are hidden. Entry 20 lands in column 1, row 3, with its cell at x 408, y
// 128.
void RaceScheduleWindow::drawPage1() {
    mainWindowGroup.drawGroupPicture(pic::mainwin::RaceSchedule, 0, 0, kRasterCopy, *this);
    showDateButtons(false);
    for (std::uint32_t i = 0; i < kLocalKeyCount - 1; ++i) {
        const RaceKey key = localRaceKeys_[i];
        // listLocalRaceKeys packs the valid keys at the front, so the first invalid one ends the
        // list.
        if (!isValidRaceKey(key)) break;
        const int col = static_cast<int>(i / 17);
        const int row = static_cast<int>(i % 17);
        addCell(i, 16 + 392 * col, 56 + 24 * row, 376, 24);
        const int x = 392 * col;
        const int y = 60 + 24 * row;
        const RaceId race = raceOfKey(key);
        const bool barred = isValidHorseId(horse_) && canEnterRace(key, horse_) == 0;
        if (barred) printText(x, y, kShadingOn, 255);
        setTextColour(kRasterTransparent, raceGradeColour(race), 0);
        drawRaceName(*this, x + 76, y, race, 14);
        setTextColour(kRasterTransparent, kNearBlack, 0);
        printText(x + 228, y, raceSexConditionMark(race), 255);
        // Between the class and the distance, clear of the distance's first digit.
        printText(x + 284, y, "ダ"_sj.c_str(), 255);
        // The wide gap after the date leaves room for the race name already drawn at x + 76. The
        // date and the track come from the row's own key, as each row may belong to a different
        // week.
        printAt(x + 20, y, "%y／%y                %-4s   %-4s  %-4u %-6s"_sj.c_str(), key.month() + 1, key.week() + 1,
                raceAgeConditionShortName(race), raceClassShortName(race), raceDistance(race),
                trackName(raceTrackAt(5, key.month(), key.week(), 0, 0)));
        printText(x + 20, y, kShadingOff, 255);
    }
}

// Draws areas 3 and 4 side by side, 14 rows each. An empty number leaves its row blank and gets no
// cell, while later races keep their rows: area 4, number 3 is cell 17 at x 376, y 144.
void RaceScheduleWindow::drawPage2() {
    const bool cupWeek = race_key::OverseasCup.month() == month_ && race_key::OverseasCup.week() == week_;
    mainWindowGroup.drawGroupPicture(cupWeek ? pic::mainwin::OverseasScheduleWithCup : pic::mainwin::OverseasSchedule,
                                     0, 0, kRasterCopy, *this);
    showDateButtons(true);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    printAt(16, 48, "米国・%y月%y週"_sj.c_str(), month_ + 1, week_ + 1);
    printAt(376, 48, "欧州・%y月%y週"_sj.c_str(), month_ + 1, week_ + 1);
    if (cupWeek) printAt(16, 432, "ドバイ・%y月%y週"_sj.c_str(), month_ + 1, week_ + 1);
    for (std::uint32_t a = 0; a < 2; ++a) {
        for (std::uint32_t n = 0; n < 14; ++n) {
            const RaceId race = raceOpenAt(a + 3, month_, week_, 0, n);
            if (!isValidRaceId(race)) continue;
            const std::uint32_t cell = a * 14 + n;
            int x = 20 + 360 * static_cast<int>(a);
            int y = 76 + 24 * static_cast<int>(n);
            // The cup race is drawn under its own heading at the bottom left instead of in its
            // row. Its cell number stays the same, so keyOfCell still finds the right race.
            if (race == kOverseasCupRace) {
                addCell(cell, 16, 457, 352, 24);
                x = 20;
                y = 461;
            } else {
                addCell(cell, 16 + 360 * static_cast<int>(a), 72 + 24 * static_cast<int>(n), 336, 24);
            }
            drawRaceLine(x, y, race, keyOfCell(cell), true);
        }
    }
}

// Puts back the pixels under the hover frame and forgets the hovered cell. The cell's area must
// still be the one the pixels were read from, as it gives the size of the saved block. With
// nothing hovered it draws nothing.
void RaceScheduleWindow::clearHover() {
    if (hoveredCell_ >= 0 && !hoverSave_.empty() && isWindowOpen()) {
        beginDraw(*this);
        drawPixelsIn(cells_[static_cast<std::uint32_t>(hoveredCell_)]->area, kRasterCopy, hoverSave_.data());
        endDraw(*this);
    }
    hoverSave_.clear();
    hoveredCell_ = -1;
}

void RaceScheduleWindow::onTick(EventRecord& event) {
    PopupWindow::onTick(event);
    if ((flags & kWindowActive) == 0 || !isWindowOpen()) return;
    const Point p{event.x, event.y};
    std::int32_t found = -1;
    for (std::uint32_t i = 0; i < kCellCount; ++i) {
        if (cellShown_[i] && isPointInRect(p, cells_[i]->area)) {
            found = static_cast<std::int32_t>(i);
            break;
        }
    }
    // While the pointer stays in one cell nothing is read again; a second read would save the
    // frame itself as the background.
    if (found == hoveredCell_) return;
    clearHover();
    hoveredCell_ = found;
    if (found < 0) return;
    const Rect r = cells_[static_cast<std::uint32_t>(found)]->area;
    // One entry per pixel, 320 * 20 = 6400 for a cell of page 0. The pixels have to be read before
    // the two nested outlines are drawn over them.
    hoverSave_.assign(static_cast<std::size_t>(r.w * r.h), 0);
    beginDraw(*this);
    readPixelsIn(r, hoverSave_.data());
    fillRectIn(r, kFillOutline, kRasterCopy, kDarkGreen);
    fillRectIn(Rect{r.x + 1, r.y + 1, r.w - 2, r.h - 2}, kFillOutline, kRasterCopy, kDarkGreen);
    endDraw(*this);
}

int RaceScheduleWindow::onRightButton(EventRecord&) {
    requestModalExit();
    return 1;
}

// Translates Escape and the left and right arrows into the ids of the matching buttons, so keys
// take the same path as clicks. Returns -1 while the window is inactive, 0 for a key it does not
// use and 1 for a handled one.
int RaceScheduleWindow::onKey(EventRecord& event) {
    if ((flags & kWindowActive) == 0) return -1;
    switch (event.code) {
        case plat::VK_ESCAPE: event.code = kCloseId; break;
        case plat::VK_LEFT: event.code = kPreviousWeekId; break;
        case plat::VK_RIGHT: event.code = kNextWeekId; break;
        default: return 0;
    }
    handleCode(event.code);
    return 1;
}

void RaceScheduleWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    handleCode(event.code);
}

void RaceScheduleWindow::handleCode(int code) {
    if (code >= kFirstCellId && code < kFirstCellId + static_cast<int>(kCellCount)) {
        clearHover();
        const RaceKey key = keyOfCell(static_cast<std::uint32_t>(code - kFirstCellId));
        waitNoInput(mainWindowHandle());
        if (versusChoice_ != 0) {
            if (confirmVersusRace(key) != 0) setModalResult(key.word());
            return;
        }
        // A horse that cannot enter is passed on as kNoHorse with a candidate flag of 0. Without a
        // valid horse_ the race information is only shown and no result is set, so the schedule
        // stays usable for browsing.
        const bool candidate = isValidHorseId(horse_) && canEnterRace(key, horse_) != 0;
        const std::uint32_t shownHorse = candidate ? horse_ : kNoHorse;
        if (showRaceInfo(key, candidate ? 1 : 0, shownHorse) != 0 && isValidHorseId(horse_)) setModalResult(key.word());
        return;
    }
    if (code == kCloseId) {
        requestModalExit();
        return;
    }
    if (code == kPreviousWeekId) {
        // Adding 3 and 11 steps back by one without going below 0. From month 0, week 0 this gives
        // week 3 and month 11; the next-week branch does the reverse. Only a step across the end
        // of a month changes the month.
        week_ = (week_ + 3) % 4;
        if (week_ == 3) month_ = (month_ + 11) % 12;
    } else if (code == kNextWeekId) {
        week_ = (week_ + 1) % 4;
        if (week_ == 0) month_ = (month_ + 1) % 12;
    } else if (code >= kFirstWeekId && code < kFirstWeekId + 4) {
        week_ = static_cast<std::uint32_t>(code - kFirstWeekId);
    } else if (code >= kFirstMonthId && code < kFirstMonthId + 12) {
        month_ = static_cast<std::uint32_t>(code - kFirstMonthId);
    } else if (code >= kFirstPageId && code < kFirstPageId + 3) {
        page_ = static_cast<std::uint32_t>(code - kFirstPageId);
    } else {
        return;
    }
    pressDateButtons();
    if (!isWindowOpen()) return;
    beginDraw(*this);
    redraw();
    endDraw(*this);
}

// Runs the schedule modally and returns the chosen race, or kNoRaceKey when the loop ends with -1.
// The versus choice starts at month 0, week 0 with no horse, so no race is shaded there.
RaceKey chooseRaceInSchedule(std::uint32_t horse, std::uint32_t versusChoice) {
    RaceScheduleWindow window;
    if (versusChoice != 0) {
        window.openRaceSchedule(kNoHorse, 0, 0, 1);
    } else {
        window.openRaceSchedule(horse, currentMonth(), currentWeek(), 0);
    }
    const int result = runModal(mainWindowHandle());
    window.hide();
    // The result is the key's word, as handleCode set it, so narrowing it to 16 bits and
    // rebuilding the key gives back the clicked race.
    return result == -1 ? kNoRaceKey : RaceKey::fromData(static_cast<std::uint16_t>(result));
}

}  // namespace qv
