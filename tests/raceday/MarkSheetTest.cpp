// The betting card: which marks it takes, what a card costs and which bets it buys.
#include <gtest/gtest.h>

#include <initializer_list>

#include "MessageIds.h"
#include "raceday/rules/BetPairs.h"
#include "raceday/rules/MarkSheet.h"
#include "raceday/rules/TicketSheet.h"

namespace qv::test {
namespace {

// Single-layout cells.
constexpr std::uint32_t kWin = 0, kBracket = 2, kPair = 3;
// The single layout runs through types from 0, the sixteen numbers at 4 to 19, the same-bracket
// cell at 20, eight amounts at 21 to 28 and the two units. The box and wheel layouts number their
// cells differently, so these constants hold for kSheetSingle alone.
constexpr std::uint32_t kSame = 20, kTimesTen = 29, kTimesOne = 30;
// number(1) is cell 4 and number(16) is cell 19, the one before kSame.
std::uint32_t number(std::uint32_t n) { return 4 + n - 1; }  // runner or bracket n (1-based)
// Amount cells of the single layout by their worth.
std::uint32_t amount(std::uint32_t worth) {
    // The amounts stand from large to small, so amount(30) is cell 21, amount(5) is 24 and
    // amount(1) is 28. A worth without a cell gives 99, beyond the last single cell.
    const std::uint32_t worths[8] = {30, 20, 10, 5, 4, 3, 2, 1};
    for (std::uint32_t i = 0; i < 8; ++i) {
        if (worths[i] == worth) return 21 + i;
    }
    return 99;
}

// Marks the cells in order; each must be taken.
void markAll(MarkSheet& sheet, const SheetField& field, std::initializer_list<std::uint32_t> cells) {
    // The order of the list counts, since a number needs its type and an amount its number. A cell
    // that is marked already would be taken off by the toggle and fail the second check, so the ×1
    // unit cannot be listed on a fresh card. A failure ends this helper, not the calling test.
    for (std::uint32_t c : cells) {
        ASSERT_EQ(sheet.toggleCell(c, field), kNoSheetWarning) << "cell " << c;
        ASSERT_TRUE(sheet.isMarked(c)) << "cell " << c;
    }
}

// One sheet goes through all three modes, so each change of mode must leave the unit marked and
// nothing else. The unit is found through the cell count of the layout, as its number differs from
// mode to mode.
TEST(MarkSheetTest, TheCardStartsWithTheUnitOfOne) {
    MarkSheet sheet;
    for (TicketSheetMode mode : {kSheetSingle, kSheetBox, kSheetWheel}) {
        sheet.setMode(mode);
        const MarkCellTable table = markCells(mode);
        std::uint32_t marked = 0;
        for (std::uint32_t c = 0; c < kSheetCells; ++c) marked += sheet.isMarked(c) ? 1 : 0;
        EXPECT_EQ(marked, 1u);
        EXPECT_TRUE(sheet.isMarked(table.count - 1)) << "the ×1 unit is the last cell of mode " << mode;
    }
}

// The same point can mean another cell in another mode, so the mode is set before each look-up.
// Borders are part of the cases: in the single layout y 135 still hits a cell and y 136 misses, x
// 16 hits and x 8 misses.
TEST(MarkSheetTest, CellsAreFoundByTheirPlace) {
    MarkSheet sheet;
    const struct {
        TicketSheetMode mode;
        int x, y;
        std::uint32_t cell;
    } cases[] = {
        {kSheetSingle, 16, 112, 0},       {kSheetSingle, 95, 135, 3},  {kSheetSingle, 128, 80, number(1)},
        {kSheetSingle, 240, 112, number(16)}, {kSheetSingle, 272, 90, kSame}, {kSheetSingle, 400, 112, kTimesOne},
        {kSheetSingle, 8, 112, kNoSheetCell}, {kSheetSingle, 16, 136, kNoSheetCell},
        {kSheetBox, 88, 112, 1},          {kSheetBox, 160, 80, 2},     {kSheetWheel, 160, 152, 18},
        {kSheetWheel, 312, 184, 34},      {kSheetWheel, 384, 112, 43},
    };
    for (const auto& c : cases) {
        sheet.setMode(c.mode);
        EXPECT_EQ(sheet.cellAtPoint(c.x, c.y), c.cell) << c.x << "," << c.y;
    }
}

// The result tells which step is missing: 0 the type, 1 the number, 2 the wheel's axis, 3 its
// partner, and 10 means the box is full at five numbers. A wheel has its axis numbers from cell 2
// and its partners from cell 18, so axis cell 4 and partner cell 18 + 2 are both number 3.
TEST(MarkSheetTest, MarksNeedWhatComesBeforeThem) {
    // Twelve runners in eight brackets leave brackets 1 to 4 with one runner and give 5 to 8 two.
    // That is why bracket 5 may be its own partner and bracket 3 may not.
    const SheetField field = standardSheetField(12);
    const struct {
        TicketSheetMode mode;
        std::initializer_list<std::uint32_t> before;
        std::uint32_t cell;
        std::uint32_t result;
    } cases[] = {
        {kSheetSingle, {}, number(1), 0},                        // a number before the type
        {kSheetSingle, {}, amount(5), 0},
        {kSheetSingle, {kWin}, amount(5), 1},                    // an amount before the number
        {kSheetSingle, {kWin, number(2)}, number(3), kSilentRefusal},  // the win is complete
        {kSheetSingle, {kWin}, number(13), kSilentRefusal},      // beyond the 12 runners
        {kSheetSingle, {kPair, number(1)}, amount(5), 1},
        {kSheetBox, {1, 2, 3, 4, 5, 6}, 7, 10},                  // a sixth box number
        {kSheetBox, {1, 2}, 18, 1},                              // an amount before two numbers
        {kSheetWheel, {1}, 18, 2},                               // a partner before the axis
        {kSheetWheel, {1}, 35, 2},
        {kSheetWheel, {1, 4}, 35, 3},                            // an amount before a partner
        {kSheetWheel, {1, 4}, 5, kSilentRefusal},                // a second axis
        {kSheetWheel, {1, 4}, 18 + 2, kSilentRefusal},           // the axis as its own partner
        {kSheetWheel, {0, 6}, 18 + 4, kNoSheetWarning},          // bracket 5 holds two runners
        {kSheetWheel, {0, 4}, 18 + 2, kSilentRefusal},           // bracket 3 holds one
    };
    for (const auto& c : cases) {
        // A new sheet for each case, because marks left from the case before would meet the very
        // conditions under test.
        MarkSheet sheet;
        sheet.setMode(c.mode);
        markAll(sheet, field, c.before);
        EXPECT_EQ(sheet.toggleCell(c.cell, field), c.result) << "mode " << c.mode << " cell " << c.cell;
    }
}

// The limit lies between 8 and 9 runners. The refused try and the accepted one use the same sheet,
// so a refusal must leave the type open to be marked afterwards.
TEST(MarkSheetTest, RunnerPairsNeedALargeField) {
    for (TicketSheetMode mode : {kSheetSingle, kSheetBox, kSheetWheel}) {
        MarkSheet sheet;
        sheet.setMode(mode);
        const std::uint32_t pairCell = mode == kSheetSingle ? kPair : 1;
        EXPECT_EQ(sheet.toggleCell(pairCell, standardSheetField(8)), kSilentRefusal);
        EXPECT_EQ(sheet.toggleCell(pairCell, standardSheetField(9)), kNoSheetWarning);
    }
}

// Second runners fill the brackets from the back: with 9 runners bracket 8 alone has two, with 16
// every bracket has, with 8 none has.
TEST(MarkSheetTest, SameBracketNeedsABracketOfTwo) {
    const struct {
        std::uint32_t runners, bracket;
        bool allowed;
    } cases[] = {{16, 1, true}, {9, 1, false}, {9, 8, true}, {8, 8, false}};
    for (const auto& c : cases) {
        MarkSheet sheet;
        const SheetField field = standardSheetField(c.runners);
        markAll(sheet, field, {kBracket, number(c.bracket)});
        EXPECT_EQ(sheet.toggleCell(kSame, field) == kNoSheetWarning, c.allowed)
            << c.runners << " runners, bracket " << c.bracket;
    }
}

// Choosing another type clears number, amount and unit, and the card returns to ×1 by itself. A
// caller that redraws just the clicked cell would show stale marks, which is what repaint reports.
TEST(MarkSheetTest, ANewTypeStartsTheCardAfresh) {
    MarkSheet sheet;
    const SheetField field = standardSheetField(12);
    markAll(sheet, field, {kWin, number(3), amount(10), kTimesTen});
    EXPECT_FALSE(sheet.isMarked(kTimesOne)) << "the units are one group";
    bool repaint = false;
    EXPECT_EQ(sheet.toggleCell(kBracket, field, &repaint), kNoSheetWarning);
    EXPECT_TRUE(repaint);
    EXPECT_FALSE(sheet.isMarked(kWin));
    EXPECT_FALSE(sheet.isMarked(number(3)));
    EXPECT_FALSE(sheet.isMarked(amount(10)));
    EXPECT_FALSE(sheet.isMarked(kTimesTen));
    EXPECT_TRUE(sheet.isMarked(kTimesOne));

    // Cell 1 is the runner pair, 4 the axis on runner 3, and 18 and 19 the partners 1 and 2.
    // Toggling the marked axis removes it, and partners cannot stand without one.
    sheet.setMode(kSheetWheel);
    markAll(sheet, field, {1, 4, 18, 19});
    sheet.toggleCell(4, field);
    EXPECT_FALSE(sheet.isMarked(18)) << "taking the axis away takes its partners";
    EXPECT_FALSE(sheet.isMarked(19));
}

// The stake is the sum of the amounts times the unit: (30 + 5 + 1) * 10 = 360. The total
// multiplies it by the number of bets: a box of four makes 4 * 3 / 2 = 6 pairs, at 2 each 12. A
// wheel over all partners makes 11 runner pairs, or 7 bracket pairs, or 8 when the axis bracket
// holds two runners.
TEST(MarkSheetTest, StakeAndCostOfACard) {
    const SheetField field = standardSheetField(12);
    const struct {
        TicketSheetMode mode;
        std::initializer_list<std::uint32_t> cells;
        std::uint32_t stake, total;
    } cases[] = {
        {kSheetSingle, {kWin, number(1), amount(30), amount(5), amount(1), kTimesTen}, 360, 360},
        {kSheetBox, {1, 2, 3, 4, 5, 24}, 2, 12},              // 馬連 box of 4: 6 pairs
        {kSheetBox, {0, 2, 3, 24}, 2, 2},
        {kSheetWheel, {1, 4, 34, 42}, 1, 11},                // 馬連 axis 3, all partners of 12
        {kSheetWheel, {0, 4, 34, 42}, 1, 7},                 // 枠連 axis bracket 3 (one runner)
        {kSheetWheel, {0, 6, 34, 42}, 1, 8},                 // 枠連 axis bracket 5 (two): 5-5 too
    };
    for (const auto& c : cases) {
        MarkSheet sheet;
        sheet.setMode(c.mode);
        markAll(sheet, field, c.cells);
        EXPECT_EQ(sheet.stakePerBet(), c.stake);
        EXPECT_EQ(sheet.purchaseTotal(field), c.total);
        EXPECT_EQ(sheet.sheetComplete(), kNoSheetWarning);
        // The ticket sheet lives outside the card and adds up what is bought, so without clearing
        // it the stakes of earlier cases would count in stakeTotal.
        clearTicketSheet();
        EXPECT_EQ(sheet.buyTickets(field), c.total);
        EXPECT_EQ(stakeTotal(), c.total) << "what is bought is what it costs";
    }
    clearTicketSheet();
}

// The stake functions count brackets and runners from 0, the cells from 1: bracket 8 is index 7,
// and runner 3, the axis below, is index 2.
TEST(MarkSheetTest, BoughtBetsLandOnTheirPairs) {
    const SheetField field = standardSheetField(12);
    MarkSheet sheet;
    markAll(sheet, field, {kBracket, number(8), kSame, amount(2)});
    clearTicketSheet();
    sheet.buyTickets(field);
    EXPECT_EQ(bracketPairStake(bracketPairIndex(7, 7)), 2u) << "the same-bracket cell repeats the first number";
    // The bracket bet stays on the ticket sheet while the wheel is bought. The count at the end is
    // still 2, since it takes in runner pairs alone.
    sheet.setMode(kSheetWheel);
    markAll(sheet, field, {1, 2 + 2, 18 + 0, 18 + 11, 42});
    sheet.buyTickets(field);
    EXPECT_EQ(runnerPairStake(runnerPairIndex(0, 2)), 1u);
    EXPECT_EQ(runnerPairStake(runnerPairIndex(11, 2)), 1u);
    EXPECT_EQ(runnerPairBetCount(), 2u);
    clearTicketSheet();
}

// The warnings follow the order in which a card is filled: 4 type, 5 number, 6 axis, 7 partner, 8
// amount, 9 unit. A pair or a box with one number still gets 5, as it needs a second.
TEST(MarkSheetTest, APurchaseIsRefusedUntilTheCardIsComplete) {
    const SheetField field = standardSheetField(12);
    const struct {
        TicketSheetMode mode;
        std::initializer_list<std::uint32_t> cells;
        std::uint32_t warning;
    } cases[] = {
        {kSheetSingle, {}, 4},
        {kSheetSingle, {kPair, number(1)}, 5},
        {kSheetBox, {0, 2}, 5},
        {kSheetWheel, {0}, 6},
        {kSheetWheel, {0, 2}, 7},
        {kSheetSingle, {kWin, number(1)}, 8},
        {kSheetSingle, {kWin, number(1), amount(1), kTimesOne}, 9},  // the ×1 unit taken away
    };
    for (const auto& c : cases) {
        MarkSheet sheet;
        sheet.setMode(c.mode);
        // Toggled directly and not through markAll: the last case takes off the ×1 unit that a new
        // card starts with, and markAll would fail on a cell that ends unmarked.
        for (std::uint32_t cell : c.cells) sheet.toggleCell(cell, field);
        EXPECT_EQ(sheet.sheetComplete(), c.warning);
    }
}

// The card costs 3 and the sheet already holds a place bet of 8, together 11. A limit of 10
// refuses it and a limit of 11 lets it through, so reaching the limit exactly is allowed. With
// money of 2 the card passes the limit and fails on the money, with warning 12.
TEST(MarkSheetTest, TheLimitCoversTheWholeRace) {
    const SheetField field = standardSheetField(12);
    MarkSheet sheet;
    markAll(sheet, field, {kWin, number(1), amount(3)});
    clearTicketSheet();
    addPlaceStake(2, 8);
    EXPECT_EQ(sheet.withinStakeLimits(field, 10, 1000), kWarningOverStakeLimit);
    EXPECT_EQ(sheetWarningMessage(kWarningOverStakeLimit), msg::TicketOverRaceLimit);
    EXPECT_EQ(sheet.withinStakeLimits(field, 11, 1000), kNoSheetWarning);
    EXPECT_EQ(sheet.withinStakeLimits(field, 11, 2), 12u) << "the money comes second";
    clearTicketSheet();
}

// A bet from the odds board comes with numbers counted from 0, so 4 and 4 mark number 5 and the
// same-bracket cell. The preset switches the wheel card to the single layout.
TEST(MarkSheetTest, OddsPresetMarksOneBet) {
    MarkSheet sheet;
    sheet.setMode(kSheetWheel);
    sheet.preset(kBetBracketPair, 4, 4);
    EXPECT_EQ(sheet.mode(), kSheetSingle);
    EXPECT_TRUE(sheet.isMarked(kBracket));
    EXPECT_TRUE(sheet.isMarked(number(5)));
    EXPECT_TRUE(sheet.isMarked(kSame));
    // The second preset replaces the first: the same-bracket mark has to be gone, or the card
    // would hold parts of two bets.
    sheet.preset(kBetRunnerPair, 0, 9);
    EXPECT_TRUE(sheet.isMarked(number(1)));
    EXPECT_TRUE(sheet.isMarked(number(10)));
    EXPECT_FALSE(sheet.isMarked(kSame));
}

}  // namespace
}  // namespace qv::test
