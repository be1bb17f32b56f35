/*
 * Keeps the finishing order, times and margins of one race in arrays indexed by place, where 0 is
 * the winner, and answers questions about them. The setters fill the places one by one;
 * normaliseResultTimes has to run after them, since it shifts the stored times and then tries the
 * winner's time against the records. Horses are looked up through the runner table, while race
 * facts such as name, surface and reference time are asked of the race state at the moment of the
 * call and follow it when it changes.
 */
#include "race/rules/LastRaceResult.h"

#include "platform/SjisLiteral.h"
#include "programme/world/NationalRecords.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulator.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"

namespace qv {

using namespace plat::literals;

namespace {

// Gaps in thousandths of a second where the margins of up to ４馬身 begin.
constexpr std::uint32_t kMarginThresholds[14] = {14, 28, 42, 90, 135, 180, 225, 270, 315, 360, 450, 540, 630, 720};

// The result history keeps a time as the tenths over the reference in one byte, where 255
// stands for "no result"; the slowest runner is pulled in to 254.
constexpr std::uint32_t kSlowestOffset = 254;

// A place of kMaxRunners or more is sent to slot 0, the winner's, for reads and writes alike,
// which keeps the index inside the arrays.
std::uint32_t placeIndex(std::uint32_t place) { return place < kMaxRunners ? place : 0; }

}  // namespace

const char* marginName(std::uint32_t code) {
    static const char* const kNames[kMarginCodeCount] = {
        "ハナ"_sj,      "アタマ"_sj,    "クビ"_sj,      "1/2馬身"_sj,   "3/4馬身"_sj,
        "１馬身"_sj,    "１馬身1/4"_sj, "１馬身1/2"_sj, "１馬身3/4"_sj, "２馬身"_sj,
        "２馬身1/2"_sj, "３馬身"_sj,    "３馬身1/2"_sj, "４馬身"_sj,    "５馬身"_sj,
        "６馬身"_sj,    "７馬身"_sj,    "８馬身"_sj,    "９馬身"_sj,    "大差"_sj,
    };
    return code < kMarginCodeCount ? kNames[code] : "";
}

std::uint32_t marginOfGap(std::uint32_t delta) {
    if (delta >= 1800) return 19;
    // From here one code covers 180 thousandths: 720 gives 13, 1000 gives 14 and 1799 gives 18.
    if (delta >= 720) return 9 + delta / 180;
    // Below 720 the code is the number of thresholds reached: 100 passes 14, 28, 42 and 90, which
    // gives 4 (3/4馬身).
    std::uint32_t code = 0;
    for (std::uint32_t threshold : kMarginThresholds) {
        if (threshold <= delta) ++code;
    }
    return code;
}

// Clears the record flags alone; places, margins and pace code of the previous race stay until the
// setters replace them. The table is kept by pointer, so it must outlive its use here.
void LastRaceResult::initLastRaceResult(RunnerTable* table) {
    table_ = table;
    courseRecord_ = 0;
    nationalRecord_ = 0;
}

void LastRaceResult::setResultRunnerAtPlace(std::uint32_t place, std::uint32_t runner) {
    runnerAt_[placeIndex(place)] = runner;
}
void LastRaceResult::setResultTimeAtPlace(std::uint32_t place, std::uint32_t tenths) {
    time_[placeIndex(place)] = tenths;
}
void LastRaceResult::setResultMarginAtPlace(std::uint32_t place, std::uint32_t code) {
    margin_[placeIndex(place)] = code;
}

bool LastRaceResult::isResultIndexValid(std::uint32_t i) const { return i < raceRunnerCount(); }

std::uint32_t LastRaceResult::resultRunnerAtPlace(std::uint32_t place) const {
    isResultIndexValid(place);
    return runnerAt_[placeIndex(place)];
}
// Searches only the places of the current field, so entries left by a larger earlier field are not
// found.
std::uint32_t LastRaceResult::resultPlaceOfRunner(std::uint32_t runner) const {
    for (std::uint32_t p = 0; p < raceRunnerCount(); ++p) {
        if (runnerAt_[p] == runner) return p;
    }
    return 16;
}
std::uint32_t LastRaceResult::resultTimeAtPlace(std::uint32_t place) const { return time_[placeIndex(place)]; }
std::uint32_t LastRaceResult::resultMarginAtPlace(std::uint32_t place) const { return margin_[placeIndex(place)]; }
// Goes from place to runner number, then through the table to the horse; kNoHorse until a table is
// given.
std::uint32_t LastRaceResult::resultHorseAtPlaceOf(std::uint32_t place) const {
    return table_ != nullptr ? table_->runnerHorse(resultRunnerAtPlace(place)) : kNoHorse;
}
std::uint32_t LastRaceResult::resultJockeyOfRunner(std::uint32_t runner) const { return runnerJockey(runner); }
const char* LastRaceResult::resultJockeyNameOfRunner(std::uint32_t runner) const {
    return jockeyName(resultJockeyOfRunner(runner));
}
std::uint32_t LastRaceResult::resultJockeyAtPlaceOf(std::uint32_t place) const {
    return resultJockeyOfRunner(resultRunnerAtPlace(place));
}

namespace {
// The object the runners use comes first, so that a programme race answers through its overrides;
// without one the stand-alone object answers with its defaults.
RaceConditions& raceObject() {
    RaceConditions* race = runnerRaceObject();
    return race != nullptr ? *race : standAloneRaceConditions();
}
}  // namespace

RaceKey LastRaceResult::resultRaceKey() const {
    RaceKey key = kNoRaceKey;
    raceObject().conditionsRaceKey(&key);
    return key;
}
RaceId LastRaceResult::resultRaceId() const { return currentRaceId(); }
std::uint32_t LastRaceResult::resultRaceKind() const { return raceObject().raceArea(); }
std::uint32_t LastRaceResult::resultRaceIsOverseas() const { return raceObject().raceIsOverseas(); }
const char* LastRaceResult::resultRaceName() const { return raceObject().raceNameText(); }
std::uint32_t LastRaceResult::resultSurface() const { return raceObject().raceSurfaceByte(); }
std::uint32_t LastRaceResult::resultWeather() const { return currentRaceWeather(); }
std::uint32_t LastRaceResult::resultReferenceTime() const { return raceRecordTime(); }

// The larger count is tested first because 3 must win when both calls say yes; 1 is the answer
// when neither does.
std::uint32_t LastRaceResult::resultPhotoCount() const {
    if (isPlaceInPhoto(3) != 0) return 3;
    if (isPlaceInPhoto(2) != 0) return 2;
    return 1;
}

// Code 0 (ハナ) or 1 (アタマ) at the second place. Slot 1 starts at 0, so the answer means something
// only once the margins are set.
bool LastRaceResult::isPhotoFinish() const { return margin_[1] <= 1; }

void LastRaceResult::normaliseResultTimes() {
    const std::uint32_t ref = resultReferenceTime();
    const std::uint32_t n = raceRunnerCount() < kMaxRunners ? raceRunnerCount() : kMaxRunners;
    if (n == 0) return;
    // Nobody beats the reference time: the field keeps its gaps to a winner booked at it.
    if (time_[0] < ref) {
        const std::uint32_t lift = ref - time_[0];
        for (std::uint32_t p = 0; p < n; ++p) time_[p] += lift;
    }
    const std::uint32_t slowest = ref + kSlowestOffset;
    // Pulls the tail in by the excess d, going forward only while the moved place would be faster
    // than the one before it. With ref 900 the limit is 1154: times 1100, 1160, 1170 give d = 16,
    // the last becomes 1154, which is under 1160, so the second becomes 1144 and the winner keeps
    // 1100.
    if (n >= 2 && time_[n - 1] >= slowest) {
        const std::uint32_t d = time_[n - 1] - slowest;
        std::uint32_t p = n - 1;
        for (;; --p) {
            time_[p] -= d;
            if (p == 1 || time_[p] >= time_[p - 1]) break;
        }
        // The loop stops at the second place, so the winner is moved separately, and only when the
        // second would otherwise show the faster time.
        if (p == 1 && time_[1] < time_[0]) time_[0] -= d;
    }
    // Races outside the calendar do not touch the records; their flags stay as initLastRaceResult
    // left them.
    if (!isProgrammeRace()) return;
    courseRecord_ = 0;
    nationalRecord_ = 0;
    const std::uint32_t track = currentRaceTrack();
    if (!isHomeTrack(track)) return;
    const std::uint32_t metres = currentRaceDistance();
    const std::uint32_t dirt = resultSurface() == 1 ? 1 : 0;
    const std::uint32_t winner = resultWinnerHorse();
    const std::uint32_t offset = time_[0] - ref;
    // The national record is tried only after the course record has fallen, so nationalRecord_ is
    // never 1 without courseRecord_.
    if (updateCourseRecord(track, metres, dirt, winner, offset) != 0) {
        courseRecord_ = 1;
        if (updateJapanRecord(metres, dirt, winner, offset) != 0) nationalRecord_ = 1;
    }
}

// One object for the whole program, built at the first call; each new race writes over the same
// arrays.
LastRaceResult& lastRaceResult() {
    static LastRaceResult result;
    return result;
}

std::uint32_t resultHorseAtPlace(std::uint32_t place) { return lastRaceResult().resultHorseAtPlaceOf(place); }
std::uint32_t lastJockeyAtPlace(std::uint32_t place) { return lastRaceResult().resultJockeyAtPlaceOf(place); }
std::uint32_t lastTimeAtPlace(std::uint32_t place) { return lastRaceResult().resultTimeAtPlace(place); }
bool lastRaceHasCourseRecord() { return lastRaceResult().resultCourseRecord() != 0; }

}  // namespace qv
