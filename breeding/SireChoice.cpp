// The player's own choice of sires: at home from the mating button of May and June over the
// stallions of the Japanese farms, and abroad on the invitation of a foreign farm over its
// stallions. The farm manager comments on the mare, refuses what cannot be booked and judges
// the pair before it is booked. The judgement and the booking are breeding/rules.
#include <algorithm>
#include <array>
#include <vector>

#include "MessageIds.h"
#include "breeding/Services.h"
#include "breeding/rules/MatingChoice.h"
#include "breeding/rules/MatingTests.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "events/Services.h"
#include "game/world/GameState.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

// The player has been invited abroad once (the later invitations are worded differently).
constexpr EventId kFlagMatingTripInvited{kFlagRow, 8};
// The farm manager's own word on the mating in place of his recommendation, when it runs.
constexpr EventId kMatingChoiceEvent{kSingleEvents, 2};

plat::WindowHandle choiceScreen() { return mainWindowHandle(); }
// Both public entry points return at once without a main window, so the dialogue code below can
// rely on having one.
bool hasChoiceScreen() { return choiceScreen() != 0; }
FaceKey choiceFarmManager() { return breederFaceId(kPlayerFarm); }
void managerSays(MessageNumber message) {
    showMessageOnce(choiceFarmManager(), messageText(message).c_str(), choiceScreen());
}

// What one visit to the mating dialogue remembers between its lists. It lives in chooseSireForMare
// across all the matings booked there, so the sire list can reopen where the player last chose,
// even for another mare. A position of 0xFFFF means none.
struct MatingDialogue {
    std::uint32_t mode = kMatingAtHome;
    std::uint32_t farm = kNoBreeder;
    std::vector<std::uint16_t> mares;  // ended by 2466
    std::uint32_t marePosition = 0xFFFF;
    std::uint32_t sirePosition = 0xFFFF;
};

// Has to use the same test as the list built in chooseSireForMare: in use, not retired, on the
// player's farm and younger than 15. If the two differed, the player could be let through to an
// empty list.
bool playerHasYoungMares() {
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!isMareSlotEmpty(m) && !isMareRetired(m) && isPlayerFarmMare(m) && mareAge(m) < 15) return true;
    }
    return false;
}

bool playerHasOpenMares() {
    // Has room for every mare and one entry more; only the returned count matters here.
    std::vector<std::uint16_t> open(kMareCount + 1);
    return countOpenPlayerMares(open.data(), static_cast<std::uint32_t>(open.size())) > 0;
}

MessageNumber monthlyMessage(MessageNumber inMay, MessageNumber otherwise) {
    // Months count from 0, so 4 is May.
    return currentMonth() == 4 ? inMay : otherwise;
}

// Says why no mating can be chosen, or gives the month's advice, and returns true when the mare
// list may open. The tests run from the widest reason to the narrowest, so the player hears the
// one that applies: no mares at all, none under 15, or none still open.
bool introduceMatingChoice() {
    if (!playerFarmHasMares()) {
        managerSays(msg::NoBroodmares);
        return false;
    }
    if (!playerHasYoungMares()) {
        managerSays(msg::MaresTooYoung);
        return false;
    }
    if (!playerHasOpenMares()) {
        managerSays(monthlyMessage(msg::AllMaresMatched, msg::AllMaresMated));
        return false;
    }
    // When this event runs, it takes the place of the recommendation, and the choice goes on
    // directly.
    if (tryEvent(kMatingChoiceEvent) != 0) return true;
    const SireRecommendation advice = recommendSire();
    // The stallion and his farm are set for the message only when one is recommended; the advice
    // itself is spoken in either case.
    if (isValidSireId(advice.sire)) {
        setMessageStallion(advice.sire, 0);
        setMessageBreeder(sireFarm(advice.sire), 0);
    }
    managerSays(advice.message);
    return true;
}

// The test for each pass after the first: once the last open mare is booked, the manager says so
// and the dialogue ends.
bool checkOpenMaresLeft() {
    if (playerHasOpenMares()) return true;
    managerSays(monthlyMessage(msg::AllMatchesChosen, msg::AllMatingsDone));
    return false;
}

// The stallions the mare may be booked to: the Japanese ones at home, the visited farm's
// abroad; in id order, ended by 360.
std::vector<std::uint16_t> matingSires(const MatingDialogue& d) {
    std::vector<std::uint16_t> sires;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
        const bool fits = d.mode == kMatingAtHome ? isSireInJapan(s) : sireFarm(s) == d.farm;
        if (fits) sires.push_back(static_cast<std::uint16_t>(s));
    }
    // The end mark is added even when no stallion fits, so callers can take size minus one as the
    // count without it wrapping.
    sires.push_back(static_cast<std::uint16_t>(kNoSire));
    return sires;
}

// The farm manager's advice on the pair and the player's answer: true to book.
bool adviseMating(std::uint32_t mare, std::uint32_t sire) {
    const MatingAdviceTexts texts = matingAdviceTexts(mare, sire);
    // The pair has to be set before the texts are fetched, as they speak of this mare and this
    // stallion.
    setMessageBroodmare(mare, 0);
    setMessageStallion(sire, 0);
    static char text[1100];
    formatString(text, sizeof text, "%s\n", messageText(texts.judgement).c_str());
    // The second text is appended behind the first within the same buffer. If the judgement and
    // its line break take 41 bytes, the aptitude text gets the remaining 1059.
    const std::size_t used = std::char_traits<char>::length(text);
    formatString(text + used, sizeof text - used, "%s", messageText(texts.aptitude).c_str());
    openMessageWindow(choiceFarmManager(), nullptr, choiceScreen());
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
    const bool yes = askInMessageWindow(messageText(msg::AskMateWithSire).c_str(), ClearFirst::Yes) != 0;
    closeMessageWindow();
    return yes;
}

// A stallion who cannot be booked is refused before any advice is given. False, from a refusal or
// from the player's own no, sends pickSireForMare back to its list.
bool confirmSireChoice(const MatingDialogue& d, std::uint32_t sire, std::uint32_t mare) {
    const MessageNumber refusal = sireChoiceRefusal(d.mode, sire, mare);
    if (refusal != kNoMessage) {
        setMessageStallion(sire, 0);
        managerSays(refusal);
        return false;
    }
    return adviseMating(mare, sire);
}

// The stallion for the mare: 360 when the player took none. The stallion list (a plain list
// while the information screens' cards are not there) takes the chosen row.
std::uint32_t pickSireForMare(MatingDialogue& d, std::uint32_t mare) {
    std::vector<std::uint16_t> sires = matingSires(d);
    const auto count = static_cast<std::uint32_t>(sires.size() - 1);
    if (count == 0) return kNoSire;
    for (;;) {
        const std::uint32_t p = chooseSireIndex(sires.data(), d.sirePosition);
        closeSireList();
        // One test covers a cancelled list and the end mark, since both lie outside the real
        // stallions.
        if (p >= count) return kNoSire;
        // Remembered before the pair is confirmed, so the list reopens at this stallion even after
        // a refusal.
        d.sirePosition = p;
        if (confirmSireChoice(d, sires[p], mare)) return sires[p];
    }
}

// One pass over the mare list: true when a mating was booked, false when the list was closed.
bool pickMareForMating(MatingDialogue& d) {
    // The end mark is always in the list, so the count is at least zero.
    const auto count = static_cast<std::uint32_t>(d.mares.size() - 1);
    for (;;) {
        const std::int32_t chosen = chooseMareIndex({.ids = d.mares.data(),
                                                     .columnMask = kMareColumnsAll,
                                                     .flags = kListChooseOnPress | kListCancelOutside,
                                                     .sortColumn = kMareColumnPrice,
                                                     .scrollRow = d.marePosition});
        closeMareList();
        if (chosen < 0 || static_cast<std::uint32_t>(chosen) >= count) return false;
        const auto p = static_cast<std::uint32_t>(chosen);
        // Choosing the remembered row again clears it: row 4 twice in a row leaves 0xFFFF, and a
        // third time sets 4 again.
        d.marePosition = p == d.marePosition ? 0xFFFF : p;
        const std::uint32_t mare = d.mares[p];
        setMessageBroodmare(mare, 0);
        // Mares already booked stay in the list, so they are turned away here and the list opens
        // again.
        if (!isMareOpenForMating(mare)) {
            managerSays(msg::MareAlreadyMatched);
            continue;
        }
        managerSays(mareRemark(mare));
        const std::uint32_t sire = pickSireForMare(d, mare);
        // Closing the stallion list returns to the mares and does not end the dialogue.
        if (sire == kNoSire) continue;
        // The only place where the dialogue books a mating, reached only after the refusal test
        // and the player's yes.
        recordChosenMating(d.mode, d.farm, mare, sire);
        if (plat::hasBackend()) {
            // The headless runs follow the player's matings.
            char line[64];
            formatString(line, sizeof line, "mating mare %u sire %u", mare, sire);
            plat::backend().log(line);
        }
        waitInputOrTenths(3, choiceScreen());
        drawStatusHeader();
        return true;
    }
}

}  // namespace

// Runs the dialogue for both modes until no mare is open or the player ends it. Any mode other
// than the trip is treated as the choice at home; a trip without a valid farm returns at once.
void chooseSireForMare(std::uint32_t mode, std::uint32_t farm) {
    if (!hasChoiceScreen()) return;
    MatingDialogue d;
    d.mode = mode == kMatingTrip ? kMatingTrip : kMatingAtHome;
    if (d.mode == kMatingTrip) {
        if (!isValidBreederId(farm)) return;
        d.farm = farm;
    }
    // The list is built once and keeps booked mares, so a mare's position stays the same through
    // the whole visit and marePosition remains valid.
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!isMareSlotEmpty(m) && !isMareRetired(m) && isPlayerFarmMare(m) && mareAge(m) < 15) {
            d.mares.push_back(static_cast<std::uint16_t>(m));
        }
    }
    d.mares.push_back(static_cast<std::uint16_t>(kNoMare));
    recountSireBookings();
    // The introduction is given on the first pass at home only. A trip starts directly with the
    // mares, since offerMatingTrip has already made sure that one is open.
    for (bool first = true;; first = false) {
        if (first) {
            if (d.mode == kMatingAtHome && !introduceMatingChoice()) return;
        } else if (!checkOpenMaresLeft()) {
            return;
        }
        // A booking leads to the next pass. Closing the mare list ends the choice at home, but
        // abroad the player is asked first, and a no brings the list back.
        if (pickMareForMating(d)) continue;
        if (d.mode == kMatingAtHome) return;
        if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::AskEndMatings).c_str(), choiceScreen()) != 0)
            return;
    }
}

// --- The trip abroad ------------------------------------------------------------------------------

namespace {

bool askMatingTrip(std::uint32_t farm) {
    // The later invitations stand three message numbers after the first ones, so the invitation,
    // the regions and the question must keep that distance in the message table.
    const std::uint32_t k = isEventDone(kFlagMatingTripInvited) != 0 ? 3 : 0;
    // Set before the answer is known: a declined first invitation counts as well, and the next one
    // uses the later wording.
    setEventDone(kFlagMatingTripInvited, 1);
    setMessageBreeder(farm, 0);
    openMessageWindow(currentSecretaryPortrait(), nullptr, choiceScreen());
    printMessage(messageText(msg::AbroadMatingInvite + k).c_str(), ClearFirst::Yes, WaitClick::Yes);
    printMessage(formatMessage(msg::AbroadMatingRegions + k, breederRegionName(farm)).c_str(), ClearFirst::Yes,
                 WaitClick::Yes);
    const bool yes = askInMessageWindow(messageText(msg::AskGoAbroadMating + k).c_str(), ClearFirst::Yes) != 0;
    if (!yes) printMessage(messageText(msg::AbroadMatingDeclined).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
    return yes;
}

// Carries out an accepted trip: the home screen gives way to the farm visit, the ordinary sire
// choice runs in trip mode, and home is opened again. chooseSireForMare returns only when the
// player has finished, so the farewell and the closing can follow it directly.
void runMatingTrip(std::uint32_t farm) {
    FarmVisitWindow* window = constructFarmVisitWindow();
    setMessageBreeder(kPlayerFarm, 0);
    // Region 8 gets the word for a journey to America, every other region the one for Europe.
    const char* journey = breederRegion(farm) == 8 ? "渡米"_sj.c_str() : "渡欧"_sj.c_str();
    showMessageOnce(currentSecretaryPortrait(), formatMessage(msg::AbroadMatingJourney, journey).c_str(),
                    choiceScreen());
    closeHomeScreen(0);
    openFarmVisit(*window, farm);
    openMessageWindow(breederFaceId(farm), nullptr, choiceScreen());
    printMessage(messageText(msg::AbroadMatingWelcome).c_str(), ClearFirst::Yes, WaitClick::Yes);
    sayWithFace(currentSecretaryPortrait(), messageText(msg::AbroadMatingPick).c_str(), ClearFirst::Yes,
                WaitClick::Yes);
    closeMessageWindow();
    chooseSireForMare(kMatingTrip, farm);
    showMessageOnce(currentSecretaryPortrait(), messageText(msg::AbroadMatingDone).c_str(), choiceScreen());
    closeFarmVisit(*window);
    openHomeScreen(3);
    // The visit window is needed until the farm is closed, and it is destroyed last, after home is
    // back.
    destroyFarmVisitWindow(window);
}

}  // namespace

void offerMatingTrip() {
    if (!hasChoiceScreen()) return;
    std::vector<std::uint16_t> open(kMareCount + 1);
    const std::uint32_t n = countOpenPlayerMares(open.data(), static_cast<std::uint32_t>(open.size()));
    if (n == 0) {
        managerSays(msg::NoMaresForAbroad);
        return;
    }
    // The money is judged for all open mares together, not for one. The refusal is worded
    // differently when the farm has sires of its own.
    if (!canAffordPolicy(n)) {
        managerSays(playerFarmHasSires() ? msg::NoFundsForAbroadWithSires : msg::NoFundsForAbroad);
        return;
    }
    const std::uint32_t farm = chooseTripFarm();
    // A result that is not a foreign farm means no invitation this year, and the player hears
    // nothing. The farm test stands first so that the question is never asked without a farm to
    // name.
    if (isForeignBreeder(farm) && askMatingTrip(farm)) runMatingTrip(farm);
}

}  // namespace qv
