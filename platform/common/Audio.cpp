// The game disc's folder and the lengths of sound files.
#include "platform/Audio.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Files.h"

namespace plat {
namespace {

std::string& discFolderStorage() {
    static std::string folder;
    return folder;
}

bool isFolder(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> listAudioFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// A name of a folder and the kind of its entry as the listing gave it (DT_REG, DT_DIR, DT_LNK,
// DT_UNKNOWN ...).
struct ListedName {
    std::string name;
    unsigned char type = DT_UNKNOWN;
};

// The changes of a sound folder: a name made, removed, moved or given other rights in it, a file
// of it written, or the folder itself moved or removed.
constexpr std::uint32_t kFolderChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_MODIFY |
                                         IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;
// Those of a folder on the way to it that lead the way elsewhere: the folder itself moved or
// removed. Watching a folder's own changes costs the system nothing for the names in it, which
// a watch of them does (the first of such a folder as large as the program folder some 0.1 ms).
constexpr std::uint32_t kWayChanges = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;
// Those of the folder a missing folder on the way would be made in.
constexpr std::uint32_t kMadeChanges =
    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;

// A folder the game's sounds are looked for in (the disc's, looked in for each piece of music, and
// those of the waves), with what is known of it: its names, listed once, and the lengths of its
// files, measured once. While it is kept, it and every folder on the way to it are watched, and
// what is known holds until the system tells of a change there.
struct SoundFolder {
    // A folder watched: the sound folder itself (every change in it counts), one on the way to it
    // (its own move or removal counts), or one in which the next folder on the way is missing or
    // was found under another spelling than the game's (a name made there like next counts, and
    // its own move or removal).
    enum class Watched { Itself, OnTheWay, NamedIn };
    struct Step {
        int watch = -1;
        Watched what = Watched::Itself;
        std::string next;
    };
    std::string path;
    std::vector<Step> steps;
    bool kept = false;
    bool unwatchable = false;  // the system would not watch it (rights, its limit of watches)
    bool listed = false;
    std::vector<ListedName> names;                          // by name
    std::unordered_map<std::string, std::int64_t> lengths;  // of plain files and missing names
    std::uint64_t generation = 0;  // counts what was forgotten, for those that keep a name's place
};

// A wave named as the game names it ("WAV\\MAIN\\204.WAV") as resolveGamePath found it: the folder
// it is in, as that folder was then, and its name there.
struct ResolvedSound {
    std::string programFolder;
    std::string folder;
    std::uint64_t generation = 0;
    std::string name;
};

// What the process knows of its sound folders. Each look first reads, in one call, what the system
// told since the look before, and forgets the folders it concerns; what is left is as the system
// would give it. A folder that cannot be watched is listed and measured anew at each look. The
// news is the process's own: a child made by fork starts afresh.
struct SoundFolders {
    std::mutex mutex;
    int changes = -1;  // the system's queue of changes, -1 before the first look
    bool unwatchable = false;
    bool forked = false;
    std::vector<SoundFolder> folders;
    std::unordered_map<std::string, ResolvedSound> resolved;  // by the game's name
};

constexpr std::size_t kMostSoundFolders = 8;
constexpr std::size_t kMostResolvedSounds = 1024;
constexpr std::size_t kMostLengthsAFolder = 1024;

SoundFolders& soundFolders() {
    static SoundFolders known;
    return known;
}

void startSoundFoldersAfresh(SoundFolders& known) {
    if (known.changes >= 0) ::close(known.changes);
    known.changes = -1;
    known.folders.clear();
    known.resolved.clear();
}

void forgetSoundFolder(SoundFolder& folder) {
    folder.steps.clear();
    folder.kept = false;
    folder.listed = false;
    folder.names.clear();
    folder.lengths.clear();
    ++folder.generation;
}

// Forgets the kept folders that a change told of by watch (name: the name it concerns in the
// watched folder, empty for the folder itself) may have changed.
void forgetFoldersChangedAt(SoundFolders& known, int watch, std::string_view name) {
    for (SoundFolder& folder : known.folders) {
        if (!folder.kept) continue;
        for (const SoundFolder::Step& step : folder.steps) {
            if (step.watch == watch &&
                (step.what == SoundFolder::Watched::Itself || name.empty() ||
                 (step.what == SoundFolder::Watched::NamedIn && equalsIgnoringAsciiCase(name, step.next)))) {
                forgetSoundFolder(folder);
                break;
            }
        }
    }
}

// Reads what the system told since the last look, to the end of its queue, and forgets what it
// concerns: nothing kept survives a queue that ran over or could not be read.
void takeSoundFolderNews(SoundFolders& known) {
    if (known.forked) {
        known.forked = false;
        startSoundFoldersAfresh(known);
    }
    if (known.changes < 0) return;
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t got = ::read(known.changes, events, sizeof events);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) return;
        if (got <= 0) {
            for (SoundFolder& folder : known.folders) forgetSoundFolder(folder);
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                for (SoundFolder& folder : known.folders) forgetSoundFolder(folder);
            } else {
                const std::string_view name = event->len > 0 ? std::string_view(event->name) : std::string_view();
                forgetFoldersChangedAt(known, event->wd, name);
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// Watches the folder and every folder on the way to it; false when it cannot be watched. A
// folder missing on the way leaves the way watched up to the one it would be made in.
bool watchSoundFolder(SoundFolders& known, SoundFolder& folder) {
    if (known.unwatchable) return false;
    if (known.changes < 0) {
        static const bool startsAfreshAfterFork =
            ::pthread_atfork(nullptr, nullptr, [] { soundFolders().forked = true; }) == 0;
        known.changes = startsAfreshAfterFork ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1;
        if (known.changes < 0) {
            known.unwatchable = true;
            return false;
        }
    }
    // The folders on the way: "/a/b/c" is "/a" and "/a/b", then "/a/b/c" itself. The root, and the
    // folder a relative path starts from (whatever its name), lead nowhere else.
    const bool absolute = !folder.path.empty() && folder.path.front() == '/';
    std::vector<std::string> way;
    for (std::size_t from = 0; from <= folder.path.size();) {
        const std::size_t slash = std::min(folder.path.find('/', from), folder.path.size());
        if (slash > from) way.push_back(folder.path.substr(0, slash));
        from = slash + 1;
    }
    if (way.empty()) way.push_back(absolute ? "/" : ".");
    folder.steps.clear();
    for (std::size_t i = 0; i < way.size(); ++i) {
        const bool itself = i + 1 == way.size();
        const int watch = ::inotify_add_watch(known.changes, way[i].c_str(), itself ? kFolderChanges : kWayChanges);
        if (watch >= 0) {
            folder.steps.push_back({watch, itself ? SoundFolder::Watched::Itself : SoundFolder::Watched::OnTheWay, {}});
            continue;
        }
        // Nothing there, or a file in the place of a folder: what is known (nothing) holds until a
        // folder is made there, a change of the folder before it, which is then watched for it.
        struct stat st {};
        const bool missing = (errno == ENOENT || errno == ENOTDIR) &&
                             (::lstat(way[i].c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode));
        const std::string before = i > 0 ? way[i - 1] : absolute ? std::string("/") : std::string(".");
        const int madeIn = missing ? ::inotify_add_watch(known.changes, before.c_str(), kMadeChanges) : -1;
        if (madeIn < 0) {
            folder.steps.clear();
            folder.unwatchable = !missing;
            return false;
        }
        const std::size_t slash = way[i].find_last_of('/');
        folder.steps.push_back(
            {madeIn, SoundFolder::Watched::NamedIn, slash == std::string::npos ? way[i] : way[i].substr(slash + 1)});
        return true;
    }
    return true;
}

// The folder at path as it is now: kept as it was known when nothing told of a change, else
// watched anew; one that cannot be watched knows nothing from one look to the next.
SoundFolder& lookAtSoundFolder(SoundFolders& known, const std::string& path) {
    auto found = std::find_if(known.folders.begin(), known.folders.end(),
                              [&](const SoundFolder& folder) { return folder.path == path; });
    if (found == known.folders.end()) {
        if (known.folders.size() >= kMostSoundFolders) startSoundFoldersAfresh(known);
        known.folders.push_back(SoundFolder{});
        found = known.folders.end() - 1;
        found->path = path;
    }
    SoundFolder& folder = *found;
    if (!folder.kept) {
        forgetSoundFolder(folder);
        folder.kept = !folder.unwatchable && watchSoundFolder(known, folder);
    }
    return folder;
}

const std::vector<ListedName>& soundFolderNames(SoundFolder& folder) {
    if (folder.listed && folder.kept) return folder.names;
    folder.names.clear();
    if (DIR* dir = ::opendir(folder.path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") folder.names.push_back({std::string(name), entry->d_type});
        }
        ::closedir(dir);
    }
    std::sort(folder.names.begin(), folder.names.end(),
              [](const ListedName& a, const ListedName& b) { return a.name < b.name; });
    folder.listed = true;
    return folder.names;
}

// The entry of the folder with that name, matched ignoring case (the first by name); null when none.
const ListedName* soundFolderEntry(SoundFolder& folder, const std::string& name) {
    for (const ListedName& entry : soundFolderNames(folder)) {
        if (equalsIgnoringAsciiCase(entry.name, name)) return &entry;
    }
    return nullptr;
}

// The entry of the folder with that name, matched ignoring case; empty when none.
std::string entryIgnoringCase(const std::string& folder, const std::string& name) {
    SoundFolders& known = soundFolders();
    const std::lock_guard lock(known.mutex);
    takeSoundFolderNews(known);
    const ListedName* entry = soundFolderEntry(lookAtSoundFolder(known, folder), name);
    return entry != nullptr ? folder + "/" + entry->name : std::string();
}

bool carriesLabel(const std::string& folder, const std::string& label) {
    const std::string file = entryIgnoringCase(folder, kDiscLabelFile);
    if (file.empty() || !isFile(file)) return false;
    std::ifstream in(file, std::ios::binary);
    char line[64] = {};
    in.read(line, sizeof line - 1);
    std::string text(line, static_cast<std::size_t>(in.gcount()));
    text = text.substr(0, text.find_first_of("\r\n"));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(text.begin());
    return !label.empty() && equalsIgnoringAsciiCase(text, label);
}

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::vector<std::uint8_t> readRange(File& in, std::int64_t from, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    bytes.resize(in.readAt(from, bytes.data(), static_cast<std::uint32_t>(n)));
    return bytes;
}

// Ogg Vorbis: the sample rate from the identification header of the first page, looked for in
// the first 512 bytes of start (the file's first bytes, read already), the sample count from the
// granule position of the last page.
std::int64_t oggLengthMs(File& in, const std::vector<std::uint8_t>& start, std::int64_t fileSize) {
    const std::vector<std::uint8_t> head(
        start.begin(), start.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(start.size(), 512)));
    if (head.size() < 28 || std::memcmp(head.data(), "OggS", 4) != 0) return -1;
    const std::size_t segments = head[26];
    const std::size_t packet = 27 + segments;
    if (packet + 16 > head.size() || head[packet] != 1 || std::memcmp(&head[packet + 1], "vorbis", 6) != 0) {
        return -1;
    }
    const std::uint32_t rate = le32(&head[packet + 12]);
    if (rate == 0) return -1;
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::int64_t>(fileSize, 65536));
    const std::vector<std::uint8_t> tail = readRange(in, fileSize - static_cast<std::int64_t>(tailSize), tailSize);
    for (std::size_t i = tail.size() >= 14 ? tail.size() - 14 + 1 : 0; i-- > 0;) {
        if (std::memcmp(&tail[i], "OggS", 4) != 0) continue;
        std::uint64_t granule = 0;
        for (std::size_t b = 8; b-- > 0;) granule = granule << 8 | tail[i + 6 + b];
        if (granule > (std::uint64_t{1} << 48)) return -1;
        return static_cast<std::int64_t>(granule * 1000 / rate);
    }
    return -1;
}

}  // namespace

std::string discFolderSetting() {
    if (!discFolderStorage().empty()) return discFolderStorage();
    const char* env = std::getenv("QUORVEL_DISC");
    return env != nullptr ? std::string(env) : std::string();
}

void setDiscFolder(const std::string& folder) { discFolderStorage() = folder; }

std::string findDiscFolder(const std::string& label) {
    const std::string given = discFolderSetting();
    if (!given.empty()) return isFolder(given) && carriesLabel(given, label) ? given : std::string();
    const std::string& program = programFolder();
    for (const std::string& entry : listAudioFolder(program)) {
        const std::string folder = program + "/" + entry;
        if (isFolder(folder) && carriesLabel(folder, label)) return folder;
    }
    return {};
}

bool parseWaveHeader(const std::uint8_t* data, std::size_t size, WaveInfo& out) {
    out = WaveInfo{};
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::uint32_t length = le32(data + at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = size - body;
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            if (length < 16 || available < 16) return false;
            const std::uint16_t tag = le16(data + body);
            out.channels = le16(data + body + 2);
            out.rate = static_cast<int>(le32(data + body + 4));
            out.bits = le16(data + body + 14);
            if (tag != 1 || (out.channels != 1 && out.channels != 2) || (out.bits != 8 && out.bits != 16) ||
                out.rate < 1000 || out.rate > 192000) {
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            if (!haveFormat) return false;
            out.dataOffset = body;
            out.dataSize = static_cast<std::uint32_t>(std::min<std::size_t>(length, available));
            const std::uint32_t frame = static_cast<std::uint32_t>(out.channels * out.bits / 8);
            out.dataSize -= out.dataSize % frame;
            return true;
        }
        // Chunks are padded to even sizes; a length running past the end ends the walk.
        if (length > available) return false;
        at = body + length + (length & 1u);
    }
    return false;
}

namespace {

std::int64_t measureAudioFile(const std::string& path) {
    File in;
    if (!in.open(path, FileAccess::Read)) return -1;
    const std::int64_t size = in.sizeWhenOpened();
    if (size < 12) return -1;
    // A WAVE header with its chunk list lies within the first few kilobytes, and the first
    // page of an Ogg file too.
    const std::vector<std::uint8_t> bytes = readRange(in, 0, static_cast<std::size_t>(std::min<std::int64_t>(size, 4096)));
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return oggLengthMs(in, bytes, size);
    WaveInfo probe;
    if (!parseWaveHeader(bytes.data(), bytes.size(), probe)) return -1;
    // The header only saw the first block: the data size comes from the chunk and the file.
    const std::uint32_t declared = le32(bytes.data() + probe.dataOffset - 4);
    const std::int64_t inFile = size - static_cast<std::int64_t>(probe.dataOffset);
    const std::int64_t dataSize = std::min<std::int64_t>(declared, inFile);
    const std::int64_t bytesPerSecond = static_cast<std::int64_t>(probe.rate) * probe.channels * probe.bits / 8;
    return dataSize * 1000 / bytesPerSecond;
}

// The file of that name in the disc folder, matched ignoring case, if it is a file.
std::string discFileIn(SoundFolders& known, const std::string& folder, const std::string& name) {
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos) return {};
    const ListedName* entry = soundFolderEntry(lookAtSoundFolder(known, folder), name);
    if (entry == nullptr || (entry->type != DT_REG && entry->type != DT_LNK && entry->type != DT_UNKNOWN)) return {};
    std::string path = folder + "/" + entry->name;
    // A link may lead anywhere, and a listing may not say what an entry is: those are looked at.
    return entry->type == DT_REG || isFile(path) ? path : std::string();
}

std::string discTrackIn(SoundFolders& known, const std::string& folder, int track) {
    if (folder.empty() || track < 0 || track > 99) return {};
    char base[16];
    std::snprintf(base, sizeof base, "TRACK%02d", track);
    for (const char* extension : {".OGG", ".WAV"}) {
        std::string path = discFileIn(known, folder, std::string(base) + extension);
        if (!path.empty()) return path;
    }
    return {};
}

// The length of the file name of the folder at path. A plain file's, or the -1 of a name that is
// not there, is kept with the folder; what a link leads to, or another kind of file, is measured
// at each look.
std::int64_t soundLengthIn(SoundFolder& folder, const std::string& name, const std::string& path) {
    if (!folder.kept) return measureAudioFile(path);
    const auto found = folder.lengths.find(name);
    if (found != folder.lengths.end()) return found->second;
    struct stat st {};
    const bool there = ::lstat(path.c_str(), &st) == 0;
    if (there && !S_ISREG(st.st_mode)) return measureAudioFile(path);
    const std::int64_t length = there ? measureAudioFile(path) : -1;
    if (folder.lengths.size() >= kMostLengthsAFolder) folder.lengths.clear();
    folder.lengths.emplace(name, length);
    return length;
}

std::int64_t soundLength(SoundFolders& known, const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return measureAudioFile(path);
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    return soundLengthIn(lookAtSoundFolder(known, folder), path.substr(slash + 1), path);
}

// Watches each folder in which a folder on the way to path, resolved from the game's name, was
// found under another spelling than the name's, for a folder of the name's spelling made there;
// false when the way cannot be told or watched.
bool watchRespeltWay(SoundFolders& known, SoundFolder& folder, const std::string& name, const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : name + "\\") {
        if (c != '\\' && c != '/') {
            part += c;
        } else {
            parts.push_back(part);
            part.clear();
        }
    }
    const std::string& base = programFolder();
    if (equalsIgnoringAsciiCase(parts.front(), "SAVEDATA") || path.size() <= base.size() ||
        path.compare(0, base.size(), base) != 0) {
        return false;
    }
    std::string at = base;
    std::size_t from = base.size() + 1;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::size_t slash = path.find('/', from);
        if (slash == std::string::npos) return false;
        const std::string found = path.substr(from, slash - from);
        if (found != parts[i]) {
            const int watch = ::inotify_add_watch(known.changes, at.c_str(), kMadeChanges);
            if (watch < 0) return false;
            folder.steps.push_back({watch, SoundFolder::Watched::NamedIn, parts[i]});
        }
        at += "/" + found;
        from = slash + 1;
    }
    return true;
}

}  // namespace

std::string discFilePath(const std::string& folder, const std::string& name) {
    SoundFolders& known = soundFolders();
    const std::lock_guard lock(known.mutex);
    takeSoundFolderNews(known);
    return discFileIn(known, folder, name);
}

std::string discTrackPath(const std::string& folder, int track) {
    SoundFolders& known = soundFolders();
    const std::lock_guard lock(known.mutex);
    takeSoundFolderNews(known);
    return discTrackIn(known, folder, track);
}

SoundFile discTrackFile(const std::string& folder, int track) {
    SoundFolders& known = soundFolders();
    const std::lock_guard lock(known.mutex);
    takeSoundFolderNews(known);
    SoundFile file;
    file.path = discTrackIn(known, folder, track);
    if (!file.path.empty()) file.lengthMs = soundLength(known, file.path);
    return file;
}

std::int64_t audioFileLengthMs(const std::string& path) {
    SoundFolders& known = soundFolders();
    const std::lock_guard lock(known.mutex);
    takeSoundFolderNews(known);
    return soundLength(known, path);
}

SoundFile gameSoundFile(const std::string& name) {
    SoundFolders& known = soundFolders();
    const std::lock_guard lock(known.mutex);
    takeSoundFolderNews(known);
    // Found before, in a folder kept since: each folder the name was matched in is on the way to it.
    const std::string& program = programFolder();
    if (const auto found = known.resolved.find(name);
        found != known.resolved.end() && found->second.programFolder == program) {
        const ResolvedSound& sound = found->second;
        for (SoundFolder& folder : known.folders) {
            if (folder.path != sound.folder || !folder.kept || folder.generation != sound.generation) continue;
            SoundFile file;
            file.path = folder.path + "/" + sound.name;
            file.lengthMs = soundLengthIn(folder, sound.name, file.path);
            return file;
        }
    }
    SoundFile file;
    file.path = resolveGamePath(name, false);
    const std::size_t slash = file.path.find_last_of('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == file.path.size()) {
        file.lengthMs = measureAudioFile(file.path);
        return file;
    }
    SoundFolder& folder = lookAtSoundFolder(known, file.path.substr(0, slash));
    const std::string leaf = file.path.substr(slash + 1);
    file.lengthMs = soundLengthIn(folder, leaf, file.path);
    // Kept when the name still leads there with the way watched, and a folder found under another
    // spelling watched for one of the game's (which would win) made beside it; a change before the
    // watch began would not be told.
    if (folder.kept && watchRespeltWay(known, folder, name, file.path) && resolveGamePath(name, false) == file.path) {
        if (known.resolved.size() >= kMostResolvedSounds) known.resolved.clear();
        known.resolved[name] = {program, folder.path, folder.generation, leaf};
    }
    return file;
}

}  // namespace plat
