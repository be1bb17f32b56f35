/*
 * Holds the field of the current race in one file-level table and answers questions about its
 * runners by index. setRunnerCount comes first, because the setters ignore an index beyond the
 * count; profiles, jockeys, weights and popularity ranks follow. RunnerTable answers from the
 * stored profiles, while ProgrammeRunnerTable also keeps horse ids and looks into the horses'
 * careers, the jockeys and the player's record. Both work on the same field, so setting up a race
 * through one replaces what the other sees. Values are capped on the way into a profile, and
 * getters give a neutral answer outside the field.
 */
#include "race/rules/RunnerTable.h"

#include <cstring>
#include <initializer_list>

#include "engine/Random.h"
#include "engine/ShiftJis.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "programme/world/WeightsCarried.h"
#include "race/rules/RaceConditions.h"
#include "raceday/world/RaceCard.h"
#include "world/BaseHorses.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;
namespace pf = profile_fields;

namespace {

// What the race knows of one runner: the race-day values beside the packed profile. The narrow
// members explain the casts in the setters; larger values would be cut.
struct Runner {
    std::uint16_t jockey;
    std::uint8_t bracket;
    std::uint8_t weight;
    std::uint32_t style;
    // The style that follows from the horse's abilities. chooseRunningStyle sets it together with
    // style, but setRunnerStyle and the player's history change style alone.
    std::uint32_t naturalStyle;
    std::uint32_t mood;
    std::uint8_t side;
    std::uint32_t rating;
    std::uint8_t popularity;
    // Belongs to the rank, not to this runner: runners[r].atPopularity is the index of the runner
    // ranked r. It is the reverse of popularity.
    std::uint8_t atPopularity;
    std::uint32_t strength;
    std::uint8_t temper;
    // The name of nameHorse is still to be written into the profile (see settledProfile).
    bool nameOwed;
    // Has a meaning only while nameOwed is true.
    std::uint16_t nameHorse;
    RunnerProfile profile;
};

// The race object is kept by pointer and not owned, so it must outlive the use of the field.
struct Field {
    std::uint32_t count = 0;
    RaceConditions* race = nullptr;
    Runner runners[kMaxRunners] = {};
};

Field field;

// Guards both the field and the array; getters and setters rely on it instead of checking for
// themselves.
bool inField(std::uint32_t i) { return i < field.count && i < kMaxRunners; }

// A programme runner gets its horse's name when the name is first read: decoding it from the
// name parts costs more than the rest of its profile, and most races are run unseen.
RunnerProfile& settledProfile(Runner& r) {
    // Code that hands out the name or the whole profile must come through here, or it may show an
    // empty name. The flag falls on the first read, so horseName is asked once, at that moment and
    // not when the runner was placed.
    if (r.nameOwed) {
        r.nameOwed = false;
        setProfileName(r.profile, horseName(r.nameHorse));
    }
    return r.profile;
}

template <class F>
std::uint32_t profileValue(std::uint32_t i) {
    // Needs no settledProfile, since the numeric fields lie behind the name's 25 bytes. Outside
    // the field the answer is 0.
    return inField(i) ? F::get(field.runners[i].profile.bytes) : 0;
}

// The values are unsigned, so a plain a - b would wrap to a huge number when b is larger.
std::uint32_t absDifference(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; }

// Every capped field of a profile brought into its range; the name ends inside its field.
void boundProfile(RunnerProfile& p) {
    // Passing the profile's own name to setProfileName works because that method builds a separate
    // copy before writing.
    setProfileName(p, profileName(p));
    setCappedProfileField<pf::Form>(p, pf::Form::get(p.bytes), 200);
    // Profiles can come from outside, and a field can hold more than its range allows: Gear1 has
    // four bits and could carry 15, but 8 is the highest value accepted. ResultCount, Gear5 and
    // the leg flags are not treated here, as their full width is their range.
    setCappedProfileField<pf::Ability>(p, pf::Ability::get(p.bytes), 100);
    setCappedProfileField<pf::Condition>(p, pf::Condition::get(p.bytes), 31);
    setCappedProfileField<pf::Age>(p, pf::Age::get(p.bytes), 7);
    setCappedProfileField<pf::Sex>(p, pf::Sex::get(p.bytes), 1);
    setCappedProfileField<pf::EarlySpeed>(p, pf::EarlySpeed::get(p.bytes), 7);
    setCappedProfileField<pf::FinishKick>(p, pf::FinishKick::get(p.bytes), 7);
    setCappedProfileField<pf::Temperament>(p, pf::Temperament::get(p.bytes), 3);
    setCappedProfileField<pf::Speed>(p, pf::Speed::get(p.bytes), 100);
    setCappedProfileField<pf::Stamina>(p, pf::Stamina::get(p.bytes), 100);
    setCappedProfileField<pf::Grit>(p, pf::Grit::get(p.bytes), 7);
    setCappedProfileField<pf::TravelTolerance>(p, pf::TravelTolerance::get(p.bytes), 7);
    setCappedProfileField<pf::InnateFlag>(p, pf::InnateFlag::get(p.bytes), 1);
    setCappedProfileField<pf::HeavyAptitude>(p, pf::HeavyAptitude::get(p.bytes), 3);
    setCappedProfileField<pf::DirtAptitude>(p, pf::DirtAptitude::get(p.bytes), 3);
    setCappedProfileField<pf::TurfAptitude>(p, pf::TurfAptitude::get(p.bytes), 3);
    setCappedProfileField<pf::CoatGroup>(p, pf::CoatGroup::get(p.bytes), 4);
    setCappedProfileField<pf::ClassCode>(p, pf::ClassCode::get(p.bytes), 6);
    setCappedProfileField<pf::PlayersHorse>(p, pf::PlayersHorse::get(p.bytes), 1);
    // The weights also have a lower limit, so an empty profile comes out with a body weight of 370
    // and an ideal weight of 400.
    setCappedProfileField<pf::BodyWeight>(p, pf::BodyWeight::get(p.bytes), 600, 370);
    setCappedProfileField<pf::IdealWeight>(p, pf::IdealWeight::get(p.bytes), 570, 400);
    setCappedProfileField<pf::Gear1>(p, pf::Gear1::get(p.bytes), 8);
    setCappedProfileField<pf::Gear2>(p, pf::Gear2::get(p.bytes), 8);
    setCappedProfileField<pf::Gear3>(p, pf::Gear3::get(p.bytes), 8);
    setCappedProfileField<pf::Gear4>(p, pf::Gear4::get(p.bytes), 8);
    setCappedProfileField<pf::FaceMarking>(p, pf::FaceMarking::get(p.bytes), 2);
    setCappedProfileField<pf::Colour1>(p, pf::Colour1::get(p.bytes), 12);
    setCappedProfileField<pf::Colour2>(p, pf::Colour2::get(p.bytes), 12);
    setCappedProfileField<pf::Colour3>(p, pf::Colour3::get(p.bytes), 12);
    setCappedProfileField<pf::Colour4>(p, pf::Colour4::get(p.bytes), 12);
    setCappedProfileField<pf::Pattern1Picture>(p, pf::Pattern1Picture::get(p.bytes), 11);
    setCappedProfileField<pf::Pattern2Picture>(p, pf::Pattern2Picture::get(p.bytes), 11);
}

// Points taken off a young horse's form. At 3 it is a flat 36; at 4 it shrinks by 3 a month, from
// 33 when currentMonth() % 12 is 0 to nothing when it is 11. A remainder of 5 gives (11 - 5) x 3 =
// 18.
std::uint32_t youthDeduction(std::uint32_t age) {
    if (age == 3) return 36;
    if (age == 4) return (11 - (currentMonth() % 12)) * 3;
    return 0;
}

}  // namespace

// --- Profile ----------------------------------------------------------------------------------

bool setProfileName(RunnerProfile& profile, const char* name) {
    // The zero-filled copy covers the whole name field, so nothing of a longer earlier name is
    // left behind the new one. A null name counts as empty.
    char copy[kRunnerNameSize] = {};
    const char* text = name == nullptr ? "" : name;
    copyStringLimited(copy, text, kRunnerNameSize - 1);
    std::memcpy(profile.bytes, copy, kRunnerNameSize);
    // Measured after the write on purpose: when name points into this same profile, as in
    // boundProfile, the text has its closing zero by now.
    return stringLength(copy) == stringLength(text);
}

// Points into the profile itself, so the text changes with it and lasts no longer than it does.
const char* profileName(const RunnerProfile& profile) {
    return reinterpret_cast<const char*>(profile.bytes);
}

namespace {

// The profile from the horse's records; the name and the result count only when asked for (see
// placeProgrammeRunner).
void fillProfileFields(RunnerProfile& p, std::uint32_t horse, bool withName, bool countResults) {
    // Clears the bytes and bits no field covers as well, so equal horses give equal profiles.
    // Without withName the name stays an empty string until settledProfile fills it.
    std::memset(p.bytes, 0, sizeof p.bytes);
    if (withName) setProfileName(p, horseName(horse));
    // The innate values from the base record, found once (an id no table holds finds the base
    // table's spare record, as each getter of the horse would).
    const std::uint32_t base = horseBaseIndex(horse);
    const std::uint32_t age = baseHorseAge(base);
    const std::uint32_t growth = horseGrowthFactor(horse);
    const std::uint32_t deduction = youthDeduction(age);
    // Compared before subtracting because the values are unsigned: a growth of 30 at age 3 gives 0
    // instead of wrapping, and 120 gives 120 - 36 = 84.
    setCappedProfileField<pf::Form>(p, growth > deduction ? growth - deduction : 0, 200);
    setCappedProfileField<pf::Ability>(p, baseHorseAbility(base), 100);
    setCappedProfileField<pf::Condition>(p, horseCondition(horse), 31);
    setCappedProfileField<pf::Age>(p, age, 7);
    setCappedProfileField<pf::Sex>(p, horseSex(horse), 1);
    setCappedProfileField<pf::EarlySpeed>(p, baseHorseEarlySpeed(base), 7);
    setCappedProfileField<pf::FinishKick>(p, baseHorseFinishKick(base), 7);
    setCappedProfileField<pf::Temperament>(p, baseHorseTemperament(base), 3);
    setCappedProfileField<pf::Speed>(p, baseHorseSpeed(base), 100);
    setCappedProfileField<pf::Stamina>(p, baseHorseStamina(base), 100);
    setCappedProfileField<pf::Grit>(p, baseHorseGrit(base), 7);
    setCappedProfileField<pf::TravelTolerance>(p, baseHorseTravelTolerance(base), 7);
    std::uint32_t results = 0;
    // Results are counted for main and abroad horses only; other ids keep 0.
    if (countResults && isMainOrAbroadHorseId(horse)) results = horseResultCount(horse);
    // The field is one byte: without the cap 300 results would be stored as 44.
    setCappedProfileField<pf::ResultCount>(p, results, 255);
    setCappedProfileField<pf::InnateFlag>(p, baseHorseCarriesWeightWell(base) != 0 ? 1 : 0, 1);
    setCappedProfileField<pf::HeavyAptitude>(p, baseHorseHeavyTrackAptitude(base), 3);
    setCappedProfileField<pf::DirtAptitude>(p, baseHorseDirtAptitude(base), 3);
    setCappedProfileField<pf::TurfAptitude>(p, baseHorseTurfAptitude(base), 3);
    setCappedProfileField<pf::CoatGroup>(p, baseHorseCoatGroup(base), 4);
    // The order of the tests decides: a foreign-bred horse gets 2 even if its id is also an abroad
    // or Oceania one. The remaining 6 is the code runnerNameWithMark shows as a blank.
    std::uint32_t classCode = 6;
    if (isForeignBredHorse(horse)) {
        classCode = 2;
    } else if (isAbroadHorseId(horse) || isOceaniaHorseId(horse)) {
        classCode = 4;
    } else if (isPublicHorseId(horse)) {
        classCode = 5;
    }
    setCappedProfileField<pf::ClassCode>(p, classCode, 6);
    setCappedProfileField<pf::PlayersHorse>(p, isPlayersHorse(horse) ? 1 : 0, 1);
    std::uint32_t body = 0;
    std::uint32_t ideal = 0;
    if (isMainOrAbroadHorseId(horse)) {
        body = horseBodyWeight(horse);
        ideal = horseIdealBodyWeight(horse);
    } else {
        // No weight record: a weight of its own that repeats for the horse, with no gap.
        setRandomSeed(horse);
        // Gives an even weight from 400 to 538. Equal body and ideal weights mean that
        // runnerTravelPenalty adds nothing for the gap. Seeding by horse restarts the shared
        // random sequence, so a caller must finish its own draws before filling a profile.
        body = ideal = 400 + 2 * randomBelow(70);
    }
    setCappedProfileField<pf::BodyWeight>(p, body, 600, 370);
    setCappedProfileField<pf::IdealWeight>(p, ideal, 570, 400);
    // The gear and silks, a visiting horse's drawn here as the field is placed.
    const HorseGearAndSilks worn = horseGearAndSilks(horse);
    setCappedProfileField<pf::Gear1>(p, worn.gear[0], 8);
    setCappedProfileField<pf::Gear2>(p, worn.gear[1], 8);
    setCappedProfileField<pf::Gear3>(p, worn.gear[2], 8);
    setCappedProfileField<pf::Gear4>(p, worn.gear[3], 8);
    // A one-bit field, so whatever nonzero value comes in is reduced to 1 first.
    pf::Gear5::set(p.bytes, worn.gear[4] != 0 ? 1 : 0);
    setCappedProfileField<pf::FaceMarking>(p, baseHorseFaceMarking(base), 2);
    // The leg markings by their columns, as baseHorseLegMarking reads them, without its table of
    // getters.
    pf::Leg0::set(p.bytes, BaseHorseRecord::LegMarking<0>::get(base) != 0 ? 1 : 0);
    pf::Leg1::set(p.bytes, BaseHorseRecord::LegMarking<1>::get(base) != 0 ? 1 : 0);
    pf::Leg2::set(p.bytes, BaseHorseRecord::LegMarking<2>::get(base) != 0 ? 1 : 0);
    pf::Leg3::set(p.bytes, BaseHorseRecord::LegMarking<3>::get(base) != 0 ? 1 : 0);
    // Arrays count from 0 and the fields from 1. The fields go by name, not by bit order: Colour4
    // sits below Colour3 in the packed word.
    setCappedProfileField<pf::Colour1>(p, worn.colour[0], 12);
    setCappedProfileField<pf::Colour2>(p, worn.colour[1], 12);
    setCappedProfileField<pf::Colour3>(p, worn.colour[2], 12);
    setCappedProfileField<pf::Colour4>(p, worn.colour[3], 12);
    setCappedProfileField<pf::Pattern1Picture>(p, worn.patternPicture[0], 11);
    setCappedProfileField<pf::Pattern2Picture>(p, worn.patternPicture[1], 11);
}

}  // namespace

// The complete profile, with name and result count, for use outside a programme race;
// placeProgrammeRunner leaves both out.
void fillRunnerProfile(RunnerProfile& p, std::uint32_t horse) { fillProfileFields(p, horse, true, true); }

// --- Set-up ----------------------------------------------------------------------------------

void setRunnerCount(std::uint32_t count, RaceConditions* race) {
    // Must run before the other setters. It does not clear the runners, so entries keep the last
    // race's values until they are set again.
    field.count = count > kMaxRunners ? kMaxRunners : count;
    field.race = race;
}
void setRunnerJockey(std::uint32_t i, std::uint32_t jockey) {
    if (inField(i)) field.runners[i].jockey = static_cast<std::uint16_t>(jockey);
}
void setRunnerWeightCarried(std::uint32_t i, std::uint32_t kg) {
    if (inField(i)) field.runners[i].weight = static_cast<std::uint8_t>(kg);
}
void setRunnerBracket(std::uint32_t i, std::uint32_t bracket) {
    if (inField(i)) field.runners[i].bracket = static_cast<std::uint8_t>(bracket);
}
// Two bits hold the four styles 0 to 3; a 5 would be stored as 1.
void setRunnerStyle(std::uint32_t i, std::uint32_t style) {
    if (inField(i)) field.runners[i].style = style & 3;
}
void setRunnerSide(std::uint32_t i, std::uint32_t side) {
    if (inField(i)) field.runners[i].side = static_cast<std::uint8_t>(side);
}
// Replaces the whole profile, then brings it into range. Dropping the owed name first matters:
// otherwise the next read would write the former horse's name over the new one.
void setRunnerProfile(std::uint32_t i, const RunnerProfile& profile) {
    if (!inField(i)) return;
    field.runners[i].nameOwed = false;
    field.runners[i].profile = profile;
    boundProfile(field.runners[i].profile);
}
// False means either that the index is outside the field or that the name was cut. A name given
// here also cancels the one still owed.
bool setRunnerName(std::uint32_t i, const char* text) {
    if (!inField(i)) return false;
    field.runners[i].nameOwed = false;
    return setProfileName(field.runners[i].profile, text);
}
void setRunnerCoatGroup(std::uint32_t i, std::uint32_t group) {
    if (inField(i)) setCappedProfileField<pf::CoatGroup>(field.runners[i].profile, group, 4);
}
// Gear counts from 1. Pieces 1 to 4 carry a value up to 8, piece 5 is a mere flag, and other
// numbers are ignored.
void setRunnerGear(std::uint32_t i, std::uint32_t gear, std::uint32_t value) {
    if (!inField(i)) return;
    RunnerProfile& p = field.runners[i].profile;
    switch (gear) {
    case 1: setCappedProfileField<pf::Gear1>(p, value, 8); break;
    case 2: setCappedProfileField<pf::Gear2>(p, value, 8); break;
    case 3: setCappedProfileField<pf::Gear3>(p, value, 8); break;
    case 4: setCappedProfileField<pf::Gear4>(p, value, 8); break;
    case 5: pf::Gear5::set(p.bytes, value != 0 ? 1 : 0); break;
    default: break;
    }
}
void setRunnerFaceMarking(std::uint32_t i, std::uint32_t marking) {
    if (inField(i)) setCappedProfileField<pf::FaceMarking>(field.runners[i].profile, marking, 2);
}
// Legs count from 0, unlike gear and colours, which count from 1.
void setRunnerLegMarking(std::uint32_t i, std::uint32_t leg, std::uint32_t flag) {
    if (!inField(i)) return;
    const std::uint32_t bit = flag != 0 ? 1 : 0;
    std::uint8_t* bytes = field.runners[i].profile.bytes;
    switch (leg) {
    case 0: pf::Leg0::set(bytes, bit); break;
    case 1: pf::Leg1::set(bytes, bit); break;
    case 2: pf::Leg2::set(bytes, bit); break;
    case 3: pf::Leg3::set(bytes, bit); break;
    default: break;
    }
}
void setRunnerColour(std::uint32_t i, std::uint32_t which, std::uint32_t colour) {
    if (!inField(i)) return;
    RunnerProfile& p = field.runners[i].profile;
    switch (which) {
    case 1: setCappedProfileField<pf::Colour1>(p, colour, 12); break;
    case 2: setCappedProfileField<pf::Colour2>(p, colour, 12); break;
    case 3: setCappedProfileField<pf::Colour3>(p, colour, 12); break;
    case 4: setCappedProfileField<pf::Colour4>(p, colour, 12); break;
    default: break;
    }
}
void setRunnerPatternPicture(std::uint32_t i, std::uint32_t which, std::uint32_t picture) {
    if (!inField(i)) return;
    if (which == 1) setCappedProfileField<pf::Pattern1Picture>(field.runners[i].profile, picture, 11);
    if (which == 2) setCappedProfileField<pf::Pattern2Picture>(field.runners[i].profile, picture, 11);
}
void setRunnerPaddockMood(std::uint32_t i, std::uint32_t mood) {
    if (inField(i)) field.runners[i].mood = mood;
}
void setRunnerRating(std::uint32_t i, std::uint32_t rating) {
    if (inField(i)) field.runners[i].rating = rating;
}
// Writes both directions at once: runner 3 at rank 0 sets runners[3].popularity to 0 and
// runners[0].atPopularity to 3. Ranks start at 0, and the two directions agree only when the ranks
// given form a permutation of the field.
void setRunnerPopularityRank(std::uint32_t i, std::uint32_t rank) {
    if (!inField(i) || !inField(rank)) return;
    field.runners[i].popularity = static_cast<std::uint8_t>(rank);
    field.runners[rank].atPopularity = static_cast<std::uint8_t>(i);
}
void setRunnerStrength(std::uint32_t i, std::uint32_t strength) {
    if (inField(i)) field.runners[i].strength = strength;
}
void setRunnerRaceTemper(std::uint32_t i, std::uint32_t temper) {
    if (inField(i)) field.runners[i].temper = static_cast<std::uint8_t>(temper);
}

// --- Getters ---------------------------------------------------------------------------------

std::uint32_t raceRunnerCount() { return field.count; }
RaceConditions* runnerRaceObject() { return field.race; }
// Outside the field this gives a special id instead of 0, so that it is not taken for a jockey.
std::uint32_t runnerJockey(std::uint32_t i) { return inField(i) ? field.runners[i].jockey : kNoRunnerJockey; }
std::uint32_t runnerGate(std::uint32_t i) { return inField(i) ? field.runners[i].bracket : 0; }
std::uint32_t runnerWeightCarried(std::uint32_t i) { return inField(i) ? field.runners[i].weight : 0; }
std::uint32_t runnerSide(std::uint32_t i) { return inField(i) ? field.runners[i].side : 0; }
std::uint32_t runnerPopularity(std::uint32_t i) { return inField(i) ? field.runners[i].popularity : 0; }
// Outside the field the answer is 0, which is also a real runner's index; callers have to keep
// rank below raceRunnerCount().
std::uint32_t runnerAtPopularity(std::uint32_t rank) { return inField(rank) ? field.runners[rank].atPopularity : 0; }
std::uint32_t runnerRating(std::uint32_t i) { return inField(i) ? field.runners[i].rating : 0; }
std::uint32_t runnerPaddockMood(std::uint32_t i) { return inField(i) ? field.runners[i].mood : 0; }
std::uint32_t runnerStyle(std::uint32_t i) { return inField(i) ? field.runners[i].style : 0; }
std::uint32_t runnerStrength(std::uint32_t i) { return inField(i) ? field.runners[i].strength : 0; }
std::uint32_t runnerRaceTemper(std::uint32_t i) { return inField(i) ? field.runners[i].temper : 0; }
const char* runnerName(std::uint32_t i) { return inField(i) ? profileName(settledProfile(field.runners[i])) : ""; }
// Null outside the field. The pointer leads into the field itself, so setting up another race
// changes what it shows.
const RunnerProfile* runnerProfile(std::uint32_t i) { return inField(i) ? &settledProfile(field.runners[i]) : nullptr; }

// Returns one static buffer that the next call overwrites, so copy the text before asking for a
// second runner. The full-width blank for codes from 6 takes the place of a mark.
const char* runnerNameWithMark(std::uint32_t i) {
    static char buffer[8 + kRunnerNameSize];
    const std::uint32_t code = runnerClassCode(i);
    copyString(buffer, code >= 6 ? "　"_sj : originMark(code));
    appendString(buffer, runnerName(i));
    return buffer;
}

std::uint32_t runnerForm(std::uint32_t i) { return profileValue<pf::Form>(i); }
std::uint32_t runnerAbility(std::uint32_t i) { return profileValue<pf::Ability>(i); }
std::uint32_t runnerCondition(std::uint32_t i) { return profileValue<pf::Condition>(i); }
std::uint32_t runnerAge(std::uint32_t i) { return profileValue<pf::Age>(i); }
std::uint32_t runnerSex(std::uint32_t i) { return profileValue<pf::Sex>(i); }
std::uint32_t runnerEarlySpeed(std::uint32_t i) { return profileValue<pf::EarlySpeed>(i); }
std::uint32_t runnerFinishKick(std::uint32_t i) { return profileValue<pf::FinishKick>(i); }
std::uint32_t runnerTemperament(std::uint32_t i) { return profileValue<pf::Temperament>(i); }
std::uint32_t runnerSpeed(std::uint32_t i) { return profileValue<pf::Speed>(i); }
std::uint32_t runnerStamina(std::uint32_t i) { return profileValue<pf::Stamina>(i); }
std::uint32_t runnerGrit(std::uint32_t i) { return profileValue<pf::Grit>(i); }
std::uint32_t runnerTravelTolerance(std::uint32_t i) { return profileValue<pf::TravelTolerance>(i); }
std::uint32_t runnerInnateFlag(std::uint32_t i) { return profileValue<pf::InnateFlag>(i); }
std::uint32_t runnerHeavyAptitude(std::uint32_t i) { return profileValue<pf::HeavyAptitude>(i); }
std::uint32_t runnerDirtAptitude(std::uint32_t i) { return profileValue<pf::DirtAptitude>(i); }
std::uint32_t runnerTurfAptitude(std::uint32_t i) { return profileValue<pf::TurfAptitude>(i); }
std::uint32_t runnerCoatGroup(std::uint32_t i) { return profileValue<pf::CoatGroup>(i); }
std::uint32_t runnerClassCode(std::uint32_t i) { return profileValue<pf::ClassCode>(i); }
std::uint32_t runnerBodyWeight(std::uint32_t i) { return profileValue<pf::BodyWeight>(i); }
std::uint32_t runnerIdealWeight(std::uint32_t i) { return profileValue<pf::IdealWeight>(i); }
std::uint32_t runnerFaceMarking(std::uint32_t i) { return profileValue<pf::FaceMarking>(i); }

// Uses the numbering of setRunnerGear, 1 to 5; other numbers give 0.
std::uint32_t runnerGear(std::uint32_t i, std::uint32_t gear) {
    switch (gear) {
    case 1: return profileValue<pf::Gear1>(i);
    case 2: return profileValue<pf::Gear2>(i);
    case 3: return profileValue<pf::Gear3>(i);
    case 4: return profileValue<pf::Gear4>(i);
    case 5: return profileValue<pf::Gear5>(i);
    default: return 0;
    }
}
std::uint32_t runnerLegMarking(std::uint32_t i, std::uint32_t leg) {
    switch (leg) {
    case 0: return profileValue<pf::Leg0>(i);
    case 1: return profileValue<pf::Leg1>(i);
    case 2: return profileValue<pf::Leg2>(i);
    case 3: return profileValue<pf::Leg3>(i);
    default: return 0;
    }
}
std::uint32_t runnerColour(std::uint32_t i, std::uint32_t which) {
    switch (which) {
    case 1: return profileValue<pf::Colour1>(i);
    case 2: return profileValue<pf::Colour2>(i);
    case 3: return profileValue<pf::Colour3>(i);
    case 4: return profileValue<pf::Colour4>(i);
    default: return 0;
    }
}
std::uint32_t runnerPatternPicture(std::uint32_t i, std::uint32_t which) {
    if (which == 1) return profileValue<pf::Pattern1Picture>(i);
    if (which == 2) return profileValue<pf::Pattern2Picture>(i);
    return 0;
}

const char* runnerJockeyName(std::uint32_t i) { return inField(i) ? jockeyName(runnerJockey(i)) : ""; }
std::uint32_t runnerJockeyFrontMark(std::uint32_t i) { return inField(i) ? jockeyFrontMark(runnerJockey(i)) : 0; }
std::uint32_t runnerJockeyRearMark(std::uint32_t i) { return inField(i) ? jockeyRearMark(runnerJockey(i)) : 0; }

// Finds the voice by the jockey's face, not the id, so several faces can share one: 108, 134 and
// 135 all give 11. The result 20 means no voice, for a jockey outside the main ids or a face not
// in the table.
std::uint32_t jockeyVoiceIndex(std::uint32_t jockey) {
    if (!isMainJockeyId(jockey)) return 20;
    struct FaceVoice {
        std::uint32_t face;
        std::uint32_t voice;
    };
    static constexpr FaceVoice kVoices[] = {
        {100, 0},  {74, 1},   {0, 2},    {73, 3},   {92, 4},   {131, 5},  {76, 6},   {84, 7},
        {88, 8},   {81, 9},   {82, 10},  {108, 11}, {134, 11}, {135, 11}, {119, 12}, {77, 13},
        {75, 14},  {80, 15},  {93, 15},  {94, 15},  {216, 16}, {199, 17}, {78, 18},  {79, 19},
        {99, 19},
    };
    const std::uint32_t face = jockeyFaceId(jockey).number();
    for (const FaceVoice& v : kVoices) {
        if (v.face == face) return v.voice;
    }
    return 20;
}

// The twenty voices take clips 48 to 67 here, so voice 11 is clip 59; -1 means there is nothing to
// play.
std::int32_t runnerJockeyCallClip(std::uint32_t i) {
    if (!inField(i)) return -1;
    const std::uint32_t voice = jockeyVoiceIndex(runnerJockey(i));
    return voice < 20 ? static_cast<std::int32_t>(48 + voice) : -1;
}
// Same voice order as the call clips, from 184 to 203.
std::int32_t runnerJockeyWinClip(std::uint32_t i) {
    if (!inField(i)) return -1;
    const std::uint32_t voice = jockeyVoiceIndex(runnerJockey(i));
    return voice < 20 ? static_cast<std::int32_t>(184 + voice) : -1;
}

// --- RunnerTable's own answers ------------------------------------------------------------------

std::uint32_t RunnerTable::chooseRunningStyle(std::uint32_t i) {
    // Early speed must beat finishing kick, so a tie counts as a closer. With 5 against 4 the
    // style is 0 for a temperament of 2 or 3 and 1 for a calmer horse; with 4 against 4 it is 3 or
    // 2.
    const bool front = runnerEarlySpeed(i) + 3 > runnerFinishKick(i) + 3;
    const bool hot = runnerTemperament(i) >= 2;
    const std::uint32_t style = front ? (hot ? 0 : 1) : (hot ? 3 : 2);
    if (inField(i)) {
        field.runners[i].style = style;
        field.runners[i].naturalStyle = style;
    }
    return style;
}

// Reads the flag stored in the profile, as this table has no horse ids; ProgrammeRunnerTable asks
// about the horse instead.
bool RunnerTable::isPlayersRunner(std::uint32_t i) const { return profileValue<pf::PlayersHorse>(i) != 0; }

// Without horse records there is no title to name, yet out still gets its closing zero so that the
// caller can print it.
std::uint32_t RunnerTable::runnerSeriesTitleName(std::uint32_t, char* out) const {
    out[0] = '\0';
    return 0;
}
// This table reports no milestones: the count is zeroed and the answer is the one for none found.
std::uint32_t RunnerTable::jockeyMilestoneRunner(std::uint32_t* count) const {
    *count = 0;
    return kNoRunner;
}
std::uint32_t RunnerTable::playersG1Milestone(std::uint32_t* count) const {
    *count = 0;
    return 0;
}
std::uint32_t RunnerTable::playersWinMilestone(std::uint32_t* count) const {
    *count = 0;
    return 0;
}

// --- ProgrammeRunnerTable ----------------------------------------------------------------------

std::uint32_t ProgrammeRunnerTable::chooseRunningStyle(std::uint32_t i) {
    // Stores the natural style first; what follows can replace style but leaves naturalStyle as it
    // is.
    const std::uint32_t style = RunnerTable::chooseRunningStyle(i);
    if (isPlayersRunner(i) == 0) return style;
    // The player's horse runs where it has most often finished in the first two.
    std::uint8_t counts[4] = {};
    RaceKey keys[kMaxChainResults + kMaxRunners];
    tallyHorseResults(runnerHorse(i), nullptr, nullptr, nullptr, counts, keys);
    std::uint32_t best = 4;
    // Starting at 3 sets the threshold: a style with fewer than three such finishes is not
    // considered, and one with exactly three enters through the equal branch while best is still
    // 4.
    std::uint32_t bestCount = 3;
    auto distance = [style](std::uint32_t p) { return p > style ? p - style : style - p; };
    for (std::uint32_t p = 0; p < 4; ++p) {
        if (counts[p] > bestCount) {
            best = p;
            bestCount = counts[p];
        } else if (counts[p] == bestCount) {
            // A tie goes to the later style if it is nearer to the natural one or in the same half
            // (0-1 or 2-3). With natural style 2 and counts of 3 for styles 1 and 3, both are one
            // step away, and 3 wins as it shares the half.
            if (best == 4 || distance(best) > distance(p) || (style <= 1 && p <= 1) || (style >= 2 && p >= 2)) {
                best = p;
            }
        }
    }
    if (best != 4 && inField(i)) field.runners[i].style = best;
    return best != 4 ? best : style;
}

// Sums up earnings and the last two races. A horse without such records gets a flat 80. Earnings
// give at most 100: a main horse with 15,000 gets 75, an abroad horse already reaches the limit.
// The limit is applied before the race shares are added, so the total can exceed it.
std::uint32_t ProgrammeRunnerTable::runnerFormBonus(std::uint32_t i) {
    const std::uint32_t horse = runnerHorse(i);
    if (!isMainOrAbroadHorseId(horse)) return 80;
    std::uint32_t bonus = horseClassEarnings(horse) / (isMainHorseId(horse) ? 200 : 100);
    if (bonus > 100) bonus = 100;
    const std::uint32_t age = horseAge(horse);
    RaceKey key = horseLatestResult(horse);
    for (std::uint32_t step = 0; step < 2; ++step) {
        if (!isCareerRaceKey(key)) break;
        // The key's year is used as the horse's age at the race, so the difference tells how many
        // years back the result lies: age 5 and year 4 give 1.
        const std::uint32_t yearsAgo = age - key.year();
        const std::uint32_t place = resultPlaceOf(key, horse, yearsAgo);
        const bool overseas = isOverseasRaceKey(key);
        if (place <= 4) {
            // The older race counts half as much as the latest, and an overseas race twice as much
            // as one at home.
            const std::uint32_t divisor = step == 0 ? (overseas ? 250 : 500) : (overseas ? 500 : 1000);
            // Places start at 0, so a winner gets five shares and the fifth horse one. With a
            // first prize of 10,000, a win last time out at home adds 10,000 x 5 / 500 = 100.
            bonus += racePrize(raceOfKey(key), 0) * (5 - place) / divisor;
        }
        // The horse was not found in that result, so there is no entry from which to follow the
        // link to its previous race.
        if (place >= kMaxRunners) break;
        key = resultPreviousRaceAt(key, place, yearsAgo);
    }
    return bonus;
}

// Two points for each unit between body and ideal weight, plus the journey between regions 0 and
// 1. A gap of 6 and a tolerance of 4 away from home give 12 + 2 x (7 - 4) = 18. The profile caps
// tolerance at 7, so the subtraction cannot wrap.
std::uint32_t ProgrammeRunnerTable::runnerTravelPenalty(std::uint32_t i) {
    std::uint32_t penalty = 2 * absDifference(runnerBodyWeight(i), runnerIdealWeight(i));
    const std::uint32_t area = field.race != nullptr ? field.race->raceArea() : kNoRaceArea;
    const std::uint32_t region = horseRegion(runnerHorse(i));
    if ((area == 0 && region == 1) || (area == 1 && region == 0)) penalty += 2 * (7 - runnerTravelTolerance(i));
    return penalty;
}

// Weights are worked out for the whole field in one call, so the count and horses_ must be in
// place before it.
void ProgrammeRunnerTable::prepareFieldWeights() {
    std::uint32_t weights[kMaxRunners] = {};
    fieldWeights(currentRaceId(), raceCardKind(), horses_, weights, field.count);
    for (std::uint32_t i = 0; i < field.count; ++i) setRunnerWeightCarried(i, weights[i]);
}

// Concerns main horses only and depends on the race's area. An area without a case, or no race at
// all, costs nothing.
std::uint32_t ProgrammeRunnerTable::runnerStressPenalty(std::uint32_t i) {
    const std::uint32_t horse = runnerHorse(i);
    if (!isMainHorseId(horse)) return 0;
    const std::uint32_t t = 7 - runnerTravelTolerance(i);
    const std::uint32_t area = field.race != nullptr ? field.race->raceArea() : kNoRaceArea;
    const std::uint32_t region = horseRegion(horse);
    switch (area) {
    case 0: return region != 0 ? 2 * t : 0;
    case 1: return region != 1 ? 2 * t : 0;
    case 3:
    case 4: {
        const RaceKey latest = horseLatestResult(horse);
        // A horse whose latest race was in this same area pays nothing for being there again.
        if (isValidRaceKey(latest) && latest.area() == area) return 0;
        // With a tolerance of 3, t is 4: the penalty is 8 under a trainer of specialty 3 and 20
        // under another.
        return trainerSpecialty(horseTrainer(horse)) == 3 ? t * 2 : t * 5;
    }
    case 5: return 2 * t;
    default: return 0;
    }
}

// Outside the field this gives kNoHorse, which the id tests below then receive.
std::uint32_t ProgrammeRunnerTable::runnerHorse(std::uint32_t i) const { return inField(i) ? horses_[i] : kNoHorse; }
std::uint32_t ProgrammeRunnerTable::runnerIsOceania(std::uint32_t i) const { return isOceaniaHorseId(runnerHorse(i)) ? 1 : 0; }
std::uint32_t ProgrammeRunnerTable::runnerIsAbroad(std::uint32_t i) const { return isAbroadHorseId(runnerHorse(i)) ? 1 : 0; }
std::uint32_t ProgrammeRunnerTable::runnerIsMainHorse(std::uint32_t i) const { return isMainHorseId(runnerHorse(i)) ? 1 : 0; }
std::uint32_t ProgrammeRunnerTable::runnerIsPublic(std::uint32_t i) const { return isPublicHorseId(runnerHorse(i)) ? 1 : 0; }
bool ProgrammeRunnerTable::isPlayersRunner(std::uint32_t i) const {
    return inField(i) && isPlayersHorse(runnerHorse(i));
}
bool ProgrammeRunnerTable::hasPlayersRunner() const { return firstPlayersRunner() != kNoRunner; }
// Searches in runner order; playersFavouriteRunner goes by popularity instead and may pick another
// of the player's horses.
std::uint32_t ProgrammeRunnerTable::firstPlayersRunner() const {
    for (std::uint32_t i = 0; i < field.count; ++i) {
        if (isPlayersRunner(i) != 0) return i;
    }
    return kNoRunner;
}

// Only main and abroad horses are asked for results; for others the key is kNoRaceKey, which the
// methods below test for.
void ProgrammeRunnerTable::runnerLatestRaceKey(RaceKey* out, std::uint32_t i) const {
    const std::uint32_t horse = runnerHorse(i);
    *out = isMainOrAbroadHorseId(horse) ? horseLatestResult(horse) : kNoRaceKey;
}
RaceId ProgrammeRunnerTable::runnerLatestRaceId(std::uint32_t i) const {
    RaceKey key = kNoRaceKey;
    runnerLatestRaceKey(&key, i);
    return isValidRaceKey(key) ? raceOfKey(key) : kNoRace;
}
// Places start at 0; 16 stands for no latest race.
std::uint32_t ProgrammeRunnerTable::runnerLatestPlace(std::uint32_t i) const {
    RaceKey key = kNoRaceKey;
    runnerLatestRaceKey(&key, i);
    if (!isValidRaceKey(key)) return 16;
    return resultPlaceOf(key, runnerHorse(i), horseAge(runnerHorse(i)) - key.year());
}
std::uint32_t ProgrammeRunnerTable::runnerLatestPopularity(std::uint32_t i) const {
    RaceKey key = kNoRaceKey;
    runnerLatestRaceKey(&key, i);
    const std::uint32_t place = runnerLatestPlace(i);
    // Covers a horse without a race as well as one missing from the result. The 16 from
    // runnerLatestPlace must therefore not be below kMaxRunners, or an invalid key would be read
    // further on.
    if (place >= kMaxRunners) return 16;
    return resultPopularityAt(key, place, horseAge(runnerHorse(i)) - key.year());
}
std::uint32_t ProgrammeRunnerTable::runnerLatestRunClass(std::uint32_t i) const {
    RaceKey key = kNoRaceKey;
    runnerLatestRaceKey(&key, i);
    const std::uint32_t place = runnerLatestPlace(i);
    if (place >= kMaxRunners) return 4;
    return resultRunClassAt(key, place, horseAge(runnerHorse(i)) - key.year());
}
std::uint32_t ProgrammeRunnerTable::runnerIsBackFromRest(std::uint32_t i) const {
    RaceKey latest = kNoRaceKey;
    runnerLatestRaceKey(&latest, i);
    if (!isValidRaceKey(latest) || field.race == nullptr) return 0;
    RaceKey here = kNoRaceKey;
    field.race->conditionsRaceKey(&here);
    if (!isRealRaceKey(here)) return 0;
    // The horse's own keys carry its age as the year, so today's key must do the same before the
    // weeks between them can be counted. A gap of nine weeks counts as a rest, eight do not.
    here.setYear(horseAge(runnerHorse(i)));
    return weeksBetweenRaceKeys(latest, here) >= 9 ? 1 : 0;
}

// Walks the field from popularity rank 0, so of several jockeys without a win the one on the
// best-backed runner is named. The popularity ranks must be set by then.
std::uint32_t ProgrammeRunnerTable::maidenJockeyRunner() const {
    for (std::uint32_t rank = 0; rank < field.count; ++rank) {
        const std::uint32_t jockey = runnerJockey(runnerAtPopularity(rank));
        if (isMainJockeyId(jockey) && jockeyCareerWins(jockey) == 0) return runnerAtPopularity(rank);
    }
    return kNoRunner;
}
// The same search for a jockey without a G1 win, made only when this race is a G1.
std::uint32_t ProgrammeRunnerTable::firstG1JockeyRunner() const {
    if (field.race == nullptr || field.race->currentRaceIsG1() == 0) return kNoRunner;
    for (std::uint32_t rank = 0; rank < field.count; ++rank) {
        const std::uint32_t jockey = runnerJockey(runnerAtPopularity(rank));
        if (isMainJockeyId(jockey) && jockeyCareerG1Wins(jockey) == 0) return runnerAtPopularity(rank);
    }
    return kNoRunner;
}
// Counts the win this race would bring: a jockey with 99 wins gives 100 and is reported. When no
// runner is returned, count may still hold the last jockey's number, so go by the return value.
std::uint32_t ProgrammeRunnerTable::jockeyMilestoneRunner(std::uint32_t* count) const {
    *count = 0;
    for (std::uint32_t rank = 0; rank < field.count; ++rank) {
        const std::uint32_t jockey = runnerJockey(runnerAtPopularity(rank));
        if (!isMainJockeyId(jockey)) continue;
        *count = jockeyCareerWins(jockey) + 1;
        if (*count % 100 == 0) return runnerAtPopularity(rank);
    }
    return kNoRunner;
}
std::uint32_t ProgrammeRunnerTable::playersFavouriteRunner() const {
    if (hasPlayersRunner() == 0) return kNoRunner;
    for (std::uint32_t rank = 0; rank < field.count; ++rank) {
        if (isPlayersRunner(runnerAtPopularity(rank)) != 0) return runnerAtPopularity(rank);
    }
    return kNoRunner;
}

namespace {

// These three answer false when no race is set, which saves the methods below a null check.
bool raceIsG1() { return field.race != nullptr && field.race->currentRaceIsG1() != 0; }
bool raceIsOverseas() { return field.race != nullptr && field.race->raceIsOverseas() != 0; }
bool raceIsLocal() { return field.race != nullptr && field.race->raceIsLocalTrack() != 0; }

// The one race left in the lists is this race.
bool onlyUnwonIsThisRace(std::initializer_list<std::uint32_t (*)(std::uint16_t*)> lists) {
    // One buffer serves the lists in turn, since just the last race found is needed. If the totals
    // are 0, 1 and 0, that single race is the one remembered; with a total of 2 or more the answer
    // is false whatever last holds.
    std::uint16_t races[kPriorityRankCount];
    std::uint32_t total = 0;
    RaceId last = kNoRace;
    for (auto list : lists) {
        const std::uint32_t n = list(races);
        total += n;
        if (n != 0) last = RaceId::fromData(races[n - 1]);
    }
    return total == 1 && last == currentRaceId();
}

}  // namespace

std::uint32_t ProgrammeRunnerTable::raceIsPlayersFirstG1() const { return raceIsG1() && playerG1Wins() == 0 ? 1 : 0; }
std::uint32_t ProgrammeRunnerTable::raceIsPlayersFirstOverseasG1() const {
    return raceIsOverseas() && raceIsG1() && playerOverseasG1Wins() == 0 ? 1 : 0;
}
// Looks at the central, overseas and local lists together; the two methods after it each look at
// one.
std::uint32_t ProgrammeRunnerTable::raceCompletesPlayersG1Set() const {
    return raceIsG1() && onlyUnwonIsThisRace({unwonCentralG1Races, unwonOverseasG1Races, unwonLocalG1Races}) ? 1 : 0;
}
std::uint32_t ProgrammeRunnerTable::raceCompletesOverseasG1Set() const {
    return raceIsOverseas() && raceIsG1() && onlyUnwonIsThisRace({unwonOverseasG1Races}) ? 1 : 0;
}
std::uint32_t ProgrammeRunnerTable::raceCompletesCentralG1Set() const {
    return !raceIsOverseas() && !raceIsLocal() && raceIsG1() && onlyUnwonIsThisRace({unwonCentralG1Races}) ? 1 : 0;
}
std::uint32_t ProgrammeRunnerTable::raceIsPlayersFirstWinHere() const {
    // Asked for a G1 only: a first win in a lesser race gives 0.
    return raceIsG1() && playerWinsInRace(currentRaceId()) == 0 ? 1 : 0;
}
std::uint32_t ProgrammeRunnerTable::playersG1Milestone(std::uint32_t* count) const {
    *count = 0;
    // The player's win here would be the next one, so 9 G1 wins make the tenth and count becomes
    // 10.
    if (!raceIsG1() || (playerG1Wins() + 1) % 10 != 0) return 0;
    *count = playerG1Wins() + 1;
    return 1;
}
std::uint32_t ProgrammeRunnerTable::playersWinMilestone(std::uint32_t* count) const {
    *count = 0;
    // Applies to a race of whatever class: with 99 wins the count becomes 100.
    if ((playerWinCount() + 1) % 100 != 0) return 0;
    *count = playerWinCount() + 1;
    return 1;
}

// The buffer out must have room for kSeriesTitleNameSize bytes. It is emptied first, so it holds a
// valid string even when 0 is returned.
std::uint32_t ProgrammeRunnerTable::runnerSeriesTitleName(std::uint32_t i, char* out) const {
    out[0] = '\0';
    if (!inField(i) || !isValidRaceNameId(seriesTitles_[i])) return 0;
    copyStringLimited(out, raceShortName(seriesTitles_[i]), kSeriesTitleNameSize - 1);
    return 1;
}

// Call this after placeProgrammeRunner, which resets the title to 0xFFFF.
void ProgrammeRunnerTable::setRunnerSeriesTitle(std::uint32_t i, std::uint32_t raceNameId) {
    if (inField(i)) seriesTitles_[i] = static_cast<std::uint16_t>(raceNameId);
}

// Sets up the field from a week's race slot: count first, then a shuffled order, then horse and
// jockey for each gate. Weights, popularity and style are left to other calls.
void ProgrammeRunnerTable::drawGates(std::uint32_t weeklySlot, RaceConditions* race) {
    std::uint16_t entrants[kMaxRunners + 1];
    std::uint16_t jockeys[kMaxRunners + 1];
    std::uint32_t n = copyWeeklyEntrants(weeklySlot, entrants, jockeys);
    if (n > kMaxRunners) n = 0;  // a slot beyond the week's
    setRunnerCount(n, race);
    std::uint32_t order[kMaxRunners];
    for (std::uint32_t k = 0; k < n; ++k) order[k] = k;
    // The race's own seed makes the draw repeatable, so the same race gets the same gates when it
    // is set up again. The swaps end before a runner is placed, because filling a profile may
    // reseed the generator.
    setRandomSeed(currentRaceSeed());
    // With n at 0 the loop does not run, so randomBelow is not asked for a number below 0.
    // Swapping keeps order a permutation, so no entrant is lost or doubled.
    for (std::uint32_t k = 0; k < 3 * n; ++k) {
        const std::uint32_t a = randomBelow(n);
        const std::uint32_t b = randomBelow(n);
        const std::uint32_t t = order[b];
        order[b] = order[a];
        order[a] = t;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        placeProgrammeRunner(i, weeklyEntrantAt(weeklySlot, order[i]));
        // Uses the same order[i] as the horse, which keeps each jockey with the mount he was
        // entered on.
        setRunnerJockey(i, weeklyEntrantJockeyAt(weeklySlot, order[i]));
    }
}

// Needs setRunnerCount first, or the index is rejected. Jockey, weight and the other race-day
// values are not touched, except for the side.
void ProgrammeRunnerTable::placeProgrammeRunner(std::uint32_t i, std::uint32_t horse) {
    if (!inField(i)) return;
    horses_[i] = static_cast<std::uint16_t>(horse);
    seriesTitles_[i] = 0xFFFF;
    // The result count is a field of the horse password only: nothing of a programme race
    // reads it, and walking the horse's career for it was the dearest step of a race's set-up.
    // The name comes when it is first read.
    Runner& r = field.runners[i];
    fillProfileFields(r.profile, horse, false, false);
    // Must follow the fill, which left the name empty; from here settledProfile knows which horse
    // to ask for.
    r.nameOwed = true;
    r.nameHorse = static_cast<std::uint16_t>(horse);
    setRunnerSide(i, isPlayersHorse(horse) ? kPlayersSide : 0);
}

RunnerTable& standAloneRunnerTable() {
    // Built on the first call and kept for the rest of the run. The object is separate from the
    // programme's table, but the field behind both is the same.
    static RunnerTable table;
    return table;
}

ProgrammeRunnerTable& programmeRunnerTable() {
    static ProgrammeRunnerTable table;
    return table;
}

}  // namespace qv
