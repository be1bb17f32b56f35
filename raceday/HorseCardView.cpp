// The horse cards of the race-day views: a newspaper race card of the whole field, runner 0 in
// the right-hand column. The card is composed once per race into a page of 680 x 1024 pixels
// (three parts drawn on the screen one after another and read back) and shown through a
// viewport of 408 rows; a click on a past-race block lists how today's rivals ran there.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/Screen.h"
#include "engine/SurfacePrimitives.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/RaceDayViews.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/rules/BracketColours.h"
#include "raceday/rules/RaceDayTexts.h"
#include "raceday/rules/TipsterPicks.h"
#include "raceday/world/RaceCard.h"
#include "ui/Button.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/ScrollBar.h"
#include "ui/TextArea.h"
#include "world/BaseHorses.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr int kCardPageWidth = 680;
// The page is stacked from three parts: rows 0-351 from drawCardTop(), 352-655 from
// drawCardColumns() and 656-1023 from drawCardPredictions(). A change to one part's height moves
// the parts below it and the rows tested for clicks.
constexpr int kCardPageHeight = 1024;
constexpr int kViewRows = 408;
constexpr std::uint32_t kLastScroll = kCardPageHeight - kViewRows;  // 616
// The title strip fills columns 640-679 of the page from row 152 to row 623, to the right of
// runner 0.
constexpr int kStripWidth = 40;
constexpr int kStripHeight = 472;
constexpr std::uint16_t kPastRacePopupId = 244;
constexpr std::uint16_t kPopupCloseId = 512;
// The first three in the red, orange and yellow of the caps.
constexpr Colour kPlaceColours[3] = {kBracketColours[2], kBracketColours[6], kBracketColours[4]};

std::uint32_t fieldSize() { return std::min(raceRunnerCount(), kMaxRunners); }
std::uint32_t runnerHorseOf(std::uint32_t i) { return programmeRunnerTable().runnerHorse(i); }
// Left edge of a runner's column on the screen. Runner 0 starts at 616 and ends at 656, runner 15
// starts at 16; hitTestBlock() and openPastRaceResult() reverse this sum.
int columnX(std::uint32_t i) { return 616 - 40 * static_cast<int>(i); }

void hline(TextCanvas& c, int x1, int x2, int y, Colour colour = kNearBlack) {
    c.drawLine(x1, y, x2, y, 0xFFFF, kRasterCopy, colour);
}
void vline(TextCanvas& c, int x, int y1, int y2, Colour colour = kNearBlack) {
    c.drawLine(x, y1, x, y2, 0xFFFF, kRasterCopy, colour);
}

// Selects the font for this one text and restores the former one. printOnCard() below prints in
// whatever font is selected at the time.
void printIn(TextCanvas& c, int font, int x, int y, const char* text, Colour colour = kNearBlack) {
    selectFont(font);
    c.setTextColour(kRasterTransparent, colour, 0);
    c.printText(x, y, text, kNoTextLimit);
    restoreFont();
}

void printOnCard(TextCanvas& c, int x, int y, const char* text, Colour colour = kNearBlack) {
    c.setTextColour(kRasterTransparent, colour, 0);
    c.printText(x, y, text, kNoTextLimit);
}

const char* distanceMark(std::uint32_t aptitude) {
    static constexpr const char* kMarks[6] = {"短"_sj, "短中"_sj, "中"_sj, "中長"_sj, "長"_sj, "万"_sj};
    // Values from 6 up give an empty text, so the parent's name then stands without a mark.
    return aptitude < 6 ? kMarks[aptitude] : "";
}

// The owner as the card names him: the player by his full name, a company by its name, anyone
// else by his family name; at most six bytes.
void ownerShortName(std::uint32_t owner, char out[8]) {
    // The player is tested first, so he keeps his full name even if a later test would fit him
    // too. Six bytes and the terminator need seven of the eight bytes in the buffer.
    const char* name = isPlayerOwner(owner)    ? playerFullName()
                       : isCompanyOwner(owner) ? ownerCompanyName(owner)
                                               : ownerFamilyName(owner);
    copyWholeCharacters(out, name, 6);
}

// The latest two career races of a horse, newest first.
struct CareerRace {
    RaceKey key = kNoRaceKey;
    std::uint32_t yearsAgo = 0;
    std::uint32_t place = 16;
};

// Follows the horse's chain of results back from the newest and returns how many entries of out
// were filled, 0 to 2. Entries beyond the count keep their defaults and must not be read as races.
std::uint32_t latestCareerRaces(std::uint32_t horse, CareerRace out[2]) {
    std::uint32_t n = 0;
    RaceKey key = horseLatestResult(horse);
    const std::uint32_t age = horseAge(horse);
    while (n < 2 && isCareerRaceKey(key)) {
        CareerRace& r = out[n++];
        r.key = key;
        // The key's year is set against the horse's age: at age 5 a key of year 3 lies 2 years
        // back. A year above the age gives 0, since the unsigned difference would wrap to a huge
        // number.
        r.yearsAgo = age >= key.year() ? age - key.year() : 0;
        r.place = resultPlaceOf(key, horse, r.yearsAgo);
        // The link to the previous race is read through the horse's place in this one, so the walk
        // ends when no place below 16 was found.
        if (r.place >= 16) break;
        key = resultPreviousRaceAt(key, r.place, r.yearsAgo);
    }
    return n;
}

// The comment of the three first tipsters' panels (composed by the forecasts' own rules).
const char* tipsterComment(std::uint32_t t, const TipsterPicks& picks) {
    switch (t) {
        case 0: return forecastCommentOne(picks);
        case 1: return forecastCommentTwo(picks);
        default: return forecastCommentThree(picks);
    }
}

}  // namespace

// The text lives in one static buffer that the next call overwrites, so a caller must print or
// copy it first. The longest suffix has eight double-byte characters, 16 bytes, and with its
// terminator fills the 17 bytes exactly. Grades without a case give an empty text.
const char* raceClassSuffix(RaceId race) {
    static char buffer[17];
    std::memset(buffer, 0, sizeof buffer);
    const char* text = "";
    switch (raceGrade(race)) {
        case 3: text = "（５００万下）"_sj; break;
        case 5: text = "（９００万下）"_sj; break;
        case 6: text = "（１６００万下）"_sj; break;
        case 7: text = "（オープン）"_sj; break;
        case 8: text = "（ＧⅢ）"_sj; break;
        case 9: text = "（ＧⅡ）"_sj; break;
        case 10: text = "（ＧⅠ）"_sj; break;
        default: break;
    }
    std::snprintf(buffer, sizeof buffer, "%s", text);
    return buffer;
}

// --- The past race of a runner, with today's rivals ---------------------------------------------

class PastRaceResultPopup : public PopupWindow {
public:
    PastRaceResultPopup(std::uint32_t horse, PastRaceRef ref, Point mouse);
    ~PastRaceResultPopup() override;
    void paint() override;
    void onEvent(EventRecord& event) override;
    int onLeftButton(EventRecord& event) override;
    int onRightButton(EventRecord&) override {
        requestModalExit();
        return 1;
    }
    int onWheel(EventRecord&) override {
        requestModalExit();
        return 1;
    }

private:
    std::uint32_t horse_;
    PastRaceRef ref_;
    std::uint32_t places_[16]{};
    std::uint32_t count_ = 0;
    PushButton* close_ = nullptr;
};

PastRaceResultPopup::PastRaceResultPopup(std::uint32_t horse, PastRaceRef ref, Point mouse) : horse_(horse), ref_(ref) {
    // Walks the 16 places in order of finish and keeps those of the card's horse and of today's
    // runners. A place is added at most once, so places_ cannot overflow and the list needs no
    // sorting.
    for (std::uint32_t p = 0; p < 16; ++p) {
        const std::uint32_t h = resultHorseAt(ref.key, p, ref.yearsAgo);
        // The card's own horse counts without a further test. For the others the id must be valid,
        // so that an invalid id in the result cannot match a runner.
        bool counted = h == horse;
        for (std::uint32_t i = 0; i < fieldSize() && !counted; ++i)
            counted = isValidHorseId(h) && runnerHorseOf(i) == h;
        if (counted) places_[count_++] = p;
    }
    // The first row starts at 96 and the rows are 24 high: three horses need 24 * 3 + 96 = 168,
    // sixteen need 480, which still fits the 512 rows of the screen.
    const int h = 24 * static_cast<int>(count_) + 96;
    // The popup is centred on the mouse and then pushed back onto the screen: a click at x = 700
    // wants 452 and gets 304, the furthest left edge that leaves room for 496 pixels.
    const int x = std::clamp(mouse.x - 248, 0, 800 - 496);
    const int y = std::clamp(mouse.y - h / 2, 0, std::max(0, 512 - h));
    placePopup(mainWindowHandle(), kPastRacePopupId, x, y, 496, h);
    close_ = new PushButton(kPopupCloseId, 432, 8, 56, 24, pic::CloseButton, pic::CloseButtonPressed, kNoPicture, 0);
    addChild(close_);
}

// The popup owns the button. It is taken out of the window's children before it is deleted, so
// that the window keeps no pointer to it.
PastRaceResultPopup::~PastRaceResultPopup() {
    hidePopup();
    removeChild(close_);
    delete close_;
}

void PastRaceResultPopup::paint() {
    drawPanel(*this, 0, 0, area.w, area.h, 4);
    const RaceKey key = ref_.key;
    const RaceId race = raceOfKey(key);
    const std::uint32_t track = raceKeyTrack(key);
    char text[160];
    formatString(text, "%2d月 %d週"_sj.c_str(), key.month() + 1, key.week() + 1);
    printOnCard(*this, 8, 16, text);
    // The card counts the overseas cup's track and 旭川, the first local track, with Europe.
    const bool europe = isEuropeanTrack(track) || isOverseasCupTrack(track) || track == kAsahikawaTrack;
    const char* region = isNorthAmericanTrack(track) ? "米国  "_sj.c_str() : europe ? "欧州  "_sj.c_str() : "";
    formatString(text, "%s%s競馬場"_sj.c_str(), region, trackName(track));
    printOnCard(*this, 80, 16, text);
    formatString(text, "%s%s", raceName(race), raceClassSuffix(race));
    printOnCard(*this, 16, 40, text);
    formatString(text, "%s%dm %s", surfaceName(raceSurface(race)), raceDistance(race),
                 goingName(resultGoing(key, ref_.yearsAgo)));
    printOnCard(*this, 376, 40, text);
    hline(*this, 8, 488, 64);
    const struct {
        int x;
        const char* text;
    } heads[7] = {{8, "着順"_sj},   {48, "人気"_sj},    {176, "馬名"_sj}, {304, "斤量"_sj},
                  {352, "騎手"_sj}, {400, "タイム"_sj}, {456, "体重"_sj}};
    for (const auto& h : heads) printOnCard(*this, h.x, 72, h.text);
    for (std::uint32_t k = 0; k < count_; ++k) {
        // Places and popularity are counted from 0 and printed from 1. The place is also the index
        // for the other result lookups of this row.
        const std::uint32_t p = places_[k];
        const std::uint32_t h = resultHorseAt(key, p, ref_.yearsAgo);
        const Colour colour = h == horse_ ? kPlayersRed : kBlack;
        const int y = 96 + 24 * static_cast<int>(k);
        formatString(text, "%2d", p + 1);
        printOnCard(*this, 16, y, text, colour);
        formatString(text, "%2d", resultPopularityAt(key, p, ref_.yearsAgo) + 1);
        printOnCard(*this, 56, y, text, colour);
        printOnCard(*this, 88, y, horseNameWithMark(h, 1), colour);
        formatString(text, "%2d", resultWeightCarriedAt(key, p, ref_.yearsAgo));
        printOnCard(*this, 312, y, text, colour);
        char jockey[16];
        copyWholeCharacters(jockey, jockeyShortName(resultJockeyAt(key, p, ref_.yearsAgo)), 12);
        printOnCard(*this, 344, y, jockey, colour);
        // Times are in tenths of a second: 1234 gives 1234 / 600 = 2, 123 % 60 = 3 and 1234 % 10 =
        // 4, printed as 2.03.4.
        const std::uint32_t t = resultTimeAt(key, p, ref_.yearsAgo);
        formatString(text, "%d.%02d.%d", t / 600, t / 10 % 60, t % 10);
        printOnCard(*this, 400, y, text, colour);
        formatString(text, "%3d", resultBodyWeightAt(key, p, ref_.yearsAgo));
        printOnCard(*this, 460, y, text, colour);
    }
}

int PastRaceResultPopup::onLeftButton(EventRecord& event) {
    const int x = event.x - position.x;
    const int y = event.y - position.y;
    // The position is relative to the popup and the far edges are excluded: with a width of 496, x
    // = 495 is inside and x = 496 is outside. Clicks inside go on to the base class.
    if (x < 0 || y < 0 || x >= area.w || y >= area.h) {
        // Outside: the list closes at once, without waiting for the release.
        keepInputAfterModal();
        requestModalExit();
        return 1;
    }
    return Window::onLeftButton(event);
}

void PastRaceResultPopup::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    // A left click that did not come from the close button drags the popup. Right clicks and the
    // wheel close it through their own handlers.
    if (event.code == kPopupCloseId)
        requestModalExit();
    else
        dragWindow();
}

// --- The view -----------------------------------------------------------------------------------

raceday::HorseCardView::HorseCardView() : page_(static_cast<std::size_t>(kCardPageWidth) * kCardPageHeight, kWhite) {}

raceday::HorseCardView::~HorseCardView() { removeScrollBar(); }

// Takes the bar out of the children before deleting it and clears the pointer. Both hide() and the
// destructor come here, so a second call with no bar must do nothing.
void raceday::HorseCardView::removeScrollBar() {
    if (scrollBar_ == nullptr) return;
    removeChild(scrollBar_);
    delete scrollBar_;
    scrollBar_ = nullptr;
}

void raceday::HorseCardView::resetHorseCardCursors() {
    resetViewCursor(highlighted_);
    resetViewCursor(hover_);
}

// Must run before paint(): it makes the picks that the card prints and the scroll bar. The scroll
// position and the cursors start afresh at each display.
void raceday::HorseCardView::prepareView() {
    pageScroll_ = 0;
    resetHorseCardCursors();
    // These belong to the composed page and are reset only while no page has been composed. On a
    // later display the page is reused, and its blocks still need the races and bits stored during
    // composition.
    if (horseCardPagesDrawn() == 0) {
        for (auto& runner : pastRaces_) runner.fill(PastRaceRef{});
        computeTipsterPicks(picks_);
        blockBits_ = 0;
    }
    // The bar lives for one display of the view; hide() or the destructor frees it.
    scrollBar_ = new ScrollBar();
    addChild(scrollBar_);
    scrollBar_->placeScrollBar({696, 104, 16, kViewRows});
    scrollBar_->setScrollMinimum(0);
    // The bar is given the full height of the page and the height of the viewport. scrollTo()
    // limits the top row to 1024 - 408 = 616 whatever the bar reports.
    scrollBar_->setScrollMaximum(kCardPageHeight);
    scrollBar_->setScrollPage(kViewRows);
    scrollBar_->setScrollPosition(0);
    scrollBar_->useStandardArrowImages();
}

void raceday::HorseCardView::hide() {
    // A view that is not open is left as it is, so repeated calls do nothing.
    if (!isWindowOpen()) return;
    RaceDayView::hide();
    removeScrollBar();
}

void raceday::HorseCardView::paint() {
    beginDraw(*this);
    // Composition happens in the first paint of a race; later paints copy from the finished page.
    // The window itself serves as the drawing surface, so the viewport has to be drawn last to
    // cover the parts.
    const bool compose = horseCardPagesDrawn() == 0;
    // The strip is composed in the window's top left corner and read back there. It comes before
    // the backdrop, which is then painted over the same corner.
    if (compose) drawRaceTitleStrip();
    mainWindowGroup.drawGroupPicture(pic::mainwin::HorseCardBackdrop, 0, 0, kRasterCopy, *this);
    drawRaceDayHeader(*this);
    if (compose) {
        drawCardPredictions();
        // 368 rows from screen row 104 go to page row 656 and end exactly at 1024. The parts share
        // one screen area, so each must be read back before the next is drawn.
        readPixels(16, 104, kCardPageWidth, 368, &page_[static_cast<std::size_t>(656) * kCardPageWidth]);
        drawCardColumns();
        // This step also stores the past races and their bits, through drawPastRaces(); without it
        // the blocks would not answer to the mouse.
        readPixels(16, 104, kCardPageWidth, 304, &page_[static_cast<std::size_t>(352) * kCardPageWidth]);
        drawCardTop();
        readPixels(16, 104, kCardPageWidth, 352, &page_[0]);
        // The strip goes in after the two upper parts were read back, since both of those copies
        // write to rows that it covers.
        for (int row = 0; row < kStripHeight; ++row) {
            std::copy_n(&strip_[static_cast<std::size_t>(row) * kStripWidth], kStripWidth,
                        &page_[static_cast<std::size_t>(152 + row) * kCardPageWidth + 640]);
        }
        // Set once the page is complete; from here on paint() and prepareView() keep the page and
        // its data.
        setHorseCardPagesDrawn(1);
    }
    blitViewport();
    endDraw(*this);
}

// Copies 408 rows starting at the scroll position. A position up to 616 keeps the copy within the
// page. The gold outline exists on the screen alone and not in the page, so it is drawn again
// after each copy. The caller holds the drawing batch open.
void raceday::HorseCardView::blitViewport() {
    drawPixels(16, 104, kCardPageWidth, kViewRows, kRasterCopy,
               &page_[static_cast<std::size_t>(pageScroll_) * kCardPageWidth]);
    if (!highlighted_.isNone()) outlineBlock(highlighted_, kGold);
}

void raceday::HorseCardView::drawRaceTitleStrip() {
    fillRect(0, 0, kStripWidth, kStripHeight, kFillSolid, kRasterCopy, kWhite);
    drawLine(0, 0, 0, kStripHeight - 1, 0xFFFF, kRasterCopy, kBlack);
    drawLine(0, 0, kStripWidth - 1, 0, 0xFFFF, kRasterCopy, kBlack);
    const RaceId race = currentRaceId();
    char text[96];
    std::snprintf(text, sizeof text, "%s%s", raceName(race), raceClassSuffix(race));
    // A title longer than 63 bytes loses its class suffix and keeps the race's name.
    if (std::strlen(text) > 63) std::snprintf(text, sizeof text, "%s", raceName(race));
    // Printed twice, one pixel apart, to thicken the strokes.
    printIn(*this, kFontVerticalGothic16, 12, 8, text, kBlack);
    printIn(*this, kFontVerticalGothic16, 11, 8, text, kBlack);
    strip_.resize(static_cast<std::size_t>(kStripWidth) * kStripHeight);
    readPixels(0, 0, kStripWidth, kStripHeight, strip_.data());
}

void raceday::HorseCardView::drawCardTop() {
    const std::uint32_t n = fieldSize();
    // The left edge of the last runner's column, where the horizontal lines start: ten runners
    // give 656 - 400 = 256, the same as columnX(9).
    const int left = 656 - 40 * static_cast<int>(n);
    fillRect(16, 104, kCardPageWidth, 640, kFillSolid, kRasterCopy, kWhite);
    // One row of marks per tipster, 16 pixels apart. positionOf() gives a runner's standing with
    // that tipster, which becomes the mark.
    for (std::uint32_t t = 0; t < kTipsters; ++t) {
        const int y = 106 + 16 * static_cast<int>(t);
        printIn(*this, kFontGothic12, 658, y + 2, tipsterLabel(t));
        for (std::uint32_t i = 0; i < n; ++i)
            printOnCard(*this, 630 - 40 * static_cast<int>(i), y, tipsterMark(picks_.positionOf(t, i)));
    }
    printIn(*this, kFontGothic12, 658, 188, "オッズ"_sj);
    for (std::uint32_t i = 0; i < n; ++i) {
        // The popularity is counted from 0, so ranks 0 to 2 are the three favourites. Their colour
        // is filled before the odds are printed over it.
        const std::uint32_t rank = runnerPopularity(i);
        if (rank < 3)
            fillRect(617 - 40 * static_cast<int>(i), 185, 39, 15, kFillSolid, kRasterCopy, kPlaceColours[rank]);
        const std::uint32_t odds = winOdds(i);
        char text[16];
        // Odds are in tenths: 125 prints as 12.5. From 1000 the decimal is dropped to save width,
        // so 1234 prints as 123.
        if (odds < 1000)
            formatString(text, "%d.%d", odds / 10, odds % 10);
        else
            formatString(text, "%d", odds / 10);
        printIn(*this, kFontGothic12, 619 - 40 * static_cast<int>(i), 188, text);
    }
    // Brackets: the cap colours, with a full line between brackets and a half one inside.
    for (std::uint32_t i = 0; i < n; ++i) {
        const int x = columnX(i);
        fillRect(x, 200, 40, 32, kFillSolid, kRasterCopy, bracketColour(runnerGate(i)));
        // The line stands on the border to the runner on the right, the one before in number. With
        // the same bracket it starts at 216, below the shared bracket number.
        if (i > 0) vline(*this, x + 40, runnerGate(i) != runnerGate(i - 1) ? 200 : 216, 232);
    }
    if (n > 0) vline(*this, columnX(n - 1), 200, 232);
    char text[64];
    // Up to eight runners get one number, halfway down the coloured cell. Larger fields show the
    // bracket number above and the runner number below.
    if (n < 9) {
        for (std::uint32_t i = 0; i < n; ++i) {
            formatString(text, "%y", i + 1);
            printOnCard(*this, 630 - 40 * static_cast<int>(i), 208, text, bracketInk(runnerGate(i)));
        }
    } else {
        // Of eight brackets, 16 - n hold one runner and the others two: twelve runners give
        // brackets 1-4 with one and 5-8 with two, 4 + 8 = 12. The single ones come first. The
        // subtraction is unsigned and needs n to be at most 16.
        const std::uint32_t singles = 16 - n;
        for (std::uint32_t k = 1; k <= singles; ++k) {
            formatString(text, "%y", k);
            printOnCard(*this, 670 - 40 * static_cast<int>(k), 200, text, bracketInk(k - 1));
        }
        const std::uint32_t lastBracket = runnerGate(n - 1) + 1;
        // The number of a double bracket straddles the border of its two columns. With twelve
        // runners the first is at 630 - 160 - 22 = 448, just left of the border at 456; the next
        // lies two columns, 80 pixels, further left.
        int x = 630 - 40 * static_cast<int>(singles) - 22;
        for (std::uint32_t b = singles + 1; b <= lastBracket; ++b, x -= 80) {
            formatString(text, "%y", b);
            printOnCard(*this, x, 200, text, bracketInk(b - 1));
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            formatString(text, "%y", i + 1);
            printOnCard(*this, 630 - 40 * static_cast<int>(i), 216, text, bracketInk(runnerGate(i)));
        }
    }
    for (int y : {104, 184, 200, 232, 456}) hline(*this, left, 696, y);
    // Separates bracket numbers from runner numbers, which stand in two rows only in fields above
    // eight.
    if (n > 8) hline(*this, left, 656, 216);
    vline(*this, 656, 104, 440);
    for (std::uint32_t i = 0; i < n; ++i) {
        vline(*this, columnX(i), 104, 200);
        vline(*this, columnX(i), 232, 456);
    }
    fillRect(656, 200, 41, 57, kFillOutline, kRasterCopy, kNearBlack);
    formatString(text, "%y", raceCardNumber() + 1);
    printOnCard(*this, 668, 216, text);
    const RaceId race = currentRaceId();
    printIn(*this, kFontGothic12, 664, 202, trackName(raceCardTrack()));
    formatString(text, "%s%d", surfaceName(raceSurface(race)), raceDistance(race));
    printIn(*this, kFontGothic12, 658, 238, text);
    const bool classed = raceClass(race) > 1;
    for (std::uint32_t i = 0; i < n; ++i) {
        const int x = columnX(i);
        const std::uint32_t horse = runnerHorseOf(i);
        const bool outsider = isPublicOrOceaniaHorseId(horse);
        // The parents are printed for horses outside the public and Oceania ids: the dam at the
        // left of the column, the sire at the right, each with the distance mark worked out from
        // its speed and stamina.
        if (!outsider) {
            const std::uint32_t dam = horseDam(horse);
            const std::uint32_t sire = horseSire(horse);
            formatString(text, "%s %s", horseDamName(horse),
                         distanceMark(aptitudeClass(mareSpeed(dam), mareStamina(dam))));
            printIn(*this, kFontVerticalGothic8, x + 2, 240, text);
            formatString(text, "%s %s", horseSireName(horse),
                         distanceMark(aptitudeClass(sireSpeed(sire), sireStamina(sire))));
            printIn(*this, kFontVerticalGothic8, x + 30, 240, text);
        }
        const char* mark = horseOriginMark(horse);
        int nameY = 240;
        // A mark of origin takes the first 16 rows, so the name moves down to 256 beneath it.
        if (*mark != '\0') {
            printOnCard(*this, 628 - 40 * static_cast<int>(i), 240, mark);
            nameY = 256;
        }
        const Colour colour = isPlayersHorse(horse) ? kPlayersRed : kNearBlack;
        // The name too is printed twice, one pixel apart, for heavier strokes.
        printIn(*this, kFontVerticalGothic16, 628 - 40 * static_cast<int>(i), nameY, horseName(horse), colour);
        printIn(*this, kFontVerticalGothic16, 627 - 40 * static_cast<int>(i), nameY, horseName(horse), colour);
        // The gear mark, the running style and the going mark below are left out for races of
        // class 0 and 1.
        if (!classed) continue;
        if (runnerGear(i, 4) != 0) {
            fillRect(x, 424, 12, 12, kFillSolid, kRasterCopy, kNearBlack);
            printIn(*this, kFontGothic12, x, 424, "Ｂ"_sj, kWhite);
            printIn(*this, kFontGothic12, x + 1, 424, "Ｂ"_sj, kWhite);
        }
        CareerRace past[2];
        // An outsider gets its style and going mark without a look at its career. Other horses
        // must have run at least once.
        if (outsider || latestCareerRaces(horse, past) > 0) {
            printOnCard(*this, x, 440, runningStyleLetter(runnerStyle(i)));
            printOnCard(*this, x + 28, 440, markWorstFirst(runnerHeavyAptitude(i)));
        }
    }
}

void raceday::HorseCardView::drawPastRaceBlock(std::uint32_t runner, std::uint32_t j, const PastRaceRef& ref,
                                               std::uint32_t place) {
    const int x = columnX(runner);
    // Block 0, the latest race, is the lower one and block 1, the race before it, the upper. The
    // hit tests rely on this reversed order.
    const int y = j == 0 ? 296 : 200;
    // The first three places colour the whole block; the fill must come before the outline and the
    // texts.
    if (place < 3) fillRect(x, y, 40, 96, kFillSolid, kRasterCopy, kPlaceColours[place]);
    fillRect(x, y, 41, 97, kFillOutline, kRasterCopy, kNearBlack);
    const RaceKey key = ref.key;
    const RaceId race = raceOfKey(key);
    char text[32];
    formatString(text, "%2d/%d週"_sj.c_str(), key.month() + 1, key.week() + 1);
    printIn(*this, kFontGothic12, x + 2, y + 2, text);
    printIn(*this, kFontGothic12, x + 2, y + 18, raceAbbreviation(race));
    formatString(text, "%2d着"_sj.c_str(), place + 1);
    printOnCard(*this, x + 2, y + 34, text);
    formatString(text, "%s%d", surfaceName(raceSurface(race)), raceDistance(race));
    printIn(*this, kFontGothic12, x + 2, y + 50, text);
    formatString(text, "%2dﾄ %2d"_sj.c_str(), resultRunnerCount(key, ref.yearsAgo),
                 resultPopularityAt(key, place, ref.yearsAgo) + 1);
    printIn(*this, kFontGothic12, x + 2, y + 66, text);
    formatString(text, "%d %s", resultBodyWeightAt(key, place, ref.yearsAgo),
                 goingShortName(resultGoing(key, ref.yearsAgo)));
    printIn(*this, kFontGothic12, x + 2, y + 82, text);
}

// Draws the middle part of the page, one column per runner, in the same columns as drawCardTop(),
// so that the two parts join without a step.
void raceday::HorseCardView::drawCardColumns() {
    const std::uint32_t n = fieldSize();
    const int left = 656 - 40 * static_cast<int>(n);
    fillRect(16, 104, kCardPageWidth, 640, kFillSolid, kRasterCopy, kWhite);
    for (int y : {104, 120, 136, 168, 184, 200, 296, 392, 408}) hline(*this, left, 656, y);
    for (std::uint32_t k = 0; k <= n; ++k) vline(*this, 656 - 40 * static_cast<int>(k), 104, 408);
    fillRect(656, 392, 41, 17, kFillOutline, kRasterCopy, kNearBlack);
    fillRect(656, 104, 41, 289, kFillOutline, kRasterCopy, kNearBlack);
    printIn(*this, kFontGothic12, 658, 394, "短  評"_sj);
    CardComments comments;
    char text[64];
    for (std::uint32_t i = 0; i < n; ++i) {
        const int x = columnX(i);
        const std::uint32_t horse = runnerHorseOf(i);
        const bool outsider = isPublicOrOceaniaHorseId(horse);
        const bool main = isMainHorseId(horse);
        formatString(text, "%d %s%d", runnerWeightCarried(i), sexName(horseSex(horse)), horseAge(horse));
        printIn(*this, kFontGothic12, x + 2, 106, text);
        char cut[16];
        copyWholeCharacters(cut, jockeyShortName(runnerJockey(i)), 6);
        printIn(*this, kFontGothic12, x + 2, 122, cut);
        // Three kinds of horse show different money: main horses have class earnings and prize
        // money, outsiders neither, and the remaining horses prize money alone.
        if (main)
            formatString(text, "%6d", horseClassEarnings(horse));
        else
            std::snprintf(text, sizeof text, "%s", outsider ? "- - -" : "- - - ");
        printIn(*this, kFontGothic12, x + 2, 138, text);
        if (outsider)
            std::snprintf(text, sizeof text, "- - -");
        else
            formatString(text, "%6d", horsePrizeMoney(horse));
        printIn(*this, kFontGothic12, x + 2, 154, text);
        const char* stable = main ? trainerShortName(horseTrainer(horse)) : horseRegionName(horse);
        // A name of exactly eight bytes is printed whole in the smaller font from the column's
        // edge. Other lengths are cut to six bytes and set two pixels in.
        if (std::strlen(stable) == 8) {
            printIn(*this, kFontGothic10, x, 170, stable);
        } else {
            copyWholeCharacters(cut, stable, 6);
            printIn(*this, kFontGothic12, x + 2, 170, cut);
        }
        if (outsider) {
            printIn(*this, kFontGothic12, x + 2, 186, "- - -");
        } else {
            ownerShortName(horseOwner(horse), cut);
            printIn(*this, kFontGothic12, x + 2, 186, cut);
        }
        // Besides drawing, this call records the races that the mouse can open.
        drawPastRaces(i, horse, outsider);
        copyWholeCharacters(cut, comments.comment(picks_, i), 6);
        printIn(*this, kFontGothic12, x + 2, 394, cut);
    }
}

namespace {

// A main win's name as the joined block holds it: 15 characters down the 192 rows.
const char* fittedWin(const char* name) {
    static char buffer[32];
    copyWholeCharacters(buffer, name, 30);
    return buffer;
}

}  // namespace

void raceday::HorseCardView::drawPastRaces(std::uint32_t i, std::uint32_t horse, bool outsider) {
    const int x = columnX(i);
    CareerRace past[2];
    const std::uint32_t count = outsider ? 0 : latestCareerRaces(horse, past);
    // The white line rubs out the grid line at 296 that would cut the joined block in two. It
    // stops one pixel short of both sides and so spares the column's borders.
    if (outsider || count == 0) {
        // One joined block: the horse's own main win, or its dam's when it has not run yet.
        hline(*this, x + 1, x + 39, 296, kWhite);
        selectFont(kFontVerticalGothic12);
        setTextColour(kRasterTransparent, kNearBlack, 0);
        if (outsider) {
            printText(x + 24, 202, "主な勝ち鞍"_sj.c_str(), kNoTextLimit);
            printText(x + 4, 202, fittedWin(horseBestWinName(horse)), kNoTextLimit);
        } else {
            printText(x + 22, 202, "母馬の主な勝ち鞍"_sj.c_str(), kNoTextLimit);
            printText(x + 4, 202, fittedWin(mareMainWinName(horseDam(horse))), kNoTextLimit);
        }
        restoreFont();
        return;
    }
    for (std::uint32_t j = 0; j < 2; ++j) {
        const int y = j == 0 ? 296 : 200;
        // At least one race exists here, so only the upper block can be empty; it is struck
        // through with a diagonal and sets no bit.
        if (j >= count) {
            drawLine(x, y, x + 40, y + 96, 0xFFFF, kRasterCopy, kBlack);
            continue;
        }
        // Kept for the popup, which looks the race up again from its key and its years ago.
        PastRaceRef& ref = pastRaces_[i][j];
        ref.key = past[j].key;
        ref.yearsAgo = static_cast<std::uint8_t>(past[j].yearsAgo);
        // The upper half of the word holds the latest races, the lower half the ones before, with
        // runner 0 at the top of each: runner 0 uses bits 31 and 15, runner 15 bits 16 and 0.
        // hitTestBlock() reads them with the same formula.
        blockBits_ |= 1u << (31 - i - 16 * j);
        drawPastRaceBlock(i, j, ref, past[j].place);
    }
}

void raceday::HorseCardView::drawCardPredictions() {
    const std::uint32_t n = fieldSize();
    fillRect(16, 104, kCardPageWidth, 640, kFillSolid, kRasterCopy, kWhite);
    fillRect(16, 105, kCardPageWidth, 8, kFillSolid, kRasterCopy, kWhite);
    fillRect(16, 464, kCardPageWidth, 8, kFillSolid, kRasterCopy, kWhite);
    mainWindowGroup.drawGroupPicture(pic::mainwin::PredictionPanels, 16, 112, kRasterCopy, *this);
    char text[32];
    // Puts the smaller number first, so 7 and 3 give 3－7. The result is the shared text buffer and
    // must be printed before the next call.
    const auto pairText = [&](std::uint32_t a, std::uint32_t b) {
        formatString(text, "%y－%y"_sj.c_str(), std::min(a, b), std::max(a, b));
        return text;
    };
    for (std::uint32_t t = 0; t < 3; ++t) {
        const int x0 = 16;
        // The panels are 120 rows high and start at screen rows 112, 232 and 352.
        const int y0 = 112 + 120 * static_cast<int>(t);
        const std::uint32_t p0 = picks_.pick(t, 0);
        // The combinations of the panel: pick 0 with the next picks, and for tipster 1 the
        // second with the third.
        std::uint32_t pairs[3][2] = {};
        std::uint32_t m = 0;
        if (t == 0) {
            // The first pick is paired with the second and third, and in fields of eight or more
            // with the fourth as well.
            m = n > 7 ? 3 : 2;
            for (std::uint32_t k = 0; k < m; ++k) pairs[k][0] = p0, pairs[k][1] = picks_.pick(0, k + 1);
        } else if (t == 1) {
            pairs[0][0] = p0, pairs[0][1] = picks_.pick(1, 1);
            pairs[1][0] = p0, pairs[1][1] = picks_.pick(1, 2);
            m = 2;
            // With the first pick's two pairs this closes the triangle of three picks; fields of
            // six or fewer leave it out.
            if (n > 6) pairs[2][0] = picks_.pick(1, 1), pairs[2][1] = picks_.pick(1, 2), m = 3;
        } else {
            // The third tipster gives two pairs from eight runners up and a single one below that.
            m = n >= 8 ? 2 : 1;
            for (std::uint32_t k = 0; k < m; ++k) pairs[k][0] = p0, pairs[k][1] = picks_.pick(2, k + 1);
        }
        // Runner pairs are printed in fields above eight, the same limit at which drawCardTop()
        // begins to show bracket and runner numbers separately.
        const bool runnerPairs = n > 8;
        if (t < 2) {
            printOnCard(*this, x0 + 24, y0 + 82, "枠連"_sj);
            printOnCard(*this, x0 + 296, y0 + 82, "馬連"_sj);
        } else {
            printOnCard(*this, x0 + 24, y0 + 82, "単勝"_sj);
            printOnCard(*this, x0 + 296, y0 + 82, runnerPairs ? "馬連"_sj : "枠連"_sj);
            formatString(text, "%y", p0 + 1);
            printOnCard(*this, x0 + 72, y0 + 82, text);
        }
        // Bracket pairs without repeats; runner pairs as they stand.
        std::uint32_t printedBrackets[3][2] = {};
        std::uint32_t c = 0;
        for (std::uint32_t k = 0; k < m; ++k) {
            const std::uint32_t a = pairs[k][0], b = pairs[k][1];
            // A pick outside the field drops its pair. Runner pairs are placed by k and then leave
            // a gap, while bracket pairs are placed by c and close up.
            if (a >= n || b >= n) continue;
            if (t == 2 && runnerPairs) {
                printOnCard(*this, x0 + 344 + 64 * static_cast<int>(k), y0 + 82, pairText(a + 1, b + 1));
                continue;
            }
            // Different runner pairs can give the same bracket pair. With twelve runners, where
            // the fifth and sixth share bracket 5, the pairs 1－5 and 1－6 both become brackets 1－5,
            // printed once; as runner pairs both still appear.
            const std::uint32_t g1 = std::min(runnerGate(a), runnerGate(b)) + 1,
                                g2 = std::max(runnerGate(a), runnerGate(b)) + 1;
            bool repeat = false;
            for (std::uint32_t q = 0; q < c; ++q)
                repeat = repeat || (printedBrackets[q][0] == g1 && printedBrackets[q][1] == g2);
            if (!repeat) {
                printedBrackets[c][0] = g1;
                printedBrackets[c][1] = g2;
                // The third tipster's bracket pairs stand in the right-hand place, which is free
                // because larger fields have already left the loop body with their runner pair.
                const int bx = t == 2 ? x0 + 344 + 64 * static_cast<int>(c) : x0 + 72 + 64 * static_cast<int>(c);
                printOnCard(*this, bx, y0 + 82, pairText(g1, g2));
                ++c;
            }
            if (t < 2 && runnerPairs)
                printOnCard(*this, x0 + 344 + 64 * static_cast<int>(k), y0 + 82, pairText(a + 1, b + 1));
        }
        TextArea comment;
        comment.attachTextArea(mainWindowHandle(), this, Rect{x0 + 24, y0 + 42, 632, 64});
        comment.setTextAreaColours(kNearBlack, kWhite);
        comment.printTextArea(tipsterComment(t, picks_), 0, 16);
    }
}

// --- Scrolling, the highlight and the past races --------------------------------------------------

void raceday::HorseCardView::scrollTo(std::int32_t top) {
    pageScroll_ = static_cast<std::uint32_t>(std::clamp<std::int32_t>(top, 0, static_cast<std::int32_t>(kLastScroll)));
    beginDraw(*this);
    if (scrollBar_ != nullptr) {
        scrollBar_->setScrollPosition(pageScroll_);
        scrollBar_->redraw();
    }
    blitViewport();
    endDraw(*this);
}

// Returns 0 for no block, 1 for a block not yet highlighted, which is then left in hover_, and 2
// for the one already highlighted.
int raceday::HorseCardView::hitTestBlock(int x, int y) {
    // This row is the page row plus 104, as the viewport starts at screen row 104. The blocks lie
    // at page rows 448-639, hence 552-743 here.
    const int row = y + static_cast<int>(pageScroll_);
    if (!(x > 16 && x < 656 && y > 104 && row > 552 && row < 744)) return 0;
    HorseCardCursor cell;
    // Columns and rows count from the top left, runners from the right and races from the bottom.
    // At scroll 300 the point (630, 300) gives row 600, cell column 15 and cell row 0, so runner 0
    // and race 1, bit 15.
    cell.set(static_cast<std::uint32_t>((x - 16) / 40), static_cast<std::uint32_t>((row - 552) / 96));
    const std::uint32_t runner = 15 - cell.column;
    const std::uint32_t j = 1 - cell.row;
    // Blocks without a stored race count as empty space.
    if ((blockBits_ & (1u << (31 - runner - 16 * j))) == 0) return 0;
    if (cell == highlighted_) return 2;
    hover_ = cell;
    return 1;
}

void raceday::HorseCardView::outlineBlock(HorseCardCursor cell, Colour colour) {
    // The outline, kept inside the viewport (16, 104, 680, 408).
    const int x1 = 16 + 40 * cell.column, x2 = x1 + 40;
    // Turns the cell back into screen rows and cuts it to 104-511. At scroll 500 the upper block
    // runs from 52 to 148: its top edge is left out and its sides start at 104. At scroll 0 it
    // starts at 552, below the viewport, and nothing is drawn.
    const int y1 = 552 + 96 * cell.row - static_cast<int>(pageScroll_), y2 = y1 + 96;
    const int top = 104, bottom = 104 + kViewRows - 1;
    const int cy1 = std::max(y1, top), cy2 = std::min(y2, bottom);
    if (cy1 > cy2) return;
    if (y1 >= top) hline(*this, x1, x2, y1, colour);
    if (y2 <= bottom) hline(*this, x1, x2, y2, colour);
    vline(*this, x1, cy1, cy2, colour);
    vline(*this, x2, cy1, cy2, colour);
}

void raceday::HorseCardView::setHighlight(HorseCardCursor cell) {
    // Without this test an unmoved pointer would redraw the outline at each tick.
    if (cell == highlighted_) return;
    beginDraw(*this);
    // The old outline goes back to black before the new one is drawn in gold. Neighbouring blocks
    // share an edge, which would end up black in the other order.
    if (!highlighted_.isNone()) outlineBlock(highlighted_, kBlack);
    highlighted_ = cell;
    if (!cell.isNone()) outlineBlock(cell, kGold);
    endDraw(*this);
}

void raceday::HorseCardView::onTick(EventRecord& event) {
    if (!isWindowOpen() || isViewBusy() || isViewBlocked()) return;
    // A message or a box over the card holds the highlight still.
    const Screen* screen = screenOfWindow(screenWindow);
    if (screen != nullptr && screen->topWindow != this) return;
    // Result 2 needs no action, as the pointer is still on the highlighted block.
    const int result = hitTestBlock(event.x, event.y);
    if (result == 0)
        setHighlight(noneCursor<HorseCardCursor>());
    else if (result == 1)
        setHighlight(hover_);
}

// Works out the block afresh from the click. The limits take in the border pixels that
// hitTestBlock() leaves out.
void raceday::HorseCardView::openPastRaceResult(int x, int y) {
    if (!(x > 15 && x <= 656 && y > 103)) return;
    const int row = y + static_cast<int>(pageScroll_);
    std::uint32_t j = 2;
    // Rows 552-647 are the upper block, the race before the latest, and rows 648-743 the latest.
    // Elsewhere j stays 2 and the click is ignored.
    if (row > 551 && row < 648)
        j = 1;
    else if (row > 647 && row < 744)
        j = 0;
    if (j > 1) return;
    const int column = (x - 16) / 40;
    // x = 656 passes the first test but gives column 16, which would make the runner's number wrap
    // below zero.
    if (column > 15) return;
    const std::uint32_t runner = 15 - static_cast<std::uint32_t>(column);
    const PastRaceRef ref = pastRaces_[runner][j];
    // Unused entries hold the default reference from prepareView(), so the key shows whether a
    // race was stored.
    if (!isCareerRaceKey(ref.key)) return;
    HorseCardCursor cell;
    cell.set(static_cast<std::uint32_t>(column), 1 - j);
    // The block stays highlighted while its popup is open. The inner block ends the popup before
    // the highlight is taken off, so the view draws over a screen without it.
    setHighlight(cell);
    {
        PastRaceResultPopup popup(runnerHorseOf(runner), ref, Point{x, y});
        beginDraw(popup);
        popup.showPopup();
        endDraw(popup);
        runModal(mainWindowHandle());
    }
    setHighlight(noneCursor<HorseCardCursor>());
}

void raceday::HorseCardView::onEvent(EventRecord& event) {
    if (isViewBlocked()) return;
    if (event.type == kEventWheel && event.wheelSteps != 0) {
        // One wheel event moves 32 rows however many steps it carries; negative steps go down the
        // page.
        const std::int32_t wanted = static_cast<std::int32_t>(pageScroll_) + (event.wheelSteps < 0 ? 32 : -32);
        const std::uint32_t before = pageScroll_;
        const std::uint32_t clamped =
            static_cast<std::uint32_t>(std::clamp<std::int32_t>(wanted, 0, static_cast<std::int32_t>(kLastScroll)));
        // At either end a turn further changes nothing and draws nothing.
        if (clamped != before) {
            scrollTo(static_cast<std::int32_t>(clamped));
            // The page has moved under a pointer that may be still, so the highlight is worked out
            // again at once.
            EventRecord tick = event;
            onTick(tick);
        }
    } else if (event.type == kEventLeftButton) {
        const auto top = static_cast<std::int32_t>(pageScroll_);
        switch (event.code) {
            // The arrows move 8 rows and the page areas 16; scrollTo() takes care of both ends.
            case kScrollLineUp: scrollTo(top - 8); break;
            case kScrollLineDown: scrollTo(top + 8); break;
            case kScrollPageUp: scrollTo(top - 16); break;
            case kScrollPageDown: scrollTo(top + 16); break;
            case kScrollThumbVertical:
                scrollTo(scrollBar_ != nullptr ? static_cast<std::int32_t>(scrollBar_->scrollBarPosition()) : top);
                break;
            default:
                // The view's own id marks a click on the card itself and not on the scroll bar.
                if (event.code == id) {
                    const int x = event.x, y = event.y;
                    // The position was taken from the event first; then the input has to come to
                    // rest before the popup opens. While the view is busy, onTick() leaves the
                    // highlight alone, which would otherwise follow the pointer behind the popup.
                    waitNoInput(mainWindowHandle());
                    setViewBusy(1);
                    hitTestBlock(x, y);
                    openPastRaceResult(x, y);
                    setViewBusy(0);
                }
                break;
        }
    }
    // The base class also receives the events handled above; a blocked view passes nothing on.
    RaceDayView::onEvent(event);
}

}  // namespace qv
