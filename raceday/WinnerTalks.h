// The talks after the player's horse won: at home the jockey and the trainer speak about the
// win and the trainer may offer the jockey the ride for good; abroad and at a local track the
// secretary, the jockey and the trainer. The winner scene calls them in its order with the
// message slots set (horse 0 the winner, jockey 0 its jockey, trainer 0 its trainer, race 0
// the race) and the window open under the right face.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

std::uint32_t sayWinnerJockeyTalk(RaceId race, std::uint32_t horse, std::uint32_t jockey);
void sayWinnerJockeyRaceTalk(RaceId race, std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer,
                             std::uint32_t runner);
void sayWinCountTalk(std::uint32_t horse);
void sayWinnerTrainerTalk(RaceId race, std::uint32_t horse, std::uint32_t jockey);
void offerJockeyChange(RaceId race, std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer);

void sayAbroadWinSecretaryTalk(RaceId race);
std::uint32_t sayAbroadWinJockeyRaceTalk(RaceId race, std::uint32_t horse);
void sayAbroadWinJockeyTalk(RaceId race, RaceKey key, std::uint32_t horse, std::uint32_t abroad);
std::uint32_t sayAbroadWinTrainerRaceTalk(RaceId race, std::uint32_t horse);
void sayAbroadWinTrainerTalk(RaceId race, RaceKey key, std::uint32_t horse, std::uint32_t abroad);

// The single events a win can start.
void runWinnerEvents();

}  // namespace qv
