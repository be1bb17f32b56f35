/*
 * Fills the national record block through loadRaceTableFile and returns its result.
 */
#include "engine/GlobalBlocks.h"
#include "programme/NationalRecords.h"

namespace qv {

TableLoad loadNationalRecords() {
    return loadRaceTableFile(kNationalRecordFileName, JapanRecordDataMem, kJapanRecordDataMemSize);
}

}  // namespace qv
