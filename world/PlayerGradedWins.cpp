/*
 * Counts the player's graded-race wins and finds the graded races still unwon. The win table is
 * indexed by a race's priority rank, so a question about a grade or region becomes a walk over one
 * or more bands of ranks. findPriorityRank leads from a race to its counter, and racePriorityEntry
 * leads from an unwon rank back to the race. The counters themselves lie in the player's record.
 */
#include "world/PlayerRecord.h"

#include "programme/world/RaceKey.h"
#include "programme/world/RacePriorities.h"

namespace qv {

namespace {

// Sums and searches over bands of the graded-race win table.
struct RankBand {
    // The band includes first and stops before end: {0, 20} covers ranks 0-19, and the next band
    // can start at 20 without overlap.
    std::uint32_t first;
    std::uint32_t end;
};

std::uint32_t sumWins(RankBand band) {
    std::uint32_t sum = 0;
    for (std::uint32_t r = band.first; r < band.end; ++r) sum += raceWinsAtRank(r);
    return sum;
}

std::uint32_t collectUnwon(RankBand band, std::uint16_t* list) {
    std::uint32_t count = 0;
    for (std::uint32_t r = band.first; r < band.end; ++r) {
        if (raceWinsAtRank(r) != 0) continue;
        // Races are listed in rank order. With a null list only the count is returned; otherwise
        // the list needs room for the whole band, 120 entries for the overseas G1 races.
        if (list != nullptr) list[count] = static_cast<std::uint16_t>(racePriorityEntry(r).number());
        ++count;
    }
    return count;
}

template <std::size_t N>
RaceId lastUnwon(const RankBand (&bands)[N], std::uint32_t* allWon) {
    if (allWon != nullptr) *allWon = 0;
    RaceId found = kNoRace;
    bool any = false;
    for (const RankBand& band : bands) {
        for (std::uint32_t r = band.first; r < band.end; ++r) {
            if (raceWinsAtRank(r) != 0) continue;
            // Exactly one unwon race may be left. With ranks 3 and 7 unwon, rank 3 is remembered
            // and rank 7 ends the search with kNoRace.
            if (any) return kNoRace;
            any = true;
            found = racePriorityEntry(r);
        }
    }
    // kNoRace is returned both when nothing is left and when several races are; allWon tells the
    // two apart.
    if (!any && allWon != nullptr) *allWon = 1;
    return found;
}

constexpr RankBand kCentralG1{0, 20};
constexpr RankBand kOverseasG1{20, 140};
constexpr RankBand kLocalG1{140, 145};
constexpr RankBand kAllG1{0, 145};
// The three grades join at 145 and 353, and the overseas and local bands are slices of them. The
// bounds rest on the order of the priority list, so reordering that list means changing them too.
constexpr RankBand kAllG2{145, 353};
constexpr RankBand kAllG3{353, 622};
constexpr RankBand kOverseasG2{178, 344};
constexpr RankBand kOverseasG3{417, 602};
constexpr RankBand kLocalG2{344, 353};
constexpr RankBand kLocalG3{602, 622};

}  // namespace

std::uint32_t playerWinsInRace(RaceId race) { return raceWinsAtRank(findPriorityRank(race)); }
std::uint32_t addPlayerWinInRace(RaceId race) { return addRaceWinAtRank(findPriorityRank(race)); }
std::uint32_t playerG1Wins() { return sumWins(kAllG1); }
std::uint32_t playerG2Wins() { return sumWins(kAllG2); }
std::uint32_t playerG3Wins() { return sumWins(kAllG3); }
std::uint32_t playerGradedWins() { return sumWins({0, kGradedRaceRanks}); }
std::uint32_t playerOverseasG1Wins() { return sumWins(kOverseasG1); }
std::uint32_t playerOverseasG2Wins() { return sumWins(kOverseasG2); }
std::uint32_t playerOverseasG3Wins() { return sumWins(kOverseasG3); }
std::uint32_t unwonCentralG1Races(std::uint16_t* list) { return collectUnwon(kCentralG1, list); }
std::uint32_t unwonOverseasG1Races(std::uint16_t* list) { return collectUnwon(kOverseasG1, list); }
std::uint32_t unwonLocalG1Races(std::uint16_t* list) { return collectUnwon(kLocalG1, list); }

RaceId lastUnwonCentralG1(std::uint32_t* allWon) {
    const RankBand bands[] = {kCentralG1};
    return lastUnwon(bands, allWon);
}
RaceId lastUnwonOverseasG1(std::uint32_t* allWon) {
    const RankBand bands[] = {kOverseasG1};
    return lastUnwon(bands, allWon);
}
RaceId lastUnwonLocalGraded(std::uint32_t* allWon) {
    // The local races lie in three separate bands, and the search carries its result across them:
    // one unwon G1 and one unwon G3 together give kNoRace.
    const RankBand bands[] = {kLocalG1, kLocalG2, kLocalG3};
    return lastUnwon(bands, allWon);
}
RaceId lastUnwonGradedRace(std::uint32_t* allWon) {
    const RankBand bands[] = {{0, kGradedRaceRanks}};
    return lastUnwon(bands, allWon);
}

}  // namespace qv
