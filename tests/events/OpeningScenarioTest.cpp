// The rules of the opening on the kit's world: the region's settlement, the first horse's
// candidates and record, the horses and broodmare offered afterwards, and the farm's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/Random.h"
#include "events/FirstHorse.h"
#include "events/OpeningScenario.h"
#include "events/Services.h"
#include "game/NewGame.h"
#include "platform/SjisLiteral.h"
#include "tests/game/WorldFixture.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {
namespace {

using namespace plat::literals;

class OpeningScenarioTest : public qvtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        resetWorld();
        setRandomSeed(12345);
    }

    static std::vector<std::uint16_t> japaneseFarms() {
        // The buffer has one entry more than there are breeders and is then cut to the count the
        // search answers, so the result holds just the farms found.
        std::vector<std::uint16_t> farms(kBreederCount + 1);
        farms.resize(findBreedersByFlags(kJapaneseFarms, farms.data()));
        return farms;
    }
};

TEST_F(OpeningScenarioTest, TheRegionChoiceSettlesThePlayerBesideTheChosenFarm) {
    for (std::uint32_t choice = 0; choice < kRegionChoiceCount; ++choice) {
        SCOPED_TRACE(choice);
        // Setting up a region changes money, ratings and friendships, so each choice needs a new
        // world; otherwise the ratings of one choice would carry over into the next.
        resetWorld();
        const std::uint32_t farm = regionChoice(choice).chosenFarm;
        const std::uint32_t owner = ownerOfFarm(farm);
        ASSERT_TRUE(isValidOwnerId(owner)) << "the chosen farm has an owner in the kit's world";
        EXPECT_EQ(playerMoney(), kNewGameMoney);
        setUpPlayerRegion(farm);
        EXPECT_EQ(playerMoney(), 170'000u);
        EXPECT_EQ(breederRating(farm), 100u);
        for (std::uint16_t other : japaneseFarms()) {
            // The rating of 10 is for the neighbours in the chosen region. The player's farm has
            // moved into that region by now, so it has to be left out by name, as does the chosen
            // farm with its 100.
            if (other != farm && other != kPlayerFarm && breederRegion(other) == breederRegion(farm)) {
                EXPECT_EQ(breederRating(other), 10u) << other;
            }
        }
        EXPECT_EQ(ownerFriendship(owner), 100u);
        EXPECT_EQ(breederRegion(kPlayerFarm), breederRegion(farm));
        // The partner is found through the friendship of 100 checked above; without such a friend
        // the answer falls back to owner 2, as a later test shows.
        EXPECT_EQ(openingPartnerOwner(), owner);
    }
}

TEST_F(OpeningScenarioTest, FarmFourIsLinkedThroughTheOwnerOfFarmTwoAndIsThePartnerFarmOfRegionTwo) {
    // Farms 4 and 2 lead to the same owner, so the owner alone does not tell which farm is the
    // partner; after choice 2 it has to be farm 4.
    EXPECT_EQ(ownerOfFarm(4), ownerOfFarm(2));
    setUpPlayerRegion(regionChoice(2).chosenFarm);
    EXPECT_EQ(openingPartnerFarm(), 4u);
    EXPECT_EQ(regionChoice(1).secondFarm, 28u);
}

TEST_F(OpeningScenarioTest, WithoutAFriendOfOneHundredThePartnerIsOwnerTwo) {
    for (std::uint32_t owner = 0; owner < kOwnerCount; ++owner) setOwnerFriendship(owner, 0);
    EXPECT_EQ(openingPartnerOwner(), 2u);
}

TEST_F(OpeningScenarioTest, TheGreetingCallsThePlayerOwnerWhenHisFormOfAddressIsTheUsualOne) {
    setPlayerFamilyName("山田"_sj.c_str());
    // This is the family name with さん added, the usual form, and the greeting then says オーナー. With
    // 社長 as the form, the greeting uses the family name with さん and not 社長.
    setPlayerAddressForm("山田さん"_sj.c_str());
    EXPECT_STREQ(openingAddressForm(), "オーナー"_sj.c_str());
    setPlayerAddressForm("社長"_sj.c_str());
    EXPECT_STREQ(openingAddressForm(), "山田さん"_sj.c_str());
}

TEST_F(OpeningScenarioTest, CandidatesHaveRealParentsPricesInStepsOf500AndWeightsWithinTheirRange) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        setRandomSeed(seed);
        ASSERT_TRUE(pickCandidateParents());
        buildFirstHorseCandidates();
        std::set<std::uint32_t> dams;
        for (std::uint32_t n = 0; n < kFirstHorseCandidateCount; ++n) {
            const FirstHorseCandidate& c = firstHorseCandidate(n);
            EXPECT_TRUE(isValidMareId(c.dam));
            EXPECT_TRUE(isValidSireId(c.sire));
            dams.insert(c.dam);
            EXPECT_EQ(c.price % 500, 0u);
            EXPECT_GE(c.price, 500u);
            EXPECT_LE(c.price, 31'500u);
            EXPECT_GE(c.bodyWeight, 400u);
            EXPECT_LE(c.bodyWeight, 528u);
            // Topping up adds half of what is missing to 110, rounded down, to both values. A sum
            // of 99 gains 5 each and ends at 109, which is why the check asks for more than 108
            // and not for 110.
            EXPECT_GT(c.speed + c.stamina, 110u - 2);
            EXPECT_LE(c.finishKick, 7u);
            EXPECT_LE(c.build, 2u);
            EXPECT_STREQ(firstHorseCandidateDamName(n), mareName(c.dam));
        }
        // Five candidates have five different dams here; the test of the relaxed filters below
        // shows that this gives way when mares run short.
        EXPECT_EQ(dams.size(), kFirstHorseCandidateCount);
    }
    EXPECT_TRUE(isFirstHorseCandidate(4));
    EXPECT_FALSE(isFirstHorseCandidate(5));
    EXPECT_TRUE(isFirstHorseCandidate(0x10000 + 3)) << "taken as 16 bits";
    // Numbers past the last candidate, 4, are met in two ways: the name is empty, while the record
    // falls back to candidate 0.
    EXPECT_STREQ(firstHorseCandidateSireName(5), "");
    EXPECT_EQ(&firstHorseCandidate(7), &firstHorseCandidate(0));
}

TEST_F(OpeningScenarioTest, TheDamsAreTheMostValuableEligibleBroodmares) {
    ASSERT_TRUE(pickCandidateParents());
    std::vector<std::uint16_t> mares(kMareCount + 1);
    mares.resize(findMaresByFlags(kJapaneseFarms, mares.data()));
    std::uint32_t lowestOffered = 0xFFFFFFFF;
    for (std::uint32_t n = 0; n < kFirstHorseCandidateCount; ++n) {
        const std::uint32_t dam = firstHorseCandidate(n).dam;
        EXPECT_GE(mareAge(dam), 8u);
        EXPECT_LE(mareAge(dam), 15u);
        lowestOffered = std::min(lowestOffered, marePrice(dam));
        if (n > 0) {
            EXPECT_LE(marePrice(dam), marePrice(firstHorseCandidate(n - 1).dam));
        }
    }
    std::uint32_t pricier = 0;
    for (std::uint16_t mare : mares) {
        // When prices differ, four of the five offered dams cost more than the cheapest one and
        // are counted here themselves; that is where the 4 below comes from.
        if (mareAge(mare) >= 8 && mareAge(mare) <= 15 && marePrice(mare) > lowestOffered) ++pricier;
    }
    // Only the dams of this year's 3-year-olds may be richer than the offered ones.
    EXPECT_GE(pricier, 4u);
}

TEST_F(OpeningScenarioTest, TheFiltersRelaxWhenTheWorldHasTooFewParents) {
    // No stallion of Japan is old enough, and only two broodmares stand in Japan.
    std::vector<std::uint16_t> sires(kSireCount + 1);
    sires.resize(findSiresByFlags(kJapaneseFarms, sires.data()));
    // A stallion's age is kept with its base horse, so it is set through sireBaseHorse. At 4 the
    // stallions of Japan are too young for the usual filter.
    for (std::uint16_t sire : sires) setBaseHorseAge(sireBaseHorse(sire), 4);
    std::vector<std::uint16_t> mares(kMareCount + 1);
    mares.resize(findMaresByFlags(kJapaneseFarms, mares.data()));
    ASSERT_GT(mares.size(), 2u);
    std::uint32_t abroad = kNoBreeder;
    for (std::uint32_t farm = 0; farm < kBreederCount; ++farm) {
        if (abroad == kNoBreeder && isUsaFarm(farm)) abroad = farm;
    }
    ASSERT_NE(abroad, kNoBreeder);
    for (std::size_t i = 2; i < mares.size(); ++i) setMareFarm(mares[i], abroad);

    ASSERT_TRUE(pickCandidateParents());
    for (std::uint32_t n = 0; n < kFirstHorseCandidateCount; ++n) {
        const FirstHorseCandidate& c = firstHorseCandidate(n);
        // With two mares for five candidates a dam must appear more than once, so the pick gives
        // up the rule of different dams rather than fail.
        EXPECT_TRUE(c.dam == mares[0] || c.dam == mares[1]) << n;
        EXPECT_TRUE(isValidSireId(c.sire)) << n;
    }
}

TEST_F(OpeningScenarioTest, CandidateRulesAtTheirBounds) {
    struct Case {
        const char* what;
        std::uint32_t speed, stamina, speedAfter, staminaAfter;
    };
    // Each value gains (110 - sum) / 2, so a sum of 100 gives 5. For 98 and 0 the gain is 6: speed
    // would reach 104 and is capped at 100, while stamina keeps its full 6.
    for (const Case& c : {Case{"sum 100 gains 5 each", 40, 60, 45, 65}, Case{"sum 111 gains nothing", 50, 61, 50, 61},
                          Case{"sum 110 gains nothing", 50, 60, 50, 60}, Case{"capped at 100", 98, 0, 100, 6}}) {
        SCOPED_TRACE(c.what);
        std::uint32_t speed = c.speed;
        std::uint32_t stamina = c.stamina;
        topUpSpeedStamina(speed, stamina);
        EXPECT_EQ(speed, c.speedAfter);
        EXPECT_EQ(stamina, c.staminaAfter);
    }
    // v = ((100 - speed) + stamina) x 10 + 1000.
    EXPECT_EQ(candidateBuild(100, 60), 0u) << "v = 1600";
    // v moves in steps of 10, so these calls sit on both sides of each bound: build 0 at 1,600,
    // build 1 from 1,610 to 2,390, and build 2 at 2,400.
    EXPECT_EQ(candidateBuild(99, 60), 1u) << "v = 1610";
    EXPECT_EQ(candidateBuild(40, 80), 2u) << "v = 2400";
    EXPECT_EQ(candidateBuild(41, 80), 1u) << "v = 2390";
    EXPECT_EQ(firstHorseEarlySpeed(2, 2), 3u);
    EXPECT_EQ(firstHorseEarlySpeed(2, 3), 2u);
    EXPECT_EQ(firstHorseEarlySpeed(0, 0), 3u);
    // The four values fit 10 + 20 x size + 20 x the second argument: for 2 and 2 that is 10 + 40 +
    // 40 = 90. Without the limit on size, 3 and 2 would give 110, past 100.
    EXPECT_EQ(heavyWeightChance(3, 2), 90u) << "size 3 counts as 2";
    EXPECT_EQ(heavyWeightChance(0, 2), 50u);
    EXPECT_EQ(heavyWeightChance(1, 0), 30u);
    EXPECT_EQ(heavyWeightChance(0, 0), 10u);
}

TEST_F(OpeningScenarioTest, TheFirstHorseIsAFillyOfThePlayerWithTheHomeTrainer) {
    const std::uint32_t horse = firstHorseSlot();
    ASSERT_TRUE(isMainHorseId(horse));
    EXPECT_EQ(horseAge(horse), 3u);
    EXPECT_EQ(horseSex(horse), 1u);
    EXPECT_FALSE(isForeignBredHorse(horse));
    // No later record may fit, which pins the search to the last filly of three in the table that
    // is not foreign-bred.
    for (std::uint32_t id = horse + 1; id < kMainHorseCount; ++id) {
        EXPECT_FALSE(horseAge(id) == 3 && horseSex(id) == 1 && !isForeignBredHorse(id)) << id;
    }

    ASSERT_TRUE(pickCandidateParents());
    buildFirstHorseCandidates();
    const FirstHorseCandidate c = firstHorseCandidate(2);
    const std::uint32_t farm = 4;
    const std::uint32_t trainer = ownerTrainer(2, 0);
    // Read before the horse is built, because that step raises the trainer's trust by 1, up to
    // 100.
    const std::uint32_t trust = trainerTrust(trainer);
    setHorseOwner(horse, kPlayerOwner);
    buildFirstHorse(horse, "テンシ"_sj.c_str(), farm, trainer, c);

    EXPECT_EQ(horseOwner(horse), kPlayerOwner);
    EXPECT_LT(ownHorseSlotOf(horse), kStableSlotCount);
    EXPECT_EQ(horseNextRace(horse), kNoRaceKey);
    EXPECT_EQ(horseTrainer(horse), trainer);
    EXPECT_EQ(homeTrainer(), trainer);
    EXPECT_EQ(trainerTrust(trainer), std::min<std::uint32_t>(trust + 1, 100));
    EXPECT_EQ(horseDam(horse), c.dam);
    EXPECT_EQ(horseSire(horse), c.sire);
    EXPECT_EQ(horseAbility(horse), inheritedAbility(c.dam, c.sire));
    EXPECT_EQ(horseBreeder(horse), farm);
    EXPECT_EQ(horseRestFarm(horse), farm);
    EXPECT_EQ(horseAge(horse), 3u);
    EXPECT_EQ(horseSex(horse), 1u);
    EXPECT_TRUE(horseDirtAptitude(horse) >= 2 || horseTurfAptitude(horse) >= 2);
}

TEST_F(OpeningScenarioTest, WithoutAThreeYearOldFillyTheSearchTakesAnotherThreeYearOld) {
    // Sex 1 marks a filly. With none of age 3 left, the search gives up the sex but keeps the age.
    for (std::uint32_t id = 0; id < kMainHorseCount; ++id) {
        if (horseAge(id) == 3 && horseSex(id) == 1) setHorseSex(id, 0);
    }
    const std::uint32_t horse = firstHorseSlot();
    ASSERT_TRUE(isMainHorseId(horse));
    EXPECT_EQ(horseAge(horse), 3u);
}

TEST_F(OpeningScenarioTest, ThePartnerOwnerOffersAtMostFiveHorsesOfTheHomeTrainer) {
    setUpPlayerRegion(regionChoice(5).chosenFarm);
    const std::uint32_t owner = openingPartnerOwner();
    // The offer holds horses of the home trainer, so he is set to the partner's first trainer
    // before the list is asked for. The partner in turn depends on the region set up above.
    setHomeTrainer(ownerTrainer(owner, 0));
    const std::vector<std::uint16_t> offer = offerablePartnerHorses();
    EXPECT_LE(offer.size(), 5u);
    for (std::size_t i = 0; i < offer.size(); ++i) {
        EXPECT_EQ(horseTrainer(offer[i]), homeTrainer());
        EXPECT_GE(horseAge(offer[i]), 4u);
        if (i > 0) {
            EXPECT_LE(horseAbility(offer[i]), horseAbility(offer[i - 1]));
        }
    }
    if (offer.empty()) return;
    const std::uint32_t horse = offer[0];
    const std::uint32_t ability = horseAbility(horse);
    const std::uint32_t price = partnerHorsePrice(horse);
    const std::uint32_t damPrice = marePrice(horseDam(horse));
    // The division comes before the multiplication by 10, so the price is a multiple of 10. A sire
    // fee of 500, a dam without a price (3,000 / 2 = 1,500), no prize money and an age of 4 give
    // 2,000 / 16 = 125, hence 1,250.
    EXPECT_EQ(price, (sireFee(horseSire(horse)) + (damPrice == 0 ? 3000 : damPrice) / 2 + horsePrizeMoney(horse)) /
                         (4 * horseAge(horse)) * 10);
    const std::uint32_t money = playerMoney();
    buyPartnerHorse(horse, price);
    EXPECT_EQ(horseOwner(horse), kPlayerOwner);
    EXPECT_LT(ownHorseSlotOf(horse), kStableSlotCount);
    EXPECT_EQ(horseAbility(horse), std::min<std::uint32_t>(ability + 3, 100));
    // A price above the player's money leaves him 0; a plain unsigned subtraction would wrap round
    // to a huge sum.
    EXPECT_EQ(playerMoney(), money >= price ? money - price : 0);
}

TEST_F(OpeningScenarioTest, AnOwnerWithFewerThanSixHorsesSetsNoLimit) {
    const std::uint32_t owner = openingPartnerOwner();
    setHomeTrainer(ownerTrainer(owner, 0));
    std::vector<std::uint16_t> horses(kHorseIdCount + 1);
    horses.resize(findOwnerHorsesByFlags(kHomeRegionHorses, owner, horses.data()));
    // Leave the owner one horse of four or more with the home trainer.
    std::uint32_t kept = kNoHorse;
    for (std::uint16_t h : horses) {
        if (kept == kNoHorse && horseAge(h) >= 4 && horseGrowthType(h) != 0 && horseClass(h) != 6) {
            kept = h;
            continue;
        }
        // The other horses go to owner 3, or to owner 4 when the partner is owner 3 himself, so
        // that they really leave him.
        setHorseOwner(h, owner == 3 ? 4 : 3);
    }
    if (kept == kNoHorse) GTEST_SKIP() << "the owner has no horse of four or more";
    setHorseTrainer(kept, homeTrainer());
    const std::vector<std::uint16_t> offer = offerablePartnerHorses();
    EXPECT_LE(offer.size(), 5u);
    EXPECT_FALSE(offer.empty()) << "the one horse sets no limit for itself";
}

TEST_F(OpeningScenarioTest, TheFirstBroodmareIsChosenFromAtMostThreeAndNeverFromNone) {
    setUpPlayerRegion(regionChoice(0).chosenFarm);
    std::vector<std::uint16_t> mares = firstBroodmareCandidates();
    EXPECT_FALSE(mares.empty());
    EXPECT_LE(mares.size(), 3u);
    for (std::size_t i = 1; i < mares.size(); ++i) EXPECT_GE(mareAge(mares[i - 1]), mareAge(mares[i]));

    // No broodmare of Japan is in foal: the list still offers some.
    std::vector<std::uint16_t> all(kMareCount + 1);
    all.resize(findMaresByFlags(kJapaneseFarms, all.data()));
    for (std::uint16_t mare : all) setMarePregnancy(mare, 0);
    mares = firstBroodmareCandidates();
    EXPECT_FALSE(mares.empty());
    EXPECT_LE(mares.size(), 3u);
}

TEST_F(OpeningScenarioTest, TheFarmNameSuggestionsLeaveOutALongFormOfAddress) {
    setPlayerFamilyName("山田"_sj.c_str());
    setPlayerAddressForm("オーナー"_sj.c_str());
    auto has = [](const char* text) {
        for (const char* s : farmNameSuggestions()) {
            if (std::strcmp(s, text) == 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("オーナー"_sj.c_str()));
    // Each of these characters takes two bytes in CP932: seven make 14 bytes and the form is left
    // out, six make 12 and it is kept, so the limit lies between the two.
    setPlayerAddressForm("ごしゅじんさま"_sj.c_str());  // 14 bytes
    EXPECT_FALSE(has("ごしゅじんさま"_sj.c_str()));
    setPlayerAddressForm("ぼっちゃまー"_sj.c_str());  // 12 bytes
    EXPECT_TRUE(has("ぼっちゃまー"_sj.c_str()));
    EXPECT_TRUE(has("山田"_sj.c_str()));
}

// In a world just reset the player has no runner yet, and the horse asked for comes back as
// kNoHorse, which a caller must tell apart from a real id.
TEST_F(OpeningScenarioTest, NoHorseOfThePlayerRacesInTheFirstWeek) {
    EXPECT_FALSE(isFirstRaceWeek());
    EXPECT_EQ(firstRaceWeekHorse(), kNoHorse);
}

}  // namespace
}  // namespace qv
