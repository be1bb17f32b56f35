// The small racing world of the season's steps with the jockeys and the racetracks added, for
// the race planners, the debut schedules and the week's allocation: every jockey retired until
// a test makes him, and helpers for jockeys, calendar races and planned entrants.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "programme/world/RaceTracks.h"
#include "programme/world/WeeklyAllocation.h"
#include "tests/game/SeasonFixture.h"
#include "world/ExtraJockeys.h"
#include "world/Jockeys.h"

namespace qv::test {

// The working lists of one week's allocation, as a test builds or inspects them.
struct AllocationLists {
    WeeklyRunners runners;
    AvailableJockeys available;
    PlayersRunners players;
    BookingTable table;
    LostJockeys lost;
    FreeList freeList;
};

struct PlanningWorld : SeasonWorld {
    static constexpr std::uint16_t kHomeVenueTrack = 2;

    // The season's world, with every home venue running every month at a track of both regions.
    static void reset() {
        SeasonWorld::reset();
        for (std::uint32_t v = 0; v < kVenueCount; ++v) {
            storeLittle<std::uint16_t>(RaceOpen.data() + kVenueTableOffset + 2 * v, kHomeVenueTrack);
        }
    }
    static void resetPeople() {
        ASSERT_TRUE(JockeyTable::allocate());
        ASSERT_TRUE(ExtraJockeyTable::allocate());
        allocateBlock(RaceTrackMem, kTrackRecordCount * kTrackRecordSize);
        for (std::uint32_t id = 0; id < kMainJockeyCount; ++id) setJockeyRetired(id, 1);
        for (std::uint32_t t = 0; t < kTrainerCount; ++t) {
            setTrainerStableJockey(t, kNoJockey);
            setTrainerRegularJockey(t, 0, kNoJockey);
            setTrainerRegularJockey(t, 1, kNoJockey);
        }
    }
    static void releasePeople() {
        JockeyMem.free();
        ExtraJockeyMem.free();
        RaceTrackMem.free();
    }

    // A main jockey of region 0 (関東) or 1 (関西) riding in every style at the skill.
    static void makeJockey(std::uint32_t id, std::uint32_t region, std::uint32_t skill = 100) {
        setJockeyRetired(id, 0);
        setJockeyRegion(id, region);
        setJockeyFrontSkill(id, skill);
        setJockeyMiddleSkill(id, skill);
        setJockeyRearSkill(id, skill);
    }
    // An extra jockey (id 116-239) of a region 2-21, in Japan or not.
    static void makeExtraJockey(std::uint32_t id, std::uint32_t region, bool present) {
        setExtraJockeyRegion(extraJockeyIndex(id), region);
        setExtraJockeyPresent(extraJockeyIndex(id), present ? 1 : 0);
    }
    // Every extra jockey away from Japan, of a region no visitor has (Oceania).
    static void scatterExtraJockeys() {
        for (std::uint32_t index = 0; index < kExtraJockeyCount; ++index) {
            setExtraJockeyRegion(index, 6);
            setExtraJockeyPresent(index, 0);
        }
    }
    static void setTrackCountryGroup(std::uint32_t track, std::uint32_t group) {
        track_fields::ConditionGroup::set(RaceTrackMem.data() + track * kTrackRecordSize, static_cast<std::uint16_t>(group));
    }
    static void setRaceTrack(std::uint32_t race, std::uint32_t track) {
        race_fields::TrackId::set(RaceDataMem.data() + race * kRaceRecordSize, static_cast<std::uint16_t>(track));
    }
    static void setRaceSex(std::uint32_t race, std::uint32_t condition) {
        race_fields::SexCondition::set(RaceDataMem.data() + race * kRaceRecordSize, condition);
    }
    static void setNoFillies(std::uint32_t race) {
        race_fields::FinderSkipsFillies::set(RaceDataMem.data() + race * kRaceRecordSize, 1);
    }
    static void setPriorityPlaces(std::uint32_t race, std::uint32_t places) {
        race_fields::PriorityRight::set(RaceDataMem.data() + race * kRaceRecordSize, places);
    }
    // n horses planned for the race already.
    static void plan(RaceKey key, std::uint32_t n) { setPlannedEntrantCount(key, n); }
};

class PlanningTest : public ::testing::Test, protected PlanningWorld {
protected:
    void SetUp() override {
        reset();
        setRandomStir(0);
        resetPeople();
        scatterExtraJockeys();
    }
    void TearDown() override {
        releasePeople();
        release();
    }
};

}  // namespace qv::test
