// The weight each runner carries, in whole kilograms, by the race's weight rule: 馬齢 (age
// weights by age, month and sex), 定量 (the race's base weight with allowances), 別定 (age
// weights below open class, else set weights plus an increment by earnings or graded wins) and
// ハンデ (each horse's rating against the mean rating of the whole field).
//
// Ages are the game's own (３歳 in the first racing year), months those of the game date (0 =
// January), areas RaceArea 0-5 (2 the local meetings). All arithmetic is unsigned with integer
// division.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

// The weight of a horse in this week's race of the slot; with horses null a handicap is rated
// against this week's entrants, else against the field given.
std::uint32_t weightCarried(std::uint32_t slot, RaceId race, std::uint32_t horse, const std::uint16_t* horses,
                            std::uint32_t count);
// The weights of a whole field into outWeights[0 … count − 1]; area is the race's RaceArea.
void fieldWeights(RaceId race, std::uint32_t area, const std::uint16_t* horses, std::uint32_t* outWeights,
                  std::uint32_t count);
// Rules 0-2 (別定, 定量, 馬齢); 0 for any other rule.
std::uint32_t weightByRule(RaceId race, std::uint32_t area, std::uint32_t horse);
// 56, 55 at age 4, 57 at age 5, 2 less for sex 1: races outside the programme.
std::uint32_t ageWeightBase(std::uint32_t age, std::uint32_t sex);

// 馬齢: at least 53.
std::uint32_t ageWeight(std::uint32_t horse, std::uint32_t area);
// 定量: 48-79.
std::uint32_t fixedWeight(RaceId race, std::uint32_t area, std::uint32_t horse);
// 別定: 48-79.
std::uint32_t specialWeight(RaceId race, std::uint32_t area, std::uint32_t horse);
// The set weight plus the increment of the race's weight detail (a public horse gets none),
// not yet held to 48-79.
std::uint32_t gradedSpecialWeight(RaceId race, std::uint32_t area, std::uint32_t horse);
// The kilograms weight detail 1-14 adds for class earnings E (10,000 yen), the best graded win
// at ages other than 3 (0-3) and the age; 0 for details 0 and 15.
std::uint32_t weightIncrement(std::uint32_t detail, std::uint32_t earnings, std::uint32_t bestGrade, std::uint32_t age);

// ハンデ: the horse's rating for the race (its class earnings, its last two results and its
// ability).
std::uint32_t handicapRating(RaceId race, std::uint32_t horse);
// The weight of a rating against the sum of the field's ratings over count runners. Not held
// to 48-79: only the allowances stop at 48.
std::uint32_t handicapWeight(std::uint32_t horse, RaceId race, std::uint32_t sum, std::uint32_t rating,
                             std::uint32_t count);
// Against this week's entrants of the slot (the horse need not be one of them).
std::uint32_t handicapFromEntries(std::uint32_t slot, RaceId race, std::uint32_t horse);
std::uint32_t handicapForField(RaceId race, std::uint32_t horse, const std::uint16_t* horses, std::uint32_t count);
// Every runner's weight; a position without a valid horse gets 0.
void handicapWeightsOfField(RaceId race, const std::uint16_t* horses, std::uint32_t* outWeights, std::uint32_t count);

}  // namespace qv
