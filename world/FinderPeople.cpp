/*
 * Lists the ids of jockeys, trainers, breeders, owners and friends that fit a set of flag bits and
 * an optional filter. Each finder walks its table in rising id order, drops a record at the first
 * test it fails, and offers the rest to a FinderRun, which counts them, writes them out and keeps
 * the best pick. A bit number can mean different things in different finders. The out array needs
 * one entry more than the matches, for the closing none value.
 */
#include "world/Finders.h"

#include "world/Breeders.h"
#include "world/FinderRun.h"
#include "world/FriendsAndSecretaries.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

bool isJockeyAvailableInJapan(std::uint32_t jockey) {
    // A foreign jockey counts only while in Japan; any other needs just a valid id.
    return isForeignJockeyId(jockey) ? isForeignJockeyInJapan(jockey) : isValidJockeyId(jockey);
}

std::uint32_t findJockeys(FindFlags flags, FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    // Bits 29 and 28 make the region group non-empty, so bit 23 alone admits regions 2 to 5 and
    // leaves out 0 and 1. This has to happen before the loop tests the regions.
    if ((flags & bit(23)) != 0) flags |= bit(29) | bit(28);
    FinderRun run(flags, out, kNoJockey);
    for (std::uint32_t jockey = 0; jockey < kJockeyCount; ++jockey) {
        if (isJockeyRetired(jockey)) continue;
        if (!passes(flags, 0xFC000000u, personRegionBit(jockeyRegion(jockey)))) continue;
        if (!passes(flags, bit(25) | bit(24), jockeySex(jockey) == 0 ? bit(25) : bit(24))) continue;
        if (!passes(flags, bit(23), isJockeyAvailableInJapan(jockey) ? bit(23) : 0)) continue;
        run.offer(jockey, filter);
    }
    return run.finish(lastFoundJockey);
}
std::uint32_t findJockeysByFlags(FindFlags flags, std::uint16_t* out) {
    return findJockeys(flags, nullptr, out);
}

std::uint32_t findTrainers(FindFlags flags, FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    FinderRun run(flags, out, kNoTrainer);
    for (std::uint32_t trainer = 0; trainer < kTrainerCount; ++trainer) {
        const std::uint32_t region = trainerRegion(trainer);
        // Regions 3 to 5 share bit 28; a region above 5 gets no bit and passes only when no region
        // is asked for. Bits 27 and 26 are the sexes here, so personRegionBit does not fit.
        const FindFlags regionBit = region == 0 ? bit(31) : region == 1 ? bit(30)
                                  : region == 2 ? bit(29) : region <= 5 ? bit(28) : 0;
        if (!passes(flags, 0xF0000000u, regionBit)) continue;
        if (!passes(flags, bit(27) | bit(26), trainerSex(trainer) == 0 ? bit(27) : bit(26))) continue;
        run.offer(trainer, filter);
    }
    return run.finish(lastFoundTrainer);
}
std::uint32_t findTrainersByFlags(FindFlags flags, std::uint16_t* out) {
    return findTrainers(flags, nullptr, out);
}

std::uint32_t findBreeders(FindFlags flags, FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    FinderRun run(flags, out, kNoBreeder);
    for (std::uint32_t farm = 0; farm < kBreederCount; ++farm) {
        if (!passes(flags, 0xE0000000u, farmRegionBit(breederRegion(farm)))) continue;
        const std::uint32_t size = breederSizeClass(farm);
        // Sizes 0-3 sit on bits 28 down to 25, so size 2 is bit 26; a larger size passes only when
        // no size is asked for.
        if (!passes(flags, 0x1E000000u, size <= 3 ? bit(28 - size) : 0)) continue;
        const std::uint32_t kind = breederKind(farm);
        if (!passes(flags, 0x01E00000u, kind <= 3 ? bit(24 - kind) : 0)) continue;
        if (!passes(flags, bit(20) | bit(19), breederManagerSex(farm) == 0 ? bit(20) : bit(19))) continue;
        // Bit 18 is no group: it takes the player's farm out and leaves other farms alone.
        if ((flags & bit(18)) != 0 && farm == kPlayerFarm) continue;
        run.offer(farm, filter);
    }
    return run.finish(lastFoundBreeder);
}
std::uint32_t findBreedersByFlags(FindFlags flags, std::uint16_t* out) {
    return findBreeders(flags, nullptr, out);
}

std::uint32_t findOwners(FindFlags flags, FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    FinderRun run(flags, out, kNoOwner);
    for (std::uint32_t owner = 0; owner < kOwnerCount; ++owner) {
        // No flag brings the club owner back while the club is not active.
        if (owner == kClubOwnerId && !isClubActive()) continue;
        const std::uint32_t region = ownerRegion(owner);
        const FindFlags regionBit = region == 0 ? bit(31) : region == 1 ? bit(30)
                                  : region == 2 ? bit(29) : region <= 5 ? bit(28) : 0;
        if (!passes(flags, 0xF0000000u, regionBit)) continue;
        if (!passes(flags, bit(27) | bit(26), ownerSex(owner) == 0 ? bit(27) : bit(26))) continue;
        if (!passes(flags, bit(25) | bit(24), isCompanyOwner(owner) ? bit(24) : bit(25))) continue;
        if ((flags & bit(23)) != 0 && owner == kPlayerOwnerId) continue;
        if ((flags & bit(22)) != 0 && owner == kClubOwnerId) continue;
        run.offer(owner, filter);
    }
    return run.finish(lastFoundOwner);
}
std::uint32_t findOwnersByFlags(FindFlags flags, std::uint16_t* out) {
    return findOwners(flags, nullptr, out);
}

std::uint32_t findFriends(FindFlags flags, FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    // The count, one past the last index, is the none value of this list.
    FinderRun run(flags, out, kFriendCount);
    for (std::uint32_t friendIndex = 0; friendIndex < kFriendCount; ++friendIndex) {
        if (!passes(flags, bit(31) | bit(30), friendSex(friendIndex) == 0 ? bit(31) : bit(30))) continue;
        if (!passes(flags, bit(29) | bit(28), hasMetFriend(friendIndex) ? bit(29) : bit(28))) continue;
        run.offer(friendIndex, filter);
    }
    return run.finish(lastFoundFriend);
}
std::uint32_t findFriendsByFlags(FindFlags flags, std::uint16_t* out) {
    return findFriends(flags, nullptr, out);
}

}  // namespace qv
