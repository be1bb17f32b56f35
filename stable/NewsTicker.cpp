/*
 * Scrolls a line of news from right to left through a band on the screen. A reset marks the text
 * as not ready, and the next tickTicker paints the frame, composes the text and renders it once
 * into line_, a pixel image of the whole line. Each further tick copies the visible part of that
 * image into strip_, draws it and moves on by one step. Rendered characters are kept in a cache
 * outside the ticker, so later texts can reuse them.
 */
#include "stable/NewsTicker.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>

#include "MessageIds.h"
#include "engine/Format.h"
#include "engine/Glyphs.h"
#include "engine/ShiftJis.h"
#include "game/world/GameState.h"
#include "ui/views/GameMessageReader.h"

namespace qv {

namespace {

// The strip leaves 2 pixels of the band free at each side (2 + 396 + 2 = 400) and 8 above and
// below (8 + 16 + 8 = 32).
constexpr int kBandWidth = 400;
constexpr int kBandHeight = 32;
constexpr int kStripX = 2;
constexpr int kStripY = 8;
constexpr int kTickerStripWidth = 396;
constexpr int kTickerCellHeight = 16;
constexpr int kStepPixels = 3;
constexpr MessageNumber kFillerMessages[3] = {msg::TickerFillerRacing, msg::TickerFillerTraining,
                                              msg::TickerFillerYoungsters};

// A lead byte right before the terminator counts as a single byte 8 pixels wide; taken as a pair,
// it would carry the loops over the text past its end.
int charWidth(const char* p) { return isShiftJisLeadByte(static_cast<std::uint8_t>(*p)) && p[1] != '\0' ? 16 : 8; }

// The glyph cells of the band's text, each rendered once and kept while the glyph source and
// the half-width switch stay as they were: the fillers and most characters of a week's
// headlines came in the weeks before. At most kTickerKeptCells (a quarter of a megabyte), then
// begun again.
using TickerCell = std::array<Colour, 16 * kTickerCellHeight>;
constexpr std::size_t kTickerKeptCells = 512;

struct TickerKeptCells {
    GlyphSourceStamp source{};
    int halfWidth = -1;
    std::unordered_map<std::uint16_t, TickerCell> cells;

    // The cells of the glyphs as they are drawn now; those of another source are dropped.
    std::unordered_map<std::uint16_t, TickerCell>& current() {
        const GlyphSourceStamp now = glyphSourceStamp();
        if (!(now == source) || halfWidthFlag() != halfWidth || cells.size() >= kTickerKeptCells) {
            cells.clear();
            source = now;
            halfWidth = halfWidthFlag();
        }
        return cells;
    }
};

// One cache for the whole program, made at the first call, so its cells outlive a reset or hidden
// ticker.
TickerKeptCells& tickerKeptCells() {
    static TickerKeptCells kept;
    return kept;
}

}  // namespace

NewsTicker::NewsTicker() { resetTicker(); }

void NewsTicker::placeTicker(plat::WindowHandle screenWindow, TextCanvas* window, const Rect& rect) {
    attachCanvas(screenWindow, window);
    setCanvasArea(rect);
    resetTicker();
}

// Also empties the topics, so news has to be entered after the reset and before the tick that
// composes the text; otherwise that text has no headlines.
void NewsTicker::resetTicker() {
    step_ = 0;
    length_ = 0;
    text_[0] = '\0';
    scrolling_ = 1;
    ready_ = 0;
    resetTopicRecord(topics_);
}

// Frees the pixel buffers but leaves ready_ alone, so later ticks draw nothing until a reset has
// the text built again.
void NewsTicker::hideTicker() {
    line_.clear();
    line_.shrink_to_fit();
    strip_.clear();
    strip_.shrink_to_fit();
}

// Ticks redraw just the strip inside the band, so the frame needs painting only when the text is
// built.
void NewsTicker::paintTickerFrame() {
    if (surface() == nullptr) return;
    beginDraw(*this);
    fillRect(0, 0, kBandWidth, kBandHeight, 0, kRasterCopy, 0);
    fillRect(0, 0, kBandWidth, kBandHeight, 1, kRasterCopy, kRoyalBlue);
    fillRect(1, 1, kBandWidth - 2, kBandHeight - 2, 1, kRasterCopy, kRoyalBlue);
    endDraw(*this);
}

void NewsTicker::buildTickerText() {
    // The first week of a year can carry a single line of its own: a fixed text in year 0, later
    // the grand prix message with the runner's name if there is one. Every other case gets
    // headlines mixed with the three fillers.
    if (currentMonth() == 0 && currentWeek() == 0 && (currentYear() == 0 || grandPrixMessage(0) != kNoMessage)) {
        char line[kTickerTextBytes];
        if (currentYear() == 0) {
            formatString(line, sizeof line, messageText(msg::TickerFirstYearNews).c_str());
        } else {
            formatString(line, sizeof line, messageText(grandPrixMessage(0)).c_str(), grandPrixRunnerName(0));
        }
        length_ = composeTickerSingle(text_, sizeof text_, line);
    } else {
        const std::uint32_t count = newsItemCount(topics_) < kTopicKindSlots ? newsItemCount(topics_) : kTopicKindSlots;
        // The strings own the texts that the pointer array refers to, so they must live until
        // composeTickerText has returned.
        std::array<std::string, kTopicKindSlots> headlineTexts;
        const char* headlines[kTopicKindSlots];
        for (std::uint32_t i = 0; i < count; ++i) {
            headlineTexts[i] = topicTickerText(topics_, newsItemAt(topics_, i));
            headlines[i] = headlineTexts[i].c_str();
        }
        std::array<std::string, 3> fillerTexts;
        const char* fillers[3];
        for (std::size_t f = 0; f < fillerTexts.size(); ++f) {
            fillerTexts[f] = messageText(kFillerMessages[f]);
            fillers[f] = fillerTexts[f].c_str();
        }
        length_ = composeTickerText(text_, sizeof text_, headlines, count, fillers);
    }
    renderTickerGlyphs();
    ready_ = 1;
}

void NewsTicker::renderTickerGlyphs() {
    lineWidth_ = 0;
    // Measures the line before the buffer is sized: one two-byte character and three single bytes
    // make 16 + 3 * 8 = 40 pixels, so 40 * 16 = 640 pixels are stored, row after row.
    for (const char* p = text_; *p != '\0'; p += charWidth(p) == 16 ? 2 : 1) lineWidth_ += charWidth(p);
    line_.assign(static_cast<std::size_t>(lineWidth_) * kTickerCellHeight, 0);
    if (surface() == nullptr) return;
    beginDraw(*this);
    setTextColour(kRasterCopy, kWhite, 0);
    std::unordered_map<std::uint16_t, TickerCell>& kept = tickerKeptCells().current();
    int x = 0;
    for (const char* p = text_; *p != '\0';) {
        const int w = charWidth(p);
        // The key is the byte itself or lead and trail byte together, so 0x82 0xA0 becomes 0x82A0.
        // The casts to unsigned keep bytes above 0x7F from being sign-extended.
        const auto code =
            static_cast<std::uint16_t>(w == 16 ? static_cast<std::uint8_t>(p[0]) << 8 | static_cast<std::uint8_t>(p[1])
                                               : static_cast<std::uint8_t>(p[0]));
        auto cell = kept.find(code);
        if (cell == kept.end()) {
            // Rendered alone on black in the strip, as the band shows it, and read back.
            if (kept.size() >= kTickerKeptCells) kept.clear();
            cell = kept.emplace(code, TickerCell{}).first;
            fillRect(kStripX, kStripY, 16, kTickerCellHeight, 0, kRasterCopy, 0);
            printText(kStripX, kStripY, p, w == 16 ? 2 : 1);
            // Pixels are packed w to a row, so a half-width character fills only the first 8 * 16
            // = 128 entries; the copy below has to step by w as well, not by 16.
            readPixels(kStripX, kStripY, w, kTickerCellHeight, cell->second.data());
        }
        for (int row = 0; row < kTickerCellHeight; ++row) {
            std::memcpy(line_.data() + static_cast<std::size_t>(row) * lineWidth_ + x, cell->second.data() + row * w,
                        static_cast<std::size_t>(w) * sizeof(Colour));
        }
        x += w;
        p += w == 16 ? 2 : 1;
    }
    // Wipes the last character rendered from the strip, where it would otherwise stay until the
    // next strip is drawn.
    fillRect(kStripX, kStripY, 16, kTickerCellHeight, 0, kRasterCopy, 0);
    endDraw(*this);
}

void NewsTicker::tickTicker() {
    if (scrolling_ == 0) return;
    if (ready_ == 0) {
        paintTickerFrame();
        buildTickerText();
    }
    // Starts over once the line has left on the left side, counting 8 pixels for each unit of
    // length_. With length_ 100 that is 800 + 400 = 1200 pixels, so step 400 becomes 0.
    if (step_ * kStepPixels >= length_ * 8 + kBandWidth) step_ = 0;
    if (surface() != nullptr && !line_.empty()) {
        // The band black but for the columns of the line that lie inside it, drawn in one go.
        // Each row is written once: black before the line's columns, the columns, black after.
        strip_.resize(static_cast<std::size_t>(kTickerStripWidth) * kTickerCellHeight);
        const int x = kBandWidth - kStepPixels * static_cast<int>(step_);
        const int from = x < 0 ? -x : 0;
        const int to = std::min(lineWidth_, kTickerStripWidth - x);
        // The strip's columns [left, right) show the line; none when it lies outside.
        const int left = from < to ? x + from : kTickerStripWidth;
        const int right = from < to ? x + to : kTickerStripWidth;
        for (int row = 0; row < kTickerCellHeight; ++row) {
            Colour* out = strip_.data() + static_cast<std::size_t>(row) * kTickerStripWidth;
            std::fill(out, out + left, Colour{0});
            if (left < right) {
                std::memcpy(out + left, line_.data() + static_cast<std::size_t>(row) * lineWidth_ + from,
                            static_cast<std::size_t>(right - left) * sizeof(Colour));
            }
            std::fill(out + right, out + kTickerStripWidth, Colour{0});
        }
        beginDraw(*this);
        drawPixels(kStripX, kStripY, kTickerStripWidth, kTickerCellHeight, kRasterCopy, strip_.data());
        endDraw(*this);
    }
    // Advances even when nothing could be drawn, so the position keeps pace with the ticks.
    ++step_;
}

}  // namespace qv
