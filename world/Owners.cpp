/*
 * Reads and changes the owner table and turns an owner id into names, a face, a farm, a fame rank
 * or racing-colour pictures. Table values are reached through the columns or straight from the
 * record's bytes. For the player and the club several getters branch off before the table: their
 * typed names come from the player's record, and their faces from the secretary or the friend
 * running the club. A table file passes through areOwnersUsable as it is loaded. The text getters
 * return pointers into small rings of buffers, so a text lasts for a few calls only.
 */
#include "world/Owners.h"

#include <array>
#include <cstring>

#include "engine/MergeSorter.h"
#include "engine/ShiftJis.h"
#include "game/world/GameState.h"
#include "world/EnumerationNames.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseNames.h"
#include "world/PlayerRecord.h"

namespace qv {

namespace {

namespace oc = owner_columns;
namespace of = owner_fields;

constexpr std::uint32_t kRankedOwners = 40;  // the player, the club and the computer owners 0-37
// One more than the worst rank that can occur, since at most 40 owners are compared.
constexpr std::uint32_t kUnranked = 41;
// The player's farm stays unlinked through the first eight weeks of the first year.
constexpr std::uint32_t kPlayerFarmFromWeek = 8;

// Both picture tables have one entry for each pattern 0-17, the range areOwnersUsable lets
// through, and the pictures they give index the scene tables below. A further pattern needs an
// entry in both and a higher limit in the two pattern columns.
constexpr std::array<std::uint8_t, 18> kPatternPicture1 = {0, 6, 6, 9, 6, 8, 7, 11, 5,
                                                           4, 8, 4, 10, 1, 3, 1, 2, 2};
constexpr std::array<std::uint8_t, 18> kPatternPicture2 = {0, 6, 6, 9, 6, 8, 7, 5, 5,
                                                           10, 11, 4, 4, 1, 3, 1, 2, 2};
constexpr std::array<std::uint8_t, 12> kPattern1Scene = {0, 1, 1, 1, 2, 3, 1, 3, 4, 1, 2, 2};
constexpr std::array<std::uint8_t, 13> kPattern2Scene = {0, 1, 1, 1, 2, 2, 4, 3, 4, 4, 2, 3, 0};

template <std::size_t N>
std::uint32_t lookUp(const std::array<std::uint8_t, N>& table, std::uint32_t i) {
    // N comes from the table itself, so the bound follows when entries are added or removed.
    return i < N ? table[i] : 0;
}

// Texts of the player's record go into the caller's ring with its size.
char* copyInto(char* out, std::size_t capacity, const char* text) {
    // One byte of the capacity is kept for the terminator: a ring of 9 takes 8 bytes of text. A
    // null text is copied as an empty one.
    return copyStringLimited(out, text != nullptr ? text : "", static_cast<std::uint32_t>(capacity - 1));
}

void setCrownNames(std::uint32_t owner, std::uint32_t first, std::uint32_t count) {
    // With a count of 1 the second name keeps its old value. Going from two names to one therefore
    // needs clearCrownNames first, or the second position set to 0, which makes ownerCrownNameId
    // report none.
    if (count != 1 && count != 2) return;
    of::CrownName0::set(ownerRecord(owner), static_cast<std::uint16_t>(first));
    if (count == 2) of::CrownName1::set(ownerRecord(owner), static_cast<std::uint16_t>(first + 1));
}

void clearCrownNames(std::uint32_t owner) {
    of::CrownName0::set(ownerRecord(owner), static_cast<std::uint16_t>(kNoNamePart));
    of::CrownName1::set(ownerRecord(owner), static_cast<std::uint16_t>(kNoNamePart));
}

void setCompanyWords(std::uint32_t owner, std::uint32_t first, std::uint32_t second) {
    of::CompanyName0::set(ownerRecord(owner), static_cast<std::uint16_t>(first));
    of::CompanyName1::set(ownerRecord(owner), static_cast<std::uint16_t>(second));
}

}  // namespace

bool isActiveOwner(std::uint32_t id) { return ownerState(id) != 0; }
bool isCompanyOwner(std::uint32_t id) { return isValidHumanNameId(ownerCompanyNameId(id, 0)); }

bool areOwnersUsable(const std::uint8_t* image) {
    // The colours that tell the owners apart: four colours and two patterns.
    const auto design = [](const std::uint8_t* record) {
        // The fields are read from the image handed in and not through the columns, which read the
        // owner table, because the image being tested is not the table yet.
        return std::array<std::uint32_t, 6>{of::Colour1::get(record),  of::Colour2::get(record),
                                            of::Colour3::get(record),  of::Colour4::get(record),
                                            of::Pattern1::get(record), of::Pattern2::get(record)};
    };
    bool anyTakesPart = false;
    for (std::uint32_t o = 0; o < kOwnerCount; ++o) {
        const std::uint8_t* record = image + static_cast<std::size_t>(o) * OwnerTable::recordSize;
        // The player and the club are left out here and in the inner loop, so their colours in the
        // file may be out of range or match another owner's. Owners with state 0 are left out in
        // the same way.
        if (o == kPlayerOwnerId || o == kClubOwnerId || of::State::get(record) == 0) continue;
        anyTakesPart = true;
        const auto mine = design(record);
        // The bit fields can hold more than the tables do: four bits of colour reach 15 where 12
        // is the limit, and five bits of pattern reach 31 where 17 is.
        if (mine[0] > oc::Colour1::high || mine[1] > oc::Colour2::high || mine[2] > oc::Colour3::high ||
            mine[3] > oc::Colour4::high || mine[4] > oc::Pattern1::high || mine[5] > oc::Pattern2::high) {
            return false;
        }
        // Comparing with lower ids only tests each pair once. All six values must match for a
        // clash, so two owners with the same four colours and one different pattern both pass.
        for (std::uint32_t other = 0; other < o; ++other) {
            const std::uint8_t* theirs = image + static_cast<std::size_t>(other) * OwnerTable::recordSize;
            if (other != kPlayerOwnerId && other != kClubOwnerId && of::State::get(theirs) != 0 &&
                design(theirs) == mine) {
                return false;
            }
        }
    }
    return anyTakesPart;
}

bool loadOwnerFile(const char* name) { return loadTableFile<OwnerTable>(name, areOwnersUsable); }
bool loadOwnerFileFrom(DataFile& file) { return loadTableFrom<OwnerTable>(file, areOwnersUsable); }

std::uint32_t ownerCrownNameId(std::uint32_t id, std::uint32_t i) {
    // The id is tested before ownerRecord is used on the last line. A name whose position is 0
    // counts as unused even if an id is still stored in its field.
    if (!isValidOwner(id) || i > 1 || ownerCrownNamePosition(id, i) == 0) return kNoNamePart;
    return i == 0 ? of::CrownName0::get(ownerRecord(id)) : of::CrownName1::get(ownerRecord(id));
}

std::uint32_t ownerCompanyNameId(std::uint32_t id, std::uint32_t i) {
    if (i > 1) return 0xFFFF;
    return i == 0 ? oc::CompanyName0::get(id) : oc::CompanyName1::get(id);
}

FaceKey ownerFaceId(std::uint32_t id) {
    // The stored face is read only for the other owners, so a change of secretary or of the club's
    // friend shows at once without touching the table.
    if (isPlayerOwner(id)) return secretaryPortrait(currentSecretary());
    if (isClubOwner(id)) return friendFaceId(clubOwnerFriend());
    return FaceKey::fromData(oc::Face::get(id));
}

std::uint32_t ownerTrainer(std::uint32_t id, std::uint32_t i) {
    if (i > 1) return kNoTrainer;
    return i == 0 ? oc::Trainer0::get(id) : oc::Trainer1::get(id);
}

std::uint32_t ownerFarm(std::uint32_t id) {
    // Month and week count from 0 here: month 1, week 3 gives 7 and still hides the farm, while
    // month 2, week 0 gives 8 and shows it. Only the answer changes; the farm stored in the table
    // stays as it is.
    if (isPlayerOwner(id) && currentYear() == 0 &&
        currentMonth() * 4 + currentWeek() < kPlayerFarmFromWeek) {
        return kNoBreeder;
    }
    return oc::Farm::get(id);
}

std::uint32_t ownerCrownNamePosition(std::uint32_t id, std::uint32_t i) {
    if (i > 1) return 0;
    return i == 0 ? oc::CrownPosition0::get(id) : oc::CrownPosition1::get(id);
}

std::uint32_t ownerCrownNameCount(std::uint32_t id) {
    // Name 0 decides first, so an owner with only name 1 in use has a count of 0.
    if (!isHorseNameId(ownerCrownNameId(id, 0))) return 0;
    return isHorseNameId(ownerCrownNameId(id, 1)) ? 2 : 1;
}

const char* ownerRegionName(std::uint32_t id) { return regionName(ownerRegion(id)); }

std::uint32_t patternPicture1(std::uint32_t pattern) { return lookUp(kPatternPicture1, pattern); }
std::uint32_t patternPicture2(std::uint32_t pattern) { return lookUp(kPatternPicture2, pattern); }
// Takes a picture index, not a pattern: pattern 10 gives picture 8 through patternPicture1, and
// picture 8 gives variant 4 here.
std::uint32_t pattern1SceneVariant(std::uint32_t picture) { return lookUp(kPattern1Scene, picture); }
std::uint32_t pattern2SceneVariant(std::uint32_t picture) { return lookUp(kPattern2Scene, picture); }

std::uint32_t ownerFameRank(std::uint32_t id) {
    std::uint32_t fame[kRankedOwners];
    std::uint16_t owners[kRankedOwners];
    std::uint32_t count = 0;
    for (std::uint32_t o = 0; o < kRankedOwners; ++o) {
        // Inactive owners are left out, so the arrays are filled without gaps and count may be
        // below 40. Asking for the rank of an inactive owner ends at kUnranked.
        if (ownerState(o) == 0) continue;
        fame[count] = ownerFame(o);
        owners[count] = static_cast<std::uint16_t>(o);
        ++count;
    }
    // Highest fame first; the stable sort keeps equal fame in id order.
    MergeSorter<std::uint32_t, std::uint16_t, std::uint32_t>::sort(0, count, compareUnsigned, fame,
                                                                   owners, nullptr);
    std::uint32_t rank = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        // The rank moves on only when the fame changes, and then jumps to the place in the list.
        // Fame 500, 300, 300, 100 gives k = 2 the rank 2 again and k = 3 the rank 4. The sort must
        // move owners together with fame, since owners[k] is read as the holder of fame[k].
        if (k == 0 || fame[k] != fame[k - 1]) rank = k + 1;
        if (owners[k] == idBits(id)) return rank;
    }
    return kUnranked;
}

void setClubOwnerFamilyNameId(std::uint32_t id, std::uint32_t v) {
    // Calls for any other owner do nothing. ownerPersonName builds the club owner's personal name
    // from this id and the given name id.
    if (isClubOwner(id)) oc::FamilyName::set(id, v);
}
void setClubOwnerGivenNameId(std::uint32_t id, std::uint32_t v) {
    if (isClubOwner(id)) oc::GivenName::set(id, v);
}
void setClubOwnerFaceId(std::uint32_t id, std::uint32_t v) {
    if (isClubOwner(id)) oc::Face::set(id, v);
}

std::uint32_t addPlayerSideFame(std::uint32_t id, std::uint32_t n) {
    // Other owners keep their fame, and the caller gets the present value back as if nothing had
    // been added.
    if (!isPlayerOwner(id) && !isClubOwner(id)) return ownerFame(id);
    return addOwnerFame(id, n);
}

void setOwnerTrainer(std::uint32_t id, std::uint32_t i, std::uint32_t trainer) {
    if (i == 0) oc::Trainer0::set(id, trainer);
    if (i == 1) oc::Trainer1::set(id, trainer);
}

void setOwnerCrownNamePosition(std::uint32_t id, std::uint32_t i, std::uint32_t v) {
    if (i == 0) oc::CrownPosition0::set(id, v);
    if (i == 1) oc::CrownPosition1::set(id, v);
}

void clearPlayerCrownNames() { clearCrownNames(kPlayerOwnerId); }
void setPlayerCrownNames(std::uint32_t count) { setCrownNames(kPlayerOwnerId, kPlayerCrownNameId, count); }
void clearClubCrownNames() { clearCrownNames(kClubOwnerId); }
void setClubCrownNames(std::uint32_t count) { setCrownNames(kClubOwnerId, kClubCrownNameId, count); }
// ownerCompanyName does not read these words for the club but takes the text from clubName().
// Their use is to make isCompanyOwner choose between the club's name and the personal name.
void showClubByName() { setCompanyWords(kClubOwnerId, kClubNameWord, kEmptyNameWord); }
void hideClubName() { setCompanyWords(kClubOwnerId, 0xFFFF, 0xFFFF); }

// The rings hold the player's own texts too: eight bytes of a family or given name, sixteen
// of his full name or the club's name.
const char* ownerFamilyName(std::uint32_t id) {
    // The ring is static, so the text stays valid until the third later call of this getter reuses
    // its buffer. A caller that needs it longer must copy it.
    static TextRing<3, 9> ring;
    char* text = ring.next();
    if (isPlayerOwner(id)) return copyInto(text, ring.capacity, playerFamilyName());
    return humanName(ownerFamilyNameId(id), text, ring.capacity);
}

const char* ownerGivenName(std::uint32_t id) {
    static TextRing<3, 9> ring;
    char* text = ring.next();
    if (isPlayerOwner(id)) return copyInto(text, ring.capacity, playerGivenName());
    return humanName(ownerGivenNameId(id), text, ring.capacity);
}

const char* ownerPersonName(std::uint32_t id) {
    static TextRing<3, 17> ring;
    char* text = ring.next();
    // playerFullName returns one shared buffer that its next call rewrites; the copy gives this
    // text the same lifetime as the other owners' names.
    if (isPlayerOwner(id)) return copyInto(text, ring.capacity, playerFullName());
    return humanFullName(ownerFamilyNameId(id), ownerGivenNameId(id), text, ring.capacity);
}

const char* ownerCompanyName(std::uint32_t id) {
    static TextRing<3, 17> ring;
    char* text = ring.next();
    if (isClubOwner(id)) return copyInto(text, ring.capacity, clubName());
    return humanFullName(ownerCompanyNameId(id, 0), ownerCompanyNameId(id, 1), text, ring.capacity);
}

const char* ownerCrownName(std::uint32_t id, std::uint32_t i) {
    static TextRing<3, 11> ring;
    char* text = ring.next();
    if (i > 1) return text;
    // The typed names of the player and the club are returned whatever their position says. For
    // the other owners a name with position 0 has no id.
    if (isPlayerOwner(id)) return copyInto(text, ring.capacity, playerCrownName(i));
    if (isClubOwner(id)) return copyInto(text, ring.capacity, clubCrownName(i));
    return decodeNameToText(ownerCrownNameId(id, i), kNoNamePart, text, ring.capacity);
}

}  // namespace qv
