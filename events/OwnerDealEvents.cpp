// The week's events after the entries, second part (row 2, columns 19-30): the rival owners'
// dealings with the player (a tip after a win, an offer for a foal, a paid cover by one of his
// stallions), the club's climb in the owners' fame ranking, the player's birthday, and the
// remarks on the player's foals and champions.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "breeding/rules/MatingTests.h"
#include "engine/Random.h"
#include "engine/SoundManager.h"
#include "events/EventHandlers.h"
#include "events/EventParams.h"
#include "events/Scenes.h"
#include "events/StoryScenes.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/InputWaits.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/FoalSlots.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// These are conditions and actions for the week's owner deals, club ranking, birthday and foal or
// champion remarks, paired by position in the tables that ownerDealHandlers returns. A condition
// draws its chance, tests week, fame and horses, and may leave the owner, foal, horse or race it
// found in the event parameters, which its action then reads back. Searches go through finders
// that report their pick in a lastFound variable, so it has to be read before another search of
// that kind. Filters take only an id, so their other inputs (fameCeiling, coverMare,
// guestThreshold) are file variables that must be set before the search starts. Effects such as
// money, friendship or ownership sit outside the scenes, which are skipped when canShowScenes is
// false.
constexpr FindFlags kPersonalOwners = 1u << 25;
constexpr FindFlags kNotThePlayer = 1u << 23;
constexpr FindFlags kNotTheClub = 1u << 22;
constexpr FindFlags kNotPlayersFarm = 1u << 18;
constexpr FindFlags kPlanRacesOfTips = 0x88000000u;
constexpr std::uint32_t kTitleOfTheYear = 0;

FaceKey managerFace() { return breederFaceId(kPlayerFarm); }
FaceKey clubFace() { return ownerFaceId(kClubOwnerId); }

// The frame of the week's conversations: their music, the window with the secretary, and her
// call before her first words on the office's base.
class DealScene {
public:
    // The member music_ is constructed before this body runs and destroyed after the destructor's
    // body, so the music starts before the window opens and ends after it has closed.
    explicit DealScene(MessageNumber first) {
        opensWith(secretaryFace(), first);
        if (shownHomeBase() == 0) playSecretarySound();
    }
    ~DealScene() { closeMessageWindow(); }
    DealScene(const DealScene&) = delete;
    DealScene& operator=(const DealScene&) = delete;

private:
    SceneMusic music_;
};

// The ids of a finder's list with a key each, sorted by the key (stable).
std::vector<std::uint16_t> sortedBy(const std::uint16_t* ids, std::uint32_t count, std::uint32_t (*key)(std::uint32_t),
                                    bool largestFirst) {
    // The finder's array is copied and left in its own order. Ids with equal keys keep the order
    // the finder gave them, so the same list always sorts the same way.
    std::vector<std::uint16_t> out(ids, ids + count);
    std::stable_sort(out.begin(), out.end(), [&](std::uint16_t a, std::uint16_t b) {
        return largestFirst ? key(a) > key(b) : key(a) < key(b);
    });
    return out;
}
// Picks at random among the n ablest foals, or among the whole list when it is shorter: with n =
// 20 and 12 foals the draw is below 12. An empty list gives kNoPony before the random draw, so
// callers must test the result.
std::uint32_t oneOfTheBest(const std::uint16_t* ids, std::uint32_t count, std::uint32_t n) {
    const std::vector<std::uint16_t> best = sortedBy(ids, count, ponyAbility, true);
    if (best.empty()) return kNoPony;
    return best[randomBelow(std::min<std::uint32_t>(n, static_cast<std::uint32_t>(best.size())))];
}

// --- The rival owners ----------------------------------------------------------------------------

std::uint32_t fameCeiling = 0;
// A score of 0 rejects the owner. The added 1 keeps a friend with fame 0 eligible. Among the
// owners below the ceiling the most famous scores highest.
std::uint32_t friendlyRivalScore(std::uint32_t owner) {
    return ownerFriendship(owner) != 0 && ownerFame(owner) < fameCeiling ? ownerFame(owner) + 1 : 0;
}
std::uint32_t abilityScore(std::uint32_t pony) { return ponyAbility(pony) + 1; }
// A foal without an owner passes as well, since only the player and the club are excluded.
std::uint32_t isFoalOfNeither(std::uint32_t pony) {
    return ponyOwner(pony) != kPlayerOwnerId && ponyOwner(pony) != kClubOwnerId ? 1 : 0;
}
std::uint32_t isFoalWithoutOwner(std::uint32_t pony) {
    return isValidOwnerId(ponyOwner(pony)) ? 0 : ponyAbility(pony) + 1;
}
std::uint32_t isYoungMare(std::uint32_t mare) { return mareAge(mare) < 14 ? 1 : 0; }
// Mares of 14 or more score 0 and drop out; the dearest of the younger ones scores highest. The
// age limit matches isYoungMare, by which isCoverOwner counts the mares, so an owner accepted
// there has a mare to offer here.
std::uint32_t youngMarePrice(std::uint32_t mare) { return mareAge(mare) < 14 ? marePrice(mare) + 1 : 0; }

std::uint32_t coverMare = kNoMare;
// Scores a stallion for the mare in coverMare, which must be set before the search. The same blood
// line or an inbreeding value above 2500 rules him out, while exactly 2500 still passes; of the
// rest the highest fee wins.
std::uint32_t coverSireScore(std::uint32_t sire) {
    if (sireBloodLine(sire) == mareBloodLine(coverMare) || maxInbreeding(coverMare, sire) > 2500) return 0;
    return sireFee(sire) + 1;
}
// An owner qualifies when he is a friend below the fame ceiling and his farm has at least five
// mares under 14. Every qualifying owner scores 1, so the choice among them is a tie and not a
// ranking. The mares go into a buffer of its own because this runs inside the search for owners.
std::uint32_t isCoverOwner(std::uint32_t owner) {
    if (ownerFriendship(owner) == 0 || ownerFame(owner) >= fameCeiling) return 0;
    const std::uint32_t farm = ownerFarm(owner);
    if (!isValidBreederId(farm)) return 0;
    std::vector<std::uint16_t> mares(kMareCount + 1);
    return findFarmMares(0, farm, isYoungMare, mares.data()) >= 5 ? 1 : 0;
}

// The ceiling lies 2000 below the player's fame: at 4500 only owners below 2500 qualify. The test
// before the subtraction prevents unsigned wraparound; at 2000 or less the ceiling is 0 and no
// owner can be below it.
void setFameCeiling() {
    const std::uint32_t fame = ownerFame(kPlayerOwnerId);
    fameCeiling = fame > 2000 ? fame - 2000 : 0;
}
// The ceiling is refreshed on each search because the filters read it and the player's fame
// changes over time. The result is kNoOwner when nobody passes the filter.
std::uint32_t findOwnerBy(FinderFilter filter) {
    setFameCeiling();
    std::vector<std::uint16_t> owners(kOwnerCount + 1);
    findOwners(kHomeRegionPeople | kPersonalOwners | kNotThePlayer | kKeepBestPick, filter, owners.data());
    return isValidOwnerId(lastFoundOwner) ? lastFoundOwner : kNoOwner;
}

std::uint32_t countPlayersFoals() {
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    return findOwnerPoniesByFlags(0, kPlayerOwnerId, ponies.data());
}

// On success this leaves the winner, the owner and the race in the event parameters for
// ownerTipsFoal, which trusts them without choosing again. The chance is drawn before the other
// tests, so reordering them would change the sequence of random numbers.
bool isTipDue() {
    if (chancePercent(50) == 0) return false;
    std::vector<RaceKey> races(2048);
    const std::uint32_t n = findPlanRacesByFlags(kPlanRacesOfTips, races.data());
    const std::uint32_t now = currentMonth() * 4 + currentWeek();
    for (std::uint32_t i = 0; i < n; ++i) {
        const RaceKey key = races[i];
        // Weeks are numbered month x 4 + week, so the turn of a month needs no special case: a
        // race in month 4, week 3 is 19, and 19 + 1 equals month 5, week 0. The year is not part
        // of the number, so in month 0, week 0 no race matches.
        if (key.month() * 4 + key.week() + 1 != now) continue;
        const std::uint32_t winner = resultHorseAt(key, 0, 0);
        // The first race in the list that ran last week decides alone: if its winner is not the
        // player's, later races are not looked at.
        if (!isValidHorseId(winner) || !isPlayersHorse(winner)) return false;
        const std::uint32_t owner = findOwnerBy(friendlyRivalScore);
        if (!isValidOwnerId(owner)) return false;
        setEventStateWord(winner, 0);
        setEventOwnerParam(owner, 0);
        setEventRaceParam(raceOfKey(key), 0);
        return true;
    }
    return false;
}

// The offer needs month 3, week 0, a fame of 4000, a friendly owner below the ceiling and eight
// foals of the player. Only the owner is stored; ownerBuysFoal chooses the foal when it runs.
bool isFoalOfferDue() {
    if (chancePercent(50) == 0 || !isWeek(3, 0) || ownerFame(kPlayerOwnerId) < 4000) return false;
    const std::uint32_t owner = findOwnerBy(friendlyRivalScore);
    if (!isValidOwnerId(owner) || countPlayersFoals() < 8) return false;
    setEventOwnerParam(owner, 0);
    return true;
}

// Asks for two stallions on the player's farm but does not test them against a mare. That match is
// made in ownerBooksCover, which can still end without a booking.
bool isCoverOfferDue() {
    if (chancePercent(50) == 0 || !isWeek(3, 0) || ownerFame(kPlayerOwnerId) < 6000) return false;
    std::vector<std::uint16_t> sires(kSireCount + 1);
    if (findFarmSiresByFlags(0, kPlayerFarm, sires.data()) < 2) return false;
    const std::uint32_t owner = findOwnerBy(isCoverOwner);
    if (!isValidOwnerId(owner)) return false;
    setEventOwnerParam(owner, 0);
    return true;
}

// The player's fame decides which foal is named. From 8000 it is his own best if he has at least
// three, else one of the three best belonging to neither him nor the club; from 5000 the best
// without an owner; below that one of the twenty best on the Japanese farms. A fame of 8000 with
// two foals of his own therefore takes the second route.
std::uint32_t pickTipFoal() {
    const std::uint32_t fame = ownerFame(kPlayerOwnerId);
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    if (fame >= 8000) {
        if (findOwnerPonies(kKeepBestPick, kPlayerOwnerId, abilityScore, ponies.data()) >= 3) return lastFoundPony;
        const std::uint32_t n = findPonies(kJapaneseFarms, isFoalOfNeither, ponies.data());
        return oneOfTheBest(ponies.data(), n, 3);
    }
    if (fame >= 5000) {
        findPonies(kJapaneseFarms | kKeepBestPick, isFoalWithoutOwner, ponies.data());
        return isValidPonyId(lastFoundPony) ? lastFoundPony : kNoPony;
    }
    const std::uint32_t n = findPoniesByFlags(kJapaneseFarms, ponies.data());
    return oneOfTheBest(ponies.data(), n, 20);
}

// The foal is chosen before anything is shown, so when none is found the event ends without a
// scene and without the gain in friendship.
int ownerTipsFoal() {
    const std::uint32_t foal = pickTipFoal();
    if (!isValidPonyId(foal)) return 1;
    const std::uint32_t owner = eventOwnerParam(0);
    if (canShowScenes()) {
        const DealScene scene(msg::OwnerDealVisitor);
        setMessageOwner(owner, 0);
        setMessageHorse(eventStateWord(0), 0);
        setMessageRace(eventRaceParam(0), 0);
        says(ownerFaceId(owner), msg::OwnerTipPraisesWin);
        setMessageFoal(foal, 0);
        setMessageBreeder(ponyFarm(foal), 0);
        printed(msg::OwnerTipFoal);
        says(secretaryFace(), msg::OwnerTipThanks);
        says(ownerFaceId(owner), msg::OwnerTipGoodHorsesGoodOwners);
    }
    addOwnerFriendship(owner, 10);
    return 1;
}

int ownerBuysFoal() {
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    const std::uint32_t n = findOwnerPoniesByFlags(0, kPlayerOwnerId, ponies.data());
    if (n == 0) return 0;
    const std::vector<std::uint16_t> weakestFirst = sortedBy(ponies.data(), n, ponyAbility, false);
    // The list runs from weakest to strongest and the draw leaves out its last two places, so the
    // two ablest foals are not asked for: with 8 foals the index is 0 to 5.
    const std::uint32_t foal = weakestFirst[randomBelow(n > 2 ? n - 2 : 0)];
    // The offer is three times the foal's price, so a price of 400 gives 1200. The same value is
    // shown in the question and paid on a sale.
    const std::uint32_t offer = 3 * ponyPrice(foal);
    const std::uint32_t owner = eventOwnerParam(0);
    if (!canShowScenes()) {
        // Nobody to say Yes: the offer is declined.
        addOwnerFriendship(owner, 3);
        return 0;
    }
    const FaceKey face = ownerFaceId(owner);
    const SceneMusic music;
    opensWith(secretaryFace(), msg::OwnerDealVisitor);
    setMessageOwner(owner, 0);
    says(face, msg::OwnerFoalOfferAsks);
    says(secretaryFace(), msg::OwnerFoalOfferWhichFoal);
    closeMessageWindow();
    bool sold = false;
    {
        // The card lives in a block of its own so that it is closed and destroyed before the
        // conversation goes on. The answer is kept in sold, which outlives the block.
        YoungHorseCardWindow card;
        card.openYoungHorseCard(foal, 0);
        setMessageFoal(foal, 0);
        showMessageOnce(face, formatMessage(msg::OwnerFoalOfferPrice, offer).c_str(), sceneWindow());
        sold = askYesNo(nullptr, 0, sceneWindow()) != 0;
        card.closeYoungHorseCard();
    }
    if (sold) {
        opensWith(face, msg::OwnerFoalOfferSold);
        says(secretaryFace(), msg::OwnerFoalOfferTakeCare);
        says(face, msg::OwnerFoalOfferGoodDeal);
        closeMessageWindow();
        // The foal's entry among the player's own foals is looked up and released while he still
        // owns it; only then is the new owner written. The status header is drawn after the
        // payment so that it is drawn from the new balance.
        releaseOwnFoal(findOwnFoal(foal));
        setPonyOwner(foal, owner);
        addOwnerFriendship(owner, 10);
        addPlayerMoney(offer);
        drawStatusHeader();
    } else {
        showMessageOnce(face, messageText(msg::OwnerFoalOfferRefused).c_str(), sceneWindow());
        addOwnerFriendship(owner, 3);
    }
    return 0;
}

// Books the cover without asking the player. The mare is chosen first, as the dearest under 14 on
// the owner's farm, because the stallion is judged against her. Without a mare or a suitable
// stallion it returns before any scene, payment or change.
int ownerBooksCover() {
    const std::uint32_t owner = eventOwnerParam(0);
    const std::uint32_t farm = ownerFarm(owner);
    std::vector<std::uint16_t> found(kMareCount + 1);
    findFarmMares(kKeepBestPick, farm, youngMarePrice, found.data());
    const std::uint32_t mare = lastFoundMare;
    if (!isValidMareId(mare)) return 0;
    // This has to precede the search for sires, since coverSireScore reads the mare from here.
    coverMare = mare;
    findFarmSires(kKeepBestPick, kPlayerFarm, coverSireScore, found.data());
    const std::uint32_t sire = lastFoundSire;
    if (!isValidSireId(sire)) return 0;
    const std::uint32_t payment = 3 * sireFee(sire);
    if (canShowScenes()) {
        const FaceKey face = ownerFaceId(owner);
        const SceneMusic music;
        opensWith(secretaryFace(), msg::OwnerDealVisitor);
        setMessageOwner(owner, 0);
        setMessageBreeder(farm, 0);
        says(face, msg::OwnerCoverOfferAsks);
        setMessageBroodmare(mare, 0);
        printed(msg::OwnerCoverOfferMare);
        closeMessageWindow();
        // The mare's mating and pregnancy are cleared before her card opens, so it is opened on a
        // mare without a booking. The new values are written after the scene.
        clearMareMatingSire(mare);
        setMarePregnancy(mare, 0);
        showMareCard(mare, 0);
        opensWith(secretaryFace(), msg::OwnerCoverOfferWhichSire);
        setMessageStallion(sire, 0);
        saysText(face, formatMessage(msg::OwnerCoverOfferSireAndFee, payment).c_str());
        says(secretaryFace(), msg::OwnerCoverOfferArranged);
        says(face, msg::OwnerCoverOfferLooksForward);
        closeMessageWindow();
    }
    // Booking, friendship and payment lie outside the scene, so they also take place when nothing
    // can be shown. This differs from the foal offer, which counts as declined in that case.
    setMareMatingSire(mare, sire);
    setMarePregnancy(mare, 3);
    addOwnerFriendship(owner, 10);
    addPlayerMoney(payment);
    if (canShowScenes()) drawStatusHeader();
    return 0;
}

// --- The club's ranking ----------------------------------------------------------------------

constexpr std::array<EventId, 4> kClubRankFlags = {{{kFlagRow, 9}, {kFlagRow, 10}, {kFlagRow, 11}, {kFlagRow, 12}}};

// Tested twice a year, in week 0 of months 4 and 10, until the flag of the last step is set. That
// flag stands for rank 1, after which there is nothing left to announce.
bool isClubRankingDue() {
    return (isWeek(4, 0) || isWeek(10, 0)) && isClubFounded() && isEventDone(kClubRankFlags[3]) == 0;
}

// Each step owns four consecutive messages, so step 2 uses the numbers from ClubRankScenes + 8 to
// + 11. Their order is fixed: news with the club's rank, narration, the club owner's words, then
// the player's own rank.
void clubRankScene(std::uint32_t step, std::uint32_t rank) {
    const MessageNumber m = msg::ClubRankScenes + 4 * step;
    const SceneMusic music;
    opensWithText(secretaryFace(), formatMessage(m, rank).c_str());
    if (shownHomeBase() == 0) playSecretarySound();
    printed(m + 1);
    says(clubFace(), m + 2);
    saysText(secretaryFace(), formatMessage(m + 3, ownerFameRank(kPlayerOwnerId)).c_str());
    closeMessageWindow();
}

void clubTopRankScene() {
    const SceneMusic music;
    opensWith(secretaryFace(), msg::ClubTopRankNews);
    if (shownHomeBase() == 0) playSecretarySound();
    printed(msg::ClubTopRankOwnerArrives);
    says(clubFace(), msg::ClubTopRankOwnerAmazed);
    says(secretaryFace(), msg::ClubTopRankCongratulations);
    printed(msg::ClubTopRankOfficeCelebrates);
    says(clubFace(), msg::ClubTopRankOwnerPromise);
    saysText(secretaryFace(), formatMessage(msg::ClubTopRankPlayerRank, ownerFameRank(kPlayerOwnerId)).c_str());
    closeMessageWindow();
}

int clubRankingEvent() {
    const std::uint32_t rank = ownerFameRank(kClubOwnerId);
    // The highest step reached plays; it and every lower step are marked.
    static constexpr std::array<std::uint32_t, 4> kRanks = {30, 20, 10, 1};
    // The decrement inside the test lets an unsigned counter run from 3 down to 0. With rank 15,
    // steps 3 and 2 fail (15 > 1, 15 > 10) and step 1 plays because 15 <= 20; flags 0 and 1 are
    // then set, so the scene for rank 30 is not played afterwards.
    for (std::uint32_t step = 4; step-- > 0;) {
        if (isEventDone(kClubRankFlags[step]) != 0 || rank > kRanks[step]) continue;
        if (canShowScenes()) {
            if (step == 3) {
                clubTopRankScene();
            } else {
                clubRankScene(step, rank);
            }
        }
        for (std::uint32_t k = 0; k <= step; ++k) setEventDone(kClubRankFlags[k], 1);
        break;
    }
    return 0;
}

// --- The birthday ----------------------------------------------------------------------------

bool isBirthdayWeek() { return currentMonth() == playerBirthMonth() && currentWeek() == (playerBirthDay() + 1) / 8; }

// Scores a horse whose next race is a graded one in the current week, and gives 0 otherwise. It
// serves both as a filter for the finders and as a direct test in findClubRivalThisWeek.
std::uint32_t gradedRaceThisWeekScore(std::uint32_t h) {
    const auto key = horseNextRace(h);
    if (!isValidRaceKey(key)) return 0;
    const RaceId race = raceOfKey(key);
    // The year field of a horse's race key is compared with its age and not with the calendar
    // year, so a race planned for a later season does not count even when month and week agree.
    if (!raceGradeAtLeast(race, kGradeG3) || key.month() != currentMonth() || key.week() != currentWeek() ||
        key.year() != horseAge(h)) {
        return 0;
    }
    // The prize is shifted above the earnings, so the richer race wins and the earnings only
    // separate horses at the same prize level. A prize of 5000 with earnings of 1200 gives 500 x
    // 1,048,576 + 1200.
    return horseEffectiveClassEarnings(h) + (racePrize(race, 0) / 10) * (1u << 20);
}

std::uint32_t bredAtHomeGradedScore(std::uint32_t h) {
    return horseBreeder(h) == kPlayerFarm ? gradedRaceThisWeekScore(h) : 0;
}
std::uint32_t bredAtHomeWinnerScore(std::uint32_t h) {
    return horseBreeder(h) == kPlayerFarm && hasGradedWin(h) ? horseEffectiveClassEarnings(h) + 1 : 0;
}
std::uint32_t gradedWinnerScore(std::uint32_t h) { return hasGradedWin(h) ? horseEffectiveClassEarnings(h) + 1 : 0; }
std::uint32_t bredAtHomeFoalScore(std::uint32_t p) { return ponyBreeder(p) == kPlayerFarm ? ponyValue(p) + 1 : 0; }

// Hands back the finder's pick unchecked. When no horse passes the filter the id is not valid,
// which the greetings use to move on to their next case.
std::uint32_t bestHorseOf(std::uint32_t owner, FinderFilter filter) {
    std::vector<std::uint16_t> horses(kHorseIdCount + 1);
    findOwnerHorses(kHomeRegionHorses | kKeepBestPick, owner, filter, horses.data());
    return lastFoundHorse;
}

// The birthday's lines, spoken where there is a window.
void saysAtBirthday(FaceKey face, MessageNumber message) {
    if (canShowScenes()) says(face, message);
}

void farmBirthdayGreeting() {
    const FaceKey manager = managerFace();
    // The greeting takes the first case that applies: a home-bred horse in a graded race this
    // week, a home-bred graded winner, a home-bred foal, and last a general line. Both horse cases
    // return early so that only one line is spoken.
    std::uint32_t h = bestHorseOf(kPlayerOwnerId, bredAtHomeGradedScore);
    if (isValidHorseId(h)) {
        setMessageHorse(h, 0);
        setMessageRace(raceOfKey(horseNextRace(h)), 0);
        saysAtBirthday(manager, msg::BirthdayManagerHomeBredRunsThisWeek);
        return;
    }
    h = bestHorseOf(kPlayerOwnerId, bredAtHomeWinnerScore);
    if (isValidHorseId(h)) {
        setMessageHorse(h, 0);
        saysAtBirthday(manager, msg::BirthdayManagerHomeBredWinner);
        return;
    }
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    findOwnerPonies(kKeepBestPick, kPlayerOwnerId, bredAtHomeFoalScore, ponies.data());
    if (isValidPonyId(lastFoundPony)) {
        setMessageFoal(lastFoundPony, 0);
        saysAtBirthday(manager, msg::BirthdayManagerFoal);
    } else {
        saysAtBirthday(manager, msg::BirthdayManagerFarmCelebrates);
    }
}

// Goes through the 16 places of one race and returns the player's entrant with the highest
// earnings; on equal earnings the lower position stays. kNoHorse means he has no runner there.
std::uint32_t bestPlayerRunnerOfSlot(std::uint32_t slot) {
    std::uint32_t best = kNoHorse;
    for (std::uint32_t position = 0; position < 16; ++position) {
        const std::uint32_t h = weeklyEntrantAt(slot, position);
        if (!isValidHorseId(h) || !isPlayersHorse(h)) continue;
        if (!isValidHorseId(best) || horseEffectiveClassEarnings(h) > horseEffectiveClassEarnings(best)) best = h;
    }
    return best;
}

// Finds the club's best horse that meets a runner of the player in a graded race this week. The
// score is tested first because the slot is only looked up for a horse that runs this week. Equal
// scores keep the horse found first.
std::uint32_t findClubRivalThisWeek() {
    std::vector<std::uint16_t> horses(kHorseIdCount + 1);
    const std::uint32_t n = findOwnerHorses(kHomeRegionHorses, kClubOwnerId, nullptr, horses.data());
    std::uint32_t best = kNoHorse;
    std::uint32_t bestScore = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t score = gradedRaceThisWeekScore(horses[i]);
        if (score == 0) continue;
        const std::uint32_t slot = raceSlotThisWeek(horseNextRace(horses[i]));
        if (!isValidHorseId(bestPlayerRunnerOfSlot(slot))) continue;
        if (!isValidHorseId(best) || score > bestScore) {
            best = horses[i];
            bestScore = score;
        }
    }
    return best;
}

void clubBirthdayGreeting() {
    const FaceKey club = clubFace();
    std::uint32_t h = findClubRivalThisWeek();
    if (isValidHorseId(h)) {
        const auto key = horseNextRace(h);
        setMessageRace(raceOfKey(key), 0);
        setMessageHorse(h, 0);
        // The line names two horses: the club's in slot 0 and the player's best runner of the same
        // race in slot 1. findClubRivalThisWeek accepted the race only because such a runner
        // exists.
        setMessageHorse(bestPlayerRunnerOfSlot(raceSlotThisWeek(key)), 1);
        saysAtBirthday(club, msg::BirthdayClubRivalThisWeek);
        return;
    }
    h = bestHorseOf(kClubOwnerId, gradedRaceThisWeekScore);
    if (isValidHorseId(h)) {
        setMessageRace(raceOfKey(horseNextRace(h)), 0);
        setMessageHorse(h, 0);
        saysAtBirthday(club, msg::BirthdayClubRunsThisWeek);
        return;
    }
    h = bestHorseOf(kClubOwnerId, gradedWinnerScore);
    if (isValidHorseId(h)) {
        setMessageHorse(h, 0);
        saysAtBirthday(club, msg::BirthdayClubWinner);
    } else {
        saysAtBirthday(club, msg::BirthdayClubCelebrates);
    }
}

std::uint32_t guestThreshold = 0;
std::uint32_t jockeyGuest(std::uint32_t j) {
    return jockeyFriendship(j) >= guestThreshold ? jockeyFriendship(j) + 1 : 0;
}
// Trust counts a hundredfold, so the number of horses in the stable decides only between trainers
// of equal trust as long as it stays below 100: trust 8 with 12 horses gives 813, trust 9 with
// none gives 901.
std::uint32_t trainerGuest(std::uint32_t t) {
    if (trainerTrust(t) < guestThreshold) return 0;
    std::vector<std::uint16_t> horses(kHorseIdCount + 1);
    return trainerTrust(t) * 100 + findStableHorsesOfTrainer(0, t, horses.data()) + 1;
}
// Friendship is placed above the low 16 bits, so fame decides only between owners of equal
// friendship while it stays below 65,535.
std::uint32_t ownerGuest(std::uint32_t o) {
    return ownerFriendship(o) >= guestThreshold ? ownerFriendship(o) * 65536 + ownerFame(o) + 1 : 0;
}
std::uint32_t farmGuest(std::uint32_t b) { return breederRating(b) >= guestThreshold ? breederRating(b) + 1 : 0; }

void birthdayGuests() {
    const std::uint32_t fame = ownerFame(kPlayerOwnerId);
    // The more famous the player, the lower the bar for a guest: a fame of 5000 asks for 8, one of
    // 9000 only for 1. The value must be set before the four searches below, whose filters read
    // it.
    guestThreshold = fame >= 9000 ? 1 : fame >= 7000 ? 4 : fame >= 4000 ? 8 : fame >= 2000 ? 12 : 16;
    const std::uint32_t minimumStage = fame >= 2000 ? 1 : 2;
    std::vector<std::uint16_t> ids(kHorseIdCount + 1);
    std::array<std::uint32_t, 5> counts{};
    counts[0] = findJockeys(kHomeRegionPeople | kKeepBestPick, jockeyGuest, ids.data());
    // Each pick goes into its message slot straight after its search, and the return value is kept
    // as the number of guests of that kind.
    setMessageJockey(lastFoundJockey, 0);
    counts[1] = findTrainers(kHomeRegionPeople | kKeepBestPick, trainerGuest, ids.data());
    setMessageTrainer(lastFoundTrainer, 0);
    counts[2] = findOwners(kHomeRegionPeople | kNotThePlayer | kNotTheClub | kKeepBestPick, ownerGuest, ids.data());
    setMessageOwner(lastFoundOwner, 0);
    counts[3] = findBreeders(kJapaneseFarms | kNotPlayersFarm | kKeepBestPick, farmGuest, ids.data());
    setMessageBreeder(lastFoundBreeder, 0);
    std::vector<std::uint16_t> friends;
    for (std::uint32_t f = 0; f < kFriendCount; ++f) {
        // The club owner's entry among the friends is left out here, as the club is among the
        // owners above; he gives his own greeting in clubBirthdayGreeting.
        if (f != clubOwnerFriend() && friendStage(f) >= minimumStage) friends.push_back(static_cast<std::uint16_t>(f));
    }
    std::stable_sort(friends.begin(), friends.end(),
                     [](std::uint16_t a, std::uint16_t b) { return friendStage(a) > friendStage(b); });
    counts[4] = static_cast<std::uint32_t>(friends.size());
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        // With fewer than three friends the remaining slots get kFriendCount, one past the last
        // valid id, so that no name from an earlier message stays in them.
        setMessageFriend(slot < friends.size() ? friends[slot] : kFriendCount, slot);
    }
    std::uint32_t total = 0;
    for (std::uint32_t i = 0; i < counts.size(); ++i) {
        setMessageNumber(counts[i], i);
        total += counts[i];
    }
    saysAtBirthday(secretaryFace(), msg::BirthdayGuests);
    // Slot 0 held the number of jockeys for the line just spoken. The total may replace it only
    // now; set earlier, it would appear in their place.
    setMessageNumber(total, 0);
    if (canShowScenes()) printedText(formatMessage(msg::BirthdayGuestTotal, total).c_str());
}

// Without a window the greetings and the guests are still looked up: the finders' ties draw
// from the random generator.
int birthdayEvent() {
    const bool shown = canShowScenes();
    std::optional<SceneMusic> music;
    if (shown) {
        music.emplace();
        const std::uint32_t week = currentMonth() * 4 + currentWeek();
        // The number 29 is month 7, week 1, and 31 is month 7, week 3. In these weeks the other
        // secretary speaks first: she is made the current one just for her portrait and line, and
        // the player's own is restored before the main window opens.
        if (week >= 29 && week <= 31) {
            const std::uint32_t own = currentSecretary();
            setCurrentSecretary(own == 0 ? 1 : 0);
            showMessageOnce(currentSecretaryPortrait(), messageText(msg::BirthdaySummerSecretary).c_str(),
                            sceneWindow());
            setCurrentSecretary(own);
        }
        openMessageWindow(secretaryFace(), nullptr, sceneWindow());
        printed(isClubFounded() ? msg::BirthdayGreetingWithClub : msg::BirthdayGreeting);
    }
    // In the first two months of the first year the manager's greeting is left out; the guests are
    // still counted.
    if (!(currentYear() == 0 && currentMonth() <= 1)) farmBirthdayGreeting();
    if (isClubFounded()) clubBirthdayGreeting();
    birthdayGuests();
    if (shown) closeMessageWindow();
    return 0;
}

// --- The foals and the champions -------------------------------------------------------------

std::uint32_t playersFoalAbility(std::uint32_t p) { return ponyOwner(p) == kPlayerOwnerId ? ponyAbility(p) + 1 : 0; }
std::uint32_t playersFoalEarlySpeed(std::uint32_t p) {
    return ponyOwner(p) == kPlayerOwnerId ? ponyEarlySpeed(p) + 1 : 0;
}
std::uint32_t playersQuickFoal(std::uint32_t p) {
    return ponyOwner(p) == kPlayerOwnerId && ponyAbility(p) > 60 && ponyFinishKick(p) > 5 ? ponyAbility(p) + 1 : 0;
}

// Returns how many foals on the player's farm pass the filter and puts the best in *best. The
// filters used here also test the owner, since a foal standing on the farm need not belong to the
// player.
std::uint32_t homeFoals(FindFlags ages, FinderFilter filter, std::uint32_t* best) {
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    const std::uint32_t n = findFarmPonies(kJapaneseFarms | ages | kKeepBestPick, kPlayerFarm, filter, ponies.data());
    *best = lastFoundPony;
    return n;
}

bool isFoalRemarkDue() {
    if (!isWeek(4, 0)) return false;
    std::uint32_t best = kNoPony;
    // Needs five two-year-olds of the player and a best one of ability 60 or more. The search runs
    // first in the condition because it fills best for the two tests after it.
    if (homeFoals(kPoniesOfAgeTwo, playersFoalAbility, &best) < 5 || !isValidPonyId(best) || ponyAbility(best) < 60) {
        return false;
    }
    setEventPonyParam(best, 0);
    return true;
}
bool isAutumnMonth() { return currentMonth() >= 9 && currentMonth() <= 11; }
// Column 26 is the place of spotlightPick in the handler table (19 + 7). The report waits for that
// event's done bit and for a foal kept in eventFoal, and comes in week 1 of an autumn month,
// whereas the pick is made in week 0.
bool isSpotlightReportDue() {
    return isEventDone(kWeekAfterEntriesEvents, 26) != 0 && isValidPonyId(eventFoal()) && currentWeek() == 1 &&
           isAutumnMonth();
}
bool isSpotlightPickDue() {
    // A foal still held in eventFoal blocks a new pick, so there is one spotlight foal at a time.
    // spotlightReport frees the place.
    if (chancePercent(28) == 0 || isValidPonyId(eventFoal()) || currentWeek() != 0 || !isAutumnMonth()) return false;
    std::uint32_t best = kNoPony;
    if (homeFoals(kPoniesOfAgeOne, playersFoalEarlySpeed, &best) < 8) return false;
    setEventPonyParam(best, 0);
    return true;
}
// Writes the winner even when the answer is false because the horse is not the player's, and
// leaves it untouched when the race did not run last week. Callers should use it only after true.
bool wonLastWeek(RaceKey key, std::uint32_t* winner) {
    if (!ranLastWeek(key)) return false;
    *winner = resultHorseAt(key, 0, 0);
    return isValidHorseId(*winner) && isPlayersHorse(*winner);
}
bool isChampionRemarkADue() {
    std::uint32_t w = kNoHorse;
    if (currentSecretary() != 1 || !wonLastWeek(race_key::AutumnShield, &w) || !isMaleHorse(w) ||
        resultPopularityAt(race_key::AutumnShield, 0, 0) != 0) {
        return false;
    }
    setEventStateWord(w, 0);
    return true;
}
bool isChampionRemarkBDue() {
    std::uint32_t w = kNoHorse;
    if (currentSecretary() != 0 || !wonLastWeek(race_key::ColtsFinalLeg, &w) || playerTitleCount(kTitleOfTheYear) != 1)
        return false;
    // The same horse must have won the two earlier legs as well as the final one, so three wins by
    // different horses of the player do not count.
    if (resultHorseAt(race_key::ColtsSecondLeg, 0, 0) != w || resultHorseAt(race_key::ColtsFirstLeg, 0, 0) != w) {
        return false;
    }
    setEventStateWord(w, 0);
    return true;
}
bool isFoalRemarkCDue() {
    if (!isWeek(6, 2)) return false;
    std::uint32_t best = kNoPony;
    homeFoals(kPoniesOfAgeTwo, playersQuickFoal, &best);
    if (!isValidPonyId(best)) return false;
    setEventPonyParam(best, 0);
    return true;
}
bool isFirstWeekRemarkDue() { return currentYear() == 0 && isWeek(0, 1); }

int foalRemark() {
    const std::uint32_t pony = eventPonyParam(0);
    if (!isValidPonyId(pony) || !canShowScenes()) return 0;
    const SceneMusic music;
    setMessageFoal(pony, 0);
    showSecretaryMessage(msg::FoalRemarkBestTwoYearOld);
    return 0;
}
int spotlightPick() {
    const std::uint32_t pony = eventPonyParam(0);
    if (!isValidPonyId(pony)) return 0;
    // The foal is kept in eventFoal and not only in the event parameter, because spotlightReport
    // needs it in a later week.
    setEventFoal(pony);
    if (canShowScenes()) {
        const std::uint32_t saved = currentMusic();
        playMusic(7);
        setMessageFoal(pony, 0);
        showSecretaryMessage(msg::SpotlightFoalPicked);
        playMusic(saved);
    }
    return 1;
}
int spotlightReport() {
    const std::uint32_t pony = eventFoal();
    // The place is cleared before the checks, so a foal that has since been sold or has gone still
    // makes room for the next pick. Only a foal the player still owns gains the point of early
    // speed.
    setEventFoal(kNoPony);
    if (!isValidPonyId(pony) || ponyOwner(pony) != kPlayerOwnerId) return 1;
    raisePonyEarlySpeed(pony, 1);
    if (canShowScenes()) {
        const SceneMusic music;
        setMessageFoal(pony, 0);
        showSecretaryMessage(msg::SpotlightFoalImproved);
    }
    return 1;
}
// One body serves both champion remarks; the parameter is the first of three consecutive messages,
// spoken by manager, secretary and manager. The table holds plain function pointers, so the
// message has to be fixed at compile time.
template <const MessageNumber& First>
int championRemark() {
    const std::uint32_t horse = eventStateWord(0);
    if (!isValidHorseId(horse) || !canShowScenes()) return 1;
    const std::uint32_t saved = currentMusic();
    playMusic(7);
    setMessageHorse(horse, 0);
    opensWith(managerFace(), First);
    says(secretaryFace(), First + 1);
    says(managerFace(), First + 2);
    closeMessageWindow();
    playMusic(saved);
    return 1;
}
int foalRemarkC() {
    const std::uint32_t pony = eventPonyParam(0);
    if (!isValidPonyId(pony) || !canShowScenes()) return 0;
    const SceneMusic music;
    setMessageFoal(pony, 0);
    opensWith(secretaryFace(), msg::QuickFoalRemark);
    says(managerFace(), msg::QuickFoalManagerAgrees);
    says(secretaryFace(), msg::QuickFoalDebutAwaited);
    closeMessageWindow();
    return 0;
}
int firstWeekRemark() {
    showSecretaryMessage(msg::FirstWeekEncouragement);
    return 1;
}

}  // namespace

// Entry i of the conditions belongs to entry i of the actions, and entry i is column 19 + i of the
// row, so a new event must be added to both at the same place. Moving spotlightPick would also
// break the column number in isSpotlightReportDue. The arrays are static because the returned
// pointers outlive the call.
EventRowHandlers ownerDealHandlers() {
    static constexpr std::array<EventCondition, 12> conditions = {
        isTipDue,         isFoalOfferDue,       isCoverOfferDue,    isClubRankingDue,     isBirthdayWeek,
        isFoalRemarkDue,  isSpotlightReportDue, isSpotlightPickDue, isChampionRemarkADue, isChampionRemarkBDue,
        isFoalRemarkCDue, isFirstWeekRemarkDue};
    static constexpr std::array<EventHandler, 12> actions = {ownerTipsFoal,
                                                             ownerBuysFoal,
                                                             ownerBooksCover,
                                                             clubRankingEvent,
                                                             birthdayEvent,
                                                             foalRemark,
                                                             spotlightReport,
                                                             spotlightPick,
                                                             championRemark<msg::ChampionRemarkFineWin>,
                                                             championRemark<msg::ChampionRemarkSpringAndAutumn>,
                                                             foalRemarkC,
                                                             firstWeekRemark};
    return {conditions.data(), actions.data(), static_cast<std::uint32_t>(conditions.size())};
}

}  // namespace qv
