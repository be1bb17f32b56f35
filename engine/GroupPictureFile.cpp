#include "engine/GroupPictureFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/TextCanvas.h"

namespace qv {

// The strips kept unpacked: the screens draw the same backgrounds again and again (a race
// day's views at every race), and unpacking them anew each time was most of their cost. A
// strip is kept unpacked straight into its kept place, from its second draw on until a
// picture of the file has been drawn again or the store keeps anything, from its first draw
// after that (PackFile::keptPackEntry): a start to the title, which draws it once, costs no
// fresh memory, and in a running game a picture drawn again is not unpacked a second time. The
// three files share the store of kept entries (kKeptEntriesBudget) with the faces and the
// message script, the least recently read put out first.
GroupPictureFileOf<MainWindowKey> mainWindowGroup(kKeptEntriesBudget);
GroupPictureFileOf<HorseGroupKey> horseGroup(kKeptEntriesBudget);
GroupPictureFileOf<RaceWindowKey> raceWindowGroup(kKeptEntriesBudget);

namespace {

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

bool readGroupIndex(PackFile& file, std::vector<GroupIndexRecord>& index, std::size_t capacity, bool* whole) {
    index.clear();
    if (whole != nullptr) *whole = false;
    if (!file.isPackEntry(0)) return false;
    const std::uint32_t size = file.packEntrySize(0);
    const std::uint64_t count = size / kGroupIndexRecordSize;
    // Each record names one later entry; more records than entries only come from damage,
    // and refusing them keeps the index's memory bounded by the file.
    if (count > static_cast<std::uint64_t>(file.packEntryCount() - 1)) return false;
    std::vector<std::uint8_t> raw(size);
    if (size > 0 && file.readPackEntry(0, raw.data(), raw.size()) != size) return false;
    index.resize(static_cast<std::size_t>(count));
    const std::vector<PackDirectoryEntry>& directory = file.wholeDirectory();
    bool stripsWhole = file.isWholeArchive() && count > 0 && size % kGroupIndexRecordSize == 0;
    for (std::size_t r = 0; r < index.size(); ++r) {
        const std::uint8_t* bytes = raw.data() + r * kGroupIndexRecordSize;
        index[r] = {littleEndian32(bytes), littleEndian32(bytes + 4), littleEndian32(bytes + 8)};
        const std::uint64_t pixels = std::uint64_t{index[r].width} * index[r].height * 2;
        if (stripsWhole && (pixels == 0 || pixels > capacity || directory[r + 1].unpackedSize != pixels)) {
            stripsWhole = false;
        }
    }
    if (whole != nullptr) *whole = stripsWhole;
    return true;
}

int findGroupKey(const std::vector<GroupIndexRecord>& index, std::uint32_t key) {
    for (std::size_t r = 0; r < index.size(); ++r) {
        if (index[r].key == key) return static_cast<int>(r);
    }
    return -1;
}

int groupRunLength(const std::vector<GroupIndexRecord>& index, int first) {
    if (first < 0) return 0;
    const auto start = static_cast<std::size_t>(first);
    std::size_t end = start;
    while (end < index.size() && index[end].key == index[start].key) ++end;
    return static_cast<int>(end - start);
}

bool GroupPictureFile::openGroupFile(const std::string& name, std::uint8_t* work, std::size_t capacity) {
    closeGroupFile();
    work_ = work;
    workCapacity_ = work != nullptr ? capacity : 0;
    return readIndexAfterOpen(openPackFile(name));
}

bool GroupPictureFile::openGroupMemory(std::span<const std::uint8_t> bytes, std::uint8_t* work, std::size_t capacity) {
    closeGroupFile();
    work_ = work;
    workCapacity_ = work != nullptr ? capacity : 0;
    return readIndexAfterOpen(openPackMemory(bytes));
}

bool GroupPictureFile::readIndexAfterOpen(bool opened) {
    bool whole = false;
    if (!opened || !readGroupIndex(*this, index_, workCapacity_, &whole)) {
        index_.clear();
        closePackFile();
        return false;
    }
    return whole;
}

void GroupPictureFile::closeGroupFile() {
    kept_.clear();
    keptKeys_.clear();
    aside_ = {};
    index_.clear();
    index_.shrink_to_fit();
    closePackFile();
}

void GroupPictureFile::drawGroupPicture(std::uint32_t key, int x, int y, int mode, TextCanvas& canvas) {
    const int first = findGroupKey(index_, key);
    if (first < 0) return;
    const int count = groupRunLength(index_, first);
    // Each strip is drawn from where the archive keeps it (from its second read on, or its
    // first once pictures come back); one not kept is unpacked into the work buffer as before.
    bool anyKept = false;
    const bool allKept = drawStrips(first, count, x, y, mode, canvas, StripsNotKept::IntoWork, anyKept);
    // Every strip read into the work buffer in turn leaves it as reading them does.
    if (anyKept) leaveWorkAsRead(first, count, allKept);
}

std::uint64_t GroupPictureFile::stripBytes(int r) const {
    const GroupIndexRecord& strip = index_[static_cast<std::size_t>(r)];
    return std::uint64_t{strip.width} * strip.height * 2;
}

bool GroupPictureFile::drawStrips(int first, int count, int x, int y, int mode, TextCanvas& canvas,
                                  StripsNotKept notKept, bool& anyKept) {
    beginDraw(canvas);
    bool allKept = true;
    std::int64_t top = y;
    for (int r = first; r < first + count; ++r) {
        const GroupIndexRecord& strip = index_[static_cast<std::size_t>(r)];
        const std::uint64_t bytes = stripBytes(r);
        // Only a strip that unpacks to exactly its own size into the buffer is drawn.
        const Colour* pixels = nullptr;
        if (bytes > 0 && bytes <= workCapacity_) {
            // Each strip is drawn as soon as it is had: keeping the next may put it out.
            const std::span<const std::uint8_t> kept = keptPackEntry(r + 1, notKept == StripsNotKept::Aside);
            if (!kept.empty()) {
                anyKept = true;
                if (kept.size() == bytes) pixels = reinterpret_cast<const Colour*>(kept.data());
            } else {
                allKept = false;
                std::uint8_t* into = work_;
                if (notKept == StripsNotKept::Aside) {
                    if (aside_.size() < workCapacity_) aside_.resize(workCapacity_);
                    into = aside_.data();
                }
                if (readPackEntry(r + 1, into, workCapacity_) == bytes) pixels = reinterpret_cast<const Colour*>(into);
            }
        }
        if (pixels != nullptr && top <= std::numeric_limits<int>::max()) {
            canvas.drawPixels(x, static_cast<int>(top), static_cast<int>(strip.width), static_cast<int>(strip.height),
                              mode, pixels);
        }
        top += strip.height;
    }
    endDraw(canvas);
    return allKept;
}

void GroupPictureFile::leaveWorkAsRead(int first, int count, bool allKept) {
    const auto fits = [this](int r) {
        const std::uint64_t bytes = stripBytes(r);
        return bytes > 0 && bytes <= workCapacity_;
    };
    if (allKept) {
        // Each byte comes from the last strip that reaches it: the strips from the last
        // back, each giving what lies past those after it. A strip larger than the buffer
        // was never read into it.
        std::size_t covered = 0;
        for (int r = first + count - 1; r >= first && covered < workCapacity_; --r) {
            if (!fits(r)) continue;
            const std::span<const std::uint8_t> kept = keptPackEntryIfKept(r + 1);
            if (kept.empty()) {
                allKept = false;
                break;
            }
            if (kept.size() > workCapacity_ || kept.size() <= covered) continue;
            std::memcpy(work_ + covered, kept.data() + covered, kept.size() - covered);
            covered = kept.size();
        }
        if (allKept) return;
    }
    for (int r = first; r < first + count; ++r) {
        if (fits(r)) readPackEntry(r + 1, work_, workCapacity_);
    }
}

bool GroupPictureFile::drawKeptFromArchive(std::uint32_t key, int first, int count, int x, int y, int mode,
                                           TextCanvas& canvas) {
    if (!keepsStrips_ || !isWholeArchive()) return false;
    // A picture not among the last four drawn so would have been read into a copy of its own
    // through the work buffer.
    const auto found = std::find(keptKeys_.begin(), keptKeys_.end(), key);
    const bool readAnew = found == keptKeys_.end();
    if (readAnew) {
        if (keptKeys_.size() >= kKeptPictures) keptKeys_.pop_back();
        keptKeys_.insert(keptKeys_.begin(), key);
    } else {
        std::rotate(keptKeys_.begin(), found, found + 1);
    }
    // A strip the store cannot keep (over its budget, or its data could not all be read) is
    // read aside, leaving the work buffer to the rule above.
    bool anyKept = false;
    const bool allKept = drawStrips(first, count, x, y, mode, canvas, StripsNotKept::Aside, anyKept);
    if (readAnew) leaveWorkAsRead(first, count, allKept);
    return true;
}

void GroupPictureFile::drawKeptGroupPicture(std::uint32_t key, int x, int y, int mode, TextCanvas& canvas) {
    const int first = findGroupKey(index_, key);
    if (first < 0) return;
    const int count = groupRunLength(index_, first);
    if (drawKeptFromArchive(key, first, count, x, y, mode, canvas)) return;
    auto found = std::find_if(kept_.begin(), kept_.end(), [key](const KeptPicture& k) { return k.key == key; });
    if (found == kept_.end()) {
        // The picture put out lends its storage (the backgrounds are mostly of one size), so
        // that keeping another costs no fresh memory.
        KeptPicture picture;
        if (kept_.size() >= kKeptPictures) {
            picture = std::move(kept_.back());
            kept_.pop_back();
            picture.unpacked.clear();
        }
        picture.key = key;
        // Only strips that fit the work buffer are ever drawn, so only they are kept.
        std::size_t total = 0;
        for (int r = first; r < first + count; ++r) {
            if (stripBytes(r) <= workCapacity_) total += static_cast<std::size_t>(stripBytes(r) / 2);
        }
        picture.pixels.resize(total);
        std::size_t at = 0;
        for (int r = first; r < first + count; ++r) {
            const std::uint64_t bytes = stripBytes(r);
            const bool fits = bytes > 0 && bytes <= workCapacity_;
            const bool ok = fits && readPackEntry(r + 1, work_, workCapacity_) == bytes;
            if (ok) std::memcpy(picture.pixels.data() + at, work_, static_cast<std::size_t>(bytes));
            picture.unpacked.push_back(ok);
            if (fits) at += static_cast<std::size_t>(bytes / 2);
        }
        kept_.insert(kept_.begin(), std::move(picture));
    } else if (found != kept_.begin()) {
        std::rotate(kept_.begin(), found, found + 1);
    }
    const KeptPicture& picture = kept_.front();
    beginDraw(canvas);
    std::int64_t top = y;
    std::size_t at = 0;
    for (int r = first; r < first + count; ++r) {
        const GroupIndexRecord& strip = index_[static_cast<std::size_t>(r)];
        if (picture.unpacked[static_cast<std::size_t>(r - first)] && top <= std::numeric_limits<int>::max()) {
            canvas.drawPixels(x, static_cast<int>(top), static_cast<int>(strip.width), static_cast<int>(strip.height),
                              mode, reinterpret_cast<const Colour*>(picture.pixels.data() + at));
        }
        if (stripBytes(r) <= workCapacity_) at += static_cast<std::size_t>(stripBytes(r) / 2);
        top += strip.height;
    }
    endDraw(canvas);
}

void GroupPictureFile::groupPictureSize(std::uint32_t key, std::int32_t& width, std::int32_t& height) const {
    const int first = findGroupKey(index_, key);
    if (first < 0) return;
    const int count = groupRunLength(index_, first);
    std::int64_t sum = 0;
    for (int r = first; r < first + count; ++r) sum += index_[static_cast<std::size_t>(r)].height;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    width = static_cast<std::int32_t>(
        std::min<std::int64_t>(index_[static_cast<std::size_t>(first)].width, kMax));
    height = static_cast<std::int32_t>(std::min(sum, kMax));
}

}  // namespace qv
