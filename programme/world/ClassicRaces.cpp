/*
 * Reads and writes two tables held in global memory blocks: packed race records, unpacked through
 * the classic_fields bit fields, and winner rows of 16-bit horse ids. The loaders fill the blocks
 * and the accessors read them directly, so a load has to come first. The record and row lookups
 * fall back to entry 0 for a bad index, which is why the accessors by index test
 * isValidClassicRace themselves and answer with a neutral value. Winner reads and writes turn a
 * season into a place of the row through classicYearSlot.
 */
#include "programme/world/ClassicRaces.h"

#include "engine/GlobalBlocks.h"
#include "programme/world/RaceData.h"
#include "programme/world/SeasonRing.h"
#include "world/IdTests.h"

namespace qv {

namespace {

std::uint32_t winnerAt(std::uint32_t index, std::uint32_t place) {
    // A place takes two bytes, so place 3 lies at bytes 6 and 7 of the 10-byte row; a place of 5
    // or more would reach into the next race's row.
    return loadLittle<std::uint16_t>(classicWinnerRow(index) + place * 2);
}
void setWinnerAt(std::uint32_t index, std::uint32_t place, std::uint32_t horse) {
    storeLittle<std::uint16_t>(classicWinnerRow(index) + place * 2, static_cast<std::uint16_t>(horse));
}

}  // namespace

TableLoad loadClassicRaces() {
    return loadRaceTableFile(kClassicRaceFileName, ThreeAgeGradeMem, kThreeAgeGradeMemSize);
}

TableLoad loadClassicWinners() {
    return loadRaceTableFile(kClassicWinnerFileName, ThreeAgeWinHorseMem, kThreeAgeWinHorseMemSize);
}

TableLoad loadClassicRacesFrom(DataFile& file) {
    return loadRaceTableFrom(file, ThreeAgeGradeMem, kThreeAgeGradeMemSize);
}

TableLoad loadClassicWinnersFrom(DataFile& file) {
    return loadRaceTableFrom(file, ThreeAgeWinHorseMem, kThreeAgeWinHorseMemSize);
}

TableLoad resetClassicWinners() {
    for (std::uint32_t index = 0; index < kClassicRaceCount; ++index) {
        for (std::uint32_t place = 0; place < kSeasonRingSize; ++place) setWinnerAt(index, place, kNoHorse);
    }
    return loadClassicWinners();
}

const std::uint8_t* classicRaceRecord(std::uint32_t index) {
    return blockRecordOrFirst(ThreeAgeGradeMem, index, kClassicRaceCount, kClassicRecordSize);
}

std::uint8_t* classicWinnerRow(std::uint32_t index) {
    return blockRecordOrFirstForWrite(ThreeAgeWinHorseMem, index, kClassicRaceCount, kClassicWinnerRowSize);
}

// Rows are stored by ring place, not by age, so a yearsAgo value has to pass through here before
// it reaches winnerAt or setWinnerAt.
std::uint32_t classicYearSlot(std::uint32_t yearsAgo) { return seasonRingPlace(yearsAgo); }

std::uint32_t classicRaceNameId(std::uint32_t index) {
    // Without the check an index of 25 would return the name of race 0.
    return isValidClassicRace(index) ? classic_fields::NameId::get(classicRaceRecord(index)) : 0xFFFFu;
}
std::uint32_t classicRaceMonth(std::uint32_t index) {
    return isValidClassicRace(index) ? classic_fields::Month::get(classicRaceRecord(index)) : 0;
}
std::uint32_t classicRaceWeek(std::uint32_t index) {
    return isValidClassicRace(index) ? classic_fields::Week::get(classicRaceRecord(index)) : 0;
}
std::uint32_t classicRaceTrack(std::uint32_t index) {
    return isValidClassicRace(index) ? classic_fields::TrackId::get(classicRaceRecord(index)) : 0;
}
std::uint32_t classicRaceSexCondition(std::uint32_t index) {
    return isValidClassicRace(index) ? classic_fields::SexCondition::get(classicRaceRecord(index)) : 0;
}
std::uint32_t classicRacePrize(std::uint32_t index) {
    if (!isValidClassicRace(index)) return 0;
    return racePrizeOfClass(classic_fields::PrizeClass::get(classicRaceRecord(index)), 0);
}

std::uint32_t classicWinner(std::uint32_t index, std::uint32_t yearsAgo) {
    return isValidClassicRace(index) ? winnerAt(index, classicYearSlot(yearsAgo)) : kNoHorse;
}

void setClassicWinner(std::uint32_t index, std::uint32_t horse) {
    // Writes the place of 0 years ago, so a second call in the same season replaces the first
    // winner.
    if (isValidClassicRace(index)) setWinnerAt(index, classicYearSlot(0), horse);
}

void forgetClassicWinner(std::uint32_t horse) {
    // Places hold 16 bits, so the id is cut to that width before comparing. Passing kNoHorse only
    // rewrites empty places with the value they already have.
    const auto wanted = static_cast<std::uint16_t>(horse & 0xFFFFu);
    for (std::uint32_t index = 0; index < kClassicRaceCount; ++index) {
        // The row is found once and its places read in turn.
        std::uint8_t* row = classicWinnerRow(index);
        for (std::uint32_t place = 0; place < kSeasonRingSize; ++place) {
            if (loadLittle<std::uint16_t>(row + place * 2) == wanted) {
                storeLittle<std::uint16_t>(row + place * 2, static_cast<std::uint16_t>(kNoHorse));
            }
        }
    }
}

}  // namespace qv
