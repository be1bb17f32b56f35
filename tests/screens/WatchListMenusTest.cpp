// Registering on the watch list from a card: a full list and an entity already on it are only
// told to the player; the names the secretary says; the menu's slot test and its texts.
#include "screens/WatchListMenus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Cp932.h"
#include "tests/game/GameUiFixture.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace {

using namespace qv;

class WatchListTest : public qvtest::GameUiFixture {
protected:
    static void clearList() {
        for (std::uint32_t s = 0; s < kWatchListSlots; ++s) clearWatchListSlot(s);
    }
};

TEST_F(WatchListTest, AFullListOrAnEntityAlreadyOnItIsOnlyTold) {
    // Each message waits for a click.
    start("wait 2500\nclick 400 300\nwait 2500\nclick 400 300\nwait 2500\nclick 400 300\n");
    std::uint32_t full = 0, again = 0, fullAndOn = 0;
    ASSERT_TRUE(play([&] {
        clearList();
        for (std::uint32_t s = 0; s < kWatchListSlots; ++s) setWatchListEntry(s, 100 + s, kWatchHorse);
        full = askAddToWatchList(kWatchHorse, 7);
        fullAndOn = askAddToWatchList(kWatchHorse, 100);
        clearWatchListSlot(3);
        again = askAddToWatchList(kWatchHorse, 100);
    }));
    EXPECT_EQ(full, 12120u);
    EXPECT_EQ(fullAndOn, 12120u) << "a full list is told whatever the entity";
    EXPECT_EQ(again, 12121u) << "with a free slot, the entity already registered";
    EXPECT_FALSE(isWatchListSlotUsed(3)) << "nothing was stored";
}

TEST_F(WatchListTest, YesAndASlotStoreTheEntityThere) {
    // Yes to the question; the first slot of the menu (centred, below its cancel button); a
    // click after the confirmation. Then No to a second question.
    start(
        "wait 2500\nkey enter\nwait 1500\nclick 400 128\nwait 2500\nclick 400 300\n"
        "wait 2500\nkey esc\n");
    std::uint32_t stored = 0, declined = 0;
    ASSERT_TRUE(play([&] {
        clearList();
        setWatchListEntry(0, 9, kWatchMare);
        stored = askAddToWatchList(kWatchJockey, 4);
        declined = askAddToWatchList(kWatchJockey, 5);
    }));
    EXPECT_EQ(stored, 12123u);
    EXPECT_TRUE(isOnWatchList(4, kWatchJockey));
    EXPECT_FALSE(isOnWatchList(9, kWatchMare)) << "the chosen slot's entry is replaced";
    EXPECT_EQ(declined, 12122u);
    EXPECT_FALSE(isOnWatchList(5, kWatchJockey));
    EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
}

TEST_F(WatchListTest, PeopleAreNamedWithTheirTitle) {
    start("");
    const std::string jockey = plat::cp932ToUtf8(watchListEntityName(kWatchJockey, 3));
    EXPECT_EQ(jockey, plat::cp932ToUtf8(jockeyName(3)) + "騎手");
    const std::string trainer = plat::cp932ToUtf8(watchListEntityName(kWatchTrainer, 2));
    EXPECT_EQ(trainer, plat::cp932ToUtf8(trainerFullName(2)) + "調教師");
    for (std::uint32_t kind = 1; kind <= 8; ++kind) {
        EXPECT_LE(std::strlen(watchListEntityName(kind, 1)), 32u) << kind;
    }
    EXPECT_STREQ(watchListEntityName(9, 1), "");
}

TEST(WatchListSlots, OnlyFifteenSlotsAreSlots) {
    const struct {
        std::int32_t index;
        bool slot;
    } cases[] = {{-1, false}, {0, true}, {14, true}, {15, false}, {0x7FFFFFFF, false}};
    for (const auto& c : cases) EXPECT_EQ(isWatchListSlot(c.index), c.slot) << c.index;
}

}  // namespace
