// The browse protocol of the information cards: the caller hands over a list of ids, a start
// index and button flags; the player pages through the list with the previous and next
// buttons, and the card ends with a CardResult telling the caller which button closed it, and
// the index of the id shown then.
#pragma once

#include <array>
#include <cstdint>

#include "engine/NumberedId.h"

namespace qv {

// The codes that end a card's modal loop. 3 to 8, 10, 11 and 13 belong to each card.
enum CardResult : int {
    kCardPrevious = 0,  // show the previous id (cyclic)
    kCardNext = 1,      // show the next id (cyclic)
    kCardDone = 2,      // the card's main action was carried out
    kCardAskManager = 9,
    kCardExtra = 12,  // the caller's onButton12, then the card again
    kCardClose = 14,
};

using CardIdCallback = void (*)(std::uint32_t id);

// What the loop needs of a card window.
class InfoCard {
public:
    virtual ~InfoCard() = default;
    // Opens the card for the id, or refreshes it when it is open already. pageMode 2 keeps the
    // page shown last on the two-page cards.
    virtual void openCard(std::uint32_t id, std::uint32_t flags, std::uint32_t pageMode) = 0;
    virtual void closeCard() = 0;
    virtual bool isCardOpen() const = 0;
};

// One kind of card: its ids, its previous and next bits, the codes that end the browse, and
// for 9 the message the farm manager says with the id in the kind's slot 0.
struct CardKind {
    bool (*isValidId)(std::uint32_t id);
    std::uint32_t previousNextBits;
    std::array<int, 4> takeCodes;  // -1 past the last
    MessageNumber managerMessage;  // kNoMessage: code 9 is not the kind's
    void (*setMessageSlot)(std::uint32_t id);
    bool handlesExtra;  // code 12 calls onButton12
};

// Which card shows an id; the horses' picks one of two classes by the id.
using CardChooser = InfoCard& (*)(void* context, std::uint32_t id);
// Runs the open card modally and returns its result (runModal on the main window).
using CardRunner = int (*)();

struct CardBrowse {
    const CardKind* kind = nullptr;
    CardChooser card = nullptr;
    void* context = nullptr;
    std::uint32_t pageMode = 0;
    CardRunner run = nullptr;  // null: runModal on the main window
};

// The browse loop: 14 at once for an index at or past the count; otherwise the ids from the
// index until a take code (index written back, card closed) or an invalid id (index kept).
// Previous and next wrap around; a list of one id hides their buttons. When the card of the
// next id is another window than the one shown, the swap is drawn in one screen copy.
int browseCards(const CardBrowse& browse, std::uint32_t count, std::uint32_t& index, const std::uint16_t* ids,
                std::uint32_t flags, CardIdCallback onShow, CardIdCallback onButton12);

// The active horse card's flags as it applies them: in the first three weeks of a game its
// stable buttons (0x13F00: the talks, the jockey, the note, the calendar and the training)
// are hidden whatever the caller asks.
std::uint32_t activeHorseCardFlags(std::uint32_t flags);
// The watch-list button of the horse cards (flag 0x40) shows once the week-2 rule holds.
bool horseCardShowsWatchButton(std::uint32_t flags);

}  // namespace qv
