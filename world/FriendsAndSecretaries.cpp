/*
 * Fills two small tables of people from data files and answers questions about them by index. A
 * load reads into a buffer of its own, checks the people there, and only then copies them into the
 * shared memory block. Getters go through friendField or secretaryField, which supply a default
 * when the index or the block is not usable. Name texts are built in two steps, from record to
 * word id and from word id to text. The word count of the name file must be known before a load,
 * because the checks compare the ids with it.
 */
#include "world/FriendsAndSecretaries.h"

#include <cstring>
#include <vector>

#include "PictureIds.h"
#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "game/world/GameState.h"
#include "world/HumanNames.h"
#include "world/Jockeys.h"
#include "world/RecordTable.h"

namespace qv {

namespace {

namespace ff = friend_fields;
namespace sf = secretary_fields;

constexpr std::uint32_t kFriendBytes = kFriendCount * kFriendRecordBytes;
constexpr std::uint32_t kSecretaryBytes = kSecretaryCount * kSecretaryRecordBytes;
// The loads copy whole blocks of these sizes, so the build stops if a record size or count here no
// longer agrees with the block sizes.
static_assert(kFriendBytes == kFriendMemSize && kSecretaryBytes == kSecretaryMemSize);

// Portrait offsets by season (spring, summer, autumn, winter) of secretary 0 and 1.
constexpr std::uint32_t kPortraitOffset[kSecretaryCount][4] = {{2, 1, 2, 3}, {0, 1, 0, 3}};
// Added to the secretary's PictureBase: secretary 0 shows the base picture itself, secretary 1 the
// one two further on.
constexpr std::uint32_t kFaceOffset[kSecretaryCount] = {0, 2};
// What an invalid secretary shows: the first face of the file, as a spare record's 0 would.
constexpr FaceKey kInvalidSecretaryFace{};

// Only ever called behind the index test: no record outside the block is reached.
const std::uint8_t* friendRecord(std::uint32_t index) {
    // A block that is absent or too short gives null, which the field readers turn into the
    // caller's default.
    if (!FriendMem.isAllocated() || FriendMem.size() < kFriendBytes) return nullptr;
    return FriendMem.data() + idBits(index) * kFriendRecordBytes;
}
const std::uint8_t* secretaryRecord(std::uint32_t index) {
    if (!SecretaryMem.isAllocated() || SecretaryMem.size() < kSecretaryBytes) return nullptr;
    // The same idBits as in isValidSecretaryIndex, so the record reached is the one whose number
    // was tested.
    return SecretaryMem.data() + idBits(index) * kSecretaryRecordBytes;
}

// The caller chooses the default because 0 means something different in each field: it is a usable
// name id, but also the stage of a friend not yet met.
template <class F>
std::uint32_t friendField(std::uint32_t index, std::uint32_t otherwise) {
    if (!isFriendIndex(index)) return otherwise;
    const std::uint8_t* record = friendRecord(index);
    return record != nullptr ? F::get(record) : otherwise;
}

template <class F>
std::uint32_t secretaryField(std::uint32_t index, std::uint32_t otherwise) {
    if (!isValidSecretaryIndex(index)) return otherwise;
    const std::uint8_t* record = secretaryRecord(index);
    return record != nullptr ? F::get(record) : otherwise;
}

// File and block must both have exactly the expected size. The check runs on the temporary image
// and only after a complete read, so a failure at any step leaves the block as it was.
bool loadWhole(MemoryBlock& block, std::uint32_t bytes, DataFile& file, TableImageCheck check) {
    if (file.dataFileSize() != static_cast<std::int64_t>(bytes) || !block.isAllocated() ||
        block.size() != bytes) {
        return false;
    }
    std::vector<std::uint8_t> image(bytes);
    if (file.readDataFileAt(0, image.data(), bytes) != bytes || !check(image.data())) return false;
    std::memcpy(block.data(), image.data(), bytes);
    return true;
}

// A word of HUNAME.QVL, whose count the start-up has read: not the none entry past its last
// word, nor one of the special words.
bool isPersonNameWord(std::uint32_t id) { return id < humanNameCount(); }

// Both secretaries need two valid name words, and their flags must differ: flags 0 and 1 are
// accepted, 0 and 0 or 1 and 1 are refused.
bool areSecretariesUsable(const std::uint8_t* image) {
    for (std::uint32_t i = 0; i < kSecretaryCount; ++i) {
        const std::uint8_t* record = image + i * kSecretaryRecordBytes;
        if (!isPersonNameWord(sf::FamilyName::get(record)) || !isPersonNameWord(sf::GivenName::get(record))) {
            return false;
        }
    }
    return sf::Flag::get(image) != sf::Flag::get(image + kSecretaryRecordBytes);
}

}  // namespace

// While the name word count is still 0 no id passes, so a load made too early refuses any file.
bool areFriendsUsable(const std::uint8_t* image) {
    for (std::uint32_t i = 0; i < kFriendCount; ++i) {
        const std::uint8_t* record = image + i * kFriendRecordBytes;
        if (!isPersonNameWord(ff::FamilyName::get(record)) || !isPersonNameWord(ff::GivenName::get(record)) ||
            ff::Face::get(record) >= kFacelessFrom) {
            return false;
        }
    }
    return true;
}

bool loadFriendFile(const char* name) {
    DataFile file;
    return file.openFileForRead(name) && loadFriendFileFrom(file);
}

bool loadFriendFileFrom(DataFile& file) { return loadWhole(FriendMem, kFriendBytes, file, areFriendsUsable); }

MasterFileResult readSecretaryFile(const char* name) {
    DataFile file;
    if (!file.openFileForRead(name)) return MasterFileResult::Missing;
    return readSecretaryFileFrom(file);
}

// Folds Missing and Refused into false; a caller that must tell them apart uses readSecretaryFile.
bool loadSecretaryFile(const char* name) { return readSecretaryFile(name) == MasterFileResult::Loaded; }

MasterFileResult readSecretaryFileFrom(DataFile& file) {
    // The records are the file's first bytes; what follows them is not read.
    std::uint8_t image[kSecretaryBytes];
    if (file.readDataFileAt(0, image, kSecretaryBytes) != kSecretaryBytes || !areSecretariesUsable(image) ||
        !SecretaryMem.isAllocated() || SecretaryMem.size() != kSecretaryBytes) {
        return MasterFileResult::Refused;
    }
    std::memcpy(SecretaryMem.data(), image, kSecretaryBytes);
    return MasterFileResult::Loaded;
}

// An invalid index gives the id just past the last name word, an id that areFriendsUsable would
// not accept in a record.
std::uint32_t friendFamilyNameId(std::uint32_t index) {
    return friendField<ff::FamilyName>(index, humanNameCount());
}
std::uint32_t friendGivenNameId(std::uint32_t index) {
    return friendField<ff::GivenName>(index, humanNameCount());
}
FaceKey friendFaceId(std::uint32_t index) { return FaceKey::fromData(friendField<ff::Face>(index, 0)); }

FaceKey friendSceneFaceId() { return pic::facegrp::FriendScenes; }
std::uint32_t friendSex(std::uint32_t index) { return friendField<ff::Sex>(index, 0); }
bool isFemaleFriend(std::uint32_t index) { return friendSex(index) == 1; }
std::uint32_t friendStage(std::uint32_t index) { return friendField<ff::Stage>(index, 0); }
// An invalid index has stage 0 and so counts as not met.
bool hasMetFriend(std::uint32_t index) { return friendStage(index) != 0; }

// The stage field has two bits, so 3 is the largest value it can hold and a larger one is ignored.
// friendRecord is called here only to learn whether the block is there; the write needs its own
// pointer, as that one is const.
void setFriendStage(std::uint32_t index, std::uint32_t stage) {
    if (!isFriendIndex(index) || stage > 3 || friendRecord(index) == nullptr) return;
    ff::Stage::set(FriendMem.data() + idBits(index) * kFriendRecordBytes,
                   static_cast<std::uint16_t>(stage));
}

const char* friendFamilyName(std::uint32_t index) {
    // The text lives in this function's static ring, so the caller does not free it, and later
    // calls use the same storage again. Copy a text that must last.
    static TextRing<3, kNameWordBuffer> ring;
    return humanName(friendFamilyNameId(index), ring.next(), ring.capacity);
}
const char* friendGivenName(std::uint32_t index) {
    static TextRing<3, kNameWordBuffer> ring;
    return humanName(friendGivenNameId(index), ring.next(), ring.capacity);
}
const char* friendName(std::uint32_t index) {
    static TextRing<3, kFullNameBuffer> ring;
    return humanFullName(friendFamilyNameId(index), friendGivenNameId(index), ring.next(),
                         ring.capacity);
}

std::uint32_t secretaryFamilyNameId(std::uint32_t index) {
    return secretaryField<sf::FamilyName>(index, humanNameCount());
}
std::uint32_t secretaryGivenNameId(std::uint32_t index) {
    return secretaryField<sf::GivenName>(index, humanNameCount());
}
const char* secretaryFamilyName(std::uint32_t index) {
    static TextRing<3, kNameWordBuffer> ring;
    return humanName(secretaryFamilyNameId(index), ring.next(), ring.capacity);
}
const char* secretaryGivenName(std::uint32_t index) {
    static TextRing<3, kNameWordBuffer> ring;
    return humanName(secretaryGivenNameId(index), ring.next(), ring.capacity);
}
const char* secretaryName(std::uint32_t index) {
    static TextRing<3, kFullNameBuffer> ring;
    return humanFullName(secretaryFamilyNameId(index), secretaryGivenNameId(index), ring.next(),
                         ring.capacity);
}

FaceKey secretaryPortrait(std::uint32_t index) {
    if (!isValidSecretaryIndex(index)) return kInvalidSecretaryFace;
    // The mask keeps the season within the four columns of kPortraitOffset.
    const std::uint32_t season =
        (isShiftedSeasonPortraits() != 0 ? currentSeasonShifted() : currentSeason()) & 3;
    // With a base of 100, secretary 0 shows 102 in spring and 101 in summer; secretary 1 shows 100
    // in spring and 101 in summer. Both show 103 in winter.
    return FaceKey::fromData(secretaryField<sf::PictureBase>(index, 0) + kPortraitOffset[idBits(index)][season]);
}

FaceKey secretaryFace(std::uint32_t index) {
    if (!isValidSecretaryIndex(index)) return kInvalidSecretaryFace;
    return FaceKey::fromData(secretaryField<sf::PictureBase>(index, 0) + kFaceOffset[idBits(index)]);
}

std::uint32_t secretaryFlag(std::uint32_t index) { return secretaryField<sf::Flag>(index, 0); }

}  // namespace qv
