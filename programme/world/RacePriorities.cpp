/*
 * Ranks races by a loaded priority table and sorts the year's graded races into lists for
 * planning. The table holds a ranking of race names followed by a ranking of single races, and
 * lookups give none values while it is not loaded. buildRacePlanLists is separate from that table:
 * it collects graded races from the calendar and writes their keys into RacePlanMem, grouped by
 * class and region. It must run before the list readers return anything but empty results.
 */
#include "programme/world/RacePriorities.h"

#include <vector>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "world/Finders.h"

namespace qv {

using namespace plat::literals;

namespace {

// How many keys each list in RacePlanMem holds; zero until the first build and reset by every
// build.
std::array<std::uint32_t, kPlanListCount> planListFill{};

bool priorityLoaded() { return RacePriority.isAllocated() && RacePriority.size() >= kRacePrioritySize; }

}  // namespace

TableLoad loadRacePriorityTable() {
    return loadRaceTableFile(kRacePriorityFileName, RacePriority, kRacePrioritySize);
}

TableLoad loadRacePriorityTableFrom(DataFile& file) { return loadRaceTableFrom(file, RacePriority, kRacePrioritySize); }

const std::uint8_t* priorityNameEntry(std::uint32_t position) {
    static const std::uint8_t kNoName[2] = {0xFF, 0xFF};
    if (!priorityLoaded()) return kNoName;
    // An invalid position reads the first entry, so callers that need to tell the difference must
    // check the rank themselves.
    return RacePriority.data() + (isValidPriorityRank(position) ? position : 0) * 2;
}

std::uint32_t priorityNameIdAt(std::uint32_t position) {
    return loadLittle<std::uint16_t>(priorityNameEntry(position));
}

// Searches from the top, so a name listed twice gets its better rank. kNoPriorityRank is both the
// end of the search and the answer for not found.
std::uint32_t racePriorityRank(std::uint32_t raceNameId) {
    if (!isValidRaceNameId(raceNameId) || !priorityLoaded()) return kNoPriorityRank;
    for (std::uint32_t position = 0; position < kNoPriorityRank; ++position) {
        if (priorityNameIdAt(position) == raceNameId) return position;
    }
    return kNoPriorityRank;
}

std::uint32_t racePriorityRankOf(RaceId raceId) { return racePriorityRank(raceNameId(raceId)); }

const char* racePriorityName(std::uint32_t position) {
    // Needed because the entry lookup would otherwise fall back to the first place and show the
    // name of the top race.
    if (!isValidPriorityRank(position)) return "なし"_sj;
    return raceLongName(priorityNameIdAt(position));
}

const std::uint8_t* priorityRaceEntry(std::uint32_t position) {
    // Low byte first, as loadLittle reads it back.
    static const std::uint8_t kNoRaceEntry[2] = {static_cast<std::uint8_t>(kNoRace.number() & 0xFF),
                                                 static_cast<std::uint8_t>(kNoRace.number() >> 8)};
    if (!priorityLoaded()) return kNoRaceEntry;
    if (!isValidPriorityRank(position)) position = 0;
    // This check comes after the fallback to 0, so it catches positions that are valid name ranks
    // but lie past the end of the race list.
    if (position >= kPriorityRaceCount) return kNoRaceEntry;
    return RacePriority.data() + kPriorityRaceListOffset + position * 2;
}

RaceId racePriorityEntry(std::uint32_t position) {
    return RaceId::fromData(loadLittle<std::uint16_t>(priorityRaceEntry(position)));
}

// The race list is ordered by grade, so only the stretch of the race's own grade is searched: a G2
// race is sought in positions 145 to 352. The result is the position in the whole list, and
// kPriorityRaceCount means not found or not graded.
std::uint32_t findPriorityRank(RaceId raceId) {
    if (!isValidRaceId(raceId)) return kPriorityRaceCount;
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    switch (raceGrade(raceId)) {
        case kGradeG3: first = 353; end = 622; break;
        case kGradeG2: first = 145; end = 353; break;
        case kGradeG1: first = 0; end = 145; break;
        default: return kPriorityRaceCount;
    }
    for (std::uint32_t position = first; position < end; ++position) {
        if (racePriorityEntry(position) == addressedRace(raceId)) return position;
    }
    return kPriorityRaceCount;
}

std::uint32_t gradedRaceFilter(RaceKey key) { return raceGradeAtLeast(raceOfKey(key), kGradeG3) ? 1 : 0; }

// Returns how many races found no room in their list. A failed allocation also gives 0, with all
// fills at zero.
std::uint32_t buildRacePlanLists() {
    planListFill.fill(0);
    if (!RacePlanMem.isAllocated() && RacePlanMem.allocate(kRacePlanMemSize) != 1) return 0;
    const std::uint32_t words = RacePlanMem.size() / 2;
    // Positions that no race fills must read as the none key.
    for (std::uint32_t i = 0; i < words; ++i) storeLittle<std::uint16_t>(RacePlanMem.data() + i * 2, kNoRaceKey.word());

    // Every position of the year fits, with the ending none key.
    std::vector<RaceKey> keys(48 * 71 + 1, kNoRaceKey);
    findRaces(0, gradedRaceFilter, keys.data());

    std::uint32_t dropped = 0;
    for (const RaceKey key : keys) {
        if (!isValidRaceKey(key)) break;
        std::uint32_t list = 0;
        switch (raceClass(raceOfKey(key))) {
            case 8: list = 0; break;
            case 7: list = 4; break;
            case 6: list = 8; break;
            // Goes on to the next key; races of other classes are not counted as dropped.
            default: continue;
        }
        // Each class has four lists in a row: the base for races in none of the three regions,
        // then USA, Europe and local. A class 7 race in Europe goes to list 4 + 2 = 6.
        if (isUsaRaceKey(key)) list += 1;
        else if (isEuropeRaceKey(key)) list += 2;
        else if (isLocalRaceKey(key)) list += 3;
        const std::uint32_t position = kPlanListStarts[list] + planListFill[list];
        // A full list must not run into the start of the next one, nor past the end of the block.
        if (position >= kPlanListStarts[list + 1] || position >= words) {
            ++dropped;
            continue;
        }
        storeLittle<std::uint16_t>(RacePlanMem.data() + position * 2, key.word());
        ++planListFill[list];
    }
    return dropped;
}

std::uint32_t racePlanListFill(std::uint32_t list) {
    return list < kPlanListCount ? planListFill[list] : 0;
}

// The position counts through the whole block: entry n of a list stands at kPlanListStarts[list] +
// n, with n below racePlanListFill(list).
RaceKey racePlanKeyAt(std::uint32_t position) {
    if (position >= kPriorityRaceCount || !RacePlanMem.isAllocated() || RacePlanMem.size() < kRacePlanMemSize) {
        return kNoRaceKey;
    }
    return RaceKey::fromData(loadLittle<std::uint16_t>(RacePlanMem.data() + position * 2));
}

}  // namespace qv
