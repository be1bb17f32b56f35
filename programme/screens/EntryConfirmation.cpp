// Stand-in until the entry confirmation lands (listed in docs/stand-ins.md): no window is
// shown; a box tells the player the confirmation is not there yet, and every entry stands as
// the allocation made it (no horse withdrawn, no fee paid). The back end's log notes the call.
#include "programme/screens/EntryConfirmation.h"

#include <string>

#include "engine/Application.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "ui/MessageBox.h"

namespace qv {

using namespace plat::literals;

void showEntryConfirmation(std::uint32_t count, const std::uint16_t*, const std::uint16_t*, const std::uint16_t*,
                           std::uint16_t*, std::uint16_t*, const std::uint16_t*) {
    if (count == 0) return;
    if (plat::hasBackend()) plat::backend().log("stand-in showEntryConfirmation " + std::to_string(count));
    showMessage("出走確認：この機能はまだ遊べません。\n今週の出走馬はそのまま出走します。"_sj.c_str(), mainWindowHandle());
}

}  // namespace qv
