/*
 * Puts a set of world files into the game's global tables and tests that world against the rules a
 * new game depends on. The file images are installed first, then the calendar if the context has
 * one; after that each check reads the same global tables through the game's own accessors. A
 * check answers true, or false with one sentence of detail, and its caller puts the check's name
 * in front. Order matters in two places: running a single check by name works on whatever was
 * installed before, and later checks follow links and indices that earlier ones have already
 * proved to be in range.
 */
#include "tools/kit/WorldChecks.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "breeding/rules/FoalOffer.h"
#include "breeding/rules/MatingTests.h"
#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "game/rules/BreedingStockSurvey.h"
#include "game/rules/JockeyTurnover.h"
#include "game/rules/NewBreedingStock.h"
#include "game/rules/RacehorseRetirement.h"
#include "game/rules/RacingWorldRenewal.h"
#include "game/rules/Yearlings.h"
#include "game/world/GameState.h"
#include "platform/Cp932.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceEligibility.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyAllocation.h"
#include "race/rules/RunnerTable.h"
#include "stable/rules/Auctions.h"
#include "tools/kit/BreedingFiles.h"
#include "tools/kit/HorseTableWriters.h"
#include "tools/kit/PeopleWriters.h"
#include "tools/kit/WorldResults.h"
#include "tools/kit/WorldShape.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/ExtraJockeys.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/HumanNames.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace kit {

namespace {

using namespace plat::literals;

// Copies one file image into the table class that owns it. The file has to be in the map and
// fillTableFromImage has to accept its length. When it does not, the message gives the length
// found beside Table::blockSize, so a writer that is one record short shows up as plain numbers.
template <class Table>
bool install(const WorldFiles& files, const char* name, std::string& error) {
    using namespace qv;
    auto it = files.find(name);
    if (it == files.end()) {
        error = std::string("file sizes: ") + name + " is missing";
        return false;
    }
    // The block is allocated the first time only, so a second world can be installed in the same
    // process over the tables of the first.
    if (!Table::block().isAllocated()) Table::allocate();
    if (!fillTableFromImage<Table>(it->second.data(), it->second.size())) {
        error = std::string("file sizes: ") + name + " holds " + std::to_string(it->second.size()) +
                " bytes, " + std::to_string(Table::blockSize) + " expected";
        return false;
    }
    return true;
}

// Serves the blocks that are filled as plain bytes here: friends, secretaries and results. The
// caller passes the expected size, and a file of any other length is refused, whether it is
// shorter or longer.
bool installRaw(const WorldFiles& files, const char* name, qv::MemoryBlock& block, std::size_t size,
                std::string& error) {
    auto it = files.find(name);
    if (it == files.end() || it->second.size() != size) {
        error = std::string("file sizes: ") + name + " must hold " + std::to_string(size) + " bytes";
        return false;
    }
    if (!block.isAllocated()) block.allocate(static_cast<std::uint32_t>(size));
    // A block allocated earlier may be larger than the file but not smaller, because the copy
    // below writes size bytes from its start. Bytes of a larger block past that size keep their
    // old content.
    if (block.size() < size) return false;
    std::memcpy(block.data(), it->second.data(), size);
    return true;
}

}  // namespace

// The chain of installs stops at the first file that is refused, and the tables before it stay
// filled with the new world. After a false answer the global tables can therefore hold parts of
// two worlds, and checks should not be run on them.
bool installWorldFiles(const WorldFiles& files, const WorldCheckContext& context, std::string& error) {
    using namespace qv;
    if (!(install<BaseHorseTable>(files, "BHORSE.QVL", error) && install<HorseTable>(files, "HORSE.QVL", error) &&
          install<AbroadHorseTable>(files, "AHORSE.QVL", error) &&
          install<OceaniaHorseTable>(files, "OHORSE.QVL", error) &&
          install<PublicHorseTable>(files, "PHORSE.QVL", error) && install<SireTable>(files, "SIRE.QVL", error) &&
          install<MareTable>(files, "MARE.QVL", error) && install<PonyTable>(files, "PONY.QVL", error) &&
          install<AncestorTable>(files, "ANCESTOR.QVL", error) && install<BloodLineTable>(files, "BLDATA.QVL", error) &&
          install<JockeyTable>(files, "JCDATA.QVL", error) && install<ExtraJockeyTable>(files, "EJCDATA.QVL", error) &&
          install<OwnerTable>(files, "OWDATA.QVL", error) && install<TrainerTable>(files, "TRDATA.QVL", error) &&
          install<BreederTable>(files, "BRDATA.QVL", error) &&
          installRaw(files, "FRDATA.QVL", FriendMem, kFriendCount * kFriendRecordBytes, error) &&
          installRaw(files, "SCDATA.QVL", SecretaryMem, kSecretaryCount * kSecretaryRecordBytes, error) &&
          installRaw(files, "Result.QVL", ResultMem, kResultMemSize, error))) {
        return false;
    }
    // The name dictionaries come from images held in memory, so no files are needed for them.
    // Without inputs the dictionaries stay as they were, and the name checks then decode ids with
    // whatever was set up earlier in the process.
    if (context.inputs != nullptr) {
        DataFile horseNames;
        horseNames.openMemory(context.inputs->horseNameImage);
        setUpHorseNameDictionaryFrom(horseNames);
        DataFile people;
        people.openMemory(context.inputs->humanNameImage);
        setUpHumanNamesFrom(people);
    }
    if (!TempMem.isAllocated()) TempMem.allocate(kTempMemSize);
    if (context.races != nullptr && !loadCatalogueCalendar(*context.races)) {
        error = "race calendar: the tables of " + context.races->folder + " do not load";
        return false;
    }
    return true;
}

namespace {

// Raw little-endian words of a record.
std::uint32_t u32(const std::uint8_t* r, std::size_t at) { return qv::loadLittle<std::uint32_t>(r + at); }
// Both helpers widen to 32 bits, so a field can be masked, compared with 0xFFFF and printed with
// %u or %X without a cast.
std::uint32_t u16(const std::uint8_t* r, std::size_t at) { return qv::loadLittle<std::uint16_t>(r + at); }

// Formats a detail and answers false, so a check reads `return fail(detail, ...)`.
bool fail(std::string& detail, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The attribute sits on a separate declaration because GCC does not take it after the declarator
// of a definition. It makes the compiler compare each format with its arguments, counting detail
// as parameter 1, the format as 2 and the values from 3 on.
bool fail(std::string& detail, const char* format, ...) {
    // vsnprintf cuts a longer message at 399 characters and still ends it with a zero byte, so a
    // long name or list shortens the detail instead of running past the buffer.
    char buffer[400];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    detail = buffer;
    return false;
}

// Home and abroad records are free when isHorseAtStud is not 0. Oceania and local records are not
// asked for that mark; they count as live when their base index is valid. checkBaseRecords draws
// the same line when it decides which records must have given up their base record.
bool isLiveHorse(std::uint32_t h) {
    using namespace qv;
    if (isMainOrAbroadHorseId(h)) return isHorseAtStud(h) == 0;
    return isValidBaseHorse(horseBaseIndex(h));
}

// The range test comes first and short-circuits, so an id outside the table, such as kNoSire,
// answers false without a slot being looked up for it.
bool isSireLive(std::uint32_t s) { return qv::isValidSireId(s) && !qv::isSireSlotEmpty(s); }
bool isMareLive(std::uint32_t m) { return qv::isValidMareId(m) && !qv::isMareSlotEmpty(m); }

// Joins the two name parts into text in code page 932, the form in which names are compared and
// measured in bytes here. Messages have to pass it through plat::cp932ToUtf8 first. The second id
// may be kNoNamePart for a name of one part.
std::string nameText(std::uint32_t first, std::uint32_t second) {
    using namespace qv;
    char text[64];
    decodeNameToText(first, second, text, sizeof text);
    return text;
}

// --- Records and their layout ----------------------------------------------------------

template <class Table>
bool spareIs(const std::vector<std::uint8_t>& defaults, const char* file, std::string& detail) {
    // Tables hold one record more than their count, and record(count) is that spare. It is
    // compared with the same place in an image written from an empty list, so the image must hold
    // at least count + 1 records. The writer's own defaults thus serve as the definition of an
    // empty record.
    const std::uint8_t* spare = Table::record(Table::count);
    const std::uint8_t* expected = defaults.data() + static_cast<std::size_t>(Table::count) * Table::recordSize;
    if (std::memcmp(spare, expected, Table::recordSize) != 0) return fail(detail, "%s: the spare record is not the empty record", file);
    return true;
}

// Tests the layout in two steps: the spare record at the end of each table, then the bits that
// nothing may set in a new world. The first step calls each file writer with no entries to get its
// default image, so a changed default in a writer changes what is accepted here as well.
bool checkRecordLayout(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    if (!spareIs<BaseHorseTable>(baseHorseFileImage({}), "BHORSE.QVL", detail) ||
        !spareIs<HorseTable>(horseFileImage({}), "HORSE.QVL", detail) ||
        !spareIs<AbroadHorseTable>(abroadHorseFileImage({}), "AHORSE.QVL", detail) ||
        !spareIs<OceaniaHorseTable>(oceaniaHorseFileImage({}), "OHORSE.QVL", detail) ||
        !spareIs<PublicHorseTable>(publicHorseFileImage({}), "PHORSE.QVL", detail) ||
        !spareIs<SireTable>(sireFileImage({}), "SIRE.QVL", detail) ||
        !spareIs<MareTable>(mareFileImage({}), "MARE.QVL", detail) ||
        !spareIs<PonyTable>(ponyFileImage({}), "PONY.QVL", detail) ||
        !spareIs<AncestorTable>(ancestorFileImage({}), "ANCESTOR.QVL", detail) ||
        !spareIs<BloodLineTable>(bloodLineFileImage({}), "BLDATA.QVL", detail) ||
        !spareIs<JockeyTable>(jockeyFileImage({}), "JCDATA.QVL", detail) ||
        !spareIs<ExtraJockeyTable>(extraJockeyFileImage({}), "EJCDATA.QVL", detail) ||
        !spareIs<OwnerTable>(ownerFileImage({}), "OWDATA.QVL", detail) ||
        !spareIs<TrainerTable>(trainerFileImage({}), "TRDATA.QVL", detail) ||
        !spareIs<BreederTable>(breederFileImage({}), "BRDATA.QVL", detail)) {
        return false;
    }
    // Reserved bits stay zero.
    struct Reserved {
        const char* file;
        // Held as a pointer and read when the loop runs, so the row looks at the block as the
        // install step filled it.
        MemoryBlock* block;
        std::uint32_t records;
        std::uint32_t size;
        // Byte position of the word inside the record, not inside the file.
        std::uint32_t offset;
        std::uint32_t width;  // 8, 16 or 32
        // Bits that must be 0, counted inside the word. With 0xFF80 on a 16-bit word, bits 0 to 6
        // belong to the data and bits 7 to 15 have to stay clear.
        std::uint32_t mask;
    };
    // Each row names one word in every record of a table. For the AHORSE.QVL row, record 2 is
    // tested at byte 2 * 24 + 16 = 64, where the little-endian 16-bit word must have bits 10 to 15
    // clear. The record sizes and offsets are written out as numbers, so a change to a record's
    // layout has to be carried over here by hand.
    const Reserved reserved[] = {
        {"BHORSE.QVL", &BaseHorseMem, kBaseHorseCount, 10, 8, 16, 0xFF80},
        {"HORSE.QVL", &HorseMem, kMainHorseCount, 30, 18, 32, 0x40000000},
        {"HORSE.QVL", &HorseMem, kMainHorseCount, 30, 26, 8, 0xF8},  // race rights and bit 7
        {"AHORSE.QVL", &AbroadHorseMem, kAbroadHorseCount, 24, 16, 16, 0xFC00},
        {"OHORSE.QVL", &OceaniaHorseMem, kOceaniaHorseCount, 16, 6, 16, 0xFE00},
        {"OHORSE.QVL", &OceaniaHorseMem, kOceaniaHorseCount, 16, 15, 8, 0xFF},
        {"SIRE.QVL", &SireMem, kSireCount, 28, 22, 32, 0xFE200000},  // book full and bits 25-31
        {"PONY.QVL", &PonyMem, kPonyCount, 10, 6, 32, 0xFFF00000},
        {"ANCESTOR.QVL", &AncestorMem, kAncestorCount, 10, 8, 16, 0xFFC0},  // flag and number
        {"BLDATA.QVL", &BloodMem, kBloodLineCount, 28, 16, 32, 0xFFFC0000},
        {"JCDATA.QVL", &JockeyMem, kMainJockeyCount, 32, 24, 32, 0xF8000000},  // milestone and bits 28-31
        {"EJCDATA.QVL", &ExtraJockeyMem, kExtraJockeyCount, 22, 20, 16, 0xE007},  // present, friendship, 13-15
        {"TRDATA.QVL", &TrainerMem, kTrainerCount, 24, 16, 32, 0xC001FC00},  // trust and bits 30-31
        {"TRDATA.QVL", &TrainerMem, kTrainerCount, 24, 23, 8, 0xFF},
        {"OWDATA.QVL", &OwnerMem, kOwnerCount, 30, 16, 32, 0xFF01FC00},  // friendship and bits 24-31
        {"BRDATA.QVL", &BreederMem, kBreederCount, 16, 12, 32, 0xFC01FC00},  // rating and bits 26-31
        {"FRDATA.QVL", &FriendMem, kFriendCount, 6, 4, 16, 0xF800},  // story stage and bits 13-15
        {"SCDATA.QVL", &SecretaryMem, kSecretaryCount, 6, 4, 16, 0xF800},
    };
    for (const Reserved& r : reserved) {
        for (std::uint32_t i = 0; i < r.records; ++i) {
            const std::uint8_t* record = r.block->data() + static_cast<std::size_t>(i) * r.size;
            const std::uint32_t word = r.width == 32 ? u32(record, r.offset) : r.width == 16 ? u16(record, r.offset) : record[r.offset];
            if ((word & r.mask) != 0) {
                // The message shows the offending bits alone, word & mask, so legitimate data in
                // the same word does not confuse the reader.
                return fail(detail, "%s record %u: bits 0x%X at byte %u must be zero in a new world", r.file, i, word & r.mask, r.offset);
            }
        }
    }
    return true;
}

// The base table is shared by racehorses, stallions, broodmares and foals, and each record in use
// must have exactly one holder. Four passes register the holders, then a pass over the table looks
// from the other side for records in use that nobody claimed. That last pass is correct only after
// all four holder passes have run.
bool checkBaseRecords(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    std::vector<std::uint32_t> users(kBaseHorseCount, 0);
    // Remembers the first holder of each base record so that a second claim can name both.
    std::vector<std::string> who(kBaseHorseCount);
    // Registers one holder. The order of the tests matters: the range test must precede the use of
    // base as an index into users, and the count is raised before the ability is read, so a doubly
    // used record is reported as such. Ability 0 marks a free base record, which no holder may
    // point at.
    auto use = [&](std::uint32_t base, const std::string& holder) {
        if (base == kNoBaseHorse) return fail(detail, "%s has no base record", holder.c_str());
        if (!isValidBaseHorse(base)) return fail(detail, "%s points at base record %u", holder.c_str(), base);
        if (users[base]++ > 0) return fail(detail, "base record %u is used by %s and by %s", base, who[base].c_str(), holder.c_str());
        who[base] = holder;
        if (baseHorseAbility(base) == 0) return fail(detail, "%s points at the free base record %u", holder.c_str(), base);
        return true;
    };
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) {
        // A free racehorse record must have let go of its base index. If it kept one, the same
        // base record could be given to a newborn while the old record still named it.
        if (isMainOrAbroadHorseId(h) && isHorseAtStud(h) != 0) {
            if (horseBaseIndex(h) != kNoBaseHorse) return fail(detail, "free horse record %u keeps base record %u", h, horseBaseIndex(h));
            continue;
        }
        if (!use(horseBaseIndex(h), "horse " + std::to_string(h))) return false;
    }
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isSireSlotEmpty(s) && !use(sireBaseHorse(s), "stallion " + std::to_string(s))) return false;
    }
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        // Broodmare slots are not tested for emptiness as the stallion and foal slots are, because
        // a new world fills all of them; checkBroodmares states that rule on its own.
        if (!use(mareBaseIndex(m), "broodmare " + std::to_string(m))) return false;
    }
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (!isPonySlotEmpty(p) && !use(ponyBaseIndex(p), "foal " + std::to_string(p))) return false;
    }
    std::uint32_t free = 0;
    for (std::uint32_t b = 0; b < kBaseHorseCount; ++b) {
        if (users[b] == 0 && baseHorseAbility(b) != 0) return fail(detail, "base record %u is in use by nobody", b);
        // A free record has to be zero in every byte, not just in its ability, so nothing of a
        // former horse stays behind in it.
        if (users[b] == 0) {
            const std::uint8_t* r = baseHorseRecord(b);
            for (std::uint32_t k = 0; k < BaseHorseTable::recordSize; ++k) {
                if (r[k] != 0) return fail(detail, "free base record %u is not empty", b);
            }
            ++free;
        }
    }
    // Each newborn takes a base record of its own, so one whole crop has to fit into the free
    // ones. With a crop of 100, for instance, 100 free records pass and 99 are refused.
    if (free < wholeCrop()) return fail(detail, "%u free base records, the April foaling needs %u", free, wholeCrop());
    return true;
}

// --- Populations -----------------------------------------------------------------------

bool checkHomeRacehorses(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // The first index is the age itself, which is why the array has kRacehorseRetirementAge + 1
    // rows. The second is the sex, 0 for colts and 1 for fillies.
    std::uint32_t counts[kRacehorseRetirementAge + 1][2] = {};
    std::uint32_t foreignBred[2] = {};
    for (std::uint32_t h = 0; h < kMainHorseCount; ++h) {
        if (!isLiveHorse(h)) return fail(detail, "home horse %u is not in training: the table must be full", h);
        const std::uint32_t age = horseAge(h);
        // This test has to stay ahead of the counting below, since age is used directly as an
        // index into counts.
        if (age < kYearlingAge || age > kRacehorseRetirementAge) {
            return fail(detail, "home horse %u is %u years old, %u-%u expected", h, age, kYearlingAge,
                        kRacehorseRetirementAge);
        }
        if (isHorseRetired(h) != 0) return fail(detail, "home horse %u is already retired", h);
        ++counts[age][horseSex(h)];
        // Foreign-bred horses are counted in the youngest age group alone, by sex, for the
        // comparison with the December offer after the loop.
        if (age == kYearlingAge && isForeignBreeder(horseBreeder(h))) ++foreignBred[horseSex(h)];
        const std::uint32_t trainer = horseTrainer(h);
        // Ids below 80 are the trainers of the two home centres, as checkTrainers confirms by
        // their regions; owners below 38 are the home owners.
        if (trainer >= 80) return fail(detail, "home horse %u has trainer %u, not one of the centres", h, trainer);
        if (!isValidOwnerId(horseOwner(h)) || horseOwner(h) >= 38) return fail(detail, "home horse %u has owner %u", h, horseOwner(h));
        const std::uint32_t breeder = horseBreeder(h);
        if (!isValidBreederId(breeder) || breeder == kPlayerFarm) return fail(detail, "home horse %u has breeder %u", h, breeder);
        // The origin class repeats what the breeder's country says: 2 when the country code is not
        // 0, otherwise 0. A horse of a breeder with country code 3 must therefore carry class 2,
        // and one of a breeder with code 0 must carry class 0.
        if (horseOriginClass(h) != (breederCountryCode(breeder) != 0 ? 2u : 0u)) {
            return fail(detail, "home horse %u: origin class %u does not match its breeder %u", h, horseOriginClass(h), breeder);
        }
        // The resting farm has to lie below kPlayerFarm, so neither the player's farm nor a farm
        // numbered after it may take a home horse for its rest.
        if (!isValidBreederId(horseRestFarm(h)) || horseRestFarm(h) >= kPlayerFarm) {
            return fail(detail, "home horse %u rests at farm %u", h, horseRestFarm(h));
        }
    }
    // The expected numbers come from homeRacehorses, not from a list kept here. A change to that
    // rule therefore changes at once what a world file must contain, and the file has to be
    // generated again to pass.
    for (std::uint32_t a = kYearlingAge; a <= kRacehorseRetirementAge; ++a) {
        for (std::uint32_t s = 0; s < 2; ++s) {
            if (counts[a][s] != homeRacehorses(a, s)) {
                return fail(detail, "%u %s aged %u, the yearly rules keep %u", counts[a][s],
                            s == 0 ? "colts" : "fillies", a, homeRacehorses(a, s));
            }
        }
    }
    // offeredForeignFoals is a number per sex. If it were 10, the youngest group would need 10
    // foreign-bred colts and 10 foreign-bred fillies.
    const std::uint32_t offered = offeredForeignFoals();
    if (foreignBred[0] != offered || foreignBred[1] != offered) {
        return fail(detail, "%u/%u foreign-bred three-year-olds, the December offer leaves %u/%u", foreignBred[0],
                    foreignBred[1], offered, offered);
    }
    return true;
}

bool checkRacehorsesAbroad(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // The first index is the region group: 1 for the USA and 2 for Europe. Row 0 belongs to the
    // home country and is not compared, since the region test in the loop lets through regions 2
    // to 5 alone.
    std::uint32_t counts[3][kRacehorseRetirementAge + 1][2] = {};
    for (std::uint32_t h = kFirstAbroadHorseId; h < kFirstOceaniaHorseId; ++h) {
        if (!isLiveHorse(h)) return fail(detail, "abroad horse %u is not in training: the table must be full", h);
        const std::uint32_t age = horseAge(h);
        if (age < kYearlingAge || age > kRacehorseRetirementAge)
            return fail(detail, "abroad horse %u is %u years old", h, age);
        const std::uint32_t region = horseRegion(h);
        if (region < 2 || region > 5) return fail(detail, "abroad horse %u trains in region %u, 2-5 expected", h, region);
        ++counts[horseRegionGroup(h)][age][horseSex(h)];
        const std::uint32_t owner = horseOwner(h);
        // Horses abroad belong to owners 40 to 49. checkOwners ties the same foreign owners to
        // regions and to farms of their own area.
        if (owner < 40 || owner > 49) return fail(detail, "abroad horse %u has owner %u", h, owner);
        if (!isForeignBreeder(horseBreeder(h))) return fail(detail, "abroad horse %u was bred at farm %u", h, horseBreeder(h));
    }
    for (std::uint32_t g = 1; g <= 2; ++g) {
        for (std::uint32_t a = kYearlingAge; a <= kRacehorseRetirementAge; ++a) {
            for (std::uint32_t s = 0; s < 2; ++s) {
                if (counts[g][a][s] != abroadRacehorses(g, a, s)) {
                    return fail(detail, "%s: %u %s aged %u, %u expected", g == 1 ? "USA" : "Europe", counts[g][a][s],
                                s == 0 ? "colts" : "fillies", a, abroadRacehorses(g, a, s));
                }
            }
        }
    }
    return true;
}

bool checkOverseasAndLocal(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // Index 0 counts Australia and index 1 New Zealand; both must end above zero, but no exact
    // share is asked for.
    std::uint32_t regions[2] = {};
    for (std::uint32_t i = 0; i < kOceaniaHorseCount; ++i) {
        // Two numberings are in use: i is the place in the Oceania table and h the id among all
        // horses. oceaniaHorseRegion takes the first, while horseAge and horseGrowthType take the
        // second. The loop over the local horses below has the same pair.
        const std::uint32_t h = kFirstOceaniaHorseId + i;
        // The renewal comes at the retirement age exactly: an older horse would race on.
        const std::uint32_t age = horseAge(h);
        if (age < kOceaniaStartingAge || age >= kOceaniaRetirementAge) {
            return fail(detail, "Oceania horse %u is %u years old, %u-%u expected", h, age, kOceaniaStartingAge,
                        kOceaniaRetirementAge - 1);
        }
        if (horseGrowthType(h) != kOceaniaGrowthType) {
            return fail(detail, "Oceania horse %u has growth type %u, %u expected", h, horseGrowthType(h),
                        kOceaniaGrowthType);
        }
        const std::uint32_t region = oceaniaHorseRegion(i);
        if (region != kAustraliaRegion && region != kNewZealandRegion)
            return fail(detail, "Oceania horse %u races in region %u", h, region);
        ++regions[region == kAustraliaRegion ? 0 : 1];
    }
    if (regions[0] == 0 || regions[1] == 0) return fail(detail, "the Oceania horses need both Australia and New Zealand");
    std::uint32_t perTrack[kLocalTrackCount] = {};
    for (std::uint32_t i = 0; i < kPublicHorseCount; ++i) {
        const std::uint32_t h = kFirstPublicHorseId + i;
        const std::uint32_t region = publicHorseRegion(i);
        const std::uint32_t first = localStartingAge(region);
        const std::uint32_t retires = localRetirementAge(region);
        // A retirement age of 0 is the answer for a region without a local track. The test must
        // come before the counting below, where region - kFirstLocalRegion becomes an array index.
        if (retires == 0) return fail(detail, "local horse %u races in region %u, no local track", h, region);
        const std::uint32_t age = horseAge(h);
        // The upper bound is exclusive: with a starting age of 4 and a retirement age of 9, ages 4
        // to 8 pass and 9 is refused.
        if (age < first || age >= retires) {
            return fail(detail, "local horse %u of region %u is %u years old, %u-%u fits its track", h, region, age,
                        first, retires - 1);
        }
        ++perTrack[region - kFirstLocalRegion];
    }
    for (std::uint32_t t = 0; t < kLocalTrackCount; ++t) {
        if (perTrack[t] == 0) return fail(detail, "local track of region %u has no horses", kFirstLocalRegion + t);
    }
    return true;
}

bool checkFoals(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    std::uint32_t total = 0;
    // Counted by the region group of the breeder and by sex. The group follows the birthplace, not
    // the farm where the foal lives now.
    std::uint32_t byGroup[3][2] = {};
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p)) continue;
        ++total;
        // One crop exists at a time, a year younger than kYearlingAge. A foal of any other age
        // would have no place in the yearly move from the foal table to the racehorses.
        if (ponyAge(p) != kYearlingAge - 1) {
            return fail(detail, "foal %u is %u years old: only last April's crop (%u) exists", p, ponyAge(p),
                        kYearlingAge - 1);
        }
        const std::uint32_t breeder = ponyBreeder(p);
        if (!isValidBreederId(breeder) || breeder == kPlayerFarm) return fail(detail, "foal %u was born at farm %u", p, breeder);
        if (ponyCountry(p) != breederCountryCode(breeder)) return fail(detail, "foal %u: country %u, its breeder's is %u", p, ponyCountry(p), breederCountryCode(breeder));
        const std::uint32_t group = breederRegionGroup(breeder);
        ++byGroup[group][ponySex(p)];
        const std::uint32_t farm = ponyFarm(p);
        const std::uint32_t owner = ponyOwner(p);
        // Kinds 0 and 1 are breeding farms and kinds from 2 on are stallion stations, as
        // checkFarms sets out, so a foal may not live at a station or at the player's farm.
        if (!isValidBreederId(farm) || farm == kPlayerFarm || breederKind(farm) > 1) return fail(detail, "foal %u lives at farm %u", p, farm);
        if (owner == kPlayerOwner || owner == kClubOwner) return fail(detail, "foal %u belongs to owner %u", p, owner);
        if (group == 0) {
            if (isForeignBreeder(farm)) return fail(detail, "Japanese foal %u lives abroad", p);
            // An owner id that is not valid stands for a foal without an owner and is accepted.
            // The area rules apply to real owners only.
            if (isValidOwnerId(owner) && owner >= 38) return fail(detail, "Japanese foal %u belongs to foreign owner %u", p, owner);
        } else {
            if (breederRegionGroup(farm) != group) return fail(detail, "foreign foal %u lives at farm %u", p, farm);
            // Owner and foal must come from the same area, and the inequality of the two
            // conditions catches a mismatch either way. An owner of region 4 with a foal of group
            // 1 gives false != true and is refused; the same owner with a foal of group 2 gives
            // false != false and passes.
            if (isValidOwnerId(owner) && (owner < 40 || (ownerRegion(owner) == 2) != (group == 1))) {
                return fail(detail, "foreign foal %u belongs to owner %u of another area", p, owner);
            }
        }
        if (owner == kNoOfferOwner && ponyCountry(p) != 0)
            return fail(detail, "owner %u holds foreign foal %u", owner, p);
        if (ponyValue(p) < 1 || ponyValue(p) > 63) return fail(detail, "foal %u has value %u", p, ponyValue(p));
    }
    // The total is tested before the split by group and sex, so a crop of the wrong size is
    // reported as such and not as a shortage in the first group looked at.
    if (total != wholeCrop()) return fail(detail, "%u foals, one crop of %u expected", total, wholeCrop());
    for (std::uint32_t g = 0; g < 3; ++g) {
        const std::uint32_t wanted = cropFoalsOfSex(g);
        if (byGroup[g][0] != wanted || byGroup[g][1] != wanted) {
            return fail(detail, "region group %u bred %u colts and %u fillies, %u each expected", g, byGroup[g][0],
                        byGroup[g][1], wanted);
        }
    }
    return true;
}

bool checkBroodmares(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // Indexed by region group and then by age. The age range test in the loop keeps the index
    // inside the array, so it has to stay ahead of the increment.
    std::uint32_t byAge[3][kMareSlotFreedAge + 1] = {};
    std::uint32_t inFoal[3] = {};
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m)) return fail(detail, "broodmare slot %u is empty: empty slots are never used again", m);
        const std::uint32_t farm = mareFarm(m);
        if (!isValidBreederId(farm) || farm == kPlayerFarm || breederKind(farm) > 1) return fail(detail, "broodmare %u is at farm %u", m, farm);
        const std::uint32_t group = breederRegionGroup(farm);
        const std::uint32_t age = mareAge(m);
        if (age < youngestStudAge() || age > oldestBroodmareAge()) {
            return fail(detail, "broodmare %u is %u years old, %u-%u expected", m, age, youngestStudAge(),
                        oldestBroodmareAge());
        }
        ++byAge[group][age];
        const bool inService = age <= kMareRetirementAge;
        // A mare up to kMareRetirementAge must be in service and an older one must be retired.
        // Comparing the two flags for equality catches both errors: true and true is a retired
        // mare who is too young for it, false and false an old one who still counts as active.
        if (inService == isMareRetired(m)) return fail(detail, "broodmare %u, %u years old, has value %u", m, age, mareValue(m));
        const std::uint32_t state = marePregnancy(m);
        // Read together with the state: a mare in foal must name a live stallion slot, while a
        // free mare must name kNoSire.
        const std::uint32_t sire = mareMatingSire(m);
        if (state == 1) {
            ++inFoal[group];
            // Mated last May, a year after she came to stud and before she was too old.
            if (age <= youngestStudAge() || age > kMatingAgeLimit)
                return fail(detail, "broodmare %u is in foal at %u", m, age);
            // (Her mate may have moved since: a stallion imported to Japan at the new year
            // leaves his last season's mares in foal abroad.)
            if (!isSireLive(sire)) return fail(detail, "broodmare %u is in foal to stallion slot %u, which is empty", m, sire);
        } else if (state != 0 || sire != kNoSire) {
            // Reached by a state other than 0 or 1, and by a mare in state 0 who still names a
            // mate. A free mare with kNoSire passes without a message.
            return fail(detail, "broodmare %u: state %u with mate %u; in January a mare is in foal (1) or free (0, mate 360)", m, state, sire);
        }
    }
    for (std::uint32_t g = 0; g < 3; ++g) {
        for (std::uint32_t age = youngestStudAge(); age <= oldestBroodmareAge(); ++age) {
            // Each age group has to match the yearly intake exactly. A surplus at one age would
            // move on through the years as a bulge, and a gap would do the same.
            const std::uint32_t wanted = broodmaresOfAge(g, age);
            if (byAge[g][age] != wanted) {
                return fail(detail, "region group %u holds %u broodmares aged %u, the yearly intake keeps %u", g, byAge[g][age], age, wanted);
            }
        }
    }
    // The mares in foal now produce the next crop, so their number per group must equal the crop
    // that the group is meant to have.
    for (std::uint32_t g = 0; g < 3; ++g) {
        if (inFoal[g] != cropOfGroup(g))
            return fail(detail, "%u mares in foal in region group %u, %u expected", inFoal[g], g, cropOfGroup(g));
    }
    return true;
}

bool checkStallions(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // Used slots must form one unbroken run from slot 0. Once an empty slot has been seen, any
    // later used one is refused.
    bool emptySeen = false;
    std::uint32_t japanAtStud = 0;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s)) {
            emptySeen = true;
            continue;
        }
        if (emptySeen) return fail(detail, "stallion slot %u is used after an empty one", s);
        const std::uint32_t farm = sireFarm(s);
        const std::uint32_t age = sireAge(s);
        if (!isValidBreederId(farm)) return fail(detail, "stallion %u stands at no farm", s);
        // Farm ids below 40 are the home farms; the stallions of the others do not have to stand
        // at a listed station.
        const bool japan = farm < 40;
        if (japan && std::find(kStallionImportBidders.begin(), kStallionImportBidders.end(), farm) ==
                         kStallionImportBidders.end()) {
            return fail(detail, "Japanese stallion %u stands at farm %u, not a stallion station", s, farm);
        }
        if (sireRetiredYears(s) > kRetiredStallionYears)
            return fail(detail, "stallion %u retired %u years ago", s, sireRetiredYears(s));
        if (!isSireRetired(s)) {
            // Counts active home stallions only. The opening scene sorts their fees from the
            // highest down and reads the 51st, which is index 50, so 50 stallions would be one too
            // few.
            if (japan) ++japanAtStud;
            // A year ago he was young enough to stay.
            if (age < youngestStudAge() || leavesStudByAge(age - 1, breederRegionGroup(farm))) {
                return fail(detail, "stallion %u stands at stud at %u", s, age);
            }
            if (sireFeeUnits(s) < 1) return fail(detail, "stallion %u at stud has no fee", s);
        } else if (age > 30) {
            // Retired stallions are held to this age limit instead of the stud rules above; the
            // fee is not asked of them.
            return fail(detail, "retired stallion %u is %u years old", s, age);
        }
        if (sireProgenyEarnings(s) != 0) return fail(detail, "stallion %u keeps this year's progeny earnings", s);
    }
    if (japanAtStud < 51) return fail(detail, "%u Japanese stallions at stud, the first-horse scene reads the 51st fee", japanAtStud);
    // Room at stud for every mare the computer farms book.
    std::uint32_t room[3] = {};
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
        // Adds up how many mares the active stallions of each region group can cover in one
        // season. The comparison below is between totals, so it shows that enough places exist,
        // not that a given mare finds a mate.
        room[breederRegionGroup(sireFarm(s))] += sireBookCapacity(s);
    }
    std::uint32_t booked[3] = {};
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        // The age test uses < because the mare is counted for the coming season, while
        // checkBroodmares accepts a mare in foal up to and including kMatingAgeLimit: she was
        // mated a year earlier.
        if (isMareLive(m) && !isMareRetired(m) && mareAge(m) < kMatingAgeLimit)
            ++booked[breederRegionGroup(mareFarm(m))];
    }
    for (std::uint32_t g = 0; g < 3; ++g) {
        if (room[g] < booked[g])
            return fail(detail, "region group %u's stallions take %u mares, %u are booked", g, room[g], booked[g]);
    }
    return true;
}

bool checkParents(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // Stops at kFirstOceaniaHorseId, so home and abroad horses are covered; Oceania and local
    // horses are not asked for a sire or dam.
    for (std::uint32_t h = 0; h < kFirstOceaniaHorseId; ++h) {
        if (!isLiveHorse(h)) continue;
        if (!isSireLive(horseSire(h))) return fail(detail, "horse %u: its sire slot %u is empty", h, horseSire(h));
        if (!isMareLive(horseDam(h))) return fail(detail, "horse %u: its dam %u is not a broodmare", h, horseDam(h));
        // Ages are compared after both slots have been found live, since the ids are used to look
        // the parents up. The margins are 3 years for the sire and 4 for the dam: a horse of 5
        // needs a sire of at least 8 and a dam of at least 9.
        if (sireAge(horseSire(h)) < horseAge(h) + 3) return fail(detail, "horse %u is older than its sire allows", h);
        if (mareAge(horseDam(h)) < horseAge(h) + 4) return fail(detail, "horse %u is older than its dam allows", h);
    }
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p)) continue;
        if (!isSireLive(ponySire(p))) return fail(detail, "foal %u: its sire slot %u is empty", p, ponySire(p));
        if (!isMareLive(ponyDam(p))) return fail(detail, "foal %u: its dam %u is not a broodmare", p, ponyDam(p));
    }
    return true;
}

bool checkPedigrees(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // Tests one stallion or mare: its own pedigree record must be named, and so must all the
    // ancestors of three generations. Two parents, four grandparents and eight great-grandparents
    // make the 14 places of the table.
    auto complete = [&](std::uint32_t own, const char* what, std::uint32_t id) {
        if (!isValidAncestor(own) || isUnnamedAncestor(own)) return fail(detail, "%s %u has no named pedigree record", what, id);
        std::uint16_t table[14];
        buildPedigreeTable(ancestorSireLink(own), ancestorDamLink(own), table, 3);
        for (std::uint32_t i = 0; i < 14; ++i) {
            if (!isValidAncestor(table[i]) || isUnnamedAncestor(table[i])) {
                return fail(detail, "%s %u: pedigree position %u of three generations is unknown", what, id, i);
            }
        }
        return true;
    };
    // Shared by the stallion and broodmare loops, so a record claimed by a stallion cannot be
    // claimed by a mare either. It is indexed after complete has shown that the record id is
    // valid.
    std::vector<bool> owned(kAncestorCount, false);
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s)) continue;
        if (!complete(sireAncestor(s), "stallion", s)) return false;
        if (owned[sireAncestor(s)]) return fail(detail, "stallion %u shares his pedigree record", s);
        owned[sireAncestor(s)] = true;
        // The blood line is stored twice, in the stud record and in the pedigree record, and the
        // two copies have to agree. The loop over the mares asks the same.
        if (ancestorBloodLine(sireAncestor(s)) != sireBloodLine(s)) return fail(detail, "stallion %u: record and pedigree lines differ", s);
    }
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m)) continue;
        if (!complete(mareAncestor(m), "broodmare", m)) return false;
        if (owned[mareAncestor(m)]) return fail(detail, "broodmare %u shares her pedigree record", m);
        owned[mareAncestor(m)] = true;
        if (ancestorBloodLine(mareAncestor(m)) != mareBloodLine(m)) return fail(detail, "broodmare %u: record and pedigree lines differ", m);
    }
    // No loops: walk the links depth first.
    std::vector<std::uint8_t> state(kAncestorCount, 0);  // 0 new, 1 on the path, 2 done
    // The walk starts from every named record, since a loop may lie in a part of the pedigree that
    // no living horse reaches. Finished records keep state 2, so each record is expanded once
    // however many descendants share it.
    for (std::uint32_t start = 0; start < kAncestorCount; ++start) {
        if (state[start] != 0 || isUnnamedAncestor(start)) continue;
        // An explicit stack of record and next link to follow (0 sire, 1 dam, 2 finished) takes
        // the place of recursion, so a long line of ancestors does not use up the call stack.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> stack{{start, 0}};
        state[start] = 1;
        while (!stack.empty()) {
            // These names refer into the vector's last element, and push_back may move the
            // elements. That is why next is raised before the push and why neither name is used
            // after it in the same round.
            auto& [a, next] = stack.back();
            if (next < 2) {
                const std::uint32_t link = next == 0 ? ancestorSireLink(a) : ancestorDamLink(a);
                ++next;
                if (!isValidAncestor(link)) continue;
                if (isUnnamedAncestor(link)) return fail(detail, "pedigree record %u links to the free record %u", a, link);
                // State 1 means that the record is still on the path being followed. If A has sire
                // B and B has sire A, the walk marks A, then B, then meets A again with state 1
                // and reports it.
                if (state[link] == 1) return fail(detail, "pedigree record %u is its own ancestor", link);
                if (state[link] == 0) {
                    state[link] = 1;
                    stack.push_back({link, 0});
                }
                continue;
            }
            state[a] = 2;
            stack.pop_back();
        }
    }
    // Runs over all records, named or free: none may carry a branch number in a new world, and a
    // free one must also have its links and words at their cleared values.
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (ancestorNumber(a) != 0) return fail(detail, "pedigree record %u carries branch number %u", a, ancestorNumber(a));
        if (isUnnamedAncestor(a)) {
            const std::uint8_t* r = ancestorRecord(a);
            if (u16(r, 2) != 0xFFFF || u16(r, 4) != kUnknownAncestor || u16(r, 6) != kUnknownAncestor || u16(r, 8) != 0) {
                return fail(detail, "free pedigree record %u is not cleared", a);
            }
        }
    }
    return true;
}

bool checkBloodLines(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    std::set<std::string> names;
    // Counts the unused lines. At least one must remain, or the game could not found a new sire
    // line.
    std::uint32_t free = 0;
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        if (!isBloodLineInUse(l)) {
            ++free;
            continue;
        }
        const std::uint8_t* code = bloodLineCodedName(l);
        const std::size_t length = std::strlen(reinterpret_cast<const char*>(code));
        // The limit is on the coded form, one byte per character up to the closing zero.
        // checkHorseNames measures the decoded text of the same name and allows it 28 bytes, two
        // for each of 14 characters.
        if (length > 14) return fail(detail, "line %u: its name holds %zu characters, 14 at most", l, length);
        if (!names.insert(bloodLineName(l)).second) return fail(detail, "line %u: its name is taken by another line", l);
        if (bloodLineSpeedStaminaBias(l) > 2 || bloodLineSurfaceBias(l) > 2 || bloodLineGrowthBias(l) > 2) {
            return fail(detail, "line %u: a bias out of range", l);
        }
        const std::uint32_t root = bloodLineRoot(l);
        if (!isBloodLineInUse(root) || bloodLineRoot(root) != root) return fail(detail, "line %u: root %u is not a family's root", l, root);
        if (countLinesWithRoot(l) >= 12) return fail(detail, "line %u: its family holds 12 lines or more", l);
        std::uint32_t partners = 0;
        for (std::uint32_t k = 0; k < kBloodLineCount; ++k) {
            // The nick table has to be symmetric, so both directions are read for each pair. The
            // loop covers all k, and an unused line on the other side is refused as a partner.
            if (hasBloodLineNick(l, k) != hasBloodLineNick(k, l)) return fail(detail, "the nick of lines %u and %u goes one way only", l, k);
            if (hasBloodLineNick(l, k) && !isBloodLineInUse(k)) return fail(detail, "line %u nicks with unused line %u", l, k);
            if (hasBloodLineNick(l, k)) ++partners;
        }
        if (partners == 0) return fail(detail, "line %u has no nick partner", l);
    }
    if (free == 0) return fail(detail, "no free line is left for a new sire line");
    // Paternal lines, and no line or family crowding the stallions at stud.
    auto lineFits = [&](std::uint32_t line, const char* what, std::uint32_t id) {
        if (line >= kBloodLineCount || !isBloodLineInUse(line)) return fail(detail, "%s %u has line %u, not in use", what, id, line);
        return true;
    };
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) {
        // lineFits is evaluated for live horses only and has already written the detail when it
        // fails. The inner test then tells the two reasons for coming here apart: a free record is
        // passed over, a bad line ends the check.
        if (!isLiveHorse(h) || !lineFits(horseBloodLine(h), "horse", h)) {
            if (!isLiveHorse(h)) continue;
            return false;
        }
        // The line is handed down by the sire. Only horses below the Oceania ids are compared,
        // because checkParents has established a live sire for those.
        if (h < kFirstOceaniaHorseId && horseBloodLine(h) != sireBloodLine(horseSire(h))) {
            return fail(detail, "horse %u is of line %u, its sire of line %u", h, horseBloodLine(h), sireBloodLine(horseSire(h)));
        }
    }
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p)) continue;
        if (!lineFits(ponyBloodLine(p), "foal", p)) return false;
        if (ponyBloodLine(p) != sireBloodLine(ponySire(p))) return fail(detail, "foal %u is not of its sire's line", p);
    }
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (isUnnamedAncestor(a)) continue;
        if (!lineFits(ancestorBloodLine(a), "pedigree record", a)) return false;
        const std::uint32_t sire = ancestorSireLink(a);
        // The same rule holds inside the pedigree: a record has the line of its sire wherever the
        // sire is known, so a whole male line carries one number.
        if (isValidAncestor(sire) && ancestorBloodLine(sire) != ancestorBloodLine(a)) {
            return fail(detail, "pedigree record %u is of line %u, its sire %u of line %u", a, ancestorBloodLine(a), sire, ancestorBloodLine(sire));
        }
    }
    // Active stallions per line, and below per family through the line's root. A stallion counts
    // once in each array.
    std::array<std::uint32_t, 64> lines{};
    std::array<std::uint32_t, 64> roots{};
    std::uint32_t total = 0;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
        ++lines[sireBloodLine(s)];
        ++roots[bloodLineRoot(sireBloodLine(s))];
        ++total;
    }
    for (std::uint32_t l = 0; l < 64; ++l) {
        if (lines[l] * 100 >= total * 15) return fail(detail, "line %u holds %u of the %u stallions at stud (15 %% or more)", l, lines[l], total);
        if (roots[l] * 100 >= total * 30) return fail(detail, "family %u holds %u of the %u stallions at stud (30 %% or more)", l, roots[l], total);
    }
    return true;
}

// --- Names ---------------------------------------------------------------------------------

bool checkHorseNames(const WorldCheckContext& context, std::string& detail) {
    using namespace qv;
    // Maps each name to the first holder. Live horses, pedigree records and blood lines go into
    // the same map, so a name has to be unique across all three, not only within its own table.
    std::map<std::string, std::string> holders;
    auto hold = [&](const std::string& text, const std::string& who, std::size_t limit) {
        if (text.empty()) return fail(detail, "%s has no name", who.c_str());
        // Lengths are in bytes of code page 932, where a full-width character takes two. A limit
        // of 24 bytes therefore holds twelve of them.
        if (text.size() > limit) return fail(detail, "%s: the name %s is longer than %zu bytes", who.c_str(), plat::cp932ToUtf8(text).c_str(), limit);
        // emplace leaves an existing entry untouched, so on a clash the iterator still points at
        // the first holder and the message can name both.
        auto [it, added] = holders.emplace(text, who);
        if (!added) return fail(detail, "%s and %s share the name %s", it->second.c_str(), who.c_str(), plat::cp932ToUtf8(text).c_str());
        return true;
    };
    auto idsFit = [&](std::uint32_t a, std::uint32_t b, const std::string& who) {
        // The first part has to be a dictionary entry. The second may also be kNoNamePart, for a
        // name made of one part.
        if (!isDictionaryNameId(a) || !(isDictionaryNameId(b) || b == kNoNamePart)) {
            return fail(detail, "%s is named by ids %u and %u, not dictionary entries", who.c_str(), a, b);
        }
        return true;
    };
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) {
        if (!isLiveHorse(h)) continue;
        const std::string who = "horse " + std::to_string(h);
        const std::uint32_t a = horseNameId(h, 0);
        const std::uint32_t b = horseNameId(h, 1);
        // Abroad and Oceania horses are measured against one limit, home and local horses against
        // the other.
        const std::size_t limit = isAbroadHorseId(h) || isOceaniaHorseId(h) ? kAbroadNameLimit : kHomeNameLimit;
        if (!idsFit(a, b, who) || !hold(nameText(a, b), who, limit)) return false;
    }
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (isUnnamedAncestor(a)) continue;
        const std::string who = "pedigree record " + std::to_string(a);
        if (!idsFit(ancestorNameId(a, 0), ancestorNameId(a, 1), who)) return false;
        if (!hold(nameText(ancestorNameId(a, 0), ancestorNameId(a, 1)), who, 24)) return false;
    }
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        if (isBloodLineInUse(l) && !hold(bloodLineName(l), "line " + std::to_string(l), 28)) return false;
    }
    // Kept apart from the map above: a notable offspring may also be a horse or a pedigree record
    // of this world, but two stallions may not claim the same one.
    std::set<std::string> notable;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s)) continue;
        const std::uint32_t a = sireNotableOffspringNameId(s, 0);
        const std::uint32_t b = sireNotableOffspringNameId(s, 1);
        if (a == kNoNamePart && b == kNoNamePart) continue;
        if (!idsFit(a, b, "the notable offspring of stallion " + std::to_string(s))) return false;
        const std::string text = nameText(a, b);
        if (!notable.insert(text).second) return fail(detail, "two stallions name the same notable offspring %s", plat::cp932ToUtf8(text).c_str());
    }
    // The legend of the story races in the first year of a new game and retires at its end.
    if (currentYear() == 0 && horseName(288) != std::string("ダークレジェンド"_sj.c_str())) {
        return fail(detail, "horse 288 is not named ダークレジェンド");
    }
    if (context.races != nullptr) {
        for (const std::string& holder : context.races->recordHolders) {
            // The holder is looked up with count first, so the [] in the message finds an existing
            // entry and does not add an empty one.
            if (holders.count(holder) != 0) {
                return fail(detail, "%s bears the name of a national record holder, %s", holders[holder].c_str(), plat::cp932ToUtf8(holder).c_str());
            }
        }
    }
    // The ready-made names stay free for the horses of the game's years.
    for (std::uint32_t i = 0; i < kReadyMadeNames; ++i) {
        // Each ready-made name is decoded from its pair of ids and compared as text, because two
        // different pairs of parts can spell the same name.
        HorseNamePair pair;
        readyMadeNamePair(i, &pair);
        (void)context;
        const std::string text = nameText(pair.first, pair.second);
        if (holders.count(text) != 0) return fail(detail, "ready-made name %u is taken by %s", i, holders[text].c_str());
    }
    return true;
}

// For every kind of horse the game names at random, enough dictionary parts fit first and
// second, and composing names against the world's used names always ends.
bool checkNameDictionary(const WorldCheckContext& context, std::string& detail) {
    using namespace qv;
    // Without the inputs there are no part attributes to count, so the check passes without
    // testing anything.
    if (context.inputs == nullptr) return true;
    const auto& parts = context.inputs->horseNames.parts;
    if (parts.size() >= kDictionaryNameLimit) return fail(detail, "%zu dictionary parts, fewer than 14996 fit the name ids", parts.size());
    // The attribute file holds two bytes for each part and 992 bytes more. For 10000 parts that
    // makes 20992 bytes.
    if (context.inputs->nameAttributeImage.size() != 2 * parts.size() + 992) return fail(detail, "HNATTR.QVL does not hold 2N + 992 bytes");
    struct Kind {
        const char* name;
        // These flags steer the filter in the loops below. japanese admits parts of origin 0 and
        // french those of origin 2; anyStyle lifts the limits that depend on the naming style;
        // strongAlways admits the parts kept for strong horses whatever the strong loop says.
        bool japanese, french, anyStyle, strongAlways;
    };
    static constexpr Kind kKinds[] = {{"home", true, false, false, false},
                                      {"abroad", false, false, false, false},
                                      {"French", false, true, false, false},
                                      {"local", true, false, true, true},
                                      {"Oceania", false, false, true, true}};
    auto bit = [](std::uint16_t attributes, std::uint16_t mask) { return (attributes & mask) != 0; };
    // Goes through 5 kinds, 2 sexes, 3 coat classes, 4 naming styles and strong or not, which
    // makes 240 cases, and scans the whole dictionary for each of them.
    for (const Kind& kind : kKinds) {
        for (std::uint32_t sex = 0; sex < 2; ++sex) {
            for (std::uint32_t coat = 0; coat < 3; ++coat) {
                for (std::uint32_t style = 0; style < 4; ++style) {
                    for (std::uint32_t strong = 0; strong < 2; ++strong) {
                        std::uint32_t first = 0;
                        std::uint32_t second = 0;
                        for (const HorseNamePart& part : parts) {
                            // A part must pass every test to be counted. Take 0x4890: bit 0x0010
                            // is set, 0x0080 admits colts and 0x0800 coat class 0, while origin
                            // and owner both come out as 0. For a home colt of coat class 0 it
                            // counts as a first part in each style but 1; for an abroad horse its
                            // origin 0 rules it out.
                            const std::uint16_t at = part.attributes;
                            if (!bit(at, 0x0010)) continue;
                            if (!bit(at, sex == 0 ? 0x0080 : 0x0100)) continue;
                            if (!bit(at, coat == 0 ? 0x0800 : coat == 1 ? 0x0400 : 0x0200)) continue;
                            const std::uint32_t origin = (at >> 5) & 3;
                            if ((origin == 0 && !kind.japanese) || (origin == 2 && !kind.french)) continue;
                            const std::uint32_t owner = (at >> 12) & 3;
                            // The owner field limits a part: 0 is refused under style 1, 1 is kept
                            // for strong horses, 3 is refused under style 0, and 2 fits
                            // everywhere.
                            const bool isStrong = kind.strongAlways || strong != 0;
                            if ((owner == 0 && !kind.anyStyle && style == 1) || (owner == 1 && !isStrong) ||
                                (owner == 3 && !kind.anyStyle && style == 0)) {
                                continue;
                            }
                            // A part may carry both bits and is then counted in both places.
                            if (bit(at, 0x4000)) ++first;
                            if (bit(at, 0x8000)) ++second;
                        }
                        if (first < 20 || second < 20) {
                            return fail(detail, "%s %s of coat class %u, naming style %u%s: %u first and %u second parts fit, 20 each needed",
                                        kind.name, sex == 0 ? "colts" : "fillies", coat, style, strong ? ", strong" : "", first, second);
                        }
                    }
                }
            }
        }
    }
    // Twenty thousand names composed against the names the world holds end quickly.
    ScratchProgramFolder folder({{"HNATTR.QVL", context.inputs->nameAttributeImage}});
    // Must run before the first name is composed, since the names are to be tested against those
    // of the world just installed and not of an earlier one.
    buildUsedNameIndex();
    const auto started = std::chrono::steady_clock::now();
    for (std::uint32_t i = 0; i < 20000; ++i) {
        // Every fourth name is for an abroad horse and the others for home horses: i = 3 takes the
        // fourth abroad horse, i = 4 the home horse 4. The remainders bring i back to the start of
        // each table when it runs past the end.
        const std::uint32_t horse = (i % 4 == 3) ? kFirstAbroadHorseId + i % kAbroadHorseCount : i % kMainHorseCount;
        HorseNamePair pair;
        composeRandomName(horse, &pair);
        if (pair.first == kNoNamePart) return fail(detail, "composing a name for horse %u found none", horse);
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Sixty seconds for 20000 names is 3 milliseconds a name. A dictionary too small for the names
    // in use would show here as a long search before it showed as a failure.
    if (seconds > 60) return fail(detail, "20000 names took %.1f seconds to compose", seconds);
    return true;
}

bool checkHumanNames(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // Words are numbered from 0, so a valid id lies below this count.
    const std::uint32_t m = humanNameCount();
    // The two special words are accepted only where the caller allows them: in the second word of
    // a company name and in the last two words of a farm. Elsewhere an id has to be in the word
    // list.
    auto fits = [&](std::uint32_t id, bool specials) {
        return id < m || (specials && (id == kEmptyNameWord || id == kClubNameWord));
    };
    for (std::uint32_t j = 0; j < kMainJockeyCount; ++j) {
        if (!fits(jockeyFamilyNameId(j), false) || !fits(jockeyGivenNameId(j), false)) return fail(detail, "jockey %u has a name id out of the word list", j);
    }
    for (std::uint32_t i = 0; i < kExtraJockeyCount; ++i) {
        if (!fits(extraJockeyFamilyNameId(i), false) || !fits(extraJockeyGivenNameId(i), false)) return fail(detail, "jockey %u has a name id out of the word list", kFirstExtraJockey + i);
    }
    for (std::uint32_t t = 0; t < kTrainerCount; ++t) {
        if (!fits(trainerFamilyNameId(t), false) || !fits(trainerGivenNameId(t), false)) return fail(detail, "trainer %u has a name id out of the word list", t);
    }
    for (std::uint32_t o = 0; o < kOwnerCount; ++o) {
        const std::uint8_t* r = ownerRecord(o);
        // The player and the club are named when the game starts and when the club is founded.
        const bool unnamed = (o == kPlayerOwner || o == kClubOwner) && u16(r, 0) == m && u16(r, 2) == m;
        // For the player and the club both words may equal m, one past the last word of the list,
        // which fits would refuse. One such word beside a real one does not count as unnamed.
        if (!unnamed && (!fits(u16(r, 0), false) || !fits(u16(r, 2), false))) return fail(detail, "owner %u has a name id out of the word list", o);
        const std::uint32_t c0 = u16(r, 8);
        const std::uint32_t c1 = u16(r, 10);
        // 0xFFFF in the first company word means that the owner has no company, and then the
        // second must be 0xFFFF too. With a first word present, the second may be a special word,
        // for a company name of one word.
        if (c0 != 0xFFFF && (!fits(c0, false) || !fits(c1, true))) return fail(detail, "owner %u: company name ids %u, %u", o, c0, c1);
        if (c0 == 0xFFFF && c1 != 0xFFFF) return fail(detail, "owner %u: a company's second word without its first", o);
    }
    for (std::uint32_t f = 0; f < kBreederCount; ++f) {
        const std::uint8_t* r = breederRecord(f);
        if (!fits(u16(r, 0), false) || !fits(u16(r, 2), false) || !fits(u16(r, 4), true) || !fits(u16(r, 6), true)) {
            return fail(detail, "farm %u has a name id out of the word list", f);
        }
    }
    for (std::uint32_t i = 0; i < kFriendCount; ++i) {
        if (!fits(friendFamilyNameId(i), false) || !fits(friendGivenNameId(i), false)) return fail(detail, "friend %u has a name id out of the word list", i);
    }
    for (std::uint32_t i = 0; i < kSecretaryCount; ++i) {
        if (!fits(secretaryFamilyNameId(i), false) || !fits(secretaryGivenNameId(i), false)) return fail(detail, "secretary %u has a name id out of the word list", i);
    }
    return true;
}

// --- Races -----------------------------------------------------------------------------

bool checkRaceNamesAndKeys(const WorldCheckContext& context, std::string& detail) {
    using namespace qv;
    const RaceCatalogue* races = context.races;
    // 0xFFFF stands for no race and passes in any case. Without a catalogue nothing else passes,
    // so a world with recorded wins needs context.races.
    auto known = [&](std::uint32_t id) { return id == 0xFFFF || (races != nullptr && races->isKnownName(id)); };
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s)) continue;
        for (std::uint32_t i = 0; i < 4; ++i) {
            if (!known(sireMainWin(s, i))) return fail(detail, "stallion %u: main win %u is no race name", s, sireMainWin(s, i));
        }
        if (!known(sireNotableOffspringRace(s))) return fail(detail, "stallion %u: notable race %u is no race name", s, sireNotableOffspringRace(s));
    }
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!known(mareMainWinNameId(m))) return fail(detail, "broodmare %u: main win %u is no race name", m, mareMainWinNameId(m));
    }
    for (std::uint32_t i = 0; i < kOceaniaHorseCount; ++i) {
        // What an Oceania horse may have won depends on its country and its sex, so its wins are
        // compared with that one list and not with all known race names.
        const OceaniaRaceList& list = oceaniaRaceList(oceaniaHorseRegion(i), horseSex(kFirstOceaniaHorseId + i));
        for (std::uint32_t k = 0; k < kOceaniaWinPositions; ++k) {
            const std::uint32_t win = oceaniaHorseSlot(i, k);
            if (win != 0xFFFF && std::find(list.begin(), list.end(), win) == list.end()) {
                return fail(detail, "Oceania horse %u won race name %u, not one of its country's and sex's", kFirstOceaniaHorseId + i, win);
            }
        }
    }
    for (std::uint32_t i = 0; i < kPublicHorseCount; ++i) {
        for (std::uint32_t k = 0; k < kPublicWinPositions; ++k) {
            if (!known(publicHorseSlot(i, k))) return fail(detail, "local horse %u won race name %u", kFirstPublicHorseId + i, publicHorseSlot(i, k));
        }
    }
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) {
        if (!isLiveHorse(h)) continue;
        // A horse at a farm rests; one in training plans a race of this year or nothing yet.
        const RaceKey next = horseNextRace(h);
        const bool resting = isMainHorseId(h) && isHorseResting(h);
        // Holds in both directions: a resting home horse must carry the pasture key, and a horse
        // that is not resting must not.
        if (resting != (next == kPastureRestKey))
            return fail(detail, "horse %u: status %u with next race 0x%04X", h, static_cast<unsigned>(horseStatus(h)),
                        next.word());
        if (!resting && next != kNoRaceKey && (!isRealRaceKey(next) || !isValidRaceId(raceOfKey(next))))
            return fail(detail, "horse %u plans 0x%04X, no race of the calendar", h, next.word());
        // A race key counts its year by the horse's age in that season, not by the calendar. A
        // race planned for this year by a horse of 4 therefore has year 4.
        if (!resting && next != kNoRaceKey && next.year() != horseAge(h))
            return fail(detail, "horse %u, %u years old, plans 0x%04X of another year", h, horseAge(h), next.word());
    }
    return true;
}

// A horse's career as the game reads it: its chain of results from its latest one back.
struct CareerChain {
    // Starts found in the kept seasons, the length of the chain.
    std::uint32_t starts = 0;
    std::uint32_t prizeStored = 0;  // the prize money its places won, as the record stores it
};

// Follows the chain of results from the latest start back to the first and adds up starts and
// prize money in chain. Each step finds the horse's place in the race, tests that the race could
// admit it, and takes the key of the start before from that place. It stops at the first fault, so
// the sums are complete only when it answers true.
bool walkCareer(std::uint32_t h, CareerChain& chain, std::string& detail) {
    using namespace qv;
    const std::uint32_t age = horseAge(h);
    std::uint32_t later = 0xFFFFFFFFu;  // the date of the start after this one
    for (RaceKey key = horseLatestResult(h); key != kNoRaceKey;) {
        if (!isCareerRaceKey(key) || !isValidRaceId(raceOfKey(key)))
            return fail(detail, "horse %u: 0x%04X of its career is no race of the calendar", h, key.word());
        // Started in the seasons the history keeps, none in the one the game begins.
        if (key.year() >= age || age - key.year() >= kResultPlaneCount)
            return fail(detail, "horse %u, %u years old, ran 0x%04X at %u", h, age, key.word(), key.year());
        // The subtraction cannot go below zero, because keys of the present or a later year were
        // refused above. For a horse of 5, a key of year 4 lies one season back.
        const std::uint32_t yearsAgo = age - key.year();
        // Turns a key into a running week number with 12 months of 4 weeks. Year 4, month 2, week
        // 3 gives 192 + 8 + 3 = 203, and the next week, month 3, week 0, gives 204.
        const std::uint32_t date = key.year() * 48 + key.month() * 4 + key.week();
        // Dates have to fall strictly from step to step. Besides catching a wrong order, this ends
        // the walk on a chain that leads back to itself.
        if (date >= later) return fail(detail, "horse %u: its career runs on to 0x%04X, not back", h, key.word());
        later = date;
        // A place at or past the runner count is the sign that the horse is not in that result, so
        // a link to a race it never ran is caught here.
        const std::uint32_t place = resultPlaceOf(key, h, yearsAgo);
        if (place >= resultRunnerCount(key, yearsAgo))
            return fail(detail, "horse %u: the result of 0x%04X of its career does not list it", h, key.word());
        const RaceId race = raceOfKey(key);
        if (!raceAgeFits(race, key.year()) || !raceSexFits(race, horseSex(h)))
            return fail(detail, "horse %u ran 0x%04X at %u, a race whose conditions do not admit it", h, key.word(),
                        key.year());
        ++chain.starts;
        // The record stores prize money in tens, and the division is made for each start, not on
        // the sum. Two prizes of 1005 give 100 + 100 = 200, whereas dividing their sum would give
        // 201.
        chain.prizeStored += racePrize(raceOfKey(key), place) / 10;
        key = resultPreviousRaceAt(key, place, yearsAgo);
    }
    return true;
}

bool checkCareers(const WorldCheckContext& context, std::string& detail) {
    using namespace qv;
    // The game's first season has run no race yet.
    for (std::uint32_t month = 0; month < 12; ++month) {
        // Season 0 is the one about to begin, so all its races have to be empty. Seasons from 1 on
        // are the past ones that the careers are read from.
        for (const RaceKey key : calendarRaceKeys(month)) {
            if (!isResultEmpty(key, 0)) return fail(detail, "race 0x%04X of the first season has a result", key.word());
        }
    }
    for (std::uint32_t h = 0; h < kFirstOceaniaHorseId; ++h) {
        if (!isLiveHorse(h)) continue;
        CareerChain chain;
        if (!walkCareer(h, chain, detail)) return false;
        // Abroad, a career runs mostly outside the calendar: only its graded races are kept.
        if (!isMainHorseId(h) || context.races == nullptr) continue;
        if (horsePrizeMoneyStored(h) != chain.prizeStored)
            return fail(detail, "horse %u: prize money %u, its %u starts won %u", h, horsePrizeMoney(h), chain.starts,
                        chain.prizeStored * 10);
        // A debut is for a horse that has not run: the unraced class and no start, or starts.
        if ((chain.starts == 0) != (horseClass(h) == 0))
            return fail(detail, "horse %u of class %u has %u starts behind it", h, horseClass(h), chain.starts);
    }
    return true;
}

// Every race the history keeps is held whole, as the race days write it: a horse at each place
// up to its runner count, none twice and none after it, no horse in two races of a week, and no
// local horse in a race closed to its age or sex then.
bool checkResultFields(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // Unlike the checks that stop at the first fault, this one goes through the whole history and
    // counts each kind of fault, so one run shows how widespread it is. The first case is kept as
    // an example for the message.
    std::uint32_t held = 0;
    std::uint32_t gapped = 0;
    std::uint32_t withoutWinner = 0;
    std::uint32_t belowFive = 0;
    std::uint32_t twice = 0;
    std::uint32_t closed = 0;
    std::string first;
    auto note = [&](const char* what, RaceKey key, std::uint32_t yearsAgo) {
        // Later faults are counted but no longer described.
        if (!first.empty()) return;
        char text[120];
        std::snprintf(text, sizeof text, "race 0x%04X of %u years ago %s", key.word(), yearsAgo, what);
        first = text;
    };
    for (std::uint32_t yearsAgo = 1; yearsAgo < kResultPlaneCount; ++yearsAgo) {
        // The week each horse last ran in, counted from 1.
        std::vector<std::uint32_t> ranInWeek(kHorseIdCount, 0);
        for (std::uint32_t month = 0; month < 12; ++month) {
            for (const RaceKey key : calendarRaceKeys(month)) {
                // The number of places that should be filled. All kResultPlaces places are read
                // all the same, since those after the last runner have to be empty.
                const std::uint32_t runners = resultRunnerCount(key, yearsAgo);
                std::uint32_t listed = 0;
                bool whole = true;
                for (std::uint32_t p = 0; p < kResultPlaces; ++p) {
                    const std::uint32_t h = resultHorseAt(key, p, yearsAgo);
                    if (p >= runners) {
                        whole = whole && h == kNoHorse;
                        continue;
                    }
                    // resultPlaceOf gives one place for a horse. If horse 12 stood at places 1 and
                    // 4, the answer would differ from p at one of them, so this comparison also
                    // finds a horse listed twice in one race.
                    if (h >= kHorseIdCount || resultPlaceOf(key, h, yearsAgo) != p) {
                        whole = false;
                        continue;
                    }
                    ++listed;
                    // A local horse that has raced since its track took it in races where its
                    // age and sex may (the others' careers hold them to this).
                    if (isPublicHorseId(h)) {
                        const std::uint32_t age = horseAge(h);
                        const std::uint32_t startingAge = localStartingAge(publicHorseRegion(publicHorseIndex(h)));
                        const RaceId race = raceOfKey(key);
                        // Only seasons in which the horse had reached its track's starting age are
                        // judged. With a starting age of 4 and an age of 6, the race two years ago
                        // counts (6 >= 4 + 2) and the one three years ago does not. The same
                        // condition keeps age - yearsAgo from going below zero.
                        if (age >= startingAge + yearsAgo &&
                            (!raceAgeFits(race, age - yearsAgo) || !raceSexFits(race, horseSex(h)))) {
                            ++closed;
                            note("lists a local horse its conditions do not admit", key, yearsAgo);
                        }
                    }
                    // Runs from 1 for the first week to 48 for month 11, week 3. The value 0 is
                    // left for a horse that has not run yet in this season.
                    const std::uint32_t week = month * 4 + key.week() + 1;
                    if (ranInWeek[h] == week) {
                        ++twice;
                        note("lists a horse that runs another race that week", key, yearsAgo);
                    }
                    ranInWeek[h] = week;
                }
                // A race without runners was not held. It is right if it lists no horse and does
                // not count among the held races.
                if (runners == 0) {
                    if (!whole) note("is not held but lists horses", key, yearsAgo);
                    gapped += whole ? 0 : 1;
                    continue;
                }
                ++held;
                if (whole) continue;
                ++gapped;
                if (resultHorseAt(key, 0, yearsAgo) >= kHorseIdCount) ++withoutWinner;
                if (listed < kMinRunnersToHold) ++belowFive;
                note("leaves a place of its field empty", key, yearsAgo);
            }
        }
    }
    if (gapped == 0 && twice == 0 && closed == 0) return true;
    return fail(detail,
                "%u of %u held races leave places empty inside their runner count (%u without a winner, %u listing "
                "fewer than five horses), %u starts in a week a horse runs already, %u local horses in races closed "
                "to them; first: %s",
                gapped, held, withoutWinner, belowFive, twice, closed, first.c_str());
}

// The grade (1 GIII, 2 GII, 3 GI) a win of the race counts for; 0 for a race below the graded ones.
std::uint32_t gradedWinLevel(qv::RaceId race) {
    using namespace qv;
    // Relies on the grades from kGradeG3 upward being consecutive and rising in rank. Unlisted
    // races fall through to 0, and so does an id that is not valid, which is tested before its
    // grade is read.
    return isValidRaceId(race) && raceGrade(race) >= kGradeG3 ? raceGrade(race) - kGradeG3 + 1 : 0;
}

// A win the history gives a horse that keeps no career chain: the race and its season.
struct HistoryWin {
    qv::RaceId race{};
    std::uint32_t yearsAgo = 0;
    // Set once an entry of the horse's list has been matched with this win, so that a race listed
    // twice needs two wins in the history.
    bool listed = false;
};

// The races a local or Oceania horse lists as won are wins of that horse in the history, in a
// season it raced in (at its age then, no younger than the age its kind starts at, and one the
// race admits), and it lists every such win its list has room for.
bool listsItsHistoryWins(std::uint32_t h, const std::vector<std::uint32_t>& listed, std::uint32_t firstAge,
                         std::vector<HistoryWin> wins, std::uint32_t positions, std::string& why) {
    using namespace qv;
    // Compares the horse's list with its wins in both directions: each listed race must be a win
    // of the history, and the list must be as long as the wins allow. wins is taken by value
    // because the matching marks its entries.
    const std::uint32_t age = horseAge(h);
    // Counts the wins that the horse could have taken at its age then. Wins outside its racing
    // years are left out and do not have to be listed.
    std::uint32_t raced = 0;
    for (const HistoryWin& w : wins) {
        raced += age >= firstAge + w.yearsAgo && raceAgeFits(w.race, age - w.yearsAgo) ? 1 : 0;
    }
    for (const std::uint32_t name : listed) {
        // Takes the first win not yet matched that has this race name and fits the horse's age in
        // that season. The names are compared, because the record keeps the race name and not the
        // race.
        auto it = std::find_if(wins.begin(), wins.end(), [&](const HistoryWin& w) {
            return !w.listed && raceNameId(w.race) == name && age >= firstAge + w.yearsAgo &&
                   raceAgeFits(w.race, age - w.yearsAgo);
        });
        if (it == wins.end()) {
            why = "lists race name " + std::to_string(name) + ", which the history does not give it at " +
                  std::to_string(firstAge) + "-" + std::to_string(age - 1);
            return false;
        }
        it->listed = true;
    }
    // With 5 wins and room for 3 the list needs three entries; with 2 wins it needs two. A longer
    // list has already failed above, since its extra entries would find no win left.
    if (listed.size() < std::min<std::uint32_t>(raced, positions)) {
        why = "lists " + std::to_string(listed.size()) + " of the " + std::to_string(raced) +
              " wins the history gives it";
        return false;
    }
    return true;
}

// What the records list of a horse's wins is what the history holds of it: a home horse's best
// graded wins at three and at other ages, an abroad horse's best graded win, the races a local
// or Oceania horse lists as won.
bool checkListedWins(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    std::uint32_t faults[4] = {};  // home, abroad, local, Oceania
    std::string first;
    // Counts a fault by the kind of horse and keeps the first as the example, so the final message
    // gives the size of the problem and one case to look at.
    auto note = [&](std::uint32_t kind, std::uint32_t h, const std::string& why) {
        ++faults[kind];
        if (first.empty()) first = "horse " + std::to_string(h) + " " + why;
    };
    for (std::uint32_t h = 0; h < kFirstOceaniaHorseId; ++h) {
        if (!isLiveHorse(h)) continue;
        const std::uint32_t age = horseAge(h);
        std::uint32_t bestAt3 = 0;
        std::uint32_t bestOlder = 0;
        std::uint32_t walked = 0;
        // This walk does not test the dates as walkCareer does, so it is limited to
        // kMaxChainResults steps and ends even if the chain leads back to itself. Requiring a year
        // below the age keeps the subtraction below from wrapping.
        for (RaceKey key = horseLatestResult(h); isCareerRaceKey(key) && key.year() < age && walked < kMaxChainResults;
             ++walked) {
            const std::uint32_t yearsAgo = age - key.year();
            const std::uint32_t place = resultPlaceOf(key, h, yearsAgo);
            // Place 0 is the winner. Other places do not touch the best grade.
            if (place == 0) {
                // Chooses which of the two figures this win can raise: the year in the key is the
                // horse's age at the start, so it tells a win at kYearlingAge from a later one.
                std::uint32_t& best = key.year() == kYearlingAge ? bestAt3 : bestOlder;
                best = std::max(best, gradedWinLevel(raceOfKey(key)));
            }
            key = resultPreviousRaceAt(key, place, yearsAgo);
        }
        if (isMainHorseId(h)) {
            if (horseBestGradeAt3(h) != bestAt3 || horseBestGradeOlder(h) != bestOlder) {
                note(0, h,
                     "stores its best graded wins as " + std::to_string(horseBestGradeAt3(h)) + " at three and " +
                         std::to_string(horseBestGradeOlder(h)) + " after; its history shows " +
                         std::to_string(bestAt3) + " and " + std::to_string(bestOlder));
            }
        } else if (horseBestGrade(h) != std::max(bestAt3, bestOlder)) {
            // An abroad record has a single best grade, so the two figures are joined by their
            // maximum before the comparison.
            note(1, h,
                 "stores its best graded win as " + std::to_string(horseBestGrade(h)) + "; its history shows " +
                     std::to_string(std::max(bestAt3, bestOlder)));
        }
    }
    // The wins of the horses without a career chain, from the winners of the kept seasons.
    std::map<std::uint32_t, std::vector<HistoryWin>> wins;
    for (std::uint32_t yearsAgo = 1; yearsAgo < kResultPlaneCount; ++yearsAgo) {
        for (std::uint32_t month = 0; month < 12; ++month) {
            for (const RaceKey key : calendarRaceKeys(month)) {
                // Read from the races' side: the winner of each held race is looked up, and the
                // win is filed under its id if it is a local or Oceania horse. These have no chain
                // of their own to follow.
                const std::uint32_t winner = resultHorseAt(key, 0, yearsAgo);
                if (resultRunnerCount(key, yearsAgo) > 0 && isPublicOrOceaniaHorseId(winner))
                    wins[winner].push_back({raceOfKey(key), yearsAgo});
            }
        }
    }
    std::string why;
    for (std::uint32_t i = 0; i < kPublicHorseCount; ++i) {
        const std::uint32_t h = kFirstPublicHorseId + i;
        std::vector<std::uint32_t> listed;
        for (std::uint32_t k = 0; k < kPublicWinPositions; ++k) {
            if (publicHorseSlot(i, k) != 0xFFFF) listed.push_back(publicHorseSlot(i, k));
        }
        // wins[h] gives an empty list for a horse that has won nothing, so a horse that lists a
        // win without one in the history fails as it should.
        if (!listsItsHistoryWins(h, listed, localStartingAge(publicHorseRegion(i)), wins[h], kPublicWinPositions, why))
            note(2, h, why);
    }
    for (std::uint32_t i = 0; i < kOceaniaHorseCount; ++i) {
        const std::uint32_t h = kFirstOceaniaHorseId + i;
        std::vector<std::uint32_t> listed;
        for (std::uint32_t k = 0; k < kOceaniaWinPositions; ++k) {
            if (oceaniaHorseSlot(i, k) != 0xFFFF) listed.push_back(oceaniaHorseSlot(i, k));
        }
        // Works like the local horses above, except that one starting age holds for the whole
        // Oceania table instead of one for each track.
        if (!listsItsHistoryWins(h, listed, kOceaniaStartingAge, wins[h], kOceaniaWinPositions, why)) note(3, h, why);
    }
    if (faults[0] + faults[1] + faults[2] + faults[3] == 0) return true;
    return fail(
        detail,
        "%u home, %u abroad, %u local-track and %u Oceania horses list wins their history does not hold; first: %s",
        faults[0], faults[1], faults[2], faults[3], first.c_str());
}

bool checkJanuaryState(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // Everything that counts up during a year has to stand at its starting value, since the game
    // begins in January. Main and extra jockeys are both covered.
    for (std::uint32_t j = 0; j < kJockeyCount; ++j) {
        for (std::uint32_t p = 0; p < 4; ++p) {
            if (jockeyPlacingsThisYear(j, p) != 0) return fail(detail, "jockey %u has placings this year", j);
        }
        if (jockeyPrizeThisYear(j) != 0) return fail(detail, "jockey %u has prize money this year", j);
        for (std::uint32_t d = 0; d < 3; ++d) {
            // 6 is the value of a day without a booking, so 0 would not do here as the empty
            // value.
            if (jockeyDayBooking(j, d) != 6) return fail(detail, "jockey %u is booked", j);
        }
    }
    for (std::uint32_t t = 0; t < kTrainerCount; ++t) {
        if (trainerEarnings(t) != 0 || trainerTrust(t) != 0) return fail(detail, "trainer %u has figures of this year", t);
        for (std::uint32_t i = 0; i < 4; ++i) {
            if (trainerPlaceCount(t, i) != 0) return fail(detail, "trainer %u has placings this year", t);
        }
    }
    for (std::uint32_t o = 0; o < kOwnerCount; ++o) {
        if (ownerPrizeMoney(o) != 0) return fail(detail, "owner %u has prize money this year", o);
    }
    for (std::uint32_t f = 0; f < kBreederCount; ++f) {
        if (breederPrizeMoney(f) != 0) return fail(detail, "farm %u has prize money this year", f);
    }
    for (std::uint32_t h = 0; h < kFirstOceaniaHorseId; ++h) {
        if (isLiveHorse(h) && horseGrowthAdjustment(h) != 0) return fail(detail, "horse %u has a growth adjustment", h);
    }
    return true;
}

bool checkInnateValues(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // Counts the home horses that rest at farms; the limit is tested after the loop.
    std::uint32_t laidOff = 0;
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) {
        if (!isLiveHorse(h)) continue;
        const std::uint32_t ability = horseAbility(h);
        if (ability < 1 || ability > 100) return fail(detail, "horse %u has ability %u", h, ability);
        // Written as a sum because the values are unsigned and stamina - speed would wrap for a
        // horse with more speed than stamina. With speed 40, stamina may reach 119.
        if (horseStamina(h) > horseSpeed(h) + 79) return fail(detail, "horse %u: stamina %u is more than 79 above speed %u", h, horseStamina(h), horseSpeed(h));
        if (horseVitalityCapCode(h) > 50) return fail(detail, "horse %u: vitality cap code %u", h, horseVitalityCapCode(h));
        // From here on the tests are for home and abroad horses, and after the next such line for
        // home horses alone. A new test must go into the part whose horses have the field.
        if (h >= kFirstOceaniaHorseId) continue;
        if (horseTurfAptitude(h) < 2 && horseDirtAptitude(h) < 2) return fail(detail, "horse %u suits neither turf nor dirt", h);
        const std::uint32_t condition = horseCondition(h);
        if (condition < 10 || condition > 25) return fail(detail, "horse %u: condition %u, 10-25 expected", h, condition);
        if (horseFatigue(h) > 10) return fail(detail, "horse %u: fatigue %u", h, horseFatigue(h));
        if (!isMainHorseId(h)) continue;
        if (horseVitality(h) > horseVitalityCap(h)) return fail(detail, "horse %u: vitality above its cap", h);
        if (isHorseResting(h)) ++laidOff;
        const std::uint32_t age = horseAge(h);
        const std::uint32_t e = horseClassEarnings(h);
        const std::uint32_t c = horseClass(h);
        // Class earnings are a part of what a horse has won, so they can never be more than its
        // prize money.
        if (horsePrizeMoney(h) < e) return fail(detail, "horse %u won less prize money than class earnings", h);
        // Unraced in January at the yearling age; a winner's class by the class rules.
        std::uint32_t expected = c;
        if (age == kYearlingAge) {
            expected = 0;
        } else if (e == 0) {
            // Without a win: unraced (0) or a maiden (2; the month end makes every raced newcomer
            // one), until the December of its fourth year puts it in the 500万下 class (3).
            const bool fits = age == kYearlingAge + 1 ? c == 0 || c == 2 : c == 3;
            if (!fits) return fail(detail, "horse %u, %u years, is in class %u without class earnings", h, age, c);
        } else {
            // With class earnings the class is worked out again by the game's own rule, from the
            // age, the earnings and the present class, and has to come out the same.
            expected = classByEarnings(age, 0, e, c);
        }
        // expected starts out as the stored class, so a horse without class earnings that the
        // branch above accepted passes here. In effect this line judges the youngest horses, which
        // must be in class 0, and those with class earnings.
        if (c != expected) return fail(detail, "horse %u, %u years, class earnings %u: class %u, %u expected", h, age, e, c, expected);
        if (age == kYearlingAge && (e != 0 || horsePrizeMoney(h) != 0))
            return fail(detail, "three-year-old %u has raced already", h);
        if (isG1Winner(h) && c != 6) return fail(detail, "GI winner %u is not in the open class", h);
    }
    // 30 resting horses are still accepted; 31 would stop the drawing of ailments altogether.
    if (laidOff > 30) return fail(detail, "%u home horses rest at farms; above 30 no ailment is ever drawn", laidOff);
    return true;
}

// --- People ----------------------------------------------------------------------------

bool checkJockeys(const WorldCheckContext& context, std::string& detail) {
    using namespace qv;
    // Counts the main jockeys who wear face 82. There must be exactly one, and the tests below
    // also keep that face away from vacant slots and from rookies.
    std::uint32_t face82 = 0;
    // The slots below the first year's retirements are vacant: the first years' rookies debut
    // there. Four slots retire a year, the youngest age group's last.
    const std::uint32_t firstActive = retiringJockeySlot(0, 0);
    // Jockeys sit in groups of kJockeysPerYear by age, the oldest first. This is the number of the
    // last group, the youngest.
    const std::uint32_t youngestGroup = kMainJockeyCount / kJockeysPerYear - 1;
    for (std::uint32_t j = 0; j < kMainJockeyCount; ++j) {
        const std::uint32_t g = j / kJockeysPerYear;
        if (j < firstActive) {
            if (isJockeyRetired(j) == 0) return fail(detail, "jockey slot %u must be vacant at a new game", j);
            if (jockeyFaceId(j).number() == 82) return fail(detail, "vacant slot %u wears face 82", j);
            continue;
        }
        if (isJockeyRetired(j) != 0) return fail(detail, "jockey %u of age group %u is retired", j, g);
        // The age field counts years above kRookieAge. The youngest group must have 0, the group
        // before it 1, and so on down to the first active group.
        if (jockeyAgeField(j) != youngestGroup - g) {
            return fail(detail, "jockey %u is %u, his age group makes him %u", j, jockeyAge(j),
                        kRookieAge + youngestGroup - g);
        }
        if (jockeyFaceId(j).number() == 82) {
            ++face82;
            // The first active group leaves at the end of the first year, so the jockey with face
            // 82 has to come from a later one to stay in the game.
            if (j < firstActive + kJockeysPerYear)
                return fail(detail, "the face-82 jockey %u retires at the end of the first year", j);
            if (jockeyCareerWins(j) < 800 || jockeyPrestige(j) < 13) return fail(detail, "the face-82 jockey %u is no top jockey", j);
        }
        if (jockeyFriendship(j) != 0 || hasJockeyWinMilestone(j) != 0) return fail(detail, "jockey %u starts with friendship or a milestone", j);
        if (jockeyFrontSkill(j) > 200 || jockeyMiddleSkill(j) > 200 || jockeyRearSkill(j) > 200) return fail(detail, "jockey %u: a style skill above 200", j);
    }
    if (face82 != 1) return fail(detail, "%u main jockeys wear face 82, exactly one is needed", face82);
    // Half of each age group belongs to each centre. With four to a group that means two and two,
    // so the yearly retirement and the debut of rookies keep the centres in balance.
    for (std::uint32_t g = firstActive / kJockeysPerYear; g <= youngestGroup; ++g) {
        std::uint32_t kanto = 0;
        for (std::uint32_t j = kJockeysPerYear * g; j < kJockeysPerYear * (g + 1); ++j)
            kanto += jockeyRegion(j) == 0 ? 1 : 0;
        if (kanto * 2 != kJockeysPerYear)
            return fail(detail, "age group %u has %u 関東 jockeys of %u", g, kanto, kJockeysPerYear);
    }
    // Each centre keeps free jockeys.
    for (std::uint32_t centre = 0; centre < 2; ++centre) {
        std::uint32_t free = 0;
        for (std::uint32_t j = firstActive; j < kMainJockeyCount; ++j) {
            if (jockeyRegion(j) != centre) continue;
            bool stable = false;
            // Only the 80 home trainers are searched, since the stable jockeys matter for the two
            // centres alone.
            for (std::uint32_t t = 0; t < 80; ++t) stable = stable || trainerStableJockey(t) == j;
            if (!stable) ++free;
        }
        if (free < 10) return fail(detail, "centre %u keeps %u jockeys free of stables", centre, free);
    }
    // Extra jockeys: every area and track covered.
    std::array<std::uint32_t, 22> absent{};
    bool evenFace = false;
    bool oddFace = false;
    for (std::uint32_t i = 0; i < kExtraJockeyCount; ++i) {
        const std::uint32_t id = kFirstExtraJockey + i;
        const std::uint32_t region = extraJockeyRegion(i);
        const bool local = id >= kFirstLocalJockeyId;
        const std::uint32_t lastLocal = kFirstLocalRegion + kLocalTrackCount - 1;
        if ((!local && (region < 2 || region > kNewZealandRegion)) ||
            (local && (region < kFirstLocalRegion || region > lastLocal))) {
            return fail(detail, "jockey %u rides in region %u", id, region);
        }
        if (isExtraJockeyPresent(i) != 0 || extraJockeyFriendship(i) != 0) return fail(detail, "jockey %u is already in Japan", id);
        // Despite its name this counts all extra jockeys by the region they ride in. The index is
        // in range because the region was tested just above.
        ++absent[region];
        // The conditional picks one of the two flags and sets it. Only jockeys of regions 2 to 5
        // with a face of their own count, and one with an even id and one with an odd id must both
        // be found.
        if (region >= 2 && region <= 5 && extraJockeyFaceId(i) < kFacelessFrom) (id % 2 == 0 ? evenFace : oddFace) = true;
    }
    for (std::uint32_t region = 2; region < 22; ++region) {
        if (absent[region] == 0) return fail(detail, "no jockey rides in region %u", region);
    }
    if (!evenFace || !oddFace) return fail(detail, "the autumn arrivals need foreign jockeys with faces of both id parities");
    bool oceaniaRiders[2] = {};
    // These riders are taken for the Oceania horses, so each has to ride in one of the two
    // countries and both countries have to occur among them.
    for (std::uint32_t id : kOceaniaFallbackJockeys) {
        const std::uint32_t region = jockeyRegion(id);
        if (region != kAustraliaRegion && region != kNewZealandRegion) {
            return fail(detail, "jockey %u, a rider of the Oceania horses, rides in region %u", id, region);
        }
        oceaniaRiders[region == kAustraliaRegion ? 0 : 1] = true;
    }
    if (!oceaniaRiders[0] || !oceaniaRiders[1]) return fail(detail, "the Oceania horses' riders need 豪州 and 新国");
    // Rookies.
    if (context.inputs != nullptr) {
        for (const RookieEntry& r : context.inputs->rookies) {
            if (r.face == 82) return fail(detail, "rookie %u wears face 82", r.record);
        }
        // Rookies are stored in debut order, kJockeysPerYear for each year. Year q takes the
        // entries from kJockeysPerYear * q on, and two of them must belong to centre 0.
        for (std::uint32_t q = 0; q < new_jockey_fields::kRecordCount / kJockeysPerYear; ++q) {
            std::uint32_t kanto = 0;
            for (std::uint32_t k = 0; k < kJockeysPerYear; ++k)
                kanto += context.inputs->rookies[kJockeysPerYear * q + k].centre == 0 ? 1 : 0;
            if (kanto != 2) return fail(detail, "the rookies of year %u are not two of each centre", q);
        }
    }
    // The horses' jockeys.
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) {
        if (!isLiveHorse(h)) continue;
        const std::uint32_t j = horseJockey(h);
        if (j == kNoJockey) continue;
        if (!isValidJockeyId(j) || (j < kMainJockeyCount && isJockeyRetired(j) != 0)) return fail(detail, "horse %u is ridden by retired jockey %u", h, j);
        const std::uint32_t region = horseRegion(h);
        // A home horse needs a main jockey of its own centre: region 1 asks for a jockey of region
        // 1, any other region for one of region 0. Horses elsewhere need a rider of exactly their
        // region.
        if (isMainHorseId(h) && (j >= kMainJockeyCount || jockeyRegion(j) != (region == 1 ? 1u : 0u))) {
            return fail(detail, "home horse %u of region %u is ridden by jockey %u of another centre", h, region, j);
        }
        if (!isMainHorseId(h) && jockeyRegion(j) != region) return fail(detail, "horse %u of region %u is ridden by jockey %u of region %u", h, region, j, jockeyRegion(j));
    }
    if (horseJockey(kMainHorseCount - 1) != kNoJockey) return fail(detail, "the player's first horse 2399 keeps a jockey");
    return true;
}

bool checkTrainers(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    std::uint32_t centres[2] = {};
    // Counts how many trainers keep each jockey as their stable jockey. A second one is refused,
    // since a jockey can belong to one stable only.
    std::vector<std::uint32_t> stableOf(kJockeyCount + 1, 0);
    std::uint32_t withStable = 0;
    for (std::uint32_t t = 0; t < kTrainerCount; ++t) {
        const std::uint32_t region = trainerRegion(t);
        if (t < 80) {
            if (region > 1) return fail(detail, "trainer %u trains in region %u", t, region);
            ++centres[region];
            for (std::uint32_t i = 0; i < 3; ++i) {
                // Goes through the two regular jockeys at i = 0 and 1 and the stable jockey at i =
                // 2, so the same rule serves all three. An open place holds kNoJockey and is
                // passed over.
                const std::uint32_t j = i < 2 ? trainerRegularJockey(t, i) : trainerStableJockey(t);
                if (j == kNoJockey) continue;
                if (j >= kMainJockeyCount || isJockeyRetired(j) != 0 || jockeyRegion(j) != region) {
                    return fail(detail, "trainer %u relies on jockey %u, not an active jockey of his centre", t, j);
                }
            }
            if (trainerStableJockey(t) != kNoJockey) {
                ++withStable;
                if (stableOf[trainerStableJockey(t)]++ > 0) return fail(detail, "jockey %u is the stable jockey of two trainers", trainerStableJockey(t));
            }
        } else if (region < 2 || region > 5) {
            return fail(detail, "foreign trainer %u trains in region %u", t, region);
        }
    }
    if (centres[0] != 40 || centres[1] != 40) return fail(detail, "%u 関東 and %u 関西 trainers, 40 each expected", centres[0], centres[1]);
    // At most half of the 80 home trainers may have a stable jockey at the start, so that rookies
    // still find stables to join.
    if (withStable > 40) return fail(detail, "%u trainers keep a stable jockey, at most 40 leave room for rookies", withStable);
    for (std::uint32_t t : {65u, 66u, 42u, 13u, 34u, 75u, 51u, 59u}) {
        if (trainerFaceId(t).number() >= kFacelessFrom)
            return fail(detail, "trainer %u speaks in the story and needs a face", t);
    }
    // Each trainer took at most his limit of this year's new horses, but for the fallbacks.
    std::vector<std::uint32_t> young(kTrainerCount, 0);
    for (std::uint32_t h = 0; h < kMainHorseCount; ++h) {
        if (isLiveHorse(h) && horseAge(h) == kYearlingAge) ++young[horseTrainer(h)];
    }
    for (std::uint32_t t = 0; t < 80; ++t) {
        const bool fallback =
            std::find(std::begin(kFallbackTrainers), std::end(kFallbackTrainers), t) != std::end(kFallbackTrainers);
        // The trainers in kFallbackTrainers take the horses that found no other place, so the
        // limit does not hold for them.
        if (young[t] > kMostNewHorsesPerTrainer && !fallback) {
            return fail(detail, "trainer %u took %u new horses, %u at most", t, young[t], kMostNewHorsesPerTrainer);
        }
    }
    return true;
}

bool checkOwners(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // Owner on the left, linked farm on the right. A home owner who is not in this list must have
    // no farm at all, so a new link has to be added here as well as in the data.
    static const std::map<std::uint32_t, std::uint32_t> kOwnerFarms = {
        {1, 3}, {2, 2}, {10, 9}, {11, 12}, {15, 27}, {18, 6}, {19, 18}, {20, 25}, {23, 4}, {31, 17}, {36, 14}};
    // Holds each owner's four colours and two patterns as one value. Two owners are told apart if
    // any of the six differs.
    std::set<std::array<std::uint32_t, 6>> designs;
    bool regions[6] = {};
    for (std::uint32_t o = 0; o < kOwnerCount; ++o) {
        namespace oc = owner_columns;
        const std::uint32_t state = oc::State::get(o);
        const std::uint32_t farm = oc::Farm::get(o);
        const std::uint32_t region = ownerRegion(o);
        const std::uint32_t fame = ownerFame(o);
        if (ownerFriendship(o) != 0) return fail(detail, "owner %u starts with friendship %u", o, ownerFriendship(o));
        std::array<std::uint32_t, 6> design = {oc::Colour1::get(o), oc::Colour2::get(o), oc::Colour3::get(o),
                                               oc::Colour4::get(o), oc::Pattern1::get(o), oc::Pattern2::get(o)};
        // The player's first two colours are compared as 0, whatever the record holds. Only this
        // copy is changed, not the record.
        if (o == kPlayerOwner) design[0] = design[1] = 0;
        if (!designs.insert(design).second) return fail(detail, "owner %u wears the racing colours of another owner", o);
        for (std::uint32_t k = 0; k < 2; ++k) {
            const std::uint32_t crown = k == 0 ? owner_fields::CrownName0::get(ownerRecord(o)) : owner_fields::CrownName1::get(ownerRecord(o));
            const std::uint32_t position = ownerCrownNamePosition(o, k);
            if (crown == kNoNamePart) {
                if (position != 0) return fail(detail, "owner %u places a crown name he has not", o);
                continue;
            }
            // A crown name must be a part with bit 0x0010 clear. checkNameDictionary counts only
            // parts that have the bit set, so the parts reserved for owners are not among those it
            // relies on for random names.
            if (!isDictionaryNameId(crown) || (nameAttributes(crown) & 0x0010) != 0) {
                return fail(detail, "owner %u: crown name %u is not a reserved part", o, crown);
            }
        }
        // The player's and the club's records are tested for their own starting values and leave
        // the loop here; the rules for trainers and farms below do not apply to them.
        if (o == kPlayerOwner) {
            if (state == 0 || farm != kPlayerFarm || region > 1 || fame != 0) return fail(detail, "the player's record: state %u, farm %u, region %u, fame %u", state, farm, region, fame);
            continue;
        }
        if (o == kClubOwner) {
            if (state != 0 || farm != kNoBreeder || fame != 0) return fail(detail, "the club: state %u, farm %u, fame %u", state, farm, fame);
            continue;
        }
        if (state == 0) return fail(detail, "owner %u takes no part", o);
        if (fame > 9000) return fail(detail, "owner %u has fame %u; the player could never lead", o, fame);
        const std::uint32_t t0 = ownerTrainer(o, 0);
        const std::uint32_t t1 = ownerTrainer(o, 1);
        if (o < 38) {
            if (region > 1) return fail(detail, "owner %u is of region %u", o, region);
            for (std::uint32_t t : {t0, t1}) {
                if (t >= 80) return fail(detail, "owner %u favours trainer %u, not a home trainer", o, t);
                // Both favoured trainers must be of the owner's own centre unless the record lets
                // him use trainers of any region.
                if (hasOwnerAnyRegionTrainers(o) == 0 && trainerRegion(t) != region) return fail(detail, "owner %u favours trainer %u of the other centre", o, t);
            }
            auto it = kOwnerFarms.find(o);
            const std::uint32_t wanted = it == kOwnerFarms.end() ? kNoBreeder : it->second;
            if (farm != wanted) return fail(detail, "owner %u is linked to farm %u, %u expected", o, farm, wanted);
        } else {
            if (region < 2) return fail(detail, "foreign owner %u is of region %u", o, region);
            regions[region] = true;
            for (std::uint32_t t : {t0, t1}) {
                const std::uint32_t tr = trainerRegion(t);
                // Foreign trainers are 80 to 89. Their region must be the owner's, except that
                // regions 3 and 4 serve each other: an owner of region 3 may favour a trainer of
                // region 4, but an owner of region 5 may not.
                const bool fits = t >= 80 && t < 90 && (tr == region || (region >= 3 && region <= 4 && tr >= 3 && tr <= 4));
                if (!fits) return fail(detail, "foreign owner %u favours trainer %u", o, t);
            }
            // A foreign owner may go without a farm. If he has one, it must be a breeding farm of
            // his area, which is group 1 for region 2 and group 2 for the other foreign regions.
            if (farm != kNoBreeder && (!isForeignBreeder(farm) || breederRegionGroup(farm) != (region == 2 ? 1u : 2u) || breederKind(farm) > 1)) {
                return fail(detail, "foreign owner %u is linked to farm %u", o, farm);
            }
        }
    }
    if (!ownersServeFoalOffer()) {
        return fail(detail,
                    "the December offer needs foreign owners of the USA and of elsewhere, and owners of both centres "
                    "besides owner 19");
    }
    if (!regions[2] || !(regions[3] || regions[4] || regions[5])) return fail(detail, "the foreign owners need the USA and Europe");
    // The order is strict: owner 16 below 21, 21 below 15, 15 below 23. Equal fames fail as well.
    if (!(ownerFame(16) < ownerFame(21) && ownerFame(21) < ownerFame(15) && ownerFame(15) < ownerFame(23))) {
        return fail(detail, "the rivals' fames %u, %u, %u, %u must rise", ownerFame(16), ownerFame(21), ownerFame(15), ownerFame(23));
    }
    for (std::uint32_t o : {36u, 0u, 19u, 7u, 23u, 21u, 8u}) {
        if (isCompanyOwner(o) || ownerFaceId(o).number() >= kFacelessFrom)
            return fail(detail, "greeting owner %u needs a person's name and a face", o);
    }
    return true;
}

bool checkFarms(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    std::uint32_t large = 0;
    // Farms whose region is fixed, farm on the left and region on the right. checkOpening relies
    // on eight of them, one for each region the player may choose.
    static const std::map<std::uint32_t, std::uint32_t> kRegions = {
        {9, 0}, {12, 1}, {4, 2}, {6, 3}, {18, 4}, {2, 5}, {25, 6}, {17, 7}, {15, 0}, {28, 1}, {29, 1}, {19, 4}, {5, 7}};
    for (std::uint32_t f = 0; f < kBreederCount; ++f) {
        const std::uint32_t kind = breederKind(f);
        const bool station = f == 5 || f == 15 || f == 19 || f == 28 || f == 29;
        // Works in both directions: these five farms must be stallion stations, of kind 2 or more,
        // and no other farm may be one.
        if (station != (kind >= 2)) return fail(detail, "farm %u is of kind %u", f, kind);
        if (f >= 40 && (breederRegion(f) < 8 || breederRegion(f) > 11)) return fail(detail, "foreign farm %u is in region %u", f, breederRegion(f));
        if (f < 40 && breederRegion(f) > 7) return fail(detail, "farm %u is in region %u", f, breederRegion(f));
        auto it = kRegions.find(f);
        if (it != kRegions.end() && breederRegion(f) != it->second) return fail(detail, "farm %u lies in region %u, %u expected", f, breederRegion(f), it->second);
        if (breederFaceId(f).number() >= kFacelessFrom && f != kPlayerFarm)
            return fail(detail, "the manager of farm %u has no face", f);
        // Counts breeding farms of size class 2 or more with ids below the player's farm.
        if (f < kPlayerFarm && kind <= 1 && breederSizeClass(f) >= 2) ++large;
        // word1 + word2 + suffix in 20 bytes.
        char a[16];
        char b[16];
        humanName(breederNamePartId(f, 0), a);
        humanName(breederNamePartId(f, 1), b);
        // Bytes that the ending of a farm's name takes, by kind. Two words of 6 and 4 bytes at a
        // farm of kind 2 make 6 + 4 + 10 = 20 and just fit; one more full-width character would
        // not.
        static constexpr std::size_t kSuffix[4] = {4, 8, 10, 8};
        if (f != kPlayerFarm && std::strlen(a) + std::strlen(b) + kSuffix[kind] > 20) return fail(detail, "the name of farm %u does not fit 20 bytes", f);
    }
    if (large < 4) return fail(detail, "%u large breeding farms, the imported mares' bidders need 4", large);
    const std::uint32_t face = breeder_columns::Face::get(kPlayerFarm);
    // The player's farm uses four faces in a row, from this number to this number + 3, so the last
    // of them has to lie below kFacelessFrom.
    if (face + 3 >= kFacelessFrom) return fail(detail, "the player's farm has no face (%u)", face);
    return true;
}

// What only a new world holds of the farms: play rates them (the opening does), lets the player's
// farm grow and stands the player's retired racehorses at it.
bool checkStartingFarms(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    for (std::uint32_t f = 0; f < kBreederCount; ++f) {
        if (breederRating(f) != 0) return fail(detail, "farm %u starts with a rating", f);
    }
    if (breederSizeClass(kPlayerFarm) != 0)
        return fail(detail, "the player's farm starts at size %u", breederSizeClass(kPlayerFarm));
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isSireSlotEmpty(s) && sireFarm(s) == kPlayerFarm) return fail(detail, "stallion %u stands at the player's farm", s);
    }
    return true;
}

bool checkFriendsAndSecretaries(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    for (std::uint32_t i = 0; i < kFriendCount; ++i) {
        if (friendStage(i) != 0) return fail(detail, "friend %u starts at stage %u", i, friendStage(i));
        if (friendFaceId(i).number() >= kFacelessFrom) return fail(detail, "friend %u has no face", i);
    }
    if (friendSex(2) != 1) return fail(detail, "friend 2 must be a woman");
    if (friendFamilyNameId(1) != ownerFamilyNameId(2)) return fail(detail, "friend 1 is not of owner 2's family");
    // The records are read straight from the block: the first secretary at its start, the second
    // one record further on.
    const std::uint32_t b0 = secretary_fields::PictureBase::get(SecretaryMem.data());
    const std::uint32_t b1 = secretary_fields::PictureBase::get(SecretaryMem.data() + kSecretaryRecordBytes);
    // Each secretary has four portraits in a row, and the two blocks must not touch. Bases 40 and
    // 43 overlap, since 40 < 47 and 43 < 44; bases 40 and 44 do not, since 44 < 44 is false.
    if (b0 + 3 >= kFacelessFrom || b1 + 3 >= kFacelessFrom || (b0 < b1 + 4 && b1 < b0 + 4)) {
        return fail(detail, "the secretaries' portrait blocks %u and %u overlap or have no faces", b0, b1);
    }
    return true;
}

// --- The opening -----------------------------------------------------------------------

bool checkOpening(const WorldCheckContext&, std::string& detail) {
    using namespace qv;
    // The partner farms of the eight region choices and their owners.
    static constexpr std::uint32_t kChoiceFarms[8] = {9, 12, 4, 6, 18, 2, 25, 17};
    // The index into kChoiceFarms is also the region the farm must lie in, so the order of that
    // list is part of the rule.
    for (std::uint32_t choice = 0; choice < 8; ++choice) {
        const std::uint32_t farm = kChoiceFarms[choice];
        if (breederRegion(farm) != choice || breederKind(farm) > 1) return fail(detail, "region choice %u: farm %u does not fit", choice, farm);
        std::vector<std::uint32_t> prices;
        std::uint32_t highest = 0;
        for (std::uint32_t m = 0; m < kMareCount; ++m) {
            if (mareFarm(m) != farm || isMareRetired(m)) continue;
            prices.push_back(marePrice(m));
            highest = std::max(highest, marePrice(m));
        }
        std::sort(prices.begin(), prices.end());
        // For an even number of prices this is the upper of the two middle ones: with six prices,
        // index 3. A farm without active mares gets 0 and then fails for want of a first
        // broodmare.
        const std::uint32_t median = prices.empty() ? 0 : prices[prices.size() / 2];
        std::uint32_t first = 0;
        for (std::uint32_t m = 0; m < kMareCount; ++m) {
            // The price must lie strictly between the median and the highest, so the farm's
            // dearest mare is never the one offered. The loop above has to finish first, because
            // both bounds come from it.
            if (mareFarm(m) == farm && !isMareRetired(m) && mareAge(m) >= 10 && mareAge(m) <= 14 && marePregnancy(m) == 1 &&
                marePrice(m) > median && marePrice(m) < highest && mareAbility(m) < 55) {
                ++first;
            }
        }
        if (first == 0) return fail(detail, "farm %u offers no first broodmare (in foal, 10-14, ability below 55, priced above its median)", farm);
    }
    for (std::uint32_t farm : {2u, 3u, 4u}) {
        std::uint32_t valuable = 0;
        for (std::uint32_t m = 0; m < kMareCount; ++m) {
            if (mareFarm(m) == farm && !isMareRetired(m) && mareAge(m) < 15 && marePrice(m) >= 3000) ++valuable;
        }
        if (valuable < 5) return fail(detail, "farm %u keeps %u mares priced 3000 or more under 15, friend 1 shows five", farm, valuable);
    }
    static constexpr std::uint32_t kPartnerFarms[7] = {9, 12, 2, 6, 18, 25, 17};
    for (std::uint32_t farm : kPartnerFarms) {
        std::uint32_t owner = kNoOwner;
        // Searches the home owners for the one linked to this farm. If several were linked, the
        // last would be taken; checkOwners allows each of these farms one owner.
        for (std::uint32_t o = 0; o < 38; ++o) {
            if (owner_columns::Farm::get(o) == farm) owner = o;
        }
        if (owner == kNoOwner) return fail(detail, "partner farm %u has no owner", farm);
        std::uint32_t older = 0;
        for (std::uint32_t h = 0; h < kMainHorseCount; ++h) older += horseOwner(h) == owner && horseAge(h) >= 4 ? 1 : 0;
        // Six horses are needed because earnings[5] and abilities[5], the sixth-best values, are
        // read below.
        if (older < 6) return fail(detail, "partner owner %u has %u horses aged 4 or more, 6 needed", owner, older);
        // The horses he offers from each of his trainers' stables (all owners' when he has
        // fewer than five), below his sixth-best earnings and ability.
        std::vector<std::uint32_t> earnings;
        std::vector<std::uint32_t> abilities;
        for (std::uint32_t h = 0; h < kMainHorseCount; ++h) {
            if (horseOwner(h) != owner || horseAge(h) < 4) continue;
            earnings.push_back(horseClassEarnings(h));
            abilities.push_back(horseAbility(h));
        }
        // Reverse iterators sort from the highest down, so index 5 is the sixth best. The two
        // lists are sorted apart, and the limits may come from different horses.
        std::sort(earnings.rbegin(), earnings.rend());
        std::sort(abilities.rbegin(), abilities.rend());
        for (std::uint32_t i = 0; i < 2; ++i) {
            const std::uint32_t trainer = ownerTrainer(owner, i);
            if (trainerFaceId(trainer).number() >= kFacelessFrom)
                return fail(detail, "partner owner %u's trainer %u has no face", owner, trainer);
            // Tests a horse of this trainer's stable, whoever owns it. It must not be in the open
            // class (6), and its class earnings and ability must both lie below the owner's sixth
            // best, so his leading horses are not given away.
            auto offerable = [&](std::uint32_t h) {
                const std::uint32_t age = horseAge(h);
                return age >= 4 && horseTrainer(h) == trainer && horseGrowthType(h) != 0 && horseClass(h) != 6 &&
                       horseEffectiveClassEarnings(h) < earnings[5] && horseAbility(h) < abilities[5] &&
                       !(horseAbility(h) >= 49 && horseStamina(h) >= 80 && age == 4);
            };
            std::uint32_t own = 0;
            std::uint32_t anyone = 0;
            for (std::uint32_t h = 0; h < kMainHorseCount; ++h) {
                if (!offerable(h)) continue;
                ++anyone;
                if (horseOwner(h) == owner) ++own;
            }
            // The owner's own horses are counted in anyone too, so this fails just when the whole
            // stable has fewer than five horses to offer.
            if (own < 5 && anyone < 5) return fail(detail, "partner owner %u offers %u horses of trainer %u's stable, 5 expected", owner, anyone, trainer);
        }
    }
    // The first horse's parents: five valuable Japanese mares aged 8-15 without a three-year-
    // old, each with a stallion the scene admits.
    std::vector<std::uint32_t> fees;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isSireSlotEmpty(s) && !isSireRetired(s) && isSireInJapan(s)) fees.push_back(sireFee(s));
    }
    std::sort(fees.rbegin(), fees.rend());
    // Guards the reading of fees[50] below, the 51st fee from the top, which is the lowest that a
    // stallion for the first horse may have.
    if (fees.size() < 51) return fail(detail, "fewer than 51 Japanese stallions at stud");
    const std::uint32_t fee51 = fees[50];
    std::vector<bool> damOfThree(kMareCount, false);
    // Marks the mares who already have a home horse of three, because the first horse would be of
    // the same age and a mare has one foal a year.
    for (std::uint32_t h = 0; h < kMainHorseCount; ++h) {
        if (horseAge(h) == 3 && isValidMareId(horseDam(h))) damOfThree[horseDam(h)] = true;
    }
    std::vector<std::uint32_t> mares;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareAtDomesticFarm(m) && !isMareRetired(m) && mareAge(m) >= 8 && mareAge(m) <= 15 && !damOfThree[m]) mares.push_back(m);
    }
    // A stable sort keeps mares of equal value in table order, so the same world always gives the
    // same five candidates.
    std::stable_sort(mares.begin(), mares.end(), [](std::uint32_t a, std::uint32_t b) { return mareValue(a) > mareValue(b); });
    if (mares.size() < 5) return fail(detail, "fewer than five candidate dams for the first horse");
    for (std::uint32_t i = 0; i < 5; ++i) {
        const std::uint32_t m = mares[i];
        bool found = false;
        // Stops at the first stallion that will do. He must be active, stand in Japan, be at least
        // 8, have a fee not below the 51st, be of another line than the mare, and keep the
        // inbreeding figure under the limit.
        for (std::uint32_t s = 0; s < kSireCount && !found; ++s) {
            if (isSireSlotEmpty(s) || isSireRetired(s) || !isSireInJapan(s) || sireAge(s) < 8 || sireFee(s) < fee51) continue;
            if (sireBloodLine(s) == mareBloodLine(m)) continue;
            PedigreeTable table{};
            buildPedigreeTable(sireAncestor(s), mareAncestor(m), table);
            std::uint32_t worst = 0;
            // Takes the highest figure over all places of the joint pedigree, so one ancestor
            // repeated too closely is enough to rule the pair out.
            for (std::uint32_t p = 0; p < kPedigreeEntries; ++p) worst = std::max(worst, inbreedingPercent(table, table[p], p % 2));
            found = worst < 2000;
        }
        if (!found) return fail(detail, "broodmare %u, a candidate dam of the first horse, has no admissible stallion", m);
    }
    // The October auction finds a full offer beyond the farms' keep (its draws only order the
    // lots, and the generator is left as it was).
    const std::uint32_t seed = randomSeed();
    // Only the number of mares found is used here; the list itself is dropped.
    const std::size_t offered = gatherAuctionMares().size();
    setRandomSeed(seed);
    if (offered < kMaxAuctionMares)
        return fail(detail, "the broodmare auction finds %zu mares to offer, %u expected", offered, kMaxAuctionMares);
    return true;
}

}  // namespace

// The list is built at the first call and lives until the program ends, so the reference may be
// kept. A check is known by its name here, which is both the key for runWorldCheck and the start
// of each error message.
const std::vector<WorldCheck>& worldChecks() {
    // The order is that in which checkWorld runs them. Links are tested before the checks that
    // follow them: parents comes before blood lines, which reads the line of each horse's sire. A
    // new check belongs after those whose rules it takes for granted.
    static const std::vector<WorldCheck> checks = {
        {"record layout", checkRecordLayout},
        {"base records", checkBaseRecords},
        {"home racehorses", checkHomeRacehorses},
        {"racehorses abroad", checkRacehorsesAbroad},
        {"Oceania and local horses", checkOverseasAndLocal},
        {"foals", checkFoals},
        {"broodmares", checkBroodmares},
        {"stallions", checkStallions},
        {"parents", checkParents},
        {"pedigrees", checkPedigrees},
        {"blood lines", checkBloodLines},
        {"horse names", checkHorseNames},
        {"people's names", checkHumanNames},
        {"race names and keys", checkRaceNamesAndKeys},
        {"careers", checkCareers},
        {"result fields", checkResultFields},
        {"listed wins", checkListedWins},
        {"January state", checkJanuaryState},
        {"innate values and classes", checkInnateValues},
        {"jockeys", checkJockeys},
        {"trainers", checkTrainers},
        {"owners", checkOwners},
        {"farms", checkFarms},
        {"starting farms", checkStartingFarms},
        {"friends and secretaries", checkFriendsAndSecretaries},
        {"opening", checkOpening},
        {"name dictionary", checkNameDictionary},
    };
    return checks;
}

// Installs the files and stops at the first check that fails, so error describes one fault even if
// the world has several. The tables keep this world afterwards, whatever the answer.
bool checkWorld(const WorldFiles& files, const WorldCheckContext& context, std::string& error) {
    if (!installWorldFiles(files, context, error)) return false;
    for (const WorldCheck& check : worldChecks()) {
        std::string detail;
        if (!check.run(context, detail)) {
            error = std::string(check.name) + ": " + detail;
            return false;
        }
    }
    return true;
}

// Runs one check on the tables as they stand and installs nothing, so installWorldFiles has to
// have succeeded before. The name must match an entry of the list exactly; an unknown one is
// reported as an error and does not pass silently.
bool runWorldCheck(const std::string& name, const WorldCheckContext& context, std::string& error) {
    for (const WorldCheck& check : worldChecks()) {
        if (name != check.name) continue;
        std::string detail;
        if (check.run(context, detail)) return true;
        error = std::string(check.name) + ": " + detail;
        return false;
    }
    error = "no check named '" + name + "'";
    return false;
}

}  // namespace kit
