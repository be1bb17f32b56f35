/*
 * Turns the pregnancies of the world's mares into foals in two stages. The first walks the mares,
 * gives each foal a pony id and a base record, and collects its inherited ability and its parents'
 * worth in a temporary list. The second needs the whole crop, since it shifts the abilities of
 * each region group towards a random target mean before it sets ability, value and sex. The link
 * between the stages is a sort key that holds group and ability together.
 */
#include "breeding/rules/Foaling.h"

#include <algorithm>

#include "breeding/rules/FoalInheritance.h"
#include "engine/Random.h"
#include "events/world/EventFlags.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/FoalSlots.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

namespace {

// Set once the player's farm has had its first foal.
constexpr EventId kFlagFirstOwnFoal{kFlagRow, 14};

// One foal between the two stages. The value is half the sum of the dam's value and the sire's fee
// units, before the random part is added.
struct CropFoal {
    std::uint16_t pony;
    std::uint16_t key;  // region tag in the high byte, sheet ability in the low byte
    std::uint32_t value;
};

// Tags fall from group 0 to group 2, so a descending sort by key puts the groups in index order.
// They stay above the low byte, so ability can't disturb them.
constexpr std::uint16_t kGroupTag[3] = {0x200, 0x100, 0};

}  // namespace

std::uint32_t cropGroupOfCountry(std::uint32_t country) {
    if (country == 0) return 0;
    if (country == 1) return 1;
    if (country == 2 || country == 3 || country == 6) return 2;
    return 3;
}

FoalCrop createFoalCrop() {
    FoalCrop crop;
    // Built once, before the first birth, so all foals of the crop inherit against the same
    // census.
    const SireLineCensus census = buildSireLineCensus();
    // Free pony ids and free base records are gathered in two lists and used up in step through
    // one index. No more base records are looked up than there are ids to pair them with.
    std::vector<std::uint16_t> freePonies;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (!isValidBaseHorse(ponyBaseIndex(p))) freePonies.push_back(static_cast<std::uint16_t>(p));
    }
    std::vector<std::uint16_t> freeBases;
    for (std::uint32_t b = 0; b < kBaseHorseCount && freeBases.size() < freePonies.size(); ++b) {
        if (isBaseHorseFree(b)) freeBases.push_back(static_cast<std::uint16_t>(b));
    }
    std::vector<CropFoal> foals;
    std::uint32_t sums[3] = {0, 0, 0};
    std::size_t next = 0;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m) || mareValue(m) == 0) continue;
        const std::uint32_t sire = mareMatingSire(m);
        if (marePregnancy(m) != 1 || !isValidSireId(sire)) continue;
        // No pony id or base record left: the remaining mares stay in foal.
        if (next >= freePonies.size() || next >= freeBases.size()) break;
        // Cleared only now that both records are certain, so a mare passed over for lack of room
        // keeps her pregnancy and sire. The sire was read before this reset.
        setMarePregnancy(m, 0);
        setMareMatingSire(m, kNoSire);
        const std::uint32_t pony = freePonies[next];
        const std::uint32_t base = freeBases[next];
        ++next;
        setPonyBaseIndex(pony, base);
        setBaseHorseAge(base, 1);
        setPonyDam(pony, m);
        setPonySire(pony, sire);
        const std::uint32_t sireCoat = sireCoatColour(sire);
        const std::uint32_t damCoat = mareCoatColour(m);
        const std::uint32_t ability = inheritFoalValues(census, sire, m, base);
        // The distance tables have no row for a horse whose stamina exceeds its speed by more
        // than 79: such a foal gets the speed that keeps it inside them.
        if (baseHorseStamina(base) > baseHorseSpeed(base) + 79) setBaseHorseSpeed(base, baseHorseStamina(base) - 79);
        // A foal belongs to the farm where its dam stands; breeder, farm and country all follow
        // from her.
        const std::uint32_t farm = mareFarm(m);
        setPonyBreeder(pony, farm);
        if (baseHorseCoatColour(base) == 0 && sireCoat != 0 && damCoat != 0) {
            // The player's farm is tested first, so his foals stay off the domestic list however
            // that farm is classed.
            if (farm == kPlayerFarm) {
                crop.whiteOwn.push_back(static_cast<std::uint16_t>(pony));
            } else if (isDomesticBreeder(farm)) {
                crop.whiteDomestic.push_back(static_cast<std::uint16_t>(pony));
            } else {
                crop.whiteAbroad.push_back(static_cast<std::uint16_t>(pony));
            }
        }
        if (farm == kPlayerFarm) {
            if (isEventDone(kFlagFirstOwnFoal) == 0) {
                setEventDone(kFlagFirstOwnFoal, 1);
                crop.firstOwnFoal = true;
            }
            setPonyOwner(pony, kPlayerOwner);
            registerOwnFoal(pony);
            crop.ownFoals.push_back(static_cast<std::uint16_t>(pony));
        }
        setPonyFarm(pony, farm);
        const std::uint32_t country = breederCountryCode(farm);
        setPonyCountry(pony, country);
        // A country no farm has would leave its foal without ability or value: it joins
        // the European group.
        const std::uint32_t g = std::min<std::uint32_t>(cropGroupOfCountry(country), 2);
        // Group 0 with ability 70 gives 0x200 | 0x46 = 0x246. The sum below takes the same low
        // byte, so the mean matches the sorted abilities.
        foals.push_back({static_cast<std::uint16_t>(pony), static_cast<std::uint16_t>(kGroupTag[g] | (ability & 0xFF)),
                         (mareValue(m) + sireFeeUnits(sire)) / 2});
        sums[g] += ability & 0xFF;
    }
    crop.foals = static_cast<std::uint32_t>(foals.size());
    // Afterwards each group is one run, best foal first. Both the search for the group's best and
    // the boost for its first six rely on this.
    std::stable_sort(foals.begin(), foals.end(), [](const CropFoal& a, const CropFoal& b) { return a.key > b.key; });

    std::size_t at = 0;
    for (std::uint32_t g = 0; g < 3; ++g) {
        // The group's own foals: the run of its tag in the sorted crop.
        std::size_t end = at;
        while (end < foals.size() && (foals[end].key & 0x300) == kGroupTag[g]) ++end;
        const std::uint32_t n = static_cast<std::uint32_t>(end - at);
        const std::uint32_t r = randomBelow(2);
        // An empty group would divide by zero, so its mean is set to 0 and goes unused.
        const std::int32_t mean = n == 0 ? 0 : static_cast<std::int32_t>(sums[g] / n);
        // The target mean is 45 to 49 for group 0 and 52 to 56 for the others. With a mean of 50
        // and a target of 47, all foals of the group shift by -3.
        const std::int32_t target = (g == 0 ? 45 : 52) + static_cast<std::int32_t>(randomBelow(5));
        const std::int32_t shift = target - mean;
        bool top = false;
        if (n > 0) {
            // Asks whether the group's best foal is already outstanding after the shift: above 67
            // in group 0, above 69 elsewhere.
            const std::int32_t best = static_cast<std::int32_t>(foals[at].key & 0xFF) + shift;
            top = best >= 0 && best > (g == 0 ? 67 : 69);
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            const CropFoal& f = foals[at + i];
            // Sexes alternate down the ability ranking, so they differ by at most one in number
            // and are alike in quality. The draw decides which comes first: r = 0 starts with sex
            // 0, r = 1 with sex 1.
            const std::uint32_t sex = (i % 2 == 1) == (r != 0) ? 0 : 1;
            std::int32_t a = std::max<std::int32_t>(static_cast<std::int32_t>(f.key & 0xFF) + shift, 1);
            // Without an outstanding foal the best six gain up to about three quarters of their
            // distance to 72. Ability 60 has room 12, draws below 9 and ends between 60 and 68.
            if (!top && i < 6) {
                const std::uint32_t room = static_cast<std::uint32_t>(std::max(72 - a, 0));
                a = std::min<std::int32_t>(a + static_cast<std::int32_t>(randomBelow(room * 3 / 4)), 100);
            } else if (top && a > 75) {
                // In a group with an outstanding foal very high abilities are trimmed, more so the
                // higher they are: 80 loses 0 to 3, 100 loses 0 to 19. The test for more than 75
                // keeps the bound positive.
                a -= static_cast<std::int32_t>(randomBelow(static_cast<std::uint32_t>(4 * a - 296) / 5));
            }
            const std::uint32_t ability = static_cast<std::uint32_t>(std::min(a, 100));
            const std::uint32_t v = f.value;
            // Four fifths of the parents' worth plus two random parts: v = 40 and ability 60 give
            // 32 + (0 to 7) + (0 to 5), so 32 to 44. The result is held to 1 to 63 below.
            const std::uint32_t value = v * 4 / 5 + randomBelow(v / 5) + randomBelow(ability / 10);
            setPonyAbility(f.pony, ability);
            setPonyValue(f.pony, std::clamp<std::uint32_t>(value, 1, 63));
            setPonySex(f.pony, sex);
        }
        // The next group's run starts where this one ended; an empty group leaves the position
        // unchanged.
        at = end;
    }
    return crop;
}

}  // namespace qv
