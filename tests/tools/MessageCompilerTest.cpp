// The kit's message compiler: sources compiled, packed and read back through the game's own
// reader; the faults a source can have, each reported with its file and line; the kit's
// own message sources.
#include "tools/kit/MessageCompiler.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "game/world/GameState.h"
#include "platform/Cp932.h"
#include "platform/Platform.h"
#include "tests/support/RecordingBackend.h"
#include "tests/support/SjisText.h"
#include "tests/support/TempFolder.h"
#include "ui/MessageWindowHooks.h"
#include "ui/views/GameMessageReader.h"

namespace kit {
namespace {

using qvtest::sj;

// Compiles message sources in memory and reads them back with the game's reader, so compiler and
// reader are tested against each other. compile() takes sources written in the test,
// openTheKitsMessages() the real folder; both leave their image in archive_ and open it in
// reader_, and text() then runs a message by its number.
class MessageCompilerTest : public testing::Test {
protected:
    // The window hooks are global, so they are cleared here to keep one test's lambdas from being
    // called in another.
    void TearDown() override { qv::setMessageWindowHooks({}); }

    // Compiles section 1 (and optionally section 2) and opens the result; false with the
    // compiler's error in error_.
    bool compile(const std::string& section1, const std::string& section2 = "") {
        MessageCompiler compiler;
        // The steps stop at the first failure, so error() holds the first fault. Calls to other
        // messages can be checked only in finish(), when every section is known.
        bool ok = compiler.addSection(1, section1, "section01.msg");
        if (ok && !section2.empty()) ok = compiler.addSection(2, section2, "section02.msg");
        if (ok) ok = compiler.finish();
        error_ = compiler.error();
        if (!ok) return false;
        // The reader is closed before archive_ is replaced, because it was opened on those bytes.
        reader_.closeMessageFile();
        archive_ = messageFileImage(compiler.sectionImages());
        return reader_.openMessageMemory(archive_, 0x8000) == 1;
    }
    // The tests number the messages they compile.
    std::string text(std::uint32_t n) { return reader_.messageText(qv::MessageNumber::fromData(n)); }
    // Compiles the kit's own messages (data/messages) and opens them.
    void openTheKitsMessages() {
        // The assertions here only leave this helper, not the test that called it. That is why
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        std::vector<std::vector<std::uint8_t>> sections;
        std::string error;
        ASSERT_TRUE(compileMessageFolder(std::string(QV_SOURCE_DIR) + "/data", sections, error)) << error;
        ASSERT_EQ(sections.size(), kMessageSections);
        archive_ = messageFileImage(sections);
        ASSERT_EQ(reader_.openMessageMemory(archive_, 0x8000), 1);
    }

    std::string error_;
    std::vector<std::uint8_t> archive_;
    qv::GameMessageReader reader_;
};

TEST_F(MessageCompilerTest, SourcesRunAsWritten) {
    struct Case {
        const char* source;  // the text of message 1000; 1001 is "呼"
        std::uint32_t n0;
        const char* expected;  // UTF-8
    };
    // Some results need a second look. Operators run from left to right without precedence, so 2 +
    // 3 * 4 is 5 * 4 = 20. Dividing by 0 leaves the value as it was, so 100 / 0 - 1 is 99. A plain
    // print gives a one-digit number full width and 20 in half width. A select past its last
    // choice prints nothing, and a jump does not come back.
    const Case cases[] = {
        {"こんにちは、%sさん。", 0, "こんにちは、%sさん。"},
        {"一行目{n}二行目{tab}!", 0, "一行目\n二行目\t!"},
        {"  左右の空白は消え、{sp}は残る{sp}  ", 0, "左右の空白は消え、 は残る "},
        {"{{括弧}}", 0, "{括弧}"},
        {"{print 2 + 3 * 4}", 0, "20"},
        {"{print 7}", 0, "７"},
        {"{N0}頭", 3, "３頭"},
        {"{print N0 + 1}0円", 4, "５0円"},
        {"{print 100 / 0 - 1}", 0, "99"},
        {"{if N0 > 3}大{elseif N0 > 1}中{else}小{end}!", 5, "大!"},
        {"{if N0 > 3}大{elseif N0 > 1}中{else}小{end}!", 2, "中!"},
        {"{if N0 > 3}大{elseif N0 > 1}中{else}小{end}!", 0, "小!"},
        {"{if N0 = 1}一{elseif N0 = 2}二{elseif N0 = 3}三{end}.", 3, "三."},
        {"{if N0 = 1}一{elseif N0 = 2}二{elseif N0 = 3}三{end}.", 4, "."},
        {"{if N0 >= 1 & N0 <= 2}{if N0 != 2}a{else}b{end}{else}c{end}", 1, "a"},
        {"{if N0 >= 1 & N0 <= 2}{if N0 != 2}a{else}b{end}{else}c{end}", 2, "b"},
        {"{if N0 >= 1 & N0 <= 2}{if N0 != 2}a{else}b{end}{else}c{end}", 7, "c"},
        {"{if N0 < 1 | N0 == 9}x{end}y", 9, "xy"},
        {"前{select N0}零{or}一{or}二{end}", 1, "前一"},
        {"前{select N0}零{or}一{or}二{end}", 2, "前二"},
        {"前{select N0}零{or}一{or}二{end}", 3, "前"},
        {"{if N0}{select N0 - 1}a{or}b{end}{else}c{end}", 2, "b"},
        {"{if N0}{select N0 - 1}a{or}b{end}{else}c{end}", 0, "c"},
        {"{call 1001}と{call 1001}", 0, "呼と呼"},
        {"{jump 1001}ここは出ない", 0, "呼"},
        {"{set N1 = N0 * 2}{N1}", 4, "８"},
        {"{set horse1 = 3}{print horse1}", 0, "３"},
        {"{katakana}ｶﾞｯﾂ{hiragana}ｶﾞｯﾂ", 0, "ガッツがっつ"},
        {"{halfkana}ｶﾞ{hiragana}ｶﾞ", 0, "ｶﾞが"},
        {"{color 4}赤{click}{pause}", 0, "\x1B" "C4赤\x1BW\x1BV"},
        {"{print chance(100)}{print chance(0)}", 0, "１０"},
        {"{if chance(0)}a{else}b{end}", 0, "b"},
        {"{stallion 2 win1}", 0, "なし"},
        {"{print month + 1}月", 0, "６月"},
        {"{if stallion1}A{else}B{end}", 0, "B"},
        {"{return N0 + 40}捨てられる", 2, ""},
    };
    // The month counts from 0 for the script, so the case that prints month + 1 shows 6.
    qv::setCurrentDate(5, 0, 0);
    // Slot 2 is set once for the case that asks for a stallion's win and expects none; slot 1 is
    // emptied again before each case so that {if stallion1} takes its else branch.
    reader_.setMessageStallion(360, 2);
    for (const Case& c : cases) {
        // Message 1001 is added behind every source as the target for the call and jump cases.
        ASSERT_TRUE(compile(std::string("@1000\n") + c.source + "\n@1001\n呼\n")) << c.source << ": " << error_;
        // Set anew for each case because a script can write its own number slots, as {return} does
        // to N0.
        reader_.setMessageNumber(c.n0, 0);
        reader_.setMessageStallion(0, 1);
        EXPECT_EQ(text(1000), sj(c.expected)) << c.source;
    }
    // Left by the last case: {return N0 + 40} with N0 at 2 stores 42 and ends the message, so its
    // text is not printed.
    EXPECT_EQ(reader_.messageNumber(0), 42u);
    // The date is global game state, so it is set back for later tests.
    qv::setCurrentDate(0, 0, 0);
}

// Lines of one message are joined without anything between them once their outer spaces are gone,
// and blank lines vanish. Numbers left out must read as missing without disturbing their
// neighbours.
TEST_F(MessageCompilerTest, LinesJoinAndNumbersMayLeaveGaps) {
    ASSERT_TRUE(compile("# comment\n@1002\n  一つ目の行と\n\n  二つ目の行。\n@1005\n{n}\n@1007\n@1008\n{set N0 = 1}\n",
                        "@2000\n二\n"))
        << error_;
    // The text, and whether the reader finds the number without a text of its own.
    const struct {
        std::uint32_t number;
        std::string text;
        // An empty result alone does not mean missing: 1008 runs a script that prints nothing and
        // is present, while 1007, written without any content, counts as missing like a gap.
        bool missing;
    } cases[] = {
        {1002, sj("一つ目の行と二つ目の行。"), false},
        {1005, "\n", false},
        {1003, "", true},   // a gap
        {1000, "", true},   // before the first
        {1006, "", true},   // a gap before a message written empty
        {1007, "", true},   // written empty
        {1008, "", false},  // a script that prints nothing
        {1009, "", true},   // past the last
        {2000, sj("二"), false},
        {52000, "", true},  // no section
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The text has to be read first, since wasMessageMissing() speaks of the latest message
        // read.
        EXPECT_EQ(text(c.number), c.text);
        EXPECT_EQ(reader_.wasMessageMissing(), c.missing);
    }
    // The game's reader says in the back end's log which number had no text.
    auto recording = std::make_unique<qvtest::RecordingBackend>();
    // The reference is taken before ownership moves to the platform, and it is used only until the
    // back end is replaced below.
    const qvtest::RecordingBackend& backend = *recording;
    plat::setBackend(std::move(recording));
    // This message has a text, so it must add nothing; the single event expected comes from 1003.
    text(1002);
    text(1003);
    EXPECT_EQ(backend.events, std::vector<std::string>{"log message 1003 has no text"});
    plat::setBackend(nullptr);
}

TEST_F(MessageCompilerTest, WindowCommandsAndQuestions) {
    // Static, so that the lambdas can reach it without a capture. It is cleared because it would
    // keep its lines if the test ran twice in one process.
    static std::vector<std::string> log;
    log.clear();
    qv::MessageWindowHooks hooks;
    hooks.openMessageWindow = [](qv::FaceKey face) { log.push_back("open " + std::to_string(face.number())); };
    hooks.closeMessageWindow = []() { log.push_back("close"); };
    hooks.printMessage = [](const char* t) { log.push_back(std::string("print ") + t); };
    hooks.clearMessageText = []() { log.push_back("clear"); };
    hooks.showMessageOnce = [](qv::FaceKey face, const char* t) {
        log.push_back("once " + std::to_string(face.number()) + " " + t);
    };
    hooks.waitSecondsOrInput = [](std::uint32_t s) { log.push_back("wait " + std::to_string(s)); };
    // Answers yes, so the script goes on into {say 1002}.
    hooks.askInMessageWindow = [](const char* t) {
        log.push_back(std::string("ask ") + t);
        return 1;
    };
    // Answers no, so the {say 1001} behind it is passed over and leaves no line in the log.
    hooks.askYesNoOnce = [](qv::FaceKey face, const char* t) {
        log.push_back("askOnce " + std::to_string(face.number()) + " " + t);
        return 0;
    };
    qv::setMessageWindowHooks(hooks);
    ASSERT_TRUE(compile("@1000\n{window 407}{say 1001}{clear}{once 12, 1002}{wait 3}"
                        "{if ask(1001)}{say 1002}{end}{if askOnce(9, 1001)}{say 1001}{end}"
                        "{window horse0 + 1}{close}\n@1001\nA\n@1002\nB\n"))
        << error_;
    // Puts 30 into horse slot 0, so {window horse0 + 1} must open with 31; the value of an
    // expression, not just a written number, reaches the hook.
    reader_.setMessageHorse(30, 0);
    // The returned text does not matter here; reading the message is what runs its commands and
    // fills the log.
    text(1000);
    // The order counts as much as the content. {say} arrives as a print, {once} carries its face
    // and the text of the message it names, and both questions appear whatever their answer was.
    const std::vector<std::string> expected = {"open 407", "print A", "clear", "once 12 B",
                                               "wait 3",   "ask A",   "print B", "askOnce 9 A",
                                               "open 31",  "close"};
    EXPECT_EQ(log, expected);
}

// Each bad source must be refused with both the place and the reason. The place is where the
// author has to look: an {if} that is never closed is reported at its own line, not at the end of
// the text, and a call to an undefined message at the line of the call.
TEST_F(MessageCompilerTest, FaultsNameTheFileAndLine) {
    struct Case {
        const char* source;  // section 1
        const char* where;
        const char* message;
    };
    // Plain letters take one byte each, so 30300 of them go past the limit of 30204 that the
    // message names.
    const std::string tooBig = "@1000\n" + std::string(30300, 'a') + "\n";
    // In the {once} case 1027 is 4 * 256 + 3, which is the low byte of 3 the error speaks of.
    // Names have to start with a capital and hold no underscore or space, and a name used twice is
    // reported at the second place with a pointer to the first.
    const Case cases[] = {
        {"@2000\nx\n", "section01.msg:1:", "belongs to section 2"},
        {"@1000\nx\n@1000\ny\n", "section01.msg:3:", "defined twice"},
        {"\nx\n", "section01.msg:2:", "text before the first @ line"},
        {"@abc\n", "section01.msg:1:", "an @ line gives one message number"},
        {"@1000\n{foo}\n", "section01.msg:2:", "unknown command {foo}"},
        {"@1000\n{horse 3}\n", "section01.msg:2:", "horse slots are horse0-horse2"},
        {"@1000\n{print owner5}\n", "section01.msg:2:", "owner slots are owner0-owner4"},
        {"@1000\n{print horse0.nose}\n", "section01.msg:2:", "no attribute 'nose'"},
        {"@1000\n{print horse0.12}\n", "section01.msg:2:", "no attribute '12'"},
        {"@1000\n{print N6}\n", "section01.msg:2:", "N0-N5"},
        {"@1000\n\n{if N0}\nx\n", "section01.msg:3:", "has no {end}"},
        {"@1000\n{else}\n", "section01.msg:2:", "{else} outside an {if} block"},
        {"@1000\n{if 1}a{else}b{else}c{end}\n", "section01.msg:2:", "a second {else}"},
        {"@1000\n{end}\n", "section01.msg:2:", "without an open"},
        {"@1000\n{or}\n", "section01.msg:2:", "{or} outside a {select}"},
        {"@1000\n\n{call 1999}\n", "section01.msg:3:", "message 1999 is not defined"},
        {"@1000\n{say 60000}\n", "section01.msg:2:", "0-51999"},
        {"@1000\n顔😀\n", "section01.msg:2:", "CP932 cannot hold"},
        {"@1000\na}b\n", "section01.msg:2:", "a lone }"},
        {"@1000\na{b\n", "section01.msg:2:", "without its }"},
        {"@1000\na\tb\n", "section01.msg:2:", "control character"},
        {"@1000\n{once 5, 1027}\n@1027\nx\n", "section01.msg:2:", "low byte (3)"},
        {"@1000\n{print chance(50) + 1}\n", "section01.msg:2:", "put the call last"},
        {"@1000\n{select N0}a{or}b{end}c\n", "section01.msg:2:", "nothing can follow a {select}"},
        {"@1000\n{color G}\n", "section01.msg:2:", "hexadecimal"},
        {"@1000\n{print 1 +}\n", "section01.msg:2:", "a value is missing"},
        {"@1000\n{print (1)}\n", "section01.msg:2:", "cannot start a value"},
        {"@1000\n{set player = 1}\n", "section01.msg:2:", "not a slot a script can set"},
        {"@1000\n{n 1}\n", "section01.msg:2:", "takes nothing more"},
        {tooBig.c_str(), "section01.msg:", "at most 30204"},
        {"@1000 askJockey\nx\n", "section01.msg:1:", "'askJockey' is not a message name"},
        {"@1000 Ask_Jockey\nx\n", "section01.msg:1:", "'Ask_Jockey' is not a message name"},
        {"@1000 Ask Jockey\nx\n", "section01.msg:1:", "'Ask Jockey' is not a message name"},
        {"@1000 AskJockey\nx\n@1001 AskJockey\ny\n",
         "section01.msg:3:", "the name AskJockey is given before, to 1000 at section01.msg:1"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(compile(c.source)) << c.source;
        // Place and reason are looked for separately, so the wording between them may change
        // without breaking the cases.
        EXPECT_NE(error_.find(c.where), std::string::npos) << c.source << " -> " << error_;
        EXPECT_NE(error_.find(c.message), std::string::npos) << c.source << " -> " << error_;
    }
    // Section 0 has the smaller room.
    MessageCompiler compiler;
    // Adding the section works, since the source itself is correct; the size is judged in
    // finish(). 2600 letters are far below what section 1 may hold, so it is the limit of section
    // 0 that refuses them.
    ASSERT_TRUE(compiler.addSection(0, "@0\n" + std::string(2600, 'a') + "\n", "section00.msg"));
    EXPECT_FALSE(compiler.finish());
    EXPECT_NE(compiler.error().find("section00.msg: the section's byte code takes"), std::string::npos)
        << compiler.error();
}

// A name is only a label in the source: the compiled message is still found by its number. The
// names are gathered separately into the text of a header, and both ways must refuse a name used
// twice.
TEST_F(MessageCompilerTest, ANamedMessageCompilesAsItsNumberAndTheNamesMakeTheHeader) {
    ASSERT_TRUE(compile("@1000 AskJockey   # asked first\nはい\n@1001\nいいえ\n", "@2000 Second2\n二\n")) << error_;
    EXPECT_EQ(text(1000), sj("はい"));
    EXPECT_EQ(text(2000), sj("二"));

    // A name given in two sections is refused by the compiler and by the names' reader.
    MessageCompiler compiler;
    // The same compiler object takes both sections, because it is the one that remembers the names
    // given so far.
    EXPECT_TRUE(compiler.addSection(1, "@1000 Same\nx\n", "section01.msg"));
    EXPECT_FALSE(compiler.addSection(2, "@2000 Same\ny\n", "section02.msg"));
    EXPECT_NE(compiler.error().find("section02.msg:1: the name Same is given before"), std::string::npos)
        << compiler.error();

    namespace fs = std::filesystem;
    const qvtest::TempFolder root("message-names");
    fs::create_directories(root / "messages");
    // Section 2 is written to disk before section 1, yet the header must list 1003 before 2005.
    // Message 2001 has no name and so gives no constant.
    std::ofstream(root / "messages" / "section02.msg") << "@2005 Later\nb\n@2001\nc\n";
    std::ofstream(root / "messages" / "section01.msg") << "# names\n@1003 First # a comment\na\n";
    std::vector<NamedId> names;
    std::string error;
    ASSERT_TRUE(readMessageNames(root.path().string(), names, error)) << error;
    // The whole header is compared, so a change in its layout has to be made here as well.
    EXPECT_EQ(idHeaderText("msg", "data/messages", names),
              "// Generated by qv-id-headers from data/messages: edit the names there, not here.\n"
              "#pragma once\n\n#include \"engine/NumberedId.h\"\n\nnamespace msg {\n\n"
              "inline constexpr qv::MessageNumber First = qv::MessageNumber::fromData(1003);\n"
              "inline constexpr qv::MessageNumber Later = qv::MessageNumber::fromData(2005);\n"
              "\n}  // namespace msg\n");

    std::ofstream(root / "messages" / "section03.msg") << "@3000\nx\n\n@3001 First\ny\n";
    EXPECT_FALSE(readMessageNames(root.path().string(), names, error));
    EXPECT_NE(error.find("section03.msg:4: the name First is given before, to 1003 at"), std::string::npos) << error;
}

// The reader skips a branch by scanning the byte code for tokens, so a number whose bytes look
// like one could end the skip too soon. 1285 is 5 * 256 + 5, a pair of bytes that are both 5,
// which makes it the hard case.
TEST_F(MessageCompilerTest, OperandBytesNeverPassForTokens) {
    // A slot of selector 5 (stallion 1) right before the block's OPEN, and message numbers
    // with a byte 5 before a token, are written so that the block skips still find the
    // real tokens.
    ASSERT_TRUE(compile("@1000\n{if stallion1}{call 1285}{else}{jump 1285}{end}!\n@1285\ny\n"))
        << error_;
    // With slot 1 empty the else branch jumps to 1285 and does not return, so the ! is missing.
    reader_.setMessageStallion(0, 1);
    EXPECT_EQ(text(1000), "y");
    // With a stallion in the slot the call comes back after printing y, skips the else branch and
    // goes on to the !.
    reader_.setMessageStallion(4, 1);
    EXPECT_EQ(text(1000), "y!");
    // A question whose message number is 5 5 in its bytes, right before a comparison.
    ASSERT_TRUE(compile("@1000\n{if ask(1285) = 0}a{else}b{end}c\n@1285\n?\n")) << error_;
    // No window hooks are set in this test. The question then goes into the text and the answer
    // counts as 0, so the comparison holds and a is printed.
    EXPECT_EQ(text(1000), "?ac");
}

// Compiles the real sources and reads a few messages through the constants made from their names,
// so sources and generated header have to agree.
TEST_F(MessageCompilerTest, TheKitsOwnMessagesCompile) {
    ASSERT_NO_FATAL_FAILURE(openTheKitsMessages());
    for (const qv::MessageNumber n : {msg::ConfirmCloseListOf, msg::ConfirmAndClose, msg::AuctionResultSuspense,
                                      msg::AskSecretaryChoosesSires, msg::AskManagerChoosesSires}) {
        const std::string message = reader_.messageText(n);
        EXPECT_FALSE(message.empty()) << n;
        // 0xE3 begins the UTF-8 form of hiragana and katakana, so it would turn up if a sentence
        // had not been converted.
        EXPECT_EQ(message.find("\xE3"), std::string::npos) << n;  // no UTF-8 left over
    }
    // The reader hands the %s on unfilled; putting a value in is left to whoever shows the text.
    EXPECT_NE(std::string(reader_.messageText(msg::ConfirmCloseListOf)).find("%s"), std::string::npos);
    // The sections end at 51, so 52000 lies past the last one and must read as empty even with
    // every section loaded.
    EXPECT_EQ(text(52000), "");
}

// Messages 40 to 44 print number slots 0 to 4. Unlike a plain print, which gives 20 in half width,
// they have to show every digit full width, zeros inside a number included, as in 10009.
TEST_F(MessageCompilerTest, TheKitsSlotNumbersPrintEveryDigitFullWidth) {
    ASSERT_NO_FATAL_FAILURE(openTheKitsMessages());
    struct Case {
        std::uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "０"},       {7, "７"},          {10, "１０"},          {18, "１８"},
        {100, "１００"}, {1000, "１０００"}, {10009, "１０００９"}, {123456, "１２３４５６"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        for (std::uint32_t slot = 0; slot < 5; ++slot) {
            SCOPED_TRACE(slot);
            // The other four slots hold 3, so a message that reads the wrong slot shows a 3 and
            // fails.
            for (std::uint32_t other = 0; other < 5; ++other)
                reader_.setMessageNumber(other == slot ? c.value : 3, other);
            EXPECT_EQ(text(40 + slot), sj(c.text));
        }
    }
    // Checks that a real sentence prints its number by the full-width way, with a four-digit
    // value.
    reader_.setMessageNumber(1000, 0);
    EXPECT_NE(std::string(reader_.messageText(msg::JockeyWinMilestone)).find(sj("これで通算１０００勝になりました。")),
              std::string::npos);
    // The slots get 12, 13, 14, 15 and 16, all different, so two slots swapped in the sentence
    // would be seen.
    for (std::uint32_t slot = 0; slot < 5; ++slot) reader_.setMessageNumber(12 + slot, slot);
    const std::string guests = reader_.messageText(msg::BirthdayGuests);
    EXPECT_NE(guests.find(sj("騎手１２人、調教師１３人、馬主１４人、")), std::string::npos);
    EXPECT_NE(guests.find(sj("牧場１５軒、お友だち１６人です。")), std::string::npos);
}

// Sentences the code once wrote itself read, from their messages, byte for byte as they did.
TEST_F(MessageCompilerTest, SentencesMovedFromTheCodeReadAsBefore) {
    // The expected sentences are spelled out in full, so editing one in data/messages means
    // editing it here too.
    ASSERT_NO_FATAL_FAILURE(openTheKitsMessages());
    struct Case {
        qv::MessageNumber message;
        const char* text;
    };
    // Codes such as %s, %w and %y must come back exactly as written, since the reader does not
    // fill them. A name with + 1, + 2 and so on stands for the first of a run of messages picked
    // by offset, so the order within the run matters and no number in it may be moved.
    const Case cases[] = {
        {msg::NameHalfWidthRefused, "半角文字は使用できません"},
        {msg::NameSpaceRefused, "スペースは使用できません"},
        {msg::NameNotKatakanaRefused, "全角カタカナ以外は使用できません"},
        {msg::NameTooShortRefused, "２文字以上の名前をつけてください。"},
        {msg::NameTakenRefused, "同名の馬が存在します。"},
        {msg::YoungHorseNameEmptyRefused, "半角１文字以上の名前をつけてください。"},
        {msg::JockeysNotChosen, "騎手を決定していない馬がいますよ。"},
        {msg::FirstLotWord, "まずは"},
        {msg::NextLotWord, "次は"},
        {msg::EmptySlotRow, "%y セーブされていません"},
        {msg::Saving, "セーブ中です。"},
        {msg::AskLoadSlot, "%w番セーブファイルをロードします。\nよろしいですか？"},
        {msg::EmptySlotNotice, "%w番セーブファイルにはセーブされていません。"},
        {msg::DamagedSlotNotice, "%w番セーブファイルは壊れているため、ロードできませんでした。"},
        {msg::PasswordPrompt, "パスワードを入力してください"},
        {msg::RaceNamePrompt, "レース名を入力してください"},
        {msg::SaveNamePrompt, "保存する名前を決めてください"},
        {msg::ChooseFilesPrompt, "ファイルを選んでください"},
        {msg::NoFilesNotice, "ファイルがありません"},
        {msg::AskOverwriteFile, "%sは既にあります。\n上書きしますか？"},
        {msg::ForecastPageLead, "今週末の各競馬場の天気は次のように予想されます。"},
        {msg::SireLineStrongHeredity, "遺伝力の強い"},
        {msg::SireLineNew, "新しい"},
        {msg::SireLineStrong, "底力のある"},
        {msg::SireLineVeryStrong, "非常に底力のある"},
        {msg::SireLineSprinting, "短距離"},
        {msg::SireLineStaying, "長距離"},
        {msg::MareAtPlayersFarm, "%sさんの牧場にいる"},
        {msg::MareAtThisFarm, "ここにいる"},
        {msg::FoalAtThisFarm, "ここにいる"},
        {msg::FoalAtOurFarm, "ウチの"},
        {msg::FoalAtFarmOf, "%sの"},
        {msg::GroupRaceConditionRemarks, "天気も馬場状態も良く、絶好のコンディションに恵まれましたね"},
        {msg::GroupRaceConditionRemarks + 1, "天気はともかく、馬場状態はいいみたいですね"},
        {msg::GroupRaceConditionRemarks + 2, "天気はいいのですが、微妙な馬場状態になりましたね"},
        {msg::GroupRaceConditionRemarks + 3, "なかなか微妙な馬場状態になりましたね"},
        {msg::GroupRaceConditionRemarks + 4, "馬場状態が厳しくなりましたね。\n良馬場を期待したんですが・・・"},
        {msg::FriendThreeQuizAnswers, "イカすね！　何を着ても似合ってるよ"},
        {msg::FriendThreeQuizAnswers + 1, "うーん、あまり興味ないな"},
        {msg::FriendThreeQuizAnswers + 2, "この間会ったときの方がいいな"},
        {msg::FriendThreeQuizAnswers + 3, "この間会ったときの方がいいな"},
        {msg::FriendThreeQuizAnswers + 4, "もちろん、大河内さんだよ"},
        {msg::FriendThreeQuizAnswers + 5, "うちの秘書が、いちばん輝いてるね"},
        {msg::FriendThreeQuizAnswers + 6, "それはもちろん、この俺さ"},
        {msg::FriendThreeQuizAnswers + 7, "それはもちろん、このわたしよ"},
        {msg::FriendThreeQuizAnswers + 8, "スタンドの大河内さんが、いちばん目立ってたよ"},
        {msg::FriendThreeQuizAnswers + 9, "うちの秘書が、いちばん華やかだったね"},
        {msg::FriendThreeQuizAnswers + 10, "表彰式の俺に決まってるさ"},
        {msg::FriendThreeQuizAnswers + 11, "表彰式のわたしに決まってるでしょ"},
    };
    for (const Case& c : cases) EXPECT_EQ(reader_.messageText(c.message), sj(c.text)) << c.message;
}

// Covers what the folder may hold: a missing folder is an error, files that are not message
// sources are passed over, absent sections are allowed, and a message source whose name does not
// fit the pattern is refused rather than silently left out.
TEST_F(MessageCompilerTest, TheFolderHoldsOnlySectionFiles) {
    namespace fs = std::filesystem;
    const qvtest::TempFolder root("messages");
    std::vector<std::vector<std::uint8_t>> sections;
    std::string error;
    EXPECT_FALSE(compileMessageFolder(root.path().string(), sections, error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;

    fs::create_directories(root / "messages");
    std::ofstream(root / "messages" / "README.md") << "not a source\n";
    // This one section is enough for a successful compile.
    std::ofstream(root / "messages" / "section03.msg") << "@3001\nok\n";
    ASSERT_TRUE(compileMessageFolder(root.path().string(), sections, error)) << error;
    // Comes to 14 bytes: 2 and then 2 for each of the numbers 3000 and 3001, a 3-byte END shared
    // by numbers without a text such as 3000, and the two letters with their own 3-byte END.
    EXPECT_EQ(sections[3].size(), 2u + 2 * 2 + 3 + 2 + 3);  // table, shared END, "ok" END

    // The section number needs two digits, so this name is wrong even though the text inside is
    // fine.
    std::ofstream(root / "messages" / "section3.msg") << "@3002\nok\n";
    EXPECT_FALSE(compileMessageFolder(root.path().string(), sections, error));
    EXPECT_NE(error.find("section00.msg to section51.msg"), std::string::npos) << error;
    // Removed so that the next failure can only come from the new section file.
    fs::remove(root / "messages" / "section3.msg");

    // Section 3 exists but defines only 3001. The call crosses from one section to another, so the
    // check has to look at the messages of all sections and still name the line of the call.
    std::ofstream(root / "messages" / "section04.msg") << "@4000\n{call 3005}\n";
    EXPECT_FALSE(compileMessageFolder(root.path().string(), sections, error));
    EXPECT_NE(error.find("section04.msg:2: message 3005 is not defined"), std::string::npos) << error;
}

}  // namespace
}  // namespace kit
