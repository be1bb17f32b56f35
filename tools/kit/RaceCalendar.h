// The racing calendar of the kit: the readable tables under data/races (one row per race of the
// year, the racetracks, venues, names, priorities, classics and course records), the checks
// every build makes of them, the files the game reads built from them, and a printed calendar.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "programme/world/RaceKey.h"
#include "tools/kit/CalendarPosition.h"
#include "tools/kit/IdNames.h"

namespace kit {

// One race record as the calendar rows give it. Texts are UTF-8.
struct CalendarRace {
    std::uint32_t id = 0;
    std::uint32_t nameId = 0;
    std::string name;
    std::uint32_t grade = 0;      // RaceGrade 0-10
    std::uint32_t age = 0;        // 0 ３歳, 1 ４歳, 2 ４歳以上, 3 ５歳以上
    std::uint32_t sex = 0;        // 0 open, 1 colts, 2 fillies
    std::uint32_t surface = 0;    // 0 turf, 1 dirt
    std::uint32_t metres = 0;
    std::uint32_t track = 0;
    std::uint32_t rule = 0;       // WeightRule
    std::uint32_t weight = 0;     // base weight, kg
    std::uint32_t detail = 0;
    bool mixed = false;
    std::uint32_t entry = 0;      // entry kind 0-5
    std::uint32_t right = 0;      // priority-right code 0-7
    std::uint32_t prize = 0;      // prize class
    bool skipFillies = false;
};

// One position of the calendar and the race run there.
struct CalendarRow : CalendarPosition {
    CalendarRace race;
    std::uint32_t line = 0;  // line of calendar.tsv
};

struct CalendarTrack {
    std::uint32_t id = 0;
    std::string name;
    std::uint32_t group = 0;
    std::vector<std::uint32_t> turf;  // metres
    std::vector<std::uint32_t> dirt;
    std::uint32_t line = 0;
};

struct CalendarName {
    std::uint32_t id = 0;
    std::string shortName;
    std::string longName;
    std::uint32_t line = 0;
};

struct CalendarPriority {
    std::uint32_t position = 0;
    std::uint32_t nameId = 0;
    std::uint32_t raceId = qv::kNoRace.number();  // none beyond the graded races
    std::uint32_t line = 0;
};

struct CalendarClassic {
    std::uint32_t index = 0;
    std::uint32_t nameId = 0;
    std::string name;
    std::uint32_t month = 0;
    std::uint32_t week = 0;
    std::uint32_t track = 0;
    std::uint32_t sex = 0;  // 0 open, 1 fillies
    std::uint32_t prize = 0;
    std::uint32_t line = 0;
};

struct CalendarRecord {
    std::uint32_t track = 0;
    std::uint32_t surface = 0;
    std::uint32_t metres = 0;
    std::string holder;  // katakana, UTF-8
    std::uint32_t offset = 0;
    std::uint32_t line = 0;
};

struct RaceCalendar {
    std::vector<CalendarTrack> tracks;
    std::array<std::array<std::uint32_t, 12>, 3> venues{};  // 61: no meeting
    std::vector<CalendarName> names;
    std::vector<CalendarRow> rows;
    std::vector<CalendarPriority> priorities;
    std::vector<CalendarClassic> classics;
    std::vector<CalendarRecord> records;
    std::vector<NamedRaceKey> keyNames;  // keys.tsv
};

// Reads data/races under dataDir; false with "file:line: problem" for the first row it cannot
// read (a missing column, an unknown word, a number out of its field).
bool readRaceCalendar(const std::string& dataDir, RaceCalendar& out, std::string& error);

// Every rule the game's code puts on the calendar, checked; one line per broken rule and row,
// each naming the rule ("rule <name>: ..."). Empty when the calendar keeps them all.
std::vector<std::string> checkRaceCalendar(const RaceCalendar& calendar);

// The files of the race programme, byte for byte as the game reads them.
std::vector<std::uint8_t> calendarRaceDataImage(const RaceCalendar& calendar);
std::vector<std::uint8_t> calendarRaceNameImage(const RaceCalendar& calendar);
std::vector<std::uint8_t> calendarOpenTableImage(const RaceCalendar& calendar);
std::vector<std::uint8_t> calendarPriorityImage(const RaceCalendar& calendar);
std::vector<std::uint8_t> calendarTrackDataImage(const RaceCalendar& calendar);
// RACETBL.QVL, the course layouts of the calendar's tracks (tools/kit/CourseLayouts.h).
std::vector<std::uint8_t> calendarCourseLayoutImage(const RaceCalendar& calendar);
std::vector<std::uint8_t> calendarTrackNameImage(const RaceCalendar& calendar);
std::vector<std::uint8_t> calendarClassicImage(const RaceCalendar& calendar);
std::vector<std::uint8_t> calendarClassicWinnerImage(const RaceCalendar& calendar);
std::vector<std::uint8_t> calendarNationalRecordImage(const RaceCalendar& calendar);

// The file names above, and the image of one of them (empty for another name).
const std::vector<std::string>& raceProgrammeFileNames();
std::vector<std::uint8_t> raceProgrammeFileImage(const RaceCalendar& calendar, const std::string& fileName);

// For the kit program: reads and checks the calendar of dataDir once (reporting every broken
// rule on stderr), then writes the named file to outPath. False when the calendar cannot be
// read, breaks a rule, or the file cannot be written.
bool writeRaceProgrammeFile(const std::string& dataDir, const std::string& fileName,
                            const std::string& outPath);

// The calendar week by week as text (UTF-8): each week's meetings with their races, the
// overseas races and the local-track race.
void printRaceCalendar(const RaceCalendar& calendar, std::FILE* out);

}  // namespace kit
