// The year end's new sire line over a small world: who founds it (sons, the branch's share of
// the country and the bonus for many sons, the first of equal candidates, nothing when every
// line is in use or the country has no strength), and what founding does (the line's record,
// the branch moved to it, its nicks, the founder's number given up to his sons).
#include <gtest/gtest.h>

#include "game/rules/NewSireLine.h"
#include "tests/game/BloodLineFixture.h"

namespace qv::test {
namespace {

constexpr std::uint32_t kBranch = 7;
constexpr std::uint32_t kOldLine = 1;

class NewSireLineTest : public BloodLineWorldTest {
protected:
    void SetUp() override {
        BloodLineWorldTest::SetUp();
        makeLine(0, 0);
        makeLine(kOldLine, 0);
        setBloodLineNick(0, kOldLine, 1);
    }

    // A stallion at stud (base 5000 + id) over ancestor record 100 + id, named, of the old line.
    static void makeStallion(std::uint32_t s, std::uint32_t farm, std::uint32_t earnings, std::uint32_t sireAncestorIndex,
                             std::uint32_t number) {
        const std::uint32_t base = 5000 + s;
        const std::uint32_t a = 100 + s;
        setSireBaseHorse(s, base);
        setBaseHorseAge(base, 10);
        setBaseHorseAbility(base, 60);
        setBaseHorseBloodLine(base, kOldLine);
        setSireFarm(s, farm);
        setSireAncestor(s, a);
        setSireProgenyEarnings(s, earnings);
        setAncestorNameId(a, 0, 10 + s);
        setAncestorBloodLine(a, kOldLine);
        setAncestorSireLink(a, sireAncestorIndex);
        setAncestorNumber(a, number);
        if (number != 0) setAncestorNumberUsed(number, 1);
    }

    // A branch head (stallion `head`, his sire unnumbered) with sons standing abroad, so that
    // only the head's own earnings count for the branch in Japan. The country's other earnings
    // stand with stallion 300 of another branch: a share in percent of 1,000,000.
    static void makeBranch(std::uint32_t head, std::uint32_t number, std::uint32_t sons, std::uint32_t sharePercent,
                           std::uint32_t firstSon) {
        makeStallion(head, kJapanFarm, sharePercent * 10000, kUnknownAncestor, number);
        for (std::uint32_t k = 0; k < sons; ++k) makeStallion(firstSon + k, kUsaFarm, 0, 100 + head, number);
    }
    static void makeRestOfCountry(std::uint32_t percent) {
        makeStallion(300, kJapanFarm, percent * 10000, kUnknownAncestor, 99);
        setBaseHorseBloodLine(5300, 0);
    }
};

TEST_F(NewSireLineTest, SonsAndShareDecideTheFounder) {
    struct Case {
        std::uint32_t sons;
        std::uint32_t share;
        bool founds;
    };
    // More than two sons; a share above 5 % with 1 point for 5 sons and 2 for 6 or more.
    const Case cases[] = {{2, 50, false}, {3, 5, false}, {3, 6, true}, {4, 6, true},
                          {5, 5, true},   {6, 4, true},  {6, 3, false}};
    bool first = true;
    for (const Case& c : cases) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        makeBranch(0, kBranch, c.sons, c.share, 10);
        makeRestOfCountry(100 - c.share);
        EXPECT_EQ(sireBranchScore(0), c.share) << c.sons << " sons";
        EXPECT_EQ(findSireLineFounder() == 0, c.founds) << c.sons << " sons, " << c.share << " %";
    }
}

TEST_F(NewSireLineTest, TheFirstOfEqualCandidatesFoundsAndNothingWithoutRoomOrStrength) {
    makeBranch(3, kBranch, 3, 10, 10);
    makeBranch(1, kBranch + 1, 3, 10, 20);
    makeRestOfCountry(80);
    EXPECT_EQ(findSireLineFounder(), 1u) << "equal totals: the lower stallion id";

    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        if (!isBloodLineInUse(l)) makeLine(l, l);
    }
    EXPECT_EQ(findSireLineFounder(), kNoSire) << "every line in use";
    EXPECT_EQ(foundSireLine(1), kNoBloodLine);

    setBloodLineName(40, "");
    ASSERT_EQ(findSireLineFounder(), 1u);
    for (std::uint32_t s : {1u, 3u, 300u}) setSireProgenyEarnings(s, 0);
    EXPECT_EQ(sireBranchScore(1), 0u) << "a country without strength shares nothing";
    EXPECT_EQ(findSireLineFounder(), kNoSire);
}

TEST_F(NewSireLineTest, FoundingMovesTheBranchAndGivesTheSonsBranchesOfTheirOwn) {
    makeBranch(0, kBranch, 3, 20, 10);
    makeRestOfCountry(80);
    // The founder: turf 3, dirt 0.
    setBaseHorseTurfAptitude(5000, 3);
    setBaseHorseDirtAptitude(5000, 0);
    // The old line nicks with lines 2, 3 and 4, each compatible (1-9 nicks); no notable dams.
    for (std::uint32_t l : {2u, 3u, 4u}) {
        makeLine(l, l);
        setBloodLineNick(kOldLine, l, 1);
    }
    // A pony, a racehorse and a broodmare of the branch, and a named ancestor record in it.
    for (std::uint32_t base : {6000u, 6001u, 7000u}) setBaseHorseAbility(base, 50);
    setPonySire(0, 10);
    setPonyBaseIndex(0, 6000);
    setPonyValue(0, 5);
    setHorseSire(0, 10);
    setHorseBaseIndex(0, 6001);
    setMareBaseIndex(0, 7000);
    setMareValue(0, 10);
    setMareAncestor(0, 500);
    setAncestorNameId(500, 0, 50);
    setAncestorNumber(500, kBranch);
    const std::uint32_t sonAtStud = 10;

    ASSERT_EQ(findSireLineFounder(), 0u);
    const std::uint32_t line = foundSireLine(0);
    ASSERT_EQ(line, 5u) << "the first free line";
    EXPECT_STREQ(bloodLineName(line), sireName(0));
    EXPECT_EQ(bloodLineRoot(line), bloodLineRoot(kOldLine));
    EXPECT_EQ(bloodLineSurfaceBias(line), 1u);

    EXPECT_EQ(sireBloodLine(0), line);
    EXPECT_EQ(sireBloodLine(sonAtStud), line);
    EXPECT_EQ(ponyBloodLine(0), line);
    EXPECT_EQ(horseBloodLine(0), line);
    EXPECT_EQ(mareBloodLine(0), line);
    EXPECT_EQ(ancestorBloodLine(500), line);
    EXPECT_EQ(sireBloodLine(300), 0u) << "another branch keeps its line";

    EXPECT_EQ(countNicks(line), 2u) << "two nicks through the old line";
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        if (hasBloodLineNick(line, l)) {
            EXPECT_TRUE(hasBloodLineNick(kOldLine, l)) << l;
        }
    }

    EXPECT_FALSE(isAncestorNumberUsed(kBranch)) << "the founder's number is given up";
    EXPECT_TRUE(isValidAncestorNumber(sireNumber(sonAtStud)));
    EXPECT_NE(sireNumber(sonAtStud), kBranch);
    EXPECT_FALSE(isSireRetired(0)) << "the founder stays at stud";
    EXPECT_EQ(findSireLineFounder(), kNoSire) << "he heads no branch any more";
}

}  // namespace
}  // namespace qv::test
