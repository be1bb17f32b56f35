// Save files are outside input. The bytes here damage a sound save of an empty world: the first
// byte may cut one part short (bits 0-1 the part, 3 none; the next three bytes its new size),
// then every record of [part, offset as three bytes, length, bytes] overwrites bytes of a part.
// The damaged save goes through the load's own steps: the parts' headers and sizes, then, once
// in place, the validity tests; a save that passes them is played over (its texts, rows, the
// chains of its horses' results, the finders) and must read inside its tables and end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "game/SaveFile.h"
#include "game/SaveLoad.h"
#include "game/world/GameState.h"
#include "programme/world/ResultHistory.h"
#include "world/Finders.h"
#include "world/FoalSlots.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"

namespace {

using namespace qv;

// The save's blocks and the secretaries the rows name, allocated for this input only.
class Blocks {
public:
    Blocks() {
        for (const GlobalBlockInfo& info : fixedSizeBlocks) {
            if (!isSaved(info.block) || info.block->isAllocated()) continue;
            if (info.block->allocate(info.size) == 1) mine_.push_back(info.block);
        }
    }
    ~Blocks() {
        for (MemoryBlock* block : mine_) block->free();
    }
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;

private:
    static bool isSaved(const MemoryBlock* b) {
        for (const MemoryBlock* s :
             {&BaseHorseMem, &HorseMem, &AbroadHorseMem, &PublicHorseMem, &OceaniaHorseMem, &SireMem, &MareMem,
              &PonyMem, &AncestorMem, &BloodMem, &BloodRuleRateMem, &UserHorseNameMem, &UserHorseMem, &UserPonyMem,
              &RaceRightMem, &CommendationMem, &MemoraiHorseMem, &JockeyMem, &ExtraJockeyMem, &TrainerMem,
              &BreederMem, &OwnerMem, &FriendMem, &RaceEntryMem, &ThreeAgeWinHorseMem, &JapanRecordDataMem,
              &ChronologicalDataMem, &ResultMem, &SecretaryMem}) {
            if (b == s) return true;
        }
        return false;
    }
    std::vector<MemoryBlock*> mine_;
};

// An empty world that passes the validity tests: no horses of the player, no results.
void makeEmptyWorld() {
    std::memset(gameState().bytes, 0, GameStateRecord::kSize);
    for (const GlobalBlockInfo& info : fixedSizeBlocks) {
        if (info.block->isAllocated()) std::memset(info.block->data(), 0, info.block->size());
    }
    newGameInitPlayer();
    resetAllOwnHorseSlots();
    resetAllOwnFoalSlots();
    for (std::uint32_t plane = 0; plane < kResultPlaneCount; ++plane) clearResultPlane(plane);
}

std::uint32_t read24(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16); }

void damage(SaveImage& image, const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    if (size >= 4) {
        const std::uint32_t part = data[0] & 3;
        if (part < kSavePartCount) image.parts[part].resize(read24(data + 1) % (savePartSize(part) + 1));
        at = 4;
    }
    while (at + 5 <= size) {
        std::vector<std::uint8_t>& bytes = image.parts[data[at] % kSavePartCount];
        const std::uint32_t offset = read24(data + at + 1);
        const std::size_t length = data[at + 4];
        at += 5;
        for (std::size_t i = 0; i < length && at < size; ++i, ++at) {
            if (offset + i < bytes.size()) bytes[offset + i] = data[at];
        }
    }
}

// Everything a loaded game reads first: the texts, the slot row and the chains.
void playOver(const SaveImage& image) {
    (void)saveSlotRowText(0, image.parts[0].data() + kSaveHeaderSize);
    (void)playerFullName();
    (void)playerAddressForm();
    (void)clubName();
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) (void)watchListEntryName(slot);
    for (std::uint32_t slot = 0; slot < kFoalSlotCount; ++slot) (void)ownFoalName(slot);
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) (void)countOwnHorsePlannedRaces(slot);
    std::uint16_t keys[kMaxChainResults];
    for (std::uint32_t horse = 0; horse < kHorseIdCount; horse += 7) {
        if (careerStarts(horse) > kMaxChainResults) __builtin_trap();
        if (collectHorseRaces(horse, keys, nullptr) > kMaxChainResults) __builtin_trap();
    }
    (void)findHorses(kKeepBestPick, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Blocks blocks;
    makeEmptyWorld();
    SaveImage image;
    captureSaveImage(image);
    damage(image, data, size);
    // What the load refuses before anything is put in place.
    if (!isSaveImageSound(image)) return 0;

    SaveImage former;
    captureSaveImage(former);
    applySaveImage(image);
    if (checkLoadedGame() == SaveFault::None) playOver(image);
    applySaveImage(former);
    return 0;
}
