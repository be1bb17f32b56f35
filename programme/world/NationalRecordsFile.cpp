/*
 * Fills the record block through the shared race table loaders, by file name or from a given
 * DataFile.
 */
#include "engine/GlobalBlocks.h"
#include "programme/world/NationalRecords.h"

namespace qv {

TableLoad loadNationalRecords() {
    return loadRaceTableFile(kNationalRecordFileName, JapanRecordDataMem, kJapanRecordDataMemSize);
}

TableLoad loadNationalRecordsFrom(DataFile& file) {
    return loadRaceTableFrom(file, JapanRecordDataMem, kJapanRecordDataMemSize);
}

}  // namespace qv
