/*
 * Shows one trainer on a movable card and lets the player page through an array of trainers.
 * browseTrainers and showTrainerCard hand a card kind and the window class to the shared
 * movable-card templates; the window adds its own button rules, the best-horse search and the
 * drawing. prepareCard has to run for a trainer before paint, because paint draws the horse stored
 * there and does not search again. The card's place and the trainer being searched for are
 * file-level variables, not members of the window.
 */
#include "screens/TrainerCard.h"

#include "PictureIds.h"
#include "engine/GroupPictureFile.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "screens/world/WeekRules.h"
#include "ui/Portraits.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr MainWindowKey kTrainerCardBackground = pic::mainwin::TrainerCard;
constexpr std::uint32_t kVisitFlag = 0x20;
constexpr std::uint32_t kBestHorseFlags = 0xC0000001u;
constexpr std::uint32_t kFirstWeeks = 2;

// The window gets the address of this rectangle and trainerCardPlace returns a reference to it, so
// both work on one place that outlives a single card.
Rect trainerCardRemembered{80, 80, 640, 352};

// Two pairs share a place: cancel and close at 568,16, visit and decide at 568,40. A caller should
// set the flag of one button of a pair, or both would lie on the same spot.
constexpr std::array<CardButtonSpec, 7> kTrainerCardButtons = {{
    {256, 568, 16, pic::CancelButton, pic::CancelButtonPressed, 0x1, kCardClose, false},
    {257, 568, 16, pic::CloseButton, pic::CloseButtonPressed, 0x2, kCardClose, false},
    {258, 512, 88, pic::PreviousButton, pic::PreviousButtonPressed, 0x4, kCardPrevious, false},
    {259, 568, 88, pic::NextButton, pic::NextButtonPressed, 0x8, kCardNext, false},
    {260, 512, 16, pic::WatchButton, pic::WatchButtonPressed, 0x10, kCardButtonWatchList, false},
    {261, 568, 40, pic::VisitButton, pic::VisitButtonPressed, kVisitFlag, kCardVisit, true},
    {262, 568, 40, pic::DecideButton, pic::DecideButtonPressed, 0x40, kCardChooseTrainer, true},
}};

// The search callback receives nothing but the score filter, so the trainer reaches it through
// this variable.
std::uint32_t shownTrainer = kNoTrainer;

std::uint32_t findShownTrainersHorses(FinderFilter score) {
    return findTrainerHorses(kBestHorseFlags, shownTrainer, score, nullptr);
}

}  // namespace

Rect& trainerCardPlace() { return trainerCardRemembered; }

// The index next moves on only for a valid jockey, which closes gaps: an empty slot 0 and jockey
// 12 in slot 1 give {12, 240}.
std::array<std::uint32_t, 2> regularJockeyRows(std::uint32_t trainer) {
    std::array<std::uint32_t, 2> rows = {kNoJockey, kNoJockey};
    std::size_t next = 0;
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        const std::uint32_t jockey = trainerRegularJockey(trainer, slot);
        if (isValidJockeyId(jockey)) rows[next++] = jockey;
    }
    return rows;
}

TrainerCardWindow::TrainerCardWindow()
    : MovableCardWindow(kTrainerCardWindowId, &trainerCardRemembered, true, kTrainerCardButtons, kWatchTrainer,
                        kNoTrainer) {}

// The other bits pass through unchanged: in those weeks 0x2C becomes 0x0C, which keeps paging and
// drops the visit.
std::uint32_t TrainerCardWindow::effectiveFlags(std::uint32_t requested) const {
    // No visits in the first two weeks of the game.
    return isWithinFirstWeeks(kFirstWeeks) ? requested & ~kVisitFlag : requested;
}

// The watch button needs both its flag and the end of the first two weeks; the other buttons
// follow the base class's rule.
bool TrainerCardWindow::isButtonShown(const CardButtonSpec& button) const {
    if (button.result == kCardButtonWatchList) return (flags_ & button.flag) != 0 && isPastFirstTwoWeeks();
    return MovableCardWindow::isButtonShown(button);
}

void TrainerCardWindow::paint() {
    const std::uint32_t t = id_;
    mainWindowGroup.drawGroupPicture(kTrainerCardBackground, 0, 0, kRasterCopy, *this);
    drawFace(*this, 16, 16, trainerFaceId(t));
    useCardText();
    printName(272, 16, trainerFullName(t));
    printAt(480, 32, "%s", trainerSexName(t));
    printAt(312, 64, "%s", trainerRegionName(t));
    printAt(312, 88, "%s", trainerSpecialtyText(t));
    printAt(360, 112, "%s", trainerRacePolicyText(t));
    const std::uint32_t stableJockey = trainerStableJockey(t);
    printAt(344, 136, "%s", isValidJockeyId(stableJockey) ? jockeyName(stableJockey) : "－－－－－－"_sj.c_str());
    const std::array<std::uint32_t, 2> regulars = regularJockeyRows(t);
    for (int row = 0; row < 2; ++row) {
        const std::uint32_t jockey = regulars[row];
        printAt(344, 184 + 24 * row, "%s", isValidJockeyId(jockey) ? jockeyName(jockey) : "－－－－－－"_sj.c_str());
    }
    printAt(392, 232, "%2d－%2d－%2d－%2d"_sj, trainerPlaceCount(t, 0), trainerPlaceCount(t, 1),
            trainerPlaceCount(t, 2), trainerPlaceCount(t, 3));
    printAt(392, 256, "%12k円"_sj, trainerEarnings(t));
    printBestHorse(16, 296, bestHorse_);
}

// shownTrainer must be set before the search, which reads it; in the other order the card would
// show the best horse of the trainer prepared before.
void TrainerCardWindow::prepareCard() {
    shownTrainer = id_;
    bestHorse_ = bestEarningHorse(findShownTrainersHorses);
}

// ---- Browsing ----

namespace {

// 0xC is the sum of the previous (0x4) and next (0x8) flags in the button table above.
const CardKind kTrainerCardKind = {[](std::uint32_t id) { return isValidTrainerId(id); },
                                   0xC,
                                   {kCardVisit, kCardChooseTrainer, kCardClose, -1},
                                   kNoMessage,
                                   nullptr,
                                   false};

}  // namespace

int browseTrainers(std::uint32_t count, std::uint32_t* index, const std::uint16_t* trainers, std::uint32_t cardFlags) {
    return browseMovableCards<TrainerCardWindow>(kTrainerCardKind, count, index, trainers, cardFlags, nullptr);
}

int showTrainerCard(std::uint32_t trainer, std::uint32_t cardFlags) {
    return showMovableCard<TrainerCardWindow>(kTrainerCardKind, trainer, cardFlags, nullptr);
}

}  // namespace qv
