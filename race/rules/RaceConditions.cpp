/*
 * Holds the race being run in one file-wide record and derives pace, titles, record time and
 * course points from it. Both condition objects write the same record, so setting up one race
 * replaces the other's values; only the key and the attended track belong to the programme object.
 * Track, surface, going and, for a programme race, its id have to be set before storePaceBase,
 * which fixes the pace base that currentPaceBase returns. The free functions at the end read the
 * record directly, whichever object filled it.
 */
#include "race/rules/RaceConditions.h"

#include "engine/ShiftJis.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/RecordTimes.h"
#include "race/rules/CourseLayout.h"

namespace qv {
namespace {

// Narrow fields cut what the setters hand them: the track keeps 16 bits; weather, going, number,
// surface and distance index keep 8.
struct CurrentRace {
    RaceId raceId = kNoRace;  // as 16 bits keep it
    std::uint8_t weather = 0;
    std::uint8_t going = 0;
    std::uint8_t number = 0;
    std::uint16_t track = 0;
    std::uint8_t surface = 0;
    std::uint8_t distanceIndex = 0;
    // Written only by setRaceDistanceIndex, together with the index; 1000 is the value before the
    // first call.
    std::uint32_t distance = 1000;
    std::uint32_t seed = 0;
    // 1 from setRaceFromKey until clearProgrammeRaceFlag. A stand-alone race set up after a
    // programme race has to clear it, or isProgrammeRace still says yes.
    std::uint32_t programme = 0;
    std::uint32_t paceBase = 0;
    char name[kRaceNameBufferSize] = {};
};

CurrentRace current;

// [surface][going]: turf, then dirt, for 良, 稍重, 重, 不良.
constexpr std::int32_t kPaceBaseGoing[2][4] = {{0, -1, -2, -4}, {-1, 0, -1, -2}};

}  // namespace

std::uint32_t RaceConditions::basePaceOfConditions() {
    const std::uint32_t group = recordTimeRow(trackCountry(current.track));
    const std::uint32_t surface = current.surface > 1 ? 1 : current.surface;
    // Groups other than 0, 1 and 2 keep 154 on both surfaces.
    std::int32_t base = 154;
    if (group == 0) {
        base = surface == 0 ? 154 : 150;
    } else if (group == 1 || group == 2) {
        base = surface == 0 ? 147 : 151;
    }
    // Going is masked to 0-3 to stay inside the table. Group 0 on dirt at going 2 gives 150 - 1 =
    // 149.
    return static_cast<std::uint32_t>(base + kPaceBaseGoing[surface][current.going & 3]);
}

std::uint32_t RaceConditions::racePaceBase() const { return basePaceOfConditions(); }

// The name given to setRaceName is used only while the race id is not a valid one.
const char* RaceConditions::raceTitle() const {
    return isValidRaceId(current.raceId) ? raceName(current.raceId) : current.name;
}

// Calls the virtual racePaceBase, so a programme race stores its grade's deduction too. Later
// setter calls do not change the stored value.
void RaceConditions::storePaceBase() { current.paceBase = racePaceBase(); }

void RaceConditions::setRaceId(RaceId race) { current.raceId = RaceId::fromData(race.word()); }
void RaceConditions::setRaceSeed(std::uint32_t seed) { current.seed = seed; }
void RaceConditions::setRaceTrack(std::uint32_t track) { current.track = static_cast<std::uint16_t>(track); }
void RaceConditions::setRaceSurface(std::uint32_t surface) { current.surface = static_cast<std::uint8_t>(surface); }
void RaceConditions::setRaceWeather(std::uint32_t weather) { current.weather = static_cast<std::uint8_t>(weather); }
void RaceConditions::setRaceGoing(std::uint32_t going) { current.going = static_cast<std::uint8_t>(going); }
void RaceConditions::setRaceNumber(std::uint32_t number) { current.number = static_cast<std::uint8_t>(number); }
void RaceConditions::setRaceDistanceIndex(std::uint32_t index) {
    current.distanceIndex = static_cast<std::uint8_t>(index);
    current.distance = distanceOfIndex(index);
}
// One byte is held back for the terminator; null becomes an empty name.
void RaceConditions::setRaceName(const char* text) {
    copyStringLimited(current.name, text == nullptr ? "" : text, kRaceNameBufferSize - 1);
}
void RaceConditions::clearProgrammeRaceFlag() { current.programme = 0; }
const char* RaceConditions::raceNameText() const { return current.name; }
std::uint32_t RaceConditions::raceSurfaceByte() const { return current.surface; }

// Takes 1 to 4 off the base by grade; a grade that meets none of the tests keeps it whole. Base
// 154 with kGrade1600 gives 152.
std::uint32_t ProgrammeRaceConditions::racePaceBase() const {
    const std::uint32_t base = basePaceOfConditions();
    const std::uint32_t grade = raceGrade(current.raceId);
    std::uint32_t less = 0;
    if (grade == kGradeOpen) {
        less = 1;
    } else if (grade == kGrade1600) {
        less = 2;
    } else if (grade == kGrade900 || grade == kGrade900Special) {
        less = 3;
    } else if (grade < kGrade900) {
        less = 4;
    }
    return base - less;
}

const char* ProgrammeRaceConditions::raceTitle() const { return raceName(current.raceId); }
// Area, overseas and local answers come from key_, the grade questions below from the shared race
// id, so a later setRaceId changes only the latter.
std::uint32_t ProgrammeRaceConditions::raceArea() const { return key_.area(); }
std::uint32_t ProgrammeRaceConditions::raceIsOverseas() const { return isOverseasRaceKey(key_) ? 1 : 0; }
std::uint32_t ProgrammeRaceConditions::raceIsLocalTrack() const { return isLocalRaceKey(key_) ? 1 : 0; }
std::uint32_t ProgrammeRaceConditions::currentRaceIsG1() const { return isG1Race(current.raceId) ? 1 : 0; }
std::uint32_t ProgrammeRaceConditions::raceIsG2() const { return isG2Race(current.raceId) ? 1 : 0; }
std::uint32_t ProgrammeRaceConditions::raceIsGraded() const {
    return raceGradeAtLeast(current.raceId, kGradeG3) ? 1 : 0;
}
std::uint32_t ProgrammeRaceConditions::raceIsOpenOrBetter() const {
    return raceGradeAtLeast(current.raceId, kGradeOpen) ? 1 : 0;
}
// setRaceFromKey leaves attendedTrack_ alone; it has to come from setRaceAttendedTrack.
bool ProgrammeRaceConditions::isRaceAtAttendedTrack() const { return attendedTrack_ == current.track; }

void ProgrammeRaceConditions::setRaceFromKey(RaceKey key) {
    const RaceId race = raceOfKey(key);
    key_ = key;
    setRaceId(race);
    // The race's own word is the seed, so the same race gets the same seed unless setRaceSeed is
    // called afterwards.
    setRaceSeed(race.word());
    current.programme = 1;
    setRaceName(raceShortNameOf(race));
    setRaceTrack(raceKeyTrack(key));
    setRaceSurface(raceSurface(race));
    setRaceDistanceIndex(raceDistanceIndexOf(race));
}

RaceConditions& standAloneRaceConditions() {
    static RaceConditions conditions;
    return conditions;
}

ProgrammeRaceConditions& programmeRaceConditions() {
    static ProgrammeRaceConditions conditions;
    return conditions;
}

RaceId currentRaceId() { return current.raceId; }
std::uint32_t currentRaceWeather() { return current.weather; }
std::uint32_t currentRaceGoing() { return current.going; }
std::uint32_t currentRaceNumber() { return current.number; }
std::uint32_t currentRaceTrack() { return current.track; }
std::uint32_t currentRaceSurface() { return current.surface; }
std::uint32_t currentRaceDistanceIndex() { return current.distanceIndex; }
std::uint32_t currentRaceDistance() { return current.distance; }
std::uint32_t currentRaceSeed() { return current.seed; }
std::uint32_t currentPaceBase() { return current.paceBase; }
bool isProgrammeRace() { return current.programme != 0; }

// One unit is a tenth of a metre: 1600 m is 16000.
std::uint32_t raceLengthUnits() { return current.distance * 10; }

// Units from the start to the home straight; a final turn puts the point 80 m earlier. 2000 m with
// a 350 m straight gives 16500, or 15700 with the turn. The arithmetic is unsigned, so the
// distance must not be shorter than the straight.
std::uint32_t homeStraightPoint() {
    std::uint32_t point = (current.distance - trackStraightLength(current.track)) * 10;
    if (trackHasFinalTurn(current.track) != 0) point -= 800;
    return point;
}

// 250 m before the finish: 2000 m gives 17500. Needs a distance of at least 250.
std::uint32_t lastStretchPoint() { return (current.distance - 250) * 10; }

// 400, 600, 800 or 1000 m in units; a limit belongs to the longer band, so 1600 m gives 8000.
std::uint32_t paceMarkUnits() {
    if (current.distance < 1200) return 4000;
    if (current.distance < 1600) return 6000;
    if (current.distance < 2000) return 8000;
    return 10000;
}

// Looked up by distance index, not by metres. LastRaceResult takes it as the reference time, in
// tenths of a second.
std::uint32_t raceRecordTime() {
    return recordTimeOfTrack(current.track, current.surface, current.distanceIndex, nullptr);
}

const char* raceTrackName() { return trackName(current.track); }
std::uint32_t raceTrackHasFinalTurn() { return trackHasFinalTurn(current.track); }
std::uint32_t raceTrackHasSlowFinish() { return trackHasSlowFinish(current.track); }
std::uint32_t raceTrackStraightLength() { return trackStraightLength(current.track); }

}  // namespace qv
