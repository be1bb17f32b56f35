// The December offer of the foreign two-year-olds that still have no owner, without its
// screens: which foals are offered (13 of each origin and sex at most, the rest to foreign
// owners, short groups topped up with owned foals of their farm region), and where the foals
// nobody bought go (Japanese computer owners and farms). The game's offer and the kit's world
// history both run them.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

// The most foals of one origin (USA or not) and sex on offer.
inline constexpr std::uint32_t kOfferGroupSize = 13;
// The farms an offered foal goes to when its new owner has no farm, and the Japanese owner who
// takes no offered foal.
inline constexpr std::uint32_t kOfferFallbackFarms[4] = {2, 3, 4, 16};
inline constexpr std::uint32_t kNoOfferOwner = 19;
// The player holds at most 20 young horses and buys at most four foals of one offer.
inline constexpr std::uint32_t kOfferHeldLimit = 20;
inline constexpr std::uint32_t kOfferMostBought = 4;

// How many offered foals the player may choose while he holds `held` young horses.
std::uint32_t foalsThePlayerMayChoose(std::uint32_t held);
// Whether buying stops after a foal is won: at the fourth bought or with the hold full.
bool foalBuyingStops(std::uint32_t held, std::uint32_t bought);

bool isUnownedPony(std::uint32_t pony);
// Two-year-olds kept at farms in the USA or Europe without an owner, in id order.
std::vector<std::uint16_t> listOfferCandidates();

struct FoalOffer {
    std::vector<std::uint16_t> foals;  // the offer list, groups unordered
    std::uint16_t bestValue = 2300;    // of the unowned foals offered; later ones win ties
    std::uint16_t bestAbility = 2300;
};
// Shuffles the candidates, gives every foal past its group's 13 to a foreign owner and tops up
// short groups with owned foals of the group's farm region and sex, in id order.
FoalOffer pickOfferedFoals(std::vector<std::uint16_t> candidates);

// The foal goes to a foreign owner (40-49) of the USA (region 2) or, for `notUsa`, of another
// region. The owner table holds both (the kit checks it); without one the foal stays unowned.
void giveFoalToForeignOwner(std::uint32_t pony, bool notUsa);

// The foals of the offer still without an owner, most able first.
std::vector<std::uint16_t> collectUnownedOffered(const std::vector<std::uint16_t>& offer);
// Every foal of the offer still without an owner goes to a Japanese computer owner other than
// 19, alternately of 関西 and 関東 for each sex, and to his farm (or one of the farms 2, 3, 4
// and 16); now and then one of the best goes to owner 21 first. Without an owner of the needed
// region the foal stays unowned.
void giveOfferedFoalsAway(const std::vector<std::uint16_t>& offer);

// The owner table meets what the offer relies on: among the foreign owners one of region 2 and
// one of another region, among the Japanese owners other than 19 one of 関東 and one of 関西.
bool ownersServeFoalOffer();

}  // namespace qv
