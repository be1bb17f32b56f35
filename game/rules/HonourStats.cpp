/*
 * Gathers what a career and a horse's traits say about its fame into four words of flags, then
 * matches them against the conditions of the honour titles. scanCareer walks the results from the
 * newest back, setting race and career flags and writing the memorial slot as it goes; a horse
 * that qualifies then gets its summary, profile and identity flags. chooseHonourTitle and
 * maxMedalFor read the same shared stats, so they must follow the scan of the horse they judge,
 * before another scan clears them.
 */
#include "game/rules/HonourStats.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <string>

#include "RaceKeys.h"
#include "game/rules/CareerStatistics.h"
#include "honours/world/Memorial.h"
#include "programme/world/NationalRecordEntry.h"
#include "programme/world/NationalRecords.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "world/CareerChain.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// One set of stats for the whole program: honourStats hands out a reference to it, and the next
// scanCareer overwrites what that reference shows.
HonourStats stats;

constexpr std::uint32_t bit(std::uint32_t n) { return 1u << n; }
bool all(std::uint32_t word, std::uint32_t mask) { return (word & mask) == mask; }

// The walk's counts, besides the stats.
struct ScanCounts {
    // sixthOrWorse is a part of others, so it must not be added again when starts are summed.
    std::uint32_t wins = 0, seconds = 0, thirds = 0, others = 0, sixthOrWorse = 0;
    std::uint32_t turfStarts = 0, turfWins = 0, turfSprints = 0;
    bool allTurfSprintsWon = true;
    // The current row of wins in the walk, and the longest one met so far.
    std::uint32_t run = 0, bestRun = 0;
};

void classicAgeCheck(std::uint32_t raceAge) {
    // The mask holds bits 5, 8, 9, 11, 14, 15, 17 and 18, the races whose cases set their own bit
    // just before calling this. MaresAutumn has no bit of its own, so a win there at four counts
    // only if one of the others was already met in the walk.
    if (raceAge == 4 && (stats.raceFlags & 0x6CB20u) != 0) stats.raceFlags |= bit(26);
}

// Another horse won the colts' first two classic legs of that year and ran in the final leg.
void deniedTripleCheck(std::uint32_t horse, std::uint32_t yearsAgo) {
    const std::uint32_t w1 = resultHorseAt(race_key::ColtsFirstLeg, 0, yearsAgo);
    const std::uint32_t w2 = resultHorseAt(race_key::ColtsSecondLeg, 0, yearsAgo);
    // The two legs must have one and the same winner, and this horse must have won neither of
    // them; otherwise there was no triple for it to deny.
    if (horse == w1 || horse == w2 || w1 != w2) return;
    if (resultPlaceOf(race_key::ColtsFinalLeg, w1, yearsAgo) != 16) stats.careerFlags |= bit(15);
}

void homeG1Win(std::uint32_t horse, RaceId race, std::uint32_t raceAge, std::uint32_t yearsAgo) {
    std::uint32_t& r = stats.raceFlags;
    switch (race) {
        case race_id::WinterDirt: r |= bit(0); break;
        case race_id::FilliesFirstLeg: r |= bit(1); break;
        case race_id::FilliesSecondLeg: r |= bit(6); break;
        case race_id::FilliesFinalLeg: r |= bit(10); break;
        // These races set bit 26 outright, without looking at the age; the open races below go
        // through classicAgeCheck.
        case race_id::ColtsFirstLeg: r |= bit(2) | bit(26); break;
        case race_id::ClassicMile: r |= bit(4) | bit(26); break;
        case race_id::ColtsSecondLeg: r |= bit(7) | bit(26); break;
        case race_id::SpringShield:
            // Tested before the bit is set, so career bit 14 needs a second win of this race.
            if ((r & bit(3)) != 0) stats.careerFlags |= bit(14);
            r |= bit(3);
            break;
        case race_id::JuvenileFillies: r |= bit(26); break;
        case race_id::JuvenileColts: r |= bit(16) | bit(26); break;
        case race_id::ColtsFinalLeg:
            deniedTripleCheck(horse, yearsAgo);
            // Bit 26 is left alone here, so the title that asks for bits 3, 9 and 12 without bit
            // 26 stays within reach.
            r |= bit(12);
            break;
        case race_id::SpringSprint:
            r |= bit(5);
            classicAgeCheck(raceAge);
            break;
        case race_id::SpringMile:
            r |= bit(8);
            classicAgeCheck(raceAge);
            break;
        case race_id::JulyGrandPrix:
            r |= bit(9);
            classicAgeCheck(raceAge);
            break;
        case race_id::AutumnShield:
            r |= bit(11);
            classicAgeCheck(raceAge);
            break;
        case race_id::AutumnMile:
            r |= bit(14);
            classicAgeCheck(raceAge);
            break;
        case race_id::InternationalCup:
            r |= bit(15);
            classicAgeCheck(raceAge);
            break;
        case race_id::DecemberGrandPrix:
            r |= bit(18);
            classicAgeCheck(raceAge);
            break;
        case race_id::WinterSprint:
            // Wins at neighbouring ages give bit 19. The walk runs backwards, so a win at 6 is
            // stored first and the one at 5 matches through 5 + 1 == 6. The test of bit 17 makes
            // sure that an age has been stored at all.
            if ((r & bit(17)) != 0 && (raceAge + 1 == stats.ageAtRace1341 || raceAge == stats.ageAtRace1341 + 1u)) {
                r |= bit(19);
            }
            stats.ageAtRace1341 = static_cast<std::uint8_t>(raceAge);
            r |= bit(17);
            classicAgeCheck(raceAge);
            break;
        case race_id::MaresAutumn: classicAgeCheck(raceAge); break;
        default: break;
    }
}

void localG1Win(RaceId race) {
    const RaceId races[] = {race_id::KawasakiKinen, race_id::TeioSho, race_id::NambuHai, race_id::DerbyGrandPrix,
                            race_id::TokyoDaishoten};
    for (std::uint32_t i = 0; i < 5; ++i) {
        // The order of the array fixes the bits, 20 to 24: NambuHai at index 2 sets bit 22. M
        // counts these five bits, so the array and its mask must change together.
        if (races[i] == race) stats.raceFlags |= bit(20 + i);
    }
}

void northAmericaG1Win(RaceId race, RaceKey key, std::uint32_t yearsAgo) {
    const RaceId races[] = {race_id::BreedersCupClassic, race_id::BreedersCupTurf,
                            race_id::BreedersCupSprint,  race_id::BreedersCupMile,
                            race_id::BreedersCupDistaff, race_id::BreedersCupFillyAndMareTurf};
    for (std::uint32_t i = 0; i < 6; ++i) {
        // Bits 8 to 13 in array order, the range that N counts for the titles.
        if (races[i] == race) stats.careerFlags |= bit(8 + i);
    }
    const RaceId classics[] = {race_id::KentuckyDerby, race_id::Preakness, race_id::Belmont};
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (classics[i] != race) continue;
        stats.careerFlags |= bit(5 + i);
        const auto second = static_cast<std::uint32_t>(resultTimeOffsetAt(key, 1, yearsAgo));
        const auto first = static_cast<std::uint32_t>(resultTimeOffsetAt(key, 0, yearsAgo));
        if (second - first >= 13) {
            stats.extraFlags |= bit(8);
            // Each further match overwrites the number, and as the walk goes back in time, the
            // horse's earliest such win is the one kept.
            stats.marginWinRace = static_cast<std::uint16_t>(race.number());
        }
    }
}

void europeG1Win(RaceId race, std::uint32_t raceAge) {
    std::uint32_t& c = stats.careerFlags;
    switch (race) {
        case race_id::Arc:
            // Same rule as for the WinterSprint: bit 0 shows that a win was already stored, and
            // its age must be one year away from this one.
            if ((c & bit(0)) != 0 && (raceAge + 1 == stats.ageAtRace61 || raceAge == stats.ageAtRace61 + 1u))
                c |= bit(4);
            stats.ageAtRace61 = static_cast<std::uint8_t>(raceAge);
            c |= bit(0);
            break;
        case race_id::EpsomDerby: c |= bit(1); break;
        case race_id::KingGeorge: c |= bit(2); break;
        // Returns at once, since this race is no part of the set of three tested below.
        case race_id::OverseasCup: c |= bit(3); return;
        default: return;
    }
    // Tested after each of the three races, because the set is completed by whichever of them the
    // walk reaches last, which is the earliest one run.
    if (raceAge == 4 && all(c, bit(0) | bit(1) | bit(2))) c |= bit(31);
}

// Called for every win; lesser races drop out at once. A G1 win is counted under its surface, its
// track's region and the total, and most of these counters stop at a fixed limit, where a flag may
// take over.
void recordG1Win(std::uint32_t horse, RaceKey key, RaceId race, std::uint32_t yearsAgo, bool layoff) {
    if (!isG1Race(race)) return;
    const std::uint32_t raceAge = key.year();
    if (isTurfRace(race)) {
        // The counter stops at 3 and the fourth turf win sets bit 26 instead.
        if (stats.turfG1Wins >= 3)
            stats.careerFlags |= bit(26);
        else
            ++stats.turfG1Wins;
    }
    const std::uint32_t track = raceKeyTrack(key);
    if (isHomeTrack(track)) {
        homeG1Win(horse, race, raceAge, yearsAgo);
        if (stats.homeG1Wins < 7) ++stats.homeG1Wins;
    } else {
        if (isLocalTrack(track)) {
            localG1Win(race);
            if (stats.localG1Wins < 5) ++stats.localG1Wins;
        } else if (isNorthAmericanTrack(track)) {
            northAmericaG1Win(race, key, yearsAgo);
            // Six wins fill the counter; a seventh sets bit 25.
            if (stats.northAmericaG1Wins >= 6)
                stats.careerFlags |= bit(25);
            else
                ++stats.northAmericaG1Wins;
        } else if (isEuropeanTrack(track) || isOverseasCupTrack(track)) {  // the cup's track counts with Europe
            europeG1Win(race, raceAge);
            if (stats.europeG1Wins < 1) ++stats.europeG1Wins;
        }
        // Sits outside the track tests, so any G1 win at four away from the home tracks counts,
        // whichever race it was.
        if (raceAge == 4) stats.raceFlags |= bit(26);
    }
    if (layoff) stats.raceFlags |= bit(25);
    if (stats.g1Wins < 70) {
        ++stats.g1Wins;
        // Equality is enough, since the counter rises by one and passes each value once.
        if (stats.g1Wins == 7) stats.careerFlags |= bit(27);
        if (stats.g1Wins == 10) stats.careerFlags |= bit(28);
        if (stats.g1Wins == 20) stats.careerFlags |= bit(29);
    }
}

// Rounds down, so 7 of 9 is 77, and gives 0 when there is nothing to divide by.
std::uint32_t rateOf(std::uint32_t n, std::uint32_t of) { return of == 0 ? 0 : n * 100 / of; }

// Runs after the walk, as it needs the final counts and the region counters that recordG1Win
// filled. The steps add up rather than exclude each other: a top-two rate of 85 sets extra bit 11
// and race bit 29, but not bits 30 and 31.
void careerSummaryFlags(const ScanCounts& k) {
    const std::uint32_t starts = k.wins + k.seconds + k.thirds + k.others;
    const std::uint32_t topTwo = rateOf(k.wins + k.seconds, starts);
    const std::uint32_t winRate = rateOf(k.wins, starts);
    if (stats.northAmericaG1Wins != 0 && stats.europeG1Wins != 0 && (stats.homeG1Wins != 0 || stats.localG1Wins != 0)) {
        stats.careerFlags |= bit(30);
    }
    if (k.seconds <= 1) stats.careerFlags |= bit(18);
    if (k.sixthOrWorse == 0) stats.careerFlags |= bit(24);
    if (k.turfStarts >= 15) stats.careerFlags |= bit(16);
    if (k.allTurfSprintsWon && k.turfSprints >= 6) stats.careerFlags |= bit(19);
    if (starts == 10 && k.wins == 10) stats.profileFlags |= bit(22);
    if (starts <= 5) stats.careerFlags |= bit(20);
    if (starts >= 15) stats.careerFlags |= bit(21);
    if (starts >= 20) stats.careerFlags |= bit(22);
    if (starts >= 40) stats.careerFlags |= bit(23);
    if (topTwo >= 70) stats.extraFlags |= bit(11);
    if (topTwo >= 80) stats.raceFlags |= bit(29);
    if (topTwo >= 90) stats.raceFlags |= bit(30);
    if (topTwo >= 100) stats.raceFlags |= bit(31);
    if (winRate >= 100) stats.raceFlags |= bit(28);
    if (winRate >= 80) stats.raceFlags |= bit(27);
    // Whatever was not run on turf counts as dirt.
    const std::uint32_t dirtStarts = starts - k.turfStarts;
    const std::uint32_t dirtWins = k.wins - k.turfWins;
    // A tie goes to dirt: 3 wins in 4 dirt starts (75) against 3 in 4 on turf still sets the bit.
    // A horse that ran on turf alone is kept out by the first test.
    if ((dirtStarts != 0 || dirtWins != 0) && rateOf(dirtWins, dirtStarts) >= rateOf(k.turfWins, k.turfStarts)) {
        stats.extraFlags |= bit(9);
    }
}

// Turns the horse's traits into threshold flags. Several limits on one trait overlap on purpose of
// the titles, which ask for different strengths: a weight of 425 sets both extra bit 5 and profile
// bit 19.
void profileFlagsOf(std::uint32_t horse) {
    std::uint32_t& p = stats.profileFlags;
    std::uint32_t& x = stats.extraFlags;
    const std::uint32_t speed = horseSpeed(horse);
    if (speed >= 70 && speed <= 100) p |= bit(0);
    if (speed >= 80 && speed <= 100) x |= bit(0);
    const std::uint32_t stamina = horseStamina(horse);
    if (stamina <= 40) p |= bit(1);
    if (stamina >= 80 && stamina <= 100) x |= bit(1);
    const std::uint32_t cap = horseVitalityCap(horse);
    if (cap >= 180 && cap <= 200) p |= bit(3);
    const std::uint32_t early = horseEarlySpeed(horse);
    // Low values go to the extra word and values from 3 up to the profile word, so a value of 3
    // sets extra bit 4 as well as profile bit 5.
    if (early <= 2) x |= bit(3) | bit(4);
    if (early == 3) x |= bit(4);
    if (early >= 3) p |= bit(5);
    if (early >= 4) p |= bit(6);
    if (early >= 5) p |= bit(7);
    if (early >= 6) p |= bit(8);
    const std::uint32_t growth = horseGrowthType(horse);
    if (growth >= 5 && growth <= 7) p |= bit(17);
    const std::uint32_t trait = horseGrit(horse);
    if (trait >= 4 && trait <= 7) x |= bit(2);
    if (trait >= 6 && trait <= 7) p |= bit(16);
    const std::uint32_t kick = horseFinishKick(horse);
    if (kick <= 3) p |= bit(9);
    if (kick <= 4) p |= bit(10);
    for (std::uint32_t k = 3; k <= 7; ++k) {
        // Bits 11 to 15 stand for at least 3 to at least 7: a kick of 5 sets bits 11, 12 and 13. A
        // title that asks for bit 14 therefore accepts 6 and 7.
        if (kick >= k) p |= bit(11 + k - 3);
    }
    const std::uint32_t temperament = horseTemperament(horse);
    if (temperament >= 2 && temperament <= 3) p |= bit(18);
    const std::uint32_t weight = horseIdealBodyWeight(horse);
    if (weight <= 430) x |= bit(5);
    if (weight <= 440) p |= bit(19);
    if (weight >= 490) x |= bit(6);
}

// Copies sex and coat into the memorial slot besides setting flags, so it is called only once the
// horse has qualified.
void identityFlagsOf(std::uint32_t horse, std::uint32_t slot) {
    const std::uint32_t sex = horseSex(horse);
    setMemorialSex(slot, sex);
    if (sex == 0) stats.profileFlags |= bit(31);
    const std::uint32_t coat = horseCoatColour(horse);
    setMemorialCoatColour(slot, coat);
    // Coats 0 to 7 fill bits 23 to 30. The limit matters because a coat of 8 would land on bit 31,
    // which holds the sex.
    if (coat <= 7) stats.profileFlags |= bit(23 + coat);
    const std::uint32_t sire = horseSire(horse);
    // The sire's record is read only for a valid id.
    if (isValidSireId(sire)) {
        if (sireStamina(sire) <= 30) stats.profileFlags |= bit(2);
        if (sireCoatColour(sire) == 1) stats.extraFlags |= bit(12);
    }
    if (trainerSpecialty(horseTrainer(horse)) == 1) stats.profileFlags |= bit(20);
    const std::string name = horseName(horse);
    for (std::uint32_t entry = 0; entry < kNationalRecordBlocks * kNationalRecordCourses; ++entry) {
        // A horse without a name matches no entry, not even one whose holder is blank.
        if (name.empty() || name != nationalRecordHolderName(entry)) continue;
        stats.profileFlags |= bit(21);
        // The entries of the first block are the Japanese records themselves.
        if (entry < kNationalRecordCourses) stats.extraFlags |= bit(7);
    }
}

}  // namespace

HonourStats& honourStats() { return stats; }
void clearHonourStats() { stats = HonourStats{}; }

// Returns 1 with the stats filled and the slot written when the horse qualifies, or 0 with the
// stats cleared. Whether it qualifies is known only after the walk, so the race entries are
// written to the slot before that.
std::uint32_t scanCareer(std::uint32_t slot, std::uint32_t horse) {
    clearHonourStats();
    ScanCounts k;
    std::uint32_t i = 0;
    // The key of the race visited just before, which is the next newer one.
    RaceKey later = kNoRaceKey;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        const RaceId race = raceOfKey(r.key);
        if (isTurfRace(race)) {
            ++k.turfStarts;
            // Once a sprint is lost this block is skipped, so turfSprints is a full count only
            // while allTurfSprintsWon holds. The summary tests both.
            if (k.allTurfSprintsWon && raceDistance(race) <= 1400) {
                ++k.turfSprints;
                if (r.place != 0) k.allTurfSprintsWon = false;
            }
        }
        // The newest race has no later one to measure against, hence the test of i.
        const bool layoff = i > 0 && weeksBetweenRaceKeys(r.key, later) >= 40;
        switch (r.place) {
            case 0:
                ++k.wins;
                recordG1Win(horse, r.key, race, r.yearsAgo, layoff);
                // The run is raised inside the comparison, so this win is already part of it.
                k.bestRun = std::max(k.bestRun, ++k.run);
                if (k.bestRun >= 15) stats.careerFlags |= bit(17);
                if (isTurfRace(race)) ++k.turfWins;
                break;
            case 1: ++k.seconds; break;
            case 2: ++k.thirds; break;
            default:
                ++k.others;
                if (r.place >= 5) ++k.sixthOrWorse;
                break;
        }
        // Any defeat, even a second place, breaks the run.
        if (r.place != 0) k.run = 0;
        // i numbers the entries from the newest race back, at most 216 of them.
        writeMemorialRaceEntry(slot, i, r.place, r.yearsAgo, r.key);
        later = r.key;
        return ++i < kHonourScanRaces;
    });
    HonoursCareerTally tally;
    tally.wins = k.wins;
    tally.seconds = k.seconds;
    tally.thirds = k.thirds;
    tally.others = k.others;
    // Capped at 70 by recordG1Win, the same limit that tallyCareer uses, so both give the rule
    // equal figures.
    tally.g1Wins = stats.g1Wins;
    if (!qualifiesForHonours(tally)) {
        clearHonourStats();
        // The last entry written is at i - 1; a horse without a result wrote none, and i - 1 would
        // wrap around.
        if (i > 0) clearMemorialEntryFlags(slot, i - 1);
        return 0;
    }
    setMemorialPlaceCounts(slot, k.wins, k.seconds, k.thirds, k.others);
    careerSummaryFlags(k);
    profileFlagsOf(horse);
    identityFlagsOf(horse, slot);
    return 1;
}

// --- The titles ----------------------------------------------------------------------------------

namespace {

// The race, career, profile and extra flags, in the order in which honourConditionHolds fills
// them.
struct Words {
    std::uint32_t r, c, p, x;
};

std::uint32_t mask(std::initializer_list<std::uint32_t> bits) {
    std::uint32_t m = 0;
    for (std::uint32_t b : bits) m |= bit(b);
    return m;
}
// R, C, P and X hold when every listed bit is set in their word. Alternatives are therefore
// written as separate calls joined by ||, and two calls on one word joined by && equal a single
// longer list.
bool R(const Words& w, std::initializer_list<std::uint32_t> b) { return all(w.r, mask(b)); }
bool C(const Words& w, std::initializer_list<std::uint32_t> b) { return all(w.c, mask(b)); }
bool P(const Words& w, std::initializer_list<std::uint32_t> b) { return all(w.p, mask(b)); }
bool X(const Words& w, std::initializer_list<std::uint32_t> b) { return all(w.x, mask(b)); }
// Counts different races among career bits 8 to 13, not wins: taking the same race twice still
// gives 1.
std::uint32_t N(const Words& w) { return static_cast<std::uint32_t>(std::bitset<32>(w.c & 0x3F00u).count()); }
// The same for race bits 20 to 24, the local G1 races.
std::uint32_t M(const Words& w) { return static_cast<std::uint32_t>(std::bitset<32>(w.r & 0x1F00000u).count()); }

using Condition = bool (*)(const Words&);

// clang-format off
constexpr Condition kTitleConditions[40] = {
    [](const Words& w) { return C(w, {6, 7}) && R(w, {31}) && C(w, {22}) && P(w, {29}) && (R(w, {28}) || C(w, {18})); },
    [](const Words& w) { return C(w, {4, 21}) && R(w, {28}) && P(w, {25}); },
    [](const Words& w) { return C(w, {6, 7}) && R(w, {31}) && C(w, {22}) && P(w, {24}) && (R(w, {28}) || C(w, {18})); },
    [](const Words& w) { return R(w, {19}) && C(w, {19}) && X(w, {7}); },
    [](const Words& w) { return P(w, {8, 16, 18, 19}); },
    [](const Words& w) { return R(w, {14}) && P(w, {15, 21, 30}); },
    [](const Words& w) { return C(w, {5, 6, 7}) && C(w, {22}) && R(w, {29}) && X(w, {8}); },
    [](const Words& w) { return C(w, {3, 8, 17, 25}); },
    [](const Words& w) { return C(w, {27}) && R(w, {2, 7, 12}) && R(w, {3, 15, 18}) && P(w, {25, 31}); },
    [](const Words& w) { return R(w, {2, 7, 12}) && R(w, {18}) && (R(w, {3}) || R(w, {11})) && R(w, {31}) && P(w, {31}); },
    [](const Words& w) { return R(w, {3, 9, 12}) && !R(w, {26}) && P(w, {17, 24}) && X(w, {1}) && R(w, {29}); },
    [](const Words& w) { return C(w, {16, 24}) && P(w, {0, 6, 12}) && X(w, {2}) && R(w, {29}); },
    [](const Words& w) { return P(w, {14, 24}) && C(w, {26}) && X(w, {3, 12}); },
    [](const Words& w) { return C(w, {20}) && C(w, {31}) && R(w, {28}); },
    [](const Words& w) { return C(w, {20}) && R(w, {2, 7, 12}) && R(w, {28}); },
    [](const Words& w) { return R(w, {2, 7, 15, 18, 25}); },
    [](const Words& w) { return R(w, {0}) && !P(w, {31}) && M(w) >= 3 && X(w, {9}); },
    [](const Words& w) { return C(w, {21}) && C(w, {31}) && P(w, {25}) && R(w, {31}); },
    [](const Words& w) { return P(w, {3, 20, 29}) && R(w, {31}) && R(w, {2, 7, 16}); },
    [](const Words& w) { return P(w, {1, 2}) && R(w, {8, 11}); },
    [](const Words& w) { return P(w, {8, 10}) && !P(w, {31}) && R(w, {15}); },
    [](const Words& w) { return P(w, {26}) && R(w, {18}) && (R(w, {3}) || R(w, {11})) && !P(w, {31}) && X(w, {5}); },
    [](const Words& w) { return R(w, {2, 7, 12}) && P(w, {14, 26}) && R(w, {11}) && P(w, {31}) && X(w, {4}); },
    [](const Words& w) { return R(w, {1, 6, 10}) && P(w, {27}) && R(w, {27}); },
    [](const Words& w) { return C(w, {14, 15}) && P(w, {14, 26}) && R(w, {12}); },
    [](const Words& w) { return P(w, {24}) && R(w, {8, 14, 18, 30}) && P(w, {31}); },
    [](const Words& w) { return R(w, {2, 9, 18}) && P(w, {7, 11, 25}) && P(w, {31}); },
    [](const Words& w) { return R(w, {18}) && (R(w, {3}) || R(w, {11})) && P(w, {5, 13, 29}) && P(w, {31}); },
    [](const Words& w) { return P(w, {22}) && R(w, {7}) && P(w, {31}); },
    [](const Words& w) { return P(w, {8, 9, 28}) && R(w, {1, 6}) && !R(w, {10}) && X(w, {6}); },
    [](const Words& w) { return P(w, {10}) && (R(w, {12}) || R(w, {3})) && (R(w, {5}) || R(w, {17})) && P(w, {31}); },
    [](const Words& w) { return C(w, {28}) && R(w, {28}) && (R(w, {2, 7, 12}) || C(w, {5, 6, 7}) || C(w, {31})); },
    [](const Words& w) { return C(w, {29}) && R(w, {30}); },
    [](const Words& w) { return R(w, {28}) && (R(w, {2, 7, 12}) || C(w, {5, 6, 7}) || C(w, {31})) && N(w) >= 2; },
    [](const Words& w) { return R(w, {31}) && (C(w, {5, 6, 7}) || C(w, {31})) && N(w) >= 2; },
    [](const Words& w) { return C(w, {30}); },
    [](const Words& w) { return N(w) >= 3; },
    [](const Words& w) { return P(w, {23}); },
    [](const Words& w) { return C(w, {23}) && X(w, {11}); },
    [](const Words& w) { return P(w, {15}) && X(w, {0, 3}); },
};
// clang-format on

}  // namespace

bool honourConditionHolds(const HonourStats& s, std::uint32_t title) {
    // The table is indexed by title number, so its order must not change. Numbers from 40 up pass
    // without a condition, which also keeps the lookup inside the table.
    if (title >= 40) return true;
    return kTitleConditions[title](Words{s.raceFlags, s.careerFlags, s.profileFlags, s.extraFlags});
}

std::uint32_t chooseHonourTitle() {
    // The lowest number wins: a horse that fits titles 31 and 35 gets 31, or 35 if 31 is already
    // held. Falling through means no title was free and fitting.
    for (std::uint32_t title = 0; title < kNoMemorialTitle; ++title) {
        if (!isHonourTitleHeld(title) && honourConditionHolds(stats, title)) return title;
    }
    return kNoMemorialTitle;
}

// A title opens the highest medal whatever the wins; without one, 8 G1 wins give 2, 5 to 7 give 1
// and fewer give 0. The wins are those of the last scan.
std::uint32_t maxMedalFor(std::uint32_t title) {
    if (title < kNoMemorialTitle) return 2;
    if (stats.g1Wins >= 8) return 2;
    return stats.g1Wins >= 5 ? 1 : 0;
}

// Steps down to what can be paid: a maximum of 2 with 55000 gives 1, and a maximum of 1 stays 1
// however much money there is.
std::uint32_t affordableMedal(std::uint32_t max, std::uint32_t money) {
    if (max >= 2 && money >= 60000) return 2;
    if (max >= 1 && money >= 50000) return 1;
    return 0;
}

}  // namespace qv
