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
    // The sheet's temperament, the last line of its right column, stays in sight above the rows.
    EXPECT_GE(list.windowPosition().y, summary.windowPosition().y + 160 + 24);
    EXPECT_EQ(money.windowPosition().y, 232);
    EXPECT_TRUE(looksAsShown("sale-broodmare"));
    list.closeFarmBidderList();
    money.closeMoneyPanel();
    summary.closeHorseSummary();
}

// Centred, the bidders' rows covered the broodmare's temperament, the last line of her sheet's
// right column: they lie below it as long as they still end above the announcer's words, which
// open under them; more rows than that stay centred. Beside no sheet they are centred.
TEST_F(SaleWindowsTest, TheBiddersRowsLeaveTheBroodmaresTemperamentInSight) {
    std::uint32_t mare = 0;
    while (isMareSlotEmpty(mare) || isMareRetired(mare)) ++mare;
    std::array<std::uint16_t, 11> farms{};
    std::array<std::uint32_t, 11> bids{};
    for (std::uint32_t i = 0; i < farms.size(); ++i) {
        farms[i] = static_cast<std::uint16_t>(i + 1);
        bids[i] = 3000 - 50 * i;
    }
    constexpr int kBelowTemperament = 8 + 160 + 24;  // the sheet at y 8: the next line of the column
    constexpr int kAnnouncerTop = 400;
    for (const bool sheetShown : {true, false}) {
        HorseSummaryWindow summary;
        if (sheetShown) summary.openHorseSummary(mare, HorseSummaryWindow::kBroodmare);
        for (std::uint32_t rows = 1; rows <= farms.size(); ++rows) {
            SCOPED_TRACE(testing::Message() << rows << " rows" << (sheetShown ? " beside the sheet" : ""));
            FarmBidderListWindow list;
            list.openFarmBidderList(farms.data(), bids.data(), rows);
            const Rect r = list.windowScreenRect();
            const int centred = (512 - r.h) / 2;
            EXPECT_EQ(r.x, 268);
            if (!sheetShown || centred >= kBelowTemperament) {
                EXPECT_EQ(r.y, centred);
            } else if (r.h <= kAnnouncerTop - kBelowTemperament) {
                EXPECT_GE(r.y, kBelowTemperament);
                EXPECT_LE(r.y + r.h, kAnnouncerTop);
            } else {
                EXPECT_EQ(r.y + r.h, std::max(kAnnouncerTop, centred + r.h)) << "as low as the announcer lets";
            }
            list.closeFarmBidderList();
        }
        summary.closeHorseSummary();
    }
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
        MainWindowKey key;
        const char* golden;
    } cases[] = {{MainWindowKey::fromData(107), "auction-backdrop"},
                 {MainWindowKey::fromData(108), "foal-offer-backdrop"}};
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
