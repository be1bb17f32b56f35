// The stud cards: the full-screen cards of a stallion (StallionCardWindow, with the mating
// card that adds the page of a planned mating) and of a broodmare (MareCardWindow). From them
// the player sells a stallion or a mare of his farm and buys a mare of another farm. Browsed
// with browseStallions and browseMares; other screens open them directly, run the modal loop
// and close them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Geometry.h"
#include "engine/NumberedId.h"
#include "engine/WindowCommands.h"
#include "screens/CardBrowse.h"
#include "ui/Button.h"
#include "ui/Popup.h"

namespace qv {

inline constexpr std::uint16_t kStallionCardWindowId = 243;
inline constexpr std::uint16_t kMareCardWindowId = 244;

// Results of the stud cards beside CardResult: the broodmare card's own codes 7 and 8, the
// stallion card's 6, and 13 (the 決定 button).
inline constexpr int kCardStallionOwn = 6;
inline constexpr int kCardMareRefresh = 7;
inline constexpr int kCardMareOwn = 8;
inline constexpr int kCardDecided = 13;

// The stud cards' buttons, as the bits of the flags their openers pass (StudCards.cpp's tables);
// the buttons after 264 are each card's own.
inline constexpr std::uint32_t kStudCardCancel = 0x1;
inline constexpr std::uint32_t kStudCardClose = 0x2;
inline constexpr std::uint32_t kStudCardDecide = 0x4;
inline constexpr std::uint32_t kStudCardPrevious = 0x8;
inline constexpr std::uint32_t kStudCardNext = 0x10;
inline constexpr std::uint32_t kStudCardWatch = 0x20;
inline constexpr std::uint32_t kStudCardTalk = 0x40;
inline constexpr std::uint32_t kStudCardSell = 0x80;
inline constexpr std::uint32_t kStudCardChoose = 0x100;
inline constexpr std::uint32_t kStallionCardTalk265 = 0x200;
inline constexpr std::uint32_t kStallionCardSell266 = 0x400;
inline constexpr std::uint32_t kMareCardChoose265 = 0x200;
inline constexpr std::uint32_t kMareCardSell266 = 0x400;
inline constexpr std::uint32_t kMareCardChoose267 = 0x800;
inline constexpr std::uint32_t kMareCardTalk268 = 0x1000;
// A card to look at: close and the paging buttons.
inline constexpr std::uint32_t kStudCardViewing = kStudCardClose | kStudCardPrevious | kStudCardNext;

// The stud cards' commands, their buttons' ids: those both cards have, then each card's own
// (named by the result they end the card with), and the mating card's two page buttons.
// None ends a table of commands.
enum class StudCardCommand : std::uint16_t {
    None = 0,
    Cancel = 256,
    Close = 257,
    Decide = 258,
    Previous = 259,
    Next = 260,
    Watch = 261,
    Talk = 262,
    Sell = 263,
    Choose = 264,
    StallionExtra = 265,  // the talk button of kStallionCardTalk265
    StallionOwn = 266,
    StallionPage = 267,  // the mating card's pages
    MatingPage = 268,
    MareRefresh = 265,  // the choose button of kMareCardChoose265
    MareOwn = 266,
    MareAskManager = 267,
    MareExtra = 268,
};

// A card button: its command, place, pictures and the flag that shows it.
struct StudCardButton {
    StudCardCommand id;
    int x, y;
    PictureId normal, pressed;
    std::uint32_t flag;
};

// What the two cards share: the buttons from a table, the refresh, the pedigree toggle's area
// and the ending by a right click.
class StudCardWindow : public PopupWindow, public InfoCard {
public:
    ~StudCardWindow() override;

    void openCard(std::uint32_t shown, std::uint32_t cardFlags, std::uint32_t) override {
        openStudCard(shown, cardFlags);
    }
    void closeCard() override { closeStudCard(); }
    bool isCardOpen() const override { return isWindowOpen(); }
    void onEvent(EventRecord& event) override;

    std::uint32_t shownId() const { return id_; }
    std::uint32_t buttonFlags() const { return flags_; }
    // The card button of a control id while the card is open, else null.
    ButtonBase* cardButton(std::uint32_t controlId) const;
    // The area whose click flips the pedigree between names and blood lines.
    const Rect& pedigreeArea() const { return pedigreeArea_; }

protected:
    StudCardWindow(std::uint16_t windowId, std::uint32_t none, const StudCardButton* buttons, std::size_t count,
                   const StudCardCommand* creationOrder);

    void openStudCard(std::uint32_t shown, std::uint32_t cardFlags);
    void closeStudCard();
    void repaintCard();
    // Whether a button shows with the flags; the optional ones are asked again at a refresh.
    virtual bool buttonShows(const StudCardButton& button) const;
    virtual bool isOptionalButton(StudCardCommand button) const = 0;
    // Adjusts the flags of an opening (the early-game rules).
    virtual std::uint32_t openingFlags(std::uint32_t cardFlags) const { return cardFlags; }
    // True when the command was the card's.
    virtual bool handleCommand(StudCardCommand command) = 0;
    virtual void flipPedigree() = 0;

    std::uint32_t id_;
    std::uint32_t flags_ = 0;
    Rect pedigreeArea_{328, 336, 456, 160};

private:
    void updateButtons(bool optionalOnly);

    const std::uint16_t windowId_;
    const StudCardButton* table_;
    const std::size_t count_;
    const StudCardCommand* order_;
    std::array<PushButton*, 13> buttons_{};
};

class StallionCardWindow : public StudCardWindow {
public:
    StallionCardWindow();
    ~StallionCardWindow() override;

    void openStallionCard(std::uint32_t sire, std::uint32_t cardFlags) { openStudCard(sire, cardFlags); }
    void closeStallionCard() { closeStudCard(); }
    void paint() override;

protected:
    bool buttonShows(const StudCardButton& button) const override;
    bool isOptionalButton(StudCardCommand button) const override;
    bool handleCommand(StudCardCommand command) override;
    void flipPedigree() override;
    void paintStallionPage();
};

// The stallion card with a second page that sets the stallion beside one broodmare.
class MatingCardWindow : public StallionCardWindow {
public:
    MatingCardWindow();
    ~MatingCardWindow() override;

    void openMatingCard(std::uint32_t sire, std::uint32_t mare, std::uint32_t cardFlags);
    void closeMatingCard();
    void paint() override;
    std::uint32_t shownMare() const { return mare_; }
    // Goes to page 0 (the stallion) or 1 (the mating): nothing when it shows already.
    void switchMatingPage(std::uint32_t page);

protected:
    bool handleCommand(StudCardCommand command) override;

private:
    void paintMatingPage();

    std::uint32_t mare_ = 2466;
    PushButton* stallionPage_ = nullptr;
    PushButton* matingPage_ = nullptr;
};

class MareCardWindow : public StudCardWindow {
public:
    MareCardWindow();
    ~MareCardWindow() override;

    void openMareCard(std::uint32_t mare, std::uint32_t cardFlags) { openStudCard(mare, cardFlags); }
    void closeMareCard() { closeStudCard(); }
    void paint() override;

protected:
    bool buttonShows(const StudCardButton& button) const override;
    bool isOptionalButton(StudCardCommand button) const override;
    std::uint32_t openingFlags(std::uint32_t cardFlags) const override;
    bool handleCommand(StudCardCommand command) override;
    void flipPedigree() override;
};

// The mating card's page.
std::uint32_t matingCardPage();

// ---- Trading from the cards ----

// What a mare of the player's farm fetches: her price and a tenth of it for each year she is
// younger than 15 (nothing more from 15 on).
std::uint32_t mareSalePrice(std::uint32_t mare);
// What the player pays for a mare of another farm: her price, the farm's margin (100 less its
// rating, in per cent of the price), the same age term, and the fee of the stallion she carries.
std::uint32_t marePurchasePrice(std::uint32_t mare);
// A mare too old to change farms: 15 and over, or 14 from July, and not in foal.
bool isMareTooOldToTrade(std::uint32_t mare);
// No mare of her farm aged 11 or less has a higher value.
bool isFarmsBestYoungMare(std::uint32_t mare);

// The first question before a sale (kNoMessage none): the farm's only stallion, one of its three
// dearest with a fee of 1000 or more, or one of 10 years or younger.
MessageNumber stallionSaleQuestion(std::uint32_t sire);
// The same for a mare: the farm's only one, one of its five most valuable at a price of 5000
// or more, or one of 8 years or younger.
MessageNumber mareSaleQuestion(std::uint32_t mare);
// Why a mare cannot be sold or bought now (the message the manager says), kNoMessage when she
// can.
MessageNumber mareSaleRefusal(std::uint32_t mare);
MessageNumber marePurchaseRefusal(std::uint32_t mare);

// The talks with the farm managers; true when the animal changed farms.
bool sellStallion(std::uint32_t sire);
bool sellMare(std::uint32_t mare);
bool buyMare(std::uint32_t mare);

}  // namespace qv
