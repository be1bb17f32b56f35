// The chronicle of the player's career: a ring of the last 800 events (ChronologicalDataMem,
// saved with the game), each a short text with the game year and month in which it happened.
//
// Layout: next index (16 bits), count (16 bits), then 800 entries of 80 bytes: a date word
// (bits 6-15 year 0-998, bits 2-5 month 0-11, bit 1 written) and a zero-terminated text of at
// most 76 bytes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kChronicleCapacity = 800;
inline constexpr std::uint32_t kChronicleEntrySize = 80;
inline constexpr std::uint32_t kChronicleTextBytes = 76;  // before the terminating zero

// A new game: the whole chronicle (ChronologicalDataMem) zero.
void clearChronicle();

// Writes the entry at the next index and advances the ring (the oldest entry goes when the
// ring is full). A year of 999 or more is kept modulo 999, a month of 12 or more as 11. A text
// longer than 76 bytes is cut there by a zero written into the caller's buffer, even between
// the two bytes of a double-byte character.
void addChronicleEntry(std::uint32_t year, std::uint32_t month, char* text);
// The same at the game's current year and month.
void addChronicleEntry(char* text);

std::uint32_t chronicleNextIndex();
std::uint32_t chronicleCount();
// The index of the oldest entry; the others follow it round the ring.
std::uint32_t chronicleOldestIndex();
// An index of 800 or more reads the entry at the next index.
std::uint32_t chronicleEntryYear(std::uint32_t index);
std::uint32_t chronicleEntryMonth(std::uint32_t index);
const char* chronicleEntryText(std::uint32_t index);

// The texts of the recorders come from the message file, which the world does not read: the
// game installs its reader at start-up. Without it the recorders write nothing.
using ChronicleMessageSource = std::string (*)(MessageNumber message);
void setChronicleMessageSource(ChronicleMessageSource source);

// --- Recorders: each formats its message with the current year and month ------------------

// The entries of a finished race: the winner and the race's key (crowns, the player's firsts,
// wins abroad, streaks). Called after the race's results are booked.
void recordRaceInChronicle(std::uint32_t winner, RaceKey key);
// The player's win count reached a multiple of 1000.
void chroniclePlayerWinMilestone(std::uint32_t winCount);
// A payout of 100 times the stake or more on the race of the key (the multiple is odds / 10).
void chronicleBigPayout(RaceKey key, std::uint32_t multiple);
// The player's farm was enlarged to its largest size.
void chronicleFarmEnlarged();
// A horse was admitted to the memorial with an honour title.
void chronicleHonourTitle(std::uint32_t horse, const char* titleText);
// The year-end entries of the awards.
void chronicleHorseOfTheYear(std::uint32_t horse);
void chronicleLeadingSire(std::uint32_t sire);
void chronicleLeadingBreeder();
void chronicleLeadingOwner(std::uint32_t topHorse);
void chronicleClubLeadingOwner(std::uint32_t topHorse);
void chronicleJockey200Wins(std::uint32_t jockey, std::uint32_t wins);

}  // namespace qv
