/*
 * Decides whether a horse may be entered for a race and how its class fits. canEnterRace applies
 * the refusals in turn: valid ids, the current week, age and sex, foreign breeding, then
 * raceClassFit, whose 1 or 2 it passes back unless a race right or an entry kind refuses. Main
 * horses are judged on the class classAtRace projects for the race date, other horses on their
 * present class.
 */
#include "programme/world/RaceEligibility.h"

#include "RaceKeys.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceRightHolders.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

constexpr std::uint32_t kAboveEveryClass = 7;
constexpr RaceId kExchangeRace = race_id::AllComers;

}  // namespace

bool raceAgeFits(RaceId race, std::uint32_t age) {
    return isValidRaceId(race) && ageFitsCondition(raceAgeCondition(race), age);
}

bool raceSexFits(RaceId race, std::uint32_t sex) {
    return isValidRaceId(race) && sexFitsCondition(raceSexCondition(race), sex);
}

std::uint32_t classAtRaceAge3(const HorseClassFacts& horse, std::uint32_t raceMonth, std::uint32_t currentMonthIndex) {
    const std::uint32_t cls = horse.cls;
    if (cls == 1 && raceMonth != currentMonthIndex) return 2;
    if (cls == 6 && raceMonth >= 9 && horse.earnings <= 500) return 3;
    return cls;
}

std::uint32_t classAtRaceAge4(const HorseClassFacts& horse, std::uint32_t raceMonth, std::uint32_t currentMonthIndex) {
    const std::uint32_t cls = horse.cls;
    const std::uint32_t earnings = horse.earnings;
    if (cls == 0 && raceMonth >= 3) return 2;
    if (cls == 1 && raceMonth != currentMonthIndex) return 2;
    if (cls == 6) {
        // The lower limit is tested first: with 800 earned a class 6 horse counts as 4 from month
        // 5 on, while one with 1500 stays at 6 until month 7 and then counts as 5.
        if (raceMonth >= 5 && earnings <= 900) return 4;
        if (raceMonth >= 7 && earnings <= 1600) return 5;
    }
    return cls;
}

std::uint32_t classAtRaceAge5(const HorseClassFacts& horse, std::uint32_t raceMonth, bool nextYear) {
    std::uint32_t cls = horse.cls;
    if (nextYear && cls == 2) cls = 3;
    if (raceMonth < 7) return cls;
    // From month 7 on, earnings up to 3200 alone set the class, whatever cls was: 1500 gives 4.
    // Above that cls stands.
    const std::uint32_t earnings = horse.earnings;
    if (earnings <= 1000) return 3;
    if (earnings <= 1800) return 4;
    if (earnings <= 3200) return 5;
    return cls;
}

HorseClassFacts horseClassFacts(std::uint32_t horse) {
    return {horseAge(horse), horseClass(horse), horseClassEarnings(horse)};
}

std::uint32_t classAtRace(const HorseClassFacts& horse, std::uint32_t raceMonth, std::uint32_t raceWeek) {
    // A date already passed this year means next year's running, when the horse is a year older: a
    // horse of 4 then goes by the age 5 rules.
    const bool nextYear = isDateBeforeNow(raceMonth, raceWeek) != 0;
    switch (horse.age + (nextYear ? 1 : 0)) {
        case 3:
            return classAtRaceAge3(horse, raceMonth, currentMonth());
        case 4:
            return classAtRaceAge4(horse, raceMonth, currentMonth());
        case 5:
            return classAtRaceAge5(horse, raceMonth, nextYear);
        case 6:
        case 7: return horse.cls;
        default:
            return kAboveEveryClass;
    }
}

std::uint32_t horseClassAtRace(std::uint32_t horse, std::uint32_t raceMonth, std::uint32_t raceWeek) {
    return classAtRace(horseClassFacts(horse), raceMonth, raceWeek);
}

// RaceFinder.cpp restates these rules in HorseAtWeek::eligibility and eligibleRaces, so a change
// here has to be made there too.
std::uint32_t raceClassFit(std::uint32_t horse, RaceKey key) {
    if (!isValidRaceKey(key) || !isValidHorseId(horse)) return 0;
    const RaceId race = raceOfKey(key);
    const std::uint32_t need = raceHorseClass(race);
    const std::uint32_t cls =
        isMainHorseId(horse) ? horseClassAtRace(horse, key.month(), key.week()) : horseClass(horse);
    // Tested before the comparisons below, which would refuse a class 1 horse where need is 0 and
    // give a class 0 horse 2 where need is 2.
    if (cls <= 1 && (need == 0 || need == 2)) return 1;
    if (isMainHorseId(horse) && horseClassEarnings(horse) == 0 && raceGradeAtLeast(race, kGradeG3)) return 0;
    if (cls > need) return 0;
    return cls == need ? 1 : 2;
}

std::uint32_t raceRightAllows(RaceKey key, std::uint32_t horse) {
    if (raceRightKind(raceOfKey(key)) != 3) return 1;
    // Signed, because week - 3 falls below zero early in the year: for month 0, week 1 the window
    // runs from -2 to 1.
    const std::int32_t now = static_cast<std::int32_t>(currentMonth() * 4 + currentWeek());
    const std::int32_t week = static_cast<std::int32_t>(key.month() * 4 + key.week());
    if (week - 3 <= now && now <= week) return inRaceRightList(kSelectedFieldRight, horse) ? 1 : 0;
    return 1;
}

std::uint32_t canEnterRace(RaceKey key, std::uint32_t horse) {
    if (!isValidHorseId(horse) || !isValidRaceKey(key)) return 0;
    if (key.month() == currentMonth() && key.week() == currentWeek()) return 0;
    const RaceId race = raceOfKey(key);
    const std::uint32_t age = horseAge(horse) + (isDateBeforeNow(key.month(), key.week()) != 0 ? 1 : 0);
    if (!raceAgeFits(race, age) || !raceSexFits(race, horseSex(horse))) return 0;
    if (isForeignBredHorse(horse) && !isOverseasRaceKey(key) && isMixedRace(race) == 0) return 0;
    const std::uint32_t fit = raceClassFit(horse, key);
    if (fit == 0) return 0;
    // Main horses leave here, so the entry kinds below bind only the other tables.
    if (isMainHorseId(horse)) return raceRightAllows(key, horse) != 0 ? fit : 0;
    const bool publicHorse = isPublicHorseId(horse);
    if (!isDaylessRaceKey(key)) {
        if (publicHorse && isDirtRace(race) && raceGradeAtLeast(race, kGradeG3)) return fit;
        const std::uint32_t kind = raceEntryKind(race);
        if (kind == 3) return fit;
        if (publicHorse) return race == kExchangeRace || kind == 4 || kind == 2 ? fit : 0;
        return kind == 5 || kind == 1 ? fit : 0;
    }
    // Only keys without a day come this far, and the entry kind plays no part for them.
    if (publicHorse) return isLocalRaceKey(key) ? fit : 0;
    if (isOceaniaHorseId(horse)) return 0;
    return fit;
}

}  // namespace qv
