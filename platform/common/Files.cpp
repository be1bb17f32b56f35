// Files on a POSIX system: the program folder, the user's data folder, the mapping of the
// game's DOS-style names onto real paths, and a plain file descriptor owner.
#include "platform/Files.h"
#include "platform/VersusFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace plat {
namespace {

// readlink neither ends its result with a NUL nor says that it was cut short. A result that fills
// the buffer is therefore taken as cut, and the buffer is doubled for another try. When the link
// cannot be read, the current folder stands in.
std::string folderOfExecutable() {
    std::vector<char> buffer(PATH_MAX + 1);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return ".";
        if (static_cast<std::size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<std::size_t>(n));
            std::size_t slash = path.rfind('/');
            if (slash == std::string::npos) return ".";
            // A program directly in the root has its only slash at index 0, where substr would
            // give an empty folder.
            if (slash == 0) return "/";
            return path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string defaultUserDataFolder() {
    // Relative values of XDG_DATA_HOME are invalid and are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quorvel";
    const char* home = std::getenv("HOME");
    std::string homeFolder;
    if (home != nullptr && home[0] != '\0') {
        homeFolder = home;
    } else {
        // Without HOME the account database is asked. The entry's strings live in scratch, so the
        // folder is copied into homeFolder before scratch goes away.
        struct passwd entry;
        struct passwd* found = nullptr;
        std::vector<char> scratch(16384);
        if (::getpwuid_r(::getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr) {
            homeFolder = found->pw_dir;
        } else {
            homeFolder = ".";
        }
    }
    return homeFolder + "/.local/share/quorvel";
}

// The default is worked out on first use, so other static initialisers may already call it. The
// string is shared without a lock: set the folder before other threads read it. The same holds for
// the user data folder.
std::string& programFolderStorage() {
    static std::string folder = folderOfExecutable();
    return folder;
}

std::string& userDataFolderStorage() {
    static std::string folder = defaultUserDataFolder();
    return folder;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Splits a game name into its components; false when the name could leave its folder or is
// malformed: absolute, empty components, "." or "..", or a NUL byte inside.
bool splitGameName(const std::string& name, std::vector<std::string>& parts) {
    // A NUL byte would end the name early in the system calls, so that the name checked and the
    // name opened would differ.
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    std::string current;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            // Both separators count: "SAVEDATA\A.DAT" gives two parts. A leading, trailing or
            // doubled separator leaves an empty part, which the check below refuses.
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    parts.push_back(current);
    for (const std::string& part : parts) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return true;
}

// stat follows symbolic links, so a link to a folder counts as a folder. isFolderEntry, which uses
// lstat, answers differently.
bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes every missing folder of an absolute or relative path.
bool makeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Starting one past the last slash steps over the root: "/a/b" makes "/a" and then, when
        // no slash is left and pos is npos, the whole "/a/b".
        pos = path.find('/', pos + 1);
        std::string prefix = path.substr(0, pos);
        if (prefix.empty()) continue;
        // EEXIST also comes back when a plain file has that name, so the final isDirectory settles
        // whether the path is usable.
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(path);
}

// The entry of folder spelled like component, ignoring ASCII case; an exact spelling wins,
// otherwise the smallest matching name so that the choice does not depend on listing order.
bool findEntry(const std::string& folder, const std::string& component, std::string& found) {
    struct stat info;
    std::string exact = folder + "/" + component;
    // lstat accepts a dangling link as an entry, since the name is taken even if its target is
    // gone.
    if (::lstat(exact.c_str(), &info) == 0) {
        found = component;
        return true;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool any = false;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string_view entryName(entry->d_name);
        if (!equalsIgnoringAsciiCase(entryName, component)) continue;
        // found is compared only after a first match, because until then it holds whatever the
        // caller passed. Of "Save.dat" and "SAVE.dat" the second wins, as capitals sort first in
        // ASCII.
        if (!any || entryName < std::string_view(found)) found = std::string(entryName);
        any = true;
    }
    ::closedir(dir);
    return any;
}

}  // namespace

// Only A to Z are folded, without regard to the locale; bytes of multi-byte characters must match
// exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

const std::string& programFolder() { return programFolderStorage(); }
void setProgramFolder(const std::string& folder) { programFolderStorage() = folder; }

const std::string& userDataFolder() { return userDataFolderStorage(); }
void setUserDataFolder(const std::string& folder) { userDataFolderStorage() = folder; }

// Gives a path even when nothing exists there, so a caller can create the file or see the open
// fail. An empty result means a malformed name, no base folder, or a folder that could not be
// made. forCreate makes the folders on the way, but never the last component.
std::string resolveGamePath(const std::string& name, bool forCreate) {
    std::vector<std::string> parts;
    if (!splitGameName(name, parts)) return {};

    // Only the first component chooses the base, and it stays in the path: "savedata\A.DAT" is
    // looked up as SAVEDATA/A.DAT below the user data folder.
    const bool save = equalsIgnoringAsciiCase(parts.front(), "SAVEDATA");
    std::string path = save ? userDataFolder() : programFolder();
    if (path.empty()) return {};
    if (save && forCreate && !makeFolders(path)) return {};

    // A name spelled as on the disk all the way down (the game's own files are) is that path:
    // each folder on the way is there under that spelling, so each step below would keep it.
    // One look instead of one a step.
    std::string spelled = path;
    for (const std::string& part : parts) {
        spelled += "/";
        spelled += part;
    }
    struct stat info;
    if (::lstat(spelled.c_str(), &info) == 0) return spelled;

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        std::string entry;
        // A component not found keeps the spelling of the game, and the following ones are then
        // appended below it in the same way.
        if (!findEntry(path, parts[i], entry)) entry = parts[i];
        path += "/";
        path += entry;
        if (!last && forCreate && !isDirectory(path)) {
            // EEXIST is accepted because another process may have made the folder since the look
            // above.
            if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return {};
        }
    }
    return path;
}

// Makes the folder on demand, so a non-empty result named a folder that existed at that moment.
std::string versusFolder() {
    const std::string& base = userDataFolder();
    if (base.empty()) return {};
    const std::string folder = base + "/VERSUS";
    if (!makeFolders(folder)) return {};
    return folder;
}

// Gives bare names, not paths, sorted by byte value because readdir promises no order. A folder
// that cannot be opened gives the same empty list as one without matches.
std::vector<std::string> listFilesWithExtension(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The name must be longer than the extension, which also keeps the substr below in range.
        // The dot test drops hidden files along with "." and "..".
        if (name.size() <= extension.size() || name[0] == '.') continue;
        if (!equalsIgnoringAsciiCase(name.substr(name.size() - extension.size()), extension)) continue;
        struct stat info;
        const std::string path = folder + "/" + name;
        // stat looks through links, so a link to a regular file is listed while a folder with a
        // matching name is not.
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// rename swaps the name in one step, so a reader finds either the old file or the new one. It
// works only within one file system.
bool moveIntoPlace(const std::string& from, const std::string& to) {
    return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

// Syncs the folder but not the contents of from: flush that file before calling, or a crash may
// leave the new name on incomplete data. The result of the folder sync is not passed on, since the
// rename has already happened; true means only that.
bool replaceFile(const std::string& from, const std::string& to) {
    if (!moveIntoPlace(from, to)) return false;
    // The rename itself lives in the folder: sync it so that the new name survives a crash.
    syncFolderOf(to);
    return true;
}

bool syncFolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    // "a.dat" belongs to ".", "/a.dat" to "/" and "x/a.dat" to "x".
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    ::close(fd);
    return result == 0;
}

// lstat makes this remove a link itself and not its target, and a link to a folder may be removed
// while a real folder is refused.
bool removeFile(const std::string& path) {
    if (path.empty()) return false;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool isFolderEntry(const std::string& path) {
    struct stat info;
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Ask directly after the call that failed, because a later system call may overwrite errno.
int lastFileError() { return errno; }

// ENOTDIR means that a component on the way is not a folder, so the file cannot be there either.
bool isMissingFileError(int error) { return error == ENOENT || error == ENOTDIR; }

std::string fileErrorText(int error) { return std::strerror(error); }

Folder::~Folder() { close(); }

// An open Folder is refused rather than reopened; close it first. The descriptor serves both
// listNames and File::openToRead.
bool Folder::open(const std::string& path) {
    if (fd_ >= 0 || path.empty()) return false;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    fd_ = fd;
    listed_ = false;
    return true;
}

// visit gets names in the order of the file system, each pointing into the local buffer: a name
// that is needed after the call must be copied. False after some visits means that the listing
// broke off part-way.
bool Folder::listNames(NameVisitor visit, void* context) {
    if (fd_ < 0 || visit == nullptr) return false;
    // The descriptor remembers how far it was read, so a second listing must go back to the start.
    // listed_ is set before reading, which makes a listing that broke off rewind as well.
    if (listed_ && ::lseek(fd_, 0, SEEK_SET) != 0) return false;
    listed_ = true;
    // The entries straight from the system, without the stream of opendir and its look at the
    // folder: a folder of saves is listed in two calls, the second finding its end.
    alignas(8) char buffer[8192];
    for (;;) {
        const ssize_t got = ::getdents64(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) visit(name, context);
            // Records vary in length with their names, so each one says where the next begins.
            at += entry->d_reclen;
        }
    }
}

void Folder::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        listed_ = false;
    }
}

File::~File() { close(); }

bool File::open(const std::string& path, FileAccess access) {
    if (fd_ >= 0) return false;
    if (path.empty()) {
        // Set by hand, as no system call is made, so that isMissingFileError treats an empty path
        // as a missing file.
        errno = ENOENT;
        return false;
    }
    int flags = O_CLOEXEC;
    switch (access) {
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
    default: flags |= O_PATH; break;  // open, but neither readable nor writable
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    // Folders open on POSIX but are not files of the game.
    struct stat info;
    // Looks at the open descriptor and not at the path, so the answer is about the very file that
    // was opened even if the name has changed hands since.
    const bool looked = ::fstat(fd, &info) == 0;
    if (!looked || S_ISDIR(info.st_mode)) {
        // Kept across close, which may set errno itself; lastFileError then reports the real
        // reason.
        const int error = looked ? EISDIR : errno;
        ::close(fd);
        errno = error;
        return false;
    }
    fd_ = fd;
    sizeWhenOpened_ = static_cast<std::int64_t>(info.st_size);
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    // Device and inode tell which file it is; size and the two times tell whether it has changed.
    // Times are folded into nanoseconds: 2 s and 5 ns become 2000000005. The stamp describes the
    // moment of opening and does not follow later writes.
    stampWhenOpened_ = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                        sizeWhenOpened_,
                        static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec,
                        static_cast<std::int64_t>(info.st_ctim.tv_sec) * kNsPerSecond + info.st_ctim.tv_nsec};
    return true;
}

// Tries the exact spelling first and falls back to the lookup that ignores case, so the usual case
// costs one open. It never creates files or folders.
bool File::openGameFile(const std::string& name, FileAccess access) {
    std::vector<std::string> parts;
    if (fd_ >= 0) return false;
    const bool valid = splitGameName(name, parts);
    const bool save = valid && equalsIgnoringAsciiCase(parts.front(), "SAVEDATA");
    std::string spelled = !valid ? std::string() : save ? userDataFolder() : programFolder();
    if (spelled.empty()) {
        errno = ENOENT;  // no path to look at
        return false;
    }
    // The name spelled as on the disk all the way down (the game's own files are) is the path
    // resolveGamePath would give: opened at once, without looking at it first.
    for (const std::string& part : parts) {
        spelled += "/";
        spelled += part;
    }
    // Any failure of the first open leads to the second, whose errno is the one left behind. If
    // resolving fails, open gets an empty path and reports ENOENT.
    return open(spelled, access) || open(resolveGamePath(name, false), access);
}

// Opens relative to the folder's descriptor, so the folder's own path is not walked again and may
// even have been renamed.
bool File::openToRead(const Folder& folder, const std::string& name) {
    if (fd_ >= 0 || folder.fd_ < 0 || name.empty()) return false;
    int fd;
    do {
        fd = ::openat(folder.fd_, name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    fd_ = fd;
    // No fstat is made here, to save a call for each file: -1 and an empty stamp mean unknown. Use
    // size() when the length is needed.
    sizeWhenOpened_ = -1;
    stampWhenOpened_ = {};
    return true;
}

// Empties an existing file at once, so its old contents are lost even if nothing is written
// afterwards. The process's umask narrows the 0666.
bool File::create(const std::string& path) {
    if (fd_ >= 0 || path.empty()) return false;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    fd_ = fd;
    return true;
}

// Unlike create, keeps existing contents; the position starts at 0, so writing without a seek
// overwrites from the beginning.
bool File::openOrCreate(const std::string& path) {
    if (fd_ >= 0 || path.empty()) return false;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    fd_ = fd;
    return true;
}

// Goes on until n bytes are there, because one system read may return fewer. A result below n
// means the end of the file or an error, and the bytes already read stay counted.
std::uint32_t File::read(void* buffer, std::uint32_t n) {
    if (fd_ < 0 || buffer == nullptr) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    std::uint32_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd_, out + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::uint32_t>(got);
    }
    return done;
}

std::uint32_t File::readAt(std::int64_t offset, void* buffer, std::uint32_t n) {
    if (fd_ < 0 || buffer == nullptr || offset < 0) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    std::uint32_t done = 0;
    while (done < n) {
        // pread leaves the file position alone, so this can be mixed with read and seek without
        // disturbing them.
        const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::uint32_t>(got);
    }
    return done;
}

// Fills the pieces in order from the current position, as if they were one buffer, and returns the
// total. Once at least enough bytes have arrived it stops, which spares a last call that would
// only find the end of the file; the total may exceed enough.
std::uint64_t File::readPieces(const FilePiece* pieces, std::size_t count, std::uint64_t enough) {
    if (fd_ < 0 || (pieces == nullptr && count != 0)) return 0;
    // A read of a few pieces (a save's part) allocates nothing.
    iovec few[64];
    std::vector<iovec> many(count > std::size(few) ? count : 0);
    iovec* left = count > std::size(few) ? many.data() : few;
    for (std::size_t i = 0; i < count; ++i) left[i] = {pieces[i].bytes, pieces[i].size};
    std::uint64_t done = 0;
    std::size_t first = 0;
    while (first < count) {
        // readv takes at most IOV_MAX pieces in one call, so longer lists go in several rounds.
        const int n = static_cast<int>(std::min<std::size_t>(count - first, IOV_MAX));
        ssize_t got = ::readv(fd_, left + first, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::uint64_t>(got);
        if (done >= enough) break;
        // Past the pieces read whole, into the one read in part.
        auto rest = static_cast<std::size_t>(got);
        while (first < count && rest >= left[first].iov_len) rest -= left[first++].iov_len;
        // With pieces of 10 and 20 bytes and 15 read, the first is passed and rest is 5: the
        // second goes on from its byte 5 with 15 left.
        if (first < count) {
            left[first].iov_base = static_cast<unsigned char*>(left[first].iov_base) + rest;
            left[first].iov_len -= rest;
        }
    }
    return done;
}

// Repeats after partial writes. Fewer than n bytes returned means that writing failed on the way,
// and the part already written stays in the file.
std::uint32_t File::write(const void* buffer, std::uint32_t n) {
    if (fd_ < 0 || buffer == nullptr) return 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    std::uint32_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd_, in + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<std::uint32_t>(put);
    }
    return done;
}

// Origin 1 counts from the current position, 2 from the end, and any other value from the start.
// Returns the new position, so seek(0, 1) asks for the current one.
std::int64_t File::seek(std::int64_t distance, int origin) {
    if (fd_ < 0) return -1;
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    off_t result = ::lseek(fd_, static_cast<off_t>(distance), whence);
    return result < 0 ? -1 : static_cast<std::int64_t>(result);
}

// Asks the system each time, so it sees growth by writes, unlike sizeWhenOpened_.
std::int64_t File::size() {
    if (fd_ < 0) return -1;
    struct stat info;
    if (::fstat(fd_, &info) != 0) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

bool File::flush() {
    if (fd_ < 0) return false;
    int result;
    do {
        result = ::fsync(fd_);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// fdatasync may leave out details such as the modification time but still stores a changed length,
// so the data can be read back after a crash.
bool File::flushData() {
    if (fd_ < 0) return false;
    int result;
    do {
        result = ::fdatasync(fd_);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// For files that were written, where the result of closing matters. Returns false when nothing was
// open, too.
bool File::closeChecked() {
    if (fd_ < 0) return false;
    // A failed close may be the only report of a lost write (network file systems); the
    // descriptor is gone either way, so it is not retried.
    const int result = ::close(fd_);
    fd_ = -1;
    sizeWhenOpened_ = -1;
    stampWhenOpened_ = {};
    return result == 0;
}

// Drops the result of closing and may be called repeatedly; the destructor ends here. Forgetting
// the size and stamp keeps them from being taken for those of the next file opened with this
// object.
void File::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        sizeWhenOpened_ = -1;
        stampWhenOpened_ = {};
    }
}

}  // namespace plat
