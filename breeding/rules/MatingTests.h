// The tests every mating decision rests on: how inbred a would-be foal would be, how varied
// its great-grandparents' lines are, nicks and opposed lines, farm regions, how rare a
// stallion's line is in a region, the season's bookings and what a stallion may still take,
// and whether the player can pay. They read the world and change nothing in it; the three
// working tables (bookings, line ranks, stallion pedigree rows) live for one mating operation.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

// Mares of this age and older are not mated: they leave service at the new year.
inline constexpr std::uint32_t kMatingAgeLimit = 15;

// A horse's own ancestor and the 14 ancestors of its three generations above, by generation,
// the sire's side first within each.
using MatePedigreeRow = std::array<std::uint16_t, 15>;

MatePedigreeRow marePedigreeRow(std::uint32_t mare);
MatePedigreeRow sirePedigreeRow(std::uint32_t sire);
// Fills the stallion's row of the operation's cache (the collectors call it for each stallion
// they admit); the cached test reads only cached rows.
void cacheSirePedigree(std::uint32_t sire);

// The highest blood share (hundredths of a percent) of an ancestor met more than once in the
// four generations of a would-be foal; 0 when none is shared. The unknown ancestor counts like
// any other, so incomplete pedigrees look inbred.
std::uint32_t maxInbreeding(std::uint32_t mare, std::uint32_t sire);
// As maxInbreeding; `ancestor` names the first ancestor giving the result (25600 for 0).
std::uint32_t maxInbreedingAncestor(std::uint32_t mare, std::uint32_t sire, std::uint32_t& ancestor);
// As maxInbreeding, from the mare's row and the stallion's cached row only.
std::uint32_t maxInbreedingCached(const MatePedigreeRow& mare, std::uint32_t sire);
// The same from two rows (what the cached form interleaves).
std::uint32_t maxInbreedingOfRows(const MatePedigreeRow& sire, const MatePedigreeRow& mare);

// -1 when the eight great-grandparents are not varied enough (fewer than 7 root lines, or 6
// with fewer than 7 lines), else the number of their distinct lines with flag A.
int greatGrandparentLineDiversity(std::uint32_t sire, std::uint32_t mare);
// The same over a four-generation table of 30 entries (positions 6-13 are read).
int greatGrandparentDiversityOf(const std::uint16_t* table);
bool isNickCross(std::uint32_t sire, std::uint32_t mare);
bool hasOpposedBias(std::uint32_t sire, std::uint32_t mare);
bool isSameFarmRegion(std::uint32_t sire, std::uint32_t mare);
bool isSireInPlayerRegion(std::uint32_t sire);

// Ranks the lines by their stallions in a region (0 Japan, 1 USA, 2 Europe).
void rankBloodLinesByStallions(std::uint32_t mode);
std::uint32_t bloodLineStallionRank(std::uint32_t line);
std::uint32_t presentBloodLines();
// The stallion's line is one of the n least common lines present in the ranked region.
bool isRareLineSire(std::uint32_t sire, std::uint32_t n);

std::uint32_t sireBookCapacity(std::uint32_t sire);
std::uint32_t playerBookingBonus(std::uint32_t sire);
bool isSireBookedOut(std::uint32_t sire);
bool hasRoomForPlayerMare(std::uint32_t sire);
std::uint32_t sireBookings(std::uint32_t sire);
void clearSireBookings();
void recountSireBookings();
void addSireBooking(std::uint32_t sire);

bool canAffordSire(std::uint32_t sire);
bool canAffordPolicy(std::uint32_t mares);
bool suitsSecretaryTaste(std::uint32_t sire);
bool isMareOpenForMating(std::uint32_t mare);
// The player's open mares, written to `out` (ended by 2466); their number.
std::uint32_t countOpenPlayerMares(std::uint16_t* out, std::uint32_t capacity);
bool playerFarmHasSires();
bool playerFarmHasMares();

}  // namespace qv
