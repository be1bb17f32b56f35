// The race card's tipsters: how many runners each picks, in which order, and the short comment
// each runner gets from its marks and its place by rating.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/SjisLiteral.h"
#include "raceday/rules/TipsterPicks.h"
#include "tests/race/RaceFixture.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Each test sets up a field of runners, then reads the picks as a grid of tipster by position,
// where kNoPick marks an empty position.
class TipsterPicksTest : public RaceTest {
protected:
    // A field of its own with the given ratings.
    static void fieldOfRatings(const std::vector<std::uint32_t>& ratings) {
        // The field has to exist before the ratings go in, since they are written by runner index
        // over the runners just set up.
        ownField(ownRace(5, 0, 1600), spreadField(static_cast<std::uint32_t>(ratings.size())));
        for (std::uint32_t i = 0; i < ratings.size(); ++i) setRunnerRating(i, ratings[i]);
    }

    // Counts up to the first kNoPick, so the picks of a tipster must stand without gaps; the bound
    // keeps a full row from running on into the next tipster's.
    static std::uint32_t picksOf(const TipsterPicks& picks, std::uint32_t t) {
        std::uint32_t n = 0;
        while (n < kPicksPerTipster && picks.pick(t, n) != kNoPick) ++n;
        return n;
    }
};

TEST_F(TipsterPicksTest, EachTipsterPicksAsManyAsTheFieldAllows) {
    struct Case {
        std::uint32_t runners;
        std::uint32_t counts[kTipsters];
    };
    // The sizes lie on both sides of each step: tipster 2 gains a pick at 8 and 12 runners, the
    // others at 7, 9 and 12.
    const Case cases[] = {
        {5, {3, 3, 2, 3, 3}}, {6, {3, 3, 2, 3, 3}},  {7, {4, 4, 2, 4, 4}},  {8, {4, 4, 3, 4, 4}},
        {9, {5, 5, 3, 5, 5}}, {11, {5, 5, 3, 5, 5}}, {12, {6, 6, 4, 6, 6}}, {16, {6, 6, 4, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("runners " + std::to_string(c.runners));
        // Equal ratings for the whole field leave its size as the only thing that differs between
        // the cases.
        fieldOfRatings(std::vector<std::uint32_t>(c.runners, 100));
        TipsterPicks picks;
        computeTipsterPicks(picks);
        for (std::uint32_t t = 0; t < kTipsters; ++t) {
            EXPECT_EQ(picksOf(picks, t), c.counts[t]) << "tipster " << t;
            std::set<std::uint32_t> distinct;
            for (std::uint32_t p = 0; p < picksOf(picks, t); ++p) {
                EXPECT_LT(picks.pick(t, p), c.runners);
                distinct.insert(picks.pick(t, p));
            }
            // The set swallows a repeated runner, so it comes out smaller than the count if one
            // was picked twice.
            EXPECT_EQ(distinct.size(), picksOf(picks, t)) << "a runner picked twice by tipster " << t;
        }
    }
}

TEST_F(TipsterPicksTest, TheRatingTipsterRanksByRatingWithTheLowerRunnerFirstOnTies) {
    // By rating the order is 1, 3, 5, 2, 0, 4. Six runners allow tipster 0 three picks, so runner
    // 2 in fourth place is already left out.
    fieldOfRatings({90, 120, 100, 120, 80, 110});
    TipsterPicks picks;
    computeTipsterPicks(picks);
    EXPECT_EQ(picks.pick(0, 0), 1u);
    EXPECT_EQ(picks.pick(0, 1), 3u) << "equal ratings keep runner order";
    EXPECT_EQ(picks.pick(0, 2), 5u);
    EXPECT_EQ(picks.pick(0, 3), kNoPick);
    EXPECT_EQ(picks.positionOf(0, 3), 1u);
    EXPECT_EQ(picks.positionOf(0, 4), kNoPick);
    // The rank counts from 0 over the whole field, picked or not: runner 4 with 80 is last, at 5.
    EXPECT_EQ(ratingRank(3), 1u);
    EXPECT_EQ(ratingRank(4), 5u);
}

TEST_F(TipsterPicksTest, CommentsFollowTheMarksAndTheRatingPlace) {
    fieldOfRatings({130, 120, 110, 100, 90, 80});
    TipsterPicks picks;
    // Every tipster puts runner 0 first and runner 1 second; runner 3 gets one ▲ and runner 4
    // one △; runner 5 nothing.
    for (std::uint32_t t = 0; t < kTipsters; ++t) {
        // The picks are laid out tipster by tipster, so position p of tipster t is at t *
        // kPicksPerTipster + p.
        picks.runners[t * kPicksPerTipster + 0] = 0;
        picks.runners[t * kPicksPerTipster + 1] = 1;
    }
    // Indices 2 and 3 fall in the row of tipster 0, so no other tipster marks runners 3 and 4.
    picks.runners[2] = 3;
    picks.runners[3] = 4;
    CardComments comments;
    EXPECT_STREQ(comments.comment(picks, 0), "敵なし"_sj.c_str()) << "five ◎ for the best rated";
    EXPECT_STREQ(comments.comment(picks, 1), "二番手"_sj.c_str()) << "second by rating, five ○ but no ◎";
    EXPECT_STREQ(comments.comment(picks, 2), "連下か"_sj.c_str()) << "third by rating, unmarked";
    EXPECT_STREQ(comments.comment(picks, 3), "怖い"_sj.c_str()) << "a ▲ among the others";
    EXPECT_STREQ(comments.comment(picks, 4), "連下"_sj.c_str()) << "a △ among the others";
    EXPECT_STREQ(comments.comment(picks, 5), "無理だ"_sj.c_str());
    // CardComments keeps its place in the list between calls, so asking again for the same runner
    // gives another text and the order of these calls matters.
    EXPECT_STREQ(comments.comment(picks, 5), "敵強し"_sj.c_str()) << "the list of the unmarked moves on";
    EXPECT_STREQ(tipsterMark(0), "◎"_sj.c_str());
    EXPECT_STREQ(tipsterMark(kNoPick), "－"_sj.c_str());
}

}  // namespace
}  // namespace qv::test
