// The betting card of the ticket window: three layouts (a single bet, a box of numbers, an
// axis with partners), the rules that allow or refuse each mark, the stake per bet and how a
// complete card becomes bets on the TicketSheet. No screen here: the ticket window draws the
// cells and shows the warnings this returns.
#pragma once

#include <array>
#include <cstdint>

#include "engine/NumberedId.h"

namespace qv {

enum TicketSheetMode : std::uint32_t { kSheetSingle = 0, kSheetBox = 1, kSheetWheel = 2 };

inline constexpr std::uint32_t kSheetCells = 45;
inline constexpr std::uint32_t kNoSheetCell = 0xFFFF;
// No warning: the mark or the purchase may go on.
inline constexpr std::uint32_t kNoSheetWarning = 0xFFFF;
// A refusal that shows nothing.
inline constexpr std::uint32_t kSilentRefusal = 0xFFFE;
// Warning indexes that callers name.
inline constexpr std::uint32_t kWarningOverStakeLimit = 11;
inline constexpr std::uint32_t kWarningPurchaseDone = 13;

// What the card needs of the field of the race: how many runners, how many brackets are used
// and how many runners each bracket holds.
struct SheetField {
    std::uint32_t runners = 0;
    std::uint32_t bracketsInUse = 0;
    std::array<std::uint8_t, 8> bracketRunners{};
    bool isLarge() const { return runners > 8; }
};

// The field of the race being run (the programme runner table's brackets).
SheetField currentSheetField();
// A field drawn the standard way: with n runners the last n - 8 brackets hold two.
SheetField standardSheetField(std::uint32_t runners);

// One cell of a layout: its place and the picture of its unmarked look (hit box 8 by 24).
struct MarkCell {
    std::int16_t x, y;
    PictureId picture;
};

struct MarkCellTable {
    const MarkCell* cells;
    std::uint32_t count;
};
MarkCellTable markCells(TicketSheetMode mode);

// The message of a warning index.
MessageNumber sheetWarningMessage(std::uint32_t warning);

class MarkSheet {
public:
    MarkSheet() { clear(); }

    TicketSheetMode mode() const { return mode_; }
    // Switches the layout; the card starts afresh.
    void setMode(TicketSheetMode mode);
    void nextMode();
    // Every mark cleared, then the layout's ×1 unit marked.
    void clear();
    bool isMarked(std::uint32_t cell) const { return cell < kSheetCells && marks_[cell] != 0; }

    // The cell under a point of the window, kNoSheetCell when none.
    std::uint32_t cellAtPoint(int x, int y) const;
    // Unmarks a marked cell or marks an unmarked one the rules allow. Returns the warning to
    // show (kNoSheetWarning when none, kSilentRefusal when refused without a word); sets
    // repaintAll when marks other than the cell itself changed.
    std::uint32_t toggleCell(std::uint32_t cell, const SheetField& field, bool* repaintAll = nullptr);
    std::uint32_t mayMarkCell(std::uint32_t cell, const SheetField& field) const;
    // The card of a single bet, as chosen on the odds board (numbers 0-based).
    void preset(std::uint32_t betType, std::uint32_t first, std::uint32_t second);

    // The bet type marked (0 単勝 ... 3 馬連; in the box and wheel layouts 2 or 3), 0 when none.
    std::uint32_t markedBetType() const;
    bool typeMarked() const;
    // Units of 10,000 yen per bet.
    std::uint32_t stakePerBet() const;
    // What the card would cost, counted without buying.
    std::uint32_t purchaseTotal(const SheetField& field) const;
    // The first refusal of a purchase (warnings 4-9), kNoSheetWarning when complete.
    std::uint32_t sheetComplete() const;
    // Warning 11 or 12, or kNoSheetWarning: the race's limit covers everything bought for it.
    std::uint32_t withinStakeLimits(const SheetField& field, std::uint32_t stakeLimit, std::uint32_t money) const;
    // The bet name of the purchase question (CP932).
    const char* betName() const;
    // Adds the bets to the TicketSheet; returns the total stake to pay.
    std::uint32_t buyTickets(const SheetField& field) const;

private:
    std::uint32_t forEachBet(const SheetField& field, bool add) const;
    bool clearDependants(std::uint32_t cell);
    std::uint32_t countMarked(std::uint32_t first, std::uint32_t last) const;
    std::uint32_t firstMarked(std::uint32_t first, std::uint32_t last) const;
    bool numbersComplete() const;

    TicketSheetMode mode_ = kSheetSingle;
    std::array<std::uint8_t, kSheetCells> marks_{};
};

// The player pays a purchase: the money less the total, never below 0.
void payForTickets(std::uint32_t total);

}  // namespace qv
