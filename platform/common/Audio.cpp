// The game disc's folder and the lengths of sound files.
#include "platform/Audio.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/Files.h"

namespace plat {
namespace {

// Kept inside a function so that the string is built on first use, even when that comes from
// another file's static initialisation.
std::string& discFolderStorage() {
    static std::string folder;
    return folder;
}

// stat follows symbolic links, so a link to a folder counts as one. A path that cannot be examined
// counts as no folder.
bool isFolder(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A folder that cannot be opened gives an empty list, the same as an empty folder.
std::vector<std::string> listAudioFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the choice among several matches the same on each
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

// The entry of the folder with that name, matched ignoring case (the first by name); empty when none.
std::string entryIgnoringCase(const std::string& folder, const std::string& name) {
    // Where names differ only in case, byte order decides: TRACK02.OGG comes before track02.ogg.
    for (const std::string& entry : listAudioFolder(folder)) {
        if (equalsIgnoringAsciiCase(entry, name)) return folder + "/" + entry;
    }
    return {};
}

// Compares the first line of the label file, without blanks at its ends and ignoring case. Only
// the first 63 bytes are read, so a longer line is cut there. An empty label matches no folder.
bool carriesLabel(const std::string& folder, const std::string& label) {
    const std::string file = entryIgnoringCase(folder, kDiscLabelFile);
    if (file.empty() || !isFile(file)) return false;
    std::ifstream in(file, std::ios::binary);
    char line[64] = {};
    in.read(line, sizeof line - 1);
    // A file shorter than the buffer puts the stream into a failed state, but gcount still tells
    // how many bytes arrived.
    std::string text(line, static_cast<std::size_t>(in.gcount()));
    // Without a line break the search gives npos, and substr then keeps the whole text.
    text = text.substr(0, text.find_first_of("\r\n"));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(text.begin());
    return !label.empty() && equalsIgnoringAsciiCase(text, label);
}

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 44 AC 00 00
// gives 68 + 172 * 256 = 44100.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::vector<std::uint8_t> readRange(File& in, std::int64_t from, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    // Shrinks the buffer to what was really read, so callers must check the size before indexing.
    bytes.resize(in.readAt(from, bytes.data(), static_cast<std::uint32_t>(n)));
    return bytes;
}

// Ogg Vorbis: the sample rate from the identification header of the first page, looked for in
// the first 512 bytes of start (the file's first bytes, read already), the sample count from the
// granule position of the last page.
std::int64_t oggLengthMs(File& in, const std::vector<std::uint8_t>& start, std::int64_t fileSize) {
    const std::vector<std::uint8_t> head(
        start.begin(), start.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(start.size(), 512)));
    // An Ogg page header has 27 bytes before its segment table; 28 allows for one table entry.
    if (head.size() < 28 || std::memcmp(head.data(), "OggS", 4) != 0) return -1;
    const std::size_t segments = head[26];
    // The first packet starts behind the segment table, whose length is in byte 26: with one
    // segment at offset 28.
    const std::size_t packet = 27 + segments;
    // The check reaches to packet + 16 because the sample rate fills bytes 12 to 15 of the
    // identification header, after type, signature, version and channel count.
    if (packet + 16 > head.size() || head[packet] != 1 || std::memcmp(&head[packet + 1], "vorbis", 6) != 0) {
        return -1;
    }
    const std::uint32_t rate = le32(&head[packet + 12]);
    if (rate == 0) return -1;
    // An Ogg page is at most 65307 bytes long, so the last 64 KiB contain the start of the final
    // page when nothing follows it.
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::int64_t>(fileSize, 65536));
    const std::vector<std::uint8_t> tail = readRange(in, fileSize - static_cast<std::int64_t>(tailSize), tailSize);
    // Searches backwards so that the last page is met first. The highest start is size - 14, since
    // signature, version, flags and granule position take 4 + 1 + 1 + 8 bytes; a shorter tail
    // skips the loop.
    for (std::size_t i = tail.size() >= 14 ? tail.size() - 14 + 1 : 0; i-- > 0;) {
        if (std::memcmp(&tail[i], "OggS", 4) != 0) continue;
        std::uint64_t granule = 0;
        // The position is stored with its lowest byte first, hence the walk from byte 7 down to 0.
        for (std::size_t b = 8; b-- > 0;) granule = granule << 8 | tail[i + 6 + b];
        // Rejects the all-ones position of a page on which no packet ends, and keeps the
        // multiplication by 1000 within 64 bits.
        if (granule > (std::uint64_t{1} << 48)) return -1;
        // 441000 samples at 44100 Hz give 10000 ms.
        return static_cast<std::int64_t>(granule * 1000 / rate);
    }
    return -1;
}

}  // namespace

// A folder set by setDiscFolder goes before the environment variable; setting an empty one brings
// the variable back into force.
std::string discFolderSetting() {
    if (!discFolderStorage().empty()) return discFolderStorage();
    const char* env = std::getenv("QUORVEL_DISC");
    return env != nullptr ? std::string(env) : std::string();
}

void setDiscFolder(const std::string& folder) { discFolderStorage() = folder; }

std::string findDiscFolder(const std::string& label) {
    const std::string given = discFolderSetting();
    // A given folder is final: if it lacks the label the answer is empty, and the program folder
    // is not searched.
    if (!given.empty()) return isFolder(given) && carriesLabel(given, label) ? given : std::string();
    const std::string& program = programFolder();
    // Looks only at direct subfolders, in name order, and takes the first with the label.
    for (const std::string& entry : listAudioFolder(program)) {
        const std::string folder = program + "/" + entry;
        if (isFolder(folder) && carriesLabel(folder, label)) return folder;
    }
    return {};
}

// Walks the chunk list up to the data chunk, which must come after the format chunk. Accepts only
// PCM with one or two channels of 8 or 16 bits. After a false return some fields of out may
// already be filled, so they must not be used.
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
            // These limits also keep the frame size below and the bytes per second in
            // audioFileLengthMs above zero, so both can be divided by.
            if (tag != 1 || (out.channels != 1 && out.channels != 2) || (out.bits != 8 && out.bits != 16) ||
                out.rate < 1000 || out.rate > 192000) {
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            if (!haveFormat) return false;
            out.dataOffset = body;
            // The size is clipped to the bytes in the buffer, which may be just the start of a
            // file; audioFileLengthMs therefore works out its own.
            out.dataSize = static_cast<std::uint32_t>(std::min<std::size_t>(length, available));
            const std::uint32_t frame = static_cast<std::uint32_t>(out.channels * out.bits / 8);
            // Drops an incomplete last frame: in 16-bit stereo a frame is 4 bytes, so 1003 bytes
            // become 1000.
            out.dataSize -= out.dataSize % frame;
            return true;
        }
        // Chunks are padded to even sizes; a length running past the end ends the walk.
        if (length > available) return false;
        at = body + length + (length & 1u);
    }
    return false;
}

// Tells Ogg from WAVE by the first bytes, not by the file name, and gives -1 when the file cannot
// be opened or understood. A data chunk that starts beyond the first 4096 bytes is not found
// either.
std::int64_t audioFileLengthMs(const std::string& path) {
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
    // The smaller value wins, so a file cut short is measured by what it holds. At 44100 Hz in
    // 16-bit stereo, 1764000 bytes at 176400 per second last 10000 ms.
    const std::int64_t dataSize = std::min<std::int64_t>(declared, inFile);
    const std::int64_t bytesPerSecond = static_cast<std::int64_t>(probe.rate) * probe.channels * probe.bits / 8;
    return dataSize * 1000 / bytesPerSecond;
}

std::string discFilePath(const std::string& folder, const std::string& name) {
    // A name with a slash is refused, so only direct entries of the folder can match.
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos) return {};
    const std::string path = entryIgnoringCase(folder, name);
    return !path.empty() && isFile(path) ? path : std::string();
}

std::string discTrackPath(const std::string& folder, int track) {
    if (folder.empty() || track < 0 || track > 99) return {};
    char base[16];
    // Track 7 becomes TRACK07; the range check above keeps the number at two digits.
    std::snprintf(base, sizeof base, "TRACK%02d", track);
    // The order matters when both exist: the Ogg file is taken before the WAVE file.
    for (const char* extension : {".OGG", ".WAV"}) {
        std::string path = discFilePath(folder, std::string(base) + extension);
        if (!path.empty()) return path;
    }
    return {};
}

SoundFile discTrackFile(const std::string& folder, int track) {
    SoundFile file;
    file.path = discTrackPath(folder, track);
    // Without a file the length keeps its default value.
    if (!file.path.empty()) file.lengthMs = audioFileLengthMs(file.path);
    return file;
}

SoundFile gameSoundFile(const std::string& name) {
    SoundFile file;
    file.path = resolveGamePath(name, false);
    // Measured without testing the path first; a file that does not open gets -1.
    file.lengthMs = audioFileLengthMs(file.path);
    return file;
}

}  // namespace plat
