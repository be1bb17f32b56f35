// The message-script interpreter against hand-made byte code: text and kana, expressions,
// branches, selectors, calls and jumps, the limits, and damaged message files.
#include "ui/MessageScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptBytes.h"
#include "platform/SjisLiteral.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// The interpreter with the smallest operand reader: integer slots (selectors 42-47), a text
// operand (selector 99, "名前"; 98, the empty text; 97 and a message number, that message
// formatted inside the run) and literals. F runs a nested message and keeps its text; M stores
// an expression in integer slot 1.
class TestScript : public MessageScript {
public:
    void setSlot(std::uint32_t i, std::uint32_t v) { setIntegerSlot(i, v); }
    std::uint32_t slot(std::uint32_t i) const { return integerSlot(i); }

    int afterCount = 0;
    std::vector<std::string> nested;

protected:
    void afterMessage() override { ++afterCount; }
    void onScriptCommandF() override { nested.emplace_back(runMessageScript()); }
    void onScriptCommandM() override { setIntegerSlot(1, evaluateScriptExpression(nullptr)); }
    std::uint32_t readOperand(char* textBuffer) override {
        const std::uint32_t b = nextScriptByte();
        if (b == 2) {
            const std::uint32_t selector = nextScriptByte();
            if (selector >= 42 && selector <= 47) return integerSlot(selector - 42);
            if (selector == 99) writeOperandText(textBuffer, "名前"_sj);
            if (selector == 98) writeOperandText(textBuffer, "");
            if (selector == 97) {
                const std::string inner = formatMessage(MessageNumber::fromData(readScriptWord()));
                writeOperandText(textBuffer, inner.c_str());
            }
            return 0;
        }
        if (b == '%' || (b >= '0' && b <= '9')) return readScriptLiteral(b);
        return 0;
    }
};

const Bytes kName = {2, 99};

class MessageScriptTest : public testing::Test {
protected:
    void open(const std::map<std::uint32_t, Bytes>& messages,
              const std::map<std::uint32_t, Bytes>& raw = {}, std::uint32_t blockSize = 0x8000) {
        script_.closeMessageFile();
        archive_ = archive(messages, raw);
        ASSERT_EQ(script_.openMessageMemory(archive_, blockSize), 1);
    }
    // The tests number the messages they build.
    std::string format(std::uint32_t n) { return script_.formatMessage(MessageNumber::fromData(n)); }
    // Runs one message of hand-made code as message 1000 (section 1 has room for long code).
    std::string run(const Bytes& code) {
        open({{1000, code}});
        return format(1000);
    }
    // The value a script returns with R.
    std::uint32_t value(const Bytes& expression) {
        open({{1000, ret(expression)}});
        return script_.runScript(MessageNumber::fromData(1000));
    }

    Bytes archive_;
    TestScript script_;
};

const std::string kDots = "・・・"_sj.c_str();

// --- Numbers and text ------------------------------------------------------------------

TEST_F(MessageScriptTest, MessageNumbersNameSectionsAndEntries) {
    open({{0, text("zero") + kEnd},
          {999, text("last of 0") + kEnd},
          {1000, text("one") + kEnd},
          {5001, text("five") + kEnd},
          {51999, text("end") + kEnd}});
    EXPECT_EQ(format(0), "zero");
    EXPECT_EQ(format(999), "last of 0");
    EXPECT_EQ(format(1000), "one");
    EXPECT_EQ(format(5001), "five");
    EXPECT_EQ(format(51999), "end");
    EXPECT_EQ(script_.loadedSection(), 51u);
    // Past the last number, past a section's count, an entry without code, no section.
    for (std::uint32_t missing : {52000u, 65535u, 5002u, 5000u, 2000u, 998u, 4000000u}) {
        EXPECT_EQ(format(missing), "") << missing;
    }
    EXPECT_EQ(script_.afterCount, 1 + 5 + 7);
}

TEST_F(MessageScriptTest, TextCodesAndPrinterEscapesPassThrough) {
    EXPECT_EQ(run(text("a") + Bytes{8, 9, 10} + text("b") + kEnd), "a\x08\t\nb");
    // ESC C, V and W (after 27 or 26) stay for the printer; a colour digit is plain text.
    EXPECT_EQ(run(Bytes{27, 'C'} + text("4x") + Bytes{26, 'W', 27, 'V'} + kEnd),
              "\x1B" "C4x\x1A" "W\x1B" "V");
    // Other escapes and the ignored codes vanish.
    EXPECT_EQ(run(Bytes{27, 'Q', 0, 3, 4, 6, 7, 11, 25, 28, 31} + text("ok") + kEnd), "ok");
    // Two-byte characters are copied whole, whatever the second byte.
    EXPECT_EQ(run(text("漢字") + Bytes{0x81, 0x05} + kEnd), sj("漢字") + "\x81\x05");
    // A code 5 that starts no token ends the text.
    EXPECT_EQ(run(text("cut") + Bytes{5, 5, 3} + text("never") + kEnd), "cut");
}

TEST_F(MessageScriptTest, HalfWidthKanaBecomeFullWidth) {
    struct Case {
        Bytes code;
        const char* expected;
    };
    const Bytes ga = {0xB6, 0xDE};  // ｶﾞ
    const Case cases[] = {
        {ga, "が"},
        {Bytes{27, 'K'} + ga, "ガ"},
        {Bytes{27, 'K', 0xB3, 0xDE}, "ヴ"},                 // ｳﾞ
        {Bytes{0xB3, 0xDE}, "ヴ"},                          // no hiragana of its own
        {Bytes{0xCA, 0xDF, 0xCA, 0xDE, 0xCA}, "ぱばは"},    // ﾊﾟﾊﾞﾊ
        {Bytes{0xA6, 0xDD, 0xA7, 0xD1}, "をんぁむ"},         // ｦﾝｧﾑ
        {Bytes{27, 'K', 0xA6, 0xDD, 0xAF, 0xDC}, "ヲンッワ"},
        // K lasts up to the next control code.
        {Bytes{27, 'K', 0xB1, 0, 0xB1}, "アあ"},
        // k keeps half-width kana through control codes, until H.
        {Bytes{27, 'k', 0xB1, 0, 0xB1, 27, 'H', 0xB1}, "ｱｱあ"},
        // ｰ, a lone mark, and a mark the kana cannot take.
        {Bytes{0xB0, 0xDE, 0xDF}, "ー゛゜"},
        {Bytes{0xB1, 0xDE, 27, 'K', 0xC5, 0xDF}, "あ゛ナ゜"},
        // Half-width punctuation below 0xA6 is copied.
        {Bytes{0xA1, 0xA5}, "｡･"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.code + kEnd), sj(c.expected)) << c.expected;
}

TEST_F(MessageScriptTest, ConversionTableCoversEveryKana) {
    // Every half-width kana ｦ-ﾝ lands on the full-width katakana of the same sound, and the
    // hiragana form on the hiragana row.
    const char* const katakana = "ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
    const std::string expected = sj(katakana);
    std::string got;
    for (std::uint32_t b = 0xA6; b <= 0xDD; ++b) {
        const std::uint16_t code = halfWidthKanaToFullWidth(static_cast<std::uint8_t>(b), 0, true);
        got += static_cast<char>(code >> 8);
        got += static_cast<char>(code & 0xFF);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(halfWidthKanaToFullWidth(0xBB, 0xDE, false), 0x82B4);  // ざ
    EXPECT_EQ(halfWidthKanaToFullWidth(0xD9, 0, false), 0x82E9);     // る
}

// --- Expressions ------------------------------------------------------------------------

TEST_F(MessageScriptTest, ArithmeticRunsLeftToRightOnUnsignedValues) {
    struct Case {
        Bytes expression;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {lit(2) + arith('+', lit(3)) + arith('*', lit(4)), 20},
        {lit(7) + arith('/', lit(0)), 7},
        {lit(7) + arith('%', lit(0)), 7},
        {lit(17) + arith('%', lit(5)) + arith('-', lit(1)), 1},
        {lit(5) + arith('-', lit(6)), 0xFFFFFFFF},
        {lit(65536) + arith('*', lit(65536)), 0},
        {lit(100) + arith('/', lit(7)), 14},
        {lit(9) + arith('?', lit(4)), 9},                 // an unknown operator reads its operand
        {Bytes{'%'} + lit(42), 42},                       // '%' introduces a literal
        {Bytes{'0', '1', '0'}, 8},                        // a leading 0 is octal
        {lit(4294967295u), 4294967295u},
        {slotN(2) + arith('+', slotN(5)), 30},
        {Bytes{'x'}, 0},                                  // an unknown operand byte is 0
    };
    for (const Case& c : cases) {
        script_.setSlot(2, 10);
        script_.setSlot(5, 20);
        EXPECT_EQ(value(c.expression), c.expected);
    }
}

TEST_F(MessageScriptTest, ValuesPrintFullWidthWhenOneDigitAndTextOperandsPrintTheirText) {
    script_.setSlot(0, 7);
    script_.setSlot(1, 1234);
    EXPECT_EQ(run(slotN(0) + text("頭") + kEnd), sj("７頭"));
    EXPECT_EQ(run(slotN(1) + kEnd), "1234");
    EXPECT_EQ(run(text("[") + kName + text("]") + kEnd), sj("[名前]"));
    // An empty text is still a text: nothing is printed, not a 0.
    EXPECT_EQ(run(text("[") + Bytes{2, 98} + text("]") + kEnd), "[]");
}

TEST_F(MessageScriptTest, ComparisonsAndConditions) {
    struct Case {
        Bytes condition;
        bool expected;
    };
    const Case cases[] = {
        {lit(5) + arith('-', lit(6)) + compare('>', lit(0)), true},  // unsigned
        {lit(3) + compare('=', lit(3)), true},
        {lit(3) + compare('!', lit(3)), false},
        {lit(2) + compare('<', lit(3)), true},
        {lit(3) + compare('{', lit(3)), true},
        {lit(4) + compare('{', lit(3)), false},
        {lit(3) + compare('}', lit(3)), true},
        {lit(3) + compare('?', lit(3)), false},                      // unknown comparison
        {lit(0), false},
        {lit(9), true},
        {lit(1) + logic('&', lit(0)), false},
        {lit(1) + logic('|', lit(0)), true},
        {lit(0) + logic('|', lit(0)) + logic('|', lit(1)) + logic('&', lit(1)), true},
        {lit(1) + logic('x', lit(0)), true},                         // unknown: ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(kIf + c.condition + kOpen + text("T") + kClose + kElse + kOpen + text("F") +
                      kClose + kEnd),
                  c.expected ? "T" : "F");
    }
}

// --- Branches and selections ---------------------------------------------------------------

TEST_F(MessageScriptTest, IfElseTakesOneBranch) {
    const auto ifElse = [](std::uint32_t condition) {
        return text("<") + kIf + lit(condition) + kOpen + text("yes") + kClose + kElse + kOpen +
               text("no") + kClose + text(">") + kEnd;
    };
    EXPECT_EQ(run(ifElse(1)), "<yes>");
    EXPECT_EQ(run(ifElse(0)), "<no>");
    // Without an else.
    EXPECT_EQ(run(kIf + lit(0) + kOpen + text("x") + kClose + text("after") + kEnd), "after");
    EXPECT_EQ(run(kIf + lit(1) + kOpen + text("x") + kClose + text("after") + kEnd), "xafter");
    // A false IF without a block skips everything up to and including the next END.
    EXPECT_EQ(run(kIf + lit(0) + text("skipped") + kEnd + text("next") + kEnd), "next");
}

TEST_F(MessageScriptTest, NestedBranchesAndElseIfChains) {
    // if a {if b {X}} else {Y}
    const auto nestedIf = [](std::uint32_t a, std::uint32_t b) {
        return kIf + lit(a) + kOpen + kIf + lit(b) + kOpen + text("X") + kClose + kClose + kElse +
               kOpen + text("Y") + kClose + kEnd;
    };
    EXPECT_EQ(run(nestedIf(1, 1)), "X");
    EXPECT_EQ(run(nestedIf(1, 0)), "");
    EXPECT_EQ(run(nestedIf(0, 1)), "Y");
    // if a {A} else {if b {B} else {C}}: an elseif chain as the compiler writes it.
    const auto chain = [](std::uint32_t a, std::uint32_t b) {
        return kIf + lit(a) + kOpen + text("A") + kClose + kElse + kOpen + kIf + lit(b) + kOpen +
               text("B") + kClose + kElse + kOpen + text("C") + kClose + kClose + text(".") + kEnd;
    };
    EXPECT_EQ(run(chain(1, 1)), "A.");
    EXPECT_EQ(run(chain(0, 1)), "B.");
    EXPECT_EQ(run(chain(0, 0)), "C.");
    // A skipped block stops at the token ELSEIF and goes on right after it.
    EXPECT_EQ(run(kIf + lit(0) + kOpen + text("A") + kElseIf + text("B") + kClose + kEnd), "B");
    // After a taken block, CLOSE ELSE IF leaves only the IF: both blocks run.
    EXPECT_EQ(run(kIf + lit(1) + kOpen + text("A") + kClose + kElse + kIf + lit(1) + kOpen +
                  text("B") + kClose + kEnd),
              "AB");
}

TEST_F(MessageScriptTest, SelectContinuesInTheChosenAlternative) {
    const auto choices = [](const Bytes& value) {
        return selectBy(value) + text("zero") + kEnd + text("one") + kEnd + text("two") + kEnd;
    };
    EXPECT_EQ(run(choices(lit(0))), "zero");
    EXPECT_EQ(run(choices(lit(1))), "one");
    EXPECT_EQ(run(choices(lit(2))), "two");
    // Tokens inside an alternative are passed over whole.
    EXPECT_EQ(run(selectBy(lit(1)) + kIf + lit(1) + kOpen + text("a") + kClose + kEnd +
                  text("b") + kEnd),
              "b");
    // A value far past the alternatives runs off the loaded code: a runaway.
    EXPECT_EQ(run(choices(lit(4000000000u))), kDots);
}

// --- Calls, jumps and nested runs -------------------------------------------------------

TEST_F(MessageScriptTest, CallsReturnAcrossSectionsAndJumpsDoNot) {
    open({{1, text("a") + call(2001) + text("c") + kEnd},
          {2001, text("b") + call(3000) + text("d") + kEnd},
          {3000, text("-") + kEnd},
          {5, text("x") + jump(6) + text("never") + kEnd},
          {6, text("y") + kEnd},
          {7, text("call ") + call(999) + text("never") + kEnd}});
    EXPECT_EQ(format(1), "ab-dc");
    EXPECT_EQ(format(5), "xy");
    // A call to a missing message ends the script.
    EXPECT_EQ(format(7), "call ");
}

TEST_F(MessageScriptTest, CallsAndJumpsStopAfterAThousand) {
    // Message 1 calls 32 (only END) and jumps back to itself. The 1001st call and jump are
    // not made: their operand bytes run as code, 32 0 giving a space.
    open({{1, call(32) + jump(1) + text("end") + kEnd}, {32, kEnd}});
    EXPECT_EQ(format(1), " end");
    EXPECT_EQ(script_.callCount(), 1001u);
    EXPECT_EQ(script_.jumpCount(), 1001u);
    // The counters start again with every formatted message.
    EXPECT_EQ(format(1), " end");
    // A jump to its own start: operand 40 0 gives "(".
    open({{40, jump(40) + text("end") + kEnd}});
    EXPECT_EQ(format(40), "(end");
}

TEST_F(MessageScriptTest, ThePushesOfDeepCallsFitTheStackUpToItsSize) {
    // Message k calls k + 1 and then prints a letter; 63 calls fill 127 of 128 entries.
    const auto chain = [&](std::uint32_t depth) {
        std::map<std::uint32_t, Bytes> messages;
        std::string expected;
        for (std::uint32_t k = 1; k <= depth; ++k) {
            const char letter = static_cast<char>('A' + (k % 26));
            messages[k] = call(k + 1) + Bytes{static_cast<std::uint8_t>(letter)} + kEnd;
            expected.insert(expected.begin(), letter);
        }
        messages[depth + 1] = kEnd;
        open(messages);
        return expected;
    };
    std::string expected = chain(63);
    EXPECT_EQ(format(1), expected);
    // One more call overflows: a push is dropped and the returns go astray, but the text
    // still ends.
    expected = chain(64);
    EXPECT_NE(format(1), expected);
}

TEST_F(MessageScriptTest, NestedRunsShareTheOutput) {
    open({{1, text("lost") + command('F') + word(2) + text("+after") + kEnd},
          {2, text("inner") + kEnd}});
    // The nested text starts the buffer again; the caller goes on after it.
    EXPECT_EQ(format(1), "inner+after");
    ASSERT_EQ(script_.nested.size(), 1u);
    EXPECT_EQ(script_.nested[0], "inner");
    // A nested run of a missing message ends the caller.
    open({{1, text("a") + command('F') + word(9) + text("never") + kEnd}});
    EXPECT_EQ(format(1), "");
    // A message that nests itself is a runaway script, not a deep machine stack.
    open({{4, text("x") + command('F') + word(4) + kEnd}});
    EXPECT_EQ(format(4), kDots);
}

TEST_F(MessageScriptTest, AMessageFormattedInsideARunLeavesTheRunAsItWas) {
    // 1001 calls 1002, whose operand formats 2001 (another section, which calls a third); the
    // run goes on in its own section, returns through its own stack and keeps its text.
    const auto inside = [](std::uint32_t n) { return Bytes{2, 97} + word(n); };
    open({{1001, text("a") + call(1002) + text("e") + kEnd},
          {1002, text("b") + inside(2001) + text("d") + kEnd},
          {2001, text("[") + call(3000) + text("]") + kEnd},
          {3000, text("x") + kEnd},
          {1003, text("m") + inside(5555) + text("n") + kEnd}});
    EXPECT_EQ(format(1001), "ab[x]de");
    EXPECT_EQ(script_.loadedSection(), 1u);
    // A missing message inside is missing for itself alone.
    EXPECT_EQ(format(1003), "mn");
    EXPECT_FALSE(script_.wasMessageMissing());
    EXPECT_EQ(script_.formatMessage(MessageNumber::fromData(5555)), "");
    EXPECT_TRUE(script_.wasMessageMissing());
}

// --- Limits -------------------------------------------------------------------------------

TEST_F(MessageScriptTest, TextIsCutAt510Bytes) {
    const Bytes a510 = repeat({'a'}, 510);
    EXPECT_EQ(run(a510 + kEnd), std::string(510, 'a'));
    EXPECT_EQ(script_.outputCount(), 510u);
    EXPECT_EQ(run(a510 + text("b") + kEnd), std::string(510, 'a'));
    EXPECT_EQ(run(repeat({'a'}, 600) + kEnd), std::string(510, 'a'));
    EXPECT_EQ(script_.outputText()[510], '\0');
    // A value printed at the end is cut too.
    script_.setSlot(0, 123456);
    EXPECT_EQ(run(repeat({'a'}, 508) + slotN(0) + kEnd), std::string(508, 'a') + "12");
}

// A double-byte character that would end past the limit is left out whole: its lead byte alone
// would be joined by the printer to the next text it prints.
TEST_F(MessageScriptTest, ACharacterThatDoesNotFitWholeIsLeftOut) {
    const std::string equals = "＝"_sj.c_str();  // its trail byte 0x81 could also open a character
    const struct {
        const char* what;
        std::uint32_t before;
        Bytes tail;
        std::string kept;
    } cases[] = {
        {"a character of the text", 509, text("あい"), ""},
        {"a half-width kana made full-width", 509, Bytes{0xB1}, ""},
        {"a text operand", 509, kName, ""},
        {"a single byte after it still fits", 509, text("b"), "b"},
        {"a character ending at the limit", 508, text("＝あ"), equals},
        {"a character after one whose trail looks like a lead", 507, text("＝あ"), equals},
    };
    for (const auto& c : cases) {
        const std::string expected = std::string(c.before, 'a') + c.kept;
        EXPECT_EQ(run(repeat({'a'}, c.before) + c.tail + kEnd), expected) << c.what;
        EXPECT_EQ(script_.outputCount(), expected.size()) << c.what;
    }
}

TEST_F(MessageScriptTest, AScriptMayRun9999Steps) {
    // Each ignored code is one step; END is the last.
    EXPECT_EQ(run(repeat({0}, 9998) + text("") + kEnd), "");
    EXPECT_FALSE(script_.scriptErrorRaised());
    EXPECT_EQ(run(Bytes{'o', 'k'} + repeat({0}, 9996) + kEnd), "ok");
    EXPECT_EQ(run(repeat({0}, 9999) + kEnd), kDots);
    EXPECT_TRUE(script_.scriptErrorRaised());
    // A loop that never ends: 1000 jumps are not enough to end it.
    open({{1, repeat({0}, 10) + jump(1) + kEnd}});
    EXPECT_EQ(format(1), kDots);
}

TEST_F(MessageScriptTest, ExpressionsAndSkipsHaveTheirOwnLimits) {
    // 9999 operator pairs are read; one more is a runaway.
    EXPECT_EQ(value(lit(0) + repeat(arith('+', lit(1)), 9999)), 9999u);
    EXPECT_EQ(run(ret(lit(0) + repeat(arith('+', lit(1)), 10000)) + kEnd), kDots);
    // A skipped block whose end is 9999 bytes away is found; 10000 bytes are too many.
    EXPECT_EQ(run(kIf + lit(0) + kOpen + repeat({'z'}, 9998) + kClose + text("y") + kEnd), "y");
    EXPECT_EQ(run(kIf + lit(0) + kOpen + repeat({'z'}, 10000) + kClose + text("y") + kEnd),
              kDots);
}

// --- Files --------------------------------------------------------------------------------

TEST_F(MessageScriptTest, ASectionThatDoesNotFitItsPlaceIsRefused) {
    // Section 0 lives in 2564 bytes, the others in the rest of the block. Entry 1 pads a
    // section to the size wanted.
    const auto padded = [](const char* words, std::size_t size) {
        const Bytes bare = section({{0, text(words) + kEnd}, {1, {}}});
        return section({{0, text(words) + kEnd}, {1, repeat({0}, size - bare.size())}});
    };
    const Bytes big0 = padded("zero", 2565);
    const Bytes fits1 = padded("fits", 30204);
    const Bytes big2 = padded("big", 30205);
    ASSERT_EQ(fits1.size(), 30204u);
    ASSERT_EQ(big2.size(), 30205u);
    open({{3000, text("three") + kEnd}}, {{0, big0}, {1, fits1}, {2, big2}});
    EXPECT_EQ(format(0), "");
    EXPECT_EQ(format(1000), "fits");
    EXPECT_EQ(format(2000), "");
    EXPECT_EQ(format(3000), "three");
    // With a smaller block every section has less room.
    open({{1, text("one") + kEnd}, {1000, text("big") + repeat({0}, 500) + kEnd}}, {}, 3000);
    EXPECT_EQ(format(1), "one");
    EXPECT_EQ(format(1000), "");
}

TEST_F(MessageScriptTest, DamagedSectionsNeverReadPastTheirBytes) {
    struct Case {
        const char* what;
        Bytes section;
        const char* expected;
    };
    const Case cases[] = {
        {"empty section", {}, ""},
        {"one byte", {1}, ""},
        {"start beyond the section", {1, 0, 0x40, 0}, ""},
        {"start at the end", {1, 0, 4, 0}, ""},
        {"code without an end", {1, 0, 4, 0, 'a', 'b'}, kDots.c_str()},
        {"lead byte at the end", {1, 0, 4, 0, 0x82}, kDots.c_str()},
        {"unfinished expression", {1, 0, 4, 0, 1, 'R', 3, '+'}, ""},
        {"unfinished call", {1, 0, 4, 0, 1, 'C'}, kDots.c_str()},
        {"unfinished token", {1, 0, 4, 0, 'a', 5, 5}, "a"},
        {"unfinished if", {1, 0, 4, 0, 5, 5, 4, '0', 5, 5, 6, 'x'}, kDots.c_str()},
        {"select past the end", {1, 0, 4, 0, 1, 'S', '9', '9', '9'}, kDots.c_str()},
        {"table cut short", {5, 0}, ""},
    };
    for (const Case& c : cases) {
        open({{0, text("zero") + kEnd}}, {{7, c.section}});
        EXPECT_EQ(format(7000), c.expected) << c.what;
        // Section 0 is untouched by whatever happened.
        EXPECT_EQ(format(0), "zero") << c.what;
    }
}

TEST_F(MessageScriptTest, OpeningNeedsANameAFileAndABlock) {
    TestScript script;
    EXPECT_EQ(script.openMessageFile(0x8000), 0);  // no name
    EXPECT_EQ(script.setMessageFileName("NO-SUCH-MESSAGE.QVL"), 1);
    EXPECT_EQ(script.setMessageFileName("MESSAGE.QVL"), 0);  // set once
    EXPECT_EQ(script.openMessageFile(0x8000), 0);            // no such file
    EXPECT_FALSE(script.isMessageFileOpen());
    // Without an open file every message is empty.
    EXPECT_EQ(script.formatMessage(MessageNumber::fromData(0)), "");
    EXPECT_EQ(script.formatMessage(MessageNumber::fromData(1000)), "");

    const Bytes image = archive({{0, text("hello") + kEnd}});
    EXPECT_EQ(script.openMessageMemory(image, 0x8000), 1);
    EXPECT_EQ(script.afterCount, 3);  // two formats and the opening
    EXPECT_EQ(script.openMessageMemory(image, 0x8000), 0);  // already open
    EXPECT_EQ(script.formatMessage(MessageNumber::fromData(0)), "hello");
    script.closeMessageFile();
    EXPECT_FALSE(script.isMessageFileOpen());
    EXPECT_EQ(script.formatMessage(MessageNumber::fromData(0)), "");

    setBlockHeapFailureForTests(true);
    EXPECT_EQ(script.openMessageMemory(image, 0x8000), 0);
    setBlockHeapFailureForTests(false);
    // Bytes that are no archive at all.
    const Bytes junk(100, 0x55);
    EXPECT_EQ(script.openMessageMemory(junk, 0x8000), 0);
    EXPECT_FALSE(script.isMessageFileOpen());
}

}  // namespace
}  // namespace qv::test
