// The events of a visit to a trainer's stable (row 7): the fourth friend at one stable, and the
// second friend, at the end of her story, introducing a young jockey or recommending one for a
// horse of the player's about to make its debut.
#include <algorithm>
#include <array>
#include <vector>

#include "MessageIds.h"
#include "engine/Random.h"
#include "events/EventHandlers.h"
#include "events/EventParams.h"
#include "events/Scenes.h"
#include "events/Services.h"
#include "events/StoryScenes.h"
#include "game/world/GameState.h"
#include "programme/world/RaceFinder.h"
#include "programme/world/RaceKey.h"
#include "screens/Services.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Supplies the three events that can come up on a visit to a trainer, with conditions and scenes
// paired by position. Two of the conditions also choose who the scene is about: they run a finder
// with a scoring function that gives 0 to whoever does not qualify, and read the winner from the
// finder's shared last-found variable straight after the search. The choice is left in the event
// parameters, where the scene picks it up, so a condition has to run before its scene.
constexpr std::uint32_t kTrainerVisitSecondFriend = 2;
constexpr std::uint32_t kTrainerVisitFourthFriend = 3;
constexpr std::uint32_t kFourthFriendTrainer = 59;
constexpr FindFlags kKantoJockeys = 1u << 31;
constexpr FindFlags kKansaiJockeys = 1u << 30;
// The player's unraced horses of three and four of both home regions.
constexpr FindFlags kDebutants = 0xC0C00800u;

std::uint32_t skillAndGrades(std::uint32_t j) {
    return jockeyRidingSkill1(j) + jockeyRidingSkill2(j) + jockeyRidingSkill3(j) + jockeyFrontGrade(j) +
           jockeyMiddleGrade(j) + jockeyRearGrade(j);
}
// The added 1 keeps the score between 1 and 240, apart from the 0 that means not qualified. Under
// kKeepBestPick the highest score wins, so random scores turn a search into a draw.
std::uint32_t randomScore() { return randomBelow(240) + 1; }

bool isSecondFriendFree() {
    return friendStage(kTrainerVisitSecondFriend) == 3 && clubOwnerFriend() != kTrainerVisitSecondFriend;
}

// The talent test is a template argument so that an instance is a plain function the finder can
// take. A talented jockey with 399 wins gets a random score, one with 400 gets 0.
template <bool (*Talent)(std::uint32_t)>
std::uint32_t talentedJockey(std::uint32_t j) {
    return Talent(j) != 0 && jockeyCareerWins(j) < 400 ? randomScore() : 0;
}
std::uint32_t skilledJockey(std::uint32_t j) { return jockeyCareerWins(j) < 400 ? skillAndGrades(j) : 0; }

std::uint32_t bestJockey(FindFlags flags, FinderFilter filter) {
    // The list is only room for the finder to write in, one entry longer than the number of
    // jockeys for the end mark. The result comes from lastFoundJockey, and callers test it before
    // use.
    std::vector<std::uint16_t> found(kJockeyCount + 1);
    findJockeys(flags, filter, found.data());
    return lastFoundJockey;
}

bool isFourthFriendAtStable() {
    // The chance is tested last, so a random number is drawn only at this stable and at stage 1.
    // The scene moves the stage on to 2, after which this condition fails.
    return friendStage(kTrainerVisitFourthFriend) == 1 && eventTrainerSubject() == kFourthFriendTrainer &&
           chancePercent(50);
}

bool isYoungJockeyDue() {
    // Months and weeks count from 0, so this is June in its second and fourth weeks.
    if (!isSecondFriendFree() || currentMonth() != 5 || (currentWeek() != 1 && currentWeek() != 3)) return false;
    const std::uint32_t j = bestJockey(kHomeRegionPeople | kKeepBestPick, scoreYoungJockey);
    if (!isValidJockeyId(j)) return false;
    setEventJockeyParam(j, 0);
    return true;
}

bool isJockeyRecommendationDue() {
    if (!isSecondFriendFree() || (currentMonth() == 0 && currentWeek() == 0) || currentMonth() == 5) return false;
    std::vector<std::uint16_t> horses(kHorseIdCount + 1);
    findStableHorses(kDebutants | kKeepBestPick, scoreNextWeekRunner, horses.data());
    const std::uint32_t h = lastFoundHorse;
    if (!isValidHorseId(h)) return false;
    // Stored before a jockey is sought, so the state word changes even when none is found and the
    // condition fails.
    setEventStateWord(h, 0);
    const std::uint32_t j = recommendJockey(h);
    if (!isValidJockeyId(j)) return false;
    setEventJockeyParam(j, 0);
    return true;
}

int fourthFriendAtStable() {
    // The stage moves before the test for a window, so the story advances even when nothing can be
    // shown.
    setFriendStage(kTrainerVisitFourthFriend, 2);
    if (!canShowScenes()) return 1;
    const std::uint32_t trainer = eventTrainerSubject();
    const FaceKey f3 = friendFaceId(kTrainerVisitFourthFriend);
    const FaceKey s = secretaryFace();
    setMessageTrainer(trainer, 0);
    const SceneMusic music;
    opensWith(f3, msg::FriendThreeStableMeets);
    says(s, msg::FriendThreeStableHello);
    says(trainerFaceId(trainer), msg::FriendThreeStableTrainerRecalls);
    says(f3, msg::FriendThreeStableCoats);
    printed(msg::FriendThreeStableLooksRound);
    says(s, msg::FriendThreeStableKnowsHorses);
    says(f3, msg::FriendThreeStableJoke);
    printed(msg::FriendThreeStableLaughs);
    says(s, msg::FriendThreeStableFunPerson);
    closeMessageWindow();
    return 1;
}

int introduceYoungJockey() {
    const std::uint32_t j = eventJockeyParam(0);
    if (!isValidJockeyId(j)) return 1;
    if (canShowScenes()) {
        const FaceKey f2 = friendFaceId(kTrainerVisitSecondFriend);
        const FaceKey s = secretaryFace();
        setMessageJockey(j, 0);
        const SceneMusic music;
        PicturePanel panel(friendScenePicture(kTrainerVisitSecondFriend));
        opensWith(f2, msg::YoungJockeyFriendCalls);
        says(s, msg::YoungJockeySecretaryAsks);
        says(f2, msg::YoungJockeyFewRides);
        says(s, msg::YoungJockeyIsThatSo);
        says(f2, msg::YoungJockeyCallsHimOver);
        says(jockeyFaceId(j), msg::YoungJockeyIntroducesHimself);
        says(f2, msg::YoungJockeySerious);
        printed(msg::YoungJockeyNervous);
        printed(msg::YoungJockeyCaresForHorses);
        says(jockeyFaceId(j), msg::YoungJockeyAsksForRides);
        says(f2, msg::YoungJockeyRememberHim);
        printed(msg::YoungJockeyAcquainted);
        closeMessageWindow();
    }
    // The friendship rises by 5 but to no less than 20: 3 becomes 20, 18 becomes 23. At 20
    // scoreYoungJockey gives 0, so the same jockey is not introduced again while it stays there.
    setJockeyFriendship(j, std::max<std::uint32_t>(20, jockeyFriendship(j) + 5));
    return 1;
}

int recommendJockeyForDebut() {
    const std::uint32_t j = eventJockeyParam(0);
    const std::uint32_t h = eventStateWord(0);
    if (!isValidJockeyId(j) || !isValidHorseId(h) || !canShowScenes()) return 1;
    const std::uint32_t trainer = horseTrainer(h);
    const FaceKey f2 = friendFaceId(kTrainerVisitSecondFriend);
    // The slots are filled before the first line and again after the jockey's card, so the later
    // lines do not depend on what the card left in them.
    auto setSlots = [&] {
        setMessageHorse(h, 0);
        setMessageJockey(j, 0);
        setMessageTrainer(trainer, 0);
    };
    const SceneMusic music;
    PicturePanel panel(friendScenePicture(kTrainerVisitSecondFriend));
    setSlots();
    opensWith(f2, msg::DebutJockeyFriendAsks);
    says(secretaryFace(), msg::DebutJockeyNextWeek);
    says(f2, trainer == eventTrainerSubject() ? msg::DebutJockeyHeardFromTrainer : msg::DebutJockeyHeardRumour);
    printed(msg::DebutJockeySuggested);
    showJockeyCard(j, 0);
    setSlots();
    printed(msg::DebutJockeyBringsOutBest);
    printed(msg::DebutJockeyYourChoice);
    printed(msg::DebutJockeyCheering);
    closeMessageWindow();
    return 1;
}

}  // namespace

std::uint32_t scoreYoungJockey(std::uint32_t j) {
    if (jockeyCareerWins(j) >= 50 || jockeyFriendship(j) >= 20 || skillAndGrades(j) < 10) return 0;
    return randomScore();
}

std::uint32_t scoreNextWeekRunner(std::uint32_t h) {
    const auto key = horseNextRace(h);
    if (!isValidRaceKey(key)) return 0;
    // The race key's year is compared with the horse's age, in a year of 12 months of 4 weeks. At
    // age 3 in month 11, week 3, next week is 144 + 44 + 3 + 1 = 192, which equals age 4, month 0,
    // week 0, so the turn of the year needs no case of its own.
    const std::uint32_t raceWeek = key.year() * 48 + key.month() * 4 + key.week();
    const std::uint32_t nextWeek = horseAge(h) * 48 + currentMonth() * 4 + currentWeek() + 1;
    if (raceWeek != nextWeek) return 0;
    // The added ones keep a runner's score above 0 even when both values are 0.
    return (horseAbility(h) + 1) * (horseGrowthFactor(h) + 1);
}

std::uint32_t recommendJockey(std::uint32_t h) {
    const FindFlags flags = (horseRegion(h) == 0 ? kKantoJockeys : kKansaiJockeys) | kKeepBestPick;
    const std::uint32_t ability = horseAbility(h);
    FinderFilter talent = nullptr;
    // Abilities of 61 to 65 and those below 55 fall through to the tests of sex and surface.
    if (ability >= 66) {
        talent = talentedJockey<hasJockeyTalent4>;
    } else if (ability >= 55 && ability <= 60) {
        talent = talentedJockey<hasJockeyTalent5>;
    } else if (isFemaleHorse(h)) {
        talent = talentedJockey<hasJockeyTalent1>;
    } else {
        const std::uint32_t dirt = horseDirtAptitude(h);
        const std::uint32_t turf = horseTurfAptitude(h);
        // The preference must be clear: aptitudes of 3 and 1 count, while 2 and 2 or 1 and 1 leave
        // no talent to look for.
        if ((dirt >= 2 && turf <= 1) || (turf >= 2 && dirt <= 1)) talent = talentedJockey<hasJockeyTalent2>;
    }
    if (talent != nullptr) {
        const std::uint32_t j = bestJockey(flags, talent);
        if (isValidJockeyId(j)) return j;
    }
    // Reached when no talent was sought or nobody under 400 wins has it; here the highest sum of
    // skills and grades decides.
    const std::uint32_t j = bestJockey(flags, skilledJockey);
    return isValidJockeyId(j) ? j : kNoJockey;
}

EventRowHandlers trainerVisitRow() {
    // Static, because the returned pointers must outlive the call.
    static constexpr std::array<EventCondition, 3> conditions = {isFourthFriendAtStable, isYoungJockeyDue,
                                                                 isJockeyRecommendationDue};
    static constexpr std::array<EventHandler, 3> actions = {fourthFriendAtStable, introduceYoungJockey,
                                                            recommendJockeyForDebut};
    return {conditions.data(), actions.data(), static_cast<std::uint32_t>(conditions.size())};
}

}  // namespace qv
