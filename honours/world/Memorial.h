// The memorial of the player's famous retired horses: 31 records of 2,660 bytes in
// MemoraiHorseMem (85,120 bytes, room for 32; the 32nd is never touched), saved whole with the
// game. A record holds the horse's identity, its honour title, the medal of its statue and up
// to 216 races of its career (entry 0 its last race, each further entry the race before).
//
// A memorial index is 0-30; 31 is none. Every getter answers an invalid index (or entry) with
// a fixed value and every setter ignores it, as it ignores a value out of its range: the field
// keeps what it held. Clearing a record only clears its used bits.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kMemorialSlots = 31;  // also the none index
inline constexpr std::uint32_t kNoMemorialHorse = 31;
inline constexpr std::uint32_t kMemorialRecordSize = 2660;
inline constexpr std::uint32_t kMemorialBlockSize = 32 * kMemorialRecordSize;
inline constexpr std::uint32_t kMemorialRaceEntries = 216;
// The title number that means "no honour title"; titles are 0-39.
inline constexpr std::uint32_t kNoMemorialTitle = 40;
inline constexpr std::uint32_t kNoMedal = 3;  // medals: 0 bronze, 1 silver, 2 gold

bool isValidMemorialEntryIndex(std::uint32_t entry);
bool isValidMemorialEntry(std::uint32_t index, std::uint32_t entry);

// --- The record -------------------------------------------------------------------------
// Money in units of 10,000 yen, stored / 10 (0xFFFF for an invalid index).
std::uint32_t memorialPrizeMoney(std::uint32_t index);  // class earnings
std::uint32_t memorialTotalPrizeMoney(std::uint32_t index);
std::uint32_t memorialPrizeMoneyStored(std::uint32_t index);
std::uint32_t memorialTotalPrizeMoneyStored(std::uint32_t index);
void setMemorialPrizeMoney(std::uint32_t index, std::uint32_t money);
void setMemorialTotalPrizeMoney(std::uint32_t index, std::uint32_t money);
void setMemorialPrizeMoneyStored(std::uint32_t index, std::uint32_t stored);
void setMemorialTotalPrizeMoneyStored(std::uint32_t index, std::uint32_t stored);

std::uint32_t memorialTrainer(std::uint32_t index);  // 90 none
const char* memorialTrainerName(std::uint32_t index);
void setMemorialTrainer(std::uint32_t index, std::uint32_t trainer);
std::uint32_t memorialBreeder(std::uint32_t index);  // 50 none
const char* memorialBreederName(std::uint32_t index);
void setMemorialBreeder(std::uint32_t index, std::uint32_t breeder);

std::uint32_t memorialLegMark0(std::uint32_t index);
std::uint32_t memorialLegMark1(std::uint32_t index);
std::uint32_t memorialLegMark2(std::uint32_t index);
std::uint32_t memorialLegMark3(std::uint32_t index);
void setMemorialLegMark(std::uint32_t index, std::uint32_t leg, std::uint32_t flag);
void setMemorialLegMark0(std::uint32_t index, std::uint32_t flag);
void setMemorialLegMark1(std::uint32_t index, std::uint32_t flag);
void setMemorialLegMark2(std::uint32_t index, std::uint32_t flag);
void setMemorialLegMark3(std::uint32_t index, std::uint32_t flag);
std::uint32_t memorialFaceMark(std::uint32_t index);
void setMemorialFaceMark(std::uint32_t index, std::uint32_t mark);
std::uint32_t memorialBuild(std::uint32_t index);  // 2 for an invalid index
void setMemorialBuild(std::uint32_t index, std::uint32_t build);
std::uint32_t memorialMedal(std::uint32_t index);  // kNoMedal for an invalid index
void setMemorialMedal(std::uint32_t index, std::uint32_t medal);
std::uint32_t memorialSex(std::uint32_t index);  // 2 for an invalid index
const char* memorialSexName(std::uint32_t index);
void setMemorialSex(std::uint32_t index, std::uint32_t sex);
bool isMemorialSlotUsed(std::uint32_t index);
void setMemorialSlotUsed(std::uint32_t index, std::uint32_t flag);
std::uint32_t memorialTitleNumber(std::uint32_t index);  // kNoMemorialTitle without a title
bool hasMemorialTitle(std::uint32_t index);
void setMemorialTitleNumber(std::uint32_t index, std::uint32_t title);
std::uint32_t memorialCoatColour(std::uint32_t index);
const char* memorialCoatColourName(std::uint32_t index);
std::uint32_t memorialCoatColourClass(std::uint32_t index);  // 0-4, as the coat groups
void setMemorialCoatColour(std::uint32_t index, std::uint32_t colour);
std::uint32_t hasMemorialHighFinishKick(std::uint32_t index);  // 0/1; 2 for an invalid index
void setMemorialHighFinishKick(std::uint32_t index, std::uint32_t flag);

// Place counts 0-99; 100 for an invalid index. The starts are their sum.
std::uint32_t memorialFirstPlaces(std::uint32_t index);
std::uint32_t memorialSecondPlaces(std::uint32_t index);
std::uint32_t memorialThirdPlaces(std::uint32_t index);
std::uint32_t memorialUnplacedCount(std::uint32_t index);
std::uint32_t memorialStarts(std::uint32_t index);  // 0 for an invalid index
void setMemorialFirstPlaces(std::uint32_t index, std::uint32_t count);
void setMemorialSecondPlaces(std::uint32_t index, std::uint32_t count);
void setMemorialThirdPlaces(std::uint32_t index, std::uint32_t count);
void setMemorialUnplacedCount(std::uint32_t index, std::uint32_t count);
void setMemorialPlaceCounts(std::uint32_t index, std::uint32_t first, std::uint32_t second, std::uint32_t third,
                            std::uint32_t unplaced);

// The names, decoded into one buffer per getter (a later call overwrites the text); the empty
// text for an invalid index. A setter encodes as much of the text as the field holds.
const char* memorialSireName(std::uint32_t index);
const char* memorialDamName(std::uint32_t index);
const char* memorialLineName(std::uint32_t index);
const char* memorialHorseName(std::uint32_t index);
void setMemorialSireName(std::uint32_t index, const char* text);
void setMemorialDamName(std::uint32_t index, const char* text);
void setMemorialLineName(std::uint32_t index, const char* text);
void setMemorialHorseName(std::uint32_t index, const char* text);
// The stored name codes of the horse (zero-terminated, 10 bytes); null for an invalid index.
const std::uint8_t* memorialHorseNameCode(std::uint32_t index);

// --- A race entry -----------------------------------------------------------------------
std::uint32_t memorialEntryBodyWeight(std::uint32_t index, std::uint32_t entry);     // kg; 370
std::uint32_t memorialEntryTimeOffset(std::uint32_t index, std::uint32_t entry);     // tenths; 0
RaceKey memorialEntryRaceKey(std::uint32_t index, std::uint32_t entry);              // none
std::uint32_t memorialEntryYear(std::uint32_t index, std::uint32_t entry);           // 0-99; 2000
std::uint32_t memorialEntryWeightCarried(std::uint32_t index, std::uint32_t entry);  // kg; 48
std::uint32_t memorialEntryRunnerCount(std::uint32_t index, std::uint32_t entry);    // 5-16; 0
std::uint32_t memorialEntryPopularity(std::uint32_t index, std::uint32_t entry);     // 1 favourite; 0
std::uint32_t memorialEntryPlace(std::uint32_t index, std::uint32_t entry);          // 1 winner; 0
std::uint32_t memorialEntryGoing(std::uint32_t index, std::uint32_t entry);          // 0-3; 4
bool isMemorialEntryUsed(std::uint32_t index, std::uint32_t entry);
// The jockey's full name, in a ring of three buffers; the empty text for an invalid pair.
const char* memorialEntryJockeyName(std::uint32_t index, std::uint32_t entry);

void setMemorialEntryBodyWeight(std::uint32_t index, std::uint32_t entry, std::uint32_t kg);
void setMemorialEntryTimeOffset(std::uint32_t index, std::uint32_t entry, std::uint32_t tenths);
void setMemorialEntryRaceKey(std::uint32_t index, std::uint32_t entry, RaceKey key);
void setMemorialEntryYear(std::uint32_t index, std::uint32_t entry, std::uint32_t year);
void setMemorialEntryWeightCarried(std::uint32_t index, std::uint32_t entry, std::uint32_t kg);
void setMemorialEntryRunnerCount(std::uint32_t index, std::uint32_t entry, std::uint32_t runners);
void setMemorialEntryPopularity(std::uint32_t index, std::uint32_t entry, std::uint32_t rank);
void setMemorialEntryPlace(std::uint32_t index, std::uint32_t entry, std::uint32_t place);
void setMemorialEntryGoing(std::uint32_t index, std::uint32_t entry, std::uint32_t going);
void setMemorialEntryUsed(std::uint32_t index, std::uint32_t entry, std::uint32_t flag);
void setMemorialEntryJockey(std::uint32_t index, std::uint32_t entry, std::uint32_t jockey);

// --- Whole records ----------------------------------------------------------------------
// The horse's identity (money, people, markings, build, finish kick, the four names); sex and
// coat colour are set by the admission itself.
void copyMemorialIdentity(std::uint32_t horse, std::uint32_t index);
// One race of the career from the result history: place 0 = winner, yearsAgo the year plane.
void writeMemorialRaceEntry(std::uint32_t index, std::uint32_t entry, std::uint32_t place, std::uint32_t yearsAgo,
                            RaceKey key);
// Clears the used bit of the entries last, last - 1, ..., 0.
void clearMemorialEntryFlags(std::uint32_t index, std::uint32_t last);
// Frees the slot: its used bit and those of its entries; names and counts stay.
void clearMemorialRecord(std::uint32_t index);
// A new game: every slot free.
void clearAllMemorialRecords();
// The lowest free slot, 31 when every slot is used.
std::uint32_t firstFreeMemorialSlot();
bool hasFreeMemorialSlot();
// Whether a used slot holds the title (never for 40 or above).
bool isHonourTitleHeld(std::uint32_t title);

// "銅", "銀", "金"; the empty text from 3.
const char* medalText(std::uint32_t medal);
// A silver statue costs 10000 and a gold one 20000 (units of 10,000 yen) of the player's money.
void payMedalFee(std::uint32_t medal);

}  // namespace qv
