// What the booking of a result reads of a runner's chain of results: whether its regular jockey
// is dropped after a race ridden by another, and whether it ran the week before too; and the
// walk of a chain's keys, whose places are read only when asked for, against the walk of whole
// results.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "raceday/rules/ResultBook.h"
#include "tests/programme/PlanningFixture.h"
#include "world/CareerChain.h"

namespace qv::test {
namespace {

constexpr std::uint32_t kHorse = 5;
constexpr std::uint32_t kRegular = 7;
constexpr std::uint32_t kOther = 8;
constexpr std::uint32_t kAge = 5;

struct ChainRun {
    std::uint32_t jockey;
    std::uint32_t place;
    std::uint32_t grade = kGradeOpen;
    std::uint32_t week = 0;  // weeks before the latest; 0: one more than the run after it
};

class ResultChainsTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        makeTrainer(0, 0, 0, 3);
        makeHorse(kHorse, kAge, 0);
        setCurrentDate(11, 3, 0);
    }

    // The horse's chain, newest first, in races of this season counted back from December
    // week 2; each race of its own id and grade. Returns the keys, newest first.
    static std::vector<RaceKey> giveChain(const std::vector<ChainRun>& runs) {
        std::vector<RaceKey> keys;
        std::uint32_t back = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            back = runs[i].week != 0 ? runs[i].week : (i == 0 ? 0 : back + 1);
            const std::uint32_t w = 46 - back;
            const auto race = static_cast<std::uint32_t>(100 + i);
            makeRace(race, runs[i].grade);
            RaceKey key = openRace(race, 0, w / 4, w % 4, 0, static_cast<std::uint32_t>(i % 7));
            key.setYear(kAge);
            clearResultRecord(key, 0);
            setResultHorseAt(key, runs[i].place, kHorse, 0);
            setResultJockeyAt(key, runs[i].place, runs[i].jockey, 0);
            keys.push_back(key);
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const RaceKey previous = i + 1 < keys.size() ? keys[i + 1] : kNoRaceKey;
            setResultPreviousRaceAt(keys[i], runs[i].place, previous, 0);
        }
        setHorseLatestResult(kHorse, keys.empty() ? kNoRaceKey : keys.front());
        return keys;
    }
};

// The regular stays while he rode one of the last three races, or once won a ＧⅠ or two graded
// races on the horse, however far back; otherwise three rides by others since his last drop him.
TEST_F(ResultChainsTest, TheRegularJockeyIsDroppedAfterThreeRidesByOthers) {
    struct Case {
        const char* what;
        std::vector<ChainRun> chain;
        std::uint32_t drop;
    };
    const Case cases[] = {
        {"he rode the latest", {{kRegular, 3}}, 0},
        {"two others since", {{kOther, 3}, {kOther, 4}, {kRegular, 3}}, 0},
        {"three others since", {{kOther, 3}, {kOther, 4}, {kOther, 5}, {kRegular, 3}}, 1},
        {"never rode it", {{kOther, 3}, {kOther, 4}, {kOther, 5}}, 1},
        {"two others, the older races by others",
         {{kOther, 3}, {kRegular, 3}, {kOther, 3}, {kOther, 3}, {kOther, 3}},
         0},
        {"a ＧⅠ won long ago", {{kOther, 3}, {kOther, 4}, {kOther, 5}, {kRegular, 3}, {kRegular, 0, kGradeG1}}, 0},
        {"one graded win", {{kOther, 3}, {kOther, 4}, {kOther, 5}, {kRegular, 0, kGradeG3}}, 1},
        {"two graded wins",
         {{kOther, 3}, {kOther, 4}, {kOther, 5}, {kRegular, 0, kGradeG3}, {kOther, 2}, {kRegular, 0, kGradeG2}},
         0},
        {"an open race won twice", {{kOther, 3}, {kOther, 4}, {kOther, 5}, {kRegular, 0}, {kRegular, 0}}, 1},
        {"no results", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        giveChain(c.chain);
        EXPECT_EQ(shouldDropRegularJockey(kHorse, kRegular), c.drop);
    }
    giveChain({{kOther, 3}, {kOther, 4}, {kOther, 5}});
    EXPECT_EQ(shouldDropRegularJockey(kHorse, kNoJockey), 0u) << "no regular to drop";
}

TEST_F(ResultChainsTest, RanLastWeekTooComparesTheTwoLatestRaces) {
    struct Case {
        const char* what;
        std::vector<ChainRun> chain;
        std::uint32_t ran;
    };
    const Case cases[] = {
        {"the week before", {{kOther, 3}, {kOther, 1, kGradeOpen, 1}}, 1},
        {"two weeks before", {{kOther, 3}, {kOther, 1, kGradeOpen, 2}}, 0},
        {"the week before, older races after it",
         {{kOther, 3}, {kOther, 1, kGradeOpen, 1}, {kOther, 1, kGradeOpen, 5}},
         1},
        {"one race only", {{kOther, 3}}, 0},
        {"no results", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        giveChain(c.chain);
        EXPECT_EQ(ranLastWeekToo(kHorse), c.ran);
    }
}

// The walk of keys offers what the walk of results offers, places included, and stops where it
// stops: at the chain's end, at a visit's no, and after the longest career on a chain that loops.
TEST_F(ResultChainsTest, TheWalkOfKeysOffersTheChainsResults) {
    const std::vector<RaceKey> keys = giveChain({{kOther, 3}, {kRegular, 0}, {kOther, 15}, {kOther, 1}});
    using Offer = std::tuple<RaceKey, std::uint32_t, std::uint32_t>;
    const auto both = [&](bool toNone, std::uint32_t stopAfter) {
        std::vector<Offer> results;
        std::vector<Offer> keysWalked;
        const std::uint32_t offered = walkCareerChain(kHorse, toNone, [&](const CareerResult& r) {
            results.emplace_back(r.key, r.place, r.yearsAgo);
            return results.size() < stopAfter;
        });
        const std::uint32_t offeredKeys =
            walkCareerKeys(kHorse, toNone, [&](RaceKey key, std::uint32_t yearsAgo, const auto& placeOf) {
                keysWalked.emplace_back(key, placeOf(), yearsAgo);
                return keysWalked.size() < stopAfter;
            });
        EXPECT_EQ(offeredKeys, offered);
        EXPECT_EQ(keysWalked, results);
        return results;
    };
    for (const bool toNone : {false, true}) {
        const std::vector<Offer> all = both(toNone, 1000);
        ASSERT_EQ(all.size(), 4u);
        EXPECT_EQ(all[2], Offer(keys[2], 15u, 0u));
        EXPECT_EQ(both(toNone, 2).size(), 2u);
    }
    setResultPreviousRaceAt(keys.back(), 1, keys.front(), 0);
    EXPECT_EQ(both(false, 1000).size(), kMaxCareerResults);
}

}  // namespace
}  // namespace qv::test
