// The new year's renewal of records and people, the rules without the secretary's words: the
// featured retired horses of the year and the future of the player's retired horses, the
// prize-money record, the freeing of retired racehorses, every horse a year older, the year's
// prize money cleared; and the bookkeeping of the run's work areas (the free pedigree records,
// the user names nobody keeps).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/NumberedId.h"
#include "world/IdTests.h"

namespace qv {

// The retired racehorses of the main table that do not go to stud: the player's, in id
// order, and the two featured horses (関東, 関西; kNoHorse none) chosen among all of them.
struct RetiredHorseReview {
    std::vector<std::uint16_t> playersHorses;
    std::array<std::uint16_t, 2> featured{kNoHorse, kNoHorse};
};
RetiredHorseReview reviewRetiredHorses();

// The future of one of the player's retired horses, 0-6 (0: a featured horse); draws from the
// game generator for the others. The message that tells it.
std::uint32_t retiredHorseFutureKind(std::uint32_t horse, const RetiredHorseReview& review);
MessageNumber retiredHorseFutureMessage(std::uint32_t kind);

// The featured entry of region slot 0 or 1: the horse's name, its first main win, starts,
// wins and owner.
void storeFeaturedHorse(std::uint32_t slot, std::uint32_t horse);

// The retired main-table horse with the most prize money (the player's first on equal money,
// then the lower id); kNoHorse when none retired.
std::uint32_t bestRetiredEarner();
// In the first game year, the retirement of the legend of the story marks its event done.
void noteLegendRetirement();
// Whether the horse's prize money beats the record; the record then becomes the horse's.
bool beatsPrizeMoneyRecord(std::uint32_t horse);
void setPrizeMoneyRecord(std::uint32_t horse);

// The retired racehorses of the main and abroad tables leave: out of the player's stable,
// their base records freed unless they serve a broodmare or stallion, their records freed
// (flagged at stud); the names of the horses that race on are flagged as kept; the watch
// list, the hall of fame and the player's home horse forget horses at stud.
void purgeRetiredHorses();

// Every base record in use one year older, at most 30.
void ageBaseHorses();
// This year's progeny earnings of the stallions, prize money of owners, farms and trainers
// and the trainers' finishes back to 0.
void clearYearlyPrizeMoney();

// The pedigree records without a name, in index order, into the run's free list (ended by
// 25600); their count.
std::uint32_t collectFreeAncestors();
// Every user name slot that nothing flagged as kept this year is freed.
void releaseUnusedUserNames();

}  // namespace qv
