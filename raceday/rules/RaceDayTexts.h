// Short texts of the race days: the six-column abbreviation of a race for the horse cards'
// history, a horse's epithet for the tipsters' comments, the winner's time of the day's
// results and the trainer's advice on the running style.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"

namespace qv {

// Copies at most limit bytes of text into out (limit + 1 bytes), never ending on the first
// byte of a double-byte character.
void copyWholeCharacters(char* out, const char* text, std::size_t limit);

// The race's short name centred in 6 columns; one static buffer, overwritten by the next call.
const char* raceAbbreviation(RaceId race);

// The epithet of a horse ("ＧⅠ４勝の", "ダービー馬", "...の勝ち馬"), the empty text for a horse
// without a G1 win or outside the main and abroad tables.
void horseEpithet(std::uint32_t horse, char* buffer, std::size_t capacity);

// "m.ss.t" of a time in tenths of a second.
void formatRaceTime(std::uint32_t tenths, char* buffer, std::size_t capacity);

// The trainer's word on the running style of a runner: the message and the style he proposes
// (kNoStyleProposal when he proposes none).
inline constexpr std::uint32_t kNoStyleProposal = 0xFF;
struct StyleAdvice {
    MessageNumber message;
    std::uint32_t proposal;
};
// otherFrontRunners: the other runners whose horses run from the front; earlySpeed and
// finishKick 0-7, temperament 0 best to 3 worst; debutant: no race yet.
StyleAdvice trainerStyleAdvice(std::uint32_t otherFrontRunners, std::uint32_t earlySpeed, std::uint32_t finishKick,
                               std::uint32_t temperament, bool debutant);

}  // namespace qv
