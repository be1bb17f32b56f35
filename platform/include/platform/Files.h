// Files of the game: data in the program folder, saves in the user's data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The folder of the executable unless set otherwise (tests and the headless driver point it
// at a fixture folder).
const std::string& programFolder();
void setProgramFolder(const std::string& folder);

// $XDG_DATA_HOME/quorvel, else ~/.local/share/quorvel, unless set otherwise.
const std::string& userDataFolder();
void setUserDataFolder(const std::string& folder);

// Maps a file name as the game spells it ("HORSE.QVL", "WAV\\MAIN\\SE01.WAV",
// "SAVEDATA\\SVDATA1A.QVL") to a path on this system: names under SAVEDATA go to the user's
// data folder, all others to the program folder; backslashes become slashes and every
// component is matched ignoring case. With forCreate, missing folders are made and a
// missing last component keeps the game's spelling.
std::string resolveGamePath(const std::string& name, bool forCreate);

// Whether two names are the same but for the case of their ASCII letters, as the game's names
// are matched against the disk's.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Puts the file at `from` in place of `to` in one step (rename within a folder, so a reader
// finds either the old file or the new one, never a mix) and makes the folder's entry
// durable; false when the rename fails.
bool replaceFile(const std::string& from, const std::string& to);
// The same without the folder's sync: a caller that puts several files in place syncs the
// folder once after them (syncFolderOf).
bool moveIntoPlace(const std::string& from, const std::string& to);
// Removes a file (not a folder); false when it is not there or cannot be removed.
bool removeFile(const std::string& path);
// Whether the entry at path is a folder (a link there is not followed): a file moved to path
// cannot take a folder's place.
bool isFolderEntry(const std::string& path);

// Why the last call of this thread that failed did so, in the system's number for it (errno):
// taken straight after the call that returned false. A folder found where a file was to be
// opened is EISDIR.
int lastFileError();
// Whether a failure's number says that nothing is at the path (or a folder on its way is not one).
bool isMissingFileError(int error);
// The system's words for a failure's number ("Permission denied").
std::string fileErrorText(int error);
// Makes the entries of the folder holding `path` durable, so that a file created, renamed or
// removed there stays so after a crash; false when the folder cannot be synced.
bool syncFolderOf(const std::string& path);

enum class FileAccess { Write = 0, Read = 1, ReadWrite = 2, None = 3 };

// An open folder: the names it holds, listed in one look, and its files opened by their names
// there without the folder's path walked again.
class Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Opens an existing folder; false when it is missing or not a folder.
    bool open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    // Gives each name the folder holds ("." and ".." aside) to visit, in the system's order;
    // false when the folder is not open or could not be read to its end.
    using NameVisitor = void (*)(const char* name, void* context);
    bool listNames(NameVisitor visit, void* context);
    void close();

private:
    friend class File;
    int fd_ = -1;
    bool listed_ = false;  // the next listing starts the folder over
};

// One stretch of a scattered read: where its bytes go and how many.
struct FilePiece {
    void* bytes;
    std::uint32_t size;
};

// What tells one version of a file from another, as the system saw it when the file was opened:
// which file it is (device and inode), its size and its last changes to the nanosecond. A file
// put in place by a rename is another file; one rewritten in place has other times.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;  // -1: not known
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// A thin owner of one open file.
class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Opens an existing file; false when it does not exist or cannot be opened.
    bool open(const std::string& path, FileAccess access);
    // Opens an existing file by the game's name for it, as open(resolveGamePath(name, false))
    // does, in one look where the name is spelled as on the disk.
    bool openGameFile(const std::string& name, FileAccess access);
    // Opens an existing file of the folder for reading by its name there, without looking at
    // its size (sizeWhenOpened is -1); false when it does not exist or cannot be opened.
    bool openToRead(const Folder& folder, const std::string& name);
    // Creates the file for reading and writing, or truncates it when it exists.
    bool create(const std::string& path);
    // Opens the file for reading and writing, creating it empty when it is missing; an
    // existing file keeps its bytes.
    bool openOrCreate(const std::string& path);
    // Whole reads and writes: returns the bytes moved (short only at the end or on error).
    std::uint32_t read(void* buffer, std::uint32_t n);
    // Reads n bytes from offset in one call to the system, the file's position left where it
    // was; returns the bytes read (short only at the end or on error).
    std::uint32_t readAt(std::int64_t offset, void* buffer, std::uint32_t n);
    std::uint32_t write(const void* buffer, std::uint32_t n);
    // Reads the file's next bytes into the pieces one after another, in as few calls to the
    // system as it allows, until they are full or at least enough bytes are read; returns the
    // bytes read (short of enough only at the end or on error). A last piece of one spare byte
    // with enough the others' size tells, in the same call, whether the file goes on past them.
    std::uint64_t readPieces(const FilePiece* pieces, std::size_t count, std::uint64_t enough = UINT64_MAX);
    // origin 0 start, 1 current, 2 end; returns the new position or -1.
    std::int64_t seek(std::int64_t distance, int origin);
    std::int64_t size();
    // The size the file had when open() opened it (it looks at the file then anyway); -1 for a
    // file made by create().
    std::int64_t sizeWhenOpened() const { return sizeWhenOpened_; }
    // The file's stamp when open() opened it; its size is -1 for a file opened otherwise.
    const FileStamp& stampWhenOpened() const { return stampWhenOpened_; }
    // Makes what was written durable on the disk (fsync); false when that fails.
    bool flush();
    // The same for the file's bytes and size only, not its times (fdatasync): enough for a
    // file rewritten in place whose name is already durable.
    bool flushData();
    // Closes; false when the system reports that written data could not be kept.
    bool closeChecked();
    void close();

private:
    int fd_ = -1;
    std::int64_t sizeWhenOpened_ = -1;
    FileStamp stampWhenOpened_;
};

}  // namespace plat
