/*
 * Turns a finished race into the horse's next one. Fixed tables hold the follow-ups: one of rules
 * for main-table horses, one of invitations for abroad horses, and two local dirt races handled in
 * the planning functions. The two planning functions are the ones that store a result, in the
 * player's race plan or in the horse's next race; the follow-up functions return a key, and the
 * abroad one may also add a race right. Where no follow-up comes up, the plan is advanced, a race
 * is chosen afresh, or a public horse is left without one.
 */
#include "raceday/rules/FollowUpRaces.h"

#include <array>

#include "RaceKeys.h"
#include "engine/Random.h"
#include "programme/world/NextRaceChoice.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceRightHolders.h"
#include "world/BaseHorses.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

constexpr RaceKey kNone = kNoRaceKey;
constexpr std::uint32_t kOpenClass = 6;
constexpr std::uint32_t kBackRoadPolicy = 2;  // the trainer's race policy 裏路線好き

// Bands of one draw r = randomBelow(100), in order: a band of p percent takes the next p
// values of r. A single band of 100 takes no draw.
struct Band {
    RaceKey key;
    std::uint8_t percent;
};
using Bands = std::array<Band, 3>;
// The two bands left out are zero-initialised, so their percent is 0, and pickBand returns the
// first key without a draw.
constexpr Bands only(RaceKey key) { return {{{key, 100}}}; }
constexpr Bands kNoFollowUp = only(kNone);

// Adds up the percents until the draw falls below the running end. With bands of 50, 40 and 10,
// draws 0 to 49 give the first key, 50 to 89 the second and 90 to 99 the third.
RaceKey pickBand(const Bands& bands) {
    if (bands[0].percent >= 100) return bands[0].key;
    const std::uint32_t r = randomBelow(100);
    std::uint32_t end = 0;
    for (const Band& band : bands) {
        end += band.percent;
        if (r < end) return band.key;
    }
    // Reached only if the percents add up to less than 100; the sets in this file that need a draw
    // add up to exactly 100.
    return kNone;
}

// One figure from speed and stamina that the conditions compare with 1600, 1800 and 2000; a higher
// one counts as more staying.
std::uint32_t score(std::uint32_t horse) { return aptitudeScore(horseSpeed(horse), horseStamina(horse)); }
bool isStayer(std::uint32_t horse) { return score(horse) >= 1800; }
// The limit is inclusive, so 1201 in a rule means more than 1200.
bool hasEarned(std::uint32_t horse, std::uint32_t earnings) { return horseClassEarnings(horse) >= earnings; }
bool isOpenClass(std::uint32_t horse) { return horseClass(horse) == kOpenClass; }

// The conditions of the rules; the place columns of a rule follow when its condition holds.
bool trialStayer(std::uint32_t h, std::uint32_t p) { return p <= 2 && hasEarned(h, 2000) && isStayer(h); }
// Shares its earnings limit with earnedMiler and splits the scores at 1600, so a horse that has
// earned enough meets exactly one of the two FilliesFirstLeg rows.
bool earnedSprinter(std::uint32_t h, std::uint32_t) { return hasEarned(h, 1201) && score(h) < 1600; }
bool earnedMiler(std::uint32_t h, std::uint32_t) { return hasEarned(h, 1201) && score(h) >= 1600; }
bool earnedStayer(std::uint32_t h, std::uint32_t) { return hasEarned(h, 1201) && isStayer(h); }
// Three of the four tests concern the horse; the last one keeps out horses whose trainer has the
// back-road policy.
bool foreignBredStayer(std::uint32_t h, std::uint32_t) {
    return isForeignBredHorse(h) && isOpenClass(h) && isStayer(h) &&
           trainerRacePolicy(horseTrainer(h)) != kBackRoadPolicy;
}
// Pairs with richStayer in the SpringShield rows: a score of 1999 leads to SpringMile, 2000 to
// JulyGrandPrix.
bool richSpeedster(std::uint32_t h, std::uint32_t) { return hasEarned(h, 4001) && score(h) < 2000; }
bool richStayer(std::uint32_t h, std::uint32_t) { return hasEarned(h, 4001) && score(h) >= 2000; }
bool stayingColt(std::uint32_t h, std::uint32_t) { return isStayer(h) && isMaleHorse(h); }
bool stayingFilly(std::uint32_t h, std::uint32_t) { return isStayer(h) && !isMaleHorse(h); }
// Places count from 0, so this takes the first three, the winner included. The player's horses are
// left out.
bool dirtRunnerUp(std::uint32_t h, std::uint32_t p) { return !isPlayersHorse(h) && p <= 2 && horseTurfAptitude(h) < 2; }
bool openFillyPlaced(std::uint32_t h, std::uint32_t p) { return p <= 2 && isOpenClass(h) && !isMaleHorse(h); }
bool openColtPlaced(std::uint32_t h, std::uint32_t p) { return p <= 2 && isOpenClass(h) && isMaleHorse(h); }
// Reaches down to fifth place, so places 3 and 4 pass the condition and use the later column of
// its row.
bool freshRichPlaced(std::uint32_t h, std::uint32_t p) { return p <= 4 && hasEarned(h, 4001) && horseFatigue(h) < 20; }
// Stricter than openFillyPlaced: only the winner and the second pass.
bool openFillyFirstTwo(std::uint32_t h, std::uint32_t p) { return p <= 1 && isOpenClass(h) && !isMaleHorse(h); }
bool openColtFirstTwo(std::uint32_t h, std::uint32_t p) { return p <= 1 && isOpenClass(h) && isMaleHorse(h); }

// The rules of main-table horses in home races: the first row of the race whose condition
// holds gives the bands of the winner, of places 1 to middleLast, and of the later places.
struct FollowUpRule {
    RaceId race;
    // Called with the place counted from 0; a false answer sends the search on to the next row,
    // which may be for the same race.
    bool (*holds)(std::uint32_t horse, std::uint32_t place);
    // The last place, inclusive and counted from 0, that uses the middle column: 2 covers second
    // and third, 3 also fourth.
    std::uint8_t middleLast;
    Bands first, middle, later;
};
// Shared by the ClassicMile filly row and the FilliesSecondLeg row, so a change here moves the
// winners of both.
constexpr Bands kFilliesFrom858 = {
    {{race_key::RoseStakes, 50}, {race_key::QueenStakes, 40}, {race_key::FilliesFinalLeg, 10}}};
constexpr Bands kFilliesPlacedFrom858 = {
    {{race_key::FilliesFinalLeg, 35}, {race_key::RoseStakes, 35}, {race_key::QueenStakes, 30}}};
// The 20 percent without a race isn't a lost race: the planning function then treats the horse
// like one without a rule.
constexpr Bands kOpenFilly = {{{race_key::JuvenileFillies, 80}, {kNone, 20}}};
constexpr Bands kOpenColt = {{{race_key::JuvenileColts, 70}, {race_key::RadioTanpaHai, 30}}};
constexpr Bands kOpenFillyFirstTwo = {{{race_key::JuvenileFillies, 50}, {kNone, 50}}};
constexpr Bands kOpenColtFirstTwo = {{{race_key::RadioTanpaHai, 70}, {race_key::JuvenileColts, 30}}};

// clang-format off
constexpr FollowUpRule kFollowUpRules[] = {
    {race_id::CrystalCup, trialStayer, 2, only(race_key::ClassicMile), only(race_key::ClassicMile), kNoFollowUp},
    {race_id::FilliesFirstLeg, earnedSprinter, 3,
     {{{race_key::FilliesSecondLeg, 95}, {race_key::ClassicMile, 5}}},
     {{{race_key::FilliesSecondLeg, 70}, {race_key::ClassicMile, 30}}},
     {{{race_key::FilliesSecondLeg, 40}, {race_key::ClassicMile, 40}, {kNone, 20}}}},
    {race_id::FilliesFirstLeg, earnedMiler, 3,
     only(race_key::FilliesSecondLeg),
     {{{race_key::FilliesSecondLeg, 90}, {race_key::SankeiSportsFillies, 10}}},
     {{{race_key::FilliesSecondLeg, 40}, {race_key::SankeiSportsFillies, 40}, {race_key::SweetPeaStakes, 20}}}},
    {race_id::ColtsFirstLeg, earnedStayer, 3,
     only(race_key::ColtsSecondLeg),
     {{{race_key::ColtsSecondLeg, 90}, {race_key::AobaSho, 10}}},
     {{{race_key::ColtsSecondLeg, 40}, {race_key::AobaSho, 40}, {race_key::PrincipalStakes, 20}}}},
    {race_id::NewZealandTrophy, foreignBredStayer, 2,
     only(race_key::ClassicMile), only(race_key::ClassicMile), only(race_key::ClassicMile)},
    {race_id::SpringShield, richSpeedster, 2,
     only(race_key::SpringMile), only(race_key::SpringMile), only(race_key::SpringMile)},
    {race_id::SpringShield, richStayer, 2,
     only(race_key::JulyGrandPrix), only(race_key::JulyGrandPrix), only(race_key::JulyGrandPrix)},
    {race_id::ClassicMile, stayingColt, 2,
     {{{race_key::MainichiOkan, 45}, {race_key::SwanStakes, 50}, {race_key::SpringMile, 5}}},
     {{{race_key::AsahiChallengeCup, 30}, {race_key::SwanStakes, 65}, {race_key::MainichiOkan, 5}}},
     kNoFollowUp},
    {race_id::ClassicMile, stayingFilly, 2, kFilliesFrom858, kFilliesPlacedFrom858, kNoFollowUp},
    {race_id::FilliesSecondLeg, earnedStayer, 2, kFilliesFrom858, kFilliesPlacedFrom858, kNoFollowUp},
    {race_id::ColtsSecondLeg, earnedStayer, 2,
     {{{race_key::KyotoShimbunHai, 70}, {race_key::StLiteKinen, 20}, {race_key::KobeShimbunHai, 10}}},
     {{{race_key::KyotoShimbunHai, 30}, {race_key::StLiteKinen, 35}, {race_key::KobeShimbunHai, 35}}},
     kNoFollowUp},
    {race_id::ElmStakes, dirtRunnerUp, 2, only(race_key::NambuHai), only(race_key::NambuHai), kNoFollowUp},
    {race_id::UnicornStakes, dirtRunnerUp, 2,
     only(race_key::SuperDirtDerby), only(race_key::SuperDirtDerby), kNoFollowUp},
    {race_id::DailyHaiJuvenile, openFillyPlaced, 2, kOpenFilly, kOpenFilly, kNoFollowUp},
    {race_id::DailyHaiJuvenile, openColtPlaced, 2, kOpenColt, kOpenColt, kNoFollowUp},
    {race_id::KeioHaiJuvenile, openFillyPlaced, 2, kOpenFilly, kOpenFilly, kNoFollowUp},
    {race_id::KeioHaiJuvenile, openColtPlaced, 2, kOpenColt, kOpenColt, kNoFollowUp},
    {race_id::AutumnShield, freshRichPlaced, 2,
     only(race_key::DecemberGrandPrix), only(race_key::DecemberGrandPrix), only(race_key::DecemberGrandPrix)},
    {race_id::IchoStakes, openFillyFirstTwo, 2, kOpenFillyFirstTwo, kOpenFillyFirstTwo, kNoFollowUp},
    {race_id::IchoStakes, openColtFirstTwo, 2, kOpenColtFirstTwo, kOpenColtFirstTwo, kNoFollowUp},
    {race_id::KyotoJuvenileStakes, openFillyFirstTwo, 2, kOpenFillyFirstTwo, kOpenFillyFirstTwo, kNoFollowUp},
    {race_id::KyotoJuvenileStakes, openColtFirstTwo, 2, kOpenColtFirstTwo, kOpenColtFirstTwo, kNoFollowUp},
    {race_id::TokyoSportsHaiJuvenile, openFillyFirstTwo, 2, kOpenFillyFirstTwo, kOpenFillyFirstTwo, kNoFollowUp},
    {race_id::TokyoSportsHaiJuvenile, openColtFirstTwo, 2, kOpenColtFirstTwo, kOpenColtFirstTwo, kNoFollowUp},
};
// clang-format on

// The races the rules name lie between these two: a race outside them has no rule to look for.
constexpr auto kRuleRaces = [] {
    // Worked out at compile time from the table itself, so a new row widens the range without
    // another edit. It relies on RaceId being ordered.
    RaceId low = kFollowUpRules[0].race, high = low;
    for (const FollowUpRule& rule : kFollowUpRules) {
        low = rule.race < low ? rule.race : low;
        high = rule.race > high ? rule.race : high;
    }
    return std::array<RaceId, 2>{low, high};
}();

// The invitations of abroad horses: by place (95 % for the winner, 5 less a place) unless the
// chance is fixed.
struct Invitation {
    RaceId race;
    RaceKey key;
    std::uint8_t fixedChance;  // 0: by place
    // The right is added only together with a granted invitation.
    bool withRight3;
};
// Each race appears once, so the first match settles the answer.
constexpr Invitation kInvitations[] = {
    {race_id::KeioHaiSpringCup, race_key::SpringMile, 0, false},
    {race_id::HanshinInternational, race_key::JulyGrandPrix, 0, true},
    {race_id::SwanStakes, race_key::AutumnMile, 0, false},
    {race_id::AutumnMile, race_key::WinterSprint, 5, false},
    {race_id::FujiStakes, race_key::WinterSprint, 0, false},
};

// 95 % for the winner, 5 less for each place after it, never below 0.
std::uint32_t placeChance(std::uint32_t place) { return place < 19 ? 95 - 5 * place : 0; }

constexpr RaceId kLocalChampionshipRace = race_id::SuperDirtDerby;
constexpr RaceId kLocalDirtTrial = race_id::UnicornStakes;

}  // namespace

// Rows are tried in table order and the first that fits decides. An earnedStayer third in
// ColtsFirstLeg has place 2, within middleLast 3, so it draws from the middle column: 90 percent
// ColtsSecondLeg, 10 percent AobaSho.
RaceKey followUpRaceOfMainHorse(RaceId race, std::uint32_t horse, std::uint32_t place) {
    if (race < kRuleRaces[0] || race > kRuleRaces[1]) return kNone;
    for (const FollowUpRule& rule : kFollowUpRules) {
        // The race is compared first, so conditions are read only for rows of this race.
        if (rule.race != race || !rule.holds(horse, place)) continue;
        if (place == 0) return pickBand(rule.first);
        return pickBand(place <= rule.middleLast ? rule.middle : rule.later);
    }
    return kNone;
}

// Finds the row of the race, then makes one chance test. Third in SwanStakes has place 2, so the
// chance is 95 - 10 = 85 percent; after AutumnMile it is 5 percent whatever the place.
RaceKey followUpRaceOfAbroadHorse(RaceId race, std::uint32_t horse, std::uint32_t place) {
    for (const Invitation& invitation : kInvitations) {
        if (invitation.race != race) continue;
        const std::uint32_t chance = invitation.fixedChance != 0 ? invitation.fixedChance : placeChance(place);
        if (chancePercent(chance) == 0) return kNone;
        if (invitation.withRight3) addRaceRight(kSelectedFieldRight, horse);
        return invitation.key;
    }
    return kNone;
}

// A player's horse ends with its plan advanced, any other horse with a next race set or chosen.
// The result is looked at only when the player's plan has no further race.
void planNextRaceAfterResult(RaceId race, std::uint32_t horse, std::uint32_t place) {
    const bool players = isPlayersHorse(horse);
    // For a horse that isn't the player's this is a filler one past the last slot; the uses below
    // are guarded by the players flag.
    const std::uint32_t slot = players ? findOwnHorse(horse) : kStableSlotCount;
    // A plan with a further race goes on with it, whatever the result.
    if (players && !isRaceKeyNone(ownHorsePlannedRace(slot, 1))) {
        advanceRacePlan(slot);
        return;
    }
    RaceKey key = kNone;
    if (isHomeRegionRace(race)) {
        // A horse in neither group keeps no key here and goes on to the fallback below.
        if (isMainHorseId(horse)) {
            key = followUpRaceOfMainHorse(race, horse, place);
        } else if (isAbroadHorseId(horse)) {
            key = followUpRaceOfAbroadHorse(race, horse, place);
        }
    } else if (!players && race == kLocalChampionshipRace && chancePercent(placeChance(place)) != 0) {
        key = race_key::DerbyGrandPrix;
    }
    if (players) {
        // Inserted before the plan is advanced, so the advance already finds the follow-up race in
        // the plan.
        if (!isRaceKeyNone(key)) insertPlannedRace(slot, key, kNoJockey);
        advanceRacePlan(slot);
    } else if (isRaceKeyNone(key)) {
        chooseNextRace(horse, 0);
    } else {
        setHorseNextRace(horse, key, 0);
    }
}

// Only the first five get a chance, from 95 percent for the winner down to 75 for fifth; a lower
// place makes no chance test.
void planPublicHorseNextRace(RaceId race, std::uint32_t horse, std::uint32_t place) {
    RaceKey key = kNone;
    if (place <= 4) {
        if (race == kLocalChampionshipRace) {
            if (chancePercent(placeChance(place)) != 0) key = race_key::DerbyGrandPrix;
        } else if (race == kLocalDirtTrial) {
            if (chancePercent(placeChance(place)) != 0) key = race_key::SuperDirtDerby;
        }
    }
    // Stored even when there is no key, so the horse's former next race doesn't stay behind.
    setHorseNextRace(horse, key, 0);
}

}  // namespace qv
