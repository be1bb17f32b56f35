/*
 * Builds the race programme's tables as byte images in memory and returns each as a new vector;
 * nothing is written to disk and no state is kept between calls. Fixed-size tables begin as zero
 * bytes, and the given values are then set at offsets worked out from an id or a list position.
 * The two name tables grow instead: a header of offsets is filled while a TextArea collects the
 * texts, which are then appended. The opening table is the one with a preparing step, as OpenTable
 * is constructed empty, filled through place and then passed to raceOpenFileImage.
 */
#include "tools/kit/RaceTableWriters.h"

#include <cstring>
#include <map>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/ClassicRaces.h"
#include "programme/world/NationalRecordEntry.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/HorseNames.h"
#include "world/IdTests.h"

namespace kit {

// The order of the list does not matter, because each record's place comes from its id. If an id
// occurs twice, the later fixture wins, as it sets the same fields again.
std::vector<std::uint8_t> raceDataFileImage(const std::vector<RaceDataFixture>& races) {
    using namespace qv;
    std::vector<std::uint8_t> image(kRaceDataMemSize, 0);
    for (const RaceDataFixture& race : races) {
        // An id past the last race is dropped silently; without this test the record pointer would
        // leave the range of valid races.
        if (race.id >= kRaceRecordCount) continue;
        std::uint8_t* record = image.data() + race.id * kRaceRecordSize;
        race_fields::NameId::set(record, static_cast<std::uint16_t>(race.nameId));
        race_fields::PrizeClass::set(record, race.prizeClass);
        race_fields::DistanceIndex::set(record, race.distanceIndex);
        race_fields::Grade::set(record, race.grade);
        race_fields::WeightDetail::set(record, race.weightDetail);
        race_fields::EntryKind::set(record, race.entryKind);
        race_fields::PriorityRight::set(record, race.priorityRight);
        // The field holds kilograms above 52, so 55 kg is stored as 3 and the range 52-59 becomes
        // 0-7. The subtraction is unsigned, so a weight below 52 must not be passed.
        race_fields::BaseWeightCode::set(record, race.baseWeight - 52);
        race_fields::AgeCondition::set(record, race.ageCondition);
        race_fields::SexCondition::set(record, race.sexCondition);
        race_fields::WeightRule::set(record, static_cast<std::uint16_t>(race.weightRule));
        race_fields::Mixed::set(record, race.mixed ? 1 : 0);
        race_fields::Surface::set(record, static_cast<std::uint16_t>(race.surface));
        race_fields::TrackId::set(record, static_cast<std::uint16_t>(race.track));
        race_fields::FinderSkipsFillies::set(record, race.finderSkipsFillies ? 1 : 0);
    }
    return image;
}

namespace {

// Texts stored once each, in order of first use, each ended by a zero byte.
class TextArea {
public:
    // Returns the offset from the start of the text area, not of the file. Adding "", "AB", "C"
    // and "AB" gives 0, 1, 4 and 1: the empty text takes one zero byte, "AB" takes three, and its
    // repeat finds the stored copy.
    std::uint32_t add(const std::string& text) {
        auto found = offsets_.find(text);
        if (found != offsets_.end()) return found->second;
        const auto offset = static_cast<std::uint32_t>(bytes_.size());
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.push_back(0);
        offsets_.emplace(text, offset);
        return offset;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::map<std::string, std::uint32_t> offsets_;
};

}  // namespace

std::vector<std::uint8_t> raceNameFileImage(const std::vector<RaceNameText>& names) {
    using namespace qv;
    TextArea texts;
    // Added before the names so that the empty text sits at offset 0 and serves each id without a
    // name.
    const std::uint32_t empty = texts.add("");
    std::vector<std::uint8_t> image(kRaceNameHeaderSize, 0);
    for (std::uint32_t id = 0; id < kRaceNameIdCount; ++id) {
        std::uint32_t shortOffset = empty;
        std::uint32_t longOffset = empty;
        if (id < names.size()) {
            shortOffset = texts.add(names[id].shortName);
            longOffset = texts.add(names[id].longName);
        }
        // Each id has two 16-bit offsets after the 4-byte size, short name first: id 3 uses bytes
        // 16 and 18. The texts must therefore begin within the first 65536 bytes of the text area.
        storeLittle<std::uint16_t>(image.data() + 4 + id * 4, static_cast<std::uint16_t>(shortOffset));
        storeLittle<std::uint16_t>(image.data() + 6 + id * 4, static_cast<std::uint16_t>(longOffset));
    }
    image.insert(image.end(), texts.bytes().begin(), texts.bytes().end());
    // The size counts header and texts together, so it can be stored only once the texts are
    // appended.
    storeLittle<std::uint32_t>(image.data(), static_cast<std::uint32_t>(image.size()));
    return image;
}

std::vector<std::uint8_t> trackDataFileImage(const std::vector<TrackFixture>& tracks) {
    using namespace qv;
    std::vector<std::uint8_t> image(kRaceTrackMemSize, 0);
    for (const TrackFixture& track : tracks) {
        if (track.id >= kTrackRecordCount) continue;
        std::uint8_t* record = image.data() + track.id * kTrackRecordSize;
        // The courses are bit sets: a track with turf at distance indices 0 and 2 has the value 5.
        track_fields::TurfCourses::set(record, track.turfCourses);
        track_fields::DirtCourses::set(record, track.dirtCourses);
        track_fields::ConditionGroup::set(record, static_cast<std::uint16_t>(track.conditionGroup));
    }
    return image;
}

std::vector<std::uint8_t> trackNameFileImage(const std::vector<std::string>& names) {
    using namespace qv;
    TextArea texts;
    const std::uint32_t empty = texts.add("");
    std::vector<std::uint8_t> image(kTrackNameHeaderSize, 0);
    for (std::uint32_t id = 0; id < kTrackCount; ++id) {
        const std::uint32_t offset = id < names.size() ? texts.add(names[id]) : empty;
        // One offset per track here, so track 3 is at byte 10.
        storeLittle<std::uint16_t>(image.data() + 4 + id * 2, static_cast<std::uint16_t>(offset));
    }
    image.insert(image.end(), texts.bytes().begin(), texts.bytes().end());
    storeLittle<std::uint32_t>(image.data(), static_cast<std::uint32_t>(image.size()));
    return image;
}

OpenTable::OpenTable() {
    using namespace qv;
    // The arrays have no initial values of their own, and 0 is itself a usable race id, so empty
    // places need the explicit marker.
    for (auto& week : weeks) week.fill(kNoRace.word());
    venues.fill(static_cast<std::uint16_t>(kNoTrack));
}

// A position the calendar does not have is ignored without notice, and a second race at the same
// position replaces the first.
void OpenTable::place(std::uint32_t area, std::uint32_t month, std::uint32_t week, std::uint32_t day,
                      std::uint32_t number, std::uint32_t race) {
    using namespace qv;
    // Must come before the indexing below, which has no bounds check of its own.
    if (!isOpenTablePosition(area, month, week, day, number)) return;
    weeks[weekRecordIndex(month, week)][weekRecordSlot(area, day, number)] = static_cast<std::uint16_t>(race);
}

std::vector<std::uint8_t> raceOpenFileImage(const OpenTable& table) {
    using namespace qv;
    std::vector<std::uint8_t> image(kRaceOpenSize, 0);
    for (std::uint32_t w = 0; w < kWeekRecordCount; ++w) {
        for (std::uint32_t i = 0; i < 71; ++i) {
            // Each week starts at its own multiple of the record size; bytes of a record beyond
            // the 71 ids (142 bytes) stay zero.
            storeLittle<std::uint16_t>(image.data() + w * kWeekRecordSize + i * 2, table.weeks[w][i]);
        }
    }
    for (std::uint32_t v = 0; v < kVenueCount; ++v) {
        storeLittle<std::uint16_t>(image.data() + kVenueTableOffset + v * 2, table.venues[v]);
    }
    return image;
}

std::vector<std::uint8_t> racePriorityFileImage(const std::array<std::uint16_t, 744>& names,
                                                const std::array<std::uint16_t, 622>& races) {
    using namespace qv;
    std::vector<std::uint8_t> image(kRacePrioritySize, 0);
    for (std::uint32_t i = 0; i < names.size(); ++i) storeLittle<std::uint16_t>(image.data() + i * 2, names[i]);
    for (std::uint32_t i = 0; i < races.size(); ++i) {
        // The race list starts at its own fixed offset, not simply where the names end.
        storeLittle<std::uint16_t>(image.data() + kPriorityRaceListOffset + i * 2, races[i]);
    }
    return image;
}

std::vector<std::uint8_t> classicRaceFileImage(const std::vector<ClassicRaceFixture>& classics) {
    using namespace qv;
    std::vector<std::uint8_t> image(kThreeAgeGradeMemSize, 0);
    // The position in the list is the record number; entries beyond the table's count are left
    // out.
    for (std::uint32_t i = 0; i < classics.size() && i < kClassicRaceCount; ++i) {
        std::uint8_t* record = image.data() + i * kClassicRecordSize;
        const ClassicRaceFixture& classic = classics[i];
        classic_fields::NameId::set(record, static_cast<std::uint16_t>(classic.nameId));
        classic_fields::Month::set(record, classic.month);
        classic_fields::Week::set(record, classic.week);
        classic_fields::TrackId::set(record, classic.track);
        classic_fields::SexCondition::set(record, classic.sexCondition);
        classic_fields::PrizeClass::set(record, classic.prizeClass);
    }
    return image;
}

std::vector<std::uint8_t> classicWinnerFileImage(const std::vector<std::array<std::uint16_t, 5>>& rows) {
    using namespace qv;
    std::vector<std::uint8_t> image(kThreeAgeWinHorseMemSize, 0);
    for (std::uint32_t row = 0; row < kClassicRaceCount; ++row) {
        for (std::uint32_t place = 0; place < 5; ++place) {
            // Every place of every row is written, so a missing row is marked as having no horse
            // instead of keeping zeros.
            const std::uint16_t horse = row < rows.size() ? rows[row][place] : kNoHorse;
            storeLittle<std::uint16_t>(image.data() + row * kClassicWinnerRowSize + place * 2, horse);
        }
    }
    return image;
}

std::vector<std::uint8_t> nationalRecordFileImage(const std::vector<NationalRecordFixture>& records) {
    using namespace qv;
    std::vector<std::uint8_t> image(kJapanRecordDataMemSize, 0);
    // First pass: marks all entries, the spare one included, as having no record, since a zero
    // offset would count as a time. The second pass then overwrites only the given ones.
    for (std::uint32_t i = 0; i < kNationalRecordEntryCount; ++i) {
        std::uint8_t* entry = image.data() + i * kNationalRecordEntrySize;
        national_record_fields::TimeOffset::set(entry, kNoNationalRecord);
        national_record_fields::HolderKind::set(entry, 3);
    }
    for (const NationalRecordFixture& record : records) {
        // This limit is the number of used entries, so the spare last entry cannot be filled.
        if (record.index >= kNationalRecordCount) continue;
        std::uint8_t* entry = image.data() + record.index * kNationalRecordEntrySize;
        std::uint8_t name[kRecordHolderNameSize] = {};
        encodeKatakanaName(record.holder.c_str(), name, sizeof name);
        std::memcpy(entry, name, sizeof name);
        // Keeps the last name byte zero, so that even a name filling the buffer is ended.
        entry[kRecordHolderNameSize - 1] = 0;
        national_record_fields::TimeOffset::set(entry, static_cast<std::uint8_t>(record.offset));
        national_record_fields::HolderKind::set(entry, static_cast<std::uint8_t>(record.holderKind));
    }
    return image;
}

std::vector<std::uint8_t> emptyResultHistoryImage() {
    using namespace qv;
    std::vector<std::uint8_t> image(kResultMemSize, 0);
    for (std::uint32_t record = 0; record < kResultPlaneCount * kRaceSlotCount; ++record) {
        // Each record goes through the game's own clearing routine, so that an empty record has
        // the form that routine defines and does not depend on the zero fill.
        clearResultRecordBytes(image.data() + record * kResultRecordSize);
    }
    return image;
}
}  // namespace kit
