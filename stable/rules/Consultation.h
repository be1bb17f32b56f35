// What the trainer decides when the player consults him about one of his horses: the condition
// plan towards the next race, the regular jockey's candidates and the race gear.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"

namespace qv {

// The refusal of the condition talk (ConditionTalkNoNextRace to ConditionTalkNotYetUp), or kNoMessage when the trainer
// talks it over.
MessageNumber conditionTalkRefusal(std::uint32_t horse);

// The trainer's proposal: its message (ConditionPlanTiredGoodBeforeG1 to ConditionPlanFreshPoor), the multiplier of the
// weeks and the plan it stores when the player agrees (0-7).
struct ConditionProposal {
    MessageNumber message;
    std::uint32_t multiplier;
    std::uint32_t plan;
};
ConditionProposal proposeConditionPlan(std::uint32_t condition, std::uint32_t fatigue, std::uint32_t weeks,
                                       bool g1);
// The plan of manual item 0-3 ("一気に", "普通に", "徐々に", "維持する") from the condition.
std::uint32_t manualConditionPlan(std::uint32_t condition, std::uint32_t weeks, std::uint32_t item);

// The main jockeys, not retired, who rode the horse in its career, newest first, each once;
// ended by 240. Returns the count. A result that no longer holds the horse ends the walk.
std::uint32_t careerJockeyList(std::uint32_t horse, std::uint16_t* out);

// Race gear: the working values of the dialog's five categories (0 gear 4, 1 gear 5 as 0 or
// 9, 2 gear 1, 3 gear 2, 4 gear 3).
inline constexpr std::uint32_t kGearCategories = 5;

// A placed picture of the horse's portrait with its gear.
struct GearPicture {
    PictureId picture;
    std::int32_t x;
    std::int32_t y;
    std::uint32_t mode;  // 0 copy, 4 transparent
};
// The pictures in drawing order; returns their count (at most 6).
std::uint32_t gearPortraitPictures(std::uint32_t coatGroup, const std::uint32_t* values, GearPicture* out);

// Experience calms a horse of grit 3 or more: max(T - max(G - 2, 0) x N / 20, 0).
std::uint32_t effectiveTemperament(std::uint32_t temperament, std::uint32_t grit, std::uint32_t results);

// The trainer's advice on a category: the first message and, when the gear is not chosen,
// the second after a click (kNoMessage none).
struct GearAdvice {
    MessageNumber first;
    MessageNumber second;
};
GearAdvice raceGearAdvice(std::uint32_t category, std::uint32_t value, std::uint32_t temperament, std::uint32_t grit,
                          std::uint32_t travel, std::uint32_t results);

}  // namespace qv
