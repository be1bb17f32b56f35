// The books of a finished race: its result record in the history, each runner's career chain,
// class, prize money and race rights, its jockey after the race, condition, weight, fatigue
// and vitality, the records of its jockey, trainer, breeder and owner, the player's money and
// counters, and every runner's next race. The only writer of the result history in the game.
// Reads the race from the runner table, the race conditions and the last race result.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kNoAwayPlace = 16;

// What the after-race talks need to know of the player's runners.
struct BookOutcome {
    std::uint32_t rightKind = 0;        // the right (1-7) the last of them won
    std::uint32_t rightCount = 0;       // how many won a priority right
    std::uint32_t rightPlaces[16] = {};  // their places, in order of place
    std::uint32_t classCount = 0;       // how many changed class earnings
    std::uint32_t classPlaces[16] = {};
    std::uint32_t awayPlace = kNoAwayPlace;  // place in an overseas or local race
    std::uint32_t playerWon = 0;             // won a home race without a right
};

// A race of fewer than 5 runners is not held: only its result record of this year is cleared.
void bookRaceResults(BookOutcome& out);
void bookResultEntry(RaceKey key, std::uint32_t place, std::uint32_t runner, std::uint32_t horse,
                     std::uint32_t jockey, std::uint32_t reference);
// The prize of the place (0-4) in units of 10,000 yen, with the class money, grades and the
// sire's figures it brings.
std::uint32_t bookPlacePrize(RaceId race, std::uint32_t horse, std::uint32_t place);
// The class earnings a home horse gains for a place with that prize (10,000 yen): a win a
// twentieth of the prize, 40 at least below 1200; second place in a graded race a twentieth,
// 16 or a tenth below 480; nothing else.
std::uint32_t classEarningsOfPlace(std::uint32_t prize, std::uint32_t place, bool graded);
void changeJockeyAfterRace(std::uint32_t horse, std::uint32_t rider, RaceId race, std::uint32_t place);
std::uint32_t shouldDropRegularJockey(std::uint32_t horse, std::uint32_t regular);
std::uint32_t jockeyStyleMarkForHorse(std::uint32_t jockey, std::uint32_t horse);
// previous: the horse's latest result before the race just booked for it (the link of its entry).
void applyAfterRaceCondition(std::uint32_t horse, RaceId race, RaceKey previous);
std::uint32_t ranLastWeekToo(std::uint32_t horse);
// ranLastWeekToo for a horse whose latest result was just booked over the previous one, without
// looking its place up in that race to find the link.
std::uint32_t ranWeekBeforeBooked(std::uint32_t horse, RaceKey previous);
// group: where the runner ran (runningPositionClass).
void bookJockeyResult(std::uint32_t jockey, std::uint32_t horse, RaceId race, std::uint32_t group, std::uint32_t place,
                      std::uint32_t prize);
void bookTrainerResult(std::uint32_t trainer, std::uint32_t horse, RaceId race, std::uint32_t place,
                       std::uint32_t prize);
void bookBreederResult(std::uint32_t breeder, std::uint32_t prize);
void bookOwnerResult(std::uint32_t owner, RaceId race, std::uint32_t place, std::uint32_t prize,
                     std::uint32_t overseas);
// The chronicle of the race and the player's title when his winner completes a series.
void bookSeriesTitles();

}  // namespace qv
