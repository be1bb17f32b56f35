// The grand prix frozen at the year end, before the new year renews the world: the six
// message numbers of its card and, per runner, the name, age, sex and foreign-bred mark, with
// the winner's owner. The first newspaper and the ticker of the new year read them.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"

namespace qv {

// Once a year, in the year-end step before the award ceremony.
void recordGrandPrixResult();

MessageNumber chooseGrandPrixLead();
// Lines 1-5 into the card (message 0, the lead, is already stored).
void chooseGrandPrixLines();
MessageNumber chooseGrandPrixCareerLine();
MessageNumber chooseGrandPrixFutureLine();

}  // namespace qv
