// The entry topics' checks and the predicates they share; what the entry confirmation calls
// is in news/Services.h.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"
#include "world/IdTests.h"

namespace qv {

inline constexpr std::uint32_t kEntryTopicCount = 25;

// What every check receives from the confirmation: the selection (one byte per listed horse,
// non-zero when kept), the listed horses (ended by an invalid id), the first entry of each
// weekly race slot (one more ends slot 70) and the entered horses.
struct EntryTopicArgs {
    const std::uint8_t* selection;
    const std::uint16_t* horses;
    const std::uint16_t* raceIndex;
    const std::uint16_t* runners;
};
// Non-zero when the topic is used up for the rest of the game.
using EntryTopicCheck = int (*)(const EntryTopicArgs&);

// The saved set (any i of 25 or more counts as done) and this week's fired set.
bool isEntryTopicDone(std::uint32_t i);
void markEntryTopicFired(std::uint32_t i);
// The week the checks were started in; a key of that month and week.
void storeEntryTopicDate();
bool isTopicWeekKey(RaceKey key);
// The horse's next race is this week's and the horse is among the first 16 of its entries.
bool horseRunsThisWeek(std::uint32_t horse, const std::uint16_t* raceIndex, const std::uint16_t* runners);
// The years in a row back from last year the horse took that place in the race, at most 4 and
// at most its seasons of racing before this one.
std::uint32_t consecutiveYearsAtPlace(std::uint32_t horse, RaceKey key, std::uint32_t place);
// This year's winner of the trial when it is the player's, kept entered and heads for the
// target (in the stored week); kNoHorse otherwise.
std::uint32_t ownTrialWinnerFor(const std::uint8_t* selection, const std::uint16_t* horses, RaceKey target,
                                RaceKey trial);
// This year's winner of the trial of another owner (not the club) heading for the target,
// with the first kept horse of the player heading there too; none in both when there is none.
struct TrialPair {
    std::uint32_t own = kNoHorse;
    std::uint32_t rival = kNoHorse;
};
TrialPair rivalTrialWinnerAgainstOwn(const std::uint8_t* selection, const std::uint16_t* horses, RaceKey target,
                                     RaceKey trial);
// The temperament that race gear has brought down with the horse's races; -1 when the
// lowering fails.
std::int32_t loweredTemperament(std::uint32_t horse);

}  // namespace qv
