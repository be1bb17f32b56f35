/*
 * Interprets the byte code of game messages and turns it into Shift-JIS text or an integer result.
 * An archive is unpacked into one block: section 0 stays at its start, while the other sections
 * take turns in the room from kMessageSectionOffset on. seekMessage sets position_ to a message,
 * and runScriptLoop then reads from there, copying text to output_ and passing control codes to
 * the command, token and expression readers. Calls keep their return place on stack_, which must
 * be restored together with the section it refers to. Failures travel through the stop_ and error_
 * flags, so loops have to test halted().
 */
#include "ui/MessageScript.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Format.h"
#include "engine/ShiftJis.h"
#include "platform/SjisLiteral.h"

namespace qv {

using namespace plat::literals;

namespace {

// The look-ahead of a CLOSE token into the next token; one value for every interpreter.
bool tokenLookAhead = false;

// Token reads look ahead into the next token; a run of ELSE tokens would otherwise recurse
// once per token. Real scripts never need more than two.
constexpr int kTokenLookAheadDepth = 8;

// Operands that read an expression of their own (chance, random, a one-shot's face) nest;
// damaged byte code must not nest them without end.
constexpr std::uint32_t kExpressionDepthLimit = 32;

// Second byte of the full-width katakana of half-width katakana 0xA6-0xDD (0 for ｰ).
constexpr std::uint8_t kKatakanaTrail[0xDE - 0xA6] = {
    0x92, 0x40, 0x42, 0x44, 0x46, 0x48, 0x83, 0x85, 0x87, 0x62,  // ｦｧｨｩｪｫｬｭｮｯ
    0x00, 0x41, 0x43, 0x45, 0x47, 0x49, 0x4A, 0x4C, 0x4E, 0x50,  // ｰｱｲｳｴｵｶｷｸｹ
    0x52, 0x54, 0x56, 0x58, 0x5A, 0x5C, 0x5E, 0x60, 0x63, 0x65,  // ｺｻｼｽｾｿﾀﾁﾂﾃ
    0x67, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x71, 0x74, 0x77,  // ﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍ
    0x7A, 0x7D, 0x7E, 0x80, 0x81, 0x82, 0x84, 0x86, 0x88, 0x89,  // ﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗ
    0x8A, 0x8B, 0x8C, 0x8D, 0x8F, 0x93,                          // ﾘﾙﾚﾛﾜﾝ
};

bool isDigit(std::uint32_t b) { return b >= '0' && b <= '9'; }

}  // namespace

// Returns lead and trail byte as one word, or b itself when it is no half-width kana. For example
// 0xB6 has the trail 0x4A, giving katakana 0x834A or hiragana 0x82A9; followed by the mark 0xDE it
// becomes 0x834B or 0x82AA. markUsed tells the caller whether the mark was merged or still has to
// be handled.
std::uint16_t halfWidthKanaToFullWidth(std::uint8_t b, std::uint8_t mark, bool katakana,
                                       bool* markUsed) {
    if (markUsed != nullptr) *markUsed = false;
    if (b == 0xB0) return 0x815B;  // ー
    if (b == 0xDE) return 0x814A;  // ゛
    if (b == 0xDF) return 0x814B;  // ゜
    if (b < 0xA6 || b > 0xDD) return b;
    std::uint32_t t = kKatakanaTrail[b - 0xA6];
    // Only the kana that take a mark are combined with it: ｶ-ﾄ and ﾊ-ﾎ take ﾞ, ﾊ-ﾎ take ﾟ,
    // and ｳﾞ is ヴ, which has no hiragana in CP932 and stays katakana.
    const bool voices = (b >= 0xB6 && b <= 0xC4) || (b >= 0xCA && b <= 0xCE);
    // This case comes before the general one because 0xB3 lies outside the range that voices
    // accepts.
    if (mark == 0xDE && b == 0xB3) {
        if (markUsed != nullptr) *markUsed = true;
        return 0x8394;
    }
    if (mark == 0xDE && voices) {
        t += 1;
        if (markUsed != nullptr) *markUsed = true;
    } else if (mark == 0xDF && b >= 0xCA && b <= 0xCE) {
        t += 2;
        if (markUsed != nullptr) *markUsed = true;
    }
    if (katakana) return static_cast<std::uint16_t>(0x8300 | t);
    // Katakana trail bytes skip 0x7F and the hiragana ones have no such gap, hence the 1 taken off
    // from 0x80 on: 0x80 becomes 0xDE.
    return static_cast<std::uint16_t>(0x8200 | (t + 0x5F - (t >= 0x80 ? 1 : 0)));
}

MessageScript::~MessageScript() { closeMessageFile(); }

int MessageScript::setMessageFileName(const char* name) {
    // The name can be set once. Closing keeps it, so the same file can be opened again.
    if (!fileName_.empty() || name == nullptr || name[0] == '\0') return 0;
    fileName_ = name;
    return 1;
}

int MessageScript::openMessageFile(std::uint32_t bytes) {
    // An allocated block is the mark of an open archive, which is why the failure path below frees
    // it again.
    if (fileName_.empty() || block_.isAllocated()) return 0;
    if (!block_.allocate(bytes)) return 0;
    pack_.keepUnpackedEntries(kMessageKeptBytes);
    if (!pack_.openPackFile(fileName_)) {
        pack_.closePackFile();
        block_.free();
        return 0;
    }
    return finishOpening(bytes);
}

int MessageScript::openMessageMemory(std::span<const std::uint8_t> archive, std::uint32_t bytes) {
    if (block_.isAllocated()) return 0;
    if (!block_.allocate(bytes)) return 0;
    if (!pack_.openPackMemory(archive)) {
        pack_.closePackFile();
        block_.free();
        return 0;
    }
    return finishOpening(bytes);
}

int MessageScript::finishOpening(std::uint32_t bytes) {
    // Section 0 must fit its window; one that does not is refused whole.
    const std::uint32_t window = std::min(bytes, kMessageSectionOffset);
    sectionZeroSize_ = pack_.isPackEntry(0) ? pack_.readPackEntry(0, block_.data(), window) : 0;
    // Every section fits the room it is loaded into, and section 0 holds its count and one
    // start for each of its messages.
    const std::vector<PackDirectoryEntry>& directory = pack_.wholeDirectory();
    const std::uint32_t room = bytes > kMessageSectionOffset ? bytes - kMessageSectionOffset : 0;
    whole_ = pack_.isWholeArchive();
    for (std::size_t section = 0; whole_ && section < directory.size() && section < kMessageSectionCount; ++section) {
        whole_ = directory[section].unpackedSize <= (section == 0 ? window : room);
    }
    const std::uint32_t count = readBlockWord(0, sectionZeroSize_);
    // The table is a two-byte count followed by two bytes for each message, so 100 messages need
    // 202 bytes. A failed check only clears whole_; opening still returns 1.
    whole_ = whole_ && count > 0 && 2 + 2 * count <= sectionZeroSize_;
    loadedSection_ = 0;
    loadedSize_ = 0;
    position_ = 0;
    outputCount_ = 0;
    output_[0] = '\0';
    afterMessage();
    return 1;
}

void MessageScript::closeMessageFile() {
    pack_.closePackFile();
    whole_ = false;
    block_.free();
    // With both sizes at 0, nextScriptByte and seekMessage no longer touch the freed block.
    sectionZeroSize_ = 0;
    loadedSize_ = 0;
    loadedSection_ = 0;
}

// --- Reading the byte code ----------------------------------------------------------------

std::uint32_t MessageScript::nextScriptByte() {
    const std::uint32_t at = position_;
    // The position advances even where there is no data, so that unreadScriptBytes stays balanced
    // with the reads. It sticks at the maximum instead of wrapping round into section 0.
    if (position_ != 0xFFFFFFFFu) ++position_;
    if (at < sectionZeroSize_) return block_.data()[at];
    if (at >= kMessageSectionOffset && at - kMessageSectionOffset < loadedSize_) {
        return block_.data()[at];
    }
    return 0;
}

void MessageScript::unreadScriptBytes(std::uint32_t n) {
    if (position_ >= n) position_ -= n;
}

std::uint32_t MessageScript::readScriptWord() {
    // The low byte needs a statement of its own, because C++ leaves the order of evaluation of the
    // operands of | open. The bytes 0x34 0x12 give 0x1234.
    const std::uint32_t low = nextScriptByte();
    return low | (nextScriptByte() << 8);
}

std::uint32_t MessageScript::readScriptLiteral(std::uint32_t firstByte) {
    // Room for the first digit, ten more and the terminator. A firstByte that is no digit is left
    // out of the number.
    char digits[12];
    std::size_t n = 0;
    if (isDigit(firstByte)) digits[n++] = static_cast<char>(firstByte);
    for (int i = 0; i < 10; ++i) {
        const std::uint32_t b = nextScriptByte();
        if (!isDigit(b)) {
            // The byte that ended the number belongs to whatever follows, so it goes back.
            unreadScriptBytes(1);
            break;
        }
        digits[n++] = static_cast<char>(b);
    }
    digits[n] = '\0';
    return static_cast<std::uint32_t>(parseInteger(digits));
}

std::uint32_t MessageScript::readBlockWord(std::uint32_t offset, std::uint32_t limit) const {
    // limit is an end offset within the block, not a length; a word that would cross it reads as
    // 0.
    if (offset + 2 > limit) return 0;
    const std::uint8_t* p = block_.data() + offset;
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
}

// --- Sections and messages ----------------------------------------------------------------

bool MessageScript::loadMessageSection(std::uint32_t section) {
    // The section is noted before the checks, so a failed load is remembered too: seekMessage does
    // not retry it, and finds no entries because loadedSize_ is 0.
    loadedSection_ = section;
    loadedSize_ = 0;
    if (!block_.isAllocated() || section == 0 || section >= kMessageSectionCount) return false;
    if (!pack_.isPackEntry(static_cast<int>(section))) return false;
    const std::uint32_t room =
        block_.size() > kMessageSectionOffset ? block_.size() - kMessageSectionOffset : 0;
    // readPackEntry refuses an entry larger than the room and leaves the block untouched.
    loadedSize_ = pack_.readPackEntry(static_cast<int>(section),
                                      block_.data() + kMessageSectionOffset, room);
    return loadedSize_ != 0;
}

// Numbers below 1000 are entries of section 0; above that the thousands select the section.
// Message 2005 is entry 5 of section 2, its start is the word at offset 2 + 2 * 5 = 12 of that
// section, and starts count from the section's beginning. Failure sets stop_ without error_ and
// leaves position_ alone.
bool MessageScript::seekMessage(MessageNumber n) {
    std::uint32_t base = 0;
    std::uint32_t size = sectionZeroSize_;
    std::uint32_t entry = n.number();
    if (n.number() >= 1000) {
        const std::uint32_t section = n.number() / 1000;
        entry = n.number() % 1000;
        if (section != loadedSection_) loadMessageSection(section);
        base = kMessageSectionOffset;
        size = loadedSize_;
    }
    // The entry must be listed, and its start must lie inside the section's bytes.
    const std::uint32_t count = readBlockWord(base, base + size);
    const std::uint32_t slot = 2 + 2 * entry;
    if (entry >= count || slot + 2 > size) {
        stop_ = true;
        return false;
    }
    const std::uint32_t start = readBlockWord(base + slot, base + size);
    if (start >= size) {
        stop_ = true;
        return false;
    }
    position_ = base + start;
    return true;
}

// --- Stack --------------------------------------------------------------------------------

void MessageScript::pushScript(std::uint32_t value) {
    // A push onto a full stack is dropped and a pop from an empty one gives 0, so code that needs
    // its frame back must check the depth first, as runMessageScript does.
    if (stackDepth_ < kScriptStackDepth) stack_[stackDepth_++] = value;
}

std::uint32_t MessageScript::popScript() {
    return stackDepth_ > 0 ? stack_[--stackDepth_] : 0;
}

bool MessageScript::returnFromScript() {
    // A frame is the position with the section pushed over it, so the section comes off first. The
    // bottom marker stands in a section's place and ends the run. The section has to be back in
    // the block before reading goes on, because the position is an offset into the block.
    const std::uint32_t value = popScript();
    if (value == kScriptStackBottom) return true;
    if (value != 0 && value != loadedSection_) loadMessageSection(value);
    loadedSection_ = value;
    position_ = popScript();
    return false;
}

// --- Running ------------------------------------------------------------------------------

void MessageScript::raiseScriptError() {
    // stop_ alone ends a run and keeps its text; error_ as well makes formatMessage replace that
    // text with dots.
    error_ = true;
    stop_ = true;
}

MessageScript::SavedRun MessageScript::saveRun() const {
    // The values must stay in the order of SavedRun's members. integerSlots_ is not among them, so
    // what an inner message stores there outlives the restore.
    return {stack_,         output_,    stackDepth_,      outputCount_, position_, loadedSection_,
            callCount_,     jumpCount_, expressionDepth_, branchDepth_, leadOpen_, katakana_,
            keepHalfWidth_, stop_,      error_,           textWritten_};
}

void MessageScript::restoreRun(const SavedRun& saved) {
    // The run's section goes back into the block if the other message loaded another there.
    if (saved.loadedSection != loadedSection_ && saved.loadedSection != 0) loadMessageSection(saved.loadedSection);
    // Assigned only after the test above, which needs to know what the other message left loaded.
    loadedSection_ = saved.loadedSection;
    stack_ = saved.stack;
    output_ = saved.output;
    stackDepth_ = saved.stackDepth;
    outputCount_ = saved.outputCount;
    position_ = saved.position;
    callCount_ = saved.callCount;
    jumpCount_ = saved.jumpCount;
    expressionDepth_ = saved.expressionDepth;
    branchDepth_ = saved.branchDepth;
    leadOpen_ = saved.leadOpen;
    katakana_ = saved.katakana;
    keepHalfWidth_ = saved.keepHalfWidth;
    stop_ = saved.stop;
    error_ = saved.error;
    textWritten_ = saved.textWritten;
}

std::string MessageScript::formatMessage(MessageNumber n) {
    // A message formatted while another runs gets the interpreter to itself: the outer run is
    // copied to the heap, running_ is cleared so that the recursive call takes the normal path,
    // and everything is put back afterwards.
    if (running_) {
        const auto saved = std::make_unique<SavedRun>(saveRun());
        running_ = false;
        std::string text = formatMessage(n);
        restoreRun(*saved);
        running_ = true;
        return text;
    }
    running_ = true;
    stop_ = false;
    error_ = false;
    bool missing = !seekMessage(n);
    if (!missing) {
        const std::uint32_t start = position_;
        const std::uint32_t a = nextScriptByte(), b = nextScriptByte(), c = nextScriptByte();
        // A message that starts with its END token counts as missing, just like one that cannot be
        // found. These three reads are a peek, so the position is reset for the real run.
        missing = a == kScriptToken && b == kScriptToken && c == static_cast<std::uint32_t>(ScriptToken::End);
        position_ = start;
    }
    // The stack is cleared here and not in runScriptLoop, because runMessageScript enters that
    // loop with the outer run's frames still on the stack.
    stackDepth_ = 0;
    callCount_ = 0;
    jumpCount_ = 0;
    expressionDepth_ = 0;
    runScriptLoop();
    if (error_) {
        const auto& dots = "・・・"_sj;
        // The extra byte copied is the terminator, and any text produced before the error is
        // overwritten.
        std::memcpy(output_.data(), dots.c_str(), dots.size() + 1);
        outputCount_ = static_cast<std::uint32_t>(dots.size());
    }
    // Set at the end: a message formatted inside this run has set it for itself.
    missing_ = missing;
    running_ = false;
    afterMessage();
    return output_.data();
}

std::uint32_t MessageScript::runScript(MessageNumber n) {
    stop_ = false;
    error_ = false;
    seekMessage(n);
    stackDepth_ = 0;
    expressionDepth_ = 0;
    runScriptLoop();
    // The R command stores its value in this slot; a script that ends without one leaves the slot
    // as it was.
    return integerSlots_[0];
}

// Runs another message inside the current one and returns its text. runScriptLoop starts output_
// afresh, so the returned text holds nothing that the outer run had written there.
std::string MessageScript::runMessageScript() {
    const std::uint32_t target = readScriptWord();
    // A nested run costs a call: a script that nests itself is a runaway one, not a reason
    // to run out of machine stack.
    if (++callCount_ > kScriptCallLimit || stackDepth_ + 3 > kScriptStackDepth) {
        raiseScriptError();
        return output_.data();
    }
    pushScript(position_);
    pushScript(loadedSection_);
    const std::uint32_t depth = stackDepth_;
    // runScriptLoop resets branchDepth_, so the outer run's value is kept here.
    const std::int32_t branchDepth = branchDepth_;
    seekMessage(MessageNumber::fromData(target));
    runScriptLoop();
    branchDepth_ = branchDepth;
    // A run that stopped early leaves its bottom marker behind.
    stackDepth_ = std::min(stackDepth_, depth);
    const std::uint32_t section = popScript();
    if (section != 0 && section != loadedSection_) loadMessageSection(section);
    loadedSection_ = section;
    position_ = popScript();
    return output_.data();
}

void MessageScript::runScriptLoop() {
    outputCount_ = 0;
    leadOpen_ = false;
    output_[0] = '\0';
    katakana_ = false;
    keepHalfWidth_ = false;
    branchDepth_ = 0;
    pushScript(kScriptStackBottom);
    std::uint32_t steps = 0;
    while (!halted()) {
        // Bounds scripts that never reach an END. Each entry into this loop has its own step
        // count.
        if (steps == kScriptStepLimit) {
            raiseScriptError();
            break;
        }
        ++steps;
        const std::uint32_t b = nextScriptByte();
        if (b < 32) {
            if (runControlCode(b)) break;
        } else if (b >= 0xA6 && b <= 0xDF) {
            if (keepHalfWidth_) {
                putScriptByte(b);
            } else {
                putFullWidthKana(b);
            }
        } else {
            putScriptByte(b);
            // The trail byte is taken along at once, as it can look like half-width kana: in 0x82
            // 0xA9 the second byte would otherwise be converted on its own.
            if (isShiftJisLeadByte(b)) putScriptByte(nextScriptByte());
        }
    }
    // outputCount_ can equal kScriptOutputCapacity here, so output_ needs one element beyond that
    // for the terminator.
    output_[outputCount_] = '\0';
}

bool MessageScript::runControlCode(std::uint32_t code) {
    // Any control code, a line break included, ends katakana mode. The K and k escapes switch it
    // on again after this line. keepHalfWidth_ is not affected. The return value is true only when
    // the run is over.
    katakana_ = false;
    switch (code) {
        case kScriptCommand:
            return runCommand();
        case kScriptValue: {
            // The code byte goes back because it is part of the operand that the expression reader
            // parses.
            unreadScriptBytes(1);
            char text[kScriptTextBufferSize];
            text[0] = '\0';
            const bool outerWritten = textWritten_;
            // The flag is cleared to learn whether this expression wrote text; if not, its numeric
            // value is printed. The earlier state is put back for an expression that may surround
            // this one.
            textWritten_ = false;
            const std::uint32_t value = evaluateScriptExpression(text);
            const bool written = textWritten_;
            textWritten_ = outerWritten;
            if (written) {
                putScriptText(text);
            } else {
                char number[32];
                formatString(number, "%y", value);
                putScriptText(number);
            }
            return false;
        }
        case kScriptToken:
            unreadScriptBytes(1);
            switch (readScriptToken()) {
                case ScriptToken::If:
                    runScriptIf();
                    return false;
                case ScriptToken::End:
                    return returnFromScript();
                case ScriptToken::Open:
                    return false;
                case ScriptToken::Close:
                    if (branchDepth_ > 0) --branchDepth_;
                    return false;
                case ScriptToken::Else:
                case ScriptToken::ElseIf:
                    // Running into an ELSE means that the branch taken has ended, so the remaining
                    // alternatives are skipped.
                    if (branchDepth_ > 0) skipScriptBlock(false);
                    return false;
                case ScriptToken::None:
                    stop_ = true;
                    return false;
            }
            return false;
        case 8:
        case 9:
        case 10:
            putScriptByte(code);
            return false;
        case 26:
        case kScriptEscape:
            runEscape(code);
            return false;
        default:
            return false;
    }
}

bool MessageScript::runCommand() {
    switch (nextScriptByte()) {
        case 'C': {
            if (++callCount_ > kScriptCallLimit) return false;
            const std::uint32_t target = readScriptWord();
            // Pushed after the target was read, so that the return lands behind the operand.
            pushScript(position_);
            pushScript(loadedSection_);
            seekMessage(MessageNumber::fromData(target));
            return false;
        }
        case 'J': {
            if (++jumpCount_ > kScriptCallLimit) return false;
            // A jump pushes nothing, so an END in the target returns to whoever called the present
            // message.
            seekMessage(MessageNumber::fromData(readScriptWord()));
            return false;
        }
        case 'F':
            onScriptCommandF();
            return false;
        case 'M':
            onScriptCommandM();
            return false;
        case 'R':
            integerSlots_[0] = evaluateScriptExpression(nullptr);
            if (halted()) return false;
            return returnFromScript();
        case 'S': {
            const std::uint32_t value = evaluateScriptExpression(nullptr);
            // Picks one of several texts separated by END tokens: a value of 2 passes two ENDs and
            // the run goes on with the third text.
            for (std::uint32_t i = 0; i < value && !halted(); ++i) {
                if (i == kScriptStepLimit) {
                    raiseScriptError();
                    break;
                }
                skipToEndToken();
            }
            return false;
        }
        default:
            return false;
    }
}

void MessageScript::runEscape(std::uint32_t code) {
    const std::uint32_t letter = nextScriptByte();
    switch (letter) {
        case 'C':
        case 'V':
        case 'W':
            // These escapes stay in the text, code and letter both, while the H, K and k escapes
            // only change how the kana that follow are converted.
            putScriptByte(code);
            putScriptByte(letter);
            break;
        case 'H':
            katakana_ = false;
            keepHalfWidth_ = false;
            break;
        case 'K':
            katakana_ = true;
            break;
        case 'k':
            // katakana_ lasts until the next control code, but keepHalfWidth_ holds until an H
            // escape or a new run.
            katakana_ = true;
            keepHalfWidth_ = true;
            break;
        default:
            break;
    }
}

void MessageScript::putScriptByte(std::uint32_t byte) {
    // Once full, nothing more is kept: not even the trail byte of a lead byte taken back.
    if (stop_ || outputCount_ >= kScriptOutputCapacity) {
        stop_ = true;
        return;
    }
    output_[outputCount_++] = static_cast<char>(byte);
    // A byte following an open lead byte is its trail, even if it looks like a lead itself: in
    // 0x83 0x83 the first opens the character and the second closes it.
    leadOpen_ = !leadOpen_ && isShiftJisLeadByte(static_cast<std::uint8_t>(byte)) != 0;
    if (outputCount_ >= kScriptOutputCapacity) {
        stop_ = true;
        // A lead byte whose trail byte does not fit goes too: the printer would join it to the
        // next text it prints.
        if (leadOpen_) {
            --outputCount_;
            leadOpen_ = false;
        }
    }
}

// Goes straight to the output, so bytes of operand text are not interpreted as script codes or
// converted as kana.
void MessageScript::putScriptText(const char* text) {
    for (const char* p = text; *p != '\0' && outputCount_ < kScriptOutputCapacity; ++p) {
        putScriptByte(static_cast<std::uint8_t>(*p));
    }
}

void MessageScript::putFullWidthKana(std::uint32_t b) {
    std::uint32_t mark = nextScriptByte();
    if (mark != 0xDE && mark != 0xDF) {
        unreadScriptBytes(1);
        mark = 0;
    }
    bool markUsed = false;
    const std::uint16_t code = halfWidthKanaToFullWidth(static_cast<std::uint8_t>(b),
                                                        static_cast<std::uint8_t>(mark),
                                                        katakana_, &markUsed);
    // A mark that did not merge is put back and converted by itself in the next step: 0xB1 0xDE
    // gives two characters, 0xB6 0xDE one.
    if (mark != 0 && !markUsed) unreadScriptBytes(1);
    putScriptByte(code >> 8);
    putScriptByte(code & 0xFF);
}

void MessageScript::writeOperandText(char* textBuffer, const char* text) {
    // Without a buffer the caller wants a number, and textWritten_ stays as it is. With one, even
    // a null text counts as written and gives an empty string. The buffer must have
    // kScriptTextBufferSize bytes; longer text is cut.
    if (textBuffer == nullptr) return;
    textWritten_ = true;
    std::size_t n = 0;
    if (text != nullptr) {
        while (n + 1 < kScriptTextBufferSize && text[n] != '\0') {
            textBuffer[n] = text[n];
            ++n;
        }
    }
    textBuffer[n] = '\0';
}

// --- Tokens and branches ------------------------------------------------------------------

ScriptToken MessageScript::readScriptToken() { return readTokenAt(0); }

// A token is kScriptToken twice and then a byte for its kind. When the result is None the bytes
// are put back, so the caller can read them as something else.
ScriptToken MessageScript::readTokenAt(int depth) {
    if (nextScriptByte() != kScriptToken) {
        unreadScriptBytes(1);
        return ScriptToken::None;
    }
    if (nextScriptByte() != kScriptToken) {
        unreadScriptBytes(2);
        return ScriptToken::None;
    }
    const std::uint32_t k = nextScriptByte();
    switch (k) {
        case 4:
            return ScriptToken::If;
        case 5:
            return ScriptToken::End;
        case 6:
            return ScriptToken::Open;
        case 9:
            return ScriptToken::ElseIf;
        case 7: {
            // CLOSE merges with an ELSE right after it.
            if (tokenLookAhead || depth >= kTokenLookAheadDepth) {
                tokenLookAhead = false;
                return ScriptToken::Close;
            }
            tokenLookAhead = true;
            const ScriptToken next = readTokenAt(depth + 1);
            tokenLookAhead = false;
            if (next == ScriptToken::Else) return ScriptToken::Else;
            if (next == ScriptToken::None) return ScriptToken::Close;
            unreadScriptBytes(3);
            return ScriptToken::Close;
        }
        case 8: {
            // ELSE takes an IF after it as ELSEIF and an OPEN as its own.
            if (depth >= kTokenLookAheadDepth) return ScriptToken::Else;
            const ScriptToken next = readTokenAt(depth + 1);
            if (next == ScriptToken::If) return ScriptToken::ElseIf;
            if (next == ScriptToken::Open || next == ScriptToken::None) return ScriptToken::Else;
            unreadScriptBytes(3);
            return ScriptToken::Else;
        }
        default:
            unreadScriptBytes(3);
            return ScriptToken::None;
    }
}

ScriptToken MessageScript::searchScriptToken() {
    for (std::uint32_t i = 0; i < kScriptStepLimit; ++i) {
        const ScriptToken token = readScriptToken();
        // The position is left just behind the token found; bytes that start no token are stepped
        // over one at a time.
        if (token != ScriptToken::None) return token;
        nextScriptByte();
    }
    raiseScriptError();
    return ScriptToken::None;
}

void MessageScript::runScriptIf() {
    // A true condition consumes the OPEN, if there is one, and lets the main loop run the branch.
    // A false one skips: the block when an OPEN follows, otherwise everything up to the next END.
    const std::uint32_t condition = evaluateCondition();
    if (halted()) return;
    if (condition != 0) {
        readScriptToken();
        ++branchDepth_;
        return;
    }
    if (readScriptToken() == ScriptToken::Open) {
        skipScriptBlock(true);
    } else {
        skipToEndToken();
    }
}

void MessageScript::skipScriptBlock(bool stopAtElse) {
    // The block's OPEN has already been consumed, so the count starts at 1. A CLOSE with an ELSE
    // behind it arrives as one Else, which keeps the level unchanged from one branch to the next.
    std::uint32_t level = 1;
    for (std::uint32_t i = 0; level > 0; ++i) {
        if (halted()) return;
        if (i == kScriptStepLimit) {
            raiseScriptError();
            return;
        }
        switch (searchScriptToken()) {
            case ScriptToken::Else:
                if (level == 1 && stopAtElse) {
                    // The ELSE branch is now the one that runs, and its CLOSE will lower
                    // branchDepth_ in runControlCode.
                    ++branchDepth_;
                    return;
                }
                break;
            case ScriptToken::If: {
                const ScriptToken next = searchScriptToken();
                // The search fails only by raising an error, so its result must not be used before
                // this test.
                if (halted()) return;
                if (next == ScriptToken::Open) {
                    ++level;
                } else {
                    skipToEndToken();
                    skipToEndToken();
                }
                break;
            }
            case ScriptToken::ElseIf:
                if (level == 1 && stopAtElse) return;
                break;
            case ScriptToken::Close:
                --level;
                break;
            default:
                break;
        }
    }
}

void MessageScript::skipToEndToken() {
    for (std::uint32_t i = 0; i < kScriptStepLimit; ++i) {
        if (halted()) return;
        const ScriptToken token = readScriptToken();
        if (token == ScriptToken::End) return;
        // Another token is passed over whole; between tokens the search moves byte by byte.
        if (token == ScriptToken::None) nextScriptByte();
    }
    raiseScriptError();
}

// --- Expressions --------------------------------------------------------------------------

std::uint32_t MessageScript::evaluateScriptExpression(char* textBuffer) {
    if (expressionDepth_ >= kExpressionDepthLimit) {
        raiseScriptError();
        return 0;
    }
    ++expressionDepth_;
    std::uint32_t value = readOperand(textBuffer);
    for (std::uint32_t pairs = 0; !halted(); ++pairs) {
        if (nextScriptByte() != kScriptArithmetic) {
            unreadScriptBytes(1);
            break;
        }
        if (pairs == kScriptStepLimit) {
            raiseScriptError();
            break;
        }
        const std::uint32_t op = nextScriptByte();
        const std::uint32_t operand = readOperand(textBuffer);
        switch (op) {
            case '+': value += operand; break;
            case '-': value -= operand; break;
            case '*': value *= operand; break;
            // Dividing by zero, here or in the remainder below, leaves the value unchanged. An
            // unknown operator does so too, though its operand is still consumed.
            case '/': if (operand != 0) value /= operand; break;
            case '%': if (operand != 0) value %= operand; break;
            default: break;
        }
    }
    --expressionDepth_;
    return value;
}

std::uint32_t MessageScript::evaluateComparison() {
    const std::uint32_t left = evaluateScriptExpression(nullptr);
    // With no comparison following, the expression itself is the truth value. Otherwise the
    // operands compare as unsigned, so a difference that went below zero counts as very large.
    if (nextScriptByte() != kScriptComparison) {
        unreadScriptBytes(1);
        return left != 0;
    }
    const std::uint32_t op = nextScriptByte();
    const std::uint32_t right = evaluateScriptExpression(nullptr);
    switch (op) {
        case '!': return left != right;
        case '<': return left < right;
        case '=': return left == right;
        case '>': return left > right;
        case '{': return left <= right;
        case '}': return left >= right;
        default: return 0;
    }
}

std::uint32_t MessageScript::evaluateCondition() {
    std::uint32_t value = evaluateComparison();
    for (std::uint32_t pairs = 0; !halted(); ++pairs) {
        if (nextScriptByte() != kScriptLogical) {
            unreadScriptBytes(1);
            break;
        }
        if (pairs == kScriptStepLimit) {
            raiseScriptError();
            break;
        }
        const std::uint32_t op = nextScriptByte();
        // Both sides are always read: their bytes must be consumed.
        const std::uint32_t next = evaluateComparison();
        // AND and OR have equal rank and apply in the order read: true | true & false gives 0. Any
        // other operator leaves the value as it was.
        if (op == '&') {
            value = (value != 0 && next != 0) ? 1 : 0;
        } else if (op == '|') {
            value = (value != 0 || next != 0) ? 1 : 0;
        }
    }
    return value;
}

}  // namespace qv
