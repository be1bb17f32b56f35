// The odds board's cells: every bet has one cell, the pointer finds only bets the field can
// take, the outline and the popup sit where they belong, and the odds print in their width.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "raceday/rules/OddsBoardCells.h"

namespace qv::test {
namespace {

// The centre keeps clear of the borders, so a look-up there does not depend on which cell owns an
// edge.
Point cellCentreOf(const Rect& r) { return Point{r.x + r.w / 2, r.y + r.h / 2}; }

// Every cell of a page that the pointer finds over the whole board, with 16 runners.
std::set<std::pair<std::uint32_t, std::uint32_t>> cellsFound(std::uint32_t page) {
    // Probes a grid of 103 by 200 points. The step of 4 is smaller than the 16-pixel row pitch of
    // the board, so no row is jumped over; the many hits in one cell fall together in the set.
    std::set<std::pair<std::uint32_t, std::uint32_t>> found;
    for (int y = 100; y < 512; y += 4) {
        for (int x = 0; x < 800; x += 4) {
            const OddsBoardCursor c = oddsCellAt(page, x, y, 16);
            if (!c.isNone()) found.insert({c.column, c.row});
        }
    }
    return found;
}

// Goes both ways between cells and screen: each cell found by the pointer must be found again at
// the centre of its own outline. Since no pair may turn up twice, the right number of pairs at the
// end means that none is missing either.
TEST(OddsBoardCells, EveryPairOfAFullFieldHasOneCellThatItsOutlineFindsAgain) {
    std::set<std::pair<std::uint32_t, std::uint32_t>> brackets, runners;
    for (const auto& [column, row] : cellsFound(kWinPage)) {
        OddsBoardCursor cell;
        cell.set(column, row);
        const Point p = cellCentreOf(oddsCellRect(kWinPage, cell));
        EXPECT_EQ(oddsCellAt(kWinPage, p.x, p.y, 16), cell) << "column " << column << " row " << row;
        // Columns 0 and 1 of the win page are the win and place odds of single runners, so they
        // stand for no bracket pair.
        if (column < 2) continue;
        std::uint32_t g1 = 0, g2 = 0;
        bracketCellPair(column, row, &g1, &g2);
        EXPECT_LE(g1, g2);
        EXPECT_TRUE(brackets.insert({g1, g2}).second) << "bracket pair " << g1 << "-" << g2 << " twice";
    }
    // Eight brackets give 8 * 7 / 2 = 28 mixed pairs plus 8 with themselves. The full field
    // matters here: with 16 runners every bracket holds two and can be paired with itself.
    EXPECT_EQ(brackets.size(), 36u);
    for (const auto& [column, row] : cellsFound(kPairPage)) {
        OddsBoardCursor cell;
        cell.set(column, row);
        const Point p = cellCentreOf(oddsCellRect(kPairPage, cell));
        EXPECT_EQ(oddsCellAt(kPairPage, p.x, p.y, 16), cell) << "column " << column << " row " << row;
        std::uint32_t r1 = 0, r2 = 0;
        runnerCellPair(column, row, &r1, &r2);
        EXPECT_LT(r1, r2);
        EXPECT_TRUE(runners.insert({r1, r2}).second) << "runner pair " << r1 << "-" << r2 << " twice";
    }
    // 16 * 15 / 2 = 120; a runner has no pair with itself, hence the strict comparison above.
    EXPECT_EQ(runners.size(), 120u);
}

// The same spot is a cell or not depending on the field. Win rows start at y 192 and are 16 high,
// so 192 + 16 * 7 is runner 8 and the next row is already empty in a field of 8. A bracket pairs
// with itself when it has two runners: with 9 runners that is bracket 8, with 10 also bracket 7. A
// field of 6 leaves brackets 7 and 8 empty, so 6 with 7 is no bet.
TEST(OddsBoardCells, OnlyBetsTheFieldCanTakeAreCells) {
    struct Case {
        const char* what;
        std::uint32_t page;
        int x, y;
        std::uint32_t runners;
        bool cell;
    };
    const Case cases[] = {
        {"win of runner 8 in a field of 8", kWinPage, 60, 192 + 16 * 7, 8, true},
        {"win row beyond a field of 8", kWinPage, 60, 192 + 16 * 8, 8, false},
        {"place row beyond a field of 8", kWinPage, 200, 192 + 16 * 8, 8, false},
        {"bracket 1 with itself, one runner in it", kWinPage, 330, 228, 8, false},
        {"bracket 1 with bracket 8 in a field of 8", kWinPage, 330, 228 + 16 * 7, 8, true},
        {"bracket 8 with itself in a field of 9", kWinPage, 330, 420, 9, true},
        {"bracket 7 with itself in a field of 9", kWinPage, 440, 404, 9, false},
        {"bracket 7 with itself in a field of 10", kWinPage, 440, 404, 10, true},
        {"bracket 6 with bracket 7 in a field of 6", kWinPage, 550, 388 + 16, 6, false},
        {"runners 1 and 16 in a field of 16", kPairPage, 60, 168 + 16 * 14, 16, true},
        {"runners 1 and 16 in a field of 15", kPairPage, 60, 168 + 16 * 14, 15, false},
        {"runners 15 and 16 (column 1, lower part)", kPairPage, 150, 444, 16, true},
        {"between the columns", kPairPage, 100, 200, 16, false},
        {"the header", kWinPage, 300, 60, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(!oddsCellAt(c.page, c.x, c.y, c.runners).isNone(), c.cell);
    }
}

// A cell leads to a bet of kind 1 for place, 2 for a bracket pair and 3 for a runner pair. The
// same column and row mean different bets on the two pages, so the page must go along with the
// cursor.
TEST(OddsBoardCells, CellsOpenTheirBetAndClampStrayValues) {
    OddsBoardCursor cell;
    cell.set(2, 8);
    const OddsBet same = oddsCellBet(kWinPage, cell);
    EXPECT_EQ(same.kind, 2u);
    EXPECT_EQ(same.first, 7u) << "the last cell of the first column is bracket 8 with itself";
    EXPECT_EQ(same.second, 7u);
    cell.set(1, 4);
    EXPECT_EQ(oddsCellBet(kWinPage, cell).kind, 1u) << "the place column";
    EXPECT_EQ(oddsCellBet(kWinPage, cell).first, 4u);
    // On the pair page the lower part of column 1 holds runners 15 and 16, which come back counted
    // from 0 as 14 and 15.
    cell.set(1, 15);
    const OddsBet pair = oddsCellBet(kPairPage, cell);
    EXPECT_EQ(pair.kind, 3u);
    EXPECT_EQ(pair.first, 14u);
    EXPECT_EQ(pair.second, 15u);
    // A stray value turns into 0, which is a real cell, and not into none. Callers that want no
    // cell have to pass kNoOddsBoardCursor, which gets through the bounds unchanged.
    cell.set(9, 16);
    EXPECT_EQ(cell.column, 0u) << "a column above 7 is stored as 0";
    EXPECT_EQ(cell.row, 0u) << "a row above 15 is stored as 0";
    cell.set(kNoOddsBoardCursor, kNoOddsBoardCursor);
    EXPECT_TRUE(cell.isNone());
}

// A popup normally opens 16 pixels below the top of its row: win row 3 starts at 192 + 48 = 240
// and its popup at 256. Where it would pass the bottom it is moved up to end at 512, as in 400 +
// 112 and 448 + 64.
TEST(OddsBoardCells, PopupsStayOnTheScreen) {
    struct Case {
        const char* what;
        std::uint32_t page;
        std::uint32_t column, row;
        int width;
        std::uint32_t runners1, runners2;
        Rect expected;
    };
    // A popup flipped to the left keeps its right edge whatever its width: in column 5 both 496 +
    // 160 and 536 + 120 make 656. The height follows the runners, 64 for two single brackets and
    // 112 for two brackets of two.
    const Case cases[] = {
        {"win beside its cell", kWinPage, 0, 3, 120, 1, 1, {96, 256, 120, 32}},
        {"place beside its cell", kWinPage, 1, 15, 120, 1, 1, {256, 448, 120, 32}},
        {"two single brackets", kWinPage, 2, 1, 120, 1, 1, {368, 256, 120, 64}},
        {"brackets of two runners flip left at the right edge", kWinPage, 5, 1, 160, 2, 2, {496, 256, 160, 112}},
        {"a bracket with itself takes two lines", kWinPage, 5, 0, 120, 2, 2, {536, 240, 120, 64}},
        {"brackets of two runners move up at the bottom", kWinPage, 5, 8, 120, 2, 2, {536, 400, 120, 112}},
        {"runner pair beside its cell", kPairPage, 0, 0, 200, 1, 1, {96, 184, 200, 64}},
        {"runner pair flips left at the right edge", kPairPage, 7, 0, 200, 1, 1, {472, 184, 200, 64}},
        {"runner pair moves up at the bottom", kPairPage, 1, 15, 200, 1, 1, {184, 448, 200, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OddsBoardCursor cell;
        cell.set(c.column, c.row);
        EXPECT_EQ(oddsPopupRect(c.page, cell, c.width, c.runners1, c.runners2), c.expected);
    }
}

// Odds are stored times ten, and 0 stands for no odds and prints dashes. The narrow text is 5
// characters wide and the wide one 6, padded on the left.
TEST(OddsBoardCells, OddsPrintInTheirWidthAndColour) {
    struct Case {
        std::uint32_t odds;
        const char* narrow;
        const char* wide;
        Colour colour;
    };
    // The cases sit on both sides of the steps. The colour changes at 10.0 (100) and again at
    // 100.0 (1000), where the text also drops its decimal. The tenth is cut off and not rounded:
    // 99999 prints as 9999.
    const Case cases[] = {
        {0, "---.-", "----.-", 0x7FFF},     {12, "  1.2", "   1.2", 0x0300},  {99, "  9.9", "   9.9", 0x0300},
        {100, " 10.0", "  10.0", 0x77A0},   {999, " 99.9", "  99.9", 0x77A0}, {1000, "  100", "   100", 0x02DF},
        {99999, " 9999", "  9999", 0x02DF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.odds);
        char text[16];
        formatOddsText(c.odds, false, text, sizeof text);
        EXPECT_EQ(std::string(text), c.narrow);
        formatOddsText(c.odds, true, text, sizeof text);
        EXPECT_EQ(std::string(text), c.wide);
        EXPECT_EQ(oddsTextColour(c.odds), c.colour);
    }
}

}  // namespace
// The views' cursors keep their values in their bounds: out of them a value is stored as 0,
// none stays none; the base stores nothing, and a reset sets both values to none.
TEST(ViewCursors, EachViewsCursorKeepsItsBounds) {
    // One input goes into both cursors, and each has its own expected pair, because the same value
    // can be inside one cursor's bounds and outside the other's.
    struct Case {
        const char* what;
        std::uint32_t column, row;
        std::uint32_t cardColumn, cardRow, boardColumn, boardRow;
    };
    // The card takes columns 0 to 15 and rows 0 and 1, the board columns 0 to 7 and rows 0 to 15.
    // Column and row are judged separately: 15 and 1 on the board lose the column and keep the
    // row.
    const Case cases[] = {
        {"in both bounds", 1, 1, 1, 1, 1, 1},
        {"16 columns", 16, 0, 0, 0, 0, 0},
        {"the last of each", 15, 1, 15, 1, 0, 1},
        {"the board's last", 7, 15, 7, 0, 7, 15},
        {"none", kNoCursorValue, kNoCursorValue, kNoCursorValue, kNoCursorValue, kNoCursorValue, kNoCursorValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HorseCardCursor card;
        card.set(c.column, c.row);
        EXPECT_EQ(card.column, c.cardColumn);
        EXPECT_EQ(card.row, c.cardRow);
        OddsBoardCursor board;
        board.set(c.column, c.row);
        EXPECT_EQ(board.column, c.boardColumn);
        EXPECT_EQ(board.row, c.boardRow);
    }
    // The base cursor still reads 0 after set(3, 4), and even the reset does not bring it to none.
    // Code that needs to store a position must therefore use one of the derived cursors.
    ViewCursor plain;
    plain.set(3, 4);
    EXPECT_EQ(plain.column, 0u) << "the base's setters store nothing";
    resetViewCursor(plain);
    EXPECT_FALSE(plain.isNone());
    // A new cursor points at column 0, row 0, which counts as a cell. A view that should start
    // with nothing chosen has to reset its cursor first.
    HorseCardCursor card;
    EXPECT_FALSE(card.isNone()) << "0 at construction";
    resetViewCursor(card);
    EXPECT_TRUE(card.isNone());
    EXPECT_EQ(card.row, kNoCursorValue);
}

}  // namespace qv::test
