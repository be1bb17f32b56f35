#include "game/PlayerProfile.h"

namespace qv {

void askPlayerProfile() {}

void reaskCrownNames(MessageWindow&) {}

}  // namespace qv
