// Save files are outside input. The bytes here damage a sound save of an empty world: the first
// byte may cut one part short (bits 0-1 the part, 3 none; the next three bytes its new size),
// then every record of [part, offset as three bytes, length, bytes] overwrites bytes of a part.
// The damaged save goes through the load's own steps: the parts' headers and sizes, then, once
// in place, the validity tests; a save that passes them is played over (its texts, rows, the
// chains of its horses' results, the finders) and must read inside its tables and end.
//
// Each input costs only what it damages and the load's steps: the blocks, the sound save and
// the image it damages are made once and kept from one input to the next (the image is mended
// from the sound save where the input changed it), so an input allocates nothing.
#include <algorithm>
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

bool isSavedBlock(const MemoryBlock* b) {
    for (const MemoryBlock* s : {&BaseHorseMem,
                                 &HorseMem,
                                 &AbroadHorseMem,
                                 &PublicHorseMem,
                                 &OceaniaHorseMem,
                                 &SireMem,
                                 &MareMem,
                                 &PonyMem,
                                 &AncestorMem,
                                 &BloodMem,
                                 &BloodRuleRateMem,
                                 &UserHorseNameMem,
                                 &UserHorseMem,
                                 &UserPonyMem,
                                 &RaceRightMem,
                                 &CommendationMem,
                                 &MemoraiHorseMem,
                                 &JockeyMem,
                                 &ExtraJockeyMem,
                                 &TrainerMem,
                                 &BreederMem,
                                 &OwnerMem,
                                 &FriendMem,
                                 &RaceEntryMem,
                                 &ThreeAgeWinHorseMem,
                                 &JapanRecordDataMem,
                                 &ChronologicalDataMem,
                                 &ResultMem,
                                 &SecretaryMem}) {
        if (b == s) return true;
    }
    return false;
}

// The save's blocks and the secretaries the rows name, allocated where they are not (as the
// start-up leaves them) and kept for the next input; false when memory is short.
bool haveSavedBlocks() {
    for (const GlobalBlockInfo& info : fixedSizeBlocks) {
        if (!isSavedBlock(info.block) || info.block->isAllocated()) continue;
        if (info.block->allocate(info.size) != 1) return false;
    }
    return true;
}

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

// The sound save of the empty world, made once (from the running game put back after).
const SaveImage& soundSave() {
    static const SaveImage sound = [] {
        SaveImage former;
        captureSaveImage(former);
        makeEmptyWorld();
        SaveImage image;
        captureSaveImage(image);
        applySaveImage(former);
        return image;
    }();
    return sound;
}

std::uint32_t read24(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16); }

// The sound save damaged by an input, kept from one input to the next: what an input changed
// is noted, and mended from the sound save before the next.
class DamagedSave {
public:
    const SaveImage& image() const { return image_; }

    void damage(const std::uint8_t* data, std::size_t size) {
        mend();
        std::size_t at = 0;
        if (size >= 4) {
            const std::uint32_t part = data[0] & 3;
            if (part < kSavePartCount) image_.parts[part].resize(read24(data + 1) % (savePartSize(part) + 1));
            at = 4;
        }
        while (at + 5 <= size) {
            const std::uint32_t part = data[at] % kSavePartCount;
            std::vector<std::uint8_t>& bytes = image_.parts[part];
            const std::uint32_t offset = read24(data + at + 1);
            const std::size_t length = data[at + 4];
            at += 5;
            std::size_t written = 0;
            for (; written < length && at < size; ++written, ++at) {
                if (offset + written < bytes.size()) bytes[offset + written] = data[at];
            }
            if (offset < bytes.size() && written > 0) changed_.push_back({part, offset, written});
        }
    }

private:
    struct Stretch {
        std::uint32_t part;
        std::size_t offset;
        std::size_t length;
    };

    // The image as the sound save again: its parts' sizes, and the bytes an input wrote.
    void mend() {
        const SaveImage& sound = soundSave();
        if (image_.parts[0].empty()) image_ = sound;
        for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
            std::vector<std::uint8_t>& bytes = image_.parts[part];
            const std::vector<std::uint8_t>& whole = sound.parts[part];
            const std::size_t kept = bytes.size();
            if (kept == whole.size()) continue;
            bytes.resize(whole.size());  // within its capacity: the part was never longer
            std::memcpy(bytes.data() + kept, whole.data() + kept, whole.size() - kept);
        }
        for (const Stretch& s : changed_) {
            const std::size_t length = std::min(s.length, sound.parts[s.part].size() - s.offset);
            std::memcpy(image_.parts[s.part].data() + s.offset, sound.parts[s.part].data() + s.offset, length);
        }
        changed_.clear();
    }

    SaveImage image_;
    std::vector<Stretch> changed_;
};

// Everything a loaded game reads first: the texts, the slot row and the chains.
void playOver(const SaveImage& image) {
    (void)saveSlotRowText(0, image.parts[0].data() + kSaveHeaderSize);
    (void)playerFullName();
    (void)playerAddressForm();
    (void)clubName();
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) (void)watchListEntryName(slot);
    for (std::uint32_t slot = 0; slot < kFoalSlotCount; ++slot) (void)ownFoalName(slot);
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) (void)countOwnHorsePlannedRaces(slot);
    RaceKey keys[kMaxChainResults];
    for (std::uint32_t horse = 0; horse < kHorseIdCount; horse += 7) {
        if (careerStarts(horse) > kMaxChainResults) __builtin_trap();
        if (collectHorseRaces(horse, keys, nullptr) > kMaxChainResults) __builtin_trap();
    }
    (void)findHorses(kKeepBestPick, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!haveSavedBlocks()) return 0;
    static DamagedSave save;
    save.damage(data, size);
    const SaveImage& image = save.image();
    // What the load refuses before anything is put in place.
    if (!isSaveImageSound(image)) return 0;

    // The running game's records come back after the input; its blocks are the load's to fill.
    static std::uint8_t state[GameStateRecord::kSize];
    static std::uint8_t player[PlayerRecord::kSize];
    std::memcpy(state, gameState().bytes, sizeof state);
    std::memcpy(player, playerRecord().bytes, sizeof player);
    applySaveImage(image);
    if (checkLoadedGame() == SaveFault::None) playOver(image);
    std::memcpy(gameState().bytes, state, sizeof state);
    std::memcpy(playerRecord().bytes, player, sizeof player);
    return 0;
}
