// The new year of the racing world: retirements, honours, revaluations, new horses and people.
#pragma once

namespace qv {

// Runs at the year end after the award ceremony and before the year counter advances.
void runNewYear();

}  // namespace qv
