// The two race lists of the horse cards: RestFarmList, the planned races of a horse (or where
// it rests), and HorseRaceRecordList, the races it has run. A few rows with a scroll bar that
// is there only while the entries do not fit, the row under the mouse framed, and a click on
// a row opening the race's information window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Surface.h"
#include "programme/world/RaceKey.h"
#include "ui/ScrollBar.h"
#include "ui/Window.h"
#include "world/IdTests.h"

namespace qv {

struct RaceListLayout {
    std::uint16_t windowId;
    Rect rect;           // on the card
    std::uint32_t rows;  // visible
    Rect rowArea;
    Rect bar;
    std::uint32_t infoMode;  // the race information window's display mode
};

inline constexpr int kRaceListRowHeight = 24;

class RaceListPanel : public Window {
public:
    explicit RaceListPanel(const RaceListLayout& layout);
    ~RaceListPanel() override;

    // Resets the data and places the panel on the card (window flag 0x8000).
    void placePanel(plat::WindowHandle screen);
    // Keys are held by pointer, not copied. The bar is attached only while count exceeds the
    // visible rows; the list starts at its first entry.
    void setEntries(std::uint32_t horse, const RaceKey* keys, std::uint32_t count);
    // No horse and no entries; the bar goes.
    void clearEntries();

    bool hasScrollBar() const { return barAttached_; }
    std::uint32_t topEntry() const { return top_; }
    std::uint32_t entryCount() const { return count_; }
    std::int32_t highlightedRow() const { return highlighted_; }
    const RaceListLayout& layout() const { return layout_; }

    // The scroll codes of the bar (the arrows, the track's pages, the thumb and its spare code); a
    // code that would not move the list does nothing. Returns whether it moved.
    bool scrollBy(std::uint32_t code);
    // The wheel: steps (negative downwards) with the system's lines per notch.
    bool scrollByWheel(int steps, std::int64_t lines);

    void paint() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    int onWheel(EventRecord& event) override;
    // A right click is not the list's: it goes on to the card, which closes.
    int onRightButton(EventRecord&) override { return 0; }

protected:
    // Whether a row of the entry can be framed and clicked.
    virtual bool isEntryClickable(RaceKey key) const;
    virtual void paintBackground() = 0;
    // What the panel shows without entries, after its background.
    virtual void paintEmpty() {}
    virtual void paintEntry(RaceKey key, int y) = 0;

    std::uint32_t horse_ = kNoHorse;

private:
    void paintRows();
    void moveTo(std::uint32_t top);
    void attachBar();
    void detachBar();
    Rect rowRect(std::int32_t row) const;
    // Frames the row under a point of the panel, putting back the pixels under the old one.
    void frameRowAt(Point p);
    void highlight(std::int32_t row);
    void unhighlight();

    const RaceListLayout& layout_;
    const RaceKey* keys_ = nullptr;
    std::uint32_t count_ = 0;
    std::uint32_t top_ = 0;
    std::int32_t highlighted_ = -1;
    std::unique_ptr<ScrollBar> bar_;
    bool barAttached_ = false;
    bool showingRaceInfo_ = false;
    std::vector<Colour> saved_;
};

// The planned races of a horse (window 241), or its rest at a farm.
class RestFarmList : public RaceListPanel {
public:
    RestFarmList();

protected:
    bool isEntryClickable(RaceKey key) const override;
    void paintBackground() override;
    void paintEmpty() override;
    void paintEntry(RaceKey key, int y) override;
};

// The races a horse has run (window 242); each key's year field holds the horse's age then.
class HorseRaceRecordList : public RaceListPanel {
public:
    HorseRaceRecordList();

protected:
    void paintBackground() override;
    void paintEntry(RaceKey key, int y) override;
};

extern const RaceListLayout kRestFarmListLayout;
extern const RaceListLayout kRaceRecordListLayout;

// The two-digit year of a race run yearsAgo years before the current one.
std::uint32_t raceRecordYear(std::uint32_t yearsAgo);

}  // namespace qv
