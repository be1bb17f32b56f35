/*
 * Keeps the betting pools of one race in a single table of words and works out odds from them.
 * fillBettingPools builds the table in a fixed order: ratings give the base pools, these are
 * copied to the win and place pools, their products give the runner pairs, and the runner pairs
 * give the bracket pairs. The odds functions then set a total against one pool, so they need the
 * table filled first. The setters can change a pool or a total on its own, and the other figures
 * do not follow.
 */
#include "raceday/rules/BettingPools.h"

#include <array>

#include "engine/MergeSorter.h"
#include "race/rules/RunnerTable.h"
#include "raceday/rules/BetPairs.h"

namespace qv {

namespace {

// Start offsets in the table: three runs of 16 words for single runners, 36 for bracket pairs, 120
// for runner pairs, then four totals. A change to one size moves all the offsets after it and the
// array length of 208.
constexpr std::uint32_t kBase = 0;
constexpr std::uint32_t kWin = 16;
constexpr std::uint32_t kPlace = 32;
constexpr std::uint32_t kBracketPair = 48;
constexpr std::uint32_t kRunnerPair = 84;
constexpr std::uint32_t kWinTotal = 204;
constexpr std::uint32_t kPlaceTotal = 205;
constexpr std::uint32_t kBracketPairTotal = 206;
constexpr std::uint32_t kRunnerPairTotal = 207;

std::array<std::uint32_t, 208>& pools() {
    static std::array<std::uint32_t, 208> words{};
    return words;
}

void setRunnerWord(std::uint32_t at, std::uint32_t i, std::uint32_t v) {
    // An index out of range must be dropped, since it would land in the next run of the table.
    // Reading one gives 0.
    if (i < kMaxRunners) pools()[at + i] = v;
}
std::uint32_t runnerWord(std::uint32_t at, std::uint32_t i) { return i < kMaxRunners ? pools()[at + i] : 0; }

std::uint32_t clampOdds(std::uint64_t odds) {
    if (odds > kMaxOdds) return kMaxOdds;
    return odds < kMinOdds ? kMinOdds : static_cast<std::uint32_t>(odds);
}

std::uint32_t basePoolSum() {
    std::uint32_t s = 0;
    for (std::uint32_t i = 0; i < raceRunnerCount() && i < kMaxRunners; ++i) s += basePool(i);
    return s;
}

// Total over pool, as the win odds take it; an empty pool sells nothing.
std::uint32_t oddsOverPool(std::uint32_t total, std::uint32_t pool) {
    if (pool == 0) return 0;
    // The product is widened to 64 bits before the multiplication so that a large total cannot
    // wrap. A total of 1000 over a pool of 100 gives 80 before the clamp.
    return clampOdds(static_cast<std::uint64_t>(total) * 8 / pool);
}

// The rest of the place pool shared between the places paid, plus the runner's own share.
std::uint32_t placeFormula(std::uint32_t others, std::uint32_t places, std::uint32_t p) {
    if (p == 0) return 0;
    const std::uint32_t total = placeTotal();
    // The subtraction is unsigned, so a total smaller than the placed pools must give 0 and not a
    // huge rest. With total 1000, others 200, p 100 and 3 places, the rest is 700 and the result
    // (1866 + 800) / 100 = 26 before the clamp.
    const std::uint32_t rest = total >= others + p ? total - others - p : 0;
    return clampOdds((static_cast<std::uint64_t>(rest) * 8 / places + static_cast<std::uint64_t>(p) * 8) / p);
}

std::uint32_t pairOdds(std::uint32_t total, std::uint32_t pool) {
    if (pool == 0) return 0;
    // This works like the win odds but with a factor of 7.5: a total of 1000 over a pool of 100
    // gives 75. An empty pool has already returned 0, outside the clamp.
    return clampOdds(static_cast<std::uint64_t>(total) * 75 / (static_cast<std::uint64_t>(pool) * 10));
}

}  // namespace

void setBasePool(std::uint32_t i, std::uint32_t v) { setRunnerWord(kBase, i, v > 90000 ? 0xFFFF : v); }
std::uint32_t basePool(std::uint32_t i) { return runnerWord(kBase, i); }
void setWinPool(std::uint32_t i, std::uint32_t v) { setRunnerWord(kWin, i, v); }
std::uint32_t winPool(std::uint32_t i) { return runnerWord(kWin, i); }
void setPlacePool(std::uint32_t i, std::uint32_t v) { setRunnerWord(kPlace, i, v); }
std::uint32_t placePool(std::uint32_t i) { return runnerWord(kPlace, i); }
void setBracketPairPool(std::uint32_t g1, std::uint32_t g2, std::uint32_t v) {
    // The range is checked here because bracketPairIndex answers 0 for a bad bracket, and slot 0
    // belongs to a real pair that would be overwritten.
    if (g1 < 8 && g2 < 8) pools()[kBracketPair + bracketPairIndex(g1, g2)] = v;
}
std::uint32_t bracketPairPool(std::uint32_t g1, std::uint32_t g2) {
    return g1 < 8 && g2 < 8 ? pools()[kBracketPair + bracketPairIndex(g1, g2)] : 0;
}
void setRunnerPairPool(std::uint32_t i, std::uint32_t j, std::uint32_t v) {
    // Slot 0 is the pair of runners 0 and 1, so bad or equal indexes must be stopped before the
    // lookup.
    if (i < kMaxRunners && j < kMaxRunners && i != j) pools()[kRunnerPair + runnerPairIndex(i, j)] = v;
}
std::uint32_t runnerPairPool(std::uint32_t i, std::uint32_t j) {
    return i < kMaxRunners && j < kMaxRunners && i != j ? pools()[kRunnerPair + runnerPairIndex(i, j)] : 0;
}
void setWinTotal(std::uint32_t v) { pools()[kWinTotal] = v; }
std::uint32_t winTotal() { return pools()[kWinTotal]; }
void setPlaceTotal(std::uint32_t v) { pools()[kPlaceTotal] = v; }
std::uint32_t placeTotal() { return pools()[kPlaceTotal]; }
void setBracketPairTotal(std::uint32_t v) { pools()[kBracketPairTotal] = v; }
std::uint32_t bracketPairTotal() { return pools()[kBracketPairTotal]; }
void setRunnerPairTotal(std::uint32_t v) { pools()[kRunnerPairTotal] = v; }
std::uint32_t runnerPairTotal() { return pools()[kRunnerPairTotal]; }

std::uint32_t bracketCount() {
    const std::uint32_t n = raceRunnerCount();
    // The last runner's gate is taken as the highest, so gates must not fall as the runner index
    // rises.
    return n == 0 ? 0 : runnerGate(n - 1) + 1;
}
bool threePlacesPaid() { return raceRunnerCount() > 7; }
bool isLargeField() { return raceRunnerCount() > 8; }

void clearBettingPools() { pools().fill(0); }

void fillBettingPools() {
    // The steps below write only the pairs and runners of this field, so without clearing, figures
    // from a larger field before it would remain.
    clearBettingPools();
    winPoolsFromRatings();
    copyWinAndPlacePools();
    computeRunnerPairPools();
    computeBracketPairPools();
}

// Weights each rating by its distance from the field's mean, so that favourites draw far more
// money than their rating alone would give. An empty field returns before the division.
void winPoolsFromRatings() {
    const std::uint32_t n = raceRunnerCount();
    if (n == 0) return;
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < n; ++i) sum += runnerRating(i);
    const std::uint32_t m = sum / n;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t r = runnerRating(i);
        // The factor grows by 1 for each full 20 above the mean, and the divisor by 1 for each
        // full 40 below it. With a mean of 100, a rating of 145 becomes 145 * 3 = 435 and a rating
        // of 60 becomes 60 / 2 = 30; in a field of 8 the pools are 870 and 60.
        const std::uint32_t v = r >= m ? r * ((r - m) / 20 + 1) : r / ((m - r) / 40 + 1);
        setBasePool(i, v * 16 / n);
    }
}

void copyWinAndPlacePools() {
    // Both totals take the same base sum, so win and place start out equal.
    const std::uint32_t total = basePoolSum();
    for (std::uint32_t i = 0; i < raceRunnerCount() && i < kMaxRunners; ++i) {
        setWinPool(i, basePool(i));
        setPlacePool(i, basePool(i));
    }
    setWinTotal(total);
    setPlaceTotal(total);
}

// Gives each pair the product of its two base pools over their sum, times 100, and adds up the
// total for the odds.
void computeRunnerPairPools() {
    const std::uint32_t n = raceRunnerCount();
    const std::uint32_t s = basePoolSum();
    std::uint32_t total = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t j = i + 1; j < n; ++j) {
            std::uint32_t a = basePool(i);
            std::uint32_t b = basePool(j);
            std::uint32_t c = 0;
            // The limit keeps the product within 32 bits: 6553 * 6553 * 100 still fits, 6554 *
            // 6554 * 100 does not.
            if (a < 6554 && b < 6554) {
                c = s == 0 ? 0 : a * b * 100 / s;
            } else {
                // Each large pool is cut to a tenth together with the divisor, which leaves the
                // quotient nearly unchanged. With 10000, 500 and a sum of 20000 this is 1000 * 500
                // / 2000 = 250.
                std::uint32_t d = s;
                if (a >= 6554) {
                    a /= 10;
                    d /= 10;
                }
                if (b >= 6554) {
                    b /= 10;
                    d /= 10;
                }
                // Multiplying by 100 only after the division keeps the product small, at the price
                // of losing the last two digits.
                c = d == 0 ? 0 : (a * b / d) * 100;
            }
            setRunnerPairPool(i, j, c);
            total += c;
        }
    }
    setRunnerPairTotal(total);
}

namespace {

// A same-bracket pair takes the bracket's first runner pair only; two brackets share the
// pools of every pair between them.
std::uint32_t bracketPairPoolOfField(std::uint32_t g1, std::uint32_t g2) {
    const std::uint32_t n = raceRunnerCount();
    std::uint32_t pool = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t j = i + 1; j < n; ++j) {
            // Since i is below j, the pair matches only with the lower runner in g1, so callers
            // pass the smaller bracket first.
            if (runnerGate(i) != g1 || runnerGate(j) != g2) continue;
            // The division comes first and drops remainders: a runner pair pool of 1000 gives 333
            // * 20 / 41 = 162. A bracket with one runner never gets here and keeps 0.
            if (g1 == g2) return runnerPairPool(i, j) / 3 * 20 / 41;
            pool += runnerPairPool(i, j) / 6;
        }
    }
    return pool;
}

}  // namespace

// Must run after computeRunnerPairPools, whose pools it reads. Starting g2 at g1 counts each
// unordered pair once in the total.
void computeBracketPairPools() {
    const std::uint32_t brackets = bracketCount();
    std::uint32_t total = 0;
    for (std::uint32_t g1 = 0; g1 < brackets && g1 < 8; ++g1) {
        for (std::uint32_t g2 = g1; g2 < brackets && g2 < 8; ++g2) {
            const std::uint32_t pool = bracketPairPoolOfField(g1, g2);
            setBracketPairPool(g1, g2, pool);
            total += pool;
        }
    }
    setBracketPairTotal(total);
}

std::uint32_t winOdds(std::uint32_t runner) {
    if (runner >= raceRunnerCount()) return 0;
    return oddsOverPool(winTotal(), winPool(runner));
}

std::uint32_t baseWinOdds(std::uint32_t runner) {
    if (runner >= raceRunnerCount()) return 0;
    return oddsOverPool(basePoolSum(), basePool(runner));
}

// Gives the place odds of one of three placed runners, picked by which. With place pools of 300,
// 200 and 100 and which at 1, the others come to 400 and p is 200.
std::uint32_t placeOdds(std::uint32_t which, std::uint32_t r0, std::uint32_t r1, std::uint32_t r2) {
    const std::uint32_t p0 = placePool(r0);
    const std::uint32_t p1 = placePool(r1);
    const std::uint32_t p2 = placePool(r2);
    const std::uint32_t p = which == 1 ? p1 : which == 2 ? p2 : which == 0 ? p0 : placePool(0);
    // The formula takes p out of the others' sum again; hand it the other two.
    return placeFormula(p0 + p1 + p2 - p, threePlacesPaid() ? 3 : 2, p);
}

void placeOddsRange(std::uint32_t* outMin, std::uint32_t* outMax, std::uint32_t runner) {
    *outMin = 0;
    *outMax = 0;
    const std::uint32_t n = raceRunnerCount();
    // The local arrays hold kMaxRunners entries, so a larger field leaves both results at 0.
    if (runner >= n || n > kMaxRunners) return;
    std::uint32_t ratings[kMaxRunners];
    std::uint16_t order[kMaxRunners];
    for (std::uint32_t i = 0; i < n; ++i) {
        ratings[i] = runnerRating(i);
        order[i] = static_cast<std::uint16_t>(i);
    }
    // The order array is sorted along with the ratings, so afterwards it gives the runner index at
    // each rank.
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(0, n, compareUnsigned, ratings, order, nullptr);
    // This is the number of other runners paid beside this one; adding 1 gives the places again.
    const std::uint32_t k = threePlacesPaid() ? 2 : 1;
    const std::uint32_t p = placePool(runner);
    std::uint32_t strongest = 0;
    // Takes the first k others in the sorted order, passing over the runner itself. Larger pools
    // beside it leave less to share, which lowers the odds.
    for (std::uint32_t i = 0, taken = 0; i < n && taken < k; ++i) {
        if (order[i] == runner) continue;
        strongest += placePool(order[i]);
        ++taken;
    }
    std::uint32_t weakest = 0;
    // Counts down from n and reads at i - 1, because an unsigned index cannot go below 0 to end
    // the loop.
    for (std::uint32_t i = n, taken = 0; i > 0 && taken < k; --i) {
        if (order[i - 1] == runner) continue;
        weakest += placePool(order[i - 1]);
        ++taken;
    }
    *outMin = placeFormula(strongest, k + 1, p);
    *outMax = placeFormula(weakest, k + 1, p);
}

std::uint32_t bracketPairOdds(std::uint32_t g1, std::uint32_t g2) {
    if (g1 > 7 || g2 > 7) return 0;
    return pairOdds(bracketPairTotal(), bracketPairPool(g1, g2));
}

// A runner paired with itself has a pool of 0, so the odds are 0 too.
std::uint32_t runnerPairOdds(std::uint32_t i, std::uint32_t j) {
    if (i > 15 || j > 15) return 0;
    return pairOdds(runnerPairTotal(), runnerPairPool(i, j));
}

}  // namespace qv
