/*
 * Selects unowned two-year-olds standing on foreign farms, offers them to the player in four
 * groups by country and sex, and hands the rest to other owners. The candidate list feeds the
 * pick, which already assigns owners to foals beyond a full group. After the player's purchases,
 * the giving-away step takes the same offer and places whatever still has no owner. State lives in
 * the pony records, so ownership at the moment of each call decides what a function sees.
 */
#include "breeding/rules/FoalOffer.h"

#include <algorithm>
#include <array>

#include "engine/Random.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/Ponies.h"

namespace qv {

namespace {

bool isForeignRegionFarm(std::uint32_t farm, bool usa) {
    const std::uint32_t region = breederRegion(farm);
    return usa ? region == 8 : region >= 9 && region <= 11;
}

// Country 1 gives groups 0 and 1, any other country 2 and 3; the low bit is the sex.
std::uint32_t offerGroup(std::uint32_t pony) { return (ponyCountry(pony) == 1 ? 0 : 2) + (ponySex(pony) & 1); }

// False looks for an owner of region 2 among ids 40 to 49, true for one of any other region.
bool hasForeignOwnerOf(bool notUsa) {
    for (std::uint32_t o = 40; o < 50; ++o) {
        if ((ownerRegion(o) == 2) != notUsa) return true;
    }
    return false;
}

bool hasJapaneseOwnerOf(std::uint32_t region) {
    for (std::uint32_t o = 0; o < 38; ++o) {
        if (o != kNoOfferOwner && ownerRegion(o) == region) return true;
    }
    return false;
}

void moveToOwnersFarm(std::uint32_t pony, std::uint32_t owner) {
    const std::uint32_t farm = ownerFarm(owner);
    setPonyFarm(pony, isValidBreederId(farm) ? farm : kOfferFallbackFarms[randomBelow(4)]);
}

}  // namespace

bool isUnownedPony(std::uint32_t pony) { return !isValidOwnerId(ponyOwner(pony)); }

std::vector<std::uint16_t> listOfferCandidates() {
    std::vector<std::uint16_t> out;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p) || ponyAge(p) != 2 || !isUnownedPony(p)) continue;
        const std::uint32_t farm = ponyFarm(p);
        if (isForeignRegionFarm(farm, true) || isForeignRegionFarm(farm, false))
            out.push_back(static_cast<std::uint16_t>(p));
    }
    return out;
}

FoalOffer pickOfferedFoals(std::vector<std::uint16_t> candidates) {
    FoalOffer offer;
    const auto n = static_cast<std::uint32_t>(candidates.size());
    // With the order shuffled first, chance decides which foals of an overfull group miss the
    // offer.
    if (n > 0) shuffleIds16(candidates.data(), n, n);
    std::array<std::uint32_t, 4> groupCount{};
    std::uint32_t bestValue = 0;
    std::uint32_t bestAbility = 0;
    for (std::uint16_t p : candidates) {
        const std::uint32_t g = offerGroup(p);
        if (groupCount[g] >= kOfferGroupSize) {
            giveFoalToForeignOwner(p, g >= 2);
            continue;
        }
        offer.foals.push_back(p);
        ++groupCount[g];
        // On equal values the later foal in shuffled order wins. Foals added by the filling pass
        // below never compete for either best mark.
        if (offer.bestValue == kNoPony || ponyValue(p) >= bestValue) {
            offer.bestValue = p;
            bestValue = ponyValue(p);
        }
        if (offer.bestAbility == kNoPony || ponyAbility(p) >= bestAbility) {
            offer.bestAbility = p;
            bestAbility = ponyAbility(p);
        }
    }
    // Short groups are filled with owned foals of their region; they keep their owners unless
    // the player buys them.
    for (std::uint32_t g = 0; g < 4; ++g) {
        for (std::uint32_t p = 0; p < kPonyCount && groupCount[g] < kOfferGroupSize; ++p) {
            // Skipping unowned ponies also keeps the foals picked above from entering twice.
            if (isPonySlotEmpty(p) || ponyAge(p) != 2 || isUnownedPony(p)) continue;
            if (!isForeignRegionFarm(ponyFarm(p), g < 2) || ponySex(p) != (g & 1)) continue;
            offer.foals.push_back(static_cast<std::uint16_t>(p));
            ++groupCount[g];
        }
    }
    return offer;
}

void giveFoalToForeignOwner(std::uint32_t pony, bool notUsa) {
    // Without this test the redraw loop below would never end when no owner matches.
    if (!hasForeignOwnerOf(notUsa)) return;
    std::uint32_t owner = 0;
    do {
        owner = 40 + randomBelow(10);
    } while ((ownerRegion(owner) == 2) == notUsa);
    setPonyOwner(pony, owner);
}

// Foals bought meanwhile and owned fillers drop out; the rest run from highest ability down, ties
// in offer order.
std::vector<std::uint16_t> collectUnownedOffered(const std::vector<std::uint16_t>& offer) {
    std::vector<std::uint16_t> out;
    for (std::uint16_t p : offer) {
        if (isUnownedPony(p)) out.push_back(p);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](std::uint16_t a, std::uint16_t b) { return ponyAbility(a) > ponyAbility(b); });
    return out;
}

void giveOfferedFoalsAway(const std::vector<std::uint16_t>& offer) {
    std::vector<std::uint16_t> foals = collectUnownedOffered(offer);
    std::array<bool, 2> eastNext{};  // per sex: the next owner is of 関東
    if (chancePercent(10) && !foals.empty()) {
        // The draw covers only the five ablest foals, or fewer if the list is shorter.
        const std::uint32_t k = randomBelow(std::min<std::uint32_t>(5, static_cast<std::uint32_t>(foals.size())));
        const std::uint32_t p = foals[k];
        setPonyOwner(p, 21);
        setPonyFarm(p, kOfferFallbackFarms[randomBelow(4)]);
        eastNext[ponySex(p) & 1] = true;
        // The last foal fills the gap, so strict ability order ends here.
        foals[k] = foals.back();
        foals.pop_back();
    }
    for (std::uint16_t p : foals) {
        const std::uint32_t sex = ponySex(p) & 1;
        const std::uint32_t wanted = eastNext[sex] ? 0 : 1;
        // A skipped foal stays unowned and the turn does not flip. Otherwise regions alternate per
        // sex: 1, 0, 1, starting with 0 if the special sale above took that sex.
        if (!hasJapaneseOwnerOf(wanted)) continue;
        std::uint32_t owner = 0;
        do {
            owner = randomBelow(38);
        } while (owner == kNoOfferOwner || ownerRegion(owner) != wanted);
        eastNext[sex] = !eastNext[sex];
        setPonyOwner(p, owner);
        moveToOwnersFarm(p, owner);
    }
}

// True only if each region the random owner draws ask for has at least one owner.
bool ownersServeFoalOffer() {
    return hasForeignOwnerOf(false) && hasForeignOwnerOf(true) && hasJapaneseOwnerOf(0) && hasJapaneseOwnerOf(1);
}

std::uint32_t foalsThePlayerMayChoose(std::uint32_t held) {
    // Capping held first keeps the unsigned subtraction from wrapping; at or above the limit the
    // result is 0.
    return std::min(kOfferMostBought, kOfferHeldLimit - std::min(held, kOfferHeldLimit));
}

bool foalBuyingStops(std::uint32_t held, std::uint32_t bought) {
    return held >= kOfferHeldLimit || bought >= kOfferMostBought;
}

}  // namespace qv
