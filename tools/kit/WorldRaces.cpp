/*
 * Builds the list of races the history runs over by walking the opened calendar month by month and
 * reading each race from the game's loaded tables. Graded races become catalogue entries, one for
 * each race id, while the lower home classes leave just an average prize. The tables are shared
 * with the game and come from the current program folder, so the catalogue remembers that folder
 * and the same calendar can be loaded again later.
 */
#include "tools/kit/WorldRaces.h"

#include <algorithm>
#include <cstring>

#include "engine/DataFile.h"
#include "game/rules/RacingWorldRenewal.h"
#include "game/rules/RetiringCareers.h"
#include "platform/Files.h"
#include "world/HorseNames.h"

#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceTables.h"

namespace kit {

namespace {

std::uint32_t groupOfArea(std::uint32_t area) {
    if (area <= 2) return 0;
    return area - 2;  // 3 USA -> 1, 4 Europe -> 2, 5 local -> 3
}

}  // namespace

namespace {

// The race programme's tables as the game's start-up loads them (the planners read the tracks,
// the classics and the plan lists too); false when one the catalogue reads is missing or one
// is refused.
bool loadCalendarTables() {
    using namespace qv;
    // The checks stop at the first table that is not Loaded, so after false the later tables have
    // not been loaded by this call.
    if (loadRaceData() != TableLoad::Loaded || loadRaceNames() != TableLoad::Loaded ||
        loadRaceOpenTable() != TableLoad::Loaded || loadRacePriorityTable() != TableLoad::Loaded) {
        return false;
    }
    return loadRaceTables();
}

}  // namespace

bool readRaceCatalogue(RaceCatalogue& out) {
    using namespace qv;
    // The old contents go first, so a failed load leaves an empty catalogue instead of a stale
    // one.
    out = RaceCatalogue{};
    if (!loadCalendarTables()) return false;
    out.folder = plat::programFolder();
    out.knownNames.assign(kRaceNameIdCount, false);
    for (std::uint32_t id = 0; id < kRaceNameIdCount; ++id) {
        const char* name = raceLongName(id);
        out.knownNames[id] = name != nullptr && name[0] != '\0';
    }
    std::vector<bool> seen(kRaceIdCount, false);
    std::array<std::uint64_t, 8> prizeSum{};
    std::array<std::uint32_t, 8> prizeCount{};
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (std::uint32_t week = 0; week < 4; ++week) {
            for (std::uint32_t area = 0; area < 6; ++area) {
                for (std::uint32_t day = 0; day < 2; ++day) {
                    for (std::uint32_t number = 0; number < 14; ++number) {
                        // The loops cover the whole grid of places, so those the open table does
                        // not have are skipped before it is read.
                        if (!isOpenTablePosition(area, month, week, day, number)) continue;
                        const RaceId race = raceOpenAt(area, month, week, day, number);
                        if (!isValidRaceId(race)) continue;
                        const std::uint32_t grade = raceGrade(race);
                        if (grade < kGradeG3) {
                            if (area <= 2 && grade < 8) {
                                // Each calendar place adds to the sum, not each race id, so a race
                                // held five times weighs five times in its class. The test grade <
                                // 8 keeps the index inside the arrays.
                                prizeSum[grade] += prizeOfClass(racePrizeClass(race));
                                ++prizeCount[grade];
                            }
                            continue;
                        }
                        // A race id met at several places is listed once, with the month, area and
                        // key of the first one in loop order.
                        if (seen[race.number()]) continue;
                        seen[race.number()] = true;
                        CatalogueRace r;
                        r.raceId = race;
                        r.nameId = raceNameId(race);
                        // Grades above GI are entered as GI, and below, a sex condition above 2 as
                        // open, so the entries keep to the codes CatalogueRace gives.
                        r.grade = grade > kGradeG1 ? kGradeG1 : grade;
                        r.group = groupOfArea(area);
                        r.age = raceAgeCondition(race);
                        r.sex = raceSexCondition(race) > 2 ? 0 : raceSexCondition(race);
                        r.surface = raceSurface(race);
                        r.distance = raceDistance(race);
                        r.month = month;
                        r.prize = prizeOfClass(racePrizeClass(race));
                        r.rank = racePriorityRank(r.nameId);
                        const RaceKey key = raceKeyAt(area, month, week, day, number);
                        r.key = key.word();
                        r.big = std::find(kBigRaceKeys.begin(), kBigRaceKeys.end(), key) != kBigRaceKeys.end();
                        r.studImport = std::find(kStudImportRaceKeys.begin(), kStudImportRaceKeys.end(), key) !=
                                       kStudImportRaceKeys.end();
                        out.graded.push_back(r);
                    }
                }
            }
        }
    }
    static constexpr std::array<std::uint32_t, 8> kUsual = {700, 510, 750, 1000, 1000, 1300, 1500, 2200};
    for (std::uint32_t g = 0; g < 8; ++g) {
        // Prizes of 500, 500 and 620 give 1620 / 3 = 540; a remainder is dropped. A class without
        // a home race takes its kUsual value, which also keeps the division from a zero count.
        out.conditionPrize[g] = prizeCount[g] > 0 ? static_cast<std::uint32_t>(prizeSum[g] / prizeCount[g]) : kUsual[g];
    }
    return !out.graded.empty();
}

namespace {

// The holders' names of JPRECORD.QVL: 276 records of 16 bytes, each starting with a name of
// at most 13 kana codes and its terminator.
std::vector<std::string> readRecordHolders() {
    using namespace qv;
    std::vector<std::string> holders;
    DataFile file;
    if (!file.openFileForRead("JPRECORD.QVL")) return holders;
    std::vector<std::uint8_t> bytes(276 * 16);
    // Only a file of exactly 276 * 16 = 4416 bytes, read in full, is used; otherwise the list is
    // empty, as for a missing file.
    const bool whole = file.dataFileSize() == static_cast<std::int64_t>(bytes.size()) &&
                       file.readDataFile(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == bytes.size();
    file.closeDataFile();
    if (!whole) return holders;
    for (std::size_t r = 0; r < 276; ++r) {
        // One byte longer than the 14 copied, so the last stays 0 and ends the name whatever the
        // record holds.
        std::uint8_t code[15] = {};
        std::memcpy(code, bytes.data() + 16 * r, 14);
        if (code[0] == 0) continue;
        char text[40];
        decodeKatakanaName(code, text, sizeof text);
        if (std::find(holders.begin(), holders.end(), text) == holders.end()) holders.push_back(text);
    }
    return holders;
}

}  // namespace

bool loadCatalogueCalendar(const RaceCatalogue& races) {
    const std::string previous = plat::programFolder();
    // The loaders follow the program folder, so it is changed just for the load and put back
    // whether or not the load succeeds.
    plat::setProgramFolder(races.folder);
    const bool loaded = loadCalendarTables();
    plat::setProgramFolder(previous);
    return loaded;
}

bool raceCatalogueOfProgramFolder(RaceCatalogue& out) {
    if (!readRaceCatalogue(out)) return false;
    // Set after the catalogue is read, because that reading resets out. An unreadable holders'
    // file does not fail the call; the list is then empty.
    out.recordHolders = readRecordHolders();
    return true;
}

}  // namespace kit
