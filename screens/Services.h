// What the rest of the game calls of the information screens: the pickers of horses, jockeys
// and broodmares, the watch-list menus, the horse cards other screens open over themselves,
// the month's results list, the racing-colours designer, and the lists and cards the new
// year shows.
#pragma once

#include <cstdint>

#include "screens/BreederList.h"
#include "screens/CardBrowse.h"
#include "screens/HorseCard.h"
#include "screens/HorseListWindow.h"
#include "screens/JockeyListWindow.h"
#include "screens/MareListWindow.h"
#include "screens/MonthResults.h"
#include "screens/OwnerListWindow.h"
#include "screens/PonyListWindow.h"
#include "screens/SalePopups.h"
#include "screens/SireListWindow.h"
#include "screens/StudCards.h"
#include "screens/TrainerCard.h"
#include "screens/TrainerListWindow.h"
#include "screens/WatchListMenus.h"
#include "screens/YoungHorseCard.h"
#include "ui/Popup.h"

namespace qv {

// --- Horse cards (HorseCard.h: ActiveHorseCardWindow, which a caller may hold, open, run
// modally and close) ---

// The cards of the listed horses from *index: the player pages through the list; the result
// that ended the browse (2 a change the caller must notice, 3, 14 closed), with *index at the
// horse shown then.
int browseHorses(std::uint32_t count, std::uint32_t* index, const std::uint16_t* horses, std::uint32_t cardFlags,
                 CardIdCallback onShow);
// The card of one horse until the player closes it; its result.
int showHorseCard(std::uint32_t horse, std::uint32_t cardFlags, CardIdCallback onShow);

// The racing-colours designer: the full-screen window in which the player composes an owner's
// colours from four colours and two patterns. Runs modally: variant 0 designs the player's
// colours (owner 38), variant 1 the club's (owner 39).
void openColoursDesigner(int variant);

// --- Jockeys and trainers ---------------------------------------------------------------------

// Called for each jockey the card shows (the speaker's comment on him).
using JockeyCardComment = void (*)(std::uint32_t jockey);
// The jockey card over the list (count entries) at *index; the player may page through the
// list, and *index ends at the entry shown last. The card's result (14 when it was closed).
int browseJockeys(std::uint32_t count, std::uint32_t* index, const std::uint16_t* jockeys, std::uint32_t cardFlags,
                  JockeyCardComment comment);

// The trainer card (TrainerCard.h: TrainerCardWindow, which a scene may hold, open with the
// choice of the trainer shown, run modally and close).
// The trainer list (ended by 90): the chosen trainer's id, 90 when cancelled (flag 1 offers no
// cancel).
std::uint32_t chooseTrainer(const std::uint16_t* trainers, std::uint32_t columnMask, std::uint32_t flags);

// --- Young horses -----------------------------------------------------------------------------

// Results of a card: closed.
inline constexpr int kCardClosed = 14;

// The young-horse list (screens/PonyListWindow.h) and the young-horse cards
// (screens/YoungHorseCard.h). The card over the list at *index: the browse of the cards
// (CardBrowse.h), with the caller's word on each young horse shown and on button 270 (12).
int browseYoungHorses(std::uint32_t count, std::uint32_t* index, const std::uint16_t* ponies, std::uint32_t cardFlags,
                      CardIdCallback onShow, CardIdCallback onButton12 = nullptr);
int showYoungHorseCard(std::uint32_t pony, std::uint32_t cardFlags, CardIdCallback onShow, CardIdCallback onButton12);
// One young horse from the list (single choice): its id, 2300 when cancelled; or its position
// in the (sorted) array, -1 when cancelled.
std::uint16_t choosePony(const PickerCall& call);
std::int32_t choosePonyIndex(const PickerCall& call);

// --- Broodmares and stallions of the new year -----------------------------------------------

// The broodmare or stallion card over the list at *index (written back when a take code ends
// it): onShow is called for each animal shown, onButton12 for the card's extra button.
using StudCardComment = CardIdCallback;
int browseMares(std::uint32_t count, std::uint32_t* index, const std::uint16_t* mares, std::uint32_t cardFlags,
                CardIdCallback onShow, CardIdCallback onButton12 = nullptr);
int browseStallions(std::uint32_t count, std::uint32_t* index, const std::uint16_t* sires, std::uint32_t cardFlags,
                    CardIdCallback onShow, CardIdCallback onButton12 = nullptr);
// --- Lists and cards the home screen reaches -------------------------------------------------
// Index pickers: the position of the chosen entry, or a value not below the count when
// cancelled (start: the entry shown first, 0xFFFF none). Ids end at the kind's none value.
std::uint32_t chooseSireIndex(std::uint16_t* sires, std::uint32_t start);
// The people lists sort the caller's array in place and stay open while the cards are browsed
// over them (closeTrainerList, closeBreederList close them for a visit).
std::uint32_t chooseTrainerIndex(std::uint16_t* trainers, std::uint32_t start);
std::uint32_t chooseOwnerIndex(std::uint16_t* owners, std::uint32_t start);
std::uint32_t chooseBreederIndex(std::uint16_t* breeders, std::uint32_t start);
void closeSireList();
void closeTrainerList();
void closeBreederList();
// Id pickers: the chosen id, or the kind's none value when cancelled.
std::uint32_t chooseSire(std::uint16_t* sires);
std::uint32_t chooseOwner(std::uint16_t* owners);
std::uint32_t chooseBreeder(std::uint16_t* breeders);
// Card browsers over a list from *index (written back): 2 the animal was taken, 5 a visit was
// asked for (trainers and farms), 14 closed.
inline constexpr int kCardVisit = 5;
int browseStallions(std::uint32_t count, std::uint32_t* index, const std::uint16_t* sires, std::uint32_t cardFlags);
int browseMares(std::uint32_t count, std::uint32_t* index, const std::uint16_t* mares, std::uint32_t cardFlags);
int browseTrainers(std::uint32_t count, std::uint32_t* index, const std::uint16_t* trainers, std::uint32_t cardFlags);
int browseOwners(std::uint32_t count, std::uint32_t* index, const std::uint16_t* owners, std::uint32_t cardFlags);
int browseBreeders(std::uint32_t count, std::uint32_t* index, const std::uint16_t* breeders, std::uint32_t cardFlags);
// The featured panel of the lead horses over the entries (0 the East, 1 the West) from *index;
// a larger entry ends it. 14 when closed, with *index at the page shown last.
int browseEastWestPanels(std::uint32_t count, std::uint32_t* index, const std::uint32_t* entries, std::uint32_t flags);
// Its flags: close and the paging buttons.
inline constexpr std::uint32_t kFeaturedPanelClose = 0x2;
inline constexpr std::uint32_t kFeaturedPanelPrevious = 0x4;
inline constexpr std::uint32_t kFeaturedPanelNext = 0x8;
// One card: the card's result (5 a visit for trainers and farms, 14 closed).
int showStallionCard(std::uint32_t sire, std::uint32_t cardFlags);
int showMareCard(std::uint32_t mare, std::uint32_t cardFlags);
int showYoungHorseCard(std::uint32_t pony, std::uint32_t cardFlags);
int showJockeyCard(std::uint32_t jockey, std::uint32_t cardFlags);
int showTrainerCard(std::uint32_t trainer, std::uint32_t cardFlags);
int showOwnerCard(std::uint32_t owner, std::uint32_t cardFlags);
int showBreederCard(std::uint32_t breeder, std::uint32_t cardFlags);

}  // namespace qv
