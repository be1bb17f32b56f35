// Friends and secretaries: tables without a spare record, story stages and seasonal portraits.
#include <gtest/gtest.h>

#include "NamesFixture.h"
#include "platform/SjisLiteral.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Every test starts with the same words, friends and secretaries loaded. The tests compare names,
// faces and portraits with the numbers set here, so changing a fixture value means changing those
// expectations too.
class FriendsAndSecretaries : public NamesTest {
protected:
    void SetUp() override {
        NamesTest::SetUp();
        // Positions in this list are the name ids used below: 0 to 3 are real words, and id 4,
        // equal to the count, is the none entry. The words go in first because friends and
        // secretaries are accepted only when their names fall within them.
        const std::vector<std::string> words = {sjis("相沢"), sjis("美咲"), sjis("桜井"), sjis("恵")};
        ASSERT_TRUE(folder_.write("HUNAME.QVL", kit::humanNameFileImage(words, sjis("－－－"))));
        ASSERT_TRUE(setUpHumanNames());
        kit::FriendFixture f;
        // Friend 3 is the last of the four, so index 4 in the tests is the first one out of range.
        f.index = 3;
        f.familyName = 0;
        f.givenName = 1;
        f.face = 363;
        f.sex = 1;
        kit::SecretaryFixture s0;
        s0.index = 0;
        s0.familyName = 2;
        s0.givenName = 3;
        s0.pictureBase = 364;
        // Only one of the two secretaries carries the flag; a file where both flags are alike is
        // refused.
        s0.flag = true;
        kit::SecretaryFixture s1;
        s1.index = 1;
        s1.familyName = 0;
        s1.givenName = 3;
        s1.pictureBase = 368;
        // One unusable friend makes the whole table refused, so the image built around this single
        // friend must hold four acceptable ones.
        ASSERT_TRUE(folder_.write("FRDATA.QVL", usableFriendFileImage({f})));
        ASSERT_TRUE(folder_.write("SCDATA.QVL", kit::secretaryFileImage({s0, s1})));
        ASSERT_TRUE(loadFriendFile());
        ASSERT_TRUE(loadSecretaryFile());
    }
};

TEST_F(FriendsAndSecretaries, InvalidIndexesReadDefaultsAndTouchNothing) {
    // The whole table is compared, not just one friend, so a write whose bad index wrapped round
    // onto a real friend would show.
    const std::vector<std::uint8_t> before(FriendMem.data(), FriendMem.data() + kFriendMemSize);
    EXPECT_EQ(friendFaceId(4).number(), 0u);
    EXPECT_EQ(friendStage(4), 0u);
    setFriendStage(4, 1);
    setFriendStage(0xFFFF, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(FriendMem.data(), FriendMem.data() + kFriendMemSize), before);
    // An invalid friend's family name id is the word count, here 4, which is why the family name
    // reads as the none entry while the full name reads empty.
    EXPECT_EQ(friendFamilyNameId(4), humanNameCount());
    EXPECT_STREQ(friendFamilyName(4), "－－－"_sj);
    EXPECT_STREQ(friendName(4), "");
    EXPECT_EQ(secretaryFace(2).number(), 0u);
    EXPECT_EQ(secretaryPortrait(2).number(), 0u);
    EXPECT_STREQ(secretaryName(2), "");
    EXPECT_FALSE(isSecretaryFlagSet(2));
}

TEST_F(FriendsAndSecretaries, StoryStages) {
    EXPECT_FALSE(hasMetFriend(3));
    // Stage 4 is one past the highest stage, 3, and must not stick: the friend still reads 0 and
    // counts as not met.
    setFriendStage(3, 4);
    EXPECT_EQ(friendStage(3), 0u);
    setFriendStage(3, 1);
    EXPECT_TRUE(hasMetFriend(3));
    setFriendStage(3, 3);
    EXPECT_EQ(friendStage(3), 3u);
    EXPECT_EQ(friendFaceId(3).number(), 363u);  // the stage leaves the face and sex alone
    EXPECT_TRUE(isFemaleFriend(3));
    EXPECT_STREQ(friendName(3), "相沢美咲"_sj);
    EXPECT_EQ(friendSceneFaceId().number(), 407u);
}

TEST_F(FriendsAndSecretaries, PortraitsChangeWithTheSeason) {
    // The month counts from 0, and the expected portrait is the secretary's picture base plus an
    // offset. The offset depends on the secretary as well as the season: in spring secretary 0
    // shows 364 + 2 and secretary 1 shows 368 + 0.
    struct Case {
        std::uint32_t month;
        bool atFarm;
        std::uint32_t secretary;
        std::uint32_t portrait;
    };
    const Case cases[] = {
        {4, false, 0, 366},   // May: spring, base + 2
        {6, false, 0, 365},   // July: summer, base + 1
        {11, false, 0, 367},  // December: winter, base + 3
        {4, false, 1, 368},   // secretary 1 in spring: base + 0
        {2, true, 0, 367},    // March at the farm: the shifted season is still winter
        {2, false, 0, 366},   // March elsewhere: spring
    };
    for (const Case& c : cases) {
        setCurrentDate(c.month, 0, 0);
        // Set for each case because the setting persists between calls; March gives 367 with it on
        // and 366 with it off.
        setShiftedSeasonPortraits(c.atFarm ? 1 : 0);
        EXPECT_EQ(secretaryPortrait(c.secretary).number(), c.portrait) << c.month << " " << c.atFarm;
    }
    setShiftedSeasonPortraits(0);
    // The face does not follow the season. The last case left the date in March, where secretary
    // 0's portrait is 366, yet the face stays at 364; secretary 1's face is base + 2.
    EXPECT_EQ(secretaryFace(0).number(), 364u);
    EXPECT_EQ(secretaryFace(1).number(), 370u);
    EXPECT_TRUE(isSecretaryFlagSet(0));
    EXPECT_FALSE(isSecretaryFlagSet(1));
    EXPECT_STREQ(secretaryName(0), "桜井恵"_sj);
}

// The start-up reads the first twelve bytes of SCDATA.QVL: two secretaries named by words of
// HUNAME.QVL and told apart by their flags, or the file is one the game cannot use.
TEST_F(FriendsAndSecretaries, SecretariesTheGameCannotUseAreRefusedWhole) {
    kit::SecretaryFixture s0;
    s0.familyName = 2;
    s0.givenName = 3;
    s0.pictureBase = 300;
    // Both secretaries share the same two words and picture base, so a sound file may repeat them;
    // the flag is what must differ.
    kit::SecretaryFixture s1 = s0;
    s1.index = 1;
    s1.flag = true;
    const std::vector<std::uint8_t> sound = kit::secretaryFileImage({s0, s1});
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        MasterFileResult result;
    } cases[] = {
        {"sound, with bytes after the records",
         [&] {
             // Twenty bytes in all: the two six-byte records load and the eight trailing bytes do
             // no harm.
             std::vector<std::uint8_t> b = sound;
             b.insert(b.end(), 8, 0xEE);
             return b;
         }(),
         MasterFileResult::Loaded},
        {"zero-filled: the flags alike", std::vector<std::uint8_t>(12, 0), MasterFileResult::Refused},
        {"byte-flipped: names past the words",
         [&] {
             std::vector<std::uint8_t> b = sound;
             // Flipping leaves the two flags different from each other, so it is the names that
             // get this file refused: word 2 becomes 0xFFFD.
             for (std::uint8_t& x : b) x = static_cast<std::uint8_t>(~x);
             return b;
         }(),
         MasterFileResult::Refused},
        {"a given name past the words",
         [&] {
             std::vector<std::uint8_t> b = sound;
             // Byte 8 is the low byte of secretary 1's given name (6 + 2); 4 is the first id past
             // words 0 to 3.
             b[8] = 4;
             return b;
         }(),
         MasterFileResult::Refused},
        {"shorter than the two records", std::vector<std::uint8_t>(sound.begin(), sound.begin() + 11),
         MasterFileResult::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(folder_.write("SCDATA.QVL", c.bytes));
        // The fill makes a refused read visible: byte 11, the last of the two records, must still
        // be 0x5A afterwards.
        std::memset(SecretaryMem.data(), 0x5A, kSecretaryMemSize);
        EXPECT_EQ(readSecretaryFile(), c.result);
        const bool loaded = c.result == MasterFileResult::Loaded;
        EXPECT_EQ(SecretaryMem.data()[11], loaded ? sound[11] : 0x5A);
    }
    // An absent file gives a result of its own, distinct from a file that is there but refused.
    folder_.remove("SCDATA.QVL");
    EXPECT_EQ(readSecretaryFile(), MasterFileResult::Missing);
}

// A new game reads FRDATA.QVL whole: four friends, each named by two words of HUNAME.QVL and
// with a face of FACEGRP.QVL (ids 0-407), or the file is one the game cannot use and the
// friends stay as they were.
TEST_F(FriendsAndSecretaries, FriendsTheGameCannotUseAreRefusedWhole) {
    // The values sit on the limits: words 0 and 3, faces 0 and 407. Friend 3 uses word 3 for both
    // names, which is allowed.
    const std::vector<std::uint8_t> sound =
        kit::friendFileImage({{0, 0, 1, 0, 0, 0}, {1, 2, 3, 200, 0, 2}, {2, 0, 3, 407, 1, 0}, {3, 3, 3, 363, 1, 3}});
    // Little-endian words at byte offsets of the image: friend i's family name at 6i, its
    // given name at 6i + 2, its face and flags at 6i + 4.
    const auto with = [&](std::size_t offset, std::uint16_t word) {
        // Each case patches a fresh copy, so exactly one word differs from the sound image. The
        // face cases keep the friend's other bits: 0x0400 is friend 2's sex and 2 << 11 is friend
        // 1's stage.
        std::vector<std::uint8_t> b = sound;
        b[offset] = static_cast<std::uint8_t>(word & 0xFF);
        b[offset + 1] = static_cast<std::uint8_t>(word >> 8);
        return b;
    };
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool loaded;
    } cases[] = {
        {"sound: words 0 to 3 and faces 0 to 407", sound, true},
        {"friend 0's family name the none entry after the last word", with(0, 4), false},
        {"friend 3's given name the club's special word", with(20, 0xFFFD), false},
        {"friend 1's given name the empty special word", with(8, 0xFFFE), false},
        {"friend 2's face 408, which has no picture", with(16, 408 | 0x0400), false},
        {"friend 1's face 1023", with(10, 0x03FF | (2 << 11)), false},
        {"byte-flipped",
         [&] {
             std::vector<std::uint8_t> b = sound;
             for (std::uint8_t& x : b) x = static_cast<std::uint8_t>(~x);
             return b;
         }(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(folder_.write("FRDATA.QVL", c.bytes));
        std::memset(FriendMem.data(), 0x5A, kFriendMemSize);
        EXPECT_EQ(loadFriendFile(), c.loaded);
        // The check takes a bare pointer with no length, so every image in the table has to be a
        // full four records long.
        EXPECT_EQ(areFriendsUsable(c.bytes.data()), c.loaded);
        EXPECT_EQ(std::vector<std::uint8_t>(FriendMem.data(), FriendMem.data() + kFriendMemSize),
                  c.loaded ? c.bytes : std::vector<std::uint8_t>(kFriendMemSize, 0x5A));
    }
}

TEST_F(FriendsAndSecretaries, FilesOfAnotherSizeAreRefused) {
    ASSERT_TRUE(folder_.write("FRDATA.QVL", std::vector<std::uint8_t>(30, 0xFF)));
    EXPECT_FALSE(loadFriendFile());
    // A failed load keeps what was loaded before: the friend and the secretary still have the
    // faces given in SetUp.
    EXPECT_EQ(friendFaceId(3).number(), 363u);
    folder_.remove("SCDATA.QVL");
    EXPECT_FALSE(loadSecretaryFile());
    EXPECT_EQ(secretaryFace(0).number(), 364u);
}

}  // namespace
}  // namespace qv::test
