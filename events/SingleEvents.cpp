// The single events (row 12), each tried alone from its place in the game: the fourth friend's
// story after the player's wins, the farm manager's first word on the mating, the club's change
// of hands, the owners met at the races (introductions, wagers, a word on their runners), the
// race programme's explanation for a new player and the secretaries' summer change.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "events/EventHandlers.h"
#include "events/EventParams.h"
#include "events/Scenes.h"
#include "events/StoryScenes.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/world/RaceCard.h"
#include "ui/ChoiceList.h"
#include "ui/MessageWindow.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"

namespace qv {

using namespace plat::literals;

namespace {

// Friend indices count from 0, so the third friend is 2 and the fourth is 3.
constexpr std::uint32_t kSingleThirdFriend = 2;
constexpr std::uint32_t kSingleFourthFriend = 3;
constexpr FindFlags kMetFriends = 1u << 29;
constexpr std::uint32_t kTokyoOrNakayama[] = {4, 5};

// The explanation of the mating is always due; once given, it is done for good.
bool isMatingExplanationDue() { return true; }

// Places count from 0, so place 0 is the winner of the last race result.
std::uint32_t singleWinner() { return resultHorseAtPlace(0); }
bool singlePlayerWon() {
    const std::uint32_t w = singleWinner();
    return isValidHorseId(w) && isPlayersHorse(w);
}
bool isG1Now() { return isG1Race(currentRaceId()); }
bool isAtTokyoOrNakayama(std::uint32_t track) {
    return std::find(std::begin(kTokyoOrNakayama), std::end(kTokyoOrNakayama), track) != std::end(kTokyoOrNakayama);
}

// --- The owners at the course --------------------------------------------------------------------

bool hasRunner(std::uint32_t owner) { return isValidHorseId(ownersRunner(owner, nullptr)); }
// The player needs a record to match the race: a win for any wager, a graded win once the grade
// reaches kGradeG3, and a G1 win for a G1 race. With graded wins but no G1 win, he passes for a
// lesser graded race and fails for a G1.
bool passesWagerTest() {
    if (playerWinCount() == 0) return false;
    const RaceId race = currentRaceId();
    if (isValidRaceId(race) && raceGrade(race) >= kGradeG3 && playerGradedWins() == 0) return false;
    return !(isG1Race(race) && playerG1Wins() == 0);
}

// Comes at even odds, and only while no owner in the friendship range 1 to 100 is found, so it
// serves a player who knows nobody yet. Word 0 receives the player's horse and word 1 the owner's,
// the order introduceOwner reads; the wager events use the opposite order.
bool isOwnerIntroductionDue() {
    if (chancePercent(50) != 0) return false;
    const std::uint32_t mine = ownersRunner(kPlayerOwnerId, nullptr);
    if (!isValidHorseId(mine) || ownersInFriendshipRange(1, 100, nullptr) != 0) return false;
    const std::uint32_t owner = pickFriendlyOwnerAtCourse(0);
    if (!isValidOwnerId(owner) || !hasRunner(owner)) return false;
    setEventStateWord(mine, 0);
    setEventStateWord(ownersRunner(owner, nullptr), 1);
    setEventOwnerParam(owner, 0);
    return true;
}

// Needs a go-between of friendship 1 or more and a stranger who has a runner. Owner parameter 0 is
// the go-between and 1 the stranger, and word 1 holds the stranger's horse, since
// ownerIntroducesOwner speaks of that one.
bool isOwnerIntroducingOwnerDue() {
    if (chancePercent(50) != 0) return false;
    const std::uint32_t mine = ownersRunner(kPlayerOwnerId, nullptr);
    if (!isValidHorseId(mine)) return false;
    const std::uint32_t a = pickFriendlyOwnerAtCourse(1);
    if (!isValidOwnerId(a)) return false;
    const std::uint32_t b = pickStrangerOwnerAtCourse();
    if (!isValidOwnerId(b) || !hasRunner(b)) return false;
    setEventOwnerParam(a, 0);
    setEventOwnerParam(b, 1);
    setEventStateWord(mine, 0);
    setEventStateWord(ownersRunner(b, nullptr), 1);
    return true;
}

// Looks through the three most popular runners for the player's best one and for the first horse
// whose owner is at the course. If rank 0 belongs to a present owner, rank 1 to the player and
// rank 2 to another present owner, the rank 0 owner proposes. His friendship is tested only after
// the search, so at friendship 0 the event fails without trying the next owner.
bool isWagerProposalDue() {
    if (!passesWagerTest() || chancePercent(50) != 0) return false;
    std::uint32_t owner = kNoOwner, ownersHorse = kNoHorse, mine = kNoHorse;
    ProgrammeRunnerTable& table = programmeRunnerTable();
    for (std::uint32_t rank = 0; rank < 3; ++rank) {
        const std::uint32_t runner = runnerAtPopularity(rank);
        // A field of fewer than three runners leaves some of these ranks without a runner.
        if (runner >= raceRunnerCount()) continue;
        const std::uint32_t h = table.runnerHorse(runner);
        if (!isMainHorseId(h)) continue;
        if (isPlayersHorse(h) && !isValidHorseId(mine)) mine = h;
        if (!isValidOwnerId(owner) && isOwnerAtCourse(horseOwner(h)) != 0) {
            owner = horseOwner(h);
            ownersHorse = h;
        }
    }
    if (!isValidOwnerId(owner) || ownerFriendship(owner) == 0 || !isValidHorseId(mine)) return false;
    // For the wagers word 0 is the owner's horse and word 1 the player's; proposeOwnerWager relies
    // on this order when it builds the pledge.
    setEventOwnerParam(owner, 0);
    setEventStateWord(ownersHorse, 0);
    setEventStateWord(mine, 1);
    return true;
}

// Only the player's horse is stored, in word 1, because the owner is not known until the player
// picks one in offerWagersToOwners. The minimum friendship of 30 matches the list built there, so
// change both together.
bool isWagerOfferDue() {
    if (!passesWagerTest()) return false;
    const std::uint32_t mine = ownersRunner(kPlayerOwnerId, nullptr);
    if (!isValidHorseId(mine)) return false;
    setEventStateWord(mine, 1);
    return isValidOwnerId(pickFriendlyOwnerAtCourse(30));
}

// The minimum friendship of 1 matches the list ownerTalksAboutRunner offers.
bool isRunnerTalkDue() { return playerRunsInCurrentRace() && isValidOwnerId(pickFriendlyOwnerAtCourse(1)); }

bool isNobodyToMeet() {
    const std::uint32_t owner = pickFriendlyOwnerAtCourse(0);
    return !isValidOwnerId(owner) || ownerFriendship(owner) == 0;
}

// The present owners of friendship min to max, ended by 50.
std::vector<std::uint16_t> presentOwners(std::uint32_t min, std::uint32_t max) {
    // One entry more than there are owners leaves room for the end mark.
    std::vector<std::uint16_t> owners(kOwnerCount + 1, static_cast<std::uint16_t>(kNoOwner));
    const std::uint32_t n = ownersInFriendshipRange(min, max, owners.data());
    // Cutting the list to the owners found drops the end mark, so callers go by size and empty.
    owners.resize(n);
    return owners;
}

// The player picks one of the owners by name; kNoOwner when he cancels.
std::uint32_t pickPresentOwner(const std::vector<std::uint16_t>& owners) {
    // The list keeps pointers, not copies, so the names must stay valid until askChoice returns.
    // Names and owners share their order, which lets the chosen row index the owners directly.
    std::vector<const char*> names;
    for (const std::uint16_t o : owners) names.push_back(ownerPersonName(o));
    const int row = askChoice(static_cast<std::uint32_t>(names.size()), names.data(), 1, sceneWindow(), 0, 10, 0);
    return row >= 0 && static_cast<std::size_t>(row) < owners.size() ? owners[static_cast<std::size_t>(row)] : kNoOwner;
}

void removeOwnerFromList(std::vector<std::uint16_t>& owners, std::uint32_t owner) {
    owners.erase(std::remove(owners.begin(), owners.end(), owner), owners.end());
}

// The friendship gain stands outside the window check, so a run without a window changes the world
// in the same way. The result 0 leaves the event pending, to come again when its condition holds.
int introduceOwner() {
    const std::uint32_t owner = eventOwnerParam(0);
    if (canShowScenes()) {
        setMessageHorse(eventStateWord(0), 0);
        setMessageOwner(owner, 0);
        setMessageHorse(eventStateWord(1), 1);
        const FaceKey s = secretaryFace();
        const FaceKey face = ownerFaceId(owner);
        opensWith(face, msg::OwnerIntroductionHello);
        says(s, msg::OwnerIntroductionSecretary);
        says(face, msg::OwnerIntroductionPraisesRunner);
        says(s, msg::OwnerIntroductionPraisesHis);
        says(face, msg::OwnerIntroductionGoodRace);
        printed(msg::OwnerIntroductionLeaves);
        says(s, msg::OwnerIntroductionPleasant);
        closeMessageWindow();
    }
    addOwnerFriendship(owner, 5);
    return 0;
}

int ownerIntroducesOwner() {
    const std::uint32_t a = eventOwnerParam(0);
    const std::uint32_t b = eventOwnerParam(1);
    if (canShowScenes()) {
        setMessageOwner(a, 0);
        setMessageOwner(b, 1);
        setMessageHorse(eventStateWord(0), 0);
        setMessageHorse(eventStateWord(1), 1);
        const FaceKey s = secretaryFace();
        opensWith(ownerFaceId(a), msg::OwnerIntroducesOwnerHello);
        says(s, msg::OwnerIntroducesOwnerGreeting);
        says(ownerFaceId(a), msg::OwnerIntroducesOwnerThisIs);
        says(ownerFaceId(b), msg::OwnerIntroducesOwnerNewcomer);
        says(s, msg::OwnerIntroducesOwnerOurRunner);
        says(ownerFaceId(b), msg::OwnerIntroducesOwnerToughRival);
        says(ownerFaceId(a), msg::OwnerIntroducesOwnerGetAlong);
        says(s, msg::OwnerIntroducesOwnerLikewise);
        closeMessageWindow();
    }
    // The go-between, already an acquaintance, gains 2, while the newly met owner gains 5.
    addOwnerFriendship(a, 2);
    addOwnerFriendship(b, 5);
    return 0;
}

// Without a window nobody can accept, so no pledge is made. The result 0 keeps the event open for
// later races whether the player accepts or declines.
int proposeOwnerWager() {
    if (!canShowScenes()) return 0;
    const std::uint32_t owner = eventOwnerParam(0);
    const FaceKey face = ownerFaceId(owner);
    setMessageOwner(owner, 0);
    setMessageHorse(eventStateWord(1), 1);
    setMessageHorse(eventStateWord(0), 0);
    opensWith(face, msg::WagerProposal);
    if (askWithFace(secretaryFace(), messageText(msg::WagerAskBet).c_str(), ClearFirst::Yes) != 0) {
        // The pledge takes the player's horse, the owner and then the owner's horse, so word 1
        // comes before word 0.
        setRivalPledge({static_cast<std::uint16_t>(eventStateWord(1)), static_cast<std::uint16_t>(owner),
                          static_cast<std::uint16_t>(eventStateWord(0))});
        says(face, msg::WagerProposalAccepted);
    } else {
        says(face, msg::WagerProposalDeclined);
    }
    closeMessageWindow();
    return 0;
}

// Lets the player approach the present owners one after another until he cancels, a wager is
// agreed or the list runs out. At most one pledge is made in a visit.
int offerWagersToOwners() {
    std::vector<std::uint16_t> owners = presentOwners(30, 100);
    if (owners.empty() || !canShowScenes()) return 0;
    const std::uint32_t mine = eventStateWord(1);
    setMessageHorse(mine, 1);
    showSecretaryMessage(msg::OwnersAtCourseWhoToTalkTo);
    while (!owners.empty()) {
        const std::uint32_t owner = pickPresentOwner(owners);
        if (!isValidOwnerId(owner)) break;
        const std::uint32_t his = ownersRunner(owner, nullptr);
        const FaceKey face = ownerFaceId(owner);
        setMessageOwner(owner, 0);
        setMessageHorse(his, 0);
        opensWith(face, msg::WagerOfferGreeting);
        if (askWithFace(secretaryFace(), messageText(msg::WagerAskBet).c_str(), ClearFirst::Yes) != 0) {
            // The chance of acceptance grows with friendship: 30 gives 65 percent, 45 gives 72
            // after integer division, and 100 gives certainty.
            if (chancePercent(ownerFriendship(owner) / 2 + 50) != 0) {
                says(face, msg::WagerOfferAccepted);
                closeMessageWindow();
                setRivalPledge({static_cast<std::uint16_t>(mine), static_cast<std::uint16_t>(owner),
                                  static_cast<std::uint16_t>(his)});
                // Leaving here skips the friendship gain and the removal below, which belong to
                // talks that end without a wager.
                break;
            }
            says(face, msg::WagerOfferRefused);
        }
        closeMessageWindow();
        // Both a refusal by the owner and a player who declines to bet earn 1 point. Removing the
        // owner afterwards keeps him from being asked twice and makes the loop end.
        addOwnerFriendship(owner, 1);
        removeOwnerFromList(owners, owner);
    }
    return 0;
}

// The player hears one owner on his own runner and gains 1 friendship with him. Cancelling the
// list ends the event without a gain.
int ownerTalksAboutRunner() {
    const std::vector<std::uint16_t> owners = presentOwners(1, 100);
    if (owners.empty() || !canShowScenes()) return 0;
    showSecretaryMessage(msg::OwnersAtCourseWhoToTalkTo);
    const std::uint32_t owner = pickPresentOwner(owners);
    if (!isValidOwnerId(owner)) return 0;
    std::uint32_t runner = 16;
    const std::uint32_t his = ownersRunner(owner, &runner);
    setMessageOwner(owner, 0);
    setMessageHorse(his, 0);
    std::uint32_t total = 0;
    const std::uint32_t count = raceRunnerCount();
    for (std::uint32_t i = 0; i < count; ++i) total += runnerRating(i);
    // The mean is rounded down: ratings 70, 65 and 61 sum to 196 and give 65, so a runner rated 65
    // is not weaker but one rated 64 is. The zero test avoids a division when the field is empty.
    const std::uint32_t mean = count != 0 ? total / count : 0;
    const bool favourite = runnerPopularity(runner) == 0;
    const bool weaker = runnerRating(runner) < mean;
    // Being the favourite outranks a low rating, so a favourite below the mean still gets the
    // favourite's line. A G1 race replaces the line with its own version below, chosen by the same
    // two tests.
    MessageNumber message =
        favourite ? msg::OwnerRunnerFavourite : (weaker ? msg::OwnerRunnerForExperience : msg::OwnerRunnerInForm);
    if (isG1Now()) {
        setMessageRace(currentRaceId(), 0);
        message = favourite ? msg::OwnerRunnerG1Favourite
                            : (weaker ? msg::OwnerRunnerG1Outclassed : msg::OwnerRunnerG1Chance);
    }
    opensWith(ownerFaceId(owner), msg::OwnerRunnerTalk);
    printed(message);
    closeMessageWindow();
    addOwnerFriendship(owner, 1);
    return 0;
}

int sayNobodyToMeet() {
    showSecretaryMessage(msg::OwnersAtCourseNobody);
    return 0;
}

// --- The fourth friend ------------------------------------------------------------------------

bool passesFourthFriendRaceTest() {
    if (chancePercent(50) == 0 || isWeek(5, 2)) return false;
    if (friendStage(kSingleFourthFriend) != 3 || clubOwnerFriend() == kSingleFourthFriend) return false;
    return isG1Now() && isAtTokyoOrNakayama(raceTrackId(currentRaceId())) && singlePlayerWon();
}

// The search takes a plain function, so the fame range reaches isOfSimilarFame through these two
// variables. They must be set before findOwners runs.
std::uint32_t fameLow = 0, fameHigh = 0;
std::uint32_t isOfSimilarFame(std::uint32_t owner) {
    if (isPlayerOwner(owner) || isClubOwner(owner)) return 0;
    const std::uint32_t fame = ownerFame(owner);
    return fame >= fameLow && fame <= fameHigh ? 1 : 0;
}
// Looks for an owner within 500 fame of the player, leaving out the player and the club. The lower
// bound stops at 0 because the values are unsigned: fame 300 gives the range 0 to 800, and fame
// 1200 gives 700 to 1700. The list itself is not used, since the pick is read from lastFoundOwner
// right after the search.
std::uint32_t ownerOfSimilarFame() {
    const std::uint32_t fame = ownerFame(kPlayerOwnerId);
    fameLow = fame > 500 ? fame - 500 : 0;
    fameHigh = fame + 500;
    std::vector<std::uint16_t> owners(kOwnerCount + 1);
    findOwners(kHomeRegionPeople | kKeepBestPick, isOfSimilarFame, owners.data());
    return lastFoundOwner;
}

// Word 0 is written before the tests, so it changes even when the meeting is not due. The fourth
// friend can be met only once the third has left stage 0.
bool isFourthFriendMeetingDue() {
    setEventStateWord(singleWinner(), 0);
    return singlePlayerWon() && isG1Now() && friendStage(kSingleFourthFriend) == 0 &&
           friendStage(kSingleThirdFriend) != 0;
}
bool isQuizDue() {
    if (friendStage(kSingleFourthFriend) != 2 || !singlePlayerWon() || !isG1Now() ||
        !isAtTokyoOrNakayama(raceCardTrack()))
        return false;
    setEventStateWord(singleWinner(), 0);
    return true;
}
// Falls due in every fifth year of the club, at ages 4, 9, 14 and so on; for an age of 999 the
// current year is used instead. Two met friends are required because one of them may already own
// the club, which would leave nobody to succeed.
bool isClubChangeDue() {
    if (!isClubFounded()) return false;
    std::array<std::uint16_t, 8> friends{};
    if (findFriendsByFlags(kMetFriends, friends.data()) < 2) return false;
    const std::uint32_t age = clubAge() == 999 ? currentYear() : clubAge();
    return age % 5 == 4;
}
// The race test comes first, so the search among the owners runs only when its draw and the win
// allow it. The actions read the winner from word 0 and the rival from owner parameter 0.
bool isOwnerReportDue() {
    if (!passesFourthFriendRaceTest()) return false;
    const std::uint32_t owner = ownerOfSimilarFame();
    if (!isValidOwnerId(owner)) return false;
    setEventStateWord(singleWinner(), 0);
    setEventOwnerParam(owner, 0);
    return true;
}
// Depends on the event in column 3 of the row before the home races, so the remark can follow only
// after that one is done.
bool isDerbyRemarkDue() {
    if (isEventDone(kBeforeHomeRaceEvents, 3) == 0 || currentRaceId() != race_id::ColtsSecondLeg ||
        raceCardTrack() != kTokyoTrack || clubOwnerFriend() == kSingleFourthFriend || !singlePlayerWon()) {
        return false;
    }
    setEventStateWord(singleWinner(), 0);
    return true;
}
bool isProgrammeExplanationDue() { return currentYear() == 0 && isWeek(0, 0) && optionFlag11() != 0; }
// The two weeks frame the summer change: the first brings the other secretary in and the second
// brings the usual one back.
bool isSummerChangeWeek() { return isWeek(7, 1) || isWeek(8, 0); }
// Column 10 of this row is the owner report, so the tip can come only until that report has been
// given.
bool isFreeFoalTipDue() { return passesFourthFriendRaceTest() && isEventDone(kSingleEvents, 10) == 0; }

// The stage rises before the window check, so the story moves on without a window too. The result
// 1 marks the meeting done.
int meetFourthFriend() {
    setFriendStage(kSingleFourthFriend, 1);
    if (!canShowScenes()) return 1;
    const SceneMusic music;
    PicturePanel panel(0, 0, 800, 512, friendScenePicture(kSingleFourthFriend), 200, 128);
    setMessageHorse(eventStateWord(0), 0);
    opensWith(friendSceneFaceId(), msg::FriendThreeMeetingHello);
    printed(msg::FriendThreeMeetingFlair);
    closeMessageWindow();
    return 1;
}

// Answer 0 is the right one, 1 a wrong one, 2 and 3 the last wrong one in a man's and a
// woman's words.
std::string quizAnswer(std::uint32_t question, std::uint32_t answer) {
    // Each question owns four consecutive messages, so question 2 with answer 3 reads offset 11,
    // the last of twelve.
    return messageText(msg::FriendThreeQuizAnswers + (4 * question + answer));
}

int fourthFriendQuiz() {
    // The question is drawn whether or not a window shows it; nobody answers without one,
    // which counts as a wrong answer.
    std::array<std::uint32_t, 3> place = {0, 1, 2};
    // After the shuffle place[0] is the row of the right answer: with place 2, 0, 1 the right
    // answer stands in row 2 and the wrong ones in rows 0 and 1.
    shuffleIds32(place.data(), 3, 5);
    const std::uint32_t question = randomBelow(3);
    if (!canShowScenes()) return 1;
    const SceneMusic music;
    PicturePanel panel(0, 0, 800, 512, friendScenePicture(kSingleFourthFriend), 200, 128);
    const bool woman = ownerSex(kPlayerOwnerId) == 1;
    std::array<std::string, 3> answers;
    answers[place[0]] = quizAnswer(question, 0);
    answers[place[1]] = quizAnswer(question, 1);
    // Question 0 uses the same last answer for both sexes; only questions 1 and 2 have a woman's
    // wording.
    answers[place[2]] = quizAnswer(question, question != 0 && woman ? 3 : 2);
    const std::array<const char*, 3> items = {answers[0].c_str(), answers[1].c_str(), answers[2].c_str()};
    setMessageHorse(eventStateWord(0), 0);
    opensWith(friendSceneFaceId(), msg::FriendThreeQuizAsks);
    // No click is awaited here, because the answer list that follows does the waiting while the
    // question stays visible.
    printMessage(messageText(msg::FriendThreeQuizQuestions + question).c_str(), ClearFirst::Yes, WaitClick::No);
    const int chosen = askChoice(3, items.data(), 1, sceneWindow(), 0, 10, 0);
    // A cancelled list gives a negative row and counts as a wrong answer. Only the right answer
    // lifts the friend to stage 3; after a wrong one the stage stays as it was, yet the result 1
    // still marks the quiz done.
    if (chosen >= 0 && static_cast<std::uint32_t>(chosen) == place[0]) {
        printed(msg::FriendThreeQuizRight);
        setFriendStage(kSingleFourthFriend, 3);
    } else {
        printed(msg::FriendThreeQuizWrong);
    }
    printed(msg::FriendThreeQuizGoodbye);
    closeMessageWindow();
    return 1;
}

// Each of the two questions is asked again, after a repeated explanation, until the player answers
// yes. The closing line takes the farm's region name twice because the message has two places for
// it.
int explainMating() {
    if (!canShowScenes()) return 1;
    opensWith(breederFaceId(kPlayerFarm), msg::MatingExplanationIntro);
    for (const MessageNumber question : {msg::MatingExplanationFirst, msg::MatingExplanationSecond}) {
        while (!asksInWindow(question)) printed(msg::MatingExplanationAgain);
    }
    const char* region = breederRegionName(kPlayerFarm);
    printedText(formatMessage(msg::MatingExplanationRegionSires, region, region).c_str());
    closeMessageWindow();
    return 1;
}

// Returns only with a friend the player has confirmed. Cancelling the list or answering no brings
// the list back, so the caller must pass at least one candidate.
std::uint32_t pickNewClubFriend(const std::vector<std::uint16_t>& candidates) {
    for (;;) {
        const int row = runChoiceList(
            static_cast<std::uint32_t>(candidates.size()),
            [&](std::uint32_t i) {
                // Each label overwrites the previous one in the shared scene buffer, so the list
                // has to take over a label before it asks for the next.
                return formatString(sceneText(), 512, "%s  %s", friendName(candidates[i]),
                                    personSexName(friendSex(candidates[i])));
            },
            0, sceneWindow(), 0, 10, 0);
        if (row < 0 || static_cast<std::size_t>(row) >= candidates.size()) continue;
        const std::uint32_t picked = candidates[static_cast<std::size_t>(row)];
        setMessageFriend(picked, 0);
        if (asksInWindow(msg::ClubChangeConfirmFriend)) return picked;
    }
}


// The player is asked whether to keep the present owner, but keeping him works only while the club
// has at least five horses in the home region. With four he steps down and a successor is chosen
// as if the player had said no. The result is 0 on each path, so the event can return in a later
// due year.
int changeClubOwner() {
    std::array<std::uint16_t, 8> met{};
    const std::uint32_t n = findFriendsByFlags(kMetFriends, met.data());
    std::vector<std::uint16_t> candidates;
    for (std::uint32_t i = 0; i < n; ++i) {
        // The present club owner may be among the met friends and cannot succeed himself.
        if (met[i] != clubOwnerFriend()) candidates.push_back(met[i]);
    }
    if (candidates.empty()) return 0;
    if (!canShowScenes()) return 0;  // nobody to answer: the club stays as it is
    const FaceKey s = secretaryFace();
    const FaceKey clubFace = ownerFaceId(kClubOwnerId);
    opensWith(s, msg::ClubChangeConsult);
    if (asksInWindow(msg::ClubChangeAskKeep)) {
        printed(msg::ClubChangeKept);
        std::vector<std::uint16_t> horses(kHorseIdCount + 1);
        if (findOwnerHorsesByFlags(kHomeRegionHorses, kClubOwnerId, horses.data()) >= 5) {
            says(clubFace, msg::ClubChangeOwnerStays);
            closeMessageWindow();
            return 0;
        }
        says(clubFace, msg::ClubChangeOwnerSteppingDown);
        says(s, msg::ClubChangeChooseNew);
    }
    // The retiring owner's suggestion is drawn at random and binds nobody: the player chooses
    // freely from two or more candidates, and a single candidate takes over without a list.
    const std::uint32_t named = candidates[randomBelow(static_cast<std::uint32_t>(candidates.size()))];
    setMessageFriend(named, 0);
    says(clubFace, msg::ClubChangeOwnerSuggests);
    std::uint32_t chosen = candidates[0];
    if (candidates.size() >= 2) {
        says(s, msg::ClubChangeWhoNext);
        chosen = pickNewClubFriend(candidates);
    }
    setMessageFriend(chosen, 0);
    printed(msg::ClubChangeAskFriend);
    says(friendFaceId(chosen), msg::ClubChangeFriendAccepts);
    closeMessageWindow();
    handClubToFriend(chosen);
    return 0;
}

// The result 1 marks column 10 done even without a window, which also ends the free foal tips.
int fourthFriendOwnerReport() {
    if (!canShowScenes()) return 1;
    PicturePanel panel(friendScenePicture(kSingleFourthFriend));
    opensWith(friendSceneFaceId(), msg::FriendThreeNewsHello);
    setMessageHorse(eventStateWord(0), 0);
    setMessageOwner(eventOwnerParam(0), 0);
    printed(msg::FriendThreeNewsRivalOwner);
    printed(msg::FriendThreeNewsRivalBuying);
    printed(msg::FriendThreeNewsGoodbye);
    closeMessageWindow();
    return 1;
}

// The result 0 leaves the remark pending, so another win of the same race can bring it again.
int fourthFriendRemark() {
    if (!canShowScenes()) return 0;
    setMessageHorse(eventStateWord(0), 0);
    PicturePanel panel(friendScenePicture(kSingleFourthFriend));
    opensWith(friendSceneFaceId(), msg::FriendThreeRemarkCongrats);
    printed(msg::FriendThreeRemarkThrilled);
    closeMessageWindow();
    return 0;
}

int explainProgrammeButtons() {
    if (!canShowScenes()) return 1;
    const FaceKey s = secretaryFace();
    opensWith(s, msg::ProgrammeHelpIntro);
    printed(msg::ProgrammeHelpButtons);
    closeMessageWindow();
    const std::array<const char*, 4>& topics = programmeHelpTopics();
    for (;;) {
        // The inner loop explains topics until the list is cancelled. The outer loop then asks
        // whether the player is done, and a no closes the window and returns to the topics.
        for (;;) {
            const int topic = askChoice(4, topics.data(), 1, sceneWindow(), 0, 10, 0);
            if (topic < 0 || topic >= 4) break;
            showMessageOnce(s, messageText(msg::ProgrammeHelpTopics + static_cast<std::uint32_t>(topic)).c_str(),
                            sceneWindow());
        }
        openMessageWindow(s, nullptr, sceneWindow());
        // Leaving on yes keeps the window open for the lines that follow; it is closed at the end
        // of the function.
        if (asksInWindow(msg::ProgrammeHelpAskDone)) break;
        closeMessageWindow();
    }
    printed(msg::ProgrammeHelpAskAnytime);
    // Choosing to skip clears option flag 11, which isProgrammeExplanationDue tests, so the
    // explanation is not offered again while the flag stays 0.
    if (asksInWindow(msg::ProgrammeHelpAskSkip)) {
        printed(msg::ProgrammeHelpSkipped);
        setOptionFlag11(0);
    } else {
        printed(msg::ProgrammeHelpKept);
    }
    closeMessageWindow();
    return 1;
}

int swapSecretaryForSummer() {
    // The swap comes before the message, so the portrait shown is that of the secretary taking
    // over. The same toggle serves both weeks, and the month selects the arrival or the return
    // line; the result 0 lets it happen again next year.
    setCurrentSecretary(currentSecretary() == 0 ? 1 : 0);
    if (canShowScenes())
        showMessageOnce(
            currentSecretaryPortrait(),
            messageText(currentMonth() == 7 ? msg::SummerSecretaryArrives : msg::SecretaryBackFromSummer).c_str(),
            sceneWindow());
    return 0;
}

// Collects the foals without a valid owner, sorts them by ability from the highest and draws among
// the first ten. With 25 free foals the draw covers rows 0 to 9, with 4 it covers all four, and
// with none the result is kNoPony.
std::uint32_t pickFreeTopFoal() {
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    const std::uint32_t n = findPoniesByFlags(kJapaneseFarms, ponies.data());
    std::vector<std::uint16_t> free;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!isValidOwnerId(ponyOwner(ponies[i]))) free.push_back(ponies[i]);
    }
    if (free.empty()) return kNoPony;
    std::stable_sort(free.begin(), free.end(),
                     [](std::uint16_t a, std::uint16_t b) { return ponyAbility(a) > ponyAbility(b); });
    return free[randomBelow(std::min<std::uint32_t>(static_cast<std::uint32_t>(free.size()), 10))];
}

int tipFreeFoal() {
    // Starting from the player makes the loop draw at least once, and it repeats until the owner
    // is neither the player nor the club. The draws for owner and foal come before the window
    // check, so a run without a window uses the same random numbers.
    std::uint32_t owner = kPlayerOwnerId;
    while (isPlayerOwner(owner) || isClubOwner(owner)) owner = randomBelow(40);
    const std::uint32_t foal = pickFreeTopFoal();
    if (!isValidPonyId(foal) || !canShowScenes()) return 0;
    PicturePanel panel(friendScenePicture(kSingleFourthFriend));
    opensWith(friendSceneFaceId(), msg::FriendThreeNewsHello);
    // The drawn owner is only named in the talk; nothing here makes him the foal's owner.
    setMessageOwner(owner, 0);
    setMessageFoal(foal, 0);
    setMessageBreeder(ponyFarm(foal), 0);
    printed(msg::FriendThreeNewsFreeFoal);
    printed(msg::FriendThreeNewsFoalWanted);
    printed(msg::FriendThreeNewsGoodbye);
    closeMessageWindow();
    return 0;
}

}  // namespace

// Gives the owner's most popular horse in the race, or kNoHorse when he has none. The optional
// second result is its position in the field, with 16 for none.
std::uint32_t ownersRunner(std::uint32_t owner, std::uint32_t* runner) {
    ProgrammeRunnerTable& table = programmeRunnerTable();
    std::uint32_t best = kNoHorse;
    std::uint32_t bestRunner = 16;
    const std::uint32_t count = raceRunnerCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t h = table.runnerHorse(i);
        if (!isMainHorseId(h) || horseOwner(h) != owner) continue;
        // A lower popularity number is better. The strict comparison keeps the earlier runner on a
        // tie, and 16 means no horse has been accepted yet.
        if (bestRunner == 16 || runnerPopularity(i) < runnerPopularity(bestRunner)) {
            best = h;
            bestRunner = i;
        }
    }
    if (runner != nullptr) *runner = bestRunner;
    return best;
}

// Copies the friend's names, sex and face into the club owner's record and links the two. Setting
// stage 3 skips the remaining steps of the friend's story, so a fourth friend who takes the club
// no longer meets the conditions of the meeting or the quiz.
void handClubToFriend(std::uint32_t chosen) {
    setClubOwnerFamilyNameId(kClubOwnerId, friendFamilyNameId(chosen));
    setClubOwnerGivenNameId(kClubOwnerId, friendGivenNameId(chosen));
    setOwnerSex(kClubOwnerId, friendSex(chosen));
    setClubOwnerFaceId(kClubOwnerId, friendFaceId(chosen).number());
    setClubOwnerFriend(chosen);
    setFriendStage(chosen, 3);
}

bool playerRunsInCurrentRace() { return isValidHorseId(ownersRunner(kPlayerOwnerId, nullptr)); }

// The order must match the four consecutive help messages, since explainProgrammeButtons adds the
// chosen row to the first one.
const std::array<const char*, 4>& programmeHelpTopics() {
    static const std::array<const char*, 4> topics = {"リセット"_sj.c_str(), "所有馬"_sj.c_str(), "全選択"_sj.c_str(),
                                                      "全解除"_sj.c_str()};
    return topics;
}

// The position in both arrays is the event's column, so a condition and its action must stand at
// the same index. Moving an entry changes which done bit it uses and breaks the test of column 10
// in isFreeFoalTipDue. The arrays are static because the returned row holds pointers into them.
EventRowHandlers singleEventRow() {
    static constexpr std::array<EventCondition, 15> conditions = {isFourthFriendMeetingDue,  isQuizDue,
                                                                  isMatingExplanationDue,    isClubChangeDue,
                                                                  isOwnerIntroductionDue,    isOwnerIntroducingOwnerDue,
                                                                  isWagerProposalDue,        isWagerOfferDue,
                                                                  isRunnerTalkDue,           isNobodyToMeet,
                                                                  isOwnerReportDue,          isDerbyRemarkDue,
                                                                  isProgrammeExplanationDue, isSummerChangeWeek,
                                                                  isFreeFoalTipDue};
    static constexpr std::array<EventHandler, 15> actions = {
        meetFourthFriend,        fourthFriendQuiz,   explainMating,           changeClubOwner,        introduceOwner,
        ownerIntroducesOwner,    proposeOwnerWager,  offerWagersToOwners,     ownerTalksAboutRunner,  sayNobodyToMeet,
        fourthFriendOwnerReport, fourthFriendRemark, explainProgrammeButtons, swapSecretaryForSummer, tipFreeFoal};
    return {conditions.data(), actions.data(), static_cast<std::uint32_t>(conditions.size())};
}

}  // namespace qv
