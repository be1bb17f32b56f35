// Clearing the memorial at a new game. The records keep their other bytes: a slot belongs to
// the memorial only while its used bit is set, and a race row only while its own is.
#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "honours/world/Memorial.h"

namespace qv {

namespace {

constexpr std::uint32_t kMemorialSlots = 31;
constexpr std::uint32_t kMemorialRecordSize = 2660;
constexpr std::uint32_t kRaceRows = 216;
constexpr std::uint32_t kRaceRowsOffset = 68;
constexpr std::uint32_t kRaceRowSize = 12;
using SlotUsed = Field32<4, 0x00800000u>;
using RowUsed = Field32<4, 0x40000000u>;

}  // namespace

void clearMemorialHall() {
    if (!MemoraiHorseMem.isAllocated() || MemoraiHorseMem.size() < kMemorialSlots * kMemorialRecordSize) return;
    for (std::uint32_t slot = 0; slot < kMemorialSlots; ++slot) {
        std::uint8_t* record = MemoraiHorseMem.data() + slot * kMemorialRecordSize;
        SlotUsed::set(record, 0);
        for (std::uint32_t row = 0; row < kRaceRows; ++row) {
            RowUsed::set(record + kRaceRowsOffset + row * kRaceRowSize, 0);
        }
    }
}

}  // namespace qv
