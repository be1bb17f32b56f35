/*
 * Runs the honours screen as nested modal windows: the board, a detail popup over it and a list of
 * race records. Painting the board rebuilds the honours table; the hover caption, the clicks and
 * the popup then read positions and counts from it, so the board has to be painted first. A press
 * on an achieved honour opens the popup, and the list opens it for the chosen race and then shows
 * itself again. List keys, table and caption pixels lie in separate ranges of TempMem.
 */
#include "honours/HonoursScreen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/Screen.h"
#include "engine/SurfacePrimitives.h"
#include "honours/HonoursBoard.h"
#include "honours/Services.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceTracks.h"
#include "screens/Services.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kScreenId = 240;
constexpr std::uint16_t kPopupId = 241;
constexpr std::uint16_t kHonoursCloseId = 1792;
constexpr std::uint16_t kRaceListId = 1793;
constexpr MainWindowKey kHonoursBackground = pic::mainwin::HonoursBoard;
constexpr PictureId kPopupBackground = pic::HonoursDetailPopup;
constexpr int kHonoursClosed = 14;
constexpr int kSquare = 48;
constexpr int kCaptionHeight = 24;
constexpr int kFittedName = 24;
constexpr Point kFirstPopupPosition{184, 192};

// Outlives the popup objects: a drag stores the new place here, the next popup opens there, and
// openHonoursBoard sets it back to the first position.
Point popupPosition = kFirstPopupPosition;

int honoursTextBytes(const char* text) { return static_cast<int>(std::strlen(text)); }

// The pixels under the caption. A race name fitted to 24 bytes takes the most room, (8 * 24 + 8) *
// 24 = 4800 Colours from byte 1904 on. TempMem must be allocated before this is used.
Colour* captionSave() { return reinterpret_cast<Colour*>(TempMem.data() + kHonourCaptionOffset); }

// The name of an honour and whether it is a race's name (printed fitted).
const char* honourName(std::uint32_t entry, bool& isRace) {
    isRace = isHonourCell(entry);
    return isRace ? raceName(honourCellRace(entry)) : honourTitleName(entry);
}

// A race's name is printed fitted to 24 bytes; its length counts what is printed.
int printedLength(const char* text, bool fitted) {
    return fitted ? std::min(honoursTextBytes(text), kFittedName) : honoursTextBytes(text);
}

void drawShadowed(TextCanvas& canvas, int x, int y, const char* text, bool fitted) {
    if (fitted) {
        drawShadowText24(canvas, x, y, kWhite, 0, text);
    } else {
        drawShadowText(canvas, x, y, kWhite, 0, text);
    }
}

// ---- The race-record list ----

enum RaceRecordColumn : std::int32_t {
    kColumnName,
    kColumnDate,
    kColumnGrade,
    kColumnCondition,
    kColumnDistance,
    kColumnWins,
    kColumnWeight,
    kColumnPlace
};
constexpr std::uint32_t kRaceRecordColumnCount = 8;
// The rows stand in the order of RaceRecordColumn, whose values select the cases in sortKey and
// cellText, so a column has to be moved in both places.
const std::array<ListColumn, kRaceRecordColumnCount> kRaceRecordColumns = {{
    {"レース名"_sj, 29},
    {"開催日"_sj, 8},
    {"格"_sj, 6},
    {"条件"_sj, 6},
    {"距離"_sj, 8},
    {"勝利数"_sj, 8},
    {"斤量"_sj, 8},
    {"開催地"_sj, 8},
}};

// A row holds nothing but its race key; sort number, text and colour are worked out from the key
// whenever they are asked for.
class HonourRaceListWindow : public PickerListWindow {
public:
    HonourRaceListWindow(std::uint16_t* keys, ListRowColourCallback colour)
        : PickerListWindow(keys, colour, kRaceRecordColumns.data(), kRaceRecordColumnCount) {}

    // The rows' ids are the keys' words.
    RaceKey keyAt(int row) { return RaceKey::fromData(rowId(row)); }

    // Gives the number by which sortRows has the base class order the rows. Names go by raceNameId
    // and dates by raceDateSortKey, not by the text shown.
    std::uint32_t sortKey(int row, int columnId) override {
        const RaceKey key = keyAt(row);
        const RaceId race = raceOfKey(key);
        switch (columnId) {
            case kColumnName: return raceNameId(race);
            case kColumnDate: return raceDateSortKey(key);
            case kColumnGrade: return raceGrade(race);
            // Age decides first, then sex: for age condition 2, the sex values 0, 1 and 2 give 23,
            // 22 and 21.
            case kColumnCondition: return raceAgeCondition(race) * 10 + 3 - raceSexCondition(race);
            case kColumnDistance: return raceDistance(race);
            case kColumnWins: return playerWinsInRace(race);
            case kColumnWeight: return raceWeightRule(race);
            case kColumnPlace: return raceTrackId(race);
            default: return 0;
        }
    }

    const char* cellText(int row, int pos) override {
        const RaceKey key = keyAt(row);
        const RaceId race = raceOfKey(key);
        // pos counts the columns as displayed, while the cases below are column ids, hence the
        // translation.
        const std::int32_t column = columnAtPosition(pos);
        switch (column) {
            case kColumnName: return raceName(race);
            // The key counts months and weeks from 0, so month 4, week 0 is printed as 5 and 1.
            case kColumnDate: return cell("%y／%y"_sj.c_str(), key.month() + 1, key.week() + 1);
            case kColumnGrade: return raceClassShortName(race);
            case kColumnCondition: {
                const std::uint32_t sex = raceSexCondition(race);
                const char* form = sex == 1 ? "%s牡"_sj.c_str() : sex == 2 ? "%s牝"_sj.c_str() : "%s";
                return cell(form, raceAgeConditionShortName(race));
            }
            case kColumnDistance: return cell("%s%u", raceSurfaceName(race), raceDistance(race));
            case kColumnWins: return cell("%*u", widthOf(column), playerWinsInRace(race));
            case kColumnWeight: return raceWeightRuleShortName(race);
            case kColumnPlace: return raceRecordPlace(key);
            default: return "";
        }
    }

    int sortRows(int columnId) override { return sortRowsByNumber(columnId); }

    Colour rowColour(int marked, int row) override {
        // Races the player has won are white, but only in unmarked rows of a list without a colour
        // callback; otherwise the base class decides.
        if (colourCallback == nullptr && marked == 0 && playerWinsInRace(raceOfKey(keyAt(row))) != 0) return kWhite;
        return PickerListWindow::rowColour(marked, row);
    }
};

// Built on the first call and kept, so runRaceRecordList and closeRaceRecordList work on the same
// picker.
Picker& raceRecordPicker() {
    static Picker picker(
        kNoRaceKey.word(),
        [](std::uint32_t key) {
            // The range test comes first because the cast keeps only 16 bits: 0x10005 would
            // otherwise be checked as key 5.
            return key <= 0xFFFFu && isValidRaceKey(RaceKey::fromData(static_cast<std::uint16_t>(key)));
        },
        kRaceRecordColumnCount,
        [](std::uint16_t* ids, ListRowColourCallback colour) -> PickerListWindow* {
            return new HonourRaceListWindow(ids, colour);
        });
    return picker;
}

}  // namespace

// ---- Lookups ----

std::uint32_t honourAtPoint(Point p) {
    const auto hit = [&](std::uint32_t entry) {
        const Point at = honourEntryPoint(entry);
        return isPointInRect(p, Rect{at.x, at.y, kSquare, kSquare});
    };
    const auto count = [](std::uint32_t entry) {
        return isHonourTitle(entry) ? honourCount(entry) : honourCellCount(entry);
    };
    // As laid out, no two squares overlap, so the first hit settles the answer. A hit on an entry
    // with count 0 returns kNoHonour, which leaves honours not yet achieved without caption or
    // popup.
    for (std::uint32_t e = kHonourTitles; e < kHonourEntries; ++e) {
        if (hit(e)) return count(e) != 0 ? e : kNoHonour;
    }
    for (std::uint32_t e = 0; e < kHonourTitles; ++e) {
        if (hit(e)) return count(e) != 0 ? e : kNoHonour;
    }
    return kNoHonour;
}

std::uint32_t raceDateSortKey(RaceKey key) {
    // A week spans 10976 and a month 12 such weeks, 131712. Within a week the additions below
    // order the groups: USA 0, Europe 196, local 392, then 588 for day 0 and 784 for other days.
    // Month 4, week 1, number 10 on day 0 of the last group gives 526848 + 10976 + 10 + 588 =
    // 538422. Numbers must stay below 196 to keep the groups apart.
    std::uint32_t sortKey = key.month() * 131712 + key.week() * 10976 + key.number();
    if (isEuropeRaceKey(key)) {
        sortKey += 196;
    } else if (isLocalRaceKey(key)) {
        sortKey += 392;
    } else if (!isUsaRaceKey(key)) {
        sortKey += key.day() == 0 ? 588 : 784;
    }
    return sortKey;
}

const char* raceRecordPlace(RaceKey key) {
    const RaceId race = raceOfKey(key);
    const std::uint32_t track = raceTrackId(race);
    // The overseas cup's track counts with Europe.
    if (isEuropeanTrack(track) || isOverseasCupTrack(track)) {
        // The overseas cup has its own fixed place name; other races on these tracks show the
        // country, looked up from the key's track.
        return race == race_id::OverseasCup ? "ドバイ"_sj.c_str() : countryShortName(trackCountry(raceKeyTrack(key)));
    }
    if (isNorthAmericanTrack(track)) return "米国"_sj.c_str();
    return trackName(track);
}

// ---- The board ----

HonoursBoardWindow::~HonoursBoardWindow() { closeHonoursBoard(); }

void HonoursBoardWindow::openHonoursBoard() {
    popupPosition = kFirstPopupPosition;
    captionX_ = captionY_ = captionLength_ = 0;
    captionShown_ = false;
    captionEntry_ = kNoHonour;
    placePopupRect(mainWindowHandle(), kScreenId, Rect{0, 0, 800, 512});
    close_ = new PushButton(kHonoursCloseId, 728, 16, 56, 24, pic::CloseButton, pic::CloseButtonPressed, kNoPicture, 0);
    raceList_ =
        new PushButton(kRaceListId, 728, 40, 56, 24, pic::RaceListButton, pic::RaceListButtonPressed, kNoPicture, 0);
    addChild(close_);
    addChild(raceList_);
    showPopup();
}

void HonoursBoardWindow::closeHonoursBoard() {
    // openHonoursScreen closes the board and the destructor does so again; without this test the
    // second call would go on to removeChild with null buttons.
    if (!isWindowOpen()) return;
    hidePopup();
    for (PushButton** button : {&close_, &raceList_}) {
        // The window must let go of the button before it is deleted, or it would keep a dangling
        // child.
        removeChild(*button);
        delete *button;
        *button = nullptr;
    }
}

void HonoursBoardWindow::paint() {
    layoutHonoursBoard();
    // The background is about to cover the caption, so it is forgotten, not restored: putting back
    // the saved pixels later would paint old content. With captionEntry_ cleared, the next tick
    // draws the caption again.
    captionShown_ = false;
    captionEntry_ = kNoHonour;
    mainWindowGroup.drawGroupPicture(kHonoursBackground, 0, 0, kRasterCopy, *this);
    for (std::uint32_t e = 0; e < kHonourEntries; ++e) {
        const std::uint32_t count = isHonourTitle(e) ? honourCount(e) : honourCellCount(e);
        if (count == 0) continue;
        const Point at = honourEntryPoint(e);
        drawCachedPicture(mainPictureCache, honourPicture(e), at.x, at.y, kRasterTransparent, *this);
    }
}

void HonoursBoardWindow::showHonourCaption(std::uint32_t entry) {
    beginDraw(*this);
    if (captionShown_) {
        // The old caption goes first, while the members still hold its rectangle. There is one
        // save buffer, and saving the new place earlier would lose the old pixels or pick up old
        // text where the two overlap.
        drawPixelsIn(Rect{captionX_, captionY_, 8 * captionLength_ + 8, kCaptionHeight}, kRasterCopy, captionSave());
        captionShown_ = false;
    }
    // Recorded even for kNoHonour, so that onTick sees no change and does not redraw while the
    // pointer stays off the honours.
    captionEntry_ = entry;
    if (isHonourEntry(entry) && TempMem.isAllocated()) {
        bool isRace = false;
        const char* text = honourName(entry, isRace);
        const Point at = honourEntryPoint(entry);
        captionLength_ = printedLength(text, isRace);
        // Centres the text under the square at 8 pixels a byte. Title 0 has a 12-byte name: x =
        // 108 + 24 - 48 = 84, y = 32 + 48 = 80, and 8 * 12 + 8 = 104 pixels of width are saved.
        captionX_ = at.x + kSquare / 2 - 4 * captionLength_;
        captionY_ = at.y + kSquare;
        readPixelsIn(Rect{captionX_, captionY_, 8 * captionLength_ + 8, kCaptionHeight}, captionSave());
        captionShown_ = true;
        drawShadowed(*this, captionX_, captionY_, text, isRace);
    }
    endDraw(*this);
}

void HonoursBoardWindow::onTick(EventRecord& event) {
    PopupWindow::onTick(event);
    // Only while no popup or list lies over it.
    Screen* screen = screenOfWindow(mainWindowHandle());
    if (screen == nullptr || !isWindowOpen() || screen->topWindow != this) return;
    const std::uint32_t entry = honourAtPoint(Point{event.x, event.y});
    if (entry != captionEntry_) showHonourCaption(entry);
}

int HonoursBoardWindow::onLeftButton(EventRecord& event) {
    if (dispatchLeftButton(event) == 0) {
        keepInputAfterModal();
        setModalResult(kHonoursClosed);
        return 0;
    }
    return 1;
}

int HonoursBoardWindow::onRightButton(EventRecord&) {
    setModalResult(kHonoursClosed);
    return 1;
}

void HonoursBoardWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kHonoursCloseId: setModalResult(kHonoursClosed); return;
        case kRaceListId: runHonourRaceRecords(); return;
        default: {
            // The entry is taken from the point of the press, before the wait for the release. The
            // caption is then drawn for it, as no tick may have done so yet.
            const std::uint32_t entry = honourAtPoint(Point{event.x, event.y});
            waitRelease(mainWindowHandle());
            if (entry == kNoHonour || !isHonourEntry(entry)) return;
            showHonourCaption(entry);
            showHonourDetail(0, entry, kNoRace);
            return;
        }
    }
}

// ---- The detail popup ----

HonourDetailPopup::~HonourDetailPopup() { closeHonourDetail(); }

void HonourDetailPopup::openHonourDetail(std::int32_t mode, std::uint32_t entry, RaceId race) {
    mode_ = mode;
    entry_ = entry;
    race_ = race;
    placePopup(mainWindowHandle(), kPopupId, popupPosition.x, popupPosition.y, 432, 128);
    close_ = new PushButton(kHonoursCloseId, 360, 88, 56, 24, pic::CloseButton, pic::CloseButtonPressed, kNoPicture, 0);
    addChild(close_);
    showPopup();
}

void HonourDetailPopup::closeHonourDetail() {
    if (!isWindowOpen()) return;
    hidePopup();
    removeChild(close_);
    delete close_;
    close_ = nullptr;
}

// Mode 1 is for a race without a cell: its wins come from the player's record and its name is
// printed in full. Otherwise name, picture and count belong to entry_ and come from the board's
// table.
void HonourDetailPopup::paint() {
    drawCachedPicture(mainPictureCache, kPopupBackground, 0, 0, kRasterCopy, *this);
    char text[16];
    if (mode_ == 1) {
        const char* name = raceName(race_);
        drawShadowed(*this, 216 - 4 * honoursTextBytes(name), 24, name, false);
        drawShadowed(*this, 256, 88, formatString(text, "%y"_sj.c_str(), playerWinsInRace(race_)), false);
        // Fills the picture's place, as such a race has no cup: the 48 by 48 square at (40, 64)
        // with 2 pixels more on each side.
        fillRectIn(Rect{38, 62, 52, 52}, kFillSolid, kRasterCopy, kButtonTan);
        return;
    }
    const std::uint32_t count = isHonourCell(entry_) ? honourCellCount(entry_) : honourCount(entry_);
    if (count != 0) {
        drawCachedPicture(mainPictureCache, honourPicture(entry_), 40, 64, kRasterCopy, *this);
    }
    bool isRace = false;
    const char* name = honourName(entry_, isRace);
    // 216 is the middle of the 432-pixel popup; a 12-byte name starts at 216 - 48 = 168.
    drawShadowed(*this, 216 - 4 * printedLength(name, isRace), 24, name, isRace);
    drawShadowed(*this, 256, 88, formatString(text, "%y"_sj.c_str(), count), false);
}

int HonourDetailPopup::onLeftButton(EventRecord& event) {
    if (dispatchLeftButton(event) == 0) {
        keepInputAfterModal();
        setModalResult(kHonoursClosed);
        return 0;
    }
    return 1;
}

int HonourDetailPopup::onRightButton(EventRecord&) {
    setModalResult(kHonoursClosed);
    return 1;
}

void HonourDetailPopup::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kHonoursCloseId) {
        setModalResult(kHonoursClosed);
        return;
    }
    // A press anywhere but on the close button drags the popup, and its final place is kept for
    // the next one.
    dragWindow();
    popupPosition = position;
}

Point honourPopupPosition() { return popupPosition; }

void showHonourDetail(std::int32_t mode, std::uint32_t entry, RaceId race) {
    // One valid argument is enough to pass. Mode is not checked against them, so callers pair mode
    // 0 with an entry and mode 1 with a race.
    if (!isHonourEntry(entry) && !isValidRaceId(race)) return;
    HonourDetailPopup popup;
    popup.openHonourDetail(mode, entry, race);
    runModal(mainWindowHandle());
    popup.closeHonourDetail();
}

// ---- The race-record list ----

std::int32_t runRaceRecordList(std::uint16_t* keys, std::uint32_t columnMask, std::uint32_t flags,
                               std::int32_t sortColumn, std::uint32_t scrollRow) {
    return raceRecordPicker().chooseIndex({keys, 1, columnMask, flags, sortColumn, nullptr, scrollRow});
}

void closeRaceRecordList() { raceRecordPicker().close(); }

void runHonourRaceRecords() {
    std::vector<RaceKey> found(kPriorityRaceCount + 1, kNoRaceKey);
    const std::uint32_t count = findPlanRacesByFlags(kEveryPlanList, found.data());
    // The list's rows are the keys' words.
    auto* keys = reinterpret_cast<std::uint16_t*>(TempMem.data() + kHonourRaceKeysOffset);
    // Runs to count inclusive to copy the entry after the last race too, which ends the list. The
    // board's table begins at byte 1246, so at most 623 words fit, that end entry included.
    for (std::uint32_t i = 0; i <= count; ++i) keys[i] = found[i].word();
    for (;;) {
        const std::int32_t row = runRaceRecordList(keys, 254, kListChooseOnPress | kListCancelOutside, 2, 0xFFFF);
        // The cast turns a negative result into a huge number, so -1 leaves the loop just like a
        // row past the end.
        if (static_cast<std::uint32_t>(row) >= count) break;
        const RaceId race = raceOfKey(found[static_cast<std::size_t>(row)]);
        // Races with a cell show their cup and the table's count; the rest use mode 1. Either way
        // the loop then offers the list again, and the picker is closed once, after the loop.
        if (isHonourRace(race)) {
            showHonourDetail(0, honourCellOfRace(race), kNoRace);
        } else {
            showHonourDetail(1, kNoHonour, race);
        }
    }
    closeRaceRecordList();
}

// runModal returns once a handler of the board has set the modal result; the board lives on the
// stack until then.
void openHonoursScreen() {
    HonoursBoardWindow board;
    board.openHonoursBoard();
    runModal(mainWindowHandle());
    board.closeHonoursBoard();
}

}  // namespace qv
