/*
 * Runs a draggable popup card with a row of buttons, as a base for cards that supply their own
 * contents. openCard opens the window or, if it is already open, switches it to another id;
 * closeCard hides it and destroys the buttons made at opening. A button press sets the modal
 * result, except for the watch list button, which leaves the card up. The caller's rectangle gives
 * the opening place and, for a card that remembers its place, receives the new one after a drag.
 */
#include "screens/MovableCard.h"

#include "engine/Application.h"
#include "engine/Fonts.h"
#include "platform/SjisLiteral.h"
#include "screens/WatchListMenus.h"
#include "world/CareerFigures.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr int kMovableCardButtonWidth = 56;
constexpr int kMovableCardButtonHeight = 24;
constexpr int kNameFont = 4;

std::uint32_t storedPrizeMoney(std::uint32_t horse) { return horsePrizeMoneyStored(horse); }

}  // namespace

std::uint32_t bestEarningHorse(BestHorseFinder find) {
    // The return value is not used: the pick is read from lastFoundHorse, so no other search may
    // run between these two lines.
    find(storedPrizeMoney);
    return lastFoundHorse;
}

MovableCardWindow::MovableCardWindow(std::uint16_t windowId, Rect* place, bool remembersPlace,
                                     std::span<const CardButtonSpec> buttons, std::uint32_t watchKind,
                                     std::uint32_t noneId)
    : id_(noneId),
      windowId_(windowId),
      place_(place),
      remembersPlace_(remembersPlace),
      specs_(buttons),
      watchKind_(watchKind) {}

// The derived part of the card is already destroyed here, so the call names this class's own
// closeCard. It does nothing if the card was closed before.
MovableCardWindow::~MovableCardWindow() { MovableCardWindow::closeCard(); }

void MovableCardWindow::setButtonVisibility(bool eachOpeningOnly) {
    // buttons_ and specs_ are paired by index. That holds because openCard adds one button per
    // spec, in the same order, and closeCard empties the list.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (eachOpeningOnly && !specs_[i].followsEachOpening) continue;
        buttons_[i]->setControlVisible(isButtonShown(specs_[i]) ? 1 : 0);
    }
}

void MovableCardWindow::openCard(std::uint32_t shown, std::uint32_t requested, std::uint32_t) {
    id_ = shown;
    flags_ = effectiveFlags(requested);
    // The id and flags are set first because prepareCard may work from them, and it must finish
    // before the card is painted with its results.
    prepareCard();
    if (isWindowOpen()) {
        beginDraw(MainCanvas);
        setButtonVisibility(true);
        repaintWindowPart(screenWindow, this, wholeCard());
        endDraw(MainCanvas);
        return;
    }
    placePopupRect(mainWindowHandle(), windowId_, *place_);
    for (const CardButtonSpec& b : specs_) {
        auto* button = new PushButton(b.id, b.x, b.y, kMovableCardButtonWidth, kMovableCardButtonHeight, b.normal,
                                      b.pressed, kNoPicture, 0);
        addChild(button);
        buttons_.push_back(button);
    }
    setButtonVisibility(false);
    showPopup();
}

void MovableCardWindow::closeCard() {
    if (!isWindowOpen()) return;
    hidePopup();
    for (PushButton* b : buttons_) {
        // The button leaves the child list before it is deleted, so the window does not keep a
        // pointer to freed memory.
        removeChild(b);
        delete b;
    }
    buttons_.clear();
}

PushButton* MovableCardWindow::cardButton(std::uint16_t controlId) const {
    for (PushButton* b : buttons_) {
        if (b->id == controlId) return b;
    }
    return nullptr;
}

Rect MovableCardWindow::wholeCard() const {
    const Rect r = windowScreenRect();
    return Rect{0, 0, r.w, r.h};
}

void MovableCardWindow::useCardText() { setTextColour(4, kNearBlack, 0); }

void MovableCardWindow::printName(int x, int y, const char* text) {
    selectFont(kNameFont);
    printAt(x, y, "%s", text);
    restoreFont();
}

void MovableCardWindow::printBestHorse(int x, int y, std::uint32_t horse) {
    const bool found = isValidHorseId(horse);
    printTextFitted(x, y, found ? horseName(horse) : "－－－－－－－－－"_sj.c_str(), 18);
    printAt(x + 16, y + 24, "(");
    // The graded win is looked up only for a valid id. A valid horse without such a win still
    // shows its name, above a row of dashes.
    const bool graded = found && hasGradedWin(horse);
    printTextFitted(x + 24, y + 24, graded ? horseBestWinName(horse) : "－－－－－－－"_sj.c_str(), 14);
    printAt(x + 136, y + 24, ")");
}

int MovableCardWindow::onLeftButton(EventRecord& event) {
    const int taken = dispatchLeftButton(event);
    if (taken == 0) {
        // A click beside the card closes it at once, without waiting for the button.
        keepInputAfterModal();
        setModalResult(kCardClose);
    }
    return taken;
}

int MovableCardWindow::onRightButton(EventRecord&) {
    setModalResult(kCardClose);
    return 1;
}

void MovableCardWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    const std::uint16_t code = static_cast<std::uint16_t>(event.code);
    if (code == id) {
        dragWindow();
        // Read after the drag, so the caller's rectangle holds the new position, which openCard
        // uses the next time it places the window.
        if (remembersPlace_) *place_ = windowScreenRect();
        return;
    }
    for (const CardButtonSpec& b : specs_) {
        if (b.id != code) continue;
        if (b.result == kCardButtonWatchList) {
            askAddToWatchList(watchKind_, id_);
        } else {
            setModalResult(b.result);
        }
        return;
    }
}

}  // namespace qv
