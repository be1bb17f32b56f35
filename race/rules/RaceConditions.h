// The race being run: which race, where, on what going, from which seed. One current-race
// state serves every reader; two objects set it up. RaceConditions is a race of its own (the
// versus mode, the retirement ceremony), filled field by field; ProgrammeRaceConditions is a
// race of the season's calendar, set from its key. The runner table and the simulation ask
// their race-dependent questions through the virtual operations of the object in use.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kRaceNameBufferSize = 56;
inline constexpr std::uint32_t kStandAloneRaceNumber = 7;
inline constexpr std::uint32_t kNoRaceArea = 6;

class RaceConditions {
public:
    virtual ~RaceConditions() = default;

    // Slot order of the operations is the order below.
    virtual std::uint32_t racePaceBase() const;
    virtual const char* raceTitle() const;
    virtual std::uint32_t raceArea() const { return kNoRaceArea; }
    virtual std::uint32_t raceIsOverseas() const { return 0; }
    virtual std::uint32_t raceIsLocalTrack() const { return 0; }
    virtual std::uint32_t currentRaceIsG1() const { return 0; }
    // A race of its own counts as a graded race of open class (the finishing speed relies on it).
    virtual std::uint32_t raceIsG2() const { return 1; }
    virtual std::uint32_t raceIsGraded() const { return 1; }
    virtual std::uint32_t raceIsOpenOrBetter() const { return 1; }
    virtual void conditionsRaceKey(RaceKey* out) const { *out = kNoRaceKey; }
    virtual bool isRaceAtAttendedTrack() const { return false; }
    void storePaceBase();

    // Setters of the current-race state; each stores its value as it stands.
    void setRaceId(RaceId race);
    void setRaceSeed(std::uint32_t seed);
    void setRaceTrack(std::uint32_t track);
    void setRaceSurface(std::uint32_t surface);
    void setRaceWeather(std::uint32_t weather);
    void setRaceGoing(std::uint32_t going);
    void setRaceNumber(std::uint32_t number);
    // Stores the index and the distance of that index.
    void setRaceDistanceIndex(std::uint32_t index);
    // At most 55 bytes of the text, never half a double-byte character.
    void setRaceName(const char* text);
    void clearProgrammeRaceFlag();

    // The pace base of the track's country group, surface and going.
    static std::uint32_t basePaceOfConditions();
    const char* raceNameText() const;
    std::uint32_t raceSurfaceByte() const;
};

class ProgrammeRaceConditions : public RaceConditions {
public:
    std::uint32_t racePaceBase() const override;
    const char* raceTitle() const override;
    std::uint32_t raceArea() const override;
    std::uint32_t raceIsOverseas() const override;
    std::uint32_t raceIsLocalTrack() const override;
    std::uint32_t currentRaceIsG1() const override;
    std::uint32_t raceIsG2() const override;
    std::uint32_t raceIsGraded() const override;
    std::uint32_t raceIsOpenOrBetter() const override;
    void conditionsRaceKey(RaceKey* out) const override { *out = key_; }
    bool isRaceAtAttendedTrack() const override;

    // Race id, seed, name, track, surface and distance from the key; weather, going and race
    // number stay as they were.
    void setRaceFromKey(RaceKey key);
    void setRaceAttendedTrack(std::uint32_t track) { attendedTrack_ = static_cast<std::uint16_t>(track); }

private:
    RaceKey key_ = kNoRaceKey;
    std::uint16_t attendedTrack_ = 61;
};

RaceConditions& standAloneRaceConditions();
ProgrammeRaceConditions& programmeRaceConditions();

// --- The current-race state -----------------------------------------------------------------
RaceId currentRaceId();
std::uint32_t currentRaceWeather();
std::uint32_t currentRaceGoing();
std::uint32_t currentRaceNumber();
std::uint32_t currentRaceTrack();
std::uint32_t currentRaceSurface();
std::uint32_t currentRaceDistanceIndex();
std::uint32_t currentRaceDistance();
std::uint32_t currentRaceSeed();
std::uint32_t currentPaceBase();
bool isProgrammeRace();

// --- Distance and course of the current race -------------------------------------------------
std::uint32_t raceLengthUnits();
std::uint32_t homeStraightPoint();
std::uint32_t lastStretchPoint();
std::uint32_t paceMarkUnits();
std::uint32_t raceRecordTime();
const char* raceTrackName();
std::uint32_t raceTrackHasFinalTurn();
std::uint32_t raceTrackHasSlowFinish();
std::uint32_t raceTrackStraightLength();

}  // namespace qv
