// The blood-line dominance ranking over a small world: the families of each region by their
// shares, the family without a nick below every family with one, the world from the three
// regions, a family's own page, and the overview's rows and bars.
#include <gtest/gtest.h>

#include "breeding/BloodLineRankingWindow.h"
#include "breeding/rules/BloodLineRanking.h"
#include "tests/game/BloodLineFixture.h"

namespace qv::test {
namespace {

class BloodLineRankingTest : public BloodLineWorldTest {
protected:
    void SetUp() override {
        BloodLineWorldTest::SetUp();
        // Families: root 0 (lines 0 and 3), root 1, root 2 (no nick with anything).
        makeLine(0, 0);
        makeLine(1, 1);
        makeLine(2, 2);
        makeLine(3, 0);
        setBloodLineNick(0, 1, 1);
        setBloodLineNick(3, 1, 1);
    }

    // A stallion at stud of a line (base 5000 + id), with progeny earnings.
    static void makeStallion(std::uint32_t s, std::uint32_t farm, std::uint32_t line, std::uint32_t earnings) {
        setSireBaseHorse(s, 5000 + s);
        setBaseHorseAbility(5000 + s, 60);
        setBaseHorseBloodLine(5000 + s, line);
        setSireFarm(s, farm);
        setSireProgenyEarnings(s, earnings);
    }
};

TEST_F(BloodLineRankingTest, FamiliesRankByShareWithTheNicklessFamilyLast) {
    // Japan: line 2 (no nick) earns most, then family 0 (lines 0 and 3), then family 1.
    makeStallion(0, kJapanFarm, 2, 500000);
    makeStallion(1, kJapanFarm, 0, 200000);
    makeStallion(2, kJapanFarm, 3, 100000);
    makeStallion(3, kJapanFarm, 1, 200000);
    BloodLineRankingData data;
    const NickFamilyFlags noNick = markNickFamilies();
    EXPECT_TRUE(noNick[2]);
    EXPECT_FALSE(noNick[0]);
    computeBloodLineRanking(data, 0, noNick);
    const BloodLineRegionRanking& japan = data.regions[0];
    ASSERT_EQ(japan.computed, 1u);
    EXPECT_EQ(japan.rankRoot[0], 0u);
    EXPECT_EQ(japan.rankShare[0], 300u);
    EXPECT_EQ(japan.rankLeader[0], 1u) << "the family's best stallion";
    EXPECT_EQ(japan.rankRoot[1], 1u);
    EXPECT_EQ(japan.rankRoot[2], 2u) << "half the region, yet below every family with a nick";
    EXPECT_EQ(japan.rankShare[2], 500u);
    EXPECT_EQ(japan.rankRoot[3], 3u) << "then the other entries in index order";
    EXPECT_EQ(japan.rankShare[3], 0u);
    EXPECT_EQ(japan.rankLeader[3], kNoRankedStallion);

    std::array<std::uint8_t, kBloodLineCount> lines{};
    ASSERT_EQ(familyLinesByShare(japan, 0, lines), 2u);
    EXPECT_EQ(lines[0], 0u);
    EXPECT_EQ(lines[1], 3u);
    EXPECT_EQ(familyLinesByShare(japan, 2, lines), 0u) << "a page lists only lines with a nick";
}

TEST_F(BloodLineRankingTest, TheWorldSumsTheRegionsAndComputesThemOnce) {
    makeStallion(0, kJapanFarm, 0, 100000);
    makeStallion(1, kUsaFarm, 1, 100000);
    BloodLineRankingData data;
    const NickFamilyFlags noNick = markNickFamilies();
    computeBloodLineRanking(data, kWorldRegion, noNick);
    for (std::uint32_t r = 0; r < kRankingRegions; ++r) EXPECT_EQ(data.regions[r].computed, 1u) << r;
    EXPECT_EQ(data.regions[0].rankShare[0], 1000u);
    EXPECT_EQ(data.regions[1].rankShare[0], 1000u);
    EXPECT_EQ(data.regions[2].rankShare[0], 0u) << "a region where nothing scores shares nothing";
    EXPECT_EQ(data.regions[kWorldRegion].rankShare[0], 500u);
    EXPECT_EQ(data.regions[kWorldRegion].rankShare[1], 500u);

    // Computed regions are kept until the paper is opened again.
    setSireProgenyEarnings(1, 0);
    computeBloodLineRanking(data, 1, noNick);
    EXPECT_EQ(data.regions[1].rankShare[0], 1000u);
}

TEST_F(BloodLineRankingTest, RowsAndBarsOfTheOverview) {
    struct Hit {
        Point p;
        std::uint32_t row;
    };
    const Hit hits[] = {{{64, 136}, 0}, {{305, 159}, 0}, {{100, 160}, 1}, {{100, 495}, 14},
                        {{100, 496}, kNoRankingRow}, {{63, 200}, kNoRankingRow}, {{306, 200}, kNoRankingRow},
                        {{100, 135}, kNoRankingRow}};
    for (const Hit& h : hits) EXPECT_EQ(rankingRowAt(h.p), h.row) << h.p.x << "," << h.p.y;
    EXPECT_EQ(rankingBarWidth(0), 0);
    EXPECT_EQ(rankingBarWidth(250), 84);
    EXPECT_EQ(rankingBarWidth(500), 168) << "the whole share column from 50 %";
    EXPECT_EQ(rankingBarWidth(1000), 168);
}

}  // namespace
}  // namespace qv::test
