// The new year's marks on the pedigree records: the steps that keep a broodmare, a stallion or
// a new horse mark its ancestor tree, and the sweep then frees every record nobody marked.
// The marks are the first area of the new year's work areas (game/world/NewYearWorkAreas.h).
#pragma once

#include <cstdint>

namespace qv {

// Every mark cleared (25600 bits).
void clearAncestorMarks();
// Marks a valid record; the none index 25600 and other invalid indexes are ignored.
void markAncestor(std::uint32_t ancestor);
bool isAncestorMarked(std::uint32_t ancestor);
// The record, its sire and dam and their parents up to the great-grandparents (15 records at
// most); missing links are skipped.
void markAncestorTree(std::uint32_t ancestor);

// The sweep at the end of the year's renewal of records: every record nobody marked is freed,
// a kept record's links to freed records become unknown, and every kept named record flags
// its user names as in use, so that no name it holds is released.
void sweepAncestors();

}  // namespace qv
