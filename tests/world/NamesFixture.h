// Test support for names and people: a temporary program folder that fixture files are written
// to, the name and people tables allocated and cleared, small dictionaries made from
// readable descriptions, and horses with the values the naming looks at.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "WorldTablesFixture.h"
#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "game/world/GameState.h"
#include "platform/Cp932.h"
#include "platform/Files.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/NameDictionary.h"
#include "tools/kit/OutputFile.h"
#include "tools/kit/PeopleWriters.h"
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
#include "world/PlayerRecord.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv::test {

// A CP932 literal as a string, for comparing with texts kept in strings.
inline std::string str(const char* text) { return text; }

// The program folder points at a fresh temporary folder while it lives.
class ScratchProgramFolder : public qvtest::TempProgramFolder {
public:
    ScratchProgramFolder() : TempProgramFolder("names") {}

    bool write(const std::string& name, const std::vector<std::uint8_t>& image) const {
        return kit::writeOutputFile((path() / name).string(), image);
    }
    void remove(const std::string& name) const {
        std::error_code ignored;
        std::filesystem::remove(path() / name, ignored);
    }
};

// A FRDATA.QVL image the game takes: the friends described, and each other friend named by words
// 0 and 1 of the fixture's HUNAME.QVL, with face 0.
inline std::vector<std::uint8_t> usableFriendFileImage(const std::vector<kit::FriendFixture>& described) {
    std::vector<kit::FriendFixture> all;
    for (std::uint32_t i = 0; i < kFriendCount; ++i) {
        kit::FriendFixture f;
        f.index = i;
        f.familyName = 0;
        f.givenName = 1;
        for (const kit::FriendFixture& d : described) {
            if (d.index == i) f = d;
        }
        all.push_back(f);
    }
    return kit::friendFileImage(all);
}

// NameAttributes of a dictionary entry from its parts.
struct Attr {
    bool generated = true;
    std::uint16_t origin = 1;
    bool colt = true;
    bool filly = true;
    bool grey = true;
    bool bay = true;
    bool dark = true;
    std::uint16_t owner = 2;
    bool first = true;
    bool second = true;

    std::uint16_t word() const {
        namespace na = name_attributes;
        std::uint8_t w[2] = {0, 0};
        na::Generated::set(w, generated ? 1 : 0);
        na::Origin::set(w, origin);
        na::Colt::set(w, colt ? 1 : 0);
        na::Filly::set(w, filly ? 1 : 0);
        na::GreyCoat::set(w, grey ? 1 : 0);
        na::BayCoat::set(w, bay ? 1 : 0);
        na::DarkCoat::set(w, dark ? 1 : 0);
        na::OwnerClass::set(w, owner);
        na::First::set(w, first ? 1 : 0);
        na::Second::set(w, second ? 1 : 0);
        return loadLittle<std::uint16_t>(w);
    }
};

// Every table the names and people touch, fresh for each test.
class NamesTest : public WorldTablesTest {
protected:
    void SetUp() override {
        WorldTablesTest::SetUp();
        ASSERT_TRUE(OwnerTable::allocate());
        ASSERT_TRUE(BreederTable::allocate());
        ASSERT_TRUE(TrainerTable::allocate());
        ASSERT_TRUE(JockeyTable::allocate());
        ASSERT_TRUE(ExtraJockeyTable::allocate());
        ASSERT_TRUE(AncestorTable::allocate());
        ASSERT_TRUE(SireTable::allocate());
        ASSERT_TRUE(MareTable::allocate());
        ASSERT_TRUE(BloodLineTable::allocate());
        for (std::uint32_t a = 0; a <= kAncestorCount; ++a) initAncestor(a);
        for (std::uint32_t s = 0; s <= kSireCount; ++s) resetSireRecord(s);
        allocateZeroed(UserHorseNameMem, kUserHorseNameMemSize);
        allocateZeroed(TempMem, kTempMemSize);
        allocateZeroed(FriendMem, kFriendMemSize);
        allocateZeroed(SecretaryMem, kSecretaryMemSize);
        std::memset(gameState().bytes, 0, sizeof gameState().bytes);
        std::memset(&playerRecord(), 0, sizeof playerRecord());
        setVersusModeActive(0);
        setShiftedSeasonPortraits(0);
        for (std::uint32_t o = 0; o < kOwnerCount; ++o) {
            setOwnerFarm(o, kNoBreeder);
            setOwnerTrainer(o, 0, kNoTrainer);
            setOwnerTrainer(o, 1, kNoTrainer);
            setOwnerNamingStyle(o, 2);
        }
        clearUsedNameIndex();
    }

    void TearDown() override {
        freeNameAttributes();
        setHorseNameCount(0);
        setHumanNameCount(0);
        WorldTablesTest::TearDown();
    }

    static void allocateZeroed(MemoryBlock& block, std::uint32_t size) {
        if (block.isAllocated() && block.size() != size) block.free();
        if (!block.isAllocated()) {
            ASSERT_EQ(block.allocate(size), 1);
        }
        std::memset(block.data(), 0, size);
    }

    static void setOwnerNamingStyle(std::uint32_t owner, std::uint32_t style) {
        owner_fields::NamingStyle::set(ownerRecord(owner), style);
    }

    // A dictionary of the given parts (UTF-8) with attributes, installed through the files.
    void installDictionary(const std::vector<std::pair<const char*, std::uint16_t>>& parts,
                           const std::array<kit::ReadyMadeName, 248>& readyMade = {}) {
        std::vector<kit::HorseNamePart> list;
        for (const auto& [text, attributes] : parts) list.push_back({sjis(text), attributes});
        ASSERT_TRUE(folder_.write("HRNAME.QVL", kit::horseNameFileImage(list)));
        ASSERT_TRUE(folder_.write("HNATTR.QVL", kit::nameAttributeFileImage(list, readyMade)));
        ASSERT_TRUE(setUpHorseNameDictionary());
        ASSERT_TRUE(loadHorseNameAttributes());
    }

    // The kit's own dictionary, built from data/names.
    void installKitDictionary() {
        kit::HorseNameDictionary dictionary;
        std::string error;
        ASSERT_TRUE(kit::readHorseNameDictionary(QV_SOURCE_DIR "/data", dictionary, error)) << error;
        ASSERT_TRUE(folder_.write("HRNAME.QVL", kit::horseNameFileImage(dictionary.parts)));
        ASSERT_TRUE(folder_.write("HNATTR.QVL", kit::nameAttributeFileImage(
                                                    dictionary.parts, dictionary.readyMade)));
        ASSERT_TRUE(setUpHorseNameDictionary());
        ASSERT_TRUE(loadHorseNameAttributes());
    }

    // A horse of any table with the values the naming reads; its base record is its own id.
    static void makeHorse(std::uint32_t id, std::uint32_t sex, std::uint32_t coat,
                          std::uint32_t ability, std::uint32_t owner) {
        setHorseBaseIndex(id, id);
        setBaseHorseAbility(id, ability);
        setBaseHorseCoatColour(id, coat);
        setBaseHorseAge(id, 3);
        setHorseSex(id, sex);
        setHorseOwner(id, owner);
    }

    static std::string sjis(const char* utf8) {
        std::string out;
        EXPECT_TRUE(plat::utf8ToCp932(utf8, out)) << utf8;
        return out;
    }

    ScratchProgramFolder folder_;
};

}  // namespace qv::test
