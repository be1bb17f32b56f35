// Horse files and replay files: what the game writes reads back as the same horses and race,
// and every damaged or hostile file is refused before anything of the game changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RaceKeys.h"
#include "engine/Random.h"
#include "platform/Cp932.h"
#include "platform/SjisLiteral.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulator.h"
#include "tests/versus/VersusFixture.h"
#include "versus/rules/VersusFiles.h"
#include "versus/rules/VersusRaces.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Encodes the profile into a password first, because the image builder takes the password ready
// made beside the profile. The vector has its full kVersusFileSize before the call, since the
// builder writes through a bare pointer and cannot make it grow.
std::vector<std::uint8_t> versusFileOf(const RunnerProfile& profile) {
    char password[kHorsePasswordBufferSize];
    encodeHorsePassword(profile, password);
    std::vector<std::uint8_t> bytes(kVersusFileSize);
    buildVersusFileImage(profile, password, 12, 4, bytes.data());
    return bytes;
}

TEST_F(VersusTest, AHorseFileIs122BytesAndReadsBackAsTheSameHorseWhateverItsComment) {
    const Roster source = rosterOf(3);
    for (std::uint32_t i = 0; i < source.rosterCount(); ++i) {
        std::vector<std::uint8_t> bytes = versusFileOf(source.rosterEntry(i)->profile);
        ASSERT_EQ(bytes.size(), kVersusFileSize);
        EXPECT_EQ(std::memcmp(bytes.data(), "/* ", 3), 0);
        EXPECT_EQ(std::memcmp(bytes.data() + 43, " */\r\n", 5), 0) << "the comment is exactly 48 bytes";
        EXPECT_EQ(std::memcmp(bytes.data() + 120, "\r\n", 2), 0);
        // Only the text at bytes 3 to 42 is overwritten, with the comment marks left in place. A
        // reader that took the name or the weight from the comment would then fail the checks
        // below.
        std::memset(bytes.data() + 3, 'x', 40);
        Roster roster;
        ASSERT_EQ(addHorseFromVersusFile(roster, bytes), VersusFileCheck::Added);
        EXPECT_STREQ(roster.name(0), source.name(i));
        EXPECT_EQ(roster.weight(0), source.weight(i));
        // The jockey does not follow the source horse: one added from a file rides with the
        // generic extra jockey.
        EXPECT_EQ(roster.jockey(0), kGenericExtraJockey);
    }
}

TEST_F(VersusTest, HorseFilesOfAnotherSizeOrWithABadPasswordAreRefused) {
    const std::vector<std::uint8_t> good = versusFileOf(rosterOf(1).rosterEntry(0)->profile);
    std::vector<std::uint8_t> shorter(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> longer = good;
    longer.push_back('\n');
    std::vector<std::uint8_t> damaged = good;
    // Byte 60 lies inside the password, which starts at 48. The length stays 122, so this case
    // passes the size check and must be stopped by the password itself.
    damaged[60] = 'A';
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        VersusFileCheck expected;
    };
    const std::vector<Case> cases = {{"121 bytes", shorter, VersusFileCheck::WrongSize},
                                     {"123 bytes", longer, VersusFileCheck::WrongSize},
                                     {"empty", {}, VersusFileCheck::WrongSize},
                                     {"a broken password", damaged, VersusFileCheck::Refused}};
    // Each case gets a fresh roster, so a count of 0 proves that the refused file added nothing.
    for (const Case& c : cases) {
        Roster roster;
        EXPECT_EQ(addHorseFromVersusFile(roster, c.bytes), c.expected) << c.what;
        EXPECT_EQ(roster.rosterCount(), 0u) << c.what;
    }
    // The same good bytes are used again, so the full roster is the only reason left for the
    // refusal. The assert first makes sure that the world really supplied 16 horses.
    Roster full = rosterOf(16);
    ASSERT_EQ(full.rosterCount(), 16u);
    EXPECT_EQ(addHorseFromVersusFile(full, good), VersusFileCheck::Refused) << "a full roster";
}

// --- Replays -----------------------------------------------------------------------------------

class ReplayTest : public VersusTest {
protected:
    // A custom race of n roster horses set up, and its replay record.
    std::vector<std::uint8_t> customRaceReplay(Roster& roster, std::uint32_t n) {
        // The roster is the caller's, passed by reference, because the setup below gives its
        // horses their race numbers and the tests compare those afterwards.
        roster = rosterOf(n);
        CourseChoice course;
        validateCourseSelection(course);
        // A fixed seed makes the weather, going and numbers drawn by the setup the same on every
        // run. The record can only be built after that setup, since it describes the race now set.
        setRandomSeed(77);
        setupCustomRace(roster, course, kRandomWeatherChoice, "ゆうじょうカップ"_sj);
        std::vector<std::uint8_t> record(kReplayFileSize);
        buildReplayRecord(roster, record.data());
        return record;
    }

    // Runs whatever race the shared conditions and runner table hold at the moment, then reads the
    // runners from first place (0) to last. The result is shared too, so it must be copied out
    // before another race is run.
    static std::vector<std::uint32_t> finishingOrder() {
        raceSimulator().simulateRace(standAloneRunnerTable());
        std::vector<std::uint32_t> order;
        for (std::uint32_t p = 0; p < raceRunnerCount(); ++p) order.push_back(lastRaceResult().resultRunnerAtPlace(p));
        return order;
    }

    // The unmasked record with one change, summed and masked again as the game writes it.
    static std::vector<std::uint8_t> edited(std::vector<std::uint8_t> record,
                                            const std::function<void(std::uint8_t*)>& change) {
        // The byte at 1278 is the mask. XOR with the same value twice gives the first value back,
        // so this line unmasks and the later loop masks again.
        for (std::uint32_t i = 0; i < kReplaySummedBytes; ++i) record[i] ^= record[1278];
        change(record.data());
        // The sum is taken over the plain bytes, after the change and before masking. In any other
        // order the record would be refused for its sum, and the changed field would never be
        // tested.
        std::uint32_t sum = 0;
        for (std::uint32_t i = 0; i < kReplaySummedBytes; ++i) sum += record[i];
        for (std::uint32_t i = 0; i < kReplaySummedBytes; ++i) record[i] ^= record[1278];
        // The sum is stored low byte first in bytes 1279 to 1282, the last of the 1283. A sum of
        // 0x00012345 is written as 45 23 01 00.
        for (int i = 0; i < 4; ++i) record[1279 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
        return record;
    }
};

TEST_F(ReplayTest, AReplayIs1283BytesAndRunsTheSameRaceAgain) {
    Roster roster;
    const std::vector<std::uint8_t> record = customRaceReplay(roster, 8);
    const std::uint32_t seed = currentRaceSeed();
    const std::uint32_t going = currentRaceGoing();
    const std::vector<std::uint32_t> first = finishingOrder();
    ASSERT_EQ(first.size(), 8u);

    // Spoils the name and seed of the race just run, so the checks below can pass only if the
    // record brings them back.
    standAloneRaceConditions().setRaceName("べつのレース"_sj);
    standAloneRaceConditions().setRaceSeed(1);
    Roster replay;
    ASSERT_EQ(applyReplayRecord(record, replay), 1);
    ASSERT_EQ(replay.rosterCount(), 8u);
    EXPECT_STREQ(standAloneRaceConditions().raceNameText(), "ゆうじょうカップ"_sj);
    EXPECT_EQ(currentRaceSeed(), seed);
    EXPECT_EQ(currentRaceGoing(), going);
    for (std::uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(replay.raceIndex(i), roster.raceIndex(i));
        EXPECT_STREQ(replay.name(i), roster.name(i));
    }
    // The loaded horses must be placed as runners before the second race, so that the order
    // compared comes from the record and not from the runners of the first race.
    placeRosterRunners(replay);
    EXPECT_EQ(finishingOrder(), first);
}

TEST_F(ReplayTest, TwoReplaysOfOneRaceDifferInTheirBytesButNotInTheRace) {
    Roster roster;
    const std::vector<std::uint8_t> a = customRaceReplay(roster, 6);
    std::vector<std::uint8_t> b(kReplayFileSize);
    // Another random state for the same roster and race: the two records must differ as bytes, yet
    // both must load.
    setRandomSeed(1234);
    buildReplayRecord(roster, b.data());
    EXPECT_NE(a, b);
    Roster ra;
    Roster rb;
    ASSERT_EQ(applyReplayRecord(a, ra), 1);
    ASSERT_EQ(applyReplayRecord(b, rb), 1);
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_TRUE(sameProfile(ra.rosterEntry(i)->profile, rb.rosterEntry(i)->profile));
}

TEST_F(ReplayTest, ChangingAnyByteOfTheRecordIsRefusedAndChangesNothing) {
    Roster roster;
    const std::vector<std::uint8_t> record = customRaceReplay(roster, 5);
    // This seed and the two-horse roster are markers. The record holds another race with five
    // horses, so even a partly applied record would show.
    standAloneRaceConditions().setRaceSeed(4242);
    Roster replay = rosterOf(2);
    for (std::uint32_t i = 0; i < kReplaySummedBytes; ++i) {
        std::vector<std::uint8_t> changed = record;
        // Flipping the lowest bit of a masked byte flips it in the plain byte too, so the sum
        // moves by exactly 1 up or down and can never come out right by chance.
        changed[i] ^= 0x01;
        ASSERT_EQ(applyReplayRecord(changed, replay), 0) << "byte " << i;
    }
    EXPECT_EQ(currentRaceSeed(), 4242u);
    EXPECT_EQ(replay.rosterCount(), 2u);
    std::vector<std::uint8_t> shorter(record.begin(), record.end() - 1);
    std::vector<std::uint8_t> longer = record;
    longer.push_back(0);
    EXPECT_EQ(applyReplayRecord(shorter, replay), 0);
    EXPECT_EQ(applyReplayRecord(longer, replay), 0);
}

TEST_F(ReplayTest, FieldsOutOfRangeAreRefusedEvenWithARightSum) {
    Roster roster;
    const std::vector<std::uint8_t> record = customRaceReplay(roster, 6);
    struct Case {
        const char* what;
        std::function<void(std::uint8_t*)> change;
    };
    // Byte 0 is the runner count, 1 to 49 the name, 50 to 53 track, surface, going and weather, 55
    // and 56 the race id with its low byte first (0x061B is 1563), and 57 the distance. From 62,
    // 78 and 94 run the slots, jockeys and weights, one byte a runner, and from 126 the passwords,
    // 72 bytes each, so 126 + 72 * 2 is the start of the third.
    const std::vector<Case> cases = {
        {"17 runners", [](std::uint8_t* r) { r[0] = 17; }},
        {"255 runners", [](std::uint8_t* r) { r[0] = 255; }},
        {"a name without its end", [](std::uint8_t* r) { std::memset(r + 1, 'A', 49); }},
        {"track 61", [](std::uint8_t* r) { r[50] = 61; }},
        {"track 200", [](std::uint8_t* r) { r[50] = 200; }},
        {"surface 2", [](std::uint8_t* r) { r[51] = 2; }},
        {"going 4", [](std::uint8_t* r) { r[52] = 4; }},
        {"weather 4", [](std::uint8_t* r) { r[53] = 4; }},
        {"race id 1563", [](std::uint8_t* r) { r[55] = 0x1B; r[56] = 0x06; }},
        {"distance 28", [](std::uint8_t* r) { r[57] = 28; }},
        {"a slot twice", [](std::uint8_t* r) { r[63] = r[62]; }},
        {"slot 6 of 6", [](std::uint8_t* r) { r[62] = 6; }},
        {"jockey 240", [](std::uint8_t* r) { r[78] = 240; }},
        {"weight 47", [](std::uint8_t* r) { r[94] = 47; }},
        {"weight 80", [](std::uint8_t* r) { r[95] = 80; }},
        {"a broken password", [](std::uint8_t* r) { r[126 + 72 * 2] = 'A'; }},
    };
    for (const Case& c : cases) {
        Roster replay;
        EXPECT_EQ(applyReplayRecord(edited(record, c.change), replay), 0) << c.what;
        EXPECT_EQ(replay.rosterCount(), 0u) << c.what;
    }
    // A count below 5 still loads (the race is then not run), with its runners in slots 0-3.
    Roster replay;
    // The record was made for six runners, so its first four slots may include 4 or 5, which a
    // count of 4 does not allow. They are rewritten as 0 to 3, each once.
    const auto fewer = edited(record, [](std::uint8_t* r) {
        r[0] = 4;
        for (std::uint8_t i = 0; i < 4; ++i) r[62 + i] = i;
    });
    EXPECT_EQ(applyReplayRecord(fewer, replay), 1);
    EXPECT_EQ(replay.rosterCount(), 4u);
}

TEST_F(ReplayTest, DefaultNamesStayOneNameInTheVersusFolder) {
    // With a race of the programme the file name follows from the race id alone; with
    // kCustomRaceId it is the name set in the conditions.
    standAloneRaceConditions().setRaceId(race_id::KingGeorge);
    EXPECT_EQ(defaultReplayFileName(), std::string("ＫＧ＆ＱＥＳ.VTR"));
    standAloneRaceConditions().setRaceId(kCustomRaceId);
    standAloneRaceConditions().setRaceName("カスタムレース"_sj);
    EXPECT_EQ(defaultReplayFileName(), "カスタムレース.VTR");
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each separator and each dot at the start becomes an underscore, while later dots stay.
    // "../../etc/passwd" turns its first two dots and the slash into "___", keeps the next "..",
    // and ends as "___.._etc_passwd". An empty name becomes "_", so there is always something to
    // call the file.
    const Case cases[] = {
        {"ソニック"_sj, "ソニック"},  // 0x5C is the second byte of ソ, not a separator
        {"../../etc/passwd", "___.._etc_passwd"},
        {"..", "__"},
        {"a\\b", "a_b"},
        {"", "_"},
        {".hidden", "_hidden"},
    };
    for (const Case& c : cases) EXPECT_EQ(safeFileName(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace qv::test
