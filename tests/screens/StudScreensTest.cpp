// The stud book and the market on the kit's world: the stallion list's columns, marks and
// sorts and the columns it shows as the broodmare list does, the sale windows' amounts and
// heights and rows moved by the player's input, and the stallion and broodmare cards with the
// sales and purchases the farm managers talk through.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/Screen.h"
#include "game/world/GameState.h"
#include "platform/Cp932.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "tests/game/GameUiFixture.h"
#include "tests/screens/ListKeyOrder.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/ListScrolling.h"
#include "ui/views/ListNames.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace {

using namespace qv;
using namespace plat::literals;

// One script serves one list: it waits for the list to open, then cancels it with a right click. A
// test that opens two lists in turn joins two of these.
constexpr const char* kStudCancelOnce = "wait 1500\nrclick 400 300\n";
// Each waits until a line of the longest names and prices has been typed: a click while the
// text is still being typed is lost.
constexpr const char* kStudClick = "wait 3500\nclick 400 300\n";
constexpr const char* kStudYes = "wait 3500\nkey enter\n";

// The tests hand start their input script before they touch the world; the helpers then arrange
// farms, ages and dates through the world's setters, so a test states only what differs from the
// kit's world.
class StudScreensTest : public qvtest::GameUiFixture {
protected:
    void TearDown() override {
        // A test that draws the cards opens the window pictures over the pack memory the
        // fixture frees.
        mainWindowGroup.closeGroupFile();
        // The pickers are no members of the fixture, so what they hold would carry over into the
        // next test. The lists are closed first, then their states are blanked, and only then does
        // the base fixture take its world down.
        closeSireList();
        closeMareList();
        sirePicker().state = ListWindowState{};
        marePicker().state = ListWindowState{};
        qvtest::GameUiFixture::TearDown();
    }

    // Stallions at stud, ended by the none id.
    static std::vector<std::uint16_t> studStallions(std::size_t most) {
        // The limit does not count the end mark: asked for one stallion, the vector holds two
        // entries. The ids come in ascending order, which the test of the bloodline grouping
        // relies on.
        std::vector<std::uint16_t> ids;
        for (std::uint32_t s = 0; s < kSireCount && ids.size() < most; ++s) {
            if (!isSireSlotEmpty(s) && !isSireRetired(s)) ids.push_back(static_cast<std::uint16_t>(s));
        }
        ids.push_back(static_cast<std::uint16_t>(kNoSire));
        return ids;
    }

    static std::vector<std::uint16_t> farmMares(std::uint32_t farm) {
        // The finder is passed no size, so the buffer has an entry for every mare and one to
        // spare. Its return value then cuts the vector to the mares found.
        std::vector<std::uint16_t> ids(kMareCount + 1);
        ids.resize(findFarmMaresByFlags(0, farm, ids.data()));
        return ids;
    }

    // A farm other than the player's with at least two mares: the mare to trade and a younger,
    // dearer one, so that she is not the farm's best young mare.
    static std::uint32_t tradeableMare() {
        for (std::uint32_t farm = 0; farm < kBreederCount; ++farm) {
            if (isPlayerFarm(farm)) continue;
            const std::vector<std::uint16_t> mares = farmMares(farm);
            if (mares.size() < 2) continue;
            // Only the first farm with two mares is changed, and the mare returned keeps her own
            // age and value: a test that depends on her age sets it afterwards.
            setStudAge(mares[1], 5, false);
            setMareValue(mares[1], mareValue(mares[0]) + 10);
            return mares[0];
        }
        // No farm but the player's had two mares. Callers can tell this from a real mare with
        // isValidMareId.
        return kNoMare;
    }

    static void setStudAge(std::uint32_t mare, std::uint32_t age, bool inFoal) {
        // The age belongs to the base record the mare points to, while the pregnancy belongs to
        // the mare herself. Another horse on the same base record would change age with her.
        setBaseHorseAge(mareBaseIndex(mare), age);
        setMarePregnancy(mare, inFoal ? 1 : 0);
    }

    // Leaves the player's farm with exactly these stallions.
    static void standAtPlayerFarm(const std::vector<std::uint16_t>& sires) {
        // The farm is emptied before the given stallions are placed. The other way round, the loop
        // would send them away again along with those that stood there before.
        for (std::uint32_t s = 0; s < kSireCount; ++s) {
            if (isPlayerFarm(sireFarm(s))) setSireFarm(s, 7);
        }
        for (std::uint16_t s : sires) setSireFarm(s, kPlayerFarm);
    }

    static void inYear(std::uint32_t year, std::uint32_t month) {
        while (currentYear() < year) advanceYear();
        // Years only run forward in the loop above, so a year already past stays as it is and just
        // the date is set. Months count from zero: 3 is April and 6 is July.
        setCurrentDate(month, 0, 0);
    }

    // The picture is taken from the main window's screen as it stands, so a test must call this
    // while the window it wants to compare is still open.
    static bool looksAsShown(const char* name) {
        return qvtest::matchesGolden("screens", name,
                                     qvtest::imageFromSurface(screenOfWindow(mainWindowHandle())->surface()));
    }
};

// ---- The stallion list ----

TEST_F(StudScreensTest, TheBookFullMaskShowsItsColumnsAndAFullBookSortsAsNoFee) {
    start(kStudCancelOnce);
    std::vector<std::uint16_t> ids = studStallions(30);
    ASSERT_GE(ids.size(), 4u);
    // One full book and one open book give the marked column both kinds to sort, whatever the
    // kit's world holds.
    setSireBookFull(ids[0], 1);
    setSireBookFull(ids[1], 0);
    // The list sorts the caller's array in place, so after the choice ids[0] may be another
    // stallion. The id is kept here to find him again.
    const std::uint16_t full = ids[0];
    ASSERT_TRUE(play([&] {
        chooseSireOrNone({.ids = ids.data(), .columnMask = kSireMaskBookFull, .sortColumn = kSireColumnFeeOrBookFull});
    }));
    std::vector<std::string> headers;
    SireListWindow window(ids.data(), nullptr);
    for (const std::int32_t* c = sirePicker().columnOrder(); *c != 255; ++c) {
        headers.push_back(plat::cp932ToUtf8(window.columnHeader(*c)));
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"馬名", "年齢", "系統", "牧場", "距離適性", "ﾀﾞｰﾄ", "重", "成長",
                                                 "気性", "種付け料"}));
    // The heading gives no sign of the mark for a full book, so the tenth and last column is also
    // checked by its id.
    EXPECT_EQ(sirePicker().columnOrder()[9], kSireColumnFeeOrBookFull);
    // 降順 by the marked fee: the full book sorts with the cheapest, last of all.
    const std::size_t n = ids.size() - 1;
    // The array ends with the none id, which is no row of the list, so n stops before it.
    for (std::size_t r = 1; r < n; ++r) {
        EXPECT_GE(window.sortKey(static_cast<int>(r - 1), kSireColumnFeeOrBookFull),
                  window.sortKey(static_cast<int>(r), kSireColumnFeeOrBookFull))
            << "row " << r;
    }
    // The full stallion is looked up at his new row. In the marked column his key is 0, which puts
    // him below every paid fee, while the plain fee column still sorts him by his real fee.
    const auto at = std::find(ids.begin(), ids.end(), full) - ids.begin();
    EXPECT_EQ(window.sortKey(static_cast<int>(at), kSireColumnFeeOrBookFull), 0u);
    EXPECT_EQ(window.sortKey(static_cast<int>(at), kSireColumnFee), sireFee(full));
    // This window is built by hand and not opened, so the test gives it its columns. cellText
    // takes a place in this order and not a column id: place 1 is the plain fee, place 2 the
    // marked one. The closing 255 is not counted in columnCount.
    const std::int32_t order[] = {kSireColumnName, kSireColumnFee, kSireColumnFeeOrBookFull, 255};
    window.columnOrder = order;
    window.columnCount = 3;
    EXPECT_STREQ(window.cellText(static_cast<int>(at), 2), "   BOOKFULL");
    EXPECT_NE(std::string(window.cellText(static_cast<int>(at), 1)).find("円"_sj.c_str()), std::string::npos)
        << "the plain fee column shows the fee of a full book";
}

TEST_F(StudScreensTest, AFreshListSortsByFeeDearestFirstAndNamesInKanaOrder) {
    start(std::string(kStudCancelOnce) + kStudCancelOnce);
    // Each choice gets an array of its own, since a list leaves the caller's array sorted and the
    // second sort would otherwise start from the first one's result.
    std::vector<std::uint16_t> byFee = studStallions(40);
    std::vector<std::uint16_t> byName = studStallions(40);
    std::int32_t chosen = 0;
    ASSERT_TRUE(play([&] {
        chosen = chooseSireIndex({.ids = byFee.data(), .columnMask = kSireMaskPlainFee, .sortColumn = kSireColumnFee});
        chooseSireIndex({.ids = byName.data(), .columnMask = kSireMaskPlainFee, .sortColumn = kSireColumnName});
    }));
    // This call reports a cancelled choice as -1 and not as the none id, which is why its result
    // is kept in a signed number.
    EXPECT_EQ(chosen, -1);
    // The condition r + 1 < size keeps the loop off the none id at the end, for which there is no
    // fee to read.
    for (std::size_t r = 1; r + 1 < byFee.size(); ++r) EXPECT_GE(sireFee(byFee[r - 1]), sireFee(byFee[r])) << r;
    for (std::size_t r = 1; r + 1 < byName.size(); ++r) {
        // The keys start as zeros, so that bytes a short name might leave unwritten compare as
        // equal and not as leftovers of the stack.
        std::uint8_t a[kListNameKeyBytes] = {}, b[kListNameKeyBytes] = {};
        listSireNameKey(byName[r - 1], a);
        listSireNameKey(byName[r], b);
        // The later row's key is never the smaller.
        EXPECT_LE(qvtest::compareListKeys(a, b), 0) << "row " << r;
    }
}

// ---- What the stallion and broodmare lists share ----

TEST_F(StudScreensTest, BothListsShowTheSharedColumnsOfOneBaseRecordAsTheyRead) {
    start("");
    const std::uint16_t sire = studStallions(1)[0];
    const std::uint16_t mare = 0;
    ASSERT_TRUE(isValidMareId(mare) && isValidSireId(sire));
    // The mare reads the stallion's own base and ancestor records and stands at his farm, with
    // aptitudes whose marks tell each column from the others.
    const std::uint32_t base = sireBaseHorse(sire);
    setMareBaseIndex(mare, base);
    setMareAncestor(mare, sireAncestor(sire));
    setMareFarm(mare, sireFarm(sire));
    setBaseHorseDirtAptitude(base, 0);
    setBaseHorseHeavyTrackAptitude(base, 2);
    setBaseHorseTemperament(base, 1);
    // If the marks for 0 and 2 looked alike, a list that mixed up the dirt and heavy track columns
    // would pass all the same.
    ASSERT_NE(std::string(markWorstFirst(0)), markWorstFirst(2));

    // Ages fill four characters: a nine-year-old shows three spaces and the digit, a
    // twelve-year-old two spaces and both digits.
    const std::string padded = std::string(baseHorseAge(base) < 10 ? "   " : "  ") + std::to_string(baseHorseAge(base));
    const std::string around = " ";
    const struct {
        const char* header;
        std::int32_t mareColumn, sireColumn;
        std::string text;
        std::uint32_t key;  // of a column sorted by number
    } cases[] = {
        {"馬名", kMareColumnName, kSireColumnName, ancestorName(sireAncestor(sire)), 0},
        {"年齢", kMareColumnAge, kSireColumnAge, padded, baseHorseAge(base)},
        {"系統", kMareColumnBloodLine, kSireColumnBloodLine, bloodLineName(baseHorseBloodLine(base)),
         baseHorseBloodLine(base)},
        {"牧場", kMareColumnFarm, kSireColumnFarm, breederNameHalfWidth(sireFarm(sire)), sireFarm(sire)},
        {"距離適性", kMareColumnDistance, kSireColumnDistance,
         distanceAptitudeName(aptitudeClass(baseHorseSpeed(base), baseHorseStamina(base))),
         aptitudeClass(baseHorseSpeed(base), baseHorseStamina(base))},
        {"ﾀﾞｰﾄ", kMareColumnDirt, kSireColumnDirt, around + markWorstFirst(0) + around, 0},
        {"重", kMareColumnHeavy, kSireColumnHeavy, around + markWorstFirst(2) + around, 2},
        {"成長", kMareColumnGrowth, kSireColumnGrowth, growthClassName(growthClassOfType(baseHorseGrowthType(base))),
         growthClassOfType(baseHorseGrowthType(base))},
        {"気性", kMareColumnTemperament, kSireColumnTemperament, markBestFirst(1), 1},
    };
    std::array<std::uint16_t, 2> mares = {mare, static_cast<std::uint16_t>(kNoMare)};
    std::array<std::uint16_t, 2> sires = {sire, static_cast<std::uint16_t>(kNoSire)};
    MareListWindow mareList(mares.data(), nullptr);
    SireListWindow sireList(sires.data(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // The windows hold on to these arrays without copying them, and the arrays last for one
        // round of the loop. Both windows therefore get a new order before a cell is read, here
        // and again after the loop.
        const std::int32_t mareOrder[] = {kMareColumnName, c.mareColumn, 255};
        const std::int32_t sireOrder[] = {kSireColumnName, c.sireColumn, 255};
        mareList.columnOrder = mareOrder;
        sireList.columnOrder = sireOrder;
        mareList.columnCount = sireList.columnCount = 2;
        EXPECT_EQ(plat::cp932ToUtf8(mareList.columnHeader(c.mareColumn)), c.header);
        EXPECT_EQ(plat::cp932ToUtf8(sireList.columnHeader(c.sireColumn)), c.header);
        EXPECT_EQ(std::string(mareList.cellText(0, 1)), c.text);
        EXPECT_EQ(std::string(sireList.cellText(0, 1)), c.text);
        if (c.mareColumn == kMareColumnName) continue;  // sorted by its text, not by a number
        // A bloodline is sorted by the kana order of its name, as the grouping test below shows,
        // so its number is not expected as the key.
        if (c.mareColumn == kMareColumnBloodLine) continue;
        EXPECT_EQ(mareList.sortKey(0, c.mareColumn), c.key);
        EXPECT_EQ(sireList.sortKey(0, c.sireColumn), c.key);
    }
    // Neither shows a farm where there is none.
    setMareFarm(mare, kNoBreeder);
    setSireFarm(sire, kNoBreeder);
    const std::int32_t mareOrder[] = {kMareColumnName, kMareColumnFarm, 255};
    const std::int32_t sireOrder[] = {kSireColumnName, kSireColumnFarm, 255};
    // The column count of 2 still stands from the loop; only the order has to be replaced.
    mareList.columnOrder = mareOrder;
    sireList.columnOrder = sireOrder;
    EXPECT_STREQ(mareList.cellText(0, 1), "");
    EXPECT_STREQ(sireList.cellText(0, 1), "");
}

TEST_F(StudScreensTest, BothListsGroupByLineInKanaOrderKeepingTheOrderWithinALine) {
    start(std::string(kStudCancelOnce) + kStudCancelOnce);
    std::vector<std::uint16_t> mares;
    // The ids start in ascending order. A stable sort keeps them so within each line, and that
    // lets the loop below test stability by comparing neighbouring ids, with no copy of the old
    // order.
    for (std::uint16_t m = 0; m < 60; ++m) mares.push_back(m);
    mares.push_back(static_cast<std::uint16_t>(kNoMare));
    std::vector<std::uint16_t> sires = studStallions(60);
    ASSERT_TRUE(play([&] {
        chooseMareIndex({.ids = mares.data(), .columnMask = kMareColumnsAll, .sortColumn = kMareColumnBloodLine});
        chooseSireIndex({.ids = sires.data(), .columnMask = kSireMaskPlainFee, .sortColumn = kSireColumnBloodLine});
    }));
    const struct {
        const char* list;
        const std::vector<std::uint16_t>& ids;
        const char* (*lineName)(std::uint32_t);
    } cases[] = {{"broodmares", mares, mareBloodLineName}, {"stallions", sires, sireBloodLineName}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        std::set<std::string> lines;
        for (std::size_t r = 1; r + 1 < c.ids.size(); ++r) {
            std::uint8_t a[kListNameKeyBytes] = {}, b[kListNameKeyBytes] = {};
            // Names are compared through the keys the lists sort by and not as plain strings,
            // whose byte order need not be the kana order.
            listTextKey(c.lineName(c.ids[r - 1]), a);
            listTextKey(c.lineName(c.ids[r]), b);
            // 降順, the fresh list's order: the later key is never the smaller, as signed bytes.
            const int order = qvtest::compareListKeys(a, b);
            EXPECT_LE(order, 0) << "row " << r;
            if (order == 0) {
                EXPECT_LT(c.ids[r - 1], c.ids[r]) << "row " << r << " keeps its place in its line";
            }
            lines.insert(c.lineName(c.ids[r]));
        }
        // If all rows were of one line, every pair would tie and the check of the order between
        // lines would prove nothing.
        EXPECT_GT(lines.size(), 1u) << "the rows are of more than one line";
    }
}

// ---- The sale windows ----

TEST(SaleAmounts, AmountsPrintInThreeAlignedPieces) {
    // Amounts count in 万, and 10000 of them make 1 億: 12345 is 1 億 and 2345 万. The 万 piece is
    // padded to four digits, so 500 gets one space before it. A single 億 digit is full width and
    // so takes the room of the two half-width digits of 25.
    const struct {
        std::uint32_t amount;
        const char* oku;
        const char* man;
    } cases[] = {
        {10000, "１億", ""},                              // exactly 1 億: no 万 piece
        {12345, "１億", "2345万"}, {0, "", "   0万"},     // nothing at all still shows 0 万
        {500, "", " 500万"},       {250000, "25億", ""},  // two digits stay half width
    };
    for (const auto& c : cases) {
        const SaleAmountText text = saleAmountText(c.amount);
        EXPECT_EQ(plat::cp932ToUtf8(text.oku), c.oku) << c.amount;
        EXPECT_EQ(plat::cp932ToUtf8(text.man), c.man) << c.amount;
    }
}

TEST_F(StudScreensTest, SaleResultsGrowToFiveRowsAndScrollFromSix) {
    start("");
    std::vector<std::uint16_t> mares;
    for (std::uint32_t m = 0; m < kMareCount && mares.size() < 7; ++m) {
        if (!isMareSlotEmpty(m) && !isMareRetired(m)) mares.push_back(static_cast<std::uint16_t>(m));
    }
    ASSERT_EQ(mares.size(), 7u);
    // Price i belongs to mare i. The 0 among them puts an amount into the rows that has no 億 and
    // still prints.
    const std::vector<std::uint32_t> prices = {10000, 12345, 800, 0, 3200, 4100, 990};
    // Every row after the first adds 24 pixels: one row makes 136, five make 136 + 4 * 24 = 232.
    // From the sixth on the height stays and the bar appears.
    const struct {
        std::uint32_t rows;
        int height;
        bool bar;
    } cases[] = {{1, 136, false}, {5, 232, false}, {6, 232, true}, {7, 232, true}};
    for (const auto& c : cases) {
        SaleResultWindow window;
        window.openSaleResults(mares.data(), prices.data(), c.rows, 31435, SaleResultWindow::kBroodmares);
        EXPECT_EQ(window.area.h, c.height) << c.rows;
        // The window is centred on a height of 512, so it moves up as it grows: y is 188 for one
        // row and 140 for five or more.
        EXPECT_EQ(window.windowPosition().y, (512 - c.height) / 2) << c.rows;
        EXPECT_EQ(window.hasScrollBar(), c.bar) << c.rows;
        if (c.rows == 6) {
            EXPECT_TRUE(looksAsShown("sale-results-six"));
        }
        window.closeSaleResults();
    }
    SaleResultWindow window;
    window.openSaleResults(mares.data(), prices.data(), 1, 10000, SaleResultWindow::kBroodmares);
    // No buyer is handed to the window: it names the farm where the mare stands now. The names are
    // therefore right only once the mares have moved to their new farms.
    EXPECT_STREQ(window.rowBuyer(0), breederName(mareFarm(mares[0])));
}

TEST_F(StudScreensTest, SaleResultsMoveByEveryInputOfThePlayer) {
    // Nine mares sold, five in view: the window at (148, 140), its rows of 24 from (16, 72) in it,
    // its bar at (472, 72); white text.
    const std::vector<Colour> ink = {kWhite};
    // The layout is in screen coordinates, the window's place plus the place inside it: 148 + 16 =
    // 164 and 140 + 72 = 212 for the rows, 148 + 472 = 620 for the bar. The width of 456 runs from
    // the rows' left edge to the bar, and 120 is five rows of 24.
    const qvtest::ScrolledListLayout list{Rect{164, 212, 456, 120}, 24, 5, Point{620, 212}, 112, Point{60, 60}, ink};
    constexpr std::uint64_t kStart = 1000;
    const std::vector<qvtest::ListStep> steps = qvtest::everyListInput(9, 5, 4);
    // The whole input has to be in the script before anything is played. The check further down
    // gets the same layout, steps and starting time, so that it looks at the screen in step with
    // the input.
    start(qvtest::listStepsScript(list, steps, kStart));
    std::vector<std::uint16_t> mares;
    for (std::uint32_t m = 0; m < kMareCount && mares.size() < 9; ++m) {
        if (!isMareSlotEmpty(m) && !isMareRetired(m)) mares.push_back(static_cast<std::uint16_t>(m));
    }
    ASSERT_EQ(mares.size(), 9u);
    const std::vector<std::uint32_t> prices = {10000, 12345, 800, 0, 3200, 4100, 990, 2500, 7000};
    SaleResultWindow window;
    ASSERT_TRUE(
        play([&] { window.openSaleResults(mares.data(), prices.data(), 9, 40930, SaleResultWindow::kBroodmares); }));
    // The first play ends with the window still up, and this second one runs the inputs over it.
    // The window must stay open until the round is checked.
    ASSERT_TRUE(play([&] { qvtest::checkListRound(headless(), list, steps, kStart, 9); }));
    window.closeSaleResults();
}

// ---- The stud cards and their trading ----

TEST_F(StudScreensTest, TheStallionSaleAsksByTheStallionsPlaceAtTheFarm) {
    start("");
    const std::vector<std::uint16_t> ids = studStallions(6);
    const std::uint16_t target = ids[0];
    // Eleven years and a single fee unit make him neither young nor dear, so the first question
    // can only come from his being alone at the farm.
    setBaseHorseAge(sireBaseHorse(target), 11);
    setSireFeeUnits(target, 1);
    standAtPlayerFarm({target});
    EXPECT_EQ(stallionSaleQuestion(target), msg::AskSellOnlyStallion) << "the farm's only stallion";
    // Four dearer stallions beside him: an eleven-year-old outside the top three is asked
    // nothing before the price.
    standAtPlayerFarm({ids.begin(), ids.begin() + 5});
    // The target at index 0 keeps his single unit while the other four get 50 each, which makes
    // him the fifth of five.
    for (int i = 1; i < 5; ++i) setSireFeeUnits(ids[i], 50);
    EXPECT_EQ(stallionSaleQuestion(target), kNoMessage);
    // One year less is enough to change the answer: ten still counts as young, eleven does not.
    setBaseHorseAge(sireBaseHorse(target), 10);
    EXPECT_EQ(stallionSaleQuestion(target), msg::AskSellYoungStallion);
    // He is still ten, so both reasons now apply. The answer shows that a place among the dearest
    // is considered before his youth.
    setSireFee(target, 5000);
    EXPECT_EQ(stallionSaleQuestion(target), msg::AskSellTopStallion) << "now the dearest";
}

TEST_F(StudScreensTest, SellingTheOnlyStallionAsksFirstThenSellsAtHisPrice) {
    // The inputs follow the talk: yes to the question about the only stallion, yes to the price,
    // and a click for the closing words. One question more or fewer would put them out of step.
    start(std::string(kStudYes) + kStudYes + kStudClick);
    const std::uint16_t target = studStallions(1)[0];
    standAtPlayerFarm({target});
    setPlayerMoney(1000);
    // The price is read before the sale, while he still stands at the player's farm, so the money
    // can be compared with what was asked for him.
    const std::uint32_t price = sireSalePrice(target);
    bool sold = false;
    ASSERT_TRUE(play([&] { sold = sellStallion(target); }));
    EXPECT_TRUE(sold);
    // He has to stand at a real farm afterwards. The check below alone would also pass for a
    // stallion left with no farm at all.
    EXPECT_TRUE(isValidBreederId(sireFarm(target)));
    EXPECT_FALSE(isPlayerFarm(sireFarm(target)));
    EXPECT_EQ(playerMoney(), 1000 + price);
}

TEST_F(StudScreensTest, MaresChangeFarmsOnlyByTheAgeTheMoneyAndTheCalendar) {
    start("");
    const std::uint32_t mare = tradeableMare();
    ASSERT_TRUE(isValidMareId(mare));
    // The first three months of a new game keep the player's mares at home.
    ASSERT_EQ(currentYear(), 0u);
    setStudAge(mare, 10, false);
    // Late in month 2, the third month, the sale is still refused; the first day of month 3 lifts
    // the ban.
    setCurrentDate(2, 3, 0);
    EXPECT_EQ(mareSaleRefusal(mare), msg::MareSaleTooEarly);
    setCurrentDate(3, 0, 0);
    EXPECT_EQ(mareSaleRefusal(mare), kNoMessage);
    // From the second year on the ban at the start of a game no longer applies, so the cases below
    // can use any month.
    inYear(1, 3);
    struct Case {
        const char* what;
        std::uint32_t age, month;
        bool inFoal;
        MessageNumber sale, purchase;
    };
    // A mare of fifteen or more is refused unless she is in foal, and from July, month 6, so is a
    // fourteen-year-old. Sale and purchase draw the line at the same ages but answer with messages
    // of their own.
    const Case cases[] = {
        {"a ten-year-old", 10, 3, false, kNoMessage, kNoMessage},
        {"fifteen and not in foal", 15, 3, false, msg::MareTooOldToSell, msg::MareTooOldToBuy},
        {"fifteen and in foal", 15, 3, true, kNoMessage, kNoMessage},
        {"fourteen before July", 14, 5, false, kNoMessage, kNoMessage},
        {"fourteen from July", 14, 6, false, msg::MareTooOldToSell, msg::MareTooOldToBuy},
        {"older than fifteen and not in foal", 18, 3, false, msg::MareTooOldToSell, msg::MareTooOldToBuy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setStudAge(mare, c.age, c.inFoal);
        setCurrentDate(c.month, 0, 0);
        // The price depends on her age, so the money is set anew for each case, to just enough.
        // That way no purchase is refused for want of money.
        setPlayerMoney(marePurchasePrice(mare) + 3000);
        EXPECT_EQ(mareSaleRefusal(mare), c.sale);
        EXPECT_EQ(marePurchaseRefusal(mare), c.purchase);
    }
    // At ten and with no foal her age is no obstacle, so only the missing unit of money can cause
    // the refusal.
    setStudAge(mare, 10, false);
    setPlayerMoney(marePurchasePrice(mare) + 2999);
    EXPECT_EQ(marePurchaseRefusal(mare), msg::MarePurchaseTooDear) << "one short of the price and 3000";
}

TEST_F(StudScreensTest, OldMaresFetchTheirPriceAndNeverLessAndTheFarmsMarginIsPaidOnTop) {
    start("");
    const std::uint32_t mare = tradeableMare();
    ASSERT_TRUE(isValidMareId(mare));
    const std::uint32_t price = marePrice(mare);
    // The age term is a tenth of the price for each year below fifteen: ten tenths at five, one at
    // fourteen. From fifteen on it stays at zero, where an unsigned 15 - 20 would wrap to a huge
    // sum.
    const struct {
        std::uint32_t age;
        std::uint32_t sale;
    } cases[] = {{5, price + price * 10 / 10}, {14, price + price / 10}, {15, price}, {20, price}};
    setMarePregnancy(mare, 0);
    // The seller's rating sets its margin: at 60 it is 40 hundredths of the price. With a price of
    // 1000 a five-year-old sells at 2000 and costs 1000 + 400 + 1000 = 2400 to buy.
    setBreederRating(mareFarm(mare), 60);
    for (const auto& c : cases) {
        setBaseHorseAge(mareBaseIndex(mare), c.age);
        EXPECT_EQ(mareSalePrice(mare), c.sale) << c.age;
        // Margin and age term are each rounded down on their own. For a price of 1234 at fourteen
        // they are 493 and 123, which makes 1850; dividing their sum once could come out one
        // higher.
        const std::uint32_t ageTerm = c.sale - price;
        EXPECT_EQ(marePurchasePrice(mare), price + 40 * price / 100 + ageTerm) << c.age;
    }
}

TEST_F(StudScreensTest, APurchaseWithExactlyThePriceAndThreeThousandTakesTheMare) {
    // 12143 (not on a visit), the price, Yes, and the two closing words.
    start(std::string(kStudClick) + kStudClick + kStudYes + kStudClick + kStudClick);
    inYear(1, 3);
    const std::uint32_t mare = tradeableMare();
    ASSERT_TRUE(isValidMareId(mare));
    setStudAge(mare, 9, false);
    const std::uint32_t seller = mareFarm(mare);
    setBreederRating(seller, 8);
    // Her age and the seller's rating both enter the price, so it is read after they are set, and
    // before the purchase moves her to another farm.
    const std::uint32_t price = marePurchasePrice(mare);
    // This is the least money that is accepted; the refusal test above shows that one less is
    // turned down. After the price is paid, exactly 3000 must be left.
    setPlayerMoney(price + 3000);
    bool bought = false;
    ASSERT_TRUE(play([&] { bought = buyMare(mare); }));
    EXPECT_TRUE(bought);
    EXPECT_TRUE(isPlayerFarm(mareFarm(mare)));
    EXPECT_EQ(playerMoney(), 3000u);
    EXPECT_EQ(breederRating(seller), 10u) << "a farm rated below 10 gains 2";
}

// The stallion card prints the stud fee in the large font inside its field, and the field
// leaves the caption beside it and the frame of the fourth main win above it whole.
TEST_F(StudScreensTest, TheStudFeeAndItsCaptionKeepToTheirPlaces) {
    start("");
    // The card draws its pictures from this group, opened over the pack memory. TearDown closes
    // it, so it is closed even when an assertion ends the test early.
    mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
    const std::uint16_t sire = studStallions(1)[0];
    // Between the caption and the fee's field; a point of the field the fee never reaches.
    constexpr Rect kCaptionGap{66, 180, 9, 28};
    constexpr Point kBareField{262, 192};
    const struct {
        const char* what;
        std::uint32_t units, bookFull;
    } fees[] = {{"the dearest fee", 127, 0}, {"a full book", 30, 1}};
    for (const auto& f : fees) {
        SCOPED_TRACE(f.what);
        setSireFeeUnits(sire, f.units);
        setSireBookFull(sire, f.bookFull);
        StallionCardWindow card;
        card.openStallionCard(sire, 0x2);
        const Surface& surface = screenOfWindow(mainWindowHandle())->surface();
        const auto at = [&](int x, int y) { return *surface.surfacePixelAddress(x, y); };
        // The boxes of the field's paper and of the fee's ink, from the portrait's foot down
        // to the banner below, left of the main wins.
        const Colour paper = at(kBareField.x, kBareField.y);
        // The box starts inside out, so the first point taken sets all four sides. A right side
        // still at -1 means that no point was found.
        struct Box {
            int left = 800, top = 512, right = -1, bottom = -1;
            void take(int x, int y) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        } field, fee;
        for (int y = 176; y < 222; ++y) {
            for (int x = 60; x < 268; ++x) {
                if (at(x, y) == paper) field.take(x, y);
                if (at(x, y) == kNearBlack) fee.take(x, y);
            }
        }
        // This has to come first: a box with no ink keeps its starting values, and all four
        // comparisons below would then pass without a fee on the card.
        ASSERT_GE(fee.right, 0) << "the fee is printed";
        EXPECT_LT(field.left, fee.left);
        EXPECT_LT(field.top, fee.top);
        EXPECT_GT(field.right, fee.right) << "the fee runs out of its field at the right";
        EXPECT_GT(field.bottom, fee.bottom) << "the fee runs out of its field below";
        int ink = 0;
        for (int y = kCaptionGap.y; y < kCaptionGap.y + kCaptionGap.h; ++y) {
            for (int x = kCaptionGap.x; x < kCaptionGap.x + kCaptionGap.w; ++x) {
                const Colour v = at(x, y);
                // A colour holds three channels of five bits, so their sum runs from 0 to 93.
                // Anything below 45, the darker half, counts as ink of the caption, which also
                // catches softened edges of the letters.
                ink += ((v >> 10) & 31) + ((v >> 5) & 31) + (v & 31) < 45 ? 1 : 0;
            }
        }
        EXPECT_EQ(ink, 0) << "the caption runs into the field";
        // The fourth main win's field (from 270, 166, 116 x 20, its frame a pixel round it) has
        // the frame of the third, 24 pixels above, along its left side and its foot.
        int cut = 0;
        // Each point is compared with the one 24 pixels above it, on the third win's frame, so no
        // frame colour is written down here. Counting the differences gives one failure that shows
        // how much is cut.
        for (int y = 165; y <= 187; ++y) cut += at(269, y) != at(269, y - 24) ? 1 : 0;
        for (int x = 269; x <= 387; ++x) cut += at(x, 187) != at(x, 187 - 24) ? 1 : 0;
        EXPECT_EQ(cut, 0) << "pixels of the fourth main win's frame";
        card.closeStallionCard();
    }
}

TEST_F(StudScreensTest, TheCardsShowTheirTradingButtonsByTheFarm) {
    start("");
    const std::uint32_t mare = tradeableMare();
    const std::uint16_t sire = studStallions(1)[0];
    standAtPlayerFarm({sire});
    // A button the card does not have counts as not shown, so a check for false passes for a
    // missing button as well as for a hidden one.
    const auto shown = [](const StudCardWindow& card, std::uint32_t id) {
        const ButtonBase* b = card.cardButton(id);
        return b != nullptr && b->isControlVisible();
    };
    {
        // The first ten weeks of a new game hide the trading buttons.
        ASSERT_EQ(currentYear(), 0u);
        // The same mare is opened with the same mask again in the second year, where button 264
        // does show. What hides it here is therefore the date.
        setCurrentDate(1, 0, 0);
        MareCardWindow card;
        card.openMareCard(mare, 0x1FA);
        EXPECT_FALSE(shown(card, 264));
        card.closeMareCard();
    }
    inYear(1, 3);
    mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
    {
        MareCardWindow card;
        card.openMareCard(mare, 0x1FA);
        // The mare stands at another farm, so she can be bought but not sold. The stallion below
        // stands at the player's own farm, and his card must show the opposite pair.
        EXPECT_FALSE(shown(card, 263));
        EXPECT_TRUE(shown(card, 264));
        EXPECT_TRUE(looksAsShown("broodmare-card"));
        card.closeMareCard();
    }
    {
        StallionCardWindow card;
        card.openStallionCard(sire, 0x1DA);
        EXPECT_TRUE(shown(card, 263));
        EXPECT_FALSE(shown(card, 264));
        EXPECT_TRUE(looksAsShown("stallion-card"));
        card.closeStallionCard();
    }
    {
        MatingCardWindow card;
        card.openMatingCard(sire, mare, 0x3002);
        // The switch comes before the checks because the stored picture and the place of the
        // pedigree are those of page 1.
        card.switchMatingPage(1);
        EXPECT_EQ(matingCardPage(), 1u);
        EXPECT_EQ(card.pedigreeArea().x, 172);
        EXPECT_TRUE(looksAsShown("mating-card"));
        card.closeMatingCard();
    }
    mainWindowGroup.closeGroupFile();
}

}  // namespace
