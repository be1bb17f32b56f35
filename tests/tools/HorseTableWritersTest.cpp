// The horse master files the kit writes load through the game's loaders and save back byte for
// byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ExitCodes.h"
#include "tests/tools/MasterFilesFixture.h"
#include "tools/kit/HorseTableWriters.h"
#include "world/HorseRecords.h"

namespace {

using namespace qv;

using HorseTableFiles =
    qvtest::MasterFilesTest<HorseTable, BaseHorseTable, AbroadHorseTable, OceaniaHorseTable, PublicHorseTable>;

// Each size is a whole number of records, the spare one at the end included: 2401 of 30 bytes,
// 8967 of 10, 1301 of 24, 5 of 16 and 137 of 22.
TEST_F(HorseTableFiles, ImagesHaveTheExactSizes) {
    EXPECT_EQ(kit::horseFileImage({}).size(), 72'030u);
    EXPECT_EQ(kit::baseHorseFileImage({}).size(), 89'670u);
    EXPECT_EQ(kit::abroadHorseFileImage({}).size(), 31'224u);
    EXPECT_EQ(kit::oceaniaHorseFileImage({}).size(), 80u);
    EXPECT_EQ(kit::publicHorseFileImage({}).size(), 3'014u);
}

// Undescribed records hold exactly what the game's initialisers write.
TEST_F(HorseTableFiles, EmptyRecordsMatchTheInitialisers) {
    // One run of horse ids spans the horse, abroad, Oceania and public tables, so this single loop
    // has to fill all four. The base horses have an index of their own and need the second loop.
    for (std::uint32_t id = 0; id < kHorseIdCount; ++id) initHorseRecord(id);
    for (std::uint32_t i = 0; i < kBaseHorseCount; ++i) initBaseHorse(i);
    using qvtest::matchesInitialisedBlock;
    // The last argument is the table's record size. The helper cuts that many bytes off both
    // sides, which leaves the spare record out of the comparison.
    EXPECT_TRUE(matchesInitialisedBlock(kit::horseFileImage({}), tableImage<HorseTable>(), 30));
    EXPECT_TRUE(matchesInitialisedBlock(kit::baseHorseFileImage({}), tableImage<BaseHorseTable>(), 10));
    EXPECT_TRUE(matchesInitialisedBlock(kit::abroadHorseFileImage({}), tableImage<AbroadHorseTable>(), 24));
    EXPECT_TRUE(matchesInitialisedBlock(kit::oceaniaHorseFileImage({}), tableImage<OceaniaHorseTable>(), 16));
    EXPECT_TRUE(matchesInitialisedBlock(kit::publicHorseFileImage({}), tableImage<PublicHorseTable>(), 22));
}

// Describes one record in each table, many fields at the edge of their range, and follows it
// through the writer, the file, the game's loader and the game's accessors. The whole tables are
// compared as well, so a byte written to a wrong place shows even where no accessor looks.
TEST_F(HorseTableFiles, DescribedRecordsLoadThroughTheGameAndWriteBackWhole) {
    kit::HorseFixture horse;
    horse.id = 12;
    // Links horse 12 to the base record described below, which is how the ability, age, blood line
    // and leg marking asked of horse 12 are found.
    horse.baseHorse = 300;
    horse.owner = 38;
    horse.trainer = 41;
    horse.condition = 31;
    // Code 115 reads back as a weight of 600; the range test further down has 116 refused.
    horse.bodyWeightCode = 115;
    horse.growthAdjustment = -60;
    // Reads back as kPastureRestKey, a value with a meaning of its own and not a race number. Its
    // neighbour 0xFFFD is refused by the loader.
    horse.nextRace = 0xFFFE;
    horse.sex = 1;
    horse.horseClass = 7;  // out of range: the default stays
    kit::BaseHorseFixture base;
    base.index = 300;
    base.ability = 88;
    base.speed = 0;
    base.stamina = 100;
    base.age = 5;
    base.bloodLine = 62;
    base.legMarkings[3] = true;
    kit::AbroadHorseFixture abroad;
    // Indexes in the other tables count from 0, while the accessors take one running horse id. The
    // abroad table starts at id 2400, so this horse is 2400 + 1299 = 3699.
    abroad.index = 1299;
    abroad.baseHorse = 301;
    abroad.bestGrade = 3;
    abroad.fatigue = 31;
    abroad.atStud = true;
    abroad.growthAdjustment = 100;
    kit::OceaniaHorseFixture oceania;
    oceania.index = 3;
    oceania.region = 7;
    oceania.wins[0] = 12;
    kit::PublicHorseFixture local;
    local.index = 135;
    local.region = 21;
    local.bodyWeightCode = 115;
    local.sex = 1;
    local.wins[4] = 99;

    const auto horses = kit::horseFileImage({horse});
    const auto bases = kit::baseHorseFileImage({base});
    const auto abroads = kit::abroadHorseFileImage({abroad});
    const auto oceanias = kit::oceaniaHorseFileImage({oceania});
    const auto locals = kit::publicHorseFileImage({local});
    write("HORSE.QVL", horses);
    write("BHORSE.QVL", bases);
    write("AHORSE.QVL", abroads);
    write("OHORSE.QVL", oceanias);
    write("PHORSE.QVL", locals);

    // These are assertions because the checks below read the loaded tables and would say nothing
    // useful after a refused file.
    ASSERT_TRUE(loadHorseFile());
    ASSERT_TRUE(loadBaseHorseFile());
    ASSERT_TRUE(loadAbroadHorseFile());
    ASSERT_TRUE(loadOceaniaHorseFile());
    ASSERT_TRUE(loadPublicHorseFile());
    // Here the spare record counts too, since the loader takes in the whole file.
    EXPECT_EQ(tableImage<HorseTable>(), horses);
    EXPECT_EQ(tableImage<BaseHorseTable>(), bases);
    EXPECT_EQ(tableImage<AbroadHorseTable>(), abroads);
    EXPECT_EQ(tableImage<OceaniaHorseTable>(), oceanias);
    EXPECT_EQ(tableImage<PublicHorseTable>(), locals);

    EXPECT_EQ(horseOwner(12), 38u);
    EXPECT_EQ(horseTrainer(12), 41u);
    EXPECT_EQ(horseCondition(12), 31u);
    EXPECT_EQ(horseBodyWeight(12), 600u);
    EXPECT_EQ(horseGrowthAdjustment(12), -60);
    EXPECT_EQ(horseNextRace(12), kPastureRestKey);
    EXPECT_EQ(horseSex(12), 1u);
    // The writer dropped the 7 given above. Had it been written, the loader would have refused the
    // whole file.
    EXPECT_EQ(horseClass(12), 0u);
    // Set only in base record 300, so the right answer shows that the accessor went from horse 12
    // through its base index.
    EXPECT_EQ(horseAbility(12), 88u);
    EXPECT_EQ(horseAge(12), 5u);
    EXPECT_EQ(horseBloodLine(12), 62u);
    EXPECT_EQ(horseLegMarking(12, 3), 1u);
    EXPECT_EQ(horseDistanceAptitude(12), 4u);  // all stamina, no speed: a stayer
    EXPECT_EQ(horseBestGrade(3699), 3u);
    EXPECT_EQ(horseFatigue(3699), 31u);
    EXPECT_EQ(isHorseAtStud(3699), 1u);
    EXPECT_EQ(horseGrowthAdjustment(3699), 100);
    // The Oceania ids start at 3700, behind the 1300 abroad horses, so index 3 is 3703.
    EXPECT_EQ(horseRegion(3703), 7u);
    // The slot accessors take the index in their own table, not the running horse id.
    EXPECT_EQ(oceaniaHorseSlot(3, 0), 12u);
    // The public horses start at 3704, after the four of Oceania, so index 135 is 3839.
    EXPECT_EQ(horseRegion(3839), 21u);
    EXPECT_EQ(horseBodyWeight(3839), 600u);
    EXPECT_EQ(horseSex(3839), 1u);
    EXPECT_EQ(publicHorseSlot(135, 4), 99u);
}

TEST_F(HorseTableFiles, AFileOfTheWrongSizeIsRefusedAndTheBlockKept) {
    auto image = kit::horseFileImage({});
    write("HORSE.QVL", image);
    ASSERT_TRUE(loadHorseFile());
    // Changes the block after loading, so that it no longer mirrors the file. A refused read that
    // still copied bytes in would undo this and be noticed.
    setHorseOwner(5, 7);
    const auto before = tableImage<HorseTable>();
    image.pop_back();
    write("SHORT.QVL", image);
    // The image is one byte short at this point, so two more bytes make it one too long: 72029
    // becomes 72031.
    image.push_back(0);
    image.push_back(0);
    write("LONG.QVL", image);
    EXPECT_EQ(readMasterFile<HorseTable>("SHORT.QVL"), MasterFileResult::Refused);
    EXPECT_EQ(readMasterFile<HorseTable>("LONG.QVL"), MasterFileResult::Refused);
    EXPECT_EQ(readMasterFile<HorseTable>("MISSING.QVL"), MasterFileResult::Missing);
    EXPECT_EQ(tableImage<HorseTable>(), before);
    // A missing file makes the loader return false and the game goes on; a file of the wrong size
    // ends the game, as the last test shows.
    EXPECT_FALSE(loadHorseFile("MISSING.QVL"));
    EXPECT_EQ(tableImage<HorseTable>(), before);
}

// A base horse or horse record whose field breaks the range the layout gives it, two horses in
// training on one base record, or a file with no base record in use (as a zero-filled one) is
// refused whole and the block kept; a horse at stud may share his base record.
TEST_F(HorseTableFiles, RecordsOutsideTheirRangesAreRefusedAndTheBlockKept) {
    // Record 300 is the base record in use, shared on purpose by horse 12 in training and horse 13
    // at stud. That makes the unchanged images valid, and each case below then spoils them in one
    // way.
    kit::BaseHorseFixture base;
    base.index = 300;
    base.ability = 88;
    kit::HorseFixture racing;
    racing.id = 12;
    racing.baseHorse = 300;
    kit::HorseFixture atStud = racing;
    atStud.id = 13;
    atStud.atStud = true;
    const std::vector<std::uint8_t> bases = kit::baseHorseFileImage({base});
    const std::vector<std::uint8_t> horses = kit::horseFileImage({racing, atStud});
    using HorseImage = std::vector<std::uint8_t>;
    using B = BaseHorseRecord;
    using H = HorseRecord;
    // A change finds its field by record size times index: 30 * 12 is horse 12 and 10 * 300 is
    // base horse 300. The first and last records are among those changed, so a check that stops
    // early is caught. Growth adjustment is a signed byte, so 0x9B is 155 - 256 = -101, one below
    // the lowest value allowed.
    static const struct {
        const char* what;
        bool horseFile;  // else the base horse file
        void (*change)(HorseImage& file);
        bool loads;
    } kHorseFileCases[] = {
        {"the base horses as the kit writes them", false, [](HorseImage&) {}, true},
        {"ability 101", false, [](HorseImage& f) { B::Ability::Field::set(f.data() + 10 * 5, 101); }, false},
        {"vitality cap code 51", false, [](HorseImage& f) { B::VitalityCapCode::Field::set(f.data() + 10 * 300, 51); },
         false},
        {"age 31", false, [](HorseImage& f) { B::Age::Field::set(f.data() + 10 * 300, 31); }, false},
        {"blood line 63", false, [](HorseImage& f) { B::BloodLine::Field::set(f.data() + 10 * 8965, 63); }, false},
        {"face marking 3", false, [](HorseImage& f) { B::FaceMarking::Field::set(f.data(), 3); }, false},
        {"no base record in use: zero-filled", false, [](HorseImage& f) { std::fill(f.begin(), f.end(), 0); }, false},
        {"the horses as the kit writes them", true, [](HorseImage&) {}, true},
        {"base index 8967", true, [](HorseImage& f) { H::BaseIndex::Field::set(f.data() + 30 * 7, 8967); }, false},
        {"dam 2467", true, [](HorseImage& f) { H::Dam::Field::set(f.data() + 30 * 12, 2467); }, false},
        {"body weight code 116", true, [](HorseImage& f) { H::BodyWeightCode::Field::set(f.data(), 116); }, false},
        {"class 7", true, [](HorseImage& f) { H::Class::Field::set(f.data() + 30 * 2399, 7); }, false},
        {"trainer 91", true, [](HorseImage& f) { H::Trainer::Field::set(f.data() + 30 * 12, 91); }, false},
        {"jockey 241", true, [](HorseImage& f) { H::Jockey::Field::set(f.data() + 30 * 12, 241); }, false},
        {"vitality 201", true, [](HorseImage& f) { H::Vitality::Field::set(f.data() + 30 * 12, 201); }, false},
        {"growth adjustment -101", true, [](HorseImage& f) { H::GrowthAdjustment::set(f.data() + 30 * 12, 0x9B); },
         false},
        {"next race 0xFFFD", true, [](HorseImage& f) { H::NextRace::Field::set(f.data() + 30 * 12, 0xFFFD); }, false},
        {"two horses in training on one base record", true,
         [](HorseImage& f) { H::AtStud::Field::set(f.data() + 30 * 13, 0); }, false},
        {"zero-filled: every horse on base record 0", true, [](HorseImage& f) { std::fill(f.begin(), f.end(), 0); },
         false},
    };
    for (const auto& c : kHorseFileCases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that no change carries over into the next.
        std::vector<std::uint8_t> image = c.horseFile ? horses : bases;
        c.change(image);
        DataFile file;
        ASSERT_TRUE(file.openMemory(image));
        MemoryBlock& block = c.horseFile ? HorseMem : BaseHorseMem;
        // The block is filled with a pattern before loading. After a refusal every byte must still
        // be 0x5A, which also catches a loader that copies first and checks afterwards.
        std::memset(block.data(), 0x5A, block.size());
        const bool loaded = c.horseFile ? loadHorseFileFrom(file) : loadBaseHorseFileFrom(file);
        EXPECT_EQ(loaded, c.loads);
        // An accepted file must be in the block byte for byte, a refused one must have left the
        // pattern whole.
        const std::vector<std::uint8_t> expected = c.loads ? image : std::vector<std::uint8_t>(block.size(), 0x5A);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.data())) << "the block is the file or kept";
    }
}

TEST_F(HorseTableFiles, AWrongSizedMasterFileEndsTheGameWithTheFileMessage) {
    auto image = kit::baseHorseFileImage({});
    // Takes away exactly one base horse record. The length is still a multiple of 10, so only a
    // check against the exact size can refuse it.
    image.resize(image.size() - 10);
    write("BHORSE.QVL", image);
    // The loader ends the process, so gtest runs it in a child process and looks at the exit code
    // there.
    EXPECT_EXIT(loadBaseHorseFile(), testing::ExitedWithCode(plat::kExitFailure), "");
}

}  // namespace
