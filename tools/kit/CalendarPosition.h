// A position of the race calendar as the tables under data/races write it: the columns month
// (1-12), week (1-4), area (関東, 関西, ローカル, アメリカ, ヨーロッパ, 地方), day (土 or 日 in the
// three home areas, - in the others) and race (1R-14R). The calendar's rows and the names of
// the keys code uses (keys.tsv) read their positions alike.
//
// This file needs only the kit's source reader and the key's layout, so that qv-id-headers,
// which links neither the world nor the rules, reads the key names with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "programme/world/RaceKey.h"

namespace kit {

class TableRow;

// The words of the column area, by area number.
extern const std::vector<std::string> kCalendarAreaWords;

// 0-based fields.
struct CalendarPosition {
    std::uint32_t month = 0;
    std::uint32_t week = 0;
    std::uint32_t area = 0;
    std::uint32_t day = 0;  // 0 in the areas without race days
    std::uint32_t number = 0;

    qv::RaceKey key() const { return qv::makeRaceKey(month, week, area <= 2 ? day : 0, area, number, 0); }
};

// Reads the five columns of the row; on a bad cell the row records its fault (row.ok() is false).
CalendarPosition readCalendarPosition(TableRow& row);

}  // namespace kit
