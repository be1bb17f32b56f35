// What the talks after a win, and the jockeys' comments after a defeat, ask of the winner, its
// jockey and its trainer: firsts (the horse's, the jockey's), milestones, the same jockey
// through a series, whether the jockey should become the horse's regular one, and the race's
// own lines at home and abroad. All read the records from before the race is booked.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"

namespace qv {

bool hasNeverWon(std::uint32_t horse);
bool isFirstWinWithHomeJockey(std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer);
bool isFirstG1ForHorse(RaceId race, std::uint32_t horse);
bool isFirstGradedForHorse(RaceId race, std::uint32_t horse);
bool isJockeysFirstWin(std::uint32_t jockey);
bool isJockeysFirstG1(RaceId race, std::uint32_t jockey);
// (wins + 1) / 100 when a main jockey's career wins end in 99, else 0.
std::uint32_t jockeyWinMilestone(std::uint32_t jockey);
bool sameJockeyTripleCrown(RaceId race, std::uint32_t jockey);
bool sameJockeyFilliesCrown(RaceId race, std::uint32_t jockey);
// The run of wins counting today's: the streak and the starts, both with today's win.
void runOfWinsWithToday(std::uint32_t horse, std::uint32_t* streak, std::uint32_t* starts);
bool rodeLastTwoRaces(std::uint32_t horse, std::uint32_t jockey);
bool isHomeJockeyChoice(std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer);
bool suitsBetterThanRegular(RaceId race, std::uint32_t horse, std::uint32_t jockey);

// 0 the race is longer than the horse's distance range, 1 within it, 2 shorter.
std::uint32_t raceDistanceFit(RaceId race, std::uint32_t horse);

// The index of the race's own win talk at home, 0-27; 28 for none.
inline constexpr std::uint32_t kNoRaceTalk = 28;
std::uint32_t raceTalkIndex(RaceId race);
MessageNumber jockeyRaceTalkMessage(std::uint32_t index);
MessageNumber trainerRaceTalkMessage(std::uint32_t index);

// The index of the race's own talk abroad and at local tracks, 0-21; 22 for none.
inline constexpr std::uint32_t kNoAbroadRaceTalk = 22;
std::uint32_t abroadRaceIndex(RaceId race);
// The jockey's (trainer's) line of the index for the horse, with the 4-year-old's override.
MessageNumber abroadJockeyRaceMessage(std::uint32_t index, std::uint32_t horse);
MessageNumber abroadTrainerRaceMessage(std::uint32_t index, std::uint32_t horse);

// A winning time abroad that beats the home record time of the distance.
bool isJapanRecordAbroad();

}  // namespace qv
