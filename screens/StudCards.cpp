/*
 * Shows the stallion, broodmare and mating cards as popup windows and carries out the sales and
 * purchases started from them. A browse function builds one card on the stack and hands it to
 * browseCards with a CardKind; the card turns clicks into a modal result, a trade or a repaint.
 * The button tables tie each command to a flag bit, and the caller's card flags together with the
 * animal's farm decide which buttons show. Trades first ask, then look for a buyer or test for a
 * refusal, and change farm and money only at the end. The pedigree toggle and the mating page are
 * module variables, so constructing a new card resets them for the cards that share them.
 */
#include "screens/StudCards.h"

#include <algorithm>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/TextCanvas.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RacePriorities.h"
#include "screens/Services.h"
#include "screens/WatchListMenus.h"
#include "screens/world/WeekRules.h"
#include "stable/Services.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/HorsePortraits.h"
#include "ui/views/Pedigree.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

// The rectangles hold x, y, width and height: the stallion's pedigree runs from 328 to 784 across
// and from 336 to 496 down.
constexpr Rect kStudCardRect{0, 0, 800, 512};
constexpr Rect kStudPedigree{328, 336, 456, 160};
constexpr Rect kMatingPedigree{176, 176, 620, 320};
// The clickable part of the mating pedigree differs a little from the drawn one: it covers 172 to
// 784 across, while the drawing covers 176 to 796. Both end at 496 down.
constexpr Rect kMatingPedigreeClick{172, 172, 612, 324};
constexpr MainWindowKey kStallionBackground = pic::mainwin::StallionCard;
constexpr MainWindowKey kMatingBackground = pic::mainwin::MatingCard;
constexpr MainWindowKey kMareBackground = pic::mainwin::MareCard;
constexpr int kFeeFont = 4;
// Used in both directions: a farm of the player's region with this many mares is passed over as a
// buyer, and the player cannot buy once he has as many.
constexpr std::uint32_t kFarmMareLimit = 20;

// Module state: the pedigree toggle of the card constructed last and the mating card's page.
std::uint32_t pedigreeToggleOnStudCard = 0;
// 0 is the stallion's page and 1 the mating page. It lives outside the window so that it can still
// be read after the card is gone.
std::uint32_t matingPage = 0;

// The last number of a row is the bit in the card flags that lets the button show. Several rows
// share a position, such as Decide, Sell, Choose and StallionOwn at 672, 40, so the flags and the
// farm test should leave at most one of them visible there.
constexpr StudCardButton kStallionButtons[] = {
    {StudCardCommand::Cancel, 728, 16, pic::CancelButton, pic::CancelButtonPressed, 0x1},
    {StudCardCommand::Close, 728, 16, pic::CloseButton, pic::CloseButtonPressed, 0x2},
    {StudCardCommand::Decide, 672, 40, pic::DecideButton, pic::DecideButtonPressed, 0x4},
    {StudCardCommand::Previous, 672, 88, pic::PreviousButton, pic::PreviousButtonPressed, 0x8},
    {StudCardCommand::Next, 728, 88, pic::NextButton, pic::NextButtonPressed, 0x10},
    {StudCardCommand::Watch, 672, 16, pic::WatchButton, pic::WatchButtonPressed, 0x20},
    {StudCardCommand::Talk, 728, 40, pic::TalkButton, pic::TalkButtonPressed, 0x40},
    {StudCardCommand::Sell, 672, 40, pic::SellButton, pic::SellButtonPressed, 0x80},
    {StudCardCommand::Choose, 672, 40, pic::ChooseButton, pic::ChooseButtonPressed, 0x100},
    {StudCardCommand::StallionExtra, 728, 40, pic::TalkButton, pic::TalkButtonPressed, 0x200},
    {StudCardCommand::StallionOwn, 672, 40, pic::SellButton, pic::SellButtonPressed, 0x400},
};
// The order in which the child buttons are created, which differs from the table's. The list must
// end with None, where openStudCard stops, and each id in it needs a row in the table, because the
// row found is used directly.
constexpr StudCardCommand kStallionOrder[] = {
    StudCardCommand::Cancel, StudCardCommand::Close,         StudCardCommand::Previous,    StudCardCommand::Next,
    StudCardCommand::Watch,  StudCardCommand::Talk,          StudCardCommand::Decide,      StudCardCommand::Sell,
    StudCardCommand::Choose, StudCardCommand::StallionExtra, StudCardCommand::StallionOwn, StudCardCommand::None,
};

// Bits 0x1 to 0x100 match the stallion's table, but from 0x200 on they differ: 0x800 is a button
// here, while on a stallion or mating card it makes the fee show even when the book is full.
constexpr StudCardButton kMareButtons[] = {
    {StudCardCommand::Cancel, 728, 16, pic::CancelButton, pic::CancelButtonPressed, 0x1},
    {StudCardCommand::Close, 728, 16, pic::CloseButton, pic::CloseButtonPressed, 0x2},
    {StudCardCommand::Decide, 672, 40, pic::DecideButton, pic::DecideButtonPressed, 0x4},
    {StudCardCommand::Previous, 672, 88, pic::PreviousButton, pic::PreviousButtonPressed, 0x8},
    {StudCardCommand::Next, 728, 88, pic::NextButton, pic::NextButtonPressed, 0x10},
    {StudCardCommand::Watch, 672, 16, pic::WatchButton, pic::WatchButtonPressed, 0x20},
    {StudCardCommand::Talk, 728, 40, pic::TalkButton, pic::TalkButtonPressed, 0x40},
    {StudCardCommand::Sell, 672, 40, pic::SellButton, pic::SellButtonPressed, 0x80},
    {StudCardCommand::Choose, 672, 40, pic::ChooseButton, pic::ChooseButtonPressed, 0x100},
    {StudCardCommand::MareRefresh, 672, 40, pic::ChooseButton, pic::ChooseButtonPressed, 0x200},
    {StudCardCommand::MareOwn, 672, 40, pic::SellButton, pic::SellButtonPressed, 0x400},
    {StudCardCommand::MareAskManager, 672, 40, pic::ChooseButton, pic::ChooseButtonPressed, 0x800},
    {StudCardCommand::MareExtra, 728, 40, pic::TalkButton, pic::TalkButtonPressed, 0x1000},
};
// The same rules as for the stallion's order hold: closed by None, and no id without a row in
// kMareButtons.
constexpr StudCardCommand kMareOrder[] = {
    StudCardCommand::Cancel,         StudCardCommand::Close,     StudCardCommand::Previous,    StudCardCommand::Next,
    StudCardCommand::Watch,          StudCardCommand::Talk,      StudCardCommand::MareRefresh, StudCardCommand::MareOwn,
    StudCardCommand::MareAskManager, StudCardCommand::MareExtra, StudCardCommand::Decide,      StudCardCommand::Sell,
    StudCardCommand::Choose,         StudCardCommand::None,
};

// A button's place among the card's buttons: its id from the first's.
int studButtonIndex(StudCardCommand command) { return commandOffset(command, StudCardCommand::Cancel); }

// The results of the buttons that only end the card.
int plainResult(StudCardCommand command) {
    // The value -1 marks a command that needs more work. onEvent takes any result of 0 or more as
    // final, so the card results returned here must not be negative.
    switch (command) {
        case StudCardCommand::Cancel:
        case StudCardCommand::Close: return kCardClose;
        case StudCardCommand::Decide: return kCardDecided;
        case StudCardCommand::Previous: return kCardPrevious;
        case StudCardCommand::Next: return kCardNext;
        default: return -1;
    }
}

// A one-shot word of a farm's manager with the animal in its slot.
void managerComment(std::uint32_t farm, MessageNumber message) {
    // The breeder slot is filled before the text is fetched, and callers fill the animal's slot
    // before calling, so the message can name both.
    setMessageBreeder(farm, 0);
    showMessageOnce(breederFaceId(farm), messageText(message).c_str(), mainWindowHandle());
}

// Draws on a canvas of its own, attached to the main window and limited to the area, so the card's
// own font and colour settings are not involved. The toggle picks between the two forms of the
// drawing.
void printPedigree(std::uint32_t sireAncestorId, std::uint32_t damAncestorId, const Rect& area, int generations) {
    TextCanvas canvas;
    canvas.attachCanvas(mainWindowHandle(), nullptr);
    canvas.setCanvasArea(area);
    canvas.setTextColour(4, kNearBlack, 0);
    drawPedigreeOf(canvas, sireAncestorId, damAncestorId, generations, static_cast<int>(pedigreeToggleOnStudCard));
}

}  // namespace

// Only the MatingCardWindow constructor and switchMatingPage write the page, so after a card has
// closed this still gives the page it was left on.
std::uint32_t matingCardPage() { return matingPage; }

// ---- The frame both cards share ----

StudCardWindow::StudCardWindow(std::uint16_t windowId, std::uint32_t none, const StudCardButton* buttons,
                               std::size_t count, const StudCardCommand* creationOrder)
    : id_(none), windowId_(windowId), table_(buttons), count_(count), order_(creationOrder) {
    // The toggle is shared by all cards, so each new card starts with the pedigree in its first
    // form, whatever the previous one was left at.
    pedigreeToggleOnStudCard = 0;
}

StudCardWindow::~StudCardWindow() {
    // The call is qualified because a base destructor cannot reach overrides of a derived class,
    // whose part is already destroyed. The derived classes therefore close the card in their own
    // destructors first.
    if (isWindowOpen()) StudCardWindow::closeStudCard();
}

// Gives null for an id outside the card's range, and also for one inside it whose button has not
// been created or has been deleted by closeStudCard.
ButtonBase* StudCardWindow::cardButton(std::uint32_t controlId) const {
    const int index = studButtonIndex(commandOf<StudCardCommand>(static_cast<std::int32_t>(controlId)));
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

// The shared part of the test: the button's bit must be set, and Watch must also wait until the
// first two weeks are past. The stallion and mare cards add their farm tests before calling this.
bool StudCardWindow::buttonShows(const StudCardButton& button) const {
    if ((flags_ & button.flag) == 0) return false;
    return button.id != StudCardCommand::Watch || isPastFirstTwoWeeks();
}

// With optionalOnly set, only the buttons named by isOptionalButton are looked at again; the
// others keep the visibility they got when the window opened. Slots without a button are skipped.
void StudCardWindow::updateButtons(bool optionalOnly) {
    for (std::size_t i = 0; i < count_; ++i) {
        const StudCardButton& b = table_[i];
        PushButton* button = buttons_[static_cast<std::size_t>(studButtonIndex(b.id))];
        if (button == nullptr || (optionalOnly && !isOptionalButton(b.id))) continue;
        button->setControlVisible(buttonShows(b) ? 1 : 0);
    }
}

// Serves both to open the card and to change the animal on an open one. The flags and the id are
// stored first because the visibility tests and the painting read them.
void StudCardWindow::openStudCard(std::uint32_t shown, std::uint32_t cardFlags) {
    flags_ = openingFlags(cardFlags);
    id_ = shown;
    // An open window keeps its buttons. Only those that can depend on the animal are tested again,
    // for example when browsing goes from one of the player's stallions to another farm's.
    if (isWindowOpen()) {
        updateButtons(true);
        repaintCard();
        return;
    }
    placePopupRect(mainWindowHandle(), windowId_, kStudCardRect);
    // Buttons are created in the order of order_ but stored by their id's distance from Cancel,
    // which is how updateButtons and cardButton find them again.
    for (const StudCardCommand* made = order_; *made != StudCardCommand::None; ++made) {
        const StudCardButton* b =
            std::find_if(table_, table_ + count_, [&](const StudCardButton& s) { return s.id == *made; });
        auto* button = new PushButton(commandId(b->id), b->x, b->y, 56, 24, b->normal, b->pressed, kNoPicture, 0);
        addChild(button);
        buttons_[static_cast<std::size_t>(studButtonIndex(b->id))] = button;
    }
    // Visibility is settled before the popup appears, so unwanted buttons are not seen on the new
    // card.
    updateButtons(false);
    showPopup();
}

// Each button is taken out of the window before it is deleted, so the window holds no pointer to a
// dead child. The slots are then null, so a second call finds nothing left to delete.
void StudCardWindow::closeStudCard() {
    if (isWindowOpen()) hidePopup();
    for (PushButton*& b : buttons_) {
        if (b == nullptr) continue;
        removeChild(b);
        delete b;
        b = nullptr;
    }
}

void StudCardWindow::repaintCard() {
    beginDraw(*this);
    repaintWindowPart(screenWindow, this, windowScreenRect());
    endDraw(*this);
}

void StudCardWindow::onEvent(EventRecord& event) {
    const StudCardCommand command = commandOf<StudCardCommand>(event.code);
    // A right click closes the card wherever it lands, with the same result as Cancel and Close.
    if (event.type == kEventRightButton) {
        setModalResult(kCardClose);
        return;
    }
    if (event.type != kEventLeftButton) return;
    // The order matters: plain results first, then the card's own commands, and only a command
    // that neither of them takes can be a click on the pedigree.
    const int plain = plainResult(command);
    if (plain >= 0) {
        setModalResult(plain);
        return;
    }
    if (handleCommand(command)) return;
    // Here id is the window's own control id, not id_, the animal shown. A click counts when it
    // carries the window's id and lies in the pedigree area.
    if (commandId(command) == id && isPointInRect(Point{event.x, event.y}, pedigreeArea_)) {
        // Waiting for the release before the flip makes one press flip the pedigree once.
        waitRelease(screenWindow);
        flipPedigree();
    }
}

// ---- The stallion card ----

StallionCardWindow::StallionCardWindow()
    : StudCardWindow(kStallionCardWindowId, kNoSire, kStallionButtons, std::size(kStallionButtons), kStallionOrder) {}

StallionCardWindow::~StallionCardWindow() { closeStudCard(); }

// These are the buttons whose visibility is tested again when the open card moves to another
// stallion. Sell and Choose depend on who owns him; Cancel, Close, Previous, Next, Watch and Talk
// do not.
bool StallionCardWindow::isOptionalButton(StudCardCommand button) const {
    return button == StudCardCommand::Decide || button == StudCardCommand::Sell || button == StudCardCommand::Choose ||
           button == StudCardCommand::StallionExtra || button == StudCardCommand::StallionOwn;
}

// Sell and Choose share a position and exclude each other by owner. A caller may set both bits,
// 0x80 and 0x100, and gets Sell on the player's own stallion and Choose on another farm's.
bool StallionCardWindow::buttonShows(const StudCardButton& button) const {
    const bool players = isPlayerFarm(sireFarm(id_));
    if (button.id == StudCardCommand::Sell && !players) return false;
    if (button.id == StudCardCommand::Choose && players) return false;
    return StudCardWindow::buttonShows(button);
}

// Returns true for each command it knows, even when the card stays open, so that onEvent does not
// go on to test for a pedigree click.
bool StallionCardWindow::handleCommand(StudCardCommand command) {
    switch (command) {
        case StudCardCommand::Watch: askAddToWatchList(kWatchStallion, id_); return true;
        case StudCardCommand::Talk:
            setMessageStallion(id_, 0);
            managerComment(sireFarm(id_), msg::StallionCardRemark);
            return true;
        case StudCardCommand::Sell:
            // A declined sale leaves the card open; only a completed one ends it with kCardDone.
            if (sellStallion(id_)) setModalResult(kCardDone);
            return true;
        // Unlike the mare's card, which buys at once, this card only reports the choice and leaves
        // the rest to the caller.
        case StudCardCommand::Choose: setModalResult(kCardAskManager); return true;
        case StudCardCommand::StallionExtra: setModalResult(kCardExtra); return true;
        case StudCardCommand::StallionOwn: setModalResult(kCardStallionOwn); return true;
        default: return false;
    }
}

void StallionCardWindow::flipPedigree() {
    // Flips between 0 and 1. The repaint is needed because printPedigree reads the toggle only
    // while painting.
    pedigreeToggleOnStudCard ^= 1;
    repaintCard();
}

void StallionCardWindow::paint() { paintStallionPage(); }

// Kept apart from paint so that the mating card can draw the same page as its page 0.
void StallionCardWindow::paintStallionPage() {
    const std::uint32_t s = id_;
    mainWindowGroup.drawGroupPicture(kStallionBackground, 0, 0, kRasterCopy, *this);
    drawStallionPortrait(*this, 17, 16, s);
    setTextColour(4, kNearBlack, 0);
    printTextFitted(256, 16, sireName(s), 18);
    printAt(408, 16, "%y歳"_sj, sireAge(s));
    printAt(448, 16, "%s", sireCoatColourName(s));
    printAt(328, 48, "%3d戦%3d勝"_sj, sireStarts(s), sireWins(s));
    if (isValidBreederId(sireFarm(s))) {
        printAt(536, 48, "%s", breederNameHalfWidth(sireFarm(s)));
    } else {
        printAt(536, 48, "－－－－－－－－"_sj);
    }
    // Once a slot holds no valid race, wins stays false and the remaining rows are dashed as well.
    // With a gap in slot 1, a race in slot 2 is therefore not shown. The rows stand at 96, 120,
    // 144 and 168.
    bool wins = true;
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t race = sireMainWin(s, i);
        wins = wins && isValidRaceNameId(race);
        const int y = 96 + 24 * static_cast<int>(i);
        if (wins) {
            printTextFitted(272, y, raceLongName(race), 14);
        } else {
            printAt(272, y, "－－－－－－－"_sj);
        }
    }
    printAt(504, 72, "%s", sireOriginCountryName(s));
    printAt(536, 96, "%s", sireDistanceAptitudeName(s));
    printAt(520, 120, "%s", sireDirtMark(s));
    printAt(608, 120, "%s", sireHeavyTrackMark(s));
    printAt(504, 144, "%s", sireGrowthClassName(s));
    printAt(504, 168, "%s", sireTemperamentMark(s));
    selectFont(kFeeFont);
    // Bit 0x800 shows the fee even when the stallion's book is full; without it a full book
    // replaces the fee. paintMatingPage applies the same rule.
    if ((flags_ & 0x800) != 0 || !isSireBookFull(s)) {
        printAt(80, 176, "%k円"_sj, sireFee(s));
    } else {
        printAt(80, 176, "BOOKFULL");
    }
    // Ends the use of the fee font, so that the lines below are printed in the font used before
    // it.
    restoreFont();
    // Both the race and the horse's name must be valid, or the whole line is dashed, since the
    // race is printed in brackets behind the name.
    if (isValidRaceNameId(sireNotableOffspringRace(s)) && isHorseNameId(sireNotableOffspringNameId(s, 0))) {
        printTextFitted(32, 248, sireNotableOffspringName(s), 18);
        printAt(192, 248, "(");
        printTextFitted(200, 248, sireNotableOffspringRaceName(s), 14);
        printAt(360, 248, ")");
    } else {
        printAt(32, 248, "－－－－－－－－－"_sj);
    }
    printAt(168, 296, "%11k円"_sj, sireProgenyEarnings(s));
    printAt(168, 400, "%s", ancestorBloodLineName(sireAncestor(s)));
    // Starts from the stallion's own sire and dam and goes three generations back. The mating card
    // starts one step later, from the pair itself.
    printPedigree(sireSireAncestor(s), sireDamAncestor(s), kStudPedigree, 3);
}

// ---- The mating card ----

MatingCardWindow::MatingCardWindow() { matingPage = 0; }

MatingCardWindow::~MatingCardWindow() { closeMatingCard(); }

// The mare is stored before the stallion card opens, because painting page 1 needs her. The page
// buttons are made only when the window is not yet open, so their visibility follows the flags of
// the first call.
void MatingCardWindow::openMatingCard(std::uint32_t sire, std::uint32_t mare, std::uint32_t cardFlags) {
    mare_ = mare;
    if (!isWindowOpen()) {
        stallionPage_ = new PictureRadioButton(commandId(StudCardCommand::StallionPage), 16, 400, 56, 24,
                                               pic::FirstPageButton, pic::FirstPageButtonPressed, kNoPicture, 0);
        matingPage_ = new PictureRadioButton(commandId(StudCardCommand::MatingPage), 16, 424, 56, 24,
                                             pic::MatingPageButton, pic::MatingPageButtonPressed, kNoPicture, 0);
        addChild(stallionPage_);
        addChild(matingPage_);
        // Bits 0x1000 and 0x2000 belong to the two page buttons. They are tested here because
        // these buttons are not in the table that updateButtons goes through.
        stallionPage_->setControlVisible((cardFlags & 0x1000) != 0 ? 1 : 0);
        matingPage_->setControlVisible((cardFlags & 0x2000) != 0 ? 1 : 0);
        stallionPage_->setPressed(matingPage == 0 ? 1 : 0);
        matingPage_->setPressed(matingPage == 1 ? 1 : 0);
        // The clickable area has to follow the page, since the pedigree lies in a different place
        // on each.
        pedigreeArea_ = matingPage == 0 ? kStudPedigree : kMatingPedigreeClick;
    }
    openStallionCard(sire, cardFlags);
}

// The two page buttons are outside the buttons_ array, so closing the stallion card does not
// delete them and they are removed here.
void MatingCardWindow::closeMatingCard() {
    closeStallionCard();
    for (PushButton** b : {&stallionPage_, &matingPage_}) {
        if (*b == nullptr) continue;
        removeChild(*b);
        delete *b;
        *b = nullptr;
    }
}

void MatingCardWindow::switchMatingPage(std::uint32_t page) {
    // Pages other than 0 and 1, the page already shown and a closed window are ignored. The open
    // window also guarantees that both page buttons exist.
    if (page > 1 || page == matingPage || !isWindowOpen()) return;
    (matingPage == 0 ? stallionPage_ : matingPage_)->setPressed(0);
    (page == 0 ? stallionPage_ : matingPage_)->setPressed(1);
    // Changed only after the old page's button has been released, which needs the old value, and
    // before the repaint, which picks the page to draw by the new one.
    matingPage = page;
    pedigreeArea_ = page == 0 ? kStudPedigree : kMatingPedigreeClick;
    repaintCard();
}

bool MatingCardWindow::handleCommand(StudCardCommand command) {
    if (command == StudCardCommand::StallionPage || command == StudCardCommand::MatingPage) {
        // The page number is the command's distance from StallionPage, so the two ids must stay
        // next to each other: StallionPage gives 0 and MatingPage gives 1.
        switchMatingPage(static_cast<std::uint32_t>(commandOffset(command, StudCardCommand::StallionPage)));
        return true;
    }
    return StallionCardWindow::handleCommand(command);
}

void MatingCardWindow::paint() {
    if (matingPage == 0) {
        paintStallionPage();
    } else {
        paintMatingPage();
    }
}

void MatingCardWindow::paintMatingPage() {
    const std::uint32_t s = id_;
    const std::uint32_t m = mare_;
    mainWindowGroup.drawGroupPicture(kMatingBackground, 0, 0, kRasterCopy, *this);
    setTextColour(4, kNearBlack, 0);
    printTextFitted(40, 40, sireName(s), 18);
    printAt(208, 16, "%y"_sj, sireAge(s));
    printAt(256, 16, "%s", sireCoatColourName(s));
    if ((flags_ & 0x800) != 0 || !isSireBookFull(s)) {
        printAt(392, 16, "%k円"_sj, sireFee(s));
    } else {
        printAt(392, 16, "BOOKFULL");
    }
    printAt(280, 40, "%s", sireDistanceAptitudeName(s));
    printAt(456, 40, "%s", sireGrowthClassName(s));
    printAt(248, 64, "%s", sireTemperamentMark(s));
    printAt(368, 64, "%s", sireDirtMark(s));
    printAt(464, 64, "%s", sireHeavyTrackMark(s));
    printTextFitted(40, 120, mareName(m), 18);
    printAt(208, 96, "%y"_sj, mareAge(m));
    printAt(256, 96, "%s", mareCoatColourName(m));
    printAt(392, 96, "%k円"_sj, marePrice(m));
    printAt(280, 120, "%s", mareDistanceAptitudeName(m));
    printAt(456, 120, "%s", mareGrowthClassName(m));
    printAt(248, 144, "%s", mareTemperamentMark(m));
    printAt(368, 144, "%s", mareDirtMark(m));
    printAt(464, 144, "%s", mareHeavyTrackMark(m));
    // The blood lines the foal would join, its sire's over its dam's.
    printTextFitted(16, 200, ancestorBloodLineName(sireAncestor(s)), 18);
    // The mare's line stands below the stallion's.
    printTextFitted(16, 256, ancestorBloodLineName(mareAncestor(m)), 18);
    // The stallion and the mare themselves take the places of sire and dam, so this is the
    // pedigree of the foal they would have, with four generations instead of three.
    printPedigree(sireAncestor(s), mareAncestor(m), kMatingPedigree, 4);
}

// ---- The broodmare card ----

MareCardWindow::MareCardWindow()
    : StudCardWindow(kMareCardWindowId, kNoMare, kMareButtons, std::size(kMareButtons), kMareOrder) {}

MareCardWindow::~MareCardWindow() { closeStudCard(); }

// Only these three are tested again when browsing on. The other mare commands, such as MareOwn and
// MareRefresh, keep the visibility they had when the card opened.
bool MareCardWindow::isOptionalButton(StudCardCommand button) const {
    return button == StudCardCommand::Decide || button == StudCardCommand::Sell || button == StudCardCommand::Choose;
}

std::uint32_t MareCardWindow::openingFlags(std::uint32_t cardFlags) const {
    // No trading in the first ten weeks of a new game.
    return isWithinFirstWeeks(10) ? cardFlags & ~0x180u : cardFlags;
}

// The stallion card's rule applied to the mare's farm: the player can sell only his own mares and
// buy only those of others.
bool MareCardWindow::buttonShows(const StudCardButton& button) const {
    const bool players = isPlayerFarm(mareFarm(id_));
    if (button.id == StudCardCommand::Sell && !players) return false;
    if (button.id == StudCardCommand::Choose && players) return false;
    return StudCardWindow::buttonShows(button);
}

bool MareCardWindow::handleCommand(StudCardCommand command) {
    switch (command) {
        case StudCardCommand::Watch: askAddToWatchList(kWatchMare, id_); return true;
        case StudCardCommand::Talk:
            setMessageBroodmare(id_, 0);
            managerComment(mareFarm(id_), msg::MareCardRemark);
            return true;
        case StudCardCommand::Sell:
            if (sellMare(id_)) setModalResult(kCardDone);
            return true;
        // Buying is done from within the card. When the purchase is refused or declined the card
        // stays open on the same mare.
        case StudCardCommand::Choose:
            if (buyMare(id_)) setModalResult(kCardDone);
            return true;
        case StudCardCommand::MareRefresh: setModalResult(kCardMareRefresh); return true;
        case StudCardCommand::MareOwn: setModalResult(kCardMareOwn); return true;
        case StudCardCommand::MareAskManager: setModalResult(kCardAskManager); return true;
        case StudCardCommand::MareExtra: setModalResult(kCardExtra); return true;
        default: return false;
    }
}

void MareCardWindow::flipPedigree() {
    pedigreeToggleOnStudCard ^= 1;
    repaintCard();
}

namespace {

// The mare's offspring by prize money, the richest first (ties in the finder's order); at most
// two are shown.
std::vector<std::uint16_t> richestOffspring(std::uint32_t mare) {
    // The filter captures nothing, so the mare it compares with has to reach it through a static
    // variable, which is set anew before each search. The list is static too and is used again at
    // the next painting.
    static std::uint32_t dam = kNoMare;
    static std::vector<std::uint16_t> found;
    dam = mare;
    found.assign(kHorseIdCount + 1, 0);
    const std::uint32_t n = findHorses(
        0xF0000000u, [](std::uint32_t h) -> std::uint32_t { return horseDam(h) == dam ? 1 : 0; }, found.data());
    // Only the first n entries are results of the search; the rest of the list is filler and must
    // not be sorted.
    std::vector<std::uint16_t> horses(found.begin(), found.begin() + n);
    std::stable_sort(horses.begin(), horses.end(),
                     [](std::uint16_t a, std::uint16_t b) { return horsePrizeMoney(a) > horsePrizeMoney(b); });
    if (horses.size() > 2) horses.resize(2);
    return horses;
}

// The name id is tested first, so the priority rank is looked up only for a valid race.
bool isRankedRace(std::uint32_t race) { return isValidRaceNameId(race) && isValidPriorityRank(racePriorityRank(race)); }

}  // namespace

void MareCardWindow::paint() {
    const std::uint32_t m = id_;
    mainWindowGroup.drawGroupPicture(kMareBackground, 0, 0, kRasterCopy, *this);
    drawMarePortrait(*this, 17, 16, m);
    setTextColour(4, kNearBlack, 0);
    printTextFitted(256, 16, mareName(m), 18);
    printAt(408, 16, "%y歳 %s"_sj, mareAge(m), mareCoatColourName(m));
    printAt(560, 16, "%10k円"_sj, marePrice(m));
    printAt(328, 48, "%y戦%y勝"_sj, mareStarts(m), mareWins(m));
    if (isValidBreederId(mareFarm(m))) {
        printAt(536, 48, "%s", breederNameHalfWidth(mareFarm(m)));
    } else {
        printAt(536, 48, "－－－－－"_sj);
    }
    if (isValidRaceNameId(mareMainWinNameId(m))) {
        printTextFitted(272, 96, raceLongName(mareMainWinNameId(m)), 14);
    } else {
        printAt(272, 96, "－－－－－－－"_sj);
    }
    printAt(504, 72, "%s", mareCountryName(m));
    printAt(536, 96, "%s", distanceAptitudeName(aptitudeClass(mareSpeed(m), mareStamina(m))));
    printAt(520, 120, "%s", mareDirtMark(m));
    printAt(608, 120, "%s", mareHeavyTrackMark(m));
    printAt(504, 144, "%s", mareGrowthClassName(m));
    printAt(504, 168, "%s", mareTemperamentMark(m));
    printAt(88, 176, "%s", marePregnancyName(m));
    // The sire's name and blood line are printed only for a valid mating sire; otherwise the line
    // stays empty.
    const std::uint32_t sire = mareMatingSire(m);
    if (isValidSireId(sire)) {
        printTextFitted(120, 200, sireName(sire), 18);
        printFormatted("(");
        putTextFitted(sireBloodLineName(sire), 18);
        printFormatted("系)"_sj);
    }
    const std::vector<std::uint16_t> offspring = richestOffspring(m);
    for (std::size_t r = 0; r < offspring.size(); ++r) {
        const int y = 248 + 24 * static_cast<int>(r);
        printTextFitted(32, y, horseName(offspring[r]), 18);
        // Both entries start at 0xFFFF, so they have a defined value before the call. The starts
        // and the third list are required by horseMainWins but not used here.
        std::uint16_t wins[2] = {0xFFFF, 0xFFFF};
        std::uint32_t starts = 0;
        std::uint32_t g1[3] = {};
        horseMainWins(offspring[r], 2, wins, &starts, g1, false);
        const bool first = isRankedRace(wins[0]);
        const bool second = isRankedRace(wins[1]);
        if (first) {
            printAt(192, y, "(");
            printTextFitted(200, y, raceLongName(wins[0]), 14);
        }
        // Two ranked wins read as (first､second), with the bracket closed at 536. With only the
        // first ranked, the bracket closes right after it at 360.
        if (second) {
            printAt(360, y, "､"_sj);
            printTextFitted(376, y, raceLongName(wins[1]), 14);
            printAt(536, y, ")");
        } else if (first) {
            printAt(360, y, ")");
        }
    }
    printAt(168, 400, "%s", ancestorBloodLineName(mareAncestor(m)));
    printPedigree(mareSireAncestor(m), mareDamAncestor(m), kStudPedigree, 3);
}

// ---- Trading ----

namespace {

// The part of the price paid for the mare's remaining years. At a price of 1000 it is 1000 at age
// 5, 500 at age 10 and 0 from 15 on. The age test also keeps the unsigned 15 - age from wrapping
// round.
std::uint32_t ageTerm(std::uint32_t price, std::uint32_t age) { return age < 15 ? price * (15 - age) / 10 : 0; }

// Scratch of the finders' filters.
std::uint32_t scratchRegion = 0;
std::vector<std::uint16_t> studScratchIds(std::size_t n) { return std::vector<std::uint16_t>(n + 1); }

// Only the number is wanted; the list exists because the finder needs somewhere to write its ids.
std::uint32_t farmSireCount(std::uint32_t farm, FindFlags flags) {
    std::vector<std::uint16_t> ids = studScratchIds(kSireCount);
    return findFarmSiresByFlags(flags, farm, ids.data());
}

std::uint32_t farmMareCount(std::uint32_t farm) {
    std::vector<std::uint16_t> ids = studScratchIds(kMareCount);
    return findFarmMaresByFlags(0, farm, ids.data());
}

// The farm the finder kept as its best pick, none when nothing scored.
std::uint32_t bestFarm(FindFlags flags, FinderFilter filter) {
    std::vector<std::uint16_t> ids = studScratchIds(kBreederCount);
    // The list of ids is discarded. The pick is left in lastFoundBreeder and read straight after
    // the search. Callers must test it with isValidBreederId, since there may be no pick.
    findBreeders(flags, filter, ids.data());
    return lastFoundBreeder;
}

// The farm with the fewest stallions takes the player's stallion.
std::uint32_t stallionBuyer() {
    return bestFarm(kJapaneseFarms | kNotPlayersFarm | kKeepBestPick, [](std::uint32_t farm) -> std::uint32_t {
        // A score of 0 means not eligible, which leaves farm 2 out of the choice.
        if (farm == 2) return 0;
        const std::uint32_t n = farmSireCount(farm, kJapaneseFarms);
        // The complement turns fewest into highest: 1 stallion scores 0xFFFFFFFE and 5 score
        // 0xFFFFFFFA. A farm without any stallion scores 0 and so is not chosen.
        return n == 0 ? 0 : ~n;
    });
}

// The farm with the fewest mares takes the player's mare: one of his region with room first,
// else one of another region.
std::uint32_t chooseMareBuyerInRegion() {
    // The filter captures nothing, so the player's region is handed to it through the scratch
    // variable. It must be set before the search.
    scratchRegion = breederRegion(kPlayerFarm);
    return bestFarm(kJapaneseFarms | kRanchFarms | kFarmFarms | kNotPlayersFarm | kKeepBestPick,
                    [](std::uint32_t farm) -> std::uint32_t {
                        if (breederRegion(farm) != scratchRegion) return 0;
                        const std::uint32_t n = farmMareCount(farm);
                        // A farm without mares scores highest here, unlike in the stallion's case.
                        // At 20 mares the score is 0 and the farm is out.
                        return n < kFarmMareLimit ? ~n : 0;
                    });
}

std::uint32_t chooseMareBuyerElsewhere() {
    scratchRegion = breederRegion(kPlayerFarm);
    return bestFarm(kJapaneseFarms | kRanchFarms | kFarmFarms | kNotPlayersFarm | kKeepBestPick,
                    [](std::uint32_t farm) -> std::uint32_t {
                        // The limit of 20 mares is not applied here: the farm with the fewest
                        // mares outside the region wins, however many it has.
                        return breederRegion(farm) != scratchRegion ? ~farmMareCount(farm) : 0;
                    });
}

FaceKey playerFarmFace() { return breederFaceId(kPlayerFarm); }

// Ends a talk that came to nothing: the message, a click, the window closed.
bool declined(MessageNumber message) {
    printMessage(messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
    return false;
}

}  // namespace

// A mare priced at 1000 brings 1500 at age 10 and 2000 at age 5. From age 15 the price stands
// alone.
std::uint32_t mareSalePrice(std::uint32_t mare) {
    const std::uint32_t price = marePrice(mare);
    return price + ageTerm(price, mareAge(mare));
}

std::uint32_t marePurchasePrice(std::uint32_t mare) {
    const std::uint32_t price = marePrice(mare);
    // The rating is limited to 100 so that the unsigned 100 - rating below cannot wrap round.
    const std::uint32_t rating = std::min<std::uint32_t>(breederRating(mareFarm(mare)), 100);
    // A low rating with the seller raises the price, and the age term is the same as in a sale. A
    // mare of age 10 priced at 1000, at a rating of 60, costs 1000 + 400 + 500 = 1900.
    std::uint32_t total = price + (100 - rating) * price / 100 + ageTerm(price, mareAge(mare));
    // The fee of the covering stallion is added for the foal she carries, when her pregnancy state
    // is 1.
    if (marePregnancy(mare) == 1) total += sireFee(mareMatingSire(mare));
    return total;
}

// A mare of 14 counts as too old from month 6 on, one of 15 or more at any time. A pregnancy state
// of 1 lifts the limit in both cases.
bool isMareTooOldToTrade(std::uint32_t mare) {
    const std::uint32_t age = mareAge(mare);
    const bool old = age >= 15 || (age == 14 && currentMonth() >= 6);
    return old && marePregnancy(mare) != 1;
}

// Only a mare of at most 11 years with a strictly higher value makes this false. Equal values do
// not, and neither does an older, better mare, so a farm's only mare counts as its best. The age
// of the mare asked about is not tested.
bool isFarmsBestYoungMare(std::uint32_t mare) {
    std::vector<std::uint16_t> ids = studScratchIds(kMareCount);
    const std::uint32_t n = findFarmMaresByFlags(1, mareFarm(mare), ids.data());
    for (std::uint32_t i = 0; i < n; ++i) {
        if (ids[i] != mare && mareAge(ids[i]) <= 11 && mareValue(ids[i]) > mareValue(mare)) return false;
    }
    return true;
}

// Picks one extra warning, the most serious first, or none. With a fee of 1200 and two dearer
// stallions the answer is the top stallion question. With three dearer ones the age decides: at 9
// the young stallion question, at 11 none.
MessageNumber stallionSaleQuestion(std::uint32_t sire) {
    std::vector<std::uint16_t> ids = studScratchIds(kSireCount);
    const std::uint32_t n = findFarmSiresByFlags(0, kPlayerFarm, ids.data());
    std::uint32_t higher = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (ids[i] != sire && sireFeeUnits(ids[i]) > sireFeeUnits(sire)) ++higher;
    }
    if (n <= 1) return msg::AskSellOnlyStallion;
    if (higher < 3 && sireFee(sire) >= 1000) return msg::AskSellTopStallion;
    return sireAge(sire) <= 10 ? msg::AskSellYoungStallion : kNoMessage;
}

// Built like the stallion's question with other limits: a price of at least 5000 with fewer than
// five better mares, then an age of at most 8. The rank goes by value, the limit by price.
MessageNumber mareSaleQuestion(std::uint32_t mare) {
    std::vector<std::uint16_t> ids = studScratchIds(kMareCount);
    const std::uint32_t n = findFarmMaresByFlags(0, kPlayerFarm, ids.data());
    std::uint32_t higher = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (ids[i] != mare && mareValue(ids[i]) > mareValue(mare)) ++higher;
    }
    if (n <= 1) return msg::AskSellOnlyMare;
    if (marePrice(mare) >= 5000 && higher < 5) return msg::AskSellTopMare;
    return mareAge(mare) <= 8 ? msg::AskSellYoungMare : kNoMessage;
}

MessageNumber mareSaleRefusal(std::uint32_t mare) {
    // This outlasts the ten weeks during which the card hides its Sell button. After those, the
    // button can show while the sale is still refused here.
    if (isWithinFirstWeeks(12)) return msg::MareSaleTooEarly;
    return isMareTooOldToTrade(mare) ? msg::MareTooOldToSell : kNoMessage;
}

// The order of the tests decides which reason the player hears when several apply.
MessageNumber marePurchaseRefusal(std::uint32_t mare) {
    if (isMareTooOldToTrade(mare)) return msg::MareTooOldToBuy;
    // The player must keep 3000 beyond the price: for a mare at 2000 he needs 5000, and 4999 is
    // refused.
    if (marePurchasePrice(mare) + 3000 > playerMoney()) return msg::MarePurchaseTooDear;
    if (farmMareCount(kPlayerFarm) >= kFarmMareLimit) return msg::NoRoomForMare;
    return isFarmsBestYoungMare(mare) ? msg::FarmKeepsBestMare : kNoMessage;
}

// Returns true only when the stallion has changed farms. The player can refuse twice, at the
// warning, if there is one, and at the offer.
bool sellStallion(std::uint32_t sire) {
    const MessageNumber question = stallionSaleQuestion(sire);
    // The stallion's slot is filled before any text is fetched, since the messages refer to him.
    setMessageStallion(sire, 0);
    openMessageWindow(playerFarmFace(), nullptr, mainWindowHandle());
    if (question != kNoMessage && askInMessageWindow(messageText(question).c_str(), ClearFirst::Yes) == 0)
        return declined(msg::StallionKept);
    const std::uint32_t price = sireSalePrice(sire);
    if (askInMessageWindow(formatMessage(msg::StallionSaleOffer, price).c_str(), ClearFirst::Yes) == 0)
        return declined(msg::StallionKept);
    const std::uint32_t buyer = stallionBuyer();
    // No farm to take him: the sale does not happen.
    if (!isValidBreederId(buyer)) return declined(msg::StallionKept);
    setMessageBreeder(buyer, 0);
    printMessage(messageText(msg::StallionSold).c_str(), ClearFirst::Yes, WaitClick::Yes);
    // The farm and the money change together and only here, so each earlier return leaves the game
    // state as it was.
    setSireFarm(sire, buyer);
    addPlayerMoney(price);
    closeMessageWindow();
    return true;
}

bool sellMare(std::uint32_t mare) {
    const MessageNumber question = mareSaleQuestion(mare);
    setMessageBroodmare(mare, 0);
    openMessageWindow(playerFarmFace(), nullptr, mainWindowHandle());
    // Tested after the window has opened, because declined prints its message in that window and
    // then closes it.
    if (const MessageNumber refusal = mareSaleRefusal(mare); refusal != kNoMessage) return declined(refusal);
    if (question != kNoMessage && askInMessageWindow(messageText(question).c_str(), ClearFirst::Yes) == 0)
        return declined(msg::MareKept);
    const std::uint32_t price = mareSalePrice(mare);
    if (askInMessageWindow(formatMessage(msg::MareSaleOffer, price).c_str(), ClearFirst::Yes) == 0)
        return declined(msg::MareKept);
    // A farm of the player's own region is preferred. Only when none has room is the rest
    // searched, and then the farewell message names the buyer's region.
    std::uint32_t buyer = chooseMareBuyerInRegion();
    if (isValidBreederId(buyer)) {
        setMessageBreeder(buyer, 0);
        printMessage(messageText(msg::MareSoldNearby).c_str(), ClearFirst::Yes, WaitClick::Yes);
    } else {
        buyer = chooseMareBuyerElsewhere();
        // No farm anywhere to take her: the sale does not happen.
        if (!isValidBreederId(buyer)) return declined(msg::MareKept);
        setMessageBreeder(buyer, 0);
        char text[512];
        printMessage(formatString(text, messageText(msg::MareSoldToRegion).c_str(), breederRegionName(buyer)),
                     ClearFirst::Yes, WaitClick::Yes);
    }
    closeMessageWindow();
    // Reached only with a valid buyer. The price was worked out before the offer, so the player
    // receives exactly the amount he agreed to.
    setMareFarm(mare, buyer);
    addPlayerMoney(price);
    return true;
}

bool buyMare(std::uint32_t mare) {
    // The seller and the price are read before anything changes. Both depend on the mare's farm,
    // which becomes the player's further down, while the seller is still needed for the rating.
    const std::uint32_t seller = mareFarm(mare);
    const std::uint32_t price = marePurchasePrice(mare);
    setMessageBroodmare(mare, 0);
    setMessageBreeder(seller, 0);
    openMessageWindow(breederFaceId(seller), nullptr, mainWindowHandle());
    // The telephone greeting is used when the player is not visiting any farm.
    if (!isValidBreederId(visitedFarm()))
        printMessage(messageText(msg::FarmPhoneGreeting).c_str(), ClearFirst::Yes, WaitClick::Yes);
    // Refusals come while the seller's face is shown, before the price is named or the player is
    // asked.
    if (const MessageNumber refusal = marePurchaseRefusal(mare); refusal != kNoMessage) return declined(refusal);
    printMessage(formatMessage(msg::MareOfferedPrice, price).c_str(), ClearFirst::Yes, WaitClick::Yes);
    // The face changes to the player's farm for the question and the answer, then back to the
    // seller for the thanks.
    setMessageFace(playerFarmFace());
    if (askInMessageWindow(messageText(msg::AskBuyMare).c_str(), ClearFirst::Yes) == 0)
        return declined(msg::MareNotBought);
    printMessage(messageText(msg::MareBought).c_str(), ClearFirst::Yes, WaitClick::Yes);
    setMessageFace(breederFaceId(seller));
    printMessage(messageText(msg::MareSellerThanks).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
    setMareFarm(mare, kPlayerFarm);
    spendPlayerMoney(price);
    const std::uint32_t rating = breederRating(seller);
    // A purchase improves the seller's rating by 2 below 10 and by 1 from there on, up to 100: 9
    // becomes 11, 10 also becomes 11 and 100 stays. Each point lowers the surcharge in
    // marePurchasePrice by one hundredth of the mare's price.
    setBreederRating(seller, std::min<std::uint32_t>(rating + (rating < 10 ? 2 : 1), 100));
    return true;
}

// ---- Browsing ----

namespace {

// These two fit the setters with their second argument to the one-argument form that the card
// kinds use.
void setStallionSlot(std::uint32_t id) { setMessageStallion(id, 0); }
void setBroodmareSlot(std::uint32_t id) { setMessageBroodmare(id, 0); }

// The value 0x18 joins the bits of Previous, 0x8, and Next, 0x10, from the button tables, so it
// must change whenever those bits do.
const CardKind kStallionCardKind = {[](std::uint32_t id) { return isValidSireId(id); },
                                    0x18,
                                    {kCardDone, kCardStallionOwn, kCardDecided, kCardClose},
                                    msg::StallionChosen,
                                    setStallionSlot,
                                    true};
const CardKind kMareCardKind = {[](std::uint32_t id) { return isValidMareId(id); },
                                0x18,
                                {kCardDone, kCardMareOwn, kCardDecided, kCardClose},
                                msg::MareChosen,
                                setBroodmareSlot,
                                true};

template <class Card>
InfoCard& theCard(void* context, std::uint32_t) {
    // The same window serves every id, so the second argument is unused. The context must have
    // been a pointer to exactly this Card type before it became void*, as it is in
    // browseStudCards.
    return *static_cast<Card*>(context);
}

template <class Card>
int browseStudCards(const CardKind& kind, std::uint32_t count, std::uint32_t* index, const std::uint16_t* ids,
                    std::uint32_t flags, CardIdCallback onShow, CardIdCallback onButton12) {
    // Without an index there is no place to start from, so the call ends as if the card had been
    // closed and no window is created.
    if (index == nullptr) return kCardClose;
    // The card lives on the stack for the whole browse and is closed by its destructor on return.
    // The browse structure points to it and must not outlive this call.
    Card card;
    const CardBrowse browse{&kind, theCard<Card>, &card, 0, nullptr};
    return browseCards(browse, count, *index, ids, flags, onShow, onButton12);
}

}  // namespace

int browseStallions(std::uint32_t count, std::uint32_t* index, const std::uint16_t* sires, std::uint32_t cardFlags,
                    CardIdCallback onShow, CardIdCallback onButton12) {
    return browseStudCards<StallionCardWindow>(kStallionCardKind, count, index, sires, cardFlags, onShow, onButton12);
}

int browseMares(std::uint32_t count, std::uint32_t* index, const std::uint16_t* mares, std::uint32_t cardFlags,
                CardIdCallback onShow, CardIdCallback onButton12) {
    return browseStudCards<MareCardWindow>(kMareCardKind, count, index, mares, cardFlags, onShow, onButton12);
}

// The short forms browse without either callback.
int browseStallions(std::uint32_t count, std::uint32_t* index, const std::uint16_t* sires, std::uint32_t cardFlags) {
    return browseStallions(count, index, sires, cardFlags, nullptr, nullptr);
}

int browseMares(std::uint32_t count, std::uint32_t* index, const std::uint16_t* mares, std::uint32_t cardFlags) {
    return browseMares(count, index, mares, cardFlags, nullptr, nullptr);
}

// Browses a list of one. The id is narrowed to the 16 bits the lists use, and the list and its
// index need to last only for this call.
int showStallionCard(std::uint32_t sire, std::uint32_t cardFlags) {
    const std::uint16_t one = static_cast<std::uint16_t>(sire);
    std::uint32_t index = 0;
    return browseStallions(1, &index, &one, cardFlags);
}

int showMareCard(std::uint32_t mare, std::uint32_t cardFlags) {
    const std::uint16_t one = static_cast<std::uint16_t>(mare);
    std::uint32_t index = 0;
    return browseMares(1, &index, &one, cardFlags);
}

}  // namespace qv
