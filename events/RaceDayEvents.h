// The race-day events: the friends' talks before and after a few named races of the home
// venues and the celebrations of the player's firsts (rows 3 and 5), the paddock visits and
// their follow-ups at the races abroad and at the local tracks (rows 4 and 6), and the wager
// an owner settles after the race with a piece of information.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"
#include "events/EventHandlers.h"
#include "programme/world/RaceKey.h"

namespace qv {

// A runner position of the race being run that is no position.
inline constexpr std::uint32_t kNoRunnerPosition = 16;

// --- The rows -------------------------------------------------------------------------------
EventRowHandlers beforeHomeRaceRow();  // row 3
EventRowHandlers afterHomeRaceRow();   // row 5
EventRowHandlers beforeAwayRaceRow();  // row 4
EventRowHandlers afterAwayRaceRow();   // row 6

// --- What the rows read of the race being run ------------------------------------------------
// The horse holding popularity rank (0 the favourite); kNoHorse past the field.
std::uint32_t popularRunnerHorse(std::uint32_t rank);
// The best rank below n held by a horse of the player (of the club owner); n when none.
std::uint32_t playerBestPopularityRank(std::uint32_t n);
std::uint32_t clubBestPopularityRank(std::uint32_t n);
// The first place below n taken by a horse of the player (of the club owner); 16 when none.
std::uint32_t playerBestPlace(std::uint32_t n);
std::uint32_t clubBestPlace(std::uint32_t n);
bool allFriendsAtStageThree();
// The owner of 関東 or 関西 (not the player, not the club) closest to the player; ties fall at
// random.
std::uint32_t closestOwner();
// The friends' word on the day's going (0-3) and weather (0-3).
MessageNumber raceConditionRemark(std::uint32_t going, std::uint32_t weather);
// The race being run completes a set of races: it is the only one of the set left unwon
// (lastUnwon's answer). A set already complete marks event (row, column) done.
bool completesSet(std::uint32_t row, std::uint32_t column, RaceId (*lastUnwon)(std::uint32_t*));
bool currentRaceIsG1Race();
// The condition the completion of the graded races shares between rows 5 and 6: marks the
// event (5,9) done when every graded race was already won.
bool isLastGradedRaceWon();
// The secretary's word on the completed graded races (the action of both events).
int celebrateGradedSet();

// --- The wager and the owner's information ----------------------------------------------------
// Horse a finished before horse b in the last race (false when neither is found).
bool finishedAhead(std::uint32_t a, std::uint32_t b);
int settleWager();
void giveOwnerInformation(std::uint32_t owner);

// The kinds of information the owner can give, in menu order.
enum OwnerInformationKind : std::uint32_t {
    kRumouredFoalInfo = 0,
    kPlayerFoalInfo,
    kOwnerMareInfo,
    kPlayerMareInfo,
    kTrainerIntroduction,
    kNickInfo,
    kInbreedingInfo,
    kLineTraitInfo,
    kOtherInfo,
    kOwnerInformationKinds
};
struct OwnerInformationSubjects {
    std::uint32_t rumouredFoal;
    std::uint32_t playerFoal;
    std::uint32_t ownerMare;
    std::uint32_t playerMare;
    std::uint32_t trainer;
};
struct OwnerInformationMenu {
    std::uint32_t kinds[kOwnerInformationKinds];
    std::uint32_t count;
};
OwnerInformationSubjects drawOwnerInformationSubjects(std::uint32_t owner);
OwnerInformationMenu ownerInformationMenu(const OwnerInformationSubjects& subjects);
// The kind the player's pick names; a cancelled or stray pick takes the last item.
std::uint32_t chosenInformationKind(const OwnerInformationMenu& menu, int pick);

std::uint32_t pickRumouredFoal();
std::uint32_t pickPlayerFoal();
std::uint32_t pickOwnerFarmMare(std::uint32_t owner);
std::uint32_t pickPlayerMare();
std::uint32_t pickTrainerToIntroduce(std::uint32_t owner);
bool isMareOfBreedingAge(std::uint32_t mare);
// A line that forms a nick with the given one, drawn among its partners; kNoBloodLine when
// the line has none.
std::uint32_t pickNickLine(std::uint32_t line);
MessageNumber inbreedingAdviceMessage(std::uint32_t line);
MessageNumber lineTraitMessage(std::uint32_t line);

}  // namespace qv
