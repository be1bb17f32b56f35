/*
 * Reads and writes the records of horses abroad, adding range checks, signed values and derived
 * figures to the plain stored fields. A record holds only part of a horse: its age comes from the
 * base horse it points to, and its yearly earnings are looked up by horse id. Most readers here
 * answer an invalid index with 0 or an empty text.
 */
#include "world/AbroadHorses.h"

#include "world/BaseHorses.h"
#include "world/CareerFigures.h"
#include "world/HorseId.h"
#include "world/HorseNames.h"
#include "world/HorseNextRace.h"
#include "world/HorseRecords.h"
#include "programme/world/ClassicRaces.h"

namespace qv {

std::uint32_t abroadHorseNameId(std::uint32_t i, std::uint32_t part) {
    if (part == 0) return AbroadHorseRecord::NamePart0::get(i);
    return part == 1 ? AbroadHorseRecord::NamePart1::get(i) : 0;
}

void setAbroadHorseNameId(std::uint32_t i, std::uint32_t part, std::uint32_t nameId) {
    // A refused id leaves the old name part in place.
    if (!isNameIdOrNone(nameId)) return;
    if (part == 0) AbroadHorseRecord::NamePart0::set(i, nameId);
    if (part == 1) AbroadHorseRecord::NamePart1::set(i, nameId);
}

void setAbroadHorseNextRace(std::uint32_t i, RaceKey key) {
    if (!AbroadHorseTable::isValid(i)) return;
    // The horse must leave its old race while the record still holds that key; after the write
    // below it would be lost. What gets stored is decided from the key and the horse's age, so it
    // may differ from the key passed in.
    leaveNextRace(abroadHorseNextRace(i), abroadHorseId(i));
    AbroadHorseRecord::NextRace::set(i, visitorNextRaceToStore(key, abroadHorseAge(i)).word());
}

std::int32_t abroadHorseGrowthAdjustment(std::uint32_t i) {
    if (!AbroadHorseTable::isValid(i)) return 0;
    // The byte is stored unsigned, so the cast restores the sign: 246 reads as -10.
    return static_cast<std::int8_t>(AbroadHorseRecord::GrowthAdjustment::get(abroadHorseRecord(i)));
}

void setAbroadHorseGrowthAdjustment(std::uint32_t i, std::int32_t value) {
    // The limits keep the value within a signed byte. -150 becomes -100, is stored as 156 and
    // reads back as -100.
    const std::int32_t clamped = value < -100 ? -100 : (value > 100 ? 100 : value);
    AbroadHorseRecord::GrowthAdjustment::set(abroadHorseRecord(i),
                                             static_cast<std::uint8_t>(clamped));
}

std::uint32_t abroadHorseAge(std::uint32_t i) {
    return AbroadHorseTable::isValid(i) ? baseHorseAge(abroadHorseBaseIndex(i)) : 0;
}

const char* abroadHorseName(std::uint32_t i) {
    // The buffers are shared by all horses and reused by later calls, so a caller that keeps a
    // name must copy it.
    static TextRing<5, 25> ring;
    if (!AbroadHorseTable::isValid(i)) return emptyText();
    char* text = ring.next();
    return decodeNameToText(abroadHorseNameId(i, 0), abroadHorseNameId(i, 1), text, ring.capacity);
}

std::uint32_t abroadHorseWeightState(std::uint32_t i) {
    return weightState(abroadHorseBodyWeight(i), abroadHorseIdealBodyWeight(i));
}

std::uint32_t abroadHorseEarningsThisYear(std::uint32_t i) {
    return AbroadHorseTable::isValid(i) ? horseEarningsThisYear(abroadHorseId(i)) : 0;
}

void initAbroadHorse(std::uint32_t i) {
    setAbroadHorseBaseIndex(i, kNoBaseHorse);
    // The setter ignores ids that isNameIdOrNone refuses, so this reset relies on 0xFFFF passing
    // as no name.
    setAbroadHorseNameId(i, 0, 0xFFFF);
    setAbroadHorseNameId(i, 1, 0xFFFF);
    setAbroadHorsePrizeMoneyStored(i, 0);
    setAbroadHorseBreeder(i, kNoBreeder);
    setAbroadHorseBodyWeightCode(i, 0);
    setAbroadHorseIdealWeightCode(i, 15);
    setAbroadHorseCondition(i, 0);
    setAbroadHorseFatigue(i, 0);
    setAbroadHorseAtStud(i, 0);
    setAbroadHorseDam(i, kNoMare);
    setAbroadHorseSire(i, kNoSire);
    setAbroadHorseTrainer(i, kNoTrainer);
    setAbroadHorseBuild(i, 1);
    setAbroadHorseSex(i, 0);
    setAbroadHorseConditionFalling(i, 0);
    setAbroadHorseOwner(i, kNoOwner);
    setAbroadHorseRetired(i, 0);
    setAbroadHorseBestGrade(i, 0);
    clearAbroadHorseNextRace(i);
    clearAbroadHorseLatestResult(i);
    setAbroadHorseGrowthAdjustment(i, 0);
    setAbroadHorseJockey(i, kNoJockey);
    // The record now stands for another horse.
    if (AbroadHorseTable::isValid(i)) forgetClassicWinner(abroadHorseId(i));
}

bool loadAbroadHorseFile(const char* name) { return loadMasterFile<AbroadHorseTable>(name); }

}  // namespace qv
