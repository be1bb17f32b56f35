/*
 * Keeps the marks of a betting card as a flat array of cells and turns them into bets. The mode
 * picks one of three layouts, and the same cell index means different things in each. A press goes
 * through toggleCell, which asks mayMarkCell for leave and then drops the marks that depended on
 * the old choice. A purchase runs sheetComplete, then withinStakeLimits, then buyTickets, whose
 * result goes to payForTickets. Quoting and buying share one walk over the bets, forEachBet, so
 * both count the same bets.
 */
#include "raceday/rules/MarkSheet.h"

#include <algorithm>

#include "MessageIds.h"
#include "PictureIds.h"
#include "platform/SjisLiteral.h"
#include "race/rules/RunnerTable.h"
#include "raceday/rules/BetPairs.h"
#include "raceday/rules/TicketSheet.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

// Where each part of a layout lies in the cell array.
struct SheetLayout {
    std::uint32_t cellCount;
    std::uint32_t typeLast;     // type cells 0 .. typeLast
    std::uint32_t numberFirst;  // numbers (or the axis) from here
    std::uint32_t amountFirst;  // eight amount cells
    std::uint32_t unitTen;      // the ×10 unit; the ×1 unit follows it and is the default
};

// Indexed by TicketSheetMode. Single: types 0-3, numbers 4-19, same-bracket 20, amounts 21-28,
// units 29-30, so 31 cells. Box: types 0-1, numbers 2-17, amounts 18-25, units 26-27. Wheel: types
// 0-1, axis 2-17, partners 18-33, all partners 34, amounts 35-42, units 43-44. The cell tables and
// the literal ranges in the methods repeat these positions, so they must change together.
constexpr SheetLayout kLayouts[3] = {
    {31, 3, 4, 21, 29},
    {28, 1, 2, 18, 26},
    {45, 1, 2, 35, 43},
};

constexpr std::uint32_t kSameBracketCell = 20;
constexpr std::uint32_t kPartnerFirst = 18;
constexpr std::uint32_t kPartnerLast = 33;
constexpr std::uint32_t kAllPartnersCell = 34;
constexpr std::uint32_t kBoxMaxNumbers = 5;
// In the order of the amount cells: stakePerBet reads entry i for cell amountFirst + i, and
// kAmountPictures must keep the same order.
constexpr std::uint32_t kAmounts[8] = {30, 20, 10, 5, 4, 3, 2, 1};

constexpr PictureId kTypePicture = pic::SheetTypeCell;
// The cells of the numbers 1-16, whose first ten also mark the amounts 1-10.
constexpr PictureId kFirstNumberPicture = pic::SheetNumberCells;
constexpr PictureId kAmountPictures[8] = {
    pic::SheetThirtyCell,        pic::SheetTwentyCell,        kFirstNumberPicture + 10 - 1, kFirstNumberPicture + 5 - 1,
    kFirstNumberPicture + 4 - 1, kFirstNumberPicture + 3 - 1, kFirstNumberPicture + 2 - 1,  kFirstNumberPicture};

// The position is the warning index the rules return: 0-3 and 10 come from mayMarkCell, 4-9 from
// sheetComplete, 11 and 12 from withinStakeLimits, and 13 is kWarningPurchaseDone. Reordering the
// list would change what those numbers say.
constexpr MessageNumber kWarningMessages[14] = {
    msg::TicketPickBetTypeFirst, msg::TicketPickNumberFirst, msg::TicketPickAnchorFirst,   msg::TicketPickPartnerFirst,
    msg::TicketNoBetType,        msg::TicketNumbersMissing,  msg::TicketNoAnchor,          msg::TicketNoPartner,
    msg::TicketNoAmount,         msg::TicketNoUnit,          msg::TicketBoxTooManyNumbers, msg::TicketOverRaceLimit,
    msg::TicketNotEnoughMoney,   msg::TicketsBought};

// The array sizes must equal the cellCount of the matching entry in kLayouts.
struct CellTables {
    std::array<MarkCell, 31> single{};
    std::array<MarkCell, 28> box{};
    std::array<MarkCell, 45> wheel{};
};

// Numbers 1-8 on the upper row, 9-16 below it.
void placeNumbers(MarkCell* cells, int x0, int y0) {
    for (int n = 0; n < 16; ++n) {
        cells[n] = {static_cast<std::int16_t>(x0 + 16 * (n % 8)), static_cast<std::int16_t>(y0 + (n < 8 ? 0 : 32)),
                    kFirstNumberPicture + n};
    }
}

// The amounts (30, 20, 10, 5 above; 4, 3, 2, 1 below) and the two units, the same in every layout.
void placeAmountsAndUnits(MarkCell* cells) {
    for (int i = 0; i < 8; ++i) {
        cells[i] = {static_cast<std::int16_t>(312 + 16 * (i % 4)), static_cast<std::int16_t>(i < 4 ? 80 : 112),
                    kAmountPictures[i]};
    }
    cells[8] = {384, 112, kTypePicture};
    cells[9] = {400, 112, kTypePicture};
}

CellTables makeCellTables() {
    CellTables t;
    for (int i = 0; i < 4; ++i) t.single[i] = {static_cast<std::int16_t>(16 + 24 * i), 112, kTypePicture};
    placeNumbers(&t.single[4], 128, 80);
    t.single[kSameBracketCell] = {272, 80, kTypePicture};
    placeAmountsAndUnits(&t.single[21]);

    t.box[0] = {32, 112, kTypePicture};
    t.box[1] = {88, 112, kTypePicture};
    placeNumbers(&t.box[2], 160, 80);
    placeAmountsAndUnits(&t.box[18]);

    t.wheel[0] = {32, 120, kTypePicture};
    t.wheel[1] = {88, 120, kTypePicture};
    placeNumbers(&t.wheel[2], 160, 80);
    placeNumbers(&t.wheel[kPartnerFirst], 160, 152);
    t.wheel[kAllPartnersCell] = {312, 184, kTypePicture};
    placeAmountsAndUnits(&t.wheel[35]);
    return t;
}

// Built on the first call and kept for the rest of the program, so the pointers markCells hands
// out stay valid.
const CellTables& cellTables() {
    static const CellTables tables = makeCellTables();
    return tables;
}

// A mode past the wheel falls back to the single layout, as setMode and markCells do too.
const SheetLayout& layoutOf(TicketSheetMode mode) {
    return kLayouts[mode > kSheetWheel ? 0u : static_cast<std::uint32_t>(mode)];
}

}  // namespace

SheetField currentSheetField() {
    SheetField f;
    f.runners = std::min(raceRunnerCount(), kMaxRunners);
    for (std::uint32_t i = 0; i < f.runners; ++i) {
        const std::uint32_t bracket = runnerGate(i);
        // A gate outside the eight brackets is left out of the counts, since it would index past
        // the array.
        if (bracket < 8) ++f.bracketRunners[bracket];
    }
    // The brackets are filled in order, so the last runner's bracket is the last one in use.
    f.bracketsInUse = f.runners == 0 ? 0 : std::min<std::uint32_t>(runnerGate(f.runners - 1) + 1, 8);
    return f;
}

SheetField standardSheetField(std::uint32_t runners) {
    SheetField f;
    f.runners = std::min(runners, kMaxRunners);
    f.bracketsInUse = std::min<std::uint32_t>(f.runners, 8);
    for (std::uint32_t b = 0; b < f.bracketsInUse; ++b) f.bracketRunners[b] = 1;
    // The last 16 - n to 7 brackets take a second runner. With 12 runners the loop starts at
    // bracket 4, so brackets 0-3 hold one and 4-7 hold two: 4 + 8 = 12.
    for (std::uint32_t b = 16 - f.runners; f.runners > 8 && b < 8; ++b) f.bracketRunners[b] = 2;
    return f;
}

MarkCellTable markCells(TicketSheetMode mode) {
    const CellTables& t = cellTables();
    if (mode == kSheetBox) return {t.box.data(), static_cast<std::uint32_t>(t.box.size())};
    if (mode == kSheetWheel) return {t.wheel.data(), static_cast<std::uint32_t>(t.wheel.size())};
    return {t.single.data(), static_cast<std::uint32_t>(t.single.size())};
}

MessageNumber sheetWarningMessage(std::uint32_t warning) {
    return warning < 14 ? kWarningMessages[warning] : kNoMessage;
}

void MarkSheet::setMode(TicketSheetMode mode) {
    mode_ = mode > kSheetWheel ? kSheetSingle : mode;
    clear();
}

// Goes single, box, wheel and back to single; the marks are lost on the way because setMode clears
// the card.
void MarkSheet::nextMode() { setMode(static_cast<TicketSheetMode>((mode_ + 1) % 3)); }

void MarkSheet::clear() {
    marks_.fill(0);
    marks_[layoutOf(mode_).unitTen + 1] = 1;
}

std::uint32_t MarkSheet::cellAtPoint(int x, int y) const {
    const MarkCellTable table = markCells(mode_);
    for (std::uint32_t i = 0; i < table.count; ++i) {
        const MarkCell& c = table.cells[i];
        // Cells stand 16 apart in a number row but are 8 wide, so a point in the gap between two
        // numbers hits nothing.
        if (x >= c.x && x < c.x + 8 && y >= c.y && y < c.y + 24) return i;
    }
    return kNoSheetCell;
}

// Both ends are included. Marks are stored as 0 or 1, which is why their sum is the count.
std::uint32_t MarkSheet::countMarked(std::uint32_t first, std::uint32_t last) const {
    std::uint32_t n = 0;
    for (std::uint32_t c = first; c <= last && c < kSheetCells; ++c) n += marks_[c];
    return n;
}

std::uint32_t MarkSheet::firstMarked(std::uint32_t first, std::uint32_t last) const {
    for (std::uint32_t c = first; c <= last && c < kSheetCells; ++c) {
        if (marks_[c] != 0) return c;
    }
    return kNoSheetCell;
}

bool MarkSheet::typeMarked() const { return countMarked(0, layoutOf(mode_).typeLast) != 0; }

// With no type marked the result is 0, the same as 単勝, so code that must tell the two apart asks
// typeMarked first.
std::uint32_t MarkSheet::markedBetType() const {
    const std::uint32_t cell = firstMarked(0, layoutOf(mode_).typeLast);
    if (cell == kNoSheetCell) return 0;
    // The box and the wheel offer the two pair bets only.
    return mode_ == kSheetSingle ? cell : kBetBracketPair + cell;
}

// Reads the cell numbers of the single layout, so it has meaning in that mode only. A pair is
// complete with two numbers, or with one bracket and the same-bracket cell, which counts as the
// second number.
bool MarkSheet::numbersComplete() const {
    const std::uint32_t type = markedBetType();
    if (type == kBetWin || type == kBetPlace) return countMarked(4, 19) >= 1;
    return countMarked(4, kSameBracketCell) >= 2;
}

// Decides without changing the card. The checks follow the order in which a card is filled: type,
// numbers, then amount and unit. A small result is an index into kWarningMessages; a mark that
// cannot apply to this field is refused silently.
std::uint32_t MarkSheet::mayMarkCell(std::uint32_t cell, const SheetField& field) const {
    const SheetLayout& lay = layoutOf(mode_);
    if (cell >= lay.cellCount) return kSilentRefusal;
    // 馬連 needs more than eight runners.
    if (cell <= lay.typeLast) return cell == lay.typeLast && !field.isLarge() ? kSilentRefusal : kNoSheetWarning;
    if (!typeMarked()) return 0;
    const bool brackets = markedBetType() == kBetBracketPair;
    // Numbers stand for brackets in 枠連 and for runners otherwise, so the same cell can be open for
    // one type and closed for another. With 12 runners, number 10 is open for 馬連 but not for 枠連.
    const std::uint32_t limit = brackets ? field.bracketsInUse : field.runners;
    const bool amountOrUnit = cell >= lay.amountFirst;

    if (mode_ == kSheetSingle) {
        if (amountOrUnit) return numbersComplete() ? kNoSheetWarning : 1;
        // A full set of numbers takes no further one; a number has to be unmarked before another
        // can replace it.
        if (numbersComplete()) return kSilentRefusal;
        if (!brackets) return cell - 4 < field.runners ? kNoSheetWarning : kSilentRefusal;
        if (cell == kSameBracketCell) {
            if (!field.isLarge()) return kSilentRefusal;
            // The same-bracket cell may be marked before any number. When a number is already
            // there, its bracket must hold two runners, as a pair within one bracket needs two
            // horses.
            const std::uint32_t first = firstMarked(4, 19);
            return first == kNoSheetCell || field.bracketRunners[first - 4] == 2 ? kNoSheetWarning : kSilentRefusal;
        }
        const std::uint32_t b = cell - 4;
        const bool sameOk = marks_[kSameBracketCell] == 0 || field.bracketRunners[b] == 2;
        return b < field.bracketsInUse && sameOk ? kNoSheetWarning : kSilentRefusal;
    }

    if (mode_ == kSheetBox) {
        if (amountOrUnit) return countMarked(2, 17) >= 2 ? kNoSheetWarning : 1;
        // Checked before the range of the number, so a sixth press gives the warning even on a
        // number beyond the field.
        if (countMarked(2, 17) >= kBoxMaxNumbers) return 10;
        return cell - 2 < limit ? kNoSheetWarning : kSilentRefusal;
    }

    const std::uint32_t axis = firstMarked(2, 17);
    if (amountOrUnit) {
        if (axis == kNoSheetCell) return 2;
        return countMarked(kPartnerFirst, kAllPartnersCell) != 0 ? kNoSheetWarning : 3;
    }
    // Accepted as soon as a type is marked, even before an axis: it names no number that could
    // clash with the axis.
    if (cell == kAllPartnersCell) return kNoSheetWarning;
    const bool isAxis = cell < kPartnerFirst;
    const std::uint32_t value = isAxis ? cell - 2 : cell - kPartnerFirst;
    if (value >= limit) return kSilentRefusal;
    // A second axis is refused rather than moved; the first must be unmarked, which also drops the
    // partners chosen for it.
    if (isAxis) return axis == kNoSheetCell ? kNoSheetWarning : kSilentRefusal;
    if (axis == kNoSheetCell) return 2;
    const std::uint32_t axisValue = axis - 2;
    if (value != axisValue) return kNoSheetWarning;
    // An axis can be its own partner only as a bracket holding two runners; a runner cannot be
    // paired with itself.
    return brackets && field.bracketRunners[axisValue] == 2 ? kNoSheetWarning : kSilentRefusal;
}

// Removes the marks whose meaning rests on this cell and tells whether there were any. A type
// takes numbers, amounts and units with it, because the limits on numbers differ by type. A wheel
// axis takes partners 18-33 but leaves the all-partners cell. For other cells from stays above to,
// so the loop does not run.
bool MarkSheet::clearDependants(std::uint32_t cell) {
    const SheetLayout& lay = layoutOf(mode_);
    std::uint32_t from = kSheetCells;
    std::uint32_t to = 0;
    if (cell <= lay.typeLast) {
        from = lay.numberFirst;
        to = kSheetCells - 1;
    } else if (mode_ == kSheetWheel && cell >= 2 && cell <= 17) {
        from = kPartnerFirst;
        to = kPartnerLast;
    }
    bool cleared = false;
    for (std::uint32_t c = from; c <= to; ++c) {
        cleared = cleared || marks_[c] != 0;
        marks_[c] = 0;
    }
    // The sweep above took the units as well, so the default ×1 is put back as clear does.
    if (cell <= lay.typeLast) marks_[lay.unitTen + 1] = 1;
    return cleared;
}

// Unmarking asks no leave, so a card can become incomplete again, for example with an amount but
// too few numbers; sheetComplete catches that at purchase. A refused press changes nothing.
std::uint32_t MarkSheet::toggleCell(std::uint32_t cell, const SheetField& field, bool* repaintAll) {
    bool repaint = false;
    std::uint32_t result = kNoSheetWarning;
    const SheetLayout& lay = layoutOf(mode_);
    if (isMarked(cell)) {
        repaint = clearDependants(cell);
        marks_[cell] = 0;
    } else {
        result = mayMarkCell(cell, field);
        if (result == kNoSheetWarning) {
            repaint = clearDependants(cell);
            // The types, and the two units, are each one radio group.
            const bool isType = cell <= lay.typeLast;
            const bool isUnit = cell == lay.unitTen || cell == lay.unitTen + 1;
            // Amount cells stay out of this on purpose: several may be marked together and
            // stakePerBet adds them up.
            if (isType || isUnit) {
                const std::uint32_t first = isType ? 0 : lay.unitTen;
                const std::uint32_t last = isType ? lay.typeLast : lay.unitTen + 1;
                for (std::uint32_t c = first; c <= last; ++c) {
                    repaint = repaint || (c != cell && marks_[c] != 0);
                    if (c != cell) marks_[c] = 0;
                }
            }
            marks_[cell] = 1;
        }
    }
    if (repaintAll != nullptr) *repaintAll = repaint;
    return result;
}

// Writes the marks directly, without asking mayMarkCell, so the caller must pass numbers that suit
// the field. An unknown type leaves a fresh card. No amount is marked, so sheetComplete answers 8
// until the player picks one.
void MarkSheet::preset(std::uint32_t betType, std::uint32_t first, std::uint32_t second) {
    setMode(kSheetSingle);
    if (betType > kBetRunnerPair) return;
    marks_[betType] = 1;
    if (first < 16) marks_[4 + first] = 1;
    // A bracket paired with itself cannot be two marks on one cell. Bracket 4 with bracket 4
    // becomes cells 8 and 20, which forEachBet reads back as the pair 4, 4.
    if (betType == kBetBracketPair && first == second) marks_[kSameBracketCell] = 1;
    else if (betType >= kBetBracketPair && second < 16) marks_[4 + second] = 1;
}

// Marks on 30, 5 and 2 give 37, and 370 with the ×10 unit. With neither unit marked the sum counts
// as ×1, though sheetComplete refuses such a card.
std::uint32_t MarkSheet::stakePerBet() const {
    const SheetLayout& lay = layoutOf(mode_);
    std::uint32_t s = 0;
    for (std::uint32_t i = 0; i < 8; ++i) {
        if (marks_[lay.amountFirst + i] != 0) s += kAmounts[i];
    }
    return marks_[lay.unitTen] != 0 ? s * 10 : s;
}

// Walks the bets of the card: counts them, and adds each to the TicketSheet when asked.
std::uint32_t MarkSheet::forEachBet(const SheetField& field, bool add) const {
    const std::uint32_t s = stakePerBet();
    const std::uint32_t type = markedBetType();
    const bool brackets = type == kBetBracketPair;
    std::uint32_t bets = 0;
    const auto pair = [&](std::uint32_t a, std::uint32_t b) {
        ++bets;
        if (!add) return;
        if (brackets) addBracketPairStake(bracketPairIndex(a, b), s);
        else addRunnerPairStake(runnerPairIndex(a, b), s);
    };

    if (mode_ == kSheetSingle) {
        std::uint32_t numbers[2] = {0, 0};
        std::uint32_t n = 0;
        for (std::uint32_t c = 4; c <= kSameBracketCell && n < 2; ++c) {
            if (marks_[c] == 0) continue;
            // The same-bracket cell lies after the numbers, so numbers[0] is already filled when
            // it repeats that bracket.
            numbers[n] = c == kSameBracketCell ? numbers[0] : c - 4;
            ++n;
        }
        if (!add) return 1;
        if (type == kBetWin) addWinStake(numbers[0], s);
        else if (type == kBetPlace) addPlaceStake(numbers[0], s);
        else pair(numbers[0], numbers[1]);
        return 1;
    }

    if (mode_ == kSheetBox) {
        std::uint32_t numbers[kBoxMaxNumbers] = {};
        std::uint32_t n = 0;
        for (std::uint32_t c = 2; c <= 17 && n < kBoxMaxNumbers; ++c) {
            if (marks_[c] != 0) numbers[n++] = c - 2;
        }
        // Each pair is taken once, lower number first: 3 numbers make 3 bets, and the full 5 make
        // 10.
        for (std::uint32_t i = 0; i < n; ++i) {
            for (std::uint32_t j = i + 1; j < n; ++j) pair(numbers[i], numbers[j]);
        }
        return bets;
    }

    const std::uint32_t axisCell = firstMarked(2, 17);
    if (axisCell == kNoSheetCell) return 0;
    const std::uint32_t axis = axisCell - 2;
    const std::uint32_t limit = brackets ? field.bracketsInUse : field.runners;
    const bool all = marks_[kAllPartnersCell] != 0;
    for (std::uint32_t p = 0; p < 16; ++p) {
        // The all-partners mark overrides the single partner marks and stops at the field's limit.
        const bool partner = all ? p < limit : marks_[kPartnerFirst + p] != 0;
        if (!partner) continue;
        // All partners includes the axis itself, so it is skipped here unless its bracket holds
        // two runners. With 12 runners in the standard draw, 馬連 gives 11 bets; 枠連 gives 8 from
        // bracket 5 but 7 from bracket 0.
        if (p != axis) pair(p, axis);
        else if (brackets && field.bracketRunners[axis] == 2) pair(p, axis);
    }
    return bets;
}

std::uint32_t MarkSheet::purchaseTotal(const SheetField& field) const { return stakePerBet() * forEachBet(field, false); }

// Tests run in the order the card is filled, so the player is told the earliest gap first. The
// unit can be missing because pressing a marked unit unmarks it.
std::uint32_t MarkSheet::sheetComplete() const {
    const SheetLayout& lay = layoutOf(mode_);
    if (!typeMarked()) return 4;
    if (mode_ == kSheetBox && countMarked(2, 17) < 2) return 5;
    if (mode_ == kSheetWheel && countMarked(2, 17) == 0) return 6;
    if (mode_ == kSheetWheel && countMarked(kPartnerFirst, kAllPartnersCell) == 0) return 7;
    if (mode_ == kSheetSingle && !numbersComplete()) return 5;
    if (countMarked(lay.amountFirst, lay.amountFirst + 7) == 0) return 8;
    if (countMarked(lay.unitTen, lay.unitTen + 1) == 0) return 9;
    return kNoSheetWarning;
}

// Must run before buyTickets, since stakes already on the TicketSheet count towards the limit and
// this card would be counted twice. A total equal to the limit or to the money passes; the limit
// is tested first.
std::uint32_t MarkSheet::withinStakeLimits(const SheetField& field, std::uint32_t stakeLimit,
                                           std::uint32_t money) const {
    const std::uint32_t t = purchaseTotal(field);
    if (stakeLimit < t + stakeTotal()) return kWarningOverStakeLimit;
    return money >= t ? kNoSheetWarning : 12;
}

const char* MarkSheet::betName() const {
    static const char* const kNames[6] = {"単勝"_sj.c_str(), "複勝"_sj.c_str(), "枠連"_sj.c_str(),
                                          "馬連"_sj.c_str(), "ボックス"_sj.c_str(), "ながし"_sj.c_str()};
    // Box and wheel are named by layout alone, so the name does not tell 枠連 from 馬連.
    if (mode_ == kSheetBox) return kNames[4];
    if (mode_ == kSheetWheel) return kNames[5];
    return kNames[markedBetType()];
}

// Adds the bets without checking the card, the limit or the money, and takes no money itself. The
// marks remain, so a second call would add the same bets again.
std::uint32_t MarkSheet::buyTickets(const SheetField& field) const {
    return stakePerBet() * forEachBet(field, true);
}

void payForTickets(std::uint32_t total) {
    const std::uint32_t money = playerMoney();
    // The subtraction is unsigned and would wrap to a huge sum if the total were larger than the
    // money.
    setPlayerMoney(money > total ? money - total : 0);
}

}  // namespace qv
