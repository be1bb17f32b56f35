// The rules of typed names: full-width texts, katakana names with their length and the names
// horses already bear, and young horses' names; which texts each accepts and what each says
// when it refuses.
#include "ui/views/NameRules.h"

#include <gtest/gtest.h>

#include <string>

#include "MessageIds.h"
#include "engine/GlobalBlocks.h"
#include "platform/Cp932.h"
#include "platform/SjisLiteral.h"
#include "tests/support/SjisText.h"
#include "world/HorseNames.h"

namespace {

using namespace qv;
using namespace plat::literals;

using qvtest::sj;

// The refusal's message as a comparable text ("" for none, "accepted" when it passes); the
// messages' texts are held by the message compiler's tests.
std::string said(MessageNumber message) { return "message " + std::to_string(message.number()); }
// A refusal that carries no message becomes "", so a silent refusal stays distinct from "accepted"
// and from a numbered refusal; comparing messages alone would mix up the first two.
std::string outcome(const NameCheck& check) {
    if (check.accepted) return "accepted";
    return check.message != kNoMessage ? said(check.message) : "";
}

struct NameRuleCase {
    const char* what;
    std::string text;
    // One of the strings outcome() can return, so a case checks the verdict and the choice of
    // message together.
    std::string expected;
};

// Must stay equal to the literal that outcome() returns for an accepted name.
const std::string kAccepted = "accepted";
const std::string kSilent = "";

TEST(NameRules, FullWidthTextRefusesHalfWidthBytesAndSpaces) {
    const std::string halfWidth = said(msg::NameHalfWidthRefused);
    const std::string space = said(msg::NameSpaceRefused);
    const NameRuleCase cases[] = {
        {"an empty text says nothing", "", kSilent},
        {"a name of kanji", sj("山田"), kAccepted},
        {"hiragana, katakana, full-width letters and digits", sj("やまダＡ１"), kAccepted},
        {"one full-width character is enough", sj("森"), kAccepted},
        {"a half-width letter", sj("山a"), halfWidth},
        {"a half-width letter first", sj("a山"), halfWidth},
        {"half-width katakana are half-width too", sj("ﾔﾏ"), halfWidth},
        {"a half-width space", sj("山 田"), halfWidth},
        {"a full-width space", sj("山　田"), space},
        {"a full-width space alone", sj("　"), space},
        {"the first fault found is the one told", sj("　a"), space},
        {"a lead byte cut off by the end", "\x88", halfWidth},
    };
    for (const NameRuleCase& c : cases) EXPECT_EQ(outcome(checkFullWidthText(c.text.c_str())), c.expected) << c.what;
}

TEST(NameRules, KatakanaNamesHaveTwoOrMoreKatakanaAndNoHorsesName) {
    const std::string notKatakana = said(msg::NameNotKatakanaRefused);
    const std::string tooShort = said(msg::NameTooShortRefused);
    const std::string taken = said(msg::NameTakenRefused);
    // The index of used names lives in TempMem.
    const bool allocated = !TempMem.isAllocated();
    // True only when this test made the allocation itself; a block that was already there is left
    // allocated at the end.
    if (allocated) {
        // An ASSERT, because the index calls below need the block and the test cannot go on
        // without it.
        ASSERT_EQ(TempMem.allocate(kTempMemSize), 1);
    }
    // Names left in the index by earlier code could turn a free name into a taken one, so it
    // starts empty. The order is clear, add, sort, and only then the lookups made by the checks.
    clearUsedNameIndex();
    addUsedName("ハヤテ"_sj);
    addUsedName("ミナト"_sj);
    sortUsedNameIndex();
    // Length is counted in characters, not bytes: "ア" takes two bytes and is still too short. "あ"
    // breaks two rules, being hiragana and a single character, and must report the character
    // fault.
    const struct {
        const char* what;
        std::string text;
        // Passed on as the second argument of checkKatakanaName. "ハヤテ" is in the index, so it is
        // refused as taken with true and accepted with false.
        bool duplicateTest;
        std::string expected;
    } cases[] = {
        {"an empty text says nothing", "", true, kSilent},
        {"one katakana letter", sj("ア"), true, tooShort},
        {"one long vowel mark", sj("ー"), false, tooShort},
        {"two letters", sj("アオ"), true, kAccepted},
        {"the long vowel mark counts", sj("ルーナ"), true, kAccepted},
        {"the last katakana, ヶ", sj("ヶヴ"), true, kAccepted},
        {"nine letters", sj("アイウエオカキクケ"), true, kAccepted},
        {"hiragana", sj("あお"), true, notKatakana},
        {"kanji", sj("青葉"), true, notKatakana},
        {"half-width katakana", sj("ｱｵ"), true, notKatakana},
        {"a full-width space", sj("ア　オ"), true, notKatakana},
        {"the middle dot", sj("ア・オ"), true, notKatakana},
        {"the character test comes before the length", sj("あ"), true, notKatakana},
        {"a horse bears the name", sj("ハヤテ"), true, taken},
        {"another horse's name", sj("ミナト"), true, taken},
        {"a free name", sj("ミナトー"), true, kAccepted},
        {"crown names are not horse names", sj("ハヤテ"), false, kAccepted},
        {"the length test comes before the duplicate test", sj("ア"), true, tooShort},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(checkKatakanaName(c.text.c_str(), c.duplicateTest)), c.expected) << c.what;
    }
    // Emptied before the block goes, since the index lives in it; and when the block stays
    // allocated, the two names must not reach later tests.
    clearUsedNameIndex();
    if (allocated) TempMem.free();
}

TEST(NameRules, YoungHorseNamesAllowKanaKanjiLettersAndDigits) {
    // Only the empty text is refused with a message here; the other refusals in the table are
    // silent.
    const std::string empty = said(msg::YoungHorseNameEmptyRefused);
    // The half-width cases sit on the edges of one byte range: ｦ is 0xA6 and ﾝ is 0xDD, both
    // accepted, while the middle dot 0xA5 lies just below and the voiced mark 0xDE just above. One
    // bad character refuses the whole text, as "ｶﾞ" shows with its good first byte.
    const NameRuleCase cases[] = {
        {"an empty text", "", empty},
        {"two half-width katakana", sj("ｱｵ"), kAccepted},
        {"a half-width voiced mark", sj("ｶﾞ"), kSilent},
        {"half-width katakana wo and n bound the range", sj("ｦﾝ"), kAccepted},
        {"the half-width middle dot lies below the range", sj("ｱ･ｲ"), kSilent},
        {"the half-width small letters are in it", sj("ｧｯｰ"), kAccepted},
        {"ASCII letters and digits", "Az09", kAccepted},
        {"an ASCII symbol", "A-1", kSilent},
        {"a half-width space", "A B", kSilent},
        {"hiragana and katakana", sj("あおバ"), kAccepted},
        {"the long vowel mark", sj("ルーナ"), kAccepted},
        {"full-width digits and letters", sj("１Ａｚ"), kAccepted},
        {"kanji of the first level", sj("亜"), kAccepted},
        {"kanji of the second level", sj("弌"), kAccepted},
        {"the last kanji of the extension rows", sj("熙"), kAccepted},
        {"a kanji of the IBM extension", sj("黑"), kSilent},
        {"a full-width space", sj("青　葉"), kSilent},
        {"the middle dot", sj("ア・オ"), kSilent},
        {"a Greek letter", sj("α"), kSilent},
        {"an NEC special character", sj("①"), kSilent},
    };
    for (const NameRuleCase& c : cases) EXPECT_EQ(outcome(checkYoungHorseName(c.text.c_str())), c.expected) << c.what;
}

TEST(NameRules, CharacterClassesAtTheirEdges) {
    const struct {
        // A two-byte Shift-JIS character with the lead byte in the high half, so 0x8340 is the
        // bytes 0x83 0x40.
        std::uint16_t code;
        // The young horse class takes in the other two: each row that is katakana or kanji is also
        // a young horse character. Most rows come in pairs, the last code outside a range and the
        // first inside, such as 0x833F and 0x8340. 0x815B, the long vowel mark, is katakana
        // although it lies outside 0x8340 to 0x8396. 0x897F and 0x89FD fall between kanji codes
        // but have trail bytes Shift-JIS does not use, so a plain range comparison would wrongly
        // accept them.
        bool katakana, kanji, youngHorse;
    } codes[] = {
        {0x833F, false, false, false}, {0x8340, true, false, true},  {0x837E, true, false, true},
        {0x8380, true, false, true},   {0x8396, true, false, true},  {0x8397, false, false, false},
        {0x815B, true, false, true},   {0x829E, false, false, false}, {0x829F, false, false, true},
        {0x82F1, false, false, true},  {0x82F2, false, false, false}, {0x824E, false, false, false},
        {0x824F, false, false, true},  {0x8258, false, false, true},  {0x889E, false, false, false},
        {0x889F, false, true, true},   {0x9872, false, true, true},   {0x9873, false, false, false},
        {0x989E, false, false, false}, {0x989F, false, true, true},   {0x9FFC, false, true, true},
        {0xE040, false, true, true},   {0xEAA4, false, true, true},   {0xEAA5, false, false, false},
        {0x897F, false, false, false}, {0x89FD, false, false, false},
    };
    for (const auto& c : codes) {
        EXPECT_EQ(isKatakanaNameChar(c.code), c.katakana) << std::hex << c.code;
        EXPECT_EQ(isKanjiCode(c.code), c.kanji) << std::hex << c.code;
        EXPECT_EQ(isYoungHorseNameChar(c.code), c.youngHorse) << std::hex << c.code;
    }
    // An int counter, because a std::uint8_t would wrap from 255 to 0 and the loop would not end;
    // it also prints as a number when a case fails.
    for (int b = 0; b < 256; ++b) {
        // The class written out again independently of the rule: half-width katakana from 0xA6 to
        // 0xDD, then ASCII letters and digits. The remaining byte values must be refused.
        const bool expected = (b >= 0xA6 && b <= 0xDD) || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                              (b >= '0' && b <= '9');
        EXPECT_EQ(isYoungHorseNameByte(static_cast<std::uint8_t>(b)), expected) << b;
    }
}

}  // namespace
