// The weather and the going of the 16 track condition groups for the week's three days.
#include <array>
#include <utility>

#include "engine/Random.h"
#include "game/rules/TrackConditions.h"
#include "game/world/GameState.h"

namespace qv {

namespace {

// The values are stored in the game state and also index kDrying, so their order must match that
// table.
enum Weather : std::uint32_t { kFine = 0, kCloudy = 1, kRain = 2, kSnow = 3 };

using Thresholds = std::pair<std::uint32_t, std::uint32_t>;

constexpr std::uint32_t kGroups = TrackConditionGrid::kGroups;
constexpr std::uint32_t kDays = TrackConditionGrid::kDays;
constexpr std::uint32_t kDubai = 14;

// Fine below the first value, cloudy below the second, rain otherwise; by month.
constexpr std::array<Thresholds, 12> kWeatherJapan = {{{70, 90}, {70, 90}, {80, 85}, {80, 85},
                                                      {80, 85}, {50, 75}, {60, 80}, {80, 85},
                                                      {80, 85}, {70, 80}, {70, 80}, {70, 90}}};
// A second value of 100 rules rain out, since the draw stays below 100: group 12 has no rain at
// month indexes 6 and 7.
constexpr std::array<Thresholds, 12> kWeatherGroup12 = {{{60, 80}, {60, 80}, {75, 85}, {80, 90},
                                                        {85, 95}, {85, 95}, {95, 100}, {95, 100},
                                                        {90, 95}, {85, 95}, {80, 90}, {60, 80}}};
constexpr std::array<Thresholds, 12> kWeatherGroup13 = {{{95, 100}, {95, 100}, {90, 95}, {90, 95},
                                                        {80, 90}, {70, 85}, {55, 75}, {60, 80},
                                                        {70, 85}, {80, 90}, {90, 95}, {95, 100}}};

// Heavy below the first value, moderate below the second, light otherwise.
constexpr std::array<Thresholds, 12> kStrengthJapan = {{{30, 70}, {30, 70}, {20, 70}, {20, 70},
                                                       {20, 70}, {10, 40}, {10, 40}, {0, 30},
                                                       {40, 70}, {20, 40}, {0, 10}, {10, 20}}};

// 不良 below the first value, 重 below the second, 稍重 otherwise; by strength.
constexpr std::array<Thresholds, 3> kWetGoing = {{{0, 20}, {10, 90}, {60, 100}}};

// The going after a wet day: [previous going][strength].
constexpr std::uint32_t kTurfAfterRain[4][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 3}, {3, 3, 3}};
// Dirt suffers more than turf from light rain: from going 0 at strength 0 turf stays at 0 but dirt
// goes to 1, and from going 2 turf stays at 2 while dirt goes to 3.
constexpr std::uint32_t kDirtAfterRain[4][3] = {{1, 1, 2}, {2, 3, 3}, {3, 3, 3}, {3, 3, 3}};

// Drying on a dry day by the previous day's weather (one less when this day is cloudy).
constexpr std::array<std::uint32_t, 4> kDrying = {3, 2, 1, 1};

// The month is a table index from 0 to 11. Group 14 has no thresholds of its own, so callers must
// skip it before asking.
Thresholds weatherThresholds(std::uint32_t group, std::uint32_t month) {
    if (group <= 5) return kWeatherJapan[month];
    if (group <= 9) return {60, 90};
    if (group == 12) return kWeatherGroup12[month];
    if (group == 13) return kWeatherGroup13[month];
    return {70, 85};  // 10, 11 and 15
}

Thresholds strengthThresholds(std::uint32_t group, std::uint32_t month) {
    if (group <= 5) return kStrengthJapan[month];
    if (group <= 9) return {5, 50};
    if (group == 12 || group == 13) return {20, 75};
    return {10, 70};  // 10, 11 and 15
}

bool isWet(std::uint32_t weather) { return weather == kRain || weather == kSnow; }

// Returns the going as a number from 1 to 3, higher being wetter. With the pair {10, 90} a draw of
// 5 gives 3, 50 gives 2 and 95 gives 1. The pair {0, 20} cannot give 3, and {60, 100} cannot give
// 1.
std::uint32_t wetGoing(const Thresholds& pair) {
    const std::uint32_t r = randomBelow(100);
    return r < pair.first ? 3 : r < pair.second ? 2 : 1;
}

}  // namespace

// Sets the weather of every group for all three days; the other steps read it, so it has to run
// first. Days are the outer loop and groups the inner one, and changing that would change which
// draw each group gets.
void drawGroupWeather() {
    const std::uint32_t month = currentMonth() % 12;
    for (std::uint32_t day = 0; day < kDays; ++day) {
        for (std::uint32_t group = 0; group < kGroups; ++group) {
            std::uint32_t weather = kFine;
            // Group 14 takes no draw at all and stays fine on all three days.
            if (group != kDubai) {
                const Thresholds t = weatherThresholds(group, month);
                const std::uint32_t r = randomBelow(100);
                weather = r < t.first ? kFine : r < t.second ? kCloudy : kRain;
                if (weather == kRain) {
                    // The extra draw is made only for rain in groups 0-5 at month indexes 0 and 1.
                    // With {70, 90} there, 10 in 100 draws are rain, of which a fifth turns to
                    // snow: about 8 rain and 2 snow.
                    if (group <= 5 && month <= 1 && randomBelow(100) < 20) weather = kSnow;
                    // Half of the rain is softened to cloudy, for group 0 at month index 5 and for
                    // every drawn group at index 6. Snow cannot reach this point, as it needs an
                    // index of 0 or 1.
                    if (((month == 5 && group == 0) || month == 6) && chancePercent(50) != 0) weather = kCloudy;
                }
            }
            setGroupWeather(group, day, weather);
        }
    }
}

void drawPrecipitationStrength() {
    const std::uint32_t month = currentMonth() % 12;
    for (std::uint32_t day = 0; day < kDays; ++day) {
        for (std::uint32_t group = 0; group < kGroups; ++group) {
            // Dry days keep whatever strength was stored before. That does no harm here because
            // the later steps read the strength only when the day is wet.
            if (group == kDubai || !isWet(groupWeather(group, day))) continue;
            const Thresholds t = strengthThresholds(group, month);
            const std::uint32_t r = randomBelow(100);
            // Strength runs from 0 (light) to 2 (heavy). With {20, 70} a draw of 10 gives 2, 50
            // gives 1 and 80 gives 0.
            setGroupConditionExtra(group, day, r < t.first ? 2 : r < t.second ? 1 : 0);
        }
    }
}

// Day 0 starts afresh from its own weather, without looking at the going of the week before. Fine
// weather gives 0 on both surfaces, and cloudy weather gives each its own 10 in 100 chance of 1.
void drawWeekdayGoing() {
    for (std::uint32_t group = 0; group < kGroups; ++group) {
        const std::uint32_t weather = groupWeather(group, 0);
        std::uint32_t turf = 0;
        std::uint32_t dirt = 0;
        if (weather == kCloudy) {
            turf = randomBelow(100) < 10 ? 1 : 0;
            dirt = randomBelow(100) < 10 ? 1 : 0;
        } else if (isWet(weather)) {
            const Thresholds& pair = kWetGoing[groupConditionExtra(group, 0) % 3];
            // Turf and dirt share the strength but draw separately, so one can end up wetter than
            // the other.
            turf = wetGoing(pair);
            dirt = wetGoing(pair);
        }
        setGroupTurfGoing(group, 0, turf);
        setGroupDirtGoing(group, 0, dirt);
    }
}

// Works out each later day from the day before it, so the days must run in order and day 0 must
// already be set. The going stays within 0-3, as the rain tables need for their row index: day 0
// gives at most 3, the tables hold nothing higher and drying only lowers it.
void carryGoingOverRaceDays() {
    for (std::uint32_t day = 1; day < kDays; ++day) {
        for (std::uint32_t group = 0; group < kGroups; ++group) {
            const std::uint32_t weather = groupWeather(group, day);
            const std::uint32_t turf = groupTurfGoing(group, day - 1);
            const std::uint32_t dirt = groupDirtGoing(group, day - 1);
            if (isWet(weather)) {
                const std::uint32_t strength = groupConditionExtra(group, day) % 3;
                setGroupTurfGoing(group, day, kTurfAfterRain[turf][strength]);
                setGroupDirtGoing(group, day, kDirtAfterRain[dirt][strength]);
            } else {
                // Yesterday's weather sets the pace: after a fine day the going drops by 3, after
                // rain by 1. If today is cloudy after rain, the drop is 0 and a going of 3 stays
                // at 3. The smallest table value is 1, so the decrement cannot wrap.
                std::uint32_t drying = kDrying[groupWeather(group, day - 1)];
                if (weather == kCloudy) --drying;
                // The comparison stops the unsigned subtraction at 0: going 1 with a drying of 3
                // gives 0.
                setGroupTurfGoing(group, day, turf > drying ? turf - drying : 0);
                setGroupDirtGoing(group, day, dirt > drying ? dirt - drying : 0);
            }
        }
    }
}

void updateTrackConditions() {
    drawGroupWeather();
    drawPrecipitationStrength();
    drawWeekdayGoing();
    carryGoingOverRaceDays();
}

}  // namespace qv
