#include "stable/world/HorseMemo.h"

#include <cstring>

#include "engine/BitFields.h"

namespace qv {

namespace {
using MemoFields = Field32<0, 0x0003FFFFu>;  // ratings 1-4, growth type, mark, temperament
constexpr std::size_t kTextOffset = 4;
constexpr std::size_t kTextBytes = 45;
}  // namespace

void clearHorseMemo(HorseMemoRecord* record) {
    if (record == nullptr) return;
    MemoFields::set(record->bytes, 0);
    std::memset(record->bytes + kTextOffset, 0, kTextBytes);
}

HorseMemoRecord copyHorseMemo(HorseMemoRecord* destination, const HorseMemoRecord* source) {
    if (destination == nullptr) return HorseMemoRecord{};
    if (source != nullptr && source != destination) {
        std::memmove(destination->bytes, source->bytes, kTextOffset + kTextBytes);
    }
    return *destination;
}

}  // namespace qv
