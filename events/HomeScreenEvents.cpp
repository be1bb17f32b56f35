// The events at the player's farm, the home screen's farm base (row 9): the first and second
// friends come to see the foals in the second half of the year, and once the second friend,
// the first and the farm manager admire a promising foal together.
#include <array>
#include <vector>

#include "MessageIds.h"
#include "events/EventHandlers.h"
#include "events/EventParams.h"
#include "events/Scenes.h"
#include "events/StoryScenes.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "screens/Services.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/IdTests.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"

namespace qv {

namespace {

constexpr std::uint32_t kHomeEventFirstFriend = 0;
constexpr std::uint32_t kHomeEventSecondFriend = 1;
constexpr EventId kFlagSecondFriendVisitedThisWeek{kFlagRow, 21};

// The limit isAbleFoal compares with. pickFarmFoal sets it before each search, because the filter
// takes nothing but the pony's id.
std::uint32_t abilityFloor = 0;
std::uint32_t isAbleFoal(std::uint32_t p) { return ponyAbility(p) >= abilityFloor ? 1 : 0; }

// A foal of the player's farm of at least that ability, a random one of them; none when no
// foal qualifies.
std::uint32_t pickFarmFoal(FindFlags groups, std::uint32_t floor) {
    abilityFloor = floor;
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    // The list in the buffer is not read. The pick comes from lastFoundPony, so no other pony
    // search may come between this call and the next line.
    findFarmPonies(groups | kKeepBestPick, kPlayerFarm, isAbleFoal, ponies.data());
    return isValidPonyId(lastFoundPony) ? lastFoundPony : kNoPony;
}

bool keepsTwoFoals() {
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    return findFarmPoniesByFlags(0, kPlayerFarm, ponies.data()) >= 2;
}

// Has a side effect besides its answer: on success it stores the foal as event parameter 0, from
// which friendFoalVisit later reads it. It fails when the farm has fewer than two foals or none
// reaches the month's threshold.
bool pickVisitFoal() {
    if (!keepsTwoFoals()) return false;
    const std::uint32_t pony = pickFarmFoal(0, foalVisitThreshold(currentMonth()));
    if (!isValidPonyId(pony)) return false;
    setEventPonyParam(pony, 0);
    return true;
}

bool isFoalVisitMonth() { return currentMonth() >= 7 && currentMonth() <= 11; }

bool isFirstFriendFoalVisitDue() {
    // pickVisitFoal stands last in the chain so that the event parameter is written only when
    // every other condition holds. The first friend also stays away while the second is at stage
    // 2, the stage the promising foal scene waits for.
    return isFoalVisitMonth() && currentWeek() == 3 && clubOwnerFriend() != kHomeEventFirstFriend &&
           friendStage(kHomeEventFirstFriend) >= 3 && friendStage(kHomeEventSecondFriend) != 2 && pickVisitFoal();
}
bool isSecondFriendFoalVisitDue() {
    // Week 2 here and week 3 for the first friend, so the two visits cannot fall due in the same
    // week.
    return isFoalVisitMonth() && currentWeek() == 2 && clubOwnerFriend() != kHomeEventSecondFriend &&
           friendStage(kHomeEventSecondFriend) >= 3 && pickVisitFoal();
}
bool isPromisingFoalSceneDue() {
    if (friendStage(kHomeEventSecondFriend) != 2 || clubOwnerFriend() == kHomeEventSecondFriend ||
        friendStage(kHomeEventFirstFriend) < 3 || isEventDone(kFlagSecondFriendVisitedThisWeek) != 0) {
        return false;
    }
    // Unlike the visits, this scene has no month limit and a fixed ability floor of 65, and it
    // does not ask for a second foal.
    const std::uint32_t pony = pickFarmFoal(kJapaneseFarms, 65);
    if (!isValidPonyId(pony)) return false;
    setEventPonyParam(pony, 0);
    return true;
}

// Event handlers take no argument, so the friend's number is built into the function and each
// friend gets a handler of his own.
template <std::uint32_t Friend>
int foalVisit() {
    friendFoalVisit(Friend);
    return 1;
}

int promisingFoalScene() {
    // The stage moves on before the check for scenes, so the event counts as done even when
    // nothing can be shown. Leaving stage 2 stops it from falling due again, and stage 3 is what
    // the second friend's ordinary visits require.
    setFriendStage(kHomeEventSecondFriend, 3);
    if (!canShowScenes()) return 1;
    const FaceKey s = secretaryFace();
    const FaceKey f0 = friendFaceId(kHomeEventFirstFriend);
    const FaceKey f1 = friendFaceId(kHomeEventSecondFriend);
    const FaceKey manager = breederFaceId(kPlayerFarm);
    const std::uint32_t pony = eventPonyParam(0);
    // The music object lives to the end of the function, while the picture panel belongs to the
    // inner block. The last three lines are therefore spoken after the panel's scope has ended.
    const SceneMusic music;
    {
        PicturePanel panel(friendScenePicture(kHomeEventSecondFriend));
        opensWith(f1, msg::PromisingFoalArrive);
        says(s, msg::PromisingFoalWelcome);
        says(f0, msg::PromisingFoalWantedToSee);
        setMessageFoal(pony, 0);
        says(f1, msg::PromisingFoalThatOne);
        says(manager, msg::PromisingFoalManagerAgrees);
        closeMessageWindow();
        {
            // The card has to stay open while the guests talk about the foal, so its closing call
            // comes after their lines and not right after the click.
            YoungHorseCardWindow card;
            card.openYoungHorseCard(pony, 0);
            waitForClick(sceneWindow());
            opensWith(manager, msg::PromisingFoalManagerPraises);
            says(f1, msg::PromisingFoalToldYou);
            says(f0, msg::PromisingFoalTheRealThing);
            says(f1, msg::PromisingFoalWillWatch);
            closeMessageWindow();
            card.closeYoungHorseCard();
        }
        opensWith(s, msg::PromisingFoalLoveHorses);
        says(f1, msg::PromisingFoalInspired);
        printed(msg::PromisingFoalFriendOneWatches);
        says(f0, msg::PromisingFoalMustStudy);
        printed(msg::PromisingFoalFriendZeroWatches);
        closeMessageWindow();
    }
    opensWith(s, msg::PromisingFoalLovelyGuests);
    says(manager, msg::PromisingFoalManagerPromise);
    says(s, msg::PromisingFoalCountingOnYou);
    closeMessageWindow();
    return 1;
}

}  // namespace

// The demand falls by 5 a month: 72 in July, 52 in November. The subtraction is unsigned and would
// wrap for a month above 21, so the argument has to be a real month.
std::uint32_t foalVisitThreshold(std::uint32_t month) { return 107 - 5 * month; }

// Relies on the foal that the condition stored as event parameter 0.
void friendFoalVisit(std::uint32_t f) {
    if (!canShowScenes()) return;
    const FaceKey s = secretaryFace();
    const FaceKey face = friendFaceId(f);
    setMessageFriend(f, 0);
    const SceneMusic music;
    PicturePanel panel(friendScenePicture(f));
    const FriendArrival arrival = friendArrives(s, face);
    // Returning here leaves the card unopened; the panel and the music end with their scope.
    if (arrival == FriendArrival::SentAway) return;
    // The visit goes on under the secretary's face.
    if (arrival == FriendArrival::Announced) setMessageFace(s);
    printed(msg::FoalVisitCameToSee);
    const std::uint32_t pony = eventPonyParam(0);
    setMessageFoal(pony, 0);
    says(face, msg::FoalVisitGoodBuild);
    closeMessageWindow();
    YoungHorseCardWindow card;
    card.openYoungHorseCard(pony, 0);
    waitForClick(sceneWindow());
    showMessageOnce(face, messageText(msg::FoalVisitWillRun).c_str(), sceneWindow());
    card.closeYoungHorseCard();
    showMessageOnce(face, messageText(msg::FoalVisitGoodbye).c_str(), sceneWindow());
}

EventRowHandlers homeScreenRow() {
    // A condition and its action share the same index, so both arrays must keep one order. They
    // are static because the returned row points to them after the function has ended.
    static constexpr std::array<EventCondition, 3> conditions = {isFirstFriendFoalVisitDue, isSecondFriendFoalVisitDue,
                                                                 isPromisingFoalSceneDue};
    static constexpr std::array<EventHandler, 3> actions = {foalVisit<kHomeEventFirstFriend>,
                                                            foalVisit<kHomeEventSecondFriend>, promisingFoalScene};
    return {conditions.data(), actions.data(), static_cast<std::uint32_t>(conditions.size())};
}

}  // namespace qv
