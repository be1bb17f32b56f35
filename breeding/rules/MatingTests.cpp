/*
 * Answers the yes-or-no and how-much questions behind a mating from the world's records and three
 * working tables held in this unit. The tables must be filled before they are read:
 * cacheSirePedigree before maxInbreedingCached, rankBloodLinesByStallions before the rank and
 * rarity tests, and recountSireBookings before the booking tests. The inbreeding tests all end in
 * one scan of a 30-entry pedigree table, built either directly from the two parents or by
 * interleaving two ready rows.
 */
#include "breeding/rules/MatingTests.h"

#include <algorithm>
#include <numeric>

#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv {

namespace {

// The working tables of the mating operation that runs.
std::array<MatePedigreeRow, kSireCount> gSireRows{};
// Bookings by stallion id; the count stops at 255 instead of wrapping to 0.
std::array<std::uint8_t, kSireCount> gBookings{};
// Rank by line, 0 for the line with the most stallions; it holds the region ranked last.
std::array<std::uint16_t, 63> gLineRank{};
std::uint32_t gPresentLines = 0;

MatePedigreeRow rowOf(std::uint32_t own, std::uint32_t sire, std::uint32_t dam) {
    MatePedigreeRow row{};
    row[0] = static_cast<std::uint16_t>(isAncestorLink(own) ? own : kUnknownAncestor);
    buildPedigreeTable(sire, dam, row.data() + 1, 3);
    return row;
}

// Rebuilds the foal's table without another pedigree walk. Rows hold generations of 1, 2, 4 and 8
// entries starting at 0, 1, 3 and 7; taking each from the sire and then the mare gives the foal's
// generations of 2, 4, 8 and 16, 30 entries in all.
PedigreeTable foalTable(const MatePedigreeRow& sire, const MatePedigreeRow& mare) {
    PedigreeTable table{};
    std::uint32_t at = 0;
    std::uint32_t from = 0;
    for (std::uint32_t k = 0; k < 4; ++k) {
        const std::uint32_t n = 1u << k;
        for (std::uint32_t i = 0; i < n; ++i) table[at++] = sire[from + i];
        for (std::uint32_t i = 0; i < n; ++i) table[at++] = mare[from + i];
        from += n;
    }
    return table;
}

std::uint32_t scan(const PedigreeTable& table, std::uint32_t* ancestor) {
    std::uint32_t best = 0;
    std::uint32_t who = kUnknownAncestor;
    for (std::uint32_t p = 0; p < kPedigreeEntries; ++p) {
        const std::uint32_t v = inbreedingPercent(table, table[p], p % 2);
        // Only a strictly higher share replaces the best, so the first of equal ancestors is kept,
        // and a result of 0 leaves the unknown ancestor.
        if (v > best) {
            best = v;
            who = table[p];
        }
    }
    if (ancestor != nullptr) *ancestor = who;
    return best;
}

std::uint32_t lineBias(std::uint32_t line) { return bloodLineSpeedStaminaBias(line); }

}  // namespace

MatePedigreeRow marePedigreeRow(std::uint32_t mare) {
    return rowOf(mareAncestor(mare), mareSireAncestor(mare), mareDamAncestor(mare));
}

MatePedigreeRow sirePedigreeRow(std::uint32_t sire) {
    return rowOf(sireAncestor(sire), sireSireAncestor(sire), sireDamAncestor(sire));
}

void cacheSirePedigree(std::uint32_t sire) {
    if (isValidSireId(sire)) gSireRows[sire] = sirePedigreeRow(sire);
}

std::uint32_t maxInbreedingOfRows(const MatePedigreeRow& sire, const MatePedigreeRow& mare) {
    return scan(foalTable(sire, mare), nullptr);
}

std::uint32_t maxInbreeding(std::uint32_t mare, std::uint32_t sire) {
    std::uint32_t unused = 0;
    return maxInbreedingAncestor(mare, sire, unused);
}

std::uint32_t maxInbreedingAncestor(std::uint32_t mare, std::uint32_t sire, std::uint32_t& ancestor) {
    PedigreeTable table{};
    buildPedigreeTable(sireAncestor(sire), mareAncestor(mare), table);
    return scan(table, &ancestor);
}

// The stallion's row must have been cached in this operation; an old or never filled row is not
// detected, only an invalid id is.
std::uint32_t maxInbreedingCached(const MatePedigreeRow& mare, std::uint32_t sire) {
    if (!isValidSireId(sire)) return 0;
    return maxInbreedingOfRows(gSireRows[sire], mare);
}

int greatGrandparentDiversityOf(const std::uint16_t* table) {
    std::array<bool, 64> roots{};
    std::array<bool, 64> lines{};
    std::uint32_t r = 0;
    std::uint32_t n = 0;
    // The foal's parents fill positions 0-1 and the grandparents 2-5, so the eight
    // great-grandparents are 6-13. Line and root numbers above 63 are clamped to 63, so all such
    // lines count together as one.
    for (std::uint32_t p = 6; p < 14; ++p) {
        const std::uint32_t l = std::min<std::uint32_t>(ancestorBloodLine(table[p]), 63);
        const std::uint32_t root = std::min<std::uint32_t>(bloodLineRoot(l), 63);
        if (!lines[l]) {
            lines[l] = true;
            ++n;
        }
        if (!roots[root]) {
            roots[root] = true;
            ++r;
        }
    }
    // Six roots pass only if at least two great-grandparents of one root come from different
    // lines: 6 roots with 7 lines pass, 6 with 6 do not.
    if (!(r >= 7 || (r == 6 && n >= 7))) return -1;
    int flagged = 0;
    for (std::uint32_t l = 0; l < 63; ++l) {
        if (lines[l] && bloodLineFlagA(l) != 0) ++flagged;
    }
    return flagged;
}

int greatGrandparentLineDiversity(std::uint32_t sire, std::uint32_t mare) {
    PedigreeTable table{};
    buildPedigreeTable(sireAncestor(sire), mareAncestor(mare), table);
    return greatGrandparentDiversityOf(table.data());
}

bool isNickCross(std::uint32_t sire, std::uint32_t mare) {
    return hasBloodLineNick(sireBloodLine(sire), mareBloodLine(mare));
}

// True only when one line has bias 1 and the other 2; equal values or any other value on either
// side give false.
bool hasOpposedBias(std::uint32_t sire, std::uint32_t mare) {
    const std::uint32_t a = lineBias(sireBloodLine(sire));
    const std::uint32_t b = lineBias(mareBloodLine(mare));
    return (a == 1 && b == 2) || (a == 2 && b == 1);
}

bool isSameFarmRegion(std::uint32_t sire, std::uint32_t mare) {
    return breederRegion(sireFarm(sire)) == breederRegion(mareFarm(mare));
}

bool isSireInPlayerRegion(std::uint32_t sire) { return breederRegion(sireFarm(sire)) == breederRegion(kPlayerFarm); }

void rankBloodLinesByStallions(std::uint32_t mode) {
    // Any mode other than 1 or 2 is treated as 0.
    if (mode != 1 && mode != 2) mode = 0;
    std::array<std::uint32_t, 63> count{};
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
        const bool here = mode == 0 ? isSireInJapan(s) : mode == 1 ? isSireInUsa(s) : isSireInEurope(s);
        const std::uint32_t l = sireBloodLine(s);
        if (here && l < 63) ++count[l];
    }
    std::array<std::uint16_t, 63> order{};
    std::iota(order.begin(), order.end(), std::uint16_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::uint16_t a, std::uint16_t b) { return count[a] > count[b]; });
    gPresentLines = 0;
    for (std::uint32_t i = 0; i < 63; ++i) {
        gLineRank[order[i]] = static_cast<std::uint16_t>(i);
        if (count[order[i]] > 0) ++gPresentLines;
    }
}

// An invalid line gets 0, the same value as the most common line.
std::uint32_t bloodLineStallionRank(std::uint32_t line) { return line < 63 ? gLineRank[line] : 0; }
std::uint32_t presentBloodLines() { return gPresentLines; }

bool isRareLineSire(std::uint32_t sire, std::uint32_t n) {
    std::uint32_t line = sireBloodLine(sire);
    if (line >= 63) line = 0;
    const std::uint32_t r = gLineRank[line];
    // The first test keeps the unsigned subtraction from wrapping. With 10 lines present and n =
    // 3, rank 7 passes and rank 6 does not.
    return r <= gPresentLines && gPresentLines - r <= n;
}

std::uint32_t sireBookCapacity(std::uint32_t sire) {
    const std::uint32_t cap = sireVitalityCap(sire);
    // Each full 10 points of vitality cap above 100 add one place: a cap of 135 gives 3 + 10 = 13
    // in Japan and 8 elsewhere.
    return (cap > 100 ? cap - 100 : 0) / 10 + (isSireInJapan(sire) ? 10u : 5u);
}

std::uint32_t playerBookingBonus(std::uint32_t sire) {
    const std::uint32_t fame = ownerFame(kPlayerOwner);
    // Upper bounds belong to the lower band: fame 5000 gives 2 and 5001 gives 3. With the farm's
    // band the bonus runs from 0 to 8.
    const std::uint32_t fameBand = fame <= 1000 ? 0 : fame <= 3000 ? 1 : fame <= 5000 ? 2 : fame <= 7000 ? 3 : fame <= 9000 ? 4 : 5;
    const std::uint32_t rating = breederRating(sireFarm(sire));
    const std::uint32_t farmBand = rating <= 20 ? 0 : rating <= 50 ? 1 : rating <= 80 ? 2 : 3;
    return fameBand + farmBand;
}

std::uint32_t sireBookings(std::uint32_t sire) { return isValidSireId(sire) ? gBookings[sire] : 0; }
bool isSireBookedOut(std::uint32_t sire) { return sireBookings(sire) >= sireBookCapacity(sire); }
bool hasRoomForPlayerMare(std::uint32_t sire) {
    return sireBookings(sire) < sireBookCapacity(sire) + playerBookingBonus(sire);
}

void clearSireBookings() { gBookings.fill(0); }

// Counts by the recorded mate, whatever the mare's pregnancy state, so a mare already in foal
// still fills a place. Mares without a valid mate are dropped by addSireBooking.
void recountSireBookings() {
    clearSireBookings();
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m) || isMareRetired(m) || !isMareAtDomesticFarm(m)) continue;
        addSireBooking(mareMatingSire(m));
    }
}

void addSireBooking(std::uint32_t sire) {
    if (isValidSireId(sire) && gBookings[sire] < 255) ++gBookings[sire];
}

bool canAffordSire(std::uint32_t sire) {
    // More than 1000 must remain after the fee: a fee of 500 needs at least 1501. Signed 64-bit
    // arithmetic lets a fee above the player's money give a negative result.
    return static_cast<std::int64_t>(playerMoney()) - static_cast<std::int64_t>(sireFee(sire)) > 1000;
}

bool canAffordPolicy(std::uint32_t mares) {
    // For 5 mares the player must have more than 1300 + 1000 = 2300.
    return static_cast<std::uint64_t>(playerMoney()) > 1300 + 200 * static_cast<std::uint64_t>(mares);
}

bool suitsSecretaryTaste(std::uint32_t sire) {
    const std::uint32_t secretary = currentSecretary();
    if (secretary == 0) return sireFinishKick(sire) >= 4;
    if (secretary == 1) return sireEarlySpeed(sire) >= 4;
    return false;
}

bool isMareOpenForMating(std::uint32_t mare) {
    if (isMareSlotEmpty(mare) || isMareRetired(mare) || !isPlayerFarmMare(mare)) return false;
    const std::uint32_t state = marePregnancy(mare);
    // State 2 is a mare who missed, so she may be booked again; states 1 (in foal) and 3 (booked)
    // are closed.
    return mareAge(mare) < kMatingAgeLimit && (state == 0 || state == 2);
}

std::uint32_t countOpenPlayerMares(std::uint16_t* out, std::uint32_t capacity) {
    std::uint32_t n = 0;
    // One slot is kept for the end mark, so at most capacity - 1 mares are written and counted; a
    // capacity of 0 writes nothing.
    for (std::uint32_t m = 0; m < kMareCount && n + 1 < capacity; ++m) {
        if (isMareOpenForMating(m)) out[n++] = static_cast<std::uint16_t>(m);
    }
    if (capacity > 0) out[n] = kNoMare;
    return n;
}

bool playerFarmHasSires() {
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isSireSlotEmpty(s) && !isSireRetired(s) && isPlayerFarmSire(s)) return true;
    }
    return false;
}

bool playerFarmHasMares() {
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!isMareSlotEmpty(m) && !isMareRetired(m) && isPlayerFarmMare(m)) return true;
    }
    return false;
}

}  // namespace qv
