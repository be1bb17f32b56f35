// The ticket window: a second top-level window of its own beside the main window, with the
// betting card, the five buttons, the summary of the race's purchases and the list of the
// tickets bought. It lives from start-up to shutdown and is shown on the race days.
#include "raceday/Services.h"

#include <algorithm>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/IntMath.h"
#include "engine/PictureCache.h"
#include "engine/ProcessStart.h"
#include "engine/Screen.h"
#include "engine/WindowCommands.h"
#include "game/Services.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "raceday/RaceDayViews.h"
#include "raceday/TicketWindow.h"
#include "raceday/rules/MarkSheet.h"
#include "raceday/rules/TicketSheet.h"
#include "raceday/world/RaceCard.h"
#include "ui/Button.h"
#include "ui/InputWaits.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"
#include "ui/ScrollBar.h"
#include "ui/Window.h"
#include "ui/views/GameMessageReader.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr int kContentWidth = 488;
constexpr int kExpandedHeight = 416;
// Cuts the view off below the buttons: the last button ends at 192 + 24 = 216, while the summary
// starts at 232 and the list at 280, so neither shows until the window is expanded.
constexpr int kCollapsedHeight = 224;
constexpr std::uint16_t kContentWindowId = 243;
constexpr Colour kSheetFill = 0x7FFA;
constexpr Colour kTicketListFill = 0x6758;
constexpr std::uint32_t kListRows = 5;
// Holds exactly kListRows rows: they start 8 pixels down at 288 and stand 24 apart, so the fifth
// ends at 288 + 120 = 408, the area's bottom edge. Its right edge, 464, is where the scroll bar
// begins. A change to one of these numbers needs the others changed too.
constexpr Rect kListArea{144, 280, 320, 128};

enum class TicketCommand : std::uint16_t { Close = 769, Expand = 770, NextMode = 771, Clear = 772, Buy = 773 };

struct TicketButton {
    TicketCommand id;
    int y;
    PictureId normal, pressed;
};
// In the order of buttons_, since show() pairs the two arrays by index. The ids must match the
// cases in onEvent().
constexpr TicketButton kTicketButtons[5] = {
    {TicketCommand::Close, 8, pic::CloseButton, pic::CloseButton},
    {TicketCommand::Expand, 72, pic::TicketListButton, pic::TicketListButtonPressed},
    {TicketCommand::NextMode, 112, pic::NextCardButton, pic::NextCardButtonPressed},
    {TicketCommand::Clear, 152, pic::ClearButton, pic::ClearButtonPressed},
    {TicketCommand::Buy, 192, pic::DecideButton, pic::DecideButtonPressed},
};

// The content of the ticket window: clicks change the marks in sheet, and purchase() turns those
// marks into bets. The bets themselves are kept outside this class and read back through
// betCount() and nthBet(). It opens once at start-up and stays open while the top-level window is
// hidden, so its state outlasts hiding, and paint() has to ask separately whether anyone can see
// it.
class TicketContentWindow : public Window {
public:
    ~TicketContentWindow() override { removeControls(); }
    void show() override;
    void hide() override;
    void onEvent(EventRecord& event) override;
    void paint() override;
    int onWheel(EventRecord& event) override;

    void drawMarks();
    void drawCell(std::uint32_t cell);
    void repaint();
    void paintBeforeShowing();
    void refreshList();
    void drawList();
    void drawSummary();
    void scrollTo(std::uint32_t row);
    void purchase();
    void removeControls();

    MarkSheet sheet;
    // Index of the bet in the list's top row. The callers of scrollTo() keep it in range;
    // refreshList() puts it back to 0.
    std::uint32_t listPosition = 0;
    // A copy of betCount() taken by refreshList(), which must therefore run after every change to
    // the bets, or the list and its scroll limits go stale.
    std::uint32_t listCount = 0;
    // 0 or 1, as the Expand button flips it with 1 - expanded. It only chooses the height in
    // ticketContentHeight(); the content is laid out and painted at full height either way.
    std::uint32_t expanded = 0;

private:
    // Owned here: created by show(), deleted by removeControls() and null in between, hence the
    // null tests in the drawing code.
    std::array<PushButton*, 5> buttons_{};
    ScrollBar* scrollBar_ = nullptr;
    // Hidden, the card is not painted: it is reset for every race of the day while nobody
    // looks, and painted whole when the window shows next.
    bool unpainted_ = false;
    // True only during paintBeforeShowing(), to let paint() through while the top-level window
    // still counts as hidden.
    bool showing_ = false;
};

// Asks the platform about the top-level window; isWindowOpen() would not do, as the content stays
// open while that window is hidden.
bool ticketWindowOnScreen() {
    return ticketWindowHandle != 0 && plat::hasBackend() && plat::backend().isWindowVisible(ticketWindowHandle);
}

TicketContentWindow& ticketContent() {
    static TicketContentWindow window;
    return window;
}

// The warning of an index in a box on the ticket window; the race-day view waits meanwhile.
void showTicketWarning(std::uint32_t warning) {
    const MessageNumber number = sheetWarningMessage(warning);
    if (number == kNoMessage) return;
    char text[512];
    // Only this message takes the limit as an argument. The others go through "%s", so a percent
    // sign in their text is printed and not read as a format.
    if (warning == kWarningOverStakeLimit)
        formatString(text, messageText(number).c_str(), bettingLimit());
    else
        formatString(text, "%s", messageText(number).c_str());
    // The block must be lifted again after the box, so no return may come between the two calls.
    blockCurrentRaceDayView(1);
    showMessage(text, ticketWindowHandle);
    blockCurrentRaceDayView(0);
}

void TicketContentWindow::show() {
    // A second pass would overwrite the control pointers and leak the controls they hold.
    if (isWindowOpen()) return;
    sheet.setMode(kSheetSingle);
    placeWindow(ticketWindowHandle, kContentWindowId, kPopupWindowFlags, 0, 0, kContentWidth, kExpandedHeight);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const TicketButton& b = kTicketButtons[i];
        buttons_[i] = new PushButton(commandId(b.id), 428, b.y, 56, 24, b.normal, b.pressed, kNoPicture, 0);
        addChild(buttons_[i]);
    }
    scrollBar_ = new ScrollBar();
    addChild(scrollBar_);
    scrollBar_->placeScrollBar(Rect{464, 280, 16, 128});
    scrollBar_->useStandardArrowImages();
    // Comes after the scroll bar is made, because it also decides whether the bar is visible.
    refreshList();
    beginDraw(*this);
    showWindow();
    endDraw(*this);
}

// Each control leaves the child list before it is deleted, so the window keeps no pointer to a
// dead one. The pointers are nulled, which makes a second call harmless: hide() runs this, and the
// destructor runs it again.
void TicketContentWindow::removeControls() {
    for (PushButton*& b : buttons_) {
        if (b == nullptr) continue;
        removeChild(b);
        delete b;
        b = nullptr;
    }
    if (scrollBar_ != nullptr) {
        removeChild(scrollBar_);
        delete scrollBar_;
        scrollBar_ = nullptr;
    }
}

void TicketContentWindow::hide() {
    if (!isWindowOpen()) return;
    hideWindow();
    removeControls();
}

void TicketContentWindow::drawCell(std::uint32_t cell) {
    const MarkCellTable table = markCells(sheet.mode());
    // Cell numbers count within the current mode's table, so a number from another mode may lie
    // past its end.
    if (cell >= table.count) return;
    const MarkCell& c = table.cells[cell];
    drawCachedPicture(mainPictureCache, sheet.isMarked(cell) ? pic::MarkedSheetCell : c.picture, c.x, c.y,
                      kRasterTransparent, *this);
}

// Every cell in its marked or unmarked look: the card's printing leaves the cells to us.
void TicketContentWindow::drawMarks() {
    const MarkCellTable table = markCells(sheet.mode());
    for (std::uint32_t c = 0; c < table.count; ++c) drawCell(c);
}

// Paints from the back forward: the fill, the printed card, the controls, the texts, and the marks
// last, since they lie on top of the card. While the window is hidden it only notes that a
// painting is owed. Callers wrap it in beginDraw() and endDraw(), as repaint() does.
void TicketContentWindow::paint() {
    if (!showing_ && !ticketWindowOnScreen()) {
        unpainted_ = true;
        return;
    }
    unpainted_ = false;
    fillRect(0, 0, kContentWidth, kExpandedHeight, 0, kRasterCopy, kSheetFill);
    // The card pictures follow one another in the order of the modes, so the mode's value is the
    // offset.
    drawCachedPicture(mainPictureCache, pic::TicketMarkSheets + static_cast<std::uint32_t>(sheet.mode()), 0, 0,
                      kRasterTransparent, *this);
    for (PushButton* b : buttons_) {
        if (b != nullptr) b->redraw();
    }
    if (scrollBar_ != nullptr) scrollBar_->redraw();
    drawSummary();
    drawList();
    drawMarks();
}

void TicketContentWindow::repaint() {
    if (!isWindowOpen()) return;
    beginDraw(*this);
    paint();
    endDraw(*this);
}

// Pays off a painting that paint() skipped. With nothing owed it returns at once, so it can be
// called on each WM_PAINT without painting the card again.
void TicketContentWindow::paintBeforeShowing() {
    if (!unpainted_) return;
    showing_ = true;
    repaint();
    showing_ = false;
}

// Shows what has been bought, not what is marked on the card. The amounts are in units of 10,000
// yen.
void TicketContentWindow::drawSummary() {
    setTextColour(kRasterTransparent, kNearBlack, 0);
    char text[64];
    printText(256, 232, "購入限度額"_sj.c_str(), kNoTextLimit);
    formatString(text, "%4d万円"_sj.c_str(), bettingLimit());
    printText(384, 232, text, kNoTextLimit);
    printText(256, 256, "購入金額"_sj.c_str(), kNoTextLimit);
    printText(352, 256, "計"_sj.c_str(), kNoTextLimit);
    formatString(text, "%4d万円"_sj.c_str(), stakeTotal());
    printText(384, 256, text, kNoTextLimit);
    printText(16, 280, "購入点数"_sj.c_str(), kNoTextLimit);
    const struct {
        const char* format;
        std::uint32_t count;
    } rows[4] = {{"単勝     %3d点"_sj.c_str(), winBetCount()},
                 {"複勝     %3d点"_sj.c_str(), placeBetCount()},
                 {"枠連     %3d点"_sj.c_str(), bracketPairBetCount()},
                 {"馬連     %3d点"_sj.c_str(), runnerPairBetCount()}};
    for (int i = 0; i < 4; ++i) {
        formatString(text, rows[i].format, rows[i].count);
        printText(16, 312 + 24 * i, text, kNoTextLimit);
    }
}

// Clears its own area first, so scrollTo() can redraw the list without painting the whole card.
void TicketContentWindow::drawList() {
    fillRect(kListArea.x, kListArea.y, kListArea.w, kListArea.h, 0, kRasterCopy, kTicketListFill);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    const std::uint32_t rows = std::min(kListRows, listCount);
    for (std::uint32_t i = 0; i < rows; ++i) {
        std::uint32_t first = 0, second = 0, stake = 0;
        const std::uint32_t type = nthBet(listPosition + i, &first, &second, &stake);
        // An entry without a stake leaves its row blank; the rows after it do not move up.
        if (stake == 0) continue;
        static const char* const kFormats[4] = {"単勝   %-2d"_sj.c_str(), "複勝   %-2d"_sj.c_str(),
                                                "枠連 %-2d - %-2d"_sj.c_str(), "馬連 %-2d - %-2d"_sj.c_str()};
        char text[48];
        // Bets count runners and brackets from 0, the tickets from 1: a pair stored as 4 and 8
        // prints as "5 - 9". The two single formats take only the first number.
        formatString(text, kFormats[type & 3], first + 1, second + 1);
        const int y = 288 + 24 * static_cast<int>(i);
        printText(160, y, text, kNoTextLimit);
        formatString(text, "%4d万円"_sj.c_str(), stake);
        printText(352, y, text, kNoTextLimit);
    }
}

// Rereads the number of bets and goes back to the top row. It draws nothing, so the caller
// repaints afterwards.
void TicketContentWindow::refreshList() {
    listCount = betCount();
    listPosition = 0;
    if (scrollBar_ == nullptr) return;
    // Five bets fit without a bar; the sixth brings it up.
    const bool visible = listCount > kListRows;
    scrollBar_->setControlVisible(visible ? 1 : 0);
    if (!visible) return;
    scrollBar_->setScrollMinimum(0);
    scrollBar_->setScrollMaximum(listCount);
    scrollBar_->setScrollPage(kListRows);
    scrollBar_->setScrollPosition(0);
}

// Takes the row as given, with no range check: the caller limits it. Only the bar and the list are
// redrawn.
void TicketContentWindow::scrollTo(std::uint32_t row) {
    if (row == listPosition) return;
    listPosition = row;
    beginDraw(*this);
    if (scrollBar_ != nullptr) {
        scrollBar_->setScrollPosition(row);
        scrollBar_->redraw();
    }
    drawList();
    endDraw(*this);
}

// Returns 0 when the list has nothing to scroll and 1 otherwise, even if the system setting of 0
// lines keeps it still.
int TicketContentWindow::onWheel(EventRecord& event) {
    if (scrollBar_ == nullptr || listCount <= kListRows) return 0;
    const unsigned lines = wheelScrollLines();
    if (lines == 0) return 1;
    // Settings of 1 to 4 lines are used as they are, and larger ones, such as the system's
    // whole-page value, count as 4.
    const std::uint32_t per = lines >= 1 && lines <= 4 ? lines : 4;
    const std::uint32_t steps = static_cast<std::uint32_t>(std::abs(event.wheelSteps)) * per;
    // Cannot wrap below zero, as lists of five or fewer have returned above. With 12 bets the last
    // top row is 7: from row 6, two notches down at 3 lines ask for row 12 and stop at 7.
    const std::uint32_t last = listCount - kListRows;
    scrollTo(event.wheelSteps < 0 ? addCapped(listPosition, steps, last) : subtractToZero(listPosition, steps));
    return 1;
}

// Checks, asks, then books. The limits are tested only on a complete card, so the player sees one
// warning at a time, and a refusal or a "no" leaves the marks as they were.
void TicketContentWindow::purchase() {
    std::uint32_t warning = sheet.sheetComplete();
    const SheetField field = currentSheetField();
    if (warning == kNoSheetWarning) warning = sheet.withinStakeLimits(field, bettingLimit(), playerMoney());
    if (warning != kNoSheetWarning) {
        showTicketWarning(warning);
        return;
    }
    char text[512];
    formatString(text, messageText(msg::AskBuyTickets).c_str(), sheet.betName(), sheet.purchaseTotal(field));
    blockCurrentRaceDayView(1);
    const int yes = askYesNo(text, 0, ticketWindowHandle);
    blockCurrentRaceDayView(0);
    if (yes != 1) return;
    // The sum paid is the one buyTickets() returns. The list is reread after it so that the new
    // bets are counted, and the marks are cleared only once the closing message is done.
    payForTickets(sheet.buyTickets(field));
    refreshList();
    showTicketWarning(kWarningPurchaseDone);
    sheet.clear();
    repaint();
}

// Tries a left click as a button command, then as a scroll code, and only then as a point on the
// card. The earlier cases return, so a click on a control never reaches the cells.
void TicketContentWindow::onEvent(EventRecord& event) {
    if (event.type == kEventRightButton) {
        hideTicketWindow();
        return;
    }
    if (event.type != kEventLeftButton) return;
    switch (commandOf<TicketCommand>(event.code)) {
        case TicketCommand::Close: hideTicketWindow(); return;
        case TicketCommand::Expand:
            expanded = 1 - expanded;
            // The new height is set first, then the content is painted into it.
            fitTicketWindow();
            repaint();
            return;
        case TicketCommand::NextMode:
            sheet.nextMode();
            repaint();
            return;
        case TicketCommand::Clear:
            sheet.clear();
            repaint();
            return;
        case TicketCommand::Buy: purchase(); return;
        default: break;
    }
    switch (event.code) {
        case kScrollLineUp:
            // The row is unsigned, so stepping up from 0 would wrap.
            if (listPosition > 0) scrollTo(listPosition - 1);
            return;
        case kScrollLineDown:
            // With 7 bets row 2 is the last top row: 2 + 5 is no longer below 7.
            if (listPosition + kListRows < listCount) scrollTo(listPosition + 1);
            return;
        case kScrollPageUp: scrollTo(subtractToZero(listPosition, kListRows)); return;
        case kScrollPageDown: scrollTo(addCapped(listPosition, kListRows, listCount - kListRows)); return;
        case kScrollThumbVertical:
        case kScrollThumbSpare:
            if (scrollBar_ != nullptr) scrollTo(scrollBar_->scrollBarPosition());
            return;
        default: break;
    }
    const std::uint32_t cell = sheet.cellAtPoint(event.x, event.y);
    if (cell == kNoSheetCell) return;
    waitRelease(ticketWindowHandle);
    bool repaintAll = false;
    const std::uint32_t warning = sheet.toggleCell(cell, currentSheetField(), &repaintAll);
    // A silent refusal gets no box and goes on to the redraw below.
    if (warning != kNoSheetWarning && warning != kSilentRefusal) {
        showTicketWarning(warning);
        return;
    }
    // Set when redrawing the clicked cell alone is not enough.
    if (repaintAll) {
        repaint();
        return;
    }
    beginDraw(*this);
    drawCell(cell);
    endDraw(*this);
}

std::intptr_t ticketWindowProc(plat::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
    // Returning here keeps the message from the default handling, which would destroy the window;
    // it has to last until shutdown.
    if (message == plat::WM_CLOSE) {
        hideTicketWindow();
        return 0;
    }
    // However the window came to show, its card is painted before it is seen.
    if (message == plat::WM_PAINT) ticketContent().paintBeforeShowing();
    return handleScreenWindowMessage(window, message, wParam, lParam);
}

// With a betting limit of 0 the player gets a message on the main window and the ticket window
// stays as it is. The greeting appears only while the shown flag is 0, and the flag is set right
// after it.
void showTicketWindow() {
    char text[512];
    if (bettingLimit() == 0) {
        formatString(text, messageText(msg::TicketNoMoneyToBet).c_str(), playerMoney());
        showMessageOnce(currentSecretaryPortrait(), text, mainWindowHandle());
        return;
    }
    if (ticketWindowShown() == 0) {
        formatString(text, messageText(msg::TicketGreeting).c_str(), playerMoney(), bettingLimit());
        showMessageOnce(currentSecretaryPortrait(), text, mainWindowHandle());
    }
    setTicketWindowShown(1);
    if (ticketWindowHandle == 0 || !plat::hasBackend()) return;
    // Comes before the window is shown, so the player does not see an outdated card.
    ticketContent().paintBeforeShowing();
    plat::backend().showWindow(ticketWindowHandle, plat::ShowCommand::Show);
}

}  // namespace

void createTicketWindow() {
    if (!plat::hasBackend() || ticketWindowHandle != 0) return;
    plat::WindowSpec spec;
    spec.className = "TicketWindow";
    spec.title = "馬券"_sj.c_str();
    spec.proc = ticketWindowProc;
    spec.visible = false;
    // Owned by the main window, in front of it; a caption with a close box only.
    spec.owner = mainWindowHandle();
    spec.minimiseBox = false;
    ticketWindowHandle = plat::backend().createWindow(spec);
    if (ticketWindowHandle == 0) return;
    createScreen(ticketWindowHandle, kContentWidth, kExpandedHeight, 0);
    // The card's pictures read the game's colour table, as the main window's do.
    setStandardPaletteOf(ticketWindowHandle);
    TicketContentWindow& content = ticketContent();
    // The flag is 1 while the content is built at full height, then 0 before the fit, so the
    // window starts out collapsed at 224.
    content.expanded = 1;
    content.show();
    content.expanded = 0;
    fitTicketWindow();
}

std::uint32_t ticketContentHeight() { return ticketContent().expanded != 0 ? kExpandedHeight : kCollapsedHeight; }

// Changes sizes only and draws nothing; a caller that changes the visible part repaints
// afterwards.
void fitTicketWindow() {
    if (ticketWindowHandle == 0 || !plat::hasBackend()) return;
    const int height = static_cast<int>(ticketContentHeight());
    plat::backend().setClientSize(ticketWindowHandle, kContentWidth, height, false);
    // The boxes of the window keep inside what shows of it.
    if (Screen* screen = screenOfWindow(ticketWindowHandle)) screen->setScreenSize(kContentWidth, height);
}

// Hides only the top-level window: the content keeps its controls, its marks and its list position
// for the next showing.
void hideTicketWindow() {
    if (ticketWindowHandle != 0 && plat::hasBackend()) {
        plat::backend().showWindow(ticketWindowHandle, plat::ShowCommand::Hide);
    }
}

void closeTicketScreen() {
    if (ticketWindowHandle == 0) return;
    // The content closes first, while the Screen it was placed on still exists.
    ticketContent().hide();
    closeScreen(ticketWindowHandle);
}

void showTicketWindowContent() {
    TicketContentWindow& content = ticketContent();
    content.sheet.clear();
    // With the window hidden this only notes the owed painting, which showTicketWindow() then
    // carries out.
    content.repaint();
    showTicketWindow();
}

void presetTicketFromOdds(std::uint32_t betType, std::uint32_t first, std::uint32_t second) {
    TicketContentWindow& content = ticketContent();
    content.sheet.preset(betType, first, second);
    content.repaint();
    showTicketWindow();
}

void resetTicketWindowForRace() {
    // Comes before refreshList(), which would otherwise count the old bets. The marks on the card
    // are not touched here; showTicketWindowContent() clears those.
    clearTicketSheet();
    TicketContentWindow& content = ticketContent();
    content.refreshList();
    content.repaint();
}

}  // namespace qv
