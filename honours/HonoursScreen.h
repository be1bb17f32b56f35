// The honours screen: the player's honours board as a picture on which every honour achieved is
// drawn; the mouse over one names it, a click opens its detail popup. Its second button opens
// the race-record list of every graded race of the calendar.
#pragma once

#include <cstdint>

#include "engine/Geometry.h"
#include "programme/world/RaceKey.h"
#include "ui/Button.h"
#include "ui/Popup.h"

namespace qv {

// The honour under a point of the board (cells first, then titles), kNoHonour when none or
// when its count is 0.
std::uint32_t honourAtPoint(Point p);
// Sorts races by month, week, then American, European, local, Saturday, Sunday, then number.
std::uint32_t raceDateSortKey(RaceKey key);
// The "開催地" of a race-record row.
const char* raceRecordPlace(RaceKey key);

class HonoursBoardWindow : public PopupWindow {
public:
    HonoursBoardWindow() = default;
    ~HonoursBoardWindow() override;

    void openHonoursBoard();
    void closeHonoursBoard();
    void hide() override { closeHonoursBoard(); }
    void paint() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    int onLeftButton(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;

    // The caption under an honour; kNoHonour only takes the last one away.
    void showHonourCaption(std::uint32_t entry);
    bool isCaptionShown() const { return captionShown_; }
    Point captionPoint() const { return Point{captionX_, captionY_}; }

private:
    PushButton* close_ = nullptr;
    PushButton* raceList_ = nullptr;
    int captionX_ = 0;
    int captionY_ = 0;
    int captionLength_ = 0;
    bool captionShown_ = false;
    std::uint32_t captionEntry_ = 0xFFFF;
};

class HonourDetailPopup : public PopupWindow {
public:
    HonourDetailPopup() = default;
    ~HonourDetailPopup() override;

    // Mode 0 an honour entry (no race), mode 1 a race without a cell (entry 0xFFFF).
    void openHonourDetail(std::int32_t mode, std::uint32_t entry, RaceId race);
    void closeHonourDetail();
    void hide() override { closeHonourDetail(); }
    void paint() override;
    void onEvent(EventRecord& event) override;
    int onLeftButton(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;

private:
    PushButton* close_ = nullptr;
    std::uint32_t entry_ = 0xFFFF;
    RaceId race_ = kNoRace;
    std::int32_t mode_ = 0;
};

// Where the next detail popup opens: (184, 192) whenever the honours screen opens.
Point honourPopupPosition();
void showHonourDetail(std::int32_t mode, std::uint32_t entry, RaceId race);
// The race-record list over the keys (ended by 0xFFFF), single choice: the chosen row, -1 when
// cancelled.
std::int32_t runRaceRecordList(std::uint16_t* keys, std::uint32_t columnMask, std::uint32_t flags,
                               std::int32_t sortColumn, std::uint32_t scrollRow);
void closeRaceRecordList();
// The loop of the race-list button: the list, and the detail of each race chosen.
void runHonourRaceRecords();

}  // namespace qv
