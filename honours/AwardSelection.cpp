/*
 * Chooses the year's awards for horses, jockeys, trainers, breeders and owners from the stored
 * race results and yearly figures, then books what outlasts the ceremony. chooseAwards finds the
 * winners of the big races and race sets first, because the horse, jockey and overseas passes take
 * that CrownWinners record as input. Each horse pass narrows the horses to winners of GI races in
 * its area, tallies their year into a score and a best rank, sorts them, and takes the first horse
 * that fits each slot. The people passes re-sort one list by several keys and rely on stable
 * sorting to settle ties. Selection only fills an AwardResults; bookAwards is the separate step
 * that touches the hall of fame, titles and fame.
 */
#include "honours/AwardSelection.h"

#include <algorithm>
#include <bitset>
#include <map>

#include "RaceKeys.h"
#include "honours/world/HallOfFame.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/Breeders.h"
#include "world/CareerChain.h"
#include "world/CareerFigures.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

// The starting value for a minimum over priority ranks, where a lower rank is the more prestigious
// race. A horse without a counted win keeps it.
constexpr std::uint32_t kNoRank = kPriorityRankCount;
constexpr FindFlags kAwardRetiredIncluded = 1u << 10;
constexpr std::uint32_t kNoJockeyId = 240;
constexpr std::uint32_t kNoTrainerId = 90;
constexpr std::uint32_t kNoPerson = 50;

// The calendar's GI races of the areas (bits of findRaces), in calendar order.
std::vector<RaceKey> g1Keys(FindFlags areas) {
    // The finder fills the front of this buffer and returns how many keys it wrote, so only the
    // first n entries are read.
    std::vector<RaceKey> keys(kRaceSlotCount + 1);
    const std::uint32_t n = findRacesByFlags(areas, keys.data());
    std::vector<RaceKey> out;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (isG1Race(raceOfKey(keys[i]))) out.push_back(keys[i]);
    }
    return out;
}

// Area 0 is bit 30 and higher areas go downwards, so area 3 is bit 27 and area 5 is bit 25. Here
// areas 0 to 2 are combined for the domestic lists, 3 is the USA, 4 Europe and 5 the local races.
constexpr FindFlags areaBit(std::uint32_t area) { return 1u << (30 - area); }

// Turns any invalid stored id into kNoHorse, so the callers have a single value to test when a
// race has no winner this year.
std::uint16_t winnerThisYear(RaceKey key) {
    const std::uint32_t horse = resultHorseAt(key, 0, 0);
    return isValidHorseId(horse) ? static_cast<std::uint16_t>(horse) : kNoHorse;
}

// The winner of every race of the set, when one horse won them all.
std::uint16_t setWinner(std::initializer_list<RaceKey> keys) {
    // The list must not be empty, since its first key is read unconditionally. A race without a
    // winner also breaks the set: first is a real horse by the time the loop runs, so kNoHorse
    // never matches it.
    const std::uint16_t first = winnerThisYear(*keys.begin());
    if (first == kNoHorse) return kNoHorse;
    for (const RaceKey key : keys) {
        if (winnerThisYear(key) != first) return kNoHorse;
    }
    return first;
}

// The horses of a list, marked by id, so that a walk of every horse asks of each in one step
// whether it is in the list.
class HorseMarks {
public:
    explicit HorseMarks(const std::vector<std::uint16_t>& list) {
        for (std::uint16_t horse : list) marks_.set(horse);
    }
    bool has(std::uint16_t horse) const { return marks_.test(horse); }

private:
    // One bit for each value a 16-bit id can take, so neither set nor test can go out of range. A
    // horse listed twice just sets the same bit again.
    std::bitset<0x10000> marks_;
};

// This year's results of the horse, newest first: (race, place, key).
template <class Visit>
void forEachResultThisYear(std::uint32_t horse, Visit&& visit) {
    // Returning false ends the walk at the first result of an earlier year. That is enough only
    // because the chain runs from newest to oldest.
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        if (r.yearsAgo != 0) return false;
        visit(raceOfKey(r.key), r.place, r.key);
        return true;
    });
}

struct AwardCandidate {
    std::uint16_t horse;
    std::uint32_t score;
    std::uint32_t rank;
};

// The order of every pass: the score decides, ties go to the more prestigious best win, then
// to the finder's order.
void sortCandidates(std::vector<AwardCandidate>& list) {
    // Two stable sorts, the minor key first: the second keeps the rank order among equal scores.
    // With (score 100, rank 5), (100, 2) and (120, 9) the result is 120, then 100 with rank 2,
    // then 100 with rank 5. Swapping the two would let the rank decide.
    std::stable_sort(list.begin(), list.end(),
                     [](const AwardCandidate& a, const AwardCandidate& b) { return a.rank < b.rank; });
    std::stable_sort(list.begin(), list.end(),
                     [](const AwardCandidate& a, const AwardCandidate& b) { return a.score > b.score; });
}

std::vector<std::uint16_t> horsesOf(FindFlags flags) {
    std::vector<std::uint16_t> ids(kHorseIdCount + 1);
    // Cuts the buffer to the number found, so callers can loop over the whole vector.
    ids.resize(findHorsesByFlags(flags, ids.data()));
    return ids;
}

// Sums points over this year's first and second places; counts starts, wins and seconds and
// keeps the best rank of the wins.
struct YearTally {
    std::uint32_t score = 0, starts = 0, wins = 0, seconds = 0, rank = kNoRank;
};
// points gives the value of a race and place, counts says whether the race belongs to the
// category. The callbacks are passed in so that the domestic, dirt, sprint, turf and overseas
// scores share one walk.
template <class Points, class Counts>
YearTally tallyYear(std::uint32_t horse, Points&& points, Counts&& counts) {
    YearTally t;
    forEachResultThisYear(horse, [&](RaceId race, std::uint32_t place, RaceKey) {
        if (!isValidRaceId(race)) return;
        // Starts are counted before the category filter and for every place, while wins and
        // seconds come after it. The record bonuses compare the two, and they are used only with
        // tallies that let all races count.
        ++t.starts;
        // Places count from 0, so this lets through first and second only. The points functions
        // rely on it: they lower the value for place 1 and would give full value to any other
        // place.
        if (place > 1 || !counts(race)) return;
        t.score += points(race, place);
        if (place == 0) {
            ++t.wins;
            t.rank = std::min(t.rank, racePriorityRankOf(race));
        } else {
            ++t.seconds;
        }
    });
    return t;
}

// A horse must both appear among the winners and pass admit before it is scored, so a high score
// from lesser races alone never makes a candidate. The result is already in award order.
std::vector<AwardCandidate> candidatesOf(const std::vector<std::uint16_t>& horses, bool (*admit)(std::uint32_t),
                                         const std::vector<std::uint16_t>& winners,
                                         YearTally (*score)(std::uint32_t, const CrownWinners&),
                                         const CrownWinners& crowns) {
    std::vector<AwardCandidate> list;
    const HorseMarks won(winners);
    for (std::uint16_t h : horses) {
        if (!won.has(h) || !admit(h)) continue;
        const YearTally t = score(h, crowns);
        list.push_back({h, t.score, t.rank});
    }
    sortCandidates(list);
    return list;
}

// Keeps three-year-olds out of the general lists. In the domestic awards their two slots are
// filled straight from single races instead, see chooseHorseAwards.
bool notAgeThree(std::uint32_t horse) { return horseAge(horse) != 3; }

// The first candidate of the sex (2 any) and the age class (0 any, 4 exactly 4, 5 five or more).
std::uint16_t pickAwardHorse(const std::vector<AwardCandidate>& list, std::uint32_t ageClass, std::uint32_t sex) {
    if (ageClass == 3) return kNoHorse;
    for (const AwardCandidate& c : list) {
        if (sex != 2 && horseSex(c.horse) != sex) continue;
        const std::uint32_t age = horseAge(c.horse);
        if (ageClass == 4 && age != 4) continue;
        if (ageClass == 5 && age < 5) continue;
        return c.horse;
    }
    return kNoHorse;
}

YearTally domesticHorseScore(std::uint32_t horse, const CrownWinners& crowns) {
    YearTally t = tallyYear(horse, domesticRacePoints, [](RaceId) { return true; });
    // The bonus needs the finished tally, so it is added after the walk. The sprint and dirt
    // scores do not use it.
    t.score += domesticRecordBonus(crowns, horse, t.starts, t.wins, t.seconds);
    return t;
}

YearTally sprintScore(std::uint32_t horse, const CrownWinners&) {
    // Distance here is an index, not metres. The overseas sprint test uses its own, lower limit of
    // 2.
    return tallyYear(horse, domesticRacePoints, [](RaceId race) { return raceDistanceIndexOf(race) <= 7; });
}

bool wonRaceThisYear(std::uint32_t horse, RaceId wanted) {
    bool won = false;
    forEachResultThisYear(horse, [&](RaceId race, std::uint32_t place, RaceKey) {
        if (race == wanted && place == 0) won = true;
    });
    return won;
}

YearTally dirtScore(std::uint32_t horse, const CrownWinners&) {
    YearTally t = tallyYear(horse, dirtRacePoints, isDirtRace);
    // The three wins together add 35 to the race points, which by itself meets the minimum score
    // that chooseHorseAwards asks of a dirt horse.
    if (wonRaceThisYear(horse, race_id::UnicornStakes) && wonRaceThisYear(horse, race_id::DerbyGrandPrix) &&
        wonRaceThisYear(horse, race_id::SuperDirtDerby))
        t.score += 35;
    return t;
}

// --- Overseas ---------------------------------------------------------------------------------

std::uint32_t europeRaceValue(RaceId race, std::uint32_t place, std::uint32_t horse) {
    std::uint32_t v = racePrize(race, 0);
    if (place == 1) v /= 2;
    if (race != race_id::OverseasCup && isEuropeGradedRace(race)) return v;
    return isEuropeHorse(horse) ? v / 2 : v / 10;
}

std::uint32_t usaRaceValue(RaceId race, std::uint32_t place) {
    std::uint32_t v = racePrize(race, 0);
    if (place == 1) v /= 2;
    // The condition covers both tests before the choice is made: the Overseas Cup and graded races
    // of region 0 count a third. A second place in such a race with a prize of 9000 gives 4500,
    // then 1500.
    return race == race_id::OverseasCup || gradedRaceRegion(race) == 0 ? v / 3 : v;
}

std::uint32_t overseasRecordBonus(bool crown, std::uint32_t starts, std::uint32_t wins, std::uint32_t seconds) {
    std::uint32_t bonus = crown ? 15000 : 0;
    // From five starts on, a strong record sets the bonus in place of any earlier value; the
    // amounts are not summed. With five starts, four wins and a second give 8000, while four wins
    // and a fifth place give 80 percent and 5000. The minimum also keeps the division away from
    // zero starts.
    if (starts >= 5) {
        if (wins == starts)
            bonus = 10000;
        else if (wins + seconds == starts)
            bonus = 8000;
        else if (wins * 100 / starts >= 80)
            bonus = 5000;
    }
    return bonus;
}

// Carries the horse into the points callback of europeByDistance, since tallyYear hands that
// callback only the race and the place. It is shared by the whole file, so it must be set before
// each tally and two tallies must not overlap.
std::uint32_t currentOverseasHorse = kNoHorse;

YearTally europeByDistance(std::uint32_t horse, bool (*counts)(RaceId)) {
    currentOverseasHorse = horse;
    return tallyYear(
        horse, [](RaceId race, std::uint32_t place) { return europeRaceValue(race, place, currentOverseasHorse); },
        counts);
}

bool anyRace(RaceId) { return true; }
bool sprintRace(RaceId race) { return raceDistanceIndexOf(race) <= 2; }
bool stayerRace(RaceId race) { return raceDistanceIndexOf(race) >= 22; }

YearTally europeHorseScore(std::uint32_t horse, const CrownWinners& crowns) {
    YearTally t = europeByDistance(horse, anyRace);
    // Entry 3 holds the winner of the European set and entry 4, used for the USA, the winner of
    // the American one. An unwon set holds kNoHorse, which matches no candidate.
    t.score += overseasRecordBonus(crowns.table[3] == horse, t.starts, t.wins, t.seconds);
    return t;
}
YearTally europeSprintScore(std::uint32_t horse, const CrownWinners&) { return europeByDistance(horse, sprintRace); }
YearTally europeStayerScore(std::uint32_t horse, const CrownWinners&) { return europeByDistance(horse, stayerRace); }

YearTally usaHorseScore(std::uint32_t horse, const CrownWinners& crowns) {
    YearTally t = tallyYear(horse, usaRaceValue, anyRace);
    t.score += overseasRecordBonus(crowns.table[4] == horse, t.starts, t.wins, t.seconds);
    return t;
}
YearTally usaSprintScore(std::uint32_t horse, const CrownWinners&) {
    return tallyYear(horse, usaRaceValue, sprintRace);
}
YearTally usaTurfScore(std::uint32_t horse, const CrownWinners&) { return tallyYear(horse, usaRaceValue, isTurfRace); }

std::uint16_t firstAwardCandidate(const std::vector<AwardCandidate>& list) {
    return list.empty() ? kNoHorse : list.front().horse;
}

// --- People -----------------------------------------------------------------------------------

struct PersonKeys {
    std::uint16_t id;
    std::uint64_t a;  // wins, seconds, thirds
    std::uint32_t b;  // prize money
    std::uint32_t c;  // win rate in percent, or the count of the rankings
    std::uint32_t runs;
};

template <class Key>
void sortDescending(std::vector<PersonKeys>& list, Key key) {
    std::stable_sort(list.begin(), list.end(),
                     [&](const PersonKeys& x, const PersonKeys& y) { return key(x) > key(y); });
}

std::uint64_t placings(std::uint32_t wins, std::uint32_t seconds, std::uint32_t thirds) {
    // Packs three counts into one number that compares wins first, then seconds, then thirds: 12
    // wins, 9 seconds and 7 thirds become 12009007. This holds while seconds and thirds stay below
    // 1000. Dividing by 1000000 gives the wins back, which the rookie test uses.
    return wins * 1'000'000ull + seconds * 1'000ull + thirds;
}

// Whole percent, rounded down, so 21 wins in 140 rides and 22 in 140 both give 15 and count as a
// tie.
std::uint32_t percent(std::uint32_t wins, std::uint32_t runs) { return runs == 0 ? 0 : wins * 100 / runs; }

// Needs byRate sorted by win rate and the other titles already filled in. It counts each jockey's
// wins over at most the first 20 domestic GI races of the calendar and looks for at least 7.
std::uint32_t pickSpecialAwardJockey(const CrownWinners& crowns, const std::vector<PersonKeys>& byRate,
                                     const JockeyTitles& t) {
    std::map<std::uint32_t, std::uint32_t> g1Wins;
    std::vector<RaceKey> keys = g1Keys(areaBit(0) | areaBit(1) | areaBit(2));
    if (keys.size() > 20) keys.resize(20);
    for (const RaceKey key : keys) ++g1Wins[resultJockeyAt(key, 0, 0)];
    (void)crowns;
    for (const PersonKeys& p : byRate) {
        const auto found = g1Wins.find(p.id);
        if (found == g1Wins.end() || found->second < 7 || p.id == kNoJockeyId) continue;
        const bool titled =
            p.id == t.mostWins || p.id == t.mostPrize || p.id == t.bestRate || p.id == t.allThree || p.id == t.rookie;
        // The first jockey with enough wins settles the matter. If he already holds a title nobody
        // gets the special award; the search does not go on to the next.
        return titled ? kNoJockeyId : p.id;
    }
    return kNoJockeyId;
}

// Takes the list by value because it reorders it. Sorting by c upwards and then by prize money
// downwards puts the person with fewer horses first when the money is equal: of two with 500 each,
// the one with 3 horses precedes the one with 8.
void rankingOf(std::vector<PersonKeys> list, std::array<std::uint16_t, 10>& ranking) {
    std::stable_sort(list.begin(), list.end(), [](const PersonKeys& x, const PersonKeys& y) { return x.c < y.c; });
    sortDescending(list, [](const PersonKeys& p) { return p.b; });
    // Places beyond the end of a short list keep this id, so readers can tell an empty place from
    // a person.
    ranking.fill(static_cast<std::uint16_t>(kNoPerson));
    for (std::size_t i = 0; i < ranking.size() && i < list.size(); ++i) ranking[i] = list[i].id;
}

}  // namespace

// --- The domestic scores -------------------------------------------------------------------------

std::uint32_t domesticRacePoints(RaceId race, std::uint32_t place) {
    std::uint32_t points = 0;
    const std::uint32_t cls = raceClass(race);
    switch (gradedRaceRegion(race)) {
        case 0:
            if (cls == 6)
                points = 5;
            else if (cls == 7)
                points = 15;
            else if (cls == 8) {
                switch (race) {
                    case race_id::WinterDirt: points = 25; break;
                    case race_id::FilliesFirstLeg:
                    case race_id::MaresAutumn:
                    case race_id::AutumnMile:
                    case race_id::WinterSprint: points = 50; break;
                    case race_id::ColtsFirstLeg: points = 70; break;
                    case race_id::SpringShield:
                    case race_id::ColtsSecondLeg:
                    case race_id::InternationalCup: points = 100; break;
                    case race_id::ClassicMile:
                    case race_id::FilliesFinalLeg: points = 45; break;
                    case race_id::SpringSprint: points = 40; break;
                    case race_id::FilliesSecondLeg:
                    case race_id::SpringMile: points = 60; break;
                    case race_id::JulyGrandPrix:
                    case race_id::AutumnShield:
                    case race_id::ColtsFinalLeg: points = 80; break;
                    case race_id::DecemberGrandPrix: points = 105; break;
                    default: points = 0; break;
                }
            }
            break;
        case 2: points = cls == 6 || cls == 7 ? 5 : cls == 8 ? 15 : 0; break;
        default: points = 0; break;
    }
    // Whole-number division: a second place in a 105-point race gives 26, in a 15-point race 3 and
    // in a 5-point race 1.
    return place == 1 ? points / 4 : points;
}

std::uint32_t domesticRecordBonus(const CrownWinners& crowns, std::uint32_t horse, std::uint32_t starts,
                                  std::uint32_t wins, std::uint32_t seconds) {
    std::uint32_t bonus = 0;
    // Each test that holds replaces the value before it, so one bonus is returned, never a sum,
    // and the order of the lines matters. Six starts with five wins make 83 percent and give 25.
    if (crowns.table[0] == horse) bonus = 40;
    if (crowns.table[1] == horse) bonus = 30;
    if (crowns.table[2] == horse) bonus = 35;
    if (starts >= 5 && (wins == starts || wins + seconds == starts || wins * 100 / starts >= 80)) bonus = 25;
    return bonus;
}

std::uint32_t dirtRacePoints(RaceId race, std::uint32_t place) {
    std::uint32_t points = 0;
    // The first match decides. Winter Dirt is tested by name because the class 8 line below covers
    // region 2 only. A second place earns a quarter rounded down, so 7 of these 30 points.
    if (race == race_id::WinterDirt)
        points = 30;
    else if (gradedRaceRegion(race) == 2 && raceClass(race) == 8)
        points = 25;
    else if (isDirtRace(race) && raceClass(race) == 7)
        points = 15;
    else if (isDirtRace(race) && raceClass(race) == 6)
        points = 10;
    return place == 1 ? points / 4 : points;
}

// Asks for at least three GI wins, of which at least one is from this year and at least one from
// an earlier year over a distance index above 12, with more than 48 weeks between the two spells.
// Earlier wins over shorter distances are ignored, both in the count and in the gap.
bool isComebackG1Winner(std::uint32_t horse) {
    if (horseAge(horse) < 5) return false;
    std::uint32_t n = 0;
    RaceKey earliestThisYear = kNoRaceKey;
    RaceKey earlier = kNoRaceKey;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        const RaceId race = raceOfKey(r.key);
        if (r.place != 0 || !isG1Race(race)) return true;
        if (r.yearsAgo == 0) {
            ++n;
            // Overwritten at each win. As the walk goes back in time, it ends up holding the first
            // GI win of this year.
            earliestThisYear = r.key;
        } else if (raceDistanceIndexOf(race) > 12) {
            ++n;
            // Set once only, which keeps the latest qualifying win of the earlier years. Together
            // with the year's first win it bounds the gap that is measured below.
            if (earlier == kNoRaceKey) earlier = r.key;
        }
        return true;
    });
    if (earliestThisYear == kNoRaceKey || earlier == kNoRaceKey || n <= 2) return false;
    return weeksBetweenRaceKeys(earlier, earliestThisYear) > 48;
}

// --- The passes ----------------------------------------------------------------------------------

void findCrownWinners(CrownWinners& crowns) {
    crowns.table[0] = setWinner({race_key::ColtsSecondLeg, race_key::ColtsFirstLeg, race_key::ColtsFinalLeg});
    crowns.table[1] = setWinner({race_key::FilliesSecondLeg, race_key::FilliesFirstLeg, race_key::FilliesFinalLeg});
    crowns.table[2] = setWinner({race_key::SpringShield, race_key::AutumnShield});
    crowns.table[3] = setWinner({race_key::EpsomDerby, race_key::KingGeorge, race_key::Arc});
    crowns.table[4] = setWinner({race_key::KentuckyDerby, race_key::Preakness, race_key::Belmont});
    crowns.table[5] = winnerThisYear(race_key::OverseasCup);
    crowns.table[6] = winnerThisYear(race_key::WinterDirt);
    crowns.table[7] = winnerThisYear(race_key::JuvenileFillies);
    crowns.table[8] = winnerThisYear(race_key::JuvenileColts);
    const auto winners = [](FindFlags areas, RaceKey leftOut) {
        std::vector<std::uint16_t> list;
        for (const RaceKey key : g1Keys(areas)) {
            if (key == leftOut) continue;
            // A horse that won several of these races is listed several times. That does no harm,
            // because the lists are only read through HorseMarks.
            const std::uint16_t w = winnerThisYear(key);
            if (w != kNoHorse) list.push_back(w);
        }
        return list;
    };
    crowns.domestic = winners(areaBit(0) | areaBit(1) | areaBit(2), kNoRaceKey);
    crowns.local = winners(areaBit(5), kNoRaceKey);
    // The Overseas Cup is left out here, so winning it alone does not make a horse a candidate for
    // the European awards.
    crowns.europe = winners(areaBit(4), race_key::OverseasCup);
    crowns.usa = winners(areaBit(3), kNoRaceKey);
}

void chooseHorseAwards(const CrownWinners& crowns, std::array<std::uint16_t, kAwardSlotCount>& awards,
                       std::uint32_t& sire) {
    const std::vector<std::uint16_t> horses = horsesOf(kHomeRegionHorses | kAwardRetiredIncluded);
    const std::vector<AwardCandidate> main =
        candidatesOf(horses, notAgeThree, crowns.domestic, domesticHorseScore, crowns);
    awards.fill(kNoHorse);
    awards[kAwardHorseOfTheYear] = pickAwardHorse(main, 0, 2);
    // The three-year-old slots come directly from the winners of the two juvenile races, with no
    // scoring, and stay kNoHorse when such a race has no winner.
    awards[kAwardThreeYearColt] = crowns.table[8];
    awards[kAwardThreeYearFilly] = crowns.table[7];
    awards[kAwardFourYearColt] = pickAwardHorse(main, 4, 0);
    awards[kAwardFourYearFilly] = pickAwardHorse(main, 4, 1);
    awards[kAwardOlderHorse] = pickAwardHorse(main, 5, 0);
    awards[kAwardOlderMare] = pickAwardHorse(main, 5, 1);
    awards[kAwardSprinter] =
        firstAwardCandidate(candidatesOf(horses, notAgeThree, crowns.domestic, sprintScore, crowns));

    std::vector<AwardCandidate> dirt;
    const HorseMarks localWinners(crowns.local);
    for (std::uint16_t h : horses) {
        // Dirt candidates are the Winter Dirt winner and the winners of local GI races. They skip
        // the age test of candidatesOf, so a three-year-old can take this award.
        if (h != crowns.table[6] && !localWinners.has(h)) continue;
        const YearTally t = dirtScore(h, crowns);
        // One big win is not enough: 30 points for Winter Dirt or 25 for a local GI fall short,
        // while 25 plus a 10-point win reaches 35.
        if (t.score >= 35) dirt.push_back({h, t.score, t.rank});
    }
    sortCandidates(dirt);
    awards[kAwardDirtHorse] = firstAwardCandidate(dirt);

    // Must come after all the other slots are filled, since it passes over horses that hold one of
    // them. It goes down the main list and gives the special award to the first with 250 points or
    // a comeback; if there is none, the slot stays empty.
    for (const AwardCandidate& c : main) {
        if (std::find(awards.begin(), awards.begin() + kAwardSpecial, c.horse) != awards.begin() + kAwardSpecial)
            continue;
        if (c.score >= 250 || isComebackG1Winner(c.horse)) {
            awards[kAwardSpecial] = c.horse;
            break;
        }
    }

    // The leading sire: the stallions in Japan by their progeny's earnings, those abroad by this
    // year's earnings of their runners in Japan.
    std::vector<std::uint16_t> ids(kSireCount + 1);
    std::vector<std::pair<std::uint16_t, std::uint32_t>> sires;
    const std::uint32_t home = findSiresByFlags(kJapaneseFarms, ids.data());
    // The ids are copied into sires here because the next search reuses the same buffer.
    for (std::uint32_t i = 0; i < home; ++i) sires.emplace_back(ids[i], sireProgenyEarnings(ids[i]));
    const std::uint32_t abroad = findSiresByFlags(kUsaFarms | kEuropeanFarms, ids.data());
    if (abroad > 0) {
        // Only the runners of the stallions abroad are summed: the others' sums are never read.
        std::map<std::uint32_t, std::uint32_t> earnings;
        for (std::uint32_t i = 0; i < abroad; ++i) earnings.emplace(ids[i], 0);
        for (std::uint16_t h : horses) {
            const auto sum = earnings.find(horseSire(h));
            if (sum != earnings.end()) sum->second += horseEarningsThisYear(h);
        }
        for (std::uint32_t i = 0; i < abroad; ++i) sires.emplace_back(ids[i], earnings[ids[i]]);
    }
    // Stallions in Japan were added first, so on equal earnings they stand ahead of those abroad.
    std::stable_sort(sires.begin(), sires.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    sire = sires.empty() ? kNoSire : sires.front().first;
}

void choosePeopleAwards(const CrownWinners& crowns, JockeyTitles& jockeys, TrainerTitles& trainers,
                        std::array<std::uint16_t, 10>& breeders, std::array<std::uint16_t, 10>& owners) {
    std::vector<std::uint16_t> ids(256);
    std::vector<PersonKeys> list;
    const std::uint32_t nj = findJockeysByFlags(kHomeRegionPeople, ids.data());
    for (std::uint32_t i = 0; i < nj; ++i) {
        const std::uint32_t j = ids[i];
        const std::uint32_t wins = jockeyPlacingsThisYear(j, 0);
        list.push_back({ids[i], placings(wins, jockeyPlacingsThisYear(j, 1), jockeyPlacingsThisYear(j, 2)),
                        jockeyPrizeThisYear(j), percent(wins, jockeyRidesThisYear(j)), jockeyRidesThisYear(j)});
    }
    jockeys = JockeyTitles{};
    // Keeps the finder's order for the win-rate sort. Without restoring it, equal rates would be
    // settled by prize money, the order left by the sort before.
    const std::vector<PersonKeys> saved = list;
    sortDescending(list, [](const PersonKeys& p) { return p.a; });
    if (!list.empty()) jockeys.mostWins = list.front().id;
    // The list is in order of wins here, so the first rookie with 30 or more is the one with the
    // best record.
    for (const PersonKeys& p : list) {
        if (isRookieJockey(p.id) && p.a / 1'000'000 >= 30) {
            jockeys.rookie = p.id;
            break;
        }
    }
    sortDescending(list, [](const PersonKeys& p) { return p.b; });
    if (!list.empty()) jockeys.mostPrize = list.front().id;
    list = saved;
    sortDescending(list, [](const PersonKeys& p) { return p.c; });
    for (const PersonKeys& p : list) {
        // A minimum of 140 rides keeps a high rate from a handful of rides out: 7 wins in 10 rides
        // make 70 percent but do not count.
        if (p.runs >= 140) {
            jockeys.bestRate = p.id;
            break;
        }
    }
    if (jockeys.mostWins == jockeys.mostPrize && jockeys.mostWins == jockeys.bestRate)
        jockeys.allThree = jockeys.mostWins;
    // Comes last because it checks against every title set above and needs the list still sorted
    // by win rate.
    jockeys.special = pickSpecialAwardJockey(crowns, list, jockeys);

    list.clear();
    const std::uint32_t nt = findTrainersByFlags(kHomeRegionPeople, ids.data());
    for (std::uint32_t i = 0; i < nt; ++i) {
        const std::uint32_t t = ids[i];
        const std::uint32_t wins = trainerPlaceCount(t, 0);
        list.push_back({ids[i], placings(wins, trainerPlaceCount(t, 1), trainerPlaceCount(t, 2)), trainerEarnings(t),
                        percent(wins, trainerFinishTotal(t)), trainerFinishTotal(t)});
    }
    // Same method as for the jockeys, with a minimum of 100 finishes for the rate and without the
    // rookie, combined and special titles.
    trainers = TrainerTitles{};
    const std::vector<PersonKeys> savedTrainers = list;
    sortDescending(list, [](const PersonKeys& p) { return p.a; });
    if (!list.empty()) trainers.mostWins = list.front().id;
    sortDescending(list, [](const PersonKeys& p) { return p.b; });
    if (!list.empty()) trainers.mostPrize = list.front().id;
    list = savedTrainers;
    sortDescending(list, [](const PersonKeys& p) { return p.c; });
    for (const PersonKeys& p : list) {
        if (p.runs >= 100) {
            trainers.bestRate = p.id;
            break;
        }
    }

    std::vector<std::uint16_t> horses(kHorseIdCount + 1);
    list.clear();
    const std::uint32_t nb = findBreedersByFlags(kJapaneseFarms, ids.data());
    for (std::uint32_t i = 0; i < nb; ++i) {
        // Only the count is kept, as the tie-break of the ranking; the horses buffer is scratch
        // space that the owners' part overwrites.
        const std::uint32_t resting = findStableHorsesBy(0, ids[i], kAnyTrainer, nullptr, horses.data());
        list.push_back({ids[i], 0, breederPrizeMoney(ids[i]), resting, 0});
    }
    rankingOf(list, breeders);

    list.clear();
    const std::uint32_t no = findOwnersByFlags(kHomeRegionPeople, ids.data());
    // Each owner's horses in Japan, counted in one walk of the horses in Japan instead of one
    // walk per owner: the same horses, each counted for its owner.
    std::map<std::uint32_t, std::uint32_t> owned;
    if (no > 0) {
        const std::uint32_t n = findHorsesByFlags(kHomeRegionHorses, horses.data());
        for (std::uint32_t k = 0; k < n; ++k) ++owned[horseOwner(horses[k])];
    }
    for (std::uint32_t i = 0; i < no; ++i) {
        // Looking up an owner who has no horses in the map yields 0, so such owners still take
        // part in the ranking.
        list.push_back({ids[i], 0, ownerPrizeMoney(ids[i]), owned[ids[i]], 0});
    }
    rankingOf(list, owners);
}

void chooseEuropeAwards(const CrownWinners& crowns, std::array<std::uint16_t, 6>& awards) {
    // No region flag is passed here, unlike in the domestic pass. The narrowing to European
    // runners comes from the list of European GI winners.
    const std::vector<std::uint16_t> horses = horsesOf(kAwardRetiredIncluded);
    const std::vector<AwardCandidate> main = candidatesOf(horses, notAgeThree, crowns.europe, europeHorseScore, crowns);
    awards[0] = pickAwardHorse(main, 0, 2);
    awards[1] = pickAwardHorse(main, 4, 0);
    awards[2] = pickAwardHorse(main, 4, 1);
    // Sex 2 makes this one award for horses and mares of five and over together, where the
    // American awards have one for each.
    awards[3] = pickAwardHorse(main, 5, 2);
    awards[4] = firstAwardCandidate(candidatesOf(horses, notAgeThree, crowns.europe, europeSprintScore, crowns));
    awards[5] = firstAwardCandidate(candidatesOf(horses, notAgeThree, crowns.europe, europeStayerScore, crowns));
}

void chooseUsaAwards(const CrownWinners& crowns, std::array<std::uint16_t, 8>& awards) {
    const std::vector<std::uint16_t> horses = horsesOf(kAwardRetiredIncluded);
    const std::vector<AwardCandidate> main = candidatesOf(horses, notAgeThree, crowns.usa, usaHorseScore, crowns);
    awards[0] = pickAwardHorse(main, 0, 2);
    awards[1] = pickAwardHorse(main, 4, 0);
    awards[2] = pickAwardHorse(main, 4, 1);
    awards[3] = pickAwardHorse(main, 5, 0);
    awards[4] = pickAwardHorse(main, 5, 1);
    awards[5] = firstAwardCandidate(candidatesOf(horses, notAgeThree, crowns.usa, usaSprintScore, crowns));
    // The turf awards need their own list, because its order follows turf races only. Both are
    // open to every age on the list and differ by sex.
    const std::vector<AwardCandidate> turf = candidatesOf(horses, notAgeThree, crowns.usa, usaTurfScore, crowns);
    awards[6] = pickAwardHorse(turf, 0, 0);
    awards[7] = pickAwardHorse(turf, 0, 1);
}

// findCrownWinners must run first, as the four passes after it read its result. Nothing lasting is
// changed here; that is left to bookAwards.
AwardResults chooseAwards() {
    AwardResults results;
    CrownWinners crowns;
    findCrownWinners(crowns);
    chooseHorseAwards(crowns, results.horses, results.leadingSire);
    choosePeopleAwards(crowns, results.jockeys, results.trainers, results.breederRanking, results.ownerRanking);
    chooseEuropeAwards(crowns, results.europe);
    chooseUsaAwards(crowns, results.usa);
    return results;
}

// --- What lasts ------------------------------------------------------------------------------------

void enterAwardsInHallOfFame(const std::array<std::uint16_t, kAwardSlotCount>& awards) {
    // The hall's category of each slot.
    static constexpr std::array<std::uint32_t, kAwardSlotCount> kCategoryOfSlot = {0, 5, 6, 3, 4, 1, 2, 7, 8, 9};
    // The table translates slots to the hall's own order; slot 5, the older horse, goes to
    // category 1, for example. Every slot is passed on, including those holding kNoHorse.
    for (std::uint32_t slot = 0; slot < kAwardSlotCount; ++slot) addHallOfFame(kCategoryOfSlot[slot], awards[slot]);
}

// Takes the first places of the two rankings. A player who leads both gets both titles.
void addPlayerAwardTitles(std::uint32_t topOwner, std::uint32_t topBreeder) {
    if (topOwner == kPlayerOwnerId) addPlayerTitle(4);
    if (topBreeder == kPlayerFarm) addPlayerTitle(5);
}

// Sums the points of the player and the club over all results and adds each sum once at the end.
// Leading both rankings and owning the horse of the year gives the player 380 + 380 + 152 = 912.
// The breeder ranking counts for the player only.
void awardFame(const AwardResults& results) {
    static constexpr std::array<std::uint32_t, 10> kRankingPoints = {380, 157, 157, 76, 76, 76, 76, 38, 38, 38};
    static constexpr std::array<std::uint32_t, kAwardSlotCount> kSlotPoints = {152, 38, 38, 76, 76, 76, 76, 76, 76, 0};
    std::uint32_t player = 0;
    std::uint32_t club = 0;
    for (std::uint32_t i = 0; i < 10; ++i) {
        if (results.breederRanking[i] == kPlayerFarm) player += kRankingPoints[i];
        if (results.ownerRanking[i] == kPlayerOwnerId) player += kRankingPoints[i];
        if (results.ownerRanking[i] == kClubOwner) club += kRankingPoints[i];
    }
    // Empty slots are skipped, and the player's ownership is tested first, so an award scores for
    // one side at most. A horse with several awards scores for each: horse of the year and older
    // horse make 152 + 76 = 228.
    const auto byHorse = [&](std::uint32_t horse, std::uint32_t points) {
        if (!isValidHorseId(horse)) return;
        if (isPlayersHorse(horse))
            player += points;
        else if (isClubOwnedHorse(horse))
            club += points;
    };
    for (std::uint32_t slot = 0; slot < kAwardSlotCount; ++slot) byHorse(results.horses[slot], kSlotPoints[slot]);
    // The first entry of each overseas list is that area's horse of the year and is worth double
    // the others.
    for (std::size_t i = 0; i < results.europe.size(); ++i) byHorse(results.europe[i], i == 0 ? 304 : 152);
    for (std::size_t i = 0; i < results.usa.size(); ++i) byHorse(results.usa[i], i == 0 ? 304 : 152);
    addOwnerFame(kPlayerOwnerId, player);
    addOwnerFame(kClubOwner, club);
}

// Keeps no mark of having run, so the caller must call it once for each year's results, after
// chooseAwards.
void bookAwards(const AwardResults& results) {
    enterAwardsInHallOfFame(results.horses);
    addPlayerAwardTitles(results.ownerRanking[0], results.breederRanking[0]);
    awardFame(results);
}

// The names stand in slot order and must stay in step with the slot constants and with the tables
// of categories and points above. A slot out of range, such as the 10 that stands for none, gives
// an empty text.
const char* awardSlotName(std::uint32_t slot) {
    static const char* const kNames[] = {
        "年度代表馬"_sj.c_str(),         "最優秀３歳牡馬"_sj.c_str(),
        "最優秀３歳牝馬"_sj.c_str(),     "最優秀４歳牡馬"_sj.c_str(),
        "最優秀４歳牝馬"_sj.c_str(),     "最優秀５歳以上牡馬"_sj.c_str(),
        "最優秀５歳以上牝馬"_sj.c_str(), "最優秀短距離馬"_sj.c_str(),
        "最優秀ダートホース"_sj.c_str(), "特別賞"_sj.c_str(),
    };
    return slot < kAwardSlotCount ? kNames[slot] : "";
}

}  // namespace qv
