// The week's runners, the jockey asked for each, the review of the player's jockeys, and the
// entries and day bookings written at the end of the allocation.
#include <algorithm>
#include <span>

#include "RaceKeys.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/NextRaceChoice.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyAllocation.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/CareerChain.h"
#include "world/ExtraJockeys.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// A jockey must reach both this and kTopJockeyPrestige to be noted as a top jockey.
constexpr std::uint32_t kTopJockeyWins = 800;
constexpr std::uint32_t kTopJockeyPrestige = 13;
// Horses of the computer up to and including this ability get a jockey by drawLeastRiddenJockey
// instead of by offer scores.
constexpr std::uint32_t kWeakAbility = 40;
// The races the top jockeys may come for, keys without their year field.
constexpr RaceKey kTopJockeyRaces[] = {race_key::KeioHaiSpringCup, race_key::HanshinInternational, race_key::SwanStakes,
                                       race_key::FujiStakes, race_key::AutumnMile};

// The week the run is for.
std::uint32_t notedMonth = 0;
std::uint32_t notedWeek = 0;

// The runners as the collection's filter finds them, with their priority keys.
struct Collection {
    // Both the number of runners accepted and the next free place in keys. The filter writes the
    // keys and findHorsesWithNextRace the horses, so a horse must be counted exactly when the
    // filter returns 1.
    std::uint32_t count = 0;
    std::array<std::uint32_t, kMaxWeekRunners> keys{};
    std::array<std::uint16_t, kMaxWeekRunners + 1> horses{};
};
Collection collection;

// Where acceptAndNoteTop writes, as a filter receives nothing but the jockey. It is set only while
// listAvailableJockeys runs its search.
AvailableJockeys* listing = nullptr;

// The home jockeys of one region by rides this year, fewest first.
struct RegionJockeys {
    std::uint32_t count = 0;
    // How many jockeys at the head of ids share the lowest number of rides; the draw is made among
    // these alone.
    std::uint32_t leastRidden = 0;
    std::array<std::uint16_t, kBookedJockeys> ids{};
    std::array<std::uint32_t, kBookedJockeys> rides{};
};
RegionJockeys eastJockeys;
RegionJockeys westJockeys;

// The stable jockeys of all trainers, by jockey id (240 included).
std::array<std::uint8_t, kBookedJockeys + 1> isSomeonesStableJockey{};

// The horse and race that the offer and change scores refer to. setJockeyOfferContext has to fill
// it before either score is taken, and the values stay until its next call.
struct OfferContext {
    std::uint32_t horse = kNoHorse;
    std::uint32_t area = 0;
    std::uint32_t regular0 = kNoJockey;
    std::uint32_t regular1 = kNoJockey;
    std::uint32_t stable = kNoJockey;
    bool players = false;
};
OfferContext offer;

// Scratch scores parallel to the available jockeys, overwritten by each sort.
std::array<std::uint32_t, kBookedJockeys> scores{};

// A foreign jockey present in Japan rides as a 関西 jockey with an even id, 関東 with an odd one.
std::uint32_t venueRegion(std::uint32_t jockey) {
    if (isForeignJockeyId(jockey)) return jockey % 2 == 0 ? 1 : 0;
    return jockeyRegion(jockey);
}

// Areas 0 and 1 are home to the region of the same number; a higher area is home to nobody.
bool isHomeAreaOfRegion(std::uint32_t area, std::uint32_t region) {
    return (area == 0 && region == 0) || (area == 1 && region == 1);
}

// The player's affinity with a jockey.
std::uint32_t playersAffinity(std::uint32_t jockey) {
    // For a foreign jockey the value is 50, 60, 70, 80 or 90, drawn anew at each call, so two
    // calls may differ.
    return isForeignJockeyId(jockey) ? 50 + 10 * randomBelow(5) : jockeyFriendship(jockey);
}

// Accepts every jockey it is offered; its real work is the side list of top jockeys, which stops
// growing when the array is full.
std::uint32_t acceptAndNoteTop(std::uint32_t jockey) {
    if (jockeyCareerWins(jockey) >= kTopJockeyWins && jockeyPrestige(jockey) >= kTopJockeyPrestige &&
        listing->topCount < listing->top.size()) {
        listing->top[listing->topCount++] = static_cast<std::uint16_t>(jockey);
    }
    return 1;
}

// What the offer and change scores read of the jockeys, taken once for all the requests of a
// run: nothing from the first request to the end of the review writes a jockey's record or a
// trainer's jockeys, and the scores are drawn for every available jockey at each of the
// week's thousands of requests.
JockeyScoreTable runTable;

// Sorts the available jockeys by the score, highest first, in place: the order stays for the
// sorts after it.
template <class Score>
void sortAvailableBy(AvailableJockeys& available, Score score) {
    // Scores contain random draws, so each is taken once before sorting; drawing inside a
    // comparison would give the sort contradictory answers.
    for (std::uint32_t i = 0; i < available.count; ++i) scores[i] = score(available.ids[i]);
    sortDescendingStable(scores.data(), available.ids.data(), static_cast<std::uint8_t*>(nullptr), available.count);
}

std::uint32_t requestMainHorseJockeyBy(std::uint32_t horse, AvailableJockeys& available,
                                       const JockeyScoreTable& table);

void listRegionJockeys(const AvailableJockeys& available, std::uint32_t region, RegionJockeys& list) {
    list.count = 0;
    for (std::uint32_t i = 0; i < available.count; ++i) {
        const std::uint32_t jockey = available.ids[i];
        if (jockeyRegion(jockey) != region) continue;
        list.ids[list.count] = static_cast<std::uint16_t>(jockey);
        list.rides[list.count] = jockeyRidesThisYear(jockey);
        ++list.count;
    }
    // The first argument 1 sorts upwards, unlike the 0 used where the highest key comes first. The
    // ids move along with their rides.
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(1, list.count, compareUnsigned, list.rides.data(),
                                                                  list.ids.data(), nullptr);
    // Counts the tied head of the list: rides of 0, 0 and 3 give 2, and an empty list gives 0.
    list.leastRidden = 0;
    while (list.leastRidden < list.count && list.rides[list.leastRidden] == list.rides[0]) ++list.leastRidden;
}

// A least-ridden jockey of the horse's region; never one riding in the other overseas area.
std::uint32_t drawLeastRiddenJockey(std::uint32_t horse, RaceKey key) {
    const RegionJockeys& list = horseRegion(horse) == 0 ? eastJockeys : westJockeys;
    const bool overseas = isOverseasRaceKey(key);
    const auto fits = [&](std::uint32_t jockey) { return !overseas || !isJockeyBookedOverseasElsewhere(key, jockey); };
    const std::span<const std::uint16_t> least(list.ids.data(), list.leastRidden);
    // The draw below repeats until a jockey fits, so it would never end without one. This test
    // also catches an empty list before randomBelow is asked for a number below 0.
    if (std::none_of(least.begin(), least.end(), fits)) return kNoJockey;
    std::uint32_t jockey = kNoJockey;
    do {
        jockey = list.ids[randomBelow(list.leastRidden)];
    } while (!fits(jockey));
    return jockey;
}

// An extra jockey of the visitor's region from abroad; none when there is no such jockey.
std::uint32_t drawVisitorJockey(std::uint32_t region) {
    const auto fits = [&](std::uint32_t jockey) { return jockeyRegion(jockey) == region && !isJockeyInJapan(jockey); };
    bool any = false;
    // Looks for one fitting jockey first, because the repeated draw below ends only if there is
    // one.
    for (std::uint32_t index = 0; index < kExtraJockeyCount && !any; ++index) any = fits(extraJockeyId(index));
    if (!any) return kNoJockey;
    std::uint32_t jockey = kNoJockey;
    do {
        jockey = extraJockeyId(randomBelow(kExtraJockeyCount));
    } while (!fits(jockey));
    return jockey;
}

void requestRunnerJockeys(WeeklyRunners& runners, AvailableJockeys& available) {
    // The lists are built before any request and not updated during the run, so several weak
    // horses can be given the same jockey.
    listRegionJockeys(available, 0, eastJockeys);
    listRegionJockeys(available, 1, westJockeys);
    std::array<std::uint16_t, 5> oceaniaGiven{};
    // kNoJockey marks a free place; the array lives for one run, so Oceania jockeys given in an
    // earlier week do not count.
    oceaniaGiven.fill(static_cast<std::uint16_t>(kNoJockey));
    for (std::uint32_t i = 0; i < runners.count; ++i) {
        const std::uint32_t horse = runners.horses[i];
        std::uint32_t jockey = kNoJockey;
        if (isMainHorseId(horse)) {
            jockey = requestMainHorseJockeyBy(horse, available, runTable);
        } else if (isOceaniaHorseId(horse)) {
            jockey = requestOceaniaHorseJockey(horse, oceaniaGiven);
        } else {
            jockey = requestVisitorJockey(horse, available);
        }
        runners.jockeys[i] = static_cast<std::uint16_t>(jockey);
    }
}

std::uint32_t listPlayersRunners(const WeeklyRunners& runners, PlayersRunners& players) {
    players.count = 0;
    for (std::uint32_t i = 0; i < runners.count && players.count < kMaxPlayersRunners; ++i) {
        const std::uint32_t horse = runners.horses[i];
        if (!isPlayersHorse(horse)) continue;
        const RaceId race = raceOfKey(horseNextRace(horse));
        // A runner whose requested jockey is the one already on its record gets 401 extra, which
        // puts it before runners of the same trainer and grade whose ability term is up to 400
        // higher.
        const std::uint32_t keepsJockey = horseJockey(horse) == runners.jockeys[i] ? 401 : 0;
        players.horses[players.count] = static_cast<std::uint16_t>(horse);
        players.indexes[players.count] = static_cast<std::uint16_t>(i);
        // Trainer in the top byte, grade from bit 16, then ability. Trainer 2, grade 1, ability 60
        // and growth factor 90 with the jockey kept give 2 * 16777216 + 65536 + 54 + 401. The
        // lower parts must not carry into the top byte, since the review reads the trainer back
        // from it.
        players.reviewKeys[players.count] = (horseTrainer(horse) << 24) + (raceGrade(race) << 16) +
                                            horseAbility(horse) * horseGrowthFactor(horse) / 100 + keepsJockey;
        ++players.count;
    }
    players.horses[players.count] = static_cast<std::uint16_t>(kNoHorse);
    // Highest key first, which brings the runners of one trainer together. The indexes move too,
    // as they lead back to the runner's place in the weekly list.
    MergeSorter<std::uint32_t, std::uint16_t, std::uint16_t>::sort(0, players.count, compareUnsigned,
                                                                   players.reviewKeys.data(), players.horses.data(),
                                                                   players.indexes.data());
    return players.count;
}

// The first available jockey, in the order of the score, whose review record takes the race.
template <class Score>
bool bookFirstFree(AvailableJockeys& available, Score score, const BookingTable& review, RaceKey key,
                   std::uint32_t& chosen, JockeyBookingRecord& work) {
    sortAvailableBy(available, score);
    for (std::uint32_t i = 0; i < available.count; ++i) {
        // Tries the booking on a copy, so jockeys who are passed over leave no mark in the review
        // table. If nobody is free, chosen and work keep their values, though the available list
        // has been reordered.
        JockeyBookingRecord copy = review[available.ids[i]];
        if (tryBookJockey(copy, key)) {
            chosen = available.ids[i];
            work = copy;
            return true;
        }
    }
    return false;
}

// Each trainer's runners of the player get jockeys who can ride them all; a jockey who rode a
// horse five times in a row outside the first three is replaced.
void reviewPlayersJockeys(WeeklyRunners& runners, AvailableJockeys& available, const PlayersRunners& players) {
    // Keeps its contents between calls, but previousTrainer starts at a value no top byte can
    // equal, so the first runner clears it.
    static BookingTable review;
    std::uint32_t previousTrainer = 0xFFFFFFFFu;
    for (std::uint32_t r = 0; r < players.count; ++r) {
        const std::uint32_t trainer = players.reviewKeys[r] >> 24;
        // Bookings clash only among runners of one trainer. Clearing at a change of trainer is
        // enough because the list is sorted by trainer.
        if (trainer != previousTrainer) review.clear();
        previousTrainer = trainer;
        const std::uint32_t horse = players.horses[r];
        const std::uint32_t index = players.indexes[r];
        const auto key = horseNextRace(horse);
        std::uint32_t chosen = runners.jockeys[index];
        JockeyBookingRecord work{};
        bool booked = false;
        // A runner left with kNoJockey by the requests goes straight to the search below.
        if (isValidJockeyId(chosen)) {
            work = review[chosen];
            booked = tryBookJockey(work, key);
        }
        // The requested jockey cannot take this race beside the trainer's runners handled before.
        // The offer context is set again because the last one belongs to another horse.
        if (!booked) {
            setJockeyOfferContext(horse, key.area());
            booked = bookFirstFree(available, runTable.offerScore(), review, key, chosen, work);
        }
        // Tests whoever is chosen by now, including a jockey just found by the search above. If no
        // replacement is free, the ride stays as it was.
        if (isValidJockeyId(chosen) && !jockeyKeepsRide(horse, chosen)) {
            setJockeyOfferContext(horse, key.area());
            if (bookFirstFree(available, runTable.changeScore(), review, key, chosen, work)) booked = true;
        }
        runners.jockeys[index] = static_cast<std::uint16_t>(chosen);
        // Stored only after both searches, so a jockey who was replaced is not left booked for a
        // race he will not ride.
        if (booked) review[chosen] = work;
    }
}

}  // namespace

// --- Booking records -----------------------------------------------------------------------------

void BookingTable::clear() {
    for (JockeyBookingRecord& record : jockeys) record.bytes.fill(kFreeBooking);
}

// Slots of areas 3 and up share day byte 0; the others use byte 1 or later by day. A slot on day 1
// therefore uses byte 2.
std::uint32_t dayByteIndex(std::uint32_t slot) {
    return weeklySlotArea(slot) >= 3 ? 0 : 1 + weeklySlotDay(slot);
}

std::uint32_t raceByteIndex(std::uint32_t slot) {
    if (weeklySlotArea(slot) >= 3) return 3 + weeklySlotNumber(slot);
    // Seven races to a day: day 1, number 4 is byte 17 + 7 + 4 = 28, while number 4 of an area
    // from 3 up is byte 7.
    return 17 + 7 * weeklySlotDay(slot) + weeklySlotNumber(slot);
}

bool isFreeForRace(const JockeyBookingRecord& record, std::uint32_t slot) {
    const std::uint8_t day = record.bytes[dayByteIndex(slot)];
    // A jockey rides in one area a day: the day must be free or already given to this slot's area,
    // and the race itself must still be open.
    return (isFreeDayByte(day) || day == weeklySlotArea(slot)) && record.bytes[raceByteIndex(slot)] == kFreeBooking;
}

// Works out the slot's area and two byte positions once, so that many jockeys can be tested
// against one slot without decoding it each time.
SlotBookingTest::SlotBookingTest(std::uint32_t slot)
    : area(static_cast<std::uint8_t>(weeklySlotArea(slot))), dayByte(dayByteIndex(slot)), raceByte(raceByteIndex(slot)) {}

void FreeList::add(std::uint32_t horse) {
    // A horse beyond the capacity is dropped without notice.
    if (count >= kMaxWeekRunners) return;
    horses[count] = static_cast<std::uint16_t>(horse);
    scores[count] = horseAbility(horse) * horseGrowthFactor(horse);
    ++count;
}

// --- The runners ---------------------------------------------------------------------------------

void beginWeeklyAllocation() {
    // Has to run before the runners are collected: the noted week decides who counts as a runner,
    // and isJockeyBookedOverseasElsewhere compares with it as well.
    notedMonth = currentMonth();
    notedWeek = currentWeek();
    clearWeeklyEntries();
}

std::uint32_t collectWeeklyRunner(std::uint32_t horse, RaceKey key) {
    if (!isRealRaceKey(key)) {
        // A horse without a real race is given the chance of a new one here, but it is not a
        // runner of this pass whatever is chosen.
        if (isAbroadHorseId(horse) || (isMainHorseId(horse) && !needsNoNewRace(horse, key))) chooseNextRace(horse, 0);
        return 0;
    }
    if (key.month() != notedMonth || key.week() != notedWeek || collection.count >= kMaxWeekRunners) return 0;
    const bool main = isMainHorseId(horse);
    // Main horses rank by their stored class earnings; for other horses a random number takes that
    // place.
    const std::uint32_t low = main ? horseClassEarningsStored(horse) : randomBelow(0xFFFF);
    const std::uint32_t slot = weekSlotIndex(key.area(), key.day(), key.number());
    const bool dayless = isDaylessRaceKey(key);
    // Set for a horse racing away from home: a main horse in a dayless race, or any other horse in
    // a race that has a day.
    const std::uint32_t visitor = (dayless && main) || (!dayless && !main) ? 1 : 0;
    const std::uint32_t kind = raceRightKind(raceOfKey(key));
    const std::uint32_t right = kind <= 3 && inRaceRightList(kind, horse) ? 1 : 0;
    // Sorted downwards, this puts lower slots first, then holders of a race right, then visitors,
    // then the low word. Slot 3 with a right, no visitor and earnings of 1200 gives 0x441004B0,
    // where 0x44 is 71 - 3.
    collection.keys[collection.count++] = ((71 - slot) << 24) | (right << 20) | (visitor << 16) | (low & 0xFFFF);
    return 1;
}

// Shuffled before the stable sort, so that runners of equal keys stand in random order.
void collectWeeklyRunners(WeeklyRunners& runners) {
    collection.count = 0;
    findHorsesWithNextRace(collectWeeklyRunner, collection.horses.data());
    const std::uint32_t n = collection.count;
    // Keys and horses are shuffled as pairs; moving one alone would give horses the keys of
    // others.
    shuffleIdsWithValues(collection.keys.data(), collection.horses.data(), n, n);
    sortDescendingStable(collection.keys.data(), collection.horses.data(), static_cast<std::uint8_t*>(nullptr), n);
    runners.count = n;
    std::array<std::uint16_t, kSlotStartCount> counts{};
    for (std::uint32_t i = 0; i < n; ++i) {
        runners.horses[i] = collection.horses[i];
        runners.keyWords[i] = static_cast<std::uint16_t>(collection.keys[i] & 0xFFFF);
        runners.jockeys[i] = static_cast<std::uint16_t>(kNoJockey);
        // Recovers the slot from the top byte: 0x44 is 68, and 71 - 68 gives slot 3 again.
        ++counts[71 - (collection.keys[i] >> 24)];
    }
    runners.horses[n] = static_cast<std::uint16_t>(kNoHorse);
    // Running sums turn the counts into first positions: 2, 0 and 3 runners give starts 0, 2 and
    // 2, so an empty slot begins where the next one does.
    std::uint32_t start = 0;
    for (std::uint32_t slot = 0; slot < kSlotStartCount; ++slot) {
        runners.slotStarts[slot] = static_cast<std::uint16_t>(start);
        start += counts[slot];
    }
}

std::uint32_t listAvailableJockeys(AvailableJockeys& available) {
    available.topCount = 0;
    listing = &available;
    std::uint32_t n = findJockeys(kHomeRegionPeople, acceptAndNoteTop, available.ids.data());
    listing = nullptr;
    // The filter notes the top jockeys in search order, so they are shuffled before use. Extra
    // jockeys are added below without passing the filter and are never among them.
    shuffleIds16(available.top.data(), available.topCount, available.topCount);
    for (std::uint32_t index = 0; index < kExtraJockeyCount && n < kBookedJockeys; ++index) {
        if (isExtraJockeyPresent(index) != 0) available.ids[n++] = static_cast<std::uint16_t>(extraJockeyId(index));
    }
    // Closes the list one place after the last jockey, so ids needs room for kBookedJockeys + 1
    // entries.
    available.ids[n] = static_cast<std::uint16_t>(kNoJockey);
    available.count = n;
    return n;
}

// The order of the steps matters: the stable marks feed readJockeys, the table feeds the requests,
// the review keys compare with the jockeys requested, and the review changes them last. Returns
// the number of the player's runners listed.
std::uint32_t planJockeyRequests(WeeklyRunners& runners, AvailableJockeys& available, PlayersRunners& players) {
    isSomeonesStableJockey.fill(0);
    for (std::uint32_t trainer = 0; trainer < kTrainerCount; ++trainer) {
        const std::uint32_t jockey = trainerStableJockey(trainer);
        // kNoJockey has a place of its own, so a trainer without a stable jockey needs no special
        // case.
        if (jockey <= kNoJockey) isSomeonesStableJockey[jockey] = 1;
    }
    runTable.readJockeys();
    requestRunnerJockeys(runners, available);
    const std::uint32_t count = listPlayersRunners(runners, players);
    reviewPlayersJockeys(runners, available, players);
    return count;
}

// --- Requests ------------------------------------------------------------------------------------

namespace {

// Settles for the first that applies: the jockey planned for a player's overseas race, the one on
// the horse's record, a least-ridden one for a weak computer horse, and last the best offer score.
// Only the last step reorders the available jockeys, and that order decides ties in later sorts.
std::uint32_t requestMainHorseJockeyBy(std::uint32_t horse, AvailableJockeys& available,
                                       const JockeyScoreTable& table) {
    const auto key = horseNextRace(horse);
    const bool overseas = isOverseasRaceKey(key);
    const bool players = isPlayersHorse(horse);
    if (overseas && players) {
        const std::uint32_t planned = plannedRaceJockey(findOwnHorse(horse), 0);
        if (isValidJockeyId(planned)) return planned;
    }
    const std::uint32_t booked = horseJockey(horse);
    // For an overseas race the jockey on record is passed over if he is planned for the other
    // overseas area in the same week.
    if (isValidJockeyId(booked) && (!overseas || !isJockeyBookedOverseasElsewhere(key, booked))) return booked;
    // Ability 40 ends here, even with kNoJockey as the answer; 41 goes on to the offer scores.
    if (horseAbility(horse) <= kWeakAbility && !players) return drawLeastRiddenJockey(horse, key);
    setJockeyOfferContext(horse, key.area());
    table.sortByOffer(available);
    for (std::uint32_t i = 0; i < available.count; ++i) {
        if (!overseas || !isJockeyBookedOverseasElsewhere(key, available.ids[i])) return available.ids[i];
    }
    return kNoJockey;
}

}  // namespace

std::uint32_t requestOceaniaHorseJockey(std::uint32_t horse, std::array<std::uint16_t, 5>& given) {
    const auto isGiven = [&](std::uint32_t jockey) { return std::find(given.begin(), given.end(), jockey) != given.end(); };
    std::uint32_t jockey = horseJockey(horse);
    if (!isValidJockeyId(jockey) || isGiven(jockey)) {
        // With every fallback jockey already given, the draw below would never end.
        if (std::all_of(kOceaniaFallbackJockeys.begin(), kOceaniaFallbackJockeys.end(), isGiven)) return kNoJockey;
        do {
            jockey = kOceaniaFallbackJockeys[randomBelow(static_cast<std::uint32_t>(kOceaniaFallbackJockeys.size()))];
        } while (isGiven(jockey));
    }
    const auto free = std::find(given.begin(), given.end() - 1, static_cast<std::uint16_t>(kNoJockey));
    if (free != given.end() - 1) *free = static_cast<std::uint16_t>(jockey);
    return jockey;
}

std::uint32_t requestVisitorJockey(std::uint32_t horse, const AvailableJockeys& available) {
    const auto key = horseNextRace(horse);
    // The chance is drawn before the race is tested, so it uses up a random number even for races
    // outside the list; swapping the tests would change the draws that follow.
    if (available.topCount > 0 && !isPublicHorseId(horse) && chancePercent(10) != 0 && isTopJockeyRace(key)) {
        return available.top[randomBelow(available.topCount)];
    }
    if (isAbroadHorseId(horse) && !isDaylessRaceKey(key)) {
        const auto latest = horseLatestResult(horse);
        if (isValidRaceKey(latest) && !isDaylessRaceKey(latest)) {
            // The key's year field counts as the horse's age at the race: a horse of 5 whose
            // latest result has year 4 ran it 1 year ago.
            const std::uint32_t yearsAgo = horseAge(horse) - latest.year();
            // The horse's place in that result leads to the jockey who rode it then, and he is
            // asked again.
            return resultJockeyAt(latest, resultPlaceOf(latest, horse, yearsAgo), yearsAgo);
        }
    }
    const std::uint32_t region = horseRegion(horse);
    const std::uint32_t booked = horseJockey(horse);
    if (isValidJockeyId(booked)) {
        if (!isOverseasRaceKey(key)) return booked;
        // Abroad, the jockey on record is kept only if he is of the horse's region and not in
        // Japan now; otherwise one is drawn by the same two conditions.
        if (jockeyRegion(booked) == region && !isJockeyInJapan(booked)) return booked;
    }
    return drawVisitorJockey(region);
}

bool isJockeyInJapan(std::uint32_t jockey) {
    return isExtraJockeyId(jockey) ? isExtraJockeyPresent(extraJockeyIndex(jockey)) != 0 : true;
}

std::uint32_t trainersJockeyScore(std::uint32_t trainer, std::uint32_t jockey) {
    return TrainersJockeyScore(trainer)(jockey);
}

// The three jockey members read valid_, so it has to stay declared before them in the class. For
// an invalid trainer they hold kNoJockey and the score rests on skill alone.
TrainersJockeyScore::TrainersJockeyScore(std::uint32_t trainer)
    : valid_(isValidTrainerId(trainer)),
      regular0_(valid_ ? trainerRegularJockey(trainer, 0) : kNoJockey),
      regular1_(valid_ ? trainerRegularJockey(trainer, 1) : kNoJockey),
      stable_(valid_ ? trainerStableJockey(trainer) : kNoJockey) {}

std::uint32_t TrainersJockeyScore::operator()(std::uint32_t jockey) const {
    return withSkill(jockey, jockeyStyleSkillAverage(jockey));
}

// Takes the skill from the caller, who may already have it at hand. Skill 70 scores 80 + 35 = 115
// for a regular jockey, 75 for the stable jockey and 35 for the rest; a jockey who is both counts
// as regular.
std::uint32_t TrainersJockeyScore::withSkill(std::uint32_t jockey, std::uint32_t styleSkillAverage) const {
    std::uint32_t score = 0;
    if (valid_) {
        if (jockey == regular0_ || jockey == regular1_) {
            score = 80;
        } else if (jockey == stable_) {
            score = 40;
        }
    }
    return score + styleSkillAverage / 2;
}

void setJockeyOfferContext(std::uint32_t horse, std::uint32_t area) {
    const std::uint32_t trainer = horseTrainer(horse);
    offer.horse = horse;
    offer.area = area;
    offer.regular0 = trainerRegularJockey(trainer, 0);
    offer.regular1 = trainerRegularJockey(trainer, 1);
    offer.stable = trainerStableJockey(trainer);
    offer.players = isPlayersHorse(horse);
}

// Needs isSomeonesStableJockey filled beforehand. The loop includes kBookedJockeys itself, the
// entry that larger ids are clamped to when the scores look them up.
void JockeyScoreTable::readJockeys() {
    for (std::uint32_t jockey = 0; jockey <= kBookedJockeys; ++jockey) {
        Facts& f = facts_[jockey];
        f.foreign = isForeignJockeyId(jockey);
        f.attached = isSomeonesStableJockey[jockey] != 0;
        f.region = venueRegion(jockey);
        f.skill = jockeyStyleSkillAverage(jockey);
        f.friendship = jockeyFriendship(jockey);
    }
}

// The player's affinity with a jockey, as playersAffinity.
std::uint32_t JockeyScoreTable::affinity(const Facts& f) { return f.foreign ? 50 + 10 * randomBelow(5) : f.friendship; }

// Base by tie to the trainer, 30 more at a home area, then a random part. Skill 60 and affinity 50
// give a limit of 160 / 5 = 32, so a regular jockey at home scores 50 to 81. For computer horses
// the affinity is itself random, from 0 to 99.
std::uint32_t JockeyScoreTable::offerOf(std::uint32_t jockey) const {
    const Facts& f = facts_[std::min(jockey, kBookedJockeys)];
    std::uint32_t base = 0;
    if (jockey == offer.regular0 || jockey == offer.regular1) {
        base = 20;
    } else if (jockey == offer.stable) {
        base = 30;
    }
    if (f.foreign) {
        if (offer.area == 5) return 0;
        // Replaces any base from the trainer, so a foreign stable jockey gets 20 and not 30.
        base = 20;
    }
    if (base == 0 && !f.attached) base = 10;
    if (isHomeAreaOfRegion(offer.area, f.region)) base += 30;
    const std::uint32_t affinity = offer.players ? JockeyScoreTable::affinity(f) : randomBelow(100);
    return base + randomBelow((f.skill + 2 * affinity) / 5);
}

void JockeyScoreTable::sortByOffer(AvailableJockeys& available) const {
    // offerOf for each jockey in turn, with what it reads of the context taken once.
    const std::uint32_t n = available.count;
    const std::uint32_t area = offer.area;
    const std::uint32_t regular0 = offer.regular0;
    const std::uint32_t regular1 = offer.regular1;
    const std::uint32_t stable = offer.stable;
    const bool players = offer.players;
    // Areas 0 and 1 equal their home region; the filler value matches no region, which leaves the
    // bonus out elsewhere.
    const std::uint32_t homeRegion = area <= 1 ? area : 0xFFFFFFFFu;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t jockey = available.ids[i];
        const Facts& f = facts_[std::min(jockey, kBookedJockeys)];
        std::uint32_t base = 0;
        if (f.foreign) {
            if (area == 5) {
                // Leaves without a random draw, as offerOf does. Both must use the same draws in
                // the same order to give the same scores.
                scores[i] = 0;
                continue;
            }
            base = 20;
        } else if (jockey == regular0 || jockey == regular1) {
            base = 20;
        } else if (jockey == stable) {
            base = 30;
        } else if (!f.attached) {
            base = 10;
        }
        if (f.region == homeRegion) base += 30;
        const std::uint32_t affinity = players ? JockeyScoreTable::affinity(f) : randomBelow(100);
        scores[i] = base + randomBelow((f.skill + 2 * affinity) / 5);
    }
    // Highest first, equal scores in the order they stood (counted into place, the scores being
    // small).
    sortDescendingStable(scores.data(), available.ids.data(), static_cast<std::uint8_t*>(nullptr), n);
}

// Ignores ties to the trainer. Skill 60 and friendship 50 give 0 to 109 at a home area; elsewhere
// the score is 0, which ranks a jockey last but does not rule him out.
std::uint32_t JockeyScoreTable::changeOf(std::uint32_t jockey) const {
    const Facts& f = facts_[std::min(jockey, kBookedJockeys)];
    if (!isHomeAreaOfRegion(offer.area, f.region)) return 0;
    const std::uint32_t affinity = JockeyScoreTable::affinity(f);
    return randomBelow(f.skill + affinity);
}

// The same rules as offerOf, read from the jockey's record at each call instead of from the table;
// a change to one has to be made in sortByOffer and offerOf too.
std::uint32_t jockeyOfferScore(std::uint32_t jockey) {
    std::uint32_t base = 0;
    if (jockey == offer.regular0 || jockey == offer.regular1) {
        base = 20;
    } else if (jockey == offer.stable) {
        base = 30;
    }
    if (isForeignJockeyId(jockey)) {
        if (offer.area == 5) return 0;
        base = 20;
    }
    if (base == 0 && isSomeonesStableJockey[std::min(jockey, kNoJockey)] == 0) base = 10;
    if (isHomeAreaOfRegion(offer.area, venueRegion(jockey))) base += 30;
    const std::uint32_t affinity = offer.players ? playersAffinity(jockey) : randomBelow(100);
    return base + randomBelow((jockeyStyleSkillAverage(jockey) + 2 * affinity) / 5);
}

std::uint32_t jockeyChangeScore(std::uint32_t jockey) {
    if (!isHomeAreaOfRegion(offer.area, venueRegion(jockey))) return 0;
    const std::uint32_t affinity = playersAffinity(jockey);
    return randomBelow(jockeyStyleSkillAverage(jockey) + affinity);
}

// Looks through the player's own stable for an active horse that races in the other overseas area
// in the noted week with this jockey planned.
bool isJockeyBookedOverseasElsewhere(RaceKey key, std::uint32_t jockey) {
    const std::uint32_t otherArea = key.area() == 3 ? 4 : 3;
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        const std::uint32_t horse = ownHorseId(slot);
        if (!isValidHorseId(horse) || isHorseAtStud(horse) != 0 || isHorseRetired(horse) != 0) continue;
        const auto next = horseNextRace(horse);
        if (!isValidRaceKey(next) || next.area() != otherArea) continue;
        if (next.month() != notedMonth || next.week() != notedWeek) continue;
        if (plannedRaceJockey(slot, 0) == jockey) return true;
    }
    return false;
}

bool isTopJockeyRace(RaceKey key) {
    if (!isRealRaceKey(key)) return false;
    // The listed keys carry no year, so the race's year has to be removed before comparing.
    const RaceKey plain = key.withoutYear();
    return std::find(std::begin(kTopJockeyRaces), std::end(kTopJockeyRaces), plain) != std::end(kTopJockeyRaces);
}

bool jockeyKeepsRide(std::uint32_t horse, std::uint32_t jockey) {
    std::uint32_t unplacedRides = 0;
    bool keeps = true;
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        // Ends the walk at the first result that breaks the run: a place among the first three (0
        // to 2) or a different jockey. Only an unbroken run of five gives the ride away.
        if (result.place <= 2 || resultJockeyAt(result.key, result.place, result.yearsAgo) != jockey) return false;
        if (++unplacedRides == 5) {
            keeps = false;
            return false;
        }
        return true;
    });
    return keeps;
}

// Takes the race if the day is free, or if the day already belongs to this area and the race is
// not marked 0. Success writes the area into the day and 0 into the race; a refusal leaves the
// record as it was.
bool tryBookJockey(JockeyBookingRecord& record, RaceKey key) {
    const std::uint32_t area = key.area();
    const std::uint32_t number = key.number();
    std::uint32_t dayByte = 0;
    std::uint32_t raceByte = 3 + number;
    if (!isDaylessRaceKey(key)) {
        const std::uint32_t day = key.day();
        dayByte = day;
        raceByte = 17 + day * 7 + number;
    }
    std::uint8_t& dayValue = record.bytes[dayByte];
    std::uint8_t& raceValue = record.bytes[raceByte];
    if (!isFreeDayByte(dayValue) && !(dayValue == area && raceValue != 0)) return false;
    dayValue = static_cast<std::uint8_t>(area);
    raceValue = 0;
    return true;
}

// --- The entries -----------------------------------------------------------------------------------

void fillWeeklyEntries(const WeeklyRunners& runners) {
    for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
        // New entrants are added from the position returned here, behind those already in the
        // slot.
        std::uint32_t position = copyWeeklyEntrants(slot, nullptr, nullptr);
        // Runners stand in key order within a slot, so when the positions run out it is the lowest
        // keys that are left without an entry.
        for (std::uint32_t i = runners.slotBegin(slot); i < runners.slotEnd(slot) && position < kEntrantPositions; ++i) {
            const std::uint32_t horse = runners.horses[i];
            if (!isValidHorseId(horse)) continue;
            const std::uint32_t jockey = runners.jockeys[i];
            // A first ride for the player lifts the friendship from 0 to 1; a runner who finds no
            // position does not trigger it.
            if (isPlayersHorse(horse) && isValidJockeyId(jockey) && jockeyFriendship(jockey) == 0) {
                addJockeyFriendship(jockey, 1);
            }
            setWeeklyEntrantAt(slot, position, horse);
            setWeeklyEntrantJockey(slot, position, jockey);
            ++position;
        }
    }
}

void writeJockeyDayBookings(const BookingTable& table) {
    for (std::uint32_t jockey = 0; jockey < kBookedJockeys; ++jockey) {
        if (isJockeyRetired(jockey) != 0) continue;
        for (std::uint32_t day = 0; day < 3; ++day) {
            const std::uint8_t value = table[jockey].bytes[day];
            // The stored booking uses 6 for a free day and otherwise the area number. Retired
            // jockeys are skipped and keep what they had.
            setJockeyDayBooking(jockey, day, isFreeDayByte(value) ? 6 : value);
        }
    }
}

}  // namespace qv
