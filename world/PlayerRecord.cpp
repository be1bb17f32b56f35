/*
 * Holds the player's record as one block of bytes and gives typed access to it: names, money, race
 * and title counters, the watch list, the club and the new year's honours. Texts go through
 * readText and writeText, numbers through the fields of PlayerRecordLayout, and watch-list entries
 * through a packed 16-bit value. Setters check or limit their input, and several readers check
 * again because the block may come from a damaged save. Colours and crown-name settings are passed
 * on to the owner table, under the player's owner id. newGameInitPlayer clears the block and must
 * run before anything is stored for a new game.
 */
#include "world/PlayerRecord.h"

#include <cstring>

#include "engine/ShiftJis.h"
#include "honours/world/Chronicle.h"
#include "programme/world/RaceKey.h"
#include "world/Breeders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

namespace {

using PlayerL = PlayerRecordLayout;

constexpr std::uint32_t kMaxCount = 9999;
// Real memorial horses are 0-30; this value stands for none.
constexpr std::uint32_t kNoMemorialHorse = 31;
// Kept outside the record, so clearing the record for a new game leaves the listener registered.
// There is room for one; setting another replaces it.
PlayerMoneyListener playerMoneyListenerFn = nullptr;

std::uint8_t* bytes() { return playerRecord().bytes; }
char* textAt(std::size_t offset) { return reinterpret_cast<char*>(bytes() + offset); }

// A text field as stored; a save file is outside input, so a field that lost its terminator
// reads as no text rather than running into the next field.
const char* readText(std::size_t offset, std::uint32_t limit) {
    const char* text = textAt(offset);
    // The search covers limit + 1 bytes, the text and its terminator. For a limit of 8, a zero at
    // byte 8 still makes a full-length name valid.
    return std::memchr(text, 0, limit + 1) != nullptr ? text : "";
}

void writeText(std::size_t offset, std::uint32_t limit, const char* text) {
    // The limit leaves out the terminator, so a field takes limit + 1 bytes. That is why the crown
    // names, with a limit of 10, lie 11 bytes apart. A null text empties the field.
    copyStringLimited(textAt(offset), text != nullptr ? text : "", limit);
}

template <class Field>
std::uint32_t addCount(std::uint32_t limit) {
    std::uint32_t value = Field::get(bytes());
    // A counter at the limit stays there, and its unchanged value is returned; a caller can see
    // from this that nothing was added.
    if (value < limit) ++value;
    Field::set(bytes(), static_cast<typename Field::WordType>(value));
    return value;
}

// The largest id a watch-list entry of each kind may carry; kind 0 only the id 0.
constexpr std::uint32_t kWatchListLimit[9] = {1, kHorseIdCount, kSireCount, kMareCount, kPonyCount,
                                              kJockeyCount, kTrainerCount, kOwnerCount, kBreederCount};

// A slot past the list reads as 0, the empty entry, because watchListEntryAt hands out a zeroed
// spare for it.
std::uint32_t entryValue(std::uint32_t slot) { return loadLittle<std::uint16_t>(watchListEntryAt(slot)); }

// An entry a damaged save left with a kind or an id out of range reads as empty.
bool isEntryInRange(std::uint32_t value) {
    const std::uint32_t kind = value >> 12;
    // The top four bits hold the kind and the low twelve the id: 0x2005 is kind 2, id 5. The kind
    // must be tested first, since kinds 9-15 would index past kWatchListLimit. The limits are
    // exclusive: an id equal to its limit is refused.
    return kind >= 1 && kind <= 8 && (value & 0x0FFFu) < kWatchListLimit[kind];
}

}  // namespace

PlayerRecord& playerRecord() {
    // There is one record for the whole program, zero-filled before its first use. Callers get a
    // reference to it, so a write through it is seen by every getter here.
    static PlayerRecord record{};
    return record;
}

const char* playerFamilyName() { return readText(PlayerL::kFamilyName, 8); }
void setPlayerFamilyName(const char* text) { writeText(PlayerL::kFamilyName, 8, text); }
const char* playerGivenName() { return readText(PlayerL::kGivenName, 8); }
void setPlayerGivenName(const char* text) { writeText(PlayerL::kGivenName, 8, text); }

const char* playerFullName() {
    // Room for 8 bytes of each name and the terminator, 8 + 8 + 1 = 17. The next call rewrites the
    // buffer, so a caller that keeps the text has to copy it.
    static char buffer[17];
    copyStringLimited(buffer, playerFamilyName(), 8);
    copyStringLimited(buffer + stringLength(buffer), playerGivenName(), 8);
    return buffer;
}

const char* playerAddressForm() { return readText(PlayerL::kAddressForm, 16); }
void setPlayerAddressForm(const char* text) { writeText(PlayerL::kAddressForm, 16, text); }
const char* playerFarmName() { return readText(PlayerL::kFarmName, 12); }
void setPlayerFarmName(const char* text) { writeText(PlayerL::kFarmName, 12, text); }

const char* playerCrownName(std::uint32_t i) { return i < 2 ? readText(PlayerL::kCrownNames + 11 * i, 10) : ""; }
void setPlayerCrownName(std::uint32_t i, const char* text) {
    if (i < 2) writeText(PlayerL::kCrownNames + 11 * i, 10, text);
}

std::uint32_t playerBirthMonth() { return PlayerL::BirthMonth::get(bytes()); }
// Months are stored as 0-11 and days as 0-30, and larger values become the last one. The day is
// not checked against the length of the month.
void setPlayerBirthMonth(std::uint32_t month) { PlayerL::BirthMonth::set(bytes(), month < 12 ? month : 11); }
std::uint32_t playerBirthDay() { return PlayerL::BirthDay::get(bytes()); }
void setPlayerBirthDay(std::uint32_t day) { PlayerL::BirthDay::set(bytes(), day < 31 ? day : 30); }

std::uint32_t currentSecretary() { return PlayerL::Secretary::get(bytes()); }
void setCurrentSecretary(std::uint32_t i) {
    if (isValidSecretaryIndex(i)) PlayerL::Secretary::set(bytes(), i);
}
// Secretary 0 gives 1, and any other current index gives 0.
std::uint32_t otherSecretary() { return currentSecretary() == 0 ? 1 : 0; }
FaceKey currentSecretaryPortrait() { return secretaryPortrait(currentSecretary()); }
FaceKey currentSecretaryFace() { return secretaryFace(currentSecretary()); }
FaceKey otherSecretaryFace() { return secretaryFace(otherSecretary()); }

std::uint32_t playerMoney() { return PlayerL::Money::get(bytes()); }
void setPlayerMoney(std::uint32_t money) {
    // An amount above the maximum is refused, not cut down, so callers that want a cap apply it
    // first, as addPlayerMoney does. An unchanged amount returns early so that the listener hears
    // of real changes only.
    if (money > kMaxPlayerMoney || money == playerMoney()) return;
    PlayerL::Money::set(bytes(), money);
    // Called after the new amount is stored, so the listener can read it with playerMoney().
    if (playerMoneyListenerFn != nullptr) playerMoneyListenerFn();
}
void setPlayerMoneyListener(PlayerMoneyListener listener) { playerMoneyListenerFn = listener; }
void addPlayerMoney(std::uint32_t amount) {
    // In 64 bits: no amount can wrap the sum below the cap.
    const std::uint64_t sum = static_cast<std::uint64_t>(playerMoney()) + amount;
    setPlayerMoney(sum > kMaxPlayerMoney ? kMaxPlayerMoney : static_cast<std::uint32_t>(sum));
}
void spendPlayerMoney(std::uint32_t amount) {
    const std::uint32_t money = playerMoney();
    // Spending more than the player has leaves 0 and reports nothing: 500 less 800 becomes 0
    // instead of wrapping round. A caller that must refuse the purchase has to compare first.
    setPlayerMoney(money > amount ? money - amount : 0);
}

std::uint32_t homeHorse() { return PlayerL::HomeHorse::get(bytes()); }
void setHomeHorse(std::uint32_t horse) { PlayerL::HomeHorse::set(bytes(), static_cast<std::uint16_t>(horse)); }
std::uint32_t homeTrainer() { return PlayerL::HomeTrainer::get(bytes()); }
void setHomeTrainer(std::uint32_t trainer) {
    if (isValidTrainerId(trainer)) PlayerL::HomeTrainer::set(bytes(), idBits(trainer));
}
// A damaged save may hold 3 in the two bits; it reads as the office, as the setter stores it.
std::uint32_t homeBase() {
    const std::uint32_t base = PlayerL::HomeBase::get(bytes());
    return base < 3 ? base : 0;
}
void setHomeBase(std::uint32_t base) { PlayerL::HomeBase::set(bytes(), base < 3 ? base : 0); }
std::uint32_t playerWeeklyFlag() { return PlayerL::WeeklyFlag::get(bytes()); }
void setPlayerWeeklyFlag(std::uint32_t on) { PlayerL::WeeklyFlag::set(bytes(), on != 0 ? 1 : 0); }

std::uint32_t playerWinCount() { return PlayerL::WinCount::get(bytes()); }
std::uint32_t playerSecondCount() { return PlayerL::SecondCount::get(bytes()); }
std::uint32_t playerThirdCount() { return PlayerL::ThirdCount::get(bytes()); }
std::uint32_t playerOtherFinishCount() { return PlayerL::OtherFinishCount::get(bytes()); }

std::uint32_t addPlayerWin() {
    const std::uint32_t before = playerWinCount();
    const std::uint32_t count = addCount<PlayerL::WinCount>(kMaxCount);
    // Going from 999 to 1000 records a milestone, and so does each further thousand up to 9000.
    // The comparison with before keeps a counter that can no longer grow from recording the same
    // milestone at every win.
    if (count != before && count % 1000 == 0) chroniclePlayerWinMilestone(count);
    return count;
}
std::uint32_t addPlayerSecond() { return addCount<PlayerL::SecondCount>(kMaxCount); }
std::uint32_t addPlayerThird() { return addCount<PlayerL::ThirdCount>(kMaxCount); }
std::uint32_t addPlayerOtherFinish() { return addCount<PlayerL::OtherFinishCount>(kMaxCount); }

std::uint32_t raceWinsAtRank(std::uint32_t rank) {
    // A rank outside the table counts as no wins, so playerWinsInRace can pass on the result of
    // findPriorityRank without testing it.
    return rank < kGradedRaceRanks ? bytes()[PlayerL::kGradedWins + rank] : 0;
}
std::uint32_t addRaceWinAtRank(std::uint32_t rank) {
    if (rank >= kGradedRaceRanks) return 0;
    std::uint8_t& counter = bytes()[PlayerL::kGradedWins + rank];
    // Each race has one byte. Stopping at 255 matters because a wrap to 0 would make the race look
    // unwon to the searches for unwon races.
    if (counter < 255) ++counter;
    return counter;
}
std::uint32_t playerTitleCount(std::uint32_t i) {
    return i < kTitleCounterCount ? bytes()[PlayerL::kTitleCounters + i] : 0;
}
void setPlayerTitleCount(std::uint32_t i, std::uint32_t value) {
    if (i < kTitleCounterCount)
        bytes()[PlayerL::kTitleCounters + i] = static_cast<std::uint8_t>(value < 255 ? value : 255);
}
std::uint32_t addPlayerTitle(std::uint32_t i) {
    if (i >= kTitleCounterCount) return 0;
    std::uint8_t& counter = bytes()[PlayerL::kTitleCounters + i];
    if (counter < 255) ++counter;
    return counter;
}

bool isValidWatchListId(std::uint32_t id, std::uint32_t kind) {
    if (kind > 8) return false;
    // Kind 0 accepts only id 0. This makes the empty entry a valid input for setWatchListEntry,
    // which swapWatchListSlots relies on.
    return id < kWatchListLimit[kind];
}

std::uint32_t setWatchListEntry(std::uint32_t slot, std::uint32_t id, std::uint32_t kind) {
    if (slot >= kWatchListSlots || !isValidWatchListId(id, kind)) return 0;
    // Multiplying by 4096 puts the kind above the twelve bits of the id: kind 3 with id 20 is
    // stored as 12308. The check above keeps an id from running into the kind. Kind 0 with id 0
    // stores 0 and empties the slot.
    storeLittle<std::uint16_t>(watchListEntryAt(slot), static_cast<std::uint16_t>(kind * 4096 + id));
    return 1;
}

std::uint32_t clearWatchListSlot(std::uint32_t slot) {
    // Tests the stored value, not watchListKind, so an entry with an id out of range, which reads
    // as empty, is still wiped. The result is 1 only when something was cleared.
    if (slot >= kWatchListSlots || entryValue(slot) == 0) return 0;
    storeLittle<std::uint16_t>(watchListEntryAt(slot), 0);
    return 1;
}

std::uint8_t* watchListEntryAt(std::uint32_t slot) {
    if (slot < kWatchListSlots) return bytes() + PlayerL::kWatchList + 2 * slot;
    // Handed out empty every time, so a stray write never shows in a later read.
    static std::uint8_t spare[2];
    spare[0] = spare[1] = 0;
    return spare;
}

std::uint32_t watchListId(std::uint32_t slot) {
    const std::uint32_t value = entryValue(slot);
    return isEntryInRange(value) ? value & 0x0FFFu : 0;
}
std::uint32_t watchListKind(std::uint32_t slot) {
    const std::uint32_t value = entryValue(slot);
    return isEntryInRange(value) ? value >> 12 : 0;
}
std::uint32_t watchListEntry(std::uint32_t slot, std::uint32_t* id) {
    if (id != nullptr) *id = watchListId(slot);
    return watchListKind(slot);
}

bool isWatchListSlotUsed(std::uint32_t slot) {
    // A slot past the list counts as used, so a caller looking for room does not take it for a
    // free one.
    return slot >= kWatchListSlots || watchListKind(slot) != 0;
}

std::uint32_t firstFreeWatchListSlot() {
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) {
        // An entry that is out of range has kind 0 here, so its slot is offered as free and can be
        // overwritten.
        if (watchListKind(slot) == 0) return slot;
    }
    // The list is full. setWatchListEntry refuses this slot number and returns 0, so the result
    // can be passed on without a separate test.
    return kWatchListSlots;
}

bool isOnWatchList(std::uint32_t id, std::uint32_t kind) {
    return watchListSlotOf(id, kind) < kWatchListSlots;
}

std::uint32_t watchListSlotOf(std::uint32_t id, std::uint32_t kind) {
    // Packs the pair as setWatchListEntry does and compares stored values. The id must be below
    // 4096, or it changes the kind: kind 1 with id 4096 gives 8192, which is kind 2 with id 0.
    const auto wanted = static_cast<std::uint16_t>(kind * 4096 + id);
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) {
        if (entryValue(slot) == wanted) return slot;
    }
    return kWatchListSlots;
}

std::uint32_t collectWatchListIds(std::uint16_t* list, std::uint32_t kind) {
    if (kind == 0 || kind > 8) return 0;
    std::uint32_t count = 0;
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) {
        if (watchListKind(slot) != kind || watchListId(slot) >= kWatchListLimit[kind]) continue;
        // Ids follow slot order. A null list only counts; otherwise the list needs room for up to
        // kWatchListSlots ids.
        if (list != nullptr) list[count] = static_cast<std::uint16_t>(watchListId(slot));
        ++count;
    }
    return count;
}

void swapWatchListSlots(std::uint32_t a, std::uint32_t b) {
    if (a >= kWatchListSlots || b >= kWatchListSlots || a == b) return;
    // Both entries are read before either is written, since the first write destroys entry a. An
    // empty slot is read as kind 0, id 0 and moves like any other entry; an entry out of range
    // becomes empty in its new place.
    const std::uint32_t idA = watchListId(a);
    const std::uint32_t kindA = watchListKind(a);
    const std::uint32_t idB = watchListId(b);
    const std::uint32_t kindB = watchListKind(b);
    setWatchListEntry(a, idB, kindB);
    setWatchListEntry(b, idA, kindA);
}

const char* watchListEntryName(std::uint32_t slot) {
    const std::uint32_t id = watchListId(slot);
    // The kind chooses the table whose name getter understands the id. Empty slots, slots past the
    // list and entries out of range have kind 0 and give an empty text.
    switch (watchListKind(slot)) {
        case 1: return horseName(id);
        case 2: return sireName(id);
        case 3: return mareName(id);
        case 4: return ponyDisplayName(id);
        case 5: return jockeyName(id);
        case 6: return trainerFullName(id);
        // Owners with a valid company word appear under the company name, the rest under the
        // personal one. For the club this follows showClubByName and hideClubName.
        case 7: return isCompanyOwner(id) ? ownerCompanyName(id) : ownerPersonName(id);
        case 8: return breederShortName(id);
        default: return "";
    }
}

const char* clubName() { return readText(PlayerL::kClubName, 16); }
void setClubName(const char* text) { writeText(PlayerL::kClubName, 16, text); }
// The stored name is the only sign that the club was founded, so setting an empty name undoes it.
// isClubActive asks something else: the state of owner 39 in the owner table.
bool isClubFounded() { return clubName()[0] != '\0'; }
const char* clubCrownName(std::uint32_t i) { return i < 2 ? readText(PlayerL::kClubCrownNames + 11 * i, 10) : ""; }
void setClubCrownName(std::uint32_t i, const char* text) {
    if (i < 2) writeText(PlayerL::kClubCrownNames + 11 * i, 10, text);
}
std::uint32_t clubAge() { return PlayerL::ClubAge::get(bytes()); }
void setClubAge(std::uint32_t age) {
    if (age < 999) PlayerL::ClubAge::set(bytes(), static_cast<std::uint16_t>(age));
}
void advanceClubAge() {
    // Without a club the age does not move, so the years before its founding are not counted.
    if (!isClubFounded()) return;
    const std::uint32_t age = clubAge() + 1;
    setClubAge(age < 999 ? age : 999);
}
std::uint32_t clubOwnerFriend() { return PlayerL::ClubOwnerFriend::get(bytes()); }
std::uint32_t setClubOwnerFriend(std::uint32_t friendIndex) {
    // A refused friend leaves the old one in place and returns 0. The choice also changes the club
    // owner's face, which ownerFaceId takes from this friend.
    if (!isValidClubOwnerFriend(friendIndex)) return 0;
    PlayerL::ClubOwnerFriend::set(bytes(), friendIndex);
    return 1;
}
bool isClubActive() { return isActiveOwner(kClubOwnerId); }

std::uint32_t newYearHonourHorse() { return PlayerL::HonourHorse::get(bytes()); }
std::uint32_t newYearHonourJockey() { return PlayerL::HonourJockey::get(bytes()); }
RaceId newYearHonourRace() { return RaceId::fromData(PlayerL::HonourRace::get(bytes())); }

std::uint32_t setNewYearHonourHorse(std::uint32_t memorial) {
    const bool valid = memorial < kNoMemorialHorse;
    // Storing none is allowed but returns 0, so a result of 0 does not mean that the field is
    // unchanged. Values above 31 are ignored. The jockey and race setters work the same way with
    // kNoJockey and kNoRace.
    if (valid || memorial == kNoMemorialHorse) PlayerL::HonourHorse::set(bytes(), static_cast<std::uint8_t>(memorial));
    return valid ? 1 : 0;
}
std::uint32_t setNewYearHonourJockey(std::uint32_t jockey) {
    const bool valid = jockey < kJockeyCount;
    if (valid || jockey == kNoJockey) PlayerL::HonourJockey::set(bytes(), static_cast<std::uint8_t>(jockey));
    return valid ? 1 : 0;
}
std::uint32_t setNewYearHonourRace(RaceId race) {
    const bool valid = race.number() < kRaceIdCount;
    if (valid || race == kNoRace) PlayerL::HonourRace::set(bytes(), static_cast<std::uint16_t>(race.number()));
    return valid ? 1 : 0;
}
void setNewYearHonour(std::uint32_t memorial, std::uint32_t jockey, RaceId race) {
    // The three parts are stored independently: an invalid jockey keeps the old one while the
    // horse and race still change.
    setNewYearHonourHorse(memorial);
    setNewYearHonourJockey(jockey);
    setNewYearHonourRace(race);
}
void clearNewYearHonour() { setNewYearHonour(kNoMemorialHorse, kNoJockey, kNoRace); }

// This and the getters and setters below keep nothing in the player's record. They work on owner
// 38 in the owner table, so loading that table replaces what they set.
std::uint32_t playerCrownNamePosition(std::uint32_t i) { return ownerCrownNamePosition(kPlayerOwnerId, i); }
void setPlayerCrownNamePosition(std::uint32_t i, std::uint32_t v) { setOwnerCrownNamePosition(kPlayerOwnerId, i, v); }
std::uint32_t playerCrownNameRule() { return ownerCrownNameRule(kPlayerOwnerId); }
void setPlayerCrownNameRule(std::uint32_t v) { setOwnerCrownNameRule(kPlayerOwnerId, v); }
std::uint32_t playerCrownNameCount() { return ownerCrownNameCount(kPlayerOwnerId); }
std::uint32_t playerColour1() { return ownerColour1(kPlayerOwnerId); }
void setPlayerColour1(std::uint32_t v) { setOwnerColour1(kPlayerOwnerId, v); }
std::uint32_t playerColour2() { return ownerColour2(kPlayerOwnerId); }
void setPlayerColour2(std::uint32_t v) { setOwnerColour2(kPlayerOwnerId, v); }
std::uint32_t playerColour3() { return ownerColour3(kPlayerOwnerId); }
std::uint32_t playerColour4() { return ownerColour4(kPlayerOwnerId); }
std::uint32_t playerPattern1() { return ownerPattern1(kPlayerOwnerId); }
std::uint32_t playerPattern2() { return ownerPattern2(kPlayerOwnerId); }

void newGameInitPlayer() {
    // Has to come first, since it wipes every field of the record, including those set below.
    std::memset(bytes(), 0, PlayerRecord::kSize);
    setPlayerFamilyName("");
    setPlayerGivenName("");
    setPlayerAddressForm("");
    setPlayerFarmName("");
    setPlayerCrownName(0, "");
    setPlayerCrownName(1, "");
    setHomeHorse(kNoHorse);
    // The clearing above set the money to 0 without telling the listener. Going through the setter
    // reports the starting amount if it differs from 0.
    setPlayerMoney(kNewGameMoney);
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) clearWatchListSlot(slot);
    setHomeBase(0);
    // The colours lie in the owner table, which the clearing of the record does not reach, so they
    // are reset on their own.
    setPlayerColour1(0);
    setPlayerColour2(0);
    setClubName("");
    setClubCrownName(0, "");
    setClubCrownName(1, "");
    setClubAge(0);
    setClubOwnerFriend(4);
    setHomeHorse(kNoHorse);
}

}  // namespace qv
