// The player's own record: his profile, his farm's name, his money, the results and graded
// wins of his horses, the grand-title counters, the watch list, what the home screen shows,
// the club that a friend runs in the story and the honour of the year's first race day.
// One fixed record, saved whole in the save file right after the game-state record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/BitFields.h"
#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"

namespace qv {

struct PlayerRecord {
    static constexpr std::size_t kSize = 1046;
    std::uint8_t bytes[kSize];
};
static_assert(sizeof(PlayerRecord) == PlayerRecord::kSize);

// The running game's record.
PlayerRecord& playerRecord();

// The layout (part of the save file).
struct PlayerRecordLayout {
    static constexpr std::size_t kFamilyName = 0;     // 9 bytes
    static constexpr std::size_t kGivenName = 9;      // 9
    static constexpr std::size_t kAddressForm = 18;   // 17
    static constexpr std::size_t kFarmName = 35;      // 13
    static constexpr std::size_t kCrownNames = 48;    // 2 x 11
    using WinCount = Field16<70>;
    using SecondCount = Field16<72>;
    using ThirdCount = Field16<74>;
    using OtherFinishCount = Field16<76>;
    using HomeHorse = Field16<78>;
    using HomeBase = Field32<80, 0x00000003u>;
    using Money = Field32<80, 0xFFFFFFFCu>;
    using BirthMonth = Field32<84, 0x0000000Fu>;
    using BirthDay = Field32<84, 0x000001F0u>;
    using HomeTrainer = Field32<84, 0x0000FE00u>;
    using Secretary = Field32<84, 0x00010000u>;
    using WeeklyFlag = Field32<84, 0x00020000u>;
    using ClubOwnerFriend = Field32<84, 0x00700000u>;
    static constexpr std::size_t kWatchList = 88;     // 15 x 16 bits
    static constexpr std::size_t kGradedWins = 118;   // 622 bytes
    static constexpr std::size_t kTitleCounters = 740;  // 7 bytes
    static constexpr std::size_t kClubName = 748;     // 17
    static constexpr std::size_t kClubCrownNames = 765;  // 2 x 11
    using ClubAge = Field16<788, 0x03FF>;
    using HonourHorse = Field8<790>;
    using HonourJockey = Field8<791>;
    using HonourRace = Field16<792>;
};

inline constexpr std::uint32_t kMaxPlayerMoney = 99'999'999;
inline constexpr std::uint32_t kNewGameMoney = 200'000;
inline constexpr std::uint32_t kWatchListSlots = 15;   // also the answer "no slot"
inline constexpr std::uint32_t kGradedRaceRanks = 622;
inline constexpr std::uint32_t kTitleCounterCount = 7;

// Profile. Getters give the text in the record; setters copy at most the field's limit
// (8, 8, 16, 12, 10 bytes) without splitting a character and never change the given text.
const char* playerFamilyName();
void setPlayerFamilyName(const char* text);
const char* playerGivenName();
void setPlayerGivenName(const char* text);
// The family name followed by the given name, in one static buffer.
const char* playerFullName();
const char* playerAddressForm();
void setPlayerAddressForm(const char* text);
const char* playerFarmName();
void setPlayerFarmName(const char* text);
const char* playerCrownName(std::uint32_t i);
void setPlayerCrownName(std::uint32_t i, const char* text);
std::uint32_t playerBirthMonth();
void setPlayerBirthMonth(std::uint32_t month);
std::uint32_t playerBirthDay();
void setPlayerBirthDay(std::uint32_t day);
std::uint32_t currentSecretary();
void setCurrentSecretary(std::uint32_t i);
std::uint32_t otherSecretary();
FaceKey currentSecretaryPortrait();
FaceKey currentSecretaryFace();
FaceKey otherSecretaryFace();

// Money, in units of 10,000 yen, 0 to 99,999,999.
std::uint32_t playerMoney();
// Refuses an amount above 99,999,999.
void setPlayerMoney(std::uint32_t money);
// Called after every change of the money made through these setters (the home screen's plate
// follows it); none by default, and none in the kit.
using PlayerMoneyListener = void (*)();
void setPlayerMoneyListener(PlayerMoneyListener listener);
void addPlayerMoney(std::uint32_t amount);
// Floors at 0.
void spendPlayerMoney(std::uint32_t amount);

// Home screen and week.
std::uint32_t homeHorse();
void setHomeHorse(std::uint32_t horse);
std::uint32_t homeTrainer();
void setHomeTrainer(std::uint32_t trainer);
std::uint32_t homeBase();
void setHomeBase(std::uint32_t base);
std::uint32_t playerWeeklyFlag();
void setPlayerWeeklyFlag(std::uint32_t on);

// Results of the player's horses; each count stops at 9999.
std::uint32_t playerWinCount();
std::uint32_t playerSecondCount();
std::uint32_t playerThirdCount();
std::uint32_t playerOtherFinishCount();
std::uint32_t addPlayerWin();
std::uint32_t addPlayerSecond();
std::uint32_t addPlayerThird();
std::uint32_t addPlayerOtherFinish();

// Graded-race wins, one counter per priority rank 0-621.
std::uint32_t raceWinsAtRank(std::uint32_t rank);
std::uint32_t addRaceWinAtRank(std::uint32_t rank);
std::uint32_t playerWinsInRace(RaceId race);
std::uint32_t addPlayerWinInRace(RaceId race);
std::uint32_t playerG1Wins();
std::uint32_t playerG2Wins();
std::uint32_t playerG3Wins();
std::uint32_t playerGradedWins();
std::uint32_t playerOverseasG1Wins();
std::uint32_t playerOverseasG2Wins();
std::uint32_t playerOverseasG3Wins();
// Races of the band not yet won: their count, their race ids into list when given.
std::uint32_t unwonCentralG1Races(std::uint16_t* list);
std::uint32_t unwonOverseasG1Races(std::uint16_t* list);
std::uint32_t unwonLocalG1Races(std::uint16_t* list);
// The race of the only race of the band not yet won; none when none or several are left
// (allWon, when given, tells the first case).
RaceId lastUnwonCentralG1(std::uint32_t* allWon);
RaceId lastUnwonOverseasG1(std::uint32_t* allWon);
RaceId lastUnwonLocalGraded(std::uint32_t* allWon);
RaceId lastUnwonGradedRace(std::uint32_t* allWon);
std::uint32_t playerTitleCount(std::uint32_t i);
void setPlayerTitleCount(std::uint32_t i, std::uint32_t value);
std::uint32_t addPlayerTitle(std::uint32_t i);

// Watch list: 15 entries of kind x 4096 + id, 0 empty. Kinds: 1 horse, 2 stallion,
// 3 broodmare, 4 foal, 5 jockey, 6 trainer, 7 owner, 8 farm.
bool isValidWatchListId(std::uint32_t id, std::uint32_t kind);
std::uint32_t setWatchListEntry(std::uint32_t slot, std::uint32_t id, std::uint32_t kind);
std::uint32_t clearWatchListSlot(std::uint32_t slot);
// The two little-endian bytes of the slot's entry; an invalid slot gives a spare entry that
// reads empty, so a write through it harms no real entry.
std::uint8_t* watchListEntryAt(std::uint32_t slot);
std::uint32_t watchListId(std::uint32_t slot);
std::uint32_t watchListKind(std::uint32_t slot);
std::uint32_t watchListEntry(std::uint32_t slot, std::uint32_t* id);
// An invalid slot counts as used.
bool isWatchListSlotUsed(std::uint32_t slot);
std::uint32_t firstFreeWatchListSlot();
bool isOnWatchList(std::uint32_t id, std::uint32_t kind);
std::uint32_t watchListSlotOf(std::uint32_t id, std::uint32_t kind);
// The ids of the kind, in slot order, without a terminator; returns their count.
std::uint32_t collectWatchListIds(std::uint16_t* list, std::uint32_t kind);
void swapWatchListSlots(std::uint32_t a, std::uint32_t b);
const char* watchListEntryName(std::uint32_t slot);

// The club owner (owner 39).
const char* clubName();
void setClubName(const char* text);
bool isClubFounded();
const char* clubCrownName(std::uint32_t i);
void setClubCrownName(std::uint32_t i, const char* text);
std::uint32_t clubAge();
void setClubAge(std::uint32_t age);
// A year older while the club has a name, up to 998.
void advanceClubAge();
std::uint32_t clubOwnerFriend();
std::uint32_t setClubOwnerFriend(std::uint32_t friendIndex);
inline bool isValidClubOwnerFriend(std::uint32_t f) { return f < 5; }
bool isClubActive();

// The honour of the year's first race day.
std::uint32_t newYearHonourHorse();
std::uint32_t newYearHonourJockey();
RaceId newYearHonourRace();
std::uint32_t setNewYearHonourHorse(std::uint32_t memorial);
std::uint32_t setNewYearHonourJockey(std::uint32_t jockey);
std::uint32_t setNewYearHonourRace(RaceId race);
void setNewYearHonour(std::uint32_t memorial, std::uint32_t jockey, RaceId race);
void clearNewYearHonour();

// The player's owner-side fields, kept with owner 38.
std::uint32_t playerCrownNamePosition(std::uint32_t i);
void setPlayerCrownNamePosition(std::uint32_t i, std::uint32_t v);
std::uint32_t playerCrownNameRule();
void setPlayerCrownNameRule(std::uint32_t v);
std::uint32_t playerCrownNameCount();
std::uint32_t playerColour1();
void setPlayerColour1(std::uint32_t v);
std::uint32_t playerColour2();
void setPlayerColour2(std::uint32_t v);
std::uint32_t playerColour3();
std::uint32_t playerColour4();
std::uint32_t playerPattern1();
std::uint32_t playerPattern2();

// The new-game record: money 200000, no home horse, an empty watch list, the club without a
// friend; the player's first two racing colours 0.
void newGameInitPlayer();

}  // namespace qv
