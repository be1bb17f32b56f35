#include "game/SaveFile.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Application.h"
#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "game/world/LoadedValues.h"
#include "platform/Files.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/FoalSlots.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QV_RESULT_SWEEP_AVX2 1
#else
#define QV_RESULT_SWEEP_AVX2 0
#endif

namespace qv {

namespace {

// One stretch of a part: the game-state record, the player's record, or bytes of a block.
enum class ItemKind { GameState, Player, Block };

struct SaveItem {
    ItemKind kind;
    MemoryBlock* block;
    std::uint32_t offset;
    std::uint32_t size;
};

// One yearly plane of the result history.
constexpr std::uint32_t kResultPlaneBytes = kRaceSlotCount * kResultRecordSize;
static_assert(kResultPlaneBytes == 497'568);

constexpr SaveItem block(MemoryBlock& b, std::uint32_t size) { return {ItemKind::Block, &b, 0, size}; }
constexpr SaveItem plane(std::uint32_t index) {
    return {ItemKind::Block, &ResultMem, index * kResultPlaneBytes, kResultPlaneBytes};
}

constexpr SaveItem kPartAItems[] = {
    {ItemKind::GameState, nullptr, 0, GameStateRecord::kSize},
    {ItemKind::Player, nullptr, 0, PlayerRecord::kSize},
    block(BaseHorseMem, kBaseHorseMemSize),
    block(HorseMem, kHorseMemSize),
    block(AbroadHorseMem, kAbroadHorseMemSize),
    block(PublicHorseMem, kPublicHorseMemSize),
    block(OceaniaHorseMem, kOceaniaHorseMemSize),
    block(SireMem, kSireMemSize),
    block(MareMem, kMareMemSize),
    block(PonyMem, kPonyMemSize),
    block(AncestorMem, kAncestorMemSize),
    block(BloodMem, kBloodMemSize),
    block(BloodRuleRateMem, kBloodRuleRateMemSize),
    block(UserHorseNameMem, kUserHorseNameMemSize),
    block(UserHorseMem, kUserHorseMemSize),
    block(UserPonyMem, kUserPonyMemSize),
    block(RaceRightMem, kRaceRightMemSize),
    block(CommendationMem, kCommendationMemSize),
    block(MemoraiHorseMem, kMemoraiHorseMemSize),
    block(JockeyMem, kJockeyMemSize),
    block(ExtraJockeyMem, kExtraJockeyMemSize),
    block(TrainerMem, kTrainerMemSize),
    block(BreederMem, kBreederMemSize),
    block(OwnerMem, kOwnerMemSize),
    block(FriendMem, kFriendMemSize),
    block(RaceEntryMem, kRaceEntryMemSize),
    block(ThreeAgeWinHorseMem, kThreeAgeWinHorseMemSize),
    block(JapanRecordDataMem, kJapanRecordDataMemSize),
    block(ChronologicalDataMem, kChronologicalDataMemSize),
    plane(0),
};
constexpr SaveItem kPartBItems[] = {plane(1), plane(2)};
constexpr SaveItem kPartCItems[] = {plane(3), plane(4)};

struct PartItems {
    const SaveItem* items;
    std::size_t count;
};

constexpr PartItems partItems(std::uint32_t part) {
    switch (part) {
        case 0: return {kPartAItems, std::size(kPartAItems)};
        case 1: return {kPartBItems, std::size(kPartBItems)};
        default: return {kPartCItems, std::size(kPartCItems)};
    }
}

constexpr std::uint32_t itemsSize(std::uint32_t part) {
    std::uint32_t total = kSaveHeaderSize;
    const PartItems p = partItems(part);
    for (std::size_t i = 0; i < p.count; ++i) total += p.items[i].size;
    return total;
}

// The format is fixed: the block sizes must add up to the sizes of the files.
static_assert(std::size(kPartAItems) == 30);
static_assert(kResultMemSize == 5 * kResultPlaneBytes);

// The bytes of an item in the running game; null when its block is not there whole.
std::uint8_t* itemBytes(const SaveItem& item) {
    switch (item.kind) {
        case ItemKind::GameState: return gameState().bytes;
        case ItemKind::Player: return playerRecord().bytes;
        case ItemKind::Block:
            if (!item.block->isAllocated() || item.block->size() < item.offset + item.size) return nullptr;
            return item.block->data() + item.offset;
    }
    return nullptr;
}

// --- Validity tests ------------------------------------------------------------------

bool isKeyNoneOrRestAtAll(RaceKey key) { return isValidRaceKey(key) || isRaceKeyNone(key) || isPastureRestKey(key); }

// The same of every 16-bit key, worked out once: a load tests some six hundred thousand keys.
struct KeyTable {
    std::array<std::uint64_t, 65536 / 64> bits{};
    KeyTable() {
        for (std::uint32_t k = 0; k < 65536; ++k) {
            if (isKeyNoneOrRestAtAll(static_cast<RaceKey>(k))) bits[k >> 6] |= std::uint64_t{1} << (k & 63);
        }
    }
    bool has(RaceKey key) const { return ((bits[key >> 6] >> (key & 63)) & 1) != 0; }
};

const KeyTable& keyTable() {
    static const KeyTable table;
    return table;
}

bool isKeyNoneOrRest(RaceKey key) { return keyTable().has(key); }
bool isHorseOrNone(std::uint32_t id) { return isValidHorseId(id) || id == kNoHorse; }

// A text field holds its terminator inside its capacity.
bool isTerminated(const std::uint8_t* bytes, std::size_t offset, std::size_t capacity) {
    return std::memchr(bytes + offset, 0, capacity) != nullptr;
}

bool arePlayerTextsTerminated() {
    using L = PlayerRecordLayout;
    const std::uint8_t* p = playerRecord().bytes;
    struct Text {
        std::size_t offset;
        std::size_t capacity;
    };
    static constexpr Text kTexts[] = {
        {L::kFamilyName, 9},      {L::kGivenName, 9},       {L::kAddressForm, 17},
        {L::kFarmName, 13},       {L::kCrownNames, 11},     {L::kCrownNames + 11, 11},
        {L::kClubName, 17},       {L::kClubCrownNames, 11}, {L::kClubCrownNames + 11, 11},
    };
    for (const Text& t : kTexts) {
        if (!isTerminated(p, t.offset, t.capacity)) return false;
    }
    return true;
}

bool areHorseKeysValid() {
    const KeyTable& keys = keyTable();
    for (std::uint32_t id = 0; id < kFirstOceaniaHorseId; ++id) {
        if (!keys.has(static_cast<RaceKey>(horseNextRace(id)))) return false;
        if (!keys.has(static_cast<RaceKey>(horseLatestResult(id)))) return false;
    }
    return true;
}

// The sweep over the result history: 16-bit lanes tested side by side, branch-free, so that
// the compiler turns it into vector code. A record's runners are its first 16 words and its
// links the 16 after them.
namespace result_sweep {

static_assert(kNoHorse == kHorseIdCount, "a runner is sound exactly when it is at most kNoHorse");
static_assert(result_fields::Horse::offset == 0 && result_fields::Horse::mask == 0xFFFF);
static_assert(result_fields::PreviousRace::offset == 32 && result_fields::PreviousRace::mask == 0xFFFF);

using Words = std::uint16_t __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Words) / sizeof(std::uint16_t);
static_assert(kResultPlaces % kLanes == 0);

inline Words loadWords(const std::uint8_t* at) {
    Words w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// All ones in the lanes that hold a race key (isValidRaceKey), none or rest, spelt out on the
// key's fields: a month below 12; areas 0-4 with a race number below 7, areas 3 and 4 also with
// number 7 on day 0 (their numbers run to 13), area 5 with number 0.
inline Words soundLinks(Words key) {
    const Words area = key & 0x0038;
    const Words fields = key & 0x03F8;
    Words race = (area <= 0x0020) & ((key & 0x01C0) != 0x01C0);
    race |= (fields == 0x01D8) | (fields == 0x01E0) | ((key & 0x01F8) == 0x0028);
    return (race & (key < 0xC000)) | (key >= kPastureRestKey);
}

bool areRecordsSound(const std::uint8_t* records, std::size_t count) {
    Words runners{};  // nonzero lanes: a runner above none
    Words links = ~Words{};  // zero lanes: a link that is no key
    for (std::size_t record = 0; record < count; ++record) {
        const std::uint8_t* r = records + record * kResultRecordSize;
        for (std::size_t lane = 0; lane < kResultPlaces; lane += kLanes) {
            runners |= loadWords(r + 2 * lane) > static_cast<std::uint16_t>(kNoHorse);
            links &= soundLinks(loadWords(r + 32 + 2 * lane));
        }
    }
    const Words faults = runners | ~links;
    std::uint64_t words[sizeof(Words) / 8];
    std::memcpy(words, &faults, sizeof words);
    std::uint64_t any = 0;
    for (std::uint64_t w : words) any |= w;
    return any == 0;
}

#if QV_RESULT_SWEEP_AVX2
// The same sweep on processors with AVX2, a record to a step. A link's area, number and day
// (bits 3-9) are looked up in 16 rows of 8 bits (rows by bits 3-6, the bit by bits 7-9), made
// from isValidRaceKey itself; a month of 12 or more saturates the key to all ones first, whose
// fields no race has, and none and rest are taken apart. A runner is sound when the largest is.
struct LinkRows {
    std::uint8_t rows[16] = {};
    LinkRows() {
        for (std::uint32_t low = 0; low < 16; ++low) {
            for (std::uint32_t high = 0; high < 8; ++high) {
                if (isValidRaceKey(static_cast<RaceKey>(low << 3 | high << 7))) rows[low] |= 1u << high;
            }
        }
    }
};

__attribute__((target("avx2"))) bool areRecordsSoundAvx2(const std::uint8_t* records, std::size_t count) {
    static const LinkRows kLinkRows;
    const __m256i rows = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kLinkRows.rows)));
    const __m256i bits =
        _mm256_broadcastsi128_si256(_mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0));
    const __m256i monthLift = _mm256_set1_epi16(0x4000);  // 0xC000 and above saturate
    const __m256i low4 = _mm256_set1_epi16(0x000F);
    const __m256i low3 = _mm256_set1_epi16(0x0007);
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i ones = _mm256_set1_epi16(-1);
    const __m256i zero = _mm256_setzero_si256();
    __m256i runners = zero;  // the largest runner in each lane
    __m256i faults = zero;   // nonzero bytes: a link that is no key
    for (std::size_t record = 0; record < count; ++record) {
        const std::uint8_t* r = records + record * kResultRecordSize;
        runners = _mm256_max_epu16(runners, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r)));
        const __m256i key = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + 32));
        const __m256i fields = _mm256_srli_epi16(_mm256_adds_epu16(key, monthLift), 3);
        const __m256i row = _mm256_shuffle_epi8(rows, _mm256_and_si256(fields, low4));
        const __m256i bit = _mm256_shuffle_epi8(bits, _mm256_and_si256(_mm256_srli_epi16(fields, 4), low3));
        // The high byte of each lane looks up row 0 and bit 0 (the key 0, a race), never zero.
        const __m256i noRace = _mm256_cmpeq_epi8(_mm256_and_si256(row, bit), zero);
        const __m256i noneOrRest = _mm256_cmpeq_epi16(_mm256_or_si256(key, one), ones);
        faults = _mm256_or_si256(faults, _mm256_andnot_si256(noneOrRest, noRace));
    }
    faults = _mm256_or_si256(faults, _mm256_subs_epu16(runners, _mm256_set1_epi16(kNoHorse)));
    return _mm256_testz_si256(faults, faults) != 0;
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

}  // namespace result_sweep

// The fault of one record, place by place: the first place that holds a runner that is no horse
// or a link that is no key.
SaveFault resultRecordFault(const std::uint8_t* r) {
    for (std::uint32_t place = 0; place < kResultPlaces; ++place) {
        if (!isHorseOrNone(result_fields::Horse::get(r + 2 * place))) return SaveFault::ResultRunner;
        if (!isKeyNoneOrRest(static_cast<RaceKey>(result_fields::PreviousRace::get(r + 2 * place)))) {
            return SaveFault::ResultLink;
        }
    }
    return SaveFault::None;
}

SaveFault checkResultHistory() {
    if (!ResultMem.isAllocated() || ResultMem.size() < kResultMemSize) return SaveFault::None;
    constexpr std::uint32_t kRecords = kResultPlaneCount * kRaceSlotCount;
    if (areResultRecordsSound(ResultMem.data(), kRecords)) return SaveFault::None;
    // Only a damaged save comes here: the first record at fault names it.
    for (std::uint32_t record = 0; record < kRecords; ++record) {
        const SaveFault fault = resultRecordFault(ResultMem.data() + record * kResultRecordSize);
        if (fault != SaveFault::None) return fault;
    }
    return SaveFault::None;
}

// --- Files ---------------------------------------------------------------------------

SaveStepHook saveStepHook = nullptr;

void reachStep(SaveStep step, std::uint32_t part) {
    if (saveStepHook != nullptr) saveStepHook(step, part);
}

// Where the files of one slot lie on this system.
struct SlotPaths {
    std::array<std::string, kSavePartCount> part;
    std::array<std::string, kSavePartCount> temporary;
    std::string commit;
};

// "SVDATA1.QVL.commit" of the slot.
std::string commitRecordName(std::uint32_t slot) {
    std::string name = "SVDATA1.QVL.commit";
    name[6] = static_cast<char>('1' + slot);
    return name;
}

// False when the saves' folder cannot be found (or, with forCreate, made). The record lies in
// the folder the parts are found in, spelt as the game writes it.
bool resolveSlotPaths(std::uint32_t slot, bool forCreate, SlotPaths& paths) {
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        paths.part[part] = plat::resolveGamePath(saveFileName(slot, part), forCreate);
        if (paths.part[part].empty()) return false;
        paths.temporary[part] = paths.part[part] + ".tmp";
    }
    const std::size_t slash = paths.part[0].rfind('/');
    if (slash == std::string::npos) return false;
    paths.commit = paths.part[0].substr(0, slash + 1) + commitRecordName(slot);
    return true;
}

bool fileExists(const std::string& path) {
    plat::File file;
    return file.open(path, plat::FileAccess::None);
}

// Removes what a save left behind that never became the slot's.
void removeTemporaryFiles(const SlotPaths& paths) {
    for (const std::string& path : paths.temporary) plat::removeFile(path);
}

bool writeWholeSaveFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::uint32_t part) {
    plat::File file;
    if (!file.create(path)) return false;
    reachStep(SaveStep::TemporaryCreated, part);
    const auto size = static_cast<std::uint32_t>(bytes.size());
    const bool written = file.write(bytes.data(), size) == size && file.flush();
    const bool closed = file.closeChecked();
    return written && closed;
}

// The commit record: its being on the disk is what counts, so it is empty.
bool writeCommitRecord(const std::string& path) {
    plat::File file;
    if (!file.create(path)) return false;
    const bool flushed = file.flush();
    return file.closeChecked() && flushed && plat::syncFolderOf(path);
}

// Whether a temporary holds a part as a load would take it: its exact size and its header.
bool isTemporarySound(const std::string& path, std::uint32_t part) {
    plat::File file;
    std::uint8_t header[kSaveHeaderSize];
    return file.open(path, plat::FileAccess::Read) && file.size() == savePartSize(part) &&
           file.read(header, kSaveHeaderSize) == kSaveHeaderSize &&
           std::memcmp(header, saveHeaderText(part), kSaveHeaderSize) == 0;
}

// The record goes first and the temporaries after it: a crash in between leaves temporaries
// without a record, which the next use throws away.
bool dropPendingSave(const SlotPaths& paths) {
    if (!plat::removeFile(paths.commit) || !plat::syncFolderOf(paths.commit)) return false;
    removeTemporaryFiles(paths);
    return true;
}

enum class PendingSave { Finished, Dropped, Failed };

// The temporaries take the parts' places, then the record goes; a part already replaced has
// no temporary left. Temporaries are flushed before the record is written, so one that a load
// would refuse was damaged on the disk since: the save they belong to is dropped and the parts
// stay as they are. Failed when a rename or removal fails: the record stays for the next try.
PendingSave finishPendingSave(const SlotPaths& paths) {
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        if (fileExists(paths.temporary[part]) && !isTemporarySound(paths.temporary[part], part)) {
            return dropPendingSave(paths) ? PendingSave::Dropped : PendingSave::Failed;
        }
    }
    bool moved = false;
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        if (!fileExists(paths.temporary[part])) continue;
        if (!plat::moveIntoPlace(paths.temporary[part], paths.part[part])) return PendingSave::Failed;
        moved = true;
        reachStep(SaveStep::PartReplaced, part);
    }
    // One sync of the folder makes every rename durable before the record goes: while the
    // record stays, a crash that lost some of them has them done again.
    if (moved && !plat::syncFolderOf(paths.commit)) return PendingSave::Failed;
    // The removal must be durable before the next save's temporaries appear, or a crash could
    // bring the record back over them.
    if (!plat::removeFile(paths.commit) || !plat::syncFolderOf(paths.commit)) return PendingSave::Failed;
    reachStep(SaveStep::CommitRemoved, 0);
    return PendingSave::Finished;
}

bool settlePaths(const SlotPaths& paths) {
    if (fileExists(paths.commit)) return finishPendingSave(paths) != PendingSave::Failed;
    // Without the record no temporary ever replaced a part: the save they belong to was
    // stopped before it was whole.
    removeTemporaryFiles(paths);
    return true;
}

}  // namespace

std::uint32_t savePartSize(std::uint32_t part) {
    switch (part) {
        case 0: return kSavePartASize;
        case 1: return kSavePartBSize;
        case 2: return kSavePartCSize;
        default: return 0;
    }
}

static_assert(itemsSize(0) == kSavePartASize);
static_assert(itemsSize(1) == kSavePartBSize);
static_assert(itemsSize(2) == kSavePartCSize);

const char* saveFileName(std::uint32_t slot, std::uint32_t part) {
    static char name[] = "SAVEDATA\\SVDATA1A.QVL";
    name[15] = static_cast<char>('1' + (slot < kSaveSlotCount ? slot : 0));
    name[16] = static_cast<char>('A' + (part < kSavePartCount ? part : 0));
    return name;
}

const char* saveHeaderText(std::uint32_t part) {
    static char header[kSaveHeaderSize] = "QVL SAVEDATAA";
    header[12] = static_cast<char>('A' + (part < kSavePartCount ? part : 0));
    return header;
}

void captureSaveImage(SaveImage& image) {
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        std::vector<std::uint8_t>& bytes = image.parts[part];
        // Every byte is written below, so an image of the right size is not cleared first.
        bytes.resize(savePartSize(part));
        std::memcpy(bytes.data(), saveHeaderText(part), kSaveHeaderSize);
        std::uint32_t at = kSaveHeaderSize;
        const PartItems p = partItems(part);
        for (std::size_t i = 0; i < p.count; ++i) {
            // A block that is not there (never in the game) is saved as zeros.
            if (const std::uint8_t* from = itemBytes(p.items[i])) {
                std::memcpy(bytes.data() + at, from, p.items[i].size);
            } else {
                std::memset(bytes.data() + at, 0, p.items[i].size);
            }
            at += p.items[i].size;
        }
    }
}

void applySaveImage(const SaveImage& image) {
    if (!isSaveImageSound(image)) return;
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        const std::vector<std::uint8_t>& bytes = image.parts[part];
        std::uint32_t at = kSaveHeaderSize;
        const PartItems p = partItems(part);
        for (std::size_t i = 0; i < p.count; ++i) {
            if (std::uint8_t* to = itemBytes(p.items[i])) std::memcpy(to, bytes.data() + at, p.items[i].size);
            at += p.items[i].size;
        }
    }
}

bool isSavePartSound(std::uint32_t part, const std::uint8_t* bytes, std::size_t size) {
    return part < kSavePartCount && bytes != nullptr && size == savePartSize(part) &&
           std::memcmp(bytes, saveHeaderText(part), kSaveHeaderSize) == 0;
}

bool isSaveImageSound(const SaveImage& image) {
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        if (!isSavePartSound(part, image.parts[part].data(), image.parts[part].size())) return false;
    }
    return true;
}

bool canRunResultSweep(ResultSweep sweep) {
    switch (sweep) {
        case ResultSweep::Portable: return true;
        case ResultSweep::Avx2:
#if QV_RESULT_SWEEP_AVX2
            return result_sweep::hasAvx2();
#else
            return false;
#endif
    }
    return false;
}

bool areResultRecordsSoundBy(ResultSweep sweep, const std::uint8_t* records, std::size_t count) {
#if QV_RESULT_SWEEP_AVX2
    if (sweep == ResultSweep::Avx2 && result_sweep::hasAvx2()) return result_sweep::areRecordsSoundAvx2(records, count);
#endif
    if constexpr (std::endian::native == std::endian::little) return result_sweep::areRecordsSound(records, count);
    for (std::size_t record = 0; record < count; ++record) {
        if (resultRecordFault(records + record * kResultRecordSize) != SaveFault::None) return false;
    }
    return true;
}

bool areResultRecordsSound(const std::uint8_t* records, std::size_t count) {
    return areResultRecordsSoundBy(ResultSweep::Avx2, records, count);
}

SaveFault checkLoadedGame() {
    if (currentMonth() > 11 || currentDayPhase() > kSundayRaceDay) return SaveFault::Date;
    if (!arePlayerTextsTerminated()) return SaveFault::PlayerText;
    if (!isHorseOrNone(homeHorse())) return SaveFault::HomeHorse;
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        if (!isHorseOrNone(ownHorseId(slot))) return SaveFault::StableSlot;
        // Position 0 of a plan is the horse's next race, tested with the horses below.
        for (std::uint32_t i = 1; i < kRacePlanPositions; ++i) {
            if (!isKeyNoneOrRest(ownHorsePlannedRace(slot, i))) return SaveFault::StablePlan;
        }
    }
    for (std::uint32_t slot = 0; slot < kFoalSlotCount; ++slot) {
        if (!isValidPonyId(ownFoalId(slot)) && ownFoalId(slot) != kNoPony) return SaveFault::FoalSlot;
    }
    if (!areHorseKeysValid()) return SaveFault::HorseRaceKey;
    return checkResultHistory();
}

void setSaveStepHook(SaveStepHook hook) { saveStepHook = hook; }

bool settleSlot(std::uint32_t slot) {
    if (slot >= kSaveSlotCount) return false;
    SlotPaths paths;
    // A folder that cannot even be named holds nothing to settle.
    if (!resolveSlotPaths(slot, false, paths)) return true;
    return settlePaths(paths);
}

int slotExists(std::uint32_t slot) {
    if (slot >= kSaveSlotCount || !settleSlot(slot)) return 0;
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        DataFile file;
        if (!file.openFileForRead(saveFileName(slot, part))) return 0;
        std::uint8_t header[kSaveHeaderSize];
        if (file.dataFileSize() != savePartSize(part) || file.readDataFile(header, kSaveHeaderSize) != kSaveHeaderSize ||
            std::memcmp(header, saveHeaderText(part), kSaveHeaderSize) != 0) {
            return 0;
        }
    }
    return 1;
}

bool readSaveImage(std::uint32_t slot, SaveImage& image) {
    if (slot >= kSaveSlotCount || !settleSlot(slot)) return false;
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        std::vector<std::uint8_t>& bytes = image.parts[part];
        bytes.clear();
        DataFile file;
        if (!file.openFileForRead(saveFileName(slot, part))) return false;
        const std::uint32_t size = savePartSize(part);
        if (file.dataFileSize() != size) return false;
        bytes.resize(size);
        if (file.readDataFile(bytes.data(), size) != size) return false;
        if (!isSavePartSound(part, bytes.data(), bytes.size())) return false;
    }
    return true;
}

bool writeSaveImage(std::uint32_t slot, const SaveImage& image) {
    if (slot >= kSaveSlotCount || !isSaveImageSound(image)) return false;
    SlotPaths paths;
    if (!resolveSlotPaths(slot, true, paths) || !settlePaths(paths)) return false;
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        if (!writeWholeSaveFile(paths.temporary[part], image.parts[part], part)) {
            removeTemporaryFiles(paths);
            return false;
        }
        reachStep(SaveStep::TemporaryWritten, part);
    }
    // The temporaries' names must be on the disk before the record that points at them.
    if (!plat::syncFolderOf(paths.commit) || !writeCommitRecord(paths.commit)) {
        plat::removeFile(paths.commit);
        removeTemporaryFiles(paths);
        return false;
    }
    reachStep(SaveStep::CommitWritten, 0);
    return finishPendingSave(paths) == PendingSave::Finished;
}

int saveSlot(std::uint32_t slot) {
    if (slot >= kSaveSlotCount) return 0;
    setSavedSeed(randomSeed());
    // The image stays from one save to the next, so that a save neither allocates nor clears
    // its three megabytes again.
    static SaveImage image;
    captureSaveImage(image);
    return writeSaveImage(slot, image) ? 1 : 0;
}

namespace {

// The validity tests read the game through the world's own accessors, so the staged game is
// put in place for them; the former one comes back when they fail, or when keep is false.
SaveFault testStagedGame(const SaveImage& staged, bool keep) {
    SaveImage former;
    captureSaveImage(former);
    applySaveImage(staged);
    const SaveFault fault = checkLoadedGame();
    if (fault != SaveFault::None || !keep) applySaveImage(former);
    return fault;
}

}  // namespace

namespace {

// The game a load stages: each block a save holds in bytes of its own, the size of the block,
// and the two records. The bytes stay from one load to the next (after a load they hold the
// former game), so a load neither allocates nor clears them again: the parts are read straight
// into them, and the blocks and the staged bytes change places at once.
struct StagedBlock {
    MemoryBlock* block = nullptr;
    std::uint32_t covered = 0;  // the bytes a save holds of the block
    std::uint32_t size = 0;     // the block's size (or the bytes covered of a block not there)
    std::uint8_t* bytes = nullptr;
};

struct StagedGame {
    std::vector<StagedBlock> blocks;
    std::uint8_t gameState[GameStateRecord::kSize];
    std::uint8_t player[PlayerRecord::kSize];
    ~StagedGame() {
        for (StagedBlock& b : blocks) std::free(b.bytes);
    }
};

StagedGame& stagedGame() {
    static StagedGame staged;
    return staged;
}

// The bytes of a save's blocks end where each block does.
std::uint32_t coveredSize(const MemoryBlock* block) {
    std::uint32_t end = 0;
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        const PartItems p = partItems(part);
        for (std::size_t i = 0; i < p.count; ++i) {
            if (p.items[i].block == block) end = std::max(end, p.items[i].offset + p.items[i].size);
        }
    }
    return end;
}

// The staged bytes of a block, made (uncleared) the first time or when the block's size has
// changed; null when memory is short.
StagedBlock* stagedBlock(StagedGame& staged, MemoryBlock* block) {
    StagedBlock* b = nullptr;
    for (StagedBlock& s : staged.blocks) {
        if (s.block == block) b = &s;
    }
    if (b == nullptr) b = &staged.blocks.emplace_back(StagedBlock{block, coveredSize(block)});
    const std::uint32_t size = block->isAllocated() ? block->size() : b->covered;
    if (b->bytes == nullptr || b->size != size) {
        std::free(b->bytes);
        b->bytes = static_cast<std::uint8_t*>(std::malloc(size == 0 ? 1 : size));
        b->size = size;
    }
    return b->bytes != nullptr ? b : nullptr;
}

// Reads the slot's parts into the staged game: each part whole, its exact size and its header.
bool readStagedGame(std::uint32_t slot, StagedGame& staged) {
    if (slot >= kSaveSlotCount) return false;
    // Part A found as the game spells it names the folder, where the other parts and the
    // record are looked for under their own spelling first. Only a record (a save stopped
    // after it) asks for the slot to be settled before it is read; temporaries without one
    // belong to no save and are left to the slot's next listing or save.
    SlotPaths paths;
    std::string folder = plat::resolveGamePath("SAVEDATA", false);
    if (folder.empty()) return false;
    folder += '/';
    if (fileExists(folder + commitRecordName(slot))) {
        if (!resolveSlotPaths(slot, false, paths) || !settlePaths(paths)) return false;
    } else {
        for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
            const char* name = saveFileName(slot, part);
            paths.part[part] = folder + (std::strrchr(name, '\\') + 1);
        }
    }
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        plat::File file;
        if (!file.open(paths.part[part], plat::FileAccess::Read)) {
            // A part spelt otherwise, found as resolveGamePath finds it.
            paths.part[part] = plat::resolveGamePath(saveFileName(slot, part), false);
            if (!file.open(paths.part[part], plat::FileAccess::Read)) return false;
        }
        if (file.sizeWhenOpened() != savePartSize(part)) return false;
        std::uint8_t header[kSaveHeaderSize];
        std::array<plat::FilePiece, 1 + std::size(kPartAItems)> pieces;
        pieces[0] = {header, kSaveHeaderSize};
        const PartItems p = partItems(part);
        for (std::size_t i = 0; i < p.count; ++i) {
            const SaveItem& item = p.items[i];
            std::uint8_t* to = nullptr;
            switch (item.kind) {
                case ItemKind::GameState: to = staged.gameState; break;
                case ItemKind::Player: to = staged.player; break;
                case ItemKind::Block: {
                    StagedBlock* b = stagedBlock(staged, item.block);
                    if (b == nullptr || b->size < item.offset + item.size) return false;
                    to = b->bytes + item.offset;
                    break;
                }
            }
            pieces[1 + i] = {to, item.size};
        }
        // Waiting window messages are dispatched before and after each part, as every read
        // of a data file does.
        pumpAllMessagesWhileReading();
        const bool whole = file.readPieces(pieces.data(), 1 + p.count) == savePartSize(part);
        pumpAllMessagesWhileReading();
        if (!whole) return false;
        if (std::memcmp(header, saveHeaderText(part), kSaveHeaderSize) != 0) return false;
    }
    return true;
}

// Whether every block the save holds is there whole in the running game, as the start-up
// makes them, so that the staged bytes can take their places.
bool canExchangeBlocks(const StagedGame& staged) {
    for (const StagedBlock& b : staged.blocks) {
        if (!b.block->isAllocated() || b.block->size() != b.size || b.covered != b.size) return false;
    }
    return true;
}

// The staged game and the running one change places (twice puts them back).
void exchangeStagedGame(StagedGame& staged) {
    std::swap_ranges(staged.gameState, staged.gameState + GameStateRecord::kSize, gameState().bytes);
    std::swap_ranges(staged.player, staged.player + PlayerRecord::kSize, playerRecord().bytes);
    for (StagedBlock& b : staged.blocks) b.block->exchangeBytes(b.bytes, b.size);
}

}  // namespace

static_assert(kSaveHeadBytes == GameStateRecord::kSize + PlayerRecord::kSize);

SlotContent inspectSlot(std::uint32_t slot, std::uint8_t* head) {
    // A listing settles the slot whatever it holds, temporaries without a record too.
    if (slot >= kSaveSlotCount || !settleSlot(slot)) return SlotContent::Empty;
    StagedGame& staged = stagedGame();
    if (!readStagedGame(slot, staged)) return SlotContent::Empty;
    std::memcpy(head, staged.gameState, GameStateRecord::kSize);
    std::memcpy(head + GameStateRecord::kSize, staged.player, PlayerRecord::kSize);
    SaveFault fault = SaveFault::None;
    if (canExchangeBlocks(staged)) {
        // The staged game is tested in place of the running one, which comes back at once.
        exchangeStagedGame(staged);
        fault = checkLoadedGame();
        exchangeStagedGame(staged);
    } else {
        SaveImage image;
        if (!readSaveImage(slot, image)) return SlotContent::Empty;
        fault = testStagedGame(image, false);
    }
    return fault == SaveFault::None ? SlotContent::Game : SlotContent::Damaged;
}

int loadSlot(std::uint32_t slot) {
    StagedGame& staged = stagedGame();
    if (!readStagedGame(slot, staged)) return 0;
    if (canExchangeBlocks(staged)) {
        exchangeStagedGame(staged);
        if (checkLoadedGame() != SaveFault::None) {
            exchangeStagedGame(staged);
            return 0;
        }
    } else {
        // A game whose blocks are not all there (tests that make only some) takes the image.
        SaveImage image;
        if (!readSaveImage(slot, image) || testStagedGame(image, true) != SaveFault::None) return 0;
    }
    terminateAllMemoTexts();
    repairLoadedEventValues();
    setRandomSeed(savedSeed());
    setSoundOn(static_cast<std::uint32_t>(isSoundOn()));
    setMusicOn(static_cast<std::uint32_t>(isMusicOn()));
    return 1;
}

}  // namespace qv
