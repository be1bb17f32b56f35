/*
 * Turns the packed trainer records into what callers use: finish counts, a win rate, gear picture
 * variants and name texts. Reads and writes go through the column types of the header, and the
 * texts come from passing a stored number to a name lookup. The counts are the base of the
 * statistics: the total sums the four of them and the win rate divides the first by that total.
 * Apart from the rotating name buffers, no state is held here beyond the table itself.
 */
#include "world/Trainers.h"

#include "engine/Random.h"
#include "world/EnumerationNames.h"

namespace qv {

namespace {

namespace tc = trainer_columns;

using CountGetter = std::uint32_t (*)(std::uint32_t id);
using CountSetter = void (*)(std::uint32_t id, std::uint32_t v);
// The place is a template argument of the column, so a place known only at run time has to go
// through these tables. Entry i must stay PlaceCount<i> in both, and callers test i < 4 before
// indexing.
constexpr CountGetter kPlaceGet[4] = {tc::PlaceCount<0>::get, tc::PlaceCount<1>::get,
                                      tc::PlaceCount<2>::get, tc::PlaceCount<3>::get};
constexpr CountSetter kPlaceSet[4] = {tc::PlaceCount<0>::set, tc::PlaceCount<1>::set,
                                      tc::PlaceCount<2>::set, tc::PlaceCount<3>::set};

// Variant 0 means no gear, so a horse that wears gear gets one of the eight pictures 1-8.
constexpr std::uint32_t kGearVariants = 8;

// For a domestic trainer the remainder gives 0-7 and the added 1 keeps 0 free: value 13 gives 13 %
// 8 = 5, so variant 6. For other ids two calls may disagree, so a caller that needs a steady
// picture must keep the result.
std::uint32_t trainerGearVariant(std::uint32_t id, std::uint32_t value) {
    if (!isDomesticTrainer(id)) return 1 + randomBelow(kGearVariants);
    return 1 + value % kGearVariants;
}

}  // namespace

bool loadTrainerFile(const char* name) { return loadTableFile<TrainerTable>(name); }

std::uint32_t trainerPlaceCount(std::uint32_t id, std::uint32_t i) {
    return i < 4 ? kPlaceGet[i](id) : 0;
}

std::uint32_t trainerRegularJockey(std::uint32_t id, std::uint32_t slot) {
    if (slot > 1) return kNoJockey;
    return slot == 0 ? tc::RegularJockey0::get(id) : tc::RegularJockey1::get(id);
}

// The fourth count, worse finishes, is included, which makes the sum usable as the number of runs.
std::uint32_t trainerFinishTotal(std::uint32_t id) {
    std::uint32_t total = 0;
    for (std::uint32_t i = 0; i < 4; ++i) total += trainerPlaceCount(id, i);
    return total;
}

std::uint32_t trainerWinRate(std::uint32_t id) {
    const std::uint32_t total = trainerFinishTotal(id);
    // Multiplying before dividing keeps the fraction: 3 wins in 40 runs give 3000 / 40 = 75, where
    // 3 / 40 would already be 0.
    return total == 0 ? 0 : trainerPlaceCount(id, 0) * 1000 / total;
}

const char* trainerSpecialtyText(std::uint32_t id) { return trainerSpecialtyName(trainerSpecialty(id)); }
const char* trainerRegionName(std::uint32_t id) { return regionName(trainerRegion(id)); }
const char* trainerBaseName(std::uint32_t id) { return regionBaseName(trainerRegion(id)); }
const char* trainerRacePolicyText(std::uint32_t id) { return trainerRacePolicyName(trainerRacePolicy(id)); }
const char* trainerSexName(std::uint32_t id) { return personSexName(trainerSex(id)); }

// The four gears differ only in which fields are summed. A domestic trainer whose specialty and
// race policy are both 0 therefore gets the same variant for all four.
std::uint32_t trainerGear1Variant(std::uint32_t id) {
    return trainerGearVariant(id, trainerSpecialty(id) + trainerRacePolicy(id) + trainerFaceId(id).number());
}
std::uint32_t trainerGear2Variant(std::uint32_t id) {
    return trainerGearVariant(id, trainerSpecialty(id) + trainerFaceId(id).number());
}
std::uint32_t trainerGear3Variant(std::uint32_t id) { return trainerGearVariant(id, trainerFaceId(id).number()); }
std::uint32_t trainerGear4Variant(std::uint32_t id) {
    return trainerGearVariant(id, trainerRacePolicy(id) + trainerFaceId(id).number());
}

void setTrainerPlaceCount(std::uint32_t id, std::uint32_t i, std::uint32_t v) {
    if (i < 4) kPlaceSet[i](id, v);
}

std::uint32_t addTrainerPlaceCount(std::uint32_t id, std::uint32_t i) {
    // Tested before the addition, so that a refused call cannot report a count that was never
    // stored.
    if (i > 3 || !TrainerTable::isValid(id)) return 0;
    const std::uint32_t count = addCapped(trainerPlaceCount(id, i), 1, kMaxPlaceCount);
    setTrainerPlaceCount(id, i, count);
    return count;
}

void setTrainerRegularJockey(std::uint32_t id, std::uint32_t slot, std::uint32_t jockey) {
    if (slot == 0) tc::RegularJockey0::set(id, jockey);
    if (slot == 1) tc::RegularJockey1::set(id, jockey);
}

const char* trainerFamilyName(std::uint32_t id) {
    // The ring is static and shared by all ids: a returned text survives two further calls, and
    // the third overwrites it. Copy it to keep it longer.
    static TextRing<3, kNameWordBuffer> ring;
    return humanName(trainerFamilyNameId(id), ring.next(), ring.capacity);
}

const char* trainerGivenName(std::uint32_t id) {
    static TextRing<3, kNameWordBuffer> ring;
    return humanName(trainerGivenNameId(id), ring.next(), ring.capacity);
}

const char* trainerFullName(std::uint32_t id) {
    static TextRing<3, kFullNameBuffer> ring;
    return humanFullName(trainerFamilyNameId(id), trainerGivenNameId(id), ring.next(), ring.capacity);
}

const char* trainerShortName(std::uint32_t id) {
    static TextRing<3, 9> ring;
    return humanShortName(trainerFamilyNameId(id), trainerGivenNameId(id), hasTrainerInitial(id),
                          ring.next(), ring.capacity);
}

}  // namespace qv
