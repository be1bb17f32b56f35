/*
 * Answers questions about farms from their records: region group and country, pictures, linked
 * owner, rank by prize money and name texts. Simple answers are a column read followed by a small
 * mapping, while the rank and the list of resting horses hand a filter function to the finders.
 * The names of farms and managers are built in static rings, so such a pointer holds only through
 * the next two calls of the same getter.
 */
#include "world/Breeders.h"

#include <cstring>

#include "engine/ShiftJis.h"
#include "game/world/GameState.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv {

namespace {

namespace bc = breeder_columns;

// Seasonal variant of the player's farm manager's face by currentSeason.
constexpr std::uint32_t kPlayerFarmFaceVariant[4] = {0, 1, 0, 3};
constexpr std::uint32_t kAtFarmFaceVariant = 3;

using SuffixTable = const char* (*)(std::int64_t kind);
// Indexed by form 0 to 2. Form 3 has no entry, so breederNameInForm must return before it reads
// this table.
constexpr SuffixTable kSuffixByForm[3] = {farmKindSuffix, farmKindSuffixHalfWidth,
                                          farmKindSuffixShort};

std::uint32_t hasLayoffReason(std::uint32_t horse) { return isHorseResting(horse) ? 1 : 0; }

// The farm the counting filter compares with; written just before each search.
std::uint32_t comparedFarm = kNoBreeder;
// A filter receives only the candidate's id, which is why the other farm comes from a variable.
// The comparison is strict, so equal farms share a rank: prizes of 500, 300 and 300 rank 0, 1 and
// 1.
std::uint32_t countRicherFarm(std::uint32_t farm) {
    return breederPrizeMoney(farm) > breederPrizeMoney(comparedFarm) ? 1 : 0;
}

}  // namespace

bool loadBreederFile(const char* name) { return loadTableFile<BreederTable>(name); }

std::uint32_t breederNamePartId(std::uint32_t id, std::uint32_t i) {
    if (i > 1) return humanNameCount();
    return i == 0 ? bc::NameWord0::get(id) : bc::NameWord1::get(id);
}

// The player's farm stores the first of a run of faces: with 100 stored, he shows 103 while at the
// farm and 101 in summer.
FaceKey breederFaceId(std::uint32_t id) {
    const std::uint32_t face = bc::Face::get(id);
    if (!isPlayerFarm(id)) return FaceKey::fromData(face);
    if (isShiftedSeasonPortraits() != 0) return FaceKey::fromData(face + kAtFarmFaceVariant);
    return FaceKey::fromData(face + kPlayerFarmFaceVariant[currentSeason() & 3]);
}

const char* breederRegionName(std::uint32_t id) { return farmRegionName(breederRegion(id)); }

std::uint32_t breederCountryCode(std::uint32_t id) {
    switch (breederRegion(id)) {
        case 8:
            return 1;
        case 9:
            return 2;
        case 10:
            return 3;
        case 11:
            return 6;
        default:
            return 0;
    }
}

// Group 0 takes whatever the two tests reject. bloodLineShare sorts stud fees by this result and
// skips a group above 2, so a new group here would drop out of its sums.
std::uint32_t breederRegionGroup(std::uint32_t id) {
    if (isUsaFarm(id)) return 1;
    return isEuropeFarm(id) ? 2 : 0;
}

const char* breederManagerSexName(std::uint32_t id) { return personSexName(breederManagerSex(id)); }

std::uint32_t farmPicture(std::uint32_t id) {
    const std::uint32_t season = currentSeasonShifted();
    // Size classes 0 and 1 share one set of pictures, 2 and 3 the other. The sets start four
    // apart, so they stay separate as long as the season is 0 to 3.
    return breederSizeClass(id) >= 2 ? 50 + season : 46 + season;
}

std::uint32_t farmOwner(std::uint32_t id) {
    for (std::uint32_t owner = 0; isValidOwnerId(owner); ++owner) {
        if (ownerFarm(owner) == idBits(id)) return owner;
    }
    return kNoOwner;
}

std::uint32_t findHorsesRestingAtFarm(std::uint32_t id, std::uint16_t* out) {
    return findFarmHorses(kHomeRegionHorses, id, hasLayoffReason, out);
}

std::uint32_t breederPrizeRank(std::uint32_t id, std::uint32_t group) {
    // An invalid id gets 0, the same answer as the leader, so a caller that must tell them apart
    // has to test the id first.
    if (!BreederTable::isValid(id)) return 0;
    FindFlags flags = 0;
    switch (group) {
        case 0:
            flags = kJapaneseFarms;
            break;
        case 1:
            flags = kUsaFarms;
            break;
        case 2:
            flags = kEuropeanFarms;
            break;
        case 3:
            flags = kUsaFarms | kEuropeanFarms;
            break;
        default:
            break;
    }
    comparedFarm = idBits(id);
    // No list is wanted, only the count. The farm itself need not belong to the group: a Japanese
    // farm can be ranked against the American ones.
    return findBreeders(flags, countRicherFarm, nullptr);
}

const char* breederManagerFamilyName(std::uint32_t id) {
    static TextRing<3, kNameWordBuffer> ring;
    return humanName(breederManagerFamilyNameId(id), ring.next(), ring.capacity);
}

const char* breederManagerGivenName(std::uint32_t id) {
    static TextRing<3, kNameWordBuffer> ring;
    return humanName(breederManagerGivenNameId(id), ring.next(), ring.capacity);
}

const char* breederManagerName(std::uint32_t id) {
    static TextRing<3, kFullNameBuffer> ring;
    return humanFullName(breederManagerFamilyNameId(id), breederManagerGivenNameId(id), ring.next(),
                         ring.capacity);
}

const char* breederNameInForm(std::uint32_t id, std::uint32_t form) {
    static TextRing<3, kFarmNameBuffer> ring;
    if (form > 3) form = 1;
    char* text = ring.next();
    if (!BreederTable::isValid(id)) return text;
    if (isPlayerFarm(id)) {
        copyStringLimited(text, playerFarmName(), static_cast<std::uint32_t>(ring.capacity - 1));
    } else {
        humanFullName(breederNamePartId(id, 0), breederNamePartId(id, 1), text, ring.capacity);
    }
    // Has to come before the suffix lookup, whose table ends at form 2.
    if (form == 3) return text;
    // The suffix goes on with the room left, never splitting a character.
    const std::size_t used = std::strlen(text);
    // One byte is kept for the terminator. After two words of three double-byte characters, 12
    // bytes, the 21-byte buffer leaves 8, so four characters of a five-character suffix fit.
    copyStringLimited(text + used, kSuffixByForm[form](breederKind(id)),
                      static_cast<std::uint32_t>(ring.capacity - 1 - used));
    return text;
}

}  // namespace qv
