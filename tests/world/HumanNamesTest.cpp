// People's names: the word table of HUNAME.QVL, its none and special ids, and texts cut to the
// caller's buffer.
#include <gtest/gtest.h>

#include "NamesFixture.h"
#include "platform/ExitCodes.h"
#include "platform/SjisLiteral.h"

namespace qv::test {
namespace {

using namespace plat::literals;

class HumanNames : public NamesTest {
protected:
    void SetUp() override {
        NamesTest::SetUp();
        // ids 0 佐藤, 1 長谷川 (six bytes, no terminator of its own), 2 一郎, 3 ミラー; M = 4.
        words_ = {sjis("佐藤"), sjis("長谷川"), sjis("一郎"), sjis("ミラー")};
        ASSERT_TRUE(folder_.write("HUNAME.QVL", kit::humanNameFileImage(words_, sjis("－－－"))));
        ASSERT_TRUE(setUpHumanNames());
        ASSERT_EQ(humanNameCount(), 4u);
    }

    std::vector<std::string> words_;
};

TEST_F(HumanNames, WordsReadWholeAndStopAtTheirEnd) {
    char out[kNameWordBuffer];
    EXPECT_STREQ(humanName(0, out), "佐藤"_sj);
    EXPECT_STREQ(humanName(1, out), "長谷川"_sj);  // a full six-byte entry
    EXPECT_STREQ(humanName(3, out), "ミラー"_sj);
}

TEST_F(HumanNames, InvalidIdsReadTheDefaultEntry) {
    char out[kNameWordBuffer];
    for (std::uint32_t id : {4u, 5u, 0xFFFCu, 0xFFFFu}) {
        EXPECT_STREQ(humanName(id, out), "－－－"_sj) << id;
    }
    EXPECT_STREQ(humanName(0x10000, out), "佐藤"_sj);  // only the low 16 bits count
    EXPECT_FALSE(isValidHumanNameId(4));
    EXPECT_FALSE(isValidHumanNameId(0xFFFF));
    EXPECT_TRUE(isValidHumanNameId(0xFFFD));
    EXPECT_TRUE(isValidHumanNameId(0xFFFE));
}

TEST_F(HumanNames, FullNamesJoinWithoutSeparator) {
    char out[kFullNameBuffer];
    EXPECT_STREQ(humanFullName(1, 2, out), "長谷川一郎"_sj);
    EXPECT_STREQ(humanFullName(0, 4, out), "佐藤"_sj);      // given id M: the family word alone
    EXPECT_STREQ(humanFullName(4, 2, out), "");             // family id M: nothing
    EXPECT_STREQ(humanFullName(0xFFFF, 2, out), "");
}

TEST_F(HumanNames, TheClubsNameIsTheWordOfIdFFFD) {
    char out[kCompanyNameBuffer];
    EXPECT_STREQ(humanFullName(kClubNameWord, kEmptyNameWord, out), "");  // not yet named
    setClubName("ホクセイレーシング"_sj);  // nine characters, more than 16 bytes: cut to 16
    EXPECT_STREQ(humanFullName(kClubNameWord, kEmptyNameWord, out), "ホクセイレーシン"_sj);
    setClubName("ミナミクラブ"_sj);
    EXPECT_STREQ(humanFullName(kClubNameWord, kEmptyNameWord, out), "ミナミクラブ"_sj);
    EXPECT_STREQ(humanName(kEmptyNameWord, out), "");
}

// The club's name is up to 16 bytes, but a word buffer holds 7 and a full name 13: the text is
// cut to the buffer, on a character boundary, and nothing is written past it.
TEST_F(HumanNames, ALongClubNameIsCutToTheBuffer) {
    setClubName("ミナミホースクラブ"_sj);
    struct Case {
        std::size_t capacity;
        const char* expected;
    };
    const Case cases[] = {{7, "ミナミ"_sj}, {13, "ミナミホース"_sj}, {8, "ミナミ"_sj}, {1, ""}};
    for (const Case& c : cases) {
        char out[20];
        std::memset(out, 'x', sizeof out);
        humanName(kClubNameWord, out, c.capacity);
        EXPECT_STREQ(out, c.expected) << c.capacity;
        for (std::size_t i = c.capacity; i < sizeof out; ++i) EXPECT_EQ(out[i], 'x') << c.capacity;
        std::memset(out, 'x', sizeof out);
        humanFullName(kClubNameWord, 0, out, c.capacity);
        EXPECT_STREQ(out, c.expected) << c.capacity;
        for (std::size_t i = c.capacity; i < sizeof out; ++i) EXPECT_EQ(out[i], 'x') << c.capacity;
    }
}

TEST_F(HumanNames, ShortNamesAddTheFirstCharacterOfTheGivenName) {
    char out[9];
    EXPECT_STREQ(humanShortName(0, 2, 1, out, sizeof out), "佐藤一"_sj);
    EXPECT_STREQ(humanShortName(0, 2, 0, out, sizeof out), "佐藤"_sj);
    EXPECT_STREQ(humanShortName(1, 2, 1, out, sizeof out), "長谷川一"_sj);
}

TEST_F(HumanNames, DamagedFilesAreRefused) {
    const std::vector<std::uint8_t> good = kit::humanNameFileImage(words_, sjis("－－－"));
    std::vector<std::uint8_t> shortFile(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> otherCount = good;
    otherCount[0] = 3;  // count 3 against 4 + 1 entries
    for (const auto& image : {shortFile, otherCount}) {
        ASSERT_TRUE(folder_.write("HUNAME.QVL", image));
        EXPECT_FALSE(readHumanNameFile());
        EXPECT_FALSE(setUpHumanNames());
    }
    folder_.remove("HUNAME.QVL");
    EXPECT_FALSE(readHumanNameFile());
    loadHumanNames();  // a missing file is skipped
    char out[kNameWordBuffer];
    EXPECT_STREQ(humanName(0, out), "佐藤"_sj);
}

TEST_F(HumanNames, ADamagedFileAtStartUpIsTheFatalFileError) {
    ASSERT_TRUE(folder_.write("HUNAME.QVL", {4, 0, 1, 2, 3}));
    EXPECT_EXIT(loadHumanNames(), testing::ExitedWithCode(plat::kExitFailure), "");
}

}  // namespace
}  // namespace qv::test
