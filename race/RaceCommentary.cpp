#include "race/RaceCommentary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "race/CommentaryWindow.h"
#include "race/RaceViewer.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulator.h"
#include "race/rules/RunnerTable.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/rules/WinTests.h"
#include "ui/views/GameMessageReader.h"
#include "world/CareerFigures.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"

namespace qv {

namespace {

constexpr std::uint32_t kPaceCommentTable[9] = {336, 340, 344, 348, 368, 364, 360, 356, 352};
constexpr std::uint32_t kStandAloneOpeningTable[5] = {4, 5, 7, 8, 9};
constexpr std::uint32_t kNoCommentaryRunner = kNoRunner;

RaceConditions* commentaryRace() { return runnerRaceObject(); }

// The parade's story lines on the first and second favourites of the big races. Each race has
// its rules in order, the favourite's first, each group ending with a rule that always holds;
// the lines are numbered one after another from the first race's first rule.
enum class Story : std::uint8_t {
    Always,
    WonYearAgo,        // the race of the key, a year back
    WonThisYear,       // the race of the key, this year
    WonFirstOfSeries,  // the series' first race, this year
    WonThirdOfSeries,  // the series' last race, this year
    WonBothFirst,      // both first races of the series, this year
    WonOneOfFirst,     // one of them
    WonAnyOfSeries,    // any race of the series, this year
    WonAllThree,       // the whole series, this year
    AgeFourWonAllThreeYearAgo,
    AgeFiveWonAllThreeYearAgo,
    Unbeaten,
    G1Winner,
    ShortOdds,  // odds below 2.0
    West,
    AgeFourUp,
    Abroad,
    Public,
    MainHorse,
    RegionGroup,
    WonFirstOfEither,  // the first race of series 0 or 1, this year
    WonEitherYearAgo,  // the colts' or the fillies' juvenile race a year back
};

struct StoryRule {
    std::uint8_t popularity;
    Story test;
    std::uint16_t arg;          // the series, the region group
    RaceKey race = kNoRaceKey;  // the race won (WonYearAgo, WonThisYear)
};

struct StoryBlock {
    std::uint16_t race;
    std::uint8_t count;
    StoryRule rules[13];
};

constexpr StoryBlock kStories[20] = {
    {774,
     7,
     {{0, Story::WonYearAgo, 0, race_key::JuvenileColts},
      {0, Story::Unbeaten, 0},
      {0, Story::ShortOdds, 0},
      {0, Story::Always, 0},
      {1, Story::WonYearAgo, 0, race_key::JuvenileColts},
      {1, Story::West, 0},
      {1, Story::Always, 0}}},
    {905,
     7,
     {{0, Story::WonFirstOfSeries, 0},
      {0, Story::Unbeaten, 0},
      {0, Story::ShortOdds, 0},
      {0, Story::Always, 0},
      {1, Story::WonFirstOfSeries, 0},
      {1, Story::West, 0},
      {1, Story::Always, 0}}},
    {1224,
     8,
     {{0, Story::WonBothFirst, 0},
      {0, Story::WonOneOfFirst, 0},
      {0, Story::G1Winner, 0},
      {0, Story::Unbeaten, 0},
      {0, Story::Always, 0},
      {1, Story::WonBothFirst, 0},
      {1, Story::WonOneOfFirst, 0},
      {1, Story::Always, 0}}},
    {761,
     7,
     {{0, Story::WonYearAgo, 0, race_key::JuvenileFillies},
      {0, Story::Unbeaten, 0},
      {0, Story::ShortOdds, 0},
      {0, Story::Always, 0},
      {1, Story::WonYearAgo, 0, race_key::JuvenileFillies},
      {1, Story::West, 0},
      {1, Story::Always, 0}}},
    {890,
     6,
     {{0, Story::WonFirstOfSeries, 1},
      {0, Story::WonYearAgo, 0, race_key::JuvenileFillies},
      {0, Story::Always, 0},
      {1, Story::WonFirstOfSeries, 1},
      {1, Story::West, 0},
      {1, Story::Always, 0}}},
    {1242,
     9,
     {{0, Story::AgeFourWonAllThreeYearAgo, 1},
      {0, Story::WonAllThree, 1},
      {0, Story::WonAnyOfSeries, 1},
      {0, Story::WonYearAgo, 0, race_key::MaresAutumn},
      {0, Story::ShortOdds, 0},
      {0, Story::Always, 0},
      {1, Story::WonAllThree, 1},
      {1, Story::WonYearAgo, 0, race_key::MaresAutumn},
      {1, Story::Always, 0}}},
    {858,
     6,
     {{0, Story::WonFirstOfEither, 0},
      {0, Story::WonEitherYearAgo, 0},
      {0, Story::Always, 0},
      {1, Story::WonFirstOfEither, 0},
      {1, Story::WonEitherYearAgo, 0},
      {1, Story::Always, 0}}},
    {1184,
     8,
     {{0, Story::WonBothFirst, 1},
      {0, Story::WonOneOfFirst, 1},
      {0, Story::G1Winner, 0},
      {0, Story::Unbeaten, 0},
      {0, Story::Always, 0},
      {1, Story::WonBothFirst, 1},
      {1, Story::WonOneOfFirst, 1},
      {1, Story::Always, 0}}},
    {822,
     6,
     {{0, Story::ShortOdds, 0},
      {0, Story::Unbeaten, 0},
      {0, Story::Always, 0},
      {1, Story::Unbeaten, 0},
      {1, Story::West, 0},
      {1, Story::Always, 0}}},
    {1200,
     8,
     {{0, Story::WonThisYear, 0, race_key::SpringShield},
      {0, Story::AgeFourUp, 0},
      {0, Story::WonAnyOfSeries, 0},
      {0, Story::ShortOdds, 0},
      {0, Story::Always, 0},
      {1, Story::WonThisYear, 0, race_key::SpringShield},
      {1, Story::WonAnyOfSeries, 0},
      {1, Story::Always, 0}}},
    {1357,
     8,
     {{0, Story::AgeFourWonAllThreeYearAgo, 0},
      {0, Story::WonAllThree, 0},
      {0, Story::WonAllThree, 1},
      {0, Story::ShortOdds, 0},
      {0, Story::Always, 0},
      {1, Story::WonAllThree, 0},
      {1, Story::WonAllThree, 1},
      {1, Story::Always, 0}}},
    {1000,
     5,
     {{0, Story::ShortOdds, 0},
      {0, Story::West, 0},
      {0, Story::Always, 0},
      {1, Story::West, 0},
      {1, Story::Always, 0}}},
    {1280,
     12,
     {{0, Story::WonAllThree, 2},
      {0, Story::WonThirdOfSeries, 2},
      {0, Story::MainHorse, 0},
      {0, Story::RegionGroup, 1},
      {0, Story::RegionGroup, 2},
      {0, Story::RegionGroup, 3},
      {0, Story::Always, 0},
      {1, Story::MainHorse, 0},
      {1, Story::RegionGroup, 1},
      {1, Story::RegionGroup, 2},
      {1, Story::RegionGroup, 3},
      {1, Story::Always, 0}}},
    {919,
     7,
     {{0, Story::Abroad, 0},
      {0, Story::ShortOdds, 0},
      {0, Story::WonYearAgo, 0, race_key::SpringMile},
      {0, Story::Always, 0},
      {1, Story::Abroad, 0},
      {1, Story::WonYearAgo, 0, race_key::SpringMile},
      {1, Story::Always, 0}}},
    {1263,
     5,
     {{0, Story::WonThisYear, 0, race_key::SpringMile},
      {0, Story::ShortOdds, 0},
      {0, Story::Always, 0},
      {1, Story::WonThisYear, 0, race_key::SpringMile},
      {1, Story::Always, 0}}},
    {1341,
     7,
     {{0, Story::Abroad, 0},
      {0, Story::WonThisYear, 0, race_key::SpringSprint},
      {0, Story::ShortOdds, 0},
      {0, Story::Always, 0},
      {1, Story::Abroad, 0},
      {1, Story::WonThisYear, 0, race_key::SpringSprint},
      {1, Story::Always, 0}}},
    {876, 3, {{0, Story::ShortOdds, 0}, {0, Story::Always, 0}, {1, Story::Always, 0}}},
    {637,
     6,
     {{0, Story::AgeFiveWonAllThreeYearAgo, 4},
      {0, Story::Public, 0},
      {0, Story::Always, 0},
      {1, Story::AgeFiveWonAllThreeYearAgo, 4},
      {1, Story::Public, 0},
      {1, Story::Always, 0}}},
    {1325,
     5,
     {{0, Story::ShortOdds, 0},
      {0, Story::West, 0},
      {0, Story::Always, 0},
      {1, Story::West, 0},
      {1, Story::Always, 0}}},
    {1310,
     5,
     {{0, Story::ShortOdds, 0},
      {0, Story::West, 0},
      {0, Story::Always, 0},
      {1, Story::West, 0},
      {1, Story::Always, 0}}},
};

std::uint32_t unbeatenPlace(std::uint32_t, RaceKey, std::uint32_t place, std::uint32_t) { return place == 0; }

bool storyHolds(const StoryRule& rule, std::uint32_t runner, std::uint32_t horse, RunnerTable* t) {
    const auto& series = kTitleSeries[std::min<std::uint32_t>(rule.arg, kTitleSeriesCount - 1)];
    switch (rule.test) {
        case Story::Always: return true;
        case Story::WonYearAgo: return wonRace(horse, rule.race, 1);
        case Story::WonThisYear: return wonRace(horse, rule.race, 0);
        case Story::WonFirstOfSeries: return wonRace(horse, series[0], 0);
        case Story::WonThirdOfSeries: return wonRace(horse, series[2], 0);
        case Story::WonBothFirst: return wonBothRaces(horse, series.data(), 0);
        case Story::WonOneOfFirst: return wonRace(horse, series[0], 0) || wonRace(horse, series[1], 0);
        case Story::WonAnyOfSeries:
            return wonRace(horse, series[0], 0) || wonRace(horse, series[1], 0) || wonRace(horse, series[2], 0);
        case Story::WonAllThree: return wonAllThreeRaces(horse, series.data(), 0);
        case Story::AgeFourWonAllThreeYearAgo: return horseAge(horse) >= 4 && wonAllThreeRaces(horse, series.data(), 1);
        case Story::AgeFiveWonAllThreeYearAgo: return horseAge(horse) == 5 && wonAllThreeRaces(horse, series.data(), 1);
        case Story::Unbeaten: return careerStarts(horse) > 0 && walkHorseResults(horse, &unbeatenPlace) != 0;
        case Story::G1Winner: return isG1Winner(horse);
        case Story::ShortOdds: return winOdds(runner) != 0 && winOdds(runner) < 20;
        case Story::West: return horseRegion(horse) == 1;
        case Story::AgeFourUp: return horseAge(horse) >= 4;
        case Story::Abroad: return t != nullptr && (t->runnerIsAbroad(runner) != 0 || t->runnerIsOceania(runner) != 0);
        case Story::Public: return t != nullptr && t->runnerIsPublic(runner) != 0;
        case Story::MainHorse: return t != nullptr && t->runnerIsMainHorse(runner) != 0;
        case Story::RegionGroup: return regionGroupOf(horseRegion(horse)) == rule.arg;
        case Story::WonFirstOfEither:
            return wonRace(horse, kTitleSeries[0][0], 0) || wonRace(horse, kTitleSeries[1][0], 0);
        case Story::WonEitherYearAgo:
            return wonRace(horse, race_key::JuvenileColts, 1) || wonRace(horse, race_key::JuvenileFillies, 1);
    }
    return false;
}

}  // namespace

MessageNumber paradeStoryLine(std::uint32_t b, std::uint32_t runner, RunnerTable* table) {
    if (b >= 20) return kNoMessage;
    const std::uint32_t p = runnerPopularity(runner);
    if (p > 1) return kNoMessage;
    MessageNumber number = msg::ParadeStories;
    for (std::uint32_t k = 0; k < b; ++k) number += kStories[k].count;
    const std::uint32_t horse = table != nullptr ? table->runnerHorse(runner) : kNoHorse;
    const StoryBlock& block = kStories[b];
    for (std::uint32_t k = 0; k < block.count; ++k) {
        if (block.rules[k].popularity == p && storyHolds(block.rules[k], runner, horse, table)) return number + k;
    }
    return kNoMessage;
}

std::uint32_t bigRaceIndex(std::uint32_t raceId) {
    for (std::uint32_t b = 0; b < 20; ++b) {
        if (kBigRaceTable[b] == raceId) return b;
    }
    return 20;
}

void RaceCommentary::reset() {
    clearFlags();
    mentioned_ = 0;
    rollIndex_ = 0;
    lastLeader_ = kNoCommentaryRunner;
    rollSubject_ = kNoCommentaryRunner;
    std::fill(std::begin(snapshot_), std::end(snapshot_), 0);
    lastLine_ = -1;
}

void RaceCommentary::clearFlags() { std::fill(std::begin(said_), std::end(said_), 0); }

void RaceCommentary::snapshotRunnerOrder() { std::copy(std::begin(r_.order), std::end(r_.order), snapshot_); }

// --- Helpers -----------------------------------------------------------------------------------

RunnerTable* RaceCommentary::runners() const {
    return table_ != nullptr ? table_ : lastRaceResult().resultRunnerTable();
}

bool RaceCommentary::say(std::int32_t speaker, std::uint32_t phrase, std::int32_t clearFirst, std::int32_t pause) {
    if (commentarySayMessage(w_, speaker, phrase, clearFirst, pause) == 0) return false;
    lastLine_ = static_cast<std::int32_t>(phrase);
    return true;
}

bool RaceCommentary::sayText(MessageNumber message, std::int32_t clearFirst) {
    if (!isCommentaryIdle(w_)) return false;
    if (commentarySayText(w_, 0, qv::messageText(message).c_str(), clearFirst, 0) == 0) return false;
    lastLine_ = static_cast<std::int32_t>(message.number());
    return true;
}

bool RaceCommentary::standAlone() const { return !isProgrammeRace(); }
bool RaceCommentary::overseas() const { return commentaryRace() != nullptr && commentaryRace()->raceIsOverseas() != 0; }
bool RaceCommentary::localTrack() const {
    return commentaryRace() != nullptr && commentaryRace()->raceIsLocalTrack() != 0;
}

std::uint32_t RaceCommentary::commentaryFocus() const {
    if ((overseas() || localTrack()) && runners() != nullptr) {
        const std::uint32_t p = runners()->firstPlayersRunner();
        if (p < kMaxRunners) return p;
    }
    return runnerAtPopularity(0);
}

std::uint32_t RaceCommentary::commentarySecondFocus() const {
    return overseas() || localTrack() ? kNoCommentaryRunner : runnerAtPopularity(1);
}

bool RaceCommentary::isCommentaryFocus(std::uint32_t i) const { return !standAlone() && i == commentaryFocus(); }

bool RaceCommentary::readyToMention(std::uint32_t i) {
    if (r_.isRunnerInView(i) != 0) return true;
    if (r_.focusRunner < kMaxRunners && i < kMaxRunners && r_.rank[i] < r_.rank[r_.focusRunner]) return true;
    r_.cameraMode = 0;
    r_.focusRunner = i;
    return false;
}

void RaceCommentary::closeMidRaceCommentary() {
    if (r_.focusLocked != 0) {
        r_.cameraMode = 1;
        r_.focusLocked = 0;
    }
    for (std::uint32_t n : {6u, 7u, 8u, 9u, 14u, 15u, 16u, 17u, 18u, 19u}) setFlag(n);
}

std::uint32_t RaceCommentary::count() const { return std::min<std::uint32_t>(r_.runnerCount, kMaxRunners); }
std::uint32_t RaceCommentary::leader() const { return r_.order[0]; }
std::uint32_t RaceCommentary::second() const { return r_.order[1]; }
std::uint32_t RaceCommentary::last() const { return count() == 0 ? 0 : r_.order[count() - 1]; }

std::int32_t RaceCommentary::gapOf(std::uint32_t i) const {
    const RaceCheckpoint* c = currentReplayCheckpoint();
    return c != nullptr && i < kMaxRunners ? c->gap[i] : 0;
}
std::int32_t RaceCommentary::speedOffsetOf(std::uint32_t i) const {
    const RaceCheckpoint* c = currentReplayCheckpoint();
    return c != nullptr && i < kMaxRunners ? c->speedOffset[i] : 0;
}
std::int32_t RaceCommentary::stateOf(std::uint32_t i) const {
    const RaceCheckpoint* c = currentReplayCheckpoint();
    return c != nullptr && i < kMaxRunners ? c->state[i] : 0;
}
std::uint32_t RaceCommentary::staminaOf(std::uint32_t i) const {
    const RaceCheckpoint* c = currentReplayCheckpoint();
    return c != nullptr && i < kMaxRunners ? c->stamina[i] : 1;
}

// --- Dispatch ----------------------------------------------------------------------------------

void RaceCommentary::event(std::int32_t code) {
    if (!isCommentaryIdle(w_)) return;
    switch (code) {
        case kCallOpening: opening(); return;
        case kCallRestless: restless(); return;
        case kCallGateSecond: gateSecond(); return;
        case kCallOff:
            if (!flag(1) && say(0, 12, 1)) setFlag(1);
            return;
        case kCallRunning: running(); return;
        case kCallCloseUpFirst:
        case kCallCloseUpSecond: closeUp(code); return;
        case kCallLegendCeremony:
        case kCallMemorialCeremony: ceremony(code); return;
        default: break;
    }
    if (code >= kCallParadeRace && code < kCallParadeSecondLine + 16) parade(code);
}

// --- At the gate -------------------------------------------------------------------------------

void RaceCommentary::opening() {
    if (flag(0)) return;
    std::uint32_t phrase = 0;
    if (standAlone()) {
        const std::uint32_t v = currentRaceNumber();
        phrase = v <= 4 ? kStandAloneOpeningTable[v] : 3;
        if (v == 2 && currentRaceId() != 1263) phrase = 6;
    } else if (overseas() || localTrack()) {
        setCommentarySubject(w_, static_cast<std::int32_t>(commentaryFocus()));
        phrase = overseas() ? 1 : 2;
    } else if (commentaryRace() != nullptr && commentaryRace()->currentRaceIsG1() != 0) {
        phrase = 316 + bigRaceIndex(currentRaceId());
    }
    if (say(0, phrase, 1)) setFlag(0);
}

void RaceCommentary::restless() {
    if (flag(84)) return;
    rollSubject_ = kNoCommentaryRunner;
    if (!standAlone() && !overseas() && !localTrack()) {
        std::uint32_t listed[16];
        std::uint32_t n = 0;
        for (std::uint32_t i = 0; i < count(); ++i) {
            if ((r_.gateState[i] & 0x08) != 0) listed[n++] = i;
        }
        if (n > 0) {
            const std::uint32_t c = listed[randomBelow(static_cast<std::int32_t>(n))];
            setCommentarySubject(w_, static_cast<std::int32_t>(c));
            if (say(0, 10)) {
                rollSubject_ = c;
                setFlag(84);
            }
            return;
        }
    }
    if (r_.runnerPos[last()] >= 0) setFlag(84);
}

void RaceCommentary::gateSecond() {
    if (flag(86) || !flag(84)) return;
    if (rollSubject_ >= kMaxRunners) {
        setFlag(86);
        return;
    }
    setCommentarySubject(w_, static_cast<std::int32_t>(rollSubject_));
    if (say(0, 11)) {
        setFlag(86);
        rollSubject_ = kNoCommentaryRunner;
    }
}

// --- The running commentary ----------------------------------------------------------------------

void RaceCommentary::running() {
    const std::int32_t p = r_.replayClock;
    const std::int32_t l = r_.raceLength;
    const std::int32_t remaining = l - p;
    if (p >= l - 200) {
        if (finishLine() || resultLine() || winnerStory()) return;
        focusResult();
        return;
    }
    if (r_.phase == kPhaseBackStretch) {
        if (paceTime() || guestPace() || introductions()) return;
        if (p < 100) return;
        if (p < 400) {
            if (theBreak()) return;
        } else if (p < 4000) {
            if (earlyLeader() || lastRunner()) return;
        }
        if (settling() || midRaceCycle() || rollCall() || stateLine() || fieldSpread()) return;
        if (remaining <= 12'000 && currentRaceTrack() == 0 && currentRaceDistance() >= 3000 && longRace()) return;
    }
    if (remaining <= 6200 && sixHundredTwenty()) return;
    if (remaining < 1200 && (lastHundredTwenty() || thirdMachine())) return;
    if (remaining < 2000 && secondMachine()) return;
    if (remaining <= 4000 && (intoTheStraight(remaining) || focusInStraight() || firstMachine())) return;
    if (r_.phase == kPhaseHomeTurn && p >= r_.homeStraightMark) homeTurn();
}

bool RaceCommentary::paceTime() {
    if (flag(28) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t metres = currentRaceDistance();
    if (metres < 1600 || r_.replayClock < (metres >= 2000 ? 10'000 : 8000)) return false;
    closeMidRaceCommentary();
    const std::uint32_t t = raceTimeAtPaceMark();
    setCommentaryTimes(w_, t, t + 10);
    if (!say(0, metres < 2000 ? 139 : 140)) return false;
    setCommentaryHoldOff(w_, 16);
    setFlag(28);
    return true;
}

bool RaceCommentary::guestPace() {
    if (!flag(28) || flag(29) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t code = racePaceCode();
    if (code > 8) return false;
    const std::int32_t guest = commentator_ >= 0 && commentator_ < 3 ? 1 : 0;
    if (!say(guest, kPaceCommentTable[code] + static_cast<std::uint32_t>(std::clamp(commentator_, 0, 3)), 1)) {
        return false;
    }
    setCommentaryHoldOff(w_, 16);
    setFlag(29);
    return true;
}

bool RaceCommentary::introductions() {
    if (!flag(29) || flag(27) || !isCommentaryIdle(w_)) return false;
    std::uint32_t step = 20;
    while (step < 27 && flag(step)) ++step;
    const bool said = standAlone() ? introduceStandAlone(step) : introduceProgramme(step);
    if (flag(27)) {
        clearFlag(14);
        clearFlag(18);
    }
    return said;
}

bool RaceCommentary::introduceStandAlone(std::uint32_t step) {
    if (currentRaceDistance() < 2000) {
        setFlag(27);
        return false;
    }
    const std::uint32_t n = std::max<std::uint32_t>(count(), 1);
    switch (step) {
        case 20:
            if (!say(0, 374)) return false;
            setFlag(20);
            return true;
        case 21: {
            const auto c = static_cast<std::uint32_t>(randomBelow(static_cast<std::int32_t>(n)));
            setCommentarySubject(w_, static_cast<std::int32_t>(c));
            if (!say(1, 375 + static_cast<std::uint32_t>(std::clamp(commentator_, 0, 2)))) return false;
            rollSubject_ = c;
            setFlag(21);
            return true;
        }
        case 22:
            setCommentarySubject(w_, static_cast<std::int32_t>(rollSubject_));
            if (!say(0, 378)) return false;
            setFlag(22);
            return true;
        default: {
            const std::uint32_t c = rollSubject_ < kMaxRunners ? rollSubject_ : 0;
            const std::uint32_t k = r_.rank[c];
            std::uint32_t phrase = 379;
            if (k == 0) {
                phrase = 379;
            } else if (k + 1 == n) {
                phrase = 380;
            } else if (k < n / 2) {
                setCommentaryOrdinal(w_, static_cast<std::int32_t>(k));
                phrase = 381;
            } else {
                setCommentaryOrdinal(w_, static_cast<std::int32_t>(n - k - 1));
                phrase = 382;
            }
            setCommentarySubject(w_, static_cast<std::int32_t>(c));
            if (!say(0, phrase)) return false;
            rollSubject_ = kNoCommentaryRunner;
            setFlag(27);
            return true;
        }
    }
}

// The introductions of a programme race, one step a line: each step that has nothing to say
// is passed over (its flag set, nothing said) and one that the window cannot take yet is tried
// again.
bool RaceCommentary::introduceProgramme(std::uint32_t step) {
    RunnerTable* t = runners();
    if (t == nullptr) return passIntroduction(step);
    const std::uint32_t f = commentaryFocus();
    switch (step) {
        case 20: return introduceFocusPosition(step, f);
        case 21: return introduceFocusLatestRace(step, *t, f);
        case 22: return introduceFocusTitle(step, *t, f);
        case 23: return introduceSecondFocus(step, *t, f);
        case 24: return introduceJockeyNews(step, *t);
        case 25:
        case 27: return introduceRollSubjectPopularity(step);
        case 26: return introducePlayersMilestone(step, *t);
        default: return passIntroduction(step);
    }
}

bool RaceCommentary::passIntroduction(std::uint32_t step) {
    setFlag(step);
    return false;
}

bool RaceCommentary::sayIntroduction(std::uint32_t step, std::uint32_t phrase) {
    if (!say(0, phrase)) return false;
    setFlag(step);
    return true;
}

// Where the focus runs now: in front, last, near the front, near the back or midfield.
bool RaceCommentary::introduceFocusPosition(std::uint32_t step, std::uint32_t f) {
    const std::uint32_t n = count();
    const std::uint32_t k = r_.rank[std::min(f, 15u)];
    setCommentarySubject(w_, static_cast<std::int32_t>(f));
    setCommentaryOrdinal(w_, static_cast<std::int32_t>(k));
    std::uint32_t phrase = 105;
    if (k == 0) {
        phrase = 101;
    } else if (k + 1 == n) {
        phrase = 102;
    } else if (k <= 4) {
        phrase = 103;
    } else if (k + 5 >= n) {
        setCommentaryOrdinal(w_, static_cast<std::int32_t>(n - k - 1));
        phrase = 104;
    }
    return sayIntroduction(step, phrase);
}

// The focus's latest race: back from a rest, won, placed (better or worse than its popularity)
// or beaten.
bool RaceCommentary::introduceFocusLatestRace(std::uint32_t step, RunnerTable& t, std::uint32_t f) {
    const std::uint32_t latest = t.runnerLatestRaceId(f);
    if (!isValidRaceId(latest)) return passIntroduction(step);
    setCommentarySubject(w_, static_cast<std::int32_t>(f));
    setCommentaryRaceId(w_, latest);
    if (t.runnerIsBackFromRest(f) != 0) return sayIntroduction(step, 106);
    const std::uint32_t place = t.runnerLatestPlace(f);
    const std::uint32_t popularity = t.runnerLatestPopularity(f);
    setCommentaryOrdinal(w_, static_cast<std::int32_t>(place));
    setCommentaryValue(w_, static_cast<std::int32_t>(popularity + 1));
    if (place == 0) return sayIntroduction(step, 107);
    if (place >= 4) return sayIntroduction(step, 110);
    return sayIntroduction(step, popularity < place ? 109 : 108);
}

// The series title the focus holds, or, abroad, that the race is a grade 1.
bool RaceCommentary::introduceFocusTitle(std::uint32_t step, RunnerTable& t, std::uint32_t f) {
    char name[kSeriesTitleNameSize] = {};
    setCommentarySubject(w_, static_cast<std::int32_t>(f));
    if (t.runnerSeriesTitleName(f, name) != 0) {
        // The line names the title where it holds %s; the expanded line carries a
        // runner's name, so it is never used as a format itself.
        std::string text = expandCommentaryText(w_, 111);
        const std::size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, name);
        if (commentarySayText(w_, 0, text.c_str(), 0, 0) == 0) return false;
        lastLine_ = 111;
        setFlag(step);
        return true;
    }
    if (overseas() && commentaryRace() != nullptr && commentaryRace()->currentRaceIsG1() != 0) {
        return sayIntroduction(step, 112);
    }
    return passIntroduction(step);
}

// The second favourite's latest race (at home only), set against the focus's when they met
// there.
bool RaceCommentary::introduceSecondFocus(std::uint32_t step, RunnerTable& t, std::uint32_t f) {
    const std::uint32_t s = commentarySecondFocus();
    if (s >= kMaxRunners || !isValidRaceId(t.runnerLatestRaceId(s))) return passIntroduction(step);
    const std::uint32_t latest = t.runnerLatestRaceId(s);
    setCommentarySubject(w_, static_cast<std::int32_t>(s));
    setCommentaryRaceId(w_, latest);
    if (t.runnerIsBackFromRest(s) != 0) return sayIntroduction(step, t.runnerIsBackFromRest(f) != 0 ? 113 : 114);
    const std::uint32_t place = t.runnerLatestPlace(s);
    const std::uint32_t popularity = t.runnerLatestPopularity(s);
    setCommentaryOrdinal(w_, static_cast<std::int32_t>(place));
    setCommentaryValue(w_, static_cast<std::int32_t>(popularity + 1));
    if (t.runnerLatestRaceId(f) == latest) {
        if (place == 0) return sayIntroduction(step, 121);
        return sayIntroduction(step, place < t.runnerLatestPlace(f) ? 120 : 119);
    }
    if (place == 0) return sayIntroduction(step, 115);
    if (place >= 4) return sayIntroduction(step, 118);
    return sayIntroduction(step, popularity < place ? 117 : 116);
}

// A rider who could win for the first time, win his first grade 1 or reach a round hundred of
// wins; his runner is the subject of the next step.
bool RaceCommentary::introduceJockeyNews(std::uint32_t step, RunnerTable& t) {
    rollSubject_ = kNoCommentaryRunner;
    std::uint32_t c = t.maidenJockeyRunner();
    std::uint32_t phrase = 122;
    if (c >= kMaxRunners) {
        c = t.firstG1JockeyRunner();
        phrase = 123;
    }
    if (c >= kMaxRunners) {
        std::uint32_t wins = 0;
        c = t.jockeyMilestoneRunner(&wins);
        setCommentaryValue(w_, static_cast<std::int32_t>(wins));
        phrase = 124;
    }
    if (c >= kMaxRunners) return passIntroduction(step);
    setCommentarySubject(w_, static_cast<std::int32_t>(c));
    if (!sayIntroduction(step, phrase)) return false;
    rollSubject_ = c;
    return true;
}

// How the public rates the runner the step before named.
bool RaceCommentary::introduceRollSubjectPopularity(std::uint32_t step) {
    const std::uint32_t c = rollSubject_;
    if (c >= kMaxRunners) return passIntroduction(step);
    setCommentarySubject(w_, static_cast<std::int32_t>(c));
    const std::uint32_t popularity = runnerPopularity(c);
    const std::uint32_t base = step == 25 ? 125 : 136;
    if (popularity == 0 || overseas() || localTrack()) return sayIntroduction(step, base);
    return sayIntroduction(step, popularity <= 4 ? base + 1 : base + 2);
}

// What a win of the player's most favoured runner would mean: his first grade 1, at home or
// abroad, a set of grade 1s completed, his first win of this race or a round number of wins;
// that runner is the subject of the next step.
bool RaceCommentary::introducePlayersMilestone(std::uint32_t step, RunnerTable& t) {
    rollSubject_ = kNoCommentaryRunner;
    const std::uint32_t p = t.playersFavouriteRunner();
    if (p >= kMaxRunners) return passIntroduction(step);
    setCommentarySubject(w_, static_cast<std::int32_t>(p));
    std::uint32_t value = 0;
    std::uint32_t phrase = 0;
    if (t.raceIsPlayersFirstG1() != 0) {
        phrase = 128;
    } else if (t.raceIsPlayersFirstOverseasG1() != 0) {
        phrase = 129;
    } else if (t.raceCompletesPlayersG1Set() != 0) {
        phrase = 130;
    } else if (t.raceCompletesOverseasG1Set() != 0) {
        phrase = 131;
    } else if (t.raceCompletesCentralG1Set() != 0) {
        phrase = 132;
    } else if (t.raceIsPlayersFirstWinHere() != 0) {
        phrase = 133;
    } else if (t.playersG1Milestone(&value) != 0) {
        phrase = 134;
    } else if (t.playersWinMilestone(&value) != 0) {
        phrase = 135;
    }
    if (phrase == 0) return passIntroduction(step);
    setCommentaryValue(w_, static_cast<std::int32_t>(value));
    if (!sayIntroduction(step, phrase)) return false;
    rollSubject_ = p;
    return true;
}

bool RaceCommentary::theBreak() {
    if (flag(3) || !isCommentaryIdle(w_)) return false;
    std::uint32_t good[16], bad[16];
    std::uint32_t g = 0, b = 0;
    for (std::uint32_t i = 0; i < count(); ++i) {
        if (hadGoodStart(i) != 0) good[g++] = i;
        if (raceHorseFlag(i) != 0) bad[b++] = i;
    }
    const auto draw = [](const std::uint32_t* list, std::uint32_t n) {
        return list[randomBelow(static_cast<std::int32_t>(n))];
    };
    const auto drawUnmentioned = [this, &draw](const std::uint32_t* list, std::uint32_t n) {
        std::uint32_t c = draw(list, n);
        while (isRunnerMentioned(c)) c = draw(list, n);
        return c;
    };
    std::uint32_t subject = kNoCommentaryRunner;
    std::uint32_t phrase = 0;
    if (!flag(2)) {
        clearMentionedRunners();
        if (g > 0) {
            subject = draw(good, g);
            phrase = 13 + static_cast<std::uint32_t>(randomBelow(3));
        } else if (b > 0) {
            subject = draw(bad, b);
            phrase = 18 + static_cast<std::uint32_t>(randomBelow(3));
        } else {
            phrase = 23 + static_cast<std::uint32_t>(randomBelow(3));
        }
    } else if (g >= 2) {
        subject = drawUnmentioned(good, g);
        phrase = 16;
    } else if (g == 1) {
        phrase = 17;
        if (b > 0) {
            subject = draw(bad, b);
            phrase = 18;
        }
    } else if (b == 1) {
        phrase = 22;
    } else if (b >= 2) {
        subject = drawUnmentioned(bad, b);
        phrase = 21;
    } else {
        phrase = 26;
    }
    if (subject < kMaxRunners) setCommentarySubject(w_, static_cast<std::int32_t>(subject));
    if (!say(0, phrase)) return false;
    setRunnerMentioned(subject);
    setFlag(flag(2) ? 3 : 2);
    return true;
}

bool RaceCommentary::earlyLeader() {
    if (flag(4) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t l = leader(), s = second();
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(l));
    setCommentaryRunnerB(w_, static_cast<std::int32_t>(s));
    bool anyGood = false;
    for (std::uint32_t i = 0; i < count(); ++i) anyGood = anyGood || hadGoodStart(i) != 0;
    const std::uint32_t close = r_.runnerPos[l] - r_.runnerPos[s] < 26 ? 32 : 31;
    std::uint32_t phrase = 0;
    if (hadGoodStart(l) == 0) {
        phrase = anyGood ? 30 : close;
    } else if (runnerStyle(l) == 0) {
        phrase = 27;
    } else if (stateOf(l) == kStateEase) {
        phrase = 28;
    } else {
        phrase = stateOf(l) == kStateHold ? 29 : close;
    }
    if (!say(0, phrase)) return false;
    setFlag(4);
    return true;
}

bool RaceCommentary::lastRunner() {
    if (flag(5) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t c = last();
    setCommentarySubject(w_, static_cast<std::int32_t>(c));
    std::uint32_t phrase = 0;
    if (raceHorseFlag(c) != 0) {
        phrase = 33 + static_cast<std::uint32_t>(randomBelow(2));
    } else if (runnerStyle(c) == 3) {
        phrase = 35 + static_cast<std::uint32_t>(randomBelow(2));
    } else {
        setFlag(5);
        return false;
    }
    if (!say(0, phrase)) return false;
    setFlag(5);
    return true;
}

bool RaceCommentary::settling() {
    if (!flag(5) || flag(7) || !isCommentaryIdle(w_)) return false;
    if (!flag(6)) {
        if (!say(0, currentRaceDistance() < 2000 ? 37 : 38, 1, 15)) return false;
        setFlag(6);
        return true;
    }
    snapshotRunnerOrder();
    clearMentionedRunners();
    rollIndex_ = 0;
    const std::uint32_t l = snapshot_[0];
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(l));
    std::uint32_t phrase = 41 + static_cast<std::uint32_t>(randomBelow(2));
    RunnerTable* t = runners();
    if (isCommentaryFocus(l) && t != nullptr && t->runnerLatestRunClass(l) != 4) {
        phrase = t->runnerLatestRunClass(l) == 0 ? 40 : 39;
    }
    if (!say(0, phrase)) return false;
    setFlag(7);
    r_.focusRunner = l;
    r_.focusLocked = 1;
    rollSubject_ = lastLeader_ = l;
    setRunnerMentioned(l);
    r_.pointedRunner = l;
    return true;
}

bool RaceCommentary::rollCall() {
    if (flag(8) || !(flag(7) || flag(17)) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t n = count();
    if (rollIndex_ >= n) {
        r_.cameraMode = 1;
        r_.focusLocked = 0;
        rollSubject_ = kNoCommentaryRunner;
        setFlag(9);
        std::uint32_t phrase = 66;
        if (currentRaceDistance() < 2000) {
            phrase = 65;
        } else if (currentRaceGoing() >= 2) {
            phrase = 64;
        } else if (currentRaceSurface() == 0) {
            phrase = 63;
        }
        if (!say(0, phrase)) return false;
        setFlag(8);
        clearFlag(18);
        if (flag(19)) clearFlag(14);
        return true;
    }
    const std::uint32_t c = snapshot_[rollIndex_];
    const std::uint32_t k = r_.rank[c];
    const auto named = [this, c] {
        rollSubject_ = c;
        clearFlag(9);
        setRunnerMentioned(c);
        r_.pointedRunner = c;
        return true;
    };
    if (!isRunnerMentioned(c) && readyToMention(c)) {
        std::uint32_t phrase = 0;
        if (isCommentaryFocus(c)) {
            clearFlag(11);
            clearFlag(12);
            phrase = k + 1 == n ? 58 : k < n / 2 ? 60 : 59;
        } else if (k + 1 == n) {
            phrase = 61 + static_cast<std::uint32_t>(randomBelow(2));
        }
        if (phrase != 0) {
            setCommentarySubject(w_, static_cast<std::int32_t>(c));
            if (!say(0, phrase)) return false;
            return named();
        }
    }
    const std::uint32_t p = rollSubject_;
    if (p >= kMaxRunners) {
        if (isRunnerMentioned(c)) {
            ++rollIndex_;
            snapshotRunnerOrder();
            return false;
        }
        if (!readyToMention(c)) return false;
        clearFlag(11);
        clearFlag(12);
        setCommentarySubject(w_, static_cast<std::int32_t>(c));
        std::uint32_t d = static_cast<std::uint32_t>(randomBelow(3));
        while (flag(80 + d)) d = static_cast<std::uint32_t>(randomBelow(3));
        if (!say(0, 55 + d)) return false;
        for (std::uint32_t v = 0; v < 3; ++v) v == d ? setFlag(80 + v) : clearFlag(80 + v);
        return named();
    }
    if (c == p) {
        std::uint32_t ahead[16];
        std::uint32_t m = 0;
        for (std::uint32_t q = 0; q < k && q < n; ++q) {
            if (!isRunnerMentioned(r_.order[q])) ahead[m++] = r_.order[q];
        }
        if (m > 0) {
            setCommentaryRunnerA(w_, static_cast<std::int32_t>(ahead[0]));
            setCommentaryRunnerB(w_, static_cast<std::int32_t>(m > 1 ? ahead[1] : kNoCommentaryRunner));
            clearFlag(11);
            clearFlag(12);
            if (!say(0, m == 1 ? 91 : m == 2 ? 92 : 93)) return false;
            for (std::uint32_t q = 0; q < m; ++q) setRunnerMentioned(ahead[q]);
            rollIndex_ = k;
            snapshotRunnerOrder();
            return true;
        }
        if (rollIndex_ != k) rollSubject_ = kNoCommentaryRunner;
        ++rollIndex_;
        snapshotRunnerOrder();
        return false;
    }
    if (isRunnerMentioned(c) || k != rollIndex_ || !(r_.rank[p] < k)) {
        rollSubject_ = kNoCommentaryRunner;
        return false;
    }
    if (!readyToMention(c)) return false;
    const std::int32_t g = r_.runnerPos[p] - r_.runnerPos[c];
    const std::int32_t d = std::abs(r_.lane[c] / 10 - r_.lane[p] / 10);
    std::uint32_t phrase = 0;
    std::uint32_t sets = 0;
    if (g < 8 && d < 3) {
        clearFlag(12);
        phrase = !flag(11) ? 67 + k % 3 : 70 + k % 2;
    } else if (g < 26) {
        clearFlag(11);
        if (d < 2) {
            phrase = !flag(12) ? 72 + k % 2 : 74 + k % 2;
        } else {
            phrase = r_.lane[c] > r_.lane[p] ? 76 + k % 2 : 78 + k % 2;
        }
    } else if (g < 52) {
        clearFlag(11);
        clearFlag(12);
        phrase = 80 + k % 3;
    } else if (g < 104) {
        clearFlag(11);
        clearFlag(12);
        phrase = !flag(10) ? 85 + k % 2 : 87 + k % 2;
    } else {
        clearFlag(11);
        clearFlag(12);
        phrase = !flag(13) ? 89 : 90;
    }
    if (phrase == 67 || phrase == 68) sets = 11;
    if (phrase == 72 || phrase == 73) sets = 12;
    if (phrase == 85 || phrase == 86) sets = 10;
    if (phrase == 89) sets = 13;
    setCommentarySubject(w_, static_cast<std::int32_t>(c));
    if (!say(0, phrase)) return false;
    if (sets != 0) setFlag(sets);
    return named();
}

bool RaceCommentary::stateLine() {
    if (flag(8) || flag(9) || rollSubject_ >= kMaxRunners || !isCommentaryIdle(w_)) return false;
    const std::int32_t s = stateOf(rollSubject_);
    if (s != kStatePulling && s != kStateDroppingBack) return false;
    setCommentarySubject(w_, static_cast<std::int32_t>(rollSubject_));
    if (!say(0, s == kStatePulling ? 96 : 97)) return false;
    setFlag(9);
    return true;
}

bool RaceCommentary::fieldSpread() {
    if (!flag(8) || flag(19) || !isCommentaryIdle(w_)) return false;
    const std::int32_t n = static_cast<std::int32_t>(count());
    const std::int32_t h = n / 2 + 1;
    const std::int32_t s = lengthsRounded(r_.runnerPos[leader()] - r_.runnerPos[last()]) + 1;
    const std::int32_t t = n / 10 + 1;
    std::uint32_t phrase = 100;
    if (h < s && t < s - h) {
        phrase = 98;
    } else if (s < h && t < h - s) {
        phrase = 99;
    }
    setCommentaryLengths(w_, s, 0);
    if (!say(0, phrase)) return false;
    setFlag(19);
    return true;
}

bool RaceCommentary::midRaceCycle() {
    if (!flag(19) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t l = leader();
    if (!flag(14)) {
        if (!flag(18)) {
            if (!say(0, 43, 1, 15)) return false;
            setFlag(14);
            clearFlag(15);
            return true;
        }
        setFlag(14);
        clearFlag(15);
    }
    if (!flag(15)) {
        snapshotRunnerOrder();
        clearMentionedRunners();
        rollIndex_ = 0;
        const std::uint32_t first = snapshot_[0];
        setCommentaryRunnerA(w_, static_cast<std::int32_t>(first));
        setCommentarySubject(w_, static_cast<std::int32_t>(first));
        const bool same = first == lastLeader_;
        const bool focus = isCommentaryFocus(first);
        if (!say(0, same ? (focus ? 45 : 46) : (focus ? 47 : 48))) return false;
        setFlag(15);
        clearFlag(16);
        r_.focusRunner = first;
        r_.focusLocked = 1;
        rollSubject_ = lastLeader_ = first;
        setRunnerMentioned(first);
        r_.pointedRunner = first;
        return true;
    }
    if (!flag(16)) {
        if (l == lastLeader_ && stateOf(l) == kStatePulling) {
            setCommentarySubject(w_, static_cast<std::int32_t>(l));
            if (!say(0, 49)) return false;
            setFlag(16);
            clearFlag(17);
            return true;
        }
        setFlag(16);
        clearFlag(17);
    }
    if (!flag(17)) {
        std::uint32_t phrase = 0;
        if (l == lastLeader_) {
            const std::int32_t g = r_.runnerPos[l] - r_.runnerPos[second()];
            phrase = g >= 130 ? 54 : g >= 104 ? 53 : g >= 78 ? 52 : g >= 52 ? 51 : g >= 26 ? 50 : 0;
        }
        bool said = false;
        if (phrase != 0) {
            setCommentarySubject(w_, static_cast<std::int32_t>(l));
            setCommentaryRunnerA(w_, static_cast<std::int32_t>(l));
            if (!say(0, phrase)) return false;
            said = true;
        }
        setFlag(17);
        for (std::uint32_t n : {8u, 10u, 11u, 12u, 13u}) clearFlag(n);
        return said;
    }
    return false;
}

bool RaceCommentary::longRace() {
    if (flag(30) || !isCommentaryIdle(w_)) return false;
    closeMidRaceCommentary();
    if (!say(0, 141)) return false;
    setFlag(30);
    clearFlag(14);
    return true;
}

bool RaceCommentary::sixHundredTwenty() {
    if (flag(32) || !isCommentaryIdle(w_)) return false;
    closeMidRaceCommentary();
    setFlag(27);
    if (!say(0, 143)) return false;
    setFlag(32);
    clearFlag(14);
    return true;
}

bool RaceCommentary::homeTurn() {
    if (!isCommentaryIdle(w_)) return false;
    const bool finalTurn = raceTrackHasFinalTurn() != 0;
    if (!flag(83)) {
        closeMidRaceCommentary();
        if (!say(0, finalTurn ? 144 : 145)) return false;
        setFlag(83);
        return true;
    }
    const std::uint32_t l = leader();
    if (!flag(33)) {
        setCommentaryRunnerA(w_, static_cast<std::int32_t>(l));
        if (!say(0, finalTurn ? 146 : 147)) return false;
        setFlag(33);
        return true;
    }
    // The runner with the largest speed offset, the later one on a tie.
    const auto fastest = [this](bool closeOnly) {
        std::uint32_t best = kNoCommentaryRunner;
        for (std::uint32_t i = 0; i < count(); ++i) {
            if (closeOnly && gapOf(i) > 78) continue;
            if (best == kNoCommentaryRunner || speedOffsetOf(i) >= speedOffsetOf(best)) best = i;
        }
        return best;
    };
    if (!flag(34)) {
        const std::uint32_t c = fastest(true);
        if (c >= kMaxRunners) {
            setFlag(34);
            return false;
        }
        setCommentarySubject(w_, static_cast<std::int32_t>(c));
        if (!say(0, c == l ? 148 : 150)) return false;
        setFlag(34);
        return true;
    }
    if (!flag(35)) {
        if (standAlone()) {
            setFlag(35);
            return false;
        }
        const std::uint32_t f = commentaryFocus();
        setCommentarySubject(w_, static_cast<std::int32_t>(f));
        std::uint32_t phrase = 154;
        if (f == l) {
            phrase = 151;
        } else if (gapOf(f) > 130) {
            phrase = 152;
        } else if (fastest(false) == f) {
            phrase = 153;
        }
        if (!say(0, phrase)) return false;
        setFlag(35);
        return true;
    }
    return false;
}

bool RaceCommentary::intoTheStraight(std::int32_t remaining) {
    if (flag(36) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t straight = raceTrackStraightLength();
    std::uint32_t phrase = 155;
    std::int32_t from = 4000;
    if (raceTrackHasFinalTurn() != 0 && straight < 400) {
        phrase = straight >= 280 ? 157 : 156;
        from = straight >= 280 ? 3200 : 2800;
    }
    if (remaining > from) return false;
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(leader()));
    setCommentarySubject(w_, static_cast<std::int32_t>(leader()));
    if (!say(0, phrase)) return false;
    for (std::uint32_t n : {36u, 83u, 33u, 34u, 35u}) setFlag(n);
    return true;
}

bool RaceCommentary::focusInStraight() {
    if (!flag(36) || flag(37) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t l = leader();
    rollIndex_ = 8;
    lastLeader_ = l;
    clearMentionedRunners();
    setRunnerMentioned(l);
    if (standAlone()) {
        setFlag(37);
        return false;
    }
    const std::uint32_t f = commentaryFocus();
    std::uint32_t phrase = 0;
    if (f == l) {
        phrase = 158;
    } else if (f < kMaxRunners && r_.rank[f] < count() / 2 && r_.runnerPos[l] - r_.runnerPos[f] < 100) {
        phrase = 159;
    }
    if (phrase == 0) {
        setFlag(37);
        return false;
    }
    setCommentarySubject(w_, static_cast<std::int32_t>(f));
    if (!say(0, phrase)) return false;
    setFlag(37);
    return true;
}

RaceCommentary::StretchView RaceCommentary::stretchView() const {
    const std::uint32_t s = second();
    return {leader(), s, gapOf(s), speedOffsetOf(s) > 0, speedOffsetOf(s) < 0};
}

// One state of a stretch machine: the line (0 none) said of the subject, then the next state.
bool RaceCommentary::stretchStep(std::uint32_t phrase, std::uint32_t subject, std::uint32_t next) {
    const std::uint32_t l = leader();
    if (phrase == 0) {
        rollIndex_ = next;
        lastLeader_ = l;
        setRunnerMentioned(l);
        return false;
    }
    setCommentarySubject(w_, static_cast<std::int32_t>(subject));
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(l));
    setCommentaryRunnerB(w_, static_cast<std::int32_t>(second()));
    if (!say(0, phrase)) return false;
    rollIndex_ = next;
    lastLeader_ = l;
    return true;
}

bool RaceCommentary::firstMachine() {
    if (!flag(37) || flag(38) || !isCommentaryIdle(w_)) return false;
    if (rollIndex_ > 8) rollIndex_ = 8;
    const auto [l, s, g, faster, slower] = stretchView();
    setCommentaryOrdinal(w_, 16);
    setCommentaryLengths(w_, 0, 0);
    if (l != lastLeader_) return stretchStep(160, l, 0);
    const std::uint32_t f = commentaryFocus();
    switch (rollIndex_) {
        case 0: {
            std::uint32_t m = g < 26 ? (faster ? 166 : 165) : g < 78 ? (faster ? 164 : 163) : (faster ? 162 : 161);
            if (g >= 26 && g < 78) setCommentaryLengths(w_, lengthsRounded(g), 0);
            return stretchStep(m, l, 1);
        }
        case 1: return stretchStep(167, l, 2);
        case 2: {
            std::uint32_t m = 169;
            if (g < 26) {
                m = faster ? 175 : 174;
            } else if (g < 78) {
                m = faster ? 173 : 172;
                setCommentaryLengths(w_, lengthsRounded(g), lengthsRounded(g) + 1);
            } else if (g < 130) {
                m = faster ? 171 : 170;
            }
            return stretchStep(m, l, 3);
        }
        case 3: return stretchStep(176, s, 4);
        case 4: {
            std::uint32_t m = 0;
            if (g < 26) {
                if (!slower) {
                    m = isRunnerMentioned(s) ? 178 : 177;
                } else if (!isRunnerMentioned(s)) {
                    m = 179;
                } else if (staminaOf(s) == 0) {
                    m = 180;
                }
            } else if (g < 78) {
                m = slower ? 182 : 181;
            }
            return stretchStep(m, s, 5);
        }
        case 5: return stretchStep(g >= 78 && randomBelow(2) == 1 ? 183 : 0, s, 6);
        case 6: {
            std::uint32_t m = 0;
            if (!standAlone() && f < kMaxRunners) {
                if (f == l) {
                    m = g < 78 ? 185 : 184;
                } else if (r_.rank[f] >= 2) {
                    setCommentaryOrdinal(w_, r_.rank[f]);
                    const std::int32_t fg = gapOf(f);
                    m = fg < 78 ? (faster ? 187 : 186) : fg < 130 ? (faster ? 189 : 188) : 0;
                }
            }
            return stretchStep(m, f, 7);
        }
        case 7: {
            std::uint32_t tired = kNoCommentaryRunner;
            for (std::uint32_t k = 0; k < count() && tired == kNoCommentaryRunner; ++k) {
                if (staminaOf(r_.order[k]) == 0) tired = r_.order[k];
            }
            return stretchStep(tired == kNoCommentaryRunner ? 0 : 190, tired, 8);
        }
        default: return stretchStep(168, l, 2);
    }
}

bool RaceCommentary::secondMachine() {
    if (flag(39) || !isCommentaryIdle(w_)) return false;
    setFlag(38);
    if (rollIndex_ < 9 || rollIndex_ > 14) rollIndex_ = 14;
    const auto [l, s, g, faster, slower] = stretchView();
    setCommentaryOrdinal(w_, 16);
    setCommentaryLengths(w_, 0, 0);
    if (l != lastLeader_) return stretchStep(191, l, 9);
    const std::uint32_t f = commentaryFocus();
    switch (rollIndex_) {
        case 9: {
            const std::uint32_t m =
                g < 26 ? (faster ? 197 : 196) : g < 78 ? (faster ? 195 : 194) : (faster ? 193 : 192);
            return stretchStep(m, l, 10);
        }
        case 10: return stretchStep(198, l, 11);
        case 11: {
            std::uint32_t m = 200;
            if (g < 26) {
                m = faster ? 206 : 205;
            } else if (g < 78) {
                m = faster ? 204 : 203;
                setCommentaryLengths(w_, lengthsRounded(g), 0);
            } else if (g < 130) {
                m = faster ? 202 : 201;
            }
            return stretchStep(m, l, 12);
        }
        case 12: {
            const std::uint32_t m = g < 26 ? (slower ? 208 : 207) : g < 78 ? (slower ? 210 : 209) : 0;
            return stretchStep(m, s, 13);
        }
        case 13: {
            std::uint32_t m = 0;
            if (!standAlone() && f < kMaxRunners) {
                if (f == l) {
                    m = g < 78 ? 212 : 211;
                } else if (r_.rank[f] >= 2) {
                    setCommentaryOrdinal(w_, r_.rank[f]);
                    const std::int32_t fg = gapOf(f);
                    m = fg <= 51 ? (faster ? 214 : 213) : fg <= 103 ? (faster ? 216 : 215) : 0;
                }
            }
            return stretchStep(m, f, 14);
        }
        default: return stretchStep(199, l, 11);
    }
}

bool RaceCommentary::lastHundredTwenty() {
    if (flag(39) || !isCommentaryIdle(w_)) return false;
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(leader()));
    setCommentarySubject(w_, static_cast<std::int32_t>(leader()));
    if (!say(0, 217)) return false;
    setFlag(39);
    return true;
}

bool RaceCommentary::thirdMachine() {
    if (!flag(39) || !isCommentaryIdle(w_)) return false;
    if (rollIndex_ < 15 || rollIndex_ > 20) rollIndex_ = 20;
    const auto [l, s, g, faster, slower] = stretchView();
    setCommentaryOrdinal(w_, 16);
    if (l != lastLeader_) return stretchStep(218, l, 15);
    const std::uint32_t f = commentaryFocus();
    switch (rollIndex_) {
        case 15: {
            const std::uint32_t m =
                g >= 52 ? (faster ? 220 : 219) : g < 26 ? (faster ? 224 : 223) : (faster ? 222 : 221);
            return stretchStep(m, l, 16);
        }
        case 16: return stretchStep(225, l, 17);
        case 17: {
            std::uint32_t m = 0;
            if (g >= 104) {
                m = 227;
            } else if (g >= 52) {
                m = faster ? 229 : 228;
            } else if (g >= 26) {
                m = faster ? 231 : 230;
            } else if (!slower) {
                m = 233;
            }
            return stretchStep(m, l, 18);
        }
        case 18: {
            const std::uint32_t m = g >= 26 ? (slower ? 237 : 236) : (slower ? 235 : 234);
            return stretchStep(m, s, 19);
        }
        case 19: {
            std::uint32_t m = 0;
            if (!standAlone() && f < kMaxRunners) {
                if (f != l) {
                    const std::int32_t fg = gapOf(f);
                    if (fg < 78 && speedOffsetOf(f) > 0) {
                        m = 241;
                    } else if (fg >= 78) {
                        m = 240;
                    }
                } else if (g <= 52) {
                    m = speedOffsetOf(f) > 0 ? 239 : 238;
                }
            }
            return stretchStep(m, f, 20);
        }
        default: return stretchStep(226, l, 17);
    }
}

// --- The finish --------------------------------------------------------------------------------

bool RaceCommentary::finishLine() {
    if (flag(40) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t stored = raceCheckpointCount();
    if (stored == 0) {
        setFlag(40);
        return false;
    }
    const RaceCheckpoint& end = raceCheckpoint(stored - 1);
    const std::uint32_t n = count();
    const auto at = [&end](std::uint32_t p) { return end.runnerAtPosition[p]; };
    const auto gapAt = [&end, n](std::uint32_t p) { return p < n ? end.gap[end.runnerAtPosition[p]] : 1 << 20; };
    std::uint32_t a = at(0), b = at(1);
    std::uint32_t phrase = 0;
    if (gapAt(3) < 5) {
        phrase = 242;
    } else if (gapAt(2) < 5) {
        phrase = 243;
    } else if (gapAt(1) < 5) {
        phrase = 244;
        if (randomBelow(2) == 1) std::swap(a, b);
    } else {
        const RaceCheckpoint& k = raceCheckpoint(stored >= 4 ? stored - 4 : 0);
        const std::uint32_t w = at(0);
        if (k.positionOfRunner[w] == 0 || k.gap[w] < 19) {
            const std::int32_t g = gapAt(1);
            phrase = g <= 26 ? 250 : g <= 52 ? 251 : g <= 78 ? 252 : g <= 104 ? 253 : g <= 130 ? 254 : 255;
        } else {
            const std::int32_t wl = k.lane[w];
            const std::int32_t ll = k.lane[k.runnerAtPosition[0]];
            if (wl == 0) {
                phrase = 245;
            } else if (wl >= ll + 7) {
                phrase = 246;
            } else if (wl >= ll + 4) {
                phrase = 247;
            } else if (ll < 4 || wl > ll - 4) {
                phrase = 249;
            } else {
                phrase = 248;
            }
        }
    }
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(a));
    setCommentaryRunnerB(w_, static_cast<std::int32_t>(b));
    setCommentarySubject(w_, static_cast<std::int32_t>(a));
    if (!say(0, phrase)) return false;
    setFlag(40);
    return true;
}

bool RaceCommentary::resultLine() {
    if (!flag(40) || flag(41) || !isCommentaryIdle(w_)) return false;
    const LastRaceResult& result = lastRaceResult();
    const std::uint32_t m1 = result.resultMarginAtPlace(1);
    const std::uint32_t m2 = result.resultMarginAtPlace(2);
    const std::uint32_t m3 = result.resultMarginAtPlace(3);
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(result.resultRunnerAtPlace(0)));
    setCommentaryRunnerB(w_, static_cast<std::int32_t>(result.resultRunnerAtPlace(1)));
    std::uint32_t phrase = 0;
    if (m1 == 0) {
        phrase = 256;
    } else if (m1 == 1) {
        phrase = 257;
    } else if (m2 <= 1) {
        phrase = m3 == 0 ? 259 : 258;
    } else if (m1 > 10) {
        setFlag(41);
        return false;
    } else {
        phrase = m2 <= 4 ? 260 : 261;
    }
    if (!say(0, phrase)) return false;
    setFlag(41);
    return true;
}

bool RaceCommentary::winnerStory() {
    if (!flag(41) || flag(42) || !isCommentaryIdle(w_)) return false;
    const LastRaceResult& result = lastRaceResult();
    RunnerTable* t = runners();
    const std::uint32_t w = result.resultRunnerAtPlace(0);
    const std::uint32_t h = t != nullptr ? t->runnerHorse(w) : kNoHorse;
    const std::uint32_t j = runnerJockey(w);
    const std::uint32_t f = commentaryFocus();
    const std::uint32_t m1 = result.resultMarginAtPlace(1);
    const std::uint32_t id = currentRaceId();
    RaceKey key = kNoRaceKey;
    if (commentaryRace() != nullptr) commentaryRace()->conditionsRaceKey(&key);
    std::uint32_t subject = kNoCommentaryRunner;
    std::uint32_t value = 0;
    std::uint32_t phrase = 0;
    bool afterFlag43 = false;
    const auto bids = [&](std::initializer_list<std::pair<std::uint32_t (*)(std::uint32_t, std::uint32_t), std::uint32_t>>
                              list) {
        for (const auto& [test, line] : list) {
            if (test(id, h) != 0) return line;
        }
        return 0u;
    };
    if (result.isPhotoFinish()) {
        phrase = 262;
    } else if (standAlone()) {
        phrase = 307;
    } else if ((phrase = bids({{seriesThirdBid2, 263},
                               {seriesSecondBid2, 264},
                               {seriesThirdBid3, 265},
                               {seriesSecondBid3, 266},
                               {seriesThirdBid4, 267},
                               {seriesSecondBid4, 268}})) != 0) {
    } else if (overseas()) {
        subject = f;
        phrase = w == f ? (commentaryRace()->currentRaceIsG1() != 0 ? 269 : 270) : 271;
    } else if (localTrack()) {
        if (t != nullptr && t->runnerIsMainHorse(w) != 0) {
            phrase = 272;
        } else if (t != nullptr && t->runnerIsPublic(w) != 0) {
            phrase = 273;
        } else {
            setFlag(42);
            setCommentaryHoldOff(w_, 16);
            return false;
        }
    } else if (commentaryRace() != nullptr && commentaryRace()->currentRaceIsG1() != 0) {
        const bool foreign = t != nullptr && (t->runnerIsAbroad(w) != 0 || t->runnerIsOceania(w) != 0);
        std::uint32_t wins = 0;
        if (foreign) {
            phrase = w == f ? (m1 < 11 ? 275 : 274) : 276;
        } else if (t != nullptr && t->runnerIsPublic(w) != 0) {
            phrase = 277;
        } else if ((phrase = bids({{seriesThirdBid0, 278},
                                   {seriesSecondBid0, 279},
                                   {seriesAfterAllThree1, 280},
                                   {seriesThirdBid1, 281},
                                   {seriesSecondBid1, 282},
                                   {doubleBid1200, 283},
                                   {doubleBid1263, 284},
                                   {doubleBid1341, 285}})) != 0) {
        } else if ((wins = previousYearWins(key, h, true)) >= 1) {
            phrase = wins == 3 ? 286 : wins == 2 ? 287 : 288;
        } else if (previousYearWins(key, h, false) == 1) {
            phrase = 289;
        } else if (t != nullptr && (t->runnerIsMainHorse(w) != 0 || t->runnerIsAbroad(w) != 0) &&
                   horseG1WinCount(h) >= 1) {
            const std::uint32_t g = horseG1WinCount(h);
            value = g + 1;
            phrase = g == 1 ? 291 : 290;
        } else if (w == f) {
            phrase = m1 >= 14 ? 292 : m1 < 11 ? 294 : 293;
        } else if (isMainJockeyId(j) && hasJockeyTalent4(j) != 0) {
            subject = w;
            phrase = 295;
        } else if (runnerPopularity(w) <= 4) {
            subject = f;
            phrase = m1 < 11 ? 297 : 296;
        } else if (isMainJockeyId(j) && hasJockeyTalent5(j) != 0) {
            subject = w;
            phrase = 298;
        } else {
            phrase = 299;
        }
    } else {
        const std::uint32_t s = winStreak(h);
        if (s >= 1 && (t == nullptr || t->runnerIsBackFromRest(w) == 0)) {
            value = s + 1;
            phrase = s >= 3 ? 300 : s == 2 ? 301 : 302;
        } else if (w == f) {
            phrase = commentaryRace() != nullptr && commentaryRace()->raceIsG2() != 0 ? 303 : 304;
        } else {
            phrase = runnerPopularity(w) <= 4 ? 305 : 306;
            afterFlag43 = true;
        }
    }
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(w));
    setCommentarySubject(w_, static_cast<std::int32_t>(subject));
    setCommentaryValue(w_, static_cast<std::int32_t>(value));
    if (!say(0, phrase, 1, 15)) return false;
    setFlag(42);
    if (afterFlag43) {
        setFlag(43);
    } else {
        setCommentaryHoldOff(w_, 16);
    }
    return true;
}

bool RaceCommentary::focusResult() {
    if (!flag(42) || flag(44) || !isCommentaryIdle(w_)) return false;
    if (!flag(43)) {
        setFlag(44);
        return false;
    }
    const LastRaceResult& result = lastRaceResult();
    const std::uint32_t f = commentaryFocus();
    const std::uint32_t p = result.resultPlaceOfRunner(f);
    const std::uint32_t same = result.resultTimeAtPlace(0) - result.resultTimeAtPlace(p) < 2 ? 1 : 0;
    const std::uint32_t base = same != 0 ? 308 : 312;
    const std::uint32_t phrase = base + (p == 1 ? 0 : p == 2 ? 1 : p <= 4 ? 2 : 3);
    setCommentarySubject(w_, static_cast<std::int32_t>(f));
    setCommentaryOrdinal(w_, static_cast<std::int32_t>(p));
    if (!say(0, phrase)) return false;
    setFlag(44);
    setCommentaryHoldOff(w_, 16);
    return true;
}

// --- The close-up and the ceremonies -------------------------------------------------------------

void RaceCommentary::closeUp(std::int32_t code) {
    const auto n = static_cast<std::uint32_t>(code);
    if (flag(n)) return;
    if (say(0, code == kCallCloseUpFirst ? 372 : 373, 1)) setFlag(n);
}

void RaceCommentary::ceremony(std::int32_t code) {
    const bool legend = code == kCallLegendCeremony;
    const std::uint32_t first = legend ? 89 : 94;
    const std::uint32_t lines = legend ? 5 : 4;
    for (std::uint32_t k = 0; k < lines; ++k) {
        if (flag(first + k)) continue;
        MessageNumber message = legend ? kLegendCeremonyLines[k] : kMemorialCeremonyLines[k];
        if (!legend && k == 3 && flag(kCeremonyClipFlag)) message = kMemorialClipLine;
        if (sayText(message, 0)) setFlag(first + k);
        return;
    }
}

// --- The parade ----------------------------------------------------------------------------------

void RaceCommentary::parade(std::int32_t code) {
    const auto n = static_cast<std::uint32_t>(code);
    if (flag(n)) return;
    const std::uint32_t b = bigRaceIndex(currentRaceId());
    if (code == kCallParadeRace) {
        if (say(0, 383 + b, 1)) setFlag(n);
        return;
    }
    if (code == kCallParadeFeatured) {
        const std::uint32_t k = commentaryRace() != nullptr && commentaryRace()->raceArea() != 0 ? 1 : 0;
        std::uint32_t phrase = 407;
        if (isFeaturedHorsePlayers(k) != 0) {
            phrase = 405;
        } else if (isValidRaceNameId(featuredHorseMainWin(k))) {
            phrase = 406;
        }
        if (say(0, phrase, 1)) setFlag(n);
        return;
    }
    if (code == kCallParadeClose) {
        if (say(0, 408 + b, 1)) setFlag(n);
        return;
    }
    const bool firstLine = code < kCallParadeSecondLine;
    const std::uint32_t i = n - (firstLine ? kCallParadeFirstLine : kCallParadeSecondLine);
    if (i >= count()) {
        setFlag(n);
        return;
    }
    RunnerTable* t = runners();
    const std::uint32_t horse = t != nullptr ? t->runnerHorse(i) : kNoHorse;
    qv::setMessageHorse(horse, 0);
    qv::setMessageJockey(runnerJockey(i), 0);
    qv::setMessageRace(currentRaceId(), 0);
    qv::setMessageNumber(runnerPopularity(i) + 1, 1);
    // The second favourite's story of one race names the favourite too.
    if (firstLine && currentRaceId() == kBigRaceTable[2] && runnerPopularity(i) == 1 && t != nullptr) {
        qv::setMessageHorse(t->runnerHorse(runnerAtPopularity(0)), 1);
    }
    const MessageNumber line = firstLine ? paradeFirstLine(i) : paradeSecondLine(i);
    if (line == kNoMessage) {
        setFlag(n);
        return;
    }
    if (sayText(line, firstLine ? 1 : 0)) setFlag(n);
}

MessageNumber RaceCommentary::paradeFirstLine(std::uint32_t i) const {
    RunnerTable* t = runners();
    const std::uint32_t p = runnerPopularity(i);
    const std::uint32_t b = bigRaceIndex(currentRaceId());
    if (p <= 1 && b < 20) return paradeStoryLine(b, i, t);
    const auto abroad = [t](std::uint32_t k) {
        return t != nullptr && (t->runnerIsAbroad(k) != 0 || t->runnerIsOceania(k) != 0);
    };
    const auto local = [t](std::uint32_t k) { return t != nullptr && t->runnerIsPublic(k) != 0; };
    if (abroad(i) || local(i)) {
        const bool isAbroad = abroad(i);
        std::uint32_t n = 0;
        for (std::uint32_t k = 0; k < i; ++k) n += isAbroad ? abroad(k) : local(k);
        // Only two local-track lines exist: a count taken mod 4 would run into the lines of the
        // first runner and of a jockey's milestone.
        return isAbroad ? msg::ParadeAbroadRunnerIntros + n % 4 : msg::ParadeLocalRunnerIntros + n % 2;
    }
    if (i == 0) return msg::ParadeFirstRunnerIntro;
    const std::uint32_t g = (i - 1) / 5;
    const std::uint32_t base = 12 * g;
    switch ((i - 1) % 5) {
        case 0: {
            const std::uint32_t j = runnerJockey(i);
            if (isMainJockeyId(j) && jockeyCareerG1Wins(j) % 10 == 9) {
                qv::setMessageNumber(jockeyCareerG1Wins(j) + 1, 0);
                return msg::ParadeRunnerJockeyPraised + base;
            }
            if (isMainJockeyId(j) && jockeyCareerWins(j) % 100 == 99) {
                qv::setMessageNumber(jockeyCareerWins(j) + 1, 0);
                return msg::ParadeRunnerJockeyNoted + base;
            }
            return msg::ParadeRunnerJockey + base;
        }
        case 1:
            return (p < 4     ? msg::ParadeRunnerWellFancied
                    : p <= 5  ? msg::ParadeRunnerMidFancied
                    : p <= 10 ? msg::ParadeRunnerUnfancied
                              : msg::ParadeRunnerLongShot) +
                   base;
        case 2: return msg::ParadeRunnerJockeyPlain + base;
        case 3: {
            const std::uint32_t place = t != nullptr ? t->runnerLatestPlace(i) : 16;
            return (place == 0   ? msg::ParadeRunnerWonLast
                    : place <= 2 ? msg::ParadeRunnerPlacedLast
                                 : msg::ParadeRunnerBeatenLast) +
                   base;
        }
        default: return msg::ParadeRunnerDefault + base;
    }
}

MessageNumber RaceCommentary::paradeSecondLine(std::uint32_t i) const {
    const std::uint32_t p = runnerPopularity(i);
    if (p == 0) return msg::WarmUpJockeyCalm;
    if (p == 1) return msg::WarmUpKeen;
    if (runnerPaddockMood(i) == kMoodKeen) return msg::WarmUpCoatGood;
    if (raceAgeCondition(currentRaceId()) == 2 && randomBelow(3) == 0)
        return runnerAge(i) == 4 ? msg::WarmUpYoungFour : msg::WarmUpVeteran;
    return std::strlen(runnerJockeyName(i)) + std::strlen(runnerName(i)) <= 22 ? msg::WarmUpPairInTune
                                                                               : msg::WarmUpJockeyQuiet;
}

}  // namespace qv
