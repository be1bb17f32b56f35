// Writers of the race programme's files: RCDATA.QVL, RCNAME.QVL, RCOPEN.QVL, RCPRIO.QVL,
// RC3AGE.QVL, RC3AGEHR.QVL, RcTkData.qvl, RcTkName.qvl, JPRECORD.QVL and Result.QVL, in their
// exact layouts and sizes, set through the game's own field definitions. The calendar builds
// the whole programme with them; tests make small fixtures with them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/IdTests.h"

namespace kit {

// One race record. Values are stored as given (each must fit its field).
struct RaceDataFixture {
    std::uint32_t id = 0;
    std::uint32_t nameId = 0;
    std::uint32_t prizeClass = 0;
    std::uint32_t distanceIndex = 0;
    std::uint32_t grade = 0;
    std::uint32_t weightDetail = 0;
    std::uint32_t entryKind = 0;
    std::uint32_t priorityRight = 0;
    std::uint32_t baseWeight = 55;  // kg, 52-59
    std::uint32_t ageCondition = 0;
    std::uint32_t sexCondition = 0;
    std::uint32_t weightRule = 0;
    bool mixed = false;
    std::uint32_t surface = 0;
    std::uint32_t track = 0;
    bool finderSkipsFillies = false;
};

// 1563 records; undescribed ones (and the record beyond the last id) are zero.
std::vector<std::uint8_t> raceDataFileImage(const std::vector<RaceDataFixture>& races);

// A short and a long name (CP932) per name id.
struct RaceNameText {
    std::string shortName;
    std::string longName;
};
// Name ids without an entry (and ids past the list) point at an empty text. Equal texts are
// stored once.
std::vector<std::uint8_t> raceNameFileImage(const std::vector<RaceNameText>& names);

// The racetracks: names (CP932, without 競馬場) by TrackId, courses and condition group.
struct TrackFixture {
    std::uint32_t id = 0;
    std::uint32_t turfCourses = 0;  // bit d: distance index d
    std::uint32_t dirtCourses = 0;
    std::uint32_t conditionGroup = 0;
};
std::vector<std::uint8_t> trackDataFileImage(const std::vector<TrackFixture>& tracks);
std::vector<std::uint8_t> trackNameFileImage(const std::vector<std::string>& names);

// The opening table: 48 weeks of 71 race ids in the file's order (area 0 day × 7 + number,
// area 1, area 2, area 3 numbers 0-13, area 4 numbers 0-13, area 5), and the 36 venues.
struct OpenTable {
    std::array<std::array<std::uint16_t, 71>, 48> weeks;
    std::array<std::uint16_t, 36> venues;
    OpenTable();  // no race anywhere (none), no venue (61)
    // Places a race at a calendar position (the file's order is worked out here).
    void place(std::uint32_t area, std::uint32_t month, std::uint32_t week, std::uint32_t day,
               std::uint32_t number, std::uint32_t race);
};
std::vector<std::uint8_t> raceOpenFileImage(const OpenTable& table);

// The priority table: 744 name ids and 622 race ids.
std::vector<std::uint8_t> racePriorityFileImage(const std::array<std::uint16_t, 744>& names,
                                                const std::array<std::uint16_t, 622>& races);

struct ClassicRaceFixture {
    std::uint32_t nameId = 0;
    std::uint32_t month = 0;
    std::uint32_t week = 0;
    std::uint32_t track = 0;
    std::uint32_t sexCondition = 0;
    std::uint32_t prizeClass = 0;
};
// 25 records; missing ones are zero.
std::vector<std::uint8_t> classicRaceFileImage(const std::vector<ClassicRaceFixture>& classics);
// 25 rows of five places; rows not given hold no horse (kNoHorse).
std::vector<std::uint8_t> classicWinnerFileImage(
    const std::vector<std::array<std::uint16_t, 5>>& rows);

// The national and course records: 276 entries (275 used, one spare).
struct NationalRecordFixture {
    std::uint32_t index = 0;
    std::string holder;        // CP932 katakana, at most 13 characters
    std::uint32_t offset = 255;  // tenths above the base time; 255 no record
    std::uint32_t holderKind = 3;
};
// Entries not given have no record (offset 255, no holder, kind 3).
std::vector<std::uint8_t> nationalRecordFileImage(const std::vector<NationalRecordFixture>& records);

// The result history of a new game: every record cleared (no past results).
std::vector<std::uint8_t> emptyResultHistoryImage();

}  // namespace kit
