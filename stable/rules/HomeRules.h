// What the home screen decides without drawing anything: which buttons and hover labels a
// base shows in the first weeks of the game, the ticker's text, the stable horse's moods and
// animations, whether it takes the food it is offered, tidying the watch list, and the
// searches of the farm talk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/NumberedId.h"
#include "engine/WindowCommands.h"
#include "programme/world/RaceKey.h"

namespace qv {

// The home screen's views.
inline constexpr std::uint32_t kOfficeBase = 0;
inline constexpr std::uint32_t kStableBase = 1;
inline constexpr std::uint32_t kFarmBase = 2;

// The first game year while month x 4 + week is below n.
bool isEarlyWeek(std::uint32_t n);

// The home screen's commands, the ids of its buttons: the three bases (in the order of the
// bases), the command bar, the watch list's, the newspaper's and mating's, the office's and the
// stable's own icons, and the watch entries, FirstWatchEntry + slot. None is no button's.
enum class HomeCommand : std::uint16_t {
    None = 0,
    Office = 256,
    Stable = 257,
    Farm = 258,
    HorseInfo = 259,
    PeopleInfo = 260,
    Programme = 261,
    Training = 262,
    System = 263,
    EndWeek = 264,
    SortWatchList = 265,
    Newspaper = 266,
    Mating = 267,
    Chronicle = 268,
    Records = 269,
    Honours = 270,
    MemorialHall = 271,
    Retirement = 272,
    RegularJockey = 273,
    FirstWatchEntry = 512,
};
inline constexpr std::uint32_t kWatchEntryButtons = 15;

// One button of the home screen: command, rectangle, pictures, transparent or not.
struct HomeButtonSpec {
    HomeCommand id;
    int x, y, w, h;
    PictureId normal, pressed;
    int transparent;
};
// The buttons Office to RegularJockey in the order the screen builds them; the watch entries
// share one row (homeButton(HomeCommand::FirstWatchEntry)) placed 24 slot lower.
inline constexpr std::size_t kHomeButtonCount = 18;
const HomeButtonSpec& homeButtonAt(std::size_t index);
const HomeButtonSpec* homeButton(HomeCommand id);
// The watch entry of a command, or kWatchEntryButtons for another command.
std::uint32_t watchEntryOf(HomeCommand id);
// Whether the button shows in the base this week.
bool isHomeButtonShown(HomeCommand id, std::uint32_t base);

// The hover labels: 5 for every base, 4 more in the office, 2 more in the stable.
std::uint32_t hoverLabelCount(std::uint32_t base);
// The label's button; None past the base's labels.
HomeCommand hoverLabelButton(std::uint32_t base, std::uint32_t index);
const char* hoverLabelText(std::uint32_t base, std::uint32_t index);
bool isHoverLabelActive(std::uint32_t base, std::uint32_t index);
// The active label whose button holds the point, or -1.
int hoverLabelAt(int x, int y, std::uint32_t base);

// The ticker's text: the headlines, then fillers up to three items, joined by four full-width
// spaces and ended by one space. Items that would not fit the buffer (terminator included)
// are left out. Returns the length in bytes.
inline constexpr std::size_t kTickerTextBytes = 1024;
std::size_t composeTickerText(char* out, std::size_t capacity, const char* const* headlines, std::size_t count,
                              const char* const* fillers);
// A single text (the new year's) ended by one space, cut to fit.
std::size_t composeTickerSingle(char* out, std::size_t capacity, const char* text);

// The stable horse's animation states (0-13, 14 none) and moods (0-13, 14 none).
inline constexpr std::uint32_t kNoSpriteState = 14;
inline constexpr std::uint32_t kPauseState = 13;
inline constexpr std::uint8_t kSequenceEnd = 0xFF;
struct SpriteAnimation {
    PictureId base;
    std::int32_t stride;
    std::uint32_t period;
    const std::uint8_t* sequence;  // ended by kSequenceEnd
};
const SpriteAnimation& stableAnimation(std::uint32_t state);
const SpriteAnimation& farmAnimation(std::uint32_t state);
// The next state after the pause, drawn from the mood's row.
std::uint32_t nextStableState(std::uint32_t mood);
std::uint32_t chooseStableMood(std::uint32_t horse);
// Whether the horse eats what it is offered: a heavy horse mostly does, a light one seldom.
bool likesFood(std::uint32_t horse);
// The reaction state: 11 eats, 12 refuses; 7 and 10 when tired.
std::uint32_t foodReactionState(bool eats, bool tired);

// Moves the used watch-list entries to the front in their order. False when no used entry
// comes after an empty one (nothing to tidy).
bool canTidyWatchList();
void tidyWatchList();

// The horse's best career G1 win: the lowest priority rank (0xFFFFFFFF none) and its race
// (none). A place past the field ends the walk.
struct BestG1Win {
    std::uint32_t rank;
    RaceId race;
};
BestG1Win bestCareerG1Race(std::uint32_t horse);
// Last week's G1 keys in the order the farm talk looks at them; returns their count (at most
// 16).
std::uint32_t lastWeekG1Races(RaceKey* out);

}  // namespace qv
