// Saving and loading the game in the five save slots: the slot list with its rows, the save
// command of the system menu and the load command of the title menu. The files themselves are
// in game/SaveFile.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/SaveFile.h"

namespace qv {

// What saveCommand did.
enum SaveResult : int {
    kSaveCancelled = 0,  // the slot list was left without a slot
    kSaveDone = 1,
    kSaveFailed = 2,   // the player was told; the slot holds what it held before
    kSavePending = 3,  // the player was told: the save is made, its next use finishes it
};

// The row of the slot list: "n name secretary year month week" of the game in the slot,
// "n セーブされていません" when the slot holds no sound save, message 29056 (the slot is
// damaged) when its game fails the load's validity tests, or message 29057 when a save stopped
// midway cannot be settled because the saves' folder cannot be written. One static buffer.
// (When the folder cannot be read at all, the list shows message 29060 on every row.)
const char* drawSaveSlotRow(std::uint32_t slot);
// The bytes of part A that a row reads: the game state and the player's record after it.
inline constexpr std::size_t kSaveRowHeadBytes = kSaveHeadBytes;
// The row of a slot holding a save whose part A begins with head (after its header); any
// bytes give a row of bounded length. The buffer of drawSaveSlotRow.
const char* saveSlotRowText(std::uint32_t slot, const std::uint8_t* head);
// The slot list: the chosen slot 0-4, or a value above 4 when it was cancelled.
std::uint32_t chooseSaveSlot();

// The slot list, the question whether to save there, the save and its report; a folder that
// cannot be read is reported and nothing is written (kSaveFailed).
int saveCommand();

// The slot list of loading until a slot holding a save is confirmed: the slot 0-4, or 5
// when the list was cancelled. A slot chosen that holds nothing to load says why (nothing
// saved, or the saves' folder cannot be read or written) and the list comes back.
std::uint32_t chooseLoadSlot();
// The slot list of loading: 1 when a slot was chosen, confirmed and loaded, else 0. A slot
// that cannot be loaded is reported and leaves the running game as it was.
int loadCommand();

}  // namespace qv
