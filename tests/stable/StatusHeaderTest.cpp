// The plate of the date and the money on the home screen, in the frames a player sees: it
// follows every change of the player's money, at once where nothing lies over it (the month's
// fees, each as the secretary says it is paid) and, where a card covers it, as soon as the card
// has gone (a stallion sold from his card).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "game/MonthEnd.h"
#include "game/world/GameState.h"
#include "screens/Services.h"
#include "stable/HomeScreen.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "world/Breeders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"
#include "world/StableSlots.h"

namespace qv::test {
namespace {

// The plate's rectangle on the home screen.
constexpr int kPlateX = 16;
constexpr int kPlateY = 16;
constexpr int kPlateWidth = 192;
constexpr int kPlateHeight = 64;

class StatusHeaderTest : public qvtest::GameUiFixture {
protected:
    void TearDown() override {
        closeHomeScreen(0);
        GameUiFixture::TearDown();
    }

    // The plate in a frame of the run (the frame holds the menu bar above the client area).
    qvtest::Rgb555Image plateInFrame(const std::string& frame) {
        qvtest::Rgb555Image image;
        EXPECT_TRUE(qvtest::readRgb555Png(outDir() + "/" + frame + ".png", image)) << frame;
        qvtest::Rgb555Image plate(kPlateWidth, kPlateHeight);
        const int top = image.height - 512;
        for (int y = 0; y < kPlateHeight && image.height > 0; ++y) {
            for (int x = 0; x < kPlateWidth; ++x) {
                plate.pixels[static_cast<std::size_t>(y) * kPlateWidth + x] = image.at(kPlateX + x, top + kPlateY + y);
            }
        }
        return plate;
    }

    // The plate of a home screen opened afresh over that much money.
    qvtest::Rgb555Image plateOpenedWith(std::uint32_t money) {
        closeHomeScreen(0);
        setPlayerMoney(money);
        openHomeScreen(kOfficeBase);
        Screen* screen = screenOfWindow(mainWindowHandle());
        EXPECT_NE(screen, nullptr);
        qvtest::Rgb555Image plate =
            qvtest::imageFromSurface(screen->surface(), kPlateX, kPlateY, kPlateWidth, kPlateHeight);
        closeHomeScreen(0);
        return plate;
    }

    // n four-year-olds of the world become the player's stable horses.
    static void giveStableHorses(std::uint32_t n) {
        for (std::uint32_t h = 0; n > 0 && isValidHorseId(h); ++h) {
            if (horseOwner(h) == kPlayerOwner || horseAge(h) != 4 || isHorseRetired(h) != 0) continue;
            setHorseOwner(h, kPlayerOwner);
            if (addOwnHorse(h) < kStableSlotCount) --n;
        }
    }

    // Runs the game's ticks (its modal loop's rounds) until the clock reaches time.
    void tickUntil(std::uint64_t time) {
        while (headless().now() < time) {
            waitFrames(1);
            dispatchEvents();
        }
    }
};

TEST_F(StatusHeaderTest, EachMonthlyFeeLeavesThePlateAtTheMoneyLeftWhileItsMessageIsRead) {
    start(
        "wait 1500\nframe boarding\nclick 400 300\n"
        "wait 1500\nframe farm\nclick 400 300\nwait 1000\nframe paid\n");
    giveStableHorses(2);
    setBreederSizeClass(kPlayerFarm, 1);
    const MonthlyFees fees = monthlyFees();
    ASSERT_EQ(fees.boarding, 100u) << "two horses of 50";
    ASSERT_EQ(fees.farm, 500u) << "a farm of size class 1 with no animals";
    setPlayerMoney(200000);
    ASSERT_TRUE(play([this] {
        openHomeScreen(kOfficeBase);
        settleMonthlyFees();
        tickUntil(headless().now() + 1500);
    }));
    EXPECT_EQ(playerMoney(), 199400u);
    const struct {
        const char* frame;
        std::uint32_t money;
    } cases[] = {{"boarding", 199900}, {"farm", 199400}, {"paid", 199400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_TRUE(plateInFrame(c.frame).pixels == plateOpenedWith(c.money).pixels);
    }
    EXPECT_FALSE(plateInFrame("boarding").pixels == plateOpenedWith(200000).pixels) << "the plate has moved";
}

TEST_F(StatusHeaderTest, AStallionSoldFromHisCardShowsOnThePlateOnceTheCardHasGone) {
    // 売却; Yes to selling the only stallion and to the offer; the word of the sale, after
    // which the card closes.
    start(
        "wait 1500\nclick 700 52\nwait 1500\nkey enter\nwait 1500\nkey enter\n"
        "wait 1500\nclick 400 300\nwait 1500\nframe home\n");
    std::uint32_t sire = 0;
    while (isValidSireId(sire) && !isStallionAtStud(sire)) ++sire;
    ASSERT_TRUE(isValidSireId(sire));
    setSireFarm(sire, kPlayerFarm);
    setPlayerMoney(200000);
    ASSERT_TRUE(play([&] {
        openHomeScreen(kOfficeBase);
        showStallionCard(sire, 0x80 | 0x2);
        tickUntil(headless().now() + 3000);
    }));
    ASSERT_NE(sireFarm(sire), kPlayerFarm) << "the stallion was sold";
    const std::uint32_t money = playerMoney();
    ASSERT_GT(money, 200000u);
    EXPECT_TRUE(plateInFrame("home").pixels == plateOpenedWith(money).pixels);
}

}  // namespace
}  // namespace qv::test
