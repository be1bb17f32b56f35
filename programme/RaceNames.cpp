// Stand-in until the race names land (RCNAME.QVL): every name is the empty text.
#include "programme/RaceNames.h"

namespace qv {

const char* raceLongName(std::uint32_t) { return ""; }

}  // namespace qv

namespace qv {

const char* raceName(std::uint32_t) { return ""; }

}  // namespace qv
