// The player's 50-byte note on one of his horses or foals, embedded in the stable and foal
// slots and saved with them.
//
// Stand-in until the stable subsystem lands: the record, its clear and its copy only (the
// notes dialog and the field accessors come with that subsystem). The clear and the copy
// already touch exactly the bytes the real ones do, so saves made now stay valid.
#pragma once

#include <cstdint>

namespace qv {

struct HorseMemoRecord {
    std::uint8_t bytes[50];
};
static_assert(sizeof(HorseMemoRecord) == 50 && alignof(HorseMemoRecord) == 1);

// The seven rating and choice fields (bits 0-17 of the first word) and the 45 text bytes
// become 0; bits 18-31 and the last byte stay as they were.
void clearHorseMemo(HorseMemoRecord* record);

// The field word and the 45 text bytes of the source; the destination's last byte stays.
HorseMemoRecord copyHorseMemo(HorseMemoRecord* destination, const HorseMemoRecord* source);

}  // namespace qv
