// A list with a scroll bar of its own, driven as a player drives it: a click and a held press on
// its arrows, a click on its track, a drag of its thumb and a wheel notch over its rows and over
// its bar, written as the headless back end's script lines; and what its rows and its bar show
// on the screen afterwards.
//
// What a row shows is compared by its ink, the pixels of the colours its text is printed in, so
// that rows over a striped background compare alike. The rows seen when the list opens are the
// reference: after each input, every entry in view must show the ink it showed the first time it
// was seen, in the row the input's expected top puts it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Geometry.h"
#include "engine/Palette.h"
#include "engine/Screen.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "platform/Headless.h"

namespace qvtest {

// Where the list stands on the screen, in client coordinates.
struct ScrolledListLayout {
    qv::Rect rows;  // the rows in view
    int rowHeight = 24;
    std::uint32_t page = 0;  // the rows in view at once
    qv::Point bar;           // the bar's top left corner: up arrow, track, down arrow, 16 across
    int barLength = 0;
    qv::Point rest;                 // where the pointer waits between two inputs, over nothing that reacts
    std::vector<qv::Colour> ink;    // the colours its rows' text is printed in; none: every pixel counts
    plat::WindowHandle window = 0;  // the system window it shows on; 0 the main window
    // The strip of each row whose ink counts (a cursor framing a row is left out); 0 high:
    // the whole row.
    int inkTop = 0;
    int inkHeight = 0;
};

enum class ListInput {
    ArrowUp,
    ArrowDown,
    ArrowUpHeld,  // pressed for 800 ms: a step at once, then after 500 ms and every 50 ms
    ArrowDownHeld,
    TrackAboveThumb,  // a click at the track's head, the thumb below it
    TrackBelowThumb,  // a click at the track's foot, the thumb above it
    // Pressed while the thumb stands at the track's head, dragged past its foot onto the arrow (a
    // pointer that leaves the window lets go of the thumb).
    ThumbDownFromTheTop,
    ThumbUpFromTheBottom,
    WheelUpOverRows,  // one notch
    WheelDownOverRows,
    WheelUpOverBar,
    WheelDownOverBar,
};

inline const char* listInputName(ListInput input) {
    static const char* const names[] = {
        "arrow up click",   "arrow down click",   "arrow up held",      "arrow down held",
        "track above",      "track below",        "thumb dragged down", "thumb dragged up",
        "wheel up on rows", "wheel down on rows", "wheel up on bar",    "wheel down on bar",
    };
    return names[static_cast<int>(input)];
}

// One input and the top row it leaves the list at.
struct ListStep {
    ListInput input;
    std::uint32_t top;
};

// The inputs start this far apart; the longest takes less.
constexpr std::uint64_t kListStepSpacing = 1500;

// The script lines of one input, each with the wait that follows it; the pointer goes back to
// its resting place at the end.
inline std::string listInputLines(const ScrolledListLayout& list, ListInput input, std::uint64_t& took) {
    const int x = list.bar.x + 8;
    const int up = list.bar.y + 8;
    const int down = list.bar.y + list.barLength - 8;
    const int trackHead = list.bar.y + 16;
    const int trackFoot = list.bar.y + list.barLength - 16;
    const qv::Point rows{list.rows.x + list.rows.w / 2, list.rows.y + list.rows.h / 2};
    std::ostringstream s;
    took = 0;
    auto line = [&](const std::string& command, std::uint64_t wait) {
        s << command << "\n";
        if (wait != 0) s << "wait " << wait << "\n";
        took += wait;
    };
    auto at = [](const char* command, int px, int py) {
        return std::string(command) + " " + std::to_string(px) + " " + std::to_string(py);
    };
    switch (input) {
        case ListInput::ArrowUp: line(at("click", x, up), 100); break;
        case ListInput::ArrowDown: line(at("click", x, down), 100); break;
        case ListInput::ArrowUpHeld:
            line(at("press", x, up), 800);
            line(at("release", x, up), 100);
            break;
        case ListInput::ArrowDownHeld:
            line(at("press", x, down), 800);
            line(at("release", x, down), 100);
            break;
        case ListInput::TrackAboveThumb: line(at("click", x, trackHead + 2), 100); break;
        case ListInput::TrackBelowThumb: line(at("click", x, trackFoot - 3), 100); break;
        case ListInput::ThumbDownFromTheTop:
            line(at("press", x, trackHead + 4), 50);
            line(at("move", x, (trackHead + trackFoot) / 2), 50);
            line(at("move", x, trackFoot + 10), 50);
            line(at("release", x, trackFoot + 10), 100);
            break;
        case ListInput::ThumbUpFromTheBottom:
            line(at("press", x, trackFoot - 5), 50);
            line(at("move", x, (trackHead + trackFoot) / 2), 50);
            line(at("move", x, trackHead - 10), 50);
            line(at("release", x, trackHead - 10), 100);
            break;
        case ListInput::WheelUpOverRows:
        case ListInput::WheelDownOverRows:
            line(at("move", rows.x, rows.y), 50);
            line(input == ListInput::WheelUpOverRows ? "wheel 1" : "wheel -1", 100);
            break;
        case ListInput::WheelUpOverBar:
        case ListInput::WheelDownOverBar:
            line(at("move", x, (trackHead + trackFoot) / 2), 50);
            line(input == ListInput::WheelUpOverBar ? "wheel 1" : "wheel -1", 100);
            break;
    }
    line(at("move", list.rest.x, list.rest.y), 0);
    return s.str();
}

// The script of the steps, the first starting at start (virtual time) and each spaced by
// kListStepSpacing; step i is over by stepEnd(start, i).
inline std::string listStepsScript(const ScrolledListLayout& list, const std::vector<ListStep>& steps,
                                   std::uint64_t start) {
    std::ostringstream s;
    s << "wait " << start << "\n";
    for (const ListStep& step : steps) {
        std::uint64_t took = 0;
        s << listInputLines(list, step.input, took);
        s << "wait " << kListStepSpacing - took << "\n";
    }
    return s.str();
}

inline std::uint64_t listStepEnd(std::uint64_t start, std::size_t step) {
    return start + (step + 1) * kListStepSpacing - 50;
}

// Runs the game's rounds of input and drawing, as its modal loops do, until the virtual clock
// reaches time.
inline void playInputUntil(const plat::HeadlessBackend& headless, std::uint64_t time) {
    while (headless.now() < time) {
        qv::pumpOneMessage();
        qv::dispatchEvents();
    }
}

// A pixel of the system window's Screen (0: the main window's).
inline qv::Colour screenPixel(int x, int y, plat::WindowHandle window = 0) {
    return *qv::screenOfWindow(window != 0 ? window : qv::mainWindowHandle())->surface().surfacePixelAddress(x, y);
}

// The pixels of a rectangle of the screen, row by row.
inline std::vector<qv::Colour> screenPixels(const qv::Rect& r, plat::WindowHandle window = 0) {
    std::vector<qv::Colour> out;
    out.reserve(static_cast<std::size_t>(r.w * r.h));
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) out.push_back(screenPixel(x, y, window));
    }
    return out;
}

// The ink of a rectangle: which of its pixels have one of the colours, and which; every pixel
// without colours (a list that scrolls a picture of its own).
inline std::vector<qv::Colour> inkOf(const std::vector<qv::Colour>& pixels, const std::vector<qv::Colour>& ink) {
    if (ink.empty()) return pixels;
    std::vector<qv::Colour> out(pixels.size(), 0xFFFF);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        for (qv::Colour c : ink) {
            if (pixels[i] == c) out[i] = c;
        }
    }
    return out;
}

inline qv::Rect listRowRect(const ScrolledListLayout& list, std::uint32_t row) {
    return {list.rows.x, list.rows.y + static_cast<int>(row) * list.rowHeight, list.rows.w, list.rowHeight};
}

// The part of a row in view whose ink is compared.
inline std::vector<qv::Colour> rowInk(const ScrolledListLayout& list, std::uint32_t row) {
    qv::Rect r = listRowRect(list, row);
    if (list.inkHeight > 0) r = qv::Rect{r.x, r.y + list.inkTop, r.w, list.inkHeight};
    return inkOf(screenPixels(r, list.window), list.ink);
}

inline int inkCount(const std::vector<qv::Colour>& ink) {
    int n = 0;
    for (qv::Colour c : ink) n += c != 0xFFFF ? 1 : 0;
    return n;
}

// Whether the screen shows the text at (x, y) in colour, fitted to columns bytes as the lists fit
// their columns (half-width katakana when it is longer): its ink against that of the text
// printed alone.
inline testing::AssertionResult listShowsText(int x, int y, const char* text, int columns = 14,
                                              qv::Colour colour = qv::kBlack) {
    const int w = columns * 8;
    constexpr int h = 16;
    qv::Surface scratch;
    scratch.setSurfaceSize(w, h);
    scratch.createSurfaceBitmap();
    qv::TextCanvas canvas;
    canvas.attachCanvasToSurface(scratch);
    const qv::Colour paper = colour == qv::kWhite ? qv::kBlack : qv::kWhite;
    canvas.fillRect(0, 0, w, h, qv::kFillSolid, qv::kRasterCopy, paper);
    canvas.setTextColour(qv::kRasterTransparent, colour, 0);
    canvas.printTextFitted(0, 0, text, columns);
    std::vector<qv::Colour> printed;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) printed.push_back(*scratch.surfacePixelAddress(px, py));
    }
    if (inkOf(printed, {colour}) == inkOf(screenPixels(qv::Rect{x, y, w, h}), {colour})) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << x << ", " << y << ") does not read " << text;
}

// The ink of each entry, as first seen.
class ListRowsSeen {
public:
    // Notes the rows in view with the list at top (the first look, when the list opens); each
    // must show text of its own, or a row in the wrong place would pass for the right one.
    testing::AssertionResult note(const ScrolledListLayout& list, std::uint32_t top, std::uint32_t count) {
        std::ostringstream wrong;
        for (std::uint32_t r = 0; r < list.page && top + r < count; ++r) {
            const std::vector<qv::Colour> ink = rowInk(list, r);
            if (inkCount(ink) == 0) wrong << " row " << r << " shows no text;";
            for (const auto& [entry, other] : seen_) {
                if (other == ink) wrong << " rows " << entry - top << " and " << r << " look alike;";
            }
            seen_.emplace(top + r, ink);
        }
        if (wrong.str().empty()) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the list as it opens:" << wrong.str();
    }

    // Whether the rows in view are the entries from top on, each with the ink it first showed;
    // an entry not seen before is noted.
    testing::AssertionResult showsFrom(const ScrolledListLayout& list, std::uint32_t top, std::uint32_t count) {
        std::ostringstream wrong;
        for (std::uint32_t r = 0; r < list.page && top + r < count; ++r) {
            const std::vector<qv::Colour> now = rowInk(list, r);
            if (inkCount(now) == 0) wrong << " row " << r << " shows no text;";
            const auto it = seen_.find(top + r);
            if (it == seen_.end()) {
                seen_.emplace(top + r, now);
            } else if (it->second != now) {
                // Which entry it shows, if any seen.
                wrong << " row " << r << " is not entry " << top + r;
                for (const auto& [entry, ink] : seen_) {
                    if (ink == now) wrong << " (it shows entry " << entry << ")";
                }
                wrong << ";";
            }
        }
        if (wrong.str().empty()) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "from top " << top << ":" << wrong.str();
    }

private:
    std::map<std::uint32_t, std::vector<qv::Colour>> seen_;
};

// The thumb's first and last rows on the screen, read along the bar's middle: its black outline
// (the track has no black). {-1, -1} without one.
inline std::pair<int, int> thumbRowsOnScreen(const ScrolledListLayout& list) {
    std::pair<int, int> span{-1, -1};
    for (int y = list.bar.y + 16; y < list.bar.y + list.barLength - 16; ++y) {
        if (screenPixel(list.bar.x + 8, y, list.window) != qv::kBlack) continue;
        if (span.first < 0) span.first = y;
        span.second = y;
    }
    return span;
}

// Whether the bar shows the thumb where the top puts it: at the track's head at 0, at its foot
// at the last top, between them otherwise.
inline testing::AssertionResult thumbShowsTop(const ScrolledListLayout& list, std::uint32_t top, std::uint32_t count) {
    const auto [first, last] = thumbRowsOnScreen(list);
    const int head = list.bar.y + 16;
    const int foot = list.bar.y + list.barLength - 17;
    const std::uint32_t lastTop = count > list.page ? count - list.page : 0;
    const bool right = top == 0 ? first == head : top == lastTop ? last == foot : first > head && last < foot;
    if (right) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the thumb stands at " << first << ".." << last << " for top " << top
                                       << " of " << lastTop << " (track " << head << ".." << foot << ")";
}

// Plays the steps (their script started at start) and checks the rows and the thumb after each.
inline void checkListSteps(const plat::HeadlessBackend& headless, const ScrolledListLayout& list,
                           const std::vector<ListStep>& steps, std::uint64_t start, std::uint32_t count,
                           ListRowsSeen& seen) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        playInputUntil(headless, listStepEnd(start, i));
        SCOPED_TRACE(std::string("step ") + std::to_string(i) + ": " + listInputName(steps[i].input));
        EXPECT_TRUE(seen.showsFrom(list, steps[i].top, count));
        EXPECT_TRUE(thumbShowsTop(list, steps[i].top, count));
    }
}

// The whole round on a list just opened at its top: what it shows now is the reference, then
// each step is played and checked.
inline void checkListRound(const plat::HeadlessBackend& headless, const ScrolledListLayout& list,
                           const std::vector<ListStep>& steps, std::uint64_t start, std::uint32_t count) {
    ListRowsSeen seen;
    ASSERT_TRUE(seen.note(list, 0, count));
    checkListSteps(headless, list, steps, start, count, seen);
}

// The usual round of a list of count entries: each input once, from the ends where the thumb's
// place is known, with the top each leaves: a page for the track, notch rows a wheel notch (the
// system's three lines), held the top a held arrow reaches from 0.
inline std::vector<ListStep> everyListInput(std::uint32_t count, std::uint32_t page, std::uint32_t held,
                                            std::uint32_t notch = 3) {
    const std::uint32_t last = count > page ? count - page : 0;
    const std::uint32_t paged = page < last ? page : last;
    const std::uint32_t wheeled = notch < last ? notch : last;
    return {
        {ListInput::ArrowDown, 1},
        {ListInput::ArrowUp, 0},
        {ListInput::TrackBelowThumb, paged},
        {ListInput::TrackAboveThumb, 0},
        {ListInput::WheelDownOverRows, wheeled},
        {ListInput::WheelUpOverRows, 0},
        {ListInput::WheelDownOverBar, wheeled},
        {ListInput::WheelUpOverBar, 0},
        {ListInput::ThumbDownFromTheTop, last},
        {ListInput::ThumbUpFromTheBottom, 0},
        {ListInput::ArrowDownHeld, held},
    };
}

}  // namespace qvtest
