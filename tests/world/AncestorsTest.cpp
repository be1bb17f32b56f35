// Ancestor records, pedigrees built from small hand-made family trees, and inbreeding.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "BreedingFixture.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "world/Ancestors.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Checks the ancestor records and the two calculations built on them. The first group gives the
// accessors bad indexes and values and reads the records back. The second links a few records into
// a family tree, which buildPedigreeTable flattens: entry 0 is the sire, entry 1 the dam, and the
// parents of entry i stand at 2i + 2 and 2i + 3. inbreedingPercent works from such a table, so the
// last group fills tables by hand and makes no records.
constexpr std::uint16_t U = kUnknownAncestor;

using AncestorRecords = BreedingTest;

TEST_F(AncestorRecords, AnInvalidIndexAnswersUnknownAndWritesNothing) {
    const auto before = image<AncestorTable>();
    EXPECT_STREQ(ancestorName(25600), "");
    EXPECT_EQ(ancestorBloodLine(25600), 63u);
    EXPECT_EQ(ancestorSireLink(25600), U);
    EXPECT_EQ(ancestorDamLink(0xFFFF), U);
    EXPECT_EQ(ancestorNumber(25600), 0u);
    EXPECT_EQ(ancestorNameId(25600, 0), 0xFFFFu);
    EXPECT_TRUE(isUnnamedAncestor(25600));
    setAncestorSireLink(25600, 3);
    setAncestorBloodLine(25600, 4);
    setAncestorNumber(25600, 9);
    setAncestorFlag(25600, 1);
    initAncestor(25600);
    // Comparing the image of the whole table also catches a write that landed in some other
    // record. Number 9 is asked for separately, because storing a number also marks it as used.
    EXPECT_EQ(image<AncestorTable>(), before);
    EXPECT_FALSE(isAncestorNumberUsed(9));
}

TEST_F(AncestorRecords, SettersRefuseValuesOutsideTheirFields) {
    setAncestorBloodLine(5, 62);
    setAncestorBloodLine(5, 63);
    EXPECT_EQ(ancestorBloodLine(5), 62u);
    setAncestorNumber(5, 511);
    setAncestorNumber(5, 512);
    EXPECT_EQ(ancestorNumber(5), 511u);
    setAncestorSireLink(5, 25600);
    setAncestorSireLink(5, 25601);
    EXPECT_EQ(ancestorSireLink(5), U);
    setAncestorNameId(5, 2, 0xFFFF);  // there is no third part
    EXPECT_EQ(ancestorNameId(5, 2), 0xFFFFu);
    // The neighbours in the packed word stay as they were.
    setAncestorFlag(5, 7);
    // The flag reads back as 1 after a 7. Had the surplus bits spilled into the word, the blood
    // line or the number below would have changed.
    EXPECT_EQ(ancestor_fields::Flag::get(ancestorRecord(5)), 1u);
    EXPECT_EQ(ancestorBloodLine(5), 62u);
    EXPECT_EQ(ancestorNumber(5), 511u);
}

TEST_F(AncestorRecords, NamesAreTheDecodedPairAndOnlyValidPartsAreStored) {
    const std::uint32_t first = registerUserHorseName("ダーク"_sj);
    const std::uint32_t second = registerUserHorseName("レジェンド"_sj);
    setAncestorNameId(3, 0, first);
    setAncestorNameId(3, 1, second);
    EXPECT_STREQ(ancestorName(3), "ダークレジェンド"_sj);
    EXPECT_FALSE(isUnnamedAncestor(3));
    setAncestorNameId(3, 1, 15924);  // no such name
    EXPECT_EQ(ancestorNameId(3, 1), second);
}

TEST_F(AncestorRecords, NumbersAreMarkedUsedButZeroOnlyClearsTheField) {
    setAncestorNumber(10, 300);
    EXPECT_TRUE(isAncestorNumberUsed(300));
    // Clearing the field does not release the number: 300 stays marked although record 10 no
    // longer carries it.
    setAncestorNumber(10, 0);
    EXPECT_EQ(ancestorNumber(10), 0u);
    EXPECT_TRUE(isAncestorNumberUsed(300));
}

TEST_F(AncestorRecords, InitialiserMakesAFreeSlot) {
    // Values other than the cleared ones go in first, so the checks show what initAncestor itself
    // resets. The blood line returns to 0, not to the 63 of an invalid index.
    setAncestorSireLink(7, 1);
    setAncestorDamLink(7, 2);
    setAncestorBloodLine(7, 9);
    setAncestorFlag(7, 1);
    setAncestorNumber(7, 44);
    initAncestor(7);
    EXPECT_TRUE(isUnnamedAncestor(7));
    EXPECT_EQ(ancestorNameId(7, 1), 0xFFFFu);
    EXPECT_EQ(ancestorSireLink(7), U);
    EXPECT_EQ(ancestorDamLink(7), U);
    EXPECT_EQ(ancestorBloodLine(7), 0u);
    EXPECT_EQ(ancestor_fields::Flag::get(ancestorRecord(7)), 0u);
    EXPECT_EQ(ancestorNumber(7), 0u);
}

using Pedigrees = BreedingTest;

TEST_F(Pedigrees, UnknownParentsFillEveryAncestorWithUnknown) {
    PedigreeTable table{};
    // Four generations hold 2 + 4 + 8 + 16 = 30 entries, and the result counts them even when none
    // is known.
    EXPECT_EQ(buildPedigreeTable(U, U, table), 30u);
    for (std::uint32_t i = 0; i < 30; ++i) EXPECT_EQ(table[i], U) << i;
}

TEST_F(Pedigrees, EachEntrysParentsFollowAtTwiceItsIndex) {
    // Sire 1 (by 3 out of 4), dam 2 (by 5 out of 6); 3 is by 7, and 6 out of 8.
    makeAncestor(1, 3, 4);
    makeAncestor(2, 5, 6);
    makeAncestor(3, 7, U);
    makeAncestor(6, U, 8);
    PedigreeTable table{};
    buildPedigreeTable(1, 2, table);
    // Dam 2 is entry 1, so her parents 5 and 6 are entries 4 and 5. The parents of entry 5 come at
    // 12 and 13: unknown, and 8.
    const std::array<std::uint16_t, 14> expected = {1, 2, 3, 4, 5, 6, 7, U, U, U, U, U, U, 8};
    for (std::uint32_t i = 0; i < expected.size(); ++i) EXPECT_EQ(table[i], expected[i]) << i;
    // Entries 7 (unknown) and the unnamed 4, 5, 7 and 8 give unknown parents further up.
    for (std::uint32_t i = 14; i < 30; ++i) EXPECT_EQ(table[i], U) << i;
}

TEST_F(Pedigrees, ASireWithoutAKnownSireLeavesThatBranchUnknown) {
    makeAncestor(1, U, 4);
    makeAncestor(4, 9, 10);
    PedigreeTable table{};
    buildPedigreeTable(1, 2, table);
    EXPECT_EQ(table[2], U);
    EXPECT_EQ(table[6], U);
    EXPECT_EQ(table[7], U);
    EXPECT_EQ(table[3], 4);
    EXPECT_EQ(table[8], 9);
    EXPECT_EQ(table[9], 10);
}

TEST_F(Pedigrees, OneGenerationWritesOnlyTheParents) {
    makeAncestor(1, 3, 4);
    // The filler shows what was written: a second generation would have put 3, the sire of 1, into
    // entry 2.
    std::array<std::uint16_t, 4> table = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
    EXPECT_EQ(buildPedigreeTable(1, 2, table.data(), 1), 2u);
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[1], 2);
    EXPECT_EQ(table[2], 0xAAAA);
}

TEST_F(Pedigrees, LinksThatLoopThroughDamagedRecordsEndAtTheTablesDepth) {
    // 1 is its own sire and dam; 2 and 3 are each other's parents.
    makeAncestor(1, 1, 1);
    makeAncestor(2, 3, 3);
    makeAncestor(3, 2, 2);
    PedigreeTable table{};
    // The number of generations bounds the walk, so a loop cannot keep it going. Down the dam
    // line, entries 1, 5, 13 and 29 read 2, 3, 2, 3.
    EXPECT_EQ(buildPedigreeTable(1, 2, table), 30u);
    EXPECT_EQ(table[29], 3);  // the dam's side alternates 2, 3, 2, 3 up to generation 4
    EXPECT_EQ(table[14], 1);

    // A depth the caller cannot mean is held to the deepest table there is.
    std::vector<std::uint16_t> deep(pedigreeEntryCount(kMaxPedigreeGenerations) + 1, 0xAAAA);
    // The vector has one slot more than the deepest table, and its filler must survive a request
    // for 1000 generations.
    EXPECT_EQ(buildPedigreeTable(1, 2, deep.data(), 1000), pedigreeEntryCount(kMaxPedigreeGenerations));
    EXPECT_EQ(deep.back(), 0xAAAA);
    EXPECT_EQ(deep[deep.size() - 2], 3);
}

TEST_F(Pedigrees, ASireThatIsAlsoTheDamsSireIsInbredAtSeventyFivePercentHundredths) {
    makeAncestor(2, 1, U);  // the dam is by the sire
    PedigreeTable table{};
    buildPedigreeTable(1, 2, table);
    EXPECT_EQ(table[4], 1);
    // Parity 0 looks at the even entries, where sires stand, and parity 1 at the odd ones.
    // Ancestor 1 is in entry 0 (5000) and entry 4 (2500), which makes 7500 hundredths of a
    // percent.
    EXPECT_EQ(inbreedingPercent(table, 1, 0), 7500u);
    EXPECT_EQ(inbreedingPercent(table, 1, 1), 0u);  // no female position holds him
}

struct InbreedingCase {
    const char* what;
    std::vector<std::uint32_t> positions;
    std::uint32_t parity;
    std::uint32_t expected;
};

class InbreedingShares : public ::testing::TestWithParam<InbreedingCase> {};

// GoogleTest wants parameter names to be distinct and made of letters, digits and underscores, so
// two cases whose texts differ only in punctuation would clash.
std::string caseName(const ::testing::TestParamInfo<InbreedingCase>& param) {
    std::string name = param.param.what;
    for (char& ch : name) {
        // std::isalnum is undefined for a negative char, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

TEST_P(InbreedingShares, SumsTheGenerationsOfAnAncestorSeenTwiceOrMore) {
    const InbreedingCase& c = GetParam();
    PedigreeTable table;
    table.fill(U);
    for (std::uint32_t p : c.positions) table[p] = 77;
    EXPECT_EQ(inbreedingPercent(table, 77, c.parity), c.expected);
}

// An appearance counts 5000, 2500, 1250 or 625 for generations 1 to 4, but an ancestor seen once
// gives 0. Generation 2 starts at entry 2, generation 3 at 6 and generation 4 at 14, so entries 6
// and 14 give 1250 + 625 = 1875.
INSTANTIATE_TEST_SUITE_P(
    HandMadeTables, InbreedingShares,
    ::testing::Values(InbreedingCase{"once in generation 1", {0}, 0, 0},
                      InbreedingCase{"once in generation 4", {28}, 0, 0},
                      InbreedingCase{"grandsire on both sides", {2, 4}, 0, 5000},
                      InbreedingCase{"generations 3 and 4", {6, 14}, 0, 1875},
                      InbreedingCase{"dam and dam's dam", {1, 5}, 1, 7500},
                      InbreedingCase{"three times", {2, 8, 28}, 0, 2500 + 1250 + 625},
                      InbreedingCase{"male positions asked for a female", {2, 4}, 1, 0}),
    caseName);

}  // namespace
}  // namespace qv::test
