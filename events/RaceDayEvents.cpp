// The events around the followed races of the home venues: before a few named races the
// friends talk over the player's runner (row 3) and after them about the winner (row 5); after
// any followed race the player's firsts are celebrated and a wager is settled.
#include "events/RaceDayEvents.h"

#include <array>
#include <string>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Random.h"
#include "events/RaceDayTalk.h"
#include "events/Scenes.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/world/RaceCard.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Pairs conditions with actions for the events before and after a race. A condition decides
// whether its event is due and often notes runner positions or the winner in shared variables,
// which the action of the same column then reads, so an action must follow its own condition
// directly. Done flags link the columns: talks after a race need the matching talk before it, and
// one celebration can mark others as done. The celebrations of firsts and sets compare the race
// just won with the player's earlier record.
constexpr std::uint32_t kFriendZero = 0;
constexpr std::uint32_t kFriendOne = 1;
constexpr std::uint32_t kRaceDayFriendTwo = 2;
constexpr std::uint32_t kRaceDayFriendThree = 3;
constexpr std::uint32_t kNamedRaceTrack = 4;
constexpr FindFlags kHomeRegionOwners = 0xC0C00000u;
constexpr std::uint32_t kOwnerListSize = kOwnerCount + 1;

// What a condition leaves for its action: the runner positions of the race and the winner.
std::array<std::uint32_t, 2> runnerParam{kNoRunnerPosition, kNoRunnerPosition};
// Filled by noteWinner in the conditions of the first five columns after the race; the later
// celebrations ask for the winner themselves.
std::uint32_t winnerParam = kNoHorse;

std::uint32_t winner() { return resultHorseAtPlace(0); }
bool raceIs(RaceId race) { return currentRaceId() == race; }
// The race must also be on the track its own data names, so a running moved to another track does
// not count.
bool raceAtOwnTrack(RaceId a, RaceId b) {
    const RaceId race = currentRaceId();
    return (race == a || race == b) && raceTrackId(race) == raceCardTrack();
}
// Without a runner race object the race counts as not graded.
bool currentRaceGraded() { return runnerRaceObject() != nullptr && runnerRaceObject()->raceIsGraded() != 0; }

// The player's best-placed runner in the betting, noted for the talk; false when he has none.
bool notePlayerRunner() {
    // The search returns n when the player has no runner, so p >= n also covers an empty field. In
    // that case runnerParam keeps its old value.
    const std::uint32_t n = raceRunnerCount();
    const std::uint32_t p = playerBestPopularityRank(n);
    if (p >= n) return false;
    runnerParam[0] = p;
    return true;
}

// --- Row 3 -----------------------------------------------------------------------------------

bool twoFriendTalkDue() {
    // Both friends must have reached stage 2 and neither may be the club owner. The runner is
    // noted last, once all other tests have passed, because that step writes the shared position.
    if (!raceIs(race_id::FilliesSecondLeg) || raceCardTrack() != kNamedRaceTrack) return false;
    if (friendStage(kFriendZero) < 2 || friendStage(kRaceDayFriendTwo) < 2) return false;
    if (clubOwnerFriend() == kFriendZero || clubOwnerFriend() == kRaceDayFriendTwo) return false;
    return notePlayerRunner();
}
// The same rules as for the talk of two, for one friend and either of two races, each on its own
// track.
bool friendZeroTalkDue() {
    if (!raceAtOwnTrack(race_id::MaresAutumn, race_id::JuvenileFillies) || clubOwnerFriend() == kFriendZero ||
        friendStage(kFriendZero) < 2)
        return false;
    return notePlayerRunner();
}
bool friendTwoTalkDue() {
    if (!raceAtOwnTrack(race_id::FilliesFirstLeg, race_id::FilliesFinalLeg) || clubOwnerFriend() == kRaceDayFriendTwo ||
        friendStage(kRaceDayFriendTwo) < 2)
        return false;
    return notePlayerRunner();
}
// Needs every friend at stage 3, which the smaller talks grant. Besides the player's runner it
// notes the club's, which may be missing.
bool groupTalkDue() {
    if (!raceIs(race_id::ColtsSecondLeg) || raceCardTrack() != kNamedRaceTrack || !allFriendsAtStageThree())
        return false;
    if (!notePlayerRunner()) return false;
    const std::uint32_t n = raceRunnerCount();
    const std::uint32_t club = clubBestPopularityRank(n);
    // The rank search says "none" with n, while the action tests for kNoRunnerPosition, so the
    // value is translated here. In a field of 12 without a club runner, rank 12 becomes
    // kNoRunnerPosition.
    runnerParam[1] = club < n ? club : kNoRunnerPosition;
    return true;
}

// The secretary names the rank of the player's runner in the betting.
void sayPlayerRank(RaceDayTalk& talk) { talk.sayNumber(secretaryFace(), msg::RaceTalkRunnerRank, runnerParam[0] + 1); }

int playTwoFriendTalk() {
    const FaceKey f0 = friendFace(kFriendZero);
    const FaceKey f2 = friendFace(kRaceDayFriendTwo);
    // Set before the talk begins, since its lines speak of this horse.
    setMessageHorse(popularRunnerHorse(runnerParam[0]), 0);
    {
        RaceDayTalk talk(kConversationMusic);
        talk.play({{f2, msg::RaceTalkFriendHello},
                   {secretaryFace(), msg::RaceTalkWelcomeFriend},
                   {f0, msg::RaceTalkCameToSeeRunner}});
        sayPlayerRank(talk);
        talk.play({{f2, msg::RaceTalkRankDoesNotMatter},
                   {f0, msg::RaceTalkStartNear},
                   {f2, msg::RaceTalkCheerTogether},
                   {f0, msg::RaceTalkGoForIt}});
    }
    // The inner block has ended the talk by now. Stage 3 is what allFriendsAtStageThree asks of
    // each friend, so this step leads towards the group talk.
    setFriendStage(kFriendZero, 3);
    setFriendStage(kRaceDayFriendTwo, 3);
    return 1;
}

// Shared by friends zero and two: the lines are the same up to the closing one, which depends on
// the friend.
void playFriendRaceTalk(std::uint32_t f) {
    const FaceKey face = friendFace(f);
    setMessageFriend(f, 0);
    setMessageHorse(popularRunnerHorse(runnerParam[0]), 0);
    {
        RaceDayTalk talk(kConversationMusic);
        talk.play({{face, msg::RaceTalkFriendHello},
                   {secretaryFace(), msg::RaceTalkWelcomeFriend},
                   {face, msg::RaceTalkCameToSeeRunner}});
        sayPlayerRank(talk);
        talk.say(face, msg::RaceTalkRankDoesNotMatter);
        talk.print(f == kFriendZero ? msg::RaceTalkGoForIt : msg::RaceTalkCheerTogether);
    }
    setFriendStage(f, 3);
}
// The handler table holds plain functions without arguments, so the friend is fixed as a template
// argument.
template <std::uint32_t Friend>
int playFriendTalk() {
    playFriendRaceTalk(Friend);
    return 1;
}

int playGroupRaceTalk() {
    const std::uint32_t horse = popularRunnerHorse(runnerParam[0]);
    // The marker for a missing club runner must not be used as a rank, so it becomes kNoHorse
    // before any lookup.
    const std::uint32_t club = runnerParam[1] == kNoRunnerPosition ? kNoHorse : popularRunnerHorse(runnerParam[1]);
    RaceDayTalk talk(kConversationMusic);
    talk.openText(friendFace(kRaceDayFriendTwo), nullptr);
    talk.print(msg::GroupRaceTalkAllCame);
    talk.say(secretaryFace(), msg::GroupRaceTalkThanks);
    const MessageNumber remark = raceConditionRemark(raceCardGoing(), trackWeather(raceCardTrack(), raceCardDay() + 1));
    talk.sayText(friendFace(kFriendZero),
                 formatMessage(msg::GroupRaceTalkConditions, messageText(remark).c_str()).c_str());
    setMessageHorse(horse, 0);
    talk.say(friendFace(kFriendOne), msg::GroupRaceTalkRunnerForm);
    // The club friend speaks only while the club is active, and has a line of his own for a race
    // without a club runner.
    if (isClubActive()) {
        if (isValidHorseId(club)) {
            setMessageHorse(club, 0);
            talk.say(clubFriendFace(), msg::GroupRaceTalkClubRunner);
            // The talk returns to the player's runner, so the message horse must be put back after
            // the club's line.
            setMessageHorse(horse, 0);
        } else {
            talk.say(clubFriendFace(), msg::GroupRaceTalkNoClubRunner);
        }
    }
    sayPlayerRank(talk);
    talk.play({{friendFace(kRaceDayFriendTwo), msg::RaceTalkRankDoesNotMatter},
               {friendFace(kFriendZero), msg::RaceTalkStartNear},
               {friendFace(kFriendOne), msg::GroupRaceTalkWatchTogether}});
    return 1;
}

// --- Row 5 -----------------------------------------------------------------------------------

bool noteWinner() {
    winnerParam = winner();
    return true;
}
// Covers the first eight weeks of year 0: month 1, week 3 gives 7 and is early, month 2, week 0
// gives 8 and is not.
bool isEarlyInFirstYear() { return currentYear() == 0 && currentMonth() * 4 + currentWeek() < 8; }

// The winner is noted first because the test itself reads winnerParam. Stage 0 means that friend
// two has not been met; the action raises it to 1, so the meeting cannot fall due again at that
// stage.
bool firstMeetingDue() {
    noteWinner();
    return isPlayersHorse(winnerParam) && friendStage(kRaceDayFriendTwo) == 0 && !isEarlyInFirstYear();
}
// The done flag of column 0 in the row before the race shows that the two friends came to watch.
// The next three conditions look at columns 1, 2 and 3 in the same way, so the order of that row
// matters here.
bool afterTwoFriendTalkDue() {
    return isEventDone(kBeforeHomeRaceEvents, 0) != 0 && raceIs(race_id::FilliesSecondLeg) && noteWinner();
}
bool afterFriendZeroTalkDue() {
    return isEventDone(kBeforeHomeRaceEvents, 1) != 0 &&
           (raceIs(race_id::MaresAutumn) || raceIs(race_id::JuvenileFillies)) && noteWinner();
}
bool afterFriendTwoTalkDue() {
    return isEventDone(kBeforeHomeRaceEvents, 2) != 0 &&
           (raceIs(race_id::FilliesFirstLeg) || raceIs(race_id::FilliesFinalLeg)) && noteWinner();
}
bool afterGroupTalkDue() {
    if (isEventDone(kBeforeHomeRaceEvents, 3) == 0 || !raceIs(race_id::ColtsSecondLeg) ||
        raceCardTrack() != kNamedRaceTrack)
        return false;
    noteWinner();
    const std::uint32_t n = raceRunnerCount();
    // From here runnerParam holds finishing places, not betting ranks as in the talk before the
    // race. Either may be kNoRunnerPosition.
    runnerParam[0] = playerBestPlace(n);
    runnerParam[1] = clubBestPlace(n);
    return true;
}

// A first whose occasion is past (the count already holds a win) is marked done unseen.
bool raceDayFirstOf(std::uint32_t column, std::uint32_t countSoFar) {
    // Relies on a count that does not yet include the race just won; with today's win already in
    // it, a first could never be due.
    if (countSoFar == 0) return true;
    setEventDone(kAfterHomeRaceEvents, column, 1);
    return false;
}
// The winner is tested first, so the count is looked at, and the column perhaps marked done, only
// after a race the player has won.
bool firstWinDue() { return isPlayersHorse(winner()) && raceDayFirstOf(5, playerWinCount()); }
// G1 races are graded too, but they have their own column 7 and are kept out of this one.
bool firstGradedWinDue() {
    if (!currentRaceGraded() || currentRaceIsG1Race() || !isPlayersHorse(winner())) return false;
    return raceDayFirstOf(6, playerGradedWins());
}
bool firstG1WinDue() {
    return currentRaceIsG1Race() && isPlayersHorse(winner()) ? raceDayFirstOf(7, playerG1Wins()) : 0;
}

// The player's win is tested first because completesSet knows only the race, not who won it.
bool centralG1SetDue() {
    if (!currentRaceIsG1Race() || !isPlayersHorse(winner())) return false;
    return completesSet(kAfterHomeRaceEvents, 8, lastUnwonCentralG1);
}
bool wagerDue() { return rivalPledgeFlag() != 0; }

int meetFriendTwo() {
    const FaceKey f2 = friendFace(kRaceDayFriendTwo);
    const FaceKey s = secretaryFace();
    setMessageHorse(winnerParam, 0);
    {
        RaceDayTalk talk(kConversationMusic);
        talk.play({{f2, msg::FriendTwoMeetingAsksOwner},
                   {s, msg::FriendTwoMeetingYes},
                   {f2, msg::FriendTwoMeetingLovesRacing},
                   {s, msg::FriendTwoMeetingThanks},
                   {f2, msg::FriendTwoMeetingPraisesRun},
                   {kPrinted, msg::FriendTwoMeetingSeeYou},
                   {s, msg::FriendTwoMeetingCheerful}});
    }
    // Ends the condition of the first meeting, which asks for stage 0.
    setFriendStage(kRaceDayFriendTwo, 1);
    return 1;
}

// How the race ended for the player: won, won by the club owner, or by another owner.
enum class RaceOutcome { kPlayer, kClub, kOther };
// The player's ownership is tested first and so takes precedence over the club's.
RaceOutcome outcomeOf(std::uint32_t horse) {
    if (isPlayersHorse(horse)) return RaceOutcome::kPlayer;
    return isClubOwnedHorse(horse) ? RaceOutcome::kClub : RaceOutcome::kOther;
}
// A club win keeps the friendly music; only a win by another owner brings the defeat music.
std::int32_t musicOf(RaceOutcome outcome) { return outcome == RaceOutcome::kOther ? kDefeatMusic : kConversationMusic; }

// Reads the winner its condition noted and picks one of three dialogues by owner. The secretary
// gives thanks only when the player's horse has won.
int afterTwoFriendTalk() {
    const FaceKey f0 = friendFace(kFriendZero);
    const FaceKey f2 = friendFace(kRaceDayFriendTwo);
    const RaceOutcome outcome = outcomeOf(winnerParam);
    setMessageHorse(winnerParam, 0);
    RaceDayTalk talk(musicOf(outcome));
    switch (outcome) {
        case RaceOutcome::kPlayer:
            talk.play({{f2, msg::AfterRaceTalkWeWon},
                       {f0, msg::AfterRaceTalkFineWin},
                       {f2, msg::AfterRaceTalkRunnerStrong},
                       {f0, msg::AfterRaceTalkStraight},
                       {secretaryFace(), msg::AfterRaceTalkThanksSupport},
                       {f0, msg::AfterRaceTalkNextRace},
                       {f2, msg::AfterRaceTalkBestDay}});
            break;
        case RaceOutcome::kClub:
            talk.play({{f2, msg::AfterRaceTalkClubWon},
                       {f0, msg::AfterRaceTalkClubWinBig},
                       {f2, msg::AfterRaceTalkYouWinNext},
                       {f0, msg::AfterRaceTalkCheerAgain}});
            break;
        case RaceOutcome::kOther:
            talk.play({{f2, msg::AfterRaceTalkPity},
                       {f0, msg::AfterRaceTalkWinnerStrong},
                       {f2, msg::AfterRaceTalkGoodRace},
                       {f0, msg::AfterRaceTalkCheerAgain}});
            break;
    }
    return 1;
}

// Friend zero alone, with lines taken from the talk of two. After a win by the club or another
// owner, the friend's second line is an entry with kPrinted in place of a face.
int afterFriendZeroTalk() {
    const FaceKey f0 = friendFace(kFriendZero);
    const RaceOutcome outcome = outcomeOf(winnerParam);
    setMessageHorse(winnerParam, 0);
    RaceDayTalk talk(musicOf(outcome));
    switch (outcome) {
        case RaceOutcome::kPlayer:
            talk.play({{f0, msg::AfterRaceTalkFineWin},
                       {secretaryFace(), msg::AfterRaceTalkThanksSupport},
                       {f0, msg::AfterRaceTalkNextRace}});
            break;
        case RaceOutcome::kClub:
            talk.play({{f0, msg::AfterRaceTalkClubWinBig}, {kPrinted, msg::AfterRaceTalkCheerAgain}});
            break;
        case RaceOutcome::kOther:
            talk.play({{f0, msg::AfterRaceTalkWinnerStrong}, {kPrinted, msg::AfterRaceTalkCheerAgain}});
            break;
    }
    return 1;
}

// The counterpart for friend two, who says the lines that friend has in the talk of two.
int afterFriendTwoTalk() {
    const FaceKey f2 = friendFace(kRaceDayFriendTwo);
    const RaceOutcome outcome = outcomeOf(winnerParam);
    setMessageHorse(winnerParam, 0);
    RaceDayTalk talk(musicOf(outcome));
    switch (outcome) {
        case RaceOutcome::kPlayer:
            talk.play({{f2, msg::AfterRaceTalkWeWon},
                       {kPrinted, msg::AfterRaceTalkRunnerStrong},
                       {secretaryFace(), msg::AfterRaceTalkThanksSupport},
                       {f2, msg::AfterRaceTalkBestDay}});
            break;
        case RaceOutcome::kClub:
            talk.play({{f2, msg::AfterRaceTalkClubWon}, {kPrinted, msg::AfterRaceTalkYouWinNext}});
            break;
        case RaceOutcome::kOther:
            talk.play({{f2, msg::AfterRaceTalkPity}, {kPrinted, msg::AfterRaceTalkGoodRace}});
            break;
    }
    return 1;
}

// The club friend's word on the club owner's best place (16: none of its horses finished).
void clubFriendPlaceRemark(RaceDayTalk& talk, std::uint32_t place) {
    // The missing-place marker never reaches the result lookup. Ownership is tested again before
    // the horse is named as the club's.
    const std::uint32_t horse = place == kNoRunnerPosition ? kNoHorse : resultHorseAtPlace(place);
    if (place != kNoRunnerPosition && isClubOwnedHorse(horse)) {
        setMessageHorse(horse, 0);
        // Places count from 0, so place 2 is spoken as 3.
        talk.sayNumber(clubFriendFace(), msg::GroupAfterRaceClubPlace, place + 1);
    } else {
        talk.say(clubFriendFace(), msg::GroupAfterRaceClubNowhere);
    }
}
std::uint32_t randomFriendIndex() { return randomBelow(kFriendCount); }

// Chooses among four endings: a win by the player, by the club, by another owner's horse bred on
// the player's farm, or by any other horse. The places come from afterGroupTalkDue, the winner
// from winnerParam.
int afterGroupTalk() {
    const std::uint32_t a = runnerParam[0];
    const std::uint32_t b = runnerParam[1];
    const std::uint32_t playersBest = resultHorseAtPlace(a);
    const FaceKey s = secretaryFace();
    const RaceOutcome outcome = outcomeOf(winnerParam);
    // The breeder matters only when another owner has won; a home-bred winner of the player or the
    // club takes its owner's ending.
    const bool bredAtHome = outcome == RaceOutcome::kOther && horseBreeder(winnerParam) == kPlayerFarm;
    setMessageHorse(winnerParam, 0);
    // A home-bred winner is good news although the player lost, so it does not get the defeat
    // music.
    RaceDayTalk talk(bredAtHome ? kConversationMusic : musicOf(outcome));
    if (outcome == RaceOutcome::kPlayer) {
        talk.play({{friendFace(kRaceDayFriendTwo), msg::GroupAfterRacePlayerWon},
                   {s, msg::GroupAfterRaceRunnerDidWell},
                   {friendFace(kFriendZero), msg::GroupAfterRaceWorthComing},
                   {friendFace(kFriendOne), msg::GroupAfterRaceCongratulations}});
        if (isClubActive()) clubFriendPlaceRemark(talk, b);
        // The friend is drawn once and kept, so that the name in the message and the face shown
        // belong together.
        const std::uint32_t f = randomFriendIndex();
        setMessageFriend(f, 0);
        talk.say(friendFace(f), msg::GroupAfterRaceCelebrateTonight);
    } else if (outcome == RaceOutcome::kClub) {
        talk.open(s, msg::GroupAfterRaceClubWon);
        // The message horse changes to the player's best finisher for the place line and back to
        // the winner for the closing one.
        setMessageHorse(playersBest, 0);
        talk.sayNumber(s, msg::GroupAfterRacePlayerPlace, a + 1);
        setMessageHorse(winnerParam, 0);
        talk.say(s, msg::GroupAfterRaceClubWinnerStrong);
    } else if (bredAtHome) {
        talk.play({{s, msg::GroupAfterRaceBredAtHomeWon},
                   {ownerFaceId(horseOwner(winnerParam)), msg::GroupAfterRaceWinnerOwnerThanks},
                   {s, msg::GroupAfterRaceBreederJoy}});
    } else {
        talk.open(friendFace(kRaceDayFriendTwo), msg::GroupAfterRaceLost);
        setMessageHorse(playersBest, 0);
        talk.sayNumber(friendFace(kFriendOne), msg::GroupAfterRaceLostPlace, a + 1);
        talk.say(friendFace(kFriendZero), msg::GroupAfterRaceNextTime);
    }
    return 1;
}

// The congratulation of an owner close to the player: four lines and the fame it brings.
struct Congratulation {
    // Spoken in turn: entries 0 and 2 by the owner, 1 and 3 by the secretary.
    MessageNumber messages[4];
    // Goes to the player's own owner record, not to the owner who congratulates.
    std::uint32_t fame;
};
void congratulate(const Congratulation& c) {
    // Asked once and kept, because closestOwner shuffles and may name a different owner among
    // equals on the next call.
    const std::uint32_t owner = closestOwner();
    setMessageRace(currentRaceId(), 0);
    setMessageOwner(owner, 0);
    {
        RaceDayTalk talk(kKeepMusic);
        const FaceKey face = ownerFaceId(owner);
        talk.play({{face, c.messages[0]},
                   {secretaryFace(), c.messages[1]},
                   {face, c.messages[2]},
                   {secretaryFace(), c.messages[3]}});
    }
    addOwnerFame(kPlayerOwnerId, c.fame);
}

// A first win brings more fame the higher the race: 500 for a G1 race, 250 for another graded one,
// 100 for the rest.
constexpr Congratulation kFirstWinG1{
    {msg::BigWinCongrats, msg::BigWinThanks, msg::FirstWinIsG1OwnerRemark, msg::FirstWinIsG1Secretary}, 500};
constexpr Congratulation kFirstWinGraded{
    {msg::GradedWinCongrats, msg::GradedWinThanks, msg::FirstWinIsGradedOwnerRemark, msg::FirstWinIsGradedSecretary},
    250};
constexpr Congratulation kFirstWinOther{
    {msg::FirstWinCongrats, msg::FirstWinThanks, msg::FirstWinOwnerRemark, msg::FirstWinSecretary}, 100};
constexpr Congratulation kFirstGradedWin{
    {msg::GradedWinCongrats, msg::GradedWinThanks, msg::FirstGradedWinOwnerRemark, msg::FirstGradedWinSecretary}, 100};
constexpr Congratulation kFirstG1Win{
    {msg::BigWinCongrats, msg::BigWinThanks, msg::FirstG1WinOwnerRemark, msg::FirstG1WinSecretary}, 100};

// One speech covers every first reached in the same race. A first win in a G1 race therefore also
// closes the first graded win (column 6) and the first G1 win (column 7), and one in a lesser
// graded race closes column 6 only.
int congratulateFirstWin() {
    if (currentRaceIsG1Race()) {
        congratulate(kFirstWinG1);
        setEventDone(kAfterHomeRaceEvents, 6, 1);
        setEventDone(kAfterHomeRaceEvents, 7, 1);
    } else if (currentRaceGraded()) {
        congratulate(kFirstWinGraded);
        setEventDone(kAfterHomeRaceEvents, 6, 1);
    } else {
        congratulate(kFirstWinOther);
    }
    return 1;
}
// The speech is a template argument, which gives the table a plain function without arguments;
// this works because the constants have static storage.
template <const Congratulation& C>
int congratulateOnce() {
    congratulate(C);
    return 1;
}
// A G1 win is above a graded one, so column 6 is closed too and no first graded win is celebrated
// afterwards.
int congratulateFirstG1Win() {
    congratulate(kFirstG1Win);
    setEventDone(kAfterHomeRaceEvents, 6, 1);
    return 1;
}

int celebrateCentralG1Set() {
    // The condition of this column leaves nothing in winnerParam, so the winner is read from the
    // result again.
    const std::uint32_t w = winner();
    const std::uint32_t jockey = lastJockeyAtPlace(0);
    const std::uint32_t trainer = horseTrainer(w);
    const std::uint32_t clubFriend = clubOwnerFriend();
    setMessageHorse(w, 0);
    setMessageJockey(jockey, 0);
    setMessageTrainer(trainer, 0);
    RaceDayTalk talk(kConversationMusic);
    talk.play({{secretaryFace(), msg::CentralG1SetSecretary},
               {jockeyFaceId(jockey), msg::CentralG1SetJockey},
               {trainerFaceId(trainer), msg::CentralG1SetTrainer}});
    if (isClubActive()) talk.say(clubFriendFace(), msg::CentralG1SetClub);
    for (std::uint32_t i = 0; i < kFriendCount; ++i) {
        // The friend who owns the club is passed over here, as the club has its own line above;
        // friends not yet met stay silent.
        if (i == clubFriend || !hasMetFriend(i)) continue;
        // The friends' messages lie in a row by friend index, so a friend who is skipped does not
        // shift the others: friend 2 uses the base number plus 2.
        talk.say(friendFace(i), msg::CentralG1SetFriends + i);
    }
    return 1;
}

// clang-format off
constexpr std::array<EventCondition, 4> kBeforeHomeRaceConditions = {
    twoFriendTalkDue, friendZeroTalkDue, friendTwoTalkDue, groupTalkDue};
// Each entry belongs to the condition at the same position. That position is also the column of
// the done flag, so an entry can only be moved together with its partner and the literal columns
// in the code.
constexpr std::array<EventHandler, 4> kBeforeHomeRaceActions = {
    playTwoFriendTalk, playFriendTalk<kFriendZero>, playFriendTalk<kRaceDayFriendTwo>, playGroupRaceTalk};

// The literal columns 5 to 9 used with kAfterHomeRaceEvents are positions in this table: first
// win, first graded win, first G1 win, central G1 set and graded set.
constexpr std::array<EventCondition, 11> kAfterHomeRaceConditions = {
    firstMeetingDue,   afterTwoFriendTalkDue, afterFriendZeroTalkDue, afterFriendTwoTalkDue,
    afterGroupTalkDue, firstWinDue,           firstGradedWinDue,      firstG1WinDue,
    centralG1SetDue,   isLastGradedRaceWon,   wagerDue};
// Has to keep the order of the conditions, since an action reads what its own condition has noted.
constexpr std::array<EventHandler, 11> kAfterHomeRaceActions = {
    meetFriendTwo,     afterTwoFriendTalk,    afterFriendZeroTalk,        afterFriendTwoTalk,
    afterGroupTalk,    congratulateFirstWin,  congratulateOnce<kFirstGradedWin>, congratulateFirstG1Win,
    celebrateCentralG1Set, celebrateGradedSet, settleWager};
// clang-format on

}  // namespace

// --- What the rows read ------------------------------------------------------------------------

bool currentRaceIsG1Race() { return runnerRaceObject() != nullptr && runnerRaceObject()->currentRaceIsG1() != 0; }

// Goes from betting rank to runner position and from there to the horse. A rank outside the field,
// or an empty field, gives kNoHorse.
std::uint32_t popularRunnerHorse(std::uint32_t rank) {
    if (rank >= raceRunnerCount()) return kNoHorse;
    return programmeRunnerTable().runnerHorse(runnerAtPopularity(rank));
}

namespace {
// Rank 0 is the favourite, so the first hit is the best: with the player's horses at ranks 1 and 4
// it returns 1. When there is none it returns n, one past the last rank.
std::uint32_t bestRank(std::uint32_t n, bool (*owned)(std::uint32_t)) {
    for (std::uint32_t r = 0; r < n; ++r) {
        if (owned(popularRunnerHorse(r))) return r;
    }
    return n;
}
// Signals "none" with kNoRunnerPosition, unlike bestRank with its n, so results of the two must
// not be tested alike. The search also stops at kMaxRunners, whatever n says.
std::uint32_t bestPlace(std::uint32_t n, bool (*owned)(std::uint32_t)) {
    for (std::uint32_t p = 0; p < n && p < kMaxRunners; ++p) {
        if (owned(resultHorseAtPlace(p))) return p;
    }
    return kNoRunnerPosition;
}
}  // namespace

std::uint32_t playerBestPopularityRank(std::uint32_t n) { return bestRank(n, isPlayersHorse); }
std::uint32_t clubBestPopularityRank(std::uint32_t n) { return bestRank(n, isClubOwnedHorse); }
std::uint32_t playerBestPlace(std::uint32_t n) { return bestPlace(n, isPlayersHorse); }
std::uint32_t clubBestPlace(std::uint32_t n) { return bestPlace(n, isClubOwnedHorse); }

// The club's friend is not left out: one friend below stage 3 is enough to hold back the group
// talk.
bool allFriendsAtStageThree() {
    for (std::uint32_t f = 0; f < kFriendCount; ++f) {
        if (friendStage(f) < 3) return false;
    }
    return true;
}

// Shuffling first makes the choice between equally close owners a matter of chance. With
// friendships 40, 70, 70 in shuffled order the second owner is chosen, as a later equal does not
// replace him. An empty list gives kNoOwner.
std::uint32_t closestOwner() {
    std::array<std::uint16_t, kOwnerListSize> owners{};
    const std::uint32_t n = findOwnersByFlags(kHomeRegionOwners, owners.data());
    shuffleIds16(owners.data(), n, 10);
    // The first of the largest friendship in the shuffled order, as a stable sort puts it.
    std::uint32_t best = kNoOwner;
    for (std::uint32_t i = 0; i < n; ++i) {
        // The test for kNoOwner comes first, so the friendship of a missing owner is never asked
        // for.
        if (best == kNoOwner || ownerFriendship(owners[i]) > ownerFriendship(best)) best = owners[i];
    }
    return best;
}

// Going 0 gives remark 0 or 1 and going 1 gives 2 or 3, the higher one when weather is not 0; any
// other going gives 4 whatever the weather. Going 1 with weather 2 gives 3. The five messages must
// therefore keep consecutive numbers.
MessageNumber raceConditionRemark(std::uint32_t going, std::uint32_t weather) {
    const std::uint32_t remark = going == 0 ? (weather == 0 ? 0 : 1) : going == 1 ? (weather == 0 ? 2 : 3) : 4;
    return msg::GroupRaceConditionRemarks + remark;
}

// Two answers come back from lastUnwon: the race still missing and, through the pointer, whether
// none is. A set already complete is marked done without a celebration. Otherwise the event is due
// when the missing race is the one just run, which needs a record that does not yet hold today's
// win; the callers make sure that the player won.
bool completesSet(std::uint32_t row, std::uint32_t column, RaceId (*lastUnwon)(std::uint32_t*)) {
    std::uint32_t allWon = 0;
    const RaceId left = lastUnwon(&allWon);
    if (allWon != 0) {
        setEventDone(row, column, 1);
        return false;
    }
    return left == currentRaceId();
}

int celebrateGradedSet() {
    showSecretaryMessage(msg::GradedSetComplete);
    return 1;
}

// Works like centralG1SetDue, but over graded races and with column 9.
bool isLastGradedRaceWon() {
    if (!currentRaceGraded() || !isPlayersHorse(winner())) return false;
    return completesSet(kAfterHomeRaceEvents, 9, lastUnwonGradedRace);
}

// Hands out pointers into constant tables that live as long as the program. The one size, taken
// from the conditions, serves both tables, so their lengths must agree.
EventRowHandlers beforeHomeRaceRow() {
    return {kBeforeHomeRaceConditions.data(), kBeforeHomeRaceActions.data(), kBeforeHomeRaceConditions.size()};
}
EventRowHandlers afterHomeRaceRow() {
    return {kAfterHomeRaceConditions.data(), kAfterHomeRaceActions.data(), kAfterHomeRaceConditions.size()};
}

}  // namespace qv
