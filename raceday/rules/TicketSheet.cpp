/*
 * Keeps the player's stakes for one race in a single flat array, divided into a section per bet
 * type. The adders and readers go through shared helpers that turn type and index into a cell, and
 * counts and totals are summed afresh from the cells, so nothing can fall out of step. The sheet
 * lives as long as the program and is emptied only by clearTicketSheet.
 */
#include "raceday/rules/TicketSheet.h"

#include <array>

#include "raceday/rules/BetPairs.h"

namespace qv {

namespace {

struct Section {
    std::uint32_t first;
    std::uint32_t count;
};
// Indexed by BetType, so the rows must follow its order. The sections lie end to end: the bracket
// pairs fill 32 to 67, and the runner pairs have the 120 cells from 68 to 187.
constexpr Section kSections[4] = {{0, 16}, {16, 16}, {32, kBracketPairSlots}, {68, kRunnerPairSlots}};

std::array<std::uint16_t, 188>& stakes() {
    static std::array<std::uint16_t, 188> sheet{};
    return sheet;
}

void addStake(BetType type, std::uint32_t i, std::uint32_t amount) {
    // An index past its section is ignored; otherwise it would land in the next bet type's cells.
    if (i >= kSections[type].count) return;
    std::uint16_t& s = stakes()[kSections[type].first + i];
    // A cell has 16 bits, so the stakes added to one bet must stay below 65536 together.
    s = static_cast<std::uint16_t>(s + amount);
}
std::uint32_t stakeOf(BetType type, std::uint32_t i) {
    return i < kSections[type].count ? stakes()[kSections[type].first + i] : 0;
}
// Counts cells with money on them, so two stakes on the same runner are one bet.
std::uint32_t countOf(BetType type) {
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < kSections[type].count; ++i) n += stakeOf(type, i) != 0 ? 1 : 0;
    return n;
}
std::uint32_t totalOf(BetType type) {
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < kSections[type].count; ++i) n += stakeOf(type, i);
    return n;
}

}  // namespace

void clearTicketSheet() { stakes().fill(0); }
void addWinStake(std::uint32_t runner, std::uint32_t amount) { addStake(kBetWin, runner, amount); }
void addPlaceStake(std::uint32_t runner, std::uint32_t amount) { addStake(kBetPlace, runner, amount); }
void addBracketPairStake(std::uint32_t pair, std::uint32_t amount) { addStake(kBetBracketPair, pair, amount); }
void addRunnerPairStake(std::uint32_t pair, std::uint32_t amount) { addStake(kBetRunnerPair, pair, amount); }
std::uint32_t winStake(std::uint32_t runner) { return stakeOf(kBetWin, runner); }
std::uint32_t placeStake(std::uint32_t runner) { return stakeOf(kBetPlace, runner); }
std::uint32_t bracketPairStake(std::uint32_t pair) { return stakeOf(kBetBracketPair, pair); }
std::uint32_t runnerPairStake(std::uint32_t pair) { return stakeOf(kBetRunnerPair, pair); }

std::uint32_t winBetCount() { return countOf(kBetWin); }
std::uint32_t placeBetCount() { return countOf(kBetPlace); }
std::uint32_t bracketPairBetCount() { return countOf(kBetBracketPair); }
std::uint32_t runnerPairBetCount() { return countOf(kBetRunnerPair); }
std::uint32_t betCount() { return winBetCount() + placeBetCount() + bracketPairBetCount() + runnerPairBetCount(); }
std::uint32_t winStakeTotal() { return totalOf(kBetWin); }
std::uint32_t placeStakeTotal() { return totalOf(kBetPlace); }
std::uint32_t bracketPairStakeTotal() { return totalOf(kBetBracketPair); }
std::uint32_t runnerPairStakeTotal() { return totalOf(kBetRunnerPair); }
std::uint32_t stakeTotal() { return winStakeTotal() + placeStakeTotal() + bracketPairStakeTotal() + runnerPairStakeTotal(); }

// Numbers the bets from 0 in section order, skipping empty cells. With stakes on win 3, win 7 and
// place 2, n = 2 finds place 2. Keep n below betCount(): past the end it returns 0 and writes no
// output. For win and place bets second is left untouched.
std::uint32_t nthBet(std::uint32_t n, std::uint32_t* first, std::uint32_t* second, std::uint32_t* stake) {
    for (std::uint32_t type = kBetWin; type <= kBetRunnerPair; ++type) {
        const auto bet = static_cast<BetType>(type);
        for (std::uint32_t i = 0; i < kSections[type].count; ++i) {
            const std::uint32_t s = stakeOf(bet, i);
            if (s == 0) continue;
            if (n-- != 0) continue;
            *stake = s;
            if (bet == kBetBracketPair) bracketPairOfIndex(i, first, second);
            else if (bet == kBetRunnerPair) runnerPairOfIndex(i, first, second);
            else *first = i;
            return type;
        }
    }
    return 0;
}

}  // namespace qv
