// The breeding master files the kit writes load through the game's loaders and save back byte
// for byte; files of another size are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/tools/MasterFilesFixture.h"
#include "tools/kit/BreedingFiles.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace {

using namespace qv;

using BreedingFiles = qvtest::MasterFilesTest<SireTable, MareTable, PonyTable, AncestorTable, BloodLineTable>;

// An empty list still gives a file of full size. The first four sizes are whole numbers of records
// at the widths passed in the next test: 361 x 28 = 10,108, 2,467 x 12 = 29,604, 2,301 x 10 =
// 23,010 and 25,601 x 10 = 256,010.
TEST_F(BreedingFiles, ImagesHaveTheExactSizes) {
    EXPECT_EQ(kit::sireFileImage({}).size(), 10'108u);
    EXPECT_EQ(kit::mareFileImage({}).size(), 29'604u);
    EXPECT_EQ(kit::ponyFileImage({}).size(), 23'010u);
    EXPECT_EQ(kit::ancestorFileImage({}).size(), 256'010u);
    EXPECT_EQ(kit::bloodLineFileImage({}).size(), 1'792u);
}

// Undescribed records hold exactly what the game's initialisers write.
TEST_F(BreedingFiles, EmptyRecordsMatchTheInitialisers) {
    // The initialisers write into the game's tables, which tableImage reads back below, so these
    // loops have to come before the comparisons.
    for (std::uint32_t id = 0; id < kSireCount; ++id) resetSireRecord(id);
    for (std::uint32_t id = 0; id < kMareCount; ++id) initMareRecord(id);
    for (std::uint32_t id = 0; id < kPonyCount; ++id) initPonyRecord(id);
    for (std::uint32_t i = 0; i < kAncestorCount; ++i) initAncestor(i);
    using qvtest::matchesInitialisedBlock;
    // The last argument is the table's record width in bytes; it has to follow any change of the
    // record layout. Blood lines are not compared here.
    EXPECT_TRUE(matchesInitialisedBlock(kit::sireFileImage({}), tableImage<SireTable>(), 28));
    EXPECT_TRUE(matchesInitialisedBlock(kit::mareFileImage({}), tableImage<MareTable>(), 12));
    EXPECT_TRUE(matchesInitialisedBlock(kit::ponyFileImage({}), tableImage<PonyTable>(), 10));
    EXPECT_TRUE(matchesInitialisedBlock(kit::ancestorFileImage({}), tableImage<AncestorTable>(), 10));
}

TEST_F(BreedingFiles, DescribedRecordsLoadThroughTheGameAndWriteBackWhole) {
    kit::SireFixture sire;
    sire.id = 7;
    sire.baseHorse = 1200;
    sire.ancestor = 900;
    sire.farm = 39;
    sire.feeUnits = 127;
    sire.originCountry = 7;
    sire.bookFull = true;
    sire.mainWins[0] = 55;
    sire.starts = 20;
    sire.wins = 9;
    kit::MareFixture mare;
    mare.id = 2465;
    mare.baseHorse = 1300;
    mare.matingSire = 7;
    mare.value = 127;
    mare.pregnancy = 3;
    mare.country = 2;
    kit::PonyFixture pony;
    pony.id = 2299;
    pony.baseHorse = 1400;
    pony.dam = 2465;
    pony.sire = 7;
    pony.owner = 38;
    pony.value = 63;
    pony.sex = 1;
    kit::AncestorFixture ancestor;
    ancestor.index = 25599;
    ancestor.name[0] = 15000;
    ancestor.sire = 900;
    ancestor.dam = 901;
    ancestor.bloodLine = 62;
    kit::BloodLineFixture line;
    line.line = 3;
    line.codedName = std::string(16, '\x01');  // a full name without terminator
    line.root = 3;
    line.surfaceBias = 2;
    line.earlySpeedFlag = true;
    line.nicks = {40};

    const auto sires = kit::sireFileImage({sire});
    const auto mares = kit::mareFileImage({mare});
    const auto ponies = kit::ponyFileImage({pony});
    const auto ancestors = kit::ancestorFileImage({ancestor});
    const auto lines = kit::bloodLineFileImage({line});
    write("SIRE.QVL", sires);
    write("MARE.QVL", mares);
    write("PONY.QVL", ponies);
    write("ANCESTOR.QVL", ancestors);
    write("BLDATA.QVL", lines);
    // Asserted rather than expected, since the checks below would otherwise read tables that were
    // not filled from these files.
    ASSERT_TRUE(loadSireFile());
    ASSERT_TRUE(loadMareFile());
    ASSERT_TRUE(loadPonyFile());
    ASSERT_TRUE(loadAncestorFile());
    ASSERT_TRUE(loadBloodLineFile());

    // The fixtures hold units and the accessors give money: 127 fee units x 50 = 6350 here, 127 x
    // 500 = 63500 for the mare and 63 x 500 = 31500 for the pony.
    EXPECT_EQ(sireFee(7), 6350u);
    EXPECT_TRUE(isPlayerFarmSire(7));
    EXPECT_TRUE(isSireBookFull(7));
    EXPECT_EQ(sireOriginCountry(7), 7u);
    EXPECT_EQ(sireMainWin(7, 0), 55u);
    EXPECT_EQ(sireWins(7), 9u);
    EXPECT_EQ(marePrice(2465), 63500u);
    EXPECT_EQ(mareMatingSire(2465), 7u);
    EXPECT_EQ(marePregnancy(2465), 3u);
    EXPECT_EQ(ponyDam(2299), 2465u);
    EXPECT_EQ(ponyPrice(2299), 31500u);
    EXPECT_EQ(ponySex(2299), 1u);
    EXPECT_EQ(ancestorSireLink(25599), 900u);
    EXPECT_EQ(ancestorBloodLine(25599), 62u);
    EXPECT_EQ(ancestorNameId(25599, 0), 15000u);
    EXPECT_EQ(bloodLineSurfaceBias(3), 2u);
    EXPECT_EQ(bloodLineEarlySpeedFlag(3), 1u);
    EXPECT_TRUE(hasBloodLineNick(40, 3));
    EXPECT_EQ(sireFarm(0), 50u);  // undescribed records are empty
    EXPECT_TRUE(isMareSlotEmpty(0));

    // Comparing whole tables also covers the fields no accessor above reads, such as the mare's
    // country or the pony's owner, and the undescribed records.
    EXPECT_EQ(tableImage<SireTable>(), sires);
    EXPECT_EQ(tableImage<MareTable>(), mares);
    EXPECT_EQ(tableImage<PonyTable>(), ponies);
    EXPECT_EQ(tableImage<AncestorTable>(), ancestors);
    EXPECT_EQ(tableImage<BloodLineTable>(), lines);
}

TEST_F(BreedingFiles, ValuesTheGameWouldRefuseStayEmpty) {
    kit::SireFixture sire;
    sire.id = 1;
    sire.feeUnits = 128;
    sire.farm = 51;
    kit::MareFixture mare;
    mare.id = 1;
    mare.matingSire = 361;
    kit::AncestorFixture ancestor;
    ancestor.index = 1;
    ancestor.bloodLine = 63;
    write("SIRE.QVL", kit::sireFileImage({sire}));
    write("MARE.QVL", kit::mareFileImage({mare}));
    write("ANCESTOR.QVL", kit::ancestorFileImage({ancestor}));
    ASSERT_TRUE(loadSireFile());
    ASSERT_TRUE(loadMareFile());
    ASSERT_TRUE(loadAncestorFile());
    EXPECT_EQ(sireFeeUnits(1), 0u);
    EXPECT_EQ(sireFarm(1), 50u);
    EXPECT_EQ(mareMatingSire(1), 360u);
    EXPECT_EQ(ancestorBloodLine(1), 0u);
}

// A broodmare record whose field breaks the range the layout gives it, or two broodmares on one
// base record (as every one of a zero-filled file is), is refused whole and the block kept.
TEST_F(BreedingFiles, MareRecordsOutsideTheirRangesAreRefusedAndTheBlockKept) {
    // The two broodmares have different base records, 1300 and 1301, so the unchanged image passes
    // the check for duplicates; a case below breaks it by giving mare 2465 the 1300 of mare 4.
    std::vector<kit::MareFixture> mares(2);
    mares[0].id = 4;
    mares[0].baseHorse = 1300;
    mares[0].ancestor = 77;
    mares[1].id = 2465;
    mares[1].baseHorse = 1301;
    mares[1].ancestor = 78;
    const std::vector<std::uint8_t> sound = kit::mareFileImage(mares);
    using MareImage = std::vector<std::uint8_t>;
    namespace f = mare_fields;
    // Each case changes the raw bytes through the field setters, past the kit's own handling of
    // bad values. A record is 12 bytes, so m.data() + 12 * 4 is mare 4. Base index 8967 goes into
    // record 9 and build 3 into record 0, neither of them described, so the loader has to check
    // those records too.
    static const struct {
        const char* what;
        void (*change)(MareImage& file);
        bool loads;
    } kMareFileCases[] = {
        {"the broodmares as the kit writes them", [](MareImage&) {}, true},
        {"base index 8967", [](MareImage& m) { f::BaseHorse::set(m.data() + 12 * 9, 8967); }, false},
        {"ancestor 25601", [](MareImage& m) { f::Ancestor::set(m.data() + 12 * 4, 25601); }, false},
        {"mating sire 361", [](MareImage& m) { f::MatingSire::set(m.data() + 12 * 4, 361); }, false},
        {"farm 51", [](MareImage& m) { f::Farm::set(m.data() + 12 * 2465, 51); }, false},
        {"build 3", [](MareImage& m) { f::Build::set(m.data(), 3); }, false},
        {"two broodmares on one base record", [](MareImage& m) { f::BaseHorse::set(m.data() + 12 * 2465, 1300); },
         false},
        {"zero-filled: every broodmare on base record 0", [](MareImage& m) { std::fill(m.begin(), m.end(), 0); },
         false},
    };
    for (const auto& c : kMareFileCases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one case's damage does not reach the next.
        std::vector<std::uint8_t> image = sound;
        c.change(image);
        DataFile file;
        ASSERT_TRUE(file.openMemory(image));
        // Fills the block with a known pattern before each load. A loader that copied some records
        // before it met the bad one would leave bytes other than 0x5A and fail the comparison
        // below.
        std::memset(MareMem.data(), 0x5A, MareMem.size());
        EXPECT_EQ(loadMareFileFrom(file), c.loads);
        const std::vector<std::uint8_t> expected = c.loads ? image : std::vector<std::uint8_t>(MareMem.size(), 0x5A);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), MareMem.data())) << "the block is the file or kept";
    }
}

// Sizes are tried one byte short for the sires and one byte long for the blood lines; both have to
// give Refused.
TEST_F(BreedingFiles, AFileOfAnotherSizeIsRefusedAndAMissingOneLeavesTheBlock) {
    write("SIRE.QVL", kit::sireFileImage({}));
    ASSERT_TRUE(loadSireFile());
    // Taken after the good load, so the comparison further down shows that the refused short file
    // changed nothing in the sire table.
    const auto before = tableImage<SireTable>();
    auto shortImage = kit::sireFileImage({});
    shortImage.pop_back();
    write("SIRE.QVL", shortImage);
    EXPECT_EQ(readMasterFile<SireTable>("SIRE.QVL"), MasterFileResult::Refused);
    auto longImage = kit::bloodLineFileImage({});
    longImage.push_back(0);
    write("BLDATA.QVL", longImage);
    EXPECT_EQ(readMasterFile<BloodLineTable>("BLDATA.QVL"), MasterFileResult::Refused);
    EXPECT_EQ(tableImage<SireTable>(), before);
    EXPECT_FALSE(loadPonyFile());  // none was written
    EXPECT_FALSE(loadMareFile("NO_SUCH.QVL"));
}

}  // namespace
