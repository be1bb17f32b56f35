/*
 * Turns fixed-size rookie records from the data file into fresh careers in main jockey slots, and
 * checks that file at start-up. The start-up check reads the whole file into memory and keeps
 * nothing, while each debut opens the file again and reads one record by its index. Both paths
 * demand the exact file size, and the variants that take a DataFile do the work once the file is
 * open. A debut fetches its record before it writes the slot, so a failed read changes nothing
 * there.
 */
#include "game/rules/NewJockeys.h"

#include <algorithm>
#include <array>

#include "engine/DataFile.h"
#include "engine/FatalError.h"
#include "world/HumanNames.h"
#include "world/Jockeys.h"

namespace qv {

namespace {

constexpr const char* kNewJockeyFile = "NJDATA.QVL";
constexpr std::uint32_t kFreeBooking = 6;

}  // namespace

std::uint32_t styleSkillOfGrade(std::uint32_t grade) {
    static constexpr std::uint32_t kSkills[4] = {0, 35, 105, 175};
    // Grades of 4 or more fall outside the table and give 0, the same as grade 0.
    return grade < 4 ? kSkills[grade] : 0;
}

// The header spells the size out with its own 220, so this stops the build if the field layout's
// record count or length moves away from it.
static_assert(kNewJockeyFileBytes == new_jockey_fields::kRecordCount * new_jockey_fields::kRecordBytes);

bool areNewJockeysUsable(const std::uint8_t* records) {
    namespace n = new_jockey_fields;
    std::array<std::uint32_t, n::kRecordCount> names{};
    for (std::uint32_t i = 0; i < n::kRecordCount; ++i) {
        const std::uint8_t* r = records + static_cast<std::size_t>(i) * NewJockeyRecord::kSize;
        const std::uint32_t family = n::FamilyName::get(r);
        const std::uint32_t given = n::GivenName::get(r);
        if (family >= humanNameCount() || given >= humanNameCount()) return false;
        // Both ids go into one number, so that full names compare at once: family 3 and given 7
        // become 196615. Two rookies may share a family name or a given name, but not both.
        names[i] = family << 16 | given;
    }
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

MasterFileResult checkNewJockeyFile() {
    DataFile file;
    if (!file.openFileForRead(kNewJockeyFile)) return MasterFileResult::Missing;
    return checkNewJockeyFileFrom(file);
}

MasterFileResult checkNewJockeyFileFrom(DataFile& file) {
    std::array<std::uint8_t, kNewJockeyFileBytes> records;
    // The order counts: the buffer is uninitialised until the read has filled it, so the names are
    // looked at last.
    const bool usable = file.dataFileSize() == kNewJockeyFileBytes &&
                        file.readDataFileAt(0, records.data(), kNewJockeyFileBytes) == kNewJockeyFileBytes &&
                        areNewJockeysUsable(records.data());
    return usable ? MasterFileResult::Loaded : MasterFileResult::Refused;
}

bool readNewJockeyRecord(std::uint32_t index, NewJockeyRecord& out) {
    if (index >= new_jockey_fields::kRecordCount) return false;
    DataFile file;
    if (!file.openFileForRead(kNewJockeyFile)) return false;
    const bool read = readNewJockeyRecordFrom(file, index, out);
    file.closeDataFile();
    // The index passed its test above, so a failure here can only come from the file: a wrong size
    // or a short read.
    if (!read) fatalFileError(kNewJockeyFile, FileFault::WrongSize);
    return read;
}

bool readNewJockeyRecordFrom(DataFile& file, std::uint32_t index, NewJockeyRecord& out) {
    // The records are read one at a time, from a file that holds them all.
    if (index >= new_jockey_fields::kRecordCount || file.dataFileSize() != kNewJockeyFileBytes) return false;
    // Read into a local record first, so that a short read leaves out untouched.
    NewJockeyRecord record;
    const std::int64_t offset = static_cast<std::int64_t>(index) * NewJockeyRecord::kSize;
    if (file.readDataFileAt(offset, record.bytes, NewJockeyRecord::kSize) != NewJockeyRecord::kSize) return false;
    out = record;
    return true;
}

bool debutNewJockey(std::uint32_t slot, std::uint32_t index) {
    namespace n = new_jockey_fields;
    if (!isMainJockeyId(slot)) return false;
    NewJockeyRecord record;
    if (!readNewJockeyRecord(index, record)) return false;
    const std::uint8_t* r = record.bytes;
    setJockeyFamilyNameId(slot, n::FamilyName::get(r));
    setJockeyGivenNameId(slot, n::GivenName::get(r));
    setJockeyRidingSkill1(slot, n::RidingSkill1::get(r));
    setJockeyRidingSkill2(slot, n::RidingSkill2::get(r));
    setJockeyRidingSkill3(slot, n::RidingSkill3::get(r));
    setJockeyRegion(slot, n::Region::get(r));
    setJockeyTalent1(slot, n::Talent<1>::get(r));
    setJockeyTalent2(slot, n::Talent<2>::get(r));
    setJockeyTalent3(slot, n::Talent<3>::get(r));
    setJockeyTalent4(slot, n::Talent<4>::get(r));
    setJockeyTalent5(slot, n::Talent<5>::get(r));
    setJockeyFaceId(slot, n::Face::get(r));
    setJockeyNameSortKey(slot, n::SortKey::get(r));
    setJockeyShowsInitial(slot, n::Initial::get(r));
    const std::uint32_t front = n::FrontGrade::get(r);
    const std::uint32_t middle = n::MiddleGrade::get(r);
    const std::uint32_t rear = n::RearGrade::get(r);
    setJockeyFrontGrade(slot, front);
    setJockeyMiddleGrade(slot, middle);
    setJockeyRearGrade(slot, rear);
    setJockeyPoseFlag(slot, n::Pose::get(r));
    setJockeySex(slot, n::Sex::get(r));

    for (std::uint32_t place = 0; place < 4; ++place) setJockeyPlacingsThisYear(slot, place, 0);
    setJockeyPrizeThisYear(slot, 0);
    setJockeyCareerWins(slot, 0);
    setJockeyCareerG1Wins(slot, 0);
    setJockeyFriendship(slot, 0);
    // The field holds 0 for the rookie's age of 18, not the age itself.
    setJockeyAgeField(slot, 0);
    setJockeyPrestige(slot, 0);
    for (std::uint32_t day = 0; day < 3; ++day) setJockeyDayBooking(slot, day, kFreeBooking);
    setJockeyRetired(slot, 0);

    setJockeyFrontSkill(slot, styleSkillOfGrade(front));
    setJockeyMiddleSkill(slot, styleSkillOfGrade(middle));
    setJockeyRearSkill(slot, styleSkillOfGrade(rear));
    return true;
}

}  // namespace qv
