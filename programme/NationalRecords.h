// The national records of JPRECORD.QVL, as far as the index of used horse names reads them.
//
// Stand-in until the national and course records land: no record has a holder.
#pragma once

#include <cstdint>

namespace qv {

// The decoded name of the holder of record `index` (0-274); the empty text when it has none.
const char* nationalRecordHolderName(std::uint32_t index);

// A new game: JPRECORD.QVL (4416 bytes) into JapanRecordDataMem. A missing file leaves the
// block as it was; a short one fills what it holds.
void loadNationalRecords();

}  // namespace qv
