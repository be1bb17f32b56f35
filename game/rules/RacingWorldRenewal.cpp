/*
 * Gives the yearly renewal of the foreign and local racing world its draws. Oceania and
 * local-track horses are renewed in place: a start function gathers the lists of jockeys and
 * stallions once, and each horse due is then overwritten under its old id with new values. Foreign
 * classics are drawn in date order, with the file-wide classicDraw carrying the conditions of the
 * current race and the earlier winners to the scoring callback. Prize money is worked out from
 * ability and growth factor plus one draw. Since the generator is shared, moving a draw or adding
 * one changes the results of those after it.
 */
#include "game/rules/RacingWorldRenewal.h"

#include <array>

#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "game/rules/Yearlings.h"
#include "programme/world/ClassicRaces.h"
#include "programme/world/RaceTracks.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/OceaniaHorses.h"
#include "world/PublicHorses.h"
#include "world/Sires.h"

namespace qv {

namespace {

// The people flags go to the jockey finder, the stud flags to the sire finder and the last one to
// the horse finders.
constexpr FindFlags kOceaniaPeople = 0x08000000u;
constexpr FindFlags kLocalPeople = 0x04000000u;
constexpr FindFlags kJapaneseStud = 0x80000000u;
constexpr FindFlags kAmericanStud = 0x40000000u;
constexpr FindFlags kFourYearOlds = 0x00400000u;

// 旭川, 浦和, 大井, 笠松, 金沢, 川崎, 高知, 佐賀, 高崎, 名古屋, 船橋, 水沢, 盛岡, 門別.
constexpr std::uint32_t kLocalRetirement[kLocalTrackCount] = {6, 7, 7, 7, 6, 7, 7, 6, 6, 7, 7, 7, 7, 5};
// Same track order as kLocalRetirement. Each starting age lies below its track's retirement age;
// it also sets the growth type, which renewPublicHorse draws as age - 1 or age.
constexpr std::uint32_t kLocalStart[kLocalTrackCount] = {3, 4, 3, 3, 4, 3, 5, 4, 4, 4, 3, 4, 4, 3};

constexpr std::uint16_t kListEnd = 0xFFFF;

// Oceania race lists by region (Australia, New Zealand) and sex, each ended by 0xFFFF.
using RaceList = OceaniaRaceList;
// Indexed by region, then sex. Every row needs at least one end marker within its five places,
// because startOceaniaRenewal counts up to it without another bound.
constexpr RaceList kOceaniaRaces[2][2] = {{{1443, 1444, 1445, 1446, kListEnd}, {1450, 1451, 1452, kListEnd, kListEnd}},
                                          {{1447, 1448, 1449, kListEnd, kListEnd}, {1453, 1454, 1455, kListEnd, kListEnd}}};

// The first index whose threshold lies above a draw of 100.
template <std::size_t N>
std::uint32_t drawFrom(const std::array<std::uint32_t, N>& thresholds) {
    // With 8, 56 after a leading 0, a draw of 7 gives index 1 and a draw of 8 gives index 2; a
    // threshold of 0 can never be met, so index 0 is left out. Each share is the difference
    // between neighbouring thresholds.
    const std::uint32_t r = randomBelow(100);
    for (std::uint32_t i = 0; i < N; ++i) {
        if (r < thresholds[i]) return i;
    }
    // Not reached while the last threshold is 100, as it is in the tables used here.
    return N - 1;
}

// The finder writes straight into the buffer, so capacity must cover the largest number of
// matches; the vector is then cut to the count returned.
std::vector<std::uint16_t> listOf(std::uint32_t (*finder)(FindFlags, std::uint16_t*), FindFlags flags,
                                  std::uint32_t capacity) {
    std::vector<std::uint16_t> out(capacity + 1);
    out.resize(finder(flags, out.data()));
    return out;
}

std::uint32_t randomStallionLine(const std::vector<std::uint16_t>& stallions) {
    // The draw comes before the test for an empty list, so the generator is called in either case;
    // the test keeps stallions[pick] from being read when there is none.
    const std::uint32_t pick = randomBelow(static_cast<std::uint32_t>(stallions.size()));
    return stallions.empty() ? kNoBloodLine : sireBloodLine(stallions[pick]);
}

// The values every renewed horse draws alike, in their order.
void drawRacingTraits(std::uint32_t horse) {
    // The first four values are 3 to 5; the vitality cap is an even number from 150 to 200.
    setHorseEarlySpeed(horse, 3 + randomBelow(3));
    setHorseGrit(horse, 3 + randomBelow(3));
    setHorseTravelTolerance(horse, 3 + randomBelow(3));
    setHorseFinishKick(horse, 3 + randomBelow(3));
    setHorseVitalityCap(horse, 150 + 2 * randomBelow(26));
}

void drawMarkings(std::uint32_t horse) {
    setHorseFaceMarking(horse, randomBelow(3));
    for (std::uint32_t leg = 0; leg < 4; ++leg) setHorseLegMarking(horse, leg, chancePercent(50) != 0 ? 1 : 0);
}

// --- Classics ---

struct ClassicDraw {
    // Indexed by position in date order, not by classic number; kNoHorse marks an entry that bars
    // nobody.
    std::array<std::uint16_t, kClassicRaceCount> recentWinners{};
    // Exclusive: a limit of 1 admits growth type 0 alone, 3 admits types 0 to 2.
    std::uint32_t growthLimit = 0;
    std::uint32_t surface = 0;  // 0 turf, 1 dirt
    std::uint32_t sexRule = 0;
};
// Shared state, because findHorses hands the scoring callback nothing but a horse id. The race
// fields must be set before each search.
ClassicDraw classicDraw;

// Returns true for a horse that is not among the recent winners and false for one that is; the
// caller turns a horse away on false.
bool isRecentClassicWinner(std::uint32_t horse) {
    for (std::uint16_t winner : classicDraw.recentWinners) {
        if (winner == horse) return false;
    }
    return true;
}

// A score of 0 marks a horse that may not win. The added 1 keeps an eligible horse of ability 0
// apart from those. Speed must be at least 55 and the aptitude for the surface at least 2; a sex
// rule of 0 admits both sexes.
std::uint32_t scoreClassicCandidate(std::uint32_t horse) {
    const std::uint32_t aptitude = classicDraw.surface == 0 ? horseTurfAptitude(horse) : horseDirtAptitude(horse);
    if (horseSpeed(horse) <= 54 || horseGrowthType(horse) >= classicDraw.growthLimit || aptitude <= 1) return 0;
    if (classicDraw.sexRule != 0 && horseSex(horse) != classicDraw.sexRule) return 0;
    if (isRecentClassicWinner(horse) == 0) return 0;
    return horseAbility(horse) + 1;
}

}  // namespace

// Colour 0 is never drawn; colours 1 to 7 come up in 8, 48, 16, 3, 1, 22 and 2 % of draws.
std::uint32_t randomCoatColour() { return drawFrom(std::array<std::uint32_t, 8>{0, 8, 56, 72, 75, 76, 98, 100}); }
std::uint32_t randomIdealWeight() { return 400 + 2 * randomBelow(86); }
std::uint32_t randomAptitudeA() { return drawFrom(std::array<std::uint32_t, 4>{0, 0, 70, 100}); }
std::uint32_t randomAptitudeB() { return drawFrom(std::array<std::uint32_t, 4>{0, 10, 70, 100}); }
std::uint32_t randomAptitudeC() { return drawFrom(std::array<std::uint32_t, 4>{10, 50, 90, 100}); }

std::uint32_t localRetirementAge(std::uint32_t region) {
    // The bounds are tested first, so that a lower region cannot wrap the unsigned subtraction.
    // Region 8 reads the first entry, 21 the last.
    return region >= kFirstLocalRegion && region < kFirstLocalRegion + kLocalTrackCount
               ? kLocalRetirement[region - kFirstLocalRegion]
               : 0;
}

std::uint32_t localStartingAge(std::uint32_t region) {
    return region >= kFirstLocalRegion && region < kFirstLocalRegion + kLocalTrackCount
               ? kLocalStart[region - kFirstLocalRegion]
               : 0;
}

const OceaniaRaceList& oceaniaRaceList(std::uint32_t region, std::uint32_t sex) {
    return kOceaniaRaces[region == kNewZealandRegion ? 1 : 0][sex == 1 ? 1 : 0];
}

OceaniaRenewal startOceaniaRenewal() {
    OceaniaRenewal renewal;
    for (std::uint32_t r = 0; r < 2; ++r) {
        for (std::uint32_t s = 0; s < 2; ++s) {
            RaceList& list = renewal.lists[r][s];
            list = kOceaniaRaces[r][s];
            std::uint32_t n = 0;
            while (list[n] != kListEnd) ++n;
            // Only the n races before the end marker are shuffled, so the marker stays behind
            // them.
            shuffleIds16(list.data(), n, n);
        }
    }
    renewal.riders = listOf(findJockeysByFlags, kOceaniaPeople, kJockeyCount);
    renewal.stallions = listOf(findSiresByFlags, kAmericanStud, kSireCount);
    return renewal;
}

void renewOceaniaHorses() {
    // Done even when no horse is due, so the shuffles use up draws every year.
    const OceaniaRenewal renewal = startOceaniaRenewal();
    for (std::uint32_t horse = kFirstOceaniaHorseId; isOceaniaHorseId(horse); ++horse) {
        if (horseAge(horse) == kOceaniaRetirementAge) renewOceaniaHorse(horse, renewal, kDrawOceaniaRegion);
    }
}

void renewOceaniaHorse(std::uint32_t horse, const OceaniaRenewal& renewal, std::uint32_t region) {
    const std::uint32_t i = oceaniaHorseIndex(horse);
    setHorseAge(horse, kOceaniaStartingAge);
    setHorseCoatColour(horse, randomCoatColour());
    setOceaniaHorseSex(i, chancePercent(25) != 0 ? 1 : 0);
    setHorseAbility(horse, 58 + randomBelow(4));
    const std::uint32_t speed = 50 + randomBelow(21);
    setHorseSpeed(horse, speed);
    // Speed is 50 to 70 and stamina moves against it: speed 50 gives stamina 70 to 100, speed 70
    // gives 50 to 80.
    setHorseStamina(horse, 120 - speed + randomBelow(31));
    drawRacingTraits(horse);
    setHorseGrowthType(horse, kOceaniaGrowthType);
    setHorseTemperament(horse, randomAptitudeC());
    setHorseDirtAptitude(horse, randomAptitudeC());
    setHorseTurfAptitude(horse, randomAptitudeA());
    setHorseHeavyTrackAptitude(horse, randomAptitudeA());
    drawMarkings(horse);
    setHorseBloodLine(horse, randomStallionLine(renewal.stallions));
    setHorseCarriesWeightWell(horse, chancePercent(70) != 0 ? 1 : 0);
    setOceaniaHorseIdealWeightCode(i, weightCodeOfKg(randomIdealWeight()));
    clearOceaniaHorseNextRace(i);
    // The region must be settled here, since it is used below as an index into the race lists and
    // to choose the jockey.
    if (region != kAustraliaRegion && region != kNewZealandRegion) {
        region = chancePercent(50) != 0 ? kAustraliaRegion : kNewZealandRegion;
    }
    setOceaniaHorseRegion(i, region);
    clearOceaniaHorseWins(i);
    const RaceList& races = renewal.lists[region - kAustraliaRegion][oceaniaHorseSex(i)];
    const std::uint32_t wins = randomBelow(3);
    // Takes up to two races from the front of the shuffled list. Horses of the same region and sex
    // renewed from the same lists therefore share their first win when both have one.
    for (std::uint32_t k = 0; k < wins && races[k] != kListEnd; ++k) addOceaniaHorseWin(i, races[k]);
    bool rides = false;
    // Looks for a rider of the region first, because the loop below draws until it meets one and
    // would never end without him. With none, no jockey is set.
    for (std::uint16_t jockey : renewal.riders) rides = rides || jockeyRegion(jockey) == region;
    if (rides) {
        std::uint32_t jockey = kNoJockey;
        do {
            jockey = renewal.riders[randomBelow(static_cast<std::uint32_t>(renewal.riders.size()))];
        } while (jockeyRegion(jockey) != region);
        setOceaniaHorseJockey(i, jockey);
    }
    giveRandomName(horse);
}

std::uint32_t pickLocalJockey(const std::vector<std::uint16_t>& jockeys, std::uint32_t region) {
    std::uint32_t picked = kNoJockey;
    std::uint32_t best = 0;
    for (std::uint16_t jockey : jockeys) {
        if (jockeyRegion(jockey) != region) continue;
        // One draw per jockey of the region, in a single pass without a separate list. Draws of
        // 500, 900 and 900 pick the third jockey.
        const std::uint32_t draw = randomBelow(65535);
        if (picked == kNoJockey || draw >= best) {
            picked = jockey;
            best = draw;
        }
    }
    return picked;
}

void renewPublicHorse(std::uint32_t horse, std::uint32_t age, std::uint32_t bloodLine, std::uint32_t jockey) {
    const std::uint32_t i = publicHorseIndex(horse);
    setHorseAge(horse, age);
    setPublicHorseCondition(i, 15 + randomBelow(16));
    setHorseCoatColour(horse, randomCoatColour());
    setHorseAbility(horse, 50 + randomBelow(11));
    const std::uint32_t speed = 60 + randomBelow(41);
    setHorseSpeed(horse, speed);
    // Speed is 60 to 100, so the unsigned difference stays at 20 or more. Speed 60 gives stamina
    // 60 to 80, speed 100 gives 20 to 40.
    setHorseStamina(horse, 120 - speed + randomBelow(21));
    drawRacingTraits(horse);
    // A new horse of 3 gets growth type 2 or 3, one of 5 gets 4 or 5.
    setHorseGrowthType(horse, age - 1 + randomBelow(2));
    setHorseTemperament(horse, randomAptitudeC());
    setHorseDirtAptitude(horse, randomAptitudeB());
    setHorseTurfAptitude(horse, randomAptitudeC());
    setHorseHeavyTrackAptitude(horse, randomAptitudeC());
    drawMarkings(horse);
    setHorseCarriesWeightWell(horse, chancePercent(30) != 0 ? 1 : 0);
    setHorseBloodLine(horse, bloodLine);
    const std::uint32_t weight = randomIdealWeight();
    setPublicHorseIdealBodyWeight(i, weight);
    // The horse starts at its ideal weight or up to 30 kg above it, in steps of 2.
    setPublicHorseBodyWeight(i, weight + 2 * randomBelow(16));
    setPublicHorseJockey(i, jockey);
    clearPublicHorseNextRace(i);
    clearPublicHorseWins(i);
    giveRandomName(horse);
}

LocalRenewal startLocalRenewal() {
    LocalRenewal renewal;
    renewal.riders = listOf(findJockeysByFlags, kLocalPeople, kJockeyCount);
    renewal.stallions = listOf(findSiresByFlags, kJapaneseStud, kSireCount);
    return renewal;
}

void renewLocalHorse(std::uint32_t horse, const LocalRenewal& renewal, std::uint32_t age) {
    // The line is drawn before the jockey.
    const std::uint32_t line = randomStallionLine(renewal.stallions);
    const std::uint32_t jockey = pickLocalJockey(renewal.riders, publicHorseRegion(publicHorseIndex(horse)));
    renewPublicHorse(horse, age, line, jockey);
}

void renewPublicHorses() {
    const LocalRenewal renewal = startLocalRenewal();
    for (std::uint32_t horse = kFirstPublicHorseId; isPublicHorseId(horse); ++horse) {
        const std::uint32_t region = publicHorseRegion(publicHorseIndex(horse));
        const std::uint32_t retirement = localRetirementAge(region);
        // The test for 0 keeps a horse of age 0 in a region without a retirement age from being
        // taken as due.
        if (retirement == 0 || horseAge(horse) != retirement) continue;
        renewLocalHorse(horse, renewal, localStartingAge(region));
    }
}

std::uint32_t classicDateKey(std::uint32_t classic) {
    return classicRaceMonth(classic) * 4 + classicRaceWeek(classic);
}

void drawForeignClassicWinners() {
    // Clears the winners of an earlier call, which would otherwise bar horses from this year's
    // races.
    classicDraw.recentWinners.fill(static_cast<std::uint16_t>(kNoHorse));
    std::array<std::uint32_t, kClassicRaceCount> keys{};
    std::array<std::uint16_t, kClassicRaceCount> order{};
    for (std::uint32_t c = 0; c < kClassicRaceCount; ++c) {
        keys[c] = classicDateKey(c);
        order[c] = static_cast<std::uint16_t>(c);
    }
    // The keys must move together with the order, since keys[i] is read below as the date of the
    // race at position i.
    MergeSorter<std::uint32_t, std::uint16_t, std::uint16_t>::sort(1, kClassicRaceCount, compareUnsigned, keys.data(),
                                                                  order.data(), nullptr);
    for (std::uint32_t i = 0; i < kClassicRaceCount; ++i) {
        const std::uint32_t race = order[i];
        for (std::uint32_t j = 0; j < i; ++j) {
            // Lifts the bar on earlier winners whose race is far enough back: a win at key 20
            // still bars the horse at key 28 and no longer at 29.
            if (keys[j] + 8 < keys[i]) classicDraw.recentWinners[j] = static_cast<std::uint16_t>(kNoHorse);
        }
        std::uint32_t winner = kNoHorse;
        // In the other 30 % of cases no search is made and the classic is stored with kNoHorse.
        if (chancePercent(70) != 0) {
            classicDraw.growthLimit = classicRaceMonth(race) < 8 ? 1 : 3;
            const std::uint32_t regionClass = ageGroupClass(trackConditionGroup(classicRaceTrack(race)));
            classicDraw.surface = regionClass == 2 ? 0 : 1;
            classicDraw.sexRule = classicRaceSexCondition(race);
            const FindFlags region = regionClass == 1 ? kUsaHorses : kEuropeanHorses;
            // The best-scoring horse is left in lastFoundHorse, which is read straight after the
            // search.
            findHorses(region | kFourYearOlds | kKeepBestPick, scoreClassicCandidate, nullptr);
            winner = lastFoundHorse;
        }
        classicDraw.recentWinners[i] = static_cast<std::uint16_t>(winner);
        setClassicWinner(race, winner);
    }
}

// With ability 60 and growth factor 80, an American horse has b = 100 and gets 1500 to 2980; a
// European one has c = 75 and gets 350 to 690. The range of the draw is held at 0 once the base
// reaches its ceiling, where the unsigned subtraction would wrap.
std::uint32_t foreignPrizeMoney(std::uint32_t horse) {
    const std::uint32_t a = horseAbility(horse);
    const std::uint32_t f = horseGrowthFactor(horse);
    if (isUsaHorse(horse)) {
        const std::uint32_t b = (f + 2 * a) / 2;
        return ((b + randomBelow(b < 200 ? 200 - b : 0)) * 15 / 10) * 10;
    }
    const std::uint32_t c = (f + 2 * a) * 3 / 8;
    return ((c + randomBelow(c < 150 ? 150 - c : 0)) * 14 / 3) / 10 * 10;
}

void reviseForeignPrizeMoney() {
    std::vector<std::uint16_t> horses(kHorseIdCount + 1);
    const std::uint32_t n = findHorsesByFlags(kUsaHorses | kEuropeanHorses | kFourYearOlds, horses.data());
    // The stored field holds tens; the figure is a multiple of 10, so the division loses nothing.
    for (std::uint32_t i = 0; i < n; ++i) setHorsePrizeMoneyStored(horses[i], foreignPrizeMoney(horses[i]) / 10);
}

}  // namespace qv
