// The race schedule window: the calendar's races of one week on three pages (the central
// races by venue, day and number; the local tracks' races of the whole year; the overseas
// races with the overseas cup on a line of its own in its week). A race is looked at through
// the race information window, or chosen for the horse the window was opened for, or, in
// versus mode, for a custom race (chooseRaceInSchedule, Services.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "programme/world/RaceKey.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "world/IdTests.h"

namespace qv {

class RaceScheduleWindow : public PopupWindow {
public:
    static constexpr std::uint16_t kWindowId = 0x0F00;
    static constexpr std::uint16_t kCloseId = 1;
    static constexpr std::uint16_t kPreviousWeekId = 2;
    static constexpr std::uint16_t kNextWeekId = 3;
    static constexpr std::uint16_t kFirstWeekId = 4;
    static constexpr std::uint16_t kFirstMonthId = 16;
    static constexpr std::uint16_t kFirstPageId = 80;
    static constexpr std::uint16_t kFirstCellId = 256;
    static constexpr std::uint32_t kCellCount = 42;
    static constexpr std::uint32_t kLocalKeyCount = 35;

    RaceScheduleWindow() = default;
    ~RaceScheduleWindow() override;

    void openRaceSchedule(std::uint32_t horse, std::uint32_t month, std::uint32_t week, std::uint32_t versusChoice);
    void hide() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    void paint() override;
    int onRightButton(EventRecord& event) override;
    int onKey(EventRecord& event) override;

    RaceKey keyOfCell(std::uint32_t index) const;
    // The window's answer to a button or cell code, as a click would give it.
    void handleCode(int code);

    std::uint32_t month() const { return month_; }
    std::uint32_t week() const { return week_; }
    std::uint32_t page() const { return page_; }
    const std::array<RaceKey, kLocalKeyCount>& localRaceKeys() const { return localRaceKeys_; }
    // Whether cell i is clickable on the page shown.
    bool isCellShown(std::uint32_t i) const { return cellShown_[i]; }
    bool areWeekButtonsShown() const;

private:
    void redrawPage();
    void layCells();
    void drawPage0();
    void drawPage1();
    void drawPage2();
    void addCell(std::uint32_t i, int x, int y, int w, int h);
    void drawRaceLine(int x, int y, RaceId race, RaceKey key, bool overseas);
    void showDateButtons(bool shown);
    void pressDateButtons();
    void clearHover();
    void makeHelpContextCurrent();

    PushButton* closeButton_ = nullptr;
    PushButton* previousWeekButton_ = nullptr;
    PushButton* nextWeekButton_ = nullptr;
    std::array<PictureRadioButton*, 4> weekButtons_{};
    std::array<PictureRadioButton*, 3> pageButtons_{};
    std::array<PictureRadioButton*, 12> monthButtons_{};
    std::array<Control*, kCellCount> cells_{};
    std::array<bool, kCellCount> cellShown_{};
    std::array<RaceKey, kLocalKeyCount> localRaceKeys_{};
    std::uint32_t month_ = 0;
    std::uint32_t week_ = 0;
    std::uint32_t page_ = 0;
    std::uint32_t horse_ = kNoHorse;
    std::uint32_t versusChoice_ = 0;
    std::vector<Colour> hoverSave_;
    std::int32_t hoveredCell_ = -1;
    bool helpPushed_ = false;
};

// The calendar's local-track races in calendar order into out (at most capacity − 1 keys),
// ended by 0xFFFF; the number of keys.
std::uint32_t listLocalRaceKeys(RaceKey* out, std::uint32_t capacity);

}  // namespace qv
