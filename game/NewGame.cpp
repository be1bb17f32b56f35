#include "game/NewGame.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/DataFile.h"
#include "engine/FatalError.h"
#include "game/PlayerProfile.h"
#include "game/world/GameState.h"
#include "honours/world/Chronicle.h"
#include "honours/world/HallOfFame.h"
#include "honours/world/Memorial.h"
#include "programme/world/NationalRecords.h"
#include "programme/world/RaceRights.h"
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
    {"FRDATA.QVL", loadFriendFile, kFriendMemSize, nullptr},
};
// clang-format on

// What is wrong with a master file for a new game, if anything. A file of zeros alone holds no
// world (the blocks of a file never written), whatever its table's check would pass.
std::optional<FileFault> masterFileFault(const MasterFile& master) {
    DataFile file;
    if (!file.openFileForRead(master.name)) return FileFault::Missing;
    if (file.dataFileSize() != static_cast<std::int64_t>(master.size)) return FileFault::WrongSize;
    std::vector<std::uint8_t> image(master.size);
    if (file.readDataFile(image.data(), master.size) != master.size) return FileFault::Unreadable;
    const bool zeros = std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0; });
    if (zeros || (master.check != nullptr && !master.check(image.data()))) return FileFault::Damaged;
    return std::nullopt;
}

bool dataFileOpens(const char* name) {
    DataFile file;
    if (!file.openFileForRead(name)) return false;
    file.closeDataFile();
    return true;
}

// The group's files in order; false when one cannot be opened (it and the later files of the
// group are not read). The loaders refuse a file of any other size than its block, or whose
// records the game cannot use, whole; such a file is damaged: the game ends with the fatal
// file message rather than run a world made of it.
template <std::size_t N>
bool loadMasterGroup(const MasterFile (&group)[N]) {
    for (const MasterFile& master : group) {
        if (master.load(master.name)) continue;
        if (dataFileOpens(master.name)) fatalFileError(master.name, refusedFileFault(master.name, master.size));
        return false;
    }
    return true;
}

}  // namespace

void loadMasterHorseFiles() {
    // BLDATA.QVL, the last of the group, was read.
    if (loadMasterGroup(kHorseFiles)) clearBloodRuleRates();
}

void loadMasterPeopleFiles() { loadMasterGroup(kPeopleFiles); }

void checkMasterFiles() {
    using Group = std::span<const MasterFile>;
    for (const Group group : {Group(kHorseFiles), Group(kPeopleFiles)}) {
        for (const MasterFile& master : group) {
            if (const std::optional<FileFault> fault = masterFileFault(master)) fatalFileError(master.name, *fault);
        }
    }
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
    // The records come with the master files, and one of another size is damaged as they are.
    if (loadNationalRecords() == TableLoad::Refused) fatalFileError(kNationalRecordFileName, FileFault::WrongSize);
    clearAllMemorialRecords();
    // The result history, and the classic winners of the tables afresh: both are saved with a
    // game, so a game played before must not leave its own behind; a damaged one ends the game.
    const char* refused = nullptr;
    if (!loadNewGameRaceTables(&refused)) fatalFileError(refused, FileFault::WrongSize);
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
