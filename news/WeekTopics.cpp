// The weekly newspaper is not there yet (listed in docs/stand-ins.md): its button says so.
// The week's topics themselves are chosen by the schedule and shown by the home screen's
// ticker.
#include "game/world/GameState.h"
#include "news/Services.h"
#include "ui/MessageBox.h"

namespace qv {

void newspaperCommand(TopicRecord& record) {
    (void)record;
    showNotYetPlayable("newspaperCommand");
}

std::int32_t grandPrixMessage(std::uint32_t i) { return static_cast<std::int32_t>(grandPrixCardValue(i)); }

}  // namespace qv
