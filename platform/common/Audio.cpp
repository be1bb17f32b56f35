// The game disc's folder and the lengths of sound files.
#include "platform/Audio.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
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

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// What tells one state of a file or folder from another: which file it is, its size and when its
// contents (for a folder, its entries) or its status last changed.
struct AudioFileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const AudioFileStamp&) const = default;
};

bool stampOfAudioFile(const std::string& path, AudioFileStamp& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    out = {st.st_dev,         st.st_ino,          st.st_size,        st.st_mode,
           st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    return true;
}

// Whether any later change of the file or folder is sure to show in its stamp. A file system keeps
// times in ticks (of up to two seconds), and a change made within the tick of the one before
// leaves the time as it was; a stamp younger than a few seconds is not relied on.
bool isAudioStampSettled(const AudioFileStamp& stamp) {
    constexpr std::int64_t kSettledSeconds = 5;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return stamp.modifiedSeconds + kSettledSeconds < static_cast<std::int64_t>(now.tv_sec);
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

// The listings of the last few folders looked in (the disc's above all, looked in for each piece
// of music), each with the folder's stamp. An entry added, removed or renamed gives the folder a
// new modification time, so a listing whose settled stamp still matches is the one the system
// would give; a folder that is gone or changed is listed again.
struct ListedAudioFolder {
    std::string path;
    AudioFileStamp stamp;
    std::vector<std::string> names;
};
std::mutex listedAudioFoldersMutex;
std::array<ListedAudioFolder, 4> listedAudioFolders;
std::size_t nextListedAudioFolder = 0;

std::vector<std::string> folderEntries(const std::string& folder) {
    AudioFileStamp stamp;
    if (!stampOfAudioFile(folder, stamp) || !S_ISDIR(stamp.mode) || !isAudioStampSettled(stamp)) {
        return listAudioFolder(folder);
    }
    const std::lock_guard lock(listedAudioFoldersMutex);
    for (const ListedAudioFolder& listed : listedAudioFolders) {
        if (listed.path == folder && listed.stamp == stamp) return listed.names;
    }
    ListedAudioFolder& listed = listedAudioFolders[nextListedAudioFolder];
    nextListedAudioFolder = (nextListedAudioFolder + 1) % listedAudioFolders.size();
    listed = {folder, stamp, listAudioFolder(folder)};
    return listed.names;
}

// The entry of the folder with that name, matched ignoring case; empty when none.
std::string entryIgnoringCase(const std::string& folder, const std::string& name) {
    for (const std::string& entry : folderEntries(folder)) {
        if (sameIgnoringCase(entry, name)) return folder + "/" + entry;
    }
    return {};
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
    return !label.empty() && sameIgnoringCase(text, label);
}

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::vector<std::uint8_t> readRange(std::ifstream& in, std::streamoff from, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    in.clear();
    in.seekg(from);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// Ogg Vorbis: the sample rate from the identification header of the first page, the sample
// count from the granule position of the last page.
std::int64_t oggLengthMs(std::ifstream& in, std::int64_t fileSize) {
    const std::vector<std::uint8_t> head = readRange(in, 0, 512);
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
    for (const std::string& entry : folderEntries(program)) {
        const std::string folder = program + "/" + entry;
        if (isFolder(folder) && carriesLabel(folder, label)) return folder;
    }
    return {};
}

std::string discFilePath(const std::string& folder, const std::string& name) {
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos) return {};
    const std::string path = entryIgnoringCase(folder, name);
    return !path.empty() && isFile(path) ? path : std::string();
}

std::string discTrackPath(const std::string& folder, int track) {
    if (folder.empty() || track < 0 || track > 99) return {};
    char base[16];
    std::snprintf(base, sizeof base, "TRACK%02d", track);
    for (const char* extension : {".OGG", ".WAV"}) {
        const std::string path = discFilePath(folder, std::string(base) + extension);
        if (!path.empty()) return path;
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
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    const std::int64_t size = static_cast<std::int64_t>(in.tellg());
    if (size < 12) return -1;
    const std::vector<std::uint8_t> head = readRange(in, 0, 4);
    if (head.size() == 4 && std::memcmp(head.data(), "OggS", 4) == 0) return oggLengthMs(in, size);
    // A WAVE header with its chunk list lies within the first few kilobytes.
    const std::vector<std::uint8_t> bytes = readRange(in, 0, static_cast<std::size_t>(std::min<std::int64_t>(size, 4096)));
    WaveInfo probe;
    if (!parseWaveHeader(bytes.data(), bytes.size(), probe)) return -1;
    // The header only saw the first block: the data size comes from the chunk and the file.
    const std::uint32_t declared = le32(bytes.data() + probe.dataOffset - 4);
    const std::int64_t inFile = size - static_cast<std::int64_t>(probe.dataOffset);
    const std::int64_t dataSize = std::min<std::int64_t>(declared, inFile);
    const std::int64_t bytesPerSecond = static_cast<std::int64_t>(probe.rate) * probe.channels * probe.bits / 8;
    return dataSize * 1000 / bytesPerSecond;
}

// The lengths measured, by path with the file's stamp: a file replaced, rewritten or touched is
// measured again. Only the files of the game's sounds come here, a few hundred at the most.
struct MeasuredAudioFile {
    AudioFileStamp stamp;
    std::int64_t lengthMs = -1;
};
constexpr std::size_t kMostMeasuredAudioFiles = 1024;
std::mutex measuredAudioFilesMutex;
std::unordered_map<std::string, MeasuredAudioFile> measuredAudioFiles;

}  // namespace

std::int64_t audioFileLengthMs(const std::string& path) {
    AudioFileStamp stamp;
    if (!stampOfAudioFile(path, stamp) || !isAudioStampSettled(stamp)) return measureAudioFile(path);
    {
        const std::lock_guard lock(measuredAudioFilesMutex);
        const auto found = measuredAudioFiles.find(path);
        if (found != measuredAudioFiles.end() && found->second.stamp == stamp) return found->second.lengthMs;
    }
    const std::int64_t length = measureAudioFile(path);
    const std::lock_guard lock(measuredAudioFilesMutex);
    if (measuredAudioFiles.size() >= kMostMeasuredAudioFiles) measuredAudioFiles.clear();
    measuredAudioFiles[path] = {stamp, length};
    return length;
}

}  // namespace plat
