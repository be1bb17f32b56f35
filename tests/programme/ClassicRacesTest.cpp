// The classic races and their winners over five seasons.
#include <gtest/gtest.h>

#include "programme/world/ClassicRaces.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceTables.h"
#include "tests/programme/ProgrammeFixture.h"

namespace qv::test {
namespace {

// The tests write their tables as files into the fixture's folder and run the real loaders on
// them. Loaded tables, winners and the year counter are global state, so the order of calls within
// a test matters.
class ClassicRaces : public ProgrammeTest {
protected:
    // Races without a row here read as having no winner. The ASSERT leaves only this helper when
    // loading fails, so the calling test would still run on.
    void loadWinners(const std::vector<std::array<std::uint16_t, 5>>& rows) {
        write("RC3AGEHR.QVL", kit::classicWinnerFileImage(rows));
        ASSERT_EQ(loadClassicWinners(), TableLoad::Loaded);
    }
};

// A file is 25 records of 6 bytes, 150 in all, and index 24 is the last race. Index 25 is out of
// range: the name reads 0xFFFF, month and prize read 0, and the record falls back to that of race
// 0.
TEST_F(ClassicRaces, RecordsOfTheTable) {
    kit::ClassicRaceFixture derby{959, 4, 0, 18, 0, 52};
    kit::ClassicRaceFixture oaks{1001, 5, 3, 29, 1, 63};
    std::vector<kit::ClassicRaceFixture> classics(25);
    classics[0] = derby;
    classics[24] = oaks;
    write("RC3AGE.QVL", kit::classicRaceFileImage(classics));
    ASSERT_EQ(loadClassicRaces(), TableLoad::Loaded);
    EXPECT_EQ(classicRaceNameId(0), 959u);
    EXPECT_EQ(classicRaceMonth(0), 4u);
    EXPECT_EQ(classicRaceWeek(0), 0u);
    EXPECT_EQ(classicRaceTrack(0), 18u);
    EXPECT_EQ(classicRaceSexCondition(24), 1u);
    EXPECT_EQ(classicRaceWeek(24), 3u);
    EXPECT_EQ(classicRacePrize(0), 9000u);
    EXPECT_EQ(classicRacePrize(24), 0u);
    EXPECT_EQ(classicRaceNameId(25), 0xFFFFu);
    EXPECT_EQ(classicRaceMonth(25), 0u);
    EXPECT_EQ(classicRacePrize(25), 0u);
    EXPECT_EQ(classicRaceRecord(25), classicRaceRecord(0));
    EXPECT_EQ(kit::classicRaceFileImage({}).size(), 150u);
    EXPECT_EQ(kit::classicWinnerFileImage({}).size(), 250u);
}

// The five year slots form a ring that turns back one place a year. In year 3 this year is slot 2
// and three years ago is (2 + 3) % 5 = 0; seven years ago is held at four, (2 + 4) % 5 = 1. In
// year 4 slot 2 has become last year, so 2500 is found there.
TEST_F(ClassicRaces, WinnersTurnWithTheYearCounter) {
    loadWinners({});
    setYear(3);
    EXPECT_EQ(classicYearSlot(0), 2u);
    EXPECT_EQ(classicYearSlot(1), 3u);
    EXPECT_EQ(classicYearSlot(3), 0u);
    EXPECT_EQ(classicYearSlot(4), 1u);
    EXPECT_EQ(classicYearSlot(7), 1u);
    setClassicWinner(6, 2500);
    EXPECT_EQ(classicWinner(6, 0), 2500u);
    setYear(4);
    EXPECT_EQ(classicWinner(6, 1), 2500u);
    EXPECT_EQ(classicWinner(6, 0), kNoHorse);
    EXPECT_EQ(classicWinner(25, 0), kNoHorse);
    setClassicWinner(25, 2600);  // nothing
    EXPECT_EQ(classicWinner(0, 0), kNoHorse);
}

TEST_F(ClassicRaces, ForgettingAHorseClearsEveryPlace) {
    loadWinners({});
    setClassicWinner(2, 2410);
    setYear(1);
    setClassicWinner(9, 2410);
    setClassicWinner(10, 2411);
    setClassicWinner(2, 2410);  // the same race's row in two years
    forgetClassicWinner(2410);
    EXPECT_EQ(classicWinner(2, 1), kNoHorse);
    EXPECT_EQ(classicWinner(2, 0), kNoHorse);
    EXPECT_EQ(classicWinner(9, 0), kNoHorse);
    EXPECT_EQ(classicWinner(10, 0), 2411u);
}

// The winners of the file are read again at every new game: a second game of the same run
// starts from the file's winners, not from the first game's.
TEST_F(ClassicRaces, ANewGameStartsFromTheFilesWinners) {
    std::array<std::uint16_t, 5> row{};
    row.fill(kNoHorse);
    // Column 1 is last year's winner while the year counter is 0, and setClassicWinner writes
    // column 0.
    row[1] = 2450;
    loadWinners({row});
    setClassicWinner(0, 3000);
    setClassicWinner(5, 3001);
    // Result.QVL is missing: the new game fails on it, and reads the winners all the same.
    const char* failed = nullptr;
    EXPECT_FALSE(loadNewGameRaceTables(&failed));
    EXPECT_STREQ(failed, "Result.QVL");
    EXPECT_EQ(classicWinner(0, 0), kNoHorse);
    EXPECT_EQ(classicWinner(0, 1), 2450u);
    EXPECT_EQ(classicWinner(5, 0), kNoHorse);
    // Without a file a new game has no winners at all.
    std::filesystem::remove(folder_ / "RC3AGEHR.QVL");
    setClassicWinner(5, 3001);
    // Here a missing file empties the winners, while loadClassicWinners leaves them as they were.
    EXPECT_EQ(resetClassicWinners(), TableLoad::Missing);
    EXPECT_EQ(classicWinner(5, 0), kNoHorse);
    EXPECT_EQ(classicWinner(0, 1), kNoHorse);
}

// The memory is allocated and marked by hand, so a failed load can be seen to leave it alone. 151
// is one byte too many and 249 one too few; both are refused before anything is overwritten.
TEST_F(ClassicRaces, LoadersReadExactSizes) {
    ASSERT_EQ(ThreeAgeGradeMem.allocate(kThreeAgeGradeMemSize), 1);
    ThreeAgeGradeMem.data()[0] = 7;
    EXPECT_EQ(loadClassicRaces(), TableLoad::Missing);
    write("RC3AGE.QVL", std::vector<std::uint8_t>(151, 0));
    EXPECT_EQ(loadClassicRaces(), TableLoad::Refused);
    EXPECT_EQ(classicRaceNameId(0), 7u);
    ASSERT_EQ(ThreeAgeWinHorseMem.allocate(kThreeAgeWinHorseMemSize), 1);
    setClassicWinner(3, 2999);
    EXPECT_EQ(loadClassicWinners(), TableLoad::Missing);
    EXPECT_EQ(classicWinner(3, 0), 2999u);
    write("RC3AGEHR.QVL", std::vector<std::uint8_t>(249, 0));
    EXPECT_EQ(loadClassicWinners(), TableLoad::Refused);
    EXPECT_EQ(classicWinner(3, 0), 2999u);
}

}  // namespace
}  // namespace qv::test
