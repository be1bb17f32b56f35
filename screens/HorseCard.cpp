/*
 * Shows a horse on a large card with two pages, one of results and race lists and one of the
 * pedigree. browseHorseCards owns an active and an other card, and horseCardOf picks between them
 * by the horse's id. The base window builds the buttons, tallies results before the lists need
 * them, and turns events into commands that act at once or set the modal result. The active card
 * adds stable commands and a list of plans. The shown page and the pedigree toggle are file-wide,
 * so both cards share them.
 */
#include "screens/HorseCard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "game/world/GameState.h"
#include "honours/world/HallOfFame.h"
#include "platform/SjisLiteral.h"
#include "programme/world/ClassicRaces.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "screens/Services.h"
#include "screens/WatchListMenus.h"
#include "screens/world/WeekRules.h"
#include "stable/Services.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/GradeUnderline.h"
#include "ui/views/HorsePortraits.h"
#include "ui/views/Pedigree.h"
#include "world/Breeders.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Sires.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr Rect kHorseCardRect{0, 0, 800, 512};
constexpr Rect kPedigreeArea{176, 176, 608, 320};
// The click area starts 4 pixels further left and higher than the drawn pedigree but ends at the
// same right and bottom edges: 172 + 612 and 176 + 608 are both 784.
constexpr Rect kPedigreeClick{172, 172, 612, 324};
constexpr int kHorseCardButtonWidth = 56;
constexpr int kHorseCardButtonHeight = 24;
// A bit of the card's button flags that shows no button: pointListsAt does nothing while it is
// set.
constexpr std::uint32_t kNoTicksToLists = 0x100000;
constexpr std::uint32_t kClassicShown = 3;

// The page the horse cards show: kept from one card to the next. The pedigree toggle starts
// at the ancestors' names with every card.
std::uint32_t shownPage = 0;
// Flipped between 0 and 1 by a click on the pedigree and handed to drawPedigreeOf as it stands.
std::uint32_t pedigreeToggleOnHorseCard = 0;

// One row of a button table. The flag is the bit that the caller's button flags must hold for the
// button to show; further rules may still hide it.
struct HorseCardButtonSpec {
    HorseCardCommand id;
    int x, y;
    PictureId normal, pressed;
    std::uint32_t flag;
};

// The buttons of both cards, in id order. Talk moves to (728, 88) on the player's horses.
constexpr HorseCardButtonSpec kBaseButtons[8] = {
    {HorseCardCommand::FirstPage, 16, 400, pic::FirstPageButton, pic::FirstPageButtonPressed, kHorseCardFirstPage},
    {HorseCardCommand::Pedigree, 16, 424, pic::PedigreeButton, pic::PedigreeButtonPressed, kHorseCardPedigree},
    {HorseCardCommand::Cancel, 728, 16, pic::CancelButton, pic::CancelButtonPressed, kHorseCardCancel},
    {HorseCardCommand::Close, 728, 16, pic::CloseButton, pic::CloseButtonPressed, kHorseCardClose},
    {HorseCardCommand::Previous, 672, 136, pic::PreviousButton, pic::PreviousButtonPressed, kHorseCardPrevious},
    {HorseCardCommand::Next, 728, 136, pic::NextButton, pic::NextButtonPressed, kHorseCardNext},
    {HorseCardCommand::Watch, 672, 16, pic::WatchButton, pic::WatchButtonPressed, kHorseCardWatch},
    {HorseCardCommand::Talk, 728, 40, pic::TalkButton, pic::TalkButtonPressed, kHorseCardTalk},
};

// The active card's talks with the trainer and the caller's own codes, in id order.
constexpr HorseCardButtonSpec kStableButtons[12] = {
    {HorseCardCommand::Rotation, 672, 40, pic::RotationButton, pic::RotationButtonPressed, kHorseCardRotation},
    {HorseCardCommand::Pasture, 728, 64, pic::PastureButton, pic::PastureButtonPressed, kHorseCardPasture},
    {HorseCardCommand::NextRace, 672, 64, pic::NextRaceButton, pic::NextRaceButtonPressed, kHorseCardNextRace},
    {HorseCardCommand::Jockey, 672, 88, pic::JockeyButton, pic::JockeyButtonPressed, kHorseCardJockey},
    {HorseCardCommand::Memo, 16, 472, pic::MemoButton, pic::MemoButtonPressed, kHorseCardMemo},
    {HorseCardCommand::Schedule, 16, 448, pic::ScheduleButton, pic::ScheduleButtonPressed, kHorseCardSchedule},
    {HorseCardCommand::Retire, 672, 16, pic::RetireButton, pic::RetireButtonPressed, kHorseCardRetire},
    {HorseCardCommand::RegularJockey, 672, 16, pic::RegularJockeyButton, pic::RegularJockeyButtonPressed,
     kHorseCardRegularJockey},
    {HorseCardCommand::Gear, 728, 40, pic::GearButton, pic::GearButtonPressed, kHorseCardGear},
    {HorseCardCommand::Choose, 672, 16, pic::ChooseButton, pic::ChooseButtonPressed, kHorseCardChoose},
    {HorseCardCommand::PastureCode, 728, 64, pic::PastureButton, pic::PastureButtonPressed, kHorseCardPastureCode},
    {HorseCardCommand::RetireCode, 672, 16, pic::RetireButton, pic::RetireButtonPressed, kHorseCardRetireCode},
};

// Both background tables are indexed by page: 0 for results and lists, 1 for the pedigree.
constexpr MainWindowKey kActiveBackground[2] = {pic::mainwin::ActiveHorseCard, pic::mainwin::ActiveHorseCard + 1};
constexpr MainWindowKey kOtherBackground[2] = {pic::mainwin::OtherHorseCard, pic::mainwin::OtherHorseCard + 1};

// The validity test comes first, so the later tests see only real race keys. A horse with no next
// race gives false.
bool runsThisWeekInJapan(std::uint32_t horse) {
    const RaceKey key = horseNextRace(horse);
    return isValidRaceKey(key) && !isOverseasRaceKey(key) && weeksUntilRaceKey(key) == 0;
}

// Month and week are joined into one running number at four weeks a month. For a four-year-old,
// month value 7 with week value 3 gives 31 and hides the aptitude; month value 8 with week value 0
// gives 32 and shows it.
bool showsDistanceAptitude(std::uint32_t horse) {
    const std::uint32_t age = horseAge(horse);
    return age >= 5 || (age == 4 && currentMonth() * 4 + currentWeek() >= 32);
}

// The stable button's rule, flag aside.
bool stableButtonHolds(HorseCardCommand id, std::uint32_t horse) {
    const bool players = isPlayersHorse(horse);
    switch (id) {
        case HorseCardCommand::Pasture:
            // A player's horse younger than four must also wait until the month value reaches 6;
            // older ones need only be in training.
            return players && horseStatus(horse) == HorseStatus::InTraining &&
                   (horseAge(horse) >= 4 || currentMonth() >= 6);
        case HorseCardCommand::Jockey: return players && runsThisWeekInJapan(horse);
        case HorseCardCommand::Gear: return players && isValidRaceKey(horseNextRace(horse));
        // These three are answered by the caller's own codes, so they hold for another owner's
        // horse too and depend on the flag alone.
        case HorseCardCommand::Choose:
        case HorseCardCommand::PastureCode:
        case HorseCardCommand::RetireCode: return true;
        default: return players;
    }
}

// The company name is printed bare, while a person's name gets the 氏 suffix. Without companyFirst
// a company owner is also shown by the person's name.
void printOwner(TextCanvas& c, std::uint32_t horse, bool companyFirst) {
    const std::uint32_t owner = horseOwner(horse);
    if (companyFirst && isCompanyOwner(owner)) {
        c.printAt(488, 48, "%s", ownerCompanyName(owner));
    } else {
        c.printAt(488, 48, "%s氏"_sj, ownerPersonName(owner));
    }
}

// The horse's weight against the weight booked for it in its latest race.
void printWeightChange(TextCanvas& c, std::uint32_t horse) {
    // A horse whose latest result is not a career race has no weight to compare with, so nothing
    // is printed.
    const RaceKey key = horseLatestResult(horse);
    if (!isCareerRaceKey(key)) return;
    const std::uint32_t age = horseAge(horse);
    // The key's year counts on the same scale as the horse's age: age 5 and key year 4 mean one
    // year ago. The test stops the unsigned subtraction from wrapping when the key's year is not
    // below the age.
    const std::uint32_t yearsAgo = age > key.year() ? age - key.year() : 0;
    const std::uint32_t place = resultPlaceOf(key, horse, yearsAgo);
    // Both weights are made signed before subtracting, since a loss of weight must come out
    // negative.
    const int change =
        static_cast<int>(horseBodyWeight(horse)) - static_cast<int>(resultBodyWeightAt(key, place, yearsAgo));
    // The sign is printed apart from the number so that it stays at the bracket while the digits
    // are padded: a change of -4 gives "(-  4)", and no change gives no sign.
    const char* sign = change > 0 ? "+" : change < 0 ? "-" : "";
    c.printAt(520, 120, "(%s%3d)", sign, std::abs(change));
}

// The lines both cards share: name, record, money, breeder; the rest differ by place.
void printCommonHeader(TextCanvas& c, std::uint32_t horse, std::uint32_t results, const std::uint8_t* overall,
                       int nameWidth) {
    c.printTextFitted(256, 16, horseNameWithMark(horse, 0), nameWidth);
    // The first figure of the overall tally is the number of wins; the starts are the count of
    // results.
    c.printAt(256, 48, "%y戦%y勝"_sj, results, overall[0]);
    c.printAt(312, 72, "%k円"_sj, horsePrizeMoney(horse));
    c.printAt(504, 96, "%s", breederNameHalfWidth(horseBreeder(horse)));
}

}  // namespace

std::uint32_t horseCardPage() { return shownPage; }
std::uint32_t horseCardPedigreeToggle() { return pedigreeToggleOnHorseCard; }

// Writes the planned races to the front of keys and returns how many there are. The array needs
// room for kPlannedRaceSlots more keys than are found, because the fill at the end writes that
// many empty keys after them. A resting horse has no plans.
std::uint32_t collectPlannedRaces(std::uint32_t horse, RaceKey* keys) {
    std::uint32_t count = 0;
    if (!isHorseResting(horse)) {
        if (isPlayersHorse(horse)) {
            const std::uint32_t slot = findOwnHorse(horse);
            for (std::uint32_t i = 0; i < kPlannedRaceSlots; ++i) {
                const RaceKey key = ownHorsePlannedRace(slot, i);
                // A planned pasture rest counts as an entry of its own. The first slot that holds
                // neither a race nor a rest ends the plan, so slots after a gap are not read.
                if (!isValidRaceKey(key) && !isPastureRestKey(key)) break;
                keys[count++] = key;
            }
        } else {
            // For a horse of another owner only the next race is known here, so the count is 0 or
            // 1.
            const RaceKey key = horseNextRace(horse);
            if (isValidRaceKey(key)) keys[count++] = key;
        }
    }
    std::fill(keys + count, keys + count + kPlannedRaceSlots, kNoRaceKey);
    return count;
}

// Builds one line of the years and the title of an award. Years are joined while the following
// entry has the same category as the first; the title then ends the line, and entries of other
// categories are left out. With no entry the text is empty, which the caller tests.
void hallOfFameLineText(std::uint32_t horse, char* out) {
    out[0] = '\0';
    std::uint32_t categories[kHallOfFameSlots];
    std::uint32_t slots[kHallOfFameSlots];
    const std::uint32_t n = findHallOfFameEntries(horse, categories, slots);
    if (n == 0) return;
    char* at = out;
    for (std::uint32_t i = 0; i < n; ++i) {
        // A slot counts years back from now. Year value 2003 and slot 5 give (2003 + 100 - 5) %
        // 100 = 98; the added 100 keeps the unsigned sum from wrapping in years below the slot
        // number.
        const std::uint32_t year = (currentYearMod10000() + 100 - slots[i]) % 100;
        at += std::strlen(formatString(at, 8, "%02d", year));
        if (i + 1 < n && categories[i + 1] == categories[0]) {
            at += std::strlen(std::strcpy(at, "、"_sj.c_str()));
            continue;
        }
        formatString(at, 120, "年  %s"_sj, awardTitleName(categories[0]));
        return;
    }
}

// ---- The card frame ----

HorseCardWindow::HorseCardWindow() { pedigreeToggleOnHorseCard = 0; }

// Virtual calls in this destructor no longer reach a derived class, whose members are already
// gone, so the base version is named outright.
HorseCardWindow::~HorseCardWindow() {
    // The derived card has closed itself already; this only catches a base left open.
    if (isWindowOpen()) HorseCardWindow::closeCard();
}

// Creates a button and links it into the window. The card owns it: closeCard must both unlink and
// delete it. Page buttons are made as radio buttons because one of them stays pressed to mark the
// page.
PushButton* HorseCardWindow::addCardButton(HorseCardCommand command, int x, int y, PictureId normal, PictureId pressed,
                                           bool radio) {
    const std::uint16_t controlId = commandId(command);
    PushButton* button = radio ? new PictureRadioButton(controlId, x, y, kHorseCardButtonWidth, kHorseCardButtonHeight,
                                                        normal, pressed, kNoPicture, 0)
                               : new PushButton(controlId, x, y, kHorseCardButtonWidth, kHorseCardButtonHeight, normal,
                                                pressed, kNoPicture, 0);
    addChild(button);
    return button;
}

// On a player's horse the place at 728, 40 belongs to the gear button and 728, 64 to the pasture
// button, so Talk moves below both. Before the buttons exist there is nothing to move.
void HorseCardWindow::placeCommentButton() {
    PushButton* comment = base_[7];
    if (comment == nullptr) return;
    comment->area.x = 728;
    comment->area.y = isPlayersHorse(horse_) ? 88 : 40;
}

// Refreshes the counts and the result keys for horse_. It must run before the record list is
// attached, since attachPageLists passes those keys on.
void HorseCardWindow::tallyResults() {
    resultCount_ = tallyHorseResults(horse_, overall_, heavy_, dirt_, byPosition_, resultKeys_.data());
}

// Opens the card, or changes the horse on one that is already open. In the second case the window,
// the shown page and the base buttons' visibility stay as they are, and pageMode is ignored.
void HorseCardWindow::openCard(std::uint32_t horse, std::uint32_t buttons, std::uint32_t pageMode) {
    horse_ = horse;
    flags_ = buttons;
    if (isWindowOpen()) {
        placeCommentButton();
        tallyResults();
        // An attached list is not refilled by attachPageLists, so the lists are taken off first to
        // make them load the new horse's entries.
        if (shownPage == 0) {
            detachPageLists();
            attachPageLists();
        }
        updateStableButtons();
        repaintCard();
        return;
    }
    // A page mode of 2 or more keeps the page that the last card showed.
    if (pageMode < 2) shownPage = pageMode;
    placePopupRect(mainWindowHandle(), kHorseCardWindowId, kHorseCardRect);
    for (std::size_t i = 0; i < base_.size(); ++i) {
        const HorseCardButtonSpec& b = kBaseButtons[i];
        const bool pageButton = b.id == HorseCardCommand::FirstPage || b.id == HorseCardCommand::Pedigree;
        base_[i] = addCardButton(b.id, b.x, b.y, b.normal, b.pressed, pageButton);
        bool visible = (buttons & b.flag) != 0;
        // Watch does not follow its flag alone: horseCardShowsWatchButton decides from the whole
        // set of flags.
        if (b.id == HorseCardCommand::Watch) visible = horseCardShowsWatchButton(buttons);
        base_[i]->setControlVisible(visible ? 1 : 0);
    }
    base_[0]->setPressed(shownPage == 0 ? 1 : 0);
    base_[1]->setPressed(shownPage == 1 ? 1 : 0);
    placeCommentButton();
    updateStableButtons();
    // The list object lives as long as the card is open, but it is a child of the window only on
    // page 0. It has to exist before attachPageLists, which does nothing without it.
    record_ = std::make_unique<HorseRaceRecordList>();
    record_->placePanel(mainWindowHandle());
    tallyResults();
    if (shownPage == 0) attachPageLists();
    showPopup();
}

// Buttons are unlinked before they are deleted and lists before they are destroyed, so the
// window's chain of children never points at freed memory. Nulling the pointers lets later lookups
// see that the buttons are gone.
void HorseCardWindow::closeCard() {
    if (!isWindowOpen()) return;
    hidePopup();
    for (PushButton*& b : base_) {
        removeChild(b);
        delete b;
        b = nullptr;
    }
    detachPageLists();
    record_.reset();
}

// The table is in command order, so the offset from FirstPage is the index. An id outside the
// table gives null, and so does a button of a closed card.
ButtonBase* HorseCardWindow::cardButton(std::uint32_t controlId) const {
    const int index =
        commandOffset(commandOf<HorseCardCommand>(static_cast<std::int32_t>(controlId)), HorseCardCommand::FirstPage);
    return index >= 0 && index < static_cast<int>(base_.size()) ? base_[static_cast<std::size_t>(index)] : nullptr;
}

// Walks the window's chain of children; a null list counts as not attached. Attaching and
// detaching rely on this to be harmless when repeated.
bool HorseCardWindow::isListAttached(const Window* list) const {
    if (list == nullptr) return false;
    for (const Control* c = firstChild; c != nullptr; c = c->next) {
        if (c == list) return true;
    }
    return false;
}

// The entries are set before the list joins the window, so it is never shown with the previous
// horse's results. record_ keeps ownership while the list is a child.
void HorseCardWindow::attachPageLists() {
    if (record_ == nullptr || isListAttached(record_.get())) return;
    record_->setEntries(horse_, resultKeys_.data(), resultCount_);
    addChild(record_.get());
}

// The list leaves the window before its entries are cleared, so it cannot be drawn or clicked half
// emptied.
void HorseCardWindow::detachPageLists() {
    if (record_ == nullptr || !isListAttached(record_.get())) return;
    removeChild(record_.get());
    record_->clearEntries();
}

void HorseCardWindow::repaintCard() {
    beginDraw(*this);
    repaintWindowPart(screenWindow, this, windowScreenRect());
    endDraw(*this);
}

// Ignores a page above 1, the page already shown and a closed card, whose buttons are null.
// shownPage changes only after the old button is released, because it is the index of that button,
// and before the repaint, because paint chooses the page by it.
void HorseCardWindow::switchPage(std::uint32_t page) {
    if (page > 1 || page == shownPage || !isWindowOpen()) return;
    base_[shownPage]->setPressed(0);
    base_[page]->setPressed(1);
    if (page == 0) {
        attachPageLists();
    } else {
        detachPageLists();
    }
    shownPage = page;
    repaintCard();
}

void HorseCardWindow::paint() {
    setTextColour(4, kNearBlack, 0);
    if (shownPage == 0) {
        paintPage0();
    } else {
        paintPage1();
    }
}

void HorseCardWindow::printPlacings() {
    printAt(104, 176, "逃%2d 先%2d 差%2d 追%2d"_sj, byPosition_[0], byPosition_[1], byPosition_[2], byPosition_[3]);
    // The rows are printed as overall, dirt and heavy, at y 200, 224 and 248. This order differs
    // from the order in which tallyHorseResults takes the arrays.
    const std::uint8_t* rows[3] = {overall_, dirt_, heavy_};
    for (int r = 0; r < 3; ++r) {
        printAt(72, 200 + 24 * r, "%2d-%2d-%2d-%2d", rows[r][0], rows[r][1], rows[r][2], rows[r][3]);
    }
}

// The two bloodline names go through the card itself, but the tree is drawn on a canvas of its own
// attached to the main window. The card's rectangle begins at 0, 0, so the same coordinates serve
// for both.
void HorseCardWindow::paintPedigree(int titleX) {
    printTextFitted(titleX, 176, sireBloodLineName(horseSire(horse_)), 18);
    printTextFitted(titleX, 240, mareBloodLineName(horseDam(horse_)), 18);
    TextCanvas canvas;
    canvas.attachCanvas(mainWindowHandle(), nullptr);
    canvas.setCanvasArea(kPedigreeArea);
    canvas.setTextColour(4, kNearBlack, 0);
    drawPedigreeOf(canvas, sireAncestor(horseSire(horse_)), mareAncestor(horseDam(horse_)), 4,
                   static_cast<int>(pedigreeToggleOnHorseCard));
}

// Returns true when the command was handled. False tells onEvent that the event was no button, so
// it may still be a click on the pedigree.
bool HorseCardWindow::handleCommand(HorseCardCommand command) {
    switch (command) {
        case HorseCardCommand::FirstPage:
        case HorseCardCommand::Pedigree:
            // FirstPage and Pedigree follow each other in the command order, so the offset is the
            // page number, 0 or 1.
            switchPage(static_cast<std::uint32_t>(commandOffset(command, HorseCardCommand::FirstPage)));
            return true;
        case HorseCardCommand::Cancel:
        case HorseCardCommand::Close: setModalResult(kCardClose); return true;
        case HorseCardCommand::Previous: setModalResult(kCardPrevious); return true;
        case HorseCardCommand::Next: setModalResult(kCardNext); return true;
        case HorseCardCommand::Watch: askAddToWatchList(kWatchHorse, horse_); return true;
        case HorseCardCommand::Talk: {
            const std::uint32_t trainer = horseTrainer(horse_);
            // The message's horse, trainer and other names are set before messageText is called
            // for the text that speaks of them.
            setMessageHorse(horse_, 0);
            setMessageTrainer(trainer, 0);
            char text[512];
            if (isHorseResting(horse_)) {
                setMessageBreeder(horseRestFarm(horse_), 0);
                // The resting message serves as the format itself and takes the reason for the
                // layoff as its argument.
                formatString(text, messageText(msg::HorseCardResting).c_str(), horseLayoffReasonName(horse_));
            } else {
                setMessageStallion(horseSire(horse_), 0);
                setMessageBroodmare(horseDam(horse_), 0);
                // This message takes no arguments, so it is passed through "%s" and a percent sign
                // in it stays plain text.
                formatString(text, "%s", messageText(msg::HorseCardRemark).c_str());
            }
            showMessageOnce(trainerFaceId(trainer), text, mainWindowHandle());
            return true;
        }
        default: return false;
    }
}

void HorseCardWindow::onEvent(EventRecord& event) {
    const std::uint16_t code = static_cast<std::uint16_t>(event.code);
    if (event.type == kEventRightButton) {
        // A list on the card takes its own right clicks.
        if (!isWindowId(code) || code == id) setModalResult(kCardClose);
        return;
    }
    if (event.type != kEventLeftButton) return;
    // A press on the card itself or on one of its buttons may come before the tick that finds
    // the pointer gone from the lists' rows, and the window it opens stops the ticks: the frame
    // is taken away first. A press on a list or its bar is the list's, in its own coordinates.
    const bool onList = (isWindowId(code) && code != id) || (code >= kScrollLineUp && code <= kScrollPressEnded);
    if (!onList) pointListsAt(event, Point{event.x, event.y});
    // handleCommand is virtual, so on the active card the stable commands are tried before the
    // shared ones.
    if (handleCommand(commandOf<HorseCardCommand>(event.code))) return;
    if (shownPage == 1 && code == id && isPointInRect(Point{event.x, event.y}, kPedigreeClick)) {
        // Waiting for the release makes one press flip the pedigree once, however long the button
        // is held.
        waitRelease(screenWindow);
        pedigreeToggleOnHorseCard ^= 1;
        repaintCard();
    }
}

// The flags tested here are the window's own state, not flags_, which holds the card's button
// bits.
void HorseCardWindow::onTick(EventRecord& event) {
    // Only while the card is the top window: a list framing its rows under a box or a menu
    // over the card would draw through it.
    if ((flags & kWindowActive) == 0) return;
    // The pointer is turned from screen to card coordinates by taking off the window's position.
    pointListsAt(event, Point{event.x - position.x, event.y - position.y});
}

// Hands a tick with the given point to each child window, so a list can frame the row under the
// pointer or drop its frame. Buttons are skipped by their ids, and that test is also what makes
// the cast to Window valid.
void HorseCardWindow::pointListsAt(const EventRecord& event, Point p) {
    if ((flags_ & kNoTicksToLists) != 0) return;
    for (Control* c = firstChild; c != nullptr; c = c->next) {
        if (!isWindowId(c->id)) continue;
        // The tick is a copy because the caller goes on using its event, whose type and point must
        // stay unchanged.
        EventRecord tick = event;
        tick.type = kEventTick;
        tick.x = p.x;
        tick.y = p.y;
        static_cast<Window*>(c)->onTick(tick);
    }
}

// ---- The active card ----

ActiveHorseCardWindow::~ActiveHorseCardWindow() { ActiveHorseCardWindow::closeCard(); }

// The stable buttons, the plan list and the plans themselves must be ready before the base opens
// the card, because the base calls updateStableButtons and attachPageLists, which are overridden
// here. They are created only for a closed card; changing the horse reuses them.
void ActiveHorseCardWindow::openCard(std::uint32_t horse, std::uint32_t buttons, std::uint32_t pageMode) {
    const std::uint32_t allowed = activeHorseCardFlags(buttons);
    if (!isWindowOpen()) {
        for (std::size_t i = 0; i < stable_.size(); ++i) {
            const HorseCardButtonSpec& b = kStableButtons[i];
            stable_[i] = addCardButton(b.id, b.x, b.y, b.normal, b.pressed, false);
        }
        plan_ = std::make_unique<RestFarmList>();
        plan_->placePanel(mainWindowHandle());
    }
    // Set ahead of the base's own assignment because collectPlans reads it.
    horse_ = horse;
    collectPlans();
    HorseCardWindow::openCard(horse, allowed, pageMode);
}

void ActiveHorseCardWindow::collectPlans() { planCount_ = collectPlannedRaces(horse_, plans_.data()); }

// The base closes first: it hides the window and detaches the lists through the override, which
// still needs plan_. Only then are the stable buttons and the plan list destroyed. The open test
// comes before that, since the window counts as closed afterwards.
void ActiveHorseCardWindow::closeCard() {
    if (!isWindowOpen()) return;
    HorseCardWindow::closeCard();
    for (PushButton*& b : stable_) {
        removeChild(b);
        delete b;
        b = nullptr;
    }
    plan_.reset();
}

// Ids from Rotation on are looked up in the stable table by offset; the rest go to the base.
ButtonBase* ActiveHorseCardWindow::cardButton(std::uint32_t controlId) const {
    const int index =
        commandOffset(commandOf<HorseCardCommand>(static_cast<std::int32_t>(controlId)), HorseCardCommand::Rotation);
    if (index >= 0 && index < static_cast<int>(stable_.size())) return stable_[static_cast<std::size_t>(index)];
    return HorseCardWindow::cardButton(controlId);
}

// The base's early return ends only its own part, so the plan list is still attached when the
// record list was there already.
void ActiveHorseCardWindow::attachPageLists() {
    HorseCardWindow::attachPageLists();
    if (plan_ == nullptr || isListAttached(plan_.get())) return;
    plan_->setEntries(horse_, plans_.data(), planCount_);
    addChild(plan_.get());
}

void ActiveHorseCardWindow::detachPageLists() {
    HorseCardWindow::detachPageLists();
    if (plan_ == nullptr || !isListAttached(plan_.get())) return;
    removeChild(plan_.get());
    plan_->clearEntries();
}

// A button shows only if its flag is set and its rule holds for the current horse. Retire,
// RegularJockey, Choose and RetireCode share the place 672, 16, so visibility decides which of
// them is seen.
void ActiveHorseCardWindow::updateStableButtons() {
    for (std::size_t i = 0; i < stable_.size(); ++i) {
        if (stable_[i] == nullptr) continue;
        const HorseCardButtonSpec& b = kStableButtons[i];
        const bool visible = (flags_ & b.flag) != 0 && stableButtonHolds(b.id, horse_);
        stable_[i]->setControlVisible(visible ? 1 : 0);
    }
}

bool ActiveHorseCardWindow::handleCommand(HorseCardCommand command) {
    // The range test relies on the stable commands being consecutive from Rotation to RetireCode.
    if (command < HorseCardCommand::Rotation || command > HorseCardCommand::RetireCode) {
        return HorseCardWindow::handleCommand(command);
    }
    HorseCardView view;
    view.horse = horse_;
    const int result = runHorseCardCommand(view, command);
    // A result of 0 or more ends the card's modal run with that value; a negative one leaves the
    // card open.
    if (result >= 0) {
        setModalResult(result);
        return true;
    }
    // A talk may have changed the plan, the rest or this week's ride: the card follows.
    collectPlans();
    // On the pedigree page the list is not attached and is left alone; attachPageLists loads the
    // fresh plans when the player turns back.
    if (shownPage == 0 && plan_ != nullptr && isListAttached(plan_.get())) {
        plan_->setEntries(horse_, plans_.data(), planCount_);
    }
    updateStableButtons();
    repaintCard();
    return true;
}

void ActiveHorseCardWindow::paintHeader() {
    const std::uint32_t h = horse_;
    const bool resting = isHorseResting(h);
    // A resting horse gets the other portrait variant, and its weight, weight change and condition
    // are left out below.
    drawHorsePortrait(*this, 17, 16, h, resting ? 1 : 0);
    printCommonHeader(*this, h, resultCount_, overall_, 20);
    printAt(432, 16, "%y歳%s %6s %s"_sj, horseAge(h), horseSexName(h), horseCoatColourName(h), horseClassText(h));
    printOwner(*this, h, true);
    printAt(504, 72, "%s・%s厩舎"_sj, horseRegionName(h), trainerShortName(horseTrainer(h)));
    printAt(312, 96, "%k円"_sj, horseClassEarnings(h));
    if (isValidJockeyId(horseJockey(h))) printAt(296, 120, "%s騎手"_sj, jockeyName(horseJockey(h)));
    if (showsDistanceAptitude(h)) printAt(328, 144, "%s", horseDistanceAptitudeName(h));
    if (!resting) {
        printAt(488, 120, "%3d", horseBodyWeight(h));
        printWeightChange(*this, h);
        printAt(624, 120, "%s", horseConditionMark(h));
    }
}

void ActiveHorseCardWindow::paintPage0() {
    // The background is drawn first, as it would cover text printed before it.
    mainWindowGroup.drawGroupPicture(kActiveBackground[0], 0, 0, kRasterCopy, *this);
    setTextColour(4, kNearBlack, 0);
    printPlacings();
    char line[160];
    hallOfFameLineText(horse_, line);
    if (line[0] != '\0') printAt(16, 272, "%s", line);
    // The places are filled in the order the rights are found, not by kind: a horse with kinds 0
    // and 2 uses 72, 296 and 184, 296, leaving no gap.
    static constexpr Point kRightPlaces[3] = {{72, 296}, {184, 296}, {72, 320}};
    std::uint32_t printed = 0;
    for (std::uint32_t kind = 0; kind < 3; ++kind) {
        if (!inRaceRightList(kind, horse_)) continue;
        printTextFitted(kRightPlaces[printed].x, kRightPlaces[printed].y, raceRightRaceName(kind), 14);
        ++printed;
    }
    // The heading waits until the loop has shown that there is at least one right to list.
    if (printed > 0) printAt(16, 296, "出走権"_sj);
    paintHeader();
}

void ActiveHorseCardWindow::paintPage1() {
    mainWindowGroup.drawGroupPicture(kActiveBackground[1], 0, 0, kRasterCopy, *this);
    setTextColour(4, kNearBlack, 0);
    paintPedigree(16);
    paintHeader();
}

// ---- The other card ----

void OtherHorseCardWindow::paintHeader() {
    // Unlike the active card, this header prints the weight, condition and distance aptitude
    // without testing for rest or age, and names the owner as a person even if it is a company.
    const std::uint32_t h = horse_;
    drawHorsePortrait(*this, 17, 16, h, 0);
    printCommonHeader(*this, h, resultCount_, overall_, 26);
    printAt(464, 16, "%y歳%s %6s"_sj, horseAge(h), horseSexName(h), horseCoatColourName(h));
    printOwner(*this, h, false);
    printAt(488, 72, "%s", horseRegionName(h));
    if (isValidJockeyId(horseJockey(h))) printAt(296, 96, "%s騎手"_sj, jockeyName(horseJockey(h)));
    printAt(328, 120, "%s", horseDistanceAptitudeName(h));
    printAt(488, 120, "%3d", horseBodyWeight(h));
    printWeightChange(*this, h);
    printAt(624, 120, "%s", horseConditionMark(h));
}

void OtherHorseCardWindow::paintPage0() {
    mainWindowGroup.drawGroupPicture(kOtherBackground[0], 0, 0, kRasterCopy, *this);
    setTextColour(4, kNearBlack, 0);
    printPlacings();
    // The classics the horse won in its three-year-old season, the most prestigious first.
    std::uint32_t names[kClassicRaceCount];
    std::uint32_t ranks[kClassicRaceCount];
    std::uint32_t won = 0;
    const std::uint32_t age = horseAge(horse_);
    if (age >= 3) {
        for (std::uint32_t i = 0; i < kClassicRaceCount; ++i) {
            // age - 3 is how many years ago the horse was three: a five-year-old is looked up two
            // years back. The age test above keeps this unsigned subtraction from wrapping.
            if (classicWinner(i, age - 3) != horse_) continue;
            names[won] = classicRaceNameId(i);
            ranks[won++] = racePriorityRank(classicRaceNameId(i));
        }
    }
    std::uint32_t order[kClassicRaceCount];
    for (std::uint32_t i = 0; i < won; ++i) order[i] = i;
    // Positions are sorted instead of the names, so names and ranks stay paired. Ranks 5, 2 and 7
    // give the order 1, 0, 2, the lowest rank first; equal ranks keep the order of the classics.
    std::stable_sort(order, order + won, [&ranks](std::uint32_t a, std::uint32_t b) { return ranks[a] < ranks[b]; });
    if (won == 0) printAt(304, 200, "なし"_sj);
    // At most kClassicShown names are printed, 24 pixels apart; any further wins are dropped.
    for (std::uint32_t i = 0; i < std::min(won, kClassicShown); ++i) {
        printTextFitted(304, 200 + 24 * static_cast<int>(i), raceLongName(names[order[i]]), 14);
    }
    const RaceKey coming = horseNextRace(horse_);
    if (isValidRaceKey(coming)) {
        const RaceId race = raceOfKey(coming);
        // The key counts months and weeks from zero, so both are raised by one for display.
        printAt(528, 200, "%y月%y週%s"_sj, coming.month() + 1, coming.week() + 1, trackName(raceKeyTrack(coming)));
        drawRaceName(*this, 528, 224, race, 14);
        // The colour is set again after drawRaceName, so the brackets are near black whatever
        // colour the name left behind.
        setTextColour(4, kNearBlack, 0);
        printAt(640, 224, "(%s%s%d)", raceClassShortName(race), raceSurfaceName(race), raceDistance(race));
    }
    paintHeader();
}

void OtherHorseCardWindow::paintPage1() {
    mainWindowGroup.drawGroupPicture(kOtherBackground[1], 0, 0, kRasterCopy, *this);
    setTextColour(4, kNearBlack, 0);
    paintPedigree(16);
    paintHeader();
}

// ---- Browsing ----

namespace {

// Both windows exist for the whole browse, so moving from one kind of horse to the other needs no
// new window object.
struct HorseCards {
    ActiveHorseCardWindow active;
    OtherHorseCardWindow other;
};

// The context is the HorseCards that browseHorseCards passes along with this function.
InfoCard& horseCardOf(void* context, std::uint32_t id) {
    HorseCards& cards = *static_cast<HorseCards*>(context);
    if (isMainHorseId(id)) return cards.active;
    return cards.other;
}

const CardKind kHorseCardKind = {[](std::uint32_t id) { return isValidHorseId(id); },
                                 0x30,
                                 {kCardDone, 3, kCardClose, -1},
                                 kNoMessage,
                                 nullptr,
                                 false};

}  // namespace

// The cards live on this function's stack and browse only points to them, so they must not be used
// once browseCards has returned. Without an index there is no place to start, and the call answers
// as if the card had been closed.
int browseHorseCards(CardRunner run, std::uint32_t count, std::uint32_t* index, const std::uint16_t* ids,
                     std::uint32_t flags, CardIdCallback onShow) {
    if (index == nullptr) return kCardClose;
    HorseCards cards;
    const CardBrowse browse{&kHorseCardKind, horseCardOf, &cards, 2, run};
    return browseCards(browse, count, *index, ids, flags, onShow, nullptr);
}

// Browses with no runner of its own, passing null for it.
int browseHorses(std::uint32_t count, std::uint32_t* index, const std::uint16_t* ids, std::uint32_t flags,
                 CardIdCallback onShow) {
    return browseHorseCards(nullptr, count, index, ids, flags, onShow);
}

// Shows a single horse as a list of one. The list holds 16-bit ids, so the horse's id is narrowed
// first; the list and the index are locals that last as long as the call.
int showHorseCard(std::uint32_t horse, std::uint32_t flags, CardIdCallback onShow) {
    const std::uint16_t one = static_cast<std::uint16_t>(horse);
    std::uint32_t index = 0;
    return browseHorses(1, &index, &one, flags, onShow);
}

}  // namespace qv
