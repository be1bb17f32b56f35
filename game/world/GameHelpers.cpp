/*
 * Turns small codes into other small codes: abilities into an aptitude class, races and places
 * into text colours, regions and track groups into countries or coarser groups. The mappings keep
 * no state and give an unlisted code a default, mostly 0 or near black. Two flags at the end are
 * the exception: they hold what their setters last stored.
 */
#include "game/world/GameHelpers.h"

#include "engine/Palette.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"

namespace qv {

namespace {

std::uint32_t gShiftedSeasonPortraits = 0;
std::uint32_t gVersusModeActive = 0;

}  // namespace

// Unsigned arithmetic gives the right result while speed is at most 200 above stamina; beyond that
// it wraps to a huge number.
std::uint32_t aptitudeScore(std::uint32_t speed, std::uint32_t stamina) {
    return 2000u + 10u * stamina - 10u * speed;
}

std::uint32_t aptitudeClass(std::uint32_t speed, std::uint32_t stamina) {
    // Tested before the bands, because a strong all-rounder would otherwise land in one: 80 and 60
    // score 1800, which is class 2, but their sum of 140 makes them class 5.
    if (speed >= 60 && stamina >= 60 && speed + stamina >= 140) return 5;
    const std::uint32_t score = aptitudeScore(speed, stamina);
    // Five bands of 400 starting at 1000: speed 60 and stamina 40 score 1800, the first value of
    // band 2.
    for (std::uint32_t i = 0; i < 5; ++i) {
        if (1000 + 400 * i <= score && score < 1400 + 400 * i) return i;
    }
    // The top band includes its end: all stamina and no speed (3000) is a stayer.
    return score == 3000 ? 4 : 0;
}

std::uint16_t raceGradeColour(std::uint32_t raceId) {
    if (!isValidRaceId(raceId)) return kNearBlack;
    switch (raceClass(raceId)) {
        case 6: return kGradeThreeColour;
        case 7: return kGradeTwoColour;
        case 8: return kGradeOneColour;
        default: return kNearBlack;
    }
}

std::uint16_t placeColour(std::uint32_t place) {
    switch (place) {
        case 0: return 0x7C42;
        case 1: return 0x5842;
        case 2: return 0x3042;
        default: return kNearBlack;
    }
}

std::uint32_t countryOfRegion(std::uint32_t region) {
    switch (region) {
        case 2: return 1;   // USA
        case 3: return 3;   // Ireland
        case 4: return 4;   // UK
        case 5: return 7;   // France
        case 6: return 8;   // Australia
        case 7: return 9;   // New Zealand
        default: return 0;  // the home regions and the local tracks
    }
}

std::uint32_t regionGroupOf(std::uint32_t region) {
    if (region == 2) return 1;
    if (region >= 3 && region <= 5) return 2;
    if (region == 6 || region == 7) return 3;
    return 0;
}

// Takes country numbers, not regions: USA and Canada share row 1.
std::uint32_t recordTimeRow(std::uint32_t country) {
    if (country == 1 || country == 2) return 1;
    if (country >= 3 && country <= 10) return 2;
    return 0;
}

std::uint32_t countryOfConditionGroup(std::uint32_t group) {
    if (group <= 5) return 0;    // Japan
    if (group <= 7) return 4;    // UK
    if (group == 8) return 3;    // Ireland
    if (group == 9) return 7;    // France
    if (group <= 13) return 1;   // USA
    if (group == 14) return 10;  // Dubai
    return 2;                    // Canada
}

std::uint32_t ageGroupClass(std::uint32_t group) {
    if (group <= 5) return 0;
    if (group <= 9) return 2;
    if (group <= 13) return 1;
    if (group == 14) return 2;
    return 0;
}

std::uint32_t raceAreaCode(std::uint32_t area) { return area; }

std::uint32_t dayPhaseOfRaceDay(std::uint32_t day) { return day + 1; }

std::uint32_t setShiftedSeasonPortraits(std::uint32_t value) {
    gShiftedSeasonPortraits = value;
    return value;
}

std::uint32_t isShiftedSeasonPortraits() { return gShiftedSeasonPortraits; }

int versusModeActive() { return gVersusModeActive != 0 ? 1 : 0; }

void setVersusModeActive(std::uint32_t on) { gVersusModeActive = on != 0 ? 1u : 0u; }

}  // namespace qv
