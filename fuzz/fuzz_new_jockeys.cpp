// The rookies come from a file on disk, one record at a time: for any bytes given as
// NJDATA.QVL and any record index (from the first byte), a record is read only from a file of
// exactly its 220 records and only for an index below 220, and it is the file's bytes at its
// place; otherwise nothing is read and the record asked for is left as it was. The start-up's
// look at the whole file (against a name file of 300 words) accepts only a file of its 220
// records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/DataFile.h"
#include "game/rules/NewJockeys.h"
#include "world/HumanNames.h"
#include "world/Jockeys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint32_t index = data[0];
    qv::DataFile file;
    if (!file.openMemory(std::span<const std::uint8_t>(data + 1, size - 1))) return 0;
    qv::NewJockeyRecord record;
    std::memset(record.bytes, 0xA5, sizeof record.bytes);
    const bool read = qv::readNewJockeyRecordFrom(file, index, record);
    constexpr std::size_t kFileBytes = qv::new_jockey_fields::kRecordCount * qv::NewJockeyRecord::kSize;
    if (read != (index < qv::new_jockey_fields::kRecordCount && size - 1 == kFileBytes)) __builtin_trap();
    const std::uint8_t* expected = data + 1 + static_cast<std::size_t>(index) * qv::NewJockeyRecord::kSize;
    for (std::size_t i = 0; i < sizeof record.bytes; ++i) {
        if (record.bytes[i] != (read ? expected[i] : 0xA5)) __builtin_trap();
    }
    const std::uint32_t names = qv::humanNameCount();
    qv::setHumanNameCount(300);
    const bool usable = qv::checkNewJockeyFileFrom(file) == qv::MasterFileResult::Loaded;
    qv::setHumanNameCount(names);
    if (usable && size - 1 != kFileBytes) __builtin_trap();
    return 0;
}
