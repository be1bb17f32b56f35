#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "programme/NationalRecords.h"
#include "programme/RaceTableFile.h"

namespace qv {

void loadNationalRecords() {
    if (!JapanRecordDataMem.isAllocated()) return;
    DataFile file;
    if (!file.openFileForRead(kNationalRecordFileName)) return;
    file.readDataFile(JapanRecordDataMem.data(), JapanRecordDataMem.size());
    file.closeDataFile();
}

}  // namespace qv
