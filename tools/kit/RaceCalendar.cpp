#include "tools/kit/RaceCalendar.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/Cp932.h"
#include "programme/NationalRecordEntry.h"
#include "programme/RaceData.h"
#include "programme/RaceKey.h"
#include "programme/RaceTracks.h"
#include "tools/kit/RaceTableWriters.h"

namespace kit {

namespace {

// The words of the calendar's columns, by value.
const std::vector<std::string> kAreaWords = {"関東", "関西", "ローカル", "アメリカ", "ヨーロッパ", "地方"};
const std::vector<std::string> kGradeWords = {"新馬", "未勝利", "500万下", "500万下特別", "900万下", "900万下特別",
                                              "1600万下", "OP", "GIII", "GII", "GI"};
const std::vector<std::string> kAgeWords = {"３歳", "４歳", "４歳以上", "５歳以上"};
const std::vector<std::string> kSexWords = {"-", "牡", "牝"};
const std::vector<std::string> kRuleWords = {"別定", "定量", "馬齢", "ハンデ"};
const std::vector<std::string> kEntryWords = {"-", "招待外", "招待公", "招待外公", "地方交流", "国際"};

struct TsvLine {
    std::uint32_t number;
    std::vector<std::string> cells;
};

std::vector<std::string> splitTabs(const std::string& text) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(text);
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    if (!text.empty() && text.back() == '\t') cells.push_back("");
    return cells;
}

// The rows of a table without comments and blank lines; the first row must be the header.
bool readTable(const std::string& path, const std::vector<std::string>& header, std::vector<TsvLine>& rows,
               std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    std::uint32_t number = 0;
    bool sawHeader = false;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        std::vector<std::string> cells = splitTabs(text);
        if (!sawHeader) {
            if (cells != header) {
                error = path + ":" + std::to_string(number) + ": the header is not the expected one";
                return false;
            }
            sawHeader = true;
            continue;
        }
        if (cells.size() != header.size()) {
            error = path + ":" + std::to_string(number) + ": " + std::to_string(cells.size()) + " columns, " +
                    std::to_string(header.size()) + " expected";
            return false;
        }
        rows.push_back({number, std::move(cells)});
    }
    if (!sawHeader) {
        error = path + ": no header";
        return false;
    }
    return true;
}

class CellReader {
public:
    CellReader(const std::string& path, const TsvLine& line) : path_(path), line_(line) {}

    bool number(std::size_t column, std::uint32_t low, std::uint32_t high, std::uint32_t& out) {
        const std::string& text = line_.cells[column];
        if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return fail("'" + text + "' is not a number");
        }
        out = static_cast<std::uint32_t>(std::stoul(text));
        if (out < low || out > high) {
            return fail(text + " is outside " + std::to_string(low) + "-" + std::to_string(high));
        }
        return true;
    }
    bool word(std::size_t column, const std::vector<std::string>& words, std::uint32_t& out) {
        const std::string& text = line_.cells[column];
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i] == text) {
                out = static_cast<std::uint32_t>(i);
                return true;
            }
        }
        return fail("'" + text + "' is not a known word here");
    }
    bool text(std::size_t column, std::string& out) {
        out = line_.cells[column];
        std::string converted;
        if (!plat::utf8ToCp932(out, converted)) return fail("'" + out + "' has a character CP932 cannot hold");
        return true;
    }
    bool fail(const std::string& problem) {
        error = path_ + ":" + std::to_string(line_.number) + ": " + problem;
        return false;
    }
    std::string error;

private:
    const std::string& path_;
    const TsvLine& line_;
};

bool readMetresList(CellReader& reader, const std::string& text, std::vector<std::uint32_t>& out) {
    out.clear();
    if (text == "-") return true;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty() || !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            item.size() > 5) {
            return reader.fail("'" + item + "' is not a distance");
        }
        out.push_back(static_cast<std::uint32_t>(std::stoul(item)));
    }
    return true;
}

bool trackByName(const RaceCalendar& calendar, const std::string& name, std::uint32_t& out) {
    for (const CalendarTrack& track : calendar.tracks) {
        if (track.name == name) {
            out = track.id;
            return true;
        }
    }
    return false;
}

bool readCourse(CellReader& reader, const std::string& text, std::uint32_t& surface, std::uint32_t& metres) {
    const std::string turf = "芝";
    const std::string dirt = "ダ";
    std::string rest;
    if (text.rfind(turf, 0) == 0) {
        surface = 0;
        rest = text.substr(turf.size());
    } else if (text.rfind(dirt, 0) == 0) {
        surface = 1;
        rest = text.substr(dirt.size());
    } else {
        return reader.fail("'" + text + "' is not a course (芝 or ダ and metres)");
    }
    if (rest.empty() || rest.size() > 4 || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return reader.fail("'" + text + "' is not a course (芝 or ダ and metres)");
    }
    metres = static_cast<std::uint32_t>(std::stoul(rest));
    return true;
}

bool readTracks(const std::string& dir, RaceCalendar& out, std::string& error) {
    const std::string path = dir + "/tracks.tsv";
    std::vector<TsvLine> rows;
    if (!readTable(path, {"id", "name", "group", "turf", "dirt"}, rows, error)) return false;
    for (const TsvLine& line : rows) {
        CellReader reader(path, line);
        CalendarTrack track;
        track.line = line.number;
        if (!reader.number(0, 0, 60, track.id) || !reader.text(1, track.name) || !reader.number(2, 0, 15, track.group) ||
            !readMetresList(reader, line.cells[3], track.turf) || !readMetresList(reader, line.cells[4], track.dirt)) {
            error = reader.error;
            return false;
        }
        out.tracks.push_back(track);
    }
    return true;
}

bool readVenues(const std::string& dir, RaceCalendar& out, std::string& error) {
    const std::string path = dir + "/venues.tsv";
    std::vector<std::string> header = {"area"};
    for (int m = 1; m <= 12; ++m) header.push_back(std::to_string(m) + "月");
    std::vector<TsvLine> rows;
    if (!readTable(path, header, rows, error)) return false;
    for (auto& area : out.venues) area.fill(61);
    for (const TsvLine& line : rows) {
        CellReader reader(path, line);
        std::uint32_t area = 0;
        if (!reader.word(0, kAreaWords, area)) {
            error = reader.error;
            return false;
        }
        if (area > 2) {
            error = path + ":" + std::to_string(line.number) + ": only the three home areas have venues";
            return false;
        }
        for (std::uint32_t month = 0; month < 12; ++month) {
            const std::string& name = line.cells[month + 1];
            if (name == "-") continue;
            if (!trackByName(out, name, out.venues[area][month])) {
                error = path + ":" + std::to_string(line.number) + ": '" + name + "' is no racetrack of tracks.tsv";
                return false;
            }
        }
    }
    return true;
}

bool readNames(const std::string& dir, RaceCalendar& out, std::string& error) {
    const std::string path = dir + "/names.tsv";
    std::vector<TsvLine> rows;
    if (!readTable(path, {"name_id", "short", "long"}, rows, error)) return false;
    for (const TsvLine& line : rows) {
        CellReader reader(path, line);
        CalendarName name;
        name.line = line.number;
        if (!reader.number(0, 0, 1461, name.id) || !reader.text(1, name.shortName) || !reader.text(2, name.longName)) {
            error = reader.error;
            return false;
        }
        out.names.push_back(name);
    }
    return true;
}

bool readRows(const std::string& dir, RaceCalendar& out, std::string& error) {
    const std::string path = dir + "/calendar.tsv";
    std::vector<TsvLine> rows;
    const std::vector<std::string> header = {"month", "week", "area",  "day",   "race",   "id",    "name_id",
                                             "name",  "grade", "age",  "sex",   "course", "track", "rule",
                                             "weight", "detail", "mixed", "entry", "right", "prize", "skip_fillies"};
    if (!readTable(path, header, rows, error)) return false;
    for (const TsvLine& line : rows) {
        CellReader reader(path, line);
        CalendarRow row;
        row.line = line.number;
        CalendarRace& race = row.race;
        std::uint32_t month = 0;
        std::uint32_t week = 0;
        std::uint32_t number = 0;
        const std::string& day = line.cells[3];
        const std::string& raceText = line.cells[4];
        bool ok = reader.number(0, 1, 12, month) && reader.number(1, 1, 4, week) && reader.word(2, kAreaWords, row.area);
        if (ok) {
            if (row.area <= 2) {
                ok = reader.word(3, {"土", "日"}, row.day);
            } else if (day != "-") {
                ok = reader.fail("an area without race days takes '-' as its day");
            }
        }
        if (ok) {
            if (raceText.size() < 2 || raceText.back() != 'R') {
                ok = reader.fail("'" + raceText + "' is not a race number such as 6R");
            } else {
                TsvLine copy{line.number, {raceText.substr(0, raceText.size() - 1)}};
                CellReader numberReader(path, copy);
                ok = numberReader.number(0, 1, 14, number);
                if (!ok) reader.error = numberReader.error;
            }
        }
        ok = ok && reader.number(5, 0, 1561, race.id) && reader.number(6, 0, 1461, race.nameId) &&
             reader.text(7, race.name) && reader.word(8, kGradeWords, race.grade) && reader.word(9, kAgeWords, race.age) &&
             reader.word(10, kSexWords, race.sex) && readCourse(reader, line.cells[11], race.surface, race.metres);
        if (ok && !trackByName(out, line.cells[12], race.track)) ok = reader.fail("'" + line.cells[12] + "' is no racetrack of tracks.tsv");
        std::uint32_t mixed = 0;
        std::uint32_t skip = 0;
        ok = ok && reader.word(13, kRuleWords, race.rule) && reader.number(14, 52, 59, race.weight) &&
             reader.number(15, 0, 15, race.detail) && reader.word(16, {"-", "混"}, mixed) &&
             reader.word(17, kEntryWords, race.entry) && reader.number(18, 0, 7, race.right) &&
             reader.number(19, 0, 63, race.prize) && reader.word(20, {"-", "1"}, skip);
        if (!ok) {
            error = reader.error;
            return false;
        }
        race.mixed = mixed == 1;
        race.skipFillies = skip == 1;
        row.month = month - 1;
        row.week = week - 1;
        row.number = number - 1;
        out.rows.push_back(row);
    }
    return true;
}

bool readPriorities(const std::string& dir, RaceCalendar& out, std::string& error) {
    const std::string path = dir + "/priorities.tsv";
    std::vector<TsvLine> rows;
    if (!readTable(path, {"position", "name_id", "race_id", "name"}, rows, error)) return false;
    for (const TsvLine& line : rows) {
        CellReader reader(path, line);
        CalendarPriority priority;
        priority.line = line.number;
        bool ok = reader.number(0, 0, 743, priority.position) && reader.number(1, 0, 1461, priority.nameId);
        if (ok && line.cells[2] != "-") ok = reader.number(2, 0, 1561, priority.raceId);
        if (!ok) {
            error = reader.error;
            return false;
        }
        out.priorities.push_back(priority);
    }
    return true;
}

bool readClassics(const std::string& dir, RaceCalendar& out, std::string& error) {
    const std::string path = dir + "/classics.tsv";
    std::vector<TsvLine> rows;
    if (!readTable(path, {"index", "name_id", "name", "month", "week", "track", "sex", "prize"}, rows, error)) {
        return false;
    }
    for (const TsvLine& line : rows) {
        CellReader reader(path, line);
        CalendarClassic classic;
        classic.line = line.number;
        std::uint32_t month = 0;
        std::uint32_t week = 0;
        bool ok = reader.number(0, 0, 24, classic.index) && reader.number(1, 0, 1461, classic.nameId) &&
                  reader.text(2, classic.name) && reader.number(3, 1, 12, month) && reader.number(4, 1, 4, week) &&
                  reader.word(6, {"-", "牝"}, classic.sex) && reader.number(7, 0, 63, classic.prize);
        if (ok && !trackByName(out, line.cells[5], classic.track)) ok = reader.fail("'" + line.cells[5] + "' is no racetrack of tracks.tsv");
        if (!ok) {
            error = reader.error;
            return false;
        }
        classic.month = month - 1;
        classic.week = week - 1;
        out.classics.push_back(classic);
    }
    return true;
}

bool readRecords(const std::string& dir, RaceCalendar& out, std::string& error) {
    const std::string path = dir + "/records.tsv";
    std::vector<TsvLine> rows;
    if (!readTable(path, {"track", "course", "holder", "offset"}, rows, error)) return false;
    for (const TsvLine& line : rows) {
        CellReader reader(path, line);
        CalendarRecord record;
        record.line = line.number;
        bool ok = true;
        if (!trackByName(out, line.cells[0], record.track)) ok = reader.fail("'" + line.cells[0] + "' is no racetrack of tracks.tsv");
        ok = ok && readCourse(reader, line.cells[1], record.surface, record.metres) && reader.text(2, record.holder) &&
             reader.number(3, 0, 254, record.offset);
        if (!ok) {
            error = reader.error;
            return false;
        }
        out.records.push_back(record);
    }
    return true;
}

std::string toCp932(const std::string& utf8) {
    std::string out;
    plat::utf8ToCp932(utf8, out);
    return out;
}

std::uint32_t distanceIndexOf(std::uint32_t metres) {
    const std::uint32_t index = qv::distanceIndexOfMetres(metres);
    return index < qv::kDistanceCount ? index : 0;
}

}  // namespace

std::uint16_t CalendarRow::key() const {
    return qv::makeRaceKey(month, week, area <= 2 ? day : 0, area, number, 0);
}

bool readRaceCalendar(const std::string& dataDir, RaceCalendar& out, std::string& error) {
    out = RaceCalendar{};
    const std::string dir = dataDir + "/races";
    return readTracks(dir, out, error) && readVenues(dir, out, error) && readNames(dir, out, error) &&
           readRows(dir, out, error) && readPriorities(dir, out, error) && readClassics(dir, out, error) &&
           readRecords(dir, out, error);
}

std::vector<std::uint8_t> calendarRaceDataImage(const RaceCalendar& calendar) {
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
        records.emplace(race.id, record);
    }
    std::vector<RaceDataFixture> list;
    for (const auto& entry : records) list.push_back(entry.second);
    return raceDataFileImage(list);
}

std::vector<std::uint8_t> calendarRaceNameImage(const RaceCalendar& calendar) {
    std::vector<RaceNameText> names;
    for (const CalendarName& name : calendar.names) {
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
            table.venues[area * 12 + month] = static_cast<std::uint16_t>(calendar.venues[area][month]);
        }
    }
    return raceOpenFileImage(table);
}

std::vector<std::uint8_t> calendarPriorityImage(const RaceCalendar& calendar) {
    std::array<std::uint16_t, 744> names;
    std::array<std::uint16_t, 622> races;
    names.fill(0xFFFF);
    races.fill(static_cast<std::uint16_t>(qv::kNoRace));
    for (const CalendarPriority& priority : calendar.priorities) {
        names[priority.position] = static_cast<std::uint16_t>(priority.nameId);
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
        for (std::uint32_t metres : track.turf) fixture.turfCourses |= 1u << distanceIndexOf(metres);
        for (std::uint32_t metres : track.dirt) fixture.dirtCourses |= 1u << distanceIndexOf(metres);
        tracks.push_back(fixture);
    }
    return trackDataFileImage(tracks);
}

std::vector<std::uint8_t> calendarTrackNameImage(const RaceCalendar& calendar) {
    std::vector<std::string> names(qv::kTrackCount);
    for (const CalendarTrack& track : calendar.tracks) names[track.id] = toCp932(track.name);
    return trackNameFileImage(names);
}

std::vector<std::uint8_t> calendarClassicImage(const RaceCalendar& calendar) {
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
    for (const CalendarRecord& record : calendar.records) {
        std::uint32_t block = 0;
        for (std::uint32_t b = 0; b < qv::kRecordBlockTracks.size(); ++b) {
            if (qv::kRecordBlockTracks[b] == record.track) block = b + 1;
        }
        std::uint32_t course = qv::kNationalRecordCourses;
        for (std::uint32_t c = 0; c < qv::kNationalRecordCourses; ++c) {
            const bool dirt = c >= qv::kFirstDirtRecordCourse;
            if (qv::kRecordCourseMetres[c] == record.metres && dirt == (record.surface == 1)) course = c;
        }
        if (block == 0 || course == qv::kNationalRecordCourses) continue;
        records.push_back({block * qv::kNationalRecordCourses + course, toCp932(record.holder), record.offset, 3});
        if (best[course] == nullptr || record.offset < best[course]->offset) best[course] = &record;
    }
    for (std::uint32_t c = 0; c < qv::kNationalRecordCourses; ++c) {
        if (best[c] != nullptr) records.push_back({c, toCp932(best[c]->holder), best[c]->offset, 3});
    }
    return nationalRecordFileImage(records);
}

// A new game starts without past results: the runners of the first season have no chains.
std::vector<std::uint8_t> calendarResultHistoryImage(const RaceCalendar&) { return emptyResultHistoryImage(); }

const std::vector<std::string>& raceProgrammeFileNames() {
    static const std::vector<std::string> names = {"RCDATA.QVL",   "RCNAME.QVL",   "RCOPEN.QVL",   "RCPRIO.QVL",
                                                   "RC3AGE.QVL",   "RC3AGEHR.QVL", "RcTkData.qvl", "RcTkName.qvl",
                                                   "JPRECORD.QVL", "Result.QVL"};
    return names;
}

std::vector<std::uint8_t> raceProgrammeFileImage(const RaceCalendar& calendar, const std::string& fileName) {
    using Image = std::vector<std::uint8_t> (*)(const RaceCalendar&);
    static const std::map<std::string, Image> images = {
        {"RCDATA.QVL", calendarRaceDataImage},        {"RCNAME.QVL", calendarRaceNameImage},
        {"RCOPEN.QVL", calendarOpenTableImage},       {"RCPRIO.QVL", calendarPriorityImage},
        {"RC3AGE.QVL", calendarClassicImage},         {"RC3AGEHR.QVL", calendarClassicWinnerImage},
        {"RcTkData.qvl", calendarTrackDataImage},     {"RcTkName.qvl", calendarTrackNameImage},
        {"JPRECORD.QVL", calendarNationalRecordImage}, {"Result.QVL", calendarResultHistoryImage},
    };
    auto found = images.find(fileName);
    return found == images.end() ? std::vector<std::uint8_t>{} : found->second(calendar);
}

bool writeRaceProgrammeFile(const std::string& dataDir, const std::string& fileName, const std::string& outPath) {
    // The calendar is read and judged once per run of the kit, whichever file asks first.
    struct Loaded {
        std::string dataDir;
        RaceCalendar calendar;
        bool sound = false;
    };
    static std::unique_ptr<Loaded> loaded;
    if (loaded == nullptr || loaded->dataDir != dataDir) {
        loaded = std::make_unique<Loaded>();
        loaded->dataDir = dataDir;
        std::string error;
        if (!readRaceCalendar(dataDir, loaded->calendar, error)) {
            std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
        } else {
            const std::vector<std::string> problems = checkRaceCalendar(loaded->calendar);
            for (const std::string& problem : problems) std::fprintf(stderr, "qv-kit: calendar: %s\n", problem.c_str());
            loaded->sound = problems.empty();
        }
    }
    if (!loaded->sound) return false;
    const std::vector<std::uint8_t> image = raceProgrammeFileImage(loaded->calendar, fileName);
    return !image.empty() && writeRaceTableFile(outPath, image);
}

}  // namespace kit
