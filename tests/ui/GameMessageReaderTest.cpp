// The game's message reader: slots and presets, operands with their attributes, the slot
// command, the script functions and the window commands.
#include "tests/support/BlocksAsFound.h"
#include "ui/views/GameMessageReader.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "ScriptBytes.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "ui/MessageWindowHooks.h"
#include "world/BaseHorses.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Every text of a message is the caller's own: nothing hands out a pointer into the buffer the
// interpreter formats into, so a text fetched before another one is whole after it.
static_assert(std::is_same_v<decltype(messageText(MessageNumber{})), std::string>);
static_assert(std::is_same_v<decltype(countMessageText(MessageNumber{}, 2)), std::string>);
static_assert(std::is_same_v<decltype(formatMessage(MessageNumber{}, 2, "")), std::string>);
static_assert(!std::is_convertible_v<std::string, const char*>);
// The interpreter is reached through messageText alone.
static_assert(!std::is_convertible_v<GameMessageReader*, MessageScript*>);
template <typename Reader>
concept HandsOutItsBuffer = requires(Reader& r) {
    r.outputText();
}
|| requires(Reader& r) { r.formatMessage(MessageNumber{}); };
static_assert(HandsOutItsBuffer<MessageScript> && !HandsOutItsBuffer<GameMessageReader>);

// Operand bytes.
Bytes sel(std::uint8_t selector) { return {2, selector}; }
Bytes attr(std::uint8_t selector, std::uint8_t code) { return {2, selector, code}; }

class GameMessageReaderTest : public testing::Test {
protected:
    qvtest::BlocksAsFound blocksAsFound_;
    void TearDown() override { setMessageWindowHooks({}); }

    void open(const std::map<std::uint32_t, Bytes>& messages) {
        reader_.closeMessageFile();
        archive_ = archive(messages);
        ASSERT_EQ(reader_.openMessageMemory(archive_, 0x8000), 1);
    }
    std::string run(const Bytes& code) {
        open({{1000, code}});
        return reader_.messageText(MessageNumber::fromData(1000));
    }
    // The value of an expression, through R and integer slot 0.
    std::uint32_t value(const Bytes& expression) {
        run(ret(expression) + kEnd);
        return reader_.messageNumber(0);
    }

    Bytes archive_;
    GameMessageReader reader_;
};

// --- Slots --------------------------------------------------------------------------------

TEST_F(GameMessageReaderTest, SettersTakeIdsUpToTheNoneValueInTheKindsOwnSlots) {
    for (std::uint32_t k = 0; k < kMessageSlotKindCount; ++k) {
        const auto kind = static_cast<MessageSlotKind>(k);
        const MessageSlotKindInfo& info = kMessageSlotKinds[k];
        const std::uint32_t last = info.slots - 1;
        reader_.setMessageSlot(kind, 1, last);
        reader_.setMessageSlot(kind, info.noneValue, last);
        EXPECT_EQ(reader_.messageSlot(kind, last), info.noneValue) << k;
        reader_.setMessageSlot(kind, info.noneValue + 1, last);
        reader_.setMessageSlot(kind, 0x10000, last);
        EXPECT_EQ(reader_.messageSlot(kind, last), info.noneValue) << k;
        reader_.setMessageSlot(kind, 1, info.slots);
        EXPECT_EQ(reader_.messageSlot(kind, info.slots), info.noneValue) << k;
    }
    reader_.setMessageHorse(3840, 0);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Horse, 0), 3840u);
    reader_.setMessageHorse(7, 0);
    reader_.setMessageHorse(3841, 0);
    reader_.setMessageHorse(5, 3);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Horse, 0), 7u);
    reader_.setMessageMemorialHorse(31, 2);
    reader_.setMessageMemorialHorse(32, 2);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::MemorialHorse, 2), 31u);
    // The slots of one kind do not spill into the next.
    reader_.setMessageHorse(11, 2);
    reader_.setMessageStallion(22, 0);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Horse, 2), 11u);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Stallion, 0), 22u);
}

TEST_F(GameMessageReaderTest, MessageTextPresetsThePlayersPeopleBeforeEveryMessage) {
    setCurrentSecretary(1);
    reader_.setMessageSecretary(0, 3);
    reader_.setMessageBreeder(7, 3);
    reader_.setMessageOwner(5, 3);
    reader_.setMessageOwner(6, 4);
    // secretary3.101 is the index; owner slots 3 and 4 read as bare ids.
    run(ret(attr(22, 101) + arith('*', lit(10000)) + arith('+', sel(33)) + arith('*', lit(100)) +
            arith('+', sel(34))) +
        kEnd);
    EXPECT_EQ(reader_.messageNumber(0), (1 * 10000 + 38) * 100 + 39);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Secretary, 3), 1u);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Breeder, 3), 39u);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Owner, 3), 38u);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Owner, 4), 39u);
    // Even a missing message sets them.
    reader_.setMessageBreeder(7, 3);
    EXPECT_EQ(reader_.messageText(MessageNumber::fromData(52000)), "");
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Breeder, 3), 39u);
    setCurrentSecretary(0);
}

TEST_F(GameMessageReaderTest, IntegerSlots) {
    reader_.setMessageNumber(0xDEADBEEF, 19);
    reader_.setMessageNumber(5, 20);
    EXPECT_EQ(reader_.messageNumber(19), 0xDEADBEEFu);
    EXPECT_EQ(reader_.messageNumber(20), 0u);
    reader_.setMessageNumber(111, 0);
    reader_.setMessageNumber(555, 5);
    // Selector 47 reads slot 5; R then writes slot 0.
    EXPECT_EQ(value(sel(47) + arith('+', sel(42))), 666u);
    EXPECT_EQ(reader_.messageNumber(5), 555u);
    // The free functions work on the game's one reader.
    setMessageNumber(9, 2);
    EXPECT_EQ(messageNumber(2), 9u);
    EXPECT_EQ(gameMessageReader.messageNumber(2), 9u);
}

// --- Operands -----------------------------------------------------------------------------

TEST_F(GameMessageReaderTest, OperandsReadIdsAttributesAndGameValues) {
    reader_.setMessageHorse(1234, 1);
    reader_.setMessageStallion(360, 0);
    setCurrentDate(5, 2, 1);
    struct Case {
        const char* what;
        Bytes expression;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"bare horse slot", sel(2), 1234},
        {"attribute byte below 32 is not read", sel(2) + arith('+', lit(1)), 1235},
        {"unknown attribute", attr(2, 99), 0},
        {"text attribute", attr(2, 200), 0},
        {"selector 0", sel(0), 0},
        {"selector 48", sel(48), 0},
        {"selector 250", sel(250), 0},
        {"month", sel(201), 5},
        {"week", sel(202), 2},
        {"day phase", sel(203), 1},
        {"player without attribute", sel(41) + arith('+', lit(3)), 3},
        {"chance 100", lit(1) + arith('+', Bytes{2, 100} + lit(100)), 2},
        {"chance 0", Bytes{2, 100} + lit(0), 0},
        {"random below 1", Bytes{2, 101} + lit(1), 0},
        {"random below 0", Bytes{2, 101} + lit(0), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(value(c.expression), c.expected) << c.what;
    setCurrentDate(0, 0, 0);
}

TEST_F(GameMessageReaderTest, TextAttributesPrintOnlyWhereTheyArePrinted) {
    reader_.setMessageStallion(360, 2);
    // Main wins 1-4 of a stallion without any: "なし".
    EXPECT_EQ(run(attr(6, 202) + text("/") + attr(6, 205) + kEnd), sj("なし/なし"));
    // In a condition the same attribute is 0.
    EXPECT_EQ(run(kIf + attr(6, 202) + kOpen + text("T") + kClose + kElse + kOpen + text("F") +
                  kClose + kEnd),
              "F");
    // The id itself prints as a number.
    EXPECT_EQ(run(sel(6) + arith('+', lit(0)) + kEnd), "360");
}

TEST_F(GameMessageReaderTest, BaseHorseAttributesFollowTheKindsBaseIndex) {
    ASSERT_TRUE(HorseTable::allocate());
    ASSERT_TRUE(BaseHorseTable::allocate());
    initHorseRecord(100);
    initHorseRecord(101);
    setHorseBaseIndex(100, 4000);
    setBaseHorseSpeed(4000, 77);
    setBaseHorseCarriesWeightWell(4000, 1);
    setHorseSex(100, 1);
    reader_.setMessageHorse(100, 0);
    EXPECT_EQ(value(attr(1, 153)), 77u);
    EXPECT_EQ(value(attr(1, 168)), 64u);
    EXPECT_EQ(value(attr(1, 111)), 0u);  // male
    EXPECT_EQ(value(attr(1, 112)), 1u);  // female
    // A horse without a valid base index reads 0 for every base attribute.
    setHorseBaseIndex(101, kNoBaseHorse);
    reader_.setMessageHorse(101, 0);
    EXPECT_EQ(value(attr(1, 152)), 0u);
    // Jockeys have no base horse: the codes are unknown to them.
    reader_.setMessageJockey(3, 0);
    EXPECT_EQ(value(attr(16, 153)), 0u);
}

TEST_F(GameMessageReaderTest, TrainerRegionGroups) {
    ASSERT_TRUE(TrainerTable::allocate());
    trainer_columns::Region::set(4, 0);
    trainer_columns::Region::set(5, 1);
    trainer_columns::Specialty::set(5, 3);
    struct Case {
        std::uint32_t trainer;
        std::uint32_t expected;
    };
    // 関東 0, 関西 1, a foreign trainer 2, another id its specialty (0 for an invalid id).
    for (const Case c : {Case{4, 0}, Case{5, 1}, Case{85, 2}, Case{90, 0}}) {
        reader_.setMessageTrainer(c.trainer, 0);
        EXPECT_EQ(value(attr(27, 100)), c.expected) << c.trainer;
    }
}

TEST_F(GameMessageReaderTest, OperandsCannotNestWithoutEnd) {
    // chance(chance(chance(...))) two hundred deep is a runaway, not a deep machine stack.
    EXPECT_EQ(run(ret(repeat({2, 100}, 200) + lit(1)) + kEnd), "・・・"_sj.c_str());
}

// --- The slot command ---------------------------------------------------------------------

TEST_F(GameMessageReaderTest, ScriptsSetSlots) {
    const auto set = [](std::uint8_t selector, const Bytes& expression) {
        return command('M') + Bytes{2, selector} + expression;
    };
    reader_.setMessageHorse(5, 1);
    run(set(2, lit(77)) + kEnd);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Horse, 1), 77u);
    // A rejected id changes nothing; only the low 16 bits of the value are passed.
    run(set(2, lit(5000)) + kEnd);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Horse, 1), 77u);
    run(set(2, lit(65536 + 12)) + kEnd);
    EXPECT_EQ(reader_.messageSlot(MessageSlotKind::Horse, 1), 12u);
    // Integer slots take the whole value.
    run(set(45, lit(123456789)) + kEnd);
    EXPECT_EQ(reader_.messageNumber(3), 123456789u);
    // Other selectors read the value and set nothing.
    EXPECT_EQ(run(set(41, lit(9)) + text("ok") + kEnd), "ok");
    // A first byte other than 2 is consumed and nothing is set.
    EXPECT_EQ(run(command('M') + text("AB") + kEnd), "B");
}

// --- Window commands and questions ----------------------------------------------------------

std::vector<std::string> windowLog;
int answer = 0;

void installRecordingHooks() {
    windowLog.clear();
    MessageWindowHooks hooks;
    hooks.openMessageWindow = [](qv::FaceKey face) { windowLog.push_back("open " + std::to_string(face.number())); };
    hooks.closeMessageWindow = []() { windowLog.push_back("close"); };
    hooks.printMessage = [](const char* t) { windowLog.push_back(std::string("print ") + t); };
    hooks.clearMessageText = []() { windowLog.push_back("clear"); };
    hooks.showMessageOnce = [](qv::FaceKey face, const char* t) {
        windowLog.push_back("once " + std::to_string(face.number()) + " " + t);
    };
    hooks.waitSecondsOrInput = [](std::uint32_t s) { windowLog.push_back("wait " + std::to_string(s)); };
    hooks.askInMessageWindow = [](const char* t) {
        windowLog.push_back(std::string("ask ") + t);
        return answer;
    };
    hooks.askYesNoOnce = [](qv::FaceKey face, const char* t) {
        windowLog.push_back("askOnce " + std::to_string(face.number()) + " " + t);
        return answer;
    };
    setMessageWindowHooks(hooks);
}

TEST_F(GameMessageReaderTest, WindowCommandsDriveTheMessageWindow) {
    installRecordingHooks();
    const auto window = [](std::uint8_t sub) { return command('F') + Bytes{sub}; };
    open({{1000, window(1) + lit(407) + window(3) + word(1001) + window(3) + word(1002) +
                     window(4) + window(5) + lit(12) + word(1001) + window(6) + lit(3) +
                     window(9) + window(2) + text("done") + kEnd},
          {1001, text("first") + kEnd},
          {1002, text("second") + kEnd}});
    // The nested runs share the output: the last one's text stays before the rest.
    EXPECT_EQ(reader_.messageText(MessageNumber::fromData(1000)), "firstdone");
    const std::vector<std::string> expected = {"open 407",  "print first", "print second", "clear",
                                               "once 12 first", "wait 3", "close"};
    EXPECT_EQ(windowLog, expected);
}

TEST_F(GameMessageReaderTest, QuestionsAskThroughTheWindowAndAnswerNoWithoutOne) {
    open({{1000, kIf + Bytes{2, 102} + word(1001) + kOpen + text("yes") + kClose + kElse + kOpen +
                     text("no") + kClose + kEnd},
          {1001, text("really?") + kEnd},
          {1002, kIf + Bytes{2, 103} + lit(5) + word(1001) + kOpen + text("Y") + kClose + kElse +
                     kOpen + text("N") + kClose + kEnd}});
    // The question's own text stays in the shared output.
    EXPECT_EQ(reader_.messageText(MessageNumber::fromData(1000)), "really?no");
    installRecordingHooks();
    answer = 1;
    EXPECT_EQ(reader_.messageText(MessageNumber::fromData(1000)), "really?yes");
    EXPECT_EQ(reader_.messageText(MessageNumber::fromData(1002)), "really?Y");
    answer = 0;
    EXPECT_EQ(reader_.messageText(MessageNumber::fromData(1002)), "really?N");
    const std::vector<std::string> expected = {"ask really?", "askOnce 5 really?",
                                               "askOnce 5 really?"};
    EXPECT_EQ(windowLog, expected);
}

GameMessageReader* readerOfRepaint = nullptr;

TEST_F(GameMessageReaderTest, AWindowThatFetchesAMessageWhileItShowsAnotherShowsItWhole) {
    // The window asks for another text while it prints (as a screen repainted under it may):
    // the printed text, the rest of the scene and a text kept before are as they were.
    installRecordingHooks();
    readerOfRepaint = &reader_;
    MessageWindowHooks hooks = messageWindowHooks();
    hooks.printMessage = [](const char* t) {
        const std::string other = readerOfRepaint->messageText(MessageNumber::fromData(2000));
        windowLog.push_back(std::string("print ") + t + " over " + other);
    };
    setMessageWindowHooks(hooks);
    open({{1000, text("lost") + command('F') + Bytes{3} + word(1001) + text("+after") + kEnd},
          {1001, text("shown") + kEnd},
          {2000, text("repaint") + kEnd}});
    const std::string kept = reader_.messageText(MessageNumber::fromData(1001));
    EXPECT_EQ(reader_.messageText(MessageNumber::fromData(1000)), "shown+after");
    EXPECT_EQ(windowLog, std::vector<std::string>{"print shown over repaint"});
    EXPECT_EQ(kept, "shown");
    // Two texts of one expression are each whole, whichever the compiler fetches first.
    EXPECT_EQ(reader_.messageText(MessageNumber::fromData(1001)) + reader_.messageText(MessageNumber::fromData(2000)),
              "shownrepaint");
}

TEST_F(GameMessageReaderTest, ARunawaySceneShowsNothingOfItsText) {
    installRecordingHooks();
    open({{1000, text("x") + command('F') + Bytes{3} + word(1000) + kEnd}});
    EXPECT_EQ(reader_.messageText(MessageNumber::fromData(1000)), "・・・"_sj.c_str());
    EXPECT_TRUE(windowLog.empty());
}

TEST(FormatMessageTest, AFormatFilledPastTheInterpretersBufferIsKeptWhole) {
    // The message itself fits the interpreter's 512 bytes; a name of 600 bytes in its %s makes
    // the text longer, and none of it is cut.
    const Bytes image = archive({{1000, text("「%s」は%d戦目") + kEnd}});
    ASSERT_EQ(gameMessageReader.openMessageMemory(image, 0x8000), 1);
    std::string name;
    for (int k = 0; k < 300; ++k) name += "馬"_sj.c_str();
    const std::string said = formatMessage(MessageNumber::fromData(1000), name.c_str(), 12);
    gameMessageReader.closeMessageFile();
    EXPECT_EQ(said, std::string("「"_sj.c_str()) + name + "」は12戦目"_sj.c_str());
    EXPECT_GT(said.size(), kScriptOutputSize);
}

}  // namespace
}  // namespace qv::test
