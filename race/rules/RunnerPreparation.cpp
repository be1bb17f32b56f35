// The figures of a filled field: style, paddock mood, bracket, rating and popularity, race
// strength and temperament, then the race's pace base. Every draw comes from the generator
// reseeded with the race's seed, in the fixed order below, so a field prepared twice gets the
// same figures.
#include <algorithm>
#include <cstdlib>

#include "engine/IntMath.h"
#include "engine/Random.h"
#include "programme/world/WeightsCarried.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "world/Jockeys.h"

namespace qv {
namespace {

constexpr std::uint32_t kSurfaceBonus[4] = {0, 12, 18, 30};
constexpr std::uint32_t kHeavyBonus[4] = {0, 4, 6, 10};
constexpr std::uint32_t kAptitudePenalty[4] = {30, 15, 5, 0};
constexpr std::uint32_t kFreeJockeyOfOwnRaces = 116;

std::int32_t prepS32(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::uint32_t minus(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : 0; }
std::uint32_t capped(std::uint32_t v) { return v > 0xFFFF ? 0xFFFF : v; }

std::uint32_t surfaceAptitude(std::uint32_t i) {
    return currentRaceSurface() == 0 ? runnerTurfAptitude(i) : runnerDirtAptitude(i);
}

// The sum of a jockey's style marks and riding skills, which both his rating term and his share
// of a runner's strength read.
std::uint32_t jockeyStyleMarkSum(std::uint32_t j) {
    return jockeyFrontMark(j) + jockeyMiddleMark(j) + jockeyRearMark(j) + jockeyRidingSkill1(j) +
           jockeyRidingSkill2(j) + jockeyRidingSkill3(j);
}

void drawPaddockMoodWith(std::uint32_t i, std::uint32_t stress);
void computeRunnerStrengthWith(std::uint32_t i, std::uint32_t stress, std::uint32_t marks);

// What the field holds against the stamina a distance asks for: whether a runner has it, and
// else the best stamina of the field. The same for every runner of the race.
struct FieldStamina {
    bool reached = false;
    std::int32_t best = 0;
};

FieldStamina fieldStaminaFor(std::int32_t asked) {
    FieldStamina f;
    for (std::uint32_t j = 0; j < raceRunnerCount(); ++j) {
        const std::int32_t stamina = prepS32(runnerStamina(j));
        f.best = std::max(f.best, stamina);
        if (stamina >= asked) {
            f.reached = true;
            break;
        }
    }
    return f;
}

std::int32_t staminaAskedBy(std::int32_t distance) { return (distance - 1000) / 20; }

void computePopularityOf(const std::uint32_t* ratings, std::uint32_t n);

}  // namespace

void RunnerTable::prepareRunners() {
    const std::uint32_t n = raceRunnerCount();
    if (n < kMinRunnersToHold) return;
    prepareFieldWeights();
    setRandomSeed(currentRaceSeed());
    // A runner's stress and its jockey's marks are read once for the mood, the rating and the
    // strength: nothing the preparation sets changes either.
    std::uint32_t stress[kMaxRunners] = {};
    std::uint32_t marks[kMaxRunners] = {};
    std::uint32_t ratings[kMaxRunners] = {};
    // Nothing the loop sets is a runner's stamina: the field's answer holds for every runner.
    const FieldStamina stamina = fieldStaminaFor(staminaAskedBy(prepS32(currentRaceDistance())));
    for (std::uint32_t i = 0; i < n; ++i) {
        chooseRunningStyle(i);
        stress[i] = runnerStressPenalty(i);
        drawPaddockMoodWith(i, stress[i]);
        const std::uint32_t firstPair = kMaxRunners - n;
        setRunnerBracket(i, i < firstPair ? i : firstPair + (i - firstPair) / 2);
        marks[i] = jockeyStyleMarkSum(runnerJockey(i));
        const std::uint32_t sum =
            horseRatingTermWith(i, stamina.reached, stamina.best) + 5 * marks[i] + runnerFormBonus(i);
        const std::uint32_t penalty = runnerTravelPenalty(i);
        // A penalty that would take the whole sum leaves it as it is.
        setRunnerRating(i, penalty < sum ? sum - penalty : sum);
        ratings[i] = runnerRating(i);
    }
    computePopularityOf(ratings, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        computeRunnerStrengthWith(i, stress[i], marks[i]);
        computeRaceTemper(i);
    }
    RaceConditions* race = runnerRaceObject();
    if (race != nullptr) race->storePaceBase();
}

void RunnerTable::drawPaddockMood(std::uint32_t i) { drawPaddockMoodWith(i, runnerStressPenalty(i)); }

namespace {

void drawPaddockMoodWith(std::uint32_t i, std::uint32_t stress) {
    const std::uint32_t body = runnerBodyWeight(i);
    const std::uint32_t ideal = runnerIdealWeight(i);
    const std::uint32_t gap = body > ideal ? body - ideal : ideal - body;
    const std::uint32_t x = (31 - runnerCondition(i)) * 2 + 3 * gap / 2 + stress;
    std::uint32_t mood = kMoodPlain;
    if (x < 17) {
        mood = randomBelow(x) < 3 * runnerTemperament(i) ? kMoodKeen : kMoodSettled;
    } else if (x >= 34) {
        mood = body < ideal + 6 && randomBelow(3) < runnerTemperament(i) ? kMoodOverKeen : kMoodDull;
    }
    setRunnerPaddockMood(i, mood);
}

}  // namespace

std::uint32_t RunnerTable::horseRatingTerm(std::uint32_t i) const {
    const FieldStamina stamina = fieldStaminaFor(staminaAskedBy(prepS32(currentRaceDistance())));
    return horseRatingTermWith(i, stamina.reached, stamina.best);
}

std::uint32_t RunnerTable::horseRatingTermWith(std::uint32_t i, bool staminaReached, std::int32_t bestStamina) const {
    const std::int32_t distance = prepS32(currentRaceDistance());
    const std::int32_t form = prepS32(runnerForm(i));
    std::int32_t r = 2 * prepS32(runnerAbility(i)) + ((form > 80 ? form : 80) - 80) * 3 / 4;
    const std::int32_t k = (3000 - distance) / 20;
    const std::int32_t speed = prepS32(runnerSpeed(i));
    r += speed >= k ? 50 : std::max(0, (100 - 2 * (k - speed)) / 2);

    const std::int32_t k2 = staminaAskedBy(distance);
    const std::int32_t stamina = prepS32(runnerStamina(i));
    if (staminaReached) {
        r += stamina >= k2 ? 50 : std::max(0, 50 - 2 * (k2 - stamina));
    } else if (bestStamina > 0) {
        // A field without stamina at all has nothing to measure against: the term is left out.
        r += std::max(0, 45 - 2 * (k2 - stamina * k2 / bestStamina));
    }
    r += prepS32(kSurfaceBonus[surfaceAptitude(i) & 3]);
    r += prepS32(kHeavyBonus[runnerHeavyAptitude(i) & 3] * currentRaceGoing());
    r += prepS32(runnerCondition(i)) * 3;
    return static_cast<std::uint32_t>(std::min(r, 530));
}

std::uint32_t RunnerTable::jockeyRatingTerm(std::uint32_t i) const { return 5 * jockeyStyleMarkSum(runnerJockey(i)); }

void RunnerTable::computePopularity() {
    const std::uint32_t n = std::min<std::uint32_t>(raceRunnerCount(), kMaxRunners);
    std::uint32_t ratings[kMaxRunners];
    for (std::uint32_t k = 0; k < n; ++k) ratings[k] = runnerRating(k);
    computePopularityOf(ratings, n);
}

namespace {

// The ranks by rating, ties in the order the exchange pass leaves them: each place k takes
// the runner of every later place rated above the one it holds, which goes to that place. The
// exchanges are selections rather than branches, which a field's ratings would mostly mispredict.
void computePopularityOf(const std::uint32_t* ratings, std::uint32_t n) {
    std::uint32_t rank[kMaxRunners];
    for (std::uint32_t k = 0; k < n; ++k) rank[k] = k;
    for (std::uint32_t k = 0; k + 1 < n; ++k) {
        std::uint32_t held = rank[k];
        std::uint32_t heldRating = ratings[held];
        for (std::uint32_t j = k + 1; j < n; ++j) {
            const std::uint32_t other = rank[j];
            const std::uint32_t otherRating = ratings[other];
            // All ones where the two exchange, else nothing.
            const std::uint32_t exchange = 0u - static_cast<std::uint32_t>(heldRating < otherRating);
            const std::uint32_t swapped = (held ^ other) & exchange;
            rank[j] = other ^ swapped;
            held ^= swapped;
            heldRating ^= (heldRating ^ otherRating) & exchange;
        }
        rank[k] = held;
    }
    for (std::uint32_t r = 0; r < n; ++r) setRunnerPopularityRank(rank[r], r);
}

}  // namespace

void RunnerTable::computeRunnerStrength(std::uint32_t i) {
    computeRunnerStrengthWith(i, runnerStressPenalty(i), jockeyStyleMarkSum(runnerJockey(i)));
}

namespace {

void computeRunnerStrengthWith(std::uint32_t i, std::uint32_t stress, std::uint32_t marks) {
    const std::uint32_t distance = currentRaceDistance();
    std::uint32_t a = runnerAbility(i);
    if (runnerSex(i) == 1) a = minus(a, (distance - 1000) / 500);
    std::uint32_t s = (2 * a * runnerForm(i) + runnerCondition(i) * 80) / 120;
    const std::uint32_t body = runnerBodyWeight(i);
    const std::uint32_t ideal = runnerIdealWeight(i);
    s = minus(s, (body > ideal ? body - ideal : ideal - body) * 4 / 5);
    const std::uint32_t base = ageWeightBase(runnerAge(i), runnerSex(i));
    const std::uint32_t w = runnerWeightCarried(i);
    if (w > base) s = minus(s, (w - base) * (runnerInnateFlag(i) != 0 ? 8 : 10));
    if (w < base) s = capped(s + (base - w) * 6);
    s = minus(s, kAptitudePenalty[runnerHeavyAptitude(i) & 3] * currentRaceGoing() / 3);
    s = minus(s, kAptitudePenalty[surfaceAptitude(i) & 3]);
    if (stress != 0) s = minus(s, stress);

    const std::uint32_t jockey = runnerJockey(i);
    if (isProgrammeRace() || jockey != kFreeJockeyOfOwnRaces) {
        s = minus(s, percentOf(s, (18 - std::min<std::uint32_t>(marks, 18)) * 3 / 4));
    }
    RaceConditions* race = runnerRaceObject();
    const std::uint32_t n = raceRunnerCount();
    std::uint32_t talents = 0;
    if (runnerSex(i) == 1 && hasJockeyTalent1(jockey) != 0) ++talents;
    if (currentRaceSurface() == 1 && hasJockeyTalent2(jockey) != 0) ++talents;
    if (race != nullptr && race->currentRaceIsG1() != 0 && hasJockeyTalent4(jockey) != 0) ++talents;
    if (race != nullptr && isProgrammeRace() && race->raceIsOverseas() == 0 && race->raceIsLocalTrack() == 0 &&
        runnerPopularity(i) >= std::min<std::uint32_t>(n / 2, 5) && hasJockeyTalent5(jockey) != 0) {
        ++talents;
    }
    s = capped(s + 8 * talents);
    if (currentRaceSurface() == 0 && hasJockeyTalent3(jockey) != 0) s = capped(s + 2);
    setRunnerStrength(i, s);
}

std::uint32_t clampTemper(std::int32_t t) { return static_cast<std::uint32_t>(std::clamp(t, 0, 3)); }

std::uint32_t temperDown(std::uint32_t t) {
    if (t > 1) return t - 1;
    if (t == 1) return clampTemper(1 - randomBelow(2));
    return t;
}
std::uint32_t temperDownHard(std::uint32_t t) {
    if (t > 1) return clampTemper(static_cast<std::int32_t>(t) - (randomBelow(3) / 2 + 1));
    if (t == 1) return 0;
    return clampTemper(static_cast<std::int32_t>(randomBelow(2)));
}
std::uint32_t temperUp(std::uint32_t t) { return t == 0 ? clampTemper(randomBelow(2)) : t; }
std::uint32_t temperUpHard(std::uint32_t t) { return t == 0 ? clampTemper(randomBelow(4) / 3 + 1) : t; }

}  // namespace

void RunnerTable::computeRaceTemper(std::uint32_t i) {
    std::uint32_t t = runnerTemperament(i);
    const std::uint32_t trait = runnerGrit(i);
    if (trait >= 3) t = minus(t, (trait - 2) * raceRunnerCount() / 20);
    if (isPlayersRunner(i) != 0) {
        const bool g1 = runnerGear(i, 1) != 0;
        const bool g4 = runnerGear(i, 4) != 0;
        const bool g5 = runnerGear(i, 5) != 0;
        const bool calm = runnerTravelTolerance(i) >= 4;
        if (g4 && g5) {
            if (t > 1) {
                t -= 1;
            } else if (t == 0) {
                t = std::min<std::uint32_t>(randomBelow(2) + 1u, 3);
            }
        } else if (g1 && g4) {
            t = calm ? temperUpHard(t) : temperDownHard(t);
        } else if (g1 && g5) {
            t = calm ? temperDownHard(t) : temperUpHard(t);
        } else if (g1) {
            t = minus(t, randomBelow(2));
        } else if (g4) {
            t = calm ? temperUp(t) : temperDown(t);
        } else if (g5) {
            t = calm ? temperDown(t) : temperUp(t);
        }
    }
    setRunnerRaceTemper(i, t);
}

}  // namespace qv
