// The home screen's newspaper button: the grand prix card in the first week of the year, the
// weekly newspaper in every other week.
#include "engine/Application.h"
#include "game/world/GameState.h"
#include "news/GrandPrixCard.h"
#include "news/NewspaperWindow.h"
#include "news/Services.h"

namespace qv {

void newspaperCommand(TopicRecord& record) {
    if (currentMonth() == 0 && currentWeek() == 0) {
        showGrandPrixCard();
        return;
    }
    NewspaperWindow paper;
    paper.openNewspaper(record);
    runModal(mainWindowHandle());
    paper.hide();
}

MessageNumber grandPrixMessage(std::uint32_t i) { return grandPrixCardValue(i); }

}  // namespace qv
