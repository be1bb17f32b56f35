// The kit's world after a new game, with helpers that set up a race: a field of its own made
// of runners drawn to order, or a calendar race with real horses and jockeys of the world.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/NewGame.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "race/RaceViewer.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulator.h"
#include "race/rules/RunnerTable.h"
#include "tests/game/WorldFixture.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"

namespace qv::test {

// The virtual time of the first line of a headless log that holds text.
inline std::uint64_t timeOfLogLine(const std::vector<std::string>& log, const std::string& text) {
    for (const std::string& line : log) {
        if (line.find(text) != std::string::npos) return std::stoull(line.substr(1, line.find(']') - 1));
    }
    ADD_FAILURE() << "no log line with " << text;
    return 0;
}

// The figures of one runner of a field of its own.
struct Runner {
    std::uint32_t ability = 70;
    std::uint32_t form = 120;
    std::uint32_t speed = 60;
    std::uint32_t stamina = 60;
    std::uint32_t early = 3;
    std::uint32_t kick = 3;
    std::uint32_t temperament = 1;
    std::uint32_t condition = 20;
    std::uint32_t age = 4;
    std::uint32_t sex = 0;
    std::uint32_t grit = 0;
    std::uint32_t weight = 56;
};

class RaceTest : public qvtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        const auto exit = runUntilExit([] { resetWorld(); });
        ASSERT_FALSE(exit.has_value()) << "the new game's world did not load";
    }

public:
    // The replay of the race just simulated at its start: the length and marks of that race, its
    // runners (replay.runnerCount of them) behind the gate and the replay at its second
    // checkpoint, as the scene has it when the gates open.
    static void startReplay(RaceReplay& replay) {
        replay.raceLength = static_cast<std::int32_t>(raceLengthUnits());
        replay.homeStraightMark = static_cast<std::int32_t>(homeStraightPoint());
        replay.lastStretchMark = static_cast<std::int32_t>(lastStretchPoint());
        replay.resetRunners();
        setRaceCheckpointIndex(0);
        stepReplayCheckpoint();
        stepReplayCheckpoint();
    }

    // A race of its own at the track, as the versus mode sets one up.
    static RaceConditions& ownRace(std::uint32_t track, std::uint32_t surface, std::uint32_t metres,
                                   std::uint32_t going = 0, std::uint32_t seed = 1234) {
        RaceConditions& race = standAloneRaceConditions();
        race.setRaceSeed(seed);
        race.clearProgrammeRaceFlag();
        race.setRaceId(kNoRace);
        race.setRaceName("テスト");
        race.setRaceTrack(track);
        race.setRaceSurface(surface);
        race.setRaceDistanceIndex(distanceIndexOfMetres(metres));
        race.setRaceWeather(0);
        race.setRaceGoing(going);
        race.setRaceNumber(kStandAloneRaceNumber);
        return race;
    }

    static RunnerProfile profileOf(const Runner& r, std::uint32_t i) {
        RunnerProfile p{};
        setProfileName(p, ("ホース" + std::to_string(i)).c_str());
        namespace pf = profile_fields;
        pf::Ability::set(p.bytes, static_cast<std::uint8_t>(r.ability));
        pf::Form::set(p.bytes, static_cast<std::uint8_t>(r.form));
        pf::Speed::set(p.bytes, static_cast<std::uint8_t>(r.speed));
        pf::Stamina::set(p.bytes, static_cast<std::uint8_t>(r.stamina));
        pf::EarlySpeed::set(p.bytes, static_cast<std::uint8_t>(r.early));
        pf::FinishKick::set(p.bytes, static_cast<std::uint8_t>(r.kick));
        pf::Temperament::set(p.bytes, static_cast<std::uint8_t>(r.temperament));
        pf::Condition::set(p.bytes, static_cast<std::uint8_t>(r.condition));
        pf::Age::set(p.bytes, static_cast<std::uint8_t>(r.age));
        pf::Sex::set(p.bytes, static_cast<std::uint8_t>(r.sex));
        pf::Grit::set(p.bytes, static_cast<std::uint8_t>(r.grit));
        pf::TurfAptitude::set(p.bytes, 2);
        pf::DirtAptitude::set(p.bytes, 2);
        pf::HeavyAptitude::set(p.bytes, 1);
        pf::TravelTolerance::set(p.bytes, 4);
        pf::ClassCode::set(p.bytes, 6);
        pf::BodyWeight::set(p.bytes, 470);
        pf::IdealWeight::set(p.bytes, 470);
        return p;
    }

    // Fills the stand-alone table with the runners, jockeys 0, 1, 2 ... of the world.
    static RunnerTable& ownField(RaceConditions& race, const std::vector<Runner>& runners) {
        RunnerTable& table = standAloneRunnerTable();
        setRunnerCount(static_cast<std::uint32_t>(runners.size()), &race);
        for (std::uint32_t i = 0; i < runners.size(); ++i) {
            setRunnerProfile(i, profileOf(runners[i], i));
            setRunnerJockey(i, i);
            setRunnerWeightCarried(i, runners[i].weight);
            setRunnerSide(i, 0);
        }
        return table;
    }

    // A field of n runners whose figures spread a little from runner to runner.
    static std::vector<Runner> spreadField(std::uint32_t n) {
        std::vector<Runner> runners(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            runners[i].ability = 55 + (i * 7) % 40;
            runners[i].speed = 40 + (i * 13) % 55;
            runners[i].stamina = 35 + (i * 11) % 60;
            runners[i].early = (i * 3) % 8;
            runners[i].kick = (i * 5) % 8;
            runners[i].temperament = i % 4;
            runners[i].condition = 10 + (i * 3) % 20;
            runners[i].grit = i % 5;
        }
        return runners;
    }

    // Main-table racehorses of racing age in training, in id order.
    static std::vector<std::uint32_t> racehorses(std::uint32_t n, std::uint32_t skip = 0) {
        std::vector<std::uint32_t> horses;
        for (std::uint32_t id = 0; id < kMainHorseCount && horses.size() < n; ++id) {
            if (isHorseAtStud(id) != 0 || isHorseRetired(id) || horseAge(id) < 4) continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            horses.push_back(id);
        }
        return horses;
    }

    // A calendar race with sixteen of the world's horses and jockeys, prepared as the race day does.
    static void calendarField(RaceKey key, std::uint32_t going) {
        ProgrammeRaceConditions& race = programmeRaceConditions();
        race.setRaceFromKey(key);
        race.setRaceWeather(0);
        race.setRaceGoing(going);
        race.setRaceNumber(10);
        race.setRaceAttendedTrack(61);
        ProgrammeRunnerTable& table = programmeRunnerTable();
        const std::vector<std::uint32_t> horses = racehorses(16, 40);
        setRunnerCount(16, &race);
        for (std::uint32_t i = 0; i < 16; ++i) {
            table.placeProgrammeRunner(i, horses[i]);
            setRunnerJockey(i, i * 3);
        }
        table.prepareRunners();
    }

    // The first calendar race key whose race has the surface and distance.
    static RaceKey calendarRace(std::uint32_t surface, std::uint32_t metres, std::uint32_t minGrade = 0) {
        for (std::uint32_t month = 0; month < 12; ++month) {
            for (std::uint32_t week = 0; week < 4; ++week) {
                for (std::uint32_t area = 0; area < 3; ++area) {
                    for (std::uint32_t day = 0; day < 2; ++day) {
                        for (std::uint32_t number = 0; number < 12; ++number) {
                            const RaceKey key = makeRaceKey(month, week, day, area, number, 0);
                            const RaceId race = raceOfKey(key);
                            if (!isValidRaceId(race) || raceSurface(race) != surface ||
                                raceDistance(race) != metres || raceGrade(race) < minGrade) {
                                continue;
                            }
                            return key;
                        }
                    }
                }
            }
        }
        return kNoRaceKey;
    }
};

}  // namespace qv::test
