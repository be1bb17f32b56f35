// The breeding year's rules over the kit's world of a new game: the inbreeding measure and
// its cached form, the booking limits and the money test, the conception chance, the May
// matings and the June settlement within the crop sizes, foaling with its normalisation, the
// owners' foal purchases, the breeding values of horses entering stud, and the results
// window's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "breeding/MatingResultsWindow.h"
#include "breeding/rules/AncestorMarks.h"
#include "breeding/rules/AutoMating.h"
#include "breeding/rules/FoalInheritance.h"
#include "breeding/rules/FoalOwners.h"
#include "breeding/rules/Foaling.h"
#include "breeding/rules/MatingSettlement.h"
#include "breeding/rules/MatingTests.h"
#include "breeding/rules/StudValues.h"
#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "game/NewGame.h"
#include "game/world/GameState.h"
#include "game/world/NewYearWorkAreas.h"
#include "tests/game/WorldFixture.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {
namespace {

// --- Rules that need no world ----------------------------------------------------------------

// Rows of distinct ancestors with the given ones placed: index 0 the horse, 1-2 its parents,
// 3-6 the grandparents, 7-14 the great-grandparents.
MatePedigreeRow distinctRow(std::uint16_t base) {
    // Entries count up from the base: 100 gives 100, 101, 102 and so on. Two rows share nothing as
    // long as their bases lie further apart than a row is long.
    MatePedigreeRow row{};
    for (std::uint16_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint16_t>(base + i);
    return row;
}

// The measure is in hundredths of a percent of the foal's blood. Row index 0 is the foal's
// generation 1 and gives 5000, indexes 1-2 give 2500, 3-6 give 1250 and 7-14 give 625. An
// ancestor's places are added up once it is met at least twice: at 3 and 7 it makes 1250 + 625 =
// 1875, as stallion and as the mare's sire 5000 + 2500 = 7500. A single meeting counts 0.
TEST(Inbreeding, SharedAncestorsMeasureTheirBloodShare) {
    // Lies outside both the rows from 100 and those from 200, so it matches only where a case
    // places it.
    constexpr std::uint16_t kShared = 9999;
    const struct {
        const char* what;
        int sireAt, sireAt2, mareAt;  // -1: not placed
        std::uint32_t expected;
    } cases[] = {
        {"generations 3 and 4 on the sire's side", 3, 7, -1, 1875},
        {"twice in generation 3", 3, -1, 3, 2500},
        {"generations 2 and 3", 1, -1, 3, 3750},
        {"the mare's sire as stallion", 0, -1, 1, 7500},
        {"met once", 3, -1, -1, 0},
        {"none shared", -1, -1, -1, 0},
    };
    // Both rows are built anew for each case, or an ancestor placed by an earlier case would still
    // be counted.
    for (const auto& c : cases) {
        MatePedigreeRow sire = distinctRow(100);
        MatePedigreeRow mare = distinctRow(200);
        if (c.sireAt >= 0) sire[static_cast<std::size_t>(c.sireAt)] = kShared;
        if (c.sireAt2 >= 0) sire[static_cast<std::size_t>(c.sireAt2)] = kShared;
        if (c.mareAt >= 0) mare[static_cast<std::size_t>(c.mareAt)] = kShared;
        EXPECT_EQ(maxInbreedingOfRows(sire, mare), c.expected) << c.what;
    }
    // Two unknown great-great-grandsires of the same side count as one shared ancestor.
    MatePedigreeRow sire = distinctRow(100);
    // Indexes 7 and 9 are great-grandparents of the stallion, 625 each, hence 1250. If the unknown
    // marker were skipped as no ancestor, the result would be 0.
    sire[7] = kUnknownAncestor;
    sire[9] = kUnknownAncestor;
    EXPECT_EQ(maxInbreedingOfRows(sire, distinctRow(200)), 1250u);
}

// The expected values fit 46 at age 14 with status 0, 6 more for each year younger, 10 more per
// status step, and half as much again within the same region. Age 10, status 1, same region: 46 +
// 24 + 10 = 80, then 120. Results above 100 are kept, not cut to 100.
TEST(ConceptionChance, FallsWithAgeAndRisesWithRest) {
    const struct {
        std::uint32_t age, status;
        bool sameRegion;
        std::int32_t expected;
    } cases[] = {
        {4, 2, false, 126}, {14, 0, false, 46}, {14, 0, true, 69}, {14, 2, false, 66}, {10, 1, true, 120},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(conceptionChance(c.age, c.status, c.sameRegion), c.expected) << c.age << " " << c.status;
    }
}

// The scale is squeezed around a fixed point, 55 for stallions and 50 for mares: weak horses are
// lifted and strong ones lowered. Stallions of 1 to 100 land on 37 to 86, mares on the wider 14 to
// 85.
TEST(StudValues, AbilityIsRescaledOntoTheBreedingScale) {
    const struct {
        std::uint32_t ability;
        bool mare;
        std::uint32_t expected;
    } cases[] = {
        {100, false, 86}, {80, false, 76}, {55, false, 55}, {1, false, 37},
        {100, true, 85},  {80, true, 77},  {50, true, 50},  {1, true, 14},
    };
    for (const auto& c : cases) EXPECT_EQ(rescaleStudAbility(c.ability, c.mare), c.expected) << c.ability << c.mare;
    // Swapping the two arguments swaps the end of the scale, 2 when the second is larger and 0
    // when the first is.
    EXPECT_EQ(studBuild(40, 60), 2u);
    EXPECT_EQ(studBuild(60, 40), 0u);
    EXPECT_EQ(studBodySize(400), 0u);
    EXPECT_EQ(studBodySize(500), 2u);
    EXPECT_EQ(studBodySize(600), 3u);
}

// With equal parents the weights cancel out: for 2 and 3, (200 + 300) / 5 = 100, and 100 x 17 / 20
// = 85.
TEST(FoalSheet, ParentsOfAbility100GiveEightyFiveWhateverTheirWeights) {
    for (const auto& w : {std::array<std::uint32_t, 2>{3, 2}, {2, 1}, {2, 3}}) {
        EXPECT_EQ(foalSheetAbility(100, 100, w[0], w[1]), 85u);
    }
    // Both divisions drop the remainder: 200 / 3 gives 66, then 1122 / 20 gives 56.
    EXPECT_EQ(foalSheetAbility(80, 40, 2, 1), 56u);  // (160 + 40) / 3 = 66, x 17 / 20
}

// The heights fit 68 + 20 per row: 88 for one row, 268 for ten. From the eleventh row the height
// stays and the window grows 16 wider for the bar.
TEST(MatingResultsWindowSize, TenRowsWithoutABarElevenWithOne) {
    EXPECT_EQ(MatingResultsWindow::windowSize(10).x, 560);
    EXPECT_EQ(MatingResultsWindow::windowSize(10).y, 268);
    EXPECT_EQ(MatingResultsWindow::windowSize(11).x, 576);
    EXPECT_EQ(MatingResultsWindow::windowSize(11).y, 268);
    EXPECT_EQ(MatingResultsWindow::windowSize(1).y, 88);
}

// --- The kit's world --------------------------------------------------------------------------

class BreedingWorld : public qvtest::WorldFixture {
protected:
    // The new game is set up inside runUntilExit, and a returned value fails the test. The seed
    // comes after resetWorld, so the draws of a test do not depend on how many the reset used.
    void SetUp() override {
        qvtest::WorldFixture::SetUp();
        installHeadless("wait 36000000\nclick 1 1\n");
        ASSERT_FALSE(runUntilExit([] { resetWorld(); }).has_value());
        setRandomSeed(11);
    }

    // Takes the lowest index that is in use, not retired and not the player's, on the wanted side
    // of the Japan test. Returns kNoSire when there is none.
    static std::uint32_t firstSire(bool japan) {
        for (std::uint32_t s = 0; s < kSireCount; ++s) {
            if (!isSireSlotEmpty(s) && !isSireRetired(s) && isSireInJapan(s) == japan && !isPlayerFarmSire(s)) return s;
        }
        return kNoSire;
    }

    // Every pony record freed, so that a whole crop finds room.
    static void clearPonies() {
        // The base index must be read before initPonyRecord resets the record that holds it. The
        // check skips slots without a valid base horse; freeing the base horses as well gives a
        // new crop room in that table too.
        for (std::uint32_t p = 0; p < kPonyCount; ++p) {
            const std::uint32_t base = ponyBaseIndex(p);
            if (isValidBaseHorse(base)) initBaseHorse(base);
            initPonyRecord(p);
        }
    }

    // The order mares, ponies, sires is relied on by the seed test, which cuts the bytes apart
    // again by the block sizes.
    static std::vector<std::uint8_t> snapshot() {
        std::vector<std::uint8_t> bytes(MareMem.data(), MareMem.data() + MareMem.size());
        bytes.insert(bytes.end(), PonyMem.data(), PonyMem.data() + PonyMem.size());
        bytes.insert(bytes.end(), SireMem.data(), SireMem.data() + SireMem.size());
        return bytes;
    }
};

// The uncached measure serves as the reference, so this test finds a cache that disagrees, not a
// mistake both forms share.
TEST_F(BreedingWorld, TheCachedInbreedingEqualsTheFullMeasureOnRandomPairs) {
    std::vector<std::uint32_t> mares;
    std::vector<std::uint32_t> sires;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!isMareSlotEmpty(m) && !isMareRetired(m)) mares.push_back(m);
    }
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isSireSlotEmpty(s)) sires.push_back(s);
    }
    ASSERT_FALSE(mares.empty());
    ASSERT_FALSE(sires.empty());
    // Each stallion's row must be cached before maxInbreedingCached is asked about him, and the
    // draws below may pick any in the list.
    for (std::uint32_t s : sires) cacheSirePedigree(s);
    std::uint32_t inbred = 0;
    for (std::uint32_t i = 0; i < 3000; ++i) {
        const std::uint32_t m = mares[randomBelow(static_cast<std::uint32_t>(mares.size()))];
        const std::uint32_t s = sires[randomBelow(static_cast<std::uint32_t>(sires.size()))];
        const std::uint32_t full = maxInbreeding(m, s);
        ASSERT_EQ(maxInbreedingCached(marePedigreeRow(m), s), full) << "mare " << m << " sire " << s;
        inbred += full > 0 ? 1 : 0;
    }
    // Asks for just one pair that measured 0, so that the agreement is also tried on an unrelated
    // pair.
    EXPECT_LT(inbred, 3000u) << "the kit's full pedigrees leave most pairs unrelated";
}

// Checks the three limits one after another on the same stallion; the booking part builds on the
// capacity the table leaves behind.
TEST_F(BreedingWorld, BookingCapacityFollowsVitalityAndRegionAndTheFeeMustLeaveAThousand) {
    const std::uint32_t home = firstSire(true);
    const std::uint32_t abroad = firstSire(false);
    ASSERT_NE(home, kNoSire);
    ASSERT_NE(abroad, kNoSire);
    // A stallion abroad starts at 5 and one in Japan at 10; raising the code from 0 to 50 adds 10
    // to either.
    const struct {
        std::uint32_t sire, code, capacity;
    } cases[] = {{abroad, 0, 5}, {abroad, 50, 15}, {home, 0, 10}, {home, 50, 20}};
    for (const auto& c : cases) {
        setBaseHorseVitalityCapCode(sireBaseHorse(c.sire), c.code);
        EXPECT_EQ(sireBookCapacity(c.sire), c.capacity) << c.sire << " cap " << sireVitalityCap(c.sire);
    }
    // The last case left the home stallion with a capacity of 20, so 19 bookings leave one place
    // and the next fills the book.
    clearSireBookings();
    for (std::uint32_t i = 0; i < 19; ++i) addSireBooking(home);
    EXPECT_FALSE(isSireBookedOut(home));
    addSireBooking(home);
    EXPECT_TRUE(isSireBookedOut(home));

    // With a fee of 500 more than 1500 is needed: exactly 1500 would leave 1000 and is refused.
    // The 400 is less than the fee itself, where an unsigned money - fee would wrap to a huge
    // amount and pass.
    setSireFee(home, 500);
    const struct {
        std::uint32_t money;
        bool affordable;
    } money[] = {{1500, false}, {1501, true}, {400, false}};
    for (const auto& c : money) {
        setPlayerMoney(c.money);
        EXPECT_EQ(canAffordSire(home), c.affordable) << c.money;
    }
    // Policy 3 needs more than 1300 + 600 = 1900, so 1900 is refused and 1901 is enough.
    setPlayerMoney(1300 + 200 * 3);
    EXPECT_FALSE(canAffordPolicy(3));
    setPlayerMoney(1301 + 200 * 3);
    EXPECT_TRUE(canAffordPolicy(3));
}

// May's matings and June's settlement over the whole world, then the next April's foaling:
// the region groups stay within the crop sizes, a full group is half colts, every value is
// 1-63, and the owners' purchases hand out 69 or 70 of at least 400 listed foals.
TEST_F(BreedingWorld, ABreedingYearStaysWithinTheCropAndSharesTheFoals) {
    // Pregnancies and mates of the new game are wiped first, so that the bookings counted below
    // come from this run alone.
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!isMareSlotEmpty(m)) {
            setMarePregnancy(m, 0);
            setMareMatingSire(m, kNoSire);
        }
    }
    ASSERT_FALSE(runUntilExit([] { mateComputerFarms(); }).has_value());
    std::uint32_t booked = 0;
    // Pregnancy 3 is a mare booked and waiting for the settlement, which turns it into 1 for in
    // foal or 0 for free. The crop holds 698 + 226 + 226 = 1150.
    for (std::uint32_t m = 0; m < kMareCount; ++m) booked += !isMareSlotEmpty(m) && marePregnancy(m) == 3 ? 1 : 0;
    EXPECT_GT(booked, 698u + 226u + 226u) << "the world books more mares than a crop holds";
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
        // Only the last strategy ignores the book; the kit's world has stallions enough.
        EXPECT_LE(sireBookings(s), sireBookCapacity(s) + 1) << "stallion " << s;
    }
    // The month counts from 0: 5 is June here, and further down 3 is April and 4 is May.
    setCurrentDate(5, 3, 0);
    SettlementLists lists;
    ASSERT_FALSE(runUntilExit([&] {
        // The player's mares are settled first, because the lists returned here are the input of
        // the computer farms' settlement.
        lists = settlePlayerMatings(true);
        settleComputerMatings(lists);
    }).has_value());
    std::array<std::uint32_t, 3> inFoal{};
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m) || isMareRetired(m)) continue;
        ASSERT_NE(marePregnancy(m), 3u) << "mare " << m << " left unsettled";
        ASSERT_NE(marePregnancy(m), 2u) << "mare " << m << " left barren";
        if (marePregnancy(m) != 1) continue;
        const std::uint32_t farm = mareFarm(m);
        // Group 0 is Japan, 1 is region 8 and 2 the remaining regions. The foal counts further
        // down use the same order through cropGroupOfCountry.
        ++inFoal[isDomesticBreeder(farm) ? 0 : breederRegion(farm) == 8 ? 1 : 2];
    }
    // Exact numbers, not upper bounds: more mares were booked than there is room, so each group
    // has to be filled up to its limit.
    EXPECT_EQ(inFoal, (std::array<std::uint32_t, 3>{698, 226, 226}));

    // The new game's ponies have to go first: foaling stops when the table is full, and the loop
    // below takes each pony it finds for a newborn.
    clearPonies();
    setCurrentDate(3, 0, 0);
    FoalCrop crop;
    ASSERT_FALSE(runUntilExit([&] { crop = createFoalCrop(); }).has_value());
    EXPECT_EQ(crop.foals, 698u + 226u + 226u);
    std::array<std::uint32_t, 3> colts{};
    std::array<std::uint32_t, 3> foals{};
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p)) continue;
        ASSERT_EQ(ponyAge(p), 1u);
        ASSERT_GE(ponyValue(p), 1u);
        ASSERT_LE(ponyValue(p), 63u);
        ASSERT_GE(ponyAbility(p), 1u);
        ASSERT_LE(ponyAbility(p), 100u);
        const std::uint32_t g = cropGroupOfCountry(ponyCountry(p));
        ASSERT_LT(g, 3u);
        ++foals[g];
        colts[g] += ponySex(p) == 0 ? 1 : 0;
    }
    EXPECT_EQ(foals, (std::array<std::uint32_t, 3>{698, 226, 226}));
    // Exactly half of each group: 698 / 2 = 349 and 226 / 2 = 113.
    EXPECT_EQ(colts, (std::array<std::uint32_t, 3>{349, 113, 113}));
    // Giving birth must take a mare out of state 1, or she would count as in foal again.
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!isMareSlotEmpty(m)) {
            EXPECT_NE(marePregnancy(m), 1u) << "mare " << m << " did not foal";
        }
    }

    setCurrentDate(4, 0, 0);
    FoalSaleSummary sale;
    ASSERT_FALSE(runUntilExit([&] { sale = sellFoalsToOwners(); }).has_value());
    EXPECT_GE(sale.candidates, 400u);
    EXPECT_GE(sale.listed, 400u);
    EXPECT_GE(sale.handedOut, 69u);
    EXPECT_LE(sale.handedOut, 70u);
    // Candidates are passed over, since a sale may leave them with or without an owner; the others
    // must have none.
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p) || isCandidateFoal(p)) continue;
        EXPECT_FALSE(hasPonyOwner(p)) << "foal " << p << " bred abroad keeps no owner";
    }
}

// Running out of room must end the foaling quietly: two foals are born, and the mare left over
// keeps her state and her mate instead of losing the foal.
TEST_F(BreedingWorld, FoalingStopsWhenThePonyTableIsFull) {
    clearPonies();
    // Three mares in foal, room for two foals.
    std::vector<std::uint32_t> mothers;
    const std::uint32_t sire = firstSire(true);
    // The scan goes upwards, so mothers[2] has the highest index of the three. The last checks
    // rely on her being served last.
    for (std::uint32_t m = 0; m < kMareCount && mothers.size() < 3; ++m) {
        if (isMareSlotEmpty(m) || isMareRetired(m) || !isMareAtDomesticFarm(m) || isPlayerFarmMare(m)) continue;
        setMarePregnancy(m, 1);
        setMareMatingSire(m, sire);
        mothers.push_back(m);
    }
    // Any other mare still in foal could take one of the two places, so all the rest are set to 0.
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (std::find(mothers.begin(), mothers.end(), m) == mothers.end() && !isMareSlotEmpty(m)) setMarePregnancy(m, 0);
    }
    std::uint32_t base = 0;
    // Ponies from 2 on are given a base horse and count as taken; just 0 and 1 stay free after
    // clearPonies.
    for (std::uint32_t p = 2; p < kPonyCount; ++p) {
        while (!isBaseHorseFree(base)) ++base;
        setBaseHorseAbility(base, 50);
        setPonyBaseIndex(p, base);
    }
    FoalCrop crop;
    ASSERT_FALSE(runUntilExit([&] { crop = createFoalCrop(); }).has_value());
    EXPECT_EQ(crop.foals, 2u);
    EXPECT_EQ(marePregnancy(mothers[2]), 1u) << "the third mare stays in foal";
    EXPECT_EQ(mareMatingSire(mothers[2]), sire);
}

// A full crop hands out 69 or 70 foals. With 30 on the list that number cannot be reached, so the
// sale has to end when the foals run out.
TEST_F(BreedingWorld, OwnersTakeEveryFoalOfASmallCropWithoutLoopingForEver) {
    clearPonies();
    const std::uint32_t sire = firstSire(true);
    std::uint32_t mothers = 0;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m)) continue;
        // Marks the first 30 working mares of Japanese computer farms. The others are reset in the
        // same pass, which keeps the crop at exactly 30.
        const bool chosen = mothers < 30 && !isMareRetired(m) && isMareAtDomesticFarm(m) && !isPlayerFarmMare(m);
        setMarePregnancy(m, chosen ? 1 : 0);
        setMareMatingSire(m, chosen ? sire : kNoSire);
        mothers += chosen ? 1 : 0;
    }
    ASSERT_FALSE(runUntilExit([] { createFoalCrop(); }).has_value());
    FoalSaleSummary sale;
    ASSERT_FALSE(runUntilExit([&] { sale = sellFoalsToOwners(); }).has_value());
    EXPECT_EQ(sale.candidates, 30u);
    EXPECT_EQ(sale.listed, 30u);
    EXPECT_GE(sale.handedOut, 29u);
    EXPECT_LE(sale.handedOut, 30u);
}

// Runs the same step twice from equal memory and an equal seed and compares the bytes of the three
// tables. State outside these tables is neither restored nor compared.
TEST_F(BreedingWorld, AMayStepIsTheSameForTheSameSeed) {
    clearPonies();
    const std::vector<std::uint8_t> start = snapshot();
    std::vector<std::uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        // Puts the three blocks back in the order snapshot joined them; the offsets are the sizes
        // of the blocks before.
        std::copy(start.begin(), start.begin() + static_cast<std::ptrdiff_t>(MareMem.size()), MareMem.data());
        std::copy(start.begin() + static_cast<std::ptrdiff_t>(MareMem.size()),
                  start.begin() + static_cast<std::ptrdiff_t>(MareMem.size() + PonyMem.size()), PonyMem.data());
        std::copy(start.begin() + static_cast<std::ptrdiff_t>(MareMem.size() + PonyMem.size()), start.end(),
                  SireMem.data());
        // Seeded inside the loop, since the first run has moved the generator on.
        setRandomSeed(99);
        ASSERT_FALSE(runUntilExit([] {
            mateComputerFarms();
            sellFoalsToOwners();
        }).has_value());
        if (run == 0) {
            first = snapshot();
        } else {
            EXPECT_TRUE(first == snapshot());
        }
    }
    // Without this, a step that changed nothing at all would pass as repeatable.
    EXPECT_FALSE(first == start);
}

// A computer farm group gets exactly its limit of conceptions when it has mares enough (with
// repeated chances), all its mares when it has fewer, none for a limit of 0 or less (the
// player's conceptions of the year may use up Japan's crop); every other mare is freed.
TEST_F(BreedingWorld, AFarmGroupConceivesUpToItsLimitAndFreesTheRest) {
    // The first 60 working mares under 15, from whichever farm. The cases use a prefix of this
    // list, so exactly 60 are needed.
    std::vector<std::uint16_t> young;
    for (std::uint32_t m = 0; m < kMareCount && young.size() < 60; ++m) {
        if (!isMareSlotEmpty(m) && !isMareRetired(m) && mareAge(m) < 15) young.push_back(static_cast<std::uint16_t>(m));
    }
    ASSERT_EQ(young.size(), 60u);
    // Indexed by mare, not by place in the list, hence one entry for each slot of the table.
    const std::vector<std::uint8_t> status(kMareCount, 0);  // a foal this year: the lowest chance
    const struct {
        std::uint32_t mares;
        std::int32_t limit;
        std::uint32_t inFoal;
    } cases[] = {{60, 25, 25}, {60, 60, 60}, {20, 45, 20}, {60, 0, 0}, {60, -13, 0}};
    // 60 of 60 is the hard case: at the lowest chance one round of draws would hardly do, so the
    // chances must repeat until the limit is met. 20 mares against a limit of 45 must end at 20,
    // and -13 must act like 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        std::vector<std::uint16_t> list(young.begin(), young.begin() + c.mares);
        // All 60 are booked again to stallion 0 before each case, because the settlement before
        // has left them at 0 or 1.
        for (std::uint16_t m : young) {
            setMarePregnancy(m, 3);
            setMareMatingSire(m, 0);
        }
        settleFarmGroup(list, c.limit, status);
        std::uint32_t inFoal = 0;
        // Looks only at the mares handed over; with 20 in the list the other 40 are still at 3.
        for (std::uint32_t i = 0; i < c.mares; ++i) {
            const std::uint16_t m = young[i];
            if (marePregnancy(m) == 1) {
                ++inFoal;
                EXPECT_EQ(mareMatingSire(m), 0u) << "a mare in foal keeps her mate";
            } else {
                EXPECT_EQ(marePregnancy(m), 0u);
                EXPECT_EQ(mareMatingSire(m), kNoSire) << "a computer mare not in foal is freed at once";
            }
        }
        EXPECT_EQ(inFoal, c.inFoal);
    }
}

// The new year's sweep frees every pedigree record nobody marked, and a kept record forgets
// its links to them.
TEST_F(BreedingWorld, TheSweepFreesUnmarkedRecordsAndCutsTheirLinks) {
    // Stays kUnknownAncestor if the search finds nothing. Wanted is a named record with a named
    // sire to lose and a valid dam to keep.
    std::uint32_t kept = kUnknownAncestor;
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        const std::uint32_t sire = ancestorSireLink(a);
        const std::uint32_t dam = ancestorDamLink(a);
        if (!isUnnamedAncestor(a) && isValidAncestor(sire) && !isUnnamedAncestor(sire) && isValidAncestor(dam)) {
            kept = a;
            break;
        }
    }
    ASSERT_NE(kept, kUnknownAncestor);
    const std::uint32_t sire = ancestorSireLink(kept);
    const std::uint32_t dam = ancestorDamLink(kept);
    // The order matters: lay out the work areas, clear the marks, then set them. Clearing any
    // later would drop the two marks and the sweep would free these records too.
    layOutNewYearWorkAreas();
    clearAncestorMarks();
    markAncestor(kept);
    markAncestor(dam);
    ASSERT_FALSE(runUntilExit([] { sweepAncestors(); }).has_value());
    EXPECT_FALSE(isUnnamedAncestor(kept));
    EXPECT_TRUE(isUnnamedAncestor(sire)) << "nobody marked the sire's record";
    EXPECT_EQ(ancestorSireLink(kept), kUnknownAncestor);
    EXPECT_EQ(ancestorDamLink(kept), dam) << "the marked dam stays linked";
    std::uint32_t named = 0;
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) named += isUnnamedAncestor(a) ? 0 : 1;
    // At most 2 rather than exactly 2, because the search asked for a valid dam record, not for a
    // named one.
    EXPECT_LE(named, 2u) << "only the two marked records are left";
}

}  // namespace
}  // namespace qv
