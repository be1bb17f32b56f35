// The weekday-end processing of the player's stable and its planned races.
#pragma once

namespace qv {

// Runs after every weekday's home screen has closed, also in a resumed week; it ends by
// setting the horse of the week back to none and clearing the week's remark flags.
void weeklyStableStep();

}  // namespace qv
