// What a stallion and a broodmare have alike. Each record names the farm where the horse
// stands and links a base horse record, which keeps the innate values, and an ancestor record,
// which keeps the name and pedigree; the game reads these the same way for both through the
// record's Farm, Base and Ancestor columns over Table. world/Sires.h and world/Mares.h give the
// reads their names. An invalid id reads base 8966 and ancestor 25600, whose values are the
// invalid-id values.
#pragma once

#include <cstdint>

#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"

namespace qv {

// Holds no data: each read looks up the linked id through a column and passes it straight to the
// getter of the base horse or ancestor, so a changed link or record shows at the next call. Reads
// need no validity test because the columns turn an invalid id into a link that yields the
// invalid-id values. Writes have no such fallback and test the id themselves.
template <class Table, class Farm, class Base, class Ancestor>
struct BreedingStock {
    // The number of slots in the table, not of horses: a walk over it must skip those for which
    // isSlotEmpty is true.
    static constexpr std::uint32_t count = Table::count;

    // The slot holds no horse (no valid base record).
    static bool isSlotEmpty(std::uint32_t id) { return !isValidBaseHorse(Base::get(id)); }

    // The location tests below all start from this farm. Japan and abroad are decided by the
    // farm's number, below 40 or from 40 up, but USA and Europe by the region stored in the farm's
    // record. A number beyond the last farm is neither in Japan nor abroad.
    static std::uint32_t farm(std::uint32_t id) { return Farm::get(id); }
    static bool isInJapan(std::uint32_t id) { return isDomesticBreeder(farm(id)); }
    static bool isAbroad(std::uint32_t id) { return isForeignBreeder(farm(id)); }
    static bool isAtPlayerFarm(std::uint32_t id) { return farm(id) == kPlayerFarm; }
    static bool isInUsa(std::uint32_t id) { return isUsaFarm(farm(id)); }
    static bool isInEurope(std::uint32_t id) { return isEuropeFarm(farm(id)); }

    static std::uint32_t ability(std::uint32_t id) { return baseHorseAbility(Base::get(id)); }
    static std::uint32_t speed(std::uint32_t id) { return baseHorseSpeed(Base::get(id)); }
    static std::uint32_t stamina(std::uint32_t id) { return baseHorseStamina(Base::get(id)); }
    static std::uint32_t vitalityCapCode(std::uint32_t id) { return baseHorseVitalityCapCode(Base::get(id)); }
    static std::uint32_t vitalityCap(std::uint32_t id) { return baseHorseVitalityCap(Base::get(id)); }
    static std::uint32_t age(std::uint32_t id) { return baseHorseAge(Base::get(id)); }
    static std::uint32_t bloodLine(std::uint32_t id) { return baseHorseBloodLine(Base::get(id)); }
    // The line is kept in the base horse, so anything else that reads the same base horse sees the
    // change. The test keeps an invalid id from sending the write on to the base id that its
    // column yields.
    static void setBloodLine(std::uint32_t id, std::uint32_t line) {
        if (Table::isValid(id)) setBaseHorseBloodLine(Base::get(id), line);
    }
    // The qv:: is needed here and in the similar functions below: without it the name would mean
    // this member, which would call itself without end and take the line for a horse id.
    static const char* bloodLineName(std::uint32_t id) { return qv::bloodLineName(bloodLine(id)); }
    static std::uint32_t coatColour(std::uint32_t id) { return baseHorseCoatColour(Base::get(id)); }
    static const char* coatColourName(std::uint32_t id) { return qv::coatColourName(coatColour(id)); }
    static std::uint32_t coatGroup(std::uint32_t id) { return qv::coatGroup(coatColour(id)); }
    static std::uint32_t earlySpeed(std::uint32_t id) { return baseHorseEarlySpeed(Base::get(id)); }
    static std::uint32_t growthType(std::uint32_t id) { return baseHorseGrowthType(Base::get(id)); }
    // Derived from the growth type on each call, so there is no second value to keep in step.
    static std::uint32_t growthClass(std::uint32_t id) { return growthClassOfType(growthType(id)); }
    static const char* growthClassName(std::uint32_t id) { return qv::growthClassName(growthClass(id)); }
    static std::uint32_t grit(std::uint32_t id) { return baseHorseGrit(Base::get(id)); }
    static std::uint32_t travelTolerance(std::uint32_t id) { return baseHorseTravelTolerance(Base::get(id)); }
    static std::uint32_t finishKick(std::uint32_t id) { return baseHorseFinishKick(Base::get(id)); }
    static bool hasHighFinishKick(std::uint32_t id) { return isStrongFinishKick(finishKick(id)); }
    static std::uint32_t temperament(std::uint32_t id) { return baseHorseTemperament(Base::get(id)); }
    // Temperament is marked in the opposite sense to the heavy-track and dirt aptitudes, which go
    // through markWorstFirst, so the two helpers must not be exchanged.
    static const char* temperamentMark(std::uint32_t id) { return markBestFirst(temperament(id)); }
    static std::uint32_t heavyTrackAptitude(std::uint32_t id) { return baseHorseHeavyTrackAptitude(Base::get(id)); }
    static const char* heavyTrackMark(std::uint32_t id) { return markWorstFirst(heavyTrackAptitude(id)); }
    static std::uint32_t dirtAptitude(std::uint32_t id) { return baseHorseDirtAptitude(Base::get(id)); }
    static const char* dirtMark(std::uint32_t id) { return markWorstFirst(dirtAptitude(id)); }
    static std::uint32_t turfAptitude(std::uint32_t id) { return baseHorseTurfAptitude(Base::get(id)); }
    static std::uint32_t faceMarking(std::uint32_t id) { return baseHorseFaceMarking(Base::get(id)); }
    static std::uint32_t legMarking(std::uint32_t id, std::uint32_t leg) {
        return baseHorseLegMarking(Base::get(id), leg);
    }
    // Not stored either: it follows from speed and stamina, in that order, and shifts when the
    // base horse's values do.
    static std::uint32_t distanceAptitude(std::uint32_t id) { return aptitudeClass(speed(id), stamina(id)); }
    static const char* distanceAptitudeName(std::uint32_t id) { return qv::distanceAptitudeName(distanceAptitude(id)); }

    static const char* name(std::uint32_t id) { return ancestorName(Ancestor::get(id)); }
    static std::uint32_t nameId(std::uint32_t id, std::uint32_t part) {
        return ancestorNameId(Ancestor::get(id), part);
    }
    // This and the next two return ancestor ids, not stallion or broodmare ids, so the results
    // belong in the ancestor functions and not back in this struct.
    static std::uint32_t sireAncestor(std::uint32_t id) { return ancestorSireLink(Ancestor::get(id)); }
    static std::uint32_t damAncestor(std::uint32_t id) { return ancestorDamLink(Ancestor::get(id)); }
    // Takes two steps up the pedigree: if the horse's ancestor record names dam 200 and record 200
    // names sire 300, the answer is 300.
    static std::uint32_t damSireAncestor(std::uint32_t id) {
        return Table::isValid(id) ? ancestorSireLink(damAncestor(id)) : kUnknownAncestor;
    }
    static const char* damSireName(std::uint32_t id) { return ancestorName(damSireAncestor(id)); }
    static std::uint32_t number(std::uint32_t id) { return ancestorNumber(Ancestor::get(id)); }
    // The number belongs to the ancestor record, not to the slot, and as with the blood line an
    // invalid id must not reach the write.
    static void setNumber(std::uint32_t id, std::uint32_t number) {
        if (Table::isValid(id)) setAncestorNumber(Ancestor::get(id), number);
    }
};

}  // namespace qv
