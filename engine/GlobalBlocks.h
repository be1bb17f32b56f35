// The game's 50 global memory blocks: every table of the racing world and the scratch areas
// the screens, sorts, picture caches and popups share. They are defined here in one place,
// in this order; the start-up allocates them (the fixed ones by looping over
// fixedSizeBlocks) and the shutdown frees them all with freeAllMemoryBlocks.
//
// Variables keep the blocks' tags as names, except the two tags that start with a digit
// (3AgeGradeMem, 3AgeWinHorseMem); the three untagged blocks are allocated lazily by the code
// that reads their file.
#pragma once

#include <array>
#include <cstdint>

#include "engine/MemoryBlock.h"

namespace qv {

extern MemoryBlock FontMem;
extern MemoryBlock TempMem;
extern MemoryBlock WindowMem;
extern MemoryBlock GraphMem;
extern MemoryBlock AnimeMem;
extern MemoryBlock PackMem;
extern MemoryBlock SortMem;
// size of HRNAME.QVL - (4 * N + 2), N = the 16-bit name count at its start
extern MemoryBlock HorseNameMem;
extern MemoryBlock HorseNameOffsetMem;  // 4 * N + 4
// untagged; 2 * N + 992 bytes, allocated on first use by the horse-name code
extern MemoryBlock horseNameAttributeBlock;
extern MemoryBlock UserHorseNameMem;
extern MemoryBlock BaseHorseMem;
extern MemoryBlock HorseMem;
extern MemoryBlock AbroadHorseMem;
extern MemoryBlock PublicHorseMem;
extern MemoryBlock OceaniaHorseMem;
extern MemoryBlock SireMem;
extern MemoryBlock MareMem;
extern MemoryBlock PonyMem;
extern MemoryBlock AncestorMem;
extern MemoryBlock BloodMem;
extern MemoryBlock BloodRuleRateMem;
extern MemoryBlock UserHorseMem;
extern MemoryBlock UserPonyMem;
extern MemoryBlock RaceRightMem;
extern MemoryBlock CommendationMem;
extern MemoryBlock MemoraiHorseMem;
extern MemoryBlock HumanNameMem;  // 6 * (M + 1), M = the 16-bit count at the start of HUNAME.QVL
extern MemoryBlock JockeyMem;
extern MemoryBlock ExtraJockeyMem;
extern MemoryBlock TrainerMem;
extern MemoryBlock BreederMem;
extern MemoryBlock OwnerMem;
extern MemoryBlock SecretaryMem;
extern MemoryBlock FriendMem;
extern MemoryBlock RaceDataMem;
extern MemoryBlock RaceNameOffs;
// untagged; size stored at the start of RCNAME.QVL - 5,852, allocated by loadRaceNames
extern MemoryBlock raceNameTextBlock;
extern MemoryBlock RaceOpen;
extern MemoryBlock RacePriority;
extern MemoryBlock ResultMem;
extern MemoryBlock ThreeAgeGradeMem;  // tag "3AgeGradeMem"
extern MemoryBlock ThreeAgeWinHorseMem;  // tag "3AgeWinHorseMem"
extern MemoryBlock RacePlanMem;
extern MemoryBlock RaceEntryMem;
extern MemoryBlock RaceTrackMem;
// untagged; size stored at the start of RcTkName.qvl - 126, allocated by loadTrackNames
extern MemoryBlock trackNameTextBlock;
extern MemoryBlock RaceTrackNameOffsMem;
extern MemoryBlock JapanRecordDataMem;
extern MemoryBlock ChronologicalDataMem;

// Sizes of the blocks whose size does not depend on a file.
inline constexpr std::uint32_t kFontMemSize = 1'120;
inline constexpr std::uint32_t kTempMemSize = 2'560'000;
inline constexpr std::uint32_t kWindowMemSize = 5'324'800;
inline constexpr std::uint32_t kGraphMemSize = 2'465'792;
inline constexpr std::uint32_t kAnimeMemSize = 60'800;
inline constexpr std::uint32_t kPackMemSize = 65'536;
inline constexpr std::uint32_t kSortMemSize = 15'364;
inline constexpr std::uint32_t kUserHorseNameMemSize = 8'316;
inline constexpr std::uint32_t kBaseHorseMemSize = 89'670;
inline constexpr std::uint32_t kHorseMemSize = 72'030;
inline constexpr std::uint32_t kAbroadHorseMemSize = 31'224;
inline constexpr std::uint32_t kPublicHorseMemSize = 3'014;
inline constexpr std::uint32_t kOceaniaHorseMemSize = 80;
inline constexpr std::uint32_t kSireMemSize = 10'108;
inline constexpr std::uint32_t kMareMemSize = 29'604;
inline constexpr std::uint32_t kPonyMemSize = 23'010;
inline constexpr std::uint32_t kAncestorMemSize = 256'010;
inline constexpr std::uint32_t kBloodMemSize = 1'792;
inline constexpr std::uint32_t kBloodRuleRateMemSize = 768;
inline constexpr std::uint32_t kUserHorseMemSize = 4'402;
inline constexpr std::uint32_t kUserPonyMemSize = 3'526;
inline constexpr std::uint32_t kRaceRightMemSize = 74;
inline constexpr std::uint32_t kCommendationMemSize = 78;
inline constexpr std::uint32_t kMemoraiHorseMemSize = 85'120;
inline constexpr std::uint32_t kJockeyMemSize = 3'744;
inline constexpr std::uint32_t kExtraJockeyMemSize = 2'750;
inline constexpr std::uint32_t kTrainerMemSize = 2'184;
inline constexpr std::uint32_t kBreederMemSize = 816;
inline constexpr std::uint32_t kOwnerMemSize = 1'530;
inline constexpr std::uint32_t kSecretaryMemSize = 12;
inline constexpr std::uint32_t kFriendMemSize = 24;
inline constexpr std::uint32_t kRaceDataMemSize = 12'504;
inline constexpr std::uint32_t kRaceNameOffsSize = 5'848;
inline constexpr std::uint32_t kRaceOpenSize = 6'888;
inline constexpr std::uint32_t kRacePrioritySize = 2'732;
inline constexpr std::uint32_t kResultMemSize = 2'487'840;
inline constexpr std::uint32_t kThreeAgeGradeMemSize = 150;
inline constexpr std::uint32_t kThreeAgeWinHorseMemSize = 250;
inline constexpr std::uint32_t kRacePlanMemSize = 1'246;
inline constexpr std::uint32_t kRaceEntryMemSize = 3'456;
inline constexpr std::uint32_t kRaceTrackMemSize = 620;
inline constexpr std::uint32_t kRaceTrackNameOffsMemSize = 122;
inline constexpr std::uint32_t kJapanRecordDataMemSize = 4'416;
inline constexpr std::uint32_t kChronologicalDataMemSize = 64'004;

struct GlobalBlockInfo {
    const char* tag;  // the name the start-up's fatal message shows; "" when untagged
    MemoryBlock* block;
    std::uint32_t size;  // 0 for the blocks sized from a file
};

inline constexpr int kGlobalBlockCount = 50;
inline constexpr int kFixedSizeBlockCount = 44;

// Every global block, in the order of definition.
extern const std::array<GlobalBlockInfo, kGlobalBlockCount> globalBlocks;
// The blocks the start-up allocates with a fixed size, in the same order.
extern const std::array<GlobalBlockInfo, kFixedSizeBlockCount> fixedSizeBlocks;

// Frees every global block (shutdown and the fatal start-up paths).
void freeAllMemoryBlocks();

}  // namespace qv
