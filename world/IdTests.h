// The id spaces every subsystem shares: counts, none values and validity tests. Each test
// looks at the low 16 bits of its argument only. A table's own RecordTable::isValid answers
// the same as its test here; these stand alone so that any code can check an id without the
// table's module.
#pragma once

#include <cstdint>

#include "world/RecordTable.h"

namespace qv {

inline constexpr std::uint32_t kHorseIdCount = 3840;
inline constexpr std::uint32_t kNoHorse = 0x0F00;
inline constexpr std::uint32_t kMainHorseCount = 2400;
inline constexpr std::uint32_t kAbroadHorseCount = 1300;
inline constexpr std::uint32_t kOceaniaHorseCount = 4;
inline constexpr std::uint32_t kPublicHorseCount = 136;
inline constexpr std::uint32_t kBaseHorseCount = 8966;
inline constexpr std::uint32_t kNoBaseHorse = 8966;
inline constexpr std::uint32_t kSireCount = 360;
inline constexpr std::uint32_t kNoSire = 360;
inline constexpr std::uint32_t kMareCount = 2466;
inline constexpr std::uint32_t kNoMare = 2466;
inline constexpr std::uint32_t kPonyCount = 2300;
inline constexpr std::uint32_t kNoPony = 2300;
inline constexpr std::uint32_t kJockeyCount = 240;
inline constexpr std::uint32_t kNoJockey = 240;
inline constexpr std::uint32_t kFirstExtraJockey = 116;
inline constexpr std::uint32_t kExtraJockeyCount = 124;
inline constexpr std::uint32_t kTrainerCount = 90;
inline constexpr std::uint32_t kNoTrainer = 90;
inline constexpr std::uint32_t kOwnerCount = 50;
inline constexpr std::uint32_t kNoOwner = 50;
inline constexpr std::uint32_t kBreederCount = 50;
inline constexpr std::uint32_t kNoBreeder = 50;
inline constexpr std::uint32_t kFriendCount = 4;

constexpr bool isValidHorseId(std::uint32_t id) { return idBits(id) < kHorseIdCount; }
constexpr bool isMainHorseId(std::uint32_t id) { return idBits(id) < kMainHorseCount; }
constexpr bool isValidBaseHorse(std::uint32_t index) { return idBits(index) < kBaseHorseCount; }
// A base index stored in a record may be the none value too.
constexpr bool isBaseHorseRef(std::uint32_t index) { return idBits(index) <= kNoBaseHorse; }
constexpr bool isAbroadHorseIndex(std::uint32_t index) { return idBits(index) < kAbroadHorseCount; }
constexpr bool isOceaniaHorseIndex(std::uint32_t index) { return idBits(index) < kOceaniaHorseCount; }
constexpr bool isPublicHorseIndex(std::uint32_t index) { return idBits(index) < kPublicHorseCount; }
constexpr bool isValidSireId(std::uint32_t id) { return idBits(id) < kSireCount; }
constexpr bool isValidPonyId(std::uint32_t id) { return idBits(id) < kPonyCount; }
constexpr bool isValidJockeyId(std::uint32_t id) { return idBits(id) < kJockeyCount; }
// Jockey fields of the horse tables may hold the none value.
constexpr bool isJockeyIdOrNone(std::uint32_t id) { return idBits(id) <= kNoJockey; }
constexpr bool isExtraJockeyIndex(std::uint32_t index) { return idBits(index) < kExtraJockeyCount; }
constexpr bool isValidTrainerId(std::uint32_t id) { return idBits(id) < kTrainerCount; }
constexpr bool isValidOwnerId(std::uint32_t id) { return idBits(id) < kOwnerCount; }
constexpr bool isValidBreederId(std::uint32_t id) { return idBits(id) < kBreederCount; }
constexpr bool isFriendIndex(std::uint32_t index) { return idBits(index) < kFriendCount; }

}  // namespace qv
