// The popup the entry windows share: up to 15 horse rows of 24 pixels over an optional
// scroll bar (more than 15 horses, at most 30), a 出走/回避 style button at the left of each
// visible row, clickable cells in a few columns with a frame under the mouse, a "決定" button
// and optionally a "ｺﾒﾝﾄ" button, the wheel, and dragging by the background. Each window
// supplies its constants, what a row shows and what a cell, a toggle or "決定" does.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Palette.h"
#include "engine/Surface.h"
#include "programme/world/RaceKey.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/ScrollBar.h"

namespace qv {

inline constexpr std::uint32_t kEntryRowsMax = 30;
inline constexpr std::uint32_t kEntryRowsVisible = 15;
inline constexpr int kEntryRowHeight = 24;
inline constexpr std::uint16_t kEntryRowButtonId = 16;
inline constexpr std::uint16_t kEntryCommentId = 32;
inline constexpr std::uint16_t kEntryDecideId = 48;
inline constexpr std::int32_t kNoEntryOutline = -1;

struct EntryRowsLayout {
    std::uint16_t windowId;
    int x;
    int width;
    int theme;
    int columnCount;
    std::array<int, 3> columnLeft;
    std::array<int, 3> columnWidth;
    int listLeft;
    int listWidth;
    int rowButtonFrame;  // -1: no row buttons
    std::int32_t rowButtonColours;
    int commentX;  // -1: no comment button
    int decideX;
    int buttonTop;  // below the rows: 40 + 24 x rows + this
    int buttonFrame;
    int barX;
    // Whether only the rows of marked horses are cells.
    bool cellsOfMarkedOnly;
    // The money left after the fees, in a colour that reads on the panel's theme.
    Colour moneyColour = kBlack;
    // The comment and decide buttons' caption colours (pressed in the high half), dark on the
    // light faces.
    std::int32_t buttonColours = kWhite;
    // On a light panel the white labels (the headings, "登録後残金"), the white of the rows and
    // the captions of the comment and decide buttons are drawn inside a ring of this colour;
    // kNoEntryOutline: the labels over their shadow, the captions plain.
    std::int32_t textOutline = kNoEntryOutline;
    // The colours of the graded races' names and classes on the panel (ＧⅢ, ＧⅡ, ＧⅠ); null: the
    // races' own grade colours.
    const Colour* gradeColours = nullptr;
};

// A cell (column, row of the visible rows); (count, count) or column 3 when none.
struct EntryCell {
    std::uint32_t column;
    std::uint32_t row;
};

class EntryRowsWindow : public PopupWindow {
public:
    explicit EntryRowsWindow(const EntryRowsLayout& layout);
    ~EntryRowsWindow() override;

    // Frees the frame's pixels, removes and deletes the buttons and the bar, hides the popup.
    void hide() override { closeEntryWindow(); }
    void closeEntryWindow();
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    int onWheel(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;
    void paint() override;

    std::uint32_t rowCount() const { return count_; }
    std::uint32_t visibleRows() const { return visible_; }
    std::uint32_t firstRow() const { return firstRow_; }
    const Rect& listRect() const { return listRect_; }
    bool hasScrollBar() const { return scrollBar_ != nullptr; }
    ScrollBar* scrollBar() const { return scrollBar_.get(); }
    CaptionButton* rowButton(std::uint32_t r) const { return r < rowButtons_.size() ? rowButtons_[r].get() : nullptr; }
    // The cell under a point of the window; column 3 or a row at or past the count when none.
    EntryCell cellAt(Point local) const;
    // Scrolls to the bar's position (the bar's own codes end here).
    void syncScroll();
    // A row button pressed: the mark of the horse in that visible row flips.
    void pressRowButton(std::uint32_t r);

protected:
    // Places the popup for count rows, adds the buttons and the bar, shows it.
    void openRows(std::uint32_t count);

    virtual bool isMarked(std::uint32_t) const { return true; }
    virtual void toggleMark(std::uint32_t) {}
    virtual const char* markCaption(std::uint32_t i) const;
    virtual void drawHeadings() = 0;
    virtual void drawRow(std::uint32_t i, int y) = 0;
    // Below the rows (the money line); drawn after the rows and after every toggle.
    virtual void drawFooter() {}
    virtual void clickCell(std::uint32_t column, std::uint32_t i) = 0;
    virtual void decide() = 0;
    virtual void comment() {}
    virtual void confirmByRightButton() = 0;

    // The rows again over the background of the theme, in one drawing bracket.
    void repaintRows();
    void drawRows();
    void clearHighlight();
    // "登録後残金" and the money left after the fees (negative while they exceed it).
    void drawMoneyLine(std::int32_t left);
    const EntryRowsLayout& layout() const { return layout_; }
    // The colour of a graded race (ＧⅢ or better) on this window's panel.
    Colour gradeColour(RaceId race) const;

private:
    void addButtons();
    void updateRowCaptions();

    const EntryRowsLayout& layout_;
    std::vector<std::unique_ptr<CaptionButton>> rowButtons_;
    std::unique_ptr<CaptionButton> commentButton_;
    std::unique_ptr<CaptionButton> decideButton_;
    std::unique_ptr<ScrollBar> scrollBar_;
    std::vector<Colour> highlightPixels_;
    Point highlightCell_{0xFFFF, 0xFFFF};
    Rect highlightRect_{};
    std::uint32_t count_ = 0;
    std::uint32_t visible_ = 0;
    Rect listRect_{};
    std::uint32_t firstRow_ = 0;
};

// Caption and money texts shared by the entry windows.
const char* entryMarkCaption(bool marked);

struct EntryHeading {
    int x;
    const char* text;
};
void drawEntryHeading(TextCanvas& canvas, const EntryHeading& heading, Colour colour, std::int32_t outline);
// The column headings at y 16 over a one-pixel shadow of colour 0, or inside a ring of the
// outline colour when one is given.
template <std::size_t N>
void drawEntryHeadings(TextCanvas& canvas, const EntryHeading (&headings)[N], Colour colour,
                       std::int32_t outline = kNoEntryOutline) {
    for (const EntryHeading& h : headings) drawEntryHeading(canvas, h, colour, outline);
}

// A withdrawn or cancelled horse of the player moves on to the next race of its plan; when that
// is a rest at the farm, its trainer says so in the message window (opened with his face, or
// switched to it) and the plan moves on once more.
void advanceWithdrawnPlan(std::uint32_t horse);

// The card of a horse travelling abroad with its trainer's word on the trip to the race's area,
// until the player closes it.
void showTravellingHorseCard(std::uint32_t horse, RaceKey key);

// The class column's grade: 5 shows as 4 and 3 as 2 (the special classes print as plain).
std::uint32_t shownRaceGrade(std::uint32_t grade);

}  // namespace qv
