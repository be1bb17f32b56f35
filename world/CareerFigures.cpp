/*
 * Computes a horse's career figures by handing small visitors to the chain walk, which offers
 * results newest first and goes on while the visitor answers true. The figures limited to this
 * season lean on that order: they stop at the first result with yearsAgo above 0. The tallies take
 * another path, through findHorseResults with a plain callback, so their target tables are passed
 * in the file-wide tally. Nothing is cached here; each call reads the results again.
 */
#include "world/CareerFigures.h"

#include <array>

#include "engine/MergeSorter.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RacePriorities.h"
#include "world/CareerChain.h"
#include "world/Finders.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"

namespace qv {

using namespace plat::literals;

namespace {

// Also the starting minimum of the best-win search, so a win counts there only with a rank below
// 744.
constexpr std::uint32_t kNoRank = 744;
// Marks a free name, rank or member slot. As the highest 16-bit value it sorts behind any real
// rank.
constexpr std::uint16_t kEmpty = 0xFFFF;

// The three-race series of which a G1 winner's card shows the title instead of the races.
struct Series {
    // Race name ids, compared with raceNameId. Slots from memberCount on are never read, hence the
    // kEmpty in the two-race series.
    std::uint16_t members[3];
    std::uint32_t memberCount;
    std::uint16_t title;
};
// kAgeBoundSeries refers to a row by its index, so moving rows moves the age rule to another
// series.
constexpr std::array<Series, 6> kSeries = {{
    {{887, 496, 1063}, 3, kTripleCrownTitle},
    {{1168, 1182, 808}, 3, kFilliesTripleCrownTitle},
    {{959, 276, 259}, 3, kAmericanTripleCrownTitle},
    {{1271, 1043, 1084}, 3, kEuropeanTripleCrownTitle},
    {{95, 644, 745}, 3, kDirtTripleCrownTitle},
    {{586, 587, kEmpty}, 2, kShieldDoubleTitle},
}};
// Two members of series 3 count only when won at age 4, or once their place is taken.
constexpr std::uint32_t kAgeBoundSeries = 3;
constexpr std::uint32_t kAgeBoundAge = 4;

// Writes series and member only on a match; after false they keep their old values.
bool findSeriesMember(std::uint32_t name, std::uint32_t& series, std::uint32_t& member) {
    for (std::uint32_t s = 0; s < kSeries.size(); ++s) {
        for (std::uint32_t m = 0; m < kSeries[s].memberCount; ++m) {
            if (kSeries[s].members[m] == name) {
                series = s;
                member = m;
                return true;
            }
        }
    }
    return false;
}

bool isPlacedRacer(std::uint32_t horse) { return isMainOrAbroadHorseId(horse); }

// The scratch of the tallies, written right before each listing of results.
struct TallyTables {
    std::uint8_t* overall = nullptr;
    std::uint8_t* heavy = nullptr;
    std::uint8_t* dirt = nullptr;
    std::uint8_t* byPosition = nullptr;
};
// Set only while tallyResults runs its finder call, because the callback has no parameter for the
// tables. A second tally started inside that call would replace the tables of the first.
TallyTables tally;

// A null table means the caller did not ask for this tally. Counters stay at 99 once they reach
// it.
void countUp(std::uint8_t* table, std::uint32_t index) {
    if (table != nullptr && table[index] < 99) ++table[index];
}

// Places 0, 1 and 2 have their own counter; 3 and above share the last, so place 7 and the
// not-found place 16 both count in index 3.
std::uint32_t tallyOneResult(std::uint32_t, RaceKey raceKey, std::uint32_t place, std::uint32_t yearsAgo) {
    const RaceId race = raceOfKey(raceKey);
    const std::uint32_t p = place < 3 ? place : 3;
    countUp(tally.overall, p);
    if (isDirtRace(race)) countUp(tally.dirt, p);
    if (resultGoing(raceKey, yearsAgo) >= 2) countUp(tally.heavy, p);
    // The position is read only for the first two finishers, and a value above 3 is dropped, as it
    // has no counter.
    if (place <= 1) {
        const std::uint32_t position = resultRunClassAt(raceKey, place, yearsAgo);
        if (position <= 3) countUp(tally.byPosition, position);
    }
    return 1;
}

// The tables must be cleared and put in tally before the finder runs, since the callback counts
// into them at once. Afterwards tally is reset so that it keeps no pointers to the caller's
// arrays.
std::uint32_t tallyResults(std::uint32_t flags, std::uint32_t horse, std::uint8_t* overall, std::uint8_t* heavy,
                           std::uint8_t* dirt, std::uint8_t* byPosition, RaceKey* keys) {
    for (std::uint8_t* table : {overall, heavy, dirt, byPosition}) {
        if (table != nullptr) table[0] = table[1] = table[2] = table[3] = 0;
    }
    tally = TallyTables{overall, heavy, dirt, byPosition};
    const std::uint32_t count = findHorseResults(flags, horse, tallyOneResult, keys);
    tally = TallyTables{};
    return count;
}

}  // namespace

std::uint32_t horseBestWinRank(std::uint32_t horse, RaceKey* key) {
    std::uint32_t best = kNoRank;
    RaceKey bestKey = kNoRaceKey;
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        if (result.place == 0) {
            const std::uint32_t rank = racePriorityRankOf(raceOfKey(result.key));
            // Newest first: an equal rank later in the walk is an older win.
            if (rank < best) {
                best = rank;
                bestKey = result.key;
            }
        }
        return true;
    });
    if (key != nullptr) *key = bestKey;
    return best;
}

// The rank is tested before the key is used: without a ranked win the key is still kNoRaceKey and
// names no race.
RaceId horseBestWinRace(std::uint32_t horse) {
    RaceKey key = kNoRaceKey;
    const std::uint32_t rank = horseBestWinRank(horse, &key);
    return isValidPriorityRank(rank) ? raceOfKey(key) : kNoRace;
}

const char* horseBestWinName(std::uint32_t horse) {
    const std::uint32_t rank = horseBestWinRank(horse, nullptr);
    return isValidPriorityRank(rank) ? racePriorityName(rank) : "なし"_sj.c_str();
}

// Collects ranked wins as parallel name and rank entries, folds completed series into their title,
// sorts by rank and copies the names without neighbouring repeats. The returned wins include
// unranked ones, so the number can exceed the names listed.
std::uint32_t horseMainWins(std::uint32_t horse, std::uint32_t capacity, std::uint16_t* names,
                            std::uint32_t* starts, std::uint32_t* g1WinsByArea, bool thisYearOnly) {
    std::array<std::uint16_t, kMainWinEntries> entryNames;
    std::array<std::uint16_t, kMainWinEntries> entryRanks;
    entryNames.fill(kEmpty);
    entryRanks.fill(kEmpty);
    // For each series member, the index of the entry that holds its win. It lets a completed
    // series find the entries to fold.
    std::array<std::array<std::uint16_t, 3>, kSeries.size()> memberEntry;
    for (auto& series : memberEntry) series.fill(kEmpty);
    std::uint32_t startCount = 0;
    std::array<std::uint32_t, 3> g1Wins{};
    std::uint32_t wins = 0;
    std::uint32_t used = 0;
    const bool g1 = isG1Winner(horse);

    walkCareerChain(horse, false, [&](const CareerResult& result) {
        if (thisYearOnly && result.yearsAgo != 0) return false;
        ++startCount;
        if (result.place != 0) return true;
        ++wins;
        const RaceId race = raceOfKey(result.key);
        if (isG1Race(race)) {
            const std::uint32_t area = gradedRaceRegion(race);
            if (area < g1Wins.size()) ++g1Wins[area];
        }
        const std::uint32_t rank = racePriorityRankOf(race);
        if (!isValidPriorityRank(rank)) return true;
        const std::uint32_t name = raceNameId(race);
        std::uint32_t s = 0;
        std::uint32_t m = 0;
        if (g1 && findSeriesMember(name, s, m)) {
            // Members 1 and 2 of the age-bound series claim their slot only with a win at age 4. A
            // win at age 5, met earlier in the walk, is listed as an ordinary entry and leaves the
            // slot open for the age 4 win behind it.
            const bool ageBound = s == kAgeBoundSeries && m != 0;
            const bool taken = memberEntry[s][m] != kEmpty;
            if (!ageBound || result.key.year() == kAgeBoundAge || taken) {
                if (taken) return true;  // that member is listed already
                // With a full table this stores 216, an entry that is never written; the
                // completeness test below rejects it because it is not below used.
                memberEntry[s][m] = static_cast<std::uint16_t>(used);
            }
        }
        // The table keeps the best 216 ranked wins a walk can offer; later ones are left out.
        if (used < kMainWinEntries) {
            entryNames[used] = static_cast<std::uint16_t>(name);
            entryRanks[used] = static_cast<std::uint16_t>(rank);
            ++used;
        }
        return true;
    });

    if (g1) {
        for (std::uint32_t s = 0; s < kSeries.size(); ++s) {
            bool complete = true;
            for (std::uint32_t m = 0; m < kSeries[s].memberCount; ++m) {
                if (memberEntry[s][m] == kEmpty || memberEntry[s][m] >= used) complete = false;
            }
            if (!complete) continue;
            // The title takes over the first member's entry and the others are blanked. With
            // members in entries 4, 2 and 0, entry 4 becomes the title and entries 2 and 0 become
            // kEmpty, which the sort moves to the end.
            const std::uint16_t first = memberEntry[s][0];
            entryNames[first] = kSeries[s].title;
            entryRanks[first] = static_cast<std::uint16_t>(racePriorityRank(kSeries[s].title));
            for (std::uint32_t m = 1; m < kSeries[s].memberCount; ++m) {
                entryNames[memberEntry[s][m]] = kEmpty;
                entryRanks[memberEntry[s][m]] = kEmpty;
            }
        }
    }

    // Must follow the folding, as titles bring their own rank. Names travel with their ranks.
    mergeSortK16P16P32(1, used, compareUnsigned, entryRanks.data(), entryNames.data(), nullptr);

    if (names != nullptr) {
        std::uint32_t copied = 0;
        // Equal names are dropped only when adjacent, which is why this comes after the sort.
        // Names A, A, B followed by blanks give A, B and then 0xFFFF up to capacity.
        for (std::uint32_t n = 0; n < kMainWinEntries && copied < capacity; ++n) {
            if (n > 0 && entryNames[n] == entryNames[n - 1]) continue;
            names[copied++] = entryNames[n];
        }
        while (copied < capacity) names[copied++] = kEmpty;
    }
    if (starts != nullptr) *starts = startCount;
    if (g1WinsByArea != nullptr) {
        for (std::uint32_t area = 0; area < g1Wins.size(); ++area) g1WinsByArea[area] = g1Wins[area];
    }
    return wins;
}

// Counts repeated wins of one race separately and needs no priority rank or area.
std::uint32_t horseG1WinCount(std::uint32_t horse) {
    std::uint32_t count = 0;
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        if (result.place == 0 && isG1Race(raceOfKey(result.key))) ++count;
        return true;
    });
    return count;
}

// Horses outside the main and abroad ids get 0 without a walk.
std::uint32_t horseEarningsThisYear(std::uint32_t horse) {
    if (!isPlacedRacer(horse)) return 0;
    std::uint32_t sum = 0;
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        if (result.yearsAgo != 0) return false;
        sum += racePrize(raceOfKey(result.key), result.place);
        return true;
    });
    return sum;
}

// Walks to the none key, unlike the other figures here, so keys that are not career keys count
// too. Three first-two finishes in seven results give 30000 / 7 = 4285, that is 42.85 percent; no
// results give 0 and avoid the division.
std::uint32_t horseTopTwoRate(std::uint32_t horse) {
    if (!isPlacedRacer(horse)) return 0;
    std::uint32_t results = 0;
    std::uint32_t topTwo = 0;
    walkCareerChain(horse, true, [&](const CareerResult& result) {
        ++results;
        if (result.place <= 1) ++topTwo;
        return true;
    });
    return results == 0 ? 0 : topTwo * 10000 / results;
}

// The visitor stops after one result, so just the newest is seen. The value is zero-based: 0 is a
// win.
std::uint32_t horseLastPlacing(std::uint32_t horse) {
    std::uint32_t placing = 0xFFFF;
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        placing = result.place;
        return false;
    });
    return placing;
}

std::uint32_t tallyHorseResults(std::uint32_t horse, std::uint8_t* overall, std::uint8_t* heavy, std::uint8_t* dirt,
                                std::uint8_t* byPosition, RaceKey* keys) {
    return tallyResults(0, horse, overall, heavy, dirt, byPosition, keys);
}

// The visitor never stops the walk, so its count of offered results is the answer, limited to
// kMaxCareerResults.
std::uint32_t horseResultCount(std::uint32_t horse) {
    return walkCareerChain(horse, false, [](const CareerResult&) { return true; });
}

std::uint32_t tallyHorseResultsThisYear(std::uint32_t horse, std::uint8_t* overall, std::uint8_t* heavy,
                                        std::uint8_t* dirt, std::uint8_t* byPosition, RaceKey* keys) {
    return tallyResults(kResultsThisSeason, horse, overall, heavy, dirt, byPosition, keys);
}

}  // namespace qv
