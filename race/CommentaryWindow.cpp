/*
 * Types race commentary into a small box, one character or control byte a tick, and moves the
 * speaker's mouth as it goes. A say call is taken only while the window is idle: it switches
 * speaker, fills the fixed text buffer at once and rewinds the reading position, so the names,
 * numbers and times a line prints must be set on the window beforehand. The tick then serves a
 * pause first, a scroll second and the text third, and runs down the hold-off once the text is
 * finished. A copy of the box's pixels follows the drawing, so the box can be drawn again after
 * something covers it.
 */
#include "race/CommentaryWindow.h"

#include <algorithm>
#include <cstring>

#include "engine/FatalError.h"
#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/PackFile.h"
#include "engine/Random.h"
#include "engine/ShiftJis.h"
#include "engine/TextCanvas.h"
#include "platform/SjisLiteral.h"
#include "game/world/GameState.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "world/EnumerationNames.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

// One byte of the array is kept for the closing zero: a builder stops at n = 301 at the latest, so
// writing text[n] = 0 stays inside the 302.
constexpr std::uint32_t kTextLimit = kCommentaryTextSize - 1;
// Ends a line only when three stand in a row; a single one is copied like any other byte.
constexpr std::uint8_t kEndByte = 0x05;
// The byte after this one selects what is inserted in the line.
constexpr std::uint8_t kCodeByte = 0x02;
// A scroll moves the lines up by a line of 20 pixels in four steps.
constexpr std::int32_t kScrollStepRows = 5;

// The bytes of RACEMSG.QVL's entry 0 as read, and how many of them are real.
const std::uint8_t* messageBytes = nullptr;
// Pointer and length change together, and the bytes are not owned here: they must stay in place
// for as long as lines are expanded.
std::uint32_t messageLength = 0;

// The guest commentators' family names by commentator.
const char* guestName(std::int32_t commentator) {
    // Static because the table keeps raw pointers into these strings and one of them is returned;
    // locals would be gone when the caller reads the name.
    static const auto kFirst = "大河内"_sj;
    static const auto kSecond = "岩佐"_sj;
    static const auto kThird = "高見沢"_sj;
    static const char* const kNames[3] = {kFirst.c_str(), kSecond.c_str(), kThird.c_str()};
    return commentator >= 0 && commentator < 3 ? kNames[commentator] : "";
}

// The featured horse of the race's side: the East's for a race of area 0, else the West's.
std::uint32_t featuredSide() {
    const RaceConditions* race = runnerRaceObject();
    return race != nullptr && race->raceArea() == 0 ? 0 : 1;
}

// Appends to the text without passing its limit, never splitting a two-byte character.
struct TextBuilder {
    // Borrowed, and at least kCommentaryTextSize bytes long. The builder never writes the closing
    // zero: its user puts it at out[n].
    char* out;
    std::uint32_t n = 0;
    // Set by the first piece that does not fit; the loops that feed the builder stop on it, so no
    // later, shorter piece slips in behind the cut.
    bool full = false;

    void byte(std::uint8_t b) {
        if (n >= kTextLimit) {
            full = true;
            return;
        }
        out[n++] = static_cast<char>(b);
    }
    // At n = 299 a pair still fits (301); at 300 it is refused whole although one byte is free.
    void pair(std::uint8_t lead, std::uint8_t trail) {
        if (n + 2 > kTextLimit) {
            full = true;
            return;
        }
        out[n++] = static_cast<char>(lead);
        out[n++] = static_cast<char>(trail);
    }
    // A lead byte standing right before the closing zero goes in as a single byte, so the loop
    // never steps over the end of the string.
    void text(const char* s) {
        for (std::size_t i = 0; s[i] != 0 && !full; ++i) {
            const auto b = static_cast<std::uint8_t>(s[i]);
            if (isShiftJisLeadByte(b) && s[i + 1] != 0) {
                pair(b, static_cast<std::uint8_t>(s[i + 1]));
                ++i;
            } else {
                byte(b);
            }
        }
    }
    // A name of 8 bytes needs 10 with its switches: it fits at n = 291 and is refused at 292.
    void highlighted(const char* s) {
        // The name and both switches go in whole or not at all, so the colour always returns.
        if (n + std::strlen(s) + 2 > kTextLimit) {
            full = true;
            return;
        }
        // The tick takes 0xA3 and 0xA4 as colour switches. Neither value is a Shift-JIS lead byte,
        // and pairs are read whole, so a trail byte of the same value is not mistaken for one.
        byte(0xA3);
        text(s);
        byte(0xA4);
    }
    template <typename... Args>
    void format(const char* f, const Args&... args) {
        char buffer[128];
        formatString(buffer, sizeof buffer, f, args...);
        text(buffer);
    }
};

// The frames lie end to end in one block: with a mouth of 10 by 8 pixels, frame 2 starts 160
// pixels in. Frames are 0 to 2, since the marker's background follows the third.
void showMouth(CommentaryWindow& w, int frame) {
    if (w.speaker > 1 || w.canvas == nullptr || w.mouthFrames[w.speaker] == nullptr) return;
    const Rect& r = w.mouthRect[w.speaker];
    w.canvas->drawPixelsIn(r, 0, w.mouthFrames[w.speaker] + static_cast<std::size_t>(frame) * r.w * r.h);
}

// Whitens the canvas and the kept copy together; clearing one alone would bring old text back at
// the next redraw. The cursor returns to the top left even without a canvas.
void clearBox(CommentaryWindow& w) {
    if (w.canvas != nullptr) w.canvas->fillRectIn(w.box, 0, 0, kWhite);
    std::fill(w.boxPixels.begin(), w.boxPixels.end(), kWhite);
    w.column = 0;
    w.row = 0;
}

// The current speaker's marker beside the box.
void drawSpeakerMarker(CommentaryWindow& w) {
    if (w.speaker < 0 || w.speaker > 1 || w.canvas == nullptr || w.markerPicture[w.speaker] == nullptr) return;
    const Point p = w.markerPoint[w.speaker];
    w.canvas->drawIndexedPixels(p.x, p.y, 16, 32, 4, w.markerPicture[w.speaker]);
}

// Takes what the window has just drawn in the box into its copy.
void keepBoxPixels(CommentaryWindow& w) {
    if (w.canvas != nullptr && !w.boxPixels.empty()) w.canvas->readPixelsIn(w.box, w.boxPixels.data());
}

// With clearFirst the clearing is left to the tick, which does it after pauseFrames; without it
// the line starts below what stands in the box and pauseFrames is not used.
void startLine(CommentaryWindow& w, int speaker, int clearFirst, int pauseFrames) {
    // Comes first: changing speaker may empty the box and put the column at 0, and the new line
    // below then does nothing.
    setCommentarySpeaker(w, speaker);
    w.clearPending = clearFirst;
    if (clearFirst != 0) {
        w.pause = static_cast<std::uint8_t>(pauseFrames);
    } else {
        commentaryNewLine(w);
    }
}

}  // namespace

std::uint32_t readRaceMessages(PackFile& pack, std::uint8_t* buffer, std::uint32_t capacity) {
    // The lines are entry 0, read whole: a count, a start for each line after that table, and
    // the lines.
    if (!pack.isWholeArchive()) return 0;
    const std::uint32_t length = pack.wholeDirectory()[0].unpackedSize;
    // The size is tested before anything is read, and at least the two bytes of the count must be
    // there; a short read counts as damage too.
    if (length < 2 || length > capacity || pack.readPackEntry(0, buffer, capacity) != length) return 0;
    const std::uint32_t count = buffer[0] | static_cast<std::uint32_t>(buffer[1]) << 8;
    // Three lines make a table of 8 bytes, with starts at 2, 4 and 6. Testing it against the
    // length first keeps the loop's reads inside the entry.
    const std::uint32_t table = 2 + 2 * count;
    if (count == 0 || table > length) return 0;
    for (std::uint32_t slot = 2; slot < table; slot += 2) {
        const std::uint32_t start = buffer[slot] | static_cast<std::uint32_t>(buffer[slot + 1]) << 8;
        if (start < table || start >= length) return 0;
    }
    return length;
}

int loadRaceMessages() {
    PackFile pack;
    std::uint8_t* block = memoryBlockPointer(PackMem, 0);
    const std::uint32_t n = pack.openPackFile("RACEMSG.QVL") ? readRaceMessages(pack, block, PackMem.size()) : 0;
    pack.closePackFile();
    if (n == 0) {
        fatalFileError("RACEMSG.QVL", FileFault::Damaged);
        return 0;
    }
    // Set only after a good read. The lines stay in PackMem's block 0, so nothing else may use
    // that block while commentary is expanded.
    messageBytes = block;
    messageLength = n;
    return 1;
}

void setRaceMessagesForTest(const std::uint8_t* bytes, std::uint32_t length) {
    messageBytes = bytes;
    messageLength = length;
}

void initCommentaryWindow(CommentaryWindow& w, RunnerTable* table, TextCanvas* canvas, const Rect& box,
                          std::int32_t commentator) {
    w.runnerTable = table;
    w.canvas = canvas;
    w.box = box;
    w.commentator = commentator;
    w.columns = box.w / 8;
    w.rows = box.h / 20;
    // Sized before the reset below, which fills it. A negative width or height counts as 0 rather
    // than turning into a huge unsigned size.
    w.boxPixels.assign(static_cast<std::size_t>(std::max(box.w, 0)) * static_cast<std::size_t>(std::max(box.h, 0)),
                       kWhite);
    resetCommentaryWindow(w);
    w.text[0] = 0;
}

void setCommentarySpeakerPictures(CommentaryWindow& w, int index, int x, int y, const std::uint8_t* marker,
                                  const Rect& mouth, Colour* frames) {
    if (index < 0 || index > 1) return;
    w.markerPoint[index] = {x, y};
    w.markerPicture[index] = marker;
    w.mouthRect[index] = mouth;
    w.mouthFrames[index] = frames;
    // The caller's block must hold three mouth frames and then 16 by 32 pixels: for a mouth of 24
    // by 16 the background starts at 1152 and the block needs 1664 pixels.
    w.markerBackground[index] = frames + static_cast<std::size_t>(3) * mouth.w * mouth.h;
    // Taken before the marker is drawn there; otherwise leaving this speaker would put the marker
    // back instead of removing it.
    if (w.canvas != nullptr) w.canvas->readPixels(x, y, 16, 32, w.markerBackground[index]);
}

void setCommentarySpeaker(CommentaryWindow& w, int index) {
    if (index == w.speaker) return;
    // Speaker 2 is nobody, so there is no marker to remove, no mouth to close and no text to clear
    // when leaving it.
    if (w.speaker <= 1 && w.canvas != nullptr) {
        const Point p = w.markerPoint[w.speaker];
        if (w.markerBackground[w.speaker] != nullptr)
            w.canvas->drawPixels(p.x, p.y, 16, 32, 0, w.markerBackground[w.speaker]);
        // Closes the mouth of the speaker who is leaving, so it must run before w.speaker changes.
        showMouth(w, 0);
        clearBox(w);
    }
    w.speaker = index;
    drawSpeakerMarker(w);
    w.mouthCounter = 0;
}

void resetCommentaryWindow(CommentaryWindow& w) {
    w.column = w.row = w.position = w.length = w.scrollStep = w.scrolling = 0;
    w.pause = 0;
    w.holdOff = 0;
    w.clearPending = 0;
    w.colour = kCommentaryColour;
    // Set directly, not through setCommentarySpeaker, so nothing on the canvas is touched.
    w.speaker = 2;
    std::fill(w.boxPixels.begin(), w.boxPixels.end(), kWhite);
}

void redrawCommentaryWindow(CommentaryWindow& w) {
    if (w.canvas == nullptr) return;
    if (!w.boxPixels.empty()) w.canvas->drawPixelsIn(w.box, kRasterCopy, w.boxPixels.data());
    drawSpeakerMarker(w);
}

// Scrolling needs no test of its own: a scroll begun by the tick steps the position back, so it
// stays short of the length.
bool isCommentaryIdle(const CommentaryWindow& w) { return w.position == w.length && w.pause == 0 && w.holdOff == 0; }

// Returns 0 and leaves the window as it was while it is busy; the caller has to ask again.
int commentarySayMessage(CommentaryWindow& w, int speaker, CommentaryPhrase phrase, int clearFirst, int pauseFrames) {
    if (!isCommentaryIdle(w)) return 0;
    startLine(w, speaker, clearFirst, pauseFrames);
    expandCommentaryText(w, phrase);
    w.length = static_cast<std::int32_t>(std::strlen(w.text));
    w.position = 0;
    return 1;
}

// Inserted codes are not expanded here, but the tick still obeys control bytes 0xA0 to 0xA4 in the
// text.
int commentarySayText(CommentaryWindow& w, int speaker, const char* text, int clearFirst, int pauseFrames) {
    if (!isCommentaryIdle(w)) return 0;
    startLine(w, speaker, clearFirst, pauseFrames);
    TextBuilder b{w.text};
    b.text(text);
    w.text[b.n] = 0;
    w.length = static_cast<std::int32_t>(b.n);
    w.position = 0;
    return 1;
}

const char* expandCommentaryText(CommentaryWindow& w, CommentaryPhrase phrase) {
    TextBuilder b{w.text};
    // Phrase 5 has its start at byte 12, after the two-byte count. The sum is made in 64 bits so
    // that a very large number cannot wrap round to a small slot.
    const std::uint64_t slot = 2 + 2 * std::uint64_t{phrase.number()};
    if (messageBytes != nullptr && slot + 1 < messageLength) {
        const std::uint32_t start = messageBytes[slot] | static_cast<std::uint32_t>(messageBytes[slot + 1]) << 8;
        const std::uint8_t* m = messageBytes;
        const std::uint32_t end = messageLength;
        // The scan stops at the entry's end when a line has lost its end mark.
        for (std::uint32_t i = start; i < end && !b.full;) {
            const std::uint8_t c = m[i];
            if (c == kEndByte && i + 2 < end && m[i + 1] == kEndByte && m[i + 2] == kEndByte) break;
            if (c == kCodeByte && i + 1 < end) {
                const std::uint8_t code = m[i + 1];
                // Both bytes are consumed before the choice, so an unknown code leaves no trace in
                // the text.
                i += 2;
                const std::int32_t t1 = static_cast<std::int32_t>(w.time1);
                const std::int32_t t2 = static_cast<std::int32_t>(w.time2);
                switch (code) {
                    case 1: b.format("%y", currentRaceNumber() + 1); break;
                    case 2: b.text(runnerRaceObject() != nullptr ? runnerRaceObject()->raceTitle() : ""); break;
                    case 3: b.highlighted(runnerName(static_cast<std::uint32_t>(w.subject))); break;
                    case 4: b.highlighted(runnerName(static_cast<std::uint32_t>(w.runnerA))); break;
                    case 6: b.highlighted(runnerName(static_cast<std::uint32_t>(w.runnerB))); break;
                    case 7: b.format("%y", raceRunnerCount()); break;
                    case 8:
                        // Times are in hundredths of a second and print to the tenth: 9345 gives
                        // 1分33秒4, 5872 gives 58秒7.
                        if (t1 >= 6000) {
                            b.format("%d分%d秒%d"_sj.c_str(), t1 / 6000 % 60, t1 / 100 % 60, t1 / 10 % 10);
                        } else {
                            b.format("%d秒%d"_sj.c_str(), t1 / 100 % 60, t1 / 10 % 10);
                        }
                        break;
                    case 9:
                        // Meant to follow the first time: with 5870 and 5880 it adds only the
                        // tenth, 8, while 5900 has no tenth and is given as its seconds, 59秒.
                        if (t2 / 10 % 10 != 0) {
                            b.format("%d", t2 / 10 % 10);
                        } else {
                            b.format("%d秒"_sj.c_str(), t2 / 100 % 60);
                        }
                        break;
                    case 10: b.format("%w馬身"_sj.c_str(), w.lengths1); break;
                    case 11: b.format("%w馬身"_sj.c_str(), w.lengths2); break;
                    // Ordinals and runners are kept from 0 and printed from 1; the value of code
                    // 13 is printed as it is.
                    case 12: b.format("%y", w.ordinal + 1); break;
                    case 13: b.format("%y", w.value); break;
                    case 14: b.byte(0xA0); break;
                    case 15: b.byte(0xA1); break;
                    case 16: b.byte(0xA2); break;
                    case 17: b.text(runnerJockeyName(static_cast<std::uint32_t>(w.subject))); break;
                    case 18: b.text(raceName(RaceId::fromData(w.raceId))); break;
                    case 19: b.highlighted(runnerName(runnerAtPopularity(0))); break;
                    case 20: b.text(playerFamilyName()); break;
                    case 21: b.text(raceTrackName()); break;
                    case 22: b.text(countryName(trackCountry(currentRaceTrack()))); break;
                    case 23: b.highlighted(featuredHorseName(featuredSide())); break;
                    case 24: b.format("%y", featuredHorseStarts(featuredSide())); break;
                    case 25: b.format("%y", featuredHorseWins(featuredSide())); break;
                    case 26: b.text(raceLongName(featuredHorseMainWin(featuredSide()))); break;
                    case 27: b.text(ownerFamilyName(featuredHorseOwner(featuredSide()))); break;
                    case 28: b.format("%y番"_sj.c_str(), w.subject + 1); break;
                    case 29: b.text(guestName(w.commentator)); break;
                    default: break;
                }
                continue;
            }
            if (isShiftJisLeadByte(c) && i + 1 < end) {
                b.pair(c, m[i + 1]);
                i += 2;
                continue;
            }
            b.byte(c);
            ++i;
        }
    }
    w.text[b.n] = 0;
    return w.text;
}

namespace {

// Marks that never begin a line: the full stop, the comma, the closing brackets, ！, ？ and
// the long-vowel mark.
bool closesALine(std::uint16_t code) {
    switch (code) {
        case 0x8141:  // 、
        case 0x8142:  // 。
        case 0x8143:  // ，
        case 0x8144:  // ．
        case 0x8148:  // ？
        case 0x8149:  // ！
        case 0x815B:  // ー
        case 0x816A:  // ）
        case 0x8176:  // 」
        case 0x8178:  // 』
            return true;
        default: return false;
    }
}

// The cells of the closing marks that follow the character just read, past the colour and
// pause codes: they go on its line with it.
std::int32_t closingMarkCells(const CommentaryWindow& w) {
    std::int32_t cells = 0;
    // Counts from the reading position, so the character itself must have been consumed already.
    // The marks 」。 give 4 cells.
    for (std::int32_t at = w.position; at < w.length;) {
        const auto c = static_cast<std::uint8_t>(w.text[at]);
        if (c >= 0xA0 && c <= 0xA4) {
            ++at;
            continue;
        }
        if (!isShiftJisLeadByte(c) || at + 1 >= w.length) return cells;
        if (!closesALine(static_cast<std::uint16_t>(c << 8 | static_cast<std::uint8_t>(w.text[at + 1])))) return cells;
        cells += 2;
        at += 2;
    }
    return cells;
}

}  // namespace

int commentaryNewLine(CommentaryWindow& w) {
    // Already at the start of a line: a line feed right after a wrap adds no empty row.
    if (w.column == 0) return 0;
    w.column = 0;
    ++w.row;
    if (w.row >= w.rows) {
        // The row stays on the last one while the scroll frees it; a result other than 0 tells the
        // caller to wait before drawing.
        w.row = std::max(w.rows - 1, 0);
        w.scrolling = 1;
    }
    return w.scrolling;
}

void commentaryWindowTick(CommentaryWindow& w) {
    if (w.pause > 0) {
        showMouth(w, 0);
        --w.pause;
        return;
    }
    if (w.scrolling != 0) {
        showMouth(w, 0);
        // The lines move up 5 pixels within the box, and the rows freed at its foot are the
        // box's white: nothing under the box is pulled in.
        if (w.canvas != nullptr) {
            const std::int32_t width = w.columns * 8, height = w.rows * 20;
            w.canvas->copyCanvasArea(w.box.x, w.box.y + kScrollStepRows, width, height - kScrollStepRows, w.box.x,
                                     w.box.y);
            w.canvas->fillRect(w.box.x, w.box.y + height - kScrollStepRows, width, kScrollStepRows, 0, kRasterCopy,
                               kWhite);
            keepBoxPixels(w);
        }
        // Four steps of 5 pixels make the 20 of a line, so the last row is free when typing
        // resumes.
        if (++w.scrollStep >= 4) {
            w.scrollStep = 0;
            w.scrolling = 0;
        }
        return;
    }
    if (w.position >= w.length) {
        showMouth(w, 0);
        // Counts only once the text is finished, so it holds the completed line on show and keeps
        // the window from being idle.
        if (w.holdOff > 0) --w.holdOff;
        return;
    }
    // Done just before a character is read, so the old text stays through any pause.
    if (w.clearPending != 0) {
        clearBox(w);
        w.clearPending = 0;
    }
    const auto c = static_cast<std::uint8_t>(w.text[w.position++]);
    switch (c) {
        case 0xA0: w.pause = 6; return;
        case 0xA1: w.pause = 15; return;
        case 0xA2: w.clearPending = 1; return;
        case 0xA3: w.colour = kMarkedRed; return;
        case 0xA4: w.colour = kCommentaryColour; return;
        default: break;
    }
    std::uint16_t code = c;
    std::int32_t width = 1;
    if (isShiftJisLeadByte(c) && w.position < w.length) {
        code = static_cast<std::uint16_t>(c << 8 | static_cast<std::uint8_t>(w.text[w.position++]));
        width = 2;
    }
    // A character whose closing marks would not fit after it on the line goes down with them,
    // so that no line begins with a mark (unless the character and its marks fill a line).
    const std::int32_t left = w.columns - w.column;
    const std::int32_t marks = width <= left && !closesALine(code) ? closingMarkCells(w) : 0;
    // With 40 columns and the cursor at 37, a two-cell character and one mark need 4 cells but 3
    // are left, so both go down; at 36 they fit.
    const bool strandsMarks = w.column > 0 && marks > 0 && width + marks > left && width + marks <= w.columns;
    if (c == 0x0A || left < width || strandsMarks) {
        if (commentaryNewLine(w) != 0) {
            // Steps back so that the character is read again after the scroll. A line feed read
            // again finds column 0 and ends without a second row.
            w.position -= width;
            return;
        }
        if (c == 0x0A) return;
    }
    if (w.canvas != nullptr) {
        w.canvas->setTextColour(4, w.colour, kWhite);
        w.canvas->drawGlyph(w.box.x + w.column * 8, w.box.y + w.row * 20 + 2, code);
        keepBoxPixels(w);
    }
    // The mouth takes a random frame at every second character drawn.
    if (w.speaker <= 1 && ++w.mouthCounter >= 2) {
        w.mouthCounter = 0;
        showMouth(w, randomBelow(3));
    }
    // Advances without a canvas too, so wrapping and timing do not depend on drawing.
    w.column += width;
}

}  // namespace qv
