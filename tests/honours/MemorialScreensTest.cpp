// The memorial hall's pages and buttons, the famous-horse dialog's buttons and race panel (moved
// by every input of the player), the
// memorial list's cancel, and the honours board's hit test, on the game's main window with the
// kit's world.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/EventRecord.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/TextCanvas.h"
#include "honours/FamousHorseDialog.h"
#include "honours/HonoursBoard.h"
#include "honours/HonoursScreen.h"
#include "honours/MemorialHall.h"
#include "honours/Services.h"
#include "honours/world/Memorial.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/ListScrolling.h"
#include "tests/support/RaceIds.h"
#include "ui/ScrollBar.h"
#include "world/Finders.h"
#include "world/PlayerRecord.h"

namespace qv {
namespace {

using namespace plat::literals;

class MemorialScreens : public qvtest::GameUiFixture {
protected:
    // A test that paints the hall opens the window pictures over the pack memory the fixture
    // frees.
    void TearDown() override {
        mainWindowGroup.closeGroupFile();
        qvtest::GameUiFixture::TearDown();
    }
    static void useSlots(std::uint32_t count) {
        clearAllMemorialRecords();
        // Not packed at the front while there is room: the pages skip the free slots.
        const std::uint32_t step = count <= 15 ? 2 : 1;
        for (std::uint32_t i = 0; i < count; ++i) {
            setMemorialSlotUsed(i * step, 1);
            setMemorialHorseName(i * step, "メモリアル"_sj);
        }
    }
    static EventRecord button(std::int32_t code) {
        EventRecord e;
        e.type = kEventLeftButton;
        e.code = code;
        return e;
    }
};

TEST_F(MemorialScreens, TheHallHasAPageForEveryThreeHorses) {
    start("");
    ASSERT_TRUE(play([] {
        const struct {
            std::uint32_t horses, pages;
            bool buttons;
        } cases[] = {{0, 1, false}, {3, 1, false}, {4, 2, true}, {30, 10, true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.horses);
            useSlots(c.horses);
            EXPECT_EQ(memorialHallPageCount(), c.pages);
            MemorialHallWindow hall;
            hall.show();
            EXPECT_EQ(hall.pageCount(), c.pages);
            EXPECT_EQ(hall.hasPageButtons(), c.buttons);
            hall.hide();
        }
    }));
}

TEST_F(MemorialScreens, PagesWrapAroundAndStatuesAnswerTheMouse) {
    start("");
    ASSERT_TRUE(play([] {
        useSlots(4);
        MemorialHallPages pages{};
        buildMemorialHallPages(pages);
        EXPECT_EQ(pages[0], 0);
        EXPECT_EQ(pages[3], 6);
        EXPECT_EQ(pages[4], 31);
        MemorialHallWindow hall;
        hall.show();
        EXPECT_EQ(hall.hallHitTest(Point{98 + 233 + 10, 230}), 2u);
        EXPECT_EQ(hall.hallHitTest(Point{98 + 233 * 2 + 140, 230}), 31u);  // between the statues
        auto previous = button(1793);
        hall.onEvent(previous);
        EXPECT_EQ(hall.currentPage(), 1u);  // previous on the first page shows the last
        EXPECT_EQ(hall.hallHitTest(Point{100, 300}), 6u);
        EXPECT_EQ(hall.hallHitTest(Point{98 + 233 + 10, 300}), 31u);  // an empty place
        auto next = button(1794);
        hall.onEvent(next);
        EXPECT_EQ(hall.currentPage(), 0u);
        hall.hide();
        EXPECT_EQ(medalPicture(1), pic::MemorialSilverStatue);
        EXPECT_EQ(medalPicture(2), pic::MemorialGoldStatue);
        EXPECT_EQ(medalPicture(3), pic::MemorialBronzeStatue);
    }));
}

// A name of nine characters and a title of eight, the longest there are, lie on the face of
// their statue's pedestal with a margin all round.
TEST_F(MemorialScreens, TheLongestNameAndTitleLieOnTheirPedestal) {
    start("");
    ASSERT_TRUE(play([] {
        clearAllMemorialRecords();
        for (std::uint32_t i = 0; i < 3; ++i) {
            setMemorialSlotUsed(i, 1);
            setMemorialMedal(i, i);
            setMemorialHorseName(i, "カイトシャムロック"_sj);
            setMemorialTitleNumber(i, 3);  // 世界を制した英雄
        }
        ASSERT_EQ(std::string(memorialHorseName(0)).size(), 18u);
        mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
        MemorialHallWindow hall;
        hall.show();
        const Surface& surface = *MainCanvas.surface();
        // The mean of each channel over a few pixels of a row (the pictures are dithered).
        const auto mean = [&](std::initializer_list<int> xs, int y) {
            std::array<double, 3> m{};
            for (const int x : xs) {
                const Colour v = *surface.surfacePixelAddress(x, y);
                m[0] += ((v >> 10) & 31) / double(xs.size());
                m[1] += ((v >> 5) & 31) / double(xs.size());
                m[2] += (v & 31) / double(xs.size());
            }
            return m;
        };
        for (std::uint32_t c = 0; c < kHallColumns; ++c) {
            SCOPED_TRACE(c);
            // The name's 144 pixels centred on the statue from y 380, the title's from 404.
            const int centre = hallSlotX(c) + 68;
            const int left = centre - 72;
            const int right = centre + 72;
            // Above the name, between the two and below the title, the face beside the name's
            // ends looks as it does in the middle.
            for (const int y : {377, 400, 423}) {
                const auto middle = mean({centre - 3, centre - 2, centre - 1, centre, centre + 1, centre + 2}, y);
                const auto ends = mean({left - 3, left - 2, left - 1, right + 1, right + 2, right + 3}, y);
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(ends[k], middle[k], 0.6) << "row " << y << ", channel " << k;
            }
        }
        EXPECT_TRUE(qvtest::matchesGolden("honours", "memorial-pedestals",
                                          qvtest::imageFromSurface(surface, 60, 350, 680, 90)));
        hall.hide();
    }));
}

TEST_F(MemorialScreens, TheRacePanelScrollsOnlyPastElevenRaces) {
    start("");
    ASSERT_TRUE(play([] {
        clearAllMemorialRecords();
        setMemorialPlaceCounts(0, 5, 3, 2, 1);  // 11 starts
        setMemorialPlaceCounts(1, 5, 3, 2, 2);  // 12 starts
        setMemorialSlotUsed(0, 1);
        setMemorialSlotUsed(1, 1);
        const std::uint16_t ids[2] = {0, 1};
        FamousHorseDialog dialog;
        dialog.openFamousHorseDialog(2, 0, ids, 7);
        EXPECT_FALSE(dialog.racePanel().hasScrollBar());
        EXPECT_FALSE(dialog.racePanel().scrollByWheel(-1, 3));
        EXPECT_TRUE(dialog.isButtonShown(256));
        EXPECT_TRUE(dialog.isButtonShown(258));
        EventRecord previous;
        previous.type = kEventLeftButton;
        previous.code = 257;
        dialog.onEvent(previous);  // from the first horse to the last
        EXPECT_EQ(dialog.shownHorse(), 1u);
        FamousHorseRacePanel& panel = dialog.racePanel();
        EXPECT_TRUE(panel.hasScrollBar());
        EXPECT_EQ(panel.scrollBar().scrollBarRange(), 12u);
        EXPECT_EQ(panel.scrollBar().scrollBarPageSize(), 11u);
        EXPECT_TRUE(panel.scrollBy(kScrollPageDown));
        EXPECT_EQ(panel.topRow(), 1u);  // entries 1 to 11
        EXPECT_FALSE(panel.scrollBy(kScrollLineDown));
        dialog.closeFamousHorseDialog();

        const struct {
            std::uint32_t flags, count;
            bool close, previousShown, nextShown;
        } cases[] = {{0, 2, false, false, false},
                     {1, 2, true, false, false},
                     {7, 1, true, false, false},
                     {7, 2, true, true, true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.flags * 10 + c.count);
            FamousHorseDialog d;
            d.openFamousHorseDialog(c.count, 0, ids, c.flags);
            EXPECT_EQ(d.isButtonShown(256), c.close);
            EXPECT_EQ(d.isButtonShown(257), c.previousShown);
            EXPECT_EQ(d.isButtonShown(258), c.nextShown);
            d.closeFamousHorseDialog();
        }
    }));
}

TEST_F(MemorialScreens, CancellingTheMemorialListChoosesNothing) {
    start("wait 300\nrclick 700 480\n");
    ASSERT_TRUE(play([] {
        std::uint16_t ids[1] = {31};
        EXPECT_EQ(chooseMemorialHorse(ids, 6, 0x80, 1, nullptr, 0xFFFF), -1);
        closeMemorialList();
    }));
}

TEST_F(MemorialScreens, TheMemorialListSortsByMedalAndByTitle) {
    start("wait 1000\nrclick 700 480\nwait 1000\nrclick 700 480\n");
    ASSERT_TRUE(play([] {
        clearAllMemorialRecords();
        const std::uint32_t medals[3] = {0, 2, 1};
        const std::uint32_t titles[3] = {40, 3, 7};
        for (std::uint32_t i = 0; i < 3; ++i) {
            setMemorialSlotUsed(i, 1);
            setMemorialMedal(i, medals[i]);
            setMemorialTitleNumber(i, titles[i]);
        }
        // A fresh list sorts high to low: gold first; the untitled horse (40) at the top.
        std::uint16_t ids[4] = {0, 1, 2, 31};
        EXPECT_EQ(chooseMemorialHorse(ids, 6, 0x80, 1, nullptr, 0xFFFF), -1);
        EXPECT_EQ((std::vector<std::uint16_t>{ids[0], ids[1], ids[2]}), (std::vector<std::uint16_t>{1, 2, 0}));
        EXPECT_EQ(chooseMemorialHorse(ids, 6, 0x80, 2, nullptr, 0xFFFF), -1);
        EXPECT_EQ((std::vector<std::uint16_t>{ids[0], ids[1], ids[2]}), (std::vector<std::uint16_t>{0, 2, 1}));
        closeMemorialList();
    }));
}

TEST_F(MemorialScreens, ARaceWithoutACupShowsTheEmptySquare) {
    start("");
    ASSERT_TRUE(play([] {
        HonourDetailPopup popup;
        popup.openHonourDetail(1, kNoHonour, qvtest::raceNumbered(281));
        const Point at = honourPopupPosition();
        EXPECT_EQ(*MainCanvas.surface()->surfacePixelAddress(at.x + 60, at.y + 80), 0x730C);
        popup.closeHonourDetail();
    }));
}

TEST_F(MemorialScreens, OnlyHonoursAchievedAnswerTheMouse) {
    start("");
    ASSERT_TRUE(play([] {
        layoutHonoursBoard();
        EXPECT_EQ(honourAtPoint(Point{130, 130}), kNoHonour);
        addPlayerWinInRace(qvtest::raceNumbered(280));
        setPlayerTitleCount(2, 1);
        layoutHonoursBoard();
        EXPECT_EQ(honourAtPoint(Point{130, 130}), 9u);
        EXPECT_EQ(honourAtPoint(Point{244 + 47, 32 + 47}), 2u);
        EXPECT_EQ(honourAtPoint(Point{244 + 48, 32}), kNoHonour);
    }));
}

TEST_F(MemorialScreens, TheRaceRecordListSortsByDateAndNamesThePlace) {
    start("");
    ASSERT_TRUE(play([] {
        std::vector<RaceKey> keys(700);
        const std::uint32_t n = findPlanRacesByFlags(0xFE000000u, keys.data());
        ASSERT_GT(n, 0u);
        bool sawDubai = false;
        for (std::uint32_t i = 0; i < n; ++i) {
            const RaceKey key = keys[i];
            if (raceOfKey(key) == race_id::OverseasCup) {
                EXPECT_EQ(std::string(raceRecordPlace(key)), std::string("ドバイ"_sj));
                sawDubai = true;
            }
            if (isUsaRaceKey(key)) {
                EXPECT_EQ(std::string(raceRecordPlace(key)), std::string("米国"_sj));
            }
        }
        EXPECT_TRUE(sawDubai);
        // Within a week: American, European, local, Saturday, Sunday; months before weeks.
        RaceKey usa = makeRaceKey(3, 2, 0, 3, 6, 0);
        RaceKey sunday = makeRaceKey(3, 2, 1, 0, 0, 0);
        RaceKey saturday = makeRaceKey(3, 2, 0, 0, 6, 0);
        RaceKey nextWeek = makeRaceKey(3, 3, 0, 3, 0, 0);
        RaceKey nextMonth = makeRaceKey(4, 0, 0, 3, 0, 0);
        EXPECT_LT(raceDateSortKey(usa), raceDateSortKey(saturday));
        EXPECT_LT(raceDateSortKey(saturday), raceDateSortKey(sunday));
        EXPECT_LT(raceDateSortKey(sunday), raceDateSortKey(nextWeek));
        EXPECT_LT(raceDateSortKey(nextWeek), raceDateSortKey(nextMonth));
    }));
}

TEST_F(MemorialScreens, TheRacePanelMovesByEveryInputOfThePlayer) {
    // Eighteen races, eleven in view: the panel (112, 208) with its rows from 24 in it and its
    // bar at its x 649; each row starts with the race's two-digit year, in black.
    const std::vector<Colour> ink = {kBlack};
    const qvtest::ScrolledListLayout list{Rect{112, 232, 648, 264}, 24, 11, Point{761, 208}, 288, Point{60, 300}, ink};
    constexpr std::uint32_t kRaces = 18;
    constexpr std::uint64_t kStart = 1000;
    const std::vector<qvtest::ListStep> steps = qvtest::everyListInput(kRaces, 11, 7);
    start(qvtest::listStepsScript(list, steps, kStart));
    clearAllMemorialRecords();
    setMemorialSlotUsed(0, 1);
    setMemorialPlaceCounts(0, 6, 5, 4, 3);
    for (std::uint32_t e = 0; e < kRaces; ++e) {
        setMemorialEntryUsed(0, e, 1);
        setMemorialEntryYear(0, e, 80 + e);
        setMemorialEntryRaceKey(0, e, makeRaceKey(e % 12, e % 4, 0, 0, 5, 0));
        setMemorialEntryRunnerCount(0, e, 10 + e % 7);
        setMemorialEntryPlace(0, e, 1 + e % 9);
    }
    const std::uint16_t ids[1] = {0};
    FamousHorseDialog dialog;
    ASSERT_TRUE(play([&] { dialog.openFamousHorseDialog(1, 0, ids, 1); }));
    // The years written out: the first race shown is the horse's last.
    for (int r = 0; r < 11; ++r) {
        EXPECT_TRUE(qvtest::listShowsText(116, 236 + 24 * r, std::to_string(80 + r).c_str(), 2));
    }
    ASSERT_TRUE(play([&] { qvtest::checkListRound(headless(), list, steps, kStart, kRaces); }));
    // Left at the foot: the horse's first race last.
    for (int r = 0; r < 11; ++r) {
        EXPECT_TRUE(qvtest::listShowsText(116, 236 + 24 * r, std::to_string(87 + r).c_str(), 2));
    }
    dialog.closeFamousHorseDialog();
}

}  // namespace
}  // namespace qv
