// The one record that carries a race day: which race is current (its area and number), where
// the player is, which races he follows, how much he may bet, who is at the course, the pledge
// and featured horse of the day's scenes, the championship-day entries and the results of the
// races already run. Rebuilt every race day and never saved. Setters clamp or ignore values
// out of range; "nothing" reads as the id's none value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/BitFields.h"
#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kNoAttendedArea = 6;
inline constexpr std::uint32_t kNoAttendedTrack = 61;
inline constexpr std::uint32_t kRaceCardOwnerSlots = 50;
inline constexpr std::uint32_t kNoChampionshipFriend = 4;
inline constexpr std::uint32_t kNoDayWinner = 0xFFFF;
inline constexpr std::uint32_t kHomeRacesPerArea = 7;
inline constexpr std::uint32_t kChampionshipDayRaces = 6;

struct RaceCardRecord {
    static constexpr std::size_t kSize = 405;
    std::uint8_t bytes[kSize];
};

struct RaceCardLayout {
    using AttendedArea = Field16<0, 0x0007>;
    using Kind = Field16<0, 0x0038>;
    using Number = Field16<0, 0x03C0>;
    using HorseCardPagesDrawn = Field16<0, 0x0800>;
    using TicketWindowShown = Field16<0, 0x1000>;
    using BettingLimit = Field32<2>;
    using AttendedTrack = Field16<6>;
    using InstructedRunners = Field16<8>;
    static constexpr std::size_t kFollowed = 10;       // 3 bytes, one per home area
    static constexpr std::size_t kOwners = 13;         // 50 x uint16
    using PledgeFlag = Field32<113>;
    static constexpr std::size_t kPledge = 117;        // 3 x uint16
    using FeaturedHorse = Field16<123>;
    using FeaturedFriend = Field16<125>;
    using ChampionshipFriend = Field16<127>;
    static constexpr std::size_t kChampionshipEntries = 129;  // 6 x uint16
    static constexpr std::size_t kResultWinner = 141;  // 21 x uint16
    static constexpr std::size_t kResultJockey = 183;  // 21 x uint16
    static constexpr std::size_t kResultTime = 225;    // 21 x uint32
    static constexpr std::size_t kResultRecord = 309;  // 21 x uint32
    static constexpr std::size_t kResultPlaces = 393;  // 3 x {second, third} uint16
};

// The pledge of a rival owner before a race.
struct RivalPledge {
    std::uint16_t playersHorse = 0;
    std::uint16_t rivalOwner = 0;
    std::uint16_t rivalHorse = 0;
};

RaceCardRecord& raceCard();

// --- Cursor and calendar ----------------------------------------------------------------------
void resetRaceCard();
std::uint32_t raceCardKind();
void setRaceCardKind(std::uint32_t area);
std::uint32_t raceCardNumber();
void setRaceCardNumber(std::uint32_t number);
std::uint32_t attendedArea();
void setAttendedArea(std::uint32_t area);
std::uint32_t attendedTrack();
void setAttendedTrack(std::uint32_t track);
// The day index of the race tables: 0 Saturday, 1 Sunday; race numbers 7-13 always 1.
std::uint32_t raceCardDay();
std::uint32_t raceCardTrack();
std::uint32_t raceCardGoing();
std::uint32_t raceCardTrackGoing(std::uint32_t surface);
// 0 next area, 1 next race number, 2 the day is over (the card unchanged).
std::uint32_t advanceRaceCard();
bool isNextRaceFollowed();

// --- Following --------------------------------------------------------------------------------
void setRaceFollowed(std::uint32_t area, std::uint32_t number, std::uint32_t flag);
bool isRaceFollowed(std::uint32_t area, std::uint32_t number);
bool isRaceCardRaceFollowed();
void clearFollowedRaces();

// --- Per-race state ---------------------------------------------------------------------------
// From the player's money in units of 10,000 yen.
void setBettingLimit();
std::uint32_t bettingLimitOfMoney(std::uint32_t money);
std::uint32_t bettingLimit();
inline void setTicketWindowShown(std::uint32_t flag) { RaceCardLayout::TicketWindowShown::set(raceCard().bytes, flag != 0); }
inline std::uint32_t ticketWindowShown() { return RaceCardLayout::TicketWindowShown::get(raceCard().bytes); }
inline void setHorseCardPagesDrawn(std::uint32_t flag) { RaceCardLayout::HorseCardPagesDrawn::set(raceCard().bytes, flag != 0); }
inline std::uint32_t horseCardPagesDrawn() { return RaceCardLayout::HorseCardPagesDrawn::get(raceCard().bytes); }
inline void clearInstructedRunners() { RaceCardLayout::InstructedRunners::set(raceCard().bytes, 0); }
void setRunnerInstructed(std::uint32_t runner);
std::uint32_t runnerInstructed(std::uint32_t runner);
void setRivalPledge(const RivalPledge& pledge);
inline void setRivalPledgeFlag(std::uint32_t v) { RaceCardLayout::PledgeFlag::set(raceCard().bytes, v); }
inline std::uint32_t rivalPledgeFlag() { return RaceCardLayout::PledgeFlag::get(raceCard().bytes); }
RivalPledge rivalPledge();
inline void setFeaturedHorse(std::uint32_t h) { RaceCardLayout::FeaturedHorse::set(raceCard().bytes, static_cast<std::uint16_t>(h)); }
inline std::uint32_t featuredHorse() { return RaceCardLayout::FeaturedHorse::get(raceCard().bytes); }
inline void setFeaturedFriend(std::uint32_t f) { RaceCardLayout::FeaturedFriend::set(raceCard().bytes, static_cast<std::uint16_t>(f)); }
inline std::uint32_t featuredFriend() { return RaceCardLayout::FeaturedFriend::get(raceCard().bytes); }

// --- Owners at the course ---------------------------------------------------------------------
// Rebuilds the list from the runners' horses (main-table horses only count).
void buildOwnersAtCourse(const std::uint16_t* runnerHorses, std::uint32_t count);
std::uint32_t ownerAtCourse(std::uint32_t i);  // kNoOwner past the end
std::uint32_t ownersInFriendshipRange(std::uint32_t lo, std::uint32_t hi, std::uint16_t* out);
bool isOwnerAtCourse(std::uint32_t owner);
std::uint32_t pickStrangerOwnerAtCourse();
std::uint32_t pickFriendlyOwnerAtCourse(std::uint32_t minimum);

// --- Championship day -------------------------------------------------------------------------
// A met friend at story stage 3 drawn at random; kNoChampionshipFriend when none.
std::uint32_t pickStoryFriend();
void prepareAwayWeekRecord();
std::uint32_t championshipDayFriend();
std::uint32_t championshipDayEntry(std::uint32_t i);
bool hasChampionshipDayEntry();
RaceId nextChampionshipDayEntry(std::uint32_t* outHorse);
std::uint32_t championshipDayEntriesBefore();

// --- Results of the day -----------------------------------------------------------------------
void clearRaceDayResults();
void storeRaceDayResult(std::uint32_t area, std::uint32_t number, std::uint32_t winner, std::uint32_t jockey,
                        std::uint32_t time, std::uint32_t recordFlag, std::uint32_t second, std::uint32_t third);
std::uint32_t raceDayResult(std::uint32_t area, std::uint32_t number, std::uint32_t* outWinner,
                            std::uint32_t* outJockey, std::uint32_t* outTime, std::uint32_t* outSecond,
                            std::uint32_t* outThird);

}  // namespace qv
