// The windows of a sale as the player sees them over a new game's world: the bidders after a
// broodmare or a young horse is knocked down with the lot's summary and the player's funds,
// and the backdrops of the auctions and of the December foal offer.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/Screen.h"
#include "screens/Services.h"
#include "stable/rules/Bidding.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"

namespace qv::test {
namespace {

class SaleWindowsTest : public qvtest::GameUiFixture {
protected:
    void SetUp() override {
        GameUiFixture::SetUp();
        start("");
        setPlayerMoney(123456);
    }

    static bool looksAsShown(const char* name) {
        return qvtest::matchesGolden("stable", name,
                                     qvtest::imageFromSurface(screenOfWindow(mainWindowHandle())->surface()));
    }
};

TEST_F(SaleWindowsTest, ABroodmareKnockedDownShowsTheBiddersTheLotAndTheFunds) {
    std::uint32_t mare = 0;
    while (isMareSlotEmpty(mare) || isMareRetired(mare)) ++mare;
    std::array<std::uint16_t, 5> farms = {7, 12, static_cast<std::uint16_t>(kPlayerFarm), 3, 21};
    std::array<std::uint32_t, 5> bids = {3200, 3150, 3000, 2400, 2050};
    HorseSummaryWindow summary;
    MoneyPanelWindow money;
    FarmBidderListWindow list;
    summary.openHorseSummary(mare, HorseSummaryWindow::kBroodmare);
    money.openMoneyPanel(1);
    list.openFarmBidderList(farms.data(), bids.data(), 5);
    EXPECT_EQ(list.area.h, 24 * 5 + 48);
    EXPECT_EQ(list.windowPosition().y, (512 - list.area.h) / 2);
    EXPECT_EQ(money.windowPosition().y, 232);
    EXPECT_TRUE(looksAsShown("sale-broodmare"));
    list.closeFarmBidderList();
    money.closeMoneyPanel();
    summary.closeHorseSummary();
}

TEST_F(SaleWindowsTest, AYoungHorseKnockedDownShowsTheOwnersWhoBid) {
    std::uint32_t pony = 0;
    while (isPonySlotEmpty(pony)) ++pony;
    std::array<std::uint16_t, 4> owners = {static_cast<std::uint16_t>(kPlayerOwnerId), 4, 17, 30};
    std::array<std::uint32_t, 4> bids = {1850, 1800, 1720, 1500};
    HorseSummaryWindow summary;
    MoneyPanelWindow money;
    BidderListWindow list;
    summary.openHorseSummary(pony, HorseSummaryWindow::kYoungHorse);
    money.openMoneyPanel(0);
    list.openBidderList(owners.data(), bids.data(), 4);
    EXPECT_EQ(money.windowPosition().y, 184);
    EXPECT_TRUE(looksAsShown("sale-young-horse"));
    list.closeBidderList();
    money.closeMoneyPanel();
    summary.closeHorseSummary();
}

TEST_F(SaleWindowsTest, TheAuctionsAndTheFoalOfferHaveTheirBackdrops) {
    const struct {
        GroupPictureKey key;
        const char* golden;
    } cases[] = {{107, "auction-backdrop"}, {108, "foal-offer-backdrop"}};
    mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        TextCanvas& canvas = MainCanvas;
        beginDraw(canvas);
        mainWindowGroup.drawGroupPicture(c.key, 0, 0, kRasterCopy, canvas);
        endDraw(canvas);
        EXPECT_TRUE(looksAsShown(c.golden));
    }
    mainWindowGroup.closeGroupFile();
}

}  // namespace
}  // namespace qv::test
