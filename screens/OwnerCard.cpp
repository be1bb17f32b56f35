/*
 * Paints the card of an owner and the card of a breeding farm and opens them, singly or for
 * browsing, through the movable card templates. Each window finds its best horse in prepareCard
 * and keeps it in bestHorse_, so paint relies on prepareCard having run for the current id_. The
 * finder callbacks have no parameter for the owner or farm, so that id travels in the file-wide
 * variable searched. It must be set right before a search starts, and findFarmRestingHorses sets
 * it as well.
 */
#include "screens/OwnerCard.h"

#include "PictureIds.h"
#include "engine/GroupPictureFile.h"
#include "platform/SjisLiteral.h"
#include "screens/RacingColours.h"
#include "screens/Services.h"
#include "screens/world/WeekRules.h"
#include "ui/Portraits.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr MainWindowKey kPersonBackground = pic::mainwin::OwnerPersonCard;
constexpr MainWindowKey kFarmBackground = pic::mainwin::OwnerFarmCard;
constexpr MainWindowKey kCompanyBackground = pic::mainwin::OwnerCompanyCard;
constexpr MainWindowKey kPlayerBackground = pic::mainwin::PlayerCard;
constexpr std::uint32_t kOwnerVisitFlag = 0x20;
constexpr std::uint32_t kOwnerBestHorseFlags = 0xC0000001u;
constexpr std::uint32_t kOwnerFirstWeeks = 2;

// Not const: the window gets the address, and ownerCardPlace and breederCardPlace hand out
// writable references, so a place outlives any one card window.
Rect ownerPlace{24, 76, 752, 360};
Rect farmPlace{192, 136, 416, 240};

// Cancel and close share the spot (680, 16) and the result kCardClose but have bits of their own,
// 0x1 and 0x2, so a caller picks one of the two.
constexpr std::array<CardButtonSpec, 5> kOwnerButtons = {{
    {256, 680, 16, pic::CancelButton, pic::CancelButtonPressed, 0x1, kCardClose, false},
    {257, 680, 16, pic::CloseButton, pic::CloseButtonPressed, 0x2, kCardClose, false},
    {258, 624, 64, pic::PreviousButton, pic::PreviousButtonPressed, 0x4, kCardPrevious, false},
    {259, 680, 64, pic::NextButton, pic::NextButtonPressed, 0x8, kCardNext, false},
    {260, 624, 16, pic::WatchButton, pic::WatchButtonPressed, 0x10, kCardButtonWatchList, false},
}};

constexpr std::array<CardButtonSpec, 6> kFarmButtons = {{
    {256, 344, 16, pic::CancelButton, pic::CancelButtonPressed, 0x1, kCardClose, false},
    {257, 344, 16, pic::CloseButton, pic::CloseButtonPressed, 0x2, kCardClose, false},
    {258, 288, 88, pic::PreviousButton, pic::PreviousButtonPressed, 0x4, kCardPrevious, false},
    {259, 344, 88, pic::NextButton, pic::NextButtonPressed, 0x8, kCardNext, false},
    {260, 288, 16, pic::WatchButton, pic::WatchButtonPressed, 0x10, kCardButtonWatchList, false},
    {261, 344, 40, pic::VisitButton, pic::VisitButtonPressed, kOwnerVisitFlag, kCardVisit, true},
}};

// The id the finders of the best horse and of the resting horses look for.
std::uint32_t searched = 0;

std::uint32_t bestOfOwner(FinderFilter score) {
    return findOwnerHorses(kOwnerBestHorseFlags, searched, score, nullptr);
}
std::uint32_t bestOfPlayer(FinderFilter score) { return findStableHorses(kOwnerBestHorseFlags, score, nullptr); }

// Farm test and score in one: with searched at 12, a horse bred at farm 12 that won 5000 scores
// 5000, and one bred at farm 13 scores 0, the same as a homebred without winnings.
std::uint32_t bredAtFarm(std::uint32_t horse) {
    return horseBreeder(horse) == searched ? horsePrizeMoneyStored(horse) : 0;
}
// The filter passed in is ignored, because findHorses is given no farm: bredAtFarm has to take its
// place to test the breeder as well.
std::uint32_t bestBredAtFarm(FinderFilter) { return findHorses(kOwnerBestHorseFlags, bredAtFarm, nullptr); }

// A horse counts when both tests hold; one whose rest farm matches but whose layoff reason is 0 is
// left out.
std::uint32_t restingAtFarm(std::uint32_t horse) {
    return horseRestFarm(horse) == searched && horseLayoffReason(horse) != 0 ? 1 : 0;
}

const char* crownNameOfOwner(std::uint32_t owner, std::uint32_t i) { return ownerCrownName(owner, i); }
const char* crownNameOfPlayer(std::uint32_t, std::uint32_t i) { return playerCrownName(i); }

bool showsWatchButton(const CardButtonSpec& button, std::uint32_t flags) {
    return (flags & button.flag) != 0 && isPastFirstTwoWeeks();
}

}  // namespace

Rect& ownerCardPlace() { return ownerPlace; }
Rect& breederCardPlace() { return farmPlace; }

const char* ownerCardRegion(std::uint32_t owner) {
    return isClubOwner(owner) ? "－－"_sj.c_str() : ownerRegionName(owner);
}

// Overwrites searched. A card opened earlier is not disturbed, since its best horse is already
// stored in bestHorse_.
std::uint32_t findFarmRestingHorses(std::uint32_t farm) {
    searched = farm;
    return findHorses(kHomeRegionHorses, restingAtFarm, nullptr);
}

// ---- The owner card ----

OwnerCardWindow::OwnerCardWindow()
    : MovableCardWindow(kOwnerCardWindowId, &ownerPlace, true, kOwnerButtons, kWatchOwner, kNoOwner) {}

bool OwnerCardWindow::isButtonShown(const CardButtonSpec& button) const {
    if (button.result == kCardButtonWatchList) return showsWatchButton(button, flags_);
    return MovableCardWindow::isButtonShown(button);
}

// searched must be set before bestEarningHorse, as bestOfOwner reads it during the search;
// bestOfPlayer does without it and goes through findStableHorses.
void OwnerCardWindow::prepareCard() {
    searched = id_;
    bestHorse_ = bestEarningHorse(isPlayerOwner(id_) ? bestOfPlayer : bestOfOwner);
}

void OwnerCardWindow::paint() {
    if (isPlayerOwner(id_)) {
        paintPlayer();
    } else {
        paintOther();
    }
}

// The two names stand 88 apart, at x 328 and 416. Whether a crown has a name is asked of
// ownerCrownNameId for the player too; the callback supplies the text and is called just for a
// valid name id.
void OwnerCardWindow::printCrownNames(int y, const char* (*name)(std::uint32_t owner, std::uint32_t i)) {
    for (std::uint32_t i = 0; i < 2; ++i) {
        const bool named = isHorseNameId(ownerCrownNameId(id_, i));
        printAt(328 + 88 * static_cast<int>(i), y, "%s", named ? name(id_, i) : "－－－－－"_sj.c_str());
    }
}

void OwnerCardWindow::paintPlayer() {
    const std::uint32_t o = id_;
    // The background goes first, as its plain copy would cover whatever was drawn before it.
    mainWindowGroup.drawGroupPicture(kPlayerBackground, 0, 0, kRasterCopy, *this);
    // The player's card shows the current secretary's face where the other layout shows the
    // owner's.
    drawFace(*this, 16, 16, secretaryFace(currentSecretary()));
    drawRacingColours(*this, 624, 256, o);
    useCardText();
    printName(288, 16, ownerPersonName(o));
    printAt(552, 32, "%s", personSexName(ownerSex(o)));
    printAt(328, 64, "%5d", ownerFame(o));
    const std::uint32_t farm = ownerFarm(o);
    printAt(360, 88, "%s", isValidBreederId(farm) ? breederName(farm) : "－－－－－－－－"_sj.c_str());
    printAt(328, 112, "%s", secretaryName(currentSecretary()));
    printCrownNames(136, crownNameOfPlayer);
    printAt(360, 160, "%12k円"_sj, playerMoney());
    printAt(408, 184, "%12k円"_sj, ownerPrizeMoney(o));
    printAt(392, 208, "%4d－%4d－%4d－%4d"_sj, playerWinCount(), playerSecondCount(), playerThirdCount(),
            playerOtherFinishCount());
    printAt(408, 232, "%3d", ownerG1Wins(o));
    // The sum of the three grades: 2, 3 and 5 wins print as 10.
    printAt(408, 256, "%3d", playerG1Wins() + playerG2Wins() + playerG3Wins());
    printBestHorse(16, 296, bestHorse_);
}

void OwnerCardWindow::paintOther() {
    const std::uint32_t o = id_;
    const bool company = isCompanyOwner(o);
    mainWindowGroup.drawGroupPicture(company ? kCompanyBackground : kPersonBackground, 0, 0, kRasterCopy, *this);
    drawRacingColours(*this, 624, 256, o);
    drawFace(*this, 16, 16, ownerFaceId(o));
    if (company) {
        // A company has its own name as the heading, in red, and its person's name at the lower
        // left. useCardText comes after the heading so that the remaining rows return to the usual
        // text.
        setTextColour(4, kPlayersRed, 0);
        printName(288, 16, ownerCompanyName(o));
        useCardText();
        printAt(16, 296, "%s", ownerPersonName(o));
    } else {
        useCardText();
        printName(288, 16, ownerPersonName(o));
        printAt(552, 32, "%s", personSexName(ownerSex(o)));
    }
    printAt(328, 64, "%5d", ownerFame(o));
    // The region takes the row where the player's card has the farm, so the farm and prize money
    // rows differ between the two layouts.
    printAt(344, 88, "%s", ownerCardRegion(o));
    const std::uint32_t farm = ownerFarm(o);
    printAt(360, 112, "%s", isValidBreederId(farm) ? breederName(farm) : "－－－－－－－－"_sj.c_str());
    printCrownNames(136, crownNameOfOwner);
    printAt(408, 160, "%12k円"_sj, ownerPrizeMoney(o));
    printAt(408, 184, "%3d", ownerG1Wins(o));
    printBestHorse(288, 240, bestHorse_);
}

// ---- The farm card ----

BreederCardWindow::BreederCardWindow()
    : MovableCardWindow(kOwnerCardWindowId, &farmPlace, true, kFarmButtons, kWatchFarm, kNoBreeder) {}

// Clears the visit bit and passes the others through: 0x3F becomes 0x1F.
std::uint32_t BreederCardWindow::effectiveFlags(std::uint32_t requested) const {
    // No visits in the first two weeks of the game.
    return isWithinFirstWeeks(kOwnerFirstWeeks) ? requested & ~kOwnerVisitFlag : requested;
}

// The visit needs its bit and a farm other than the player's own, tested on id_ because the same
// flags may serve a whole row of farms.
bool BreederCardWindow::isButtonShown(const CardButtonSpec& button) const {
    if (button.result == kCardButtonWatchList) return showsWatchButton(button, flags_);
    if (button.result == kCardVisit) return (flags_ & button.flag) != 0 && !isPlayerFarm(id_);
    return MovableCardWindow::isButtonShown(button);
}

void BreederCardWindow::prepareCard() {
    searched = id_;
    bestHorse_ = bestEarningHorse(bestBredAtFarm);
}

void BreederCardWindow::paint() {
    const std::uint32_t f = id_;
    mainWindowGroup.drawGroupPicture(kFarmBackground, 0, 0, kRasterCopy, *this);
    useCardText();
    printName(16, 16, breederShortName(f));
    printAt(72, 64, "%s", breederManagerName(f));
    printAt(176, 64, "%s", breederManagerSexName(f));
    printAt(72, 88, "%s", breederRegionName(f));
    printAt(136, 112, "%12k円"_sj, breederPrizeMoney(f));
    // With nullptr for the list, the return value, a head count, is all that is used. The counts
    // are taken anew at every paint, unlike the best horse.
    printAt(88, 136, "%3d 頭"_sj, findFarmSiresByFlags(0, f, nullptr));
    printAt(88, 160, "%3d 頭"_sj, findFarmMaresByFlags(0, f, nullptr));
    printAt(88, 184, "%3d 頭"_sj, findFarmPoniesByFlags(0, f, nullptr));
    printAt(88, 208, "%3d 頭"_sj, findFarmRestingHorses(f));
    printBestHorse(256, 184, bestHorse_);
}

// ---- Browsing ----

namespace {

// 0xC joins the bits 0x4 and 0x8 that the tables give to previous and next. The unused places of
// the result list hold -1.
const CardKind kOwnerCardKind = {
    [](std::uint32_t id) { return isValidOwnerId(id); }, 0xC, {kCardClose, -1, -1, -1}, kNoMessage, nullptr, false};
const CardKind kFarmCardKind = {[](std::uint32_t id) { return isValidBreederId(id); },
                                0xC,
                                {kCardVisit, kCardClose, -1, -1},
                                kNoMessage,
                                nullptr,
                                false};

}  // namespace

int browseOwners(std::uint32_t count, std::uint32_t* index, const std::uint16_t* owners, std::uint32_t cardFlags) {
    return browseMovableCards<OwnerCardWindow>(kOwnerCardKind, count, index, owners, cardFlags, nullptr);
}

int browseBreeders(std::uint32_t count, std::uint32_t* index, const std::uint16_t* farms, std::uint32_t cardFlags) {
    return browseMovableCards<BreederCardWindow>(kFarmCardKind, count, index, farms, cardFlags, nullptr);
}

int showOwnerCard(std::uint32_t owner, std::uint32_t cardFlags) {
    return showMovableCard<OwnerCardWindow>(kOwnerCardKind, owner, cardFlags, nullptr);
}

// Makes no visit itself: kCardVisit comes back as the result, and the caller has to act on it.
int showBreederCard(std::uint32_t farm, std::uint32_t cardFlags) {
    return showMovableCard<BreederCardWindow>(kFarmCardKind, farm, cardFlags, nullptr);
}

}  // namespace qv
