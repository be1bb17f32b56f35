// The watch list of the home screen: the panel of 15 names, the card behind a used row, the
// registration menu behind an empty one, and the menu of the watch-list button.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "engine/ProcessStart.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "stable/HomeScreen.h"
#include "ui/ChoiceList.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr int kPanelX = 608;
constexpr int kPanelY = 96;
constexpr int kNameX = 640;
constexpr int kFirstRowY = 104;
constexpr int kWatchRowHeight = 24;
// Longer menus have to scroll, such as the registration menu with its 11 items.
constexpr std::uint32_t kWatchVisibleRows = 10;

// One kind's card: help context, flags and the extra flag's condition.
struct CardRow {
    HelpContext help;
    std::uint32_t flags;
    // Added to flags when extraWhen accepts the id; a null extraWhen leaves flags as they are.
    std::uint32_t extra;
    bool (*extraWhen)(std::uint32_t id);
    // Null in row 0, which makes openWatchEntry do nothing for a kind it does not know.
    int (*show)(std::uint32_t id, std::uint32_t flags);
};

// These four give the id tests one common signature, so that the card table can point to them.
bool mainHorse(std::uint32_t id) { return isMainHorseId(id); }
bool sireInJapan(std::uint32_t id) { return isSireInJapan(id); }
bool mareAtHome(std::uint32_t id) { return isMareAtDomesticFarm(id); }
bool ponyAtHome(std::uint32_t id) { return isPonyAtDomesticFarm(id); }
// Drops whatever the card returns and reports it as closed. openWatchEntry asks for a redraw after
// a horse's card in any case.
int horseCard(std::uint32_t id, std::uint32_t flags) {
    showHorseCard(id, flags, 0);
    return kCardClosed;
}

// Indexed by the kind of the entry, so the rows must stay in the order of the kinds. A sire in
// Japan gets 0x9A with 0x40 added, which is 0xDA; any other sire gets 0x9A alone.
const CardRow kCards[9] = {
    {HelpContext{}, 0, 0, nullptr, nullptr},
    {HelpContext::Racehorses, 0x13F3B, 0x80, mainHorse, horseCard},
    {HelpContext::Stallions, 0x9A, 0x40, sireInJapan, showStallionCard},
    {HelpContext::Broodmares, 0x19A, 0x40, mareAtHome, showMareCard},
    {HelpContext::YoungHorses, 0x6CE, 0x20, ponyAtHome, showYoungHorseCard},
    {HelpContext::Jockeys, 14, 0, nullptr, showJockeyCard},
    {HelpContext::Trainers, 46, 0, nullptr, showTrainerCard},
    {HelpContext::Owners, 14, 0, nullptr, showOwnerCard},
    {HelpContext::Farms, 46, 0, nullptr, showBreederCard},
};

// One item of the registration menu: its text, kind, finder, the message when there is none,
// the picker and its help context.
struct RegisterRow {
    const char* text;
    std::uint32_t kind;
    // Writes the ids to out and returns how many there are; the picker then reads the same buffer.
    std::uint32_t (*find)(std::uint16_t* out);
    // With kNoMessage the picker opens even when the search found nothing.
    MessageNumber noneMessage;
    std::uint32_t (*pick)(std::uint16_t* ids);
    HelpContext help;
};

// Shared by all items of the registration menu: a search fills it and the picker reads it, so no
// other search may come between the two.
std::uint16_t scratch[4096];

// The pick functions give the various choosers one shape, a list of ids in and the chosen id out,
// which lets registerItem treat all kinds alike.
std::uint32_t pickHorse(std::uint16_t* ids) {
    return chooseHorse({.ids = ids, .columnMask = kHorseColumnsAll, .sortColumn = kHorseColumnClass});
}
std::uint32_t pickSire(std::uint16_t* ids) { return chooseSire(ids); }
std::uint32_t pickMare(std::uint16_t* ids) {
    return chooseMareOrNone({.ids = ids, .columnMask = kMareColumnsAll, .sortColumn = kMareColumnFarm});
}
std::uint32_t watchPickPony(std::uint16_t* ids) {
    return choosePony({.ids = ids, .columnMask = kPonyColumnsAll, .sortColumn = kPonyColumnOwner});
}
std::uint32_t watchPickJockey(std::uint16_t* ids) {
    return chooseJockey({.ids = ids, .columnMask = kJockeyColumnsAll});
}
std::uint32_t pickTrainer(std::uint16_t* ids) { return chooseTrainer(ids, kTrainerColumnsAll, 0); }
std::uint32_t pickOwner(std::uint16_t* ids) { return chooseOwner(ids); }
std::uint32_t pickBreeder(std::uint16_t* ids) { return chooseBreeder(ids); }

// The order is that of the menu, and the chosen row is used directly as index; registerWatchEntry
// repeats the count 11. Several items share a kind, since the player's own horses, mares and foals
// are only shorter lists of it, and just these three have a message for an empty list. The
// searches run when an item is chosen, so the test for the early weeks follows the game's present
// date.
const RegisterRow kRegisterRows[11] = {
    {"所有馬"_sj.c_str(), kWatchHorse,
     [](std::uint16_t* o) { return findOwnerHorsesByFlags(kHomeRegionHorses, 38, o); }, msg::NoHorsesOwned, pickHorse,
     HelpContext::Racehorses},
    {"競走馬"_sj.c_str(), kWatchHorse, [](std::uint16_t* o) { return findHorsesByFlags(kHomeRegionHorses, o); },
     kNoMessage, pickHorse, HelpContext::Racehorses},
    {"種牡馬"_sj.c_str(), kWatchStallion, [](std::uint16_t* o) { return findSiresByFlags(kJapaneseFarms, o); },
     kNoMessage, pickSire, HelpContext::Stallions},
    {"繁殖牝馬"_sj.c_str(), kWatchMare, [](std::uint16_t* o) { return findMaresByFlags(kJapaneseFarms, o); },
     kNoMessage, pickMare, HelpContext::Broodmares},
    {"所有繁殖牝馬"_sj.c_str(), kWatchMare,
     [](std::uint16_t* o) { return findFarmMaresByFlags(kJapaneseFarms, kPlayerFarm, o); }, msg::NoMaresOwned, pickMare,
     HelpContext::Broodmares},
    {"幼駒"_sj.c_str(), kWatchFoal, [](std::uint16_t* o) { return findPoniesByFlags(kJapaneseFarms, o); }, kNoMessage,
     watchPickPony, HelpContext::YoungHorses},
    {"所有幼駒"_sj.c_str(), kWatchFoal, [](std::uint16_t* o) { return findOwnerPoniesByFlags(kJapaneseFarms, 38, o); },
     msg::NoFoalsOwned, watchPickPony, HelpContext::YoungHorses},
    {"騎手"_sj.c_str(), kWatchJockey, [](std::uint16_t* o) { return findJockeysByFlags(kHomeRegionPeople, o); },
     kNoMessage, watchPickJockey, HelpContext::Jockeys},
    {"調教師"_sj.c_str(), kWatchTrainer, [](std::uint16_t* o) { return findTrainersByFlags(kHomeRegionPeople, o); },
     kNoMessage, pickTrainer, HelpContext::Trainers},
    {"馬主"_sj.c_str(), kWatchOwner, [](std::uint16_t* o) { return findOwnersByFlags(kHomeRegionPeople, o); },
     kNoMessage, pickOwner, HelpContext::Owners},
    {"牧場長"_sj.c_str(), kWatchFarm,
     [](std::uint16_t* o) { return findBreedersByFlags(kJapaneseFarms | (isEarlyWeek(8) ? kNotPlayersFarm : 0), o); },
     kNoMessage, pickBreeder, HelpContext::Farms},
};

void watchSecretarySays(MessageNumber message) {
    showMessageOnce(currentSecretaryPortrait(), messageText(message).c_str(), mainWindowHandle());
}

bool secretaryAsks(MessageNumber message) {
    return askYesNoOnce(currentSecretaryPortrait(), messageText(message).c_str(), mainWindowHandle()) == 1;
}

// Right-aligned at x 641 like the slot menu, the popup's width from its longest text.
int menuX(const char* const* items, std::uint32_t count) {
    // The cancel row counts too, so the width never falls below its text. A byte takes 8 pixels:
    // the longest item here has six full-width characters, 12 bytes, which gives 8 * 12 + 48 = 144
    // and x 497. A text too long for the space starts at 0.
    std::size_t longest = std::strlen("ｷｬﾝｾﾙ"_sj.c_str());
    for (std::uint32_t i = 0; i < count; ++i) longest = std::max(longest, std::strlen(items[i]));
    const int x = 641 - (8 * static_cast<int>(longest) + 48);
    return x < 0 ? 0 : x;
}

void registerItem(std::uint32_t item, std::uint32_t slot) {
    const RegisterRow& row = kRegisterRows[item];
    // The search comes first in the condition because it also fills scratch for the picker below,
    // whether or not there is a message.
    if (row.find(scratch) == 0 && row.noneMessage != kNoMessage) {
        watchSecretarySays(row.noneMessage);
        return;
    }
    // The help context is pushed only around the picker and popped before any of the returns
    // below, so the two calls stay paired.
    pushHelpContext(row.help);
    const std::uint32_t id = row.pick(scratch);
    popHelpContext();
    // A cancelled picker gives an id that fails this test, and the slot stays as it was.
    if (!isValidWatchListId(id, row.kind)) return;
    // Checked before anything is written: the same id of the same kind may stand on the list only
    // once, while equal ids of different kinds do not clash.
    if (const std::optional<std::string> refusal = watchListDuplicateText(id, row.kind)) {
        showMessageOnce(currentSecretaryPortrait(), refusal->c_str(), mainWindowHandle());
        return;
    }
    setWatchListEntry(slot, id, row.kind);
}

void registerWatchEntry(std::uint32_t slot) {
    const char* items[11];
    for (std::uint32_t i = 0; i < 11; ++i) items[i] = kRegisterRows[i].text;
    const int chosen = askChoiceAt(menuX(items, 11), 97, 11, items, 1, mainWindowHandle(), 0, kWatchVisibleRows, 0);
    if (chosen >= 0 && chosen < 11) registerItem(static_cast<std::uint32_t>(chosen), slot);
    // Runs after a cancel or a refusal too.
    homeScreen().drawWatchList();
}

// A choice among the listed slots, with their "N.name" rows at the slot menu's place.
std::int32_t chooseAmongSlots(const std::uint32_t* slots, std::uint32_t count) {
    // Declared outside the lambda because the list is given a pointer into it; a string local to
    // the lambda would be gone before the row is drawn. Each row overwrites the one before.
    std::string text;
    const int row = runChoiceListAt(
        watchListMenuX(), watchListMenuY(), count,
        [&](std::uint32_t i) {
            text = watchListMenuText(slots[i]);
            return text.c_str();
        },
        1, mainWindowHandle(), 0, kWatchVisibleRows, 0);
    // Turns the row back into a slot: with the slots 2, 5 and 9 listed, row 1 gives 5. A cancel
    // gives -1.
    return row >= 0 && static_cast<std::uint32_t>(row) < count ? static_cast<std::int32_t>(slots[row]) : -1;
}

void registerIntoChosenSlot() {
    // The search for a free slot returns a number past the last slot when there is none.
    if (firstFreeWatchListSlot() >= kWatchListSlots) {
        watchSecretarySays(msg::WatchListFull);
        return;
    }
    watchSecretarySays(msg::WatchListPickSlot);
    const std::int32_t slot = chooseWatchListSlot(false);
    // A cancelled choice is no slot, so nothing is registered.
    if (!isWatchListSlot(slot)) return;
    registerWatchEntry(static_cast<std::uint32_t>(slot));
    homeScreen().drawWatchList();
}

void unregisterWatchEntry() {
    // Only used slots are offered, so the menu's rows and the slot numbers differ as soon as there
    // is a gap; chooseAmongSlots translates between them.
    std::uint32_t used[kWatchListSlots];
    std::uint32_t n = 0;
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) {
        if (isWatchListSlotUsed(slot)) used[n++] = slot;
    }
    if (n == 0) {
        watchSecretarySays(msg::WatchListEmpty);
        return;
    }
    watchSecretarySays(msg::WatchListPickToRemove);
    const std::int32_t slot = chooseAmongSlots(used, n);
    if (slot < 0) return;
    clearWatchListSlot(static_cast<std::uint32_t>(slot));
    homeScreen().drawWatchList();
}

void tidyWatchListCommand() {
    // Tested before the question, so the player is not asked to agree to something that would
    // change nothing.
    if (!canTidyWatchList()) {
        watchSecretarySays(msg::WatchListAlreadyTidy);
        return;
    }
    if (!secretaryAsks(msg::AskTidyWatchList)) return;
    tidyWatchList();
}

// Both choices run under one message window, which stays open between them and is closed on either
// way out.
void swapWatchEntries() {
    std::uint32_t used = 0;
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) used += isWatchListSlotUsed(slot) ? 1 : 0;
    if (used < 2) {
        watchSecretarySays(msg::WatchListTooFewToSwap);
        return;
    }
    // At least two entries are needed to begin, but then every slot is offered, so an entry can
    // also trade places with an empty row.
    std::uint32_t all[kWatchListSlots];
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) all[slot] = slot;
    openMessageWindow(currentSecretaryPortrait(), nullptr, mainWindowHandle());
    printMessage(messageText(msg::WatchListPickFirstOfSwap).c_str(), ClearFirst::Yes, WaitClick::No);
    const std::int32_t first = chooseAmongSlots(all, kWatchListSlots);
    if (first < 0) {
        closeMessageWindow();
        return;
    }
    printMessage(messageText(msg::WatchListPickSecondOfSwap).c_str(), ClearFirst::Yes, WaitClick::No);
    const std::int32_t second = chooseAmongSlots(all, kWatchListSlots);
    closeMessageWindow();
    // A cancelled second choice or the same slot twice leaves the list unchanged.
    if (second >= 0 && second != first) {
        swapWatchListSlots(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second));
    }
}

}  // namespace

// Test and message in one: no value means that the entry may be registered, and a value is the
// text to refuse it with. The result holds its own string, so it outlasts the local buffer.
std::optional<std::string> watchListDuplicateText(std::uint32_t id, std::uint32_t kind) {
    if (!isOnWatchList(id, kind)) return std::nullopt;
    char text[600];
    return formatString(text, sizeof text, messageText(msg::WatchListAlreadyHas).c_str(),
                        watchListEntityName(kind, id));
}

void HomeScreenWindow::drawWatchList() {
    // The panel is left out in the first two weeks, and a call while the home screen is closed
    // does nothing, so callers need not check.
    if (isEarlyWeek(2) || !isWindowOpen()) return;
    beginDraw(*this);
    // The background goes first and wipes the old names; each row's button is redrawn after its
    // name.
    mainWindowGroup.drawGroupPicture(homePanelKey(base_), kPanelX, kPanelY, kRasterCopy, *this);
    setTextColour(kRasterTransparent, kWhite, 0);
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) {
        drawWatchListEntry(slot);
        if (watchButtons_[slot] != nullptr) watchButtons_[slot]->redraw();
    }
    endDraw(*this);
}

void HomeScreenWindow::drawWatchListEntry(std::uint32_t slot) {
    // Without the sorting button no names are drawn, and a slot past the end is ignored.
    if (button(HomeCommand::SortWatchList) == nullptr || slot >= kWatchListSlots) return;
    const std::uint32_t kind = watchListKind(slot);
    // Kind 0 marks an empty slot, whose row stays blank.
    if (kind == 0) return;
    // Slot 3 lies at 104 + 3 * 24 = 176.
    const int y = kFirstRowY + kWatchRowHeight * static_cast<int>(slot);
    if (kind <= kWatchFoal) {
        // The flag is set for this one text and must be cleared again, or later texts would be
        // printed with it as well.
        setHalfWidthFlag(1);
        printText(kNameX, y, watchListEntryName(slot), kNoTextLimit);
        setHalfWidthFlag(0);
    } else {
        // A name is printed as text, never used as a format.
        printAt(kNameX, y, "%s", watchListEntryName(slot));
    }
}

// Returns what the home screen has to do next: -1 for nothing, kHomeRedraw, or one of the two
// visit codes. An empty slot leads to the registration menu instead of a card.
int HomeScreenWindow::openWatchEntry(std::uint32_t slot) {
    if (!isWatchListSlotUsed(slot)) {
        registerWatchEntry(slot);
        return -1;
    }
    std::uint32_t entity = 0;
    const std::uint32_t kind = watchListEntry(slot, &entity);
    // A kind above 8 falls back to row 0, which has no card.
    const CardRow& card = kCards[kind <= 8 ? kind : 0];
    if (card.show == nullptr) return -1;
    const std::uint32_t cardFlags = card.flags | (card.extraWhen != nullptr && card.extraWhen(entity) ? card.extra : 0);
    pushHelpContext(card.help);
    const int result = card.show(entity, cardFlags);
    popHelpContext();
    // The kinds up to kWatchFoal ask for a redraw however their card was left; only trainers and
    // farms can lead to a visit.
    if (kind <= kWatchFoal) return kHomeRedraw;
    if (kind == kWatchTrainer && result == kCardVisit) {
        // The trainer is stored before the code is returned, because the code alone does not say
        // whom to visit. The farm below works the same way.
        setVisitTrainer(entity);
        return kHomeVisitTrainer;
    }
    if (kind == kWatchFarm && result == kCardVisit) {
        setVisitFarm(entity);
        return kHomeVisitFarm;
    }
    return -1;
}

void manageWatchList() {
    static const char* const kItems[] = {"登録"_sj.c_str(), "登録解除"_sj.c_str(), "整頓"_sj.c_str(),
                                         "入れ替え"_sj.c_str()};
    // The cases follow the order of kItems, and a cancel ends in the default.
    switch (askChoiceAt(660, 88, 4, kItems, 1, mainWindowHandle(), 0, kWatchVisibleRows, 0)) {
        case 0: registerIntoChosenSlot(); break;
        case 1: unregisterWatchEntry(); break;
        case 2: tidyWatchListCommand(); break;
        case 3: swapWatchEntries(); break;
        default: break;
    }
}

}  // namespace qv
