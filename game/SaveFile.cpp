#include "game/SaveFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "game/world/LoadedValues.h"
#include "platform/Files.h"
#include "platform/VersusFolder.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/FoalSlots.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"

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
            if (isKeyNoneOrRestAtAll(RaceKey::fromData(static_cast<std::uint16_t>(k))))
                bits[k >> 6] |= std::uint64_t{1} << (k & 63);
        }
    }
    bool has(RaceKey key) const { return ((bits[key.word() >> 6] >> (key.word() & 63)) & 1) != 0; }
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

// The next race and the latest result of every record of one table of horses, walked record by
// record; a table not there answers through its columns as every id's lookup would.
template <class Table, class NextRace, class LatestResult>
bool areTableKeysValid(const KeyTable& keys) {
    const MemoryBlock& block = Table::block();
    if (!block.isAllocated() || block.size() < Table::blockSize) {
        return keys.has(RaceKey::fromData(getWord16<NextRace>(0))) &&
               keys.has(RaceKey::fromData(getWord16<LatestResult>(0)));
    }
    const std::uint8_t* record = Table::record(0);
    for (std::uint32_t i = 0; i < Table::count; ++i, record += Table::recordSize) {
        if (!keys.has(RaceKey::fromData(NextRace::Field::get(record)))) return false;
        if (!keys.has(RaceKey::fromData(LatestResult::Field::get(record)))) return false;
    }
    return true;
}

// The horses below the Oceania ids: the main table's, then the abroad table's.
static_assert(HorseTable::count == kFirstAbroadHorseId &&
              kFirstAbroadHorseId + AbroadHorseTable::count == kFirstOceaniaHorseId);

bool areHorseKeysValid() {
    const KeyTable& keys = keyTable();
    return areTableKeysValid<HorseTable, HorseRecord::NextRace, HorseRecord::LatestResult>(keys) &&
           areTableKeysValid<AbroadHorseTable, AbroadHorseRecord::NextRace, AbroadHorseRecord::LatestResult>(keys);
}

// The fault of the first record at fault, place by place: the first place that holds a runner
// that is no horse or a link that is no key.
SaveFault resultRecordsFault(const std::uint8_t* records, std::size_t count) {
    const KeyTable& keys = keyTable();
    for (std::size_t record = 0; record < count; ++record) {
        const std::uint8_t* r = records + record * kResultRecordSize;
        for (std::uint32_t place = 0; place < kResultPlaces; ++place) {
            if (!isHorseOrNone(result_fields::Horse::get(r + 2 * place))) return SaveFault::ResultRunner;
            if (!keys.has(RaceKey::fromData(result_fields::PreviousRace::get(r + 2 * place)))) {
                return SaveFault::ResultLink;
            }
        }
    }
    return SaveFault::None;
}

SaveFault checkResultHistory() {
    if (!ResultMem.isAllocated() || ResultMem.size() < kResultMemSize) return SaveFault::None;
    return resultRecordsFault(ResultMem.data(), kResultPlaneCount * kRaceSlotCount);
}

// --- Files ---------------------------------------------------------------------------
//
// How a save stays whole through a power loss. What the system promises: a file's bytes are on
// the disk once the file is flushed (fsync), and not before: bytes written and not flushed may
// come back as none, some or all of them. A name made, moved or removed in a folder is on the
// disk once the folder is synced; until then each such change may be lost on its own, whatever
// order they were made in, and a file flushed under a name not yet durable may come back under
// no name at all. A rename is one step: its name comes back pointing at the old file or at the
// new one, and the name it moved from at the file or at nothing. (A rename may also become
// durable before bytes that were never flushed, which is why nothing is renamed before its
// bytes are flushed.)
//
// The slot's commit mark is an empty file whose name says everything a settling needs: which of
// two sets of temporary names the save wrote, the checksum of each of its parts, and the
// checksum of each part it replaces (none for a part not there). Being a name, it is made
// durable by the same sync of the folder as the temporaries' names, and it is never cut short:
// it moves from one save's name to the next in one rename, so that there is one mark, the older
// or the newer, at every moment. So a save
//   1. writes each part to a temporary of the set the mark does not name, and flushes it: its
//      bytes are on the disk;
//   2. renames the mark to the new save's name (makes it, the first time);
//   3. syncs the folder: the temporaries' names and the mark are durable together, and so are
//      the renames of the save before, which step 5 of that save left to this sync. This is the
//      commit: a power loss before it leaves the older save, after it the newer;
//   4. renames the temporaries over the parts;
//   5. returns without syncing the folder again. A rename that a power loss takes back leaves
//      its temporary under its own name, which the durable mark names.
// That is the least any crash-safe save of three files does (each written, flushed and
// renamed, then one sync of the folder), with the checksums and a rename of an empty file.
//
// Settling the slot (before any listing, read or write of it) reads the mark:
//   - a temporary of the other set that holds what the mark says the part it replaces held is
//     a rename of the save before that a power loss took back (step 3 of this save did not
//     complete): it takes its part's place, unless the part is already this save's. Any other
//     temporary of that set belongs to a save stopped before its mark, and is removed;
//   - when every part is this save's, as itself or as a temporary of the mark's set that holds
//     what the mark says, the temporaries take their places: the newer save. A temporary unlike
//     the mark was damaged on the disk after it was flushed, and never takes a part's place;
//   - else, when every part is still the one this save replaces, the sync of step 3 did not
//     complete before the power loss (no rename is made before it returns), or a temporary of
//     the save was damaged since: the mark is renamed to name the parts as they are and, once
//     that is durable, the temporaries are removed: the older save;
//   - else a part is neither: a part was damaged on the disk, or a temporary was after parts of
//     its save had taken their places. The slot is reported damaged and every file kept, as it
//     is when a folder stands where a part is to go (no rename puts a file in a folder's place).
// A save looks for such a folder before it moves the mark, and fails with nothing changed; and
// when a rename fails after the commit before any part took its place, the mark goes back.
// A slot with no mark has no committed save: every temporary is removed.

SaveStepHook saveStepHook = nullptr;

void reachStep(SaveStep step, std::uint32_t part) {
    if (saveStepHook != nullptr) saveStepHook(step, part);
}

// What the last failed step of writing or settling a slot did and the system's reason, for
// standard error when a save fails: "creating /.../SVDATA1B.QVL.0.tmp: No space left on device".
std::string lastSaveFailure;

// Notes what failed and why; always false.
bool failedTo(const std::string& what, int error) {
    lastSaveFailure = what + ": " + plat::fileErrorText(error);
    return false;
}
// The same of the call to the system that just failed on path, its reason taken before anything
// else may change it.
bool failedOn(const char* doing, const std::string& path) {
    const int error = plat::lastFileError();
    return failedTo(std::string(doing) + " " + path, error);
}

// Moves a file into place, noting the failure.
bool moveNoting(const std::string& from, const std::string& to) {
    if (plat::moveIntoPlace(from, to)) return true;
    const int error = plat::lastFileError();
    return failedTo("moving " + from + " to " + to, error);
}

constexpr std::uint32_t kTemporarySets = 2;

// Where the files of one slot lie on this system.
struct SlotPaths {
    std::uint32_t slot = 0;
    std::string folder;  // with its last slash
    std::array<std::string, kSavePartCount> part;
    std::array<std::array<std::string, kSavePartCount>, kTemporarySets> temporary;  // SVDATA1A.QVL.0.tmp ...
};

// "SVDATA1.QVL" + ending, of the slot.
std::string slotFileName(std::uint32_t slot, const char* ending) {
    std::string name = "SVDATA1.QVL";
    name[6] = static_cast<char>('1' + slot);
    return name + ending;
}

std::string temporaryEnding(std::uint32_t set) { return std::string(".") + static_cast<char>('0' + set) + ".tmp"; }

// Fills the names beside the parts, which lie in the folder of part A as found.
bool completeSlotPaths(std::uint32_t slot, SlotPaths& paths) {
    const std::size_t slash = paths.part[0].rfind('/');
    if (slash == std::string::npos) return false;
    paths.slot = slot;
    paths.folder = paths.part[0].substr(0, slash + 1);
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        // Temporaries are named after the part as the game spells it, like the mark.
        const char* name = std::strrchr(saveFileName(slot, part), '\\') + 1;
        for (std::uint32_t set = 0; set < kTemporarySets; ++set) {
            paths.temporary[set][part] = paths.folder + name + temporaryEnding(set);
        }
    }
    return true;
}

// False when the saves' folder cannot be found (or, with forCreate, made).
bool resolveSlotPaths(std::uint32_t slot, bool forCreate, SlotPaths& paths) {
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        paths.part[part] = plat::resolveGamePath(saveFileName(slot, part), forCreate);
        if (paths.part[part].empty()) return failedOn("making the saves' folder in", plat::userDataFolder());
    }
    return completeSlotPaths(slot, paths);
}

bool fileExists(const std::string& path) {
    plat::File file;
    return file.open(path, plat::FileAccess::None);
}

// --- Checksums and the commit mark

std::uint64_t littleEndianWord(const std::uint8_t* at) {
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

constexpr std::uint64_t kSumPrimeA = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kSumPrimeB = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kSumPrimeC = 0x165667B19E3779F9ULL;

std::uint64_t sumRound(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane + word * kSumPrimeB, 31) * kSumPrimeA;
}

// A 64-bit checksum of bytes: four lanes of multiplies and rotations over 32 bytes a step; any
// byte changed, lost or moved changes it but by chance. The bytes may come in stretches one
// after another (a part as a load reads it, into its blocks): the checksum is that of all of
// them in a row.
class StreamedChecksum {
public:
    void add(const std::uint8_t* bytes, std::size_t size) {
        if (size == 0) return;
        total_ += size;
        if (carried_ > 0) {
            const std::size_t taken = std::min(size, sizeof carry_ - carried_);
            std::memcpy(carry_ + carried_, bytes, taken);
            carried_ += taken;
            bytes += taken;
            size -= taken;
            if (carried_ < sizeof carry_) return;
            addBlocks(carry_, sizeof carry_);
            carried_ = 0;
        }
        const std::size_t whole = size - size % sizeof carry_;
        addBlocks(bytes, whole);
        carried_ = size - whole;
        std::memcpy(carry_, bytes + whole, carried_);
    }

    std::uint64_t finish() const {
        std::uint64_t sum =
            std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) + std::rotl(lanes_[3], 18);
        std::size_t at = 0;
        for (; at + 8 <= carried_; at += 8) {
            sum = std::rotl(sum ^ sumRound(0, littleEndianWord(carry_ + at)), 27) * kSumPrimeA + kSumPrimeC;
        }
        for (; at < carried_; ++at) sum = std::rotl(sum ^ (carry_[at] * kSumPrimeC), 11) * kSumPrimeA;
        sum += total_;
        sum = (sum ^ (sum >> 33)) * kSumPrimeB;
        sum = (sum ^ (sum >> 29)) * kSumPrimeC;
        return sum ^ (sum >> 32);
    }

private:
    // The lanes are kept in registers over a stretch: in memory, each step would wait for the
    // last one's store.
    void addBlocks(const std::uint8_t* bytes, std::size_t size) {
        std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
        for (std::size_t at = 0; at < size; at += 32) {
            a = sumRound(a, littleEndianWord(bytes + at));
            b = sumRound(b, littleEndianWord(bytes + at + 8));
            c = sumRound(c, littleEndianWord(bytes + at + 16));
            d = sumRound(d, littleEndianWord(bytes + at + 24));
        }
        lanes_[0] = a;
        lanes_[1] = b;
        lanes_[2] = c;
        lanes_[3] = d;
    }

    std::uint64_t lanes_[4] = {kSumPrimeA + kSumPrimeB, kSumPrimeB, 0, 0 - kSumPrimeA};
    std::uint8_t carry_[32] = {};  // the bytes after the last whole step
    std::size_t carried_ = 0;
    std::uint64_t total_ = 0;
};

std::uint64_t bytesChecksum(const std::uint8_t* bytes, std::size_t size) {
    StreamedChecksum sum;
    sum.add(bytes, size);
    return sum.finish();
}

// The checksum that stands for no part.
constexpr std::uint64_t kNoPart = 0;

// A part's checksum, never kNoPart.
std::uint64_t partChecksumOf(const StreamedChecksum& streamed) {
    const std::uint64_t sum = streamed.finish();
    return sum == kNoPart ? 1 : sum;
}
std::uint64_t partChecksum(const std::uint8_t* bytes, std::size_t size) {
    StreamedChecksum sum;
    sum.add(bytes, size);
    return partChecksumOf(sum);
}

// The checksum of the part the file holds: kNoPart when it is missing or not the part's size.
std::uint64_t fileChecksum(const std::string& path, std::uint32_t part) {
    plat::File file;
    const std::uint32_t size = savePartSize(part);
    if (!file.open(path, plat::FileAccess::Read) || file.sizeWhenOpened() != size) return kNoPart;
    std::vector<std::uint8_t> bytes(size);
    if (file.read(bytes.data(), size) != size) return kNoPart;
    return partChecksum(bytes.data(), size);
}

// What a slot's commit mark says.
struct CommitMark {
    std::uint32_t set = 0;                                 // the temporaries' set of the save
    std::array<std::uint64_t, kSavePartCount> newer{};     // the save's parts
    std::array<std::uint64_t, kSavePartCount> replaced{};  // the parts it replaces (kNoPart: none)
};

// "SVDATA1.QVL.S.NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN.RRRR...RRRR.CCCCCCCCCCCCCCCC.sums":
// the slot's name, the set, the three checksums of the save and the three it replaces (16
// upper-case hexadecimal digits each), then the checksum of the name up to that point.
constexpr std::size_t kMarkSumsDigits = 16 * kSavePartCount;
constexpr char kMarkEnding[] = ".sums";

void appendHex(std::string& text, std::uint64_t value) {
    for (int shift = 60; shift >= 0; shift -= 4) text.push_back("0123456789ABCDEF"[(value >> shift) & 15]);
}

bool takeHex(const std::string& text, std::size_t& at, std::uint64_t& value) {
    value = 0;
    if (at + 16 > text.size()) return false;
    for (std::size_t end = at + 16; at < end; ++at) {
        const char c = text[at];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return false;
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
}

std::uint64_t markCheck(const std::string& text, std::size_t length) {
    return bytesChecksum(reinterpret_cast<const std::uint8_t*>(text.data()), length);
}

std::string markName(std::uint32_t slot, const CommitMark& mark) {
    std::string name = slotFileName(slot, ".");
    name.push_back(static_cast<char>('0' + mark.set));
    name.push_back('.');
    for (std::uint64_t sum : mark.newer) appendHex(name, sum);
    name.push_back('.');
    for (std::uint64_t sum : mark.replaced) appendHex(name, sum);
    name.push_back('.');
    appendHex(name, markCheck(name, name.size()));
    return name + kMarkEnding;
}

// False for a name that is not a mark of the slot, or whose check fails.
bool parseMarkName(std::uint32_t slot, const std::string& name, CommitMark& mark) {
    const std::string head = slotFileName(slot, ".");
    const std::size_t length =
        head.size() + 2 + kMarkSumsDigits + 1 + kMarkSumsDigits + 1 + 16 + sizeof kMarkEnding - 1;
    if (name.size() != length || name.compare(0, head.size(), head) != 0 ||
        name.compare(length - (sizeof kMarkEnding - 1), std::string::npos, kMarkEnding) != 0) {
        return false;
    }
    std::size_t at = head.size();
    if (name[at] != '0' && name[at] != '1') return false;
    mark.set = static_cast<std::uint32_t>(name[at] - '0');
    if (name[++at] != '.') return false;
    ++at;
    for (std::uint64_t& sum : mark.newer) {
        if (!takeHex(name, at, sum)) return false;
    }
    if (name[at++] != '.') return false;
    for (std::uint64_t& sum : mark.replaced) {
        if (!takeHex(name, at, sum)) return false;
    }
    if (name[at++] != '.') return false;
    const std::size_t checked = at;
    std::uint64_t check = 0;
    return takeHex(name, at, check) && check == markCheck(name, checked);
}

// The slot's marks as the folder holds them.
struct SlotMarks {
    std::vector<std::string> names;  // every valid mark of the slot (one, but for damage)
    CommitMark mark;                 // the first's
};

SlotMarks findMarks(const SlotPaths& paths) {
    SlotMarks marks;
    const std::string folder = paths.folder.substr(0, paths.folder.size() - 1);
    for (const std::string& name : plat::listFilesWithExtension(folder, kMarkEnding)) {
        CommitMark mark;
        if (!parseMarkName(paths.slot, name, mark)) continue;
        if (marks.names.empty()) marks.mark = mark;
        marks.names.push_back(name);
    }
    return marks;
}

// Whether the file holds the part whose checksum is sum.
bool holdsPart(const std::string& path, std::uint32_t part, std::uint64_t sum) {
    return sum != kNoPart && fileChecksum(path, part) == sum;
}

// --- Settling

// Settles the temporaries by the slot's mark (see above); marks is what the folder holds after.
SlotSettling settlePaths(const SlotPaths& paths, SlotMarks& marks) {
    marks = findMarks(paths);
    if (marks.names.size() > 1) return SlotSettling::Damaged;
    if (marks.names.empty()) {
        for (const auto& set : paths.temporary) {
            for (const std::string& path : set) plat::removeFile(path);
        }
        return SlotSettling::Settled;
    }
    const CommitMark& mark = marks.mark;
    const auto& own = paths.temporary[mark.set];
    const auto& other = paths.temporary[1 - mark.set];
    bool anyOwn = false;
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) anyOwn = anyOwn || fileExists(own[part]);
    // The save before's renames taken back.
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        if (!fileExists(other[part])) continue;
        if (holdsPart(other[part], part, mark.replaced[part]) && !holdsPart(paths.part[part], part, mark.newer[part])) {
            // A folder in the part's place takes no file: the slot is kept as it is.
            if (plat::isFolderEntry(paths.part[part])) return SlotSettling::Damaged;
            if (!moveNoting(other[part], paths.part[part])) return SlotSettling::Failed;
        } else {
            plat::removeFile(other[part]);
        }
    }
    if (!anyOwn) return SlotSettling::Settled;  // the save's renames all made
    std::array<bool, kSavePartCount> pending{};
    bool newer = true;
    bool older = true;
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        // A temporary of the mark's set was flushed before the mark was made: one unlike the
        // mark was damaged since, and is never put in a part's place.
        pending[part] = fileExists(own[part]) && holdsPart(own[part], part, mark.newer[part]);
        const std::uint64_t held = fileChecksum(paths.part[part], part);
        newer = newer && (pending[part] || held == mark.newer[part]);
        older = older && held == mark.replaced[part];
    }
    if (newer) {
        // A folder in a part's place takes no file: the newer save cannot be finished, and the
        // parts already in place are not the older's. The slot is kept as it is.
        for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
            if (pending[part] && plat::isFolderEntry(paths.part[part])) return SlotSettling::Damaged;
        }
        for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
            if (!pending[part]) {
                plat::removeFile(own[part]);  // the part is the save's already
                continue;
            }
            if (!moveNoting(own[part], paths.part[part])) return SlotSettling::Failed;
            reachStep(SaveStep::PartReplaced, part);
        }
        return SlotSettling::Settled;
    }
    // A part that is neither the save's nor the one it replaces: nothing whole is left to offer.
    if (!older) return SlotSettling::Damaged;
    // The older save is whole: either the save was not committed, or a temporary of it was
    // damaged on the disk since. The mark is moved to name the parts as they are, under the
    // other set, and made durable before the temporaries go: until then a power loss leaves the
    // mark as it was with every temporary, which settles the same way again, and after it the
    // temporaries are strays to the moved mark.
    CommitMark kept;
    kept.set = 1 - mark.set;
    kept.newer = mark.replaced;
    kept.replaced = mark.replaced;
    const std::string name = markName(paths.slot, kept);
    if (!moveNoting(paths.folder + marks.names[0], paths.folder + name)) return SlotSettling::Failed;
    marks.names[0] = name;
    marks.mark = kept;
    if (plat::syncFolderOf(paths.folder + name)) {
        for (const std::string& path : own) plat::removeFile(path);
    }
    return SlotSettling::Settled;
}

// --- Writing

void removeTemporaries(const std::array<std::string, kSavePartCount>& temporaries) {
    for (const std::string& path : temporaries) plat::removeFile(path);
}

bool writeTemporary(const std::string& path, const std::vector<std::uint8_t>& bytes, std::uint32_t part) {
    plat::File file;
    if (!file.create(path)) return failedOn("creating", path);
    reachStep(SaveStep::TemporaryCreated, part);
    const auto size = static_cast<std::uint32_t>(bytes.size());
    if (file.write(bytes.data(), size) != size) return failedOn("writing", path);
    reachStep(SaveStep::TemporaryWritten, part);
    if (!file.flush()) return failedOn("flushing", path);
    if (!file.closeChecked()) return failedOn("closing", path);
    reachStep(SaveStep::TemporaryFlushed, part);
    return true;
}

// A save whose commit cannot be finished before any part took its place gives the slot back to
// the save it replaced: the mark goes back to that save's name (or goes, when there was none)
// and the temporaries go once that is durable. Pending when the mark cannot be moved back.
SaveWrite putMarkBack(const SlotPaths& paths, const std::string& moved, const SlotMarks& marks,
                      const std::array<std::string, kSavePartCount>& temporaries) {
    const bool back =
        marks.names.empty() ? plat::removeFile(moved) : plat::moveIntoPlace(moved, paths.folder + marks.names[0]);
    if (!back) return SaveWrite::Pending;
    if (plat::syncFolderOf(moved)) removeTemporaries(temporaries);
    return SaveWrite::Kept;
}

// Steps 1 to 4 above, after settling (settled) left marks. Kept when a step failed before the
// commit, or before any part took its place (the mark is then put back); Pending when a part
// could not take its place after another did: the newer save is the slot's, and its next
// settling finishes it.
SaveWrite writeCommittedSave(const SlotPaths& paths, const SaveImage& image, SlotSettling settled,
                             const SlotMarks& marks) {
    CommitMark mark;
    mark.set = marks.names.empty() ? 0 : 1 - marks.mark.set;
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        mark.newer[part] = partChecksum(image.parts[part].data(), image.parts[part].size());
        // A settled mark names the parts there; otherwise they are looked at.
        mark.replaced[part] = settled == SlotSettling::Settled && marks.names.size() == 1
                                  ? marks.mark.newer[part]
                                  : fileChecksum(paths.part[part], part);
    }
    const auto& temporaries = paths.temporary[mark.set];
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        if (!writeTemporary(temporaries[part], image.parts[part], part)) {
            removeTemporaries(temporaries);
            return SaveWrite::Kept;
        }
    }
    // A folder in a part's place would refuse the part's rename after the commit, when the
    // older save could no longer be kept whole: it is looked for before.
    for (const std::string& path : paths.part) {
        if (plat::isFolderEntry(path)) {
            failedTo("putting a part in place of the folder " + path, EISDIR);
            removeTemporaries(temporaries);
            return SaveWrite::Kept;
        }
    }
    const std::string name = paths.folder + markName(paths.slot, mark);
    bool marked = false;
    if (marks.names.empty()) {
        plat::File file;
        marked =
            (file.create(name) || failedOn("creating", name)) && (file.closeChecked() || failedOn("closing", name));
    } else {
        // Marks beside the first are what damage left: the first is the one moved.
        for (std::size_t i = 1; i < marks.names.size(); ++i) plat::removeFile(paths.folder + marks.names[i]);
        marked = moveNoting(paths.folder + marks.names[0], name);
    }
    if (!marked) {
        removeTemporaries(temporaries);
        return SaveWrite::Kept;
    }
    reachStep(SaveStep::MarkMoved, 0);
    if (!plat::syncFolderOf(name)) {
        failedOn("syncing the folder of", name);
        return putMarkBack(paths, name, marks, temporaries);
    }
    reachStep(SaveStep::FolderSynced, 0);
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        if (!moveNoting(temporaries[part], paths.part[part])) {
            return part == 0 ? putMarkBack(paths, name, marks, temporaries) : SaveWrite::Pending;
        }
        reachStep(SaveStep::PartReplaced, part);
    }
    return SaveWrite::Written;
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

bool areResultRecordsSound(const std::uint8_t* records, std::size_t count) {
    return resultRecordsFault(records, count) == SaveFault::None;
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

SlotSettling settleSlot(std::uint32_t slot) {
    if (slot >= kSaveSlotCount) return SlotSettling::Failed;
    SlotPaths paths;
    // A folder that cannot even be named holds nothing to settle.
    if (!resolveSlotPaths(slot, false, paths)) return SlotSettling::Settled;
    SlotMarks marks;
    return settlePaths(paths, marks);
}

int slotExists(std::uint32_t slot) {
    if (slot >= kSaveSlotCount) return 0;
    switch (settleSlot(slot)) {
        case SlotSettling::Failed: return 0;
        case SlotSettling::Damaged: return 1;  // a save is there, which a load refuses
        case SlotSettling::Settled: break;
    }
    // The headers alone: a part of another size after its header is a damaged save, which a
    // load refuses.
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        DataFile file;
        if (!file.openFileForRead(saveFileName(slot, part))) return 0;
        std::uint8_t header[kSaveHeaderSize];
        if (file.readDataFile(header, kSaveHeaderSize) != kSaveHeaderSize ||
            std::memcmp(header, saveHeaderText(part), kSaveHeaderSize) != 0) {
            return 0;
        }
    }
    return 1;
}

namespace {

bool readSettledImage(std::uint32_t slot, SaveImage& image) {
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

}  // namespace

bool readSaveImage(std::uint32_t slot, SaveImage& image) {
    return slot < kSaveSlotCount && settleSlot(slot) == SlotSettling::Settled && readSettledImage(slot, image);
}

namespace {

SaveWrite writeSettledSave(std::uint32_t slot, const SaveImage& image) {
    if (slot >= kSaveSlotCount || !isSaveImageSound(image)) return SaveWrite::Kept;
    SlotPaths paths;
    if (!resolveSlotPaths(slot, true, paths)) return SaveWrite::Kept;
    // A slot whose save was damaged is written over as the player asked; its files go with the
    // settling after the new save.
    SlotMarks marks;
    const SlotSettling settled = settlePaths(paths, marks);
    if (settled == SlotSettling::Failed) return SaveWrite::Kept;
    return writeCommittedSave(paths, image, settled, marks);
}

}  // namespace

SaveWrite writeSave(std::uint32_t slot, const SaveImage& image) {
    lastSaveFailure.clear();
    const SaveWrite written = writeSettledSave(slot, image);
    // The box says what became of the save; this says where and why.
    const char* said = lastSaveFailure.empty() ? "the save was refused" : lastSaveFailure.c_str();
    if (written == SaveWrite::Kept) {
        std::fprintf(stderr, "quorvel: saving into slot %u failed, %s; the slot holds what it held\n", slot + 1, said);
    } else if (written == SaveWrite::Pending) {
        std::fprintf(stderr, "quorvel: slot %u is saved but not finished, %s; its next use finishes it\n", slot + 1,
                     said);
    }
    std::fflush(stderr);
    return written;
}

bool writeSaveImage(std::uint32_t slot, const SaveImage& image) { return writeSave(slot, image) == SaveWrite::Written; }

SaveWrite saveGame(std::uint32_t slot) {
    if (slot >= kSaveSlotCount) return SaveWrite::Kept;
    setSavedSeed(randomSeed());
    // The image stays from one save to the next, so that a save neither allocates nor clears
    // its three megabytes again.
    static SaveImage image;
    captureSaveImage(image);
    return writeSave(slot, image);
}

int saveSlot(std::uint32_t slot) { return saveGame(slot) == SaveWrite::Written ? 1 : 0; }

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
        b->bytes = static_cast<std::uint8_t*>(std::malloc(size));
        b->size = size;
    }
    return b->bytes != nullptr ? b : nullptr;
}

// What one look at the saves' folder finds of a slot: each part's name there (spelt as the game
// spells it, else the first name spelt otherwise, as resolveGamePath takes it), and whether the
// folder holds a temporary, which a save stopped midway leaves.
struct SlotListing {
    std::uint32_t slot;
    std::array<std::string, kSavePartCount> spelling;  // SVDATA1A.QVL ...
    std::array<std::string, kSavePartCount> part;      // as found; empty when missing
    bool unsettled = false;
    std::uint32_t marks = 0;  // the slot's commit marks (one, but for damage)
    CommitMark mark;          // the first's

    explicit SlotListing(std::uint32_t ofSlot) : slot(ofSlot) {
        for (std::uint32_t p = 0; p < kSavePartCount; ++p) spelling[p] = std::strrchr(saveFileName(slot, p), '\\') + 1;
    }
};

bool isSameSaveNameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

void noteSlotEntry(std::string_view entry, SlotListing& listing) {
    CommitMark mark;
    if (entry.ends_with(kMarkEnding) && parseMarkName(listing.slot, std::string(entry), mark) && listing.marks++ == 0) {
        listing.mark = mark;
    }
    for (std::uint32_t p = 0; p < kSavePartCount; ++p) {
        const std::string& own = listing.spelling[p];
        std::string& found = listing.part[p];
        if (entry == own) {
            found = own;
        } else if (isSameSaveNameIgnoringCase(entry, own)) {
            if (found != own && (found.empty() || entry < std::string_view(found))) found = entry;
        } else if (entry.starts_with(own)) {
            // Temporaries are named after the part as the game spells it.
            for (std::uint32_t set = 0; set < kTemporarySets; ++set) {
                if (entry.substr(own.size()) == temporaryEnding(set)) listing.unsettled = true;
            }
        }
    }
}

// What reading a slot into the staged game found.
enum class StagedRead {
    Read,      // every part whole, of its size, with its header and as the slot's mark names it
    Unsound,   // a part missing, or not beginning with its own header: no save
    Mismatch,  // every part there with its header, but one cut short or made longer, or unlike
               // the checksum the slot's commit mark holds (or marks beside it): a damaged save
};

// Reads the slot's parts into the staged game: each part whole, its exact size, its header, and
// its checksum when the slot has a commit mark: the mark names the parts its save wrote, so a
// part changed on the disk since is told from the save. A slot without a mark (parts copied in
// from elsewhere) is read by its headers and sizes alone. A slot holds a save once its three
// parts are there with their headers: a part of another size after its header is that save
// damaged, not an empty slot.
StagedRead readStagedGame(std::uint32_t slot, StagedGame& staged) {
    if (slot >= kSaveSlotCount) return StagedRead::Unsound;
    // The saves' folder is opened under its own spelling first and listed, and the parts are
    // opened in it by name. The slot is settled first only when it holds a temporary (a save
    // stopped midway); the folder is listed again after.
    const std::string& data = plat::userDataFolder();
    if (data.empty()) return StagedRead::Unsound;
    plat::Folder saves;
    if (!saves.open(data + "/SAVEDATA") && !saves.open(plat::resolveGamePath("SAVEDATA", false)))
        return StagedRead::Unsound;
    const auto note = [](const char* name, void* listing) { noteSlotEntry(name, *static_cast<SlotListing*>(listing)); };
    SlotListing listing(slot);
    if (!saves.listNames(note, &listing)) return StagedRead::Unsound;
    if (listing.unsettled) {
        SlotPaths paths;
        SlotMarks marks;
        if (!resolveSlotPaths(slot, false, paths) || settlePaths(paths, marks) != SlotSettling::Settled)
            return StagedRead::Unsound;
        listing = SlotListing(slot);
        if (!saves.listNames(note, &listing)) return StagedRead::Unsound;
    }
    bool unlike = false;
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        plat::File file;
        if (!file.openToRead(saves, listing.part[part])) return StagedRead::Unsound;
        const std::uint32_t size = savePartSize(part);
        std::uint8_t header[kSaveHeaderSize];
        // The part's pieces and a spare byte, read in one call when the part has its size: the
        // spare filled means the file is longer.
        std::uint8_t spare = 0;
        std::array<plat::FilePiece, 1 + std::size(kPartAItems) + 1> pieces;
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
                    if (b == nullptr || b->size < item.offset + item.size) return StagedRead::Unsound;
                    to = b->bytes + item.offset;
                    break;
                }
            }
            pieces[1 + i] = {to, item.size};
        }
        pieces[1 + p.count] = {&spare, 1};
        // Waiting window messages are dispatched before and after each part, as every read
        // of a data file does.
        pumpAllMessagesWhileReading();
        const std::uint64_t got = file.readPieces(pieces.data(), 2 + p.count, size);
        pumpAllMessagesWhileReading();
        if (got < kSaveHeaderSize || std::memcmp(header, saveHeaderText(part), kSaveHeaderSize) != 0)
            return StagedRead::Unsound;
        // The later parts are still looked at: one missing makes the slot empty all the same.
        if (got != size) {
            unlike = true;
            continue;
        }
        // Summed while the part's bytes are fresh in the processor's cache.
        if (listing.marks == 1 && listing.mark.newer[part] != kNoPart) {
            StreamedChecksum sum;
            for (std::size_t i = 0; i < 1 + p.count; ++i)
                sum.add(static_cast<std::uint8_t*>(pieces[i].bytes), pieces[i].size);
            if (partChecksumOf(sum) != listing.mark.newer[part]) unlike = true;
        }
    }
    return unlike || listing.marks > 1 ? StagedRead::Mismatch : StagedRead::Read;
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

int savesFolderError(bool report) {
    const std::string& data = plat::userDataFolder();
    if (data.empty()) return 0;
    // Opened as the slots' reads open it: under its own spelling first.
    std::string path = data + "/SAVEDATA";
    plat::Folder saves;
    int error = 0;
    if (!saves.open(path)) {
        error = plat::lastFileError();
        const std::string found = plat::resolveGamePath("SAVEDATA", false);
        if (plat::isMissingFileError(error) && !found.empty() && found != path) {
            path = found;
            if (!saves.open(path)) error = plat::lastFileError();
        }
    }
    if (saves.isOpen()) {
        const auto nothing = [](const char*, void*) {};
        error = saves.listNames(nothing, nullptr) ? 0 : plat::lastFileError();
    } else if (plat::isMissingFileError(error) && !fileExists(path)) {
        error = 0;  // no folder, no saves
    }
    if (error != 0 && report) {
        std::fprintf(stderr, "quorvel: the saves' folder %s cannot be read: %s\n", path.c_str(),
                     plat::fileErrorText(error).c_str());
        std::fflush(stderr);
    }
    return error;
}

SlotContent inspectSlot(std::uint32_t slot, std::uint8_t* head) {
    // A listing settles the slot whatever it holds, temporaries without a mark too.
    if (slot >= kSaveSlotCount) return SlotContent::Empty;
    switch (settleSlot(slot)) {
        case SlotSettling::Failed: return SlotContent::Unsettled;
        case SlotSettling::Damaged: return SlotContent::Damaged;
        case SlotSettling::Settled: break;
    }
    StagedGame& staged = stagedGame();
    switch (readStagedGame(slot, staged)) {
        case StagedRead::Unsound: return SlotContent::Empty;
        case StagedRead::Mismatch: return SlotContent::Damaged;  // listed, and refused by a load
        case StagedRead::Read: break;
    }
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
    if (readStagedGame(slot, staged) != StagedRead::Read) return 0;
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
