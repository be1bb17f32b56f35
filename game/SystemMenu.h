// The system menu of the weekday's home screen: options, save, the staff roll (once the
// ending has been seen) and stopping the game.
// The menu itself, systemMenu, is in game/Services.h.
#pragma once

#include <cstdint>

namespace qv {

int systemMenuSave();
int systemMenuStaffRoll();
// 1 when the game was stopped, 0 when it goes on (the menu shows again).
int systemMenuQuit();

// The ending has been seen (event done flag row 11, column 13): the menu offers the staff roll.
bool isEndingSeen();

// The menu's rows as they stand (3 or 4) and their texts.
std::uint32_t systemMenuRowCount();
const char* systemMenuRowText(std::uint32_t row);

}  // namespace qv
