/*
 * Turns horse names between text, one-byte kana codes and pairs of name ids, and composes new
 * names that are not yet taken. A name is a pair of ids, each a dictionary entry, a name made by
 * the player or club, or none. The dictionary count comes first, since the attribute table is
 * sized and laid out by it. A naming pass then builds the index of used names in TempMem, which
 * must stay untouched until the pass ends. The composers draw parts and test the joined text
 * against that index, but they do not record their result: addNewName must be called for it to
 * count as taken.
 */
#include "world/HorseNames.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/DataFile.h"
#include "engine/FatalError.h"
#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "engine/ShiftJis.h"
#include "game/world/GameState.h"
#include "honours/world/Memorial.h"
#include "programme/world/NationalRecords.h"
#include "programme/world/RaceTracks.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/HorseRecords.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/RecordTable.h"
#include "world/Sires.h"

namespace qv {

namespace {

namespace na = name_attributes;

// One attribute of a NameAttributes word, read through the word's field definition.
template <class F>
std::uint32_t attribute(std::uint32_t attributes) {
    // The field definitions read record bytes, so the word is first laid out as two little-endian
    // bytes.
    std::uint8_t word[2];
    storeLittle<std::uint16_t>(word, static_cast<std::uint16_t>(attributes));
    return F::get(word);
}

// --- Kana code ---------------------------------------------------------------------------

constexpr std::uint8_t kUnknownCode = 255;
// The kana lie in two runs because 0x837F is not used as a second byte in Shift-JIS. The codes run
// on across the gap: 0x837E is 63 and 0x8380 is 64.
constexpr std::uint32_t kFirstKana = 0x8340;   // ァ, code 1
constexpr std::uint32_t kLastLowKana = 0x837E; // ミ, code 63
constexpr std::uint32_t kFirstHighKana = 0x8380; // ム, code 64
constexpr std::uint32_t kLastKana = 0x8396;    // ヶ, code 86
constexpr std::uint32_t kFirstDigit = 0x824F;  // ０, code 87
constexpr std::uint32_t kLastDigit = 0x8258;   // ９, code 96
constexpr std::uint32_t kLongVowel = 0x815B;   // ー

// --- Dictionary --------------------------------------------------------------------------

constexpr std::uint32_t kHorseNamesHeaderBytes = 2;

// The number of dictionary entries, and so the bound of the dictionary ids. It also fixes where
// the ready-made names start in the attribute block, so attributes loaded under another count must
// be loaded again.
std::uint32_t dictionaryCount = 0;
// The blocks the dictionary is read from. The setters can point them elsewhere; installDictionary
// points them back to the two global blocks.
MemoryBlock* offsetBlock = &HorseNameOffsetMem;
MemoryBlock* poolBlock = &HorseNameMem;

// Offset i of the dictionary (i = N is the pool size); 0 while the blocks are not there.
std::uint32_t dictionaryOffset(std::uint32_t i) {
    if (offsetBlock == nullptr || !offsetBlock->isAllocated() ||
        offsetBlock->size() < 4 * (dictionaryCount + 1)) {
        return 0;
    }
    // There is no test of i here: copyNamePart asks for id and id + 1 with id below the count, so
    // the highest entry read is the pool size at the end.
    return loadLittle<std::uint32_t>(offsetBlock->data() + 4 * static_cast<std::size_t>(i));
}

// Checks a dictionary image: the entries cover the pool from its start to its end, one after
// another, each of 1 to 11 codes, none of them 0 (which would end the name early).
bool dictionaryIsSound(const std::vector<std::uint8_t>& offsets, std::uint32_t count,
                       const std::vector<std::uint8_t>& pool) {
    const auto poolSize = static_cast<std::uint32_t>(pool.size());
    std::uint32_t previous = 0;
    // The loop runs one step past the last entry, with the pool size as the closing offset.
    // Offsets 0, 4, 9 and a pool of 15 bytes give lengths 4, 5 and 6. With a count of 0 the pool
    // must be empty.
    for (std::uint32_t i = 0; i <= count; ++i) {
        const std::uint32_t at =
            i < count ? loadLittle<std::uint32_t>(offsets.data() + 4 * static_cast<std::size_t>(i))
                      : poolSize;
        if (at > poolSize || at < previous) return false;
        // The first entry must start at 0. Each later offset must lie 1 to kMaxNamePartCodes past
        // the one before, which rules out empty and overlong names.
        if (i == 0 ? at != 0 : (at == previous || at - previous > kMaxNamePartCodes)) return false;
        previous = at;
    }
    return std::find(pool.begin(), pool.end(), std::uint8_t{0}) == pool.end();
}

struct DictionaryImage {
    std::uint32_t count = 0;
    std::uint32_t poolSize = 0;
    std::vector<std::uint8_t> offsets;  // 4 (N + 1) bytes, the pool size last
    std::vector<std::uint8_t> pool;
};

// The file is a 16-bit count, one 32-bit offset per name, then the pool up to the end of the file.
// A count of 3 in a file of 40 bytes puts the pool at 2 + 12 = 14 and makes it 26 bytes long.
bool readDictionaryImage(DataFile& file, DictionaryImage& image) {
    std::uint8_t head[kHorseNamesHeaderBytes];
    if (file.readDataFileAt(0, head, kHorseNamesHeaderBytes) != kHorseNamesHeaderBytes) return false;
    image.count = loadLittle<std::uint16_t>(head);
    const std::int64_t size = file.dataFileSize();
    const std::int64_t table = kHorseNamesHeaderBytes + 4 * static_cast<std::int64_t>(image.count);
    // Must come before the subtraction below: a file shorter than its offset table would give a
    // negative pool size, and the cast would make it huge.
    if (image.count >= kDictionaryNameLimit || size < table) return false;
    image.poolSize = static_cast<std::uint32_t>(size - table);
    // One entry more than the file holds; the pool size goes there, so that the end of the last
    // name is found like the end of any other.
    image.offsets.assign(4 * (static_cast<std::size_t>(image.count) + 1), 0);
    image.pool.assign(image.poolSize, 0);
    const std::uint32_t offsetBytes = 4 * image.count;
    if (file.readDataFileAt(kHorseNamesHeaderBytes, image.offsets.data(), offsetBytes) != offsetBytes) {
        return false;
    }
    if (file.readDataFileAt(table, image.pool.data(), image.poolSize) != image.poolSize) {
        return false;
    }
    storeLittle<std::uint32_t>(image.offsets.data() + offsetBytes, image.poolSize);
    return dictionaryIsSound(image.offsets, image.count, image.pool);
}

// --- The player's own names ----------------------------------------------------------------

std::uint8_t* userSlot(std::uint32_t slot) {
    // A slot past the end is taken as the last slot, not refused. Callers for which that would be
    // wrong test the range themselves.
    if (slot >= kUserNameSlots) slot = kUserNameSlots - 1;
    if (!UserHorseNameMem.isAllocated() || UserHorseNameMem.size() < kUserHorseNameMemSize) {
        return nullptr;
    }
    return UserHorseNameMem.data() + static_cast<std::size_t>(slot) * kUserNameBytes;
}

// --- The index of used names ---------------------------------------------------------------

// TempMem while a pass runs: the names in 15-byte slots with one key each, then the names
// given during the pass, kept in the order they came.
constexpr std::uint32_t kIndexNameBytes = 15;
constexpr std::uint32_t kIndexNameCodes = kIndexNameBytes - 1;
// Must stay below 65536, as a name's place is kept in the low 16 bits of its key.
constexpr std::uint32_t kMaxIndexedNames = 30171;
constexpr std::uint32_t kMaxNewNames = 4369;
constexpr std::uint32_t kIndexNamesAt = 0;
// 30171 names of 15 bytes take 452565 bytes; this is the next multiple of 4.
constexpr std::uint32_t kIndexKeysAt = 452568;
constexpr std::uint32_t kNewNamesAt = kIndexKeysAt + 4 * kMaxIndexedNames;
// The new names take 15 * 4369 = 65535 bytes, so one byte of padding brings the keys behind them
// to a multiple of 4.
constexpr std::uint32_t kNewKeysAt = kNewNamesAt + kIndexNameBytes * kMaxNewNames + 1;
constexpr std::uint32_t kIndexBytes = kNewKeysAt + 4 * kMaxNewNames;
static_assert(kIndexNamesAt + kIndexNameBytes * kMaxIndexedNames <= kIndexKeysAt);
// The key areas are used as arrays of 32-bit numbers and so need this alignment.
static_assert(kIndexKeysAt % 4 == 0 && kNewKeysAt % 4 == 0);
static_assert(kIndexBytes <= kTempMemSize);

std::uint32_t indexedCount = 0;
std::uint32_t newCount = 0;
// Set by the sort and cleared by each name added to the index. isNameUsed may search by halves
// only while it is true.
bool indexSorted = false;

std::uint8_t* indexArea() {
    // Without enough TempMem there is no index: adding a name does nothing, and isNameUsed answers
    // false for any text.
    if (!TempMem.isAllocated() || TempMem.size() < kIndexBytes) return nullptr;
    return TempMem.data();
}
std::uint8_t* indexedName(std::uint8_t* area, std::uint32_t i) {
    return area + kIndexNamesAt + static_cast<std::size_t>(i) * kIndexNameBytes;
}
std::uint32_t* indexKeys(std::uint8_t* area) {
    return reinterpret_cast<std::uint32_t*>(area + kIndexKeysAt);
}
std::uint8_t* newName(std::uint8_t* area, std::uint32_t i) {
    return area + kNewNamesAt + static_cast<std::size_t>(i) * kIndexNameBytes;
}
std::uint32_t* newKeys(std::uint8_t* area) {
    return reinterpret_cast<std::uint32_t*>(area + kNewKeysAt);
}

bool sameCode(const std::uint8_t* a, const std::uint8_t* b) {
    return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b),
                        kIndexNameBytes) == 0;
}

// Copies at most 14 codes and the terminator into a 15-byte slot.
void storeIndexCode(std::uint8_t* slot, const std::uint8_t* code) {
    // Longer names are cut to 14 codes. isNameUsed cuts the text it looks for in the same way, so
    // two names that differ only after the 14th character count as the same. The rest of the slot
    // is zeroed.
    std::uint32_t n = 0;
    while (n < kIndexNameCodes && code[n] != 0) {
        slot[n] = code[n];
        ++n;
    }
    std::memset(slot + n, 0, kIndexNameBytes - n);
}

// --- Naming --------------------------------------------------------------------------------

constexpr std::uint32_t kFullNameCodes = 2 * kMaxNamePartCodes + 10;  // join buffer, 32 codes
// Two text bytes for each of the 32 codes, and the terminator: 65 bytes.
constexpr std::size_t kFullNameText = 2 * kFullNameCodes + 1;
// Random draws before the composer turns to a search of the whole dictionary.
constexpr std::uint32_t kMaxPartDraws = 4000;
constexpr std::uint32_t kMaxNameAttempts = 1000;

// What the owner of a horse admits: Japanese and French owners, strong horses, naming style.
struct OwnerConditions {
    bool japanese = true;
    bool french = false;
    bool strong = false;
    bool anyStyle = false;
    std::uint32_t style = 0;
};

// Local-track and Oceania horses get fixed answers without a look at their owner; the former count
// as Japanese, the latter do not. For the others, the owner's region and naming style decide, and
// a horse is strong from an ability of 51.
OwnerConditions ownerConditions(std::uint32_t horse) {
    OwnerConditions c;
    c.strong = horseAbility(horse) > 50;
    if (isPublicHorseId(horse)) {
        c.strong = true;
        c.anyStyle = true;
        return c;
    }
    if (isOceaniaHorseId(horse)) {
        c.japanese = false;
        c.strong = true;
        c.anyStyle = true;
        return c;
    }
    const std::uint32_t owner = horseOwner(horse);
    const std::uint32_t region = ownerRegion(owner);
    c.japanese = region <= 1;
    c.french = countryOfRegion(region) == 7;
    c.style = ownerNamingStyle(owner);
    return c;
}

// Origin is tested first: 0 needs a Japanese owner, 2 a French one, and other values suit both.
// Then the class: 0 is refused to naming style 1, 3 is refused to style 0, and 1 is kept for
// strong horses. A style other than 0 and 1 admits both 0 and 3.
bool fitsOwner(const OwnerConditions& c, std::uint32_t attributes) {
    switch (attribute<na::Origin>(attributes)) {
        case 0:
            if (!c.japanese) return false;
            break;
        case 2:
            if (!c.french) return false;
            break;
        default:
            break;
    }
    switch (attribute<na::OwnerClass>(attributes)) {
        case 0:
            return c.anyStyle || c.style != 1;
        case 1:
            return c.strong;
        case 3:
            return c.anyStyle || c.style != 0;
        default:
            return true;
    }
}

// How strictly the search of the whole dictionary chooses: as the draws do, then giving up
// the owner's taste, then any entry the naming may draw, then any entry at all.
enum class Strictness { Full, HorseOnly, Generated, Any };

bool partQualifies(std::uint32_t horse, const OwnerConditions& c, std::uint32_t id,
                   std::uint32_t position, Strictness strictness) {
    // Holds at every strictness, Any included. Without loaded attributes no entry may stand
    // anywhere, so nothing qualifies.
    if (!mayStandAt(id, position)) return false;
    const std::uint32_t attributes = nameAttributes(id);
    switch (strictness) {
        case Strictness::Full:
            return namePartFitsHorse(horse, id) && fitsOwner(c, attributes);
        case Strictness::HorseOnly:
            return namePartFitsHorse(horse, id);
        case Strictness::Generated:
            return attribute<na::Generated>(attributes) != 0;
        case Strictness::Any:
            return true;
    }
    return false;
}

// A dictionary entry for one place of a new horse's name; kNoNamePart only when no entry of
// the dictionary may stand there at all.
std::uint32_t randomNamePartAt(std::uint32_t horse, std::uint32_t position) {
    const std::uint32_t n = horseNameCount();
    if (n == 0) return kNoNamePart;
    const OwnerConditions c = ownerConditions(horse);
    // Drawing ids and dropping those that do not fit gives every fitting entry the same chance,
    // without a list of them. The limit ends the loop when few or none fit.
    for (std::uint32_t draw = 0; draw < kMaxPartDraws; ++draw) {
        const std::uint32_t i = randomBelow(n);
        if (partQualifies(horse, c, i, position, Strictness::Full)) return i;
    }
    // The draws found nothing: walk the dictionary from a random entry, less strictly each
    // round, so that a dictionary without a fitting entry still ends.
    const std::uint32_t start = randomBelow(n);
    for (Strictness s : {Strictness::Full, Strictness::HorseOnly, Strictness::Generated,
                         Strictness::Any}) {
        for (std::uint32_t k = 0; k < n; ++k) {
            // Wraps round the end, so each entry is seen once: with n = 5 and start = 3 the order
            // is 3, 4, 0, 1, 2.
            const std::uint32_t i = (start + k) % n;
            if (partQualifies(horse, c, i, position, s)) return i;
        }
    }
    return kNoNamePart;
}

// Horses outside the main and abroad tables are given no owner here, so horseOwner is not asked
// about them.
std::uint32_t ownerOf(std::uint32_t horse) {
    return isMainOrAbroadHorseId(horse) ? horseOwner(horse) : kNoOwner;
}

// Picks one of the owner's two crown names and puts it where that name belongs. Rule 0 takes the
// second name half of the time if there is one, rule 1 gives it to horses of sex 1, and rule 2 to
// horses not bred at the owner's home farm. Under another rule the first name is used.
void placeCrownName(std::uint32_t horse, HorseNamePair& pair) {
    const std::uint32_t owner = ownerOf(horse);
    std::uint32_t k = 0;
    switch (ownerCrownNameRule(owner)) {
        case 0:
            k = isHorseNameId(ownerCrownNameId(owner, 1)) && chancePercent(50) != 0 ? 1 : 0;
            break;
        case 1:
            k = horseSex(horse) == 1 ? 1 : 0;
            break;
        case 2: {
            // The club has no farm of its own in this test; its home is the player's farm.
            const std::uint32_t home = owner == kClubOwner ? kPlayerFarm : ownerFarm(owner);
            k = horseBreeder(horse) != home ? 1 : 0;
            break;
        }
        default:
            break;
    }
    // The id is stored even when it is no name; fillRandomNameParts then sees the place as empty
    // and fills it.
    const std::uint32_t id = ownerCrownNameId(owner, k);
    switch (ownerCrownNamePosition(owner, k)) {
        case 1:
            pair.first = static_cast<std::uint16_t>(id);
            break;
        case 2:
            pair.second = static_cast<std::uint16_t>(id);
            break;
        case 3:
            (randomBelow(2) == 0 ? pair.first : pair.second) = static_cast<std::uint16_t>(id);
            break;
        default:
            break;
    }
}

// Offers the horse a name part of its sire or dam for a place the crown name left open. The two
// parts of both parents give at most four candidates.
void placeParentNamePart(std::uint32_t horse, HorseNamePair& pair) {
    // 0 first, 1 second, 2 either.
    const std::uint32_t wanted = isHorseNameId(pair.first) ? 1 : isHorseNameId(pair.second) ? 0 : 2;
    const std::uint32_t ancestors[2] = {sireAncestor(horseSire(horse)),
                                        mareAncestor(horseDam(horse))};
    std::uint32_t candidates[4];
    std::uint32_t count = 0;
    for (std::uint32_t a : ancestors) {
        for (std::uint32_t part = 0; part < 2; ++part) {
            const std::uint32_t id = ancestorNameId(a, part);
            // Only dictionary entries that suit the horse's sex and coat get through. A part found
            // in both parents is listed twice and so is drawn twice as often.
            if (isPlayerMadeNameId(id) || !namePartFitsHorse(horse, id)) continue;
            if (wanted != 2 && !mayStandAt(id, wanted)) continue;
            candidates[count++] = id;
        }
    }
    if (count == 0) return;
    const std::uint32_t id = candidates[randomBelow(count)];
    std::uint32_t position = wanted;
    if (wanted == 2) {
        // With both places open, a part that may stand at only one of them goes there, and one
        // that may stand at both is placed at random.
        if (!mayStandAt(id, 0)) {
            position = 1;
        } else if (!mayStandAt(id, 1)) {
            position = 0;
        } else {
            position = randomBelow(2);
        }
    }
    (position == 0 ? pair.first : pair.second) = static_cast<std::uint16_t>(id);
}

// A place that already holds a valid name id is kept. A place can still be none afterwards, when
// no dictionary entry may stand there.
void fillRandomNameParts(std::uint32_t horse, HorseNamePair& pair) {
    if (!isHorseNameId(pair.first)) pair.first = static_cast<std::uint16_t>(randomNamePartAt(horse, 0));
    if (!isHorseNameId(pair.second)) pair.second = static_cast<std::uint16_t>(randomNamePartAt(horse, 1));
}

// The order matters: the crown name takes its place first, the parent's part goes into what is
// left, and the random parts fill the rest. With the parent's part first, the crown name could
// overwrite it.
void fillNameParts(std::uint32_t horse, HorseNamePair& pair, bool crownWish, bool parentWish) {
    if (crownWish) placeCrownName(horse, pair);
    if (parentWish) placeParentNamePart(horse, pair);
    fillRandomNameParts(horse, pair);
}

bool wantsCrownName(std::uint32_t horse) {
    if (!isMainOrAbroadHorseId(horse)) return false;
    const std::uint32_t owner = horseOwner(horse);
    // The player and the club skip the draw; other owners go on in 70 of 100 cases. In both cases
    // the owner's first crown name must have a position.
    if (owner != kPlayerOwner && owner != kClubOwner && chancePercent(70) == 0) return false;
    return ownerCrownNamePosition(owner, 0) != 0;
}

bool wantsParentNamePart(std::uint32_t horse) {
    if (!isMainOrAbroadHorseId(horse)) return false;
    // The draw comes before the ability test, so weak horses use up a random number too. Swapping
    // the two would change the sequence of later draws.
    return chancePercent(30) != 0 && horseAbility(horse) >= 45;
}

// The whole text of a pair, however long.
std::uint32_t fullNameText(const HorseNamePair& pair, char* text) {
    decodeNameToText(pair, text, kFullNameText);
    return static_cast<std::uint32_t>(std::strlen(text));
}

// Every pair of qualifying entries in turn, from a random start, until accept takes one; the
// composer's last resort when its random attempts are spent. Single parts come last.
template <class Accept>
bool searchNamePairs(std::uint32_t horse, Accept accept) {
    const std::uint32_t n = horseNameCount();
    if (n == 0) return false;
    const OwnerConditions c = ownerConditions(horse);
    const std::uint32_t start = randomBelow(n);
    for (Strictness s : {Strictness::Full, Strictness::HorseOnly, Strictness::Generated,
                         Strictness::Any}) {
        // The lists are built anew for each strictness and keep the order of the walk from start.
        // With 3 first and 4 second parts, accept sees up to 12 pairs and then the 3 first parts
        // alone, before the next, looser round begins.
        std::vector<std::uint32_t> firsts;
        std::vector<std::uint32_t> seconds;
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint32_t i = (start + k) % n;
            if (partQualifies(horse, c, i, 0, s)) firsts.push_back(i);
            if (partQualifies(horse, c, i, 1, s)) seconds.push_back(i);
        }
        for (std::uint32_t a : firsts) {
            for (std::uint32_t b : seconds) {
                HorseNamePair pair;
                pair.first = static_cast<std::uint16_t>(a);
                pair.second = static_cast<std::uint16_t>(b);
                if (accept(pair)) return true;
            }
        }
        for (std::uint32_t a : firsts) {
            HorseNamePair pair;
            pair.first = static_cast<std::uint16_t>(a);
            if (accept(pair)) return true;
        }
    }
    return false;
}

// --- Attributes and ready-made names -------------------------------------------------------

std::uint32_t attributeBlockBytes() { return 2 * horseNameCount() + 4 * kReadyMadeNames; }

// The block holds two bytes of attributes per dictionary entry, then four bytes per ready-made
// name. A block too small for the present dictionary count is treated as absent.
const std::uint8_t* attributeTable() {
    if (!horseNameAttributeBlock.isAllocated() ||
        horseNameAttributeBlock.size() < attributeBlockBytes()) {
        return nullptr;
    }
    return horseNameAttributeBlock.data();
}

// Tells a filled table from one that is merely allocated: it turns true only after a checked image
// has been copied in.
bool attributesLoaded = false;

}  // namespace

// --- Kana code -------------------------------------------------------------------------------

std::uint8_t kanaCodeOf(std::uint32_t character) {
    // The offset in each run plus the run's first code: 0x8341 gives 2, 0x8381 gives 65 and the
    // digit 0x8250 gives 88. A character outside the runs gives 0, which also ends a coded name,
    // so it must not be stored as a code.
    if (character >= kFirstKana && character <= kLastLowKana) {
        return static_cast<std::uint8_t>(character - kFirstKana + 1);
    }
    if (character >= kFirstHighKana && character <= kLastKana) {
        return static_cast<std::uint8_t>(character - kFirstHighKana + 64);
    }
    if (character >= kFirstDigit && character <= kLastDigit) {
        return static_cast<std::uint8_t>(character - kFirstDigit + 87);
    }
    if (character == kLongVowel) return kLongVowelCode;
    return 0;
}

// The inverse of kanaCodeOf for the codes that function gives. Anything else, the code for unknown
// characters included, becomes the first kana, so such a character does not survive coding and
// decoding.
std::uint32_t characterOfKanaCode(std::uint8_t code) {
    if (code >= 1 && code <= 63) return kFirstKana + code - 1;
    if (code >= 64 && code <= 86) return kFirstHighKana + code - 64;
    if (code >= 87 && code <= 96) return kFirstDigit + code - 87;
    if (code == kLongVowelCode) return kLongVowel;
    return kFirstKana;
}

// Returns the number of codes, without the terminator, for which one byte of the capacity is kept.
// Two katakana followed by an ASCII letter are 5 bytes of text and give 3 codes, the last one the
// unknown code.
std::uint32_t encodeKatakanaName(const char* text, std::uint8_t* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return 0;
    std::uint32_t n = 0;
    std::size_t at = 0;
    while (text != nullptr && text[at] != '\0' && n + 1 < capacity) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        std::uint8_t code = kUnknownCode;
        // A lead byte right before the end of the text is treated as a single byte; stepping over
        // two would jump past the terminator.
        if (isShiftJisLeadByte(lead) && text[at + 1] != '\0') {
            const std::uint32_t character = lead * 256u + static_cast<std::uint8_t>(text[at + 1]);
            const std::uint8_t known = kanaCodeOf(character);
            if (known != 0) code = known;
            at += 2;
        } else {
            at += 1;
        }
        out[n++] = code;
    }
    out[n] = 0;
    return n;
}

char* decodeKatakanaName(const std::uint8_t* code, char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return out;
    std::size_t used = 0;
    // Both bytes of a character and the terminator must still fit, so no character is cut in half.
    // A capacity of 6 takes two characters and leaves a byte unused.
    for (std::size_t i = 0; code != nullptr && code[i] != 0 && used + 2 < capacity; ++i) {
        const std::uint32_t character = characterOfKanaCode(code[i]);
        out[used++] = static_cast<char>(character >> 8);
        out[used++] = static_cast<char>(character & 0xFF);
    }
    out[used] = '\0';
    return out;
}

// --- Dictionary --------------------------------------------------------------------------------

std::uint32_t horseNameCount() { return dictionaryCount; }
// Name ids are kept in 16 bits, and so is the count.
void setHorseNameCount(std::uint32_t count) { dictionaryCount = count & 0xFFFFu; }
void setHorseNameOffsets(MemoryBlock* block) { offsetBlock = block; }
void setHorseNamePool(MemoryBlock* block) { poolBlock = block; }

namespace {

bool readDictionaryImage(const char* name, DictionaryImage& image) {
    DataFile file;
    return file.openFileForRead(name) && readDictionaryImage(file, image);
}

// Sizes the two blocks for the image, hands them over and fills them.
bool installDictionary(const DictionaryImage& image) {
    // The old blocks go before the new ones are asked for. After a failed allocation the pool is
    // not there, and copyNamePart gives empty dictionary parts.
    HorseNameOffsetMem.free();
    HorseNameMem.free();
    if (HorseNameOffsetMem.allocate(static_cast<std::uint32_t>(image.offsets.size())) != 1 ||
        HorseNameMem.allocate(image.poolSize) != 1) {
        return false;
    }
    setHorseNameCount(image.count);
    setHorseNameOffsets(&HorseNameOffsetMem);
    setHorseNamePool(&HorseNameMem);
    std::memcpy(HorseNameOffsetMem.data(), image.offsets.data(), image.offsets.size());
    if (image.poolSize > 0) std::memcpy(HorseNameMem.data(), image.pool.data(), image.poolSize);
    return true;
}

}  // namespace

// Fills blocks that someone else has sized: the count must already be set and equal the file's,
// and the blocks may be larger than needed but not smaller. setUpHorseNameDictionary instead takes
// count and sizes from the file.
bool readHorseNameDictionary(const char* name) {
    DictionaryImage image;
    if (!readDictionaryImage(name, image) || image.count != dictionaryCount) return false;
    if (offsetBlock == nullptr || poolBlock == nullptr || !offsetBlock->isAllocated() ||
        !poolBlock->isAllocated() || offsetBlock->size() < image.offsets.size() ||
        poolBlock->size() < image.poolSize) {
        return false;
    }
    std::memcpy(offsetBlock->data(), image.offsets.data(), image.offsets.size());
    if (image.poolSize > 0) std::memcpy(poolBlock->data(), image.pool.data(), image.poolSize);
    return true;
}

void loadHorseNameDictionary() {
    DataFile probe;
    // A file that cannot be opened is passed over and the dictionary stays as it is. One that
    // opens but cannot be used, or has another count than the one set, is fatal.
    if (!probe.openFileForRead("HRNAME.QVL")) return;
    probe.closeDataFile();
    if (!readHorseNameDictionary("HRNAME.QVL")) fatalFileError("HRNAME.QVL", FileFault::Damaged);
}

bool setUpHorseNameDictionary(const char* name) {
    DictionaryImage image;
    return readDictionaryImage(name, image) && installDictionary(image);
}

bool setUpHorseNameDictionaryFrom(DataFile& file) {
    DictionaryImage image;
    return readDictionaryImage(file, image) && installDictionary(image);
}

bool isDictionaryNameId(std::uint32_t id) { return idBits(id) < dictionaryCount; }
// The crown names of player and club and the player's own horse names are taken as one run of ids,
// which ends with the last user slot.
bool isPlayerMadeNameId(std::uint32_t id) {
    id = idBits(id);
    return id >= kPlayerCrownNameId && id < kFirstUserNameId + kUserNameSlots;
}
bool isHorseNameId(std::uint32_t id) { return isDictionaryNameId(id) || isPlayerMadeNameId(id); }
bool isNameIdOrNone(std::uint32_t id) { return isHorseNameId(id) || idBits(id) == kNoNamePart; }

// Gets the codes of one part from the place its id points to: the pool, a crown name text or a
// user slot. Any other id, none included, gives an empty part and 0. The part is collected in full
// first and cut to the capacity at the end.
std::uint32_t copyNamePart(std::uint32_t id, std::uint8_t* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return 0;
    out[0] = 0;
    id = idBits(id);
    std::uint8_t part[kFullNameCodes] = {};
    std::uint32_t n = 0;
    if (isDictionaryNameId(id)) {
        const std::uint32_t from = dictionaryOffset(id);
        const std::uint32_t to = dictionaryOffset(id + 1);
        // Offsets that run backwards or past the pool leave the part empty instead of reading
        // outside the block.
        if (poolBlock != nullptr && poolBlock->isAllocated() && to >= from &&
            to <= poolBlock->size()) {
            for (std::uint32_t at = from; at < to && n < kMaxNamePartCodes; ++at) {
                const std::uint8_t code = poolBlock->data()[at];
                if (code == 0) break;
                part[n++] = code;
            }
        }
    } else if (id == kPlayerCrownNameId || id == kPlayerCrownNameId + 1) {
        n = encodeKatakanaName(playerCrownName(id - kPlayerCrownNameId), part, sizeof part);
    } else if (id == kClubCrownNameId || id == kClubCrownNameId + 1) {
        n = encodeKatakanaName(clubCrownName(id - kClubCrownNameId), part, sizeof part);
    } else if (id >= kFirstUserNameId && id < kFirstUserNameId + kUserNameSlots) {
        n = copyUserHorseName(id - kFirstUserNameId, part);
    }
    // One byte is kept for the terminator: a part of 9 codes with a capacity of 6 gives 5 codes
    // and returns 5.
    const std::uint32_t kept = std::min<std::uint32_t>(n, static_cast<std::uint32_t>(capacity - 1));
    std::memcpy(out, part, kept);
    out[kept] = 0;
    return kept;
}

std::uint32_t joinNamePair(std::uint32_t first, std::uint32_t second, std::uint8_t* out,
                           std::size_t capacity) {
    if (out == nullptr || capacity == 0) return 0;
    const std::uint32_t n = copyNamePart(first, out, capacity);
    // The second part starts on the first one's terminator, so parts of 3 and 4 codes return 7.
    // The first never fills the whole capacity, so at least one byte is left for the new
    // terminator.
    return n + copyNamePart(second, out + n, capacity - n);
}

char* decodeNameToText(std::uint32_t first, std::uint32_t second, char* out, std::size_t capacity) {
    std::uint8_t code[kFullNameCodes];
    joinNamePair(first, second, code, sizeof code);
    return decodeKatakanaName(code, out, capacity);
}

char* namePartText(std::uint32_t id, char* out, std::size_t capacity) {
    // Room for a dictionary part; a longer crown name is cut to kMaxNamePartCodes here, while
    // decodeNameToText has room for more.
    std::uint8_t code[kMaxNamePartCodes + 1];
    copyNamePart(id, code, sizeof code);
    return decodeKatakanaName(code, out, capacity);
}

// --- The player's own names --------------------------------------------------------------------

std::uint32_t registerUserHorseName(const char* text) {
    // One byte more than a slot, so a name that fills the slot can be coded in full before its
    // terminator is dropped. Longer names lose the rest.
    std::uint8_t code[kUserNameBytes + 1];
    if (encodeKatakanaName(text, code, sizeof code) == 0) return kNoNamePart;
    for (std::uint32_t slot = 0; slot < kUserNameSlots; ++slot) {
        std::uint8_t* at = userSlot(slot);
        if (at == nullptr) return kNoNamePart;
        // A first code of 0 marks a free slot. Equal names are not looked for, so registering a
        // text twice uses two slots.
        if (at[0] != 0) continue;
        // Nine codes fill the slot without a terminator.
        std::memcpy(at, code, kUserNameBytes);
        return kFirstUserNameId + slot;
    }
    return kNoNamePart;
}

// Ids outside the user slots, such as crown names or dictionary entries, are ignored, so any part
// of a horse's name can be passed. Pairs that still hold the id read an empty part until the slot
// is given to another name.
void releaseUserHorseName(std::uint32_t id) {
    id = idBits(id);
    if (id < kFirstUserNameId || id >= kFirstUserNameId + kUserNameSlots) return;
    std::uint8_t* at = userSlot(id - kFirstUserNameId);
    if (at != nullptr) at[0] = 0;
}

void clearUserHorseNames() {
    // Every byte, not just each name's first: the block is saved whole, and a new game must not
    // carry the names of the game played before in its save.
    for (std::uint32_t slot = 0; slot < kUserNameSlots; ++slot) {
        std::uint8_t* at = userSlot(slot);
        if (at != nullptr) std::memset(at, 0, kUserNameBytes);
    }
}

// The buffer needs kUserNameBytes + 1 bytes, because a full slot has no terminator and one is
// added here.
std::uint32_t copyUserHorseName(std::uint32_t slot, std::uint8_t* out) {
    const std::uint8_t* at = userSlot(slot);
    std::uint32_t n = 0;
    while (at != nullptr && n < kUserNameBytes && at[n] != 0) {
        out[n] = at[n];
        ++n;
    }
    out[n] = 0;
    return n;
}

bool isUserHorseNameSlotUsed(std::uint32_t slot) {
    // The range is tested first because userSlot would answer for the last slot instead.
    const std::uint8_t* at = slot < kUserNameSlots ? userSlot(slot) : nullptr;
    return at != nullptr && at[0] != 0;
}

// There are 31 indexes, 0 to 30. buildUsedNameIndex walks upwards until this test fails, so it
// also bounds that loop.
bool isValidMemorialIndex(std::uint32_t index) { return idBits(index) <= 30; }
bool isValidNationalRecordIndex(std::uint32_t index) { return idBits(index) < 275; }

// --- Attributes --------------------------------------------------------------------------------

bool allocateNameAttributes() {
    // The size follows from the dictionary count, so the dictionary must be set up first. A block
    // of the right size is kept with its contents; any other is freed and replaced, and then
    // counts as not loaded.
    const std::uint32_t bytes = attributeBlockBytes();
    if (horseNameAttributeBlock.isAllocated()) {
        if (horseNameAttributeBlock.size() == bytes) return true;
        horseNameAttributeBlock.free();
    }
    attributesLoaded = false;
    return horseNameAttributeBlock.allocate(bytes) == 1;
}

bool loadHorseNameAttributes(const char* name, FileFault* fault) {
    // Cleared before the file is opened, so after any failure the table counts as not loaded, even
    // if the block still holds older data.
    attributesLoaded = false;
    DataFile file;
    if (!file.openFileForRead(name)) {
        if (fault != nullptr) *fault = FileFault::Missing;
        return false;
    }
    return loadHorseNameAttributesFrom(file, fault);
}

bool loadHorseNameAttributesFrom(DataFile& file, FileFault* fault) {
    attributesLoaded = false;
    // Stays WrongSize for a file of another length or an incomplete read. Once the image is
    // complete the fault becomes Damaged, which also covers a failed allocation.
    FileFault found = FileFault::WrongSize;
    const std::uint32_t bytes = attributeBlockBytes();
    std::vector<std::uint8_t> image(bytes);
    if (file.dataFileSize() == static_cast<std::int64_t>(bytes) &&
        file.readDataFileAt(0, image.data(), bytes) == bytes) {
        // The parts of the ready-made names are entries of the dictionary, or none.
        found = FileFault::Damaged;
        bool named = true;
        // The ready-made names follow the attribute words as pairs of 16-bit ids, so there are two
        // ids to check for each.
        const std::uint8_t* parts = image.data() + 2 * static_cast<std::size_t>(horseNameCount());
        for (std::uint32_t i = 0; i < 2 * kReadyMadeNames && named; ++i) {
            const std::uint32_t part = loadLittle<std::uint16_t>(parts + 2 * i);
            named = isDictionaryNameId(part) || part == kNoNamePart;
        }
        if (named && allocateNameAttributes()) {
            std::memcpy(horseNameAttributeBlock.data(), image.data(), bytes);
            attributesLoaded = true;
            return true;
        }
    }
    if (fault != nullptr) *fault = found;
    return false;
}

void freeNameAttributes() {
    horseNameAttributeBlock.free();
    attributesLoaded = false;
}

bool areNameAttributesLoaded() { return attributesLoaded && attributeTable() != nullptr; }

// Gives 0, no attribute set, for names that are not in the dictionary and while the table is not
// loaded. Such a part may stand at neither place and suits no horse.
std::uint32_t nameAttributes(std::uint32_t id) {
    const std::uint8_t* table = attributeTable();
    if (!attributesLoaded || table == nullptr || !isDictionaryNameId(id)) return 0;
    return loadLittle<std::uint16_t>(table + 2 * static_cast<std::size_t>(idBits(id)));
}

// --- The index of used names ---------------------------------------------------------------------

std::uint32_t nameKey(const std::uint8_t* code) {
    // The sum of the codes in the upper half, the lower half 0: codes 1, 5 and 10 give 16 and the
    // key 0x00100000. Names with the same codes in another order share a key, so a match must
    // still be compared code by code.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; code != nullptr && code[i] != 0; ++i) sum += code[i];
    return (sum & 0xFFFFu) << 16;
}

void clearUsedNameIndex() {
    // Only the counts are reset; the bytes in TempMem stay and are written over by the next names.
    indexedCount = 0;
    newCount = 0;
    indexSorted = false;
}

void addUsedNameCode(const std::uint8_t* code) {
    std::uint8_t* area = indexArea();
    if (area == nullptr || indexedCount >= kMaxIndexedNames) return;
    std::uint8_t* slot = indexedName(area, indexedCount);
    storeIndexCode(slot, code);
    // The key is taken from the stored, possibly cut name, as isNameUsed takes its own. The name's
    // place goes into the lower half: code sum 16 at place 4 gives 0x00100004.
    indexKeys(area)[indexedCount] = nameKey(slot) + indexedCount;
    ++indexedCount;
    indexSorted = false;
}

void addUsedName(const char* text) {
    std::uint8_t code[kIndexNameBytes];
    encodeKatakanaName(text, code, sizeof code);
    addUsedNameCode(code);
}

void sortUsedNameIndex() {
    std::uint8_t* area = indexArea();
    if (area == nullptr) return;
    // Smallest key first. Each key carries its name's place in its low half, so no two are
    // equal and any sort gives the one order (a stable one included).
    std::uint32_t* keys = indexKeys(area);
    // Only the keys move. The names stay in their slots, where the lower half of each key still
    // finds them.
    std::sort(keys, keys + indexedCount);
    indexSorted = true;
}

std::uint32_t usedNameCount() { return indexedCount; }
std::uint32_t newNameCount() { return newCount; }

// Starts a naming pass. Each call reads the attribute file anew and ends the program's start of
// the pass with a fatal error if that fails. Then the names of horses, ancestors, notable
// offspring, blood lines, featured horses, memorials and record holders go into one index. A name
// found in several sources is stored several times, which does not change the answers.
void buildUsedNameIndex() {
    FileFault fault = FileFault::Damaged;
    if (!loadHorseNameAttributes("HNATTR.QVL", &fault)) fatalFileError("HNATTR.QVL", fault);
    clearUsedNameIndex();
    std::uint8_t code[kFullNameCodes];
    for (std::uint32_t horse = 0; horse < kHorseIdCount; ++horse) {
        if (isHorseAtStud(horse) != 0 || isHorseRetired(horse) != 0) continue;
        joinNamePair(horseNameId(horse, 0), horseNameId(horse, 1), code, sizeof code);
        addUsedNameCode(code);
    }
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (ancestorNameId(a, 0) == kNoNamePart) continue;
        joinNamePair(ancestorNameId(a, 0), ancestorNameId(a, 1), code, sizeof code);
        addUsedNameCode(code);
    }
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s)) continue;
        joinNamePair(sireNotableOffspringNameId(s, 0), sireNotableOffspringNameId(s, 1), code,
                     sizeof code);
        // A sire without such an offspring joins to an empty code and takes up no place.
        if (code[0] != 0) addUsedNameCode(code);
    }
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        if (isBloodLineInUse(l)) addUsedNameCode(bloodLineCodedName(l));
    }
    for (std::uint32_t k = 0; k < 2; ++k) addUsedName(featuredHorseName(k));
    for (std::uint32_t m = 0; isValidMemorialIndex(m); ++m) {
        if (isMemorialSlotUsed(m)) addUsedName(memorialHorseName(m));
    }
    for (std::uint32_t r = 0; isValidNationalRecordIndex(r); ++r) {
        const char* holder = nationalRecordHolderName(r);
        if (holder != nullptr && holder[0] != '\0') addUsedName(holder);
    }
    // Must come after the last name, as each addition marks the index as unsorted again.
    sortUsedNameIndex();
}

bool isNameUsed(const char* text) {
    std::uint8_t* area = indexArea();
    if (area == nullptr) return false;
    std::uint8_t code[kIndexNameBytes];
    encodeKatakanaName(text, code, sizeof code);
    // The lower half is 0, so this is not above any key with the same sum: for sum 16 the search
    // for 0x00100000 stops at the first key of that group, whatever place it carries.
    const std::uint32_t sum = nameKey(code);
    const std::uint32_t* keys = indexKeys(area);
    // Only names of the same code sum are compared; the sorted keys are searched for the
    // first of them instead of walking from the start.
    std::uint32_t i = indexSorted
                          ? static_cast<std::uint32_t>(
                                std::lower_bound(keys, keys + indexedCount, sum) - keys)
                          : 0;
    for (; i < indexedCount; ++i) {
        const std::uint32_t high = keys[i] & 0xFFFF0000u;
        // In sorted order no later key can have the wanted sum. An unsorted index has to be walked
        // to its end.
        if (indexSorted && high > sum) break;
        if (high == sum && sameCode(indexedName(area, keys[i] & 0xFFFFu), code)) return true;
    }
    // The names given in the pass are not in order.
    const std::uint32_t* added = newKeys(area);
    for (std::uint32_t j = 0; j < newCount; ++j) {
        // These keys carry no place: key j belongs to name j, so the whole key can be compared
        // with the sum.
        if (added[j] == sum && sameCode(newName(area, j), code)) return true;
    }
    return false;
}

// Records a name given during the pass. It goes into a list of its own, so the sorted index stays
// in order and need not be sorted again after each horse. Beyond kMaxNewNames nothing more is
// recorded.
void addNewName(const char* text) {
    std::uint8_t* area = indexArea();
    if (area == nullptr || newCount >= kMaxNewNames) return;
    std::uint8_t code[kIndexNameBytes];
    encodeKatakanaName(text, code, sizeof code);
    std::uint8_t* slot = newName(area, newCount);
    storeIndexCode(slot, code);
    newKeys(area)[newCount] = nameKey(slot);
    ++newCount;
}

// --- Naming --------------------------------------------------------------------------------------

bool namePartFitsHorse(std::uint32_t horse, std::uint32_t id) {
    // A part must be in the dictionary, be open to generated names, and suit both the horse's sex
    // and its coat. Player-made names fail the first test.
    if (!isDictionaryNameId(id)) return false;
    const std::uint32_t attributes = nameAttributes(id);
    if (attribute<na::Generated>(attributes) == 0) return false;
    if ((horseSex(horse) == 1 ? attribute<na::Filly>(attributes) : attribute<na::Colt>(attributes)) == 0) {
        return false;
    }
    // The eight coat codes share three attributes: 0 and 1 use GreyCoat, 2, 6 and 7 BayCoat, 3 to
    // 5 DarkCoat. No part suits a horse with any other code.
    switch (horseCoatColour(horse)) {
        case 0:
        case 1:
            return attribute<na::GreyCoat>(attributes) != 0;
        case 2:
        case 6:
        case 7:
            return attribute<na::BayCoat>(attributes) != 0;
        case 3:
        case 4:
        case 5:
            return attribute<na::DarkCoat>(attributes) != 0;
        default:
            return false;
    }
}

bool namePartFitsOwner(std::uint32_t horse, std::uint32_t id) {
    return fitsOwner(ownerConditions(horse), nameAttributes(id));
}

bool mayStandAt(std::uint32_t id, std::uint32_t position) {
    if (!isDictionaryNameId(id)) return false;
    const std::uint32_t attributes = nameAttributes(id);
    // Position 0 is the front of the name; any other value asks about the second place.
    return position == 0 ? attribute<na::First>(attributes) != 0 : attribute<na::Second>(attributes) != 0;
}

std::uint32_t nameLengthLimit(std::uint32_t horse) {
    return isAbroadHorseId(horse) || isOceaniaHorseId(horse) ? kAbroadNameLimit : kHomeNameLimit;
}

// The limit counts bytes of text, two for each character, so a name of 9 kana has length 18. An
// empty name never fits.
bool nameFits(const HorseNamePair& pair, std::uint32_t limit) {
    char text[kFullNameText];
    const std::uint32_t length = fullNameText(pair, text);
    return length > 0 && length <= limit && isNameUsed(text) == 0;
}

void composeRandomName(std::uint32_t horse, HorseNamePair* out) {
    if (out == nullptr) return;
    // A strong horse may get a ready-made name; only when that gives none is a name put together
    // from parts.
    if (pickReadyMadeName(horse, out)) return;
    const std::uint32_t limit = nameLengthLimit(horse);
    // Both wishes are drawn once, before the loop. The crown name is tried in every attempt, the
    // parent's part only in the first.
    const bool crownWish = wantsCrownName(horse);
    bool parentWish = wantsParentNamePart(horse);
    for (std::uint32_t attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        HorseNamePair pair;
        fillNameParts(horse, pair, crownWish, parentWish);
        parentWish = false;
        if (nameFits(pair, limit)) {
            *out = pair;
            return;
        }
    }
    // Every random attempt met a taken or too long name: take the first free pair of the
    // dictionary instead of drawing for ever.
    *out = HorseNamePair{};
    // This search leaves crown and parent parts out. If it finds nothing either, the caller gets
    // the empty pair set above.
    searchNamePairs(horse, [&](const HorseNamePair& pair) {
        if (!nameFits(pair, limit)) return false;
        *out = pair;
        return true;
    });
}

// The text is input and output: it comes in holding the crown text, which may be empty, and goes
// out holding the whole suggested name. It stays unchanged when no free name is found.
void suggestHorseName(std::uint32_t horse, char* text, std::size_t capacity,
                      std::uint32_t crownPosition) {
    if (text == nullptr || capacity == 0) return;
    char crown[kFullNameText];
    // A copy is needed because accept writes the result over the text the crown came from.
    copyStringLimited(crown, text, static_cast<std::uint32_t>(std::min(capacity, sizeof crown) - 1));
    // The result must fit the caller's buffer as well as the home limit, so a small buffer allows
    // only shorter names.
    const std::uint32_t limit = std::min<std::uint32_t>(kHomeNameLimit,
                                                        static_cast<std::uint32_t>(capacity - 1));
    // The candidate of a pair with the crown text put in place of one part.
    auto candidate = [&](const HorseNamePair& pair, bool crownFirst, char* out) {
        out[0] = '\0';
        if (crown[0] == '\0') {
            decodeNameToText(pair, out, kFullNameText);
        } else if (crownFirst) {
            copyString(out, crown);
            // The crown stands in for the pair's first part, and only the second is appended,
            // within the room left in the buffer.
            namePartText(pair.second, out + std::strlen(out), kFullNameText - std::strlen(out));
        } else {
            namePartText(pair.first, out, kFullNameText);
            copyStringLimited(out + std::strlen(out), crown,
                              static_cast<std::uint32_t>(kFullNameText - 1 - std::strlen(out)));
        }
    };
    auto accept = [&](const char* name) {
        const std::size_t length = std::strlen(name);
        if (length == 0 || length > limit || isNameUsed(name) != 0) return false;
        copyStringLimited(text, name, static_cast<std::uint32_t>(capacity - 1));
        return true;
    };
    bool parentWish = wantsParentNamePart(horse);
    char name[kFullNameText];
    for (std::uint32_t attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        HorseNamePair pair;
        // No crown name is wished for here, as the crown comes as text from the caller. Both parts
        // are still filled, though one of them is dropped when there is a crown text.
        fillNameParts(horse, pair, false, parentWish);
        parentWish = false;
        // 1 puts the crown in front, 3 draws the side anew in each attempt, and other values put
        // it behind.
        const bool crownFirst = crownPosition == 1 || (crownPosition == 3 && chancePercent(50) != 0);
        candidate(pair, crownFirst, name);
        if (accept(name)) return;
    }
    // Random attempts spent: the first free candidate of the dictionary, else the text stays.
    searchNamePairs(horse, [&](const HorseNamePair& pair) {
        // Position 3 means in front here, so the side does not change from one pair to the next.
        candidate(pair, crownPosition == 1 || crownPosition == 3, name);
        return accept(name);
    });
}

// Ready-made names go to main horses from an ability of 73 and abroad horses from 75. For other
// horses the answer is false and the pair is not touched.
bool pickReadyMadeName(std::uint32_t horse, HorseNamePair* out) {
    if (out == nullptr) return false;
    std::uint32_t kind = 0;
    std::uint32_t limit = kHomeNameLimit;
    if (isMainHorseId(horse) && horseAbility(horse) >= 73) {
        kind = 0;
    } else if (isAbroadHorseId(horse) && horseAbility(horse) >= 75) {
        kind = 2;
        limit = kAbroadNameLimit;
    } else {
        return false;
    }
    *out = HorseNamePair{};
    // The kinds come in twos, with sex 1 second: main horses use 0 and 1, abroad horses 2 and 3.
    if (horseSex(horse) == 1) ++kind;
    // The extra element is needed by the memmove below, which moves one element past the last name
    // as well.
    std::uint16_t list[kReadyMadeNamesPerKind + 1];
    std::uint32_t count = listFreeReservedNames(kind, list);
    while (count > 0) {
        const std::uint32_t r = randomBelow(count);
        const std::uint32_t i = list[r];
        HorseNamePair pair;
        readyMadeNamePair(i, &pair);
        char text[kFullNameText];
        const std::uint32_t length = fullNameText(pair, text);
        setReservedNameUsed(i, 1);
        if (length > 0 && length <= limit && isNameUsed(text) == 0) {
            *out = pair;
            return true;
        }
        // Too long or taken: flagged all the same, and never offered again.
        std::memmove(list + r, list + r + 1, (count - r) * sizeof list[0]);
        // With 7, 9, 12 in the list and 9 refused, 7 and 12 remain. The list shrinks by one each
        // round, so the loop ends when none is left.
        --count;
    }
    return false;
}

const char* readyMadeNameText(std::uint32_t i) {
    // 29 bytes hold 14 characters and the terminator; a longer name is cut at a whole character.
    // The text stays in the ring, and later calls use the same storage again.
    static TextRing<5, 29> ring;
    char* text = ring.next();
    HorseNamePair pair;
    readyMadeNamePair(i, &pair);
    return decodeNameToText(pair, text, ring.capacity);
}

void readyMadeNamePair(std::uint32_t i, HorseNamePair* out) {
    if (out == nullptr) return;
    *out = HorseNamePair{};
    const std::uint8_t* table = attributeTable();
    if (!attributesLoaded || table == nullptr || idBits(i) >= kReadyMadeNames) return;
    // The pairs begin after the attribute words: with 3000 dictionary entries, name 2 lies at 6000
    // + 8 = 6008. An index out of range leaves the pair at its default values.
    const std::uint8_t* at = table + 2 * static_cast<std::size_t>(horseNameCount()) + 4 * idBits(i);
    out->first = loadLittle<std::uint16_t>(at);
    out->second = loadLittle<std::uint16_t>(at + 2);
}

// Needs the attributes and the index of used names, so it belongs after buildUsedNameIndex. It
// only adds flags: a name already flagged is skipped and stays so even if no horse bears it any
// more.
void markUsedReadyMadeNames() {
    for (std::uint32_t i = 0; i < kReadyMadeNames; ++i) {
        if (isReservedNameUsed(i) != 0) continue;
        HorseNamePair pair;
        readyMadeNamePair(i, &pair);
        char text[kFullNameText];
        fullNameText(pair, text);
        if (isNameUsed(text) != 0) setReservedNameUsed(i, 1);
    }
}

}  // namespace qv
