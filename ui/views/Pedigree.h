// The pedigree chart: three or four generations of ancestors' names in columns 152 pixels
// apart, parents on the left, each pair of parents centred on its child's row. An ancestor
// that appears more than once (inbreeding) is written in red at every place it appears.
#pragma once

#include <cstdint>

#include "engine/TextCanvas.h"
#include "world/Ancestors.h"

namespace qv {

// n = 3 or 4 generations (any other n draws nothing). With the blood-line flag each name is
// the ancestor's blood line followed by "系".
void drawPedigree(TextCanvas& canvas, const PedigreeTable& table, int generations, int bloodLineFlag);
// The chart of the foal of a sire and a dam (ancestor indexes); nothing when either is invalid.
void drawPedigreeOf(TextCanvas& canvas, std::uint32_t sireAncestor, std::uint32_t damAncestor, int generations,
                    int bloodLineFlag);

}  // namespace qv
