// The field of the race being run: up to 16 runners, runner i in gate i + 1, each with its
// horse's profile, jockey, bracket and weight, and the figures the set-up derives before the
// race (style, paddock mood, rating and popularity, strength, temperament). The simulation
// reads only this table and the race conditions, never the world's records, so a race
// repeats exactly from the table, the conditions and the seed.
//
// One set of per-runner arrays serves two tables: RunnerTable, which a race of its own fills
// field by field, and ProgrammeRunnerTable, which fills the profiles of a calendar race from
// the horses' records and answers its questions from the records and the result history.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"
#include "race/rules/RunnerProfile.h"
#include "world/IdTests.h"

namespace qv {

class RaceConditions;

inline constexpr std::uint32_t kMaxRunners = 16;
inline constexpr std::uint32_t kNoRunner = 16;
inline constexpr std::uint32_t kNoRunnerJockey = 0x00F0;
inline constexpr std::uint32_t kMinRunnersToHold = 5;
inline constexpr std::uint32_t kPlayersSide = 3;
// The text buffer runnerSeriesTitleName writes into.
inline constexpr std::uint32_t kSeriesTitleNameSize = 32;

enum PaddockMood : std::uint32_t { kMoodPlain = 0, kMoodKeen = 1, kMoodOverKeen = 2, kMoodDull = 3, kMoodSettled = 4 };

class RunnerTable {
public:
    virtual ~RunnerTable() = default;

    // Virtual operations, in slot order.
    virtual std::uint32_t chooseRunningStyle(std::uint32_t i);
    virtual std::uint32_t runnerFormBonus(std::uint32_t) { return 0; }
    virtual std::uint32_t runnerTravelPenalty(std::uint32_t) { return 0; }
    virtual void prepareFieldWeights() {}
    virtual std::uint32_t runnerStressPenalty(std::uint32_t) { return 0; }
    virtual std::uint32_t runnerHorse(std::uint32_t) const { return kNoHorse; }
    virtual std::uint32_t runnerIsOceania(std::uint32_t) const { return 0; }
    virtual std::uint32_t runnerIsAbroad(std::uint32_t) const { return 0; }
    virtual std::uint32_t runnerIsMainHorse(std::uint32_t) const { return 0; }
    virtual std::uint32_t runnerIsPublic(std::uint32_t) const { return 0; }
    virtual bool isPlayersRunner(std::uint32_t i) const;
    virtual bool hasPlayersRunner() const { return false; }
    virtual std::uint32_t firstPlayersRunner() const { return kNoRunner; }
    virtual void runnerLatestRaceKey(RaceKey* out, std::uint32_t) const { *out = kNoRaceKey; }
    virtual RaceId runnerLatestRaceId(std::uint32_t) const { return kNoRace; }
    virtual std::uint32_t runnerLatestPlace(std::uint32_t) const { return 16; }
    virtual std::uint32_t runnerLatestPopularity(std::uint32_t) const { return 16; }
    virtual std::uint32_t runnerLatestRunClass(std::uint32_t) const { return 4; }
    virtual std::uint32_t runnerIsBackFromRest(std::uint32_t) const { return 0; }
    virtual std::uint32_t runnerSeriesTitleName(std::uint32_t, char* out) const;
    virtual std::uint32_t maidenJockeyRunner() const { return kNoRunner; }
    virtual std::uint32_t firstG1JockeyRunner() const { return kNoRunner; }
    virtual std::uint32_t jockeyMilestoneRunner(std::uint32_t* count) const;
    virtual std::uint32_t playersFavouriteRunner() const { return kNoRunner; }
    virtual std::uint32_t raceIsPlayersFirstG1() const { return 0; }
    virtual std::uint32_t raceIsPlayersFirstOverseasG1() const { return 0; }
    virtual std::uint32_t raceCompletesPlayersG1Set() const { return 0; }
    virtual std::uint32_t raceCompletesOverseasG1Set() const { return 0; }
    virtual std::uint32_t raceCompletesCentralG1Set() const { return 0; }
    virtual std::uint32_t raceIsPlayersFirstWinHere() const { return 0; }
    virtual std::uint32_t playersG1Milestone(std::uint32_t* count) const;
    virtual std::uint32_t playersWinMilestone(std::uint32_t* count) const;

    // Derives every figure of the race from the filled table; nothing for fewer than 5 runners.
    void prepareRunners();

    // The steps of the preparation, in the order prepareRunners takes them.
    void drawPaddockMood(std::uint32_t i);
    std::uint32_t horseRatingTerm(std::uint32_t i) const;
    // The same with the field's stamina against the distance already known (see prepareRunners).
    std::uint32_t horseRatingTermWith(std::uint32_t i, bool staminaReached, std::int32_t bestStamina) const;
    std::uint32_t jockeyRatingTerm(std::uint32_t i) const;
    void computePopularity();
    void computeRunnerStrength(std::uint32_t i);
    void computeRaceTemper(std::uint32_t i);
};

class ProgrammeRunnerTable : public RunnerTable {
public:
    std::uint32_t chooseRunningStyle(std::uint32_t i) override;
    std::uint32_t runnerFormBonus(std::uint32_t i) override;
    std::uint32_t runnerTravelPenalty(std::uint32_t i) override;
    void prepareFieldWeights() override;
    std::uint32_t runnerStressPenalty(std::uint32_t i) override;
    std::uint32_t runnerHorse(std::uint32_t i) const override;
    std::uint32_t runnerIsOceania(std::uint32_t i) const override;
    std::uint32_t runnerIsAbroad(std::uint32_t i) const override;
    std::uint32_t runnerIsMainHorse(std::uint32_t i) const override;
    std::uint32_t runnerIsPublic(std::uint32_t i) const override;
    bool isPlayersRunner(std::uint32_t i) const override;
    bool hasPlayersRunner() const override;
    std::uint32_t firstPlayersRunner() const override;
    void runnerLatestRaceKey(RaceKey* out, std::uint32_t i) const override;
    RaceId runnerLatestRaceId(std::uint32_t i) const override;
    std::uint32_t runnerLatestPlace(std::uint32_t i) const override;
    std::uint32_t runnerLatestPopularity(std::uint32_t i) const override;
    std::uint32_t runnerLatestRunClass(std::uint32_t i) const override;
    std::uint32_t runnerIsBackFromRest(std::uint32_t i) const override;
    std::uint32_t maidenJockeyRunner() const override;
    std::uint32_t firstG1JockeyRunner() const override;
    std::uint32_t jockeyMilestoneRunner(std::uint32_t* count) const override;
    std::uint32_t playersFavouriteRunner() const override;
    std::uint32_t raceIsPlayersFirstG1() const override;
    std::uint32_t raceIsPlayersFirstOverseasG1() const override;
    std::uint32_t raceCompletesPlayersG1Set() const override;
    std::uint32_t raceCompletesOverseasG1Set() const override;
    std::uint32_t raceCompletesCentralG1Set() const override;
    std::uint32_t raceIsPlayersFirstWinHere() const override;
    std::uint32_t playersG1Milestone(std::uint32_t* count) const override;
    std::uint32_t playersWinMilestone(std::uint32_t* count) const override;
    std::uint32_t runnerSeriesTitleName(std::uint32_t i, char* out) const override;

    // The race day, which holds the series tests, names for each runner the series title (a
    // race name id; 0xFFFF none) that its win here would complete.
    void setRunnerSeriesTitle(std::uint32_t i, std::uint32_t raceNameId);

    // The field of a weekly slot: the entrants in an order drawn from the race's seed, each
    // with its horse's profile and its jockey.
    void drawGates(std::uint32_t weeklySlot, RaceConditions* race);
    // Runner i is the horse, with the horse's profile but for the result count, which only a
    // horse password carries and which stays 0 here; its name is written when first read.
    void placeProgrammeRunner(std::uint32_t i, std::uint32_t horse);

private:
    std::uint16_t horses_[kMaxRunners] = {};
    std::uint16_t seriesTitles_[kMaxRunners] = {};
};

RunnerTable& standAloneRunnerTable();
ProgrammeRunnerTable& programmeRunnerTable();

// Fills a profile from the horse's records (the youth deduction of the form from the date).
void fillRunnerProfile(RunnerProfile& profile, std::uint32_t horse);

// --- Set-up: every per-runner setter ignores an index at or above the runner count ----------
void setRunnerCount(std::uint32_t count, RaceConditions* race);
void setRunnerJockey(std::uint32_t i, std::uint32_t jockey);
void setRunnerWeightCarried(std::uint32_t i, std::uint32_t kg);
void setRunnerBracket(std::uint32_t i, std::uint32_t bracket);
void setRunnerStyle(std::uint32_t i, std::uint32_t style);
void setRunnerSide(std::uint32_t i, std::uint32_t side);
// A profile from outside (a versus file): its capped fields are brought into range.
void setRunnerProfile(std::uint32_t i, const RunnerProfile& profile);
bool setRunnerName(std::uint32_t i, const char* text);
void setRunnerCoatGroup(std::uint32_t i, std::uint32_t group);
void setRunnerGear(std::uint32_t i, std::uint32_t gear, std::uint32_t value);  // gear 1-5
void setRunnerFaceMarking(std::uint32_t i, std::uint32_t marking);
void setRunnerLegMarking(std::uint32_t i, std::uint32_t leg, std::uint32_t flag);
void setRunnerColour(std::uint32_t i, std::uint32_t which, std::uint32_t colour);  // colours 1-4
void setRunnerPatternPicture(std::uint32_t i, std::uint32_t which, std::uint32_t picture);  // 1-2

// --- Getters: 0 out of range unless said ----------------------------------------------------
std::uint32_t raceRunnerCount();
RaceConditions* runnerRaceObject();
std::uint32_t runnerJockey(std::uint32_t i);  // kNoRunnerJockey out of range
std::uint32_t runnerGate(std::uint32_t i);
std::uint32_t runnerWeightCarried(std::uint32_t i);
std::uint32_t runnerSide(std::uint32_t i);
std::uint32_t runnerPopularity(std::uint32_t i);
std::uint32_t runnerAtPopularity(std::uint32_t rank);
std::uint32_t runnerRating(std::uint32_t i);
std::uint32_t runnerPaddockMood(std::uint32_t i);
std::uint32_t runnerStyle(std::uint32_t i);
std::uint32_t runnerStrength(std::uint32_t i);
std::uint32_t runnerRaceTemper(std::uint32_t i);
const char* runnerName(std::uint32_t i);  // the empty text out of range
const char* runnerNameWithMark(std::uint32_t i);
const RunnerProfile* runnerProfile(std::uint32_t i);  // null out of range
std::uint32_t runnerForm(std::uint32_t i);
std::uint32_t runnerAbility(std::uint32_t i);
std::uint32_t runnerCondition(std::uint32_t i);
std::uint32_t runnerAge(std::uint32_t i);
std::uint32_t runnerSex(std::uint32_t i);
std::uint32_t runnerEarlySpeed(std::uint32_t i);
std::uint32_t runnerFinishKick(std::uint32_t i);
std::uint32_t runnerTemperament(std::uint32_t i);
std::uint32_t runnerSpeed(std::uint32_t i);
std::uint32_t runnerStamina(std::uint32_t i);
std::uint32_t runnerGrit(std::uint32_t i);
std::uint32_t runnerTravelTolerance(std::uint32_t i);
std::uint32_t runnerInnateFlag(std::uint32_t i);
std::uint32_t runnerHeavyAptitude(std::uint32_t i);
std::uint32_t runnerDirtAptitude(std::uint32_t i);
std::uint32_t runnerTurfAptitude(std::uint32_t i);
std::uint32_t runnerCoatGroup(std::uint32_t i);
std::uint32_t runnerClassCode(std::uint32_t i);
std::uint32_t runnerBodyWeight(std::uint32_t i);
std::uint32_t runnerIdealWeight(std::uint32_t i);
std::uint32_t runnerGear(std::uint32_t i, std::uint32_t gear);
std::uint32_t runnerFaceMarking(std::uint32_t i);
std::uint32_t runnerLegMarking(std::uint32_t i, std::uint32_t leg);
std::uint32_t runnerColour(std::uint32_t i, std::uint32_t which);  // in bit order 1, 2, 4, 3
std::uint32_t runnerPatternPicture(std::uint32_t i, std::uint32_t which);

// --- The runner's jockey ----------------------------------------------------------------------
const char* runnerJockeyName(std::uint32_t i);
std::uint32_t runnerJockeyFrontMark(std::uint32_t i);
std::uint32_t runnerJockeyRearMark(std::uint32_t i);
// Voice slot 0-19 of a jockey by his face; 20 when he has no voice.
std::uint32_t jockeyVoiceIndex(std::uint32_t jockey);
// Effect numbers of the runner's jockey's calls, -1 when he has no voice.
std::int32_t runnerJockeyCallClip(std::uint32_t i);
std::int32_t runnerJockeyWinClip(std::uint32_t i);

// Writers used by the preparation (and by tests that set a field up by hand).
void setRunnerPaddockMood(std::uint32_t i, std::uint32_t mood);
void setRunnerRating(std::uint32_t i, std::uint32_t rating);
// Runner i holds popularity rank r, and rank r names runner i.
void setRunnerPopularityRank(std::uint32_t i, std::uint32_t rank);
void setRunnerStrength(std::uint32_t i, std::uint32_t strength);
void setRunnerRaceTemper(std::uint32_t i, std::uint32_t temper);

}  // namespace qv
