// The pickers of horses, jockeys and broodmares on the kit's world: the order a fresh list
// sorts the caller's array into, the stability of one sort after another, the columns a mask
// asks for, the cells of the jockey list, and what a cancelled choice gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "platform/Cp932.h"
#include "screens/HorseListWindow.h"
#include "screens/JockeyListWindow.h"
#include "screens/MareListWindow.h"
#include "tests/game/GameUiFixture.h"
#include "tests/screens/ListKeyOrder.h"
#include "ui/views/ListNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"

namespace {

using namespace qv;

// The list opens, then a right click cancels it.
constexpr const char* kPickerCancelOnce = "wait 1500\nrclick 400 300\n";

std::array<std::uint8_t, kListNameKeyBytes> nameKey(std::uint16_t horse) {
    std::array<std::uint8_t, kListNameKeyBytes> key{};
    listHorseNameKey(horse, key.data());
    return key;
}

class PickerTest : public qvtest::GameUiFixture {
protected:
    void TearDown() override {
        closeHorsePicker();
        closeJockeyPicker();
        closeMareList();
        horsePicker().state = ListWindowState{};
        jockeyPicker().state = ListWindowState{};
        marePicker().state = ListWindowState{};
        qvtest::GameUiFixture::TearDown();
    }

    // Forty horses of the main table, ended by the none id.
    static std::vector<std::uint16_t> someHorses() {
        std::vector<std::uint16_t> ids;
        for (std::uint16_t h = 0; h < 40; ++h) ids.push_back(h);
        ids.push_back(static_cast<std::uint16_t>(kNoHorse));
        return ids;
    }
};

TEST_F(PickerTest, AFreshHorseListRunsDescendingAndACancelChoosesNoHorse) {
    start(std::string(kPickerCancelOnce) + kPickerCancelOnce);
    std::vector<std::uint16_t> byClass = someHorses();
    std::vector<std::uint16_t> byName = someHorses();
    std::uint16_t chosen = 0;
    ASSERT_TRUE(play([&] {
        chosen = chooseHorse({.ids = byClass.data(), .columnMask = kHorseColumnsAll, .sortColumn = kHorseColumnClass});
        chooseHorse({.ids = byName.data(), .columnMask = kHorseColumnsAll, .sortColumn = kHorseColumnName});
    }));
    EXPECT_EQ(chosen, kNoHorse);

    HorseListWindow keys(byClass.data(), nullptr);
    for (int r = 1; r < 40; ++r) {
        EXPECT_GE(keys.sortKey(r - 1, kHorseColumnClass), keys.sortKey(r, kHorseColumnClass)) << "row " << r;
    }
    for (int r = 1; r < 40; ++r) {
        EXPECT_LE(qvtest::compareListKeys(nameKey(byName[r - 1]).data(), nameKey(byName[r]).data()), 0) << "row " << r;
    }
    EXPECT_EQ(byName[40], kNoHorse) << "the end of the array stays";
}

// The name sort writes the keys of the listed horses alone: whatever the work buffer held
// before (here bytes that would tie every key), the rows end in name order. Horses from the
// table's far end and its start, so that a key written at the row instead of the id shows.
TEST_F(PickerTest, ANameSortOrdersTheListedHorsesWhateverTheKeyBufferHeld) {
    start("");
    ASSERT_TRUE(PackMem.isAllocated());
    std::vector<std::uint16_t> ids;
    for (std::uint16_t h = 0; h < 6; ++h) ids.push_back(static_cast<std::uint16_t>(kMainHorseCount - 1 - 7 * h));
    for (std::uint16_t h = 0; h < 6; ++h) ids.push_back(h);
    const std::vector<std::uint16_t> listed = ids;
    ids.push_back(static_cast<std::uint16_t>(kNoHorse));
    std::fill(PackMem.pointer(0), PackMem.pointer(0) + PackMem.size(), std::uint8_t{0x7F});
    HorseListWindow window(ids.data(), nullptr);
    window.rowCount = static_cast<std::uint32_t>(listed.size());
    window.marks = ListMarks;
    window.listFlags = 0;  // 降順: increasing codes
    std::fill(ListMarks, ListMarks + listed.size(), std::uint16_t{0});
    window.sortRows(kHorseColumnName);
    EXPECT_TRUE(std::is_permutation(listed.begin(), listed.end(), ids.begin()));
    for (std::size_t r = 1; r < listed.size(); ++r) {
        EXPECT_LE(qvtest::compareListKeys(nameKey(ids[r - 1]).data(), nameKey(ids[r]).data()), 0) << "row " << r;
    }
    EXPECT_EQ(ids[listed.size()], kNoHorse) << "the end of the array stays";
}

TEST_F(PickerTest, ASortByTrainerKeepsEachTrainersHorsesInNameOrder) {
    start(std::string(kPickerCancelOnce) + kPickerCancelOnce);
    std::vector<std::uint16_t> ids = someHorses();
    // Four trainers, so that every trainer has several horses.
    for (std::size_t i = 0; i < 40; ++i) setHorseTrainer(ids[i], static_cast<std::uint32_t>(i % 4));
    ASSERT_TRUE(play([&] {
        chooseHorse({.ids = ids.data(), .columnMask = kHorseColumnsAll, .sortColumn = kHorseColumnName});
        // The second list sorts the array as the first left it.
        chooseHorse({.ids = ids.data(), .columnMask = kHorseColumnsAll, .sortColumn = kHorseColumnTrainer});
    }));
    for (int r = 1; r < 40; ++r) {
        const std::uint32_t before = horseTrainer(ids[r - 1]);
        const std::uint32_t now = horseTrainer(ids[r]);
        ASSERT_GE(before, now) << "row " << r;
        if (before == now) {
            EXPECT_LE(qvtest::compareListKeys(nameKey(ids[r - 1]).data(), nameKey(ids[r]).data()), 0) << "row " << r;
        }
    }
}

TEST_F(PickerTest, TheColumnMaskChoosesTheColumnsAfterTheName) {
    struct Case {
        std::uint32_t mask;
        std::vector<std::int32_t> columns;
    };
    const std::vector<Case> cases = {
        {0x32, {0, 1, 4, 5, 255}},
        {0x2E, {0, 1, 2, 3, 5, 255}},
        {0x00, {0, 255}},
    };
    std::string script;
    for (std::size_t i = 0; i < cases.size(); ++i) script += kPickerCancelOnce;
    start(script);
    for (const Case& c : cases) {
        std::vector<std::uint16_t> ids = someHorses();
        ASSERT_TRUE(play([&] { chooseHorse({.ids = ids.data(), .columnMask = c.mask}); }));
        std::vector<std::int32_t> shown;
        for (const std::int32_t* p = horsePicker().columnOrder(); shown.empty() || shown.back() != 255; ++p) {
            shown.push_back(*p);
        }
        EXPECT_EQ(shown, c.columns) << "mask 0x" << std::hex << c.mask;
    }
    HorseListWindow window(nullptr, nullptr);
    EXPECT_EQ(plat::cp932ToUtf8(window.columnHeader(4)), "条件");
    EXPECT_EQ(plat::cp932ToUtf8(window.columnHeader(5)), "次走");
    EXPECT_STREQ(window.columnHeader(6), "");
}

TEST_F(PickerTest, JockeyCellsShowTheWinRateInThousandthsAndDashesForForeignJockeys) {
    start(kPickerCancelOnce);
    const std::uint16_t main = 3;
    const std::uint16_t foreign = static_cast<std::uint16_t>(kMainJockeyCount + 2);
    ASSERT_TRUE(isValidJockeyId(foreign));
    // One win in 21 rides: 47 thousandths.
    for (std::uint32_t p = 0; p < 4; ++p) setJockeyPlacingsThisYear(main, p, 0);
    setJockeyPlacingsThisYear(main, 0, 1);
    setJockeyPlacingsThisYear(main, 3, 20);
    ASSERT_EQ(jockeyWinRateThisYear(main), 47u);

    std::array<std::uint16_t, 3> ids = {main, foreign, static_cast<std::uint16_t>(kNoJockey)};
    ASSERT_TRUE(play(
        [&] { chooseJockey({.ids = ids.data(), .columnMask = kJockeyColumnsAll, .sortColumn = kJockeyColumnAge}); }));
    // 降順 by age: the foreign jockey sorts as 0, after the main one.
    EXPECT_EQ(ids[0], main);
    EXPECT_EQ(ids[1], foreign);

    JockeyListWindow window(ids.data(), nullptr);
    const std::int32_t order[] = {kJockeyColumnName,       kJockeyColumnAge,      kJockeyColumnWinRate,
                                  kJockeyColumnCareerWins, kJockeyColumnCareerG1, 255};
    window.columnOrder = order;
    window.columnCount = 5;
    EXPECT_STREQ(window.cellText(0, 2), "     0.047");
    EXPECT_STREQ(window.cellText(1, 1), "- - -");
    EXPECT_STREQ(window.cellText(1, 3), "- - - - -");
    EXPECT_STREQ(window.cellText(1, 4), "- - - - - -");
    EXPECT_EQ(window.sortKey(1, kJockeyColumnAge), 0u);
    EXPECT_EQ(window.sortKey(1, kJockeyColumnCareerWins), 0u);
    EXPECT_EQ(std::string(window.cellText(0, 1)).size(), 6u) << "numbers fill the column's width";
}

TEST_F(PickerTest, ACancelledMareChoiceGivesNoMareAndAnUnmatedMareNamesNoSire) {
    start(kPickerCancelOnce);
    std::array<std::uint16_t, 3> ids = {0, 1, static_cast<std::uint16_t>(kNoMare)};
    setMareMatingSire(1, kNoSire);
    std::uint16_t chosen = 0;
    ASSERT_TRUE(play([&] {
        chosen = chooseMareOrNone({.ids = ids.data(), .columnMask = kMareColumnsAll, .sortColumn = kMareColumnFarm});
    }));
    EXPECT_EQ(chosen, kNoMare);
    MareListWindow window(ids.data(), nullptr);
    const std::int32_t order[] = {kMareColumnName, kMareColumnMatingSire, 255};
    window.columnOrder = order;
    window.columnCount = 2;
    const int row = ids[0] == 1 ? 0 : 1;
    EXPECT_EQ(plat::cp932ToUtf8(window.cellText(row, 1)), "なし");
}

}  // namespace
