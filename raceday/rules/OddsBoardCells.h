// The cells of the odds board: which bet each cell of a page stands for, which cell lies under
// a point, where a cell is outlined and where its popup goes, and how its odds print. The
// board has two pages: page 1 the win odds, the place ranges and the bracket-pair triangle,
// page 0 (only with more than 8 runners) the runner-pair triangle. No screen here.
#pragma once

#include <cstdint>

#include "engine/Geometry.h"
#include "engine/Surface.h"
#include "raceday/rules/ViewCursors.h"

namespace qv {

inline constexpr std::uint32_t kPairPage = 0;
inline constexpr std::uint32_t kWinPage = 1;
inline constexpr std::uint32_t kNoOddsBoardCursor = kNoCursorValue;

// Which bets the field can take: a bracket with itself only when it holds two runners, other
// pairs when both brackets are in use; runner pairs of two runners of the field.
bool isValidBetPair(std::uint32_t g1, std::uint32_t g2, std::uint32_t runners);
bool isValidRunnerPairBet(std::uint32_t r1, std::uint32_t r2, std::uint32_t runners);

// The pair behind a cell: columns 2-5 of page 1 hold the 36 bracket pairs, columns 0-7 of
// page 0 the 120 runner pairs, the smaller first.
void bracketCellPair(std::uint32_t column, std::uint32_t row, std::uint32_t* g1, std::uint32_t* g2);
void runnerCellPair(std::uint32_t column, std::uint32_t row, std::uint32_t* r1, std::uint32_t* r2);

// The cell of a bet the field can take under (x, y) of the board, none elsewhere.
OddsBoardCursor oddsCellAt(std::uint32_t page, int x, int y, std::uint32_t runners);
// The rectangle outlined round a highlighted cell.
Rect oddsCellRect(std::uint32_t page, OddsBoardCursor cell);

// The bet a cell opens in the ticket window (kind 0 win, 1 place, 2 bracket pair, 3 runner
// pair, the two numbers 0-based).
struct OddsBet {
    std::uint32_t kind = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};
OddsBet oddsCellBet(std::uint32_t page, OddsBoardCursor cell);

// Where the popup of a bet goes, kept on the 800 x 512 screen. width is the popup's width;
// bracketRunners the number of runners in each of the cell's two brackets.
Rect oddsPopupRect(std::uint32_t page, OddsBoardCursor cell, int width, std::uint32_t bracketRunners1,
                   std::uint32_t bracketRunners2);

// Odds printed in their cell: wide for the bracket pairs ("----.-"), narrow for the others
// ("---.-") and the colour of the value.
void formatOddsText(std::uint32_t odds, bool wide, char* out, std::size_t size);
Colour oddsTextColour(std::uint32_t odds);

}  // namespace qv
