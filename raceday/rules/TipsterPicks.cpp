/*
 * Scores the field once per tipster, each by its own formula, and turns the rankings into the
 * marks and words of the race card. computeTipsterPicks has to run first: it fills the
 * TipsterPicks table through tipsterScore, and positionOf and CardComments read that table.
 * Ratings and conditions are read live, so picks, ratingRank and comments belong together only
 * while the field stays unchanged. The counters in CardComments make its words depend on the order
 * of calls.
 */
#include "raceday/rules/TipsterPicks.h"

#include <algorithm>
#include <cstdlib>

#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "world/HorseRecords.h"

namespace qv {

using namespace plat::literals;

namespace {

std::uint32_t tipsterFieldSize() { return std::min(raceRunnerCount(), kMaxRunners); }

// Tipster 3's bonus by how the latest race's class stood to the horse's (above, equal,
// below) and the place there (capped at 4th).
constexpr std::int32_t kFormBonus[3][4] = {{20, 10, 5, 2}, {15, 7, 3, 0}, {10, 5, 2, 0}};

std::int32_t formBonus(std::uint32_t i) {
    const ProgrammeRunnerTable& table = programmeRunnerTable();
    // These defaults select the last cell of kFormBonus, 0, kept by a public or Oceania horse and
    // by one whose latest race has no career key.
    std::uint32_t relation = 2, place = 3;
    RaceKey key = kNoRaceKey;
    table.runnerLatestRaceKey(&key, i);
    if (table.runnerIsPublic(i) == 0 && table.runnerIsOceania(i) == 0 && isCareerRaceKey(key)) {
        // Places count from 0, so 3 stands for 4th or worse. A win above the horse's class gives
        // 20, a 3rd place in an equal class 3.
        place = std::min<std::uint32_t>(table.runnerLatestPlace(i), 3);
        const std::uint32_t raceLevel = raceClass(raceOfKey(key));
        const std::uint32_t horseLevel = horseClass(table.runnerHorse(i));
        relation = raceLevel > horseLevel ? 0 : raceLevel == horseLevel ? 1 : 2;
    }
    return kFormBonus[relation][place];
}

std::uint32_t frontRunners() {
    std::uint32_t f = 0;
    for (std::uint32_t i = 0; i < tipsterFieldSize(); ++i) {
        if (runnerStyle(i) == 0) ++f;
    }
    // The cap keeps the weight s + 3 - f in tipsterScore from falling to 0 or below.
    return std::min<std::uint32_t>(f, 3);
}

}  // namespace

std::uint32_t TipsterPicks::positionOf(std::uint32_t t, std::uint32_t runner) const {
    for (std::uint32_t p = 0; p < kPicksPerTipster; ++p) {
        if (pick(t, p) == runner) return p;
    }
    return kNoPick;
}

// Tipster 2 marks fewer runners: in a field of 10 it picks 3, the others 5. A tiny field can give
// more picks than runners, so computeTipsterPicks caps the count.
std::uint32_t tipsterPickCount(std::uint32_t t, std::uint32_t n) {
    if (t == 2) return n <= 7 ? 2 : n <= 11 ? 3 : 4;
    return n <= 6 ? 3 : n <= 8 ? 4 : n <= 11 ? 5 : 6;
}

std::int32_t tipsterScore(std::uint32_t t, std::uint32_t i) {
    const auto v = [](std::uint32_t x) { return static_cast<std::int32_t>(x); };
    const std::int32_t rating = v(runnerRating(i));
    switch (t) {
        case 0: return rating;
        case 1:
            return rating + v(runnerCondition(i)) + v(runnerAbility(i)) +
                   std::abs(v(runnerBodyWeight(i)) - v(runnerIdealWeight(i)));
        case 2: {
            const std::uint32_t weather = currentRaceWeather();
            const std::int32_t aptitude = v(currentRaceSurface() == 0 ? runnerTurfAptitude(i) : runnerDirtAptitude(i));
            // Weather 2 or 3 adds 30 for a heavy aptitude of 0 and nothing for 3, so this value
            // counts downwards while the surface aptitude counts upwards.
            const std::int32_t wet = weather == 2 || weather == 3 ? 10 * (3 - v(runnerHeavyAptitude(i))) : 0;
            return rating / 3 + (v(runnerSpeed(i)) + v(runnerStamina(i)) - 100) / 2 + 10 * aptitude + wet;
        }
        case 3: return rating / 4 + v(runnerAbility(i)) + formBonus(i);
        default: {
            const std::int32_t s = v(runnerStyle(i)) + 1;
            // More front runners move weight from the finishing kick to the early speed; the two
            // weights sum to 2s + 3. For style 1 they are 5 and 2 with no front runner, 2 and 5
            // with three.
            const std::int32_t f = v(frontRunners());
            return rating / 4 + v(runnerAbility(i)) + v(runnerFinishKick(i)) * (s + 3 - f) +
                   v(runnerEarlySpeed(i)) * (s + f);
        }
    }
}

void computeTipsterPicks(TipsterPicks& picks) {
    picks.runners.fill(kNoPick);
    const std::uint32_t n = tipsterFieldSize();
    for (std::uint32_t t = 0; t < kTipsters; ++t) {
        std::array<std::uint8_t, kMaxRunners> order{};
        std::array<std::int32_t, kMaxRunners> score{};
        for (std::uint32_t i = 0; i < n; ++i) {
            order[i] = static_cast<std::uint8_t>(i);
            score[i] = tipsterScore(t, i);
        }
        // The order starts as 0, 1, 2 and the stable sort keeps it among equals, so the lower
        // runner wins a tie. Scores 70, 80, 80, 60, 75 give 1, 2, 4, 0, 3, of which tipster 0
        // picks the first three.
        std::stable_sort(order.begin(), order.begin() + n,
                         [&](std::uint8_t a, std::uint8_t b) { return score[a] > score[b]; });
        // Entries of order past n are still 0, so without this cap runner 0 would be listed again.
        const std::uint32_t k = std::min(tipsterPickCount(t, n), n);
        for (std::uint32_t p = 0; p < k; ++p) picks.runners[t * kPicksPerTipster + p] = order[p];
    }
}

const char* tipsterLabel(std::uint32_t t) {
    static constexpr const char* kLabels[kTipsters] = {"大庭　"_sj, "桐生　"_sj, "御影　"_sj, "早瀬　"_sj, "本紙　"_sj};
    return t < kTipsters ? kLabels[t] : "";
}

const char* tipsterMark(std::uint32_t position) {
    static constexpr const char* kMarks[6] = {"◎"_sj, "○"_sj, "▲"_sj, "△"_sj, "△"_sj, "△"_sj};
    return position < 6 ? kMarks[position] : "－"_sj.c_str();
}

// Counts the runners ahead, so ranks are distinct. Tipster 0 sorts by rating with the same tie
// rule, so the runner of rank 0 is that tipster's first pick.
std::uint32_t ratingRank(std::uint32_t runner) {
    const std::uint32_t own = runnerRating(runner);
    std::uint32_t rank = 0;
    for (std::uint32_t i = 0; i < tipsterFieldSize(); ++i) {
        const std::uint32_t r = runnerRating(i);
        if (r > own || (r == own && i < runner)) ++rank;
    }
    return rank;
}

const char* CardComments::comment(const TipsterPicks& picks, std::uint32_t runner) {
    static constexpr const char* kFirst[7] = {"敵なし"_sj, "独壇場"_sj, "不動"_sj, "安定"_sj,
                                              "中心"_sj,   "上位"_sj,   "有力"_sj};
    static constexpr const char* kSecond[7] = {"互角"_sj,   "差なし"_sj, "逆転も"_sj, "一発有"_sj,
                                               "二番手"_sj, "一矢報"_sj, "叶うか"_sj};
    static constexpr const char* kThird[7] = {"脅威"_sj, "手強い"_sj, "要注意"_sj, "悔れず"_sj,
                                              "単穴"_sj, "来るか"_sj, "連下か"_sj};
    static constexpr const char* kMarked[4] = {"買い"_sj, "惑星"_sj, "駆けろ"_sj, "実力有"_sj};
    static constexpr const char* kDark[4] = {"怖い"_sj, "不気味"_sj, "眈々"_sj, "狙う"_sj};
    static constexpr const char* kOutsider[8] = {"連下"_sj,   "ヒモで"_sj, "注意"_sj,   "あるぞ"_sj,
                                                 "今一息"_sj, "よろし"_sj, "見せろ"_sj, "ここは"_sj};
    static constexpr const char* kNoHope[11] = {"無理だ"_sj, "敵強し"_sj, "見送り"_sj, "厳しい"_sj,
                                                "うーん"_sj, "今二つ"_sj, "ダメだ"_sj, "お疲れ"_sj,
                                                "わろし"_sj, "果して"_sj, "来ない"_sj};
    // Counts of first, second and third picks, with d for fourth and fifth together. A sixth pick
    // counts nowhere, so alone it leads to kNoHope.
    std::uint32_t a = 0, b = 0, c = 0, d = 0;
    for (std::uint32_t t = 0; t < kTipsters; ++t) {
        const std::uint32_t p = picks.positionOf(t, runner);
        if (p == 0)
            ++a;
        else if (p == 1)
            ++b;
        else if (p == 2)
            ++c;
        else if (p == 3 || p == 4)
            ++d;
    }
    const std::uint32_t rank = ratingRank(runner);
    if (rank == 0) {
        // The order of these tests matters: a = 2 with b = 2 must be caught before a < 3 would
        // send it to 6. The final 5 is left for a = 3 without two seconds.
        const std::uint32_t k = a == 5             ? 0
                                : a == 4 && b == 1 ? 1
                                : a == 3 && b == 2 ? 2
                                : a == 2 && b == 2 ? 3
                                : a >= 4           ? 4
                                : a < 3            ? 6
                                                   : 5;
        return kFirst[k];
    }
    if (rank == 1) {
        const std::uint32_t k = a >= 3             ? 0
                                : a == 2 && b >= 2 ? 1
                                : a == 1 && b >= 2 ? 2
                                : a == 2           ? 3
                                : b >= 4           ? 4
                                : b < 3            ? 6
                                                   : 5;
        return kSecond[k];
    }
    if (rank == 2) {
        const std::uint32_t k = a >= 2             ? 0
                                : a >= 1 && b >= 1 ? 1
                                : a >= 1           ? 2
                                : b >= 1           ? 3
                                : c >= 4           ? 4
                                : c < 3            ? 6
                                                   : 5;
        return kThird[k];
    }
    // Each list has its own counter and repeats its last text when it runs out: a fifth runner on
    // kMarked gets the fourth text again. Asking twice for one runner uses up two texts, so each
    // drawing needs a fresh object.
    const auto next = [this](std::uint32_t list, const char* const* texts, std::uint32_t count) {
        const std::uint32_t k = std::min(used_[list], count - 1);
        ++used_[list];
        return texts[k];
    };
    if (a >= 1 || b >= 1) return next(0, kMarked, 4);
    if (c >= 1) return next(1, kDark, 4);
    if (d >= 1) return next(2, kOutsider, 8);
    return next(3, kNoHope, 11);
}

}  // namespace qv
