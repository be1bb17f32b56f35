// The master files of the world come from files on disk: any bytes given as one of them
// (BHORSE.QVL to FRDATA.QVL, the first byte chooses which) must load whole, as the block
// byte for byte, or be refused with the block untouched; the base horses, horses, broodmares,
// owners and friends are read through their loaders' checks, a loaded owner table keeps to what
// the loader checks (owners taking part wear colours and patterns the pattern tables index, each
// his own), and so do loaded friends (named by words of HUNAME.QVL, here one of 2,048 words,
// with faces below 408); the owners' and friends' names and pictures read without a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/DataFile.h"
#include "world/AbroadHorses.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/ExtraJockeys.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/HumanNames.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/OceaniaHorses.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/PublicHorses.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace {

struct MasterTable {
    bool (*load)(qv::DataFile& file);
    qv::MemoryBlock* block;
    std::uint32_t size;
};

// Each file as a new game reads it: through its table's loader.
template <class Table>
MasterTable masterTable() {
    return {[](qv::DataFile& file) { return qv::loadTableFrom<Table>(file); }, &Table::block(), Table::blockSize};
}

const MasterTable kMasterTables[] = {
    {qv::loadBaseHorseFileFrom, &qv::BaseHorseMem, qv::BaseHorseTable::blockSize},
    {qv::loadHorseFileFrom, &qv::HorseMem, qv::HorseTable::blockSize},
    masterTable<qv::AbroadHorseTable>(),
    masterTable<qv::OceaniaHorseTable>(),
    masterTable<qv::PublicHorseTable>(),
    masterTable<qv::SireTable>(),
    {qv::loadMareFileFrom, &qv::MareMem, qv::MareTable::blockSize},
    masterTable<qv::PonyTable>(),
    masterTable<qv::AncestorTable>(),
    masterTable<qv::BloodLineTable>(),
    masterTable<qv::JockeyTable>(),
    masterTable<qv::ExtraJockeyTable>(),
    {qv::loadOwnerFileFrom, &qv::OwnerMem, qv::OwnerTable::blockSize},
    masterTable<qv::TrainerTable>(),
    masterTable<qv::BreederTable>(),
    {qv::loadFriendFileFrom, &qv::FriendMem, qv::kFriendMemSize},
};

void readTheOwners() {
    for (std::uint32_t owner = 0; owner <= qv::kOwnerCount; ++owner) {
        (void)qv::ownerPersonName(owner);
        (void)qv::ownerCompanyName(owner);
        (void)qv::ownerCrownName(owner, 0);
        (void)qv::ownerPattern1Picture(owner);
        (void)qv::ownerPattern2Picture(owner);
        (void)qv::ownerFameRank(owner);
        const bool computer = owner != qv::kPlayerOwnerId && owner != qv::kClubOwnerId && owner < qv::kOwnerCount;
        if (computer && qv::isActiveOwner(owner) && (qv::ownerPattern1(owner) > 17 || qv::ownerColour4(owner) > 12)) {
            __builtin_trap();
        }
    }
}

// The words of HUNAME.QVL while the friends are read (the kit's holds some 1,400).
constexpr std::uint32_t kFuzzNameWords = 2048;

void readTheFriends() {
    for (std::uint32_t i = 0; i <= qv::kFriendCount; ++i) {
        (void)qv::friendName(i);
        (void)qv::friendFamilyName(i);
        const bool loaded = i < qv::kFriendCount;
        if (loaded && (qv::friendFamilyNameId(i) >= kFuzzNameWords || qv::friendGivenNameId(i) >= kFuzzNameWords ||
                       qv::friendFaceId(i).number() >= qv::kFacelessFrom)) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const MasterTable& table = kMasterTables[data[0] % std::size(kMasterTables)];
    qv::DataFile file;
    if (!file.openMemory(std::span<const std::uint8_t>(data + 1, size - 1))) return 0;
    // The blocks are there as the start-up leaves them.
    if (!table.block->isAllocated() && table.block->allocate(table.size) != 1) return 0;
    const std::vector<std::uint8_t> before(table.block->data(), table.block->data() + table.size);
    const bool friends = table.block == &qv::FriendMem;
    if (friends) qv::setHumanNameCount(kFuzzNameWords);
    const bool loaded = table.load(file);
    if (loaded) {
        if (size - 1 != table.size || std::memcmp(table.block->data(), data + 1, table.size) != 0) __builtin_trap();
    } else if (std::memcmp(table.block->data(), before.data(), table.size) != 0) {
        __builtin_trap();
    }
    if (table.block == &qv::OwnerMem) readTheOwners();
    if (friends && loaded) readTheFriends();
    if (friends) qv::setHumanNameCount(0);
    return 0;
}
