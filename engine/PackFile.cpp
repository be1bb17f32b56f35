#include "engine/PackFile.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Application.h"

namespace qv {

namespace {

// A code has at most 31 leading ones: enough for any distance or length that fits in 32
// bits; a longer run of ones only comes from damaged data.
constexpr int kMaxCodeOnes = 31;

// Every code of up to 12 bits, by the 12 bits that start with it: its length in the high
// byte and its value in the low byte; 0 where the code is longer. Literals are short codes,
// so most codes are decoded with one look.
constexpr int kShortCodeBits = 12;
struct ShortCodes {
    std::array<std::uint16_t, 1u << kShortCodeBits> entries{};
    constexpr ShortCodes() {
        for (std::uint32_t pattern = 0; pattern < entries.size(); ++pattern) {
            int ones = 0;
            while (ones < kShortCodeBits && ((pattern >> (kShortCodeBits - 1 - ones)) & 1) != 0) ++ones;
            const int count = ones + 1;
            if (2 * count > kShortCodeBits) continue;
            const std::uint32_t tail = (pattern >> (kShortCodeBits - 2 * count)) & ((1u << count) - 1);
            const std::uint32_t value = (1u << count) - 2 + tail;
            entries[pattern] = static_cast<std::uint16_t>((2 * count) << 8 | value);
        }
    }
};
constexpr ShortCodes kShortCodes;

// The short codes by the 12 bits that start with them, with the next one where it fits in the
// same 12 bits (every code of up to 12 bits is below 256, so a literal): the first code in the
// low byte, the second in the next, the bits both take in the third and how many they are (1
// or 2) in the top byte; 0 where a longer code starts. An archive puts its bytes in place of
// the codes as it opens.
struct ShortPairs {
    std::array<std::uint32_t, 1u << kShortCodeBits> entries{};
    constexpr ShortPairs() {
        for (std::uint32_t pattern = 0; pattern < entries.size(); ++pattern) {
            const std::uint16_t first = kShortCodes.entries[pattern];
            if (first == 0) continue;
            const std::uint32_t firstBits = first >> 8;
            const std::uint16_t second = kShortCodes.entries[(pattern << firstBits) & (entries.size() - 1)];
            const std::uint32_t secondBits = second >> 8;
            // A second code is whole only when all its bits are among the 12.
            if (second != 0 && firstBits + secondBits <= kShortCodeBits) {
                entries[pattern] = (first & 0xFFu) | (second & 0xFFu) << 8 | (firstBits + secondBits) << 16 | 2u << 24;
            } else {
                entries[pattern] = (first & 0xFFu) | firstBits << 16 | 1u << 24;
            }
        }
    }
};
constexpr ShortPairs kShortPairs;

// Eight bytes read as one big-endian word: one load and a byte swap.
[[gnu::always_inline]] inline std::uint64_t bigEndian64(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
}

// The memory of one kept entry: a slot of kKeptSlotBytes (the strips of the pictures, each a
// little under it) or memory of its own of exactly the entry's size.
constexpr std::size_t kKeptSlotBytes = 65536;

struct KeptBytes {
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    std::size_t room = 0;
    bool slot = false;
    std::unique_ptr<std::uint8_t[]> own;  // when not a slot

    std::span<std::uint8_t> bytes() const { return {data, size}; }
};

// The entries kept unpacked, of every archive, in one order of reads, and the memory of those
// put out, lent to the next ones kept: once the budget is reached keeping costs no fresh memory.
class KeptEntryStore {
public:
    struct Archive {
        std::uint64_t id = 0;
        // A file's stamp, name, header and directory, which a file opened again must match; an
        // archive in memory has no stamp and goes when it is closed.
        bool stamped = false;
        plat::FileStamp stamp;
        std::string name;
        std::array<std::uint8_t, kPackHeaderSize> header{};
        std::vector<PackDirectoryEntry> directory;
        int openings = 0;
        std::size_t bytes = 0;
        std::size_t entries = 0;
    };

    Archive* archive(std::uint64_t id) {
        for (Archive& a : archives_) {
            if (a.id == id) return &a;
        }
        return nullptr;
    }
    Archive& addArchive() {
        archives_.emplace_back();
        archives_.back().id = nextId_++;
        return archives_.back();
    }
    // The archive kept of this file, when one is; archives of the same name kept from another
    // version of the file and no longer open are put out on the way.
    Archive* findFile(const plat::FileStamp& stamp, const std::string& name,
                      const std::array<std::uint8_t, kPackHeaderSize>& header,
                      const std::vector<PackDirectoryEntry>& directory) {
        Archive* found = nullptr;
        std::vector<std::uint64_t> stale;
        for (Archive& a : archives_) {
            if (!a.stamped || a.name != name) continue;
            if (a.stamp == stamp && a.header == header && sameDirectory(a.directory, directory)) {
                found = &a;
            } else if (a.openings == 0) {
                stale.push_back(a.id);
            }
        }
        const std::uint64_t foundId = found != nullptr ? found->id : 0;
        for (const std::uint64_t id : stale) removeArchive(id);
        return foundId != 0 ? archive(foundId) : nullptr;
    }
    void removeArchive(std::uint64_t id) {
        if (Archive* a = archive(id)) a->openings = 0;
        for (auto it = entries_.begin(); it != entries_.end();) {
            const auto next = std::next(it);
            if (it->archive == id) putOut(it);
            it = next;
        }
        std::erase_if(archives_, [id](const Archive& a) { return a.id == id; });
    }

    const KeptBytes* find(std::uint64_t id, int i) {
        const auto found = at_.find(key(id, i));
        if (found == at_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->bytes;
    }
    const KeptBytes* look(std::uint64_t id, int i) const {
        const auto found = at_.find(key(id, i));
        return found == at_.end() ? nullptr : &found->second->bytes;
    }

    // Room for entry i of the archive, size bytes (within both budgets), at the front.
    std::span<std::uint8_t> makeRoom(Archive& a, int i, std::uint32_t size, std::size_t archiveBudget) {
        const std::uint64_t id = a.id;
        putOutWhile(id, [&](const Archive& own) { return own.bytes + size > archiveBudget; });
        while (!entries_.empty() && kept_ + size > budget_) putOut(std::prev(entries_.end()));
        Entry entry;
        entry.archive = id;
        entry.index = i;
        entry.bytes = takeSpare(size);
        const std::size_t capacity = entry.bytes.room;
        entries_.push_front(std::move(entry));
        at_[key(id, i)] = entries_.begin();
        kept_ += capacity;
        Archive& own = *archive(id);
        own.bytes += capacity;
        ++own.entries;
        putOutWhile(id, [&](const Archive& o) { return o.bytes > archiveBudget && o.bytes > capacity; });
        while (kept_ > budget_ && entries_.size() > 1) putOut(std::prev(entries_.end()));
        trimSpare();
        return entries_.front().bytes.bytes();
    }
    // Puts out entry i of the archive (one whose bytes could not be had).
    void drop(std::uint64_t id, int i) {
        const auto found = at_.find(key(id, i));
        if (found != at_.end()) putOut(found->second);
    }
    // Puts out the archive's least recently read entries while more is kept than its budget.
    void trimArchive(std::uint64_t id, std::size_t archiveBudget) {
        putOutWhile(id, [&](const Archive& a) { return a.bytes > archiveBudget; });
        trimSpare();
    }

    std::size_t budget() const { return budget_; }
    void setBudget(std::size_t budget) {
        budget_ = budget;
        while (kept_ > budget_) putOut(std::prev(entries_.end()));
        trimSpare();
    }
    std::size_t keptBytes() const { return kept_; }
    std::size_t spareBytes() const { return spareBytes_; }

private:
    struct Entry {
        std::uint64_t archive = 0;
        int index = 0;
        KeptBytes bytes;  // written whole before it is kept
    };
    using Position = std::list<Entry>::iterator;

    static std::uint64_t key(std::uint64_t id, int i) { return id << 32 | static_cast<std::uint32_t>(i); }
    static bool sameDirectory(const std::vector<PackDirectoryEntry>& a, const std::vector<PackDirectoryEntry>& b) {
        return std::equal(
            a.begin(), a.end(), b.begin(), b.end(), [](const PackDirectoryEntry& x, const PackDirectoryEntry& y) {
                return x.storedSize == y.storedSize && x.unpackedSize == y.unpackedSize && x.dataOffset == y.dataOffset;
            });
    }

    // Puts out the archive's least recently read entries while the condition holds.
    template <typename Condition>
    void putOutWhile(std::uint64_t id, Condition more) {
        for (auto it = entries_.end(); it != entries_.begin();) {
            const Archive* a = archive(id);
            if (a == nullptr || !more(*a)) return;
            --it;
            if (it->archive != id) continue;
            const auto next = std::next(it);
            putOut(it);
            it = next;
        }
    }
    // An archive no longer open whose last entry goes is forgotten.
    void putOut(Position it) {
        const std::size_t capacity = it->bytes.room;
        kept_ -= capacity;
        Archive* a = archive(it->archive);
        if (a != nullptr) {
            a->bytes -= capacity;
            --a->entries;
        }
        at_.erase(key(it->archive, it->index));
        if (it->bytes.slot) {
            freeSlots_.push_back(it->bytes.data);
        } else if (capacity > 0) {
            spareBytes_ += capacity;
            spare_.push_back(std::move(it->bytes));
        }
        entries_.erase(it);
        if (a != nullptr && a->entries == 0 && a->openings == 0) {
            const std::uint64_t gone = a->id;
            std::erase_if(archives_, [gone](const Archive& x) { return x.id == gone; });
        }
    }
    // Storage for size bytes: a slot, for an entry of its size class (a free one, else one cut
    // from a chunk while the slots stay within the budget); else a spare of exactly that room
    // (what is kept then counts exactly what it holds), else fresh memory.
    KeptBytes takeSpare(std::uint32_t size) {
        KeptBytes bytes;
        bytes.size = size;
        if (size > kKeptSlotBytes / 2 && size <= kKeptSlotBytes && (!freeSlots_.empty() || newSlot())) {
            bytes.slot = true;
            bytes.room = kKeptSlotBytes;
            bytes.data = freeSlots_.back();
            freeSlots_.pop_back();
            return bytes;
        }
        for (std::size_t k = 0; k < spare_.size(); ++k) {
            if (spare_[k].room != size) continue;
            bytes.own = std::move(spare_[k].own);
            spare_[k] = std::move(spare_.back());
            spare_.pop_back();
            spareBytes_ -= size;
            break;
        }
        if (bytes.own == nullptr) {
            // Fresh memory: the spare storage gives way first, so that the two stay within the budget.
            while (!spare_.empty() && kept_ + spareBytes_ + size > budget_) dropSpare();
            bytes.own.reset(new std::uint8_t[size == 0 ? 1 : size]);
        }
        bytes.data = bytes.own.get();
        bytes.room = size;
        return bytes;
    }
    // A new slot; false when the slots made would go over the budget. Slots once made stay,
    // free or kept.
    bool newSlot() {
        if ((slotsMade_ + 1) * kKeptSlotBytes > budget_) return false;
        auto* slot = static_cast<std::uint8_t*>(std::malloc(kKeptSlotBytes));
        if (slot == nullptr) return false;
        freeSlots_.push_back(slot);
        ++slotsMade_;
        return true;
    }
    void dropSpare() {
        spareBytes_ -= spare_.front().room;
        spare_.front() = std::move(spare_.back());
        spare_.pop_back();
    }
    // The kept entries and the spare memory together stay within the budget.
    void trimSpare() {
        while (!spare_.empty() && kept_ + spareBytes_ > budget_) dropSpare();
    }

    std::list<Entry> entries_;  // most recently read first
    std::unordered_map<std::uint64_t, Position> at_;
    std::vector<Archive> archives_;
    std::vector<KeptBytes> spare_;
    std::vector<std::uint8_t*> freeSlots_;
    std::size_t slotsMade_ = 0;
    std::size_t budget_ = kKeptEntriesBudget;
    std::size_t kept_ = 0;
    std::size_t spareBytes_ = 0;
    std::uint64_t nextId_ = 1;
};

// The store is the application's thread's: an archive read on a worker thread (the race
// graphics' loader) keeps nothing and looks nothing up there, so that the two share nothing.
bool mayUseKeptStore() { return isApplicationThread(); }

// Never destroyed: the game's archives are globals that close as the process ends.
KeptEntryStore& keptStore() {
    static KeptEntryStore* store = new KeptEntryStore;
    return *store;
}

}  // namespace

std::size_t keptEntriesBudget() { return keptStore().budget(); }
void setKeptEntriesBudget(std::size_t budget) { keptStore().setBudget(budget); }
std::size_t allKeptEntryBytes() { return keptStore().keptBytes(); }
std::size_t spareKeptEntryBytes() { return keptStore().spareBytes(); }

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

bool PackFile::openPackFile(const std::string& name) {
    if (!openFileForRead(name)) return false;
    plat::FileStamp stamp;
    const bool stamped = dataFileStamp(stamp);
    // A small archive is read whole in one read: its entries then cost no further call to
    // the system.
    const std::int64_t size = dataFileSize();
    if (size > 0 && size <= kPackHeldFileLimit) {
        auto bytes = std::unique_ptr<std::uint8_t[]>(new std::uint8_t[static_cast<std::size_t>(size)]);
        if (readDataFileAt(0, bytes.get(), static_cast<std::uint32_t>(size)) == size) {
            closeDataFile();
            heldFile_ = std::move(bytes);
            held_ = {heldFile_.get(), static_cast<std::size_t>(size)};
            if (!openMemory(held_)) return false;
        }
    }
    return readHeader(stamped ? &stamp : nullptr, name);
}

bool PackFile::openPackMemory(std::span<const std::uint8_t> bytes) {
    if (!openMemory(bytes)) return false;
    held_ = bytes;
    return readHeader(nullptr, {});
}

bool PackFile::openWholePackFile(const std::string& name) {
    if (openPackFile(name) && isWholeArchive()) return true;
    closePackFile();
    return false;
}

void PackFile::closePackFile() {
    leaveKeptArchive();
    closeDataFile();
    held_ = {};
    heldFile_.reset();
    entryCount_ = 0;
    directory_.clear();
    whole_ = false;
    fileSize_ = 0;
    bits_ = 0;
    bitCount_ = 0;
    inputPosition_ = nullptr;
    inputLeft_ = 0;
}

bool PackFile::readHeader(const plat::FileStamp* stamp, const std::string& name) {
    leaveKeptArchive();
    stamped_ = stamp != nullptr;
    if (stamped_) stamp_ = *stamp;
    name_ = stamped_ ? name : std::string();
    entryCount_ = 0;
    fileSize_ = dataFileSize();
    directory_.clear();
    whole_ = false;
    // The header and the first directory record in one read.
    std::array<std::uint8_t, kPackHeaderSize + kPackDirectoryEntrySize> start{};
    const std::uint32_t got = readDataFileAt(0, start.data(), static_cast<std::uint32_t>(start.size()));
    if (got < kPackHeaderSize) return false;
    std::memcpy(header_.data(), start.data(), kPackHeaderSize);
    // The archive's bytes put into the shapes of the short codes.
    const std::uint8_t* literals = header_.data() + kPackLiteralTableOffset;
    for (std::size_t pattern = 0; pattern < shortLiterals_.size(); ++pattern) {
        const std::uint32_t shape = kShortPairs.entries[pattern];
        const std::uint32_t bytes = literals[shape & 0xFF] | std::uint32_t{literals[(shape >> 8) & 0xFF]} << 8;
        shortLiterals_[pattern] = shape == 0 ? 0 : (shape & 0xFFFF0000u) | bytes;
    }
    if (got < start.size()) return true;

    // The directory ends where the first entry's data begin. A first offset inside the
    // header or a directory longer than the file means damage: only records that lie
    // inside the file count.
    const std::int64_t firstOffset = bigEndian32(start.data() + kPackHeaderSize + 8);
    std::int64_t count = firstOffset >= kPackHeaderSize ? (firstOffset - kPackHeaderSize) / kPackDirectoryEntrySize : 0;
    std::int64_t fits = (fileSize_ - kPackHeaderSize) / kPackDirectoryEntrySize;
    entryCount_ = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min(count, fits)));
    if (count > 0 && count <= fits && (firstOffset - kPackHeaderSize) % kPackDirectoryEntrySize == 0) {
        readWholeDirectory(firstOffset);
    }
    if (whole_ && stamped_ && mayUseKeptStore()) joinKeptArchive();
    return true;
}

void PackFile::readWholeDirectory(std::int64_t directoryEnd) {
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(entryCount_) * kPackDirectoryEntrySize);
    if (readDataFileAt(kPackHeaderSize, raw.data(), static_cast<std::uint32_t>(raw.size())) != raw.size()) return;
    directory_.resize(static_cast<std::size_t>(entryCount_));
    for (std::size_t i = 0; i < directory_.size(); ++i) {
        const std::uint8_t* record = raw.data() + i * kPackDirectoryEntrySize;
        directory_[i] = {bigEndian32(record), bigEndian32(record + 4), bigEndian32(record + 8)};
        const std::int64_t end = std::int64_t{directory_[i].dataOffset} + directory_[i].storedSize;
        // Every entry's data lie after the directory and inside the file.
        if (directory_[i].dataOffset < directoryEnd || end > fileSize_) {
            directory_.clear();
            return;
        }
    }
    whole_ = true;
}

bool PackFile::readDirectoryEntry(int i, PackDirectoryEntry& entry) {
    // A whole archive's directory was read as it opened.
    if (whole_) {
        entry = directory_[static_cast<std::size_t>(i)];
        return true;
    }
    std::uint8_t record[kPackDirectoryEntrySize];
    std::int64_t offset = kPackHeaderSize + static_cast<std::int64_t>(i) * kPackDirectoryEntrySize;
    if (readDataFileAt(offset, record, kPackDirectoryEntrySize) != kPackDirectoryEntrySize) {
        return false;
    }
    entry.storedSize = bigEndian32(record);
    entry.unpackedSize = bigEndian32(record + 4);
    entry.dataOffset = bigEndian32(record + 8);
    return true;
}

std::uint32_t PackFile::packEntrySize(int i) {
    PackDirectoryEntry entry;
    if (!isPackEntry(i) || !readDirectoryEntry(i, entry)) return 0;
    return entry.unpackedSize;
}

std::uint32_t PackFile::readPackEntry(int i, void* buffer, std::size_t capacity) {
    PackDirectoryEntry entry;
    if (!isPackEntry(i) || !readDirectoryEntry(i, entry)) return 0;
    if (entry.unpackedSize > capacity || buffer == nullptr) return 0;
    if (static_cast<std::int64_t>(entry.dataOffset) > fileSize_) return 0;

    const bool keeps =
        whole_ && entry.unpackedSize <= keptBudget_ && mayUseKeptStore() && entry.unpackedSize <= keptEntriesBudget();
    if (keeps && keptArchive_ != 0) {
        if (const KeptBytes* kept = keptStore().find(keptArchive_, i)) {
            if (entry.unpackedSize > 0) std::memcpy(buffer, kept->data, entry.unpackedSize);
            return entry.unpackedSize;
        }
    }
    if (!isDataFileOpen()) return 0;
    // An entry is kept from its second read on: most are read once (a title, a card shown
    // once), and copying those would cost fresh memory for nothing.
    if (unpackInto(entry, buffer) && keeps && readBefore(i)) keepEntry(i, buffer, entry.unpackedSize);
    return entry.unpackedSize;
}

bool PackFile::unpackInto(const PackDirectoryEntry& entry, void* buffer) {
    bits_ = 0;
    bitCount_ = 0;
    if (!held_.empty()) {
        // In memory the decoder reads on to the end of the archive, as it would from the file.
        const std::uint8_t* data = held_.data() + entry.dataOffset;
        const auto left = static_cast<std::uint32_t>(held_.size() - entry.dataOffset);
        if (entry.storedSize == entry.unpackedSize) {
            std::memcpy(buffer, data, std::min(left, entry.unpackedSize));
            return left >= entry.unpackedSize;
        }
        inputPosition_ = data;
        inputLeft_ = left;
        unpackEntry(static_cast<std::uint8_t*>(buffer), entry.unpackedSize);
        return left >= entry.storedSize;
    }
    // Each read of the entry's bytes names where they lie: no seek before it.
    if (entry.storedSize == entry.unpackedSize) {
        // A plain entry cut short leaves the rest of the buffer as it was.
        return readDataFileFrom(entry.dataOffset, buffer, entry.unpackedSize) == entry.unpackedSize;
    }
    // The stored bytes in one read (no more than the file holds), with the bytes after them
    // that the decoder looks ahead into as it takes the last codes (it fills its bit buffer
    // whole); data that run on past them are read on from the file as the decoder needs them.
    const std::int64_t fileLeft = fileSize_ - static_cast<std::int64_t>(entry.dataOffset);
    const auto stored = static_cast<std::uint32_t>(std::min<std::int64_t>(entry.storedSize, fileLeft));
    constexpr std::int64_t kLookAhead = 8;
    const auto wanted = static_cast<std::uint32_t>(std::min<std::int64_t>(std::int64_t{stored} + kLookAhead, fileLeft));
    if (wanted > entryInputCapacity_) {
        entryInput_.reset(new std::uint8_t[wanted]);
        entryInputCapacity_ = wanted;
    }
    inputPosition_ = entryInput_.get();
    inputLeft_ = wanted == 0 ? 0 : readDataFileFrom(entry.dataOffset, entryInput_.get(), wanted);
    inputOffset_ = static_cast<std::int64_t>(entry.dataOffset) + inputLeft_;
    const bool complete = inputLeft_ >= entry.storedSize;
    unpackEntry(static_cast<std::uint8_t*>(buffer), entry.unpackedSize);
    return complete;
}

void PackFile::keepUnpackedEntries(std::size_t budget) {
    keptBudget_ = budget;
    if (keptArchive_ != 0) keptStore().trimArchive(keptArchive_, keptBudget_);
}

std::size_t PackFile::keptEntryBytes() const {
    const KeptEntryStore::Archive* a = keptArchive_ != 0 ? keptStore().archive(keptArchive_) : nullptr;
    return a != nullptr ? a->bytes : 0;
}

void PackFile::joinKeptArchive() {
    KeptEntryStore::Archive* a = keptStore().findFile(stamp_, name_, header_, directory_);
    if (a == nullptr) return;
    ++a->openings;
    keptArchive_ = a->id;
    keptStore().trimArchive(keptArchive_, keptBudget_);
}

void PackFile::leaveKeptArchive() {
    readOnce_.clear();
    entriesComeBack_ = false;
    const std::uint64_t id = keptArchive_;
    keptArchive_ = 0;
    KeptEntryStore::Archive* a = id != 0 ? keptStore().archive(id) : nullptr;
    if (a == nullptr) return;
    --a->openings;
    // Bytes in memory may change or go once closed: what they kept goes with them.
    if (!a->stamped || (a->openings == 0 && a->entries == 0)) keptStore().removeArchive(id);
}

std::span<const std::uint8_t> PackFile::keptPackEntry(int i, bool fromFirstRead) {
    if (!whole_ || !isPackEntry(i) || !mayUseKeptStore()) return {};
    const PackDirectoryEntry& entry = directory_[static_cast<std::size_t>(i)];
    if (entry.unpackedSize > keptBudget_ || entry.unpackedSize > keptEntriesBudget()) return {};
    if (keptArchive_ != 0) {
        if (const KeptBytes* kept = keptStore().find(keptArchive_, i)) return kept->bytes();
    }
    if (!fromFirstRead && !entriesComeBack_ && !readOnce_.contains(i) && keptStore().keptBytes() == 0) return {};
    const std::span<std::uint8_t> bytes = makeKeptRoom(i, entry.unpackedSize);
    if (!isDataFileOpen() || !unpackInto(entry, bytes.data())) {
        keptStore().drop(keptArchive_, i);
        return {};
    }
    if (readOnce_.erase(i) != 0) entriesComeBack_ = true;
    return bytes;
}

std::span<const std::uint8_t> PackFile::keptPackEntryIfKept(int i) const {
    const KeptBytes* kept = keptArchive_ != 0 ? keptStore().look(keptArchive_, i) : nullptr;
    if (kept == nullptr) return {};
    return kept->bytes();
}

void PackFile::keepEntry(int i, const void* bytes, std::uint32_t size) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    const std::span<std::uint8_t> kept = makeKeptRoom(i, size);
    if (size > 0) std::memcpy(kept.data(), first, size);
}

std::span<std::uint8_t> PackFile::makeKeptRoom(int i, std::uint32_t size) {
    KeptEntryStore& store = keptStore();
    KeptEntryStore::Archive* a = keptArchive_ != 0 ? store.archive(keptArchive_) : nullptr;
    if (a == nullptr && stamped_) {
        // Another object open on the same file may have kept entries of it since this one opened.
        a = store.findFile(stamp_, name_, header_, directory_);
        if (a != nullptr) ++a->openings;
    }
    if (a == nullptr) {
        // The archive's first entry kept: the store learns what makes it this file.
        a = &store.addArchive();
        a->openings = 1;
        a->stamped = stamped_;
        if (stamped_) {
            a->stamp = stamp_;
            a->name = name_;
            a->header = header_;
            a->directory = directory_;
        }
    }
    keptArchive_ = a->id;
    return store.makeRoom(*a, i, size, keptBudget_);
}

bool PackFile::readBefore(int i) {
    if (readOnce_.erase(i) != 0) {
        entriesComeBack_ = true;
        return true;
    }
    // A bound on what is remembered: forgetting only delays an entry's keeping by a read.
    if (readOnce_.size() >= kReadOnceRemembered) readOnce_.clear();
    readOnce_.insert(i);
    return false;
}

// The whole bytes that fit, read as one big-endian word; the input holds at least eight.
[[gnu::always_inline]] inline void PackFile::refillWord() {
    const std::uint64_t word = bigEndian64(inputPosition_);
    const int take = (64 - bitCount_) >> 3;
    bits_ |= word >> bitCount_;
    bitCount_ += take * 8;
    if (bitCount_ < 64) bits_ &= ~(~std::uint64_t{0} >> bitCount_);
    inputPosition_ += take;
    inputLeft_ -= static_cast<std::uint32_t>(take);
}

// Inlined into the decoding loop: it runs once for every literal.
[[gnu::always_inline]] inline std::int64_t PackFile::readPackCode() {
    // A run of ones closed by a zero, then as many bits as the run and its zero took; the
    // code is the run's bits read as one binary number plus the tail.
    if (bitCount_ < 32) {
        if (inputLeft_ >= 8) {
            refillWord();
        } else {
            refillBits();
        }
    }
    const std::uint16_t shortCode = kShortCodes.entries[bits_ >> (64 - kShortCodeBits)];
    if (shortCode != 0 && (shortCode >> 8) <= bitCount_) {
        const int length = shortCode >> 8;
        bits_ <<= length;
        bitCount_ -= length;
        return shortCode & 0xFF;
    }
    const int ones = bits_ == ~std::uint64_t{0} ? 64 : __builtin_clzll(~bits_);
    if (ones > kMaxCodeOnes || ones >= bitCount_) return -1;
    const int count = ones + 1;
    const std::int64_t value = (std::int64_t{1} << count) - 2;
    if (2 * count <= bitCount_ && count < 32) {
        // The usual case: run and tail are both in the buffer.
        const std::uint64_t tail = (bits_ << count) >> (64 - count);
        bits_ <<= 2 * count;
        bitCount_ -= 2 * count;
        return value + static_cast<std::int64_t>(tail);
    }
    bits_ <<= count;
    bitCount_ -= count;
    if (bitCount_ < count) {
        refillBits();
        if (bitCount_ < count) return -1;
    }
    const std::uint64_t tail = bits_ >> (64 - count);
    bits_ = count == 64 ? 0 : bits_ << count;
    bitCount_ -= count;
    return value + static_cast<std::int64_t>(tail);
}

// The decoding loop of whole codes: the bit buffer stays in registers. Short literals (up to
// 12 bits, most of the bytes of hardly compressible data) are one look in the table, two to a
// refill; before a longer code the buffer is topped up to at least 57 bits, so that a literal,
// or a copy's distance and length, are taken without looking at the input again. It stops, having taken nothing of the
// code at hand, at a code that does not fit in the buffer, at damage, and where fewer than
// eight input bytes are left, for the general loop to go on.
std::uint32_t PackFile::unpackInRegisters(std::uint8_t* out, std::uint32_t written, std::uint32_t n) {
    std::uint64_t bits = bits_;
    int count = bitCount_;
    const std::uint8_t* in = inputPosition_;
    std::uint32_t left = inputLeft_;
    const std::uint32_t* table = shortLiterals_.data();
    const std::uint8_t* literals = header_.data() + kPackLiteralTableOffset;
    // The whole bytes that fit, read as one big-endian word.
    const auto refill = [&] {
        const std::uint64_t word = bigEndian64(in);
        const int take = (64 - count) >> 3;
        bits |= word >> count;
        count += take * 8;
        if (count < 64) bits &= ~(~std::uint64_t{0} >> count);
        in += take;
        left -= static_cast<std::uint32_t>(take);
    };
    while (written < n) {
        // After a refill to at least 32 bits, two literals of up to 12 bits without looking
        // at the count again.
        if (count < 32) {
            if (left < 8) break;
            refill();
        }
        if (n - written >= 4) {
            // Both bytes of an entry are written, the second inside the output even where
            // only one literal was taken: the next byte written goes over it.
            // The next one or two short literals as the table gives them; false at a longer code.
            const auto takeShortLiterals = [&] {
                const std::uint32_t literal = table[bits >> (64 - kShortCodeBits)];
                if (literal == 0) return false;
                out[written] = static_cast<std::uint8_t>(literal);
                out[written + 1] = static_cast<std::uint8_t>(literal >> 8);
                written += literal >> 24;
                bits <<= (literal >> 16) & 0xFF;
                count -= static_cast<int>((literal >> 16) & 0xFF);
                return true;
            };
            if (takeShortLiterals() && takeShortLiterals()) continue;
        } else if (const std::uint16_t shortCode = kShortCodes.entries[bits >> (64 - kShortCodeBits)]; shortCode != 0) {
            // The last bytes one literal at a time.
            out[written++] = literals[shortCode & 0xFF];
            bits <<= shortCode >> 8;
            count -= shortCode >> 8;
            continue;
        }
        if (count < 57) {
            if (left < 8) break;
            refill();
        }
        // A longer code: a run of ones, its zero and as many bits again.
        const int ones = bits == ~std::uint64_t{0} ? 64 : __builtin_clzll(~bits);
        if (ones > kMaxCodeOnes) break;
        const int length = ones + 1;
        if (2 * length > count) break;
        const std::int64_t code =
            (std::int64_t{1} << length) - 2 + static_cast<std::int64_t>((bits << length) >> (64 - length));
        if (code < 256) {
            out[written++] = literals[code];
            bits <<= 2 * length;
            count -= 2 * length;
            continue;
        }
        // A copy: its length code must be in the buffer too, or nothing is taken.
        if (written == 0) break;
        const std::uint64_t rest = 2 * length == 64 ? 0 : bits << (2 * length);
        const int restCount = count - 2 * length;
        const int lengthOnes = rest == ~std::uint64_t{0} ? 64 : __builtin_clzll(~rest);
        if (lengthOnes > kMaxCodeOnes) break;
        const int lengthBits = lengthOnes + 1;
        if (2 * lengthBits > restCount || lengthBits >= 32) break;
        const std::int64_t lengthCode =
            (std::int64_t{1} << lengthBits) - 2 + static_cast<std::int64_t>((rest << lengthBits) >> (64 - lengthBits));
        bits = 2 * lengthBits == 64 ? 0 : rest << (2 * lengthBits);
        count = restCount - 2 * lengthBits;
        // A copy from at least 16 bytes back with room after it is made 16 bytes at a time:
        // each piece's source is written already, and what is written past the copy's end
        // lies inside the output and is written over by what follows.
        const std::int64_t distance = code - 256;
        const std::int64_t copied = lengthCode + 3;
        if (distance >= 16 && distance <= written && copied + 15 <= std::int64_t{n} - written) {
            std::uint8_t* to = out + written;
            const std::uint8_t* from = to - distance;
            for (std::int64_t k = 0; k < copied; k += 16) std::memcpy(to + k, from + k, 16);
            written += static_cast<std::uint32_t>(copied);
            continue;
        }
        written = copyBack(out, written, n, code, lengthCode);
    }
    bits_ = bits;
    bitCount_ = count;
    inputPosition_ = in;
    inputLeft_ = left;
    return written;
}

// Damaged copies are kept inside what has been written: the source at least one byte back and
// not before the start, the length not past the end. Returns the bytes written after it.
std::uint32_t PackFile::copyBack(std::uint8_t* out, std::uint32_t written, std::uint32_t n, std::int64_t code,
                                 std::int64_t lengthCode) {
    const auto distance =
        static_cast<std::uint32_t>(std::clamp<std::int64_t>(code - 256, 1, static_cast<std::int64_t>(written)));
    const auto length =
        static_cast<std::uint32_t>(std::min<std::int64_t>(lengthCode + 3, static_cast<std::int64_t>(n - written)));
    std::uint8_t* to = out + written;
    const std::uint8_t* from = to - distance;
    if (distance >= length) {
        std::memcpy(to, from, length);
    } else if (distance == 1) {
        std::memset(to, *from, length);
    } else {
        // A source that overlaps the bytes being written repeats them: after one period the
        // output is periodic, so ever longer runs of it can be copied at once.
        std::memcpy(to, from, distance);
        std::uint32_t done = distance;
        while (done < length) {
            const std::uint32_t chunk = std::min(done, length - done);
            std::memcpy(to + done, to, chunk);
            done += chunk;
        }
    }
    return written + length;
}

void PackFile::unpackEntry(std::uint8_t* out, std::uint32_t n) {
    bits_ = 0;
    bitCount_ = 0;
    const std::uint8_t* literals = header_.data() + kPackLiteralTableOffset;
    std::uint32_t written = 0;
    while (written < n) {
        written = unpackInRegisters(out, written, n);
        if (written >= n) break;
        // A literal of up to 12 bits straight to its byte.
        if (bitCount_ < 32 && inputLeft_ >= 8) refillWord();
        if (bitCount_ >= 12) {
            const std::uint16_t shortCode = kShortCodes.entries[bits_ >> (64 - kShortCodeBits)];
            if (shortCode != 0) {
                out[written++] = literals[shortCode & 0xFF];
                const int length = shortCode >> 8;
                bits_ <<= length;
                bitCount_ -= length;
                continue;
            }
        }
        std::int64_t code = readPackCode();
        if (code < 0) break;
        if (code < 256) {
            out[written++] = literals[code];
            continue;
        }
        const std::int64_t lengthCode = readPackCode();
        if (lengthCode < 0 || written == 0) break;
        written = copyBack(out, written, n, code, lengthCode);
    }
    // Data that end early (or make no sense) leave the rest filled with the header's byte 15.
    if (written < n) std::memset(out + written, header_[kPackFillByteOffset], n - written);
}

bool PackFile::fillInput() {
    // Bytes held in memory were given to the decoder whole.
    if (!held_.empty()) return false;
    std::uint32_t got = readDataFileFrom(inputOffset_, moreInput_.data(), kPackInputBufferSize);
    inputOffset_ += got;
    inputPosition_ = moreInput_.data();
    inputLeft_ = got;
    return got != 0;
}

void PackFile::refillBits() {
    if (inputLeft_ >= 8) {
        refillWord();
        return;
    }
    while (bitCount_ <= 56) {
        if (inputLeft_ == 0 && !fillInput()) return;
        bits_ |= static_cast<std::uint64_t>(*inputPosition_++) << (56 - bitCount_);
        --inputLeft_;
        bitCount_ += 8;
    }
}

}  // namespace qv
