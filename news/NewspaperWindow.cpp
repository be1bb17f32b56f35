/*
 * Shows a weekly newspaper as an 800 by 512 popup: a front page of topic titles, side buttons and
 * bottom tabs, and the pages these lead to. openNewspaper fills a record in TempMem, builds the
 * result lists and shows the popup. From then on ticks move the highlight and clicks go through
 * boxes_, whose indices have a different meaning on the front page and on a race list. Pages
 * painted through paintPage share one frame, with colours that follow the background picture. The
 * record and the saved front page stay in TempMem while the paper is open, so nothing else may
 * write over those parts.
 */
#include "news/NewspaperWindow.h"

#include <algorithm>
#include <cstring>

#include "PictureIds.h"
#include "breeding/Services.h"
#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/SoundManager.h"
#include "engine/SurfacePrimitives.h"
#include "game/world/GameState.h"
#include "news/TopicTexts.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/WeekSchedule.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/ScrollCodes.h"
#include "ui/views/HorsePortraits.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kNewspaperWindowId = 2568;
constexpr std::uint16_t kFrontPageCommand = 2736;
constexpr std::uint16_t kNewspaperCloseCommand = 2737;
// Byte offset in TempMem of the saved front page. The page takes 800 * 512 two-byte pixels,
// 819'200 bytes, so the copy ends at 2'560'000, well clear of the record at the start of the
// block.
constexpr std::uint32_t kSavedBackgroundOffset = 1'740'800;
constexpr int kNewspaperPageWidth = 800;
constexpr int kNewspaperPageHeight = 512;
constexpr Colour kNewspaperListFill = 27513;
constexpr Colour kRaceText = 14798;
// Stands in the coordinates of a box that is not in use; articleBoxAt recognises such a box by its
// x alone.
constexpr int kOutOfUse = 0x7FFFFFFF;

// The colour schemes of the page backgrounds: headline, body and labels, values, grid lines,
// names under pictures, and the leaders' ranks (１位 to ３位). Every colour reads on its paper:
// the deep papers take light lettering, the summer sky and the plain paper dark lettering.
// clang-format off
constexpr Colour kPageColours[10][6] = {
    {0x7BE6, 0x7BDF, kWhite, kWhite, kWhite, kLightRed},  // big races, deep green
    {0x4BEC, 0x7BDB, 0x77FA, kWhite, kWhite, kLightRed},  // overseas, navy
    {0x4BEC, 0x7FFC, 0x7E91, 0x54CB, 0x76BD, kLightRed},  // spring, plum
    {0x0890, 0x20F0, 0x447F, 0x50DA, 0x094C, kPlayersRed},  // summer, pale sky
    {0x7F2A, 0x61E4, 0x768F, 0x5224, kWhite, kLightRed},  // autumn, deep brown
    {0x7FE7, kWhite, 0x7FE7, kGold, 0x7FB7, kLightRed},  // winter, night blue
    {0x73E3, 0x7FF9, 0x77B5, 0x2E29, 0x6FD7, kLightRed},  // news, deep green
    {0x77A0, 0x7312, 0x7B9B, 0x49A7, kWhite, kLightRed},  // horse rankings, walnut
    {0x7FEE, 0x5EFF, 0x7F9F, 0x4757, kWhite, kLightRed},  // people rankings, slate
    {kWhite, kWhite, kWhite, kWhite, kWhite, kPlayersRed},  // plain paper
};
// clang-format on

constexpr Rect kUnusedBox{kOutOfUse, kOutOfUse, kOutOfUse, kOutOfUse};

void playAccept() { playEffect(21, 0, 2, 0); }
void playBack() { playEffect(22, 0, 2, 0); }

int bytes(const char* text) { return static_cast<int>(std::strlen(text)); }

// A title longer than the headline column holds is printed in half width, so that neither its
// strip nor its box reaches the side buttons.
constexpr int kTitleColumnBytes = 46;
// At 12 pixels a byte, 46 bytes give 552 pixels; 47 would give 564 and are held at 560. Starting
// at x 16, the widest title ends at 576, 16 pixels short of the side buttons at 592.
int titleWidth(int titleBytes) { return std::min(12 * titleBytes, 560); }

}  // namespace

// Takes the text before the two colours, while drawShadowText wants it last; mind the order when
// replacing one call with the other.
void drawShadowedText(TextCanvas& canvas, int x, int y, const char* text, Colour colour, Colour shadow) {
    drawShadowText(canvas, x, y, colour, shadow, text);
}

// Folds a page code into one of 20 categories, 0 to 19, which choose the background, the title
// picture and, for topics, the small picture beside the title. A new category needs a matching
// entry in kTitles, which is indexed without a check.
std::uint32_t pageCategory(std::uint32_t code) {
    switch (code) {
        case 0: return 0;
        case 1: return 1;
        case 2:
        case 3: return 2;
        case 4:
        case 5:
        case 6:
        case 11:
        case 12:
        case 14:
        case 15:
        case 22:
        case 27: return 3;
        default: break;
    }
    // Topic codes not named above share category 4. Codes 29 to 42 have a category each, so 29
    // gives 5, 38 gives 14 and 42 gives 18; from 43 on the result is 19.
    if (code < 29) return 4;
    if (code <= 42) return code - 24;
    return 19;
}

// Chooses the paper by category. The offsets from first must stay in step with the rows of
// kPageColours, because pageSchemeOfPicture turns the same offset into a row number.
PictureId pageBackgroundPicture(std::uint32_t code) {
    const std::uint32_t category = pageCategory(code);
    constexpr PictureId first = pic::NewspaperBackgrounds;
    if (category <= 1) return first;
    if (category == 2) return first + 1;
    if (category == 3) return first + 6;
    // Seasons 0 to 3 land on offsets 2 to 5, the rows for spring, summer, autumn and winter. A
    // larger value would run into the news background at offset 6.
    if (category == 4) return first + 2 + currentSeason();
    if ((category >= 5 && category <= 9) || category == 14) return pic::PaperTile;
    if (category >= 10 && category <= 13) return first + 8;
    return pic::NewspaperPlainBackground;
}

std::uint32_t pageSchemeOfPicture(PictureId picture) {
    // The schemes follow the backgrounds of the run, the seasons' four included; the plain one last.
    constexpr PictureId first = pic::NewspaperBackgrounds;
    // The lower bound is tested before the subtraction, so the offset cannot be negative; offset 8
    // is the last picture that has a row of its own.
    if (picture >= first && picture <= first + 8) return static_cast<std::uint32_t>(picture - first);
    return 9;
}

PictureId pageTitlePicture(std::uint32_t code) {
    // The titles by category, as offsets in their run.
    static constexpr std::uint16_t kTitles[20] = {0, 1, 2, 4, 3, 6, 7, 8, 9, 5, 11, 12, 10, 13, 14, 15, 19, 16, 17, 18};
    // The pictures do not lie in category order, hence the table: code 33 is category 9 and takes
    // offset 5, code 40 is category 16 and takes offset 19.
    return pic::NewspaperPageTitles + kTitles[pageCategory(code)];
}

// ---- Opening and closing ----

NewspaperWindow::~NewspaperWindow() { closeNewspaper(); }

// Prepares everything the front page reads, then shows the popup. The ticker's record is copied,
// so the week schedule works on the copy and the caller's record is left as it was. That record
// must not lie in the first 4320 bytes of TempMem, which are zeroed before the copy.
void NewspaperWindow::openNewspaper(const TopicRecord& tickerRecord) {
    prepared_ = {};
    read_ = {};
    bloodLines_ = {};
    record_ = reinterpret_cast<NewspaperRecord*>(TempMem.data());
    std::memset(record_, 0, 4320);
    copyTopicRecord(record_->topics, tickerRecord);
    pageCode_ = kFrontPage;
    highlightedBox_ = kNoArticleBox;
    // Remembers how many cursors were stacked before the paper opened; restoreNewspaperCursor
    // unwinds to this depth and no further.
    cursorDepth_ = cursorMapCount();
    pageButtonUsed_ = 0;
    // TempMem may hold anything at this point, so the first drawing of the front page has to paint
    // the paper afresh and save it again.
    backgroundSaved_ = false;
    runWeekSchedule(record_->topics, false);
    // The schedule has to run first, since it works on the topics counted here. The lengths in
    // turn have to be known before layoutArticleBoxes, which derives the width of each title box
    // from them.
    const std::uint32_t n = std::min(newsItemCount(topics()), kTopicKindCount);
    for (std::uint32_t i = 0; i < n; ++i) {
        titleBytes_[i] = static_cast<std::uint32_t>(topicArticleText(topics(), newsItemAt(topics(), i)).size());
    }
    // Clearing first leaves the boxes of absent topics out of use, because layoutArticleBoxes
    // writes just the ones that exist.
    clearArticleBoxes();
    layoutArticleBoxes();
    closeButton_ = std::make_unique<PushButton>(kNewspaperCloseCommand, 688, 8, 90, 30, pic::ClosePaperButton,
                                                pic::ClosePaperButton + 1, kNoPicture, 0);
    addChild(closeButton_.get());
    frontPageButton_ = std::make_unique<PushButton>(kFrontPageCommand, 688, 42, 90, 30, pic::BackToPaperButton,
                                                    pic::BackToPaperButton + 1, kNoPicture, 0);
    addChild(frontPageButton_.get());
    // The lists have to be ready before the popup appears: the front page looks at the local
    // result to decide on its cover, and isArticleBoxAvailable looks at the first key of the
    // others.
    buildHomeResultRaces(work());
    buildLocalResultRace(work());
    buildOverseasResultRaces(work());
    // Set before the popup is shown, because closeNewspaper does nothing without it.
    open_ = true;
    placePopup(mainWindowHandle(), kNewspaperWindowId, 0, 0, kNewspaperPageWidth, kNewspaperPageHeight);
    showPopup();
}

// Can be called more than once, and the destructor calls it too: after the first call open_ is
// false and the rest is skipped. The saved highlight is dropped without being drawn back, as the
// window is going away.
void NewspaperWindow::closeNewspaper() {
    if (!open_) return;
    open_ = false;
    highlightPixels_.free();
    highlightedBox_ = kNoArticleBox;
    // The two page controls exist only on some pages, so null pointers are passed over. Each
    // control is taken out of the window's children before its owner is reset, so that the window
    // is not left with a pointer to a destroyed control.
    for (Control* c : {static_cast<Control*>(frontPageButton_.get()), static_cast<Control*>(closeButton_.get()),
                       static_cast<Control*>(pageScrollBar_.get()), static_cast<Control*>(pageButton_.get())}) {
        if (c != nullptr) removeChild(c);
    }
    frontPageButton_.reset();
    closeButton_.reset();
    pageScrollBar_.reset();
    pageButton_.reset();
    if (isWindowOpen()) hidePopup();
    restoreNewspaperCursor();
}

// ---- Boxes ----

void NewspaperWindow::clearArticleBoxes() { std::fill(std::begin(boxes_), std::end(boxes_), kUnusedBox); }

// Lays out the front page: topics from index 0, the ten side buttons at 29 to 38 and the five
// bottom tabs at 39 to 43. Apart from the topics, the index is also the page code that
// clickFrontPage opens. The coordinates repeat those of drawNewspaperBackground, so change both
// together; topic 1, for example, has its title at y 152 + 56 = 208 in both.
void NewspaperWindow::layoutArticleBoxes() {
    const std::uint32_t n = std::min(newsItemCount(topics()), kTopicKindCount);
    for (std::uint32_t i = 0; i < n; ++i) {
        boxes_[i] = Rect{16, 152 + 56 * static_cast<int>(i), titleWidth(static_cast<int>(titleBytes_[i])), 24};
    }
    for (int j = 0; j < 10; ++j) boxes_[29 + j] = Rect{592, 128 + 32 * j, 176, 32};
    for (int k = 0; k < 5; ++k) boxes_[39 + k] = Rect{16 + 160 * k, 472, 128, 32};
}

// Lays out the rows of a race list, 24 pixels high from y 96. The narrow form starts at x 560 and
// ends at 768, where the scroll bar begins. Boxes past count keep their old values, so the caller
// must have cleared them.
void NewspaperWindow::setArticleBoxes(std::uint32_t count, bool narrow) {
    for (std::uint32_t r = 0; r < count && r < kNewspaperBoxCount; ++r) {
        boxes_[r] = Rect{narrow ? 560 : 576, 96 + 24 * static_cast<int>(r), 208, 24};
    }
}

// Returns the lowest box that holds the point, or kNoArticleBox. The right and bottom edges are
// excluded, so neighbouring rows never both claim a point.
std::uint32_t NewspaperWindow::articleBoxAt(Point p) const {
    for (std::uint32_t i = 0; i < kNewspaperBoxCount; ++i) {
        const Rect& b = boxes_[i];
        if (b.x == kOutOfUse) continue;
        if (p.x >= b.x && p.y >= b.y && p.x < b.x + b.w && p.y < b.y + b.h) return i;
    }
    return kNoArticleBox;
}

// Tells whether a front-page box leads to a page with something on it; updateHighlight and
// clickFrontPage both ask here, so a box that does not light up cannot be opened either.
bool NewspaperWindow::isArticleBoxAvailable(std::uint32_t box) const {
    if (box < kTopicKindCount) {
        if (box >= newsItemCount(topics())) return false;
        const std::uint32_t kind = newsItemAt(topics(), box);
        // A topic on a big race needs data behind it: a result must be stored for its year, and a
        // preview needs at least five planned entrants.
        if (kind == kBigRaceResult) {
            const RaceKey key = topics().raceResult.race;
            return !isResultEmpty(key, topicYearsAgo(key));
        }
        if (kind == kBigRacePreview) return plannedEntrantCount(topics().racePreview.race) >= 5;
        return true;
    }
    // A valid first key stands for a list that is not empty.
    if (box == kHomeResultsPage) return isValidRaceKey(work().homeResultRaces.keys[0]);
    if (box == kLocalResultPage) return isValidRaceKey(work().localResultRace);
    if (box == kOverseasResultsPage) return isValidRaceKey(work().overseasResultRaces.keys[0]);
    return box < kNoArticleBox;
}

void NewspaperWindow::createRaceListScrollBar(const Rect& rect, std::uint32_t total, std::uint32_t visible) {
    // An existing bar is kept together with its position. showNewspaperPage comes through here
    // again after each choice of a race, and the list would otherwise jump back to the top.
    if (pageScrollBar_ != nullptr) return;
    pageScrollBar_ = std::make_unique<ScrollBar>();
    addChild(pageScrollBar_.get());
    pageScrollBar_->placeScrollBar(rect);
    pageScrollBar_->setScrollMinimum(0);
    // The maximum is the number of races, not the last position; with 7 races and 4 visible rows
    // the list can move to position 3.
    pageScrollBar_->setScrollMaximum(total);
    pageScrollBar_->setScrollPage(visible);
    pageScrollBar_->setScrollPosition(0);
    pageScrollBar_->useStandardArrowImages();
}

void NewspaperWindow::closePageScrollBar() {
    if (pageScrollBar_ == nullptr) return;
    removeChild(pageScrollBar_.get());
    pageScrollBar_.reset();
}

void NewspaperWindow::closePageButton() {
    if (pageButton_ == nullptr) return;
    removeChild(pageButton_.get());
    pageButton_.reset();
}

// Drops the cursors put on since the paper opened and leaves those beneath them alone; at the
// remembered depth it does nothing.
void NewspaperWindow::restoreNewspaperCursor() {
    while (cursorMapCount() > cursorDepth_) restoreCursorKind();
}

// Puts the saved pixels back over the highlight and frees them. It uses the current rectangle of
// the highlighted box, and it must run before the area is repainted, or old pixels would land on
// the new picture.
void NewspaperWindow::clearTitleHighlight() {
    if (highlightPixels_.isAllocated()) {
        if (highlightedBox_ < kNoArticleBox) {
            beginDraw(*this);
            drawPixelsIn(boxes_[highlightedBox_], kRasterCopy, reinterpret_cast<Colour*>(highlightPixels_.data()));
            endDraw(*this);
        }
        highlightPixels_.free();
    }
    highlightedBox_ = kNoArticleBox;
}

// Keeps one bit per page code in two 32-bit words: code 38 is bit 6 of word 1. Codes from 64 on
// are ignored here and count as unread in isPageRead.
void NewspaperWindow::markPageRead(std::uint32_t code) {
    if (code < 64) read_.words[code / 32] |= 1u << (code % 32);
}

bool NewspaperWindow::isPageRead(std::uint32_t code) const {
    return code < 64 && (read_.words[code / 32] & (1u << (code % 32))) != 0;
}

// ---- Input ----

void NewspaperWindow::updateHighlight(Point p) {
    std::uint32_t box = articleBoxAt(p);
    if (box != kNoArticleBox && !isArticleBoxAvailable(box)) box = kNoArticleBox;
    // Runs on each tick, so an unchanged box ends the work here; without this the highlight would
    // be redrawn all the time and would save its own pixels as background.
    if (box == highlightedBox_) return;
    if (highlightPixels_.isAllocated()) {
        clearTitleHighlight();
        restoreNewspaperCursor();
    }
    highlightedBox_ = box;
    if (box == kNoArticleBox) return;
    setCursorKind(1);
    const Rect b = boxes_[box];
    // Two bytes a pixel, so the widest title box, 560 by 24, needs 26'880 bytes. Without the
    // memory the highlight is not drawn, since it could not be taken off again.
    if (highlightPixels_.allocate(static_cast<std::uint32_t>(b.w * b.h * 2)) == 0) return;
    beginDraw(*this);
    // The pixels must be read before the highlight is drawn over them.
    readPixelsIn(b, reinterpret_cast<Colour*>(highlightPixels_.data()));
    // Each side button has three pictures in a row: normal, highlighted and pressed. Box 30 takes
    // offset 1 + 3 = 4 and is drawn at y 160. Boxes of other kinds get a border of two nested
    // outlines instead.
    if (pageCode_ == kFrontPage && box >= 29 && box <= 38) {
        drawCachedPicture(mainPictureCache, pic::NewspaperSideButtons + 1 + 3 * (box - 29), 592,
                          128 + 32 * static_cast<int>(box - 29), kRasterTransparent, *this);
    } else {
        fillRect(b.x, b.y, b.w, b.h, kFillOutline, kRasterCopy, kDarkGreen);
        fillRect(b.x + 1, b.y + 1, b.w - 2, b.h - 2, kFillOutline, kRasterCopy, kDarkGreen);
    }
    endDraw(*this);
}

void NewspaperWindow::onTick(EventRecord& event) {
    PopupWindow::onTick(event);
    // The base class has its turn first; if the window is not open after it, there is nothing to
    // highlight.
    if (!isWindowOpen()) return;
    updateHighlight(Point{event.x, event.y});
}

void NewspaperWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    // The command sits in the low 16 bits of the event's code.
    const std::uint32_t code = static_cast<std::uint32_t>(event.code) & 0xFFFF;
    const Point p{event.x, event.y};
    if (code == kNewspaperCloseCommand) {
        playAccept();
        requestModalExit();
        return;
    }
    if (code == kFrontPageCommand) {
        playAccept();
        if (pageCode_ != kFrontPage) backToFrontPage();
        return;
    }
    if (code == kFortuneDrawCommand) {
        playAccept();
        drawFortuneResult();
        pageButtonUsed_ = 1;
    }
    if (pageCode_ == kFrontPage) {
        clickFrontPage(p);
    } else if (pageCode_ == kHomeResultsPage) {
        listClick(kHomeResultsPage, p);
    } else if (pageCode_ == kOverseasResultsPage) {
        // Scrolling redraws the rows alone; the article below keeps showing the selected race.
        if (isRowScrollCode(code)) {
            drawRaceList(work().overseasResultRaces);
        } else {
            listClick(kOverseasResultsPage, p);
        }
    }
}

void NewspaperWindow::clickFrontPage(Point p) {
    const std::uint32_t box = articleBoxAt(p);
    if (box == kNoArticleBox || !isArticleBoxAvailable(box)) return;
    // A topic box holds a position in the week's news, so the kind is looked up; for the other
    // boxes the index already is the page code.
    const std::uint32_t code = box < kTopicKindCount ? newsItemAt(topics(), box) : box;
    playAccept();
    // The front page's boxes go before the new page is drawn, as that page may set boxes of its
    // own from index 0.
    clearArticleBoxes();
    if (code < kTopicKindCount) {
        waitRelease(mainWindowHandle());
        restoreNewspaperCursor();
        drawTopicArticlePage(code);
    } else if (code <= 38) {
        // Shows the pressed picture, the third of the button's three, while the mouse button is
        // held; waitRelease then delays the page until it is let go.
        beginDraw(*this);
        drawCachedPicture(mainPictureCache, pic::NewspaperSideButtons + 2 + 3 * (code - 29), 592,
                          128 + 32 * static_cast<int>(code - 29), kRasterTransparent, *this);
        endDraw(*this);
        waitRelease(mainWindowHandle());
        restoreNewspaperCursor();
        drawRankingPage(code);
    } else {
        waitRelease(mainWindowHandle());
        restoreNewspaperCursor();
        showNewspaperPage(code);
    }
    // The blood-line ranking has gone back to the front page, or closed the paper, by itself.
    pageCode_ = code == 38 ? kFrontPage : code;
}

// Selects another race of a list and repaints the whole page, as the article changes along with
// the list. The list is taken by reference, so the selection is still there when the page is
// opened again.
void NewspaperWindow::listClick(std::uint32_t code, Point p) {
    RaceList& list = code == kHomeResultsPage ? work().homeResultRaces : work().overseasResultRaces;
    std::uint32_t row = articleBoxAt(p);
    if (row == kNoArticleBox) return;
    // Boxes count visible rows, the list counts races: with the bar at position 3, a click on box
    // 1 means race 4.
    if (code == kOverseasResultsPage && pageScrollBar_ != nullptr) row += pageScrollBar_->scrollBarPosition();
    // Clicks on the race already shown, or past the end of the list, change nothing and make no
    // sound.
    if (row == list.selected || row >= list.count) return;
    playAccept();
    waitRelease(mainWindowHandle());
    restoreNewspaperCursor();
    list.selected = static_cast<std::uint8_t>(row);
    clearTitleHighlight();
    showNewspaperPage(code);
}

// Steps back one level: from a page to the front page, and from the front page out of the paper.
int NewspaperWindow::onRightButton(EventRecord&) {
    playBack();
    waitRelease(mainWindowHandle());
    if (pageCode_ == kFrontPage) {
        requestModalExit();
    } else {
        backToFrontPage();
    }
    return 1;
}

void NewspaperWindow::backToFrontPage() {
    // The highlight goes first, because putting its pixels back needs the box rectangle that
    // clearArticleBoxes wipes out.
    clearTitleHighlight();
    closePageScrollBar();
    closePageButton();
    pageCode_ = kFrontPage;
    clearArticleBoxes();
    layoutArticleBoxes();
    restoreNewspaperCursor();
    drawNewspaperBackground();
}

// Moves the overseas list by wheel steps, negative ones towards the end, and returns whether the
// position changed. With 9 races, 4 visible rows, position 3, one step down and 3 lines a step,
// the target 6 is held at the last position, 5.
bool NewspaperWindow::scrollRaceListByWheel(int steps, std::uint32_t lines) {
    if (pageScrollBar_ == nullptr || steps == 0 || lines == 0) return false;
    const std::uint32_t page = pageScrollBar_->page;
    const std::uint32_t n = static_cast<std::uint32_t>(steps < 0 ? -steps : steps);
    // All bits set is the system's setting for scrolling a page at a time; a line count of a page
    // or more is cut to a page, so that no race is skipped in one step.
    const std::uint32_t move = lines == 0xFFFFFFFFu || lines >= page ? n * page : n * lines;
    const std::uint32_t now = pageScrollBar_->scrollBarPosition();
    const std::uint32_t max = pageScrollBar_->maximum;
    const std::uint32_t last = max > page ? max - page : 0;
    // The upward move is compared before subtracting, because the unsigned difference would wrap
    // round below zero.
    const std::uint32_t to = steps < 0 ? std::min(now + move, last) : (now > move ? now - move : 0);
    if (to == now) return false;
    pageScrollBar_->setScrollPosition(to);
    pageScrollBar_->redraw();
    // The saved pixels belong to the rows before the move, so they have to be put back before the
    // list is drawn anew.
    clearTitleHighlight();
    drawRaceList(work().overseasResultRaces);
    return true;
}

int NewspaperWindow::onWheel(EventRecord& event) {
    // A wheel that dispatchWheel does not take, or a page without a bar, returns 0. Otherwise the
    // answer is 1, even when the list is already at its end and does not move.
    if (dispatchWheel(event) == 0 || pageScrollBar_ == nullptr) return 0;
    scrollRaceListByWheel(event.wheelSteps, wheelScrollLines());
    return 1;
}

// ---- The common frame ----

PageStyle NewspaperWindow::pageStyle(std::uint32_t code) const {
    // The colours hang on the picture, not on the page code, so a seasonal page changes its
    // lettering together with its paper.
    const Colour* c = kPageColours[pageSchemeOfPicture(pageBackgroundPicture(code))];
    return PageStyle{c[0], c[1], c[2], c[3], c[4], c[5]};
}

void NewspaperWindow::drawPageTitle(std::uint32_t code) {
    drawCachedPicture(mainPictureCache, pageTitlePicture(code), 368, 28, kRasterTransparent, *this);
}

void NewspaperWindow::drawMasthead() {
    drawCachedPicture(mainPictureCache, pic::PaperMasthead, 32, 16, kRasterTransparent, *this);
}

void NewspaperWindow::repaintButtons() {
    if (closeButton_ != nullptr) closeButton_->redraw();
    if (frontPageButton_ != nullptr) frontPageButton_->redraw();
}

// Lays edge pieces step pixels apart and then the corners over their ends. A side that is no
// multiple of step still closes: with width 20 and step 8, pieces at 0 and 8 reach 16, and the
// corner starts at 12.
void NewspaperWindow::drawFramePieces(int x, int y, int w, int h, int step, const PictureId (&pieces)[8]) {
    const auto piece = [this](PictureId picture, int px, int py) {
        drawCachedPicture(mainPictureCache, picture, px, py, kRasterTransparent, *this);
    };
    for (int px = x; px <= x + w - step; px += step) {
        piece(pieces[0], px, y);
        piece(pieces[1], px, y + h - step);
    }
    for (int py = y; py <= y + h - step; py += step) {
        piece(pieces[2], x, py);
        piece(pieces[3], x + w - step, py);
    }
    piece(pieces[4], x, y);
    piece(pieces[5], x, y + h - step);
    piece(pieces[6], x + w - step, y + h - step);
    piece(pieces[7], x + w - step, y);
}

// Top, bottom, left and right edges, then the corners top-left, bottom-left, bottom-right and
// top-right.
void NewspaperWindow::drawThinFrame(int x, int y, int w, int h) {
    drawFramePieces(
        x, y, w, h, 4,
        {pic::ThinFramePieces, pic::ThinFramePieces + 1, pic::ThinFramePieces + 2, pic::ThinFramePieces + 3,
         pic::ThinFramePieces + 4, pic::ThinFramePieces + 5, pic::ThinFramePieces + 6, pic::ThinFramePieces + 7});
}

// Passes the pieces in the same order of sides and corners as the thin frame; the offsets are
// shuffled because this run of pictures is stored in another order.
void NewspaperWindow::drawThickFrame(int x, int y, int w, int h) {
    drawFramePieces(
        x, y, w, h, 8,
        {pic::ThickFramePieces + 3, pic::ThickFramePieces + 4, pic::ThickFramePieces, pic::ThickFramePieces + 1,
         pic::ThickFramePieces + 2, pic::ThickFramePieces + 7, pic::ThickFramePieces + 6, pic::ThickFramePieces + 5});
}

// Draws a page in fixed layers: background, the painter's content, then title, masthead and
// buttons on top. The painter gets the colours that suit the background. It may call methods that
// begin and end drawing themselves, as drawRaceList does, so those calls nest.
void NewspaperWindow::paintPage(std::uint32_t code, const std::function<void(const PageStyle&)>& painter) {
    beginDraw(*this);
    // Comes before the background, which then covers the restored pixels.
    clearTitleHighlight();
    // Page 38 gets neither background nor title, masthead or buttons here; its painter has to
    // supply whatever it needs.
    if (code != 38)
        tilePicture(*this, 0, 0, kNewspaperPageWidth, kNewspaperPageHeight, pageBackgroundPicture(code), kRasterCopy);
    painter(pageStyle(code));
    if (code != 38) {
        drawPageTitle(code);
        drawMasthead();
        repaintButtons();
    }
    endDraw(*this);
    markTopicPrepared(prepared_, code);
    // The read mark turns the topic's title blue on the front page.
    markPageRead(code);
}

void NewspaperWindow::printArticle(const Rect& rect, Colour colour, const char* text) {
    articleText_.attachTextArea(mainWindowHandle(), this, rect);
    articleText_.setTextAreaColours(colour, 0);
    articleText_.printTextArea(text, 0, 20);
}

// ---- The front page ----

void NewspaperWindow::drawNewspaperBackground() {
    beginDraw(*this);
    auto* saved = reinterpret_cast<Colour*>(TempMem.data() + kSavedBackgroundOffset);
    // The paper is painted from its picture once per opening and copied to TempMem; later returns
    // to the front page take the copy.
    if (backgroundSaved_) {
        drawPixels(0, 0, kNewspaperPageWidth, kNewspaperPageHeight, kRasterCopy, saved);
    } else {
        // Counts weeks, 4 to a month and 48 to a year, and takes the remainder by 3, so the three
        // front pages follow one another. Month 2, week 3 adds 11 and gives 2; the year's 48 is a
        // multiple of 3 and does not shift the turn.
        const std::uint32_t turn = (currentYear() * 48 + currentMonth() * 4 + currentWeek()) % 3;
        mainWindowGroup.drawGroupPicture(static_cast<MainWindowKey>(pic::mainwin::NewspaperFrontPages + turn), 0, 0,
                                         kRasterCopy, *this);
        // Saved before the masthead, buttons and titles go on, so the copy holds the bare paper.
        // Titles must be drawn afresh each time, as their colour changes once they are read.
        readPixels(0, 0, kNewspaperPageWidth, kNewspaperPageHeight, saved);
        backgroundSaved_ = true;
    }
    drawMasthead();
    repaintButtons();
    for (int j = 0; j < 10; ++j) {
        drawCachedPicture(mainPictureCache, pic::NewspaperSideButtons + 3 * j, 592, 128 + 32 * j, kRasterTransparent,
                          *this);
    }
    // Indexed by category 0 to 4; the last two pictures are stored the other way round.
    static constexpr PictureId kCategoryPictures[5] = {pic::TopicCategories, pic::TopicCategories + 1,
                                                       pic::TopicCategories + 2, pic::TopicCategories + 4,
                                                       pic::TopicCategories + 3};
    selectFont(kFontGothic24);
    const std::uint32_t n = std::min(newsItemCount(topics()), kTopicKindCount);
    for (std::uint32_t p = 0; p < n; ++p) {
        const std::uint32_t kind = newsItemAt(topics(), p);
        const int y = 128 + 56 * static_cast<int>(p);
        drawCachedPicture(mainPictureCache, kCategoryPictures[std::min(pageCategory(kind), 4u)], 16, y,
                          kRasterTransparent, *this);
        const std::string title = topicArticleText(topics(), kind);
        // The strip uses the same titleWidth as the title's box, so the highlight's border fits it
        // exactly.
        tilePicture(*this, 16, y + 24, titleWidth(bytes(title.c_str())), 24, pic::TitleStrip, kRasterCopy);
        setTextColour(kRasterTransparent, isPageRead(kind) ? kRoyalBlue : kDarkGreen, 0);
        printTextFitted(16, y + 24, title.c_str(), kTitleColumnBytes);
    }
    restoreFont();
    // Without a local result the second tab, at x 16 + 160 = 176, is covered over.
    if (!isValidRaceKey(work().localResultRace)) {
        drawCachedPicture(mainPictureCache, pic::LocalResultsCover, 176, 472, kRasterTransparent, *this);
    }
    endDraw(*this);
}

// ---- The tab pages ----

void NewspaperWindow::showNewspaperPage(std::uint32_t code) {
    paintPage(code, [&](const PageStyle&) {
        if (code == kHomeResultsPage || code == kOverseasResultsPage) {
            RaceList& list = code == kHomeResultsPage ? work().homeResultRaces : work().overseasResultRaces;
            // A single race needs no list, and its article stands alone.
            if (list.count > 1) {
                // Overseas lists of five or more show four rows beside a scroll bar; 96 pixels of
                // bar match four rows of 24. Other lists show all their races at once.
                if (code == kOverseasResultsPage && list.count >= 5) {
                    setArticleBoxes(4, true);
                    createRaceListScrollBar(Rect{768, 96, 16, 96}, list.count, 4);
                    pageScrollBar_->redraw();
                } else {
                    setArticleBoxes(list.count, false);
                }
                // Marked before the list is drawn; the race shows as read once another one is
                // selected.
                list.read[list.selected] = 1;
                drawRaceList(list);
            }
            // With one race or none, the first key is used; if that is not valid, drawRaceArticle
            // draws nothing.
            drawRaceArticle(list.keys[list.count > 1 ? list.selected : 0]);
        } else if (code == kLocalResultPage) {
            drawRaceArticle(work().localResultRace);
        } else if (code == kForecastPage) {
            drawForecastPage();
        } else if (code == kHoroscopePage) {
            drawHoroscopePage();
        }
    });
}

// Draws the visible rows, both from within paintPage and alone after scrolling, which is why it
// begins and ends drawing itself.
void NewspaperWindow::drawRaceList(const RaceList& list) {
    beginDraw(*this);
    const bool scrolled = pageScrollBar_ != nullptr;
    const std::uint32_t first = scrolled ? pageScrollBar_->scrollBarPosition() : 0;
    const std::uint32_t rows = scrolled ? 4 : list.count;
    // The fill has to be renewed each time, since the names are printed transparently and the old
    // ones would show through. In the scrolled form it stops at x 768, beside the bar.
    if (scrolled) {
        fillRect(560, 96, 208, 96, kFillSolid, kRasterCopy, kNewspaperListFill);
    } else {
        fillRect(576, 96, 208, 24 * static_cast<int>(list.count), kFillSolid, kRasterCopy, kNewspaperListFill);
    }
    for (std::uint32_t i = 0; i < rows; ++i) {
        const std::uint32_t at = first + i;
        // Ends at the first key that is not valid, or at the end of the array, so position plus
        // row cannot read past it.
        if (at >= kRaceListRoom || !isValidRaceKey(list.keys[at])) break;
        // The chosen race in the deeper red of the lists, which reads on the list's fill.
        const Colour colour = at == list.selected ? kMarkedRed : list.read[at] != 0 ? 0 : kDarkGreen;
        setTextColour(kRasterTransparent, colour, 0);
        printTextFitted(scrolled ? 576 : 584, 100 + 24 * static_cast<int>(i), raceShortNameOf(raceOfKey(list.keys[at])),
                        24);
    }
    endDraw(*this);
}

// Prints five labelled rows, 24 pixels apart, with all the labels first so that the colour changes
// just once. Values start 72 pixels in after labels of four characters and 56 after labels of
// three.
void NewspaperWindow::drawHorseRecordPanel(int x, int y, std::uint32_t horse, std::uint32_t starts, std::uint32_t wins,
                                           std::uint32_t prize, Colour label, Colour value) {
    setTextColour(kRasterTransparent, label, 0);
    static const char* const kLabels[5] = {"通算戦績"_sj.c_str(), "総賞金"_sj.c_str(), "所有者"_sj.c_str(),
                                           "所属厩舎"_sj.c_str(), "生産牧場"_sj.c_str()};
    for (int n = 0; n < 5; ++n) printText(x, y + 24 * n, kLabels[n], kNoTextLimit);
    setTextColour(kRasterTransparent, value, 0);
    printAt(x + 72, y, "%y戦%y勝"_sj.c_str(), starts, wins);
    printAt(x + 56, y + 24, "%k円"_sj.c_str(), prize);
    const std::uint32_t owner = horseOwner(horse);
    // A company is printed by its name alone, a person with the courtesy suffix.
    if (isCompanyOwner(owner)) {
        printText(x + 56, y + 48, ownerCompanyName(owner), kNoTextLimit);
    } else {
        printAt(x + 56, y + 48, "%s氏"_sj.c_str(), ownerPersonName(owner));
    }
    const std::uint32_t trainer = horseTrainer(horse);
    printAt(x + 72, y + 72, "%s・%s厩舎"_sj.c_str(), trainerBaseName(trainer), trainerFullName(trainer));
    printText(x + 72, y + 96, breederName(horseBreeder(horse)), kNoTextLimit);
}

void NewspaperWindow::drawRaceArticle(RaceKey key) {
    if (!isValidRaceKey(key)) return;
    const RaceId race = raceOfKey(key);
    char line[160];
    // A key without a day has no meeting number, weekday or race number to print, so it gets the
    // shorter line. Month and week count from 0 in the key, hence the added 1.
    if (isDaylessRaceKey(key)) {
        formatString(line, "%s競馬場 %y月%w週"_sj.c_str(), trackName(raceKeyTrack(key)), key.month() + 1,
                     key.week() + 1);
    } else {
        formatString(line, "第%y回 %s競馬 %y月%w週 %s曜日 第%yレース"_sj.c_str(), raceOrdinal(key.area(), key.month()),
                     trackName(raceKeyTrack(key)), key.month() + 1, key.week() + 1, raceKeyDayName(key.day()),
                     key.number() + 1);
    }
    drawShadowedText(*this, 16, 96, line, 0, kWhite);
    formatString(line, "%s  %s", raceShortNameOf(race), raceClassShortName(race));
    drawShadowedText(*this, 16, 120, line, 0, kWhite);
    setTextColour(kRasterTransparent, 0, 0);
    printAt(16, 144, "%s・%s  %s  "_sj.c_str(), weatherShortName(resultWeather(key, 0)),
            goingShortName(resultGoing(key, 0)), raceAgeConditionName(race));
    // The mixed-race note appears only when the race has no sex condition. These pieces carry on
    // the line begun by printAt, so their order is the order on the page.
    if (raceSexCondition(race) != 0) {
        printFormatted("%s  ", sexConditionName(raceSexCondition(race)));
    } else if (isMixedRace(race)) {
        printFormatted("混合戦  "_sj.c_str());
    }
    printFormatted("%s  %s%dｍ  %y頭"_sj.c_str(), raceWeightRuleName(race), raceSurfaceName(race), raceDistance(race),
                   resultRunnerCount(key, 0));
    // Main horses, and the runners of races whose key has a day, are printed with their mark;
    // others in a dayless race get the bare name and a smaller width.
    const auto horseNameAt = [&](std::uint32_t horse, int x, int y) {
        if (isMainHorseId(horse) || !isDaylessRaceKey(key)) {
            printTextFitted(x, y, horseNameWithMark(horse, 0), 20);
        } else {
            printTextFitted(x, y, horseName(horse), 18);
        }
    };
    const std::uint32_t winner = resultHorseAt(key, 0, 0);
    drawHorsePortrait(*this, 16, 176, winner, 5);
    setTextColour(kRasterTransparent, kRaceText, 0);
    horseNameAt(winner, 256, 176);
    printFormatted(" %w歳%s  %s"_sj.c_str(), horseAge(winner), sexName(horseSex(winner)),
                   coatColourName(horseCoatColour(winner)));
    // Career totals are drawn just for winners of these kinds; for others the space beside the
    // portrait stays empty.
    if (isMainOrAbroadHorseId(winner)) {
        std::uint32_t prize = 0, starts = 0, wins = 0;
        horseCareerTotals(winner, prize, starts, wins);
        drawHorseRecordPanel(256, 200, winner, starts, wins, prize, kDarkGreen, kRaceText);
    }
    // Ten vertical lines bound nine columns, and seven horizontal ones bound six rows: the
    // headings and five finishers. Text sits 4 pixels below its line, so the headings are at 356
    // and the first finisher at 380.
    for (int x : {16, 64, 240, 288, 320, 432, 504, 536, 568, 600})
        drawLine(x, 352, x, 496, 0xFFFF, kRasterCopy, kDarkGreen);
    for (int r = 0; r <= 6; ++r) drawLine(16, 352 + 24 * r, 600, 352 + 24 * r, 0xFFFF, kRasterCopy, kDarkGreen);
    drawFinisherHeadings(*this, 356, kDarkGreen);
    for (std::uint32_t place = 0; place < 5; ++place) {
        const std::uint32_t horse = resultHorseAt(key, place, 0);
        // With fewer than five finishers the remaining rows stay blank.
        if (!isValidHorseId(horse)) break;
        const int y = 380 + 24 * static_cast<int>(place);
        setTextColour(kRasterTransparent, kRaceText, 0);
        horseNameAt(horse, 72, y);
        // The null text tells drawFinisherRow to leave the name column alone, as horseNameAt has
        // just filled it.
        drawFinisherRow(*this, y, key, place, 0, FinisherName{nullptr, false, horseAge(horse), horseSex(horse)},
                        kDarkGreen, kRaceText);
    }
}

// The headings share their x positions with the values in drawFinisherRow and lie 8 pixels inside
// the grid lines of drawRaceArticle; move a column in all three places.
void drawFinisherHeadings(TextCanvas& canvas, int y, Colour colour) {
    canvas.setTextColour(kRasterTransparent, colour, 0);
    static const char* const kHeadings[9] = {"着順"_sj.c_str(), "馬名"_sj.c_str(), "齢性"_sj.c_str(),
                                             "斤"_sj.c_str(),   "騎手"_sj.c_str(), "タイム"_sj.c_str(),
                                             "枠"_sj.c_str(),   "馬"_sj.c_str(),   "人"_sj.c_str()};
    static constexpr int kX[9] = {24, 72, 248, 296, 328, 440, 512, 544, 576};
    for (int i = 0; i < 9; ++i) canvas.printText(kX[i], y, kHeadings[i], kNoTextLimit);
}

// Prints one finisher from the stored result, with the place in its own colour. Age, sex and name
// come from the caller through FinisherName, the rest from the result yearsAgo years back. Place
// counts from 0.
void drawFinisherRow(TextCanvas& canvas, int y, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo,
                     const FinisherName& name, Colour numberColour, Colour colour) {
    canvas.setTextColour(kRasterTransparent, numberColour, 0);
    canvas.printAt(32, y, "%y"_sj.c_str(), place + 1);
    canvas.setTextColour(kRasterTransparent, colour, 0);
    if (name.text != nullptr) {
        // The origin mark goes in front at x 72; the name starts at 88 with or without it, so
        // names line up.
        if (name.foreign) canvas.printText(72, y, originMark(2), kNoTextLimit);
        canvas.printText(88, y, name.text, kNoTextLimit);
    }
    canvas.printAt(248, y, "%w%s"_sj.c_str(), name.age, sexName(name.sex));
    canvas.printAt(296, y, "%d", resultWeightCarriedAt(key, place, yearsAgo));
    canvas.printText(328, y, jockeyName(resultJockeyAt(key, place, yearsAgo)), kNoTextLimit);
    const std::uint32_t t = resultTimeAt(key, place, yearsAgo);
    // The time is in tenths of a second: 1234 gives 1234 / 600 = 2 minutes, 34 / 10 = 3 seconds
    // and 4 tenths, printed as 2.03.4.
    canvas.printAt(440, y, "%d.%02d.%d", t / 600, (t % 600) / 10, t % 10);
    // One print fills the last three columns, so the two spaces between the values set their
    // distance. Horse number and popularity are stored from 0 and get 1 added; the bracket is
    // printed as it is.
    canvas.printAt(512, y, "%y  %y  %y"_sj.c_str(), resultBracketAt(key, place, yearsAgo),
                   resultHorseNumberAt(key, place, yearsAgo) + 1, resultPopularityAt(key, place, yearsAgo) + 1);
}

}  // namespace qv
