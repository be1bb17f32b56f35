// Packed archives: a 272-byte header whose last 256 bytes are the literal table, a
// directory of 12-byte big-endian records {stored size, unpacked size, data offset} at 272,
// then the entries, each stored plain (stored size == unpacked size) or as an LZ bit stream
// of variable-length codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/DataFile.h"

namespace qv {

constexpr std::uint32_t kPackHeaderSize = 272;
constexpr std::uint32_t kPackLiteralTableOffset = 16;
constexpr std::uint32_t kPackDirectoryEntrySize = 12;
// The byte of the header that fills the rest of a damaged packed entry.
constexpr std::uint32_t kPackFillByteOffset = 15;
// How much of a damaged entry's codes, past its stored bytes, is read on at a time.
constexpr std::size_t kPackInputBufferSize = 2048;
// An archive file up to this size is read whole as it opens (the message scripts, the race
// commentary, the versus tables); a larger one entry by entry, each in one read.
constexpr std::int64_t kPackHeldFileLimit = 256 * 1024;
// The entries of every archive kept unpacked together, open or closed (see keepUnpackedEntries),
// and the memory of those put out, which the next ones take over. A game year unpacks 32.5 MB of
// distinct entries, 27 MB of them MAINWIN.QVL's strips (mostly drawn once), 3.4 MB of faces,
// 1.5 MB of HORSEGRP.QVL's. Read in the year's order with 14 MB, 2.8 MB are unpacked again, 2.2 MB
// of them entries read once before the game ran and kept from their second read; with 12 MB it
// was 5.7 MB (a home or race-day background put out by the pictures of the weeks between, 8 to
// 14 MB of them), with 16 MB 2.4 MB. The year's largest resident size is 51 MB (49 MB with 12).
constexpr std::size_t kKeptEntriesBudget = std::size_t{14} << 20;
// The store's budget, for every archive together; a smaller one puts out at once what no longer
// fits (tests).
std::size_t keptEntriesBudget();
void setKeptEntriesBudget(std::size_t budget);
// What the store holds: the kept entries of every archive, and the memory of those put out.
std::size_t allKeptEntryBytes();
std::size_t spareKeptEntryBytes();

std::uint32_t bigEndian32(const std::uint8_t* bytes);

struct PackDirectoryEntry {
    std::uint32_t storedSize = 0;
    std::uint32_t unpackedSize = 0;
    std::uint32_t dataOffset = 0;
};

class PackFile : public DataFile {
public:
    PackFile() = default;
    ~PackFile() { closePackFile(); }

    // Opens the archive for reading and reads its header and entry count. False when the
    // file cannot be opened or is shorter than the header (the file then stays open until
    // closed, as with any open file). A file of up to kPackHeldFileLimit bytes is read whole
    // here; from a larger one each entry's stored bytes come in one read.
    bool openPackFile(const std::string& name);
    // The same over bytes held by the caller (tests and fuzzing).
    bool openPackMemory(std::span<const std::uint8_t> bytes);
    // Opens a game file that must be whole (isWholeArchive); false, and nothing left open,
    // for a file that cannot be opened or is not whole (fatalFileError tells the two apart).
    bool openWholePackFile(const std::string& name);
    void closePackFile();

    bool isPackEntry(int i) const { return i >= 0 && i < entryCount_; }
    int packEntryCount() const { return entryCount_; }
    // Whether the open archive is whole: it holds entries, its directory lies in the file
    // whole, and every entry's stored data lie after the directory and inside the file. The
    // reads above bear a damaged archive; a game file that is not whole is refused where the
    // game opens it.
    bool isWholeArchive() const { return whole_; }
    // The directory of a whole archive, read as it opened; empty for one that is not whole.
    const std::vector<PackDirectoryEntry>& wholeDirectory() const { return directory_; }
    // The unpacked size of entry i, 0 when i is not an entry.
    std::uint32_t packEntrySize(int i);
    // Unpacks entry i into buffer and returns its unpacked size; 0, with the buffer
    // untouched, when i is not an entry, when the entry is larger than capacity or when its
    // data lie outside the file.
    std::uint32_t readPackEntry(int i, void* buffer, std::size_t capacity);

    // From now on the entries of a whole archive are kept unpacked from their second read, up to
    // budget bytes of this archive (the least recently read put out first), so that reading one
    // again is a copy: a whole archive's entry unpacks to the same bytes each time. 0, the
    // default, keeps nothing. The budget stays with the object across closing and opening.
    // What is kept lives in one store of the process (keptEntriesBudget() for every archive
    // together, the least recently read put out first) and outlasts the close: the same file
    // opened again (the same file on the disk, unchanged since: its stamp, header and directory)
    // reads it from there. An archive given as bytes in memory has no such identity: what it
    // kept goes when it is closed. The store is the application's thread's: an archive opened and
    // read on a worker thread keeps nothing, finds nothing kept and puts nothing out.
    void keepUnpackedEntries(std::size_t budget);
    // The memory the kept entries of this archive hold, never more than its budget.
    std::size_t keptEntryBytes() const;
    // Entry i of a whole archive unpacked straight into the memory that keeps it, kept from
    // this first read on (within the budgets above, the least recently read put out first): for
    // a caller that only looks at the bytes (a picture's strips drawn from where they lie).
    // Valid until an archive is next read, this budget changed or the archive closed; empty when
    // the entry cannot be kept (not a whole archive, larger than the budget, or its data
    // could not all be had), and the caller then reads it with readPackEntry. With
    // fromFirstRead false it is kept from its second read on, as readPackEntry keeps (empty
    // until readPackEntry has read it once), while the store keeps no entry of any archive and
    // until an entry of this one is read a second time: from then on its entries come back (the
    // game is running, not starting), and each is kept from its first read. A start to the
    // title, which draws it once, keeps nothing; once the store keeps anything the game is
    // running, and a picture drawn once in its opening is not unpacked again weeks later.
    std::span<const std::uint8_t> keptPackEntry(int i, bool fromFirstRead = true);
    // Entry i as kept, without reading it or changing its place in the order of reads; empty
    // when it is not kept.
    std::span<const std::uint8_t> keptPackEntryIfKept(int i) const;
    // Whether an entry of the open archive has been read a second time.
    bool entriesComeBack() const { return entriesComeBack_; }

private:
    // Reads the header, and the whole directory when its first record promises one that fits
    // the file.
    bool readHeader(const plat::FileStamp* stamp, const std::string& name);
    // Unpacks the entry into buffer (which holds its unpacked size), a file's position already
    // at its data; false when its stored bytes could not all be had, the buffer then holding
    // what the reads left.
    bool unpackInto(const PackDirectoryEntry& entry, void* buffer);
    // Keeps a copy of entry i's size bytes (size <= keptBudget_), putting out the least
    // recently read entries to make room.
    void keepEntry(int i, const void* bytes, std::uint32_t size);
    // Room for entry i's size bytes (size <= keptBudget_) at the front of the kept entries,
    // its contents not yet written.
    std::span<std::uint8_t> makeKeptRoom(int i, std::uint32_t size);
    // Whether entry i was read before without being kept; notes it as read when not.
    bool readBefore(int i);
    // Takes up what the store keeps of this very file (stamp, header and directory the same),
    // when it keeps anything of it; a whole archive only.
    void joinKeptArchive();
    // Lets go of the store's archive: kept on for a file, put out for bytes in memory.
    void leaveKeptArchive();
    void readWholeDirectory(std::int64_t directoryEnd);
    bool readDirectoryEntry(int i, PackDirectoryEntry& entry);
    void unpackEntry(std::uint8_t* out, std::uint32_t n);
    std::uint32_t unpackInRegisters(std::uint8_t* out, std::uint32_t written, std::uint32_t n);
    static std::uint32_t copyBack(std::uint8_t* out, std::uint32_t written, std::uint32_t n, std::int64_t code,
                                  std::int64_t lengthCode);
    // The next code of the bit stream; -1 at the end of the data or on a code that cannot be.
    std::int64_t readPackCode();
    // Tops the bit buffer up to at least 57 bits while input lasts.
    void refillBits();
    void refillWord();
    bool fillInput();

    std::array<std::uint8_t, kPackHeaderSize> header_{};
    // The short literal codes of this archive by the 12 bits that start with them, with the
    // next one when it fits in the same 12 bits: the bytes they stand for in the low two bytes,
    // the bits they take in the third and how many they are (1 or 2) in the top byte; 0 where
    // a longer code starts.
    std::array<std::uint32_t, 4096> shortLiterals_{};
    // The bits not yet used, the next one in the top bit; bitCount_ of them are valid.
    std::uint64_t bits_ = 0;
    int bitCount_ = 0;
    std::int32_t entryCount_ = 0;
    std::vector<PackDirectoryEntry> directory_;
    bool whole_ = false;
    std::int64_t fileSize_ = 0;
    const std::uint8_t* inputPosition_ = nullptr;
    std::uint32_t inputLeft_ = 0;
    // The archive's bytes when they are in memory: the caller's, or a small file's read whole.
    std::span<const std::uint8_t> held_;
    std::unique_ptr<std::uint8_t[]> heldFile_;
    // The stored bytes of the entry being unpacked, read whole with the few bytes after them
    // that the decoder looks ahead into; kept for the next entry.
    std::unique_ptr<std::uint8_t[]> entryInput_;
    std::uint32_t entryInputCapacity_ = 0;
    // Where in the file the decoder's next input lies, past what it has read (a damaged
    // entry's codes run on past its stored bytes), and the bytes read on from there: each
    // archive has its own, so that archives read on two threads share nothing.
    std::int64_t inputOffset_ = 0;
    std::array<std::uint8_t, kPackInputBufferSize> moreInput_{};

    // The archive's entries in the store of kept entries: 0 until it keeps one, or finds kept
    // entries of its file as it opens. The file's stamp and name, when opened from one.
    std::uint64_t keptArchive_ = 0;
    bool stamped_ = false;
    plat::FileStamp stamp_;
    std::string name_;
    std::size_t keptBudget_ = 0;
    // The entries read once and not kept yet (at most kReadOnceRemembered of them).
    static constexpr std::size_t kReadOnceRemembered = 4096;
    std::unordered_set<int> readOnce_;
    bool entriesComeBack_ = false;
};

}  // namespace qv
