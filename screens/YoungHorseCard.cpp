/*
 * Shows two full-screen cards on one frame picture, that of a young horse and that of a
 * first-horse candidate, and carries out the sale, purchase and renaming of a young horse.
 * browseYoungHorses builds the card, hands it to browseCards through kYoungHorseKind and returns
 * the result. Opening stores what is shown, creates the buttons and sets which are visible; clicks
 * then reach onEvent, which either acts on the spot or ends the card with a modal result. The
 * pedigree switches and the data of a running sale are variables of the file, so a constructor or
 * sellShownPony must set them before they are used.
 */
#include "screens/YoungHorseCard.h"

#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/TextCanvas.h"
#include "engine/WindowCommands.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "screens/WatchListMenus.h"
#include "screens/world/WeekRules.h"
#include "stable/Services.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/Portraits.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/HorsePortraits.h"
#include "ui/views/NameEntryWindow.h"
#include "ui/views/Pedigree.h"
#include "world/Ancestors.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/FoalSlots.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr Rect kYoungCardRect{0, 0, 800, 512};
constexpr MainWindowKey kCardPicture = pic::mainwin::YoungHorseCard;
constexpr Rect kYoungPedigreeArea{176, 176, 620, 320};
// The click area is a rectangle of its own, not derived from kYoungPedigreeArea, so moving the
// pedigree means changing both.
constexpr Rect kYoungPedigreeClick{172, 172, 612, 324};
constexpr int kYoungButtonWidth = 56;
constexpr int kYoungButtonHeight = 24;
// The flag bits of Sell (0x40) and Buy (0x80) in kYoungButtons. openYoungHorseCard clears them,
// while the take codes of the sales have other bits and stay.
constexpr std::uint32_t kNoBuyOrSell = 0x40 | 0x80;
constexpr std::uint32_t kEarlyWeeks = 12;
// Compared with >=, per age class: with 19 two-year-olds one more may be bought, with 20 none.
constexpr std::uint32_t kMostOfAnAge = 20;
// What the player must have left after a purchase. At a cost of 2200, money of 5200 is enough and
// 5199 is refused.
constexpr std::uint32_t kMoneyToSpare = 3000;
// The price from which selling one of the player's most valuable young horses brings a warning
// first.
constexpr std::uint32_t kWarnedPrice = 3000;
// The owners a young horse of the player is sold to: 関東 and 関西, not the player nor the club,
// keeping the best pick.
constexpr FindFlags kBuyerFlags = 0xC0C00001u;

// The pedigree switches hold 0 or 1 and go to drawPedigreeOf at each paint. They belong to the
// file and not to a window: constructing a card resets its switch, and a refresh with another
// horse keeps the view chosen.
std::uint32_t youngPedigreeToggle = 0;
std::uint32_t candidatePedigreeToggle = 0;

// The sale of a young horse: the horse, its age and the player's other young horses worth more.
std::uint32_t salePony = 2300;
// countSaleAge is handed only a horse's id, so it finds the age to match here and leaves its
// second count in saleRicherCount.
std::uint32_t saleAge = 0;
std::uint32_t saleRicherCount = 0;

// The young-horse card's commands, its buttons' ids: the card's own, the dealings, and the take
// codes of the sales (SaleSell to ExtraTalk).
enum class YoungHorseCommand : std::uint16_t {
    // The values must stay consecutive from Cancel, as a command's distance from it is its index
    // in kYoungButtons and in buttons_. A command put in the middle needs its row at the same
    // place.
    Cancel = 256,
    Close = 257,
    Previous = 258,
    Next = 259,
    Watch = 260,
    Talk = 261,
    Sell = 262,
    Buy = 263,
    RunningScene = 264,
    Memo = 265,
    Rename = 266,
    SaleSell = 267,
    SaleChoose = 268,
    SaleSelect = 269,
    ExtraTalk = 270,
};

// The first-horse candidate's card's commands.
enum class CandidateCommand : std::uint16_t { Cancel = 256, Close = 257, Decide = 258, Previous = 259, Next = 260 };

// One button of a card: its command, its place, its two pictures and the bit of the card flags
// that lets it show. Rows may share a place, such as Sell, Buy and the three take codes at 672,
// 40, so an opener's flags should let just one of them show.
template <WindowCommand Command>
struct CardButtonRow {
    Command id;
    int x, y;
    PictureId normal, pressed;
    std::uint32_t flag;
};

// In id order; created in kCreationOrder.
constexpr CardButtonRow<YoungHorseCommand> kYoungButtons[YoungHorseCardWindow::kButtonCount] = {
    {YoungHorseCommand::Cancel, 728, 16, pic::CancelButton, pic::CancelButtonPressed, 0x1},
    {YoungHorseCommand::Close, 728, 16, pic::CloseButton, pic::CloseButtonPressed, 0x2},
    {YoungHorseCommand::Previous, 672, 112, pic::PreviousButton, pic::PreviousButtonPressed, 0x4},
    {YoungHorseCommand::Next, 728, 112, pic::NextButton, pic::NextButtonPressed, 0x8},
    {YoungHorseCommand::Watch, 672, 16, pic::WatchButton, pic::WatchButtonPressed, 0x10},
    {YoungHorseCommand::Talk, 728, 40, pic::TalkButton, pic::TalkButtonPressed, 0x20},
    {YoungHorseCommand::Sell, 672, 40, pic::SellButton, pic::SellButtonPressed, 0x40},
    {YoungHorseCommand::Buy, 672, 40, pic::ChooseButton, pic::ChooseButtonPressed, 0x80},
    {YoungHorseCommand::RunningScene, 728, 64, pic::RunningSceneButton, pic::RunningSceneButtonPressed, 0x100},
    {YoungHorseCommand::Memo, 16, 472, pic::MemoButton, pic::MemoButtonPressed, 0x200},
    {YoungHorseCommand::Rename, 728, 64, pic::RenameButton, pic::RenameButtonPressed, 0x400},
    {YoungHorseCommand::SaleSell, 672, 40, pic::SellButton, pic::SellButtonPressed, 0x800},
    {YoungHorseCommand::SaleChoose, 672, 40, pic::ChooseButton, pic::ChooseButtonPressed, 0x1000},
    {YoungHorseCommand::SaleSelect, 672, 40, pic::SelectButton, pic::SelectButtonPressed, 0x2000},
    {YoungHorseCommand::ExtraTalk, 728, 40, pic::TalkButton, pic::TalkButtonPressed, 0x4000},
};
// The order in which the buttons become children of the window; buttons_ is still filled by id.
// Each command must stand here once: one left out would keep a null pointer, and one listed twice
// would lose the first button's pointer.
constexpr YoungHorseCommand kCreationOrder[YoungHorseCardWindow::kButtonCount] = {
    YoungHorseCommand::Cancel,       YoungHorseCommand::Close,      YoungHorseCommand::Previous,
    YoungHorseCommand::Next,         YoungHorseCommand::Watch,      YoungHorseCommand::Talk,
    YoungHorseCommand::SaleSell,     YoungHorseCommand::SaleChoose, YoungHorseCommand::SaleSelect,
    YoungHorseCommand::RunningScene, YoungHorseCommand::ExtraTalk,  YoungHorseCommand::Sell,
    YoungHorseCommand::Memo,         YoungHorseCommand::Rename,     YoungHorseCommand::Buy};

// In id order as well, since cardButton finds a button by its distance from Cancel. Here the same
// order serves for creation.
constexpr CardButtonRow<CandidateCommand> kCandidateButtons[5] = {
    {CandidateCommand::Cancel, 728, 16, pic::CancelButton, pic::CancelButtonPressed, 0x1},
    {CandidateCommand::Close, 728, 16, pic::CloseButton, pic::CloseButtonPressed, 0x2},
    {CandidateCommand::Decide, 728, 40, pic::DecideButton, pic::DecideButtonPressed, 0x4},
    {CandidateCommand::Previous, 672, 88, pic::PreviousButton, pic::PreviousButtonPressed, 0x8},
    {CandidateCommand::Next, 728, 88, pic::NextButton, pic::NextButtonPressed, 0x10},
};

// The buttons that setOwnershipButtons sets again when an open card is refreshed. The others keep
// the visibility they were given at opening.
bool isOwnershipButton(YoungHorseCommand id) {
    return id == YoungHorseCommand::Sell || id == YoungHorseCommand::Buy || id == YoungHorseCommand::Memo ||
           id == YoungHorseCommand::Rename;
}

// A button's place in the card's table, which is in id order.
std::size_t youngButtonIndex(YoungHorseCommand id) {
    // Watch, for example, is 260 - 256 = 4, the fifth row.
    return static_cast<std::size_t>(commandOffset(id, YoungHorseCommand::Cancel));
}

// Whether a button shows for the flags and the young horse's present owner.
bool youngButtonShows(const CardButtonRow<YoungHorseCommand>& b, std::uint32_t flags, std::uint32_t pony) {
    // The flag is needed first, and the owner can only hide a button further. With flags 0xC0 both
    // Sell and Buy are allowed, and the owner decides: the player's own horse shows Sell, another
    // shows Buy at the same place.
    if ((flags & b.flag) == 0) return false;
    switch (b.id) {
        case YoungHorseCommand::Watch: return isPastFirstTwoWeeks();
        case YoungHorseCommand::Sell:
        case YoungHorseCommand::Memo:
        case YoungHorseCommand::Rename: return isPlayersPony(pony);
        case YoungHorseCommand::Buy: return !isPlayersPony(pony);
        default: return true;
    }
}

template <WindowCommand Command>
PushButton* addButton(Window& window, const CardButtonRow<Command>& b) {
    // The control id is the command's number, which onEvent gets back in event.code. The button is
    // allocated here and stays the card's to free through deleteButtons.
    auto* button = new PushButton(commandId(b.id), b.x, b.y, kYoungButtonWidth, kYoungButtonHeight, b.normal, b.pressed,
                                  kNoPicture, 0);
    window.addChild(button);
    return button;
}

template <std::size_t N>
void deleteButtons(Window& window, std::array<PushButton*, N>& buttons) {
    // Each button leaves the window before it is deleted, so the window holds no pointer to a
    // freed child. The null set afterwards makes a second call harmless, which matters because
    // hide, closeCard and the destructor all end here.
    for (PushButton*& b : buttons) {
        if (b == nullptr) continue;
        window.removeChild(b);
        delete b;
        b = nullptr;
    }
}

// "当" for a foal of this year, "２" for a two-year-old.
const char* ageMark(std::uint32_t age) { return age == 1 ? "当"_sj.c_str() : "２"_sj.c_str(); }

void printOwnerLine(TextCanvas& c, std::uint32_t owner) {
    // An invalid owner id means the horse has no owner and prints dashes. A company is named as it
    // is, a person with 氏.
    if (!isValidOwnerId(owner)) {
        c.printText(312, 72, "－－－－－－"_sj.c_str(), 255);
    } else if (isCompanyOwner(owner)) {
        c.printAt(312, 72, "%s", ownerCompanyName(owner));
    } else {
        c.printAt(312, 72, "%s氏"_sj, ownerPersonName(owner));
    }
}

// The blood lines of the two ancestors and their four-generation pedigree (names or lines).
void paintPedigreeOf(TextCanvas& c, plat::WindowHandle window, std::uint32_t sireAnc, std::uint32_t damAnc,
                     std::uint32_t toggle) {
    // With either ancestor invalid the whole part is left out, the names of the blood lines
    // included.
    if (!isValidAncestor(sireAnc) || !isValidAncestor(damAnc)) return;
    c.printText(16, 178, ancestorBloodLineName(sireAnc), 255);
    c.printText(16, 240, ancestorBloodLineName(damAnc), 255);
    // The pedigree gets a canvas of its own, so its area and colour do not disturb the settings of
    // the card's canvas.
    TextCanvas canvas;
    canvas.attachCanvas(window, nullptr);
    canvas.setCanvasArea(kYoungPedigreeArea);
    canvas.setTextColour(4, kNearBlack, 0);
    drawPedigreeOf(canvas, sireAnc, damAnc, 4, static_cast<int>(toggle));
}

// The card drawn again where it stands, in one drawing bracket.
void repaintCardWindow(PopupWindow& card) {
    beginDraw(card);
    repaintWindowPart(card.screenHandleOf(), &card, card.windowScreenRect());
    endDraw(card);
}

// A right click anywhere ends a card with close; true for a left click, which the card takes.
bool isCardLeftClick(const EventRecord& event) {
    // The result is set here and false returned, so both onEvent methods stop at once. Events
    // other than the two clicks are ignored.
    if (event.type == kEventRightButton) setModalResult(kCardClose);
    return event.type == kEventLeftButton;
}

// A click on the card itself within the pedigree switches names and blood lines.
void flipPedigreeOnClick(PopupWindow& card, const EventRecord& event, std::uint32_t& toggle) {
    // onEvent comes here for each code that is no command. Only a click carrying the card's own id
    // and lying within the pedigree counts.
    if (static_cast<std::uint16_t>(event.code) != card.id ||
        !isPointInRect(Point{event.x, event.y}, kYoungPedigreeClick)) {
        return;
    }
    // The button must be released before the switch flips, so that one press counts once.
    waitRelease(card.screenHandleOf());
    toggle ^= 1;
    repaintCardWindow(card);
}

// Passed to findOwnerPonies by sellShownPony. As a side effect it counts horses of any age worth
// more than the one on sale, so each horse must be visited once per sale. The return value marks
// the horses of the sale's age, the one on sale included.
std::uint32_t countSaleAge(std::uint32_t pony) {
    if (pony != salePony && ponyValue(pony) > ponyValue(salePony)) ++saleRicherCount;
    return ponyAge(pony) == saleAge ? 1 : 0;
}

// The buyer's score: fewer young horses scores higher.
std::uint32_t buyerScore(std::uint32_t owner) {
    static std::uint16_t ponies[kPonyCount + 1];
    // The complement turns the order round: an owner with no young horses scores 0xFFFFFFFF, one
    // with three 0xFFFFFFFC, so the highest score goes to the fewest.
    return ~findOwnerPonies(0, owner, nullptr, ponies);
}

}  // namespace

// The margin is the percentage the rating lacks to 100. A price of 2000 at rating 60 gives 2000 +
// 40 * 2000 / 100 = 2800; at rating 0 the price doubles, and from 100 up it is unchanged. The test
// keeps the unsigned subtraction from wrapping above 100. Multiplying before dividing keeps the
// margin of small prices, and fractions are dropped.
std::uint32_t youngHorseCost(std::uint32_t price, std::uint32_t rating) {
    const std::uint32_t margin = rating < 100 ? 100 - rating : 0;
    return price + margin * price / 100;
}

const char* candidateCardName(std::uint32_t dam, char* out, std::size_t capacity) {
    return formatString(out, capacity, "%s98", mareName(dam));
}

// ---- The young-horse card ----

YoungHorseCardWindow::YoungHorseCardWindow() { youngPedigreeToggle = 0; }

PushButton* YoungHorseCardWindow::cardButton(std::uint32_t controlId) const {
    const int index =
        commandOffset(commandOf<YoungHorseCommand>(static_cast<std::int32_t>(controlId)), YoungHorseCommand::Cancel);
    // Ids outside the table give null: 255 gives index -1 and 271 gives 15. An id within it also
    // gives null before the card is opened and after it is closed.
    return index >= 0 && index < static_cast<int>(kButtonCount) ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

void YoungHorseCardWindow::setOwnershipButtons(std::uint32_t cardFlags) {
    for (const CardButtonRow<YoungHorseCommand>& b : kYoungButtons) {
        PushButton* button = buttons_[youngButtonIndex(b.id)];
        if (isOwnershipButton(b.id) && button != nullptr) {
            button->setControlVisible(youngButtonShows(b, cardFlags, pony_) ? 1 : 0);
        }
    }
}

void YoungHorseCardWindow::openYoungHorseCard(std::uint32_t pony, std::uint32_t cardFlags) {
    // Stored before anything else, because the visibility of the ownership buttons and the
    // painting both depend on the horse now shown.
    pony_ = pony;
    // No dealings in young horses in the first 12 weeks of a game.
    if (isWithinFirstWeeks(kEarlyWeeks)) cardFlags &= ~kNoBuyOrSell;
    // An open card keeps its window and buttons and only takes the new horse, which is also why
    // the weeks' rule is applied above this test.
    if (isWindowOpen()) {
        setOwnershipButtons(cardFlags);
        repaintCard();
        return;
    }
    // The window is placed first, then filled with buttons whose visibility is already set, and
    // shown last, so no button appears that should be hidden.
    placePopupRect(mainWindowHandle(), kYoungHorseCardWindowId, kYoungCardRect);
    for (const YoungHorseCommand buttonId : kCreationOrder) {
        const std::size_t index = youngButtonIndex(buttonId);
        const CardButtonRow<YoungHorseCommand>& b = kYoungButtons[index];
        buttons_[index] = addButton(*this, b);
        buttons_[index]->setControlVisible(youngButtonShows(b, cardFlags, pony_) ? 1 : 0);
    }
    showPopup();
}

void YoungHorseCardWindow::closeYoungHorseCard() {
    // Hidden before the buttons go, so the window is not on screen while its children are deleted.
    // On a card that is not open only the buttons are looked after.
    if (isWindowOpen()) hidePopup();
    deleteButtons(*this, buttons_);
}

void YoungHorseCardWindow::repaintCard() { repaintCardWindow(*this); }

void YoungHorseCardWindow::paint() {
    const std::uint32_t p = pony_;
    // The frame picture comes first, as it covers the whole card and with it the text of the horse
    // shown before.
    mainWindowGroup.drawGroupPicture(kCardPicture, 0, 0, kRasterCopy, *this);
    setTextColour(4, kNearBlack, 0);
    drawPonyPortrait(*this, 17, 16, p);
    printTextFitted(256, 16, ponyDisplayName(p), 18);
    // A foal of this year prints 当歳 in place of a number; other ages print the number.
    if (ponyAge(p) == 1) {
        printAt(448, 16, "当歳%s"_sj, ponySexName(p));
    } else {
        printAt(448, 16, "%y歳%s"_sj, ponyAge(p), ponySexName(p));
    }
    printText(504, 16, ponyCoatColourName(p), 255);
    // The breeder and the farm, two lines below, are separate data of the horse and may differ.
    printText(328, 48, breederName(ponyBreeder(p)), 255);
    printOwnerLine(*this, ponyOwner(p));
    printText(312, 96, breederName(ponyFarm(p)), 255);
    printText(296, 120, ponyCountryName(p), 255);
    printAt(312, 144, "%10k円"_sj, ponyPrice(p));
    // The pedigree works on ancestor ids, so sire and dam are converted first. A parent without a
    // valid ancestor leaves the pedigree empty.
    paintPedigreeOf(*this, mainWindowHandle(), sireAncestor(ponySire(p)), mareAncestor(ponyDam(p)),
                    youngPedigreeToggle);
}

// A case that sets a modal result ends the card and leaves the rest to whoever opened it. The
// cases without one, such as Watch, Talk, Memo and Rename, return with the card still open.
void YoungHorseCardWindow::onEvent(EventRecord& event) {
    if (!isCardLeftClick(event)) return;
    switch (commandOf<YoungHorseCommand>(event.code)) {
        case YoungHorseCommand::Cancel:
        case YoungHorseCommand::Close: setModalResult(kCardClose); return;
        case YoungHorseCommand::Previous: setModalResult(kCardPrevious); return;
        case YoungHorseCommand::Next: setModalResult(kCardNext); return;
        case YoungHorseCommand::Watch: askAddToWatchList(kWatchFoal, pony_); return;
        case YoungHorseCommand::Talk: {
            const std::uint32_t farm = ponyFarm(pony_);
            // The message slots are filled before messageText fetches the remark, so that it
            // speaks of this horse, its parents and its farm.
            setMessageFoal(pony_, 0);
            setMessageStallion(ponySire(pony_), 0);
            setMessageBroodmare(ponyDam(pony_), 0);
            setMessageBreeder(farm, 0);
            showMessageOnce(breederFaceId(farm), messageText(msg::YoungHorseCardRemark).c_str(), mainWindowHandle());
            return;
        }
        case YoungHorseCommand::Sell:
            // When the player declines, sellShownPony returns false and the card stays open.
            if (sellShownPony()) setModalResult(kCardDone);
            return;
        case YoungHorseCommand::Buy:
            if (buyShownPony()) setModalResult(kCardDone);
            return;
        case YoungHorseCommand::RunningScene:
            runFoalTrial(pony_);
            // The running scene may have drawn over the card, so it is painted again.
            repaintCard();
            return;
        // The memo belongs to the player's own record of the foal, which is why the button shows
        // only on a horse he owns.
        case YoungHorseCommand::Memo: editUserHorseMemo(findOwnFoal(pony_)); return;
        case YoungHorseCommand::Rename: renameShownPony(); return;
        // 8 here and 10 for SaleSelect are among the results listed in kYoungHorseKind; changing
        // one means changing it there too.
        case YoungHorseCommand::SaleSell: setModalResult(8); return;
        case YoungHorseCommand::SaleChoose: {
            // In August the auction takes no more of an age class the player holds 20 of.
            const FindFlags age = ponyAge(pony_) == 1 ? kPoniesOfAgeOne : kPoniesOfAgeTwo;
            static std::uint16_t own[kPonyCount + 1];
            if (currentMonth() == 7 && findOwnerPoniesByFlags(age, kPlayerOwner, own) >= kMostOfAnAge) {
                setMessageFoal(pony_, 0);
                showMessageOnce(breederFaceId(kPlayerFarm), messageText(msg::NoRoomForFoalYear).c_str(),
                                mainWindowHandle());
                return;
            }
            setModalResult(kCardAskManager);
            return;
        }
        case YoungHorseCommand::SaleSelect: setModalResult(10); return;
        case YoungHorseCommand::ExtraTalk: setModalResult(kCardExtra); return;
        default: flipPedigreeOnClick(*this, event, youngPedigreeToggle);
    }
}

// Asks up to two questions, and a No to either ends the dealing with nothing changed. Owner, money
// and the player's record change only after both and after the message of the sale.
bool YoungHorseCardWindow::sellShownPony() {
    const std::uint32_t pony = pony_;
    const FaceKey face = breederFaceId(kPlayerFarm);
    // These three must be set before findOwnerPonies runs countSaleAge. Without the reset to 0 the
    // count of an earlier sale would be added to this one.
    salePony = pony;
    saleAge = ponyAge(pony);
    saleRicherCount = 0;
    static std::uint16_t own[kPonyCount + 1];
    const std::uint32_t sameAge = findOwnerPonies(0, kPlayerOwner, countSaleAge, own);
    setMessageFoal(pony, 0);
    openMessageWindow(face, nullptr, mainWindowHandle());
    char text[512];
    bool go = true;
    // The horse on sale is in the count, so 1 means it is the only one of its age.
    if (sameAge <= 1) {
        formatString(text, messageText(msg::OnlyYoungHorseOfAge).c_str(), ageMark(saleAge));
        go = askInMessageWindow(text, ClearFirst::Yes) != 0;
    } else if (saleRicherCount <= 2 && ponyPrice(pony) >= kWarnedPrice) {
        go = askInMessageWindow(messageText(msg::YoungHorseTopRated).c_str(), ClearFirst::Yes) != 0;
    }
    if (go) {
        formatString(text, messageText(msg::YoungHorseBuyerPrice).c_str(), ponyPrice(pony));
        go = askInMessageWindow(text, ClearFirst::Yes) != 0;
    }
    if (!go) {
        printMessage(messageText(msg::YoungHorseKept).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        return false;
    }
    // With no owner to buy it the young horse is left without one; the price is paid all the
    // same.
    static std::uint16_t owners[kOwnerCount + 2];
    findOwners(kBuyerFlags, buyerScore, owners);
    // The search leaves its best pick in lastFoundOwner, so it is read before another owner search
    // can replace it.
    const std::uint32_t buyer = lastFoundOwner;
    setMessageOwner(buyer, 0);
    formatString(text, messageText(msg::YoungHorseSold).c_str(), ageMark(saleAge));
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
    // The player's record and the owner change together; otherwise a record would remain for a
    // horse he no longer owns.
    releaseOwnFoal(findOwnFoal(pony));
    setPonyOwner(pony, buyer);
    // The sale pays the bare price, while buyShownPony adds the farm's margin. A horse priced 2000
    // brings 2000 but costs 2800 from a farm rated 60.
    addPlayerMoney(ponyPrice(pony));
    drawStatusHeader();
    return true;
}

bool YoungHorseCardWindow::buyShownPony() {
    const std::uint32_t pony = pony_;
    const std::uint32_t breeder = ponyBreeder(pony);
    const std::uint32_t price = ponyPrice(pony);
    // Worked out once, before the rating rises below, so the sum offered is the sum paid.
    const std::uint32_t cost = youngHorseCost(price, breederRating(breeder));
    setMessageFoal(pony, 0);
    setMessageBreeder(breeder, 0);
    openMessageWindow(breederFaceId(breeder), nullptr, mainWindowHandle());
    // The greeting on the phone is left out when the player is visiting a farm.
    if (!isValidBreederId(homeVisitedFarm()))
        printMessage(messageText(msg::FarmPhoneGreeting).c_str(), ClearFirst::Yes, WaitClick::Yes);
    static std::uint16_t own[kPonyCount + 1];
    const FindFlags age = ponyAge(pony) == 1 ? kPoniesOfAgeOne : kPoniesOfAgeTwo;
    // The first reason that applies is the one told, and the later ones are not tested.
    MessageNumber refusal = kNoMessage;
    // Months count from 0, so 3 is April. Only foals of this year are refused then; two-year-olds
    // go on to the other tests.
    if (currentMonth() == 3 && ponyAge(pony) == 1) {
        refusal = msg::FoalTooYoungToBuy;
    } else if (cost + kMoneyToSpare > playerMoney()) {
        refusal = msg::FoalPurchaseTooDear;
    } else if (findOwnerPoniesByFlags(age, kPlayerOwner, own) >= kMostOfAnAge) {
        refusal = msg::FoalYearFull;
    } else if (hasPonyOwner(pony)) {
        // The Buy button shows on any horse that is not the player's, so one belonging to another
        // owner is turned down here.
        refusal = msg::FoalAlreadyOwned;
    }
    if (refusal != kNoMessage) {
        printMessage(messageText(refusal).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        return false;
    }
    char text[512];
    formatString(text, messageText(msg::FoalOfferedPrice).c_str(), cost);
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
    // The face changes to the player's own farm for the question and its answer, and back to the
    // breeder for the thanks.
    setMessageFace(breederFaceId(kPlayerFarm));
    if (askInMessageWindow(messageText(msg::AskBuyFoal).c_str(), ClearFirst::Yes) == 0) {
        printMessage(messageText(msg::FoalNotBought).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        return false;
    }
    printMessage(messageText(msg::FoalSellerKeeps).c_str(), ClearFirst::Yes, WaitClick::Yes);
    setMessageFace(breederFaceId(breeder));
    printMessage(messageText(msg::FoalSellerThanks).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
    // From here the purchase is settled: the player's record, the owner, the money and the farm's
    // rating all change, and the header is redrawn to show the new sum.
    registerOwnFoal(pony);
    setPonyOwner(pony, kPlayerOwner);
    spendPlayerMoney(cost);
    // A farm rated below 10 gains 2, others 1. As a higher rating lowers the margin, each purchase
    // makes the next one from this farm cheaper until the rating reaches 100.
    addBreederRating(breeder, breederRating(breeder) < 10 ? 2 : 1);
    drawStatusHeader();
    return true;
}

void YoungHorseCardWindow::renameShownPony() {
    const std::uint32_t pony = pony_;
    setMessageFoal(pony, 0);
    openMessageWindow(breederFaceId(ponyFarm(pony)), nullptr, mainWindowHandle());
    printMessage(messageText(msg::FoalRename).c_str(), ClearFirst::Yes, WaitClick::Yes);
    char text[512];
    // Runs until a new name is confirmed or the old one is kept. A No to either question leads
    // back to the name entry.
    for (;;) {
        // Cleared in each round, so a name the player turned down is not left in the buffer for
        // the next entry.
        char name[33] = {};
        // A cancelled entry and an empty name are treated alike: both lead to the question whether
        // to keep the present name.
        if (enterName19(name) != 0 && name[0] != '\0') {
            formatString(text, messageText(msg::AskNewName).c_str(), static_cast<const char*>(name));
            if (askInMessageWindow(text, ClearFirst::Yes) == 0) continue;
            formatString(text, messageText(msg::NewNameSet).c_str(), static_cast<const char*>(name));
            printMessage(text, ClearFirst::Yes, WaitClick::Yes);
            setOwnFoalName(findOwnFoal(pony), name);
            break;
        }
        formatString(text, messageText(msg::AskKeepName).c_str(), ponyDisplayName(pony));
        if (askInMessageWindow(text, ClearFirst::Yes) == 0) continue;
        formatString(text, messageText(msg::NameKept).c_str(), ponyDisplayName(pony));
        printMessage(text, ClearFirst::Yes, WaitClick::Yes);
        break;
    }
    closeMessageWindow();
    // Painted after the message window has closed, so the card shows the new name.
    repaintCard();
}

// ---- The first-horse candidate card ----

CandidateTemplate clearedCandidateTemplate() {
    CandidateTemplate t{};
    putCandidateValue(t, kCandidateDam, 2, kNoMare);
    putCandidateValue(t, kCandidateSire, 2, kNoSire);
    return t;
}

// Stores the lowest byte first: 2466 is 0x09A2 and becomes A2 09. Bytes past the end of the
// template are dropped, so four bytes at offset 36 would fill only 36 and 37. At most 4 bytes make
// sense, as a wider shift is undefined for a 32-bit value.
void putCandidateValue(CandidateTemplate& t, std::size_t offset, std::size_t bytes, std::uint32_t value) {
    for (std::size_t i = 0; i < bytes && offset + i < t.size(); ++i) {
        t[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t candidateValue(const CandidateTemplate& t, std::size_t offset, std::size_t bytes) {
    std::uint32_t value = 0;
    // Each byte is widened before the shift, so that a high fourth byte does not run into the sign
    // of an int. Bytes beyond the end count as 0.
    for (std::size_t i = 0; i < bytes && offset + i < t.size(); ++i) value |= std::uint32_t{t[offset + i]} << (8 * i);
    return value;
}

std::uint32_t candidateDistanceClass(const CandidateTemplate& t) {
    // Signed values let the lower bound fall below 0 for a small stamina. At stamina 60 a speed of
    // 49 gives 0, 50 to 70 give 1 and 71 gives 2.
    const int speed = t[kCandidateSpeed];
    const int stamina = t[kCandidateStamina];
    if (speed < stamina - 10) return 0;
    if (speed > stamina + 10) return 2;
    return 1;
}

FirstHorseCandidateCardWindow::FirstHorseCandidateCardWindow() { candidatePedigreeToggle = 0; }

PushButton* FirstHorseCandidateCardWindow::cardButton(std::uint32_t controlId) const {
    const int index =
        commandOffset(commandOf<CandidateCommand>(static_cast<std::int32_t>(controlId)), CandidateCommand::Cancel);
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

void FirstHorseCandidateCardWindow::openFirstHorseCandidateCard(std::uint32_t owner, std::uint32_t breeder,
                                                                const CandidateTemplate& t, std::uint32_t cardFlags) {
    // Flags only add up and are read when the buttons are created. The path for an open card
    // repaints without touching the buttons, so a flag added then shows from the next opening.
    flags_ |= cardFlags;
    owner_ = owner;
    breeder_ = breeder;
    // The template is copied, so the caller may reuse his own while the card is open.
    template_ = t;
    if (isWindowOpen()) {
        repaintCardWindow(*this);
        return;
    }
    placePopupRect(mainWindowHandle(), kCandidateCardWindowId, kYoungCardRect);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = addButton(*this, kCandidateButtons[i]);
        buttons_[i]->setControlVisible((flags_ & kCandidateButtons[i].flag) != 0 ? 1 : 0);
    }
    showPopup();
}

void FirstHorseCandidateCardWindow::closeFirstHorseCandidateCard() {
    if (isWindowOpen()) hidePopup();
    deleteButtons(*this, buttons_);
}

void FirstHorseCandidateCardWindow::paint() {
    const CandidateTemplate& t = template_;
    const std::uint32_t dam = candidateValue(t, kCandidateDam, 2);
    const std::uint32_t sire = candidateValue(t, kCandidateSire, 2);
    const std::uint32_t coat = t[kCandidateCoat];
    mainWindowGroup.drawGroupPicture(kCardPicture, 0, 0, kRasterCopy, *this);
    setTextColour(4, kNearBlack, 0);
    std::uint32_t legs = 0;
    for (int leg = 0; leg < 4; ++leg) {
        // The leg markings are four 32-bit values at offsets 18, 22, 26 and 30. Only whether one
        // is nonzero matters: markings on the first and third leg give legFlag(0) | legFlag(2).
        if (candidateValue(t, kCandidateLegs + 4 * static_cast<std::size_t>(leg), 4) != 0) legs |= legFlag(leg);
    }
    composePortrait(*this, 16, 16, coat, t[kCandidateBuild], candidateDistanceClass(t),
                    candidateValue(t, kCandidateFinishKick, 4) > 4 ? 1 : 0, t[kCandidateFaceMarking], legs, 1);
    char name[64];
    printTextFitted(256, 16, candidateCardName(dam, name, sizeof name), 18);
    // Age and sex, like the country below, are fixed text, since the template has no field for
    // them.
    printText(448, 16, "３歳牝"_sj.c_str(), 255);
    printText(504, 16, coatColourName(coat), 255);
    // A candidate comes with one breeder only, who fills both the breeder's line and the farm's.
    printText(328, 48, breederName(breeder_), 255);
    printText(312, 96, breederName(breeder_), 255);
    printOwnerLine(*this, owner_);
    printText(296, 120, "日本産"_sj.c_str(), 255);
    printAt(312, 144, "%10k円"_sj, candidateValue(t, kCandidatePrice, 4));
    paintPedigreeOf(*this, mainWindowHandle(), sireAncestor(sire), mareAncestor(dam), candidatePedigreeToggle);
}

void FirstHorseCandidateCardWindow::onEvent(EventRecord& event) {
    if (!isCardLeftClick(event)) return;
    switch (commandOf<CandidateCommand>(event.code)) {
        case CandidateCommand::Cancel:
        case CandidateCommand::Close: setModalResult(kCardClose); return;
        // Ends the card with a number of its own, which the opener must tell apart from closing
        // and from moving to another candidate.
        case CandidateCommand::Decide: setModalResult(13); return;
        case CandidateCommand::Previous: setModalResult(kCardPrevious); return;
        case CandidateCommand::Next: setModalResult(kCardNext); return;
        default: flipPedigreeOnClick(*this, event, candidatePedigreeToggle);
    }
}

// ---- The browse ----

namespace {

bool isPony(std::uint32_t id) { return isValidPonyId(id); }
void putFoalInSlot(std::uint32_t id) { setMessageFoal(id, 0); }

// 0xC equals the flag bits of Previous (0x4) and Next (0x8) in kYoungButtons, so those rows and
// this value must change together.
const CardKind kYoungHorseKind{isPony, 0xC, {2, 8, 10, 14}, msg::FoalChosen, putFoalInSlot, true};

// The context must have been stored from a YoungHorseCardWindow pointer. The class has two bases,
// so a pointer to its InfoCard part, passed through void*, would be cast back to the wrong
// address.
InfoCard& theYoungHorseCard(void* context, std::uint32_t) { return *static_cast<YoungHorseCardWindow*>(context); }

}  // namespace

int browseYoungHorses(std::uint32_t count, std::uint32_t* index, const std::uint16_t* ponies, std::uint32_t flags,
                      CardIdCallback onShow, CardIdCallback onButton12) {
    // Without an index there is no place to start from, so the answer is that of a closed card and
    // nothing is opened.
    if (index == nullptr) return kCardClose;
    // The card lives only for this call, and its destructor closes it on return. The browse data
    // points to it and must not outlive it.
    YoungHorseCardWindow card;
    CardBrowse browse;
    browse.kind = &kYoungHorseKind;
    browse.card = theYoungHorseCard;
    browse.context = &card;
    return browseCards(browse, count, *index, ponies, flags, onShow, onButton12);
}

int showYoungHorseCard(std::uint32_t pony, std::uint32_t flags, CardIdCallback onShow, CardIdCallback onButton12) {
    // A list of one horse, ended by kNoPony, lets a single card take the same path as a browse.
    const std::uint16_t ids[2] = {static_cast<std::uint16_t>(pony), static_cast<std::uint16_t>(kNoPony)};
    std::uint32_t index = 0;
    return browseYoungHorses(1, &index, ids, flags, onShow, onButton12);
}

int showYoungHorseCard(std::uint32_t pony, std::uint32_t flags) {
    return showYoungHorseCard(pony, flags, nullptr, nullptr);
}

}  // namespace qv
