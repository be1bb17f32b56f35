/*
 * Finds horses, sires, mares, ponies, memorial slots and races by flag bits, persons and an
 * optional filter. A search completes its flags where needed, starts a run, walks its ids or keys,
 * lets the run take what passes and ends with finish, which closes the output and sets the
 * matching lastFound global. Searches over the horse id tables go through walkHorseTables, which
 * picks tables by the region bits and reads main and abroad horses straight from their records
 * when no person is named. An output array needs room for the matches plus the none value.
 */
#include "world/Finders.h"

#include <array>
#include <cassert>
#include <type_traits>

#include "engine/GlobalBlocks.h"
#include "engine/MemoryBlock.h"
#include "honours/world/Memorial.h"
#include "world/Breeders.h"
#include "world/FinderRun.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

// These globals hold the pick of the latest finished search of their kind: the best candidate if
// the flags had kKeepBestPick, otherwise the none value. Read one before the next search, which
// overwrites it even when nothing is found. A search started inside a filter finishes first, so
// the outer one has the last word.
std::uint16_t lastFoundHorse = kNoHorse;
RaceKey lastFoundResult = kNoRaceKey;
std::uint16_t lastFoundSire = kNoSire;
std::uint16_t lastFoundMare = kNoMare;
std::uint16_t lastFoundPony = kNoPony;
std::uint16_t lastFoundMemorial = 31;
std::uint16_t lastFoundJockey = kNoJockey;
std::uint16_t lastFoundTrainer = kNoTrainer;
std::uint16_t lastFoundBreeder = kNoBreeder;
std::uint16_t lastFoundOwner = kNoOwner;
std::uint16_t lastFoundFriend = 4;
RaceKey lastFoundRace = kNoRaceKey;

namespace {

constexpr FindFlags kHorseRegions = 0xFC000000u;

// What the horse groups read of a horse: through the horse-level accessors, for any id.
struct HorseGroupFields {
    std::uint32_t horse;
    bool retired() const { return isHorseRetired(horse) != 0; }
    std::uint32_t sex() const { return horseSex(horse); }
    std::uint32_t age() const { return horseAge(horse); }
    std::uint32_t bestGrade() const { return horseBestGrade(horse); }
    std::uint32_t horseClassValue() const { return horseClass(horse); }
};

// The same read from the record of a main or abroad horse that the walk holds (Columns its
// layout), instead of through the accessors, each of which finds the record again. The class
// and the best grade are asked of main horses only.
template <class Columns>
struct HorseGroupFieldsIn {
    std::uint32_t horse;
    const std::uint8_t* record;
    bool retired() const { return Columns::Retired::getIn(record) != 0; }
    std::uint32_t sex() const { return Columns::Sex::getIn(record); }
    // The age is kept in the base horse record, which this record points to by index.
    std::uint32_t age() const { return BaseHorseRecord::Age::get(Columns::BaseIndex::getIn(record)); }
    std::uint32_t bestGrade() const {
        if constexpr (std::is_same_v<Columns, HorseRecord>) {
            // A main horse has two best-grade fields and the larger counts: 1 in the older field
            // and 3 in the other gives 3.
            const std::uint32_t older = Columns::BestGradeOlder::getIn(record);
            const std::uint32_t at3 = Columns::BestGradeAt3::getIn(record);
            return older > at3 ? older : at3;
        } else {
            return Columns::BestGrade::getIn(record);
        }
    }
    std::uint32_t horseClassValue() const {
        if constexpr (std::is_same_v<Columns, HorseRecord>) return Columns::Class::getIn(record);
        return horseClass(horse);
    }
};

// The horse groups, for a horse that is neither at stud nor skipped otherwise, whose region
// class bit (personRegionBit of horseRegion) is `regionBit`. Each group after the region is
// read from the record only when the flags name some of its bits (a group without any passes
// whatever the record holds).
template <class Fields>
[[gnu::always_inline]] inline bool horsePassesGroups(FindFlags flags, std::uint32_t horse, FindFlags regionBit,
                                                     const Fields& fields) {
    using namespace finder_detail;
    // Both readers must answer alike, or the result would depend on which walk met the horse; the
    // asserts here check the record reads against the accessors.
    assert(fields.retired() == (isHorseRetired(horse) != 0) && fields.sex() == horseSex(horse));
    // A retired horse needs bit 10; without it no other flag lets the horse in.
    if (fields.retired() && (flags & bit(10)) == 0) return false;
    if (!passes(flags, kHorseRegions, regionBit)) return false;
    const FindFlags sexes = bit(25) | bit(24);
    if ((flags & sexes) != 0 && !passes(flags, sexes, fields.sex() == 0 ? bit(25) : bit(24))) return false;
    const FindFlags ages = bit(23) | bit(22) | bit(21);
    if ((flags & ages) != 0) {
        const std::uint32_t age = fields.age();
        assert(age == horseAge(horse));
        // A horse under 3 gets no bit, so it is refused as soon as an age is asked for.
        const FindFlags ageBit = age == 3 ? bit(23) : age == 4 ? bit(22) : age >= 5 ? bit(21) : 0;
        if (!passes(flags, ages, ageBit)) return false;
    }
    const FindFlags grades = bit(20) | bit(19) | bit(18);
    constexpr FindFlags kClasses = 0x0003F800u;
    // Grade and class bits sift main horses only. A horse of another table passes them untested,
    // so a search with bit 20 still lists abroad horses if their region is admitted.
    if ((flags & (grades | kClasses)) != 0 && isMainHorseId(horse)) {
        const std::uint32_t grade = fields.bestGrade();
        assert(grade == horseBestGrade(horse));
        // The bits add up, so each asks for a grade or better: grade 2 sets bits 19 and 18 and is
        // found by either, but not by bit 20 alone.
        FindFlags gradeBits = 0;
        if (grade >= 3) gradeBits |= bit(20);
        if (grade >= 2) gradeBits |= bit(19);
        if (grade >= 1) gradeBits |= bit(18);
        if (!passes(flags, grades, gradeBits)) return false;
        const std::uint32_t horseClassValue = fields.horseClassValue();
        assert(horseClassValue == horseClass(horse));
        // Classes 0-6 lie on bits 11-17, so class 3 is bit 14; a higher value fits no class bit.
        const FindFlags classBit = horseClassValue <= 6 ? bit(11 + horseClassValue) : 0;
        if (!passes(flags, kClasses, classBit)) return false;
    }
    return true;
}

// The region class bits of the horses of one walk. A main or abroad horse's region is its
// trainer's (horseRegion), so the bit of each trainer met is worked out once a walk.
class HorseRegionBits {
public:
    FindFlags of(std::uint32_t horse) {
        using namespace finder_detail;
        // The trainer rule holds for main and abroad horses; the rest are asked directly and stay
        // out of the table.
        if (!isMainOrAbroadHorseId(horse)) return personRegionBit(horseRegion(horse));
        return ofTrainer(horse, horseTrainer(horse));
    }
    // A main or abroad horse whose trainer was read already.
    [[gnu::always_inline]] FindFlags ofTrainer(std::uint32_t horse, std::uint32_t trainer) {
        using namespace finder_detail;
        if (trainer >= trainerBits_.size()) return personRegionBit(horseRegion(horse));
        FindFlags& bits = trainerBits_[trainer];
        if (bits == kUnknown) bits = personRegionBit(trainerRegion(trainer));
        // Holds only while horseRegion of such a horse equals its trainer's region; if that rule
        // changes, the stored bits are wrong.
        assert(bits == personRegionBit(horseRegion(horse)));
        return bits;
    }

private:
    // Marks a trainer not met yet. Zero would not do, as personRegionBit returns it for a region
    // above 21, and it never returns all ones.
    static constexpr FindFlags kUnknown = 0xFFFFFFFFu;
    // The object lives for one walk, so a region changed between searches is picked up. The extra
    // slot takes the value kTrainerCount itself.
    std::array<FindFlags, kTrainerCount + 1> trainerBits_ = [] {
        std::array<FindFlags, kTrainerCount + 1> bits{};
        bits.fill(kUnknown);
        return bits;
    }();
};

// A walk of the main or the abroad table that matches no person: what every horse is asked
// (at stud, retired, its trainer for the region) is read from its record at once, instead of
// through the horse-level accessors, each of which finds the horse's table and record again.
// Columns is the table's record layout (HorseRecord, AbroadHorseRecord).
// Offers each horse that passes to the filter.
struct FilterOffer {
    // A reference, since the finder calls finish on its own run after the walk; a copy would lose
    // the count and the pick.
    finder_detail::FinderRun& run;
    FinderFilter filter;

    // The walk through the accessors calls this form and the record walk calls inRecord; both must
    // take the same horses.
    void operator()(std::uint32_t horse) const { run.offer(horse, filter); }
    template <class Columns>
    void inRecord(std::uint32_t horse, const std::uint8_t*) const {
        run.offer(horse, filter);
    }
};

// Offers each horse that passes to a filter of the horse and its next race, the next race of a
// main or abroad horse read from the record the walk reads already.
struct NextRaceOffer {
    finder_detail::FinderRun& run;
    NextRaceFilter filter;

    // The filter is called without a null test, so one is required here. Its score of 0 drops the
    // horse.
    void operator()(std::uint32_t horse) const { run.offerScored(horse, filter(horse, horseNextRace(horse))); }
    template <class Columns>
    void inRecord(std::uint32_t horse, const std::uint8_t* record) const {
        const RaceKey next = RaceKey::fromData(Columns::NextRace::Field::get(record));
        assert(next == horseNextRace(horse));
        run.offerScored(horse, filter(horse, next));
    }
};

// Offers the filter each horse that passes and has the status, the status of a main horse read
// from the record the walk reads already (no other table keeps one: their horses answer 0).
struct StatusOffer {
    finder_detail::FinderRun& run;
    HorseStatus status;
    FinderFilter filter;

    void operator()(std::uint32_t horse) const {
        // The status is tested first, so the filter sees no horse of another status.
        if (horseStatus(horse) == status) run.offer(horse, filter);
    }
    template <class Columns>
    void inRecord(std::uint32_t horse, const std::uint8_t* record) const {
        // An abroad record has no status to read, so its horses keep this value, which the assert
        // compares with the accessor's answer. A search for InTraining therefore takes them too.
        HorseStatus recorded = HorseStatus::InTraining;
        if constexpr (std::is_same_v<Columns, HorseRecord>)
            recorded = static_cast<HorseStatus>(Columns::Status::getIn(record));
        assert(recorded == horseStatus(horse));
        if (recorded == status) run.offer(horse, filter);
    }
};

// Walks one whole table by record. No person is matched here, and first must be the table's first
// id, because horse - first is the record number: kFirstAbroadHorseId reads record 0 of the abroad
// table.
template <class Columns, class Table, class Offer>
void walkTableRange(FindFlags flags, std::uint32_t first, std::uint32_t end, const Offer& offer) {
    using namespace finder_detail;
    HorseRegionBits regions;
    const bool withRetired = (flags & bit(10)) != 0;
    // The groups after the region: the sexes, ages, best grades and classes.
    const bool regionOnly = (flags & 0x03FFF800u) == 0;
    for (std::uint32_t horse = first; horse < end; ++horse) {
        const std::uint8_t* record = Table::record(horse - first);
        if (Columns::AtStud::getIn(record) != 0) continue;
        if (!withRetired && Columns::Retired::getIn(record) != 0) continue;
        const FindFlags regionBit = regions.ofTrainer(horse, Columns::Trainer::getIn(record));
        // With no bit from 25 to 11 set the later groups would pass anyway, so the region test is
        // enough. Bit 10 is missing from that mask because the retired test is done above.
        if (regionOnly ? !passes(flags, kHorseRegions, regionBit)
                       : !horsePassesGroups(flags, horse, regionBit, HorseGroupFieldsIn<Columns>{horse, record}))
            continue;
        offer.template inRecord<Columns>(horse, record);
    }
}

// Walks one id range. The record walk is taken only when no person is named and the range is
// exactly the main or the abroad table; otherwise the accessors are asked for each horse.
template <class Offer>
void walkHorseRange(FindFlags flags, std::uint32_t first, std::uint32_t end, std::uint32_t farm, std::uint32_t owner,
                    std::uint32_t trainer, const Offer& offer) {
    using namespace finder_detail;
    const bool anyone =
        admitsEveryone(farm, kNoBreeder) && admitsEveryone(owner, kNoOwner) && admitsEveryone(trainer, kNoTrainer);
    if (anyone && first == 0 && end == kFirstAbroadHorseId) {
        walkTableRange<HorseRecord, HorseTable>(flags, first, end, offer);
        return;
    }
    if (anyone && first == kFirstAbroadHorseId && end == kFirstOceaniaHorseId) {
        walkTableRange<AbroadHorseRecord, AbroadHorseTable>(flags, first, end, offer);
        return;
    }
    HorseRegionBits regions;
    // A person who admits everyone is not read from each horse's record.
    const bool anyFarm = admitsEveryone(farm, kNoBreeder);
    const bool anyOwner = admitsEveryone(owner, kNoOwner);
    const bool anyTrainer = admitsEveryone(trainer, kNoTrainer);
    for (std::uint32_t horse = first; horse < end; ++horse) {
        if (isHorseAtStud(horse)) continue;
        // A horse must fit each person named, so a farm and an owner together narrow the list.
        if (!anyFarm && !matchesPerson(farm, horseRestFarm(horse), kNoBreeder)) continue;
        if (!anyOwner && !matchesPerson(owner, horseOwner(horse), kNoOwner)) continue;
        if (!anyTrainer && !matchesPerson(trainer, horseTrainer(horse), kNoTrainer)) continue;
        if (!horsePassesGroups(flags, horse, regions.of(horse), HorseGroupFields{horse})) continue;
        offer(horse);
    }
}

// Visits the tables in rising id order and skips one whose region bits are all clear. The horse's
// own region is still tested inside: bit 31 alone walks the main table and drops horses of region
// 1. Main horses are reached through bits 31 and 30 only, whatever their trainer's region. With no
// region bit nothing is walked, so callers fill them in first.
template <class Offer>
void walkHorseTables(FindFlags flags, std::uint32_t farm, std::uint32_t owner, std::uint32_t trainer,
                     const Offer& offer) {
    using namespace finder_detail;
    if ((flags & (bit(31) | bit(30))) != 0) {
        walkHorseRange(flags, 0, kFirstAbroadHorseId, farm, owner, trainer, offer);
    }
    if ((flags & (bit(29) | bit(28))) != 0) {
        walkHorseRange(flags, kFirstAbroadHorseId, kFirstOceaniaHorseId, farm, owner, trainer, offer);
    }
    if ((flags & bit(27)) != 0) {
        walkHorseRange(flags, kFirstOceaniaHorseId, kFirstPublicHorseId, farm, owner, trainer, offer);
    }
    if ((flags & bit(26)) != 0) {
        walkHorseRange(flags, kFirstPublicHorseId, kHorseIdCount, farm, owner, trainer, offer);
    }
}

}  // namespace

// The general horse search behind the farm, owner and trainer forms below. A person value of none
// or beyond admits everyone, and a null filter takes each horse that passes, with score 0.
std::uint32_t findHorsesBy(FindFlags flags, std::uint32_t farm, std::uint32_t owner, std::uint32_t trainer,
                           FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    // Without this a call naming no region would visit no table at all.
    if ((flags & kHorseRegions) == 0) flags |= kHorseRegions;
    FinderRun run(flags, out, kNoHorse);
    walkHorseTables(flags, farm, owner, trainer, FilterOffer{run, filter});
    return run.finish(lastFoundHorse);
}

// Takes no flags: the six region classes are searched, and retired horses stay out because bit 10
// is clear.
std::uint32_t findHorsesWithNextRace(NextRaceFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    FinderRun run(kHorseRegions, out, kNoHorse);
    walkHorseTables(kHorseRegions, kAnyFarm, kAnyOwner, kAnyTrainer, NextRaceOffer{run, filter});
    return run.finish(lastFoundHorse);
}

// Testing the status in the offer, not in a caller's filter, lets the walk of the main table read
// it from the record in hand.
std::uint32_t findHorsesOfStatus(FindFlags flags, HorseStatus status, FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    if ((flags & kHorseRegions) == 0) flags |= kHorseRegions;
    FinderRun run(flags, out, kNoHorse);
    walkHorseTables(flags, kAnyFarm, kAnyOwner, kAnyTrainer, StatusOffer{run, status, filter});
    return run.finish(lastFoundHorse);
}

std::uint32_t findHorses(FindFlags flags, FinderFilter filter, std::uint16_t* out) {
    return findHorsesBy(flags, kAnyFarm, kAnyOwner, kAnyTrainer, filter, out);
}
std::uint32_t findHorsesByFlags(FindFlags flags, std::uint16_t* out) {
    return findHorsesBy(flags, kAnyFarm, kAnyOwner, kAnyTrainer, nullptr, out);
}
std::uint32_t findFarmHorses(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out) {
    return findHorsesBy(flags, farm, kAnyOwner, kAnyTrainer, filter, out);
}
std::uint32_t findFarmHorsesByFlags(FindFlags flags, std::uint32_t farm, std::uint16_t* out) {
    return findHorsesBy(flags, farm, kAnyOwner, kAnyTrainer, nullptr, out);
}
std::uint32_t findOwnerHorses(FindFlags flags, std::uint32_t owner, FinderFilter filter, std::uint16_t* out) {
    return findHorsesBy(flags, kAnyFarm, owner, kAnyTrainer, filter, out);
}
std::uint32_t findOwnerHorsesByFlags(FindFlags flags, std::uint32_t owner, std::uint16_t* out) {
    return findHorsesBy(flags, kAnyFarm, owner, kAnyTrainer, nullptr, out);
}
std::uint32_t findTrainerHorses(FindFlags flags, std::uint32_t trainer, FinderFilter filter, std::uint16_t* out) {
    return findHorsesBy(flags, kAnyFarm, kAnyOwner, trainer, filter, out);
}

// Walks the stable slots instead of the id tables, so the list comes in slot order, not id order.
std::uint32_t findStableHorsesBy(FindFlags flags, std::uint32_t farm, std::uint32_t trainer,
                                 FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    // Regions 0 and 1 are always admitted, so a caller cannot ask for one of them alone; bits 29
    // to 26 can only widen the list.
    flags |= bit(31) | bit(30);
    FinderRun run(flags, out, kNoHorse);
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        const std::uint32_t horse = ownHorseId(slot);
        // A slot may give an invalid id, so this test comes before the accessors that read the
        // horse.
        if (!isValidHorseId(horse) || isHorseAtStud(horse)) continue;
        if (!matchesPerson(farm, horseRestFarm(horse), kNoBreeder)) continue;
        if (!matchesPerson(trainer, horseTrainer(horse), kNoTrainer)) continue;
        if (!horsePassesGroups(flags, horse, personRegionBit(horseRegion(horse)), HorseGroupFields{horse})) continue;
        run.offer(horse, filter);
    }
    return run.finish(lastFoundHorse);
}

std::uint32_t findStableHorses(FindFlags flags, FinderFilter filter, std::uint16_t* out) {
    return findStableHorsesBy(flags, kAnyFarm, kAnyTrainer, filter, out);
}
std::uint32_t findStableHorsesByFlags(FindFlags flags, std::uint16_t* out) {
    return findStableHorsesBy(flags, kAnyFarm, kAnyTrainer, nullptr, out);
}
std::uint32_t findTrainerStableHorses(FindFlags flags, std::uint32_t trainer, FinderFilter filter, std::uint16_t* out) {
    return findStableHorsesBy(flags, kAnyFarm, trainer, filter, out);
}
std::uint32_t findStableHorsesOfTrainer(FindFlags flags, std::uint32_t trainer, std::uint16_t* out) {
    return findStableHorsesBy(flags, kAnyFarm, trainer, nullptr, out);
}

std::uint32_t findSiresBy(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    FinderRun run(flags, out, kNoSire);
    for (std::uint32_t sire = 0; sire < kSireCount; ++sire) {
        if (!matchesPerson(farm, sireFarm(sire), kNoBreeder)) continue;
        if (isSireSlotEmpty(sire) || isSireRetired(sire)) continue;
        // This group judges the region of the farm where the sire stands in sireFarm; the sire's
        // origin has its own group below.
        if (!passes(flags, 0xE0000000u, farmRegionBit(breederRegion(sireFarm(sire))))) continue;
        const bool full = isSireBookFull(sire);
        // Bits 28 and 27 are two demands, not a group: 28 wants a full book, 27 one that is not
        // full, and both together leave no sire.
        if ((flags & bit(28)) != 0 && !full) continue;
        if ((flags & bit(27)) != 0 && full) continue;
        const std::uint32_t country = sireOriginCountry(sire);
        // Countries 2 to 6 share bit 24; a value above 7 has no bit and fails once a country is
        // asked for.
        const FindFlags countryBit = country == 0 ? bit(26) : country == 1 ? bit(25)
                                   : country <= 6 ? bit(24) : country == 7 ? bit(23) : 0;
        if (!passes(flags, 0x07800000u, countryBit)) continue;
        run.offer(sire, filter);
    }
    return run.finish(lastFoundSire);
}

std::uint32_t findSires(FindFlags flags, FinderFilter filter, std::uint16_t* out) {
    return findSiresBy(flags, kAnyFarm, filter, out);
}
std::uint32_t findSiresByFlags(FindFlags flags, std::uint16_t* out) {
    return findSiresBy(flags, kAnyFarm, nullptr, out);
}
std::uint32_t findFarmSires(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out) {
    return findSiresBy(flags, farm, filter, out);
}
std::uint32_t findFarmSiresByFlags(FindFlags flags, std::uint32_t farm, std::uint16_t* out) {
    return findSiresBy(flags, farm, nullptr, out);
}

std::uint32_t findMaresBy(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    FinderRun run(flags, out, kNoMare);
    for (std::uint32_t mare = 0; mare < kMareCount; ++mare) {
        if (!matchesPerson(farm, mareFarm(mare), kNoBreeder)) continue;
        if (isMareSlotEmpty(mare) || isMareRetired(mare)) continue;
        if (!passes(flags, 0xE0000000u, farmRegionBit(breederRegion(mareFarm(mare))))) continue;
        const std::uint32_t pregnancy = marePregnancy(mare);
        // Values 0 to 2 lie on bits 28 to 26, so 1 is bit 27; a mare with 3 is listed only when no
        // pregnancy bit is set.
        const FindFlags pregnancyBit = pregnancy <= 2 ? bit(28 - pregnancy) : 0;
        if (!passes(flags, 0x1C000000u, pregnancyBit)) continue;
        const std::uint32_t country = mareCountry(mare);
        // The same country classes as for sires, each one bit lower because the pregnancies take
        // three bits.
        const FindFlags countryBit = country == 0 ? bit(25) : country == 1 ? bit(24)
                                   : country <= 6 ? bit(23) : country == 7 ? bit(22) : 0;
        if (!passes(flags, 0x03C00000u, countryBit)) continue;
        run.offer(mare, filter);
    }
    return run.finish(lastFoundMare);
}

std::uint32_t findMares(FindFlags flags, FinderFilter filter, std::uint16_t* out) {
    return findMaresBy(flags, kAnyFarm, filter, out);
}
std::uint32_t findMaresByFlags(FindFlags flags, std::uint16_t* out) {
    return findMaresBy(flags, kAnyFarm, nullptr, out);
}
std::uint32_t findFarmMares(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out) {
    return findMaresBy(flags, farm, filter, out);
}
std::uint32_t findFarmMaresByFlags(FindFlags flags, std::uint32_t farm, std::uint16_t* out) {
    return findMaresBy(flags, farm, nullptr, out);
}

std::uint32_t findPoniesBy(FindFlags flags, std::uint32_t farm, std::uint32_t owner,
                           FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    FinderRun run(flags, out, kNoPony);
    for (std::uint32_t pony = 0; pony < kPonyCount; ++pony) {
        // Tested first so that farm, owner and age are not read from an unused slot.
        if (isPonySlotEmpty(pony)) continue;
        if (!matchesPerson(farm, ponyFarm(pony), kNoBreeder)) continue;
        if (!matchesPerson(owner, ponyOwner(pony), kNoOwner)) continue;
        if (!passes(flags, 0xE0000000u, farmRegionBit(breederRegion(ponyFarm(pony))))) continue;
        const std::uint32_t age = ponyAge(pony);
        // Ages 1 and 2 have a bit; another age is found only when no age is asked for.
        const FindFlags ageBit = age == 1 ? bit(28) : age == 2 ? bit(27) : 0;
        if (!passes(flags, bit(28) | bit(27), ageBit)) continue;
        if (!passes(flags, bit(26) | bit(25), ponySex(pony) == 0 ? bit(26) : bit(25))) continue;
        const std::uint32_t country = ponyCountry(pony);
        // Unlike for sires and mares, country 7 has no bit here and fails once a country is named.
        const FindFlags countryBit = country == 0 ? bit(24) : country == 1 ? bit(23)
                                   : country <= 6 ? bit(22) : 0;
        if (!passes(flags, 0x01C00000u, countryBit)) continue;
        run.offer(pony, filter);
    }
    return run.finish(lastFoundPony);
}

std::uint32_t findPonies(FindFlags flags, FinderFilter filter, std::uint16_t* out) {
    return findPoniesBy(flags, kAnyFarm, kAnyOwner, filter, out);
}
std::uint32_t findPoniesByFlags(FindFlags flags, std::uint16_t* out) {
    return findPoniesBy(flags, kAnyFarm, kAnyOwner, nullptr, out);
}
std::uint32_t findFarmPonies(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out) {
    return findPoniesBy(flags, farm, kAnyOwner, filter, out);
}
std::uint32_t findFarmPoniesByFlags(FindFlags flags, std::uint32_t farm, std::uint16_t* out) {
    return findPoniesBy(flags, farm, kAnyOwner, nullptr, out);
}
std::uint32_t findOwnerPonies(FindFlags flags, std::uint32_t owner, FinderFilter filter, std::uint16_t* out) {
    return findPoniesBy(flags, kAnyFarm, owner, filter, out);
}
std::uint32_t findOwnerPoniesByFlags(FindFlags flags, std::uint32_t owner, std::uint16_t* out) {
    return findPoniesBy(flags, kAnyFarm, owner, nullptr, out);
}

std::uint32_t findMemorialHorses(FindFlags flags, FinderFilter filter, std::uint16_t* out) {
    using namespace finder_detail;
    FinderRun run(flags, out, kMemorialSlots);
    for (std::uint32_t slot = 0; slot < kMemorialSlots; ++slot) {
        // With neither bit set the unused slots are listed too, so a caller after the filled ones
        // must set bit 31.
        if (!passes(flags, bit(31) | bit(30), isMemorialSlotUsed(slot) ? bit(31) : bit(30))) continue;
        run.offer(slot, filter);
    }
    return run.finish(lastFoundMemorial);
}
std::uint32_t findMemorialHorsesByFlags(FindFlags flags, std::uint16_t* out) {
    return findMemorialHorses(flags, nullptr, out);
}

// Builds each possible key of the year instead of reading a list. One week has 14 keys for each of
// areas 0 to 4 and 1 for area 5, 71 in all, so 48 weeks give 3408; an output array needs at most
// one more than that. Keys come by month, week and area, so the second day of area 0 precedes the
// first day of area 1.
std::uint32_t findRaces(FindFlags flags, RaceFilter filter, RaceKey* out) {
    using namespace finder_detail;
    constexpr FindFlags kAreas = 0x7E000000u;
    if ((flags & kAreas) == 0) flags |= kAreas;
    // Keeps number 5 of each day in areas 0 to 2 and drops areas 3 to 5, which leaves 6 keys a
    // week.
    const bool onlyMainRace = (flags & bit(31)) != 0;
    RaceFinderRun run(flags, out, kNoRaceKey);
    auto consider = [&](RaceKey key) {
        // A key may stand for no race; it is dropped before the filter sees it.
        if (isValidRaceId(raceOfKey(key))) run.offer(key, filter);
    };
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (std::uint32_t week = 0; week < 4; ++week) {
            for (std::uint32_t area = 0; area < 6; ++area) {
                // Areas 0-5 lie on bits 30 down to 25, so area 4 is bit 26.
                if ((flags & bit(30 - area)) == 0) continue;
                if (area <= 2) {
                    for (std::uint32_t day = 0; day < 2; ++day) {
                        for (std::uint32_t number = 0; number < 7; ++number) {
                            if (onlyMainRace && number != 5) continue;
                            consider(makeRaceKey(month, week, day, area, number, 0));
                        }
                    }
                } else if (onlyMainRace) {
                    continue;
                } else if (area <= 4) {
                    // These areas have no day loop: the day stays 0 and the number runs to 13.
                    for (std::uint32_t number = 0; number < 14; ++number) {
                        consider(makeRaceKey(month, week, 0, area, number, 0));
                    }
                } else {
                    consider(makeRaceKey(month, week, 0, area, 0, 0));
                }
            }
        }
    }
    return run.finish(lastFoundRace);
}
std::uint32_t findRacesByFlags(FindFlags flags, RaceKey* out) { return findRaces(flags, nullptr, out); }

// Searches twelve lists stored end to end in RacePlanMem. A key held by two wanted lists is taken
// and counted twice.
std::uint32_t findPlanRaces(FindFlags flags, RaceFilter filter, RaceKey* out) {
    using namespace finder_detail;
    // Each value is the index after a list's last key and the start of the next list: list 1 runs
    // from 20 to 92, 73 keys.
    static constexpr std::uint32_t kListEnds[12] = {20, 93, 140, 145, 178, 298,
                                                    344, 353, 417, 523, 602, 622};
    if ((flags & kEveryPlanList) == 0) flags |= kEveryPlanList;
    RaceFinderRun run(flags, out, kNoRaceKey);
    const std::uint8_t* keys = memoryBlockPointer(RacePlanMem, 0);
    // Two bytes a key. A null block gives 0, so the loop reads nothing; a block of fewer than 622
    // keys cuts the lists off at its end.
    const std::uint32_t available = keys == nullptr ? 0 : RacePlanMem.size() / 2;
    std::uint32_t begin = 0;
    for (std::uint32_t list = 0; list < 12; ++list) {
        const std::uint32_t end = kListEnds[list];
        // The lists form three rows of four: bits 31-28 choose a column, 27-25 a row, and either
        // is enough. List 6 is wanted for bit 29 (6 % 4 = 2) or bit 26 (6 / 4 = 1).
        const bool wanted = (flags & bit(31 - list % 4)) != 0 || (flags & bit(27 - list / 4)) != 0;
        for (std::uint32_t n = begin; wanted && n < end && n < available; ++n) {
            const auto key = RaceKey::fromData(loadLittle<std::uint16_t>(keys + 2 * n));
            if (isValidRaceId(raceOfKey(key))) run.offer(key, filter);
        }
        // Moves on after an unwanted list too, or the next one would start too early.
        begin = end;
    }
    return run.finish(lastFoundRace);
}
std::uint32_t findPlanRacesByFlags(FindFlags flags, RaceKey* out) { return findPlanRaces(flags, nullptr, out); }

}  // namespace qv
