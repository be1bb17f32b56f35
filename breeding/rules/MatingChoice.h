// The rules behind the player's own choice of a sire: the farm manager's judgement of a pair
// (a score from the two lines, the nicks, the would-be foal's inbreeding, the variety of its
// great-grandparents and the parents' abilities), the texts he chooses from it, the checks
// before a stallion may be taken, the booking with its fee and farm ratings, his remark on a
// mare and his recommendation, and the foreign farm that invites the player to mate abroad.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"

namespace qv {

struct MatingEvaluation {
    std::int32_t score = 0;
    std::int32_t speedBonus = 0;
    std::int32_t staminaBonus = 0;
    std::int32_t potentialScore = 0;
    std::int32_t healthScore = 0;
    std::int32_t traitScore = 0;
};

MatingEvaluation evaluateMating(std::uint32_t mare, std::uint32_t sire);

// The two texts of the farm manager's advice on the pair: the judgement and the word on speed
// and stamina.
struct MatingAdviceTexts {
    MessageNumber judgement = kNoMessage;
    MessageNumber aptitude = kNoMessage;
};
MatingAdviceTexts matingAdviceTexts(std::uint32_t mare, std::uint32_t sire);

// Mode of the choice: abroad on a trip, or at home over the Japanese stallions.
inline constexpr std::uint32_t kMatingTrip = 0;
inline constexpr std::uint32_t kMatingAtHome = 1;

// The farm manager's refusal of a stallion for the mare before his advice (a full book at
// home, too little money, too close inbreeding), or kNoMessage when the pair may be judged.
MessageNumber sireChoiceRefusal(std::uint32_t mode, std::uint32_t sire, std::uint32_t mare);

// Books the pair: the mare's state and mate, the stallion's booking, the fee (none for the
// player's own stallions) and the farms' ratings: at home the stallion's farm gains and the
// farms of the player's region may lose; abroad the visited farm loses.
void recordChosenMating(std::uint32_t mode, std::uint32_t visitedFarm, std::uint32_t mare, std::uint32_t sire);

// The farm manager's remark on a mare before her sire is chosen.
MessageNumber mareRemark(std::uint32_t mare);

// The stallion the farm manager recommends at home (the Japanese stallions, most expensive
// first) with its message, or 360 and the message that none was found.
struct SireRecommendation {
    std::uint32_t sire = 360;
    MessageNumber message = kNoMessage;
};
SireRecommendation recommendSire();
// The stallions at Japanese farms, most expensive first; in id order among equal fees.
std::uint32_t sortJapanSiresByFee(std::uint16_t* out, std::uint32_t capacity);

// The foreign farm that invites the player to mate his mares abroad, or 50: only a famous,
// rich player with five open mares and a farm above the smallest is invited, by one of the
// three best-rated foreign farms (any when none is rated) that has a stallion.
std::uint32_t chooseTripFarm();

}  // namespace qv
