// The player's mating choice and the December foal offer over the kit's world: the checks
// before a stallion is judged, the caution texts for a close pair, the booking's fee and farm
// ratings, the invitation abroad, and which foreign foals are offered and where the rest go.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "MessageIds.h"
#include "breeding/rules/FoalOffer.h"
#include "breeding/rules/MatingChoice.h"
#include "breeding/rules/MatingTests.h"
#include "engine/Random.h"
#include "game/NewGame.h"
#include "tests/game/WorldFixture.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {
namespace {

// Each test starts from a freshly built world, which lets the tests rewrite farms, owners, ages
// and money in place without putting them back.
class MatingChoiceWorld : public qvtest::WorldFixture {
protected:
    void SetUp() override {
        qvtest::WorldFixture::SetUp();
        installHeadless("wait 36000000\nclick 1 1\n");
        ASSERT_FALSE(runUntilExit([] { resetWorld(); }).has_value());
        setRandomSeed(17);
    }

    // A mare of a computer farm and a Japanese stallion of another farm whose foal would not be
    // inbred at all.
    static bool findOutbredPair(std::uint32_t& mare, std::uint32_t& sire) {
        // Takes the first match by stallion and then by mare. The two results are written only on
        // success, so a caller's kNoMare and kNoSire survive a failed search.
        for (std::uint32_t s = 0; s < kSireCount; ++s) {
            if (isSireSlotEmpty(s) || isSireRetired(s) || !isSireInJapan(s) || isPlayerFarmSire(s)) continue;
            for (std::uint32_t m = 0; m < kMareCount; ++m) {
                if (isMareSlotEmpty(m) || isMareRetired(m) || !isMareAtDomesticFarm(m)) continue;
                if (maxInbreeding(m, s) == 0) {
                    mare = m;
                    sire = s;
                    return true;
                }
            }
        }
        return false;
    }

    // The indexes come out in rising order, which the foal offer tests use when they compare lists
    // and positions.
    static std::vector<std::uint32_t> livePonies() {
        std::vector<std::uint32_t> out;
        for (std::uint32_t p = 0; p < kPonyCount; ++p) {
            if (!isPonySlotEmpty(p)) out.push_back(p);
        }
        return out;
    }
    // Both bounds are included, and the lowest farm index wins. The player's farm is passed over;
    // kNoBreeder means that no farm lies in the range.
    static std::uint32_t farmOfRegion(std::uint32_t low, std::uint32_t high) {
        for (std::uint32_t f = 0; f < kBreederCount; ++f) {
            if (breederRegion(f) >= low && breederRegion(f) <= high && f != kPlayerFarm) return f;
        }
        return kNoBreeder;
    }
};

// Each check changes one condition and puts it back before the next, so a refusal can have only
// one cause.
TEST_F(MatingChoiceWorld, TheChecksBeforeTheAdviceRefuseFullBooksMoneyAndCloseInbreeding) {
    std::uint32_t mare = kNoMare;
    std::uint32_t sire = kNoSire;
    ASSERT_TRUE(findOutbredPair(mare, sire));
    // Fee + 1000 is just enough here and fee + 999 is refused. The bound is softer than that of
    // canAffordSire, which wants more than fee + 1000.
    setPlayerMoney(sireFee(sire) + 1000);
    setSireBookFull(sire, 1);
    EXPECT_EQ(sireChoiceRefusal(kMatingAtHome, sire, mare), msg::SireBookFull) << "a full book at home";
    EXPECT_EQ(sireChoiceRefusal(kMatingTrip, sire, mare), kNoMessage) << "a full book abroad may be booked";
    setSireBookFull(sire, 0);
    setPlayerMoney(sireFee(sire) + 999);
    EXPECT_EQ(sireChoiceRefusal(kMatingAtHome, sire, mare), msg::SireFeeTooDear);
    // The player's own stallion costs no fee but still asks for the money.
    const std::uint32_t farm = sireFarm(sire);
    // The farm is kept in a local and restored, since the inbreeding checks below should judge
    // another farm's stallion.
    setSireFarm(sire, kPlayerFarm);
    EXPECT_EQ(sireChoiceRefusal(kMatingAtHome, sire, mare), msg::SireFeeTooDear);
    setSireFarm(sire, farm);
    setPlayerMoney(sireFee(sire) + 1000);
    // Half-siblings (the same sire): 5000 is still judged.
    const std::uint32_t mareOwn = mareAncestor(mare);
    const std::uint32_t sireOwn = sireAncestor(sire);
    // The common sire is now a grandparent of the foal on both sides, 2500 + 2500 = 5000. That is
    // the largest value still let through; refusal begins above it.
    setAncestorSireLink(mareOwn, ancestorSireLink(sireOwn));
    ASSERT_EQ(maxInbreeding(mare, sire), 5000u);
    EXPECT_EQ(sireChoiceRefusal(kMatingAtHome, sire, mare), kNoMessage);
    // The stallion is her sire: 7500.
    setAncestorSireLink(mareOwn, sireOwn);
    ASSERT_GT(maxInbreeding(mare, sire), 5000u);
    EXPECT_EQ(sireChoiceRefusal(kMatingAtHome, sire, mare), msg::PairTooInbred);
    // So close a pair is judged with the caution texts.
    const MatingAdviceTexts texts = matingAdviceTexts(mare, sire);
    // These are range tests on message ids, so they hold only while the caution texts lie together
    // between the two ids named here.
    EXPECT_GE(texts.judgement, msg::MatingAdviceInbredGoodMatch);
    EXPECT_LE(texts.judgement, msg::MatingAdviceInbredTraits);
    // The same -20 is the dividing line in the next test, where a healthy pair has to score above
    // it.
    EXPECT_LE(evaluateMating(mare, sire).healthScore, -20);
}

// The counterpart to the close pair: the score must be above the caution line, and both texts must
// come from the ordinary ranges of ids.
TEST_F(MatingChoiceWorld, AnOutbredVariedPairIsJudgedHealthy) {
    std::uint32_t mare = kNoMare;
    std::uint32_t sire = kNoSire;
    ASSERT_TRUE(findOutbredPair(mare, sire));
    const MatingEvaluation e = evaluateMating(mare, sire);
    const MatingAdviceTexts texts = matingAdviceTexts(mare, sire);
    EXPECT_GT(e.healthScore, -20);
    EXPECT_GE(texts.judgement, msg::MatingAdviceMareTooGood);
    EXPECT_LE(texts.judgement, msg::MatingAdvicePlain + 2);
    EXPECT_GE(texts.aptitude, msg::MatingAptitudeAllRound);
    EXPECT_LE(texts.aptitude, msg::MatingAptitudeUnknown);
}

TEST_F(MatingChoiceWorld, ABookingPaysTheFeeAndMovesTheFarmsRatings) {
    std::uint32_t mare = kNoMare;
    std::uint32_t sire = kNoSire;
    ASSERT_TRUE(findOutbredPair(mare, sire));
    // The booking is meant for an open mare of the player, so she is moved to his farm and her
    // pregnancy is cleared.
    setMareFarm(mare, kPlayerFarm);
    setMarePregnancy(mare, 0);
    const std::uint32_t fee = sireFee(sire);
    setPlayerMoney(fee + 5000);
    const std::uint32_t farm = sireFarm(sire);
    // A known rating in the middle lets both moves be read off exactly: 50 + 2 = 52 at home, then
    // 52 - 1 or 52 - 2 after the trip.
    setBreederRating(farm, 50);
    // At home: a valuable mare to a stallion of the player's region raises its farm by 2.
    setBreederRegion(farm, breederRegion(kPlayerFarm));
    setMarePrice(mare, 6000);
    recordChosenMating(kMatingAtHome, kNoBreeder, mare, sire);
    EXPECT_EQ(marePregnancy(mare), 3u);
    EXPECT_EQ(mareMatingSire(mare), sire);
    // The 5000 paid in on top of the fee is what remains, which shows the fee was taken exactly
    // once.
    EXPECT_EQ(playerMoney(), 5000u);
    EXPECT_EQ(breederRating(farm), 52u);
    // Abroad: the visited farm loses 1 or 2.
    setMarePregnancy(mare, 0);
    // The first booking took the fee and set the mare to 3, so both are renewed before the second.
    setPlayerMoney(fee + 5000);
    recordChosenMating(kMatingTrip, farm, mare, sire);
    EXPECT_GE(breederRating(farm), 50u);
    EXPECT_LE(breederRating(farm), 51u);
}

TEST_F(MatingChoiceWorld, OnlyAFamousRichPlayerWithASizeableFarmIsInvitedAbroad) {
    // Gives the player up to five open mares aged 8, so that a missing mare is not the reason for
    // a refusal.
    std::uint32_t open = 0;
    for (std::uint32_t m = 0; m < kMareCount && open < 5; ++m) {
        if (isMareSlotEmpty(m) || isMareRetired(m)) continue;
        setMareFarm(m, kPlayerFarm);
        setBaseHorseAge(mareBaseIndex(m), 8);
        setMarePregnancy(m, 0);
        ++open;
    }
    setOwnerFame(kPlayerOwnerId, 3000);
    setPlayerMoney(100000);
    setBreederSizeClass(kPlayerFarm, 0);
    // Fame, money and mares are already set, which leaves the size class as the only thing changed
    // before the next calls.
    EXPECT_EQ(chooseTripFarm(), kNoBreeder) << "a farm of size class 0 is never invited";
    setBreederSizeClass(kPlayerFarm, 1);
    // Every foreign farm unrated: any of them may invite (when it has a stallion).
    for (std::uint32_t f = 0; f < kBreederCount; ++f) {
        if (isForeignBreeder(f)) setBreederRating(f, 0);
    }
    // The choice is random and may also be none, so it is drawn 30 times and only an actual
    // invitation is judged.
    for (int i = 0; i < 30; ++i) {
        const std::uint32_t farm = chooseTripFarm();
        if (farm != kNoBreeder) {
            EXPECT_TRUE(isUsaFarm(farm) || isEuropeFarm(farm));
        }
    }
    // Rated farms: only the three best.
    std::vector<std::uint32_t> foreign;
    for (std::uint32_t f = 0; f < kBreederCount; ++f) {
        if (isUsaFarm(f) || isEuropeFarm(f)) foreign.push_back(f);
    }
    ASSERT_GE(foreign.size(), 4u);
    // Three farms at 90 and the rest at 10 leave no tie at the edge of the best three, so the
    // allowed answers are certain.
    for (std::size_t i = 0; i < foreign.size(); ++i) setBreederRating(foreign[i], i < 3 ? 90 : 10);
    for (int i = 0; i < 30; ++i) {
        const std::uint32_t farm = chooseTripFarm();
        if (farm != kNoBreeder) {
            EXPECT_TRUE(farm == foreign[0] || farm == foreign[1] || farm == foreign[2]);
        }
    }
    // One below the 100000 set above, with everything else left as it was.
    setPlayerMoney(99999);
    EXPECT_EQ(chooseTripFarm(), kNoBreeder);
}

TEST_F(MatingChoiceWorld, FourteenUnownedUsaColtsGiveThirteenOfferedAndOneToAnAmericanOwner) {
    ASSERT_TRUE(ownersServeFoalOffer()) << "the kit's owners serve the offer";
    const std::vector<std::uint32_t> ponies = livePonies();
    ASSERT_GE(ponies.size(), 20u);
    const std::uint32_t usaFarm = farmOfRegion(8, 8);
    ASSERT_NE(usaFarm, kNoBreeder);
    // First takes all ponies out of the running, at age 1 and with owner 0; the 14 below are then
    // made two-year-olds without an owner.
    for (std::uint32_t p : ponies) {
        setBaseHorseAge(ponyBaseIndex(p), 1);
        setPonyOwner(p, 0);
    }
    std::vector<std::uint16_t> colts;
    for (std::uint32_t i = 0; i < 14; ++i) {
        const std::uint32_t p = ponies[i];
        setBaseHorseAge(ponyBaseIndex(p), 2);
        setPonyOwner(p, kNoOwner);
        setPonyFarm(p, usaFarm);
        setPonyCountry(p, 1);
        setPonySex(p, 0);
        colts.push_back(static_cast<std::uint16_t>(p));
    }
    const std::vector<std::uint16_t> candidates = listOfferCandidates();
    // Compares the order too: colts was filled by rising id, and the candidates must be listed the
    // same way.
    EXPECT_EQ(candidates, colts);
    const FoalOffer offer = pickOfferedFoals(candidates);
    // A group offers 13, so 14 - 13 = 1 colt has to be placed elsewhere.
    EXPECT_EQ(offer.foals.size(), 13u);
    std::uint32_t abroad = 0;
    for (std::uint16_t p : colts) {
        if (std::find(offer.foals.begin(), offer.foals.end(), p) != offer.foals.end()) {
            EXPECT_TRUE(isUnownedPony(p));
            continue;
        }
        ++abroad;
        // The owner must be one from 40 up and of region 2, the American ones; the offered colts
        // are still unowned at this point.
        EXPECT_GE(ponyOwner(p), 40u);
        EXPECT_EQ(ownerRegion(ponyOwner(p)), 2u);
    }
    EXPECT_EQ(abroad, 1u);
    // Nobody buys: each goes to a Japanese owner other than 19, at a Japanese farm.
    giveOfferedFoalsAway(offer.foals);
    for (std::uint16_t p : offer.foals) {
        EXPECT_LT(ponyOwner(p), 38u);
        EXPECT_NE(ponyOwner(p), 19u);
        EXPECT_TRUE(isDomesticBreeder(ponyFarm(p)));
    }
}

// Ten unowned fillies are three short of 13, so owned ones of the same kind fill the places; the
// second half leaves no fitting foreign owner.
TEST_F(MatingChoiceWorld, AShortGroupIsToppedUpAndAFoalWithoutAFittingOwnerStaysUnowned) {
    const std::vector<std::uint32_t> ponies = livePonies();
    const std::uint32_t europe = farmOfRegion(9, 11);
    ASSERT_NE(europe, kNoBreeder);
    for (std::uint32_t p : ponies) {
        setBaseHorseAge(ponyBaseIndex(p), 1);
        setPonyOwner(p, 0);
    }
    // Ten unowned European fillies and five owned ones of the same farm.
    for (std::uint32_t i = 0; i < 15; ++i) {
        const std::uint32_t p = ponies[i];
        setBaseHorseAge(ponyBaseIndex(p), 2);
        setPonyOwner(p, i < 10 ? kNoOwner : 3);
        setPonyFarm(p, europe);
        setPonyCountry(p, 2);
        setPonySex(p, 1);
    }
    const FoalOffer offer = pickOfferedFoals(listOfferCandidates());
    ASSERT_EQ(offer.foals.size(), 13u);
    // The unowned ten come first and the top-up follows with ponies[10] to ponies[12]; the last
    // two of the five owned ones are not needed.
    for (std::uint32_t i = 10; i < 13; ++i) EXPECT_EQ(offer.foals[i], ponies[i]) << "topped up in id order";
    EXPECT_EQ(ponyOwner(ponies[10]), 3u) << "a foal of the top-up keeps its owner";
    // The three from the top-up already have an owner and must drop out of the list again, 13 - 3
    // = 10.
    EXPECT_EQ(collectUnownedOffered(offer.foals).size(), 10u);
    // Damaged owners: no foreign owner outside the USA; the foal stays unowned.
    for (std::uint32_t o = 40; o < 50; ++o) setOwnerRegion(o, 2);
    EXPECT_FALSE(ownersServeFoalOffer());
    giveFoalToForeignOwner(ponies[0], true);
    EXPECT_TRUE(isUnownedPony(ponies[0]));
}

// Two limits work together, four foals per offer and 20 held in all.
TEST(FoalOfferBuying, ThePlayerChoosesAtMostFourAndBuyingStopsAfterTheFourthOrAFullHold) {
    // The result is the smaller of 4 and 20 - held: 16 leaves 4, 17 leaves 3. Holding 25 must give
    // 0, where an unsigned 20 - 25 would wrap and allow 4.
    const struct { std::uint32_t held, mayChoose; } choices[] = {{0, 4}, {16, 4}, {17, 3}, {19, 1}, {20, 0}, {25, 0}};
    for (const auto& c : choices) EXPECT_EQ(foalsThePlayerMayChoose(c.held), c.mayChoose) << "holding " << c.held;
    // Here held already includes the foals just bought: 19 held after two leaves a place, 20 held
    // after two stops although fewer than four were bought.
    const struct {
        std::uint32_t held, bought;
        bool stops;
        const char* what;
    } after[] = {
        {3, 1, false, "the first bought"},
        {5, 3, false, "the third bought, room left: the offer goes on"},
        {6, 4, true, "buying stops after the fourth"},
        {19, 2, false, "one place left"},
        {20, 2, true, "the hold full"},
    };
    for (const auto& c : after) EXPECT_EQ(foalBuyingStops(c.held, c.bought), c.stops) << c.what;
}

}  // namespace
}  // namespace qv
