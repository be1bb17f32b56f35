/*
 * Reworks one base horse's stored values in place. applyStudBreedingValues copies ability, speed
 * and stamina into locals, shifts them by the flags and biases of the two blood lines, and writes
 * them back after rescaling. Traits and surface aptitudes are read and written along the way. As
 * the results overwrite the inputs, a second call would shift already shifted values. Which branch
 * runs decides how many random draws are taken, so reordering steps changes the outcome for the
 * same random sequence.
 */
#include "breeding/rules/StudValues.h"

#include <algorithm>

#include "engine/Random.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"

namespace qv {

namespace {

std::uint32_t studRandomBelow(std::uint32_t n) { return randomBelow(n); }
// Both ends are included: studAmount(5, 10) draws below 6 and adds 5. b must not be less than a,
// or the unsigned difference wraps.
std::uint32_t studAmount(std::uint32_t a, std::uint32_t b) { return a + studRandomBelow(b - a + 1); }
std::uint32_t studRaise(std::uint32_t x, std::uint32_t n, std::uint32_t cap) { return std::min(x + n, cap); }
// Stops at 0, because an unsigned subtraction would wrap to a huge value.
std::uint32_t studLower(std::uint32_t x, std::uint32_t n) { return x > n ? x - n : 0; }

}  // namespace

std::uint32_t rescaleStudAbility(std::uint32_t a, bool mare) {
    std::uint32_t r = 0;
    if (mare) {
        // The pieces meet without a step backwards: for a mare 79 gives 76, 80 gives 77 and 100
        // gives 85, while 0 still gives 13.
        r = a >= 80 ? (a - 75) * 2 / 5 + 75 : a >= 50 ? (a - 50) * 9 / 10 + 50 : 50 - (50 - a) * 3 / 4;
    } else {
        // A stallion's 79 and 80 both give 76, 100 gives 86 and 0 gives 36.
        r = a >= 80 ? (a - 80) / 2 + 76 : a >= 55 ? (a - 55) * 7 / 8 + 55 : 54 - (54 - a) / 3;
    }
    return std::max<std::uint32_t>(r, 1);
}

std::uint32_t studBuild(std::uint32_t speed, std::uint32_t stamina) {
    return (speed < 50 ? 1u : 0u) + (stamina > 50 ? 1u : 0u);
}

// Steps of 45 kg above 401: 445 gives 0, 446 gives 1, 491 gives 2, and 536 or more gives 3.
std::uint32_t studBodySize(std::uint32_t kg) { return std::min<std::uint32_t>((kg > 401 ? kg - 401 : 0) / 45, 3); }

void applyStudBreedingValues(std::uint32_t base, std::uint32_t ownLine, std::uint32_t damLine, bool mare) {
    std::uint32_t ability = baseHorseAbility(base);
    std::uint32_t speed = baseHorseSpeed(base);
    std::uint32_t stamina = baseHorseStamina(base);
    const std::uint32_t flagA = (bloodLineFlagA(ownLine) != 0 ? 2 : 0) + (bloodLineFlagA(damLine) != 0 ? 1 : 0);
    const std::uint32_t sb = bloodLineSpeedStaminaBias(ownLine);
    const std::uint32_t db = bloodLineSpeedStaminaBias(damLine);
    const bool damB = bloodLineFlagB(damLine) != 0;
    auto up = [](std::uint32_t& x, std::uint32_t a, std::uint32_t b) { x = studRaise(x, studAmount(a, b), 100); };
    auto down = [](std::uint32_t& x, std::uint32_t a, std::uint32_t b) { x = studLower(x, studAmount(a, b)); };
    if (flagA == 3) {
        if (sb == 1 && db == 1) {
            // With both lines biased the same way, the horse's own value decides between gain and
            // loss.
            if (speed < 70) {
                down(ability, 0, 5);
                down(stamina, 5, 10);
            } else {
                up(ability, 0, 5);
                up(speed, 5, 10);
            }
        } else if (sb == 2 && db == 2) {
            if (stamina < 70) {
                down(ability, 0, 5);
                down(speed, 5, 10);
            } else {
                up(ability, 0, 5);
                up(stamina, 5, 10);
            }
        } else if (sb != 0 && db != 0 && sb != db) {
            if (chancePercent(damB ? 33 : 66)) {
                down(ability, 0, 5);
                down(speed, 0, 5);
                down(stamina, 0, 5);
            } else {
                up(ability, 0, 5);
                up(speed, 0, 5);
                up(stamina, 0, 5);
            }
        } else if (sb != 0 && db == 0) {
            // With no bias in the dam's line, a value below 60 is left alone.
            if (sb == 1) {
                if (speed >= 60) up(speed, 0, 5);
            } else if (stamina >= 60) {
                up(stamina, 0, 10);
            }
        }
    } else if (flagA == 2) {
        if (sb == 1) {
            up(speed, 0, 5);
            if (damB) down(stamina, 0, 5);
        } else if (sb == 2) {
            up(stamina, 0, 5);
            if (damB) down(speed, 0, 5);
        }
    } else if (flagA == 1) {
        if (damB && db == 1) up(speed, 0, 5);
        if (damB && db == 2) up(stamina, 0, 5);
    } else if (sb == db) {
        if (sb == 1) up(speed, 0, 5);
        if (sb == 2) up(stamina, 0, 5);
    }
    ability = std::max<std::uint32_t>(ability, 1);
    // The lines' trait flags.
    auto traitFlag = [&](std::uint32_t (*flag)(std::uint32_t), std::uint32_t value) {
        const bool own = flag(ownLine) != 0;
        const bool dam = flag(damLine) != 0;
        // A flag in the own line alone changes nothing unless damB backs it.
        if (own && (dam || damB)) return studRaise(value, studAmount(0, 2), 7);
        if (!own && !dam) return studLower(value, studAmount(0, 2));
        return value;
    };
    setBaseHorseFinishKick(base, traitFlag(bloodLineFinishKickFlag, baseHorseFinishKick(base)));
    setBaseHorseTravelTolerance(base, traitFlag(bloodLineTravelFlag, baseHorseTravelTolerance(base)));
    setBaseHorseEarlySpeed(base, traitFlag(bloodLineEarlySpeedFlag, baseHorseEarlySpeed(base)));
    // Surface specialists.
    std::uint32_t turf = baseHorseTurfAptitude(base);
    std::uint32_t dirt = baseHorseDirtAptitude(base);
    // Both aptitudes must be at least 2; a loss of 2 can then still take one to 0.
    if (turf >= 2 && dirt >= 2 && bloodLineSurfaceBias(ownLine) == bloodLineSurfaceBias(damLine)) {
        if (bloodLineSurfaceBias(ownLine) == 1) {
            dirt = studLower(dirt, studAmount(1, 2));
            turf = studRaise(turf, 1, 3);
        } else if (bloodLineSurfaceBias(ownLine) == 2) {
            dirt = studRaise(dirt, 1, 3);
            turf = studLower(turf, studAmount(1, 2));
        }
    }
    setBaseHorseTurfAptitude(base, turf);
    setBaseHorseDirtAptitude(base, dirt);
    // The ability on the breeding scale.
    setBaseHorseAbility(base, rescaleStudAbility(ability, mare));
    // Speed plus stamina into a band.
    const std::uint32_t sum = speed + stamina;
    if (sum <= 100) {
        // Aims at a sum of about 120 to 130: a sum of 80 gives h from 20 to 25, added to both
        // values.
        const std::uint32_t h = (120 - sum + studRandomBelow(11)) / 2;
        if (speed + h > 100) {
            // What speed cannot take goes to stamina: 90 and 0 with h 15 become 100 and 20, still
            // 120 together.
            stamina = studRaise(stamina, speed + 2 * h - 100, 100);
            speed = 100;
        } else if (stamina + h > 100) {
            speed = studRaise(speed, stamina + 2 * h - 100, 100);
            stamina = 100;
        } else {
            speed = studRaise(speed, h, 100);
            stamina = studRaise(stamina, h, 100);
        }
    } else if (sum >= 150) {
        const std::uint32_t r = 140 + studRandomBelow(16);
        // The drawn target may exceed the sum (150 against 155); h is then 0. Sums from 101 to 149
        // reach neither branch.
        const std::uint32_t h = (sum > r ? sum - r : 0) / 2;
        speed = studLower(speed, h);
        stamina = studLower(stamina, h);
    }
    setBaseHorseSpeed(base, speed);
    setBaseHorseStamina(base, stamina);
}

}  // namespace qv
