// The card that opens a watched race: the race's name over the racecourse's picture, the
// track and race number above it and the conditions below, while the race music plays.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"

namespace qv {

class RaceViewer;

// The title-card logo of a race (a MAINWIN key), none when the race has none.
std::optional<MainWindowKey> raceLogoKey(RaceId race);
// The race music of the race set up.
std::int32_t chooseRaceMusic();
// White text outlined in near black on the scene's window, in the font selected.
void printOutlined(RaceViewer& canvas, int x, int y, const char* text);
// Draws the card and starts the music (the scene's window must be shown).
void drawRaceTitleCard();
// Waits until the music has ended and two seconds have passed, or a mouse button is down;
// then the music stops.
void waitRaceTitleCard();
// Both, for a caller that loads nothing meanwhile.
inline void showRaceTitleCard() {
    drawRaceTitleCard();
    waitRaceTitleCard();
}

}  // namespace qv
