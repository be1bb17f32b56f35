/*
 * Shows one memorial horse's portrait, record and pedigree, with a scrolling panel of its races,
 * as a modal dialog that can step through a list of horses. The dialog keeps the caller's id array
 * and a position in it; a step looks up the new memorial index, hands it with its start count to
 * the panel and repaints. The panel holds the scroll position and attaches its bar just while the
 * races exceed a page. Closing detaches and resets the panel, which has to happen before the next
 * opening places it again.
 */
#include "honours/FamousHorseDialog.h"

#include <algorithm>
#include <string>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "engine/Palette.h"
#include "engine/PictureCache.h"
#include "honours/world/Memorial.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/RecordTimes.h"
#include "ui/DrawingFunctions.h"
#include "ui/ListWindow.h"
#include "ui/views/GradeUnderline.h"
#include "ui/views/HorsePortraits.h"
#include "ui/views/MemorialTitles.h"
#include "world/EnumerationNames.h"
#include "world/HorseNames.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kFamousHorseDialogId = 253;
constexpr std::uint16_t kFamousCloseId = 256;
constexpr std::uint16_t kPreviousId = 257;
constexpr std::uint16_t kNextId = 258;
constexpr std::uint16_t kPanelId = 242;
constexpr MainWindowKey kFamousBackground = pic::mainwin::FamousHorse;
constexpr PictureId kPanelBackground = pic::FamousHorseRacePanel;
constexpr Rect kPanelRect{112, 208, 672, 289};
constexpr Rect kBarRect{649, 0, 24, 288};
constexpr Colour kFamousHorseShadow = 0x0146;
constexpr int kFamousClosed = 14;

struct ButtonLook {
    std::uint16_t id;
    Rect rect;
    PictureId normal, pressed;
};
// The order is fixed: openFamousHorseDialog sets visibility by index, 0 for close, 1 for previous
// and 2 for next.
constexpr ButtonLook kFamousHorseButtons[3] = {
    {kFamousCloseId, {728, 16, 56, 24}, pic::CloseButton, pic::CloseButtonPressed},
    {kPreviousId, {672, 64, 56, 24}, pic::PreviousButton, pic::PreviousButtonPressed},
    {kNextId, {728, 64, 56, 24}, pic::NextButton, pic::NextButtonPressed},
};

bool isFamousHorseThumbCode(std::uint32_t code) { return code == kScrollThumbVertical || code == kScrollThumbSpare; }

}  // namespace

// ---- The race panel ----

FamousHorseRacePanel::~FamousHorseRacePanel() {
    if (hasScrollBar()) removeChild(&bar_);
    if (isWindowOpen()) hide();
}

// Clears rows_ without touching the bar, so a bar still attached must be removed first, which
// resetFamousHorseRacePanel does on closing. Starting from 0 rows, setFamousHorseRacePanelHorse
// then decides afresh whether the bar is needed.
void FamousHorseRacePanel::placeFamousHorseRacePanel(plat::WindowHandle screen, std::uint16_t panelId,
                                                     std::uint16_t windowFlags, const Rect& rect) {
    index_ = kNoMemorialHorse;
    rows_ = 0;
    top_ = 0;
    placeWindowRect(screen, panelId, windowFlags, rect);
}

void FamousHorseRacePanel::setFamousHorseRacePanelHorse(std::uint32_t index, std::uint32_t rows) {
    // The old row count tells whether the bar is attached, so this comparison must come before
    // rows_ is overwritten. Only crossing the page size adds or removes the bar; going from one
    // long list to another leaves it in place instead of adding it twice.
    if (rows_ <= kPageRows && rows > kPageRows) {
        addChild(&bar_);
        bar_.placeScrollBar(kBarRect);
        bar_.setScrollPage(kPageRows);
        bar_.useStandardArrowImages();
    } else if (rows_ > kPageRows && rows <= kPageRows) {
        removeChild(&bar_);
    }
    index_ = index;
    rows_ = rows;
    top_ = 0;
    bar_.setScrollMinimum(0);
    bar_.setScrollMaximum(rows);
    bar_.setScrollPosition(0);
}

void FamousHorseRacePanel::resetFamousHorseRacePanel() {
    // With a page or less no bar is attached; the old index and row count then stay until
    // placeFamousHorseRacePanel clears them.
    if (rows_ <= kPageRows) return;
    removeChild(&bar_);
    index_ = kNoMemorialHorse;
    rows_ = 0;
    top_ = 0;
    bar_.setScrollMinimum(0);
    bar_.setScrollMaximum(0);
    bar_.setScrollPage(0);
    bar_.setScrollPosition(0);
}

// moveBar is false when the move came from the bar itself. On a hidden panel just the state
// changes, and the next paint picks it up.
void FamousHorseRacePanel::moveTo(std::uint32_t top, bool moveBar) {
    top_ = top;
    if (moveBar) bar_.setScrollPosition(top);
    if (!isWindowShown()) return;
    beginDraw(*this);
    paint();
    // The rows' background runs under the bar.
    if (hasScrollBar()) bar_.redraw();
    endDraw(*this);
}

// Returns true only when the top row changed. Line and page steps stay between 0 and last: with 30
// rows and, say, 10 to a page, a page down from 15 stops at 20. For the thumb codes the bar has
// already moved, so its position is read.
bool FamousHorseRacePanel::scrollBy(std::uint32_t code) {
    const std::uint32_t last = rows_ > kPageRows ? rows_ - kPageRows : 0;
    std::uint32_t top = top_;
    switch (code) {
        case kScrollLineUp: top = top_ > 0 ? top_ - 1 : 0; break;
        case kScrollLineDown: top = top_ + kPageRows < rows_ ? top_ + 1 : top_; break;
        case kScrollPageUp: top = top_ > kPageRows ? top_ - kPageRows : 0; break;
        case kScrollPageDown: top = std::min(top_ + kPageRows, last); break;
        default:
            if (!isFamousHorseThumbCode(code)) return false;
            top = bar_.scrollBarPosition();
            break;
    }
    if (top == top_) return false;
    moveTo(top, !isFamousHorseThumbCode(code));
    return true;
}

bool FamousHorseRacePanel::scrollByWheel(int steps, std::int64_t lines) {
    if (rows_ < kPageRows || steps == 0) return false;
    const std::uint32_t amount = wheelScrollAmount(steps, lines, kPageRows);
    if (amount == 0) return false;
    const std::uint32_t last = rows_ > kPageRows ? rows_ - kPageRows : 0;
    // The comparison guards the unsigned subtraction: 3 rows up from row 2 would wrap to a huge
    // number, so the result is 0.
    const std::uint32_t top = steps < 0 ? std::min(top_ + amount, last) : (top_ > amount ? top_ - amount : 0);
    if (top == top_) return false;
    moveTo(top, true);
    return true;
}

int FamousHorseRacePanel::onWheel(EventRecord& event) {
    // Over the rows or over the bar: anywhere on the panel.
    if (dispatchWheel(event) == 0) return 0;
    const unsigned lines = wheelScrollLines();
    // The page setting is turned into -1 by hand, since widening the unsigned 0xFFFFFFFF to 64
    // bits would give 4294967295 lines.
    scrollByWheel(event.wheelSteps, lines == 0xFFFFFFFFu ? -1 : static_cast<std::int64_t>(lines));
    return 1;
}

void FamousHorseRacePanel::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    const auto code = static_cast<std::uint32_t>(event.code) & 0xFFFF;
    // A step that moved the rows drew the bar with them.
    if (code >= kScrollLineUp && code <= kScrollPressEnded && scrollBy(code)) event.code = kEventHandled;
}

void FamousHorseRacePanel::paint() {
    drawCachedPicture(mainPictureCache, kPanelBackground, 0, 0, kRasterCopy, *this);
    setTextColour(kRasterTransparent, 0, 0);
    const std::uint32_t shown = std::min(kPageRows, rows_);
    // rows_ comes from the start count, so the second test stops at the last stored entry should a
    // horse have more starts than entries.
    for (std::uint32_t r = 0; r < shown && top_ + r < kMemorialRaceEntries; ++r) {
        drawMemorialRaceRow(28 + 24 * static_cast<int>(r), top_ + r);
    }
}

void FamousHorseRacePanel::drawMemorialRaceRow(int y, std::uint32_t entry) {
    const std::uint32_t i = index_;
    const RaceKey key = memorialEntryRaceKey(i, entry);
    const RaceId race = raceOfKey(key);
    const std::uint32_t track = raceKeyTrack(key);
    std::uint8_t time[3] = {};
    // The entry holds its time as an offset from the record for that track, surface and distance,
    // so the two are added before the sum is split into the three printed parts.
    splitRecordTime(recordTimeOfTrack(track, raceSurface(race), raceDistanceIndexOf(race), nullptr) +
                        memorialEntryTimeOffset(i, entry),
                    time);
    printAt(4, y, "%02d", memorialEntryYear(i, entry));
    printAt(28, y, "%y"_sj.c_str(), key.month() + 1);
    printAt(52, y, "%y"_sj.c_str(), key.week() + 1);
    printTextFitted(76, y, trackName(track), 11);
    drawRaceName(*this, 172, y, race, 14);
    drawGradeUnderline(*this, race, 172, y);
    setTextColour(kRasterTransparent, 0, 0);
    printAt(292, y, "%y"_sj.c_str(), memorialEntryRunnerCount(i, entry));
    printAt(316, y, "%y"_sj.c_str(), memorialEntryPopularity(i, entry));
    const std::uint32_t place = memorialEntryPlace(i, entry);
    // Colours are indexed from 0, so place 1 takes colour 0; place 0 takes it as well, since 0 - 1
    // would wrap.
    setTextColour(kRasterTransparent, placeColour(place > 0 ? place - 1 : 0), 0);
    printAt(340, y, "%y"_sj.c_str(), place);
    setTextColour(kRasterTransparent, 0, 0);
    printAt(364, y, "%s", goingShortName(memorialEntryGoing(i, entry)));
    printAt(388, y, "%s%d", raceSurfaceName(race), raceDistance(race));
    printAt(444, y, "%01d.%02d.%d", time[0], time[1], time[2]);
    printAt(500, y, "%d", memorialEntryWeightCarried(i, entry));
    printAt(528, y, "%d", memorialEntryBodyWeight(i, entry));
    printTextFitted(564, y, memorialEntryJockeyName(i, entry), 11);
}

// ---- The dialog ----

FamousHorseDialog::~FamousHorseDialog() { closeFamousHorseDialog(); }

bool FamousHorseDialog::isButtonShown(std::uint16_t buttonId) const {
    for (std::uint32_t b = 0; b < 3; ++b) {
        if (kFamousHorseButtons[b].id == buttonId) return buttons_[b] != nullptr && buttons_[b]->isControlVisible();
    }
    return false;
}

// ids is kept as a pointer and not copied, so the array must outlive the open dialog, and at must
// be a valid index into it.
void FamousHorseDialog::openFamousHorseDialog(std::uint32_t count, std::uint32_t at, const std::uint16_t* ids,
                                              std::uint32_t buttonFlags) {
    count_ = count;
    position_ = at;
    ids_ = ids;
    index_ = ids[at];
    if (isWindowOpen()) return;
    placePopupRect(mainWindowHandle(), kFamousHorseDialogId, Rect{0, 0, 800, 512});
    flags_ = buttonFlags;
    for (std::uint32_t b = 0; b < 3; ++b) {
        const ButtonLook& look = kFamousHorseButtons[b];
        buttons_[b] = new PushButton(look.id, look.rect, look.normal, look.pressed, kNoPicture, 0);
        addChild(buttons_[b]);
    }
    // The bits of buttonFlags are 1 for close, 2 for previous and 4 for next, and stepping also
    // needs a second horse: flags 7 with one horse show just the close button. All three are
    // created regardless, so closing can free them in one loop.
    buttons_[0]->setControlVisible((buttonFlags & 1) != 0);
    buttons_[1]->setControlVisible((buttonFlags & 2) != 0 && count > 1);
    buttons_[2]->setControlVisible((buttonFlags & 4) != 0 && count > 1);
    panel_.placeFamousHorseRacePanel(mainWindowHandle(), kPanelId, kChildWindowFlags, kPanelRect);
    panel_.setFamousHorseRacePanelHorse(index_, memorialStarts(index_));
    addChild(&panel_);
    showPopup();
}

// runFamousHorseDialog closes the dialog and the destructor does so again; the second call returns
// at once. The buttons are deleted, but the panel is a member and is only detached.
void FamousHorseDialog::closeFamousHorseDialog() {
    if (!isWindowOpen()) return;
    hidePopup();
    for (PushButton*& button : buttons_) {
        removeChild(button);
        delete button;
        button = nullptr;
    }
    removeChild(&panel_);
    panel_.resetFamousHorseRacePanel();
}

// Changes the panel alone: the caller sets index_ and repaints.
void FamousHorseDialog::showFamousHorseRaces(std::uint32_t index) {
    panel_.setFamousHorseRacePanelHorse(index, memorialStarts(index));
}

void FamousHorseDialog::paint() {
    const std::uint32_t i = index_;
    mainWindowGroup.drawGroupPicture(kFamousBackground, 0, 0, kRasterCopy, *this);
    drawMemorialPortrait(*this, 17, 16, i);
    const std::string title = memorialHorseTitle(i);
    if (!title.empty()) {
        // Centres the title on x = 128, taking 8 pixels a byte and so 4 for each half: 10 bytes
        // start at 128 - 40 = 88.
        drawShadowText(*this, 128 - 4 * static_cast<int>(title.size()), 144, kWhite, kFamousHorseShadow, title.c_str());
    }
    // The name in the default font, fitted to 18 bytes.
    drawShadowText18(*this, 256, 16, kWhite, kFamousHorseShadow, memorialHorseName(i));
    drawShadowText(*this, 464, 16, kWhite, kFamousHorseShadow, memorialSexName(i));
    drawShadowText(*this, 488, 16, kWhite, kFamousHorseShadow, memorialCoatColourName(i));
    char text[96];
    // The lines share one buffer, which works because each is drawn before the next is formatted.
    const auto line = [&](int x, int y, const char* format, auto... args) {
        drawShadowText(*this, x, y, kWhite, kFamousHorseShadow, formatString(text, format, args...));
    };
    line(256, 48, "%3d戦%3d勝"_sj.c_str(), memorialStarts(i), memorialFirstPlaces(i));
    line(488, 48, "%s氏"_sj.c_str(), playerFullName());
    line(312, 72, "%12k円"_sj.c_str(), memorialTotalPrizeMoney(i));
    line(504, 72, "%s", memorialTrainerName(i));
    line(312, 96, "%12k円"_sj.c_str(), memorialPrizeMoney(i));
    line(504, 96, "%s", memorialBreederName(i));
    line(312, 128, "%3d－%3d－%3d－%3d"_sj.c_str(), memorialFirstPlaces(i), memorialSecondPlaces(i),
         memorialThirdPlaces(i), memorialUnplacedCount(i));
    line(464, 128, "%s系"_sj.c_str(), memorialLineName(i));
    line(488, 152, "%s", memorialSireName(i));
    line(488, 176, "%s", memorialDamName(i));
}

int FamousHorseDialog::onLeftButton(EventRecord& event) {
    if (dispatchLeftButton(event) == 0) {
        setModalResult(kFamousClosed);
        return 0;
    }
    return 1;
}

int FamousHorseDialog::onRightButton(EventRecord&) {
    setModalResult(kFamousClosed);
    return 1;
}

void FamousHorseDialog::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kFamousCloseId: setModalResult(kFamousClosed); return;
        case kPreviousId:
        case kNextId:
            if (count_ == 0) return;
            // Both directions wrap: with 5 horses, previous from 0 gives (0 + 5 - 1) % 5 = 4 and
            // next from 4 gives 0. Adding count_ first keeps the unsigned value from going below
            // zero.
            position_ = event.code == kPreviousId ? (position_ + count_ - 1) % count_ : (position_ + 1) % count_;
            index_ = ids_[position_];
            showFamousHorseRaces(index_);
            beginDraw(*this);
            repaintWindowPart(mainWindowHandle(), this, windowScreenRect());
            endDraw(*this);
            return;
        default: dragWindow(); return;
    }
}

int runFamousHorseDialog(std::uint32_t count, std::uint32_t position, const std::uint16_t* ids, std::uint32_t flags) {
    FamousHorseDialog dialog;
    dialog.openFamousHorseDialog(count, position, ids, flags);
    const int result = runModal(mainWindowHandle());
    dialog.closeFamousHorseDialog();
    return result;
}

// The one-element array may live on the stack because runFamousHorseDialog returns only after the
// dialog is closed. The index is narrowed to 16 bits.
int showFamousHorseDialog(std::uint32_t index, std::uint32_t flags) {
    const std::uint16_t ids[1] = {static_cast<std::uint16_t>(index)};
    return runFamousHorseDialog(1, 0, ids, flags);
}

}  // namespace qv
