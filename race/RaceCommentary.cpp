/*
 * Decides what the announcer and the guest say from the parade to the finish. A caller sends event
 * codes again and again; a code is acted on only while the text window is idle, and each line has
 * a flag that is set once the window has taken it or there is nothing to say, so a refused line is
 * tried again at a later call. During the race a chain of methods is asked in turn, and one that
 * returns true has spoken and ends the call. They share the roll index, the last leader, the last
 * runner named and the marks of runners already mentioned, and put runners and numbers in the
 * window before they speak.
 */
#include "race/RaceCommentary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "RacePhrases.h"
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

// The guest's comments on the pace by its code 0-8, fastest first: a run of four each, one a
// commentator and the announcer's own last.
constexpr CommentaryPhrase kPaceCommentTable[9] = {
    race_phrase::GuestPaceVeryFast, race_phrase::GuestPaceFast,     race_phrase::GuestPaceBrisk,
    race_phrase::GuestPaceEven,     race_phrase::GuestPaceSettled,  race_phrase::GuestPaceSlowish,
    race_phrase::GuestPaceSlow,     race_phrase::GuestPaceVerySlow, race_phrase::GuestPaceCrawl};
// The opening of a stand-alone race by its place 0-4 in a series.
constexpr CommentaryPhrase kStandAloneOpeningTable[5] = {
    race_phrase::SeriesFirstOpening, race_phrase::SeriesSecondOpening, race_phrase::SeriesThirdDeciderOpening,
    race_phrase::SeriesFourthOpening, race_phrase::SeriesLastOpening};
// Has to lie at or above kMaxRunners, because most tests for "no runner" here are written as a
// comparison with that limit.
constexpr std::uint32_t kNoCommentaryRunner = kNoRunner;

// The steps of a programme race's introductions, in order, each a flag from
// CommentaryFlag::Introductions on: where the focus runs, its latest race, the title it could
// win, the second favourite's latest race, a jockey's news and his runner's rating, the
// player's milestone and his runner's rating, which ends them.
enum ProgrammeIntroduction : std::uint32_t {
    kIntroduceFocusPosition,
    kIntroduceFocusLatestRace,
    kIntroduceFocusTitle,
    kIntroduceSecondFocus,
    kIntroduceJockeyNews,
    kIntroduceJockeysRunner,
    kIntroducePlayersMilestone,
    kIntroduceMilestoneRunner,
};
// The last step ends the introductions just by setting its own flag, so that flag must be
// IntroductionsDone. Adding or removing a step without moving the flags stops here.
static_assert(CommentaryFlag::Introductions + kIntroduceMilestoneRunner == CommentaryFlag::IntroductionsDone);
// A stand-alone race's: the highlights, the guest asked about a runner drawn, that runner's
// race so far, and its place, which ends them.
enum StandAloneIntroduction : std::uint32_t {
    kIntroduceHighlights,
    kIntroduceGuestAsked,
    // The fourth step, the runner's place, has no name here: it is the default case of
    // introduceStandAlone. These steps use the same flags as the programme race's, since a race
    // has only one of the two sets.
    kIntroduceRunSoFar,
};

// May be null, which is why callers test it before asking the race anything.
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
    // The odds are compared in tenths, and odds of 0 do not count as short.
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

// One candidate line for one of the two favourites; the first rule that holds gives the line, so
// the order of rules is part of their meaning.
struct StoryRule {
    // 0 for the favourite, 1 for the second favourite, as runnerPopularity gives them.
    std::uint8_t popularity;
    Story test;
    std::uint16_t arg;          // the series, the region group
    RaceKey race = kNoRaceKey;  // the race won (WonYearAgo, WonThisYear)
};

// A race's rules, found by position: the index from bigRaceIndex is used directly, so the blocks
// must stay in the order of kBigRaceTable.
struct StoryBlock {
    std::uint16_t race;
    // Also the number of message lines the race owns. A wrong count shifts the lines of all races
    // after it.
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

// Handed to walkHorseResults to look at a horse's results: it answers 1 for a win (place 0) and 0
// for any other place, and ignores the rest of its arguments.
std::uint32_t unbeatenPlace(std::uint32_t, RaceKey, std::uint32_t place, std::uint32_t) { return place == 0; }

bool storyHolds(const StoryRule& rule, std::uint32_t runner, std::uint32_t horse, RunnerTable* t) {
    // Formed for every rule, also those whose arg is no series or a region group, so the index is
    // held within the table.
    const auto& series = kTitleSeries[std::min<std::uint32_t>(rule.arg, kTitleSeriesCount - 1)];
    switch (rule.test) {
        case Story::Always: return true;
        // The last argument counts years back: 1 asks about last year's running, 0 about this
        // year's.
        case Story::WonYearAgo: return wonRace(horse, rule.race, 1);
        case Story::WonThisYear: return wonRace(horse, rule.race, 0);
        case Story::WonFirstOfSeries: return wonRace(horse, series[0], 0);
        case Story::WonThirdOfSeries: return wonRace(horse, series[2], 0);
        // Looks at the first two races of the series through a pointer to its first;
        // wonAllThreeRaces takes the same pointer for all three.
        case Story::WonBothFirst: return wonBothRaces(horse, series.data(), 0);
        case Story::WonOneOfFirst: return wonRace(horse, series[0], 0) || wonRace(horse, series[1], 0);
        case Story::WonAnyOfSeries:
            return wonRace(horse, series[0], 0) || wonRace(horse, series[1], 0) || wonRace(horse, series[2], 0);
        case Story::WonAllThree: return wonAllThreeRaces(horse, series.data(), 0);
        case Story::AgeFourWonAllThreeYearAgo: return horseAge(horse) >= 4 && wonAllThreeRaces(horse, series.data(), 1);
        // Exactly five here, while the rule above takes four and older.
        case Story::AgeFiveWonAllThreeYearAgo: return horseAge(horse) == 5 && wonAllThreeRaces(horse, series.data(), 1);
        // A horse that has never run is not called unbeaten, so the starts are tested first.
        case Story::Unbeaten: return careerStarts(horse) > 0 && walkHorseResults(horse, &unbeatenPlace) != 0;
        case Story::G1Winner: return isG1Winner(horse);
        // Odds of 19 (1.9) pass and 20 (2.0) do not; 0 is ruled out first because it would
        // otherwise be the shortest price of all.
        case Story::ShortOdds: return winOdds(runner) != 0 && winOdds(runner) < 20;
        case Story::West: return horseRegion(horse) == 1;
        case Story::AgeFourUp: return horseAge(horse) >= 4;
        // Tests that need the runner table fail without one, and the favourite falls through to a
        // later rule of its group.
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
    // Only the first two in the betting have stories.
    if (p > 1) return kNoMessage;
    MessageNumber number = msg::ParadeStories;
    for (std::uint32_t k = 0; k < b; ++k) number += kStories[k].count;
    const std::uint32_t horse = table != nullptr ? table->runnerHorse(runner) : kNoHorse;
    const StoryBlock& block = kStories[b];
    // The index runs over both favourites' rules, because a rule for the other one still has its
    // own line in the count.
    for (std::uint32_t k = 0; k < block.count; ++k) {
        if (block.rules[k].popularity == p && storyHolds(block.rules[k], runner, horse, table)) return number + k;
    }
    return kNoMessage;
}

// 20 means the race is not in the table. Callers also add the result to the first phrase of a run,
// so those runs need an entry at offset 20 for such races.
std::uint32_t bigRaceIndex(RaceId raceId) {
    for (std::uint32_t b = 0; b < 20; ++b) {
        if (kBigRaceTable[b] == raceId) return b;
    }
    return 20;
}

// Returns everything remembered about a race to its start. The window keeps its own state and is
// not touched, so a line being typed goes on.
void RaceCommentary::reset() {
    clearFlags();
    mentioned_ = 0;
    rollIndex_ = 0;
    lastLeader_ = kNoCommentaryRunner;
    rollSubject_ = kNoCommentaryRunner;
    std::fill(std::begin(snapshot_), std::end(snapshot_), 0);
    lastPhrase_ = kNoPhrase;
    lastMessage_ = kNoMessage;
}

// Only the flags go; the roll call's place and the marks of mentioned runners stay.
void RaceCommentary::clearFlags() { said_.clearAll(); }

// The roll call walks this copy, so runners changing places in the live order do not make it skip
// or repeat one between two calls.
void RaceCommentary::snapshotRunnerOrder() { std::copy(std::begin(r_.order), std::end(r_.order), snapshot_); }

// --- Helpers -----------------------------------------------------------------------------------

RunnerTable* RaceCommentary::runners() const {
    // Without a table of its own the commentary takes the one kept with the last race's result;
    // callers still test for null.
    return table_ != nullptr ? table_ : lastRaceResult().resultRunnerTable();
}

// False means the window was busy and nothing was said, so callers set their flags only on true.
// Of the last phrase and the last message one is always emptied, so just one of them tells what
// was said last.
bool RaceCommentary::say(std::int32_t speaker, CommentaryPhrase phrase, std::int32_t clearFirst, std::int32_t pause) {
    if (commentarySayMessage(w_, speaker, phrase, clearFirst, pause) == 0) return false;
    lastPhrase_ = phrase;
    lastMessage_ = kNoMessage;
    return true;
}

bool RaceCommentary::sayText(MessageNumber message, std::int32_t clearFirst) {
    // Tested before the message text is built, so no text is made for a window that would refuse
    // it.
    if (!isCommentaryIdle(w_)) return false;
    if (commentarySayText(w_, 0, qv::messageText(message).c_str(), clearFirst, 0) == 0) return false;
    lastPhrase_ = kNoPhrase;
    lastMessage_ = message;
    return true;
}

bool RaceCommentary::standAlone() const { return !isProgrammeRace(); }
bool RaceCommentary::overseas() const { return commentaryRace() != nullptr && commentaryRace()->raceIsOverseas() != 0; }
bool RaceCommentary::localTrack() const {
    return commentaryRace() != nullptr && commentaryRace()->raceIsLocalTrack() != 0;
}

// The runner the commentary follows: abroad and at local tracks the player's first runner, if
// there is one, and otherwise the favourite.
std::uint32_t RaceCommentary::commentaryFocus() const {
    if ((overseas() || localTrack()) && runners() != nullptr) {
        const std::uint32_t p = runners()->firstPlayersRunner();
        if (p < kMaxRunners) return p;
    }
    return runnerAtPopularity(0);
}

// Abroad and at local tracks there is no second runner to follow, so the steps about it pass in
// silence.
std::uint32_t RaceCommentary::commentarySecondFocus() const {
    return overseas() || localTrack() ? kNoCommentaryRunner : runnerAtPopularity(1);
}

// A stand-alone race has no focus, so its favourite gets the same lines as any other runner.
bool RaceCommentary::isCommentaryFocus(std::uint32_t i) const { return !standAlone() && i == commentaryFocus(); }

// Has a side effect: when the runner is neither in view nor ahead of the one the camera follows,
// the camera is sent to it and the answer is false. The caller then says nothing and asks again on
// a later call, when the picture may have caught up.
bool RaceCommentary::readyToMention(std::uint32_t i) {
    if (r_.isRunnerInView(i) != 0) return true;
    // Lower ranks are further forward, so this accepts a runner ahead of the one being followed.
    if (r_.focusRunner < kMaxRunners && i < kMaxRunners && r_.rank[i] < r_.rank[r_.focusRunner]) return true;
    r_.cameraMode = 0;
    r_.focusRunner = i;
    return false;
}

// Marks all mid-race lines as said so that none of them cuts into a more urgent line. Clearing
// PositionsCheck afterwards starts the cycle again: with MidRaceClosed still set it begins
// straight at the leader, and with that cleared too it begins with the call to check the
// positions.
void RaceCommentary::closeMidRaceCommentary() {
    using enum CommentaryFlag;
    // Releases the camera only if the roll call had locked it, so a free camera keeps its mode.
    if (r_.focusLocked != 0) {
        r_.cameraMode = 1;
        r_.focusLocked = 0;
    }
    for (CommentaryFlag f : {OrderSettles, SettledLeader, RollCallDone, SubjectStateTold, PositionsCheck, MidRaceLeader,
                             MidRaceLeaderPulling, MidRaceLead, MidRaceClosed, FieldSpread}) {
        setFlag(f);
    }
}

// Held to kMaxRunners because the result bounds loops over the order and over local lists of
// sixteen.
std::uint32_t RaceCommentary::count() const { return std::min<std::uint32_t>(r_.runnerCount, kMaxRunners); }
std::uint32_t RaceCommentary::leader() const { return r_.order[0]; }
std::uint32_t RaceCommentary::second() const { return r_.order[1]; }
// An empty field gives runner 0 instead of reading before the start of the order.
std::uint32_t RaceCommentary::last() const { return count() == 0 ? 0 : r_.order[count() - 1]; }

// Without a checkpoint, or for a runner out of range, the gap is 0, which the callers read as
// level with the leader.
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
    // The fallback is 1 and not 0, because the straight's lines take a stamina of 0 as a runner
    // that is tiring.
    return c != nullptr && i < kMaxRunners ? c->stamina[i] : 1;
}

// --- Dispatch ----------------------------------------------------------------------------------

void RaceCommentary::event(std::int32_t code) {
    // A busy window drops the event without any flag, so the caller must send the code again until
    // the line is out.
    if (!isCommentaryIdle(w_)) return;
    switch (code) {
        case kCallOpening: opening(); return;
        case kCallRestless: restless(); return;
        case kCallGateSecond: gateSecond(); return;
        case kCallOff:
            if (!flag(CommentaryFlag::Off) && say(0, race_phrase::Off, 1)) setFlag(CommentaryFlag::Off);
            return;
        case kCallRunning: running(); return;
        case kCallCloseUpFirst:
        case kCallCloseUpSecond: closeUp(code); return;
        case kCallLegendCeremony:
        case kCallMemorialCeremony: ceremony(code); return;
        default: break;
    }
    // The parade's codes form one range, up to the second line of the sixteenth runner; codes
    // outside it and the cases above do nothing.
    if (code >= kCallParadeRace && code < kCallParadeSecondLine + 16) parade(code);
}

// --- At the gate -------------------------------------------------------------------------------

void RaceCommentary::opening() {
    if (flag(CommentaryFlag::Opening)) return;
    CommentaryPhrase phrase = race_phrase::RaceOpening;
    if (standAlone()) {
        const std::uint32_t v = currentRaceNumber();
        // Places 0 to 4 of the series have their own opening, and anything later takes the general
        // one.
        phrase = v <= 4 ? kStandAloneOpeningTable[v] : race_phrase::StandAloneOpening;
        // The table's third entry is for the race named here; any other race in third place takes
        // the plain third opening.
        if (v == 2 && currentRaceId() != race_id::AutumnMile) phrase = race_phrase::SeriesThirdOpening;
    } else if (overseas() || localTrack()) {
        setCommentarySubject(w_, static_cast<std::int32_t>(commentaryFocus()));
        phrase = overseas() ? race_phrase::OverseasOpening : race_phrase::LocalTrackOpening;
    } else if (commentaryRace() != nullptr && commentaryRace()->currentRaceIsG1() != 0) {
        phrase = race_phrase::BigRaceOpenings + bigRaceIndex(currentRaceId());
    }
    if (say(0, phrase, 1)) setFlag(CommentaryFlag::Opening);
}

// Tells of a runner refusing to go in and remembers it for gateSecond. With nobody refusing, the
// flag waits until the runner in last place has a position of 0 or more.
void RaceCommentary::restless() {
    if (flag(CommentaryFlag::Restless)) return;
    // Emptied on every call, so gateSecond never picks up a runner left over from an earlier use
    // of this shared field.
    rollSubject_ = kNoCommentaryRunner;
    if (!standAlone() && !overseas() && !localTrack()) {
        std::uint32_t listed[16];
        std::uint32_t n = 0;
        for (std::uint32_t i = 0; i < count(); ++i) {
            if ((r_.gateState[i] & 0x08) != 0) listed[n++] = i;
        }
        if (n > 0) {
            // Drawn anew if the window refuses the line; the choice is remembered only once it has
            // been said.
            const std::uint32_t c = listed[randomBelow(static_cast<std::int32_t>(n))];
            setCommentarySubject(w_, static_cast<std::int32_t>(c));
            if (say(0, race_phrase::GateRefusal)) {
                rollSubject_ = c;
                setFlag(CommentaryFlag::Restless);
            }
            // Leaves without the flag when the line was refused, so the refusal is tried again
            // rather than replaced by the test below.
            return;
        }
    }
    if (r_.runnerPos[last()] >= 0) setFlag(CommentaryFlag::Restless);
}

void RaceCommentary::gateSecond() {
    if (flag(CommentaryFlag::GateSecond) || !flag(CommentaryFlag::Restless)) return;
    // Nobody refused, so there is nobody to report as loaded: the step is closed without a line.
    if (rollSubject_ >= kMaxRunners) {
        setFlag(CommentaryFlag::GateSecond);
        return;
    }
    setCommentarySubject(w_, static_cast<std::int32_t>(rollSubject_));
    if (say(0, race_phrase::GateRefuserIn)) {
        setFlag(CommentaryFlag::GateSecond);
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
        // Come before the distance tests because they depend on the pace mark and must break into
        // the roll call as soon as it is reached.
        if (paceTime() || guestPace() || introductions()) return;
        if (p < 100) return;
        if (p < 400) {
            // Once both lines on the start are out this returns false, and the rest of the chain
            // is asked.
            if (theBreak()) return;
        } else if (p < 4000) {
            if (earlyLeader() || lastRunner()) return;
        }
        // Settling comes first because it starts the roll call; the state line comes after the
        // roll call, so it fills the calls in which no new runner could be named.
        if (settling() || midRaceCycle() || rollCall() || stateLine() || fieldSpread()) return;
        // Only for races of 3000 metres and more at this track, once 1200 metres or less remain.
        if (remaining <= 12'000 && currentRaceTrack() == kKyotoTrack && currentRaceDistance() >= 3000 && longRace()) {
            return;
        }
    }
    if (remaining <= 6200 && sixHundredTwenty()) return;
    // The line for the last hundred metres comes first, as the third machine waits for its flag.
    if (remaining < 1200 && (lastHundredTwenty() || thirdMachine())) return;
    if (remaining < 2000 && secondMachine()) return;
    // The three follow one another through their flags: entering the straight, then the focus,
    // then the first machine.
    if (remaining <= 4000 && (intoTheStraight(remaining) || focusInStraight() || firstMachine())) return;
    // Comes last, so the turn is described only while nothing about the straight is due.
    if (r_.phase == kPhaseHomeTurn && p >= r_.homeStraightMark) homeTurn();
}

// Gives the time at the halfway or thousand-metre mark. Races under 1600 metres have none, and
// because the guest's comment waits for this flag and the introductions wait for his, they have
// neither of those.
bool RaceCommentary::paceTime() {
    if (flag(CommentaryFlag::PaceTime) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t metres = currentRaceDistance();
    // From 2000 metres up the mark is 10'000 units, a thousand metres; from 1600 up to there it is
    // 8000, or 800 metres.
    if (metres < 1600 || r_.replayClock < (metres >= 2000 ? 10'000 : 8000)) return false;
    closeMidRaceCommentary();
    const std::uint32_t t = raceTimeAtPaceMark();
    // The second time is a tenth later, so the line can give a span: 5870 and 5880 stand for 58.7
    // and 58.8 seconds.
    setCommentaryTimes(w_, t, t + 10);
    if (!say(0, metres < 2000 ? race_phrase::PaceTimeHalfway : race_phrase::PaceTimeThousand)) return false;
    // Keeps the finished line on show for 16 more ticks, during which the window counts as busy.
    setCommentaryHoldOff(w_, 16);
    setFlag(CommentaryFlag::PaceTime);
    return true;
}

bool RaceCommentary::guestPace() {
    if (!flag(CommentaryFlag::PaceTime) || flag(CommentaryFlag::GuestPace) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t code = racePaceCode();
    // No comment fits the code; no flag is set, so it is asked again and the introductions keep
    // waiting.
    if (code > 8) return false;
    // Commentators 0 to 2 speak as the guest; with any other the announcer says it himself.
    const std::int32_t guest = commentator_ >= 0 && commentator_ < 3 ? 1 : 0;
    // Code 2 with commentator 1 gives GuestPaceBrisk + 1; without a guest, commentator 3 gives the
    // announcer's own + 3.
    if (!say(guest, kPaceCommentTable[code] + std::clamp(commentator_, 0, 3), 1)) return false;
    setCommentaryHoldOff(w_, 16);
    setFlag(CommentaryFlag::GuestPace);
    return true;
}

bool RaceCommentary::introductions() {
    if (!flag(CommentaryFlag::GuestPace) || flag(CommentaryFlag::IntroductionsDone) || !isCommentaryIdle(w_)) {
        return false;
    }
    // The next step is the first whose flag is not set, and the search stops at the last one. Each
    // call handles one step, so a refused line is taken up again at the same place.
    std::uint32_t step = 0;
    while (step < kIntroduceMilestoneRunner && flag(CommentaryFlag::Introductions + step)) ++step;
    const bool said = standAlone() ? introduceStandAlone(step) : introduceProgramme(step);
    // With both flags cleared the mid-race cycle begins again from its opening line, which was
    // held back while the introductions ran.
    if (flag(CommentaryFlag::IntroductionsDone)) {
        clearFlag(CommentaryFlag::PositionsCheck);
        clearFlag(CommentaryFlag::MidRaceClosed);
    }
    return said;
}

bool RaceCommentary::introduceStandAlone(std::uint32_t step) {
    // Too short for introductions: they are closed at once, so the mid-race cycle can go on.
    if (currentRaceDistance() < 2000) {
        setFlag(CommentaryFlag::IntroductionsDone);
        return false;
    }
    // At least 1, so that the draw below always has something to choose from.
    const std::uint32_t n = std::max<std::uint32_t>(count(), 1);
    switch (step) {
        case kIntroduceHighlights: return sayIntroduction(step, race_phrase::StandAloneHighlights);
        case kIntroduceGuestAsked: {
            // The runner is kept for the next two steps only once the question has been accepted;
            // after a refusal another may be drawn.
            const auto c = static_cast<std::uint32_t>(randomBelow(static_cast<std::int32_t>(n)));
            setCommentarySubject(w_, static_cast<std::int32_t>(c));
            // Only three questions exist, one for each guest, unlike the pace comments with their
            // fourth.
            if (!say(1, race_phrase::StandAloneGuestAsked + std::clamp(commentator_, 0, 2))) return false;
            rollSubject_ = c;
            setFlag(CommentaryFlag::Introductions + step);
            return true;
        }
        case kIntroduceRunSoFar:
            setCommentarySubject(w_, static_cast<std::int32_t>(rollSubject_));
            return sayIntroduction(step, race_phrase::StandAloneRunSoFar);
        default: {
            // The next runner falls back to 0 if none was remembered, so the rank is always read
            // in range.
            const std::uint32_t c = rollSubject_ < kMaxRunners ? rollSubject_ : 0;
            const std::uint32_t k = r_.rank[c];
            CommentaryPhrase phrase = race_phrase::StandAloneRunnerLeads;
            // In a field of 12, rank 3 is counted from the front and printed as 4, rank 9 from the
            // back as 12 - 9 - 1 = 2 and printed as 3, and rank 11 is last. Rank 0 keeps the
            // leader's line even when it is the only runner.
            if (k > 0 && k + 1 == n) {
                phrase = race_phrase::StandAloneRunnerLast;
            } else if (k > 0 && k < n / 2) {
                setCommentaryOrdinal(w_, static_cast<std::int32_t>(k));
                phrase = race_phrase::StandAloneRunnerFromFront;
            } else if (k > 0) {
                setCommentaryOrdinal(w_, static_cast<std::int32_t>(n - k - 1));
                phrase = race_phrase::StandAloneRunnerFromBack;
            }
            setCommentarySubject(w_, static_cast<std::int32_t>(c));
            if (!say(0, phrase)) return false;
            rollSubject_ = kNoCommentaryRunner;
            setFlag(CommentaryFlag::IntroductionsDone);
            return true;
        }
    }
}

// The introductions of a programme race, one step a line: each step that has nothing to say
// is passed over (its flag set, nothing said) and one that the window cannot take yet is tried
// again.
bool RaceCommentary::introduceProgramme(std::uint32_t step) {
    RunnerTable* t = runners();
    // Without a table each call passes one step, until the last sets IntroductionsDone.
    if (t == nullptr) return passIntroduction(step);
    const std::uint32_t f = commentaryFocus();
    switch (step) {
        case kIntroduceFocusPosition: return introduceFocusPosition(step, f);
        case kIntroduceFocusLatestRace: return introduceFocusLatestRace(step, *t, f);
        case kIntroduceFocusTitle: return introduceFocusTitle(step, *t, f);
        case kIntroduceSecondFocus: return introduceSecondFocus(step, *t, f);
        case kIntroduceJockeyNews: return introduceJockeyNews(step, *t);
        case kIntroduceJockeysRunner:
        case kIntroduceMilestoneRunner: return introduceRollSubjectPopularity(step);
        case kIntroducePlayersMilestone: return introducePlayersMilestone(step, *t);
        default: return passIntroduction(step);
    }
}

// False lets the chain in running() go on, so a step with nothing to say does not cost the call.
bool RaceCommentary::passIntroduction(std::uint32_t step) {
    setFlag(CommentaryFlag::Introductions + step);
    return false;
}

bool RaceCommentary::sayIntroduction(std::uint32_t step, CommentaryPhrase phrase) {
    if (!say(0, phrase)) return false;
    setFlag(CommentaryFlag::Introductions + step);
    return true;
}

// Where the focus runs now: in front, last, near the front, near the back or midfield.
bool RaceCommentary::introduceFocusPosition(std::uint32_t step, std::uint32_t f) {
    const std::uint32_t n = count();
    // Held to 15, the last entry, because the focus can be "no runner".
    const std::uint32_t k = r_.rank[std::min(f, 15u)];
    setCommentarySubject(w_, static_cast<std::int32_t>(f));
    setCommentaryOrdinal(w_, static_cast<std::int32_t>(k));
    CommentaryPhrase phrase = race_phrase::IntroFocusMidfield;
    // Tested from the top: in a field of 16, ranks 1 to 4 are near the front, 5 to 10 midfield and
    // 11 to 14 near the back. In a small field the front wins: of 8 runners, rank 4 still counts
    // as near it.
    if (k == 0) {
        phrase = race_phrase::IntroFocusLeads;
    } else if (k + 1 == n) {
        phrase = race_phrase::IntroFocusLast;
    } else if (k <= 4) {
        phrase = race_phrase::IntroFocusNearFront;
    } else if (k + 5 >= n) {
        // Counted from the back here: rank 13 of 16 gives 2, which prints as 3.
        setCommentaryOrdinal(w_, static_cast<std::int32_t>(n - k - 1));
        phrase = race_phrase::IntroFocusNearBack;
    }
    return sayIntroduction(step, phrase);
}

// The focus's latest race: back from a rest, won, placed (better or worse than its popularity)
// or beaten.
bool RaceCommentary::introduceFocusLatestRace(std::uint32_t step, RunnerTable& t, std::uint32_t f) {
    const RaceId latest = t.runnerLatestRaceId(f);
    // Without an earlier race there is nothing to compare, and the step passes.
    if (!isValidRaceId(latest)) return passIntroduction(step);
    setCommentarySubject(w_, static_cast<std::int32_t>(f));
    setCommentaryRaceId(w_, latest);
    if (t.runnerIsBackFromRest(f) != 0) return sayIntroduction(step, race_phrase::IntroFocusBackFromRest);
    const std::uint32_t place = t.runnerLatestPlace(f);
    const std::uint32_t popularity = t.runnerLatestPopularity(f);
    setCommentaryOrdinal(w_, static_cast<std::int32_t>(place));
    // Popularity gets its 1 added here because the window prints the value as it is, while it adds
    // 1 to an ordinal such as the place above.
    setCommentaryValue(w_, static_cast<std::int32_t>(popularity + 1));
    if (place == 0) return sayIntroduction(step, race_phrase::IntroFocusWonLast);
    // Places count from 0, so this is fifth or worse; second to fourth go on to the comparison
    // with the popularity.
    if (place >= 4) return sayIntroduction(step, race_phrase::IntroFocusBeatenLast);
    return sayIntroduction(step,
                           popularity < place ? race_phrase::IntroFocusBeatItsOdds : race_phrase::IntroFocusPlacedLast);
}

// The series title the focus holds, or, abroad, that the race is a grade 1.
bool RaceCommentary::introduceFocusTitle(std::uint32_t step, RunnerTable& t, std::uint32_t f) {
    char name[kSeriesTitleNameSize] = {};
    setCommentarySubject(w_, static_cast<std::int32_t>(f));
    if (t.runnerSeriesTitleName(f, name) != 0) {
        // The line names the title where it holds %s; the expanded line carries a
        // runner's name, so it is never used as a format itself.
        std::string text = expandCommentaryText(w_, race_phrase::IntroFocusTitle);
        const std::size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, name);
        if (commentarySayText(w_, 0, text.c_str(), 0, 0) == 0) return false;
        // This line goes round say(), so the record of what was said last is kept by hand.
        lastPhrase_ = race_phrase::IntroFocusTitle;
        lastMessage_ = kNoMessage;
        setFlag(CommentaryFlag::Introductions + step);
        return true;
    }
    if (overseas() && commentaryRace() != nullptr && commentaryRace()->currentRaceIsG1() != 0) {
        return sayIntroduction(step, race_phrase::IntroOverseasGradeOne);
    }
    return passIntroduction(step);
}

// The second favourite's latest race (at home only), set against the focus's when they met
// there.
bool RaceCommentary::introduceSecondFocus(std::uint32_t step, RunnerTable& t, std::uint32_t f) {
    const std::uint32_t s = commentarySecondFocus();
    if (s >= kMaxRunners || !isValidRaceId(t.runnerLatestRaceId(s))) return passIntroduction(step);
    const RaceId latest = t.runnerLatestRaceId(s);
    setCommentarySubject(w_, static_cast<std::int32_t>(s));
    setCommentaryRaceId(w_, latest);
    if (t.runnerIsBackFromRest(s) != 0) {
        // When both favourites return from a rest, one line covers them together.
        return sayIntroduction(step, t.runnerIsBackFromRest(f) != 0 ? race_phrase::IntroBothBackFromRest
                                                                    : race_phrase::IntroSecondBackFromRest);
    }
    const std::uint32_t place = t.runnerLatestPlace(s);
    const std::uint32_t popularity = t.runnerLatestPopularity(s);
    setCommentaryOrdinal(w_, static_cast<std::int32_t>(place));
    setCommentaryValue(w_, static_cast<std::int32_t>(popularity + 1));
    // The same latest race means the two met there, so the line can set one against the other
    // instead of telling the race alone.
    if (t.runnerLatestRaceId(f) == latest) {
        if (place == 0) return sayIntroduction(step, race_phrase::IntroSecondMetFocusWon);
        return sayIntroduction(step, place < t.runnerLatestPlace(f) ? race_phrase::IntroSecondMetFocusAhead
                                                                    : race_phrase::IntroSecondMetFocusBehind);
    }
    if (place == 0) return sayIntroduction(step, race_phrase::IntroSecondWonLast);
    if (place >= 4) return sayIntroduction(step, race_phrase::IntroSecondBeatenLast);
    return sayIntroduction(
        step, popularity < place ? race_phrase::IntroSecondBeatItsOdds : race_phrase::IntroSecondPlacedLast);
}

// A rider who could win for the first time, win his first grade 1 or reach a round hundred of
// wins; his runner is the subject of the next step.
bool RaceCommentary::introduceJockeyNews(std::uint32_t step, RunnerTable& t) {
    rollSubject_ = kNoCommentaryRunner;
    std::uint32_t c = t.maidenJockeyRunner();
    CommentaryPhrase phrase = race_phrase::IntroMaidenJockey;
    if (c >= kMaxRunners) {
        c = t.firstG1JockeyRunner();
        phrase = race_phrase::IntroFirstGradeOneJockey;
    }
    if (c >= kMaxRunners) {
        std::uint32_t wins = 0;
        c = t.jockeyMilestoneRunner(&wins);
        setCommentaryValue(w_, static_cast<std::int32_t>(wins));
        phrase = race_phrase::IntroJockeyMilestone;
    }
    if (c >= kMaxRunners) return passIntroduction(step);
    setCommentarySubject(w_, static_cast<std::int32_t>(c));
    if (!sayIntroduction(step, phrase)) return false;
    // Kept only after the line is out, since the next step speaks of the runner as already named.
    rollSubject_ = c;
    return true;
}

// How the public rates the runner the step before named.
bool RaceCommentary::introduceRollSubjectPopularity(std::uint32_t step) {
    const std::uint32_t c = rollSubject_;
    if (c >= kMaxRunners) return passIntroduction(step);
    setCommentarySubject(w_, static_cast<std::int32_t>(c));
    const std::uint32_t popularity = runnerPopularity(c);
    // The rating's run: the favourite, the fancied (second to fifth), the others.
    const CommentaryPhrase rating = step == kIntroduceJockeysRunner ? race_phrase::IntroJockeysRunnerRating
                                                                    : race_phrase::IntroMilestoneRunnerRating;
    // Abroad and at local tracks the first line of the run is used whatever the popularity.
    if (popularity == 0 || overseas() || localTrack()) return sayIntroduction(step, rating);
    // Popularity 3, the fourth favourite, takes the second line of the run and popularity 7 the
    // third.
    return sayIntroduction(step, popularity <= 4 ? rating + 1 : rating + 2);
}

// What a win of the player's most favoured runner would mean: his first grade 1, at home or
// abroad, a set of grade 1s completed, his first win of this race or a round number of wins;
// that runner is the subject of the next step.
bool RaceCommentary::introducePlayersMilestone(std::uint32_t step, RunnerTable& t) {
    rollSubject_ = kNoCommentaryRunner;
    const std::uint32_t p = t.playersFavouriteRunner();
    if (p >= kMaxRunners) return passIntroduction(step);
    setCommentarySubject(w_, static_cast<std::int32_t>(p));
    // Stays 0 unless one of the two number milestones fills it in; the other lines are said with
    // that 0.
    std::uint32_t value = 0;
    CommentaryPhrase phrase = kNoPhrase;
    if (t.raceIsPlayersFirstG1() != 0) {
        phrase = race_phrase::IntroPlayersFirstGradeOne;
    } else if (t.raceIsPlayersFirstOverseasG1() != 0) {
        phrase = race_phrase::IntroPlayersFirstOverseasGradeOne;
    } else if (t.raceCompletesPlayersG1Set() != 0) {
        phrase = race_phrase::IntroPlayersGradeOneSet;
    } else if (t.raceCompletesOverseasG1Set() != 0) {
        phrase = race_phrase::IntroOverseasGradeOneSet;
    } else if (t.raceCompletesCentralG1Set() != 0) {
        phrase = race_phrase::IntroCentralGradeOneSet;
    } else if (t.raceIsPlayersFirstWinHere() != 0) {
        phrase = race_phrase::IntroPlayersFirstWinHere;
    } else if (t.playersG1Milestone(&value) != 0) {
        phrase = race_phrase::IntroPlayersGradeOneMilestone;
    } else if (t.playersWinMilestone(&value) != 0) {
        phrase = race_phrase::IntroPlayersWinMilestone;
    }
    if (phrase == kNoPhrase) return passIntroduction(step);
    setCommentaryValue(w_, static_cast<std::int32_t>(value));
    if (!sayIntroduction(step, phrase)) return false;
    rollSubject_ = p;
    return true;
}

// Two lines on the start, one a call: the first prefers a good starter, then a bad one, then a
// level start, and the second follows up what the first found.
bool RaceCommentary::theBreak() {
    if (flag(CommentaryFlag::BreakSecond) || !isCommentaryIdle(w_)) return false;
    std::uint32_t good[16], bad[16];
    std::uint32_t g = 0, b = 0;
    for (std::uint32_t i = 0; i < count(); ++i) {
        if (hadGoodStart(i) != 0) good[g++] = i;
        if (raceHorseFlag(i) != 0) bad[b++] = i;
    }
    const auto draw = [](const std::uint32_t* list, std::uint32_t n) {
        return list[randomBelow(static_cast<std::int32_t>(n))];
    };
    // Ends only if the list holds a runner not yet mentioned. It is used on lists of two or more,
    // and the first line on the start has marked at most one.
    const auto drawUnmentioned = [this, &draw](const std::uint32_t* list, std::uint32_t n) {
        std::uint32_t c = draw(list, n);
        while (isRunnerMentioned(c)) c = draw(list, n);
        return c;
    };
    std::uint32_t subject = kNoCommentaryRunner;
    CommentaryPhrase phrase = kNoPhrase;
    if (!flag(CommentaryFlag::BreakFirst)) {
        // The marks are started afresh here, so the second line knows whom the first one named.
        clearMentionedRunners();
        if (g > 0) {
            subject = draw(good, g);
            phrase = race_phrase::GoodStarts + randomBelow(3);
        } else if (b > 0) {
            subject = draw(bad, b);
            phrase = race_phrase::BadStarts + randomBelow(3);
        } else {
            phrase = race_phrase::LevelStarts + randomBelow(3);
        }
    } else if (g >= 2) {
        subject = drawUnmentioned(good, g);
        phrase = race_phrase::AnotherGoodStart;
    } else if (g == 1) {
        phrase = race_phrase::GoodStarterAway;
        // With no bad starter the line goes on about the single good one: no subject is drawn, and
        // the window still holds the runner of the first line.
        if (b > 0) {
            subject = draw(bad, b);
            phrase = race_phrase::BadStarts;
        }
    } else if (b == 1) {
        // The only bad starter was named by the first line and is still the window's subject.
        phrase = race_phrase::BadStarterBehind;
    } else if (b >= 2) {
        subject = drawUnmentioned(bad, b);
        phrase = race_phrase::AnotherBadStart;
    } else {
        phrase = race_phrase::PositionsContested;
    }
    if (subject < kMaxRunners) setCommentarySubject(w_, static_cast<std::int32_t>(subject));
    if (!say(0, phrase)) return false;
    setRunnerMentioned(subject);
    // The first accepted line sets BreakFirst and the next BreakSecond, which closes the subject.
    setFlag(flag(CommentaryFlag::BreakFirst) ? CommentaryFlag::BreakSecond : CommentaryFlag::BreakFirst);
    return true;
}

// Explains who leads early on, judged by the leader's start, its usual style and the state it runs
// in.
bool RaceCommentary::earlyLeader() {
    if (flag(CommentaryFlag::EarlyLeader) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t l = leader(), s = second();
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(l));
    setCommentaryRunnerB(w_, static_cast<std::int32_t>(s));
    bool anyGood = false;
    for (std::uint32_t i = 0; i < count(); ++i) anyGood = anyGood || hadGoodStart(i) != 0;
    // 26 units are one length, so this phrase is for two runners less than a length apart.
    const CommentaryPhrase close =
        r_.runnerPos[l] - r_.runnerPos[s] < 26 ? race_phrase::LeadersSideBySide : race_phrase::LeaderAndSecond;
    CommentaryPhrase phrase = kNoPhrase;
    if (hadGoodStart(l) == 0) {
        // The leader did not start well: if another did, it has been pushed up past it; if none
        // did, only the distance to the second is told.
        phrase = anyGood ? race_phrase::PushedToTheLead : close;
    } else if (runnerStyle(l) == 0) {
        phrase = race_phrase::ExpectedFrontRunner;
    } else if (stateOf(l) == kStateEase) {
        phrase = race_phrase::EasyLead;
    } else {
        phrase = stateOf(l) == kStateHold ? race_phrase::TakesTheLead : close;
    }
    if (!say(0, phrase)) return false;
    setFlag(CommentaryFlag::EarlyLeader);
    return true;
}

// Says why the last runner is there: a bad start, or a style of coming from behind.
bool RaceCommentary::lastRunner() {
    if (flag(CommentaryFlag::LastRunner) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t c = last();
    setCommentarySubject(w_, static_cast<std::int32_t>(c));
    CommentaryPhrase phrase = kNoPhrase;
    if (raceHorseFlag(c) != 0) {
        phrase = race_phrase::LastAfterBadStart + randomBelow(2);
    } else if (runnerStyle(c) == 3) {
        phrase = race_phrase::LastByChoice + randomBelow(2);
    } else {
        // Nothing to explain, but the flag is still needed: settling waits for it, and the roll
        // call waits for settling.
        setFlag(CommentaryFlag::LastRunner);
        return false;
    }
    if (!say(0, phrase)) return false;
    setFlag(CommentaryFlag::LastRunner);
    return true;
}

bool RaceCommentary::settling() {
    if (!flag(CommentaryFlag::LastRunner) || flag(CommentaryFlag::SettledLeader) || !isCommentaryIdle(w_)) return false;
    if (!flag(CommentaryFlag::OrderSettles)) {
        // Clears the box and lets 15 ticks pass, setting the roll call apart from the lines on the
        // start.
        if (!say(0, currentRaceDistance() < 2000 ? race_phrase::OrderSettles : race_phrase::LongRaceSettles, 1, 15)) {
            return false;
        }
        setFlag(CommentaryFlag::OrderSettles);
        return true;
    }
    // The roll call's starting point: the order is copied, the marks go and the index returns to
    // the front. A refusal below repeats this with the order of that moment.
    snapshotRunnerOrder();
    clearMentionedRunners();
    rollIndex_ = 0;
    const std::uint32_t l = snapshot_[0];
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(l));
    CommentaryPhrase phrase = race_phrase::SettledLeader + randomBelow(2);
    RunnerTable* t = runners();
    // The focus in front gets a line of its own, unless the class of its latest run is 4, which
    // keeps the general phrase.
    if (isCommentaryFocus(l) && t != nullptr && t->runnerLatestRunClass(l) != 4) {
        phrase = t->runnerLatestRunClass(l) == 0 ? race_phrase::FocusTakesCommand : race_phrase::FocusLeadsThePace;
    }
    if (!say(0, phrase)) return false;
    setFlag(CommentaryFlag::SettledLeader);
    // The camera is locked on the leader, and the leader becomes the runner from whom the next
    // one's distance is told.
    r_.focusRunner = l;
    r_.focusLocked = 1;
    rollSubject_ = lastLeader_ = l;
    setRunnerMentioned(l);
    r_.pointedRunner = l;
    return true;
}

// Names the field from front to back, at most one line a call. It walks the copied order but
// checks each runner against the live one; a runner who has moved breaks the chain, and the next
// is then introduced without a distance. When the index passes the field, a line on the going
// closes the round.
bool RaceCommentary::rollCall() {
    using enum CommentaryFlag;
    if (flag(RollCallDone) || !(flag(SettledLeader) || flag(MidRaceLead)) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t n = count();
    if (rollIndex_ >= n) {
        r_.cameraMode = 1;
        r_.focusLocked = 0;
        rollSubject_ = kNoCommentaryRunner;
        // Stops stateLine from speaking of the last runner named after the round has ended.
        setFlag(SubjectStateTold);
        CommentaryPhrase phrase = race_phrase::GoingOnDirt;
        // Distance comes before going, and going before surface: a race under 2000 metres never
        // mentions the ground, and a going of 2 or more outranks turf or dirt.
        if (currentRaceDistance() < 2000) {
            phrase = race_phrase::GoingShortRace;
        } else if (currentRaceGoing() >= 2) {
            phrase = race_phrase::GoingHeavy;
        } else if (currentRaceSurface() == 0) {
            phrase = race_phrase::GoingOnTurf;
        }
        if (!say(0, phrase)) return false;
        setFlag(RollCallDone);
        clearFlag(MidRaceClosed);
        // On later rounds this starts the mid-race cycle again. On the first the spread of the
        // field has not been told yet; that line comes next and opens the cycle itself.
        if (flag(FieldSpread)) clearFlag(PositionsCheck);
        return true;
    }
    const std::uint32_t c = snapshot_[rollIndex_];
    // The place the runner holds now, which can differ from its index in the copied order.
    const std::uint32_t k = r_.rank[c];
    // Run only after the line is accepted: the runner becomes the one to measure from, and its
    // state may be commented on again.
    const auto named = [this, c] {
        rollSubject_ = c;
        clearFlag(SubjectStateTold);
        setRunnerMentioned(c);
        r_.pointedRunner = c;
        return true;
    };
    // The focus and the last runner get their own lines before any distance is thought of,
    // provided the camera can show them.
    if (!isRunnerMentioned(c) && readyToMention(c)) {
        CommentaryPhrase phrase = kNoPhrase;
        if (isCommentaryFocus(c)) {
            clearFlag(SideBySideSaid);
            clearFlag(CloseBehindSaid);
            // In a field of 12, ranks 0 to 5 are the front half, 6 to 10 the back half and 11 is
            // last.
            phrase = k + 1 == n  ? race_phrase::FocusLast
                     : k < n / 2 ? race_phrase::FocusFrontHalf
                                 : race_phrase::FocusBackHalf;
        } else if (k + 1 == n) {
            phrase = race_phrase::LastOfTheField + randomBelow(2);
        }
        if (phrase != kNoPhrase) {
            setCommentarySubject(w_, static_cast<std::int32_t>(c));
            if (!say(0, phrase)) return false;
            return named();
        }
    }
    const std::uint32_t p = rollSubject_;
    if (p >= kMaxRunners) {
        // Named already, by its own line or as one of a group: step past it and take the order
        // afresh.
        if (isRunnerMentioned(c)) {
            ++rollIndex_;
            snapshotRunnerOrder();
            return false;
        }
        if (!readyToMention(c)) return false;
        clearFlag(SideBySideSaid);
        clearFlag(CloseBehindSaid);
        setCommentarySubject(w_, static_cast<std::int32_t>(c));
        // One of three phrases, drawn again while it is the one used last. At most one flag is set
        // at a time, so the search always ends.
        std::uint32_t d = static_cast<std::uint32_t>(randomBelow(3));
        while (flag(NextInLineSaid + d)) d = static_cast<std::uint32_t>(randomBelow(3));
        if (!say(0, race_phrase::NextInLine + d)) return false;
        // Moves the single flag to the phrase just used and frees the other two.
        for (std::uint32_t v = 0; v < 3; ++v) v == d ? setFlag(NextInLineSaid + v) : clearFlag(NextInLineSaid + v);
        return named();
    }
    // The index still stands on the runner named last. Before moving on, anyone now in front of it
    // who has not been named is caught up with.
    if (c == p) {
        std::uint32_t ahead[16];
        std::uint32_t m = 0;
        for (std::uint32_t q = 0; q < k && q < n; ++q) {
            if (!isRunnerMentioned(r_.order[q])) ahead[m++] = r_.order[q];
        }
        if (m > 0) {
            setCommentaryRunnerA(w_, static_cast<std::int32_t>(ahead[0]));
            // Two runners at most are handed to the window, even if more have come past.
            setCommentaryRunnerB(w_, static_cast<std::int32_t>(m > 1 ? ahead[1] : kNoCommentaryRunner));
            clearFlag(SideBySideSaid);
            clearFlag(CloseBehindSaid);
            if (!say(0, m == 1   ? race_phrase::UnnamedAheadOne
                        : m == 2 ? race_phrase::UnnamedAheadTwo
                                 : race_phrase::UnnamedAheadMore)) {
                return false;
            }
            // All of them count as named, including those the line only covered as a group, so the
            // roll call does not return to them.
            for (std::uint32_t q = 0; q < m; ++q) setRunnerMentioned(ahead[q]);
            // Goes to the place where the named runner stands now, so that the next call finds it
            // again in the fresh copy and moves on from there.
            rollIndex_ = k;
            snapshotRunnerOrder();
            return true;
        }
        // The named runner has moved since the copy was made, so it no longer serves to measure
        // the next one's distance.
        if (rollIndex_ != k) rollSubject_ = kNoCommentaryRunner;
        ++rollIndex_;
        snapshotRunnerOrder();
        return false;
    }
    // The distance would not fit: the runner has been named, is not at its expected place, or no
    // longer follows the one before. Forgetting that one makes the next call introduce a runner on
    // its own.
    if (isRunnerMentioned(c) || k != rollIndex_ || !(r_.rank[p] < k)) {
        rollSubject_ = kNoCommentaryRunner;
        return false;
    }
    if (!readyToMention(c)) return false;
    // The distance back from the runner named before, at 26 units a length; the line below it
    // gives the distance sideways in tens of lane units.
    const std::int32_t g = r_.runnerPos[p] - r_.runnerPos[c];
    const std::int32_t d = std::abs(r_.lane[c] / 10 - r_.lane[p] / 10);
    // The line, and the flag it sets so that the next runner the same way back is said otherwise
    // (the third side-by-side phrase and the second two-lengths-back one set none).
    CommentaryPhrase phrase = kNoPhrase;
    std::optional<CommentaryFlag> sets;
    // Under 8 units and fewer than 3 lanes apart is level. The bands after it end at one, two and
    // four lengths: 20 units is close behind, 60 between two and four lengths.
    if (g < 8 && d < 3) {
        clearFlag(CloseBehindSaid);
        if (!flag(SideBySideSaid)) {
            // The rank picks the variant, so neighbouring runners get different words without a
            // draw.
            phrase = race_phrase::SideBySide + k % 3;
            if (k % 3 < 2) sets = SideBySideSaid;
        } else {
            phrase = race_phrase::AlsoSideBySide + k % 2;
        }
    } else if (g < 26) {
        clearFlag(SideBySideSaid);
        if (d < 2 && !flag(CloseBehindSaid)) {
            phrase = race_phrase::CloseBehind + k % 2;
            sets = CloseBehindSaid;
        } else if (d < 2) {
            phrase = race_phrase::FollowsClose + k % 2;
        } else {
            // A larger lane number is further out.
            phrase = (r_.lane[c] > r_.lane[p] ? race_phrase::CloseOutside : race_phrase::CloseInside) + k % 2;
        }
    } else if (g < 52) {
        // A gap of a length or more ends a run of close runners, so the phrases for those start
        // again at their first form. The flags for two lengths and far behind stay until the
        // mid-race cycle clears them.
        clearFlag(SideBySideSaid);
        clearFlag(CloseBehindSaid);
        phrase = race_phrase::LengthBehind + k % 3;
    } else if (g < 104) {
        clearFlag(SideBySideSaid);
        clearFlag(CloseBehindSaid);
        if (!flag(TwoLengthsBackSaid)) {
            phrase = race_phrase::TwoLengthsBehind + k % 2;
            sets = TwoLengthsBackSaid;
        } else {
            phrase = race_phrase::WellBehind + k % 2;
        }
    } else {
        clearFlag(SideBySideSaid);
        clearFlag(CloseBehindSaid);
        if (!flag(FarBehindSaid)) {
            phrase = race_phrase::FarBehind;
            sets = FarBehindSaid;
        } else {
            phrase = race_phrase::AloneFarBehind;
        }
    }
    setCommentarySubject(w_, static_cast<std::int32_t>(c));
    if (!say(0, phrase)) return false;
    // The flag waits until the line is out, so after a refusal the same choice is made again.
    if (sets) setFlag(*sets);
    return named();
}

// Adds a word on the runner named last if it is pulling or dropping back. While neither is so no
// flag is set, so the state is looked at again until another runner is named.
bool RaceCommentary::stateLine() {
    if (flag(CommentaryFlag::RollCallDone) || flag(CommentaryFlag::SubjectStateTold) || rollSubject_ >= kMaxRunners ||
        !isCommentaryIdle(w_)) {
        return false;
    }
    const std::int32_t s = stateOf(rollSubject_);
    if (s != kStatePulling && s != kStateDroppingBack) return false;
    setCommentarySubject(w_, static_cast<std::int32_t>(rollSubject_));
    if (!say(0, s == kStatePulling ? race_phrase::StillPulling : race_phrase::DroppingBack)) return false;
    setFlag(CommentaryFlag::SubjectStateTold);
    return true;
}

bool RaceCommentary::fieldSpread() {
    if (!flag(CommentaryFlag::RollCallDone) || flag(CommentaryFlag::FieldSpread) || !isCommentaryIdle(w_)) return false;
    const std::int32_t n = static_cast<std::int32_t>(count());
    // In a field of 16 the expected spread is 9 lengths with a tolerance of 2: a spread of 12 is
    // strung out, 7 to 11 ordinary and 6 bunched.
    const std::int32_t h = n / 2 + 1;
    const std::int32_t s = lengthsRounded(r_.runnerPos[leader()] - r_.runnerPos[last()]) + 1;
    const std::int32_t t = n / 10 + 1;
    CommentaryPhrase phrase = race_phrase::FieldSpread;
    if (h < s && t < s - h) {
        phrase = race_phrase::FieldStrungOut;
    } else if (s < h && t < h - s) {
        phrase = race_phrase::FieldBunched;
    }
    setCommentaryLengths(w_, s, 0);
    if (!say(0, phrase)) return false;
    setFlag(CommentaryFlag::FieldSpread);
    return true;
}

// Starts each further round: the call to check the positions, the leader, whether it is pulling
// and how far it leads, then the roll call once more. Each part sets its own flag and clears the
// next one's, so the round moves on a part at a time and can be repeated until the race's later
// lines close it.
bool RaceCommentary::midRaceCycle() {
    using enum CommentaryFlag;
    if (!flag(FieldSpread) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t l = leader();
    if (!flag(PositionsCheck)) {
        if (!flag(MidRaceClosed)) {
            if (!say(0, race_phrase::PositionsCheck, 1, 15)) return false;
            setFlag(PositionsCheck);
            clearFlag(MidRaceLeader);
            return true;
        }
        // The cycle was closed by another line, so the opening call is skipped and the leader is
        // told at once.
        setFlag(PositionsCheck);
        clearFlag(MidRaceLeader);
    }
    if (!flag(MidRaceLeader)) {
        snapshotRunnerOrder();
        clearMentionedRunners();
        rollIndex_ = 0;
        const std::uint32_t first = snapshot_[0];
        setCommentaryRunnerA(w_, static_cast<std::int32_t>(first));
        setCommentarySubject(w_, static_cast<std::int32_t>(first));
        // Compared with the leader of the last round, which is replaced only after this line is
        // out.
        const bool same = first == lastLeader_;
        const bool focus = isCommentaryFocus(first);
        if (!say(0, same ? (focus ? race_phrase::LeaderUnchangedFocus : race_phrase::LeaderUnchanged)
                         : (focus ? race_phrase::LeaderChangedFocus : race_phrase::LeaderChanged))) {
            return false;
        }
        setFlag(MidRaceLeader);
        clearFlag(MidRaceLeaderPulling);
        r_.focusRunner = first;
        r_.focusLocked = 1;
        rollSubject_ = lastLeader_ = first;
        setRunnerMentioned(first);
        r_.pointedRunner = first;
        return true;
    }
    if (!flag(MidRaceLeaderPulling)) {
        // Only if the leader just named is still in front; after a change the remark would fall on
        // the wrong runner.
        if (l == lastLeader_ && stateOf(l) == kStatePulling) {
            setCommentarySubject(w_, static_cast<std::int32_t>(l));
            if (!say(0, race_phrase::LeaderPulling)) return false;
            setFlag(MidRaceLeaderPulling);
            clearFlag(MidRaceLead);
            return true;
        }
        // Nothing to say here: the next part is tried in the same call.
        setFlag(MidRaceLeaderPulling);
        clearFlag(MidRaceLead);
    }
    if (!flag(MidRaceLead)) {
        CommentaryPhrase phrase = kNoPhrase;
        const std::int32_t g = r_.runnerPos[l] - r_.runnerPos[second()];
        if (l == lastLeader_ && g >= 26) {
            // At 26 units a length, 60 is a lead of two lengths and 130 or more is far ahead;
            // under one length nothing is said.
            phrase = g >= 130   ? race_phrase::LeadFarAhead
                     : g >= 104 ? race_phrase::LeadOfFourLengths
                     : g >= 78  ? race_phrase::LeadOfThreeLengths
                     : g >= 52  ? race_phrase::LeadOfTwoLengths
                                : race_phrase::LeadOfOneLength;
        }
        bool said = false;
        if (phrase != kNoPhrase) {
            setCommentarySubject(w_, static_cast<std::int32_t>(l));
            setCommentaryRunnerA(w_, static_cast<std::int32_t>(l));
            if (!say(0, phrase)) return false;
            said = true;
        }
        setFlag(MidRaceLead);
        // With RollCallDone cleared the roll call runs again, and its phrases for distances start
        // from their first forms.
        for (CommentaryFlag f : {RollCallDone, TwoLengthsBackSaid, SideBySideSaid, CloseBehindSaid, FarBehindSaid}) {
            clearFlag(f);
        }
        return said;
    }
    return false;
}

bool RaceCommentary::longRace() {
    if (flag(CommentaryFlag::LongRace) || !isCommentaryIdle(w_)) return false;
    closeMidRaceCommentary();
    if (!say(0, race_phrase::LongWayToGo)) return false;
    setFlag(CommentaryFlag::LongRace);
    // MidRaceClosed stays set, so the round starts again with the leader and without its opening
    // call.
    clearFlag(CommentaryFlag::PositionsCheck);
    return true;
}

bool RaceCommentary::sixHundredTwenty() {
    if (flag(CommentaryFlag::SixHundredToGo) || !isCommentaryIdle(w_)) return false;
    closeMidRaceCommentary();
    // Whatever introductions are left are dropped: there is no room for them this late in the
    // race.
    setFlag(CommentaryFlag::IntroductionsDone);
    if (!say(0, race_phrase::SixHundredToGo)) return false;
    setFlag(CommentaryFlag::SixHundredToGo);
    clearFlag(CommentaryFlag::PositionsCheck);
    return true;
}

// Four subjects, one a call: the turn itself, the leader, the runner going fastest and the focus.
bool RaceCommentary::homeTurn() {
    if (!isCommentaryIdle(w_)) return false;
    const bool finalTurn = raceTrackHasFinalTurn() != 0;
    if (!flag(CommentaryFlag::HomeTurn)) {
        closeMidRaceCommentary();
        if (!say(0, finalTurn ? race_phrase::HomeTurnFinal : race_phrase::HomeTurnStraight)) return false;
        setFlag(CommentaryFlag::HomeTurn);
        return true;
    }
    const std::uint32_t l = leader();
    if (!flag(CommentaryFlag::TurnLeader)) {
        setCommentaryRunnerA(w_, static_cast<std::int32_t>(l));
        if (!say(0, finalTurn ? race_phrase::TurnLeaderFinal : race_phrase::TurnLeaderStraight)) return false;
        setFlag(CommentaryFlag::TurnLeader);
        return true;
    }
    // The runner with the largest speed offset, the later one on a tie.
    const auto fastest = [this](bool closeOnly) {
        std::uint32_t best = kNoCommentaryRunner;
        for (std::uint32_t i = 0; i < count(); ++i) {
            // Leaves out runners more than three lengths behind (78 units), whose speed does not
            // make them challengers yet.
            if (closeOnly && gapOf(i) > 78) continue;
            if (best == kNoCommentaryRunner || speedOffsetOf(i) >= speedOffsetOf(best)) best = i;
        }
        return best;
    };
    if (!flag(CommentaryFlag::TurnChallenger)) {
        const std::uint32_t c = fastest(true);
        if (c >= kMaxRunners) {
            setFlag(CommentaryFlag::TurnChallenger);
            return false;
        }
        setCommentarySubject(w_, static_cast<std::int32_t>(c));
        // When the fastest of the close runners is the leader, the line praises the leader instead
        // of naming a rival.
        if (!say(0, c == l ? race_phrase::TurnLeaderGoingWell : race_phrase::TurnChallenger)) return false;
        setFlag(CommentaryFlag::TurnChallenger);
        return true;
    }
    if (!flag(CommentaryFlag::TurnFocus)) {
        // No focus in a stand-alone race, so the last subject is closed unsaid.
        if (standAlone()) {
            setFlag(CommentaryFlag::TurnFocus);
            return false;
        }
        const std::uint32_t f = commentaryFocus();
        setCommentarySubject(w_, static_cast<std::int32_t>(f));
        CommentaryPhrase phrase = race_phrase::TurnFocusChasing;
        if (f == l) {
            phrase = race_phrase::TurnFocusLeads;
        } else if (gapOf(f) > 130) {
            phrase = race_phrase::TurnFocusFarBack;
        } else if (fastest(false) == f) {
            phrase = race_phrase::TurnFocusFastest;
        }
        if (!say(0, phrase)) return false;
        setFlag(CommentaryFlag::TurnFocus);
        return true;
    }
    return false;
}

bool RaceCommentary::intoTheStraight(std::int32_t remaining) {
    using enum CommentaryFlag;
    if (flag(IntoTheStraight) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t straight = raceTrackStraightLength();
    CommentaryPhrase phrase = race_phrase::IntoTheStraight;
    // The line falls where the straight begins: on a track with a final turn, a straight of 350
    // waits until 3200 units remain and one of 250 until 2800. All others start at 4000.
    std::int32_t from = 4000;
    if (raceTrackHasFinalTurn() != 0 && straight < 400) {
        phrase = straight >= 280 ? race_phrase::IntoMidStraight : race_phrase::IntoShortStraight;
        from = straight >= 280 ? 3200 : 2800;
    }
    if (remaining > from) return false;
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(leader()));
    setCommentarySubject(w_, static_cast<std::int32_t>(leader()));
    if (!say(0, phrase)) return false;
    // The lines of the turn are closed with it, so none of them can come after the straight has
    // begun.
    for (CommentaryFlag f : {IntoTheStraight, HomeTurn, TurnLeader, TurnChallenger, TurnFocus}) setFlag(f);
    return true;
}

bool RaceCommentary::focusInStraight() {
    if (!flag(CommentaryFlag::IntoTheStraight) || flag(CommentaryFlag::StraightFocus) || !isCommentaryIdle(w_)) {
        return false;
    }
    const std::uint32_t l = leader();
    // Prepares the first machine: state 8 is its general line, and with the leader already known
    // it does not begin by announcing a new one.
    rollIndex_ = 8;
    lastLeader_ = l;
    clearMentionedRunners();
    setRunnerMentioned(l);
    if (standAlone()) {
        setFlag(CommentaryFlag::StraightFocus);
        return false;
    }
    const std::uint32_t f = commentaryFocus();
    CommentaryPhrase phrase = kNoPhrase;
    if (f == l) {
        phrase = race_phrase::StraightFocusLeads;
    } else if (f < kMaxRunners && r_.rank[f] < count() / 2 && r_.runnerPos[l] - r_.runnerPos[f] < 100) {
        phrase = race_phrase::StraightFocusPoised;
    }
    if (phrase == kNoPhrase) {
        setFlag(CommentaryFlag::StraightFocus);
        return false;
    }
    setCommentarySubject(w_, static_cast<std::int32_t>(f));
    if (!say(0, phrase)) return false;
    setFlag(CommentaryFlag::StraightFocus);
    return true;
}

// The picture the three machines choose their lines from. An offset of 0 makes the second neither
// faster nor slower, so both can be false.
RaceCommentary::StretchView RaceCommentary::stretchView() const {
    const std::uint32_t s = second();
    return {leader(), s, gapOf(s), speedOffsetOf(s) > 0, speedOffsetOf(s) < 0};
}

// One state of a stretch machine: the line (0 none) said of the subject, then the next state.
bool RaceCommentary::stretchStep(CommentaryPhrase phrase, std::uint32_t subject, std::uint32_t next) {
    const std::uint32_t l = leader();
    // A state with nothing to say moves on and marks the leader as mentioned. The false result
    // ends this step, and the next state waits for a later call.
    if (phrase == kNoPhrase) {
        rollIndex_ = next;
        lastLeader_ = l;
        setRunnerMentioned(l);
        return false;
    }
    setCommentarySubject(w_, static_cast<std::int32_t>(subject));
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(l));
    setCommentaryRunnerB(w_, static_cast<std::int32_t>(second()));
    // A refusal leaves the state and the known leader as they were, so the line is chosen again
    // from the positions of a later moment.
    if (!say(0, phrase)) return false;
    rollIndex_ = next;
    lastLeader_ = l;
    return true;
}

// Describes the straight through states 0 to 8, kept in the roll index: a new leader, the lead,
// the second, the focus, a tiring runner and back to state 2. Closing stops it as soon as the
// second machine has begun.
bool RaceCommentary::firstMachine() {
    if (!flag(CommentaryFlag::StraightFocus) || flag(CommentaryFlag::ClosingStretch) || !isCommentaryIdle(w_)) {
        return false;
    }
    // A value left by the roll call may lie above the states and is brought to the general line.
    if (rollIndex_ > 8) rollIndex_ = 8;
    const auto [l, s, g, faster, slower] = stretchView();
    // Neutral values, so that a line does not print a rank or a lead left by an earlier state.
    setCommentaryOrdinal(w_, 16);
    setCommentaryLengths(w_, 0, 0);
    // A change of leader outranks every state and starts the round again from 0.
    if (l != lastLeader_) return stretchStep(race_phrase::StraightNewLeader, l, 0);
    const std::uint32_t f = commentaryFocus();
    switch (rollIndex_) {
        case 0: {
            CommentaryPhrase m = faster ? race_phrase::StraightLeadWideChased : race_phrase::StraightLeadWide;
            // The bands are one length (26), three (78) and, further down, five (130); each has
            // one line for a second who is gaining and one for a second who is not.
            if (g < 26) {
                m = faster ? race_phrase::StraightLeadNarrowChased : race_phrase::StraightLeadNarrow;
            } else if (g < 78) {
                m = faster ? race_phrase::StraightLeadLengthsChased : race_phrase::StraightLeadLengths;
                setCommentaryLengths(w_, lengthsRounded(g), 0);
            }
            return stretchStep(m, l, 1);
        }
        case 1: return stretchStep(race_phrase::StraightBattleOn, l, 2);
        case 2: {
            CommentaryPhrase m = race_phrase::StraightLeaderClear;
            if (g < 26) {
                m = faster ? race_phrase::StraightLeaderJoined : race_phrase::StraightLeaderHolds;
            } else if (g < 78) {
                m = faster ? race_phrase::StraightLeadRangeShrinks : race_phrase::StraightLeadRange;
                // Gives the lead as a span, from the rounded number of lengths to one more.
                setCommentaryLengths(w_, lengthsRounded(g), lengthsRounded(g) + 1);
            } else if (g < 130) {
                m = faster ? race_phrase::StraightLeadBigChased : race_phrase::StraightLeadBig;
            }
            return stretchStep(m, l, 3);
        }
        case 3: return stretchStep(race_phrase::StraightSecond, s, 4);
        case 4: {
            CommentaryPhrase m = kNoPhrase;
            if (g < 26) {
                if (!slower) {
                    // These machines mark leaders only, so a marked second is usually one who led
                    // before and is coming back, and an unmarked one is arriving for the first
                    // time.
                    m = isRunnerMentioned(s) ? race_phrase::StraightSecondClosing : race_phrase::StraightSecondJoins;
                } else if (!isRunnerMentioned(s)) {
                    m = race_phrase::StraightSecondNoKick;
                } else if (staminaOf(s) == 0) {
                    m = race_phrase::StraightSecondTiring;
                }
            } else if (g < 78) {
                m = slower ? race_phrase::StraightSecondLosesGround : race_phrase::StraightSecondChases;
            }
            return stretchStep(m, s, 5);
        }
        case 5: {
            // With three lengths or more to make up, the second is mentioned only half of the
            // time.
            const bool keepsOn = g >= 78 && randomBelow(2) == 1;
            return stretchStep(keepsOn ? race_phrase::StraightSecondKeepsOn : CommentaryPhrase(kNoPhrase), s, 6);
        }
        case 6: {
            CommentaryPhrase m = kNoPhrase;
            if (!standAlone() && f < kMaxRunners) {
                if (f == l) {
                    m = g < 78 ? race_phrase::StraightFocusUnderPressure : race_phrase::StraightFocusHoldsLead;
                } else if (r_.rank[f] >= 2) {
                    setCommentaryOrdinal(w_, r_.rank[f]);
                    const std::int32_t fg = gapOf(f);
                    if (fg < 78) {
                        m = faster ? race_phrase::StraightFocusClosing : race_phrase::StraightFocusPlaced;
                    } else if (fg < 130) {
                        m = faster ? race_phrase::StraightFocusChasing : race_phrase::StraightFocusStruggles;
                    }
                }
            }
            return stretchStep(m, f, 7);
        }
        case 7: {
            // The first in running order whose stamina is used up; if there is none, the state
            // passes unsaid.
            std::uint32_t tired = kNoCommentaryRunner;
            for (std::uint32_t k = 0; k < count() && tired == kNoCommentaryRunner; ++k) {
                if (staminaOf(r_.order[k]) == 0) tired = r_.order[k];
            }
            const bool anyTired = tired != kNoCommentaryRunner;
            return stretchStep(anyTired ? race_phrase::StraightRunnerTires : CommentaryPhrase(kNoPhrase), tired, 8);
        }
        // Goes back to state 2, skipping the opening lines, so the round repeats for as long as
        // the straight lasts.
        default: return stretchStep(race_phrase::StraightStillLeads, l, 2);
    }
}

// Covers the stretch from under 200 metres to the line for the last hundred, with states 9 to 14
// of the same index and the same treatment of a new leader.
bool RaceCommentary::secondMachine() {
    if (flag(CommentaryFlag::HundredToGo) || !isCommentaryIdle(w_)) return false;
    // Set before anything is said, so the first machine cannot take the index back while this one
    // is running.
    setFlag(CommentaryFlag::ClosingStretch);
    // An index left by the first machine is outside this range and starts at 14, the general line,
    // which leads into state 11.
    if (rollIndex_ < 9 || rollIndex_ > 14) rollIndex_ = 14;
    const auto [l, s, g, faster, slower] = stretchView();
    setCommentaryOrdinal(w_, 16);
    setCommentaryLengths(w_, 0, 0);
    if (l != lastLeader_) return stretchStep(race_phrase::ClosingNewLeader, l, 9);
    const std::uint32_t f = commentaryFocus();
    switch (rollIndex_) {
        case 9: {
            CommentaryPhrase m = faster ? race_phrase::ClosingLeadWideChased : race_phrase::ClosingLeadWide;
            if (g < 26) {
                m = faster ? race_phrase::ClosingLeadNarrowChased : race_phrase::ClosingLeadNarrow;
            } else if (g < 78) {
                m = faster ? race_phrase::ClosingLeadLengthsChased : race_phrase::ClosingLeadLengths;
            }
            return stretchStep(m, l, 10);
        }
        case 10: return stretchStep(race_phrase::TwoHundredToGo, l, 11);
        case 11: {
            CommentaryPhrase m = race_phrase::ClosingLeaderClear;
            if (g < 26) {
                m = faster ? race_phrase::ClosingLeaderJoined : race_phrase::ClosingLeaderHolds;
            } else if (g < 78) {
                m = faster ? race_phrase::ClosingLeadByLengthsShrinks : race_phrase::ClosingLeadByLengths;
                setCommentaryLengths(w_, lengthsRounded(g), 0);
            } else if (g < 130) {
                m = faster ? race_phrase::ClosingLeadBigChased : race_phrase::ClosingLeadBig;
            }
            return stretchStep(m, l, 12);
        }
        case 12: {
            CommentaryPhrase m = kNoPhrase;
            // The second is mentioned only within three lengths; further back the state passes in
            // silence.
            if (g < 26) {
                m = slower ? race_phrase::ClosingSecondNoKick : race_phrase::ClosingSecondJoins;
            } else if (g < 78) {
                m = slower ? race_phrase::ClosingSecondFading : race_phrase::ClosingSecondChases;
            }
            return stretchStep(m, s, 13);
        }
        case 13: {
            CommentaryPhrase m = kNoPhrase;
            if (!standAlone() && f < kMaxRunners) {
                if (f == l) {
                    m = g < 78 ? race_phrase::ClosingFocusUnderPressure : race_phrase::ClosingFocusHoldsLead;
                } else if (r_.rank[f] >= 2) {
                    setCommentaryOrdinal(w_, r_.rank[f]);
                    const std::int32_t fg = gapOf(f);
                    // The bounds are just under two and four lengths, tighter than in the first
                    // machine; a focus further back is left out.
                    if (fg <= 51) {
                        m = faster ? race_phrase::ClosingFocusClosing : race_phrase::ClosingFocusPlaced;
                    } else if (fg <= 103) {
                        m = faster ? race_phrase::ClosingFocusChasing : race_phrase::ClosingFocusStruggles;
                    }
                }
            }
            return stretchStep(m, f, 14);
        }
        default: return stretchStep(race_phrase::ClosingNearlyHome, l, 11);
    }
}

// Closes the second machine and opens the third: both look at this flag.
bool RaceCommentary::lastHundredTwenty() {
    if (flag(CommentaryFlag::HundredToGo) || !isCommentaryIdle(w_)) return false;
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(leader()));
    setCommentarySubject(w_, static_cast<std::int32_t>(leader()));
    if (!say(0, race_phrase::HundredToGo)) return false;
    setFlag(CommentaryFlag::HundredToGo);
    return true;
}

bool RaceCommentary::thirdMachine() {
    if (!flag(CommentaryFlag::HundredToGo) || !isCommentaryIdle(w_)) return false;
    // States 15 to 20 belong to this machine; anything left by the one before starts at 20, whose
    // line leads into 17.
    if (rollIndex_ < 15 || rollIndex_ > 20) rollIndex_ = 20;
    const auto [l, s, g, faster, slower] = stretchView();
    setCommentaryOrdinal(w_, 16);
    if (l != lastLeader_) return stretchStep(race_phrase::FinalNewLeader, l, 15);
    const std::uint32_t f = commentaryFocus();
    switch (rollIndex_) {
        case 15: {
            CommentaryPhrase m = faster ? race_phrase::FinalLeadLengthsChased : race_phrase::FinalLeadLengths;
            // With less ground left the bands are narrower: two lengths already count as wide,
            // where the earlier machines need three.
            if (g >= 52) {
                m = faster ? race_phrase::FinalLeadWideChased : race_phrase::FinalLeadWide;
            } else if (g < 26) {
                m = faster ? race_phrase::FinalLeadNarrowChased : race_phrase::FinalLeadNarrow;
            }
            return stretchStep(m, l, 16);
        }
        case 16: return stretchStep(race_phrase::FinalNearlyHome, l, 17);
        case 17: {
            CommentaryPhrase m = kNoPhrase;
            if (g >= 104) {
                m = race_phrase::FinalLeaderClear;
            } else if (g >= 52) {
                m = faster ? race_phrase::FinalLeadBigChased : race_phrase::FinalLeadBig;
            } else if (g >= 26) {
                m = faster ? race_phrase::FinalLeadShrinks : race_phrase::FinalLeadHolds;
            } else if (!slower) {
                m = race_phrase::FinalLeaderAhead;
            }
            return stretchStep(m, l, 18);
        }
        case 18: {
            CommentaryPhrase m = slower ? race_phrase::FinalSecondFades : race_phrase::FinalSecondJoins;
            // A length decides between the pairs: closer than that the second joins or fades,
            // further back it chases or comes too late.
            if (g >= 26) m = slower ? race_phrase::FinalSecondTooLate : race_phrase::FinalSecondChases;
            return stretchStep(m, s, 19);
        }
        case 19: {
            CommentaryPhrase m = kNoPhrase;
            if (!standAlone() && f < kMaxRunners) {
                if (f != l) {
                    const std::int32_t fg = gapOf(f);
                    // Here the focus is judged by its own speed: gaining within three lengths it
                    // is flying, and from three lengths on it is too far back. Closer without
                    // gaining it goes unmentioned.
                    if (fg < 78 && speedOffsetOf(f) > 0) {
                        m = race_phrase::FinalFocusFlying;
                    } else if (fg >= 78) {
                        m = race_phrase::FinalFocusTooFar;
                    }
                } else if (g <= 52) {
                    m = speedOffsetOf(f) > 0 ? race_phrase::FinalFocusStrong : race_phrase::FinalFocusHolds;
                }
            }
            return stretchStep(m, f, 20);
        }
        default: return stretchStep(race_phrase::FinalWhoWins, l, 17);
    }
}

// --- The finish --------------------------------------------------------------------------------

bool RaceCommentary::finishLine() {
    if (flag(CommentaryFlag::FinishLine) || !isCommentaryIdle(w_)) return false;
    const std::uint32_t stored = raceCheckpointCount();
    // Without checkpoints there is no finish to describe, but the flag is set because the result
    // line waits for it.
    if (stored == 0) {
        setFlag(CommentaryFlag::FinishLine);
        return false;
    }
    const RaceCheckpoint& end = raceCheckpoint(stored - 1);
    const std::uint32_t n = count();
    const auto at = [&end](std::uint32_t p) { return end.runnerAtPosition[p]; };
    // A place beyond the field counts as a gap of 1 << 20, so in a field of two there is never a
    // third runner abreast.
    const auto gapAt = [&end, n](std::uint32_t p) { return p < n ? end.gap[end.runnerAtPosition[p]] : 1 << 20; };
    std::uint32_t a = at(0), b = at(1);
    CommentaryPhrase phrase = kNoPhrase;
    // Widest first: when the fourth is within 5 units the third and second are too, and a later
    // test would tell too small a group.
    if (gapAt(3) < 5) {
        phrase = race_phrase::FinishFourAbreast;
    } else if (gapAt(2) < 5) {
        phrase = race_phrase::FinishThreeAbreast;
    } else if (gapAt(1) < 5) {
        phrase = race_phrase::FinishTwoAbreast;
        // The two are named in a random order, so the line does not show which of them is in
        // front.
        if (randomBelow(2) == 1) std::swap(a, b);
    } else {
        // Looks back three checkpoints before the last to see how the race was won; with fewer
        // than four stored it takes the first.
        const RaceCheckpoint& k = raceCheckpoint(stored >= 4 ? stored - 4 : 0);
        const std::uint32_t w = at(0);
        // The winner was already in front or less than 19 units behind, so the line speaks of the
        // margin: 60 units, between two and three lengths, is FinishSafely.
        if (k.positionOfRunner[w] == 0 || k.gap[w] < 19) {
            const std::int32_t g = gapAt(1);
            phrase = g <= 26    ? race_phrase::FinishHoldsOff
                     : g <= 52  ? race_phrase::FinishKeepsOn
                     : g <= 78  ? race_phrase::FinishSafely
                     : g <= 104 ? race_phrase::FinishUnchallenged
                     : g <= 130 ? race_phrase::FinishEasily
                                : race_phrase::FinishDominant;
        } else {
            // The winner came from behind, and its lane then is set against the leader's. With the
            // leader in lane 3, lane 10 is far outside, 7 is outside and 6 simply draws clear.
            const std::int32_t wl = k.lane[w];
            const std::int32_t ll = k.lane[k.runnerAtPosition[0]];
            if (wl == 0) {
                phrase = race_phrase::FinishFromTheRail;
            } else if (wl >= ll + 7) {
                phrase = race_phrase::FinishFromFarOutside;
            } else if (wl >= ll + 4) {
                // An inside run needs room: the leader in lane 4 or further out and the winner at
                // least 4 lanes further in. With the leader in 8, lane 4 counts as inside and 5
                // does not.
                phrase = race_phrase::FinishFromOutside;
            } else if (ll < 4 || wl > ll - 4) {
                phrase = race_phrase::FinishDrawsClear;
            } else {
                phrase = race_phrase::FinishThroughInside;
            }
        }
    }
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(a));
    setCommentaryRunnerB(w_, static_cast<std::int32_t>(b));
    setCommentarySubject(w_, static_cast<std::int32_t>(a));
    if (!say(0, phrase)) return false;
    setFlag(CommentaryFlag::FinishLine);
    return true;
}

// Words the result by the margins of the second, third and fourth, closest case first.
bool RaceCommentary::resultLine() {
    if (!flag(CommentaryFlag::FinishLine) || flag(CommentaryFlag::Result) || !isCommentaryIdle(w_)) return false;
    const LastRaceResult& result = lastRaceResult();
    const std::uint32_t m1 = result.resultMarginAtPlace(1);
    const std::uint32_t m2 = result.resultMarginAtPlace(2);
    const std::uint32_t m3 = result.resultMarginAtPlace(3);
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(result.resultRunnerAtPlace(0)));
    setCommentaryRunnerB(w_, static_cast<std::int32_t>(result.resultRunnerAtPlace(1)));
    CommentaryPhrase phrase = kNoPhrase;
    if (m1 == 0) {
        phrase = race_phrase::ResultPhoto;
    } else if (m1 == 1) {
        phrase = race_phrase::ResultNarrow;
    } else if (m2 <= 1) {
        // A close third is told even when the winner is well clear, as it is tested before the
        // winner's own margin.
        phrase = m3 == 0 ? race_phrase::ResultCloseBunch : race_phrase::ResultCloseBehind;
    } else if (m1 > 10) {
        // No line for a margin this large; the flag lets the winner's story follow.
        setFlag(CommentaryFlag::Result);
        return false;
    } else {
        phrase = m2 <= 4 ? race_phrase::ResultClear : race_phrase::ResultRunaway;
    }
    if (!say(0, phrase)) return false;
    setFlag(CommentaryFlag::Result);
    return true;
}

// Picks the one thing most worth saying about the winner. The tests run from the special to the
// ordinary and the first that holds takes the line: a photo finish, a stand-alone race, the
// foreign and dirt series, races abroad, local tracks, grade 1 races and then the rest. A line may
// need the subject or the value, which are handed over together at the end.
bool RaceCommentary::winnerStory() {
    if (!flag(CommentaryFlag::Result) || flag(CommentaryFlag::WinnerStory) || !isCommentaryIdle(w_)) return false;
    const LastRaceResult& result = lastRaceResult();
    RunnerTable* t = runners();
    const std::uint32_t w = result.resultRunnerAtPlace(0);
    const std::uint32_t h = t != nullptr ? t->runnerHorse(w) : kNoHorse;
    const std::uint32_t j = runnerJockey(w);
    const std::uint32_t f = commentaryFocus();
    const std::uint32_t m1 = result.resultMarginAtPlace(1);
    const RaceId id = currentRaceId();
    RaceKey key = kNoRaceKey;
    if (commentaryRace() != nullptr) commentaryRace()->conditionsRaceKey(&key);
    std::uint32_t subject = kNoCommentaryRunner;
    std::uint32_t value = 0;
    CommentaryPhrase phrase = kNoPhrase;
    bool focusResultDue = false;
    using Bid = std::pair<std::uint32_t (*)(RaceId, std::uint32_t), CommentaryPhrase>;
    // Returns the line of the first test that holds for this race and horse, so within a list a
    // third win must stand before a second.
    const auto bids = [&](std::initializer_list<Bid> list) {
        for (const auto& [test, line] : list) {
            if (test(id, h) != 0) return line;
        }
        return CommentaryPhrase(kNoPhrase);
    };
    if (result.isPhotoFinish()) {
        phrase = race_phrase::WinPhotoFinish;
    } else if (standAlone()) {
        phrase = race_phrase::WinStandAlone;
    } else if ((phrase = bids({{seriesThirdBid2, race_phrase::WinEuropeThirdBid},
                               {seriesSecondBid2, race_phrase::WinEuropeSecondBid},
                               {seriesThirdBid3, race_phrase::WinAmericaThirdBid},
                               {seriesSecondBid3, race_phrase::WinAmericaSecondBid},
                               {seriesThirdBid4, race_phrase::WinDirtThirdBid},
                               {seriesSecondBid4, race_phrase::WinDirtSecondBid}})) != kNoPhrase) {
    } else if (overseas()) {
        subject = f;
        if (w != f) {
            phrase = race_phrase::WinOverseasHomeSide;
        } else {
            // The race is not null here, because overseas() has already looked at it.
            phrase =
                commentaryRace()->currentRaceIsG1() != 0 ? race_phrase::WinOverseasGradeOne : race_phrase::WinOverseas;
        }
    } else if (localTrack()) {
        if (t != nullptr && t->runnerIsMainHorse(w) != 0) {
            phrase = race_phrase::WinLocalFromCentral;
        } else if (t != nullptr && t->runnerIsPublic(w) != 0) {
            phrase = race_phrase::WinLocalHero;
        } else {
            // Neither kind of winner has a story: the step closes in silence, with the same wait
            // as after a line, and leaves no result of the focus due.
            setFlag(CommentaryFlag::WinnerStory);
            setCommentaryHoldOff(w_, 16);
            return false;
        }
    } else if (commentaryRace() != nullptr && commentaryRace()->currentRaceIsG1() != 0) {
        // Oceania has its own test in the table but counts as foreign here.
        const bool foreign = t != nullptr && (t->runnerIsAbroad(w) != 0 || t->runnerIsOceania(w) != 0);
        std::uint32_t wins = 0;
        if (foreign && w == f) {
            phrase = m1 < 11 ? race_phrase::WinForeignFocusNarrow : race_phrase::WinForeignFocus;
        } else if (foreign) {
            phrase = race_phrase::WinForeign;
        } else if (t != nullptr && t->runnerIsPublic(w) != 0) {
            phrase = race_phrase::WinPublicGradeOne;
        } else if ((phrase = bids({{seriesThirdBid0, race_phrase::WinColtsThirdBid},
                                   {seriesSecondBid0, race_phrase::WinColtsSecondBid},
                                   {seriesAfterAllThree1, race_phrase::WinColtsAllThree},
                                   {seriesThirdBid1, race_phrase::WinFilliesThirdBid},
                                   {seriesSecondBid1, race_phrase::WinFilliesSecondBid},
                                   {doubleBid1200, race_phrase::WinSpringAutumnBid},
                                   {doubleBid1263, race_phrase::WinSpringAutumnDouble},
                                   {doubleBid1341, race_phrase::WinGrandPrixDouble}})) != kNoPhrase) {
        } else if ((wins = previousYearWins(key, h, true)) >= 1) {
            // The count was taken in the test above; the strongest claim is tried first, and a
            // single win gives the plain line.
            phrase = wins == 3   ? race_phrase::WinThirdYearRunning
                     : wins == 2 ? race_phrase::WinSecondYearRunning
                                 : race_phrase::WinAgain;
        } else if (previousYearWins(key, h, false) == 1) {
            phrase = race_phrase::WinLastYearToo;
        } else if (t != nullptr && (t->runnerIsMainHorse(w) != 0 || t->runnerIsAbroad(w) != 0) &&
                   horseG1WinCount(h) >= 1) {
            const std::uint32_t g = horseG1WinCount(h);
            // The count is of the wins before this one, so one earlier grade 1 makes this the
            // second, and three make it the fourth.
            value = g + 1;
            phrase = g == 1 ? race_phrase::WinSecondGradeOne : race_phrase::WinGradeOneCount;
        } else if (w == f) {
            // Three steps by the second's margin: under 11 is narrow, 14 and more a runaway, and
            // between them the plain line.
            phrase = m1 >= 14  ? race_phrase::WinFocusRunaway
                     : m1 < 11 ? race_phrase::WinFocusNarrow
                               : race_phrase::WinFocus;
        } else if (isMainJockeyId(j) && hasJockeyTalent4(j) != 0) {
            subject = w;
            phrase = race_phrase::WinJockeyRide;
        } else if (runnerPopularity(w) <= 4) {
            subject = f;
            phrase = m1 < 11 ? race_phrase::WinYoungJockey : race_phrase::WinVeteranJockey;
        } else if (isMainJockeyId(j) && hasJockeyTalent5(j) != 0) {
            subject = w;
            phrase = race_phrase::WinAsOne;
        } else {
            phrase = race_phrase::WinGradeOne;
        }
    } else {
        // The earlier wins in a row, so this one is added: a streak of 2 gives the third straight,
        // with 3 as the value. It is not told of a runner back from a rest.
        const std::uint32_t s = winStreak(h);
        if (s >= 1 && (t == nullptr || t->runnerIsBackFromRest(w) == 0)) {
            value = s + 1;
            phrase = s >= 3   ? race_phrase::WinStreak
                     : s == 2 ? race_phrase::WinThirdStraight
                              : race_phrase::WinSecondStraight;
        } else if (w == f) {
            const bool graded = commentaryRace() != nullptr && commentaryRace()->raceIsG2() != 0;
            phrase = graded ? race_phrase::WinFocusGraded : race_phrase::WinFocusRace;
        } else {
            phrase = runnerPopularity(w) <= 4 ? race_phrase::WinFancied : race_phrase::WinOutsider;
            // Only an ordinary race won by another runner than the focus leads to a line on where
            // the focus finished.
            focusResultDue = true;
        }
    }
    setCommentaryRunnerA(w_, static_cast<std::int32_t>(w));
    setCommentarySubject(w_, static_cast<std::int32_t>(subject));
    setCommentaryValue(w_, static_cast<std::int32_t>(value));
    // Waits 15 ticks and clears the box, so the result stays readable before the story replaces
    // it.
    if (!say(0, phrase, 1, 15)) return false;
    setFlag(CommentaryFlag::WinnerStory);
    if (focusResultDue) {
        setFlag(CommentaryFlag::FocusResultDue);
    } else {
        // This is the last line of the race, so it is held; if the focus is still due, that line
        // follows without the wait and is held instead.
        setCommentaryHoldOff(w_, 16);
    }
    return true;
}

bool RaceCommentary::focusResult() {
    if (!flag(CommentaryFlag::WinnerStory) || flag(CommentaryFlag::FocusResult) || !isCommentaryIdle(w_)) return false;
    // The focus won or had its share in the story already; the step closes without a line.
    if (!flag(CommentaryFlag::FocusResultDue)) {
        setFlag(CommentaryFlag::FocusResult);
        return false;
    }
    const LastRaceResult& result = lastRaceResult();
    const std::uint32_t f = commentaryFocus();
    const std::uint32_t p = result.resultPlaceOfRunner(f);
    const bool sameTime = result.resultTimeAtPlace(0) - result.resultTimeAtPlace(p) < 2;
    // Each run by the focus's place: second, third, fourth or fifth, further back.
    const CommentaryPhrase places = sameTime ? race_phrase::FocusBeatenOnTime : race_phrase::FocusBeaten;
    // Third place (p = 2) takes the second line of the run, p = 3 the third and p = 7 the fourth.
    // The focus is never first here, since its own win leaves nothing due.
    const CommentaryPhrase phrase = places + (p == 1 ? 0 : p == 2 ? 1 : p <= 4 ? 2 : 3);
    setCommentarySubject(w_, static_cast<std::int32_t>(f));
    setCommentaryOrdinal(w_, static_cast<std::int32_t>(p));
    if (!say(0, phrase)) return false;
    setFlag(CommentaryFlag::FocusResult);
    setCommentaryHoldOff(w_, 16);
    return true;
}

// --- The close-up and the ceremonies -------------------------------------------------------------

void RaceCommentary::closeUp(std::int32_t code) {
    const bool first = code == kCallCloseUpFirst;
    const CommentaryFlag said = first ? CommentaryFlag::CloseUpFirst : CommentaryFlag::CloseUpSecond;
    if (flag(said)) return;
    if (say(0, first ? race_phrase::CloseUpWinningRun : race_phrase::CloseUpApplause, 1)) setFlag(said);
}

// Says the first line not yet said and leaves, so each call gives at most one and they come in
// their order. A refused line is met again at the next call.
void RaceCommentary::ceremony(std::int32_t code) {
    const bool legend = code == kCallLegendCeremony;
    const CommentaryFlag first = legend ? CommentaryFlag::LegendLines : CommentaryFlag::MemorialLines;
    const std::uint32_t lines = legend ? 5 : 4;
    for (std::uint32_t k = 0; k < lines; ++k) {
        if (flag(first + k)) continue;
        MessageNumber message = legend ? kLegendCeremonyLines[k] : kMemorialCeremonyLines[k];
        // The fourth memorial line has another form when a clip belongs to the ceremony.
        if (!legend && k == 3 && flag(CommentaryFlag::CeremonyClip)) message = kMemorialClipLine;
        if (sayText(message, 0)) setFlag(first + k);
        return;
    }
}

// --- The parade ----------------------------------------------------------------------------------

void RaceCommentary::parade(std::int32_t code) {
    const bool firstLine = code < kCallParadeSecondLine;
    // The runner's index for the lines of a runner. For the three single calls it has no meaning,
    // and the flag built from it is replaced below before it is read.
    const auto i = static_cast<std::uint32_t>(code - (firstLine ? kCallParadeFirstLine : kCallParadeSecondLine));
    CommentaryFlag said = (firstLine ? CommentaryFlag::ParadeFirstLines : CommentaryFlag::ParadeSecondLines) + i;
    if (code == kCallParadeRace) said = CommentaryFlag::ParadeRace;
    if (code == kCallParadeFeatured) said = CommentaryFlag::ParadeFeatured;
    if (code == kCallParadeClose) said = CommentaryFlag::ParadeClose;
    if (flag(said)) return;
    // 20 for a race outside the table, which then takes the last phrase of the runs added to
    // below.
    const std::uint32_t b = bigRaceIndex(currentRaceId());
    if (code == kCallParadeRace) {
        if (say(0, race_phrase::ParadeRaces + b, 1)) setFlag(said);
        return;
    }
    if (code == kCallParadeFeatured) {
        const std::uint32_t k = commentaryRace() != nullptr && commentaryRace()->raceArea() != 0 ? 1 : 0;
        CommentaryPhrase phrase = race_phrase::ParadeFeatured;
        // That the horse is the player's counts before its record; without either the general line
        // is used.
        if (isFeaturedHorsePlayers(k) != 0) {
            phrase = race_phrase::ParadePlayersFeatured;
        } else if (isValidRaceNameId(featuredHorseMainWin(k))) {
            phrase = race_phrase::ParadeFeaturedWinner;
        }
        if (say(0, phrase, 1)) setFlag(said);
        return;
    }
    if (code == kCallParadeClose) {
        if (say(0, race_phrase::ParadeCloses + b, 1)) setFlag(said);
        return;
    }
    // No such runner: the flag is set as if the line were out, so the parade moves on in a small
    // field.
    if (i >= count()) {
        setFlag(said);
        return;
    }
    RunnerTable* t = runners();
    const std::uint32_t horse = t != nullptr ? t->runnerHorse(i) : kNoHorse;
    // The message texts are filled from these values, so they must be in place before sayText
    // builds the line. Number 1 holds the popularity; number 0 is left to the jockey's wins that
    // paradeFirstLine may set.
    qv::setMessageHorse(horse, 0);
    qv::setMessageJockey(runnerJockey(i), 0);
    qv::setMessageRace(currentRaceId(), 0);
    qv::setMessageNumber(runnerPopularity(i) + 1, 1);
    // The second favourite's story of one race names the favourite too.
    if (firstLine && currentRaceId() == kBigRaceTable[2] && runnerPopularity(i) == 1 && t != nullptr) {
        qv::setMessageHorse(t->runnerHorse(runnerAtPopularity(0)), 1);
    }
    const MessageNumber line = firstLine ? paradeFirstLine(i) : paradeSecondLine(i);
    // Nothing for this runner, so it is closed rather than asked for again.
    if (line == kNoMessage) {
        setFlag(said);
        return;
    }
    // The first line clears the box for a new runner; the second is added below it.
    if (sayText(line, firstLine ? 1 : 0)) setFlag(said);
}

// Chooses by importance: a story for the two favourites of a big race, then runners from abroad
// and from local tracks, then a pattern that changes from runner to runner. In one case it also
// sets message number 0, so it must run just before the text is built.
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
        // Counts the runners of the same kind before this one, so that they take the lines in
        // turn: the third from abroad gets the line at + 2, and the fifth begins again at + 0.
        std::uint32_t n = 0;
        for (std::uint32_t k = 0; k < i; ++k) n += isAbroad ? abroad(k) : local(k);
        // Only two local-track lines exist: a count taken mod 4 would run into the lines of the
        // first runner and of a jockey's milestone.
        return isAbroad ? msg::ParadeAbroadRunnerIntros + n % 4 : msg::ParadeLocalRunnerIntros + n % 2;
    }
    if (i == 0) return msg::ParadeFirstRunnerIntro;
    // Runners 1 to 15 fall into three groups of five with 12 lines each, and the five subjects
    // take turns within a group. Runner 7 is in group 1 and gets the second subject, with 12 added
    // to its line.
    const std::uint32_t g = (i - 1) / 5;
    const std::uint32_t base = 12 * g;
    switch ((i - 1) % 5) {
        case 0: {
            const std::uint32_t j = runnerJockey(i);
            // One short of a round number: with 39 grade 1 wins the next is the fortieth, and 40
            // is what the line prints. The test below does the same for hundreds of wins.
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
            // Popularity counts from 0: the first four favourites, then the fifth and sixth, the
            // seventh to eleventh, and the rest.
            return (p < 4     ? msg::ParadeRunnerWellFancied
                    : p <= 5  ? msg::ParadeRunnerMidFancied
                    : p <= 10 ? msg::ParadeRunnerUnfancied
                              : msg::ParadeRunnerLongShot) +
                   base;
        case 2: return msg::ParadeRunnerJockeyPlain + base;
        case 3: {
            // Without a table the place counts as 16, which leads to the line for a beaten runner.
            const std::uint32_t place = t != nullptr ? t->runnerLatestPlace(i) : 16;
            return (place == 0   ? msg::ParadeRunnerWonLast
                    : place <= 2 ? msg::ParadeRunnerPlacedLast
                                 : msg::ParadeRunnerBeatenLast) +
                   base;
        }
        default: return msg::ParadeRunnerDefault + base;
    }
}

// The two favourites have fixed lines, then a keen runner; the age line comes up in one case out
// of three where the race's age condition allows it.
MessageNumber RaceCommentary::paradeSecondLine(std::uint32_t i) const {
    const std::uint32_t p = runnerPopularity(i);
    if (p == 0) return msg::WarmUpJockeyCalm;
    if (p == 1) return msg::WarmUpKeen;
    if (runnerPaddockMood(i) == kMoodKeen) return msg::WarmUpCoatGood;
    if (raceAgeCondition(currentRaceId()) == 2 && randomBelow(3) == 0)
        return runnerAge(i) == 4 ? msg::WarmUpYoungFour : msg::WarmUpVeteran;
    // The lengths are bytes, two for each full-width character, so 22 stands for eleven such
    // characters in both names together.
    return std::strlen(runnerJockeyName(i)) + std::strlen(runnerName(i)) <= 22 ? msg::WarmUpPairInTune
                                                                               : msg::WarmUpJockeyQuiet;
}

}  // namespace qv
