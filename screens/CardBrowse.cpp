/*
 * Walks a caller's list of ids with information cards. Each pass picks the card window for the
 * current id, opens or refreshes it, runs it modally and turns the result code into a step, a stop
 * or another pass on the same id. Two flag helpers decide which card buttons the first weeks of a
 * game hold back.
 */
#include "screens/CardBrowse.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/TextCanvas.h"
#include "screens/world/WeekRules.h"
#include "ui/MessageWindow.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"

namespace qv {

namespace {

int runOnMainWindow() { return runModal(mainWindowHandle()); }

bool isTakeCode(const CardKind& kind, int code) {
    return std::find(kind.takeCodes.begin(), kind.takeCodes.end(), code) != kind.takeCodes.end();
}

}  // namespace

std::uint32_t activeHorseCardFlags(std::uint32_t flags) { return isWithinFirstWeeks(3) ? flags & ~0x13F00u : flags; }

bool horseCardShowsWatchButton(std::uint32_t flags) { return (flags & 0x40u) != 0 && isPastFirstTwoWeeks(); }

int browseCards(const CardBrowse& browse, std::uint32_t count, std::uint32_t& index, const std::uint16_t* ids,
                std::uint32_t flags, CardIdCallback onShow, CardIdCallback onButton12) {
    if (index >= count || ids == nullptr) return kCardClose;
    const CardKind& kind = *browse.kind;
    if (count == 1) flags &= ~kind.previousNextBits;
    const CardRunner run = browse.run != nullptr ? browse.run : runOnMainWindow;

    int result = kCardClose;
    std::uint32_t at = index;
    InfoCard* shown = nullptr;
    // Tested before each opening: an invalid first id returns 14, while a step onto an invalid id
    // returns that step's own code, 0 or 1.
    while (kind.isValidId(ids[at])) {
        const std::uint32_t id = ids[at];
        InfoCard& card = browse.card(browse.context, id);
        if (shown != nullptr && shown != &card && shown->isCardOpen()) {
            // One card gives way to the other within one drawing bracket: the player never
            // sees the screen between them.
            beginDraw(MainCanvas);
            shown->closeCard();
            card.openCard(id, flags, browse.pageMode);
            endDraw(MainCanvas);
        } else {
            card.openCard(id, flags, browse.pageMode);
        }
        shown = &card;
        if (onShow != nullptr) onShow(id);
        result = run();
        if (result == kCardPrevious) {
            // Adding count first keeps the unsigned value from wrapping: with 5 ids, position 0
            // gives (0 + 5 - 1) % 5 = 4.
            at = (at + count - 1) % count;
            continue;
        }
        if (result == kCardNext) {
            at = (at + 1) % count;
            continue;
        }
        if (result == kCardAskManager && kind.managerMessage != kNoMessage) {
            kind.setMessageSlot(id);
            showMessageOnce(breederFaceId(kPlayerFarm), messageText(kind.managerMessage).c_str(), mainWindowHandle());
        }
        if (isTakeCode(kind, result) || (result == kCardAskManager && kind.managerMessage != kNoMessage)) {
            index = at;
            break;
        }
        // Codes not handled above, 14 included unless takeCodes lists it, go round again and
        // refresh the same id.
        if (result == kCardExtra && kind.handlesExtra && onButton12 != nullptr) onButton12(id);
    }
    if (shown != nullptr && shown->isCardOpen()) shown->closeCard();
    return result;
}

}  // namespace qv
