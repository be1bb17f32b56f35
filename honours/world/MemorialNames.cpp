/*
 * Answers every slot with the empty text, reading no record.
 */
#include "honours/world/MemorialNames.h"

namespace qv {

const char* memorialHorseName(std::uint32_t) { return ""; }

}  // namespace qv
