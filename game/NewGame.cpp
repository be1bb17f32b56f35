#include "game/NewGame.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/DataFile.h"
#include "engine/FatalError.h"
#include "engine/GlobalBlocks.h"
#include "game/PlayerProfile.h"
#include "game/world/GameState.h"
#include "honours/world/Chronicle.h"
#include "honours/world/HallOfFame.h"
#include "honours/world/Memorial.h"
#include "programme/world/NationalRecords.h"
#include "programme/world/RaceRights.h"
#include "programme/world/RaceTableFile.h"
#include "programme/world/RaceTables.h"
#include "world/AbroadHorses.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/ExtraJockeys.h"
#include "world/FoalSlots.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/OceaniaHorses.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/PublicHorses.h"
#include "world/Sires.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Each master file is read through its table's checked loader, the one the tests use; the
// start-up makes the same check of its records (none: its size alone).
struct MasterFile {
    const char* name;
    bool (*load)(const char* name);
    std::uint32_t size;
    TableImageCheck check;
};

// clang-format off
const MasterFile kHorseFiles[] = {
    {"BHORSE.QVL", loadBaseHorseFile, BaseHorseTable::blockSize, areBaseHorsesUsable},
    {"HORSE.QVL", loadHorseFile, HorseTable::blockSize, areHorsesUsable},
    {"AHORSE.QVL", loadAbroadHorseFile, AbroadHorseTable::blockSize, nullptr},
    {"OHORSE.QVL", loadOceaniaHorseFile, OceaniaHorseTable::blockSize, nullptr},
    {"PHORSE.QVL", loadPublicHorseFile, PublicHorseTable::blockSize, nullptr},
    {"SIRE.QVL", loadSireFile, SireTable::blockSize, nullptr},
    {"MARE.QVL", loadMareFile, MareTable::blockSize, areMaresUsable},
    {"PONY.QVL", loadPonyFile, PonyTable::blockSize, nullptr},
    {"ANCESTOR.QVL", loadAncestorFile, AncestorTable::blockSize, nullptr},
    {"BLDATA.QVL", loadBloodLineFile, BloodLineTable::blockSize, nullptr},
};

const MasterFile kPeopleFiles[] = {
    {"JCDATA.QVL", loadJockeyFile, JockeyTable::blockSize, nullptr},
    {"EJCDATA.QVL", loadExtraJockeyFile, ExtraJockeyTable::blockSize, nullptr},
    {"OWDATA.QVL", loadOwnerFile, OwnerTable::blockSize, areOwnersUsable},
    {"TRDATA.QVL", loadTrainerFile, TrainerTable::blockSize, nullptr},
    {"BRDATA.QVL", loadBreederFile, BreederTable::blockSize, nullptr},
    {"FRDATA.QVL", loadFriendFile, kFriendMemSize, areFriendsUsable},
};
// clang-format on

// The tables a new game reads again besides the master files, all saved with a game.
const DataFileCheck kNewGameTables[] = {
    {kNationalRecordFileName, kJapanRecordDataMemSize, nullptr},
    {kResultHistoryFileName, kResultMemSize, nullptr},
    {kClassicWinnerFileName, kThreeAgeWinHorseMemSize, nullptr},
};

// No data file comes near this; a larger one is damaged, not something to read.
constexpr std::int64_t kLargestDataFile = 16 * 1024 * 1024;

// What is wrong with a data file, if anything. A file of zeros alone holds no world (the blocks
// of a file never written), whatever its table's check would pass.
std::optional<FileFault> dataFileFault(const DataFileCheck& data) {
    DataFile file;
    if (!file.openFileForRead(data.name)) return FileFault::Missing;
    const std::int64_t size = file.dataFileSize();
    const bool sized = data.size != 0 ? size == static_cast<std::int64_t>(data.size) : size > 0;
    if (!sized || size > kLargestDataFile) return FileFault::WrongSize;
    const auto bytes = static_cast<std::uint32_t>(size);
    std::vector<std::uint8_t> image(bytes);
    if (file.readDataFile(image.data(), bytes) != bytes) return FileFault::Unreadable;
    const bool zeros = std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0; });
    if (zeros || (data.check != nullptr && !data.check(image.data()))) return FileFault::Damaged;
    return std::nullopt;
}

// The group's files in order, each whole into its block. The loaders refuse a file of any
// other size than its block, or whose records the game cannot use, whole; such a file is
// damaged, and one that cannot be opened any more (the start-up saw it) is missing or
// unreadable: either ends the game with the fatal file message rather than run a world made
// of it or of the game played before.
template <std::size_t N>
void loadMasterGroup(const MasterFile (&group)[N]) {
    for (const MasterFile& master : group) {
        if (!master.load(master.name)) fatalFileError(master.name, refusedFileFault(master.name, master.size));
    }
}

}  // namespace

void loadMasterHorseFiles() {
    loadMasterGroup(kHorseFiles);
    clearBloodRuleRates();
}

void loadMasterPeopleFiles() { loadMasterGroup(kPeopleFiles); }

void checkDataFile(const DataFileCheck& data) {
    if (const std::optional<FileFault> fault = dataFileFault(data)) fatalFileError(data.name, *fault);
}

void checkMasterFiles() {
    using Group = std::span<const MasterFile>;
    for (const Group group : {Group(kHorseFiles), Group(kPeopleFiles)}) {
        for (const MasterFile& master : group) checkDataFile({master.name, master.size, master.check});
    }
    for (const DataFileCheck& table : kNewGameTables) checkDataFile(table);
}

void resetWorld() {
    loadMasterHorseFiles();
    for (std::uint32_t id = 0; id < kHorseIdCount; ++id) {
        if (isHorseAtStud(id) == 0 && isMainOrAbroadHorseId(id)) resetHorseGrowthAdjustment(id);
    }
    loadMasterPeopleFiles();
    clearPlayerCrownNames();
    clearClubCrownNames();
    hideClubName();
    // The records, the result history and the classic winners afresh: all are saved with a
    // game, so a game played before must not leave its own behind. One that cannot be read, or
    // of another size, ends the game as a master file does.
    if (loadNationalRecords() != TableLoad::Loaded) fatalFileError(kNationalRecordFileName, FileFault::WrongSize);
    clearAllMemorialRecords();
    const char* failed = nullptr;
    if (!loadNewGameRaceTables(&failed)) fatalFileError(failed, FileFault::WrongSize);
    newGameState();
    newGameInitPlayer();
    clearUserHorseNames();
    resetAllOwnHorseSlots();
    resetAllOwnFoalSlots();
    clearAllRaceRights();
    clearEventDoneSet();
    clearEntryTopicSet();
    clearChronicle();
    clearNewYearHonour();
    // The hall of fame is saved with a game as well; a new game starts it empty instead of
    // keeping the horses of the game played before (whose ids now name other horses).
    initHallOfFame();
}

int startNewGame() {
    resetWorld();
    askPlayerProfile();
    return 1;
}

}  // namespace qv
