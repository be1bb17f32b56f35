#include "honours/world/Memorial.h"

namespace qv {

bool isMemorialSlotUsed(std::uint32_t) { return false; }

}  // namespace qv
