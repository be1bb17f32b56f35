// Yearlings become racehorses: at the new year every foal of age 3 leaves the foal table for a
// horse record freed this year. Foals of Japanese farms become main-table horses with a trainer
// of the training centres, foals of farms abroad become abroad horses with their owner's
// trainer and a jockey of their country. The player names his own and chooses their trainers
// (the game flow's part); these are the rules around it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace qv {

// The foals of this age become racehorses (of this age) at the new year.
inline constexpr std::uint32_t kYearlingAge = 3;
inline constexpr std::uint32_t kMostNewHorsesPerTrainer = 10;
// The trainers who take a new horse when every trainer has ten, beyond the limit.
inline constexpr std::uint32_t kFallbackTrainers[2] = {14, 3};

// One run of the promotion: the yearlings in the order they are placed (the player's first,
// then by their owner's fame, each owner's together in random order), the free horse records
// of the two tables, and the new horses each home trainer got this year.
struct YearlingPromotion {
    std::vector<std::uint16_t> yearlings;
    std::vector<std::uint16_t> mainSlots;
    std::vector<std::uint16_t> abroadSlots;
    std::size_t nextYearling = 0;
    std::size_t nextMainSlot = 0;
    std::size_t nextAbroadSlot = 0;
    std::array<std::uint8_t, 80> trainerNewHorses{};
};

// Finder filter over ponies: accepts the ponies of age 3 and records their placing keys.
std::uint32_t yearlingKey(std::uint32_t pony);
// The ponies of age 3, ordered by their keys, largest first.
std::vector<std::uint16_t> listYearlings();
// The free horse records (those flagged at stud) of the main and the abroad table, in id order.
void listFreeHorseSlots(std::vector<std::uint16_t>& mainSlots, std::vector<std::uint16_t>& abroadSlots);

// The next free record of the table; kNoHorse when none is left (nothing is taken then).
std::uint32_t takeMainSlot(YearlingPromotion& run);
std::uint32_t takeAbroadSlot(YearlingPromotion& run);
bool hasFreeMainSlot(const YearlingPromotion& run);
// A new horse given to a home trainer this year (counted up to 255).
void countNewHorse(YearlingPromotion& run, std::uint32_t trainer);
std::uint32_t newHorsesOfTrainer(const YearlingPromotion& run, std::uint32_t trainer);

// The racehorse made from a pony: its base record, parents, breeder, owner and sex, its build,
// ideal and body weight, and for a foal of a Japanese farm its rest farm, origin class and full
// vitality. The pony record itself is left to the caller.
void buildHorseFromPony(std::uint32_t pony, std::uint32_t horse);
// Body build 0-2 from the base record's speed and stamina.
std::uint32_t buildClassFromBase(std::uint32_t base);
// The ideal weight code of a foal of the sire and dam (kilograms 370 + 2 x code).
std::uint32_t newHorseIdealWeightCode(std::uint32_t sire, std::uint32_t dam);

// Whether the trainer turns a new horse down: he has had more new horses this year than a
// tenth of his trust, and the horse's quality is not above (100 - trust) / 2 + 20.
bool trainerRefusesNewHorse(std::uint32_t trainer, std::uint32_t horse, std::uint32_t newHorsesThisYear);
std::uint32_t newHorseQuality(std::uint32_t horse);

// The domestic trainers of 関東 (list 0) and 関西 (list 1), ended by 90.
using TrainerLists = std::array<std::vector<std::uint16_t>, 2>;
TrainerLists listHomeTrainers();
// The trainer of a computer owner's new horse: his favoured trainer with the fewest new horses
// (fewer than ten) for a horse of ability 45 or more, else one with room from the lists.
std::uint32_t chooseTrainerForNewHorse(const YearlingPromotion& run, std::uint32_t horse, const TrainerLists& lists);
// From a random place of each list in turn (the first one first), the first trainer with fewer
// than ten new horses; trainer 14 or 3 when every one has ten.
std::uint32_t findTrainerWithRoom(const YearlingPromotion& run, const TrainerLists& lists, std::uint32_t firstList);

// A new random name for the horse, noted as used in this run's index of names.
void giveRandomName(std::uint32_t horse);

// The rest of the run's yearlings become the computer owners' racehorses; a yearling for which
// no free record of its table is left becomes none. Every pony handled is freed.
void placeComputerYearlings(YearlingPromotion& run);

// The player's part of the run: places (or otherwise settles) the leading yearlings he owns
// and returns with run.nextYearling past them.
using PlayerYearlingPlacer = std::function<void(YearlingPromotion& run)>;
// The whole step: the yearlings listed and ordered, the free records listed, the player's
// yearlings handed to the placer (without one they are placed as the computer's are), the
// rest placed, and the watch list's foals that are gone forgotten.
void promoteYearlings(const PlayerYearlingPlacer& placePlayers);

}  // namespace qv
