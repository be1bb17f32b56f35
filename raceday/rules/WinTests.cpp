/*
 * Answers questions about a horse's wins. Tests of a single race end in wonRace, which compares
 * the horse with the winner the result history holds for a key and a year; the series and double
 * bids first check that the race asked about is the right one. careerRunCounts instead walks the
 * horse's own career chain, and winStreak passes on its streak. Nothing is stored here, so an
 * answer reflects the history at the moment of the call.
 */
#include "raceday/rules/WinTests.h"

#include "RaceKeys.h"
#include "programme/world/ResultHistory.h"
#include "world/CareerChain.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

// A bid is asked about one race: the horse must have won this year the first `wins` races of
// the series.
std::uint32_t seriesBid(RaceId race, std::uint32_t horse, RaceId bidRace, std::uint32_t series, std::uint32_t wins) {
    if (race != bidRace) return 0;
    // wins may be at most 3, the length of a TitleSeries. seriesThirdBid0 passes 2, so the first
    // and second legs must both be won; the bid race itself is not looked up.
    for (std::uint32_t i = 0; i < wins; ++i) {
        if (!wonRace(horse, kTitleSeries[series][i], 0)) return 0;
    }
    return 1;
}

std::uint32_t doubleBid(RaceId race, std::uint32_t horse, RaceId bidRace, RaceKey first) {
    return race == bidRace && wonRace(horse, first, 0) ? 1 : 0;
}

}  // namespace

bool wonRace(std::uint32_t horse, RaceKey key, std::uint32_t yearsAgo) {
    // The id test comes first so that an invalid id cannot match whatever the history returns for
    // a race without a winner.
    return isValidHorseId(horse) && resultHorseAt(key, 0, yearsAgo) == horse;
}

bool wonBothRaces(std::uint32_t horse, const RaceKey* keys, std::uint32_t yearsAgo) {
    return wonRace(horse, keys[0], yearsAgo) && wonRace(horse, keys[1], yearsAgo);
}

bool wonAllThreeRaces(std::uint32_t horse, const RaceKey* keys, std::uint32_t yearsAgo) {
    return wonBothRaces(horse, keys, yearsAgo) && wonRace(horse, keys[2], yearsAgo);
}

std::uint32_t seriesThirdBid0(RaceId race, std::uint32_t horse) {
    return seriesBid(race, horse, race_id::ColtsFinalLeg, 0, 2);
}
std::uint32_t seriesSecondBid0(RaceId race, std::uint32_t horse) {
    return seriesBid(race, horse, race_id::ColtsSecondLeg, 0, 1);
}
// MaresAutumn is not a race of series 1, so this bid asks for all three wins.
std::uint32_t seriesAfterAllThree1(RaceId race, std::uint32_t horse) {
    return seriesBid(race, horse, race_id::MaresAutumn, 1, 3);
}
std::uint32_t seriesThirdBid1(RaceId race, std::uint32_t horse) {
    return seriesBid(race, horse, race_id::FilliesFinalLeg, 1, 2);
}
std::uint32_t seriesSecondBid1(RaceId race, std::uint32_t horse) {
    return seriesBid(race, horse, race_id::FilliesSecondLeg, 1, 1);
}
std::uint32_t seriesThirdBid2(RaceId race, std::uint32_t horse) { return seriesBid(race, horse, race_id::Arc, 2, 2); }
std::uint32_t seriesSecondBid2(RaceId race, std::uint32_t horse) {
    return seriesBid(race, horse, race_id::KingGeorge, 2, 1);
}
std::uint32_t seriesThirdBid3(RaceId race, std::uint32_t horse) {
    return seriesBid(race, horse, race_id::Belmont, 3, 2);
}
std::uint32_t seriesSecondBid3(RaceId race, std::uint32_t horse) {
    return seriesBid(race, horse, race_id::Preakness, 3, 1);
}
std::uint32_t seriesThirdBid4(RaceId race, std::uint32_t horse) {
    return seriesBid(race, horse, race_id::DerbyGrandPrix, 4, 2);
}
std::uint32_t seriesSecondBid4(RaceId race, std::uint32_t horse) {
    return seriesBid(race, horse, race_id::SuperDirtDerby, 4, 1);
}
std::uint32_t doubleBid1200(RaceId race, std::uint32_t horse) {
    return doubleBid(race, horse, race_id::AutumnShield, race_key::SpringShield);
}
std::uint32_t doubleBid1263(RaceId race, std::uint32_t horse) {
    return doubleBid(race, horse, race_id::AutumnMile, race_key::SpringMile);
}
std::uint32_t doubleBid1341(RaceId race, std::uint32_t horse) {
    return doubleBid(race, horse, race_id::WinterSprint, race_key::SpringSprint);
}

std::uint32_t previousYearWins(RaceKey key, std::uint32_t horse, bool stopAtGap) {
    const std::uint32_t age = horseAge(horse);
    std::uint32_t wins = 0;
    // The age bound asks that the horse was at least 4 in the year looked at: at age 7 years 1 to
    // 3 count, at age 4 none. Wins 1 and 3 years ago then give 2, or 1 with stopAtGap.
    for (std::uint32_t yearsAgo = 1; yearsAgo <= 4 && age >= yearsAgo + 4; ++yearsAgo) {
        if (wonRace(horse, key, yearsAgo)) {
            ++wins;
        } else if (stopAtGap) {
            break;
        }
    }
    return wins;
}

void careerRunCounts(std::uint32_t horse, std::uint32_t* outStreak, std::uint32_t* outStarts) {
    std::uint32_t streak = 0;
    std::uint32_t starts = 0;
    if (isMainOrAbroadHorseId(horse)) {
        bool winning = true;
        walkCareerChain(horse, false, [&](const CareerResult& result) {
            ++starts;
            // Once false, winning stays false while the walk goes on counting starts. Places 0, 0,
            // 3, 0 from the latest race back give a streak of 2 and 4 starts.
            winning = winning && result.place == 0;
            if (winning) ++streak;
            return true;
        });
    }
    if (outStreak != nullptr) *outStreak = streak;
    if (outStarts != nullptr) *outStarts = starts;
}

std::uint32_t winStreak(std::uint32_t horse) {
    std::uint32_t streak = 0;
    careerRunCounts(horse, &streak, nullptr);
    return streak;
}

}  // namespace qv
