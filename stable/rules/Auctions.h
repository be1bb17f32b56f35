// The rules of the two yearly auctions without their screens: which broodmares the computer
// farms put up in October and which young horses go to the August sale, the featured lots the
// news reads, what the player gets for the animals he puts up, where a mare nobody bought goes,
// and how the young horses nobody bought are shared out among the computer owners. The game's
// auctions and the kit's world history both run them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/NumberedId.h"
#include "world/Mares.h"

namespace qv {

// The most broodmares on offer in October.
inline constexpr std::uint32_t kMaxAuctionMares = 50;
// The most yearlings at the August sale (every unowned two-year-old comes besides).
inline constexpr std::uint32_t kAuctionYearlings = 300;

// The question after the player marks `marked` mares of the offer while his farm keeps
// `playerMares`: AskBidOnMarkedLotsTooMany (more than the farm has room for) or AskBidOnMarkedLots.
MessageNumber auctionMarksQuestion(std::uint32_t marked, std::uint32_t playerMares);
// Room left at the player's farm for mares bought.
std::uint32_t auctionMareRoom(std::uint32_t playerMares);

// Aged 10-13, or 14 with a mating sire this season: a mare that may be sold in October.
bool isAuctionAgeMare(std::uint32_t mare);

// The October lots: up to 50 mares of the computer farms 0-38, each farm keeping its most
// valuable ones (2, 5, 10 or 20 by size class), in random order.
std::vector<std::uint16_t> gatherAuctionMares();
// The August lots: the unowned young horses kept at the Hokkaido farms, every two-year-old (in
// id order) and then the 300 most valuable yearlings.
std::vector<std::uint16_t> gatherAuctionPonies();

// The three most valuable lots (the ids written to the game state's featured slots 0-2); a
// slot without a lot holds the none value.
void featureAuctionMares(const std::vector<std::uint16_t>& mares);
void featureAuctionPonies(const std::vector<std::uint16_t>& ponies);

// What a computer farm pays for one of the player's mares put up: at least her price plus 50,
// up to 2.5 times it, less for older mares.
std::uint32_t ownMareSalePrice(std::uint32_t mare);
// What a computer owner pays for one of the player's young horses: 1.0-1.5 times its price,
// at least the price plus 50.
std::uint32_t ownPonySalePrice(std::uint32_t pony);

// Every mare of the list is taken off her farm: the offer the player declines or passes over.
void releaseAuctionMares(const std::vector<std::uint16_t>& mares);
// A mare taken off her farm and not bought goes to a farm that may buy her.
void placeUnsoldMare(std::uint32_t mare);
// placeUnsoldMare for every mare of the offer that is still without a farm.
void placeReleasedMares(const std::vector<std::uint16_t>& offered);

// The young horses of the sale still without an owner, and those the player sold, go to the
// computer owners: now and then one of the best to owner 21, the yearlings levelled over the
// 27 owners that buy them, the two-year-olds in turns up to 15 an owner and the rest at random.
void distributeUnsoldPonies(const std::vector<std::uint16_t>& items, const std::vector<std::uint16_t>& sold);

}  // namespace qv
