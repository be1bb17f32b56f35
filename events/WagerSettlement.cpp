// The wager an owner made with the player before a race, settled after it: the owner
// concedes or gloats, and when the player's horse came home ahead he pays with a piece of
// breeding or racing information the player picks from a menu. The information only names a
// foal, a mare, a trainer or a trait of a line; it changes nothing in the world.
#include <algorithm>
#include <array>
#include <vector>

#include "MessageIds.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "events/RaceDayEvents.h"
#include "events/RaceDayTalk.h"
#include "events/Scenes.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "race/rules/LastRaceResult.h"
#include "raceday/world/RaceCard.h"
#include "ui/ChoiceList.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

// Settles a wager from the finishing order of the last race: the owner's friendship grows either
// way, and a win for the player also earns a piece of information. For that, a subject is drawn at
// random for the foal, mare and trainer kinds before anything is shown, and the menu is built from
// the kinds whose subject turned out valid. The pick is turned back into a kind, whose text is
// made by filling the message slots first and then reading the message. Candidate lists carry an
// end mark that doubles as the result when nothing qualifies.
constexpr FindFlags kJapaneseFarms = 0x80000000u;
constexpr std::uint32_t kRumouredFoalAbility = 60;
constexpr std::uint32_t kOwnerMareAbility = 60;
constexpr std::uint32_t kTrainerSkillToIntroduce = 5;
// A mare of this age still counts for part of the year; see isMareOfBreedingAge.
constexpr std::uint32_t kLastBreedingAge = 14;
constexpr std::uint32_t kVisibleRows = 10;
constexpr std::uint32_t kWonFriendship = 5;
constexpr std::uint32_t kLostFriendship = 2;

// One of the finder's list drawn uniformly; with no candidate the list holds only its end mark.
std::uint32_t drawFrom(const std::vector<std::uint16_t>& list, std::uint32_t count) { return list[randomBelow(count)]; }

std::uint32_t isRumouredFoal(std::uint32_t foal) {
    // Foals that have an owner or stand on the player's farm are left out, so the rumour is about
    // one the player could not know as his own.
    return ponyAbility(foal) >= kRumouredFoalAbility && !hasPonyOwner(foal) && !isPlayerFarm(ponyFarm(foal)) ? 1 : 0;
}
std::uint32_t isPlayersFoalAtHome(std::uint32_t foal) {
    // Both tests are needed: a foal of the player's standing elsewhere does not count, nor does
    // another owner's foal on his farm.
    return isPlayerFarm(ponyFarm(foal)) && isPlayerOwner(ponyOwner(foal)) ? 1 : 0;
}
std::uint32_t isAbleBreedingMare(std::uint32_t mare) {
    return mareAbility(mare) >= kOwnerMareAbility && isMareOfBreedingAge(mare) ? 1 : 0;
}
std::uint32_t isBreedingMare(std::uint32_t mare) { return isMareOfBreedingAge(mare) ? 1 : 0; }

std::uint32_t pickPony(FinderFilter filter) {
    std::vector<std::uint16_t> list(kPonyCount + 1);
    // drawFrom takes the list by reference, so the finder has filled it before an entry is read.
    // The one extra entry is room for the end mark.
    return drawFrom(list, findPonies(kJapaneseFarms, filter, list.data()));
}
std::uint32_t pickMareAt(std::uint32_t farm, FinderFilter filter) {
    std::vector<std::uint16_t> list(kMareCount + 1);
    return drawFrom(list, findFarmMares(kJapaneseFarms, farm, filter, list.data()));
}
// Without a farm the player gets neither of the two mare subjects, and the kinds that rest on his
// own mare drop out of the menu with them.
bool playerHasFarm() { return isValidBreederId(ownerFarm(kPlayerOwnerId)); }

// The trait messages of a line tried in a random order; the first the line has speaks.
struct LineTrait {
    // A plain function pointer, which the lambdas in the tables convert to because they capture
    // nothing.
    bool (*has)(std::uint32_t line);
    MessageNumber message;
};
template <std::size_t N>
MessageNumber firstTraitMessage(std::uint32_t line, const std::array<LineTrait, N>& traits, MessageNumber none) {
    // The indices are shuffled and the constant table stays as it is. A line with both an early
    // growth bias and the travel flag can therefore speak of either, depending on which index
    // comes first.
    std::array<std::uint32_t, N> order{};
    for (std::uint32_t i = 0; i < N; ++i) order[i] = i;
    shuffleIds32(order.data(), N, 10);
    for (const std::uint32_t i : order) {
        if (traits[i].has(line)) return traits[i].message;
    }
    return none;
}

// clang-format off
const std::array<LineTrait, 8> kInbreedingTraits = {{
    {[](std::uint32_t l) { return bloodLineSpeedStaminaBias(l) == 1; }, msg::WagerInbreedingSpeedLine},
    {[](std::uint32_t l) { return bloodLineSpeedStaminaBias(l) == 2; }, msg::WagerInbreedingStaminaLine},
    {[](std::uint32_t l) { return bloodLineGrowthBias(l) == 1; }, msg::WagerInbreedingEarlyLine},
    {[](std::uint32_t l) { return bloodLineGrowthBias(l) == 2; }, msg::WagerInbreedingLateLine},
    {[](std::uint32_t l) { return bloodLineTemperFlag(l) != 0; }, msg::WagerInbreedingTemperLine},
    {[](std::uint32_t l) { return bloodLineFinishKickFlag(l) != 0; }, msg::WagerInbreedingFinishKickLine},
    {[](std::uint32_t l) { return bloodLineTravelFlag(l) != 0; }, msg::WagerInbreedingTravelLine},
    {[](std::uint32_t l) { return bloodLineEarlySpeedFlag(l) != 0; }, msg::WagerInbreedingEarlySpeedLine},
}};
// The two bias entries exclude each other, so a line has at most three of these four traits.
const std::array<LineTrait, 4> kLineTraits = {{
    {[](std::uint32_t l) { return bloodLineFlagB(l) != 0; }, msg::WagerLineTraitGrit},
    {[](std::uint32_t l) { return bloodLineSpeedStaminaBias(l) == 1; }, msg::WagerLineTraitSprinter},
    {[](std::uint32_t l) { return bloodLineSpeedStaminaBias(l) == 2; }, msg::WagerLineTraitStayer},
    {[](std::uint32_t l) { return bloodLineFlagA(l) != 0; }, msg::WagerLineTraitPassedOn},
}};
// clang-format on

// The owner's words for the information of the kind, with its slots set.
std::string informationText(std::uint32_t kind, const OwnerInformationSubjects& s) {
    // In each case that names a subject the slot is set before the text is read. The subject must
    // be valid, which the menu ensures by offering only kinds that passed its test.
    switch (kind) {
        case kRumouredFoalInfo:
            setMessageFoal(s.rumouredFoal, 0);
            setMessageBreeder(ponyFarm(s.rumouredFoal), 0);
            return messageText(msg::WagerRumouredFoal);
        case kPlayerFoalInfo: setMessageFoal(s.playerFoal, 0); return messageText(msg::WagerPlayersFoal);
        case kOwnerMareInfo:
            setMessageBroodmare(s.ownerMare, 0);
            setMessageBreeder(mareFarm(s.ownerMare), 0);
            return messageText(msg::WagerOwnersMare);
        case kPlayerMareInfo: setMessageBroodmare(s.playerMare, 0); return messageText(msg::WagerPlayersMare);
        case kTrainerIntroduction: setMessageTrainer(s.trainer, 0); return messageText(msg::WagerTrainerIntroduction);
        // The braces give the partner a scope of its own, since a jump to a later case may not
        // pass over its initialisation. The partner is drawn only once this kind has been picked,
        // so the menu can offer it without knowing whether one exists.
        case kNickInfo: {
            setMessageBroodmare(s.playerMare, 0);
            const std::uint32_t partner = pickNickLine(mareBloodLine(s.playerMare));
            if (partner == kNoBloodLine) return messageText(msg::WagerNoNickPartner);
            return formatMessage(msg::WagerNickPartner, bloodLineName(partner));
        }
        case kInbreedingInfo:
            setMessageBroodmare(s.playerMare, 0);
            return messageText(inbreedingAdviceMessage(mareBloodLine(s.playerMare)));
        case kLineTraitInfo:
            setMessageBroodmare(s.playerMare, 0);
            return messageText(lineTraitMessage(mareBloodLine(s.playerMare)));
        default: return messageText(msg::WagerOtherInformation);
    }
}

// The menu's text of each kind; three carry a name and are built before the menu opens.
struct MenuTexts {
    // One buffer for each kind that carries a name, so that building one entry does not overwrite
    // another. The caller owns them and must keep them until the menu has closed.
    char playerFoal[128];
    char ownerMare[128];
    char playerMare[128];
};
const char* wagerMenuText(std::uint32_t kind, MenuTexts& texts, std::uint32_t owner) {
    switch (kind) {
        case kRumouredFoalInfo: return "噂の幼駒について"_sj;
        case kPlayerFoalInfo: return formatString(texts.playerFoal, "%sの幼駒について"_sj, playerFullName());
        case kOwnerMareInfo: return formatString(texts.ownerMare, "%s氏の繁殖牝馬について"_sj, ownerPersonName(owner));
        case kPlayerMareInfo: return formatString(texts.playerMare, "%sの繁殖牝馬について"_sj, playerFullName());
        case kTrainerIntroduction: return "調教師の紹介"_sj;
        case kNickInfo: return "ニックスについて"_sj;
        case kInbreedingInfo: return "インブリードについて"_sj;
        case kLineTraitInfo: return "系統固有の特性について"_sj;
        default: return "その他の情報"_sj;
    }
}

}  // namespace

bool isMareOfBreedingAge(std::uint32_t mare) {
    const std::uint32_t age = mareAge(mare);
    // A mare of 13 counts all year. One of 14 counts up to month 6, which is July as months start
    // at 0, and no longer from August; one of 15 never does.
    if (age < kLastBreedingAge) return true;
    // At the last age the spring counts, the late summer and autumn do not; the months between
    // follow the spring.
    return age == kLastBreedingAge && currentMonth() < 7;
}

std::uint32_t pickRumouredFoal() { return pickPony(isRumouredFoal); }
std::uint32_t pickPlayerFoal() { return pickPony(isPlayersFoalAtHome); }

std::uint32_t pickOwnerFarmMare(std::uint32_t owner) {
    const std::uint32_t farm = ownerFarm(owner);
    // Both farms are required, the player's as well as the owner's, even though the mare is drawn
    // from the owner's farm alone.
    if (!playerHasFarm() || !isValidBreederId(farm)) return kNoMare;
    return pickMareAt(farm, isAbleBreedingMare);
}

std::uint32_t pickPlayerMare() {
    if (!playerHasFarm()) return kNoMare;
    return pickMareAt(ownerFarm(kPlayerOwnerId), isBreedingMare);
}

std::uint32_t pickTrainerToIntroduce(std::uint32_t owner) {
    std::vector<std::uint16_t> horses(kHorseIdCount + 1);
    const std::uint32_t n = findOwnerHorsesByFlags(kHomeRegionHorses, owner, horses.data());
    std::vector<std::uint16_t> trainers;
    for (std::uint32_t i = 0; i < n; ++i) trainers.push_back(static_cast<std::uint16_t>(horseTrainer(horses[i])));
    // Sorted first because unique removes only neighbouring duplicates. With the list reduced to
    // distinct trainers, one who has five of the owner's horses is as likely to be drawn as one
    // who has a single horse.
    std::sort(trainers.begin(), trainers.end());
    trainers.erase(std::unique(trainers.begin(), trainers.end()), trainers.end());
    std::vector<std::uint16_t> candidates;
    for (const std::uint16_t t : trainers) {
        // Only trainers the player has no trust with yet are worth introducing, and they need a
        // skill of 5 or more.
        if (isValidTrainerId(t) && trainerTrust(t) == 0 && trainerSkill(t) >= kTrainerSkillToIntroduce) {
            candidates.push_back(t);
        }
    }
    const auto count = static_cast<std::uint32_t>(candidates.size());
    // The mark is added after the count was taken, so it cannot be drawn while there are
    // candidates. With none it is the sole entry, and the list is not empty when drawFrom reads
    // it.
    candidates.push_back(static_cast<std::uint16_t>(kNoTrainer));
    return drawFrom(candidates, count);
}

std::uint32_t pickNickLine(std::uint32_t line) {
    std::vector<std::uint16_t> partners;
    for (std::uint32_t k = 0; k < kBloodLineCount; ++k) {
        // The line itself is skipped, so a nick always names a different line.
        if (k != line && hasBloodLineNick(line, k)) partners.push_back(static_cast<std::uint16_t>(k));
    }
    const auto count = static_cast<std::uint32_t>(partners.size());
    partners.push_back(static_cast<std::uint16_t>(kNoBloodLine));
    return drawFrom(partners, count);
}

MessageNumber inbreedingAdviceMessage(std::uint32_t line) {
    // One time in ten the advice is general and the line's traits are not looked at.
    if (chancePercent(10)) return msg::WagerInbreedingInModeration;
    return firstTraitMessage(line, kInbreedingTraits, msg::WagerInbreedingPlainLine);
}

MessageNumber lineTraitMessage(std::uint32_t line) {
    return firstTraitMessage(line, kLineTraits, msg::WagerLineTraitNone);
}

bool finishedAhead(std::uint32_t a, std::uint32_t b) {
    // Walks from the winner down and stops at whichever of the two comes first: with b third and a
    // fifth it answers false at place 2. A horse missing from the result loses to one that is in
    // it, and if neither is there the answer is false.
    for (std::uint32_t place = 0; place < kMaxRunners; ++place) {
        const std::uint32_t horse = resultHorseAtPlace(place);
        if (horse == a) return true;
        if (horse == b) return false;
    }
    return false;
}

OwnerInformationSubjects drawOwnerInformationSubjects(std::uint32_t owner) {
    OwnerInformationSubjects s{};
    // The calls draw from the random generator, so their order is part of the outcome for a given
    // state of it.
    s.rumouredFoal = pickRumouredFoal();
    s.playerFoal = pickPlayerFoal();
    s.ownerMare = pickOwnerFarmMare(owner);
    s.playerMare = pickPlayerMare();
    s.trainer = pickTrainerToIntroduce(owner);
    return s;
}

OwnerInformationMenu ownerInformationMenu(const OwnerInformationSubjects& s) {
    // The position in this table is the number of the kind. Nicks, inbreeding and line traits all
    // speak of the player's mare and share her test. The last entry is always true, so the menu
    // has at least one kind.
    const bool offered[kOwnerInformationKinds] = {
        isValidPonyId(s.rumouredFoal), isValidPonyId(s.playerFoal), isValidMareId(s.ownerMare),
        isValidMareId(s.playerMare),   isValidTrainerId(s.trainer), isValidMareId(s.playerMare),
        isValidMareId(s.playerMare),   isValidMareId(s.playerMare), true};
    OwnerInformationMenu menu{};
    for (std::uint32_t kind = 0; kind < kOwnerInformationKinds; ++kind) {
        // Closes the gaps: with only the rumoured foal and the trainer valid, the kinds are 0, 4
        // and 8 and the count is 3.
        if (offered[kind]) menu.kinds[menu.count++] = kind;
    }
    return menu;
}

std::uint32_t chosenInformationKind(const OwnerInformationMenu& menu, int pick) {
    // A pick outside the menu, such as a negative one, becomes the last entry, the other
    // information that is always offered. With kinds 0, 4 and 8, pick 1 gives 4 and pick -1 gives
    // 8. The menu must not be empty.
    if (pick < 0 || static_cast<std::uint32_t>(pick) >= menu.count) return menu.kinds[menu.count - 1];
    return menu.kinds[pick];
}

void giveOwnerInformation(std::uint32_t owner) {
    const OwnerInformationSubjects subjects = drawOwnerInformationSubjects(owner);
    const OwnerInformationMenu menu = ownerInformationMenu(subjects);
    // Stays 0 when there is nothing to choose or no window to ask in, so the first kind offered is
    // told.
    int pick = 0;
    if (menu.count > 1 && canShowScenes()) {
        // Lives in the same block as the call to askChoice, because the items point into these
        // buffers.
        MenuTexts texts{};
        const char* items[kOwnerInformationKinds] = {};
        for (std::uint32_t i = 0; i < menu.count; ++i) items[i] = wagerMenuText(menu.kinds[i], texts, owner);
        pick = askChoice(menu.count, items, 0, sceneWindow(), 0, kVisibleRows, 0);
    }
    setMessageOwner(owner, 0);
    // Kept in a local so that the pointer handed to openText stays valid during the call.
    const std::string text = informationText(chosenInformationKind(menu, pick), subjects);
    RaceDayTalk talk(kKeepMusic);
    talk.openText(ownerFaceId(owner), text.c_str());
    talk.print(msg::WagerInformationClosing);
}

int settleWager() {
    const RivalPledge wager = rivalPledge();
    const std::uint32_t owner = wager.rivalOwner;
    setMessageOwner(owner, 0);
    // Slot 0 holds the owner's horse and slot 1 the player's; the messages below rely on this
    // order.
    setMessageHorse(wager.rivalHorse, 0);
    setMessageHorse(wager.playersHorse, 1);
    if (finishedAhead(wager.playersHorse, wager.rivalHorse)) {
        showOnce(ownerFaceId(owner), msg::WagerWon);
        addOwnerFriendship(owner, kWonFriendship);
        giveOwnerInformation(owner);
    } else {
        showOnce(ownerFaceId(owner), msg::WagerLost);
        addOwnerFriendship(owner, kLostFriendship);
    }
    return 0;
}

}  // namespace qv
