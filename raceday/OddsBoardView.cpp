// The odds board of the race-day views: the racecourse's display of every bet's odds. The
// cells, their bets and their places are the board's rules (raceday/rules/OddsBoardCells.h);
// here they are drawn, followed by the pointer and clicked.
#include <algorithm>
#include <cstring>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/Screen.h"
#include "engine/SurfacePrimitives.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/RaceDayViews.h"
#include "raceday/TicketWindow.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/world/RaceCard.h"
#include "ui/InputWaits.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"

namespace qv {

using namespace plat::literals;

namespace {

// Paints one of two pages of odds, win, place and bracket pairs or runner pairs, and keeps at most
// one cell outlined with a popup beside it. Each tick turns the pointer position into a cell, and
// a change of cell moves outline and popup together. A click on the board hands the highlighted
// cell's bet to the ticket window. Outline, popup and clicks all read page_ and highlighted_, so
// the highlight has to be cleared before the page changes.
constexpr std::uint16_t kPageButtonId = 768;
constexpr std::uint16_t kBetPopupId = 243;

// Where the odds of each first bracket and each first runner begin, one row per partner.
constexpr Point kBracketColumnTop[8] = {{320, 224}, {432, 224}, {544, 224}, {656, 224},
                                        {656, 368}, {544, 384}, {432, 400}, {320, 416}};
// Runner 7's column starts at y 168, so its pair with runner 15 lands at 168 + 16 * 7 = 280.
// Columns 8 to 14 run back leftwards below the upper ones, each starting 16 lower than the last,
// so that they all end at y 440.
constexpr Point kRunnerColumnTop[15] = {{56, 168},  {144, 168}, {232, 168}, {320, 168}, {408, 168},
                                        {496, 168}, {584, 168}, {672, 168}, {672, 344}, {584, 360},
                                        {496, 376}, {408, 392}, {320, 408}, {232, 424}, {144, 440}};

std::uint32_t oddsFieldSize() { return std::min(raceRunnerCount(), kMaxRunners); }

void printOdds(TextCanvas& canvas, int x, int y, std::uint32_t odds, bool wide) {
    char text[16];
    formatOddsText(odds, wide, text, sizeof text);
    canvas.setTextColour(kRasterCopy, oddsTextColour(odds), kNearBlack);
    canvas.printText(x, y, text, kNoTextLimit);
}

// A low end of 0 forces the high end to 0 as well, so the range is never half filled. The
// separator takes the colour of the low end.
void printPlaceRange(TextCanvas& canvas, std::uint32_t runner) {
    std::uint32_t low = 0, high = 0;
    placeOddsRange(&low, &high, runner);
    if (low == 0) high = 0;
    const int y = 192 + 16 * static_cast<int>(runner);
    printOdds(canvas, 160, y, low, false);
    canvas.setTextColour(kRasterCopy, oddsTextColour(low), kNearBlack);
    canvas.printText(200, y, "～"_sj.c_str(), kNoTextLimit);
    printOdds(canvas, 216, y, high, false);
}

// A bracket can pair with itself, so row 0 is g2 == g1, unlike the runner pairs, where it is the
// next runner. Brackets 2 and 4 print at y 224 + 32 = 256. g1 must not exceed g2, or the row would
// rise above the column's top.
void printBracketPair(TextCanvas& canvas, std::uint32_t g1, std::uint32_t g2) {
    const Point top = kBracketColumnTop[g1];
    printOdds(canvas, top.x, top.y + 16 * static_cast<int>(g2 - g1), bracketPairOdds(g1, g2), true);
}

void printRunnerPair(TextCanvas& canvas, std::uint32_t r1, std::uint32_t r2) {
    const Point top = kRunnerColumnTop[r1];
    printOdds(canvas, top.x, top.y + 16 * static_cast<int>(r2 - r1 - 1), runnerPairOdds(r1, r2), false);
}

// The runners of a bracket in runner order (at most two).
std::uint32_t bracketRunners(std::uint32_t bracket, std::uint32_t out[2]) {
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < oddsFieldSize() && n < 2; ++i) {
        if (runnerGate(i) == bracket) out[n++] = i;
    }
    return n;
}

}  // namespace

// The horses behind the bet of one cell, beside it; it takes no input, so that the board
// below keeps following the pointer.
class OddsBetPopup : public PopupWindow {
public:
    void open(std::uint32_t page, OddsBoardCursor cell);
    void paint() override;
    int onLeftButton(EventRecord&) override { return 0; }
    int onRightButton(EventRecord&) override { return 0; }
    int onWheel(EventRecord&) override { return 0; }

private:
    struct Line {
        std::uint32_t horse;
        int y;
    };
    struct Mark {
        std::uint32_t number;
        int y;
    };
    void addHorse(std::uint32_t runner, int y) {
        lines_[lineCount_++] = Line{programmeRunnerTable().runnerHorse(runner), y};
    }
    void addMark(std::uint32_t number, int y) { marks_[markCount_++] = Mark{number, y}; }

    // Four lines and two marks are the most one bet needs: two brackets of two runners each. The
    // add methods rely on open starting both counts at 0.
    Line lines_[4]{};
    Mark marks_[2]{};
    std::uint32_t lineCount_ = 0;
    std::uint32_t markCount_ = 0;
};

void OddsBetPopup::open(std::uint32_t page, OddsBoardCursor cell) {
    lineCount_ = 0;
    markCount_ = 0;
    const OddsBet bet = oddsCellBet(page, cell);
    std::uint32_t counts[2] = {0, 0};
    if (bet.kind < 2) {
        addMark(bet.first, 8);
        addHorse(bet.first, 8);
    } else if (bet.kind == 3) {
        addMark(bet.first, 8);
        addMark(bet.second, 40);
        addHorse(bet.first, 8);
        addHorse(bet.second, 40);
    } else {
        std::uint32_t first[2] = {0, 0}, second[2] = {0, 0};
        counts[0] = bracketRunners(bet.first, first);
        counts[1] = bracketRunners(bet.second, second);
        // Both runners share one mark, set at y 24, halfway between their lines at 8 and 40.
        if (bet.first == bet.second) {
            addMark(bet.first, 24);
            for (std::uint32_t k = 0; k < counts[0]; ++k) addHorse(first[k], k == 0 ? 8 : 40);
        } else if (counts[0] == 1 && counts[1] == 1) {
            addMark(bet.first, 8);
            addMark(bet.second, 40);
            addHorse(first[0], 10);
            addHorse(second[0], 38);
        } else {
            // Two runners of a bracket stand 10 above and below its mark: 10 and 30 around 20, 66
            // and 86 around 76. A lone runner is level with the mark, and an empty bracket shows
            // the mark alone.
            addMark(bet.first, 20);
            addMark(bet.second, 76);
            for (std::uint32_t k = 0; k < counts[0]; ++k)
                addHorse(first[k], counts[0] == 2 ? 10 + 20 * static_cast<int>(k) : 20);
            for (std::uint32_t k = 0; k < counts[1]; ++k)
                addHorse(second[k], counts[1] == 2 ? 66 + 20 * static_cast<int>(k) : 76);
        }
    }
    std::size_t widest = 0;
    for (std::uint32_t i = 0; i < lineCount_; ++i)
        widest = std::max(widest, std::strlen(horseNameWithMark(lines_[i].horse, 1)));
    // Names start at x 40 and are allowed 8 pixels a byte, with 8 left over at the right: a
    // longest name of 18 bytes gives 48 + 144 = 192. The counts stay 0 for bets that are not on
    // brackets.
    const Rect r = oddsPopupRect(page, cell, 48 + 8 * static_cast<int>(widest), counts[0], counts[1]);
    placeWindow(mainWindowHandle(), kBetPopupId, kPopupWindowFlags & ~kWindowModal, r.x, r.y, r.w, r.h);
    showPopup();
}

void OddsBetPopup::paint() {
    fillRect(0, 0, area.w, area.h, kFillSolid, kRasterCopy, kWhite);
    fillRect(0, 0, area.w, area.h, kFillOutline, kRasterCopy, kNearBlack);
    for (std::uint32_t i = 0; i < markCount_; ++i) {
        setTextColour(kRasterTransparent, kNearBlack, 0);
        printText(8, marks_[i].y, horseNumberMark(marks_[i].number), kNoTextLimit);
    }
    for (std::uint32_t i = 0; i < lineCount_; ++i) {
        const std::uint32_t horse = lines_[i].horse;
        setTextColour(kRasterTransparent, isPlayersHorse(horse) ? kPlayersRed : kNearBlack, 0);
        printText(40, lines_[i].y, horseNameWithMark(horse, 1), kNoTextLimit);
    }
}

OddsBoardView::OddsBoardView() : popup_(std::make_unique<OddsBetPopup>()) {}

// The view owns the button through a plain pointer, so it is detached from the children before it
// is deleted.
OddsBoardView::~OddsBoardView() {
    popup_->hidePopup();
    if (pageButton_ != nullptr) {
        removeChild(pageButton_);
        delete pageButton_;
    }
}

// Starts on the win page with nothing highlighted. Only a large field gets the page button, and
// the null test keeps a second call from adding another; without the button nothing here leaves
// the win page.
void OddsBoardView::prepareView() {
    page_ = kWinPage;
    highlighted_ = noneCursor<OddsBoardCursor>();
    if (isLargeField() && pageButton_ == nullptr) {
        pageButton_ = new PushButton(kPageButtonId, 344, 472, 56, 24, pic::NextCardButton, pic::NextCardButtonPressed,
                                     kNoPicture, 0);
        addChild(pageButton_);
    }
}

// The popup closes before the board beneath it. The button pointer is nulled so that the next
// prepareView can build a new one, and the highlight is dropped without reprinting its cell
// because the board is already hidden.
void OddsBoardView::hide() {
    if (!isWindowOpen()) return;
    popup_->hidePopup();
    RaceDayView::hide();
    if (pageButton_ != nullptr) {
        removeChild(pageButton_);
        delete pageButton_;
        pageButton_ = nullptr;
    }
    highlighted_ = noneCursor<OddsBoardCursor>();
}

void OddsBoardView::paintBackground() {
    mainWindowGroup.drawGroupPicture(pic::mainwin::OddsBoardBackdrop, 0, 0, kRasterCopy, *this);
}

void OddsBoardView::paintContents() {
    paintOddsHeader();
    paintPage();
}

void OddsBoardView::paintOddsHeader() {
    fillRect(264, 40, 464, 80, kFillSolid, kRasterCopy, kNearBlack);
    setTextColour(kRasterCopy, kWhite, kNearBlack);
    char text[160];
    formatString(text, "%s　第%s　%s"_sj.c_str(), trackName(raceCardTrack()), raceNumberName(raceCardNumber()),
                 raceName(currentRaceId()));
    printText(288, 64, text, kNoTextLimit);
    formatString(text, "天候：%s"_sj.c_str(), weatherShortName(trackWeather(raceCardTrack(), raceCardDay() + 1)));
    printText(624, 56, text, kNoTextLimit);
    formatString(text, "馬場：%s"_sj.c_str(), goingName(raceCardGoing()));
    printText(624, 72, text, kNoTextLimit);
}

// Fills the whole grid whatever the field size: 36 bracket pairs beside the win and place odds, or
// 120 runner pairs. Only the pointer lookup in onTick is limited to the field. page_ is added to
// the picture number, so the two grid pictures must be numbered in page order.
void OddsBoardView::paintPage() {
    mainWindowGroup.drawGroupPicture(pic::mainwin::OddsPairGrids + page_, 8, 104, kRasterCopy, *this);
    if (page_ == kWinPage) {
        for (std::uint32_t i = 0; i < kMaxRunners; ++i) {
            printOdds(*this, 56, 192 + 16 * static_cast<int>(i), winOdds(i), false);
            printPlaceRange(*this, i);
        }
        for (std::uint32_t g1 = 0; g1 < 8; ++g1) {
            for (std::uint32_t g2 = g1; g2 < 8; ++g2) printBracketPair(*this, g1, g2);
        }
        return;
    }
    for (std::uint32_t r1 = 0; r1 < 15; ++r1) {
        for (std::uint32_t r2 = r1 + 1; r2 < 16; ++r2) printRunnerPair(*this, r1, r2);
    }
}

// Uses the same print helpers as paintPage, so the digits land exactly on the earlier ones. page_
// must still be the page the cell was taken from.
void OddsBoardView::drawCellOdds(OddsBoardCursor cell) {
    const OddsBet bet = oddsCellBet(page_, cell);
    switch (bet.kind) {
        case 0: printOdds(*this, 56, 192 + 16 * static_cast<int>(bet.first), winOdds(bet.first), false); break;
        case 1: printPlaceRange(*this, bet.first); break;
        case 2: printBracketPair(*this, bet.first, bet.second); break;
        default: printRunnerPair(*this, bet.first, bet.second); break;
    }
}

void OddsBoardView::removeHighlight() {
    if (highlighted_.isNone()) return;
    // The odds glyphs carry their background, so printing them again covers the outline.
    beginDraw(*this);
    drawCellOdds(highlighted_);
    endDraw(*this);
    highlighted_ = noneCursor<OddsBoardCursor>();
}

// The popup goes first, putting back the pixels it covered, and only then is the old cell
// reprinted; the new outline is drawn before the new popup opens. A none cursor just clears both.
void OddsBoardView::moveHighlight(OddsBoardCursor cell) {
    popup_->hidePopup();
    removeHighlight();
    if (cell.isNone()) return;
    highlighted_ = cell;
    const Rect r = oddsCellRect(page_, cell);
    beginDraw(*this);
    fillRect(r.x, r.y, r.w, r.h, kFillOutline, kRasterCopy, kGold);
    endDraw(*this);
    popup_->open(page_, cell);
}

void OddsBoardView::onTick(EventRecord& event) {
    // Nothing moves while a question or the ticket window's boxes are over the board: the
    // popup's saved pixels must come back in the order they were taken.
    if (!isWindowOpen() || isViewBusy() || isViewBlocked()) return;
    // A message or a box over the board holds it still as well.
    const Screen* screen = screenOfWindow(screenWindow);
    if (screen != nullptr && screen->topWindow != this && screen->topWindow != popup_.get()) return;
    const OddsBoardCursor cell = oddsCellAt(page_, event.x, event.y, oddsFieldSize());
    // A pointer resting in one cell stops here, so the popup is not reopened at every tick.
    // Leaving the cells gives a none cursor, which clears the highlight.
    if (cell == highlighted_) return;
    moveHighlight(cell);
}

void OddsBoardView::onEvent(EventRecord& event) {
    if (isViewBlocked()) return;
    if (event.type == kEventLeftButton && event.code == kPageButtonId) {
        // Cleared before page_ changes, because reprinting the old cell looks up its bet under the
        // current page.
        moveHighlight(noneCursor<OddsBoardCursor>());
        page_ = page_ == kWinPage ? kPairPage : kWinPage;
        beginDraw(*this);
        paintPage();
        if (pageButton_ != nullptr) pageButton_->redraw();
        endDraw(*this);
    } else if (event.type == kEventLeftButton && event.code == id) {
        if (!highlighted_.isNone()) {
            waitRelease(mainWindowHandle());
            // The bet is copied out first, since clearing the highlight resets highlighted_. The
            // popup is then gone before the ticket is preset.
            const OddsBet bet = oddsCellBet(page_, highlighted_);
            moveHighlight(noneCursor<OddsBoardCursor>());
            presetTicketFromOdds(bet.kind, bet.first, bet.second);
        }
    } else if (event.type == kEventLeftButton || event.type == kEventRightButton) {
        // The commands of the frame open questions and windows of their own.
        moveHighlight(noneCursor<OddsBoardCursor>());
    }
    // Events handled above reach the base class too; only a blocked view withholds them.
    RaceDayView::onEvent(event);
}

}  // namespace qv
