// The horse cards: a full-screen card of two pages, page 0 with the racing record and the
// embedded race lists, page 1 with the pedigree. ActiveHorseCardWindow shows the horses of the
// main table with the stable's talks with the trainer; OtherHorseCardWindow every other horse
// (abroad, Oceania, the public horses). Both are browsed with browseHorses; the stable, entry
// and event screens also open the active card directly, run the modal loop and close it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/WindowCommands.h"
#include "programme/world/RaceKey.h"
#include "screens/CardBrowse.h"
#include "screens/RaceListPanels.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "world/IdTests.h"

namespace qv {

// The horse cards' buttons, as the bits of the flags their openers pass (HorseCard.cpp's
// tables of buttons 256-275); the retirement card's second pasture and retire buttons end it
// with the caller's own codes.
inline constexpr std::uint32_t kHorseCardFirstPage = 0x1;
inline constexpr std::uint32_t kHorseCardPedigree = 0x2;
inline constexpr std::uint32_t kHorseCardCancel = 0x4;
inline constexpr std::uint32_t kHorseCardClose = 0x8;
inline constexpr std::uint32_t kHorseCardPrevious = 0x10;
inline constexpr std::uint32_t kHorseCardNext = 0x20;
inline constexpr std::uint32_t kHorseCardWatch = 0x40;
inline constexpr std::uint32_t kHorseCardTalk = 0x80;
inline constexpr std::uint32_t kHorseCardRotation = 0x100;
inline constexpr std::uint32_t kHorseCardPasture = 0x200;
inline constexpr std::uint32_t kHorseCardNextRace = 0x400;
inline constexpr std::uint32_t kHorseCardJockey = 0x800;
inline constexpr std::uint32_t kHorseCardMemo = 0x1000;
inline constexpr std::uint32_t kHorseCardSchedule = 0x2000;
inline constexpr std::uint32_t kHorseCardRetire = 0x4000;
inline constexpr std::uint32_t kHorseCardRegularJockey = 0x8000;
inline constexpr std::uint32_t kHorseCardGear = 0x10000;
inline constexpr std::uint32_t kHorseCardChoose = 0x20000;
inline constexpr std::uint32_t kHorseCardPastureCode = 0x40000;
inline constexpr std::uint32_t kHorseCardRetireCode = 0x80000;
// A card to look at: its pages, close and the paging buttons.
inline constexpr std::uint32_t kHorseCardViewing =
    kHorseCardFirstPage | kHorseCardPedigree | kHorseCardClose | kHorseCardPrevious | kHorseCardNext;

// The horse cards' commands, their buttons' ids, each beside its flag above: those of both
// cards (FirstPage to Talk), then the active card's talks with the trainer and the caller's own
// codes (Rotation to RetireCode), which the stable runs (runHorseCardCommand).
enum class HorseCardCommand : std::uint16_t {
    FirstPage = 256,
    Pedigree = 257,
    Cancel = 258,
    Close = 259,
    Previous = 260,
    Next = 261,
    Watch = 262,
    Talk = 263,
    Rotation = 264,
    Pasture = 265,
    NextRace = 266,
    Jockey = 267,
    Memo = 268,
    Schedule = 269,
    Retire = 270,
    RegularJockey = 271,
    Gear = 272,
    Choose = 273,
    PastureCode = 274,
    RetireCode = 275,
};

inline constexpr std::uint16_t kHorseCardWindowId = 240;
inline constexpr std::uint32_t kPlannedRaceSlots = 10;

class HorseCardWindow : public PopupWindow, public InfoCard {
public:
    HorseCardWindow();
    ~HorseCardWindow() override;

    // Opens the card for the horse, or refreshes it when it is open already. Page mode 0 or 1
    // shows that page, 2 the page shown last.
    void openCard(std::uint32_t horse, std::uint32_t flags, std::uint32_t pageMode) override;
    void closeCard() override;
    bool isCardOpen() const override { return isWindowOpen(); }

    void paint() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;

    std::uint32_t shownHorse() const { return horse_; }
    std::uint32_t buttonFlags() const { return flags_; }
    // The card button of a control id (a HorseCardCommand) while the card is open, else null.
    virtual ButtonBase* cardButton(std::uint32_t controlId) const;
    const HorseRaceRecordList* recordList() const { return record_.get(); }
    // Whether the list is a child of the card now (page 0).
    bool isListAttached(const Window* list) const;

    // Goes to page 0 or 1: nothing when it shows already.
    void switchPage(std::uint32_t page);

protected:
    virtual void paintHeader() {}
    virtual void paintPage0() {}
    virtual void paintPage1() {}
    virtual void attachPageLists();
    virtual void detachPageLists();
    virtual void updateStableButtons() {}
    // True when the command was the card's.
    virtual bool handleCommand(HorseCardCommand command);

    void paintPedigree(int titleX);
    void printPlacings();
    void repaintCard();
    void placeCommentButton();
    void tallyResults();
    // Gives the lists on the card the pointer at a point of the card, as a tick does.
    void pointListsAt(const EventRecord& event, Point p);
    PushButton* addCardButton(HorseCardCommand command, int x, int y, PictureId normal, PictureId pressed, bool radio);

    std::uint32_t horse_ = kNoHorse;
    std::uint32_t flags_ = 0;
    std::array<PushButton*, 8> base_{};
    std::unique_ptr<HorseRaceRecordList> record_;
    std::uint32_t resultCount_ = 0;
    std::array<RaceKey, 256> resultKeys_{};
    std::uint8_t overall_[4] = {};
    std::uint8_t dirt_[4] = {};
    std::uint8_t heavy_[4] = {};
    std::uint8_t byPosition_[4] = {};
};

class ActiveHorseCardWindow : public HorseCardWindow {
public:
    ActiveHorseCardWindow() = default;
    ~ActiveHorseCardWindow() override;

    void openActiveHorseCard(std::uint32_t horse, std::uint32_t buttonFlags, std::uint32_t pageMode) {
        openCard(horse, buttonFlags, pageMode);
    }
    void closeActiveHorseCard() { closeCard(); }

    void openCard(std::uint32_t horse, std::uint32_t flags, std::uint32_t pageMode) override;
    void closeCard() override;
    ButtonBase* cardButton(std::uint32_t controlId) const override;
    const RestFarmList* planList() const { return plan_.get(); }
    std::uint32_t plannedRaceCount() const { return planCount_; }

protected:
    void paintHeader() override;
    void paintPage0() override;
    void paintPage1() override;
    void attachPageLists() override;
    void detachPageLists() override;
    void updateStableButtons() override;
    bool handleCommand(HorseCardCommand command) override;

private:
    void collectPlans();

    std::array<PushButton*, 12> stable_{};
    std::unique_ptr<RestFarmList> plan_;
    std::array<RaceKey, 2 * kPlannedRaceSlots> plans_{};
    std::uint32_t planCount_ = 0;
};

class OtherHorseCardWindow : public HorseCardWindow {
protected:
    void paintHeader() override;
    void paintPage0() override;
    void paintPage1() override;
};

// The page the horse cards show (kept from card to card) and the pedigree toggle of the card
// constructed last.
std::uint32_t horseCardPage();
std::uint32_t horseCardPedigreeToggle();

// The races the active card lists as planned: for the player's horse its plan up to the first
// entry that is neither a race nor a rest at pasture, for any other horse its next race; none
// while the horse rests. keys gets 0xFFFF after the last one; returns the count.
std::uint32_t collectPlannedRaces(std::uint32_t horse, RaceKey* keys /* room for 20 */);
// The hall-of-fame line of the active card ("05、04年  <title>" for the horse's entries of its
// first category); empty when the horse has none.
void hallOfFameLineText(std::uint32_t horse, char* out /* room for 160 */);

// The browse over a list of horses with a runner of the modal loop (null: the main window's).
int browseHorseCards(CardRunner run, std::uint32_t count, std::uint32_t* index, const std::uint16_t* ids,
                     std::uint32_t flags, CardIdCallback onShow);

}  // namespace qv
