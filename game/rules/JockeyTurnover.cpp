/*
 * Runs the yearly change of jockeys on the shared jockey, trainer and horse tables, with lists of
 * jockey ids handed from step to step. The list from retireJockeySlots feeds detachRetiredJockeys,
 * and the list from debutRookies feeds attachRookiesToTrainers. Freelance release reads this
 * year's placings and prize money, so it has to come before clearJockeyYearFigures. Rookies must
 * have their stables before fillTrainerRegularJockeys runs, because its pools leave out stable
 * jockeys.
 */
#include "game/rules/JockeyTurnover.h"

#include <array>

#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "game/rules/NewJockeys.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Region flags for the finders; region 0 is searched with the first, any other region with the
// second.
constexpr FindFlags kKantoPeople = 0x80000000u;
constexpr FindFlags kKansaiPeople = 0x40000000u;
constexpr std::uint32_t kWatchListJockeys = 5;

bool isOnList(const JockeyList& list, std::uint32_t jockey) {
    for (std::uint16_t j : list) {
        if (j == jockey) return true;
    }
    return false;
}

// The result is 0 to 2, so the unsigned subtraction in rookieTrainerScore cannot wrap.
std::uint32_t regularJockeyCount(std::uint32_t trainer) {
    std::uint32_t n = 0;
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        if (isValidJockeyId(trainerRegularJockey(trainer, slot))) ++n;
    }
    return n;
}

// A trainer that could take a rookie as his stable jockey: the fewer regular riders he has,
// the better; among equals, chance decides.
std::uint32_t rookieTrainerScore(std::uint32_t trainer) {
    if (isValidJockeyId(trainerStableJockey(trainer))) return 0;
    // One regular rider fewer is worth 256, more than the largest draw of 90, so chance only
    // separates equals: no riders score 513-602, one 257-346, two 1-90. A trainer who has a stable
    // jockey scores 0, below them all.
    return (randomBelow(90) + 1) + 256 * (2 - regularJockeyCount(trainer));
}

// Filter for the jockey finder: 1 keeps a jockey without a home stable, 0 marks one who has it.
std::uint32_t notAStableJockey(std::uint32_t jockey) {
    return isDomesticTrainer(jockeyStableTrainer(jockey)) ? 0 : 1;
}

}  // namespace

std::uint32_t retiringJockeySlot(std::uint32_t year, std::uint32_t i) {
    // The year is reduced before the multiplication, which keeps the product small without
    // changing the remainder. The 16 is four years of four slots: with more than 23 slots, year 1
    // gives 20-23, the slots rookieSlotOfYear gives for year 5.
    return (((year % kMainJockeyCount) * kJockeysPerYear + 16) % kMainJockeyCount + i) % kMainJockeyCount;
}

std::uint32_t rookieSlotOfYear(std::uint32_t year, std::uint32_t i) {
    return (((year % kMainJockeyCount) * kJockeysPerYear) % kMainJockeyCount + i) % kMainJockeyCount;
}

std::uint32_t rookieRecordOfYear(std::uint32_t year, std::uint32_t i) {
    return (((year % new_jockey_fields::kRecordCount) * kJockeysPerYear) % new_jockey_fields::kRecordCount + i) %
           new_jockey_fields::kRecordCount;
}

JockeyList retireJockeySlots(std::uint32_t year) {
    JockeyList retired;
    for (std::uint32_t i = 0; i < kJockeysPerYear; ++i) {
        const std::uint32_t slot = retiringJockeySlot(year, i);
        setJockeyRetired(slot, 1);
        retired.push_back(static_cast<std::uint16_t>(slot));
    }
    return retired;
}

// Works from the list of ids, not from the retired flag, so it needs the list retireJockeySlots
// returned. Horses at stud keep whatever jockey they have.
void detachRetiredJockeys(const JockeyList& retired) {
    for (std::uint32_t horse = 0; isMainHorseId(horse); ++horse) {
        if (isHorseAtStud(horse) == 0 && isOnList(retired, horseJockey(horse))) clearHorseJockey(horse);
    }
    for (std::uint32_t trainer = 0; isDomesticTrainer(trainer); ++trainer) {
        if (isOnList(retired, trainerStableJockey(trainer))) setTrainerStableJockey(trainer, kNoJockey);
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            if (isOnList(retired, trainerRegularJockey(trainer, slot))) setTrainerRegularJockey(trainer, slot, kNoJockey);
        }
    }
    std::array<std::uint16_t, kWatchListSlots + 1> watched{};
    // The ids are copied out first, so clearing a slot cannot disturb the walk; the slot is then
    // looked up again by jockey id.
    const std::uint32_t n = collectWatchListIds(watched.data(), kWatchListJockeys);
    for (std::uint32_t i = 0; i < n && i < kWatchListSlots; ++i) {
        if (!isOnList(retired, watched[i])) continue;
        const std::uint32_t slot = watchListSlotOf(watched[i], kWatchListJockeys);
        if (slot < kWatchListSlots) clearWatchListSlot(slot);
    }
}

// Tests run from certain to chancy, and a jockey who passes an early one uses no random draw. Each
// later test is a new chance after the one before has failed.
bool wantsToGoFreelance(std::uint32_t jockey) {
    const std::uint32_t age = jockeyAge(jockey);
    const std::uint32_t n = age > kRookieAge ? age - kRookieAge : 0;
    // The + 1 counts the first season and avoids a division by zero. With 65 wins and n = 2, 65 /
    // 3 = 21 reaches the limit of 20.
    if (jockeyCareerWins(jockey) / (n + 1) >= 20 || jockeyPlacingsThisYear(jockey, 0) >= 25) return true;
    const std::uint32_t marks = jockeyFrontGrade(jockey) + jockeyMiddleGrade(jockey) + jockeyRearGrade(jockey) +
                                jockeyRidingSkill1(jockey) + jockeyRidingSkill2(jockey) + jockeyRidingSkill3(jockey);
    if (marks >= 10 && chancePercent(n * 10) != 0) return true;
    // From 31 on, age adds 10 percent a year: 50 percent at 35, and the limit of 80 from 38 on.
    const std::uint32_t late = age > 30 ? (age - 30) * 10 : 0;
    return chancePercent(late < 80 ? late : 80) != 0;
}

JockeyList releaseFreelanceJockeys() {
    std::array<std::uint16_t, kTrainerCount + 1> trainers{};
    const std::uint32_t trainerCount = findTrainersByFlags(kHomeRegionPeople, trainers.data());
    JockeyList stableJockeys;
    JockeyList leaving;
    // Everyone is asked before the branch below is chosen, since it depends on the full number of
    // stable jockeys.
    for (std::uint32_t i = 0; i < trainerCount; ++i) {
        const std::uint32_t jockey = trainerStableJockey(trainers[i]);
        if (!isValidJockeyId(jockey)) continue;
        stableJockeys.push_back(static_cast<std::uint16_t>(jockey));
        if (wantsToGoFreelance(jockey)) leaving.push_back(static_cast<std::uint16_t>(jockey));
    }
    if (stableJockeys.size() >= kFreelanceByEarningsFrom) {
        // Earnings decide: as many go as wished to, at most eight, the best earners first.
        const std::size_t wished = leaving.size();
        std::vector<std::uint32_t> keys;
        // The low four bits hold a random tie-break: a jockey who earned even one unit more stays
        // ahead, and equal earners fall in random order.
        for (std::uint16_t jockey : stableJockeys) keys.push_back(jockeyPrizeThisYear(jockey) * 16 + randomBelow(16));
        // The list must line up with keys entry by entry for the sort. Those who asked to leave
        // now only set the number, so a jockey who did not ask may go instead.
        leaving = stableJockeys;
        MergeSorter<std::uint32_t, std::uint16_t, std::uint16_t>::sort(0, static_cast<std::uint32_t>(keys.size()),
                                                                      compareUnsigned, keys.data(), leaving.data(),
                                                                      nullptr);
        leaving.resize(std::min<std::size_t>(wished, kMostFreelanceJockeys));
    }
    // The trainer is read before his stable link is cut. If both his regular slots are taken, the
    // jockey leaves without one.
    for (std::uint16_t jockey : leaving) {
        const std::uint32_t trainer = jockeyStableTrainer(jockey);
        if (!isValidTrainerId(trainer)) continue;
        setTrainerStableJockey(trainer, kNoJockey);
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            if (isValidJockeyId(trainerRegularJockey(trainer, slot))) continue;
            setTrainerRegularJockey(trainer, slot, jockey);
            break;
        }
    }
    return leaving;
}

void ageMainJockeys() {
    std::array<std::uint16_t, kJockeyCount + 1> jockeys{};
    const std::uint32_t n = findJockeysByFlags(0, jockeys.data());
    for (std::uint32_t i = 0; i < n; ++i) ageJockey(jockeys[i]);
}

JockeyList debutRookies(std::uint32_t year) {
    JockeyList rookies;
    for (std::uint32_t i = 0; i < kJockeysPerYear; ++i) {
        const std::uint32_t slot = rookieSlotOfYear(year, i);
        // The slot doubles as the jockey id, so the returned list can go straight to
        // attachRookiesToTrainers.
        if (debutNewJockey(slot, rookieRecordOfYear(year, i))) rookies.push_back(static_cast<std::uint16_t>(slot));
    }
    return rookies;
}

void attachRookiesToTrainers(const JockeyList& rookies) {
    for (std::uint16_t rookie : rookies) {
        const FindFlags region = jockeyRegion(rookie) == 0 ? kKantoPeople : kKansaiPeople;
        findTrainers(region | kKeepBestPick, rookieTrainerScore, nullptr);
        // The search leaves its pick in this shared variable, so it is read before another search
        // runs. Storing the rookie at once makes this trainer score 0 for the next one.
        const std::uint32_t trainer = lastFoundTrainer;
        if (!isValidTrainerId(trainer)) continue;
        setTrainerStableJockey(trainer, rookie);
        // The rookie would be a third rider; dropping one at random brings the trainer back to
        // two.
        if (regularJockeyCount(trainer) == 2) setTrainerRegularJockey(trainer, randomBelow(2), kNoJockey);
    }
}

void fillTrainerRegularJockeys() {
    std::array<JockeyList, 2> pools;
    std::array<std::uint16_t, kJockeyCount + 1> found{};
    // The pools are built once and not reduced by the draws, so several trainers may share a
    // regular jockey.
    for (std::uint32_t r = 0; r < 2; ++r) {
        const std::uint32_t n = findJockeys(r == 0 ? kKantoPeople : kKansaiPeople, notAStableJockey, found.data());
        pools[r].assign(found.begin(), found.begin() + n);
    }
    for (std::uint32_t trainer = 0; isDomesticTrainer(trainer); ++trainer) {
        std::uint32_t riders = 0;
        std::uint32_t remembered = kNoJockey;
        const std::uint32_t held[3] = {trainerStableJockey(trainer), trainerRegularJockey(trainer, 0),
                                       trainerRegularJockey(trainer, 1)};
        // Only a trainer with fewer than two riders draws below, so he holds at most one jockey,
        // and remembering the last one found is enough to prevent a double.
        for (std::uint32_t jockey : held) {
            if (!isValidJockeyId(jockey)) continue;
            ++riders;
            remembered = jockey;
        }
        const JockeyList& pool = pools[trainerRegion(trainer) == 0 ? 0 : 1];
        for (std::uint32_t slot = 0; slot < 2 && riders < 2; ++slot) {
            if (isValidJockeyId(trainerRegularJockey(trainer, slot))) continue;
            // A pool of nobody, or of nobody but the jockey he has, could never give another.
            if (pool.empty() || (pool.size() == 1 && pool[0] == remembered)) break;
            std::uint32_t jockey = pool[randomBelow(static_cast<std::uint32_t>(pool.size()))];
            while (jockey == remembered) jockey = pool[randomBelow(static_cast<std::uint32_t>(pool.size()))];
            setTrainerRegularJockey(trainer, slot, jockey);
            remembered = jockey;
            ++riders;
        }
    }
}

// Touches only the four placing counts and the prize money of the year.
void clearJockeyYearFigures() {
    std::array<std::uint16_t, kJockeyCount + 1> jockeys{};
    const std::uint32_t n = findJockeysByFlags(0, jockeys.data());
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t place = 0; place < 4; ++place) setJockeyPlacingsThisYear(jockeys[i], place, 0);
        setJockeyPrizeThisYear(jockeys[i], 0);
    }
}

}  // namespace qv
