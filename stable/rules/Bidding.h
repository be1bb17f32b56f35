// The sealed bidding of the sales: what the player may choose, the limit his delegate sets,
// the computer bidders and their bids, the ranking with its tie rule and the price. A sale is
// won by the highest bid and paid at the second-highest bid plus 50 (units of 10,000 yen),
// never above the winner's own bid. The player bids last and wins every tie; among tied
// computer bidders the one earlier in bidding order wins.
#pragma once

#include <cstdint>

namespace qv {

// How the player takes part in a bidding.
enum BidChoice : std::uint32_t {
    kBidByFarmManager = 0,
    kBidBySecretary = 1,
    kBidByClubOwner = 2,
    kBidWithLimit = 3,
    kBidOutright = 4,
};

// The end mark of a bidder list (the breeder and owner none value).
inline constexpr std::uint16_t kBidderListEnd = 50;
// The most bidders a list holds, the player included.
inline constexpr std::uint32_t kMaxBidders = 40;

// The choices the menu offers, in menu order, written to `codes`; their number. With less
// money than the price plus 50 only the limit and the outright bid; otherwise the three
// delegates (the club owner only while the club is active) and both.
std::uint32_t auctionChoiceCodes(std::uint32_t money, std::uint32_t price, bool clubActive, std::uint32_t* codes);

// The delegates' percentages of the price: table B at the broodmare auction, table A at the
// other sales.
enum class DelegateTable { A, B };
// The player's limit for a choice. Delegates draw their percentage and stay within the larger
// of the price plus 50 and the money less 5000; the limit choice takes `entered`; the
// outright bid is the whole money; any other choice does not bid (0).
std::uint32_t delegateBidLimit(std::uint32_t choice, std::uint32_t price, std::uint32_t money, DelegateTable table,
                               std::uint32_t entered);

// A farm's bid for a broodmare: at the October auction (mode 0) by the farm's size class,
// at the new year's offers (mode 1) 180-240 % of the price.
std::uint32_t computerFarmBid(std::uint32_t price, std::uint32_t farm, std::uint32_t mode);
// An owner's bid for a young horse: 180-240 % of the price.
std::uint32_t computerOwnerBid(std::uint32_t price);

// Orders the n bids from highest (the bidders moving with them), breaks a tie at the top in
// favour of `player` or of the earlier bidder, and turns bid 0 into the price paid. n of at
// least 1; with a single bidder his bid is the price.
void rankBids(std::uint16_t* bidders, std::uint32_t* bids, std::uint32_t n, std::uint32_t player);

// A farm may bid for (and receive) a broodmare: not her own farm, none of the farms 5, 15, 19,
// 28 and 29, and not from one of the farms 2-4 to another of them.
bool mayFarmBuyMare(std::uint32_t farm, std::uint32_t mare);
// An owner may bid for a young horse: his farm did not breed it; yearlings are not sold to the
// owners of the farms 2, 3, 4, 6, 9, 12, 14, 17, 18, 25 and 27; two-year-olds do not pass
// between the farms 2-4.
bool mayOwnerBidForPony(std::uint32_t owner, std::uint32_t pony);

// The computer bidders of a sale item, drawn at random, written to `out` (room for
// kMaxBidders) and ended by kBidderListEnd; their number.
std::uint32_t drawMareBidders(std::uint32_t mare, std::uint16_t* out);
// Owners 0-37; when fewer qualify than were to be drawn, every qualifying owner bids.
std::uint32_t drawPonyBidders(std::uint32_t pony, std::uint16_t* out);
// The bidders for an offered foreign foal: owners 0-37 other than 19.
std::uint32_t drawFoalBidders(std::uint32_t pony, std::uint16_t* out);

}  // namespace qv
