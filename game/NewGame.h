// A new game: the world reset from the master files, then the player's profile.
#pragma once

#include <cstdint>

#include "world/RecordTable.h"

namespace qv {

// Resets the world, runs the profile dialogue and returns 1.
int startNewGame();

// Rebuilds the racing world of the first day from the master files and puts every table a
// save file holds back to its new-game state (versus mode calls it alone). A file it reads
// (a master file, JPRECORD.QVL, Result.QVL, RC3AGEHR.QVL) that cannot be opened, or is of any
// other size than its block, ends the game with the fatal file message: a new game never runs
// on the tables of the game given up.
void resetWorld();

// BHORSE, HORSE, AHORSE, OHORSE, PHORSE, SIRE, MARE, PONY, ANCESTOR and BLDATA (.QVL), each
// whole into its block through its table's loader; the blood lines' earnings are cleared once
// BLDATA.QVL was read.
void loadMasterHorseFiles();
// JCDATA, EJCDATA, OWDATA, TRDATA, BRDATA and FRDATA (.QVL).
void loadMasterPeopleFiles();

// A data file as the start-up looks at it before the title: its exact size (0 for a file whose
// loader checks its size) and the check of its records (nullptr for none).
struct DataFileCheck {
    const char* name;
    std::uint32_t size;
    TableImageCheck check;
};
// Ends the game with the fatal file message when the file is missing, unreadable, empty, of
// another size, all zeros (the image of a block never written) or its records fail the check;
// standard error tells which.
void checkDataFile(const DataFileCheck& data);

// The start-up's look at every file a new game reads (the master files above, JPRECORD.QVL,
// Result.QVL and RC3AGEHR.QVL), so that a new game never meets one it cannot use; each by
// checkDataFile. The blocks are not touched.
void checkMasterFiles();

}  // namespace qv
