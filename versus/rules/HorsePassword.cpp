// Stand-in until versus mode lands (listed in docs/stand-ins.md): no password can be read yet,
// so every text is refused as one that does not decode.
#include "versus/rules/HorsePassword.h"

namespace qv {

int decodeHorsePassword(RunnerProfile*, const char*) { return 0; }

}  // namespace qv
