/*
 * Turns a row's calendar cells into 0-based numbers, leaving any fault on the row for the caller
 * to check.
 */
#include "tools/kit/CalendarPosition.h"

#include "tools/kit/DataReader.h"

namespace kit {

const std::vector<std::string> kCalendarAreaWords = {"関東", "関西", "ローカル", "アメリカ", "ヨーロッパ", "地方"};

CalendarPosition readCalendarPosition(TableRow& row) {
    CalendarPosition position;
    const std::uint32_t month = row.number("month", 1, 12);
    const std::uint32_t week = row.number("week", 1, 4);
    position.area = row.word("area", kCalendarAreaWords);
    // The area decides which day words are valid, so day is judged only after month, week and area
    // read well.
    if (row.ok() && position.area <= 2) {
        position.day = row.word("day", {"土", "日"});
    } else if (row.ok() && row.text("day") != "-") {
        row.fail("day", "an area without race days takes '-' as its day");
    }
    const std::string& raceText = row.text("race");
    std::uint32_t number = 0;
    // The size test comes first because back() must not see an empty string; "12R" parses to 12
    // and is stored as 11.
    if (row.ok() && (raceText.size() < 2 || raceText.back() != 'R' ||
                     !parseDecimal(std::string_view(raceText).substr(0, raceText.size() - 1), number) ||
                     number < 1 || number > 14)) {
        row.fail("race", "'" + raceText + "' is not a race number 1R to 14R");
    }
    // After a fault, area and day may already be set while month, week and number stay 0.
    if (!row.ok()) return position;
    position.month = month - 1;
    position.week = week - 1;
    position.number = number - 1;
    return position;
}

}  // namespace kit
