/*
 * Stores and reads race results in the packed records of ResultMem, and answers questions about a
 * horse's career from them. Every access by key goes through resultRecord, which combines the
 * key's calendar slot with the ring plane of the season asked for; the field getters and setters
 * then encode or decode at the place's offset. The career queries share walkChain, which starts at
 * the horse's latest result and follows the previous-race link stored beside the horse in each
 * record. A link therefore has to be written in the same place as its horse, or the rest of the
 * career is out of reach.
 */
#include "programme/world/ResultHistory.h"

#include <array>

#include "engine/GlobalBlocks.h"
#include "engine/MergeSorter.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RecordTimes.h"
#include "programme/world/SeasonRing.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"

namespace qv {

namespace {

// 5 planes of 3408 slots make 17040 records, which at 146 bytes each are the 2,487,840 bytes of
// the file.
constexpr std::uint32_t kRecordCount = kResultPlaneCount * kRaceSlotCount;

// The place's word or byte of a field given for place 0.
template <class F>
std::uint8_t* placeBase(std::uint8_t* record, std::uint32_t place) {
    // The step follows the field's word size: place 3 lies 6 bytes on for Horse but 3 bytes on for
    // Jockey. The field's own offset comes on top, so PreviousRace of place 3 is at byte 32 + 6 =
    // 38.
    return record + place * sizeof(typename F::WordType);
}

template <class F>
typename F::WordType getPlace(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo, typename F::WordType none) {
    // The place is tested before the record is looked up, since place 16 of one field would be
    // place 0 of the next: 16 words after Horse begins PreviousRace.
    if (place >= kResultPlaces) return none;
    return F::get(placeBase<F>(resultRecord(key, yearsAgo), place));
}

template <class F>
void setPlaceIn(std::uint8_t* record, std::uint32_t place, std::uint32_t value) {
    F::set(placeBase<F>(record, place), static_cast<typename F::WordType>(value));
}

template <class F>
void setPlace(RaceKey key, std::uint32_t place, std::uint32_t value, std::uint32_t yearsAgo) {
    if (place >= kResultPlaces) return;
    setPlaceIn<F>(resultRecord(key, yearsAgo), place, value);
}

// The stored codes of the place fields that are not stored as given.
std::uint32_t bodyWeightCodeOf(std::uint32_t kg) {
    // 480 kg gives code 55 and reads back as 370 + 2 x 55. The top code, 115 for 600 kg, fits the
    // field's seven bits. A refused weight shares code 0 with a real 370 kg, so a reader can't
    // tell them apart.
    const bool stored = kg % 2 == 0 && kg >= 370 && kg <= 600;
    return stored ? (kg - 370) / 2 : 0;
}
// The range 48-79 gives codes 0-31, exactly what the five bits hold. A weight that is too high
// falls to 48 and is not capped at 79.
std::uint32_t weightCarriedCodeOf(std::uint32_t kg) { return kg >= 80 || kg < 48 ? 0 : kg - 48; }
std::uint32_t runClassCodeOf(std::uint32_t runClass) { return runClass >= 4 ? 0 : runClass; }
// Too large a value saturates at 15, unlike the weights and the run class, which fall back to code
// 0.
std::uint32_t fourBitCodeOf(std::uint32_t value) { return value >= 16 ? 15 : value; }

}  // namespace

TableLoad loadResultHistory() {
    return loadRaceTableFile(kResultHistoryFileName, ResultMem, kResultMemSize);
}

TableLoad loadResultHistoryFrom(DataFile& file) { return loadRaceTableFrom(file, ResultMem, kResultMemSize); }

// With the year counter at 7 this season is plane 3 and last season plane 4. At 8 last season is
// plane 3, the same data, and this season becomes plane 2, which held the oldest season until
// then. That plane keeps its old results until it is cleared or overwritten.
std::uint32_t resultPlane(std::uint32_t yearsAgo) { return seasonRingPlace(yearsAgo); }

std::uint8_t* resultRecord(RaceKey key, std::uint32_t yearsAgo) {
    // raceSlotOfKey names a slot for exactly the valid keys.
    const std::uint32_t keySlot = raceSlotOfKey(key);
    // An invalid key is led to slot 0, for writers as well: a setter given a bad key changes the
    // real record of slot 0, so keys have to be checked before a write.
    const std::uint32_t slot = isRaceSlot(keySlot) ? keySlot : 0;
    // Planes lie one after another, so slot 10 of plane 2 is record 2 x 3408 + 10 = 6826.
    return blockRecordOrFirstForWrite(ResultMem, resultPlane(yearsAgo) * kRaceSlotCount + slot,
                                      kRecordCount, kResultRecordSize);
}

void clearResultRecordBytes(std::uint8_t* record) {
    for (std::uint32_t place = 0; place < kResultPlaces; ++place) {
        result_fields::Horse::set(placeBase<result_fields::Horse>(record, place), kNoHorse);
        result_fields::PreviousRace::set(placeBase<result_fields::PreviousRace>(record, place), kNoRaceKey.word());
        // This one word holds the body weight, weight carried and run class codes together. Zero
        // reads back as 370 kg, 48 kg and class 0, so a cleared place is known by its horse, not
        // by its weights.
        Field16<64>::set(placeBase<Field16<64>>(record, place), 0);
        result_fields::Jockey::set(placeBase<result_fields::Jockey>(record, place), 240);
        result_fields::TimeOffset::set(placeBase<result_fields::TimeOffset>(record, place), 255);
        // Clears horse number and popularity, the two halves of the byte.
        Field8<128>::set(placeBase<Field8<128>>(record, place), 0);
    }
    // The race's own word holds going, runner count, margin and weather. Its zero runner code is
    // what makes isResultEmpty answer true.
    Field16<144>::set(record, 0);
}

void clearResultRecord(RaceKey key, std::uint32_t yearsAgo) {
    clearResultRecordBytes(resultRecord(key, yearsAgo));
}

void clearResultPlane(std::uint32_t yearsAgo) {
    // The plane's address is worked out directly below, without resultRecord, so the block has to
    // be there in full size first; otherwise nothing is cleared.
    if (!ResultMem.isAllocated() || ResultMem.size() < kResultMemSize) return;
    std::uint8_t* plane = ResultMem.data() + resultPlane(yearsAgo) * kRaceSlotCount * kResultRecordSize;
    for (std::uint32_t slot = 0; slot < kRaceSlotCount; ++slot) {
        clearResultRecordBytes(plane + slot * kResultRecordSize);
    }
}

std::uint32_t resultHorseAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    return getPlace<result_fields::Horse>(key, place, yearsAgo, kNoHorse);
}
void setResultHorseAt(RaceKey key, std::uint32_t place, std::uint32_t horse, std::uint32_t yearsAgo) {
    setPlace<result_fields::Horse>(key, place, horse & 0xFFFFu, yearsAgo);
}

RaceKey resultPreviousRaceAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    // Above place 15 this gives kNoRaceKey, which walkChain relies on when the horse isn't found
    // in a record.
    return RaceKey::fromData(getPlace<result_fields::PreviousRace>(key, place, yearsAgo, kNoRaceKey.word()));
}
void setResultPreviousRaceAt(RaceKey key, std::uint32_t place, RaceKey previous, std::uint32_t yearsAgo) {
    setPlace<result_fields::PreviousRace>(key, place, previous.word(), yearsAgo);
}

std::uint32_t resultJockeyAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    return getPlace<result_fields::Jockey>(key, place, yearsAgo, 240);
}
void setResultJockeyAt(RaceKey key, std::uint32_t place, std::uint32_t jockey, std::uint32_t yearsAgo) {
    setPlace<result_fields::Jockey>(key, place, jockey & 0xFFu, yearsAgo);
}

std::int32_t resultTimeOffsetAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    // The field is a single byte and its none value could not carry -1, so the place is tested
    // here first. The 0 passed below is never returned.
    if (place >= kResultPlaces) return -1;
    return static_cast<std::int32_t>(getPlace<result_fields::TimeOffset>(key, place, yearsAgo, 0));
}
void setResultTimeOffsetAt(RaceKey key, std::uint32_t place, std::uint32_t offset, std::uint32_t yearsAgo) {
    setPlace<result_fields::TimeOffset>(key, place, offset & 0xFFu, yearsAgo);
}

std::uint32_t resultBodyWeightAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    return 370 + 2 * getPlace<result_fields::BodyWeightCode>(key, place, yearsAgo, 0);
}
void setResultBodyWeightAt(RaceKey key, std::uint32_t place, std::uint32_t kg, std::uint32_t yearsAgo) {
    setPlace<result_fields::BodyWeightCode>(key, place, bodyWeightCodeOf(kg), yearsAgo);
}

std::uint32_t resultWeightCarriedAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    return 48 + getPlace<result_fields::WeightCarriedCode>(key, place, yearsAgo, 0);
}
void setResultWeightCarriedAt(RaceKey key, std::uint32_t place, std::uint32_t kg, std::uint32_t yearsAgo) {
    setPlace<result_fields::WeightCarriedCode>(key, place, weightCarriedCodeOf(kg), yearsAgo);
}

std::uint32_t resultRunClassAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    return getPlace<result_fields::RunClass>(key, place, yearsAgo, 0);
}
void setResultRunClassAt(RaceKey key, std::uint32_t place, std::uint32_t runClass, std::uint32_t yearsAgo) {
    setPlace<result_fields::RunClass>(key, place, runClassCodeOf(runClass), yearsAgo);
}

std::uint32_t resultHorseNumberAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    // The value is the horse number less 1, so 0 stands for number 1. The 15 given above place 15
    // is also the code of a real number 16.
    return getPlace<result_fields::HorseNumber>(key, place, yearsAgo, 15);
}
void setResultHorseNumberAt(RaceKey key, std::uint32_t place, std::uint32_t number, std::uint32_t yearsAgo) {
    // Stores the number as given, without subtracting 1: the caller passes it already counted from
    // 0.
    setPlace<result_fields::HorseNumber>(key, place, fourBitCodeOf(number), yearsAgo);
}

std::uint32_t resultPopularityAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    return getPlace<result_fields::Popularity>(key, place, yearsAgo, 15);
}
void setResultPopularityAt(RaceKey key, std::uint32_t place, std::uint32_t rank, std::uint32_t yearsAgo) {
    setPlace<result_fields::Popularity>(key, place, fourBitCodeOf(rank), yearsAgo);
}

void setResultEntryAt(RaceKey key, std::uint32_t place, const ResultEntry& entry, std::uint32_t yearsAgo) {
    // Tested once for all the fields, because setPlaceIn doesn't check the place itself. The
    // record is looked up only once as well, which is the gain over calling the nine setters.
    if (place >= kResultPlaces) return;
    std::uint8_t* record = resultRecord(key, yearsAgo);
    setPlaceIn<result_fields::Horse>(record, place, entry.horse & 0xFFFFu);
    setPlaceIn<result_fields::PreviousRace>(record, place, entry.previousRace.word());
    setPlaceIn<result_fields::Jockey>(record, place, entry.jockey & 0xFFu);
    setPlaceIn<result_fields::TimeOffset>(record, place, entry.timeOffset & 0xFFu);
    setPlaceIn<result_fields::BodyWeightCode>(record, place, bodyWeightCodeOf(entry.bodyWeightKg));
    setPlaceIn<result_fields::WeightCarriedCode>(record, place, weightCarriedCodeOf(entry.weightCarriedKg));
    setPlaceIn<result_fields::RunClass>(record, place, runClassCodeOf(entry.runClass));
    // Counted from 0, as in setResultHorseNumberAt.
    setPlaceIn<result_fields::HorseNumber>(record, place, fourBitCodeOf(entry.horseNumber));
    setPlaceIn<result_fields::Popularity>(record, place, fourBitCodeOf(entry.popularity));
}

std::uint32_t resultRunnerCount(RaceKey key, std::uint32_t yearsAgo) {
    const std::uint32_t code = result_fields::RunnersCode::get(resultRecord(key, yearsAgo));
    // Codes 1-12 stand for 5-16 runners. Code 0 is kept for a race without a result and must not
    // become 4.
    return code != 0 ? code + 4 : 0;
}
void setResultRunnerCount(RaceKey key, std::uint32_t runners, std::uint32_t yearsAgo) {
    const std::uint32_t code = runners >= 5 && runners <= 16 ? runners - 4 : 0;
    result_fields::RunnersCode::set(resultRecord(key, yearsAgo), static_cast<std::uint16_t>(code));
}

std::uint32_t resultGoing(RaceKey key, std::uint32_t yearsAgo) {
    return result_fields::Going::get(resultRecord(key, yearsAgo));
}
void setResultGoing(RaceKey key, std::uint32_t going, std::uint32_t yearsAgo) {
    // The field has two bits, so 4 and above is stored as 0.
    result_fields::Going::set(resultRecord(key, yearsAgo), static_cast<std::uint16_t>(going >= 4 ? 0 : going));
}

std::uint32_t resultWeather(RaceKey key, std::uint32_t yearsAgo) {
    return result_fields::Weather::get(resultRecord(key, yearsAgo));
}
void setResultWeather(RaceKey key, std::uint32_t weather, std::uint32_t yearsAgo) {
    result_fields::Weather::set(resultRecord(key, yearsAgo), static_cast<std::uint16_t>(weather >= 4 ? 0 : weather));
}

std::uint32_t resultWinnerMargin(RaceKey key, std::uint32_t yearsAgo) {
    return result_fields::WinnerMargin::get(resultRecord(key, yearsAgo));
}
void setResultWinnerMargin(RaceKey key, std::uint32_t margin, std::uint32_t yearsAgo) {
    // A margin of 20 or more is capped at 19, so 19 reads as that margin or a larger one.
    result_fields::WinnerMargin::set(resultRecord(key, yearsAgo), static_cast<std::uint16_t>(margin >= 20 ? 19 : margin));
}

std::uint32_t resultPlaceOf(RaceKey key, std::uint32_t horse, std::uint32_t yearsAgo) {
    std::uint8_t* record = resultRecord(key, yearsAgo);
    for (std::uint32_t place = 0; place < kResultPlaces; ++place) {
        // Only the low 16 bits are compared, as only they are stored. Searching for kNoHorse finds
        // the first empty place.
        if (result_fields::Horse::get(placeBase<result_fields::Horse>(record, place)) == (horse & 0xFFFFu)) {
            return place;
        }
    }
    return kResultPlaces;
}

bool isResultEmpty(RaceKey key, std::uint32_t yearsAgo) { return resultRunnerCount(key, yearsAgo) == 0; }

std::uint32_t resultTimeAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    const RaceId race = raceOfKey(key);
    const std::uint32_t reference =
        recordTimeOfTrack(raceKeyTrack(key), raceSurface(race), raceDistanceIndexOf(race), nullptr);
    // The sum is signed because the offset is -1 above place 15. An offset of 12 on a reference of
    // 535 gives 547. The none offset 255 and a missing reference of 0xFFFF are added like real
    // values, so a caller has to rule them out beforehand.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(reference) + resultTimeOffsetAt(key, place, yearsAgo));
}

std::uint32_t bracketOfHorseNumber(std::uint32_t runners, std::uint32_t number) {
    // A number beyond the field gives bracket 1. This covers a race without a result, whose runner
    // count is 0.
    if (runners < number) return 1;
    // Keeps the unsigned subtraction below from wrapping.
    if (runners > 16) runners = 16;
    // The lowest numbers get a bracket of their own and the rest share in pairs. With 12 runners,
    // 16 - 12 = 4 stand alone: numbers 1-4 have brackets 1-4, 5 and 6 share bracket 5, and 11 and
    // 12 share bracket 8. With 8 runners or fewer each number is its own bracket.
    const std::uint32_t single = 16 - runners;
    if (number <= single) return number;
    return single + (number - single + 1) / 2;
}

std::uint32_t resultBracketAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    if (place >= kResultPlaces) return 1;
    // The stored number counts from 0, the bracket rule from 1.
    return bracketOfHorseNumber(resultRunnerCount(key, yearsAgo), resultHorseNumberAt(key, place, yearsAgo) + 1);
}

namespace {

// Offers the horse's chain results, newest first, while visit answers true.
template <class Visit>
void walkChain(std::uint32_t horse, Visit&& visit) {
    auto key = horseLatestResult(horse);
    const std::uint32_t age = horseAge(horse);
    for (std::uint32_t offered = 0; offered < kMaxChainResults && isCareerRaceKey(key); ++offered) {
        const std::uint32_t year = key.year();
        // The key's year is the horse's age at the race, so a horse of 5 with a key of year 3 ran
        // it 2 seasons ago. A year above the age would wrap the subtraction, and 5 or more seasons
        // back would be read from the wrong plane, as the ring treats those as 4.
        if (year > age || age - year >= kResultPlaneCount) return;
        const std::uint32_t yearsAgo = age - year;
        const std::uint32_t place = resultPlaceOf(key, horse, yearsAgo);
        // The visitor runs before the link is read, so one that clears the record also cuts the
        // walk short. It may get place 16 when the record no longer holds the horse; the link read
        // then is kNoRaceKey.
        if (!visit(key, place, yearsAgo)) return;
        key = resultPreviousRaceAt(key, place, yearsAgo);
    }
}

bool accepts(ResultCallback callback, std::uint32_t horse, RaceKey key, std::uint32_t place,
             std::uint32_t yearsAgo) {
    // No callback accepts every result.
    return callback == nullptr || callback(horse, key, place, yearsAgo) != 0;
}

}  // namespace

std::uint32_t walkHorseResults(std::uint32_t horse, ResultCallback callback) {
    // A horse without results keeps this 1: no result was refused.
    std::uint32_t result = 1;
    walkChain(horse, [&](RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
        if (!accepts(callback, horse, key, place, yearsAgo)) result = 0;
        return result != 0;
    });
    return result;
}

std::uint32_t anyHorseResult(std::uint32_t horse, ResultCallback callback) {
    // A horse without results gives 0. With a null callback this asks whether the horse has any
    // result within reach.
    std::uint32_t result = 0;
    walkChain(horse, [&](RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
        if (accepts(callback, horse, key, place, yearsAgo)) result = 1;
        return result == 0;
    });
    return result;
}

std::uint32_t countHorseResults(std::uint32_t horse, ResultCallback callback) {
    std::uint32_t count = 0;
    walkChain(horse, [&](RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
        // A result whose record doesn't hold the horse (place 16) is counted too, unless the
        // callback turns it down.
        if (accepts(callback, horse, key, place, yearsAgo)) ++count;
        return true;
    });
    return count;
}

std::uint32_t collectHorseRaces(std::uint32_t horse, RaceKey* outKeys, ResultCallback callback) {
    std::uint32_t count = 0;
    walkChain(horse, [&](RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
        if (accepts(callback, horse, key, place, yearsAgo)) {
            // Without an array the keys are only counted. The index stays below kMaxChainResults,
            // since walkChain offers no more results than that.
            if (outKeys != nullptr) outKeys[count] = key;
            ++count;
        }
        return true;
    });
    return count;
}

std::uint32_t horseRacesByPriority(std::uint32_t horse, std::uint16_t* outRaceIds,
                                   ResultCallback callback, bool includeLatest, bool thisSeasonOnly) {
    if (isPublicOrOceaniaHorseId(horse)) {
        // The list is ended even when nothing is collected, so outRaceIds can't be null here,
        // unlike outKeys in collectHorseRaces.
        outRaceIds[0] = static_cast<std::uint16_t>(kNoRace.number());
        return 0;
    }
    std::array<std::uint32_t, kMaxChainResults> ranks{};
    std::uint32_t count = 0;
    bool first = true;
    walkChain(horse, [&](RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
        // The chain runs from newest to oldest, so the first result of an earlier season ends the
        // walk.
        if (thisSeasonOnly && yearsAgo != 0) return false;
        // The latest result is skipped without asking the callback.
        if (!(first && !includeLatest) && accepts(callback, horse, key, place, yearsAgo)) {
            const RaceId race = raceOfKey(key);
            outRaceIds[count] = static_cast<std::uint16_t>(race.number());
            ranks[count] = racePriorityRankOf(race);
            ++count;
        }
        // Cleared after the first result whether or not it was accepted, so only the latest one
        // can be left out.
        first = false;
        return true;
    });
    outRaceIds[count] = static_cast<std::uint16_t>(kNoRace.number());
    if (count == 0) return 0;

    // Sorts by rank and moves each race id along with its rank.
    mergeSortK32P16P8(1, count, compareUnsigned, ranks.data(), outRaceIds, nullptr);
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Compares with the last kept id only, which relies on the sort having put the same race
        // won or run in several seasons side by side: 7, 7, 3 becomes 7, 3. Writing into the same
        // array is fine, as kept never passes i.
        if (kept > 0 && outRaceIds[kept - 1] == outRaceIds[i]) continue;
        outRaceIds[kept++] = outRaceIds[i];
    }
    // The list may have become shorter, so its end is marked again at the new length.
    outRaceIds[kept] = static_cast<std::uint16_t>(kNoRace.number());
    return kept;
}

// Counts what the chain still reaches, so starts older than the five stored seasons are not
// included. careerWins has the same limit.
std::uint32_t careerStarts(std::uint32_t horse) { return countHorseResults(horse, nullptr); }

std::uint32_t careerWins(std::uint32_t horse) {
    // Place 0 is the winner; a result in which the horse isn't found has place 16 and counts as no
    // win.
    return countHorseResults(
        horse, [](std::uint32_t, RaceKey, std::uint32_t place, std::uint32_t) { return place == 0 ? 1u : 0u; });
}

}  // namespace qv
