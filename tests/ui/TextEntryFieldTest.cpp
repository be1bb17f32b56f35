// The line editor of typed text: its editing keys over half-width and full-width characters,
// typing at the limit of a buffer (a text keeps at most capacity - 1 bytes and never ends in
// half a character), characters that never become text, and the trail byte of a double-byte
// character taken from the queue.
#include "ui/TextEntryField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "tests/support/SjisText.h"
#include "tests/ui/ToolkitFixture.h"

namespace {

using namespace qv;

using qvtest::sj;

// A field over a buffer of the capacity holding text, with the caret at an index.
class Field {
public:
    // The vector is four bytes longer than the capacity and starts out full of 0x7E, so both stray
    // writes past the end and unzeroed bytes inside show up in tidy().
    Field(int capacity, const std::string& text, int caret) : bytes_(static_cast<std::size_t>(capacity) + 4, '\x7E') {
        setEntryBuffer(bytes_.data(), capacity, 1);
        // The text goes in after setEntryBuffer, and no terminator is copied. The zeros that
        // tidy() expects behind it therefore have to come from that call, and text must be at most
        // capacity - 1 bytes long.
        std::memcpy(bytes_.data(), text.data(), text.size());
        // The caret is a byte index written straight into the shared field record, unchecked, so a
        // case has to give one that lies on a character boundary.
        textEntryField().caretIndex = caret;
    }
    // The field record is global and holds a raw pointer into bytes_. Detaching here, before the
    // vector is freed, keeps it from pointing at dead memory in the next test.
    ~Field() { setEntryBuffer(nullptr, 0, 0); }
    // A copy would own a second vector while the global record still pointed into the first, and
    // whichever object died first would detach the field for both.
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // Reads up to the first zero byte. The guard bytes are not zero, so this relies on a
    // terminator inside the capacity.
    std::string text() const { return std::string(bytes_.data()); }
    int caret() const { return textEntryField().caretIndex; }
    // Every byte from the terminator to the end of the capacity is zero, and nothing past it
    // was touched.
    bool tidy() const {
        const int capacity = textEntryField().capacity;
        // Starts at the terminator: with capacity 7 and "abcde", bytes 5 and 6 must both be zero.
        // A deletion that moved the tail down without clearing what it left behind fails here.
        for (int i = static_cast<int>(std::strlen(bytes_.data())); i < capacity; ++i) {
            if (bytes_[static_cast<std::size_t>(i)] != 0) return false;
        }
        // The guard: for capacity 7 these are bytes 7 to 10, which must still hold the
        // constructor's fill.
        for (std::size_t i = static_cast<std::size_t>(capacity); i < bytes_.size(); ++i) {
            if (bytes_[i] != '\x7E') return false;
        }
        return true;
    }

private:
    // Sized once in the constructor and not resized, since the field record keeps the address of
    // its data.
    std::vector<char> bytes_;
};

// A table of single key presses. The メ rows matter most: メ is 83 81, and 81 is itself a lead byte
// value, so looking at the one byte before the caret cannot tell where the character starts. From
// caret 4 in メメ, Left and Backspace must both land on 2.
TEST(TextEntryField, EditingKeysStepOverWholeCharacters) {
    const struct {
        const char* what;
        // Counts the terminator too, so 19 leaves room for 18 bytes, which is nine full-width
        // characters, and 7 for six half-width ones.
        int capacity;
        std::string text;
        // A byte offset, not a character count: the end of アイ is 4.
        int caret;
        int key;
        std::string expected;
        int expectedCaret;
    } cases[] = {
        {"Backspace after a full-width character takes both bytes", 19, sj("アイ"), 4, 0x08, sj("ア"), 2},
        {"Backspace in the middle closes the text up", 19, sj("アイウ"), 4, 0x08, sj("アウ"), 2},
        {"Backspace after a half-width byte takes one", 19, "ab", 2, 0x08, "a", 1},
        {"Backspace at the start does nothing", 19, "ab", 0, 0x08, "ab", 0},
        {"Backspace after a character whose trail byte looks like a lead", 19, sj("メメ"), 4, 0x08, sj("メ"), 2},
        {"Delete on a full-width character takes both bytes", 19, sj("アイ"), 0, 0x2E, sj("イ"), 0},
        {"Delete on a half-width byte", 19, "abc", 1, 0x2E, "ac", 1},
        {"Delete at the end does nothing", 19, "ab", 2, 0x2E, "ab", 2},
        {"Home", 19, sj("アイ"), 4, 0x24, sj("アイ"), 0},
        {"End", 19, sj("アイ"), 0, 0x23, sj("アイ"), 4},
        {"End of a full buffer goes after its last character", 19, sj("アイウエオカキクケ"), 0, 0x23,
         sj("アイウエオカキクケ"), 18},
        {"End of a full half-width buffer goes after its last byte", 7, "abcdef", 0, 0x23, "abcdef", 6},
        {"Backspace after the last character of a full buffer takes it", 19, sj("アイウエオカキクケ"), 18, 0x08,
         sj("アイウエオカキク"), 16},
        {"Backspace after the last byte of a full buffer takes it", 7, "abcdef", 6, 0x08, "abcde", 5},
        {"Delete after the end of a full buffer does nothing", 19, sj("アイウエオカキクケ"), 18, 0x2E,
         sj("アイウエオカキクケ"), 18},
        {"Left from after a full-width character", 19, sj("アイ"), 4, 0x25, sj("アイ"), 2},
        {"Left from after a half-width byte", 19, sj("a"), 1, 0x25, "a", 0},
        {"Left over a trail byte that looks like a lead", 19, sj("メメ"), 4, 0x25, sj("メメ"), 2},
        {"Left at the start stays", 19, "ab", 0, 0x25, "ab", 0},
        {"Right over a full-width character", 19, sj("アイ"), 0, 0x27, sj("アイ"), 2},
        {"Right over a half-width byte", 19, "ab", 0, 0x27, "ab", 1},
        {"Right at the end of the text stays", 19, "ab", 2, 0x27, "ab", 2},
        {"Right over a character that ends at the limit goes after it", 19, "abcdefghijklmnop" + sj("ア"), 16, 0x27,
         "abcdefghijklmnop" + sj("ア"), 18},
        {"Right at the end of a full buffer stays", 19, "abcdefghijklmnop" + sj("ア"), 18, 0x27,
         "abcdefghijklmnop" + sj("ア"), 18},
        {"Up is no editing key", 19, "ab", 1, 0x26, "ab", 1},
    };
    for (const auto& c : cases) {
        Field field(c.capacity, c.text, c.caret);
        // Window 0 will do here, as this test has no fixture and opens no window.
        entryKeyDown(0, c.key);
        EXPECT_EQ(field.text(), c.expected) << c.what;
        EXPECT_EQ(field.caret(), c.expectedCaret) << c.what;
        EXPECT_TRUE(field.tidy()) << c.what;
    }
}

TEST(TextEntryField, TypingStopsAtTheLimitWithoutSplittingACharacter) {
    {
        SCOPED_TRACE("ten katakana into a capacity of 19 keep nine, the caret after the ninth");
        Field field(19, "", 0);
        // Ten characters are 20 bytes against the 18 that fit, so the tenth arrives with the caret
        // at 18 and must be refused whole.
        const std::string kana = sj("アイウエオカキクケコ");
        for (std::size_t i = 0; i < kana.size(); i += 2) {
            // The bytes go through std::uint8_t because a plain char may be signed, and 0x83 would
            // then be negative.
            insertDoubleByte(static_cast<std::uint8_t>(kana[i]), static_cast<std::uint8_t>(kana[i + 1]));
        }
        EXPECT_EQ(field.text(), sj("アイウエオカキクケ"));
        EXPECT_EQ(field.caret(), 18);
        EXPECT_TRUE(field.tidy());
    }
    // Whether a character is taken depends on the caret as well as on the free room. A full
    // "abcdef" refuses x at caret 5 but takes it at caret 0 and loses the f. Whatever is pushed
    // over the limit goes as a whole character: x in front of "abcd" and ア would leave only the
    // lead byte of ア in the last place, so that byte is cleared too and the text ends up five
    // bytes long.
    const struct {
        const char* what;
        int capacity;
        std::string text;
        int caret;
        std::string typed;  // one character
        std::string expected;
        // Moves on by the size of the typed character when it is taken, and stays where it was
        // when it is refused.
        int expectedCaret;
    } cases[] = {
        {"a byte at the limit of a full buffer is refused", 7, "abcdef", 5, "x", "abcdef", 5},
        {"a byte after the end of a full buffer is refused", 7, "abcdef", 6, "x", "abcdef", 6},
        {"a full-width character after the end of a full buffer is refused", 7, "abcdef", 6, sj("ア"), "abcdef", 6},
        {"a byte fills the last place", 7, "abcde", 5, "x", "abcdex", 6},
        {"a byte in front pushes the last byte out", 7, "abcdef", 0, "x", "xabcde", 1},
        {"a byte in front cuts a full-width character pushed to the limit", 7, "abcd" + sj("ア"), 0, "x", "xabcd", 1},
        {"a byte before a full-width character at the limit is refused", 7, "abcd" + sj("ア"), 4, "x",
         "abcd" + sj("ア"), 4},
        {"a full-width character at the limit is refused", 7, "abcde", 5, sj("ア"), "abcde", 5},
        {"a full-width character fills the last two places", 7, "abcd", 4, sj("ア"), "abcd" + sj("ア"), 6},
        {"a full-width character before a byte at the limit is refused", 7, "abcdef", 4, sj("ア"), "abcdef", 4},
        {"a full-width character in front pushes one out", 7, sj("アイウ"), 0, sj("エ"), sj("エアイ"), 2},
        {"a full-width character in front cuts a character at the limit", 7, "a" + sj("アイ") + "b", 0, sj("エ"),
         sj("エ") + "a" + sj("ア"), 2},
        {"typing in the middle", 19, sj("アウ"), 2, sj("イ"), sj("アイウ"), 4},
    };
    for (const auto& c : cases) {
        Field field(c.capacity, c.text, c.caret);
        // The length picks the entry point: two bytes are a full-width character, one byte a
        // half-width one.
        if (c.typed.size() == 2) {
            insertDoubleByte(static_cast<std::uint8_t>(c.typed[0]), static_cast<std::uint8_t>(c.typed[1]));
        } else {
            insertSingleByte(static_cast<std::uint8_t>(c.typed[0]));
        }
        EXPECT_EQ(field.text(), c.expected) << c.what;
        EXPECT_EQ(field.caret(), c.expectedCaret) << c.what;
        EXPECT_TRUE(field.tidy()) << c.what;
    }
}

TEST(TextEntryField, DoubleByteInsideTestCountsLeadBytesBackwards) {
    const std::string text = sj("メaア");  // 83 81, 61, 83 41
    // The answer follows from the run of lead byte values just before the position: odd means
    // inside. Position 1 has one (83), so it is inside. Position 2 has two (83 81), so it is not,
    // though 81 alone would suggest it. At position 4 the 61 ends the run after one 83. Position 5
    // is the terminator, which may be asked about as well.
    const struct {
        int position;
        bool inside;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, true}, {5, false}};
    for (const auto& c : cases) EXPECT_EQ(isInsideDoubleByte(text.c_str(), c.position), c.inside) << c.position;
}

// Random edits of every kind on buffers of every small capacity: the text always ends with a
// whole character before the last byte of the buffer, nothing past the buffer is touched, and
// the caret stays on a character boundary inside the text.
TEST(TextEntryField, RandomEditsKeepTheTextWholeAndInsideItsBuffer) {
    const int keys[] = {0x08, 0x2E, 0x24, 0x23, 0x25, 0x27};
    // The codes mix lead bytes from both ranges (81 to 9F, and E0 upwards) with trail bytes that
    // are lead values themselves, such as 81 and 9F, and ones that are not, such as 41 and 40.
    const std::uint16_t wide[] = {0x8341, 0x815B, 0x889F, 0x8381, 0x9FFC, 0xE040};
    // 0xB1 and 0xDD are half-width katakana: high bytes that stand alone and must not be taken for
    // lead bytes.
    const std::uint8_t narrow[] = {'a', 'Z', '0', 0xB1, 0xDD, ' '};
    // A fixed start makes a failure repeatable. The state runs on through all capacities and
    // rounds, so changing a loop bound or a table also changes the edits that follow.
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        // Takes the upper half of the state because the low bits of such a generator repeat after
        // a short period. The result is 0 to n - 1.
        return (state >> 16) % n;
    };
    // Capacity 2 holds a single half-width byte, so there a full-width character can never fit.
    for (int capacity = 2; capacity <= 12; ++capacity) {
        for (int round = 0; round < 40; ++round) {
            Field field(capacity, "", 0);
            for (int step = 0; step < 60; ++step) {
                const std::uint32_t what = next(3);
                if (what == 0) {
                    insertSingleByte(narrow[next(6)]);
                } else if (what == 1) {
                    const std::uint16_t code = wide[next(6)];
                    insertDoubleByte(static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF));
                } else {
                    entryKeyDown(0, keys[next(6)]);
                }
                const std::string text = field.text();
                // Asserts rather than expects, so the run stops at the first broken step. The
                // three numbers tell which one it was.
                ASSERT_TRUE(field.tidy()) << capacity << " " << round << " " << step;
                ASSERT_LE(static_cast<int>(text.size()), capacity - 1);
                // Asking about the position of the terminator tells whether the last byte is a
                // lead byte without its trail byte.
                ASSERT_FALSE(isInsideDoubleByte(text.c_str(), static_cast<int>(text.size())))
                    << "the text ends in half a character";
                ASSERT_GE(field.caret(), 0);
                // The caret may equal the length, which is the place after the last character.
                ASSERT_LE(field.caret(), static_cast<int>(text.size()));
                ASSERT_FALSE(isInsideDoubleByte(text.c_str(), field.caret())) << "the caret splits a character";
            }
        }
    }
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need a window and
// a message queue get a fixture class of their own.
class TextEntryFieldQueueTest : public qvtest::ToolkitFixture {};

TEST_F(TextEntryFieldQueueTest, CharactersComeWholeFromTheQueueAndControlsAreIgnored) {
    // Has to come first: until then mainWindow() is 0 and there is no back end installed to hold
    // the queue.
    startScreen();
    Field field(19, "", 0);
    for (int control : {0x08, 0x09, 0x0D, 0x1B}) entryChar(mainWindow(), control);
    EXPECT_EQ(field.text(), "") << "Backspace, Tab, Enter and Esc never become text";
    entryChar(mainWindow(), 'a');
    EXPECT_EQ(field.text(), "a");
    // The trail byte waits in the queue behind the lead byte.
    plat::postMessage(mainWindow(), plat::WM_CHAR, 0x41, 0);
    // The trail byte had to be posted before this call, since entryChar fetches it from the queue
    // while handling the lead byte. 83 41 is ア, so the caret goes from 1 to 3.
    entryChar(mainWindow(), 0x83);
    EXPECT_EQ(field.text(), "a" + sj("ア"));
    EXPECT_EQ(field.caret(), 3);
    // A lead byte whose trail byte never comes is dropped.
    entryChar(mainWindow(), 0x83);
    // Also shows that the earlier 0x41 was really removed from the queue: had it stayed, this lead
    // byte would have made a second ア.
    EXPECT_EQ(field.text(), "a" + sj("ア"));
    EXPECT_EQ(field.caret(), 3);
}

TEST_F(TextEntryFieldQueueTest, ClearingEmptiesTheWholeCapacity) {
    startScreen();
    Field field(19, sj("アイ"), 4);
    clearTextEntry(mainWindow());
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(field.caret(), 0);
    // With the text empty, tidy() starts at byte 0, so all 19 bytes must be zero and not just the
    // first.
    EXPECT_TRUE(field.tidy());
}

TEST_F(TextEntryFieldQueueTest, OpeningTheInputMethodAndClosingItGivesBackItsState) {
    startScreen();
    EXPECT_EQ(isImeOpen(mainWindow()), 0);
    // The second argument opens the input method and the third asks for katakana, as the log line
    // below confirms.
    setImeMode(mainWindow(), 1, 1);
    EXPECT_EQ(isImeOpen(mainWindow()), 1);
    EXPECT_TRUE(logHas("text input on katakana"));
    setImeMode(mainWindow(), 0, 0);
    EXPECT_EQ(isImeOpen(mainWindow()), 0);
    // Opened again without katakana: the mode from the first opening must not still be in force.
    setImeMode(mainWindow(), 1, 0);
    // The cast is unchecked and relies on the back end that startScreen installed being a
    // plat::WindowSystem.
    EXPECT_FALSE(static_cast<plat::WindowSystem&>(plat::backend()).isTextInputKatakana())
        << "katakana does not outlive the field that asked for it";
    setImeMode(mainWindow(), 0, 0);
}

}  // namespace
