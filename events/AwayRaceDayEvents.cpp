// The events around the races abroad and at the local tracks that the player travels to:
// before the race a companion visits his runner in the paddock (row 4), after it the same
// companion talks about the result, and the player's first win abroad and his completed sets
// of races are celebrated (row 6).
#include <array>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Random.h"
#include "events/RaceDayEvents.h"
#include "events/RaceDayTalk.h"
#include "events/Scenes.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/rules/RunnerQueries.h"
#include "raceday/world/RaceCard.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/CareerFigures.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv {

namespace {

constexpr std::uint32_t kFriendThree = 3;
constexpr std::uint32_t kWhiteCoat = 0;
constexpr std::uint32_t kGreyCoat = 1;
// The races at which a companion may visit the paddock. companionVisitDue only tests membership,
// so the order carries no meaning, but the array size must follow the list.
constexpr std::array<RaceId, 15> kCompanionRaces = {
    race_id::OverseasCup,        race_id::TwoThousandGuineas, race_id::KentuckyDerby,
    race_id::Preakness,          race_id::EpsomDerby,         race_id::Belmont,
    race_id::KingGeorge,         race_id::JockeyClubGoldCup,  race_id::Arc,
    race_id::BreedersCupClassic, race_id::BreedersCupTurf,    race_id::BreedersCupSprint,
    race_id::BreedersCupMile,    race_id::BreedersCupDistaff, race_id::BreedersCupFillyAndMareTurf};

// The values are the row numbers of kPaddockMessages and kFollowUpMessages, so a new or moved
// variant needs its row at the same place in both tables.
enum PaddockVariant : std::uint32_t { kFriendThreeVisit = 0, kCompanionVisit = 1, kOtherSecretaryVisit = 2 };

// The friend the companion visit brought, kept for the follow-up after the same race.
std::uint32_t friendParam = kFriendCount;

// The messages of a paddock visit: the greeting (m[0]-m[3]), the runner's mood 0-4 (m[4]-m[8]),
// the rival (m[9]) and the farewell (m[10]).
constexpr MessageNumber kPaddockMessages[3][11] = {
    {msg::PaddockFriendThreeInvites, msg::PaddockFriendThreeAccept, msg::PaddockFriendThreeLocalTracks,
     msg::PaddockFriendThreeRunnerRank, msg::PaddockFriendThreeMoodUsual, msg::PaddockFriendThreeMoodKeen,
     msg::PaddockFriendThreeMoodTooKeen, msg::PaddockFriendThreeMoodDull, msg::PaddockFriendThreeMoodCalm,
     msg::PaddockFriendThreeRival, msg::PaddockFriendThreeFarewell},
    {msg::PaddockCompanionInvites, msg::PaddockCompanionAccept, msg::PaddockCompanionLooksForward,
     msg::PaddockRunnerRank, msg::PaddockCompanionMoodUsual, msg::PaddockCompanionMoodKeen,
     msg::PaddockCompanionMoodTooKeen, msg::PaddockCompanionMoodDull, msg::PaddockCompanionMoodCalm,
     msg::PaddockCompanionRival, msg::PaddockCompanionFarewell},
    {msg::PaddockSecretaryJoins, msg::PaddockSecretaryAccept, msg::PaddockSecretaryGoSee, msg::PaddockRunnerRank,
     msg::PaddockSecretaryMoodUsual, msg::PaddockSecretaryMoodKeen, msg::PaddockSecretaryMoodTooKeen,
     msg::PaddockSecretaryMoodDull, msg::PaddockSecretaryMoodCalm, msg::PaddockSecretaryRival,
     msg::PaddockSecretaryFarewell},
};
// The follow-up's three lines when the player won (n[0]-n[2]) and when another won (n[3]-n[5]).
constexpr MessageNumber kFollowUpMessages[3][6] = {
    {msg::PaddockFriendThreeAfterWin, msg::PaddockAfterWinThanks, msg::PaddockFriendThreeWorthTheTrip,
     msg::PaddockFriendThreeAfterDefeat, msg::PaddockFriendThreeClubWon, msg::PaddockFriendThreeNextTime},
    {msg::PaddockCompanionAfterWin, msg::PaddockAfterWinThanks, msg::PaddockCompanionGladToCheer,
     msg::PaddockCompanionAfterDefeat, msg::PaddockCompanionRunnerTried, msg::PaddockCompanionNextRace},
    {msg::PaddockSecretaryAfterWin, msg::PaddockSecretaryAfterWinThanks, msg::PaddockSecretaryLooksAhead,
     msg::PaddockSecretaryAfterDefeat, msg::PaddockSecretaryRunnerRanWell, msg::PaddockSecretaryNextTime},
};

// May be null, which is why the two tests below check the pointer first and answer false when
// there is no race object.
const RaceConditions* awayRace() { return runnerRaceObject(); }
bool raceIsOverseas() { return awayRace() != nullptr && awayRace()->raceIsOverseas() != 0; }
bool raceIsLocal() { return awayRace() != nullptr && awayRace()->raceIsLocalTrack() != 0; }
// The null second argument means that the runner's index is not wanted here; playPaddockVisit
// passes a variable to get it. The conditions check the id with isValidHorseId before they go on.
std::uint32_t playersRunner() { return bestRunnerOfOwner(kPlayerOwnerId, nullptr); }
// Places count from 0, so place 0 is the winner. Any horse of the player's counts, not just the
// one visited in the paddock.
bool playerWon() { return isPlayersHorse(resultHorseAtPlace(0)); }

// --- Row 4 -----------------------------------------------------------------------------------

bool friendThreeVisitDue() {
    // Friend three comes as a guest at stage 3 exactly, and not while she is the club's owner.
    if (friendStage(kFriendThree) != 3 || clubOwnerFriend() == kFriendThree) return false;
    const std::uint32_t horse = playersRunner();
    if (!isValidHorseId(horse) || raceTrackId(currentRaceId()) != kOiTrack) return false;
    const RaceId raceId = currentRaceId();
    if (raceId == race_id::TokyoHai || raceId == race_id::TeioSho) {
        // In these two races a white or grey runner makes the visit certain. Another coat leaves
        // it to an 80 percent draw, and the random generator is not touched when the coat has
        // already decided.
        const std::uint32_t coat = horseCoatColour(horse);
        return coat == kWhiteCoat || coat == kGreyCoat || chancePercent(80);
    }
    return chancePercent(50);
}

// A condition with a side effect: when it answers true it leaves the chosen friend in friendParam,
// which visitWithCompanion and later followUpCompanion read. On a false answer friendParam keeps
// its earlier value.
bool companionVisitDue() {
    if (!isValidHorseId(playersRunner())) return false;
    std::uint32_t f = pickStoryFriend();
    if (!isFriendIndex(f)) return false;
    // On a championship day entry the friend tied to that day takes the place of the story friend
    // picked above, provided the index is valid.
    if (hasChampionshipDayEntry() != 0 && isFriendIndex(championshipDayFriend())) f = championshipDayFriend();
    bool companionRace = false;
    for (const RaceId r : kCompanionRaces) companionRace = companionRace || currentRaceId() == r;
    if (!companionRace) return false;
    friendParam = f;
    return true;
}

// The race must match the year. Year 18, even and a multiple of 9, allows Jacques Le Marois and
// Twinkle Lady Sho; year 19 allows Arlington Million, Haydock Sprint Cup and Maurice de Gheest.
bool otherSecretaryVisitDue() {
    if (!isValidHorseId(playersRunner())) return false;
    const std::uint32_t y = currentYear();
    const RaceId r = currentRaceId();
    const bool due = (r == race_id::ArlingtonMillion && y % 2 == 1) || (r == race_id::JacquesLeMarois && y % 2 == 0) ||
                     (r == race_id::TwinkleLadySho && y % 9 == 0) ||
                     ((r == race_id::HaydockSprintCup || r == race_id::MauriceDeGheest) && y % 9 != 0);
    return due;
}

// Plays the whole visit for one variant: greeting, popularity, mood, rival, farewell. Message
// slots for horse and race are reused on the way, first for the player's runner and then for the
// rival, so each line must be spoken before its slot is set again.
void playPaddockVisit(std::uint32_t v, FaceKey guest) {
    const MessageNumber* m = kPaddockMessages[v];
    RaceDayTalk talk(kConversationMusic);
    std::uint32_t runner = 0;
    const std::uint32_t horse = bestRunnerOfOwner(kPlayerOwnerId, &runner);
    setMessageHorse(horse, 0);
    // Outlasts this scene: the follow-up after the race reads it back through featuredHorse to
    // name the horse that was visited.
    setFeaturedHorse(horse);
    setMessageRace(currentRaceId(), 0);
    const std::uint32_t rank = runnerPopularity(runner);
    // When the championship day already had earlier entries, the guest does not invite again: one
    // opening line replaces the three of the greeting, and the popularity follows as usual.
    if (v == kCompanionVisit && hasChampionshipDayEntry() != 0 && championshipDayEntriesBefore() != 0) {
        talk.open(guest, msg::PaddockChampionshipNextRunner);
        talk.sayNumber(secretaryFace(), msg::PaddockRunnerRank, rank + 1);
    } else {
        talk.play({{guest, m[0]}, {secretaryFace(), m[1]}, {guest, m[2]}});
        // The popularity counts from 0 and is spoken from 1, so the favourite, rank 0, is
        // announced as 1.
        talk.sayNumber(secretaryFace(), m[3], rank + 1);
    }
    const std::uint32_t mood = runnerPaddockMood(runner);
    // Moods 0 to 4 pick m[4] to m[8], so mood 3 gives m[7]. A larger value falls back to mood 0,
    // the usual one, and stays clear of the rival's and farewell lines behind them.
    talk.say(guest, m[4 + (mood > 4 ? 0 : mood)]);
    // The main rival: the favourite, or the second favourite when the player's runner is it.
    const std::uint32_t rivalRank = rank == 0 ? 1 : 0;
    const std::uint32_t rival = popularRunnerHorse(rivalRank);
    setMessageHorse(rival, 0);
    talk.print(m[9]);
    // The best win is looked up just for ids that isMainOrAbroadHorseId accepts; a rival with
    // another id gets kNoRace and is introduced as unproven.
    const RaceId bestWin = isMainOrAbroadHorseId(rival) ? horseBestWinRace(rival) : kNoRace;
    if (isValidRaceId(bestWin)) {
        // Replaces the current race in slot 0 with the rival's best win, so lines that mean
        // today's race have to come before this.
        setMessageRace(bestWin, 0);
        talk.sayNumber(secretaryFace(), msg::PaddockRivalWithBigWin, rivalRank + 1);
    } else {
        talk.sayNumber(secretaryFace(), msg::PaddockRivalUnproven, rivalRank + 1);
    }
    talk.say(guest, m[10]);
}

// The result 1 marks the visit as done in row 4. visitPlayed looks for that mark after the race,
// and the follow-up clears it again.
int visitWithFriendThree() {
    playPaddockVisit(kFriendThreeVisit, friendFace(kFriendThree));
    return 1;
}
int visitWithCompanion() {
    setMessageFriend(friendParam, 0);
    // The follow-up takes the friend named in its messages from here, through featuredFriend.
    setFeaturedFriend(friendParam);
    playPaddockVisit(kCompanionVisit, friendFace(friendParam));
    return 1;
}
int visitWithOtherSecretary() {
    playPaddockVisit(kOtherSecretaryVisit, otherSecretaryPortrait());
    return 1;
}

// --- Row 6 -----------------------------------------------------------------------------------

bool localGradedSetDue() {
    if (!raceIsLocal() || !playerWon()) return false;
    // The 0 is this event's own column in the after-race row, as the 2 is in overseasG1SetDue;
    // both must change if the tables below are reordered.
    return completesSet(kAfterAwayRaceEvents, 0, lastUnwonLocalGraded);
}
bool firstOverseasWinDue() {
    if (!raceIsOverseas() || !playerWon()) return false;
    // Earlier graded wins abroad mean the first one has passed, so the event is marked done
    // without a scene. This relies on the totals not yet including the race just run, or a first
    // graded win would rule itself out.
    if (playerOverseasG1Wins() + playerOverseasG2Wins() + playerOverseasG3Wins() != 0) {
        setEventDone(kAfterAwayRaceEvents, 1, 1);
        return false;
    }
    return true;
}
bool overseasG1SetDue() {
    if (!raceIsOverseas() || !currentRaceIsG1Race() || !playerWon()) return false;
    return completesSet(kAfterAwayRaceEvents, 2, lastUnwonOverseasG1);
}
// Conditions are plain functions without arguments, so the row 4 column is passed as a template
// parameter, giving one function for each visit.
template <std::uint32_t Column>
bool visitPlayed() {
    return isEventDone(kBeforeAwayRaceEvents, Column) != 0;
}

int celebrateLocalGradedSet() {
    showSecretaryMessage(msg::LocalGradedSetComplete);
    return 1;
}
int celebrateFirstOverseasWin() {
    setMessageRace(currentRaceId(), 0);
    showSecretaryMessage(currentRaceIsG1Race() ? msg::FirstOverseasWinG1 : msg::FirstOverseasWin);
    return 1;
}
int celebrateOverseasG1Set() {
    showSecretaryMessage(msg::OverseasG1SetComplete);
    return 1;
}

// Plays the talk after the race about the horse and friend remembered by the visit. The result
// picks the music and the lines; a championship day with another entry to come has a closing line
// of its own about that next runner.
void playPaddockVisitFollowUp(std::uint32_t v, FaceKey guest) {
    const std::uint32_t w = resultHorseAtPlace(0);
    const bool won = isPlayersHorse(w);
    const std::uint32_t visited = featuredHorse();
    setMessageFriend(featuredFriend(), 0);
    std::uint32_t nextHorse = kNoHorse;
    const RaceId nextRace = nextChampionshipDayEntry(&nextHorse);
    RaceDayTalk talk(won ? kConversationMusic : kDefeatMusic);
    // Needs both a valid next race and a valid next horse, since the closing line is about them.
    // Slot 0 then holds the horse visited and slot 1 the next one. Without them the companion uses
    // the ordinary lines below.
    if (v == kCompanionVisit && hasChampionshipDayEntry() != 0 && isValidRaceId(nextRace) &&
        isValidHorseId(nextHorse)) {
        setMessageRace(nextRace, 0);
        setMessageHorse(visited, 0);
        setMessageHorse(nextHorse, 1);
        talk.play({{guest, won ? msg::PaddockCompanionAfterWin : msg::PaddockCompanionAfterDefeat},
                   {secretaryFace(), won ? msg::PaddockAfterWinThanks : msg::PaddockCompanionRunnerTried},
                   {guest, won ? msg::PaddockChampionshipNextAfterWin : msg::PaddockChampionshipNextAfterDefeat}});
        return;
    }
    const MessageNumber* n = kFollowUpMessages[v];
    setMessageHorse(visited, 0);
    if (won) {
        talk.play({{guest, n[0]}, {secretaryFace(), n[1]}, {guest, n[2]}});
        return;
    }
    talk.open(guest, n[3]);
    // Friend three's n[4] speaks of a win for the club, so it is left out unless the winner is
    // owned by the club. The other two variants say theirs after any defeat.
    if (v != kFriendThreeVisit || isClubOwnedHorse(w)) talk.say(secretaryFace(), n[4]);
    talk.say(guest, n[5]);
}

// Clears the visit's mark in row 4 and returns 0, so neither the visit nor its follow-up is
// finished for good and both can come again at a later race.
int followUpFriendThree() {
    playPaddockVisitFollowUp(kFriendThreeVisit, friendFace(kFriendThree));
    setEventDone(kBeforeAwayRaceEvents, 0, 0);
    return 0;
}
int followUpCompanion() {
    setMessageFriend(friendParam, 0);
    playPaddockVisitFollowUp(kCompanionVisit, friendFace(friendParam));
    setEventDone(kBeforeAwayRaceEvents, 1, 0);
    return 0;
}
int followUpOtherSecretary() {
    playPaddockVisitFollowUp(kOtherSecretaryVisit, otherSecretaryPortrait());
    setEventDone(kBeforeAwayRaceEvents, 2, 0);
    return 0;
}

// clang-format off
constexpr std::array<EventCondition, 3> kBeforeAwayRaceConditions = {
    friendThreeVisitDue, companionVisitDue, otherSecretaryVisitDue};
// Paired with the conditions by position: the action at a column runs for the condition at the
// same column. These columns are also the numbers that visitPlayed and the follow-ups use for row
// 4.
constexpr std::array<EventHandler, 3> kBeforeAwayRaceActions = {
    visitWithFriendThree, visitWithCompanion, visitWithOtherSecretary};

// Columns 0 to 2 are written as numbers in the conditions above, and columns 4 to 6 ask for visits
// 0 to 2 of row 4, so visit c is followed up at column c + 4.
constexpr std::array<EventCondition, 7> kAfterAwayRaceConditions = {
    localGradedSetDue, firstOverseasWinDue, overseasG1SetDue, isLastGradedRaceWon,
    visitPlayed<0>,    visitPlayed<1>,      visitPlayed<2>};
constexpr std::array<EventHandler, 7> kAfterAwayRaceActions = {
    celebrateLocalGradedSet, celebrateFirstOverseasWin, celebrateOverseasG1Set, celebrateGradedSet,
    followUpFriendThree,     followUpCompanion,         followUpOtherSecretary};
// clang-format on

}  // namespace

// Hands out pointers into the constant tables, which live as long as the program. The count comes
// from the conditions, so the actions must have the same length.
EventRowHandlers beforeAwayRaceRow() {
    return {kBeforeAwayRaceConditions.data(), kBeforeAwayRaceActions.data(), kBeforeAwayRaceConditions.size()};
}
EventRowHandlers afterAwayRaceRow() {
    return {kAfterAwayRaceConditions.data(), kAfterAwayRaceActions.data(), kAfterAwayRaceConditions.size()};
}

}  // namespace qv
