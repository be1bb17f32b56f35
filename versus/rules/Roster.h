// The versus roster: up to 16 horses, each a copy of its race profile (no horse of the world is
// referred to) with the settings it runs under in a versus race.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"
#include "race/rules/RunnerProfile.h"

namespace qv {

inline constexpr std::uint32_t kRosterSize = 16;
inline constexpr std::int32_t kNoChosenNumber = 16;
inline constexpr std::uint32_t kGenericExtraJockey = 116;
inline constexpr std::uint32_t kIdentificationCount = 15;
// A custom race or a series needs at least this many horses in the roster.
inline constexpr std::uint32_t kMinimumRunners = 5;

// The message a choice of versus files is refused with, kNoMessage when they are read: files chosen
// together are read only when they all fit in the roster.
MessageNumber versusFilesRefusal(std::uint32_t chosen, std::uint32_t rosterCount);
// The message a choice of the versus menu is refused with, kNoMessage when it goes on: a custom race (2)
// and a series (3) need kMinimumRunners horses.
MessageNumber versusMenuRefusal(int choice, std::uint32_t rosterCount);

struct RosterEntry {
    RunnerProfile profile{};
    std::int32_t marked = 0;
    // Runner number 0-15 chosen for a custom race; 16 none (drawn).
    std::int32_t chosenNumber = kNoChosenNumber;
    // Runner index in the race being set up or run.
    std::int32_t raceIndex = 0;
    std::int16_t jockey = static_cast<std::int16_t>(kGenericExtraJockey);
    std::int32_t weight = 0;
    // Identification mark 0-14 (0 none), the runner's side in the race.
    std::int32_t identification = 0;
};

class Roster {
public:
    std::uint32_t rosterCount() const { return count_; }
    // Null for an index not below the count.
    const RosterEntry* rosterEntry(std::uint32_t i) const { return i < count_ ? &entries_[i] : nullptr; }
    RosterEntry* rosterEntry(std::uint32_t i) { return i < count_ ? &entries_[i] : nullptr; }

    // 0 when full; else the horse's profile with the default settings.
    int addRosterHorse(std::uint32_t horse);
    // 0 when full or when the password does not decode (nothing is added then).
    int addRosterHorseFromPassword(const char* text);
    void clearRoster() { count_ = 0; }

    void clearRosterMarks();
    void setRosterMark(std::uint32_t i, int flag);
    bool isRosterMarked(std::uint32_t i) const;
    std::uint32_t countRosterMarks() const;
    // The others move up and keep their order.
    void removeMarkedRosterEntries();
    // 1 when an entry's name equals the text byte for byte.
    int rosterHasName(const char* name) const;

    // Each does nothing for an index not below the count.
    void setChosenNumber(std::uint32_t i, std::int32_t number);
    void setRaceIndex(std::uint32_t i, std::int32_t index);
    void setJockey(std::uint32_t i, std::uint32_t jockey);
    void setWeight(std::uint32_t i, std::int32_t kg);
    // Stored modulo 15.
    void setIdentification(std::uint32_t i, std::uint32_t mark);
    // Unmarked, no chosen number, the generic jockey, the age weight, no identification; the
    // race index stays.
    void resetRosterEntrySettings(std::uint32_t i);
    void resetAllRosterSettings();

    // Read accessors with the defaults of an empty place: number and index 16, jockey 240,
    // weight 80, identification 15, age/sex/class 0, a dashed name.
    std::int32_t chosenNumber(std::uint32_t i) const { return i < count_ ? entries_[i].chosenNumber : 16; }
    std::int32_t raceIndex(std::uint32_t i) const { return i < count_ ? entries_[i].raceIndex : 16; }
    std::uint32_t jockey(std::uint32_t i) const { return i < count_ ? static_cast<std::uint16_t>(entries_[i].jockey) : 240; }
    std::int32_t weight(std::uint32_t i) const { return i < count_ ? entries_[i].weight : 80; }
    std::int32_t identification(std::uint32_t i) const { return i < count_ ? entries_[i].identification : 15; }
    std::uint32_t age(std::uint32_t i) const;
    std::uint32_t sex(std::uint32_t i) const;
    std::uint32_t classCode(std::uint32_t i) const;
    std::uint32_t ability(std::uint32_t i) const;
    std::uint32_t speed(std::uint32_t i) const;
    std::uint32_t playersHorse(std::uint32_t i) const;
    const char* name(std::uint32_t i) const;

private:
    RosterEntry entries_[kRosterSize];
    std::uint32_t count_ = 0;
};

}  // namespace qv
