// The famous-horse dialog: a memorial horse's portrait, title, figures and pedigree, with every
// race of its career in a scrolled panel (its last race first).
#pragma once

#include <cstdint>

#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/ScrollBar.h"
#include "ui/Window.h"

namespace qv {

class FamousHorseRacePanel : public Window {
public:
    static constexpr std::uint32_t kPageRows = 11;

    FamousHorseRacePanel() = default;
    ~FamousHorseRacePanel() override;

    // Index 31, no rows, then placed on the dialog's screen.
    void placeFamousHorseRacePanel(plat::WindowHandle screen, std::uint16_t id, std::uint16_t flags, const Rect& rect);
    // The horse and its number of races; the bar is there only while they do not fit.
    void setFamousHorseRacePanelHorse(std::uint32_t index, std::uint32_t rows);
    void resetFamousHorseRacePanel();

    bool hasScrollBar() const { return rows_ > kPageRows; }
    std::uint32_t topRow() const { return top_; }
    std::uint32_t rowCount() const { return rows_; }
    const ScrollBar& scrollBar() const { return bar_; }
    // The scroll codes of the bar; whether the rows moved.
    bool scrollBy(std::uint32_t code);
    // The wheel: steps (negative downwards) with the system's lines per notch (-1 pages).
    bool scrollByWheel(int steps, std::int64_t lines);

    void paint() override;
    void onEvent(EventRecord& event) override;
    int onWheel(EventRecord& event) override;

private:
    void drawMemorialRaceRow(int y, std::uint32_t entry);
    void moveTo(std::uint32_t top, bool moveBar);

    ScrollBar bar_;
    std::uint32_t index_ = 31;
    std::uint32_t rows_ = 0;
    std::uint32_t top_ = 0;
};

class FamousHorseDialog : public PopupWindow {
public:
    FamousHorseDialog() = default;
    ~FamousHorseDialog() override;

    // Shows ids[position] of a list of count memorial horses; flags bit 0 close, bit 1
    // previous, bit 2 next (the last two only for a list of more than one).
    void openFamousHorseDialog(std::uint32_t count, std::uint32_t position, const std::uint16_t* ids,
                               std::uint32_t flags);
    void closeFamousHorseDialog();
    void hide() override { closeFamousHorseDialog(); }

    std::uint32_t shownHorse() const { return index_; }
    FamousHorseRacePanel& racePanel() { return panel_; }
    bool isButtonShown(std::uint16_t id) const;

    void paint() override;
    void onEvent(EventRecord& event) override;
    int onLeftButton(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;

private:
    void showFamousHorseRaces(std::uint32_t index);

    const std::uint16_t* ids_ = nullptr;
    std::uint32_t count_ = 0;
    std::uint32_t position_ = 0;
    std::uint32_t index_ = 31;
    std::uint32_t flags_ = 0;
    PushButton* buttons_[3] = {};
    FamousHorseRacePanel panel_;
};

// The dialog over a list of memorial horses, run modally; 14 when closed.
int runFamousHorseDialog(std::uint32_t count, std::uint32_t position, const std::uint16_t* ids, std::uint32_t flags);

}  // namespace qv
