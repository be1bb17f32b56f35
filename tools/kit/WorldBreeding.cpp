// The breeding year of the world's history, by the game's rules: foaling with the foals'
// inherited values and the crop's normalisation (April), the computer owners' foal purchases
// and the computer farms' matings (May), the season's conceptions (June), the yearling and
// two-year-old sale (August) and the offer of the unowned foreign two-year-olds (December).
// The player takes no part: his farm holds nothing and he buys nothing.
#include "breeding/rules/AutoMating.h"
#include "breeding/rules/FoalOffer.h"
#include "breeding/rules/FoalOwners.h"
#include "breeding/rules/Foaling.h"
#include "breeding/rules/MatingSettlement.h"
#include "breeding/rules/StudValues.h"
#include "stable/rules/Auctions.h"
#include "tools/kit/WorldHistory.h"

namespace kit {

// The breeding year's steps are the game's own rules (breeding/rules), so that the world's
// history and the game follow one rule.
void WorldHistory::createFoals() { qv::createFoalCrop(); }

void WorldHistory::sellFoalsToOwners() { qv::sellFoalsToOwners(); }

void WorldHistory::mateComputerFarms() { qv::mateComputerFarms(); }

void WorldHistory::settleMatingResults() {
    qv::SettlementLists lists = qv::settlePlayerMatings(true);
    qv::settleComputerMatings(lists);
}

// The August sale and the December offer of the foreign two-year-olds without the player:
// nobody bids, so the game's rules share every lot out.
void WorldHistory::distributeAuctionPonies() { qv::distributeUnsoldPonies(qv::gatherAuctionPonies(), {}); }

void WorldHistory::offerUnownedFoals() {
    qv::giveOfferedFoalsAway(qv::pickOfferedFoals(qv::listOfferCandidates()).foals);
}

// A racehorse entering stud: its values reshaped onto the breeding scale.
void WorldHistory::applyStudBreedingValues(std::uint32_t base, std::uint32_t ownLine, std::uint32_t damLine,
                                           bool mare) {
    qv::applyStudBreedingValues(base, ownLine, damLine, mare);
}

}  // namespace kit
