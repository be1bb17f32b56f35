// Owners: crown names, the player and the club owner, fame ranks, faces and names.
#include <gtest/gtest.h>

#include "NamesFixture.h"
#include "platform/SjisLiteral.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Exercises the owner getters and setters on a world whose every owner is known in advance. SetUp
// writes a word file and an owner file into the test's folder and passes them through the game's
// own loaders, so each test starts with owners called by words 2 and 3, in state 1 except for the
// club. Owner 3 also has company words and owner 4 crown names. The tests then change the loaded
// block through setters and read it back through getters. The fixtures stay in owners_, so a test
// can build the same file again and damage it.
class Owners : public NamesTest {
protected:
    void SetUp() override {
        NamesTest::SetUp();
        // Name words: 0 大和 1 興業 2 高橋 3 一郎.
        const std::vector<std::string> words = {sjis("大和"), sjis("興業"), sjis("高橋"), sjis("一郎")};
        ASSERT_TRUE(folder_.write("HUNAME.QVL", kit::humanNameFileImage(words, sjis("－－－"))));
        ASSERT_TRUE(setUpHumanNames());
        // The order gives the ids: ミナセ is part 0 and アオバ is part 1, which is what owner 4's crown
        // names below refer to.
        installDictionary({{"ミナセ", Attr{}.word()}, {"アオバ", Attr{}.word()}});
        std::vector<kit::OwnerFixture>& owners = owners_;
        for (std::uint32_t id = 0; id < kOwnerCount; ++id) {
            kit::OwnerFixture o;
            o.id = id;
            o.familyName = 2;
            o.givenName = 3;
            // State 0 keeps the club out of the game. The last refusal case depends on this,
            // because a design may be shared with an owner who takes no part.
            o.state = id == kClubOwnerId ? 0 : 1;
            // Each owner's colours are his own, as the loader asks.
            o.colours[0] = id % 13;
            // The pair gives the id back as 13 * second + first, so no two owners match: owner 30
            // gets 4 and 2. Both values stay within 0 to 12.
            o.colours[1] = id / 13;
            owners.push_back(o);
        }
        owners[3].companyNames[0] = 0;
        owners[3].companyNames[1] = 1;
        owners[4].crownNames[0] = 0;
        owners[4].crownNames[1] = 1;
        // Only slot 1 gets a position. Slot 0 keeps a name without one, the state in which a crown
        // name must not count.
        owners[4].crownPositions[1] = 2;
        ASSERT_TRUE(folder_.write("OWDATA.QVL", kit::ownerFileImage(owners)));
        ASSERT_TRUE(loadOwnerFile());
    }

    std::vector<kit::OwnerFixture> owners_;
};

// A new game reads OWDATA.QVL through this loader. Owners taking part that the game cannot
// tell apart by their colours, or whose patterns and colours lie past what the pattern tables
// and the silks index, make the file one the game cannot use: it is refused whole.
TEST_F(Owners, AnOwnerFileTheGameCannotUseIsRefusedWhole) {
    const std::vector<std::uint8_t> sound = kit::ownerFileImage(owners_);
    // Points at byte 24 of an owner's record. The four bytes there hold the patterns and colours
    // together, so copying them from another owner copies the whole design.
    const auto word24 = [](std::vector<std::uint8_t>& image, std::uint32_t owner) {
        return image.data() + owner * OwnerTable::recordSize + 24;
    };
    const struct {
        const char* what;
        // Each damage function is a captureless lambda, which converts to this plain pointer. That
        // is why the word24 helper is passed in as an argument instead of being captured.
        void (*damage)(std::vector<std::uint8_t>& image, decltype(word24) at);
        bool refused;
    } cases[] = {
        {"zero-filled: no owner takes part", [](auto& image, auto) { std::fill(image.begin(), image.end(), 0); }, true},
        {"two owners in one design", [](auto& image, auto at) { std::memcpy(at(image, 5), at(image, 6), 4); }, true},
        {"a pattern past the tables",
         [](auto& image, auto at) {
             // ORing can only raise the pattern held from bit 16 up, so it ends at 18 or more
             // whatever was there. 17 is the highest pattern the setters accept. The colour case
             // works the same way: 0xD0 in the second byte makes its upper four bits at least 13,
             // while the colours end at 12.
             storeLittle<std::uint32_t>(at(image, 7), loadLittle<std::uint32_t>(at(image, 7)) | 18u << 16);
         },
         true},
        {"a colour past the silks", [](auto& image, auto at) { at(image, 8)[1] |= 0xD0; }, true},
        {"the club, taking no part, in the player's design",
         [](auto& image, auto at) { std::memcpy(at(image, kClubOwnerId), at(image, kPlayerOwnerId), 4); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh copy, so one damage never carries over into the next.
        std::vector<std::uint8_t> image = sound;
        c.damage(image, word24);
        ASSERT_TRUE(folder_.write("OWDATA.QVL", image));
        // Fills the block with a marker before loading. If a refused file had been partly copied
        // in, the first byte would no longer be 0x5A.
        std::memset(OwnerMem.data(), 0x5A, OwnerTable::blockSize);
        EXPECT_EQ(loadOwnerFile(), !c.refused);
        EXPECT_EQ(OwnerMem.data()[0], c.refused ? 0x5A : image[0]) << "the block is untouched when refused";
    }
}

TEST_F(Owners, CrownNamesCountOnlyWithAPosition) {
    EXPECT_EQ(ownerCrownNameId(4, 0), kNoNamePart);  // a name, but position 0
    EXPECT_EQ(ownerCrownNameId(4, 1), 1u);
    // Slot 1 is valid here, yet the count is 0, because slot 0 has no position. Once slot 0 gets
    // position 3 both count, and taking slot 1's position away leaves 1.
    EXPECT_EQ(ownerCrownNameCount(4), 0u);
    setOwnerCrownNamePosition(4, 0, 3);
    EXPECT_EQ(ownerCrownNameCount(4), 2u);
    EXPECT_STREQ(ownerCrownName(4, 0), "ミナセ"_sj);
    setOwnerCrownNamePosition(4, 1, 0);
    EXPECT_EQ(ownerCrownNameCount(4), 1u);
    EXPECT_EQ(ownerCrownNameId(4, 2), kNoNamePart);
    EXPECT_EQ(ownerCrownNameId(50, 0), kNoNamePart);
}

TEST_F(Owners, ThePlayersAndTheClubsCrownNames) {
    // Positions come first, since an id reads as none while its slot has no position. Without them
    // the checks after setPlayerCrownNames would fail even with the names set.
    setOwnerCrownNamePosition(kPlayerOwnerId, 0, 1);
    setOwnerCrownNamePosition(kPlayerOwnerId, 1, 1);
    // Three names are more than the player can have, so the call changes nothing and the count
    // stays 0.
    setPlayerCrownNames(3);
    EXPECT_EQ(ownerCrownNameCount(kPlayerOwnerId), 0u);
    setPlayerCrownNames(2);
    // Typed names have ids of their own, apart from the dictionary parts 0 and 1: 14996 and 14997
    // for the player, 14998 for the club. The text behind them comes from setPlayerCrownName.
    EXPECT_EQ(ownerCrownNameId(kPlayerOwnerId, 0), 14996u);
    EXPECT_EQ(ownerCrownNameId(kPlayerOwnerId, 1), 14997u);
    setPlayerCrownName(1, "ホクト"_sj);
    EXPECT_STREQ(ownerCrownName(kPlayerOwnerId, 1), "ホクト"_sj);
    clearPlayerCrownNames();
    EXPECT_EQ(ownerCrownNameCount(kPlayerOwnerId), 0u);
    setOwnerCrownNamePosition(kClubOwnerId, 0, 2);
    setClubCrownNames(1);
    EXPECT_EQ(ownerCrownNameId(kClubOwnerId, 0), 14998u);
    EXPECT_EQ(ownerCrownNameId(kClubOwnerId, 1), kNoNamePart);
    clearClubCrownNames();
    EXPECT_EQ(ownerCrownNameId(kClubOwnerId, 0), kNoNamePart);
}

TEST_F(Owners, FameFromRacesCountsForThePlayerSideOnly) {
    setOwnerFame(5, 300);
    // For an owner outside the player's side the call adds nothing and returns the fame he already
    // has.
    EXPECT_EQ(addPlayerSideFame(5, 100), 300u);
    EXPECT_EQ(ownerFame(5), 300u);
    setOwnerFame(kPlayerOwnerId, 9950);
    // 9950 + 100 would be 10050, and the sum stops at 10000. The plain setter behaves differently:
    // it ignores 10001 and leaves the old 300 in place.
    EXPECT_EQ(addPlayerSideFame(kPlayerOwnerId, 100), 10000u);
    setOwnerFame(5, 10001);
    EXPECT_EQ(ownerFame(5), 300u);
}

TEST_F(Owners, FameRanksShareEqualFame) {
    // SetUp put nearly everyone in state 1. Clearing owners 0 to 39 leaves just the four below to
    // be ranked.
    for (std::uint32_t o = 0; o < 40; ++o) setOwnerState(o, 0);
    const std::uint32_t owners[] = {7, 2, 30, 12};
    const std::uint32_t fames[] = {900, 700, 700, 500};
    for (int i = 0; i < 4; ++i) {
        setOwnerState(owners[i], 2);
        setOwnerFame(owners[i], fames[i]);
    }
    EXPECT_EQ(ownerFameRank(7), 1u);
    EXPECT_EQ(ownerFameRank(2), 2u);
    EXPECT_EQ(ownerFameRank(30), 2u);
    // A rank is one more than the number of owners with greater fame. Three stand above 500, so
    // the two sharing rank 2 leave rank 3 empty.
    EXPECT_EQ(ownerFameRank(12), 4u);
    EXPECT_EQ(ownerFameRank(5), 41u);   // state 0
    EXPECT_EQ(ownerFameRank(45), 41u);  // above 39
}

TEST_F(Owners, ThePlayersFarmIsLinkedFromTheEighthWeek) {
    setOwnerFarm(kPlayerOwnerId, kPlayerFarm);
    // Months count from 0, so this is February. The farm is already stored, but the getter holds
    // it back until the date reaches March.
    setCurrentDate(1, 3, 0);
    EXPECT_EQ(ownerFarm(kPlayerOwnerId), kNoBreeder);
    setCurrentDate(2, 0, 0);
    EXPECT_EQ(ownerFarm(kPlayerOwnerId), kPlayerFarm);
    // From the second year on there is no waiting: with the year counter at 1, even the first week
    // of January shows the farm.
    GameStateLayout::YearCounter::set(gameState().bytes, 1);
    setCurrentDate(0, 0, 0);
    EXPECT_EQ(ownerFarm(kPlayerOwnerId), kPlayerFarm);
    setOwnerFarm(5, 51);
    EXPECT_EQ(ownerFarm(5), kNoBreeder);
}

TEST_F(Owners, TheClubIsShownByItsTypedName) {
    EXPECT_FALSE(isCompanyOwner(kClubOwnerId));
    // Typing a name does not make the club a company. showClubByName does that by putting
    // kClubNameWord in its first company slot, and hideClubName undoes it.
    setClubName("ミナミクラブ"_sj);
    EXPECT_STREQ(ownerCompanyName(kClubOwnerId), "ミナミクラブ"_sj);
    showClubByName();
    EXPECT_TRUE(isCompanyOwner(kClubOwnerId));
    EXPECT_EQ(ownerCompanyNameId(kClubOwnerId, 0), kClubNameWord);
    hideClubName();
    EXPECT_FALSE(isCompanyOwner(kClubOwnerId));
    EXPECT_STREQ(ownerCompanyName(3), "大和興業"_sj);
    EXPECT_TRUE(isCompanyOwner(3));
    EXPECT_FALSE(isCompanyOwner(5));
    setClubOwnerFamilyNameId(5, 0);
    EXPECT_EQ(ownerFamilyNameId(5), 2u);  // only the club owner takes these
    setClubOwnerFamilyNameId(kClubOwnerId, 0);
    EXPECT_STREQ(ownerPersonName(kClubOwnerId), "大和一郎"_sj);
}

TEST_F(Owners, ThePlayerIsNamedAndFacedFromHisRecord) {
    setPlayerFamilyName("長谷川"_sj);
    setPlayerGivenName("健一郎"_sj);
    EXPECT_STREQ(ownerFamilyName(kPlayerOwnerId), "長谷川"_sj);
    EXPECT_STREQ(ownerPersonName(kPlayerOwnerId), "長谷川健一郎"_sj);
    EXPECT_STREQ(ownerPersonName(5), "高橋一郎"_sj);
    EXPECT_STREQ(ownerPersonName(50), "");
    // The player wears the current secretary's portrait, the club owner his friend's face.
    kit::SecretaryFixture secretary;
    secretary.familyName = 2;
    secretary.givenName = 3;
    secretary.pictureBase = 364;
    kit::SecretaryFixture other;
    other.index = 1;
    other.familyName = 0;
    other.givenName = 1;
    // The flag and the swapped name words keep the two secretaries distinct. The first has picture
    // base 364, and summer adds 1, giving face 365.
    other.flag = true;
    kit::FriendFixture friend2;
    friend2.index = 2;
    friend2.familyName = 0;
    friend2.givenName = 1;
    friend2.face = 362;
    ASSERT_TRUE(folder_.write("SCDATA.QVL", kit::secretaryFileImage({secretary, other})));
    ASSERT_TRUE(folder_.write("FRDATA.QVL", usableFriendFileImage({friend2})));
    ASSERT_TRUE(loadSecretaryFile());
    ASSERT_TRUE(loadFriendFile());
    setCurrentDate(6, 0, 0);  // July: summer, base + 1
    EXPECT_EQ(ownerFaceId(kPlayerOwnerId).number(), 365u);
    setClubOwnerFriend(2);
    EXPECT_EQ(ownerFaceId(kClubOwnerId).number(), 362u);
}

TEST_F(Owners, RangesAndPatternTables) {
    setOwnerTrainer(5, 0, 90);
    EXPECT_EQ(ownerTrainer(5, 0), kNoTrainer);
    setOwnerTrainer(5, 0, 7);
    // 91 is out of range and is dropped, so trainer 7 stays. Patterns and regions follow the same
    // rule: pattern 18 and region 6 leave the earlier 0.
    setOwnerTrainer(5, 0, 91);
    EXPECT_EQ(ownerTrainer(5, 0), 7u);
    EXPECT_EQ(ownerTrainer(5, 2), kNoTrainer);
    setOwnerPattern1(5, 17);
    EXPECT_EQ(ownerPattern1Picture(5), 2u);
    setOwnerPattern2(5, 18);
    EXPECT_EQ(ownerPattern2(5), 0u);
    EXPECT_EQ(patternPicture1(7), 11u);
    EXPECT_EQ(patternPicture2(7), 5u);
    EXPECT_EQ(pattern2SceneVariant(12), 0u);
    // A damaged value read from a save indexes nothing outside the tables.
    EXPECT_EQ(patternPicture1(31), 0u);
    EXPECT_EQ(pattern1SceneVariant(12), 0u);
    setOwnerRegion(5, 6);
    EXPECT_EQ(ownerRegion(5), 0u);
    setOwnerRegion(5, 5);
    EXPECT_STREQ(ownerRegionName(5), "仏国"_sj);
    EXPECT_EQ(addOwnerG1Win(5), 1u);
    // The total stops at 99,999,999 instead of taking the full 200,000,000, and the call returns
    // the capped sum.
    EXPECT_EQ(addOwnerPrizeMoney(5, 200'000'000), 99'999'999u);
}

}  // namespace
}  // namespace qv::test
