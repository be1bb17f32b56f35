// Race gear and racing colours of a horse: the player's horses wear what their stable slot and
// the player's record say, the other domestic horses what their trainer and owner choose, and
// the visiting horses draw theirs at every call.
#include <cassert>

#include "engine/Random.h"
#include "world/HorseRecords.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

using SlotValue = std::uint32_t (*)(std::uint32_t);
using TrainerValue = std::uint32_t (*)(std::uint32_t);
using OwnerValue = std::uint32_t (*)(std::uint32_t);
using PlayerValue = std::uint32_t (*)();

constexpr SlotValue kSlotGear[5] = {ownHorseGear1, ownHorseGear2, ownHorseGear3, ownHorseGear4,
                                    ownHorseGear5};
constexpr TrainerValue kTrainerGear[4] = {trainerGear1Variant, trainerGear2Variant,
                                          trainerGear3Variant, trainerGear4Variant};

constexpr PlayerValue kPlayerColour[4] = {playerColour1, playerColour2, playerColour3, playerColour4};
constexpr OwnerValue kOwnerColour[4] = {ownerColour1, ownerColour2, ownerColour3, ownerColour4};

// Whose gear and silks a horse wears, looked up once: its stable slot's and the player's, its
// trainer's and owner's (another domestic horse), or its own draws (a visiting horse).
struct Wearer {
    enum class Kind { None, Player, Domestic, Visitor };
    Kind kind = Kind::None;
    std::uint32_t id = 0;
    std::uint32_t slot = 0;  // the player's horse
    std::uint32_t owner = kNoOwner;  // a domestic horse's
    // A computer-owned horse: what its gear depends on, its temperament, travel traits and
    // vitality cap.
    std::uint32_t temperament = 0;
    std::uint32_t traits = 0;
    std::uint32_t vitalityCap = 0;
};

Wearer wearerOf(std::uint32_t id) {
    Wearer w;
    w.id = id;
    if (!isValidHorseId(id)) return w;
    // The owner and the innate values read once, from the horse's record and its base record,
    // rather than each through a horse-level accessor that finds both again.
    const bool main = isMainHorseId(id);
    const std::uint32_t owner = main ? horseOwner(id) : kNoOwner;
    assert((main && owner == kPlayerOwner) == isPlayersHorse(id));
    if (main && owner == kPlayerOwner) {
        w.kind = Wearer::Kind::Player;
        w.slot = findOwnHorse(id);
        return w;
    }
    w.kind = main ? Wearer::Kind::Domestic : Wearer::Kind::Visitor;
    w.owner = owner;
    const std::uint32_t base = horseBaseIndex(id);
    w.temperament = baseHorseTemperament(base);
    w.traits = baseHorseTravelTolerance(base) + baseHorseGrit(base);
    w.vitalityCap = 100 + 2 * baseHorseVitalityCapCode(base);
    assert(w.temperament == horseTemperament(id) && w.vitalityCap == horseVitalityCap(id));
    assert(w.traits == horseTravelTolerance(id) + horseGrit(id));
    return w;
}

// Whether the horse wears gear kind 1-5.
bool wears(const Wearer& w, std::uint32_t kind) {
    const std::uint32_t temperament = w.temperament;
    const std::uint32_t traits = w.traits;
    switch (w.kind) {
        case Wearer::Kind::None: return false;
        case Wearer::Kind::Player: return kSlotGear[kind - 1](w.slot) != 0;
        default: break;
    }
    switch (kind) {
        case 1: return temperament == 3 || (temperament == 2 && traits > 5);
        case 2: return w.vitalityCap < 140;
        case 3: return traits > 6;
        case 4: return (temperament == 2 && traits < 6) || (temperament == 3 && traits > 5);
        default: return temperament == 3 && traits < 6;
    }
}

// The picture variant of a worn gear kind 1-4, given whether it is worn and, for a domestic
// horse, its trainer (a visiting horse draws it).
std::uint32_t gearVariant(const Wearer& w, bool worn, std::uint32_t trainer, std::uint32_t kind) {
    if (!worn) return 0;
    switch (w.kind) {
        case Wearer::Kind::Player: return kSlotGear[kind - 1](w.slot);
        case Wearer::Kind::Domestic: return kTrainerGear[kind - 1](trainer);
        default: return 1 + randomBelow(8);
    }
}

std::uint32_t horseGearVariant(std::uint32_t id, std::uint32_t kind) {
    const Wearer w = wearerOf(id);
    const bool worn = wears(w, kind);
    return gearVariant(w, worn, worn && w.kind == Wearer::Kind::Domestic ? horseTrainer(id) : 0, kind);
}

// Colours 0-12 and patterns 0-17 of the silks, given a domestic horse's owner.
std::uint32_t silks(const Wearer& w, std::uint32_t owner, PlayerValue player, OwnerValue ofOwner, std::uint32_t draws) {
    switch (w.kind) {
        case Wearer::Kind::None: return 0;
        case Wearer::Kind::Player: return player();
        case Wearer::Kind::Domestic: return ofOwner(owner);
        default: return randomBelow(draws);
    }
}

std::uint32_t silks(std::uint32_t id, PlayerValue player, OwnerValue ofOwner, std::uint32_t draws) {
    const Wearer w = wearerOf(id);
    return silks(w, w.kind == Wearer::Kind::Domestic ? w.owner : 0, player, ofOwner, draws);
}

}  // namespace

bool horseWearsGear1(std::uint32_t id) { return wears(wearerOf(id), 1); }
bool horseWearsGear2(std::uint32_t id) { return wears(wearerOf(id), 2); }
bool horseWearsGear3(std::uint32_t id) { return wears(wearerOf(id), 3); }
bool horseWearsGear4(std::uint32_t id) { return wears(wearerOf(id), 4); }
bool horseWearsGear5(std::uint32_t id) { return wears(wearerOf(id), 5); }
std::uint32_t horseGear1(std::uint32_t id) { return horseGearVariant(id, 1); }
std::uint32_t horseGear2(std::uint32_t id) { return horseGearVariant(id, 2); }
std::uint32_t horseGear3(std::uint32_t id) { return horseGearVariant(id, 3); }
std::uint32_t horseGear4(std::uint32_t id) { return horseGearVariant(id, 4); }
std::uint32_t horseGear5(std::uint32_t id) { return wears(wearerOf(id), 5) ? 1 : 0; }

std::uint32_t horseColour1(std::uint32_t id) { return silks(id, kPlayerColour[0], kOwnerColour[0], 13); }
std::uint32_t horseColour2(std::uint32_t id) { return silks(id, kPlayerColour[1], kOwnerColour[1], 13); }
std::uint32_t horseColour3(std::uint32_t id) { return silks(id, kPlayerColour[2], kOwnerColour[2], 13); }
std::uint32_t horseColour4(std::uint32_t id) { return silks(id, kPlayerColour[3], kOwnerColour[3], 13); }
std::uint32_t horsePattern1(std::uint32_t id) { return silks(id, playerPattern1, ownerPattern1, 18); }
std::uint32_t horsePattern2(std::uint32_t id) { return silks(id, playerPattern2, ownerPattern2, 18); }
std::uint32_t horsePattern1Picture(std::uint32_t id) { return patternPicture1(horsePattern1(id)); }
std::uint32_t horsePattern2Picture(std::uint32_t id) { return patternPicture2(horsePattern2(id)); }

HorseGearAndSilks horseGearAndSilks(std::uint32_t id) {
    // In the order of the single getters, so that a visiting horse draws in the same order.
    const Wearer w = wearerOf(id);
    const bool domestic = w.kind == Wearer::Kind::Domestic;
    const std::uint32_t trainer = domestic ? horseTrainer(id) : 0;
    const std::uint32_t owner = domestic ? w.owner : 0;
    HorseGearAndSilks out{};
    for (std::uint32_t k = 0; k < 4; ++k) out.gear[k] = gearVariant(w, wears(w, k + 1), trainer, k + 1);
    out.gear[4] = wears(w, 5) ? 1 : 0;
    if (domestic) {
        // The owner's silks, its record found once for the six of them (an owner no table holds
        // answers 0 for each, as its getters do).
        const bool valid = OwnerTable::isValid(owner);
        const std::uint8_t* record = OwnerTable::record(owner);
        const auto field = [&](auto column) -> std::uint32_t { return valid ? decltype(column)::getIn(record) : 0; };
        out.colour[0] = field(owner_columns::Colour1{});
        out.colour[1] = field(owner_columns::Colour2{});
        out.colour[2] = field(owner_columns::Colour3{});
        out.colour[3] = field(owner_columns::Colour4{});
        out.patternPicture[0] = patternPicture1(field(owner_columns::Pattern1{}));
        out.patternPicture[1] = patternPicture2(field(owner_columns::Pattern2{}));
        for (std::uint32_t c = 0; c < 4; ++c) assert(out.colour[c] == kOwnerColour[c](owner));
        assert(out.patternPicture[0] == patternPicture1(ownerPattern1(owner)));
        assert(out.patternPicture[1] == patternPicture2(ownerPattern2(owner)));
        return out;
    }
    for (std::uint32_t c = 0; c < 4; ++c) out.colour[c] = silks(w, owner, kPlayerColour[c], kOwnerColour[c], 13);
    out.patternPicture[0] = patternPicture1(silks(w, owner, playerPattern1, ownerPattern1, 18));
    out.patternPicture[1] = patternPicture2(silks(w, owner, playerPattern2, ownerPattern2, 18));
    return out;
}

}  // namespace qv
