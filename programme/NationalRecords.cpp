/*
 * Gives the empty text as holder's name for every index.
 */
#include "programme/NationalRecords.h"

namespace qv {

const char* nationalRecordHolderName(std::uint32_t) { return ""; }

}  // namespace qv
