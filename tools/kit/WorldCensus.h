// A census of the world held in the game's tables, as a racing fan would read it: the
// populations by age, sex and region, classes and earnings, abilities by age, the leading
// horses, stallions and broodmares with their fees and values, the blood lines' shares, the
// depth of the pedigrees, and the people. UTF-8 text.
#pragma once

#include <string>

namespace kit {

// The races are named from the calendar's tables loaded in the game's blocks.
std::string worldCensus();

// The kit's census command: reads the world files of the program folder through the game's
// loaders (with the name dictionaries there) and prints the census; false when a file is
// missing or refused.
bool printWorldCensus(const std::string& programFolder);

}  // namespace kit
