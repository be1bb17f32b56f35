// The events of a visit to a farm (row 8): the first meetings with the first and second
// friends, the first friend's story of a ＧⅠ winner bred from the farm's mares, a talk with the
// farm's manager, the friends' tips on a promising foal without an owner, and the second
// friend's spring recommendation of a broodmare.
#include <array>
#include <vector>

#include "MessageIds.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "events/EventHandlers.h"
#include "events/EventParams.h"
#include "events/Scenes.h"
#include "events/Services.h"
#include "events/StoryScenes.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/ResultHistory.h"
#include "screens/Services.h"
#include "ui/InputWaits.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

namespace {

// Friend numbers count from 0, so the first friend speaks the FriendZero messages and the second
// the FriendOne ones.
constexpr std::uint32_t kFirstFriend = 0;
constexpr std::uint32_t kSecondFriend = 1;
constexpr std::uint32_t kThirdFriend = 2;
constexpr std::uint32_t kFourthFriend = 3;
constexpr std::uint32_t kHokkaidoRegion = 1;
// Set by meetFirstFriend. The row runs its columns in order, so without this flag the meeting,
// which raises the stage to 1, could be followed by the story or the manager talk in the same
// visit.
constexpr EventId kFlagFirstFriendMetThisWeek{kFlagRow, 0};
constexpr FindFlags kJapanOnly = kJapaneseFarms | kKeepBestPick;

std::uint32_t visitedEventFarm() { return eventFarmSubject(); }
bool isSecondFriendsFarm(std::uint32_t farm) { return farm >= 2 && farm <= 4; }
bool isHokkaidoFarmOfAnother(std::uint32_t farm) {
    return !isPlayerFarm(farm) && breederRegion(farm) == kHokkaidoRegion;
}
bool isMetThisWeek() { return isEventDone(kFlagFirstFriendMetThisWeek) != 0; }

// --- Filters of the finders ------------------------------------------------------------------

std::uint32_t freeFoalRule = 0;
// A foal with a valid owner is out. The rule drawn by pickFreeFoal decides the rest: 0 accepts an
// ability below 38, 1 and 2 ask for at least 57, and 3 to 5 for at least 53. So one draw in six
// makes the friend praise a weak foal.
std::uint32_t isTipFoal(std::uint32_t p) {
    if (isValidOwnerId(ponyOwner(p))) return 0;
    const std::uint32_t ability = ponyAbility(p);
    if (freeFoalRule == 0) return ability < 38 ? 1 : 0;
    if (freeFoalRule <= 2) return ability >= 57 ? 1 : 0;
    return ability >= 53 ? 1 : 0;
}
std::uint32_t isMareOfFifteenOrLess(std::uint32_t m) { return mareAge(m) <= 15 ? 1 : 0; }
std::uint32_t excludedMare = kNoMare;
// The score is the ability plus 1, so that a mare of ability 0 still differs from a rejected one,
// which scores 0. Mares of 10 or older and excludedMare are rejected.
std::uint32_t youngMareScore(std::uint32_t m) { return m != excludedMare && mareAge(m) < 10 ? mareAbility(m) + 1 : 0; }
std::uint32_t nickMare = kNoMare;
// Ranks sires by fee among those whose line nicks with that of nickMare. The added 1 keeps a sire
// with a fee of 0 apart from one without a nick.
std::uint32_t nickSireScore(std::uint32_t s) {
    return hasBloodLineNick(sireBloodLine(s), mareBloodLine(nickMare)) ? sireFeeUnits(s) + 1 : 0;
}

std::uint32_t rootOf(std::uint32_t ancestor) { return bloodLineRoot(ancestorBloodLine(ancestor)); }
// Compares the root lines of the four grandparents pair by pair, six pairs at most. Roots 1, 2, 3,
// 1 fail at i = 0, k = 3; 1, 2, 3, 4 pass.
bool hasFourRoots(std::uint32_t m) {
    const std::uint32_t sire = mareSireAncestor(m);
    const std::uint32_t dam = mareDamAncestor(m);
    const std::array<std::uint32_t, 4> roots = {rootOf(ancestorSireLink(sire)), rootOf(ancestorDamLink(sire)),
                                                rootOf(ancestorSireLink(dam)), rootOf(ancestorDamLink(dam))};
    for (std::size_t i = 0; i < roots.size(); ++i) {
        for (std::size_t k = i + 1; k < roots.size(); ++k) {
            if (roots[i] == roots[k]) return false;
        }
    }
    return true;
}
std::uint32_t quickMare(std::uint32_t m) {
    return mareAge(m) < 15 && mareGrit(m) >= 4 && mareEarlySpeed(m) >= 4 && mareFinishKick(m) >= 4 &&
                   bloodLineFlagA(mareBloodLine(m)) != 0
               ? 1
               : 0;
}
std::uint32_t soundMare(std::uint32_t m) {
    return mareAge(m) < 15 && mareVitalityCap(m) >= 160 && hasFourRoots(m) ? 1 : 0;
}
// Needs both a speed of 80 or more and a line with bias 1; stayingMare is its counterpart with
// stamina and bias 2.
std::uint32_t speedMare(std::uint32_t m) {
    return mareAge(m) < 15 && mareSpeed(m) >= 80 && bloodLineSpeedStaminaBias(mareBloodLine(m)) == 1 ? 1 : 0;
}
std::uint32_t stayingMare(std::uint32_t m) {
    return mareAge(m) < 15 && mareStamina(m) >= 80 && bloodLineSpeedStaminaBias(mareBloodLine(m)) == 2 ? 1 : 0;
}
// The fallback rule. It has the same age and price bounds as isValuableYoungMare, which
// isMareRecommendationDue counts, so the mares that made the event due also pass here.
std::uint32_t dearMare(std::uint32_t m) { return mareAge(m) < 15 && marePrice(m) >= 3000 ? 1 : 0; }
// The position is the rule number that pickRecommendedMare returns, and recommendMare uses it to
// index its messages. Keep both arrays in the same order, with dearMare at 4.
constexpr std::array<FinderFilter, 5> kMareRules = {quickMare, soundMare, speedMare, stayingMare, dearMare};

// --- Conditions --------------------------------------------------------------------------------

bool isFirstFriendMeetingDue() {
    return friendStage(kFirstFriend) == 0 && friendStage(kThirdFriend) >= 2 &&
           isHokkaidoFarmOfAnother(visitedEventFarm());
}
// Needs stage 1 from an earlier meeting and at least one foal found on the visited farm. Whether a
// winner was bred from its mares is left to the action, which can still decline.
bool isFirstFriendStoryDue() {
    if (friendStage(kFirstFriend) != 1 || isMetThisWeek()) return false;
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    return findFarmPoniesByFlags(0, visitedEventFarm(), ponies.data()) != 0;
}
// The story stands one column earlier and raises the stage to 2 when it is told, so this talk
// comes up in a visit only if the story did not.
bool isManagerTalkDue() {
    return isHokkaidoFarmOfAnother(visitedEventFarm()) && friendStage(kFirstFriend) == 1 && !isMetThisWeek();
}
// A condition with a side effect: it draws a foal and leaves it in pony word 0, where
// playFriendFoalTip reads it. Callers run it after their other tests, so a visit that fails those
// draws nothing and leaves the word alone.
bool setTipFoal() {
    const std::uint32_t p = pickFreeFoal();
    if (!isValidPonyId(p)) return false;
    setEventPonyParam(p, 0);
    return true;
}
bool isFirstFriendTipDue() {
    const std::uint32_t farm = visitedEventFarm();
    const std::uint32_t month = currentMonth();
    // Months count from 0, so 3 to 6 means April to July. A friend who owns the club gives no
    // tips.
    if (breederKind(farm) > 1 || friendStage(kFirstFriend) < 3 || clubOwnerFriend() == kFirstFriend || month < 3 ||
        month > 6 || breederRegion(farm) != kHokkaidoRegion) {
        return false;
    }
    return setTipFoal();
}
bool isSecondFriendMeetingDue() {
    return friendStage(kSecondFriend) == 0 && friendStage(kFourthFriend) >= 2 &&
           isSecondFriendsFarm(visitedEventFarm());
}
// The shared gate of the second friend's tip and mare recommendation: stage 3 or more, not the
// club's owner, and a visit to one of farms 2 to 4.
bool isSecondFriendAtHome() {
    return friendStage(kSecondFriend) >= 3 && clubOwnerFriend() != kSecondFriend &&
           isSecondFriendsFarm(visitedEventFarm());
}
bool isSecondFriendTipDue() {
    const std::uint32_t month = currentMonth();
    // Months 4 to 6 are May to July; April is left to the mare recommendation, which tests for
    // month 3.
    if (!isSecondFriendAtHome() || month < 4 || month > 6) return false;
    return setTipFoal();
}
bool isMareRecommendationDue() {
    if (!isSecondFriendAtHome() || currentMonth() != 3) return false;
    std::vector<std::uint16_t> mares(kMareCount + 1);
    // At least five mares must pass the filter; with four the event stays pending for a later
    // visit.
    return findFarmMares(0, visitedEventFarm(), isValuableYoungMare, mares.data()) >= 5;
}

// --- Actions -----------------------------------------------------------------------------------

int meetFirstFriend() {
    // The stage and the flag are set before the window test, so a run without scenes moves the
    // story on just the same.
    setFriendStage(kFirstFriend, 1);
    setEventDone(kFlagFirstFriendMetThisWeek, 1);
    if (!canShowScenes()) return 1;
    const FaceKey s = secretaryFace();
    const FaceKey f0 = friendFaceId(kFirstFriend);
    const SceneMusic music;
    {
        // The inner block ends the panel's lifetime before the secretary's closing remark, while
        // the music lasts until the method returns.
        PicturePanel panel(friendScenePicture(kFirstFriend));
        opensWith(s, msg::FriendZeroMeetingSpotted);
        // The answer changes one line only: after a refusal the friend notices the visitors
        // anyway, and both ways meet at the greeting.
        if (!asksInWindow(msg::FriendZeroMeetingAskGreet)) printed(msg::FriendZeroMeetingNoticed);
        printed(msg::FriendZeroMeetingHello);
        says(f0, msg::FriendZeroMeetingIntroduces);
        saysText(s, formatMessage(msg::FriendZeroMeetingOurFarm, breederRegionName(kPlayerFarm)).c_str());
        says(f0, msg::FriendZeroMeetingBloodlines);
        printed(msg::FriendZeroMeetingExpert);
        says(s, msg::FriendZeroMeetingTeachUs);
        says(f0, msg::FriendZeroMeetingSeeYou);
        closeMessageWindow();
    }
    showSecretaryMessage(msg::FriendZeroMeetingFriendly);
    return 1;
}

// Returns 0 when the farm has no mare of fifteen or less, or none of them is the dam of a recent
// winner. The done bit then stays clear and the stage stays 1, so a later visit tries again.
int tellFirstFriendStory() {
    const std::uint32_t farm = visitedEventFarm();
    std::vector<std::uint16_t> mares(kMareCount + 1);
    const std::uint32_t count = findFarmMares(0, farm, isMareOfFifteenOrLess, mares.data());
    if (count == 0) return 0;
    // Relies on the mare list ending with an invalid id, which is why the buffer has one slot more
    // than kMareCount.
    const RaceKey race = recentG1WinnerKey(mares.data());
    if (race == kNoRaceKey) return 0;
    setFriendStage(kFirstFriend, 2);
    if (!canShowScenes()) return 1;
    const FaceKey s = secretaryFace();
    const FaceKey f0 = friendFaceId(kFirstFriend);
    const SceneMusic music;
    PicturePanel panel(friendScenePicture(kFirstFriend));
    opensWith(s, msg::FriendZeroStoryMeetAgain);
    says(f0, msg::FriendZeroStoryWantsToTalk);
    says(s, msg::FriendZeroStoryWhatAbout);
    setMessageRace(raceOfKey(race), 0);
    // The same result entry that recentG1WinnerKey checked, so the horse is valid and its dam is
    // one of the listed mares.
    const std::uint32_t winner = resultHorseAt(race, 0, 0);
    setMessageHorse(winner, 0);
    const std::uint32_t dam = horseDam(winner);
    setMessageBroodmare(dam, 0);
    says(f0, msg::FriendZeroStoryWinnersDam);
    // The dam is excluded so that the friend does not praise the same mare twice. Her message slot
    // is then reused for the new mare, so this must come after the line about the winner's dam.
    const std::uint32_t mare = bestYoungMareExcept(dam);
    setMessageBroodmare(mare, 0);
    const std::uint32_t home = mareFarm(mare);
    setMessageBreeder(home, 0);
    char place[128];
    // The player's farm is tested first, so when the player's own farm is concerned its wording
    // wins over the one for the visited farm.
    if (isPlayerFarm(home)) {
        formatString(place, sizeof place, messageText(msg::MareAtPlayersFarm).c_str(), playerFamilyName());
    } else if (home == farm) {
        formatString(place, sizeof place, "%s", messageText(msg::MareAtThisFarm).c_str());
    } else {
        formatString(place, sizeof place, "%s", breederName(home));
    }
    printedText(formatMessage(msg::FriendZeroStoryBestYoungMare, static_cast<const char*>(place)).c_str());
    printed(msg::FriendZeroStoryGoodDams);
    closeMessageWindow();
    return 1;
}

int talkWithManager() {
    // Returning 1 marks the talk as done even though nothing was shown. Below, declining the talk
    // uses it up just as accepting does.
    if (!canShowScenes()) return 1;
    opensWith(secretaryFace(), msg::ManagerTalkAsk);
    if (askYesNo(nullptr, 0, sceneWindow()) == 0) {
        printed(msg::ManagerTalkDeclined);
    } else {
        printed(msg::ManagerTalkCallsManager);
        says(breederFaceId(visitedEventFarm()), msg::ManagerTalkHorsesWell);
        says(secretaryFace(), msg::ManagerTalkComeAgain);
    }
    closeMessageWindow();
    return 1;
}

// An EventHandler takes no arguments, so the friend's number is fixed as a template argument. The
// result is 1 even if the friend was sent away, which marks that friend's tip as done.
template <std::uint32_t Friend>
int friendFoalTip() {
    playFriendFoalTip(Friend);
    return 1;
}

int meetSecondFriend() {
    setFriendStage(kSecondFriend, 1);
    if (!canShowScenes()) return 1;
    const FaceKey s = secretaryFace();
    const FaceKey f1 = friendFaceId(kSecondFriend);
    const FaceKey f2 = friendFaceId(kThirdFriend);
    const FaceKey manager = breederFaceId(visitedEventFarm());
    const SceneMusic music;
    openMessageWindow(s, nullptr, sceneWindow());
    // Either answer brings the manager; only the line that leads to him differs.
    printed(asksInWindow(msg::FriendOneMeetingAskGreet) ? msg::FriendOneMeetingCallManager
                                                        : msg::FriendOneMeetingManagerComes);
    printed(msg::FriendOneMeetingHello);
    says(manager, msg::FriendOneMeetingDaughterHere);
    // The first exchange is closed before the friend's picture goes up, and opensWith then starts
    // a second one under the manager's face.
    closeMessageWindow();
    PicturePanel panel(friendScenePicture(kSecondFriend));
    opensWith(manager, msg::FriendOneMeetingVisitors);
    says(f1, msg::FriendOneMeetingIntroduces);
    says(manager, msg::FriendOneMeetingGrewUpWithHorses);
    says(s, msg::FriendOneMeetingSecretaryIntroduces);
    says(f1, msg::FriendOneMeetingLovesFarmTalk);
    // The third friend joins in only if already met and not the club's owner; otherwise the
    // manager and the second friend fill the scene alone.
    if (hasMetFriend(kThirdFriend) && clubOwnerFriend() != kThirdFriend) {
        says(manager, msg::FriendOneMeetingAnotherGuest);
        says(f2, msg::FriendOneMeetingFriendTwoSurprised);
        says(s, msg::FriendOneMeetingYouKnowEachOther);
        says(f1, msg::FriendOneMeetingOldFriends);
        says(f2, msg::FriendOneMeetingKeenEye);
        says(f1, msg::FriendOneMeetingComeAgain);
    } else {
        says(manager, msg::FriendOneMeetingManagerPraises);
        says(f1, msg::FriendOneMeetingLeaveItToMe);
        printed(msg::FriendOneMeetingComeAgain);
    }
    closeMessageWindow();
    return 1;
}

int recommendMare() {
    // Leaves before any draw, so a run without scenes uses up the event without touching the
    // random numbers.
    if (!canShowScenes()) return 1;
    const FaceKey f1 = friendFaceId(kSecondFriend);
    const FaceKey s = secretaryFace();
    const SceneMusic music;
    opensWith(f1, msg::MareTipWelcome);
    says(s, msg::MareTipKeenToHear);
    says(f1, msg::MareTipProudOfMares);
    says(s, msg::MareTipWhichMare);
    says(f1, msg::MareTipThisOne);
    closeMessageWindow();
    std::uint32_t mare = kNoMare;
    std::uint32_t rule = pickRecommendedMare(visitedEventFarm(), &mare);
    std::uint32_t sire = kNoSire;
    // Only a mare from the fallback rule is matched with a sire. If one is found the rule becomes
    // 5, which has no entry in kRuleMessages, so the text choice below must test for 5 before it
    // indexes the array.
    if (rule == 4) {
        sire = bestNickSire(mare);
        if (isValidSireId(sire)) rule = 5;
    }
    // Without a mare the card and the reason are skipped and the talk goes straight to its closing
    // lines.
    if (isValidMareId(mare)) {
        showMareCard(mare, 0);
        setMessageBroodmare(mare, 0);
        static constexpr std::array<MessageNumber, 5> kRuleMessages = {
            msg::MareTipQuick, msg::MareTipSound, msg::MareTipSpeed, msg::MareTipStamina, msg::MareTipWellBred};
        const std::string text = rule == 5 ? formatMessage(msg::MareTipWellBredNick, bloodLineName(sireBloodLine(sire)))
                                           : messageText(kRuleMessages[rule]);
        opensWithText(f1, text.c_str());
        closeMessageWindow();
    }
    opensWith(s, msg::MareTipKeenEye);
    says(f1, msg::MareTipThinkAboutIt);
    closeMessageWindow();
    return 1;
}

}  // namespace

// The rule must be drawn before the search, because the filter receives only the foal and reads
// the rule from file scope. The pick comes from lastFoundPony; the list itself is not used.
std::uint32_t pickFreeFoal() {
    freeFoalRule = randomBelow(6);
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    findPonies(kJapanOnly, isTipFoal, ponies.data());
    return isValidPonyId(lastFoundPony) ? lastFoundPony : kNoPony;
}

// Walks back week by week from the week before the current one to the start of the year and
// returns the first G1 result whose winner has a dam in the list. Within a week day 0 is tried
// before day 1, and on each day area 0 before 1 and 2.
RaceKey recentG1WinnerKey(const std::uint16_t* mares) {
    auto isListed = [mares](std::uint32_t dam) {
        for (const std::uint16_t* m = mares; isValidMareId(*m); ++m) {
            if (*m == dam) return true;
        }
        return false;
    };
    const std::uint32_t now = currentMonth() * 4 + currentWeek();
    // The test comes before the decrement, so the unsigned counter does not wrap inside the loop.
    // In month 4, week 2, now is 18 and the first w is 17, which is month 4, week 1. In the first
    // week of January now is 0 and nothing is searched.
    for (std::uint32_t w = now; w-- > 0;) {
        const std::uint32_t month = w / 4;
        const std::uint32_t week = w % 4;
        for (std::uint32_t day = 0; day < 2; ++day) {
            for (std::uint32_t area = 0; area < 3; ++area) {
                if (!weekHasRaces(area, month, week)) continue;
                const RaceKey key = raceKeyAt(area, month, week, day, 5);
                // The key's validity is tested first, so the grade and the result are looked up
                // for valid keys only.
                if (!isValidRaceKey(key) || !isG1Race(raceOfKey(key)) || isResultEmpty(key, 0)) continue;
                const std::uint32_t winner = resultHorseAt(key, 0, 0);
                if (isValidHorseId(winner) && isListed(horseDam(winner))) return key;
            }
        }
    }
    return kNoRaceKey;
}

// Passes the mare to leave out through excludedMare, as the filter takes no second argument; it
// must be set before the search.
std::uint32_t bestYoungMareExcept(std::uint32_t mare) {
    excludedMare = mare;
    std::vector<std::uint16_t> mares(kMareCount + 1);
    findMares(kJapanOnly, youngMareScore, mares.data());
    return isValidMareId(lastFoundMare) ? lastFoundMare : kNoMare;
}

// Draws one of the first four rules and falls back to rule 4 if no mare of the farm meets it. The
// returned number is the rule that was searched last, so it matches the reason the friend gives
// for the mare.
std::uint32_t pickRecommendedMare(std::uint32_t farm, std::uint32_t* mare) {
    std::vector<std::uint16_t> mares(kMareCount + 1);
    std::uint32_t rule = randomBelow(4);
    findFarmMares(kKeepBestPick, farm, kMareRules[rule], mares.data());
    if (!isValidMareId(lastFoundMare)) {
        rule = 4;
        findFarmMares(kKeepBestPick, farm, kMareRules[rule], mares.data());
    }
    *mare = isValidMareId(lastFoundMare) ? lastFoundMare : kNoMare;
    return rule;
}

// Sets nickMare for the filter first, then takes the best scorer, the matching sire with the
// highest fee. With no match the caller gets kNoSire and keeps the plain message.
std::uint32_t bestNickSire(std::uint32_t mare) {
    nickMare = mare;
    std::vector<std::uint16_t> sires(kSireCount + 1);
    findSires(kJapanOnly, nickSireScore, sires.data());
    return isValidSireId(lastFoundSire) ? lastFoundSire : kNoSire;
}

std::uint32_t isValuableYoungMare(std::uint32_t mare) { return marePrice(mare) >= 3000 && mareAge(mare) < 15 ? 1 : 0; }

void playFriendFoalTip(std::uint32_t f) {
    if (!canShowScenes()) return;
    const FaceKey s = secretaryFace();
    const FaceKey face = friendFaceId(f);
    setMessageFriend(f, 0);
    PicturePanel panel(friendScenePicture(f));
    const SceneMusic music;
    const FriendArrival arrival = friendArrives(s, face);
    // Leaving here skips the foal altogether; the panel and the music end with the method.
    if (arrival == FriendArrival::SentAway) return;
    // The tip goes on under the friend's face.
    if (arrival == FriendArrival::CameIn) setMessageFace(face);
    printed(msg::FoalTipFound);
    says(s, msg::FoalTipWhichFoal);
    says(face, msg::FoalTipGoodFoal);
    // The foal was chosen by the condition that ran just before this action. Picking again here
    // could name a different one.
    const std::uint32_t pony = eventPonyParam(0);
    const std::uint32_t home = ponyFarm(pony);
    setMessageFoal(pony, 0);
    setMessageBreeder(home, 0);
    printed(home == visitedEventFarm() ? msg::FoalTipHere : msg::FoalTipAtFarm);
    printed(msg::FoalTipGoodbye);
    closeMessageWindow();
}

// The position in both arrays is the event's column, and so its done bit in the save file:
// reordering or inserting would give old saves the wrong events. Column 3, for example, pairs
// isFirstFriendTipDue with the first friend's tip. The arrays are static because the returned
// pointers outlive the call.
EventRowHandlers farmVisitRow() {
    static constexpr std::array<EventCondition, 7> conditions = {
        isFirstFriendMeetingDue,  isFirstFriendStoryDue, isManagerTalkDue,       isFirstFriendTipDue,
        isSecondFriendMeetingDue, isSecondFriendTipDue,  isMareRecommendationDue};
    static constexpr std::array<EventHandler, 7> actions = {
        meetFirstFriend,  tellFirstFriendStory,         talkWithManager, friendFoalTip<kFirstFriend>,
        meetSecondFriend, friendFoalTip<kSecondFriend>, recommendMare};
    return {conditions.data(), actions.data(), static_cast<std::uint32_t>(conditions.size())};
}

}  // namespace qv
