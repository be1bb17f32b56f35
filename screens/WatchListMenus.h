// The watch list as the cards and the home screen ask for it: registering a horse, stallion,
// broodmare, foal or person from a card, and the numbered menu of the 15 slots.
#pragma once

#include <cstdint>

namespace qv {

// The kinds of a watch-list entry.
enum WatchListKind : std::uint32_t {
    kWatchHorse = 1,
    kWatchStallion = 2,
    kWatchMare = 3,
    kWatchFoal = 4,
    kWatchJockey = 5,
    kWatchTrainer = 6,
    kWatchOwner = 7,
    kWatchFarm = 8,
};

// The name the secretary says: people with 騎手, 調教師 or さん; at most 32 bytes.
const char* watchListEntityName(std::uint32_t kind, std::uint32_t id);

// The secretary tells the player when the list is full (12120) or the entity is on it
// already (12121); otherwise she asks (12122), and on Yes the slot menu stores it in the slot
// chosen (12123), replacing what the slot held. Returns the last message said (12122 when the
// player declined or cancelled the menu).
std::uint32_t askAddToWatchList(std::uint32_t kind, std::uint32_t id);

// The numbered menu of the 15 slots: the slot chosen, or a value isWatchListSlot rejects for a
// cancel. atDefaultPlace centres it; otherwise it stands at watchListMenuX, watchListMenuY.
std::int32_t chooseWatchListSlot(bool atDefaultPlace);
// "N.name" of a slot, in one buffer each call overwrites.
const char* watchListMenuText(std::uint32_t slot);
// Where the home screen and the cards put the menu: left of x 641 by its widest text.
int watchListMenuX();
inline int watchListMenuY() { return 97; }

inline bool isWatchListSlot(std::int32_t index) { return static_cast<std::uint32_t>(index) < 15; }

}  // namespace qv
