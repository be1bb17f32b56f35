// The list of the fillies offered as the first horse, run on the headless back end over the
// kit's world: a taken row keeps the list open for the card and the next run starts unmarked,
// a cancelled list gives no candidate, and each row shows the dam's foal, its age and its sire.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "breeding/Services.h"
#include "events/FirstHorse.h"
#include "events/Services.h"
#include "platform/SjisLiteral.h"
#include "screens/FillyListWindow.h"
#include "tests/game/GameUiFixture.h"
#include "ui/ListWindow.h"

namespace qv {
namespace {

using namespace plat::literals;

class FillyListTest : public qvtest::GameUiFixture {
protected:
    void TearDown() override {
        closeFillyList();
        qvtest::GameUiFixture::TearDown();
    }

    std::uint16_t list_[6] = {0, 1, 2, 3, 4, 0xFFFF};
};

TEST_F(FillyListTest, ATakenRowKeepsTheListForTheCardAndItComesBackUnmarked) {
    // The second row is taken, then, in the list shown again, the first.
    start("wait 1500\nclick 150 110\nwait 1500\nclick 150 90\n");
    ASSERT_TRUE(pickCandidateParents());
    std::uint32_t first = 0xFFFF;
    std::uint32_t second = 0xFFFF;
    std::uint32_t marked = 0;
    ASSERT_TRUE(play([&] {
        first = chooseOfferedFilly(list_, 6, 1, 0, nullptr);
        second = chooseOfferedFilly(list_, 6, 1, 0, nullptr);
        for (std::uint32_t row = 0; row < kFirstHorseCandidateCount; ++row) marked += ListMarks[row];
    }));
    EXPECT_TRUE(isFirstHorseCandidate(first));
    EXPECT_TRUE(isFirstHorseCandidate(second));
    EXPECT_NE(first, second);
    EXPECT_EQ(marked, 1u) << "the list shown again starts with no row marked";
}

TEST_F(FillyListTest, ACancelledListGivesNoCandidate) {
    start("wait 1500\nrclick 400 300\n");
    ASSERT_TRUE(pickCandidateParents());
    std::uint32_t chosen = 0;
    ASSERT_TRUE(play([&] { chosen = chooseOfferedFilly(list_, 6, 0, 0, nullptr); }));
    EXPECT_EQ(chosen, 0xFFFFu);
}

TEST_F(FillyListTest, EachRowShowsTheDamsFoalItsAgeAndItsSire) {
    start("");
    ASSERT_TRUE(pickCandidateParents());
    std::array<std::uint16_t, 3> fillyRows = {3, 0, 0xFFFF};
    FillyListWindow window(fillyRows.data(), nullptr);
    const std::int32_t order[] = {kFillyColumnName, kFillyColumnAge, kFillyColumnSire, 255};
    window.columnOrder = order;
    window.columnCount = 3;
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const std::uint32_t candidate = fillyRows[static_cast<std::size_t>(row)];
        ASSERT_STRNE(firstHorseCandidateDamName(candidate), "");
        ASSERT_STRNE(firstHorseCandidateSireName(candidate), "");
        EXPECT_EQ(std::string(window.cellText(row, 0)),
                  std::string(" ") + firstHorseCandidateDamName(candidate) + "の９８"_sj.c_str());
        EXPECT_STREQ(window.cellText(row, 1), "３歳牝"_sj.c_str());
        EXPECT_STREQ(window.cellText(row, 2), firstHorseCandidateSireName(candidate));
        EXPECT_EQ(window.sortKey(row, kFillyColumnAge), 30u) << "sorting by age keeps the order";
        EXPECT_EQ(window.sortKey(row, kFillyColumnName), 0u);
    }
}

}  // namespace
}  // namespace qv
