/*
 * Picks the one thing a farm manager says by trying candidates in a fixed order and returning the
 * first that holds. Race keys go through bestWinner, which keeps the winner of the best-ranked
 * race that passes the caller's test: bred at the farm, or sired by one of its stallions. When no
 * race of this year serves, career records are searched through bestCareerWinner. The sire test
 * reads its farm from a file-level variable, which must be set before a search uses it.
 */
#include "stable/rules/FarmTalk.h"

#include "MessageIds.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/ResultHistory.h"
#include "stable/rules/HomeRules.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Sires.h"

namespace qv {

namespace {

constexpr FindFlags kActiveG1Horses = 0xC0100000u;
constexpr FindFlags kJapaneseOnes = 0x80000000u;

// A lower rank is better, so the default rank loses to any real one and the first candidate needs
// no special case.
struct Winner {
    std::uint32_t horse = kNoHorse;
    RaceId race = kNoRace;
    std::uint32_t rank = 0xFFFFFFFFu;
    bool found() const { return horse != kNoHorse; }
};

// The winner of the best-ranked race among the keys whose winner passes the test; the first
// listed wins ties.
template <class Test>
Winner bestWinner(const RaceKey* keys, std::uint32_t count, Test test) {
    Winner best;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (isResultEmpty(keys[i], 0)) continue;
        const std::uint32_t horse = resultHorseAt(keys[i], 0, 0);
        // The id is checked first, so the test receives main horses only.
        if (!isMainHorseId(horse) || !test(horse)) continue;
        const RaceId race = raceOfKey(keys[i]);
        const std::uint32_t rank = racePriorityRankOf(race);
        if (rank < best.rank) best = {horse, race, rank};
    }
    return best;
}

// Weeks are counted from the start of the year: in month 4, week 2 the current week is 18, so
// races up to week 17 pass and the current week is left out.
std::uint32_t earlierG1Filter(RaceKey k) {
    return k.month() * 4 + k.week() < currentMonth() * 4 + currentWeek() && isG1Race(raceOfKey(k)) ? 1 : 0;
}

template <class Test>
Winner lastWeekWinner(Test test) {
    // In the first week of the year lastWeekG1Races falls back to week 0, which is the current
    // week, so the search stops here.
    if (currentMonth() == 0 && currentWeek() == 0) return {};
    RaceKey keys[16];
    return bestWinner(keys, lastWeekG1Races(keys), test);
}

template <class Test>
Winner earlierWinner(Test test) {
    static RaceKey keys[48 * 6 * 28 + 1];
    const std::uint32_t n = findRaces(0, earlierG1Filter, keys);
    RaceKey list[64];
    Winner best;
    // In chunks, so that the keys keep their calendar order.
    for (std::uint32_t start = 0; start < n; start += 64) {
        std::uint32_t m = 0;
        for (std::uint32_t i = start; i < n && m < 64; ++i) list[m++] = keys[i];
        const Winner w = bestWinner(list, m, test);
        // With 130 keys the chunks hold 64, 64 and 2. The strict comparison lets the earlier chunk
        // win a tie, as bestWinner does within one chunk.
        if (w.rank < best.rank) best = w;
    }
    return best;
}

// The horse of the list with the best career G1 win.
Winner bestCareerWinner(const std::uint16_t* horses, std::uint32_t count) {
    Winner best;
    for (std::uint32_t i = 0; i < count; ++i) {
        // A horse without a G1 win comes back with rank 0xFFFFFFFF, which is not below the
        // starting rank, so it is not chosen.
        const BestG1Win win = bestCareerG1Race(horses[i]);
        if (win.rank < best.rank) best = {horses[i], win.race, win.rank};
    }
    return best;
}

std::uint32_t sireFarmFilterFarm = kNoBreeder;
std::uint32_t bySireAtFarm(std::uint32_t horse) {
    const std::uint32_t sire = horseSire(horse);
    return isValidSireId(sire) && sireFarm(sire) == sireFarmFilterFarm ? 1 : 0;
}

FarmTalk told(MessageNumber message, const Winner& w, bool withSire) {
    FarmTalk t;
    t.message = message;
    t.horse = w.horse;
    t.race = w.race;
    if (withSire) t.sire = horseSire(w.horse);
    return t;
}

}  // namespace

std::uint32_t leadingSireAt(std::uint32_t farm) {
    static std::uint16_t sires[kSireCount + 1];
    const std::uint32_t n = findFarmSiresByFlags(kJapaneseOnes, farm, sires);
    std::uint32_t best = kNoSire;
    for (std::uint32_t i = 0; i < n; ++i) {
        // The first sire is taken whatever it has earned; a later one must earn strictly more, so
        // the first listed wins a tie.
        if (best == kNoSire || sireProgenyEarnings(sires[i]) > sireProgenyEarnings(best)) best = sires[i];
    }
    return best;
}

FarmTalk breedingFarmTalk(std::uint32_t farm) {
    const bool january = currentMonth() == 0;
    auto bredHere = [farm](std::uint32_t h) { return horseBreeder(h) == farm; };
    const Winner last = lastWeekWinner(bredHere);
    if (last.found())
        return told(isPlayersHorse(last.horse) ? msg::FarmBredPlayersLastWeeksWinner : msg::FarmBredLastWeeksWinner,
                    last, false);
    // Ranks count from 0. In January the 0 is only a filler, and the january tests below keep it
    // from being read as first place.
    const std::uint32_t rank = january ? 0 : breederPrizeRank(farm, 0);
    if (!january && rank == 0) return FarmTalk{msg::FarmTopBreeder};
    const Winner earlier = earlierWinner(bredHere);
    if (earlier.found())
        return told(isPlayersHorse(earlier.horse) ? msg::FarmBredPlayersThisYearsWinner : msg::FarmBredThisYearsWinner,
                    earlier, false);
    if (!january && rank >= 1 && rank <= 4) {
        FarmTalk t{msg::FarmBreederRank};
        t.number = rank + 1;
        return t;
    }
    static std::uint16_t kept[kHorseIdCount + 1];
    // The list is filled while the arguments are evaluated, so it is complete before
    // bestCareerWinner reads it.
    const Winner keptHere = bestCareerWinner(kept, findFarmHorsesByFlags(kActiveG1Horses, farm, kept));
    if (keptHere.found() && keptHere.rank != 0xFFFFFFFFu) {
        return told(isPlayersHorse(keptHere.horse) ? msg::FarmRestingPlayersWinner : msg::FarmRestingWinner, keptHere,
                    false);
    }
    return {};
}

FarmTalk stallionFarmTalk(std::uint32_t farm) {
    const bool january = currentMonth() == 0;
    // Set before the first search, because bySire reads it through bySireAtFarm.
    sireFarmFilterFarm = farm;
    auto bySire = [](std::uint32_t h) { return bySireAtFarm(h) != 0; };
    const Winner last = lastWeekWinner(bySire);
    if (last.found()) return told(msg::FarmSireLastWeeksWinner, last, true);
    std::uint32_t leading = kNoSire;
    std::uint32_t rank = 0;
    if (!january) {
        leading = leadingSireAt(farm);
        rank = isValidSireId(leading) ? sireEarningsRank(leading, 0) : 0;
        if (rank == 0) {
            FarmTalk t{msg::FarmTopSire};
            t.sire = leading;
            return t;
        }
    }
    const Winner earlier = earlierWinner(bySire);
    if (earlier.found()) return told(msg::FarmSireThisYearsWinner, earlier, true);
    if (!january && rank >= 1 && rank <= 4) {
        FarmTalk t{msg::FarmSireRank};
        t.sire = leading;
        // Ranks 1 to 4 are told as places 2 to 5.
        t.number = rank + 1;
        return t;
    }
    static std::uint16_t winners[kHorseIdCount + 1];
    sireFarmFilterFarm = farm;
    const Winner bySireHere = bestCareerWinner(winners, findHorses(kActiveG1Horses, bySireAtFarm, winners));
    if (isValidHorseId(bySireHere.horse) && bySireHere.rank != 0xFFFFFFFFu)
        return told(msg::FarmSireWinner, bySireHere, true);
    return {};
}

}  // namespace qv
