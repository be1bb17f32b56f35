// The modal list of choices: one framed row per choice on the standard panel, with an
// optional cancel button above the rows and a scroll bar when there are more rows than fit.
// The mouse form chooses the row the left button is let go over; the keyboard form adds a
// cursor row moved with the arrow and page keys and chosen with Enter.
//
// Row texts come either from an array (copied as pointers when the list opens) or from a
// callback asked for row i whenever that row is drawn; a callback's text need only live until
// its next call.
//
// Every run function answers the chosen row, or -1 when the list was left without a choice;
// read unsigned, -1 is not below any row count, so callers may test either way.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/EventRecord.h"
#include "engine/Geometry.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/DrawingFunctions.h"
#include "ui/Popup.h"
#include "ui/ScrollBar.h"

namespace qv {

constexpr std::uint16_t kChoiceListWindowId = 0xF02;
constexpr std::uint16_t kChoiceCancelCode = 256;

using ChoiceRowText = std::function<const char*(std::uint32_t index)>;

class ChoiceListWindow : public PopupWindow {
public:
    ChoiceListWindow() = default;
    // A list still open is hidden first.
    ~ChoiceListWindow() override;

    void hide() override { hideChoiceList(); }
    void onEvent(EventRecord& event) override;
    // The standard panel, then the visible rows.
    void paint() override;
    // One row as a framed caption box, pressed while it is the selected row; nothing for -1
    // or a row scrolled out of view.
    virtual void drawChoiceRow(std::int32_t index);

    int onLeftButton(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;
    int onKey(EventRecord& event) override;
    int onWheel(EventRecord& event) override;

    // Lays the list out at (x, y) (-1 centres), sized to its widest row, and shows it;
    // nothing while it is open. Either items or rowText gives the texts.
    void setupChoiceList(int x, int y, std::uint32_t rowCount, const char* const* items,
                         const ChoiceRowText& rowTextCallback, int cancelButtonFlag,
                         plat::WindowHandle window, int minimumWidth, std::uint32_t maximumVisible,
                         int closeOnOutsideFlag);
    // Hides the list and deletes its copies, its scroll bar and its cancel button.
    void hideChoiceList();

    // The text of row i: the copied item, else the callback's, else (also for i >= count)
    // the empty text.
    const char* choiceRowText(std::uint32_t i) const;
    // The row under a window-local point, -1 for none.
    std::int32_t choiceRowAt(Point p) const;
    void drawChoiceRows();

    std::uint32_t count = 0;
    std::int32_t selected = -1;
    std::uint32_t visible = 0;
    std::uint32_t first = 0;
    std::vector<const char*> itemTexts;
    ChoiceRowText rowText;
    std::int32_t textWidth = 0;
    std::int32_t cancelButtonFlag = 0;
    std::int32_t closeOnOutside = 0;
    CaptionButton* cancelButton = nullptr;
    ScrollBar* scrollBar = nullptr;

protected:
    // The top of the first row: below the cancel button when there is one.
    int rowsTop() const { return cancelButton != nullptr ? 40 : 8; }
    // Frame style of the rows and the panel theme.
    virtual int rowFrameStyle() const { return 1; }
    virtual int panelTheme() const { return kStandardPanelTheme; }
    // Makes newFirst the first row shown: the bar follows, rows and bar are redrawn.
    void scrollRowsTo(std::uint32_t newFirst);
    // The first row the wheel event scrolls to.
    std::uint32_t wheelTarget(const EventRecord& event) const;
    // Follows the held left button over the rows (a non-null cursor follows the selection
    // too), then offers the row it was let go over as the result.
    void trackSelection(std::int32_t* cursor);
};

class KeyboardChoiceListWindow : public ChoiceListWindow {
public:
    void onEvent(EventRecord& event) override;
    // As the mouse form with frame style 6 (on the panel of theme 15); the cursor row gets two white outlines.
    void drawChoiceRow(std::int32_t index) override;
    int onKey(EventRecord& event) override;
    int onWheel(EventRecord& event) override;

    // The cursor starts on the first row; the list is never closed by an outside click.
    void setupKeyboardChoiceList(int x, int y, std::uint32_t rowCount, const char* const* items,
                                 const ChoiceRowText& rowTextCallback, int cancelButtonFlag,
                                 plat::WindowHandle window, int minimumWidth, std::uint32_t maximumVisible);

    std::int32_t cursor = 0;

protected:
    int rowFrameStyle() const override { return 6; }
    int panelTheme() const override { return 15; }

private:
    // Scrolls to newFirst carrying the cursor along by the same number of rows.
    void scrollWithCursor(std::uint32_t newFirst);
    void moveCursorTo(std::int32_t row);
};

// The mouse form at the default place (centred).
int askChoice(std::uint32_t count, const char* const* items, int cancelButton, plat::WindowHandle window,
              int minimumWidth, std::uint32_t maximumVisible, int closeOnOutside);
int askChoiceAt(int x, int y, std::uint32_t count, const char* const* items, int cancelButton,
                plat::WindowHandle window, int minimumWidth, std::uint32_t maximumVisible, int closeOnOutside);
// The mouse form with texts from items or, when items is null, from rowText.
int runChoiceListWindow(int x, int y, std::uint32_t count, const char* const* items, const ChoiceRowText& rowText,
                        int cancelButton, plat::WindowHandle window, int minimumWidth,
                        std::uint32_t maximumVisible, int closeOnOutside);
// The keyboard form.
int runChoiceListWindow15(int x, int y, std::uint32_t count, const char* const* items,
                          const ChoiceRowText& rowText, int cancelButton, plat::WindowHandle window,
                          int minimumWidth, std::uint32_t maximumVisible);
// The mouse form over a row-text callback, at (x, y) and at the default place: the one form
// every screen calls.
int runChoiceListAt(int x, int y, std::uint32_t count, const ChoiceRowText& rowText, int cancelButton,
                    plat::WindowHandle window, int minimumWidth, std::uint32_t maximumVisible, int closeOnOutside);
int runChoiceList(std::uint32_t count, const ChoiceRowText& rowText, int cancelButton, plat::WindowHandle window,
                  int minimumWidth, std::uint32_t maximumVisible, int closeOnOutside);

}  // namespace qv
