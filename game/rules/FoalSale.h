// The year-end sale of the player's two-year-olds kept in Japan: he keeps at most six, the
// others go to computer owners (to the club while it is active) at their valuation. These are
// the rules of the sale and of the player's answers; the dialogue is the game flow's.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

inline constexpr std::uint32_t kMostKeptYoungHorses = 6;

// The player's two-year-olds at farms in Japan, in id order, ended by 2300 (out holds 2301
// entries); their count.
std::uint32_t listYearEndSaleCandidates(std::uint16_t* out);

// How the sale opens for n candidates: nothing to sell, the question whether to keep them all,
// or the word that only six may stay.
enum class FoalSaleOpening { NoCandidates, AskKeepAll, TooMany };
FoalSaleOpening foalSaleOpening(std::uint32_t candidates);

// What an end of the young-horse list asks for: the list closed or confirmed without a mark
// asks whether to sell them all; a pressed row (0x8000 + row) shows its card; more than six
// marks are refused; one to six marks ask whether to keep them.
enum class FoalSaleStep { AskSellAll, ShowCard, RefuseTooMany, AskKeep };
FoalSaleStep foalSaleStep(int listResult);

// The unmarked entries of the list moved to its front in their order, then 2300; their count.
std::uint32_t moveUnmarkedToFront(std::uint16_t* list, std::uint32_t count, const std::uint16_t* marks);

// The buyer of a young horse: the club while it is active, else a computer owner drawn from
// 0-39 (never the player or the club, nor owner 19 for a horse born abroad).
std::uint32_t newFoalOwner(std::uint32_t pony);

struct FoalSale {
    std::uint16_t pony;
    std::uint16_t buyer;
    std::uint32_t price;
};
// Sells one of the player's young horses: it leaves his foal slot, goes to its buyer, and its
// price is paid to him.
FoalSale sellFoal(std::uint32_t pony);
// sellFoal over a list (count entries); the sales in order.
std::vector<FoalSale> sellFoals(std::uint32_t count, const std::uint16_t* list);

}  // namespace qv
