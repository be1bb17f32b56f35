// The race data table (RaceDataMem, the image of RCDATA.QVL): the fixed facts of every race of
// the programme, addressed by RaceId 0-1561 (1562 is none). Every getter maps an invalid id to
// record 0; the tests (isG1Race and the like) answer false for it.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "engine/Palette.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceTableFile.h"

namespace qv {

inline constexpr std::uint32_t kRaceRecordCount = 1563;  // ids 0-1561 and one record beyond
inline constexpr std::uint32_t kRaceRecordSize = 8;
inline constexpr std::uint32_t kDistanceCount = 28;
inline constexpr std::uint32_t kPrizeClassCount = 64;

// RaceDataRecord, 8 bytes: the name, the race terms (a u32 at byte 2) and the course terms.
namespace race_fields {
using NameId = Field16<0>;
using PrizeClass = Field32<2, 0x0000003F>;
using DistanceIndex = Field32<2, 0x000007C0>;
using Grade = Field32<2, 0x00007800>;
using WeightDetail = Field32<2, 0x00078000>;
using EntryKind = Field32<2, 0x00380000>;
using PriorityRight = Field32<2, 0x01C00000>;
using BaseWeightCode = Field32<2, 0x0E000000>;  // kg - 52
using AgeCondition = Field32<2, 0x30000000>;
using SexCondition = Field32<2, 0xC0000000>;
using WeightRule = Field16<6, 0x0003>;
using Mixed = Field16<6, 0x0004>;
using Surface = Field16<6, 0x0008>;
using TrackId = Field16<6, 0x03F0>;
using FinderSkipsFillies = Field16<6, 0x0400>;
}  // namespace race_fields

// RaceGrade 0-10.
enum RaceGradeValue : std::uint32_t {
    kGradeDebut = 0,       // 新馬
    kGradeMaiden = 1,      // 未勝利
    kGrade500 = 2,         // 500万下
    kGrade500Special = 3,  // 500万下特別
    kGrade900 = 4,         // 900万下
    kGrade900Special = 5,  // 900万下特別
    kGrade1600 = 6,        // 1600万下
    kGradeOpen = 7,        // オープン
    kGradeG3 = 8,
    kGradeG2 = 9,
    kGradeG1 = 10,
};

// Reads RCDATA.QVL (12,504 bytes). A file whose race records hold a distance index beyond
// the distance table or a track beyond the track ids is refused.
TableLoad loadRaceData();
TableLoad loadRaceDataFrom(DataFile& file);
// The check loadRaceData makes of a file image (exactly 12,504 bytes).
bool isRaceDataImageSound(const std::uint8_t* image);

// The record at an index of the table (the first for an index beyond it).
inline const std::uint8_t* raceRecordAt(std::uint32_t index) {
    return blockRecordOrFirst(RaceDataMem, index, kRaceRecordCount, kRaceRecordSize);
}
// Record 0 for an invalid id.
inline const std::uint8_t* raceRecord(RaceId race) {
    return raceRecordAt(isValidRaceId(race) ? addressedRace(race).number() : 0);
}

// The records of the whole table for a loop over many races: record(race) of a valid id reads
// what raceRecord(race) reads, with the table's state looked up once instead of for each race
// (a zero record for every id while the table is not loaded).
class RaceRecordView {
public:
    RaceRecordView() {
        static constexpr std::uint8_t kNoTableRecord[kRaceRecordSize] = {};
        const std::uint8_t* first = raceRecordAt(0);
        whole_ = raceRecordAt(1) == first + kRaceRecordSize;
        base_ = whole_ ? first : kNoTableRecord;
    }
    // race: a valid id (isValidRaceId).
    const std::uint8_t* record(RaceId race) const { return whole_ ? base_ + race.number() * kRaceRecordSize : base_; }

private:
    const std::uint8_t* base_;
    bool whole_;
};

inline std::uint32_t racePrizeClass(RaceId race) { return race_fields::PrizeClass::get(raceRecord(race)); }
inline std::uint32_t raceDistanceIndexOf(RaceId race) { return race_fields::DistanceIndex::get(raceRecord(race)); }
inline std::uint32_t raceGrade(RaceId race) { return race_fields::Grade::get(raceRecord(race)); }
inline std::uint32_t raceWeightDetail(RaceId race) { return race_fields::WeightDetail::get(raceRecord(race)); }
inline std::uint32_t raceEntryKind(RaceId race) { return race_fields::EntryKind::get(raceRecord(race)); }
inline std::uint32_t racePriorityRight(RaceId race) { return race_fields::PriorityRight::get(raceRecord(race)); }
inline std::uint32_t raceBaseWeight(RaceId race) { return 52 + race_fields::BaseWeightCode::get(raceRecord(race)); }
inline std::uint32_t raceAgeCondition(RaceId race) { return race_fields::AgeCondition::get(raceRecord(race)); }
inline std::uint32_t raceSexCondition(RaceId race) { return race_fields::SexCondition::get(raceRecord(race)); }
inline std::uint32_t raceWeightRule(RaceId race) { return race_fields::WeightRule::get(raceRecord(race)); }
inline bool isMixedRace(RaceId race) { return race_fields::Mixed::get(raceRecord(race)) != 0; }
inline std::uint32_t raceSurface(RaceId race) { return race_fields::Surface::get(raceRecord(race)); }
inline std::uint32_t raceTrackId(RaceId race) { return race_fields::TrackId::get(raceRecord(race)); }
// 1 for an invalid id: the finders offer such a race to no filly.
inline std::uint32_t raceFinderSkipsFillies(RaceId race) {
    return isValidRaceId(race) ? race_fields::FinderSkipsFillies::get(raceRecord(race)) : 1;
}

// The RaceNameId of a race (record 0's for an invalid id).
std::uint32_t raceNameId(RaceId race);

// --- Program tables ---------------------------------------------------------------------

// Metres of a distance index; an index beyond the 28-entry table reads entry 0.
std::uint32_t distanceOfIndex(std::uint32_t index);
inline std::uint32_t raceDistance(RaceId race) { return distanceOfIndex(raceDistanceIndexOf(race)); }
// The distance index of exactly that many metres; 28 when the table has none.
std::uint32_t distanceIndexOfMetres(std::uint32_t metres);

// First prize of a prize class in 10,000 yen (class 63 pays nothing).
std::uint32_t prizeOfClass(std::uint32_t prizeClass);
// The share of a place (0-based), rounded half up to a multiple of 10; 0 from the 6th place.
std::uint32_t racePrizeOfClass(std::uint32_t prizeClass, std::uint32_t place);
inline std::uint32_t racePrize(RaceId race, std::uint32_t place) {
    return racePrizeOfClass(racePrizeClass(race), place);
}

// The RaceNameId a priority-right code 1-7 leads to; 0xFFFF for any other code.
std::uint32_t priorityRightTargetName(std::uint32_t code);

// --- Classes ----------------------------------------------------------------------------

// RaceClass 0-8 from the grade: 0 新馬 ... 5 ＯＰ, 6 ＧⅢ, 7 ＧⅡ, 8 ＧⅠ.
std::uint32_t raceClassOfGrade(std::uint32_t grade);
std::uint32_t raceClass(RaceId race);
// The text colour of a race by its class (raceClassColour); near black for an invalid id.
inline Colour raceGradeColour(RaceId race) {
    return isValidRaceId(race) ? raceClassColour(raceClass(race)) : kNearBlack;
}
// HorseClass a race is written for: 0 新馬, 2 未勝利, 3 500万下, 4 900万下, 5 1600万下, 6 open.
std::uint32_t horseClassOfGrade(std::uint32_t grade);
std::uint32_t raceHorseClass(RaceId race);  // 0 for an invalid id

// Grades 3, 5, 6, 7 and above: the named races.
bool isSpecialRace(RaceId race);
bool raceGradeAtLeast(RaceId race, std::uint32_t grade);
inline bool isG1Race(RaceId race) { return isValidRaceId(race) && raceGrade(race) == kGradeG1; }
inline bool isG2Race(RaceId race) { return isValidRaceId(race) && raceGrade(race) == kGradeG2; }
inline bool isG3Race(RaceId race) { return isValidRaceId(race) && raceGrade(race) == kGradeG3; }
inline bool isOpenRace(RaceId race) { return isValidRaceId(race) && raceGrade(race) == kGradeOpen; }
inline bool isTurfRace(RaceId race) { return isValidRaceId(race) && raceSurface(race) == 0; }
inline bool isDirtRace(RaceId race) { return isValidRaceId(race) && raceSurface(race) == 1; }

// 0 below ＧⅢ or at a home track, or at 旭川, the first local track, which counts as home; 1 at
// a track abroad; 2 at the other local tracks.
std::uint32_t gradedRaceRegion(RaceId race);
inline bool isHomeRegionRace(RaceId race) { return gradedRaceRegion(race) == 0; }
inline bool isAbroadGradedRace(RaceId race) { return gradedRaceRegion(race) == 1; }
inline bool isLocalGradedRace(RaceId race) { return gradedRaceRegion(race) == 2; }
bool isUsaGradedRace(RaceId race);     // ＧⅢ or better at a North American track
bool isEuropeGradedRace(RaceId race);  // ＧⅢ or better at a European track or the overseas cup's

// 0 皐月賞/ダービー/菊花賞, 1 the fillies' three, 2 NHK, 3 宝塚/JC/有馬, 4 any other race.
std::uint32_t raceRightKind(RaceId race);
// The local races shown with the night course, music and board.
bool isAlternateSceneRace(RaceId race);
// Entry fee in 10,000 yen; 0 for an invalid id.
std::uint32_t raceEntryFee(RaceId race);
// The right code a place (0-based) earns the horse; 0 for none.
std::uint32_t priorityRightOfPlace(RaceId race, std::uint32_t place, std::uint32_t horse);

// --- Texts ------------------------------------------------------------------------------

const char* raceGradeNameOf(RaceId race);
const char* raceClassShortName(RaceId race);
const char* raceAgeConditionName(RaceId race);
const char* raceAgeConditionShortName(RaceId race);
const char* raceSexConditionMark(RaceId race);
const char* raceEntryKindNameOf(RaceId race);
const char* raceEntryKindMarkOf(RaceId race);
const char* raceWeightRuleName(RaceId race);
const char* raceWeightRuleShortName(RaceId race);
const char* raceWeightRuleMark(RaceId race);
const char* raceMixedLabel(RaceId race);
const char* raceSurfaceName(RaceId race);

}  // namespace qv
