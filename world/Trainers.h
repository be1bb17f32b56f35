// Trainers (TrainerMem, the image of TRDATA.QVL): 80 of the two training centres (0-79) and
// 10 abroad (80-89). A horse's region is its trainer's; the trainer also keeps the jockeys his
// stable prefers and decides the picture variant of his horses' race gear.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "engine/NumberedId.h"
#include "world/HumanNames.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

using TrainerTable = RecordTable<TrainerMem, kTrainerCount, 24>;

inline constexpr std::uint32_t kDomesticTrainerCount = 80;
inline constexpr std::uint32_t kMaxTrainerMoney = 99'999'999;
inline constexpr std::uint32_t kMaxPlaceCount = 999;

// TrainerRecord, 24 bytes (also the layout of TRDATA.QVL).
namespace trainer_fields {
using FamilyName = Field16<0>;
using GivenName = Field16<2>;
template <std::size_t I>
using PlaceCount = Field16<4 + 2 * I>;     // wins, seconds, thirds, worse
using Earnings = Field32<12>;
using Face = Field32<16, 0x000003FF>;
using Trust = Field32<16, 0x0001FC00>;
using Skill = Field32<16, 0x000E0000>;
using Specialty = Field32<16, 0x00700000>;
using Region = Field32<16, 0x03800000>;
using RacePolicy = Field32<16, 0x0C000000>;  // 0 普通, 1 遠征好き, 2 裏路線好き
using Sex = Field32<16, 0x10000000>;
using Initial = Field32<16, 0x20000000>;
using RegularJockey0 = Field8<20>;
using RegularJockey1 = Field8<21>;
using StableJockey = Field8<22>;
}  // namespace trainer_fields

namespace trainer_columns {
namespace f = trainer_fields;
using FamilyName = HumanNameColumn<TrainerTable, f::FamilyName>;
using GivenName = HumanNameColumn<TrainerTable, f::GivenName>;
template <std::size_t I>
using PlaceCount = Column<TrainerTable, f::PlaceCount<I>, 0, 0, kMaxPlaceCount>;
using Earnings = Column<TrainerTable, f::Earnings, 0, 0, kMaxTrainerMoney>;
using Face = Column<TrainerTable, f::Face>;
using Trust = Column<TrainerTable, f::Trust, 0, 0, 100>;
using Skill = Column<TrainerTable, f::Skill>;
using Specialty = Column<TrainerTable, f::Specialty>;
using Region = Column<TrainerTable, f::Region>;
using RacePolicy = Column<TrainerTable, f::RacePolicy>;
using Sex = Column<TrainerTable, f::Sex>;
using Initial = Column<TrainerTable, f::Initial>;
using RegularJockey0 = Column<TrainerTable, f::RegularJockey0, kNoJockey, 0, kNoJockey>;
using RegularJockey1 = Column<TrainerTable, f::RegularJockey1, kNoJockey, 0, kNoJockey>;
using StableJockey = Column<TrainerTable, f::StableJockey, kNoJockey, 0, kNoJockey>;
}  // namespace trainer_columns

inline std::uint8_t* trainerRecord(std::uint32_t id) { return TrainerTable::record(id); }
inline bool isDomesticTrainer(std::uint32_t id) { return idBits(id) < kDomesticTrainerCount; }
inline bool isForeignTrainer(std::uint32_t id) {
    return idBits(id) >= kDomesticTrainerCount && idBits(id) < kTrainerCount;
}

// Reads TRDATA.QVL whole into TrainerMem; false (block unchanged) for a missing file or one
// of another size.
bool loadTrainerFile(const char* name = "TRDATA.QVL");

inline std::uint32_t trainerFamilyNameId(std::uint32_t id) { return trainer_columns::FamilyName::get(id); }
inline std::uint32_t trainerGivenNameId(std::uint32_t id) { return trainer_columns::GivenName::get(id); }
// Finishes of his runners this year: i = 0 wins, 1 seconds, 2 thirds, 3 worse; 0 for i > 3.
std::uint32_t trainerPlaceCount(std::uint32_t id, std::uint32_t i);
inline std::uint32_t trainerEarnings(std::uint32_t id) { return trainer_columns::Earnings::get(id); }
inline FaceKey trainerFaceId(std::uint32_t id) { return FaceKey::fromData(trainer_columns::Face::get(id)); }
inline std::uint32_t trainerTrust(std::uint32_t id) { return trainer_columns::Trust::get(id); }
inline std::uint32_t trainerSkill(std::uint32_t id) { return trainer_columns::Skill::get(id); }
inline std::uint32_t trainerSpecialty(std::uint32_t id) { return trainer_columns::Specialty::get(id); }
inline std::uint32_t trainerRegion(std::uint32_t id) { return trainer_columns::Region::get(id); }
inline std::uint32_t trainerRacePolicy(std::uint32_t id) { return trainer_columns::RacePolicy::get(id); }
inline std::uint32_t trainerSex(std::uint32_t id) { return trainer_columns::Sex::get(id); }
inline bool hasTrainerInitial(std::uint32_t id) { return trainer_columns::Initial::get(id) != 0; }
// Regular rider of slot 0 or 1; 240 for another slot or an invalid id.
std::uint32_t trainerRegularJockey(std::uint32_t id, std::uint32_t slot);
inline std::uint32_t trainerStableJockey(std::uint32_t id) { return trainer_columns::StableJockey::get(id); }

std::uint32_t trainerFinishTotal(std::uint32_t id);
// Wins per thousand runs; 0 without runs.
std::uint32_t trainerWinRate(std::uint32_t id);
const char* trainerSpecialtyText(std::uint32_t id);
const char* trainerRegionName(std::uint32_t id);
const char* trainerBaseName(std::uint32_t id);
const char* trainerRacePolicyText(std::uint32_t id);
const char* trainerSexName(std::uint32_t id);

// Picture variant 1-8 of race gear 1-4 that the trainer's horses wear: from his fields for a
// trainer of the training centres, drawn anew at every call for any other id.
std::uint32_t trainerGear1Variant(std::uint32_t id);
std::uint32_t trainerGear2Variant(std::uint32_t id);
std::uint32_t trainerGear3Variant(std::uint32_t id);
std::uint32_t trainerGear4Variant(std::uint32_t id);

void setTrainerPlaceCount(std::uint32_t id, std::uint32_t i, std::uint32_t v);
// Adds one finish of place i (0-3), capped at 999; returns the new count, 0 when refused.
std::uint32_t addTrainerPlaceCount(std::uint32_t id, std::uint32_t i);
inline void setTrainerEarnings(std::uint32_t id, std::uint32_t v) { trainer_columns::Earnings::set(id, v); }
inline std::uint32_t addTrainerEarnings(std::uint32_t id, std::uint32_t n) { return trainer_columns::Earnings::add(id, n); }
inline void setTrainerTrust(std::uint32_t id, std::uint32_t v) { trainer_columns::Trust::set(id, v); }
inline std::uint32_t addTrainerTrust(std::uint32_t id, std::uint32_t n) { return trainer_columns::Trust::add(id, n); }
void setTrainerRegularJockey(std::uint32_t id, std::uint32_t slot, std::uint32_t jockey);
inline void setTrainerStableJockey(std::uint32_t id, std::uint32_t jockey) { trainer_columns::StableJockey::set(id, jockey); }

// Name texts, each getter with its own ring of three buffers.
const char* trainerFamilyName(std::uint32_t id);
const char* trainerGivenName(std::uint32_t id);
const char* trainerFullName(std::uint32_t id);
// The family name, with the first character of the given name when the initial flag is set.
const char* trainerShortName(std::uint32_t id);

}  // namespace qv
