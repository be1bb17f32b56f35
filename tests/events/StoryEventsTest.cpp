// The story's visits, the finale and the single events over a small world without a window:
// the events change the world as they would with a player, without showing anything.
#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "events/EventHandlers.h"
#include "events/EventParams.h"
#include "events/Services.h"
#include "events/StaffRoll.h"
#include "events/world/StaffRollCredits.h"
#include "game/Season.h"
#include "game/world/GameState.h"
#include "game/world/LoadedValues.h"
#include "honours/world/Chronicle.h"
#include "tests/game/SeasonFixture.h"
#include "world/Breeders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"

namespace qv {
// The farm visit's run of its events (stable/FarmVisit.cpp).
void runFarmVisitEvents(std::uint32_t farm);
}  // namespace qv

namespace qv::test {
namespace {

constexpr std::uint32_t kStoryTrainerOfFourthFriend = 59;

// The season's world with the friends and the jockeys the visits read.
class StoryEventsTest : public SeasonWorldTest {
protected:
    void SetUp() override {
        SeasonWorldTest::SetUp();
        // No window: a test of the toolkit before this one may have left its handle behind.
        constructApplication();
        ASSERT_TRUE(JockeyTable::allocate());
        allocateBlock(FriendMem, kFriendMemSize);
        for (std::uint32_t j = 0; j < kMainJockeyCount; ++j) setJockeyAgeField(j, 10);
    }
    // A young jockey the second friend can introduce: few wins, no friendship, some skill (the
    // skills and the grades add up to 12).
    static void makeStoryYoungJockey(std::uint32_t j) {
        setJockeyCareerWins(j, 10);
        setJockeyFriendship(j, 0);
        setJockeyRidingSkill1(j, 2);
        setJockeyRidingSkill2(j, 2);
        setJockeyRidingSkill3(j, 2);
        setJockeyFrontGrade(j, 2);
        setJockeyMiddleGrade(j, 2);
        setJockeyRearGrade(j, 2);
    }
    // Visits the trainer up to n times; how many visits played event (7, column) (its bit is
    // cleared after each visit that set it, as the weekly clearing would).
    static int storyVisitsPlaying(std::uint32_t trainer, std::uint32_t column, int n) {
        int played = 0;
        for (int i = 0; i < n; ++i) {
            runTrainerVisitEvents(trainer);
            if (isEventDone(kTrainerVisitEvents, column) != 0) {
                ++played;
                setEventDone(kTrainerVisitEvents, column, 0);
            }
        }
        return played;
    }
};

TEST_F(StoryEventsTest, TheFourthFriendIsAtTrainer59OnlyAtHisFirstStage) {
    for (std::uint32_t stage = 0; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        setFriendStage(3, stage);
        // His chance is one visit in two: twenty visits find him when he can be there.
        const int played = storyVisitsPlaying(kStoryTrainerOfFourthFriend, 0, 20);
        EXPECT_EQ(played > 0, stage == 1);
        if (stage == 1) {
            EXPECT_EQ(friendStage(3), 2u) << "the scene moves his story on";
        }
    }
    setFriendStage(3, 1);
    EXPECT_EQ(storyVisitsPlaying(kStoryTrainerOfFourthFriend + 1, 0, 20), 0) << "another stable";
}

TEST_F(StoryEventsTest, TheYoungJockeyComesOnlyInJuneWeeks1And3AndOnceAWeek) {
    setFriendStage(2, 3);
    makeStoryYoungJockey(7);
    const struct {
        std::uint32_t month, week;
        bool plays;
    } cases[] = {{5, 0, false}, {5, 1, true}, {5, 2, false}, {5, 3, true}, {4, 1, false}, {6, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.week));
        setCurrentDate(c.month, c.week, 0);
        setJockeyFriendship(7, 0);
        setEventDone(kTrainerVisitEvents, 1, 0);
        runTrainerVisitEvents(3);
        EXPECT_EQ(isEventDone(kTrainerVisitEvents, 1) != 0, c.plays);
        if (!c.plays) continue;
        EXPECT_EQ(jockeyFriendship(7), 20u) << "introduced: at least 20";
        // A second visit of the same week finds the event done; the jockey no longer qualifies.
        setJockeyFriendship(7, 0);
        runTrainerVisitEvents(3);
        EXPECT_EQ(jockeyFriendship(7), 0u);
    }
    // The friend who runs the club introduces nobody.
    setCurrentDate(5, 1, 0);
    setEventDone(kTrainerVisitEvents, 1, 0);
    setClubOwnerFriend(2);
    runTrainerVisitEvents(3);
    EXPECT_EQ(isEventDone(kTrainerVisitEvents, 1), 0u);
}

TEST_F(StoryEventsTest, TheManagerTalksOnceAWeekAtAHokkaidoFarmWhileTheFirstFriendIsAtStage1) {
    const std::uint32_t farm = 12;
    setBreederRegion(farm, 1);
    setFriendStage(0, 1);
    runFarmVisitEvents(farm);
    EXPECT_NE(isEventDone(kFarmVisitEvents, 2), 0u);
    clearWeeklyEventFlags();
    EXPECT_EQ(isEventDone(kFarmVisitEvents, 2), 0u) << "cleared at the week's end";
    setBreederRegion(farm, 2);
    runFarmVisitEvents(farm);
    EXPECT_EQ(isEventDone(kFarmVisitEvents, 2), 0u) << "not a farm of Hokkaido";
    setBreederRegion(kPlayerFarm, 1);
    runFarmVisitEvents(kPlayerFarm);
    EXPECT_EQ(isEventDone(kFarmVisitEvents, 2), 0u) << "not at the player's own farm";
}

TEST_F(StoryEventsTest, TheFirstMeetingWithTheFirstFriendHoldsBackTheOtherTalksThatWeek) {
    const std::uint32_t farm = 12;
    setBreederRegion(farm, 1);
    setFriendStage(2, 2);
    runFarmVisitEvents(farm);
    EXPECT_EQ(friendStage(0), 1u);
    EXPECT_NE(isEventDone(kFlagRow, 0), 0u);
    EXPECT_EQ(isEventDone(kFarmVisitEvents, 2), 0u) << "the manager's talk waits for another week";
    clearWeeklyEventFlags();
    runFarmVisitEvents(farm);
    EXPECT_NE(isEventDone(kFarmVisitEvents, 2), 0u);
}

TEST_F(StoryEventsTest, TheFoalVisitsAskLessOfAFoalAsTheYearGoesOn) {
    const struct { std::uint32_t month, threshold; } cases[] = {{7, 72}, {8, 67}, {9, 62}, {10, 57}, {11, 52}};
    for (const auto& c : cases) EXPECT_EQ(foalVisitThreshold(c.month), c.threshold) << c.month;
}

TEST_F(StoryEventsTest, TheFinaleNeedsTheTopFameAndPlaysOnce) {
    // Owner 38 is the player; breeder 39 his farm. Both owners are in play.
    setOwnerState(kPlayerOwnerId, 1);
    setOwnerState(5, 1);
    const struct {
        const char* what;
        std::uint32_t playerFame, rivalFame, breeder;
        std::uint32_t played;
    } cases[] = {
        {"the player leads the breeders and the fame", 5000, 4000, kPlayerFarm, 1},
        {"the player leads the breeders, not the fame", 3000, 4000, kPlayerFarm, 0},
        {"the player leads the fame and nothing else", 5000, 4000, 12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setEventDone(kFlagEndingSeen, 0);
        setOwnerFame(kPlayerOwnerId, c.playerFame);
        setOwnerFame(5, c.rivalFame);
        const std::uint32_t entries = chronicleCount();
        EXPECT_EQ(runEndingFinale(c.breeder, 7, kNoHorse, kNoSire), c.played);
        EXPECT_EQ(isEventDone(kFlagEndingSeen) != 0, c.played != 0);
        EXPECT_EQ(chronicleCount(), entries + c.played);
        if (c.played != 0) {
            EXPECT_EQ(runEndingFinale(c.breeder, 7, kNoHorse, kNoSire), 0u) << "once per game";
        }
    }
}

TEST_F(StoryEventsTest, TheOwnersTalksChangeTheFriendshipsAsWithAWindowAndAnOfferIsDeclined) {
    // Three foals of the player at a farm in Japan.
    for (std::uint32_t p = 0; p < 3; ++p) {
        setPonyBaseIndex(p, 3000 + p);
        setBaseHorseAge(3000 + p, 1);
        setPonyOwner(p, kPlayerOwnerId);
    }
    const EventRowHandlers row = eventRowHandlers(kWeekAfterEntriesEvents);
    const struct {
        const char* what;
        std::uint32_t column;
        std::uint32_t owner;
        std::uint32_t friendship;  // after the action, from 20
        int result;
    } cases[] = {
        {"the first rival's greeting", 14, 16, 30, 1},
        {"a rival owner's tip after the player's win", 19, 7, 30, 1},
        {"a rival owner's offer for a foal, which nobody accepts", 20, 7, 23, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setOwnerFriendship(c.owner, 20);
        setEventOwnerParam(c.owner, 0);
        const std::uint32_t money = playerMoney();
        EXPECT_EQ(row.actions[c.column](), c.result);
        EXPECT_EQ(ownerFriendship(c.owner), c.friendship);
        EXPECT_EQ(playerMoney(), money);
        for (std::uint32_t p = 0; p < 3; ++p) EXPECT_EQ(ponyOwner(p), kPlayerOwnerId) << "foal " << p;
    }
}

TEST_F(StoryEventsTest, TheSecretariesChangeAtTheStartOfAugustWeek1AndBackInSeptember) {
    setCurrentSecretary(0);
    const struct {
        std::uint32_t month, week, secretary;
    } cases[] = {{7, 0, 0}, {7, 1, 1}, {7, 2, 1}, {8, 0, 0}, {8, 1, 0}};
    for (const auto& c : cases) {
        setCurrentDate(c.month, c.week, 0);
        tryEvent(kSecretarySummerChange);
        EXPECT_EQ(currentSecretary(), c.secretary) << c.month << "/" << c.week;
    }
    EXPECT_EQ(isEventDone(kSecretarySummerChange), 0u) << "repeats every year";
}

TEST_F(StoryEventsTest, TheStaffRollsScenesEndAtTheirTimesAndEveryCreditFits) {
    std::uint32_t previous = 0;
    for (std::uint32_t s = 0; s < 24; ++s) {
        EXPECT_GT(staffRollSceneEndTime(s), previous) << s;
        previous = staffRollSceneEndTime(s);
    }
    EXPECT_EQ(previous, 161016u);
    for (std::uint32_t item = 0; item < kCreditItemCount; ++item) {
        EXPECT_TRUE(doesCreditItemFit(item)) << item;
        EXPECT_LE(static_cast<std::uint32_t>(creditItemWidth(item) * creditItemHeight(item)), kCreditPixelRoom);
    }
    // The title is set in the large font, item 14 in the small one.
    EXPECT_EQ(creditItemHeight(3), 48);
    EXPECT_EQ(creditItemHeight(14), 24 + 24);
}

TEST_F(StoryEventsTest, ALoadedGameReadsAStraySpotlightFoalAndShortListValuesAsNone) {
    // The bytes as a damaged save file could hold them.
    storeLittle<std::uint16_t>(gameState().bytes + 198, 40000);
    setTopicListId(0, -2);
    setTopicListId(3, -1);
    setTopicListId(1, 3839);
    setTopicListId(2, 5000);
    repairLoadedEventValues();
    EXPECT_EQ(eventFoal(), kNoPony);
    EXPECT_EQ(topicListId(0), static_cast<std::int32_t>(kNoHorse));
    EXPECT_EQ(topicListId(1), 3839) << "a horse id stays";
    EXPECT_EQ(topicListId(2), static_cast<std::int32_t>(kNoHorse));
    EXPECT_EQ(topicListId(3), -1) << "a new game's none stays";
    setEventFoal(17);
    repairLoadedEventValues();
    EXPECT_EQ(eventFoal(), 17u) << "a foal stays";
}

}  // namespace
}  // namespace qv::test
