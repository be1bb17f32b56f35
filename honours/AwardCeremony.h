// The award ceremony: the backdrop, music 12, the secretary's words and one full-screen panel
// for each award or group of awards, then the ending finale or the secretary's word on the
// year, and the chronicle's entries of the player's successes.
#pragma once

#include <array>
#include <cstdint>

#include "engine/NumberedId.h"
#include "honours/AwardSelection.h"
#include "world/IdTests.h"

namespace qv {

class TextCanvas;

// The panels, each drawn on a canvas of 800 x 512 (the ceremony shows it and waits for a click).
void drawHorseAwardPanel(TextCanvas& canvas, std::uint32_t slotA, std::uint32_t horseA, std::uint32_t slotB,
                         std::uint32_t horseB);
void drawLeadingSirePanel(TextCanvas& canvas, std::uint32_t stallion);
void drawJockeyTitlesPanel(TextCanvas& canvas, const JockeyTitles& titles);
// kind 3 all three titles (騎手大賞), 4 the rookie award, 5 the special award.
void drawJockeyTitlePanel(TextCanvas& canvas, std::uint32_t jockey, std::uint32_t kind);
void drawTrainerTitlesPanel(TextCanvas& canvas, const TrainerTitles& titles);
// Returns the owner's best horse of the year (kNoHorse without a valid top owner).
std::uint32_t drawBreederOwnerPanel(TextCanvas& canvas, const std::array<std::uint16_t, 10>& breeders,
                                    const std::array<std::uint16_t, 10>& owners);
void drawEuropeAwardsPanel(TextCanvas& canvas, const std::array<std::uint16_t, 6>& awards);
void drawUsaAwardsPanel(TextCanvas& canvas, const std::array<std::uint16_t, 8>& awards);

// The lists of main wins of the people panels, over the graded races of the year.
void buildGradedRaceLists();
std::uint32_t jockeyTopWins(std::uint32_t jockey, std::uint32_t n, std::uint16_t* names, std::uint16_t* horses);
std::uint32_t connectionTopHorses(std::uint32_t kind, std::uint32_t person, std::uint32_t n, std::uint16_t* names,
                                  std::uint16_t* horses);

// The secretary's message on the year (0 when she says nothing) and its argument, the slot
// whose award she names (10 when none).
struct YearComment {
    MessageNumber message = kNoMessage;
    std::uint32_t argument = 0;
    std::uint32_t horse = kNoHorse;
    std::uint32_t slot = 10;
};
YearComment secretaryYearCommentFor(const std::array<std::uint16_t, 10>& owners,
                                    const std::array<std::uint16_t, kAwardSlotCount>& slots);

// The whole ceremony over chosen results (the selection and booking are done).
void runCeremony(const AwardResults& results);

}  // namespace qv
