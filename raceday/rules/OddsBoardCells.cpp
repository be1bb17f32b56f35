/*
 * Maps the odds board both ways: a point to a cell, and a cell to its outline, its bet and its
 * popup. oddsCellAt finds column and row by plain geometry, turns them into a pair and drops cells
 * whose bet the field cannot take. The triangles of pairs are folded, with the long columns on top
 * and the short ones filling the space below. The sum of column and row tells the two parts apart,
 * so hit tests, pair functions and rectangles must agree on that split.
 */
#include "raceday/rules/OddsBoardCells.h"

#include <algorithm>
#include <cstdio>

namespace qv {

namespace {

bool inRect(int x, int y, int rx, int ry, int rw, int rh) { return x >= rx && x < rx + rw && y >= ry && y < ry + rh; }

// The column and row of page 1 under (x, y), before the field is asked.
bool winPageCellAt(int x, int y, std::uint32_t* column, std::uint32_t* row) {
    if (inRect(x, y, 56, 192, 40, 256) || inRect(x, y, 160, 192, 96, 256)) {
        *column = x < 160 ? 0 : 1;
        *row = static_cast<std::uint32_t>((y - 192) / 16);
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        const int x0 = 320 + 112 * i;
        if (inRect(x, y, x0, 224, 48, 128 - 16 * i)) {
            *column = static_cast<std::uint32_t>(i + 2);
            *row = static_cast<std::uint32_t>((y - 224) / 16);
            return true;
        }
        // The lower block of column i + 2 holds rows 8 - i to 8. At i = 3 it starts at y 368,
        // where (368 + 64 - 432) / 16 - 4 + 9 gives row 5; column 5 plus row 5 is 10, the smallest
        // sum bracketCellPair takes as the lower part.
        if (inRect(x, y, x0, 416 - 16 * i, 48, 16 * i + 16)) {
            *column = static_cast<std::uint32_t>(i + 2);
            *row = static_cast<std::uint32_t>((y + 16 * (i + 1) - 432) / 16 - (i + 1) + 9);
            return true;
        }
    }
    return false;
}

bool pairPageCellAt(int x, int y, std::uint32_t* column, std::uint32_t* row) {
    for (int i = 0; i < 8; ++i) {
        const int x0 = 56 + 88 * i;
        if (inRect(x, y, x0, 168, 40, 240 - 16 * i)) {
            *column = static_cast<std::uint32_t>(i);
            *row = static_cast<std::uint32_t>((y - 168) / 16);
            return true;
        }
        // At i = 0 this block has no height, so column 0 has only its 15 upper rows. At i = 1 it
        // starts at y 440 and gives row 15, which runnerCellPair turns into runners 14 and 15.
        if (inRect(x, y, x0, 456 - 16 * i, 40, 16 * i)) {
            *column = static_cast<std::uint32_t>(i);
            *row = static_cast<std::uint32_t>((y + 16 * (i + 1) - 472) / 16 - (i + 1) + 17);
            return true;
        }
    }
    return false;
}

}  // namespace

bool isValidBetPair(std::uint32_t g1, std::uint32_t g2, std::uint32_t runners) {
    if (g1 > 7 || g2 > 7) return false;
    // Zero-based bracket g holds two runners once the field reaches 16 - g: with 10 runners,
    // brackets 6 and 7 pass and 5 does not.
    if (g1 == g2) return runners + g1 >= 16;
    return std::max(g1, g2) < runners;
}

bool isValidRunnerPairBet(std::uint32_t r1, std::uint32_t r2, std::uint32_t runners) {
    return r1 != r2 && r1 < runners && r2 < runners;
}

void bracketCellPair(std::uint32_t column, std::uint32_t row, std::uint32_t* g1, std::uint32_t* g2) {
    // The column must be at least 2, as the subtraction is unsigned. Column 4 row 3 gives brackets
    // 2 and 5; column 4 row 7 sums to 11 and gives 5 and 6.
    if (row + column < 10) {
        *g1 = column - 2;
        *g2 = column - 2 + row;
    } else {
        *g1 = 9 - column;
        *g2 = row - 1;
    }
}

void runnerCellPair(std::uint32_t column, std::uint32_t row, std::uint32_t* r1, std::uint32_t* r2) {
    // Column 2 row 3 gives runners 2 and 6; column 2 row 14, in the lower block, gives 13 and 14.
    if (row + column < 15) {
        *r1 = column;
        *r2 = column + row + 1;
    } else {
        *r1 = 15 - column;
        *r2 = row;
    }
}

OddsBoardCursor oddsCellAt(std::uint32_t page, int x, int y, std::uint32_t runners) {
    // Starts as no cell, so each early return below reports a miss.
    OddsBoardCursor cell = noneCursor<OddsBoardCursor>();
    std::uint32_t column = 0, row = 0;
    if (page == kWinPage) {
        if (!winPageCellAt(x, y, &column, &row)) return cell;
        if (column < 2) {
            if (row >= runners) return cell;
        } else {
            std::uint32_t g1 = 0, g2 = 0;
            bracketCellPair(column, row, &g1, &g2);
            if (!isValidBetPair(g1, g2, runners)) return cell;
        }
    } else {
        if (!pairPageCellAt(x, y, &column, &row)) return cell;
        std::uint32_t r1 = 0, r2 = 0;
        runnerCellPair(column, row, &r1, &r2);
        if (!isValidRunnerPairBet(r1, r2, runners)) return cell;
    }
    cell.set(column, row);
    return cell;
}

Rect oddsCellRect(std::uint32_t page, OddsBoardCursor cell) {
    const int a = cell.column;
    const int b = cell.row;
    if (page != kWinPage) return Rect{56 + 88 * a, a + b > 14 ? 16 * b + 200 : 16 * b + 168, 40, 16};
    if (a == 0) return Rect{56, 16 * b + 192, 40, 16};
    if (a == 1) return Rect{160, 16 * b + 192, 96, 16};
    return Rect{96 + 112 * a, a + b >= 10 ? 16 * b + 288 : 16 * b + 224, 48, 16};
}

OddsBet oddsCellBet(std::uint32_t page, OddsBoardCursor cell) {
    OddsBet bet;
    if (page != kWinPage) {
        bet.kind = 3;
        runnerCellPair(cell.column, cell.row, &bet.first, &bet.second);
    } else if (cell.column < 2) {
        bet.kind = cell.column;
        bet.first = cell.row;
    } else {
        bet.kind = 2;
        bracketCellPair(cell.column, cell.row, &bet.first, &bet.second);
    }
    return bet;
}

Rect oddsPopupRect(std::uint32_t page, OddsBoardCursor cell, int width, std::uint32_t bracketRunners1,
                   std::uint32_t bracketRunners2) {
    const int a = cell.column;
    const int b = cell.row;
    Rect r{0, 0, width, 64};
    if (page != kWinPage) {
        r.x = 96 + 88 * a;
        r.y = a + b > 14 ? 16 * b + 216 : 16 * b + 184;
        // Flips the popup to the cell's left side. In column 7 with width 100, x is 712 and would
        // end at 812, so it becomes 572 and ends at 672, the cell's left edge.
        if (r.x + width > 800) r.x = r.x - width - 40;
        if (r.y + 64 > 512) r.y = 448;
        return r;
    }
    if (a < 2) {
        r.x = a == 0 ? 96 : 256;
        // The last row, 15, gives y 448 and a bottom edge of 480, so no vertical limit is needed
        // here.
        r.y = 16 * b + 208;
        r.h = 32;
        return r;
    }
    std::uint32_t g1 = 0, g2 = 0;
    bracketCellPair(cell.column, cell.row, &g1, &g2);
    // A bracket of two paired with itself, or two brackets of one runner each, makes a single
    // runner pair and takes the low popup.
    r.h = g1 == g2 || (bracketRunners1 == 1 && bracketRunners2 == 1) ? 64 : 112;
    r.x = 144 + 112 * a;
    r.y = a + b >= 10 ? 16 * b + 304 : 16 * b + 240;
    if (r.x + width > 800) r.x = r.x - width - 48;
    if (r.y + r.h > 512) r.y = 512 - r.h;
    return r;
}

void formatOddsText(std::uint32_t odds, bool wide, char* out, std::size_t size) {
    // Each form keeps its length, 6 characters wide or 5 narrow, so columns line up. Odds are
    // tenths: 35 prints narrow as "  3.5", and from 1000 the decimal is dropped.
    if (odds == 0)
        std::snprintf(out, size, "%s", wide ? "----.-" : "---.-");
    else if (odds < 1000)
        std::snprintf(out, size, wide ? "%4u.%u" : "%3u.%u", odds / 10, odds % 10);
    else
        std::snprintf(out, size, wide ? "%6u" : "%5u", odds / 10);
}

Colour oddsTextColour(std::uint32_t odds) {
    if (odds == 0) return kWhite;
    if (odds < 100) return 0x0300;
    if (odds < 1000) return 0x77A0;
    return 0x02DF;
}

}  // namespace qv
