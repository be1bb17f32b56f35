// The game-state record: the one global record of a running game that belongs to no world
// table. It is saved and loaded whole, byte for byte, so its layout below is a file format;
// every field is reached through the one-line field definitions of this header. Beside it, at
// the end, two flags of where the player is, which no save keeps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/BitFields.h"
#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"

namespace qv {

// 816 little-endian bytes, in memory exactly as in save file A.
struct GameStateRecord {
    static constexpr std::size_t kSize = 816;
    std::uint8_t bytes[kSize];
};
static_assert(sizeof(GameStateRecord) == GameStateRecord::kSize);

// The running game's record (all zeros until a new game or a load fills it).
GameStateRecord& gameState();

// Day phases of a week.
enum DayPhase : std::uint32_t {
    kWeekday = 0,
    kSaturdayRaceDay = 1,
    kSundayRaceDay = 2,
};

// The packed date with the option bits, the 32-bit word at byte 4.
struct DateWord {
    static constexpr std::size_t offset = 4;
    using Word = Field32<offset>;
    using Month = Field32<offset, 0x0000000Fu>;             // 0-11, 0 January
    using Week = Field32<offset, 0x00000030u>;              // 0-3
    using Phase = Field32<offset, 0x000000C0u>;             // DayPhase
    using MusicOn = Field32<offset, 0x00000100u>;
    using SoundOn = Field32<offset, 0x00000200u>;
    using SeasonGreetings = Field32<offset, 0x00000400u>;   // clear: no season greetings
    using RaceProgramWindow = Field32<offset, 0x00000800u>; // the race day's programme window
    using RaceProgramMode = Field32<offset, 0x00003000u>;
    using RaceProgramFlags = Field32<offset, 0x0001C000u>;  // flag i at bit 14 + i
    using GameOver = Field32<offset, 0x00020000u>;
    using ResumedThisWeek = Field32<offset, 0x00040000u>;
    using RaceDayView = Field32<offset, 0x00380000u>;
    using RaceScheduleMode = Field32<offset, 0x00C00000u>;
    using RaceReports = Field32<offset, 0x01000000u>;       // month-end lists, after-race talks
};

// Layout of the record. Fields that repeat are given by their first element and stride.
struct GameStateLayout {
    using YearCounter = Field32<0>;
    using SavedSeed = Field32<8>;
    static constexpr std::size_t kTrackGrid = 16;           // 48 bytes, cell 16d + g
    static constexpr std::size_t kFeaturedHorses = 64;      // two entries of 14 bytes
    static constexpr std::size_t kEventDoneSet = 92;        // 22 words
    static constexpr std::size_t kEventDoneSetSize = 88;
    static constexpr std::size_t kEntryTopicSet = 180;      // 4 words
    static constexpr std::size_t kEntryTopicSetSize = 16;
    using EventFoal = Field16<198>;
    using HorseOfTheWeek = Field16<246>;
    static constexpr std::size_t kTopicIds = 248;           // 11 signed 16-bit values
    static constexpr std::uint32_t kTopicIdCount = 11;
    static constexpr std::size_t kTopicMemo = 270;          // 3 signed 16-bit values
    static constexpr std::uint32_t kTopicMemoCount = 3;
    static constexpr std::size_t kGrandPrixNames = 276;     // 16 texts of 19 bytes
    static constexpr std::size_t kGrandPrixFlags = 580;     // 16 bytes
    static constexpr std::size_t kGrandPrixCard = 596;      // 6 words
    using GrandPrixWinnerOwner = Field16<620>;
    static constexpr std::size_t kAncestorNumberSet = 652;  // 64 bytes
    static constexpr std::size_t kReservedNameUseSet = 716; // 31 bytes
    static constexpr std::size_t kRecordEarnerName = 747;   // 9 bytes of kana name code
    using RecordEarnings = Field32<756>;
};

// One byte of the track condition grid, addressed at the cell itself.
struct TrackConditionGrid {
    static constexpr std::uint32_t kGroups = 16;
    static constexpr std::uint32_t kDays = 3;
    using Weather = Field8<0, 0x03>;           // 晴れ, 曇り, 雨, 雪
    using Extra = Field8<0, 0x0C>;             // precipitation strength 0-2
    using TurfGoing = Field8<0, 0x30>;         // 良, 稍重, 重, 不良
    using DirtGoing = Field8<0, 0xC0>;
};

// A featured horse (0 関東, 1 関西), addressed at its entry.
struct FeaturedHorseEntry {
    static constexpr std::size_t kSize = 14;
    using MainWin = Field16<0>;                // race name id, 0xFFFF none
    static constexpr std::size_t kName = 2;    // 9 bytes of kana name code
    using Starts = Field8<11>;
    using Wins = Field8<12>;
    using Owner = Field8<13, 0x7F>;
};

// A grand-prix runner's flag byte, addressed at the byte.
struct GrandPrixRunnerFlags {
    using Age = Field8<0, 0x07>;
    using Sex = Field8<0, 0x08>;
    using Foreign = Field8<0, 0x10>;
};

// --- Year and date ------------------------------------------------------------------

std::uint32_t currentYear();
std::uint32_t advanceYear();
std::uint32_t currentMonth();
std::uint32_t currentWeek();
std::uint32_t currentDayPhase();
std::uint32_t advanceMonth();
std::uint32_t advanceWeek();
std::uint32_t advanceDayPhase();

// Sets the three date fields at once (a load or a test placing the calendar).
void setCurrentDate(std::uint32_t month, std::uint32_t week, std::uint32_t phase);

// --- Options --------------------------------------------------------------------------

bool isMusicOn();
void setMusicOn(std::uint32_t on);
bool isSoundOn();
void setSoundOn(std::uint32_t on);
// Bit 10: the secretary's season greetings.
bool optionFlag10();
void setOptionFlag10(std::uint32_t on);
// Bit 11: the race programme window at the start of a race day (and its explanations).
bool optionFlag11();
void setOptionFlag11(std::uint32_t on);
// Bit 24: reports on all of the player's races (the month-end list, the after-race talks).
bool optionFlag24();
void setOptionFlag24(std::uint32_t on);

// --- Race views -----------------------------------------------------------------------

std::uint32_t raceProgramMode();
void setRaceProgramMode(std::uint32_t mode);
int raceProgramFlag(std::uint32_t flag);
void setRaceProgramFlag(std::uint32_t flag, std::uint32_t on);
std::uint32_t raceDayView();
void setRaceDayView(std::uint32_t view);
std::uint32_t raceScheduleMode();
void setRaceScheduleMode(std::uint32_t mode);

// --- Run state and seed ---------------------------------------------------------------

bool isGameOver();
void setGameOver(std::uint32_t on);
bool isResumedThisWeek();
void setResumedThisWeek(std::uint32_t on);
void setSavedSeed(std::uint32_t seed);
std::uint32_t savedSeed();

// --- Track conditions -----------------------------------------------------------------

bool isConditionCell(std::uint32_t group, std::uint32_t day);
std::uint32_t groupWeather(std::uint32_t group, std::uint32_t day);
void setGroupWeather(std::uint32_t group, std::uint32_t day, std::uint32_t value);
std::uint32_t groupConditionExtra(std::uint32_t group, std::uint32_t day);
void setGroupConditionExtra(std::uint32_t group, std::uint32_t day, std::uint32_t value);
std::uint32_t groupTurfGoing(std::uint32_t group, std::uint32_t day);
void setGroupTurfGoing(std::uint32_t group, std::uint32_t day, std::uint32_t value);
std::uint32_t groupDirtGoing(std::uint32_t group, std::uint32_t day);
void setGroupDirtGoing(std::uint32_t group, std::uint32_t day, std::uint32_t value);
// surface 0 turf, 1 dirt; 0 for any other surface.
std::uint32_t groupGoing(std::uint32_t group, std::uint32_t day, std::uint32_t surface);

// --- Featured horses ------------------------------------------------------------------

// The decoded name, in the next of five buffers used in rotation; "" for i other than 0-1.
const char* featuredHorseName(std::uint32_t i);
std::uint32_t featuredHorseMainWin(std::uint32_t i);
std::uint32_t featuredHorseStarts(std::uint32_t i);
std::uint32_t featuredHorseWins(std::uint32_t i);
std::uint32_t featuredHorseOwner(std::uint32_t i);
bool isFeaturedHorsePlayers(std::uint32_t i);
void setFeaturedHorseName(std::uint32_t i, const char* name);
void setFeaturedHorseMainWin(std::uint32_t i, std::uint32_t raceNameId);
void setFeaturedHorseStarts(std::uint32_t i, std::uint32_t starts);
void setFeaturedHorseWins(std::uint32_t i, std::uint32_t wins);
void setFeaturedHorseOwner(std::uint32_t i, std::uint32_t owner);

// --- Event and topic bits -------------------------------------------------------------

// The 22 words of event done bits and the 4 words of entry-topic bits, for the event table
// and the entry topics to bind to.
std::uint8_t* eventDoneSet();
std::uint8_t* entryTopicSet();
void clearEventDoneSet();
void clearEntryTopicSet();

// --- Selections -----------------------------------------------------------------------

bool isPonyIdOrNone(std::uint32_t id);  // id <= 2300
bool isMareIdOrNone(std::uint32_t id);  // id < 2467
bool isRaceIdOrNone(RaceId race);       // race <= none
std::uint32_t eventFoal();
int setEventFoal(std::uint32_t id);
std::uint32_t horseOfTheWeek();
void setHorseOfTheWeek(std::uint32_t id);

// --- Topic values ---------------------------------------------------------------------

// The ids a topic lists, 0-10 (the fan vote's ranking, the offered mares, ...), signed: -1
// is a new game's none; -1 for another i, which stores nothing.
std::int32_t topicListId(std::uint32_t i);
void setTopicListId(std::uint32_t i, std::int32_t value);
// The horses the topics and the story remember, 0-2 (a grand prix winner of the player's,
// ...); -1 for another i, which stores nothing.
std::int32_t topicMemoHorse(std::uint32_t i);
void setTopicMemoHorse(std::uint32_t i, std::int32_t value);

// --- Grand prix -----------------------------------------------------------------------

// A copy of runner i's name (0-15) in the next of four buffers; "" for another i.
const char* grandPrixRunnerName(std::uint32_t i);
void setGrandPrixRunnerName(std::uint32_t i, const char* name);
std::uint32_t grandPrixRunnerAge(std::uint32_t i);
void setGrandPrixRunnerAge(std::uint32_t i, std::uint32_t age);
std::uint32_t grandPrixRunnerSex(std::uint32_t i);
void setGrandPrixRunnerSex(std::uint32_t i, std::uint32_t sex);
bool isGrandPrixRunnerForeign(std::uint32_t i);
void setGrandPrixRunnerForeign(std::uint32_t i, std::uint32_t on);
// The card's messages (the lead, then the article's lines); kNoMessage for i outside 0-5.
MessageNumber grandPrixCardValue(std::uint32_t i);
void setGrandPrixCardValue(std::uint32_t i, MessageNumber value);
std::uint32_t grandPrixWinnerOwner();
void setGrandPrixWinnerOwner(std::uint32_t owner);

// --- Ancestor numbers -----------------------------------------------------------------

bool isValidAncestorNumber(std::uint32_t n);
bool isAncestorNumberUsed(std::uint32_t n);
void setAncestorNumberUsed(std::uint32_t n, std::uint32_t used);
std::uint32_t firstFreeAncestorNumber();

// --- Reserved (ready-made) names ------------------------------------------------------

inline constexpr std::uint32_t kReservedNameCount = 248;   // also the end mark of a list
inline constexpr std::uint32_t kReservedNamesPerGroup = 62;

bool isReservedNameIndex(std::uint32_t i);
bool isReservedNameUsed(std::uint32_t i);
void setReservedNameUsed(std::uint32_t i, std::uint32_t used);
// Writes the free indexes of the group in ascending order, then 248 (out needs 63 entries);
// returns their count.
std::uint32_t listFreeReservedNames(std::uint32_t group, std::uint16_t* out);

// --- Prize-money record holder --------------------------------------------------------

void setRecordEarnerName(const char* name);
const std::uint8_t* recordEarnerNameCode();
std::uint32_t recordEarnings();
void setRecordEarnings(std::uint32_t earnings);

// --- Calendar -------------------------------------------------------------------------

void weekFromNow(std::int32_t offset, std::uint32_t* month, std::uint32_t* week);
bool isDateBeforeNow(std::uint32_t month, std::uint32_t week);
bool isDateBefore(std::uint32_t month, std::uint32_t week, std::uint32_t month2, std::uint32_t week2);
std::uint32_t currentSeason();
std::uint32_t currentSeasonShifted();

// --- Where the player is (not saved) ------------------------------------------------------

// While set, seasonal portraits take their season from currentSeasonShifted: the player is
// at his farm.
std::uint32_t setShiftedSeasonPortraits(std::uint32_t value);
bool isShiftedSeasonPortraits();

// Set by the title menu exactly while versus mode runs.
int versusModeActive();
void setVersusModeActive(std::uint32_t on);

// --- New game -------------------------------------------------------------------------

// The new-game defaults, then the blood-line numbering of the stallions and ancestors.
void newGameState();
void numberSireLines();

}  // namespace qv
