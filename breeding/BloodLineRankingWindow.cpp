/*
 * Runs the newspaper's blood-line ranking as a modal popup with two pages, an overview of the
 * leading families and a page of one family's lines. The member family_ chooses the page and the
 * region in the caller's data chooses the table; showFamily and showRegion change one of them and
 * repaint everything. Each paint has the ranking computed before the page is drawn, then paints
 * the child buttons on top. Ticks move a frame over the overview row under the mouse, and clicks
 * or the right button change the page or end the modal loop. Opening creates the buttons and
 * closing deletes them.
 */
#include "breeding/BloodLineRankingWindow.h"

#include "PictureIds.h"
#include "breeding/Services.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/Fonts.h"
#include "engine/Palette.h"
#include "engine/PictureCache.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "engine/SurfacePrimitives.h"
#include "platform/SjisLiteral.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "world/BloodLines.h"
#include "world/IdTests.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kRankingWindowId = 2569;
constexpr std::uint16_t kBackToPaperId = 2736;
constexpr std::uint16_t kClosePaperId = 2737;
constexpr std::uint16_t kOverviewId = 2738;
constexpr std::uint16_t kFirstRegionId = 2739;
constexpr PictureId kPaperTile = pic::PaperTile;
constexpr PictureId kRankingTitle = pic::BloodLineRankingTitle;
constexpr PictureId kPaperMasthead = pic::PaperMasthead;
// The grid and the headers read on the deep walnut of the paper, as the rankings' tables do.
constexpr Colour kGridColour = 0x49A7;
constexpr Colour kHeaderColour = kAmber;
constexpr int kEffectPress = 21;
constexpr int kEffectBack = 22;
// The pitch of the table rows, shared by the grid, the row texts, the highlight and the hit test,
// so all of them move together when it changes.
constexpr int kRankingRowHeight = 24;
constexpr int kBarX = 377;
// The width that would stand for a full 1000 per mille; rankingBarWidth stops at half of it.
constexpr int kBarWidth = 336;
constexpr int kLowestRowY = 492;
// The name cell of the overview's first row. It is 25 high against a pitch of 24, so it takes in
// the grid lines above and below, and its x range 64 to 304 takes in the lines on both sides.
constexpr Rect kRankingRowArea{64, 136, 241, 25};

const char* regionCaption(std::uint32_t region) {
    static const char* const kCaptions[kRankingRegions] = {"日本"_sj, "米国"_sj, "欧州"_sj, "全世界"_sj};
    // A region past the last one gets the last caption instead of reading beyond the table.
    return kCaptions[std::min(region, kRankingRegions - 1)];
}

// Moves the first row's cell down by whole rows: row 2 starts at y 136 + 24 * 2 = 184.
Rect rowRect(std::uint32_t row) {
    return Rect{kRankingRowArea.x, kRankingRowArea.y + kRankingRowHeight * static_cast<int>(row), kRankingRowArea.w,
                kRankingRowArea.h};
}

void drawRankingGrid(TextCanvas& canvas, int x, int y, int rows) {
    // One header row stands above the data rows, so a table of 15 rows needs 17 horizontal lines,
    // k from 0 to 16.
    for (int k = 0; k <= rows + 1; ++k) {
        canvas.drawLine(x, y + kRankingRowHeight * k, x + 768, y + kRankingRowHeight * k, 0xFFFF, kRasterCopy,
                        kGridColour);
    }
    const int bottom = y + kRankingRowHeight * (rows + 1);
    for (int column : {0, 48, 288, 528, 768}) {
        canvas.drawLine(x + column, y, x + column, bottom, 0xFFFF, kRasterCopy, kGridColour);
    }
    // The line between the share's number and its bar starts below the header row, because one
    // caption covers both parts.
    canvas.drawLine(x + 360, y + kRankingRowHeight, x + 360, bottom, 0xFFFF, kRasterCopy, kGridColour);
    drawShadowText(canvas, x + 8, y + 4, kHeaderColour, 0, "順位"_sj);
    drawShadowText(canvas, x + 56, y + 4, kHeaderColour, 0, "名前"_sj);
    drawShadowText(canvas, x + 296, y + 4, kHeaderColour, 0, "支配率"_sj);
    drawShadowText(canvas, x + 536, y + 4, kHeaderColour, 0, "主な種牡馬"_sj);
}

// Draws one table row for either page. The place counts from 0 and is printed from 1; the share is
// in per mille, so 123 prints as 12.3. A stallion id that fails the sire test prints the word for
// none instead of looking up a name.
void drawRankingRow(TextCanvas& canvas, int y, std::uint32_t place, const char* name, std::uint32_t share,
                    std::uint32_t stallion, Colour text, Colour bar) {
    canvas.setTextColour(kRasterTransparent, text, 0);
    canvas.printAt(24, y, "%y位"_sj, place + 1);
    canvas.printAt(72, y, "%s", name);
    canvas.printAt(312, y, "%3d.%01d％"_sj, share / 10, share % 10);
    canvas.printAt(552, y, "%s", isValidSireId(stallion) ? sireName(stallion) : "なし"_sj.c_str());
    // The bar begins one pixel right of the inner grid line, which the grid draws at 16 + 360 =
    // 376.
    canvas.fillRect(kBarX, y, rankingBarWidth(share), 16, kFillSolid, kRasterCopy, bar);
}

// Packs an RGB555 colour with red fixed at 30 (0x7800 is 30 shifted left by 10). Green and blue
// must each stay within 0 to 31, or they spill into the neighbouring bits.
Colour rgb(std::uint32_t green, std::uint32_t blue) {
    return static_cast<Colour>(0x7800 + green * 32 + blue);
}

}  // namespace

std::uint32_t rankingRowAt(Point p) {
    // Points above the first row must be refused before the division: y 130 would give -6 / 24 = 0
    // and pass for row 0.
    if (p.x < 64 || p.x > 305 || p.y < 136) return kNoRankingRow;
    // At y 200 this gives 64 / 24 = 2, the third row.
    const std::uint32_t row = static_cast<std::uint32_t>((p.y - 136) / kRankingRowHeight);
    return row < kRankedFamilies ? row : kNoRankingRow;
}

// Text fades more slowly than the bar: at rank 14 its green is 31 - 28 / 3 = 22, while the bar's
// is 29 - 14 = 15. The subtractions are unsigned, so a rank above 30 would wrap round.
Colour rankingTextColour(std::uint32_t rank) { return rgb(31 - (2 * rank) / 3, 30 - rank); }
Colour rankingBarColour(std::uint32_t rank) { return rgb(29 - rank, 28 - rank); }
Colour familyRowColour(std::uint32_t row) {
    // Rows past the colour ramp keep its last colour.
    const std::uint32_t r = std::min<std::uint32_t>(row, 27);
    // At the limit r = 27 green is 1 and blue is 0; one step more would take blue below zero and
    // wrap it.
    return rgb(28 - r, 27 - r);
}

int rankingBarWidth(std::uint32_t share) {
    // A share of 250 gives 250 * 336 / 1000 = 84 pixels, and 500 or more gives 168.
    return static_cast<int>(std::min<std::uint32_t>(share, 500) * kBarWidth / 1000);
}

// Closing here covers a window destroyed while still open; after an explicit close the call finds
// no open window and returns at once.
BloodLineRankingWindow::~BloodLineRankingWindow() { closeBloodLineRanking(); }

// Keeps the pointer without copying the data, so the data must outlive the window's use of it. The
// state of an earlier showing is reset before the popup appears.
void BloodLineRankingWindow::openBloodLineRanking(BloodLineRankingData* data) {
    data_ = data;
    result_ = kRankingBackToPaper;
    family_ = kRankingOverview;
    row_ = kNoRankingRow;
    // The depth of the cursor stack before any row pushes its own cursor; removing a highlight and
    // closing both restore down to this level.
    cursorDepth_ = cursorMapCount();
    // Taken once at opening and used for the ranking of every later paint.
    noNick_ = markNickFamilies();
    placePopupRect(mainWindowHandle(), kRankingWindowId, Rect{0, 0, 800, 512});
    close_ =
        new PushButton(kClosePaperId, 688, 8, 90, 30, pic::ClosePaperButton, pic::ClosePaperButton + 1, kNoPicture, 1);
    back_ = new PushButton(kBackToPaperId, 688, 42, 90, 30, pic::BackToPaperButton, pic::BackToPaperButton + 1,
                           kNoPicture, 1);
    addChild(close_);
    addChild(back_);
    for (std::uint32_t i = 0; i < kRankingRegions; ++i) {
        // Buttons 56 wide at steps of 64 leave gaps of 8 pixels: x is 536, 600, 664 and so on,
        // with the world region set at 728.
        const int x = i < kWorldRegion ? 536 + 64 * static_cast<int>(i) : 728;
        regions_[i] = new CaptionRadioButton(static_cast<std::uint16_t>(kFirstRegionId + i), x, 88, 56, 22,
                                             regionCaption(i));
        regions_[i]->setCaptionColours(kRoyalBlue);
        regions_[i]->setFrameStyle(4);
        // The region shown keeps its caption whole: its sunk face marks it, and a shaded caption
        // would not read.
        regions_[i]->radioFlag = 0;
        addChild(regions_[i]);
    }
    showPopup();
}

// Deletes overview_, the button leading from a family page to the overview, and leaves back_
// alone. Clearing the pointer lets the next family page create the button again and makes a
// repeated call harmless.
void BloodLineRankingWindow::removeBackButton() {
    if (overview_ == nullptr) return;
    removeChild(overview_);
    delete overview_;
    overview_ = nullptr;
}

// Returns the stored result even when the window is not open, so a second call gives the same
// answer. Children are removed from the window before they are deleted, so it never keeps a
// pointer to a freed button.
int BloodLineRankingWindow::closeBloodLineRanking() {
    if (!isWindowOpen()) return result_;
    saved_.clear();
    saved_.shrink_to_fit();
    row_ = kNoRankingRow;
    removeBackButton();
    for (CaptionRadioButton*& b : regions_) {
        removeChild(b);
        delete b;
        b = nullptr;
    }
    for (PushButton** b : {&close_, &back_}) {
        removeChild(*b);
        delete *b;
        *b = nullptr;
    }
    hidePopup();
    while (cursorMapCount() > cursorDepth_) restoreCursorKind();
    return result_;
}

void BloodLineRankingWindow::paint() {
    if (data_ == nullptr) return;
    // The pixels under a highlight are those of the last paint.
    saved_.clear();
    // The paint below covers the highlight frame, so no row counts as lit and the next hover can
    // draw the frame anew.
    row_ = kNoRankingRow;
    tilePicture(*this, 0, 0, 800, 512, kPaperTile, kRasterCopy);
    const std::uint32_t region = std::min(data_->region, kRankingRegions - 1);
    BloodLineRegionRanking& ranking = data_->regions[region];
    // Both page painters read the figures of this region's ranking, so it is computed before
    // either runs.
    computeBloodLineRanking(*data_, region, noNick_);
    if (family_ == kRankingOverview) {
        paintOverview(ranking);
    } else {
        paintFamily(ranking);
    }
    drawCachedPicture(mainPictureCache, kRankingTitle, 368, 24, 4, *this);
    drawCachedPicture(mainPictureCache, kPaperMasthead, 32, 16, 4, *this);
    for (std::uint32_t i = 0; i < kRankingRegions; ++i) {
        // The pressed state follows the region actually drawn, so the radio buttons agree with the
        // table even after showRegion was called without a click.
        regions_[i]->setPressed(i == region ? 1 : 0);
        regions_[i]->paint(i == region ? 1 : 0);
    }
    close_->paint(0);
    back_->paint(0);
    if (overview_ != nullptr) overview_->paint(0);
}

void BloodLineRankingWindow::paintOverview(BloodLineRegionRanking& ranking) {
    removeBackButton();
    drawRankingGrid(*this, 16, 112, static_cast<int>(kRankedFamilies));
    for (std::uint32_t i = 0; i < kRankedFamilies; ++i) {
        const std::uint32_t root = ranking.rankRoot[i];
        // The text starts 4 pixels below the row's top line: rows begin at 136, the texts at 140.
        drawRankingRow(*this, 140 + kRankingRowHeight * static_cast<int>(i), i, bloodLineName(root),
                       ranking.rankShare[i], ranking.rankLeader[i], rankingTextColour(i), rankingBarColour(i));
    }
}

void BloodLineRankingWindow::paintFamily(BloodLineRegionRanking& ranking) {
    std::array<std::uint8_t, kBloodLineCount> lines{};
    std::uint32_t count = familyLinesByShare(ranking, family_, lines);
    // The page shows the lines that fit above the paper's foot.
    const auto fitting = static_cast<std::uint32_t>((kLowestRowY - 156) / kRankingRowHeight);
    // (492 - 156) / 24 allows 14 lines; the last one then has its text at 156 + 13 * 24 = 468.
    // Lines after that are left out, those with the smaller shares.
    count = std::min(count, fitting);
    selectFont(kFontGothic32);
    setTextColour(kRasterTransparent, kAmber, 0);
    printAt(16, 88, "%s", bloodLineName(family_));
    restoreFont();
    drawRankingGrid(*this, 16, 128, static_cast<int>(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t line = lines[i];
        const Colour colour = familyRowColour(i);
        drawRankingRow(*this, 156 + kRankingRowHeight * static_cast<int>(i), i, bloodLineName(line),
                       ranking.lineScore[line], ranking.lineTopStallion[line], colour, colour);
    }
    // The button outlives repaints of family pages, so it is created only when missing; paint
    // draws it after this function returns.
    if (overview_ == nullptr) {
        overview_ = new CaptionButton(kOverviewId, 472, 88, 56, 22, "もどる"_sj);
        overview_->setCaptionColours(kWhite);
        overview_->setFrameStyle(5);
        addChild(overview_);
    }
}

void BloodLineRankingWindow::repaintAll() {
    beginDraw(*this);
    repaintWindowPart(mainWindowHandle(), this, windowScreenRect());
    endDraw(*this);
}

// Undoes hoverAt: puts back the pixels under the frame, then the cursor, then forgets the row. It
// has to run before the page changes, since the saved pixels belong to the old picture.
void BloodLineRankingWindow::removeHighlight() {
    if (row_ == kNoRankingRow) return;
    if (!saved_.empty()) {
        beginDraw(*this);
        drawPixelsIn(rowRect(row_), kRasterCopy, saved_.data());
        endDraw(*this);
        saved_.clear();
    }
    if (cursorMapCount() > cursorDepth_) restoreCursorKind();
    row_ = kNoRankingRow;
}

void BloodLineRankingWindow::hoverAt(Point p) {
    // Family pages have no clickable rows, so there the mouse always counts as being on none.
    const std::uint32_t row = family_ == kRankingOverview ? rankingRowAt(p) : kNoRankingRow;
    // Ticks keep coming while the mouse rests; without this test the same row would be saved and
    // framed again each time.
    if (row == row_) return;
    removeHighlight();
    row_ = row;
    if (row == kNoRankingRow) return;
    const Rect r = rowRect(row);
    const std::int32_t kinds[1] = {1};
    pushCursorMap(1, kinds, &r);
    // Without memory for the pixels the row is simply not lit.
    saved_.assign(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h), 0);
    beginDraw(*this);
    // The pixels are read before the frame is drawn, so that putting them back removes it. A cell
    // holds 241 * 25 = 6025 colours.
    readPixelsIn(r, saved_.data());
    // Two nested rectangles make a frame two pixels thick that stays inside the saved area.
    for (int inset : {0, 1}) {
        const int x0 = r.x + inset;
        const int y0 = r.y + inset;
        const int x1 = r.x + r.w - 1 - inset;
        const int y1 = r.y + r.h - 1 - inset;
        drawLine(x0, y0, x1, y0, 0xFFFF, kRasterCopy, kDarkGreen);
        drawLine(x0, y1, x1, y1, 0xFFFF, kRasterCopy, kDarkGreen);
        drawLine(x0, y0, x0, y1, 0xFFFF, kRasterCopy, kDarkGreen);
        drawLine(x1, y0, x1, y1, 0xFFFF, kRasterCopy, kDarkGreen);
    }
    endDraw(*this);
}

void BloodLineRankingWindow::onTick(EventRecord& event) {
    PopupWindow::onTick(event);
    Screen* screen = screenOfWindow(mainWindowHandle());
    // A window lying under another one must not draw highlights through it.
    if (screen == nullptr || !isWindowOpen() || screen->topWindow != this) return;
    hoverAt(Point{event.x, event.y});
}

// Keeps family_, so a change of region on a family page shows the same family's lines in the new
// region. A region out of range is ignored.
void BloodLineRankingWindow::showRegion(std::uint32_t region) {
    if (data_ == nullptr || region >= kRankingRegions) return;
    removeHighlight();
    data_->region = region;
    repaintAll();
}

// Takes the root id of a family, or kRankingOverview to return to the first page.
void BloodLineRankingWindow::showFamily(std::uint32_t family) {
    removeHighlight();
    family_ = family;
    repaintAll();
}

void BloodLineRankingWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kBackToPaperId:
        case kClosePaperId:
            playEffect(kEffectPress, 0, 0, 0);
            result_ = event.code == kBackToPaperId ? kRankingBackToPaper : kRankingClosePaper;
            setModalResult(result_);
            return;
        case kOverviewId:
            playEffect(kEffectPress, 0, 0, 0);
            showFamily(kRankingOverview);
            return;
        default: break;
    }
    // Region button ids follow one another, so 2741 is region 2. They work on both pages.
    if (event.code >= kFirstRegionId && event.code < static_cast<std::int32_t>(kFirstRegionId + kRankingRegions)) {
        playEffect(kEffectPress, 0, 0, 0);
        showRegion(event.code - kFirstRegionId);
        return;
    }
    if (family_ != kRankingOverview || data_ == nullptr) return;
    const std::uint32_t row = rankingRowAt(Point{event.x, event.y});
    if (row == kNoRankingRow) return;
    playEffect(kEffectPress, 0, 0, 0);
    // The button is released before the page changes, so the same press is not still held over the
    // new page.
    waitRelease(mainWindowHandle());
    const BloodLineRegionRanking& ranking = data_->regions[std::min(data_->region, kRankingRegions - 1)];
    showFamily(ranking.rankRoot[row]);
}

// Steps back one level at a time: a family page returns to the overview, and the overview ends the
// window with the result that leads to the newspaper.
int BloodLineRankingWindow::onRightButton(EventRecord&) {
    playEffect(kEffectBack, 0, 0, 0);
    waitRelease(mainWindowHandle());
    if (family_ != kRankingOverview) {
        showFamily(kRankingOverview);
    } else {
        result_ = kRankingBackToPaper;
        setModalResult(result_);
    }
    return 1;
}

int runBloodLineRanking(BloodLineRankingData& data) {
    BloodLineRankingWindow window;
    window.openBloodLineRanking(&data);
    runModal(mainWindowHandle());
    // The answer comes from the stored result_, which the event handlers set before ending the
    // modal loop.
    return window.closeBloodLineRanking();
}

}  // namespace qv
