// The week's track conditions: the weather and going of the week's three days for every track
// condition group, drawn by the weekly update.
#pragma once

namespace qv {

// Every draw from the game's generator in a fixed order.
void updateTrackConditions();

// The steps of the track conditions, in the order updateTrackConditions runs them.
void drawGroupWeather();
void drawPrecipitationStrength();
void drawWeekdayGoing();
void carryGoingOverRaceDays();

}  // namespace qv
