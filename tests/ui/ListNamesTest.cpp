// The name texts of list cells: a horse's, a stallion's and a broodmare's two name parts
// joined in the one buffer the three share, and an empty text for an id that is none.
#include <gtest/gtest.h>

#include "platform/SjisLiteral.h"
#include "tests/world/NamesFixture.h"
#include "ui/views/ListNames.h"
#include "world/Ancestors.h"
#include "world/HorseRecords.h"
#include "world/Mares.h"
#include "world/Sires.h"

namespace qv::test {
namespace {

using namespace plat::literals;

class ListNames : public NamesTest {
protected:
    void SetUp() override {
        NamesTest::SetUp();
        // 0 スター, 1 ウインド, 2 ブルー, 3 ローズ
        installDictionary({{"スター", Attr{}.word()},
                           {"ウインド", Attr{}.word()},
                           {"ブルー", Attr{}.word()},
                           {"ローズ", Attr{}.word()}});
    }
};

TEST_F(ListNames, EachKindJoinsItsTwoPartsAndANoneIdIsEmpty) {
    setHorseNameId(7, 0, 0);
    setHorseNameId(7, 1, 1);
    EXPECT_STREQ(listHorseName(7), "スターウインド"_sj);
    setAncestorNameId(20, 0, 2);
    setAncestorNameId(20, 1, 1);
    setSireAncestor(3, 20);
    EXPECT_STREQ(listSireName(3), "ブルーウインド"_sj);
    setAncestorNameId(21, 0, 3);
    setAncestorNameId(21, 1, 0);
    setMareAncestor(5, 21);
    const char* mare = listMareName(5);
    EXPECT_STREQ(mare, "ローズスター"_sj);
    EXPECT_EQ(listSireName(3), mare) << "one buffer for the three";
    EXPECT_STREQ(listHorseName(0xFFFF), "");
    EXPECT_STREQ(listSireName(0xFFFF), "");
    EXPECT_STREQ(listMareName(0xFFFF), "");
}

}  // namespace
}  // namespace qv::test
