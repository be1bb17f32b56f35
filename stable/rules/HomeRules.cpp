/*
 * Holds the home screen's decisions, mostly as constant tables with small lookups over them. A
 * command id leads to a button row, whose visibility rule is checked against the calendar and the
 * current base; hover labels name a button and go through the same rows. The stable horse's mood
 * is computed from its records, selects a row of weighted states, and the drawn state selects an
 * animation. The rest composes the ticker text into the caller's buffer, compacts the watch list
 * in place and searches career and calendar data for G1 races.
 */
#include "stable/rules/HomeRules.h"

#include <array>
#include <cstring>
#include <iterator>

#include "PictureIds.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/ResultHistory.h"
#include "world/CareerChain.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

// When a button shows: always, not before week index n of the first year, in one base, or
// in the mating months.
enum class Shown : std::uint8_t { Always, NotEarly2, NotEarly8, Office, Stable, MatingMonths };

// Keeps the visibility rule beside the public spec, so callers receive only the spec and ask
// isHomeButtonShown for the rest.
struct ButtonRow {
    HomeButtonSpec spec;
    Shown shown;
};

// The extra last row, at index kHomeButtonCount, serves the watch entries. Rows are not sorted by
// command id, so lookups compare ids instead of computing an index. Chronicle and Retirement, like
// Records and RegularJockey, share a rectangle, which works because one shows in the office and
// the other in the stable.
constexpr ButtonRow kButtons[kHomeButtonCount + 1] = {
    {{HomeCommand::Office, 672, 16, 32, 32, pic::OfficeIcon, pic::OfficeIcon, 1}, Shown::NotEarly2},
    {{HomeCommand::Stable, 712, 16, 32, 32, pic::StableIcon, pic::StableIcon, 1}, Shown::NotEarly2},
    {{HomeCommand::Farm, 752, 16, 32, 32, pic::FarmIcon, pic::FarmIcon, 1}, Shown::NotEarly8},
    {{HomeCommand::HorseInfo, 72, 472, 112, 24, pic::HorseInfoButton, pic::HorseInfoButtonPressed, 0}, Shown::Always},
    {{HomeCommand::PeopleInfo, 192, 472, 112, 24, pic::PeopleInfoButton, pic::PeopleInfoButtonPressed, 0},
     Shown::Always},
    {{HomeCommand::Programme, 312, 472, 112, 24, pic::HomeProgrammeButton, pic::HomeProgrammeButtonPressed, 0},
     Shown::Always},
    {{HomeCommand::Training, 432, 472, 112, 24, pic::TrainingButton, pic::TrainingButtonPressed, 0}, Shown::Always},
    {{HomeCommand::System, 552, 472, 112, 24, pic::SystemButton, pic::SystemButtonPressed, 0}, Shown::Always},
    {{HomeCommand::EndWeek, 672, 472, 112, 24, pic::EndWeekButton, pic::EndWeekButtonPressed, 0}, Shown::Always},
    {{HomeCommand::SortWatchList, 648, 64, 112, 24, pic::SortWatchListButton, pic::SortWatchListButtonPressed, 0},
     Shown::NotEarly2},
    {{HomeCommand::Mating, 24, 444, 32, 32, pic::MatingIcon, pic::MatingIcon, 1}, Shown::MatingMonths},
    {{HomeCommand::Newspaper, 624, 16, 32, 32, pic::NewspaperIcon, pic::NewspaperIcon, 1}, Shown::Always},
    {{HomeCommand::Chronicle, 16, 96, 32, 32, pic::ChronicleIcon, pic::ChronicleIcon, 1}, Shown::Office},
    {{HomeCommand::Records, 56, 96, 32, 32, pic::RecordsIcon, pic::RecordsIcon, 1}, Shown::Office},
    {{HomeCommand::Honours, 96, 96, 32, 32, pic::HonoursIcon, pic::HonoursIcon, 1}, Shown::Office},
    {{HomeCommand::MemorialHall, 136, 96, 32, 32, pic::MemorialIcon, pic::MemorialIcon, 1}, Shown::Office},
    {{HomeCommand::Retirement, 16, 96, 32, 32, pic::RetirementIcon, pic::RetirementIcon, 1}, Shown::Stable},
    {{HomeCommand::RegularJockey, 56, 96, 32, 32, pic::RegularJockeyIcon, pic::RegularJockeyIcon, 1}, Shown::Stable},
    // The watch entries share one row: FirstWatchEntry + i at y 104 + 24 i.
    {{HomeCommand::FirstWatchEntry, 616, 104, 16, 16, pic::WatchEntryButton, pic::WatchEntryButtonPressed, 1},
     Shown::NotEarly2},
};

const ButtonRow* buttonRow(HomeCommand id) {
    // Every watch entry id maps to the shared last row, whose own id is FirstWatchEntry;
    // FirstWatchEntry + 3 would find no match in the loop below.
    if (watchEntryOf(id) < kWatchEntryButtons) return &kButtons[kHomeButtonCount];
    for (const ButtonRow& row : kButtons) {
        if (row.spec.id == id) return &row;
    }
    return nullptr;
}

bool isShown(Shown shown, std::uint32_t base) {
    switch (shown) {
        case Shown::Always: return true;
        case Shown::NotEarly2: return !isEarlyWeek(2);
        case Shown::NotEarly8: return !isEarlyWeek(8);
        case Shown::Office: return base == kOfficeBase;
        case Shown::Stable: return base == kStableBase;
        // Months count from 0, so these are May and June.
        case Shown::MatingMonths: return currentMonth() == 4 || currentMonth() == 5;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

struct LabelRow {
    HomeCommand button;
    const char* text;
};
const LabelRow kCommonLabels[5] = {
    {HomeCommand::Office, "事務所"_sj.c_str()}, {HomeCommand::Stable, "厩舎"_sj.c_str()},
    {HomeCommand::Farm, "牧場"_sj.c_str()},     {HomeCommand::Newspaper, "新聞"_sj.c_str()},
    {HomeCommand::Mating, "種付け"_sj.c_str()},
};
const LabelRow kOfficeLabels[4] = {{HomeCommand::Chronicle, "年表"_sj.c_str()},
                                   {HomeCommand::Records, "レコード"_sj.c_str()},
                                   {HomeCommand::Honours, "カップ"_sj.c_str()},
                                   {HomeCommand::MemorialHall, "殿堂馬"_sj.c_str()}};
const LabelRow kStableLabels[2] = {{HomeCommand::Retirement, "引退"_sj.c_str()},
                                   {HomeCommand::RegularJockey, "主戦騎手変更"_sj.c_str()}};

// Indexes 0 to 4 mean the same label in every base, and the base's own labels follow. Index 6 is
// the second office label in the office, the second stable label in the stable and nothing in the
// farm. The limits 9 and 7 have to agree with hoverLabelCount.
const LabelRow* labelRow(std::uint32_t base, std::uint32_t index) {
    if (index < 5) return &kCommonLabels[index];
    if (base == kOfficeBase && index < 9) return &kOfficeLabels[index - 5];
    if (base == kStableBase && index < 7) return &kStableLabels[index - 5];
    return nullptr;
}

// Appends text and the separator when both fit with the terminator and the closing space.
bool appendItem(char* out, std::size_t capacity, std::size_t& length, const char* text, const char* separator) {
    const std::size_t n = std::strlen(text);
    const std::size_t s = std::strlen(separator);
    // The 2 reserves the closing space and the terminator, which the caller writes without another
    // check. With capacity 1024 and length 1000, text and separator may take 22 bytes together. On
    // failure neither the buffer nor the length changes.
    if (length + n + s + 2 > capacity) return false;
    std::memcpy(out + length, text, n);
    std::memcpy(out + length + n, separator, s);
    length += n + s;
    return true;
}

constexpr std::uint8_t kSeq0[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSequenceEnd};
constexpr std::uint8_t kSeq1[] = {0, 0, 0, 0, 1, 3, 3, 3, 3, 3, 1, 0, 4, 5, 5,           5,
                                  5, 5, 5, 5, 5, 4, 0, 2, 2, 2, 2, 1, 1, 1, kSequenceEnd};
constexpr std::uint8_t kSeq2[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 1, 1, 1, 1, 2, 3, 4, 5, 6, 5, 4,           4,
                                  5, 6, 5, 4, 4, 5, 6, 5, 3, 1, 1, 3, 5, 6, 5, 4, 4, 5, 6, 5, 4,           4,
                                  5, 6, 5, 4, 3, 2, 1, 1, 1, 1, 3, 3, 3, 3, 2, 1, 0, 0, 0, 0, kSequenceEnd};
constexpr std::uint8_t kSeq3[] = {0, 1, 2, 1, 0, 3, 4, 3, 0, 1, 2, 1, 0, 3, 4, 3, 0,           5, 6,
                                  7, 8, 8, 8, 8, 7, 6, 5, 5, 6, 7, 8, 8, 8, 8, 7, 6,           5, 0,
                                  3, 4, 3, 0, 1, 2, 1, 0, 3, 4, 3, 0, 1, 2, 1, 0, kSequenceEnd};
constexpr std::uint8_t kSeq4[] = {0, 1, 2, kSequenceEnd};
constexpr std::uint8_t kSeq5[] = {0, 1, 2, 2, 1, 0, 6, 4, 6, 6, 4, 6, 0, 1, 2, 2, 1, 0, kSequenceEnd};
constexpr std::uint8_t kSeq6[] = {1, 2, 3, 3, 3, 3, 3, 3, 6, 6, 6, 6, 6, 6, 1, 1, 1, 1,           1,
                                  1, 1, 1, 6, 6, 6, 6, 6, 6, 3, 3, 3, 3, 3, 3, 2, 1, kSequenceEnd};
constexpr std::uint8_t kSeq7[] = {0, 1, 2, 2, 1, 0, 6, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 6, 0, kSequenceEnd};
constexpr std::uint8_t kSeq8[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 3, 3, 3, 3, 3, kSequenceEnd};
constexpr std::uint8_t kSeq9[] = {0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 0, 0, 0, kSequenceEnd};
constexpr std::uint8_t kSeq10[] = {0, 1, 2, 2, 1, 0, 6, 3, 3, 6, 0, 1, 2, 2, 1, 0,           0,
                                   1, 2, 2, 1, 0, 6, 3, 3, 6, 0, 1, 2, 2, 1, 0, kSequenceEnd};
constexpr std::uint8_t kSeq11[] = {1, 2, 3, 3, 3, 3, 3, 3, 4, 3, 4, 5, 3, 4, 3, 4, 5, 3, 4,           3,
                                   4, 5, 3, 4, 3, 4, 3, 3, 6, 6, 6, 6, 6, 6, 1, 1, 1, 1, kSequenceEnd};
constexpr std::uint8_t kSeq12[] = {1, 2, 3, 3, 3, 3, 3, 3, 6, 6, 6, 6, 6, 6, 1, 1, 1, 1, kSequenceEnd};
constexpr std::uint8_t kSeq13[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSequenceEnd};
// Holds only the end mark, so the entry for no state has nothing to play.
constexpr std::uint8_t kNoSeq[] = {kSequenceEnd};

// The stall animations: where each starts in the stable horse's frames, and the step from one coat to the next.
constexpr PictureId kStall = pic::StableHorseFrames;
// The index is the state, and the last entry, 14, stands for none. A block of frames covers five
// coats of one stride each: 5 + 5 x 6 = 35 starts the next block, then 35 + 5 x 7 = 70 and 70 + 5
// x 9 = 115. Some states play different sequences over the same frames: 5, 7 and 10 share those at
// 130, and 6, 11 and 12 those at 165. Changing a stride or base therefore has to keep every
// sequence value below the stride.
constexpr SpriteAnimation kStableAnimations[15] = {
    {kStall, 1, 4, kSeq0},        {kStall + 5, 6, 4, kSeq1},    {kStall + 35, 7, 4, kSeq2},
    {kStall + 70, 9, 4, kSeq3},   {kStall + 115, 3, 4, kSeq4},  {kStall + 130, 7, 4, kSeq5},
    {kStall + 165, 7, 4, kSeq6},  {kStall + 130, 7, 4, kSeq7},  {kStall + 235, 4, 4, kSeq8},
    {kStall + 5, 6, 4, kSeq9},    {kStall + 130, 7, 3, kSeq10}, {kStall + 165, 7, 4, kSeq11},
    {kStall + 165, 7, 4, kSeq12}, {kStall, 1, 3, kSeq13},       {kStall, 1, 4, kNoSeq},
};

constexpr std::uint8_t kFarmSeq0[] = {0, 0, 0, 0, 0, 0, kSequenceEnd};
constexpr std::uint8_t kFarmSeq1[] = {0, 1, 0, 2, 0, 1, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, 0,           0,
                                      0, 0, 1, 1, 0, 0, 0, 0, 2, 0, 1, 0, 2, 0, 1, 0, kSequenceEnd};
constexpr SpriteAnimation kFarmAnimations[2] = {{pic::FarmBroodmareFrames, 3, 4, kFarmSeq0},
                                                {pic::FarmBroodmareFrames, 3, 4, kFarmSeq1}};

// Each mood row: (limit, state) pairs; the first limit above r wins.
struct MoodStep {
    std::uint8_t limit, state;
};
// In the first row a draw of 0-3 gives state 0, 4-5 state 4, 6 state 5 and 7-9 state 8. Each row
// ends with limit 10, so a draw of 0-9 always finds a step; a repeated last pair only fills the
// row to five. The two rows of a pair differ just in state 5 against state 6, which is what the
// lowest bit of the mood selects.
constexpr MoodStep kMoodRows[14][5] = {
    {{4, 0}, {6, 4}, {7, 5}, {10, 8}, {10, 8}}, {{4, 0}, {6, 4}, {7, 6}, {10, 8}, {10, 8}},
    {{4, 0}, {7, 1}, {9, 4}, {10, 5}, {10, 5}}, {{4, 0}, {7, 1}, {9, 4}, {10, 6}, {10, 6}},
    {{4, 0}, {7, 2}, {9, 4}, {10, 5}, {10, 5}}, {{4, 0}, {7, 2}, {9, 4}, {10, 6}, {10, 6}},
    {{4, 0}, {5, 1}, {6, 3}, {9, 4}, {10, 5}},  {{4, 0}, {5, 1}, {6, 3}, {9, 4}, {10, 6}},
    {{4, 0}, {5, 2}, {8, 4}, {9, 5}, {10, 9}},  {{4, 0}, {5, 2}, {8, 4}, {9, 6}, {10, 9}},
    {{4, 0}, {7, 3}, {9, 4}, {10, 5}, {10, 5}}, {{4, 0}, {7, 3}, {9, 4}, {10, 6}, {10, 6}},
    {{4, 0}, {6, 4}, {7, 5}, {10, 9}, {10, 9}}, {{4, 0}, {6, 4}, {7, 6}, {10, 9}, {10, 9}},
};

}  // namespace

// Year, month and week count from 0, with four weeks to a month: n = 2 covers the first two weeks
// of the game and n = 8 its first two months.
bool isEarlyWeek(std::uint32_t n) { return currentYear() == 0 && currentMonth() * 4 + currentWeek() < n; }

// An index past the end gives the first button, so the reference is valid for any index. The
// shared watch row is not reachable here.
const HomeButtonSpec& homeButtonAt(std::size_t index) { return kButtons[index < kHomeButtonCount ? index : 0].spec; }

std::uint32_t watchEntryOf(HomeCommand id) {
    const int slot = commandOffset(id, HomeCommand::FirstWatchEntry);
    // Both ends are tested: ids below FirstWatchEntry give a negative slot, and FirstWatchEntry +
    // 15 is already past the last entry.
    return slot >= 0 && slot < static_cast<int>(kWatchEntryButtons) ? static_cast<std::uint32_t>(slot)
                                                                    : kWatchEntryButtons;
}

// The pointer leads into the constant table and is null for an unknown command. For a watch entry
// the rectangle is that of slot 0, so the caller has to add the slot's offset to y.
const HomeButtonSpec* homeButton(HomeCommand id) {
    const ButtonRow* row = buttonRow(id);
    return row != nullptr ? &row->spec : nullptr;
}

bool isHomeButtonShown(HomeCommand id, std::uint32_t base) {
    const ButtonRow* row = buttonRow(id);
    return row != nullptr && isShown(row->shown, base);
}

std::uint32_t hoverLabelCount(std::uint32_t base) { return base == kOfficeBase ? 9 : base == kStableBase ? 7 : 5; }

HomeCommand hoverLabelButton(std::uint32_t base, std::uint32_t index) {
    const LabelRow* row = labelRow(base, index);
    return row != nullptr ? row->button : HomeCommand::None;
}

const char* hoverLabelText(std::uint32_t base, std::uint32_t index) {
    const LabelRow* row = labelRow(base, index);
    return row != nullptr ? row->text : "";
}

// A label can exist in a base and still be inactive: the farm's is listed from the start, but its
// button stays hidden for the first eight weeks.
bool isHoverLabelActive(std::uint32_t base, std::uint32_t index) {
    const LabelRow* row = labelRow(base, index);
    return row != nullptr && isHomeButtonShown(row->button, base);
}

namespace {

// The button row of each label row, looked up once: the tables do not change.
const ButtonRow* labelButtonRow(const LabelRow* label) {
    // Slots 0-4 hold the common labels, 5-8 the office's and 9-10 the stable's. The order must
    // match the offsets used in the returns below, and the array size the sum of the three tables.
    static const std::array<const ButtonRow*, 11> kRows = [] {
        std::array<const ButtonRow*, 11> rows{};
        for (std::size_t i = 0; i < 5; ++i) rows[i] = buttonRow(kCommonLabels[i].button);
        for (std::size_t i = 0; i < 4; ++i) rows[5 + i] = buttonRow(kOfficeLabels[i].button);
        for (std::size_t i = 0; i < 2; ++i) rows[9 + i] = buttonRow(kStableLabels[i].button);
        return rows;
    }();
    if (label >= kCommonLabels && label < kCommonLabels + 5) return kRows[label - kCommonLabels];
    if (label >= kOfficeLabels && label < kOfficeLabels + 4) return kRows[5 + (label - kOfficeLabels)];
    if (label >= kStableLabels && label < kStableLabels + 2) return kRows[9 + (label - kStableLabels)];
    return nullptr;
}

}  // namespace

int hoverLabelAt(int x, int y, std::uint32_t base) {
    // The point is tested first: the home screen asks at every tick, mostly over no button.
    for (std::uint32_t i = 0; i < hoverLabelCount(base); ++i) {
        const LabelRow* label = labelRow(base, i);
        const ButtonRow* row = label != nullptr ? labelButtonRow(label) : nullptr;
        if (row == nullptr) continue;
        const HomeButtonSpec& b = row->spec;
        // The right and bottom edges are outside: a button at x 672 of width 32 takes 672 to 703.
        if (x < b.x || x >= b.x + b.w || y < b.y || y >= b.y + b.h) continue;
        // The index returned is the one hoverLabelText and hoverLabelButton take. A hidden button
        // does not end the search, so a later label may still match.
        if (isShown(row->shown, base)) return static_cast<int>(i);
    }
    return -1;
}

std::size_t composeTickerText(char* out, std::size_t capacity, const char* const* headlines, std::size_t count,
                              const char* const* fillers) {
    static const char* const kSeparator = "　　　　"_sj.c_str();
    const std::size_t separator = std::strlen(kSeparator);
    // Even an empty ticker needs two bytes, the space and the terminator. With one byte only the
    // terminator is written, and with none the buffer is left alone.
    if (capacity < 2) {
        if (capacity == 1) out[0] = '\0';
        return 0;
    }
    std::size_t length = 0;
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A headline that does not fit is skipped, not cut, and a shorter one after it may still
        // go in.
        if (appendItem(out, capacity, length, headlines[i], kSeparator)) ++written;
    }
    // One written headline brings in two fillers, and three bring in none. Only written items
    // count, so a skipped filler is replaced by the next. The caller must supply three fillers
    // whenever fewer than three headlines may fit.
    for (std::size_t f = 0; written < 3 && f < 3; ++f) {
        if (appendItem(out, capacity, length, fillers[f], kSeparator)) ++written;
    }
    // Removes the separator after the last item. With no item written the length is 0 and the
    // result is a single space.
    if (length >= separator) length -= separator;
    out[length++] = ' ';
    out[length] = '\0';
    return length;
}

// Unlike composeTickerText this cuts a long text instead of leaving it out: two bytes are held
// back for the space and the terminator, so capacity 10 keeps at most 8 bytes of text.
std::size_t composeTickerSingle(char* out, std::size_t capacity, const char* text) {
    if (capacity < 2) {
        if (capacity == 1) out[0] = '\0';
        return 0;
    }
    std::size_t n = std::strlen(text);
    if (n > capacity - 2) n = capacity - 2;
    std::memcpy(out, text, n);
    out[n++] = ' ';
    out[n] = '\0';
    return n;
}

const SpriteAnimation& stableAnimation(std::uint32_t state) { return kStableAnimations[state < 14 ? state : 14]; }

const SpriteAnimation& farmAnimation(std::uint32_t state) { return kFarmAnimations[state == 1 ? 1 : 0]; }

std::uint32_t nextStableState(std::uint32_t mood) {
    // Drawn before the mood is checked, so each call uses one random number even when the mood has
    // no row.
    const std::uint32_t r = randomBelow(10);
    if (mood >= 14) return 0;
    for (const MoodStep& step : kMoodRows[mood]) {
        if (r < step.limit) return step.state;
    }
    return 0;
}

// The result lies between 2 and 13. Bit 0 marks a condition of 23 or less, and the other terms are
// even, so they leave that bit alone.
std::uint32_t chooseStableMood(std::uint32_t horse) {
    const std::uint32_t c = horseCondition(horse) <= 23 ? 1 : 0;
    const auto next = horseNextRace(horse);
    // The key is validated before its distance is asked for. A race this week overrides grit and
    // temperament and gives mood 2 or 3, the same rows a horse of grit 6 or more gets when it is
    // not easy.
    if (isValidRaceKey(next) && weeksUntilRaceKey(next) == 0) return 2 + c;
    const std::uint32_t trait = horseGrit(horse);
    const std::uint32_t tier = trait >= 6 ? 0 : trait >= 2 ? 1 : 2;
    const std::uint32_t easy = horseTemperament(horse) < 2 || horseTravelTolerance(horse) >= 4 ? 1 : 0;
    // For grit 4, temperament 1 and condition 30 the tier is 1, easy is 1 and c is 0, which gives
    // 2 + 4 + 2 = mood 8.
    return 2 + 4 * tier + 2 * easy + c;
}

bool likesFood(std::uint32_t horse) {
    const std::uint32_t w = horseBodyWeight(horse);
    const std::uint32_t i = horseIdealBodyWeight(horse);
    // The weights are unsigned, so the larger is found before subtracting; otherwise the
    // difference would wrap. A horse exactly at its ideal weight falls through to the last line
    // with a difference of 0 and eats with a chance of 15 percent.
    if (w > i) return chancePercent(w - i >= 10 ? 90 : 70) != 0;
    return chancePercent(i - w >= 10 ? 40 : 15) != 0;
}

std::uint32_t foodReactionState(bool eats, bool tired) {
    if (eats) return tired ? 7 : 11;
    return tired ? 10 : 12;
}

bool canTidyWatchList() {
    bool sawEmpty = false;
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) {
        if (!isWatchListSlotUsed(slot)) {
            sawEmpty = true;
        } else if (sawEmpty) {
            // One used slot behind an empty one is enough, so the scan stops here.
            return true;
        }
    }
    return false;
}

void tidyWatchList() {
    std::uint32_t firstEmpty = kWatchListSlots;
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) {
        if (!isWatchListSlotUsed(slot)) {
            // An entry a damaged save left out of range is dropped here for good.
            clearWatchListSlot(slot);
            if (firstEmpty == kWatchListSlots) firstEmpty = slot;
        } else if (firstEmpty != kWatchListSlots) {
            // The used entry moves into the first gap and the scan goes back to that slot, so the
            // loop resumes just after it and finds the next gap afresh. With slots used, empty,
            // empty, A, B, A goes to slot 1, the scan finds slot 2 empty, and B then goes to slot
            // 2. Always taking the next used entry for the first gap keeps their order.
            swapWatchListSlots(slot, firstEmpty);
            slot = firstEmpty;
            firstEmpty = kWatchListSlots;
        }
    }
}

BestG1Win bestCareerG1Race(std::uint32_t horse) {
    BestG1Win best{0xFFFFFFFFu, kNoRace};
    walkCareerChain(horse, false, [&best](const CareerResult& r) {
        // Returning false ends the walk, so results after a place of 16 or more are not
        // considered. Places count from 0, which makes 0 a win.
        if (r.place >= 16) return false;
        const RaceId race = raceOfKey(r.key);
        if (r.place == 0 && isG1Race(race)) {
            const std::uint32_t rank = racePriorityRankOf(race);
            // The strict comparison keeps the race met first when ranks are equal.
            if (rank < best.rank) best = {rank, race};
        }
        return true;
    });
    return best;
}

std::uint32_t lastWeekG1Races(RaceKey* out) {
    const std::uint32_t now = currentMonth() * 4 + currentWeek();
    // In month 3, week 0 the current week is 12, so week 11 is searched, which is month 2, week 3.
    // In week 0 nothing is subtracted, which avoids unsigned wrap but yields the current week;
    // lastWeekWinner returns before calling in that case.
    const std::uint32_t w = now > 0 ? now - 1 : 0;
    std::uint32_t count = 0;
    auto consider = [&](std::uint32_t day, std::uint32_t area, std::uint32_t number) {
        if (count >= 16) return;
        const RaceKey key = makeRaceKey(w / 4, w % 4, day, area, number, 0);
        if (isG1Race(raceOfKey(key))) out[count++] = key;
    };
    // The three steps try 1 + 14 + 1 = 16 keys, so the caller's array needs room for 16. Their
    // order matters, because bestWinner gives a tie to the key listed first.
    consider(1, 0, 5);
    for (std::uint32_t number = 0; number < 14; ++number) consider(0, 3, number);
    consider(0, 5, 0);
    return count;
}

}  // namespace qv
