/*
 * Reads the race tables under data/races into one RaceCalendar and packs that calendar into the
 * binary images of the game's race files. The readers run in a fixed order with the tracks first,
 * because the later tables name their racetracks and trackByName looks those names up in the
 * tracks already read. The image functions then work from the finished calendar alone and read no
 * table. raceProgrammeFileImage picks the image function by file name. writeRaceProgrammeFile
 * keeps the loaded calendar between calls and writes a file only if checkRaceCalendar found no
 * problem in it.
 */
#include "tools/kit/RaceCalendar.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/Cp932.h"
#include "programme/world/NationalRecordEntry.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceTracks.h"
#include "tools/kit/CourseLayouts.h"
#include "tools/kit/DataReader.h"
#include "tools/kit/OutputFile.h"
#include "tools/kit/RaceTableWriters.h"

namespace kit {

namespace {

// The words of the calendar's columns, by value.
const std::vector<std::string> kGradeWords = {"新馬", "未勝利", "500万下", "500万下特別", "900万下", "900万下特別",
                                              "1600万下", "OP", "GIII", "GII", "GI"};
// The place in the list is the value that goes into the race record, so "４歳以上" is 2. A word
// inserted before others would shift their values in RCDATA.QVL.
const std::vector<std::string> kAgeWords = {"３歳", "４歳", "４歳以上", "５歳以上"};
const std::vector<std::string> kSexWords = {"-", "牡", "牝"};
const std::vector<std::string> kRuleWords = {"別定", "定量", "馬齢", "ハンデ"};
const std::vector<std::string> kEntryWords = {"-", "招待外", "招待公", "招待外公", "地方交流", "国際"};

// Reads a table of data/races whose header holds exactly these columns.
bool readRaceTable(const std::string& path, std::initializer_list<std::string_view> columns, DataTable& table,
                   std::string& error) {
    return table.read(path, error) && table.expectColumns(columns, error);
}

// A text that must have a CP932 code for every character; kept in UTF-8.
std::string checkedText(TableRow& row, std::string_view column) {
    // Called for its check alone: the converted text is dropped, and a failure shows when the
    // caller asks row.ok().
    row.cp932(column);
    return row.text(column);
}

// Finds a track's id by its exact name; out.tracks must be filled before. It returns 0 on failure,
// but 0 is also a valid track id, so the caller must ask row.ok() before using the result.
std::uint32_t trackByName(const RaceCalendar& calendar, TableRow& row, std::string_view column) {
    const std::string& name = row.text(column);
    // A row that has already failed keeps its first error instead of getting a second one about an
    // unknown track.
    if (!row.ok()) return 0;
    for (const CalendarTrack& track : calendar.tracks) {
        if (track.name == name) return track.id;
    }
    row.fail(column, "'" + name + "' is no racetrack of tracks.tsv");
    return 0;
}

// A course: 芝 or ダ and the metres.
void readCourse(TableRow& row, std::string_view column, std::uint32_t& surface, std::uint32_t& metres) {
    const std::string& text = row.text(column);
    if (!row.ok()) return;
    const std::string turf = "芝";
    const std::string dirt = "ダ";
    std::string rest;
    // rfind from position 0 tests whether the text begins with the surface mark. "芝1600" gives
    // surface 0 and the rest "1600", so metres becomes 1600; the mark is cut by its byte length,
    // as it takes several bytes in UTF-8.
    if (text.rfind(turf, 0) == 0) {
        surface = 0;
        rest = text.substr(turf.size());
    } else if (text.rfind(dirt, 0) == 0) {
        surface = 1;
        rest = text.substr(dirt.size());
    }
    // A text with neither mark leaves rest empty and fails here too. Four digits at most keep the
    // metres at 9999 or below.
    if (rest.empty() || rest.size() > 4 || !parseDecimal(rest, metres)) {
        row.fail(column, "'" + text + "' is not a course (芝 or ダ and metres)");
    }
}

bool readTracks(const std::string& dir, RaceCalendar& out, std::string& error) {
    DataTable table;
    if (!readRaceTable(dir + "/tracks.tsv", {"id", "name", "group", "turf", "dirt"}, table, error)) return false;
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow row = table.row(i, error);
        CalendarTrack track;
        track.line = row.line();
        // Ids end at 60, which leaves 61 free to mean "no venue" in readVenues.
        track.id = row.number("id", 0, 60);
        track.name = checkedText(row, "name");
        track.group = row.number("group", 0, 15);
        track.turf = row.list("turf", 99999);
        track.dirt = row.list("dirt", 99999);
        // The fields are read without a check after each one, so this test must come before the
        // push_back; otherwise a half-read track would enter the calendar.
        if (!row.ok()) return false;
        out.tracks.push_back(track);
    }
    return true;
}

bool readVenues(const std::string& dir, RaceCalendar& out, std::string& error) {
    std::vector<std::string> months;
    // The headings "1月" to "12月" serve twice, for the header check and as the column keys in the
    // loop below, so both use the same spelling.
    for (int m = 1; m <= 12; ++m) months.push_back(std::to_string(m) + "月");
    DataTable table;
    if (!table.read(dir + "/venues.tsv", error)) return false;
    if (!table.expectColumns({"area", months[0], months[1], months[2], months[3], months[4], months[5], months[6],
                              months[7], months[8], months[9], months[10], months[11]},
                             error)) {
        return false;
    }
    // 61 is one past the highest track id. A month marked "-", or an area without a row, keeps it,
    // and it goes unchanged into the open table.
    for (auto& area : out.venues) area.fill(61);
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow row = table.row(i, error);
        const std::uint32_t area = row.word("area", kCalendarAreaWords);
        // Failing the row also keeps the month loop from running, since the loop tests row.ok().
        // That stops an area above 2 from being used as an index into the three home areas.
        if (row.ok() && area > 2) row.fail("area", "only the three home areas have venues");
        for (std::uint32_t month = 0; month < 12 && row.ok(); ++month) {
            if (row.text(months[month]) == "-") continue;
            out.venues[area][month] = trackByName(out, row, months[month]);
        }
        if (!row.ok()) return false;
    }
    return true;
}

bool readNames(const std::string& dir, RaceCalendar& out, std::string& error) {
    DataTable table;
    if (!readRaceTable(dir + "/names.tsv", {"name_id", "short", "long"}, table, error)) return false;
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow row = table.row(i, error);
        CalendarName name;
        name.line = row.line();
        name.id = row.number("name_id", 0, 1461);
        name.shortName = checkedText(row, "short");
        name.longName = checkedText(row, "long");
        if (!row.ok()) return false;
        out.names.push_back(name);
    }
    return true;
}

bool readRows(const std::string& dir, RaceCalendar& out, std::string& error) {
    DataTable table;
    if (!readRaceTable(dir + "/calendar.tsv",
                       {"month", "week", "area", "day", "race", "id", "name_id", "name", "grade", "age", "sex",
                        "course", "track", "rule", "weight", "detail", "mixed", "entry", "right", "prize",
                        "skip_fillies"},
                       table, error)) {
        return false;
    }
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow row = table.row(i, error);
        CalendarRow position;
        position.line = row.line();
        // A reference into position, so the fields set through it are part of what is pushed at
        // the end.
        CalendarRace& race = position.race;
        // The cast assigns just the base part of position, the place in the calendar that
        // readCalendarPosition returns.
        static_cast<CalendarPosition&>(position) = readCalendarPosition(row);
        race.id = row.number("id", 0, 1561);
        race.nameId = row.number("name_id", 0, 1461);
        race.name = checkedText(row, "name");
        race.grade = row.word("grade", kGradeWords);
        race.age = row.word("age", kAgeWords);
        race.sex = row.word("sex", kSexWords);
        readCourse(row, "course", race.surface, race.metres);
        race.track = trackByName(out, row, "track");
        race.rule = row.word("rule", kRuleWords);
        race.weight = row.number("weight", 52, 59);
        race.detail = row.number("detail", 0, 15);
        // word gives the place of the text in the list, so 1 means the mark is there and "-" gives
        // false.
        race.mixed = row.word("mixed", {"-", "混"}) == 1;
        race.entry = row.word("entry", kEntryWords);
        race.right = row.number("right", 0, 7);
        race.prize = row.number("prize", 0, 63);
        race.skipFillies = row.word("skip_fillies", {"-", "1"}) == 1;
        if (!row.ok()) return false;
        out.rows.push_back(position);
    }
    return true;
}

bool readPriorities(const std::string& dir, RaceCalendar& out, std::string& error) {
    DataTable table;
    if (!readRaceTable(dir + "/priorities.tsv", {"position", "name_id", "race_id", "name"}, table, error)) return false;
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow row = table.row(i, error);
        CalendarPriority priority;
        priority.line = row.line();
        priority.position = row.number("position", 0, 743);
        priority.nameId = row.number("name_id", 0, 1461);
        // With "-" the race id keeps the default of CalendarPriority. The row.ok() test comes
        // first so that the race id is not looked at in a row that has already failed.
        if (row.ok() && row.text("race_id") != "-") priority.raceId = row.number("race_id", 0, 1561);
        if (!row.ok()) return false;
        out.priorities.push_back(priority);
    }
    return true;
}

bool readClassics(const std::string& dir, RaceCalendar& out, std::string& error) {
    DataTable table;
    if (!readRaceTable(dir + "/classics.tsv", {"index", "name_id", "name", "month", "week", "track", "sex", "prize"},
                       table, error)) {
        return false;
    }
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow row = table.row(i, error);
        CalendarClassic classic;
        classic.line = row.line();
        classic.index = row.number("index", 0, 24);
        classic.nameId = row.number("name_id", 0, 1461);
        classic.name = checkedText(row, "name");
        // The table counts months and weeks from 1, the calendar from 0: month 12 is kept as 11
        // and week 4 as 3.
        classic.month = row.number("month", 1, 12) - 1;
        classic.week = row.number("week", 1, 4) - 1;
        classic.track = trackByName(out, row, "track");
        classic.sex = row.word("sex", {"-", "牝"});
        classic.prize = row.number("prize", 0, 63);
        if (!row.ok()) return false;
        out.classics.push_back(classic);
    }
    return true;
}

bool readRecords(const std::string& dir, RaceCalendar& out, std::string& error) {
    DataTable table;
    if (!readRaceTable(dir + "/records.tsv", {"track", "course", "holder", "offset"}, table, error)) return false;
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow row = table.row(i, error);
        CalendarRecord record;
        record.line = row.line();
        record.track = trackByName(out, row, "track");
        readCourse(row, "course", record.surface, record.metres);
        record.holder = checkedText(row, "holder");
        record.offset = row.number("offset", 0, 254);
        if (!row.ok()) return false;
        out.records.push_back(record);
    }
    return true;
}

// The result of the conversion is not looked at here. The names and holders passed in went through
// checkedText when they were read, which is where a character without a code is reported.
std::string toCp932(const std::string& utf8) {
    std::string out;
    plat::utf8ToCp932(utf8, out);
    return out;
}

// Keeps the index below kDistanceCount, as it is stored in race records and used as a bit number
// for tracks. Metres without an index of their own give 0, which a caller cannot tell from the
// first distance.
std::uint32_t distanceIndexOf(std::uint32_t metres) {
    const std::uint32_t index = qv::distanceIndexOfMetres(metres);
    return index < qv::kDistanceCount ? index : 0;
}

}  // namespace

bool readRaceCalendar(const std::string& dataDir, RaceCalendar& out, std::string& error) {
    // Starts from an empty calendar, because the readers append their rows; a second read into the
    // same object would otherwise double them.
    out = RaceCalendar{};
    const std::string dir = dataDir + "/races";
    // The chain runs from left to right and stops at the first reader that fails, so error tells
    // of that one and out holds just the tables read until then.
    return readTracks(dir, out, error) && readVenues(dir, out, error) && readNames(dir, out, error) &&
           readRows(dir, out, error) && readPriorities(dir, out, error) && readClassics(dir, out, error) &&
           readRecords(dir, out, error) && readRaceKeyNames(dataDir, out.keyNames, error);
}

std::vector<std::uint8_t> calendarRaceDataImage(const RaceCalendar& calendar) {
    // Keyed by race id: a race that stands in several calendar rows gives one record, and the list
    // made from the map is in ascending order of id.
    std::map<std::uint32_t, RaceDataFixture> records;
    for (const CalendarRow& row : calendar.rows) {
        const CalendarRace& race = row.race;
        RaceDataFixture record;
        record.id = race.id;
        record.nameId = race.nameId;
        record.prizeClass = race.prize;
        record.distanceIndex = distanceIndexOf(race.metres);
        record.grade = race.grade;
        record.weightDetail = race.detail;
        record.entryKind = race.entry;
        record.priorityRight = race.right;
        record.baseWeight = race.weight;
        record.ageCondition = race.age;
        record.sexCondition = race.sex;
        record.weightRule = race.rule;
        record.mixed = race.mixed;
        record.surface = race.surface;
        record.track = race.track;
        record.finderSkipsFillies = race.skipFillies;
        // emplace leaves an existing entry alone, so the first row with an id decides the record
        // and the conditions in later rows with that id are not used.
        records.emplace(race.id, record);
    }
    std::vector<RaceDataFixture> list;
    for (const auto& entry : records) list.push_back(entry.second);
    return raceDataFileImage(list);
}

std::vector<std::uint8_t> calendarRaceNameImage(const RaceCalendar& calendar) {
    std::vector<RaceNameText> names;
    for (const CalendarName& name : calendar.names) {
        // The place in the list is the name id, so the list grows to the highest id met. With ids
        // 0, 1 and 5 it has six places, and 2 to 4 stay empty. If an id comes twice, the later row
        // wins.
        if (name.id >= names.size()) names.resize(name.id + 1);
        names[name.id] = {toCp932(name.shortName), toCp932(name.longName)};
    }
    return raceNameFileImage(names);
}

std::vector<std::uint8_t> calendarOpenTableImage(const RaceCalendar& calendar) {
    OpenTable table;
    for (const CalendarRow& row : calendar.rows) {
        table.place(row.area, row.month, row.week, row.day, row.number, row.race.id);
    }
    for (std::uint32_t area = 0; area < 3; ++area) {
        for (std::uint32_t month = 0; month < 12; ++month) {
            // The venues lie area by area, twelve months each: area 2 in April (month 3) is place
            // 2 * 12 + 3 = 27.
            table.venues[area * 12 + month] = static_cast<std::uint16_t>(calendar.venues[area][month]);
        }
    }
    return raceOpenFileImage(table);
}

std::vector<std::uint8_t> calendarPriorityImage(const RaceCalendar& calendar) {
    std::array<std::uint16_t, 744> names;
    std::array<std::uint16_t, 622> races;
    // Positions that no row of the table fills keep these values: 0xFFFF for the name and kNoRace
    // for the race.
    names.fill(0xFFFF);
    races.fill(qv::kNoRace.word());
    for (const CalendarPriority& priority : calendar.priorities) {
        names[priority.position] = static_cast<std::uint16_t>(priority.nameId);
        // There are 744 name places but only 622 race places. Position 700, for example, sets a
        // name alone, and without this test its race would be written past the end of the array.
        if (priority.position < races.size()) races[priority.position] = static_cast<std::uint16_t>(priority.raceId);
    }
    return racePriorityFileImage(names, races);
}

std::vector<std::uint8_t> calendarTrackDataImage(const RaceCalendar& calendar) {
    std::vector<TrackFixture> tracks;
    for (const CalendarTrack& track : calendar.tracks) {
        TrackFixture fixture;
        fixture.id = track.id;
        fixture.conditionGroup = track.group;
        // One bit per distance: index 3 sets the value 8. A distance listed twice sets the same
        // bit again and changes nothing.
        for (std::uint32_t metres : track.turf) fixture.turfCourses |= 1u << distanceIndexOf(metres);
        for (std::uint32_t metres : track.dirt) fixture.dirtCourses |= 1u << distanceIndexOf(metres);
        tracks.push_back(fixture);
    }
    return trackDataFileImage(tracks);
}

std::vector<std::uint8_t> calendarTrackNameImage(const RaceCalendar& calendar) {
    std::vector<std::string> names(qv::kTrackCount);
    // The track id is the index, so it must be below kTrackCount. A track without a row keeps an
    // empty name.
    for (const CalendarTrack& track : calendar.tracks) names[track.id] = toCp932(track.name);
    return trackNameFileImage(names);
}

std::vector<std::uint8_t> calendarClassicImage(const RaceCalendar& calendar) {
    // One place for each index from 0 to 24 that readClassics accepts; an index without a row
    // keeps the default fixture.
    std::vector<ClassicRaceFixture> classics(25);
    for (const CalendarClassic& classic : calendar.classics) {
        classics[classic.index] = {classic.nameId, classic.month, classic.week, classic.track, classic.sex, classic.prize};
    }
    return classicRaceFileImage(classics);
}

// A new game's world keeps no classic winners of earlier seasons: every place is empty.
std::vector<std::uint8_t> calendarClassicWinnerImage(const RaceCalendar&) { return classicWinnerFileImage({}); }

std::vector<std::uint8_t> calendarNationalRecordImage(const RaceCalendar& calendar) {
    std::vector<NationalRecordFixture> records;
    // The Japanese record of each course is the best of the course records.
    std::array<const CalendarRecord*, qv::kNationalRecordCourses> best{};
    // Each record is placed by block and course. Block 0 is the national one, so the tracks' own
    // blocks start at 1: the track at place 2 of kRecordBlockTracks has block 3, and its course 5
    // lands at 3 * kNationalRecordCourses + 5.
    for (const CalendarRecord& record : calendar.records) {
        std::uint32_t block = 0;
        for (std::uint32_t b = 0; b < qv::kRecordBlockTracks.size(); ++b) {
            if (qv::kRecordBlockTracks[b] == record.track) block = b + 1;
        }
        std::uint32_t course = qv::kNationalRecordCourses;
        for (std::uint32_t c = 0; c < qv::kNationalRecordCourses; ++c) {
            // The surface must match as well as the metres, since turf and dirt courses share one
            // table, with the dirt courses from kFirstDirtRecordCourse on.
            const bool dirt = c >= qv::kFirstDirtRecordCourse;
            if (qv::kRecordCourseMetres[c] == record.metres && dirt == (record.surface == 1)) course = c;
        }
        // A record whose track has no block, or whose course is not in the table, gets no place
        // and does not count towards the national best either.
        if (block == 0 || course == qv::kNationalRecordCourses) continue;
        records.push_back({block * qv::kNationalRecordCourses + course, toCp932(record.holder), record.offset, 3});
        // The smaller offset is the better record, so 12 beats 15; on a tie the earlier row stays.
        // The pointer stays valid because the calendar's records do not change during this
        // function.
        if (best[course] == nullptr || record.offset < best[course]->offset) best[course] = &record;
    }
    for (std::uint32_t c = 0; c < qv::kNationalRecordCourses; ++c) {
        // The national record repeats the holder and offset of the best track record. A course
        // without any record gets no entry.
        if (best[c] != nullptr) records.push_back({c, toCp932(best[c]->holder), best[c]->offset, 3});
    }
    return nationalRecordFileImage(records);
}

std::vector<std::uint8_t> calendarCourseLayoutImage(const RaceCalendar& calendar) {
    std::string error;
    std::vector<std::uint8_t> image = courseLayoutFileImage(calendar, error);
    // An empty image is how the layout writer reports failure. It is passed on after the message,
    // and writeRaceProgrammeFile then returns false.
    if (image.empty()) std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
    return image;
}

// These names must match the keys in raceProgrammeFileImage letter for letter, including the mixed
// case of "RcTkData.qvl". A new file needs an entry in both places.
const std::vector<std::string>& raceProgrammeFileNames() {
    static const std::vector<std::string> names = {"RCDATA.QVL",   "RCNAME.QVL",   "RCOPEN.QVL",   "RCPRIO.QVL",
                                                   "RC3AGE.QVL",   "RC3AGEHR.QVL", "RcTkData.qvl", "RcTkName.qvl",
                                                   "JPRECORD.QVL", "RACETBL.QVL"};
    return names;
}

std::vector<std::uint8_t> raceProgrammeFileImage(const RaceCalendar& calendar, const std::string& fileName) {
    using Image = std::vector<std::uint8_t> (*)(const RaceCalendar&);
    // The table holds plain function pointers, so each image function must have this one
    // signature; that is why calendarClassicWinnerImage takes a calendar it does not read.
    static const std::map<std::string, Image> images = {
        {"RCDATA.QVL", calendarRaceDataImage},         {"RCNAME.QVL", calendarRaceNameImage},
        {"RCOPEN.QVL", calendarOpenTableImage},        {"RCPRIO.QVL", calendarPriorityImage},
        {"RC3AGE.QVL", calendarClassicImage},          {"RC3AGEHR.QVL", calendarClassicWinnerImage},
        {"RcTkData.qvl", calendarTrackDataImage},      {"RcTkName.qvl", calendarTrackNameImage},
        {"JPRECORD.QVL", calendarNationalRecordImage}, {"RACETBL.QVL", calendarCourseLayoutImage},
    };
    auto found = images.find(fileName);
    // An unknown name gives an empty image, which the caller treats as a failure.
    return found == images.end() ? std::vector<std::uint8_t>{} : found->second(calendar);
}

bool writeRaceProgrammeFile(const std::string& dataDir, const std::string& fileName, const std::string& outPath) {
    // The calendar is read and judged once per run of the kit, whichever file asks first.
    struct Loaded {
        std::string dataDir;
        RaceCalendar calendar;
        bool sound = false;
    };
    // Kept between calls and replaced when another data folder is asked for. Changes made to the
    // tables after the first load are not seen in the same run.
    static std::unique_ptr<Loaded> loaded;
    if (loaded == nullptr || loaded->dataDir != dataDir) {
        loaded = std::make_unique<Loaded>();
        // Set before reading, so a failed load is remembered too: later calls for this folder
        // return false at once without reading again or repeating the messages.
        loaded->dataDir = dataDir;
        std::string error;
        if (!readRaceCalendar(dataDir, loaded->calendar, error)) {
            std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
        } else {
            const std::vector<std::string> problems = checkRaceCalendar(loaded->calendar);
            // Every problem is printed, not just the first, so the tables can be corrected in one
            // pass.
            for (const std::string& problem : problems) std::fprintf(stderr, "qv-kit: calendar: %s\n", problem.c_str());
            loaded->sound = problems.empty();
        }
    }
    if (!loaded->sound) return false;
    const std::vector<std::uint8_t> image = raceProgrammeFileImage(loaded->calendar, fileName);
    // An empty image returns false before writeOutputFile is called, so no empty file is written
    // to outPath.
    return !image.empty() && writeOutputFile(outPath, image);
}

}  // namespace kit
