// Breeders and farms (BreederMem, the image of BRDATA.QVL): fifty farms, 0-39 in Japan (39 the
// player's own) and 40-49 abroad. A farm is named by two name words and the suffix of its kind.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "engine/NumberedId.h"
#include "world/HumanNames.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

using BreederTable = RecordTable<BreederMem, kBreederCount, 16>;

inline constexpr std::uint32_t kPlayerFarm = 39;
inline constexpr std::uint32_t kDomesticBreederCount = 40;
inline constexpr std::uint32_t kMaxBreederMoney = 99'999'999;
// The farm name buffer: two three-character words and a five-character suffix need 22 bytes,
// so a longer name is cut on a character boundary.
inline constexpr std::size_t kFarmNameBuffer = 21;

// BreederRecord, 16 bytes (also the layout of BRDATA.QVL).
namespace breeder_fields {
using ManagerFamilyName = Field16<0>;
using ManagerGivenName = Field16<2>;
using NameWord0 = Field16<4>;
using NameWord1 = Field16<6>;
using PrizeMoney = Field32<8>;
using Face = Field32<12, 0x000003FF>;
using Rating = Field32<12, 0x0001FC00>;
using Region = Field32<12, 0x001E0000>;     // FarmRegion 0-11
using SizeClass = Field32<12, 0x00600000>;
using Kind = Field32<12, 0x01800000>;       // 0 牧場, 1 ファーム, 2 スタリオン, 3 スタッド
using ManagerSex = Field32<12, 0x02000000>;
}  // namespace breeder_fields

namespace breeder_columns {
namespace f = breeder_fields;
using ManagerFamilyName = HumanNameColumn<BreederTable, f::ManagerFamilyName>;
using ManagerGivenName = HumanNameColumn<BreederTable, f::ManagerGivenName>;
using NameWord0 = HumanNameColumn<BreederTable, f::NameWord0>;
using NameWord1 = HumanNameColumn<BreederTable, f::NameWord1>;
using PrizeMoney = Column<BreederTable, f::PrizeMoney, 0, 0, kMaxBreederMoney>;
using Face = Column<BreederTable, f::Face>;
using Rating = Column<BreederTable, f::Rating, 0, 0, 100>;
using Region = Column<BreederTable, f::Region, 0, 0, 11>;
using SizeClass = Column<BreederTable, f::SizeClass>;
using Kind = Column<BreederTable, f::Kind>;
using ManagerSex = Column<BreederTable, f::ManagerSex>;
}  // namespace breeder_columns

inline std::uint8_t* breederRecord(std::uint32_t id) { return BreederTable::record(id); }
inline bool isDomesticBreeder(std::uint32_t id) { return idBits(id) < kDomesticBreederCount; }
inline bool isForeignBreeder(std::uint32_t id) {
    return idBits(id) >= kDomesticBreederCount && idBits(id) < kBreederCount;
}
inline bool isPlayerFarm(std::uint32_t id) { return idBits(id) == kPlayerFarm; }

// Reads BRDATA.QVL whole into BreederMem; false (block unchanged) for a missing file or one
// of another size.
bool loadBreederFile(const char* name = "BRDATA.QVL");

inline std::uint32_t breederManagerFamilyNameId(std::uint32_t id) { return breeder_columns::ManagerFamilyName::get(id); }
inline std::uint32_t breederManagerGivenNameId(std::uint32_t id) { return breeder_columns::ManagerGivenName::get(id); }
// Farm-name word i (0 or 1); the none name id for an invalid id or i above 1.
std::uint32_t breederNamePartId(std::uint32_t id, std::uint32_t i);
inline std::uint32_t breederPrizeMoney(std::uint32_t id) { return breeder_columns::PrizeMoney::get(id); }
// The player's farm adds its seasonal variant: 3 while he is at the farm, else spring 0,
// summer 1, autumn 0, winter 3.
FaceKey breederFaceId(std::uint32_t id);
inline std::uint32_t breederRating(std::uint32_t id) { return breeder_columns::Rating::get(id); }
inline std::uint32_t breederRegion(std::uint32_t id) { return breeder_columns::Region::get(id); }
inline std::uint32_t breederSizeClass(std::uint32_t id) { return breeder_columns::SizeClass::get(id); }
inline std::uint32_t breederKind(std::uint32_t id) { return breeder_columns::Kind::get(id); }
inline std::uint32_t breederManagerSex(std::uint32_t id) { return breeder_columns::ManagerSex::get(id); }

inline bool isUsaFarm(std::uint32_t id) { return breederRegion(id) == 8; }
inline bool isEuropeFarm(std::uint32_t id) { return breederRegion(id) >= 9 && breederRegion(id) <= 11; }
const char* breederRegionName(std::uint32_t id);
// The country code of a horse bred there: USA 1, Ireland 2, UK 3, France 6, else 0.
std::uint32_t breederCountryCode(std::uint32_t id);
// 1 USA, 2 Europe, 0 otherwise.
std::uint32_t breederRegionGroup(std::uint32_t id);
const char* breederManagerSexName(std::uint32_t id);
// Picture of the farm by size class and the shifted season.
std::uint32_t farmPicture(std::uint32_t id);
// The first owner whose linked farm is this farm; 50 when none is.
std::uint32_t farmOwner(std::uint32_t id);
// The horses of 関東 and 関西 resting at the farm; returns their count (out: count + 1 ids).
std::uint32_t findHorsesRestingAtFarm(std::uint32_t id, std::uint16_t* out);
// The number of farms of the group with more prize money than this one (0 for the leader);
// group 0 Japan, 1 USA, 2 Europe, 3 USA and Europe, any other all farms.
std::uint32_t breederPrizeRank(std::uint32_t id, std::uint32_t group);

inline void setBreederPrizeMoney(std::uint32_t id, std::uint32_t v) { breeder_columns::PrizeMoney::set(id, v); }
inline std::uint32_t addBreederPrizeMoney(std::uint32_t id, std::uint32_t n) { return breeder_columns::PrizeMoney::add(id, n); }
inline void setBreederRating(std::uint32_t id, std::uint32_t v) { breeder_columns::Rating::set(id, v); }
inline std::uint32_t addBreederRating(std::uint32_t id, std::uint32_t n) { return breeder_columns::Rating::add(id, n); }
inline std::uint32_t subtractBreederRating(std::uint32_t id, std::uint32_t n) { return breeder_columns::Rating::subtract(id, n); }
inline void setBreederRegion(std::uint32_t id, std::uint32_t v) { breeder_columns::Region::set(id, v); }
inline void setBreederSizeClass(std::uint32_t id, std::uint32_t v) { breeder_columns::SizeClass::set(id, v); }
inline void setBreederKind(std::uint32_t id, std::uint32_t v) { breeder_columns::Kind::set(id, v); }

// Name texts, each getter with its own ring of three buffers.
const char* breederManagerFamilyName(std::uint32_t id);
const char* breederManagerGivenName(std::uint32_t id);
const char* breederManagerName(std::uint32_t id);
// The farm's name with the suffix of its kind: form 0 full width, 1 half width, 2 short,
// 3 no suffix; a form above 3 reads as 1.
const char* breederNameInForm(std::uint32_t id, std::uint32_t form);
inline const char* breederName(std::uint32_t id) { return breederNameInForm(id, 0); }
inline const char* breederNameHalfWidth(std::uint32_t id) { return breederNameInForm(id, 1); }
inline const char* breederShortName(std::uint32_t id) { return breederNameInForm(id, 2); }

}  // namespace qv
