// What every week of a season keeps, in any world the game reaches: the long season runs
// (SeasonInvariantsTest) check it week by week, and the end-to-end runs' saved games
// (tests/e2e/PrepareGame.cpp) check it of the world they save.
// - the planned-entrant counters equal the horses (neither retired nor at stud) holding each race;
// - this week's entries: at most 16 a race, no horse entered twice, every entrant's next race is
//   the race it is entered for and its age and sex fit the race's conditions, and no jockey rides
//   in two areas on one day (the dayless races of areas 3-5 count as a day of their own) or on a
//   day he is not booked for;
// - this season's results: a held race lists a horse in each place of its runner count (at least
//   the five a race is held with), no horse twice, each of an age and sex the race takes, and
//   every horse's chain of this season's starts leads through results that list it.
// No check uses GoogleTest, so that a program of its own can run them too: each adds the faults
// it finds to a FaultList.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "programme/world/RaceEligibility.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "race/rules/RunnerTable.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"

namespace qvtest {

// The faults of a check, each a line: the first few kept whole, the rest only counted.
class FaultList {
public:
    static constexpr std::size_t kShown = 5;

    void add(const std::string& fault) {
        if (lines_.size() < kShown) {
            lines_.push_back(fault);
        } else {
            ++more_;
        }
    }
    bool empty() const { return lines_.empty(); }
    // The faults, a line each, and how many more there were.
    std::string text() const {
        std::string all;
        for (const std::string& line : lines_) all += line + "\n";
        if (more_ > 0) all += "and " + std::to_string(more_) + " more\n";
        return all;
    }

private:
    std::vector<std::string> lines_;
    std::size_t more_ = 0;
};

// A race key as its word is written, "0x1A2B".
inline std::string raceKeyText(qv::RaceKey key) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(key.word()));
    return text;
}

// Every race of the calendar's positions, one key per RaceSlot.
inline std::vector<qv::RaceKey> everyRaceSlotKey() {
    using qv::makeRaceKey;
    std::vector<qv::RaceKey> keys;
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (std::uint32_t week = 0; week < 4; ++week) {
            for (std::uint32_t day = 0; day < 2; ++day) {
                for (std::uint32_t area = 0; area < 3; ++area) {
                    for (std::uint32_t n = 0; n < 7; ++n) keys.push_back(makeRaceKey(month, week, day, area, n, 0));
                }
            }
            for (std::uint32_t area = 3; area < 5; ++area) {
                for (std::uint32_t n = 0; n < 14; ++n) keys.push_back(makeRaceKey(month, week, 0, area, n, 0));
            }
            keys.push_back(makeRaceKey(month, week, 0, 5, 0, 0));
        }
    }
    return keys;
}

// Each counter against the horses (neither retired nor at stud) whose next race it is.
inline void addPlannedCounterFaults(FaultList& faults) {
    using namespace qv;
    std::map<std::uint32_t, std::uint32_t> holders;
    for (std::uint32_t horse = 0; horse < kHorseIdCount; ++horse) {
        if (isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0) continue;
        const RaceKey key = horseNextRace(horse);
        if (isValidRaceKey(key)) ++holders[raceSlotOfKey(key)];
    }
    for (const RaceKey key : everyRaceSlotKey()) {
        const std::uint32_t slot = raceSlotOfKey(key);
        const std::uint32_t expected = holders.count(slot) != 0 ? holders[slot] : 0;
        if (plannedEntrantCount(key) != expected) {
            faults.add("race slot " + std::to_string(slot) + " counts " + std::to_string(plannedEntrantCount(key)) +
                       ", " + std::to_string(expected) + " horses hold it");
        }
    }
}

// Whether the horse's age and sex are of those the race takes.
inline bool fitsRaceConditions(qv::RaceId race, std::uint32_t horse) {
    return qv::raceAgeFits(race, qv::horseAge(horse)) && qv::raceSexFits(race, qv::horseSex(horse));
}

// This week's entries, as the weekly update made them.
inline void addWeekEntryFaults(FaultList& faults) {
    using namespace qv;
    std::set<std::uint32_t> entered;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> areaOfJockeyDay;
    for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
        std::uint16_t horses[kEntrantPositions];
        std::uint16_t jockeys[kEntrantPositions];
        const std::uint32_t count = copyWeeklyEntrants(slot, horses, jockeys);
        const auto where = [&] { return "slot " + std::to_string(slot); };
        if (count > kEntrantPositions) faults.add(where() + " enters " + std::to_string(count) + " horses");
        const RaceId race = raceOfKey(weeklySlotRaceKey(slot));
        const std::uint32_t area = weeklySlotArea(slot);
        // Day phase of the bookings: 0 the dayless races, 1 Saturday, 2 Sunday.
        const std::uint32_t phase = area >= 3 ? 0 : 1 + weeklySlotDay(slot);
        for (std::uint32_t p = 0; p < count && p < kEntrantPositions; ++p) {
            const std::uint32_t horse = horses[p];
            const auto who = [&] { return where() + ": horse " + std::to_string(horse); };
            if (!entered.insert(horse).second) faults.add(who() + " entered twice");
            if (raceSlotThisWeek(horseNextRace(horse)) != slot) faults.add(who() + " plans another race");
            if (!fitsRaceConditions(race, horse)) {
                faults.add(who() + ", " + std::to_string(horseAge(horse)) + " years old of sex " +
                           std::to_string(horseSex(horse)) + ", is not for race " + std::to_string(race.number()));
            }
            const std::uint32_t jockey = jockeys[p];
            if (!isValidJockeyId(jockey)) continue;
            const auto [at, fresh] = areaOfJockeyDay.emplace(std::make_pair(jockey, phase), area);
            if ((!fresh && at->second != area) || jockeyDayBooking(jockey, phase) != area) {
                faults.add("jockey " + std::to_string(jockey) + " rides in area " + std::to_string(area) +
                           " on day phase " + std::to_string(phase) + " (also area " + std::to_string(at->second) +
                           ", booked " + std::to_string(jockeyDayBooking(jockey, phase)) + ")");
            }
        }
    }
}

// The results of this season, and the horses' chains through them.
inline void addSeasonResultFaults(FaultList& faults) {
    using namespace qv;
    for (const RaceKey key : everyRaceSlotKey()) {
        if (isResultEmpty(key, 0)) continue;
        const auto where = [&] { return "result " + raceKeyText(key); };
        const std::uint32_t runners = resultRunnerCount(key, 0);
        if (runners < kMinRunnersToHold) {
            faults.add(where() + " holds " + std::to_string(runners) + " runners");
            continue;
        }
        const RaceId race = raceOfKey(key);
        std::uint32_t listed[kResultPlaces] = {};
        for (std::uint32_t place = 0; place < kResultPlaces; ++place) {
            const std::uint32_t horse = resultHorseAt(key, place, 0);
            const auto at = [&] { return where() + " place " + std::to_string(place); };
            if (place >= runners) {
                if (horse != kNoHorse) faults.add(at() + " lists horse " + std::to_string(horse) + " past its runners");
                continue;
            }
            listed[place] = horse;
            if (!isValidHorseId(horse)) {
                faults.add(at() + " lists no horse");
            } else if (std::find(listed, listed + place, horse) != listed + place) {
                faults.add(at() + " lists horse " + std::to_string(horse) + " twice");
            } else if (!fitsRaceConditions(race, horse)) {
                faults.add(at() + ": horse " + std::to_string(horse) + ", " + std::to_string(horseAge(horse)) +
                           " years old, is not for race " + std::to_string(race.number()));
            }
        }
    }
    for (std::uint32_t horse = 0; horse < kHorseIdCount; ++horse) {
        RaceKey key = horseLatestResult(horse);
        // This season's starts carry the horse's age; one of an earlier season ends the walk.
        for (std::uint32_t step = 0; isCareerRaceKey(key) && key.year() == horseAge(horse); ++step) {
            const std::uint32_t place = resultPlaceOf(key, horse, 0);
            if (step >= kMaxChainResults || place >= resultRunnerCount(key, 0)) {
                faults.add("horse " + std::to_string(horse) + ": the result " + raceKeyText(key) +
                           " of its chain does not list it");
                break;
            }
            key = resultPreviousRaceAt(key, place, 0);
        }
    }
}

}  // namespace qvtest
