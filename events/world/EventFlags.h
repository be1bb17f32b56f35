// The done bits of the event table: they live in the game-state record, are saved with it and
// double as the game's persistent story flags, so the world and every subsystem may read them.
#pragma once

#include <cstdint>

namespace qv {

// Event (row, column) owns bit (the capacities of the rows before it) + column of the 22
// words of done bits; the numbering is part of the save file.

inline constexpr std::uint32_t kEventRowCount = 13;

// The rows by the fixed point of the game that runs them (row 10 is empty).
enum EventRow : std::uint32_t {
    kMonthEndEvents = 0,
    kWeekBeforeEntriesEvents = 1,  // the weekly update, before the jockey allocation
    kWeekAfterEntriesEvents = 2,   // the weekly update, after it
    kBeforeHomeRaceEvents = 3,     // before each followed race of the home venues
    kBeforeAwayRaceEvents = 4,     // Saturday, before a race abroad or at a local track
    kAfterHomeRaceEvents = 5,
    kAfterAwayRaceEvents = 6,
    kTrainerVisitEvents = 7,
    kFarmVisitEvents = 8,
    kHomeScreenEvents = 9,
    kFlagRow = 11,       // flags with no event of their own
    kSingleEvents = 12,  // tried one by one from other subsystems
};

// One event, or one flag of row 11, by its row and column.
struct EventId {
    std::uint32_t row;
    std::uint32_t column;
};

// The flags of row 11 that the game's own code sets and tests.
inline constexpr EventId kFlagHomeEventsRanThisWeek{kFlagRow, 1};  // row 9 runs once a week
// The new year's fortune page has shown its best fortune; the grand prix record clears it.
inline constexpr EventId kFlagBestFortuneShown{kFlagRow, 2};
// The secretary's remarks on a horse of the player: what each flag reports, set by the
// weekly topics and cleared by the weekly stable step.
inline constexpr EventId kFlagBigRaceWinRemark{kFlagRow, 4};     // remark horse 2
inline constexpr EventId kFlagOverseasWinRemark{kFlagRow, 5};    // remark horse 1
inline constexpr EventId kFlagDirtSeriesRemark{kFlagRow, 6};     // remark horse 0
inline constexpr EventId kFlagTopOwnerRemark{kFlagRow, 7};       // no remark horse
inline constexpr EventId kFlagEndingSeen{kFlagRow, 13};
// The legend's exhibition run on the first race day of the second year: due (its horse retired
// in the first year), its day passed, and set while it runs.
inline constexpr EventId kFlagLegendExhibitionDue{kFlagRow, 15};
inline constexpr EventId kFlagLegendExhibitionPassed{kFlagRow, 16};
inline constexpr EventId kFlagLegendExhibitionRunning{kFlagRow, 17};
// Set while the new year's memorial horse walks its honour.
inline constexpr EventId kFlagMemorialHonourRunning{kFlagRow, 20};
inline constexpr EventId kFlagWeeklyRemarkTried{kFlagRow, 18};
// The secretary has explained the entry confirmation (once per game).
inline constexpr EventId kFlagEntryConfirmationExplained{kFlagRow, 19};

// The single events of row 12 that the game tries.
inline constexpr EventId kSecretarySummerChange{kSingleEvents, 13};  // tried by the weekly update
// The row's capacity; 0 for a row above 12.
std::uint32_t eventRowCapacity(std::uint32_t row);
std::uint32_t eventBitIndex(std::uint32_t row, std::uint32_t column);
// Non-zero when the bit is set. A pair outside the table reads 0 and is never written.
bool isEventDone(std::uint32_t row, std::uint32_t column);
// Sets the bit for a non-zero value, clears it for 0.
void setEventDone(std::uint32_t row, std::uint32_t column, std::uint32_t value);
inline bool isEventDone(EventId event) { return isEventDone(event.row, event.column); }
inline void setEventDone(EventId event, std::uint32_t value) { setEventDone(event.row, event.column, value); }
// Either ceremony is running: the race scene shows the story's announcer, no race data.
inline bool isCeremonyRunning() {
    return isEventDone(kFlagLegendExhibitionRunning) != 0 || isEventDone(kFlagMemorialHonourRunning) != 0;
}

}  // namespace qv
