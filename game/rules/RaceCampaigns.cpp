/*
 * Chooses next races for computer-run horses by looking one to three weeks ahead and writing the
 * choice into each horse's record with setHorseNextRace. The planners build race keys from the
 * open-race table, gather candidates through a finder or a ranked list, and hand them to
 * assignRunners or fillRaceField. The finder filters take just a horse id, so the race being
 * filled travels in the shared variable step, which has to be set before a filter runs. Places
 * earned by results are handed out before general lists top a field up. Many limits are random
 * draws, so the order of calls also shapes the outcome.
 */
#include "game/rules/RaceCampaigns.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "RaceKeys.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/ClassicRaces.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceEligibility.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

using HorseList = std::vector<std::uint16_t>;

constexpr FindFlags kUsaAndEuropeHorses = kUsaHorses | kEuropeanHorses;
constexpr std::uint32_t kAreaUsa = 3;
constexpr std::uint32_t kAreaEurope = 4;
constexpr std::uint32_t kAreaLocal = 5;
constexpr std::uint32_t kFullField = 16;

// Shortest and longest suitable distance in hundreds of metres, by distance row.
struct DistanceRow {
    // Both ends are inclusive. A longest of 255 means no practical upper limit, since it stands
    // for 25,500 metres.
    std::uint32_t shortest, longest;
};
// The row comes from distanceRowOf. Row 5, for equal speed and stamina, accepts 1800 to 2500
// metres here, while the same row of the other table accepts 1600 metres and upwards.
constexpr std::array<DistanceRow, 9> kBigRaceDistances = {
    {{10, 16}, {10, 17}, {10, 19}, {14, 21}, {16, 23}, {18, 25}, {20, 30}, {20, 255}, {20, 255}}};
constexpr std::array<DistanceRow, 9> kOtherRaceDistances = {
    {{10, 16}, {10, 16}, {10, 16}, {10, 18}, {12, 20}, {16, 255}, {18, 255}, {18, 255}, {18, 255}}};

// What a step and the finder filter it runs share; set before the filter runs.
struct StepState {
    // Key, race and bigRace belong together and are written by setStepRace. Changing one alone
    // would make the filters test a horse against two different races.
    RaceKey key = kNoRaceKey;
    RaceId race = kNoRace;
    bool bigRace = false;
    // The exact turf aptitude localCandidateFilter accepts: 0 on the first pass of
    // planLocalGradedRace, 1 on the second.
    std::uint32_t turfPass = 0;
    // Upper ability limit for inviteeFilter, drawn anew for each race that invites foreign horses.
    std::uint32_t abilityCeiling = 0;
};
// One instance serves the whole file, so a step must finish with its filter before another step
// sets a different race.
StepState step;

void setStepRace(RaceKey key) {
    step.key = key;
    step.race = raceOfKey(key);
    step.bigRace = isBigRace(step.race);
}

// Sized for every horse id plus one closing kNoHorse, so a finder or listForeignRunners can write
// its full result without a bounds check.
HorseList newHorseList() { return HorseList(kHorseIdCount + 1, static_cast<std::uint16_t>(kNoHorse)); }

std::uint32_t surfaceAptitude(std::uint32_t horse, RaceId race) {
    return raceSurface(race) == 0 ? horseTurfAptitude(horse) : horseDirtAptitude(horse);
}

// Years are left out of the comparison because keys built here carry year 0, while a stored plan
// may carry another.
bool plansSameRace(std::uint32_t horse, RaceKey key) {
    const RaceKey next = horseNextRace(horse);
    return isRealRaceKey(next) && next.withoutYear() == key.withoutYear();
}

bool holdsAnyRaceRight(std::uint32_t horse) {
    for (std::uint32_t kind = 0; kind < 4; ++kind) {
        if (inRaceRightList(kind, horse)) return true;
    }
    return false;
}

// Goes through every plan position of every occupied stable slot, not just the next race, so a
// race the player has pencilled in for later counts too. Pasture rests share the plan positions
// and are skipped because they name no race.
bool isPlannedByPlayersStable(RaceKey key) {
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        if (!isValidHorseId(ownHorseId(slot))) continue;
        for (std::uint32_t i = 0; i < kRacePlanPositions; ++i) {
            const RaceKey planned = ownHorsePlannedRace(slot, i);
            if (!isPastureRestKey(planned) && planned.withoutYear() == key.withoutYear()) return true;
        }
    }
    return false;
}

// --- Overseas fields ------------------------------------------------------------------------

// The horse placed in the source race goes to the target when it is a free abroad horse; false
// when the place holds no horse.
bool sendPlacedForeignHorse(RaceKey source, std::uint32_t place, std::uint32_t yearsAgo, RaceKey target) {
    // Places count from 0, so place 0 is the winner.
    const std::uint32_t horse = resultHorseAt(source, place, yearsAgo);
    if (!isValidHorseId(horse)) return false;
    // A horse that fails these tests is passed over, yet the result is still true: the return
    // value says whether the place was filled, which callers use to know when the finishers run
    // out.
    if (isAbroadHorseId(horse) && !isBusyWithRace(horse) && canEnterRace(target, horse) != 0) {
        setHorseNextRace(horse, target, 0);
    }
    return true;
}

// Stops at the first place without a horse. Nobody is sent instead of a finisher who can't go; the
// later fillRaceField call covers the gap.
void sendPlacesOf(RaceKey source, std::uint32_t places, RaceKey target) {
    for (std::uint32_t place = 0; place < places; ++place) {
        if (!sendPlacedForeignHorse(source, place, 0, target)) return;
    }
}

// For races whose age condition is 0 or 1. It asks for no graded win, aptitude or distance, only
// the right region and entry conditions.
std::uint32_t youngFieldFilter(std::uint32_t horse) {
    if (isBusyWithRace(horse) || plansSameRace(horse, step.key)) return 0;
    const bool fits = step.key.area() == kAreaUsa ? isUsaHorse(horse) : isEuropeHorse(horse);
    return fits && canEnterRace(step.key, horse) != 0 ? 1 : 0;
}

// For the remaining age conditions, and much stricter: a graded winner with surface aptitude of
// exactly 3 and a suitable distance. The cheap record tests come before the entry test.
std::uint32_t olderFieldFilter(std::uint32_t horse) {
    if (isBusyWithRace(horse) || plansSameRace(horse, step.key) || !isGradedWinner(horse)) return 0;
    if (surfaceAptitude(horse, step.race) != 3) return 0;
    if (suitsCurrentRaceDistance(step.race, horse) == 0) return 0;
    return canEnterRace(step.key, horse) != 0 ? 1 : 0;
}

// Last year's winners of the classics that the test admits.
HorseList classicWinners(bool (*admits)(std::uint32_t)) {
    // Winners stay in classic order, which is also the order in which fillRaceField offers them
    // places.
    HorseList list;
    for (std::uint32_t i = 0; i < kClassicRaceCount; ++i) {
        const std::uint32_t horse = classicWinner(i, 1);
        if (isValidHorseId(horse) && admits(horse)) list.push_back(static_cast<std::uint16_t>(horse));
    }
    // The closing entry keeps the list from ever being empty, so the size minus one in
    // fillFromList can't wrap below zero.
    list.push_back(static_cast<std::uint16_t>(kNoHorse));
    return list;
}

void fillFromList(RaceKey key, HorseList& list) {
    fillRaceField(key, list.data(), static_cast<std::uint32_t>(list.size() - 1));
}

// One list serves all targets in turn. fillRaceField blanks the horses it sends, so the best
// earners go to the earliest race that takes them, and reordering the targets changes the fields.
void fillWithForeignRunners(std::initializer_list<RaceKey> targets) {
    HorseList runners = newHorseList();
    const std::uint32_t count = listForeignRunners(runners.data());
    for (const RaceKey key : targets) fillRaceField(key, runners.data(), count);
}

// --- Local and home races -----------------------------------------------------------------

std::uint32_t localCandidateFilter(std::uint32_t horse) {
    // The class first: most home horses are below the open class, and the tests only read.
    if (horseClass(horse) != 6 || isPlayersHorse(horse) || holdsAnyRaceRight(horse)) return 0;
    if (horseStatus(horse) != HorseStatus::InTraining || horseTurfAptitude(horse) != step.turfPass) return 0;
    const RaceKey next = horseNextRace(horse);
    // An existing plan is given up only if it is for a race that is neither local nor G1 and that
    // still has at least six planned runners. With five or fewer the horse stays, so that field
    // isn't emptied.
    if (isRealRaceKey(next) &&
        (isLocalRaceKey(next) || isG1Race(raceOfKey(next)) || plannedEntrantCount(next) <= 5)) {
        return 0;
    }
    if (suitsCurrentRaceDistance(step.race, horse) == 0) return 0;
    return canEnterRace(step.key, horse) != 0 ? 1 : 0;
}

// Unlike publicInviteeFilter it ignores distance, since these horses are there to make up the
// numbers in the local race.
std::uint32_t freePublicRunnerFilter(std::uint32_t horse) {
    if (isValidRaceKey(horseNextRace(horse))) return 0;
    return canEnterRace(step.key, horse) != 0 ? 1 : 0;
}

std::uint32_t publicInviteeFilter(std::uint32_t horse) {
    if (isValidRaceKey(horseNextRace(horse))) return 0;
    if (suitsCurrentRaceDistance(step.race, horse) == 0) return 0;
    return canEnterRace(step.key, horse) != 0 ? 1 : 0;
}

std::uint32_t inviteeFilter(std::uint32_t horse) {
    if (!isGradedWinner(horse)) return 0;
    // The draws happen inside the filter, once per horse examined. A G1 winner gets through 40
    // times in 100, a horse from the USA 30, and a G1 winner from the USA about 12. Moving these
    // lines changes how many random numbers are used.
    if (isG1Winner(horse) && chancePercent(60) != 0) return 0;
    if (isUsaHorse(horse) && chancePercent(70) != 0) return 0;
    if (horseTurfAptitude(horse) < 2) return 0;
    // The lower limit is fixed at 50 and the ceiling lies between 55 and 74, so the accepted band
    // is never empty.
    const std::uint32_t ability = horseAbility(horse);
    if (ability < 50 || ability > step.abilityCeiling) return 0;
    if (isBusyWithRace(horse) || suitsCurrentRaceDistance(step.race, horse) == 0) return 0;
    return canEnterRace(step.key, horse) != 0 ? 1 : 0;
}

std::uint32_t foreignInvitationCount(RaceId race) {
    switch (race) {
        case race_id::AllComers:
        case race_id::MainichiOkan: return chanceOutOf(1, 8) != 0 ? 1 : 0;
        case race_id::KeioHaiSpringCup: return 1 + randomBelow(4);
        default:
            // One time in three nobody is invited; otherwise the draw gives 0, 1 or 2. Together
            // that makes no invitation about five times in nine.
            return chanceOutOf(1, 3) != 0 ? 0 : randomBelow(3);
    }
}

bool isSpecialInvitationRace(RaceId race) {
    return race == race_id::SpringMile || race == race_id::JulyGrandPrix || race == race_id::AutumnMile ||
           race == race_id::WinterSprint;
}

// Must run before findHorses is called with inviteeFilter, which otherwise would use the ceiling
// of an earlier race.
void drawAbilityCeiling() { step.abilityCeiling = 55 + randomBelow(20); }

// Ordinary races go through assignRunners with a drawn quota. The special ones pick horses one by
// one, because a July Grand Prix runner also has to be entered in the selected-field list.
void inviteForeignHorses(RaceKey key, RaceId race) {
    HorseList list = newHorseList();
    if (!isSpecialInvitationRace(race)) {
        const std::uint32_t quota = foreignInvitationCount(race);
        setStepRace(key);
        drawAbilityCeiling();
        const std::uint32_t count = findHorses(kUsaAndEuropeHorses, inviteeFilter, list.data());
        assignRunners(key, list.data(), count, quota);
        return;
    }
    std::uint32_t wanted = 0;
    if (race == race_id::JulyGrandPrix) {
        // The value returned is the upper limit of the draw: with 3, between 0 and 3 horses are
        // wanted; with 0, none.
        const std::uint32_t free = firstSelectedFieldHolder();
        wanted = free == 0 ? 0 : randomBelow(free + 1);
    } else {
        wanted = chancePercent(10) != 0 ? 1 : 0;
    }
    // The special invitation draws a ceiling of its own rather than the last ordinary one's.
    setStepRace(key);
    drawAbilityCeiling();
    const std::uint32_t count = findHorses(kUsaAndEuropeHorses, inviteeFilter, list.data());
    std::vector<bool> taken(count, false);
    // The test against count comes before any pick, so an empty list never reaches randomBelow(0),
    // and at least one untaken horse remains for the redraw loop to find.
    for (std::uint32_t sent = 0; sent < wanted && sent < count; ++sent) {
        std::uint32_t pick = randomBelow(count);
        while (taken[pick]) pick = randomBelow(count);
        taken[pick] = true;
        setHorseNextRace(list[pick], key, 0);
        // The right is recorded with the plan, so the horse takes up one of the selected-field
        // places.
        if (race == race_id::JulyGrandPrix) addRaceRight(kSelectedFieldRight, list[pick]);
    }
}

// A race that is neither the All Comers nor a graded dirt race keeps quota 0, and assignRunners
// then sends nobody although the filter has run.
void invitePublicHorses(RaceKey key, RaceId race) {
    std::uint32_t quota = 0;
    if (race == race_id::AllComers) {
        quota = randomBelow(2);
    } else if (isDirtRace(race) && raceGradeAtLeast(race, kGradeG3)) {
        quota = randomBelow(4);
    }
    setStepRace(key);
    HorseList list = newHorseList();
    const std::uint32_t count = findHorses(kLocalTrackHorses, publicInviteeFilter, list.data());
    assignRunners(key, list.data(), count, quota);
}

}  // namespace

// --- Distances ----------------------------------------------------------------------------------

bool isBigRace(RaceId race) {
    // The comparison relies on the grade constants rising with the class of the race.
    const std::uint32_t grade = raceGrade(race);
    return grade >= kGrade900 || (grade == kGrade500 && raceAgeCondition(race) == 1);
}

// Each 20 points of stamina over speed move one row up. Equal values give (2000 - 1000) / 200 =
// row 5; speed 60 with stamina 40 gives 800 / 200 = row 4. The subtraction is signed because speed
// may exceed stamina.
std::uint32_t distanceRowOf(std::uint32_t speed, std::uint32_t stamina) {
    const std::int32_t score = 2000 + 10 * (static_cast<std::int32_t>(stamina) - static_cast<std::int32_t>(speed));
    // Stamina far above speed reaches rows 9 and 10, which the tables lack: they take the last.
    return static_cast<std::uint32_t>(std::clamp((score - 1000) / 200, 0, 8));
}

namespace {

std::uint32_t suitability(RaceId race, std::uint32_t horse, bool bigRace) {
    const DistanceRow& row =
        (bigRace ? kBigRaceDistances : kOtherRaceDistances)[distanceRowOf(horseSpeed(horse), horseStamina(horse))];
    // Whole hundreds only: the remainder is dropped, so 1,150 metres is tested as 11.
    const std::uint32_t hundreds = raceDistance(race) / 100;
    if (hundreds > row.longest) return 0;
    if (hundreds < row.shortest) return 2;
    return 1;
}

}  // namespace

std::uint32_t distanceSuitability(RaceId race, std::uint32_t horse) {
    return suitability(race, horse, isBigRace(race));
}

// Reads the big-race flag from step instead of working it out from the race, so setStepRace must
// have been called for this same race. The result folds too long and too short into 0, ready for
// use in a filter.
std::uint32_t suitsCurrentRaceDistance(RaceId race, std::uint32_t horse) {
    return suitability(race, horse, step.bigRace) == 1 ? 1 : 0;
}

// --- Shared steps -------------------------------------------------------------------------------

bool isBusyWithRace(std::uint32_t horse) {
    const RaceKey next = horseNextRace(horse);
    return isRealRaceKey(next) && plannedEntrantCount(next) <= 5;
}

// When the list fits the quota everyone goes in list order without using a random number.
// Otherwise the whole list is shuffled and the first quota entries go, so 10 horses with quota 3
// send three at random. Field size isn't checked here; the quota has to take care of it.
std::uint32_t assignRunners(RaceKey key, std::uint16_t* list, std::uint32_t count, std::uint32_t quota) {
    if (count == 0) return 0;
    std::uint32_t sent = count;
    if (count > quota) {
        shuffleIds16(list, count, count);
        sent = quota;
    }
    for (std::uint32_t i = 0; i < sent; ++i) setHorseNextRace(list[i], key, 0);
    return sent;
}

void fillRaceField(RaceKey key, std::uint16_t* list, std::uint32_t count) {
    // Half the draws give a full field of 16 at once, the others 12 to 16. The size is drawn again
    // on every call, even for the same race.
    const std::uint32_t size = randomBelow(2) != 0 ? kFullField : 12 + randomBelow(5);
    const std::uint32_t planned = plannedEntrantCount(key);
    // Horses already planned count towards the size. A second call may draw 12 when 14 are
    // planned; the test then gives 0 places rather than an unsigned wrap.
    std::uint32_t places = size > planned ? size - planned : 0;
    setStepRace(key);
    const FinderFilter filter = raceAgeCondition(step.race) <= 1 ? youngFieldFilter : olderFieldFilter;
    for (std::uint32_t i = 0; i < count && places > 0; ++i) {
        const std::uint32_t horse = list[i];
        if (!isValidHorseId(horse) || filter(horse) == 0) continue;
        setHorseNextRace(horse, key, 0);
        // Blanking the entry matters when the list is reused for another race: once a field has
        // more than five runners its horses no longer count as busy and could be taken away again.
        list[i] = static_cast<std::uint16_t>(kNoHorse);
        --places;
    }
}

std::uint32_t listForeignRunners(std::uint16_t* out) {
    std::vector<std::uint32_t> keys;
    std::uint32_t count = 0;
    for (std::uint32_t horse = kFirstAbroadHorseId; horse < kFirstOceaniaHorseId; ++horse) {
        if (isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0 || horseAge(horse) == 3) continue;
        // For a 2-year-old the subtraction wraps to the largest value, and dividing by it leaves 0
        // earnings.
        const std::uint32_t yearsRaced = horseAge(horse) - 3;  // unsigned: a 2-year-old earns 0
        const std::uint32_t earnings = yearsRaced == 0 ? 0 : horsePrizeMoneyStored(horse) / yearsRaced;
        // Yearly earnings sit above the low 16 bits and ability below them, so ability only
        // decides between equal earners. A 5-year-old with 400 stored has 400 / 2 = 200, giving
        // 200 * 65536 plus his ability. Earnings per year must stay under 65536 to fit.
        keys.push_back(earnings * 65536 + horseAbility(horse));
        out[count++] = static_cast<std::uint16_t>(horse);
    }
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(0, count, compareUnsigned, keys.data(), out,
                                                                 nullptr);
    out[count] = static_cast<std::uint16_t>(kNoHorse);
    return count;
}

// --- Expeditions ------------------------------------------------------------------------------

bool isExpeditionRace(RaceId race) {
    if (!isG1Race(race)) return false;
    switch (race) {
        case race_id::OverseasCup:
        case race_id::Preakness:
        case race_id::Belmont: return false;
        case race_id::Arc:
        case race_id::TwoThousandGuineas:
        case race_id::OneThousandGuineas:
        case race_id::EpsomOaks:
        case race_id::EpsomDerby:
        case race_id::KingGeorge:
        case race_id::KentuckyOaks:
        case race_id::KentuckyDerby:
        case race_id::JockeyClubGoldCup:
        case race_id::BreedersCupClassic:
        case race_id::BreedersCupTurf:
        case race_id::BreedersCupSprint:
        case race_id::BreedersCupMile:
        case race_id::BreedersCupDistaff:
        case race_id::BreedersCupFillyAndMareTurf: return chancePercent(80) != 0;
        case race_id::JacquesLeMarois:
        case race_id::MauriceDeGheest:
        case race_id::MoulinDeLongchamp:
        case race_id::InternationalStakes:
        case race_id::QueenElizabethStakes: return chancePercent(50) != 0;
        default:
            return chancePercent(2) != 0;
    }
}

// Works in three stages: collect the races three weeks ahead, rank the home horses good enough to
// travel, then let each race take the first horse in that ranking that suits it.
void planOverseasExpeditions() {
    std::uint32_t month = 0;
    std::uint32_t week = 0;
    weekFromNow(3, &month, &week);
    std::vector<RaceKey> targets;
    for (const std::uint32_t area : {kAreaUsa, kAreaEurope}) {
        for (std::uint32_t number = 0; number < 14; ++number) {
            const RaceId race = raceOpenAt(area, month, week, 0, number);
            // The first number without a race ends the area, so the open races must be numbered
            // without gaps.
            if (!isValidRaceId(race)) break;
            const RaceKey key = makeRaceKey(month, week, 0, area, number, 0);
            // The chance is drawn before the player's plans are looked at. Races the player has
            // planned are left to him.
            if (isExpeditionRace(race) && !isPlannedByPlayersStable(key)) targets.push_back(key);
        }
    }
    if (targets.empty() || !isValidRaceKey(targets.front())) return;

    HorseList candidates;
    std::vector<std::uint32_t> keys;
    for (std::uint32_t horse = 0; horse < kMainHorseCount; ++horse) {
        if (isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0 || isPlayersHorse(horse)) continue;
        if (!isG1Winner(horse) || horseGrowthFactor(horse) < 180 || holdsAnyRaceRight(horse)) continue;
        if (horseStatus(horse) != HorseStatus::InTraining) continue;
        const RaceKey next = horseNextRace(horse);
        if (isRealRaceKey(next) && isOverseasRaceKey(next)) continue;
        const bool travels = trainerSpecialty(horseTrainer(horse)) == 3;
        // The required ability runs from 75 down to 65: 5 less for a foreign-bred horse and 5 less
        // again for a trainer of specialty 3.
        std::uint32_t need = isForeignBredHorse(horse) ? 70 : 75;
        if (travels) need -= 5;
        if (horseAbility(horse) < need) continue;
        // The top bit puts horses of travelling trainers ahead of all others, and the random part
        // of 0 to 99 below it mixes the order within each group.
        keys.push_back(randomBelow(100) | (travels ? 0x80000000u : 0u));
        candidates.push_back(static_cast<std::uint16_t>(horse));
    }
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(
        0, static_cast<std::uint32_t>(candidates.size()), compareUnsigned, keys.data(), candidates.data(), nullptr);

    for (const RaceKey key : targets) {
        // A second draw drops half the targets, so a race with an 80 per cent chance above sends
        // someone at most 40 times in 100.
        if (randomBelow(2) != 0) continue;
        setStepRace(key);
        for (std::uint16_t& horse : candidates) {
            if (!isValidHorseId(horse)) continue;
            if (surfaceAptitude(horse, step.race) < 2 || suitsCurrentRaceDistance(step.race, horse) == 0) continue;
            if (!isG1Winner(horse) || canEnterRace(key, horse) == 0) continue;
            setHorseNextRace(horse, key, 0);
            setHorseStatus(horse, HorseStatus::Abroad);
            // The loop variable refers to the list entry, so this removes the horse for later
            // targets. It must come after the two calls that still need the id.
            horse = static_cast<std::uint16_t>(kNoHorse);
            break;
        }
    }
}

// --- Overseas fields --------------------------------------------------------------------------

void planForeignFields() {
    std::uint32_t month = 0;
    std::uint32_t week = 0;
    // Months count from 0, so 4 is May and 10 is November. The weeks tested are those of the
    // coming week, which leaves the fields ready before the race.
    weekFromNow(1, &month, &week);
    if (month == 3 && week == 0) fillOverseasCupField();
    if (month == 4 && week == 0) fillMayClassicFields();
    if (month == 4 && week == 2) fillMayWeek2Field();
    if (month == 5 && week == 0) fillJuneFields();
    if (month == 6 && week == 3) fillJulyField();
    if (month == 10 && week == 1) fillNovemberFields();
}

void fillOverseasCupField() {
    for (const RaceKey source :
         {race_key::BreedersCupClassic, race_key::Arc, race_key::InternationalCup, race_key::KentuckyDerby,
          race_key::Preakness, race_key::Belmont, race_key::JockeyClubGoldCup}) {
        // A source race already run this year supplies this year's winner; one still to come
        // supplies last year's.
        const std::uint32_t yearsAgo = isDateBeforeNow(source.month(), source.week()) != 0 ? 0 : 1;
        sendPlacedForeignHorse(source, 0, yearsAgo, race_key::OverseasCup);
    }
    fillWithForeignRunners({race_key::OverseasCup});
}

// Last year's classic winners get the first chance, split so that USA horses are offered the
// Kentucky races and the rest the Guineas. The general list then fills what remains.
void fillMayClassicFields() {
    HorseList others = classicWinners([](std::uint32_t horse) { return !isUsaHorse(horse); });
    HorseList usa = classicWinners(isUsaHorse);
    fillFromList(race_key::OneThousandGuineas, others);
    fillFromList(race_key::TwoThousandGuineas, others);
    fillFromList(race_key::KentuckyOaks, usa);
    fillFromList(race_key::KentuckyDerby, usa);
    fillWithForeignRunners(
        {race_key::OneThousandGuineas, race_key::TwoThousandGuineas, race_key::KentuckyOaks, race_key::KentuckyDerby});
}

void fillMayWeek2Field() {
    sendPlacesOf(race_key::KentuckyDerby, 5, race_key::Preakness);
    fillWithForeignRunners({race_key::Preakness});
}

void fillJuneFields() {
    // The place is the outer loop, so both winners are considered before either runner-up.
    for (std::uint32_t place = 0; place < 5; ++place) {
        for (const RaceKey source : {race_key::KentuckyDerby, race_key::Preakness}) {
            if (!sendPlacedForeignHorse(source, place, 0, race_key::Belmont)) break;
        }
    }
    HorseList europeans = classicWinners(isEuropeHorse);
    fillFromList(race_key::EpsomOaks, europeans);
    fillFromList(race_key::EpsomDerby, europeans);
    fillWithForeignRunners({race_key::EpsomOaks, race_key::EpsomDerby, race_key::Belmont});
}

void fillJulyField() {
    sendPlacesOf(race_key::EpsomDerby, 2, race_key::KingGeorge);
    fillWithForeignRunners({race_key::KingGeorge});
}

void fillNovemberFields() {
    fillWithForeignRunners({race_key::BreedersCupDistaff, race_key::BreedersCupFillyAndMareTurf,
                            race_key::BreedersCupClassic, race_key::BreedersCupTurf, race_key::BreedersCupMile,
                            race_key::BreedersCupSprint});
}

// --- Local graded race ------------------------------------------------------------------------

std::uint32_t localRaceQuota(RaceId race) {
    // G1 races get 2 to 5 home horses, the Derby Grand Prix 1 to 3; G2 races 0 to 3, the Super
    // Dirt Derby 0 or 1; G3 races 0 to 2.
    switch (raceGrade(race)) {
        case kGradeG1: return race == race_id::DerbyGrandPrix ? 1 + randomBelow(3) : 2 + randomBelow(4);
        case kGradeG2: return race == race_id::SuperDirtDerby ? randomBelow(2) : randomBelow(4);
        case kGradeG3:
            return randomBelow(3);
        default:
            return 0;
    }
}

// Home horses come first, up to the quota; local horses then fill the field around them. Only the
// first race of the first day in the local area is looked at.
void planLocalGradedRace() {
    std::uint32_t month = 0;
    std::uint32_t week = 0;
    weekFromNow(3, &month, &week);
    const RaceId race = raceOpenAt(kAreaLocal, month, week, 0, 0);
    if (!isValidRaceId(race)) return;
    const RaceKey key = makeRaceKey(month, week, 0, kAreaLocal, 0, 0);
    setStepRace(key);
    const std::uint32_t quota = localRaceQuota(race);

    HorseList list = newHorseList();
    step.turfPass = 0;
    // The filter takes open-class horses only: the walk leaves the others out as it reads each
    // horse's record, without a call of the filter for each.
    constexpr FindFlags kLocalCandidates = kHomeRegionHorses | horseClassFlag(6);
    std::uint32_t count = findHorses(kLocalCandidates, localCandidateFilter, list.data());
    std::uint32_t sent = assignRunners(key, list.data(), count, quota);
    // Horses with turf aptitude 1 are called on only for the places that those with 0 left open.
    // No horse can match both passes, so none is counted twice.
    if (sent < quota) {
        step.turfPass = 1;
        count = findHorses(kLocalCandidates, localCandidateFilter, list.data());
        sent += assignRunners(key, list.data(), count, quota - sent);
    }

    if (!isValidRaceKey(key)) return;
    std::uint32_t locals = 0;
    // The limit of 12 keeps the redraw finite: with 11 sent a draw of 5 still fits the 16 places,
    // with 12 no draw could. With 3 sent, 5 to 13 locals are possible.
    if (sent < 12) {
        do {
            locals = 5 + randomBelow(12);
        } while (locals + sent > kFullField);
    }
    count = findHorses(kLocalTrackHorses, freePublicRunnerFilter, list.data());
    assignRunners(key, list.data(), count, locals);
}

// --- Invitations --------------------------------------------------------------------------------

void planHomeInvitations() {
    std::uint32_t month = 0;
    std::uint32_t week = 0;
    weekFromNow(2, &month, &week);
    for (std::uint32_t day = 0; day < 2; ++day) {
        for (std::uint32_t area = 0; area < 2; ++area) {
            for (std::uint32_t number = 0; number < 7; ++number) {
                const RaceId race = raceOpenAt(area, month, week, day, number);
                // Gaps in the numbering are stepped over here. The International Cup is left out
                // because sendInvitedRunners fills it from the selected-field list.
                if (!isValidRaceId(race) || race == race_id::InternationalCup) continue;
                const RaceKey key = makeRaceKey(month, week, day, area, number, 0);
                const std::uint32_t kind = raceEntryKind(race);
                // Kind 3 admits both groups, and the foreign horses are then planned before the
                // local ones.
                if (kind == 1 || kind == 3 || kind == 5) inviteForeignHorses(key, race);
                if (kind == 2 || kind == 3 || kind == 4 || race == race_id::AllComers) invitePublicHorses(key, race);
            }
        }
    }
}

void sendInvitedRunners() {
    if (currentMonth() != 10 || currentWeek() != 2) return;
    // Starts behind the main horses, so home horses holding the right are not sent from here.
    for (std::uint32_t horse = kMainHorseCount; horse < kHorseIdCount; ++horse) {
        if (isHorseAtStud(horse) != 0 || isHorseRetired(horse) != 0) continue;
        // The right alone decides: any earlier plan is overwritten, without the entry or distance
        // tests the other steps make.
        if (inRaceRightList(kSelectedFieldRight, horse)) setHorseNextRace(horse, race_key::InternationalCup, 0);
    }
}

}  // namespace qv
