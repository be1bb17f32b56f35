// Horse names: the kana code, the dictionary file and its checks, pairs and their texts, the
// player's own names, crown names and the index of used names.
#include <gtest/gtest.h>

#include "NamesFixture.h"
#include "engine/BitFields.h"
#include "platform/ExitCodes.h"
#include "platform/SjisLiteral.h"

namespace qv::test {
namespace {

using namespace plat::literals;

TEST(KanaCode, CodesDecodeToTheirCharacters) {
    struct Case {
        std::uint8_t code;
        const char* text;
    };
    const Case cases[] = {{1, "ァ"_sj},  {63, "ミ"_sj},  {64, "ム"_sj}, {86, "ヶ"_sj},
                          {87, "０"_sj}, {96, "９"_sj}, {254, "ー"_sj}, {100, "ァ"_sj},
                          {0xFF, "ァ"_sj}, {97, "ァ"_sj}};
    for (const Case& c : cases) {
        const std::uint8_t code[2] = {c.code, 0};
        char out[3];
        EXPECT_STREQ(decodeKatakanaName(code, out), c.text) << int(c.code);
    }
}

TEST(KanaCode, EveryCodeSurvivesARoundTrip) {
    for (std::uint32_t c = 1; c < 256; ++c) {
        if (!(c <= 96 || c == kLongVowelCode)) continue;
        const std::uint8_t code[2] = {static_cast<std::uint8_t>(c), 0};
        char text[3];
        decodeKatakanaName(code, text);
        std::uint8_t back[2];
        EXPECT_EQ(encodeKatakanaName(text, back), 1u);
        EXPECT_EQ(back[0], c);
    }
    // The empty code point 0x837F between ミ and ム has no code.
    EXPECT_EQ(kanaCodeOf(0x837F), 0);
}

TEST(KanaCode, EncodingStopsAtTheBufferAndKeepsAPositionForUnknownCharacters) {
    std::uint8_t code[4];
    EXPECT_EQ(encodeKatakanaName("アイウエオ"_sj, code), 3u);
    EXPECT_EQ(code[3], 0);
    std::uint8_t mixed[8];
    EXPECT_EQ(encodeKatakanaName("ア漢A"_sj, mixed), 3u);
    char text[16];
    EXPECT_STREQ(decodeKatakanaName(mixed, text), "アァァ"_sj);
}

TEST(KanaCode, DecodingCutsOnACharacterBoundary) {
    std::uint8_t code[12];
    encodeKatakanaName("アイウエオカキクケコ"_sj, code);
    char out[16];
    std::memset(out, 'x', sizeof out);
    decodeKatakanaName(code, out, 8);  // room for three characters and the terminator
    EXPECT_STREQ(out, "アイウ"_sj);
    EXPECT_EQ(out[8], 'x');
}

class HorseNames : public NamesTest {
protected:
    void SetUp() override {
        NamesTest::SetUp();
        // 0 スター, 1 ウインド, 2 and 3 eleven characters each, 4 ブルー
        installDictionary({{"スター", Attr{}.word()},
                           {"ウインド", Attr{}.word()},
                           {"アイウエオカキクケコサ", Attr{}.word()},
                           {"タチツテトナニヌネノハ", Attr{}.word()},
                           {"ブルー", Attr{}.word()}});
    }

    static std::string text(std::uint32_t first, std::uint32_t second, std::size_t capacity = 64) {
        std::vector<char> out(capacity);
        decodeNameToText(first, second, out.data(), capacity);
        return out.data();
    }
};

TEST_F(HorseNames, PairsJoinTheirParts) {
    EXPECT_EQ(text(0, 1), str("スターウインド"_sj));
    EXPECT_EQ(text(0xFFFF, 0xFFFF), "");
    EXPECT_EQ(text(0xFFFF, 1), str("ウインド"_sj));
    EXPECT_EQ(text(4, 0xFFFF), str("ブルー"_sj));
    // Invalid ids read as empty parts.
    EXPECT_EQ(text(5, 1), str("ウインド"_sj));
    EXPECT_EQ(text(14995, 15924), "");
    EXPECT_EQ(horseNameCount(), 5u);
    EXPECT_TRUE(isNameIdOrNone(0xFFFF));
    EXPECT_TRUE(isNameIdOrNone(15923));
    EXPECT_FALSE(isNameIdOrNone(5));
    EXPECT_FALSE(isNameIdOrNone(15924));
}

// Two parts of eleven characters make 44 bytes of text; every getter's buffer is smaller, so
// the text is cut to the buffer on a character boundary and nothing past it is written.
TEST_F(HorseNames, LongNamesAreCutToEachBuffer) {
    EXPECT_EQ(text(2, 3).size(), 44u);
    for (std::size_t capacity : {11u, 19u, 25u, 29u}) {
        std::vector<char> out(capacity + 8, 'x');
        decodeNameToText(2, 3, out.data(), capacity);
        EXPECT_EQ(std::strlen(out.data()), (capacity - 1) / 2 * 2) << capacity;
        for (std::size_t i = capacity; i < out.size(); ++i) EXPECT_EQ(out[i], 'x') << capacity;
    }
    setHorseNameId(7, 0, 2);
    setHorseNameId(7, 1, 3);
    EXPECT_STREQ(horseName(7), "アイウエオカキクケ"_sj);
    char part[5];
    EXPECT_STREQ(namePartText(2, part, sizeof part), "アイ"_sj);
}

TEST_F(HorseNames, UserNamesFillNineBytesAndReuseTheLowestFreeSlot) {
    EXPECT_EQ(registerUserHorseName("アイウエオカキクケ"_sj), 15000u);  // nine characters
    EXPECT_EQ(registerUserHorseName("アイウエオカキク"_sj), 15001u);    // eight
    const std::uint8_t* slots = UserHorseNameMem.data();
    EXPECT_NE(slots[8], 0);       // no terminator in a full slot
    EXPECT_EQ(slots[9 + 8], 0);   // a shorter name ends with a 0 byte
    EXPECT_EQ(text(15000, 0xFFFF), str("アイウエオカキクケ"_sj));
    EXPECT_EQ(text(15001, 15000), str("アイウエオカキクアイウエオカキクケ"_sj));

    for (std::uint32_t i = 2; i < 10; ++i) EXPECT_EQ(registerUserHorseName("サ"_sj), 15000 + i);
    releaseUserHorseName(15005);
    EXPECT_FALSE(isUserHorseNameSlotUsed(5));
    EXPECT_EQ(registerUserHorseName("シ"_sj), 15005u);
    EXPECT_EQ(text(15005, 0xFFFF), str("シ"_sj));
    releaseUserHorseName(14999);  // not a user name: ignored
    EXPECT_TRUE(isUserHorseNameSlotUsed(0));
}

// With every slot taken there is no id to give: the caller gets none and keeps the old name,
// instead of a value that would read as some other name part.
TEST_F(HorseNames, AFullSetOfUserNamesRegistersNothing) {
    for (std::uint32_t i = 0; i < kUserNameSlots; ++i) {
        ASSERT_EQ(registerUserHorseName("ア"_sj), 15000 + i);
    }
    EXPECT_EQ(registerUserHorseName("イ"_sj), kNoNamePart);
    std::uint8_t code[10];
    EXPECT_EQ(copyUserHorseName(923, code), 1u);
    EXPECT_EQ(registerUserHorseName(""), kNoNamePart);
    clearUserHorseNames();
    EXPECT_EQ(registerUserHorseName("イ"_sj), 15000u);
    // An invalid slot reads the last one.
    EXPECT_EQ(copyUserHorseName(5000, code), 0u);
}

TEST_F(HorseNames, CrownPartsAreReencodedAtEveryCall) {
    setPlayerCrownName(0, "ミナト"_sj);
    setClubCrownName(1, "ホクト"_sj);
    EXPECT_EQ(text(14996, 1), str("ミナトウインド"_sj));
    EXPECT_EQ(text(0, 14999), str("スターホクト"_sj));
    setPlayerCrownName(0, "サザンカ"_sj);
    EXPECT_EQ(text(14996, 1), str("サザンカウインド"_sj));
    EXPECT_EQ(text(14997, 14998), "");
}

class HorseNameFiles : public NamesTest {
protected:
    // A dictionary image of two entries with the given offsets and pool.
    static std::vector<std::uint8_t> image(std::uint16_t count, std::vector<std::uint32_t> offsets,
                                           std::vector<std::uint8_t> pool) {
        std::vector<std::uint8_t> bytes(2 + 4 * offsets.size());
        storeLittle<std::uint16_t>(bytes.data(), count);
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            storeLittle<std::uint32_t>(bytes.data() + 2 + 4 * i, offsets[i]);
        }
        bytes.insert(bytes.end(), pool.begin(), pool.end());
        return bytes;
    }
};

TEST_F(HorseNameFiles, ASoundDictionaryLoads) {
    ASSERT_TRUE(folder_.write("HRNAME.QVL", image(2, {0, 3}, {1, 2, 3, 4, 5})));
    ASSERT_TRUE(setUpHorseNameDictionary());
    EXPECT_EQ(horseNameCount(), 2u);
    std::uint8_t code[12];
    EXPECT_EQ(copyNamePart(0, code, sizeof code), 3u);
    EXPECT_EQ(copyNamePart(1, code, sizeof code), 2u);
    EXPECT_EQ(code[0], 4);
}

// Offsets come from the file: the parts must cover the pool from its start to its end one after
// another, each of one to eleven codes and none of them 0, or the file is refused.
TEST_F(HorseNameFiles, DamagedOffsetsAreRefused) {
    const std::vector<std::uint8_t> twelve(12, 1);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"descending", image(2, {3, 1}, {1, 2, 3, 4, 5})},
        {"beyond the pool", image(2, {0, 9}, {1, 2, 3, 4, 5})},
        {"first part of twelve codes", image(2, {0, 12}, std::vector<std::uint8_t>(14, 1))},
        {"last part of twelve codes", image(1, {0}, twelve)},
        {"shorter than its offsets", image(3, {0, 1}, {})},
        {"count at the crown ids", image(14996, {}, {})},
        {"zero-filled: no parts but a pool", image(0, {}, std::vector<std::uint8_t>(40, 0))},
        {"the pool not from its start", image(2, {1, 3}, {1, 2, 3, 4, 5})},
        {"an empty part", image(2, {0, 0}, {1, 2, 3, 4, 5})},
        {"a code 0 inside a part", image(2, {0, 3}, {1, 0, 3, 4, 5})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(folder_.write("HRNAME.QVL", c.bytes));
        EXPECT_FALSE(setUpHorseNameDictionary()) << c.what;
    }
    // Once sized, a later read of a damaged file is refused too, and at start-up it is fatal.
    ASSERT_TRUE(folder_.write("HRNAME.QVL", image(2, {0, 3}, {1, 2, 3, 4, 5})));
    ASSERT_TRUE(setUpHorseNameDictionary());
    ASSERT_TRUE(folder_.write("HRNAME.QVL", image(2, {3, 1}, {1, 2, 3, 4, 5})));
    EXPECT_FALSE(readHorseNameDictionary());
    EXPECT_EXIT(loadHorseNameDictionary(), testing::ExitedWithCode(plat::kExitFailure), "");
}

TEST_F(HorseNameFiles, AMissingOrDamagedAttributeFileEndsTheNamingPassNamingItsFault) {
    ASSERT_TRUE(folder_.write("HRNAME.QVL", image(2, {0, 3}, {1, 2, 3, 4, 5})));
    ASSERT_TRUE(setUpHorseNameDictionary());
    EXPECT_FALSE(loadHorseNameAttributes());
    EXPECT_EQ(nameAttributes(0), 0u);
    EXPECT_EXIT(buildUsedNameIndex(), testing::ExitedWithCode(plat::kExitFailure), "HNATTR.QVL is missing");
    // 2N bytes of attributes and 248 ready-made names, whose parts are entries or none.
    std::vector<std::uint8_t> attributes(2 * 2 + 992, 0xFF);
    ASSERT_TRUE(folder_.write("HNATTR.QVL", attributes));
    FileFault fault = FileFault::Missing;
    EXPECT_TRUE(loadHorseNameAttributes("HNATTR.QVL", &fault));
    const struct {
        const char* what;
        std::size_t size;
        std::size_t part;  // a part set to the count, one past the last entry
        FileFault fault;
        const char* message;
    } cases[] = {
        {"a byte short", 2 * 2 + 991, 0, FileFault::WrongSize, "HNATTR.QVL has the wrong size"},
        {"a ready-made name of no entry", 2 * 2 + 992, 2 * 2 + 4 * 100 + 2, FileFault::Damaged,
         "HNATTR.QVL is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> damaged = attributes;
        damaged.resize(c.size);
        if (c.part != 0) storeLittle<std::uint16_t>(damaged.data() + c.part, 2);
        ASSERT_TRUE(folder_.write("HNATTR.QVL", damaged));
        EXPECT_FALSE(loadHorseNameAttributes("HNATTR.QVL", &fault));
        EXPECT_EQ(fault, c.fault);
        EXPECT_FALSE(areNameAttributesLoaded());
        EXPECT_EXIT(buildUsedNameIndex(), testing::ExitedWithCode(plat::kExitFailure), c.message);
    }
}

class UsedNames : public HorseNames {};

TEST_F(UsedNames, TheIndexFindsNamesOfEqualSumByTheirBytes) {
    clearUsedNameIndex();
    // アイ and イア have the same byte sum, as have スターウインド and ウインドスター.
    addUsedName("アイ"_sj);
    addUsedName("スターウインド"_sj);
    sortUsedNameIndex();
    EXPECT_EQ(isNameUsed("アイ"_sj), 1);
    EXPECT_EQ(isNameUsed("イア"_sj), 0);
    EXPECT_EQ(isNameUsed("スターウインド"_sj), 1);
    EXPECT_EQ(isNameUsed("ウインドスター"_sj), 0);
    EXPECT_EQ(isNameUsed("スター"_sj), 0);
    addNewName("イア"_sj);
    EXPECT_EQ(isNameUsed("イア"_sj), 1);
    EXPECT_EQ(newNameCount(), 1u);
}

// The names given in the pass are searched in blocks: each is found wherever it stands, in a
// block or in the rest after the last whole block, and a name of the same byte sum is not.
TEST_F(UsedNames, EveryNameGivenInThePassIsFoundWhereverItStands) {
    clearUsedNameIndex();
    sortUsedNameIndex();
    const char* kana[] = {"ア"_sj, "カ"_sj, "サ"_sj, "タ"_sj, "ナ"_sj, "ハ"_sj, "マ"_sj, "ラ"_sj};
    std::vector<std::string> given;
    std::vector<std::string> sameSum;
    for (int a = 0; a < 8 && given.size() < 21; ++a) {
        for (int b = a + 1; b < 8 && given.size() < 21; ++b) {
            for (int c = b + 1; c < 8 && given.size() < 21; ++c) {
                given.push_back(std::string(kana[a]) + kana[b] + kana[c]);
                sameSum.push_back(std::string(kana[c]) + kana[b] + kana[a]);
            }
        }
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        SCOPED_TRACE(given[i]);
        EXPECT_EQ(isNameUsed(given[i].c_str()), 0) << "not given yet";
        addNewName(given[i].c_str());
        for (std::size_t j = 0; j <= i; ++j) {
            EXPECT_EQ(isNameUsed(given[j].c_str()), 1) << j;
            EXPECT_EQ(isNameUsed(sameSum[j].c_str()), 0) << j;
        }
    }
    EXPECT_EQ(newNameCount(), 21u);
}

TEST_F(UsedNames, ThePassIndexesTheNamesOfTheWorld) {
    setHorseNameId(10, 0, 0);
    setHorseNameId(10, 1, 1);      // スターウインド, racing
    setHorseNameId(11, 0, 4);
    setHorseRetired(11, 1);        // ブルー, retired: free again
    setHorseNameId(2500, 0, 1);    // ウインド, abroad
    setFeaturedHorseName(0, "シュバルブラン"_sj);
    buildUsedNameIndex();
    EXPECT_EQ(isNameUsed("スターウインド"_sj), 1);
    EXPECT_EQ(isNameUsed("ウインド"_sj), 1);
    EXPECT_EQ(isNameUsed("シュバルブラン"_sj), 1);
    EXPECT_EQ(isNameUsed("ブルー"_sj), 0);
    EXPECT_GE(usedNameCount(), kHorseIdCount - 1);
}

TEST_F(UsedNames, ManyNamesStillSortAndFind) {
    clearUsedNameIndex();
    std::vector<std::string> names;
    const char* kana[] = {"ア"_sj, "カ"_sj, "サ"_sj, "タ"_sj, "ナ"_sj, "ハ"_sj, "マ"_sj, "ラ"_sj};
    for (const char* a : kana) {
        for (const char* b : kana) {
            for (const char* c : kana) names.push_back(std::string(a) + b + c);
        }
    }
    for (std::size_t i = 0; i < names.size(); i += 2) addUsedName(names[i].c_str());
    sortUsedNameIndex();
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(isNameUsed(names[i].c_str()), i % 2 == 0 ? 1 : 0) << i;
    }
}

}  // namespace
}  // namespace qv::test
