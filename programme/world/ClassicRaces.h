// The classic races (3AgeGradeMem, the image of RC3AGE.QVL): 25 foreign classics with their
// name, date, track, sex condition and prize class; and their winners of the last five seasons
// (3AgeWinHorseMem, RC3AGEHR.QVL, saved with the game), one row of five places per classic
// forming a ring over the year counter like the result history.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "programme/world/RaceTableFile.h"

namespace qv {

inline constexpr std::uint32_t kClassicRaceCount = 25;
inline constexpr std::uint32_t kClassicRecordSize = 6;
inline constexpr std::uint32_t kClassicWinnerRowSize = 10;

namespace classic_fields {
using NameId = Field16<0>;
using Month = Field32<2, 0x0000000F>;
using Week = Field32<2, 0x00000030>;
using TrackId = Field32<2, 0x00000FC0>;
using SexCondition = Field32<2, 0x00003000>;  // 0 open, 1 fillies
using PrizeClass = Field32<2, 0x01F80000>;
}  // namespace classic_fields

constexpr bool isValidClassicRace(std::uint32_t index) { return index < kClassicRaceCount; }

TableLoad loadClassicRaces();
TableLoad loadClassicWinners();
// The same over an open file (fuzzing).
TableLoad loadClassicRacesFrom(DataFile& file);
TableLoad loadClassicWinnersFrom(DataFile& file);
// A new game's winners: every place emptied, then RC3AGEHR.QVL read again, so that a second
// game of the same run does not inherit the first one's winners.
TableLoad resetClassicWinners();

// Record or row 0 for an index of 25 or more.
const std::uint8_t* classicRaceRecord(std::uint32_t index);
std::uint8_t* classicWinnerRow(std::uint32_t index);
std::uint32_t classicYearSlot(std::uint32_t yearsAgo);

std::uint32_t classicRaceNameId(std::uint32_t index);  // 0xFFFF for an invalid index
std::uint32_t classicRaceMonth(std::uint32_t index);
std::uint32_t classicRaceWeek(std::uint32_t index);
std::uint32_t classicRaceTrack(std::uint32_t index);
std::uint32_t classicRaceSexCondition(std::uint32_t index);
std::uint32_t classicRacePrize(std::uint32_t index);  // first prize, 10,000 yen
std::uint32_t classicWinner(std::uint32_t index, std::uint32_t yearsAgo);  // kNoHorse none
// The current season's winner; nothing for an invalid index.
void setClassicWinner(std::uint32_t index, std::uint32_t horse);
// Every place holding the horse becomes kNoHorse.
void forgetClassicWinner(std::uint32_t horse);

}  // namespace qv
