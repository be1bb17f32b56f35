// The menus of lists behind the home screen's buttons 259 (horses) and 260 (people), and the
// pickers with their cards that the whole game uses: the picker stays open while the player
// pages through the cards and shows again on the entry he looked at last.
#include <algorithm>
#include <cstring>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/ProcessStart.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "stable/HomeScreen.h"
#include "ui/ChoiceList.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/IdTests.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

// Stands for no row: it lies above the 4096 entries of the scratch list, so it can't be mistaken
// for an index. The people menu also returns it when no visit was asked for.
constexpr std::uint32_t kMenuNone = 0xFFFF;
constexpr std::uint32_t kKeptOpen = kListChooseOnPress | kListCancelOutside;
constexpr int kBottomRowTop = 472;
constexpr int kMenuButtonWidth = 112;

// The shared loop: pick, browse from the pick, end on a take (2) or a cancel; the picker
// shows the entry browsed last.
template <class Pick, class Browse, class Close>
void pickAndBrowse(std::uint32_t count, Pick pick, Browse browse, Close close, bool mayTake) {
    std::uint32_t sel = kMenuNone;
    for (;;) {
        const std::uint32_t p = pick(sel);
        // A negative answer becomes a huge number in unsignedIndex (-1 turns into 4294967295), so
        // this one test catches it along with rows past the end. With a count of 0 the loop ends
        // after the first pick.
        if (p >= count) return;
        std::uint32_t k = p;
        const int result = browse(&k);
        // Only a take calls close here; when the pick ends the loop it just returns, and with
        // mayTake false the result of the cards is ignored.
        if (mayTake && result == kCardDone) {
            close();
            return;
        }
        // If row 3 was picked and the player paged on to 7, the next pick starts from 7. If the
        // cards ended on the picked row itself, 0xFFFF is passed.
        sel = k == p ? kMenuNone : k;
    }
}

std::uint32_t unsignedIndex(std::int32_t index) { return static_cast<std::uint32_t>(index); }

// The popup over a button of the bottom row: centred over it, its lower edge on the row.
Point menuPlace(const char* const* items, std::uint32_t n, std::uint32_t rows, int buttonX) {
    // strlen counts bytes, and a kana or kanji in Shift-JIS takes two, so at 8 pixels a byte each
    // such character counts for 16 pixels.
    std::size_t longest = 0;
    for (std::uint32_t i = 0; i < n; ++i) longest = std::max(longest, std::strlen(items[i]));
    // The longest horse item has 8 characters, so 16 bytes, which gives 8 * 16 + 32 = 160 pixels;
    // the longest people item, 6 bytes, gives 80.
    const int w = 8 * static_cast<int>(longest) + 32;
    // Half the difference in width goes to either side of the button: the horse menu, 160 wide
    // over the button at 72, starts at 72 - 24 = 48; the people menu, 80 wide over the one at 192,
    // starts at 192 + 16 = 208.
    int x = w < kMenuButtonWidth ? buttonX + (kMenuButtonWidth - w) / 2 : buttonX - (w - kMenuButtonWidth) / 2;
    // The height allows one row of 32 more than the visible ones, plus 16. Eleven horse items take
    // 12 * 32 + 16 = 400, so y is 72; four people items take 176, so y is 296.
    int y = kBottomRowTop - ((static_cast<int>(std::min(n, rows)) + 1) * 32 + 16);
    // A menu that would begin left of or above the window is moved to its edge; one moved down
    // then reaches past the top of the button row.
    return {std::max(x, 0), std::max(y, 0)};
}

void menuSecretarySays(MessageNumber message) {
    showMessageOnce(currentSecretaryPortrait(), messageText(message).c_str(), mainWindowHandle());
}

struct HorseListItem {
    const char* text;
    HelpContext help;
    // Null for an entry with nothing to search; showHorseLists then passes a fixed count.
    std::uint32_t (*find)(std::uint16_t* out);
    // With kNoMessage an empty result still goes on to browse with a count of 0; the owned-animal
    // lists carry a message that is shown in place of the picker.
    MessageNumber noneMessage;
    void (*browse)(std::uint32_t count, const std::uint16_t* ids, std::uint32_t flags);
    std::uint32_t cardFlags;
};

// Takes the arguments of the other browse functions only to fit the table: it ignores them and
// pages through its own two ids.
void leadPonies(std::uint32_t, const std::uint16_t*, std::uint32_t) {
    static constexpr std::uint32_t kEastWest[2] = {0, 1};
    std::uint32_t start = 0;
    browseEastWestPanels(2, &start, kEastWest, kFeaturedPanelClose | kFeaturedPanelPrevious | kFeaturedPanelNext);
}

// The order here is the order of the menu, since the chosen index selects the entry directly. A
// new entry needs the array size and the 11s in showHorseLists raised with it, or it can't be
// chosen.
const HorseListItem kHorseItems[11] = {
    {"誘導馬"_sj.c_str(), HelpContext::LeadPonies, nullptr, kNoMessage, leadPonies, 0},
    {"主な海外繁殖牝馬"_sj.c_str(), HelpContext::Broodmares,
     [](std::uint16_t* o) { return findMaresByFlags(kUsaFarms | kEuropeanFarms, o); }, kNoMessage, pickAndBrowseMares,
     26},
    {"主な海外種牡馬"_sj.c_str(), HelpContext::Stallions,
     [](std::uint16_t* o) { return findSiresByFlags(kUsaFarms | kEuropeanFarms, o); }, kNoMessage, pickAndBrowseSires,
     26},
    {"海外競走馬"_sj.c_str(), HelpContext::OverseasHorses,
     [](std::uint16_t* o) {
         return findHorsesByFlags(kUsaHorses | kEuropeanHorses | kHorsesOfAgeFour | kHorsesOfAgeFiveAndOlder, o);
     },
     kNoMessage, pickAndViewHorses, 59},
    {"繁殖牝馬"_sj.c_str(), HelpContext::Broodmares,
     [](std::uint16_t* o) { return findMaresByFlags(kJapaneseFarms, o); }, kNoMessage, pickAndBrowseMares, 506},
    {"種牡馬"_sj.c_str(), HelpContext::Stallions, [](std::uint16_t* o) { return findSiresByFlags(kJapaneseFarms, o); },
     kNoMessage, pickAndBrowseSires, 250},
    {"幼駒"_sj.c_str(), HelpContext::YoungHorses, [](std::uint16_t* o) { return findPoniesByFlags(kJapaneseFarms, o); },
     kNoMessage, pickAndBrowseFoals, 1790},
    {"競走馬"_sj.c_str(), HelpContext::Racehorses,
     [](std::uint16_t* o) { return findHorsesByFlags(kHomeRegionHorses, o); }, kNoMessage, pickAndBrowseHorses,
     0x13FFB},
    {"所有繁殖牝馬"_sj.c_str(), HelpContext::Broodmares,
     [](std::uint16_t* o) { return findFarmMaresByFlags(kJapaneseFarms, kPlayerFarm, o); }, msg::NoMaresOwned,
     pickAndBrowseMares, 250},
    {"所有幼駒"_sj.c_str(), HelpContext::YoungHorses, [](std::uint16_t* o) { return findOwnerPoniesByFlags(0, 38, o); },
     msg::NoFoalsOwned, pickAndBrowseFoals, 1662},
    {"所有馬"_sj.c_str(), HelpContext::Racehorses, [](std::uint16_t* o) { return findStableHorsesByFlags(0, o); },
     msg::NoHorsesOwned, pickAndBrowseHorses, 0x13FFB},
};

// One people list: its finder, picker, card browser and the visit it may ask for.
struct PeopleItem {
    const char* text;
    HelpContext help;
    std::uint32_t (*find)(std::uint16_t* out);
    std::uint32_t (*pick)(std::uint16_t* ids, std::uint32_t start);
    // The cards may move index as the player pages, so a visit goes to the person they ended on,
    // not the one first picked.
    int (*browse)(std::uint32_t count, std::uint32_t* index, const std::uint16_t* ids);
    // Called only when a visit ends the loop. Entries with visit 0 never get that far, so the
    // owner list can do with an empty function.
    void (*close)();
    int visit;  // 0 none
};

std::uint32_t pickJockeys(std::uint16_t* ids, std::uint32_t start) {
    return unsignedIndex(chooseJockeyIndex({.ids = ids,
                                            .columnMask = kJockeyColumnsAll,
                                            .flags = kKeptOpen,
                                            .sortColumn = kJockeyColumnWins,
                                            .scrollRow = start}));
}

// The farm finder asks isEarlyWeek(8) each time it runs, so kNotPlayersFarm is added only in the
// weeks when that holds.
const PeopleItem kPeopleItems[4] = {
    {"騎手"_sj.c_str(), HelpContext::Jockeys,
     [](std::uint16_t* o) { return findJockeysByFlags(kHomeRegionPeople | kJockeysInJapan, o); }, pickJockeys,
     [](std::uint32_t n, std::uint32_t* k, const std::uint16_t* ids) { return browseJockeys(n, k, ids, 30, nullptr); },
     closeJockeyPicker, 0},
    {"調教師"_sj.c_str(), HelpContext::Trainers,
     [](std::uint16_t* o) { return findTrainersByFlags(kHomeRegionPeople, o); },
     [](std::uint16_t* ids, std::uint32_t start) { return chooseTrainerIndex(ids, start); },
     [](std::uint32_t n, std::uint32_t* k, const std::uint16_t* ids) { return browseTrainers(n, k, ids, 62); },
     closeTrainerList, kHomeVisitTrainer},
    {"馬主"_sj.c_str(), HelpContext::Owners, [](std::uint16_t* o) { return findOwnersByFlags(kHomeRegionPeople, o); },
     [](std::uint16_t* ids, std::uint32_t start) { return chooseOwnerIndex(ids, start); },
     [](std::uint32_t n, std::uint32_t* k, const std::uint16_t* ids) { return browseOwners(n, k, ids, 30); }, [] {}, 0},
    {"牧場長"_sj.c_str(), HelpContext::Farms,
     [](std::uint16_t* o) { return findBreedersByFlags(kJapaneseFarms | (isEarlyWeek(8) ? kNotPlayersFarm : 0), o); },
     [](std::uint16_t* ids, std::uint32_t start) { return chooseBreederIndex(ids, start); },
     [](std::uint32_t n, std::uint32_t* k, const std::uint16_t* ids) { return browseBreeders(n, k, ids, 62); },
     closeBreederList, kHomeVisitFarm},
};

int runPeopleItem(const PeopleItem& item) {
    pushHelpContext(item.help);
    std::uint16_t* ids = homeScratchIds();
    // Picker and cards are given this same array, so a row number means the same person in both,
    // whatever order the ids are in.
    const std::uint32_t count = item.find(ids);
    std::uint32_t sel = kMenuNone;
    for (;;) {
        const std::uint32_t p = item.pick(ids, sel);
        if (p >= count) break;
        std::uint32_t k = p;
        const int result = item.browse(count, &k, ids);
        // The cards have written k, so it is checked against the count before it selects an id.
        if (item.visit != 0 && result == kCardVisit && k < count) {
            item.close();
            // The return value tells only the kind of visit, 3 for a trainer and 1 for a farm;
            // whom to visit is left in the home screen window and must be stored before returning.
            if (item.visit == kHomeVisitTrainer) homeScreen().setVisitTrainer(ids[k]);
            if (item.visit == kHomeVisitFarm) homeScreen().setVisitFarm(ids[k]);
            popHelpContext();
            return item.visit;
        }
        sel = k == p ? kMenuNone : k;
    }
    popHelpContext();
    // This is 65535 as a positive int, not -1, so callers should compare with the visit codes and
    // not test for a negative value.
    return static_cast<int>(kMenuNone);
}

}  // namespace

void pickAndBrowseHorses(std::uint32_t count, const std::uint16_t* horses, std::uint32_t cardFlags) {
    // The pickers take a writable pointer, so the ids passed in should be a buffer that may be
    // written, such as the scratch list, and not a constant table.
    auto* ids = const_cast<std::uint16_t*>(horses);
    pickAndBrowse(
        count,
        [&](std::uint32_t sel) {
            return unsignedIndex(chooseHorseIndex({.ids = ids,
                                                   .columnMask = kHorseColumnsAll,
                                                   .flags = kKeptOpen,
                                                   .sortColumn = kHorseColumnClass,
                                                   .scrollRow = sel}));
        },
        [&](std::uint32_t* k) { return browseHorses(count, k, ids, cardFlags, nullptr); }, closeHorsePicker, true);
}

void pickAndViewHorses(std::uint32_t count, const std::uint16_t* horses, std::uint32_t cardFlags) {
    auto* ids = const_cast<std::uint16_t*>(horses);
    pickAndBrowse(
        count,
        [&](std::uint32_t sel) {
            return unsignedIndex(chooseHorseIndex({.ids = ids,
                                                   .columnMask = kHorseColumnsWithoutClass,
                                                   .flags = kKeptOpen,
                                                   .sortColumn = kHorseColumnClass,
                                                   .scrollRow = sel}));
        },
        [&](std::uint32_t* k) { return browseHorses(count, k, ids, cardFlags, nullptr); }, closeHorsePicker, false);
    // With mayTake false the loop never calls the close function, so the picker is closed here
    // once the loop has ended.
    closeHorsePicker();
}

void pickAndBrowseSires(std::uint32_t count, const std::uint16_t* sires, std::uint32_t cardFlags) {
    auto* ids = const_cast<std::uint16_t*>(sires);
    pickAndBrowse(
        count, [&](std::uint32_t sel) { return chooseSireIndex(ids, sel); },
        [&](std::uint32_t* k) { return browseStallions(count, k, ids, cardFlags); }, closeSireList, true);
}

void pickAndBrowseMares(std::uint32_t count, const std::uint16_t* mares, std::uint32_t cardFlags) {
    auto* ids = const_cast<std::uint16_t*>(mares);
    pickAndBrowse(
        count,
        [&](std::uint32_t sel) {
            return unsignedIndex(chooseMareIndex({.ids = ids,
                                                  .columnMask = kMareColumnsAll,
                                                  .flags = kKeptOpen,
                                                  .sortColumn = kMareColumnPrice,
                                                  .scrollRow = sel}));
        },
        [&](std::uint32_t* k) { return browseMares(count, k, ids, cardFlags); }, closeMareList, true);
}

// The count bounds both the rows accepted from the picker and the cards that can be paged, so it
// must not exceed the number of ids in ponies.
void pickAndBrowseFoals(std::uint32_t count, const std::uint16_t* ponies, std::uint32_t cardFlags) {
    auto* ids = const_cast<std::uint16_t*>(ponies);
    pickAndBrowse(
        count,
        [&](std::uint32_t sel) {
            return unsignedIndex(choosePonyIndex({.ids = ids,
                                                  .columnMask = kPonyColumnsAll,
                                                  .flags = kKeptOpen,
                                                  .sortColumn = kPonyColumnPrice,
                                                  .scrollRow = sel}));
        },
        [&](std::uint32_t* k) { return browseYoungHorses(count, k, ids, cardFlags, nullptr); }, closePonyList, true);
}

void showHorseLists() {
    const char* items[11];
    for (std::uint32_t i = 0; i < 11; ++i) items[i] = kHorseItems[i].text;
    const Point at = menuPlace(items, 11, 11, 72);
    const int chosen = askChoiceAt(at.x, at.y, 11, items, 1, mainWindowHandle(), 0, 11, 0);
    if (chosen < 0 || chosen >= 11) return;
    const HorseListItem& item = kHorseItems[chosen];
    // Pushed only after a choice was made, so the early return above leaves the help contexts as
    // they were; the single pop at the end serves both branches.
    pushHelpContext(item.help);
    std::uint16_t* ids = homeScratchIds();
    // The 2 is the number of ids in leadPonies, whose entry is the one without a finder.
    const std::uint32_t count = item.find != nullptr ? item.find(ids) : 2;
    if (count == 0 && item.noneMessage != kNoMessage) {
        menuSecretarySays(item.noneMessage);
    } else {
        item.browse(count, ids, item.cardFlags);
    }
    popHelpContext();
}

int showPeopleLists() {
    const char* items[4];
    for (std::uint32_t i = 0; i < 4; ++i) items[i] = kPeopleItems[i].text;
    // Ten rows are allowed but there are four items, so the popup is placed for a height of four.
    const Point at = menuPlace(items, 4, 10, 192);
    const int chosen = askChoiceAt(at.x, at.y, 4, items, 1, mainWindowHandle(), 0, 10, 0);
    // Leaving the menu gives the same 65535 as leaving a list without a visit, so the caller has
    // one case to handle.
    if (chosen < 0 || chosen >= 4) return static_cast<int>(kMenuNone);
    return runPeopleItem(kPeopleItems[chosen]);
}

}  // namespace qv
