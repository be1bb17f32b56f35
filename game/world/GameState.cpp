/*
 * Owns the single record of the running game and gives typed access to it. Each getter decodes
 * bits straight from the record's bytes and each setter writes them back, so no second copy has to
 * be kept in step and a save of the bytes holds the current state. Indexed accessors test their
 * index first: a read outside the range gives a fixed fallback and a write outside it is dropped.
 * Values that are too large are refused, cut or replaced by a default, depending on the setter.
 * The calendar functions at the end derive weeks and seasons from the stored date, and two flags
 * live outside the record.
 */
#include "game/world/GameState.h"
#include "game/world/LoadedValues.h"

#include <cstring>

#include "engine/ShiftJis.h"
#include "programme/world/RaceKey.h"
#include "world/IdTests.h"

namespace qv {

namespace {

GameStateRecord gRecord{};

std::uint8_t* gameStateRecord() { return gRecord.bytes; }

// Reduces any non-zero argument to 1, so that a caller's 2 still sets a one-bit field.
std::uint32_t flagValue(std::uint32_t on) { return on != 0 ? 1u : 0u; }

// Elements of the repeated fields, addressed at the element.
using Short = Field16<0>;
using Word = Field32<0>;

// Does no range test; callers ask isConditionCell first. Group 3 on day 2 lies at byte 16 + 32 + 3
// = 51 of the record.
std::uint8_t* gridCell(std::uint32_t group, std::uint32_t day) {
    return gameStateRecord() + GameStateLayout::kTrackGrid + 16 * day + group;
}

// These sizes must agree with the layout: 16 names of 19 bytes fill bytes 276 to 579, right up to
// the flag bytes, and 6 card words fill 596 to 619, right up to the winner's owner.
inline constexpr std::uint32_t kGrandPrixRunners = 16;
inline constexpr std::uint32_t kGrandPrixNameSize = 19;
inline constexpr std::uint32_t kGrandPrixCardValues = 6;

// A bit of the two bit sets whose bits run from the high bit of each byte down.
bool testHighFirstBit(std::size_t setOffset, std::uint32_t n) {
    // Number 10 is in byte 1 under the mask 0x80 >> 2 = 0x20. The order is part of the save
    // format, so reader and writer must both keep it.
    return (gameStateRecord()[setOffset + n / 8] & (0x80u >> (n % 8))) != 0;
}

// Changes one bit and keeps the other seven of its byte. The number is not tested here, so callers
// must check it before.
void putHighFirstBit(std::size_t setOffset, std::uint32_t n, std::uint32_t on) {
    std::uint8_t& byte = gameStateRecord()[setOffset + n / 8];
    const auto mask = static_cast<std::uint8_t>(0x80u >> (n % 8));
    byte = static_cast<std::uint8_t>(on != 0 ? (byte | mask) : (byte & ~mask));
}

}  // namespace

GameStateRecord& gameState() { return gRecord; }

// --- Year and date ------------------------------------------------------------------

std::uint32_t currentYear() { return GameStateLayout::YearCounter::get(gameStateRecord()); }

// Stops at the highest 32-bit value instead of wrapping round to year 0.
std::uint32_t advanceYear() {
    std::uint32_t year = currentYear();
    if (year != 0xFFFFFFFFu) ++year;
    GameStateLayout::YearCounter::set(gameStateRecord(), year);
    return year;
}

std::uint32_t currentMonth() { return DateWord::Month::get(gameStateRecord()); }
std::uint32_t currentWeek() { return DateWord::Week::get(gameStateRecord()); }
std::uint32_t currentDayPhase() { return DateWord::Phase::get(gameStateRecord()); }

// Goes from 11 back to 0 without touching the year. A result of 0 tells the caller that a year has
// ended and that advanceYear is due.
std::uint32_t advanceMonth() {
    const std::uint32_t month = (currentMonth() + 1) % 12;
    DateWord::Month::set(gameStateRecord(), month);
    return month;
}

// Every month has four weeks, so week 3 is followed by week 0; the month is not carried along.
std::uint32_t advanceWeek() {
    const std::uint32_t week = (currentWeek() + 1) % 4;
    DateWord::Week::set(gameStateRecord(), week);
    return week;
}

// The field has two bits but there are three phases, so the remainder keeps the unused value 3
// out. Sunday is followed by the weekday phase, with the week left as it is.
std::uint32_t advanceDayPhase() {
    const std::uint32_t phase = (currentDayPhase() + 1) % 3;
    DateWord::Phase::set(gameStateRecord(), phase);
    return phase;
}

// Each part wraps on its own and nothing carries over: month 12 becomes January, and the year
// stays the same.
void setCurrentDate(std::uint32_t month, std::uint32_t week, std::uint32_t phase) {
    DateWord::Month::set(gameStateRecord(), month % 12);
    DateWord::Week::set(gameStateRecord(), week % 4);
    DateWord::Phase::set(gameStateRecord(), phase % 3);
}

// --- Options (music and sound, which also switch the sound manager, are with the options) ---

bool optionFlag10() { return DateWord::SeasonGreetings::get(gameStateRecord()) != 0; }
void setOptionFlag10(std::uint32_t on) { DateWord::SeasonGreetings::set(gameStateRecord(), flagValue(on)); }
bool optionFlag11() { return DateWord::RaceProgramWindow::get(gameStateRecord()) != 0; }
void setOptionFlag11(std::uint32_t on) { DateWord::RaceProgramWindow::set(gameStateRecord(), flagValue(on)); }
bool optionFlag24() { return DateWord::RaceReports::get(gameStateRecord()) != 0; }
void setOptionFlag24(std::uint32_t on) { DateWord::RaceReports::set(gameStateRecord(), flagValue(on)); }

// --- Race views -----------------------------------------------------------------------

std::uint32_t raceProgramMode() { return DateWord::RaceProgramMode::get(gameStateRecord()); }

// Two bits: a larger value is cut to them rather than spilling into the flags above.
void setRaceProgramMode(std::uint32_t mode) { DateWord::RaceProgramMode::set(gameStateRecord(), mode & 3u); }

int raceProgramFlag(std::uint32_t flag) {
    // Keeps the shift within the three stored flags. With the field at 5 (binary 101), flags 0 and
    // 2 read 1 and flag 1 reads 0.
    if (flag > 2) return 0;
    return static_cast<int>((DateWord::RaceProgramFlags::get(gameStateRecord()) >> flag) & 1u);
}

void setRaceProgramFlag(std::uint32_t flag, std::uint32_t on) {
    if (flag > 2) return;
    // The three flags share one field, so they are read together, changed and written back:
    // clearing flag 1 in 7 leaves 5.
    std::uint32_t flags = DateWord::RaceProgramFlags::get(gameStateRecord());
    flags = on != 0 ? (flags | (1u << flag)) : (flags & ~(1u << flag));
    DateWord::RaceProgramFlags::set(gameStateRecord(), flags);
}

std::uint32_t raceDayView() { return DateWord::RaceDayView::get(gameStateRecord()); }
// Three bits could hold up to 7, but views end at 3; a larger value selects view 0 instead of
// being cut to its low bits.
void setRaceDayView(std::uint32_t view) { DateWord::RaceDayView::set(gameStateRecord(), view > 3 ? 0 : view); }
std::uint32_t raceScheduleMode() { return DateWord::RaceScheduleMode::get(gameStateRecord()); }
void setRaceScheduleMode(std::uint32_t mode) {
    // Mode 3 would fit the two bits, yet it is stored as 0 like every value above 2.
    DateWord::RaceScheduleMode::set(gameStateRecord(), mode > 2 ? 0 : mode);
}

// --- Run state and seed ---------------------------------------------------------------

bool isGameOver() { return DateWord::GameOver::get(gameStateRecord()) != 0; }
void setGameOver(std::uint32_t on) { DateWord::GameOver::set(gameStateRecord(), flagValue(on)); }
bool isResumedThisWeek() { return DateWord::ResumedThisWeek::get(gameStateRecord()) != 0; }
void setResumedThisWeek(std::uint32_t on) { DateWord::ResumedThisWeek::set(gameStateRecord(), flagValue(on)); }
void setSavedSeed(std::uint32_t seed) { GameStateLayout::SavedSeed::set(gameStateRecord(), seed); }
std::uint32_t savedSeed() { return GameStateLayout::SavedSeed::get(gameStateRecord()); }

// --- Track conditions -----------------------------------------------------------------

bool isConditionCell(std::uint32_t group, std::uint32_t day) {
    // Both limits matter: group 16 on day 0 would land on group 0 of day 1, and day 3 would start
    // at byte 64, among the featured horses.
    return group < TrackConditionGrid::kGroups && day < TrackConditionGrid::kDays;
}

namespace {

// Reads one field of a cell. A cell outside the grid gives 0, which a caller can't tell from a
// stored 0.
template <class Field>
std::uint32_t cellField(std::uint32_t group, std::uint32_t day) {
    return isConditionCell(group, day) != 0 ? Field::get(gridCell(group, day)) : 0u;
}

// Max is the highest value with a meaning for the field. A larger one is refused, not cut, so the
// cell keeps what it had.
template <class Field, std::uint32_t Max>
void setCellField(std::uint32_t group, std::uint32_t day, std::uint32_t value) {
    if (isConditionCell(group, day) == 0 || value > Max) return;
    Field::set(gridCell(group, day), static_cast<std::uint8_t>(value));
}

}  // namespace

std::uint32_t groupWeather(std::uint32_t g, std::uint32_t d) {
    return cellField<TrackConditionGrid::Weather>(g, d);
}
void setGroupWeather(std::uint32_t g, std::uint32_t d, std::uint32_t v) {
    setCellField<TrackConditionGrid::Weather, 3>(g, d, v);
}
std::uint32_t groupConditionExtra(std::uint32_t g, std::uint32_t d) {
    return cellField<TrackConditionGrid::Extra>(g, d);
}
void setGroupConditionExtra(std::uint32_t g, std::uint32_t d, std::uint32_t v) {
    // Two bits have room for 3, but strengths end at 2, so the limit is lower than for the other
    // three fields.
    setCellField<TrackConditionGrid::Extra, 2>(g, d, v);
}
std::uint32_t groupTurfGoing(std::uint32_t g, std::uint32_t d) {
    return cellField<TrackConditionGrid::TurfGoing>(g, d);
}
void setGroupTurfGoing(std::uint32_t g, std::uint32_t d, std::uint32_t v) {
    setCellField<TrackConditionGrid::TurfGoing, 3>(g, d, v);
}
std::uint32_t groupDirtGoing(std::uint32_t g, std::uint32_t d) {
    return cellField<TrackConditionGrid::DirtGoing>(g, d);
}
void setGroupDirtGoing(std::uint32_t g, std::uint32_t d, std::uint32_t v) {
    setCellField<TrackConditionGrid::DirtGoing, 3>(g, d, v);
}

std::uint32_t groupGoing(std::uint32_t group, std::uint32_t day, std::uint32_t surface) {
    if (surface == 0) return groupTurfGoing(group, day);
    if (surface == 1) return groupDirtGoing(group, day);
    return 0;
}

// --- Event and topic bits -------------------------------------------------------------

std::uint8_t* eventDoneSet() { return gameStateRecord() + GameStateLayout::kEventDoneSet; }
// Like eventDoneSet, this points into the record itself, so bits changed through it are saved with
// the game.
std::uint8_t* entryTopicSet() { return gameStateRecord() + GameStateLayout::kEntryTopicSet; }
// Clears in place, so pointers handed out earlier stay good and see the zeros.
void clearEventDoneSet() { std::memset(eventDoneSet(), 0, GameStateLayout::kEventDoneSetSize); }
void clearEntryTopicSet() { std::memset(entryTopicSet(), 0, GameStateLayout::kEntryTopicSetSize); }

// --- Selections -----------------------------------------------------------------------

bool isPonyIdOrNone(std::uint32_t id) { return id <= kNoPony; }
// In these three tests the none value is the highest one accepted, so a single comparison admits
// real ids and none alike.
bool isMareIdOrNone(std::uint32_t id) { return id <= kNoMare; }
bool isRaceIdOrNone(RaceId race) { return race <= kNoRace; }

std::uint32_t eventFoal() { return GameStateLayout::EventFoal::get(gameStateRecord()); }

// An id out of range doesn't leave the old foal in place: it stores none and returns 0. Passing
// kNoPony itself counts as accepted and returns 1.
int setEventFoal(std::uint32_t id) {
    const int accepted = isPonyIdOrNone(id);
    GameStateLayout::EventFoal::set(gameStateRecord(), static_cast<std::uint16_t>(accepted ? id : kNoPony));
    return accepted;
}

// Brings ids read from a saved record back into range, so it belongs after the bytes are loaded
// and before the ids are used. Values already in range are left as they are.
void repairLoadedEventValues() {
    if (eventFoal() >= kNoPony) setEventFoal(kNoPony);
    for (std::uint32_t i = 0; i < GameStateLayout::kTopicIdCount; ++i) {
        // The stored 16 bits are read as signed, so 0xFFFF arrives as -1 and is kept, while 0xFFFE
        // arrives as -2 and is replaced by kNoHorse.
        const std::int32_t value = topicListId(i);
        // -1, what a new game writes, is a none value of the game's own and stays, so that a
        // loaded game saves again to the same bytes.
        if (value < -1 || value > static_cast<std::int32_t>(kNoHorse)) setTopicListId(i, kNoHorse);
    }
}

std::uint32_t horseOfTheWeek() { return GameStateLayout::HorseOfTheWeek::get(gameStateRecord()); }

// An id above kNoHorse is ignored and the former horse stays, unlike setEventFoal, which falls
// back to none.
void setHorseOfTheWeek(std::uint32_t id) {
    if (id <= kNoHorse) GameStateLayout::HorseOfTheWeek::set(gameStateRecord(), static_cast<std::uint16_t>(id));
}

// --- Topic values ---------------------------------------------------------------------

namespace {
// The cast to 16 signed bits comes before the widening; without it a stored -1 would read as
// 65535.
std::int32_t signedShort(std::size_t at) { return static_cast<std::int16_t>(Short::get(gameStateRecord() + at)); }
// Keeps the low 16 bits, so values must fit a signed 16-bit number to read back unchanged.
void putShort(std::size_t at, std::int32_t value) {
    Short::set(gameStateRecord() + at, static_cast<std::uint16_t>(value));
}
}  // namespace

std::int32_t topicListId(std::uint32_t i) {
    // Two bytes per id: the last, i = 10, lies at 248 + 20 = 268, just below the memo values at
    // 270.
    return i < GameStateLayout::kTopicIdCount ? signedShort(GameStateLayout::kTopicIds + 2 * i) : -1;
}
void setTopicListId(std::uint32_t i, std::int32_t value) {
    if (i < GameStateLayout::kTopicIdCount) putShort(GameStateLayout::kTopicIds + 2 * i, value);
}
std::int32_t topicMemoHorse(std::uint32_t i) {
    // The last memo value, i = 2, takes bytes 274 and 275; the runners' names begin at 276.
    return i < GameStateLayout::kTopicMemoCount ? signedShort(GameStateLayout::kTopicMemo + 2 * i) : -1;
}
void setTopicMemoHorse(std::uint32_t i, std::int32_t value) {
    if (i < GameStateLayout::kTopicMemoCount) putShort(GameStateLayout::kTopicMemo + 2 * i, value);
}

// --- Grand prix -----------------------------------------------------------------------

namespace {
bool isGrandPrixRunner(std::uint32_t i) { return i < kGrandPrixRunners; }
// Forms the address without a test, so callers must have passed i through isGrandPrixRunner before
// using it.
std::uint8_t* grandPrixFlags(std::uint32_t i) { return gameStateRecord() + GameStateLayout::kGrandPrixFlags + i; }
}  // namespace

// A copy, ended within its 19 bytes whatever a loaded record holds.
const char* grandPrixRunnerName(std::uint32_t i) {
    // Four buffers in turn let one message use up to four names at once. The fifth call overwrites
    // the first text, so a caller that needs a name for longer must copy it.
    static char buffers[4][kGrandPrixNameSize + 1];
    static std::uint32_t next = 0;
    // Returns before the rotation moves on, so a bad index doesn't use up a buffer.
    if (!isGrandPrixRunner(i)) return "";
    char* text = buffers[next];
    next = (next + 1) % 4;
    std::memcpy(text, gameStateRecord() + GameStateLayout::kGrandPrixNames + kGrandPrixNameSize * i,
                kGrandPrixNameSize);
    // A record from a file may lack the ending zero, so the last of the 19 bytes is overwritten in
    // the copy. A name thus has at most 18 bytes, and the record stays untouched.
    text[kGrandPrixNameSize - 1] = '\0';
    return text;
}

void setGrandPrixRunnerName(std::uint32_t i, const char* name) {
    if (!isGrandPrixRunner(i)) return;
    char* at = reinterpret_cast<char*>(gameStateRecord() + GameStateLayout::kGrandPrixNames + kGrandPrixNameSize * i);
    // Wipes the whole field first, so that no tail of a longer former name stays in the saved
    // bytes. A null name leaves the field empty.
    std::memset(at, 0, kGrandPrixNameSize);
    copyStringLimited(at, name != nullptr ? name : "", kGrandPrixNameSize - 1);
}

std::uint32_t grandPrixRunnerAge(std::uint32_t i) {
    // The fallback 7 is the highest value the three age bits can hold, while the other fields of a
    // runner fall back to 0.
    return isGrandPrixRunner(i) ? GrandPrixRunnerFlags::Age::get(grandPrixFlags(i)) : 7u;
}
void setGrandPrixRunnerAge(std::uint32_t i, std::uint32_t age) {
    // Ages are cut to three bits, not limited: 8 would be stored as 0.
    if (isGrandPrixRunner(i)) GrandPrixRunnerFlags::Age::set(grandPrixFlags(i), static_cast<std::uint8_t>(age & 7u));
}
std::uint32_t grandPrixRunnerSex(std::uint32_t i) {
    return isGrandPrixRunner(i) ? GrandPrixRunnerFlags::Sex::get(grandPrixFlags(i)) : 0u;
}
void setGrandPrixRunnerSex(std::uint32_t i, std::uint32_t sex) {
    if (isGrandPrixRunner(i)) GrandPrixRunnerFlags::Sex::set(grandPrixFlags(i), static_cast<std::uint8_t>(flagValue(sex)));
}
bool isGrandPrixRunnerForeign(std::uint32_t i) {
    return isGrandPrixRunner(i) && GrandPrixRunnerFlags::Foreign::get(grandPrixFlags(i)) != 0;
}
void setGrandPrixRunnerForeign(std::uint32_t i, std::uint32_t on) {
    if (isGrandPrixRunner(i)) GrandPrixRunnerFlags::Foreign::set(grandPrixFlags(i), static_cast<std::uint8_t>(flagValue(on)));
}

MessageNumber grandPrixCardValue(std::uint32_t i) {
    // The index is tested before the address is used, as a seventh word would begin at 620, where
    // the winner's owner is kept.
    if (i >= kGrandPrixCardValues) return kNoMessage;
    return MessageNumber::fromData(Word::get(gameStateRecord() + GameStateLayout::kGrandPrixCard + 4 * i));
}
void setGrandPrixCardValue(std::uint32_t i, MessageNumber value) {
    if (i < kGrandPrixCardValues)
        Word::set(gameStateRecord() + GameStateLayout::kGrandPrixCard + 4 * i, value.number());
}

// A loaded game's value is outside input: an id past the owners reads as none.
std::uint32_t grandPrixWinnerOwner() {
    const std::uint32_t owner = GameStateLayout::GrandPrixWinnerOwner::get(gameStateRecord());
    return owner < kOwnerCount ? owner : kNoOwner;
}
// Stores the low 16 bits with no range test; the getter does that test and turns an unknown owner
// into kNoOwner.
void setGrandPrixWinnerOwner(std::uint32_t owner) {
    GameStateLayout::GrandPrixWinnerOwner::set(gameStateRecord(), static_cast<std::uint16_t>(owner));
}

// --- Ancestor numbers -----------------------------------------------------------------

bool isValidAncestorNumber(std::uint32_t n) { return n >= 1 && n <= 511; }

bool isAncestorNumberUsed(std::uint32_t n) {
    // A number outside 1 to 511 counts as used, so a search for a free one can't pick it. Number 0
    // has a bit in the 64 bytes, but these functions leave it alone.
    if (isValidAncestorNumber(n) == 0) return true;
    return testHighFirstBit(GameStateLayout::kAncestorNumberSet, n);
}

void setAncestorNumberUsed(std::uint32_t n, std::uint32_t used) {
    if (isValidAncestorNumber(n) != 0) putHighFirstBit(GameStateLayout::kAncestorNumberSet, n, used);
}

// Finds the lowest free number without reserving it: until setAncestorNumberUsed marks it, the
// next call returns the same one. The result 0 means that all 511 are taken.
std::uint32_t firstFreeAncestorNumber() {
    for (std::uint32_t n = 1; n <= 511; ++n) {
        if (isAncestorNumberUsed(n) == 0) return n;
    }
    return 0;
}

// --- Reserved names -------------------------------------------------------------------

bool isReservedNameIndex(std::uint32_t i) { return i < kReservedNameCount; }

bool isReservedNameUsed(std::uint32_t i) {
    // As with ancestor numbers, an index out of range counts as used and is not offered. The 248
    // valid ones fill the 31 bytes of the set exactly.
    if (isReservedNameIndex(i) == 0) return true;
    return testHighFirstBit(GameStateLayout::kReservedNameUseSet, i);
}

void setReservedNameUsed(std::uint32_t i, std::uint32_t used) {
    if (isReservedNameIndex(i) != 0) putHighFirstBit(GameStateLayout::kReservedNameUseSet, i, used);
}

// Group 1 covers indexes 62 to 123. A group above 3 has no names: the list then holds just the end
// mark and the count is 0.
std::uint32_t listFreeReservedNames(std::uint32_t group, std::uint16_t* out) {
    std::uint32_t count = 0;
    if (group <= 3) {
        const std::uint32_t first = kReservedNamesPerGroup * group;
        for (std::uint32_t i = first; i < first + kReservedNamesPerGroup; ++i) {
            if (isReservedNameUsed(i) == 0) out[count++] = static_cast<std::uint16_t>(i);
        }
    }
    // Written in every case, even for an empty list, so readers can stop at the mark without
    // knowing the count. 248 can't be mistaken for an entry, since indexes end at 247.
    out[count] = static_cast<std::uint16_t>(kReservedNameCount);
    return count;
}

// --- Prize-money record holder (the name is packed with the featured horses' names) -------

std::uint32_t recordEarnings() { return GameStateLayout::RecordEarnings::get(gameStateRecord()); }
// Replaces the sum without comparing it with the old one, so the caller decides whether a record
// was beaten.
void setRecordEarnings(std::uint32_t earnings) { GameStateLayout::RecordEarnings::set(gameStateRecord(), earnings); }

// --- Calendar -------------------------------------------------------------------------

void weekFromNow(std::int32_t offset, std::uint32_t* month, std::uint32_t* week) {
    // Counts weeks from the start of the year in signed 64 bits, so that a negative offset can go
    // below 0 and a large one can't overflow.
    std::int64_t n = 4 * static_cast<std::int64_t>(currentMonth()) + currentWeek() + offset;
    n %= 48;
    // The remainder of a negative number is negative in C++. One week before the first of January
    // gives -1, then 47, which is month 11, week 3. The change of year is not reported.
    if (n < 0) n += 48;
    *month = static_cast<std::uint32_t>(n / 4);
    *week = static_cast<std::uint32_t>(n % 4);
}

bool isDateBefore(std::uint32_t month, std::uint32_t week, std::uint32_t month2, std::uint32_t week2) {
    // Strict, so a date is not before itself. No year is involved: December does not come before
    // the following January here.
    return month < month2 || (month == month2 && week < week2);
}

bool isDateBeforeNow(std::uint32_t month, std::uint32_t week) {
    return isDateBefore(month, week, currentMonth(), currentWeek());
}

// Months count from 0, so season 0 is March to May and season 3, the fallthrough, is December to
// February.
std::uint32_t currentSeason() {
    const std::uint32_t month = currentMonth();
    if (month >= 2 && month <= 4) return 0;
    if (month >= 5 && month <= 7) return 1;
    if (month >= 8 && month <= 10) return 2;
    return 3;
}

// Differs from currentSeason in two months: March still belongs to season 3, and June still
// belongs to season 0. Season 1 is therefore just July and August.
std::uint32_t currentSeasonShifted() {
    const std::uint32_t month = currentMonth();
    if (month >= 3 && month <= 5) return 0;
    if (month >= 6 && month <= 7) return 1;
    if (month >= 8 && month <= 10) return 2;
    return 3;
}

// --- Where the player is (not saved) ------------------------------------------------------

namespace {
std::uint32_t gShiftedSeasonPortraits = 0;
std::uint32_t gVersusModeActive = 0;
}  // namespace

// Keeps the value as given and hands it back; the getter reduces it to yes or no.
std::uint32_t setShiftedSeasonPortraits(std::uint32_t value) {
    gShiftedSeasonPortraits = value;
    return value;
}

bool isShiftedSeasonPortraits() { return gShiftedSeasonPortraits != 0; }

int versusModeActive() { return gVersusModeActive != 0 ? 1 : 0; }

void setVersusModeActive(std::uint32_t on) { gVersusModeActive = on != 0 ? 1u : 0u; }

}  // namespace qv
