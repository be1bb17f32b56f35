/*
 * Keeps the state of a race day in one packed static record and moves its cursor, an area and a
 * race number, from race to race. Track, going, following and championship questions are answered
 * for the race under that cursor, with month, week and day phase taken from the game state. Some
 * parts must be filled before they are read: buildOwnersAtCourse comes before the owner queries
 * and picks, prepareAwayWeekRecord before the championship-day ones, and clearRaceDayResults
 * before the first result is stored. The owner picks also reorder the shared list.
 */
#include "raceday/world/RaceCard.h"

#include "RaceKeys.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv {

namespace {

using CardL = RaceCardLayout;

// The number field has four bits and could hold 14 and 15; both read as 0.
constexpr std::uint32_t kLastRaceNumber = 13;
// The championship day's races in race-number order.
constexpr RaceId kChampionshipDayRaceIds[kChampionshipDayRaces] = {race_id::BreedersCupFillyAndMareTurf,
                                                                   race_id::BreedersCupSprint,
                                                                   race_id::BreedersCupDistaff,
                                                                   race_id::BreedersCupMile,
                                                                   race_id::BreedersCupTurf,
                                                                   race_id::BreedersCupClassic};

// The fields are packed without padding, many at odd offsets (the owners start at byte 13, the
// pledge at 117), so they go through byte-wise little-endian loads and stores instead of typed
// pointers.
std::uint8_t* card() { return raceCard().bytes; }
std::uint16_t word16(std::size_t offset) { return loadLittle<std::uint16_t>(card() + offset); }
void setWord16(std::size_t offset, std::uint32_t v) { storeLittle<std::uint16_t>(card() + offset, static_cast<std::uint16_t>(v)); }
std::uint32_t word32(std::size_t offset) { return loadLittle<std::uint32_t>(card() + offset); }
void setWord32(std::size_t offset, std::uint32_t v) { storeLittle<std::uint32_t>(card() + offset, v); }

// Phases 0 and 1 both give day 0 and phase 2 gives day 1; the test keeps phase 0 from wrapping
// below zero.
std::uint32_t dayIndexOfPhase() { return currentDayPhase() >= 1 ? currentDayPhase() - 1 : 0; }
// Areas 0 and 1 are taken to race every week; area 2 joins the round only in weeks when it has
// races.
std::uint32_t lastHomeArea() { return weekHasRaces(2, currentMonth(), currentWeek()) ? 2 : 1; }
// The id test comes first, so isPlayersHorse is asked only about valid ids.
bool isPlayersValidHorse(std::uint32_t horse) { return isValidHorseId(horse) && isPlayersHorse(horse); }

// Where advanceRaceCard would move; false when the day would end.
bool nextPosition(std::uint32_t* kind, std::uint32_t* number) {
    *kind = raceCardKind();
    *number = raceCardNumber();
    // The same race number is run at each area before the number goes up: with three areas, race 0
    // at area 2 is followed by race 1 at area 0.
    if (*kind < lastHomeArea()) {
        ++*kind;
        return true;
    }
    // The last number is 6, so after race 6 at the last area there is no next race. The outputs
    // then still hold the current position.
    if (*number + 1 < kHomeRacesPerArea) {
        *kind = 0;
        ++*number;
        return true;
    }
    return false;
}

// Seven results per area, area after area: area 2, race 6 is entry 20, the last of 21.
std::size_t resultIndex(std::uint32_t area, std::uint32_t number) { return area * kHomeRacesPerArea + number; }

}  // namespace

// Built on first use. The attended area and track need their none values at once, since 0 would
// read as a real area or track; the other fields start as zero bytes, so the day's winners read
// kNoDayWinner only after clearRaceDayResults.
RaceCardRecord& raceCard() {
    static RaceCardRecord record = [] {
        RaceCardRecord r{};
        CardL::AttendedArea::set(r.bytes, kNoAttendedArea);
        CardL::AttendedTrack::set(r.bytes, kNoAttendedTrack);
        return r;
    }();
    return record;
}

// Resets the cursor, the attended place, the followed races and the results. The betting limit,
// instructed runners, pledge, owners and championship entries are left as they were and are
// renewed by their own functions.
void resetRaceCard() {
    setAttendedArea(kNoAttendedArea);
    setRaceCardKind(0);
    setRaceCardNumber(0);
    setAttendedTrack(kNoAttendedTrack);
    clearFollowedRaces();
    clearRaceDayResults();
}

// An out-of-range area falls back to 0, a real area, whereas the attended area and track fall back
// to their none values.
std::uint32_t raceCardKind() {
    const std::uint32_t v = CardL::Kind::get(card());
    return v > 6 ? 0 : v;
}
void setRaceCardKind(std::uint32_t area) { CardL::Kind::set(card(), static_cast<std::uint16_t>(area > 6 ? 0 : area)); }
std::uint32_t raceCardNumber() {
    const std::uint32_t v = CardL::Number::get(card());
    return v > kLastRaceNumber ? 0 : v;
}
void setRaceCardNumber(std::uint32_t number) {
    CardL::Number::set(card(), static_cast<std::uint16_t>(number > kLastRaceNumber ? 0 : number));
}
std::uint32_t attendedArea() {
    const std::uint32_t v = CardL::AttendedArea::get(card());
    return v > kNoAttendedArea ? kNoAttendedArea : v;
}
void setAttendedArea(std::uint32_t area) {
    CardL::AttendedArea::set(card(), static_cast<std::uint16_t>(area > kNoAttendedArea ? kNoAttendedArea : area));
}
std::uint32_t attendedTrack() {
    const std::uint32_t v = CardL::AttendedTrack::get(card());
    return v > kNoAttendedTrack ? kNoAttendedTrack : v;
}
void setAttendedTrack(std::uint32_t track) {
    CardL::AttendedTrack::set(card(), static_cast<std::uint16_t>(track > kNoAttendedTrack ? kNoAttendedTrack : track));
}

std::uint32_t raceCardDay() { return raceCardNumber() > 6 ? 1 : dayIndexOfPhase(); }
std::uint32_t raceCardTrack() {
    return raceTrackAt(raceCardKind(), currentMonth(), currentWeek(), dayIndexOfPhase(), raceCardNumber());
}
// The going depends on the surface, so the race under the cursor is looked up first;
// raceCardTrackGoing answers for a surface the caller names.
std::uint32_t raceCardGoing() {
    const RaceId race = raceOpenAt(raceCardKind(), currentMonth(), currentWeek(), dayIndexOfPhase(), raceCardNumber());
    return trackGoing(raceCardTrack(), currentDayPhase(), raceSurface(race));
}
std::uint32_t raceCardTrackGoing(std::uint32_t surface) {
    return trackGoing(raceCardTrack(), currentDayPhase(), surface);
}

// Only a step to the next area raises the kind, as a new race number starts again at area 0;
// comparing old and new kind is therefore enough to tell result 0 from 1.
std::uint32_t advanceRaceCard() {
    const std::uint32_t kind = raceCardKind();
    std::uint32_t nextKind = 0;
    std::uint32_t nextNumber = 0;
    if (!nextPosition(&nextKind, &nextNumber)) return 2;
    setRaceCardKind(nextKind);
    setRaceCardNumber(nextNumber);
    return nextKind > kind ? 0 : 1;
}

// Peeks at the next position without moving the cursor. The end of the day counts as followed, so
// a caller skipping unfollowed races stops there.
bool isNextRaceFollowed() {
    std::uint32_t kind = 0;
    std::uint32_t number = 0;
    if (!nextPosition(&kind, &number)) return true;
    return isRaceFollowed(kind, number);
}

void setRaceFollowed(std::uint32_t area, std::uint32_t number, std::uint32_t flag) {
    // Race numbers 8-13 have no bit of their own.
    if (area > 2 || number > 7) return;
    // One byte per area, one bit per race number: following race 3 at area 1 sets 0x08 in the
    // second byte.
    std::uint8_t& byte = card()[CardL::kFollowed + area];
    const auto bit = static_cast<std::uint8_t>(1u << number);
    byte = static_cast<std::uint8_t>(flag != 0 ? byte | bit : byte & ~bit);
}
bool isRaceFollowed(std::uint32_t area, std::uint32_t number) {
    if (area > 2 || number > 7) return false;
    return (card()[CardL::kFollowed + area] >> number) & 1u;
}
bool isRaceCardRaceFollowed() { return isRaceFollowed(raceCardKind(), raceCardNumber()); }
void clearFollowedRaces() {
    for (std::size_t i = 0; i < 3; ++i) card()[CardL::kFollowed + i] = 0;
}

// The steps meet without a jump: 199,999 gives the flat 10, and 200,000 / 20,000 is 10 as well;
// 1,000,000 gives 50. Under 100 there is no betting at all.
std::uint32_t bettingLimitOfMoney(std::uint32_t money) {
    if (money < 100) return 0;
    if (money < 200000) return 10;
    return money / 20000;
}
// The limit is a snapshot: money won or spent later does not change it until this is called again.
void setBettingLimit() { CardL::BettingLimit::set(card(), bettingLimitOfMoney(playerMoney())); }
std::uint32_t bettingLimit() { return CardL::BettingLimit::get(card()); }

// The bits only accumulate, so clearInstructedRunners has to run before the mask can serve another
// race.
void setRunnerInstructed(std::uint32_t runner) {
    if (runner >= 16) return;
    CardL::InstructedRunners::set(card(),
                                  static_cast<std::uint16_t>(CardL::InstructedRunners::get(card()) | (1u << runner)));
}
std::uint32_t runnerInstructed(std::uint32_t runner) {
    return runner < 16 ? (CardL::InstructedRunners::get(card()) >> runner) & 1u : 0;
}

// Raises the flag along with the three ids. rivalPledge returns the ids whatever the flag says, so
// readers check rivalPledgeFlag first.
void setRivalPledge(const RivalPledge& pledge) {
    setWord16(CardL::kPledge, pledge.playersHorse);
    setWord16(CardL::kPledge + 2, pledge.rivalOwner);
    setWord16(CardL::kPledge + 4, pledge.rivalHorse);
    setRivalPledgeFlag(1);
}
RivalPledge rivalPledge() { return {word16(CardL::kPledge), word16(CardL::kPledge + 2), word16(CardL::kPledge + 4)}; }

// --- Owners at the course ---------------------------------------------------------------------

void buildOwnersAtCourse(const std::uint16_t* runnerHorses, std::uint32_t count) {
    // Sixteen runners at most, plus one place for the closing kNoOwner.
    std::uint16_t owners[17];
    const std::uint32_t n = count > 16 ? 16 : count;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t horse = runnerHorses[i];
        owners[i] = static_cast<std::uint16_t>(isMainHorseId(horse) ? horseOwner(horse) : kNoOwner);
    }
    owners[n] = kNoOwner;
    // Sorting puts an owner's several runners side by side, so comparing with the last kept owner
    // is enough to list him once.
    mergeSortK16P16P16(1, n, compareUnsigned, owners, nullptr, nullptr);
    const std::uint32_t area = attendedArea();
    std::uint32_t kept = 0;
    std::uint32_t last = kNoOwner;
    for (std::uint32_t i = 0; i < n && isValidOwnerId(owners[i]); ++i) {
        const std::uint32_t owner = owners[i];
        if (owner == kPlayerOwner || owner == kClubOwner || owner == last) continue;
        bool keep = false;
        // Areas 0 and 1 draw the owners of their own region, area 2 takes each by a 50 percent
        // draw, and anywhere else the list stays empty.
        if (area == 0) keep = ownerRegion(owner) == 0;
        else if (area == 1) keep = ownerRegion(owner) == 1;
        else if (area == 2) keep = chancePercent(50) != 0;
        if (!keep) continue;
        setWord16(CardL::kOwners + 2 * kept++, owner);
        // Set only for a kept owner, so at area 2 one with two runners who fails the first draw
        // gets a second: 75 percent in all.
        last = owner;
    }
    // The list ends at this mark; slots behind it may still hold owners of an earlier, longer
    // list.
    setWord16(CardL::kOwners + 2 * kept, kNoOwner);
}

// Walks from the start instead of reading slot i directly, because a slot behind the end mark may
// hold a stale but valid owner.
std::uint32_t ownerAtCourse(std::uint32_t i) {
    for (std::uint32_t k = 0; k < kRaceCardOwnerSlots; ++k) {
        const std::uint32_t owner = word16(CardL::kOwners + 2 * k);
        if (!isValidOwnerId(owner)) return kNoOwner;
        if (k == i) return owner;
    }
    return kNoOwner;
}

// Both bounds are inclusive. A null out only counts; otherwise out needs room for the matches and
// a closing kNoOwner.
std::uint32_t ownersInFriendshipRange(std::uint32_t lo, std::uint32_t hi, std::uint16_t* out) {
    std::uint32_t n = 0;
    for (std::uint32_t k = 0; k < kRaceCardOwnerSlots; ++k) {
        const std::uint32_t owner = word16(CardL::kOwners + 2 * k);
        if (!isValidOwnerId(owner)) break;
        const std::uint32_t f = ownerFriendship(owner);
        if (f < lo || f > hi) continue;
        if (out != nullptr) out[n] = static_cast<std::uint16_t>(owner);
        ++n;
    }
    if (out != nullptr) out[n] = kNoOwner;
    return n;
}

bool isOwnerAtCourse(std::uint32_t owner) {
    for (std::uint32_t k = 0; k < kRaceCardOwnerSlots; ++k) {
        const std::uint32_t listed = word16(CardL::kOwners + 2 * k);
        if (!isValidOwnerId(listed)) return false;
        if (listed == owner) return true;
    }
    return false;
}

namespace {

// Shuffles the listed owners in place, then keeps those the test accepts, keyed, largest key
// first (the shuffled order among equals).
template <class Accept, class Key>
std::uint32_t pickOwner(Accept accept, Key keyOf) {
    // Serves as the length of the whole list, which holds while friendship stays within 0-100: an
    // owner outside it would lower the count, and the copy below would miss the last slots.
    const std::uint32_t n = ownersInFriendshipRange(0, 100, nullptr);
    std::uint16_t list[kRaceCardOwnerSlots];
    for (std::uint32_t k = 0; k < n; ++k) list[k] = word16(CardL::kOwners + 2 * k);
    shuffleIds16(list, n, 10);
    for (std::uint32_t k = 0; k < n; ++k) setWord16(CardL::kOwners + 2 * k, list[k]);
    std::uint32_t keys[kRaceCardOwnerSlots];
    std::uint16_t candidates[kRaceCardOwnerSlots];
    std::uint32_t count = 0;
    for (std::uint32_t k = 0; k < n; ++k) {
        if (!accept(list[k])) continue;
        keys[count] = keyOf(list[k]);
        candidates[count++] = list[k];
    }
    if (count == 0) return kNoOwner;
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(0, count, compareUnsigned, keys, candidates, nullptr);
    return candidates[0];
}

}  // namespace

// Among owners with friendship 0, the one with the highest ownerState wins; the shuffle settles
// ties.
std::uint32_t pickStrangerOwnerAtCourse() {
    return pickOwner([](std::uint32_t o) { return ownerFriendship(o) == 0; }, [](std::uint32_t o) { return ownerState(o); });
}
std::uint32_t pickFriendlyOwnerAtCourse(std::uint32_t minimum) {
    return pickOwner([minimum](std::uint32_t o) { return ownerFriendship(o) >= minimum; },
                     [](std::uint32_t o) { return ownerFriendship(o); });
}

// --- Championship day ---------------------------------------------------------------------------

std::uint32_t pickStoryFriend() {
    std::uint16_t friends[64];
    const std::uint32_t n = findFriendsByFlags(kFriendsMet, friends);
    shuffleIds16(friends, n, 10);
    for (std::uint32_t k = 0; k < n; ++k) {
        if (friendStage(friends[k]) == 3) return friends[k];
    }
    return kNoChampionshipFriend;
}

// Outside the championship week this still writes the none values, which clears the friend and
// entries of an earlier one.
void prepareAwayWeekRecord() {
    const bool championshipWeek = currentMonth() == 10 && currentWeek() == 1;
    const std::uint32_t friendChosen = championshipWeek ? pickStoryFriend() : kNoChampionshipFriend;
    CardL::ChampionshipFriend::set(card(), static_cast<std::uint16_t>(friendChosen));
    for (std::uint32_t i = 0; i < kChampionshipDayRaces; ++i) {
        std::uint32_t entry = kNoHorse;
        if (championshipWeek) {
            const std::uint32_t slot = weekSlotIndex(3, 0, i);
            for (std::uint32_t p = 0; p < 16; ++p) {
                const std::uint32_t horse = weeklyEntrantAt(slot, p);
                // There is no break, so when the player has several runners in a race the last in
                // entrant order is kept.
                if (isPlayersValidHorse(horse)) entry = horse;
            }
        }
        setWord16(CardL::kChampionshipEntries + 2 * i, entry);
    }
}

std::uint32_t championshipDayFriend() { return CardL::ChampionshipFriend::get(card()); }
std::uint32_t championshipDayEntry(std::uint32_t i) {
    return i < kChampionshipDayRaces ? word16(CardL::kChampionshipEntries + 2 * i) : kNoHorse;
}
bool hasChampionshipDayEntry() {
    for (std::uint32_t i = 0; i < kChampionshipDayRaces; ++i) {
        if (isPlayersValidHorse(championshipDayEntry(i))) return true;
    }
    return false;
}
// Looks strictly after the current race. With entries in races 1 and 4 and the cursor at 2, it
// returns the Turf, race 4, and championshipDayEntriesBefore counts 1; the current race belongs to
// neither.
RaceId nextChampionshipDayEntry(std::uint32_t* outHorse) {
    *outHorse = kNoHorse;
    for (std::uint32_t i = raceCardNumber() + 1; i < kChampionshipDayRaces; ++i) {
        if (isPlayersValidHorse(championshipDayEntry(i))) {
            *outHorse = championshipDayEntry(i);
            return kChampionshipDayRaceIds[i];
        }
    }
    return kNoRace;
}
std::uint32_t championshipDayEntriesBefore() {
    std::uint32_t n = 0;
    // The race number can go up to 13, so the second bound keeps the count within the six entries.
    for (std::uint32_t i = 0; i < raceCardNumber() && i < kChampionshipDayRaces; ++i) {
        if (isPlayersValidHorse(championshipDayEntry(i))) ++n;
    }
    return n;
}

// --- Results of the day -----------------------------------------------------------------------

void clearRaceDayResults() {
    for (std::uint32_t i = 0; i < 3 * kHomeRacesPerArea; ++i) {
        setWord16(CardL::kResultWinner + 2 * i, kNoDayWinner);
        setWord16(CardL::kResultJockey + 2 * i, 0);
        setWord32(CardL::kResultTime + 4 * i, 0);
        setWord32(CardL::kResultRecord + 4 * i, 0);
    }
    for (std::uint32_t i = 0; i < 6; ++i) setWord16(CardL::kResultPlaces + 2 * i, 0);
}

// A result with an invalid id is dropped whole, leaving the entry as it was. Second and third
// matter only for race number 5, the one race per area whose places are kept.
void storeRaceDayResult(std::uint32_t area, std::uint32_t number, std::uint32_t winner, std::uint32_t jockey,
                        std::uint32_t time, std::uint32_t recordFlag, std::uint32_t second, std::uint32_t third) {
    if (area > 2 || number >= kHomeRacesPerArea || !isValidHorseId(winner) || !isValidJockeyId(jockey)) return;
    if (number == 5 && (!isValidHorseId(second) || !isValidHorseId(third))) return;
    const std::size_t i = resultIndex(area, number);
    setWord16(CardL::kResultWinner + 2 * i, winner);
    setWord16(CardL::kResultJockey + 2 * i, jockey);
    setWord32(CardL::kResultTime + 4 * i, time);
    setWord32(CardL::kResultRecord + 4 * i, recordFlag);
    if (number == 5) {
        // Four bytes per area: area 2 writes at 401 and 403, which ends exactly at the record's
        // 405 bytes.
        setWord16(CardL::kResultPlaces + 4 * area, second);
        setWord16(CardL::kResultPlaces + 4 * area + 2, third);
    }
}

// Returns the record flag. The second and third outputs are written only for race number 5, and
// none at all for an area or number out of range, so callers set them beforehand. A race not yet
// run gives kNoDayWinner and 0.
std::uint32_t raceDayResult(std::uint32_t area, std::uint32_t number, std::uint32_t* outWinner,
                            std::uint32_t* outJockey, std::uint32_t* outTime, std::uint32_t* outSecond,
                            std::uint32_t* outThird) {
    if (area > 2 || number >= kHomeRacesPerArea) return 0;
    const std::size_t i = resultIndex(area, number);
    *outWinner = word16(CardL::kResultWinner + 2 * i);
    *outJockey = word16(CardL::kResultJockey + 2 * i);
    *outTime = word32(CardL::kResultTime + 4 * i);
    if (number == 5) {
        *outSecond = word16(CardL::kResultPlaces + 4 * area);
        *outThird = word16(CardL::kResultPlaces + 4 * area + 2);
    }
    return word32(CardL::kResultRecord + 4 * i);
}

}  // namespace qv
