// Stand-in until the information screens land (listed in docs/stand-ins.md): the player is
// told that the designer cannot be used yet, the owner keeps the colours he has, and the back
// end's log notes the call.
#include "screens/Services.h"

#include <string>

#include "ui/MessageBox.h"

namespace qv {

void openColoursDesigner(int variant) {
    showNotYetPlayable(("openColoursDesigner " + std::to_string(variant)).c_str());
}

}  // namespace qv
