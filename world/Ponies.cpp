/*
 * Answers questions about a foal by joining its own record to the tables it points into. Innate
 * values take two steps: the foal id gives a base index, and the base horse table is then read or
 * written at that index. The name and the body size come from the parents instead, while the trial
 * time and the distance tendency are worked out from innate values on each call and stored
 * nowhere. A foal must therefore be linked to a base horse before its innate setters have any
 * effect, and initPonyRecord cuts that link again.
 */
#include "world/Ponies.h"

#include <array>

#include "engine/Format.h"
#include "game/world/GameState.h"
#include "screens/world/WeekRules.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/FoalSlots.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Sires.h"

namespace qv {

namespace {
std::uint32_t ponyBase(std::uint32_t id) { return ponyBaseIndex(id); }
}  // namespace

// Writes each field's "none" or zero value into the foal record only; the base horse it pointed to
// is not cleared here.
void initPonyRecord(std::uint32_t id) {
    if (!isValidPonyId(id)) return;
    // This is the field that makes the slot count as empty, since isPonySlotEmpty looks at nothing
    // else.
    setPonyBaseIndex(id, kNoBaseHorse);
    setPonyDam(id, kNoMare);
    setPonyBreeder(id, kNoBreeder);
    setPonyFarm(id, kNoBreeder);
    setPonyValue(id, 0);
    setPonySire(id, kNoSire);
    setPonyOwner(id, kNoOwner);
    setPonyCountry(id, 0);
    setPonySex(id, 0);
}

bool isPonySlotEmpty(std::uint32_t id) { return !isValidBaseHorse(ponyBaseIndex(id)); }
bool isPlayersPony(std::uint32_t id) { return isPlayerOwner(ponyOwner(id)); }
const char* ponyCountryName(std::uint32_t id) { return originCountryName(ponyCountry(id)); }
const char* ponySexName(std::uint32_t id) { return sexName(ponySex(id)); }
bool isPonyAtDomesticFarm(std::uint32_t id) { return isDomesticBreeder(ponyFarm(id)); }

// An invalid foal has base index 8966: its getters give the invalid-id values and its
// setters write nothing.
std::uint32_t ponyAbility(std::uint32_t id) { return baseHorseAbility(ponyBase(id)); }
void setPonyAbility(std::uint32_t id, std::uint32_t ability) { setBaseHorseAbility(ponyBase(id), ability); }
std::uint32_t ponySpeed(std::uint32_t id) { return baseHorseSpeed(ponyBase(id)); }
std::uint32_t ponyStamina(std::uint32_t id) { return baseHorseStamina(ponyBase(id)); }
std::uint32_t ponyVitalityCapCode(std::uint32_t id) { return baseHorseVitalityCapCode(ponyBase(id)); }
void lowerPonyVitalityCapCode(std::uint32_t id, std::uint32_t n) { subtractBaseHorseVitalityCapCode(ponyBase(id), n); }
// One code step is worth two points of the cap, so an odd amount is rounded down: code 20 with
// amount 5 becomes 18 and returns 136. The code stops at 0, so the result is never below 100.
std::uint32_t lowerPonyVitalityCap(std::uint32_t id, std::uint32_t amount) {
    lowerPonyVitalityCapCode(id, amount / 2);
    return 2 * ponyVitalityCapCode(id) + 100;
}
std::uint32_t ponyAge(std::uint32_t id) { return baseHorseAge(ponyBase(id)); }
std::uint32_t ponyBloodLine(std::uint32_t id) { return baseHorseBloodLine(ponyBase(id)); }
void setPonyBloodLine(std::uint32_t id, std::uint32_t line) { setBaseHorseBloodLine(ponyBase(id), line); }
const char* ponyBloodLineName(std::uint32_t id) { return bloodLineName(ponyBloodLine(id)); }
std::uint32_t ponyCoatColour(std::uint32_t id) { return baseHorseCoatColour(ponyBase(id)); }
const char* ponyCoatColourName(std::uint32_t id) { return coatColourName(ponyCoatColour(id)); }
std::uint32_t ponyEarlySpeed(std::uint32_t id) { return baseHorseEarlySpeed(ponyBase(id)); }
void raisePonyEarlySpeed(std::uint32_t id, std::uint32_t n) { addBaseHorseEarlySpeed(ponyBase(id), n); }
std::uint32_t ponyGrowthType(std::uint32_t id) { return baseHorseGrowthType(ponyBase(id)); }
std::uint32_t ponyGrit(std::uint32_t id) { return baseHorseGrit(ponyBase(id)); }
std::uint32_t ponyTravelTolerance(std::uint32_t id) { return baseHorseTravelTolerance(ponyBase(id)); }
std::uint32_t ponyFinishKick(std::uint32_t id) { return baseHorseFinishKick(ponyBase(id)); }
bool hasPonyHighFinishKick(std::uint32_t id) { return isStrongFinishKick(ponyFinishKick(id)); }
std::uint32_t ponyFaceMarking(std::uint32_t id) { return baseHorseFaceMarking(ponyBase(id)); }
std::uint32_t ponyLegMarking(std::uint32_t id, std::uint32_t leg) { return baseHorseLegMarking(ponyBase(id), leg); }

const char* ponyProvisionalName(std::uint32_t id) {
    // The text stays valid until the fifth later call reuses its buffer, so a caller that keeps a
    // name must copy it.
    static TextRing<5, 33> ring;
    char* text = ring.next();
    // Born age - 1 years ago; a foal of age 0 counts as born next year.
    const std::int32_t born = static_cast<std::int32_t>(currentYearMod10000()) + 100 -
                              (static_cast<std::int32_t>(ponyAge(id)) - 1);
    // Keeps the last two digits and forces them into 0 to 99. In year 1999 a foal of age 0 gives
    // 1999 + 100 + 1 = 2100, shown as 00.
    const std::int32_t year = ((born % 100) + 100) % 100;
    return formatString(text, ring.capacity, "%s%02w", mareName(ponyDam(id)), year);
}

const char* ponyDisplayName(std::uint32_t id) {
    // Ownership alone picks the branch, so a player's foal without a slot does not fall back to
    // the provisional name.
    if (isPlayersPony(id)) return ownFoalName(findOwnFoal(id));
    return ponyProvisionalName(id);
}

std::uint32_t ponyBodySizeClass(std::uint32_t id) {
    // Parents of classes 1 and 2 add up to 3 and give a middle foal; large needs a sum of at least
    // 4.
    const std::uint32_t sum = sireBodySizeClass(ponySire(id)) + mareBodySizeClass(ponyDam(id));
    if (sum <= 1) return 0;
    if (sum <= 3) return 1;
    return 2;
}

std::uint32_t ponyDistanceTendency(std::uint32_t id) {
    const std::uint32_t score = aptitudeScore(ponySpeed(id), ponyStamina(id));
    // The bounds differ: exactly 1600 still leans to speed, while exactly 2400 already leans to
    // stamina.
    if (score <= 1600) return 0;
    if (score < 2400) return 1;
    return 2;
}

std::uint32_t ponyTime(std::uint32_t id) {
    const std::uint32_t ability = ponyAbility(id);
    // Ability counts only above 30, and the test keeps the unsigned subtraction from wrapping.
    // Ability 60, speed 50 and factor 180 give 900 + 540 = 1440, a gain of 14 and a time of 111,
    // or 11.1 seconds.
    const std::uint32_t strength = 30 * (ability > 30 ? ability - 30 : 0) +
                                   ponySpeed(id) * ponyGrowthTimeFactor(id) * 6 / 100;
    const std::uint32_t gain = strength / 100;
    // A better foal has a lower time, which stops at 0 instead of wrapping.
    return gain < 125 ? 125 - gain : 0;
}

std::uint32_t ponyGrowthTimeFactor(std::uint32_t id) {
    static constexpr std::array<std::uint32_t, 8> kFactors = {180, 175, 170, 165,
                                                              155, 150, 145, 140};
    const std::uint32_t type = ponyGrowthType(id);
    // A type outside the table gets 165, the same factor as type 3. Higher factors make speed
    // count for more in ponyTime.
    return type < kFactors.size() ? kFactors[type] : 165;
}

bool loadPonyFile(const char* name) { return loadMasterFile<PonyTable>(name); }

}  // namespace qv
