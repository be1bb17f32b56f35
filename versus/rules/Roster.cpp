/*
 * Keeps the roster's entries packed at the front of a fixed array, with count_ marking the end of
 * the valid ones. Horses enter as profile copies, either from the world or from a password, and
 * then receive default settings that the setters change one by one. Removing horses shifts the
 * later ones down, so an index is valid only until the next removal. Two free functions decide
 * which message refuses a choice of files or of the menu.
 */
#include "versus/rules/Roster.h"

#include <cstring>

#include "MessageIds.h"
#include "platform/SjisLiteral.h"
#include "programme/world/WeightsCarried.h"
#include "race/rules/RunnerTable.h"
#include "versus/rules/HorsePassword.h"

namespace qv {

using namespace plat::literals;

namespace pf = profile_fields;

int Roster::addRosterHorse(std::uint32_t horse) {
    if (count_ >= kRosterSize) return 0;
    entries_[count_] = RosterEntry{};
    fillRunnerProfile(entries_[count_].profile, horse);
    // The increment takes effect before the call's body runs, which matters because the reset
    // ignores an index not below count_. With three horses it receives 3 while count_ is already
    // 4.
    resetRosterEntrySettings(count_++);
    return 1;
}

int Roster::addRosterHorseFromPassword(const char* text) {
    if (count_ >= kRosterSize) return 0;
    entries_[count_] = RosterEntry{};
    // A failed decode leaves count_ alone, so the cleared place stays outside the roster.
    if (decodeHorsePassword(&entries_[count_].profile, text) == 0) return 0;
    resetRosterEntrySettings(count_++);
    return 1;
}

void Roster::clearRosterMarks() {
    for (std::uint32_t i = 0; i < count_; ++i) entries_[i].marked = 0;
}

void Roster::setRosterMark(std::uint32_t i, int flag) {
    if (i < count_) entries_[i].marked = flag != 0 ? 1 : 0;
}

bool Roster::isRosterMarked(std::uint32_t i) const { return i < count_ && entries_[i].marked != 0; }

std::uint32_t Roster::countRosterMarks() const {
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < count_; ++i) n += entries_[i].marked != 0 ? 1 : 0;
    return n;
}

// Compacts in place; kept never passes i, so no unread entry is overwritten. With places 0 and 2
// of four marked, entries 1 and 3 move to 0 and 1.
void Roster::removeMarkedRosterEntries() {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (entries_[i].marked == 0) entries_[kept++] = entries_[i];
    }
    count_ = kept;
}

int Roster::rosterHasName(const char* text) const {
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (std::strcmp(profileName(entries_[i].profile), text) == 0) return 1;
    }
    return 0;
}

void Roster::setChosenNumber(std::uint32_t i, std::int32_t number) {
    if (i < count_) entries_[i].chosenNumber = number;
}
void Roster::setRaceIndex(std::uint32_t i, std::int32_t index) {
    if (i < count_) entries_[i].raceIndex = index;
}
void Roster::setJockey(std::uint32_t i, std::uint32_t jockey) {
    if (i < count_) entries_[i].jockey = static_cast<std::int16_t>(jockey);
}
void Roster::setWeight(std::uint32_t i, std::int32_t kg) {
    if (i < count_) entries_[i].weight = kg;
}
void Roster::setIdentification(std::uint32_t i, std::uint32_t mark) {
    // 14 stays 14, while 15 wraps to 0, which means no mark.
    if (i < count_) entries_[i].identification = static_cast<std::int32_t>(mark % kIdentificationCount);
}

void Roster::resetRosterEntrySettings(std::uint32_t i) {
    if (i >= count_) return;
    RosterEntry& e = entries_[i];
    e.marked = 0;
    e.chosenNumber = kNoChosenNumber;
    e.jockey = static_cast<std::int16_t>(kGenericExtraJockey);
    // Derived from the profile's age and sex, so the profile must be filled before the reset.
    e.weight = static_cast<std::int32_t>(ageWeightBase(pf::Age::get(e.profile.bytes), pf::Sex::get(e.profile.bytes)));
    e.identification = 0;
}

void Roster::resetAllRosterSettings() {
    for (std::uint32_t i = 0; i < count_; ++i) resetRosterEntrySettings(i);
}

std::uint32_t Roster::age(std::uint32_t i) const { return i < count_ ? pf::Age::get(entries_[i].profile.bytes) : 0; }
std::uint32_t Roster::sex(std::uint32_t i) const { return i < count_ ? pf::Sex::get(entries_[i].profile.bytes) : 0; }
std::uint32_t Roster::classCode(std::uint32_t i) const {
    return i < count_ ? pf::ClassCode::get(entries_[i].profile.bytes) : 0;
}
std::uint32_t Roster::ability(std::uint32_t i) const {
    return i < count_ ? pf::Ability::get(entries_[i].profile.bytes) : 0;
}
std::uint32_t Roster::speed(std::uint32_t i) const { return i < count_ ? pf::Speed::get(entries_[i].profile.bytes) : 0; }
std::uint32_t Roster::playersHorse(std::uint32_t i) const {
    return i < count_ ? pf::PlayersHorse::get(entries_[i].profile.bytes) : 0;
}
const char* Roster::name(std::uint32_t i) const {
    return i < count_ ? profileName(entries_[i].profile) : "－－－－－－－－－－－－－"_sj;
}

// A single file is let through even when the roster is full; adding it then fails by itself. With
// 14 horses, two files fit exactly and three are refused.
MessageNumber versusFilesRefusal(std::uint32_t chosen, std::uint32_t rosterCount) {
    return chosen > 1 && chosen + rosterCount > kRosterSize ? msg::TooManyHorseFiles : kNoMessage;
}

MessageNumber versusMenuRefusal(int choice, std::uint32_t rosterCount) {
    return (choice == 2 || choice == 3) && rosterCount < kMinimumRunners ? msg::TooFewHorsesForRace : kNoMessage;
}

}  // namespace qv
