/*
 * Paints the jockey card in one of two layouts and runs it, alone or over a list of jockeys.
 * MovableCardWindow does the opening; the class here adds the short-layout flag, a stricter rule
 * for the watch button and the painting. The career ranks aren't stored: each full paint of the
 * main layout counts them anew with findJockeys. That count keeps its state in file-level
 * variables, so one rank search must not start inside another.
 */
#include "screens/JockeyCard.h"

#include <array>

#include "PictureIds.h"
#include "engine/GroupPictureFile.h"
#include "engine/IntMath.h"
#include "engine/ShiftJis.h"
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

// The bit above the five button flags (0x1 to 0x10) in the same argument, so a new button can't
// take 0x20.
constexpr std::uint32_t kShortLayout = 0x20;
constexpr MainWindowKey kMainBackground = pic::mainwin::JockeyCard;
constexpr MainWindowKey kForeignBackground = pic::mainwin::ForeignJockeyCard;

// Each card window gets the address of this rectangle, and jockeyCardPlace hands out the same
// object, so it has to outlive the windows.
Rect jockeyCardRemembered{112, 68, 576, 376};

// Cancel and Close have the same position and the same result, so they would cover each other if
// both were shown.
constexpr std::array<CardButtonSpec, 5> kJockeyCardButtons = {{
    {256, 504, 16, pic::CancelButton, pic::CancelButtonPressed, 0x1, kCardClose, false},
    {257, 504, 16, pic::CloseButton, pic::CloseButtonPressed, 0x2, kCardClose, false},
    {258, 448, 64, pic::PreviousButton, pic::PreviousButtonPressed, 0x4, kCardPrevious, false},
    {259, 504, 64, pic::NextButton, pic::NextButtonPressed, 0x8, kCardNext, false},
    {260, 448, 16, pic::WatchButton, pic::WatchButtonPressed, 0x10, kCardButtonWatchList, false},
}};

// The rank search: the figure compared against and the jockeys above it.
std::uint32_t (*rankFigure)(std::uint32_t jockey) = nullptr;
std::uint32_t rankReference = 0;
std::uint32_t rankAbove = 0;

// The callback receives only a jockey id, so the figure and the reference come from the variables
// above. The comparison is strict: the jockey himself and those level with him aren't counted.
std::uint32_t countHigher(std::uint32_t jockey) {
    if (rankFigure(jockey) > rankReference) ++rankAbove;
    return 0;
}

// The three variables must be set before findJockeys runs, as the callback reads them. With
// figures 90, 70, 70 and 50, a jockey on 70 finds one above him and ranks 2, and the one on 50
// finds three and ranks 4.
std::uint32_t rankBy(std::uint32_t jockey, std::uint32_t (*figure)(std::uint32_t)) {
    rankFigure = figure;
    rankReference = figure(jockey);
    rankAbove = 0;
    findJockeys(kHomeRegionPeople, countHigher, nullptr);
    return rankAbove + 1;
}

std::uint32_t jockeyWinsFigure(std::uint32_t jockey) { return jockeyCareerWins(jockey); }
std::uint32_t jockeyG1WinsFigure(std::uint32_t jockey) { return jockeyCareerG1Wins(jockey); }

}  // namespace

Rect& jockeyCardPlace() { return jockeyCardRemembered; }

std::array<char, 3> leadingCharacter(const char* text) {
    // All three bytes start as 0, so the text is ended whether one or two are filled. A lead byte
    // with nothing after it is copied alone, and null or empty text gives an empty result.
    std::array<char, 3> out{};
    if (text == nullptr || text[0] == '\0') return out;
    const bool doubleByte = isShiftJisLeadByte(static_cast<unsigned char>(text[0])) != 0 && text[1] != '\0';
    out[0] = text[0];
    if (doubleByte) out[1] = text[1];
    return out;
}

std::uint32_t jockeyTopTwoRate(std::uint32_t jockey) {
    // Rides are the sum of the four placing counts. Counts of 5, 3, 2 and 10 make 20 rides and (5
    // + 3) * 1000 / 20 = 400, which the card prints as 0.400.
    std::uint32_t rides = 0;
    for (std::uint32_t p = 0; p < 4; ++p) rides += jockeyPlacingsThisYear(jockey, p);
    return mulDivOrZero(jockeyPlacingsThisYear(jockey, 0) + jockeyPlacingsThisYear(jockey, 1), 1000, rides);
}

std::uint32_t jockeyWinsRank(std::uint32_t jockey) { return rankBy(jockey, jockeyWinsFigure); }
std::uint32_t jockeyG1WinsRank(std::uint32_t jockey) { return rankBy(jockey, jockeyG1WinsFigure); }

JockeyCardWindow::JockeyCardWindow()
    : MovableCardWindow(kJockeyCardWindowId, &jockeyCardRemembered, true, kJockeyCardButtons, kWatchJockey, kNoJockey) {
}

void JockeyCardWindow::openCard(std::uint32_t jockey, std::uint32_t buttons, std::uint32_t pageMode) {
    // Set before the base opens the card, so that a paint during the opening already uses this
    // call's layout; a call without the flag clears it again.
    shortLayout_ = buttons & kShortLayout;
    MovableCardWindow::openCard(jockey, buttons, pageMode);
}

bool JockeyCardWindow::isButtonShown(const CardButtonSpec& button) const {
    // The watch button skips the base rule: besides its flag it needs a jockey of the main table
    // and a date past the first two weeks.
    if (button.result == kCardButtonWatchList) {
        return (flags_ & button.flag) != 0 && isPastFirstTwoWeeks() && isMainJockeyId(id_);
    }
    return MovableCardWindow::isButtonShown(button);
}

void JockeyCardWindow::paint() {
    // Decided on every paint from the current id, so the layout can change when the card moves on
    // to another jockey.
    if (isForeignJockeyInJapan(id_)) {
        paintForeignLayout();
    } else {
        paintMainLayout();
    }
}

// The caller passes the heights because the foreign layout has the same block 24 pixels higher.
// The rate splits into whole and thousandths, and the padding to three digits matters: 45 prints
// as 0.045, not 0.45.
void JockeyCardWindow::printRecord(int rateY, int placingsY, int prizeY, int marksY) {
    const std::uint32_t j = id_;
    const std::uint32_t rate = jockeyTopTwoRate(j);
    printAt(344, rateY, "%d.%03d", rate / 1000, rate % 1000);
    printAt(408, placingsY, "%3d－%3d－%3d－%3d"_sj, jockeyPlacingsThisYear(j, 0), jockeyPlacingsThisYear(j, 1),
            jockeyPlacingsThisYear(j, 2), jockeyPlacingsThisYear(j, 3));
    printAt(408, prizeY, "%12k円"_sj, jockeyPrizeThisYear(j));
    printAt(376, marksY, "%s", jockeyFrontMarkText(j));
    printAt(376, marksY + 24, "%s", jockeyMiddleMarkText(j));
    printAt(376, marksY + 48, "%s", jockeyRearMarkText(j));
}

void JockeyCardWindow::paintMainLayout() {
    const std::uint32_t j = id_;
    // The background is copied over what is there, so it must come before the face and the text.
    mainWindowGroup.drawGroupPicture(kMainBackground, 0, 0, kRasterCopy, *this);
    drawFace(*this, 16, 64, jockeyFaceId(j));
    useCardText();
    printName(16, 16, jockeyName(j));
    printAt(184, 32, "%2d歳"_sj, jockeyAge(j));
    printAt(224, 32, "%s", jockeySexName(j));
    printAt(344, 64, "%s", jockeyRegionName(j));
    const std::uint32_t trainer = jockeyStableTrainer(j);
    if (isValidTrainerId(trainer)) {
        printAt(328, 88, "%s 厩舎"_sj, trainerFullName(trainer));
    } else {
        printAt(328, 88, "フリー"_sj);
    }
    // Returning here also spares the short layout the two rank searches below.
    if (shortLayout_ != 0) return;
    printRecord(112, 136, 160, 184);
    printAt(104, 320, "%4d勝 (%3d位)"_sj, jockeyCareerWins(j), jockeyWinsRank(j));
    printAt(136, 344, "%4d勝 (%3d位)"_sj, jockeyCareerG1Wins(j), jockeyG1WinsRank(j));
}

void JockeyCardWindow::paintForeignLayout() {
    const std::uint32_t j = id_;
    mainWindowGroup.drawGroupPicture(kForeignBackground, 0, 0, kRasterCopy, *this);
    drawFace(*this, 16, 64, jockeyFaceId(j));
    useCardText();
    printName(16, 16, jockeyName(j));
    printAt(224, 32, "%s", jockeySexName(j));
    // The array is a temporary that lives until the end of this statement, long enough for
    // printAt; a pointer kept from it would dangle.
    printAt(328, 64, "%s", leadingCharacter(jockeyRegionName(j)).data());
    printRecord(88, 112, 136, 160);
}

// ---- Browsing ----

namespace {

// The value 0xC has the bits of the Previous and Next flags, 0x4 and 0x8, in kJockeyCardButtons.
const CardKind kJockeyCardKind = {
    [](std::uint32_t id) { return isValidJockeyId(id); }, 0xC, {kCardClose, -1, -1, -1}, kNoMessage, nullptr, false};

}  // namespace

int browseJockeys(std::uint32_t count, std::uint32_t* index, const std::uint16_t* jockeys, std::uint32_t cardFlags,
                  JockeyCardComment comment) {
    return browseMovableCards<JockeyCardWindow>(kJockeyCardKind, count, index, jockeys, cardFlags, comment);
}

int showJockeyCard(std::uint32_t jockey, std::uint32_t cardFlags) {
    return showMovableCard<JockeyCardWindow>(kJockeyCardKind, jockey, cardFlags, nullptr);
}

}  // namespace qv
