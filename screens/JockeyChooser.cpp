// Stand-in until the information screens land (listed in docs/stand-ins.md): no list is shown;
// a box tells the player the choice is not there yet, and the answer is that of a cancelled
// list (240). The back end's log notes the call.
#include "screens/Services.h"

#include <string>

#include "engine/Application.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "ui/MessageBox.h"

namespace qv {

using namespace plat::literals;

std::uint32_t chooseJockey(const std::uint16_t* jockeys, std::uint32_t, std::uint32_t flags, std::uint32_t,
                           FinderFilter, int, std::uint32_t, const char*) {
    std::uint32_t count = 0;
    while (jockeys != nullptr && count < 240 && jockeys[count] < 240) ++count;
    if (plat::hasBackend()) {
        plat::backend().log("stand-in chooseJockey " + std::to_string(count) + " flags " + std::to_string(flags));
    }
    showMessage("騎手の一覧：この機能はまだ遊べません。"_sj.c_str(), mainWindowHandle());
    return 240;
}

}  // namespace qv
