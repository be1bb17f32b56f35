// Foreign and local-track jockeys (ExtraJockeyMem, the image of EJCDATA.QVL): jockey ids
// 116-239 as indexes 0-123 (0-83 foreign, 84-123 local tracks). Their records are shorter than
// a main jockey's; skills, prestige and talents are fixed by kind. The jockey accessors of
// world/Jockeys.h forward extra ids here.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "world/HumanNames.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

using ExtraJockeyTable = RecordTable<ExtraJockeyMem, kExtraJockeyCount, 22>;

inline constexpr std::uint32_t kNoJockeySortKey = 460;
inline constexpr std::uint32_t kForeignJockeyStyleSkill = 180;
inline constexpr std::uint32_t kLocalJockeyStyleSkill = 130;
inline constexpr std::uint32_t kMaxJockeyMoney = 99'999'999;

// ExtraJockeyRecord, 22 bytes (also the layout of EJCDATA.QVL).
namespace extra_jockey_fields {
using FamilyName = Field16<0>;
using GivenName = Field16<2>;
template <std::size_t P>
using Placings = Field16<4 + 2 * P>;         // 1st, 2nd, 3rd, worse
using Prize = Field32<12>;
using RegionCode = Field32<16, 0x0000001F>;  // region - 2
template <std::size_t D>
using Booking = Field32<16, (0x7u << (5 + 3 * D))>;
using FrontGrade = Field32<16, 0x0000C000>;
using MiddleGrade = Field32<16, 0x00030000>;
using RearGrade = Field32<16, 0x000C0000>;
using Pose = Field32<16, 0x00100000>;
using Sex = Field32<16, 0x00200000>;
using Face = Field32<16, 0xFFC00000>;
using Present = Field16<20, 0x0001>;
using Friendship = Field16<20, 0x0006>;
using SortKey = Field16<20, 0x0FF8>;
using Initial = Field16<20, 0x1000>;
}  // namespace extra_jockey_fields

namespace extra_jockey_columns {
namespace f = extra_jockey_fields;
using FamilyName = HumanNameColumn<ExtraJockeyTable, f::FamilyName>;
using GivenName = HumanNameColumn<ExtraJockeyTable, f::GivenName>;
template <std::size_t P>
using Placings = Column<ExtraJockeyTable, f::Placings<P>, 0, 0, 999>;
using Prize = Column<ExtraJockeyTable, f::Prize, 0, 0, kMaxJockeyMoney>;
using RegionCode = Column<ExtraJockeyTable, f::RegionCode, 0, 0, 19>;
template <std::size_t D>
using Booking = Column<ExtraJockeyTable, f::Booking<D>, 0, 0, 6>;
using FrontGrade = Column<ExtraJockeyTable, f::FrontGrade>;
using MiddleGrade = Column<ExtraJockeyTable, f::MiddleGrade>;
using RearGrade = Column<ExtraJockeyTable, f::RearGrade>;
using Pose = Column<ExtraJockeyTable, f::Pose>;
using Sex = Column<ExtraJockeyTable, f::Sex>;
using Face = Column<ExtraJockeyTable, f::Face>;
using Present = Column<ExtraJockeyTable, f::Present>;
using Friendship = Column<ExtraJockeyTable, f::Friendship>;
using SortKey = Column<ExtraJockeyTable, f::SortKey, kNoJockeySortKey>;
using Initial = Column<ExtraJockeyTable, f::Initial>;
}  // namespace extra_jockey_columns

inline std::uint8_t* extraJockeyRecord(std::uint32_t index) { return ExtraJockeyTable::record(index); }
inline std::uint32_t extraJockeyId(std::uint32_t index) {
    return isExtraJockeyIndex(index) ? idBits(index) + kFirstExtraJockey : kNoJockey;
}
bool isForeignExtraIndex(std::uint32_t index);
bool isLocalExtraIndex(std::uint32_t index);

// Reads EJCDATA.QVL whole into ExtraJockeyMem; false (block unchanged) for a missing file or
// one of another size.
bool loadExtraJockeyFile(const char* name = "EJCDATA.QVL");

inline std::uint32_t extraJockeyFamilyNameId(std::uint32_t index) { return extra_jockey_columns::FamilyName::get(index); }
inline std::uint32_t extraJockeyGivenNameId(std::uint32_t index) { return extra_jockey_columns::GivenName::get(index); }
// Place p: 0 1st, 1 2nd, 2 3rd, 3 worse; 0 for p > 3.
std::uint32_t extraJockeyPlacingsThisYear(std::uint32_t index, std::uint32_t p);
inline std::uint32_t extraJockeyPrizeThisYear(std::uint32_t index) { return extra_jockey_columns::Prize::get(index); }
// The Region 2-21; 2 for an invalid index.
inline std::uint32_t extraJockeyRegion(std::uint32_t index) { return extra_jockey_columns::RegionCode::get(index) + 2; }
std::uint32_t extraJockeyDayBooking(std::uint32_t index, std::uint32_t d);
inline std::uint32_t extraJockeyFrontGrade(std::uint32_t index) { return extra_jockey_columns::FrontGrade::get(index); }
inline std::uint32_t extraJockeyMiddleGrade(std::uint32_t index) { return extra_jockey_columns::MiddleGrade::get(index); }
inline std::uint32_t extraJockeyRearGrade(std::uint32_t index) { return extra_jockey_columns::RearGrade::get(index); }
inline std::uint32_t extraJockeyPoseFlag(std::uint32_t index) { return extra_jockey_columns::Pose::get(index); }
inline std::uint32_t extraJockeySex(std::uint32_t index) { return extra_jockey_columns::Sex::get(index); }
inline std::uint32_t extraJockeyFaceId(std::uint32_t index) { return extra_jockey_columns::Face::get(index); }
inline bool isExtraJockeyPresent(std::uint32_t index) { return extra_jockey_columns::Present::get(index) != 0; }
inline std::uint32_t extraJockeyFriendship(std::uint32_t index) { return extra_jockey_columns::Friendship::get(index); }
inline std::uint32_t extraJockeyNameSortKey(std::uint32_t index) { return extra_jockey_columns::SortKey::get(index); }
inline std::uint32_t extraJockeyShowsInitial(std::uint32_t index) { return extra_jockey_columns::Initial::get(index); }

// Values fixed by kind: foreign, local track, invalid index.
std::uint32_t extraJockeyStyleSkill(std::uint32_t index);   // 180, 130, 0
std::uint32_t extraJockeyPrestige(std::uint32_t index);     // 15, 0, 0
std::uint32_t extraJockeyRidingSkill(std::uint32_t index);  // 2, 2, 0
inline std::uint32_t extraJockeyNoFlag(std::uint32_t) { return 0; }

void setExtraJockeyPlacingsThisYear(std::uint32_t index, std::uint32_t p, std::uint32_t v);
inline void setExtraJockeyPrizeThisYear(std::uint32_t index, std::uint32_t v) { extra_jockey_columns::Prize::set(index, v); }
// Regions 2-21 only.
void setExtraJockeyRegion(std::uint32_t index, std::uint32_t region);
void setExtraJockeyDayBooking(std::uint32_t index, std::uint32_t d, std::uint32_t v);
inline void setExtraJockeyFrontGrade(std::uint32_t index, std::uint32_t v) { extra_jockey_columns::FrontGrade::set(index, v); }
inline void setExtraJockeyMiddleGrade(std::uint32_t index, std::uint32_t v) { extra_jockey_columns::MiddleGrade::set(index, v); }
inline void setExtraJockeyRearGrade(std::uint32_t index, std::uint32_t v) { extra_jockey_columns::RearGrade::set(index, v); }
inline void setExtraJockeyPoseFlag(std::uint32_t index, std::uint32_t v) { extra_jockey_columns::Pose::set(index, v); }
inline void setExtraJockeyPresent(std::uint32_t index, std::uint32_t flag) { extra_jockey_columns::Present::setFlag(index, flag); }
inline void setExtraJockeyFriendship(std::uint32_t index, std::uint32_t v) { extra_jockey_columns::Friendship::set(index, v); }
inline std::uint32_t addExtraJockeyFriendship(std::uint32_t index, std::uint32_t n) { return extra_jockey_columns::Friendship::add(index, n); }

// Record 0 (jockey 116) as the generic jockey every versus runner rides.
void initGenericExtraJockey();

// Name texts, each with its own ring of three buffers; while versus mode runs every extra
// jockey is shown as "万能君".
const char* extraJockeyFamilyName(std::uint32_t index);
const char* extraJockeyGivenName(std::uint32_t index);
const char* extraJockeyFullName(std::uint32_t index);
const char* extraJockeyShortName(std::uint32_t index);

}  // namespace qv
