/*
 * Defines the global memory blocks and two constant tables over them, one listing every block and
 * one holding just those with a size known at compile time. The second table is computed from the
 * first during compilation, so a block is described in a single place. Both tables hold pointers
 * to the same block objects, so allocating through one is visible through the other and through
 * the named variable. Nothing is allocated here; the only run-time work is the final loop that
 * frees the blocks.
 */
#include "engine/GlobalBlocks.h"

namespace qv {

// Defined in the order of the table so that they are constructed in that order.
MemoryBlock FontMem;
MemoryBlock TempMem;
MemoryBlock WindowMem;
MemoryBlock GraphMem;
MemoryBlock AnimeMem;
MemoryBlock PackMem;
MemoryBlock SortMem;
MemoryBlock HorseNameMem;
MemoryBlock HorseNameOffsetMem;
// This block has an empty tag and size 0 in the table, so it is left out of fixedSizeBlocks but
// still freed with the others.
MemoryBlock horseNameAttributeBlock;
MemoryBlock UserHorseNameMem;
MemoryBlock BaseHorseMem;
MemoryBlock HorseMem;
MemoryBlock AbroadHorseMem;
MemoryBlock PublicHorseMem;
MemoryBlock OceaniaHorseMem;
MemoryBlock SireMem;
MemoryBlock MareMem;
MemoryBlock PonyMem;
MemoryBlock AncestorMem;
MemoryBlock BloodMem;
MemoryBlock BloodRuleRateMem;
MemoryBlock UserHorseMem;
MemoryBlock UserPonyMem;
MemoryBlock RaceRightMem;
MemoryBlock CommendationMem;
MemoryBlock MemoraiHorseMem;
// Having a tag does not imply a fixed size: this block is named in the table, yet its size there
// is 0 because it depends on a file.
MemoryBlock HumanNameMem;
MemoryBlock JockeyMem;
MemoryBlock ExtraJockeyMem;
MemoryBlock TrainerMem;
MemoryBlock BreederMem;
MemoryBlock OwnerMem;
MemoryBlock SecretaryMem;
MemoryBlock FriendMem;
MemoryBlock RaceDataMem;
MemoryBlock RaceNameOffs;
MemoryBlock raceNameTextBlock;
MemoryBlock RaceOpen;
MemoryBlock RacePriority;
MemoryBlock ResultMem;
// A C++ name cannot start with a digit, so the variable differs from its tag "3AgeGradeMem" in the
// table.
MemoryBlock ThreeAgeGradeMem;
MemoryBlock ThreeAgeWinHorseMem;
MemoryBlock RacePlanMem;
MemoryBlock RaceEntryMem;
MemoryBlock RaceTrackMem;
MemoryBlock trackNameTextBlock;
MemoryBlock RaceTrackNameOffsMem;
MemoryBlock JapanRecordDataMem;
MemoryBlock ChronologicalDataMem;

// The entries must follow the definitions above, one for each block, since a block missing here
// would be skipped by freeAllMemoryBlocks. The extern declaration in the header gives this
// constant external linkage; a constexpr variable would otherwise be private to its source file.
// Only addresses of the blocks are stored, so the table is ready before their constructors run.
constexpr std::array<GlobalBlockInfo, kGlobalBlockCount> globalBlocks = {{
    {"FontMem", &FontMem, kFontMemSize},
    {"TempMem", &TempMem, kTempMemSize},
    {"WindowMem", &WindowMem, kWindowMemSize},
    {"GraphMem", &GraphMem, kGraphMemSize},
    {"AnimeMem", &AnimeMem, kAnimeMemSize},
    {"PackMem", &PackMem, kPackMemSize},
    {"SortMem", &SortMem, kSortMemSize},
    {"HorseNameMem", &HorseNameMem, 0},
    {"HorseNameOffsetMem", &HorseNameOffsetMem, 0},
    {"", &horseNameAttributeBlock, 0},
    {"UserHorseNameMem", &UserHorseNameMem, kUserHorseNameMemSize},
    {"BaseHorseMem", &BaseHorseMem, kBaseHorseMemSize},
    {"HorseMem", &HorseMem, kHorseMemSize},
    {"AbroadHorseMem", &AbroadHorseMem, kAbroadHorseMemSize},
    {"PublicHorseMem", &PublicHorseMem, kPublicHorseMemSize},
    {"OceaniaHorseMem", &OceaniaHorseMem, kOceaniaHorseMemSize},
    {"SireMem", &SireMem, kSireMemSize},
    {"MareMem", &MareMem, kMareMemSize},
    {"PonyMem", &PonyMem, kPonyMemSize},
    {"AncestorMem", &AncestorMem, kAncestorMemSize},
    {"BloodMem", &BloodMem, kBloodMemSize},
    {"BloodRuleRateMem", &BloodRuleRateMem, kBloodRuleRateMemSize},
    {"UserHorseMem", &UserHorseMem, kUserHorseMemSize},
    {"UserPonyMem", &UserPonyMem, kUserPonyMemSize},
    {"RaceRightMem", &RaceRightMem, kRaceRightMemSize},
    {"CommendationMem", &CommendationMem, kCommendationMemSize},
    {"MemoraiHorseMem", &MemoraiHorseMem, kMemoraiHorseMemSize},
    {"HumanNameMem", &HumanNameMem, 0},
    {"JockeyMem", &JockeyMem, kJockeyMemSize},
    {"ExtraJockeyMem", &ExtraJockeyMem, kExtraJockeyMemSize},
    {"TrainerMem", &TrainerMem, kTrainerMemSize},
    {"BreederMem", &BreederMem, kBreederMemSize},
    {"OwnerMem", &OwnerMem, kOwnerMemSize},
    {"SecretaryMem", &SecretaryMem, kSecretaryMemSize},
    {"FriendMem", &FriendMem, kFriendMemSize},
    {"RaceDataMem", &RaceDataMem, kRaceDataMemSize},
    {"RaceNameOffs", &RaceNameOffs, kRaceNameOffsSize},
    {"", &raceNameTextBlock, 0},
    {"RaceOpen", &RaceOpen, kRaceOpenSize},
    {"RacePriority", &RacePriority, kRacePrioritySize},
    {"ResultMem", &ResultMem, kResultMemSize},
    {"3AgeGradeMem", &ThreeAgeGradeMem, kThreeAgeGradeMemSize},
    {"3AgeWinHorseMem", &ThreeAgeWinHorseMem, kThreeAgeWinHorseMemSize},
    {"RacePlanMem", &RacePlanMem, kRacePlanMemSize},
    {"RaceEntryMem", &RaceEntryMem, kRaceEntryMemSize},
    {"RaceTrackMem", &RaceTrackMem, kRaceTrackMemSize},
    {"", &trackNameTextBlock, 0},
    {"RaceTrackNameOffsMem", &RaceTrackNameOffsMem, kRaceTrackNameOffsMemSize},
    {"JapanRecordDataMem", &JapanRecordDataMem, kJapanRecordDataMemSize},
    {"ChronologicalDataMem", &ChronologicalDataMem, kChronologicalDataMemSize},
}};

namespace {

// The blocks the start-up allocates with their fixed size: every one whose size is known here.
constexpr std::array<GlobalBlockInfo, kFixedSizeBlockCount> fixedSizeBlocksOf(
    const std::array<GlobalBlockInfo, kGlobalBlockCount>& all) {
    // Slots start out with null pointers and size 0. If fewer blocks than kFixedSizeBlockCount had
    // a size, the last slots would stay that way and a loop over the table would meet a null
    // block, so the constant must change along with the table.
    std::array<GlobalBlockInfo, kFixedSizeBlockCount> fixed{};
    std::size_t count = 0;
    for (const GlobalBlockInfo& info : all) {
        // Order is kept while gaps close up: the first seven entries fill slots 0 to 6, the next
        // three have size 0, and UserHorseNameMem, entry 10 of the full table, lands in slot 7.
        if (info.size != 0) fixed[count++] = info;
    }
    return fixed;
}

}  // namespace

// Evaluated by the compiler, which rejects an index past the end, so one sized block more than
// kFixedSizeBlockCount stops the build.
constexpr std::array<GlobalBlockInfo, kFixedSizeBlockCount> fixedSizeBlocks = fixedSizeBlocksOf(globalBlocks);

void freeAllMemoryBlocks() {
    // Walks the full table, not fixedSizeBlocks, so that the six blocks sized from files are freed
    // too. There is no test for whether a block was ever allocated, so free() is also called on
    // blocks a failed start-up did not reach.
    for (const GlobalBlockInfo& info : globalBlocks) info.block->free();
}

}  // namespace qv
