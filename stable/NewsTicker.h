// The news band of the home screen: the week's headlines rendered once into glyph cells and
// moved 3 pixels to the left on every tick of the screen. It also holds the week's topic
// record, which the newspaper reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/TextCanvas.h"
#include "news/Services.h"
#include "stable/rules/HomeRules.h"

namespace qv {

class NewsTicker : public TextCanvas {
public:
    NewsTicker();
    // Binds the band to the window at (x, y, w, h) of it and resets it.
    void placeTicker(plat::WindowHandle screenWindow, TextCanvas* window, const Rect& rect);
    // Text start, step 0, scrolling on, rebuild on the next tick, the topic record cleared.
    void resetTicker();
    void setTickerFlag(int flag) { ready_ = flag; }
    void pauseTicker() { scrolling_ = 0; }
    void resumeTicker() { scrolling_ = 1; }
    void runTickerSchedule() { runWeekSchedule(topics_, 1); }
    void tickTicker();
    void paintTickerFrame();
    // Drops the glyph cells.
    void hideTicker();

    TopicRecord& topicRecord() { return topics_; }
    const char* text() const { return text_; }
    std::size_t length() const { return length_; }
    std::uint32_t step() const { return step_; }
    bool isScrolling() const { return scrolling_ != 0; }

private:
    void buildTickerText();
    void renderTickerGlyphs();

    TopicRecord topics_{};
    // The text's glyph cells side by side, one line of lineWidth_ pixels a row, rendered once
    // a week; each tick copies the part of it inside the band into strip_ and draws that.
    std::vector<Colour> line_;
    int lineWidth_ = 0;
    std::vector<Colour> strip_;
    std::uint32_t step_ = 0;
    std::size_t length_ = 0;
    char text_[kTickerTextBytes] = {};
    int scrolling_ = 0;
    int ready_ = 0;
};

}  // namespace qv
