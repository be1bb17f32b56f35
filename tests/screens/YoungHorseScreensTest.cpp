// The young-horse list and cards, the month results window and the racing-colours designer
// on the kit's world: the list's age-and-sex order and its cells, the results window's size
// and scroll bar by its rows and the rows moved by the player's input, the card's early-game
// rule and its prices, and the designer's rules for patterns, colours and random designs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "platform/Cp932.h"
#include "screens/ColoursDesigner.h"
#include "screens/MonthResults.h"
#include "screens/PonyListWindow.h"
#include "screens/Services.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/ListScrolling.h"
#include "ui/views/ListNames.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"

namespace {

using namespace qv;

// Game texts are CP932; converting them first lets them be joined to and compared with the UTF-8
// literals of these tests.
std::string utf8Of(const char* sjis) { return plat::cp932ToUtf8(sjis); }

// The n-th young horse of the sex, made of the age asked: a January world has no foal of this
// year yet.
std::uint16_t youngHorseOf(std::uint32_t age, std::uint32_t sex, std::uint32_t n = 0) {
    // Age is not a filter here: the horse found is given the age asked, whatever it had. Two calls
    // with the same sex and n therefore return the same horse and only change its age again, so a
    // test that needs two colts must ask for the second with n = 1.
    for (std::uint32_t id = 0; id < kPonyCount; ++id) {
        if (isPonySlotEmpty(id) || ponySex(id) != sex) continue;
        // Reached only for a horse of the right sex, so n counts down matches and not slots: n = 1
        // passes over the first match and takes the second.
        if (n-- != 0) continue;
        setBaseHorseAge(ponyBaseIndex(id), age);
        return static_cast<std::uint16_t>(id);
    }
    // Too few horses of the sex gives kNoPony, which is why callers check the result with
    // isValidPonyId before they use it.
    return static_cast<std::uint16_t>(kNoPony);
}

// A click on the list's third row.
constexpr const char* kPonyRowPress = "300 180";

// Gives the first farm of the region in id order, or kNoBreeder where the region has none; the
// caller must test for that before storing the result.
std::uint32_t farmOfRegion(std::uint32_t region) {
    for (std::uint32_t farm = 0; farm < kBreederCount; ++farm) {
        if (breederRegion(farm) == region) return farm;
    }
    return kNoBreeder;
}

// The year is written straight into the bytes of the game state, while month and week go through
// setCurrentDate. Month and week both count from 0, so month 3, week 0 comes after twelve full
// weeks of four to a month.
void setYoungScreensDate(std::uint32_t year, std::uint32_t month, std::uint32_t week) {
    GameStateLayout::YearCounter::set(gameState().bytes, year);
    setCurrentDate(month, week, 0);
}

// Adds to the common fixture only the clean-up of the young-horse list. Changes to horses, owners
// and breeders are not undone here; tests that want an old value back store it themselves.
class YoungHorseScreensTest : public qvtest::GameUiFixture {
protected:
    void TearDown() override {
        // The list and the picker's state are reached through free functions and not held by the
        // fixture, so they are closed and reset here, before the base class takes down what it set
        // up.
        closePonyList();
        ponyPicker().state = ListWindowState{};
        qvtest::GameUiFixture::TearDown();
    }
};

// ---- The young-horse list ----

TEST_F(YoungHorseScreensTest, AgeAndSexInDescendingOrderListColtsThenFilliesOfTwoThenOfOne) {
    start("");
    const std::uint16_t colt2 = youngHorseOf(2, 0), filly2 = youngHorseOf(2, 1);
    // The last argument 1 takes the second colt and the second filly; without it these calls would
    // turn the two-year-olds just picked into one-year-olds.
    const std::uint16_t colt1 = youngHorseOf(1, 0, 1), filly1 = youngHorseOf(1, 1, 1);
    for (std::uint16_t id : {colt2, filly2, colt1, filly1}) ASSERT_TRUE(isValidPonyId(id));
    std::array<std::uint16_t, 5> ids = {filly1, colt2, colt1, filly2, static_cast<std::uint16_t>(kNoPony)};
    PonyListWindow window(ids.data(), nullptr);
    // The array has five entries but four rows: the closing kNoPony is not counted.
    window.rowCount = 4;
    window.marks = ListMarks;
    window.listFlags = 0;  // 降順
    std::fill(ListMarks, ListMarks + 4, std::uint16_t{0});
    ListMarks[0] = 1;  // the mark moves with its row
    window.sortRows(kPonyColumnAgeSex);
    // Descending applies to the age alone: within an age the colt (sex 0) still precedes the filly
    // (sex 1). The marked filly1 goes from row 0 to row 3, and her mark must be found there.
    EXPECT_EQ(ids[0], colt2);
    EXPECT_EQ(ids[1], filly2);
    EXPECT_EQ(ids[2], colt1);
    EXPECT_EQ(ids[3], filly1);
    EXPECT_EQ(ListMarks[3], 1);
    EXPECT_EQ(ListMarks[0], 0);

    // The cells: "当" and the sex for a foal of this year, the age in full width for an older one.
    const std::int32_t order[] = {kPonyColumnName, kPonyColumnAgeSex, 255};
    // cellText takes a position in this order and not a column number, so position 1 below is the
    // age-and-sex column. The 255 ends the order and is left out of columnCount.
    window.columnOrder = order;
    window.columnCount = 2;
    EXPECT_EQ(utf8Of(window.cellText(0, 1)), "２" + utf8Of(sexName(0)));
    EXPECT_EQ(utf8Of(window.cellText(3, 1)), "当" + utf8Of(sexName(1)));
}

// The name column orders young horses by their dam's name, then by age, the younger first. The
// sort writes the keys of the listed horses alone, whatever the work buffer held before: here
// bytes that would tie them all.
TEST_F(YoungHorseScreensTest, TheNameSortGroupsEachDamsYoungHorsesTheYoungerFirst) {
    start("");
    // The test fills this buffer itself further down, so it has to exist before anything else is
    // tried.
    ASSERT_TRUE(PackMem.isAllocated());
    const std::uint16_t olderOfA = youngHorseOf(2, 0), olderOfB = youngHorseOf(2, 1);
    const std::uint16_t youngerOfA = youngHorseOf(1, 0, 1), youngerOfB = youngHorseOf(1, 1, 1);
    for (std::uint16_t id : {olderOfA, olderOfB, youngerOfA, youngerOfB}) ASSERT_TRUE(isValidPonyId(id));
    const std::uint32_t damA = ponyDam(olderOfA);
    std::uint32_t damB = ponyDam(olderOfB);
    // The keys are compared below as signed bytes, as the expected order needs: a byte of 0x83
    // counts as -125 and so comes before 0x41, which is 65. An unsigned comparison would put such
    // names the other way round.
    std::array<std::uint8_t, 16> keyA{}, keyB{};
    listMareNameKey(damA, keyA.data());
    listMareNameKey(damB, keyB.data());
    ASSERT_NE(keyA, keyB) << "two dams of other names";
    // Each younger horse is given the dam of an older one, which makes two pairs whose rows differ
    // in age but tie on the dam's name.
    setPonyDam(youngerOfA, damA);
    setPonyDam(youngerOfB, damB);
    // Dam A's name is the lower: her pair comes first in a fresh (降順) list.
    const bool aFirst = std::lexicographical_compare(
        keyA.begin(), keyA.end(), keyB.begin(), keyB.end(),
        [](std::uint8_t x, std::uint8_t y) { return static_cast<std::int8_t>(x) < static_cast<std::int8_t>(y); });
    // The starting order mixes the two dams and has the older horses first, so neither the
    // grouping nor the order by age is there before the sort.
    std::array<std::uint16_t, 5> ids = {olderOfB, olderOfA, youngerOfB, youngerOfA,
                                        static_cast<std::uint16_t>(kNoPony)};
    std::fill(PackMem.pointer(0), PackMem.pointer(0) + PackMem.size(), std::uint8_t{0x7F});
    PonyListWindow window(ids.data(), nullptr);
    window.rowCount = 4;
    window.marks = ListMarks;
    window.listFlags = 0;  // 降順
    std::fill(ListMarks, ListMarks + 4, std::uint16_t{0});
    window.sortRows(kPonyColumnName);
    const std::array<std::uint16_t, 4> first = {youngerOfA, olderOfA, youngerOfB, olderOfB};
    const std::array<std::uint16_t, 4> second = {youngerOfB, olderOfB, youngerOfA, olderOfA};
    // Which dam comes first depends on the names in the world, so both outcomes are written out;
    // in either of them the younger horse leads its pair.
    const std::array<std::uint16_t, 4>& expected = aFirst ? first : second;
    for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(ids[r], expected[r]) << "row " << r;
    EXPECT_EQ(ids[4], kNoPony) << "the end of the array stays";
}

// A run of the list after a row's press finds the list still open: it draws its rows again
// with the marks the caller changed meanwhile (as a card that paged to the next lot and took
// it leaves them) and looks as the same list built anew.
TEST_F(YoungHorseScreensTest, AListRunAgainAfterARowsPressLooksAsTheListBuiltAnew) {
    // The script serves three runs of the list in turn. The first is saved as "pressed" and ended
    // by the click on a row, the second is saved as "kept" and the third as "rebuilt", each ended
    // by a right click. A run more or less in the code below would put the frames out of step with
    // it.
    start(std::string("wait 1500\nframe pressed\nclick ") + kPonyRowPress + "\nwait 1500\nframe kept\n" +
          "rclick 400 300\nwait 1500\nframe rebuilt\nrclick 400 300\n");
    std::vector<std::uint16_t> foals;
    for (std::uint32_t id = 0; id < kPonyCount && foals.size() < 6; ++id) {
        if (!isPonySlotEmpty(id)) foals.push_back(static_cast<std::uint16_t>(id));
    }
    ASSERT_EQ(foals.size(), 6u);
    // Taken before the closing kNoPony is added, so the list has six rows and the end marker is
    // not one of them.
    const auto count = static_cast<std::uint32_t>(foals.size());
    foals.push_back(static_cast<std::uint16_t>(kNoPony));
    int pressed = 0;
    ASSERT_TRUE(play([&] {
        PonyListRun list(foals.data(), count, kPonyColumnsOffer, kPonyColumnName);
        std::fill(ListMarks, ListMarks + kListMaxRows, std::uint16_t{0});
        pressed = list.run(kListChooseOnPress);
        // Any result below the base is no row, and subtracting the base from it would give a huge
        // unsigned index into ListMarks. The lambda just leaves; the check after play reports the
        // failure.
        if (pressed < kListResultRowBase) return;
        const auto row = static_cast<std::uint32_t>(pressed - kListResultRowBase);
        ListMarks[row] = 0;
        // The mark goes to the row below the pressed one, and from the last row back to the first:
        // with six rows, row 5 gives (5 + 1) % 6 = 0. That keeps the index within the list.
        ListMarks[(row + 1) % count] = 1;
        list.run(kListRestore | kListChooseOnPress);
        // Closing is what separates the last two runs: the one before redraws the open window, the
        // one after has to build it again. Flags and marks are the same for both, so their
        // pictures can be compared pixel by pixel.
        list.close();
        list.run(kListRestore | kListChooseOnPress);
    }));
    ASSERT_GE(pressed, kListResultRowBase) << "the click pressed a row";
    qvtest::Rgb555Image before, kept, rebuilt;
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/pressed.png", before));
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/kept.png", kept));
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/rebuilt.png", rebuilt));
    // Guards the comparison that follows: if the changed marks were not drawn at all, the kept and
    // the rebuilt list could still be equal.
    EXPECT_NE(kept.pixels, before.pixels) << "the moved mark shows";
    EXPECT_EQ(kept.pixels, rebuilt.pixels) << "the kept list is the list built anew";
}

TEST_F(YoungHorseScreensTest, BreedersAbroadCarryTheirRegionBeforeTheName) {
    start("");
    const std::uint16_t pony = youngHorseOf(1, 0);
    ASSERT_TRUE(isValidPonyId(pony));
    const std::uint32_t kept = ponyBreeder(pony);
    struct Case {
        std::uint32_t region;
        const char* prefix;
    };
    // The last case asks for the region of the player's own farm, where the name stands without a
    // prefix. The farm used is the first of that region, which need not be the player's.
    const Case cases[] = {{8, "米・"}, {9, "欧・"}, {10, "欧・"}, {11, "欧・"}, {breederRegion(kPlayerFarm), ""}};
    for (const Case& c : cases) {
        const std::uint32_t farm = farmOfRegion(c.region);
        // A region without a farm in this world is passed over, so its prefix is then not tested.
        if (farm == kNoBreeder) continue;
        setPonyBreeder(pony, farm);
        char text[128];
        const std::string shown = utf8Of(ponyBreederWithRegion(pony, text, sizeof text));
        EXPECT_EQ(shown, c.prefix + utf8Of(breederNameHalfWidth(farm))) << "region " << c.region;
    }
    setPonyBreeder(pony, kept);
}

TEST_F(YoungHorseScreensTest, TheColumnMasksOfTheCallersShowTheirColumnsInOrder) {
    start("");
    // A list that holds only its end marker is enough, as headers are asked for and no rows.
    std::uint16_t none = static_cast<std::uint16_t>(kNoPony);
    PonyListWindow window(&none, nullptr);
    struct Case {
        std::uint32_t mask;
        std::vector<std::string> headers;
    };
    const Case cases[] = {
        {kPonyColumnsSale, {"馬名", "齢性", "系統", "生産者", "父馬", "評価額"}},
        {kPonyColumnsOffer, {"馬名", "齢性", "系統", "生産者", "父馬", "評価額", "タイム"}},
        {kPonyColumnsAll, {"馬名", "齢性", "系統", "生産者", "繋養先", "所有者", "父馬", "評価額"}},
    };
    for (const Case& c : cases) {
        // bitsToIndexList turns the set bits of the mask into column numbers and ends them with
        // 255. Eleven entries leave room for the longest case, eight columns and the end marker.
        std::int32_t order[11] = {};
        bitsToIndexList(c.mask, order);
        std::vector<std::string> shown;
        for (const std::int32_t* p = order; *p != 255; ++p) shown.push_back(utf8Of(window.columnHeader(*p)));
        EXPECT_EQ(shown, c.headers) << c.mask;
    }
}

// ---- The month results ----

TEST_F(YoungHorseScreensTest, MonthResultsShowAScrollBarAndAWiderWindowFromElevenRows) {
    start("");
    std::array<std::uint16_t, 12> horses{};
    std::array<RaceKey, 12> keys{};
    std::array<std::uint32_t, 12> words{};
    for (std::uint32_t i = 0; i < 12; ++i) {
        horses[i] = static_cast<std::uint16_t>(i);
        // The top four bits fall by one a row, so that no two words are equal: row 0 gives
        // 0xF0002800 and row 11 gives 0x40002800.
        words[i] = (15u - i % 16) << 28 | 40u << 8;
    }
    struct Case {
        std::uint32_t rows;
        bool bar;
        int width, height;
    };
    // The height is 68 plus 20 for each row in view, and at most ten are in view: one row gives
    // 88, ten give 268, and eleven or twelve stay at 268. From eleven rows on, the scroll bar adds
    // 16 to the width.
    const Case cases[] = {{1, false, 576, 88}, {10, false, 576, 268}, {11, true, 592, 268}, {12, true, 592, 268}};
    for (const Case& c : cases) {
        MonthResultsWindow window;
        ASSERT_TRUE(play([&] { window.showMonthRaceResults(c.rows, horses.data(), keys.data(), words.data()); }));
        EXPECT_EQ(window.hasScrollBar(), c.bar) << c.rows;
        const Rect r = window.windowScreenRect();
        EXPECT_EQ(r.w, c.width) << c.rows;
        EXPECT_EQ(r.h, c.height) << c.rows;
        // The wheel scrolls a page at most to the last full page.
        EXPECT_EQ(window.scrollMonthResultsByWheel(-3, 0xFFFFFFFFu), c.bar);
        // The wheel asks for three rows but the top row stops at the last full page: 1 with eleven
        // rows, 2 with twelve. Without a bar nothing moves and the wheel call reports that.
        EXPECT_EQ(window.topRow(), c.bar ? c.rows - 10 : 0u);
        window.closeMonthResults();
        EXPECT_FALSE(window.isWindowOpen());
    }
}

TEST_F(YoungHorseScreensTest, MonthResultsMoveByEveryInputOfThePlayer) {
    // Fourteen runs, ten in view: the window at (208, 32), its rows of 20 from (16, 58) in it, its
    // bar at (560, 56); white text in a near-black ring.
    const std::vector<Colour> ink = {kWhite};
    // All these are screen positions: the rows start at 208 + 16 = 224 and 32 + 58 = 90, ten rows
    // of 20 make 200, and the bar is at 208 + 560 = 768 and 32 + 56 = 88. The point (100, 300)
    // lies left of the window. A change to the window's place or layout must be followed here.
    const qvtest::ScrolledListLayout list{Rect{224, 90, 544, 200}, 20, 10, Point{768, 88}, 204, Point{100, 300}, ink};
    constexpr std::uint64_t kStart = 1000;
    const std::vector<qvtest::ListStep> steps = qvtest::everyListInput(14, 10, 4);
    // The script is made from the same layout, steps and start time that checkListRound is given
    // below; if they differed, the check would look for a step's effect at the wrong moment.
    start(qvtest::listStepsScript(list, steps, kStart));
    std::array<std::uint16_t, 14> horses{};
    std::array<RaceKey, 14> keys{};
    std::array<std::uint32_t, 14> words{};
    for (std::uint32_t i = 0; i < 14; ++i) {
        horses[i] = static_cast<std::uint16_t>(i);
        words[i] = (15u - i % 16) << 28 | (40u + i) << 8;
    }
    MonthResultsWindow window;
    // The window is opened in a play of its own, so it already stands when the round of inputs is
    // checked in the next one.
    ASSERT_TRUE(play([&] { window.showMonthRaceResults(14, horses.data(), keys.data(), words.data()); }));
    ASSERT_TRUE(play([&] { qvtest::checkListRound(headless(), list, steps, kStart, 14); }));
    window.closeMonthResults();
}

TEST_F(YoungHorseScreensTest, TheSpecialClassesOfTheMonthResultsPrintAsTheirPlainClass) {
    start("");
    // Grades 5 and 3 are replaced by another grade before the name is looked up, while 4 and 10
    // come back unchanged.
    EXPECT_EQ(utf8Of(raceGradeName(MonthResultsWindow::shownGrade(5))), "900万下");
    EXPECT_EQ(utf8Of(raceGradeName(MonthResultsWindow::shownGrade(3))), "500万下");
    EXPECT_EQ(MonthResultsWindow::shownGrade(10), 10u);
    EXPECT_EQ(MonthResultsWindow::shownGrade(4), 4u);
}

TEST_F(YoungHorseScreensTest, TheHoverFrameRestoresTheRowExactlyBeforeTheNextIsFramed) {
    start("");
    std::array<std::uint16_t, 3> horses = {0, 1, 2};
    std::array<RaceKey, 3> keys{};
    std::array<std::uint32_t, 3> words = {15u << 28, 14u << 28, 13u << 28};
    MonthResultsWindow window;
    ASSERT_TRUE(play([&] { window.showMonthRaceResults(3, horses.data(), keys.data(), words.data()); }));
    const Rect list = window.listArea();
    std::vector<Colour> before(static_cast<std::size_t>(list.w * list.h));
    ASSERT_NE(window.readPixelsIn(list, before.data()), 0);
    // Rows are 20 high, so a point 25 below the first two pixels of the area falls in the second
    // row, row 1.
    EXPECT_EQ(window.monthResultRowAt({list.x + 10, list.y + 2 + 25}), 1u);
    window.hoverMonthResultRow(0);
    // Moving on to row 1 must first put back what the frame on row 0 covered, and kNoRow then does
    // the same for row 1. Any pixel left behind by either step shows in the comparison of the
    // whole list area.
    window.hoverMonthResultRow(1);
    EXPECT_EQ(window.hoveredRow(), 1u);
    window.hoverMonthResultRow(MonthResultsWindow::kNoRow);
    std::vector<Colour> after(before.size());
    ASSERT_NE(window.readPixelsIn(list, after.data()), 0);
    EXPECT_EQ(before, after);
    window.closeMonthResults();
}

// ---- The young-horse card ----

TEST(YoungHorseCardPrices, BuyingAddsTheFarmsMarginByItsRating) {
    // The margin is the part of the price that the rating lacks to 100: 1000 at rating 40 adds 60
    // percent, 600. Rating 100 adds nothing and rating 0 doubles the price.
    EXPECT_EQ(youngHorseCost(1000, 40), 1600u);
    EXPECT_EQ(youngHorseCost(1000, 100), 1000u);
    EXPECT_EQ(youngHorseCost(3000, 0), 6000u);
}

TEST_F(YoungHorseScreensTest, SellingAndBuyingStayHiddenInTheFirstTwelveWeeks) {
    start("");
    const std::uint16_t mine = youngHorseOf(1, 0);
    const std::uint16_t theirs = youngHorseOf(1, 0, 1);
    ASSERT_TRUE(isValidPonyId(mine));
    ASSERT_TRUE(isValidPonyId(theirs));
    const std::uint32_t keptOwner = ponyOwner(mine);
    setPonyOwner(mine, kPlayerOwner);
    setPonyOwner(theirs, 0);
    struct Case {
        std::uint32_t year, month, week;
        bool dealings;
    };
    // Week 11 (month 2, week 3) is still too early and week 12 (month 3, week 0) is the first that
    // allows dealings. The last case has month and week 0 again but a later year, so the rule must
    // not look at month and week alone.
    const Case cases[] = {{0, 0, 0, false}, {0, 2, 3, false}, {0, 3, 0, true}, {1, 0, 0, true}};
    for (const Case& c : cases) {
        setYoungScreensDate(c.year, c.month, c.week);
        YoungHorseCardWindow card;
        ASSERT_TRUE(play([&] { card.openYoungHorseCard(mine, 0x7FFF); }));
        EXPECT_EQ(card.cardButton(262)->isControlVisible(), c.dealings) << "sell in week " << c.month * 4 + c.week;
        EXPECT_FALSE(card.cardButton(263)->isControlVisible()) << "the player's own is never bought";
        EXPECT_TRUE(card.cardButton(266)->isControlVisible());
        // The same card object is opened for the second horse without being closed, so the buttons
        // must be set afresh for it: 262 sells, 263 buys and 266 renames.
        ASSERT_TRUE(play([&] { card.openYoungHorseCard(theirs, 0x7FFF); }));
        EXPECT_EQ(card.cardButton(263)->isControlVisible(), c.dealings) << "buy in week " << c.month * 4 + c.week;
        EXPECT_FALSE(card.cardButton(262)->isControlVisible());
        EXPECT_FALSE(card.cardButton(266)->isControlVisible()) << "only the player's own are renamed";
        card.closeYoungHorseCard();
        EXPECT_EQ(card.cardButton(256), nullptr);
    }
    setPonyOwner(mine, keptOwner);
    // The date belongs to the game state and not to the card, so it is put back to the first week.
    setYoungScreensDate(0, 0, 0);
}

TEST_F(YoungHorseScreensTest, TheCandidateCardNamesTheFillyAfterHerDam) {
    start("");
    const std::uint32_t dam = 5;
    char name[64];
    EXPECT_EQ(utf8Of(candidateCardName(dam, name, sizeof name)), utf8Of(mareName(dam)) + "98");
    CandidateTemplate t = clearedCandidateTemplate();
    // The last argument is the width of the field in bytes. A cleared template must read as no dam
    // and no sire, not as the animals with id 0.
    EXPECT_EQ(candidateValue(t, kCandidateDam, 2), kNoMare);
    EXPECT_EQ(candidateValue(t, kCandidateSire, 2), kNoSire);
    // 123456 is 0x0001E240, so its four bytes are stored as 40, E2, 01, 00 and the first is the
    // 0x40 checked below.
    putCandidateValue(t, kCandidatePrice, 4, 123456);
    EXPECT_EQ(candidateValue(t, kCandidatePrice, 4), 123456u);
    EXPECT_EQ(t[kCandidatePrice], 0x40) << "little-endian";
    struct Case {
        std::uint8_t speed, stamina;
        std::uint32_t body;
    };
    // The class depends on speed minus stamina. A difference of 10 either way still gives 1, a
    // lead of 11 for speed gives 2, and 20 more stamina than speed gives 0.
    const Case cases[] = {{80, 60, 2}, {60, 80, 0}, {70, 60, 1}, {60, 70, 1}, {71, 60, 2}};
    for (const Case& c : cases) {
        t[kCandidateSpeed] = c.speed;
        t[kCandidateStamina] = c.stamina;
        EXPECT_EQ(candidateDistanceClass(t), c.body) << int{c.speed} << "/" << int{c.stamina};
    }
}

// ---- The racing-colours designer ----

TEST_F(YoungHorseScreensTest, TheDesignerOpensOnColourZeroWithThePatternColourRowsHidden) {
    // Opening the designer waits for one click, which the script supplies.
    start("wait 2500\nclick 100 100\n");
    ColoursDesignerWindow window;
    ASSERT_TRUE(play([&] { window.openColoursDesignerWindow(0); }));
    for (std::uint32_t row = 0; row < 4; ++row) {
        EXPECT_EQ(window.design().designColour(row), 0u);
        for (std::uint32_t j = 0; j < 13; ++j) {
            // The colour buttons are numbered row by row, thirteen to a row from 260: row 3,
            // colour 12 is 260 + 39 + 12 = 311. The upper patterns follow from 312 and the lower
            // ones from 330, which makes 339 and 340 the lower patterns 9 and 10.
            PushButton* b = window.designerButton(260 + 13 * row + j);
            ASSERT_NE(b, nullptr);
            // Rows 2 and 3 hold the pattern colours and are hidden while no pattern is set, yet
            // their colour 0 is already pressed.
            EXPECT_EQ(b->isControlVisible(), row < 2) << "row " << row;
            EXPECT_EQ(b->isPressed(), j == 0) << "row " << row << " colour " << j;
        }
    }
    EXPECT_TRUE(window.designerButton(312)->isPressed());
    EXPECT_TRUE(window.designerButton(330)->isPressed());
    EXPECT_FALSE(window.designerButton(339)->isControlVisible()) << "no lower pattern 9";
    EXPECT_FALSE(window.designerButton(340)->isControlVisible()) << "no lower pattern 10";
    window.closeColoursDesignerWindow();
    EXPECT_EQ(window.designerButton(256), nullptr);
}

TEST(ColoursDesignRules, PatternSixSpansBothLayersAndTiesTheirColours) {
    ColoursDesign d;
    d.resetDesign();
    // The first argument is the colour and the second the row, counted from 0. Row 2 is the upper
    // pattern's colour and row 3 the lower one's; the messages here call them colour 4 and colour
    // 3.
    d.setDesignColour(4, 2);  // the upper pattern's colour, shown once it is set
    d.setUpperPattern(6);
    EXPECT_EQ(d.lowerPattern(), 6u);
    EXPECT_EQ(d.designColour(3), 4u) << "colour 3 takes colour 4";
    d.setDesignColour(7, 3);
    EXPECT_EQ(d.designColour(2), 7u) << "a colour of either pattern row changes both";
    d.setDesignColour(9, 2);
    EXPECT_EQ(d.designColour(3), 9u);
    d.setUpperPattern(2);
    EXPECT_EQ(d.lowerPattern(), 0u) << "another upper pattern resets the lower one";
    d.setLowerPattern(6);
    EXPECT_EQ(d.upperPattern(), 6u);
    EXPECT_EQ(d.designColour(2), d.designColour(3));
    d.setLowerPattern(9);
    EXPECT_EQ(d.lowerPattern(), 6u) << "the lower row has no pattern 9";
}

TEST(ColoursDesignRules, FourDifferentColoursNeedBothPatterns) {
    ColoursDesign d;
    d.resetDesign();
    d.setDesignColour(1, 0);
    d.setDesignColour(2, 1);
    d.setDesignColour(3, 2);
    d.setDesignColour(4, 3);
    EXPECT_FALSE(d.usesFourColours()) << "no patterns: two colours";
    d.setUpperPattern(2);
    // Only colours in use count: 1, 2 and 3 are seen at this point, and the 4 in row 3 joins them
    // once the lower pattern is set.
    EXPECT_FALSE(d.usesFourColours()) << "pattern 1 unset: three colours";
    d.setLowerPattern(3);
    EXPECT_TRUE(d.usesFourColours());
    // Both patterns stay set, but row 3 now repeats the colour of row 0, which leaves three
    // different ones.
    d.setDesignColour(1, 3);
    EXPECT_FALSE(d.usesFourColours());
}

TEST_F(YoungHorseScreensTest, AFourColourDesignIsRefusedAndAWornOneToo) {
    // One click for the opening and one for each of the two refusals; a further message in the
    // code under test would leave the script short.
    start("wait 2500\nclick 100 100\nwait 2500\nclick 100 100\nwait 2500\nclick 100 100\n");
    ColoursDesignerWindow window;
    ASSERT_TRUE(play([&] { window.openColoursDesignerWindow(0); }));
    ColoursDesign& d = window.design();
    d.setDesignColour(1, 0);
    d.setDesignColour(2, 1);
    d.setUpperPattern(2);
    d.setLowerPattern(3);
    d.setDesignColour(3, 2);
    d.setDesignColour(4, 3);
    // No owner wears this design, so the refusal that follows can come only from its four colours.
    ASSERT_EQ(d.findOwnerWithColours(0), kNoOwner);
    bool yes = true;
    ASSERT_TRUE(play([&] { yes = window.confirmDesign(); }));
    EXPECT_FALSE(yes) << "1069";
    // Another owner's colours, with a colour 3 that the design's empty pattern 1 leaves unseen.
    const std::uint32_t other = 0;
    // The owner's record counts the patterns the other way round: its pattern 2 and colour 4 match
    // the designer's upper pattern and row 2, its pattern 1 and colour 3 the lower pattern and row
    // 3.
    setOwnerColour1(other, 5);
    setOwnerColour2(other, 8);
    setOwnerPattern2(other, 3);
    setOwnerColour4(other, 1);
    setOwnerPattern1(other, 0);
    setOwnerColour3(other, 11);
    d.resetDesign();
    d.setDesignColour(5, 0);
    d.setDesignColour(8, 1);
    d.setUpperPattern(3);
    d.setDesignColour(1, 2);
    // With no lower pattern this 12 is not seen, and neither is the owner's 11, so the two designs
    // count as the same. The colours in use are 5, 8 and 1, which keeps the rule on four colours
    // out of this refusal.
    d.setDesignColour(12, 3);
    EXPECT_EQ(d.findOwnerWithColours(0), other);
    ASSERT_TRUE(play([&] { yes = window.confirmDesign(); }));
    EXPECT_FALSE(yes) << "1064";
    window.closeColoursDesignerWindow();
}

TEST_F(YoungHorseScreensTest, RandomDesignsNeverUsePatternsNineOrTenNorMoreThanThreeColours) {
    start("");
    // A fixed seed gives the same 400 designs in each run, so a failure can be repeated.
    setRandomSeed(12345);
    ColoursDesign d;
    for (int i = 0; i < 400; ++i) {
        d.randomDesign(i % 2);
        const RacingColoursDesign c = d.colours();
        EXPECT_NE(c.pattern1, 9);
        EXPECT_NE(c.pattern1, 10);
        EXPECT_NE(c.pattern2, 9);
        EXPECT_NE(c.pattern2, 10);
        if (c.pattern1 == 6 || c.pattern2 == 6) {
            EXPECT_EQ(c.pattern1, c.pattern2);
            EXPECT_EQ(c.colour[2], c.colour[3]) << "pattern 6 in one colour";
        }
        // All four stored colours are counted, even one whose pattern is not set, which is
        // stricter than usesFourColours.
        EXPECT_LE(std::set<int>(c.colour.begin(), c.colour.end()).size(), 3u);
        EXPECT_FALSE(d.usesFourColours());
        EXPECT_EQ(d.findOwnerWithColours(i % 2), kNoOwner);
    }
}

}  // namespace
