/*
 * Turns the finishing order of the last race into lasting changes in the world's records.
 * bookRaceResults walks the field from the winner down and, runner by runner, writes the history
 * entry, then the prize, race right, jockey, condition and the records of the people behind the
 * horse, and settles the next race last. The order counts, because later steps read what earlier
 * ones wrote: condition needs the entry already linked, and the class has to be final before
 * vitality is charged. Places are 0-based throughout, so place 0 is the winner. bookSeriesTitles
 * works apart from that walk, from the winner and the race key alone.
 */
#include "raceday/rules/ResultBook.h"

#include <algorithm>
#include <cassert>

#include "engine/IntMath.h"
#include "engine/Random.h"
#include "honours/world/Chronicle.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceFinder.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/world/ResultHistory.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulator.h"
#include "race/rules/RunnerTable.h"
#include "raceday/rules/FollowUpRaces.h"
#include "raceday/rules/WinTests.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/CareerChain.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/OceaniaHorses.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/PublicHorses.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

namespace {

constexpr std::uint32_t kGradeListed = 8;  // grade 8 and above: the graded races
constexpr std::uint32_t kGradedClass = 6;  // race class 6 and above: ＧⅢ, ＧⅡ, ＧⅠ

// Falls back on the programme's runner table when the last result holds none of its own.
const RunnerTable& bookedTable() {
    const RunnerTable* table = lastRaceResult().resultRunnerTable();
    return table != nullptr ? *table : programmeRunnerTable();
}

// Stays kNoRaceKey when there is no race object or it leaves the key unset.
RaceKey bookedKey() {
    RaceKey key = kNoRaceKey;
    if (RaceConditions* race = runnerRaceObject()) race->conditionsRaceKey(&key);
    return key;
}

// The right of a place (codes 1-3 the colts' classics, 4-6 the fillies', 7 the classic mile),
// once per horse.
void grantRaceRight(std::uint32_t right, std::uint32_t horse) {
    // A right outside 1-7, such as 0 for no right, maps to kRaceRightKinds, which fails the range
    // test below, so nothing is added. Right 5 gives the fillies' list.
    const std::uint32_t kind = right >= 1 && right <= 3   ? kColtsClassicsRight
                               : right >= 4 && right <= 6 ? kFilliesClassicsRight
                               : right == 7               ? kClassicMileRight
                                                          : kRaceRightKinds;
    if (kind < kRaceRightKinds && !inRaceRightList(kind, horse)) addRaceRight(kind, horse);
}

std::uint32_t skillOfGroup(std::uint32_t jockey, std::uint32_t group) {
    switch (group) {
    case 0: return jockeyFrontSkill(jockey);
    case 1: return jockeyMiddleSkill(jockey);
    case 2: return jockeyRearSkill(jockey);
    default: return 0;
    }
}

void addSkillOfGroup(std::uint32_t jockey, std::uint32_t group, std::uint32_t gain) {
    // Trims the gain so that it lifts no skill past 200: at skill 195 a gain of 8 becomes 5, and
    // at 200 or more it becomes 0, which also keeps the unsigned subtraction from wrapping.
    const auto capped = [gain](std::uint32_t skill) { return skill + gain > 200 ? (skill < 200 ? 200 - skill : 0) : gain; };
    switch (group) {
    case 0: addJockeyFrontSkill(jockey, capped(jockeyFrontSkill(jockey))); break;
    case 1: addJockeyMiddleSkill(jockey, capped(jockeyMiddleSkill(jockey))); break;
    case 2: addJockeyRearSkill(jockey, capped(jockeyRearSkill(jockey))); break;
    default: break;
    }
}

// The jockey's gain in the skill of the part of the field he rode from.
std::uint32_t jockeySkillGain(RaceId race, std::uint32_t place, std::uint32_t skill) {
    // A beaten jockey still learns while his skill is under 30, by 0 to 2 points; above that only
    // a win teaches him.
    if (place != 0) return skill < 30 ? randomBelow(3) : 0;
    if (isG1Race(race)) return skill >= 170 ? randomBelow(5) + 4 : randomBelow(2) + 1;
    if (raceGradeAtLeast(race, kGradeListed)) {
        if (skill >= 170) return randomBelow(2);
        return skill >= 100 ? randomBelow(2) + 1 : randomBelow(4) + 3;
    }
    // Outside the graded races a skilled jockey gains a single point from about one win in three,
    // while one below 30 gains 2 to 4 from each.
    if (skill >= 100) return randomBelow(3) == 0 ? 1 : 0;
    return skill >= 30 ? randomBelow(2) + 1 : randomBelow(3) + 2;
}

// A win of the player's horse: friendship with its jockey, trust with its trainer.
std::uint32_t playerBondGain(RaceId race, std::uint32_t place) {
    // Shared by the jockey's friendship and the trainer's trust, which draw separately, so the
    // same race may move the two by different amounts. A defeat can still bring one point.
    if (place != 0) return randomBelow(2);
    if (isG1Race(race)) return randomBelow(4) + 5;
    if (raceGradeAtLeast(race, kGradeListed)) return randomBelow(2) + 3;
    return 1;
}

void addPlayerPlacing(std::uint32_t place) {
    // Fourth place and worse fold into one case, so the switch needs no upper bound on the place.
    switch (std::min<std::uint32_t>(place, 3)) {
    case 0:
        addPlayerWin();  // which writes the chronicle entry of a thousandth win
        break;
    case 1: addPlayerSecond(); break;
    case 2: addPlayerThird(); break;
    default: addPlayerOtherFinish(); break;
    }
}

}  // namespace

// Gathers the facts common to the field first, then books the runners in order of place. When the
// field is too small, out is left exactly as the caller passed it, so it should come in fresh.
void bookRaceResults(BookOutcome& out) {
    const RunnerTable& table = bookedTable();
    const LastRaceResult& result = lastRaceResult();
    const RaceKey key = bookedKey();
    const std::uint32_t n = raceRunnerCount();
    // Cleared ahead of the size test, so nothing stale stays under this key whether or not the
    // race is held.
    clearResultRecord(key, 0);
    if (n < kMinRunnersToHold) return;

    setResultRunnerCount(key, n, 0);
    setResultGoing(key, currentRaceGoing(), 0);
    setResultWeather(key, currentRaceWeather(), 0);
    // The margin is read at the second horse's place, index 1, which exists because smaller fields
    // have already returned.
    setResultWinnerMargin(key, result.resultMarginAtPlace(1), 0);

    const RaceId race = currentRaceId();
    const std::uint32_t reference = raceRecordTime();
    const RaceConditions* conditions = runnerRaceObject();
    const bool overseas = conditions != nullptr && conditions->raceIsOverseas() != 0;
    const bool local = conditions != nullptr && conditions->raceIsLocalTrack() != 0;
    // Needs both: the race was at the track the player attends and its result was shown to him. It
    // decides below whether a win of his is left to the after-race screens.
    const bool shownHere = conditions != nullptr && conditions->isRaceAtAttendedTrack() != 0 && result.resultShown() != 0;
    out = BookOutcome{};

    // The runners' next races are planned from the same weeks of the calendar, and where each
    // ran is read from the store of the race, which the booking leaves as it is.
    const CalendarUnchanged calendar;
    // Worked out once for the whole field instead of per runner; the assert in the loop checks it
    // against the direct query.
    const RunningPositionClasses positionClasses;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t runner = result.resultRunnerAtPlace(i);
        const std::uint32_t horse = table.runnerHorse(runner);
        const std::uint32_t jockey = runnerJockey(runner);
        // The link the booking writes into the horse's entry: its latest race before this one.
        const RaceKey previous = horseLatestResult(horse);
        // Has to follow the read of previous, since it makes this race the horse's latest result,
        // and to precede the condition step, which compares the two.
        bookResultEntry(key, i, runner, horse, jockey, reference);
        // Kept from before the prize is booked, so that the talk logic further down can tell
        // whether this race raised the class earnings.
        const std::uint32_t before = horseClassEarnings(horse);
        // A horse still at class 0 leaves it by running: to 1 after a race of class 0, to 2 after
        // any other. This comes before the prize, so a class worked out from new earnings has the
        // last word.
        if (horseClass(horse) == 0) setHorseClass(horse, raceClass(race) == 0 ? 1 : 2);
        // Prizes end with the fifth horse. From place 5 on the prize is 0, and the grade, sire and
        // blood figures are not touched either.
        const std::uint32_t prize = i <= 4 ? bookPlacePrize(race, horse, i) : 0;
        const std::uint32_t right = priorityRightOfPlace(race, i, horse);
        grantRaceRight(right, horse);

        const bool players = isPlayersHorse(horse);
        // The player's runners are left to the after-race screens, except a winner of a race
        // he did not watch at his track.
        if (isMainHorseId(horse) && (!players || (i == 0 && !shownHere))) changeJockeyAfterRace(horse, jockey, race, i);
        if (!isOceaniaHorseId(horse)) applyAfterRaceCondition(horse, race, previous);
        if (i == 0 && isPublicHorseId(horse)) addPublicHorseWinOfRace(publicHorseIndex(horse), race);
        if (i == 0 && isOceaniaHorseId(horse)) addOceaniaHorseWinOfRace(oceaniaHorseIndex(horse), race);
        assert(positionClasses.of(runner) == runningPositionClass(runner));
        bookJockeyResult(jockey, horse, race, positionClasses.of(runner), i, prize);
        // Horses of the other tables have no trainer, breeder or owner booked here; their prize
        // reaches the jockey alone.
        if (isMainOrAbroadHorseId(horse)) {
            bookTrainerResult(horseTrainer(horse), horse, race, i, prize);
            bookBreederResult(horseBreeder(horse), prize);
            bookOwnerResult(horseOwner(horse), race, i, prize, overseas ? 1 : 0);
        }

        if (players) {
            bool talked = false;
            // Right, away race and home win exclude one another in that order, so a win that also
            // earns a right is reported as the right. The change of class earnings is tested on
            // its own and can come on top. With two of his runners earning rights at places 0 and
            // 2, rightPlaces starts 0, 2 and rightKind is that of the second.
            if (right != 0) {
                out.rightPlaces[out.rightCount++] = i;
                out.rightKind = right;
                talked = true;
            } else if (overseas || local) {
                // A later runner of his overwrites this, so with several in an away race the worst
                // place remains.
                out.awayPlace = i;
                talked = true;
            } else if (i == 0) {
                out.playerWon = 1;
                talked = true;
            }
            if (horseClassEarnings(horse) != before) {
                out.classPlaces[out.classCount++] = i;
                talked = true;
            }
            // A runner that gives cause for a talk gets no next race here; the others are planned
            // at once.
            if (!talked) planNextRaceAfterResult(race, horse, i);
        } else if (isMainOrAbroadHorseId(horse)) {
            planNextRaceAfterResult(race, horse, i);
        } else if (isPublicHorseId(horse)) {
            planPublicHorseNextRace(race, horse, i);
        } else {
            // A horse in none of the tables above keeps no planned race.
            clearHorseNextRace(horse);
        }
    }
}

// Writes one line of the race's record and hooks it into the horse's career chain. The old latest
// result goes into the entry as its link before the horse is pointed at this race; the other way
// round the entry would link to itself. Horses outside the main and abroad tables get an entry
// without a link.
void bookResultEntry(RaceKey key, std::uint32_t place, std::uint32_t runner, std::uint32_t horse,
                     std::uint32_t jockey, std::uint32_t reference) {
    const bool full = isMainOrAbroadHorseId(horse);
    setResultEntryAt(key, place,
                     {.horse = horse,
                      .previousRace = full ? horseLatestResult(horse) : kNoRaceKey,
                      .jockey = jockey,
                      .timeOffset = lastRaceResult().resultTimeAtPlace(place) - reference,
                      .bodyWeightKg = horseBodyWeight(horse),
                      .weightCarriedKg = runnerWeightCarried(runner),
                      .runClass = raceHorseCodeClass(runner),
                      .horseNumber = runner,
                      .popularity = runnerPopularity(runner)},
                     0);
    if (!full) return;
    // The chain runs from the newest race back; each link's year field is the horse's age then.
    RaceKey latest = key;
    latest.setYear(horseAge(horse));
    setHorseLatestResult(horse, latest);
}

// A winning prize of 2000 gives 100 and one of 1000 gives the flat 40. For second in a graded
// race, 600 gives 30, 300 gives 16 and 150 gives 15.
std::uint32_t classEarningsOfPlace(std::uint32_t prize, std::uint32_t place, bool graded) {
    if (place == 0) return prize >= 1200 ? prize / 20 : 40;
    if (place == 1 && graded) return prize >= 480 ? prize / 20 : prize >= 160 ? 16 : prize / 10;
    return 0;
}

// Returns the prize for any horse, so the caller can credit the people, but changes horse and sire
// only for the main and abroad tables. Class earnings go to main horses alone.
std::uint32_t bookPlacePrize(RaceId race, std::uint32_t horse, std::uint32_t place) {
    const std::uint32_t prize = racePrize(race, place);
    if (!isMainOrAbroadHorseId(horse)) return prize;
    const std::uint32_t raceClassCode = raceClass(race);
    const std::uint32_t add = classEarningsOfPlace(prize, place, raceClassCode >= kGradedClass);
    if (place == 0) {
        if (raceClassCode >= kGradedClass) {
            // Classes 6, 7 and 8 become grades 1, 2 and 3, so a larger number is the better win
            // and the stored best only ever rises here.
            const std::uint32_t grade = raceClassCode - 5;
            // The age 3 record is for main horses; a three-year-old from abroad falls through to
            // the other one, as do the remaining ages.
            if (horseAge(horse) == 3 && isMainHorseId(horse)) {
                if (horseBestGradeAt3(horse) < grade) setHorseBestGradeAt3(horse, grade);
            } else if (horseBestGradeOlder(horse) < grade) {
                setHorseBestGradeOlder(horse, grade);
            }
        }
    }
    if (isMainHorseId(horse) && add > 0) {
        // Class earnings are stored ten times finer than the amount worked out above: 100 becomes
        // 1000. The class is derived again right after, so the two stay in step.
        addHorseClassEarnings(horse, add * 10);
        setHorseClassByEarnings(horse);
    }
    addHorsePrizeMoney(horse, prize);
    const std::uint32_t sire = horseSire(horse);
    addSireProgenyEarnings(sire, prize);
    if (place == 0 && raceGradeAtLeast(race, kGradeListed)) {
        const std::uint32_t notable = sireNotableOffspringRace(sire);
        const std::uint32_t name = raceNameId(race);
        // A smaller rank is the better race. The stored race gives way to one of equal or better
        // rank, so among equals the latest winner is the one named, and an invalid stored name
        // always gives way.
        if (!isValidRaceNameId(notable) || !(racePriorityRank(name) > racePriorityRank(notable))) {
            setSireNotableOffspringRace(sire, name);
            setSireNotableOffspringNameId(sire, 0, horseNameId(horse, 0));
            setSireNotableOffspringNameId(sire, 1, horseNameId(horse, 1));
        }
    }
    addRaceToBloodRuleRate(horse, race, place);
    return prize;
}

// Four running styles are judged by three marks, so the two middle styles average their
// neighbours, rounding down: front 60 and middle 81 give 70 for style 1.
std::uint32_t jockeyStyleMarkForHorse(std::uint32_t jockey, std::uint32_t horse) {
    switch (horseRunningStyle(horse)) {
    case 0: return jockeyFrontMark(jockey);
    case 1: return (jockeyFrontMark(jockey) + jockeyMiddleMark(jockey)) / 2;
    case 2: return (jockeyMiddleMark(jockey) + jockeyRearMark(jockey)) / 2;
    default: return jockeyRearMark(jockey);
    }
}

// Dropping the regular comes first and ends the matter: the seat is then empty, even if the rider
// has just won. Otherwise only a winning rider of the horse's own region can take it, freely when
// it is vacant, but from a regular only by a graded win and a style mark at least as good.
void changeJockeyAfterRace(std::uint32_t horse, std::uint32_t rider, RaceId race, std::uint32_t place) {
    const std::uint32_t regular = horseJockey(horse);
    if (rider == regular) return;
    if (shouldDropRegularJockey(horse, regular) != 0) {
        clearHorseJockey(horse);
        return;
    }
    if (place != 0 || horseRegion(horse) != jockeyRegion(rider)) return;
    if (!isValidJockeyId(regular)) {
        setHorseJockey(horse, rider);
    } else if (raceGradeAtLeast(race, kGradeListed) &&
               jockeyStyleMarkForHorse(rider, horse) >= jockeyStyleMarkForHorse(regular, horse)) {
        setHorseJockey(horse, rider);
    }
}

// Counts the rides of others since the regular last rode, newest race first. Three or more drop
// him, unless a G1 win or two graded wins with him turn up further back. After two other riders
// and then the regular the answer is 0; after three the walk goes on looking for those wins. A
// regular never met is judged by the count alone.
std::uint32_t shouldDropRegularJockey(std::uint32_t horse, std::uint32_t regular) {
    if (!isValidJockeyId(regular)) return 0;
    std::uint32_t otherRides = 0;
    bool regularMet = false;
    std::uint32_t bigWins = 0;
    bool keep = false;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        if (resultJockeyAt(r.key, r.place, r.yearsAgo) == regular) {
            regularMet = true;
            if (r.place == 0) {
                const RaceId race = raceOfKey(r.key);
                if (isG1Race(race)) keep = true;
                // The counter moves only for graded wins, because the grade test in front of it
                // cuts the rest off.
                if (raceGradeAtLeast(race, kGradeListed) && ++bigWins >= 2) keep = true;
            }
        } else if (!regularMet) {
            ++otherRides;
        }
        // Once the regular was met after fewer than three other riders, the answer is to keep
        // him whatever the older races hold.
        if (regularMet && otherRides < 3) return false;
        return !keep;
    });
    if (keep) return 0;
    return otherRides >= 3 ? 1 : 0;
}

// Expects the entry and prize of this race to be booked already. Condition and weight change for
// whichever horse is passed, fatigue for main and abroad horses, vitality for main horses alone.
void applyAfterRaceCondition(std::uint32_t horse, RaceId race, RaceKey previous) {
    const std::uint32_t condition = horseCondition(horse);
    std::int32_t d = 0;
    if (isPublicHorseId(horse)) {
        // The difference of two draws lies between -3 and 3 and is most often 0.
        d = static_cast<std::int32_t>(randomBelow(4)) - static_cast<std::int32_t>(randomBelow(4));
    } else if (isHorseConditionFalling(horse) == 0) {
        // On the way up the step shrinks as condition grows: 2 at 10, 1 or 2 at 15, 0 or 1 from
        // 21.
        d = condition < 11 ? 2 : condition < 21 ? static_cast<std::int32_t>(randomBelow(2)) + 1
                                                : static_cast<std::int32_t>(randomBelow(2));
    } else {
        // The mirror image on the way down: 2 off at 27, 1 or 2 off at 20, at most 1 off from 16
        // down.
        d = condition > 26 ? -2 : condition > 16 ? -static_cast<std::int32_t>(randomBelow(2)) - 1
                                                 : -static_cast<std::int32_t>(randomBelow(2));
    }
    if (d < 0) subtractHorseCondition(horse, static_cast<std::uint32_t>(-d));
    else addHorseCondition(horse, static_cast<std::uint32_t>(d));

    std::uint32_t loss = 4 + randomBelow(4);
    // Makes the loss even: 4 to 7 become 4, 6, 6 and 8, so 6 comes up twice as often as the
    // others.
    if (loss % 2 != 0) ++loss;
    loseHorseBodyWeight(horse, loss);

    if (isMainOrAbroadHorseId(horse)) {
        std::uint32_t fatigue = raceGradeAtLeast(race, kGradeListed) ? randomBelow(2) + 4 : randomBelow(2) + 2;
        // Reads the condition just changed above. At 31 a G1 adds (31 - 23) / 4 = 2; the test
        // against 23 keeps the unsigned difference from wrapping.
        if (isG1Race(race)) fatigue += (horseCondition(horse) > 23 ? horseCondition(horse) - 23 : 0) / 4;
        addHorseFatigue(horse, fatigue);
    }
    if (isMainHorseId(horse)) {
        // The class is read after the prize was booked, so a win that lifts the horse to class 6
        // already costs the 25. With a race the week before, the loss is 65, and vitality stops at
        // 0.
        std::uint32_t loss2 = horseClass(horse) == 6 ? 25 : 15;
        const std::uint32_t ranBefore = ranWeekBeforeBooked(horse, previous);
        assert(ranBefore == ranLastWeekToo(horse));
        if (ranBefore != 0) loss2 += 40;
        const std::uint32_t vitality = horseVitality(horse);
        setHorseVitality(horse, vitality > loss2 ? vitality - loss2 : 0);
    }
}

// Valid only once bookResultEntry has made this race the horse's latest. It must agree with
// ranLastWeekToo, which the caller asserts.
std::uint32_t ranWeekBeforeBooked(std::uint32_t horse, RaceKey previous) {
    // The two keys the walk of the chain would offer first, each only where the walk takes it:
    // a career key of the last five seasons.
    const std::uint32_t age = horseAge(horse);
    // A year above the age is refused first, since the subtraction would wrap. A key of year 4 for
    // a horse of 6 lies two seasons back.
    const auto walked = [age](RaceKey key) {
        if (!isCareerRaceKey(key)) return false;
        const std::uint32_t year = key.year();
        return year <= age && age - year < kHistorySeasons;
    };
    const RaceKey latest = horseLatestResult(horse);
    if (!walked(latest) || !walked(previous)) return 0;
    return weeksBetweenRaceKeys(previous, latest) == 1 ? 1 : 0;
}

// The first key offered is the latest race and the second the one before; the callback then stops
// the walk. Fewer than two races answer 0.
std::uint32_t ranLastWeekToo(std::uint32_t horse) {
    RaceKey latest = kNoRaceKey;
    RaceKey previous = kNoRaceKey;
    std::uint32_t seen = 0;
    // The keys of the two latest races; where the horse finished the earlier one is not read.
    walkCareerKeys(horse, false, [&](RaceKey key, std::uint32_t, const auto&) {
        (seen == 0 ? latest : previous) = key;
        return ++seen < 2;
    });
    if (seen < 2) return 0;
    return weeksBetweenRaceKeys(previous, latest) == 1 ? 1 : 0;
}

// Skill, prestige, milestones and friendship belong to main jockeys; placings and prize money are
// booked for the others too. Prestige for an abroad graded race comes from the ride itself,
// whatever the place.
void bookJockeyResult(std::uint32_t jockey, std::uint32_t horse, RaceId race, std::uint32_t group, std::uint32_t place,
                      std::uint32_t prize) {
    if (isMainJockeyId(jockey)) {
        const bool abroadGraded = isAbroadGradedRace(race);
        if (abroadGraded) addJockeyPrestige(jockey, 1);
        const std::uint32_t skill = skillOfGroup(jockey, group);
        if (place == 0) {
            // Tested on the total the call returns, so the mark is set at wins 100, 200 and so on.
            if (addJockeyCareerWin(jockey) % 100 == 0) setJockeyWinMilestone(jockey, 1);
        }
        const std::uint32_t gain = jockeySkillGain(race, place, skill);
        if (place == 0 && isG1Race(race)) addJockeyCareerG1Win(jockey);
        if (gain > 0) addSkillOfGroup(jockey, group, gain);
        if (isPlayersHorse(horse)) {
            std::uint32_t f = playerBondGain(race, place);
            if (f > 0 && abroadGraded) f *= 2;
            if (f > 0) addJockeyFriendship(jockey, f);
        }
    }
    addJockeyPlacing(jockey, std::min<std::uint32_t>(place, 3));
    if (prize > 0) addJockeyPrize(jockey, prize);
}

// Placings and earnings count for any horse, trust only for the player's, doubled in an abroad
// graded race.
void bookTrainerResult(std::uint32_t trainer, std::uint32_t horse, RaceId race, std::uint32_t place,
                       std::uint32_t prize) {
    addTrainerPlaceCount(trainer, std::min<std::uint32_t>(place, 3));
    if (prize > 0) addTrainerEarnings(trainer, prize);
    if (!isPlayersHorse(horse)) return;
    std::uint32_t trust = playerBondGain(race, place);
    if (trust > 0 && isAbroadGradedRace(race)) trust *= 2;
    if (trust > 0) addTrainerTrust(trainer, trust);
}

void bookBreederResult(std::uint32_t breeder, std::uint32_t prize) {
    if (prize > 0) addBreederPrizeMoney(breeder, prize);
}

void bookOwnerResult(std::uint32_t owner, RaceId race, std::uint32_t place, std::uint32_t prize,
                     std::uint32_t overseas) {
    if (place == 0 && isG1Race(race)) addOwnerG1Win(owner);
    if (prize > 0) addOwnerPrizeMoney(owner, prize);
    // Fame goes to the player's and the club's winners: 152 for a G1, 190 for one overseas, 38 for
    // another graded race.
    if ((owner == kPlayerOwner || owner == kClubOwner) && place == 0) {
        if (isG1Race(race)) addPlayerSideFame(owner, overseas != 0 ? 190 : 152);
        else if (raceGradeAtLeast(race, kGradeListed)) addPlayerSideFame(owner, 38);
    }
    if (owner != kPlayerOwner) return;
    addPlayerPlacing(place);
    // The player is paid 80 percent, so a prize of 1000 brings him 800, while the owner's prize
    // record above took the full sum.
    if (prize > 0) addPlayerMoney(percentOf(prize, 80));
    if (place == 0 && raceGradeAtLeast(race, kGradeListed)) addPlayerWinInRace(race);
}

// The chronicle is offered any winner, the titles only the player's.
void bookSeriesTitles() {
    const std::uint32_t winner = lastRaceResult().resultWinnerHorse();
    const RaceKey key = bookedKey();
    recordRaceInChronicle(winner, key);
    if (!isPlayersHorse(winner)) return;
    for (std::uint32_t s = 0; s < kTitleSeriesCount; ++s) {
        // A series is considered only when the race just run is its third entry; the first one
        // completed ends the search, so one race brings at most one title.
        if (!isSameRaceKey(kTitleSeries[s][2], key)) continue;
        if (!wonBothRaces(winner, kTitleSeries[s].data(), 0)) continue;
        addPlayerTitle(kTitleIndexOfSeries[s]);
        return;
    }
}

}  // namespace qv
