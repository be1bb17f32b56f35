// The small information cards of people (jockeys, trainers, owners, farms) and the featured
// panel: popups the player can drag, with a row of picture buttons chosen by the opener's
// flags. A left click outside the card ends it at once with 14, a right click anywhere ends
// it with 14, a press on the card body drags it. A card that remembers its place opens again
// where the player left it (for as long as the program runs).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Geometry.h"
#include "engine/NumberedId.h"
#include "screens/CardBrowse.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "world/Finders.h"

namespace qv {

// What a card button does when pressed: end the card with a result, or register the shown
// id on the watch list.
inline constexpr int kCardButtonWatchList = -1;

struct CardButtonSpec {
    std::uint16_t id;
    int x, y;
    PictureId normal, pressed;
    std::uint32_t flag;
    int result;  // kCardButtonWatchList: the watch list
    // Whether its visibility is set again when the open card shows another id.
    bool followsEachOpening;
};

class MovableCardWindow : public PopupWindow, public InfoCard {
public:
    // place: the card's rectangle on the main screen, replaced after each drag when
    // remembered.
    MovableCardWindow(std::uint16_t windowId, Rect* place, bool remembersPlace, std::span<const CardButtonSpec> buttons,
                      std::uint32_t watchKind, std::uint32_t noneId);
    ~MovableCardWindow() override;

    void openCard(std::uint32_t shown, std::uint32_t requested, std::uint32_t pageMode) override;
    void closeCard() override;
    bool isCardOpen() const override { return isWindowOpen(); }

    int onLeftButton(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;
    void onEvent(EventRecord& event) override;

    std::uint32_t shownId() const { return id_; }
    std::uint32_t cardFlags() const { return flags_; }
    // The button of a control id while the card is open, else null.
    PushButton* cardButton(std::uint16_t controlId) const;

protected:
    // The flags a card applies to an opening (its early-game rules).
    virtual std::uint32_t effectiveFlags(std::uint32_t requested) const { return requested; }
    // Whether a button shows for the id and the flags; by default its flag bit.
    virtual bool isButtonShown(const CardButtonSpec& button) const { return (flags_ & button.flag) != 0; }
    // What the card works out once per id before it paints (the best horse, say).
    virtual void prepareCard() {}
    // The card's rectangle in its own coordinates.
    Rect wholeCard() const;
    // Text of the cards: draw mode 4, kNearBlack on 0.
    void useCardText();
    // A name in font 4.
    void printName(int x, int y, const char* text);
    // The best-earning horse with its best graded win in parentheses below it, or dashes.
    void printBestHorse(int x, int y, std::uint32_t horse);

    std::uint32_t id_;
    std::uint32_t flags_ = 0;

private:
    void setButtonVisibility(bool eachOpeningOnly);

    const std::uint16_t windowId_;
    Rect* place_;
    const bool remembersPlace_;
    const std::span<const CardButtonSpec> specs_;
    const std::uint32_t watchKind_;
    std::vector<PushButton*> buttons_;
};

// The browse over a list of ids on one card of the kind, constructed for the browse.
template <class Card>
int browseMovableCards(const CardKind& kind, std::uint32_t count, std::uint32_t* index, const std::uint16_t* ids,
                       std::uint32_t flags, CardIdCallback onShow) {
    if (index == nullptr) return kCardClose;
    Card card;
    const CardChooser theCard = [](void* context, std::uint32_t) -> InfoCard& { return *static_cast<Card*>(context); };
    return browseCards({&kind, theCard, &card, 0, nullptr}, count, *index, ids, flags, onShow, nullptr);
}

// The card of one id: a browse over a list of one.
template <class Card>
int showMovableCard(const CardKind& kind, std::uint32_t id, std::uint32_t flags, CardIdCallback onShow) {
    const std::uint16_t one = static_cast<std::uint16_t>(id);
    std::uint32_t index = 0;
    return browseMovableCards<Card>(kind, 1, &index, &one, flags, onShow);
}

// The horse that earned most of those a finder lists with the kind's best pick (kNoHorse when
// none earned anything): the finder runs with the stored prize money as its score.
using BestHorseFinder = std::uint32_t (*)(FinderFilter score);
std::uint32_t bestEarningHorse(BestHorseFinder find);

}  // namespace qv
