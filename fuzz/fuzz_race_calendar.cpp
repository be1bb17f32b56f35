// The race calendar's other tables come from files on disk: any bytes given as RCOPEN.QVL,
// RCPRIO.QVL, RC3AGE.QVL, RC3AGEHR.QVL, Result.QVL, RcTkData.qvl or JPRECORD.QVL must load or
// be refused with the block untouched, and the game's lookups over a loaded table (every
// position, list, key and record, the plan lists built from it) must read and write inside
// the blocks. The first byte chooses the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/ClassicRaces.h"
#include "programme/world/NationalRecords.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceTables.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/RecordTimes.h"
#include "programme/world/ResultHistory.h"

namespace {

struct CalendarTable {
    qv::TableLoad (*load)(qv::DataFile& file);
    qv::MemoryBlock* block;
    std::uint32_t size;
};

const CalendarTable kCalendarTables[] = {
    {qv::loadRaceOpenTableFrom, &qv::RaceOpen, qv::kRaceOpenSize},
    {qv::loadRacePriorityTableFrom, &qv::RacePriority, qv::kRacePrioritySize},
    {qv::loadClassicRacesFrom, &qv::ThreeAgeGradeMem, qv::kThreeAgeGradeMemSize},
    {qv::loadClassicWinnersFrom, &qv::ThreeAgeWinHorseMem, qv::kThreeAgeWinHorseMemSize},
    {qv::loadResultHistoryFrom, &qv::ResultMem, qv::kResultMemSize},
    {qv::loadTrackDataFrom, &qv::RaceTrackMem, qv::kRaceTrackMemSize},
    {qv::loadNationalRecordsFrom, &qv::JapanRecordDataMem, qv::kJapanRecordDataMemSize},
};

// Every lookup of the calendar's tables, whichever of them are loaded.
void readTheCalendar() {
    for (std::uint32_t area = 0; area <= 6; ++area) {
        for (std::uint32_t month = 0; month <= 12; ++month) {
            for (std::uint32_t week = 0; week < 4; ++week) {
                for (std::uint32_t number = 0; number < 15; ++number) {
                    const qv::RaceKey key = qv::raceKeyAt(area, month, week, number % 2, number);
                    (void)qv::raceTrackAt(area, month, week, 0, number);
                    (void)qv::raceKeyTrack(key);
                    for (std::uint32_t place = 0; place < 3; ++place) (void)qv::resultHorseAt(key, place, place);
                    (void)qv::resultRunnerCount(key, 0);
                }
            }
            (void)qv::raceOrdinal(area, month);
        }
    }
    (void)qv::buildRacePlanLists();
    for (std::uint32_t position = 0; position <= qv::kNoPriorityRank; ++position) {
        (void)qv::racePriorityName(position);
        (void)qv::racePriorityEntry(position);
        (void)qv::racePlanKeyAt(position);
    }
    for (std::uint32_t index = 0; index <= qv::kClassicRaceCount; ++index) {
        (void)qv::classicRaceNameId(index);
        (void)qv::classicWinner(index, index % 6);
    }
    for (std::uint32_t track = 0; track <= qv::kTrackCount; ++track) {
        for (std::uint32_t distance = 0; distance < 32; ++distance) {
            (void)qv::recordTimeOfTrack(track, distance % 2, distance, nullptr);
        }
    }
    for (std::uint32_t index = 0; index <= qv::kNationalRecordCount; ++index) {
        (void)qv::nationalRecordHolderName(index);
        (void)qv::nationalRecordTime(index);
    }
    (void)qv::firstRaceWithoutReferenceTime();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const CalendarTable& table = kCalendarTables[data[0] % std::size(kCalendarTables)];
    qv::DataFile file;
    if (!file.openMemory(std::span<const std::uint8_t>(data + 1, size - 1))) return 0;
    // The blocks are there as the start-up leaves them; a refused file leaves its block as it was.
    if (!table.block->isAllocated() && table.block->allocate(table.size) != 1) return 0;
    const std::vector<std::uint8_t> before(table.block->data(), table.block->data() + table.size);
    const qv::TableLoad load = table.load(file);
    if (load == qv::TableLoad::Loaded) {
        if (size - 1 != table.size || std::memcmp(table.block->data(), data + 1, table.size) != 0) __builtin_trap();
    } else if (std::memcmp(table.block->data(), before.data(), table.size) != 0) {
        __builtin_trap();
    }
    readTheCalendar();
    return 0;
}
