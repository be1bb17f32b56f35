// The rules of the new year: the jockeys' cycle of retirements and rookies (and a new-jockey
// file that is missing or short), stable jockeys going freelance by wish or by earnings,
// trainers' regular riders drawn from a pool that may hold nobody new, a trainer turning a new
// horse down, the renewal of the Oceania and local-track horses, the foreign prize money, and
// the year-end sale's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/Random.h"
#include "game/rules/FoalSale.h"
#include "game/rules/JockeyTurnover.h"
#include "game/rules/NewJockeys.h"
#include "game/rules/RacingWorldRenewal.h"
#include "game/rules/Yearlings.h"
#include "platform/ExitCodes.h"
#include "tests/world/NamesFixture.h"
#include "world/FoalSlots.h"
#include "world/OceaniaHorses.h"
#include "world/Ponies.h"
#include "world/PublicHorses.h"

namespace qv::test {
namespace {

class NewYearRules : public NamesTest {
protected:
    void SetUp() override {
        NamesTest::SetUp();
        ASSERT_TRUE(PonyTable::allocate());
        ASSERT_TRUE(FoalSlotTable::allocate());
        for (std::uint32_t p = 0; p < kPonyCount; ++p) initPonyRecord(p);
        resetAllOwnFoalSlots();
        for (std::uint32_t t = 0; t < kTrainerCount; ++t) {
            trainer_columns::Region::set(t, t < 80 ? 0 : 2);
            setTrainerStableJockey(t, kNoJockey);
            setTrainerRegularJockey(t, 0, kNoJockey);
            setTrainerRegularJockey(t, 1, kNoJockey);
        }
        for (std::uint32_t h = 0; h < kHorseIdCount; ++h) setHorseJockey(h, kNoJockey);
        setRandomSeed(7);
    }

    // The new-jockey file of the fixture records (record i at byte 10 i), cut to `bytes`.
    void writeNewJockeys(const std::vector<kit::NewJockeyFixture>& rookies, std::size_t bytes = 2200) {
        std::vector<std::uint8_t> image = kit::newJockeyFileImage(rookies);
        image.resize(std::min(bytes, image.size()));
        ASSERT_TRUE(folder_.write("NJDATA.QVL", image));
    }

    static std::set<std::uint32_t> asSet(const JockeyList& list) { return {list.begin(), list.end()}; }
};

// --- Retirements and rookies ------------------------------------------------------------------

TEST_F(NewYearRules, TheSlotsAndRecordsOfAYearFollowTheCycle) {
    const struct {
        std::uint32_t year, retiring, rookie, record;
    } cases[] = {
        {0, 16, 0, 0},       // the first year
        {25, 0, 100, 100},   // (100 + 16) mod 116 = 0
        {28, 12, 112, 112},  // the rookie slots wrap: 112-115
        {29, 16, 0, 116},    // 116 slots: the cycle of slots starts again, the records go on
        {55, 4, 104, 0},     // 220 records: the records start again
    };
    for (const auto& c : cases) {
        for (std::uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(retiringJockeySlot(c.year, i), (c.retiring + i) % 116) << c.year;
            EXPECT_EQ(rookieSlotOfYear(c.year, i), (c.rookie + i) % 116) << c.year;
            EXPECT_EQ(rookieRecordOfYear(c.year, i), (c.record + i) % 220) << c.year;
        }
    }
}

TEST_F(NewYearRules, YearZeroRetiresSixteenToNineteenAndDebutsTheFirstFourRecords) {
    std::vector<kit::NewJockeyFixture> rookies(4);
    for (std::uint32_t i = 0; i < 4; ++i) {
        rookies[i].record = i;
        rookies[i].familyName = i;
        rookies[i].region = i % 2;
    }
    rookies[1].grades[0] = 0;
    rookies[1].grades[1] = 1;
    rookies[1].grades[2] = 3;
    rookies[1].sex = 1;
    writeNewJockeys(rookies);
    for (std::uint32_t j = 0; j < 4; ++j) {
        setJockeyRetired(j, 1);  // retired four years ago
        setJockeyCareerWins(j, 300);
        setJockeyAgeField(j, 22);
        setJockeyWinMilestone(j, 1);
    }

    EXPECT_EQ(retireJockeySlots(0), (JockeyList{16, 17, 18, 19}));
    for (std::uint32_t j = 16; j < 20; ++j) EXPECT_EQ(isJockeyRetired(j), 1u) << j;
    EXPECT_EQ(debutRookies(0), (JockeyList{0, 1, 2, 3}));
    for (std::uint32_t j = 0; j < 4; ++j) {
        EXPECT_EQ(isJockeyRetired(j), 0u) << j;
        EXPECT_EQ(jockeyFamilyNameId(j), j);
        EXPECT_EQ(jockeyRegion(j), j % 2);
        EXPECT_EQ(jockeyAge(j), kRookieAge);
        EXPECT_EQ(jockeyCareerWins(j), 0u);
        EXPECT_EQ(hasJockeyWinMilestone(j), 1u) << "the 100-win flag keeps its value";
    }
    EXPECT_EQ(jockeyFrontSkill(1), 0u);
    EXPECT_EQ(jockeyMiddleSkill(1), 35u);
    EXPECT_EQ(jockeyRearSkill(1), 175u);
    EXPECT_EQ(jockeySex(1), 1u);
    EXPECT_EQ(styleSkillOfGrade(2), 105u);
}

TEST_F(NewYearRules, AMissingNewJockeyFileDebutsNobodyAndAShortOneEndsTheGame) {
    for (std::uint32_t j = 0; j < 4; ++j) {
        setJockeyRetired(j, 1);
        setJockeyCareerWins(j, 300);
    }
    folder_.remove("NJDATA.QVL");
    EXPECT_TRUE(debutRookies(0).empty());
    for (std::uint32_t j = 0; j < 4; ++j) {
        EXPECT_EQ(isJockeyRetired(j), 1u) << "slot " << j << " stays empty";
        EXPECT_EQ(jockeyCareerWins(j), 300u);
    }
    NewJockeyRecord record;
    EXPECT_FALSE(readNewJockeyRecord(220, record));
    // A file that does not hold its 220 records whole is damaged, even where the record asked
    // for is in it.
    std::vector<kit::NewJockeyFixture> rookies(4);
    for (std::uint32_t i = 0; i < 4; ++i) rookies[i].record = i;
    for (const std::size_t bytes : {std::size_t{25}, std::size_t{0}, std::size_t{2210}}) {
        std::vector<std::uint8_t> image = kit::newJockeyFileImage(rookies);
        image.resize(bytes);
        ASSERT_TRUE(folder_.write("NJDATA.QVL", image));
        EXPECT_EXIT(debutRookies(0), testing::ExitedWithCode(plat::kExitFailure), "NJDATA.QVL has the wrong size")
            << bytes;
    }
}

// The start-up's look at the whole new-jockey file: a file the new years would stop at, and
// one whose rookies cannot be told apart or are named by no word of the name file, is refused
// before a year is played; a missing one is left to the new years, which debut nobody.
TEST_F(NewYearRules, TheStartUpRefusesANewJockeyFileTheNewYearsCouldNotUse) {
    setHumanNameCount(300);
    std::vector<kit::NewJockeyFixture> rookies(220);
    for (std::uint32_t i = 0; i < 220; ++i) {
        rookies[i].record = i;
        rookies[i].familyName = i % 150;
        rookies[i].givenName = 150 + i / 150;
    }
    const struct {
        const char* what;
        void (*change)(std::vector<std::uint8_t>& image);
        MasterFileResult result;
    } cases[] = {
        {"220 rookies of names of their own", [](std::vector<std::uint8_t>&) {}, MasterFileResult::Loaded},
        {"a record short", [](std::vector<std::uint8_t>& f) { f.resize(2190); }, MasterFileResult::Refused},
        {"empty", [](std::vector<std::uint8_t>& f) { f.clear(); }, MasterFileResult::Refused},
        {"zero-filled", [](std::vector<std::uint8_t>& f) { std::fill(f.begin(), f.end(), 0); },
         MasterFileResult::Refused},
        {"the last rookie named as the first",
         [](std::vector<std::uint8_t>& f) { std::copy_n(f.begin(), 4, f.end() - 10); }, MasterFileResult::Refused},
        {"a given name past the name file's words",
         [](std::vector<std::uint8_t>& f) {
             f[10 * 7 + 2] = 44;
             f[10 * 7 + 3] = 1;
         },
         MasterFileResult::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> image = kit::newJockeyFileImage(rookies);
        c.change(image);
        ASSERT_TRUE(folder_.write("NJDATA.QVL", image));
        EXPECT_EQ(checkNewJockeyFile(), c.result);
    }
    folder_.remove("NJDATA.QVL");
    EXPECT_EQ(checkNewJockeyFile(), MasterFileResult::Missing);
}

// --- Freelance jockeys ------------------------------------------------------------------------

// Trainer t (a home trainer) has stable jockey t, who earned 100 t this year; the first
// `wishing` of them have won enough to want to ride freelance, the others never want to.
class FreelanceJockeys : public NewYearRules {
protected:
    void makeStables(std::uint32_t trainers, std::uint32_t wishing) {
        for (std::uint32_t t = 0; t < 80; ++t) {
            setTrainerStableJockey(t, kNoJockey);
            setTrainerRegularJockey(t, 0, kNoJockey);
            setTrainerRegularJockey(t, 1, kNoJockey);
        }
        for (std::uint32_t t = 0; t < trainers; ++t) {
            trainer_columns::Region::set(t, t % 2);
            setTrainerStableJockey(t, t);
            setJockeyRegion(t, t % 2);
            setJockeyPrizeThisYear(t, 100 * t);
            setJockeyCareerWins(t, t < wishing ? 100 : 0);
        }
    }
};

TEST_F(FreelanceJockeys, FromFortyStablesTheBestEarnersGoInsteadOfThoseWhoWish) {
    const struct {
        std::uint32_t trainers, wishing;
        std::vector<std::uint32_t> leaving;
    } cases[] = {
        {45, 10, {37, 38, 39, 40, 41, 42, 43, 44}},  // never more than eight
        {45, 3, {42, 43, 44}},                       // as many as wished to
        {39, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},    // below forty the wishes decide
    };
    for (const auto& c : cases) {
        makeStables(c.trainers, c.wishing);
        const JockeyList leaving = releaseFreelanceJockeys();
        EXPECT_EQ(asSet(leaving), std::set<std::uint32_t>(c.leaving.begin(), c.leaving.end())) << c.trainers;
        for (std::uint32_t t = 0; t < c.trainers; ++t) {
            const bool left = asSet(leaving).count(t) != 0;
            EXPECT_EQ(trainerStableJockey(t), left ? kNoJockey : t) << t;
            EXPECT_EQ(trainerRegularJockey(t, 0), left ? t : kNoJockey) << "he rides on for his trainer";
        }
    }
}

TEST_F(NewYearRules, RegularRidersDrawnFromAPoolOfNobodyElseLeaveTheSlotEmpty) {
    // The only jockey in service rides for 関東; 関西 has nobody.
    for (std::uint32_t j = 0; j < kMainJockeyCount; ++j) setJockeyRetired(j, 1);
    setJockeyRetired(5, 0);
    setJockeyRegion(5, 0);
    trainer_columns::Region::set(1, 1);
    fillTrainerRegularJockeys();
    EXPECT_EQ(trainerRegularJockey(0, 0), 5u);
    EXPECT_EQ(trainerRegularJockey(0, 1), kNoJockey) << "the pool holds only the jockey he has";
    EXPECT_EQ(trainerRegularJockey(1, 0), kNoJockey) << "an empty pool";
    EXPECT_EQ(trainerRegularJockey(2, 0), 5u) << "the next trainer is served";
}

// --- New horses and trainers ------------------------------------------------------------------

TEST_F(NewYearRules, ATrainerWithManyNewHorsesRefusesAWeakOne) {
    setTrainerTrust(0, 50);  // limit (100 - 50) / 2 + 20 = 45 once he has more than 5
    setHorseAtStud(0, 0);
    setHorseBaseIndex(0, 0);
    setBaseHorseSpeed(0, 50);
    setBaseHorseStamina(0, 50);
    setBaseHorseVitalityCapCode(0, 25);
    const std::uint32_t rest = 50 + 50 + horseVitalityCap(0) / 2;
    const struct {
        std::uint32_t quality, newHorses;
        bool refuses;
    } cases[] = {{45, 6, true}, {46, 6, false}, {45, 5, false}, {44, 0, false}};
    for (const auto& c : cases) {
        setBaseHorseAbility(0, c.quality * 4 - rest);
        ASSERT_EQ(newHorseQuality(0), c.quality);
        EXPECT_EQ(trainerRefusesNewHorse(0, 0, c.newHorses), c.refuses) << c.quality << "/" << c.newHorses;
    }
}

// --- The racing world's renewal ---------------------------------------------------------------

TEST_F(NewYearRules, OceaniaAndLocalHorsesAreReplacedAtTheirTracksAge) {
    installKitDictionary();
    ASSERT_TRUE(OceaniaHorseTable::allocate());
    ASSERT_TRUE(PublicHorseTable::allocate());
    const std::uint32_t oceania7 = kFirstOceaniaHorseId;
    const std::uint32_t oceania6 = kFirstOceaniaHorseId + 1;
    // Every horse of the two tables with a base record of its own.
    for (std::uint32_t h = kFirstOceaniaHorseId; h < kHorseIdCount; ++h) setHorseBaseIndex(h, h - kFirstOceaniaHorseId);
    setHorseAge(oceania7, 7);
    setHorseAge(oceania6, 6);
    const struct {
        std::uint32_t region, age, renewedAge;  // renewedAge 0: unchanged
    } locals[] = {{10, 7, 3}, {10, 6, 0}, {21, 5, 3}, {21, 4, 0}, {8, 5, 0}, {14, 7, 5}};
    for (std::uint32_t i = 0; i < std::size(locals); ++i) {
        setPublicHorseRegion(i, locals[i].region);
        setHorseAge(kFirstPublicHorseId + i, locals[i].age);
    }
    const std::uint32_t oldName = horseNameId(oceania7, 0);

    renewOceaniaHorses();
    renewPublicHorses();

    EXPECT_EQ(horseAge(oceania7), 5u);
    EXPECT_NE(horseNameId(oceania7, 0), oldName);
    const std::uint32_t region = oceaniaHorseRegion(oceaniaHorseIndex(oceania7));
    EXPECT_TRUE(region == 6 || region == 7) << region;
    EXPECT_EQ(horseAge(oceania6), 6u);
    for (std::uint32_t i = 0; i < std::size(locals); ++i) {
        const std::uint32_t expected = locals[i].renewedAge != 0 ? locals[i].renewedAge : locals[i].age;
        EXPECT_EQ(horseAge(kFirstPublicHorseId + i), expected) << "region " << locals[i].region;
    }
}

TEST_F(NewYearRules, AnOceaniaHorseMadeForARegionRacesThereWithItsRaces) {
    // The kit's world makes two horses of each region with the renewal's own rule.
    installKitDictionary();
    ASSERT_TRUE(OceaniaHorseTable::allocate());
    const OceaniaRenewal renewal = startOceaniaRenewal();
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        setRandomSeed(seed);
        const std::uint32_t horse = kFirstOceaniaHorseId + seed % kOceaniaHorseCount;
        setHorseBaseIndex(horse, 100);
        const std::uint32_t region = seed % 2 == 0 ? kAustraliaRegion : kNewZealandRegion;
        renewOceaniaHorse(horse, renewal, region);
        const std::uint32_t i = oceaniaHorseIndex(horse);
        ASSERT_EQ(oceaniaHorseRegion(i), region) << seed;
        EXPECT_EQ(horseAge(horse), kOceaniaStartingAge);
        const OceaniaRaceList& races = oceaniaRaceList(region, horseSex(horse));
        for (std::uint32_t k = 0; k < kOceaniaWinPositions; ++k) {
            const std::uint32_t win = oceaniaHorseSlot(i, k);
            EXPECT_TRUE(win == 0xFFFF || std::find(races.begin(), races.end(), win) != races.end())
                << seed << ": " << win;
        }
    }
}

TEST_F(NewYearRules, AnAmericanFourYearOldOfAbility60AndGrowth100GetsItsPrizeRange) {
    const std::uint32_t horse = kMainHorseCount;  // the first abroad horse
    setHorseAtStud(horse, 0);
    setHorseBaseIndex(horse, 1);
    setBaseHorseAbility(1, 60);
    setBaseHorseAge(1, 4);
    setHorseTrainer(horse, 80);  // a trainer in the USA
    setHorseGrowthAdjustment(horse, 0);
    setHorseGrowthAdjustment(horse, 100 - static_cast<std::int32_t>(horseGrowthFactor(horse)));
    ASSERT_EQ(horseGrowthFactor(horse), 100u);
    std::uint32_t lowest = ~0u;
    std::uint32_t highest = 0;
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
        setRandomSeed(seed);
        const std::uint32_t prize = foreignPrizeMoney(horse);
        lowest = std::min(lowest, prize);
        highest = std::max(highest, prize);
    }
    EXPECT_EQ(lowest, 1650u);   // b = 110
    EXPECT_EQ(highest, 2980u);  // (110 + 89) x 15 / 10 x 10
}

// --- The year-end sale ------------------------------------------------------------------------

TEST_F(NewYearRules, TheSaleAsksNothingOfSevenAndRefusesSevenMarks) {
    EXPECT_EQ(foalSaleOpening(0), FoalSaleOpening::NoCandidates);
    EXPECT_EQ(foalSaleOpening(6), FoalSaleOpening::AskKeepAll);
    EXPECT_EQ(foalSaleOpening(7), FoalSaleOpening::TooMany) << "seven skip the question 18001";
    const struct {
        int result;
        FoalSaleStep step;
    } cases[] = {{-1, FoalSaleStep::AskSellAll},   {0, FoalSaleStep::AskSellAll},    {1, FoalSaleStep::AskKeep},
                 {6, FoalSaleStep::AskKeep},       {7, FoalSaleStep::RefuseTooMany}, {12, FoalSaleStep::RefuseTooMany},
                 {0x8000, FoalSaleStep::ShowCard}, {0x8003, FoalSaleStep::ShowCard}};
    for (const auto& c : cases) EXPECT_EQ(foalSaleStep(c.result), c.step) << c.result;

    std::uint16_t list[6] = {10, 11, 12, 13, 14, 2300};
    const std::uint16_t marks[5] = {1, 0, 0, 1, 0};
    EXPECT_EQ(moveUnmarkedToFront(list, 5, marks), 3u);
    EXPECT_EQ(std::vector<std::uint16_t>(list, list + 4), (std::vector<std::uint16_t>{11, 12, 14, 2300}));
}

TEST_F(NewYearRules, AYoungHorseSoldGoesToAComputerOwnerAndPaysThePlayer) {
    setPlayerMoney(1000);
    for (const std::uint32_t country : {0u, 1u}) {
        for (std::uint32_t seed = 0; seed < 300; ++seed) {
            setRandomSeed(seed);
            setPonyCountry(5, country);
            const std::uint32_t owner = newFoalOwner(5);
            ASSERT_LT(owner, 40u);
            ASSERT_NE(owner, kPlayerOwner);
            ASSERT_NE(owner, kClubOwner);
            if (country != 0) {
                ASSERT_NE(owner, 19u) << "a horse born abroad";
            }
        }
    }
    setPonyOwner(5, kPlayerOwner);
    setPonyValue(5, 30);
    const std::uint32_t slot = registerOwnFoal(5);
    ASSERT_LT(slot, kFoalSlotCount);
    const FoalSale sale = sellFoal(5);
    EXPECT_EQ(sale.price, ponyPrice(5));
    EXPECT_EQ(playerMoney(), 1000 + sale.price);
    EXPECT_EQ(ponyOwner(5), sale.buyer);
    EXPECT_EQ(findOwnFoal(5), kFoalSlotCount);
}

}  // namespace
}  // namespace qv::test
