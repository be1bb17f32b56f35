#include "game/NewGame.h"

#include <cstdint>

#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "game/PlayerProfile.h"
#include "game/world/GameState.h"
#include "honours/world/Chronicle.h"
#include "honours/world/HallOfFame.h"
#include "honours/world/Memorial.h"
#include "programme/NationalRecords.h"
#include "programme/RaceRights.h"
#include "programme/RaceTables.h"
#include "world/BloodLines.h"
#include "world/FoalSlots.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"

namespace qv {

namespace {

struct MasterFile {
    const char* name;
    MemoryBlock* block;
};

const MasterFile kHorseFiles[] = {
    {"BHORSE.QVL", &BaseHorseMem}, {"HORSE.QVL", &HorseMem},       {"AHORSE.QVL", &AbroadHorseMem},
    {"OHORSE.QVL", &OceaniaHorseMem}, {"PHORSE.QVL", &PublicHorseMem}, {"SIRE.QVL", &SireMem},
    {"MARE.QVL", &MareMem},        {"PONY.QVL", &PonyMem},         {"ANCESTOR.QVL", &AncestorMem},
    {"BLDATA.QVL", &BloodMem},
};

const MasterFile kPeopleFiles[] = {
    {"JCDATA.QVL", &JockeyMem}, {"EJCDATA.QVL", &ExtraJockeyMem}, {"OWDATA.QVL", &OwnerMem},
    {"TRDATA.QVL", &TrainerMem}, {"BRDATA.QVL", &BreederMem},    {"FRDATA.QVL", &FriendMem},
};

// The block's full size asked from the file, into the block's first byte; false when the file
// does not open.
bool readMasterFile(const MasterFile& master) {
    DataFile file;
    if (!file.openFileForRead(master.name)) return false;
    if (master.block->isAllocated()) file.readDataFile(master.block->data(), master.block->size());
    file.closeDataFile();
    return true;
}

}  // namespace

void loadMasterHorseFiles() {
    for (const MasterFile& master : kHorseFiles) {
        if (!readMasterFile(master)) return;
    }
    // Reached only when BLDATA.QVL, the last of the group, was read.
    clearBloodRuleRates();
}

void loadMasterPeopleFiles() {
    for (const MasterFile& master : kPeopleFiles) {
        if (!readMasterFile(master)) return;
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
    loadNationalRecords();
    clearMemorialHall();
    // The result history, and the classic winners of the tables afresh: both are saved with a
    // game, so a game played before must not leave its own behind.
    loadNewGameRaceTables();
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
    clearHallOfFame();
}

int startNewGame() {
    resetWorld();
    askPlayerProfile();
    return 1;
}

}  // namespace qv
