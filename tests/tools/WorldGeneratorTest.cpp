// The generated world: its files load through the game's own loaders and write back whole, a
// new game built from them passes every check of the world, the seed fixes every byte, the
// checks catch broken worlds, the first new years keep the tables full, and the census reads.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "engine/PackFile.h"
#include "game/rules/RacingWorldRenewal.h"
#include "game/world/GameState.h"
#include "platform/Files.h"
#include "programme/world/ResultHistory.h"
#include "tests/support/BlocksAsFound.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/BreedingFiles.h"
#include "tools/kit/NameDictionary.h"
#include "tools/kit/WorldCensus.h"
#include "tools/kit/WorldChecks.h"
#include "tools/kit/WorldGenerator.h"
#include "tools/kit/WorldHistory.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/ExtraJockeys.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/HumanNames.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace {

namespace fs = std::filesystem;
using namespace qv;
using kit::WorldFiles;

// Tests the generated world from several sides: file sizes, a byte-for-byte trip through the
// game's loaders, the invariant checks, generation from the same seed, the following years, the
// census and the input tables. One constant world is read from the built program folder on first
// use, and the tests share it. Tests that look at records first load or install its files into the
// game's global tables, because the accessors and checks read those tables and not the files.
// Tests that damage data work on copies. The input table tests stand apart and use copied text
// tables in a temporary folder.
struct GeneratedWorld {
    kit::WorldInputs inputs;
    kit::RaceCatalogue races;
    WorldFiles files;
    std::string error;
    bool ok = false;
};

// Reads the world files of a program folder.
WorldFiles worldFilesIn(const fs::path& folder) {
    WorldFiles files;
    for (const std::string& name : kit::worldFileNames()) {
        std::ifstream in(folder / name, std::ios::binary);
        // A file that cannot be opened leaves an empty vector under its name, which world()
        // reports as a missing file.
        files[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The world of the repository's data as the build's kit wrote it into the program folder,
// with the race calendar it was made from. Each suite runs in a process of its own: reading
// the kit's files instead of generating the world in every one keeps the suites quick; the
// seed tests below generate it again and compare.
const GeneratedWorld& world() {
    // The lambda runs once, on the first call. A failure is kept too: ok stays false, and the
    // fixture's SetUp shows the error for each test.
    static const GeneratedWorld made = [] {
        GeneratedWorld w;
        if (!kit::readWorldInputs(std::string(QV_SOURCE_DIR) + "/data", w.inputs, w.error)) return w;
        // The catalogue is read from the process-wide program folder, so that is switched for the
        // one call. It is put back before the result is looked at, so a failed read restores it as
        // well.
        const std::string previous = plat::programFolder();
        plat::setProgramFolder(QV_PROGRAM_DIR);
        const bool haveRaces = kit::raceCatalogueOfProgramFolder(w.races);
        plat::setProgramFolder(previous);
        if (!haveRaces) {
            w.error = "the race files are not in the program folder " QV_PROGRAM_DIR ": the build runs the kit";
            return w;
        }
        w.files = worldFilesIn(QV_PROGRAM_DIR);
        // One missing file makes the whole world unusable, and its name goes into the error.
        for (const auto& [name, bytes] : w.files) {
            if (bytes.empty()) {
                w.error = name + " is not in the program folder " QV_PROGRAM_DIR ": the build runs the kit";
                return w;
            }
        }
        w.ok = true;
        return w;
    }();
    return made;
}

// The context holds pointers into w, so w must outlive it. world() returns a static object and
// meets that; a temporary would not.
kit::WorldCheckContext contextOf(const GeneratedWorld& w) { return {&w.inputs, &w.races}; }

// The world installed in the game's tables (as the checks read it).
void install(const WorldFiles& files) {
    std::string error;
    // A fatal assertion in a helper ends only the helper. A test that calls install() goes on
    // after a failure here, with the failure recorded.
    ASSERT_TRUE(kit::installWorldFiles(files, contextOf(world()), error)) << error;
}

// Loads one master file into its table and compares the table's written image with the file's
// bytes. It proves both directions at once: a field read or written wrongly shows up as a
// difference.
template <class Table>
void expectLoadsWhole(const WorldFiles& files, const char* name) {
    if (!Table::block().isAllocated()) {
        ASSERT_TRUE(Table::allocate());
    }
    // Bytes left from an earlier load could hide a part the loader does not fill. The pattern
    // overwrites them first, so such a part differs from the file.
    std::memset(Table::block().data(), 0xA5, Table::blockSize);
    ASSERT_EQ(readMasterFile<Table>(name), MasterFileResult::Loaded) << name;
    EXPECT_EQ(tableImage<Table>(), files.at(name)) << name << " does not write back byte for byte";
}

// Loads every master file from a program folder through the game's loaders.
void loadThroughTheGame(const WorldFiles& files) {
    // The loaders take a file name alone and read from the program folder, so both callers create
    // a ScratchProgramFolder with the same files first.
    expectLoadsWhole<BaseHorseTable>(files, "BHORSE.QVL");
    expectLoadsWhole<HorseTable>(files, "HORSE.QVL");
    expectLoadsWhole<AbroadHorseTable>(files, "AHORSE.QVL");
    expectLoadsWhole<OceaniaHorseTable>(files, "OHORSE.QVL");
    expectLoadsWhole<PublicHorseTable>(files, "PHORSE.QVL");
    expectLoadsWhole<SireTable>(files, "SIRE.QVL");
    expectLoadsWhole<MareTable>(files, "MARE.QVL");
    expectLoadsWhole<PonyTable>(files, "PONY.QVL");
    expectLoadsWhole<AncestorTable>(files, "ANCESTOR.QVL");
    expectLoadsWhole<BloodLineTable>(files, "BLDATA.QVL");
    expectLoadsWhole<JockeyTable>(files, "JCDATA.QVL");
    expectLoadsWhole<ExtraJockeyTable>(files, "EJCDATA.QVL");
    expectLoadsWhole<OwnerTable>(files, "OWDATA.QVL");
    expectLoadsWhole<TrainerTable>(files, "TRDATA.QVL");
    expectLoadsWhole<BreederTable>(files, "BRDATA.QVL");
    if (!FriendMem.isAllocated()) FriendMem.allocate(kFriendMemSize);
    if (!SecretaryMem.isAllocated()) SecretaryMem.allocate(kSecretaryMemSize);
    // The game reads the friends and the secretaries knowing the words of HUNAME.QVL, which name
    // them.
    kit::HumanNameTable names;
    std::string error;
    ASSERT_TRUE(kit::readHumanNameTable(QV_SOURCE_DIR "/data", names, error)) << error;
    // The word count is global state. It is saved here and put back after the two loads; those use
    // EXPECT rather than ASSERT so that a failed load still reaches the restoring line.
    const std::uint32_t wordsBefore = humanNameCount();
    setHumanNameCount(static_cast<std::uint32_t>(names.words.size()));
    EXPECT_TRUE(loadFriendFile());
    EXPECT_TRUE(loadSecretaryFile());
    setHumanNameCount(wordsBefore);
    EXPECT_EQ(std::vector<std::uint8_t>(FriendMem.data(), FriendMem.data() + kFriendMemSize), files.at("FRDATA.QVL"));
    EXPECT_EQ(std::vector<std::uint8_t>(SecretaryMem.data(), SecretaryMem.data() + kSecretaryMemSize), files.at("SCDATA.QVL"));
    ASSERT_EQ(loadResultHistory(), TableLoad::Loaded);
    // Compares the whole block, including records that hold no race.
    EXPECT_EQ(std::vector<std::uint8_t>(ResultMem.data(), ResultMem.data() + kResultMemSize), files.at("Result.QVL"));
}

class WorldGeneratorTest : public testing::Test {
protected:
    // gtest makes a new fixture object for each test, so this member is constructed before SetUp
    // and destroyed after the test body and TearDown.
    qvtest::BlocksAsFound blocksAsFound_;
    // A fatal failure in SetUp keeps the test body from running, so the tests can use
    // world().files without asking whether it was read.
    void SetUp() override { ASSERT_TRUE(world().ok) << world().error; }
};
// The two tests that generate the whole world again take half a minute each under the
// sanitizers: suites of their own, so that ctest runs them beside the rest.
using WorldGeneratedAgain = WorldGeneratorTest;
using WorldKitProgram = WorldGeneratorTest;

TEST_F(WorldGeneratorTest, WritesEveryFileAtItsExactSize) {
    // The sizes follow from fixed record lengths, which the damage cases further down also step
    // by. MARE.QVL is 2467 records of 12 bytes, 29604 in all, and Result.QVL is 5 * 3408 records
    // of 146 bytes, 2487840 in all. A changed record length has to be followed in both places.
    const std::map<std::string, std::size_t> sizes = {
        {"BHORSE.QVL", 89670},    {"HORSE.QVL", 72030}, {"AHORSE.QVL", 31224}, {"OHORSE.QVL", 80},
        {"PHORSE.QVL", 3014},     {"SIRE.QVL", 10108},  {"MARE.QVL", 29604},   {"PONY.QVL", 23010},
        {"ANCESTOR.QVL", 256010}, {"BLDATA.QVL", 1792}, {"JCDATA.QVL", 3744},  {"EJCDATA.QVL", 2750},
        {"NJDATA.QVL", 2200},     {"TRDATA.QVL", 2184}, {"OWDATA.QVL", 1530},  {"BRDATA.QVL", 816},
        {"FRDATA.QVL", 24},       {"SCDATA.QVL", 12},   {"VSDATA.QVL", 931},   {"Result.QVL", 2487840}};
    // Equal counts, together with each listed name being found below, rule out an extra file as
    // well as a missing one.
    EXPECT_EQ(world().files.size(), sizes.size());
    for (const auto& [name, size] : sizes) {
        ASSERT_EQ(world().files.count(name), 1u) << name;
        EXPECT_EQ(world().files.at(name).size(), size) << name;
    }
    EXPECT_EQ(kit::worldFileNames().size(), sizes.size());
}

TEST_F(WorldGeneratorTest, EveryFileLoadsThroughTheGamesLoadersAndWritesBackWhole) {
    kit::ScratchProgramFolder folder(world().files);
    ASSERT_TRUE(folder.ok());
    loadThroughTheGame(world().files);

    // The rookies are read one record at a time at each year end.
    DataFile rookies;
    ASSERT_TRUE(rookies.openFileForRead("NJDATA.QVL"));
    std::uint8_t record[new_jockey_fields::kRecordBytes];
    for (std::uint32_t r = 0; r < new_jockey_fields::kRecordCount; ++r) {
        // The first argument is a byte offset: records are 10 bytes long, so rookie 3 starts at
        // 30, and 220 rookies make up the 2200 bytes of the file.
        ASSERT_EQ(rookies.readDataFileAt(r * 10, record, sizeof record), sizeof record);
        // Record r must come from row r of the input table, so the order is tested along with the
        // name.
        EXPECT_EQ(new_jockey_fields::FamilyName::get(record), world().inputs.rookies[r].family);
        // Face 82 belongs to the jockey of horse 288, as a later test confirms, so no rookie may
        // wear it.
        EXPECT_NE(new_jockey_fields::Face::get(record), 82u) << "rookie " << r;
    }
    rookies.closeDataFile();

    // The versus tables: 85 and 66 distinct characters, 16 permutations keeping position 9.
    PackFile pack;
    ASSERT_TRUE(pack.openPackFile("VSDATA.QVL"));
    ASSERT_EQ(pack.packEntryCount(), 3);
    std::uint8_t names[170];
    std::uint8_t text[132];
    std::uint8_t permutations[432];
    // Each entry must fill its buffer exactly: 85 and 66 characters of two bytes give 170 and 132,
    // and 16 permutations of 27 give 432.
    ASSERT_EQ(pack.readPackEntry(0, names, sizeof names), 170u);
    ASSERT_EQ(pack.readPackEntry(1, text, sizeof text), 132u);
    ASSERT_EQ(pack.readPackEntry(2, permutations, sizeof permutations), 432u);
    // std::pair stores the arrays as pointers, so two tables of different lengths share one loop;
    // count carries the length that is lost.
    for (const auto& [table, count] : {std::pair{names, 85}, std::pair{text, 66}}) {
        std::set<std::uint16_t> distinct;
        // Two bytes make one character, high byte first. The set drops repeats, so its size equals
        // count only when the characters all differ.
        for (int i = 0; i < count; ++i) distinct.insert(static_cast<std::uint16_t>(table[2 * i] << 8 | table[2 * i + 1]));
        EXPECT_EQ(static_cast<int>(distinct.size()), count);
    }
    for (int k = 0; k < 16; ++k) {
        // The bytes are unsigned, so 27 different values with a largest of 26 can only be 0 to 26,
        // each once.
        std::set<int> seen(permutations + 27 * k, permutations + 27 * k + 27);
        EXPECT_EQ(seen.size(), 27u);
        EXPECT_EQ(*seen.rbegin(), 26);
        EXPECT_EQ(permutations[27 * k + 9], 9);
    }
}

TEST_F(WorldGeneratorTest, ANewGameBuiltFromTheFilesPassesEveryCheck) {
    kit::ScratchProgramFolder folder(world().files);
    loadThroughTheGame(world().files);
    // The start-up's race tables, which the new game finds loaded.
    ASSERT_TRUE(kit::loadCatalogueCalendar(world().races));
    // The new game's own changes to the loaded world.
    for (std::uint32_t h = 0; h < kFirstOceaniaHorseId; ++h) resetHorseGrowthAdjustment(h);
    clearBloodRuleRates();
    newGameState();
    std::string error;
    DataFile names;
    // The two name dictionaries are not among the world files, so the scratch folder lacks them.
    // They are opened from the images in memory, before any check or accessor needs a name.
    names.openMemory(world().inputs.horseNameImage);
    ASSERT_TRUE(setUpHorseNameDictionaryFrom(names));
    DataFile people;
    people.openMemory(world().inputs.humanNameImage);
    ASSERT_TRUE(setUpHumanNamesFrom(people));
    for (const kit::WorldCheck& check : kit::worldChecks()) {
        // The branch numbering of the new game fills the numbers the files leave at zero.
        if (std::string(check.name) == "pedigrees" || std::string(check.name) == "record layout") continue;
        EXPECT_TRUE(kit::runWorldCheck(check.name, contextOf(world()), error)) << error;
    }
    // Every record through the accessors' validity tests.
    for (std::uint32_t h = 0; h < kFirstOceaniaHorseId; ++h) {
        ASSERT_TRUE(isValidOwnerId(horseOwner(h))) << h;
        ASSERT_TRUE(isValidTrainerId(horseTrainer(h))) << h;
        ASSERT_TRUE(isValidBreederId(horseBreeder(h))) << h;
        // An id within range can still point at an empty slot, so parents are tested for both. The
        // dam on the next line is treated alike.
        ASSERT_TRUE(isValidSireId(horseSire(h)) && !isSireSlotEmpty(horseSire(h))) << h;
        ASSERT_TRUE(isValidMareId(horseDam(h)) && !isMareSlotEmpty(horseDam(h))) << h;
        ASSERT_TRUE(isJockeyIdOrNone(horseJockey(h))) << h;
        ASSERT_TRUE(isHorseNameId(horseNameId(h, 0))) << h;
    }
    // Stops at the first empty slot, so this visits the unbroken run of stallions from slot 0.
    for (std::uint32_t s = 0; s < kSireCount && !isSireSlotEmpty(s); ++s) {
        ASSERT_TRUE(isValidBaseHorse(sireBaseHorse(s))) << s;
        ASSERT_TRUE(isValidAncestor(sireAncestor(s))) << s;
        ASSERT_TRUE(isValidBreederId(sireFarm(s))) << s;
        ASSERT_NE(sireName(s)[0], '\0') << s;
    }
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        ASSERT_TRUE(isValidAncestor(mareAncestor(m))) << m;
        ASSERT_NE(mareName(m)[0], '\0') << m;
    }
    // The branch numbering of a new game numbers the stallions' branches.
    std::uint32_t numbered = 0;
    for (std::uint32_t s = 0; s < kSireCount; ++s) numbered += sireNumber(s) != 0 ? 1 : 0;
    EXPECT_GT(numbered, 0u);
}

TEST_F(WorldGeneratorTest, TheTablesStartFullAsTheYearlyRulesKeepThem) {
    install(world().files);
    std::uint32_t main = 0, abroad = 0, mares21 = 0, foals = 0, stallions = 0, japanAtStud = 0;
    std::uint32_t inFoal[3] = {};
    // A horse at stud still occupies its record but is not in racing, so only the others count
    // towards the 2400 and the 1300 below.
    for (std::uint32_t h = 0; h < kMainHorseCount; ++h) main += isHorseAtStud(h) == 0 ? 1 : 0;
    for (std::uint32_t h = kFirstAbroadHorseId; h < kFirstOceaniaHorseId; ++h) abroad += isHorseAtStud(h) == 0 ? 1 : 0;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        mares21 += mareAge(m) == 21 ? 1 : 0;
        // Counts mares in foal by the region of their farm. Index 0 is Japan and index 1 the USA,
        // as the same numbers in the census test show.
        if (marePregnancy(m) == 1) ++inFoal[breederRegionGroup(mareFarm(m))];
    }
    for (std::uint32_t p = 0; p < kPonyCount; ++p) foals += isPonySlotEmpty(p) ? 0 : 1;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        // Empty slots must be passed over first, since the retirement and country of an unused
        // record mean nothing.
        if (isSireSlotEmpty(s)) continue;
        ++stallions;
        if (!isSireRetired(s) && isSireInJapan(s)) ++japanAtStud;
    }
    EXPECT_EQ(main, 2400u);
    EXPECT_EQ(abroad, 1300u);
    EXPECT_EQ(mares21, 155u);
    // The three regions add up to 698 + 226 + 226 = 1150, the same as the number of foals expected
    // below.
    EXPECT_EQ(inFoal[0], 698u);
    EXPECT_EQ(inFoal[1], 226u);
    EXPECT_EQ(inFoal[2], 226u);
    EXPECT_EQ(foals, 1150u);
    // The number of stallions is bounded and not fixed, unlike the tables above, which start at an
    // exact count.
    EXPECT_GE(stallions, 200u);
    EXPECT_LE(stallions, 300u);
    EXPECT_GE(japanAtStud, 51u);
    // Horse 288 is the legend, 2399 the player's first horse.
    EXPECT_EQ(horseAge(288), 7u);
    EXPECT_EQ(horseSex(288), 0u);
    EXPECT_EQ(horseCoatColour(288), 1u);
    EXPECT_EQ(horseOwner(288), 15u);
    EXPECT_EQ(jockeyFaceId(horseJockey(288)).number(), 82u);
    EXPECT_EQ(horseAge(2399), 3u);
    EXPECT_EQ(horseSex(2399), 1u);
    EXPECT_FALSE(isForeignBreeder(horseBreeder(2399)));
}

TEST_F(WorldGeneratedAgain, TheSameSeedGivesTheSameFilesAgain) {
    // Generated here, compared with the files the build's kit made from the same seed.
    WorldFiles again;
    std::string error;
    ASSERT_TRUE(kit::generateWorld(world().inputs, world().races, again, error)) << error;
    // at() throws if the new run left a file out, and gtest reports the exception as a failure of
    // the test.
    for (const auto& [name, bytes] : world().files) EXPECT_EQ(again.at(name), bytes) << name;
}

TEST_F(WorldKitProgram, MakesTheSameWorldInItsOwnProcess) {
    const fs::path kitProgram = fs::path(QV_PROGRAM_DIR) / "qv-kit";
    // The program is a separate build target, so its absence skips the test and does not fail it.
    if (!fs::exists(kitProgram)) GTEST_SKIP() << "qv-kit not built";
    const qvtest::TempFolder out("worldkit");
    // The calendar the world's races come from, with the tracks and classics its race planners
    // read, and the national records, whose holders' names no horse of the world may take.
    std::string names =
        "RCDATA.QVL,RCNAME.QVL,RCOPEN.QVL,RCPRIO.QVL,RC3AGE.QVL,RC3AGEHR.QVL,RcTkData.qvl,RcTkName.qvl,JPRECORD.QVL";
    for (const std::string& name : kit::worldFileNames()) names += "," + name;
    // The single quotes keep a path with spaces in one piece for the shell. The program's output
    // is dropped, so its exit status and the files it leaves are what the test judges.
    const std::string command = "'" + kitProgram.string() + "' --data '" + QV_SOURCE_DIR + "/data' --out '" +
                                out.path().string() + "' --only " + names + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // A fresh folder holds only what that run wrote: the world is made from its calendar.
    const WorldFiles fresh = worldFilesIn(out.path());
    for (const auto& [name, bytes] : world().files) {
        EXPECT_EQ(fresh.at(name), bytes) << name << " differs from the build's run of the same seed";
    }
    // Without the race files the world has no races to take: the kit says so and writes none.
    const qvtest::TempFolder bare("worldkit-bare");
    std::string worldNames;
    // Builds a comma-separated list with no comma at the front, this time without the race files.
    for (const std::string& name : kit::worldFileNames()) worldNames += (worldNames.empty() ? "" : ",") + name;
    const std::string bareCommand = "'" + kitProgram.string() + "' --data '" + QV_SOURCE_DIR + "/data' --out '" +
                                    bare.path().string() + "' --only " + worldNames + " >/dev/null 2>&1";
    // Success here would mean a world had been made without a calendar. The loop below also rules
    // out a partial result: a failed run must not leave even one world file behind.
    EXPECT_NE(std::system(bareCommand.c_str()), 0);
    for (const std::string& name : kit::worldFileNames()) EXPECT_FALSE(fs::exists(bare.path() / name)) << name;
}

TEST_F(WorldGeneratorTest, TheSeedFixesTheVersusTables) {
    // Equal output for one seed shows the function is repeatable, and different output for 7 and 8
    // shows the seed is really used. The last line ties it to the file the build wrote.
    EXPECT_EQ(kit::versusTableImage(7), kit::versusTableImage(7));
    EXPECT_NE(kit::versusTableImage(7), kit::versusTableImage(8));
    EXPECT_EQ(kit::versusTableImage(world().inputs.settings.seed), world().files.at("VSDATA.QVL"));
}

// --- The checks catch broken worlds ------------------------------------------------------

struct Corruption {
    const char* what;
    const char* check;  // the check that must report it
    // Edits the files in place; it is given a copy, so the cases do not affect each other.
    std::function<void(WorldFiles&)> apply;
};

// at is a byte offset from the start of the file, and the value is stored low byte first. The
// callers compute it as record length times record number plus the field's offset.
void poke16(WorldFiles& files, const char* name, std::size_t at, std::uint16_t value) {
    storeLittle<std::uint16_t>(files.at(name).data() + at, value);
}
void poke32(WorldFiles& files, const char* name, std::size_t at, std::uint32_t value) {
    storeLittle<std::uint32_t>(files.at(name).data() + at, value);
}
std::uint32_t peek32(const WorldFiles& files, const char* name, std::size_t at) {
    return loadLittle<std::uint32_t>(files.at(name).data() + at);
}
// Widened to 32 bits so that the callers can shift, mask and add freely; they narrow the result
// when they store it again.
std::uint32_t peek16(const WorldFiles& files, const char* name, std::size_t at) {
    return loadLittle<std::uint16_t>(files.at(name).data() + at);
}

TEST_F(WorldGeneratorTest, TheChecksNameTheInvariantABrokenWorldBreaks) {
    // Each case pairs one small change with the check that must report it. The change has to leave
    // the other checks' rules intact, or a different name could come first in the error. Several
    // cases therefore search for a fitting record and do not assume a fixed one.
    const std::vector<Corruption> corruptions = {
        {"a file of the wrong size", "file sizes", [](WorldFiles& f) { f.at("MARE.QVL").pop_back(); }},
        {"a reserved bit set", "record layout", [](WorldFiles& f) { f.at("HORSE.QVL")[26] |= 0x08; }},
        {"two horses on one base record", "base records", [](WorldFiles& f) { poke16(f, "HORSE.QVL", 30, 0); }},
        {"a racehorse too old", "home racehorses",
         [](WorldFiles& f) {
             // The top five bits of the word are replaced by 8 and the lower 27 are kept, so
             // nothing else in the first record changes.
             const std::uint32_t word = peek32(f, "BHORSE.QVL", 0);
             poke32(f, "BHORSE.QVL", 0, (word & 0x07FFFFFFu) | (8u << 27));
         }},
        {"a pregnant mare without a mate", "broodmares",
         [](WorldFiles& f) {
             for (std::size_t m = 0; m < 2466; ++m) {
                 // Each mare is 12 bytes with this word at offset 6. The search wants the two bits
                 // at 23 to be 1, a mare in foal, and then replaces only the low nine bits.
                 // Returning after the first keeps the damage to one record.
                 const std::uint32_t word = peek32(f, "MARE.QVL", 12 * m + 6);
                 if (((word >> 23) & 3) == 1) {
                     poke32(f, "MARE.QVL", 12 * m + 6, (word & ~0x1FFu) | 360);
                     return;
                 }
             }
         }},
        {"a pedigree record that is its own sire", "pedigrees",
         [](WorldFiles& f) {
             // The great-grandsire of stallion 0 points at stallion 0's own record.
             const std::uint16_t own = loadLittle<std::uint16_t>(f.at("SIRE.QVL").data() + 20);
             const std::uint16_t sire = loadLittle<std::uint16_t>(f.at("ANCESTOR.QVL").data() + 10 * own + 4);
             // Following sires now goes from own to sire and back to own. The loop has two
             // records, so a check that only compared a record with its direct sire would miss it.
             poke16(f, "ANCESTOR.QVL", 10 * sire + 4, own);
         }},
        {"a nick one way only", "blood lines",
         [](WorldFiles& f) {
             std::vector<std::uint8_t>& lines = f.at("BLDATA.QVL");
             lines[28 * 0 + 20] ^= 0x02;  // line 0 and line 1
         }},
        {"the legend renamed", "horse names", [](WorldFiles& f) { poke16(f, "HORSE.QVL", 30 * 288 + 2, 0); }},
        {"prize money without the starts that won it", "careers",
         [](WorldFiles& f) {
             for (std::size_t h = 0; h < 2400; ++h) {
                 // Takes the first horse that has prize money at offset 8 and a start at offset
                 // 24, then empties the start with 0xFFFF. A horse without prize money would not
                 // break this rule.
                 if (peek16(f, "HORSE.QVL", 30 * h + 8) != 0 && peek16(f, "HORSE.QVL", 30 * h + 24) != 0xFFFF) {
                     poke16(f, "HORSE.QVL", 30 * h + 24, 0xFFFF);
                     return;
                 }
             }
         }},
        {"a horse that has raced without a start behind it", "careers",
         [](WorldFiles& f) {
             for (std::size_t h = 0; h < 2400; ++h) {
                 const bool raced = ((peek32(f, "HORSE.QVL", 30 * h + 14) >> 21) & 7) != 0;
                 // The counterpart of the case before: this horse has raced but won no money, so
                 // the rule about prize money cannot catch it and the one about having raced must.
                 if (raced && peek16(f, "HORSE.QVL", 30 * h + 8) == 0 &&
                     peek16(f, "HORSE.QVL", 30 * h + 24) != 0xFFFF) {
                     poke16(f, "HORSE.QVL", 30 * h + 24, 0xFFFF);
                     return;
                 }
             }
         }},
        {"a runner counted at a place the result leaves empty", "result fields",
         [](WorldFiles& f) {
             // The first race of the kept seasons held with room for one more.
             for (std::size_t record = 3408; record < 5 * 3408; ++record) {
                 const std::size_t word = record * 146 + 144;
                 const std::uint32_t race = peek16(f, "Result.QVL", word);
                 // A four-bit field from bit 2 holds the number of runners less four. Values below
                 // 12 leave room for one more, so the addition cannot carry into the neighbouring
                 // bits.
                 const std::uint32_t runnersLess4 = (race >> 2) & 0xF;
                 if (runnersLess4 != 0 && runnersLess4 < 12) {
                     // Adding 4 raises the field at bit 2 by one: a word of 20 holds 5, nine
                     // runners, and 24 holds 6, ten runners. The finishing places are left alone,
                     // so the tenth has none.
                     poke16(f, "Result.QVL", word, static_cast<std::uint16_t>(race + 4));
                     return;
                 }
             }
         }},
        {"a local horse listing another horse's win", "listed wins",
         [](WorldFiles& f) {
             // A local horse without a win takes the first win another lists.
             std::uint32_t won = 0xFFFF;
             // 0xFFFF marks an empty entry, so the loop ends at the first real win in the list.
             for (std::size_t i = 0; i < 136 && won == 0xFFFF; ++i) won = peek16(f, "PHORSE.QVL", 22 * i + 12);
             for (std::size_t i = 0; i < 136; ++i) {
                 if (peek16(f, "PHORSE.QVL", 22 * i + 12) == 0xFFFF) {
                     poke16(f, "PHORSE.QVL", 22 * i + 12, static_cast<std::uint16_t>(won));
                     return;
                 }
             }
         }},
        {"an Oceania horse listing a race the history does not hold", "listed wins",
         [](WorldFiles& f) {
             // The first race of the horse's own country's and sex's list.
             const std::uint32_t bits = peek16(f, "OHORSE.QVL", 6);
             // The horse's own bits choose the list, so the race suits it and only the missing
             // history is wrong. With bit 8 set and bit 7 clear, for example, this is the first
             // race of oceaniaRaceList(7, 0).
             poke16(f, "OHORSE.QVL", 10, oceaniaRaceList(6 + ((bits >> 8) & 1), (bits >> 7) & 1)[0]);
         }},
        {"the legend's best graded win at three raised above his history", "listed wins",
         [](WorldFiles& f) {
             const std::uint32_t word = peek32(f, "HORSE.QVL", 30 * 288 + 14);
             // A two-bit field at bit 26. The new value is written back through the mask
             // 0x0C000000, which covers just those two bits, so 1 becomes 2 and the rest of the
             // word stays.
             const std::uint32_t at3 = (word >> 26) & 3;
             poke32(f, "HORSE.QVL", 30 * 288 + 14, (word & ~0x0C000000u) | (((at3 + 1) & 3) << 26));
         }},
        {"a rest planned by a horse in training", "race names and keys",
         [](WorldFiles& f) {
             for (std::size_t h = 0; h < 2400; ++h) {
                 // The two bits at 26 are 0 for a horse in training. Such a horse is given 0xFFFE
                 // at offset 22, the mark of a planned rest.
                 if (((peek32(f, "HORSE.QVL", 30 * h + 18) >> 26) & 3) == 0) {
                     poke16(f, "HORSE.QVL", 30 * h + 22, 0xFFFE);
                     return;
                 }
             }
         }},
        {"a jockey in a vacant slot", "jockeys",
         [](WorldFiles& f) { f.at("JCDATA.QVL")[32 * 5 + 24] &= static_cast<std::uint8_t>(~0x02); }},
        {"a greeting trainer without a face", "trainers",
         [](WorldFiles& f) { poke32(f, "TRDATA.QVL", 24 * 65 + 16, peek32(f, "TRDATA.QVL", 24 * 65 + 16) | 0x3FFu); }},
        {"the club active from the start", "owners",
         [](WorldFiles& f) {
             // Sets one bit in owner record 39; OR leaves the record's other fields as they were.
             poke32(f, "OWDATA.QVL", 30 * 39 + 20, peek32(f, "OWDATA.QVL", 30 * 39 + 20) | 0x40000000u);
         }},
        {"a stallion station that keeps mares", "farms",
         [](WorldFiles& f) {
             // Clears bits 23 and 24 of farm record 5 and keeps the rest of the word.
             poke32(f, "BRDATA.QVL", 16 * 5 + 12, peek32(f, "BRDATA.QVL", 16 * 5 + 12) & ~0x01800000u);
         }},
        {"the player's farm grown before the game", "starting farms",
         [](WorldFiles& f) {
             // Reported by the check for new worlds and not by the general one for farms, since a
             // farm may grow during play.
             poke32(f, "BRDATA.QVL", 16 * 39 + 12, peek32(f, "BRDATA.QVL", 16 * 39 + 12) | 0x00200000u);
         }},
        {"friend 2 a man", "friends and secretaries",
         [](WorldFiles& f) {
             // Record 2 starts at byte 12 and its word is at 12 + 4 = 16, the same offset that is
             // read on the next line.
             poke16(f, "FRDATA.QVL", 6 * 2 + 4,
                    static_cast<std::uint16_t>(loadLittle<std::uint16_t>(f.at("FRDATA.QVL").data() + 16) & ~0x0400));
         }},
    };
    for (const Corruption& c : corruptions) {
        // A fresh copy for each case, so the shared world stays whole and damage does not add up.
        WorldFiles files = world().files;
        c.apply(files);
        std::string error;
        EXPECT_FALSE(kit::checkWorld(files, contextOf(world()), error)) << c.what;
        // rfind with position 0 can match only at the very start, so the error must open with the
        // check's name and not merely mention it.
        EXPECT_EQ(error.rfind(c.check, 0), 0u) << c.what << ": " << error;
    }
    std::string error;
    // The untouched world must pass, which shows that the failures above come from the edits.
    EXPECT_TRUE(kit::checkWorld(world().files, contextOf(world()), error)) << error;
}

// A world of play may rate farms, grow the player's and stand the player's retired racehorse at
// it (as the new breeding stock does): the farms' check of every world lets that be, and only the
// new world's check refuses it.
TEST_F(WorldGeneratorTest, AStallionAtThePlayersFarmIsAFaultOfANewWorldOnly) {
    install(world().files);
    std::uint32_t stallion = 0;
    while (isSireSlotEmpty(stallion)) ++stallion;
    // The setters change the installed tables directly, and runWorldCheck reads those tables, so
    // no file has to be rebuilt. The stallion is simply the first filled slot.
    setSireFarm(stallion, kPlayerFarm);
    setBreederRating(3, 10);
    std::string error;
    EXPECT_TRUE(kit::runWorldCheck("farms", contextOf(world()), error)) << error;
    EXPECT_FALSE(kit::runWorldCheck("starting farms", contextOf(world()), error));
}

TEST_F(WorldGeneratorTest, ThePedigreeCheckFindsALoopInASmallFixture) {
    // Fills the other tables with a valid world first. The three that take part in pedigrees are
    // replaced below.
    install(world().files);
    // Two records, each the other's sire, and no stallion or broodmare.
    kit::AncestorFixture a;
    a.index = 0;
    a.name[0] = 1;
    // Record 0 names record 1 as its sire and record 1 names record 0, so the way up goes 0, 1, 0
    // without end.
    a.sire = 1;
    kit::AncestorFixture b;
    b.index = 1;
    b.name[0] = 2;
    b.sire = 0;
    const std::vector<std::uint8_t> ancestors = kit::ancestorFileImage({a, b});
    ASSERT_TRUE(fillTableFromImage<AncestorTable>(ancestors.data(), ancestors.size()));
    // Empty lists of stallions and mares remove the references to ancestor records that the small
    // fixture no longer holds. What remains for the check to find is the loop.
    const std::vector<std::uint8_t> sires = kit::sireFileImage({});
    ASSERT_TRUE(fillTableFromImage<SireTable>(sires.data(), sires.size()));
    const std::vector<std::uint8_t> mares = kit::mareFileImage({});
    ASSERT_TRUE(fillTableFromImage<MareTable>(mares.data(), mares.size()));
    std::string error;
    EXPECT_FALSE(kit::runWorldCheck("pedigrees", contextOf(world()), error));
    EXPECT_NE(error.find("its own ancestor"), std::string::npos) << error;
    // An unknown name must fail: a misspelt check in one of these tests would otherwise look like
    // a pass.
    EXPECT_FALSE(kit::runWorldCheck("no such check", contextOf(world()), error));
}

// --- The years after the freeze ----------------------------------------------------------

TEST_F(WorldGeneratorTest, TheFirstNewYearsKeepEveryTableFull) {
    install(world().files);
    // Holds only the name attributes, taken from the inputs; the world itself is already in the
    // tables.
    kit::ScratchProgramFolder folder({{"HNATTR.QVL", world().inputs.nameAttributeImage}});
    // Needs the tables installed first, since the years are played on them and the checks below
    // read them afterwards.
    kit::WorldHistory history(world().inputs, world().races);
    // The years build on each other: the second starts from what the first left. Checking after
    // each one shows the year in which a table first goes wrong.
    for (std::uint32_t year = 0; year < 3; ++year) {
        history.runYear();
        // Only a selection of the checks applies here, because some, such as the one for starting
        // farms, hold for a new world and not for one in play.
        for (const char* name : {"base records", "home racehorses", "racehorses abroad", "foals", "broodmares", "parents"}) {
            std::string error;
            EXPECT_TRUE(kit::runWorldCheck(name, contextOf(world()), error)) << "after year " << year << ": " << error;
        }
    }
}

// --- The census ----------------------------------------------------------------------------

TEST_F(WorldGeneratorTest, TheCensusCountsTheWorld) {
    install(world().files);
    // The legend, a seven-year-old colt, made the leading earner: his line says 7牡, as his card
    // says 7歳牡, and 7牝 once his record makes him a filly.
    qv::setHorsePrizeMoneyStored(288, 60000);
    const std::string census = kit::worldCensus();
    // The counts repeat those the test of full tables takes from the accessors, so the census must
    // add up the same records: 2400 horses, 1150 foals, and 698 and 226 mares in foal.
    for (const char* line : {"2400 horses", "1150 foals", "Japan: 1510 mares, in foal 698",
                             "USA: 478 mares, in foal 226", "100 active main jockeys", " 288 ダークレジェンド 7牡 "}) {
        EXPECT_NE(census.find(line), std::string::npos) << line;
    }
    qv::setHorseSex(288, 1);
    // The census is made anew from the tables at each call, so the changed sex appears without
    // installing anything again.
    EXPECT_NE(kit::worldCensus().find(" 288 ダークレジェンド 7牝 "), std::string::npos);
}

TEST_F(WorldGeneratorTest, TheKitCensusCommandReadsTheProgramFolder) {
    kit::ScratchProgramFolder folder(world().files);
    const std::string path = folder.path();
    // The dictionaries the census prints names with.
    std::ofstream(path + "/HRNAME.QVL", std::ios::binary)
        .write(reinterpret_cast<const char*>(world().inputs.horseNameImage.data()), static_cast<std::streamsize>(world().inputs.horseNameImage.size()));
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the census reads it.
    std::ofstream(path + "/HUNAME.QVL", std::ios::binary)
        .write(reinterpret_cast<const char*>(world().inputs.humanNameImage.data()), static_cast<std::streamsize>(world().inputs.humanNameImage.size()));
    // The calendar the race names come from.
    for (const char* name : {"RCDATA.QVL", "RCNAME.QVL", "RCOPEN.QVL", "RCPRIO.QVL", "RC3AGE.QVL", "RC3AGEHR.QVL",
                             "RcTkData.qvl", "RcTkName.qvl", "JPRECORD.QVL"}) {
        fs::copy_file(fs::path(QV_PROGRAM_DIR) / name, fs::path(path) / name);
    }
    // Only what is printed between here and the matching Get call is captured. The text is fetched
    // before the expectations, so their own messages reach the real output.
    testing::internal::CaptureStdout();
    const bool printed = kit::printWorldCensus(path);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(printed);
    EXPECT_NE(out.find("2400 horses"), std::string::npos);
    // A missing race file, then a missing world file: no census, and each is said.
    for (const char* name : {"RCDATA.QVL", "MARE.QVL"}) {
        std::filesystem::remove(path + "/" + name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(kit::printWorldCensus(path)) << name;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("missing or damaged"), std::string::npos) << name;
    }
}

// --- The input tables ------------------------------------------------------------------

class WorldInputsTest : public testing::Test {
protected:
    // Fresh copies of the tables; a test of several cases sets up again for each.
    void SetUp() override {
        // The old folders must go first: a recursive copy without an overwrite option reports an
        // error when a target file exists, and an earlier edit must not survive.
        fs::remove_all(root_ / "names");
        fs::remove_all(root_ / "world");
        fs::copy(fs::path(QV_SOURCE_DIR) / "data" / "names", root_ / "names", fs::copy_options::recursive);
        fs::copy(fs::path(QV_SOURCE_DIR) / "data" / "world", root_ / "world", fs::copy_options::recursive);
    }
    // Replaces the first occurrence of text in a table.
    void edit(const char* table, const std::string& from, const std::string& to) {
        const fs::path path = root_ / "world" / table;
        std::ifstream in(path);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = content.find(from);
        // If the table no longer holds the text, the test stops editing here and says which text
        // it looked for; otherwise a later failure would have no visible cause.
        ASSERT_NE(at, std::string::npos) << from;
        content.replace(at, from.size(), to);
        // Opening the stream empties the file, which is fine here because its whole content has
        // already been read into memory.
        std::ofstream(path) << content;
    }
    // Reads the edited tables, expects that to fail, and hands back the message for the caller to
    // examine.
    std::string readError() {
        kit::WorldInputs inputs;
        std::string error;
        EXPECT_FALSE(kit::readWorldInputs(root_.path().string(), inputs, error));
        return error;
    }
    // The folder itself lasts for the whole test; SetUp renews only the two subfolders inside it.
    qvtest::TempFolder root_{"worldinputs"};
};

TEST_F(WorldInputsTest, TheRepositorysTablesRead) {
    kit::WorldInputs inputs;
    std::string error;
    ASSERT_TRUE(kit::readWorldInputs(root_.path().string(), inputs, error)) << error;
    EXPECT_EQ(inputs.farms.size(), 50u);
    EXPECT_EQ(inputs.owners.size(), 50u);
    EXPECT_EQ(inputs.trainers.size(), 90u);
    EXPECT_EQ(inputs.jockeys.size(), 116u);
    EXPECT_EQ(inputs.extras.size(), 124u);
    // Matches the 220 records of 10 bytes in the rookies' file.
    EXPECT_EQ(inputs.rookies.size(), 220u);
    // The blood lines and the years of history have only a lower bound, so the data may grow in
    // these without touching the test.
    EXPECT_GE(inputs.lines.size(), 30u);
    EXPECT_GE(inputs.settings.historyYears, 40u);
}

TEST_F(WorldInputsTest, AFaultNamesItsTableAndLine) {
    struct Case {
        const char* table;
        std::string from;
        std::string to;
        const char* expected;
    };
    // Each edit breaks one rule in one table: a first row that is not numbered 0, a value ten
    // times too large, a number with a letter in it, or a name made longer. The expected text
    // includes the colon that stands before the line number.
    const std::vector<Case> cases = {
        {"trainers.tsv", "\n0\t", "\n7\t", "trainers.tsv:"},
        {"owners.tsv", "\t3500\t", "\t35000\t", "owners.tsv:"},
        {"farms.tsv", "\t356\n", "\t35x\n", "farms.tsv:"},
        {"blood-lines.tsv", "ヴァルモンドール", "ヴァルモンドール１２", "blood-lines.tsv:"},
        {"jockeys.tsv", "\n0\t", "\n1\t", "jockeys.tsv:"},
    };
    for (const Case& c : cases) {
        // gtest has already called this once. Calling it again for each case undoes the previous
        // edit, so the error can come only from the current one.
        SetUp();
        edit(c.table, c.from, c.to);
        const std::string error = readError();
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.table << ": " << error;
        TearDown();
    }
}

TEST_F(WorldInputsTest, AnUnknownNameIsRefused) {
    // A family name the name lists do not hold.
    std::ifstream in(root_ / "world" / "trainers.tsv");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t row = content.find("\n1\t");
    ASSERT_NE(row, std::string::npos);
    // The match is a line break, the digit 1 and a tab, three characters in all, so the name
    // starts three further on and ends before the next tab.
    const std::size_t nameStart = row + 3;
    const std::size_t nameEnd = content.find('\t', nameStart);
    content.replace(nameStart, nameEnd - nameStart, "無名氏");
    std::ofstream(root_ / "world" / "trainers.tsv") << content;
    const std::string error = readError();
    // The message must quote the refused name as well as its table, so that whoever edits the data
    // can find it.
    EXPECT_NE(error.find("無名氏"), std::string::npos) << error;
    EXPECT_NE(error.find("trainers.tsv:"), std::string::npos) << error;
}

}  // namespace
