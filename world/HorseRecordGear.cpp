// Race gear and racing colours of a horse: the player's horses wear what their stable slot and
// the player's record say, the other domestic horses what their trainer and owner choose, and
// the visiting horses draw theirs at every call.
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

// What a computer-owned horse's gear depends on: its temperament and travel traits.
struct WornGearTraits {
    std::uint32_t temperament;
    std::uint32_t traits;
    std::uint32_t id;
};

WornGearTraits wornGearTraits(std::uint32_t id) {
    return WornGearTraits{horseTemperament(id), horseTravelTolerance(id) + horseTraitA(id), id};
}

// Whether a computer-owned horse wears gear kind 1-5.
bool computerHorseWears(const WornGearTraits& t, std::uint32_t kind) {
    const std::uint32_t temperament = t.temperament;
    const std::uint32_t traits = t.traits;
    switch (kind) {
        case 1: return temperament == 3 || (temperament == 2 && traits > 5);
        case 2: return horseVitalityCap(t.id) < 140;
        case 3: return traits > 6;
        case 4: return (temperament == 2 && traits < 6) || (temperament == 3 && traits > 5);
        default: return temperament == 3 && traits < 6;
    }
}

bool wears(std::uint32_t id, std::uint32_t kind) {
    if (!isValidHorseId(id)) return false;
    if (isPlayersHorse(id)) return kSlotGear[kind - 1](findOwnHorse(id)) != 0;
    return computerHorseWears(wornGearTraits(id), kind);
}

// The picture variant of a worn gear kind 1-4.
std::uint32_t horseGearVariant(std::uint32_t id, std::uint32_t kind) {
    if (!wears(id, kind)) return 0;
    if (isPlayersHorse(id)) return kSlotGear[kind - 1](findOwnHorse(id));
    if (isMainHorseId(id)) return kTrainerGear[kind - 1](horseTrainer(id));
    return 1 + randomBelow(8);
}

// Colours 0-12 and patterns 0-17 of the silks.
std::uint32_t silks(std::uint32_t id, PlayerValue player, OwnerValue owner, std::uint32_t draws) {
    if (!isValidHorseId(id)) return 0;
    if (isPlayersHorse(id)) return player();
    if (isMainHorseId(id)) return owner(horseOwner(id));
    return randomBelow(draws);
}

}  // namespace

bool horseWearsGear1(std::uint32_t id) { return wears(id, 1); }
bool horseWearsGear2(std::uint32_t id) { return wears(id, 2); }
bool horseWearsGear3(std::uint32_t id) { return wears(id, 3); }
bool horseWearsGear4(std::uint32_t id) { return wears(id, 4); }
bool horseWearsGear5(std::uint32_t id) { return wears(id, 5); }
std::uint32_t horseGear1(std::uint32_t id) { return horseGearVariant(id, 1); }
std::uint32_t horseGear2(std::uint32_t id) { return horseGearVariant(id, 2); }
std::uint32_t horseGear3(std::uint32_t id) { return horseGearVariant(id, 3); }
std::uint32_t horseGear4(std::uint32_t id) { return horseGearVariant(id, 4); }
std::uint32_t horseGear5(std::uint32_t id) { return wears(id, 5) ? 1 : 0; }

std::uint32_t horseColour1(std::uint32_t id) { return silks(id, playerColour1, ownerColour1, 13); }
std::uint32_t horseColour2(std::uint32_t id) { return silks(id, playerColour2, ownerColour2, 13); }
std::uint32_t horseColour3(std::uint32_t id) { return silks(id, playerColour3, ownerColour3, 13); }
std::uint32_t horseColour4(std::uint32_t id) { return silks(id, playerColour4, ownerColour4, 13); }
std::uint32_t horsePattern1(std::uint32_t id) { return silks(id, playerPattern1, ownerPattern1, 18); }
std::uint32_t horsePattern2(std::uint32_t id) { return silks(id, playerPattern2, ownerPattern2, 18); }
std::uint32_t horsePattern1Picture(std::uint32_t id) { return patternPicture1(horsePattern1(id)); }
std::uint32_t horsePattern2Picture(std::uint32_t id) { return patternPicture2(horsePattern2(id)); }

HorseGearAndSilks horseGearAndSilks(std::uint32_t id) {
    HorseGearAndSilks out{};
    if (!isValidHorseId(id)) {
        out.patternPicture[0] = patternPicture1(0);
        out.patternPicture[1] = patternPicture2(0);
        return out;
    }
    if (isPlayersHorse(id)) {
        const std::uint32_t slot = findOwnHorse(id);
        for (std::uint32_t k = 0; k < 5; ++k) out.gear[k] = kSlotGear[k](slot);
        if (out.gear[4] != 0) out.gear[4] = 1;
        out.colour[0] = playerColour1();
        out.colour[1] = playerColour2();
        out.colour[2] = playerColour3();
        out.colour[3] = playerColour4();
        out.patternPicture[0] = patternPicture1(playerPattern1());
        out.patternPicture[1] = patternPicture2(playerPattern2());
        return out;
    }
    const WornGearTraits traits = wornGearTraits(id);
    bool worn[5];
    for (std::uint32_t k = 0; k < 5; ++k) worn[k] = computerHorseWears(traits, k + 1);
    if (isMainHorseId(id)) {
        const std::uint32_t trainer = horseTrainer(id);
        for (std::uint32_t k = 0; k < 4; ++k) out.gear[k] = worn[k] ? kTrainerGear[k](trainer) : 0;
        out.gear[4] = worn[4] ? 1 : 0;
        const std::uint32_t owner = horseOwner(id);
        out.colour[0] = ownerColour1(owner);
        out.colour[1] = ownerColour2(owner);
        out.colour[2] = ownerColour3(owner);
        out.colour[3] = ownerColour4(owner);
        out.patternPicture[0] = patternPicture1(ownerPattern1(owner));
        out.patternPicture[1] = patternPicture2(ownerPattern2(owner));
        return out;
    }
    // A visiting horse draws each worn variant, then its colours and patterns, in that order.
    for (std::uint32_t k = 0; k < 4; ++k) out.gear[k] = worn[k] ? 1 + randomBelow(8) : 0;
    out.gear[4] = worn[4] ? 1 : 0;
    for (std::uint32_t& c : out.colour) c = randomBelow(13);
    const std::uint32_t pattern1 = randomBelow(18);
    out.patternPicture[0] = patternPicture1(pattern1);
    const std::uint32_t pattern2 = randomBelow(18);
    out.patternPicture[1] = patternPicture2(pattern2);
    return out;
}

}  // namespace qv
