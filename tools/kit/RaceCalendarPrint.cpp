// The calendar as text, week by week, for reading.
#include <map>
#include <string>

#include "programme/world/RaceKey.h"
#include "tools/kit/RaceCalendar.h"

namespace kit {

namespace {

// The index is the area number 0 to 5 that printRaceCalendar loops over, so the order must match
// the areas in the race key.
const char* const kPrintAreaNames[] = {"関東", "関西", "ローカル", "アメリカ", "ヨーロッパ", "地方"};
// Indexed by grade. The empty marks at 0, 1, 2 and 4 are the grades raceText does not treat as
// named, so they only hold the places of the others.
const char* const kGradeMarks[] = {"", "", "", "500万下", "", "900万下", "1600万下", "OP", "GIII", "GII", "GI"};
const char* const kAgeShort[] = {"３歳", "４歳", "４上", "５上"};

std::string trackName(const RaceCalendar& calendar, std::uint32_t id) {
    for (const CalendarTrack& track : calendar.tracks) {
        if (track.id == id) return track.name;
    }
    return "?";
}

// Row numbers count from 0. Row 10 with grade 10, age 0, surface 0, 2400 metres and rule 1 gives
// "11R", the name, then "GI ３歳 芝2400 定量".
std::string raceText(const RaceCalendar& calendar, const CalendarRow& row, bool withTrack) {
    const CalendarRace& r = row.race;
    std::string text = std::to_string(row.number + 1) + "R " + r.name;
    // Condition races carry their conditions in their names; named races show them.
    const bool named = r.grade == 3 || r.grade >= 5;
    if (named) text += std::string(" ") + kGradeMarks[r.grade];
    if (named) text += std::string(" ") + kAgeShort[r.age] + (r.sex == 2 ? "牝" : "");
    else if (r.sex == 2) text += " 牝";
    text += std::string(" ") + (r.surface == 0 ? "芝" : "ダ") + std::to_string(r.metres);
    if (named && r.rule == 3) text += " ハンデ";
    if (r.grade >= 8 && r.rule == 1) text += " 定量";
    if (withTrack) text += " (" + trackName(calendar, r.track) + ")";
    return text;
}

}  // namespace

void printRaceCalendar(const RaceCalendar& calendar, std::FILE* out) {
    std::map<std::uint16_t, const CalendarRow*> byKey;
    // The map points into calendar.rows, which stays unchanged while printing. Two rows with the
    // same key leave only the later one.
    for (const CalendarRow& row : calendar.rows) byKey[row.key().word()] = &row;
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (std::uint32_t week = 0; week < 4; ++week) {
            std::fprintf(out, "== %u月 第%u週 ==\n", month + 1, week + 1);
            for (std::uint32_t area = 0; area < 6; ++area) {
                const std::uint32_t days = area <= 2 ? 2 : 1;
                const std::uint32_t numbers = area <= 2 ? 7 : (area <= 4 ? 14 : 1);
                for (std::uint32_t day = 0; day < days; ++day) {
                    std::string line;
                    for (std::uint32_t number = 0; number < numbers; ++number) {
                        // The loops rebuild each possible key in print order, so the order of the
                        // rows does not matter. A row whose key the loops never form is not
                        // printed.
                        auto found = byKey.find(qv::makeRaceKey(month, week, day, area, number, 0).word());
                        if (found == byKey.end()) continue;
                        // Areas 0 to 2 name their venue once in the line's head; the others have
                        // no such venue, so each race names its own track.
                        line += (line.empty() ? "" : " | ") + raceText(calendar, *found->second, area >= 3);
                    }
                    if (line.empty()) continue;
                    std::string head = kPrintAreaNames[area];
                    if (area <= 2) {
                        head += " " + trackName(calendar, calendar.venues[area][month]) + (day == 0 ? " 土" : " 日");
                    }
                    std::fprintf(out, "%s: %s\n", head.c_str(), line.c_str());
                }
            }
        }
    }
}

}  // namespace kit
