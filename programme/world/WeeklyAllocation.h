// The rules of the week's allocation: which horses run in each race of the week, who rides
// them and where every jockey rides on each race day.
//
// Once a week the runners (every horse whose next race is this week) are collected and put in
// priority order, a jockey is asked for each, the player's jockeys are reviewed trainer by
// trainer, the jockeys' venues are planned, double bookings settled, computer runners that
// lost their jockey given a free one, and the first 16 runners of each race written with their
// jockeys into this week's entries. The talks with the player and the allocation's order of
// steps are in JockeyAllocation.h; nothing here opens a window.
#pragma once

#include <array>
#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kMaxWeekRunners = 3840;
inline constexpr std::uint32_t kSlotStartCount = 72;
inline constexpr std::uint32_t kMaxPlayersRunners = 30;
inline constexpr std::uint32_t kBookedJockeys = 240;
inline constexpr std::uint32_t kMaxTopJockeys = 116;
inline constexpr std::uint8_t kFreeBooking = 0xFF;

// The runners of the week in priority order, grouped by WeeklyRaceSlot: the runners of slot s
// stand at slotStarts[s] .. slotStarts[s + 1] - 1; slotStarts[71] is their number.
struct WeeklyRunners {
    std::uint32_t count = 0;
    std::array<std::uint16_t, kMaxWeekRunners + 1> horses{};  // ended by kNoHorse
    std::array<std::uint16_t, kMaxWeekRunners> jockeys{};     // the requested jockey, 240 none
    std::array<std::uint16_t, kMaxWeekRunners> keyWords{};    // the low 16 bits of the priority keys
    std::array<std::uint16_t, kSlotStartCount> slotStarts{};

    std::uint32_t slotBegin(std::uint32_t slot) const { return slotStarts[slot]; }
    std::uint32_t slotEnd(std::uint32_t slot) const { return slotStarts[slot + 1]; }
};

// Every home jockey (id order), then the extra jockeys present in Japan, ended by 240; and
// the top home jockeys (800 wins, prestige 13) in random order.
struct AvailableJockeys {
    std::uint32_t count = 0;
    std::array<std::uint16_t, kBookedJockeys + 1> ids{};
    std::uint32_t topCount = 0;
    std::array<std::uint16_t, kMaxTopJockeys> top{};
};

// The player's runners with their index among the runners and their review key, sorted by the
// review key (trainer, then race grade) from the largest.
struct PlayersRunners {
    std::uint32_t count = 0;
    std::array<std::uint16_t, kMaxPlayersRunners + 1> horses{};  // ended by kNoHorse
    std::array<std::uint16_t, kMaxPlayersRunners> indexes{};
    std::array<std::uint32_t, kMaxPlayersRunners> reviewKeys{};
};

// Where a jockey rides this week. Byte 0 his area of the dayless races (areas 3-5), bytes 1 and 2
// his area on Saturday and Sunday, bytes 3-16 one per dayless race number, 17-23 one per
// Saturday race number, 24-30 one per Sunday race number. A day byte of 6 or more is free; a
// race byte of 0 means he rides in that race, 0xFF that he does not.
struct JockeyBookingRecord {
    std::array<std::uint8_t, 31> bytes{};
};
struct BookingTable {
    std::array<JockeyBookingRecord, kBookedJockeys> jockeys{};
    void clear();
    JockeyBookingRecord& operator[](std::uint32_t jockey) { return jockeys[jockey]; }
    const JockeyBookingRecord& operator[](std::uint32_t jockey) const { return jockeys[jockey]; }
};

// The day and race bytes of the race of a weekly slot: byte 0 and 3 + number for a dayless race,
// 1 + day and 17 + 7 x day + number for a race with a day.
std::uint32_t dayByteIndex(std::uint32_t slot);
std::uint32_t raceByteIndex(std::uint32_t slot);
constexpr bool isFreeDayByte(std::uint8_t value) { return value >= 6; }
// Whether the jockey can take a ride in the race of the slot: his day there or free, and no
// ride in that race yet.
bool isFreeForRace(const JockeyBookingRecord& record, std::uint32_t slot);
// The same test with the slot's area and bytes worked out once, for a loop over many jockeys.
struct SlotBookingTest {
    std::uint8_t area;
    std::uint32_t dayByte;
    std::uint32_t raceByte;
    explicit SlotBookingTest(std::uint32_t slot);
    bool isFree(const JockeyBookingRecord& record) const {
        const std::uint8_t day = record.bytes[dayByte];
        return (isFreeDayByte(day) || day == area) && record.bytes[raceByte] == kFreeBooking;
    }
};

// Why a runner of the player lost its jockey: 1 he rides at another venue that day, 2 he rides
// another runner of the same race. One note per stable slot.
struct LostJockeys {
    std::array<std::uint8_t, kMaxPlayersRunners> codes{};
    std::array<std::uint16_t, kMaxPlayersRunners> jockeys{};
};

// The computer runners that lost their jockey, strongest first; ended by kNoHorse.
struct FreeList {
    std::uint32_t count = 0;
    std::array<std::uint16_t, kMaxWeekRunners + 1> horses{};
    std::array<std::uint32_t, kMaxWeekRunners> scores{};
    void add(std::uint32_t horse);
};

// --- The runners and their jockeys --------------------------------------------------------------

// Notes the current month and week for the whole run and empties this week's entries.
void beginWeeklyAllocation();
// The finder filter of the collection, given the horse's next race: 1 for a runner of the noted
// week (its priority key noted), 0 otherwise; a horse without a next race may get one planned
// on the way.
std::uint32_t collectWeeklyRunner(std::uint32_t horse, RaceKey nextRace);
// Collects, shuffles and sorts the runners and builds their slot starts.
void collectWeeklyRunners(WeeklyRunners& runners);
std::uint32_t listAvailableJockeys(AvailableJockeys& available);
// Asks for a jockey for every runner, lists the player's runners and reviews their jockeys;
// returns the number of the player's runners.
std::uint32_t planJockeyRequests(WeeklyRunners& runners, AvailableJockeys& available, PlayersRunners& players);
// The jockeys an Oceania horse brings when its own is not there or already given.
inline constexpr std::array<std::uint16_t, 4> kOceaniaFallbackJockeys = {124, 134, 138, 185};
// given: the jockeys already given to Oceania runners in this run (240 ends it); takes the answer.
std::uint32_t requestOceaniaHorseJockey(std::uint32_t horse, std::array<std::uint16_t, 5>& given);
std::uint32_t requestVisitorJockey(std::uint32_t horse, const AvailableJockeys& available);

// An extra jockey by the present flag of his record; a main-table jockey is always in Japan.
bool isJockeyInJapan(std::uint32_t jockey);
// How much a trainer wants a free jockey: 80 for his regular jockeys, 40 for his stable jockey,
// plus half the jockey's style skill (trainer 90, none, wants nobody in particular).
std::uint32_t trainersJockeyScore(std::uint32_t trainer, std::uint32_t jockey);
// The same score with the trainer's jockeys read once, for a loop over many jockeys.
class TrainersJockeyScore {
public:
    explicit TrainersJockeyScore(std::uint32_t trainer);
    std::uint32_t operator()(std::uint32_t jockey) const;
    // With the jockey's style skill average already read.
    std::uint32_t withSkill(std::uint32_t jockey, std::uint32_t styleSkillAverage) const;
    // The jockeys who score more than their skill: the two regulars and the stable jockey
    // (240 for none, or for every one of a trainer id out of range).
    std::array<std::uint32_t, 3> ownJockeys() const { return {regular0_, regular1_, stable_}; }

private:
    bool valid_;
    std::uint32_t regular0_;
    std::uint32_t regular1_;
    std::uint32_t stable_;
};

// The context the jockey scores read: the horse, the race area and its trainer's jockeys.
void setJockeyOfferContext(std::uint32_t horse, std::uint32_t area);
std::uint32_t jockeyOfferScore(std::uint32_t jockey);
std::uint32_t jockeyChangeScore(std::uint32_t jockey);
// The same two scores, with the same draws, from what they read of every jockey (his style
// skill, region, friendship, whether he is some trainer's stable jockey) taken once by
// readJockeys, for the requests' many sorts of the available jockeys. The stable jockeys are
// those planJockeyRequests noted last; the offer context is read at each score.
class JockeyScoreTable {
public:
    void readJockeys();
    std::uint32_t offerOf(std::uint32_t jockey) const;
    std::uint32_t changeOf(std::uint32_t jockey) const;
    // Sorts the available jockeys by offerOf, highest first, equal scores in the order they
    // stood (the order stays for the sorts after it), the scores drawn in that order.
    void sortByOffer(AvailableJockeys& available) const;
    auto offerScore() const {
        return [this](std::uint32_t jockey) { return offerOf(jockey); };
    }
    auto changeScore() const {
        return [this](std::uint32_t jockey) { return changeOf(jockey); };
    }

private:
    struct Facts {
        bool foreign = false;
        bool attached = false;
        std::uint32_t region = 0;
        std::uint32_t skill = 0;
        std::uint32_t friendship = 0;
    };
    static std::uint32_t affinity(const Facts& f);
    std::array<Facts, kBookedJockeys + 1> facts_{};
};

// A jockey planned for one of the player's horses in the other overseas area this week.
bool isJockeyBookedOverseasElsewhere(RaceKey key, std::uint32_t jockey);
bool isTopJockeyRace(RaceKey key);
// False after the jockey rode the horse to five straight finishes outside the first three.
bool jockeyKeepsRide(std::uint32_t horse, std::uint32_t jockey);
// The review's booking: a Saturday race uses day byte 0, like a dayless race.
bool tryBookJockey(JockeyBookingRecord& record, RaceKey key);

// Writes the first 16 valid runners of each slot with their jockeys into this week's entries.
void fillWeeklyEntries(const WeeklyRunners& runners);
// Each jockey's day bookings from bytes 0-2 of his record (a free byte as 6), retired ones
// keeping theirs.
void writeJockeyDayBookings(const BookingTable& table);

// --- Venues and ride conflicts -----------------------------------------------------------------

// The RaceArea of a Region: 関東 0, 関西 1, USA 3, Europe 4, the local tracks 5; 255 for Oceania.
std::uint32_t areaOfRegion(std::uint32_t region);
std::uint32_t rideClaimScore(std::uint32_t horse, std::uint32_t jockey);

// Where every jockey rides this week, in its steps (planJockeyVenues runs them in order):
// the venue scores, the foreign jockeys the overseas visitors bring, the dayless areas, the
// three passes under the day quotas (at most 30 quota-counted jockeys per home area and race
// day) and the last pass without them.
void scoreJockeyVenues(BookingTable& table, const WeeklyRunners& runners);
void bookOverseasVisitorJockeys(BookingTable& table, const WeeklyRunners& runners);
void assignDaylessAreas(BookingTable& table);
bool isLocalVenueOpen();
void fillDayQuotas(BookingTable& table, AvailableJockeys& available);
void assignRemainingDays(BookingTable& table);
void planJockeyVenues(BookingTable& table, const WeeklyRunners& runners, AvailableJockeys& available);

// A runner of the player beyond the 16th of its race has its plan moved on: to its next planned
// race (or a new one), or past a rest at the farm that came next, or to none. The trainer tells
// the player.
enum class DropOutcome : std::uint8_t { NextRace, Rest, NoRace };
using DroppedRunnerTalk = void (*)(std::uint32_t horse, RaceKey dropped, DropOutcome outcome);
// Takes away every requested jockey who rides elsewhere that day, leaves each jockey one runner
// per race, and drops the runners beyond the 16th of each race (a computer horse gets a new
// next race; the talk may be null).
void resolveRideConflicts(BookingTable& table, WeeklyRunners& runners, LostJockeys& lost, FreeList& freeList,
                          DroppedRunnerTalk dropped);
// Gives every computer runner of the free list a free jockey (none when no jockey is free).
void assignFreeJockeys(BookingTable& table, WeeklyRunners& runners, const FreeList& freeList);

}  // namespace qv
