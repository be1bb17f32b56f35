// The weekly events after the entries: the rest decisions after the big races, the trainers'
// advice on campaigns abroad, the farm manager's remarks, the second friend's visit, the offer
// to enlarge the player's farm and the ladder of rival owners.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/GroupPictureFile.h"
#include "engine/MergeSorter.h"
#include "engine/SoundManager.h"
#include "engine/TextCanvas.h"
#include "events/EventHandlers.h"
#include "events/Scenes.h"
#include "events/StoryScenes.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "honours/world/Chronicle.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/Panel.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Fills the weekly row that follows the entries: 19 conditions and actions of its own, then 12
// columns taken over from the owner deals. Conditions read the calendar, race results, friend
// stages, money and fame, while the actions propose rests, play scenes and move the stories on.
// State changes are mostly kept apart from the display, so a story can advance where there is no
// window. Scenes share one message window and the home screen, which small guard objects open and
// restore by their lifetime. The rival owners form a ladder whose progress is kept in the done
// marks of columns 14 to 18, which ties the code to the order of the row.
constexpr std::uint32_t kAfterEntriesFarmBase = 2;
constexpr std::uint32_t kAfterEntriesFirstFriend = 0;
constexpr std::uint32_t kAfterEntriesSecondFriend = 1;
constexpr FindFlags kJapanFarms = 1u << 31;
// Half of the 100000 that isFarmExpansionDue requires, so the player is not left without money.
constexpr std::uint32_t kExpansionPrice = 50000;
// The offer needs a size class of 0, so setting this one also keeps it from being made again.
constexpr std::uint32_t kExpandedSize = 3;
constexpr std::uint32_t kNoRival = kNoOwner;

FaceKey afterEntriesManagerFace() { return breederFaceId(kPlayerFarm); }

// Switches the home screen to the farm for a scene and back to the player's base afterwards.
class FarmBaseForScene {
public:
    // Remembers whether a switch was needed, so a player already at the farm sees no reopening at
    // either end of the scene.
    FarmBaseForScene() : switched_(homeBase() != kAfterEntriesFarmBase) {
        if (switched_) showBase(kAfterEntriesFarmBase);
    }
    ~FarmBaseForScene() {
        // Asks for the player's base again rather than keeping a copy from the start of the scene.
        if (switched_) showBase(homeBase());
    }
    bool switched() const { return switched_; }
    // The old screen is closed before the new one opens. Static, so that offerFarmExpansion can
    // also reopen the farm while a guard is alive.
    static void showBase(std::uint32_t base) {
        closeHomeScreen(1);
        openHomeScreen(base);
    }

private:
    bool switched_;
};

// --- Rests after the big races --------------------------------------------------------------

template <const RaceKey& Key>
bool weekAfter() {
    // The race is a template argument, which gives the row a separate parameterless function for
    // each race.
    return ranLastWeek(Key);
}
// The first year of the game, year 0, is left out.
bool weekAfterDecemberCup() { return ranLastWeek(race_key::DecemberGrandPrix) && currentYear() != 0; }

template <const RaceKey& Key>
int restAfter() {
    proposeRest(Key);
    return 0;
}
int restAfterMayClassic() {
    // This week brings two proposals in a row, first for the finishers and then for the
    // foreign-bred horses.
    proposeRestForFinishers();
    proposeRestForForeignBred();
    return 0;
}
template <const RaceKey& Key>
int restGroupAfter() {
    proposeRestForGroup(Key);
    return 0;
}
template <const RaceKey& Key>
int restWinnersAfter() {
    proposeRestForGradedWinners(Key);
    return 0;
}
int restInSummer() {
    proposeRestForG1Finishers();
    return 0;
}

// --- Campaigns abroad -----------------------------------------------------------------------

struct Candidates {
    std::vector<std::uint16_t> horses;
    std::vector<std::uint16_t> trainers;
};

bool hasPlannedOverseasRace(std::uint32_t slot) {
    for (std::uint32_t i = 0; i < 10; ++i) {
        const RaceKey key = ownHorsePlannedRace(slot, i);
        // The plan is read from the front and ends at the first invalid key, so a race abroad
        // behind a gap would not be found.
        if (!isValidRaceKey(key)) return false;
        if (isOverseasRaceKey(key)) return true;
    }
    return false;
}

// Five recent races with a G1 among them and at least four wins, none of the career abroad.
bool hasCampaignRecord(std::uint32_t horse) {
    auto key = horseLatestResult(horse);
    const std::uint32_t age = horseAge(horse);
    // The latest race must lie in the year before the horse's present age and in October or later.
    // At age 5 a key of year 4 and month 9 passes, while month 8 of that year or a race already
    // run at 5 does not.
    if (!isValidRaceKey(key) || key.year() + 1 != age || key.month() < 9) return false;
    std::uint32_t seen = 0;
    std::uint32_t wins = 0;
    bool g1 = false;
    // The loop follows the chain back through the career, and the guard bounds it should the chain
    // not end. It goes on past the fifth race because a single start abroad, however old, rules
    // the horse out.
    for (std::uint32_t guard = 0; isCareerRaceKey(key) && guard < kMaxChainResults; ++guard) {
        if (isOverseasRaceKey(key)) return false;
        const std::uint32_t yearsAgo = age - key.year();
        // Places count from 0, so 0 is a win. The place also leads to the previous race below and
        // must be looked up for older races too, not just for the five that count.
        const std::uint32_t place = resultPlaceOf(key, horse, yearsAgo);
        if (seen < 5) {
            ++seen;
            if (place == 0) ++wins;
            // The G1 race need only have been run, not won.
            if (isG1Race(raceOfKey(key))) g1 = true;
        }
        key = resultPreviousRaceAt(key, place, yearsAgo);
    }
    // Four wins can come from a career of only four races. Wins in the latest five of 1, 1, 0, 1,
    // 1 pass as well, if one of the five was a G1.
    return g1 && wins >= 4;
}

bool isOverseasCandidate(std::uint32_t slot) {
    // A slot without a horse yields an invalid id, which is tested before the id is used for
    // anything else. Horses at stud, retired or laid off drop out here too.
    const std::uint32_t h = ownHorseId(slot);
    if (!isValidHorseId(h) || isHorseAtStud(h) != 0 || isHorseRetired(h) != 0 || horseLayoffReason(h) != 0)
        return false;
    // One surface with an aptitude of 2 or more is enough.
    if (horseTurfAptitude(h) <= 1 && horseDirtAptitude(h) <= 1) return false;
    // A trainer of this specialty lowers the demands: travel tolerance from 6 to 5 and the ability
    // needed by 5.
    const bool specialist = trainerSpecialty(horseTrainer(h)) == 3;
    if (horseTravelTolerance(h) < (specialist ? 5u : 6u)) return false;
    // Foreign-bred horses need 70, or 65 with the specialist; the others need 80, or 75. A
    // home-bred horse of ability 77 therefore qualifies only with a specialist trainer.
    const std::uint32_t threshold = isForeignBredHorse(h) ? (specialist ? 65 : 70) : (specialist ? 75 : 80);
    if (horseAbility(h) < threshold || hasPlannedOverseasRace(slot)) return false;
    // Left to the end because it walks the whole career.
    return hasCampaignRecord(h);
}

// --- Rival owners ---------------------------------------------------------------------------

constexpr std::array<std::uint32_t, 4> kRivals = {16, 21, 15, 23};

// The talk is shown where there is a window; the friendship grows either way.
void converse(std::uint32_t owner, std::initializer_list<MessageNumber> lines) {
    // Set before the first line is read, since the messages are looked up one by one in the loop.
    setMessageOwner(owner, 0);
    if (canShowScenes()) {
        // The first line goes under the face already in the window, the secretary's when
        // RivalScene opened it. The speakers then alternate: in a talk of seven lines the owner
        // has the second, fourth and sixth, the secretary the rest, so adding or dropping a line
        // shifts every speaker after it.
        bool ownerSpeaks = false;
        bool first = true;
        for (const MessageNumber line : lines) {
            if (first) {
                printSceneMessage(line);
                first = false;
            } else {
                sayWithFace(ownerSpeaks ? ownerFaceId(owner) : secretaryFace(), messageText(line).c_str(),
                            ClearFirst::Yes, WaitClick::Yes);
            }
            ownerSpeaks = !ownerSpeaks;
        }
    }
    addOwnerFriendship(owner, 10);
}

// The scene's music, and the secretary's call before her first words on the office's base;
// nothing without a window.
class RivalScene {
public:
    RivalScene() {
        if (!canShowScenes()) return;
        // The music is optional so that it starts only where there is a window, and its presence
        // later tells the destructor that there is a window to close.
        music_.emplace();
        // Opened without a text: the secretary's face is up when converse prints its first line.
        openMessageWindow(secretaryFace(), nullptr, sceneWindow());
        callSecretary();
    }
    ~RivalScene() {
        // The window closes while the music is still alive, because members are destroyed after
        // this body has run.
        if (music_.has_value()) closeMessageWindow();
    }
    RivalScene(const RivalScene&) = delete;
    RivalScene& operator=(const RivalScene&) = delete;
    static void callSecretary() {
        // Repeats the window test because overtakeRival also calls this directly, for the second
        // owner of a scene.
        if (canShowScenes() && shownHomeBase() == 0) playSecretarySound();
    }

private:
    std::optional<SceneMusic> music_;
};

void waitForMessageClick() { waitForClick(sceneWindow()); }

// --- The farm manager, the second friend, the secretary and the farm ------------------------

bool isNewYearWeek() { return isWeek(0, 0); }
bool isFirstFriendHintDue() { return currentYear() == 0 && isWeek(2, 0) && friendStage(kAfterEntriesFirstFriend) == 0; }
bool isFoalHintDue() {
    const std::uint32_t month = currentMonth();
    // The first weeks of June, September and December, for as long as the first friend's story has
    // not begun.
    return currentWeek() == 0 && (month == 5 || month == 8 || month == 11) &&
           friendStage(kAfterEntriesFirstFriend) == 0;
}
bool isSecondFriendVisitDue() {
    // The visit sets the stage to 2, so it comes once, in the last week of a month.
    return friendStage(kAfterEntriesSecondFriend) == 1 && clubOwnerFriend() != kAfterEntriesSecondFriend &&
           currentWeek() == 3;
}
bool isAfterEntriesAugustWeek0() { return isWeek(7, 0); }
bool isFarmExpansionDue() {
    // The cheap tests come first; the farm's foals are counted only in the first week of March,
    // with the money there and the farm at its first size.
    if (!isWeek(2, 0) || playerMoney() < 100000 || breederSizeClass(kPlayerFarm) != 0) return false;
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    return findFarmPoniesByFlags(kJapanFarms | kPoniesOfAgeTwo, kPlayerFarm, ponies.data()) >= 8;
}

int tellFirstFriendHint() {
    if (canShowScenes())
        showMessageOnce(afterEntriesManagerFace(), messageText(msg::ManagerHintVisitOthers).c_str(), sceneWindow());
    return 1;
}
int tellFoalHint() {
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    // Ability serves as the score, so the best two-year-old on the player's farm is kept and read
    // from lastFoundPony. With no such foal the id fails the test below and nothing is said.
    findFarmPonies(kPoniesOfAgeTwo | kKeepBestPick, kPlayerFarm, ponyAbility, ponies.data());
    const std::uint32_t foal = lastFoundPony;
    if (isValidPonyId(foal) && canShowScenes()) {
        setMessageFoal(foal, 0);
        showMessageOnce(afterEntriesManagerFace(), messageText(msg::ManagerBestTwoYearOld).c_str(), sceneWindow());
    }
    return 0;
}
int sayAugustGreeting() {
    showSecretaryMessage(msg::AugustGreeting);
    return 0;
}

bool isFirstYearStart() { return currentYear() == 0 && isWeek(0, 0); }
template <std::size_t Rival>
bool hasOvertakenRival() {
    // Equal fame is not yet overtaking here, whereas advanceRivalLadder counts a rival of equal
    // fame as reached.
    return ownerFame(kRivals[Rival]) < ownerFame(kPlayerOwnerId);
}

int greetFirstRival() {
    const RivalScene scene;
    greetRivalOwner(kRivals[0]);
    return 1;
}

template <std::size_t Rival>
int overtakeRival() {
    // One scene spans the farewell to this rival and the greeting of the next, so the window and
    // the music carry through both.
    const RivalScene scene;
    rivalOwnerOvertaken(kRivals[Rival]);
    // After the last rival there is nobody left to greet, and the ladder is not touched.
    if (Rival + 1 == kRivals.size()) return 1;
    // May pass over rivals: the next one is whoever stands above the highest rival the player has
    // reached.
    const std::uint32_t next = advanceRivalLadder();
    if (isValidOwnerId(next)) {
        RivalScene::callSecretary();
        greetRivalOwner(next);
    }
    return 1;
}

}  // namespace

// --- Conditions and actions named by the row ---------------------------------------------------

std::uint32_t listOverseasCandidates(std::vector<std::uint16_t>& horses, std::vector<std::uint16_t>& trainers) {
    std::vector<std::uint32_t> keys;
    for (std::uint32_t slot = 0; isValidStableSlot(slot); ++slot) {
        // The trainers' list must grow in step with the horses', as the sorting below pairs them
        // by index.
        if (!isOverseasCandidate(slot)) continue;
        horses.push_back(static_cast<std::uint16_t>(ownHorseId(slot)));
        trainers.push_back(static_cast<std::uint16_t>(horseTrainer(ownHorseId(slot))));
    }
    // Sorts indices so that both lists are rearranged alike. Trainers 7, 3, 7 give the order 1, 0,
    // 2; the stable sort keeps horses of one trainer in the order of their slots.
    std::vector<std::size_t> order(horses.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return trainers[a] < trainers[b]; });
    std::vector<std::uint16_t> sortedHorses, sortedTrainers;
    for (const std::size_t i : order) {
        sortedHorses.push_back(horses[i]);
        sortedTrainers.push_back(trainers[i]);
    }
    horses = std::move(sortedHorses);
    trainers = std::move(sortedTrainers);
    return static_cast<std::uint32_t>(horses.size());
}

int adviseOverseasCampaigns() {
    if (!canShowScenes()) return 0;
    std::vector<std::uint16_t> horses, trainers;
    listOverseasCandidates(horses, trainers);
    // The list is grouped by trainer, so comparing with the previous one is enough to have him
    // announced and speak his opening line once, before his first horse.
    std::uint32_t previous = kNoTrainer;
    for (std::size_t i = 0; i < horses.size(); ++i) {
        const std::uint32_t trainer = trainers[i];
        if (trainer != previous) {
            setMessageTrainer(trainer, 0);
            // The secretary announces the call; the trainer's face replaces hers only after the
            // click.
            openMessageWindow(secretaryFace(),
                              formatMessage(msg::OverseasAdviceTrainerCalls, trainerRegionName(trainer)).c_str(),
                              sceneWindow());
            waitForMessageClick();
            setMessageFace(trainerFaceId(trainer));
            printSceneMessage(msg::OverseasAdviceSuggest);
            closeMessageWindow();
            previous = trainer;
        }
        setMessageHorse(horses[i], 0);
        // The card stays open while the message waits for its click and is closed before the next
        // horse.
        ActiveHorseCardWindow card;
        card.openActiveHorseCard(horses[i], 59, 2);
        showMessageOnce(trainerFaceId(trainer), messageText(msg::OverseasAdviceHorse).c_str(), sceneWindow());
        card.closeActiveHorseCard();
    }
    return 0;
}

void greetRivalOwner(std::uint32_t owner) {
    // Seven lines in which the secretary begins and ends; converse gives every second one to the
    // owner.
    converse(owner,
             {msg::RivalGreetingAnnounced, msg::RivalGreetingHello, msg::RivalGreetingReply, msg::RivalGreetingYouth,
              msg::RivalGreetingIntroduced, msg::RivalGreetingChallenge, msg::RivalGreetingWontLose});
}
void rivalOwnerOvertaken(std::uint32_t owner) {
    converse(owner, {msg::RivalOvertakenAnnounced, msg::RivalOvertakenImpressed, msg::RivalOvertakenThanks,
                     msg::RivalOvertakenFame, msg::RivalOvertakenHonoured, msg::RivalOvertakenNextTime,
                     msg::RivalOvertakenGoodRivals});
}

std::uint32_t advanceRivalLadder() {
    const std::uint32_t fame = ownerFame(kPlayerOwnerId);
    std::uint32_t reached = 0;  // rivals whose fame the player has reached, in ladder order
    // Searches from the top of the ladder down and stops at the highest rival reached, whatever
    // the fame of those below. With rivals at 100, 200, 300 and 400 and the player at 320, the
    // result is 3.
    for (std::size_t i = kRivals.size(); i > 0; --i) {
        if (fame >= ownerFame(kRivals[i - 1])) {
            reached = static_cast<std::uint32_t>(i);
            break;
        }
    }
    // Column 14 is the first greeting and columns 15 to 18 are the four overtakings. A result of 3
    // marks 14 to 17 as done, so scenes of rivals passed in one leap do not follow later; even
    // with 0 the greeting is marked.
    for (std::uint32_t column = 14; column <= 14 + reached; ++column) setEventDone(kWeekAfterEntriesEvents, column, 1);
    // With all four reached there is no next rival, and the index would lie past the end.
    return reached < kRivals.size() ? kRivals[reached] : kNoRival;
}

int secondFriendVisit() {
    // The stage and the flag are set before the window test, so the visit counts as made even when
    // it is not shown.
    setFriendStage(kAfterEntriesSecondFriend, 2);
    setEventDone(kFlagRow, 21, 1);
    // The friend's pick is looked up whether or not a window shows it: the finder's ties draw
    // from the random generator.
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    // Looks through all farms of the country, not only the player's, for the two-year-old of the
    // highest ability.
    findPonies(kJapanFarms | kPoniesOfAgeTwo | kKeepBestPick, ponyAbility, ponies.data());
    const std::uint32_t foal = lastFoundPony;
    if (!canShowScenes()) return 1;
    const SceneMusic music;
    showMessageOnce(afterEntriesManagerFace(), messageText(msg::FriendOneVisitAnnounced).c_str(), sceneWindow());
    {
        // Declared before the panel, so it is destroyed after it and the base is switched back
        // last.
        const FarmBaseForScene farm;
        PanelWindow panel;
        panel.openPanel(200, 128, 400, 256, 0, 0, sceneWindow());
        // The picture is drawn between the begin and end calls, before the message window opens.
        beginDraw(panel);
        mainWindowGroup.drawGroupPicture(friendScenePicture(kAfterEntriesSecondFriend), 0, 0, kRasterCopy, panel);
        endDraw(panel);
        const FaceKey friendFace = friendFaceId(kAfterEntriesSecondFriend);
        setMessageFriend(kAfterEntriesSecondFriend, 0);
        openMessageWindow(friendFace, messageText(msg::FriendOneVisitHello).c_str(), sceneWindow());
        waitForMessageClick();
        sayWithFace(secretaryFace(), messageText(msg::FriendOneVisitWelcome).c_str(), ClearFirst::Yes, WaitClick::Yes);
        printSceneMessage(msg::FriendOneVisitLovesFarms);
        // Without a foal the visit ends after the friend's words on farms; the goodbye belongs to
        // this branch.
        if (isValidPonyId(foal)) {
            const std::uint32_t farmOfFoal = ponyFarm(foal);
            setMessageFoal(foal, 0);
            setMessageBreeder(farmOfFoal, 0);
            char where[128];
            // Three wordings for where the foal stands: the player's own farm, farms 2 to 4, and
            // the rest, which are called by name.
            if (farmOfFoal == kPlayerFarm) {
                formatString(where, "%s", messageText(msg::FoalAtThisFarm).c_str());
            } else if (farmOfFoal >= 2 && farmOfFoal <= 4) {
                formatString(where, "%s", messageText(msg::FoalAtOurFarm).c_str());
            } else {
                // The message itself is the format here and takes the farm's name as its argument.
                // In the other branches it is passed as an argument to a plain %s, so nothing in
                // it is read as a format.
                formatString(where, messageText(msg::FoalAtFarmOf).c_str(), breederName(farmOfFoal));
            }
            sayWithFace(friendFace, formatMessage(msg::FriendOneVisitBestTwoYearOld, where).c_str(), ClearFirst::Yes,
                        WaitClick::Yes);
            printSceneMessage(msg::FriendOneVisitGoodbye);
        }
        // The window and the panel go before the guard reopens the player's base, so neither is
        // left standing over the changed screen.
        closeMessageWindow();
        panel.hide();
    }
    return 1;
}

int offerFarmExpansion() {
    if (!canShowScenes()) return 0;  // declined: nobody to answer
    // Said on the base the player is at; the guard below then moves the scene to the farm.
    showSecretaryMessage(msg::FarmExpansionManagerAsks);
    bool accepted = false;
    {
        const FarmBaseForScene farm;
        openMessageWindow(afterEntriesManagerFace(), messageText(msg::FarmExpansionCrowded).c_str(), sceneWindow());
        waitForMessageClick();
        sayWithFace(secretaryFace(), messageText(msg::FarmExpansionSoMany).c_str(), ClearFirst::Yes, WaitClick::Yes);
        sayWithFace(afterEntriesManagerFace(), formatMessage(msg::FarmExpansionProposal, 5u).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
        // Yes to the first question accepts at once, and the second is not asked. After a no the
        // player is asked whether he is sure: a second no, which returns 0, accepts after all, and
        // a yes there declines.
        accepted =
            askWithFace(secretaryFace(), formatMessage(msg::FarmExpansionAsk, 5u).c_str(), ClearFirst::Yes) != 0 ||
            askInMessageWindow(messageText(msg::FarmExpansionAskSure).c_str(), ClearFirst::Yes) == 0;
        if (accepted) {
            sayWithFace(afterEntriesManagerFace(), messageText(msg::FarmExpansionAccepted).c_str(), ClearFirst::Yes,
                        WaitClick::Yes);
            sayWithFace(secretaryFace(), messageText(msg::FarmExpansionRoomToGrow).c_str(), ClearFirst::Yes,
                        WaitClick::Yes);
            closeMessageWindow();
            // Paid and enlarged only after the window has closed, and before the farm is opened
            // again, so that the new screen comes up with the new size and balance in place.
            spendPlayerMoney(kExpansionPrice);
            setBreederSizeClass(kPlayerFarm, kExpandedSize);
            chronicleFarmEnlarged();
            FarmBaseForScene::showBase(kAfterEntriesFarmBase);
        } else {
            sayWithFace(afterEntriesManagerFace(), messageText(msg::FarmExpansionDeclined).c_str(), ClearFirst::Yes,
                        WaitClick::Yes);
            sayWithFace(secretaryFace(), messageText(msg::FarmExpansionLater).c_str(), ClearFirst::Yes, WaitClick::Yes);
            closeMessageWindow();
        }
        // Without a switch the guard reopens nothing at the end, so the header is drawn here.
        if (!farm.switched()) drawStatusHeader();
    }
    return accepted ? 1 : 0;
}

EventRowHandlers weekAfterEntriesRow() {
    // The position is the column number and must match the actions below. advanceRivalLadder
    // counts on the greeting at 14 and the overtakings at 15 to 18, so a new entry ahead of them
    // would shift the marks it sets.
    static constexpr std::array<EventCondition, 19> conditions = {weekAfter<race_key::JuvenileFillies>,
                                                                  weekAfter<race_key::JuvenileColts>,
                                                                  weekAfter<race_key::ClassicMile>,
                                                                  weekAfter<race_key::FilliesSecondLeg>,
                                                                  weekAfter<race_key::ColtsSecondLeg>,
                                                                  weekAfterDecemberCup,
                                                                  weekAfter<race_key::SpringMile>,
                                                                  weekAfter<race_key::JulyGrandPrix>,
                                                                  isNewYearWeek,
                                                                  isFirstFriendHintDue,
                                                                  isFoalHintDue,
                                                                  isSecondFriendVisitDue,
                                                                  isAfterEntriesAugustWeek0,
                                                                  isFarmExpansionDue,
                                                                  isFirstYearStart,
                                                                  hasOvertakenRival<0>,
                                                                  hasOvertakenRival<1>,
                                                                  hasOvertakenRival<2>,
                                                                  hasOvertakenRival<3>};
    static constexpr std::array<EventHandler, 19> actions = {restAfter<race_key::JuvenileFillies>,
                                                             restAfter<race_key::JuvenileColts>,
                                                             restAfterMayClassic,
                                                             restGroupAfter<race_key::FilliesSecondLeg>,
                                                             restGroupAfter<race_key::ColtsSecondLeg>,
                                                             restWinnersAfter<race_key::DecemberGrandPrix>,
                                                             restWinnersAfter<race_key::SpringMile>,
                                                             restInSummer,
                                                             adviseOverseasCampaigns,
                                                             tellFirstFriendHint,
                                                             tellFoalHint,
                                                             secondFriendVisit,
                                                             sayAugustGreeting,
                                                             offerFarmExpansion,
                                                             greetFirstRival,
                                                             overtakeRival<0>,
                                                             overtakeRival<1>,
                                                             overtakeRival<2>,
                                                             overtakeRival<3>};
    // Columns 19-30: the owner deals, the club and the birthday.
    static const EventRowHandlers deals = ownerDealHandlers();
    // The 12 is the number of columns the owner deals supply; with 19 here they fill 19 to 30.
    static constexpr std::size_t kColumns = 19 + 12;
    // Works for conditions and actions alike. The element type is taken from the pointer with
    // const and reference stripped, so that the array can be written to. It copies 31 - 19 = 12
    // entries from the second table, which must hold at least that many.
    auto joined = [](const auto& first, const auto* rest) {
        std::array<std::remove_cvref_t<decltype(*rest)>, kColumns> all{};
        std::copy(first.begin(), first.end(), all.begin());
        std::copy(rest, rest + (kColumns - first.size()), all.begin() + static_cast<std::ptrdiff_t>(first.size()));
        return all;
    };
    // Static, so the joined tables are built on the first call and the returned pointers stay
    // valid after it.
    static const std::array<EventCondition, kColumns> allConditions = joined(conditions, deals.conditions);
    static const std::array<EventHandler, kColumns> allActions = joined(actions, deals.actions);
    return {allConditions.data(), allActions.data(), static_cast<std::uint32_t>(kColumns)};
}

}  // namespace qv
