// The trainer, owner and farm pickers on the kit's world: the cells and keys their columns
// give, the player's farm kept out of the owner list early in the first year, the order a run
// sorts the caller's array into, and the columns a mask asks for.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/world/GameState.h"
#include "platform/Cp932.h"
#include "screens/BreederList.h"
#include "screens/OwnerListWindow.h"
#include "screens/Services.h"
#include "screens/TrainerListWindow.h"
#include "tests/game/GameUiFixture.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/Trainers.h"

namespace {

using namespace qv;

// The list opens, then a right click cancels it.
constexpr const char* kPeopleCancelOnce = "wait 1500\nrclick 400 300\n";

// Copies a picker's column list, with its closing 255, so that it can be compared whole. The list
// has no count, so it must contain a 255 or the loop reads past its end.
std::vector<std::int32_t> shownColumns(const Picker& picker) {
    std::vector<std::int32_t> shown;
    // The empty() test lets the first pass through, because back() may not be called on an empty
    // vector. For 0, 1, 255 the loop copies three values and stops.
    for (const std::int32_t* p = picker.columnOrder(); shown.empty() || shown.back() != 255; ++p) shown.push_back(*p);
    return shown;
}

// The pickers are shared by the tests and keep their state between openings. Closing the lists and
// resetting that state gives each test a fresh list, which the expected sort directions rely on.
class PeopleListTest : public qvtest::GameUiFixture {
protected:
    void TearDown() override {
        closeTrainerList();
        closeOwnerList();
        closeBreederList();
        trainerPicker().state = ListWindowState{};
        ownerPicker().state = ListWindowState{};
        breederPicker().state = ListWindowState{};
        qvtest::GameUiFixture::TearDown();
    }

    // Sets the columns by hand for a window that is never opened. The count leaves out the closing
    // 255. Afterwards cellText takes a position in this order, while sortKey takes a column id.
    template <class Window>
    static void showColumns(Window& window, const std::int32_t* order, int count) {
        // Only the pointer is stored, so the caller's array must live as long as the window uses
        // it.
        window.columnOrder = order;
        window.columnCount = count;
    }
};

// Weeks are counted as month * 4 + week: month 1, week 3 is week 7 and still hidden, month 2, week
// 0 is week 8 and shown. The rule covers only the player's farm, and only in year 0.
TEST_F(PeopleListTest, ThePlayersFarmIsHiddenInTheOwnerListDuringTheFirstEightWeeks) {
    start("");
    const std::uint16_t owner = 5;
    // Id lists carry no count; the "no owner" id marks the end.
    std::array<std::uint16_t, 2> ids = {owner, static_cast<std::uint16_t>(kNoOwner)};
    OwnerListWindow window(ids.data(), nullptr);
    const std::int32_t order[] = {kOwnerColumnName, kOwnerColumnFarm, 255};
    showColumns(window, order, 2);
    const std::string hidden = "－－－－－";
    const std::string farmName = plat::cp932ToUtf8(breederNameHalfWidth(kPlayerFarm));
    // If the farm's real name were the same dashes, the rows could not tell hidden from shown.
    ASSERT_NE(farmName, hidden);
    ASSERT_EQ(currentYear(), 0u);

    struct Case {
        const char* what;
        std::uint32_t farm, month, week;
        bool laterYear;
        std::string shown;
    };
    // The later-year row has to stay last, since the year is advanced for it and never set back.
    const Case cases[] = {
        {"the player's farm in week 7", kPlayerFarm, 1, 3, false, hidden},
        {"the player's farm in the first week", kPlayerFarm, 0, 0, false, hidden},
        {"the player's farm from week 8", kPlayerFarm, 2, 0, false, farmName},
        {"another farm in the first week", 3, 0, 0, false, plat::cp932ToUtf8(breederNameHalfWidth(3))},
        {"no farm", kNoBreeder, 5, 0, false, hidden},
        {"the player's farm in week 0 of a later year", kPlayerFarm, 0, 0, true, farmName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.laterYear && currentYear() == 0) advanceYear();
        setCurrentDate(c.month, c.week, 0);
        // The window was built before this change, so the cell must look up the owner's farm when
        // it is asked for its text.
        setOwnerFarm(owner, c.farm);
        EXPECT_EQ(plat::cp932ToUtf8(window.cellText(0, 1)), c.shown);
        // An owner without a farm shows the same dashes, yet the name does not count as hidden;
        // hence the extra check on the farm id.
        EXPECT_EQ(isFarmNameHidden(c.farm), c.shown == hidden && c.farm == kPlayerFarm);
    }
}

TEST_F(PeopleListTest, SortingByOwnerOrFarmSortsByIdNotByName) {
    // One cancel for each of the two lists opened below.
    start(std::string(kPeopleCancelOnce) + kPeopleCancelOnce);
    // 0 is an ordinary id here and has to be sorted with the rest; only the closing id stays in
    // its place at the end.
    std::vector<std::uint16_t> owners = {7, 2, 30, 11, 38, 0, static_cast<std::uint16_t>(kNoOwner)};
    std::vector<std::uint16_t> farms = {4, 39, 12, 0, 25, static_cast<std::uint16_t>(kNoBreeder)};
    std::uint32_t chosenOwner = 0, chosenFarm = 0;
    ASSERT_TRUE(play([&] {
        chosenOwner = chooseOwner(owners.data());
        chosenFarm = chooseBreeder(farms.data());
    }));
    // A cancelled list returns the "none" id, yet the caller's array has already been reordered by
    // then.
    EXPECT_EQ(chosenOwner, kNoOwner);
    EXPECT_EQ(chosenFarm, kNoBreeder);
    // A fresh list runs 降順.
    EXPECT_EQ(owners, (std::vector<std::uint16_t>{38, 30, 11, 7, 2, 0, static_cast<std::uint16_t>(kNoOwner)}));
    EXPECT_EQ(farms, (std::vector<std::uint16_t>{39, 25, 12, 4, 0, static_cast<std::uint16_t>(kNoBreeder)}));
    EXPECT_EQ(shownColumns(ownerPicker()), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 255}));
    EXPECT_EQ(shownColumns(breederPicker()), (std::vector<std::int32_t>{0, 1, 2, 3, 255}));
}

TEST_F(PeopleListTest, OwnerCellsShowTheCompanyMoneyAndFigures) {
    start("");
    std::array<std::uint16_t, 3> ids = {0, 0, static_cast<std::uint16_t>(kNoOwner)};
    // 0 means "not found yet", so owner 0 is never used for either row. The search ends as soon as
    // it has one company and one person.
    std::uint16_t company = 0, person = 0;
    for (std::uint16_t o = 0; o < kNoOwner && (company == 0 || person == 0); ++o) {
        if (isCompanyOwner(o) && company == 0) company = o;
        if (!isCompanyOwner(o) && person == 0 && o != 0) person = o;
    }
    ASSERT_NE(company, 0);
    ids[0] = company;
    ids[1] = person;
    OwnerListWindow window(ids.data(), nullptr);
    const std::int32_t order[] = {kOwnerColumnName, kOwnerColumnPrize, kOwnerColumnG1, kOwnerColumnFame, 255};
    showColumns(window, order, 4);
    EXPECT_STREQ(window.cellText(0, 0), ownerCompanyName(company));
    EXPECT_STREQ(window.cellText(1, 0), ownerPersonName(person));
    const std::string money = plat::cp932ToUtf8(window.cellText(0, 1));
    // 円 takes three bytes in UTF-8, hence the last three. The widths below are measured on the
    // unconverted CP932 text, where it takes two.
    EXPECT_EQ(money.substr(money.size() - 3), "円");
    EXPECT_EQ(std::string(window.cellText(0, 1)).size(), 14u) << "the money fills the column's width";
    EXPECT_EQ(std::string(window.cellText(0, 2)).size(), 4u);
    EXPECT_EQ(std::string(window.cellText(0, 3)).size(), 6u);
    EXPECT_EQ(window.sortKey(0, kOwnerColumnPrize), ownerPrizeMoney(company));
    // The name column sorts by owner id, not by the text it shows.
    EXPECT_EQ(window.sortKey(1, kOwnerColumnName), person);
}

// The rate is wins * 1000 / runs: 3 of 12 gives the key 250 and the cell 0.250, padded on the left
// to ten characters. A trainer without runs gets 0.
TEST_F(PeopleListTest, TheTrainerListShowsTheWinRateInThousandthsAndEveryColumnOfMask254) {
    start(kPeopleCancelOnce);
    const std::uint16_t trainer = 4;
    struct Case {
        std::uint32_t wins, runs;
        const char* cell;
        std::uint32_t key;
    };
    const Case cases[] = {
        {3, 12, "     0.250", 250},
        {0, 0, "     0.000", 0},
        {5, 5, "     1.000", 1000},
    };
    std::array<std::uint16_t, 2> ids = {trainer, static_cast<std::uint16_t>(kNoTrainer)};
    TrainerListWindow window(ids.data(), nullptr);
    const std::int32_t order[] = {kTrainerColumnName, kTrainerColumnWinRate, kTrainerColumnWins, 255};
    showColumns(window, order, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        setTrainerPlaceCount(trainer, 0, c.wins);
        setTrainerPlaceCount(trainer, 1, 0);
        setTrainerPlaceCount(trainer, 2, 0);
        // Runs are not stored but summed from the four place counts. The last one takes the runs
        // that weren't won, 12 - 3 = 9 in the first row, and the two between are cleared so that
        // they add nothing.
        setTrainerPlaceCount(trainer, 3, c.runs - c.wins);
        EXPECT_STREQ(window.cellText(0, 1), c.cell);
        EXPECT_EQ(window.sortKey(0, kTrainerColumnWinRate), c.key);
        // stoul skips leading blanks, so this checks the number and not its padding.
        EXPECT_EQ(std::stoul(window.cellText(0, 2)), c.wins);
    }

    std::vector<std::uint16_t> all = {9, 1, 5, static_cast<std::uint16_t>(kNoTrainer)};
    std::uint32_t chosen = 0;
    ASSERT_TRUE(play([&] { chosen = chooseTrainer(all.data(), 254, 0); }));
    EXPECT_EQ(chosen, kNoTrainer);
    // 254 has bits 1 to 7 set but not bit 0, and column 0 is listed all the same: the name column
    // doesn't need its bit.
    EXPECT_EQ(shownColumns(trainerPicker()), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 255}));
    EXPECT_EQ(all, (std::vector<std::uint16_t>{9, 1, 5, static_cast<std::uint16_t>(kNoTrainer)}))
        << "the caller's array stays as it is";
    const char* const headers[] = {"調教師名", "所属", "性格", "預託数", "成績", "賞金", "本年度勝率", "ﾛｰﾃｰｼｮﾝ"};
    for (int column = 0; column < 8; ++column) {
        // Headers are looked up by column id. The window was given only three columns, yet all
        // eight ids have a header.
        EXPECT_EQ(plat::cp932ToUtf8(window.columnHeader(column)), headers[column]);
    }
}

// With no rows to pick and cancelling ruled out, an opened list could never be left. The call has
// to return "no trainer" without opening, and the single closing id serves as the whole list.
TEST_F(PeopleListTest, AnEmptyTrainerListThatCannotBeCancelledIsNotOpened) {
    start("");
    const std::uint16_t none = static_cast<std::uint16_t>(kNoTrainer);
    std::uint32_t chosen = 0;
    ASSERT_TRUE(play([&] { chosen = chooseTrainer(&none, 254, kListNoCancel); }));
    EXPECT_EQ(chosen, kNoTrainer);
    EXPECT_FALSE(trainerPicker().isOpen());
}

TEST_F(PeopleListTest, FarmRegionsRunInTableOrderInAFreshList) {
    start(kPeopleCancelOnce);
    std::vector<std::uint16_t> farms;
    for (std::uint16_t f = 0; f < kNoBreeder; ++f) farms.push_back(f);
    farms.push_back(static_cast<std::uint16_t>(kNoBreeder));
    ASSERT_TRUE(play([&] { openBreederPicker(farms.data(), 1, 0x0E, 0, kBreederColumnRegion, nullptr, 0xFFFF); }));
    // The bound leaves out the closing id, which has no region to compare. Farms of the same
    // region may follow each other, so equal values pass.
    for (std::size_t i = 1; i + 1 < farms.size(); ++i) {
        EXPECT_LE(breederRegion(farms[i - 1]), breederRegion(farms[i])) << "row " << i;
    }
    BreederList window(farms.data(), nullptr);
    // A fresh list sorts by falling key, so the key is 12 minus the region to make regions rise:
    // region 0 gets 12 and comes before region 3 with 9.
    EXPECT_EQ(window.sortKey(0, kBreederColumnRegion), 12u - breederRegion(farms[0]));
    // Column 7 is not among this list's columns, and its key is 0.
    EXPECT_EQ(window.sortKey(0, 7), 0u);
}

// Being marked wins over being the player's own row, and other rows get 0. The owner and farm
// functions each test their own id: 38 is the player as an owner but just another farm as a farm.
TEST(PeopleListColours, TheHomeListsColourThePlayersOwnRow) {
    struct Case {
        const char* what;
        Colour colour;
        Colour expected;
    };
    const Case cases[] = {
        {"the player, unmarked", playerOwnerRowColour(0, 38), 0x6AE6},
        {"the player, marked", playerOwnerRowColour(1, 38), kListMarkedColour},
        {"another owner", playerOwnerRowColour(0, 12), 0},
        {"the player's farm", playerFarmRowColour(0, kPlayerFarm), 0x6AE6},
        {"the player's farm, marked", playerFarmRowColour(1, kPlayerFarm), kListMarkedColour},
        {"another farm", playerFarmRowColour(0, 38), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.colour, c.expected) << c.what;
}

}  // namespace
