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
    if (loadRaceData() != TableLoad::Loaded || loadRaceNames() != TableLoad::Loaded ||
        loadRaceOpenTable() != TableLoad::Loaded || loadRacePriorityTable() != TableLoad::Loaded) {
        return false;
    }
    return loadRaceTables();
}

}  // namespace

bool readRaceCatalogue(RaceCatalogue& out) {
    using namespace qv;
    out = RaceCatalogue{};
    if (!loadCalendarTables()) return false;
    out.fromCalendar = true;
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
                        if (!isOpenTablePosition(area, month, week, day, number)) continue;
                        const std::uint32_t race = raceOpenAt(area, month, week, day, number);
                        if (!isValidRaceId(race)) continue;
                        const std::uint32_t grade = raceGrade(race);
                        if (grade < kGradeG3) {
                            if (area <= 2 && grade < 8) {
                                prizeSum[grade] += prizeOfClass(racePrizeClass(race));
                                ++prizeCount[grade];
                            }
                            continue;
                        }
                        if (seen[race]) continue;
                        seen[race] = true;
                        CatalogueRace r;
                        r.raceId = race;
                        r.nameId = raceNameId(race);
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
        out.conditionPrize[g] = prizeCount[g] > 0 ? static_cast<std::uint32_t>(prizeSum[g] / prizeCount[g]) : kUsual[g];
    }
    return !out.graded.empty();
}

RaceCatalogue standInRaceCatalogue() {
    using namespace qv;
    RaceCatalogue out;
    out.conditionPrize = {700, 510, 750, 1000, 1000, 1300, 1500, 2200};
    out.knownNames.assign(kRaceNameIdCount, false);
    std::uint32_t rank = 0;
    auto add = [&](std::uint32_t raceId, std::uint32_t nameId, std::uint32_t grade, std::uint32_t group,
                   std::uint32_t age, std::uint32_t sex, std::uint32_t surface, std::uint32_t distance,
                   std::uint32_t month, std::uint32_t prize, bool big) {
        CatalogueRace r;
        r.raceId = raceId;
        r.nameId = nameId;
        r.grade = grade;
        r.group = group;
        r.age = age;
        r.sex = sex;
        r.surface = surface;
        r.distance = distance;
        r.month = month;
        r.prize = prize;
        r.rank = rank++;
        r.big = big;
        if (nameId < kRaceNameIdCount) out.knownNames[nameId] = true;
        out.graded.push_back(r);
    };
    // The twenty home GI the calendar fixes, most prestigious first; names only where the
    // calendar fixes them.
    struct Home {
        std::uint32_t race, name, age, sex, surface, distance, month, prize;
    };
    static constexpr Home kHomeG1[] = {
        {905, 496, 1, 0, 0, 2400, 5, 13200},  {1357, 0xFFFF, 2, 0, 0, 2500, 11, 14000},
        {1280, 0xFFFF, 2, 0, 0, 2400, 10, 25000}, {1200, 587, 2, 0, 0, 2000, 9, 13200},
        {822, 586, 2, 0, 0, 3200, 4, 13200},  {1000, 0xFFFF, 2, 0, 0, 2200, 6, 13200},
        {1224, 1063, 1, 0, 0, 3000, 10, 11200}, {774, 887, 1, 0, 0, 2000, 3, 11200},
        {890, 1182, 1, 2, 0, 2400, 5, 9700},  {761, 1168, 1, 2, 0, 1600, 3, 9500},
        {919, 0xFFFF, 2, 0, 0, 1600, 5, 10000}, {1263, 0xFFFF, 2, 0, 0, 1600, 10, 10000},
        {1242, 0xFFFF, 2, 2, 0, 2200, 10, 9000}, {1184, 808, 1, 2, 0, 2000, 9, 9000},
        {858, 1197, 1, 0, 0, 1600, 4, 9000},  {1341, 0xFFFF, 2, 0, 0, 1200, 11, 9000},
        {876, 0xFFFF, 2, 0, 0, 1200, 5, 9000}, {637, 0xFFFF, 2, 0, 1, 1600, 1, 9000},
        {1325, 1331, 0, 0, 0, 1600, 11, 6500}, {1310, 429, 0, 2, 0, 1600, 11, 6500},
    };
    for (const Home& h : kHomeG1) {
        add(h.race, h.name, kGradeG1, 0, h.age, h.sex, h.surface, h.distance, h.month, h.prize, true);
    }
    // The rest of each area's graded races: counts of the calendar, spread over the year.
    struct Area {
        std::uint32_t group, g1, g2, g3;
    };
    static constexpr Area kAreas[] = {{1, 73, 120, 106}, {2, 47, 46, 79}, {3, 5, 9, 20}, {0, 0, 33, 64}};
    static constexpr std::uint32_t kDistances[] = {1200, 1400, 1600, 1800, 2000, 2200, 2400, 2500, 3000, 3200};
    std::uint32_t raceId = 1510;
    for (const Area& a : kAreas) {
        const std::uint32_t counts[3] = {a.g1, a.g2, a.g3};
        for (std::uint32_t level = 0; level < 3; ++level) {
            const std::uint32_t grade = kGradeG1 - level;
            for (std::uint32_t i = 0; i < counts[level]; ++i) {
                const std::uint32_t k = i * 7 + level * 3 + a.group;
                // Juvenile races from July; classic-age races through the spring and autumn;
                // older horses all year.
                const std::uint32_t age = a.group == 0 ? (k % 9 == 0 ? 0 : k % 3 == 0 ? 1 : 2) : (k % 4 == 0 ? 1 : 2);
                const std::uint32_t month = age == 0 ? 6 + k % 6 : age == 1 ? (k % 2 == 0 ? 2 + k % 4 : 7 + k % 4) : k % 12;
                const std::uint32_t sex = k % 6 == 1 ? 2 : 0;
                const std::uint32_t surface = a.group == 3 ? 1 : a.group == 1 ? (k % 5 < 3 ? 1 : 0) : (k % 5 == 0 ? 1 : 0);
                const std::uint32_t distance = kDistances[(k * 3) % 10];
                static constexpr std::uint32_t kPrize[4][3] = {{0, 5500, 3900}, {8000, 4500, 3000}, {9000, 4600, 3200}, {7000, 4000, 2500}};
                const std::uint32_t prize = kPrize[a.group][level] + (a.group != 0 && level == 0 ? (k % 5) * 1000 : 0);
                add(raceId++ % kRaceIdCount, 0xFFFF, grade, a.group, age, sex, surface, distance, month,
                    prize, level == 0 && a.group == 3);
            }
        }
    }
    // The Oceania horses' race names are fixed by the game.
    for (std::uint32_t region : {kAustraliaRegion, kNewZealandRegion}) {
        for (std::uint32_t sex = 0; sex < 2; ++sex) {
            for (std::uint16_t id : oceaniaRaceList(region, sex)) {
                if (id < kRaceNameIdCount) out.knownNames[id] = true;
            }
        }
    }
    return out;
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
    const bool whole = file.dataFileSize() == static_cast<std::int64_t>(bytes.size()) &&
                       file.readDataFile(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == bytes.size();
    file.closeDataFile();
    if (!whole) return holders;
    for (std::size_t r = 0; r < 276; ++r) {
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
    if (!races.fromCalendar) return true;
    const std::string previous = plat::programFolder();
    plat::setProgramFolder(races.folder);
    const bool loaded = loadCalendarTables();
    plat::setProgramFolder(previous);
    return loaded;
}

RaceCatalogue raceCatalogueOfProgramFolder() {
    RaceCatalogue catalogue;
    if (!readRaceCatalogue(catalogue)) catalogue = standInRaceCatalogue();
    catalogue.recordHolders = readRecordHolders();
    return catalogue;
}

}  // namespace kit
