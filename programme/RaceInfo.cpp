// The race information window: one race of the programme on three pages, its terms and
// prizes (page 0), the horses registered for it (page 1) and this year's result (page 2). It
// runs its own modal loop; the page shown last and where each page stood outlive it.
#include "programme/RaceInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/SurfacePrimitives.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "programme/world/WeightsCarried.h"
#include "screens/Services.h"
#include "ui/Button.h"
#include "ui/InputWaits.h"
#include "ui/Popup.h"
#include "world/EnumerationNames.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kRaceInfoWindowId = 2561;
constexpr std::uint16_t kRaceInfoCloseId = 2736;
constexpr std::uint16_t kPage1Id = 2737;
constexpr std::uint16_t kPage0Id = 2738;
constexpr std::uint16_t kPlanId = 2739;
constexpr std::uint16_t kPage2Id = 2740;
constexpr MainWindowKey kPageBackground = pic::mainwin::RaceInfoPages;  // + page
constexpr Colour kPlayersColour = 0x6108;
constexpr Colour kClubColour = 0x7A28;
// Page 1 shows two columns of 12 rows. The same number is rowAt's answer for "no row", so it must
// stay above every real row index.
constexpr std::uint32_t kMaxRows = 24;
// The one race with a day that shows no cut amount on page 1.
constexpr RaceId kRaceWithoutCut = race_id::InternationalCup;

// Both the page on display and the memory of it for the next window. open may replace it when the
// mode or the race does not allow that page.
std::uint32_t gShownPage = 0;

// Button slots: close, page 1, page 0, page 2, plan (the order they stack in).
enum ButtonSlot { kCloseSlot, kPage1Slot, kPage0Slot, kPage2Slot, kPlanSlot, kButtonCount };

struct RaceInfoButtonSpec {
    std::uint16_t id;
    PictureId normal, pressed;
    bool radio;
};
// Indexed by ButtonSlot, so the entries must keep the order of that enum. The radio entries are
// the page buttons, which stay pressed while their page is shown.
constexpr RaceInfoButtonSpec kRaceInfoButtons[kButtonCount] = {
    {kRaceInfoCloseId, pic::CloseButton, pic::CloseButtonPressed, false},
    {kPage1Id, pic::EnteredHorsesButton, pic::EnteredHorsesButtonPressed, true},
    {kPage0Id, pic::FirstPageButton, pic::FirstPageButtonPressed, true},
    {kPage2Id, pic::RaceResultPageButton, pic::RaceResultPageButtonPressed, true},
    {kPlanId, pic::RotationButton, pic::RotationButtonPressed, false},
};

bool isMainTableHorse(std::uint32_t horse) { return isMainHorseId(horse); }

// open chooses the page and the buttons from the mode, and switchPage does every page change after
// that. Painting a page also fills the state the pointer code needs: rows_ and, by page, list_ or
// result_. rowAt and rowHorse rely on it, so they give useful answers only after the page has been
// painted.
class RaceInfoWindow : public PopupWindow {
public:
    RaceInfoWindow(RaceKey key, std::uint32_t mode, std::uint32_t horse);
    ~RaceInfoWindow() override;
    void hide() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    void paint() override;
    int onLeftButton(EventRecord& event) override;
    int onRightButton(EventRecord&) override {
        requestModalExit();
        return 1;
    }

    void open();

private:
    void switchPage(std::uint32_t page);
    void paintHeader();
    void paintTerms();
    void paintRegistered();
    void paintResult();
    void buildRegisteredList();
    std::uint32_t rowAt(int x, int y) const;
    Rect rowRect(std::uint32_t row) const;
    void moveRowHighlight(std::int32_t row);
    // Frames the row under a point of the window (the ticks' and the clicks' points are the
    // window's own), or none; only in the modes whose rows open horse cards.
    void frameRowAt(int x, int y);
    void browseRowHorses();
    bool raceRanThisYear() const { return isDateBeforeNow(key_.month(), key_.week()) != 0; }
    // A slot number of 71 or more means that the race is not one of this week's.
    bool runsThisWeek() const { return raceSlotThisWeek(key_) < 71; }
    std::uint32_t rowHorse(std::uint32_t row) const;

    // Without the year, so that it can be compared with the horses' planned races, whose year is
    // stripped as well.
    RaceKey key_;
    // Keeps the year, which mode 4 compares with the horse's age and which the rotation receives.
    RaceKey fullKey_;
    std::uint32_t mode_;
    // Read only in mode 4.
    std::uint32_t horse_;
    RaceId race_;
    std::array<PushButton*, kButtonCount> buttons_{};
    std::array<bool, kButtonCount> shown_{true, true, true, true, true};
    // The horses of page 1 in the order shown. sortKeys_ runs parallel to it, so an index into one
    // is valid for the other once the list is built.
    std::vector<std::uint16_t> list_;
    std::vector<std::uint32_t> sortKeys_;
    bool listBuilt_ = false;
    bool rightMarks_ = false;
    bool cutLine_ = false;
    // The horses of page 2 by finishing row; only the first rows_ entries belong to the painted
    // result.
    std::uint16_t result_[16]{};
    std::uint32_t rows_ = 0;
    std::int32_t highlighted_ = -1;
    // The pixels under the framed row. There is one buffer, so only one row can be framed at a
    // time.
    std::vector<Colour> saved_;
};

RaceInfoWindow::RaceInfoWindow(RaceKey key, std::uint32_t mode, std::uint32_t horse)
    : key_(key.withoutYear()), fullKey_(key), mode_(mode), horse_(horse), race_(raceOfKey(key)) {
    // Room for a row of page 2, the widest at 608 by 24; a row of page 1 needs half of it.
    saved_.resize(static_cast<std::size_t>(608) * 24);
}

RaceInfoWindow::~RaceInfoWindow() { hide(); }

// Skips buttons that are null, so it may run on a window that was never opened and again from the
// destructor.
void RaceInfoWindow::hide() {
    for (PushButton*& b : buttons_) {
        if (b == nullptr) continue;
        removeChild(b);
        delete b;
        b = nullptr;
    }
    hidePopup();
}

// Places the popup at the remembered page's corner, creates all five buttons, hides those the mode
// does without, and lets switchPage set the final page, size and button positions.
void RaceInfoWindow::open() {
    // The remembered page may be the result of another race. Mode 0 offers no result for a race
    // still to come, so it falls back to page 0; the other modes settle their page in the switch
    // below.
    if (mode_ == 0 && !raceRanThisYear() && gShownPage == 2) gShownPage = 0;
    const Point corner = raceInfoPageCorners()[gShownPage];
    const Point size = kRaceInfoPageSizes[gShownPage];
    placePopup(mainWindowHandle(), kRaceInfoWindowId, corner.x, corner.y, size.x, size.y);
    // All five are created, even the ones the mode hides, because switchPage uses the page buttons
    // without a null test. Their positions stay at 0, 0 until then.
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        const RaceInfoButtonSpec& b = kRaceInfoButtons[i];
        buttons_[i] = b.radio ? new PictureRadioButton(b.id, 0, 0, 56, 24, b.normal, b.pressed, kNoPicture, 0)
                              : new PushButton(b.id, 0, 0, 56, 24, b.normal, b.pressed, kNoPicture, 0);
        addChild(buttons_[i]);
    }
    std::uint32_t page = gShownPage;
    switch (mode_) {
        case 0:
            shown_[kPlanSlot] = false;
            if (!raceRanThisYear()) shown_[kPage2Slot] = false;
            break;
        case 1:
            shown_[kPage2Slot] = false;
            if (page == 2) page = 0;
            break;
        case 4:
            page = 2;
            shown_[kPage1Slot] = false;
            shown_[kPlanSlot] = false;
            // The result page reads this year's result only. A key whose year is below the horse's
            // age, say 2 for a horse of 4, therefore opens on the terms with no result button.
            if (fullKey_.year() < horseAge(horse_)) {
                page = 0;
                shown_[kPage2Slot] = false;
            }
            break;
        default:  // 2, 3, 5
            page = 1;
            shown_[kPage2Slot] = false;
            shown_[kPlanSlot] = false;
            break;
    }
    if (mode_ == 1) shown_[kPlanSlot] = true;
    for (std::size_t i = 0; i < kButtonCount; ++i) buttons_[i]->setControlVisible(shown_[i] ? 1 : 0);
    beginDraw(*this);
    showPopup();
    endDraw(*this);
    // Runs after showPopup, so the window is already open and switchPage takes its resizing
    // branch.
    switchPage(page);
}

// Sets the page, lays the buttons out for its width, then moves and repaints the window. The page
// buttons are pressed or released here by hand, so a page change from code and one from a click
// look the same.
void RaceInfoWindow::switchPage(std::uint32_t page) {
    gShownPage = page;
    const Point corner = raceInfoPageCorners()[page];
    const Point size = kRaceInfoPageSizes[page];
    // No row can be hit until the new page has been painted and has set its own count. The frame
    // is forgotten without restoring its pixels, since they belong to the page being replaced.
    rows_ = 0;
    highlighted_ = -1;
    int y = 16;
    buttons_[kCloseSlot]->area = Rect{size.x - 72, y, 56, 24};
    // Hidden buttons leave no gap. In mode 1, without the result button, page 1 stands at y 40,
    // page 0 at 64 and the plan button at 88.
    for (std::size_t i = kPage1Slot; i < kButtonCount; ++i) {
        if (!shown_[i]) continue;
        y += 24;
        buttons_[i]->area = Rect{size.x - 72, y, 56, 24};
    }
    buttons_[kPage1Slot]->setPressed(page == 1 ? 1 : 0);
    buttons_[kPage0Slot]->setPressed(page == 0 ? 1 : 0);
    buttons_[kPage2Slot]->setPressed(page == 2 ? 1 : 0);
    beginDraw(*this);
    // The page before gives its place back and the new one saves what it covers.
    if (isWindowOpen())
        resizeSavedPopup(Rect{corner.x, corner.y, size.x, size.y});
    else
        moveTo(corner.x, corner.y, size.x, size.y);
    redraw();
    endDraw(*this);
}

void RaceInfoWindow::paint() {
    mainWindowGroup.drawGroupPicture(kPageBackground + gShownPage, 0, 0, kRasterCopy, *this);
    if (gShownPage == 0)
        paintTerms();
    else if (gShownPage == 1)
        paintRegistered();
    else
        paintResult();
}

// The upper part shared by pages 0 and 1; page 2 writes its own shorter one. A race without a day
// has no meeting, weekday or race number to print, so it gets only track, month and week. Months,
// weeks and race numbers are stored from 0 and printed from 1.
void RaceInfoWindow::paintHeader() {
    char text[160];
    setTextColour(kRasterTransparent, raceGradeColour(race_), 0);
    printTextFitted(16, 40, raceName(race_), 24);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    const std::uint32_t track = raceKeyTrack(key_);
    if (isDaylessRaceKey(key_)) {
        formatString(text, "%s競馬場 %y月%w週"_sj.c_str(), trackName(track), key_.month() + 1, key_.week() + 1);
        printText(16, 16, text, kNoTextLimit);
    } else {
        formatString(text, "第%y回%s競馬"_sj.c_str(), raceOrdinal(key_.area(), key_.month()), trackName(track));
        printText(16, 16, text, kNoTextLimit);
        formatString(text, "%y月%w週 %s曜日"_sj.c_str(), key_.month() + 1, key_.week() + 1, raceKeyDayName(key_.day()));
        printText(136, 16, text, kNoTextLimit);
        formatString(text, "第%yレース"_sj.c_str(), key_.number() + 1);
        printText(264, 16, text, kNoTextLimit);
    }
    formatString(text, "%s%s", raceGradeNameOf(race_), raceGrade(race_) > 7 ? "（オープン）"_sj.c_str() : "");
    printText(80, 64, text, kNoTextLimit);
    formatString(text, "%s ", raceAgeConditionName(race_));
    if (raceSexCondition(race_) != 0) {
        char more[40];
        formatString(more, "%s ", sexConditionName(raceSexCondition(race_)));
        // The bound is the space left after the text so far, less one for the closing zero.
        std::strncat(text, more, sizeof text - std::strlen(text) - 1);
    }
    if (isMixedRace(race_) != 0) std::strncat(text, "混合戦"_sj.c_str(), sizeof text - std::strlen(text) - 1);
    printText(80, 88, text, kNoTextLimit);
    formatString(text, "%s%dm", surfaceName(raceSurface(race_)), raceDistance(race_));
    printText(80, 112, text, kNoTextLimit);
}

// An overseas race shows the first prize only, so both the labels and the amounts for the other
// four places are left out.
void RaceInfoWindow::paintTerms() {
    const bool overseas = isOverseasRaceKey(key_);
    setTextColour(kRasterTransparent, kBlack, 0);
    printText(48, 224, "１着賞金"_sj.c_str(), kNoTextLimit);
    if (!overseas) {
        printText(48, 248, "２着賞金"_sj.c_str(), kNoTextLimit);
        printText(48, 272, "３着賞金"_sj.c_str(), kNoTextLimit);
        printText(256, 224, "４着賞金"_sj.c_str(), kNoTextLimit);
        printText(256, 248, "５着賞金"_sj.c_str(), kNoTextLimit);
    }
    paintHeader();
    setTextColour(kRasterTransparent, kNearBlack, 0);
    printText(80, 136, raceWeightRuleName(race_), kNoTextLimit);
    // The priority right takes the first free line of the terms: below the weight detail when
    // there is one, so that the two never share a line.
    int rightY = 160;
    if (raceWeightRule(race_) == 0) {
        const char* detail = weightRuleDetail(raceWeightDetail(race_));
        // A detail may run over several lines, and these are set 24 apart like the other terms;
        // the line height goes back to 20 for what follows.
        setLineHeight(24);
        printText(80, 160, detail, kNoTextLimit);
        setLineHeight(20);
        if (*detail != 0) rightY = textState().cursorY + 24;
    }
    if (racePriorityRight(race_) != 0) {
        const std::uint32_t grade = raceGrade(race_);
        char text[160];
        // Places that earn the right: first to third for grades 8 and 9, first to fourth for grade
        // 10, first and second for the rest.
        formatString(text, "１着～%y着まで、「"_sj.c_str(), grade == 8 || grade == 9 ? 3 : grade == 10 ? 4 : 2);
        printText(80, rightY, text, kNoTextLimit);
        putTextFitted(raceLongName(priorityRightTargetName(racePriorityRight(race_))), 14);
        putText("」の優先出走権有り"_sj.c_str(), kNoTextLimit);
    }
    char amount[40];
    const int places = overseas ? 1 : 5;
    for (int p = 0; p < places; ++p) {
        formatString(amount, "%10k円"_sj.c_str(),
                     racePrizeOfClass(racePrizeClass(race_), static_cast<std::uint32_t>(p)));
        // Places 1 to 3 go down the left column at y 224, 248 and 272, and places 4 and 5 down the
        // right at 224 and 248, level with their labels.
        printText(p < 3 ? 128 : 336, p < 3 ? 224 + 24 * p : 224 + 24 * (p - 3), amount, kNoTextLimit);
    }
}

// Collects the horses, gives each a 32-bit key and sorts by it, highest first. It runs once per
// window, on the first painting of page 1, so later changes to the horses do not show until the
// window is opened anew.
void RaceInfoWindow::buildRegisteredList() {
    if (listBuilt_) return;
    listBuilt_ = true;
    const std::uint32_t kind = raceRightKind(race_);
    rightMarks_ = kind != 3 && kind != 4;
    const bool dayless = isDaylessRaceKey(key_);
    cutLine_ = !dayless && race_ != kRaceWithoutCut;
    // While the selected field has not been drawn up, the page stays empty and shows no cut
    // amount.
    if (kind == kSelectedFieldRight && !hasSelectedField()) {
        cutLine_ = false;
        return;
    }
    // Two sources: the horses whose planned next race is this one, or the entrants of this week's
    // slot. paintRegistered repeats this test in thisWeek, and the two must agree, because weights
    // and jockeys are looked up in the slot.
    if (mode_ == 2 || mode_ == 5 || !runsThisWeek()) {
        for (std::uint32_t h = 0; h < kHorseIdCount && isValidHorseId(h); ++h) {
            if (isHorseRetired(h) != 0 || isHorseAtStud(h) != 0) continue;
            const RaceKey planned = horseNextRace(h);
            if (isValidRaceKey(planned) && planned.withoutYear() == key_)
                list_.push_back(static_cast<std::uint16_t>(h));
        }
    } else {
        const std::uint32_t slot = raceSlotThisWeek(key_);
        for (std::uint32_t i = 0; i < 16; ++i) {
            const std::uint32_t h = weeklyEntrantAt(slot, i);
            // Entrants are taken from the front, and the first invalid id ends the list.
            if (!isValidHorseId(h)) break;
            list_.push_back(static_cast<std::uint16_t>(h));
        }
    }
    // Name ids are subtracted from 15923 so that the lower id gets the higher key and comes first.
    // 15923 fits in 14 bits, so the second part cannot reach into the first, and the whole stays
    // below the group bits from 0x20000000 up.
    const auto nameForm = [](std::uint32_t h) {
        return ((15923 - horseNameId(h, 0)) << 14) | (15923 - horseNameId(h, 1));
    };
    std::vector<std::pair<std::uint32_t, std::uint16_t>> keyed;
    for (std::uint16_t h : list_) {
        std::uint32_t k = 0;
        // The bits at 0x60000000 put the horses in three groups, and earnings or name order them
        // within a group. With a day, main-table horses form the lowest group, by earnings;
        // without one, they form the top group, by name.
        if (!dayless) {
            if (isMainTableHorse(h))
                k = horseClassEarnings(h) + 0x20000000;
            else if (isPublicHorseId(h))
                k = nameForm(h) | 0x40000000;
            else
                k = nameForm(h) | 0x60000000;
        } else {
            if (isMainTableHorse(h))
                k = nameForm(h) | 0x60000000;
            else if (isAbroadHorseId(h))
                k = horseClassEarnings(h) + 0x20000000;
            else
                k = horseClassEarnings(h) + 0x40000000;
        }
        // The top bit lifts a holder of the right above every group. A main-table horse with
        // earnings of 2400 has the key 0x20000960 in a race with a day, and 0xA0000960 with the
        // right.
        if (rightMarks_ && inRaceRightList(kind, h)) k |= 0x80000000;
        keyed.emplace_back(k, h);
    }
    // Stable, so horses with equal keys keep the order in which they were collected.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        sortKeys_.push_back(keyed[i].first);
        list_[i] = keyed[i].second;
    }
}

// The player's own horses are tested first, so they keep their colour whatever the owner test
// would say.
Colour rowColour(std::uint32_t horse) {
    if (isPlayersHorse(horse)) return kPlayersColour;
    return isClubOwner(horseOwner(horse)) ? kClubColour : kNearBlack;
}

// Draws at most 24 horses, 12 to a column, while the count in the header is that of the whole
// list. The list must be built first, since rows, marks and the cut amount all come from it.
void RaceInfoWindow::paintRegistered() {
    buildRegisteredList();
    const bool dayless = isDaylessRaceKey(key_);
    const bool thisWeek = runsThisWeek() && mode_ != 2 && mode_ != 5;
    rows_ = std::min<std::uint32_t>(static_cast<std::uint32_t>(list_.size()), kMaxRows);
    const std::uint32_t slot = raceSlotThisWeek(key_);
    char text[96];
    std::uint32_t rank = 0, lastEarnings = 0;
    bool rankedBefore = false;
    for (std::uint32_t r = 0; r < rows_; ++r) {
        const std::uint32_t h = list_[r];
        const int x0 = 320 * static_cast<int>(r / 12);
        const int y = 172 + 24 * static_cast<int>(r % 12);
        setTextColour(kRasterTransparent, rowColour(h), 0);
        printTextFitted(x0 + 44, y, isMainTableHorse(h) || !dayless ? horseNameWithMark(h, 1) : horseName(h), 18);
        // The mark of the right takes the place of the rank, and its bit is read back from the
        // sort key.
        if (rightMarks_ && (sortKeys_[r] & 0x80000000) != 0) {
            printText(x0 + 20, y, "優"_sj.c_str(), kNoTextLimit);
        } else if (isMainTableHorse(h) && !dayless) {
            const std::uint32_t earnings = horseClassEarnings(h);
            // Equal earnings share a rank, and the next rank counts the rows passed: 4000, 4000
            // and 3000 on the third to fifth rows give 3, 3 and 5. Marked rows above take up
            // numbers too.
            if (!rankedBefore || earnings != lastEarnings) rank = r + 1;
            rankedBefore = true;
            lastEarnings = earnings;
            formatString(text, "%y", rank);
            printText(x0 + 20, y, text, kNoTextLimit);
        }
        formatString(text, "%w %s "_sj.c_str(), horseAge(h), sexName(horseSex(h)));
        printText(x0 + 196, y, text, kNoTextLimit);
        if (thisWeek) {
            formatString(text, "%d", weightCarried(slot, race_, h, nullptr, 0));
            putText(text, kNoTextLimit);
            printText(x0 + 268, y, jockeyShortName(weeklyEntrantJockeyAt(slot, findWeeklyEntrant(slot, h))),
                      kNoTextLimit);
        }
    }
    paintHeader();
    setTextColour(kRasterTransparent, kNearBlack, 0);
    formatString(text, "%y頭"_sj.c_str(), static_cast<std::uint32_t>(list_.size()));
    printText(464, 64, text, kNoTextLimit);
    if (cutLine_ && !sortKeys_.empty()) {
        // The sixteenth horse of the list, or the last when there are fewer: index 15 for 20
        // horses, index 4 for 5. The mask takes off the right and group bits, so 0xA0000960
        // becomes 2400.
        const std::size_t cut = std::min<std::size_t>(sortKeys_.size(), 16) - 1;
        formatString(text, "%k円"_sj.c_str(), sortKeys_[cut] & 0x00FFFFFF);
        printText(464, 88, text, kNoTextLimit);
    }
}

// Writes the result row by row and keeps each horse in result_, so that a click can find it again
// without reading the history.
void RaceInfoWindow::paintResult() {
    char text[200];
    const std::uint32_t track = raceKeyTrack(key_);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    if (isDaylessRaceKey(key_)) {
        formatString(text, "%s競馬場 %y月%y週"_sj.c_str(), trackName(track), key_.month() + 1, key_.week() + 1);
    } else {
        formatString(text, "第%y回%s競馬 %y月%y週 %s曜日 第%yレース"_sj.c_str(), raceOrdinal(key_.area(), key_.month()),
                     trackName(track), key_.month() + 1, key_.week() + 1, raceKeyDayName(key_.day()),
                     key_.number() + 1);
    }
    printText(16, 16, text, kNoTextLimit);
    formatString(text, "%4s %s%dm  %s"_sj.c_str(), goingName(resultGoing(key_, 0)), surfaceName(raceSurface(race_)),
                 raceDistance(race_), raceGradeNameOf(race_));
    printText(352, 16, text, kNoTextLimit);
    if (raceGrade(race_) > 7) printText(504, 16, "(オープン)"_sj.c_str(), kNoTextLimit);
    setTextColour(kRasterTransparent, raceGradeColour(race_), 0);
    printTextFitted(16, 40, raceName(race_), 24);
    // Capped at 16, the size of result_ and the number of rows that rowAt accepts on this page.
    const std::uint32_t runners = std::min<std::uint32_t>(resultRunnerCount(key_, 0), 16);
    // A race with no recorded runners shows the cancelled text. rows_ is still 0 from switchPage,
    // so no row can be framed.
    if (runners == 0) {
        setTextColour(kRasterTransparent, kNearBlack, 0);
        printText(112, 92, "中        止"_sj.c_str(), kNoTextLimit);
        return;
    }
    const bool dayless = isDaylessRaceKey(key_);
    rows_ = runners;
    for (std::uint32_t i = 0; i < runners; ++i) {
        const std::uint32_t h = resultHorseAt(key_, i, 0);
        result_[i] = static_cast<std::uint16_t>(h);
        const int y = 92 + 24 * static_cast<int>(i);
        setTextColour(kRasterTransparent, rowColour(h), 0);
        printTextFitted(72, y, isMainTableHorse(h) || !dayless ? horseNameWithMark(h, 1) : horseName(h), 20);
        const std::uint32_t t = resultTimeAt(key_, i, 0);
        // The time is in tenths: 1475 prints as 2.27.5. Horse number and popularity are stored
        // from 0 and printed from 1, while the bracket is printed as stored.
        formatString(text, "%y%s  %d  %-6s  %d.%02d.%d  %y  %y  %y"_sj.c_str(), horseAge(h), horseSexName(h),
                     resultWeightCarriedAt(key_, i, 0), jockeyShortName(resultJockeyAt(key_, i, 0)), t / 600,
                     t / 10 % 60, t % 10, resultBracketAt(key_, i, 0), resultHorseNumberAt(key_, i, 0) + 1,
                     resultPopularityAt(key_, i, 0) + 1);
        printText(248, y, text, kNoTextLimit);
        // Main-table horses show their trainer, all others their region.
        printText(552, y, isMainTableHorse(h) ? trainerShortName(horseTrainer(h)) : horseRegionName(h), kNoTextLimit);
    }
}

// Uses the list on page 1 and the result otherwise; a row beyond the array gives kNoHorse.
std::uint32_t RaceInfoWindow::rowHorse(std::uint32_t row) const {
    if (gShownPage == 1) return row < list_.size() ? list_[row] : kNoHorse;
    return row < 16 ? result_[row] : kNoHorse;
}

// The frame starts 4 pixels above the row's text. These rectangles and the ranges in rowAt
// describe the same rows, so change them together.
Rect RaceInfoWindow::rowRect(std::uint32_t row) const {
    if (gShownPage == 2) return Rect{16, 88 + 24 * static_cast<int>(row), 608, 24};
    return Rect{row < 12 ? 16 : 336, 168 + 24 * static_cast<int>(row % 12), 304, 24};
}

// On page 1 the point 340, 200 is in the right column, one row down, which makes row 13. The gap
// between the columns belongs to no row.
std::uint32_t RaceInfoWindow::rowAt(int x, int y) const {
    std::uint32_t row = kMaxRows;
    if (gShownPage == 1) {
        if (x >= 16 && x < 320 && y >= 168 && y < 456)
            row = static_cast<std::uint32_t>((y - 168) / 24);
        else if (x >= 336 && x < 640 && y >= 168 && y < 456)
            row = 12 + static_cast<std::uint32_t>((y - 168) / 24);
    } else if (gShownPage == 2) {
        if (x >= 16 && x < 624 && y >= 88 && y < 472) row = static_cast<std::uint32_t>((y - 88) / 24);
    }
    // The count is tested first, so rowHorse is asked only about painted rows. Public and Oceania
    // horses cannot be picked.
    if (row >= rows_ || isPublicOrOceaniaHorseId(rowHorse(row))) return kMaxRows;
    return row;
}

// Puts back the pixels under the old frame before it reads those of the new row, because both use
// saved_. Passing -1 only removes the frame, and passing the framed row again does nothing.
void RaceInfoWindow::moveRowHighlight(std::int32_t row) {
    if (row == highlighted_) return;
    beginDraw(*this);
    if (highlighted_ >= 0) drawPixelsIn(rowRect(static_cast<std::uint32_t>(highlighted_)), kRasterCopy, saved_.data());
    highlighted_ = row;
    if (row >= 0) {
        const Rect r = rowRect(static_cast<std::uint32_t>(row));
        readPixelsIn(r, saved_.data());
        fillRectIn(r, kFillOutline, kRasterCopy, kRoyalBlue);
        // A second outline one pixel further in makes the frame two pixels thick.
        fillRectIn(Rect{r.x + 1, r.y + 1, r.w - 2, r.h - 2}, kFillOutline, kRasterCopy, kRoyalBlue);
    }
    endDraw(*this);
}

void RaceInfoWindow::frameRowAt(int x, int y) {
    if (mode_ > 2 || gShownPage == 0) return;
    const std::uint32_t row = rowAt(x, y);
    moveRowHighlight(row < kMaxRows ? static_cast<std::int32_t>(row) : -1);
}

void RaceInfoWindow::onTick(EventRecord& event) {
    PopupWindow::onTick(event);
    // The pointer is followed only while the window is active and open, so that no frame is drawn
    // otherwise.
    if ((flags & kWindowActive) == 0 || !isWindowOpen()) return;
    frameRowAt(event.x, event.y);
}

int RaceInfoWindow::onLeftButton(EventRecord& event) {
    // The point is made relative to the window's corner, so a negative value or one beyond the
    // size lies outside. Such a press ends the window and does not reach the buttons.
    const int x = event.x - position.x, y = event.y - position.y;
    if (x < 0 || y < 0 || x >= area.w || y >= area.h) {
        keepInputAfterModal();
        requestModalExit();
        return 1;
    }
    return PopupWindow::onLeftButton(event);
}

// Opens the horse cards on the framed row's horse, with the page's other eligible horses in the
// same list.
void RaceInfoWindow::browseRowHorses() {
    std::vector<std::uint16_t> horses;
    std::uint32_t index = 0;
    for (std::uint32_t r = 0; r < rows_; ++r) {
        const std::uint32_t h = rowHorse(r);
        if (!isMainOrAbroadHorseId(h)) continue;
        // The index counts the horses taken, not the rows: with row 0 skipped and row 2 framed, it
        // is 1.
        if (static_cast<std::int32_t>(r) == highlighted_) index = static_cast<std::uint32_t>(horses.size());
        horses.push_back(static_cast<std::uint16_t>(h));
    }
    if (horses.empty()) return;
    // The frame goes only after the loop, which needs highlighted_ to find the index.
    moveRowHighlight(-1);
    browseHorses(static_cast<std::uint32_t>(horses.size()), &index, horses.data(), 0, nullptr);
}

void RaceInfoWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    // A press on a button may come before the tick that finds the pointer gone from the rows,
    // and the trainer's words ローテ brings up stop the ticks: the frame is taken away first.
    if (event.code != id) moveRowHighlight(-1);
    switch (event.code) {
        case kRaceInfoCloseId: requestModalExit(); break;
        case kPage1Id: switchPage(1); break;
        case kPage0Id: switchPage(0); break;
        case kPage2Id: switchPage(2); break;
        case kPlanId:
            requestModalExit();
            // The result 0 is set only when the rotation took the race; showRaceInfo turns it into
            // 1. The window closes in either case.
            if (addRaceToActiveRotation(fullKey_) != 0) setModalResult(0);
            break;
        default:
            if (event.code != id) break;
            // The row under the press, framed: a tick need not have come since the pointer
            // reached it.
            frameRowAt(event.x, event.y);
            if (highlighted_ >= 0 && mode_ <= 2) {
                waitRelease(mainWindowHandle());
                browseRowHorses();
            } else {
                // A press away from the rows drags the window. The new corner is stored for this
                // page and the other two pages are centred on it, so changing pages does not make
                // the window jump back.
                dragWindow();
                raceInfoPageCorners()[gShownPage] = windowPosition();
                recentreRaceInfoPages(gShownPage);
            }
            break;
    }
}

}  // namespace

// The corners last as long as the program, and callers change them through the reference; the
// values here are only the starting places.
std::array<Point, 3>& raceInfoPageCorners() {
    static std::array<Point, 3> corners = {Point{156, 96}, Point{72, 20}, Point{48, 12}};
    return corners;
}

// Gives the other pages the centre of the shown one, then keeps them inside the 800 by 512 area. A
// page 640 wide centred on x 100 would start at -220 and is put at 0. The shown page's own corner
// is left as it is.
void recentreRaceInfoPages(std::uint32_t shown) {
    if (shown > 2) return;
    std::array<Point, 3>& corners = raceInfoPageCorners();
    const Point centre{corners[shown].x + kRaceInfoPageSizes[shown].x / 2,
                       corners[shown].y + kRaceInfoPageSizes[shown].y / 2};
    for (std::uint32_t p = 0; p < 3; ++p) {
        if (p == shown) continue;
        const Point size = kRaceInfoPageSizes[p];
        corners[p].x = std::clamp(centre.x - size.x / 2, 0, 800 - size.x);
        corners[p].y = std::clamp(centre.y - size.y / 2, 0, 512 - size.y);
    }
}

// Returns 1 only when the plan button added the race to the rotation, and 0 for every other way of
// closing. The inner block destroys the window, and with it the popup and its buttons, before the
// answer is returned.
std::uint32_t showRaceInfo(RaceKey key, std::uint32_t mode, std::uint32_t horse) {
    int result = -1;
    {
        RaceInfoWindow window(key, mode, horse);
        window.open();
        result = runModal(mainWindowHandle());
    }
    return result == 0 ? 1 : 0;
}

}  // namespace qv
