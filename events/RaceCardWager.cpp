/*
 * Keeps a single wager in memory; storing one replaces the last and raises the pending flag, which
 * can also be changed alone.
 */
#include "events/RaceCardWager.h"

namespace qv {

namespace {

WagerRecord wager{0x0F00, 50, 0x0F00};
std::uint32_t pending = 0;

}  // namespace

void setRaceCardWager(const WagerRecord& w) {
    wager = w;
    pending = 1;
}
const WagerRecord& raceCardWager() { return wager; }
std::uint32_t isRaceCardWagerPending() { return pending; }
void setRaceCardWagerPending(std::uint32_t flag) { pending = flag != 0 ? 1 : 0; }

}  // namespace qv
