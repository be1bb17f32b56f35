// The interpreter of the message scripts in MESSAGE.QVL.
//
// Every text the player reads is a small byte-code program: it copies text, turns half-width
// katakana into full-width kana, passes the printer's escapes through, evaluates integer
// expressions and conditions, branches, calls and jumps to other messages, and hands the
// command letters F and M and every operand to the concrete reader (GameMessageReader).
//
// MESSAGE.QVL is a packed archive; entry k is message section k (0-51):
//   u16 entry count n, n x u16 start offsets (from the section's start), then byte code.
// A message number is section * 1000 + entry. The byte code lives in one MemoryBlock:
// section 0 at offset 0 for good (at most 2564 bytes), and whichever other section was needed
// last at offset 2564. A section that does not fit its place is refused (its messages are
// then missing), and no byte beyond the loaded bytes is ever read: such a read gives 0, which
// the byte code ignores, so the step limits end a script that runs off its end.
//
// Limits: 510 bytes of text (a character that does not fit whole is left out), 128 stack
// values, 9999 steps in every loop, 1000 calls and 1000 jumps per formatted message. A
// runaway script gives "・・・", a missing message "".
//
// Every text leaves the interpreter as a copy of its own: the output buffer is the run's, and a
// message formatted while another runs (a text operand that is itself a message, a window drawn
// while a script waits on it) leaves that run as it found it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/MemoryBlock.h"
#include "engine/NumberedId.h"
#include "engine/PackFile.h"

namespace qv {

inline constexpr std::uint32_t kMessageSectionCount = 52;
inline constexpr std::uint32_t kMessageBlockSize = 0x8000;
// Section 0 lives in the first 2564 bytes of the block; the loaded section after them.
inline constexpr std::uint32_t kMessageSectionOffset = 2564;
// The sections kept unpacked once read (PackFile::keepUnpackedEntries): room for all of them,
// as a conversation goes back and forth between sections.
inline constexpr std::size_t kMessageKeptBytes = 256 * 1024;
inline constexpr std::uint32_t kScriptStackDepth = 128;
inline constexpr std::uint32_t kScriptStackBottom = 0xFFFF;
inline constexpr std::size_t kScriptOutputSize = 512;
inline constexpr std::uint32_t kScriptOutputCapacity = 510;
inline constexpr std::uint32_t kScriptStepLimit = 9999;
inline constexpr std::uint32_t kScriptCallLimit = 1000;
inline constexpr std::uint32_t kScriptIntegerSlotCount = 20;
// The text buffer an operand may fill (the code-2 print passes one of this size).
inline constexpr std::size_t kScriptTextBufferSize = 512;

// Control codes of the byte code.
inline constexpr std::uint8_t kScriptCommand = 1;
inline constexpr std::uint8_t kScriptValue = 2;
inline constexpr std::uint8_t kScriptArithmetic = 3;
inline constexpr std::uint8_t kScriptComparison = 4;
inline constexpr std::uint8_t kScriptToken = 5;
inline constexpr std::uint8_t kScriptLogical = 6;
inline constexpr std::uint8_t kScriptEscape = 27;

// The k of a token 05 05 k.
enum class ScriptToken : std::uint8_t {
    None = 0,
    If = 4,
    End = 5,
    Open = 6,
    Close = 7,
    Else = 8,
    ElseIf = 9,
};

// The two bytes of the full-width kana of half-width katakana b (0xA6-0xDF) with the voicing
// mark that followed it (0xDE, 0xDF, or 0 for none): katakana (0x83 row) or hiragana (0x82
// row). A mark the kana cannot take is not combined: mark gives back false in *markUsed so
// that the caller leaves it to be converted alone. ｰ gives ー, a lone ﾞ or ﾟ gives ゛ or ゜.
std::uint16_t halfWidthKanaToFullWidth(std::uint8_t b, std::uint8_t mark, bool katakana,
                                       bool* markUsed = nullptr);

class MessageScript {
public:
    MessageScript() = default;
    virtual ~MessageScript();

    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    // Sets the file name once: 0 when a name is already set.
    int setMessageFileName(const char* name);
    // Allocates the byte-code block of `bytes`, opens the archive, loads section 0 and calls
    // afterMessage. 1, or 0 when no name is set, the file cannot be opened or the block
    // cannot be had (nothing is left open then).
    int openMessageFile(std::uint32_t bytes);
    // As openMessageFile over an archive held in memory (tests and fuzzing); the bytes must
    // outlive the open file.
    int openMessageMemory(std::span<const std::uint8_t> archive, std::uint32_t bytes);
    void closeMessageFile();
    bool isMessageFileOpen() const { return block_.isAllocated(); }
    // Whether the open archive is whole (PackFile::isWholeArchive), section 0 fits its window
    // with its table of messages, and every other section fits the room it is loaded into.
    // The reads bear a damaged archive; the start-up ends the game on one that is not whole.
    bool isMessageFileWhole() const { return whole_; }

    // Runs message n and returns its CP932 text: "" for a missing message, "・・・" for a
    // runaway script.
    std::string formatMessage(MessageNumber n);
    // Runs message n and returns integer slot 0 (the value of its R command). Counters are not
    // cleared; a runaway script leaves scriptErrorRaised set.
    std::uint32_t runScript(MessageNumber n);

    // --- For hooks and operand readers ---------------------------------------------------
    // Reads a 2-byte message number and runs that message as a nested run; returns the nested
    // text, which the output buffer then holds.
    std::string runMessageScript();
    // Reads an expression; a text operand copies its text into textBuffer (when not null,
    // kScriptTextBufferSize bytes).
    std::uint32_t evaluateScriptExpression(char* textBuffer);
    // One byte of byte code; 0 beyond the loaded bytes.
    std::uint32_t nextScriptByte();
    // Steps back n bytes, only when the position is at least n.
    void unreadScriptBytes(std::uint32_t n);
    std::uint32_t readScriptWord();
    // A decimal literal whose first byte has been read ('%' introducer or a digit).
    std::uint32_t readScriptLiteral(std::uint32_t firstByte);

    // --- State, for the reader and for tests ----------------------------------------------
    const char* outputText() const { return output_.data(); }
    // Whether the message last formatted has no text of its own: the file lists no message of
    // its number, or its script ends where it starts (as a number left out of the sources).
    bool wasMessageMissing() const { return missing_; }
    std::uint32_t outputCount() const { return outputCount_; }
    bool scriptErrorRaised() const { return error_; }
    std::uint32_t loadedSection() const { return loadedSection_; }
    std::uint32_t callCount() const { return callCount_; }
    std::uint32_t jumpCount() const { return jumpCount_; }

protected:
    // Called after every formatted message and once after opening.
    virtual void afterMessage() = 0;
    virtual void onScriptCommandF() {}
    virtual void onScriptCommandM() {}
    // Reads one operand of an expression and returns its value.
    virtual std::uint32_t readOperand(char* textBuffer) = 0;

    std::uint32_t integerSlot(std::uint32_t slot) const {
        return slot < kScriptIntegerSlotCount ? integerSlots_[slot] : 0;
    }
    void setIntegerSlot(std::uint32_t slot, std::uint32_t value) {
        if (slot < kScriptIntegerSlotCount) integerSlots_[slot] = value;
    }
    // A text operand's text: copied (cut to the buffer) when textBuffer is not null, and
    // remembered as written, so that the code-2 print shows it even when it is empty.
    void writeOperandText(char* textBuffer, const char* text);

private:
    int finishOpening(std::uint32_t bytes);
    void runScriptLoop();
    // True when the control code ended the script.
    bool runControlCode(std::uint32_t code);
    bool runCommand();
    void runEscape(std::uint32_t code);
    void putScriptByte(std::uint32_t byte);
    void putScriptText(const char* text);
    void putFullWidthKana(std::uint32_t b);

    bool seekMessage(MessageNumber n);
    bool loadMessageSection(std::uint32_t section);
    void setPosition(std::uint32_t position) { position_ = position; }
    std::uint32_t readBlockWord(std::uint32_t offset, std::uint32_t limit) const;

    void pushScript(std::uint32_t value);
    std::uint32_t popScript();
    // True when the script ends (the bottom marker was popped).
    bool returnFromScript();

    ScriptToken readScriptToken();
    ScriptToken readTokenAt(int depth);
    void runScriptIf();
    void skipScriptBlock(bool stopAtElse);
    void skipToEndToken();
    // Searches byte by byte for the next token; None (with the error raised) after the limit.
    ScriptToken searchScriptToken();

    // What a run changes, set aside while a message is formatted inside another's run.
    struct SavedRun {
        std::array<std::uint32_t, kScriptStackDepth> stack;
        std::array<char, kScriptOutputSize> output;
        std::uint32_t stackDepth, outputCount, position, loadedSection, callCount, jumpCount, expressionDepth;
        std::int32_t branchDepth;
        bool leadOpen, katakana, keepHalfWidth, stop, error, textWritten;
    };
    SavedRun saveRun() const;
    void restoreRun(const SavedRun& saved);

    std::uint32_t evaluateComparison();
    std::uint32_t evaluateCondition();
    void raiseScriptError();
    bool halted() const { return stop_ || error_; }

    std::string fileName_;
    MemoryBlock block_;
    PackFile pack_;
    // Bytes of section 0 at offset 0, and of the section held at kMessageSectionOffset.
    std::uint32_t sectionZeroSize_ = 0;
    std::uint32_t loadedSize_ = 0;
    std::uint32_t loadedSection_ = 0;
    bool whole_ = false;

    std::array<std::uint32_t, kScriptStackDepth> stack_{};
    std::uint32_t stackDepth_ = 0;
    std::array<char, kScriptOutputSize> output_{};
    std::uint32_t outputCount_ = 0;
    // The last byte of the output opens a double-byte character.
    bool leadOpen_ = false;
    std::uint32_t position_ = 0;
    std::int32_t branchDepth_ = 0;
    bool katakana_ = false;
    bool keepHalfWidth_ = false;
    bool stop_ = false;
    bool error_ = false;
    bool textWritten_ = false;
    bool missing_ = false;
    // A message is being formatted.
    bool running_ = false;
    std::uint32_t callCount_ = 0;
    std::uint32_t jumpCount_ = 0;
    // How deeply expressions nest through operands that read expressions of their own.
    std::uint32_t expressionDepth_ = 0;
    std::array<std::uint32_t, kScriptIntegerSlotCount> integerSlots_{};
};

}  // namespace qv
