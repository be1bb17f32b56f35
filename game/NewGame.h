// A new game: the world reset from the master files, then the player's profile.
#pragma once

namespace qv {

// Resets the world, runs the profile dialogue and returns 1.
int startNewGame();

// Rebuilds the racing world of the first day from the master files and puts every table a
// save file holds back to its new-game state (versus mode calls it alone). A master file that
// cannot be opened ends its group: it and the later files of the group are not read and their
// blocks keep what they held. A master file of any other size than its block is damaged: the
// game ends with the fatal file message.
void resetWorld();

// BHORSE, HORSE, AHORSE, OHORSE, PHORSE, SIRE, MARE, PONY, ANCESTOR and BLDATA (.QVL), each
// whole into its block through its table's loader; the blood lines' earnings are cleared once
// BLDATA.QVL was read.
void loadMasterHorseFiles();
// JCDATA, EJCDATA, OWDATA, TRDATA, BRDATA and FRDATA (.QVL).
void loadMasterPeopleFiles();

// The start-up's look at every master file above, so that a new game never meets one it cannot
// use: one that is missing, unreadable, of another size than its block, all zeros or whose
// records fail its table's check ends the game with the fatal file message. The blocks are not
// touched.
void checkMasterFiles();

}  // namespace qv
