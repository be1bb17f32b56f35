// Window-group files: packed archives of pictures cut into strips. Entry 0 is the index, an
// array of 12-byte little-endian records {key, width, height}; record r describes entry r + 1,
// a strip of width * height RGB555 pixels. A picture is the run of consecutive records with
// the same key, its strips drawn one below the other. Each file's keys are a space of their
// own: a file is drawn from through GroupPictureFileOf, by its own key type only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/PackFile.h"
#include "engine/PicturePack.h"
#include "platform/UnsetVector.h"

namespace qv {

class TextCanvas;

constexpr std::uint32_t kGroupIndexRecordSize = 12;

struct GroupIndexRecord {
    std::uint32_t key = 0;  // as the file holds it
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Reads the index of an open archive from entry 0. An index that promises more strips than
// the archive holds entries is damage and gives no index (false). whole (when asked) tells
// whether the file is whole: the archive is (PackFile::isWholeArchive), the index holds
// strips, and each strip has a width and a height, unpacks to exactly its pixels and fits
// capacity, the room it is unpacked into.
bool readGroupIndex(PackFile& file, std::vector<GroupIndexRecord>& index, std::size_t capacity = 0,
                    bool* whole = nullptr);
// The first record of the key, -1 when the key is not in the index.
int findGroupKey(const std::vector<GroupIndexRecord>& index, std::uint32_t key);
// Records in the run that starts at first.
int groupRunLength(const std::vector<GroupIndexRecord>& index, int first);

// A file and its index, drawn from by the key numbers the file holds; the typed file below is
// what the game draws from.
class GroupPictureFile : public PackFile {
public:
    GroupPictureFile() = default;
    // A file whose strips are kept unpacked, up to keptBytes (PackFile::keepUnpackedEntries).
    explicit GroupPictureFile(std::size_t keptBytes) : keepsStrips_(keptBytes > 0) { keepUnpackedEntries(keptBytes); }
    ~GroupPictureFile() { closeGroupFile(); }

    // Opens the archive and reads its index; each strip is unpacked into the work buffer
    // before it is drawn, so a strip larger than capacity is never drawn. A missing file, or
    // one whose index cannot be read, draws nothing. True when the file opened whole
    // (readGroupIndex); the start-up ends the game on a file that did not.
    bool openGroupFile(const std::string& name, std::uint8_t* work, std::size_t capacity);
    // The same over bytes held by the caller (tests and fuzzing).
    bool openGroupMemory(std::span<const std::uint8_t> bytes, std::uint8_t* work, std::size_t capacity);
    void closeGroupFile();

    int indexRecordCount() const { return static_cast<int>(index_.size()); }
    const std::vector<GroupIndexRecord>& groupIndex() const { return index_; }

protected:
    // Draws the picture with its top-left at (x, y) inside one drawing bracket; a strip that
    // cannot be unpacked whole (damaged, or larger than the work buffer) is left out.
    void drawGroupPicture(std::uint32_t key, int x, int y, int mode, TextCanvas& canvas);
    // The same for the large backgrounds a screen draws each time it is built, decoded once:
    // a file that keeps its strips draws them from where the archive keeps them, kept from
    // their first draw; any other keeps a copy of the few pictures last drawn so. Either way
    // the work buffer changes only when the picture is not among the four last drawn so, and
    // then holds what reading its strips into it in turn leaves there.
    void drawKeptGroupPicture(std::uint32_t key, int x, int y, int mode, TextCanvas& canvas);
    // The first strip's width and the run's summed height; nothing is written when the key
    // is not in the index.
    void groupPictureSize(std::uint32_t key, std::int32_t& width, std::int32_t& height) const;

private:
    bool readIndexAfterOpen(bool opened);
    // Leaves in the work buffer, which other readers share, what unpacking the run's strips
    // into it in turn leaves there; allKept says whether every strip was drawn from what
    // the archive keeps (then only the bytes that stay are copied), else they are read anew.
    void leaveWorkAsRead(int first, int count, bool allKept);
    // drawKeptGroupPicture from the strips the archive keeps; false, with nothing drawn, when
    // the archive keeps none (not whole, or no budget).
    bool drawKeptFromArchive(std::uint32_t key, int first, int count, int x, int y, int mode, TextCanvas& canvas);
    // Where a strip the archive does not keep is unpacked to be drawn: into the work buffer, which
    // then holds it as a read does, or aside, leaving the work buffer as it is. Aside also keeps
    // each strip from its first read.
    enum class StripsNotKept { IntoWork, Aside };
    // Draws the run's strips top down, each from where the archive keeps it or else unpacked as
    // notKept says; true when every strip drawn came from the archive's store, and anyKept set
    // when one did.
    bool drawStrips(int first, int count, int x, int y, int mode, TextCanvas& canvas, StripsNotKept notKept,
                    bool& anyKept);
    // The bytes of strip r unpacked (two a pixel).
    std::uint64_t stripBytes(int r) const;

    struct KeptPicture {
        std::uint32_t key = 0;
        // The strips one after another; a strip not unpacked is left unset and never drawn.
        plat::UnsetVector<std::uint16_t> pixels;
        std::vector<bool> unpacked;         // per strip: a strip that did not unpack is not drawn
    };
    static constexpr std::size_t kKeptPictures = 4;

    std::vector<GroupIndexRecord> index_;
    std::vector<KeptPicture> kept_;  // most recently drawn first
    // Drawn from what the archive keeps: the pictures last drawn so, most recently first.
    std::vector<std::uint32_t> keptKeys_;
    plat::UnsetVector<std::uint8_t> aside_;  // a strip the archive cannot keep, unpacked
    bool keepsStrips_ = false;
    std::uint8_t* work_ = nullptr;
    std::size_t workCapacity_ = 0;
};

// A group file drawn from by its own keys: a key of another file, or a bare number, is not
// taken.
template <typename Key>
class GroupPictureFileOf : public GroupPictureFile {
public:
    using GroupPictureFile::GroupPictureFile;

    void drawGroupPicture(Key key, int x, int y, int mode, TextCanvas& canvas) {
        GroupPictureFile::drawGroupPicture(key.number(), x, y, mode, canvas);
    }
    void drawKeptGroupPicture(Key key, int x, int y, int mode, TextCanvas& canvas) {
        GroupPictureFile::drawKeptGroupPicture(key.number(), x, y, mode, canvas);
    }
    void groupPictureSize(Key key, std::int32_t& width, std::int32_t& height) const {
        GroupPictureFile::groupPictureSize(key.number(), width, height);
    }
};

// The three group files the screens draw from, all with PackMem as work buffer.
extern GroupPictureFileOf<MainWindowKey> mainWindowGroup;  // MAINWIN.QVL
extern GroupPictureFileOf<HorseGroupKey> horseGroup;       // HORSEGRP.QVL
extern GroupPictureFileOf<RaceWindowKey> raceWindowGroup;  // RCWINGRP.QVL

}  // namespace qv
