// The recorders of the chronicle: each formats one message with its names and figures and
// writes it at the current year and month.
#include <string>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Format.h"
#include "honours/world/Chronicle.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv {

namespace {

// Null until setChronicleMessageSource installs a source; while it is null recordInChronicle drops
// the message and no entry is written.
ChronicleMessageSource messageSource = nullptr;

// Names are copied before formatting: several getters share one buffer.
std::string copied(const char* text) { return text != nullptr ? text : ""; }
std::string playerName() { return copied(ownerPersonName(kPlayerOwnerId)); }
std::string farmName() { return copied(breederName(kPlayerFarm)); }

// The common path of the recorders below: fetch the format for the message number, fill in the
// arguments and append the text. Callers pass c_str() of temporary strings, which live until the
// end of the full call expression, so the pointers may be used here but must not be kept.
template <class... Args>
void recordInChronicle(MessageNumber message, const Args&... args) {
    if (messageSource == nullptr) return;
    const std::string format = messageSource(message);
    char text[512];
    formatString(text, sizeof text, format.c_str(), args...);
    addChronicleEntry(text);
}

// In resultHorseAt the second argument is the finishing place, 0 for the winner, and the third
// counts years back, 0 for this year.
bool wonThisYear(std::uint32_t horse, RaceKey key) { return resultHorseAt(key, 0, 0) == horse; }

// Shared by the triple crowns. The second argument is a title number such as kTripleCrownTitle,
// which raceLongName turns into text, and not the RaceId of the race just won.
void crown(std::uint32_t horse, std::uint32_t raceNameId) {
    recordInChronicle(msg::ChronicleLineMilestone, copied(horseName(horse)).c_str(),
                      copied(horseBloodLineName(horse)).c_str(), copied(raceLongName(raceNameId)).c_str());
}

// --- The race table of the G1 entries -----------------------------------------------------

struct RaceOfChronicle {
    // The horse that won the race being recorded; the steps compare it with the winners of other
    // years or other races.
    std::uint32_t winner;
    // Held without its year, because the history lookups take the number of years back as a
    // separate argument.
    RaceKey key;
    RaceId race;
};

// This year's win is given by r.winner, so wins one and two years ago make three. The winner of
// three years ago must differ, otherwise a fourth win in a row would be reported as a third as
// well.
void threeInARow(const RaceOfChronicle& r) {
    if (resultHorseAt(r.key, 0, 1) == r.winner && resultHorseAt(r.key, 0, 2) == r.winner &&
        resultHorseAt(r.key, 0, 3) != r.winner) {
        recordInChronicle(msg::ChronicleThreeInARow, copied(horseName(r.winner)).c_str(),
                          copied(raceName(r.race)).c_str());
    }
}

// The same test with the condition on the third year back reversed. The two steps therefore
// exclude each other, and a race that lists both writes at most one of them.
void fourInARow(const RaceOfChronicle& r) {
    if (resultHorseAt(r.key, 0, 1) == r.winner && resultHorseAt(r.key, 0, 2) == r.winner &&
        resultHorseAt(r.key, 0, 3) == r.winner) {
        recordInChronicle(msg::ChronicleFourInARow, copied(horseName(r.winner)).c_str(),
                          copied(raceName(r.race)).c_str());
    }
}

// recordRaceInChronicle also lets abroad horse ids through; this step keeps only winners from the
// main table. The country comes from the track held in the race key.
void winAbroad(const RaceOfChronicle& r) {
    if (!isMainHorseId(r.winner)) return;
    recordInChronicle(msg::ChronicleForeignRace, copied(horseName(r.winner)).c_str(),
                      copied(countryName(trackCountry(raceKeyTrack(r.key)))).c_str(), copied(raceName(r.race)).c_str());
}

// A count of exactly 1 means that the win being recorded is already counted, so the player's win
// counters have to be updated before the race is recorded.
void firstWinOfRace905(const RaceOfChronicle& r) {
    if (isPlayersHorse(r.winner) && playerWinsInRace(r.race) == 1) {
        recordInChronicle(msg::ChronicleDerbyFirst, playerName().c_str(), copied(horseName(r.winner)).c_str());
    }
}

// Runs from the FilliesFinalLeg row, so the last leg is already won by r.winner and only the two
// earlier legs have to be looked up.
void fillyCrown(const RaceOfChronicle& r) {
    if (wonThisYear(r.winner, race_key::FilliesSecondLeg) && wonThisYear(r.winner, race_key::FilliesFirstLeg))
        crown(r.winner, kFilliesTripleCrownTitle);
}
// Works like fillyCrown, from the ColtsFinalLeg row.
void coltCrown(const RaceOfChronicle& r) {
    if (wonThisYear(r.winner, race_key::ColtsSecondLeg) && wonThisYear(r.winner, race_key::ColtsFirstLeg))
        crown(r.winner, kTripleCrownTitle);
}
// Runs from the Arc row. Unlike the other crowns it also tests the age: a horse whose horseAge is
// 5 gets no entry even if it won both other races this year.
void europeCrown(const RaceOfChronicle& r) {
    if (horseAge(r.winner) == 4 && wonThisYear(r.winner, race_key::KingGeorge) &&
        wonThisYear(r.winner, race_key::EpsomDerby)) {
        crown(r.winner, kEuropeanTripleCrownTitle);
    }
}
// Runs from the Belmont row, which supplies the third win.
void usaCrown(const RaceOfChronicle& r) {
    if (wonThisYear(r.winner, race_key::Preakness) && wonThisYear(r.winner, race_key::KentuckyDerby))
        crown(r.winner, kAmericanTripleCrownTitle);
}
// The season's doubles: the autumn race's winner won its spring counterpart this year too.
void mileDouble(const RaceOfChronicle& r) {
    if (wonThisYear(r.winner, race_key::SpringMile))
        recordInChronicle(msg::ChronicleMileDouble, copied(horseName(r.winner)).c_str());
}
void sprintDouble(const RaceOfChronicle& r) {
    if (wonThisYear(r.winner, race_key::SpringSprint))
        recordInChronicle(msg::ChronicleSprintDouble, copied(horseName(r.winner)).c_str());
}
// In the AutumnShield row this comes after the streak steps, so its entry follows theirs; the mile
// and sprint rows put the double first.
void shieldDouble(const RaceOfChronicle& r) {
    if (wonThisYear(r.winner, race_key::SpringShield))
        recordInChronicle(msg::ChronicleEmperorDouble, copied(horseName(r.winner)).c_str());
}

using ChronicleStep = void (*)(const RaceOfChronicle&);

// Per race: up to five steps in order.
struct G1Entries {
    RaceId race;
    // A row with fewer steps leaves the rest null through aggregate initialisation, and the loop
    // in recordRaceInChronicle skips those. The order here is the order of the entries in the
    // chronicle.
    ChronicleStep steps[5];
};

// clang-format off
constexpr G1Entries kG1Entries[] = {
    {race_id::WinterDirt, {threeInARow}},
    {race_id::SpringShield, {threeInARow}},
    {race_id::SpringSprint, {threeInARow, fourInARow}},
    {race_id::SpringMile, {threeInARow, fourInARow}},
    {race_id::JulyGrandPrix, {threeInARow, fourInARow}},
    {race_id::MaresAutumn, {threeInARow, fourInARow}},
    {race_id::InternationalCup, {threeInARow, fourInARow}},
    {race_id::DecemberGrandPrix, {threeInARow, fourInARow}},
    {race_id::ColtsSecondLeg, {firstWinOfRace905}},
    {race_id::FilliesFinalLeg, {fillyCrown}},
    {race_id::ColtsFinalLeg, {coltCrown}},
    {race_id::AutumnShield, {threeInARow, fourInARow, shieldDouble}},
    {race_id::AutumnMile, {mileDouble, threeInARow, fourInARow}},
    {race_id::WinterSprint, {sprintDouble, threeInARow, fourInARow}},
    {race_id::FrenchDerby, {winAbroad}},
    {race_id::TwoThousandGuineas, {winAbroad}},
    {race_id::EpsomDerby, {winAbroad}},
    {race_id::IrishDerby, {winAbroad}},
    {race_id::KentuckyDerby, {winAbroad}},
    {race_id::Preakness, {winAbroad}},
    {race_id::MoulinDeLongchamp, {winAbroad, threeInARow, fourInARow}},
    {race_id::KingGeorge, {winAbroad, threeInARow, fourInARow}},
    {race_id::BreedersCupClassic, {winAbroad, threeInARow, fourInARow}},
    {race_id::BreedersCupTurf, {winAbroad, threeInARow, fourInARow}},
    {race_id::BreedersCupSprint, {winAbroad, threeInARow, fourInARow}},
    {race_id::BreedersCupMile, {winAbroad, threeInARow, fourInARow}},
    {race_id::BreedersCupDistaff, {winAbroad, threeInARow, fourInARow}},
    {race_id::BreedersCupFillyAndMareTurf, {winAbroad, threeInARow, fourInARow}},
    {race_id::OverseasCup, {winAbroad, threeInARow}},
    {race_id::Arc, {winAbroad, threeInARow, fourInARow, europeCrown}},
    {race_id::Belmont, {winAbroad, usaCrown}},
};
// clang-format on

bool allWon(RaceId (*lastUnwon)(std::uint32_t*)) {
    // Only the flag written through the pointer counts; the returned RaceId is ignored. Starting
    // from 0 means that a flag left unset reads as not all won.
    std::uint32_t all = 0;
    lastUnwon(&all);
    return all != 0;
}

// The player's first win of a graded race: the firsts abroad, at the local tracks, of the
// central GI and of every graded race.
void firstGradedWin(std::uint32_t winner, RaceKey key, RaceId race) {
    // The key picks one branch: overseas, local, or central for what remains. The caller passes
    // only the player's first win in a race, so winning the same race again cannot repeat these
    // messages.
    if (isOverseasRaceKey(key)) {
        // The three grades are added so that only the first graded win abroad matches. An overseas
        // G1 won after an earlier overseas G3 gives a sum of 2 and writes nothing here.
        if (playerOverseasG1Wins() + playerOverseasG2Wins() + playerOverseasG3Wins() == 1) {
            recordInChronicle(msg::ChronicleFirstForeignGraded, playerName().c_str(),
                              copied(horseName(winner)).c_str());
        }
        if (isG1Race(race) && allWon(lastUnwonOverseasG1))
            recordInChronicle(msg::ChronicleAllForeignG1, playerName().c_str());
    } else if (isLocalRaceKey(key)) {
        // No grade test is needed, because the caller has already rejected races below G3.
        if (allWon(lastUnwonLocalGraded)) recordInChronicle(msg::ChronicleAllLocalGraded, playerName().c_str());
    } else if (isG1Race(race)) {
        if (allWon(lastUnwonCentralG1)) recordInChronicle(msg::ChronicleAllCentralG1, playerName().c_str());
    }
    // Tested after the branches for any of the three kinds of race, so one win can write both its
    // own set's message and this wider one, in that order.
    if (allWon(lastUnwonGradedRace)) recordInChronicle(msg::ChronicleAllGraded, playerName().c_str());
}

}  // namespace

// Passing null switches the recorders off again.
void setChronicleMessageSource(ChronicleMessageSource source) { messageSource = source; }

// The player's counters must already include this win, since the tests for firsts compare them
// with 1. Entries appear in the order of the checks: first win, dirt crown, graded firsts, first
// G1, then the steps of the race's row.
void recordRaceInChronicle(std::uint32_t winner, RaceKey key) {
    if (!isMainOrAbroadHorseId(winner)) return;
    const RaceId race = raceOfKey(key.withoutYear());
    const bool players = isPlayersHorse(winner);
    if (players && playerWinCount() == 1)
        recordInChronicle(msg::ChronicleFirstWin, playerName().c_str(), copied(horseName(winner)).c_str());
    // Stands before the G1 test and outside the table, so it does not depend on the grade of the
    // race, and it applies to horses of any owner.
    if (race == race_id::DerbyGrandPrix && wonThisYear(winner, race_key::SuperDirtDerby) &&
        wonThisYear(winner, race_key::UnicornStakes))
        crown(winner, kDirtTripleCrownTitle);
    if (players && raceGradeAtLeast(race, kGradeG3) && playerWinsInRace(race) == 1) firstGradedWin(winner, key, race);
    // The rest concerns G1 races only; the checks above also had to see lower grades.
    if (!isG1Race(race)) return;
    if (players && playerG1Wins() == 1)
        recordInChronicle(msg::ChronicleFirstG1, playerName().c_str(), copied(horseName(winner)).c_str());
    const RaceOfChronicle of{winner, key.withoutYear(), race};
    for (const G1Entries& row : kG1Entries) {
        // A G1 race without a row simply adds nothing more.
        if (row.race != race) continue;
        for (ChronicleStep step : row.steps) {
            if (step != nullptr) step(of);
        }
    }
}

// The message takes whole thousands: 3000 wins are written as 3, and 2999 would be written as 2.
// The caller picks the moment.
void chroniclePlayerWinMilestone(std::uint32_t winCount) {
    recordInChronicle(msg::ChronicleWinThousands, playerName().c_str(), winCount / 1000);
}

// The key may carry a year; it is removed before the race is looked up.
void chronicleBigPayout(RaceKey key, std::uint32_t multiple) {
    recordInChronicle(msg::ChronicleLongShot, playerName().c_str(), copied(trackName(raceKeyTrack(key))).c_str(),
                      copied(raceName(raceOfKey(key.withoutYear()))).c_str(), multiple);
}

void chronicleFarmEnlarged() { recordInChronicle(msg::ChronicleBigFarm, farmName().c_str()); }

// A null title text becomes an empty string through copied.
void chronicleHonourTitle(std::uint32_t horse, const char* titleText) {
    recordInChronicle(msg::ChronicleHallOfFame, copied(horseName(horse)).c_str(), copied(titleText).c_str());
}

// Ownership is not tested here, yet the message names the player, so the caller should pass one of
// the player's horses.
void chronicleHorseOfTheYear(std::uint32_t horse) {
    recordInChronicle(msg::ChronicleHorseOfYear, playerName().c_str(), copied(horseName(horse)).c_str());
}
// Takes a sire number for sireName, not a horse id.
void chronicleLeadingSire(std::uint32_t sire) {
    recordInChronicle(msg::ChronicleLeadingSire, farmName().c_str(), copied(sireName(sire)).c_str());
}
void chronicleLeadingBreeder() {
    recordInChronicle(msg::ChronicleLeadingBreeder, copied(breederRegionName(kPlayerFarm)).c_str(), farmName().c_str());
}
void chronicleLeadingOwner(std::uint32_t topHorse) {
    recordInChronicle(msg::ChronicleLeadingOwner, playerName().c_str(), copied(horseName(topHorse)).c_str());
}
// Uses the company name of kClubOwner where the player's version uses a person's name.
void chronicleClubLeadingOwner(std::uint32_t topHorse) {
    recordInChronicle(msg::ChronicleLeadingClub, copied(ownerCompanyName(kClubOwner)).c_str(),
                      copied(horseName(topHorse)).c_str());
}
// No threshold is tested: the count is written as passed, and the caller decides when it is worth
// an entry.
void chronicleJockey200Wins(std::uint32_t jockey, std::uint32_t wins) {
    recordInChronicle(msg::ChronicleJockeyRecord, copied(jockeyName(jockey)).c_str(), wins);
}

}  // namespace qv
