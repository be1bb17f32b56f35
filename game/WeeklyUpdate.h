// The weekly world update: once a week, on the first pass of the weekday's home screen (and
// not again after a save of that week was loaded), the racing world moves on by one week.
#pragma once

#include <cstdint>

namespace qv {

// In this order: the player's weekly flag cleared, the track conditions, the horses' weekly
// changes, event (12, 13), the returns from rest, the ailments, the computer horses'
// campaigns and invitations, the player's horses sent to pasture, then event row 1, the
// jockey allocation and event row 2.
void runWeeklyUpdate();

// The weather and going of the week's three days for every track condition group; every
// draw from the game's generator in a fixed order.
void updateTrackConditions();

// The steps of the track conditions, in the order updateTrackConditions runs them.
void drawGroupWeather();
void drawPrecipitationStrength();
void drawWeekdayGoing();
void carryGoingOverRaceDays();

}  // namespace qv
