// The Saturday trips to the away races: the question whether to travel to watch a runner of
// the player's, the field sheet before a watched race and the away race's backdrop.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

// 1 when the player travels to watch his runner in the area (3 米国, 4 欧州, 5 地方).
std::uint32_t askAwayRaceTrip(std::uint32_t area);
// The crown rows of the introduction: the row whose target is the race and whose two earlier
// races the horse won, else 3.
std::uint32_t awayCrownRow(RaceId race, std::uint32_t horse);
// Whether the horse won the race: the newest result of that race on its career chain is a win.
bool horseWonRace(std::uint32_t horse, RaceId race);
// The conditions and field of the race on a full screen, until the player's click.
void showRaceFieldSheet(RaceId race);
// The panel's top of a field of n runners.
int fieldSheetTop(std::uint32_t runners);
void drawAwayRacePicture(class TextCanvas& canvas, RaceId race);
void showAwayRaceBackdrop(RaceId race);
void closeAwayRaceScreens();
void noteAwayRacesRunning();

}  // namespace qv
