// The result of the race just run, valid until the next race is run: who finished where, in
// what time, by what margin, and whether a record fell. The result books, the after-race
// screens, the commentary, the events and the versus mode read it.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"
#include "race/rules/RunnerTable.h"

namespace qv {

// 0 ハナ ... 13 ４馬身, 14 ５馬身 ... 18 ９馬身, 19 大差.
inline constexpr std::uint32_t kMarginCodeCount = 20;
const char* marginName(std::uint32_t code);
// The margin between two places whose gap behind the winner differs by delta thousandths.
std::uint32_t marginOfGap(std::uint32_t delta);

class LastRaceResult {
public:
    void initLastRaceResult(RunnerTable* table);
    void setResultPaceCode(std::uint32_t code) { paceCode_ = code; }
    void setResultRunnerAtPlace(std::uint32_t place, std::uint32_t runner);
    void setResultTimeAtPlace(std::uint32_t place, std::uint32_t tenths);
    void setResultMarginAtPlace(std::uint32_t place, std::uint32_t code);
    void setResultShown(std::uint32_t shown) { shown_ = shown; }

    // Reports whether i is a place of the field; the accessors go on whatever it answers.
    bool isResultIndexValid(std::uint32_t i) const;
    std::uint32_t resultRunnerAtPlace(std::uint32_t place) const;
    std::uint32_t resultPlaceOfRunner(std::uint32_t runner) const;  // 16 when it did not run
    std::uint32_t resultTimeAtPlace(std::uint32_t place) const;
    std::uint32_t resultMarginAtPlace(std::uint32_t place) const;
    std::uint32_t resultHorseAtPlaceOf(std::uint32_t place) const;
    std::uint32_t resultWinnerHorse() const { return resultHorseAtPlaceOf(0); }
    std::uint32_t resultJockeyOfRunner(std::uint32_t runner) const;
    const char* resultJockeyNameOfRunner(std::uint32_t runner) const;
    std::uint32_t resultJockeyAtPlaceOf(std::uint32_t place) const;
    RaceKey resultRaceKey() const;
    RaceId resultRaceId() const;
    std::uint32_t resultRaceKind() const;
    std::uint32_t resultRaceIsOverseas() const;
    const char* resultRaceName() const;
    std::uint32_t resultSurface() const;
    bool isResultOnDirt() const { return resultSurface() == 1; }
    std::uint32_t resultWeather() const;
    std::uint32_t resultReferenceTime() const;
    std::uint32_t resultCourseRecord() const { return courseRecord_; }
    std::uint32_t resultNationalRecord() const { return nationalRecord_; }
    std::uint32_t resultPaceCode() const { return paceCode_; }
    std::uint32_t resultShown() const { return shown_; }
    std::uint32_t resultPhotoCount() const;
    bool isPhotoFinish() const;
    RunnerTable* resultRunnerTable() const { return table_; }

    // Winner no faster than the reference, the slowest within the history's byte, the records.
    void normaliseResultTimes();

private:
    RunnerTable* table_ = nullptr;
    std::uint32_t paceCode_ = 9;
    std::uint32_t runnerAt_[kMaxRunners] = {};
    std::uint32_t time_[kMaxRunners] = {};
    std::uint32_t margin_[kMaxRunners] = {};
    std::uint32_t courseRecord_ = 0;
    std::uint32_t nationalRecord_ = 0;
    std::uint32_t shown_ = 0;
};

LastRaceResult& lastRaceResult();

// One-line forms on the one result.
std::uint32_t resultHorseAtPlace(std::uint32_t place);
std::uint32_t lastJockeyAtPlace(std::uint32_t place);
std::uint32_t lastTimeAtPlace(std::uint32_t place);
bool lastRaceHasCourseRecord();

}  // namespace qv
