/*
 * Builds and runs a modal popup about the December grand prix of the year before.
 * showGrandPrixCard keeps the window on its stack: openGrandPrixCard reads the runner count and
 * creates the child controls, the modal loop runs until the close button or a right click requests
 * the exit, and hideGrandPrixCard takes the controls down again. A full paint draws headline,
 * article, race conditions and table in that order. Scroll bar and wheel only move the bar's
 * position and then go through drawFinishersTable, which compares that position with
 * firstShownRow_ to decide whether to draw.
 */
#include "news/GrandPrixCard.h"

#include <algorithm>
#include <string>

#include "MessageIds.h"
#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/PictureCache.h"
#include "engine/SoundManager.h"
#include "game/world/GameState.h"
#include "news/NewspaperWindow.h"
#include "news/TopicTexts.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/ResultHistory.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/ScrollCodes.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kGrandPrixWindowId = 2568;
constexpr std::uint16_t kCloseCommand = 2737;
constexpr Colour kHeadline = 0x1BDF;
constexpr Colour kArticle = 0x7FDE;

}  // namespace

// The frozen card values 1 to 5 are message numbers, one for each part of the article in reading
// order; value 0 is the headline, which paint prints itself. Runner 0 is the winner.
std::string grandPrixArticle(RaceKey key) {
    const char* winner = grandPrixRunnerName(0);
    std::string article = messageText(static_cast<MessageNumber>(grandPrixCardValue(1)));
    setMessageOwner(grandPrixWinnerOwner(), 0);
    article += formatMessage(grandPrixCardValue(2), winner);
    // The third part varies in what it needs: a record takes the winning time, a narrow win the
    // margin and the runner-up's name, a clear win the margin alone, and other messages nothing. A
    // new message with placeholders needs its own branch here.
    const MessageNumber line3 = grandPrixCardValue(3);
    const char* margin = marginName(resultWinnerMargin(key, 1));
    if (line3 == msg::GrandPrixCardRecordTime) {
        char time[32];
        article += formatMessage(line3, formatRaceTime(time, sizeof time, resultTimeAt(key, 0, 1)));
    } else if (line3 == msg::GrandPrixCardNarrowMargin) {
        article += formatMessage(line3, margin, grandPrixRunnerName(1));
    } else if (line3 == msg::GrandPrixCardClearMargin) {
        article += formatMessage(line3, margin);
    } else {
        article += formatMessage(line3);
    }
    article += formatMessage(grandPrixCardValue(4), winner);
    article += messageText(static_cast<MessageNumber>(grandPrixCardValue(5)));
    return article;
}

std::string grandPrixNoRecordArticle() {
    return messageText(msg::GrandPrixCardNoRecordArticle) + messageText(msg::GrandPrixCardResultNextYear);
}

void GrandPrixCardWindow::openGrandPrixCard() {
    grandPrixKey_ = race_key::DecemberGrandPrix;
    runnerCount_ = resultRunnerCount(grandPrixKey_, 1);
    // No scroll position equals -1, so the first drawFinishersTable call is sure to draw.
    firstShownRow_ = -1;
    // In year 0 the card has no table, so it gets no scroll bar either; later code must expect
    // tableScrollBar_ to be null.
    if (currentYear() != 0 && runnerCount_ > 6) {
        tableScrollBar_ = std::make_unique<ScrollBar>();
        addChild(tableScrollBar_.get());
        tableScrollBar_->placeScrollBar(Rect{600, 304, 16, 192});
        tableScrollBar_->setScrollMinimum(0);
        tableScrollBar_->setScrollMaximum(runnerCount_);
        tableScrollBar_->setScrollPage(kVisibleRows);
        tableScrollBar_->setScrollPosition(0);
        tableScrollBar_->useStandardArrowImages();
    }
    closeButton_ = std::make_unique<PushButton>(kCloseCommand, 688, 8, 90, 30, pic::ClosePaperButton,
                                                pic::ClosePaperButton + 1, kNoPicture, 0);
    addChild(closeButton_.get());
    open_ = true;
    placePopup(mainWindowHandle(), kGrandPrixWindowId, 0, 0, 800, 512);
    showPopup();
}

// The open_ test makes a second call do nothing, which matters because showGrandPrixCard calls
// this and the destructor then calls it again. Children are removed from the window before their
// owners are reset, as addChild was given raw pointers.
void GrandPrixCardWindow::hideGrandPrixCard() {
    if (!open_) return;
    open_ = false;
    if (closeButton_ != nullptr) removeChild(closeButton_.get());
    if (tableScrollBar_ != nullptr) removeChild(tableScrollBar_.get());
    closeButton_.reset();
    tableScrollBar_.reset();
    if (isWindowOpen()) hidePopup();
}

void GrandPrixCardWindow::paint() {
    tilePicture(*this, 0, 0, 800, 512, pic::NewspaperBackgrounds, kRasterCopy);
    drawCachedPicture(mainPictureCache, pic::PaperMasthead, 32, 16, kRasterTransparent, *this);
    // The first year leaves before anything that reads the card values or a result.
    if (currentYear() == 0) {
        const std::string notice = messageText(msg::GrandPrixCardNoRecord);
        selectFont(kFontGothic32);
        setTextColour(kRasterTransparent, kAmber, 0);
        // Centred by byte count: at this size a single-byte character is 16 pixels wide and a
        // double-byte one 32, so 20 bytes start at (800 - 320) / 2 = 240.
        printText((800 - 16 * static_cast<int>(notice.size())) / 2, 96, notice.c_str(), kNoTextLimit);
        restoreFont();
        articleText_.attachTextArea(mainWindowHandle(), this, Rect{144, 144, 512, 320});
        articleText_.setTextAreaColours(kWhite, 0);
        articleText_.printTextArea(grandPrixNoRecordArticle().c_str(), 0, 20);
        return;
    }
    drawCachedPicture(mainPictureCache, pic::NewspaperPageTitles, 368, 28, kRasterTransparent, *this);
    char line[256];
    formatString(line, messageText(static_cast<MessageNumber>(grandPrixCardValue(0))).c_str(), grandPrixRunnerName(0));
    drawShadowedText(*this, 16, 96, line, kHeadline, 0);
    // Without a stored result the headline stands alone, since the article, conditions and table
    // below all read that result.
    if (isResultEmpty(grandPrixKey_, 1)) return;
    const std::string article = grandPrixArticle(grandPrixKey_);
    articleText_.attachTextArea(mainWindowHandle(), this, kGrandPrixArticleArea);
    articleText_.setTextAreaColours(kArticle, 0);
    articleText_.printTextArea(article.c_str(), 0, kGrandPrixArticleLineHeight);
    formatString(line, "第%y回 中山競馬場 12月４週 日曜日 第６レース"_sj.c_str(),
                 raceOrdinal(grandPrixKey_.area(), currentMonth()));
    drawShadowedText(*this, 16, 224, line, kArticle, 0);
    drawShadowedText(*this, 16, 248, "有馬記念  ＧⅠ"_sj.c_str(), kArticle, 0);
    formatString(line, "%s・%s  ４歳以上  混合戦  馬齢  芝2500ｍ  %y頭"_sj.c_str(),
                 weatherShortName(resultWeather(grandPrixKey_, 1)), goingShortName(resultGoing(grandPrixKey_, 1)),
                 runnerCount_);
    drawShadowedText(*this, 16, 272, line, kArticle, 0);
    // A full paint has covered the old table; without this reset an unchanged scroll position
    // would make drawFinishersTable skip it.
    firstShownRow_ = -1;
    drawFinishersTable();
}

bool GrandPrixCardWindow::drawFinishersTable() {
    const std::int32_t first =
        tableScrollBar_ != nullptr ? static_cast<std::int32_t>(tableScrollBar_->scrollBarPosition()) : 0;
    if (first == firstShownRow_) return false;
    firstShownRow_ = first;
    beginDraw(*this);
    const int rows = static_cast<int>(std::min<std::uint32_t>(kVisibleRows, runnerCount_));
    // One heading band plus the rows, 24 pixels each: seven rows give 192 pixels, from 304 to 496,
    // the same span as the scroll bar.
    tilePicture(*this, 16, 304, 584, 24 * rows + 24, pic::NewspaperPlainBackground, kRasterCopy);
    for (int x : {16, 64, 240, 288, 320, 432, 504, 536, 568, 600}) {
        drawLine(x, 304, x, 328 + 24 * rows, 0xFFFF, kRasterCopy, kDarkGreen);
    }
    // Bounding the heading and the rows takes rows + 2 lines, hence the inclusive bound.
    for (int r = 0; r <= rows + 1; ++r) drawLine(16, 304 + 24 * r, 600, 304 + 24 * r, 0xFFFF, kRasterCopy, kDarkGreen);
    drawFinisherHeadings(*this, 308, kDarkGreen);
    for (int i = 0; i < rows; ++i) {
        const std::uint32_t p = static_cast<std::uint32_t>(first + i);
        drawFinisherRow(*this, 332 + 24 * i, grandPrixKey_, p, 1,
                        FinisherName{grandPrixRunnerName(p), isGrandPrixRunnerForeign(p) != 0, grandPrixRunnerAge(p),
                                     grandPrixRunnerSex(p)},
                        kRoyalBlue, kRoyalBlue);
    }
    if (tableScrollBar_ != nullptr) tableScrollBar_->redraw();
    endDraw(*this);
    return true;
}

void GrandPrixCardWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    // The command or scroll code is in the low 16 bits; the rest is masked off before comparing.
    const std::uint32_t code = static_cast<std::uint32_t>(event.code) & 0xFFFF;
    if (code == kCloseCommand) {
        playEffect(21, 0, 2, 0);
        requestModalExit();
        return;
    }
    if (isRowScrollCode(code)) drawFinishersTable();
}

int GrandPrixCardWindow::onRightButton(EventRecord&) {
    playEffect(22, 0, 2, 0);
    // Waits for the button to come up before ending the modal loop, so it is no longer held when
    // the window below takes over.
    waitRelease(mainWindowHandle());
    requestModalExit();
    return 1;
}

// Negative steps move down the table. With 16 runners the last first row is 9: one step of 3 lines
// goes from 0 to 3, and from 8 it stops at 9 instead of 11. False means that nothing moved.
bool GrandPrixCardWindow::scrollGrandPrixByWheel(int steps, std::uint32_t lines) {
    if (tableScrollBar_ == nullptr || steps == 0 || lines == 0) return false;
    const std::uint32_t page = kVisibleRows;
    const std::uint32_t n = static_cast<std::uint32_t>(steps < 0 ? -steps : steps);
    // The all-ones setting asks for whole pages, and a setting of seven lines or more is treated
    // the same way, so one step never skips unseen rows.
    const std::uint32_t move = lines == 0xFFFFFFFFu || lines >= page ? n * page : n * lines;
    const std::uint32_t now = tableScrollBar_->scrollBarPosition();
    const std::uint32_t last = runnerCount_ > page ? runnerCount_ - page : 0;
    // The upward case compares before subtracting because the values are unsigned and would wrap
    // below zero.
    const std::uint32_t to = steps < 0 ? std::min(now + move, last) : (now > move ? now - move : 0);
    if (to == now) return false;
    tableScrollBar_->setScrollPosition(to);
    if (isWindowOpen()) drawFinishersTable();
    return true;
}

int GrandPrixCardWindow::onWheel(EventRecord& event) {
    if (dispatchWheel(event) == 0 || tableScrollBar_ == nullptr) return 0;
    // The event counts as handled even when the table is already at its end and does not move.
    scrollGrandPrixByWheel(event.wheelSteps, wheelScrollLines());
    return 1;
}

void showGrandPrixCard() {
    GrandPrixCardWindow card;
    card.openGrandPrixCard();
    runModal(mainWindowHandle());
    card.hideGrandPrixCard();
}

}  // namespace qv
