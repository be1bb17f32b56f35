// Stand-in until the week's topic horses are kept (listed in docs/stand-ins.md): the
// secretary has no topic horse to remark on, so she says nothing.
#include "game/Services.h"

namespace qv {

void secretaryTopicRemark() {}

}  // namespace qv
