// What the other subsystems and the executables call of the game flow.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace qv {

class MessageWindow;

// Hands gameMain and shutdownGame to the process entry and installs the game's hooks (the
// printer's waits, the message window's commands); the executables call it first.
void registerGame();

// The system menu of the weekday's home screen: options, save, the staff roll (once the
// ending has been seen) and stopping the game. -1 when the player cancels the menu; otherwise
// the result of the action that ended it (1 after 中断 stopped the game, which is then over).
int systemMenu();

// The weekly world update, in this order: the player's weekly flag cleared, the track
// conditions, the horses' weekly changes, event (12, 13), the returns from rest, the ailments,
// the computer horses' campaigns and invitations, the player's horses sent to pasture, then
// event row 1, the jockey allocation and event row 2.
void runWeeklyUpdate();

// The crown-name questions again for the player's new club, in the given dialogue window; the
// player's own crown names stay as they are.
void reaskCrownNames(MessageWindow& window);

// The secretary's word on one of the week's topic horses, now and then, once a week.
void secretaryTopicRemark();

// The secretary's greeting at the start of a race week (the option of the weekly greetings
// decides whether it shows); flag 0 adds the line for a week without runners.
void showSeasonGreeting(std::uint32_t flag);

// The main window's colour table of the start-up again, after a scene that set its own.
void setStandardPalette();
// The game's colour table of the start-up on another top-level window (the ticket window).
void setStandardPaletteOf(plat::WindowHandle window);

// --- The worlds the versus mode reads horses from ----------------------------------------------
// The world of the master files, as a new game starts it.
void resetWorld();
// 1 when save slot 0-4 holds a sound save.
int slotExists(std::uint32_t slot);
// Loads the slot's game into memory; 1 when it was loaded.
int loadSlot(std::uint32_t slot);
// The slot list of loading: the chosen slot 0-4, or 5 when it was cancelled.
std::uint32_t chooseLoadSlot();

}  // namespace qv
