/*
 * Adds a frame flag and a panel id to a popup.
 */
#include "ui/Panel.h"

#include "ui/DrawingFunctions.h"

namespace qv {

PanelWindow::~PanelWindow() { hide(); }

void PanelWindow::paint() {
    if (framed != 0) drawPanelRect(*this, Rect{0, 0, area.w, area.h}, kStandardPanelTheme);
}

void PanelWindow::openPanel(int x, int y, int w, int h, int framedFlag, std::int16_t panel, plat::WindowHandle window) {
    if (isWindowOpen()) return;
    // Set before showing because paint reads it to decide whether to draw the frame.
    framed = framedFlag;
    panelId = panel;
    placePopup(window, static_cast<std::uint16_t>(panel), x, y, w, h);
    showPopup();
}

}  // namespace qv
