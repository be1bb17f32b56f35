// The four friends of the player (FriendMem, FRDATA.QVL) and the two secretaries
// (SecretaryMem, SCDATA.QVL). Neither table has a spare record: every accessor tests the index
// first and answers its default for an invalid one, so nothing outside the blocks is touched.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/NumberedId.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

inline constexpr std::uint32_t kFriendRecordBytes = 6;
inline constexpr std::uint32_t kSecretaryCount = 2;
inline constexpr std::uint32_t kSecretaryRecordBytes = 6;

// FriendRecord, 6 bytes (also the layout of FRDATA.QVL).
namespace friend_fields {
using FamilyName = Field16<0>;
using GivenName = Field16<2>;
using Face = Field16<4, 0x03FF>;
using Sex = Field16<4, 0x0400>;
using Stage = Field16<4, 0x1800>;  // 0 not yet met, 1-3 the stages of the friend's story
}  // namespace friend_fields

// SecretaryRecord, 6 bytes (also the layout of SCDATA.QVL).
namespace secretary_fields {
using FamilyName = Field16<0>;
using GivenName = Field16<2>;
using PictureBase = Field16<4, 0x03FF>;  // the first of four consecutive pictures
using Flag = Field16<4, 0x0400>;
}  // namespace secretary_fields

// What the game needs of a whole FRDATA.QVL image: each friend named by two words of
// HUNAME.QVL (whose count the start-up has read), which the story's scenes and the club owner,
// who takes the chosen friend's names and face, show; and a face that FACEGRP.QVL holds.
bool areFriendsUsable(const std::uint8_t* image);
// Reads FRDATA.QVL whole; false (block unchanged) for a missing file, one of another size, or
// one whose friends the game cannot use.
bool loadFriendFile(const char* name = "FRDATA.QVL");
bool loadFriendFileFrom(DataFile& file);
// The start-up's read of SCDATA.QVL: its first 12 bytes into SecretaryMem. Refused (block
// unchanged) when the file is shorter, or when they are not two secretaries the game can use:
// each is named by two words of HUNAME.QVL (whose count the start-up has read), and the
// message scripts tell the two apart by the flag, which one of them has.
MasterFileResult readSecretaryFile(const char* name = "SCDATA.QVL");
MasterFileResult readSecretaryFileFrom(DataFile& file);
// The same, true when the secretaries were read.
bool loadSecretaryFile(const char* name = "SCDATA.QVL");

// --- Friends ---------------------------------------------------------------------------

std::uint32_t friendFamilyNameId(std::uint32_t index);
std::uint32_t friendGivenNameId(std::uint32_t index);
FaceKey friendFaceId(std::uint32_t index);
std::uint32_t friendSex(std::uint32_t index);
bool isFemaleFriend(std::uint32_t index);
std::uint32_t friendStage(std::uint32_t index);
bool hasMetFriend(std::uint32_t index);
void setFriendStage(std::uint32_t index, std::uint32_t stage);
const char* friendFamilyName(std::uint32_t index);
const char* friendGivenName(std::uint32_t index);
const char* friendName(std::uint32_t index);
// The face several friend scenes open the message window with.
FaceKey friendSceneFaceId();

// --- Secretaries -----------------------------------------------------------------------

inline bool isValidSecretaryIndex(std::uint32_t index) { return idBits(index) < kSecretaryCount; }
std::uint32_t secretaryFamilyNameId(std::uint32_t index);
std::uint32_t secretaryGivenNameId(std::uint32_t index);
const char* secretaryFamilyName(std::uint32_t index);
const char* secretaryGivenName(std::uint32_t index);
const char* secretaryName(std::uint32_t index);
// The portrait of the season (the shifted season while the player is at his farm).
FaceKey secretaryPortrait(std::uint32_t index);
FaceKey secretaryFace(std::uint32_t index);
std::uint32_t secretaryFlag(std::uint32_t index);
inline bool isSecretaryFlagSet(std::uint32_t index) { return secretaryFlag(index) == 1; }

}  // namespace qv
