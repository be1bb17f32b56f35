// What the rest of the game calls of the stable and farm management: the weekday's home
// screen, its music, and sending horses out to pasture.
#pragma once

#include <cstdint>

namespace qv {

// The weekday: the week's music, the home screen of the current base, on the first pass the
// weekly world update (unless the week was resumed from a load), then the screen until the
// player ends the weekday or leaves the game (the system menu sets the game-over bit first).
void homeLoop();
// Builds and shows the home screen of the base (0-2) unless it is open; hides it when open.
void openHomeScreen(std::uint32_t base);
void closeHomeScreen(std::uint32_t flag);
// The screen forgets its remembered horse (3840) and broodmare (2466).
void resetHomeSelections();
// The year, month, week and money at the top left of the home screen.
void drawStatusHeader();

// The auction of an imported broodmare or stallion at its price against the farms of the
// list (ended by 50); 1 when the player wins it (and pays).
std::uint32_t bidForBroodmare(std::uint32_t mare, std::uint32_t price, const std::uint16_t* bidders,
                              std::uint32_t bidderCount);
std::uint32_t bidForStallion(std::uint32_t sire, std::uint32_t price, const std::uint16_t* bidders,
                             std::uint32_t bidderCount);

// 1 when one of the player's horses has its next race in the current month and week and that
// race is a G1 (the home screen then plays its G1 music).
std::uint32_t ownHorseRunsG1ThisWeek();

// Rests the horse at a farm for four weeks: its condition drops to below 10 at most, the
// player's horse's plan makes room for eight weeks, another horse's next race is the rest.
void sendToPasture(std::uint32_t horse);

// The trainers' rest decisions after the big races (event row 2): computer owners' horses
// rest at once, the player is asked about his tired horses on their cards.
void proposeRest(std::uint32_t key);
void proposeRestForFinishers();
void proposeRestForGroup(std::uint32_t key);
void proposeRestForGradedWinners(std::uint32_t key);
void proposeRestForG1Finishers();
void proposeRestForForeignBred();
// The player's horses of the list (ended by 3840), one by one.
void proposeRestForList(const std::uint16_t* list);
// The home screen gathers the week's news items again (a horse's race of this week was
// dropped).
void markTickerStale(std::uint32_t flag);

// What the horse card of one of the player's active horses shows of its own state, and what
// its commands 264-275 change there.
struct HorseCardView {
    std::uint32_t horse = 3840;
    std::uint32_t buttonFlags = 0;  // bit 11: button 267 may show
    bool showButton265 = true;
    bool showButton267 = false;
};
// Runs a card command: the talks with the trainer, the notes, the calendar, the gear. Returns
// the result that ends the card (2 retired or a new regular jockey, 3, 4, 11), or -1 when the
// card stays open.
int runHorseCardCommand(HorseCardView& card, std::uint32_t command);

// The player's notes on a horse of a stable slot, or on a foal of a foal slot.
void editUserHorseMemo(std::uint32_t slot);
void editUserPonyMemo(std::uint32_t slot);
// The race gear of one of the player's horses, chosen with its trainer.
void consultRaceGear(std::uint32_t horse);
// The week's final workouts of the player's horses that race this week (home command 262).
void trainingCommand();
// A young horse of the player gallops 200 metres and shows its time.
void runFoalTrial(std::uint32_t pony);

// A picker over the listed horses with the card of the chosen one, until the player closes it.
void pickAndBrowseHorses(std::uint32_t count, const std::uint16_t* horses, std::uint32_t cardFlags);

}  // namespace qv
