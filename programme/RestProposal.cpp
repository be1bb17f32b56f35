/*
 * Shows the horses proposed for rest as rows on the shared entry-row window and puts the marked
 * ones to rest when the player decides. showRestProposalDialog opens the window, lets the
 * secretary speak, then runs the modal loop until decide ends it. Opening the window marks every
 * row, and the flags alone pick which horses applyRest touches. Nothing is written to a horse
 * before decide, so leaving the dialog another way changes none of them.
 */
#include "programme/RestProposal.h"

#include <algorithm>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/ResultHistory.h"
#include "screens/Services.h"
#include "ui/DrawingFunctions.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {
constexpr std::uint32_t kRestCardButtons = 11;
constexpr std::uint32_t kRestCardMode = 2;
constexpr std::uint32_t kPastureWeeks = 4;
constexpr std::int32_t kPlanRestWeeks = 8;

constexpr EntryRowsLayout kRestProposalLayout = {0x0A09, 40,         720, 4,   1, {64, 0, 0}, {616, 0, 0}, 64,   624,
                                                 8,      kRoyalBlue, -1,  648, 8, 1,          704,         false};

}  // namespace

RestProposalWindow::RestProposalWindow() : EntryRowsWindow(kRestProposalLayout) {}

// The window keeps the caller's pointer and does not copy the list, so the array must outlive the
// window. The flags are filled before openRows so that the first drawing already finds every row
// marked.
void RestProposalWindow::openRestProposal(std::uint32_t count, const std::uint16_t* horses) {
    horses_ = horses;
    restFlags_.fill(1);
    openRows(count);
}

const char* RestProposalWindow::markCaption(std::uint32_t i) const {
    return restFlags_[i] != 0 ? "放牧"_sj.c_str() : "厩舎"_sj.c_str();
}

void RestProposalWindow::applyRest() const {
    for (std::uint32_t i = 0; i < rowCount(); ++i) {
        if (restFlags_[i] == 0) continue;
        const std::uint32_t horse = horses_[i];
        // The smaller of the present condition and a random draw is taken, so going to rest can
        // lower the condition but never raise it.
        setHorseCondition(horse, std::min<std::uint32_t>(horseCondition(horse), randomBelow(10)));
        setHorseLayoffReason(horse, 0);
        setHorseWeeksAtPasture(horse, kPastureWeeks);
        setHorseStatus(horse, HorseStatus::Resting);
        // The farm plan is addressed by what findOwnHorse returns, while the setters above take
        // the horse id itself.
        planRestAtFarm(findOwnHorse(horse), kPlanRestWeeks);
    }
}

void RestProposalWindow::decide() {
    applyRest();
    requestModalExit();
}

void RestProposalWindow::confirmByRightButton() {
    if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::ConfirmAndClose).c_str(), mainWindowHandle()) == 1)
        decide();
}

void RestProposalWindow::drawHeadings() {
    const EntryHeading headings[] = {{20, "方針"_sj},  {120, "馬名"_sj},     {224, "所属"_sj},
                                     {360, "前走"_sj}, {536, "予定次走"_sj}, {656, "状態"_sj}};
    drawEntryHeadings(*this, headings, kAmber);
}

void RestProposalWindow::drawRow(std::uint32_t i, int y) {
    const std::uint32_t horse = horses_[i];
    setTextColour(kRasterTransparent, restFlags_[i] != 0 ? kDarkGreen : kBlack, 0);
    drawTextAt(*this, 64, y, horseName(horse), 18);
    printText(216, y, trainerShortName(horseTrainer(horse)), 255);
    const auto latest = horseLatestResult(horse);
    if (isValidRaceKey(latest)) {
        printAt(272, y, "%y．%w"_sj.c_str(), latest.month() + 1, latest.week() + 1);
        drawTextAt(*this, 328, y, raceName(raceOfKey(latest)), 14);
        const std::uint32_t age = horseAge(horse);
        // The year in a race key is the horse's age at the race. The min keeps the unsigned
        // subtraction from wrapping: age 5 and key year 3 give 2 years ago, key year 7 gives 0.
        const std::uint32_t yearsAgo = age - std::min(latest.year(), age);
        printAt(448, y, "%y着"_sj.c_str(), resultPlaceOf(latest, horse, yearsAgo) + 1);
    }
    const auto coming = horseNextRace(horse);
    if (isRealRaceKey(coming)) {
        printAt(488, y, "%y．%w"_sj.c_str(), coming.month() + 1, coming.week() + 1);
        drawTextAt(*this, 544, y, raceName(raceOfKey(coming)), 14);
    }
    printText(664, y, horseConditionMark(horse), 255);
}

// Either column opens the same card, since the column is ignored. The rows are painted again after
// the card closes.
void RestProposalWindow::clickCell(std::uint32_t, std::uint32_t i) {
    ActiveHorseCardWindow card;
    card.openActiveHorseCard(horses_[i], kRestCardButtons, kRestCardMode);
    if (card.isWindowOpen()) runModal(mainWindowHandle());
    card.closeActiveHorseCard();
    repaintRows();
}

void showRestProposalDialog(std::uint32_t count, const std::uint16_t* horses) {
    if (count == 0 || horses == nullptr) return;
    RestProposalWindow window;
    window.openRestProposal(count, horses);
    showMessageOnce(currentSecretaryPortrait(), messageText(msg::RestProposed).c_str(), mainWindowHandle());
    runModal(mainWindowHandle());
    window.closeEntryWindow();
}

}  // namespace qv
