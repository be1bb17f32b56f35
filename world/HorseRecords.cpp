/*
 * Answers for a horse by id alone: tests on the id pick the main, foreign, Oceania or local-track
 * table, and the work goes on with that table's own index. Next-race changes run through one
 * setter, which takes a main horse out of its old race, stores the new key and then counts an
 * entrant only for what was really stored. Growth and class follow from the horse's age and the
 * current month. Resetting a main record uses the ordinary setters with their side effects, so the
 * order of its steps counts, and loading hands a check of the raw records to the table loader.
 */
#include "world/HorseRecords.h"

#include <vector>

#include "game/world/GameState.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/EnumerationNames.h"
#include "world/HorseNames.h"
#include "world/HorseNextRace.h"
#include "world/Mares.h"
#include "world/Sires.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

namespace hc = horse_columns;

// One row for each growth type, one column for each month. Every row climbs to 190 and falls
// again, later from row to row: row 0 first reaches it at index 10 (October at age 3), row 7 at
// index 45 (September at age 6).
constexpr std::uint8_t kGrowthCurves[8][61] = {
    {
        180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 190, 188, 186, 184, 182,
        180, 178, 176, 175, 174, 173, 172, 171, 170, 169, 168, 167, 166, 165, 164, 163,
        162, 161, 160, 159, 158, 157, 156, 155, 154, 153, 152, 151, 150, 149, 148, 147,
        146, 145, 144, 143, 142, 141, 140, 139, 138, 137, 136, 135, 134
    },
    {
        175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190,
        190, 188, 186, 184, 182, 180, 178, 176, 175, 174, 173, 172, 171, 170, 169, 168,
        167, 166, 165, 164, 163, 162, 161, 160, 159, 158, 157, 156, 155, 154, 153, 152,
        151, 150, 149, 148, 147, 146, 145, 144, 143, 142, 141, 140, 139
    },
    {
        170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185,
        186, 187, 188, 189, 190, 190, 190, 188, 187, 185, 184, 182, 181, 179, 178, 176,
        175, 173, 172, 170, 169, 167, 166, 165, 164, 163, 162, 161, 160, 159, 158, 157,
        156, 155, 154, 153, 152, 151, 150, 149, 148, 147, 146, 145, 144
    },
    {
        165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180,
        181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 190, 190, 190, 188, 187, 185,
        184, 182, 181, 179, 178, 176, 175, 173, 172, 170, 169, 167, 166, 164, 163, 162,
        161, 160, 159, 158, 157, 156, 155, 154, 153, 152, 151, 150, 149
    },
    {
        155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170,
        171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 182, 184, 186, 188, 190, 190,
        190, 189, 188, 187, 186, 185, 184, 183, 182, 181, 180, 179, 178, 177, 176, 175,
        174, 173, 172, 171, 170, 169, 167, 166, 164, 163, 161, 160, 159
    },
    {
        150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165,
        166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 182,
        184, 186, 188, 190, 190, 190, 190, 188, 187, 186, 185, 184, 183, 182, 181, 180,
        179, 178, 177, 176, 175, 174, 172, 171, 169, 168, 166, 165, 164
    },
    {
        145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160,
        161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176,
        177, 178, 179, 180, 182, 184, 186, 188, 190, 190, 189, 188, 187, 186, 185, 184,
        183, 182, 181, 180, 179, 178, 177, 176, 174, 173, 171, 170, 169
    },
    {
        140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155,
        156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171,
        172, 173, 174, 175, 176, 177, 178, 179, 180, 182, 184, 186, 188, 190, 190, 189,
        188, 187, 186, 185, 184, 183, 182, 181, 179, 178, 176, 175, 174
    }
};

// The last column of a row, reached in December at age 7: (7 - 3) * 12 + 12 = 60.
constexpr std::uint32_t kMaxCurveIndex = 60;

// The longest name of any horse table (24 bytes), after a two-byte mark.
constexpr std::size_t kMarkedNameSize = 2 + 24 + 1;

// The mark index before a horse's name, or -1 for none.
int originMarkIndex(std::uint32_t id) {
    // A main horse gets a mark only through its breeder, while the two marks below go by the table
    // the horse is in.
    if (isForeignBredHorse(id)) return 2;
    if (isAbroadHorseId(id) || isOceaniaHorseId(id)) return 4;
    if (isPublicHorseId(id)) return 5;
    return -1;
}

}  // namespace

// --- Names ----------------------------------------------------------------------------

std::uint32_t horseNameId(std::uint32_t id, std::uint32_t part) {
    // A part other than 0 or 1 reads as 0, and the setter ignores it.
    if (part == 0) return hc::NamePart0::get(id);
    return part == 1 ? hc::NamePart1::get(id) : 0;
}

void setHorseNameId(std::uint32_t id, std::uint32_t part, std::uint32_t nameId) {
    // A value that fails this test leaves the old name part in place.
    if (!isNameIdOrNone(nameId)) return;
    if (part == 0) hc::NamePart0::set(id, nameId);
    if (part == 1) hc::NamePart1::set(id, nameId);
}

// The foreign, Oceania and local-track tables hold longer names than the main table: each
// answers for its horses with its own getter and buffers, so no name is cut.
const char* horseName(std::uint32_t id) {
    if (isAbroadHorseId(id)) return abroadHorseName(abroadHorseIndex(id));
    if (isOceaniaHorseId(id)) return oceaniaHorseName(oceaniaHorseIndex(id));
    if (isPublicHorseId(id)) return publicHorseName(publicHorseIndex(id));
    if (!isMainHorseId(id)) return emptyText();
    // The text lies in static storage, so the caller must not free it, and later calls may write
    // over it.
    static TextRing<5, kHomeNameLimit + 1> ring;
    char* text = ring.next();
    return decodeNameToText(horseNameId(id, 0), horseNameId(id, 1), text, ring.capacity);
}

// Builds a two-byte prefix and then the name in one static buffer. A horse without a mark gets two
// spaces instead, so its name starts at the same offset as a marked one; a nonzero noSpaces drops
// them and the name starts at once.
const char* horseNameWithMark(std::uint32_t id, std::uint32_t noSpaces) {
    static TextRing<5, kMarkedNameSize> ring;
    char* text = ring.next();
    const int mark = originMarkIndex(id);
    std::size_t used = 0;
    if (mark >= 0) {
        const char* glyph = originMark(mark);
        text[0] = glyph[0];
        text[1] = glyph[1];
        used = 2;
    } else if (noSpaces == 0) {
        text[0] = ' ';
        text[1] = ' ';
        used = 2;
    }
    // Ends the text before the name is tried, so an id without a horse still returns a terminated
    // string holding just the prefix.
    text[used] = '\0';
    if (isValidHorseId(id)) {
        // The name goes behind the prefix and gets only the room left: after two bytes, 25 of 27,
        // which is the longest name of 24 bytes and its terminator.
        decodeNameToText(horseNameId(id, 0), horseNameId(id, 1), text + used,
                         ring.capacity - used);
    }
    return text;
}

const char* horseOriginMark(std::uint32_t id) {
    const int mark = originMarkIndex(id);
    return mark >= 0 ? originMark(mark) : emptyText();
}

// --- Money and class ------------------------------------------------------------------

std::uint32_t horseEffectiveClassEarnings(std::uint32_t id) {
    const std::uint32_t earnings = horseClassEarnings(id);
    const std::uint32_t age = horseAge(id);
    // From July at age 5 on, earnings count half, rounded down: 2001 gives 1000. In June of that
    // year they still count in full.
    const bool halved = age >= 6 || (age == 5 && currentMonth() >= 7);
    return halved ? earnings / 2 : earnings;
}

namespace {

// No earnings keep the current class. Through August any earnings give class 6; from September on
// up to 500 gives class 3, so 400 means class 6 in August and class 3 in September.
std::uint32_t classAtAge3(std::uint32_t month, std::uint32_t earnings, std::uint32_t current) {
    if (earnings == 0) return current;
    if (month <= 8) return 6;
    return earnings <= 500 ? 3 : 6;
}

// The later in the year, the more limits apply, and earnings above the last one in use give class
// 6. At age 4, 700 gives 6 in March (only 500 applies) and 4 in May (900 applies too); 1200 gives
// 6 in June and 5 in July.
std::uint32_t classAtAge4(std::uint32_t age, std::uint32_t month, std::uint32_t earnings, std::uint32_t current) {
    static constexpr std::uint32_t kLimits[3] = {500, 900, 1600};
    // In November, or at age 5, a horse with no earnings is classed again too and gets 3; in other
    // months at age 4 it keeps its class.
    const bool wide = month == 11 || age == 5;
    if (earnings == 0 && !wide) return current;
    std::uint32_t limits = 2;
    // The wide case must be tested before the month, or a five-year-old in January to April would
    // get one limit instead of three.
    if (wide || month >= 7) limits = 3;
    else if (month <= 4) limits = 1;
    for (std::uint32_t i = 0; i < limits; ++i) {
        if (earnings <= kLimits[i]) return 3 + i;
    }
    return 6;
}

std::uint32_t classOlder(std::uint32_t earnings) {
    // These limits are twice those of classAtAge4, and the earnings come in whole, not halved:
    // 1000 gives class 3 and 1001 class 4.
    if (earnings <= 1000) return 3;
    if (earnings <= 1800) return 4;
    if (earnings <= 3200) return 5;
    return 6;
}

}  // namespace

// Picks the rule by age: the age 4 rule also covers the first half of age 5, and any age that fits
// neither test, one below 3 included, goes to classOlder. The current class matters only to the
// two younger rules, as the answer for a horse without earnings.
std::uint32_t classByEarnings(std::uint32_t age, std::uint32_t month, std::uint32_t earnings, std::uint32_t current) {
    if (age == 3) return classAtAge3(month, earnings, current);
    if (age == 4 || (age == 5 && month <= 6)) return classAtAge4(age, month, earnings, current);
    return classOlder(earnings);
}

void setHorseClassByEarnings(std::uint32_t id) {
    // Passes the stored class earnings, not the effective ones, since classOlder already allows
    // for the halving in its doubled limits.
    setHorseClass(id, classByEarnings(horseAge(id), currentMonth(), horseClassEarnings(id), horseClass(id)));
}

// --- Pedigree and people --------------------------------------------------------------

const char* horseDamName(std::uint32_t id) { return mareName(horseDam(id)); }
const char* horseSireName(std::uint32_t id) { return sireName(horseSire(id)); }
// Goes from the dam to her ancestor entry and from there to its sire link. The result is therefore
// an ancestor index, to be named with ancestorName and not with sireName.
std::uint32_t horseDamSire(std::uint32_t id) { return ancestorSireLink(mareAncestor(horseDam(id))); }
const char* horseDamSireName(std::uint32_t id) { return ancestorName(horseDamSire(id)); }

bool isPlayersHorse(std::uint32_t id) {
    // The table test comes first, so the owner is read only for a main horse; an id from another
    // table answers false.
    return isMainHorseId(id) && horseOwner(id) == kPlayerOwner;
}
bool isClubOwnedHorse(std::uint32_t id) {
    return isMainHorseId(id) && horseOwner(id) == kClubOwner;
}
// Foreign farms are breeders 40-49.
bool isForeignBredHorse(std::uint32_t id) {
    return isMainHorseId(id) && horseBreeder(id) >= 40 && horseBreeder(id) <= 49;
}
// Breeder 39 is the player's farm.
bool isHomeBredPlayersHorse(std::uint32_t id) {
    return isPlayersHorse(id) && horseBreeder(id) == 39;
}
bool isUsaHorse(std::uint32_t id) { return isAbroadHorseId(id) && horseRegion(id) == 2; }
// A foreign horse's region is that of its trainer, so a change of trainer can change this answer
// and that of isUsaHorse.
bool isEuropeHorse(std::uint32_t id) {
    return isAbroadHorseId(id) && horseRegion(id) >= 3 && horseRegion(id) <= 5;
}

// --- Weight and condition -------------------------------------------------------------

std::uint32_t weightState(std::uint32_t weight, std::uint32_t ideal) {
    // The 10 is added to the smaller side rather than subtracted, because the values are unsigned
    // and a difference could wrap. With an ideal of 480, weights 470 to 490 give 1, 469 gives 0
    // and 491 gives 2.
    if (weight + 10 < ideal) return 0;
    return ideal + 10 < weight ? 2 : 1;
}

std::uint32_t horseWeightState(std::uint32_t id) {
    // An Oceania horse, like an id without a horse, counts as being at its ideal weight, and no
    // weight is read for it.
    if (!isValidHorseId(id) || isOceaniaHorseId(id)) return 1;
    return weightState(horseBodyWeight(id), horseIdealBodyWeight(id));
}

// The bands are uneven: 0-11, 12-23, 24-27, and 28 upwards.
std::uint32_t conditionLevel(std::uint32_t condition) {
    if (condition <= 11) return 0;
    if (condition <= 23) return 1;
    return condition <= 27 ? 2 : 3;
}

const char* horseConditionMark(std::uint32_t id) { return markWorstFirst(horseConditionLevel(id)); }

// --- Stable state ---------------------------------------------------------------------

void setHorseWeeksAtPasture(std::uint32_t id, std::uint32_t weeks) {
    hc::WeeksAtPasture::set(id, weeks);
    // Only a stay of some weeks sets the condition plan to 0; storing zero weeks leaves the plan
    // as it is. The owner test guards the search for a stable slot.
    if (weeks != 0 && isPlayersHorse(id)) setOwnHorseConditionPlan(findOwnHorse(id), 0);
}

namespace {
template <std::uint32_t Kind>
bool raceRightFlag(std::uint32_t id) {
    return horse_columns::RaceRight<Kind>::get(id) != 0;
}
template <std::uint32_t Kind>
void setRaceRightFlag(std::uint32_t id, std::uint32_t flag) {
    horse_columns::RaceRight<Kind>::setFlag(id, flag);
}
}  // namespace

bool hasHorseRaceRight(std::uint32_t id, std::uint32_t kind) {
    using Getter = bool (*)(std::uint32_t);
    // The kind is a template argument of the column, so a kind known only at run time has to pick
    // one of four instances from a table. The range test comes before the index: kind 4 or more
    // answers false here and changes nothing in the setter.
    static constexpr Getter kGetters[4] = {raceRightFlag<0>, raceRightFlag<1>, raceRightFlag<2>, raceRightFlag<3>};
    return kind < 4 && kGetters[kind](id);
}

void setHorseRaceRight(std::uint32_t id, std::uint32_t kind, std::uint32_t flag) {
    using Setter = void (*)(std::uint32_t, std::uint32_t);
    static constexpr Setter kSetters[4] = {setRaceRightFlag<0>, setRaceRightFlag<1>, setRaceRightFlag<2>,
                                           setRaceRightFlag<3>};
    if (kind < 4) kSetters[kind](id, flag);
}

// --- Races ----------------------------------------------------------------------------

namespace {

// What a domestic horse stores for a new next race (its old race already left).
RaceKey mainNextRaceToStore(std::uint32_t id, RaceKey key, std::uint32_t allowThisWeek) {
    if (isCareerRaceKey(key)) {
        const std::int32_t weeks = weeksFromDate(currentMonth(), currentWeek(), horseAge(id), key);
        // The highest week distance still refused: 0 turns away this week's race and past ones, -1
        // only past ones. A distance of 0 therefore passes when allowThisWeek is nonzero, but a
        // resting horse gets no career race either way.
        const std::int32_t latestRefused = allowThisWeek != 0 ? -1 : 0;
        if (weeks <= latestRefused || isHorseResting(id)) return kNoRaceKey;
        return key;
    }
    // Of the keys that are no career race, only none and the pasture rest are kept as they are.
    return key == kNoRaceKey || key == kPastureRestKey ? key : kNoRaceKey;
}

}  // namespace

// Sets the key's year, takes a main horse out of its old race, stores what the horse's table
// accepts and then counts the new entrant. Returns the answer of addPlannedEntrant, or 0 when the
// id is invalid or no career race was stored, so 0 can also mean that the key was refused.
std::uint32_t setHorseNextRace(std::uint32_t id, RaceKey key, std::uint32_t allowThisWeek) {
    if (!isValidHorseId(id)) return 0;
    if (isRealRaceKey(key)) {
        // The horse's age at the race: one more for a race in a week before this one, which runs
        // next calendar year. An age the year field cannot hold makes the key none.
        const bool nextYear = isDateBefore(key.month(), key.week(), currentMonth(), currentWeek()) != 0;
        // At age 4 in month 6, a race in month 3 gets year 5 and one in month 9 gets year 4. This
        // has to precede the storing, which measures the distance to the race from the horse's age
        // and this key.
        key.setYear(horseAge(id) + (nextYear ? 1 : 0));
    }
    if (isMainHorseId(id)) {
        // Must run while the record still holds the old key, or the old race would keep its
        // planned entrant. Setting the same race again takes one entrant off here and adds it back
        // at the end.
        leaveNextRace(horseNextRace(id), id);
        const RaceKey stored = mainNextRaceToStore(id, key, allowThisWeek);
        // Done for any new key, even none or one that was refused.
        if (isPlayersHorse(id)) setOwnHorseConditionPlan(findOwnHorse(id), 0);
        HorseRecord::NextRace::set(id, stored.word());
    } else if (isAbroadHorseId(id)) {
        setAbroadHorseNextRace(abroadHorseIndex(id), key);
    } else if (isOceaniaHorseId(id)) {
        setOceaniaHorseNextRace(oceaniaHorseIndex(id), key);
    } else {
        // The id is valid and in none of the tables above, which leaves the local-track table.
        setPublicHorseNextRace(publicHorseIndex(id), key);
    }
    // Only the race the horse now plans to run gains an entrant.
    const RaceKey stored = horseNextRace(id);
    // The key read back decides, not the one passed in: a refused race was stored as none and must
    // not gain an entrant.
    return isCareerRaceKey(stored) ? addPlannedEntrant(stored) : 0;
}

// Only a valid race key has its year taken off; any other key comes back unchanged.
RaceKey horseNextRaceWithoutYear(std::uint32_t id) {
    const RaceKey key = horseNextRace(id);
    return isValidRaceKey(key) ? key.withoutYear() : key;
}

// The weeks go in before the rest is planned, because storing a nonzero number sets the condition
// plan of a player's horse to 0. The player's horses are then handled through their stable slot,
// the others through their next race.
void sendHorseToFarm(std::uint32_t id, std::uint32_t weeks, std::uint32_t reason) {
    setHorseLayoffReason(id, reason);
    setHorseWeeksAtPasture(id, weeks);
    setHorseStatus(id, HorseStatus::Resting);
    if (isPlayersHorse(id)) {
        planRestAtFarm(findOwnHorse(id), static_cast<std::int32_t>(weeks));
    } else {
        // The rest key replaces any planned race, and through the setter a main horse also leaves
        // the career race it held.
        setHorseNextRace(id, kPastureRestKey, 0);
    }
}

// --- Growth ---------------------------------------------------------------------------

std::uint32_t growthCurveValue(std::uint32_t type, std::uint32_t index) {
    // Both arguments are held to the table: type 9 reads row 7, and index 70 reads column 60.
    return kGrowthCurves[type < 8 ? type : 7][index < kMaxCurveIndex ? index : kMaxCurveIndex];
}

std::uint32_t horseGrowthFactor(std::uint32_t id) {
    if (!isValidHorseId(id)) return 0;
    // Ages outside 3 to January of 8 (the oldest foreign horses) take the curve's ends.
    const std::int32_t index =
        (static_cast<std::int32_t>(horseAge(id)) - 3) * 12 + static_cast<std::int32_t>(currentMonth());
    // January at age 3 is index 1, and age 2 in June gives -12 + 6 = -6, which becomes 0. The sign
    // must be tested before the cast, as -6 turned unsigned would be a huge number and take the
    // other end of the curve. The upper end is left to growthCurveValue.
    const std::uint32_t clamped = index < 0 ? 0 : static_cast<std::uint32_t>(index);
    const std::int32_t value = static_cast<std::int32_t>(growthCurveValue(horseGrowthType(id), clamped));
    // Oceania and local-track horses have no growth adjustment, so the curve's value is their
    // result.
    if (!isMainOrAbroadHorseId(id)) return static_cast<std::uint32_t>(value);
    const std::int32_t adjusted = value + horseGrowthAdjustment(id);
    // The sum is kept within 0 to 200: 190 with an adjustment of 30 gives 200, not 220.
    return static_cast<std::uint32_t>(adjusted < 0 ? 0 : (adjusted > 200 ? 200 : adjusted));
}

std::int32_t horseGrowthAdjustment(std::uint32_t id) {
    if (isMainHorseId(id)) {
        // The record holds the adjustment as an unsigned byte, and the cast brings the sign back:
        // 251 reads as -5.
        return static_cast<std::int8_t>(HorseRecord::GrowthAdjustment::get(horseRecord(id)));
    }
    return isAbroadHorseId(id) ? abroadHorseGrowthAdjustment(abroadHorseIndex(id)) : 0;
}

void setHorseGrowthAdjustment(std::uint32_t id, std::int32_t value) {
    // The clamp must come before the cast to a byte, or 200 would read back as -56. Ids outside
    // the main and foreign tables store nothing.
    const std::int32_t clamped = value < -100 ? -100 : (value > 100 ? 100 : value);
    if (isMainHorseId(id)) {
        HorseRecord::GrowthAdjustment::set(horseRecord(id), static_cast<std::uint8_t>(clamped));
    } else if (isAbroadHorseId(id)) {
        setAbroadHorseGrowthAdjustment(abroadHorseIndex(id), clamped);
    }
}

// Returns the adjustment after the clamp, not the plain sum: 95 plus 10 gives 100. A horse without
// an adjustment gives 0.
std::int32_t addHorseGrowthAdjustment(std::uint32_t id, std::int32_t n) {
    if (!isMainOrAbroadHorseId(id)) return 0;
    setHorseGrowthAdjustment(id, horseGrowthAdjustment(id) + n);
    return horseGrowthAdjustment(id);
}

void resetHorseGrowthAdjustment(std::uint32_t id) { setHorseGrowthAdjustment(id, 0); }

// --- Region and texts -----------------------------------------------------------------

std::uint32_t horseRegion(std::uint32_t id) {
    // Main and foreign horses take the region of their trainer, while the other two tables answer
    // for their own horses. An id in no table gives 0.
    if (isMainOrAbroadHorseId(id)) return trainerRegion(horseTrainer(id));
    if (isOceaniaHorseId(id)) return oceaniaHorseRegion(oceaniaHorseIndex(id));
    if (isPublicHorseId(id)) return publicHorseRegion(publicHorseIndex(id));
    return 0;
}

std::uint32_t horseRegionGroup(std::uint32_t id) { return regionGroupOf(horseRegion(id)); }
const char* horseClassText(std::uint32_t id) { return horseClassName(horseClass(id)); }
const char* horseSexName(std::uint32_t id) { return sexName(horseSex(id)); }
const char* horseLayoffReasonName(std::uint32_t id) { return layoffReasonName(horseLayoffReason(id)); }
const char* horseRegionName(std::uint32_t id) { return regionName(horseRegion(id)); }
const char* horseDistanceAptitudeName(std::uint32_t id) {
    return distanceAptitudeName(horseDistanceAptitude(id));
}
const char* horseCoatColourName(std::uint32_t id) { return coatColourName(horseCoatColour(id)); }
const char* horseBloodLineName(std::uint32_t id) { return bloodLineName(horseBloodLine(id)); }

// The age belongs to the base record, not to the horse's own, so whatever uses it here depends on
// the base index being set.
std::uint32_t horseAge(std::uint32_t id) { return InnateColumn<BaseHorseRecord::Age>::get(id); }

// --- Records --------------------------------------------------------------------------

void initHorseRecord(std::uint32_t id) {
    if (isAbroadHorseId(id)) {
        initAbroadHorse(abroadHorseIndex(id));
        return;
    }
    if (isOceaniaHorseId(id)) {
        resetOceaniaHorse(oceaniaHorseIndex(id));
        return;
    }
    if (isPublicHorseId(id)) {
        initPublicHorse(publicHorseIndex(id));
        return;
    }
    if (!isMainHorseId(id)) return;
    setHorseBaseIndex(id, kNoBaseHorse);
    setHorseNameId(id, 0, 0xFFFF);
    setHorseNameId(id, 1, 0xFFFF);
    setHorseClassEarningsStored(id, 0);
    setHorsePrizeMoneyStored(id, 0);
    setHorseDam(id, kNoMare);
    setHorseSire(id, kNoSire);
    // The old owner still stands at this point, but zero weeks do not touch the condition plan.
    setHorseWeeksAtPasture(id, 0);
    setHorseFatigue(id, 0);
    setHorseBodyWeightCode(id, 0);
    setHorseIdealWeightCode(id, 15);
    setHorseBreeder(id, kNoBreeder);
    setHorseClass(id, 0);
    setHorseBestGradeOlder(id, 0);
    setHorseBestGradeAt3(id, 0);
    setHorseLayoffReason(id, 0);
    setHorseOriginClass(id, 0);
    setHorseRestFarm(id, kNoBreeder);
    // Has to come before the next race is cleared: with no owner stored, setHorseNextRace no
    // longer takes the horse for the player's and leaves the stable slots alone.
    setHorseOwner(id, kNoOwner);
    setHorseTrainer(id, kNoTrainer);
    setHorseCondition(id, 0);
    setHorseStatus(id, HorseStatus::InTraining);
    setHorseBuild(id, 1);
    HorseRecord::Reserved::set(id, 0);
    setHorseRetired(id, 0);
    // Goes through the full setter while the old key is still in the record, so that a career race
    // planned until now loses this entrant.
    setHorseNextRace(id, kNoRaceKey, 0);
    clearHorseLatestResult(id);
    setHorseAtStud(id, 0);
    setHorseConditionFalling(id, 0);
    setHorseSex(id, 0);
    setHorseGrowthAdjustment(id, 0);
    setHorseJockey(id, kNoJockey);
    setHorseVitality(id, 0);
}

namespace {

// The ranges the layout gives the fields whose setters take any value of their bits.
using HorseDamRange = Column<HorseTable, HorseRecord::Dam::Field, kNoMare, 0, kNoMare>;
using HorseSireRange = Column<HorseTable, HorseRecord::Sire::Field, kNoSire, 0, kNoSire>;
using HorseBreederRange = Column<HorseTable, HorseRecord::Breeder::Field, kNoBreeder, 0, kNoBreeder>;
using HorseRestFarmRange = Column<HorseTable, HorseRecord::RestFarm::Field, kNoBreeder, 0, kNoBreeder>;
using HorseOwnerRange = Column<HorseTable, HorseRecord::Owner::Field, kNoOwner, 0, kNoOwner>;
using HorseTrainerRange = Column<HorseTable, HorseRecord::Trainer::Field, kNoTrainer, 0, kNoTrainer>;

// Accepts what a next race or latest result may hold in a file: a valid race, none, or the pasture
// rest.
bool isHorseFileRaceKey(std::uint16_t key) {
    const auto k = RaceKey::fromData(key);
    return isValidRaceKey(k) || isRaceKeyNone(k) || isPastureRestKey(k);
}

}  // namespace

// Checks a raw image of the table without changing anything and gives up at the first bad record.
// The image must hold all HorseTable::count records, as its length is not passed in.
bool areHorsesUsable(const std::uint8_t* image) {
    using R = HorseRecord;
    // One flag for each real base index; kNoBaseHorse itself has none.
    std::vector<bool> bases(kNoBaseHorse, false);
    for (std::uint32_t i = 0; i < HorseTable::count; ++i) {
        const std::uint8_t* record = image + static_cast<std::size_t>(i) * HorseTable::recordSize;
        // The range check has to come first, as the base index is used below as an index into the
        // flags.
        if (!areFieldsInRange<R::BaseIndex, R::WeeksAtPasture, R::BodyWeightCode, R::IdealWeightCode, R::Class,
                              R::OriginClass, R::Build, R::Jockey, R::Vitality, HorseDamRange, HorseSireRange,
                              HorseBreederRange, HorseRestFarmRange, HorseOwnerRange, HorseTrainerRange>(record)) {
            return false;
        }
        // The same limits that setHorseGrowthAdjustment keeps: byte 156 reads as -100 and passes,
        // byte 120 is refused.
        const auto growth = static_cast<std::int8_t>(R::GrowthAdjustment::get(record));
        if (growth < -100 || growth > 100) return false;
        if (!isHorseFileRaceKey(R::NextRace::Field::get(record)) ||
            !isHorseFileRaceKey(R::LatestResult::Field::get(record))) {
            return false;
        }
        // One base record belongs to one animal.
        const std::uint32_t base = R::BaseIndex::getIn(record);
        // A horse at stud may share its base record with another horse, so it neither sets nor
        // tests a flag. The kNoBaseHorse test also keeps the index inside the flags.
        if (R::AtStud::getIn(record) != 0 || base == kNoBaseHorse) continue;
        // Two horses that are not at stud with the same base record make the whole image unusable,
        // not just the second one.
        if (bases[base]) return false;
        bases[base] = true;
    }
    return true;
}

// Both ways of loading hand over the same check, so a rule changed there applies to a named file
// and an open DataFile alike.
bool loadHorseFile(const char* name) { return loadMasterFile<HorseTable>(name, areHorsesUsable); }
bool loadHorseFileFrom(DataFile& file) { return loadTableFrom<HorseTable>(file, areHorsesUsable); }

}  // namespace qv
