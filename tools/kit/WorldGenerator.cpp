/*
 * Produces the images of the world's files in memory and writes them out one at a time.
 * writeWorldFile reads the data tables, loads the race catalogue from the output folder and calls
 * generateWorld, then serves further requests for the same data folder from a cache that lasts as
 * long as the process. generateWorld lets WorldHistory fill the game's global tables, copies those
 * tables into images and has the whole set checked before it reports success. The files of
 * friends, secretaries and rookies and the versus tables do not pass through the simulation but
 * are built from the inputs or the seed.
 */
#include "tools/kit/WorldGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "platform/Cp932.h"
#include "platform/Files.h"
#include "tools/kit/OutputFile.h"
#include "tools/kit/PackWriter.h"
#include "tools/kit/PeopleWriters.h"
#include "tools/kit/WorldChecks.h"
#include "tools/kit/WorldHistory.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/ExtraJockeys.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace kit {

namespace {

std::vector<std::uint8_t> twoByteTable(const char* utf8) {
    std::string text;
    plat::utf8ToCp932(utf8, text);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

// A failed mkdtemp leaves path_ empty, ok_ false and the program folder as it was, so callers must
// test ok() before they rely on the folder.
ScratchProgramFolder::ScratchProgramFolder(const WorldFiles& files) : previous_(plat::programFolder()) {
    char pattern[] = "/tmp/qv-world-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    path_ = pattern;
    ok_ = true;
    // The write stands left of && so that each file is still tried after one has failed, while ok_
    // stays false from the first failure on.
    for (const auto& [name, bytes] : files) ok_ = writeOutputFile(path_ + "/" + name, bytes) && ok_;
    plat::setProgramFolder(path_);
}

ScratchProgramFolder::~ScratchProgramFolder() {
    plat::setProgramFolder(previous_);
    std::error_code ignored;
    // The error_code overload reports a failed removal through its argument instead of throwing
    // filesystem_error, which must not leave a destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

const std::vector<std::string>& worldFileNames() {
    static const std::vector<std::string> names = {
        "BHORSE.QVL", "HORSE.QVL",    "AHORSE.QVL", "OHORSE.QVL", "PHORSE.QVL",  "SIRE.QVL",   "MARE.QVL",
        "PONY.QVL",   "ANCESTOR.QVL", "BLDATA.QVL", "JCDATA.QVL", "EJCDATA.QVL", "OWDATA.QVL", "TRDATA.QVL",
        "BRDATA.QVL", "FRDATA.QVL",   "SCDATA.QVL", "NJDATA.QVL", "VSDATA.QVL",  "Result.QVL"};
    return names;
}

std::vector<std::uint8_t> versusTableImage(std::uint32_t seed) {
    using namespace qv;
    // The name characters: every katakana a horse name may hold and the long vowel mark.
    std::vector<std::uint8_t> names;
    // Runs through two-byte CP932 codes and stores the high byte first. 0x837F is skipped because
    // 0x7F is not a valid second byte; 85 codes less that one, plus 0x815B for the long vowel
    // mark, give 85 characters or 170 bytes.
    for (std::uint32_t code = 0x8340; code <= 0x8394; ++code) {
        if (code == 0x837F) continue;
        names.push_back(static_cast<std::uint8_t>(code >> 8));
        names.push_back(static_cast<std::uint8_t>(code & 0xFF));
    }
    names.push_back(0x81);
    names.push_back(0x5B);
    // The password alphabet: the 46 plain hiragana and 20 voiced katakana.
    const std::vector<std::uint8_t> text = twoByteTable(
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
        "ガギグゲゴザジズゼゾダヂヅデドバビブベボ");
    // Sixteen scramblings of the 27 bytes of a password's record, each keeping byte 9.
    std::vector<std::uint8_t> permutations;
    // The random generator is shared state, so its seed is saved here and restored below: the
    // scramblings depend on the seed argument alone, and later draws go on as if this function had
    // not drawn.
    const std::uint32_t saved = randomSeed();
    setRandomSeed(seed ^ 0x5A5A5A5Au);
    for (std::uint32_t k = 0; k < 16; ++k) {
        std::vector<std::uint8_t> others;
        for (std::uint8_t p = 0; p < 27; ++p) {
            if (p != 9) others.push_back(p);
        }
        // Fisher-Yates shuffle of the 26 positions other than 9: i runs from 26 down to 2, and
        // each step swaps the last unsettled entry with one drawn from the first i.
        for (std::uint32_t i = static_cast<std::uint32_t>(others.size()); i > 1; --i) {
            std::swap(others[i - 1], others[randomBelow(i)]);
        }
        // j advances only where a shuffled value is taken, so position 9 maps to itself and each
        // row stays a permutation of 0 to 26. Sixteen rows make 432 bytes.
        for (std::uint8_t p = 0, j = 0; p < 27; ++p) permutations.push_back(p == 9 ? 9 : others[j++]);
    }
    setRandomSeed(saved);

    PackWriter archive;
    archive.addEntry(names);
    archive.addEntry(text);
    archive.addEntry(permutations);
    std::vector<std::uint8_t> out;
    return archive.build(out) ? out : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> rookieFileImage(const WorldInputs& inputs) {
    std::vector<NewJockeyFixture> rookies;
    for (const RookieEntry& r : inputs.rookies) {
        NewJockeyFixture f;
        f.record = r.record;
        f.familyName = r.family;
        f.givenName = r.given;
        assignArray(f.ridingSkills, {r.riding[0], r.riding[1], r.riding[2]});
        f.region = r.centre;
        for (std::uint32_t t = 0; t < 5; ++t) f.talents[t] = r.talents[t];
        f.face = r.face;
        // The keys are indexed by family word id. An id beyond them gets 511, the top of the range
        // familyKeys produces, and so sorts with the last names.
        f.sortKey = r.family < inputs.familySortKeys.size() ? inputs.familySortKeys[r.family] : 511;
        assignArray(f.grades, {r.grades[0], r.grades[1], r.grades[2]});
        f.pose = r.pose != 0;
        f.sex = r.sex;
        rookies.push_back(f);
    }
    // A rookie who shares a family name with another rookie prints with an initial.
    for (NewJockeyFixture& f : rookies) {
        for (const NewJockeyFixture& g : rookies) {
            // Comparing addresses keeps a rookie from matching himself. Both loops cover the full
            // list, so each of two namesakes is marked, not just the later one.
            if (&f != &g && f.familyName == g.familyName) f.showInitial = true;
        }
    }
    return newJockeyFileImage(rookies);
}

std::vector<std::uint8_t> friendsFileImage(const WorldInputs& inputs) {
    std::vector<FriendFixture> friends;
    for (const FriendEntry& e : inputs.friends) {
        FriendFixture f;
        f.index = e.index;
        f.familyName = e.family;
        f.givenName = e.given;
        f.face = e.face;
        f.sex = e.sex;
        friends.push_back(f);
    }
    return friendFileImage(friends);
}

std::vector<std::uint8_t> secretariesFileImage(const WorldInputs& inputs) {
    std::vector<SecretaryFixture> secretaries;
    for (const SecretaryEntry& e : inputs.secretaries) {
        SecretaryFixture f;
        f.index = e.index;
        f.familyName = e.family;
        f.givenName = e.given;
        f.pictureBase = e.portraits;
        f.flag = e.flag != 0;
        secretaries.push_back(f);
    }
    return secretaryFileImage(secretaries);
}

bool generateWorld(const WorldInputs& inputs, const RaceCatalogue& races, WorldFiles& files, std::string& error) {
    using namespace qv;
    files.clear();
    // The history plans the horses' races over the calendar's tables.
    if (!loadCatalogueCalendar(races)) {
        error = "race calendar: the tables of " + races.folder + " do not load";
        return false;
    }
    {
        // The folder must be in place before the history is built and must outlive it, since the
        // game's naming reads its attributes from a file there. The enclosing block restores the
        // program folder before the images are taken.
        ScratchProgramFolder folder({{"HNATTR.QVL", inputs.nameAttributeImage}});
        if (!folder.ok()) {
            error = "no scratch folder for the world's names";
            return false;
        }
        WorldHistory history(inputs, races);
        history.installFrame();
        history.foundHistory();
        for (std::uint32_t y = 0; y < inputs.settings.historyYears; ++y) history.runYear();
        history.freeze();
    }
    files["BHORSE.QVL"] = tableImage<BaseHorseTable>();
    files["HORSE.QVL"] = tableImage<HorseTable>();
    files["AHORSE.QVL"] = tableImage<AbroadHorseTable>();
    files["OHORSE.QVL"] = tableImage<OceaniaHorseTable>();
    files["PHORSE.QVL"] = tableImage<PublicHorseTable>();
    files["SIRE.QVL"] = tableImage<SireTable>();
    files["MARE.QVL"] = tableImage<MareTable>();
    files["PONY.QVL"] = tableImage<PonyTable>();
    files["ANCESTOR.QVL"] = tableImage<AncestorTable>();
    files["BLDATA.QVL"] = tableImage<BloodLineTable>();
    files["JCDATA.QVL"] = tableImage<JockeyTable>();
    files["EJCDATA.QVL"] = tableImage<ExtraJockeyTable>();
    files["OWDATA.QVL"] = tableImage<OwnerTable>();
    files["TRDATA.QVL"] = tableImage<TrainerTable>();
    files["BRDATA.QVL"] = tableImage<BreederTable>();
    files["FRDATA.QVL"] = friendsFileImage(inputs);
    files["SCDATA.QVL"] = secretariesFileImage(inputs);
    files["NJDATA.QVL"] = rookieFileImage(inputs);
    files["VSDATA.QVL"] = versusTableImage(inputs.settings.seed);
    files["Result.QVL"] = std::vector<std::uint8_t>(ResultMem.data(), ResultMem.data() + kResultMemSize);
    const WorldCheckContext context{&inputs, &races};
    // A failed check returns false but leaves files filled, so the caller must go by the result
    // and not by the map's contents.
    return checkWorld(files, context, error);
}

bool writeWorldFile(const std::string& dataDir, const std::string& outPath, const std::string& name) {
    struct Cache {
        std::string dataDir;
        bool made = false;
        bool ok = false;
        WorldFiles files;
    };
    static Cache cache;
    if (!cache.made || cache.dataDir != dataDir) {
        cache = Cache{};
        cache.dataDir = dataDir;
        // Set before the inputs are read, so unreadable inputs are remembered as a failure: later
        // calls for the same dataDir return false without reading or reporting again.
        cache.made = true;
        WorldInputs inputs;
        std::string error;
        if (!readWorldInputs(dataDir, inputs, error)) {
            std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
            return false;
        }
        // The race calendar the kit wrote before the world into the same program folder.
        const std::string folder = std::filesystem::path(outPath).parent_path().string();
        const std::string previous = plat::programFolder();
        plat::setProgramFolder(folder);
        RaceCatalogue races;
        const bool haveRaces = raceCatalogueOfProgramFolder(races);
        plat::setProgramFolder(previous);
        if (!haveRaces) {
            std::fprintf(stderr,
                         "qv-kit: the world takes its races from the race files, which are missing or damaged in %s: "
                         "make them first (RCDATA.QVL, RCNAME.QVL, RCOPEN.QVL, RCPRIO.QVL and the other race files)\n",
                         folder.c_str());
            // Missing race files are not remembered as a failure. Once they have been written, the
            // next call starts over instead of meeting a cached refusal.
            cache.made = false;
            return false;
        }
        cache.ok = generateWorld(inputs, races, cache.files, error);
        if (!cache.ok) std::fprintf(stderr, "qv-kit: the world is not sound: %s\n", error.c_str());
    }
    if (!cache.ok) return false;
    auto it = cache.files.find(name);
    return it != cache.files.end() && writeOutputFile(outPath, it->second);
}

}  // namespace kit
