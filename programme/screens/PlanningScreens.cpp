// Stand-ins until the race planning screens land (listed in docs/stand-ins.md): each says
// plainly that it is not there yet and notes its call in the back end's log.
#include "engine/Application.h"
#include "engine/Format.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/screens/Services.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

void notYetPlayable(const char* what, std::uint32_t value) {
    char line[64];
    formatString(line, "stand-in %s %u", what, value);
    if (plat::hasBackend()) plat::backend().log(line);
    showMessage("この機能はまだ遊べません。"_sj.c_str(), mainWindowHandle());
}

}  // namespace

void showRotation(std::uint32_t horse) { notYetPlayable("showRotation", horse); }

void showRaceCalendar(std::uint32_t horse) { notYetPlayable("showRaceCalendar", horse); }

}  // namespace qv
