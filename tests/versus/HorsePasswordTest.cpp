// Horse passwords: the tables they are written with, the round trip of every field, and the
// refusal of texts that were typed or carried wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "platform/SjisLiteral.h"
#include "tests/versus/VersusFixture.h"
#include "versus/rules/VersusTables.h"

namespace qv::test {
namespace {

using namespace plat::literals;
namespace pf = profile_fields;

// The braces pick the vector's iterator range constructor, so this is an owned copy that later
// changes to the tables cannot reach.
std::vector<std::uint8_t> bytesOf(const std::uint8_t* p, std::size_t n) { return {p, p + n}; }

// --- The tables of VSDATA.QVL --------------------------------------------------------------------

TEST_F(VersusTest, DamagedTablesAreRefusedAndTheTablesInUseStay) {
    // A copy, not a reference: it is what the tables in use are compared with after each refusal.
    const VersusTables good = versusTables();
    const auto names = bytesOf(good.nameChars, sizeof good.nameChars);
    const auto text = bytesOf(good.textChars, sizeof good.textChars);
    // The rows lie flat one after another, 27 bytes each, so entry p of row r is at 27 * r + p.
    // The 432 bytes make 16 permutations.
    const auto perms = bytesOf(&good.permutations[0][0], sizeof good.permutations);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> names, text, perms;
    };
    auto longer = [](std::vector<std::uint8_t> v) { v.push_back(0x83); return v; };
    auto shorter = [](std::vector<std::uint8_t> v) { v.pop_back(); return v; };
    // Writes the first character over the second. The size stays right, so it takes a check for
    // duplicates to refuse this.
    auto repeated = [](std::vector<std::uint8_t> v) { v[2] = v[0]; v[3] = v[1]; return v; };
    // Byte 4 is the first byte of the third character, and 'A' is no lead byte.
    auto singleByte = [](std::vector<std::uint8_t> v) { v[4] = 'A'; return v; };
    // Row 3, entry 5. A row holds positions 0 to 26, so 27 is the first value out of range.
    auto outOfRecord = [](std::vector<std::uint8_t> v) { v[27 * 3 + 5] = 27; return v; };
    // In row 2 one position now occurs twice and another is missing, though each value is still in
    // range.
    auto twice = [](std::vector<std::uint8_t> v) { v[27 * 2 + 4] = v[27 * 2 + 5]; return v; };
    // Row 7 is still a proper permutation after this swap. It is refused because entry 9 has to
    // stay where it is.
    auto movesNine = [](std::vector<std::uint8_t> v) { std::swap(v[27 * 7 + 9], v[27 * 7 + 10]); return v; };
    // Each case spoils one table and passes the other two intact, so a refusal can be put down to
    // the named damage.
    const std::vector<Case> cases = {
        {"names 171 bytes", longer(names), text, perms},     {"names 169 bytes", shorter(names), text, perms},
        {"text 133 bytes", names, longer(text), perms},      {"text 131 bytes", names, shorter(text), perms},
        {"perms 433 bytes", names, text, longer(perms)},     {"perms 431 bytes", names, text, shorter(perms)},
        {"a name twice", repeated(names), text, perms},      {"a text character twice", names, repeated(text), perms},
        {"a single-byte character", names, singleByte(text), perms},
        {"position 27", names, text, outOfRecord(perms)},    {"a position twice", names, text, twice(perms)},
        {"byte 9 moved", names, text, movesNine(perms)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(setVersusTables(c.names, c.text, c.perms)) << c.what;
        // Compares all three tables with the copy from the start, so a damaged table that was
        // stored before it was checked would show here.
        EXPECT_EQ(std::memcmp(&versusTables(), &good, sizeof good), 0) << c.what;
    }
    // The same bytes undamaged are accepted, which shows that the refusals above come from the
    // damage and not from how the vectors were made.
    EXPECT_TRUE(setVersusTables(names, text, perms));
}

// --- Round trip ----------------------------------------------------------------------------------

RunnerProfile fullProfile(const char* name, std::uint32_t seed) {
    // Zeroed first, so that bits no setter below writes are the same in every profile that is
    // compared.
    RunnerProfile p{};
    setProfileName(p, name);
    // Gives 0 to range - 1, repeatable for a seed. The salt differs from field to field, so that
    // fields with the same range need not get the same value and a mix-up between them can show.
    // Seed 100 with salt 1 and range 201 gives 896629 % 201 = 169.
    const auto v = [seed](std::uint32_t salt, std::uint32_t range) { return (seed * 7919 + salt * 104729) % range; };
    pf::Form::set(p.bytes, static_cast<std::uint8_t>(v(1, 201)));
    pf::Ability::set(p.bytes, static_cast<std::uint8_t>(v(2, 101)));
    pf::Condition::set(p.bytes, static_cast<std::uint8_t>(v(3, 32)));
    pf::Age::set(p.bytes, static_cast<std::uint8_t>(v(4, 8)));
    pf::Sex::set(p.bytes, static_cast<std::uint8_t>(v(5, 2)));
    pf::EarlySpeed::set(p.bytes, static_cast<std::uint8_t>(v(6, 8)));
    pf::FinishKick::set(p.bytes, static_cast<std::uint8_t>(v(7, 8)));
    pf::Temperament::set(p.bytes, static_cast<std::uint8_t>(v(8, 4)));
    // Speed and stamina run from 1 to 100: a password with speed 0 or 101 is refused, as the
    // out-of-range test below shows, so a plain v() would spoil the round trip.
    pf::Speed::set(p.bytes, static_cast<std::uint8_t>(1 + v(9, 100)));
    pf::Stamina::set(p.bytes, static_cast<std::uint8_t>(1 + v(10, 100)));
    pf::Grit::set(p.bytes, static_cast<std::uint8_t>(v(11, 8)));
    pf::TravelTolerance::set(p.bytes, static_cast<std::uint8_t>(v(12, 8)));
    pf::ResultCount::set(p.bytes, static_cast<std::uint8_t>(v(13, 256)));
    pf::InnateFlag::set(p.bytes, static_cast<std::uint8_t>(v(14, 2)));
    pf::HeavyAptitude::set(p.bytes, static_cast<std::uint8_t>(v(15, 4)));
    pf::DirtAptitude::set(p.bytes, static_cast<std::uint8_t>(v(16, 4)));
    pf::TurfAptitude::set(p.bytes, static_cast<std::uint8_t>(v(17, 4)));
    pf::CoatGroup::set(p.bytes, static_cast<std::uint8_t>(v(18, 5)));
    pf::ClassCode::set(p.bytes, static_cast<std::uint8_t>(v(19, 7)));
    pf::PlayersHorse::set(p.bytes, static_cast<std::uint8_t>(v(20, 2)));
    // 370 to 600 kg, odd values included, since the round trip test wants to see the odd kilo
    // dropped.
    pf::BodyWeight::set(p.bytes, 370 + v(21, 231));
    // Even values from 400 to 570 kg, so unlike the body weight this one must come back unchanged.
    pf::IdealWeight::set(p.bytes, 400 + 2 * v(22, 86));
    pf::Gear1::set(p.bytes, v(23, 9));
    pf::Gear2::set(p.bytes, v(24, 9));
    pf::Gear3::set(p.bytes, v(25, 9));
    pf::Gear4::set(p.bytes, v(26, 9));
    pf::Gear5::set(p.bytes, v(27, 2));
    pf::FaceMarking::set(p.bytes, v(28, 3));
    pf::Leg0::set(p.bytes, v(29, 2));
    pf::Leg1::set(p.bytes, v(30, 2));
    pf::Leg2::set(p.bytes, v(31, 2));
    pf::Leg3::set(p.bytes, v(32, 2));
    // Colours stop at 12 and patterns at 11. The next value up, 13 or 12, is refused on decoding.
    pf::Colour1::set(p.bytes, v(33, 13));
    pf::Colour2::set(p.bytes, v(34, 13));
    pf::Colour3::set(p.bytes, v(35, 13));
    pf::Colour4::set(p.bytes, v(36, 13));
    pf::Pattern1Picture::set(p.bytes, v(37, 12));
    pf::Pattern2Picture::set(p.bytes, v(38, 12));
    return p;
}

TEST_F(VersusTest, APasswordCarriesEveryFieldBackButTheOddKiloAndTheTenthCharacter) {
    struct Case {
        const char* name;
        const char* expectedName;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {"サクラ"_sj, "サクラ"_sj, 1},
        {"ーアイウエオカキクケ"_sj, "ーアイウエオカキク"_sj, 2},  // cut at nine characters
        {"ヴァンガードスター"_sj, "ヴァンガードスター"_sj, 3},
        {"アイ１ウエ"_sj, "アイ"_sj, 4},  // a character outside the name table ends the name
        {"ＡＢ"_sj, ""_sj, 5},
        {""_sj, ""_sj, 6},
    };
    for (const Case& c : cases) {
        for (std::uint32_t variant = 0; variant < 20; ++variant) {
            // Seeds 100 to 119 go to the first name, 200 to 219 to the second and so on, so no two
            // names share a set of field values.
            const RunnerProfile original = fullProfile(c.name, c.seed * 100 + variant);
            char text[kHorsePasswordBufferSize];
            // The encoder draws on the random generator, so it is seeded to make a failing variant
            // repeatable.
            setRandomSeed(variant);
            encodeHorsePassword(original, text);
            ASSERT_EQ(std::strlen(text), kHorsePasswordLength);
            RunnerProfile back{};
            ASSERT_EQ(decodeHorsePassword(&back, text), 1) << c.seed << "/" << variant;
            // Starts from the original and applies the two known losses, the shortened name and
            // the odd kilo, so that a change in any other field fails the comparison.
            RunnerProfile expected = original;
            setProfileName(expected, c.expectedName);
            const std::uint32_t weight = pf::BodyWeight::get(original.bytes);
            // Rounds down to an even weight: 371 becomes 370, and 600 stays.
            pf::BodyWeight::set(expected.bytes, weight - (weight % 2));
            EXPECT_TRUE(sameProfile(back, expected)) << c.seed << "/" << variant << " " << profileName(back);
        }
    }
}

TEST_F(VersusTest, EncodingsWithAnotherPermutationDifferButReadAsTheSameHorse) {
    const RunnerProfile horse = fullProfile("テンペスト"_sj, 9);
    std::vector<std::string> texts;
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        char text[kHorsePasswordBufferSize];
        setRandomSeed(seed);
        encodeHorsePassword(horse, text);
        texts.emplace_back(text);
        RunnerProfile back{};
        ASSERT_EQ(decodeHorsePassword(&back, text), 1);
        EXPECT_STREQ(profileName(back), "テンペスト"_sj);
        EXPECT_EQ(pf::Speed::get(back.bytes), pf::Speed::get(horse.bytes));
    }
    // std::unique drops equal neighbours only, so the texts must be sorted before the distinct
    // ones can be counted.
    std::sort(texts.begin(), texts.end());
    // With 16 permutations in the tables, 40 seeds must use some of them more than once. The test
    // asks for at least nine different texts, not for all to differ.
    EXPECT_GT(std::unique(texts.begin(), texts.end()) - texts.begin(), 8);
}

TEST_F(VersusTest, TheSameHorseAskedTwiceGivesTheSameText) {
    for (const std::uint32_t horse : racehorses(5)) {
        RunnerProfile scratch{};
        char first[kHorsePasswordBufferSize];
        char second[kHorsePasswordBufferSize];
        encodeHorsePasswordOfHorse(horse, scratch, first);
        // Moves the generator on between the two calls, so the same text cannot come merely from
        // the generator standing where it stood before.
        nextRandom();
        encodeHorsePasswordOfHorse(horse, scratch, second);
        EXPECT_STREQ(first, second);
        RunnerProfile back{};
        ASSERT_EQ(decodeHorsePassword(&back, first), 1);
        // rfind from position 0 is a test for "starts with". Equality would be too strict, because
        // a password keeps nine characters at most and ends the name at one outside the name
        // table.
        EXPECT_EQ(std::string(horseName(horse)).rfind(profileName(back), 0), 0u) << "the name is a prefix";
    }
}

// --- Refusals ------------------------------------------------------------------------------------

TEST_F(VersusTest, ChangingOneCharacterIsRefusedButForTheIgnoredBitsOfAFourthSymbol) {
    const VersusTables& tables = versusTables();
    std::uint32_t tries = 0;
    std::uint32_t accepted = 0;
    for (std::uint32_t seed = 0; seed < 4; ++seed) {
        const RunnerProfile horse = fullProfile("ミラージュ"_sj, 40 + seed);
        char text[kHorsePasswordBufferSize];
        setRandomSeed(seed);
        encodeHorsePassword(horse, text);
        // The reference is the decoded text, not the horse it was made from, because encoding may
        // already have dropped an odd kilo.
        RunnerProfile original{};
        ASSERT_EQ(decodeHorsePassword(&original, text), 1);
        for (std::uint32_t s = 0; s < kPasswordCharacters; ++s) {
            // Character s takes bytes 2 * s and 2 * s + 1. Its index in the table is needed to
            // skip the unchanged character and to spot the ignored bits.
            const std::uint32_t was = passwordTextCharIndex(static_cast<std::uint8_t>(text[2 * s]),
                                                            static_cast<std::uint8_t>(text[2 * s + 1]));
            for (std::uint32_t c = 0; c < kPasswordTextCharCount; ++c) {
                if (c == was) continue;
                char changed[kHorsePasswordBufferSize];
                // A fresh copy for every try, terminator included, so that exactly one character
                // differs from the good text.
                std::memcpy(changed, text, sizeof changed);
                changed[2 * s] = static_cast<char>(tables.textChars[2 * c]);
                changed[2 * s + 1] = static_cast<char>(tables.textChars[2 * c + 1]);
                RunnerProfile back{};
                const int ok = decodeHorsePassword(&back, changed);
                // In the last character of each group of four, two indexes that differ by 64 read
                // the same. With 66 characters that concerns the pairs 0 and 64, and 1 and 65.
                const bool ignoredBits = s % 4 == 3 && (c == was + 64 || was == c + 64);
                if (ignoredBits) {
                    EXPECT_EQ(ok, 1);
                    EXPECT_TRUE(sameProfile(back, original));
                    // Left out of the count, as these are meant to be accepted and would push up
                    // the share measured below.
                    continue;
                }
                ++tries;
                accepted += ok != 0 ? 1 : 0;
            }
        }
    }
    // The 9-bit check and the ranges let through a few in a thousand at most.
    EXPECT_LT(accepted * 200, tries) << accepted << " of " << tries;
}

TEST_F(VersusTest, TextsThatAreNoPasswordAreRefusedWithoutTouchingTheProfile) {
    char good[kHorsePasswordBufferSize];
    setRandomSeed(3);
    encodeHorsePassword(fullProfile("カゼ"_sj, 3), good);
    const std::string text(good);
    // Another name and seed than the good password, so even a partly written profile would differ
    // from it.
    const RunnerProfile before = fullProfile("ソノママ"_sj, 8);
    // The literal on a line of its own: Clang 14 crashes on it inside the braced list.
    const char* const kana = "あいうえお"_sj;
    // Apart from the empty and the shortened texts, these keep the full 72 bytes: five kana
    // replace exactly the first ten bytes. Their length therefore cannot be the reason for the
    // refusal.
    const std::vector<std::string> bad = {
        "",
        text.substr(0, 70),                       // a character short
        text.substr(0, 71),                       // half a character short
        "A" + text.substr(1),                     // a single-byte character
        std::string(kana) + text.substr(10),      // no matching check
    };
    for (const std::string& t : bad) {
        RunnerProfile profile = before;
        EXPECT_EQ(decodeHorsePassword(&profile, t.c_str()), 0) << t;
        // Holds only if the decoder finishes its checks before it writes to the profile.
        EXPECT_TRUE(sameProfile(profile, before));
    }
    EXPECT_EQ(decodeHorsePassword(nullptr, good), 1) << "the name entry asks without a profile";
    EXPECT_EQ(decodeHorsePassword(nullptr, nullptr), 0);
}

TEST_F(VersusTest, OutOfRangeFieldsAreRefusedEvenWithARightCheck) {
    struct Case {
        const char* what;
        std::uint32_t byte;
        // The bits that stay. Neighbouring fields share bytes, so 0xC7 for the class code clears
        // bits 3 to 5 and leaves the coat group below and the face marking above as they were.
        std::uint8_t andMask;
        std::uint8_t orBits;
    };
    // The weights are packed as steps of 2 kg from 370: 116 stands for 370 + 232 = 602 and 14 for
    // 370 + 28 = 398. That step is also why an odd kilo is lost.
    const Case cases[] = {
        {"speed 0", 15, 0x80, 0x00},          {"speed 101", 15, 0x80, 101},
        {"stamina 127", 16, 0x80, 127},       {"ability 101", 11, 0x80, 101},
        {"growth 201", 10, 0x00, 201},        {"body weight 602 kg", 20, 0x80, 116},
        {"ideal weight 398 kg", 21, 0x80, 14}, {"gear 1 at 9", 22, 0xF0, 9},
        {"colour 13", 24, 0xF0, 13},          {"pattern 12", 26, 0xF0, 12},
        {"coat group 5", 19, 0xF8, 5},        {"class code 7", 19, 0xC7, 7 << 3},
        {"face marking 3", 19, 0x3F, 0xC0},
    };
    char text[kHorsePasswordBufferSize];
    setRandomSeed(11);
    encodeHorsePassword(fullProfile("ハヤテ"_sj, 11), text);
    std::uint8_t record[kPackedHorseRecordSize];
    // Starting from the record of a valid password means that the one field changed below is the
    // sole thing out of range.
    ASSERT_EQ(passwordToPackedRecord(text, record), 1);
    for (const Case& c : cases) {
        std::uint8_t changed[kPackedHorseRecordSize];
        std::memcpy(changed, record, sizeof changed);
        changed[c.byte] = static_cast<std::uint8_t>((changed[c.byte] & c.andMask) | c.orBits);
        // Worked out after the field was changed, so the password carries a matching check and the
        // refusal has to come from the range.
        const std::uint32_t check = packedRecordCheck(changed);
        for (std::uint32_t i = 0; i < 9; ++i) {
            // Bit i of the check becomes the top bit of byte i, and the low seven bits stay. A
            // check of 0x101 sets it in bytes 0 and 8 and clears it in between. The cases change
            // bytes from 10 upwards, so this does not undo them.
            changed[i] = static_cast<std::uint8_t>((changed[i] & 0x7F) | (((check >> i) & 1) << 7));
        }
        char bad[kHorsePasswordBufferSize];
        packedRecordToPassword(changed, bad);
        // Asked without a profile, so the ranges must be checked even when there is nowhere to
        // store the result.
        EXPECT_EQ(decodeHorsePassword(nullptr, bad), 0) << c.what;
    }
}

}  // namespace
}  // namespace qv::test
