/*
 * Lists the player's two-year-olds for the year-end sale, turns counts and list results into the
 * next step of the dialogue, and carries out the sales. After marks are made, moveUnmarkedToFront
 * leaves the horses to be sold at the head of the list, in the form sellFoals takes with its
 * count.
 */
#include "game/rules/FoalSale.h"

#include "engine/Random.h"
#include "world/FoalSlots.h"
#include "world/Finders.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"

namespace qv {

namespace {

// Foals at farms in Japan, aged two.
constexpr FindFlags kJapaneseTwoYearOlds = 0x88000000u;
constexpr std::uint32_t kOwnersToDrawFrom = 40;
constexpr std::uint32_t kHomeOnlyOwner = 19;

}  // namespace

std::uint32_t listYearEndSaleCandidates(std::uint16_t* out) {
    return findOwnerPoniesByFlags(kJapaneseTwoYearOlds, kPlayerOwnerId, out);
}

FoalSaleOpening foalSaleOpening(std::uint32_t candidates) {
    if (candidates == 0) return FoalSaleOpening::NoCandidates;
    return candidates <= kMostKeptYoungHorses ? FoalSaleOpening::AskKeepAll : FoalSaleOpening::TooMany;
}

FoalSaleStep foalSaleStep(int listResult) {
    if (listResult <= 0) return FoalSaleStep::AskSellAll;
    // Tested before the limit of six, or a pressed row such as 0x8003 (row 3) would be refused as
    // too many marks.
    if (listResult >= 0x8000) return FoalSaleStep::ShowCard;
    return static_cast<std::uint32_t>(listResult) > kMostKeptYoungHorses ? FoalSaleStep::RefuseTooMany
                                                                         : FoalSaleStep::AskKeep;
}

// Works in place, as n never passes i. With nothing marked the end value lands at list[count], so
// the list needs count + 1 entries.
std::uint32_t moveUnmarkedToFront(std::uint16_t* list, std::uint32_t count, const std::uint16_t* marks) {
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (marks[i] == 0) list[n++] = list[i];
    }
    list[n] = static_cast<std::uint16_t>(kNoPony);
    return n;
}

std::uint32_t newFoalOwner(std::uint32_t pony) {
    if (isClubActive()) return kClubOwnerId;
    const bool bornAbroad = ponyCountry(pony) != 0;
    std::uint32_t owner = randomBelow(kOwnersToDrawFrom);
    // An excluded owner is drawn again rather than replaced by a neighbour.
    while (owner == kPlayerOwnerId || owner == kClubOwnerId || (bornAbroad && owner == kHomeOnlyOwner)) {
        owner = randomBelow(kOwnersToDrawFrom);
    }
    return owner;
}

FoalSale sellFoal(std::uint32_t pony) {
    const std::uint32_t slot = findOwnFoal(pony);
    if (slot < kFoalSlotCount) releaseOwnFoal(slot);
    // Buyer and price are settled before the owner changes.
    FoalSale sale{static_cast<std::uint16_t>(pony), static_cast<std::uint16_t>(newFoalOwner(pony)), ponyPrice(pony)};
    setPonyOwner(pony, sale.buyer);
    addPlayerMoney(sale.price);
    return sale;
}

std::vector<FoalSale> sellFoals(std::uint32_t count, const std::uint16_t* list) {
    std::vector<FoalSale> sales;
    for (std::uint32_t i = 0; i < count; ++i) sales.push_back(sellFoal(list[i]));
    return sales;
}

}  // namespace qv
