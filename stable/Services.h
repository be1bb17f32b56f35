// What the rest of the game calls of the stable and farm management: the weekday's home
// screen, its music, and sending horses out to pasture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"
#include "stable/rules/Advisers.h"
#include "world/IdTests.h"

namespace qv {

class InfoCard;

// The weekday: the week's music, the home screen of the current base, on the first pass the
// weekly world update (unless the week was resumed from a load), then the screen until the
// player ends the weekday or leaves the game (the system menu sets the game-over bit first).
void homeLoop();
// Builds and shows the home screen of the base (0-2, 3 the player's base) unless it is open;
// a base given is shown without being stored. Closing hides it again.
void openHomeScreen(std::uint32_t base);
void closeHomeScreen(std::uint32_t redrawAll);
// The stall and the paddock forget their animals (kNoHorse, kNoMare): at the end of every week and
// when the season loop starts, so that the next week shows another mare.
void resetHomeSprites();
// The year, month, week and money at the top left of the home screen brought up to date
// (nothing while it is closed): drawn now where no window lies over it, else as soon as none
// does. A change of the player's money reaches it by itself.
void drawStatusHeader();
// The base the home screen shows (0 office, 1 stable, 2 farm).
std::uint32_t shownHomeBase();
// Redraws the animal of the shown base over a scene drawn on the home screen.
void animateHomeSprite();
// The end-of-week question of the secretary; true for Yes.
bool confirmEndOfWeek();

// --- Sales ---------------------------------------------------------------------------------

// The yearly auctions: October week 1 the broodmares of the computer farms, August week 1 the
// unowned young horses of the Hokkaido farms. Each runs on the weekday before the home screen.
void runMareAuction();
void runAuction();

// How the player takes part in a bidding at the price: 0-2 a delegate (farm manager,
// secretary, club owner), 3 a limit he enters, 4 outright; another value when he cancelled.
std::uint32_t auctionChoiceMenu(std::uint32_t price);
// A sealed bidding at the price against the computer bidders of the list (ended by 50), with
// the result shown; 1 when the player won (and paid), the lot otherwise going to the winner.
// Broodmares: mode 0 at the October auction, 1 at the new year's offers.
std::uint32_t bidForMare(std::uint32_t mare, std::uint32_t price, const std::uint16_t* bidders, std::uint32_t mode);
std::uint32_t bidForStallion(std::uint32_t sire, std::uint32_t price, const std::uint16_t* bidders);
// Young horses against owners; a won one takes a foal slot with owner 38. An offered foreign
// foal also moves to the player's farm, or to the winner's farm.
std::uint32_t bidForPony(std::uint32_t pony, std::uint32_t price, const std::uint16_t* bidders);
std::uint32_t bidForOfferedFoal(std::uint32_t pony, std::uint32_t price, const std::uint16_t* bidders);
// The advisers present their picks of the lots before the player marks them; the marks they
// leave (non-zero: marked) run parallel to the lots, which they may reorder.
void runMareAdvisers(std::vector<std::uint16_t>& mares, std::vector<std::uint16_t>& marks);
void runPonyAdvisers(std::vector<std::uint16_t>& ponies, std::vector<std::uint16_t>& marks, bool foalOffer,
                     AgeRoom roomForAge);
// The advice button of a lot's card while the player browses the lots: the farm manager, the
// secretary, the home trainer and the club owner (when active) each say a word on the broodmare
// or young horse.
void adviseOnAuctionMare(std::uint32_t mare);
void adviseOnAuctionPony(std::uint32_t pony);
// The card of a young horse on offer from the list row the player pressed (its mark cleared
// first), with the advisers' word on its advice button: choosing it (9) marks the row the card
// ended on. The rows follow `lots`.
void browseSalePonyCard(const std::vector<std::uint16_t>& lots, std::uint32_t row, std::uint32_t cardFlags);
// One lot bid for in the sale hall. A price the player cannot pay with 50 to spare passes it
// over with the farm manager's word (kSaleLotPassedOver); else its summary (a
// HorseSummaryWindow mode) and the money panel stand beside the bidding against the bidders
// drawn for it: 1 when the player won it, 0 when he did not.
inline constexpr std::uint32_t kSaleLotPassedOver = 2;
using SaleLotBidders = std::uint32_t (*)(std::uint32_t horse, std::uint16_t* out);
using SaleLotBid = std::uint32_t (*)(std::uint32_t horse, std::uint32_t price, const std::uint16_t* bidders);
// The lot's card, when the caller showed one, gives way to the summary (or closes when the lot
// is passed over).
std::uint32_t bidForSaleLot(std::uint32_t horse, std::uint32_t price, std::uint32_t summaryMode,
                            SaleLotBidders drawBidders, SaleLotBid bid, InfoCard* lotCard = nullptr);
// A sale's backdrop (a MAINWIN picture) over the home screen, and the home screen painted again
// with its animal once the sale is over.
void drawSaleBackdrop(MainWindowKey key);
void repaintHomeAfterSale();
// The marked lots first, each group in its order.
void orderMarkedFirst(std::vector<std::uint16_t>& ids, std::vector<std::uint16_t>& marks);

// 1 when one of the player's horses has its next race in the current month and week and that
// race is a G1 (the home screen then plays its G1 music).
std::uint32_t ownHorseRunsG1ThisWeek();

// Rests the horse at a farm for four weeks: its condition drops to below 10 at most, the
// player's horse's plan makes room for eight weeks, another horse's next race is the rest.
void sendToPasture(std::uint32_t horse);

// The trainers' rest decisions after the big races (event row 2): computer owners' horses
// rest at once, the player is asked about his tired horses on their cards.
void proposeRest(RaceKey race);
void proposeRestForFinishers();
void proposeRestForGroup(RaceKey race);
void proposeRestForGradedWinners(RaceKey key);
void proposeRestForG1Finishers();
void proposeRestForForeignBred();
// The player's horses of the list (ended by kNoHorse), one by one.
void proposeRestForList(const std::uint16_t* list);
// The home screen gathers the week's news items again (a horse's race of this week was
// dropped).
void markTickerStale(std::uint32_t flag);

// The horse card's commands (screens/HorseCard.h).
enum class HorseCardCommand : std::uint16_t;

// The horse card of one of the player's active horses, as its talks with the trainer and the
// caller's own codes see it; the card shows their outcome from the horse's records afterwards.
struct HorseCardView {
    std::uint32_t horse = kNoHorse;
};
// Runs a card command: the talks with the trainer, the notes, the calendar, the gear. Returns
// the result that ends the card (2 retired or a new regular jockey, 3, 4, 11), or -1 when the
// card stays open.
int runHorseCardCommand(HorseCardView& card, HorseCardCommand command);

// The player's notes on a horse of a stable slot.
void editUserHorseMemo(std::uint32_t slot);
// The notes of a stable horse beside someone talking about it (the jockeys after a race): the
// memo dialog without OK and cancel, opened on the slot's notes, hidden and shown again while
// the speaker changes, and closed with the edited notes stored back into the slot. One at a
// time; the calls do nothing without an open one.
void openCompanionMemo(std::uint32_t slot);
void hideCompanionMemo();
void showCompanionMemo();
void closeCompanionMemo();
// The race gear of one of the player's horses, chosen with its trainer.
void consultRaceGear(std::uint32_t horse);
// The week's final workouts of the player's horses that race this week (home command 262).
void trainingCommand();
// A young horse of the player gallops 200 metres and shows its time.
void runFoalTrial(std::uint32_t pony);

// The pickers over a list with the card of the chosen entry, the picker kept open while the
// cards are browsed; they end when the player cancels the picker or takes an animal on its card
// (pickAndViewHorses never takes one). The count ids are followed by the end mark (the id
// space's none value), as the finders write them.
void pickAndBrowseHorses(std::uint32_t count, const std::uint16_t* horses, std::uint32_t cardFlags);
void pickAndViewHorses(std::uint32_t count, const std::uint16_t* horses, std::uint32_t cardFlags);
void pickAndBrowseSires(std::uint32_t count, const std::uint16_t* sires, std::uint32_t cardFlags);
void pickAndBrowseMares(std::uint32_t count, const std::uint16_t* mares, std::uint32_t cardFlags);
void pickAndBrowseFoals(std::uint32_t count, const std::uint16_t* ponies, std::uint32_t cardFlags);

// The talks with a trainer about the player's horses in his stable: retirement (aged 4 and
// over) and the regular jockey; from the trainer visit and the stable view.
void consultTrainerHorses(std::uint32_t trainer);
void consultTrainerJockeys(std::uint32_t trainer);

// The visits of a farm and of a trainer's stable, and their windows, which other scenes also
// open as scenery over which they run their own messages.
void visitFarm(std::uint32_t farm);
// The farm chosen for this week's visit (50 none; the home screen forgets it every week).
std::uint32_t homeVisitedFarm();
// The farm the player is visiting now (its window is open), 50 when none.
std::uint32_t visitedFarm();
void visitTrainer(std::uint32_t trainer);
class FarmVisitWindow;
class TrainerVisitWindow;
FarmVisitWindow* constructFarmVisitWindow();
void destroyFarmVisitWindow(FarmVisitWindow* window);
int openFarmVisit(FarmVisitWindow& window, std::uint32_t farm);
void closeFarmVisit(FarmVisitWindow& window);
TrainerVisitWindow* constructTrainerVisitWindow();
void destroyTrainerVisitWindow(TrainerVisitWindow* window);
int openTrainerVisit(TrainerVisitWindow& window, std::uint32_t trainer);
void closeTrainerVisit(TrainerVisitWindow& window);

}  // namespace qv
