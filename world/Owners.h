// Owners (OwnerMem, the image of OWDATA.QVL): the fifty owners of the world's horses. Owner
// 38 is the player, owner 39 the club owner a friend runs once the player founds the club;
// for them several fields come from the player's record instead of the table.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "engine/NumberedId.h"
#include "world/HumanNames.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

using OwnerTable = RecordTable<OwnerMem, kOwnerCount, 30>;

inline constexpr std::uint32_t kPlayerOwnerId = 38;
inline constexpr std::uint32_t kClubOwnerId = 39;
inline constexpr std::uint32_t kMaxOwnerMoney = 99'999'999;
inline constexpr std::uint32_t kMaxOwnerFame = 10000;

// OwnerRecord, 30 bytes (also the layout of OWDATA.QVL).
namespace owner_fields {
using FamilyName = Field16<0>;
using GivenName = Field16<2>;
using CrownName0 = Field16<4>;           // HorseNameId, 0xFFFF none
using CrownName1 = Field16<6>;
using CompanyName0 = Field16<8>;         // HumanNameId, 0xFFFF none
using CompanyName1 = Field16<10>;
using PrizeMoney = Field32<12>;
using Face = Field32<16, 0x000003FF>;
using Friendship = Field32<16, 0x0001FC00>;
using Sex = Field32<16, 0x00020000>;
using Region = Field32<16, 0x001C0000>;      // 0 関東, 1 関西, 2 米国, 3 愛国, 4 英国, 5 仏国
using NamingStyle = Field32<16, 0x00600000>;
using AnyRegionTrainers = Field32<16, 0x00800000>;
using G1Wins = Field32<20, 0x000003FF>;
using Trainer0 = Field32<20, 0x0001FC00>;
using Trainer1 = Field32<20, 0x00FE0000>;
using Farm = Field32<20, 0x3F000000>;
using State = Field32<20, 0xC0000000>;
using Colour1 = Field32<24, 0x0000000F>;
using Colour2 = Field32<24, 0x000000F0>;
using Colour3 = Field32<24, 0x00000F00>;
using Colour4 = Field32<24, 0x0000F000>;
using Pattern1 = Field32<24, 0x001F0000>;
using Pattern2 = Field32<24, 0x03E00000>;
using CrownPosition0 = Field32<24, 0x0C000000>;
using CrownPosition1 = Field32<24, 0x30000000>;
using CrownRule = Field32<24, 0xC0000000>;
using Fame = Field16<28>;
}  // namespace owner_fields

namespace owner_columns {
namespace f = owner_fields;
using FamilyName = HumanNameColumn<OwnerTable, f::FamilyName>;
using GivenName = HumanNameColumn<OwnerTable, f::GivenName>;
using CompanyName0 = Column<OwnerTable, f::CompanyName0, 0xFFFF>;
using CompanyName1 = Column<OwnerTable, f::CompanyName1, 0xFFFF>;
using PrizeMoney = Column<OwnerTable, f::PrizeMoney, 0, 0, kMaxOwnerMoney>;
using Face = Column<OwnerTable, f::Face>;
using Friendship = Column<OwnerTable, f::Friendship, 0, 0, 100>;
using Sex = Column<OwnerTable, f::Sex>;
using Region = Column<OwnerTable, f::Region, 0, 0, 5>;
using NamingStyle = Column<OwnerTable, f::NamingStyle>;
using AnyRegionTrainers = Column<OwnerTable, f::AnyRegionTrainers>;
using G1Wins = Column<OwnerTable, f::G1Wins, 0, 0, 999>;
using Trainer0 = Column<OwnerTable, f::Trainer0, kNoTrainer, 0, kNoTrainer>;
using Trainer1 = Column<OwnerTable, f::Trainer1, kNoTrainer, 0, kNoTrainer>;
using Farm = Column<OwnerTable, f::Farm, kNoBreeder, 0, kNoBreeder>;
using State = Column<OwnerTable, f::State>;
using Colour1 = Column<OwnerTable, f::Colour1, 0, 0, 12>;
using Colour2 = Column<OwnerTable, f::Colour2, 0, 0, 12>;
using Colour3 = Column<OwnerTable, f::Colour3, 0, 0, 12>;
using Colour4 = Column<OwnerTable, f::Colour4, 0, 0, 12>;
using Pattern1 = Column<OwnerTable, f::Pattern1, 0, 0, 17>;
using Pattern2 = Column<OwnerTable, f::Pattern2, 0, 0, 17>;
using CrownPosition0 = Column<OwnerTable, f::CrownPosition0>;
using CrownPosition1 = Column<OwnerTable, f::CrownPosition1>;
using CrownRule = Column<OwnerTable, f::CrownRule, 0, 0, 2>;
using Fame = Column<OwnerTable, f::Fame, 0, 0, kMaxOwnerFame>;
}  // namespace owner_columns

inline bool isValidOwner(std::uint32_t id) { return OwnerTable::isValid(id); }
inline std::uint8_t* ownerRecord(std::uint32_t id) { return OwnerTable::record(id); }
inline bool isPlayerOwner(std::uint32_t id) { return idBits(id) == kPlayerOwnerId; }
inline bool isClubOwner(std::uint32_t id) { return idBits(id) == kClubOwnerId; }
// State not 0; for owner 39 whether the club exists.
bool isActiveOwner(std::uint32_t id);
// The first company word is a valid name id.
bool isCompanyOwner(std::uint32_t id);

// What the game needs of a whole OWDATA.QVL image: some computer owner takes part, and every
// one who does wears colours (0-12) and patterns (0-17) that the pattern tables index, and
// racing colours no other such owner wears (the colours designer refuses a design another
// owner wears, and the race tells the runners' owners apart by them).
bool areOwnersUsable(const std::uint8_t* image);
// Reads OWDATA.QVL whole into OwnerMem; false (block unchanged) for a missing file, one of
// another size, or one whose owners the game cannot use.
bool loadOwnerFile(const char* name = "OWDATA.QVL");
bool loadOwnerFileFrom(DataFile& file);

// --- Getters ---------------------------------------------------------------------------

inline std::uint32_t ownerFamilyNameId(std::uint32_t id) { return owner_columns::FamilyName::get(id); }
inline std::uint32_t ownerGivenNameId(std::uint32_t id) { return owner_columns::GivenName::get(id); }
// Crown name i while its position is not 0; 0xFFFF otherwise and for i above 1.
std::uint32_t ownerCrownNameId(std::uint32_t id, std::uint32_t i);
// Company word i; 0xFFFF for an invalid id or i above 1.
std::uint32_t ownerCompanyNameId(std::uint32_t id, std::uint32_t i);
inline std::uint32_t ownerPrizeMoney(std::uint32_t id) { return owner_columns::PrizeMoney::get(id); }
inline std::uint32_t ownerFame(std::uint32_t id) { return owner_columns::Fame::get(id); }
// Owner 38 wears the current secretary's portrait, owner 39 the face of the friend who runs
// the club.
FaceKey ownerFaceId(std::uint32_t id);
inline std::uint32_t ownerFriendship(std::uint32_t id) { return owner_columns::Friendship::get(id); }
inline std::uint32_t ownerSex(std::uint32_t id) { return owner_columns::Sex::get(id); }
inline std::uint32_t ownerRegion(std::uint32_t id) { return owner_columns::Region::get(id); }
inline std::uint32_t ownerNamingStyle(std::uint32_t id) { return owner_columns::NamingStyle::get(id); }
inline bool hasOwnerAnyRegionTrainers(std::uint32_t id) { return owner_columns::AnyRegionTrainers::get(id) != 0; }
inline std::uint32_t ownerG1Wins(std::uint32_t id) { return owner_columns::G1Wins::get(id); }
// Favoured trainer i (0 or 1); 90 otherwise.
std::uint32_t ownerTrainer(std::uint32_t id, std::uint32_t i);
// The linked farm; for the player 50 during the first eight weeks of the first year.
std::uint32_t ownerFarm(std::uint32_t id);
inline std::uint32_t ownerState(std::uint32_t id) { return owner_columns::State::get(id); }
inline std::uint32_t ownerColour1(std::uint32_t id) { return owner_columns::Colour1::get(id); }
inline std::uint32_t ownerColour2(std::uint32_t id) { return owner_columns::Colour2::get(id); }
inline std::uint32_t ownerColour3(std::uint32_t id) { return owner_columns::Colour3::get(id); }
inline std::uint32_t ownerColour4(std::uint32_t id) { return owner_columns::Colour4::get(id); }
inline std::uint32_t ownerPattern1(std::uint32_t id) { return owner_columns::Pattern1::get(id); }
inline std::uint32_t ownerPattern2(std::uint32_t id) { return owner_columns::Pattern2::get(id); }
// Position of crown name i: 0 unused, 1 before the name, 2 after it, 3 either; 0 for i > 1.
std::uint32_t ownerCrownNamePosition(std::uint32_t id, std::uint32_t i);
inline std::uint32_t ownerCrownNameRule(std::uint32_t id) { return owner_columns::CrownRule::get(id); }

// --- Derived values --------------------------------------------------------------------

// 0 when crown name 0 is not in use, else 2 when crown name 1 is, else 1.
std::uint32_t ownerCrownNameCount(std::uint32_t id);
const char* ownerRegionName(std::uint32_t id);
// Picture index 0-11 of a racing-colour pattern 0-17, and the race scene's variant 0-4 of a
// picture index; values outside the tables give 0.
std::uint32_t patternPicture1(std::uint32_t pattern);
std::uint32_t patternPicture2(std::uint32_t pattern);
std::uint32_t pattern1SceneVariant(std::uint32_t picture);
std::uint32_t pattern2SceneVariant(std::uint32_t picture);
inline std::uint32_t ownerPattern1Picture(std::uint32_t id) { return patternPicture1(ownerPattern1(id)); }
inline std::uint32_t ownerPattern2Picture(std::uint32_t id) { return patternPicture2(ownerPattern2(id)); }
// Rank by fame among the active owners 0-39 (equal fame shares a rank: 1, 2, 2, 4); 41 for
// an owner outside that list.
std::uint32_t ownerFameRank(std::uint32_t id);

// --- Setters ---------------------------------------------------------------------------

void setClubOwnerFamilyNameId(std::uint32_t id, std::uint32_t v);
void setClubOwnerGivenNameId(std::uint32_t id, std::uint32_t v);
void setClubOwnerFaceId(std::uint32_t id, std::uint32_t v);
inline void setOwnerPrizeMoney(std::uint32_t id, std::uint32_t v) { owner_columns::PrizeMoney::set(id, v); }
inline std::uint32_t addOwnerPrizeMoney(std::uint32_t id, std::uint32_t n) { return owner_columns::PrizeMoney::add(id, n); }
inline void setOwnerFame(std::uint32_t id, std::uint32_t v) { owner_columns::Fame::set(id, v); }
inline std::uint32_t addOwnerFame(std::uint32_t id, std::uint32_t n) { return owner_columns::Fame::add(id, n); }
// Fame from races counts for the player and the club only.
std::uint32_t addPlayerSideFame(std::uint32_t id, std::uint32_t n);
inline void setOwnerFriendship(std::uint32_t id, std::uint32_t v) { owner_columns::Friendship::set(id, v); }
inline std::uint32_t addOwnerFriendship(std::uint32_t id, std::uint32_t n) { return owner_columns::Friendship::add(id, n); }
inline void setOwnerSex(std::uint32_t id, std::uint32_t v) { owner_columns::Sex::set(id, v); }
inline void setOwnerRegion(std::uint32_t id, std::uint32_t v) { owner_columns::Region::set(id, v); }
inline void setOwnerAnyRegionTrainers(std::uint32_t id, std::uint32_t flag) { owner_columns::AnyRegionTrainers::setFlag(id, flag); }
inline void setOwnerG1Wins(std::uint32_t id, std::uint32_t v) { owner_columns::G1Wins::set(id, v); }
inline std::uint32_t addOwnerG1Win(std::uint32_t id) { return owner_columns::G1Wins::add(id, 1); }
void setOwnerTrainer(std::uint32_t id, std::uint32_t i, std::uint32_t trainer);
inline void setOwnerFarm(std::uint32_t id, std::uint32_t farm) { owner_columns::Farm::set(id, farm); }
inline void setOwnerState(std::uint32_t id, std::uint32_t v) { owner_columns::State::set(id, v); }
void setOwnerCrownNamePosition(std::uint32_t id, std::uint32_t i, std::uint32_t v);
inline void setOwnerCrownNameRule(std::uint32_t id, std::uint32_t v) { owner_columns::CrownRule::set(id, v); }
inline void setOwnerColour1(std::uint32_t id, std::uint32_t v) { owner_columns::Colour1::set(id, v); }
inline void setOwnerColour2(std::uint32_t id, std::uint32_t v) { owner_columns::Colour2::set(id, v); }
inline void setOwnerColour3(std::uint32_t id, std::uint32_t v) { owner_columns::Colour3::set(id, v); }
inline void setOwnerColour4(std::uint32_t id, std::uint32_t v) { owner_columns::Colour4::set(id, v); }
inline void setOwnerPattern1(std::uint32_t id, std::uint32_t v) { owner_columns::Pattern1::set(id, v); }
inline void setOwnerPattern2(std::uint32_t id, std::uint32_t v) { owner_columns::Pattern2::set(id, v); }
void clearPlayerCrownNames();
// count 1: crown name 0 of the player is 14996; count 2: 14996 and 14997; other counts
// change nothing.
void setPlayerCrownNames(std::uint32_t count);
void clearClubCrownNames();
void setClubCrownNames(std::uint32_t count);
// The club owner is shown by the name the player typed (company words 0xFFFD, 0xFFFE).
void showClubByName();
// The club owner is shown by the personal name (company words 0xFFFF).
void hideClubName();

// --- Name texts (each getter has its own ring of three buffers) ------------------------

const char* ownerFamilyName(std::uint32_t id);
const char* ownerGivenName(std::uint32_t id);
const char* ownerPersonName(std::uint32_t id);
const char* ownerCompanyName(std::uint32_t id);
const char* ownerCrownName(std::uint32_t id, std::uint32_t i);

}  // namespace qv
