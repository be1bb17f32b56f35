/*
 * Turns the world's horse, stud, people and result records into the tables and lists the newspaper
 * shows. Most rankings gather candidates in a RankedList, sort them by money, copy the first ten
 * into a table of the work area, and then sweep the home horses once more to add wins or the best
 * earner to the matching rows. buildRanking picks the builder for a page code, and since a builder
 * rewrites its whole table, the pages can be built in any order and again. The result lists hang
 * on the current week instead. The fortune, forecast and horoscope functions further down are
 * separate calculations that leave the work area alone.
 */
#include "news/rules/NewspaperData.h"

#include <algorithm>
#include <cstring>

#include "game/world/GameState.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/RankedList.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/ResultHistory.h"
#include "world/Breeders.h"
#include "world/CareerFigures.h"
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

// Owners and breeders 0 to 39 compete in their rankings. The count must stay at 10 or more,
// because those two builders read ten list entries without a size check.
constexpr std::uint32_t kDomesticCount = 40;

// Home-table horses not at stud, in id order: those counted for best horses and wins.
template <class Visit>
void forEachHomeRunner(Visit visit) {
    // The ascending order matters: the rankings sort stably and keepBest wants strictly more, so
    // equal earnings go to the lower id.
    for (std::uint32_t horse = 0; horse < kMainHorseCount; ++horse) {
        if (isHorseAtStud(horse) == 0) visit(horse);
    }
}

std::uint32_t winsThisYear(std::uint32_t horse) {
    std::uint8_t places[4] = {};
    tallyHorseResultsThisYear(horse, places, nullptr, nullptr, nullptr, nullptr);
    return places[0];
}

// Keeps the horse as the best when it earned strictly more this year.
void keepBest(std::uint16_t& best, std::uint32_t& bestEarnings, std::uint32_t horse) {
    const std::uint32_t earnings = horseEarningsThisYear(horse);
    // The kNoHorse test lets the first horse in even with no earnings, which 0 > 0 would refuse.
    // With earnings of 0, 500 and 500 in turn, the first horse is taken, the second replaces it
    // and the third changes nothing.
    if (best == kNoHorse || earnings > bestEarnings) {
        best = static_cast<std::uint16_t>(horse);
        bestEarnings = earnings;
    }
}

void clearRaceList(RaceList& list) {
    // The memset resets the count, the selection and the read bytes. It has to come first, or it
    // would wipe out the none keys written next.
    std::memset(&list, 0, sizeof list);
    std::fill(std::begin(list.keys), std::end(list.keys), kNoRaceKey);
}

void addRace(RaceList& list, RaceKey key) {
    // keys has one place more than kRaceListRoom, so stopping here keeps the last place at
    // kNoRaceKey and the list stays terminated. Races beyond the room are dropped silently.
    if (list.count >= kRaceListRoom) return;
    list.keys[list.count++] = key;
}

bool hasResultThisYear(RaceKey key) { return !isResultEmpty(key, 0); }

}  // namespace

std::uint32_t topTwoThousandths(const std::uint8_t places[4]) {
    const std::uint32_t starts = places[0] + places[1] + places[2] + places[3];
    // Multiplying before dividing keeps the fraction, and the result is rounded down: places 1, 0,
    // 1, 1 give 1000 / 3 = 333.
    return starts == 0 ? 0 : (places[0] + places[1]) * 1000u / starts;
}

// Fills the tally-based fields and leaves horse and earnings to the caller. The rate covers the
// whole career while placesThisYear covers this year: career places 5, 3, 2, 10 make 20 starts and
// a rate of 8000 / 20 = 400.
void fillRankedHorse(RankedHorse& entry, const CareerTally& tally) {
    std::copy(std::begin(tally.placesThisYear), std::end(tally.placesThisYear), entry.placesThisYear);
    const std::uint32_t starts =
        tally.careerPlaces[0] + tally.careerPlaces[1] + tally.careerPlaces[2] + tally.careerPlaces[3];
    entry.careerWins = tally.careerPlaces[0];
    entry.careerStarts = static_cast<std::uint16_t>(starts);
    entry.topTwoRate =
        static_cast<std::uint16_t>(starts == 0 ? 0 : (tally.careerPlaces[0] + tally.careerPlaces[1]) * 1000u / starts);
    entry.careerG1Wins = tally.careerG1Wins;
}

RankedHorse* horseRankingTable(NewspaperWorkArea& work, std::uint32_t code) {
    switch (code) {
        case kRankColts: return work.coltTable;
        case kRankFillies: return work.fillyTable;
        case kRankOlderHorses: return work.olderTable;
        // kRankAllHorses lands here, and so does any code outside the horse pages, so the caller
        // gets a table and not null.
        default: return work.earningsTable;
    }
}

void buildHorseRanking(NewspaperWorkArea& work, std::uint32_t group) {
    RankedList<std::uint32_t> list;
    forEachHomeRunner([&](std::uint32_t horse) {
        const std::uint32_t age = horseAge(horse);
        const bool male = isMaleHorse(horse);
        // Each condition names a group and rejects what does not belong to it, so kRankAllHorses
        // lets all ages through. Colts and fillies must be exactly 4 and older horses at least 5;
        // a horse of 3 can appear in the all-horses table alone.
        if ((group == kRankColts && !(age == 4 && male)) || (group == kRankFillies && !(age == 4 && !male)) ||
            (group == kRankOlderHorses && age <= 4)) {
            return;
        }
        list.add(horse, horseEarningsThisYear(horse));
    });
    list.sortDescending();
    RankedHorse* table = horseRankingTable(work, group);
    for (std::uint32_t i = 0; i < 10; ++i) {
        RankedHorse& entry = table[i];
        // Rows past the end of the list stay zeroed with kNoHorse. With four candidates, rows 4 to
        // 9 are empty, and nothing from an earlier build survives in them.
        std::memset(&entry, 0, sizeof entry);
        entry.horse = kNoHorse;
        if (i >= list.size()) continue;
        entry.horse = list.ids[i];
        entry.earnings = list.keys[i];
        CareerTally tally;
        // The career tally is taken for the listed horses alone, after sorting, and not for every
        // candidate.
        tallyHorseCareer(entry.horse, tally);
        fillRankedHorse(entry, tally);
    }
}

// Ranks stallions from two sources in one list: those in Japan by their stored progeny earnings,
// those abroad by a sum over the home runners. Both must be complete before the sort, since the
// second pass still adds to keys.
void buildSireRanking(NewspaperWorkArea& work) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t sire = 0; sire < kSireCount; ++sire) {
        if (!isSireSlotEmpty(sire) && !isSireRetired(sire) && isSireInJapan(sire))
            list.add(sire, sireProgenyEarnings(sire));
    }
    // The stallions abroad count by what their runners here earned this year.
    forEachHomeRunner([&](std::uint32_t horse) {
        const std::uint32_t sire = horseSire(horse);
        // A stallion in Japan is passed over even if the first loop left it out as retired, so it
        // cannot come back in through its runners.
        if (!isValidSireId(sire) || isSireInJapan(sire)) return;
        // ids and keys are parallel, so the position found among the ids is also that of the
        // running total. Two runners earning 300 and 200 for one stallion abroad first add it with
        // 300 and then raise it to 500.
        const auto at = std::find(list.ids.begin(), list.ids.end(), static_cast<std::uint16_t>(sire));
        if (at == list.ids.end()) {
            list.add(sire, horseEarningsThisYear(horse));
        } else {
            list.keys[static_cast<std::size_t>(at - list.ids.begin())] += horseEarningsThisYear(horse);
        }
    });
    list.sortDescending();
    std::uint32_t best[3] = {};
    for (std::uint32_t i = 0; i < 10; ++i) {
        work.sireTable[i] = RankedSire{static_cast<std::uint16_t>(i < list.size() ? list.ids[i] : kNoSire),
                                       i < list.size() ? list.keys[i] : 0, static_cast<std::uint16_t>(kNoHorse), 0, 0};
    }
    forEachHomeRunner([&](std::uint32_t horse) {
        const std::uint32_t sire = horseSire(horse);
        for (std::uint32_t i = 0; i < 10; ++i) {
            RankedSire& entry = work.sireTable[i];
            // Empty rows hold kNoSire, so without the validity test a horse that has no sire on
            // record could be counted in one of them.
            if (entry.sire != sire || !isValidSireId(sire)) continue;
            ++entry.offspring;
            entry.winsThisYear = static_cast<std::uint16_t>(entry.winsThisYear + winsThisYear(horse));
            // best has three places, so this limit also keeps the index inside the array.
            if (i < 3) keepBest(entry.bestHorse, best[i], horse);
            break;
        }
    });
}

void buildOwnerRanking(NewspaperWorkArea& work) {
    RankedList<std::uint32_t> list;
    // All the ids are added, even those without prize money, so the ten rows below are filled in
    // every case.
    for (std::uint32_t owner = 0; owner < kDomesticCount; ++owner) list.add(owner, ownerPrizeMoney(owner));
    list.sortDescending();
    // Earnings of each row's best horse so far, kept beside the table because its rows have no
    // field for them.
    std::uint32_t best[10] = {};
    for (std::uint32_t i = 0; i < 10; ++i) {
        work.ownerTable[i] = RankedOwner{list.ids[i], 0, static_cast<std::uint16_t>(kNoHorse)};
    }
    forEachHomeRunner([&](std::uint32_t horse) {
        const std::uint32_t owner = horseOwner(horse);
        for (std::uint32_t i = 0; i < 10; ++i) {
            RankedOwner& entry = work.ownerTable[i];
            if (entry.owner != owner) continue;
            entry.winsThisYear = static_cast<std::uint16_t>(entry.winsThisYear + winsThisYear(horse));
            keepBest(entry.bestHorse, best[i], horse);
            break;
        }
    });
}

void buildTrainerRanking(NewspaperWorkArea& work) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t trainer = 0; trainer < kTrainerCount; ++trainer) {
        if (isDomesticTrainer(trainer)) list.add(trainer, trainerEarnings(trainer));
    }
    list.sortDescending();
    std::uint32_t best[10] = {};
    for (std::uint32_t i = 0; i < 10; ++i) {
        // Trainers that are not domestic were left out, so the list may be shorter than ten and
        // the remaining rows get kNoTrainer.
        work.trainerTable[i] = RankedTrainer{static_cast<std::uint16_t>(i < list.size() ? list.ids[i] : kNoTrainer),
                                             static_cast<std::uint16_t>(kNoHorse)};
    }
    forEachHomeRunner([&](std::uint32_t horse) {
        const std::uint32_t trainer = horseTrainer(horse);
        for (std::uint32_t i = 0; i < 10; ++i) {
            if (work.trainerTable[i].trainer == trainer) {
                keepBest(work.trainerTable[i].bestHorse, best[i], horse);
                break;
            }
        }
    });
}

void buildJockeyRanking(NewspaperWorkArea& work) {
    std::uint16_t jockeys[kMainJockeyCount + 1];
    std::uint32_t values[kMainJockeyCount + 1];
    // The ranking itself is done by rankJockeysThisYear. The values come along with it but are not
    // kept, as the table holds ids alone.
    const std::uint32_t n = rankJockeysThisYear(jockeys, values);
    for (std::uint32_t i = 0; i < 10; ++i)
        work.jockeyTable[i] = static_cast<std::uint16_t>(i < n ? jockeys[i] : kNoJockey);
}

void buildBreederRanking(NewspaperWorkArea& work) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t breeder = 0; breeder < kDomesticCount; ++breeder) list.add(breeder, breederPrizeMoney(breeder));
    list.sortDescending();
    std::uint32_t best[10] = {};
    for (std::uint32_t i = 0; i < 10; ++i) {
        work.breederTable[i] = RankedBreeder{list.ids[i], static_cast<std::uint16_t>(kNoHorse), 0, 0, 0};
    }
    forEachHomeRunner([&](std::uint32_t horse) {
        const std::uint32_t breeder = horseBreeder(horse);
        for (std::uint32_t i = 0; i < 10; ++i) {
            if (work.breederTable[i].breeder == breeder) {
                keepBest(work.breederTable[i].bestHorse, best[i], horse);
                break;
            }
        }
    });
    // Goes through the stallion, mare and pony tables in full for the first three breeders; the
    // rows below keep the zeros set above. Retired stallions and mares do not count, while ponies
    // need only an occupied slot and the right breeder.
    for (std::uint32_t i = 0; i < 3; ++i) {
        RankedBreeder& entry = work.breederTable[i];
        for (std::uint32_t sire = 0; sire < kSireCount; ++sire) {
            if (!isSireSlotEmpty(sire) && !isSireRetired(sire) && sireFarm(sire) == entry.breeder) ++entry.stallions;
        }
        for (std::uint32_t mare = 0; mare < kMareCount; ++mare) {
            if (!isMareSlotEmpty(mare) && !isMareRetired(mare) && mareFarm(mare) == entry.breeder) ++entry.mares;
        }
        for (std::uint32_t pony = 0; pony < kPonyCount; ++pony) {
            if (!isPonySlotEmpty(pony) && ponyBreeder(pony) == entry.breeder) ++entry.foals;
        }
    }
}

// The four horse pages share one builder, which takes the page code as its group. An unknown code
// leaves the work area as it was.
void buildRanking(NewspaperWorkArea& work, std::uint32_t code) {
    switch (code) {
        case kRankAllHorses:
        case kRankColts:
        case kRankFillies:
        case kRankOlderHorses: buildHorseRanking(work, code); return;
        case kRankSires: buildSireRanking(work); return;
        case kRankOwners: buildOwnerRanking(work); return;
        case kRankTrainers: buildTrainerRanking(work); return;
        case kRankJockeys: buildJockeyRanking(work); return;
        case kRankBreeders: buildBreederRanking(work); return;
        default: return;
    }
}

void buildHomeResultRaces(NewspaperWorkArea& work) {
    RaceList& list = work.homeResultRaces;
    clearRaceList(list);
    std::uint32_t month = 0, week = 0;
    weekFromNow(-1, &month, &week);
    for (std::uint32_t day = 0; day < 2; ++day) {
        for (std::uint32_t number = 0; number < 7; ++number) {
            for (std::uint32_t area = 0; area < 3; ++area) {
                const RaceKey key = raceKeyAt(area, month, week, day, number);
                // The none key is tested first, so the grade and result lookups run on real keys
                // alone. Races of a grade below 8, and those without a stored result, are left
                // out.
                if (key == kNoRaceKey || raceGrade(raceOfKey(key)) < 8 || !hasResultThisYear(key)) continue;
                addRace(list, key);
            }
        }
    }
    // Replaces the scan order of day, number and area by ascending keys. Sorting just the counted
    // entries leaves the none keys at the end.
    std::sort(list.keys, list.keys + list.count);
}

void buildLocalResultRace(NewspaperWorkArea& work) {
    std::uint32_t month = 0, week = 0;
    weekFromNow(-1, &month, &week);
    const RaceKey key = raceKeyAt(5, month, week, 0, 0);
    // The field is written in both cases, so a week without such a race or result clears the
    // previous one.
    work.localResultRace = key != kNoRaceKey && hasResultThisYear(key) ? key : kNoRaceKey;
}

void buildOverseasResultRaces(NewspaperWorkArea& work) {
    RaceList& list = work.overseasResultRaces;
    clearRaceList(list);
    std::uint32_t month = 0, week = 0;
    weekFromNow(-1, &month, &week);
    // Two areas of 14 numbers make at most 28 races, which fits the list's room of 29.
    for (std::uint32_t area = 3; area <= 4; ++area) {
        for (std::uint32_t number = 0; number < 14; ++number) {
            const RaceKey key = raceKeyAt(area, month, week, 0, number);
            if (key != kNoRaceKey && hasResultThisYear(key)) addRace(list, key);
        }
    }
    // Moves the G1 races behind the others and otherwise keeps the scan order: G1 race A, then B,
    // then C become B, C, A if neither B nor C is a G1 race.
    std::stable_partition(list.keys, list.keys + list.count, [](RaceKey key) { return !isG1Race(raceOfKey(key)); });
}

// ---- The new-year fortune ----

std::uint32_t fortuneOfScore(std::uint32_t score) {
    static constexpr std::uint32_t kThresholds[6] = {10, 30, 60, 90, 95, 100};
    for (std::uint32_t i = 0; i < 6; ++i) {
        // The limits are inclusive: a score of 10 gives 0, 11 gives 1, 95 gives 4 and 96 gives 5.
        if (score <= kThresholds[i]) return i;
    }
    return 5;
}

std::uint32_t fortuneScore() {
    std::uint32_t sum = 0;
    std::uint32_t counted = 0;
    // Stops after 50 counted horses or at the end of the ids; with fewer horses the sum is simply
    // smaller.
    for (std::uint32_t horse = 0; horse < kHorseIdCount && counted < 50; ++horse) {
        if (isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0) continue;
        sum += horseStamina(horse);
        ++counted;
    }
    // For a stamina sum of 3210 and a birthday on day 15 of month 4, 3210 + 120 + 15 = 3345 leaves
    // a score of 45, which fortuneOfScore turns into 2.
    return (sum + playerBirthMonth() * 30 + playerBirthDay()) % 100;
}

void prepareFortune(TopicRecord& record) {
    record.fortune.fortune = static_cast<std::uint8_t>(fortuneOfScore(fortuneScore()));
}

// ---- The weather forecast ----

std::uint32_t forecastWeather(std::uint32_t actual, std::uint32_t n) {
    // Each row starts with the actual weather, so a low n gives a correct forecast. Actual weather
    // 3 with n = 80 is forecast as 2, and it cannot be forecast as 0.
    static constexpr std::uint8_t kCandidates[4][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {3, 2, 1}};
    const std::uint8_t* c = kCandidates[actual & 3];
    return n <= 70 ? c[0] : n <= 85 ? c[1] : c[2];
}

// Ranks all kOwnerCount owners, unlike the ranking page, which stops at kDomesticCount. The
// caller's array needs kOwnerCount places.
void ownersByPrizeMoney(std::uint16_t* owners) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t owner = 0; owner < kOwnerCount; ++owner) list.add(owner, ownerPrizeMoney(owner));
    list.sortDescending();
    list.takeFirst(owners, kOwnerCount, kNoOwner);
}

// ---- The horoscope ----

std::uint32_t horoscopeLevel(std::uint32_t value, std::uint32_t column, std::uint32_t month) {
    static constexpr std::uint32_t kLucky[5] = {25, 65, 90, 100, 100};
    static constexpr std::uint32_t kUnlucky[5] = {0, 10, 35, 75, 100};
    static constexpr std::uint32_t kOrdinary[5] = {10, 35, 70, 95, 100};
    const std::uint32_t m = month % 4;
    // Month 5 gives m = 1: column 1 is lucky, column 0 unlucky and column 2 ordinary. When m is 3,
    // none of the columns 0 to 2 is lucky.
    const std::uint32_t* thresholds = m == column ? kLucky : m == (column + 1) % 4 ? kUnlucky : kOrdinary;
    for (std::uint32_t level = 0; level < 5; ++level) {
        // The first limit above the value decides, so a limit itself belongs to the next level: in
        // the lucky row 24 gives 0 and 25 gives 1. The 0 that opens the unlucky row puts level 0
        // out of reach there.
        if (thresholds[level] > value) return level;
    }
    return 4;
}

void horoscopeSums(std::uint32_t sums[kSignCount][3]) {
    // The cursor runs on from sign to sign, so each takes up where the one before stopped. Horses
    // are used again once the cursor has wrapped round the table.
    std::uint32_t cursor = 0;
    for (std::uint32_t sign = 0; sign < kSignCount; ++sign) {
        sums[sign][0] = sums[sign][1] = sums[sign][2] = 0;
        std::uint32_t taken = 0;
        // At most one round of the table, so that a world without such horses ends.
        for (std::uint32_t examined = 0; taken < 20 && examined < kMainHorseCount; ++examined) {
            const std::uint32_t horse = cursor;
            // Moves on before the filter, so that a skipped horse is not looked at again in the
            // next step.
            cursor = cursor + 1 >= kMainHorseCount ? 0 : cursor + 1;
            if (isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0 || isPlayersHorse(horse)) continue;
            sums[sign][0] += horseCondition(horse);
            sums[sign][1] += sireProgenyEarnings(horseSire(horse));
            sums[sign][2] += horseFatigue(horse);
            ++taken;
        }
    }
}

std::uint32_t jockeysByRides(std::uint16_t* jockeys) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t jockey = 0; jockey < kMainJockeyCount; ++jockey) {
        if (isJockeyRetired(jockey) != 0) continue;
        std::uint32_t rides = 0;
        // Rides are the sum of the four placing counts of this year.
        for (std::uint32_t p = 0; p < 4; ++p) rides += jockeyPlacingsThisYear(jockey, p);
        list.add(jockey, rides);
    }
    list.sortDescending();
    // Asking for one id more than the list holds writes the closing kNoJockey, so the array needs
    // a place beyond the active jockeys.
    list.takeFirst(jockeys, list.size() + 1, kNoJockey);
    return list.size();
}

std::uint32_t horoscopeJockey(const std::uint16_t* jockeys, std::uint32_t count, std::uint32_t position) {
    return position < count ? jockeys[position] : kNoJockey;
}

}  // namespace qv
