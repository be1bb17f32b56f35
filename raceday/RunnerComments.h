// The jockeys' comments on the player's beaten runners, remark group by remark group: each
// remark is said without a click and followed by the pause in which the horse's notes can be
// edited. showRunnerComments (AfterRaceScreens.h) runs the whole sequence.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

// The places (1 and on) of the player's runners behind the winner, at most 15.
std::uint32_t playersBeatenRunners(std::uint8_t* places);
std::uint32_t chooseRunnerToHear(const std::uint8_t* places, std::uint32_t count);
void showRunnerComment(std::uint32_t place);
void showAbroadRunnerComment(std::uint32_t place);

void sayPlaceIntro(std::uint32_t place);
std::uint32_t sayBlockedRemark(std::uint32_t runner);
void sayRunAnalysis(std::uint32_t horse, RaceId race, std::uint32_t runner, std::uint32_t place);
void sayPaddockRemark(std::uint32_t runner);
void sayResultRemark(std::uint32_t horse, RaceId race, std::uint32_t jockey, std::uint32_t place);
void sayJockeyChangeRemark(std::uint32_t horse, std::uint32_t jockey);
void sayAbroadRunAnalysis(std::uint32_t horse, RaceId race, std::uint32_t runner, std::uint32_t place,
                          std::uint32_t abroad);
void sayAbroadResultRemark(std::uint32_t horse, RaceId race, std::uint32_t jockey, std::uint32_t place);
void sayAbroadTrainerRemark(std::uint32_t horse, RaceId race, std::uint32_t runner, std::uint32_t place,
                            std::uint32_t abroad);

}  // namespace qv
