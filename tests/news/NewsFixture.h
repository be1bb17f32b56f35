// The season's small world with the jockeys, and a helper that writes a horse's career into
// the result history the way the race bookkeeping does: each result links to the horse's
// previous race, and the key's year field holds the horse's age then.
#pragma once

#include <cstdint>
#include <cstring>

#include "news/Services.h"
#include "programme/world/ResultHistory.h"
#include "tests/game/SeasonFixture.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"

namespace qv::test {

struct NewsWorld : SeasonWorld {
    static void reset() {
        SeasonWorld::reset();
        allocateBlock(JapanRecordDataMem, kJapanRecordDataMemSize);
        // As the weekday's end leaves it: no injured star.
        setHorseOfTheWeek(kNoHorse);
        ASSERT_TRUE(JockeyTable::allocate());
        for (std::uint32_t id = 0; id < kMainJockeyCount; ++id) {
            setJockeyRetired(id, 0);
            setJockeyWinMilestone(id, 0);
            setJockeyCareerWins(id, 0);
            setJockeyAgeField(id, 10);
        }
    }

    // The horse finishes at place in the race of the key (year 0) that many seasons ago; the
    // result becomes the head of its chain. A result written for the first time gets horses
    // of the public table at its other places, so that it is not empty.
    static void run(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo = 0,
                    std::uint32_t runners = 8) {
        RaceKey chainKey = key;
        chainKey.setYear(horseAge(horse) - yearsAgo);
        if (resultRunnerCount(key, yearsAgo) == 0) {
            setResultRunnerCount(key, runners, yearsAgo);
            for (std::uint32_t p = 0; p < runners; ++p) setResultHorseAt(key, p, kFirstPublicHorseId + p, yearsAgo);
        }
        setResultHorseAt(key, place, horse, yearsAgo);
        setResultPreviousRaceAt(key, place, horseLatestResult(horse), yearsAgo);
        setHorseLatestResult(horse, chainKey);
    }
};

class NewsWorldTest : public ::testing::Test, protected NewsWorld {
protected:
    void SetUp() override {
        reset();
        setRandomStir(0);
        resetTopicRecord(record_);
    }
    void TearDown() override { release(); }

    TopicRecord record_{};
};

using NewsUiTest = SeasonUiFixture<NewsWorld>;

}  // namespace qv::test
