/*
 * Checks and loads the table of race records, then turns the small codes packed in a record into
 * metres, prize money, classes, fees and entry rights. The loaders pass the file image through
 * isRaceDataImageSound, and the getters of the header then read single bit fields from the loaded
 * block. Grade is the central code: race class, horse class, fee and the number of places that
 * earn a right all follow from it. Because a getter answers with record 0 for an invalid id,
 * functions that must not mistake that record for a real race test the id first.
 */
#include "programme/world/RaceData.h"

#include <array>
#include <vector>

#include "RaceKeys.h"
#include "programme/world/RaceTracks.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"

namespace qv {

namespace {

// Indexed by the 6-bit prize class of a record, so the position of an entry is part of the file
// format: inserting or sorting would change the prizes of existing races. The 64 entries cover
// every value the field can hold.
constexpr std::array<std::uint16_t, kPrizeClassCount> kPrizeTable = {
    500,  510,  600,  700,  750,  800,  900,  990,  1000,  1050,  1060,  1400,  1450,
    1500, 1600, 1800, 1900, 2000, 2100, 2450, 2500, 3000,  3200,  3500,  3800,  3900,
    4000, 4100, 4200, 4300, 4400, 4500, 4600, 4700, 5000,  5200,  5300,  5400,  5500,
    5800, 6000, 6100, 6200, 6400, 6500, 7000, 7100, 7500,  8000,  8100,  8500,  8900,
    9000, 9200, 9400, 9500, 9700, 10000, 11200, 13200, 14000, 25000, 30000, 0,
};

// Percentages of the first prize, for places 0 to 4.
constexpr std::array<std::uint8_t, 5> kPlaceShares = {100, 40, 25, 15, 10};

// The record's index field has 5 bits and can hold 28 to 31, which have no entry here; hence the
// check at loading and the fallback in distanceOfIndex.
constexpr std::array<std::uint16_t, kDistanceCount> kDistanceTable = {
    1000, 1100, 1200, 1300, 1400, 1450, 1500, 1600, 1700, 1800, 1850, 1900, 1950, 2000,
    2100, 2200, 2300, 2400, 2500, 2600, 2700, 2800, 3000, 3100, 3200, 3300, 3600, 4000,
};

// The race name of the race each right code 1-7 leads to.
constexpr std::array<std::uint16_t, 7> kRightTargetNames = {887, 496, 1063, 1168, 1182, 808, 1197};

}  // namespace

bool isRaceDataImageSound(const std::uint8_t* image) {
    // Only the reachable records matter: the one beyond the last id is never read.
    for (std::uint32_t index = 0; index < kRaceIdCount; ++index) {
        const std::uint8_t* record = image + index * kRaceRecordSize;
        if (race_fields::DistanceIndex::get(record) >= kDistanceCount) return false;
        // Grade is not checked here although its 4 bits reach 15; the class tables below guard
        // their own index instead.
        if (!isValidTrackId(race_fields::TrackId::get(record))) return false;
    }
    return true;
}

TableLoad loadRaceData() {
    return loadRaceTableFile(kRaceDataFileName, RaceDataMem, kRaceDataMemSize,
                             isRaceDataImageSound);
}

TableLoad loadRaceDataFrom(DataFile& file) {
    std::vector<std::uint8_t> bytes;
    const TableLoad read = readWholeRaceFile(file, bytes);
    // A failed read returns before RaceDataMem is handed to the loader.
    if (read != TableLoad::Loaded) return read;
    return loadRaceTableBytes(bytes, RaceDataMem, kRaceDataMemSize, isRaceDataImageSound);
}

std::uint32_t raceNameId(RaceId race) { return race_fields::NameId::get(raceRecord(race)); }

std::uint32_t distanceOfIndex(std::uint32_t index) {
    return kDistanceTable[index < kDistanceCount ? index : 0];
}

std::uint32_t distanceIndexOfMetres(std::uint32_t metres) {
    for (std::uint32_t i = 0; i < kDistanceCount; ++i) {
        if (kDistanceTable[i] == metres) return i;
    }
    // Callers must test for this value: distanceOfIndex would turn it into 1000 metres. For
    // example 1450 gives index 5, while 1440 gives 28.
    return kDistanceCount;
}

std::uint32_t prizeOfClass(std::uint32_t prizeClass) {
    return prizeClass < kPrizeClassCount ? kPrizeTable[prizeClass] : 0;
}

std::uint32_t racePrizeOfClass(std::uint32_t prizeClass, std::uint32_t place) {
    const std::uint32_t share = place < kPlaceShares.size() ? kPlaceShares[place] : 0;
    // The percentage is cut to a whole number first, then rounded to tens. Prize class 7 pays 990,
    // so place 3 at 15 percent gives 148, then 153 / 10 = 15, hence 150.
    return ((prizeOfClass(prizeClass) * share) / 100 + 5) / 10 * 10;
}

std::uint32_t priorityRightTargetName(std::uint32_t code) {
    return code >= 1 && code <= 7 ? kRightTargetNames[code - 1] : 0xFFFFu;
}

std::uint32_t raceClassOfGrade(std::uint32_t grade) {
    // The special grades 3 and 5 share the class of the plain grade before them, so from grade 6
    // on the class is two less than the grade.
    static constexpr std::array<std::uint8_t, 11> kClassOfGrade = {0, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8};
    return grade < kClassOfGrade.size() ? kClassOfGrade[grade] : 0;
}

std::uint32_t raceClass(RaceId race) { return raceClassOfGrade(raceGrade(race)); }

std::uint32_t horseClassOfGrade(std::uint32_t grade) {
    // Grades 7 to 10 all become 6, the open class. No grade gives 1.
    static constexpr std::array<std::uint8_t, 11> kHorseClassOfGrade = {0, 2, 3, 3, 4, 4, 5, 6, 6, 6, 6};
    return grade < kHorseClassOfGrade.size() ? kHorseClassOfGrade[grade] : 0;
}

std::uint32_t raceHorseClass(RaceId race) { return isValidRaceId(race) ? horseClassOfGrade(raceGrade(race)) : 0; }

bool isSpecialRace(RaceId race) {
    const std::uint32_t grade = raceGrade(race);
    // The range also takes in grade 6, which has no separate special grade; plain grade 4 is left
    // out.
    return grade == kGrade500Special || (grade >= kGrade900Special && grade <= kGradeG1);
}

// Without the id test an invalid race would be judged by the grade of record 0.
bool raceGradeAtLeast(RaceId race, std::uint32_t grade) { return isValidRaceId(race) && raceGrade(race) >= grade; }

// Grade is tested first, so a lower race abroad or at a local track also answers 0.
std::uint32_t gradedRaceRegion(RaceId race) {
    if (!raceGradeAtLeast(race, kGradeG3)) return 0;
    const std::uint32_t track = raceTrackId(race);
    if (isOverseasTrack(track)) return 1;
    // 旭川, the first local track, counts as home.
    if (isLocalTrack(track) && track != kAsahikawaTrack) return 2;
    return 0;
}

bool isUsaGradedRace(RaceId race) {
    return raceGradeAtLeast(race, kGradeG3) && isNorthAmericanTrack(raceTrackId(race));
}

bool isEuropeGradedRace(RaceId race) {
    // The overseas cup's track counts with Europe.
    const std::uint32_t track = raceTrackId(race);
    return raceGradeAtLeast(race, kGradeG3) && (isEuropeanTrack(track) || isOverseasCupTrack(track));
}

std::uint32_t raceRightKind(RaceId race) {
    switch (addressedRace(race)) {
        case race_id::ColtsFirstLeg:
        case race_id::ColtsSecondLeg:
        case race_id::ColtsFinalLeg: return 0;
        case race_id::FilliesFirstLeg:
        case race_id::FilliesSecondLeg:
        case race_id::FilliesFinalLeg: return 1;
        case race_id::ClassicMile: return 2;
        case race_id::JulyGrandPrix:
        case race_id::InternationalCup:
        case race_id::DecemberGrandPrix: return 3;
        default: return 4;
    }
}

bool isAlternateSceneRace(RaceId race) {
    switch (addressedRace(race)) {
        case race_id::TeioSho:
        case race_id::SantaAnitaTrophy:
        case race_id::AfterFiveStarSho:
        case race_id::TwinkleLadySho:
        case race_id::TokyoHai:
        case race_id::SuperDirtDerby: return true;
        default: return false;
    }
}

std::uint32_t raceEntryFee(RaceId race) {
    if (!isValidRaceId(race)) return 0;
    const std::uint32_t grade = raceGrade(race);
    const std::uint32_t age = raceAgeCondition(race);
    switch (grade) {
        case kGradeG3:
            return 5;
        case kGradeG1:
            if (age == 0) return 10;
            // Among ＧⅠ races of age condition 1, these two cost 30 and the others 40.
            if (age == 1) return (race == race_id::FilliesFinalLeg || race == race_id::ClassicMile) ? 30 : 40;
            return 30;
        case kGradeG2:
            return age == 0 ? 5 : 10;
        default:
            // Grade 900 special is not in this list and pays 1 like the plain grades. The one race
            // named here pays 3 whatever its grade, provided it is not graded.
            return (grade == kGrade1600 || grade == kGradeOpen || grade == kGrade500Special ||
                    race == race_id::JeanDeChaudenay)
                       ? 3
                       : 1;
    }
}

std::uint32_t priorityRightOfPlace(RaceId race, std::uint32_t place, std::uint32_t horse) {
    if (!isValidRaceId(race)) return 0;
    const std::uint32_t code = racePriorityRight(race);
    if (code == 0) return 0;
    // A horse whose stored class earnings are 0 gets no right. The test is skipped for an invalid
    // horse id, so the race and place alone then decide.
    if (isValidHorseId(horse) && horseClassEarningsStored(horse) == 0) return 0;
    std::uint32_t places = 2;
    switch (raceGrade(race)) {
        case kGradeG3: case kGradeG2: places = 3; break;
        case kGradeG1: places = 4; break;
        default: break;
    }
    // Places count from 0: in a ＧⅠ race place 3, the fourth home, still earns the right and place
    // 4 does not.
    return place < places ? code : 0;
}

const char* raceGradeNameOf(RaceId race) { return raceGradeName(raceGrade(race)); }
// Passes the class 0-8, while raceGradeNameOf passes the grade 0-10; the two scales are not
// interchangeable.
const char* raceClassShortName(RaceId race) { return raceGradeShortName(raceClass(race)); }
const char* raceAgeConditionName(RaceId race) { return ageConditionName(raceAgeCondition(race)); }
const char* raceAgeConditionShortName(RaceId race) { return ageConditionShortName(raceAgeCondition(race)); }
const char* raceSexConditionMark(RaceId race) { return sexConditionMark(raceSexCondition(race)); }
const char* raceEntryKindNameOf(RaceId race) { return raceEntryKindName(raceEntryKind(race)); }
const char* raceEntryKindMarkOf(RaceId race) { return raceEntryKindMark(raceEntryKind(race)); }
const char* raceWeightRuleName(RaceId race) { return weightRuleName(raceWeightRule(race)); }
const char* raceWeightRuleShortName(RaceId race) { return weightRuleHalfWidthName(raceWeightRule(race)); }
const char* raceWeightRuleMark(RaceId race) { return weightRuleMark(raceWeightRule(race)); }
const char* raceMixedLabel(RaceId race) { return mixedRaceMark(isMixedRace(race)); }
const char* raceSurfaceName(RaceId race) { return surfaceName(raceSurface(race)); }

}  // namespace qv
