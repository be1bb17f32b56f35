// The story events of the week before the entries: the secretary's offer to found the
// player's own club, the second friend's visit to the player's home, and her yearly review
// of the rookie jockeys.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "MessageIds.h"
#include "engine/GroupPictureFile.h"
#include "engine/SoundManager.h"
#include "engine/TextCanvas.h"
#include "events/EventHandlers.h"
#include "events/Scenes.h"
#include "events/StoryScenes.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/ChoiceList.h"
#include "ui/InputWaits.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"
#include "ui/Panel.h"
#include "ui/views/NameEntryWindow.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Half of kClubOfferMoney, the cash that isClubOfferDue demands, so a player who qualifies for the
// offer with 300000 still holds 150000 after foundClub takes the price.
constexpr std::uint32_t kClubPrice = 150000;
constexpr std::uint32_t kClubOfferMoney = 300000;
constexpr std::uint32_t kClubOfferPonies = 10;
constexpr std::uint32_t kBeforeEntriesFriendTwo = 2;
constexpr std::uint32_t kBeforeEntriesFarmBase = 2;
constexpr FindFlags kBeforeEntriesMetFriends = 1u << 29;
constexpr FindFlags kJapaneseTrainers = (1u << 31) | (1u << 30);
constexpr FindFlags kJapaneseJockeys = (1u << 31) | (1u << 30);
// Counts the text only; nameClub adds one byte to its buffer for the terminator.
constexpr std::uint32_t kClubNameBytes = 16;
// The trainer card's buttons for the club's trainers: close, previous, next and choose.
constexpr std::uint32_t kClubTrainerCardButtons = 0x4D;

// --- The club -------------------------------------------------------------------------------

std::uint32_t chooseClubTrainer(std::vector<std::uint16_t>& trainers) {
    // Only the end mark: nobody to choose (a damaged world), and the list could never be left.
    if (trainers.size() <= 1) return kNoTrainer;
    // The last entry is the end mark, so valid positions run from 0 to count - 1. The caller must
    // append that mark, or the last real trainer becomes unreachable.
    const auto count = static_cast<std::uint32_t>(trainers.size() - 1);
    // 0xFFFF stands for no particular starting row; a real position replaces it only after the
    // card has been paged to another trainer.
    std::uint32_t start = 0xFFFF;
    for (;;) {
        const std::uint32_t picked = chooseTrainerIndex(trainers.data(), start);
        if (picked >= count) continue;  // the founding cannot be left half-done
        // The card over the list: closing it without taking the trainer shown returns to the list,
        // which then shows the trainer the card was paged to.
        std::uint32_t index = picked;
        const int result = browseTrainers(count, &index, trainers.data(), kClubTrainerCardButtons);
        // If the list was left at row 3 and the card paged to row 7, the list reopens with 7. If
        // the card stayed on 3, or index left the range, the list gets 0xFFFF again.
        start = index == picked || index >= count ? 0xFFFF : index;
        if (result != kCardChooseTrainer || index >= count) continue;
        const std::uint32_t t = trainers[index];
        // Puts the trainer in message slot 0 before any of the three answers below is shown, since
        // each is about this trainer.
        setMessageTrainer(t, 0);
        bool taken = false;
        // A trainer with skill below 6 is willing whatever the player's fame; only from 6 upwards
        // do trust and fame decide. Either way the player still has to confirm.
        if (trainerSkill(t) < 6) {
            taken =
                askYesNoOnce(trainerFaceId(t), messageText(msg::ClubTrainerGladlyAccepts).c_str(), sceneWindow()) != 0;
        } else {
            const std::uint32_t trust = trainerTrust(t);
            // Each point of trust lowers the fame needed by 10: trust 60 asks for 410 and trust
            // 100 for 10. From 101 on nothing is needed, and the test also keeps the unsigned
            // subtraction from wrapping to a huge number.
            const std::uint32_t needed = trust < 101 ? 10 * (101 - trust) : 0;
            if (ownerFame(kPlayerOwnerId) >= needed) {
                taken =
                    askYesNoOnce(trainerFaceId(t), messageText(msg::ClubTrainerAcceptsAsk).c_str(), sceneWindow()) != 0;
            } else {
                showMessageOnce(trainerFaceId(t), messageText(msg::ClubTrainerRefuses).c_str(), sceneWindow());
            }
        }
        // A refusal by the trainer or a No from the player falls through to the next round of the
        // loop, so the list is closed only here, once the choice is final.
        if (taken) {
            closeTrainerList();
            return t;
        }
    }
}

void chooseClubTrainers() {
    printSceneMessage(msg::ClubTrainersIntro);
    for (;;) {
        printSceneMessage(msg::ClubChooseTrainer);
        gameMessageWindow().hide();
        // Reset on each round, so a rejected pair leaves no trace: the first trainer of the old
        // pair can be picked again in either place.
        std::array<std::uint32_t, 2> chosen = {kNoTrainer, kNoTrainer};
        for (std::uint32_t choice = 0; choice < 2; ++choice) {
            // One more than the number of trainers, leaving room for an end mark even if all of
            // them match.
            std::vector<std::uint16_t> found(kTrainerCount + 1);
            const std::uint32_t count = findTrainersByFlags(kJapaneseTrainers, found.data());
            std::vector<std::uint16_t> trainers;
            for (std::uint32_t i = 0; i < count; ++i) {
                // On the first pass chosen[0] is still kNoTrainer and nobody is dropped. On the
                // second pass it holds the first pick, which keeps the same trainer from filling
                // both places.
                if (found[i] != chosen[0]) trainers.push_back(found[i]);
            }
            // chooseClubTrainer takes its count from the vector's size less one, so this mark must
            // be there even when no trainer is left.
            trainers.push_back(static_cast<std::uint16_t>(kNoTrainer));
            chosen[choice] = chooseClubTrainer(trainers);
            if (choice == 0) {
                showMessageOnce(secretaryFace(),
                                formatMessage(msg::ClubFirstTrainerChosen, trainerShortName(chosen[0])).c_str(),
                                sceneWindow());
            }
        }
        openMessageWindow(secretaryFace(), messageText(msg::ClubConfirmTrainers).c_str(), sceneWindow());
        PanelWindow panel;
        panel.openPanel(332, 230, 136, 52, 1, 0, sceneWindow());
        beginDraw(panel);
        for (std::uint32_t i = 0; i < 2; ++i) {
            const std::uint32_t t = chosen[i];
            // The two names stand 20 apart, at 8 and 28. Region 0 gets origin mark 0 and every
            // other region shares mark 1.
            panel.printText(
                8, 8 + 20 * static_cast<int>(i),
                formatString(sceneText(), 512, "%s %s", originMark(trainerRegion(t) == 0 ? 0 : 1), trainerFullName(t)),
                255);
        }
        endDraw(panel);
        // No question text is passed because the message window opened above already shows it,
        // with the panel listing the pair under discussion.
        const bool yes = askYesNo(nullptr, 0, sceneWindow()) != 0;
        panel.hide();
        if (yes) {
            // Nothing is stored on the club until the pair is confirmed. Slot 0 matters beyond
            // this method, because setUpClubOwner takes the club's region from the trainer in it.
            setOwnerTrainer(kClubOwnerId, 0, chosen[0]);
            setOwnerTrainer(kClubOwnerId, 1, chosen[1]);
            return;
        }
        printSceneMessage(msg::ClubChooseTrainersAgain);
    }
}

void nameClub() {
    for (;;) {
        printMessage(messageText(msg::ClubAskName).c_str(), ClearFirst::Yes, WaitClick::No);
        // Cleared for each attempt, so a rejected name is not carried into the next entry.
        char name[kClubNameBytes + 1] = {};
        enterText(name, sizeof name, 0, 0, -1, -1);
        if (askInMessageWindow(formatMessage(msg::ClubConfirmName, name).c_str(), ClearFirst::Yes) != 0) {
            // Ends the text at 16 bytes at the latest before it is stored, whatever the entry
            // window left in the last byte.
            name[kClubNameBytes] = '\0';
            setClubName(name);
            showClubByName();
            return;
        }
        printMessage(messageText(msg::ClubNameAgain).c_str(), ClearFirst::Yes, WaitClick::No);
    }
}

void chooseClubOwnerFriend() {
    printSceneMessage(msg::ClubOwnerIntro);
    std::array<std::uint16_t, kFriendCount + 1> friends{};
    const std::uint32_t count = findFriendsByFlags(kBeforeEntriesMetFriends, friends.data());
    // Relies on at least one friend matching. isClubOfferDue searches with the same flags and
    // turns the offer down when the search finds nobody.
    std::uint32_t chosen = friends[0];
    // With a single candidate there is nothing to pick, so both the list and the confirmation are
    // skipped and that friend becomes the owner.
    if (count == 1) {
        setMessageFriend(chosen, 0);
        printSceneMessage(msg::ClubOnlyOwnerFriend);
    } else {
        printSceneMessage(msg::ClubChooseOwnerFriend);
        for (;;) {
            const int row = runChoiceList(
                count,
                [&](std::uint32_t i) {
                    return formatString(sceneText(), 512, "%s  %s", friendName(friends[i]),
                                        personSexName(friendSex(friends[i])));
                },
                0, sceneWindow(), 0, 10, 0);
            // Leaving the list without a valid row just opens it again; from here on the founding
            // has no way to cancel.
            if (row < 0 || static_cast<std::uint32_t>(row) >= count) continue;
            chosen = friends[static_cast<std::uint32_t>(row)];
            // The slot is filled before the question so that the text can name the friend, and it
            // is overwritten if the player says No and picks another.
            setMessageFriend(chosen, 0);
            if (askInMessageWindow(messageText(msg::ClubConfirmOwnerFriend).c_str(), ClearFirst::Yes) != 0) {
                printSceneMessage(msg::ClubCallingOwnerFriend);
                break;
            }
            printSceneMessage(msg::ClubChooseOwnerFriendAgain);
        }
    }
    printSceneMessage(msg::ClubPhoneOwnerFriend);
    waitSecondsOrInput(2, sceneWindow());
    sayWithFace(friendFaceId(chosen), messageText(msg::ClubOwnerFriendSurprised).c_str(), ClearFirst::Yes,
                WaitClick::Yes);
    sayWithFace(secretaryFace(), messageText(msg::ClubOwnerFriendNominated).c_str(), ClearFirst::Yes, WaitClick::Yes);
    sayWithFace(friendFaceId(chosen), messageText(msg::ClubOwnerFriendAccepts).c_str(), ClearFirst::Yes,
                WaitClick::Yes);
    // The friend spoke last. Putting the secretary's face back matters for the closing message,
    // which foundClub prints without setting a face itself.
    setMessageFace(secretaryFace());
    handClubToFriend(chosen);
}

void setUpClubOwner() {
    // Needs the trainer in slot 0, so this may run only after chooseClubTrainers has stored the
    // confirmed pair.
    setOwnerRegion(kClubOwnerId, trainerRegion(ownerTrainer(kClubOwnerId, 0)));
    setOwnerG1Wins(kClubOwnerId, 0);
    setOwnerPrizeMoney(kClubOwnerId, 0);
    setOwnerFarm(kClubOwnerId, kNoBreeder);
    setOwnerFriendship(kClubOwnerId, 100);
    setOwnerState(kClubOwnerId, 3);
    setOwnerFame(kClubOwnerId, 0);
    setOwnerAnyRegionTrainers(kClubOwnerId, 0);
}

// --- The rookies ----------------------------------------------------------------------------

std::uint32_t rookieScore(std::uint32_t j) {
    // Adds six graded values and one point for each talent held. Comparing with 0 makes a talent
    // count as exactly 1 whatever non-zero value its getter returns: grades adding up to 9 with
    // two talents give 11.
    return jockeyFrontGrade(j) + jockeyMiddleGrade(j) + jockeyRearGrade(j) + jockeyRidingSkill1(j) +
           jockeyRidingSkill2(j) + jockeyRidingSkill3(j) + (hasJockeyTalent1(j) != 0) + (hasJockeyTalent2(j) != 0) +
           (hasJockeyTalent3(j) != 0) + (hasJockeyTalent4(j) != 0) + (hasJockeyTalent5(j) != 0);
}

// Takes the sum over all rookies of the year, not one jockey's score, so many modest rookies can
// make a rich year. The limits are inclusive: 26 is a good year, 25 a fair one, and a year without
// rookies scores 0 and counts as poor.
MessageNumber talentMessage(std::uint32_t total) {
    if (total >= 30) return msg::RookieReviewRichYear;
    if (total >= 26) return msg::RookieReviewGoodYear;
    if (total >= 21) return msg::RookieReviewFairYear;
    if (total >= 16) return msg::RookieReviewThinYear;
    return msg::RookieReviewPoorYear;
}

}  // namespace

// The cheap tests on money and date come first, so the two searches run only in week 0 of month 1
// for a player with enough cash. Beyond that it takes one matching friend and ten of the player's
// own ponies that pass kPoniesOfAgeTwo.
bool isClubOfferDue() {
    if (playerMoney() < kClubOfferMoney || currentMonth() != 1 || currentWeek() != 0) return false;
    std::array<std::uint16_t, kFriendCount + 1> friends{};
    if (findFriendsByFlags(kBeforeEntriesMetFriends, friends.data()) == 0) return false;
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    return findOwnerPoniesByFlags(kPoniesOfAgeTwo, kPlayerOwnerId, ponies.data()) >= kClubOfferPonies;
}

// Returns 1 only when the club has been founded. Both chances to decline come before nameClub, so
// a No leaves the name, trainers, owner and money untouched; after that each step repeats until it
// has an answer.
int foundClub() {
    if (!canShowScenes()) return 0;  // declined: nobody to answer
    openMessageWindow(secretaryFace(), messageText(msg::ClubOffer).c_str(), sceneWindow());
    if (askYesNo(nullptr, 0, sceneWindow()) == 0) {
        printSceneMessage(msg::ClubOfferDeclined);
        closeMessageWindow();
        return 0;
    }
    printSceneMessage(msg::ClubExplainMembers);
    printSceneMessage(msg::ClubExplainOwnStable);
    // Repeats the cost and the steps until the player says they are clear; a No here asks for
    // another explanation and does not decline the offer.
    do {
        printSceneMessage(msg::ClubExplainCostAndSteps);
        if (askInMessageWindow(messageText(msg::ClubAskExplanationClear).c_str(), ClearFirst::Yes) != 0) break;
        printSceneMessage(msg::ClubExplainAgain);
    } while (true);
    printMessage(messageText(msg::ClubAskFound).c_str(), ClearFirst::Yes, WaitClick::No);
    if (askYesNo(nullptr, 0, sceneWindow()) == 0) {
        printSceneMessage(msg::ClubOfferDeclined);
        closeMessageWindow();
        return 0;
    }
    nameClub();
    reaskCrownNames(gameMessageWindow());
    chooseClubTrainers();
    // chooseClubTrainers leaves its confirmation window open, so it is put away before the colours
    // designer appears.
    gameMessageWindow().hide();
    openColoursDesigner(1);
    // Opened without text, because chooseClubOwnerFriend prints into a window that must already be
    // there.
    openMessageWindow(secretaryFace(), nullptr, sceneWindow());
    chooseClubOwnerFriend();
    printSceneMessage(msg::ClubFounded);
    closeMessageWindow();
    // Comes after the trainers and the friend are settled, as it reads the first trainer. The
    // price is taken last, and the header is redrawn after that so it can show the reduced money.
    setUpClubOwner();
    spendPlayerMoney(kClubPrice);
    drawStatusHeader();
    return 1;
}

int friendTwoHomeVisit() {
    if (!canShowScenes()) {
        // The stage moves on even when no scene can be shown, giving the story the same state and
        // return value as a visit that was watched.
        setFriendStage(kBeforeEntriesFriendTwo, 2);
        return 1;
    }
    // A named local lives until the method returns; an unnamed temporary would be gone before the
    // first message.
    const SceneMusic music;
    // Remembered from the start, since the scene may switch to the farm and the end has to know
    // whether there is anything to switch back.
    const std::uint32_t base = homeBase();
    openMessageWindow(secretaryFace(), messageText(msg::FriendTwoHomeVisitor).c_str(), sceneWindow());
    waitForClick(sceneWindow());
    const FaceKey friendFace = friendFaceId(kBeforeEntriesFriendTwo);
    sayWithFace(friendFace, messageText(msg::FriendTwoHomeHello).c_str(), ClearFirst::Yes, WaitClick::Yes);
    if (base == kBeforeEntriesFarmBase) {
        printSceneMessage(msg::FriendTwoHomeAtFarm);
        sayWithFace(secretaryFace(), messageText(msg::FriendTwoHomeLookAround).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
    } else {
        printSceneMessage(msg::FriendTwoHomeAskFarm);
        sayWithFace(secretaryFace(), messageText(msg::FriendTwoHomeToFarm).c_str(), ClearFirst::Yes, WaitClick::Yes);
        // The message window is closed before the home screen under it is replaced, then opened
        // again empty for the lines that follow.
        closeMessageWindow();
        closeHomeScreen(1);
        openHomeScreen(kBeforeEntriesFarmBase);
        openMessageWindow(secretaryFace(), nullptr, sceneWindow());
    }
    printSceneMessage(msg::FriendTwoHomeAskRacing);
    sayWithFace(friendFace, messageText(msg::FriendTwoHomeWantedToRide).c_str(), ClearFirst::Yes, WaitClick::Yes);
    sayWithFace(secretaryFace(), messageText(msg::FriendTwoHomeAskRookieTalk).c_str(), ClearFirst::Yes, WaitClick::Yes);
    sayWithFace(friendFace, messageText(msg::FriendTwoHomePromisesReview).c_str(), ClearFirst::Yes, WaitClick::Yes);
    printSceneMessage(msg::FriendTwoHomeGoodbye);
    sayWithFace(secretaryFace(), messageText(msg::FriendTwoHomeComeAgain).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
    // A visit that began at the farm never changed screens, so there is nothing to restore.
    if (base != kBeforeEntriesFarmBase) {
        closeHomeScreen(1);
        openHomeScreen(homeBase());
    }
    setFriendStage(kBeforeEntriesFriendTwo, 2);
    return 1;
}

// Names one rookie who is clearly best, or two who share the top, and otherwise nobody. The total
// covers every rookie, whether named or not.
RookieReview scoreRookieJockeys() {
    std::array<std::uint16_t, kJockeyCount + 1> found{};
    const std::uint32_t count = findJockeys(kJapaneseJockeys, nullptr, found.data());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rookies;  // score, jockey
    RookieReview review{{kNoJockey, kNoJockey}, 0};
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!isRookieJockey(found[i])) continue;
        const std::uint32_t score = rookieScore(found[i]);
        rookies.emplace_back(score, found[i]);
        review.total += score;
    }
    // Highest score first. The stable sort keeps tied jockeys in the order the search found them,
    // which settles who comes first in a named pair.
    std::stable_sort(rookies.begin(), rookies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // A missing place scores nothing: a lone rookie is named alone, two sharing the top are
    // both named when no third follows.
    const auto scoreAt = [&](std::size_t i) { return i < rookies.size() ? rookies[i].first : 0u; };
    const bool second = rookies.size() >= 2;
    if (rookies.empty()) return review;
    // Scores 14, 12, 12 name the first alone; 14, 14, 12 name both leaders; 14, 14, 14 name
    // nobody, since three or more share the top. The separate size tests are needed for scores of
    // 0, where comparing with a missing place's 0 would fail.
    if (!second || scoreAt(0) > scoreAt(1)) {
        review.named[0] = rookies[0].second;
    } else if (rookies.size() < 3 || scoreAt(1) > scoreAt(2)) {
        review.named[0] = rookies[0].second;
        review.named[1] = rookies[1].second;
    }
    return review;
}

// Changes no jockey: the scores are worked out afresh and used only to pick the messages. It
// returns 0 whether or not the scene was shown.
int reviewRookieJockeys() {
    if (!canShowScenes()) return 0;
    PanelWindow panel;
    panel.openPanel(0, 0, 800, 512, 0, 0, sceneWindow());
    beginDraw(panel);
    mainWindowGroup.drawGroupPicture(friendScenePicture(kBeforeEntriesFriendTwo), 200, 128, kRasterCopy, panel);
    endDraw(panel);
    const SceneMusic music;
    const RookieReview review = scoreRookieJockeys();
    const FaceKey friendFace = friendFaceId(kBeforeEntriesFriendTwo);
    openMessageWindow(friendFace, messageText(msg::RookieReviewNewYear).c_str(), sceneWindow());
    waitForClick(sceneWindow());
    sayWithFace(secretaryFace(), messageText(msg::RookieReviewSecretaryGreets).c_str(), ClearFirst::Yes,
                WaitClick::Yes);
    printSceneMessage(msg::RookieReviewAsk);
    // Two rookies scoring 14 and 12 give a total of 26 and so the good year message, even though
    // only the first of them is named afterwards.
    sayWithFace(friendFace, messageText(talentMessage(review.total)).c_str(), ClearFirst::Yes, WaitClick::Yes);
    // An empty first place means either no rookies at all or a tie of three or more at the top;
    // both get the same message.
    if (!isValidJockeyId(review.named[0])) {
        printSceneMessage(msg::RookieReviewNoneStandsOut);
    } else if (isValidJockeyId(review.named[1])) {
        setMessageJockey(review.named[0], 0);
        setMessageJockey(review.named[1], 1);
        printSceneMessage(msg::RookieReviewTwoToWatch);
    } else {
        setMessageJockey(review.named[0], 0);
        printSceneMessage(msg::RookieReviewOneToWatch);
    }
    printSceneMessage(msg::RookieReviewCheerThem);
    printSceneMessage(msg::RookieReviewGoodbye);
    // The window lies over the picture panel and is closed first.
    closeMessageWindow();
    panel.hide();
    return 0;
}

}  // namespace qv
